// The button faces of the ribbon menu theme: stacks of vertical gradient bands, horizontal
// glows and a rounded outline in the hot, pressed, checked and checked-and-hot colours; a split
// item gets two differently painted parts and a dividing line.
//
// Sections: painting context · large recipes · small recipes · group recipes · faces.

#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/PictureCache.h>
#include "TBXVeskRibbonTheme_p.h"
#include <VeskRibbon/VeskGraphUtils.h>
#include <VeskRibbon/VeskRibbonColors.h>

namespace vesk {

namespace {

constexpr TARGB White = 0xFFFFFFFF;
constexpr TARGB Black = 0xFF000000;

TARGB A(uint8_t Alpha, TARGB Color) { return ColorWithAlpha(Alpha, Color); }
// Packs the channels as alpha, red, green, blue from the top byte down, so RGB(255, 166, 64) gives
// 0xFFFFA640. Being constexpr, it can initialise the fixed tints inside the recipes.
constexpr TARGB RGB(uint8_t R, uint8_t G, uint8_t B, uint8_t Alpha = 255) {
  return (TARGB(Alpha) << 24) | (TARGB(R) << 16) | (TARGB(G) << 8) | TARGB(B);
}

// ---------------------------------------------------------------------------
// Painting context
// ---------------------------------------------------------------------------

/// The face's flags as the recipes read them.
struct TFaceFlags {
  // Set when the item has both tifDropDown and tifSplit; a drop-down item without a split keeps
  // one undivided face.
  bool Split = false;        // a separate drop part
  bool ComboLarge = false;   // the drop part covers everything right of the image
  bool DropHot = false;      // the pointer is over the drop part
  bool DropPressed = false;  // the drop part is pressed
};

// The drop flags are copied even when Split is false, so a recipe has to test Split before it lets
// them divide the face.
TFaceFlags FlagsOf(const TThemeItemState& S) {
  TFaceFlags F;
  F.Split = (S.ItemFlags & tifDropDown) && (S.ItemFlags & tifSplit);
  F.ComboLarge = S.ItemFlags & tifComboPartLarge;
  F.DropHot = S.ItemFlags & tifDropPartHot;
  F.DropPressed = S.ItemFlags & tifDropPartPressed;
  return F;
}

/// Paints the recipes of one rectangle with the theme's shared brush, gradient and pen.
class TFacePainter {
public:
  // Keeps the rectangle in short names. Right and bottom are exclusive: the last pixel column is R
  // - 1 and the last row B - 1, which is why the outlines and lines below stop there.
  TFacePainter(TGraphics& Graphics, const TRect& Rect)
      : G(Graphics), S(ThemeShared()), L(Rect.Left), T(Rect.Top), R(Rect.Right), B(Rect.Bottom),
        W(Rect.Right - Rect.Left), H(Rect.Bottom - Rect.Top) {}

  TGraphics& G;
  // Shared by every painter, also by one built in a nested recipe call. Whatever a helper sets
  // stays set until the next helper of the same kind, and recipes use this by drawing several
  // lines with P.S.Pen after one Pen call.
  TThemeShared& S;
  const int L, T, R, B, W, H;

  // V(Y1 -> Y2): a vertical gradient; three colours put the middle one at 0.5.
  TLinearGradientBrush& V(double Y1, double Y2, TARGB C1, TARGB C2) {
    // The points are canvas coordinates, not relative to the box that is filled. A recipe can
    // therefore start the gradient above its box, so that the first visible row is already part of
    // the way into the colours.
    S.Gradient.SetLinePoints({double(L), Y1}, {double(L), Y2});
    S.Gradient.SetLinearColors(C1, C2);
    return S.Gradient;
  }
  TLinearGradientBrush& V(double Y1, double Y2, TARGB C1, TARGB C2, TARGB C3) {
    // The two-colour form places the line and the end colours first; the blend then adds the
    // middle colour to that same shared gradient.
    V(Y1, Y2, C1, C3);
    SetHalfBlend(S.Gradient, C1, C2, C3);
    return S.Gradient;
  }
  TLinearGradientBrush& VMirror(double Y1, double Y2, TARGB Edge, TARGB Centre) {
    // Both ends get the edge colour, and the blend then brings in the centre colour between them.
    V(Y1, Y2, Edge, Edge);
    SetMirrorBlend(S.Gradient, Edge, Centre);
    return S.Gradient;
  }
  // H(X1 -> X2): the same horizontally.
  TLinearGradientBrush& HGrad(double X1, double X2, TARGB C1, TARGB C2) {
    // Both points share the y of the top edge, so the colour varies with x alone and is the same
    // in every row of the box.
    S.Gradient.SetLinePoints({X1, double(T)}, {X2, double(T)});
    S.Gradient.SetLinearColors(C1, C2);
    return S.Gradient;
  }
  TLinearGradientBrush& HMirror(double X1, double X2, TARGB Edge, TARGB Centre) {
    HGrad(X1, X2, Edge, Edge);
    SetMirrorBlend(S.Gradient, Edge, Centre);
    return S.Gradient;
  }
  TGPBrush& Solid(TARGB Color) {
    // Recolours the one shared brush and returns it. A reference kept from an earlier call changes
    // colour too, so two solid colours cannot be held at the same time.
    S.Solid.SetColor(Color);
    return S.Solid;
  }
  TGPPen& Pen(TARGB Color) {
    S.Pen.SetColor(Color);
    return S.Pen;
  }
  TGPPen& Pen(const TGPBrush& Brush) {
    // A pen made from a gradient colours a line by its position on the gradient, so one brush can
    // shade a whole outline or both sides of a face.
    S.Pen.SetBrush(Brush);
    return S.Pen;
  }

