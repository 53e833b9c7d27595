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

set +e
"$VESKRIBBON" check "$tmp/missing.vrd" 2>/dev/null; [ $? -eq 1 ] || fail "missing file"
"$VESKRIBBON" check 2>/dev/null; [ $? -eq 2 ] || fail "no file"
set -e
echo ok
