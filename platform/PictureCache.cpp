#include "PictureCache.h"

#include "Graphics.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <map>

namespace vesk {

namespace {

// Enough for every face of a few ribbons in every state; a full cache starts again.
constexpr size_t MaxPictures = 512;
// Larger drawings are painted where they go.
constexpr int MaxSide = 512;
// Gradients are worked out from device positions, so a picture is painted where it goes: on a
// scratch surface as large as the device up to the drawing, at most this many pixels.
constexpr qint64 MaxScratchPixels = qint64(4096) * 1024;

using TPictures = std::map<std::vector<uint32_t>, QImage>;

TPictures& Pictures() {
  static TPictures P;
  return P;
}

QImage& Scratch() {
  static QImage S;
  return S;
}

// A copied picture lands on exactly the pixels its drawing would cover only when the painter
// moves by whole device pixels and nothing else.
bool WholePixels(const QPainter& P) {
  const QTransform T = P.deviceTransform();
  return T.type() <= QTransform::TxTranslate && T.dx() == std::floor(T.dx()) && T.dy() == std::floor(T.dy()) &&
         P.device() && P.device()->devicePixelRatio() == 1.0;
}

bool Opaque(const QImage& Picture) {
  for (int Y = 0; Y < Picture.height(); ++Y) {
    const auto* Line = reinterpret_cast<const QRgb*>(Picture.constScanLine(Y));
    for (int X = 0; X < Picture.width(); ++X)
      if (qAlpha(Line[X]) != 255) return false;
  }
  return true;
}

}  // namespace

void DrawOpaqueCached(TCanvas* Canvas, const TRect& Rect, std::vector<uint32_t> Key,
                      const std::function<void(TCanvas* Canvas, const TRect& Rect)>& Paint) {
  QPainter* P = Canvas ? Canvas->Painter() : nullptr;
  const int W = Rect.Width(), H = Rect.Height();
  if (!P || W <= 0 || H <= 0 || W > MaxSide || H > MaxSide || !WholePixels(*P)) return Paint(Canvas, Rect);
  // Blending works out differently on surfaces of different formats: the scratch surface
  // takes the format of the image the painter draws on (a window's too).
  const QPaintDevice* Target = P->paintEngine() ? P->paintEngine()->paintDevice() : nullptr;
  if (!Target || Target->devType() != QInternal::Image) return Paint(Canvas, Rect);
  const QImage::Format Format = static_cast<const QImage*>(Target)->format();
  const QTransform T = P->deviceTransform();
  const qint64 DX = qint64(T.dx()) + Rect.Left, DY = qint64(T.dy()) + Rect.Top;
  if (DX < 0 || DY < 0 || (DX + W) * (DY + H) > MaxScratchPixels) return Paint(Canvas, Rect);
  for (qint64 Word : {DX, DY, qint64(W), qint64(H), qint64(Format)}) Key.push_back(uint32_t(Word));
  TPictures& Cache = Pictures();
  auto It = Cache.find(Key);
  if (It == Cache.end()) {
    QImage& S = Scratch();
    const int Right = int(DX) + W, Bottom = int(DY) + H;
    if (S.width() < Right || S.height() < Bottom || S.format() != Format)
      S = QImage(std::max(S.width(), Right), std::max(S.height(), Bottom), Format);
    const QRect Device(int(DX), int(DY), W, H);
    {
      QPainter On(&S);
      On.setCompositionMode(QPainter::CompositionMode_Source);
      On.fillRect(Device, Qt::transparent);
      On.setCompositionMode(QPainter::CompositionMode_SourceOver);
      // the canvas's coordinates land on the device pixels they have where the drawing goes
      On.setTransform(QTransform::fromTranslate(T.dx(), T.dy()));
      TCanvas PictureCanvas;
      PictureCanvas.SetFont(Canvas->Font());
      TCanvasPainting Bound(PictureCanvas, On, Rect);
      Paint(&PictureCanvas, Rect);
    }
    const QImage Picture = S.copy(Device);
    if (Picture.hasAlphaChannel() && !Opaque(Picture.convertToFormat(QImage::Format_ARGB32))) return Paint(Canvas, Rect);
    if (Cache.size() >= MaxPictures) Cache.clear();
    It = Cache.emplace(std::move(Key), Picture).first;
  }
  P->drawImage(QPoint(Rect.Left, Rect.Top), It->second);
}

}  // namespace vesk
