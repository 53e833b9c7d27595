#include <VeskRibbon/TBItem.h>
#include <VeskRibbon/TBXItems.h>
#include <VeskRibbon/TBXLists.h>
#include <VeskRibbon/TBXPopup.h>
#include <VeskRibbon/TBXEditItems.h>
#include <VeskRibbon/TBXStatusBar.h>
#include <VeskRibbon/TBXSwitcher.h>
#include <VeskRibbon/TBXToolbar.h>
#include <VeskRibbon/TBXToolPals.h>

namespace vesk {

void RegisterTBXClasses() {
  // The list holds addresses because an initializer list can't hold references; a new class joins
  // as the address of its StaticClass().
  for (const TClassInfo* C :
       {&TTBGroupItem::StaticClass(), &TTBXItem::StaticClass(), &TTBXSubmenuItem::StaticClass(),
        &TTBXSeparatorItem::StaticClass(), &TTBXLabelItem::StaticClass(), &TTBXColorItem::StaticClass(),
        &TTBXPopupMenu::StaticClass(), &TTBXCustomToolPalette::StaticClass(),
        &TTBXColorPalette::StaticClass(), &TTBXColorSet::StaticClass(), &TTBXStringList::StaticClass(),
        &TTBXStatusBar::StaticClass(), &TTBXEditItem::StaticClass(), &TTBXSpinEditItem::StaticClass(),
        &TTBXDropDownItem::StaticClass(), &TTBXComboBoxItem::StaticClass(), &TTBXToolbar::StaticClass(),
        &TTBXDock::StaticClass(), &TTBXSwitcher::StaticClass()})
    RegisterClass(*C);
}

}  // namespace vesk
