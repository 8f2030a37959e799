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
host=
xvfb=
# The host first, so that it does not see its display vanish.
stop() {
  [ -n "$host" ] && kill "$host" 2>/dev/null && wait "$host" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  return 0
}
trap stop EXIT
# Xvfb picks a free display itself and names it once it accepts clients.
displays=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$displays" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$displays" ] && break; sleep 0.1; done
if [ ! -s "$displays" ]; then
  echo "Xvfb did not start: no virtual display" >&2
  exit 1
fi
display=:$(head -1 "$displays")
rm -f "$displays"
DISPLAY=$display "$docs/dochost" "$@" &
host=$!
sleep "${SCREENSHOT_DELAY:-6}"
shot="$build/screenshot.png"
DISPLAY=$display import -window root "$shot"
echo "Screenshot of the window: $shot"
