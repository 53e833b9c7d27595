#!/usr/bin/env bash
# veskribbon play on the demo window's menus. Each of the eleven drop-down groups (and the
# Colors submenu that Page Layout opens on its own) opens from its ribbon item, an item is
# chosen in it by its mnemonic, the arrow keys or the pointer, the menu closes, and then the
# chosen item's handler runs. The chunks' popup menu CommonPopup opens on a right click on a
# chunk, on an item and inside a collapsed chunk's popup, and closes by a choice, Escape or a
# click outside. Points come from the layout of the same description.
set -euo pipefail
: "${VESKRIBBON:?VESKRIBBON must name the veskribbon program}"
: "${VESK_SOURCE_DIR:?VESK_SOURCE_DIR must name the source folder}"
export QT_QPA_PLATFORM=offscreen
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
point() { python3 "$VESK_SOURCE_DIR/tests/layout_point.py" "$@"; }

# The demo with a handler on every item the cases below choose: the demo's menu items have no
# handlers of their own (the table-size selector's are its own), and play prints handler calls.
chosen="TBXItem1 TBXItem4 TBXItem10 TBXItem13 TBXItem18 TBXItem30 vskColorItem2 vskColorItem1 TBXItem42 TBXItem9
TBXSubmenuItem6 QAAdd"
python3 - "$VESK_SOURCE_DIR/demo/QuorvelMainWin.vrd" "$tmp/demo.vrd" $chosen <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
for name in sys.argv[3:]:
    text, n = re.subn(r"^( *)(object %s: \w+\n)" % name,
                      lambda m: m.group(1) + m.group(2) + m.group(1) + "  OnClick = ChosenClick\n", text, flags=re.M)
    if n != 1:
        sys.exit("the demo has no single object " + name)
open(sys.argv[2], "w", encoding="utf-8").write(text)
PY
"$VESKRIBBON" check "$tmp/demo.vrd" > /dev/null || fail "the demo with handlers does not load"

# play NAME ARGS... < script: runs play on that copy, output in $tmp/NAME.out.
play() {
  local name=$1
  shift
  timeout 120 "$VESKRIBBON" play "$tmp/demo.vrd" "$@" > "$tmp/$name.out" 2> "$tmp/$name.err" ||
    fail "$name: exit $? $(cat "$tmp/$name.err")"
}

# check NAME OPENER EXPECTED...: the lines of NAME's output other than state changes are the
# EXPECTED ones, where a "popup open ..." line may leave out the end of its rectangle; OPENER
# is not left pressed once its menu has gone.
check() {
  python3 - "$tmp/$1.out" "$@" <<'PY' || fail "$1: $(cat "$tmp/$1.out")"
import re, sys
out, name, opener, expected = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
lines = open(out).read().splitlines()
got = [l for l in lines if not l.startswith("state ")]
assert len(got) == len(expected), (got, expected)
for g, e in zip(got, expected):
    if e.startswith("popup open "):
        assert re.fullmatch(r"popup open \w+( -?\d+){2}( \d+){2}", g) and (g + " ").startswith(e + " "), (g, e)
    else:
        assert g == e, (g, e)
states = [l.split()[2] for l in lines if l.startswith("state " + opener + " ")]
assert states and "Pressed" not in states[-1], states
PY
}

width=1000
for tab in 0 1 2 9; do
  "$VESKRIBBON" layout "$tmp/demo.vrd" --width $width --tab $tab > "$tmp/tab$tab.json"
done

# One case a line: name|tab|ribbon item|where it is pressed|choice|handler lines after the
# menu closes. The press lands on the drop part: the bottom of a large split button, the
# right of a small one, anywhere on a whole drop-down. The choice is script lines separated
# by ';', where "click DX DY" is a move, press and release at the menu window's top-left
# corner plus DX, DY.
while IFS='|' read -r name tab item part choice after; do
  read -r x y <<< "$(point "$tmp/tab$tab.json" "$item" "$part")"
  open="move $x $y
press left $x $y
release left $x $y"
  # Where the menu opens, for the pointer's choices.
  play "$name-where" --width $width --tab "$tab" <<< "$open"
  read -r wx wy <<< "$(sed -n "s/^popup open $item \(-\?[0-9]*\) \(-\?[0-9]*\) .*/\1 \2/p" "$tmp/$name-where.out")"
  [ -n "${wy:-}" ] || fail "$name: no menu opened from $item: $(cat "$tmp/$name-where.out")"
  script=$open
  IFS=';' read -r -a steps <<< "$choice"
  for step in "${steps[@]}"; do
    read -r word dx dy <<< "$step"
    if [ "$word" = click ]; then
      px=$((wx + dx)) py=$((wy + dy))
      script+=$'\n'"move $px $py"$'\n'"press left $px $py"$'\n'"release left $px $py"
    else
      script+=$'\n'"$step"
    fi
  done
  play "$name" --width $width --tab "$tab" <<< "$script"
  IFS=';' read -r -a handlers <<< "$after"
  check "$name" "$item" "popup open $item" "${handlers[@]}"
