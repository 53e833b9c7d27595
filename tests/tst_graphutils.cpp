// Drawing helpers: stop lists and their error, the stored points of rounded rectangles and of
// the panel outline, the pixel-exact glyphs pixel by pixel, glyph centring, the panel
// backgrounds, captions with their arrows and colours, and the separators of a squeezed tab
// strip. Painted on white QImages with loud slot colours.

#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/VeskGraphUtils.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonPaintUtils.h>

#include <QPainter>
#include <QtTest>

#include <functional>
#include <map>

using namespace vesk;

namespace {

constexpr TARGB Red = 0xFFFF0000;
constexpr TARGB Green = 0xFF00FF00;
constexpr TARGB Blue = 0xFF0000FF;
constexpr TARGB Black = 0xFF000000;
constexpr QRgb WhitePixel = 0xFFFFFFFF;

QImage Paint(const std::function<void(TGraphics&)>& Draw, QSize Size = {60, 40}) {
  QImage Image(Size, QImage::Format_ARGB32);
  Image.fill(Qt::white);
  QPainter Painter(&Image);
  TGraphics G(&Painter);
  Draw(G);
  return Image;
}

// Compares the pixels from (X0, Y0) with a picture: one character per pixel, '.' for white,
// '?' in the actual picture for a colour the legend does not name.
void CheckPattern(const QImage& Image, int X0, int Y0, const QStringList& Rows, const std::map<QChar, QRgb>& Colors) {
  QStringList Actual;
  for (int Y = 0; Y < Rows.size(); ++Y) {
    QString Row;
    for (int X = 0; X < Rows[Y].size(); ++X) {
      const QRgb Got = Image.pixel(X0 + X, Y0 + Y);
      QChar C = Got == WhitePixel ? QChar(u'.') : QChar(u'?');
      for (const auto& [Key, Color] : Colors)
        if (Color == Got) C = Key;
      Row += C;
    }
    Actual << Row;
  }
  QVERIFY2(Actual == Rows, qPrintable(QStringLiteral("\nactual:\n%1\nwanted:\n%2").arg(Actual.join(u'\n'), Rows.join(u'\n'))));
}

// The box of the pixels of exactly that colour.
QRect BoxOf(const QImage& Image, QRgb Color) {
  QRect Box;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X)
      if (Image.pixel(X, Y) == Color) Box |= QRect(X, Y, 1, 1);
  return Box;
}

// The box of every pixel that is not white.
QRect InkBox(const QImage& Image) {
  QRect Box;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X)
      if (Image.pixel(X, Y) != WhitePixel) Box |= QRect(X, Y, 1, 1);
  return Box;
}

bool Near(QRgb Got, TARGB Want, int Tolerance) {
  return std::abs(qRed(Got) - int((Want >> 16) & 0xFF)) <= Tolerance &&
         std::abs(qGreen(Got) - int((Want >> 8) & 0xFF)) <= Tolerance && std::abs(qBlue(Got) - int(Want & 0xFF)) <= Tolerance;
}

QString Describe(const std::vector<TPointF>& Points) {
  QStringList L;
  for (const TPointF& P : Points) L << QStringLiteral("(%1, %2)").arg(P.X).arg(P.Y);
  return L.join(u' ');
}

void CheckPoints(const std::vector<TPointF>& Got, const QList<QPointF>& Want) {
  QVERIFY2(Got.size() == size_t(Want.size()), qPrintable(QStringLiteral("%1 points: %2").arg(Got.size()).arg(Describe(Got))));
  for (qsizetype I = 0; I < Want.size(); ++I)
    QVERIFY2(std::abs(Got[size_t(I)].X - Want[I].x()) < 1e-6 && std::abs(Got[size_t(I)].Y - Want[I].y()) < 1e-6,
             qPrintable(QStringLiteral("point %1 of %2").arg(I).arg(Describe(Got))));
}

// The handle length of a quarter circle of radius 4 drawn as one Bézier piece.
const double K4 = 4 * 4.0 / 3.0 * std::tan(3.14159265358979323846 / 8);

}  // namespace

