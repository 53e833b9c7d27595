// Painting: pixel probes on grabbed ribbons against the colour slots, set to loud test
// colours, at the coordinates the painters' geometry gives; the theme record of command
// items; group runs.

#include "LayoutFixture.h"
#include "SavedColorSlots.h"

#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/TBXVeskRibbonTheme.h>
#include <VeskRibbon/PictureCache.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonColorsManager.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonPainters.h>
#include <VeskRibbon/VeskRibbonTabContexts.h>

#include <QImage>
#include <QtTest>

#include <map>
#include <vector>

using namespace vesk;
using namespace vesk::test;
using enum TRibbonItemState;

namespace {

// Loud test colours, opaque.
constexpr TARGB Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF, Yellow = 0xFFFFFF00,
                Magenta = 0xFFFF00FF, Cyan = 0xFF00FFFF, Orange = 0xFFFF8000, Purple = 0xFF8000FF,
                Teal = 0xFF008080, Olive = 0xFF808000, Navy = 0xFF000080, Maroon = 0xFF800000;

// The panel's frame is at P = (1, 22, Width - 1, Height - 2) with the tab strip shown.
enum { PanelTop = 22, RibbonHeight = 115, PanelBottomEdge = RibbonHeight - 3 };

void SetSlots(std::initializer_list<uint32_t*> Slots, TARGB Color) {
  for (uint32_t* S : Slots) *S = Color;
}

/// Paints the panel's whole background one colour, so that what lies on it probes exactly.
void FlatPanel(TARGB Color) {
  SetSlots({&clrPanelBackground, &clrPanelHeaderTop, &clrPanelHeaderBottom, &clrPanelBodyTop, &clrPanelBodyMiddle,
            &clrPanelBodyBottom},
           Color);
}

QString Hex(QRgb C) { return QString("#%1").arg(C & 0xFFFFFF, 6, 16, QChar('0')); }

/// Whether the pixel is Color, each channel within Tolerance.
bool Near(QRgb Pixel, TARGB Color, int Tolerance = 2) {
  return std::abs(qRed(Pixel) - int((Color >> 16) & 0xFF)) <= Tolerance &&
         std::abs(qGreen(Pixel) - int((Color >> 8) & 0xFF)) <= Tolerance &&
         std::abs(qBlue(Pixel) - int(Color & 0xFF)) <= Tolerance;
}

/// Color with the given alpha blended over an opaque Under.
TARGB Blend(TARGB Under, TARGB Color, int Alpha) {
  auto Ch = [&](int Shift) {
    const int U = (Under >> Shift) & 0xFF, C = (Color >> Shift) & 0xFF;
    return uint32_t((C * Alpha + U * (255 - Alpha) + 127) / 255) << Shift;
  };
  return 0xFF000000 | Ch(16) | Ch(8) | Ch(0);
}

#define PROBE(Image, X, Y, Color, Tolerance)                                                                     \
  do {                                                                                                         \
    const QRgb P_ = (Image).pixel((X), (Y));                                                                   \
    QVERIFY2(Near(P_, (Color), (Tolerance)), qPrintable(QString("(%1, %2) is %3, expected %4")                 \
                                                           .arg(X)                                             \
                                                           .arg(Y)                                             \
                                                           .arg(Hex(P_))                                       \
                                                           .arg(Hex(Color))));                                 \
  } while (0)

/// Counts the pixels of R that are Color.
int CountNear(const QImage& Image, const TRect& R, TARGB Color, int Tolerance) {
  int N = 0;
  for (int Y = R.Top; Y < R.Bottom; ++Y)
    for (int X = R.Left; X < R.Right; ++X) N += Near(Image.pixel(X, Y), Color, Tolerance);
  return N;
}

TRect ItemRect(const TVeskCustomRibbonItem* Item) { return Item->Events()->GetItemRect(); }

struct TPaintFixture : TLayoutFixture {
  explicit TPaintFixture(int Width = 709) : TLayoutFixture(Width) {}
  QImage Shot() {
    Ribbon->Relayout();
    return Ribbon->grab().toImage();
  }
};

}  // namespace

class TestPainting : public QObject {
  Q_OBJECT
  test::TSavedColorSlots FSaved;

private slots:
  void initTestCase() {
    InitializeRibbonSuite();
    QVERIFY(TBXSetTheme(VeskRibbonThemeName));
  }
  // Every test sets the slots it probes; the scheme comes back afterwards.
  void init() {
    FSaved.Save();
  }
  void cleanup() {
    FSaved.Restore();
  }

  void panelFrameAndGapUnderTheCurrentTab();
  void partialRepaintMatchesFullPaint();
  void aRepaintWritesItsRegionAlone();
  void stateRepaintMatchesFullPaint_data();
  void stateRepaintMatchesFullPaint();
  void schemeChangeDropsPictures();
  void panelEdgeUnbrokenWithoutACheckedTab();
  void panelWithoutTheTopStrip();
  void selectedAndHotTabs();
  void hotSelectedTabSides();
  void contextualTabAndPanel();
  void contextualTabAtRestIsTinted();
  void cutTabCaptionEndsInAnEllipsis();
  void scrollArrowsCoverWhatScrolls();
  void chunkCaptionBandAndLauncher_data();
  void chunkCaptionBandAndLauncher();
  void collapsedChunkImageFrame_data();
  void collapsedChunkImageFrame();
  void groupSeparator();
  void checkBox_data();
  void checkBox();
  void separator_data();
  void separator();
  void labelCaptionStartsAtItsLeftEdge();
  void disabledCaptionIsGrey_data();
  void disabledCaptionIsGrey();
  void itemStateRecord_data();
  void itemStateRecord();
  void groupRunsFollowTheRowOfTheStage();
};

