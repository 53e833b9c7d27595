#!/usr/bin/env bash
# Runs the suite's libFuzzer targets (tests/fuzz_*.cpp) on their seed corpus under
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, in the build of the sanitizer
# input pass (build-sanitize-input/, clang). A crash, a leak, a sanitizer report, a broken
# promise of the target (it aborts), an input that runs over a minute or a run past 4 GB fails.
#
#   bash scripts/fuzz.sh TARGET [SECONDS]   one target for SECONDS (300 unless given)
#   bash scripts/fuzz.sh all [SECONDS]      every target in turn, SECONDS shared among them
#                                           (60 unless given; CI runs this)
#   bash scripts/fuzz.sh --list             the targets' names
#
# The seeds in tests/corpus/ stay as they are. Inputs the fuzzer finds in a run of one target
# are kept in BUILD/fuzz-corpus/TARGET/ for its next run; a run of all starts from the seeds
# alone each time, so that replaying what earlier runs found does not outgrow its time. An input
# that fails is written to BUILD/fuzz-failures/ (run the target with that file alone to see it
# fail again).
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(fuzz_formstream fuzz_print fuzz_layout fuzz_paint fuzz_play fuzz_state)

# The seed folder of each target, and the longest input it is given.
seeds_of() {
  case $1 in
    fuzz_formstream) echo formstream ;;
    fuzz_play) echo play ;;
    fuzz_state) echo state ;;
    *) echo descriptions ;;
  esac
}
max_len_of() {
  case $1 in
    fuzz_play) echo 4096 ;;  # a script of 256 lines at most plays
    fuzz_state) echo 4096 ;; # a saved state is a few hundred bytes
    *) echo 131072 ;;        # the demo's description, with room to grow
  esac
}

usage() { echo "usage: $0 TARGET|all [SECONDS] | --list  (targets: ${targets[*]})" >&2; exit 2; }
[ $# -ge 1 ] && [ $# -le 2 ] || usage
if [ "$1" = --list ]; then
  echo "${targets[*]}"
  exit 0
fi
if [ "$1" = all ]; then
  run=("${targets[@]}")
  total=${2:-60}
else
  run=("$1")
  total=${2:-300}
  [[ " ${targets[*]} " == *" $1 "* ]] || usage
fi
[[ "$total" =~ ^[0-9]+$ ]] && [ "$total" -ge "${#run[@]}" ] || { echo "$0: SECONDS must be a whole number, at least one per target" >&2; exit 2; }

# shellcheck source=sanitize-input.env
source scripts/sanitize-input.env
bash scripts/setup.sh "${run[@]}"

each=$((total / ${#run[@]}))
failures="$VESK_BUILD_DIR/fuzz-failures"
mkdir -p "$failures"
if [ ${#run[@]} -gt 1 ]; then
  found=$(mktemp -d)
  trap 'rm -rf "$found"' EXIT
else
  found="$VESK_BUILD_DIR/fuzz-corpus"
fi
for target in "${run[@]}"; do
  corpus="$found/$target"
  mkdir -p "$corpus"
  dict=tests/corpus/$(seeds_of "$target").dict
  dict_arg=()
  [ -f "$dict" ] && dict_arg=(-dict="$dict")
  echo "== $target: ${each}s"
  if ! "$VESK_BUILD_DIR/tests/$target" -max_total_time="$each" -timeout=60 -rss_limit_mb=4096 \
       -max_len="$(max_len_of "$target")" -print_final_stats=1 -artifact_prefix="$failures/$target-" \
       "${dict_arg[@]}" "$corpus" "tests/corpus/$(seeds_of "$target")"; then
    echo "$target failed: the input is in $failures/ (run $VESK_BUILD_DIR/tests/$target FILE to see it again)" >&2
    exit 1
  fi
done