class TstGraphUtils : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();

  void stopListsAndTheirError();
  void roundRectStoredPoints();
  void plainRectangleWithoutRadius();
  void panelOutlineStoredPoints();
  void glowBrushNeedsStartUp();

  void dropArrowInSixByFiveBox();
  void dialogLauncher();
  void gripDots_data();
  void gripDots();
  void curvedGlyphsAreCentred();

  void panelBackgrounds();

  void itemCaptionColourAndComboShift();
  void largeCaptionTwoLinesWithArrow();
  void largeCaptionOneLineArrowBelow();
  void largeCaptionColours_data();
  void largeCaptionColours();
  void detachedItemDrawsNothing();
  void captionItemFromRibbonItems();

  void tabSeparatorsOnlyWhenSqueezed();
};

void TstGraphUtils::initTestCase() { InitializeRibbonSuite(); }

// ---------------------------------------------------------------------------
// Stops, paths
// ---------------------------------------------------------------------------

void TstGraphUtils::stopListsAndTheirError() {
  const QString Message = QStringLiteral("The number of positions and colors must be the same and greater than 1!");
  auto MessageOf = [](const std::function<void()>& F) {
    try {
      F();
    } catch (const Exception& E) {
      return QString::fromStdU16String(E.Message());
    }
    return QString();
  };
  QCOMPARE(MessageOf([] { CreateBlendBrush({0, 0}, {0, 10}, {0.0, 1.0}, {Red, Green, Blue}); }), Message);
  QCOMPARE(MessageOf([] { CreateBlendBrush({0, 0}, {0, 10}, {0.0}, {Red}); }), Message);
  TLinearGradientBrush Brush = CreateMirrorBlendBrush({0, 0}, {0, 10}, Red, Green);
  const auto Before = Brush.Stops();
  QCOMPARE(MessageOf([&] { SetBrushBlend(Brush, {0.0, 0.5, 1.0}, {Red, Blue}); }), Message);
  QCOMPARE(Brush.Stops(), Before);  // unchanged

  using TStops = std::vector<std::pair<double, TARGB>>;
  QCOMPARE(Before, (TStops{{0.0, Red}, {0.5, Green}, {1.0, Red}}));
  SetMidBlend(Brush, 0.7, Red, Green, Blue);
  QCOMPARE(Brush.Stops(), (TStops{{0.0, Red}, {0.7, Green}, {1.0, Blue}}));
  SetHalfBlend(Brush, Blue, Green, Red);
  QCOMPARE(Brush.Stops(), (TStops{{0.0, Blue}, {0.5, Green}, {1.0, Red}}));
  QCOMPARE(ColorWithAlpha(70, 0xFF123456), TARGB(0x46123456));
  QCOMPARE(RectToRectF(Rect(3, 4, 13, 24)), (TRectF{3, 4, 10, 20}));
}

void TstGraphUtils::roundRectStoredPoints() {
  // box 10..50 x 20..50 with radius 4: each side's line stops a radius short of its arc, and
  // the arcs join by lines
  const TGraphicsPath Path = RoundRectPath(10, 20, 40, 30, 4);
  const double K = K4;
  CheckPoints(Path.Points(), {{14, 20}, {42, 20}, {46, 20}, {46 + K, 20}, {50, 24 - K}, {50, 24},
                              {50, 42}, {50, 46}, {50, 46 + K}, {46 + K, 50}, {46, 50},
                              {42, 50}, {14, 50}, {14 - K, 50}, {10, 46 + K}, {10, 46},
                              {10, 42}, {10, 24}, {10, 24 - K}, {14 - K, 20}, {14, 20}});
  QVERIFY(Path.Types().back() & TGraphicsPath::ptCloseFlag);
  QCOMPARE(Path.FillMode(), TFillMode::fmAlternate);
}

