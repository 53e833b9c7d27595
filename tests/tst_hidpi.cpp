// Dense screens: pixel-exact drawing lands on whole blocks of device pixels at every ratio, the
// ribbon's frame rows stay crisp, images come from the icon's larger sizes, and pictures of
// widgets are taken at any ratio. Also run on screens of ratio 1.5 and 2, where the widget's
// own picture is the screen's and the others differ from it.
// VESK_RATIOS_TOO

#include "LayoutFixture.h"
#include "SavedColorSlots.h"

#include <VeskRibbon/Controls.h>
#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/TBXVeskRibbonTheme.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonEvents.h>

#include <QPainter>
#include <QtTest>

#include <functional>

using namespace vesk;
using namespace vesk::test;

namespace {

constexpr TARGB Magenta = 0xFFFF00FF, Green = 0xFF00FF00;

// The device pixels of logical pixel I at Ratio: those whose centres lie past its left edge
// and not past its right one, as QPainter fills a whole-number rectangle.
int BlockStart(int I, double Ratio) { return qRound(I * Ratio); }

/// The logical pixel whose block holds device pixel P.
int BlockOf(int P, double Ratio) {
  int I = int(P / Ratio);
  while (BlockStart(I, Ratio) > P) --I;
  while (BlockStart(I + 1, Ratio) <= P) ++I;
  return I;
}

/// Paints on a white image of Size logical pixels at Ratio through a canvas and a graphics
/// object (smoothing off, as new ones are).
QImage Paint(const std::function<void(TCanvas&, TGraphics&)>& Draw, double Ratio, QSize Size = {48, 40}) {
  QImage Image((QSizeF(Size) * Ratio).toSize(), QImage::Format_ARGB32);
  Image.setDevicePixelRatio(Ratio);
  Image.fill(Qt::white);
  QPainter Painter(&Image);
  TCanvas Canvas;
  TCanvasPainting Binding(Canvas, Painter, {0, 0, Size.width(), Size.height()});
  TGraphics G(&Canvas);
  Draw(Canvas, G);
  return Image;
}

/// Whether each channel of A is within Tolerance of B's.
bool Near(QRgb A, QRgb B, int Tolerance) {
  return std::abs(qRed(A) - qRed(B)) <= Tolerance && std::abs(qGreen(A) - qGreen(B)) <= Tolerance &&
         std::abs(qBlue(A) - qBlue(B)) <= Tolerance;
}

QString Hex(QRgb C) { return QString("#%1").arg(C & 0xFFFFFF, 6, 16, QChar('0')); }

void SetSlots(std::initializer_list<uint32_t*> Slots, TARGB Color) {
  for (uint32_t* S : Slots) *S = Color;
}

bool ContainsStripes(const QImage& Image, const TRect& R) {
  // Two neighbouring device pixels red and blue: only the icon's 32-pixel picture has them.
  for (int Y = R.Top; Y < R.Bottom; ++Y)
    for (int X = R.Left; X + 1 < R.Right; ++X)
      if (Image.pixelColor(X, Y) == QColor(Qt::red) && Image.pixelColor(X + 1, Y) == QColor(Qt::blue)) return true;
  return false;
}

// A picture of Size pixels in vertical stripes one pixel wide, red and blue.
QPixmap Striped(int Size) {
  QImage I(Size, Size, QImage::Format_ARGB32);
  for (int Y = 0; Y < Size; ++Y)
    for (int X = 0; X < Size; ++X) I.setPixelColor(X, Y, X % 2 ? Qt::blue : Qt::red);
  return QPixmap::fromImage(I);
}

}  // namespace

class TestHighDpi : public QObject {
  Q_OBJECT
  test::TSavedColorSlots FSaved;

private slots:
  void initTestCase() {
    InitializeRibbonSuite();
    QVERIFY(TBXSetTheme(VeskRibbonThemeName));
    RegisterRibbonClasses();
  }
  void init() {
    FSaved.Save();
  }
  void cleanup() {
    FSaved.Restore();
  }

