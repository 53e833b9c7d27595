#!/usr/bin/env bash
# veskribbon check and print on the demo's description and on broken copies of it.
set -euo pipefail
demo="$VESK_SOURCE_DIR/demo/QuorvelMainWin.vrd"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$VESKRIBBON" check "$demo" || fail "the demo description does not load"

# print gives the canonical text: printing what it printed changes nothing.
"$VESKRIBBON" print "$demo" > "$tmp/first.vrd"
"$VESKRIBBON" print "$tmp/first.vrd" > "$tmp/second.vrd"
cmp -s "$tmp/first.vrd" "$tmp/second.vrd" || fail "print is not stable: $(diff "$tmp/first.vrd" "$tmp/second.vrd" | head)"
grep -q "Caption = 'Header && Footer'" "$tmp/first.vrd" || fail "contexts missing from print"
! grep -q "Enabled = True" "$tmp/first.vrd" || fail "print wrote a default"

# A tooltip picture travels as binary data: read, printed in bounded lines, printed again unchanged.
picture_hex=$(python3 - <<'PY'
import struct, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = b"".join(b"\0" + bytes([200, 40, 40, 255]) * 24 for _ in range(16))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 24, 16, 8, 6, 0, 0, 0)) + \
      chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
data = bytes([9]) + b"TPngImage" + png
print(data.hex().upper())
PY
)
paste_line=$(grep -n "object VeskRibbonItem4: TVeskRibbonItem" "$demo" | cut -d: -f1)
{
  head -n "$paste_line" "$demo"
  echo "            SuperTooltip.Picture.Data = {"
  fold -w 50 <<< "$picture_hex" | sed 's/^/              /;$s/$/}/'
  tail -n +"$((paste_line + 1))" "$demo"
} > "$tmp/picture.vrd"
"$VESKRIBBON" check "$tmp/picture.vrd" || fail "a description with a picture does not load"
"$VESKRIBBON" print "$tmp/picture.vrd" > "$tmp/picture-first.vrd"
"$VESKRIBBON" print "$tmp/picture-first.vrd" > "$tmp/picture-second.vrd"
cmp -s "$tmp/picture-first.vrd" "$tmp/picture-second.vrd" || fail "print of a picture is not stable"
grep -q "SuperTooltip.Picture.Data = {$" "$tmp/picture-first.vrd" || fail "the picture is missing from print"
[ "$(sed -n '/Picture.Data = {/,/}/p' "$tmp/picture-first.vrd" | tr -d ' \n{}' | sed 's/.*=//')" = "$picture_hex" ] ||
  fail "the picture's bytes changed in print"
sed -n '/Picture.Data = {/,/}/p' "$tmp/picture-first.vrd" | awk 'length > 100 { exit 1 }' ||
  fail "print wrote the picture in lines longer than 100 characters"
sed "$((paste_line + 2))s/^\(              ..\)./\1/" "$tmp/picture.vrd" > "$tmp/odd.vrd"
set +e
"$VESKRIBBON" check "$tmp/odd.vrd" 2> "$tmp/odd.err"
rc=$?
set -e
[ $rc -eq 1 ] || fail "odd digits: exit $rc"
grep -q "^$tmp/odd.vrd:$((paste_line + 1)): .*odd number of hexadecimal digits" "$tmp/odd.err" || fail "odd digits: got '$(cat "$tmp/odd.err")'"

# Broken copies: exit 1 and FILE:LINE: message on stderr.
expect_error() {  # name, sed script, expected line, expected message part
  sed "$2" "$demo" > "$tmp/$1.vrd"
  set +e
  "$VESKRIBBON" check "$tmp/$1.vrd" 2> "$tmp/$1.err"
  local rc=$?
  set -e
  [ $rc -eq 1 ] || fail "$1: exit $rc"
  grep -q "^$tmp/$1.vrd:$3: .*$4" "$tmp/$1.err" || fail "$1: got '$(cat "$tmp/$1.err")'"
}
line=$(grep -n "object VeskRibbonItem4: TVeskRibbonItem" "$demo" | cut -d: -f1)
expect_error unknown-class "${line}s/TVeskRibbonItem/TVeskRibbonWidget/" "$line" "Class TVeskRibbonWidget not found"
expect_error unknown-property "$((line + 1))s/Caption/Kaption/" "$((line + 1))" "Kaption"
expect_error wrong-type "$((line + 1))s/'Paste'/12/" "$((line + 1))" ""
tab=$(grep -n "object VeskRibbonTab1: TVeskRibbonTab" "$demo" | cut -d: -f1)
expect_error item-in-tabs "${tab}s/TVeskRibbonTab\$/TVeskRibbonItem/" "$tab" "This item only accepts TVeskCustomRibbonTab descendents!"
expect_error unknown-reference "$((line + 1))a\\            PopupMenu = NoSuchMenu" "$((line + 2))" "NoSuchMenu"

