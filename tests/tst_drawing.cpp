// Drawing operations: the pixel model, smoothing and containers, stored path points,
// brushes, fill rules, clipping, text and images, probed on QImage pixels.

#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/PictureCache.h>
#include <VeskRibbon/TextCache.h>

#include <QPainter>
#include <QtTest>

#include <functional>

using namespace vesk;

namespace {

constexpr TARGB Black = 0xFF000000;
constexpr TARGB Red = 0xFFFF0000;
constexpr TARGB Blue = 0xFF0000FF;

// Paints on a white 60 x 40 image through a graphics object and returns the image.
QImage Paint(const std::function<void(TGraphics&)>& Draw, QSize Size = {60, 40}) {
  QImage Image(Size, QImage::Format_ARGB32);
  Image.fill(Qt::white);
  QPainter Painter(&Image);
  TGraphics G(&Painter);
  Draw(G);
  return Image;
}

// How much black covers a pixel drawn over white: 0 none, 255 full.
int Ink(const QImage& Image, int X, int Y) { return 255 - qGreen(Image.pixel(X, Y)); }

bool Near(TPointF A, TPointF B) { return std::abs(A.X - B.X) < 1e-6 && std::abs(A.Y - B.Y) < 1e-6; }

QString Describe(const std::vector<TPointF>& Points) {
  QStringList L;
  for (const TPointF& P : Points) L << QStringLiteral("(%1, %2)").arg(P.X).arg(P.Y);
  return L.join(u' ');
}

// Bounding box of the pixels that are not white.
QRect InkBox(const QImage& Image) {
  QRect Box;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X)
      if (Image.pixel(X, Y) != qRgb(255, 255, 255)) Box |= QRect(X, Y, 1, 1);
  return Box;
}

}  // namespace

class TstDrawing : public QObject {
  Q_OBJECT

private slots:
  void pixelModel_data();
  void pixelModel();
  void smoothingAndContainersRestore();
  void arcStoresBezierPoints_data();
  void arcStoresBezierPoints();
  void segmentsJoinWithoutRepeatingPoints();
  void twoColourGradientTiles();
  void presetBlend();
  void glowBrushStaysInsideItsEllipse();
  void alternateFillLeavesOverlapEmpty();
  void clipAndReset();
  void textEllipsisAndMnemonics();
  void textAlignment();
  void disabledImageIsGrey();
  void canvasFontAndMixedDrawing();
  void aliasedLinesCoverBothEnds_data();
  void aliasedLinesCoverBothEnds();
  void rotatedTextRunsDownwards();
  void cachedTextDrawsAsThePainterDoes();
  void cachedPicturesMatchTheDrawing();
  void picturesOverPixelsFollowWhatLiesUnder();
};

// Each row: what to draw, then pixels with their expected ink (tolerance 40 for blending).
void TstDrawing::pixelModel_data() {
  QTest::addColumn<std::function<void(TGraphics&)>>("draw");
  QTest::addColumn<QList<QPoint>>("pixels");
  QTest::addColumn<QList<int>>("ink");

  QTest::newRow("anti-aliased 1-pixel line at y = 22 fills row 22 only")
      << std::function<void(TGraphics&)>([](TGraphics& G) {
           G.SetSmoothingMode(smHighQuality);
           G.DrawLine(TGPPen(Black), 10, 22, 30, 22);
         })
      << QList<QPoint>{{20, 21}, {20, 22}, {20, 23}, {15, 22}} << QList<int>{0, 255, 0, 255};
  QTest::newRow("anti-aliased fill (10, 10, 5, 5) half-covers its edge pixels")
      << std::function<void(TGraphics&)>([](TGraphics& G) {
           G.SetSmoothingMode(smHighQuality);
           G.FillRectangle(TSolidBrush(Black), 10, 10, 5, 5);
         })
      << QList<QPoint>{{12, 12}, {10, 12}, {15, 12}, {12, 10}, {12, 15}, {10, 10}, {9, 12}, {16, 12}}
      << QList<int>{255, 128, 128, 128, 128, 64, 0, 0};
  QTest::newRow("aliased fill (10, 10, 5, 5) covers exactly its pixels")
      << std::function<void(TGraphics&)>([](TGraphics& G) { G.FillRectangle(TSolidBrush(Black), 10, 10, 5, 5); })
      << QList<QPoint>{{10, 10}, {14, 14}, {9, 12}, {15, 12}, {12, 9}, {12, 15}}
      << QList<int>{255, 255, 0, 0, 0, 0};
  QTest::newRow("aliased 1-pixel line includes both end points")
      << std::function<void(TGraphics&)>([](TGraphics& G) {
           G.DrawLine(TGPPen(Black), 10, 22, 20, 22);
           G.DrawLine(TGPPen(Black), 30, 5, 30, 9);
         })
      << QList<QPoint>{{9, 22}, {10, 22}, {20, 22}, {21, 22}, {15, 21}, {30, 4}, {30, 5}, {30, 9}, {30, 10}}
      << QList<int>{0, 255, 255, 0, 0, 0, 255, 255, 0};
  QTest::newRow("aliased rectangle outline runs through x and x + w")
      << std::function<void(TGraphics&)>([](TGraphics& G) { G.DrawRectangle(TGPPen(Black), 10, 10, 5, 5); })
      << QList<QPoint>{{10, 10}, {15, 10}, {15, 15}, {10, 15}, {12, 12}, {16, 12}}
      << QList<int>{255, 255, 255, 255, 0, 0};
  QTest::newRow("aliased glyph polygon: rows 5, 3 and 1 pixels wide")
      << std::function<void(TGraphics&)>([](TGraphics& G) {
           const TPoint Arrow[] = {{20, 4}, {24, 4}, {21, 5}, {23, 5}, {22, 6}, {22, 5}};
           G.DrawPolygon(TGPPen(Black), std::span<const TPoint>(Arrow));
         })
      << QList<QPoint>{{19, 4}, {20, 4}, {24, 4}, {25, 4}, {20, 5}, {21, 5}, {23, 5}, {24, 5}, {21, 6}, {22, 6}, {23, 6}, {22, 7}}
      << QList<int>{0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0};
}

