// Drop-downs of ribbon items through the ribbon's drop menu, as a user drives them: a split
// button's drop part and a whole-button drop-down open real popup windows with cut corners
// below the item, the item stays pressed while its menu is open, choosing or Escape closes it,
// DropHandled keeps it shut, submenus nest, radio items check one at a time.
// VESK_XCB_TOO

#include "Forms.h"
#include "MoveWatch.h"
#include "TBXItems.h"
#include "VeskRibbon.h"
#include "VeskGraphUtils.h"
#include "VeskRibbonDropMenu.h"
#include "VeskRibbonItems.h"
#include "vskTBXItems.h"

#include <QtTest>

#include <functional>

using namespace vesk;

namespace {

QString Q(const WideString& S) { return QString::fromStdU16String(S); }
// Looks the enum value up in its name table, so traces and failed comparisons show a name such as
// risComboPressed. The value is used as the index without a range check, so it must be a declared
// state.
QString StateName(TRibbonItemState S) { return TEnumTraits<TRibbonItemState>::Info().Names[size_t(S)]; }

using test::TMoveWatch;

// A ribbon with one tab and chunk: Split (small split button) and Whole (whole-button
// drop-down) open the group Menu: &Alpha, &Beta, &One and &Two (radio group 1, One checked),
// &More > &Deep. Clicks, drop-downs and drop windows are traced.
struct Fixture {
  TMoveWatch Moves;
  // Members are initialised in declaration order, so Form has to stay above Ribbon and Menu, which
  // take it as their owner.
  TForm* Form = TForm::Create(nullptr);
  TVeskRibbon* Ribbon = TVeskRibbon::Create(Form);
  TTBGroupItem* Menu = TTBGroupItem::Create(Form);
  TVeskRibbonItem* Split = nullptr;
  TVeskRibbonItem* Whole = nullptr;
  TTBXItem *Alpha, *Beta, *One, *Two, *Deep;
  TvskSubmenuItem* More = nullptr;
  // Click handlers, OnDropDown handlers and the window observer append here as they run. Tests
  // mostly compare the whole list, which checks the order and also that nothing else happened.
  QStringList Trace;
  // Copied into Handled when OnDropDown runs, so a test has to set it before the press.
  bool DropHandled = false;
  // The observer that was installed before this fixture; the destructor puts it back.
  TDropWindowObserver OldObserver;

  template <class T>
  T* Make(const char16_t* Name, const char16_t* Caption, TTBCustomItem* Parent) {
    T* I = T::Create(Form);
    I->SetName(Name);
    I->SetCaption(Caption);
    Parent->Add(I);
    I->OnClick = [this, I](TObject*) { Trace << "OnClick " + Q(I->Name()); };
    return I;
  }

