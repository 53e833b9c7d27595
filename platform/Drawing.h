#pragma once
// The drawing operations the painters use, on QPainter: a graphics object per paint call,
// paths that keep their points, solid, linear-gradient and glow brushes, pens, shapes, and
// text and images on the same surface.
//
// Pixel model: pixel centres lie at whole coordinates. A 1-pixel line at y = 22 covers row
// 22; an anti-aliased fill of (10, 10, 5, 5) half-covers its edge pixels; with smoothing off
// a fill covers exactly the pixels whose centres lie inside it (left and top edges included)
// and a 1-pixel line covers both of its end points.
//
// Coordinates are logical pixels. On a device with more pixels (a pixel ratio above 1) shapes
// are drawn at the device's resolution, and with smoothing off each logical pixel that the
// rules above cover becomes its whole block of device pixels: a 1-pixel line is as thick as a
// logical pixel and never smeared over a neighbouring row.
//
// Sections: colours and geometry · paths · brushes · pens · graphics object · scopes.

#include <VeskRibbon/Types.h>
#include <VeskRibbon/VeskExport.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

class QBrush;
class QRectF;
class QFont;
class QImage;
class QPainter;
class QPainterPath;
class QPixmap;

namespace vesk {

class TCanvas;
class TFont;

// ---------------------------------------------------------------------------
// Colours and geometry
// ---------------------------------------------------------------------------

/// A colour of the drawing operations: alpha in bits 24-31 (0 transparent, 255 opaque),
/// then red, green, blue. Drawn blended over the surface.
using TARGB = uint32_t;

/// The platform colour (0x00BBGGRR) of an ARGB colour; the alpha is dropped.
constexpr TColor ARGBToColor(TARGB C) {
  return static_cast<TColor>(((C >> 16) & 0xFF) | (C & 0xFF00) | ((C & 0xFF) << 16));
}
/// The ARGB colour of a platform colour (system colours resolved) with the given alpha.
VESK_PLATFORM_EXPORT TARGB ColorToARGB(TColor Color, uint8_t Alpha = 255);

/// A point with real coordinates.
struct VESK_PLATFORM_EXPORT TPointF {
  double X = 0;
  double Y = 0;
  constexpr bool operator==(const TPointF&) const = default;
};

/// A rectangle as the fill and outline calls take it: left, top, width, height.
struct VESK_PLATFORM_EXPORT TRectF {
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;
  constexpr bool operator==(const TRectF&) const = default;
};

/// 1 draws pixel-exact, without anti-aliasing (the default of a new graphics object);
/// 2 anti-aliases.
enum TSmoothingMode { smHighSpeed = 1, smHighQuality = 2 };

/// How overlapping parts of a figure are filled: alternate (odd-even) or winding.
enum class TFillMode { fmAlternate, fmWinding };

// ---------------------------------------------------------------------------
// Paths
// ---------------------------------------------------------------------------

/// A list of figures built from lines, arcs and ellipses that keeps the points it stores, the
/// way the painters read them back: two per line, and for an arc its start point and three
/// Bézier points per piece of at most 90 degrees (1 + 3n). Consecutive segments of one figure
/// are joined by a line; a segment that starts where the figure ends does not store that
/// point again.
class VESK_PLATFORM_EXPORT TGraphicsPath {
public:
  /// What a stored point is; ptCloseFlag marks the last point of a closed figure.
  enum TPointType : uint8_t { ptStart = 0, ptLine = 1, ptBezier = 3, ptTypeMask = 0x07, ptCloseFlag = 0x80 };

  explicit TGraphicsPath(TFillMode FillMode = TFillMode::fmAlternate) : FFillMode(FillMode) {}

  void AddLine(double X1, double Y1, double X2, double Y2);
  /// An open polyline through the points.
  void AddLines(std::span<const TPointF> Points);
  void AddLines(std::initializer_list<TPointF> Points) { AddLines(std::span(Points.begin(), Points.size())); }
  /// An arc of the ellipse inscribed in (X, Y, W, H), from StartAngle sweeping SweepAngle
  /// degrees, clockwise from +x on the screen (negative sweeps run anticlockwise). Angles are
  /// the directions seen from the centre. Sweeps beyond a full turn are cut to one.
  void AddArc(double X, double Y, double W, double H, double StartAngle, double SweepAngle);
  /// A closed figure of its own: the inscribed ellipse, starting at its rightmost point (13 points).
  void AddEllipse(double X, double Y, double W, double H);
  /// A closed figure of its own: four corners, clockwise from (X, Y).
  void AddRectangle(double X, double Y, double W, double H);
  /// Ends the current figure without closing it; the next segment starts a new one.
  void StartFigure();
  /// Closes the current figure back to its first point; the next segment starts a new one.
  void CloseFigure();
  /// Removes every figure; the fill mode becomes alternate again.
  void Reset();

