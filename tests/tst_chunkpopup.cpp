// The chunk popup with real windows: placement under (or above) the collapsed chunk, input
// reaching the chunk's items in the popup, and every way its loop ends — a click on an item,
// a click on empty popup space, a key, the wheel, a press on another collapsed chunk (which
// then opens), a release outside after the ignored first one — with the mouse given back on
// every path, also when a handler throws; a drop menu opened from an item inside it, whose
// loop nests in the popup's; the tooltips of what it shows; and the popup as assistive
// technology sees it.
// VESK_XCB_TOO
//
// The fixture lays its items out by hand, in ribbon client pixels:
//
//   Home tab (46,1)-(106,23) current
//     Clip chunk (4,25)-(254,111), with Btn (8,27)-(58,49)
//     Big chunk (358,25)-(408,111), collapsed, full width 100: Cut (4,27)-(44,49),
//       Copy (48,27)-(88,49), both relative to the chunk
//     Small chunk (410,25)-(452,111), collapsed, full width 30: Tiny (2,27)-(26,49)

#include <VeskRibbon/Accessibility.h>
#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Hints.h>
#include <VeskRibbon/Popups.h>
#include <VeskRibbon/TBXItems.h>
#include "HandRibbon.h"
#include "SavedColorSlots.h"
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonChunkPopup.h>
#include <VeskRibbon/VeskRibbonDropMenu.h>
#include <VeskRibbon/VeskRibbonItems.h>
#include <VeskRibbon/VeskSuperTooltips.h>

#include <QAccessible>
#include <QLineEdit>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>

using namespace vesk;
using namespace vesk::test;

namespace {

QString Q(const WideString& S) { return QString::fromStdU16String(S); }

/// The chunk popup on screen, or nullptr.
TVeskRibbonChunkPopup* OpenPopup() {
  for (QWidget* W : QApplication::topLevelWidgets())
    if (auto* P = dynamic_cast<TVeskRibbonChunkPopup*>(W); P && P->isVisible()) return P;
  return nullptr;
}

class Fixture {
public:
  TForm* Form = TForm::Create(nullptr);
  THandRibbon* Ribbon = THandRibbon::Create(Form);
  QStringList Trace;
  /// Run one by one while a popup is open, each once the loop waits for input.
  std::deque<std::function<void(TVeskRibbonChunkPopup*)>> WhileOpen;

  explicit Fixture(QPoint FormAt = {40, 40}) {
    Form->SetBounds(FormAt.x(), FormAt.y(), 640, 400);
    Ribbon->SetParent(Form);
    Ribbon->SetBounds(0, 0, 600, 115);
    Form->Show();
    if (!QTest::qWaitForWindowExposed(Form)) qFatal("the test window did not show");

    auto* Home = Add<TVeskRibbonTab>(Ribbon->Tabs(), u"Home", Bounds(46, 1, 60, 22));
    auto* Clip = Add<TVeskRibbonChunk>(Home, u"Clip", Bounds(4, 25, 250, 86));
    Add<TVeskRibbonItem>(Clip, u"Btn", Bounds(8, 27, 50, 22));
    auto* Big = Add<TVeskRibbonChunk>(Home, u"Big", Bounds(358, 25, 50, 86));
    Big->Collapsed = true;
    Big->Metrics()->StageWidth[0] = 100;
    Add<TVeskRibbonItem>(Big, u"Cut", Bounds(4, 27, 40, 22));
    Add<TVeskRibbonItem>(Big, u"Copy", Bounds(48, 27, 40, 22));
    auto* Small = Add<TVeskRibbonChunk>(Home, u"Small", Bounds(410, 25, 42, 86));
    Small->Collapsed = true;
    Small->Metrics()->StageWidth[0] = 30;
    Add<TVeskRibbonItem>(Small, u"Tiny", Bounds(2, 27, 24, 22));

    Park();
    QObject::connect(&Pump, &QTimer::timeout, [this] { RunWhileOpen(); });
    Pump.start(5);
  }

  ~Fixture() {
    Pump.stop();
    Form->Free();
  }

  TVeskCustomRibbonItem* Item(const WideString& Name) const { return Items.at(Name); }

  // The pointer, in ribbon client pixels; events go to the window under the point (the
  // popup's where it is), as a real pointer's would.
  QPoint Global(QPoint P) const { return Ribbon->mapToGlobal(P); }
  QWindow* WindowAt(QPoint G, QPoint& Local) const {
    QWidget* W = Form;
    if (TVeskRibbonChunkPopup* P = OpenPopup(); P && P->geometry().contains(G)) W = P;
    Local = W->mapFromGlobal(G);
    return W->windowHandle();
  }
  void Move(QPoint P) {
    const QPoint G = Global(P);
    QCursor::setPos(G);
    // A window system moves the real pointer too; its moves must arrive before the one below.
    if (QGuiApplication::platformName() == "xcb") QTest::qWait(20);
    QPoint Local;
    QWindow* W = WindowAt(G, Local);
    QTest::mouseMove(W, Local);
    QCoreApplication::processEvents();
  }
  void Button(bool Press, QPoint P, Qt::MouseButton B = Qt::LeftButton) {
    if (QCursor::pos() != Global(P)) Move(P);
    QPoint Local;
    QWindow* W = WindowAt(Global(P), Local);
    if (Press) QTest::mousePress(W, B, {}, Local);
    else QTest::mouseRelease(W, B, {}, Local);
  }
  void Click(QPoint P) {
    Button(true, P);
    Button(false, P);
  }
  void Wheel(QPoint P, int Delta) {
    const QPoint G = Global(P);
    QPoint Local;
    QWindow* W = WindowAt(G, Local);
    QWheelEvent E(Local, G, {}, {0, Delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(W, &E);
  }
  /// Below the ribbon and the popups, over the form.
  void Park() { Move({300, 350}); }
  /// A line edit on the form below the ribbon, the form made active.
  QLineEdit* ActiveWithEdit() {
    auto* Edit = new QLineEdit(Form);
    Edit->setGeometry(10, 300, 100, 22);
    Edit->show();
    Form->activateWindow();
    if (!QTest::qWaitForWindowActive(Form)) qFatal("the test window did not become active");
    return Edit;
  }
  /// A point of the open popup, in ribbon client pixels.
  QPoint InPopup(TVeskRibbonChunkPopup* P, QPoint Local) const { return Ribbon->mapFromGlobal(P->mapToGlobal(Local)); }

private:
  template <class T>
  T* Add(TVeskCustomRibbonItem* Parent, const WideString& Name, TRect R) {
    T* I = AddHandItem<T>(Form, Parent, Name, R);
    Items[Name] = I;
    const QString N = Q(Name);
    I->OnDropDown = [this, N](TObject*, bool&) { Trace << "OnDropDown " + N + (OpenPopup() ? " open" : " closed"); };
    if (!As<TVeskCustomRibbonChunk>(I)) I->OnClick = [this, N](TObject*) { Trace << "OnClick " + N; };
    return I;
  }

  void RunWhileOpen() {
    TVeskRibbonChunkPopup* P = OpenPopup();
    // A drop menu opened from the popup runs its own script.
    if (!P || QApplication::activePopupWidget()) return;
    if (WhileOpen.empty()) {
      // Nothing more to do with it: a popup left open would hold the test forever.
      Trace << "left open " + Q(P->Chunk()->Name());
      P->ClosePopup();
      return;
    }
    auto Action = std::move(WhileOpen.front());
    WhileOpen.pop_front();
    Action(P);
  }

  QTimer Pump;
  std::map<WideString, TVeskCustomRibbonItem*> Items;
};

}  // namespace

class TestChunkPopup : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { InitializeRibbonSuite(); }

