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
#   FUZZ_JOBS      how many targets fuzz at the same time (default 1)
#   FUZZ_STATS     a file that gets one line per target:
#                  target seconds max_len executions exec_per_sec corpus_units peak_rss_mb result
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

build=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-20}
max_len=${FUZZ_MAX_LEN:-1024}
timeout=${FUZZ_TIMEOUT:-10}
jobs=${FUZZ_JOBS:-1}
read -r -a targets <<<"${FUZZ_TARGETS:-bridge url_decode log_encode}"

flags="-O1 -gline-tables-only -fno-omit-frame-pointer"
flags+=" -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DDOCHOST_WARNINGS_AS_ERRORS=ON -DCMAKE_BUILD_TYPE= \
  -DDOCHOST_GUI=OFF -DDOCHOST_BENCH=OFF -DDOCHOST_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

fuzz_stat() { sed -n "s/^stat::$1: *//p" "$2"; }

# Replays the seeds, then fuzzes; one target, output in its own log. What it reports goes to
# <build>/fuzz-<target>.summary, printed when it ends, so that targets run side by side do not
# mix their output.
fuzz_target() {
  local name=$1
  local fuzzer="$build/tests/fuzz/fuzz_$name"
  local seeds="tests/fuzz/corpus/$name"
  local corpus="$build/fuzz-corpus/$name"
  local artifacts="$build/fuzz-artifacts/$name/"
  local log="$build/fuzz-$name.log"
  local summary="$build/fuzz-$name.summary"
  mkdir -p "$corpus" "$artifacts"
  local dict=()
  [ -f "tests/fuzz/$name.dict" ] && dict=("-dict=tests/fuzz/$name.dict")

  echo "== $name: replaying $(find "$seeds" -type f | wc -l) seeds" >"$summary"
  if ! "$fuzzer" -runs=0 -timeout="$timeout" "${dict[@]}" -artifact_prefix="$artifacts" "$seeds" \
    >"$log" 2>&1; then
    echo "   replaying the seeds failed" >>"$summary"
    return 1
  fi

  echo "== $name: fuzzed for ${seconds}s (inputs up to $max_len bytes)" >>"$summary"
  # New inputs go to the build folder's corpus, which later runs start from; the seeds stay.
  local result=ok
  "$fuzzer" -max_total_time="$seconds" -timeout="$timeout" -max_len="$max_len" "${dict[@]}" \
    -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "$seeds" >"$log" 2>&1 ||
    result=failed
  local units execs rate rss
  units=$(find "$corpus" -type f | wc -l)
  execs=$(fuzz_stat number_of_executed_units "$log")
  rate=$(fuzz_stat average_exec_per_sec "$log")
  rss=$(fuzz_stat peak_rss_mb "$log")
  echo "   $execs executions, $rate/s, corpus $units, peak RSS $rss MB" >>"$summary"
  # One short line appended at once, so targets run side by side never mix theirs.
  if [ -n "${FUZZ_STATS:-}" ]; then
    echo "$name $seconds $max_len $execs $rate $units $rss $result" >>"$FUZZ_STATS"
  fi
  [ "$result" = ok ]
}

# Up to FUZZ_JOBS targets at a time. A finished target prints its summary, and its log's tail
# when it failed.
declare -A running=()
failed=()
finish_one() {
  local pid status=0
  wait -n -p pid "${!running[@]}" || status=$?
  local name=${running[$pid]}
  unset "running[$pid]"
  cat "$build/fuzz-$name.summary"
  if ((status != 0)); then
    tail -n 60 "$build/fuzz-$name.log"
    failed+=("$name")
  fi
}
for name in "${targets[@]}"; do
  ((${#running[@]} < jobs)) || finish_one
  fuzz_target "$name" &
  running[$!]=$name
done
while ((${#running[@]})); do finish_one; done

if ((${#failed[@]})); then
  echo "Fuzzing failed: ${failed[*]} (inputs under $build/fuzz-artifacts/)" >&2
  exit 1
fi
