#!/usr/bin/env bash
# Builds dochost and opens the sample documentation in it. Without a display (a server, a
# container) it runs the host on a virtual display instead and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DDOCHOST_WARNINGS_AS_ERRORS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)" --target dochost

# The host shows the index.htm of its own folder: put a copy beside the sample documentation.
docs="$build/sample-docs"
rm -rf "$docs"
cp -r examples/sample-docs "$docs"
cp "$build/dochost" "$docs/"

# The browser engine's sandbox cannot run as root; only this script opts out, for root.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$docs/dochost" "$@"
fi

echo "No display here: running dochost on a virtual display (Xvfb) and taking a screenshot."
. scripts/shell-helpers.sh
host=
xvfb_pid=
# The host first, so that it does not see its display vanish.
stop() {
  [ -n "$host" ] && kill "$host" 2>/dev/null && wait "$host" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  return 0
}
trap stop EXIT
start_xvfb 1280x800x24
"$docs/dochost" "$@" &
host=$!
sleep "${SCREENSHOT_DELAY:-6}"
shot="$build/screenshot.png"
import -window root "$shot"
echo "Screenshot of the window: $shot"