  void opensUnderTheChunk_data() {
    QTest::addColumn<QString>("Chunk");
    QTest::addColumn<int>("Width");
    QTest::newRow("a chunk 100 wide at full size") << "Big" << 100;
    QTest::newRow("a chunk 30 wide: the popup's smallest width") << "Small" << 42;
  }
  void opensUnderTheChunk() {
    QFETCH(QString, Chunk);
    QFETCH(int, Width);
    Fixture F;
    auto* C = static_cast<TVeskCustomRibbonChunk*>(F.Item(Chunk.toStdU16String()));
    QRect Seen;
    QStringList During;
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      Seen = P->geometry();
      During << (C->PopupControl == P ? "chunk knows its popup" : "chunk lost its popup")
             << (QWidget::mouseGrabber() == P ? "mouse captured" : "mouse free")
             << (C->Events()->DroppedDown ? "dropped down" : "not dropped down");
      QTest::keyClick(P->windowHandle(), Qt::Key_Escape);
    });
    const QPoint ChunkAt(C->Metrics()->Left + 10, 60);
    F.Click(ChunkAt);
    const QPoint Corner = F.Global({C->Metrics()->Left, C->Metrics()->Top});
    QCOMPARE(Seen, QRect(Corner.x(), Corner.y() + 86, Width, 86));
    QCOMPARE(During, (QStringList{"chunk knows its popup", "mouse captured", "dropped down"}));
    QCOMPARE(F.Trace, QStringList{"OnDropDown " + Chunk + " closed"});
    QVERIFY(!OpenPopup());
    QVERIFY(!C->PopupControl);
    QVERIFY(!QWidget::mouseGrabber());
  }

  void opensAboveTheChunkNearTheWorkAreasBottom() {
    const TRect Work = MonitorWorkArea({100, 100});
    // The chunk's top ends up 150 pixels above the work area's bottom: less than 177.
    Fixture F({40, Work.Bottom - 150 - 25});
    auto* C = static_cast<TVeskCustomRibbonChunk*>(F.Item(u"Big"));
    const QPoint Corner = F.Global({C->Metrics()->Left, C->Metrics()->Top});
    QCOMPARE(Corner.y() + 177 > Work.Bottom, true);
    QRect Seen;
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      Seen = P->geometry();
      P->ClosePopup();
    });
    F.Click({370, 60});
    QCOMPARE(Seen, QRect(Corner.x(), Corner.y() - 86, 100, 86));
  }

  void placement_data() {
    QTest::addColumn<int>("X");
    QTest::addColumn<int>("ExpectedX");
    // Work area assumed from the monitor; the chunk is 50 wide, its full width 100.
    QTest::newRow("inside") << 200 << 200;
    QTest::newRow("left of the work area") << -30 << 5;
    QTest::newRow("past the right edge") << 100000 << -1;  // right - 100 - 5
  }
  void placement() {
    QFETCH(int, X);
    QFETCH(int, ExpectedX);
    Fixture F;
    auto* C = static_cast<TVeskCustomRibbonChunk*>(F.Item(u"Big"));
    const TRect Work = MonitorWorkArea({0, 0});
    TVeskRibbonChunkPopupManager M(C);
    TPoint P{Work.Left + X, Work.Top + 10};
    if (X > 10000) P.X = Work.Right - 20;
    M.PlacePopup(P);
    QCOMPARE(P.X, ExpectedX < 0 ? Work.Right - 100 - 5 : Work.Left + ExpectedX);
    QCOMPARE(P.Y, Work.Top + 10 + 86);
  }

  void clickingAnItemRunsItsClickAndCloses() {
    Fixture F;
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      F.Trace << "open";
      F.Move(F.InPopup(P, {10, 10}));  // over Cut: 4..44 x 2..24 in the popup
      F.Trace << QString("Cut %1").arg(F.Item(u"Cut")->Events()->State == TRibbonItemState::risHot ? "hot" : "not hot");
      F.Click(F.InPopup(P, {10, 10}));
    });
    F.Click({370, 60});
    QCOMPARE(F.Trace, (QStringList{"open", "Cut hot", "OnClick Cut", "OnDropDown Big closed"}));
    QVERIFY(!OpenPopup());
    QVERIFY(!QWidget::mouseGrabber());
  }

  void clickingTheDialogLauncherOpensTheDialogAndCloses() {
    Fixture F;
    auto* Big = static_cast<TVeskCustomRibbonChunk*>(F.Item(u"Big"));
    Big->SetHasDialog(true);
    Big->OnOpenDialog = [&](TObject*) { F.Trace << QString("OnOpenDialog Big, popup %1").arg(OpenPopup() ? "open" : "closed"); };
    // The launcher lies 18..4 pixels from the popup's right edge and 17..4 from its bottom.
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) { F.Click(F.InPopup(P, {88, 75})); });
    F.Click({370, 60});
    QCOMPARE(F.Trace, (QStringList{"OnOpenDialog Big, popup open", "OnDropDown Big closed"}));
    QVERIFY(!OpenPopup());
    QVERIFY(!QWidget::mouseGrabber());
  }

  void pressAndReleaseOnEmptyPopupSpaceCloses() {
    Fixture F;
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) { F.Click(F.InPopup(P, {95, 70})); });
    F.Click({370, 60});
    QCOMPARE(F.Trace, QStringList{"OnDropDown Big closed"});
  }

  void aKeyClosesAndIsLost() {
    Fixture F;
    auto* Edit = new QLineEdit(F.Form);
    Edit->setGeometry(10, 300, 100, 22);
    Edit->show();
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup*) { QTest::keyClick(Edit, Qt::Key_A); });
    F.Click({370, 60});
    QCOMPARE(F.Trace, QStringList{"OnDropDown Big closed"});
    QCOMPARE(Edit->text(), QString());
    // Afterwards keys arrive again.
    QTest::keyClick(Edit, Qt::Key_B);
    QCOMPARE(Edit->text(), QString("b"));
  }

  // The popup never takes activation, even where the platform activates every window it
  // shows: the form stays active and a control of it keeps the keyboard, so a key typed
  // there reaches the popup's loop (and is lost).
  void theFormKeepsActivationAndFocus() {
    Fixture F;
    QLineEdit* Edit = F.ActiveWithEdit();
    Edit->setFocus();
    QTRY_VERIFY(Edit->hasFocus());
    QStringList Seen;
    F.WhileOpen.push_back([](TVeskRibbonChunkPopup*) {});  // a turn of the loop first
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup*) {
      Seen << (QApplication::activeWindow() == F.Form ? "form active" : "form not active")
           << (QApplication::focusWidget() && QApplication::focusWidget()->window() == F.Form ? "focus in the form"
                                                                                          : "focus lost");
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Edit, Qt::Key_A);
    });
    F.Click({370, 60});
    QCOMPARE(Seen, (QStringList{"form active", "focus in the form"}));
    QCOMPARE(F.Trace, QStringList{"OnDropDown Big closed"});
    QCOMPARE(Edit->text(), QString());
  }

  void theWheelCloses() {
    Fixture F;
    int WheelsSeen = 0;
    F.Ribbon->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool&) { ++WheelsSeen; };
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup*) { F.Wheel({100, 60}, -120); });
    F.Click({370, 60});
    QCOMPARE(F.Trace, QStringList{"OnDropDown Big closed"});
    QCOMPARE(WheelsSeen, 0);
  }

  void pressingAnotherCollapsedChunkOpensItWithTheSameClick() {
    Fixture F;
    QStringList Opened;
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      Opened << Q(P->Chunk()->Name());
      F.Button(true, {420, 60});  // on Small
    });
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      Opened << Q(P->Chunk()->Name());
      F.Button(false, {420, 60});  // the release of that press keeps it open
      Opened << (OpenPopup() ? "still open" : "closed");
      QTest::keyClick(P->windowHandle(), Qt::Key_Escape);
    });
    F.Button(true, {370, 60});
    // The press that closed Big reaches Small once Big's popup is gone.
    QTRY_COMPARE(Opened, (QStringList{"Big", "Small", "still open"}));
    QTRY_COMPARE(F.Trace, (QStringList{"OnDropDown Big closed", "OnDropDown Small closed"}));
    QVERIFY(!QWidget::mouseGrabber());
  }

  void aPressElsewhereClosesAndTakesEffectThere() {
    Fixture F;
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup*) { F.Button(true, {20, 35}); });  // on Btn in Clip
    F.Button(true, {370, 60});
    QCOMPARE(F.Trace, QStringList{"OnDropDown Big closed"});
    // The press reaches Btn once the popup is gone; its release then clicks it.
    QTRY_VERIFY(F.Item(u"Btn")->Events()->LeftDown);
    F.Button(false, {20, 35});
    QCOMPARE(F.Trace, (QStringList{"OnDropDown Big closed", "OnClick Btn"}));
  }

  void theFirstReleaseOutsideIsIgnored() {
    Fixture F;
    QStringList Seen;
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      // The opening press is still held: its release over the chunk button is ignored.
      F.Button(false, {370, 60});
      Seen << (OpenPopup() ? "open after the first release" : "closed by the first release");
      // A press on Cut, dragged out of the popup and released there: no click, the popup closes.
      F.Button(true, F.InPopup(P, {10, 10}));
      F.Move({300, 350});
      F.Button(false, {300, 350});
    });
    F.Button(true, {370, 60});
    QCOMPARE(Seen, QStringList{"open after the first release"});
    QCOMPARE(F.Trace, QStringList{"OnDropDown Big closed"});
    QVERIFY(!OpenPopup());
  }

  // A split button in the popup opens its drop menu, whose loop nests in the popup's; choosing
  // from it ends the menu's loop, clicks once, and then ends the popup's.
  void aDropDownFromThePopupNestsInItsLoop() {
    Fixture F;
    auto* Big = static_cast<TVeskCustomRibbonChunk*>(F.Item(u"Big"));
    auto* Split = AddHandItem<TVeskRibbonItem>(F.Form, Big, u"Split", Bounds(4, 49, 60, 22));
    Split->SetDropDown(true);
    Split->SetComboPart(true);
    auto* Group = TTBGroupItem::Create(F.Form);
    auto* Alpha = TTBXItem::Create(F.Form);
    Alpha->SetCaption(u"Alpha");
    Group->Add(Alpha);
    Split->SetDropDownMenu(Group);
    Split->OnDropDown = [&](TObject*, bool&) { F.Trace << "OnDropDown Split"; };
    Alpha->OnClick = [&](TObject*) { F.Trace << QString("OnClick Alpha, popup ") + (OpenPopup() ? "open" : "closed"); };
    const TDropWindowObserver Old = SetDropWindowObserver([&](TvskPopupWindow* W, bool Shown) {
      F.Trace << QString(Shown ? "menu open " : "menu close ") + Q(static_cast<TComponent*>(W->OwnerComponent())->Name());
    });
    auto* DropMenu = As<TVeskRibbonDropMenu>(F.Ribbon->DropMenu());
    QVERIFY(DropMenu);
    int ChunkLoop = 0, MenuLoop = 0;
    // Acts once the menu has opened (the pointer's way to the drop part may take a few turns
    // of the loop first).
    QTimer InMenu;
    QObject::connect(&InMenu, &QTimer::timeout, [&] {
      TTBPopupChain* Chain = DropMenu->ActiveChain();
      if (!Chain) return;
      InMenu.stop();
      MenuLoop = QThread::currentThread()->loopLevel();
      TTBXPopupWindow* W = Chain->Windows(0);
      if (QTest::qWaitForWindowExposed(W)) {
        const TRect R = W->View()->Find(Alpha)->BoundsRect();
        const QPoint At((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        QTest::mouseMove(W, At);
        QTest::mouseClick(W, Qt::LeftButton, {}, At);
      }
      if (DropMenu->ActiveChain()) DropMenu->ActiveChain()->CloseAll(nullptr);  // a failed check
    });
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      ChunkLoop = QThread::currentThread()->loopLevel();
      const TRect Drop = Split->Events()->GetComboRect();  // popup pixels while it is open
      InMenu.start(5);
      F.Button(true, F.InPopup(P, {(Drop.Left + Drop.Right) / 2, (Drop.Top + Drop.Bottom) / 2}));
    });
    F.Click({370, 60});
    SetDropWindowObserver(Old);
    QCOMPARE(F.Trace, (QStringList{"OnDropDown Split", "menu open Split", "menu close Split",
                                   "OnClick Alpha, popup open", "OnDropDown Big closed"}));
    QVERIFY(MenuLoop > ChunkLoop && ChunkLoop > 0);
    QVERIFY(!OpenPopup());
    QVERIFY(!DropMenu->ActiveChain());
    QVERIFY(!Big->PopupControl);
    QVERIFY(!QWidget::mouseGrabber());
    QVERIFY(!QApplication::activePopupWidget());
  }

  // Keys inside a popup the pointer opened. Big gets Paste, a whole-button drop-down under
  // Cut, a label beside it and a dialog launcher at the popup's bottom right, under Copy; the
  // keys' item is named after every key that moves.
  void keysMoveAmongTheItemsAndAct_data() {
    QTest::addColumn<QString>("Keys");
    QTest::addColumn<QStringList>("Expected");
    QTest::newRow("the first arrow shows the first item; Enter clicks and closes")
        << "Right Right Left Enter"
        << QStringList{"Cut", "Copy", "Cut", "OnClick Cut", "OnDropDown Big closed"};
    QTest::newRow("going back starts at the launcher; Space clicks")
        << "Up Up Space" << QStringList{"launcher", "Copy", "OnClick Copy", "OnDropDown Big closed"};
    QTest::newRow("Down reaches the launcher under the lowest item; Enter opens the dialog")
        << "Home Right Down Enter"
        << QStringList{"Cut", "Copy", "launcher", "OnOpenDialog Big", "OnDropDown Big closed"};
    QTest::newRow("Down on a drop-down opens it, and the popup closes after it")
        << "Home Down Down" << QStringList{"Cut", "Paste", "OnDropDown Paste open", "OnDropDown Big closed"};
    QTest::newRow("End, and no way on past the edges") << "End Down Right Home Left Up"
                                                       << QStringList{"launcher", "launcher", "launcher", "Cut",
                                                                      "Cut", "Cut", "left open Big",
                                                                      "OnDropDown Big closed"};
    QTest::newRow("Escape closes without acting") << "Right Esc" << QStringList{"Cut", "OnDropDown Big closed"};
  }
  void keysMoveAmongTheItemsAndAct() {
    QFETCH(QString, Keys);
    QFETCH(QStringList, Expected);
    Fixture F;
    auto* Big = static_cast<TVeskCustomRibbonChunk*>(F.Item(u"Big"));
    Big->SetHasDialog(true);
    Big->OnOpenDialog = [&](TObject*) { F.Trace << "OnOpenDialog Big"; };
    auto* Paste = AddHandItem<TVeskRibbonItem>(F.Form, Big, u"Paste", Bounds(4, 49, 40, 22));
    Paste->SetDropDown(true);
    Paste->OnDropDown = [&](TObject*, bool& Handled) {
      F.Trace << QString("OnDropDown Paste ") + (OpenPopup() ? "open" : "closed");
      Handled = true;
    };
    // A label does not take the keys.
    AddHandItem<TVeskRibbonLabelItem>(F.Form, Big, u"Note", Bounds(48, 49, 40, 22));
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      for (const QString& Key : Keys.split(' ')) {
        static const std::map<QString, Qt::Key> Names{{"Left", Qt::Key_Left},   {"Right", Qt::Key_Right},
                                                     {"Up", Qt::Key_Up},       {"Down", Qt::Key_Down},
                                                     {"Home", Qt::Key_Home},   {"End", Qt::Key_End},
                                                     {"Enter", Qt::Key_Return}, {"Space", Qt::Key_Space},
                                                     {"Esc", Qt::Key_Escape}};
        QTest::keyClick(P->windowHandle(), Names.at(Key));
        // Enter, Space and Escape end the loop; the window goes once it has returned.
        if (!OpenPopup() || Key == "Enter" || Key == "Space" || Key == "Esc") return;
        QStringList Hot;
        for (int K = 0; K < Big->ChildCount(); ++K)
          if (Big->GetItem(K)->Events()->State == TRibbonItemState::risHot) Hot << Q(Big->GetItem(K)->Name());
        if (Big->Events()->State == TRibbonItemState::risComboHot) Hot << "launcher";
        F.Trace << Hot.join(',');
      }
    });
    F.Click({370, 60});
    QCOMPARE(F.Trace, Expected);
    QVERIFY(!OpenPopup());
    // The keys' look goes with the popup.
    for (int K = 0; K < Big->ChildCount(); ++K) QCOMPARE(Big->GetItem(K)->Events()->State, TRibbonItemState::risNormal);
  }

  // Opened from the keyboard, the popup starts on its first item; Escape gives the keys back
  // to the chunk, which shows the focus again.
  void fromTheKeyboardAndBack() {
    Fixture F;
    auto* Big = F.Item(u"Big");
    F.Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(F.Form));
    F.Ribbon->setFocus();
    QTRY_VERIFY(F.Ribbon->Focused());
    QVERIFY(F.Ribbon->SetFocusItem(Big));
    QStringList Seen;
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      Seen << QString("Cut %1").arg(F.Item(u"Cut")->Events()->State == TRibbonItemState::risHot ? "hot" : "not hot");
      QTest::keyClick(P->windowHandle(), Qt::Key_Right);
      Seen << QString("Copy %1").arg(F.Item(u"Copy")->Events()->State == TRibbonItemState::risHot ? "hot" : "not hot");
      QTest::keyClick(P->windowHandle(), Qt::Key_Escape);
    });
    QTest::keyClick(F.Ribbon, Qt::Key_Down);
    QCOMPARE(Seen, (QStringList{"Cut hot", "Copy hot"}));
    QCOMPARE(F.Trace, QStringList{"OnDropDown Big closed"});
    QVERIFY(F.Ribbon->Focused());
    QCOMPARE(F.Ribbon->FocusItem(), Big);
    QCOMPARE(Big->Events()->State, TRibbonItemState::risHot);
    QCOMPARE(F.Item(u"Copy")->Events()->State, TRibbonItemState::risNormal);
  }

  // The open popup is a grouping of its chunk's items of its own, the keys' item focused in it;
  // an item freed while it is open takes its node along, and closing takes them all and tells
  // the focus back on the chunk.
  void thePopupIsAGroupingOfItsItemsForAssistiveTechnology() {
    static QStringList Focus;
    Focus.clear();
    SetAccessibleListener([](TAccessibleNode* Node, TAccessibleEvent Event, TAccessibleStates) {
      if (Event == TAccessibleEvent::aeFocus) Focus << Q(Node->AccName());
    });
    struct TUnlisten {
      ~TUnlisten() { SetAccessibleListener(nullptr); }
    } Unlisten;
    Fixture F;
    auto* Big = F.Item(u"Big");
    Big->SetCaption(u"Big");
    for (const char16_t* Name : {u"Cut", u"Copy"}) F.Item(Name)->SetCaption(Name);
    QVERIFY(QAccessible::queryAccessibleInterface(F.Ribbon));  // the ribbon's tree, as a reader asks
    F.Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(F.Form));
    F.Ribbon->setFocus();
    QTRY_VERIFY(F.Ribbon->Focused());
    QVERIFY(F.Ribbon->SetFocusItem(Big));
    Focus.clear();
    QStringList Seen;
    QAccessible::Id CopyId = 0;
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      QAccessibleInterface* I = QAccessible::queryAccessibleInterface(P);
      QVERIFY(I && I->role() == QAccessible::Grouping);
      QCOMPARE(I->text(QAccessible::Name), QString("Big"));
      QCOMPARE(I->childCount(), 2);
      QAccessibleInterface* Copy = I->child(1);
      QCOMPARE(Copy->text(QAccessible::Name), QString("Copy"));
      QCOMPARE(Copy->parent(), I);
      QVERIFY(!Copy->state().invisible);
      QVERIFY(P->geometry().contains(Copy->rect()));
      QCOMPARE(I->focusChild(), I->child(0));
      QTest::keyClick(P->windowHandle(), Qt::Key_Right);
      QVERIFY(Copy->state().focused && !I->child(0)->state().focused);
      QCOMPARE(I->focusChild(), Copy);
      // The keys' item goes while the popup is open.
      CopyId = QAccessible::uniqueId(Copy);
      F.Item(u"Copy")->Free();
      Seen << QString("Copy's node %1").arg(QAccessible::accessibleInterface(CopyId) ? "kept" : "gone");
      Seen << QString("%1 child, focus %2").arg(I->childCount()).arg(I->focusChild() ? "on one" : "on none");
      QTest::keyClick(P->windowHandle(), Qt::Key_Escape);
    });
    QTest::keyClick(F.Ribbon, Qt::Key_Down);
    QCOMPARE(Seen, (QStringList{"Copy's node gone", "1 child, focus on none"}));
    QVERIFY(!OpenPopup());
    // A platform that activates the popup on a key (the offscreen one) gives the ribbon its focus
    // back at once, which tells the same item again.
    Focus.erase(std::unique(Focus.begin(), Focus.end()), Focus.end());
    QCOMPARE(Focus, (QStringList{"Cut", "Copy", "Big"}));
  }

  // Escape hands the keyboard back to the chunk only where the ribbon holds it; the chunk then
  // shows the keys (hot) wherever the pointer is. Elsewhere it is hot only under the pointer.
  void afterEscapeTheChunkLooksAsTheKeysAndPointerFindIt_data() {
    QTest::addColumn<bool>("KeysInRibbon");
    QTest::addColumn<bool>("OverChunk");
    QTest::addColumn<bool>("HotAfterClose");
    QTest::addColumn<bool>("HotAfterLeaving");
    QTest::newRow("keys in the ribbon, pointer over the popup") << true << false << true << true;
    QTest::newRow("keys in the ribbon, pointer over the chunk") << true << true << true << true;
    QTest::newRow("keys elsewhere, pointer over the popup") << false << false << false << false;
    QTest::newRow("keys elsewhere, pointer over the chunk") << false << true << true << false;
  }
  void afterEscapeTheChunkLooksAsTheKeysAndPointerFindIt() {
    QFETCH(bool, KeysInRibbon);
    QFETCH(bool, OverChunk);
    QFETCH(bool, HotAfterClose);
    QFETCH(bool, HotAfterLeaving);
    Fixture F;
    QLineEdit* Edit = F.ActiveWithEdit();
    if (KeysInRibbon) F.Ribbon->setFocus();
    else Edit->setFocus();
    QTRY_VERIFY(KeysInRibbon ? F.Ribbon->Focused() : Edit->hasFocus());
    auto* Big = F.Item(u"Big");
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      F.Button(false, {370, 60});  // the opening press's release, which the popup ignores
      F.Move(OverChunk ? QPoint(375, 60) : F.InPopup(P, {10, 10}));
      QTest::keyClick(P->windowHandle(), Qt::Key_Escape);
    });
    F.Button(true, {370, 60});
    QVERIFY(!OpenPopup());
    QCOMPARE(F.Ribbon->FocusItem() == Big, KeysInRibbon);
    QCOMPARE(Big->Events()->State, HotAfterClose ? TRibbonItemState::risHot : TRibbonItemState::risNormal);
    F.Park();
    QTRY_COMPARE(Big->Events()->State, HotAfterLeaving ? TRibbonItemState::risHot : TRibbonItemState::risNormal);
  }

  void movingOutLeavesTheItems() {
    Fixture F;
    QStringList Seen;
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      F.Move(F.InPopup(P, {10, 10}));
      Seen << QString::number(int(F.Item(u"Cut")->Events()->State));
      F.Move({300, 350});
      Seen << QString::number(int(F.Item(u"Cut")->Events()->State)) << (OpenPopup() ? "open" : "closed");
      P->ClosePopup();
    });
    F.Click({370, 60});
    QCOMPARE(Seen, (QStringList{"1", "0", "open"}));
  }

  void theMouseIsReleasedAfterAnExceptionInAHandler() {
    Fixture F;
    QStringList Reported;
    Application()->OnException = [&](TObject*, const std::exception& E) { Reported << E.what(); };
    F.Item(u"Cut")->OnClick = [](TObject*) { throw Exception(u"Cut failed"); };
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) { F.Click(F.InPopup(P, {10, 10})); });
    F.Click({370, 60});
    Application()->OnException = nullptr;
    QCOMPARE(Reported, QStringList{"Cut failed"});
    QVERIFY(!OpenPopup());
    QVERIFY(!QWidget::mouseGrabber());
    QVERIFY(!GetCaptureControl());
    // The ribbon works on: the next click reaches Btn.
    F.Click({20, 35});
    QCOMPARE(F.Trace.last(), QString("OnClick Btn"));
  }

  void anErrorInTheLoopReachesTheOpenerWithTheMouseReleased() {
    Fixture F;
    // The chunk's leave, sent from the loop when the pointer moves out of the popup, fails.
    struct TFailingLeave : IRibbonItemObserver {
      bool Armed = false;
      void ItemStateChanged(TVeskCustomRibbonItem*, TRibbonItemState S) override {
        if (Armed && S == TRibbonItemState::risNormal) throw Exception(u"leave failed");
      }
      void ItemCheckedChanged(TVeskCustomRibbonItem*, bool) override {}
    } Observer;
    SetRibbonItemObserver(&Observer);
    QStringList Reported;
    Application()->OnException = [&](TObject*, const std::exception& E) { Reported << E.what(); };
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      F.Move(F.InPopup(P, {95, 70}));  // the chunk turns hot
      Observer.Armed = true;
      F.Move({300, 350});
      Observer.Armed = false;
    });
    F.Button(true, {370, 60});
    SetRibbonItemObserver(nullptr);
    Application()->OnException = nullptr;
    // The error leaves the loop and reaches the press that opened the popup, which reports it.
    QCOMPARE(Reported, QStringList{"leave failed"});
    QVERIFY(!OpenPopup());
    QVERIFY(!QWidget::mouseGrabber());
    QVERIFY(!static_cast<TVeskCustomRibbonChunk*>(F.Item(u"Big"))->PopupControl);
  }

  void aTooltipInThePopupShowsUnderIt() {
    Fixture F;
    F.Ribbon->SetShowHint(true);
    F.Item(u"Cut")->SuperTooltip()->SetCaption(u"Cut it");
    QRect Popup;
    QPoint Seen;
    QString Title;
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      Popup = P->geometry();
      QHelpEvent Request(QEvent::ToolTip, QPoint(10, 10), P->mapToGlobal(QPoint(10, 10)));
      QCoreApplication::sendEvent(P, &Request);
      if (auto* W = dynamic_cast<TVeskSuperTooltipWindow*>(CurrentHintWindow())) {
        Seen = W->pos();
        Title = Q(W->Title());
      }
      P->ClosePopup();
    });
    F.Click({370, 60});
    QCOMPARE(Title, QString("Cut it"));
    // From Cut's left edge in the popup; as far below the ribbon as the popup is high.
    QCOMPARE(Seen, QPoint(Popup.x() + 4, F.Ribbon->mapToGlobal(QPoint(0, 115 + 86)).y()));
    // The popup's closing hides it.
    QVERIFY(!CurrentHintWindow());
  }

  void aLoopNestedInThePopupGetsItsInputUntouched() {
    Fixture F;
    QStringList Seen;
    // Cut's mouse-down handler runs a modal loop of its own (as a dialog would), in which the
    // user clicks outside the popup; that click is the dialog's business, not the popup's.
    F.Item(u"Cut")->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
      QEventLoop Modal;
      QTimer::singleShot(0, [&] {
        F.Click({20, 35});
        Modal.quit();
      });
      Modal.exec();
      Seen << (OpenPopup() ? "open after the nested loop" : "closed by the nested loop");
    };
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) { F.Button(true, F.InPopup(P, {10, 10})); });
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) { P->ClosePopup(); });
    F.Button(true, {370, 60});
    QCOMPARE(Seen, QStringList{"open after the nested loop"});
    QCOMPARE(F.Trace, QStringList{"OnDropDown Big closed"});
  }

  void aNilChunkIsAnError() {
    Fixture F;
    try {
      TVeskRibbonChunkPopup::Create(F.Ribbon, nullptr);
      QFAIL("no error");
    } catch (const Exception& E) {
      QCOMPARE(QString(E.what()), QString("Can't create a popup window for an unassigned chunk!"));
    }
  }

  // The popup opens on the press of the chunk's button, and its first picture is already the
  // whole chunk: the caption band with its caption and the dialog launcher's glyph.
  void theFirstPictureIsWhole_data() {
    QTest::addColumn<bool>("FromKeys");
    QTest::newRow("opened by a press") << false;
    QTest::newRow("opened from the keyboard") << true;
  }
  void theFirstPictureIsWhole() {
    QFETCH(bool, FromKeys);
    const test::TSavedColorSlots Saved = [] {
      test::TSavedColorSlots S;
      S.Save();
      return S;
    }();
    struct TRestore {
      const test::TSavedColorSlots& S;
      ~TRestore() { S.Restore(); }
    } Restore{Saved};
    constexpr QRgb Yellow = 0xFFFFFF00, Red = 0xFFFF0000, Blue = 0xFF0000FF;
    for (uint32_t* Slot : {&clrChunkCaptionBand1, &clrChunkCaptionBand2, &clrChunkCaptionBand3}) *Slot = Yellow;
    clrLauncherGlyph = Red;
    clrChunkText = Blue;
    Fixture F;
    auto* Big = static_cast<TVeskCustomRibbonChunk*>(F.Item(u"Big"));
    Big->SetCaption(u"Big");
    Big->SetHasDialog(true);
    QImage First;
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      First = P->grab().toImage();
      P->ClosePopup();
    });
    if (FromKeys) {
      F.ActiveWithEdit();
      F.Ribbon->setFocus();
      QTRY_VERIFY(F.Ribbon->Focused());
      QVERIFY(F.Ribbon->SetFocusItem(Big));
      QTest::keyClick(F.Ribbon, Qt::Key_Return);
    } else {
      F.Button(true, {370, 60});
    }
    QCOMPARE(First.size(), QSize(100, 86));
    // Pixels of R mostly of one channel (text and glyphs blend with what lies under them).
    auto Count = [&](QRect R, int (*Channel)(QRgb)) {
      int N = 0;
      for (int Y = R.top(); Y <= R.bottom(); ++Y)
        for (int X = R.left(); X <= R.right(); ++X) {
          const QRgb P = First.pixel(X, Y);
          N += Channel(P) > qRed(P) + qGreen(P) + qBlue(P) - Channel(P) + 60;
        }
      return N;
    };
    // The band is the 16 rows above the last; the launcher lies 18..4 from the right edge.
    QVERIFY2(First.pixel(4, 86 - 9) == Yellow, "no caption band");
    QVERIFY2(Count({1, 86 - 17, 80, 16}, qBlue) > 0, "no caption");
    QVERIFY2(Count({100 - 18, 86 - 17, 14, 13}, qRed) > 0, "no launcher glyph");
  }

  // Opened from the keyboard, no press is pending: a press on an item dragged out of the popup
  // and released there closes it, and the item holds no press.
  void aPopupFromTheKeyboardAwaitsNoRelease() {
    Fixture F;
    auto* Big = F.Item(u"Big");
    TVeskCustomRibbonItemEvents* Cut = F.Item(u"Cut")->Events();
    F.ActiveWithEdit();
    F.Ribbon->setFocus();
    QTRY_VERIFY(F.Ribbon->Focused());
    QVERIFY(F.Ribbon->SetFocusItem(Big));
    QStringList Seen;
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      F.Button(true, F.InPopup(P, {10, 10}));
      F.Move({300, 350});
      F.Button(false, {300, 350});
    });
    // Only while the popup is still open after that release:
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      F.Move(F.InPopup(P, {10, 10}));  // back over Cut, no button held
      Seen << QString("open after the release, Cut %1")
                  .arg(Cut->State == TRibbonItemState::risPressed ? "pressed" : "not pressed");
      P->ClosePopup();
    });
    QTest::keyClick(F.Ribbon, Qt::Key_Return);
    QCOMPARE(Seen, QStringList{});
    QCOMPARE(F.Trace, QStringList{"OnDropDown Big closed"});
    QVERIFY(!Cut->LeftDown && !Cut->ButtonDown);
    QCOMPARE(Cut->State, TRibbonItemState::risNormal);
  }

  // The pointer's look goes with the popup: opened again from the keyboard, only the item the
  // keys are on looks hot.
  void aPointerLookIsGoneWhenThePopupReopens() {
    Fixture F;
    auto* Big = F.Item(u"Big");
    F.ActiveWithEdit();
    F.Ribbon->setFocus();
    QTRY_VERIFY(F.Ribbon->Focused());
    QStringList Hot;
    auto HotItems = [&] {
      QStringList Names;
      for (int K = 0; K < Big->ChildCount(); ++K)
        if (Big->GetItem(K)->Events()->State == TRibbonItemState::risHot) Names << Q(Big->GetItem(K)->Name());
      return Names.join(',');
    };
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      F.Button(false, {370, 60});
      F.Move(F.InPopup(P, {60, 10}));  // over Copy
      Hot << HotItems();
      QTest::keyClick(P->windowHandle(), Qt::Key_Escape);
    });
    F.Button(true, {370, 60});
    QCOMPARE(F.Ribbon->FocusItem(), Big);
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      Hot << HotItems();
      QTest::keyClick(P->windowHandle(), Qt::Key_Escape);
    });
    QTest::keyClick(F.Ribbon, Qt::Key_Return);
    QCOMPARE(Hot, (QStringList{"Copy", "Cut"}));
    QCOMPARE(F.Item(u"Copy")->Events()->State, TRibbonItemState::risNormal);
  }

  // The keys' look shows while the keyboard is in use: Escape hands the keys to the chunk, a
  // press of the pointer (on the tabs here) takes their look away, wherever the chunk is and
  // whatever form it takes later.
  void theKeysLookGoesWithAPress() {
    Fixture F;
    auto* Big = static_cast<TVeskCustomRibbonChunk*>(F.Item(u"Big"));
    Big->SetHasDialog(true);
    F.ActiveWithEdit();
    F.Ribbon->setFocus();
    QTRY_VERIFY(F.Ribbon->Focused());
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      F.Button(false, {370, 60});
      QTest::keyClick(P->windowHandle(), Qt::Key_Escape);
    });
    F.Button(true, {370, 60});
    QCOMPARE(F.Ribbon->FocusItem(), Big);
    QCOMPARE(Big->Events()->State, TRibbonItemState::risHot);
    auto* Insert = AddHandItem<TVeskRibbonTab>(F.Form, F.Ribbon->Tabs(), u"Insert", Bounds(109, 1, 60, 22));
    F.Click({130, 10});
    QCOMPARE(F.Ribbon->TabIndex(), 1);
    QCOMPARE(Big->Events()->State, TRibbonItemState::risNormal);
    F.Click({70, 10});
    F.Park();
    QCOMPARE(F.Ribbon->TabIndex(), 0);
    QCOMPARE(Big->Events()->State, TRibbonItemState::risNormal);
    // Shown whole, the chunk stands for its launcher: it stays unlit as the pointer passes.
    Big->Collapsed = false;
    F.Move({20, 35});
    F.Park();
    QCOMPARE(Big->Events()->State, TRibbonItemState::risNormal);
    QVERIFY(Insert->Checked() == false);
    // A key puts the keyboard in use again.
    QTest::keyClick(F.Ribbon, Qt::Key_Left);
    QVERIFY(F.Ribbon->KeyboardInUse());
  }

  // Widening the window while a chunk's popup is open lays the chunk out whole in the ribbon:
  // the popup closes first, and the chunk's items are drawn in the ribbon only, at their places
  // there (not at their popup places, over the tabs and the chunk beside it).
  void wideningTheWindowClosesThePopup() {
    TForm* Form = TForm::Create(nullptr);
    struct TFree {
      TForm* F;
      ~TFree() { F->Free(); }
    } Free{Form};
    Form->SetBounds(40, 40, 1000, 300);
    auto* Ribbon = TVeskRibbon::Create(Form);
    Ribbon->SetParent(Form);
    auto* Home = TVeskRibbonTab::Create(Form);
    Home->SetCaption(u"Home");
    Ribbon->Tabs()->AddChild(Home);
    TVeskRibbonChunk* Chunks[2];
    for (int C = 0; C < 2; ++C) {
      Chunks[C] = TVeskRibbonChunk::Create(Form);
      Chunks[C]->SetCaption(C == 0 ? u"Keep" : u"Fold");
      Chunks[C]->SetCollapsable(C == 1);
      Home->AddChild(Chunks[C]);
      for (int K = 0; K < 3; ++K) {
        auto* I = TVeskRibbonItem::Create(Form);
        I->SetCaption(u"Large button");
        I->SetLarge(true);
        I->SetOnFirstCollapse(TItemCollapseAction::icaNone);
        I->SetOnSecondCollapse(TItemCollapseAction::icaNone);
        Chunks[C]->AddChild(I);
      }
    }
    TVeskRibbonChunk* Fold = Chunks[1];
    Ribbon->SetBounds(0, 0, 900, 115);
    Form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form));
    QVERIFY(!Fold->Collapsed);
    const QImage Wide = Ribbon->grab().toImage();
    int Narrow = 900;
    while (Narrow > 100 && !Fold->Collapsed) Ribbon->SetBounds(0, 0, Narrow -= 10, 115);
    QVERIFY(Fold->Collapsed);

    QImage During;
    QStringList Seen;
    QTimer Pump;
    QObject::connect(&Pump, &QTimer::timeout, [&] {
      TVeskRibbonChunkPopup* P = OpenPopup();
      if (!P || !During.isNull()) return;
      Ribbon->SetBounds(0, 0, 900, 115);
      During = Ribbon->grab().toImage();
      Seen << (Fold->Collapsed ? "collapsed" : "whole");
      QCoreApplication::processEvents();
      if (OpenPopup()) {
        Seen << "left open";
        P->ClosePopup();
      }
    });
    Pump.start(5);
    const QPoint At = Ribbon->mapToGlobal(QPoint(Fold->Metrics()->Left + 10, 60));
    QCursor::setPos(At);
    QTest::mousePress(Form->windowHandle(), Qt::LeftButton, {}, Form->windowHandle()->mapFromGlobal(At));
    QTest::mouseRelease(Form->windowHandle(), Qt::LeftButton, {}, Form->windowHandle()->mapFromGlobal(At));
    Pump.stop();
    QCOMPARE(Seen, QStringList{"whole"});
    QVERIFY(!OpenPopup());
    QVERIFY(!Fold->PopupControl);
    // While the popup went, the tab strip and the chunk beside were as in the wide ribbon.
    const TRect Keep = Chunks[0]->Metrics()->GetBoundsRect();
    QCOMPARE(During.copy(0, 0, 900, 25), Wide.copy(0, 0, 900, 25));
    QCOMPARE(During.copy(Keep.Left, Keep.Top, Keep.Width(), Keep.Height()),
             Wide.copy(Keep.Left, Keep.Top, Keep.Width(), Keep.Height()));
    // Afterwards the chunk's items are back in the ribbon, where the wide ribbon has them.
    QCursor::setPos(Form->mapToGlobal(QPoint(300, 250)));
    QTest::mouseMove(Form->windowHandle(), QPoint(300, 250));
    QTRY_COMPARE(Ribbon->grab().toImage(), Wide);
  }

  void repaintsOfTheChunkGoToThePopup() {
    Fixture F;
    int PopupPaints = -1;
    F.WhileOpen.push_back([&](TVeskRibbonChunkPopup* P) {
      QCoreApplication::processEvents();
      struct TCount : QObject {
        int N = 0;
        bool eventFilter(QObject*, QEvent* E) override {
          if (E->type() == QEvent::Paint) ++N;
          return false;
        }
      } Count;
      P->installEventFilter(&Count);
      F.Move(F.InPopup(P, {10, 10}));  // Cut turns hot and asks for a repaint
      QCoreApplication::processEvents();
      PopupPaints = Count.N;
      P->removeEventFilter(&Count);
      P->ClosePopup();
    });
    F.Click({370, 60});
    QVERIFY(PopupPaints > 0);
  }

};

QTEST_MAIN(TestChunkPopup)
#include "tst_chunkpopup.moc"