void TstGraphUtils::plainRectangleWithoutRadius() {
  const TGraphicsPath Path = RoundRectPath(10, 20, 40, 30, 0);
  CheckPoints(Path.Points(), {{10, 20}, {50, 20}, {50, 50}, {10, 50}, {10, 20}});
  // outlined, it runs through both edges: with smoothing off its pixels are the frame itself
  const QImage Image = Paint([](TGraphics& G) { DrawRoundRect(G, TGPPen(Black), 10, 20, 40, 30, 0); }, {70, 60});
  QCOMPARE(InkBox(Image), QRect(QPoint(10, 20), QPoint(50, 50)));
  QCOMPARE(Image.pixel(30, 35), WhitePixel);
}

void TstGraphUtils::panelOutlineStoredPoints() {
  // panel (1, 22, 101, 80): Rr = 100, Bb = 79
  const TGraphicsPath Path = PanelOutlinePath(Rect(1, 22, 101, 80));
  const double K = K4;
  CheckPoints(Path.Points(), {{96, 22}, {96 + K, 22}, {100, 26 - K}, {100, 26},
                              {100, 71}, {100, 75}, {100, 75 + K}, {96 + K, 79}, {96, 79},
                              {92, 79}, {5, 79}, {5 - K, 79}, {1, 75 + K}, {1, 75},
                              {1, 71}, {1, 26}, {1, 26 - K}, {5 - K, 22}, {5, 22}});
  // drawn as an open polyline, the top edge between its ends stays open
  const QImage Image = Paint([](TGraphics& G) { DrawPanelOutline(G, TGPPen(Black), Rect(1, 22, 101, 80)); }, {110, 90});
  QCOMPARE(Image.pixel(50, 22), WhitePixel);
  QCOMPARE(Image.pixel(50, 79), qRgb(0, 0, 0));
  QCOMPARE(Image.pixel(100, 50), qRgb(0, 0, 0));
  QCOMPARE(Image.pixel(1, 50), qRgb(0, 0, 0));
}

void TstGraphUtils::glowBrushNeedsStartUp() {
  FinalizeGraphUtils();
  QVERIFY_THROWS_EXCEPTION(Exception, CreateEllipseGlowBrush(Rect(0, 0, 10, 10), Red, Blue));
  InitializeGraphUtils();
  const TPathGradientBrush Brush = CreateEllipseGlowBrush(Rect(0, 0, 20, 10), Red, Blue);
  QCOMPARE(Brush.CenterColor(), Red);
  QCOMPARE(Brush.SurroundColor(), Blue);
  // only the inside of the ellipse is painted
  const QImage Image = Paint([&](TGraphics& G) { G.FillRectangle(Brush, 0, 0, 20, 10); });
  QCOMPARE(Image.pixel(0, 0), WhitePixel);
  QVERIFY(Image.pixel(10, 5) != WhitePixel);
}

// ---------------------------------------------------------------------------
// Glyphs
// ---------------------------------------------------------------------------

void TstGraphUtils::dropArrowInSixByFiveBox() {
  // the 5 x 4 box sits at the top left of a 6 x 5 rectangle; both colours lose their alpha
  const QImage Image = Paint([](TGraphics& G) {
    G.SetSmoothingMode(smHighQuality);  // the arrow is pixel-exact whatever the caller's mode
    DrawDropArrow(G, Rect(10, 10, 16, 15), ColorWithAlpha(60, Blue), ColorWithAlpha(100, Red));
    QCOMPARE(G.SmoothingMode(), smHighQuality);
  });
  CheckPattern(Image, 9, 9,
               {".......",
                ".AAAAA.",
                ".SAAAS.",
                "..SAS..",
                "...S...",
                "......."},
               {{u'A', qRgb(255, 0, 0)}, {u'S', qRgb(0, 0, 255)}});
}

void TstGraphUtils::dialogLauncher() {
  const QImage Image = Paint([](TGraphics& G) {
    G.SetSmoothingMode(smHighQuality);
    DrawDialogLauncher(G, Rect(10, 10, 18, 18), Red, Blue);
    QCOMPARE(G.SmoothingMode(), smHighQuality);  // the caller's mode comes back
  });
  // a corner bracket and an arrow to the bottom right in the dark colour, highlighted in the light
  CheckPattern(Image, 9, 9,
               {"..........",
                ".DDDDDD...",
                ".DLLLLL...",
                ".DL.......",
                ".DL.DL.DL.",
                ".DL..DDDL.",
                ".DL..DDDL.",
                "....DDDDL.",
                ".....LLLL.",
                ".........."},
               {{u'D', qRgb(0, 0, 255)}, {u'L', qRgb(255, 0, 0)}});
}

