#!/usr/bin/env bash
# veskribbon render: the demo window at 709, 1000 and 1920 pixels on every tab, and its ribbon
# alone; pictures exist with the size asked for; item states by name; a chunk popup and a
# tooltip (a toolbar item's under the item); toolbars measured with their pictures and the
# demo's font stand-ins; argument errors.
set -euo pipefail
: "${VESKRIBBON:?VESKRIBBON must name the veskribbon program}"
: "${VESK_SOURCE_DIR:?VESK_SOURCE_DIR must name the source folder}"
export QT_QPA_PLATFORM=offscreen

DEMO="$VESK_SOURCE_DIR/demo/QuorvelMainWin.vrd"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Width and height of a PNG, from its header.
png_size() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read(24)
if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
    sys.exit("not a PNG: " + sys.argv[1])
print("%dx%d" % struct.unpack(">II", data[16:24]))
PY
}

TABS=$("$VESKRIBBON" layout "$DEMO" --width 709 | python3 -c 'import json,sys; print(len(json.load(sys.stdin)["tabs"]))')
[ "$TABS" -gt 0 ] || fail "the demo ribbon has no tabs"
HEIGHT=$(sed -n 's/^  ClientHeight = \([0-9]*\)$/\1/p' "$DEMO")
[ -n "$HEIGHT" ] || fail "the demo description has no ClientHeight"

# The whole form: its client width is the width asked for, its height the description's.
for W in 709 1000 1920; do
  for ((T = 0; T < TABS; T++)); do
    OUT="$WORK/form-w$W-t$T.png"
    "$VESKRIBBON" render "$DEMO" --width "$W" --tab "$T" -o "$OUT" || fail "render --width $W --tab $T"
    [ -s "$OUT" ] || fail "render --width $W --tab $T wrote no picture"
    SIZE=$(png_size "$OUT")
    [ "$SIZE" = "${W}x$HEIGHT" ] || fail "render --width $W --tab $T: picture is $SIZE, expected ${W}x$HEIGHT"
  done
done

# A height given is the form's client height.
"$VESKRIBBON" render "$DEMO" --width 800 --height 300 -o "$WORK/tall.png"
[ "$(png_size "$WORK/tall.png")" = "800x300" ] || fail "--height 300 gave $(png_size "$WORK/tall.png")"

# A description whose root is the ribbon paints the ribbon alone, at its own height.
python3 - "$DEMO" "$WORK/ribbon.vrd" <<'PY'
import sys
lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
start = next(i for i, l in enumerate(lines) if l.startswith("  object VeskRibbon1: TVeskRibbon"))
end = next(i for i in range(start + 1, len(lines)) if lines[i] == "  end")
body = [l[2:] for l in lines[start:end + 1]]
# The ribbon alone has no form to own the image lists and menus it names.
keep = [l for l in body if not any(k in l for k in ("Images = ", "DropDownMenu = ", "PopupMenu = ",
                                                      "OnClick = ", "OnOpenDialog = ", "OnDropDown = ",
                                                      "OnCheckedChanged = ", "OnShortCut = ", "OnMouse"))]
open(sys.argv[2], "w", encoding="utf-8").write("\n".join(keep) + "\n")
PY
"$VESKRIBBON" render "$WORK/ribbon.vrd" --width 1000 -o "$WORK/ribbon.png" || fail "render of a ribbon description"
[ "$(png_size "$WORK/ribbon.png")" = "1000x115" ] || fail "the ribbon alone is $(png_size "$WORK/ribbon.png")"

# States by name: hot, pressed, checked, a drop part and a launcher; they change the picture.
"$VESKRIBBON" render "$DEMO" --width 1000 -o "$WORK/plain.png"
"$VESKRIBBON" render "$DEMO" --width 1000 --hover VeskRibbonItem4 --press VeskRibbonItem52:drop \
  --check VeskRibbonItem53 --hover VeskRibbonChunk4:drop --hover VeskRibbonTab2 -o "$WORK/states.png" \
  || fail "render with item states"
cmp -s "$WORK/plain.png" "$WORK/states.png" && fail "item states did not change the picture"

# A collapsed chunk's popup opens under it and a tooltip under the ribbon (or the popup); the
# ribbon's picture grows to hold them.
"$VESKRIBBON" render "$WORK/ribbon.vrd" --width 650 --tab 1 --popup VeskRibbonChunk9 -o "$WORK/popup.png" \
  || fail "render --popup"
[ "$(png_size "$WORK/popup.png")" = "650x197" ] || fail "--popup: the picture is $(png_size "$WORK/popup.png")"
"$VESKRIBBON" render "$WORK/ribbon.vrd" --width 650 --tab 1 --popup VeskRibbonChunk9 --hint VeskRibbonItem15 \
  -o "$WORK/popup-hint.png" || fail "render --popup --hint"
