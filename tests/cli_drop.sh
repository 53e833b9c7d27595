#!/usr/bin/env bash
# Drop-down menus in veskribbon, on the demo window with its drop-down groups filled with the
# special menu items: render --drop shows the open menu below its item (the picture grows to
# hold it) and refuses names without a drop-down menu; play prints the menu window opening
# below the pressed item and closing, and goes on inside an open menu.
set -euo pipefail
: "${VESKRIBBON:?VESKRIBBON must name the veskribbon program}"
: "${VESK_SOURCE_DIR:?VESK_SOURCE_DIR must name the source folder}"
export QT_QPA_PLATFORM=offscreen

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The demo with two of its drop-down groups replaced: Paste opens a title, a table-size
# selector, a full-size separator, a resize list and its size grip; Underline an item, a small
# table-size selector and a submenu.
python3 - "$VESK_SOURCE_DIR/demo/QuorvelMainWin.vrd" "$WORK/drop.vrd" <<'PY'
import sys
text = open(sys.argv[1], encoding="utf-8").read()
groups = {
    "PasteMenu": """      object Title1: TvskTitleItem
        Caption = 'Insert Table'
      end
      object Table1: TvskTableSizeSelector
        ColCount = 10
        RowCount = 8
        OnSizeChanged = TableSizeChanged
      end
      object Sep1: TvskSeparator
        FullSize = True
      end
      object List1: TvskResizeList
        ItemIndex = 1
        Strings.Strings = (
          'Office'
          'Grayscale'
          'Apex')
      end
      object Grip1: TvskSizeGripItem
        ItemToResize = List1
      end
""",
    "UnderlineMenu": """      object Words1: TTBXItem
        Caption = 'Words only'
        OnClick = WordsClick
      end
      object Table2: TvskTableSizeSelector
        ColCount = 4
        RowCount = 3
        OnCellClick = TableCellClick
        OnSizeChanged = TableSizeChanged
      end
      object More1: TvskSubmenuItem
        Caption = 'More'
        object Double1: TTBXItem
          Caption = 'Double'
          OnClick = DoubleClick
        end
      end
""",
}
for name, body in groups.items():
    head = "    object %s: TTBGroupItem\n" % name
    start = text.index(head)
    end = text.index("\n    end\n", start) + len("\n    end\n")
    text = text[:start] + head + body + "    end\n" + text[end:]
open(sys.argv[2], "w", encoding="utf-8").write(text)
PY
"$VESKRIBBON" check "$WORK/drop.vrd" || fail "the fixture does not load"

# A window only 200 pixels high: the picture grows to hold the menu.
"$VESKRIBBON" render "$WORK/drop.vrd" --width 900 --height 200 -o "$WORK/plain.png"
"$VESKRIBBON" render "$WORK/drop.vrd" --width 900 --height 200 --drop VeskRibbonItem4 -o "$WORK/drop.png"
python3 - "$VESK_SOURCE_DIR/tests" "$WORK/plain.png" "$WORK/drop.png" <<'PY' || fail "the open menu is not in the picture"
import sys
sys.path.insert(0, sys.argv[1])
from png_rows import load
pw, ph, _, _ = load(sys.argv[2])
w, h, bpp, rows = load(sys.argv[3])
# The Paste menu holds a 156-pixel table grid and more: taller than the window.
assert w == pw and ph == 200 and h > 250, (pw, ph, w, h)
# The table's cells are white inside, below the ribbon.
whites = sum(1 for y in range(120, 260) for x in range(0, 260) if rows[y][x * bpp:x * bpp + 3] == b"\xff\xff\xff")
assert whites > 2000, whites
PY

# Errors: no such item, an item without a drop-down menu.
refused() {
  local name=$1 message=$2 rc=0
  "$VESKRIBBON" render "$WORK/drop.vrd" --width 900 --drop "$name" -o "$WORK/x.png" 2> "$WORK/err" || rc=$?
  [ $rc -eq 1 ] || fail "--drop $name: exit $rc"
  grep -q "$message" "$WORK/err" || fail "--drop $name: $(cat "$WORK/err")"
}
refused Nobody "no ribbon item is named 'Nobody'"
refused VeskRibbonItem3 "VeskRibbonItem3 has no drop-down menu"