void TstGraphUtils::gripDots_data() {
  QTest::addColumn<std::function<void(TGraphics&)>>("draw");
  QTest::addColumn<QList<QPoint>>("squares");  // top-left pixels of the 2 x 2 dark squares

  QTest::newRow("one dot: dark square one pixel right and down")
      << std::function<void(TGraphics&)>([](TGraphics& G) { DrawGripDot(G, 10, 10, Blue, Red, false); })
      << QList<QPoint>{{11, 11}};
  QTest::newRow("mirrored dot: dark square one pixel left")
      << std::function<void(TGraphics&)>([](TGraphics& G) { DrawGripDot(G, 10, 10, Blue, Red, true); })
      << QList<QPoint>{{9, 11}};
  QTest::newRow("grip row: four dots 5 apart, centred in 40 x 10")
      << std::function<void(TGraphics&)>([](TGraphics& G) { DrawGripRow(G, Rect(0, 0, 40, 10), Blue, Red); })
      << QList<QPoint>{{12, 4}, {17, 4}, {22, 4}, {27, 4}};
  QTest::newRow("size grip: three mirrored dots in the corner of 30 x 30")
      << std::function<void(TGraphics&)>([](TGraphics& G) { DrawSizeGrip(G, Rect(0, 0, 30, 30), Blue, Red); })
      << QList<QPoint>{{25, 23}, {25, 27}, {21, 27}};
}

void TstGraphUtils::gripDots() {
  QFETCH(std::function<void(TGraphics&)>, draw);
  QFETCH(QList<QPoint>, squares);
  const QImage Image = Paint(draw, {40, 32});
  const QRgb Dark = qRgb(0, 0, 255);
  for (const QPoint& P : squares) {
    // the square's lower row is the dark colour alone; its upper row may blend with the
    // highlight that overlaps it, but stays dark
    QCOMPARE(Image.pixel(P + QPoint(0, 1)), Dark);
    QCOMPARE(Image.pixel(P + QPoint(1, 1)), Dark);
    QVERIFY(qBlue(Image.pixel(P)) > 2 * qGreen(Image.pixel(P)));
    QVERIFY(qBlue(Image.pixel(P + QPoint(1, 0))) > 2 * qGreen(Image.pixel(P + QPoint(1, 0))));
    // nothing below the square, nor beyond the highlight at its right
    for (int D = -1; D <= 2; ++D) {
      QCOMPARE(Image.pixel(P + QPoint(3, D)), WhitePixel);
      QCOMPARE(Image.pixel(P + QPoint(D, 2)), WhitePixel);
    }
  }
  // every dark pixel belongs to one of the squares
  int DarkPixels = 0;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X) DarkPixels += Image.pixel(X, Y) == Dark;
  QVERIFY(DarkPixels >= 2 * squares.size() && DarkPixels <= 4 * squares.size());
  // the highlight is up and to the left of each dot
  if (squares.size() == 1 && squares[0] == QPoint(11, 11)) QVERIFY(qRed(Image.pixel(10, 10)) > qGreen(Image.pixel(10, 10)));
}

