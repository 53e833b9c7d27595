// The ribbon menu theme: registration and lifetime, its query tables (metrics, flags, margins,
// colours), DrawItemFace choosing the face by flags, faces that are not drawn, the open
// drop-down drawn checked, the split lines of small faces, separators, images, and the reset
// of the theme's colours. Painted on QImages with loud slot colours.

#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/ImgList.h>
#include <VeskRibbon/TBXVeskRibbonTheme.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonColors.h>

#include <QPainter>
#include <QtTest>

#include <functional>

using namespace vesk;

namespace {

// Opaque, so an untouched pixel reads back as exactly this value. The tests take a pixel that
// differs from it as painted, which means a slot colour equal to it would count as nothing drawn.
constexpr QRgb Loud = 0xFFFF00FF;  // the background the faces are painted over

/// A theme that records which face DrawItemFace chose.
class TFaceRecorder : public TTBXVeskRibbonTheme {
public:
  using TTBXVeskRibbonTheme::TTBXVeskRibbonTheme;
  // The three overrides only note their name and draw nothing, so a test learns which branch
  // DrawItemFace took without depending on pixels.
  void DrawLargeFace(TCanvas*, const TRect&, const TThemeItemState&) override { Chosen = "large"; }
  void DrawSmallFace(TCanvas*, const TRect&, const TThemeItemState&) override { Chosen = "small"; }
  void DrawGroupFace(TCanvas*, const TRect&, const TThemeItemState&) override { Chosen = "group"; }
  // Stays empty when DrawItemFace chooses no face, so comparing it with an expected name also
  // fails in that case.
  QString Chosen;
};

/// Paints through a canvas bound to a QImage filled with the loud background.
QImage PaintOnCanvas(const std::function<void(TCanvas*)>& Draw, QSize Size = {80, 70}) {
  QImage Image(Size, QImage::Format_ARGB32);
  Image.fill(Loud);
  QPainter Painter(&Image);
  TCanvas Canvas;
  // Declared last and therefore destroyed first: the binding ends while the canvas and the painter
  // it refers to still exist. The rectangle covers the whole image.
  TCanvasPainting Bound(Canvas, Painter, Rect(0, 0, Size.width(), Size.height()));
  Draw(&Canvas);
  return Image;
}

// Value-initialises the state, so fields without a parameter here (PopupParent, HasImage, ImageCX,
// ViewKind) start from their defaults. Tests that need them set them on the returned copy.
TThemeItemState ItemState(bool Enabled, bool Down, uint8_t Hover, bool Checked, uint32_t Flags = 0) {
  TThemeItemState S{};
  S.Enabled = Enabled;
  S.Down = Down;
  S.Hover = Hover;
  S.Checked = Checked;
  S.ItemFlags = Flags;
  return S;
}

/// Sets slots for a test and puts them back afterwards.
class TSlotScope {
public:
  // Takes the slot by reference and keeps its address, so the slot must outlive the scope. The old
  // value is recorded before the new one is written.
  void Set(uint32_t& Slot, uint32_t Value) {
    FSaved.emplace_back(&Slot, Slot);
    Slot = Value;
  }
  ~TSlotScope() {
    // Restores newest first, which matters when one slot is set twice. If a slot goes from A to B
    // to C, the saved values are A and B; undoing B and then A ends at A, while the other order
    // would leave B.
    for (auto It = FSaved.rbegin(); It != FSaved.rend(); ++It) *It->first = It->second;
  }

private:
  std::vector<std::pair<uint32_t*, uint32_t>> FSaved;
};

// The cast is unchecked and holds only while the ribbon theme is the current one. initTestCase
// selects it, and registeredAndSelectable confirms the type with a dynamic_cast.
TTBXVeskRibbonTheme& Theme() { return static_cast<TTBXVeskRibbonTheme&>(*CurrentTheme()); }

}  // namespace

class TstRibbonTheme : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();

  void registeredAndSelectable();
  void sharedObjectsLiveWithTheThemes();
  void metrics_data();
  void metrics();
  void flagsMarginsAndBorders();
  void colourQueries();
  void imageShift_data();
  void imageShift();

  void itemFaceChosenByFlags_data();
  void itemFaceChosenByFlags();
  void noFaceWithoutHotPressedOrChecked_data();
  void noFaceWithoutHotPressedOrChecked();
  void openDropDownShowsTheCheckedFace();
  void smallFaceSplitLines_data();
  void smallFaceSplitLines();
  void largeSplitFaceVeilsThePartNotUnderThePointer();
  void facesLookTheSameAtEveryTop_data();
  void facesLookTheSameAtEveryTop();

  void menuItemBackCheckAndSubmenuArrow();
  void editBorderWithDropButton();
  void editBorderWithSpinButton();
  void ribbonSeparatorLine();
  void itemImages();
  void resetThemeColors();
};

void TstRibbonTheme::initTestCase() {
  InitializeRibbonSuite();
  // A failure here makes Qt Test skip the remaining tests, which is needed because Theme() casts
  // whatever theme is current.
  QVERIFY(TBXSetTheme(VeskRibbonThemeName));
}

// ---------------------------------------------------------------------------
// Registration and queries
// ---------------------------------------------------------------------------

