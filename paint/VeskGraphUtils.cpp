// Sections: start-up · colours and gradients · text extents · lines, rounded rectangles and
// panels · glyphs · captions · tab separators.

#include <VeskRibbon/VeskGraphUtils.h>

#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskTextUtils.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace vesk {

namespace {

constexpr TARGB White = 0xFFFFFFFF;

// The one path the glow brushes are built in.
std::unique_ptr<TGraphicsPath> SharedPath;

// Forces the alpha byte to 255 and keeps the colour bytes, so 0x80102030 becomes 0xFF102030. The
// drop and up arrows pass their colours through it, which makes any alpha given by their callers
// irrelevant.
TARGB Opaque(TARGB Color) { return Color | 0xFF000000; }

}  // namespace

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

void InitializeGraphUtils() {
  // A repeated call keeps the path that is already there. Until this has run once,
  // CreateEllipseGlowBrush throws.
  if (!SharedPath) SharedPath = std::make_unique<TGraphicsPath>();
}

// Calling this twice does no harm, but glow brushes can be made again only after another
// InitializeGraphUtils.
void FinalizeGraphUtils() { SharedPath.reset(); }

// ---------------------------------------------------------------------------
// Colours and gradients
// ---------------------------------------------------------------------------

namespace {

// The common guard for new brushes and for changed blends. It compares the counts only: the order
// of the positions and their range from 0 to 1 stay the caller's duty.
void CheckStops(size_t Positions, size_t Colors) {
  if (Positions != Colors || Positions < 2)
    throw Exception(u"The number of positions and colors must be the same and greater than 1!");
}

}  // namespace

TLinearGradientBrush CreateBlendBrush(TPointF P1, TPointF P2, std::span<const double> Positions,
                                      std::span<const TARGB> Colors) {
  // Must come before the brush is built, because front() and back() of an empty span are
  // undefined.
  CheckStops(Positions.size(), Colors.size());
  // The two end colours only get the brush constructed; the preset blend set next carries all the
  // stops, the first and the last included.
  TLinearGradientBrush Brush(P1, P2, Colors.front(), Colors.back());
  Brush.SetPresetBlend(Colors, Positions);
  return Brush;
}

TLinearGradientBrush CreateBlendBrush(TPointF P1, TPointF P2, std::initializer_list<double> Positions,
                                      std::initializer_list<TARGB> Colors) {
  // The spans merely view the lists' arrays, which live until the end of the caller's full
  // expression, long enough for this call.
  return CreateBlendBrush(P1, P2, std::span(Positions.begin(), Positions.size()),
                          std::span(Colors.begin(), Colors.size()));
}

void SetBrushBlend(TLinearGradientBrush& Brush, std::span<const double> Positions, std::span<const TARGB> Colors) {
  // With mismatched counts the exception leaves before the brush is touched, so it keeps its
  // former blend.
  CheckStops(Positions.size(), Colors.size());
  Brush.SetPresetBlend(Colors, Positions);
}

void SetBrushBlend(TLinearGradientBrush& Brush, std::initializer_list<double> Positions,
                   std::initializer_list<TARGB> Colors) {
  SetBrushBlend(Brush, std::span(Positions.begin(), Positions.size()), std::span(Colors.begin(), Colors.size()));
}

// MidPos is the fraction of the way from P1 to P2 at which Mid is reached. With 0.25 over 40
// pixels, Mid lies 10 pixels from P1 and the other 30 fade to End.
TLinearGradientBrush CreateMidBlendBrush(TPointF P1, TPointF P2, double MidPos, TARGB Start, TARGB Mid, TARGB End) {
  return CreateBlendBrush(P1, P2, {0.0, MidPos, 1.0}, {Start, Mid, End});
}

TLinearGradientBrush CreateHalfBlendBrush(TPointF P1, TPointF P2, TARGB Start, TARGB Mid, TARGB End) {
  return CreateMidBlendBrush(P1, P2, 0.5, Start, Mid, End);
}

TLinearGradientBrush CreateMirrorBlendBrush(TPointF P1, TPointF P2, TARGB Edge, TARGB Centre) {
  return CreateMidBlendBrush(P1, P2, 0.5, Edge, Centre, Edge);
}

void SetMidBlend(TLinearGradientBrush& Brush, double MidPos, TARGB Start, TARGB Mid, TARGB End) {
  SetBrushBlend(Brush, {0.0, MidPos, 1.0}, {Start, Mid, End});
}

