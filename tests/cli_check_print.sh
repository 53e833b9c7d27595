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
