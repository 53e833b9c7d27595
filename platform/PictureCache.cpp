#include <VeskRibbon/PictureCache.h>

#include <VeskRibbon/Graphics.h>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace vesk {

namespace {

// Gradients are worked out from device positions, so an opaque picture is painted where it
// goes: on a scratch surface as large as the device up to the drawing, at most this many pixels.
constexpr qint64 MaxScratchPixels = qint64(4096) * 1024;

enum class TKind : uint8_t {
  kOpaque,  // covers its rectangle: copied over anything
  kOver,    // copied only over the pixels it was drawn over
  kDirect,  // an opaque drawing that left pixels clear: painted every time
};

// A drawing over what lay under it, with those pixels.
struct TOverPicture {
  QImage Under;
  QImage Drawn;

  int64_t Pixels() const { return int64_t(Drawn.width()) * Drawn.height() + int64_t(Under.width()) * Under.height(); }
};

// What lies under a part changes with the looks of what holds it (a chunk turning hot under
// its items' captions): a part over pixels keeps a picture for each of the last few.
constexpr size_t MaxOverPictures = 4;

struct TKeptPicture {
  TKind Kind = TKind::kDirect;
  QImage Drawn;                     // kOpaque
  std::vector<TOverPicture> Over;   // kOver: the last used first

  int64_t Pixels() const {
    int64_t N = int64_t(Drawn.width()) * Drawn.height();
    for (const TOverPicture& O : Over) N += O.Pixels();
    return N;
  }
};

struct TStore {
  std::map<TPictureKey, TKeptPicture> Pictures;
  int64_t Pixels = 0;

