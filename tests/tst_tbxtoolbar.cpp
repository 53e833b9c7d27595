// Docks and toolbars as a user drives them: toolbars placed in rows, a toolbar too narrow for
// its items showing a chevron whose popup holds the rest, clicks and drop-downs on toolbar
// items, edit, spin-edit and combo-box items taking input, the theme switcher.
// VESK_XCB_TOO

#include "FormStream.h"
#include "MenuRunner.h"
#include "TBXEditItems.h"
#include "TBXItems.h"
#include "TBXLists.h"
#include "TBXSwitcher.h"
#include "TBXToolbar.h"
#include "TBXVeskRibbonTheme.h"
#include "VeskRibbon.h"

#include <QLineEdit>
#include <QtTest>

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

}  // namespace

class TstTbxToolbar : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    InitializeRibbonSuite();
    RegisterTBXTheme<TLoudTheme>(u"Loud");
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