void TstDrawing::pixelModel() {
  QFETCH(std::function<void(TGraphics&)>, draw);
  QFETCH(QList<QPoint>, pixels);
  QFETCH(QList<int>, ink);
  const QImage Image = Paint(draw);
  for (qsizetype I = 0; I < pixels.size(); ++I) {
    const int Got = Ink(Image, pixels[I].x(), pixels[I].y());
    QVERIFY2(std::abs(Got - ink[I]) <= 40, qPrintable(QStringLiteral("pixel (%1, %2): ink %3, expected %4")
                                                          .arg(pixels[I].x()).arg(pixels[I].y()).arg(Got).arg(ink[I])));
  }
}

void TstDrawing::smoothingAndContainersRestore() {
  QImage Image(20, 20, QImage::Format_ARGB32);
  QPainter Painter(&Image);
  Painter.setRenderHint(QPainter::Antialiasing, true);
  const QTransform Before = Painter.transform();
  {
    TGraphics G(&Painter);
    QCOMPARE(G.SmoothingMode(), smHighSpeed);  // a new graphics object starts pixel-exact
    {
      TSmoothingScope AntiAliased(G, smHighQuality);
      QCOMPARE(G.SmoothingMode(), smHighQuality);
      G.DrawLine(TGPPen(0xFF000000), 1, 1, 5, 1);
      // between calls the painter keeps its own transform, for canvas drawing in between
      QCOMPARE(Painter.transform(), Before);
    }
    QCOMPARE(G.SmoothingMode(), smHighSpeed);

    const TGraphics::TContainer Outer = G.BeginContainer();
    G.SetSmoothingMode(smHighQuality);
    G.SetClipRect(Rect(2, 2, 5, 5));
    G.BeginContainer();
    G.SetSmoothingMode(smHighSpeed);
    G.EndContainer(Outer);  // ends the inner one too
    QCOMPARE(G.SmoothingMode(), smHighSpeed);
    QVERIFY(!Painter.hasClipping());
    G.EndContainer(Outer);  // no longer open: nothing happens
    G.SetSmoothingMode(smHighQuality);
  }
  // the painter is handed back as it came
  QVERIFY(Painter.testRenderHint(QPainter::Antialiasing));
  QCOMPARE(Painter.transform(), Before);
  QVERIFY(!Painter.hasClipping());

  // A clip of the painter's own stays under every graphics object's clip and comes back when
  // they are gone, nested ones included.
  const QRegion Own = QRegion(0, 0, 6, 6) + QRegion(10, 0, 6, 6);
  Painter.setClipRegion(Own);
  {
    TGraphics Outer(&Painter);
    Outer.SetClipRect(Rect(4, 0, 14, 4));
    const QRegion OuterClip = Painter.clipRegion();
    QCOMPARE(OuterClip, Own & QRegion(4, 0, 10, 4));
    {
      TGraphics Inner(&Painter);
      Inner.SetClipRect(Rect(0, 0, 12, 2));
      QCOMPARE(Painter.clipRegion(), OuterClip & QRegion(0, 0, 12, 2));
      Inner.BeginContainer();
      Inner.SetClipRect(Rect(0, 0, 1, 1));
    }
    QCOMPARE(Painter.clipRegion(), OuterClip);
    Outer.ResetClip();
    QCOMPARE(Painter.clipRegion(), Own);
    Outer.SetClipRect(Rect(0, 0, 3, 3));
  }
  QCOMPARE(Painter.clipRegion(), Own);
  Painter.setClipping(false);

  QPainter Idle;
  QVERIFY_THROWS_EXCEPTION(Exception, TGraphics{&Idle});
  QVERIFY_THROWS_EXCEPTION(Exception, TGraphics{static_cast<QPainter*>(nullptr)});
  QVERIFY_THROWS_EXCEPTION(Exception, TGraphics{static_cast<TCanvas*>(nullptr)});
  TCanvas Unbound;
  QVERIFY_THROWS_EXCEPTION(Exception, TGraphics{&Unbound});
}