  const TKeptPicture& Keep(TPictureKey&& Key, TKeptPicture&& Picture) {
    auto It = Pictures.find(Key);
    if (It != Pictures.end()) {
      Pixels -= It->second.Pixels();
      Pictures.erase(It);
    }
    // a full store starts again
    if (Pixels + Picture.Pixels() > MaxPicturePixels || Pictures.size() >= MaxPictureCount) Clear();
    Pixels += Picture.Pixels();
    Key.shrink_to_fit();  // kept keys hold no room to grow
    return Pictures.emplace(std::move(Key), std::move(Picture)).first->second;
  }
  // Adds Picture first among the pictures over pixels kept under Key, the last used going
  // when there are more than MaxOverPictures.
  void KeepOver(TPictureKey&& Key, TOverPicture&& Picture) {
    auto It = Pictures.find(Key);
    if (It == Pictures.end() || It->second.Kind != TKind::kOver) {
      TKeptPicture Kept{TKind::kOver, {}, {}};
      Kept.Over.push_back(std::move(Picture));
      Keep(std::move(Key), std::move(Kept));
      return;
    }
    std::vector<TOverPicture>& Over = It->second.Over;
    if (Over.size() >= MaxOverPictures) {
      Pixels -= Over.back().Pixels();
      Over.pop_back();
    }
    if (Pixels + Picture.Pixels() > MaxPicturePixels) {
      Clear();
      TKeptPicture Kept{TKind::kOver, {}, {}};
      Kept.Over.push_back(std::move(Picture));
      Keep(std::move(Key), std::move(Kept));
      return;
    }
    Pixels += Picture.Pixels();
    Over.insert(Over.begin(), std::move(Picture));
  }
  void Clear() {
    Pictures.clear();
    Pixels = 0;
  }
};

TStore& Store() {
  static TStore S;
  return S;
}

QImage& Scratch() {
  static QImage S;
  return S;
}

// Where a drawing lands: the image the painter draws into and the device pixels of the
// drawing's rectangle there. A copied picture lands on exactly the pixels its drawing would
// cover only when the painter moves by whole device pixels and nothing else.
struct TPlace {
  const QImage* Target = nullptr;
  QRect Device;
};

bool PlaceOf(const TCanvas& Canvas, const QPainter& P, const TRect& Rect, TPlace& Place) {
  const int W = Rect.Width(), H = Rect.Height();
  if (W <= 0 || H <= 0 || int64_t(W) * H > MaxPictureArea) return false;
  const QTransform T = P.deviceTransform();
  if (T.type() > QTransform::TxTranslate || T.dx() != std::floor(T.dx()) || T.dy() != std::floor(T.dy())) return false;
  // the canvas worked the ratio out when its painting began (a widget's own answer asks its screen)
  if (Canvas.PixelRatio() != 1.0) return false;
  // Blending works out differently on surfaces of different formats: a picture is kept per
  // format of the image the painter draws on (a window's too).
  const QPaintDevice* Target = P.paintEngine() ? P.paintEngine()->paintDevice() : nullptr;
  if (!Target || Target->devType() != QInternal::Image) return false;
  const qint64 DX = qint64(T.dx()) + Rect.Left, DY = qint64(T.dy()) + Rect.Top;
  if (DX < 0 || DY < 0 || DX > INT32_MAX - W || DY > INT32_MAX - H) return false;
  Place.Target = static_cast<const QImage*>(Target);
  Place.Device = QRect(int(DX), int(DY), W, H);
  return true;
}

// The place goes first: keys of different places part at their first words.
void AddPlace(TPictureKey& Key, const TPlace& Place) {
  const QRect& D = Place.Device;
  Key.insert(Key.begin(), {uint32_t(D.x()), uint32_t(D.y()), uint32_t(D.width()), uint32_t(D.height()),
                           uint32_t(Place.Target->format())});
}

bool Opaque(const QImage& Picture) {
  for (int Y = 0; Y < Picture.height(); ++Y) {
    const auto* Line = reinterpret_cast<const QRgb*>(Picture.constScanLine(Y));
    for (int X = 0; X < Picture.width(); ++X)
      if (qAlpha(Line[X]) != 255) return false;
  }
  return true;
}

// Rows of an image's pixels: the first byte of a place and the step to the next row.
struct TRows {
  const uchar* At;
  qsizetype Step;
  size_t Bytes;  // of the part's width
};

TRows RowsOf(const QImage& Image, const QRect& Part) {
  const int Depth = Image.depth() / 8;
  return {Image.constBits() + Part.top() * Image.bytesPerLine() + qsizetype(Part.left()) * Depth, Image.bytesPerLine(),
          size_t(Part.width()) * Depth};
}

// Whether Part of the target holds the pixels Part.translated(-Origin) of Under.
bool SamePixels(const QImage& Target, const QRect& Part, const QImage& Under, const QPoint& Origin) {
  const TRows A = RowsOf(Target, Part), B = RowsOf(Under, Part.translated(-Origin));
  for (int Y = 0; Y < Part.height(); ++Y)
    if (std::memcmp(A.At + Y * A.Step, B.At + Y * B.Step, A.Bytes) != 0) return false;
  return true;
}

// Copies the pixels From of Picture to To in Target, a painter's device (same format).
void CopyPixels(const QImage& Picture, const QRect& From, const QImage& Target, const QPoint& To) {
  const TRows Source = RowsOf(Picture, From), Dest = RowsOf(Target, QRect(To, From.size()));
  // the painter draws into these very bytes; constBits does not detach them from it
  auto* At = const_cast<uchar*>(Dest.At);
  for (int Y = 0; Y < From.height(); ++Y) std::memcpy(At + Y * Dest.Step, Source.At + Y * Source.Step, Source.Bytes);
}

// Whether Region (one rectangle, the usual, or more) holds every pixel of R.
bool RegionHolds(const QRegion& Region, const QRect& R) {
  if (Region.rectCount() <= 1) return Region.boundingRect().contains(R);
  return (QRegion(R) - Region).isEmpty();
}

// Whether the painter's clip lets it draw on every pixel of Rect (logical coordinates), the
// paint event's region (the system clip, in device pixels) included: copied rows must not
// land outside it, on a child control's pixels or on pixels the event does not repaint.
bool ClipHolds(const QPainter& P, const TRect& Rect) {
  const QRect R(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
  if (P.hasClipping() && !RegionHolds(P.clipRegion(), R)) return false;
  const QPaintEngine* Engine = P.paintEngine();
  const QRegion System = Engine ? Engine->systemClip() : QRegion();
  return System.isEmpty() || RegionHolds(System, P.deviceTransform().mapRect(R));
}

// Whether a drawing of Device's pixels can show: a paint event's region (the system clip)
// may leave it out although it lies inside the region's bounding rectangle, the area the
// canvas knows of.
bool CanShow(const QPainter& P, const QRect& Device) {
  const QPaintEngine* Engine = P.paintEngine();
  const QRegion System = Engine ? Engine->systemClip() : QRegion();
  return System.isEmpty() || System.intersects(Device);
}

// The canvas's painter when pictures can stand in for its drawing of Rect, with the place
// Rect lands on; nullptr when the drawing must be painted.
QPainter* Usable(TCanvas* Canvas, const TRect& Rect, TPlace& Place) {
  QPainter* P = Canvas ? Canvas->Painter() : nullptr;
  if (!P || P->compositionMode() != QPainter::CompositionMode_SourceOver || P->opacity() != 1.0 ||
      !PlaceOf(*Canvas, *P, Rect, Place))
    return nullptr;
  return P;
}

// Copies the part Shown of Rect's picture into place. The picture replaces the pixels there,
// whatever their alpha; where the painter may draw on the whole part, its rows are copied
// straight into the image it draws on, as its own drawing would write them.
void Put(QPainter& P, const TPlace& Place, const TRect& Rect, const TRect& Shown, const QImage& Picture) {
  if (Shown.IsEmpty()) return;
  const QRect From(Shown.Left - Rect.Left, Shown.Top - Rect.Top, Shown.Width(), Shown.Height());
  const QPoint To = Place.Device.topLeft() + From.topLeft();
  if (Place.Target->rect().contains(QRect(To, From.size())) && ClipHolds(P, Shown))
    return CopyPixels(Picture, From, *Place.Target, To);
  P.setCompositionMode(QPainter::CompositionMode_Source);
  P.drawImage(QPoint(Shown.Left, Shown.Top), Picture, From);
  P.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Paints Paint's drawing of Rect as it lands on Device of an image of Format, alone on a
// scratch surface; the picture when it covers Device with opaque colours, else a null image.
QImage PaintOpaquePicture(TCanvas* Canvas, const TRect& Rect, const QRect& Device, QImage::Format Format,
                          const TPicturePaint& Paint) {
  QImage& S = Scratch();
  const int Right = Device.right() + 1, Bottom = Device.bottom() + 1;
  if (S.width() < Right || S.height() < Bottom || S.format() != Format)
    S = QImage(std::max(S.width(), Right), std::max(S.height(), Bottom), Format);
  {
    QPainter On(&S);
    On.setCompositionMode(QPainter::CompositionMode_Source);
    On.fillRect(Device, Qt::transparent);
    On.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // the canvas's coordinates land on the device pixels they have where the drawing goes
    On.setTransform(QTransform::fromTranslate(Device.x() - Rect.Left, Device.y() - Rect.Top));
    TCanvas PictureCanvas;
    PictureCanvas.SetFont(Canvas->Font());
    TCanvasPainting Bound(PictureCanvas, On, Rect);
    Paint(&PictureCanvas, Rect);
  }
  QImage Picture = S.copy(Device);
  if (Picture.hasAlphaChannel() && !Opaque(Picture.convertToFormat(QImage::Format_ARGB32))) return {};
  return Picture;
}

// The opaque picture kept under Key, painted and kept first when there is none: kDirect when
// the drawing is not opaque (it is then drawn where it goes each time).
const TKeptPicture& KeptOpaquePicture(TPictureKey&& Key, TCanvas* Canvas, const TRect& Rect, const QRect& Device,
                                      QImage::Format Format, const TPicturePaint& Paint) {
  TStore& Cache = Store();
  if (auto It = Cache.Pictures.find(Key); It != Cache.Pictures.end() && It->second.Kind != TKind::kOver)
    return It->second;
  QImage Picture = PaintOpaquePicture(Canvas, Rect, Device, Format, Paint);
  if (Picture.isNull()) return Cache.Keep(std::move(Key), TKeptPicture{TKind::kDirect, {}, {}});
  return Cache.Keep(std::move(Key), TKeptPicture{TKind::kOpaque, std::move(Picture), {}});
}

}  // namespace

void DrawOpaqueCached(TCanvas* Canvas, const TRect& Rect, TPictureKey Key, const TPicturePaint& Paint) {
  TPlace Place;
  QPainter* P = Usable(Canvas, Rect, Place);
  if (!P) return Paint(Canvas, Rect);
  const QRect Device = Place.Device;
  if (!CanShow(*P, Device)) return;
  const QImage::Format Format = Place.Target->format();
  if (qint64(Device.right() + 1) * (Device.bottom() + 1) > MaxScratchPixels) return Paint(Canvas, Rect);
  AddPlace(Key, Place);
  const TKeptPicture& Kept = KeptOpaquePicture(std::move(Key), Canvas, Rect, Device, Format, Paint);
  if (Kept.Kind == TKind::kDirect) return Paint(Canvas, Rect);
  Put(*P, Place, Rect, IntersectRect(Rect, Canvas->ClipRect()), Kept.Drawn);
}

void DrawStretchedCached(TCanvas* Canvas, const TRect& Rect, TPictureKey Key, int LeftKeep, int RightKeep,
                         const TPicturePaint& Paint) {
  const int Width = Rect.Width();
  if (LeftKeep < 0 || RightKeep < 0 || LeftKeep > MaxStretchKeep || RightKeep > MaxStretchKeep ||
      Width <= LeftKeep + 1 + RightKeep)
    return Paint(Canvas, Rect);
  TPlace Place;
  QPainter* P = Usable(Canvas, Rect, Place);
  if (!P || Place.Target->depth() != 32) return Paint(Canvas, Rect);
  // What falls outside the image (a control reaching past its window) is not written.
  const QPoint Origin = Place.Device.topLeft();
  const TRect OnImage = Bounds(Rect.Left - Origin.x(), Rect.Top - Origin.y(), Place.Target->width(), Place.Target->height());
  const TRect Shown = IntersectRect(IntersectRect(Rect, Canvas->ClipRect()), OnImage);
  if (Shown.IsEmpty()) return;
  // The pixels go straight into the image: the painter's own clip must let it draw on all of
  // them; of the paint event's region (device pixels), only the rectangles it holds are written.
  const QRect ShownArea(Shown.Left, Shown.Top, Shown.Width(), Shown.Height());
  if (P->hasClipping() && !RegionHolds(P->clipRegion(), ShownArea)) return Paint(Canvas, Rect);
  // The model: the drawing at its narrowest, on the same device rows and first column.
  const int ModelWidth = LeftKeep + 1 + RightKeep;
  const TRect Model{Rect.Left, Rect.Top, Rect.Left + ModelWidth, Rect.Bottom};
  const QRect Device(Place.Device.topLeft(), QSize(ModelWidth, Place.Device.height()));
  if (qint64(Device.right() + 1) * (Device.bottom() + 1) > MaxScratchPixels) return Paint(Canvas, Rect);
  const QImage::Format Format = Place.Target->format();
  Key.insert(Key.begin(), {uint32_t(Device.x()), uint32_t(Device.y()), uint32_t(LeftKeep), uint32_t(RightKeep),
                           uint32_t(Device.height()), uint32_t(Format), 0xFFFFFFFFu});
  const TKeptPicture& Kept = KeptOpaquePicture(std::move(Key), Canvas, Model, Device, Format, Paint);
  if (Kept.Kind == TKind::kDirect) return Paint(Canvas, Rect);
  // Each shown row: the model's first LeftKeep pixels, its middle pixel repeated, its last
  // RightKeep pixels, each where it lands in the whole drawing.
  const QImage& M = Kept.Drawn;
  const int Stretch = Rect.Right - RightKeep;  // the first column of the right end
  auto* Bits = const_cast<uchar*>(Place.Target->constBits());  // the painter draws into these very bytes
  const qsizetype Step = Place.Target->bytesPerLine();
  auto Compose = [&](const TRect& Part) {
    for (int Y = Part.Top; Y < Part.Bottom; ++Y) {
      const auto* From = reinterpret_cast<const uint32_t*>(M.constScanLine(Y - Rect.Top));
      auto* To = reinterpret_cast<uint32_t*>(Bits + qsizetype(Origin.y() + Y - Rect.Top) * Step) + (Origin.x() - Rect.Left);
      int X = Part.Left;
      for (; X < Part.Right && X < Rect.Left + LeftKeep; ++X) To[X] = From[X - Rect.Left];
      const int MiddleEnd = std::min(Part.Right, Stretch);
      if (X < MiddleEnd) {
        std::fill(To + X, To + MiddleEnd, From[LeftKeep]);
        X = MiddleEnd;
      }
      for (; X < Part.Right; ++X) To[X] = From[ModelWidth - (Rect.Right - X)];
    }
  };
  const QPaintEngine* Engine = P->paintEngine();
  const QRegion System = Engine ? Engine->systemClip() : QRegion();
  if (System.isEmpty()) return Compose(Shown);
  // the region's rectangles in the drawing's coordinates
  const int DX = Origin.x() - Rect.Left, DY = Origin.y() - Rect.Top;
  for (const QRect& R : System)
    if (const TRect Part = IntersectRect(Shown, Bounds(R.x() - DX, R.y() - DY, R.width(), R.height())); !Part.IsEmpty())
      Compose(Part);
}

void DrawCached(TCanvas* Canvas, const TRect& Rect, TPictureKey Key, const TPicturePaint& Paint) {
  TPlace Place;
  QPainter* P = Usable(Canvas, Rect, Place);
  if (!P || !Place.Target->rect().contains(Place.Device)) return Paint(Canvas, Rect);
  const TRect Shown = IntersectRect(Rect, Canvas->ClipRect());
  if (Shown.IsEmpty()) return;
  AddPlace(Key, Place);
  TStore& Cache = Store();
  const QPoint Origin = Place.Device.topLeft();
  const QRect Part(Origin.x() + Shown.Left - Rect.Left, Origin.y() + Shown.Top - Rect.Top, Shown.Width(), Shown.Height());
  if (!CanShow(*P, Part)) return;
  auto It = Cache.Pictures.find(Key);
  if (It != Cache.Pictures.end() && It->second.Kind == TKind::kOver) {
    std::vector<TOverPicture>& Over = It->second.Over;
    for (size_t K = 0; K < Over.size(); ++K)
      if (SamePixels(*Place.Target, Part, Over[K].Under, Origin)) {
        // the one used goes first
        std::rotate(Over.begin(), Over.begin() + qsizetype(K), Over.begin() + qsizetype(K) + 1);
        return Put(*P, Place, Rect, Shown, Over.front().Drawn);
      }
  }
  // A picture is taken only of a drawing that reaches every pixel of its rectangle.
  if (Shown != Rect || !ClipHolds(*P, Rect)) return Paint(Canvas, Rect);
  QImage Under = Place.Target->copy(Place.Device);
  Paint(Canvas, Rect);
  Cache.KeepOver(std::move(Key), TOverPicture{std::move(Under), Place.Target->copy(Place.Device)});
}

TPictureKey NewPictureKey(std::initializer_list<uint32_t> Words) {
  // the place's words, a caption of 60 units and a font name of 30
  constexpr size_t Room = 5 + 61 + 35;
  TPictureKey Key;
  Key.reserve(Words.size() + Room);
  Key.insert(Key.end(), Words);
  return Key;
}

void AppendToKey(TPictureKey& Key, std::u16string_view Text) {
  Key.reserve(Key.size() + Text.size() + 1);
  Key.push_back(uint32_t(Text.size()));
  for (char16_t C : Text) Key.push_back(C);
}

void DropPictures() { Store().Clear(); }

int64_t PicturePixels() { return Store().Pixels; }

}  // namespace vesk