void TstRibbonTheme::registeredAndSelectable() {
  QVERIFY(IsTBXThemeRegistered(u"VeskRibbon"));
  QVERIFY(dynamic_cast<TTBXVeskRibbonTheme*>(CurrentTheme()));
  QCOMPARE(CurrentTheme()->Name(), WideString(u"VeskRibbon"));
  // a second registration of the name is refused
  QVERIFY_THROWS_EXCEPTION(Exception, RegisterVeskRibbonTheme());
  // every operation needs a canvas; one that is not painting draws nothing
  QVERIFY_THROWS_EXCEPTION(Exception, Theme().DrawItemFace(nullptr, Rect(0, 0, 10, 10), ItemState(true, true, 2, false)));
  // Not bound to a painter. The state is enabled, pressed and hot, so the call cannot pass merely
  // because there was no face to draw; the check is that it returns without throwing.
  TCanvas Idle;
  Theme().DrawItemFace(&Idle, Rect(0, 0, 10, 10), ItemState(true, true, 2, false));
}

void TstRibbonTheme::sharedObjectsLiveWithTheThemes() {
  const int Before = VeskRibbonThemeInstanceCount();
  QCOMPARE(Before, 1);  // the current theme
  {
    // Constructed directly, neither registered nor selected, so only the instance count changes,
    // from 1 to 2 and back to 1 at the closing brace.
    TTBXVeskRibbonTheme Second(u"Second");
    QCOMPARE(VeskRibbonThemeInstanceCount(), 2);
  }
  QCOMPARE(VeskRibbonThemeInstanceCount(), 1);
  // the current theme still paints with them
  const QImage Image = PaintOnCanvas(
      [](TCanvas* C) { Theme().DrawSmallFace(C, Rect(0, 0, 40, 22), ItemState(true, false, thHot, false)); });
  // The centre of the 40 x 22 face. It would stay loud if the end of the second instance had taken
  // away what the current theme needs to paint.
  QVERIFY(Image.pixel(20, 11) != Loud);
}

void TstRibbonTheme::metrics_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<int>("value");
  // Pairs of index and expected value. The unknown indices include gaps between known ones (11,
  // 22, 51), the one just past the last known (67) and a negative one, and each must answer -1.
  const std::pair<int, int> Table[] = {{10, 13}, {20, 9},  {21, 4}, {32, 3},  {33, 8},  {34, 3},  {35, 3}, {36, 2},
                                       {37, 2},  {50, 6},  {60, 1}, {61, 2},  {62, 2},  {65, 14}, {66, 1},
                                       // indices the theme does not know
                                       {11, -1}, {0, -1},  {22, -1}, {51, -1}, {67, -1}, {-5, -1}};
  for (auto [Index, Value] : Table) QTest::addRow("metric %d", Index) << Index << Value;
}

void TstRibbonTheme::metrics() {
  QFETCH(int, index);
  QFETCH(int, value);
  QCOMPARE(Theme().QueryMetric(index), value);
}

void TstRibbonTheme::flagsMarginsAndBorders() {
  // Only flags 1 and 5 are set. The loop starts at -1 and runs on to 10, so values outside the
  // range of the set flags must answer false as well.
  for (int I = -1; I <= 10; ++I) QCOMPARE(Theme().QueryFlag(I), I == 1 || I == 5);
  QCOMPARE(Theme().QueryMarginSet(tmkToolbarItem), (TThemeMargins{2, 2, 2, 2}));
  QCOMPARE(Theme().QueryMarginSet(tmkPopupItem), (TThemeMargins{1, 3, 4, 4}));
  QCOMPARE(Theme().QueryMarginSet(tmkStatusBarPanel), (TThemeMargins{2, 2, 2, 2}));
  // Kinds 0 and 4 stand for margin sets the theme has no entry for; they get zero margins, not an
  // error.
  QCOMPARE(Theme().QueryMarginSet(0), (TThemeMargins{0, 0, 0, 0}));
  QCOMPARE(Theme().QueryMarginSet(4), (TThemeMargins{0, 0, 0, 0}));
  for (uint32_t Kind : {tvkToolbarPlain, tvkMenu, tvkDockPanel, 0u}) {
    QCOMPARE(Theme().QueryViewBorder(Kind), (TSize{2, 2}));
    QCOMPARE(Theme().QueryViewMargins(Kind), (TThemeMargins{0, 0, 0, 0}));
  }
  QCOMPARE(Theme().QueryPopupShadow(), tpsSystem);
}