  TFillMode FillMode() const { return FFillMode; }
  void SetFillMode(TFillMode Value) { FFillMode = Value; }
  int PointCount() const { return static_cast<int>(FPoints.size()); }
  /// The stored points in path order, Bézier control points included.
  const std::vector<TPointF>& Points() const { return FPoints; }
  const std::vector<uint8_t>& Types() const { return FTypes; }
  /// The whole path as Qt draws it.
  QPainterPath ToPainterPath() const;

private:
  void AddPoint(TPointF P, TPointType Type);
  /// The first point of a new segment: starts a figure or joins the last one by a line.
  void AddJoinPoint(TPointF P);

  TFillMode FFillMode;
  std::vector<TPointF> FPoints;
  std::vector<uint8_t> FTypes;
  bool FNewFigure = true;
};

// ---------------------------------------------------------------------------
// Brushes
// ---------------------------------------------------------------------------

/// What fills shapes. Brushes are values: a pen or a fill copies what it needs. (The canvas
/// has a TBrush and a TPen of its own for its plain fills and lines; these are the drawing
/// layer's.)
class VESK_PLATFORM_EXPORT TGPBrush {
public:
  virtual ~TGPBrush() = default;
  virtual std::unique_ptr<TGPBrush> Clone() const = 0;
  /// The brush as Qt draws it.
  virtual QBrush ToQBrush() const = 0;
  /// The brush as Qt draws it over a shape that covers Extent (shape space, strokes included).
  virtual QBrush ToQBrushOver(const QRectF& Extent) const;
  /// The region outside which the brush paints nothing, or null when it paints everywhere.
  virtual const QPainterPath* Bounds() const { return nullptr; }
};

/// One colour.
class VESK_PLATFORM_EXPORT TSolidBrush : public TGPBrush {
public:
  explicit TSolidBrush(TARGB Color) : FColor(Color) {}
  std::unique_ptr<TGPBrush> Clone() const override { return std::make_unique<TSolidBrush>(*this); }
  QBrush ToQBrush() const override;
  TARGB Color() const { return FColor; }
  void SetColor(TARGB Value) { FColor = Value; }

private:
  TARGB FColor;
};

/// Direction of a gradient built from a rectangle: 0 left to right, 1 top to bottom.
enum TLinearGradientMode { lgmHorizontal = 0, lgmVertical = 1 };

/// A gradient along the line from P1 to P2 that repeats (tiles) beyond both points: two end
/// colours, or a preset blend of colours at positions 0..1 that replaces them.
class VESK_PLATFORM_EXPORT TLinearGradientBrush : public TGPBrush {
public:
  TLinearGradientBrush(TPointF P1, TPointF P2, TARGB Color1, TARGB Color2);
  /// From the rectangle's left edge to its right edge (horizontal) or top to bottom (vertical).
  TLinearGradientBrush(const TRectF& Rect, TARGB Color1, TARGB Color2, TLinearGradientMode Mode);
  std::unique_ptr<TGPBrush> Clone() const override { return std::make_unique<TLinearGradientBrush>(*this); }
  QBrush ToQBrush() const override;
  /// A shape lying between P1 and P2 (to within half a pixel) shows the end colours in its
  /// first and last rows: sampled at 0 or 1, a repeating gradient's rounding may tip a row
  /// over to the other end's colour.
  QBrush ToQBrushOver(const QRectF& Extent) const override;