  Fixture() {
    Form->SetBounds(0, 0, 640, 400);
    // The tab collection and the drop menu come with the ribbon's window.
    Ribbon->HandleNeeded();
    auto* Tab = TVeskRibbonTab::Create(Form);
    Tab->SetCaption(u"Home");
    Ribbon->Tabs()->AddChild(Tab);
    auto* Chunk = TVeskRibbonChunk::Create(Form);
    Chunk->SetCaption(u"Clip");
    Tab->AddChild(Chunk);
    // Walks the addresses of the two members, so that one body can fill both and tell by P ==
    // &Split which one it is making.
    for (TVeskRibbonItem** P : {&Split, &Whole}) {
      auto* I = TVeskRibbonItem::Create(Form);
      I->SetName(P == &Split ? u"Split" : u"Whole");
      I->SetCaption(P == &Split ? u"Split button" : u"Whole");
      I->SetDropDown(true);
      // With the combo part Split has a separate drop area and reports risComboPressed; Whole has
      // none and reports risPressed.
      I->SetComboPart(P == &Split);
      I->SetDropDownMenu(Menu);
      // The state is recorded on entry, before Handled is answered, so the trace proves that the
      // item already counts as pressed when its handler runs.
      I->OnDropDown = [this, I](TObject*, bool& Handled) {
        Trace << "OnDropDown " + Q(I->Name()) + " " + StateName(I->Events()->State);
        Handled = DropHandled;
      };
      Chunk->AddChild(I);
      *P = I;
    }
    Alpha = Make<TTBXItem>(u"Alpha", u"&Alpha", Menu);
    Beta = Make<TTBXItem>(u"Beta", u"&Beta", Menu);
    One = Make<TTBXItem>(u"One", u"&One", Menu);
    Two = Make<TTBXItem>(u"Two", u"&Two", Menu);
    for (TTBXItem* R : {One, Two}) {
      R->SetGroupIndex(1);
      R->SetAutoCheck(true);
      R->SetRadioItem(true);
    }
    // One starts checked, so a click on Two has to do two things that can be seen: check Two and
    // uncheck One.
    One->SetChecked(true);
    More = Make<TvskSubmenuItem>(u"More", u"&More", Menu);
    Deep = Make<TTBXItem>(u"Deep", u"&Deep", More);
    // Placed once filled: the resize lays the items out.
    Ribbon->SetParent(Form);
    Ribbon->SetAlign(TAlign::alTop);
    // A window is named after its owner component: the first window gives "open Split", the
    // submenu below it "open More". A window without an owner is logged as "?".
    OldObserver = SetDropWindowObserver([this](TvskPopupWindow* W, bool Shown) {
      auto* Owner = W->OwnerComponent();
      Trace << QString(Shown ? "open " : "close ") + (Owner ? Q(Owner->Name()) : "?");
    });
    Form->Show();
    if (!QTest::qWaitForWindowExposed(Form)) qFatal("the test window did not show");
    // Takes the pointer off the ribbon items, so that no test starts with an item already hot.
    Park();
  }
  ~Fixture() {
    // The observer captures this, so it is replaced before anything is torn down; otherwise a
    // window closing late would write to a dying Trace.
    SetDropWindowObserver(OldObserver);
    Form->Free();
    // Objects handed to deleteLater are normally destroyed by a running event loop. Flushing them
    // here keeps them from surviving into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  TVeskRibbonDropMenu* DropMenu() const { return As<TVeskRibbonDropMenu>(Ribbon->DropMenu()); }
  // Relies on the constructor having called HandleNeeded, since DropMenu() is used without a
  // check. Callers take null to mean that no menu is active.
  TTBPopupChain* Chain() const { return DropMenu()->ActiveChain(); }
  TRect ItemRect(TVeskRibbonItem* I) const { return I->Events()->GetItemRect(); }

  QPoint Global(QPoint P) const { return Ribbon->mapToGlobal(P); }
  void Move(QPoint P) {
    const QPoint G = Global(P);
    // A pointer that is already there produces no move event, and the wait below would run its
    // full two seconds for nothing.
    if (QCursor::pos() == G) return;
    QCursor::setPos(G);
    if (!QTest::qWaitFor([&] { return Moves.LastGlobal == G; }, 2000))
      qWarning("the move to %d,%d did not arrive", P.x(), P.y());
  }
  void Park() { Move({300, 250}); }

  /// Presses the left button at P (ribbon pixels) and runs Script inside the menu's loop once
  /// its first window shows; a menu still open afterwards is closed so that the press returns.
  void PressAndRun(QPoint P, std::function<void()> Script) {
    Move(P);
    // The press does not return while the menu's loop runs, so the script must be queued
    // beforehand; the timer then fires inside that loop. If no menu opens, the callback finds no
    // chain, or the timer is destroyed unfired when this function returns.
    QTimer Start;
    Start.setSingleShot(true);
    QObject::connect(&Start, &QTimer::timeout, [this, Script] {
      TTBPopupChain* C = Chain();
      if (!C) return;
      if (QTest::qWaitForWindowExposed(C->Windows(0))) Script();
      // The chain is fetched again because Script may have closed the menu, which leaves C stale.
      if (Chain() && Chain()->IsOpen()) Chain()->CloseAll(nullptr);
    });
    Start.start(0);
    QWindow* W = Form->windowHandle();
    // P is in ribbon pixels but the event goes to the form's window, so the point is converted
    // through global coordinates.
    const QPoint Local = W->mapFromGlobal(Global(P));
    QTest::mousePress(W, Qt::LeftButton, {}, Local);
    QTest::mouseRelease(W, Qt::LeftButton, {}, Local);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QPoint DropPart(TVeskRibbonItem* I) const {
    const TRect R = I->Events()->GetComboRect();
    return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
  }
  QPoint Centre(TVeskRibbonItem* I) const {
    const TRect R = ItemRect(I);
    return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
  }
  // The result is in the pixels of that popup window, 0 being the first and 1 its submenu. The
  // item must be present in the window's view, because the result of Find is used unchecked.
  QPoint Centre(int Window, TTBCustomItem* Item) const {
    const TRect R = Chain()->Windows(Window)->View()->Find(Item)->BoundsRect();
    return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
  }
};

}  // namespace

// Tests that open a menu copy what they see into locals and compare after PressAndRun returns. A
// failed check inside the script would return from the lambda alone, and the test would carry on.
class TstDropMenu : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { InitializeRibbonSuite(); }

