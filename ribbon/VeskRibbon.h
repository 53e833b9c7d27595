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
  ~TVeskRibbon() override;
  /// An item changed: lays out again when Relayout is set (a chunk shown in a popup lays the
  /// popup out) and repaints; nothing while loading or being destroyed.
  void ItemChanged(bool Relayout, TRibbonItemKind ItemKind, TVeskCustomRibbonItem* Item) override;
  /// An item list changed: lays out again; when a tab is added, moved or removed the current
  /// tab stays current (removing it makes the nearest shown tab current).
  void ChildListChanged(TChildListOperation Operation, TVeskCustomRibbonItem* Child) override;
  /// After reading a description: the default tabs and toolbar where it held none, then a
  /// layout pass for the width.
  void Loaded() override;
  /// The super tooltip of what is under the pointer (see VeskSuperTooltips.h).
  bool HintShow(THintInfo& HintInfo) override;

  /// While set, the colour scheme follows the desktop palette: the dark scheme on a dark window
  /// colour, the light one otherwise, derived from the program's base colour or, when the
  /// program chose none, from the palette's highlight; a palette change recolours at once.
  /// Off by default, so descriptions keep their look. The scheme is the process's: every
  /// ribbon, menu and tooltip shows it.
  bool FollowPalette() const { return FFollowPalette; }
  /// Turns following on (deriving from the palette at once) or off (the light scheme again).
  void SetFollowPalette(bool Value);

protected:
  /// Made through the component framework, owned by AOwner.
  explicit TVeskRibbon(TComponent* AOwner);
  /// Lays the chunks out again for the new width (collapsing or expanding them).
  void Resize() override;
  /// Every caption measures anew in another font.
  void FontChanged() override;
  /// The desktop palette changed: a ribbon that follows it recolours.
  void PaletteChanged() override;
  /// The whole client area: background, panel, toolbar items, tabs, and the current tab's
  /// chunks with their items.
  void Paint() override;
  /// A turn over the ribbon selects the previous (up) or next (down) visible tab, stopping at
  /// the ends.
  bool MouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  /// See MouseWheelUp.
  bool MouseWheelDown(TShiftState Shift, TPoint MousePos) override;

private:
  /// Makes the nearest shown tab current before the current tab at A is removed.
  void SelectNeighbourOf(int A);
  /// Derives the scheme from the desktop palette now, repainting when it changed.
  void FollowDesktopPalette();

  bool FFollowPalette = false;
};

/// Registers every ribbon class for descriptions.
VESK_RIBBON_EXPORT void RegisterRibbonClasses();
/// The suite's start-up: registers every class for descriptions, starts the drawing helpers,
/// registers the menu theme "VeskRibbon", derives the start-up colour scheme and connects
/// recolouring to ribbon repaints. Call once before creating ribbons;
/// further calls do nothing.
VESK_RIBBON_EXPORT void InitializeRibbonSuite();

}  // namespace vesk