H=$(png_size "$WORK/popup-hint.png" | cut -dx -f2)
[ "$H" -gt 201 ] || fail "--hint in a popup: the picture is $(png_size "$WORK/popup-hint.png")"
"$VESKRIBBON" render "$DEMO" --width 1000 --hint VeskRibbonItem4:drop -o "$WORK/hint.png" || fail "render --hint"
cmp -s "$WORK/plain.png" "$WORK/hint.png" && fail "the tooltip did not change the picture"

# --scale F: the same layout as a screen of F device pixels per pixel paints it, F times the
# size (rounded); 1 is the plain picture. Popups and the menus grow with it.
"$VESKRIBBON" render "$DEMO" --width 1000 --scale 1 -o "$WORK/scale1.png"
cmp -s "$WORK/plain.png" "$WORK/scale1.png" || fail "--scale 1 differs from the plain picture"
"$VESKRIBBON" render "$DEMO" --width 709 --scale 2 -o "$WORK/scale2.png" || fail "render --scale 2"
[ "$(png_size "$WORK/scale2.png")" = "1418x$((HEIGHT * 2))" ] || fail "--scale 2 gave $(png_size "$WORK/scale2.png")"
"$VESKRIBBON" render "$WORK/ribbon.vrd" --width 1000 --scale 1.5 -o "$WORK/scale15.png"
[ "$(png_size "$WORK/scale15.png")" = "1500x173" ] || fail "--scale 1.5 gave $(png_size "$WORK/scale15.png")"
"$VESKRIBBON" render "$WORK/ribbon.vrd" --width 650 --tab 1 --popup VeskRibbonChunk9 --scale 2 -o "$WORK/popup2.png"
[ "$(png_size "$WORK/popup2.png")" = "1300x394" ] || fail "--popup --scale 2 gave $(png_size "$WORK/popup2.png")"
"$VESKRIBBON" render "$DEMO" --width 1000 --drop VeskRibbonItem4 -o "$WORK/drop1.png"
"$VESKRIBBON" render "$DEMO" --width 1000 --drop VeskRibbonItem4 --scale 2 -o "$WORK/drop2.png"
read -r W1 H1 < <(png_size "$WORK/drop1.png" | tr x ' ')
[ "$(png_size "$WORK/drop2.png")" = "$((W1 * 2))x$((H1 * 2))" ] || fail "--drop --scale 2 gave $(png_size "$WORK/drop2.png"), not twice ${W1}x$H1"

# A toolbar item's tooltip hangs from the item in the tab row, not from the ribbon's bottom.
"$VESKRIBBON" render "$DEMO" --width 1000 --hint VeskRibbonToolItem1 -o "$WORK/tool-hint.png" \
  || fail "render --hint of a toolbar item"
python3 - "$VESK_SOURCE_DIR/tests" "$WORK/plain.png" "$WORK/tool-hint.png" <<'PY' || fail "the toolbar item's tooltip is not under it"
import sys
sys.path.insert(0, sys.argv[1])
from png_rows import load
w, _, bpp, plain = load(sys.argv[2])
_, _, _, hint = load(sys.argv[3])  # wider when the tooltip passes the right edge
changed = [y for y in range(min(len(plain), len(hint))) if plain[y] != hint[y][:w * bpp]]
assert changed and 18 <= changed[0] <= 30, changed[:3]
PY

# --dark: a ribbon that follows the desktop palette takes the dark scheme, its window the
# palette's window colour; one that does not keeps its look.
"$VESKRIBBON" render "$VESK_SOURCE_DIR/examples/hello_ribbon/hello.vrd" --width 500 -o "$WORK/hello.png" \
  || fail "render hello.vrd"
"$VESKRIBBON" render "$VESK_SOURCE_DIR/examples/hello_ribbon/hello.vrd" --width 500 --dark -o "$WORK/hello-dark.png" \
  || fail "render --dark"
"$VESKRIBBON" render "$DEMO" --width 1400 --dark -o "$WORK/demo-dark.png" || fail "render the demo --dark"
sed 's/^    FollowPalette = True$//' "$DEMO" > "$WORK/unfollowing.vrd"
"$VESKRIBBON" render "$WORK/unfollowing.vrd" --width 1400 --dark -o "$WORK/unfollowing-dark.png" || fail "render --dark"
python3 - "$VESK_SOURCE_DIR/tests" "$WORK" <<'PY' || fail "--dark"
import sys
sys.path.insert(0, sys.argv[1])
from png_rows import load
def grey(name, x, y):
    w, h, bpp, rows = load(f"{sys.argv[2]}/{name}.png")
    r, g, b = rows[y][x * bpp:x * bpp + 3]
    return (r + g + b) // 3
# the panel under the chunks, the demo's window below its dock
assert grey("hello", 400, 100) > 150 and grey("hello-dark", 400, 100) < 80, (grey("hello", 400, 100), grey("hello-dark", 400, 100))
assert grey("demo-dark", 1300, 60) < 80 and grey("demo-dark", 650, 300) < 80
assert grey("unfollowing-dark", 1300, 60) > 150
PY