done <<'EOF'
paste|0|VeskRibbonItem4|bottom|key P|popup close VeskRibbonItem4;OnClick TBXItem1
underline|0|VeskRibbonItem52|right|key M|popup close VeskRibbonItem52;OnClick TBXItem4
change-styles|0|VeskRibbonItem28|centre|key S|popup close VeskRibbonItem28;OnClick TBXItem10
change-case|0|VeskRibbonItem48|centre|key U|popup close VeskRibbonItem48;OnClick TBXItem13
line-spacing|0|VeskRibbonItem61|centre|key Down;key Down;key Down;key Return|popup close VeskRibbonItem61;OnClick TBXItem18
borders|0|VeskRibbonItem59|right|key A|popup close VeskRibbonItem59;OnClick TBXItem30
highlight|0|VeskRibbonItem58|right|key N|popup close VeskRibbonItem58;OnClick vskColorItem2
font-color|0|VeskRibbonItem47|right|key A|popup close VeskRibbonItem47;OnClick vskColorItem1
shading|0|VeskRibbonItem60|right|key M|popup close VeskRibbonItem60;OnClick TBXItem42
table|1|VeskRibbonItem8|centre|click 60 56|OnSizeChanged vskTableSizeSelector1 2 1;OnSizeChanged vskTableSizeSelector1 2 1;popup close VeskRibbonItem8;OnCellClick vskTableSizeSelector1 2 1
colors|2|VeskRibbonItem75|centre|key C|popup close VeskRibbonItem75;OnClick TBXItem9
test-menu|9|VeskRibbonItem103|bottom|key Down;key Return|popup close VeskRibbonItem103;OnClick TBXSubmenuItem6
EOF

# CommonPopup on the Clipboard chunk (below its items), on an item of the Font chunk and on
# the Table chunk of Insert: it opens at the pointer, for whatever is under it.
read -r cx cy <<< "$(point "$tmp/tab0.json" VeskRibbonChunk5 bottom)"
read -r ix iy <<< "$(point "$tmp/tab0.json" VeskRibbonItem54 centre)"
right="press right $cx $cy
release right $cx $cy"
opened="popup open CommonPopup $cx $cy"
play popup-choose --width $width <<< "move $cx $cy
$right
key Down
key Return"
check popup-choose VeskRibbonChunk5 "popup CommonPopup" "$opened" "popup close CommonPopup" "OnClick QAAdd"
play popup-escape --width $width <<< "move $ix $iy
press right $ix $iy
release right $ix $iy
key Escape"
check popup-escape VeskRibbonItem54 "popup CommonPopup" "popup open CommonPopup" "popup close CommonPopup"
read -r tx ty <<< "$(point "$tmp/tab1.json" VeskRibbonChunk11 bottom)"
play popup-outside --width $width --tab 1 <<< "move $tx $ty
press right $tx $ty
release right $tx $ty
move 5 300
press left 5 300
release left 5 300"
check popup-outside VeskRibbonChunk11 "popup CommonPopup" "popup open CommonPopup" "popup close CommonPopup"

# Inside the popup of the collapsed Font chunk (a narrow window), a right click opens
# CommonPopup in the popup's loop; the choice runs and the chunk's popup stays: a second right
# click opens CommonPopup again, and Escape closes one, then the other.
narrow=420
"$VESKRIBBON" layout "$tmp/demo.vrd" --width $narrow > "$tmp/narrow.json"
read -r fx fy <<< "$(point "$tmp/narrow.json" VeskRibbonChunk4 centre)"
play popup-nested --width $narrow <<< "move $fx $fy
press left $fx $fy
release left $fx $fy
move $((fx + 10)) 190
press right $((fx + 10)) 190
release right $((fx + 10)) 190
key Down
key Return
press right $((fx + 10)) 190
release right $((fx + 10)) 190
key Escape
key Escape"
check popup-nested VeskRibbonChunk4 "popup open VeskRibbonChunk4" "popup CommonPopup" "popup open CommonPopup" \
  "popup close CommonPopup" "OnClick QAAdd" "popup CommonPopup" "popup open CommonPopup" \
  "popup close CommonPopup" "popup close VeskRibbonChunk4"
echo ok
