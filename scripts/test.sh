#!/usr/bin/env bash
# Builds dochost and runs every test. Window tests use Qt's offscreen platform when there is
# no display; the tests of the window on a desktop start their own Xvfb and Openbox.
set -euo pipefail
cd "$(dirname "$0")/.."
# Everything the suites below need, once; they skip their own installer then.
bash scripts/deps.sh --windows --package
export DOCHOST_DEPS_DONE=1
# No two tracked paths may differ only in letter case: Windows would keep only one of them.
bash scripts/check-case.sh

build=${BUILD_DIR:-build}
# Built as the shipped program is (Release, -O3), so the tests run what readers get and the
# optimiser's warnings are seen here, as errors.
cmake -S . -B "$build" -G Ninja -DDOCHOST_WARNINGS_AS_ERRORS=ON -DCMAKE_BUILD_TYPE=Release
# Every layer includes only its own headers and those of the targets it links, as the build links
# them (base, language, app, search, platform/os, platform/qt, entry).
python3 scripts/check-layers.py "$build"
cmake --build "$build" -j"$(nproc)"
# Every suite's ctest summary is kept, for one closing line over all of them.
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300 | tee -a "$summary"
# The same code with the Windows OS layer, built for Windows and tested under Wine.
bash scripts/test-windows.sh | tee -a "$summary"
python3 scripts/check-layers.py "${WINDOWS_BUILD_DIR:-build-win}" "${WINDOWS_BUILD_DIR:-build-win}32"
# The host's own code under the sanitizers, and a short fuzzing run of its input handling;
# each builds with clang in a folder of its own (build-sanitize, build-fuzz).
bash scripts/sanitize.sh | tee -a "$summary"
bash scripts/fuzz.sh
# The shipped folder, built as a publisher builds it and run on clean systems: Debian 12, and
# Debian 11, which is older than the folder needs (the reader is told so); then where it
# started, per medium and system. Its figures go beside it, to dist/package-results.md: the
# tracked bench/RESULTS.md is written only by the commands a person runs to measure.
export PACKAGE_RESULTS=dist/package-results.md
bash scripts/package.sh
bash scripts/test-package.sh dist/dochost-linux-x86_64 bookworm | tee -a "$summary"
bash scripts/test-package.sh dist/dochost-linux-x86_64 bullseye | tee -a "$summary"
bash scripts/package-report.sh --starts >/dev/null
passed=$(grep -oE 'tests passed, 0 tests failed out of [0-9]+' "$summary" |
  awk '{ total += $NF } END { print total + 0 }')
passed=$((passed + $(sed -n 's/^package: \([0-9]*\) passed, 0 failed$/\1/p' "$summary" |
  awk '{ total += $1 } END { print total + 0 }')))
echo "all suites: $passed passed, 0 failed"