  void pixelExactDrawingCoversWholeBlocks_data() {
    QTest::addColumn<double>("Ratio");
    QTest::newRow("1.25") << 1.25;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
  }
  void pixelExactDrawingCoversWholeBlocks() {
    // What each drawing call covers at ratio 1, in pixels, becomes at every ratio exactly the
    // blocks of those pixels: no row moves, widens into a neighbour or is blended with it.
    QFETCH(double, Ratio);
    const auto Draw = [](TCanvas& C, TGraphics& G) {
      const TGPPen Pen(0xFF0000FF);
      G.DrawLine(Pen, 2, 3, 30, 3);                                       // a row
      G.DrawLine(Pen, 40, 2, 40, 30);                                     // a column
      G.DrawRectangle(Pen, 4, 6, 9, 7);                                   // an outline
      G.DrawLines(Pen, {{16.0, 6.0}, {26.0, 6.0}, {26.0, 14.0}});         // a corner
      G.FillRectangle(TSolidBrush(0xFFFF0000), 5, 17, 7, 1);              // a pixel row as a fill
      G.FillRectangle(TSolidBrush(0xFF00A000), 15, 17, 1, 9);             // and a column
      G.FillPolygon(TSolidBrush(0xFF806000), {{20.0, 20.0}, {30.0, 20.0}, {30.0, 27.0}, {20.0, 27.0}});
      C.Brush()->SetColor(clTeal);
      C.FrameRect({3, 29, 12, 36});
      C.FillRect({14, 30, 19, 31});
      C.Pen()->SetColor(clPurple);
      C.Brush()->SetColor(clYellow);
      C.Rectangle(22, 29, 30, 37);
      C.MoveTo(32, 33);
      C.LineTo(37, 33);
      C.MoveTo(44, 31);
      C.LineTo(44, 38);
    };
    const QImage Plain = Paint(Draw, 1.0);
    const QImage Dense = Paint(Draw, Ratio);
    QCOMPARE(Dense.size(), (QSizeF(Plain.size()) * Ratio).toSize());
    for (int Y = 0; Y < Dense.height(); ++Y)
      for (int X = 0; X < Dense.width(); ++X) {
        const int LX = BlockOf(X, Ratio), LY = BlockOf(Y, Ratio);
        if (Dense.pixel(X, Y) != Plain.pixel(LX, LY))
          QFAIL(qPrintable(QString("device pixel (%1, %2) is %3; its logical pixel (%4, %5) is %6")
                               .arg(X)
                               .arg(Y)
                               .arg(Hex(Dense.pixel(X, Y)))
                               .arg(LX)
                               .arg(LY)
                               .arg(Hex(Plain.pixel(LX, LY)))));
      }
  }

  void antiAliasedLinesLandOnWholeDevicePixels_data() {
    QTest::addColumn<double>("Ratio");
    QTest::newRow("1.25") << 1.25;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("1.75") << 1.75;
    QTest::newRow("2") << 2.0;
  }
  void antiAliasedLinesLandOnWholeDevicePixels() {
    // Smoothed lines and pixel rows lie on logical pixels; across them every device pixel is
    // the line's colour or the background's, none a blend (also where a logical pixel is one
    // device pixel and its neighbour two).
    QFETCH(double, Ratio);
    const QImage Image = Paint(
        [](TCanvas&, TGraphics& G) {
          G.SetSmoothingMode(smHighQuality);
          const TGPPen Pen(0xFF0000FF);
          G.FillRectangle(TSolidBrush(0xFF0000FF), 3 - 0.5, 3 - 0.5, 30, 1);  // a pixel row, edge to edge
          G.DrawLine(Pen, 3, 7, 33, 7);
          G.DrawLine(Pen, 40, 3, 40, 33);
          G.DrawLines(Pen, {{3.0, 11.0}, {33.0, 11.0}, {33.0, 20.0}});
          G.DrawRectangle(Pen, 5, 24, 20, 9);
        },
        Ratio);
    struct TCut {
      int X, Y;    // a logical point on a line, away from its ends
      bool Across;  // true: a column of device pixels across a row; false: a row across a column
    };
    for (const TCut& C : {TCut{18, 3, true}, TCut{18, 7, true}, TCut{40, 18, false}, TCut{18, 11, true},
                          TCut{33, 15, false}, TCut{15, 24, true}, TCut{15, 33, true}, TCut{5, 28, false}}) {
      int Ink = 0;
      for (int K = BlockStart((C.Across ? C.Y : C.X) - 2, Ratio); K < BlockStart((C.Across ? C.Y : C.X) + 3, Ratio); ++K) {
        const QRgb P = C.Across ? Image.pixel(BlockStart(C.X, Ratio), K) : Image.pixel(K, BlockStart(C.Y, Ratio));
        QVERIFY2(P == qRgb(255, 255, 255) || P == qRgb(0, 0, 255),
                 qPrintable(QString("across (%1, %2): device pixel %3 is %4, a blend").arg(C.X).arg(C.Y).arg(K).arg(Hex(P))));
        Ink += P != qRgb(255, 255, 255);
      }
      QVERIFY2(Ink >= 1, qPrintable(QString("no line across (%1, %2)").arg(C.X).arg(C.Y)));
    }
  }

