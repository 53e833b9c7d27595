/*
 * Registers the class descriptors of the menu, toolbar, list, edit and status bar classes, in one
 * function that has to run before code looks any of them up in the registry.
 */
#include "TBItem.h"
#include "TBXItems.h"
#include "TBXLists.h"
#include "TBXPopup.h"
#include "TBXEditItems.h"
#include "TBXStatusBar.h"
#include "TBXSwitcher.h"
#include "TBXToolbar.h"
#include "TBXToolPals.h"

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
