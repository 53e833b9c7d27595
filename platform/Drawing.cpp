// Sections: colours · paths · brushes · pens · graphics object · text · images.

#include <VeskRibbon/Drawing.h>

#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/TextCache.h>

#include <QBrush>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QRadialGradient>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace vesk {

namespace {

constexpr double Pi = 3.14159265358979323846;

QColor ToQColor(TARGB C) { return QColor::fromRgba(C); }
QPointF ToQPoint(TPointF P) { return {P.X, P.Y}; }

// cos and sin of an angle in degrees; exact at multiples of 90 degrees, so that an arc that
// ends on an axis meets the line that follows it exactly.
void CosSinDeg(double Deg, double& C, double& S) {
  const double Quarter = Deg / 90.0;
  if (Quarter == std::round(Quarter)) {
    static constexpr int Table[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const int K = static_cast<int>(((std::llround(Quarter) % 4) + 4) % 4);
    C = Table[K][0];
    S = Table[K][1];
    return;
  }
  C = std::cos(Deg * Pi / 180.0);
  S = std::sin(Deg * Pi / 180.0);
}

// Arc angles are directions seen from the centre; Bézier pieces work on the ellipse's
// parameter t with the point (cx + rx cos t, cy + ry sin t). Both agree on circles.
bool Degenerate(double Rx, double Ry) { return Rx == Ry || Rx == 0 || Ry == 0; }

void ParamCosSin(double Deg, double Rx, double Ry, double& C, double& S) {
  CosSinDeg(Deg, C, S);
  if (Degenerate(Rx, Ry)) return;
  const double X = Ry * C, Y = Rx * S, N = std::hypot(X, Y);
  C = X / N;
  S = Y / N;
}

double ParamAngle(double Deg, double Rx, double Ry) {
  const double A = Deg * Pi / 180.0;
  if (Degenerate(Rx, Ry)) return A;
  double T = std::atan2(Rx * std::sin(A), Ry * std::cos(A));
  // t lies in the same quadrant as the direction, so the nearest turn is the right one
  T += 2 * Pi * std::round((A - T) / (2 * Pi));
  return T;
}

}  // namespace

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------

TARGB ColorToARGB(TColor Color, uint8_t Alpha) {
  const uint32_t Rgb = static_cast<uint32_t>(ColorToRGB(Color));
  return (static_cast<TARGB>(Alpha) << 24) | ((Rgb & 0xFF) << 16) | (Rgb & 0xFF00) | ((Rgb >> 16) & 0xFF);
}

// ---------------------------------------------------------------------------
// Paths
// ---------------------------------------------------------------------------

void TGraphicsPath::AddPoint(TPointF P, TPointType Type) {
  FPoints.push_back(P);
  FTypes.push_back(Type);
}

void TGraphicsPath::AddJoinPoint(TPointF P) {
  if (FNewFigure || FPoints.empty()) {
    AddPoint(P, ptStart);
    FNewFigure = false;
    return;
  }
  const TPointF Last = FPoints.back();
  if (std::abs(Last.X - P.X) < 1e-9 && std::abs(Last.Y - P.Y) < 1e-9) return;
  AddPoint(P, ptLine);
}

void TGraphicsPath::AddLine(double X1, double Y1, double X2, double Y2) {
  AddJoinPoint({X1, Y1});
  AddPoint({X2, Y2}, ptLine);
}

void TGraphicsPath::AddLines(std::span<const TPointF> Points) {
  if (Points.empty()) return;
  AddJoinPoint(Points[0]);
  for (size_t I = 1; I < Points.size(); ++I) AddPoint(Points[I], ptLine);
}

void TGraphicsPath::AddArc(double X, double Y, double W, double H, double StartAngle, double SweepAngle) {
  const double Rx = W / 2, Ry = H / 2, Cx = X + Rx, Cy = Y + Ry;
  const double Sweep = std::clamp(SweepAngle, -360.0, 360.0);
  auto PointAt = [&](double Deg) {
    double C, S;
    ParamCosSin(Deg, Rx, Ry, C, S);
    return TPointF{Cx + Rx * C, Cy + Ry * S};
  };
  AddJoinPoint(PointAt(StartAngle));
  if (Sweep == 0) return;

  // pieces of 90 degrees from the start, the remainder last
  const int Pieces = std::max(1, static_cast<int>(std::ceil(std::abs(Sweep) / 90.0 - 1e-9)));
  const double Step = Sweep > 0 ? 90.0 : -90.0;
  for (int I = 0; I < Pieces; ++I) {
    const double A0 = StartAngle + I * Step;
    const double A1 = I == Pieces - 1 ? StartAngle + Sweep : A0 + Step;
    const double T0 = ParamAngle(A0, Rx, Ry), T1 = ParamAngle(A1, Rx, Ry);
    const double K = 4.0 / 3.0 * std::tan((T1 - T0) / 4);
    double C0, S0, C1, S1;
    ParamCosSin(A0, Rx, Ry, C0, S0);
    ParamCosSin(A1, Rx, Ry, C1, S1);
    const TPointF P0{Cx + Rx * C0, Cy + Ry * S0};
    const TPointF P3{Cx + Rx * C1, Cy + Ry * S1};
    AddPoint({P0.X - K * Rx * S0, P0.Y + K * Ry * C0}, ptBezier);
    AddPoint({P3.X + K * Rx * S1, P3.Y - K * Ry * C1}, ptBezier);
    AddPoint(P3, ptBezier);
  }
}

void TGraphicsPath::AddEllipse(double X, double Y, double W, double H) {
  StartFigure();
  AddArc(X, Y, W, H, 0, 360);
  CloseFigure();
}

void TGraphicsPath::AddRectangle(double X, double Y, double W, double H) {
  StartFigure();
  AddJoinPoint({X, Y});
  AddPoint({X + W, Y}, ptLine);
  AddPoint({X + W, Y + H}, ptLine);
  AddPoint({X, Y + H}, ptLine);
  CloseFigure();
}

void TGraphicsPath::StartFigure() { FNewFigure = true; }

void TGraphicsPath::CloseFigure() {
  if (!FNewFigure && !FTypes.empty()) FTypes.back() |= ptCloseFlag;
  FNewFigure = true;
}

void TGraphicsPath::Reset() {
  FPoints.clear();
  FTypes.clear();
  FNewFigure = true;
  FFillMode = TFillMode::fmAlternate;
}

QPainterPath TGraphicsPath::ToPainterPath() const {
  QPainterPath Path;
  Path.setFillRule(FFillMode == TFillMode::fmAlternate ? Qt::OddEvenFill : Qt::WindingFill);
  for (size_t I = 0; I < FPoints.size(); ++I) {
    switch (FTypes[I] & ptTypeMask) {
      case ptStart: Path.moveTo(ToQPoint(FPoints[I])); break;
      case ptBezier:
        if (I + 2 < FPoints.size()) {
          Path.cubicTo(ToQPoint(FPoints[I]), ToQPoint(FPoints[I + 1]), ToQPoint(FPoints[I + 2]));
          I += 2;
        }
        break;
      default: Path.lineTo(ToQPoint(FPoints[I])); break;
    }
    if (FTypes[I] & ptCloseFlag) Path.closeSubpath();
  }
  return Path;
}

// ---------------------------------------------------------------------------
// Brushes
// ---------------------------------------------------------------------------

QBrush TGPBrush::ToQBrushOver(const QRectF&) const { return ToQBrush(); }

QBrush TSolidBrush::ToQBrush() const { return QBrush(ToQColor(FColor)); }

TLinearGradientBrush::TLinearGradientBrush(TPointF P1, TPointF P2, TARGB Color1, TARGB Color2) : FP1(P1), FP2(P2) {
  SetLinearColors(Color1, Color2);
}

TLinearGradientBrush::TLinearGradientBrush(const TRectF& Rect, TARGB Color1, TARGB Color2, TLinearGradientMode Mode)
    : TLinearGradientBrush({Rect.X, Rect.Y},
                           Mode == lgmHorizontal ? TPointF{Rect.X + Rect.Width, Rect.Y} : TPointF{Rect.X, Rect.Y + Rect.Height},
                           Color1, Color2) {}

void TLinearGradientBrush::SetLinePoints(TPointF P1, TPointF P2) {
  FP1 = P1;
  FP2 = P2;
}

void TLinearGradientBrush::SetLinearColors(TARGB Color1, TARGB Color2) {
  FColor1 = Color1;
  FColor2 = Color2;
  FStops = {{0.0, Color1}, {1.0, Color2}};
}

void TLinearGradientBrush::SetPresetBlend(std::span<const TARGB> Colors, std::span<const double> Positions) {
  if (Colors.size() != Positions.size() || Colors.size() < 2)
    throw Exception(u"Gradient blend: " + IntToStr(static_cast<int64_t>(Colors.size())) + u" colors and " +
                    IntToStr(static_cast<int64_t>(Positions.size())) +
                    u" positions given; both lists need the same length of at least 2");
  for (size_t I = 0; I < Positions.size(); ++I)
    if (!(Positions[I] >= 0.0 && Positions[I] <= 1.0) || (I > 0 && Positions[I] < Positions[I - 1]))
      throw Exception(u"Gradient blend: position " + IntToStr(static_cast<int64_t>(I)) +
                      u" is outside 0..1 or smaller than the one before it");
  FStops.clear();
  for (size_t I = 0; I < Colors.size(); ++I) FStops.emplace_back(Positions[I], Colors[I]);
  FColor1 = Colors.front();
  FColor2 = Colors.back();
}

QBrush TLinearGradientBrush::MakeQBrush(bool Repeat) const {
  QLinearGradient G(ToQPoint(FP1), ToQPoint(FP2));
  G.setSpread(Repeat ? QGradient::RepeatSpread : QGradient::PadSpread);
  QGradientStops Stops;
  for (const auto& [Pos, Color] : FStops) Stops.append({Pos, ToQColor(Color)});
  G.setStops(Stops);
  return QBrush(G);
}

QBrush TLinearGradientBrush::ToQBrush() const { return MakeQBrush(true); }

QBrush TLinearGradientBrush::ToQBrushOver(const QRectF& Extent) const {
  // Within the band from P1 to P2 a padded gradient has the repeating one's colours; only the
  // samples that rounding puts a hair outside keep their end's colour instead of the other's.
  // A fill's edge rows, and a 1-pixel pen's pixels, have their centres within half a pixel of
  // the shape's bounds.
  constexpr double Tolerance = 0.5 + 1e-6;
  const double DX = FP2.X - FP1.X, DY = FP2.Y - FP1.Y;
  const double Length = std::hypot(DX, DY);
  if (!(Length > 1e-9)) return MakeQBrush(true);
  double Low = std::numeric_limits<double>::max(), High = std::numeric_limits<double>::lowest();
  for (const QPointF& C : {Extent.topLeft(), Extent.topRight(), Extent.bottomLeft(), Extent.bottomRight()}) {
    const double Along = ((C.x() - FP1.X) * DX + (C.y() - FP1.Y) * DY) / Length;
    Low = std::min(Low, Along);
    High = std::max(High, Along);
  }
  // (not-a-number extents fail both tests and repeat)
  return MakeQBrush(!(Low >= -Tolerance && High <= Length + Tolerance));
}

TPathGradientBrush::TPathGradientBrush(const TGraphicsPath& Path)
    : FShape(std::make_unique<QPainterPath>(Path.ToPainterPath())) {}

TPathGradientBrush::~TPathGradientBrush() = default;

TPathGradientBrush::TPathGradientBrush(const TPathGradientBrush& Other)
    : TGPBrush(Other), FShape(std::make_unique<QPainterPath>(*Other.FShape)), FCenter(Other.FCenter),
      FSurround(Other.FSurround) {}

QBrush TPathGradientBrush::ToQBrush() const {
  // a unit circle of gradient space, stretched onto the ellipse in the path's bounds
  const QRectF B = FShape->boundingRect();
  QRadialGradient G(QPointF(0, 0), 1.0);
  G.setColorAt(0, ToQColor(FCenter));
  G.setColorAt(1, ToQColor(FSurround));
  QBrush Brush(G);
  Brush.setTransform(QTransform(B.width() / 2, 0, 0, B.height() / 2, B.center().x(), B.center().y()));
  return Brush;
}

// ---------------------------------------------------------------------------
// Pens
// ---------------------------------------------------------------------------

TGPPen::TGPPen(TARGB Color, double Width) : FBrush(std::make_unique<TSolidBrush>(Color)), FWidth(Width) {}
TGPPen::TGPPen(const TGPBrush& Brush, double Width) : FBrush(Brush.Clone()), FWidth(Width) {}
TGPPen::TGPPen(const TGPPen& Other) : FBrush(Other.FBrush->Clone()), FWidth(Other.FWidth) {}
TGPPen::~TGPPen() = default;

TGPPen& TGPPen::operator=(const TGPPen& Other) {
  if (this != &Other) {
    FBrush = Other.FBrush->Clone();
    FWidth = Other.FWidth;
  }
  return *this;
}

void TGPPen::SetColor(TARGB Color) { FBrush = std::make_unique<TSolidBrush>(Color); }
void TGPPen::SetBrush(const TGPBrush& Brush) { FBrush = Brush.Clone(); }

// ---------------------------------------------------------------------------
// Graphics object
// ---------------------------------------------------------------------------

struct TGraphics::TBaseState {
  QTransform Transform;
  bool Clipping;
  QRegion Clip;
  bool WholePixels = false;  // the transform moves by whole pixels, nothing else
};

namespace {

// Qt samples pixel (i, j) at (i + 0.5, j + 0.5). Anti-aliased shapes move by exactly half a
// pixel, so pixel centres land on whole coordinates. Aliased shapes move by a hair less:
// Qt's aliased rules then cover the pixels whose centres lie inside, left and top edges
// included, and 1-pixel lines cover the pixels of their points.
constexpr double AntiAliasedShift = 0.5;
constexpr double AliasedShift = 31.0 / 64.0;
// On a device with more pixels than logical ones a logical pixel is a block of device pixels,
// and one shift cannot serve fills and lines alike: a fill's edges are pixel edges, a line
// runs through pixel centres. Each moves onto the device pixels of the logical pixels it
// covers at ratio 1 (the same device pixels QPainter gives a whole-number rectangle), by a
// hair past the block's edge so that no device pixel centre sits exactly on it.
constexpr double DeviceHair = 1.0 / 64.0;

// How far a shape moves on a device of the given ratio: lines and outlines (Stroke) onto the
// centres of their pixels, fills onto pixel edges.
double ShapeShift(bool AntiAliased, bool Stroke, double Ratio) {
  if (AntiAliased) return AntiAliasedShift;
  if (Ratio == 1.0) return AliasedShift;
  return (Stroke ? 0.5 : 0.0) + DeviceHair / Ratio;
}

// On a device whose ratio is no whole number (1.25, 1.5) a logical pixel is one or two device
// pixels wide, and anti-aliased shapes placed on logical pixels would be smeared over two
// device rows. Thin lines move to the centres of their pixels' device blocks, with a width of
// whole device pixels; fills of whole pixels cover their blocks.
bool IsFractional(double Ratio) { return Ratio != std::floor(Ratio); }

double DeviceLineWidth(double Ratio) { return std::max(1, qRound(Ratio)) / Ratio; }

// V in the shape space (pixel centres at whole numbers). A value far off any surface (or no
// number at all) has no device pixel to land on, and its index would not fit an int: it stays.
double SnapCentre(double V, double Ratio) {
  constexpr double FarOff = 1e9;
  if (!(std::abs(V * Ratio) < FarOff)) return V;
  const double Width = std::max(1, qRound(Ratio));
  const auto At = [&](double I) { return (qRound(I * Ratio) + Width / 2) / Ratio - AntiAliasedShift; };
  const double I = std::floor(V);
  return V == I ? At(I) : At(I) + (V - I) * (At(I + 1) - At(I));
}

// Whether V in the shape space lies on an edge between pixels.
bool OnPixelEdge(double V) {
  const double Edge = V + AntiAliasedShift;
  return std::abs(Edge - std::round(Edge)) < 1e-9;
}

// Whether the path is lines along rows and columns only.
bool IsRectilinear(const QPainterPath& Shape) {
  for (int I = 1; I < Shape.elementCount(); ++I) {
    const QPainterPath::Element E = Shape.elementAt(I), Before = Shape.elementAt(I - 1);
    if (E.isCurveTo() || E.type == QPainterPath::CurveToDataElement) return false;
    if (E.isLineTo() && E.x != Before.x && E.y != Before.y) return false;
  }
  return true;
}

QPainterPath SnapPath(QPainterPath Shape, double Ratio) {
  for (int I = 0; I < Shape.elementCount(); ++I) {
    const QPainterPath::Element E = Shape.elementAt(I);
    Shape.setElementPositionAt(I, SnapCentre(E.x, Ratio), SnapCentre(E.y, Ratio));
  }
  return Shape;
}

// Extent: the bounds of the outline's path. The pixels a thin pen takes have their centres
// within half a pixel of the path, and flat ends add nothing along it.
QPen ToQPen(const TGPPen& Pen, bool AntiAliased, const QRectF& Extent) {
  QPen P(Pen.Brush().ToQBrushOver(Extent), Pen.Width());
  // square ends on thin aliased lines cover the last point, which flat ends leave out
  P.setCapStyle(!AntiAliased && Pen.Width() <= 1.0 ? Qt::SquareCap : Qt::FlatCap);
  P.setJoinStyle(Qt::MiterJoin);
  return P;
}

// A pen of one pixel or less: Qt draws it aliased by its own thin-line rules.
bool IsThin(const TGPPen& Pen) { return Pen.Width() <= 1.0; }

// Qt's thin aliased lines may leave out an end point depending on their direction; glyphs need
// every point of a 1-pixel outline, so such outlines plot their points as well.
bool PlotsPoints(const TGPPen& Pen, bool AntiAliased) { return !AntiAliased && IsThin(Pen); }

// A thin anti-aliased outline moves onto whole device pixels (see SnapCentre).
bool SnapsStroke(TSmoothingMode Mode, const TGPPen& Pen, double Ratio) {
  return Mode == smHighQuality && IsThin(Pen) && IsFractional(Ratio);
}

QPolygonF ToQPolygon(std::span<const TPointF> Points) {
  QPolygonF Poly;
  Poly.reserve(static_cast<qsizetype>(Points.size()));
  for (const TPointF& P : Points) Poly.append(ToQPoint(P));
  return Poly;
}

std::vector<TPointF> ToPointsF(std::span<const TPoint> Points) {
  std::vector<TPointF> Exact;
  Exact.reserve(Points.size());
  for (const TPoint& P : Points) Exact.push_back({double(P.X), double(P.Y)});
  return Exact;
}

}  // namespace

TGraphics::TGraphics(QPainter* Painter) : FPainter(Painter) {
  if (!Painter || !Painter->isActive()) throw Exception(u"TGraphics: the painter is missing or not painting");
  // Shape calls put back what they change; only the clip is left changed, and the destructor
  // puts it back: no whole save of the painter's state, which costs more than most drawings.
  const bool Clipping = Painter->hasClipping();
  FBase = std::make_unique<TBaseState>(TBaseState{Painter->transform(), Clipping, Clipping ? Painter->clipRegion() : QRegion()});
  FRatio = DevicePixelRatio(Painter);
  const QTransform& T = FBase->Transform;
  FBase->WholePixels = T.type() <= QTransform::TxTranslate && T.dx() == std::floor(T.dx()) && T.dy() == std::floor(T.dy());
}

TGraphics::TGraphics(TCanvas* Canvas)
    : TGraphics(Canvas && Canvas->IsPainting() ? Canvas->Painter()
                                                : throw Exception(u"TGraphics: the canvas is missing or not painting")) {
  FCanvas = Canvas;
}

void TGraphics::SetFont(const TFont& Font) { FFont = std::make_shared<QFont>(Font.ToQFont()); }

QFont TGraphics::TextFont() const {
  if (FFont) return *FFont;
  if (FCanvas) return FCanvas->Font()->ToQFont();
  return FPainter->font();
}

TGraphics::~TGraphics() {
  for (size_t I = 0; I < FSaved.size(); ++I) FPainter->restore();
  if (FClipChanged) ResetClip();
}

// Between calls the painter keeps the transform it had at construction, so that canvas
// drawing and other graphics objects on the same painter see whole-pixel coordinates; each
// shape call moves into the shifted space for its own duration.
//
// A shape call changes only the smoothing hint, the transform, the pen and the brush, and puts
// back just those: a whole save and restore of the painter's state (clip included) would cost
// more than most of the shapes drawn.
template <class F>
void TGraphics::InShapeSpace(bool Stroke, F&& Draw) {
  struct TRestore {
    QPainter* P;
    QTransform Transform;
    QPen Pen;
    QBrush Brush;
    bool AntiAliased;
    ~TRestore() {
      P->setTransform(Transform);
      P->setPen(Pen);
      P->setBrush(Brush);
      if (P->testRenderHint(QPainter::Antialiasing) != AntiAliased) P->setRenderHint(QPainter::Antialiasing, AntiAliased);
    }
  };
  TRestore Restore{FPainter, FPainter->transform(), FPainter->pen(), FPainter->brush(),
                   FPainter->testRenderHint(QPainter::Antialiasing)};
  const bool AntiAliased = FMode == smHighQuality;
  const double Shift = ShapeShift(AntiAliased, Stroke, FRatio);
  if (Restore.AntiAliased != AntiAliased) FPainter->setRenderHint(QPainter::Antialiasing, AntiAliased);
  FPainter->setTransform(QTransform::fromTranslate(Shift, Shift) * FBase->Transform);
  Draw();
}

template <class F>
void TGraphics::StrokeSpace(const TGPPen& Pen, const QRectF& Bounds, F&& Draw) {
  if (FMode == smHighQuality || FRatio == 1.0 || !IsThin(Pen) || FBase->Transform.type() > QTransform::TxTranslate)
    return InShapeSpace(true, Draw);
  // Qt's rules for thin lines (which pixels a slope or a corner takes) hold at ratio 1 only, and
  // glyphs are drawn pixel by pixel with them: draw the outline at ratio 1 and cover each of its
  // pixels' device blocks. Only what can show is drawn.
  QRect Area = Bounds.toAlignedRect().adjusted(-2, -2, 2, 2);
  const QPointF Offset(FBase->Transform.dx(), FBase->Transform.dy());
  QRect Visible(QPoint(0, 0), QSize(FPainter->device()->width(), FPainter->device()->height()));
  Visible.translate(-Offset.toPoint());
  if (FPainter->hasClipping()) {
    FPainter->setTransform(FBase->Transform);
    Visible &= FPainter->clipBoundingRect().toAlignedRect();
  }
  Area &= Visible.adjusted(-1, -1, 1, 1);
  if (Area.isEmpty()) return;
  QImage Mask(Area.size(), QImage::Format_ARGB32_Premultiplied);
  Mask.fill(Qt::transparent);
  {
    QPainter MaskPainter(&Mask);
    struct TRestore {
      TGraphics& G;
      QPainter* Painter;
      QTransform Base;
      double Ratio;
      ~TRestore() {
        G.FPainter = Painter;
        G.FBase->Transform = Base;
        G.FRatio = Ratio;
      }
    } Restore{*this, std::exchange(FPainter, &MaskPainter),
              std::exchange(FBase->Transform, QTransform::fromTranslate(-Area.left(), -Area.top())),
              std::exchange(FRatio, 1.0)};
    InShapeSpace(true, Draw);
  }
  InCanvasCoordinates([&] {
    FPainter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    const double Hair = DeviceHair / FRatio;  // blocks as whole-number rectangles cover them
    FPainter->drawImage(QRectF(Area.left() + Hair, Area.top() + Hair, Area.width(), Area.height()), Mask);
  });
}

template <class F>
void TGraphics::InCanvasCoordinates(F&& Draw) {
  struct TRestore {
    QPainter* P;
    ~TRestore() { P->restore(); }
  };
  FPainter->save();
  TRestore Restore{FPainter};
  FPainter->setTransform(FBase->Transform);
  Draw();
}

void TGraphics::SetSmoothingMode(TSmoothingMode Mode) { FMode = Mode == smHighQuality ? smHighQuality : smHighSpeed; }

void TGraphics::SetClipRect(const TRect& Rect) {
  FPainter->setTransform(FBase->Transform);
  const QRect R(Rect.Left, Rect.Top, std::max(0, Rect.Width()), std::max(0, Rect.Height()));
  FClipChanged = true;
  if (FBase->Clipping) {
    FPainter->setClipRegion(FBase->Clip);
    FPainter->setClipRect(R, Qt::IntersectClip);
  } else {
    FPainter->setClipRect(R);
  }
}

void TGraphics::ResetClip() {
  FPainter->setTransform(FBase->Transform);
  if (FBase->Clipping) FPainter->setClipRegion(FBase->Clip);
  else FPainter->setClipping(false);
  FClipChanged = false;
}

TGraphics::TContainer TGraphics::BeginContainer() {
  FPainter->save();
  FSaved.push_back({FMode, FFont});
  return static_cast<TContainer>(FSaved.size()) - 1;
}

void TGraphics::EndContainer(TContainer Container) {
  // a container that is not open (ended already, or never begun) leaves everything as it is
  if (Container < 0) return;
  while (static_cast<TContainer>(FSaved.size()) > Container) {
    FPainter->restore();
    FMode = FSaved.back().Mode;
    FFont = std::move(FSaved.back().Font);
    FSaved.pop_back();
  }
}

void TGraphics::StrokePath(const TGPPen& Pen, const QPainterPath& Shape) {
  if (SnapsStroke(FMode, Pen, FRatio)) {
    const QPainterPath Snapped = SnapPath(Shape, FRatio);
    // Along rows and columns the line now covers whole device pixels: drawn without smoothing
    // it covers exactly those, where a smoothing rasterizer's rounding may leave an edge pixel
    // a shade short.
    struct TRestore {
      TSmoothingMode& Mode;
      TSmoothingMode Saved;
      ~TRestore() { Mode = Saved; }
    } Restore{FMode, FMode};
    if (IsRectilinear(Snapped)) FMode = smHighSpeed;
    return InShapeSpace(true, [&] {
      QPen P = ToQPen(Pen, true, Shape.boundingRect());
      P.setWidthF(DeviceLineWidth(FRatio));
      FPainter->setPen(P);
      FPainter->setBrush(Qt::NoBrush);
      FPainter->drawPath(Snapped);
    });
  }
  StrokeSpace(Pen, Shape.boundingRect(), [&] {
    FPainter->setPen(ToQPen(Pen, FMode == smHighQuality, Shape.boundingRect()));
    FPainter->setBrush(Qt::NoBrush);
    FPainter->drawPath(Shape);
  });
}

void TGraphics::FillShape(const TGPBrush& Brush, const QPainterPath& Shape) {
  InShapeSpace(false, [&] {
    if (const QPainterPath* Bounds = Brush.Bounds()) FPainter->fillPath(Shape.intersected(*Bounds), Brush.ToQBrush());
    else FPainter->fillPath(Shape, Brush.ToQBrushOver(Shape.boundingRect()));
  });
}

void TGraphics::DrawLine(const TGPPen& Pen, double X1, double Y1, double X2, double Y2) {
  if (SnapsStroke(FMode, Pen, FRatio)) {
    QPainterPath Line(QPointF(X1, Y1));
    Line.lineTo(X2, Y2);
    return StrokePath(Pen, Line);
  }
  const QRectF Extent = QRectF(QPointF(X1, Y1), QPointF(X2, Y2)).normalized();
  StrokeSpace(Pen, Extent, [&] {
    FPainter->setPen(ToQPen(Pen, FMode == smHighQuality, Extent));
    FPainter->drawLine(QPointF(X1, Y1), QPointF(X2, Y2));
    if (PlotsPoints(Pen, FMode == smHighQuality)) {
      FPainter->drawPoint(QPointF(X1, Y1));
      FPainter->drawPoint(QPointF(X2, Y2));
    }
  });
}

void TGraphics::DrawLines(const TGPPen& Pen, std::span<const TPointF> Points) {
  if (Points.size() < 2) return;
  const QPolygonF Poly = ToQPolygon(Points);
  if (SnapsStroke(FMode, Pen, FRatio)) {
    QPainterPath Lines;
    Lines.addPolygon(Poly);
    return StrokePath(Pen, Lines);
  }
  StrokeSpace(Pen, Poly.boundingRect(), [&] {
    FPainter->setPen(ToQPen(Pen, FMode == smHighQuality, Poly.boundingRect()));
    FPainter->drawPolyline(Poly);
    if (PlotsPoints(Pen, FMode == smHighQuality)) FPainter->drawPoints(Poly);
  });
}

void TGraphics::DrawLines(const TGPPen& Pen, std::span<const TPoint> Points) {
  const std::vector<TPointF> Exact = ToPointsF(Points);
  DrawLines(Pen, Exact);
}

void TGraphics::DrawPolygon(const TGPPen& Pen, std::span<const TPointF> Points) {
  if (Points.size() < 2) return;
  const QPolygonF Poly = ToQPolygon(Points);
  if (SnapsStroke(FMode, Pen, FRatio)) {
    QPainterPath Outline;
    Outline.addPolygon(Poly);
    Outline.closeSubpath();
    return StrokePath(Pen, Outline);
  }
  StrokeSpace(Pen, Poly.boundingRect(), [&] {
    FPainter->setPen(ToQPen(Pen, FMode == smHighQuality, Poly.boundingRect()));
    FPainter->setBrush(Qt::NoBrush);
    FPainter->drawPolygon(Poly);
    if (PlotsPoints(Pen, FMode == smHighQuality)) FPainter->drawPoints(Poly);
  });
}

void TGraphics::DrawPolygon(const TGPPen& Pen, std::span<const TPoint> Points) {
  const std::vector<TPointF> Exact = ToPointsF(Points);
  DrawPolygon(Pen, Exact);
}

void TGraphics::DrawRectangle(const TGPPen& Pen, double X, double Y, double W, double H) {
  if (W < 0 || H < 0) return;
  if (SnapsStroke(FMode, Pen, FRatio)) {
    QPainterPath Outline;
    Outline.addRect(QRectF(X, Y, W, H));
    return StrokePath(Pen, Outline);
  }
  StrokeSpace(Pen, QRectF(X, Y, W, H), [&] {
    FPainter->setPen(ToQPen(Pen, FMode == smHighQuality, QRectF(X, Y, W, H)));
    FPainter->setBrush(Qt::NoBrush);
    FPainter->drawRect(QRectF(X, Y, W, H));
  });
}

void TGraphics::DrawEllipse(const TGPPen& Pen, double X, double Y, double W, double H) {
  TGraphicsPath Path;
  Path.AddEllipse(X, Y, W, H);
  StrokePath(Pen, Path.ToPainterPath());
}

void TGraphics::DrawPath(const TGPPen& Pen, const TGraphicsPath& Path) { StrokePath(Pen, Path.ToPainterPath()); }

void TGraphics::FillRectangle(const TGPBrush& Brush, double X, double Y, double W, double H) {
  if (W <= 0 || H <= 0) return;
  if (FMode == smHighQuality && IsFractional(FRatio) && OnPixelEdge(X) && OnPixelEdge(Y) && OnPixelEdge(X + W) &&
      OnPixelEdge(Y + H)) {
    // Whole pixels, which a smoothed fill would blend into their neighbours where they are
    // not whole device pixels: the same pixels filled without smoothing are their blocks.
    FMode = smHighSpeed;
    FillRectangle(Brush, X + AntiAliasedShift, Y + AntiAliasedShift, W, H);
    FMode = smHighQuality;
    return;
  }
  if (Brush.Bounds()) {
    QPainterPath Shape;
    Shape.addRect(QRectF(X, Y, W, H));
    FillShape(Brush, Shape);
    return;
  }
  // One colour over whole pixels (every 1-pixel line and plain fill the painters draw) on a
  // surface of one device pixel per pixel: the pixels the model covers are the rectangle's own,
  // with or without smoothing, so the painter fills them as they are, in canvas coordinates.
  const double Edge = FMode == smHighQuality ? 0.5 : 0;
  const double Left = X + Edge, Top = Y + Edge;
  if (const auto* Solid = dynamic_cast<const TSolidBrush*>(&Brush);
      Solid && Left == std::floor(Left) && Top == std::floor(Top) && W == std::floor(W) && H == std::floor(H) &&
      std::max({std::abs(Left), std::abs(Top), W, H}) < MaxCoord && FRatio == 1.0 && FBase->WholePixels &&
      FPainter->transform() == FBase->Transform) {
    FPainter->fillRect(QRect(int(Left), int(Top), int(W), int(H)), ToQColor(Solid->Color()));
    return;
  }
  InShapeSpace(false, [&] { FPainter->fillRect(QRectF(X, Y, W, H), Brush.ToQBrushOver(QRectF(X, Y, W, H))); });
}

void TGraphics::FillPolygon(const TGPBrush& Brush, std::span<const TPointF> Points, TFillMode Mode) {
  if (Points.size() < 3) return;
  QPainterPath Shape;
  Shape.setFillRule(Mode == TFillMode::fmAlternate ? Qt::OddEvenFill : Qt::WindingFill);
  Shape.addPolygon(ToQPolygon(Points));
  Shape.closeSubpath();
  FillShape(Brush, Shape);
}

void TGraphics::FillPolygon(const TGPBrush& Brush, std::span<const TPoint> Points, TFillMode Mode) {
  std::vector<TPointF> Real;
  Real.reserve(Points.size());
  for (const TPoint& P : Points) Real.push_back({static_cast<double>(P.X), static_cast<double>(P.Y)});
  FillPolygon(Brush, std::span<const TPointF>(Real), Mode);
}

void TGraphics::FillEllipse(const TGPBrush& Brush, double X, double Y, double W, double H) {
  if (W <= 0 || H <= 0) return;
  TGraphicsPath Path;
  Path.AddEllipse(X, Y, W, H);
  FillShape(Brush, Path.ToPainterPath());
}

void TGraphics::FillPath(const TGPBrush& Brush, const TGraphicsPath& Path) { FillShape(Brush, Path.ToPainterPath()); }

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

namespace {
// The flags of multi-line text.
int MultiLineFlags(uint32_t Format) {
  int Flags = ((Format & DT_NOPREFIX) ? 0 : Qt::TextShowMnemonic) | Qt::AlignTop;
  Flags |= (Format & DT_CENTER) ? Qt::AlignHCenter : (Format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  if (Format & DT_WORDBREAK) Flags |= Qt::TextWordWrap;
  return Flags;
}

// DT_CALCRECT: Rect's right and bottom become those of the text; returns its height. Device
// nullptr measures for the screen.
int CalcTextRect(const QFont& Font, const QPaintDevice* Device, const WideString& Text, TRect& Rect, uint32_t Format) {
  if (Format & DT_SINGLELINE) {
    const int H = TextCache::LineHeight(Font, Device);
    Rect.Right = Rect.Left + TextCache::Advance(Font, Device, Text, !(Format & DT_NOPREFIX));
    Rect.Bottom = Rect.Top + H;
    return H;
  }
  const QFontMetrics Metrics = Device ? QFontMetrics(Font, Device) : QFontMetrics(Font);
  const QRect Box(Rect.Left, Rect.Top, std::max(0, Rect.Width()), std::max(0, Rect.Height()));
  const QRect Bounds = Metrics.boundingRect(Box, MultiLineFlags(Format), ShownText(Text));
  Rect.Right = Rect.Left + Bounds.width();
  Rect.Bottom = Rect.Top + Bounds.height();
  return Bounds.height();
}
}  // namespace

int MeasureText(const TFont& Font, const WideString& Text, TRect& Rect, uint32_t Format) {
  return CalcTextRect(Font.ToQFont(), nullptr, Text, Rect, Format);
}

int TGraphics::DrawText(const WideString& Text, TRect& Rect, uint32_t Format, TARGB Color) {
  const QFont Font = TextFont();
  const QPaintDevice* Device = FPainter->device();
  if (Format & DT_CALCRECT) return CalcTextRect(Font, Device, Text, Rect, Format);
  const int Prefix = (Format & DT_NOPREFIX) ? 0 : Qt::TextShowMnemonic;
  const QRect Box(Rect.Left, Rect.Top, std::max(0, Rect.Width()), std::max(0, Rect.Height()));

  if (!(Format & DT_SINGLELINE)) {
    const QString Source = ShownText(Text);
    const QFontMetrics Metrics(Font, Device);
    int Flags = MultiLineFlags(Format);
    const QRect Bounds = Metrics.boundingRect(Box, Flags, Source);
    Flags |= Qt::TextDontClip;  // clipping, when wanted, is the rectangle clip below
    InCanvasCoordinates([&] {
      if (!(Format & DT_NOCLIP)) FPainter->setClipRect(Box, Qt::IntersectClip);
      FPainter->setFont(Font);
      FPainter->setPen(ToQColor(Color | 0xFF000000));
      FPainter->drawText(Box, Flags, Source);
    });
    return Bounds.height();
  }

  // widths by advance, as TextExtent measures, so that measured and drawn text agree; a line
  // that fits is drawn from glyphs shaped once
  const int H = TextCache::LineHeight(Font, Device);
  int W = TextCache::Advance(Font, Device, Text, Prefix != 0);
  std::optional<QString> Elided;
  if ((Format & DT_END_ELLIPSIS) && W > Box.width()) {
    const QFontMetrics Metrics(Font, Device);
    Elided = Metrics.elidedText(ShownText(Text), Qt::ElideRight, Box.width(), Prefix);
    W = Metrics.horizontalAdvance(Prefix ? WithoutPrefixes(*Elided) : *Elided);
  }
  int X = Rect.Left, Y = Rect.Top;
  if (Format & DT_CENTER) X = Rect.Left + (Rect.Width() - W) / 2;
  else if (Format & DT_RIGHT) X = Rect.Right - W;
  if (Format & DT_VCENTER) Y = Rect.Top + (Rect.Height() - H) / 2;
  else if (Format & DT_BOTTOM) Y = Rect.Bottom - H;

  InCanvasCoordinates([&] {
    if (!(Format & DT_NOCLIP)) FPainter->setClipRect(Box, Qt::IntersectClip);
    FPainter->setFont(Font);
    FPainter->setPen(ToQColor(Color | 0xFF000000));
    if (!Elided && TextCache::DrawLine(*FPainter, Text, Prefix != 0, X, Y)) return;
    FPainter->drawText(QRect(X, Y, W, H), Prefix | Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                       Elided ? *Elided : ShownText(Text));
  });
  return H;
}

void TGraphics::DrawRotatedText(const WideString& Text, const TRect& Rect, uint32_t Format, TARGB Color) {
  // lay the text out in a box turned to match, in a space turned a quarter clockwise
  struct TRestore {
    QTransform& Target;
    QTransform Saved;
    ~TRestore() { Target = Saved; }
  } Restore{FBase->Transform, FBase->Transform};
  FBase->Transform = QTransform(0, 1, -1, 0, Rect.Right, Rect.Top) * Restore.Saved;
  TRect Turned{0, 0, Rect.Height(), Rect.Width()};
  DrawText(Text, Turned, (Format | DT_SINGLELINE) & ~DT_CALCRECT, Color);
}

TSize TGraphics::TextExtent(const WideString& Text) const {
  const QFont Font = TextFont();
  const QPaintDevice* Device = FPainter->device();
  return {std::min(TextCache::Advance(Font, Device, Text, false), MaxCoord), TextCache::LineHeight(Font, Device)};
}

// ---------------------------------------------------------------------------
// Images
// ---------------------------------------------------------------------------

QImage DisabledImage(const QImage& Image) {
  QImage Grey = Image.convertToFormat(QImage::Format_ARGB32);
  for (int Y = 0; Y < Grey.height(); ++Y) {
    auto* Line = reinterpret_cast<QRgb*>(Grey.scanLine(Y));
    for (int X = 0; X < Grey.width(); ++X) {
      const QRgb P = Line[X];
      const int Luma = (qRed(P) * 77 + qGreen(P) * 150 + qBlue(P) * 29) >> 8;
      const int V = 128 + Luma / 2;  // dark parts become mid grey, light parts stay light
      Line[X] = qRgba(V, V, V, qAlpha(P));
    }
  }
  return Grey;
}

void TGraphics::DrawImage(const QImage& Image, int X, int Y, bool Enabled) {
  InCanvasCoordinates([&] { FPainter->drawImage(QPoint(X, Y), Enabled ? Image : DisabledImage(Image)); });
}

void TGraphics::DrawImage(const QPixmap& Image, int X, int Y, bool Enabled) {
  if (Enabled) InCanvasCoordinates([&] { FPainter->drawPixmap(QPoint(X, Y), Image); });
  else DrawImage(Image.toImage(), X, Y, false);
}

void TGraphics::DrawImageShape(const QImage& Image, int X, int Y, TARGB Color) {
  QImage Shape(Image.size(), QImage::Format_ARGB32_Premultiplied);
  Shape.fill(Qt::transparent);
  {
    QPainter P(&Shape);
    P.drawImage(0, 0, Image);
    P.setCompositionMode(QPainter::CompositionMode_SourceIn);
    P.fillRect(Shape.rect(), ToQColor(Color));
  }
  InCanvasCoordinates([&] { FPainter->drawImage(QPoint(X, Y), Shape); });
}

}  // namespace vesk
