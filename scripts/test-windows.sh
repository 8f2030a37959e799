#!/usr/bin/env bash
# Builds the host's own code, the Windows OS layer and their tests for 64-bit and for 32-bit
# Windows with mingw-w64, and runs the tests under Wine. The Qt window is not part of this build.
#   build-win    x86_64 (cmake/mingw-w64-x86_64.cmake)
#   build-win32  i686 (cmake/mingw-w64-i686.cmake), run by Wine as 64-bit Windows runs it (WoW64)
# WINDOWS_BUILD_DIR renames both (the 32-bit one gets the suffix 32); the Wine prefix both
# run in is the 64-bit build's wineprefix folder.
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

# One Wine prefix for both builds, 64-bit, so that 32-bit programs run as on 64-bit Windows
# (WoW64); Wine's diagnostics stay off. A prefix made while 32-bit Wine was missing has no
# syswow64 folder and can never run them: it is made anew.
export WINEDEBUG=-all
mkdir -p "$root/wineprefix"
export WINEPREFIX="$(cd "$root/wineprefix" && pwd)"
if [ -d "$WINEPREFIX/drive_c/windows" ] && [ ! -d "$WINEPREFIX/drive_c/windows/syswow64" ]; then
  rm -rf "$WINEPREFIX" && mkdir -p "$WINEPREFIX"
fi

# Wine's background processes (wineserver and the services wineboot starts) outlive the
# program that started them and would hold the output pipes of ctest open. They are started
# here, with their output elsewhere, while the builds compile, and stopped at the end whatever
# happens, and the display after them. Wine's desktop process ends a few seconds after its
# last program, and the next program that makes a window then waits up to ten seconds for a
# new one: a command prompt reading a pipe that stays open and silent keeps it for the run.
trap 'wineserver -k >/dev/null 2>&1 || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT
exec {silent}<> <(:)
(
  wineserver -p </dev/null >/dev/null 2>&1
  wineboot -i </dev/null >/dev/null 2>&1
  wine cmd <&"$silent" >/dev/null 2>&1 &
) &
boot=$!

for build in "${builds[@]}"; do
  set -- $build
  cmake -S . -B "$2" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/$3.cmake" \
    -DDOCHOST_WARNINGS_AS_ERRORS=ON \
    -DDOCHOST_GUI=OFF
  cmake --build "$2" -j"$(nproc)"
done
wait "$boot"

for build in "${builds[@]}"; do
  set -- $build
  echo "Windows $1 under Wine ($2)"
  # Wine ends a program it cannot run (a 32-bit one without Debian's wine32:i386) at once, with
  # exit code 0, as if every test had passed: the build's probe must print its line first.
  if ! ctest --test-dir "$2" -R '^Wine\.Runs' --output-on-failure >/dev/null; then
    ctest --test-dir "$2" -R '^Wine\.Runs' --output-on-failure || true
    echo "test-windows.sh: Wine does not run the $1 build's programs here, so none of its" \
      "tests can run (32-bit programs need Debian's wine32:i386: scripts/deps.sh --windows)" >&2
    exit 1
  fi
  ctest --test-dir "$2" --output-on-failure -j"$(nproc)" --timeout 120
done