void TestPainting::panelFrameAndGapUnderTheCurrentTab() {
  TPaintFixture F;
  auto* Tab = F.AddTab(u"Home");
  F.AddTab(u"Insert");
  SetSlots({&clrRibbonBackground}, Red);
  FlatPanel(Green);
  SetSlots({&clrPanelBorder}, Magenta);
  SetSlots({&clrTabBodyDark, &clrTabBodyLight}, Yellow);
  const QImage Image = F.Shot();
  const TRect T = Tab->Metrics()->GetBoundsRect();
  QVERIFY(Tab->Checked());

  // The panel's fill covers the area painted, the strip included.
  PROBE(Image, 5, 5, clrPanelBackground, 0);
  // Left, right and bottom edges; the top edge beside the tab.
  PROBE(Image, 1, 60, clrPanelBorder, 0);
  PROBE(Image, F.Ribbon->Width() - 2, 60, clrPanelBorder, 0);
  PROBE(Image, F.Ribbon->Width() / 2, PanelBottomEdge, clrPanelBorder, 0);
  PROBE(Image, 11, PanelTop, clrPanelBorder, 0);
  PROBE(Image, T.Left - 3, PanelTop, clrPanelBorder, 0);
  PROBE(Image, T.Right + 10, PanelTop, clrPanelBorder, 0);
  // Under the current tab the edge is open: the tab's body runs into the panel.
  PROBE(Image, T.Left + 10, PanelTop, clrTabBodyDark, 0);
  PROBE(Image, T.Right - 5, PanelTop, clrTabBodyDark, 0);
}

void TestPainting::partialRepaintMatchesFullPaint() {
  // An item the pointer has left repaints its own rectangle only; that must look as a full
  // paint does there.
  TPaintFixture F;
  auto* Chunk = F.AddChunk(F.AddTab(), u"Clipboard");
  F.AddLarge(Chunk, u"Paste");
  auto* Copy = F.Add(Chunk, u"Copy");
  F.Ribbon->Relayout();
  const QImage Full = F.Ribbon->grab().toImage();
  const TRect R = ItemRect(Copy);
  QCOMPARE(Copy->Events()->State, risNormal);
  QImage Part(Full.size(), QImage::Format_ARGB32_Premultiplied);
  Part.fill(Qt::black);
  // The region's top left lands on the target offset.
  F.Ribbon->render(&Part, QPoint(R.Left, R.Top), QRegion(R.Left, R.Top, R.Width(), R.Height()));
  for (int Y = R.Top; Y < R.Bottom; ++Y)
    for (int X = R.Left; X < R.Right; ++X)
      QVERIFY2(Near(Part.pixel(X, Y), Full.pixel(X, Y), 4),  // text edges may blend a little differently when clipped
               qPrintable(QString("(%1, %2): %3, full paint %4").arg(X).arg(Y).arg(Hex(Part.pixel(X, Y))).arg(Hex(Full.pixel(X, Y)))));
}

void TestPainting::aRepaintWritesItsRegionAlone() {
  // Two items changing at once repaint a region of two rectangles: the pixels between them
  // (where a child control may lie) are left as they were, those inside are the full paint's,
  // at any width the background stretches to.
  for (int Width : {709, 1300}) {
    TPaintFixture F(Width);
    auto* Chunk = F.AddChunk(F.AddTab(), u"Clipboard");
    F.AddLarge(Chunk, u"Paste");
    F.Add(Chunk, u"Copy");
    F.Ribbon->Relayout();
    const QImage Full = F.Ribbon->grab().toImage();
    const QRect A(2, 30, 60, 50), B(Width - 80, 10, 70, 90);
    QImage Part(Full.size(), QImage::Format_ARGB32_Premultiplied);
    Part.fill(Qt::green);
    const QRegion Region = QRegion(A) + QRegion(B);
    F.Ribbon->render(&Part, Region.boundingRect().topLeft(), Region);  // lands where it lies
    for (int Y = 0; Y < Full.height(); Y += 3)
      for (int X = 0; X < Full.width(); ++X) {
        const bool Inside = A.contains(X, Y) || B.contains(X, Y);
        const QRgb Want = Inside ? Full.pixel(X, Y) : qRgb(0, 255, 0);
        QVERIFY2(Part.pixel(X, Y) == Want, qPrintable(QString("width %1, (%2, %3): %4, expected %5")
                                                          .arg(Width).arg(X).arg(Y).arg(Hex(Part.pixel(X, Y))).arg(Hex(Want))));
      }
  }
}

void TestPainting::stateRepaintMatchesFullPaint_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<int>("state");
  const char* Items[] = {"large split", "small", "small drop-down", "grouped", "check box",
                         "label",       "separator", "tool item",   "tab",     "chunk"};
  for (const char* Item : Items)
    for (TRibbonItemState S : {risHot, risPressed, risChecked})
      QTest::addRow("%s %s", Item, S == risHot ? "hot" : S == risPressed ? "pressed" : "checked") << Item << int(S);
  QTest::addRow("split drop part hot") << "large split" << int(risComboHot);
  QTest::addRow("chunk launcher hot") << "chunk" << int(risComboHot);
}