void TstRibbonTheme::colourQueries() {
  TSlotScope Slots;
  Slots.Set(clrMenuItemBack, 0xFF010203);
  // The one slot here that is not opaque. 0x80112233 must come back as 0x332211: alpha 0x80 is
  // gone, and red 0x11 moves to the low byte.
  Slots.Set(clrEditBack, 0x80112233);
  Slots.Set(clrEditBackHot, 0xFF445566);
  Slots.Set(clrEditBackDisabled, 0xFF778899);
  Slots.Set(clrMenuText, 0xFF0A0B0C);
  Slots.Set(clrMenuTextDisabled, 0xFF0D0E0F);
  Slots.Set(clrPopupViewBack, 0xFFABCDEF);
  // platform colours: the slot's alpha dropped, red in the low byte
  QCOMPARE(Theme().QueryItemBackColor(ItemState(true, false, 2, false)), TColor(0x030201));
  // The next three checks fix the choice for edit fields: the plain colour when idle, the hot one
  // when hovered, and the disabled one even though hover is still 2, so disabled takes precedence
  // over hot.
  QCOMPARE(Theme().QueryItemBackColor(ItemState(true, false, 0, false, tifEditField)), TColor(0x332211));
  QCOMPARE(Theme().QueryItemBackColor(ItemState(true, false, 2, false, tifEditField)), TColor(0x665544));
  QCOMPARE(Theme().QueryItemBackColor(ItemState(false, false, 2, false, tifEditField)), TColor(0x998877));
  QCOMPARE(Theme().QueryItemTextColor(ItemState(true, false, 0, false)), TColor(0x0C0B0A));
  QCOMPARE(Theme().QueryItemTextColor(ItemState(false, false, 0, false)), TColor(0x0F0E0D));
  // This value comes from none of the slots set above, whereas the menu view follows
  // clrPopupViewBack and the dock panel follows clrEditBack.
  QCOMPARE(Theme().QueryViewBackColor(tvkToolbarPlain), TColor(0x008000));
  QCOMPARE(Theme().QueryViewBackColor(tvkMenu), TColor(0xEFCDAB));
  QCOMPARE(Theme().QueryViewBackColor(tvkDockPanel), TColor(0x332211));
}

void TstRibbonTheme::imageShift_data() {
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<bool>("down");
  QTest::addColumn<int>("hover");
  QTest::addColumn<bool>("checked");
  QTest::addColumn<bool>("popupParent");
  QTest::addColumn<int>("shift");
  // Taken together the rows say that the shift is -1 when the item is enabled, has a non-zero
  // hover and is unchecked, and is either not down or is the parent of an open popup. In the other
  // rows it is 0.
  QTest::newRow("hot lifts the image") << true << false << 2 << false << false << -1;
  QTest::newRow("keyboard-selected too") << true << false << 1 << false << false << -1;
  QTest::newRow("not hot") << true << false << 0 << false << false << 0;
  QTest::newRow("hot but checked") << true << false << 2 << true << false << 0;
  QTest::newRow("hot and held down") << true << true << 2 << false << false << 0;
  QTest::newRow("held down with its popup open") << true << true << 2 << false << true << -1;
  QTest::newRow("disabled") << false << false << 2 << false << false << 0;
}

void TstRibbonTheme::imageShift() {
  QFETCH(bool, enabled);
  QFETCH(bool, down);
  QFETCH(int, hover);
  QFETCH(bool, checked);
  QFETCH(bool, popupParent);
  QFETCH(int, shift);
  // The column holds an int because the rows are written with plain literals, so it is narrowed
  // here to the type of the Hover field.
  TThemeItemState S = ItemState(enabled, down, uint8_t(hover), checked);
  S.PopupParent = popupParent;
  // The same shift applies to both axes, so -1 moves the image one pixel left and one pixel up.
  QCOMPARE(Theme().QueryImageShift(S), (TPoint{shift, shift}));
}

// ---------------------------------------------------------------------------
// Faces
// ---------------------------------------------------------------------------

void TstRibbonTheme::itemFaceChosenByFlags_data() {
  QTest::addColumn<uint32_t>("flags");
  QTest::addColumn<QString>("face");
  QTest::newRow("large ribbon item") << uint32_t(tifLargeRibbonItem) << "large";
  // Both flags are set, which fixes the order of the tests: large is decided before group, and
  // small is what remains.
  QTest::newRow("large wins over group") << uint32_t(tifLargeRibbonItem | tifGroupMember) << "large";
  QTest::newRow("group member") << uint32_t(tifGroupMember) << "group";
  QTest::newRow("split group member") << uint32_t(tifGroupMember | tifDropDown | tifSplit) << "group";
  // tifComboPartLarge concerns the layout within a small face and must not select the large one.
  QTest::newRow("anything else: small") << uint32_t(tifDropDown | tifSplit | tifComboPartLarge) << "small";
  QTest::newRow("no flags: small") << uint32_t(0) << "small";
}

void TstRibbonTheme::itemFaceChosenByFlags() {
  QFETCH(uint32_t, flags);
  QFETCH(QString, face);
  TFaceRecorder Recorder(u"Recorder");
  // The state is enabled and hot because an idle large or small item gets no face at all, which
  // would leave Chosen empty.
  PaintOnCanvas([&](TCanvas* C) { Recorder.DrawItemFace(C, Rect(0, 0, 40, 66), ItemState(true, false, 2, false, flags)); });
  QCOMPARE(Recorder.Chosen, face);
}

void TstRibbonTheme::noFaceWithoutHotPressedOrChecked_data() {
  QTest::addColumn<uint32_t>("flags");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<bool>("down");
  QTest::addColumn<int>("hover");
  QTest::addColumn<bool>("checked");
  QTest::addColumn<bool>("painted");
  const uint32_t Large = tifLargeRibbonItem, Group = tifGroupMember;
  QTest::newRow("large, enabled, idle: nothing, not even the white") << Large << true << false << 0 << false << false;
  QTest::newRow("small, enabled, idle: nothing") << 0u << true << false << 0 << false << false;
  QTest::newRow("large, disabled and hot: nothing") << Large << false << false << 2 << false << false;
  QTest::newRow("small, disabled and checked: nothing") << 0u << false << false << 0 << true << false;
  QTest::newRow("large, hot") << Large << true << false << 2 << false << true;
  QTest::newRow("small, pressed") << 0u << true << true << 0 << false << true;
  QTest::newRow("small, checked") << 0u << true << false << 0 << true << true;
  // Group members are exempt from the rule the rows above establish: they are painted when idle
  // and when disabled.
  QTest::newRow("group member, idle: the normal group face") << Group << true << false << 0 << false << true;
  QTest::newRow("group member, disabled: still painted") << Group << false << false << 0 << true << true;
}