void SetHalfBlend(TLinearGradientBrush& Brush, TARGB Start, TARGB Mid, TARGB End) {
  SetMidBlend(Brush, 0.5, Start, Mid, End);
}

void SetMirrorBlend(TLinearGradientBrush& Brush, TARGB Edge, TARGB Centre) { SetMidBlend(Brush, 0.5, Edge, Centre, Edge); }

// Centre is the colour in the middle of the ellipse inscribed in Rect, Surround the one at its
// rim. Every call rewrites the same shared path, so two threads must not be in here at once.
TPathGradientBrush CreateEllipseGlowBrush(const TRect& Rect, TARGB Centre, TARGB Surround) {
  if (!SharedPath)
    throw Exception(u"CreateEllipseGlowBrush: the drawing helpers have not been started (InitializeGraphUtils)");
  // Without the reset, the ellipses of earlier calls would still be part of the outline of this
  // brush.
  SharedPath->Reset();
  SharedPath->AddEllipse(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
  TPathGradientBrush Brush(*SharedPath);
  Brush.SetCenterColor(Centre);
  Brush.SetSurroundColor(Surround);
  return Brush;
}

// ---------------------------------------------------------------------------
// Text extents
// ---------------------------------------------------------------------------

TSize WideTextExtent(const TCanvas* Canvas, const WideString& Text) {
  if (!Canvas) throw Exception(u"WideTextExtent: no canvas");
  return Canvas->TextExtent(Text);
}

// Width and height each measure the whole text and drop one side, so code that needs both does
// better to call WideTextExtent once.
int WideTextWidth(const TCanvas* Canvas, const WideString& Text) { return WideTextExtent(Canvas, Text).cx; }
int WideTextHeight(const TCanvas* Canvas, const WideString& Text) { return WideTextExtent(Canvas, Text).cy; }

// ---------------------------------------------------------------------------
// Lines, rounded rectangles and panels
// ---------------------------------------------------------------------------

void DrawPixelLine(TGraphics& Graphics, const TGPPen& Pen, double X1, double Y1, double X2, double Y2) {
  // anti-aliased lines end at the centres of their end pixels: reach to their far edges
  if (Graphics.SmoothingMode() == smHighQuality && (X1 == X2 || Y1 == Y2)) {
    // The half pixel takes the sign of the line's direction, so both ends move outwards whichever
    // way it is drawn. A horizontal line from 3 to 7 becomes 2.5 to 7.5 and covers five full
    // pixels; from 7 to 3 it becomes 7.5 to 2.5.
    const double DX = X1 == X2 ? 0 : (X2 > X1 ? 0.5 : -0.5);
    const double DY = Y1 == Y2 ? 0 : (Y2 > Y1 ? 0.5 : -0.5);
    // Both offsets are zero only when start and end coincide. Such a line has no direction to
    // extend in, so it is given a width of one pixel along X.
    if (DX == 0 && DY == 0) {
      Graphics.DrawLine(Pen, X1 - 0.5, Y1, X1 + 0.5, Y1);  // one pixel
      return;
    }
    Graphics.DrawLine(Pen, X1 - DX, Y1 - DY, X2 + DX, Y2 + DY);
    return;
  }
  // Slanted lines, and lines in the other smoothing modes, go through with their ends unchanged.
  Graphics.DrawLine(Pen, X1, Y1, X2, Y2);
}

// Draws a straight run as a filled bar one pixel thick, with both end pixels included. It takes
// the pen's brush, so a gradient pen keeps its gradient, while the pen's width has no effect here.
void DrawPixelRun(TGraphics& Graphics, const TGPPen& Pen, int X1, int Y1, int X2, int Y2) {
  // A slanted run cannot be a rectangle, so it is stroked as a line instead.
  if (X1 != X2 && Y1 != Y2) {
    DrawPixelLine(Graphics, Pen, X1, Y1, X2, Y2);
    return;
  }
  // An anti-aliased fill's edges run through pixel centres, so it starts half a pixel back; an
  // aliased one covers the pixels whose centres it holds.
  const double Edge = Graphics.SmoothingMode() == smHighQuality ? -0.5 : 0;
  // Taking the minimum and the absolute distance lets the ends come in either order. From Y 9 up
  // to 2 in one column, the bar starts at row 2 and is 1 wide and 8 high.
  Graphics.FillRectangle(Pen.Brush(), std::min(X1, X2) + Edge, std::min(Y1, Y2) + Edge, std::abs(X2 - X1) + 1,
                         std::abs(Y2 - Y1) + 1);
}

// Builds the outline clockwise from the top left. X + W and Y + H are the lines the path runs on,
// so a one-pixel pen around an area W wide needs W - 1, as PaintTipBackground passes it. A radius
// of zero or less gives a plain rectangle.
TGraphicsPath RoundRectPath(double X, double Y, double W, double H, double R) {
  TGraphicsPath Path;
  if (R <= 0) {
    Path.AddLine(X, Y, X + W, Y);
    Path.AddLine(X + W, Y, X + W, Y + H);
    Path.AddLine(X + W, Y + H, X, Y + H);
    Path.AddLine(X, Y + H, X, Y);
    Path.CloseFigure();
    return Path;
  }
  const double D = 2 * R;
  // Each arc is given by its bounding box of side D, with angles counted clockwise from the right.
  // The straight piece stops where that box begins, and the figure joins it to the arc's start:
  // with X 0, W 20 and R 3 the line ends at 14 and the arc starts at 17.
  Path.AddLine(X + R, Y, X + W - D, Y);
  Path.AddArc(X + W - D, Y, D, D, 270, 90);
  Path.AddLine(X + W, Y + R, X + W, Y + H - D);
  Path.AddArc(X + W - D, Y + H - D, D, D, 0, 90);
  Path.AddLine(X + W - D, Y + H, X + R, Y + H);
  Path.AddArc(X, Y + H - D, D, D, 90, 90);
  Path.AddLine(X, Y + H - D, X, Y + R);
  Path.AddArc(X, Y, D, D, 180, 90);
  Path.CloseFigure();
  return Path;
}

void DrawRoundRect(TGraphics& Graphics, const TGPPen& Pen, double X, double Y, double W, double H, double R) {
  Graphics.DrawPath(Pen, RoundRectPath(X, Y, W, H, R));
}

void FillRoundRect(TGraphics& Graphics, const TGPBrush& Brush, double X, double Y, double W, double H, double R) {
  Graphics.FillPath(Brush, RoundRectPath(X, Y, W, H, R));
}

void FillAndDrawRoundRect(TGraphics& Graphics, const TGPPen& Pen, const TGPBrush& Brush, double X, double Y, double W,
                          double H, double R) {
  // One path serves both steps. The fill goes first, so that the outline lies on top of its edge
  // and is not half covered by it.
  const TGraphicsPath Path = RoundRectPath(X, Y, W, H, R);
  Graphics.FillPath(Brush, Path);
  Graphics.DrawPath(Pen, Path);
}

// Stacks a header band of 17 rows and a body that takes the remaining height, then lays thin light
// lines over them. The lines must come last, since the two fills cover the full width.
void PaintPanelBackground(TGraphics& Graphics, const TRect& Rect) {
  enum { HeaderHeight = 17 };
  const int L = Rect.Left, T = Rect.Top, R = Rect.Right, B = Rect.Bottom, W = R - L;
  Graphics.FillRectangle(TLinearGradientBrush({double(L), double(T)}, {double(L), double(T + HeaderHeight)},
                                              clrPanelHeaderTop, clrPanelHeaderBottom),
                         L, T, W, HeaderHeight);
  // The gradient starts one row above the area it fills, so the body's first row already lies
  // inside its range. For a panel from 0 to 85 it runs from 16 to 85, while the fill covers rows
  // 17 to 84.
  Graphics.FillRectangle(CreateHalfBlendBrush({double(L), double(T + HeaderHeight - 1)}, {double(L), double(B)},
                                              clrPanelBodyTop, clrPanelBodyMiddle, clrPanelBodyBottom),
                         L, T + HeaderHeight, W, B - T - HeaderHeight);
  // light side edges, fading from white at the top into the header colour
  const TGPPen Edge(TLinearGradientBrush({double(L + 1), double(T + 2)}, {double(L + 1), double(B - 1)},
                                         ColorWithAlpha(70, White), ColorWithAlpha(65, clrPanelHeaderTop)));
  // The gradient changes only with Y, so this one pen colours the left and the right edge alike,
  // although its end points lie on the left one.
  DrawPixelRun(Graphics, Edge, L + 1, T + 2, L + 1, B - 2);
  DrawPixelRun(Graphics, Edge, R - 1, B - 2, R - 1, T + 3);
  DrawPixelRun(Graphics, TGPPen(ColorWithAlpha(70, clrPanelHeaderTop)), L + 2, B - 2, R - 2, B - 2);
}

void PaintContextPanelBackground(TGraphics& Graphics, const TRect& Rect, TARGB ContextColor) {
  enum { HeaderHeight = 17 };
  const int L = Rect.Left, T = Rect.Top, R = Rect.Right, B = Rect.Bottom, W = R - L;
  // The layers that follow are made with ColorWithAlpha, so a plain white base keeps whatever was
  // on the surface before from showing through.
  Graphics.FillRectangle(TSolidBrush(White), L, T, W, B - T);
  Graphics.FillRectangle(CreateBlendBrush({double(L), double(T)}, {double(L), double(T + 18)}, {0.0, 0.3, 1.0},
                                          {ColorWithAlpha(100, ContextColor), ColorWithAlpha(15, ContextColor),
                                           ColorWithAlpha(10, ContextColor)}),
                         L, T, W, HeaderHeight);
  // The shade thins out over the first 95 percent and then darkens quickly towards the bottom. In
  // a panel from 0 to 85 the gradient spans 16 to 82, so the turn comes near row 79. The fill
  // covers rows 17 to 82 and leaves the last two rows white.
  Graphics.FillRectangle(CreateBlendBrush({double(L), double(T + 16)}, {double(L), double(B - 3)}, {0.0, 0.95, 1.0},
                                          {ColorWithAlpha(40, clrPanelShade), ColorWithAlpha(3, clrPanelShade),
                                           ColorWithAlpha(60, clrPanelShade)}),
                         L, T + HeaderHeight, W, B - T - 19);
  // Lies on the last row of the shaded body, B - 3, and keeps two pixels clear at either side.
  DrawPixelRun(Graphics, TGPPen(ColorWithAlpha(100, clrPanelShade)), L + 2, B - 3, R - 3, B - 3);
}

// Corner is the side of the arcs' boxes, so the corner radius is 4, which is where T + 4 and L + 4
// come from. Right and bottom are reduced by one to put the path on the panel's last column and
// row. It starts at the top right corner and ends at the top left, and the top edge has no segment
// of its own: CloseFigure supplies it.
TGraphicsPath PanelOutlinePath(const TRect& Panel) {
  constexpr double Corner = 8;
  const double L = Panel.Left, T = Panel.Top, Rr = Panel.Right - 1, Bb = Panel.Bottom - 1;
  TGraphicsPath Path;
  Path.AddArc(Rr - Corner, T, Corner, Corner, 270, 90);
  Path.AddLine(Rr, T + 4, Rr, Bb - Corner);
  Path.AddArc(Rr - Corner, Bb - Corner, Corner, Corner, 0, 90);
  Path.AddLine(Rr - Corner, Bb, L + 4, Bb);
  Path.AddArc(L, Bb - Corner, Corner, Corner, 90, 90);
  Path.AddLine(L, Bb - Corner, L, T + 4);
  Path.AddArc(L, T, Corner, Corner, 180, 90);
  Path.CloseFigure();
  return Path;
}

void DrawPanelOutline(TGraphics& Graphics, const TGPPen& Pen, const TRect& Panel) {
  const TGraphicsPath Path = PanelOutlinePath(Panel);
  // Strokes straight lines through the path's points instead of stroking the path itself, so the
  // order in which PanelOutlinePath adds its pieces decides the course of the line.
  Graphics.DrawLines(Pen, std::span<const TPointF>(Path.Points()));
}

// ---------------------------------------------------------------------------
// Glyphs
// ---------------------------------------------------------------------------

void DrawDialogLauncher(TGraphics& Graphics, const TRect& Rect, TARGB Light, TARGB Dark) {
  const int L = Rect.Left, T = Rect.Top, R = Rect.Right, B = Rect.Bottom;
  // The glyph is laid out on whole pixels, and anti-aliasing would blur its one-pixel strokes.
  TSmoothingScope PixelExact(Graphics, smHighSpeed);
  const TGPPen LightPen(Light), DarkPen(Dark);
  const std::array<TPoint, 3> LightCorner{{{L + 1, T + 5}, {L + 1, T + 1}, {L + 5, T + 1}}};
  const std::array<TPoint, 4> LightArrow{{{R - 4, T + 3}, {R - 4, B - 1}, {R - 1, B - 1}, {R - 1, T + 3}}};
  const std::array<TPoint, 3> DarkCorner{{{L, T + 5}, {L, T}, {L + 5, T}}};
  // A single continuous stroke: along the bottom, up the right side, back across the inside and up
  // to the left. Each pair of neighbouring points is a segment, so reordering them changes the
  // picture.
  const std::array<TPoint, 6> DarkArrow{
      {{L + 3, B - 2}, {R - 2, B - 2}, {R - 2, T + 3}, {L + 4, B - 3}, {L + 5, B - 3}, {L + 3, T + 3}}};
  // The light strokes go first, so where the two overlap the dark ones win and the light ones
  // remain as an edge beside them.
  Graphics.DrawLines(LightPen, std::span<const TPoint>(LightCorner));
  Graphics.DrawLines(LightPen, std::span<const TPoint>(LightArrow));
  Graphics.DrawLines(DarkPen, std::span<const TPoint>(DarkCorner));
  Graphics.DrawLines(DarkPen, std::span<const TPoint>(DarkArrow));
}

// Centres a 5 x 4 box in Rect and rounds to whole pixels: in a 16 x 16 rectangle at the origin it
// starts at 5, 6. A rectangle of exactly 5 x 4, as DrawLargeCaption passes, is used without any
// shift.
void DrawDropArrow(TGraphics& Graphics, const TRect& Rect, TARGB Shadow, TARGB Arrow) {
  enum { BoxWidth = 5, BoxHeight = 4 };
  const int BL = Rect.Left + (Rect.Width() - BoxWidth) / 2;
  const int BT = Rect.Top + (Rect.Height() - BoxHeight) / 2;
  TSmoothingScope PixelExact(Graphics, smHighSpeed);
  const std::array<TPoint, 3> ShadowPoints{{{BL, BT + 1}, {BL + 2, BT + 3}, {BL + 4, BT + 1}}};
  // The outline runs back and forth through rows of 5, 3 and 1 pixels, so it covers the whole
  // triangle without a fill.
  const std::array<TPoint, 6> ArrowPoints{
      {{BL, BT}, {BL + 4, BT}, {BL + 1, BT + 1}, {BL + 3, BT + 1}, {BL + 2, BT + 2}, {BL + 2, BT + 1}}};
  // The shadow reaches one row lower than the arrow and is drawn first, so only its lower rim
  // stays visible.
  Graphics.DrawPolygon(TGPPen(Opaque(Shadow)), std::span<const TPoint>(ShadowPoints));
  Graphics.DrawPolygon(TGPPen(Opaque(Arrow)), std::span<const TPoint>(ArrowPoints));
}

void DrawUpArrow(TGraphics& Graphics, const TRect& Rect, TARGB Shadow, TARGB Arrow) {
  enum { BoxWidth = 5, BoxHeight = 4 };
  const int BL = Rect.Left + (Rect.Width() - BoxWidth) / 2;
  const int BT = Rect.Top + (Rect.Height() - BoxHeight) / 2;
  TSmoothingScope PixelExact(Graphics, smHighSpeed);
  // The drop arrow's points mirrored in the box's middle row.
  const int BB = BT + BoxHeight - 1;
  // A row BT + k of the drop arrow becomes BB - k here. With BT at 6 and BB at 9, the wide row
  // moves from 6 to 9, the arrow's tip from 8 to 7 and the shadow's tip from 9 to 6.
  const std::array<TPoint, 3> ShadowPoints{{{BL, BB - 1}, {BL + 2, BB - 3}, {BL + 4, BB - 1}}};
  const std::array<TPoint, 6> ArrowPoints{
      {{BL, BB}, {BL + 4, BB}, {BL + 1, BB - 1}, {BL + 3, BB - 1}, {BL + 2, BB - 2}, {BL + 2, BB - 1}}};
  Graphics.DrawPolygon(TGPPen(Opaque(Shadow)), std::span<const TPoint>(ShadowPoints));
  Graphics.DrawPolygon(TGPPen(Opaque(Arrow)), std::span<const TPoint>(ArrowPoints));
}

void DrawCheckMark(TGraphics& Graphics, const TRect& Rect, TARGB Line, TARGB Fill) {
  constexpr int Box = 10;
  // The divisions are done in integers before the result becomes a double, so the box always
  // starts on a whole pixel and the fractional offsets below fall alike in every rectangle.
  const double BL = Rect.Left + (Rect.Width() - Box) / 2, BT = Rect.Top + (Rect.Height() - Box) / 2;
  const double BR = BL + Box, BB = BT + Box;
  const std::array<TPointF, 9> Points{{{BL + 2, BB - 4},
                                       {BL + 3.3, BB - 1.2},
                                       {BL + 5, BB - 0.8},
                                       {BR - 1, BT + 1.5},
                                       {BR - 2.7, BT + 0.5},
                                       {BL + 4.2, BB - 3.5},
                                       {BL + 3, BB - 5},
                                       {BL + 3, BB - 6},
                                       {BL + 1, BB - 3}}};
  // The outline is two pixels wide and centred on the points, so the fill that follows covers its
  // inner half and leaves a rim in the Line colour.
  Graphics.DrawLines(TGPPen(Line, 2.0), std::span<const TPointF>(Points));
  Graphics.FillPolygon(TSolidBrush(Fill), std::span<const TPointF>(Points));
}

void DrawMenuCheckMark(TGraphics& Graphics, const TRect& Rect, TARGB First, TARGB Second) {
  enum { BoxWidth = 10, BoxHeight = 12 };
  // The mark sits one pixel left of the centre, as does the radio dot. In a 16 x 16 rectangle at
  // the origin the box spans 2 to 12 across and 2 to 14 down, which puts MY at 8 and TX at 5.
  const int BL = Rect.Left + (Rect.Width() - BoxWidth) / 2 - 1, BT = Rect.Top + (Rect.Height() - BoxHeight) / 2;
  const int BR = BL + BoxWidth, BB = BT + BoxHeight;
  const int MY = BT + (BB - BT) / 2, TX = BL + (BR - BL) / 3;
  const std::array<TPointF, 5> Points{{{BL + 0.8, double(MY)},
                                       {double(TX), BB - 1.5},
                                       {double(BR - 1), double(BT)},
                                       {double(TX), BB - (BB - BT) / 3 + 0.7},
                                       {BL + 1.2, double(MY)}}};
  // Both strokes follow the same points at the same width, so First shows only where Second is
  // translucent or its edge is blended.
  Graphics.DrawLines(TGPPen(First, 1.5), std::span<const TPointF>(Points));
  Graphics.DrawLines(TGPPen(Second, 1.5), std::span<const TPointF>(Points));
}

void DrawRadioDot(TGraphics& Graphics, const TRect& Rect, TARGB First, TARGB Second) {
  enum { Box = 7 };
  const int BL = Rect.Left + (Rect.Width() - Box) / 2 - 1, BT = Rect.Top + (Rect.Height() - Box) / 2;
  // The second disc has the same place and size as the first, so First matters only as far as
  // Second lets it through.
  Graphics.FillEllipse(TSolidBrush(First), BL, BT, Box, Box);
  Graphics.FillEllipse(TSolidBrush(Second), BL, BT, Box, Box);
}

void DrawGripDot(TGraphics& Graphics, int X, int Y, TARGB Dark, TARGB Light, bool Mirrored) {
  {
    // the dot itself is a crisp 2 x 2 square
    TSmoothingScope PixelExact(Graphics, smHighSpeed);
    const TGPPen Pen(Dark);
    // Mirroring moves only the square. With X at 10 it covers columns 11 and 12, or 9 and 10 when
    // mirrored, while the highlight stays between 10.3 and 11.
    const int DL = Mirrored ? X - 1 : X + 1;
    Graphics.DrawLine(Pen, DL, Y + 1, DL + 1, Y + 1);
    Graphics.DrawLine(Pen, DL, Y + 2, DL + 1, Y + 2);
  }
  // its highlight sits between pixels, so it is blended
  TSmoothingScope AntiAliased(Graphics, smHighQuality);
  const TGPPen Pen(Light);
  Graphics.DrawLine(Pen, X + 0.3, Y + 0.2, X + 1, Y);
  Graphics.DrawLine(Pen, X + 0.3, Y + 0.85, X + 1, Y + 1);
}

void DrawGripRow(TGraphics& Graphics, const TRect& Rect, TARGB Dark, TARGB Light) {
  enum { RowWidth = 18, DotHeight = 3, Pitch = 5, Dots = 4 };
  // RowWidth is three pitches plus the three columns of the last dot, 3 * 5 + 3 = 18. Changing
  // Pitch or Dots means changing it too, or the row is no longer centred.
  const int X = Rect.Left + (Rect.Width() - RowWidth) / 2, Y = Rect.Top + (Rect.Height() - DotHeight) / 2;
  for (int K = 0; K < Dots; ++K) DrawGripDot(Graphics, X + Pitch * K, Y, Dark, Light, false);
}

void DrawSizeGrip(TGraphics& Graphics, const TRect& Rect, TARGB Dark, TARGB Light) {
  const int R = Rect.Right, B = Rect.Bottom;
  // Three dots at a distance of 4 form a triangle in the bottom right corner: one in the corner
  // itself, one above it and one to its left.
  DrawGripDot(Graphics, R - 4, B - 8, Dark, Light, true);
  DrawGripDot(Graphics, R - 4, B - 4, Dark, Light, true);
  DrawGripDot(Graphics, R - 8, B - 4, Dark, Light, true);
}

// ---------------------------------------------------------------------------
// Captions
// ---------------------------------------------------------------------------

void DrawItemCaption(const TCaptionItem& Item, TGraphics& Graphics, const TRect& Rect) {
  if (!Item.Font) return;
  const TARGB Color = Item.Enabled ? clrItemText : clrItemTextDisabled;
  // a large combo part leaves room for its frame
  TRect R = Item.DropDown && Item.ComboPart && Item.ComboPartLarge ? Rect.Offset(2, 0) : Rect;
  TContainerScope Scope(Graphics);
  Graphics.SetFont(*Item.Font);
  Graphics.DrawText(Item.Caption, R, DT_LEFT | DT_VCENTER | DT_SINGLELINE, Color);
}

// DrawLargeCaption relies on this for its layout. DropDown or ComboPart alone gives no arrow; the
// two must come together.
bool HasLargeCaptionArrow(const TCaptionItem& Item) {
  return Item.IsChunk || Item.ShowDropArrow || (Item.DropDown && Item.ComboPart);
}

// A caption with a space is set in two lines with the arrow after the second; one without a space
// takes a single line with the arrow centred below. Without a font nothing is drawn, not even the
// arrow.
void DrawLargeCaption(const TCaptionItem& Item, TGraphics& Graphics, const TRect& Rect) {
  enum { ArrowWidth = 5, ArrowHeight = 4, ArrowGap = 3, ArrowRoom = 4 };
  if (!Item.Font) return;
  TARGB Text = clrItemText, Arrow = clrItemArrow;
  // Being a chunk is tested first, so a disabled chunk keeps its normal text colour. The disabled
  // colours apply only to items marked IsChunkItem.
  if (Item.IsChunk) {
    Text = clrChunkText;
  } else if (Item.IsChunkItem && !Item.Enabled) {
    Text = clrItemTextDisabled;
    Arrow = clrItemArrowDisabled;
  }
  const bool WithArrow = HasLargeCaptionArrow(Item);
  const TRect& A = Rect;

  TContainerScope Scope(Graphics);
  Graphics.SetFont(*Item.Font);

  if (Item.Caption.find(u' ') != WideString::npos) {
    const TCaptionLines Lines = SplitCaption(Item.Caption);
    TRect Measured = A;
    // DT_CALCRECT draws nothing but overwrites the rectangle it is given, hence the copy. The
    // returned height is where the second line's area begins.
    const int H1 = Graphics.DrawText(Lines.First, Measured, DT_SINGLELINE | DT_CALCRECT);
    TRect First = A;
    Graphics.DrawText(Lines.First, First, DT_CENTER | DT_SINGLELINE | DT_NOCLIP, Text);

    // the second line shares its centre with the arrow after it
    TRect C = A;
    C.Top = A.Top + H1;
    if (WithArrow) C = C.Offset(-ArrowRoom, 0);
    TRect Second = C;
    Graphics.DrawText(Lines.Second, Second, DT_CENTER | DT_VCENTER | DT_SINGLELINE, Text);
    if (!WithArrow) return;
    TRect Box = C;
    Graphics.DrawText(Lines.Second, Box, DT_SINGLELINE | DT_CALCRECT);
    const int W2 = Box.Width(), H2 = Box.Height();
    // DT_CALCRECT left the box at the left edge of C, so this moves it to where the centred text
    // stands. With A from 0 to 60 and text 20 wide, C starts at -4 and the box lands on 16 to 36.
    // The arrow then takes 39 to 44, and text and arrow together are centred on 30, the middle of
    // A.
    Box = Box.Offset((A.Width() - W2) / 2, 0);
    const int Left = Box.Right + ArrowGap, Top = C.Top + (H2 - ArrowHeight) / 2 + 1;
    DrawDropArrow(Graphics, {Left, Top, Left + ArrowWidth, Top + ArrowHeight}, clrItemArrowShadow, Arrow);
    return;
  }

  TRect Line = A;
  Graphics.DrawText(Item.Caption, Line, DT_CENTER | DT_SINGLELINE, Text);
  if (!WithArrow) return;
  TRect Measured = A;
  const int TextBottom = A.Top + Graphics.DrawText(Item.Caption, Measured, DT_SINGLELINE | DT_CALCRECT);
  const int Left = A.Left + (A.Width() - ArrowWidth) / 2;
  // Centres the arrow in the space left under the text. With text down to 13 and the area ending
  // at 40, it starts at 13 + 23 / 2 = 24.
  const int Top = TextBottom + (A.Bottom - TextBottom - ArrowHeight) / 2;
  DrawDropArrow(Graphics, {Left, Top, Left + ArrowWidth, Top + ArrowHeight}, clrItemArrowShadow, Arrow);
}

// ---------------------------------------------------------------------------
// Tab separators
// ---------------------------------------------------------------------------

void DrawTabSeparators(TGraphics& Graphics, std::span<const TTabSeparatorTab> Tabs) {
  // A tab counts as squeezed once it is more than 17 pixels narrower than its full width: at a
  // full width of 80, a tab of 63 does not count and one of 62 does. Hidden tabs are ignored.
  enum { SqueezeMargin = 17, FadeHeight = 22 };
  bool Squeezed = false;
  for (const TTabSeparatorTab& Tab : Tabs)
    if (Tab.Visible && Tab.Rect.Width() < Tab.FullWidth - SqueezeMargin) Squeezed = true;
  // One squeezed tab is enough to draw the separators after all visible tabs, which is why the
  // tabs are gone through twice.
  if (!Squeezed) return;
  // The fade is measured from y 0 of the drawing surface and not from the top of each tab, so one
  // pen can serve them all.
  const TGPPen Pen(TLinearGradientBrush({0, 0}, {0, FadeHeight}, ColorWithAlpha(80, clrTabSeparator), clrTabSeparator));
  for (const TTabSeparatorTab& Tab : Tabs)
    if (Tab.Visible) DrawPixelLine(Graphics, Pen, Tab.Rect.Right - 1, Tab.Rect.Top, Tab.Rect.Right - 1, Tab.Rect.Bottom - 1);
}

// ---------------------------------------------------------------------------
// Tip and popup windows
// ---------------------------------------------------------------------------

std::vector<TPoint> CutCornerOutline(int W, int H) {
  // Runs clockwise from the top left and reaches W and H themselves, not the last pixel. For 100 x
  // 50 the points are 1,0; 99,0; 100,1; 100,48; 98,50; 1,49; 0,48 and 0,1, so the bottom corners
  // are cut deeper than the top ones.
  return {{1, 0}, {W - 1, 0}, {W, 1}, {W, H - 2}, {W - 2, H}, {1, H - 1}, {0, H - 2}, {0, 1}};
}

void PaintTipBackground(TGraphics& G, int W, int H) {
  enum { CornerRadius = 2 };
  // The white base is filled without anti-aliasing to give it hard edges, and the smoothed
  // gradient then blends its own edges into that white. The mode is set directly, without a scope,
  // so the surface is left in high quality on return.
  G.SetSmoothingMode(smHighSpeed);
  G.FillRectangle(TSolidBrush(0xFFFFFFFF), 0, 0, W, H);
  G.SetSmoothingMode(smHighQuality);
  G.FillRectangle(TLinearGradientBrush(TPointF{0, 0}, TPointF{0, double(H)}, clrTipBackTop, clrTipBackBottom), 0, 0, W, H);
  // The border path runs on pixel centres, so W - 1 and H - 1 keep it on the last column and row.
  DrawRoundRect(G, TGPPen(clrTipBorder), 0, 0, W - 1, H - 1, CornerRadius);
}

}  // namespace vesk
