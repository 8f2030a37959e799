#!/usr/bin/env bash
# A web page framed by the documentation floods the host for a while: "navigations" navigates
# in a tight loop, to its own server; "popups" opens 400 blank pop-ups every two seconds. The
# host's memory (resident set of its own process, and of it with the engine's processes) is
# sampled every second, and how long it takes to end when asked is timed. Appends a table to
# bench/RESULTS.md under "Navigation flood" or "Pop-up flood".
#   bench/flood.sh [seconds] [navigations|popups]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/shell-helpers.sh
seconds=${1:-60}
kind=${2:-navigations}
build=${BUILD_DIR:-build}

cmake --build "$build" --target dochost >/dev/null

work=$(mktemp -d)
trap 'kill "$host" "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/docs" "$work/home" "$work/tmp"
cp "$build/dochost" "$work/docs/"

# Every address the server is asked for is the flooding page again, so a navigation that goes
# through starts the loop anew.
python3 - "$work/port" "$kind" <<'PY' &
import http.server, sys
page = b"""<!DOCTYPE html><meta charset="utf-8"><script>
var i = 0;
function go() { for (var k = 0; k < 1000; k++) location.href = '/flood?' + (i++); setTimeout(go, 0); }
go();
</script>"""
if sys.argv[2] == "popups":
    page = b"""<!DOCTYPE html><meta charset="utf-8"><script>
function burst() { for (var k = 0; k < 400; k++) window.open(''); }
burst();
setInterval(burst, 2000);
</script>"""
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(page)))
        self.end_headers()
        self.wfile.write(page)
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
open(sys.argv[1], "w").write(str(server.server_address[1]))
server.serve_forever()
PY
server=$!
wait_for "[ -s '$work/port' ]" 10 || true
port=$(cat "$work/port")
printf '<!DOCTYPE html><meta charset="utf-8"><iframe src="http://127.0.0.1:%s/"></iframe>\n' \
  "$port" >"$work/docs/index.htm"

[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
env -u DISPLAY HOME="$work/home" TMPDIR="$work/tmp" QT_QPA_PLATFORM=offscreen "$work/docs/dochost" \
  >/dev/null 2>&1 &
host=$!
rss() { awk '/^VmRSS/ { print int($2 / 1024) }' "/proc/$1/status" 2>/dev/null || echo 0; }
# The host and every process it started (the engine's zygotes and renderers).
tree() {
  local total=0 p
  for p in $(descendants "$host"); do total=$((total + $(rss "$p"))); done
  echo "$total"
}
descendants() {
  local c
  echo "$1"
  for c in $(cat /proc/"$1"/task/*/children 2>/dev/null); do descendants "$c"; done
}
sleep 3
start=$(rss "$host")
peak=$start
treeStart=$(tree)
treePeak=$treeStart
for _ in $(seq "$seconds"); do
  sleep 1
  now=$(rss "$host")
  [ "$now" -gt "$peak" ] && peak=$now
  now=$(tree)
  [ "$now" -gt "$treePeak" ] && treePeak=$now
done
end=$(rss "$host")
treeEnd=$(tree)
asked=$(date +%s%N)
kill -TERM "$host"
status=0
wait "$host" || status=$?
ended=$((($(date +%s%N) - asked) / 1000000))
left=$(find "$work/tmp" -maxdepth 1 -name 'dochost-??????' | wc -l)

if [ "$kind" = popups ]; then
  {
    echo
    echo "## Pop-up flood ($(date -u +%Y-%m-%d), $(nproc) cores, offscreen)"
    echo
    echo "A web page in a frame of the start page opens 400 blank pop-ups (\`window.open('')\`) every"
    echo "two seconds for $seconds s (bench/flood.sh $seconds popups). Resident set, MB:"
    echo
    echo "| | host's own process | with the engine's processes |"
    echo "|---|---|---|"
    echo "| 3 s after start | $start | $treeStart |"
    echo "| after $seconds s of flood | $end | $treeEnd |"
    echo "| peak | $peak | $treePeak |"
    echo "| growth per second | $(awk -v a="$start" -v b="$end" -v s="$seconds" 'BEGIN { printf "%.2f", (b - a) / s }') | $(awk -v a="$treeStart" -v b="$treeEnd" -v s="$seconds" 'BEGIN { printf "%.2f", (b - a) / s }') |"
    echo
    echo "Asked to end by SIGTERM during the flood, it ended in $ended ms with status $status;"
    echo "private folders left behind: $left."
  } | tee -a bench/RESULTS.md
  exit 0
fi

{
  echo
  echo "## Navigation flood ($(date -u +%Y-%m-%d), $(nproc) cores, offscreen)"
  echo
  echo "A web page in a frame of the start page navigates to its own server in a tight loop"
  echo "(1,000 navigations per task, without pause) for $seconds s (bench/flood.sh). Resident set"
  echo "of the host's own process:"
  echo
  echo "| | MB |"
  echo "|---|---|"
  echo "| 3 s after start | $start |"
  echo "| after $seconds s of flood | $end |"
  echo "| peak | $peak |"
  echo "| growth per second | $(awk -v a="$start" -v b="$end" -v s="$seconds" 'BEGIN { printf "%.2f", (b - a) / s }') |"
  echo
  echo "Asked to end by SIGTERM during the flood, it ended in $ended ms."
} | tee -a bench/RESULTS.md
