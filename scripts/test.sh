#!/usr/bin/env bash
# Builds everything (what scripts/run.sh built in build/ is not built again)
# and runs every test: unit, GL and end-to-end tests in the
# normal build, then the unit and fuzz tests and the GL tests labelled
# sanitize again in a clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/install-deps.sh
bash scripts/install-test-deps.sh

# The project's own code builds without a warning; a new one fails the run.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUR_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build -j"$jobs"
# One X server for every test that needs a display (the current one, or a
# virtual one for the whole run), rather than one per test.
tools/with-display.sh ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFUR_SANITIZE=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
# Only what those tests need: every test target is named after its test; the
# tools some of them run are built alongside.
targets=$(ctest --test-dir build-sanitize -N -L 'unit|fuzz|sanitize' | sed -n 's/^ *Test *#[0-9]*: //p')
cmake --build build-sanitize -j"$jobs" --target fur_assets fur_shaders furinspect $targets
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  tools/with-display.sh ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j"$jobs" -L 'unit|fuzz|sanitize'