void TstRibbonTheme::noFaceWithoutHotPressedOrChecked() {
  QFETCH(uint32_t, flags);
  QFETCH(bool, enabled);
  QFETCH(bool, down);
  QFETCH(int, hover);
  QFETCH(bool, checked);
  QFETCH(bool, painted);
  const QImage Image = PaintOnCanvas([&](TCanvas* C) {
    Theme().DrawItemFace(C, Rect(10, 2, 60, 68), ItemState(enabled, down, uint8_t(hover), checked, flags));
  });
  int Changed = 0;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X) {
      // An exact comparison is enough, since the image was filled with this one value before
      // painting.
      if (Image.pixel(X, Y) == Loud) continue;
      ++Changed;
      QVERIFY2(Rect(10, 2, 60, 68).Contains({X, Y}), "a face stays inside its rectangle");
    }
  // Asks only whether anything was painted; which pixels changed is left to the bounds check
  // inside the loop.
  QCOMPARE(Changed > 0, painted);
  // Of the rows above, only the disabled group member meets all three conditions. The point (35,
  // 60) is midway across the 10 to 60 rectangle and eight rows above its bottom.
  if (painted && (flags & tifGroupMember) && checked)
    QCOMPARE(Image.pixel(35, 60), qRgb(255, 255, 255));  // below the checked bands the white underlay shows
}

void TstRibbonTheme::openDropDownShowsTheCheckedFace() {
  TSlotScope Slots;
  // All checked stops get one red and all pressed stops one blue, so the probed pixel tells which
  // set was used, wherever it falls in a gradient.
  for (uint32_t* S : {&clrButtonCheckedFace1, &clrButtonCheckedFace2, &clrButtonCheckedFace3, &clrButtonCheckedFace4,
                      &clrButtonCheckedFace5, &clrButtonCheckedFace6})
    Slots.Set(*S, 0xFFFF0000);
  for (uint32_t* S : {&clrButtonDownFace1, &clrButtonDownFace2, &clrButtonDownFace3, &clrButtonDownFace4,
                      &clrButtonDownFace5})
    Slots.Set(*S, 0xFF0000FF);
  // The state passes Checked as false and Down as true for each probe, so a red result can only
  // come from the way the flags are interpreted.
  auto Probe = [](uint32_t Flags) {
    const QImage Image = PaintOnCanvas(
        [&](TCanvas* C) { Theme().DrawItemFace(C, Rect(0, 0, 50, 22), ItemState(true, true, thHot, false, Flags)); });
    return Image.pixel(3, 8);  // in the upper band, clear of the border
  };
  const QRgb Open = Probe(tifDropDown), Pressed = Probe(0), SplitPressed = Probe(tifDropDown | tifSplit);
  // Thresholds instead of exact colours leave room for blending over the face, while red and blue
  // still cannot be confused.
  QVERIFY2(qRed(Open) > 200 && qBlue(Open) < 100, "an open drop-down without a drop part shows the checked face");
  QVERIFY2(qBlue(Pressed) > 200 && qRed(Pressed) < 100, "a plain button held down shows the pressed face");
  QVERIFY2(qBlue(SplitPressed) > 200 && qRed(SplitPressed) < 100, "the main part of a held split button is pressed");
}

void TstRibbonTheme::smallFaceSplitLines_data() {
  QTest::addColumn<int>("height");
  QTest::addColumn<uint32_t>("flags");
  QTest::addColumn<bool>("hasImage");
  QTest::addColumn<int>("lineX");
  const uint32_t Split = tifDropDown | tifSplit;
  // rectangle (10, T, 60, T + height)
  QTest::newRow("split, height 22: X = R - 14") << 22 << Split << false << 46;
  // The right edge is 60, so the line lies at 60 - 14 = 46, the same as at height 22; the drop
  // part keeps its width when the item grows taller.
  QTest::newRow("split, height 40: X = R - 14 whatever the height") << 40 << Split << false << 46;
  // From the left edge 10, a gap of 4 and the image width of 16 give 30.
  QTest::newRow("combo-large with a 16-pixel image: X = L + 4 + 16") << 22 << (Split | tifComboPartLarge) << true << 30;
  QTest::newRow("combo-large without image: X = L + 4") << 22 << (Split | tifComboPartLarge) << false << 14;
}