  TPointF StartPoint() const { return FP1; }
  TPointF EndPoint() const { return FP2; }
  void SetLinePoints(TPointF P1, TPointF P2);
  /// The two end colours; setting them drops a preset blend.
  void SetLinearColors(TARGB Color1, TARGB Color2);
  TARGB Color1() const { return FColor1; }
  TARGB Color2() const { return FColor2; }
  /// Colours at positions from 0 (P1) to 1 (P2), replacing the end colours. Raises Exception
  /// when the lists differ in length, hold fewer than two entries, or the positions leave 0..1
  /// or fall back; the brush is unchanged then.
  void SetPresetBlend(std::span<const TARGB> Colors, std::span<const double> Positions);
  void SetPresetBlend(std::initializer_list<TARGB> Colors, std::initializer_list<double> Positions) {
    SetPresetBlend(std::span(Colors.begin(), Colors.size()), std::span(Positions.begin(), Positions.size()));
  }
  /// The blend as colour-position pairs; the two end colours at 0 and 1 when no preset is set.
  const std::vector<std::pair<double, TARGB>>& Stops() const { return FStops; }

private:
  QBrush MakeQBrush(bool Repeat) const;
  TPointF FP1, FP2;
  TARGB FColor1, FColor2;
  std::vector<std::pair<double, TARGB>> FStops;
};

/// A glow over a path: the centre colour in the middle of the path, fading to the surround
/// colour at its rim; nothing outside the path. The gradient follows the ellipse inscribed in
/// the path's bounds, which is exact for ellipse paths.
class VESK_PLATFORM_EXPORT TPathGradientBrush : public TGPBrush {
public:
  explicit TPathGradientBrush(const TGraphicsPath& Path);
  ~TPathGradientBrush() override;
  TPathGradientBrush(const TPathGradientBrush& Other);
  TPathGradientBrush& operator=(const TPathGradientBrush&) = delete;
  std::unique_ptr<TGPBrush> Clone() const override { return std::make_unique<TPathGradientBrush>(*this); }
  QBrush ToQBrush() const override;
  const QPainterPath* Bounds() const override { return FShape.get(); }

  TARGB CenterColor() const { return FCenter; }
  void SetCenterColor(TARGB Value) { FCenter = Value; }
  TARGB SurroundColor() const { return FSurround; }
  void SetSurroundColor(TARGB Value) { FSurround = Value; }

private:
  std::unique_ptr<QPainterPath> FShape;
  TARGB FCenter = 0xFFFFFFFF;
  TARGB FSurround = 0xFFFFFFFF;
};

// ---------------------------------------------------------------------------
// Pens
// ---------------------------------------------------------------------------

/// What outlines shapes: a colour or a brush, with a width in pixels, centred on the outline.
class VESK_PLATFORM_EXPORT TGPPen {
public:
  explicit TGPPen(TARGB Color, double Width = 1.0);
  /// A pen that paints with a copy of the brush.
  explicit TGPPen(const TGPBrush& Brush, double Width = 1.0);
  TGPPen(const TGPPen& Other);
  TGPPen& operator=(const TGPPen& Other);
  ~TGPPen();

  double Width() const { return FWidth; }
  void SetWidth(double Value) { FWidth = Value; }
  /// Paints in one colour from now on.
  void SetColor(TARGB Color);
  /// Paints with a copy of the brush from now on.
  void SetBrush(const TGPBrush& Brush);
  const TGPBrush& Brush() const { return *FBrush; }

private:
  std::unique_ptr<TGPBrush> FBrush;
  double FWidth;
};

// ---------------------------------------------------------------------------
// Graphics object
// ---------------------------------------------------------------------------

// Text formats of DrawText; combine with |. Left, top and multi-line are the zero defaults.
inline constexpr uint32_t DT_LEFT = 0x0000;
inline constexpr uint32_t DT_TOP = 0x0000;
inline constexpr uint32_t DT_CENTER = 0x0001;
inline constexpr uint32_t DT_RIGHT = 0x0002;
/// Vertically centred; single-line text only.
inline constexpr uint32_t DT_VCENTER = 0x0004;
/// At the bottom of the rectangle; single-line text only.
inline constexpr uint32_t DT_BOTTOM = 0x0008;
/// Breaks lines at word boundaries to fit the width (multi-line text).
inline constexpr uint32_t DT_WORDBREAK = 0x0010;
/// One line; line breaks in the text are not honoured.
inline constexpr uint32_t DT_SINGLELINE = 0x0020;
/// Drawn outside the rectangle where it does not fit.
inline constexpr uint32_t DT_NOCLIP = 0x0100;
/// Measures only: the rectangle's right and bottom become those of the text; nothing is drawn.
inline constexpr uint32_t DT_CALCRECT = 0x0400;
/// '&' is shown as it is instead of underlining the next character.
inline constexpr uint32_t DT_NOPREFIX = 0x0800;
/// Single-line text too wide for the rectangle is cut and ends in an ellipsis.
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000;

/// What DrawText with DT_CALCRECT gives for Text in Font, measured for the screen without
/// painting: Rect's right and bottom become those of the text. Returns the text's height.
VESK_PLATFORM_EXPORT int MeasureText(const TFont& Font, const WideString& Text, TRect& Rect, uint32_t Format);

/// The drawing surface of one paint call, on a painter it borrows, with smoothing off until
/// SetSmoothingMode. Every call puts back what it changes on the painter but the clip, which
/// destruction puts back (open containers are ended first): the painter is left as it was.
/// Between calls the painter keeps its own transform, so canvas drawing and further graphics
/// objects on the same painter may be mixed with this one's.
/// Shapes follow the pixel model of this file; text and images are placed in whole pixels.
class VESK_PLATFORM_EXPORT TGraphics {
public:
  /// Raises Exception when Painter is null or not painting.
  explicit TGraphics(QPainter* Painter);
  /// On the painter the canvas is bound to; text takes the canvas's font, read at every text
  /// call, until SetFont chooses another. Raises Exception when Canvas is null or not painting.
  explicit TGraphics(TCanvas* Canvas);
  ~TGraphics();
  TGraphics(const TGraphics&) = delete;
  TGraphics& operator=(const TGraphics&) = delete;

