#pragma once
// The ribbon menu theme, registered as "VeskRibbon": the look of drop-down menus, popups,
// toolbars, docks, edit fields, separators, arrows, check marks and the status bar, and the
// button faces of the ribbon's own items, so that ribbon buttons and menu items share one look.
// Every colour comes from the colour slots, read at each call.

#include <VeskRibbon/VeskExport.h>
#include <VeskRibbon/vskTBXThemes.h>

namespace vesk {

/// The name the theme is registered under.
inline constexpr const char16_t* VeskRibbonThemeName = u"VeskRibbon";

class VESK_MENUS_EXPORT TTBXVeskRibbonTheme : public TvskTBXTheme, public ITBXSystemChangeListener {
public:
  /// Width of the image column of popup menu items, in pixels.
  static constexpr int ImageColumnWidth = 24;
  /// The system's menu check-mark width at 96 pixels per inch; submenu arrows sit in a box
  /// twice as wide at the right of popup items.
  static constexpr int MenuCheckMarkWidth = 13;

  explicit TTBXVeskRibbonTheme(const WideString& Name);
  ~TTBXVeskRibbonTheme() override;

  /*  1 */ TPoint QueryImageShift(const TThemeItemState& State) const override;
  /*  2 */ TColor QueryItemBackColor(const TThemeItemState& State) const override;
  /*  3 */ TColor QueryItemTextColor(const TThemeItemState& State) const override;
  /*  4 */ TColor QueryImageBackColor(const TThemeItemState& State) const override;
  /*  5 */ TThemeMargins QueryMarginSet(int MarginKind) const override;
  /*  6 */ int QueryPopupShadow() const override;
  /*  7 */ TSize QueryViewBorder(uint32_t ViewKind) const override;
  /*  8 */ TColor QueryViewBackColor(uint32_t ViewKind) const override;
  /*  9 */ TThemeMargins QueryViewMargins(uint32_t ViewKind) const override;
  /* 10 */ void DrawViewBackground(TCanvas* Canvas, const TRect& ARect, bool Transparent, uint32_t ViewKind) override;
  /* 11 */ void DrawItemFace(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) override;
  /* 12 */ void DrawItemText(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State, const WideString& Caption,
                             uint32_t Format, bool Rotated) override;
  /* 13 */ void DrawCheckGlyph(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) override;
  /* 15 */ void DrawEditBorder(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State,
                               const TThemeEditState& EditState) override;
  /* 16 */ void DrawEditSideButton(TCanvas* Canvas, const TRect& ARect, const TThemeEditButton& Button) override;
  /* 17 */ void DrawDockBackground(TCanvas* Canvas, const TRect& ARect) override;
  /* 18 */ void DrawFloatingToolbarFrame(TCanvas* Canvas, const TRect& ARect) override;
  /* 19 */ void DrawArrowGlyph(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) override;
  /* 20 */ void DrawWindowBorder(TCanvas* Canvas, const TRect& ARect, const TThemeWindowFrame& Frame) override;
  /* 21 */ void DrawPanelBorder(TCanvas* Canvas, const TRect& ARect) override;
  /* 22 */ void DrawItemImage(TCanvas* Canvas, const TRect& ARect, int ImageIndex, TImageList* ImageList,
                              const TThemeItemState& State) override;
  /* 24 */ void DrawMenuItem(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) override;
  /* 25 */ void DrawMenuItemBack(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) override;
  /* 27 */ void DrawPopupFrame(TCanvas* Canvas, const TRect& ARect) override;
  /* 28 */ void DrawSeparatorLine(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State,
                                  bool Horizontal) override;
  /* 29 */ void DrawToolbarFrame(TCanvas* Canvas, const TRect& ARect) override;
  /* 31 */ void DrawStatusBarPart(TCanvas* Canvas, const TRect& ARect, int PartKind) override;
  /* 32 */ int QueryMetric(int Index) const override;
  /* 33 */ bool QueryFlag(int Index) const override;
  /* 34 */ void DrawLargeFace(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) override;
  /* 35 */ void DrawSmallFace(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) override;
  /* 36 */ void DrawGroupFace(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) override;

  /// Puts the menu-theme colour slots back to their defaults (also after a base colour was
  /// applied); the ribbon's other slots stay as they are.
  /* 37 */ virtual void ResetThemeColors();

  /// A change of the system's colours, display or visual style resets the theme's colours.
  void SystemChanged(int Step) override;
};

/// Registers the theme class under "VeskRibbon". The suite's start-up calls it once; a second
/// call is refused as any second registration of a name is.
VESK_MENUS_EXPORT void RegisterVeskRibbonTheme();

/// How many theme objects exist; the brush, gradient brush and pen they share live while it
/// is above zero.
VESK_MENUS_EXPORT int VeskRibbonThemeInstanceCount();

}  // namespace vesk
