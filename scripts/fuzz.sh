#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz) with clang in a build folder of their own, replays
# each seed corpus, then fuzzes each target for a short fixed time. A crash, a sanitizer report,
# a failed check or an input slower than the timeout fails the run; the input that caused it is
# kept under <build>/fuzz-artifacts/<target>/ and the target's output in <build>/fuzz-<target>.log.
#
#   FUZZ_SECONDS   fuzzing time per target (default 20, which keeps the CI run near two minutes)
#   FUZZ_TARGETS   which targets (default: bridge url_decode log_encode)
#   FUZZ_MAX_LEN   longest input tried (default 1024)
#   FUZZ_TIMEOUT   seconds one input may take (default 10)
#   FUZZ_STATS     a file that gets one line per target:
#                  target seconds max_len executions exec_per_sec corpus_units peak_rss_mb result
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

build=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-20}
max_len=${FUZZ_MAX_LEN:-1024}
timeout=${FUZZ_TIMEOUT:-10}
read -r -a targets <<<"${FUZZ_TARGETS:-bridge url_decode log_encode}"

flags="-O1 -gline-tables-only -fno-omit-frame-pointer"
flags+=" -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= \
  -DDOCHOST_GUI=OFF -DDOCHOST_BENCH=OFF -DDOCHOST_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

# A smaller quarantine than the default 256 MB keeps the bridge target, which builds the
# language table on every getlanguage://, from paging through fresh memory.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=64
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

fuzz_stat() { sed -n "s/^stat::$1: *//p" "$2"; }

failed=()
for name in "${targets[@]}"; do
  fuzzer="$build/tests/fuzz/fuzz_$name"
  seeds="tests/fuzz/corpus/$name"
  corpus="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name/"
  log="$build/fuzz-$name.log"
  mkdir -p "$corpus" "$artifacts"
  dict=()
  [ -f "tests/fuzz/$name.dict" ] && dict=("-dict=tests/fuzz/$name.dict")

  echo "== $name: replaying $(find "$seeds" -type f | wc -l) seeds"
  if ! "$fuzzer" -runs=0 -timeout="$timeout" "${dict[@]}" -artifact_prefix="$artifacts" "$seeds" \
    >"$log" 2>&1; then
    tail -n 60 "$log"
    failed+=("$name")
    continue
  fi

  echo "== $name: fuzzing for ${seconds}s (inputs up to $max_len bytes)"
  # New inputs go to the build folder's corpus, which later runs start from; the seeds stay.
  result=ok
  "$fuzzer" -max_total_time="$seconds" -timeout="$timeout" -max_len="$max_len" "${dict[@]}" \
    -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "$seeds" >"$log" 2>&1 ||
    result=failed
  units=$(find "$corpus" -type f | wc -l)
  echo "   $(fuzz_stat number_of_executed_units "$log") executions," \
    "$(fuzz_stat average_exec_per_sec "$log")/s, corpus $units, peak RSS $(fuzz_stat peak_rss_mb "$log") MB"
  if [ -n "${FUZZ_STATS:-}" ]; then
    echo "$name $seconds $max_len $(fuzz_stat number_of_executed_units "$log") \
$(fuzz_stat average_exec_per_sec "$log") $units $(fuzz_stat peak_rss_mb "$log") $result" >>"$FUZZ_STATS"
  fi
  if [ "$result" != ok ]; then
    tail -n 60 "$log"
    failed+=("$name")
  fi
done

if ((${#failed[@]})); then
  echo "Fuzzing failed: ${failed[*]} (inputs under $build/fuzz-artifacts/)" >&2
  exit 1
fi
