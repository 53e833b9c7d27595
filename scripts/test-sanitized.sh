#!/usr/bin/env bash
# Builds the suite with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer into its
# own folder (build-sanitize/, benchmarks left out) and runs every test there headless. Any
# sanitizer report fails the test that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
export VESK_BUILD_DIR=${VESK_SANITIZE_BUILD_DIR:-build-sanitize}
export VESK_CMAKE_ARGS="-DVESK_SANITIZE=ON -DVESK_BENCHMARKS=OFF ${VESK_CMAKE_ARGS:-}"
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
ctest --test-dir "$VESK_BUILD_DIR" --output-on-failure -j"$(nproc)"
