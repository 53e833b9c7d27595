#pragma once
// The ribbon control placed on forms.

#include <VeskRibbon/VeskExport.h>
#include <VeskRibbon/VeskRibbonBase.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonMetrics.h>

namespace vesk {

/// The ribbon placed on forms: appearance properties, layout after loading and on resize.
class VESK_RIBBON_EXPORT TVeskRibbon : public TVeskRibbonBase {
  VESK_COMPONENT(TVeskRibbon, TVeskRibbonBase)
public:
  void ItemChanged(bool Relayout, TRibbonItemKind ItemKind, TVeskCustomRibbonItem* Item) override;
  void ChildListChanged(TChildListOperation Operation, TVeskCustomRibbonItem* Child) override;
  void Loaded() override;
  /// The super tooltip of what is under the pointer (see VeskSuperTooltips.h).
  bool HintShow(THintInfo& HintInfo) override;

protected:
  explicit TVeskRibbon(TComponent* AOwner);
  void Resize() override;
  /// Every caption measures anew in another font.
  void FontChanged() override;
  /// The whole client area: background, panel, toolbar items, tabs, and the current tab's
  /// chunks with their items.
  void Paint() override;
  /// A turn over the ribbon selects the previous (up) or next (down) visible tab, stopping at
  /// the ends.
  bool MouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  bool MouseWheelDown(TShiftState Shift, TPoint MousePos) override;

private:
  /// Makes the nearest shown tab current before the current tab at A is removed.
  void SelectNeighbourOf(int A);
};

/// Registers every ribbon class for descriptions.
VESK_RIBBON_EXPORT void RegisterRibbonClasses();
/// The suite's start-up: registers every class for descriptions, starts the drawing helpers,
/// registers the menu theme "VeskRibbon", derives the start-up colour scheme and connects
/// recolouring to ribbon repaints. Call once before creating ribbons;
/// further calls do nothing.
VESK_RIBBON_EXPORT void InitializeRibbonSuite();

}  // namespace vesk