void TestPainting::stateRepaintMatchesFullPaint() {
  // A state change repaints the item's rectangle over the picture painted before it: the
  // result must be the full paint of the new state, to the last bit of every pixel.
  QFETCH(QString, item);
  QFETCH(int, state);
  TPaintFixture F(900);
  auto* Home = F.AddTab(u"Home");
  F.AddTab(u"View");
  auto* Chunk = F.AddChunk(Home, u"Clipboard");
  Chunk->SetHasDialog(true);
  auto* Split = F.AddLarge(Chunk, u"Paste Special");
  Split->SetDropDown(true);
  Split->SetComboPart(true);
  F.Add(Chunk, u"Copy");
  auto* Drop = F.Add(Chunk, u"Format");
  Drop->SetDropDown(true);
  Drop->SetDisplayOptions({TItemDisplayOption::idoShowCaption, TItemDisplayOption::idoShowDropArrow});
  auto* Other = F.AddChunk(Home, u"Paragraph");
  auto* Grouped = F.AddImageButton(Other, TItemRow::irFirst, TItemRow::irFirst, 1);
  F.AddImageButton(Other, TItemRow::irFirst, TItemRow::irFirst, 1);
  auto* Box = F.Add<TVeskRibbonCheckBoxItem>(Other, u"Ruler");
  auto* Sep = F.Add<TVeskRibbonSeparatorItem>(Other);
  auto* Label = F.Add<TVeskRibbonLabelItem>(Other, u"Zoom");
  F.Add(Other, u"After");
  auto* Tool = F.Add<TVeskRibbonToolItem>(F.Ribbon->Toolbar(), u"Save");
  F.Ribbon->Relayout();
  const std::map<QString, TVeskCustomRibbonItem*> Named{
      {"large split", Split}, {"small", Chunk->GetItem(1)}, {"small drop-down", Drop}, {"grouped", Grouped},
      {"check box", Box},     {"label", Label},             {"separator", Sep},        {"tool item", Tool},
      {"tab", F.Ribbon->Tabs()->GetItem(1)}, {"chunk", Other}};
  TVeskCustomRibbonItem* Item = Named.at(item);
  const bool IsChunk = Item == Other;
  const TRect R = IsChunk ? Item->Metrics()->GetBoundsRect() : ItemRect(Item);
  QVERIFY(!R.IsEmpty());

  QImage Picture(F.Ribbon->width(), F.Ribbon->height(), QImage::Format_ARGB32_Premultiplied);
  Picture.fill(Qt::black);
  F.Ribbon->render(&Picture);
  Item->Events()->State = TRibbonItemState(state);
  // The region's top left lands on the target offset.
  F.Ribbon->render(&Picture, QPoint(R.Left, R.Top), QRegion(R.Left, R.Top, R.Width(), R.Height()));
  QImage Full(Picture.size(), QImage::Format_ARGB32_Premultiplied);
  Full.fill(Qt::black);
  F.Ribbon->render(&Full);
  // Both were mostly copied from pictures of earlier paints: they must be the drawing itself.
  DropPictures();
  QImage Drawn(Picture.size(), QImage::Format_ARGB32_Premultiplied);
  Drawn.fill(Qt::black);
  F.Ribbon->render(&Drawn);
  Item->Events()->State = risNormal;
  for (int Y = 0; Y < Full.height(); ++Y)
    for (int X = 0; X < Full.width(); ++X) {
      if (Picture.pixel(X, Y) != Full.pixel(X, Y))
        QFAIL(qPrintable(QString("(%1, %2): %3 after the repaint of [%4,%5,%6,%7], full paint %8")
                             .arg(X).arg(Y).arg(Hex(Picture.pixel(X, Y)))
                             .arg(R.Left).arg(R.Top).arg(R.Right).arg(R.Bottom).arg(Hex(Full.pixel(X, Y)))));
      if (Full.pixel(X, Y) != Drawn.pixel(X, Y))
        QFAIL(qPrintable(QString("(%1, %2): %3 from pictures, drawn %4").arg(X).arg(Y).arg(Hex(Full.pixel(X, Y))).arg(Hex(Drawn.pixel(X, Y)))));
    }
}

void TestPainting::schemeChangeDropsPictures() {
  // Pictures of parts drawn in one scheme are of no use in another: a new scheme lets them go,
  // and what is painted next shows the new colours.
  TPaintFixture F;
  F.Add(F.AddChunk(F.AddTab(), u"Clipboard"), u"Copy");
  const QImage Before = F.Shot();
  QVERIFY(PicturePixels() > 0);
  GetColorsManager()->ApplyBaseColor(255, 0x0032CD5A, true);
  QCOMPARE(PicturePixels(), int64_t(0));
  QVERIFY(F.Shot() != Before);
  F.Shot();
  QVERIFY(PicturePixels() > 0);
  GetColorsManager()->ResetDefaults();
  QCOMPARE(PicturePixels(), int64_t(0));
}

void TestPainting::panelEdgeUnbrokenWithoutACheckedTab() {
  TPaintFixture F;
  auto* Tab = F.AddTab(u"Home");
  FlatPanel(Green);
  SetSlots({&clrPanelBorder}, Magenta);
  Tab->StoreChecked(false);
  Tab->Events()->State = risNormal;
  const QImage Image = F.Shot();
  const TRect T = Tab->Metrics()->GetBoundsRect();
  for (int X = T.Left; X < T.Right; ++X) PROBE(Image, X, PanelTop, clrPanelBorder, 0);
}

void TestPainting::panelWithoutTheTopStrip() {
  TPaintFixture F;
  auto* Tab = F.AddTab(u"Home");
  FlatPanel(Green);
  SetSlots({&clrPanelBorder}, Magenta);
  SetSlots({&clrTabSelectedFill, &clrTabBodyLight, &clrTabBodyDark, &clrTabText}, Red);
  F.Ribbon->SetShowTabs(false);
  F.Ribbon->SetShowToolbar(false);
  const QImage Image = F.Shot();
  QCOMPARE(Image.height(), RibbonHeight - TVeskRibbonBase::TopStripHeight);
  // The panel starts at the top; no tab is drawn where the tab would be.
  PROBE(Image, 20, 0, clrPanelBorder, 0);
  const TRect T = Tab->Metrics()->GetBoundsRect();
  QCOMPARE(CountNear(Image, {T.Left, 1, T.Right, 23}, Red, 60), 0);
}

void TestPainting::selectedAndHotTabs() {
  TPaintFixture F;
  auto* Selected = F.AddTab(u"Home");
  auto* Hot = F.AddTab(u"Insert");
  auto* Plain = F.AddTab(u"View");
  FlatPanel(Blue);
  SetSlots({&clrTabSelectedFill}, Yellow);
  SetSlots({&clrTabBodyLight, &clrTabBodyDark}, Cyan);
  SetSlots({&clrTabHotGlow}, Red);
  SetSlots({&clrTabHotInnerLine}, Magenta);
  Hot->Events()->State = risHot;
  const QImage Image = F.Shot();

  // Selected: the fill shows above the body, which is a gradient of its two body slots.
  const TRect S = Selected->Metrics()->GetBoundsRect();
  PROBE(Image, S.Left + S.Width() / 2, S.Top + 1, clrTabSelectedFill, 0);
  PROBE(Image, S.Left + 5, S.Top + 10, clrTabBodyLight, 0);

  // Hot: the glow rises from the bottom edge (alpha 170 at the bottom of a gradient from
  // half-way down), over the inner line; a plain tab shows the strip's background there.
  const TRect H = Hot->Metrics()->GetBoundsRect();
  const int Mx = H.Left + H.Width() / 2;
  PROBE(Image, Mx, H.Bottom - 1, clrTabHotInnerLine, 0);
  const QRgb Glow = Image.pixel(Mx, H.Bottom - 2);
  QVERIFY2(qRed(Glow) >= 130 && qRed(Glow) <= 200 && qBlue(Glow) >= 55 && qBlue(Glow) <= 125, qPrintable(Hex(Glow)));
  const TRect P = Plain->Metrics()->GetBoundsRect();
  PROBE(Image, P.Left + P.Width() / 2, P.Bottom - 2, Blue, 0);
}

