#pragma once
// Painting: the painters of every item kind and the ribbon's own paint (background, panel,
// toolbar items, tabs, chunks and their items). Painters read the item's rectangle, its
// interaction state, its properties and the colour slots; they never change the model.
// Command-item faces, item images and separator lines come from the current menu theme, so
// ribbon buttons and drop-down menus share one look.
//
// Sections: command items · check boxes, labels, separators · chunks · tabs · the ribbon.

#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/VeskExport.h>
#include <VeskRibbon/VeskRibbonBase.h>
#include <VeskRibbon/VeskRibbonMetrics.h>

namespace vesk {

struct TThemeItemState;

// ---------------------------------------------------------------------------
// Command items
// ---------------------------------------------------------------------------

/// Where an item sits in a run of GroupWith neighbours that share a row.
enum class TGroupPosition : uint8_t { gpNone, gpAlone, gpFirst, gpMiddle, gpLast };

/// Command items of chunks and of the quick-access toolbar: the theme's face, the frame that
/// joins GroupWith neighbours into one segmented bar, the small drop arrow, image and caption.
class VESK_RIBBON_EXPORT TVeskRibbonItemPainter : public TVeskCustomRibbonItemPainter {
  VESK_COMPANION(TVeskRibbonItemPainter, TVeskCustomRibbonItemPainter, TVeskCustomRibbonItemPainter)
public:
  /// Width of the drop part of a grouped split button that has no wide drop part.
  static constexpr int GroupDropPartWidth = 13;
  /// Height of the caption area under a large button's image.
  static constexpr int LargeCaptionHeight = 27;

  /// Rect is the item's display rectangle (in the ribbon or in a chunk popup).
  void Paint(TCanvas* Canvas, const TRect& Rect) override;

  /// The menu theme's record for a ribbon item drawn in State (cleared first).
  static void FillItemState(const TVeskCustomRibbonItem* Item, TRibbonItemState State, TThemeItemState& Record);
  /// The item's place in its run of GroupWith neighbours; gpNone when GroupWith is 0.
  static TGroupPosition GroupPosition(const TVeskCustomRibbonItem* Item);
  /// Whether the collapse stage the item shows hides its caption.
  static bool CaptionHiddenByStage(const TVeskCustomRibbonItem* Item);

protected:
  using TVeskCustomRibbonItemPainter::TVeskCustomRibbonItemPainter;
  /// The outer lines, the state lines and the separator of a GroupWith segment.
  virtual void PaintGroupFrame(TGraphics& Graphics, const TRect& Rect, TRibbonItemState State);
  /// Returns whether an image was drawn.
  virtual bool PaintItemImage(TCanvas* Canvas, const TRect& Rect);
  virtual void PaintItemCaption(TGraphics& Graphics, const TRect& Rect, bool ImageDrawn);
};

// ---------------------------------------------------------------------------
// Check boxes, labels, separators
// ---------------------------------------------------------------------------

/// A 12 x 12 box at the item's left with its check mark, and the caption after it.
class VESK_RIBBON_EXPORT TVeskRibbonCheckBoxPainter : public TVeskCustomRibbonItemPainter {
  VESK_COMPANION(TVeskRibbonCheckBoxPainter, TVeskCustomRibbonItemPainter, TVeskCustomRibbonItemPainter)
public:
  static constexpr int BoxSize = 12;
  /// Distance from the item's left edge to its caption.
  static constexpr int CaptionIndent = 19;

  void Paint(TCanvas* Canvas, const TRect& Rect) override;

protected:
  using TVeskCustomRibbonItemPainter::TVeskCustomRibbonItemPainter;
  enum class TBoxLook : uint8_t { blNormal, blHot, blPressed, blDisabled };
  virtual void PaintBox(TGraphics& Graphics, const TRect& Box, TBoxLook Look);

private:
  /// The box and the caption, as Paint shows them.
  void PaintLook(TCanvas* Canvas, const TRect& Rect);
};

/// An image and a caption, without a face or an arrow.
class VESK_RIBBON_EXPORT TVeskRibbonLabelPainter : public TVeskCustomRibbonItemPainter {
  VESK_COMPANION(TVeskRibbonLabelPainter, TVeskCustomRibbonItemPainter, TVeskCustomRibbonItemPainter)
public:
  void Paint(TCanvas* Canvas, const TRect& Rect) override;

protected:
  using TVeskCustomRibbonItemPainter::TVeskCustomRibbonItemPainter;
};

/// The theme's vertical separator line; nothing for a blank or zero-width separator.
class VESK_RIBBON_EXPORT TVeskRibbonSeparatorPainter : public TVeskCustomRibbonItemPainter {
  VESK_COMPANION(TVeskRibbonSeparatorPainter, TVeskCustomRibbonItemPainter, TVeskCustomRibbonItemPainter)
public:
  void Paint(TCanvas* Canvas, const TRect& Rect) override;

protected:
  using TVeskCustomRibbonItemPainter::TVeskCustomRibbonItemPainter;
};

// ---------------------------------------------------------------------------
// Chunks
// ---------------------------------------------------------------------------

/// A chunk's rounded frame with its caption band and dialog launcher, its hot look, and a
/// collapsed chunk's large button with the framed image.
class VESK_RIBBON_EXPORT TVeskRibbonChunkPainter : public TVeskCustomRibbonItemPainter {
  VESK_COMPANION(TVeskRibbonChunkPainter, TVeskCustomRibbonItemPainter, TVeskCustomRibbonItemPainter)
public:
  /// Height of the caption band along the chunk's bottom.
  static constexpr int CaptionBandHeight = 16;

