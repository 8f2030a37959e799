#!/usr/bin/env bash
# Builds the host's own code, the Windows OS layer and their tests for 64-bit and for 32-bit
# Windows with mingw-w64, and runs the tests under Wine. The Qt window is not part of this build.
#   build-win    x86_64 (cmake/mingw-w64-x86_64.cmake)
#   build-win32  i686 (cmake/mingw-w64-i686.cmake), run by Wine as 64-bit Windows runs it (WoW64)
# WINDOWS_BUILD_DIR renames both (the 32-bit one gets the suffix 32).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --windows

root=${WINDOWS_BUILD_DIR:-build-win}
# Architecture, build folder, toolchain file.
builds=("x64 $root mingw-w64-x86_64" "x86 ${root}32 mingw-w64-i686")

# The window tests make real windows, and Wine draws them on an X display: a virtual one of
# its own (Xvfb picks a free display number), started before Wine so that Wine's desktop uses it.
. scripts/shell-helpers.sh
start_xvfb 1920x1080x24

# Each build has a Wine prefix of its own; Wine's diagnostics stay off.
export WINEDEBUG=-all
prefix_of() {
  mkdir -p "$1/wineprefix"
  (cd "$1/wineprefix" && pwd)
}

# Wine's background processes (wineserver and the services wineboot starts) outlive the
# program that started them and would hold the output pipes of ctest open. They are started
# here, with their output elsewhere, and stopped at the end whatever happens, and the display
# after them. Each prefix boots while the builds compile.
stop_wine() {
  local build
  for build in "${builds[@]}"; do
    set -- $build
    WINEPREFIX=$(prefix_of "$2") wineserver -k >/dev/null 2>&1 || true
  done
  kill "$xvfb_pid" 2>/dev/null || true
}
trap stop_wine EXIT
boots=()
for build in "${builds[@]}"; do
  set -- $build
  (
    export WINEPREFIX=$(prefix_of "$2")
    wineserver -p </dev/null >/dev/null 2>&1
    wineboot -i </dev/null >/dev/null 2>&1
  ) &
  boots+=($!)
done

for build in "${builds[@]}"; do
  set -- $build
  cmake -S . -B "$2" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/$3.cmake" \
    -DDOCHOST_WARNINGS_AS_ERRORS=ON \
    -DDOCHOST_GUI=OFF
  cmake --build "$2" -j"$(nproc)"
done
for boot in "${boots[@]}"; do wait "$boot"; done

for build in "${builds[@]}"; do
  set -- $build
  echo "Windows $1 under Wine ($2)"
  export WINEPREFIX=$(prefix_of "$2")
  # Wine ends a program it cannot run (a 32-bit one without Debian's wine32:i386) at once, with
  # exit code 0, as if every test had passed: the build's probe must print its line first.
  if ! ctest --test-dir "$2" -R '^Wine\.Runs' --output-on-failure >/dev/null; then
    ctest --test-dir "$2" -R '^Wine\.Runs' --output-on-failure || true
    echo "test-windows.sh: Wine does not run the $1 build's programs here; none of its tests" \
      "can run. (32-bit programs need Debian's wine32:i386, installed before the prefix" \
      "$WINEPREFIX was made: remove the prefix to make it anew.)" >&2
    exit 1
  fi
  ctest --test-dir "$2" --output-on-failure -j"$(nproc)" --timeout 120
done