void TstRibbonTheme::smallFaceSplitLines() {
  QFETCH(int, height);
  QFETCH(uint32_t, flags);
  QFETCH(bool, hasImage);
  QFETCH(int, lineX);
  TSlotScope Slots;
  for (uint32_t* S : {&clrButtonHotBorder1, &clrButtonHotBorder2, &clrButtonHotBorder3}) Slots.Set(*S, 0xFF0000FF);
  for (uint32_t* S : {&clrButtonHotFace1, &clrButtonHotFace2, &clrButtonHotFace3, &clrButtonHotFace4, &clrButtonHotFace5})
    Slots.Set(*S, 0xFF00FF00);
  const int T = 2, B = T + height;
  TThemeItemState S = ItemState(true, false, thHot, false, flags);
  S.HasImage = hasImage;
  // Set in the rows without an image too. The last row expects 14 and not 30, so it is HasImage
  // that decides whether the width counts.
  S.ImageCX = 16;
  const QImage Image = PaintOnCanvas([&](TCanvas* C) { Theme().DrawSmallFace(C, Rect(10, T, 60, B), S); });
  // the dividing line in the border colours from T + 1 to B - 2, a white line beside it
  for (int Y = T + 1; Y <= B - 2; ++Y) QCOMPARE(Image.pixel(lineX, Y), qRgb(0, 0, 255));
  // Starts and stops two rows inside the line's own range. With height 22, T is 2 and B is 24, so
  // the line is checked on rows 3 to 22 and its neighbours on rows 5 to 20.
  for (int Y = T + 3; Y <= B - 4; ++Y) {
    const QRgb Beside = Image.pixel(lineX + 1, Y);
    // The face is pure green, with red and blue at 0, so high values in both channels can only
    // come from white laid over it.
    QVERIFY2(qRed(Beside) > 130 && qBlue(Beside) > 130, "a light line right of the split");
    // The column to the left must not carry the border colour, so the dividing line is not thicker
    // on that side.
    QVERIFY(Image.pixel(lineX - 1, Y) != qRgb(0, 0, 255));
  }
}

void TstRibbonTheme::largeSplitFaceVeilsThePartNotUnderThePointer() {
  TSlotScope Slots;
  // With a black face, any white laid over it shows directly as brightness, so the two parts can
  // be compared by one channel.
  for (uint32_t* S : {&clrButtonHotFace1, &clrButtonHotFace2, &clrButtonHotFace3, &clrButtonHotFace4, &clrButtonHotFace5})
    Slots.Set(*S, 0xFF000000);
  const uint32_t Split = tifLargeRibbonItem | tifDropDown | tifSplit;
  auto Paint = [&](uint32_t Flags) {
    return PaintOnCanvas([&](TCanvas* C) { Theme().DrawItemFace(C, Rect(0, 0, 42, 66), ItemState(true, false, thHot, false, Flags)); });
  };
  // hot over the main part: the bottom 28 rows are veiled with white; over the drop part, the rest
  const QImage Main = Paint(Split), Drop = Paint(Split | tifDropPartHot);
  // The face is 66 rows high, so its bottom 28 rows are 38 to 65. Row 52 lies near the middle of
  // them and row 20 near the middle of the part above.
  const int UpperY = 20, LowerY = 52;
  QVERIFY(qGreen(Main.pixel(20, LowerY)) > qGreen(Main.pixel(20, UpperY)) + 80);
  QVERIFY(qGreen(Drop.pixel(20, UpperY)) > qGreen(Drop.pixel(20, LowerY)) + 80);
}

void TstRibbonTheme::facesLookTheSameAtEveryTop_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<bool>("down");
  QTest::addColumn<int>("hover");
  QTest::addColumn<bool>("checked");
  QTest::addColumn<uint32_t>("flags");
  const uint32_t Split = tifDropDown | tifSplit, Large = tifLargeRibbonItem, Group = tifGroupMember;
  QTest::newRow("small hot") << "face" << false << 2 << false << 0u;
  QTest::newRow("small pressed") << "face" << true << 0 << false << 0u;
  QTest::newRow("small checked") << "face" << false << 0 << true << 0u;
  QTest::newRow("small checked and hot") << "face" << false << 2 << true << 0u;
  QTest::newRow("small split, hot over the drop part") << "face" << false << 2 << false << (Split | tifDropPartHot);
  QTest::newRow("small split, drop part pressed")
      << "face" << true << 2 << false << (Split | tifDropPartPressed | tifDropPartHot);
  QTest::newRow("hot menu item") << "menu" << false << 2 << false << 0u;
  QTest::newRow("large hot") << "face" << false << 2 << false << Large;
  QTest::newRow("large pressed") << "face" << true << 0 << false << Large;
  QTest::newRow("large checked and hot, split") << "face" << false << 2 << true << (Large | Split);
  QTest::newRow("group hot") << "face" << false << 2 << false << Group;
  QTest::newRow("group checked, split") << "face" << false << 0 << true << (Group | Split);
}

