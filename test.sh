#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test; installs what a fresh Debian machine lacks first.
set -euo pipefail
cd "$(dirname "$0")"

scripts/ensure-packages.sh scripts/packages.d/*.txt

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQIMBA_SANITIZE=ON -DQIMBA_WARNINGS_AS_ERRORS=ON
cmake --build "$build" -j"$(nproc)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300

# Each fuzz target for a short, bounded time over its seed corpus.
if [[ -x scripts/fuzz-smoke.sh ]]; then
  scripts/fuzz-smoke.sh
fi