  // A smoothed line with an end no surface reaches (far off, or no number at all) is drawn as
  // given on a dense screen, not moved onto some wrapped-around pixel.
  void farAndInvalidEndsStayWhereTheyAre_data() {
    QTest::addColumn<double>("X1");
    QTest::addColumn<double>("X2");
    QTest::addColumn<bool>("LeftInked");   // logical pixel (5, 10)
    QTest::addColumn<bool>("RightInked");  // logical pixel (30, 10)
    QTest::newRow("far to the right") << 20.0 << 1e12 << false << true;
    QTest::newRow("far to the left") << -1e12 << 20.0 << true << false;
    QTest::newRow("no number") << std::nan("") << 20.0 << false << false;
    QTest::newRow("infinite") << 20.0 << HUGE_VAL << false << false;
  }
  void farAndInvalidEndsStayWhereTheyAre() {
    QFETCH(double, X1);
    QFETCH(double, X2);
    QFETCH(bool, LeftInked);
    QFETCH(bool, RightInked);
    const double Ratio = 1.5;
    const QImage Image = Paint(
        [&](TCanvas&, TGraphics& G) {
          G.SetSmoothingMode(smHighQuality);
          G.DrawLine(TGPPen(0xFF0000FF), X1, 10, X2, 10);
        },
        Ratio);
    const auto Inked = [&](int X) { return Image.pixel(BlockStart(X, Ratio), BlockStart(10, Ratio)) != qRgb(255, 255, 255); };
    QCOMPARE(Inked(5), LeftInked);
    QCOMPARE(Inked(30), RightInked);
  }

  void ribbonFrameRowsAreWholeDevicePixels_data() {
    QTest::addColumn<double>("Ratio");  // 0: the screen's, in the window's own back buffer
    QTest::newRow("screen") << 0.0;
    QTest::newRow("1.25") << 1.25;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
  }
  void ribbonFrameRowsAreWholeDevicePixels() {
    // The panel's frame on a flat panel: each frame pixel is its whole block in the frame's
    // colour, and the blocks beside it are as they are at ratio 1, not a blend of the two.
    QFETCH(double, Ratio);
    TLayoutFixture F;
    F.AddTab(u"Home");
    SetSlots({&clrPanelBackground, &clrPanelHeaderTop, &clrPanelHeaderBottom, &clrPanelBodyTop, &clrPanelBodyMiddle,
              &clrPanelBodyBottom, &clrRibbonBackground},
             Green);
    SetSlots({&clrPanelBorder}, Magenta);
    F.Ribbon->Relayout();
    if (Ratio == 0) Ratio = F.Ribbon->devicePixelRatio();
    const QImage Image = Ratio == F.Ribbon->devicePixelRatio() ? F.Ribbon->grab().toImage() : GrabAtRatio(F.Ribbon, Ratio);
    QCOMPARE(Image.size(), (QSizeF(F.Ribbon->size()) * Ratio).toSize());
    const QImage Plain = GrabAtRatio(F.Ribbon, 1);
    const int W = F.Ribbon->Width(), H = F.Ribbon->Height();
    enum { PanelTop = 22 };
    struct TProbe {
      int X, Y;   // a frame pixel
      int DX, DY;  // towards its neighbours across the frame
    };
    const TProbe Probes[] = {{W / 2, PanelTop, 0, 1}, {W / 2, H - 3, 0, 1}, {1, 60, 1, 0}, {W - 2, 60, 1, 0}};
    for (const TProbe& P : Probes) {
      QCOMPARE(Plain.pixel(P.X, P.Y), QRgb(Magenta));
      for (int Step : {-1, 0, 1}) {
        const int LX = P.X + Step * P.DX, LY = P.Y + Step * P.DY;
        const QRgb Expected = Plain.pixel(LX, LY);
        if (Step != 0) QVERIFY(Expected != QRgb(Magenta));
        // an anti-aliased neighbour may round its blend a unit apart; a blend with the
        // frame is far more
        const int Tolerance = Step == 0 ? 0 : 3;
        for (int Y = BlockStart(LY, Ratio); Y < BlockStart(LY + 1, Ratio); ++Y)
          for (int X = BlockStart(LX, Ratio); X < BlockStart(LX + 1, Ratio); ++X)
            QVERIFY2(Near(Image.pixel(X, Y), Expected, Tolerance),
                     qPrintable(QString("device pixel (%1, %2) of logical (%3, %4) is %5, expected %6")
                                    .arg(X)
                                    .arg(Y)
                                    .arg(LX)
                                    .arg(LY)
                                    .arg(Hex(Image.pixel(X, Y)))
                                    .arg(Hex(Expected))));
      }
    }
  }