# play: a press on Paste's drop part opens its menu below the item, then it closes.
printf 'move 31 80\npress left 31 80\nrelease left 31 80\n' |
  "$VESKRIBBON" play "$WORK/drop.vrd" --width 900 > "$WORK/play.txt" || fail "play"
python3 - "$WORK/play.txt" <<'PY' || fail "play: $(cat "$WORK/play.txt")"
import sys
lines = open(sys.argv[1]).read().splitlines()
opened = [l for l in lines if l.startswith("popup open VeskRibbonItem4 ")]
assert len(opened) == 1, lines
x, y, w, h = map(int, opened[0].split()[3:])
# Below the item's bottom-left corner, one pixel in; tall enough for the 156-pixel table grid.
assert 0 < x < 20 and 90 <= y <= 100 and w >= 195 and h > 156, opened
i = lines.index(opened[0])
assert "state VeskRibbonItem4 risComboPressed" in lines[:i], lines
assert lines[i + 1] == "popup close VeskRibbonItem4", lines
assert not any(l.startswith("OnClick") for l in lines), lines
PY

# play inside an open menu: Underline's drop part (the right strip of its 224,64 36 x 22
# rectangle) opens Words only, a 4 x 3 table-size selector and the More submenu at 225,87.
# Pointer lines reach the menu window under the point; the table reports each cell the
# pointer moves to and -1 -1 when it leaves; a press there (the pointer moves there first)
# reports its cell again and chooses it: the menu closes, then the cell's click runs
# (OnCellClick, without its AllowChange result), as a menu item's click does.
# Keys go to the open menu: Up, Right open More (a submenu of its own), Return clicks Double.
# A press on More opens it; Escape closes one window at a time.
play_menu() {  # NAME, script, expected output
  printf '%s\n' "$2" | "$VESKRIBBON" play "$WORK/drop.vrd" --width 900 > "$WORK/$1.txt" 2> "$WORK/$1.err" ||
    fail "$1: exit $? $(cat "$WORK/$1.err")"
  diff <(printf '%s\n' "$3") "$WORK/$1.txt" > "$WORK/$1.diff" || fail "$1: output differs:
$(cat "$WORK/$1.diff")"
}
opened="state VeskRibbonChunk4 risHot
state VeskRibbonItem52 risComboHot
state VeskRibbonItem52 risComboPressed
popup open VeskRibbonItem52 225 87 129 109"
play_menu menu-table "move 256 75
press left 256 75
release left 256 75
move 240 98
move 240 121
move 259 140
move 280 160
move 280 185
press left 240 121
release left 240 121" "$opened
OnSizeChanged Table2 0 0
OnSizeChanged Table2 1 1
OnSizeChanged Table2 2 2
OnSizeChanged Table2 -1 -1
OnSizeChanged Table2 0 0
OnSizeChanged Table2 0 0
popup close VeskRibbonItem52
OnCellClick Table2 0 0
state VeskRibbonItem52 risNormal"
play_menu menu-keys "move 256 75
press left 256 75
release left 256 75
key Up
key Right
key Return" "$opened
popup open More1 352 172 107 26
popup close More1
popup close VeskRibbonItem52
OnClick Double1
state VeskRibbonItem52 risComboHot"
play_menu menu-escape "move 256 75
press left 256 75
release left 256 75
move 300 185
press left 300 185
release left 300 185
key Escape
key Escape
key Escape" "$opened
popup open More1 352 172 107 26
popup close More1
popup close VeskRibbonItem52
state VeskRibbonItem52 risNormal"
# A menu left open when the script ends is closed; nothing is clicked.
play_menu menu-left-open "move 256 75
press left 256 75
key Down" "$opened
popup close VeskRibbonItem52
state VeskRibbonItem52 risComboHot"
echo ok
