#!/usr/bin/env bash
# veskribbon and the ribbon's text fields: check and print read and write them (defaults left
# out), check names the line of a bad width, layout gives their stages, render paints them, and
# play types into one: the text changes as typed, Enter takes it, Escape puts the old one back.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat > "$tmp/fields.vrd" <<'VRD'
object Form1: TForm
  ClientWidth = 600
  ClientHeight = 115
  object Ribbon: TVeskRibbon
    Width = 600
    Height = 115
    Align = alTop
    object Tabs: TVeskRibbonTabs
      object Home: TVeskRibbonTab
        Caption = 'Home'
        object Find: TVeskRibbonChunk
          Caption = 'Find'
          object Search: TVeskRibbonEditItem
            Caption = 'Search'
            EditWidth = 120
            TextHint = 'Type to search'
            OnAcceptText = SearchAccept
            OnChange = SearchChange
          end
          object Zoom: TVeskRibbonEditItem
            Caption = 'Zoom'
            Large = True
            Text = '100%'
          end
        end
      end
    end
  end
end
VRD

"$VESKRIBBON" check "$tmp/fields.vrd" || fail "check refused the fields"
"$VESKRIBBON" print "$tmp/fields.vrd" > "$tmp/printed.vrd"
grep -q "EditWidth = 120" "$tmp/printed.vrd" || fail "print lost EditWidth"
grep -q "MinEditWidth\|MaxLength\|ReadOnly" "$tmp/printed.vrd" && fail "print wrote defaults: $(cat "$tmp/printed.vrd")"
"$VESKRIBBON" check "$tmp/printed.vrd" || fail "the printed description does not read back"

sed 's/EditWidth = 120/EditWidth = -120/' "$tmp/fields.vrd" > "$tmp/bad.vrd"
if "$VESKRIBBON" check "$tmp/bad.vrd" 2> "$tmp/bad.err"; then fail "a negative width was taken"; fi
grep -q "bad.vrd:15: .*EditWidth" "$tmp/bad.err" || fail "bad width: $(cat "$tmp/bad.err")"

# Narrow, the search field loses its caption and the large one takes its row form.
"$VESKRIBBON" layout "$tmp/fields.vrd" --width 600 > "$tmp/wide.json"
"$VESKRIBBON" layout "$tmp/fields.vrd" --width 130 > "$tmp/narrow.json"
python3 - "$tmp/wide.json" "$tmp/narrow.json" <<'PY' || fail "layout"
import json, sys
wide, narrow = (json.load(open(f))["chunks"][0] for f in sys.argv[1:])
items = {i["name"]: i for i in wide["items"]}
assert items["Zoom"]["rect"][3] == 66 and items["Search"]["rect"][3] == 22, items
assert wide["stageWidths"][0] > wide["stageWidths"][1] > wide["stageWidths"][2], wide
assert narrow["stage"] > 0, narrow
PY
"$VESKRIBBON" render "$tmp/fields.vrd" --width 600 --hover Search -o "$tmp/fields.png" || fail "render"
[ -s "$tmp/fields.png" ] || fail "render wrote nothing"

# Typing: a press opens the editor, every character is a change, Enter takes the text; a second
# edit typed over and given up with Escape comes back to it.
x=$(python3 -c "import json; r=[i for i in json.load(open('$tmp/wide.json'))['chunks'][0]['items'] if i['name']=='Search'][0]['rect']; c=json.load(open('$tmp/wide.json'))['chunks'][0]['rect']; print(c[0]+r[0]+r[2]-10, r[1]+11)")
set -- $x
"$VESKRIBBON" play "$tmp/fields.vrd" --width 600 > "$tmp/play.out" <<EOF
press left $1 $2
release left $1 $2
char a
char b
key Return
press left $1 $2
release left $1 $2
key Ctrl+A
char z
key Escape
EOF
diff <(grep '^On' "$tmp/play.out") - <<'EOF' || fail "play: $(cat "$tmp/play.out")"
OnChange Search
OnChange Search
OnAcceptText Search 'ab' true
OnChange Search
OnChange Search
EOF
