#!/usr/bin/env bash
# Builds dochost and runs every test. Window tests use Qt's offscreen platform when there is
# no display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300
# The same code with the Windows OS layer, built for Windows and tested under Wine.
bash scripts/test-windows.sh
# The host's own code under the sanitizers, and a short fuzzing run of its input handling;
# each builds with clang in a folder of its own (build-sanitize, build-fuzz).
bash scripts/sanitize.sh
bash scripts/fuzz.sh