void TstGraphUtils::curvedGlyphsAreCentred() {
  const QRgb Second = qRgb(0, 0, 255);
  // radio dot: 7 x 7 at (L + (W - 7) div 2 - 1, T + (H - 7) div 2), the second colour on top
  QImage Image = Paint([](TGraphics& G) {
    G.SetSmoothingMode(smHighQuality);
    DrawRadioDot(G, Rect(10, 10, 30, 30), Red, Blue);
  });
  QCOMPARE(Image.pixel(18, 19), Second);
  QVERIFY(InkBox(Image).intersected(QRect(15, 16, 8, 8)) == InkBox(Image));

  // check mark: inside its 10 x 10 box (bl 15, bt 15 in a 20 x 20 rectangle at 10, 10)
  Image = Paint([](TGraphics& G) {
    G.SetSmoothingMode(smHighQuality);
    DrawCheckMark(G, Rect(10, 10, 30, 30), Red, Blue);
  });
  const QRect Box = InkBox(Image);
  QVERIFY2(QRect(14, 14, 12, 12).contains(Box), qPrintable(QStringLiteral("ink %1,%2 %3x%4").arg(Box.x()).arg(Box.y()).arg(Box.width()).arg(Box.height())));
  QVERIFY(!BoxOf(Image, Second).isEmpty());  // filled in the fill colour

  // menu check mark: in its 10 x 12 box, one pixel left of centre; the second colour covers the first
  Image = Paint([](TGraphics& G) {
    G.SetSmoothingMode(smHighQuality);
    DrawMenuCheckMark(G, Rect(10, 10, 30, 30), Red, Blue);
  });
  const QRect Menu = InkBox(Image);
  // (the sharp tip's mitre reaches a little above the box)
  QVERIFY2(QRect(13, 10, 14, 18).contains(Menu), qPrintable(QStringLiteral("ink %1,%2 %3x%4").arg(Menu.x()).arg(Menu.y()).arg(Menu.width()).arg(Menu.height())));
  int Bluest = 0;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X) Bluest = std::max(Bluest, qBlue(Image.pixel(X, Y)) - qRed(Image.pixel(X, Y)));
  QVERIFY(Bluest > 100);
}

// ---------------------------------------------------------------------------
// Panels
// ---------------------------------------------------------------------------

void TstGraphUtils::panelBackgrounds() {
  const uint32_t Saved[] = {clrPanelHeaderTop, clrPanelHeaderBottom, clrPanelBodyTop, clrPanelBodyMiddle,
                            clrPanelBodyBottom, clrPanelShade};
  clrPanelHeaderTop = clrPanelHeaderBottom = Red;
  clrPanelBodyTop = clrPanelBodyMiddle = clrPanelBodyBottom = Blue;
  QImage Image = Paint([](TGraphics& G) { PaintPanelBackground(G, Rect(0, 0, 100, 60)); }, {100, 60});
  // a 17-pixel header band, then the body; light edges at x = 1 and x = 99 and a line above the bottom
  QCOMPARE(Image.pixel(50, 16), qRgb(255, 0, 0));
  QCOMPARE(Image.pixel(50, 17), qRgb(0, 0, 255));
  QCOMPARE(Image.pixel(50, 40), qRgb(0, 0, 255));
  QVERIFY(qGreen(Image.pixel(1, 30)) > 0);  // the white edge shows
  QVERIFY(qGreen(Image.pixel(99, 30)) > 0);
  QCOMPARE(Image.pixel(2, 30), qRgb(0, 0, 255));
  QVERIFY(qRed(Image.pixel(50, 58)) > 0);  // the bottom line in the header colour
  QCOMPARE(Image.pixel(50, 57), qRgb(0, 0, 255));

  // contextual: white under a tint that fades from the context colour at the top
  clrPanelShade = Black;
  Image = Paint([](TGraphics& G) { PaintContextPanelBackground(G, Rect(0, 0, 100, 60), Green); }, {100, 60});
  QVERIFY(Near(Image.pixel(50, 0), 0xFF9BFF9B, 3));  // green at alpha 100 over white
  QVERIFY(qRed(Image.pixel(50, 30)) > 200);          // the body is nearly white
  QVERIFY(qRed(Image.pixel(50, 57)) < 180);          // the shade line at B - 3 in shade alpha 100
  QCOMPARE(Image.pixel(50, 59), WhitePixel);
  clrPanelHeaderTop = Saved[0];
  clrPanelHeaderBottom = Saved[1];
  clrPanelBodyTop = Saved[2];
  clrPanelBodyMiddle = Saved[3];
  clrPanelBodyBottom = Saved[4];
  clrPanelShade = Saved[5];
}

// ---------------------------------------------------------------------------
// Captions
// ---------------------------------------------------------------------------