void TestPainting::hotSelectedTabSides() {
  TPaintFixture F;
  auto* Tab = F.AddTab(u"Home");
  FlatPanel(Blue);
  SetSlots({&clrTabHotSelectedFill}, Yellow);
  SetSlots({&clrTabBodyLight, &clrTabBodyDark}, Cyan);
  SetSlots({&clrTabHotSelectedOutline}, Red);
  SetSlots({&clrTabHotSelectedOutlineEnd}, Green);
  QVERIFY(Tab->Checked());
  Tab->Events()->State = risCheckedHot;
  const QImage Image = F.Shot();
  const TRect T = Tab->Metrics()->GetBoundsRect();
  // The side lines end in the outline's end colour (the gradient is 21/22 of the way there on
  // their last row), not in its start colour.
  const TARGB Last = Blend(Red, Green, 255 * 21 / 22);
  PROBE(Image, T.Left + 2, T.Bottom - 1, Last, 16);
  PROBE(Image, T.Right - 3, T.Bottom - 1, Last, 16);
  // The body reaches the glow lines on both sides alike.
  PROBE(Image, T.Left + 4, T.Top + 10, Cyan, 0);
  PROBE(Image, T.Right - 5, T.Top + 10, Cyan, 0);
}

void TestPainting::contextualTabAndPanel() {
  TPaintFixture F;
  F.AddTab(u"Home");
  auto* Design = F.AddTab(u"Design");
  auto* Context = static_cast<TVeskRibbonContext*>(F.Ribbon->Tabs()->Contexts()->Add());
  Context->SetColor(clLime);
  Design->SetContextIndex(0);
  SetSlots({&clrPanelShade}, Purple);
  SetSlots({&clrPanelBorder}, Magenta);
  F.Ribbon->SetTabIndex(1);
  QVERIFY(Design->Checked());
  const QImage Image = F.Shot();

  // The tab: white tinted by the context colour, alpha 160 at its top to 50 at its bottom.
  const TRect T = Design->Metrics()->GetBoundsRect();
  PROBE(Image, T.Left + 6, T.Top + 10, Blend(0xFFFFFFFF, 0xFF00FF00, 160 - 110 * 10 / 22), 6);
  // The panel: white with a header washed in the context colour (alpha 100 fading to 15
  // over its first 5.4 rows), framed in the shade with its bottom edge in the border colour.
  PROBE(Image, F.Ribbon->Width() - 20, PanelTop + 1, Blend(0xFFFFFFFF, 0xFF00FF00, int(100 - 85 * (1.0 / 18) / 0.3 + 0.5)), 6);
  PROBE(Image, 1, 60, clrPanelShade, 0);
  PROBE(Image, F.Ribbon->Width() / 2, PanelBottomEdge, clrPanelBorder, 0);
}

// A contextual tab neither selected nor hot shows its context's colour, fainter than when hot;
// an ordinary tab at rest shows the strip's background.
void TestPainting::contextualTabAtRestIsTinted() {
  TPaintFixture F;
  F.AddTab(u"Home");
  auto* Design = F.AddTab(u"Design");
  auto* Context = static_cast<TVeskRibbonContext*>(F.Ribbon->Tabs()->Contexts()->Add());
  Context->SetColor(clLime);
  FlatPanel(Blue);
  const TRect T = Design->Metrics()->GetBoundsRect();
  const QPoint Corner(T.Left + 4, T.Bottom - 2), Middle(T.Left + T.Width() / 2, T.Top + 4);
  auto Green = [&](QPoint At) { return qGreen(F.Shot().pixel(At)); };
  QCOMPARE(Green(Corner), 0);  // no context yet
  Design->SetContextIndex(0);
  const int Resting = Green(Corner);
  QVERIFY2(Resting >= 40 && Resting <= 160, qPrintable(QString::number(Resting)));
  QVERIFY(Green(Middle) < Resting);  // the glow rises from the bottom corners
  Design->Events()->State = risHot;
  QVERIFY(Green(Corner) > Resting);
}

void TestPainting::chunkCaptionBandAndLauncher_data() {
  QTest::addColumn<int>("state");
  QTest::addColumn<bool>("dialogEnabled");
  QTest::addRow("normal") << int(risNormal) << true;
  QTest::addRow("normal, dialog disabled") << int(risNormal) << false;
  QTest::addRow("hot") << int(risHot) << true;
  QTest::addRow("launcher hot") << int(risComboHot) << true;
  QTest::addRow("launcher pressed") << int(risComboPressed) << true;
  // A state the whole chunk has no look for (the button's press) keeps the frame.
  QTest::addRow("pressed: the plain look") << int(risPressed) << true;
}

