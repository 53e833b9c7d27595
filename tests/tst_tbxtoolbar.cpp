// Docks and toolbars as a user drives them: toolbars placed in rows, a toolbar too narrow for
// its items showing a chevron whose popup holds the rest, clicks and drop-downs on toolbar
// items, edit, spin-edit and combo-box items taking input, the theme switcher.
// VESK_XCB_TOO

#include <VeskRibbon/FormStream.h>
#include "MenuRunner.h"
#include <VeskRibbon/TBXEditItems.h>
#include <VeskRibbon/TBXItems.h>
#include <VeskRibbon/TBXLists.h>
#include <VeskRibbon/TBXSwitcher.h>
#include <VeskRibbon/TBXToolbar.h>
#include <VeskRibbon/TBXVeskRibbonTheme.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonColors.h>

#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QtTest>

#include <map>

using namespace vesk;

namespace {

// The ribbon theme with a loud toolbar frame, to tell which theme painted.
class TLoudTheme : public TTBXVeskRibbonTheme {
public:
  using TTBXVeskRibbonTheme::TTBXVeskRibbonTheme;
  void DrawToolbarFrame(TCanvas* Canvas, const TRect& ARect) override {
    Canvas->Brush()->SetColor(0x00FF00FF);  // magenta
    Canvas->FillRect(ARect);
  }
};

// The ribbon theme with loud small faces: blue while hot, red while pressed.
class TLoudFaceTheme : public TTBXVeskRibbonTheme {
public:
  using TTBXVeskRibbonTheme::TTBXVeskRibbonTheme;
  void DrawSmallFace(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) override {
    Canvas->Brush()->SetColor(State.Down ? 0x000000FF : 0x00FF0000);
    Canvas->FillRect(ARect);
  }
};

// While it lives, spin buttons held down repeat after Threshold ms, then every Rate ms.
class TSpinTiming {
public:
  TSpinTiming(int Threshold, int Rate) { QApplication::setStyle(new TStyle(FOld, Threshold, Rate)); }
  ~TSpinTiming() { QApplication::setStyle(FOld); }

private:
  struct TStyle : QProxyStyle {
    TStyle(const QString& Base, int T, int R) : QProxyStyle(QStyleFactory::create(Base)), Threshold(T), Rate(R) {}
    int styleHint(StyleHint Hint, const QStyleOption* O, const QWidget* W, QStyleHintReturn* Ret) const override {
      if (Hint == SH_SpinBox_ClickAutoRepeatThreshold) return Threshold;
      if (Hint == SH_SpinBox_ClickAutoRepeatRate) return Rate;
      return QProxyStyle::styleHint(Hint, O, W, Ret);
    }
    int Threshold, Rate;
  };
  QString FOld = QApplication::style()->name();
};

// How many pixels of Image inside Area have exactly the colour C.
int CountColour(const QImage& Image, const QRect& Area, const QColor& C) {
  int N = 0;
  for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
    for (int X = Area.left(); X <= Area.right(); ++X)
      if (Image.pixelColor(X, Y) == C) ++N;
  return N;
}

template <class T>
T* Make(TComponent* Owner, const char16_t* Name, TTBCustomItem* Parent) {
  T* Item = T::Create(Owner);
  Item->SetName(Name);
  Parent->Add(Item);
  return Item;
}

// A window holding a dock; toolbars are added by the tests.
struct TDockFixture {
  QWidget Host;
  TComponent* Form = TComponent::Create(nullptr);
  TTBXDock* Dock = TTBXDock::Create(Form);
  QStringList Clicks;

  TDockFixture(int Width = 600) {
    Host.resize(Width, 200);
    Dock->SetParent(&Host);
    Dock->SetBounds(0, 0, Width, 10);
  }
  ~TDockFixture() { Form->Free(); }