namespace {

struct TCaptionColours {
  uint32_t Saved[7];
  TCaptionColours()
      : Saved{clrItemText, clrItemTextDisabled, clrItemArrow, clrItemArrowDisabled, clrItemArrowShadow, clrChunkText,
              clrTabSeparator} {
    clrItemText = Red;
    clrItemTextDisabled = Green;
    clrItemArrow = Blue;
    clrItemArrowDisabled = 0xFFFF00FF;
    clrItemArrowShadow = 0xFFFFFF00;
    clrChunkText = 0xFF00FFFF;
  }
  ~TCaptionColours() {
    clrItemText = Saved[0];
    clrItemTextDisabled = Saved[1];
    clrItemArrow = Saved[2];
    clrItemArrowDisabled = Saved[3];
    clrItemArrowShadow = Saved[4];
    clrChunkText = Saved[5];
    clrTabSeparator = Saved[6];
  }
};

// Text is anti-aliased: some pixel is strongly tinted with the colour (channels the colour
// has full stay full, channels it lacks drop well below white).
bool HasTextIn(const QImage& Image, QRgb Color) {
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X) {
      const QRgb P = Image.pixel(X, Y);
      bool Tinted = true;
      for (auto [Got, Want] : {std::pair{qRed(P), qRed(Color)}, {qGreen(P), qGreen(Color)}, {qBlue(P), qBlue(Color)}})
        Tinted = Tinted && (Want == 255 ? Got >= 245 : Got <= 150);
      if (Tinted) return true;
    }
  return false;
}

}  // namespace

void TstGraphUtils::itemCaptionColourAndComboShift() {
  TCaptionColours Colours;
  TFont Font;
  TCaptionItem Item;
  Item.Caption = u"HHHH";
  Item.Font = &Font;
  auto Draw = [&] { return Paint([&](TGraphics& G) { DrawItemCaption(Item, G, Rect(10, 0, 100, 30)); }, {110, 30}); };

  const QImage Enabled = Draw();
  QVERIFY(HasTextIn(Enabled, qRgb(255, 0, 0)));
  const QRect Ink = InkBox(Enabled);
  QVERIFY(Ink.left() >= 10 && Ink.left() <= 12);  // left-aligned
  QVERIFY(std::abs((Ink.top() + Ink.bottom()) / 2 - 15) <= 2);  // vertically centred

  Item.Enabled = false;
  QVERIFY(HasTextIn(Draw(), qRgb(0, 255, 0)));
  Item.DropDown = Item.ComboPart = Item.ComboPartLarge = true;
  QCOMPARE(InkBox(Draw()).left(), Ink.left() + 2);  // a large combo part moves it right
  Item.ComboPartLarge = false;
  QCOMPARE(InkBox(Draw()).left(), Ink.left());
}

void TstGraphUtils::largeCaptionTwoLinesWithArrow() {
  TCaptionColours Colours;
  TFont Font;
  TCaptionItem Item;
  Item.Caption = u"Cover Page";
  Item.Font = &Font;
  Item.IsChunkItem = true;
  Item.ShowDropArrow = true;
  const TRect A = Rect(10, 20, 70, 47);  // 60 wide, 27 high as under a large button
  TSize First, Second;
  const QImage Image = Paint([&](TGraphics& G) {
    DrawLargeCaption(Item, G, A);
    G.SetFont(Font);
    First = G.TextExtent(u"Cover");
    Second = G.TextExtent(u"Page");
  }, {80, 60});

  // "Cover" centred on top; "Page", a 3-pixel gap and the arrow centred together below it
  const QRect Top = InkBox(Image.copy(0, 0, 80, 20 + First.cy));
  QVERIFY(std::abs((Top.left() + Top.right() + 1) / 2 - 40) <= 2);
  const int C = A.Top + First.cy;  // second line's rectangle, moved 4 left for the arrow
  const int ArrowLeft = (A.Left - 4) + Second.cx + (60 - Second.cx) / 2 + 3;
  const int ArrowTop = C + (Second.cy - 4) / 2 + 1;
  CheckPattern(Image, ArrowLeft - 1, ArrowTop - 1,
               {".......",
                ".AAAAA.",
                ".SAAAS.",
                "..SAS..",
                "...S..."},
               {{u'A', qRgb(0, 0, 255)}, {u'S', qRgb(255, 255, 0)}});
  // the second line's text ends left of the arrow
  const QRect Line2 = InkBox(Image.copy(0, C, ArrowLeft - 1, 60 - C));
  QVERIFY(Line2.right() < ArrowLeft - 1 && Line2.right() >= ArrowLeft - 6);
}

