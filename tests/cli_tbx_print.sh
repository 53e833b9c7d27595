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
echo ok
