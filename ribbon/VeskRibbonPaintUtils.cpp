#include <VeskRibbon/VeskRibbonPaintUtils.h>

#include <VeskRibbon/VeskRibbonBase.h>

#include <vector>

namespace vesk {

TCaptionItem CaptionItemOf(const TVeskCustomRibbonItem* Item) {
  TCaptionItem C;
  if (!Item) return C;
  C.Caption = Item->Caption();
  const TVeskRibbonBase* Ribbon = Item->GetRibbon();
  // The record borrows the ribbon's font by pointer, so it must not outlive that font.
  C.Font = Ribbon ? Ribbon->Font() : nullptr;
  C.IsChunk = Item->GetItemKind() == TRibbonItemKind::ikChunk;
  C.IsChunkItem = Item->GetItemKind() == TRibbonItemKind::ikChunkItem;
  C.Enabled = Item->IsEffectivelyEnabled();
  C.DropDown = Item->DropDown();
  C.ComboPart = Item->ComboPart();
  C.ComboPartLarge = Item->ComboPartLarge();
  C.ShowDropArrow = Item->DisplayOptions().Contains(TItemDisplayOption::idoShowDropArrow);
  return C;
}

void DrawItemCaption(const TVeskCustomRibbonItem* Item, TGraphics& Graphics, const TRect& Rect) {
  // The record argument selects the plain-value overload, so this is not recursion; a null item
  // arrives there as a default record.
  DrawItemCaption(CaptionItemOf(Item), Graphics, Rect);
}

void DrawLargeCaption(const TVeskCustomRibbonItem* Item, TGraphics& Graphics, const TRect& Rect) {
  DrawLargeCaption(CaptionItemOf(Item), Graphics, Rect);
}

void DrawTabSeparators(const TVeskRibbonBase* Ribbon, TGraphics& Graphics) {
  const TVeskRibbonTabs* TabsItem = Ribbon ? Ribbon->Tabs() : nullptr;
  if (!TabsItem) return;
  std::vector<TTabSeparatorTab> Tabs;
  for (int I = 0; I < TabsItem->ChildCount(); ++I) {
    const auto* Tab = As<TVeskCustomRibbonTab>(TabsItem->GetItem(I));
    if (!Tab) continue;
    const TVeskCustomRibbonItemMetrics* M = Tab->Metrics();
    // Hidden tabs are kept and flagged. Bounds 60 wide beside a natural width of 80 reveal a tab
    // squeezed by 20.
    Tabs.push_back({M->GetBoundsRect(), M->StageWidth[0], IsTabVisible(Tab)});
  }
  DrawTabSeparators(Graphics, Tabs);
}

}  // namespace vesk
