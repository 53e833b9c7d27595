#pragma once
// Internal to the ribbon menu theme: the painting objects its theme objects share, and the
// face painters that the theme's operations call.

#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/TBXThemes.h>

namespace vesk {

/// One solid brush, one gradient brush and one pen, shared by every painter of the theme and
/// re-initialised in place for each band and line.
struct TThemeShared {
  TSolidBrush Solid{0xFFFFFFFF};
  TLinearGradientBrush Gradient{TPointF{0, 0}, TPointF{0, 1}, 0xFFFFFFFF, 0xFFFFFFFF};
  TGPPen Pen{0xFFFFFFFF, 1.0};
};

/// The shared objects; they exist while a theme object does. Raises Exception otherwise.
TThemeShared& ThemeShared();

enum class TFaceKind { fkLarge, fkSmall, fkGroup };

/// A button face with its common frame: large and small faces draw nothing for a disabled item
/// or one that is neither hot, pressed nor checked; an open drop-down without a drop part is
/// drawn checked; the face is clipped to Rect over an opaque white underlay (inset by one pixel
/// for group members) and anti-aliased.
void DrawFace(TCanvas* Canvas, const TRect& Rect, const TThemeItemState& State, TFaceKind Kind);
/// The hot face of a popup menu item on Graphics: the small hot fill and border of a plain item.
void PaintMenuItemHotFace(TGraphics& Graphics, const TRect& Rect);

}  // namespace vesk
