#!/usr/bin/env bash
# veskribbon play on the demo's description: clicks, split parts, a check item, a tab switch,
# collapsed chunks' popups, tooltips, and script and argument errors (the demo's menus and its
# chunks' popup menu: cli_demo_play.sh). Points come from the
# layout of the same description, so the scripts follow the layout wherever it places things.
set -euo pipefail
demo="$VESK_SOURCE_DIR/demo/QuorvelMainWin.vrd"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$VESKRIBBON" layout "$demo" --width 709 > "$tmp/home.json"
"$VESKRIBBON" layout "$demo" --width 709 --tab 1 > "$tmp/insert.json"

# point LAYOUT NAME PART: "X Y" inside the item's rectangle in ribbon pixels (tests/layout_point.py).
point() { python3 "$VESK_SOURCE_DIR/tests/layout_point.py" "$@"; }

# play NAME ARGS... < script: runs play, keeps its output in $tmp/NAME.out, fails on errors.
play() {
  local name=$1
  shift
  "$VESKRIBBON" play "$demo" "$@" > "$tmp/$name.out" 2> "$tmp/$name.err" || fail "$name: exit $? $(cat "$tmp/$name.err")"
}
expect() {  # name, expected output
  diff <(printf '%s\n' "$2") "$tmp/$1.out" > "$tmp/$1.diff" || fail "$1: output differs:
$(cat "$tmp/$1.diff")"
}

# Paste (a large split button): its main part clicks on release, leaving the item first.
read -r x y <<< "$(point "$tmp/home.json" VeskRibbonItem4 top)"
play paste-main --width 709 <<< "move $x $y
press left $x $y
release left $x $y
leave"
expect paste-main "state VeskRibbonChunk5 risHot
state VeskRibbonItem4 risHot
state VeskRibbonItem4 risPressed
state VeskRibbonItem4 risHot
state VeskRibbonItem4 risNormal
OnClick VeskRibbonItem4
state VeskRibbonChunk5 risNormal"

# Its drop part opens on press, stays pressed while its menu is open and never clicks; the
# menu (three items) opens below the item and closes.
read -r x y <<< "$(point "$tmp/home.json" VeskRibbonItem4 bottom)"
play paste-drop --width 709 <<< "move $x $y
press left $x $y
release left $x $y"
expect paste-drop "state VeskRibbonChunk5 risHot
state VeskRibbonItem4 risComboHot
state VeskRibbonItem4 risComboPressed
popup open VeskRibbonItem4 9 94 170 70
popup close VeskRibbonItem4
state VeskRibbonItem4 risComboHot"

# Underline (a small split button): the arrow strip at its right drops down.
read -r x y <<< "$(point "$tmp/home.json" VeskRibbonItem52 right)"
play underline-drop --width 709 <<< "move $x $y
press left $x $y
release left $x $y"
expect underline-drop "state VeskRibbonChunk4 risHot
state VeskRibbonItem52 risComboHot
state VeskRibbonItem52 risComboPressed
popup open VeskRibbonItem52 225 72 168 266
popup close VeskRibbonItem52
state VeskRibbonItem52 risComboHot"

# Bold (auto-check): checked by one click, unchecked by the next.
read -r x y <<< "$(point "$tmp/home.json" VeskRibbonItem54 centre)"
play bold --width 709 <<< "move $x $y
press left $x $y
release left $x $y
press left $x $y
release left $x $y"
expect bold "state VeskRibbonChunk4 risHot
state VeskRibbonItem54 risHot
state VeskRibbonItem54 risPressed
checked VeskRibbonItem54 true
state VeskRibbonItem54 risCheckedHot
state VeskRibbonItem54 risCheckedPressed
checked VeskRibbonItem54 false
state VeskRibbonItem54 risHot"

# A left press on the Insert tab selects it; the chunk band then shows Insert's chunks.
read -r x y <<< "$(point "$tmp/home.json" VeskRibbonTab2 centre)"
read -r cx cy <<< "$(point "$tmp/insert.json" VeskRibbonChunk11 bottom)"
play tab --width 709 <<< "move $x $y
press left $x $y
release left $x $y
move $cx $cy"
expect tab "state VeskRibbonTab2 risHot
state VeskRibbonTab2 risPressed
checked VeskRibbonTab2 true
state VeskRibbonTab2 risCheckedPressed
checked VeskRibbonTab1 false
state VeskRibbonTab1 risNormal
tab 1
state VeskRibbonTab2 risCheckedHot
state VeskRibbonTab2 risChecked
state VeskRibbonChunk11 risHot"

# A right press on a tab never selects it.
read -r x y <<< "$(point "$tmp/home.json" VeskRibbonTab3 centre)"
play tab-right --width 709 <<< "move $x $y
press right $x $y
release right $x $y"
expect tab-right "state VeskRibbonTab3 risHot"