// Arcs in the 8 x 8 box at (0, 0), as the rounded corners use them; k is the Bézier handle of
// a quarter circle of radius 4.
void TstDrawing::arcStoresBezierPoints_data() {
  QTest::addColumn<double>("start");
  QTest::addColumn<double>("sweep");
  QTest::addColumn<QList<QPointF>>("points");
  const double K = 4 * 4.0 / 3.0 * std::tan(3.14159265358979323846 / 8);
  QTest::newRow("90 degrees from 270: top to right")
      << 270.0 << 90.0 << QList<QPointF>{{4, 0}, {4 + K, 0}, {8, 4 - K}, {8, 4}};
  QTest::newRow("180 degrees from 0: right, bottom, left (clockwise)")
      << 0.0 << 180.0
      << QList<QPointF>{{8, 4}, {8, 4 + K}, {4 + K, 8}, {4, 8}, {4 - K, 8}, {0, 4 + K}, {0, 4}};
  QTest::newRow("-90 degrees from 0: right to top (anticlockwise)")
      << 0.0 << -90.0 << QList<QPointF>{{8, 4}, {8, 4 - K}, {4 + K, 0}, {4, 0}};
}

void TstDrawing::arcStoresBezierPoints() {
  QFETCH(double, start);
  QFETCH(double, sweep);
  QFETCH(QList<QPointF>, points);
  TGraphicsPath Path;
  Path.AddArc(0, 0, 8, 8, start, sweep);
  QCOMPARE(Path.PointCount(), points.size());
  for (qsizetype I = 0; I < points.size(); ++I)
    QVERIFY2(Near(Path.Points()[I], {points[I].x(), points[I].y()}), qPrintable(Describe(Path.Points())));
  QCOMPARE(Path.Types().front(), uint8_t(TGraphicsPath::ptStart));
  QCOMPARE(Path.Types().back(), uint8_t(TGraphicsPath::ptBezier));
}

void TstDrawing::segmentsJoinWithoutRepeatingPoints() {
  // the panel outline: arc, line from where it ended, arc starting elsewhere (joined by a line)
  TGraphicsPath Path;
  Path.AddArc(92, 22, 8, 8, 270, 90);
  Path.AddLine(100, 26, 100, 40);
  Path.AddArc(92, 40, 8, 8, 0, 90);
  Path.CloseFigure();
  const std::vector<TPointF>& P = Path.Points();
  QCOMPARE(Path.PointCount(), 4 + 1 + 4);
  QVERIFY(Near(P[0], {96, 22}));
  QVERIFY(Near(P[3], {100, 26}));
  QVERIFY(Near(P[4], {100, 40}));
  QVERIFY(Near(P[5], {100, 44}));
  QVERIFY(Near(P[8], {96, 48}));
  QVERIFY(Path.Types().back() & TGraphicsPath::ptCloseFlag);

  // after closing, an ellipse is a figure of its own: 13 points, closed
  Path.AddEllipse(0, 0, 10, 6);
  QCOMPARE(Path.PointCount(), 9 + 13);
  QCOMPARE(Path.Types()[9], uint8_t(TGraphicsPath::ptStart));
  QVERIFY(Near(P[9], {10, 3}));
  Path.Reset();
  QCOMPARE(Path.PointCount(), 0);
}

void TstDrawing::twoColourGradientTiles() {
  // red at x = 0, blue at x = 10; beyond x = 10 the gradient starts over at red
  const QImage Image = Paint([](TGraphics& G) {
    G.FillRectangle(TLinearGradientBrush(TPointF{0, 0}, TPointF{10, 0}, Red, Blue), 0, 0, 40, 4);
  });
  auto RedAt = [&](int X) { return qRed(Image.pixel(X, 1)); };
  QVERIFY(RedAt(0) > 230);
  QVERIFY(RedAt(9) < 50);
  QVERIFY(RedAt(11) > 200);  // starts over after x = 10
  QVERIFY(RedAt(21) > 200);
  QVERIFY(std::abs(RedAt(15) - RedAt(5)) < 10);
  QVERIFY(RedAt(5) > 100 && RedAt(5) < 160);

  // from a rectangle, vertical mode runs top to bottom
  const QImage Vertical = Paint([](TGraphics& G) {
    G.FillRectangle(TLinearGradientBrush(TRectF{0, 0, 10, 20}, Red, Blue, lgmVertical), 0, 0, 10, 20);
  });
  QVERIFY(qRed(Vertical.pixel(5, 0)) > 230);
  QVERIFY(qBlue(Vertical.pixel(5, 19)) > 230);
  QCOMPARE(Vertical.pixel(0, 10), Vertical.pixel(9, 10));
}