void TstRibbonTheme::facesLookTheSameAtEveryTop() {
  // A gradient's end rows show its end colours wherever the face stands: faces far down a
  // window (a long menu) look as they do at its top.
  QFETCH(QString, kind);
  QFETCH(bool, down);
  QFETCH(int, hover);
  QFETCH(bool, checked);
  QFETCH(uint32_t, flags);
  enum { W = 60, Reference = 2, LastTop = 400 };
  const int H = (flags & tifLargeRibbonItem) ? 66 : 22;
  TThemeItemState S = ItemState(true, down, uint8_t(hover), checked, flags);
  if (kind == "menu") S.ViewKind = tvkMenu;
  // Loud face colours, the neighbouring stops of every gradient far apart: a row that takes the
  // other end's colour differs by far more than the rounding that moves with the position.
  TSlotScope Slots;
  const uint32_t Loud3[] = {0xFFFF0000, 0xFF00C000, 0xFF0000FF};
  for (const TColorSlotInfo& Info : ColorSlots()) {
    const QByteArray Name(Info.Name);
    if ((Name.startsWith("clrButton") || Name.startsWith("clrGroup")) && Name.back() >= '0' && Name.back() <= '9')
      Slots.Set(*Info.Slot, Loud3[(Name.back() - '0') % 3]);
  }
  enum { Rounding = 3 };  // per channel, from where the gradient samples fall
  auto Near = [](QRgb A, QRgb B) {
    return std::abs(qRed(A) - qRed(B)) <= Rounding && std::abs(qGreen(A) - qGreen(B)) <= Rounding &&
           std::abs(qBlue(A) - qBlue(B)) <= Rounding;
  };
  auto FaceAt = [&](int T) {
    const QImage Image = PaintOnCanvas(
        [&](TCanvas* C) {
          if (kind == "menu") Theme().DrawMenuItem(C, Rect(2, T, 2 + W, T + H), S);
          else Theme().DrawItemFace(C, Rect(2, T, 2 + W, T + H), S);
        },
        {W + 4, T + H + 2});
    return Image.copy(0, T, W + 4, H);
  };
  const QImage Expected = FaceAt(Reference);
  for (int T = 0; T <= LastTop; ++T) {
    const QImage Face = FaceAt(T);
    if (Face == Expected) continue;
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W + 4; ++X)
        if (!Near(Face.pixel(X, Y), Expected.pixel(X, Y)))
          QFAIL(qPrintable(QString("top %1: pixel (%2, %3) of the face is %4, at top %5 it is %6")
                               .arg(T).arg(X).arg(Y).arg(Face.pixel(X, Y), 8, 16).arg(int(Reference))
                               .arg(Expected.pixel(X, Y), 8, 16)));
  }
}

// ---------------------------------------------------------------------------
// Separators, images, colours
// ---------------------------------------------------------------------------

void TstRibbonTheme::menuItemBackCheckAndSubmenuArrow() {
  TSlotScope Slots;
  Slots.Set(clrMenuItemBack, 0xFFFFFFFF);
  Slots.Set(clrMenuStripBack, 0xFFFF0000);
  Slots.Set(clrMenuBackAlt, 0xFF0000FF);
  Slots.Set(clrMenuBack, 0xFF00FF00);
  Slots.Set(clrMenuCheckFill, 0xFFFFFF00);
  // Checked and drop-down at once, so a single idle painting shows both the check box and the
  // submenu arrow.
  TThemeItemState S = ItemState(true, false, thNone, true, tifDropDown);
  S.ViewKind = tvkMenu;
  const QImage Idle = PaintOnCanvas([&](TCanvas* C) { Theme().DrawMenuItem(C, Rect(0, 0, 100, 22), S); }, {100, 22});
  // the image column: strip, a line in the alternate back colour at 24 and the back colour at 25
  QCOMPARE(Idle.pixel(0, 0), qRgb(255, 0, 0));
  QCOMPARE(Idle.pixel(23, 21), qRgb(255, 0, 0));
  QCOMPARE(Idle.pixel(24, 0), qRgb(0, 0, 255));
  QCOMPARE(Idle.pixel(25, 21), qRgb(0, 255, 0));
  QCOMPARE(Idle.pixel(26, 11), qRgb(255, 255, 255));
  QCOMPARE(Idle.pixel(12, 11), qRgb(255, 255, 0));  // the checked box over the column
  // the submenu arrow points right: it starts at the centre of its 26-pixel box at the right
  QVERIFY(Idle.pixel(88, 10) != qRgb(255, 255, 255));
  // The 26-pixel box spans x 74 to 99, so its centre is 74 + 13 = 87. Column 88 is inside the
  // arrow and column 85 is still the item's background.
  QCOMPARE(Idle.pixel(85, 10), qRgb(255, 255, 255));
  QCOMPARE(Idle.pixel(88, 15), qRgb(255, 255, 255));

  S.Hover = thHot;
  // Cleared because the yellow check box would also make (10, 11) differ from the strip's red, and
  // the test would then pass with the strip still drawn.
  S.Checked = false;
  const QImage Hot = PaintOnCanvas([&](TCanvas* C) { Theme().DrawMenuItem(C, Rect(0, 0, 100, 22), S); }, {100, 22});
  // a hot item has no image column; its face covers the item
  QVERIFY(Hot.pixel(10, 11) != qRgb(255, 0, 0));
  QVERIFY(Hot.pixel(50, 11) != qRgb(255, 255, 255));
}