void TestPainting::chunkCaptionBandAndLauncher() {
  QFETCH(int, state);
  QFETCH(bool, dialogEnabled);
  TPaintFixture F;
  auto* Chunk = F.AddChunk(F.AddTab(), u"C");
  F.Add(Chunk, u"Item");
  Chunk->SetHasDialog(true);
  Chunk->SetDialogEnabled(dialogEnabled);
  FlatPanel(Blue);
  SetSlots({&clrChunkCaptionBand1, &clrChunkCaptionBand2, &clrChunkCaptionBand3}, Yellow);
  SetSlots({&clrChunkHotCaptionBand1, &clrChunkHotCaptionBand2, &clrChunkHotCaptionBand3}, Orange);
  SetSlots({&clrLauncherGlyph}, Red);
  SetSlots({&clrLauncherGlyphDisabled}, Maroon);
  SetSlots({&clrLauncherActiveGlyph}, Navy);
  SetSlots({&clrLauncherHotBorder}, Green);
  SetSlots({&clrLauncherHotFace1, &clrLauncherHotFace2, &clrLauncherHotFace3, &clrLauncherHotFace4}, Cyan);
  SetSlots({&clrLauncherPressedBorder}, Teal);
  SetSlots({&clrLauncherPressedFace1, &clrLauncherPressedFace2, &clrLauncherPressedFace3, &clrLauncherPressedFace4},
           Olive);
  F.Ribbon->Relayout();
  Chunk->Events()->State = static_cast<TRibbonItemState>(state);
  const QImage Image = F.Shot();
  const TRect C = Chunk->Metrics()->GetBoundsRect();
  const int R = C.Right, B = C.Bottom;

  // The caption band: the 16 rows above the chunk's last, left of the caption.
  const bool Hot = state != int(risNormal) && state != int(risPressed);
  PROBE(Image, C.Left + 4, B - 9, Hot ? Orange : Yellow, 0);
  // The launcher (R - 18, B - 17, R - 4, B - 4) and its glyph, whose corner is at (R - 14, B - 14)
  // in the frame's look and at (R - 14, B - 14) too when drawn on the launcher's face.
  switch (static_cast<TRibbonItemState>(state)) {
    case risComboHot:
      PROBE(Image, R - 18, B - 10, clrLauncherHotBorder, 0);
      PROBE(Image, R - 15, B - 13, Cyan, 0);
      PROBE(Image, R - 14, B - 14, clrLauncherActiveGlyph, 0);
      break;
    case risComboPressed:
      PROBE(Image, R - 18, B - 10, clrLauncherPressedBorder, 0);
      PROBE(Image, R - 16, B - 12, Olive, 0);
      PROBE(Image, R - 14, B - 14, clrLauncherActiveGlyph, 0);
      break;
    default:
      PROBE(Image, R - 14, B - 14, dialogEnabled ? clrLauncherGlyph : clrLauncherGlyphDisabled, 0);
      PROBE(Image, R - 18, B - 10, Hot ? Orange : Yellow, 0);
  }
}

void TestPainting::collapsedChunkImageFrame_data() {
  QTest::addColumn<int>("state");
  QTest::addColumn<bool>("droppedDown");
  QTest::addColumn<bool>("pressedBand");
  QTest::addRow("normal") << int(risNormal) << false << false;
  QTest::addRow("hot") << int(risHot) << false << false;
  QTest::addRow("pressed") << int(risPressed) << false << true;
  QTest::addRow("popup open, pointer elsewhere") << int(risNormal) << true << true;
  // A state the button has no look for (the launcher lit as the chunk folded) keeps the face.
  QTest::addRow("a launcher state: the plain look") << int(risComboHot) << false << false;
}

void TestPainting::collapsedChunkImageFrame() {
  QFETCH(int, state);
  QFETCH(bool, droppedDown);
  QFETCH(bool, pressedBand);
  // Two chunks of large buttons that keep their form: one of them has to fold into a button.
  TPaintFixture F(300);
  auto* Tab = F.AddTab();
  for (const char16_t* Caption : {u"First", u"Second"}) {
    auto* Chunk = F.AddChunk(Tab, Caption);
    for (int K = 0; K < 4; ++K) {
      auto* I = F.AddLarge(Chunk, u"Large button");
      I->SetOnFirstCollapse(TItemCollapseAction::icaNone);
      I->SetOnSecondCollapse(TItemCollapseAction::icaNone);
    }
  }
  SetSlots({&clrCollapsedInner}, Yellow);
  SetSlots({&clrCollapsedDownInner}, Orange);
  SetSlots({&clrCollapsedBorder}, Red);
  SetSlots({&clrCollapsedFace6, &clrCollapsedFace7, &clrCollapsedHotFace6, &clrCollapsedHotFace7,
            &clrCollapsedDownFace6, &clrCollapsedDownFace7},
           Green);
  F.Ribbon->Relayout();
  TVeskCustomRibbonChunk* Chunk = nullptr;
  for (int K = 0; K < Tab->ChildCount() && !Chunk; ++K)
    if (auto* C = static_cast<TVeskCustomRibbonChunk*>(Tab->GetItem(K)); C->Collapsed) Chunk = C;
  QVERIFY(Chunk);
  Chunk->Events()->State = static_cast<TRibbonItemState>(state);
  Chunk->Events()->DroppedDown = droppedDown;
  const QImage Image = F.Ribbon->grab().toImage();
  Chunk->Events()->DroppedDown = false;

  // A 30 x 30 frame 6 pixels below the button's top, centred; its lowest 7 rows are a band.
  const TRect C = Chunk->Metrics()->GetBoundsRect();
  const int X0 = C.Left + (C.Width() - 30) / 2, Y0 = C.Top + 6;
  PROBE(Image, X0 + 15, Y0, clrCollapsedBorder, 0);
  PROBE(Image, X0 + 15, Y0 + 30, clrCollapsedBorder, 0);
  PROBE(Image, X0 + 5, C.Top + 32, pressedBand ? Orange : Yellow, 0);
  // The button's outline is closed inside it: its bottom edge is the button's last row.
  PROBE(Image, C.Left + C.Width() / 2, C.Bottom - 1, Green, 0);
  PROBE(Image, C.Left, C.Top + C.Height() / 2, Green, 0);
}

