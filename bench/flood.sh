#!/usr/bin/env bash
# A web page framed by the documentation navigates in a tight loop, to its own server, for a
# while; the host's memory (resident set of its own process) is sampled every second, and how
# long it takes to end when asked is timed. Appends a table to bench/RESULTS.md under
# "Navigation flood".
#   bench/flood.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/shell-helpers.sh
seconds=${1:-60}
build=${BUILD_DIR:-build}

cmake --build "$build" --target dochost >/dev/null

work=$(mktemp -d)
trap 'kill "$host" "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/docs" "$work/home"
cp "$build/dochost" "$work/docs/"

# Every address the server is asked for is the flooding page again, so a navigation that goes
# through starts the loop anew.
python3 - "$work/port" <<'PY' &
import http.server, sys
page = b"""<!DOCTYPE html><meta charset="utf-8"><script>
var i = 0;
function go() { for (var k = 0; k < 1000; k++) location.href = '/flood?' + (i++); setTimeout(go, 0); }
go();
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
env -u DISPLAY HOME="$work/home" QT_QPA_PLATFORM=offscreen "$work/docs/dochost" \
  >/dev/null 2>&1 &
host=$!
rss() { awk '/^VmRSS/ { print int($2 / 1024) }' "/proc/$host/status"; }
sleep 3
start=$(rss)
peak=$start
for _ in $(seq "$seconds"); do
  sleep 1
  now=$(rss)
  [ "$now" -gt "$peak" ] && peak=$now
done
end=$(rss)
asked=$(date +%s%N)
kill -TERM "$host"
wait "$host" || true
ended=$((($(date +%s%N) - asked) / 1000000))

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