void TstRibbonTheme::editBorderWithDropButton() {
  TSlotScope Slots;
  Slots.Set(clrEditBack, 0xFFFFFFFF);
  Slots.Set(clrEditFrame, 0xFF0000FF);
  Slots.Set(clrItemArrow, 0xFFFF0000);
  TThemeEditState Edit;
  Edit.RightButtonWidth = 14;
  Edit.RightButton.Kind = ebkDropDown;
  const QImage Image = PaintOnCanvas(
      [&](TCanvas* C) { Theme().DrawEditBorder(C, Rect(0, 0, 60, 20), ItemState(true, false, thNone, false), Edit); },
      {60, 20});
  QCOMPARE(Image.pixel(0, 0), qRgb(0, 0, 255));
  // The far corner of a 60 x 20 rectangle, whose right and bottom edges are exclusive: the frame's
  // last column is 59 and its last row 19.
  QCOMPARE(Image.pixel(59, 19), qRgb(0, 0, 255));
  QCOMPARE(Image.pixel(20, 10), qRgb(255, 255, 255));
  // the arrow's box is centred in the button with its top one pixel down: (50, 8)
  for (int X = 50; X <= 54; ++X) QCOMPARE(Image.pixel(X, 8), qRgb(255, 0, 0));
  // Two rows below the middle of the five-pixel base at y = 8, so the arrow extends downwards from
  // its base.
  QCOMPARE(Image.pixel(52, 10), qRgb(255, 0, 0));
}

void TstRibbonTheme::editBorderWithSpinButton() {
  TSlotScope Slots;
  Slots.Set(clrEditBack, 0xFFFFFFFF);
  Slots.Set(clrEditFrame, 0xFF0000FF);
  Slots.Set(clrItemArrow, 0xFFFF0000);
  Slots.Set(clrItemArrowDisabled, 0xFF00FF00);
  const auto Paint = [](int Flags) {
    TThemeEditState Edit;
    Edit.RightButtonWidth = 14;
    Edit.RightButton.Kind = ebkSpin;
    Edit.RightButton.Flags = Flags;
    return PaintOnCanvas(
        [&](TCanvas* C) { Theme().DrawEditBorder(C, Rect(0, 0, 60, 20), ItemState(true, false, thNone, false), Edit); },
        {60, 20});
  };
  // The button (46..59) inside the frame splits at y = 10: an arrow pointing up in the upper
  // half (base at y = 6, tip at y = 4), one pointing down in the lower (base 12, tip 14).
  const QImage Plain = Paint(0);
  for (int X = 50; X <= 54; ++X) {
    QCOMPARE(Plain.pixel(X, 6), qRgb(255, 0, 0));
    QCOMPARE(Plain.pixel(X, 12), qRgb(255, 0, 0));
  }
  QCOMPARE(Plain.pixel(51, 5), qRgb(255, 0, 0));
  QCOMPARE(Plain.pixel(52, 4), qRgb(255, 0, 0));
  // Next to the tip and not in the arrow colour: the rows narrow from five pixels at y = 6 to one
  // at y = 4. The lower arrow is checked the same way at y = 14.
  QVERIFY(Plain.pixel(51, 4) != qRgb(255, 0, 0));
  QCOMPARE(Plain.pixel(51, 13), qRgb(255, 0, 0));
  QCOMPARE(Plain.pixel(52, 14), qRgb(255, 0, 0));
  QVERIFY(Plain.pixel(51, 14) != qRgb(255, 0, 0));
  QCOMPARE(Plain.pixel(59, 10), qRgb(0, 0, 255));  // the frame stays
  // The point is the middle of the lower arrow's base, which is red in the plain button and must
  // change to the disabled arrow colour.
  QCOMPARE(Paint(ebfDisabled).pixel(52, 12), qRgb(0, 255, 0));

  // A hot or pressed half gets the button face, the other half stays the field's.
  struct TCase {
    const char* Name;
    int Flags;
    bool UpperFace, LowerFace;
  };
  const TCase Cases[] = {{"upper hot", ebfUpHot, true, false},
                         {"lower pressed", ebfDownHot | ebfDownPressed, false, true},
                         {"disabled shows no face", ebfDisabled | ebfUpHot | ebfDownPressed, false, false}};
  for (const TCase& C : Cases) {
    const QImage I = Paint(C.Flags);
    // Both probes are at x = 48, left of the arrows, which start at x = 50. The field is white
    // here, so any other colour there means a button face; y = 8 tests the upper half and y = 16
    // the lower.
    QVERIFY2((I.pixel(48, 8) != qRgb(255, 255, 255)) == C.UpperFace, C.Name);
    QVERIFY2((I.pixel(48, 16) != qRgb(255, 255, 255)) == C.LowerFace, C.Name);
  }
  // Hot and pressed must also differ from each other, which the checks against white cannot show.
  QVERIFY(Paint(ebfUpHot).pixel(48, 8) != Paint(ebfUpHot | ebfUpPressed).pixel(48, 8));
}

