#pragma once
// The suite's theme base: a menu theme that also paints the button faces of ribbon items.

#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/VeskExport.h>

namespace vesk {

/// A menu theme that knows the three button faces of the ribbon: large buttons, small buttons
/// (also hot menu items and list rows) and members of a GroupWith group. DrawItemFace of a
/// theme of this kind chooses between them by the item's flags.
class VESK_MENUS_EXPORT TvskTBXTheme : public TTBXTheme {
public:
  using TTBXTheme::TTBXTheme;

  /* 34 */ virtual void DrawLargeFace(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) = 0;
  /* 35 */ virtual void DrawSmallFace(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) = 0;
  /* 36 */ virtual void DrawGroupFace(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) = 0;
};

}  // namespace vesk