void TstDrawing::presetBlend() {
  TLinearGradientBrush Brush(TPointF{0, 0}, TPointF{0, 20}, Red, Blue);
  Brush.SetPresetBlend({Black, 0xFFFFFFFF, Black}, {0.0, 0.5, 1.0});
  const QImage Image = Paint([&](TGraphics& G) { G.FillRectangle(Brush, 0, 0, 4, 20); });
  QVERIFY(Ink(Image, 1, 0) > 230);   // black at the top
  QVERIFY(Ink(Image, 1, 10) < 25);   // white in the middle, the end colours replaced
  QVERIFY(Ink(Image, 1, 19) > 200);

  const auto Stops = Brush.Stops();
  QVERIFY_THROWS_EXCEPTION(Exception, Brush.SetPresetBlend({Black, Red}, {0.0, 0.5, 1.0}));
  QVERIFY_THROWS_EXCEPTION(Exception, Brush.SetPresetBlend({Black}, {0.0}));
  QVERIFY_THROWS_EXCEPTION(Exception, Brush.SetPresetBlend({Black, Red}, {0.6, 0.2}));
  QVERIFY(Brush.Stops() == Stops);  // a refused blend changes nothing
}

void TstDrawing::glowBrushStaysInsideItsEllipse() {
  TGraphicsPath Ellipse;
  Ellipse.AddEllipse(10, 10, 40, 20);
  TPathGradientBrush Glow(Ellipse);
  Glow.SetCenterColor(Red);
  Glow.SetSurroundColor(Blue);
  const QImage Image = Paint([&](TGraphics& G) { G.FillRectangle(Glow, 0, 0, 60, 40); });
  QVERIFY(qRed(Image.pixel(30, 20)) > 240 && qBlue(Image.pixel(30, 20)) < 15);  // centre colour
  QVERIFY(qBlue(Image.pixel(11, 20)) > 200 && qRed(Image.pixel(11, 20)) < 60);  // rim colour
  QCOMPARE(Image.pixel(30, 15), Image.pixel(20, 20));  // same fraction of the way to the rim
  QCOMPARE(Image.pixel(12, 12), qRgb(255, 255, 255));  // outside the ellipse: nothing
  QCOMPARE(Image.pixel(5, 20), qRgb(255, 255, 255));
}

void TstDrawing::alternateFillLeavesOverlapEmpty() {
  // two overlapping squares drawn as one self-intersecting outline
  const TPointF Outline[] = {{5, 5}, {25, 5}, {25, 25}, {15, 25}, {15, 15}, {35, 15}, {35, 35}, {5, 35}};
  auto Fill = [&](TFillMode Mode) {
    return Paint([&](TGraphics& G) { G.FillPolygon(TSolidBrush(Black), std::span<const TPointF>(Outline), Mode); });
  };
  const QImage Alternate = Fill(TFillMode::fmAlternate);
  QCOMPARE(Ink(Alternate, 10, 10), 255);
  QCOMPARE(Ink(Alternate, 20, 20), 0);  // covered twice: empty under the alternate rule
  QCOMPARE(Ink(Alternate, 30, 30), 255);
  QCOMPARE(Ink(Fill(TFillMode::fmWinding), 20, 20), 255);

  TGraphicsPath Path;  // paths fill alternately too
  Path.AddLines({{5, 5}, {25, 5}, {25, 25}, {15, 25}, {15, 15}, {35, 15}, {35, 35}, {5, 35}});
  QCOMPARE(Ink(Paint([&](TGraphics& G) { G.FillPath(TSolidBrush(Black), Path); }), 20, 20), 0);
}

void TstDrawing::clipAndReset() {
  const QImage Image = Paint([](TGraphics& G) {
    G.SetClipRect(Rect(10, 10, 20, 20));
    G.SetSmoothingMode(smHighQuality);
    G.FillRectangle(TSolidBrush(Black), 0, 0, 60, 40);
    G.ResetClip();
    G.FillRectangle(TSolidBrush(Red), 40, 0, 10, 10);
  });
  QCOMPARE(InkBox(Image.copy(0, 0, 40, 40)), QRect(10, 10, 10, 10));  // exactly the clip's pixels
  QCOMPARE(Image.pixel(45, 5), qRgb(255, 0, 0));
}