  QPainter* Painter() const { return FPainter; }
  /// The canvas this object draws on, or nullptr when it was made from a painter.
  TCanvas* Canvas() const { return FCanvas; }

  /// Text drawn and measured from now on uses this font (copied), whatever the canvas's.
  void SetFont(const TFont& Font);

  TSmoothingMode SmoothingMode() const { return FMode; }
  void SetSmoothingMode(TSmoothingMode Mode);

  /// Clips every following drawing to the rectangle's pixels, replacing an earlier clip; the
  /// painter's own clip at construction still applies.
  void SetClipRect(const TRect& Rect);
  /// Back to the painter's clip at construction.
  void ResetClip();

  /// Saves smoothing, clip and text font; EndContainer restores them. Ending an outer container ends the
  /// inner ones too.
  using TContainer = int;
  TContainer BeginContainer();
  void EndContainer(TContainer Container);

  // Outlines with a pen (1-pixel pens cover both end points with smoothing off).
  void DrawLine(const TGPPen& Pen, double X1, double Y1, double X2, double Y2);
  /// An open polyline; fewer than two points draw nothing.
  void DrawLines(const TGPPen& Pen, std::span<const TPointF> Points);
  void DrawLines(const TGPPen& Pen, std::span<const TPoint> Points);
  void DrawLines(const TGPPen& Pen, std::initializer_list<TPointF> Points) {
    DrawLines(Pen, std::span(Points.begin(), Points.size()));
  }
  /// A closed outline through the points (pixel glyphs draw these with smoothing off).
  void DrawPolygon(const TGPPen& Pen, std::span<const TPointF> Points);
  void DrawPolygon(const TGPPen& Pen, std::span<const TPoint> Points);
  void DrawPolygon(const TGPPen& Pen, std::initializer_list<TPointF> Points) {
    DrawPolygon(Pen, std::span(Points.begin(), Points.size()));
  }
  /// The outline of (X, Y, W, H): it runs through X and X + W, Y and Y + H.
  void DrawRectangle(const TGPPen& Pen, double X, double Y, double W, double H);
  void DrawEllipse(const TGPPen& Pen, double X, double Y, double W, double H);
  void DrawPath(const TGPPen& Pen, const TGraphicsPath& Path);

  // Fills with a brush; empty or negative sizes draw nothing.
  void FillRectangle(const TGPBrush& Brush, double X, double Y, double W, double H);
  /// Fewer than three points draw nothing.
  void FillPolygon(const TGPBrush& Brush, std::span<const TPointF> Points, TFillMode Mode = TFillMode::fmAlternate);
  void FillPolygon(const TGPBrush& Brush, std::span<const TPoint> Points, TFillMode Mode = TFillMode::fmAlternate);
  void FillPolygon(const TGPBrush& Brush, std::initializer_list<TPointF> Points,
                   TFillMode Mode = TFillMode::fmAlternate) {
    FillPolygon(Brush, std::span(Points.begin(), Points.size()), Mode);
  }
  void FillEllipse(const TGPBrush& Brush, double X, double Y, double W, double H);
  void FillPath(const TGPBrush& Brush, const TGraphicsPath& Path);