  void outlineOfAPopupWindow() {
    // Points run clockwise from the top left, and the vector comparison makes that order count.
    // The corners differ: the lower right is cut by two pixels, {100, 48} to {98, 50}, the upper
    // right by one.
    const std::vector<TPoint> Expected{{1, 0}, {99, 0}, {100, 1}, {100, 48}, {98, 50}, {1, 49}, {0, 48}, {0, 1}};
    QVERIFY(CutCornerOutline(100, 50) == Expected);
  }

  void theRibbonMakesItsDropMenuWithItsWindow() {
    TForm* Form = TForm::Create(nullptr);
    TVeskRibbon* Ribbon = TVeskRibbon::Create(Form);
    QVERIFY(!Ribbon->DropMenu());
    Ribbon->SetParent(Form);
    Form->Show();
    QVERIFY(As<TVeskRibbonDropMenu>(Ribbon->DropMenu()));
    QCOMPARE(Ribbon->DropMenu()->Owner(), static_cast<TComponent*>(Ribbon));
    Form->Free();
  }

  void aSplitButtonsDropPartOpensTheMenuBelowIt() {
    Fixture F;
    QString StateWhileOpen;
    QRect WindowAt;
    bool CornerCut = false;
    F.PressAndRun(F.DropPart(F.Split), [&] {
      TTBXPopupWindow* W = F.Chain()->Windows(0);
      StateWhileOpen = StateName(F.Split->Events()->State);
      WindowAt = QRect(F.Ribbon->mapFromGlobal(W->pos()), W->size());
      // The centre must lie inside the mask; testing the corner alone would also pass for a mask
      // that covers nothing.
      CornerCut = !W->mask().isEmpty() && !W->mask().contains(QPoint(0, 0)) &&
                  W->mask().contains(QPoint(W->width() / 2, W->height() / 2));
      QTest::mouseMove(W, F.Centre(0, F.Beta));
      QTest::mouseClick(W, Qt::LeftButton, {}, F.Centre(0, F.Beta));
    });
    const TRect R = F.ItemRect(F.Split);
    QCOMPARE(StateWhileOpen, QString("risComboPressed"));
    QCOMPARE(WindowAt.topLeft(), QPoint(R.Left + 1, R.Bottom + 1));
    QVERIFY(CornerCut);
    // The menu closes before the chosen item's OnClick runs, so a handler does not find it still
    // open.
    QCOMPARE(F.Trace, (QStringList{"OnDropDown Split risComboPressed", "open Split", "close Split", "OnClick Beta"}));
    // The pointer is still over the drop part.
    QCOMPARE(StateName(F.Split->Events()->State), QString("risComboHot"));
    QVERIFY(!F.Chain());
  }

  void escapeClosesTheMenuAndTheItemReturnsToNormal() {
    Fixture F;
    F.PressAndRun(F.DropPart(F.Split), [&] {
      // The pointer goes away while the menu is open.
      F.Park();
      QTest::keyClick(F.Chain()->Deepest(), Qt::Key_Escape);
    });
    QCOMPARE(F.Trace, (QStringList{"OnDropDown Split risComboPressed", "open Split", "close Split"}));
    QCOMPARE(StateName(F.Split->Events()->State), QString("risNormal"));
  }

