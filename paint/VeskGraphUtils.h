#pragma once
// Drawing helpers shared by the ribbon painters, chunk popups, tips, key tips, the menu theme
// and the special menu items: colours and gradients, text extents, rounded rectangles, the
// panel backgrounds, small glyphs, item captions and the separators of a squeezed tab strip.
//
// Rectangles are Left, Top, Right, Bottom with right and bottom exclusive; fills and outlines
// take (x, y, width, height). Colours are ARGB. Every routine makes and frees its own pens,
// brushes and paths; none keeps state, except that CreateEllipseGlowBrush reuses the one shared
// path (all painting runs on the user-interface thread).
//
// Sections: start-up · colours and gradients · text extents · rounded rectangles and panels ·
// glyphs · captions · tab separators.

#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/VeskExport.h>

#include <cstdint>
#include <span>
#include <vector>

namespace vesk {

class TCanvas;
class TFont;

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

/// Creates the shared path. The suite's start-up calls it once; further calls do nothing.
VESK_PAINT_EXPORT void InitializeGraphUtils();
/// Frees the shared path (it is freed at exit anyway).
VESK_PAINT_EXPORT void FinalizeGraphUtils();

// ---------------------------------------------------------------------------
// Colours and gradients
// ---------------------------------------------------------------------------

/// The colour's red, green and blue with the given alpha.
constexpr TARGB ColorWithAlpha(uint8_t Alpha, TARGB Color) { return (TARGB(Alpha) << 24) | (Color & 0x00FFFFFF); }

/// A gradient from P1 to P2, tiled beyond them, with one stop per position (0 at P1, 1 at P2)
/// and colour. Raises Exception "The number of positions and colors must be the same and
/// greater than 1!" when the lists differ in length or hold fewer than two entries.
VESK_PAINT_EXPORT TLinearGradientBrush CreateBlendBrush(TPointF P1, TPointF P2, std::span<const double> Positions,
                                      std::span<const TARGB> Colors);
VESK_PAINT_EXPORT TLinearGradientBrush CreateBlendBrush(TPointF P1, TPointF P2, std::initializer_list<double> Positions,
                                      std::initializer_list<TARGB> Colors);
/// Replaces the stops of an existing gradient; same rule and error as CreateBlendBrush, and the
/// brush is unchanged on error.
VESK_PAINT_EXPORT void SetBrushBlend(TLinearGradientBrush& Brush, std::span<const double> Positions, std::span<const TARGB> Colors);
VESK_PAINT_EXPORT void SetBrushBlend(TLinearGradientBrush& Brush, std::initializer_list<double> Positions,
                   std::initializer_list<TARGB> Colors);

/// Start at 0, Mid at MidPos, End at 1.
VESK_PAINT_EXPORT TLinearGradientBrush CreateMidBlendBrush(TPointF P1, TPointF P2, double MidPos, TARGB Start, TARGB Mid, TARGB End);
/// Start at 0, Mid at 0.5, End at 1.
VESK_PAINT_EXPORT TLinearGradientBrush CreateHalfBlendBrush(TPointF P1, TPointF P2, TARGB Start, TARGB Mid, TARGB End);
/// Edge at 0 and 1, Centre at 0.5.
VESK_PAINT_EXPORT TLinearGradientBrush CreateMirrorBlendBrush(TPointF P1, TPointF P2, TARGB Edge, TARGB Centre);
VESK_PAINT_EXPORT void SetMidBlend(TLinearGradientBrush& Brush, double MidPos, TARGB Start, TARGB Mid, TARGB End);
VESK_PAINT_EXPORT void SetHalfBlend(TLinearGradientBrush& Brush, TARGB Start, TARGB Mid, TARGB End);
VESK_PAINT_EXPORT void SetMirrorBlend(TLinearGradientBrush& Brush, TARGB Edge, TARGB Centre);

/// A glow over the ellipse inscribed in Rect: Centre in the middle fading to Surround at the
/// rim, nothing outside the ellipse. Builds the ellipse in the shared path; raises Exception
/// when InitializeGraphUtils has not run.
VESK_PAINT_EXPORT TPathGradientBrush CreateEllipseGlowBrush(const TRect& Rect, TARGB Centre, TARGB Surround);

/// (x, y, width, height) of a rectangle.
constexpr TRectF RectToRectF(const TRect& R) {
  return {double(R.Left), double(R.Top), double(R.Right - R.Left), double(R.Bottom - R.Top)};
}

// ---------------------------------------------------------------------------
// Text extents
// ---------------------------------------------------------------------------

/// Width and height of the single-line text in the canvas's font, in pixels.
VESK_PAINT_EXPORT TSize WideTextExtent(const TCanvas* Canvas, const WideString& Text);
VESK_PAINT_EXPORT int WideTextWidth(const TCanvas* Canvas, const WideString& Text);
VESK_PAINT_EXPORT int WideTextHeight(const TCanvas* Canvas, const WideString& Text);

// ---------------------------------------------------------------------------
// Lines, rounded rectangles and panels
// ---------------------------------------------------------------------------

/// A 1-pixel line that covers both of its end points also when anti-aliased (horizontal and
/// vertical lines are stretched half a pixel at each end; others are drawn as given).
VESK_PAINT_EXPORT void DrawPixelLine(TGraphics& Graphics, const TGPPen& Pen, double X1, double Y1, double X2, double Y2);
/// The same for whole pixels, with a horizontal or vertical line filled as the row or column
/// of pixels it covers, in the pen's brush: each pixel blended once, at a fraction of the
/// cost of a stroke. (A stroke and a fill may sample a gradient a shade apart.)
VESK_PAINT_EXPORT void DrawPixelRun(TGraphics& Graphics, const TGPPen& Pen, int X1, int Y1, int X2, int Y2);

/// One closed figure (alternate fill) on the box X..X+W, Y..Y+H with corner radius R: it
/// touches all four sides, so a pen is centred on them. R <= 0 gives the plain rectangle.
VESK_PAINT_EXPORT TGraphicsPath RoundRectPath(double X, double Y, double W, double H, double R);
VESK_PAINT_EXPORT void DrawRoundRect(TGraphics& Graphics, const TGPPen& Pen, double X, double Y, double W, double H, double R);
VESK_PAINT_EXPORT void FillRoundRect(TGraphics& Graphics, const TGPBrush& Brush, double X, double Y, double W, double H, double R);
/// Fills, then outlines.
VESK_PAINT_EXPORT void FillAndDrawRoundRect(TGraphics& Graphics, const TGPPen& Pen, const TGPBrush& Brush, double X, double Y, double W,
                          double H, double R);

/// The panel under the tab strip: a 17-pixel header band, the body gradient and the light
/// side and bottom edges.
VESK_PAINT_EXPORT void PaintPanelBackground(TGraphics& Graphics, const TRect& Rect);
/// The panel while a contextual tab is current, tinted with the context's colour.
VESK_PAINT_EXPORT void PaintContextPanelBackground(TGraphics& Graphics, const TRect& Rect, TARGB ContextColor);

/// The outline of the panel rectangle P with corners cut by 8-pixel arcs: it starts at
/// (P.Right - 5, P.Top) and ends at (P.Left + 4, P.Top), so its top edge stays open.
VESK_PAINT_EXPORT TGraphicsPath PanelOutlinePath(const TRect& Panel);
/// Draws the outline's stored points as one open polyline, so each corner shows as three
/// short straight strokes.
VESK_PAINT_EXPORT void DrawPanelOutline(TGraphics& Graphics, const TGPPen& Pen, const TRect& Panel);

// ---------------------------------------------------------------------------
// Glyphs
// ---------------------------------------------------------------------------

/// The dialog launcher of a chunk caption, drawn pixel-exact: a corner bracket at the top left
/// and an arrow to the bottom right in Dark, with their highlight in Light. Made for an 8 x 8
/// rectangle.
VESK_PAINT_EXPORT void DrawDialogLauncher(TGraphics& Graphics, const TRect& Rect, TARGB Light, TARGB Dark);
/// A downward arrow 5, 3 and 1 pixels wide over a one-pixel shadow, drawn pixel-exact in a
/// 5 x 4 box centred in Rect (an odd remainder goes right and down). Colours are drawn opaque.
VESK_PAINT_EXPORT void DrawDropArrow(TGraphics& Graphics, const TRect& Rect, TARGB Shadow, TARGB Arrow);
/// The drop arrow turned upward (the upper half of a spin button): 1, 3 and 5 pixels wide
/// over a one-pixel shadow, in the same 5 x 4 box.
VESK_PAINT_EXPORT void DrawUpArrow(TGraphics& Graphics, const TRect& Rect, TARGB Shadow, TARGB Arrow);
/// The check mark of check box items in a 10 x 10 box centred in Rect: outlined with a
/// 2-pixel pen in Line, then filled in Fill.
VESK_PAINT_EXPORT void DrawCheckMark(TGraphics& Graphics, const TRect& Rect, TARGB Line, TARGB Fill);
/// The check mark of menu items in a 10 x 12 box centred in Rect (one pixel to the left),
/// stroked with a 1.5-pixel pen in First and again in Second.
VESK_PAINT_EXPORT void DrawMenuCheckMark(TGraphics& Graphics, const TRect& Rect, TARGB First, TARGB Second);
/// The dot of radio menu items: a 7 x 7 ellipse centred in Rect (one pixel to the left),
/// filled in First and again in Second.
VESK_PAINT_EXPORT void DrawRadioDot(TGraphics& Graphics, const TRect& Rect, TARGB First, TARGB Second);
/// One grip dot at (X, Y): a 2 x 2 square of Dark at (X + 1, Y + 1) (at (X - 1, Y + 1) when
/// Mirrored), drawn pixel-exact, under an anti-aliased stroke of Light at the top left.
VESK_PAINT_EXPORT void DrawGripDot(TGraphics& Graphics, int X, int Y, TARGB Dark, TARGB Light, bool Mirrored);
/// Four dots, 5 pixels apart, centred in Rect.
VESK_PAINT_EXPORT void DrawGripRow(TGraphics& Graphics, const TRect& Rect, TARGB Dark, TARGB Light);
/// Three mirrored dots in Rect's bottom-right corner.
VESK_PAINT_EXPORT void DrawSizeGrip(TGraphics& Graphics, const TRect& Rect, TARGB Dark, TARGB Light);

/// The outline of drop-menu, tooltip and key-tip windows of W x H pixels, clockwise from the
/// top-left corner: each corner is cut by one pixel, the bottom-right one by two, and the
/// bottom edge runs one pixel higher at its left end. For a window region.
VESK_PAINT_EXPORT std::vector<TPoint> CutCornerOutline(int W, int H);
/// Paints the background of a tip window W x H (tooltips and key tips): white, the vertical
/// gradient from clrTipBackTop to clrTipBackBottom, and the rounded outline in clrTipBorder.
/// Leaves smoothing on.
VESK_PAINT_EXPORT void PaintTipBackground(TGraphics& Graphics, int W, int H);

// ---------------------------------------------------------------------------
// Captions
// ---------------------------------------------------------------------------

/// What the caption routines read of an item. The ribbon fills it from the item.
struct VESK_PAINT_EXPORT TCaptionItem {
  WideString Caption;
  /// The ribbon's font; nullptr for an item without a ribbon, which draws nothing.
  const TFont* Font = nullptr;
  bool IsChunk = false;      // a chunk (its caption shows under a collapsed chunk)
  bool IsChunkItem = false;  // an item inside a chunk
  bool Enabled = true;       // the item, its parent and its grandparent are enabled
  bool DropDown = false;
  bool ComboPart = false;
  bool ComboPartLarge = false;
  bool ShowDropArrow = false;  // the display options ask for a drop arrow
};

/// The caption on one line, left-aligned and vertically centred in Rect, in the item text
/// colour (grey when disabled); two pixels further right for a large-combo drop-down.
VESK_PAINT_EXPORT void DrawItemCaption(const TCaptionItem& Item, TGraphics& Graphics, const TRect& Rect);
/// The caption of a large item in Rect: split into two lines at a space near the middle, the
/// drop arrow (when the item has one) centred with the second line or, for a caption of one
/// line, below it.
VESK_PAINT_EXPORT void DrawLargeCaption(const TCaptionItem& Item, TGraphics& Graphics, const TRect& Rect);
/// Whether DrawLargeCaption shows an arrow for the item.
VESK_PAINT_EXPORT bool HasLargeCaptionArrow(const TCaptionItem& Item);

// ---------------------------------------------------------------------------
// Tab separators
// ---------------------------------------------------------------------------

/// What the separators read of a tab.
struct VESK_PAINT_EXPORT TTabSeparatorTab {
  TRect Rect;          // the tab's rectangle
  int FullWidth = 0;   // its width when the strip is not squeezed
  bool Visible = true; // shown in the strip (hidden tabs count as shown at design time)
};

/// When the strip is squeezed (a shown tab narrower than its full width less 17), a line at
/// the right edge of every shown tab.
VESK_PAINT_EXPORT void DrawTabSeparators(TGraphics& Graphics, std::span<const TTabSeparatorTab> Tabs);

}  // namespace vesk