  // Takes a width and a height, whereas Line takes inclusive end points: a box at L with width W
  // and a line from L to R - 1 cover the same columns.
  void Box(const TGPBrush& Brush, double X, double Y, double BW, double BH) { G.FillRectangle(Brush, X, Y, BW, BH); }
  /// A 1-pixel line that includes both end points.
  void Line(const TGPPen& P, double X1, double Y1, double X2, double Y2) { DrawPixelLine(G, P, X1, Y1, X2, Y2); }
  /// The rounded outline of (L, T, W - 1, H - 1).
  void RR(const TGPPen& P, double Radius) { DrawRoundRect(G, P, L, T, W - 1, H - 1, Radius); }
};

/// Paints Recipe clipped to Part, with the graphics state saved around it.
template <class F>
void InPart(TGraphics& G, const TRect& Part, F&& Recipe) {
  // The scope ends with this function and takes the clip with it. The recipe still draws with the
  // whole face's coordinates, so gradients and outlines of two differently painted parts line up
  // and are merely cut at the part's edge.
  TContainerScope Scope(G);
  G.SetClipRect(Part);
  Recipe();
}

// ---------------------------------------------------------------------------
// Large recipes
// ---------------------------------------------------------------------------

// The drop part of a large split button is its bottom 28 rows; the main part ends 26 rows up.
enum { LargeDropHeight = 28, LargeMainCut = 26 };

// Two bands meet at row T + 24, where the second overpaints the last row of the first. For a face
// 66 rows high at T = 0 they cover rows 1 to 24 and 24 to 64, leaving rows 0 and 65 to the
// outline.
void LargeHotFill(TFacePainter& P, bool Split, bool DropHot) {
  const int L = P.L, T = P.T, B = P.B, W = P.W, H = P.H;
  P.Box(P.V(T + 1, T + 25, clrButtonHotFace1, clrButtonHotFace2), L, T + 1, W, 24);
  P.Box(P.V(T + 24, B - 1, clrButtonHotFace3, clrButtonHotFace4, clrButtonHotFace5), L, T + 24, W, H - 25);
  // a soft vertical highlight down the middle
  P.Box(P.HMirror(L + 1, P.R - 1, A(0, White), A(50, White)), L + 1, T + 1, W - 2, H - 2);
  // With 66 rows, a hot drop part veils the main part in rows 1 to 37; otherwise the veil covers
  // rows 38 to 63 of the drop part. The divider at B - 28, row 38, is drawn later by the border
  // recipe, so the fill must come first.
  if (!Split) return;
  // veil the part that is not under the pointer
  if (DropHot) P.Box(P.Solid(A(160, White)), L + 1, T + 1, W - 3, H - 29);
  else P.Box(P.Solid(A(160, White)), L + 1, B - 28, W - 3, 26);
}

// Draws from the outside in: the rounded outline, the inner side, top and bottom lines, then the
// divider if the face is split.
void LargeHotBorder(TFacePainter& P, bool Split, bool DropHot) {
  const int L = P.L, T = P.T, R = P.R, B = P.B;
  P.RR(P.Pen(P.V(T, B - 1, clrButtonHotBorder1, clrButtonHotBorder2, clrButtonHotBorder3)), 2);
  // Loads the shared pen for the two side lines that follow; the next Pen call replaces it.
  P.Pen(P.V(T + 2, B - 2, clrButtonHotBorder4, clrButtonHotBorder4, clrButtonHotBorder5));
  P.Line(P.S.Pen, L + 1, T + 2, L + 1, B - 3);
  P.Line(P.S.Pen, R - 2, T + 2, R - 2, B - 3);
  P.Line(P.Pen(A(180, clrButtonHotBorder4)), L + 2, T + 1, R - 3, T + 1);
  P.HGrad(L + 2, R - 3, clrButtonHotBorder5, clrButtonHotBorder5);
  // Replaces the plain blend by four stops with a flat middle. For L = 0 and R = 42 the line runs
  // from 2 to 39, so the middle colour holds from about x = 15 to x = 26 and fades towards both
  // corners.
  SetBrushBlend(P.S.Gradient, {0.0, 0.35, 0.65, 1.0},
                {clrButtonHotBorder5, clrButtonHotBorder4, clrButtonHotBorder4, clrButtonHotBorder5});
  P.Line(P.Pen(P.S.Gradient), L + 2, B - 2, R - 3, B - 2);
  if (!Split) return;
  // The divider is two rows: a dark one at B - 28, the first row of the drop part, and a light one
  // under it that is stronger while the pointer is over the drop part.
  P.Line(P.Pen(A(200, clrButtonHotBorder2)), L + 1, B - 28, R - 2, B - 28);
  if (DropHot) P.Line(P.Pen(A(180, White)), L + 2, B - 27, R - 3, B - 27);
  else P.Line(P.Pen(A(80, White)), L + 1, B - 27, R - 2, B - 27);
}

// The lower glows reach past the bottom edge and the upper one starts 12 rows above the top. The
// recipe relies on the clip set by its callers to cut them at the face.
void LargePressedFill(TFacePainter& P) {
  const int L = P.L, T = P.T, R = P.R, B = P.B, W = P.W, H = P.H;
  constexpr TARGB Orange = RGB(255, 166, 64);
  P.Box(P.V(T + 1, T + 26, clrButtonDownFace1, clrButtonDownFace2), L, T + 1, W, 25);
  P.Box(P.V(T + 26, B, clrButtonDownFace3, clrButtonDownFace4, clrButtonDownFace5), L, T + 26, W, H - 26);
  // Sets the joint row to the lower band's first colour, giving a sharp step between the two
  // bands.
  P.Line(P.Pen(clrButtonDownFace3), L, T + 26, R - 1, T + 26);
  // The gradient spans almost the full width but the box is inset by 10 pixels on each side, so
  // the glow begins at a visible strength instead of fading in from nothing.
  P.Box(P.HMirror(L + 1, R - 2, A(0, Orange), Orange), L + 10, T + 27, W - 20, H - 25);
  // a warm glow rising from below, and a softer one in the top band
  P.G.FillRectangle(CreateEllipseGlowBrush({L, T + 25, R, B + 25}, RGB(255, 206, 132), A(70, Orange)), L + 1, T + 1,
                    W - 2, H + 12);
  // The ellipse is 37 rows high and centred about 6 rows below the top edge, so the face shows its
  // middle and lower part.
  P.G.FillRectangle(CreateEllipseGlowBrush({L, T - 12, R, T + 25}, RGB(255, 194, 108, 200), RGB(255, 194, 108, 40)),
                    L, T - 12, W, 37);
}

// The order matters: the shadow goes over the outline's top row and the line below it, and the
// divider comes last so that nothing in this recipe covers it.
void LargePressedBorder(TFacePainter& P, bool Split) {
  const int L = P.L, T = P.T, R = P.R, B = P.B, W = P.W;
  P.RR(P.Pen(P.V(T, B - 1, clrButtonDownBorder1, clrButtonDownBorder2, clrButtonDownBorder3)), 2);
  P.Pen(P.V(T + 2, B - 2, clrButtonDownBorder4, clrButtonDownBorder5, clrButtonDownBorder6));
  P.Line(P.S.Pen, L + 1, T + 2, L + 1, B - 2);
  P.Line(P.S.Pen, R - 2, T + 2, R - 2, B - 2);
  // Row B - 1 is the bottom of the rounded outline, so this recolours the outline between the
  // corners and does not add a line inside it.
  P.Line(P.Pen(clrButtonDownBorder6), L + 1, B - 1, R - 2, B - 1);
  P.Line(P.Pen(clrButtonDownFace1), L + 1, T + 1, R - 2, T + 1);
  // an inner shadow under the top edge
  P.Box(P.V(T, T + 5, A(180, clrButtonDownBorder1), A(0, clrButtonDownBorder1)), L + 1, T, W - 2, 4);
  P.Line(P.Pen(A(10, Black)), L + 2, T + 4, L + 2, B - 2);
  // Reuses the faint black pen from the left side, so no other Pen call may come between the two
  // lines.
  P.Line(P.S.Pen, R - 3, T + 4, R - 3, B - 2);
  if (!Split) return;
  P.Line(P.Pen(A(170, clrButtonDownBorder1)), L, B - 28, R - 1, B - 28);
  P.Line(P.Pen(A(110, White)), L + 1, B - 27, R - 2, B - 27);
}

void LargeCheckedFill(TFacePainter& P) {
  const int L = P.L, T = P.T, R = P.R, B = P.B, W = P.W, H = P.H;
  P.Box(P.V(T + 1, T + 27, clrButtonCheckedFace1, clrButtonCheckedFace2, clrButtonCheckedFace3), L, T + 1, W, 26);
  // The gradient starts 4 rows above the box. With 66 rows it runs from 22 to 66, so row 26 is
  // already about 18% of the way from the first colour to the middle one; the line drawn next puts
  // that row back to the pure first colour.
  P.Box(P.V(T + 22, B, clrButtonCheckedFace4, clrButtonCheckedFace5, clrButtonCheckedFace6), L, T + 26, W, H - 25);
  P.Line(P.Pen(clrButtonCheckedFace4), L, T + 26, R - 1, T + 26);
  P.Box(P.HMirror(L + 10, R - 11, A(10, clrButtonCheckedFace6), A(70, clrButtonCheckedFace6)), L + 10, T + 26, W - 20,
        H - 25);
}

void LargeCheckedBorder(TFacePainter& P, bool Split) {
  const int L = P.L, T = P.T, R = P.R, B = P.B, W = P.W;
  P.RR(P.Pen(P.V(T, B - 1, clrButtonCheckedBorder1, clrButtonCheckedBorder2, clrButtonCheckedBorder3)), 2);
  P.Pen(P.V(T + 2, B - 2, clrButtonCheckedBorder4, clrButtonCheckedBorder5, clrButtonCheckedBorder6));
  P.Line(P.S.Pen, L + 1, T + 2, L + 1, B - 2);
  P.Line(P.S.Pen, R - 2, T + 2, R - 2, B - 2);
  P.Line(P.Pen(clrButtonCheckedBorder6), L + 1, B - 1, R - 2, B - 1);
  P.Line(P.Pen(A(50, Black)), L + 1, T + 1, R - 2, T + 1);
  // Laid over the outline and the dark line just drawn, this deepens the top edge into a short
  // inner shadow.
  P.Box(P.V(T + 1, T + 4, A(140, clrButtonCheckedBorder1), A(0, clrButtonCheckedBorder1)), L + 1, T, W - 2, 3);
  if (!Split) return;
  P.Line(P.Pen(A(200, clrButtonCheckedBorder2)), L + 1, B - 28, R - 2, B - 28);
  P.Line(P.Pen(A(180, White)), L, B - 27, R - 1, B - 27);
}

void LargeCheckedHotFill(TFacePainter& P) {
  const int L = P.L, T = P.T, R = P.R, B = P.B, W = P.W, H = P.H;
  constexpr TARGB Gold = RGB(254, 203, 97);
  P.Box(P.V(T + 1, T + 27, clrButtonCheckedHotFace1, clrButtonCheckedHotFace2, clrButtonCheckedHotFace3), L, T + 1, W,
        26);
  // Stops one row above the bottom, at B - 2; the border recipe supplies row B - 1.
  P.Box(P.V(T + 22, B, clrButtonCheckedHotFace4, clrButtonCheckedHotFace5, clrButtonCheckedHotFace6), L, T + 26, W,
        H - 27);
  P.Line(P.Pen(clrButtonCheckedHotFace4), L, T + 26, R - 1, T + 26);
  // The end colours given here are placeholders that set the line; the five-stop blend that
  // follows decides what is seen.
  P.HGrad(L + 1, R - 2, A(0, White), A(0, White));
  SetBrushBlend(P.S.Gradient, {0.0, 0.2, 0.5, 0.8, 1.0}, {A(0, White), A(130, Gold), A(200, Gold), A(130, Gold), A(0, White)});
  // For L = 0 and R = 42 the stops lie near x = 1, 9, 20, 32 and 40, so the gold is strongest in
  // the middle and gone at the sides. The glow starts one row above the joint line and tints that
  // too.
  P.Box(P.S.Gradient, L + 1, T + 25, W - 2, H - 28);
}

void LargeCheckedHotBorder(TFacePainter& P, bool Split) {
  const int L = P.L, T = P.T, R = P.R, B = P.B, W = P.W;
  P.RR(P.Pen(P.V(T, B - 1, clrButtonCheckedHotBorder1, clrButtonCheckedHotBorder2, clrButtonCheckedHotBorder3)), 2);
  P.Line(P.Pen(A(180, clrButtonCheckedHotBorder2)), L + 1, T + 1, R - 2, T + 1);
  P.Pen(P.V(T + 2, B - 2, clrButtonCheckedHotBorder4, clrButtonCheckedHotBorder5, clrButtonCheckedHotBorder6));
  P.Line(P.S.Pen, L + 1, T + 2, L + 1, B - 2);
  P.Line(P.S.Pen, R - 2, T + 2, R - 2, B - 2);
  // The inner bottom line brightens towards its middle, continuing the glow of the fill; the line
  // after it recolours the outline's own bottom row.
  P.Line(P.Pen(P.HMirror(L + 2, R - 3, clrButtonCheckedHotBorder6, A(180, White))), L + 2, B - 2, R - 3, B - 2);
  P.Line(P.Pen(clrButtonCheckedHotBorder7), L + 1, B - 1, R - 2, B - 1);
  P.Box(P.V(T, T + 5, A(140, clrButtonCheckedHotBorder1), A(0, clrButtonCheckedHotBorder1)), L + 1, T, W - 2, 4);
  if (!Split) return;
  P.Line(P.Pen(A(170, clrButtonCheckedHotBorder1)), L, B - 28, R - 1, B - 28);
  P.Line(P.Pen(A(170, White)), L + 1, B - 27, R - 2, B - 27);
}

// Picks the recipes in order of precedence: pressed, checked without the pointer, checked under
// the pointer, then merely hot. A state that matches none leaves the canvas as it was. Each fill
// runs before its border, since the fills reach into the border's rows.
void PaintLargeFace(TGraphics& G, const TRect& Rc, const TThemeItemState& S) {
  TFacePainter P(G, Rc);
  const TFaceFlags F = FlagsOf(S);
  const bool Hot = S.Hover != thNone;
  // The two parts overlap by two rows on purpose. For a face from 0 to 66 the lower part is rows
  // 38 to 65 and the upper rows 0 to 39; rows 38 and 39 hold the divider, and the upper part,
  // painted second, decides how it looks.
  const TRect Lower{Rc.Left, Rc.Bottom - LargeDropHeight, Rc.Right, Rc.Bottom};
  const TRect Upper{Rc.Left, Rc.Top, Rc.Right, Rc.Bottom - LargeMainCut};

  if (S.Down) {
    if (F.Split && F.DropPressed) {
      InPart(G, Lower, [&] {
        LargeCheckedFill(P);
        // No divider here, because the upper part draws it over the shared rows afterwards.
        LargeCheckedBorder(P, false);
      });
      InPart(G, Upper, [&] {
        // Both flags are fixed to true so that the main part gets the veil while the pressed drop
        // part stands out.
        LargeHotFill(P, true, true);
        LargeHotBorder(P, true, true);
      });
    } else if (F.Split) {
      InPart(G, Lower, [&] {
        // The fill is told of the split so that it veils the drop part, while the border is not,
        // since the pressed main part brings its own divider.
        LargeHotFill(P, true, false);
        LargeHotBorder(P, false, false);
      });
      InPart(G, Upper, [&] {
        LargePressedFill(P);
        LargePressedBorder(P, true);
      });
    } else {
      LargePressedFill(P);
      LargePressedBorder(P, false);
    }
  } else if (S.Checked && !Hot) {
    LargeCheckedFill(P);
    LargeCheckedBorder(P, F.Split);
  } else if (S.Checked && F.Split) {
    InPart(G, Lower, [&] {
      // With the pointer on the drop part the veil falls in the main part's rows and is
      // overpainted there, so the drop part shows at full strength; otherwise the drop part itself
      // is veiled.
      LargeHotFill(P, true, F.DropHot);
      LargeHotBorder(P, true, F.DropHot);
    });
    InPart(G, Upper, [&] {
      LargeCheckedHotFill(P);
      LargeCheckedHotBorder(P, true);
    });
  } else if (S.Checked) {
    LargeCheckedHotFill(P);
    LargeCheckedHotBorder(P, false);
  } else if (Hot) {
    LargeHotFill(P, F.Split, F.DropHot);
    LargeHotBorder(P, F.Split, F.DropHot);
  }
}

// ---------------------------------------------------------------------------
// Small recipes
// ---------------------------------------------------------------------------

/// Where a small or grouped face splits: the drop rectangle D of a combo-large item and the
/// x-position of the dividing line.
struct TSmallGeometry {
  TRect D;  // empty unless combo-large
  // Column of the dark dividing line; its light companion is drawn at X + 1.
  int X = 0;
};

// For Rc from 0 to 60 with a 16-pixel-wide image, a combo-large item divides at 4 + 16 = 20, or at
// 4 without an image. Any other item divides at 60 - 14 = 46, whether or not it is split, so
// callers test Split before using X.
TSmallGeometry SmallGeometryOf(const TRect& Rc, const TThemeItemState& S, const TFaceFlags& F) {
  enum { ComboIndent = 4, DropWidth = 14 };
  TSmallGeometry Gm;
  if (F.ComboLarge) {
    Gm.D = {Rc.Left + ComboIndent, Rc.Top, Rc.Right, Rc.Bottom};
    if (S.HasImage) Gm.D.Left += S.ImageCX;
    Gm.X = Gm.D.Left;
  } else {
    Gm.X = Rc.Right - DropWidth;
  }
  return Gm;
}

void SmallHotFill(TFacePainter& P, const TSmallGeometry& Gm, bool DropHot, bool ComboLarge, bool Split) {
  // Half the height, rounded down. The lower band takes the rest, so an odd row goes to it: 22
  // rows give 11 and 23 rows also give 11.
  const int L = P.L, T = P.T, R = P.R, B = P.B, W = P.W, H = P.H, Band = H >> 1;
  P.Box(P.V(T, T + Band, clrButtonHotFace1, clrButtonHotFace2), L, T + 1, W, Band);
  // This band starts on the last row of the upper one and runs one row past the bottom, where the
  // clip of DrawFace cuts it.
  P.Box(P.V(T + Band - 1, B, clrButtonHotFace3, clrButtonHotFace4, clrButtonHotFace5), L, T + Band, W, H - Band + 1);
  if (!Split) return;
  TGPBrush& Veil = P.Solid(A(160, White));
  if (DropHot) {
    // For L = 0 and R = 60 without a combo part, M is 47 and the veil covers columns 1 to 45,
    // ending just before the divider at 46.
    const int M = ComboLarge ? Gm.D.Left : R - 13;
    P.Box(Veil, L + 1, T + 1, M - L - 2, H - 3);
  } else if (ComboLarge) {
    P.Box(Veil, Gm.D.Left, T + 1, Gm.D.Width() - 1, H - 2);
  } else {
    P.Box(Veil, R - 14, T + 2, 12, H - 4);
  }
}

void SmallHotBorder(TFacePainter& P, const TSmallGeometry& Gm, bool Split) {
  const int L = P.L, T = P.T, R = P.R, B = P.B;
  P.RR(P.Pen(P.V(T, B - 1, clrButtonHotBorder1, clrButtonHotBorder2)), 1);
  P.Line(P.Pen(White), L + 2, T + 1, R - 3, T + 1);
  P.Pen(A(180, White));
  P.Line(P.S.Pen, L + 1, T + 2, L + 1, B - 3);
  P.Line(P.S.Pen, R - 2, T + 2, R - 2, B - 3);
  P.Line(P.S.Pen, L + 2, B - 2, R - 3, B - 2);
  if (!Split) return;
  // The divider shades from top to bottom like the outline, and the translucent white line beside
  // it gives it an engraved look.
  P.Line(P.Pen(P.V(T + 1, B - 2, clrButtonHotBorder1, clrButtonHotBorder2, clrButtonHotBorder3)), Gm.X, T + 1, Gm.X,
         B - 2);
  P.Line(P.Pen(A(140, White)), Gm.X + 1, T + 1, Gm.X + 1, B - 2);
}

void SmallPressedFill(TFacePainter& P) {
  const int L = P.L, T = P.T, B = P.B, W = P.W, H = P.H, Band = H >> 1;
  P.Box(P.V(T + 1, T + Band + 1, clrButtonDownFace1, clrButtonDownFace2), L, T, W, Band + 2);
  P.Box(P.V(T + Band - 3, B, clrButtonDownFace3, clrButtonDownFace4, clrButtonDownFace5), L, T + Band + 1, W, H - Band);
}

// Has no split parameter: a pressed main part is painted without a divider of its own.
void SmallPressedBorder(TFacePainter& P) {
  const int L = P.L, T = P.T, R = P.R, B = P.B, H = P.H;
  P.RR(P.Pen(P.V(T, B - 1, clrButtonDownBorder1, clrButtonDownBorder2, clrButtonDownBorder3)), 1.8);
  P.Pen(P.V(T + 2, B - 2, clrButtonDownBorder4, clrButtonDownBorder5, clrButtonDownBorder6));
  P.Line(P.S.Pen, L + 1, T + 2, L + 1, B - 2);
  P.Line(P.S.Pen, R - 2, T + 2, R - 2, B - 2);
  P.Line(P.Pen(clrButtonDownBorder6), L + 1, B - 1, R - 2, B - 1);
  // inner side shadows
  P.Box(P.Solid(A(10, Black)), L + 1, T + 1, 5, H - 3);
  // Uses the faint black still held by the shared brush; a Solid call between the two strips would
  // change the right one.
  P.Box(P.S.Solid, R - 7, T + 1, 5, H - 3);
}

void SmallCheckedFill(TFacePainter& P) {
  const int L = P.L, T = P.T, R = P.R, B = P.B, W = P.W, H = P.H, Band = H >> 1;
  constexpr TARGB Cream = RGB(255, 255, 196);
  // With 22 rows this covers rows 1 to 12, and the lower band then starts at row 12, again
  // overlapping by one row so that no gap shows between them.
  P.Box(P.V(T + 1, T + Band + 2, clrButtonCheckedFace1, clrButtonCheckedFace2, clrButtonCheckedFace3), L, T + 1, W,
        Band + 1);
  P.Box(P.V(T + Band - 3, B, clrButtonCheckedFace4, clrButtonCheckedFace5, clrButtonCheckedFace6), L, T + Band + 1, W,
        H - Band);
  P.Box(P.HMirror(L + 10, R - 11, A(0, Cream), A(90, Cream)), L + 1, T + Band + 1, W - 2, H - Band);
}

void SmallCheckedBorder(TFacePainter& P, const TSmallGeometry& Gm, bool Split) {
  const int L = P.L, T = P.T, R = P.R, B = P.B, W = P.W;
  P.RR(P.Pen(P.V(T, B - 1, clrButtonCheckedBorder1, clrButtonCheckedBorder2, clrButtonCheckedBorder3)), 1);
  P.Pen(A(30, Black));
  P.Line(P.S.Pen, L + 1, T + 2, L + 1, B - 1);
  P.Line(P.S.Pen, R - 2, T + 2, R - 2, B - 1);
  P.Line(P.Pen(clrButtonCheckedBorder6), L + 1, B - 2, R - 2, B - 2);
  P.Box(P.V(T + 1, T + 4, A(70, Black), A(0, Black)), L + 1, T, W - 2, 2);
  if (!Split) return;
  // Uses the same colours and span as the outline, so at any height the divider matches the sides
  // of the face.
  P.Line(P.Pen(P.V(T, B - 1, clrButtonCheckedBorder1, clrButtonCheckedBorder2, clrButtonCheckedBorder3)), Gm.X, T + 1,
         Gm.X, B - 2);
  P.Line(P.Pen(A(160, White)), Gm.X + 1, T, Gm.X + 1, B - 1);
}

void SmallCheckedHotFill(TFacePainter& P) {
  const int L = P.L, T = P.T, R = P.R, B = P.B, W = P.W, H = P.H, Band = H >> 1;
  constexpr TARGB Amber = RGB(252, 176, 26);
  P.Box(P.V(T + 1, T + Band + 2, clrButtonCheckedHotFace1, clrButtonCheckedHotFace2, clrButtonCheckedHotFace3), L,
        T + 1, W, Band + 1);
  P.Box(P.V(T + Band - 3, B, clrButtonCheckedHotFace4, clrButtonCheckedHotFace5, clrButtonCheckedHotFace6), L,
        T + Band + 1, W, H - Band);
  // The amber glow lies on the lower band alone and reaches down to B - 1; the border is drawn
  // over its last rows.
  P.Box(P.HMirror(L + 1, R - 2, A(30, Amber), A(180, Amber)), L + 1, T + Band + 1, W - 2, H - Band - 1);
}

void SmallCheckedHotBorder(TFacePainter& P, const TSmallGeometry& Gm, bool Split) {
  const int L = P.L, T = P.T, R = P.R, B = P.B, W = P.W;
  P.RR(P.Pen(P.V(T, B - 1, clrButtonCheckedHotBorder1, clrButtonCheckedHotBorder2, clrButtonCheckedHotBorder3)), 1);
  P.Pen(P.V(T + 2, B - 2, clrButtonCheckedHotBorder4, clrButtonCheckedHotBorder5, clrButtonCheckedHotBorder6));
  P.Line(P.S.Pen, L + 1, T + 2, L + 1, B - 2);
  P.Line(P.S.Pen, R - 2, T + 2, R - 2, B - 2);
  P.Line(P.Pen(clrButtonCheckedHotBorder6), L + 2, B - 2, R - 3, B - 2);
  P.Line(P.Pen(clrButtonCheckedHotBorder7), L + 1, B - 1, R - 2, B - 1);
  P.Box(P.V(T, T + 4, A(140, clrButtonCheckedHotBorder1), A(0, clrButtonCheckedHotBorder1)), L + 1, T, W - 2, 3);
  if (!Split) return;
  P.Line(P.Pen(P.V(T, B - 1, clrButtonCheckedHotBorder1, clrButtonCheckedHotBorder2, clrButtonCheckedHotBorder3)), Gm.X,
         T + 1, Gm.X, B - 1);
  P.Line(P.Pen(A(130, White)), Gm.X + 1, T + 1, Gm.X + 1, B - 1);
}

// Follows the same precedence as the large face, with the parts side by side instead of one above
// the other.
void PaintSmallFace(TGraphics& G, const TRect& Rc, const TThemeItemState& S) {
  enum { DropWidth = 14, MainCut = 12 };
  TFacePainter P(G, Rc);
  const TFaceFlags F = FlagsOf(S);
  const TSmallGeometry Gm = SmallGeometryOf(Rc, S, F);
  const bool Hot = S.Hover != thNone;
  // For R = 60 and a plain split, the drop part is columns 46 to 59 and the main part 0 to 47,
  // sharing the divider columns 46 and 47. A combo-large item with X = 20 has no overlap: its main
  // part ends at column 21 and holds both divider columns.
  const TRect Drop = F.ComboLarge ? TRect{Gm.X + 2, Rc.Top, Rc.Right, Rc.Bottom}
                                  : TRect{Rc.Right - DropWidth, Rc.Top, Rc.Right, Rc.Bottom};
  const TRect Main = F.ComboLarge ? TRect{Rc.Left, Rc.Top, Gm.X + 2, Rc.Bottom}
                                  : TRect{Rc.Left, Rc.Top, Rc.Right - MainCut, Rc.Bottom};
  const bool C = F.ComboLarge;

  if (S.Down) {
    if (F.Split && F.DropPressed && S.Checked) {
      // A checked item with its drop part pressed is painted checked as a whole, so no clipping is
      // needed.
      SmallCheckedFill(P);
      SmallCheckedBorder(P, Gm, true);
    } else if (F.Split && F.DropPressed) {
      InPart(G, Drop, [&] {
        SmallCheckedFill(P);
        SmallCheckedBorder(P, Gm, true);
      });
      InPart(G, Main, [&] {
        SmallHotFill(P, Gm, true, C, true);
        SmallHotBorder(P, Gm, true);
      });
    } else if (F.Split) {
      InPart(G, Drop, [&] {
        // Passing false for the drop part's hover puts the veil on it, so it recedes beside the
        // pressed main part.
        SmallHotFill(P, Gm, false, C, true);
        SmallHotBorder(P, Gm, true);
      });
      InPart(G, Main, [&] {
        SmallPressedFill(P);
        SmallPressedBorder(P);
      });
    } else {
      SmallPressedFill(P);
      SmallPressedBorder(P);
    }
  } else if (S.Checked && !Hot) {
    SmallCheckedFill(P);
    SmallCheckedBorder(P, Gm, F.Split);
  } else if (S.Checked && F.Split) {
    InPart(G, Drop, [&] {
      // The hover flag decides whether this part is veiled; a veil meant for the main part is
      // covered when that part is painted next.
      SmallHotFill(P, Gm, F.DropHot, C, true);
      SmallHotBorder(P, Gm, true);
    });
    InPart(G, Main, [&] {
      SmallCheckedHotFill(P);
      SmallCheckedHotBorder(P, Gm, true);
    });
  } else if (S.Checked) {
    SmallCheckedHotFill(P);
    SmallCheckedHotBorder(P, Gm, false);
  } else if (Hot) {
    SmallHotFill(P, Gm, F.DropHot, C, F.Split);
    SmallHotBorder(P, Gm, F.Split);
  }
}

// ---------------------------------------------------------------------------
// Group recipes
// ---------------------------------------------------------------------------

/// The split of a group member: the dividing line at X, the drop part dw wide, and the height
/// t of the normal face's upper band. A recipe painted over a part keeps the member's values.
struct TGroupGeometry {
  int X = 0;
  int DW = 0;
  // Goes into nested calls with the rest of the member's values. It depends on the height alone,
  // so a normal drop part has its bands at the same rows as its neighbours.
  int Third = 0;
};

// With 22 rows and an upper band of 8, the bands cover rows 0 to 7 and 8 to 20; row 21 is left as
// it was.
void GroupNormal(TGraphics& G, const TRect& Rc, const TGroupGeometry& Gg) {
  TFacePainter P(G, Rc);
  const int L = P.L, T = P.T, B = P.B, W = P.W, H = P.H, Tt = Gg.Third;
  P.Box(P.V(T, T + Tt, clrGroupFace1, clrGroupFace2), L, T, W, Tt);
  P.Box(P.V(T + Tt - 1, B, clrGroupFace3, clrGroupFace4), L, T + Tt, W, H - Tt - 1);
}

void GroupHot(TGraphics& G, const TRect& Rc, const TGroupGeometry& Gg, bool DropPressed, bool DropHot, bool Split) {
  TFacePainter P(G, Rc);
  const int L = P.L, T = P.T, R = P.R, B = P.B, X = Gg.X;
  // With a pressed drop part the hot bands end at column X, because that part gets the checked
  // bands further down.
  const int FW = (DropPressed && Split ? X + 1 : R) - L;
  // The hot, pressed and checked group bands use fixed row counts, unlike the small recipes, which
  // divide the height. Here they fill rows T + 1 to T + 19 whatever H is, so a change of the
  // member's height means changing these offsets too.
  P.Box(P.V(T, T + 10, clrGroupHotFace1, clrGroupHotFace2), L, T + 1, FW, 9);
  P.Box(P.V(T + 8, T + 20, clrGroupHotFace3, clrGroupHotFace4), L, T + 9, FW, 11);
  if (!Split) return;
  TRect Veiled;
  if (DropHot || DropPressed) {
    // When a caller passes just the drop part as the rectangle, L equals X and this veil has zero
    // width, so a hot drop part stays at full strength.
    Veiled = {L, T + 1, X, B - 1};
    if (DropPressed) {
      P.Box(P.V(T, T + 8, clrGroupCheckedFace1, clrGroupCheckedFace2), X - 1, T + 1, Gg.DW, 7);
      P.Box(P.V(T + 6, T + 21, clrGroupCheckedFace3, clrGroupCheckedFace4, clrGroupCheckedFace5), X - 1, T + 7, Gg.DW,
            14);
    }
  } else {
    Veiled = {X, T + 1, R - 1, B - 1};
  }
  P.Box(P.Solid(A(160, White)), Veiled.Left, Veiled.Top, Veiled.Width(), Veiled.Height());
  // Drawn after the bands and the veil, since both of them can touch the divider's columns.
  P.Line(P.Pen(P.VMirror(T, B - 1, clrGroupHotBorder1, clrGroupHotBorder2)), X, T, X, B - 1);
  P.Line(P.Pen(A(180, White)), X + 1, T + 1, X + 1, B - 2);
}

/// The dividing line of a pressed or checked-and-hot member's drop part, in the pressed border
/// colours, with its white companion.
void GroupDownDivider(TFacePainter& P, int X) {
  const int T = P.T, B = P.B;
  // The points are set directly because the shared gradient may still hold those of a nested
  // recipe that was painted just before.
  P.S.Gradient.SetLinePoints({double(X), double(T + 1)}, {double(X), double(B - 2)});
  SetMirrorBlend(P.S.Gradient, clrGroupDownBorder1, clrGroupDownBorder2);
  P.Line(P.Pen(P.S.Gradient), X, T, X, B - 1);
  P.Line(P.Pen(A(180, White)), X + 1, T + 1, X + 1, B - 2);
}

void GroupPressed(TGraphics& G, const TRect& Rc, const TGroupGeometry& Gg, bool Split) {
  TFacePainter P(G, Rc);
  const int L = P.L, T = P.T, R = P.R, B = P.B, X = Gg.X;
  const int FW = (Split ? X + 1 : R) - L;
  // Starts one column left of the face, where the clip hides it. For L = 0 and X = 27 the width is
  // 28, so the visible part is columns 0 to 26 and the divider follows at 27.
  P.Box(P.V(T, T + 9, clrGroupDownFace1, clrGroupDownFace2), L - 1, T + 1, FW, 8);
  P.Box(P.V(T + 7, T + 20, clrGroupDownFace3, clrGroupDownFace4, clrGroupDownFace5), L - 1, T + 8, FW, 12);
  if (!Split) return;
  // The drop part is painted as a small undivided hot face starting right of the divider. This
  // call reuses the shared brush and pen, so the divider is drawn after it and sets up its own.
  GroupHot(G, {X + 1, T, R, B}, Gg, false, false, false);
  GroupDownDivider(P, X);
}

void GroupChecked(TGraphics& G, const TRect& Rc, const TGroupGeometry& Gg, bool DropPressed, bool DropHot, bool Split) {
  TFacePainter P(G, Rc);
  const int L = P.L, T = P.T, R = P.R, B = P.B, X = Gg.X;
  // A pressed drop part belongs to the checked area, so the bands then run across the whole
  // member.
  const int FW = (Split && !DropPressed ? X + 1 : R) - L;
  P.Box(P.V(T, T + 8, clrGroupCheckedFace1, clrGroupCheckedFace2), L - 1, T + 1, FW, 7);
  P.Box(P.V(T + 6, T + 21, clrGroupCheckedFace3, clrGroupCheckedFace4, clrGroupCheckedFace5), L - 1, T + 7, FW, 14);
  if (!Split) return;
  const TRect Drop{X, T, R, B};
  if (!DropPressed && !DropHot) {
    // An idle drop part goes back to the normal face, overpainting column X; the divider at the
    // end of this method restores it.
    GroupNormal(G, Drop, Gg);
    P.Line(P.Pen(A(80, White)), X + 1, B - 2, R - 2, B - 2);
  } else if (DropHot) {
    GroupHot(G, Drop, Gg, false, true, true);
  } else {
    P.Line(P.Pen(A(200, White)), X + 1, T + 1, X + 1, B - 2);
  }
  // The nested calls leave the shared gradient at their own points and colours, so both are set
  // again before the divider is drawn.
  P.S.Gradient.SetLinePoints({double(X), double(T + 1)}, {double(X), double(B - 2)});
  SetMirrorBlend(P.S.Gradient, clrGroupCheckedBorder1, clrGroupCheckedBorder2);
  P.Line(P.Pen(P.S.Gradient), X, T, X, B - 1);
}

void GroupCheckedHot(TGraphics& G, const TRect& Rc, const TGroupGeometry& Gg, bool Split) {
  TFacePainter P(G, Rc);
  const int L = P.L, T = P.T, R = P.R, B = P.B, X = Gg.X;
  const int FW = (Split ? X + 1 : R) - L;
  P.Box(P.V(T, T + 9, clrGroupCheckedHotFace1, clrGroupCheckedHotFace2), L - 1, T + 1, FW, 8);
  P.V(T + 7, T + 20, clrGroupCheckedHotFace3, clrGroupCheckedHotFace5);
  // Puts the middle colour at 0.7 of the line: from T + 7 to T + 20 that is about row T + 16, so
  // the last change of colour is squeezed into the bottom rows.
  SetMidBlend(P.S.Gradient, 0.7, clrGroupCheckedHotFace3, clrGroupCheckedHotFace4, clrGroupCheckedHotFace5);
  P.Box(P.S.Gradient, L - 1, T + 8, FW, 12);
  if (!Split) return;
  // Painted as split with the pointer elsewhere, so the drop part is veiled. The hot divider this
  // call draws is then covered by the pressed one in the same two columns.
  GroupHot(G, {X + 1, T, R, B}, Gg, false, false, true);
  GroupDownDivider(P, X);
}

void PaintGroupFace(TGraphics& G, const TRect& Rc, const TThemeItemState& S) {
  enum { DropWidth = 13 };
  const TFaceFlags F = FlagsOf(S);
  const TSmallGeometry Sg = SmallGeometryOf(Rc, S, F);
  TGroupGeometry Gg;
  // With Rc from 0 to 60 and a 16-pixel-wide image, a split combo-large member has a drop part 40
  // wide and X = 20. Otherwise the width is 13 and X = 47, one column further right than on a
  // small face.
  Gg.DW = F.ComboLarge && F.Split ? Sg.D.Width() : DropWidth;
  Gg.X = Rc.Right - Gg.DW;
  // One third of the height, rounded down, plus one row: 22 rows give 8.
  Gg.Third = Rc.Height() / 3 + 1;
  const bool Hot = S.Hover != thNone;

  if (S.Down) {
    if (S.Checked && F.DropPressed) GroupChecked(G, Rc, Gg, F.DropPressed, F.DropHot, F.Split);
    else if (S.Checked) GroupPressed(G, Rc, Gg, F.Split);
    else if (F.DropPressed) GroupHot(G, Rc, Gg, true, false, F.Split);
    else GroupPressed(G, Rc, Gg, F.Split);
  } else if (S.Checked && Hot && F.DropHot) {
    GroupChecked(G, Rc, Gg, F.DropPressed, F.DropHot, F.Split);
  } else if (S.Checked && Hot) {
    // Reached when the pointer is on the main part; the hot drop part was handled in the branch
    // before.
    GroupCheckedHot(G, Rc, Gg, F.Split);
  } else if (S.Checked) {
    GroupChecked(G, Rc, Gg, F.DropPressed, F.DropHot, F.Split);
  } else if (Hot) {
    GroupHot(G, Rc, Gg, false, F.DropHot, F.Split);
  } else {
    // Unlike the other kinds, a group member has a face even when idle, which is why DrawFace lets
    // it past its first test.
    GroupNormal(G, Rc, Gg);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Faces
// ---------------------------------------------------------------------------

void DrawFace(TCanvas* Canvas, const TRect& Rect, const TThemeItemState& State, TFaceKind Kind) {
  // An idle or disabled large or small item has no face, so the canvas is left untouched.
  if (Kind != TFaceKind::fkGroup && (!State.Enabled || !(State.Down || State.Hover != thNone || State.Checked))) return;
  TThemeItemState S = State;
  // an open drop-down button without a drop part shows the checked face
  if ((S.ItemFlags & tifDropDown) && !(S.ItemFlags & tifSplit) && S.Down) {
    // Hover is cleared as well, because a checked state with the pointer over it would pick the
    // checked-and-hot recipes.
    S.Down = false;
    S.Hover = thNone;
    S.Checked = true;
  }
  auto PaintFace = [&S, Kind](TCanvas* On, const TRect& R) {
    TGraphics G(On);
    // The recipes depend on this clip: several fills and glows run past the rectangle's edges.
    G.SetClipRect(R);
    // A group member keeps a one-pixel rim of what was there before, while the other kinds are
    // whitened up to the edge. The translucent veils and glows blend with this white ground.
    const TRect Under = Kind == TFaceKind::fkGroup ? R.Inflate(-1, -1) : R;
    G.FillRectangle(TSolidBrush(White), Under.Left, Under.Top, Under.Width(), Under.Height());
    G.SetSmoothingMode(smHighQuality);
    switch (Kind) {
      case TFaceKind::fkLarge: PaintLargeFace(G, R, S); break;
      case TFaceKind::fkSmall: PaintSmallFace(G, R, S); break;
      case TFaceKind::fkGroup: PaintGroupFace(G, R, S); break;
    }
    G.ResetClip();
  };
  // A group member's edge blends with what lies under it; every other face starts white all
  // over, so its picture depends on its size, its state and the colours alone, and is painted
  // once for them at each place.
  if (Kind == TFaceKind::fkGroup || !Canvas || !Canvas->IsPainting()) return PaintFace(Canvas, Rect);
  // Built from the adjusted copy, so an open drop-down button is looked up by the checked state it
  // is painted in. If a recipe starts to read another field of the state, the field must be added
  // here, or faces that differ in it would share one picture.
  TPictureKey Key = NewPictureKey({uint32_t(Kind), S.ViewKind, S.ItemFlags, S.Enabled, S.Down, S.Hover, S.Checked,
                                   S.HasImage, uint32_t(S.ImageCX), uint32_t(S.ImageCY), S.Vertical, S.SplitPart,
                                   S.PopupParent, uint32_t(S.PopupIndent)});
  // Makes the colour scheme part of the key, so a picture stored under an earlier stamp is not
  // matched after the stamp changes.
  Key.push_back(ColorSchemeStamp());
  DrawOpaqueCached(Canvas, Rect, std::move(Key), PaintFace);
}

// Gives menu items the small hot face without a split. It paints on the caller's graphics as it
// stands: clip, smoothing and white ground are set up by DrawFace, not here.
void PaintMenuItemHotFace(TGraphics& Graphics, const TRect& Rect) {
  TFacePainter P(Graphics, Rect);
  // Fills the parameter and nothing more: with Split false both recipes return before they read
  // the geometry.
  const TSmallGeometry Plain{Rect, 0};
  SmallHotFill(P, Plain, false, false, false);
  SmallHotBorder(P, Plain, false);
}

}  // namespace vesk