# --tab selects the tab first; its collapsed Pages chunk opens its popup on a press, under the
# chunk and as wide as the chunk's full form, where the chunk starts in its plain look. The
# release of that press keeps it open; the script's end closes it, the button is pressed until
# the drop-down has ended, and the chunk is back to hot.
popup_at() {  # LAYOUT CHUNK: "X Y W H" of the chunk's popup in ribbon pixels
  python3 - "$1" "$2" <<'EOF2'
import json, sys
layout, name = json.load(open(sys.argv[1])), sys.argv[2]
chunk = next(c for c in layout["chunks"] if c["name"] == name)
x, y, w, h = chunk["rect"]
print(x, y + h, max(chunk["stageWidths"][0], 42), 86)
EOF2
}
read -r x y <<< "$(point "$tmp/insert.json" VeskRibbonChunk12 centre)"
pages_popup=$(popup_at "$tmp/insert.json" VeskRibbonChunk12)
play collapsed --width 709 --tab 1 <<< "move $x $y
press left $x $y
release left $x $y"
expect collapsed "state VeskRibbonChunk12 risHot
state VeskRibbonChunk12 risPressed
state VeskRibbonChunk12 risNormal
popup open VeskRibbonChunk12 $pages_popup
popup close VeskRibbonChunk12
state VeskRibbonChunk12 risPressed
state VeskRibbonChunk12 risHot"

# The Links popup: a click on Hyperlink inside it runs its handler, then the popup closes.
read -r x y <<< "$(point "$tmp/insert.json" VeskRibbonChunk9 centre)"
read -r px py _ _ <<< "$(popup_at "$tmp/insert.json" VeskRibbonChunk9)"
hx=$((px + 4 + 30)) hy=$((py + 2 + 33))  # Hyperlink's full-size place in the popup: (4, 2, 60, 66)
play popup-click --width 709 --tab 1 <<< "move $x $y
press left $x $y
release left $x $y
move $hx $hy
press left $hx $hy
release left $hx $hy"
grep -q "^popup open VeskRibbonChunk9 " "$tmp/popup-click.out" || fail "popup-click: no popup"
[ "$(grep -A1 "^OnClick VeskRibbonItem15" "$tmp/popup-click.out" | tail -1)" = "popup close VeskRibbonChunk9" ] ||
  fail "popup-click: $(cat "$tmp/popup-click.out")"

# The wheel closes the popup; a press on another collapsed chunk closes it and opens that one.
read -r lx ly <<< "$(point "$tmp/insert.json" VeskRibbonChunk12 centre)"
links_then_pages="popup open VeskRibbonChunk9 $(popup_at "$tmp/insert.json" VeskRibbonChunk9)
popup close VeskRibbonChunk9
popup open VeskRibbonChunk12 $pages_popup
popup close VeskRibbonChunk12"
play popup-wheel --width 709 --tab 1 <<< "press left $x $y
wheel down $hx $hy
press left $lx $ly"
[ "$(grep "^popup" "$tmp/popup-wheel.out")" = "$links_then_pages" ] || fail "popup-wheel: $(cat "$tmp/popup-wheel.out")"
play popup-other --width 709 --tab 1 <<< "press left $x $y
release left $x $y
press left $lx $ly
release left $lx $ly"
[ "$(grep "^popup" "$tmp/popup-other.out")" = "$links_then_pages" ] || fail "popup-other: $(cat "$tmp/popup-other.out")"
# The release of that press comes after it, so it reaches the new popup, not Pages' items.
! grep -q "VeskRibbonItem7" "$tmp/popup-other.out" || fail "popup-other: the release came first: $(cat "$tmp/popup-other.out")"

# Tooltips: Paste's drop part shows its combo tooltip with the shortcut, tabs show none.
read -r x y <<< "$(point "$tmp/home.json" VeskRibbonItem4 bottom)"
read -r tx ty <<< "$(point "$tmp/home.json" VeskRibbonTab2 centre)"
play hint --width 709 <<< "hint $x $y
hint $tx $ty"
grep -q '^hint VeskRibbonItem4 "Paste (Ctrl+V)" 209 [0-9]*$' "$tmp/hint.out" || fail "hint: $(cat "$tmp/hint.out")"
[ "$(tail -1 "$tmp/hint.out")" = "hint none" ] || fail "hint over a tab: $(cat "$tmp/hint.out")"

# The Clipboard chunk's dialog launcher: hot and pressed as the chunk's combo part, and a click
# opens the dialog (the chunk leaves its hot state first).
read -r x y <<< "$(point "$tmp/home.json" VeskRibbonChunk5 launcher)"
play launcher --width 709 <<< "move $x $y
press left $x $y
release left $x $y"
expect launcher "state VeskRibbonChunk5 risComboHot
state VeskRibbonChunk5 risComboPressed
state VeskRibbonChunk5 risComboHot
state VeskRibbonChunk5 risNormal
OnOpenDialog VeskRibbonChunk5"

