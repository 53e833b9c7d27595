#!/usr/bin/env bash
# veskribbon on hostile descriptions: very long names and runs of spaces, extreme numbers,
# mixed rows. Every input ends in a result or in "FILE:LINE: message", never in a crash.
set -euo pipefail
: "${VESKRIBBON:?VESKRIBBON must name the veskribbon program}"
export QT_QPA_PLATFORM=offscreen
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# run NAME EXPECTED-EXIT COMMAND...: the tool's exit status must be the expected one (a crash
# is 128 + signal).
run() {
  local name=$1 want=$2
  shift 2
  set +e
  "$@" > "$tmp/$name.out" 2> "$tmp/$name.err"
  local rc=$?
  set -e
  [ "$rc" -eq "$want" ] || fail "$name: exit $rc, expected $want: $(head -c 300 "$tmp/$name.err")"
}

# An error names the file and the line: FILE:LINE: message.
expect_line() {  # name, file, line, message part
  grep -q "^$2:$3: .*$4" "$tmp/$1.err" || fail "$1: got '$(head -c 300 "$tmp/$1.err")'"
}

long=$(printf 'N%.0s' $(seq 1 30000))
spaces=$(printf ' %.0s' $(seq 1 30000))

# Long root names, long class names and long runs of spaces are scanned, not matched by a
# backtracking expression.
printf 'object %s: TVeskRibbon\nend\n' "$long" > "$tmp/long-name.vrd"
run long-name 0 "$VESKRIBBON" check "$tmp/long-name.vrd"
printf 'object R: T%s\nend\n' "$long" > "$tmp/long-class.vrd"
run long-class 0 "$VESKRIBBON" check "$tmp/long-class.vrd"  # an unknown root class reads as a form
printf 'object R%s: TVeskRibbon\nend\n' "$spaces" > "$tmp/space-colon.vrd"
run space-colon 0 "$VESKRIBBON" check "$tmp/space-colon.vrd"
printf 'object%sR: TVeskRibbon\nend\n' "$spaces" > "$tmp/space-object.vrd"
run space-object 0 "$VESKRIBBON" check "$tmp/space-object.vrd"
printf 'object%s' "$spaces" > "$tmp/space-end.vrd"
run space-end 1 "$VESKRIBBON" check "$tmp/space-end.vrd"
expect_line space-end "$tmp/space-end.vrd" 1 ""

# Extreme values: refused with the line that asks for them, nothing overflows.
printf 'object F: TForm\n  object R: TVeskRibbon\n    Left = 2147483647\n  end\nend\n' > "$tmp/left.vrd"
run left 1 "$VESKRIBBON" check "$tmp/left.vrd"
expect_line left "$tmp/left.vrd" 3 "Left: 2147483647 is outside -32767..32767"
printf 'object F: TForm\n  Font.Height = -2147483647\nend\n' > "$tmp/font.vrd"
run font 1 "$VESKRIBBON" print "$tmp/font.vrd"
expect_line font "$tmp/font.vrd" 2 "Height"

# The largest form a description may ask for is not painted into gigabytes.
printf 'object F: TForm\n  ClientWidth = 32767\n  ClientHeight = 32767\n  object R: TVeskRibbon\n  end\nend\n' > "$tmp/huge.vrd"
run huge 1 "$VESKRIBBON" render "$tmp/huge.vrd" --width 32767 --height 32767 -o "$tmp/huge.png"
grep -q "at most" "$tmp/huge.err" || fail "huge: got '$(cat "$tmp/huge.err")'"
# An image index far beyond the list gets no placeholder of its own.
cat > "$tmp/index.vrd" <<'VRD'
object F: TForm
  object L: TImageList
  end
  object R: TVeskRibbon
    object T: TVeskRibbonTabs
      object Tab: TVeskRibbonTab
        Caption = 'Home'
        object C: TVeskRibbonChunk
          object I: TVeskRibbonItem
            Caption = 'Far'
            Images = L
            ImageIndex = 2147483647
          end
        end
      end
    end
    object B: TVeskRibbonToolbar
    end
  end
end
VRD
run index 0 "$VESKRIBBON" render "$tmp/index.vrd" --width 400 -o "$tmp/index.png"
# Nor do the largest images asked for their last placeholder take gigabytes (1024 placeholders
# of 1024 x 1024 pixels would be 4 GB, and minutes of painting).
sed -e 's/object L: TImageList/&\n    Width = 1024\n    Height = 1024/' -e 's/ImageIndex = 2147483647/ImageIndex = 1023/' \
  "$tmp/index.vrd" > "$tmp/large-images.vrd"
run large-images 0 timeout 120 "$VESKRIBBON" render "$tmp/large-images.vrd" --width 400 -o "$tmp/large-images.png"

echo ok
