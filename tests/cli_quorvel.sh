#!/usr/bin/env bash
# The quorvel program: screenshots at a given size, tab selection, the picture it falls back
# to without a display, and bad options refused with status 2.
set -uo pipefail
: "${QUORVEL:?QUORVEL must name the quorvel program}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# png_size FILE: prints "WIDTH HEIGHT" from the PNG header, or fails.
png_size() {
  python3 - "$1" <<'EOF'
import struct, sys
with open(sys.argv[1], 'rb') as f:
    head = f.read(24)
if head[:8] != b'\x89PNG\r\n\x1a\n' or head[12:16] != b'IHDR':
    sys.exit('not a PNG: ' + sys.argv[1])
print(*struct.unpack('>II', head[16:24]))
EOF
}

# expect_png NAME WIDTH HEIGHT ARGS...: the program writes a PNG of that size and prints its path.
expect_png() {
  local name=$1 width=$2 height=$3
  shift 3
  local out="$tmp/$name.png"
  if ! "$QUORVEL" --screenshot "$out" "$@" > "$tmp/$name.out" 2> "$tmp/$name.err"; then
    fail "$name: exit status $?"; cat "$tmp/$name.err"; return
  fi
  [ "$(cat "$tmp/$name.out")" = "$out" ] || fail "$name: printed '$(cat "$tmp/$name.out")', not the path"
  local size
  size=$(png_size "$out") || { fail "$name: no PNG written"; return; }
  [ "$size" = "$width $height" ] || fail "$name: picture is $size, expected $width $height"
}

expect_png sized 1000 600 --width 1000 --height 600
expect_png designed 709 490
expect_png tab 709 490 --tab 3
expect_png contextual-tab 800 490 --tab=9 --width=800
expect_png narrow 200 300 --width 200 --height 300
# --scale: the same window as a denser screen shows it, the picture that many times larger.
expect_png double 1418 980 --scale 2
expect_png one-and-a-half 1200 900 --width 800 --height 600 --scale=1.5
expect_png one-and-a-quarter 886 613 --scale 1.25

# Without a display and without options the picture goes to a fresh file in the temp directory.
path=$(cd "$tmp" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TMPDIR="$tmp" "$QUORVEL" 2> "$tmp/nodisplay.err")
status=$?
if [ $status -ne 0 ]; then
  fail "no display: exit status $status"; cat "$tmp/nodisplay.err"
elif [[ "$path" != "$tmp"/quorvel-*.png ]]; then
  fail "no display: printed '$path', expected a quorvel-*.png in $tmp"
elif [ "$(png_size "$path")" != "709 490" ]; then
  fail "no display: $path is not a 709 x 490 PNG"
fi

# expect_refused NAME MESSAGE ARGS...: exit status 2 and MESSAGE on stderr, no picture.
expect_refused() {
  local name=$1 message=$2
  shift 2
  "$QUORVEL" "$@" > "$tmp/$name.out" 2> "$tmp/$name.err"
  local status=$?
  [ $status -eq 2 ] || fail "$name: exit status $status, expected 2"
  grep -qF -- "$message" "$tmp/$name.err" || { fail "$name: expected '$message' on stderr, got:"; cat "$tmp/$name.err"; }
  [ ! -s "$tmp/$name.out" ] || fail "$name: printed '$(cat "$tmp/$name.out")'"
}

expect_refused width-word "--width needs a whole number of pixels from 1 to 10000, not 'wide'" \
  --width wide --screenshot "$tmp/x.png"
expect_refused width-zero "--width needs a whole number of pixels from 1 to 10000, not '0'" --width 0
expect_refused height-huge "--height needs a whole number of pixels from 1 to 10000, not '99999'" --height 99999
expect_refused height-missing "--height needs a value" --height
expect_refused tab-negative "--tab needs a tab index (0 or more), not '-1'" --tab -1
expect_refused tab-beyond "--tab 10: the ribbon's tabs are 0 to 9" --tab 10 --screenshot "$tmp/x.png"
expect_refused unknown "unknown option --colour" --colour red
expect_refused stray "unexpected argument picture.png" picture.png
expect_refused empty-shot "--screenshot needs a file name" --screenshot=
expect_refused scale-small "--scale needs a pixel ratio from 1 to 8, not '0.5'" --scale 0.5 --screenshot "$tmp/x.png"
expect_refused scale-word "--scale needs a pixel ratio from 1 to 8, not 'big'" --scale big --screenshot "$tmp/x.png"
expect_refused scale-missing "--scale needs a value" --scale
[ ! -e "$tmp/x.png" ] || fail "a refused run wrote a picture"

# A file that cannot be written is an error, not a silent success.
"$QUORVEL" --screenshot "$tmp/missing/dir/shot.png" > /dev/null 2> "$tmp/unwritable.err"
status=$?
[ $status -eq 1 ] || fail "unwritable: exit status $status, expected 1"
grep -qF "cannot write the screenshot $tmp/missing/dir/shot.png" "$tmp/unwritable.err" || fail "unwritable: no message"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "quorvel checks passed"
