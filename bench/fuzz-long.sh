#!/usr/bin/env bash
# The long fuzzing run: every libFuzzer target for much longer than CI gives it (default one
# hour), with longer inputs, and any input slower than one second counted as a failure. The
# targets run side by side (FUZZ_JOBS, default all of them) and share the machine's cores.
# Appends the run's figures to bench/RESULTS.md under "Fuzzing".
#
#   bash bench/fuzz-long.sh [seconds]
#
# The corpus grows in build-fuzz/fuzz-corpus/ and later runs, short or long, start from it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-3600}
stats=$(mktemp)
trap 'rm -f "$stats"' EXIT

status=0
FUZZ_SECONDS=$seconds FUZZ_JOBS=${FUZZ_JOBS:-3} FUZZ_MAX_LEN=${FUZZ_MAX_LEN:-4096} \
  FUZZ_TIMEOUT=1 FUZZ_STATS=$stats bash scripts/fuzz.sh || status=$?

results=${FUZZ_RESULTS:-bench/RESULTS.md}
[ -f "$results" ] || printf '# Benchmark results\n' >"$results"
if ! grep -qx '## Fuzzing' "$results"; then
  cat >>"$results" <<'TEXT'

## Fuzzing

`bash bench/fuzz-long.sh [seconds]`: each libFuzzer target of tests/fuzz under
AddressSanitizer and UndefinedBehaviorSanitizer, inputs up to the given length, one second
allowed per input; the targets run at the same time and share the cores. "Executions" is
libFuzzer's total for the run; "corpus" counts the inputs kept in build-fuzz/fuzz-corpus
afterwards; the "all targets" row adds up the run.

| Date | Machine | Target | Seconds | Max length | Executions | Exec/s | Corpus | Peak RSS MB | Result |
|------|---------|--------|---------|------------|------------|--------|--------|-------------|--------|
TEXT
fi

# The load average at the end tells whether other work shared the machine.
machine="$(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)"
machine+=", load $(cut -d' ' -f1-3 /proc/loadavg)"
rows=$(
  total=0 overall=ok
  ((status == 0)) || overall=failed
  while read -r target secs maxlen execs rate units rss result; do
    echo "| $(date +%F) | $machine | $target | $secs | $maxlen | $execs | $rate | $units | $rss | $result |"
    total=$((total + ${execs:-0}))
  done <"$stats"
  echo "| $(date +%F) | $machine | all targets | $seconds | | $total | | | | $overall |"
)
# The rows go at the end of the Fuzzing table, before whatever follows it.
awk -v rows="$rows" '
  !done && inTable && !/^\|/ { print rows; done = 1 }
  $0 == "## Fuzzing" { inFuzzing = 1 }
  !done && inFuzzing && /^\|/ { inTable = 1 }
  { print }
  END { if (!done) print rows }
' "$results" >"$results.new"
mv "$results.new" "$results"
echo "Recorded in $results"
exit "$status"
