#!/usr/bin/env bash
# veskribbon check and print on a description holding every menu-framework class: print gives
# the description back unchanged, and a broken string list is reported with its line.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat > "$tmp/menus.vrd" <<'VRD'
object MenusForm: TForm
  Left = 0
  Top = 0
  ClientWidth = 320
  ClientHeight = 240
  object SmallImages: TImageList
  end
  object HighlightSet: TTBXColorSet
    ColCount = 5
    RowCount = 3
    OnGetColorInfo = HighlightSetGetColorInfo
  end
  object DropDownMenus: TTBXPopupMenu
    Images = SmallImages
    object LineSpacingMenu: TTBGroupItem
      object Spacing1: TTBXItem
        AutoCheck = True
        Caption = '1,15'
        Checked = True
        GroupIndex = 1
        RadioItem = True
      end
      object Sep1: TTBXSeparatorItem
      end
      object More1: TTBXSubmenuItem
        Caption = '&More'
        ImageIndex = 4
        ShortCut = 16449
        DropdownCombo = True
        object Label1: TTBXLabelItem
          Caption = 'Test Label:'
        end
        object Color1: TTBXColorItem
          Caption = '&No Color'
          Color = clNone
        end
      end
    end
    object HighlightMenu: TTBGroupItem
      object Palette1: TTBXColorPalette
        PaletteOptions = [tpoCustomImages]
        OnChange = PaletteChange
        Color = clYellow
        ColorSet = HighlightSet
      end
      object List1: TTBXStringList
        MaxVisibleItems = 22
        OnDrawItem = List1DrawItem
        Strings.Strings = (
          'Office'
          'Grayscale'
          'Apex')
      end
    end
  end
  object Menu1: TTBXPopupMenu
    LinkSubitems = HighlightMenu
  end
end
VRD

"$VESKRIBBON" check "$tmp/menus.vrd" || fail "the description does not load"
"$VESKRIBBON" print "$tmp/menus.vrd" > "$tmp/printed.vrd"
diff "$tmp/menus.vrd" "$tmp/printed.vrd" > "$tmp/diff" || fail "print changed the description: $(head -20 "$tmp/diff")"

sed 's/^          .Apex.)$/          12)/' "$tmp/menus.vrd" > "$tmp/broken.vrd"
line=$(grep -n "^          12)$" "$tmp/broken.vrd" | cut -d: -f1)
set +e
"$VESKRIBBON" check "$tmp/broken.vrd" 2> "$tmp/err"
rc=$?
set -e
[ $rc -eq 1 ] || fail "broken string list: exit $rc"
grep -q "broken.vrd:$line: .*expected a string or ')'" "$tmp/err" || fail "broken string list: got '$(cat "$tmp/err")'"
# Docks, toolbars with every kind of toolbar item, and the theme switcher. The dock fits its
# height to its two rows of toolbars, so only that line may change, and printing the print
# changes nothing.
cat > "$tmp/bars.vrd" <<'VRD'
object BarsForm: TForm
  Left = 0
  Top = 0
  ClientWidth = 709
  ClientHeight = 200
  object SmallImages: TImageList
  end
  object TBXSwitcher1: TTBXSwitcher
    Theme = 'Default'
  end
  object TBXDock1: TTBXDock
    Left = 0
    Top = 0
    Width = 709
    Height = 49
    object TBXToolbar1: TTBXToolbar
      Caption = 'TBXToolbar1'
      FullSize = True
      Images = SmallImages
      object TBXItem1: TTBXItem
        Caption = 'Test Item'
        DisplayMode = nbdmImageAndText
        ImageIndex = 78
      end
      object TBXSeparatorItem1: TTBXSeparatorItem
      end
      object TBXSubmenuItem1: TTBXSubmenuItem
        Caption = 'Test Submenu Item'
        DisplayMode = nbdmImageAndText
        ImageIndex = 4
        Options = [tboDropdownArrow]
      end
      object TBXLabelItem1: TTBXLabelItem
        Caption = 'Test Label:'
      end
      object TBXEditItem1: TTBXEditItem
        Text = 'Test Edit'
      end
      object TBXSpinEditItem1: TTBXSpinEditItem
        SpaceAfterPrefix = False
        SpaceBeforePostfix = False
      end
      object TBXDropDownItem1: TTBXDropDownItem
        EditWidth = 100
        Text = 'Test DropDown'
      end
      object TBXComboBoxItem1: TTBXComboBoxItem
        EditWidth = 100
        Text = 'Test Combo'
        Strings.Strings = (
          'One'
          'Two')
      end
    end
    object TBXToolbar2: TTBXToolbar
      Caption = 'TBXToolbar2'
      DockPos = 3
      DockRow = 1
      object TBXItem2: TTBXItem
        AutoCheck = True
        Caption = 'vcbcbcvbcvbcvbc'
      end
      object TBXSubmenuItem2: TTBXSubmenuItem
        Caption = 'kraj'
        Options = [tboDropdownArrow]
      end
    end
  end
end
VRD

"$VESKRIBBON" check "$tmp/bars.vrd" || fail "the toolbar description does not load"
"$VESKRIBBON" print "$tmp/bars.vrd" > "$tmp/bars-printed.vrd"
diff <(grep -v '^    Height = ' "$tmp/bars.vrd") <(grep -v '^    Height = ' "$tmp/bars-printed.vrd") > "$tmp/diff" ||
  fail "print changed the toolbar description: $(head -20 "$tmp/diff")"
height=$(grep '^    Height = ' "$tmp/bars-printed.vrd" | sed 's/.*= //')
[ "$height" -gt 49 ] || fail "the dock was not fitted to its two rows: Height = $height"
"$VESKRIBBON" print "$tmp/bars-printed.vrd" > "$tmp/bars-second.vrd"
cmp -s "$tmp/bars-printed.vrd" "$tmp/bars-second.vrd" || fail "print of the toolbars is not stable"

echo ok
