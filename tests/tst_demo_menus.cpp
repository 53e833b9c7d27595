// The Quorvel window's drop-down menus as a user meets them: every drop-down opens from its
// ribbon item with its items, the colour sets name their cells, the table-size selector titles
// its menu and reports the size clicked, the two owner-drawn lists draw their samples, "Change
// Color" recolours the ribbon and the menu that is open, and the two drop-down buttons open
// what they ask for.
// VESK_XCB_TOO

#include "DemoColors.h"
#include "DemoControls.h"
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/Hints.h>
#include "Icons.h"
#include "MenuRunner.h"
#include "MoveWatch.h"
#include "QuorvelMainWin.h"
#include <VeskRibbon/StdCtrls.h>
#include <VeskRibbon/TBXItems.h>
#include <VeskRibbon/TBXPanedPopup.h>
#include <VeskRibbon/VeskRibbonApplicationMenu.h>
#include <VeskRibbon/TBXEditItems.h>
#include <VeskRibbon/TBXStatusBar.h>
#include <VeskRibbon/TBXSwitcher.h>
#include <VeskRibbon/TBXToolbar.h>
#include <VeskRibbon/TBXToolPals.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonChunkPopup.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonColorsManager.h>
#include <VeskRibbon/VeskRibbonControls.h>
#include <VeskRibbon/VeskRibbonDropMenu.h>
#include <VeskRibbon/VeskRibbonItems.h>
#include <VeskRibbon/VeskSuperTooltips.h>
#include <VeskRibbon/vskTBXItems.h>

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using namespace vesk;

namespace {

QString Q(const WideString& S) { return QString::fromStdU16String(S); }

// The demo window, wide enough that no chunk of the tabs used here is collapsed, shown, with
// the pointer parked away from the ribbon and message boxes recorded instead of shown.
struct TDemo {
  test::TMoveWatch Moves;
  TQuorvelMainWin* Window = TQuorvelMainWin::CreateFromDescription();
  QStringList Messages;