# Straight from a chunk item to a tab: the chunk and its item are left.
read -r x y <<< "$(point "$tmp/home.json" VeskRibbonItem4 top)"
read -r tx ty <<< "$(point "$tmp/home.json" VeskRibbonTab2 centre)"
play band-change --width 709 <<< "move $x $y
move $tx $ty"
expect band-change "state VeskRibbonChunk5 risHot
state VeskRibbonItem4 risHot
state VeskRibbonChunk5 risNormal
state VeskRibbonItem4 risNormal
state VeskRibbonTab2 risHot"

# A hidden last tab (contextual tabs usually are) leaves the tabs before it reachable.
cat > "$tmp/hidden-last.vrd" <<'EOF'
object Form1: TForm
  object VeskRibbon1: TVeskRibbon
    Width = 600
    Height = 115
    object VeskRibbonTabs1: TVeskRibbonTabs
      object A: TVeskRibbonTab
        Caption = 'A'
        Checked = True
      end
      object B: TVeskRibbonTab
        Caption = 'B'
      end
      object C: TVeskRibbonTab
        Caption = 'C'
        Visible = False
      end
    end
    object VeskRibbonToolbar1: TVeskRibbonToolbar
    end
  end
end
EOF
"$VESKRIBBON" layout "$tmp/hidden-last.vrd" --width 600 > "$tmp/hidden-last.json"
read -r x y <<< "$(point "$tmp/hidden-last.json" B centre)"
"$VESKRIBBON" play "$tmp/hidden-last.vrd" --width 600 > "$tmp/hidden-last.out" <<< "move $x $y
press left $x $y"
expect hidden-last "state B risHot
state B risPressed
checked B true
state B risCheckedPressed
checked A false
state A risNormal
tab 1"

# A chunk whose popup menu is the platform's plain one: a right click outside its items prints
# the menu's name, and the menu is closed at once.
cat > "$tmp/plain-menu.vrd" <<'EOF'
object Form1: TForm
  object VeskRibbon1: TVeskRibbon
    Width = 600
    Height = 115
    object VeskRibbonTabs1: TVeskRibbonTabs
      object A: TVeskRibbonTab
        Caption = 'A'
        Checked = True
        object Chunk1: TVeskRibbonChunk
          Caption = 'Chunk'
          PopupMenu = Menu1
        end
      end
    end
    object VeskRibbonToolbar1: TVeskRibbonToolbar
    end
  end
  object Menu1: TPopupMenu
    object Add1: TMenuItem
      Caption = 'Add'
    end
  end
end
EOF
"$VESKRIBBON" layout "$tmp/plain-menu.vrd" --width 600 > "$tmp/plain-menu.json"
read -r x y <<< "$(point "$tmp/plain-menu.json" Chunk1 bottom)"
"$VESKRIBBON" play "$tmp/plain-menu.vrd" --width 600 > "$tmp/plain-menu.out" <<< "move $x $y
press right $x $y
release right $x $y"
expect plain-menu "state Chunk1 risHot
state Chunk1 risNormal
popup Menu1"

# Errors: a malformed script line names its line; bad arguments; a missing file.
set +e
printf 'move 10 40\n\n# comment\npress up 1 2\n' | "$VESKRIBBON" play "$demo" --width 709 > "$tmp/bad.out" 2> "$tmp/bad.err"
rc=$?
[ $rc -eq 2 ] || fail "malformed line: exit $rc"
grep -q "script line 4: .*press up 1 2" "$tmp/bad.err" || fail "malformed line: got '$(cat "$tmp/bad.err")'"
[ ! -s "$tmp/bad.out" ] || fail "malformed line: the script ran"
for line in "wheel sideways 1 2" "wheel up 1" "hint 1" "hint a b"; do
  printf '%s\n' "$line" | "$VESKRIBBON" play "$demo" --width 709 > /dev/null 2> "$tmp/bad.err"
  rc=$?
  [ $rc -eq 2 ] || fail "'$line': exit $rc"
  grep -q "script line 1: .*$line" "$tmp/bad.err" || fail "'$line': got '$(cat "$tmp/bad.err")'"
done
for args in "" "--width" "--width 0" "--width wide" "--width 709 --tab 99" "--width 709 --tab -1" \
  "--width 709 --height 3"; do
  # shellcheck disable=SC2086
  "$VESKRIBBON" play "$demo" $args < /dev/null > /dev/null 2>&1
  rc=$?
  [ $rc -eq 2 ] || fail "'play $args': exit $rc"
done
"$VESKRIBBON" play "$tmp/missing.vrd" --width 709 < /dev/null > /dev/null 2>&1
[ $? -eq 1 ] || fail "missing file"
set -e
echo ok
