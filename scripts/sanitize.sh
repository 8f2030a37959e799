#!/usr/bin/env bash
# Builds the host's own code and its non-window tests (base, language, app, search, Linux OS
# layer) with clang under AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of
# their own, and runs them with ctest. Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

build=${SANITIZE_BUILD_DIR:-build-sanitize}
# -O1 with line tables: readable reports at half the compile time of -O2 -g.
flags="-O1 -gline-tables-only -fno-omit-frame-pointer"
flags+=" -fsanitize=address,undefined -fno-sanitize-recover=all"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DDOCHOST_WARNINGS_AS_ERRORS=ON -DCMAKE_BUILD_TYPE= \
  -DDOCHOST_GUI=OFF -DDOCHOST_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
# Without the window layer, everything built is the host's own code and its tests.
cmake --build "$build" -j"$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 300