void TstRibbonTheme::ribbonSeparatorLine() {
  TSlotScope Slots;
  Slots.Set(clrMenuShade, 0xFF0000FF);
  Slots.Set(clrMenuShadeLight, 0xFFFF0000);
  auto Columns = [](uint32_t Flags) {
    TThemeItemState S{};
    S.ItemFlags = Flags;
    const QImage Image = PaintOnCanvas([&](TCanvas* C) { Theme().DrawSeparatorLine(C, Rect(10, 0, 16, 66), S, false); });
    // x = L + (W - 2) div 2 = 12 in the light colour, 13 in the shade; rows that changed
    QList<int> Rows;
    for (int Y = 0; Y < 66; ++Y)
      if (Image.pixel(13, Y) != Loud) Rows << Y;
    // Row 30 is well inside the line for both item kinds. first() and last() need a non-empty
    // list, so this relies on the separator having painted something in column 13.
    return std::tuple{Image.pixel(12, 30), Image.pixel(13, 30), Rows.first(), Rows.last()};
  };
  auto [LightL, ShadeL, FirstL, LastL] = Columns(tifLargeRibbonItem);
  // Compares which channel dominates, not exact values, so the line may be blended with the
  // background and still be recognised as light or shade.
  QVERIFY(qRed(LightL) > qBlue(LightL) && qBlue(ShadeL) > qRed(ShadeL));
  QCOMPARE(FirstL, 4);   // T + 4
  // B is 66, so the last painted row is 66 - 8 = 58. For an ordinary item it is 66 - 3 = 63, so
  // the line of a large item is the shorter one.
  QCOMPARE(LastL, 58);   // B - 8
  auto [LightS, ShadeS, FirstS, LastS] = Columns(0);
  QCOMPARE(FirstS, 2);   // T + 2
  QCOMPARE(LastS, 63);   // B - 3
}

void TstRibbonTheme::itemImages() {
  TComponent* Owner = TComponent::Create(nullptr);
  // Created with Owner as its owner and not released separately; freeing Owner at the end disposes
  // of both.
  TImageList* Images = TImageList::Create(Owner);
  QImage Icon(16, 16, QImage::Format_ARGB32);
  Icon.fill(qRgb(200, 0, 0));
  Images->Add(Icon);
  const QImage Image = PaintOnCanvas([&](TCanvas* C) {
    TThemeItemState S{};
    S.Enabled = true;
    Theme().DrawItemImage(C, Rect(5, 5, 21, 21), 0, Images, S);
    S.Enabled = false;
    Theme().DrawItemImage(C, Rect(40, 5, 56, 21), 0, Images, S);
    // The list holds one image, at index 0, so 7 is out of range. This call and the next share a
    // rectangle, so the single pixel checked at (65, 10) covers both.
    Theme().DrawItemImage(C, Rect(60, 5, 76, 21), 7, Images, S);   // no such image
    Theme().DrawItemImage(C, Rect(60, 5, 76, 21), 0, nullptr, S);  // no list
  });
  QCOMPARE(Image.pixel(5, 5), qRgb(200, 0, 0));  // at the rectangle's top left
  QCOMPARE(Image.pixel(4, 5), Loud);
  const QRgb Grey = Image.pixel(45, 10);
  // Differs from the background, so something was drawn, and its red is no longer the icon's 200,
  // so it was not the enabled image.
  QVERIFY(Grey != Loud && qRed(Grey) != 200);  // greyed
  QCOMPARE(Image.pixel(65, 10), Loud);
  Owner->Free();
}

void TstRibbonTheme::resetThemeColors() {
  // Collects pointers into the slot table, which the other lambdas use both to overwrite the slots
  // and to compare them with their defaults.
  auto MenuThemeSlots = [] {
    std::vector<const TColorSlotInfo*> L;
    for (const TColorSlotInfo& S : ColorSlots())
      if (S.Group == TColorSlotGroup::sgMenuTheme) L.push_back(&S);
    return L;
  };
  auto Scramble = [&] {
    for (const TColorSlotInfo* S : MenuThemeSlots()) *S->Slot = 0x12345678;
  };
  auto AtDefaults = [&] {
    for (const TColorSlotInfo* S : MenuThemeSlots()) {
      // WriterAlpha is a marker and not an alpha value; such slots default to fully opaque.
      // Otherwise the stored alpha is shifted above the RGB, so alpha 160 with white gives
      // 0xA0FFFFFF.
      const uint32_t Alpha = S->DefaultAlpha == TColorSlotInfo::WriterAlpha ? 255u : uint32_t(S->DefaultAlpha);
      if (*S->Slot != ((Alpha << 24) | S->DefaultRGB)) return false;
    }
    return true;
  };
  // AtDefaults returns true for an empty list, so without this check the test could pass having
  // compared nothing.
  QVERIFY(MenuThemeSlots().size() > 30);
  TSlotScope Slots;
  Slots.Set(clrTabText, 0xFF010101);  // a ribbon slot, not the theme's
  // Writes each slot's own value back, purely to record it for restoring. It must come before the
  // first Scramble, which writes to the slots directly and bypasses the scope.
  for (const TColorSlotInfo* S : MenuThemeSlots()) Slots.Set(*S->Slot, *S->Slot);

  Scramble();
  Theme().ResetThemeColors();
  QVERIFY(AtDefaults());
  QCOMPARE(clrMenuHighlight, 0xA0FFFFFFu);  // white at alpha 160
  QCOMPARE(clrTabText, 0xFF010101u);        // untouched

  // the system-change notice with step 2 resets them; other steps are ignored
  Scramble();
  NotifySystemChange(1);
  // Still the scrambled value, so step 1 did not trigger a reset. Checking this before the next
  // notice separates the effects of the two steps.
  QCOMPARE(clrMenuFrame, 0x12345678u);
  NotifySystemChange(scsSystemSettings);
  QVERIFY(AtDefaults());
  QCOMPARE(clrTabText, 0xFF010101u);
}

// Generates main(). The test class with Q_OBJECT is defined in this source file, so its moc output
// has to be included after the class, as the next line does.
QTEST_MAIN(TstRibbonTheme)
#include "tst_ribbontheme.moc"
