#!/usr/bin/env bash
# Builds the host's own code, the Windows OS layer and their tests for 64-bit Windows with
# mingw-w64, and runs the tests under Wine. The Qt window is not part of this build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --windows

build=${WINDOWS_BUILD_DIR:-build-win}
# A Wine prefix of the build's own; Wine's diagnostics stay off.
mkdir -p "$build/wineprefix"
export WINEPREFIX="$(cd "$build/wineprefix" && pwd)"
export WINEDEBUG=-all

# The window tests make real windows, and Wine draws them on an X display: a virtual one of
# its own (Xvfb picks a free display number), started before Wine so that Wine's desktop uses it.
. scripts/shell-helpers.sh
start_xvfb 1920x1080x24

# Wine's background processes (wineserver and the services wineboot starts) outlive the
# program that started them and would hold the output pipes of ninja (which runs the test
# executables to list their tests) and ctest open. They are started here, with their output
# elsewhere, and stopped at the end whatever happens, and the display after them.
trap 'wineserver -k >/dev/null 2>&1 || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DDOCHOST_WARNINGS_AS_ERRORS=ON \
  -DDOCHOST_GUI=OFF
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 120