  explicit TDemo(int Width = 1000) {
    Window->OnShowMessage = [this](const WideString& Text) { Messages << Q(Text); };
    Window->SetClientWidth(Width);
    // In the screen's corner, so that the ribbon and its menus are on the screen.
    Window->move(0, 0);
    Window->Show();
    if (!QTest::qWaitForWindowExposed(Window)) qFatal("the demo window did not show");
    Park();
  }
  ~TDemo() {
    Window->Free();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  template <class T>
  T* Find(const QString& Name) const {
    auto* C = As<T>(Window->FindComponent(Name.toStdU16String()));
    if (!C) qFatal("the demo has no %s of that class", qPrintable(Name));
    return C;
  }
  TVeskRibbon* Ribbon() const { return Window->Ribbon(); }
  TVeskRibbonDropMenu* DropMenu() const { return As<TVeskRibbonDropMenu>(Ribbon()->DropMenu()); }
  TTBPopupChain* Chain() const { return DropMenu() ? DropMenu()->ActiveChain() : nullptr; }

  QPoint Global(QPoint P) const { return Ribbon()->mapToGlobal(P); }
  void MoveGlobal(QPoint G) {
    if (QCursor::pos() == G) return;
    QCursor::setPos(G);
    if (!QTest::qWaitFor([&] { return Moves.LastGlobal == G; }, 2000))
      qWarning("the move to %d,%d did not arrive", G.x(), G.y());
  }
  void Park() { MoveGlobal(Window->mapToGlobal(QPoint(300, 440))); }

  /// Runs Open, which opens the drop menu and returns when it has closed, with Script running
  /// inside the menu's loop once its first window shows; a menu still open is closed after.
  void RunInMenu(const std::function<void()>& Open, const std::function<void()>& Script) {
    fixture::RunOpened(DropMenu(), Open, Script);
  }

  /// A right click at P (ribbon pixels), as a user makes it.
  void RightClick(QPoint P) {
    MoveGlobal(Global(P));
    QWindow* W = Window->windowHandle();
    const QPoint Local = W->mapFromGlobal(Global(P));
    QTest::mousePress(W, Qt::RightButton, {}, Local);
    QTest::mouseRelease(W, Qt::RightButton, {}, Local);
  }

  /// Presses and releases the left button at P (ribbon pixels) with Script inside the menu.
  void PressAndRun(QPoint P, const std::function<void()>& Script) {
    MoveGlobal(Global(P));
    RunInMenu(
        [&] {
          QWindow* W = Window->windowHandle();
          const QPoint Local = W->mapFromGlobal(Global(P));
          QTest::mousePress(W, Qt::LeftButton, {}, Local);
          QTest::mouseRelease(W, Qt::LeftButton, {}, Local);
        },
        Script);
  }

  /// Where a press opens Item's drop-down: its drop part when it has one, else its middle.
  static QPoint DropPoint(TVeskRibbonItem* Item) {
    const TRect R = Item->ComboPart() ? Item->Events()->GetComboRect() : Item->Events()->GetItemRect();
    return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
  }

  /// A viewer's place in its window's client pixels.
  QPoint Centre(int WindowIndex, TTBCustomItem* Item) const {
    const TRect R = Chain()->Windows(WindowIndex)->View()->Find(Item)->BoundsRect();
    return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
  }
};

// What a window of the menu shows: each viewer's caption, or its class in brackets.
QStringList Shown(const TTBView* View) {
  QStringList Items;
  for (int I = 0; I < View->ViewerCount(); ++I) {
    const TTBItemViewer* V = View->Viewers(I);
    const QString Caption = Q(V->GetCaptionText());
    Items << (Caption.isEmpty() ? "[" + Q(V->Item()->ClassName()) + "]" : Caption);
  }
  return Items;
}

int WithImages(const TTBView* View) {
  int Count = 0;
  for (int I = 0; I < View->ViewerCount(); ++I) Count += View->Viewers(I)->ImageShown() ? 1 : 0;
  return Count;
}

// Counts the paint events a widget receives.
struct TPaintCounter : QObject {
  explicit TPaintCounter(QWidget* W) { W->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* E) override {
    if (E->type() == QEvent::Paint) ++Count;
    return false;
  }
  int Count = 0;
};

QImage Grab(QWidget* W) { return W->grab().toImage().convertToFormat(QImage::Format_RGB32); }

/// Whether every opaque pixel of Picture shows unchanged in Image with the picture's top-left
/// corner somewhere in Area (device pixels): the picture was drawn there pixel for pixel.
bool ShowsPicture(const QImage& Shot, const QRect& Area, const QImage& Source) {
  const QImage Image = Shot.convertToFormat(QImage::Format_ARGB32);
  const QImage Picture = Source.convertToFormat(QImage::Format_ARGB32);
  std::vector<QPoint> Opaque;
  for (int Y = 0; Y < Picture.height(); ++Y)
    for (int X = 0; X < Picture.width(); ++X)
      if (qAlpha(Picture.pixel(X, Y)) == 255) Opaque.emplace_back(X, Y);
  if (Opaque.empty()) return false;
  const QRect Places = Area.intersected(QRect(0, 0, Image.width() - Picture.width() + 1, Image.height() - Picture.height() + 1));
  for (int OY = Places.top(); OY <= Places.bottom(); ++OY)
    for (int OX = Places.left(); OX <= Places.right(); ++OX) {
      const auto Same = [&](const QPoint& P) { return Image.pixel(OX + P.x(), OY + P.y()) == Picture.pixel(P); };
      if (std::all_of(Opaque.begin(), Opaque.end(), Same)) return true;
    }
  return false;
}

/// The text ink in Area of Image: each pixel counts as far as its colour lies from its row's
/// background (the row's pixel just right of Area) towards Text, from 0 to 1.
double InkOf(const QImage& Shot, const QRect& Area, QColor Text) {
  const QImage Image = Shot.convertToFormat(QImage::Format_RGB32);
  double Sum = 0;
  for (int Y = Area.top(); Y <= Area.bottom(); ++Y) {
    const QColor Back = Image.pixelColor(Area.right() + 1, Y);
    const double DR = Text.red() - Back.red(), DG = Text.green() - Back.green(), DB = Text.blue() - Back.blue();
    const double Length = DR * DR + DG * DG + DB * DB;
    if (Length == 0) continue;
    for (int X = Area.left(); X <= Area.right(); ++X) {
      const QColor C = Image.pixelColor(X, Y);
      const double T = ((C.red() - Back.red()) * DR + (C.green() - Back.green()) * DG + (C.blue() - Back.blue()) * DB) / Length;
      Sum += std::clamp(T, 0.0, 1.0);
    }
  }
  return Sum;
}

/// The ink of Text in Font's regular weight, black on white.
double RegularInk(const TFont* Font, const WideString& Text) {
  TFont Regular;
  Regular.Assign(Font);
  Regular.SetStyle({});
  QImage Image(400, 40, QImage::Format_RGB32);
  Image.fill(Qt::white);
  QPainter P(&Image);
  P.setFont(Regular.ToQFont());
  P.setPen(Qt::black);
  P.drawText(2, 28, QString::fromStdU16String(Text));
  P.end();
  return InkOf(Image, QRect(0, 0, 398, 40), Qt::black);
}

/// The device pixels of a rectangle of logical pixels at Ratio, a pixel wider on every side.
QRect DeviceArea(const TRect& R, double Ratio) {
  return QRect(QPoint(int(R.Left * Ratio) - 1, int(R.Top * Ratio) - 1), QPoint(int(R.Right * Ratio) + 1, int(R.Bottom * Ratio) + 1));
}

QRgb Rgb(TColor C) { return ColorToQColor(C).rgb(); }

}  // namespace

class TstDemoMenus : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    InitializeRibbonSuite();
    InstallFontSubstitutes();
  }

  void everyDropDownOpensFromItsItem_data() {
    QTest::addColumn<QString>("Item");
    QTest::addColumn<int>("Tab");
    QTest::addColumn<QString>("Group");
    QTest::addColumn<QStringList>("Items");
    QTest::addColumn<int>("Images");
    const QString Sep = "[TTBXSeparatorItem]", Full = "[TvskSeparator]";
    QTest::newRow("Paste") << "VeskRibbonItem4" << 0 << "PasteMenu"
                           << QStringList{"&Paste", "Paste &Special", "Paste as &Hyperlink"} << 3;
    QTest::newRow("Underline") << "VeskRibbonItem52" << 0 << "UnderlineMenu"
                               << QStringList{"[TvskResizeList]", Full, "&More Underlines...", "&Underline Color",
                                              "[TvskSizeGripItem]"}
                               << 1;
    QTest::newRow("Change Styles") << "VeskRibbonItem28" << 0 << "ChangeStylesMenu"
                                   << QStringList{"Style Set", "Colors", "Fonts", Sep, "&Set as Default"} << 3;
    QTest::newRow("Change Case") << "VeskRibbonItem48" << 0 << "ChangeCaseMenu"
                                 << QStringList{"&Sentence case.", "&lowercase", "&UPPERCASE", "&Capitalize Each Word",
                                                "&tOGGLE cASE"}
                                 << 0;
    QTest::newRow("Line Spacing") << "VeskRibbonItem61" << 0 << "LineSpacingMenu"
                                  << QStringList{"1,0", "1,15", "1,5", "2,0", "2,5", "3,0", "More...", Sep,
                                                 "&Add Space Before Paragraph", "&Remove Space After Paragraph"}
                                  << 2;
    QTest::newRow("Borders") << "VeskRibbonItem59" << 0 << "BorderMenu"
                             << QStringList{"&Bottom Border", "To&p Border", "&Left Border", "&Right Border", Sep,
                                            "&No Border", "&All Borders", "Out&side Borders", "&Inside Borders", Sep,
                                            "Inside &Horizontal Border", "Inside &Vertical Border",
                                            "&Diagonal Down Border", "Diagonal &Up Border", Sep, "Hori&zontal Line", Sep,
                                            "Show &Gridlines", "Border&s and Shading..."}
                             << 15;
    QTest::newRow("Text Highlight Color") << "VeskRibbonItem58" << 0 << "HighlightMenu"
                                          << QStringList{"[TvskColorPalette]", Full, "&No Color", Full,
                                                         "&Stop Highlighting"}
                                          << 1;
    QTest::newRow("Font Color") << "VeskRibbonItem47" << 0 << "FontColorMenu"
                                << QStringList{"&Automatic", "Theme Colors", "[TvskThemeColors]", "Standard Colors",
                                               "[TvskColorPalette]", Full, "&More Colors..."}
                                << 2;
    QTest::newRow("Shading") << "VeskRibbonItem60" << 0 << "ShadingMenu"
                             << QStringList{"Theme Colors", "[TvskThemeColors]", "Standard Colors", "[TvskColorPalette]",
                                            Full, "&No Color", Full, "&More Colors..."}
                             << 2;
    QTest::newRow("Table") << "VeskRibbonItem8" << 1 << "InsertTableMenu"
                           << QStringList{"Insert Table", "[TvskTableSizeSelector]", Full, "&Insert Table...",
                                          "&Draw Table", "Conv&ert Text to Table...", "E&xcel Spreadsheet",
                                          "Quick &Tables"}
                           << 5;
    QTest::newRow("Colors of Page Layout") << "VeskRibbonItem75" << 2 << "TBXSubmenuItem3"
                                           << QStringList{"Built-In", "[TvskResizeList]", Full,
                                                          "&Create New Theme Colors...", "[TvskSizeGripItem]"}
                                           << 0;
    QTest::newRow("Test it here") << "VeskRibbonItem103" << 9 << "TestMenu"
                                  << QStringList{"Test Item", "Test Item", "Test Item", "Test Item"} << 0;
  }

  void denseScreensShowTheIconsLargerPictures_data() {
    QTest::addColumn<double>("Ratio");
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
  }
  void denseScreensShowTheIconsLargerPictures() {
    // The Font chunk's Bold, the large Paste and the small image of the Paste menu's first
    // item each show the icon's own picture at the device size, not a blown-up 16 or 32 pixel
    // one.
    QFETCH(double, Ratio);
    TDemo D;
    auto* Bold = D.Find<TVeskRibbonItem>("VeskRibbonItem54");
    auto* Paste = D.Find<TVeskRibbonItem>("VeskRibbonItem4");
    const auto Dense = [Ratio](const demo::TDemoIcon& Icon, int Size) {
      return demo::DemoIconImage(Icon, qRound(Size * Ratio));
    };
    const QImage Ribbon = GrabAtRatio(D.Ribbon(), Ratio);
    QVERIFY2(ShowsPicture(Ribbon, DeviceArea(Bold->Events()->GetItemRect(), Ratio),
                          Dense(demo::DemoSmallIcons()[size_t(Bold->ImageIndex())], demo::SmallIconSize)),
             "Bold");
    QVERIFY2(ShowsPicture(Ribbon, DeviceArea(Paste->Events()->GetItemRect(), Ratio),
                          Dense(demo::DemoLargeIcons()[size_t(Paste->ImageIndex())], demo::LargeIconSize)),
             "Paste");
    bool MenuShowsIt = false;
    D.PressAndRun(TDemo::DropPoint(Paste), [&] {
      TTBXPopupWindow* W = D.Chain()->Windows(0);
      auto* First = As<TTBCustomItem>(W->View()->Viewers(0)->Item());
      QVERIFY(First && First->ImageIndex() >= 0);
      const QImage Menu = GrabAtRatio(W, Ratio);
      MenuShowsIt = ShowsPicture(Menu, Menu.rect(), Dense(demo::DemoSmallIcons()[size_t(First->ImageIndex())], demo::SmallIconSize));
      QTest::keyClick(D.Chain()->Deepest(), Qt::Key_Escape);
    });
    QVERIFY2(MenuShowsIt, "the menu item's image");
  }

  void tooltipAndMenuTitlesAreBoldInTheRibbonsFont() {
    // Bold as the looks have it: clearly more ink than the same text in the ribbon's font at
    // the regular weight (a bold face with regular-weight letters has about as much).
    enum { TitleRows = 20, TitleTop = 5 };
    TDemo D;
    const TFont* Font = D.Ribbon()->Font();
    auto* Paste = D.Find<TVeskRibbonItem>("VeskRibbonItem4");
    const TRect R = Paste->Events()->GetItemRect();
    ShowControlHint(D.Ribbon(), {R.Left + 5, R.Top + 5});
    auto* Tip = As<TVeskSuperTooltipWindow>(CurrentHintWindow());
    QVERIFY(Tip && Tip->Data() && !Tip->Data()->IsSimple());
    const QImage TipShot = Tip->grab().toImage();
    const double TipInk = InkOf(TipShot, QRect(2, TitleTop, Tip->Width() - 8, TitleRows), QColor::fromRgba(clrTipText));
    const double TipPlain = RegularInk(Font, Tip->Title());
    HideCurrentHint();
    QVERIFY2(TipInk > 1.3 * TipPlain, qPrintable(QString("tooltip title %1, regular %2").arg(TipInk).arg(TipPlain)));

    D.Ribbon()->SetTabIndex(1);
    auto* Title = D.Find<TvskTitleItem>("TableSIzeTitle");
    double TitleInk = 0;
    D.PressAndRun(TDemo::DropPoint(D.Find<TVeskRibbonItem>("VeskRibbonItem8")), [&] {
      TTBXPopupWindow* W = D.Chain()->Windows(0);
      const TRect Row = W->View()->Find(Title)->BoundsRect();
      TitleInk = InkOf(W->grab().toImage(), QRect(Row.Left, Row.Top, Row.Width() - 4, Row.Height() - 2),
                       QColor::fromRgba(clrMenuText));
      QTest::keyClick(D.Chain()->Deepest(), Qt::Key_Escape);
    });
    const double TitlePlain = RegularInk(Font, Title->Caption());
    QVERIFY2(TitleInk > 1.3 * TitlePlain, qPrintable(QString("menu title %1, regular %2").arg(TitleInk).arg(TitlePlain)));
  }

  void everyDropDownOpensFromItsItem() {
    QFETCH(QString, Item);
    QFETCH(int, Tab);
    QFETCH(QString, Group);
    QFETCH(QStringList, Items);
    QFETCH(int, Images);
    TDemo D;
    auto* RibbonItem = D.Find<TVeskRibbonItem>(Item);
    QCOMPARE(Q(RibbonItem->DropDownMenu()->Name()), Group);
    D.Ribbon()->SetTabIndex(Tab);
    QCOMPARE(D.Ribbon()->TabIndex(), Tab);
    // A press on an item of a collapsed chunk would open the chunk instead.
    auto* Chunk = As<TVeskCustomRibbonChunk>(RibbonItem->ParentItem());
    QVERIFY(Chunk && !Chunk->Collapsed);
    QVERIFY(!RibbonItem->Events()->GetItemRect().IsEmpty());

    QStringList Got;
    int GotImages = -1;
    QString Opener;
    D.PressAndRun(TDemo::DropPoint(RibbonItem), [&] {
      TTBXPopupWindow* W = D.Chain()->Windows(0);
      Got = Shown(W->View());
      GotImages = WithImages(W->View());
      Opener = Q(D.DropMenu()->Opener()->Name());
      QTest::keyClick(D.Chain()->Deepest(), Qt::Key_Escape);
    });
    QCOMPARE(Opener, Item);
    QCOMPARE(Got, Items);
    QCOMPARE(GotImages, Images);
    QVERIFY(!D.Chain());
  }

  // A submenu of a drop-down opens beside it; choosing an item runs it and closes the menu.
  void aSubmenuOpensAndAnItemIsChosen() {
    TDemo D;
    auto* Borders = D.Find<TVeskRibbonItem>("VeskRibbonItem59");
    auto* All = D.Find<TTBXItem>("TBXItem30");
    auto* None = D.Find<TTBXItem>("TBXItem29");
    QCOMPARE(Q(All->Caption()), QString("&All Borders"));
    QVERIFY(None->Checked() && !All->Checked());
    D.PressAndRun(TDemo::DropPoint(Borders), [&] {
      TTBXPopupWindow* W = D.Chain()->Windows(0);
      QTest::mouseMove(W, D.Centre(0, All));
      QTest::mouseClick(W, Qt::LeftButton, {}, D.Centre(0, All));
    });
    QVERIFY(!D.Chain());
    // The border kinds are one radio group.
    QVERIFY(All->Checked());
    QVERIFY(!None->Checked());

    QStringList Sub;
    D.PressAndRun(TDemo::DropPoint(D.Find<TVeskRibbonItem>("VeskRibbonItem52")), [&] {
      QTest::keyClick(D.Chain()->Deepest(), Qt::Key_U);  // "&Underline Color"
      if (D.Chain()->WindowCount() == 2 && QTest::qWaitForWindowExposed(D.Chain()->Windows(1)))
        Sub = Shown(D.Chain()->Windows(1)->View());
    });
    QCOMPARE(Sub, (QStringList{"&Automatic", "Theme Colors", "[TvskThemeColors]", "Standard Colors",
                               "[TvskColorPalette]", "[TvskSeparator]", "&More Colors..."}));
  }

  void colourSetsNameTheirCells_data() {
    QTest::addColumn<QString>("Set");
    QTest::addColumn<int>("Col");
    QTest::addColumn<int>("Row");
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QColor>("Colour");
    QTest::newRow("theme (0,0) has no suffix") << "ThemeColors" << 0 << 0 << "Text/Background 1" << QColor(255, 255, 255);
    QTest::newRow("theme (3,1) takes the accent suffixes")
        << "ThemeColors" << 3 << 1 << "Text/Background 4, Tint 20%" << QColor(210, 218, 229);
    QTest::newRow("theme (9,5)") << "ThemeColors" << 9 << 5 << "Accent 6, Shade 50%" << QColor(122, 78, 43);
    QTest::newRow("theme (2,5)") << "ThemeColors" << 2 << 5 << "Text/Background 3, Shade 10%" << QColor(25, 24, 23);
    QTest::newRow("theme (1,1)") << "ThemeColors" << 1 << 1 << "Text/Background 2, Tint 50%" << QColor(127, 127, 127);
    QTest::newRow("theme (4,0)") << "ThemeColors" << 4 << 0 << "Accent 1" << QColor(92, 131, 180);
    QTest::newRow("highlight (2,2) is index 12") << "HighlightSet" << 2 << 2 << "Gray-50%" << QColor(128, 128, 128);
    QTest::newRow("highlight (4,0)") << "HighlightSet" << 4 << 0 << "Blue" << QColor(0, 0, 255);
    QTest::newRow("highlight (0,1)") << "HighlightSet" << 0 << 1 << "Red" << QColor(255, 0, 0);
    QTest::newRow("standard 0") << "StandardColors" << 0 << 0 << "Dark Red" << QColor(192, 0, 0);
    QTest::newRow("standard 9") << "StandardColors" << 9 << 0 << "Purple" << QColor(112, 48, 160);
    QTest::newRow("outside the grid") << "HighlightSet" << 5 << 0 << "" << QColor();
    QTest::newRow("below the grid") << "ThemeColors" << 0 << 6 << "" << QColor();
  }

  void colourSetsNameTheirCells() {
    QFETCH(QString, Set);
    QFETCH(int, Col);
    QFETCH(int, Row);
    QFETCH(QString, Name);
    QFETCH(QColor, Colour);
    TQuorvelMainWin* Window = TQuorvelMainWin::CreateFromDescription();
    auto* ColorSet = As<TTBXColorSet>(Window->FindComponent(Set.toStdU16String()));
    QVERIFY(ColorSet);
    QCOMPARE(Q(ColorSet->GetName(Col, Row)), Name);
    const TColor C = ColorSet->GetColor(Col, Row);
    QCOMPARE(C == clNone ? QColor() : ColorToQColor(C), Colour);
    Window->Free();
  }

  // The palettes of the menus take their grids from their colour sets.
  void palettesShowTheirSets() {
    TQuorvelMainWin* Window = TQuorvelMainWin::CreateFromDescription();
    auto Set = [&](const char16_t* Name) { return As<TTBXColorPalette>(Window->FindComponent(Name))->ColorSet(); };
    QCOMPARE(Q(Set(u"vskColorPalette3")->Name()), QString("HighlightSet"));
    QCOMPARE(As<TvskColorPalette>(Window->FindComponent(u"vskColorPalette3"))->CellSize(), 26);
    for (const char16_t* P : {u"vskColorPalette1", u"vskColorPalette2", u"vskColorPalette4"})
      QCOMPARE(Q(Set(P)->Name()), QString("StandardColors"));
    for (const char16_t* T : {u"vskThemeColors1", u"vskThemeColors2", u"vskThemeColors3"}) {
      auto* Grid = As<TvskThemeColors>(Window->FindComponent(T));
      QCOMPARE(Q(Grid->ColorSet()->Name()), QString("ThemeColors"));
      QCOMPARE(Grid->ColCount(), 10);
      QCOMPARE(Grid->RowCount(), 6);
      QVERIFY(Grid->PaletteOptions().Contains(TTBXPaletteOption::tpoCustomImages));
    }
    Window->Free();
  }

  // Moving over the grid titles the menu with the size, leaving it restores the title, and a
  // click resets the title and reports the size chosen.
  void tableSizeSelectorTitlesAndReports() {
    TDemo D;
    D.Ribbon()->SetTabIndex(1);
    auto* Title = D.Find<TvskTitleItem>("TableSIzeTitle");
    auto* Selector = D.Find<TvskTableSizeSelector>("vskTableSizeSelector1");
    QStringList Titles;
    D.PressAndRun(TDemo::DropPoint(D.Find<TVeskRibbonItem>("VeskRibbonItem8")), [&] {
      TTBXPopupWindow* W = D.Chain()->Windows(0);
      const TRect Grid = W->View()->Find(Selector)->BoundsRect();
      // Cell (Col, Row) of 18 pixels at (3 + 19 Col, 2 + 19 Row) inside the selector.
      auto Cell = [&](int Col, int Row) { return QPoint(Grid.Left + 3 + 19 * Col + 9, Grid.Top + 2 + 19 * Row + 9); };
      Titles << Q(Title->Caption());
      QTest::mouseMove(W, Cell(2, 1));
      Titles << Q(Title->Caption());
      QTest::mouseMove(W, Cell(0, 0));
      Titles << Q(Title->Caption());
      // Off the grid, on the selector's own margin.
      QTest::mouseMove(W, QPoint(Grid.Right - 1, Cell(0, 1).y()));
      Titles << Q(Title->Caption());
      QTest::mouseMove(W, Cell(4, 4));
      Titles << Q(Title->Caption());
      // The selector stops being the selected item.
      QTest::mouseMove(W, D.Centre(0, D.Find<TTBXItem>("TBXItem43")));
      Titles << Q(Title->Caption());
      QTest::mouseMove(W, Cell(3, 2));
      Titles << Q(Title->Caption());
      QTest::mouseClick(W, Qt::LeftButton, {}, Cell(3, 2));
    });
    QCOMPARE(Titles, (QStringList{"Insert Table", "3x2 Table", "1x1 Table", "Insert Table", "5x5 Table", "Insert Table",
                                  "4x3 Table"}));
    QVERIFY(!D.Chain());
    QCOMPARE(Q(Title->Caption()), QString("Insert Table"));
    QCOMPARE(D.Messages, QStringList{"Insert a 4x3 table"});
  }

  // The underline list draws a sample line per entry and never the entry's text; an entry the
  // samples do not cover stays as blank as the row's background.
  void underlineListDrawsSamplesOnly() {
    TQuorvelMainWin* Window = TQuorvelMainWin::CreateFromDescription();
    auto* List = As<TvskResizeList>(Window->FindComponent(u"vskResizeList1"));
    List->Strings()->Add(u"Ninth underline");
    enum { W = 200, H = 26 };
    const TRect Row = Rect(0, 0, W, H);
    auto Paint = [&](int Index) {
      QImage Image(W, H, QImage::Format_RGB32);
      Image.fill(Qt::white);
      QPainter Painter(&Image);
      TCanvas Canvas;
      TCanvasPainting Painting(Canvas, Painter, Row);
      List->DrawItem(&Canvas, nullptr, Row, Index, -1);
      return Image;
    };
    // The row with nothing drawn by the handler: its background alone.
    const TTBXLPaintEvent Handler = std::as_const(List->OnDrawItem);
    List->OnDrawItem = [](TObject*, TCanvas*, TRect, int, int, bool& DrawDefault) { DrawDefault = false; };
    const QImage Blank = Paint(8);
    List->OnDrawItem = Handler;
    QCOMPARE(Paint(8), Blank);

    const int Mid = H / 2, X1 = 9, X2 = W - 12;
    // Black pixels per line (Mid - 1, Mid, Mid + 1) for each sample; -1 for "some, not all".
    struct TExpect {
      int Above, On, Below;
    };
    const TExpect Expected[8] = {
        {0, X2 - X1, 0},           // single
        {X2 - X1, 0, X2 - X1},     // double
        {X2 - X1, X2 - X1, 0},     // thick
        {0, -1, 0},                // dotted
        {0, -1, 0},                // dashed
        {0, -1, 0},                // dot-dash
        {0, -1, 0},                // dot-dot-dash
        {30, 2 * 60, 30},          // wave: every 6th, pairs every 3rd, every 6th from x1 + 3
    };
    for (int Index = 0; Index < 8; ++Index) {
      const QImage Image = Paint(Index);
      int Black[3] = {0, 0, 0};
      for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
          const QRgb P = Image.pixel(X, Y);
          if (P == Blank.pixel(X, Y)) continue;
          // Whatever differs from the background is a black pixel of a sample line.
          // (A pair of the wave may end on x2 itself.)
          QVERIFY2(P == qRgb(0, 0, 0) && X >= X1 && X <= X2 && Y >= Mid - 1 && Y <= Mid + 1,
                   qPrintable(QString("sample %1 draws at %2,%3").arg(Index).arg(X).arg(Y)));
          ++Black[Y - (Mid - 1)];
        }
      const TExpect& E = Expected[Index];
      QCOMPARE(Black[0], E.Above);
      QCOMPARE(Black[2], E.Below);
      if (E.On >= 0) QCOMPARE(Black[1], E.On);
      else QVERIFY2(Black[1] > 0 && Black[1] < X2 - X1, qPrintable(QString("sample %1: %2").arg(Index).arg(Black[1])));
    }
    Window->Free();
  }

  // A colour-scheme row: eight framed swatches at x = 6, 19, ... and the scheme's name from 122.
  void colourSchemeRowsShowSwatchesAndName() {
    TQuorvelMainWin* Window = TQuorvelMainWin::CreateFromDescription();
    auto* List = As<TvskResizeList>(Window->FindComponent(u"vskResizeList2"));
    QCOMPARE(List->Strings()->Count(), 21);
    enum { W = 260, H = 20 };
    const TRect Row = Rect(0, 0, W, H);
    for (int Index : {0, 12, 20}) {
      QImage Image(W, H, QImage::Format_RGB32);
      Image.fill(Qt::white);
      {
        QPainter Painter(&Image);
        TCanvas Canvas;
        TCanvasPainting Painting(Canvas, Painter, Row);
        List->DrawItem(&Canvas, nullptr, Row, Index, -1);
      }
      const int Y = (H - 12) / 2;
      const auto& Swatches = demo::SchemeSwatches(Index);
      for (int I = 0; I < 8; ++I) {
        const int X = 6 + 13 * I;
        QCOMPARE(Image.pixel(X + 6, Y + 6), Rgb(Swatches[size_t(I)]));
        QCOMPARE(Image.pixel(X, Y), Rgb(clBtnShadow));
        QCOMPARE(Image.pixel(X + 11, Y + 11), Rgb(clBtnShadow));
        QCOMPARE(Image.pixel(X + 12, Y + 6), Image.pixel(X + 12, 0));  // one pixel apart
      }
      // The name is drawn from x = 122 on, and nothing between the swatches and it.
      const QRgb Back = Image.pixel(W - 1, 0);
      int Text = 0, Between = 0;
      for (int Yy = 0; Yy < H; ++Yy) {
        for (int X = 122; X < W; ++X) Text += Image.pixel(X, Yy) != Back;
        for (int X = 6 + 13 * 8; X < 122; ++X) Between += Image.pixel(X, Yy) != Back;
      }
      QVERIFY2(Text > 20, qPrintable(QString::number(Text)));
      QCOMPARE(Between, 0);
    }
    Window->Free();
  }

  // "Change Color" recolours the ribbon, and a menu open at the time repaints in the new colours.
  void changeColorRecoloursRibbonAndOpenMenu() {
    TDemo D;
    auto* Picker = D.Window->ColorPicker();
    Picker->SetSelectedColor(demo::Rgb(40, 160, 60));
    QImage MenuBefore, MenuAfter;
    bool Repainted = false;
    const QImage RibbonBefore = Grab(D.Ribbon());
    D.PressAndRun(TDemo::DropPoint(D.Find<TVeskRibbonItem>("VeskRibbonItem47")), [&] {
      TTBXPopupWindow* W = D.Chain()->Windows(0);
      MenuBefore = Grab(W);
      TPaintCounter Paints(W);
      // The button is pressed while the menu is open (as a script can; a pointer press
      // outside would close the menu first).
      D.Window->Button3Click(D.Find<TButton>("Button3"));
      Repainted = QTest::qWaitFor([&] { return Paints.Count > 0; }, 2000);
      MenuAfter = Grab(W);
    });
    QVERIFY(Repainted);
    QCOMPARE(D.Window->CoolColors()->BaseColor(), Picker->SelectedColor());
    QVERIFY(!MenuBefore.isNull());
    QCOMPARE(MenuAfter.size(), MenuBefore.size());
    QVERIFY(MenuAfter != MenuBefore);
    QVERIFY(Grab(D.Ribbon()) != RibbonBefore);
  }

  // Every chunk that names CommonPopup offers it on a right click, themed, at the pointer: on
  // the chunk itself and on its items (the item is what it pops up for). An item chosen there
  // runs once it has closed; Escape and a click outside close it without running anything.
  void commonPopupOnChunksAndItems_data() {
    QTest::addColumn<int>("Tab");
    QTest::addColumn<QString>("Target");
    QTest::addColumn<QString>("Close");
    QTest::addColumn<int>("Clicks");
    // Adding is for items: on a chunk the entry is disabled and a click on it does nothing.
    QTest::newRow("Clipboard chunk, Add disabled there") << 0 << "VeskRibbonChunk5" << "choose" << 0;
    QTest::newRow("Bold in the Font chunk, Escape") << 0 << "VeskRibbonItem54" << "escape" << 0;
    QTest::newRow("Table chunk of Insert, click outside") << 1 << "VeskRibbonChunk11" << "outside" << 0;
    QTest::newRow("Go To Header of Design, Add chosen") << 8 << "VeskRibbonItem46" << "choose" << 1;
  }

  void commonPopupOnChunksAndItems() {
    QFETCH(int, Tab);
    QFETCH(QString, Target);
    QFETCH(QString, Close);
    QFETCH(int, Clicks);
    TDemo D;
    auto* Popup = D.Find<TTBXPopupMenu>("CommonPopup");
    auto* Add = D.Find<TTBXItem>("QAAdd");
    int Added = 0;
    Add->OnClick = [&](TObject*) { ++Added; };
    D.Ribbon()->SetTabIndex(Tab);
    QCOMPARE(D.Ribbon()->TabIndex(), Tab);
    auto* Item = D.Find<TVeskCustomRibbonItem>(Target);
    const TRect R = Item->Events()->GetItemRect();
    QVERIFY(!R.IsEmpty());
    // On a chunk, below its items (over its caption); on an item, its middle.
    const bool IsChunk = Item->InheritsFrom(TVeskCustomRibbonChunk::StaticClass());
    const QPoint At((R.Left + R.Right) / 2, IsChunk ? R.Bottom - 5 : (R.Top + R.Bottom) / 2);

    QPoint ShownAt;
    QStringList Items;
    TComponent* For = nullptr;
    fixture::RunOpened(
        Popup, [&] { D.RightClick(At); },
        [&] {
          TTBXPopupWindow* W = Popup->ActiveChain()->Windows(0);
          ShownAt = W->pos();
          Items = Shown(W->View());
          For = Popup->PopupComponent();
          if (Close == "choose") {
            const TRect A = W->View()->Find(Add)->BoundsRect();
            const QPoint P((A.Left + A.Right) / 2, (A.Top + A.Bottom) / 2);
            QTest::mouseMove(W, P);
            QTest::mouseClick(W, Qt::LeftButton, {}, P);
          } else if (Close == "escape") {
            QTest::keyClick(W, Qt::Key_Escape);
          } else {
            QTest::mouseClick(W, Qt::LeftButton, {}, QPoint(W->width() + 40, W->height() / 2));
          }
        });
    QCOMPARE(Items, (QStringList{"Add to Quick Access Toolbar", "[TTBXSeparatorItem]",
                                 "Customize Quick Access Toolbar..."}));
    QCOMPARE(ShownAt, D.Global(At));
    QCOMPARE(Q(For ? For->Name() : u""), Target);
    QCOMPARE(Added, Clicks);
    QVERIFY(!Popup->ActiveChain());
  }

  // The quick-access menu's "Add" puts the item right-clicked on the toolbar; right-clicked
  // there, its copy offers "Remove", which takes it off again.
  void commonPopupAddsAndRemoves() {
    TDemo D;
    auto* Popup = D.Find<TTBXPopupMenu>("CommonPopup");
    auto* Add = D.Find<TTBXItem>("QAAdd");
    auto* Bold = D.Find<TVeskCustomRibbonItem>("VeskRibbonItem54");
    auto ChooseAdd = [&](QPoint At, QString& Caption) {
      fixture::RunOpened(Popup, [&] { D.RightClick(At); }, [&] {
        TTBXPopupWindow* W = Popup->ActiveChain()->Windows(0);
        Caption = Q(Add->Caption());
        const TRect A = W->View()->Find(Add)->BoundsRect();
        const QPoint P((A.Left + A.Right) / 2, (A.Top + A.Bottom) / 2);
        QTest::mouseMove(W, P);
        QTest::mouseClick(W, Qt::LeftButton, {}, P);
      });
    };
    const TRect R = Bold->Events()->GetItemRect();
    QString Caption;
    ChooseAdd(QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2), Caption);
    QCOMPARE(Caption, QString("Add to Quick Access Toolbar"));
    TVeskCustomRibbonItem* Copy = D.Ribbon()->QuickAccessCopyOf(Bold);
    QVERIFY(Copy);
    QCOMPARE(Copy->ParentItem(), static_cast<TVeskCustomRibbonItem*>(D.Ribbon()->Toolbar()));
    // The copy checks Bold, as Bold does.
    const bool Was = Bold->Checked();
    Copy->Click();
    QCOMPARE(Bold->Checked(), !Was);
    const TRect C = Copy->Metrics()->GetBoundsRect();
    ChooseAdd(QPoint((C.Left + C.Right) / 2, (C.Top + C.Bottom) / 2), Caption);
    QCOMPARE(Caption, QString("Remove from Quick Access Toolbar"));
    QVERIFY(!D.Ribbon()->QuickAccessCopyOf(Bold));
  }

  // The toolbar's "File" item opens the application menu; a recent document opens from it.
  void fileItemOpensApplicationMenu() {
    TDemo D;
    TVeskRibbonApplicationMenu* Menu = D.Window->ApplicationMenu();
    QCOMPARE(D.Ribbon()->ApplicationMenu(), Menu);
    auto* File = D.Find<TVeskCustomRibbonItem>("VeskRibbonToolItem2");
    const TRect R = File->Metrics()->GetBoundsRect();
    QStringList Commands, Recent;
    bool Ran = false;
    QTimer Start;
    Start.setSingleShot(true);
    QObject::connect(&Start, &QTimer::timeout, [&] {
      TTBXPanedPopup* W = Menu->ActiveWindow();
      if (!W) return Start.start(10);
      Ran = true;
      if (!QTest::qWaitForWindowExposed(W)) return Menu->CloseMenu();
      Commands = Shown(W->CommandView());
      Recent = Shown(W->SideView());
      // The menu opens under the item.
      QCOMPARE(W->geometry().top(), D.Global(QPoint(0, R.Bottom)).y() + 1);
      const TRect V = W->SideView()->Viewers(2)->BoundsRect();
      const QPoint P((V.Left + V.Right) / 2 - 20, (V.Top + V.Bottom) / 2);
      QTest::mouseMove(W, P);
      QTest::mouseClick(W, Qt::LeftButton, {}, P);
    });
    Start.start(0);
    QTest::mousePress(D.Ribbon(), Qt::LeftButton, {}, QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    QVERIFY(Ran);
    QCOMPARE(Commands, (QStringList{"&New", "&Open...", "&Save", "Save &As", "&Print", "[TTBXSeparatorItem]", "&Close"}));
    QCOMPARE(Recent.size(), 4);
    QCOMPARE(D.Messages, QStringList{"You opened \"Letter to Quorvel.doc\""});
    // Opened again, that document comes first after the pinned one.
    QCOMPARE(Q(Menu->RecentItems()[1]), QString("Letter to Quorvel.doc"));
  }

  // "Drop-down Underline" opens the Underline menu under its item, on the Home tab.
  void dropDownUnderlineOpensItsMenu() {
    TDemo D;
    D.Ribbon()->SetTabIndex(2);
    auto* Underline = D.Find<TVeskRibbonItem>("VeskRibbonItem52");
    QString Opener;
    QStringList Items;
    int Tab = -1;
    D.RunInMenu([&] { QTest::mouseClick(D.Find<TButton>("Button2")->Widget(), Qt::LeftButton); },
                [&] {
                  Tab = D.Ribbon()->TabIndex();
                  Opener = Q(D.DropMenu()->Opener() ? D.DropMenu()->Opener()->Name() : u"");
                  Items = Shown(D.Chain()->Windows(0)->View());
                  QTest::keyClick(D.Chain()->Deepest(), Qt::Key_Escape);
                });
    QCOMPARE(Tab, 0);
    QCOMPARE(Opener, QString("VeskRibbonItem52"));
    QCOMPARE(Items.value(0), QString("[TvskResizeList]"));
    QCOMPARE(StateName(Underline), QString("risNormal"));
  }

  // "Drop-down Font" opens the collapsed Font chunk as a popup on its tab; while the chunk is
  // whole it shows nothing.
  void dropDownFontOpensTheCollapsedChunk() {
    {
      TDemo D;
      D.Ribbon()->SetTabIndex(2);
      QTest::mouseClick(D.Find<TButton>("Button1")->Widget(), Qt::LeftButton);
      QCOMPARE(D.Ribbon()->TabIndex(), 2);
    }
    TDemo D(420);
    auto* Font = D.Find<TVeskRibbonChunk>("VeskRibbonChunk4");
    D.Ribbon()->SetTabIndex(2);
    D.Ribbon()->SetTabIndex(0);
    QVERIFY(Font->Collapsed);
    D.Ribbon()->SetTabIndex(2);
    QString Shown;
    int Tab = -1;
    QTimer::singleShot(0, [&] {
      TVeskRibbonChunkPopup* Popup = nullptr;
      const bool Opened = QTest::qWaitFor([&] {
        for (QWidget* W : QApplication::topLevelWidgets())
          if (auto* P = dynamic_cast<TVeskRibbonChunkPopup*>(W); P && P->isVisible()) Popup = P;
        return Popup != nullptr;
      });
      if (!Opened) return;
      Tab = D.Ribbon()->TabIndex();
      Shown = Q(Popup->Chunk()->Name());
      QTest::keyClick(Popup, Qt::Key_Escape);
    });
    QTest::mouseClick(D.Find<TButton>("Button1")->Widget(), Qt::LeftButton);
    QCOMPARE(Shown, QString("VeskRibbonChunk4"));
    QCOMPARE(Tab, 0);
  }

  // The ribbon takes its items' shortcuts while the window is active, also while the edit box
  // has the focus.
  void shortcutsReachTheRibbon() {
    TDemo D;
    QVERIFY(D.Ribbon()->ProcessShortCuts());
    D.Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(D.Window));
    auto* Bold = D.Find<TVeskRibbonItem>("VeskRibbonItem54");
    QVERIFY(!Bold->Checked());
    QTest::keyClick(D.Find<TvskEdit>("vskEdit1")->Widget(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(Bold->Checked());
  }

  // The status bar and the edit box are the suite's own.
  void statusBarAndEditBox() {
    TQuorvelMainWin* Window = TQuorvelMainWin::CreateFromDescription();
    auto* Bar = As<TTBXStatusBar>(Window->FindComponent(u"TBXStatusBar1"));
    QVERIFY(Bar);
    QCOMPARE(Bar->BoundsRect(), Bounds(0, 472, 709, 18));
    QCOMPARE(Bar->Align(), TAlign::alBottom);
    QVERIFY(!Bar->UseSystemFont());
    QCOMPARE(Bar->Panels()->Count(), 3);
    QCOMPARE(Q(Bar->Panels()->Items(0)->Caption()), QString(" Status text"));
    QCOMPARE(Bar->Panels()->Items(0)->StretchPriority(), 1);
    QCOMPARE(Q(Bar->Panels()->Items(1)->Caption()), QString("Test"));
    QCOMPARE(Q(Bar->Panels()->Items(2)->Caption()), QString());
    QCOMPARE(Bar->Panels()->Items(2)->Size(), 70);
    // The stretching panel takes the room the others leave.
    QVERIFY(Bar->GetPanelRect(0).Width() > Bar->GetPanelRect(1).Width());
    QCOMPARE(Bar->GetPanelRect(2).Width(), 70);

    auto* Edit = As<TvskEdit>(Window->FindComponent(u"vskEdit1"));
    QVERIFY(Edit);
    QCOMPARE(Edit->BoundsRect(), Bounds(235, 278, 126, 19));
    QCOMPARE(Q(Edit->Text()), QString("vskEdit1"));
    Window->Free();
  }

  // The dock under the ribbon holds both toolbars with their items, and the switcher follows
  // the theme the window selects as it is created.
  void dockToolbarsAndSwitcher() {
    TQuorvelMainWin* Window = TQuorvelMainWin::CreateFromDescription();
    auto* Dock = As<TTBXDock>(Window->FindComponent(u"TBXDock1"));
    QVERIFY(Dock);
    QCOMPARE(Dock->Align(), TAlign::alTop);
    // The dock's height fits its two rows.
    QCOMPARE(Dock->BoundsRect(), Bounds(0, 115, 709, 60));
    QCOMPARE(Dock->Height(), Dock->RowsHeight());
    const std::vector<TTBXToolbar*> Bars = Dock->Toolbars();
    QCOMPARE(int(Bars.size()), 2);
    QCOMPARE(Q(Bars[0]->Name()), QString("TBXToolbar1"));
    QCOMPARE(Q(Bars[1]->Name()), QString("TBXToolbar2"));

    struct Want {
      const char* Class;
      const char* Caption;
      const char* Text;  // edit items only
    };
    const std::vector<Want> First = {
        {"TTBXItem", "Test Item", nullptr},
        {"TTBXSeparatorItem", "", nullptr},
        {"TTBXSubmenuItem", "Test Submenu Item", nullptr},
        {"TTBXSeparatorItem", "", nullptr},
        {"TTBXLabelItem", "Test Label:", nullptr},
        {"TTBXEditItem", "", "Test Edit"},
        {"TTBXSeparatorItem", "", nullptr},
        {"TTBXSpinEditItem", "", "0"},
        {"TTBXSeparatorItem", "", nullptr},
        {"TTBXDropDownItem", "", "Test DropDown"},
        {"TTBXSeparatorItem", "", nullptr},
        {"TTBXComboBoxItem", "", "Test Combo"},
    };
    const std::vector<Want> Second = {{"TTBXItem", "vcbcbcvbcvbcvbc", nullptr}, {"TTBXSubmenuItem", "kraj", nullptr}};
    auto CheckItems = [](TTBXToolbar* Bar, const std::vector<Want>& Items) {
      QCOMPARE(Bar->Items()->Count(), int(Items.size()));
      for (int I = 0; I < int(Items.size()); ++I) {
        TTBCustomItem* Item = Bar->Items()->Items(I);
        const QString Where = QStringLiteral("%1 item %2").arg(Q(Bar->Name())).arg(I);
        QVERIFY2(Q(Item->ClassName()) == Items[I].Class, qPrintable(Where + ": " + Q(Item->ClassName())));
        QVERIFY2(Q(Item->Caption()) == Items[I].Caption, qPrintable(Where + ": " + Q(Item->Caption())));
        if (Items[I].Text) {
          auto* Edit = As<TTBXEditItem>(Item);
          QVERIFY2(Edit && Q(Edit->Text()) == Items[I].Text, qPrintable(Where));
        }
      }
    };
    CheckItems(Bars[0], First);
    CheckItems(Bars[1], Second);
    if (QTest::currentTestFailed()) return;

    TTBXToolbar* Bar1 = Bars[0];
    QCOMPARE(Q(Bar1->Caption()), QString("TBXToolbar1"));
    QVERIFY(Bar1->FullSize());
    QCOMPARE(Bar1->DockRow(), 0);
    QCOMPARE(Bar1->Width(), Dock->ClientWidth());
    QCOMPARE(Bar1->Images(), As<TImageList>(Window->FindComponent(u"SmallImages")));
    QCOMPARE(Bar1->Items()->Items(0)->ImageIndex(), 78);
    QCOMPARE(Bar1->Items()->Items(2)->ImageIndex(), 4);
    QVERIFY(Bar1->Items()->Items(2)->Options().Contains(TTBItemOption::tboDropdownArrow));
    auto* Spin = As<TTBXSpinEditItem>(Bar1->Items()->Items(7));
    QVERIFY(!Spin->SpaceAfterPrefix() && !Spin->SpaceBeforePostfix());
    QCOMPARE(As<TTBXEditItem>(Bar1->Items()->Items(9))->EditWidth(), 100);
    QCOMPARE(As<TTBXEditItem>(Bar1->Items()->Items(11))->EditWidth(), 100);

    TTBXToolbar* Bar2 = Bars[1];
    QCOMPARE(Q(Bar2->Caption()), QString("TBXToolbar2"));
    QCOMPARE(Bar2->DockRow(), 1);
    QCOMPARE(Bar2->DockPos(), 3);
    QVERIFY(Bar2->Items()->Items(0)->AutoCheck());
    QVERIFY(Bar2->Items()->Items(1)->Options().Contains(TTBItemOption::tboDropdownArrow));
    // The second row lies below the first, its toolbar at its dock position.
    QVERIFY(Bar2->Top() >= Bar1->Top() + Bar1->Height());
    QCOMPARE(Bar2->Left(), 3);

    auto* Switcher = As<TTBXSwitcher>(Window->FindComponent(u"TBXSwitcher1"));
    QVERIFY(Switcher);
    QCOMPARE(Q(Switcher->Theme()), Q(TQuorvelMainWin::MenuThemeName));
    Window->Free();
  }

private:
  static QString StateName(TVeskRibbonItem* I) {
    return TEnumTraits<TRibbonItemState>::Info().Names[size_t(I->Events()->State)];
  }
};

QTEST_MAIN(TstDemoMenus)
#include "tst_demo_menus.moc"