void TestPainting::groupSeparator() {
  // Two grouped buttons in one row: the first one's right edge is the separator.
  auto Paint = [](TRibbonItemState State, TARGB Fill1, TRect& First) {
    TPaintFixture F;
    auto* Chunk = F.AddChunk(F.AddTab());
    auto* A = F.AddImageButton(Chunk, TItemRow::irFirst, TItemRow::irFirst, 1);
    F.AddImageButton(Chunk, TItemRow::irFirst, TItemRow::irFirst, 1);
    FlatPanel(Blue);
    SetSlots({&clrGroupFrame, &clrGroupFrameFill2}, Red);
    SetSlots({&clrGroupFrameFill1}, Fill1);
    F.Ribbon->Relayout();
    A->Events()->State = State;
    First = ItemRect(A);
    return F.Ribbon->grab().toImage();
  };
  TRect R;
  // Normal: a soft separator, clrGroupFrameFill1 at alpha 90 over what lies under it, so
  // between a red and a green separator each channel moves by 90.
  const QImage OverRed = Paint(risNormal, Red, R);
  const QImage OverGreen = Paint(risNormal, Green, R);
  const int Y = R.Top + R.Height() / 2;
  const QRgb A = OverRed.pixel(R.Right - 1, Y), B = OverGreen.pixel(R.Right - 1, Y);
  QVERIFY2(std::abs(qRed(A) - qRed(B) - 90) <= 2 && std::abs(qGreen(B) - qGreen(A) - 90) <= 2 && qBlue(A) == qBlue(B),
           qPrintable(Hex(A) + " " + Hex(B)));
  // Hot: the frame's gradient (all red here) with a white line inside it.
  const QImage Hot = Paint(risHot, Red, R);
  PROBE(Hot, R.Right - 1, Y, Red, 0);
  PROBE(Hot, R.Right - 1, R.Top + 1, Red, 0);
  PROBE(Hot, R.Right - 1, R.Bottom - 2, Red, 0);
}

void TestPainting::checkBox_data() {
  QTest::addColumn<int>("state");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<TARGB>("border");
  QTest::addColumn<bool>("mark");
  QTest::addRow("normal") << int(risNormal) << true << TARGB(Red) << false;
  QTest::addRow("hot") << int(risHot) << true << TARGB(Green) << false;
  QTest::addRow("held down while unchecked") << int(risPressed) << true << TARGB(Cyan) << true;
  QTest::addRow("checked") << int(risChecked) << true << TARGB(Red) << true;
  QTest::addRow("checked and hot") << int(risCheckedHot) << true << TARGB(Green) << true;
  QTest::addRow("checked, disabled") << int(risChecked) << false << TARGB(Olive) << false;
}

void TestPainting::checkBox() {
  QFETCH(int, state);
  QFETCH(bool, enabled);
  QFETCH(TARGB, border);
  QFETCH(bool, mark);
  TPaintFixture F;
  auto* Box = F.Add<TVeskRibbonCheckBoxItem>(F.AddChunk(F.AddTab()), u"Option");
  FlatPanel(Blue);
  SetSlots({&clrCheckBoxBorder}, Red);
  SetSlots({&clrCheckBoxHotBorder}, Green);
  SetSlots({&clrCheckBoxDownBorder}, Cyan);
  SetSlots({&clrCheckBoxDisabledBorder}, Olive);
  SetSlots({&clrCheckMark}, Magenta);
  SetSlots({&clrItemText}, Yellow);
  Box->SetEnabled(enabled);
  F.Ribbon->Relayout();
  Box->Events()->State = static_cast<TRibbonItemState>(state);
  const QImage Image = F.Ribbon->grab().toImage();

  // The 12 x 12 box one pixel in from the item's left, centred vertically; the mark fills a
  // 10 x 10 box inside it, solid just right of its lowest point.
  const TRect R = ItemRect(Box);
  const int Kl = R.Left + 1, Kt = R.Top + (R.Height() - 12) / 2;
  PROBE(Image, Kl, Kt + 6, border, 3);
  PROBE(Image, Kl + 12, Kt + 6, border, 3);
  const bool Marked = Near(Image.pixel(Kl + 5, Kt + 9), clrCheckMark, 12);
  QCOMPARE(Marked, mark);
  // The caption starts 19 pixels in, whatever the box looks like.
  QCOMPARE(CountNear(Image, {R.Left + 14, R.Top, R.Left + 19, R.Bottom}, clrItemText, 40), 0);
}

void TestPainting::separator_data() {
  QTest::addColumn<bool>("large");
  QTest::addColumn<bool>("blank");
  QTest::addRow("small") << false << false;
  QTest::addRow("large") << true << false;
  QTest::addRow("blank") << false << true;
}

void TestPainting::separator() {
  QFETCH(bool, large);
  QFETCH(bool, blank);
  TPaintFixture F;
  auto* Chunk = F.AddChunk(F.AddTab());
  F.Add(Chunk, u"A");
  auto* Sep = F.Add<TVeskRibbonSeparatorItem>(Chunk);
  F.Add(Chunk, u"B");
  Sep->SetLarge(large);
  Sep->SetBlank(blank);
  FlatPanel(Blue);
  SetSlots({&clrMenuShade}, Red);
  const QImage Image = F.Shot();
  // The theme's line: the shade one pixel right of the middle, from 2 below the top to 3
  // above the bottom, or from 4 to 8 for a large separator.
  const TRect R = ItemRect(Sep);
  QVERIFY(R.Width() > 0);
  const int X = R.Left + (R.Width() - 2) / 2 + 1;
  const TARGB Shade = Blend(Blue, Red, 200);
  PROBE(Image, X, R.Top + 5, blank ? Blue : Shade, blank ? 0 : 3);
  PROBE(Image, X, R.Bottom - 4, blank || large ? Blue : Shade, blank || large ? 0 : 3);
  PROBE(Image, X, R.Top + 1, Blue, 0);
}