void TstGraphUtils::largeCaptionOneLineArrowBelow() {
  TCaptionColours Colours;
  TFont Font;
  TCaptionItem Item;
  Item.Caption = u"Paste";
  Item.Font = &Font;
  Item.DropDown = Item.ComboPart = true;  // a split button has an arrow
  const TRect A = Rect(10, 10, 51, 50);
  TSize Text;
  const QImage Image = Paint([&](TGraphics& G) {
    DrawLargeCaption(Item, G, A);
    G.SetFont(Font);
    Text = G.TextExtent(u"Paste");
  }, {60, 60});
  const int Left = A.Left + (41 - 5) / 2, TextBottom = A.Top + Text.cy;
  const int Top = TextBottom + (A.Bottom - TextBottom - 4) / 2;
  QCOMPARE(BoxOf(Image, qRgb(0, 0, 255)), QRect(Left, Top, 5, 3));
  QVERIFY(InkBox(Image.copy(0, 0, 60, TextBottom)).top() >= A.Top);  // the text sits at the top
}

void TstGraphUtils::largeCaptionColours_data() {
  QTest::addColumn<bool>("chunk");
  QTest::addColumn<bool>("chunkItem");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<QRgb>("text");
  QTest::addColumn<QRgb>("arrow");
  const QRgb Red_ = qRgb(255, 0, 0), Green_ = qRgb(0, 255, 0), Blue_ = qRgb(0, 0, 255), Magenta = qRgb(255, 0, 255),
             Cyan = qRgb(0, 255, 255);
  QTest::newRow("enabled chunk item") << false << true << true << Red_ << Blue_;
  QTest::newRow("disabled chunk item: grey text, disabled arrow") << false << true << false << Green_ << Magenta;
  QTest::newRow("disabled toolbar item keeps the enabled colours") << false << false << false << Red_ << Blue_;
  QTest::newRow("chunk: chunk text colour, always an arrow") << true << false << true << Cyan << Blue_;
}

void TstGraphUtils::largeCaptionColours() {
  QFETCH(bool, chunk);
  QFETCH(bool, chunkItem);
  QFETCH(bool, enabled);
  QFETCH(QRgb, text);
  QFETCH(QRgb, arrow);
  TCaptionColours Colours;
  TFont Font;
  Font.SetHeight(-14);
  TCaptionItem Item;
  Item.Caption = u"Insert Table";
  Item.Font = &Font;
  Item.IsChunk = chunk;
  Item.IsChunkItem = chunkItem;
  Item.Enabled = enabled;
  Item.ShowDropArrow = !chunk;
  const QImage Image = Paint([&](TGraphics& G) { DrawLargeCaption(Item, G, Rect(0, 0, 100, 40)); }, {100, 40});
  QVERIFY(HasTextIn(Image, text));
  QCOMPARE(BoxOf(Image, arrow).size(), QSize(5, 3));
}

void TstGraphUtils::detachedItemDrawsNothing() {
  TCaptionColours Colours;
  TCaptionItem Item;
  Item.Caption = u"Cover Page";
  Item.ShowDropArrow = true;
  const QImage Image = Paint([&](TGraphics& G) {
    DrawLargeCaption(Item, G, Rect(0, 0, 60, 40));
    DrawItemCaption(Item, G, Rect(0, 0, 60, 40));
  });
  QVERIFY(InkBox(Image).isEmpty());
}