  /// Rect is not used: the chunk's own rectangles are.
  void Paint(TCanvas* Canvas, const TRect& Rect) override;
  /// The whole chunk with the caller's graphics object, in its smoothing mode. InPopup draws
  /// the full chunk in popup coordinates, into the chunk's popup window.
  virtual void PaintChunk(TGraphics& Graphics, bool InPopup);

protected:
  using TVeskCustomRibbonItemPainter::TVeskCustomRibbonItemPainter;
  virtual void PaintChunkFrame(TGraphics& Graphics, const TRect& C, bool DrawLauncher, bool InPopup, bool Contextual);
  virtual void PaintHotChunkFrame(TGraphics& Graphics, const TRect& C, bool DrawLauncher, bool InPopup,
                                  bool Contextual);
  virtual void PaintChunkCaption(TGraphics& Graphics, const TRect& Band);
  virtual void PaintLauncherHot(TGraphics& Graphics, const TRect& C, bool InPopup);
  virtual void PaintLauncherPressed(TGraphics& Graphics, const TRect& C, bool InPopup);
  virtual void PaintCollapsedChunk(TGraphics& Graphics, const TRect& C, bool Contextual);
  virtual void PaintCollapsedChunkHot(TGraphics& Graphics, const TRect& C, bool Contextual, TARGB Context);
  virtual void PaintCollapsedChunkPressed(TGraphics& Graphics, const TRect& C, bool Contextual, TARGB Context);
  virtual void PaintChunkImage(TGraphics& Graphics, const TRect& C);

private:
  /// The launcher rectangle in the coordinates C is given in; empty without a launcher.
  TRect LauncherRect(const TRect& C, bool InPopup) const;
  void PaintLauncherGlyph(TGraphics& Graphics, const TRect& C, bool InPopup);
};

// ---------------------------------------------------------------------------
// Tabs
// ---------------------------------------------------------------------------

/// A tab's hot, selected, hot-selected and contextual looks (at rest too) and its caption.
class VESK_RIBBON_EXPORT TVeskRibbonTabPainter : public TVeskCustomRibbonItemPainter {
  VESK_COMPANION(TVeskRibbonTabPainter, TVeskCustomRibbonItemPainter, TVeskCustomRibbonItemPainter)
public:
  /// The looks use the tab's metrics rectangle; Rect bounds the clipping.
  void Paint(TCanvas* Canvas, const TRect& Rect) override;

protected:
  using TVeskCustomRibbonItemPainter::TVeskCustomRibbonItemPainter;
  virtual void PaintSelectedTab(TGraphics& Graphics);
  virtual void PaintSelectedHotTab(TGraphics& Graphics);
  virtual void PaintHotTab(TGraphics& Graphics, TARGB Glow, bool Contextual);
  virtual void PaintContextTab(TGraphics& Graphics, TARGB Color);
  /// A contextual tab neither hot nor selected: its context's colour, fainter than when hot.
  virtual void PaintRestingContextTab(TGraphics& Graphics, TARGB Color);
  virtual void PaintTabCaption(TGraphics& Graphics);

private:
  /// The tab's look and caption, as Paint shows them.
  void PaintLook(TCanvas* Canvas, const TRect& Rect);
};

// ---------------------------------------------------------------------------
// The ribbon
// ---------------------------------------------------------------------------

/// The ribbon's whole paint on its canvas (bound and clipped to the area being painted): the
/// background, the panel, the toolbar items, the tabs with their separators, and the chunks
/// of the current tab with their items. Draws nothing while the ribbon loads or is destroyed.
VESK_RIBBON_EXPORT void PaintRibbon(TVeskRibbonBase* Ribbon, TCanvas* Canvas);
/// The chunks of the current tab with their items and the chunk band's scroll arrows, in the
/// ribbon's pixels: on the ribbon, or on the panel a minimised ribbon shows.
VESK_RIBBON_EXPORT void PaintChunkBand(TVeskRibbonBase* Ribbon, TCanvas* Canvas);
/// The panel under the tab strip with its outline, open under the current tab; Clip is the
/// area being painted. It reaches down to the ribbon's expanded height.
VESK_RIBBON_EXPORT void PaintRibbonPanel(TVeskRibbonBase* Ribbon, TGraphics& Graphics, const TRect& Clip);
/// The scroll arrows of the tab strip or the chunk band while it overflows (see
/// TVeskRibbonMetrics::Scroll), each greyed when it cannot scroll further.
VESK_RIBBON_EXPORT void PaintScrollArrows(TVeskRibbonBase* Ribbon, TCanvas* Canvas, TVeskRibbonMetrics::TScrollPart Part);

}  // namespace vesk