  /// Draws text in the text font (see SetFont; else the canvas's, else the painter's) and the colour (alpha dropped, as text is
  /// drawn opaque) into Rect under the DT_ format flags; '&' underlines the next character
  /// and "&&" shows one ampersand unless DT_NOPREFIX. With DT_CALCRECT nothing is drawn and
  /// Rect's right and bottom become those of the text. Returns the height of the text.
  int DrawText(const WideString& Text, TRect& Rect, uint32_t Format, TARGB Color = 0xFF000000);
  /// Draws single-line text turned a quarter clockwise (reading downwards, as on vertical
  /// toolbars) into Rect: the format's horizontal flags place it along Rect's height, the
  /// vertical ones across its width. Same font, colour and prefix rules as DrawText.
  void DrawRotatedText(const WideString& Text, const TRect& Rect, uint32_t Format, TARGB Color = 0xFF000000);
  /// Width and height of the text on one line in the text font, '&' counted as it stands.
  TSize TextExtent(const WideString& Text) const;

  /// Draws the image with its top left at (X, Y); a disabled image is drawn greyed.
  void DrawImage(const QImage& Image, int X, int Y, bool Enabled = true);
  void DrawImage(const QPixmap& Image, int X, int Y, bool Enabled = true);
  /// Draws the image's shape (its opaque pixels) in one colour.
  void DrawImageShape(const QImage& Image, int X, int Y, TARGB Color);

private:
  QFont TextFont() const;
  /// Runs Draw with the painter in the shifted space of the pixel model and the smoothing mode;
  /// Stroke for lines and outlines, which the space of a dense device places apart from fills.
  template <class F>
  void InShapeSpace(bool Stroke, F&& Draw);
  /// Runs Draw, which strokes with Pen inside Bounds (logical pixels), in the shape space; on a
  /// dense device a thin pixel-exact outline covers the device blocks of the pixels it covers
  /// at ratio 1.
  template <class F>
  void StrokeSpace(const TGPPen& Pen, const QRectF& Bounds, F&& Draw);
  void StrokePath(const TGPPen& Pen, const QPainterPath& Shape);
  void FillShape(const TGPBrush& Brush, const QPainterPath& Shape);
  /// Runs Draw with the painter in whole-pixel canvas coordinates.
  template <class F>
  void InCanvasCoordinates(F&& Draw);

  struct TBaseState;
  QPainter* FPainter;
  TCanvas* FCanvas = nullptr;
  std::shared_ptr<QFont> FFont;  // set by SetFont; shared with the containers that saved it
  std::unique_ptr<TBaseState> FBase;  // the painter's transform and clip at construction
  TSmoothingMode FMode = smHighSpeed;
  bool FClipChanged = false;  // SetClipRect since construction or the last ResetClip
  double FRatio = 1;  // device pixels per logical pixel of the surface
  struct TSaved {
    TSmoothingMode Mode;
    std::shared_ptr<QFont> Font;
  };
  std::vector<TSaved> FSaved;  // one per open container
};

/// The image drawn greyed, as disabled images look: a washed-out grey with the same alpha.
VESK_PLATFORM_EXPORT QImage DisabledImage(const QImage& Image);

// ---------------------------------------------------------------------------
// Scopes
// ---------------------------------------------------------------------------

/// Switches the smoothing mode for a block and puts the previous one back when it ends.
class VESK_PLATFORM_EXPORT TSmoothingScope {
public:
  TSmoothingScope(TGraphics& Graphics, TSmoothingMode Mode) : FGraphics(Graphics), FSaved(Graphics.SmoothingMode()) {
    Graphics.SetSmoothingMode(Mode);
  }
  ~TSmoothingScope() { FGraphics.SetSmoothingMode(FSaved); }
  TSmoothingScope(const TSmoothingScope&) = delete;
  TSmoothingScope& operator=(const TSmoothingScope&) = delete;

private:
  TGraphics& FGraphics;
  TSmoothingMode FSaved;
};

/// A container for a block: smoothing and clip come back when the block ends.
class VESK_PLATFORM_EXPORT TContainerScope {
public:
  explicit TContainerScope(TGraphics& Graphics) : FGraphics(Graphics), FContainer(Graphics.BeginContainer()) {}
  ~TContainerScope() { FGraphics.EndContainer(FContainer); }
  TContainerScope(const TContainerScope&) = delete;
  TContainerScope& operator=(const TContainerScope&) = delete;

private:
  TGraphics& FGraphics;
  TGraphics::TContainer FContainer;
};

}  // namespace vesk