void TestPainting::labelCaptionStartsAtItsLeftEdge() {
  // The same caption in a label and in a command item, without images: the label's text
  // starts 3 pixels further left.
  TPaintFixture F;
  auto* Chunk = F.AddChunk(F.AddTab());
  auto* Label = F.Add<TVeskRibbonLabelItem>(Chunk, u"MMMM");
  auto* Item = F.Add(Chunk, u"MMMM");
  Item->SetRow(TItemRow::irSecond);
  FlatPanel(Blue);
  SetSlots({&clrItemText}, Red);
  const QImage Image = F.Shot();
  auto FirstInk = [&](const TRect& R) {
    for (int X = R.Left; X < R.Right; ++X)
      if (CountNear(Image, {X, R.Top, X + 1, R.Bottom}, Red, 100) > 0) return X - R.Left;
    return -1;
  };
  const int LabelInk = FirstInk(ItemRect(Label)), ItemInk = FirstInk(ItemRect(Item));
  QVERIFY(LabelInk >= 0 && ItemInk >= 0);
  QCOMPARE(ItemInk - LabelInk, 3);
}

void TestPainting::disabledCaptionIsGrey_data() {
  QTest::addColumn<bool>("itemEnabled");
  QTest::addColumn<bool>("chunkEnabled");
  QTest::addColumn<bool>("large");
  QTest::addRow("enabled") << true << true << false;
  QTest::addRow("item disabled") << false << true << false;
  QTest::addRow("chunk disabled") << true << false << false;
  QTest::addRow("large item disabled") << false << true << true;
}

void TestPainting::disabledCaptionIsGrey() {
  QFETCH(bool, itemEnabled);
  QFETCH(bool, chunkEnabled);
  QFETCH(bool, large);
  TPaintFixture F;
  auto* Chunk = F.AddChunk(F.AddTab());
  auto* Item = large ? F.AddLarge(Chunk, u"MMMM") : F.Add(Chunk, u"MMMM");
  Item->SetEnabled(itemEnabled);
  Chunk->SetEnabled(chunkEnabled);
  FlatPanel(Blue);
  SetSlots({&clrItemText}, Red);
  SetSlots({&clrItemTextDisabled}, Green);
  const QImage Image = F.Shot();
  const TRect R = ItemRect(Item);
  const bool Grey = !itemEnabled || !chunkEnabled;
  QCOMPARE(CountNear(Image, R, Grey ? Green : Red, 40) > 4, true);
  QCOMPARE(CountNear(Image, R, Grey ? Red : Green, 40), 0);
}

void TestPainting::itemStateRecord_data() {
  QTest::addColumn<int>("state");
  QTest::addColumn<bool>("large");
  QTest::addColumn<bool>("dropDown");
  QTest::addColumn<bool>("comboPart");
  QTest::addColumn<bool>("comboPartLarge");
  QTest::addColumn<uint>("flags");
  QTest::addColumn<bool>("down");
  QTest::addColumn<int>("hover");
  QTest::addColumn<bool>("checked");
  QTest::addRow("plain, normal") << int(risNormal) << false << false << false << false << 0x21u << false << 0 << false;
  QTest::addRow("large, hot") << int(risHot) << true << false << false << false << 0xA1u << false << 2 << false;
  QTest::addRow("drop-down, pressed") << int(risPressed) << false << true << false << false << 0x25u << true << 0
                                      << false;
  QTest::addRow("split, drop part hot") << int(risComboHot) << false << true << true << false << 0x82Du << false << 2
                                        << false;
  QTest::addRow("split wide, drop part pressed, checked")
      << int(risCheckedComboPressed) << false << true << true << true << 0x142Du << true << 0 << true;
  QTest::addRow("split, checked and hot") << int(risCheckedHot) << false << true << true << false << 0x2Du << false << 2
                                          << true;
}

void TestPainting::itemStateRecord() {
  QFETCH(int, state);
  QFETCH(bool, large);
  QFETCH(bool, dropDown);
  QFETCH(bool, comboPart);
  QFETCH(bool, comboPartLarge);
  QFETCH(uint, flags);
  QFETCH(bool, down);
  QFETCH(int, hover);
  QFETCH(bool, checked);
  TPaintFixture F;
  auto* Chunk = F.AddChunk(F.AddTab());
  auto* Item = large ? F.AddLarge(Chunk, u"Paste") : F.Add(Chunk, u"Copy");
  Item->SetDropDown(dropDown);
  Item->SetComboPart(comboPart);
  Item->SetComboPartLarge(comboPartLarge);
  if (!large) {
    Item->SetImages(F.SmallImages);
    Item->SetImageIndex(2);
  }
  F.Ribbon->Relayout();
  const auto S = static_cast<TRibbonItemState>(state);
  Item->Events()->State = S;
  TThemeItemState Record;
  TVeskRibbonItemPainter::FillItemState(Item, S, Record);
  QCOMPARE(Record.ItemFlags, uint32_t(flags));
  QCOMPARE(Record.Down, down);
  QCOMPARE(int(Record.Hover), hover);
  QCOMPARE(Record.Checked, checked);
  QCOMPARE(Record.Enabled, true);
  QCOMPARE(Record.SplitPart, uint8_t(0));
  // The image of the form shown: the large list for a large item, the small one otherwise.
  QVERIFY(Record.HasImage);
  QCOMPARE(Record.ImageCX, large ? 32 : 16);
}

void TestPainting::groupRunsFollowTheRowOfTheStage() {
  TPaintFixture F;
  auto* Chunk = F.AddChunk(F.AddTab());
  // Two runs in the full form (rows differ); one run once collapsed (same CollapseToRow).
  auto* A = F.AddImageButton(Chunk, TItemRow::irSplitFirst, TItemRow::irFirst, 1);
  auto* B = F.AddImageButton(Chunk, TItemRow::irSplitFirst, TItemRow::irFirst, 1);
  auto* C = F.AddImageButton(Chunk, TItemRow::irSplitSecond, TItemRow::irFirst, 1);
  auto* D = F.AddImageButton(Chunk, TItemRow::irSplitSecond, TItemRow::irFirst, 2);
  F.Ribbon->Relayout();
  using enum TGroupPosition;
  auto Positions = [&] {
    return std::vector<TGroupPosition>{TVeskRibbonItemPainter::GroupPosition(A), TVeskRibbonItemPainter::GroupPosition(B),
                                       TVeskRibbonItemPainter::GroupPosition(C), TVeskRibbonItemPainter::GroupPosition(D)};
  };
  QVERIFY(Positions() == (std::vector<TGroupPosition>{gpFirst, gpLast, gpAlone, gpAlone}));
  for (auto* I : {A, B, C, D}) I->Metrics()->Stage = 1;
  QVERIFY(Positions() == (std::vector<TGroupPosition>{gpFirst, gpMiddle, gpLast, gpAlone}));
  TThemeItemState Record;
  TVeskRibbonItemPainter::FillItemState(B, risNormal, Record);
  QCOMPARE(Record.SplitPart, uint8_t(2));
  TVeskRibbonItemPainter::FillItemState(A, risNormal, Record);
  QCOMPARE(Record.SplitPart, uint8_t(3));
  TVeskRibbonItemPainter::FillItemState(D, risNormal, Record);
  QCOMPARE(Record.SplitPart, uint8_t(1));
}