void TstGraphUtils::captionItemFromRibbonItems() {
  TComponent* Form = TComponent::Create(nullptr);
  auto* Ribbon = TVeskRibbon::Create(Form);
  Ribbon->HandleNeeded();
  auto* Tab = TVeskRibbonTab::Create(Form);
  Ribbon->Tabs()->AddChild(Tab);
  auto* Chunk = TVeskRibbonChunk::Create(Form);
  Tab->AddChild(Chunk);
  auto* Item = TVeskRibbonItem::Create(Form);
  Chunk->AddChild(Item);
  Item->SetCaption(u"Cover Page");
  Item->SetDropDown(true);
  Item->SetComboPart(true);
  auto* Loose = TVeskRibbonItem::Create(Form);

  TCaptionItem C = CaptionItemOf(Item);
  QCOMPARE(C.Caption, WideString(u"Cover Page"));
  QCOMPARE(C.Font, Ribbon->Font());
  QVERIFY(C.IsChunkItem && !C.IsChunk && C.Enabled && C.DropDown && C.ComboPart && !C.ComboPartLarge);
  Chunk->SetEnabled(false);  // a disabled parent disables the item
  QVERIFY(!CaptionItemOf(Item).Enabled);
  QVERIFY(CaptionItemOf(Chunk).IsChunk);
  QCOMPARE(CaptionItemOf(Loose).Font, nullptr);  // no ribbon: nothing is drawn
  QCOMPARE(CaptionItemOf(nullptr).Font, nullptr);

  // separators from the ribbon's tabs: one tab squeezed below its full width less 17
  TCaptionColours Colours;
  clrTabSeparator = Red;
  auto* Second = TVeskRibbonTab::Create(Form);
  Ribbon->Tabs()->AddChild(Second);
  for (auto [T, Left] : {std::pair{static_cast<TVeskCustomRibbonItem*>(Tab), 10}, {Second, 40}}) {
    T->Metrics()->Left = Left;
    T->Metrics()->Top = 0;
    T->Metrics()->Width = 30;
    T->Metrics()->Height = 23;
    T->Metrics()->StageWidth[0] = 30;
  }
  Second->Metrics()->StageWidth[0] = 48;  // 30 < 48 - 17
  const QImage Image = Paint([&](TGraphics& G) { DrawTabSeparators(Ribbon, G); }, {80, 30});
  QVERIFY(qRed(Image.pixel(39, 10)) == 255 && qGreen(Image.pixel(39, 10)) < 255);
  QVERIFY(qRed(Image.pixel(69, 10)) == 255 && qGreen(Image.pixel(69, 10)) < 255);
  Form->Free();
}

// ---------------------------------------------------------------------------
// Tab separators
// ---------------------------------------------------------------------------

void TstGraphUtils::tabSeparatorsOnlyWhenSqueezed() {
  TCaptionColours Colours;
  clrTabSeparator = Blue;
  std::vector<TTabSeparatorTab> Tabs{{Rect(10, 0, 40, 23), 40, true},
                                     {Rect(40, 0, 70, 23), 47, true},
                                     {Rect(70, 0, 100, 23), 90, false}};
  auto Draw = [&] {
    return Paint([&](TGraphics& G) {
      G.SetSmoothingMode(smHighQuality);  // as the ribbon paints its tab strip
      DrawTabSeparators(G, Tabs);
    }, {110, 30});
  };
  // 30 is not narrower than 47 - 17: not squeezed (the hidden tab does not count)
  QVERIFY(InkBox(Draw()).isEmpty());

  Tabs[1].FullWidth = 48;
  const QImage Image = Draw();
  // a line at each shown tab's right edge - 1, from its top to its bottom - 1, fading in from the top
  for (int X : {39, 69}) {
    QCOMPARE(Image.pixel(X, 22), qRgb(0, 0, 255));
    QVERIFY(qRed(Image.pixel(X, 0)) > 150);  // alpha 80 at the top
    QCOMPARE(Image.pixel(X, 23), WhitePixel);
    QCOMPARE(Image.pixel(X - 1, 10), WhitePixel);
    QCOMPARE(Image.pixel(X + 1, 10), WhitePixel);
  }
  QCOMPARE(Image.pixel(99, 10), WhitePixel);  // the hidden tab gets none
}

QTEST_MAIN(TstGraphUtils)
#include "tst_graphutils.moc"