  TTBXToolbar* AddToolbar(const char16_t* Name, int Row, int Pos) {
    auto* T = TTBXToolbar::Create(Form);
    T->SetName(Name);
    T->SetDockRow(Row);
    T->SetDockPos(Pos);
    T->SetParent(Dock);
    return T;
  }
  TTBXItem* AddItem(TTBXToolbar* T, const char16_t* Name, const char16_t* Caption) {
    auto* I = Make<TTBXItem>(Form, Name, T->Items());
    I->SetCaption(Caption);
    I->OnClick = [this, I](TObject*) { Clicks << QString::fromStdU16String(I->Name()); };
    return I;
  }
  /// A submenu item in Parent holding an item for each of Inside (named and captioned so).
  TTBXSubmenuItem* AddMenu(TTBCustomItem* Parent, const char16_t* Name, const char16_t* Caption,
                           std::initializer_list<const char16_t*> Inside = {}) {
    auto* Sub = Make<TTBXSubmenuItem>(Form, Name, Parent);
    Sub->SetCaption(Caption);
    for (const char16_t* Item : Inside) Make<TTBXItem>(Form, Item, Sub)->SetCaption(Item);
    return Sub;
  }
  // Shown and active: the in-place editors take the keyboard focus.
  bool Show() {
    Host.show();
    if (!QTest::qWaitForWindowExposed(&Host)) return false;
    Host.activateWindow();
    return QTest::qWaitForWindowActive(&Host);
  }
};

QPoint Centre(const TRect& R) { return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }

QPoint CentreOf(TTBXToolbar* T, TTBCustomItem* Item) { return Centre(T->View()->Find(Item)->BoundsRect()); }

// Runs Script once the popup opened by Open is on screen; Open returns when it has closed.
void InPopup(TTBXToolbar* T, std::function<void()> Open, std::function<void(TTBPopupChain*)> Script) {
  QTimer Start;
  Start.setSingleShot(true);
  QObject::connect(&Start, &QTimer::timeout, [T, Script] {
    TTBPopupChain* Chain = T->ActiveChain();
    if (!Chain) return;
    if (QTest::qWaitForWindowExposed(Chain->Windows(0))) Script(Chain);
    if (T->ActiveChain() && T->ActiveChain()->IsOpen()) T->ActiveChain()->CloseAll(nullptr);
  });
  Start.start(0);
  Open();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QPoint WindowCentre(TTBXPopupWindow* W, TTBCustomItem* Item) { return Centre(W->View()->Find(Item)->BoundsRect()); }

// Runs one step in each menu the toolbar opens, once its window shows, and records the menu
// as "Opener/Selected" ("-" for none); Open returns when the last menu has closed. A menu
// still open after its step, or after the steps are done, is closed.
QStringList InMenus(TTBXToolbar* T, std::function<void()> Open, std::vector<std::function<void(TTBPopupChain*)>> Steps) {
  QStringList Seen;
  QPointer<TTBXPopupWindow> Last;
  size_t Next = 0;
  QTimer Pump;
  QObject::connect(&Pump, &QTimer::timeout, [&] {
    TTBPopupChain* Chain = T->ActiveChain();
    if (!Chain || !Chain->IsOpen() || !Chain->Windows(0)->isVisible()) return;
    TTBXPopupWindow* W = Chain->Windows(0);
    if (W == Last.data()) {
      Chain->CloseAll(nullptr);
      return;
    }
    Last = W;
    const TTBItemViewer* Sel = W->View()->Selected();
    Seen << QString::fromStdU16String(W->Item()->Name()) + "/" +
                (Sel ? QString::fromStdU16String(Sel->Item()->Name()) : QString("-"));
    if (Next < Steps.size()) Steps[Next++](Chain);
    else Chain->CloseAll(nullptr);
  });
  Pump.start(5);
  Open();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return Seen;
}

}  // namespace

class TstTbxToolbar : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    InitializeRibbonSuite();
    RegisterTBXTheme<TLoudTheme>(u"Loud");
    RegisterTBXTheme<TLoudFaceTheme>(u"LoudFaces");
  }
  void init() { TBXSetTheme(u"VeskRibbon"); }

  void dockPlacesToolbarsInRows() {
    TDockFixture F(500);
    TTBXToolbar* Wide = F.AddToolbar(u"Wide", 0, 0);
    Wide->SetFullSize(true);
    F.AddItem(Wide, u"A", u"Alpha");
    TTBXToolbar* Late = F.AddToolbar(u"Late", 1, 3);
    F.AddItem(Late, u"B", u"Beta");
    TTBXToolbar* Early = F.AddToolbar(u"Early", 1, 0);
    F.AddItem(Early, u"C", u"Gamma and more");

    // Row 0 holds the full-size toolbar across the dock; row 1 orders its toolbars by DockPos,
    // the later one pushed right of the earlier.
    QCOMPARE(Wide->BoundsRect(), Rect(0, 0, 500, Wide->NaturalSize().cy));
    const int Row1 = Wide->NaturalSize().cy;
    QCOMPARE(Early->BoundsRect(), Bounds(0, Row1, Early->NaturalSize().cx, Early->Height()));
    QCOMPARE(Late->Left(), Early->NaturalSize().cx);
    QCOMPARE(Late->Top(), Row1);
    QCOMPARE(Late->Width(), Late->NaturalSize().cx);
    QCOMPARE(F.Dock->Height(), Row1 + std::max(Early->NaturalSize().cy, Late->NaturalSize().cy));
    QCOMPARE(F.Dock->RowsHeight(), F.Dock->Height());

    // A DockPos with room before it is kept; a hidden toolbar's row goes away.
    Early->SetVisible(false);
    QCOMPARE(Late->Left(), 3);
    Wide->SetVisible(false);
    QCOMPARE(Late->Top(), 0);
    QCOMPARE(F.Dock->Height(), Late->NaturalSize().cy);

    // A toolbar freed from the dock leaves it; the dock keeps working.
    Late->Free();
    QCOMPARE(int(F.Dock->Toolbars().size()), 2);
  }

  void chevronHoldsWhatDoesNotFit() {
    TDockFixture F(600);
    TTBXToolbar* T = F.AddToolbar(u"Bar", 0, 0);
    QList<TTBXItem*> Items;
    for (int I = 0; I < 6; ++I) {
      const std::u16string Name = u"Item" + IntToStr(I);
      Items << F.AddItem(T, Name.c_str(), (u"Command " + IntToStr(I)).c_str());
    }
    QVERIFY(F.Show());
    QVERIFY(!T->ChevronShown());
    const int Natural = T->NaturalSize().cx;
    QCOMPARE(T->Width(), Natural);

    // Narrowed to about half: the items that no longer fit go behind the chevron, in order,
    // and nothing shown overlaps the chevron.
    F.Dock->SetWidth(Natural / 2);
    QVERIFY(T->ChevronShown());
    QCOMPARE(T->Width(), Natural / 2);
    int FirstHidden = -1;
    for (int I = 0; I < Items.size(); ++I) {
      const TRect R = T->View()->Find(Items[I])->BoundsRect();
      if (T->IsItemHidden(Items[I])) {
        if (FirstHidden < 0) FirstHidden = I;
        QVERIFY(R.IsEmpty());
      } else {
        QCOMPARE(FirstHidden, -1);  // shown items come first
        QVERIFY(R.Right <= T->ChevronRect().Left);
      }
    }
    QVERIFY(FirstHidden > 0);
    QVERIFY(FirstHidden < Items.size());

    // The chevron's popup holds exactly the hidden items; a click there runs one of them once.
    QStringList InPopupNames;
    InPopup(T, [&] { QTest::mouseClick(T, Qt::LeftButton, {}, Centre(T->ChevronRect())); },
            [&](TTBPopupChain* Chain) {
              TTBXPopupWindow* W = Chain->Windows(0);
              for (int I = 0; I < W->View()->ViewerCount(); ++I)
                InPopupNames << QString::fromStdU16String(W->View()->Viewers(I)->Item()->Name());
              // The popup opens below the chevron.
              QCOMPARE(W->geometry().top(), T->mapToGlobal(QPoint(0, T->ChevronRect().Bottom)).y());
              const QPoint P = WindowCentre(W, Items.last());
              QTest::mouseMove(W, P);
              QTest::mouseClick(W, Qt::LeftButton, {}, P);
            });
    QStringList Expected;
    for (int I = FirstHidden; I < Items.size(); ++I) Expected << QString::fromStdU16String(Items[I]->Name());
    QCOMPARE(InPopupNames, Expected);
    QCOMPARE(F.Clicks, QStringList{"Item5"});
    // The items stayed with their toolbar.
    QCOMPARE(Items.last()->Parent(), T->Items());

    // Wide again: every item shows, no chevron.
    F.Dock->SetWidth(Natural + 50);
    QVERIFY(!T->ChevronShown());
    for (TTBXItem* I : Items) QVERIFY(!T->View()->Find(I)->BoundsRect().IsEmpty());
  }

  void openChevronPopupFollowsToolbarWidth() {
    TDockFixture F(600);
    TTBXToolbar* T = F.AddToolbar(u"Bar", 0, 0);
    QList<TTBCustomItem*> Items;  // Item0, Item1, Item2, Sub, Item3, Item4, Item5
    for (int I = 0; I < 6; ++I) {
      if (I == 3) {
        auto* Sub = Make<TTBXSubmenuItem>(F.Form, u"Sub", T->Items());
        Sub->SetCaption(u"More");
        Make<TTBXItem>(F.Form, u"Inner", Sub)->SetCaption(u"Inner");
        Items << Sub;
      }
      Items << F.AddItem(T, (u"Item" + IntToStr(I)).c_str(), (u"Command " + IntToStr(I)).c_str());
    }
    TTBCustomItem* Sub = Items[3];
    QVERIFY(F.Show());
    QVERIFY(!T->ChevronShown());
    const int Natural = T->NaturalSize().cx;
    // The width that leaves room for the first N items and the chevron.
    const auto RoomFor = [&](int N) {
      return T->View()->Find(Items[N - 1])->BoundsRect().Right + TTBXToolbar::ChevronWidth + 4;
    };
    const int Room1 = RoomFor(1), Room2 = RoomFor(2), Room3 = RoomFor(3), Room4 = RoomFor(4);
    const auto Shown = [](TTBXPopupWindow* W) {
      QStringList Names;
      for (int I = 0; I < W->View()->ViewerCount(); ++I)
        Names << QString::fromStdU16String(W->View()->Viewers(I)->Item()->Name());
      return Names;
    };
    const auto Hidden = [&] {
      QStringList Names;
      for (TTBCustomItem* Item : Items)
        if (T->IsItemHidden(Item)) Names << QString::fromStdU16String(Item->Name());
      return Names;
    };
    F.Dock->SetWidth(Room2);
    bool ClosedWhenAllFit = false;
    InPopup(T, [&] { QTest::mouseClick(T, Qt::LeftButton, {}, Centre(T->ChevronRect())); },
            [&](TTBPopupChain* Chain) {
              TTBXPopupWindow* W = Chain->Windows(0);
              QCOMPARE(Shown(W), (QStringList{"Item2", "Sub", "Item3", "Item4", "Item5"}));
              // Wider: the item that now has room leaves the popup, which shrinks and stays
              // below the chevron.
              const int TallBefore = W->height();
              F.Dock->SetWidth(Room3);
              QCOMPARE(Shown(W), (QStringList{"Sub", "Item3", "Item4", "Item5"}));
              QVERIFY(W->height() < TallBefore);
              QCOMPARE(W->geometry().top(), T->mapToGlobal(QPoint(0, T->ChevronRect().Bottom)).y());
              QVERIFY(W->isVisible());
              // An open submenu of an item that gets room closes with it.
              Chain->OpenSubmenu(W, W->View()->Find(Sub), true);
              QCOMPARE(Chain->WindowCount(), 2);
              F.Dock->SetWidth(Room4);
              QCOMPARE(Shown(W), (QStringList{"Item3", "Item4", "Item5"}));
              QCOMPARE(Chain->WindowCount(), 1);
              // Narrower: the items that lost their room join it, in order.
              F.Dock->SetWidth(Room1);
              QCOMPARE(Shown(W), Hidden());
              QCOMPARE(Shown(W), (QStringList{"Item1", "Item2", "Sub", "Item3", "Item4", "Item5"}));
              // Room for everything: nothing is left to show, the popup closes.
              F.Dock->SetWidth(Natural + 20);
              QVERIFY(!T->ChevronShown());
              ClosedWhenAllFit = !Chain->IsOpen();
            });
    QVERIFY(ClosedWhenAllFit);
    QCOMPARE(T->ActiveChain(), nullptr);
    QVERIFY(F.Clicks.isEmpty());
  }

  void clicksAndDropDownsOnToolbar() {
    TDockFixture F;
    TTBXToolbar* T = F.AddToolbar(u"Bar", 0, 0);
    TTBXItem* Plain = F.AddItem(T, u"Plain", u"Plain");
    auto* Sub = Make<TTBXSubmenuItem>(F.Form, u"Sub", T->Items());
    Sub->SetCaption(u"Submenu");
    Sub->SetOptions({TTBItemOption::tboDropdownArrow});
    auto* Inner = Make<TTBXItem>(F.Form, u"Inner", Sub);
    Inner->SetCaption(u"Inner");
    Inner->OnClick = [&](TObject*) { F.Clicks << "Inner"; };
    QVERIFY(F.Show());

    // A press and release on a plain item clicks it; a release elsewhere does not.
    QTest::mouseClick(T, Qt::LeftButton, {}, CentreOf(T, Plain));
    QCOMPARE(F.Clicks, QStringList{"Plain"});
    QTest::mousePress(T, Qt::LeftButton, {}, CentreOf(T, Plain));
    QTest::mouseRelease(T, Qt::LeftButton, {}, CentreOf(T, Sub));
    QCOMPARE(F.Clicks, QStringList{"Plain"});

    // A press on a submenu item opens its popup below it; a click there runs the inner item.
    bool SawOpenLook = false;
    InPopup(T, [&] { QTest::mousePress(T, Qt::LeftButton, {}, CentreOf(T, Sub)); },
            [&](TTBPopupChain* Chain) {
              TTBXPopupWindow* W = Chain->Windows(0);
              SawOpenLook = T->View()->OpenViewer() == T->View()->Find(Sub);
              QCOMPARE(W->geometry().top(), T->View()->Find(Sub)->ScreenRect().Bottom);
              const QPoint P = WindowCentre(W, Inner);
              QTest::mouseMove(W, P);
              QTest::mouseClick(W, Qt::LeftButton, {}, P);
            });
    QVERIFY(SawOpenLook);
    QCOMPARE(T->View()->OpenViewer(), nullptr);
    QCOMPARE(F.Clicks, (QStringList{"Plain", "Inner"}));

    // Hovering makes an item hot; leaving the toolbar clears it.
    QTest::mouseMove(T, CentreOf(T, Plain));
    QTRY_COMPARE(T->View()->Selected(), T->View()->Find(Plain));
    QEvent Leave(QEvent::Leave);
    QCoreApplication::sendEvent(T, &Leave);
    QCOMPARE(T->View()->Selected(), nullptr);
  }

  void toolbarFromTheKeyboard() {
    TDockFixture F(600);
    TTBXToolbar* T = F.AddToolbar(u"Bar", 0, 0);
    TTBXItem* One = F.AddItem(T, u"One", u"One");
    auto* Off = F.AddItem(T, u"Off", u"Disabled");
    Off->SetEnabled(false);
    auto* Sub = Make<TTBXSubmenuItem>(F.Form, u"Sub", T->Items());
    Sub->SetCaption(u"Submenu");
    // A separator, then the first item the keyboard can select.
    Make<TTBXSeparatorItem>(F.Form, u"Sep", Sub);
    auto* First = Make<TTBXItem>(F.Form, u"Inside", Sub);
    First->SetCaption(u"Inside");
    First->OnClick = [&](TObject*) { F.Clicks << "Inside"; };
    TTBXItem* Two = F.AddItem(T, u"Two", u"Two");
    QLineEdit Doc(&F.Host);
    Doc.setGeometry(0, 150, 100, 20);
    QVERIFY(F.Show());
    Doc.setFocus();
    QTRY_VERIFY(Doc.hasFocus());
    const auto Hot = [&] { return T->View()->Selected() ? T->View()->Selected()->Item() : nullptr; };

    // Tab reaches the toolbar with its first item hot; a press on it would not have.
    QTest::keyClick(&Doc, Qt::Key_Tab);
    QTRY_VERIFY(T->hasFocus());
    QCOMPARE(Hot(), One);
    // Left and Right skip the disabled item and wrap around; Home and End go to the ends.
    struct TMove {
      Qt::Key Key;
      TTBCustomItem* Expected;
    };
    const TMove Moves[] = {{Qt::Key_Right, Sub}, {Qt::Key_Right, Two}, {Qt::Key_Right, One}, {Qt::Key_Left, Two},
                           {Qt::Key_Home, One},  {Qt::Key_End, Two},   {Qt::Key_Left, Sub}};
    for (const TMove& M : Moves) {
      QTest::keyClick(T, M.Key);
      QCOMPARE(Hot(), M.Expected);
    }
    // Enter and Space click the hot item.
    QTest::keyClick(T, Qt::Key_Home);
    QTest::keyClick(T, Qt::Key_Return);
    QTest::keyClick(T, Qt::Key_Space);
    QCOMPARE(F.Clicks, (QStringList{"One", "One"}));

    // Down, F4, Alt+Down and Enter open a submenu with its first selectable item selected;
    // Escape closes it and the item stays hot; Enter in the popup clicks.
    const Qt::Key Openers[] = {Qt::Key_Down, Qt::Key_F4, Qt::Key_Down, Qt::Key_Return};
    for (int I = 0; I < 4; ++I) {
      const Qt::KeyboardModifiers Mods = I == 2 ? Qt::AltModifier : Qt::NoModifier;
      QTest::keyClick(T, Qt::Key_Home);
      QTest::keyClick(T, Qt::Key_Right);
      TTBCustomItem* SelectedInPopup = nullptr;
      InPopup(T, [&] { QTest::keyClick(T, Openers[I], Mods); },
              [&](TTBPopupChain* Chain) {
                TTBXPopupWindow* W = Chain->Windows(0);
                SelectedInPopup = W->View()->Selected() ? W->View()->Selected()->Item() : nullptr;
                QTest::keyClick(W, I == 3 ? Qt::Key_Return : Qt::Key_Escape);
              });
      QVERIFY2(SelectedInPopup == First, qPrintable(QStringLiteral("opener %1").arg(I)));
      QCOMPARE(T->ActiveChain(), nullptr);
      QTRY_VERIFY(T->hasFocus());
      QCOMPARE(Hot(), Sub);
    }
    QCOMPARE(F.Clicks, (QStringList{"One", "One", "Inside"}));

    // Escape gives the focus back to where it came from; nothing stays hot.
    QTest::keyClick(T, Qt::Key_Escape);
    QTRY_VERIFY(Doc.hasFocus());
    QCOMPARE(Hot(), nullptr);
    // Focus leaving by Tab takes the hot look away too.
    QTest::keyClick(&Doc, Qt::Key_Tab);
    QTRY_VERIFY(T->hasFocus());
    QTest::keyClick(T, Qt::Key_End);
    QCOMPARE(Hot(), Two);
    QTest::keyClick(T, Qt::Key_Tab);
    QTRY_VERIFY(Doc.hasFocus());
    QCOMPARE(Hot(), nullptr);

    // The chevron is the last stop while it shows; Enter opens its popup with the first
    // hidden item selected, and Enter there clicks it.
    F.Dock->SetWidth(T->View()->Find(Sub)->BoundsRect().Right + TTBXToolbar::ChevronWidth + 4);
    QVERIFY(T->ChevronShown());
    QVERIFY(T->IsItemHidden(Two));
    QTest::keyClick(&Doc, Qt::Key_Tab);
    QTRY_VERIFY(T->hasFocus());
    QTest::keyClick(T, Qt::Key_Left);
    QVERIFY(T->ChevronSelected());
    QCOMPARE(Hot(), nullptr);
    QTest::keyClick(T, Qt::Key_Right);
    QVERIFY(!T->ChevronSelected());
    QCOMPARE(Hot(), One);
    QTest::keyClick(T, Qt::Key_End);
    QVERIFY(T->ChevronSelected());
    TTBCustomItem* SelectedInChevron = nullptr;
    InPopup(T, [&] { QTest::keyClick(T, Qt::Key_Return); },
            [&](TTBPopupChain* Chain) {
              TTBXPopupWindow* W = Chain->Windows(0);
              SelectedInChevron = W->View()->Selected() ? W->View()->Selected()->Item() : nullptr;
              QTest::keyClick(W, Qt::Key_Return);
            });
    QCOMPARE(SelectedInChevron, Two);
    QCOMPARE(F.Clicks.last(), QString("Two"));
    QVERIFY(T->ChevronSelected());
    // Room for everything again: the chevron is no stop any more.
    F.Dock->SetWidth(600);
    QVERIFY(!T->ChevronSelected());
  }

  // In a menu opened from a toolbar, Left and Right walk to the neighbouring drop-down's menu
  // as along a menu bar: Right where no submenu opens, Left in the first window, wrapping
  // round, over plain items, edit items' lists and menus with nothing to show.
  void leftAndRightWalkTheToolbarsMenus_data() {
    QTest::addColumn<QString>("From");
    QTest::addColumn<QString>("Keys");  // keys typed in each menu in turn, "|" between menus
    QTest::addColumn<QStringList>("Menus");
    QTest::newRow("right over a plain item, an empty menu and a combo box, then round")
        << "File" << "Right | Right | Right" << QStringList{"File/-", "Split/Part", "Edit/Cut", "File/New"};
    QTest::newRow("left from the first menu wraps to the last")
        << "File" << "Left" << QStringList{"File/-", "Edit/Cut"};
    QTest::newRow("right opens a submenu first; in it, right walks on")
        << "File" << "Down Down Right Right" << QStringList{"File/-", "Split/Part"};
    QTest::newRow("left closes a submenu before it walks")
        << "File" << "Down Down Right Left Left" << QStringList{"File/-", "Edit/Cut"};
    QTest::newRow("left in a submenu only closes it")
        << "File" << "Down Down Right Left Escape" << QStringList{"File/-"};
    QTest::newRow("from a split item's menu") << "Split" << "Left" << QStringList{"Split/-", "File/New"};
  }
  void leftAndRightWalkTheToolbarsMenus() {
    QFETCH(QString, From);
    QFETCH(QString, Keys);
    QFETCH(QStringList, Menus);
    TDockFixture F(600);
    TTBXToolbar* T = F.AddToolbar(u"Bar", 0, 0);
    auto* File = F.AddMenu(T->Items(), u"File", u"File", {u"New"});
    F.AddItem(T, u"Plain", u"Plain");
    F.AddMenu(T->Items(), u"Empty", u"Empty");
    F.AddMenu(File, u"Recent", u"Recent", {u"One"});
    Make<TTBXComboBoxItem>(F.Form, u"Combo", T->Items());
    auto* Split = F.AddMenu(T->Items(), u"Split", u"Split", {u"Part"});
    Split->SetDropdownCombo(true);
    F.AddMenu(T->Items(), u"Edit", u"Edit", {u"Cut"});
    QVERIFY(F.Show());

    std::vector<std::function<void(TTBPopupChain*)>> Steps;
    for (const QString& Group : Keys.split('|'))
      Steps.push_back([Group](TTBPopupChain* Chain) {
        static const std::map<QString, Qt::Key> Names{
            {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}, {"Down", Qt::Key_Down}, {"Escape", Qt::Key_Escape}};
        for (const QString& Key : Group.split(' ', Qt::SkipEmptyParts))
          if (Chain->IsOpen()) QTest::keyClick(Chain->Deepest(), Names.at(Key));
      });
    TTBCustomItem* Opener = From == "File" ? static_cast<TTBCustomItem*>(File) : Split;
    QPoint At = CentreOf(T, Opener);
    // A split item opens from its arrow part, at its right end.
    if (Opener == Split) At.setX(T->View()->Find(Split)->BoundsRect().Right - 3);
    const QStringList Seen = InMenus(T, [&] { QTest::mousePress(T, Qt::LeftButton, {}, At); }, Steps);
    QTest::mouseRelease(T, Qt::LeftButton, {}, At);
    QCOMPARE(Seen, Menus);
    QCOMPARE(T->ActiveChain(), nullptr);
    QCOMPARE(T->View()->OpenViewer(), nullptr);
  }

  // With one menu on the toolbar Left and Right stay in it; a chevron's popup does not walk.
  void aLoneMenuAndTheChevronDoNotWalk() {
    TDockFixture F(600);
    TTBXToolbar* T = F.AddToolbar(u"Bar", 0, 0);
    F.AddItem(T, u"Plain", u"Plain");
    auto* File = F.AddMenu(T->Items(), u"File", u"File", {u"New"});
    TTBXItem* Last = F.AddItem(T, u"Last", u"Last");
    QVERIFY(F.Show());
    auto Keys = [](std::initializer_list<Qt::Key> List) {
      return [List](TTBPopupChain* Chain) {
        for (Qt::Key K : List) QTest::keyClick(Chain->Deepest(), K);
        if (Chain->IsOpen()) QTest::keyClick(Chain->Deepest(), Qt::Key_Escape);
      };
    };
    QCOMPARE(InMenus(T, [&] { QTest::mousePress(T, Qt::LeftButton, {}, CentreOf(T, File)); },
                     {Keys({Qt::Key_Right, Qt::Key_Left})}),
             QStringList{"File/-"});
    QTest::mouseRelease(T, Qt::LeftButton, {}, CentreOf(T, File));
    F.Dock->SetWidth(T->View()->Find(File)->BoundsRect().Right + TTBXToolbar::ChevronWidth + 4);
    QVERIFY(T->IsItemHidden(Last));
    QCOMPARE(InMenus(T, [&] { T->OpenChevron(true); }, {Keys({Qt::Key_Right, Qt::Key_Left})}),
             QStringList{"/Last"});
  }

  // Alt and a caption's underlined letter reach a shown toolbar item of the window, as on a
  // menu bar: a drop-down opens with its first item selected, anything else is clicked. The
  // focus stays where the user works and nothing stays hot; a key no item takes goes on.
  void altAndALetterReachAToolbarItem_data() {
    QTest::addColumn<int>("Key");
    QTest::addColumn<QStringList>("Menus");
    QTest::addColumn<QStringList>("Clicks");
    QTest::newRow("a plain item is clicked") << int(Qt::Key_P) << QStringList{} << QStringList{"Plain"};
    QTest::newRow("a drop-down opens") << int(Qt::Key_F) << QStringList{"File/New"} << QStringList{};
    QTest::newRow("a split item's own part clicks") << int(Qt::Key_S) << QStringList{} << QStringList{"Split"};
    QTest::newRow("a disabled item is not reached") << int(Qt::Key_D) << QStringList{} << QStringList{};
    QTest::newRow("an item behind the chevron is not reached") << int(Qt::Key_L) << QStringList{} << QStringList{};
    QTest::newRow("a toolbar of another window is not reached") << int(Qt::Key_O) << QStringList{} << QStringList{};
    QTest::newRow("no item underlines the letter") << int(Qt::Key_Z) << QStringList{} << QStringList{};
  }
  void altAndALetterReachAToolbarItem() {
    QFETCH(int, Key);
    QFETCH(QStringList, Menus);
    QFETCH(QStringList, Clicks);
    TDockFixture F(600);
    TTBXToolbar* T = F.AddToolbar(u"Bar", 0, 0);
    F.AddItem(T, u"Plain", u"&Plain");
    auto* File = F.AddMenu(T->Items(), u"File", u"&File", {u"New"});
    auto* Split = F.AddMenu(T->Items(), u"Split", u"&Split", {u"Part"});
    Split->SetDropdownCombo(true);
    Split->OnClick = [&](TObject*) { F.Clicks << "Split"; };
    F.AddItem(T, u"Off", u"&Disabled")->SetEnabled(false);
    TTBXItem* Last = F.AddItem(T, u"Last", u"&Last");
    TDockFixture Other(600);
    F.AddItem(Other.AddToolbar(u"Far", 0, 0), u"Elsewhere", u"&Other");
    Other.Host.show();
    QLineEdit Doc(&F.Host);
    Doc.setGeometry(0, 150, 100, 20);
    QVERIFY(F.Show());
    F.Dock->SetWidth(T->View()->Find(Last)->BoundsRect().Left + TTBXToolbar::ChevronWidth + 4);
    QVERIFY(T->IsItemHidden(Last) && !T->IsItemHidden(File));
    Doc.setFocus();
    QTRY_VERIFY(Doc.hasFocus());

    const QStringList Seen = InMenus(T, [&] { QTest::keyClick(&Doc, Qt::Key(Key), Qt::AltModifier); }, {});
    QCOMPARE(Seen, Menus);
    QCOMPARE(F.Clicks + Other.Clicks, Clicks);
    QCOMPARE(T->ActiveChain(), nullptr);
    QTRY_VERIFY(Doc.hasFocus());
    QCOMPARE(T->View()->Selected(), nullptr);
    // The key goes on to the focused control only when no item took it.
    const bool Taken = !Menus.isEmpty() || !Clicks.isEmpty();
    QCOMPARE(Doc.text(), Taken ? QString() : QString(QChar(Key)).toLower());
  }

  void toolbarEditItemsFromTheKeyboard() {
    TDockFixture F(600);
    TTBXToolbar* T = F.AddToolbar(u"Bar", 0, 0);
    auto* Edit = Make<TTBXEditItem>(F.Form, u"Edit", T->Items());
    auto* Spin = Make<TTBXSpinEditItem>(F.Form, u"Spin", T->Items());
    Spin->SetValue(5);
    auto* Combo = Make<TTBXComboBoxItem>(F.Form, u"Combo", T->Items());
    for (const char16_t* S : {u"Arial", u"Tahoma", u"Verdana"}) Combo->Strings()->Add(S);
    int ComboClicks = 0;
    Combo->OnItemClick = [&](TObject*) { ++ComboClicks; };
    QLineEdit Doc(&F.Host);
    Doc.setGeometry(0, 150, 100, 20);
    QVERIFY(F.Show());
    Doc.setFocus();
    QTest::keyClick(&Doc, Qt::Key_Tab);
    QTRY_VERIFY(T->hasFocus());
    auto* EditViewer = static_cast<TTBXEditItemViewer*>(T->View()->Find(Edit));
    QCOMPARE(T->View()->Selected(), EditViewer);

    // Enter opens the editor, which takes the typing; Enter takes the text and the focus comes
    // back to the toolbar with the item still hot.
    QTest::keyClick(T, Qt::Key_Return);
    QVERIFY(EditViewer->Editing());
    QTRY_VERIFY(EditViewer->Editor()->hasFocus());
    QTest::keyClicks(EditViewer->Editor(), "typed");
    QTest::keyClick(EditViewer->Editor(), Qt::Key_Return);
    QCOMPARE(QString::fromStdU16String(Edit->Text()), QString("typed"));
    QTRY_VERIFY(T->hasFocus());
    QCOMPARE(T->View()->Selected(), EditViewer);
    // Escape in the editor keeps the old text and also comes back.
    QTest::keyClick(T, Qt::Key_Space);
    QTRY_VERIFY(EditViewer->Editor() && EditViewer->Editor()->hasFocus());
    QTest::keyClicks(EditViewer->Editor(), "lost");
    QTest::keyClick(EditViewer->Editor(), Qt::Key_Escape);
    QCOMPARE(QString::fromStdU16String(Edit->Text()), QString("typed"));
    QTRY_VERIFY(T->hasFocus());

    // Up and Down step the hot spin edit and move the hot combo box's choice.
    QTest::keyClick(T, Qt::Key_Right);
    QTest::keyClick(T, Qt::Key_Up);
    QTest::keyClick(T, Qt::Key_Up);
    QTest::keyClick(T, Qt::Key_Down);
    QCOMPARE(Spin->Value(), 6);
    QTest::keyClick(T, Qt::Key_Right);
    QTest::keyClick(T, Qt::Key_Down);
    QTest::keyClick(T, Qt::Key_Down);
    QCOMPARE(Combo->ItemIndex(), 1);
    QCOMPARE(QString::fromStdU16String(Combo->Text()), QString("Tahoma"));
    QCOMPARE(ComboClicks, 2);
    // F4 opens the combo box's list with the list selected; Escape closes it.
    bool ListSelected = false;
    InPopup(T, [&] { QTest::keyClick(T, Qt::Key_F4); },
            [&](TTBPopupChain* Chain) {
              TTBXPopupWindow* W = Chain->Windows(0);
              ListSelected = W->View()->Selected() && W->View()->Selected()->Item() == Combo->List();
              QTest::keyClick(W, Qt::Key_Escape);
            });
    QVERIFY(ListSelected);
    QCOMPARE(T->View()->Selected(), T->View()->Find(Combo));
  }

  void upDownInAnEditorInTheChevronPopup() {
    TDockFixture F(600);
    TTBXToolbar* T = F.AddToolbar(u"Bar", 0, 0);
    TTBXItem* Lead = F.AddItem(T, u"Lead", u"Lead");
    auto* Spin = Make<TTBXSpinEditItem>(F.Form, u"Spin", T->Items());
    Spin->SetValue(5);
    auto* Edit = Make<TTBXEditItem>(F.Form, u"Edit", T->Items());
    Edit->SetText(u"Text");
    auto* Combo = Make<TTBXComboBoxItem>(F.Form, u"Combo", T->Items());
    for (const char16_t* S : {u"Arial", u"Tahoma", u"Verdana"}) Combo->Strings()->Add(S);
    QVERIFY(F.Show());
    F.Dock->SetWidth(T->View()->Find(Lead)->BoundsRect().Right + TTBXToolbar::ChevronWidth + 4);
    QVERIFY(T->IsItemHidden(Spin) && T->IsItemHidden(Edit) && T->IsItemHidden(Combo));

    // Down, Down, Up typed into the open editor: each reaches the item, never the menu.
    struct TCase {
      const char* Name;
      TTBXEditItem* Item;
      std::function<QString()> Value;
      QStringList Expected;  // after each key
    };
    const TCase Cases[] = {
        {"spin edit steps", Spin, [&] { return QString::number(Spin->Value()); }, {"4", "3", "4"}},
        {"combo box moves its choice", Combo, [&] { return QString::number(Combo->ItemIndex()); }, {"0", "1", "0"}},
        {"plain edit keeps them", Edit, [&] { return QString::fromStdU16String(Edit->Text()); }, {"Text", "Text", "Text"}},
    };
    InPopup(T, [&] { QTest::mouseClick(T, Qt::LeftButton, {}, Centre(T->ChevronRect())); },
            [&](TTBPopupChain* Chain) {
              TTBXPopupWindow* W = Chain->Windows(0);
              for (const TCase& C : Cases) {
                auto* V = static_cast<TTBXEditItemViewer*>(W->View()->Find(C.Item));
                QVERIFY2(V, C.Name);
                W->View()->Select(V);
                QTest::keyClick(W, Qt::Key_Return);
                QVERIFY2(V->Editing(), C.Name);
                QTRY_VERIFY2(V->Editor()->hasFocus(), C.Name);
                const Qt::Key Keys[] = {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up};
                for (int K = 0; K < 3; ++K) {
                  QTest::keyClick(V->Editor(), Keys[K]);
                  QCOMPARE(C.Value(), C.Expected[K]);
                  QVERIFY2(W->View()->Selected() == V, C.Name);
                  QVERIFY2(V->Editing(), C.Name);
                }
                // Escape ends the edit, not the menu.
                QTest::keyClick(V->Editor(), Qt::Key_Escape);
                QVERIFY2(!V->Editing(), C.Name);
                QVERIFY2(Chain->IsOpen(), C.Name);
              }
              // Outside an editor, Up and Down move the menu's selection again.
              W->View()->Select(W->View()->Find(Spin));
              QTest::keyClick(W, Qt::Key_Down);
              QCOMPARE(W->View()->Selected(), W->View()->Find(Edit));
            });
    QCOMPARE(Spin->Value(), 4);
  }

  void editItemTakesInput() {
    TDockFixture F;
    TTBXToolbar* T = F.AddToolbar(u"Bar", 0, 0);
    auto* Edit = Make<TTBXEditItem>(F.Form, u"Edit", T->Items());
    Edit->SetText(u"Test Edit");
    Edit->SetEditWidth(120);
    int Changes = 0;
    Edit->OnChange = [&](TObject*) { ++Changes; };
    bool Refuse = false;
    Edit->OnAcceptText = [&](TObject*, WideString& Text, bool& Accept) {
      if (Refuse) Accept = false;
      else Text += u"!";
    };
    QVERIFY(F.Show());
    auto* V = static_cast<TTBXEditItemViewer*>(T->View()->Find(Edit));
    QCOMPARE(V->BoundsRect().Width(), 120);

    struct TCase {
      const char* Name;
      bool Refuse;
      const char* Typed;
      Qt::Key End;
      const char* Expected;
      int ExpectedChanges;
    };
    const TCase Cases[] = {
        {"Enter takes the text through OnAcceptText", false, "Hello", Qt::Key_Return, "Hello!", 1},
        {"Escape keeps the old text", false, "Lost", Qt::Key_Escape, "Hello!", 1},
        {"a refused text is not taken", true, "Nope", Qt::Key_Return, "Hello!", 1},
    };
    for (const TCase& C : Cases) {
      Refuse = C.Refuse;
      QTest::mouseClick(T, Qt::LeftButton, {}, CentreOf(T, Edit));
      QVERIFY2(V->Editing(), C.Name);
      QTRY_VERIFY2(V->Editor()->hasFocus(), C.Name);
      QCOMPARE(V->Editor()->selectedText().toStdU16String(), Edit->Text());  // all selected
      QTest::keyClicks(V->Editor(), C.Typed);
      QTest::keyClick(V->Editor(), C.End);
      QVERIFY2(!V->Editing(), C.Name);
      QCOMPARE(QString::fromStdU16String(Edit->Text()), QString(C.Expected));
      QCOMPARE(Changes, C.ExpectedChanges);
    }
    // Leaving the field (focus elsewhere) takes what was typed.
    Refuse = false;
    QLineEdit Other(&F.Host);
    Other.setGeometry(0, 150, 50, 20);
    Other.show();
    QTest::mouseClick(T, Qt::LeftButton, {}, CentreOf(T, Edit));
    QTRY_VERIFY(V->Editor() && V->Editor()->hasFocus());
    QTest::keyClicks(V->Editor(), "Focus");
    Other.setFocus();
    QTRY_VERIFY(!V->Editing());
    QCOMPARE(QString::fromStdU16String(Edit->Text()), QString("Focus!"));
    // So does a press elsewhere on the toolbar.
    TTBXItem* Plain = F.AddItem(T, u"Plain", u"Plain");
    QTest::mouseClick(T, Qt::LeftButton, {}, CentreOf(T, Edit));
    QTRY_VERIFY(V->Editor() && V->Editor()->hasFocus());
    QTest::keyClicks(V->Editor(), "Press");
    QTest::mouseClick(T, Qt::LeftButton, {}, CentreOf(T, Plain));
    QTRY_VERIFY(!V->Editing());
    QCOMPARE(QString::fromStdU16String(Edit->Text()), QString("Press!"));
    QCOMPARE(F.Clicks, QStringList{"Plain"});
  }

  void spinEditTakesNumbers() {
    TDockFixture F;
    TTBXToolbar* T = F.AddToolbar(u"Bar", 0, 0);
    auto* Spin = Make<TTBXSpinEditItem>(F.Form, u"Spin", T->Items());
    Spin->SetPrefix(u"x");
    Spin->SetPostfix(u"pt");
    Spin->SetSpaceAfterPrefix(false);
    Spin->SetSpaceBeforePostfix(false);
    Spin->SetMinValue(0);
    Spin->SetMaxValue(50);
    Spin->SetValue(5);
    QCOMPARE(QString::fromStdU16String(Spin->Text()), QString("x5pt"));
    Spin->SetSpaceAfterPrefix(true);
    QCOMPARE(QString::fromStdU16String(Spin->Text()), QString("x 5pt"));
    QVERIFY(F.Show());
    auto* V = static_cast<TTBXEditItemViewer*>(T->View()->Find(Spin));

    // The spin button: its upper half adds, its lower half subtracts.
    const TRect Field = V->FieldRect().Offset(V->BoundsRect().Left, V->BoundsRect().Top);
    const int BX = Field.Right - Spin->ButtonWidth() / 2;
    QTest::mouseClick(T, Qt::LeftButton, {}, QPoint(BX, Field.Top + 2));
    QCOMPARE(Spin->Value(), 6);
    QTest::mouseClick(T, Qt::LeftButton, {}, QPoint(BX, Field.Bottom - 3));
    QTest::mouseClick(T, Qt::LeftButton, {}, QPoint(BX, Field.Bottom - 3));
    QCOMPARE(Spin->Value(), 4);
    QVERIFY(!V->Editing());

    struct TCase {
      const char* Typed;
      int Expected;
    };
    // Typed text: a number (prefix and postfix optional) is taken and held to the limits;
    // anything else leaves the value.
    const TCase Cases[] = {{"12", 12}, {"x 30pt", 30}, {"99", 50}, {"-3", 0}, {"abc", 0}, {"", 0}, {"7", 7}};
    for (const TCase& C : Cases) {
      QTest::mouseClick(T, Qt::LeftButton, {}, QPoint(Field.Left + 8, (Field.Top + Field.Bottom) / 2));
      QTRY_VERIFY2(V->Editor() && V->Editor()->hasFocus(), C.Typed);
      V->Editor()->clear();
      QTest::keyClicks(V->Editor(), C.Typed);
      QTest::keyClick(V->Editor(), Qt::Key_Return);
      QVERIFY2(Spin->Value() == C.Expected, C.Typed);
      QCOMPARE(QString::fromStdU16String(Spin->Text()), "x " + QString::number(C.Expected) + "pt");
    }
    // Up and Down in the editor step the value and show it.
    QTest::mouseClick(T, Qt::LeftButton, {}, QPoint(Field.Left + 8, (Field.Top + Field.Bottom) / 2));
    QTRY_VERIFY(V->Editor() && V->Editor()->hasFocus());
    QTest::keyClick(V->Editor(), Qt::Key_Up);
    QTest::keyClick(V->Editor(), Qt::Key_Up);
    QCOMPARE(Spin->Value(), 9);
    QCOMPARE(V->Editor()->text(), QString("x 9pt"));
    QTest::keyClick(V->Editor(), Qt::Key_Escape);
    QCOMPARE(Spin->Value(), 9);
  }

  void spinButtonShowsItsHalves() {
    TDockFixture F;
    TTBXToolbar* T = F.AddToolbar(u"Bar", 0, 0);
    auto* Spin = Make<TTBXSpinEditItem>(F.Form, u"Spin", T->Items());
    Spin->SetValue(3);
    const TSpinTiming NoRepeat(3600000, 3600000);  // one step per press here
    QVERIFY(F.Show());
    auto* V = static_cast<TTBXEditItemViewer*>(T->View()->Find(Spin));
    const TRect Field = V->FieldRect().Offset(V->BoundsRect().Left, V->BoundsRect().Top);
    const int Mid = (Field.Top + Field.Bottom) / 2;
    const QRect Upper(Field.Right - Spin->ButtonWidth(), Field.Top + 1, Spin->ButtonWidth() - 1, Mid - Field.Top - 1);
    const QRect Lower(Upper.left(), Mid, Upper.width(), Field.Bottom - 1 - Mid);
    const QPoint UpperPoint = Upper.center();
    const QPoint LowerPoint = Lower.center();

    // Each half carries its arrow in the arrow colour, the disabled arrow colour while
    // disabled (loud colours for the test).
    struct TArrowColours {
      uint32_t Saved[2] = {clrItemArrow, clrItemArrowDisabled};
      TArrowColours() {
        clrItemArrow = 0xFF00C000;
        clrItemArrowDisabled = 0xFFC000C0;
      }
      ~TArrowColours() {
        clrItemArrow = Saved[0];
        clrItemArrowDisabled = Saved[1];
      }
    } Loud;
    const QColor Arrow(0, 0xC0, 0);
    const QColor Grey(0xC0, 0, 0xC0);
    QImage Shot = T->grab().toImage();
    QVERIFY(CountColour(Shot, Upper, Arrow) >= 5);
    QVERIFY(CountColour(Shot, Lower, Arrow) >= 5);
    Spin->SetEnabled(false);
    Shot = T->grab().toImage();
    QCOMPARE(CountColour(Shot, Upper.united(Lower), Arrow), 0);
    QVERIFY(CountColour(Shot, Upper, Grey) >= 5);
    QVERIFY(CountColour(Shot, Lower, Grey) >= 5);
    Spin->SetEnabled(true);

    // Hot and pressed per half, through the theme's small face.
    TBXSetTheme(u"LoudFaces");
    const QColor Blue(0, 0, 255), Red(255, 0, 0);
    struct TProbe {
      int Upper, Lower;  // 0 plain, 1 hot, 2 pressed
    };
    const auto Look = [&](const QRect& Half) {
      const QImage I = T->grab().toImage();
      return CountColour(I, Half, Red) > 4 ? 2 : (CountColour(I, Half, Blue) > 4 ? 1 : 0);
    };
    const auto Check = [&](const char* Step, TProbe Expected) {
      QVERIFY2(Look(Upper) == Expected.Upper, Step);
      QVERIFY2(Look(Lower) == Expected.Lower, Step);
    };
    Check("nothing under the pointer", {0, 0});
    QTest::mouseMove(T, UpperPoint);
    QTRY_COMPARE(V->HotButtonPart(), int(TTBXEditItemViewer::sbpUpper));
    Check("pointer over the upper half", {1, 0});
    QTest::mouseMove(T, LowerPoint);
    QTRY_COMPARE(V->HotButtonPart(), int(TTBXEditItemViewer::sbpLower));
    Check("pointer over the lower half", {0, 1});
    QTest::mousePress(T, Qt::LeftButton, {}, LowerPoint);
    Check("lower half held down", {0, 2});
    QCOMPARE(Spin->Value(), 2);
    QTest::mouseRelease(T, Qt::LeftButton, {}, LowerPoint);
    Check("lower half released", {0, 1});
    QTest::mousePress(T, Qt::LeftButton, {}, UpperPoint);
    Check("upper half held down", {2, 0});
    QCOMPARE(Spin->Value(), 3);
    QTest::mouseRelease(T, Qt::LeftButton, {}, UpperPoint);
    // A release off the button takes the pressed look away and steps nothing more.
    QTest::mousePress(T, Qt::LeftButton, {}, UpperPoint);
    QTest::mouseMove(T, QPoint(Field.Left + 4, Mid));
    QTest::mouseRelease(T, Qt::LeftButton, {}, QPoint(Field.Left + 4, Mid));
    Check("released on the field", {0, 0});
    QCOMPARE(Spin->Value(), 4);
    QVERIFY(!V->Editing());
    // Disabled: no face under the pointer, no step on a press.
    Spin->SetEnabled(false);
    QTest::mouseMove(T, UpperPoint);
    QTest::mouseClick(T, Qt::LeftButton, {}, UpperPoint);
    Check("disabled", {0, 0});
    QCOMPARE(Spin->Value(), 4);
    // Leaving the toolbar clears the hot half.
    Spin->SetEnabled(true);
    QTest::mouseMove(T, LowerPoint);
    QTest::mouseMove(T, UpperPoint);
    QTRY_COMPARE(V->HotButtonPart(), int(TTBXEditItemViewer::sbpUpper));
    QEvent Leave(QEvent::Leave);
    QCoreApplication::sendEvent(T, &Leave);
    Check("pointer gone", {0, 0});
  }

  void heldSpinHalfStepsOn() {
    const TSpinTiming Quick(20, 5);
    TDockFixture F;
    TTBXToolbar* T = F.AddToolbar(u"Bar", 0, 0);
    TTBXSpinEditItem* Spin = Make<TTBXSpinEditItem>(F.Form, u"Spin", T->Items());
    QVERIFY(F.Show());
    auto* V = static_cast<TTBXEditItemViewer*>(T->View()->Find(Spin));
    const TRect Field = V->FieldRect().Offset(V->BoundsRect().Left, V->BoundsRect().Top);
    const QPoint Upper(Field.Right - Spin->ButtonWidth() / 2, Field.Top + 3);
    const QPoint Lower(Upper.x(), Field.Bottom - 3);

    // Held down, a half steps on until the release.
    QTest::mouseMove(T, Upper);
    QTest::mousePress(T, Qt::LeftButton, {}, Upper);
    QTRY_VERIFY(Spin->Value() >= 4);
    QTest::mouseRelease(T, Qt::LeftButton, {}, Upper);
    QCOMPARE(V->PressedButtonPart(), int(TTBXEditItemViewer::sbpNone));
    const int Top = Spin->Value();
    QTest::mouseMove(T, Lower);
    QTest::mousePress(T, Qt::LeftButton, {}, Lower);
    QTRY_VERIFY(Spin->Value() <= Top - 4);
    QTest::mouseRelease(T, Qt::LeftButton, {}, Lower);

    // The item freed while its half is held: the toolbar goes on without it.
    Spin->OnValueChange = [&](TObject*) {
      if (Spin->Value() == Top) QTimer::singleShot(0, [&] {
          Spin->Free();
          Spin = nullptr;
        });
    };
    QTest::mouseMove(T, Upper);
    QTest::mousePress(T, Qt::LeftButton, {}, Upper);
    QTRY_VERIFY(!Spin);
    QTest::mouseRelease(T, Qt::LeftButton, {}, Upper);
    QCOMPARE(T->View()->ViewerCount(), 0);
    QCOMPARE(T->View()->Pushed(), nullptr);
  }

  void comboBoxChoosesFromItsList() {
    TDockFixture F;
    TTBXToolbar* T = F.AddToolbar(u"Bar", 0, 0);
    auto* Combo = Make<TTBXComboBoxItem>(F.Form, u"Combo", T->Items());
    Combo->SetEditWidth(100);
    Combo->SetText(u"Test Combo");
    for (const char16_t* S : {u"Arial", u"Tahoma", u"Verdana"}) Combo->Strings()->Add(S);
    int ItemClicks = 0;
    Combo->OnItemClick = [&](TObject*) { ++ItemClicks; };
    QVERIFY(F.Show());
    auto* V = static_cast<TTBXEditItemViewer*>(T->View()->Find(Combo));
    const TRect Field = V->FieldRect().Offset(V->BoundsRect().Left, V->BoundsRect().Top);
    const QPoint Button(Field.Right - Combo->ButtonWidth() / 2, (Field.Top + Field.Bottom) / 2);

    // The button opens the list below the item; a click on a row chooses it.
    InPopup(T, [&] { QTest::mousePress(T, Qt::LeftButton, {}, Button); },
            [&](TTBPopupChain* Chain) {
              TTBXPopupWindow* W = Chain->Windows(0);
              QCOMPARE(W->View()->ViewKind(), tvkEditPopup);
              TTBItemViewer* ListViewer = W->View()->Find(Combo->List());
              QVERIFY(ListViewer);
              const TRect R = ListViewer->BoundsRect();
              const int RowH = R.Height() / 3;
              const QPoint Row1(R.Left + 10, R.Top + RowH + RowH / 2);
              QTest::mouseMove(W, Row1);
              QTest::mouseClick(W, Qt::LeftButton, {}, Row1);
            });
    QCOMPARE(Combo->ItemIndex(), 1);
    QCOMPARE(QString::fromStdU16String(Combo->Text()), QString("Tahoma"));
    QCOMPARE(ItemClicks, 1);
    // Out of range: no row chosen, the text stays.
    Combo->SetItemIndex(7);
    QCOMPARE(Combo->ItemIndex(), -1);
    QCOMPARE(QString::fromStdU16String(Combo->Text()), QString("Tahoma"));
    // The field itself still edits.
    QTest::mouseClick(T, Qt::LeftButton, {}, QPoint(Field.Left + 6, Button.y()));
    QTRY_VERIFY(V->Editor() && V->Editor()->hasFocus());
    V->Editor()->setText("Courier");
    QTest::keyClick(V->Editor(), Qt::Key_Return);
    QCOMPARE(QString::fromStdU16String(Combo->Text()), QString("Courier"));
  }

  void switcherSelectsTheme() {
    TDockFixture F;
    TTBXToolbar* T = F.AddToolbar(u"Bar", 0, 0);
    F.AddItem(T, u"A", u"Alpha");
    auto* Switcher = TTBXSwitcher::Create(F.Form);
    int Notices = 0;
    Switcher->OnThemeChange = [&](TObject*) { ++Notices; };
    QVERIFY(F.Show());
    const auto Probe = [&] { return T->grab().toImage().pixelColor(3, T->height() / 2); };
    QVERIFY(Probe() != QColor(255, 0, 255));

    // The switcher selects the theme and the toolbar repaints in it.
    Switcher->SetTheme(u"loud");
    QCOMPARE(QString::fromStdU16String(CurrentTheme()->Name()), QString("Loud"));
    QCOMPARE(QString::fromStdU16String(Switcher->Theme()), QString("Loud"));
    QCOMPARE(Notices, 1);
    QCOMPARE(Probe(), QColor(255, 0, 255));

    // An unknown name changes nothing; a theme selected elsewhere shows in the switcher.
    Switcher->SetTheme(u"No such theme");
    QCOMPARE(QString::fromStdU16String(Switcher->Theme()), QString("Loud"));
    TBXSetTheme(u"VeskRibbon");
    QCOMPARE(QString::fromStdU16String(Switcher->Theme()), QString("VeskRibbon"));
    QVERIFY(Probe() != QColor(255, 0, 255));

    // A streamed switcher selects its theme once the description is read; an unknown streamed
    // name is kept for writing back but selects nothing.
    TComponent* Read = ReadComponentDescription("object S: TTBXSwitcher\n  Theme = 'Loud'\nend\n");
    QCOMPARE(QString::fromStdU16String(CurrentTheme()->Name()), QString("Loud"));
    Read->Free();
    TBXSetTheme(u"VeskRibbon");
    TComponent* Unknown = ReadComponentDescription("object S: TTBXSwitcher\n  Theme = 'Default'\nend\n");
    QCOMPARE(QString::fromStdU16String(CurrentTheme()->Name()), QString("VeskRibbon"));
    QCOMPARE(QString::fromStdU16String(As<TTBXSwitcher>(Unknown)->Theme()), QString("Default"));
    Unknown->Free();
  }

  void switcherReprintsWhatItPrinted_data() {
    QTest::addColumn<QString>("Theme");
    QTest::newRow("not given") << "";
    QTest::newRow("empty") << "''";
    QTest::newRow("the current theme") << "'VeskRibbon'";
    QTest::newRow("in other letters") << "'veskribbon'";
    QTest::newRow("another theme") << "'Loud'";
    QTest::newRow("no such theme") << "'Default'";
    QTest::newRow("control characters") << "'a'#27'[1m'#10";
  }

  // Print, read, print: the second print is the first, whatever the switcher was given. Each
  // read starts from the theme a fresh program starts with.
  void switcherReprintsWhatItPrinted() {
    QFETCH(QString, Theme);
    const auto Print = [](const std::string& Text) {
      TBXSetTheme(u"VeskRibbon");
      TComponent* Read = ReadComponentDescription(Text);
      const std::string Out = WriteComponentDescription(Read);
      Read->Free();
      return Out;
    };
    const std::string First = Print("object S: TTBXSwitcher\n" +
                                    (Theme.isEmpty() ? std::string() : "  Theme = " + Theme.toStdString() + "\n") + "end\n");
    QCOMPARE(QString::fromStdString(Print(First)), QString::fromStdString(First));
    TBXSetTheme(u"VeskRibbon");
  }

  void toolbarsFollowThemeSizes() {
    TDockFixture F;
    TTBXToolbar* T = F.AddToolbar(u"Bar", 0, 0);
    F.AddItem(T, u"A", u"Alpha");
    const TSize Before = T->NaturalSize();
    // A theme whose views have wider borders: the toolbar and its dock grow with it.
    struct TWide : TTBXVeskRibbonTheme {
      using TTBXVeskRibbonTheme::TTBXVeskRibbonTheme;
      TSize QueryViewBorder(uint32_t) const override { return {6, 6}; }
    };
    if (!IsTBXThemeRegistered(u"Wide")) RegisterTBXTheme<TWide>(u"Wide");
    TBXSetTheme(u"Wide");
    QCOMPARE(T->NaturalSize().cx, Before.cx + 8);
    QCOMPARE(T->NaturalSize().cy, Before.cy + 8);
    QCOMPARE(F.Dock->Height(), T->NaturalSize().cy);
    TBXSetTheme(u"VeskRibbon");
    QCOMPARE(T->NaturalSize(), Before);
  }
};

QTEST_MAIN(TstTbxToolbar)
#include "tst_tbxtoolbar.moc"
