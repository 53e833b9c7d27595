#!/usr/bin/env bash
# veskribbon play's keyboard lines and render --keytips on the demo's description: Alt showing
# the first key-tip level where the layout puts the tabs, a tab's tag, narrowing with a beep,
# Escape, the toolbar's two-character tag, a dialog tag, a collapsed chunk's popup labelled at
# level 3 and its tags, the ways key-tip mode ends, a shortcut, a description that turns
# shortcuts off, and malformed keyboard lines.
set -euo pipefail
demo="$VESK_SOURCE_DIR/demo/QuorvelMainWin.vrd"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# play NAME FILE < script: runs play at width 1000, keeps its output in $tmp/NAME.out.
play() {
  "$VESKRIBBON" play "$2" --width 1000 > "$tmp/$1.out" 2> "$tmp/$1.err" || fail "$1: exit $? $(cat "$tmp/$1.err")"
}
expect() {  # name, expected output
  diff <(printf '%s\n' "$2") "$tmp/$1.out" > "$tmp/$1.diff" || fail "$1: output differs:
$(cat "$tmp/$1.diff")"
}

# Alt alone: the tags of the visible tabs, then the toolbar's, each tab's tip centred on its
# tab's bottom edge (within the tab, as these tips are narrower than their tabs).
play alt "$demo" <<< "key Alt"
"$VESKRIBBON" layout "$demo" --width 1000 > "$tmp/layout.json"
python3 - "$tmp/alt.out" "$tmp/layout.json" <<'PY' || fail "alt: $(cat "$tmp/alt.out")"
import json, sys
lines = open(sys.argv[1]).read().split("\n")
layout = json.load(open(sys.argv[2]))
words = lines[0].split()
assert words[:2] == ["keytips", "1"], lines
tips = [(w.split("@")[0], *map(int, w.split("@")[1].split(","))) for w in words[2:]]
assert [t[0] for t in tips] == ["h", "n", "p", "s", "m", "r", "w", "l", "ch", "f1"], tips
tabs = [t for t in layout["tabs"] if t.get("visible", True)]
for (tag, x, y), tab in zip(tips[:-1], tabs):  # the last tip is the toolbar's
    left, top, width, height = tab["rect"]
    assert left <= x < left + width and top < y < top + height, (tag, x, y, tab)
PY

