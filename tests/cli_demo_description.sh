#!/usr/bin/env bash
# The demo's form description passes the structural checker and veskribbon check, and the
# checker rejects descriptions broken in the ways a hand edit breaks them.
set -uo pipefail
src=${VESK_SOURCE_DIR:-$(cd "$(dirname "$0")/.." && pwd)}
checker="$src/tests/check_demo_description.py"
vrd="$src/demo/QuorvelMainWin.vrd"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

if ! python3 "$checker" "$vrd"; then
  echo "FAIL: the demo description does not pass the checker"
  failures=$((failures + 1))
fi

# The suite's own reader loads it too (the window's class read as a generic form).
if [ -n "${VESKRIBBON:-}" ]; then
  if ! "$VESKRIBBON" check "$vrd"; then
    echo "FAIL: veskribbon check rejects the demo description"
    failures=$((failures + 1))
  fi
else
  echo "FAIL: VESKRIBBON is not set"
  failures=$((failures + 1))
fi

# expect_rejected NAME EXPECTED-MESSAGE SED-SCRIPT
expect_rejected() {
  local name=$1 message=$2 script=$3
  sed "$script" "$vrd" > "$tmp/$name.vrd"
  if cmp -s "$vrd" "$tmp/$name.vrd"; then
    echo "FAIL: $name: the edit changed nothing"
    failures=$((failures + 1))
    return
  fi
  if python3 "$checker" "$tmp/$name.vrd" 2> "$tmp/$name.err"; then
    echo "FAIL: $name: the checker accepted the broken description"
    failures=$((failures + 1))
  elif ! grep -q -- "$message" "$tmp/$name.err"; then
    echo "FAIL: $name: expected a message containing '$message', got:"
    cat "$tmp/$name.err"
    failures=$((failures + 1))
  fi
}

expect_rejected missing-end "has no matching 'end'" '$d'
expect_rejected dangling-reference "names SmallImagez, which is not declared" \
  '0,/Images = SmallImages/s//Images = SmallImagez/'
expect_rejected undeclared-menu "names PasteMenu, which is not declared" '/object PasteMenu: TMenuItem/,+1d'
expect_rejected tab-order "tabs in stream order" "s/Caption = 'References'/Caption = 'Mailings'/"
expect_rejected font-row "items of the Font chunk" '0,/Row = irSplitSecond/s//Row = irSecond/'
expect_rejected default-written "equals its default" '0,/Caption = .Cut./s//&\n            Enabled = True/'
expect_rejected out-of-order "out of streaming order" \
  '0,/KeyTag = .h./{/KeyTag = .h./{s//Visible = False\n        KeyTag = '"'h'"'/}}'
expect_rejected bad-string "unterminated string" "0,/'Clipboard'/s//'Clipboard/"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "demo description checks passed"