  void dropHandledKeepsTheMenuShut() {
    Fixture F;
    F.DropHandled = true;
    F.PressAndRun(F.DropPart(F.Split), [] {});
    // An opened window would have added "open Split", so the single entry shows that Handled
    // stopped the drop-down.
    QCOMPARE(F.Trace, QStringList{"OnDropDown Split risComboPressed"});
  }

  void aWholeButtonDropDownOpensOnPressAndTheKeyboardChooses() {
    Fixture F;
    QString StateWhileOpen;
    F.PressAndRun(F.Centre(F.Whole), [&] {
      StateWhileOpen = StateName(F.Whole->Events()->State);
      // Nothing is selected when the menu opens, so the first Down lands on Alpha and Return
      // chooses it.
      QTest::keyClick(F.Chain()->Deepest(), Qt::Key_Down);
      QTest::keyClick(F.Chain()->Deepest(), Qt::Key_Return);
    });
    QCOMPARE(StateWhileOpen, QString("risPressed"));
    QCOMPARE(F.Trace, (QStringList{"OnDropDown Whole risPressed", "open Whole", "close Whole", "OnClick Alpha"}));
    QCOMPARE(StateName(F.Whole->Events()->State), QString("risHot"));
  }

  void aSubmenuOpensWithTheCutCornersAndCloses() {
    Fixture F;
    int Windows = 0;
    bool SubShown = false, SubCut = false;
    F.PressAndRun(F.DropPart(F.Split), [&] {
      // M is the mnemonic of &More and opens its submenu as the second window.
      QTest::keyClick(F.Chain()->Deepest(), Qt::Key_M);
      Windows = F.Chain()->WindowCount();
      // Keeps Windows(1) from being asked for when there is no submenu; the comparison after the
      // run then reports the wrong count.
      if (Windows == 2) {
        TTBXPopupWindow* Sub = F.Chain()->Windows(1);
        SubShown = QTest::qWaitForWindowExposed(Sub);
        SubCut = dynamic_cast<TvskPopupWindow*>(Sub) && !Sub->mask().contains(QPoint(0, 0)) &&
                 !Sub->mask().contains(QPoint(Sub->width() - 1, Sub->height() - 1)) &&
                 Sub->mask().contains(QPoint(Sub->width() / 2, Sub->height() / 2));
      }
      // One Escape closes one level. Deepest() is evaluated again for the second key, which
      // therefore goes to the first window.
      QTest::keyClick(F.Chain()->Deepest(), Qt::Key_Escape);
      QTest::keyClick(F.Chain()->Deepest(), Qt::Key_Escape);
    });
    QCOMPARE(Windows, 2);
    QVERIFY(SubShown);
    QVERIFY(SubCut);
    QCOMPARE(F.Trace,
             (QStringList{"OnDropDown Split risComboPressed", "open Split", "open More", "close More", "close Split"}));
  }

  void aRadioItemInAGroupChecksAlone() {
    Fixture F;
    F.PressAndRun(F.DropPart(F.Split), [&] {
      TTBXPopupWindow* W = F.Chain()->Windows(0);
      QTest::mouseMove(W, F.Centre(0, F.Two));
      QTest::mouseClick(W, Qt::LeftButton, {}, F.Centre(0, F.Two));
    });
    QVERIFY(F.Two->Checked());
    QVERIFY(!F.One->Checked());
    QCOMPARE(F.Trace.last(), QString("OnClick Two"));
  }

  void aMenuGroupDestroyedLeavesTheDropMenuEmpty() {
    Fixture F;
    // The first run uses the group once, so that the drop menu has worked with it before it is
    // freed. PressAndRun closes the menu itself, as the script is empty.
    F.PressAndRun(F.DropPart(F.Split), [] {});
    F.Menu->Free();
    F.Trace.clear();
    F.PressAndRun(F.DropPart(F.Split), [] {});
    // Nothing to show: the drop-down ends at once.
    QCOMPARE(F.Trace, QStringList{"OnDropDown Split risComboPressed"});
  }
};

QTEST_MAIN(TstDropMenu)
#include "tst_dropmenu.moc"