# A program's own description names handlers the tool cannot know: every command that reads
# it accepts them, print keeps them, and check --handlers lists where each is named.
cat > "$tmp/handlers.vrd" <<'VRD'
object Ribbon: TVeskRibbon
  object Tabs: TVeskRibbonTabs
    object HomeTab: TVeskRibbonTab
      Caption = 'Home'
      object Clipboard: TVeskRibbonChunk
        Caption = 'Clipboard'
        HasDialog = True
        OnOpenDialog = ClipboardDialog
        object Paste: TVeskRibbonItem
          Caption = 'Paste'
          OnClick = PasteClick
        end
        object TVeskRibbonItem
          Caption = 'Copy'
          OnClick = pasteclick
        end
      end
    end
  end
end
VRD
"$VESKRIBBON" check "$tmp/handlers.vrd" > "$tmp/handlers.out" || fail "a description with a program's handlers does not load"
[ ! -s "$tmp/handlers.out" ] || fail "check without --handlers printed: $(cat "$tmp/handlers.out")"
"$VESKRIBBON" render "$tmp/handlers.vrd" --width 300 -o "$tmp/handlers.png" || fail "render rejects a program's handlers"
"$VESKRIBBON" layout "$tmp/handlers.vrd" --width 300 > /dev/null || fail "layout rejects a program's handlers"
"$VESKRIBBON" print "$tmp/handlers.vrd" > "$tmp/handlers-printed.vrd"
[ "$(grep -c "OnClick = \|OnOpenDialog = " "$tmp/handlers-printed.vrd")" -eq 3 ] || fail "print lost handler names"
"$VESKRIBBON" check "$tmp/handlers.vrd" --handlers > "$tmp/handlers.list"
[ "$(cat "$tmp/handlers.list")" = "Clipboard OnOpenDialog ClipboardDialog
Paste OnClick PasteClick
TVeskRibbonItem OnClick pasteclick" ] || fail "check --handlers: $(cat "$tmp/handlers.list")"
# What is really wrong still is: a handler name that is no identifier, an event that does not exist.
sed 's/OnClick = PasteClick/OnClick = Paste.Click/' "$tmp/handlers.vrd" > "$tmp/dotted.vrd"
! "$VESKRIBBON" check "$tmp/dotted.vrd" 2>/dev/null || fail "a dotted handler name was accepted"
sed 's/OnClick = PasteClick/OnClack = PasteClick/' "$tmp/handlers.vrd" > "$tmp/no-event.vrd"
set +e
"$VESKRIBBON" check "$tmp/no-event.vrd" 2> "$tmp/no-event.err"
rc=$?
set -e
[ $rc -eq 1 ] && grep -q "^$tmp/no-event.vrd:11: .*OnClack" "$tmp/no-event.err" || fail "an unknown event: exit $rc, '$(cat "$tmp/no-event.err")'"
# The demo's form class is read as a generic form; its handlers are listed in description order.
"$VESKRIBBON" check "$demo" --handlers > "$tmp/demo.list"
[ "$(head -n 1 "$tmp/demo.list")" = "QuorvelMainWin OnCreate FormCreate" ] || fail "demo handlers: $(head -n 3 "$tmp/demo.list")"
events=$(grep "^ *On[A-Za-z]* = " "$demo" | grep -vc "On[A-Za-z]*Collapse = ")  # those two are no events
[ "$(wc -l < "$tmp/demo.list")" -eq "$events" ] || fail "demo handlers: not one line per event"

set +e
"$VESKRIBBON" check "$tmp/missing.vrd" 2>/dev/null; [ $? -eq 1 ] || fail "missing file"
"$VESKRIBBON" check 2>/dev/null; [ $? -eq 2 ] || fail "no file"
set -e
echo ok