# A tab's tag selects it and shows the next level (Insert has no tags); Escape twice leaves.
play tab "$demo" <<< "key Alt
char n
key Escape
key Escape"
grep -q '^tab 1$' "$tmp/tab.out" || fail "tab: no tab line: $(cat "$tmp/tab.out")"
[ "$(grep '^keytips' "$tmp/tab.out" | cut -d' ' -f1-2)" = "keytips 1
keytips 2
keytips 1
keytips off" ] || fail "tab: levels: $(cat "$tmp/tab.out")"

# A first character no tag starts with hides every tip; a second one beeps.
play narrow "$demo" <<< "key Alt
char q
char z
key Escape"
[ "$(sed -n '2,4p' "$tmp/narrow.out" | cut -d' ' -f1-2)" = "keytips 1
beep
keytips 1" ] || fail "narrow: $(cat "$tmp/narrow.out")"

# The toolbar's two-character tag: narrowing to it, then its click after the tips are gone.
play toolbar "$demo" <<< "key Alt
char f
char 1"
[ "$(sed -n '2,$p' "$tmp/toolbar.out" | sed 's/@[0-9,]*//g')" = "keytips 1 f1
keytips off
OnClick VeskRibbonToolItem1" ] || fail "toolbar: $(cat "$tmp/toolbar.out")"

# The Clipboard chunk's dialog tag at the second level.
play dialog "$demo" <<< "key Alt
char h
char f
char o"
[ "$(tail -2 "$tmp/dialog.out")" = "keytips off
OnOpenDialog VeskRibbonChunk5" ] || fail "dialog: $(cat "$tmp/dialog.out")"

# At 500 pixels the Paragraph chunk (tag zp) is collapsed: its tag opens its popup, whose items
# and launcher are labelled inside it at level 3. Escape closes it back to level 2, the chunk's
# tip where it was; an item's tag (the popup's u, Bullets) ends key-tip mode, closes the popup
# and clicks the item.
"$VESKRIBBON" play "$demo" --width 500 > "$tmp/popup-esc.out" <<< "key Alt
char h
char z
char p
key Escape" || fail "popup-esc: exit $?"
"$VESKRIBBON" play "$demo" --width 500 > "$tmp/popup-key.out" <<< "key Alt
char h
char z
char p
char u" || fail "popup-key: exit $?"
python3 - "$tmp/popup-esc.out" "$tmp/popup-key.out" <<'PY' || fail "popup: $(cat "$tmp/popup-esc.out" "$tmp/popup-key.out")"
import sys
for path, after in ((sys.argv[1], ["popup close VeskRibbonChunk3", "keytips 2"]),
                    (sys.argv[2], ["keytips off", "popup close VeskRibbonChunk3", "OnClick VeskRibbonItem72"])):
    lines = open(path).read().splitlines()
    opened = [i for i, l in enumerate(lines) if l.startswith("popup open VeskRibbonChunk3 ")][0]
    # The tag ends level 2 and enters level 3, whose tips show once the popup does.
    assert [l for l in lines[:opened] if l.startswith("keytips")][-1] == "keytips 3", lines
    x, y, w, h = map(int, lines[opened].split()[3:])
    tips = lines[opened + 1].split()
    assert tips[:2] == ["keytips", "3"] and "u@" in " ".join(tips), lines
    for tip in tips[2:]:
        tx, ty = map(int, tip.split("@")[1].split(","))
        assert x <= tx < x + w and y - 10 <= ty < y + h, (tip, lines[opened])
    shown = [" ".join(l.split()[:2]) if l.startswith("keytips") else l for l in lines[opened + 2:]]
    assert shown[:len(after)] == after, lines
    if after[-1] == "keytips 2":
        # Back on the ribbon, the chunk's tip is where it was before the popup opened.
        zp = lambda line: [t for t in line.split() if t.startswith("zp@")]
        before = [l for l in lines[:opened] if l.startswith("keytips 2")][0]
        assert zp(lines[opened + 3]) == zp(before), (lines[opened + 3], before)
    assert [l for l in lines if l.startswith("OnClick")] == after[2:], lines
PY

# Key-tip mode ends where the keys are meant for something else: a second Alt, F10 (which
# enters it as Alt does), a press of the pointer, the wheel turning to another tab; without tabs
# and toolbar (a description turning both off), Escape at the second level. The next character
# is then typed, not beeped at.
sed 's/^    ProcessShortCuts = True$/    ProcessShortCuts = True\n    ShowTabs = False\n    ShowToolbar = False/' "$demo" > "$tmp/nostrip.vrd"
grep -q 'ShowToolbar = False' "$tmp/nostrip.vrd" || fail "nostrip: the description was not changed"
while IFS='|' read -r name file script expected; do
  "$VESKRIBBON" play "$file" --width 1000 > "$tmp/ends.out" 2> "$tmp/ends.err" <<< "$(printf '%b' "$script")" ||
    fail "$name: exit $? $(cat "$tmp/ends.err")"
  got=$(grep -E '^(keytips|beep|tab )' "$tmp/ends.out" | cut -d' ' -f1-2 | paste -sd, -)
  [ "$got" = "$expected" ] || fail "$name: $got, expected $expected: $(cat "$tmp/ends.out")"
done <<CASES
second Alt|$demo|key Alt\nkey Alt\nchar h|keytips 1,keytips off
F10|$demo|key F10\nchar h\nkey F10\nchar h|keytips 1,keytips 2,keytips off
pointer press|$demo|key Alt\nchar h\npress left 600 300\nrelease left 600 300\nchar h|keytips 1,keytips 2,keytips off
wheel|$demo|key Alt\nchar h\nwheel down 300 60\nchar h|keytips 1,keytips 2,tab 1,keytips off
no strip: Escape at level 2|$tmp/nostrip.vrd|key Alt\nkey Escape\nchar h|keytips 2,keytips off
CASES

# Ctrl+B is Bold's shortcut (16450 in the description).
play bold "$demo" <<< "key Ctrl+B"
expect bold "checked VeskRibbonItem54 true
state VeskRibbonItem54 risChecked"

# A description that turns shortcuts off (the demo turns them on): neither shortcuts nor Alt do
# anything.
sed 's/^    ProcessShortCuts = True$/    ProcessShortCuts = False/' "$demo" > "$tmp/off.vrd"
grep -q 'ProcessShortCuts = False' "$tmp/off.vrd" || fail "off: the description was not changed"
play off "$tmp/off.vrd" <<< "key Ctrl+B
key Alt
char h"
[ ! -s "$tmp/off.out" ] || fail "off: $(cat "$tmp/off.out")"
# The description is read once: one that can be read only once (a pipe) turns them off too.
play off-pipe <(cat "$tmp/off.vrd") <<< "key Ctrl+B
key Alt"
[ ! -s "$tmp/off-pipe.out" ] || fail "off-pipe: $(cat "$tmp/off-pipe.out")"

# Malformed keyboard lines name their line before anything runs.
for line in "key" "key Ctrl+" "char" "char ab"; do
  if "$VESKRIBBON" play "$demo" --width 1000 > "$tmp/bad.out" 2> "$tmp/bad.err" <<< "key Alt
$line"; then
    fail "'$line' was accepted"
  fi
  grep -q "script line 2" "$tmp/bad.err" || fail "'$line': $(cat "$tmp/bad.err")"
  [ ! -s "$tmp/bad.out" ] || fail "'$line': output before the error"
done

# render --keytips draws the first level over the picture.
"$VESKRIBBON" render "$demo" --width 1000 -o "$tmp/plain.png"
"$VESKRIBBON" render "$demo" --width 1000 --keytips -o "$tmp/tips.png"
! cmp -s "$tmp/plain.png" "$tmp/tips.png" || fail "render --keytips drew no tips"
echo ok
