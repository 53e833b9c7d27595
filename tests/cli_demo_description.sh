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

# The suite's own reader loads it too (the window's class read as a generic form), and print
# gives every component back with its properties (the window's defaults left out, its
# non-visual components first); printing that again changes nothing.
if [ -n "${VESKRIBBON:-}" ]; then
  if ! "$VESKRIBBON" check "$vrd"; then
    echo "FAIL: veskribbon check rejects the demo description"
    failures=$((failures + 1))
  fi
  if ! "$VESKRIBBON" print "$vrd" > "$tmp/printed.vrd" ||
     ! python3 "$checker" "$vrd" --printed "$tmp/printed.vrd"; then
    echo "FAIL: print does not give the demo description back"
    failures=$((failures + 1))
  elif ! "$VESKRIBBON" print "$tmp/printed.vrd" > "$tmp/printed-again.vrd" ||
       ! cmp -s "$tmp/printed.vrd" "$tmp/printed-again.vrd"; then
    echo "FAIL: printing the printed description changes it"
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
expect_rejected undeclared-menu "names PasteMenu, which is not declared" 's/object PasteMenu: /object PasteMenu2: /'
expect_rejected group-order "drop-down groups should be" \
  's/object PasteMenu: TTBGroupItem/object PasteMenu: TTBXSubmenuItem/'
expect_rejected separator-not-full "vskSeparator2: FullSize True" '/object vskSeparator2:/,/end/{/FullSize = True/d}'
expect_rejected theme-colours "vskThemeColors1: ColorSet ThemeColors" \
  '/object vskThemeColors1:/,/end/s/ColorSet = ThemeColors/ColorSet = StandardColors/'
expect_rejected colour-set-size "HighlightSet: 5 x 3 cells" '/object HighlightSet:/,/end/s/RowCount = 3/RowCount = 2/'
expect_rejected status-panels "status bar panels" "/object TBXStatusBar1:/,/UseSystemFont/s/Caption = 'Test'$/Caption = 'Tests'/"
expect_rejected toolbar-item "items of TBXToolbar2" "s/Caption = 'kraj'/Caption = 'kraj2'/"
expect_rejected dock-toolbars "TBXDock1 should hold" "s/object TBXToolbar2: TTBXToolbar/object TBXToolbar3: TTBXToolbar/"
expect_rejected switcher-order "window components in creation order" \
  '/object TBXSwitcher1:/,/^  end/d;/^  object LargeImages:/i\  object TBXSwitcher1: TTBXSwitcher\n    Theme = '"'Default'"'\n  end'
expect_rejected list-strings "vskResizeList1 holds 8 strings" "/'Wave underline')/{s//)/;s/^ *//}"
expect_rejected tab-order "tabs in stream order" "s/Caption = 'References'/Caption = 'Mailings'/"
expect_rejected font-row "items of the Font chunk" '0,/Row = irSplitSecond/s//Row = irSecond/'
expect_rejected default-written "equals its default" '0,/Caption = .Cut./s//&\n            Enabled = True/'
expect_rejected out-of-order "out of streaming order" \
  '0,/KeyTag = .h./{/KeyTag = .h./{s//Visible = False\n        KeyTag = '"'h'"'/}}'
expect_rejected bad-string "unterminated string" "0,/'Clipboard'/s//'Clipboard/"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "demo description checks passed"