  void imageOnlyItemDrawsFromTheLargerIconSize() {
    // The small images' icon: plain green at 16 pixels, stripes at 32. A dense screen shows
    // the stripes, a plain one the green.
    TLayoutFixture F;
    QPixmap Green16(16, 16);
    Green16.fill(Qt::green);
    QIcon Icon;
    Icon.addPixmap(Green16);
    Icon.addPixmap(Striped(32));
    F.SmallImages->AddIcon(Icon);
    auto* Chunk = F.AddChunk(F.AddTab(u"Home"), u"Font");
    auto* Item = F.AddImageButton(Chunk, TItemRow::irFirst, TItemRow::irFirst, 0);
    F.Ribbon->Relayout();
    const TRect R = Item->Events()->GetItemRect();
    QVERIFY(!R.IsEmpty());

    const QImage Plain = GrabAtRatio(F.Ribbon, 1.0);
    QVERIFY(!ContainsStripes(Plain, R));
    QVERIFY(Plain.pixelColor(R.Left + R.Width() / 2, R.Top + R.Height() / 2) == QColor(Qt::green));
    const QImage Dense = GrabAtRatio(F.Ribbon, 2.0);
    const TRect DenseR{R.Left * 2, R.Top * 2, R.Right * 2, R.Bottom * 2};
    QVERIFY2(ContainsStripes(Dense, DenseR), "the item's image is not the icon's 32-pixel picture");
  }

  void picturesAtAnyRatio() {
    TLayoutFixture F(300);
    F.AddTab(u"Home");
    QCOMPARE(GrabAtRatio(F.Ribbon, 1.5).size(), QSize(450, qRound(F.Ribbon->Height() * 1.5)));
    QCOMPARE(GrabAtRatio(F.Ribbon, 1.5).devicePixelRatio(), 1.5);
    // At the screen's ratio the picture is the one the window's own back buffer gives.
    const qreal Screen = F.Ribbon->devicePixelRatio();
    QCOMPARE(GrabAtRatio(F.Ribbon, Screen).convertToFormat(QImage::Format_ARGB32),
             F.Ribbon->grab().toImage().convertToFormat(QImage::Format_ARGB32));
    for (double Bad : {0.5, 0.0, -2.0, 9.0, std::nan("")})
      QVERIFY_THROWS_EXCEPTION(Exception, GrabAtRatio(F.Ribbon, Bad));
    QVERIFY_THROWS_EXCEPTION(Exception, GrabAtRatio(nullptr, 2));
  }
};

QTEST_MAIN(TestHighDpi)
#include "tst_hidpi.moc"
