#!/usr/bin/env bash
# Builds the suite with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer into its
# own folder (benchmarks left out) and runs tests there headless. Any sanitizer report fails the
# test that caused it.
#
#   bash scripts/test-sanitized.sh          everything, every test (build-sanitize/; a long run)
#   bash scripts/test-sanitized.sh --input  the libraries, the tool and the tests that feed them
#                                           descriptions: reading, streaming, the fuzzing tests,
#                                           hostile input and teardown, then every fuzz target
#                                           for a minute in all (build-sanitize-input/, built
#                                           with clang; CI runs it)
set -euo pipefail
cd "$(dirname "$0")/.."

# What reads outside input: the tool's loader, the description reader and writer, and the
# ribbon built, laid out and painted from what they read; and the ribbon freed while its
# popups and handlers run, where a fault reads freed memory without crashing every time; the
# icon themes and icon caches read from disk; and the saved state a program gives back to the
# ribbon.
input_tests=(tst_formstream tst_formstream_fuzz tst_ribbonstream tst_picturedata tst_ribbon_fuzz tst_hostile tst_teardown tst_imagelist_icons tst_qt_ribbonstate)
input_scripts=(cli_hostile cli_check_print cli_output)

mode=all
case "${1:-}" in
  "") ;;
  --input) mode=input ;;
  *) echo "usage: $0 [--input]" >&2; exit 2 ;;
esac

if [ "$mode" = input ]; then
  # shellcheck source=sanitize-input.env
  source scripts/sanitize-input.env
  # shellcheck disable=SC2207
  fuzz_targets=($(bash scripts/fuzz.sh --list))
  bash scripts/setup.sh veskribbon "${input_tests[@]}" "${fuzz_targets[@]}"
  selected=$(IFS='|'; echo "${input_tests[*]}|${input_scripts[*]}")
  ctest --test-dir "$VESK_BUILD_DIR" --output-on-failure -j"$(nproc)" --no-tests=error -R "^($selected)\$"
  bash scripts/fuzz.sh all 60
  exit 0
fi

export VESK_BUILD_DIR=${VESK_SANITIZE_BUILD_DIR:-build-sanitize}
export VESK_CMAKE_ARGS="-DVESK_SANITIZE=ON -DVESK_BENCHMARKS=OFF ${VESK_CMAKE_ARGS:-}"
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
ctest --test-dir "$VESK_BUILD_DIR" --output-on-failure -j"$(nproc)"