void TstDrawing::textEllipsisAndMnemonics() {
  auto Text = [](const WideString& S, uint32_t Format, TRect R = Rect(0, 0, 200, 20)) {
    return Paint([&](TGraphics& G) { G.DrawText(S, R, Format, Black); }, {260, 20});
  };
  // a caption too wide for its box: cut with an ellipsis it stays inside, also without clipping
  const WideString Long = u"A caption far too long for its box";
  const QRect Cut = InkBox(Text(Long, DT_SINGLELINE | DT_NOCLIP | DT_END_ELLIPSIS, Rect(0, 0, 60, 20)));
  QVERIFY2(Cut.right() < 60 && Cut.width() > 30, qPrintable(QStringLiteral("ink %1..%2").arg(Cut.left()).arg(Cut.right())));
  QVERIFY(InkBox(Text(Long, DT_SINGLELINE | DT_NOCLIP, Rect(0, 0, 60, 20))).right() > 80);
  QVERIFY(InkBox(Text(Long, DT_SINGLELINE, Rect(0, 0, 60, 20))).right() < 60);  // clipped

  // "&&" shows one ampersand; "&" underlines the next letter and is not shown
  QCOMPARE(Text(u"Header && Footer", DT_SINGLELINE), Text(u"Header & Footer", DT_SINGLELINE | DT_NOPREFIX));
  const QImage Plain = Text(u"File", DT_SINGLELINE), Marked = Text(u"&File", DT_SINGLELINE);
  const QRect Letters = InkBox(Plain);
  QVERIFY(InkBox(Marked).bottom() > Letters.bottom());  // the underline, under the letters
  const QRect Underline = InkBox(Marked.copy(0, Letters.bottom() + 1, 260, 20 - Letters.bottom() - 1));
  QVERIFY(Underline.isValid() && Underline.height() <= 2);
  QVERIFY(Underline.right() < Letters.left() + Letters.width() / 2);  // under the F only
  QCOMPARE(InkBox(Marked).top(), Letters.top());

  // measuring counts what is shown
  QImage Surface(10, 10, QImage::Format_ARGB32);
  QPainter Painter(&Surface);
  TGraphics G(&Painter);
  TRect Measured = Rect(5, 5, 5, 5), Shown = Rect(5, 5, 5, 5);
  const int Height = G.DrawText(u"Header && Footer", Measured, DT_SINGLELINE | DT_CALCRECT);
  G.DrawText(u"Header & Footer", Shown, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  QCOMPARE(Measured, Shown);
  QCOMPARE(Measured.Width(), G.TextExtent(u"Header & Footer").cx);
  QCOMPARE(Height, Measured.Height());
  QVERIFY(Height > 0);
}

void TstDrawing::textAlignment() {
  QImage Surface(10, 10, QImage::Format_ARGB32);
  TSize Extent;
  {
    QPainter Painter(&Surface);
    Extent = TGraphics(&Painter).TextExtent(u"Mm");
  }
  auto Ink = [&](uint32_t Format) {
    return InkBox(Paint([&](TGraphics& G) {
      TRect R = Rect(10, 4, 110, 36);
      G.DrawText(u"Mm", R, Format | DT_SINGLELINE, Black);
    }, {120, 40}));
  };
  const QRect Left = Ink(DT_LEFT), Centre = Ink(DT_CENTER | DT_VCENTER), Bottom = Ink(DT_BOTTOM);
  QVERIFY(Left.left() >= 10 && Left.left() < 14);
  QCOMPARE(Centre.left() - Left.left(), (100 - Extent.cx) / 2);
  QCOMPARE(Centre.top() - Left.top(), (32 - Extent.cy) / 2);
  QCOMPARE(Bottom.top() - Left.top(), 32 - Extent.cy);
}

void TstDrawing::disabledImageIsGrey() {
  QImage Icon(4, 4, QImage::Format_ARGB32);
  Icon.fill(qRgb(200, 0, 0));
  Icon.setPixel(0, 0, qRgba(0, 0, 0, 0));
  const QImage Image = Paint([&](TGraphics& G) {
    G.DrawImage(Icon, 2, 2, true);
    G.DrawImage(Icon, 10, 2, false);
    G.DrawImageShape(Icon, 20, 2, Blue);
  });
  QCOMPARE(Image.pixel(3, 3), qRgb(200, 0, 0));
  const QRgb Grey = Image.pixel(11, 3);
  QVERIFY(qRed(Grey) == qGreen(Grey) && qGreen(Grey) == qBlue(Grey));
  QVERIFY(qGreen(Grey) > 128);  // washed out, lighter than the red's brightness
  QCOMPARE(Image.pixel(10, 2), qRgb(255, 255, 255));  // transparent stays transparent
  QCOMPARE(Image.pixel(21, 3), qRgb(0, 0, 255));
  QCOMPARE(Image.pixel(20, 2), qRgb(255, 255, 255));
}

// A graphics object on a canvas measures and draws in the canvas's font (read at each call),
// SetFont overrides it for a container, and canvas drawing between graphics calls and a
// second graphics object on the same painter stay on whole pixels.
void TstDrawing::canvasFontAndMixedDrawing() {
  QImage Image(80, 40, QImage::Format_ARGB32);
  Image.fill(Qt::white);
  QPainter Painter(&Image);
  TCanvas Canvas;
  TCanvasPainting Bound(Canvas, Painter, Rect(0, 0, 80, 40));
  auto Graphics = std::make_unique<TGraphics>(&Canvas);
  TGraphics& G = *Graphics;
  QCOMPARE(G.Canvas(), &Canvas);

  Canvas.Font()->SetHeight(-10);
  const TSize Small = G.TextExtent(u"Wide text");
  QCOMPARE(Small, Canvas.TextExtent(u"Wide text"));
  Canvas.Font()->SetHeight(-24);
  const TSize Large = G.TextExtent(u"Wide text");
  QCOMPARE(Large, Canvas.TextExtent(u"Wide text"));
  QVERIFY(Large.cx > Small.cx && Large.cy > Small.cy);

  TFont Tiny;
  Tiny.SetHeight(-8);
  {
    TContainerScope Scope(G);
    G.SetFont(Tiny);
    QVERIFY(G.TextExtent(u"Wide text").cx < Small.cx);
  }
  QCOMPARE(G.TextExtent(u"Wide text"), Large);  // the container put the canvas's font back

  // anti-aliased fill, then a canvas fill and a nested graphics object's aliased fill
  G.SetSmoothingMode(smHighQuality);
  G.FillRectangle(TSolidBrush(Black), 2, 2, 4, 4);
  Canvas.Brush()->SetColor(clBlack);
  Canvas.FillRect(Rect(10, 2, 14, 6));
  {
    TGraphics Inner(&Canvas);
    Inner.FillRectangle(TSolidBrush(Black), 20, 2, 4, 4);
  }
  Graphics.reset();
  Painter.end();
  for (int X : {10, 13, 20, 23}) QCOMPARE(Image.pixel(X, 2), qRgb(0, 0, 0));
  for (int X : {9, 14, 19, 24}) QCOMPARE(Image.pixel(X, 3), qRgb(255, 255, 255));
  QVERIFY(std::abs(Ink(Image, 2, 3) - 128) <= 40);  // the anti-aliased edge half-covers
}

// Pixel glyphs are drawn as 1-pixel polylines with smoothing off: every segment, whatever its
// direction, covers the pixels of both of its points.
void TstDrawing::aliasedLinesCoverBothEnds_data() {
  QTest::addColumn<QPoint>("from");
  QTest::addColumn<QPoint>("to");
  for (const QPoint& D : {QPoint(4, 0), QPoint(-4, 0), QPoint(0, 4), QPoint(0, -4), QPoint(3, 3), QPoint(-3, -3),
                          QPoint(3, -3), QPoint(-3, 3), QPoint(3, 1), QPoint(-3, -1), QPoint(1, -3), QPoint(-1, 3)})
    QTest::addRow("(10, 10) by (%d, %d)", D.x(), D.y()) << QPoint(10, 10) << QPoint(10, 10) + D;
}

void TstDrawing::aliasedLinesCoverBothEnds() {
  QFETCH(QPoint, from);
  QFETCH(QPoint, to);
  const TPointF A{double(from.x()), double(from.y())}, B{double(to.x()), double(to.y())};
  const QImage Line = Paint([&](TGraphics& G) { G.DrawLine(TGPPen(Black), A.X, A.Y, B.X, B.Y); }, {20, 20});
  const QImage Polyline = Paint([&](TGraphics& G) { G.DrawLines(TGPPen(Black), {TPointF{5, 5}, A, B}); }, {20, 20});
  const QRect Span(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                   QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
  for (const QImage* Image : {&Line, &Polyline}) {
    QCOMPARE(Image->pixel(from), qRgb(0, 0, 0));
    QCOMPARE(Image->pixel(to), qRgb(0, 0, 0));
  }
  QCOMPARE(InkBox(Line), Span);  // and nothing beyond them
}

void TstDrawing::rotatedTextRunsDownwards() {
  const QImage Image = Paint([](TGraphics& G) { G.DrawRotatedText(u"MMMMMM", Rect(10, 2, 30, 80), DT_CENTER, Black); },
                             {60, 90});
  const QRect Box = InkBox(Image);
  QVERIFY2(Box.height() > 2 * Box.width(), qPrintable(QStringLiteral("ink box %1 x %2").arg(Box.width()).arg(Box.height())));
  QVERIFY(Box.left() >= 10 && Box.right() < 30 && Box.top() >= 2 && Box.bottom() < 80);
}

void TstDrawing::cachedTextDrawsAsThePainterDoes() {
  // Lines drawn from glyphs shaped once look exactly as the painter draws them itself, the
  // first time and again from the cache, in the font the painter holds at the time.
  QFont Small(QStringLiteral("DejaVu Sans"));
  Small.setPixelSize(11);
  QFont Large = Small;
  Large.setPixelSize(17);
  for (const QFont& F : {Small, Large})
    for (const WideString& S : {WideString(u"Paste"), WideString(u"Page Layout 12"), WideString(u"\u786E\u5B9A")}) {
      bool Drew = true;
      auto Drawn = [&](bool Cached) {
        QImage Image(200, 30, QImage::Format_ARGB32);
        Image.fill(Qt::white);
        QPainter P(&Image);
        P.setFont(F);
        P.setPen(Qt::black);
        if (Cached) Drew = TextCache::DrawLine(P, S, true, 3, 4) && Drew;
        else P.drawText(QRect(3, 4, 200, 30), Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                        QString::fromStdU16String(S));
        return Image;
      };
      const QImage Painter = Drawn(false);
      QCOMPARE(Drawn(true), Painter);
      QCOMPARE(Drawn(true), Painter);
      QVERIFY(Drew);
      QCOMPARE(TextCache::Advance(F, nullptr, S, false), QFontMetrics(F).horizontalAdvance(QString::fromStdU16String(S)));
    }
  // a mnemonic is the painter's to lay out
  QImage Image(10, 10, QImage::Format_ARGB32);
  QPainter P(&Image);
  QVERIFY(!TextCache::DrawLine(P, u"&File", true, 0, 0));
  QVERIFY(TextCache::DrawLine(P, u"&File", false, 0, 0));
  // widths in another font are measured in that font, and the cache stays within its bounds
  QVERIFY(TextCache::Advance(Large, nullptr, u"Paste", false) > TextCache::Advance(Small, nullptr, u"Paste", false));
  for (size_t K = 0; K < TextCache::MaxTexts + 100; ++K) TextCache::Advance(Small, nullptr, u"Counter " + IntToStr(int(K)), false);
  QVERIFY(TextCache::Size() <= TextCache::MaxTexts);
  QVERIFY(TextCache::Size() > 0);
}

void TstDrawing::cachedPicturesMatchTheDrawing() {
  // A face-like drawing: opaque white, then smoothed gradients and an outline whose colours
  // depend on where they lie on the device. Drawn directly, through the cache once (painted
  // into a picture) and again (copied), the pixels are the same, on every surface format and
  // at odd places of a translated painter.
  auto Face = [](TARGB Tint) {
    return [Tint](TCanvas* On, const TRect& R) {
      TGraphics G(On);
      G.SetClipRect(R);
      G.FillRectangle(TSolidBrush(0xFFFFFFFF), R.Left, R.Top, R.Width(), R.Height());
      G.SetSmoothingMode(smHighQuality);
      G.FillRectangle(TLinearGradientBrush({double(R.Left), R.Top + 1.0}, {double(R.Left), R.Top + 25.0}, Tint, 0x80FFD070),
                      R.Left, R.Top + 1, R.Width(), 24);
      G.FillRectangle(TLinearGradientBrush({R.Left + 1.0, double(R.Top)}, {R.Right - 1.0, double(R.Top)}, 0x00FFFFFF, 0x60FFFFFF),
                      R.Left + 1, R.Top + 1, R.Width() - 2, R.Height() - 2);
      G.DrawEllipse(TGPPen(0xC0305080), R.Left + 2.3, R.Top + 3.7, R.Width() - 5, R.Height() - 7);
    };
  };
  const TRect Places[] = {{3, 5, 45, 63}, {17, 2, 59, 68}, {5, 9, 47, 67}};
  for (QImage::Format Format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32, QImage::Format_ARGB32})
    for (const TRect& R : Places) {
      auto Shot = [&](int Way, TARGB Tint) {
        QImage Image(90, 80, Format);
        Image.fill(qRgb(40, 90, 160));
        {
          QPainter P(&Image);
          P.translate(7, 3);
          TCanvas Canvas;
          TCanvasPainting Bound(Canvas, P, {0, 0, 90, 80});
          if (Way == 0) Face(Tint)(&Canvas, R);
          else DrawOpaqueCached(&Canvas, R, {Tint}, Face(Tint));
        }
        return Image;
      };
      const QString Where = QStringLiteral("format %1 at %2,%3").arg(int(Format)).arg(R.Left).arg(R.Top);
      const QImage Direct = Shot(0, 0xFF8DB2E3);
      QVERIFY2(Shot(1, 0xFF8DB2E3) == Direct, qPrintable(Where + ": painted into a picture"));
      QVERIFY2(Shot(1, 0xFF8DB2E3) == Direct, qPrintable(Where + ": copied"));
      // another key is another picture
      QVERIFY2(Shot(1, 0xFFE38D8D) == Shot(0, 0xFFE38D8D), qPrintable(Where + ": another key"));
      QVERIFY(Shot(1, 0xFFE38D8D) != Direct);
    }

  // A drawing that leaves pixels clear is no picture to copy: it is drawn where it goes, over
  // what lies there, every time.
  auto Ring = [](TCanvas* On, const TRect& R) {
    TGraphics G(On);
    G.DrawRectangle(TGPPen(0xFF000000), R.Left, R.Top, R.Width() - 1, R.Height() - 1);
  };
  for (TARGB Under : {0xFFFF0000u, 0xFF00FF00u}) {
    QImage Image(20, 20, QImage::Format_ARGB32_Premultiplied);
    Image.fill(QColor::fromRgba(Under));
    {
      QPainter P(&Image);
      TCanvas Canvas;
      TCanvasPainting Bound(Canvas, P, {0, 0, 20, 20});
      DrawOpaqueCached(&Canvas, {2, 2, 12, 12}, {7}, Ring);
    }
    QCOMPARE(Image.pixel(6, 6), QColor::fromRgba(Under).rgba());
    QCOMPARE(Image.pixel(2, 6), qRgb(0, 0, 0));
  }
}

void TstDrawing::picturesOverPixelsFollowWhatLiesUnder() {
  // A translucent drawing kept with the pixels it was drawn over: copied over the same pixels,
  // painted again over others, and only the part being painted is ever written.
  DropPictures();
  int Paints = 0;
  auto Glass = [&Paints](TCanvas* On, const TRect& R) {
    ++Paints;
    TGraphics G(On);
    G.SetClipRect(R);
    G.SetSmoothingMode(smHighQuality);
    G.FillRectangle(TLinearGradientBrush({double(R.Left), double(R.Top)}, {double(R.Left), double(R.Bottom)}, 0x80FFFFFF,
                                         0x20000000),
                    R.Left, R.Top, R.Width(), R.Height());
    G.DrawEllipse(TGPPen(0xC0305080), R.Left + 2.3, R.Top + 1.7, R.Width() - 5, R.Height() - 4);
  };
  const TRect R{6, 4, 40, 26};
  // Under is the ground's colour, or a stripe across the rectangle; Clip the area painted.
  auto Shot = [&](QRgb Ground, bool Stripe, bool Cached, const TRect& Clip, QRgb Start = qRgb(0, 0, 0)) {
    QImage Image(48, 32, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Start);
    QPainter P(&Image);
    P.fillRect(Clip.Left, Clip.Top, Clip.Width(), Clip.Height(), QColor::fromRgb(Ground));
    if (Stripe) P.fillRect(Clip.Left, 12, Clip.Width(), 3, Qt::red);
    P.setClipRect(Clip.Left, Clip.Top, Clip.Width(), Clip.Height());
    TCanvas Canvas;
    TCanvasPainting Bound(Canvas, P, Clip);
    if (Cached) DrawCached(&Canvas, R, {42}, Glass);
    else Glass(&Canvas, R);
    P.end();
    return Image;
  };
  const TRect All{0, 0, 48, 32};
  const QImage Blue = Shot(qRgb(40, 90, 160), false, false, All);
  QCOMPARE(Shot(qRgb(40, 90, 160), false, true, All), Blue);  // painted and kept
  Paints = 0;
  QCOMPARE(Shot(qRgb(40, 90, 160), false, true, All), Blue);  // copied
  QCOMPARE(Paints, 0);
  // other pixels under it: painted again, as directly
  QCOMPARE(Shot(qRgb(40, 90, 160), true, true, All), Shot(qRgb(40, 90, 160), true, false, All));
  QCOMPARE(Shot(qRgb(200, 200, 90), false, true, All), Shot(qRgb(200, 200, 90), false, false, All));
  // A repaint of part of it over the same pixels copies that part alone: what lies outside
  // the painted area (white here, not the ground the picture was drawn over) stays.
  QCOMPARE(Shot(qRgb(40, 90, 160), false, true, All), Blue);
  const TRect Part{10, 8, 20, 18};
  Paints = 0;
  const QImage Copied = Shot(qRgb(40, 90, 160), false, true, Part, qRgb(255, 255, 255));
  QCOMPARE(Paints, 0);
  QCOMPARE(Copied, Shot(qRgb(40, 90, 160), false, false, Part, qRgb(255, 255, 255)));
  // a part over other pixels is painted, not kept: the whole-area picture still copies
  QCOMPARE(Shot(qRgb(90, 20, 20), false, true, Part), Shot(qRgb(90, 20, 20), false, false, Part));
  Paints = 0;
  QCOMPARE(Shot(qRgb(40, 90, 160), false, true, All), Blue);
  QCOMPARE(Paints, 0);
  // Grounds that come and go (a chunk turning hot under a caption and back) are each painted
  // once and copied from then on, each with its own pixels.
  const QImage Sand = Shot(qRgb(200, 200, 90), false, false, All), Striped = Shot(qRgb(40, 90, 160), true, false, All);
  for (int Round = 0; Round < 2; ++Round) {
    QCOMPARE(Shot(qRgb(200, 200, 90), false, true, All), Sand);
    QCOMPARE(Shot(qRgb(40, 90, 160), true, true, All), Striped);
    QCOMPARE(Shot(qRgb(40, 90, 160), false, true, All), Blue);
    if (Round == 0) Paints = 0;
  }
  QCOMPARE(Paints, 0);

  // Memory stays within its bound however many keys come, and dropping empties it.
  QImage Image(600, 600, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::black);
  {
    QPainter P(&Image);
    TCanvas Canvas;
    TCanvasPainting Bound(Canvas, P, {0, 0, 600, 600});
    for (uint32_t K = 0; K < 200; ++K) DrawCached(&Canvas, {0, 0, 500, 500}, {K}, Glass);
  }
  QVERIFY(PicturePixels() > 0);
  QVERIFY(PicturePixels() <= MaxPicturePixels);
  DropPictures();
  QCOMPARE(PicturePixels(), int64_t(0));
}

QTEST_MAIN(TstDrawing)
#include "tst_drawing.moc"
