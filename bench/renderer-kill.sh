#!/usr/bin/env bash
# Kills the page's renderer process of a running dochost again and again (5 s apart by
# default) and measures how long until the documentation is painted again each time. The page
# reports every paint through openbrowser://, which a stand-in xdg-open records with a
# timestamp. Appends a table to bench/RESULTS.md under "Renderer killed".
#   bench/renderer-kill.sh [kills] [seconds between kills]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/shell-helpers.sh
kills=${1:-10}
gap=${2:-5}
build=${BUILD_DIR:-build}

bash scripts/deps.sh
cmake -S . -B "$build" -G Ninja -DDOCHOST_WARNINGS_AS_ERRORS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target dochost >/dev/null

work=$(mktemp -d)
trap 'kill "$host" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/docs" "$work/bin" "$work/home"
cp "$build/dochost" bench/pages/renderer-kill/index.htm "$work/docs/"
cp tests/support/xdg-open "$work/bin/xdg-open"
export DOCHOST_OPENED=$work/shown
touch "$work/shown"

[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
env -u DISPLAY PATH="$work/bin:$PATH" HOME="$work/home" QT_QPA_PLATFORM=offscreen \
  "$work/docs/dochost" >/dev/null 2>&1 &
host=$!

paints() { wc -l <"$work/shown"; }
wait_for_paints() { wait_for "[ \$(paints) -ge $1 ]" "$2"; } # COUNT SECONDS
cmdline() { tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null || true; }
# The renderers among the host's descendants: the engine forks renderers from its zygote, so a
# renderer's command line is the zygote's, and its parent is the zygote. The engine may keep a
# spare renderer besides the page's, so all of them are taken.
renderers() {
  local pid parent
  for pid in $(descendants "$host"); do
    parent=$(ps -o ppid= -p "$pid") || continue
    if cmdline "$pid" | grep -q -- '--type=renderer' ||
      { cmdline "$pid" | grep -q -- '--type=zygote' &&
        cmdline "${parent// /}" | grep -q -- '--type=zygote'; }; then
      echo "$pid"
    fi
  done
}

wait_for_paints 1 30 || { echo "the start page was never shown"; exit 1; }
results=()
for i in $(seq "$kills"); do
  sleep "$gap"
  before=$(paints)
  pids=$(renderers)
  [ -n "$pids" ] || { echo "no renderer found"; exit 1; }
  start=$(date +%s%N)
  kill -9 $pids
  if wait_for_paints $((before + 1)) 10 && kill -0 "$host" 2>/dev/null; then
    shown=$(tail -n 1 "$work/shown" | cut -d' ' -f1)
    results+=("$(((shown - start) / 1000000)) ms")
  else
    results+=("not shown within 10 s")
  fi
  echo "kill $i: ${results[-1]}"
done
kill -0 "$host" 2>/dev/null && alive=yes || alive=no

{
  echo
  echo "## Renderer killed"
  echo
  echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg):" \
    "the page's renderer killed $kills times, $gap s apart; time from the kill to the" \
    "documentation painted again (target: within 2 s each time, host alive). Host alive at" \
    "the end: $alive."
  echo
  echo "| kill | shown again after |"
  echo "| --- | --- |"
  for i in "${!results[@]}"; do echo "| $((i + 1)) | ${results[$i]} |"; done
} >>bench/RESULTS.md
echo "host alive at the end: $alive; table appended to bench/RESULTS.md"