# Toolbars of a form measure their items with the pictures render puts in the empty lists and
# with the demo's stand-ins for the Windows fonts the form names: a caption beside an image is
# as whole as one without.
cat > "$WORK/toolbar.vrd" <<'VRD'
object Form1: TForm
  ClientHeight = 150
  ClientWidth = 400
  Font.Height = -11
  Font.Name = 'Segoe UI'
  object VeskRibbon1: TVeskRibbon
    Width = 400
    Height = 115
    Align = alTop
    object VeskRibbonTabs1: TVeskRibbonTabs
      object VeskRibbonTab1: TVeskRibbonTab
        Caption = 'Home'
        object VeskRibbonChunk1: TVeskRibbonChunk
          Caption = 'Clipboard'
          object VeskRibbonItem1: TVeskRibbonItem
            Caption = 'Cut'
            ImageIndex = 0
            Images = SmallImages
          end
        end
      end
    end
  end
  object TBXDock1: TTBXDock
    Top = 115
    Width = 400
    Height = 30
    object TBXToolbar1: TTBXToolbar
      Caption = 'TBXToolbar1'
      Images = SmallImages
      object TBXItem1: TTBXItem
        Caption = 'Test Item Wide'
        DisplayMode = nbdmImageAndText
        ImageIndex = 0
      end
    end
  end
  object SmallImages: TImageList
  end
end
VRD
sed 's/^        ImageIndex = 0$/        ImageIndex = -1/' "$WORK/toolbar.vrd" > "$WORK/toolbar-text.vrd"
"$VESKRIBBON" render "$WORK/toolbar.vrd" --width 400 -o "$WORK/toolbar.png" || fail "render of a toolbar"
"$VESKRIBBON" render "$WORK/toolbar-text.vrd" --width 400 -o "$WORK/toolbar-text.png" || fail "render of a toolbar"
python3 - "$VESK_SOURCE_DIR/tests" "$WORK/toolbar.png" "$WORK/toolbar-text.png" <<'PY' || fail "a toolbar caption beside its image is cut"
import sys
sys.path.insert(0, sys.argv[1])
from png_rows import load
def ink(path):
    w, h, bpp, rows = load(path)
    # dark text pixels in the toolbar's row (the placeholder pictures are lighter)
    return sum(1 for y in range(115, 145) for x in range(w) if max(rows[y][x * bpp:x * bpp + 3]) < 100)
with_image, text_only = ink(sys.argv[2]), ink(sys.argv[3])
assert text_only > 50 and with_image == text_only, (with_image, text_only)
PY

# Errors: what is wrong is named, and nothing is written.
expect_error() {
  local code=$1 pattern=$2; shift 2
  local err
  set +e
  err=$("$VESKRIBBON" render "$@" 2>&1 >/dev/null)
  local got=$?
  set -e
  [ "$got" -eq "$code" ] || fail "render $*: exit $got, expected $code ($err)"
  grep -q -- "$pattern" <<<"$err" || fail "render $*: message '$err' lacks '$pattern'"
}
expect_error 2 "--width W is required" "$DEMO" -o "$WORK/x.png"
expect_error 2 "-o OUT.png is required" "$DEMO" --width 709
expect_error 2 "--width wants a whole number" "$DEMO" --width 0 -o "$WORK/x.png"
expect_error 2 "--tab 99 names no tab" "$DEMO" --width 709 --tab 99 -o "$WORK/x.png"
expect_error 2 "unknown option '--zoom'" "$DEMO" --width 709 --zoom 2 -o "$WORK/x.png"
expect_error 2 "--dark given twice" "$DEMO" --width 709 --dark --dark -o "$WORK/x.png"
for S in 0 0.5 9 abc -2 1e1 ""; do
  expect_error 2 "--scale wants a pixel ratio from 1 to 8" "$DEMO" --width 709 --scale "$S" -o "$WORK/x.png"
done
expect_error 1 "the picture would be 65534 x 2000 pixels" "$WORK/ribbon.vrd" --width 32767 --height 1000 --scale 2 -o "$WORK/x.png"
expect_error 1 "no ribbon item is named 'Nothing'" "$DEMO" --width 709 --hover Nothing -o "$WORK/x.png"
expect_error 1 "does not take the state risPressed" "$DEMO" --width 709 --press VeskRibbonChunk4 -o "$WORK/x.png"
expect_error 1 "'VeskRibbonChunk5' is no collapsed chunk" "$DEMO" --width 709 --popup VeskRibbonChunk5 -o "$WORK/x.png"
expect_error 1 "no ribbon item is named 'Nothing'" "$DEMO" --width 709 --hint Nothing -o "$WORK/x.png"
expect_error 1 "cannot read the file" "$WORK/missing.vrd" --width 709 -o "$WORK/x.png"
[ ! -e "$WORK/x.png" ] || fail "a failed render wrote a picture"

echo "cli_render: ok"