void TestPainting::cutTabCaptionEndsInAnEllipsis() {
  // 160 - 48 leaves 112 pixels of tabs: "Home" keeps 52, the long one gets 60 of its 148.
  TPaintFixture F(160);
  if (!F.FontIsMonospaced()) QSKIP("the monospaced test font is missing");
  F.AddTab(u"Home");
  auto* Long = F.AddTab(WideString(20, u'M'));
  FlatPanel(Blue);
  SetSlots({&clrRibbonBackground}, Blue);
  SetSlots({&clrTabText}, Red);
  const QImage Image = F.Shot();
  const TRect T = Long->Metrics()->GetBoundsRect();
  QCOMPARE(T.Width(), 60);
  QVERIFY(As<TVeskRibbonTabMetrics>(Long->Metrics())->CaptionCut());
  // The caption's ink: the columns it covers and, in the last character cell, the rows.
  int InkLeft = T.Right, InkRight = -1, InkTop = T.Bottom, LastCellTop = T.Bottom, LastCellBottom = -1;
  for (int Y = T.Top; Y < T.Bottom; ++Y)
    for (int X = T.Left; X < T.Right; ++X)
      if (qRed(Image.pixel(X, Y)) > 128 && qBlue(Image.pixel(X, Y)) < 128) {
        InkLeft = std::min(InkLeft, X);
        InkRight = std::max(InkRight, X);
        InkTop = std::min(InkTop, Y);
      }
  QVERIFY(InkRight > InkLeft);
  for (int Y = T.Top; Y < T.Bottom; ++Y)
    for (int X = InkRight - 4; X <= InkRight; ++X)
      if (qRed(Image.pixel(X, Y)) > 128 && qBlue(Image.pixel(X, Y)) < 128) {
        LastCellTop = std::min(LastCellTop, Y);
        LastCellBottom = std::max(LastCellBottom, Y);
      }
  // Drawn from the left clip margin and ending inside the right one...
  QVERIFY2(InkLeft >= T.Left + 5 && InkLeft <= T.Left + 6, qPrintable(QString::number(InkLeft - T.Left)));
  QVERIFY2(InkRight < T.Right - 5, qPrintable(QString::number(T.Right - InkRight)));
  // ...in a last cell of low dots (an ellipsis), not the top of a letter cut off at the margin.
  QVERIFY2(LastCellTop > InkTop + 3 && LastCellBottom - LastCellTop <= 2,
           qPrintable(QString("rows %1 to %2, text from %3").arg(LastCellTop).arg(LastCellBottom).arg(InkTop)));
}

void TestPainting::scrollArrowsCoverWhatScrolls() {
  // Six tabs and four collapsed chunks in 150 pixels: both the strip and the band scroll.
  TPaintFixture F(150);
  if (!F.FontIsMonospaced()) QSKIP("the monospaced test font is missing");
  auto* Tab = F.AddTab(u"Home");
  for (const char16_t* C : {u"Insert", u"Layout", u"Review", u"View", u"Help"}) F.AddTab(C);
  for (int K = 0; K < 4; ++K) {
    auto* Chunk = F.AddChunk(Tab, u"Chunk");
    for (int J = 0; J < 3; ++J) F.Add(Chunk, u"Bold")->SetLarge(true);
  }
  FlatPanel(Green);
  SetSlots({&clrRibbonBackground}, Blue);
  SetSlots({&clrTabText}, Red);
  SetSlots({&clrPanelBorder}, Magenta);
  F.Ribbon->Relayout();
  using TScrollPart = TVeskRibbonMetrics::TScrollPart;
  TVeskRibbonMetrics* Layout = F.Ribbon->RibbonMetrics();
  const auto& Strip = Layout->Scroll(TScrollPart::spTabs);
  const auto& Band = Layout->Scroll(TScrollPart::spChunks);
  QVERIFY(Strip.Overflows() && Band.Overflows());
  QVERIFY(Layout->ScrollBy(TScrollPart::spChunks, 1));
  QVERIFY(Tab->GetItem(0)->Metrics()->Left < Band.View.Left);  // the first chunk runs under the back arrow
  const QImage Image = F.Ribbon->grab().toImage();
  auto Red_ = [&](int X, int Y) { return Near(Image.pixel(X, Y), Red, 100); };
  // The forward arrow of the strip: its frame, its triangle, and no caption of the tab under it.
  const TRect A = Strip.Forward;
  const int Cx = A.Left + A.Width() / 2, Cy = A.Top + A.Height() / 2;
  PROBE(Image, A.Left, Cy, clrPanelBorder, 60);
  QVERIFY(Red_(Cx, Cy));
  for (int Y = A.Top + 1; Y < A.Bottom - 1; ++Y)
    for (int X = A.Left + 1; X < Cx - 3; ++X) QVERIFY2(!Red_(X, Y), qPrintable(QString("(%1, %2)").arg(X).arg(Y)));
  // The band's back arrow hides the chunk scrolled under it.
  const TRect B = Band.Back;
  PROBE(Image, B.Left + 3, B.Top + 30, clrPanelBackground, 0);
  PROBE(Image, B.Left + 3, B.Bottom - 20, clrPanelBackground, 0);
}

QTEST_MAIN(TestPainting)
#include "tst_painting.moc"
