// Pointer interaction on a real ribbon: the dispatcher's bands and leave rules, the item state
// machine with check groups, clicks, drop-downs, the dialog launcher and context menus, driven
// by synthetic pointer events on the offscreen platform.
//
// The fixture lays its items out by hand (a layout object that does nothing keeps them), so
// every point below is a known place:
//
//   toolbar  QSave (560,0)-(582,22)
//   tabs     Home (46,1)-(106,23) current, Insert (109,1)-(169,23), Hidden (invisible)
//   Home     Clip chunk (4,25)-(254,111), launcher (236,94)-(250,107), popup menu ChunkMenu
//              Paste  large split (8,27)-(48,93), drop part from y 64
//              Btn (52,27)-(102,49)   Lbl label (52,49)-(102,71)   Sep separator (104,27)-(110,93)
//              Chk check box (114,27)-(174,49)   Off disabled (114,49)-(174,71)
//              Drop whole-button drop-down (114,71)-(174,93)
//              Split small split (178,27)-(238,49), drop part from x 224
//              R1 (178,49)-(238,71) checked, R2 (178,71)-(238,93): radio group 2
//            Font chunk (256,25)-(356,111), launcher disabled, Bold (260,27)-(300,49)
//            Big chunk (358,25)-(408,111), collapsed, holds Cut
//   Insert   Pages chunk (4,25)-(104,111) with Cover (8,27)-(48,49)
//
// Moves go through the real cursor, as a user's pointer does, on both platforms.
// VESK_XCB_TOO

#include <VeskRibbon/Forms.h>
#include "HandRibbon.h"
#include <VeskRibbon/Menus.h>
#include "MoveWatch.h"
#include <VeskRibbon/TBXItems.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonChunkPopup.h>
#include <VeskRibbon/VeskRibbonDropMenu.h>
#include <VeskRibbon/VeskRibbonItems.h>

#include <QMenu>
#include <QWheelEvent>
#include <QtTest>

#include <map>

using namespace vesk;
using namespace vesk::test;

namespace vesk {
// Tests here build a fresh Fixture, move the pointer or call the ribbon directly, and compare what
// was recorded or the state left behind with known values. Handlers hooked to the items and the
// item observer write into one Trace, so its order is the order in which state changes and events
// arrived. The fixture registers itself as the item observer, so one has to be gone before the
// next is built. Expected values are worked out from the hand-made layout and must follow any
// change to it. This conversion lets a failing QCOMPARE print rectangles, as corner points rather
// than sizes.
char* toString(const TRect& R) {
  return QTest::toString(QString("(%1,%2)-(%3,%4)").arg(R.Left).arg(R.Top).arg(R.Right).arg(R.Bottom));
}
}  // namespace vesk

namespace {

QString Q(const WideString& S) { return QString::fromStdU16String(S); }
// The enumerator's value is the index into the name table, so traces spell a state as the code
// does, for example risHot.
QString StateName(TRibbonItemState S) { return TEnumTraits<TRibbonItemState>::Info().Names[size_t(S)]; }

using test::PlaceByHand;
using test::THandRibbon;

class Fixture : public IRibbonItemObserver {
public:
  // Move waits until LastGlobal equals the screen point it asked for.
  TMoveWatch Moves;
  TForm* Form = TForm::Create(nullptr);
  // Form has to be declared before Ribbon and ChunkMenu: members are initialized in declaration
  // order, and both take Form as their owner.
  THandRibbon* Ribbon = THandRibbon::Create(Form);
  TPopupMenu* ChunkMenu = TPopupMenu::Create(Form);
  QStringList Trace;
  bool DropHandled = false;  // what every OnDropDown hands back

  // Builds the whole layout, then parks the pointer, and only then starts observing. The handlers
  // that Add hooks are live earlier, so building may already write to Trace; tests that compare
  // the whole trace clear it first.
  Fixture() {
    Form->SetBounds(0, 0, 640, 400);
    Ribbon->SetParent(Form);
    Ribbon->SetBounds(0, 0, 600, 115);
    Form->Show();
    // Button needs the native window and Move needs real screen coordinates, so nothing can go on
    // before the window is exposed.
    if (!QTest::qWaitForWindowExposed(Form)) qFatal("the test window did not show");

    auto* Copy = TMenuItem::Create(Form);
    Copy->SetCaption(u"Copy");
    ChunkMenu->Items()->Add(Copy);
    ChunkMenu->SetName(u"ChunkMenu");
    ChunkMenu->OnPopup = [this](TObject*) {
      Trace << "popup ChunkMenu";
      // The menu runs its own loop: look at it once it shows, then close it.
      QTimer::singleShot(0, [this] {
        // If no menu is active by now, no "menu at" line is written and the trace comparison
        // fails.
        if (QMenu* M = ChunkMenu->ActiveMenu()) {
          // Mapped back to ribbon coordinates, the menu's place does not depend on where the
          // window stands: a right click at (60,30) is expected to give "menu at 60 30".
          const QPoint At = Ribbon->mapFromGlobal(M->pos());
          Trace << QString("menu at %1 %2").arg(At.x()).arg(At.y());
          M->close();
        }
      });
    };

    // Bounds takes left, top, width and height, so this is (560,0)-(582,22).
    Add<TVeskRibbonToolItem>(Ribbon->Toolbar(), u"QSave", Bounds(560, 0, 22, 22));
    auto* Home = Add<TVeskRibbonTab>(Ribbon->Tabs(), u"Home", Bounds(46, 1, 60, 22));
    auto* Insert = Add<TVeskRibbonTab>(Ribbon->Tabs(), u"Insert", Bounds(109, 1, 60, 22));
    // Zero width and invisible, but still the last tab in the list; a findItemAt row moves it to x
    // 0.
    Add<TVeskRibbonTab>(Ribbon->Tabs(), u"Hidden", Bounds(172, 1, 0, 22))->SetVisible(false);

    auto* Clip = Add<TVeskRibbonChunk>(Home, u"Clip", Bounds(4, 25, 250, 86));
    Clip->SetHasDialog(true);
    Clip->SetPopupMenu(ChunkMenu);
    // An item's left edge counts from its chunk, its top from the ribbon: Paste at 4 in a chunk at
    // 4 lies at x 8, while its top 27 is already the ribbon's y.
    auto* Paste = Add<TVeskRibbonItem>(Clip, u"Paste", Bounds(4, 27, 40, 66));
    Paste->SetLarge(true);
    Paste->SetDropDown(true);
    // SetDropDown alone makes the whole button open, as with Drop below; the combo part adds a
    // separate area that opens, and leaves the rest to click.
    Paste->SetComboPart(true);
    Add<TVeskRibbonItem>(Clip, u"Btn", Bounds(48, 27, 50, 22));
    Add<TVeskRibbonLabelItem>(Clip, u"Lbl", Bounds(48, 49, 50, 22));
    Add<TVeskRibbonSeparatorItem>(Clip, u"Sep", Bounds(100, 27, 6, 66));
    Add<TVeskRibbonCheckBoxItem>(Clip, u"Chk", Bounds(110, 27, 60, 22));
    Add<TVeskRibbonItem>(Clip, u"Off", Bounds(110, 49, 60, 22))->SetEnabled(false);
    Add<TVeskRibbonItem>(Clip, u"Drop", Bounds(110, 71, 60, 22))->SetDropDown(true);
    auto* Split = Add<TVeskRibbonItem>(Clip, u"Split", Bounds(174, 27, 60, 22));
    Split->SetDropDown(true);
    Split->SetComboPart(true);
    for (const char16_t* Name : {u"R1", u"R2"}) {
      // The digit in the name picks the row: R1 gets top 49, R2 gets top 71.
      auto* Radio = Add<TVeskRibbonItem>(Clip, Name, Bounds(174, Name[1] == u'1' ? 49 : 71, 60, 22));
      Radio->SetAutoCheck(true);
      Radio->SetGroupIndex(2);
    }
    // Checked only after both radio items have joined group 2, so the group starts with exactly
    // one checked item.
    Item(u"R1")->SetChecked(true);

    auto* Font = Add<TVeskRibbonChunk>(Home, u"Font", Bounds(256, 25, 100, 86));
    Font->SetHasDialog(true);
    // The launcher exists but is disabled, which is what the row pressing at (345,100) needs.
    Font->SetDialogEnabled(false);
    Add<TVeskRibbonItem>(Font, u"Bold", Bounds(4, 27, 40, 22))->SetAutoCheck(true);

    auto* Big = Add<TVeskRibbonChunk>(Home, u"Big", Bounds(358, 25, 50, 86));
    // Cut is placed inside this collapsed chunk, so it has a rectangle although it is not on
    // screen.
    Big->Collapsed = true;
    Add<TVeskRibbonItem>(Big, u"Cut", Bounds(4, 27, 40, 22));

    // Insert is not the current tab, so Pages may cover the same place as Clip without being hit.
    auto* Pages = Add<TVeskRibbonChunk>(Insert, u"Pages", Bounds(4, 25, 100, 86));
    Add<TVeskRibbonItem>(Pages, u"Cover", Bounds(4, 27, 40, 22));

    // The cursor may still lie over the ribbon from an earlier test. Parking it before the
    // observer is set keeps the hover changes this causes out of the observer's lines.
    Park();
    SetRibbonItemObserver(this);
    // A collapsed chunk's popup runs its own loop: close it as soon as the loop waits.
    QObject::connect(&PopupCloser, &QTimer::timeout, [] {
      for (QWidget* W : QApplication::topLevelWidgets())
        if (auto* P = dynamic_cast<TVeskRibbonChunkPopup*>(W); P && P->isVisible()) P->ClosePopup();
    });
    // The timer keeps ticking while a popup's own loop runs. Without it the press that opens a
    // collapsed chunk would wait in that loop with nothing to end it.
    PopupCloser.start(5);
  }

  // The observer is unregistered first, so freeing the items cannot report to it and no pointer to
  // this object stays behind. Trace and the other members outlive this body, so handlers that
  // still run during Free find them alive.
  ~Fixture() override {
    SetRibbonItemObserver(nullptr);
    Form->Free();
  }

  // An unknown name throws from at() instead of handing back a null item.
  TVeskCustomRibbonItem* Item(const WideString& Name) const { return Items.at(Name); }
  TRibbonItemState State(const WideString& Name) const { return Item(Name)->Events()->State; }

  // The pointer, in ribbon client coordinates: moves go through the cursor (as the pointer
  // does), presses and releases through the window, so Qt's own routing and grab apply.
  QPoint Global(QPoint P) const { return Ribbon->mapToGlobal(P); }
  void Move(QPoint P) {
    const QPoint G = Global(P);
    if (QCursor::pos() == G) return;
    QCursor::setPos(G);
    // A window system delivers the move later, and folds a move still queued into the next
    // one: each step waits for its own.
    if (!QTest::qWaitFor([&] { return Moves.LastGlobal == G; }, 2000))
      qWarning("the move to %d,%d did not arrive", P.x(), P.y());
  }
  void Button(bool Press, Qt::MouseButton B, QPoint P) {
    if (QCursor::pos() != Global(P)) Move(P);
    QWindow* W = Form->windowHandle();
    const QPoint Local = W->mapFromGlobal(Global(P));
    if (Press) QTest::mousePress(W, B, {}, Local);
    else QTest::mouseRelease(W, B, {}, Local);
  }
  /// Below the ribbon, over the form.
  void Park() { Move({300, 250}); }
  /// A turn of Delta (120 a notch) with the pointer at P, seen by the ribbon's message hook as
  /// a real turn is; Held is the button held meanwhile.
  void Wheel(QPoint P, int Delta, Qt::MouseButtons Held = Qt::NoButton) {
    Move(P);
    QWheelEvent Turn(P, Global(P), {}, {0, Delta}, Held, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Ribbon, &Turn);
  }

  /// Runs "move X Y; press left X Y; release right X Y; ...".
  void Run(const QString& Script) {
    for (const QString& Step : Script.split(';', Qt::SkipEmptyParts)) {
      // simplified() removes the blank after each semicolon, so splitting at single spaces yields
      // no empty words.
      const QStringList W = Step.simplified().split(' ');
      // The last two words are the point. "move 60 30" has three words and so no button; "press
      // left 60 30" has four, and its second word names the button. A word other than left or
      // right means the middle one.
      const QPoint P(W.at(W.size() - 2).toInt(), W.last().toInt());
      const Qt::MouseButton B = W.size() < 4      ? Qt::NoButton
                                : W[1] == "left"  ? Qt::LeftButton
                                : W[1] == "right" ? Qt::RightButton
                                                  : Qt::MiddleButton;
      // A misspelled step stops the whole run instead of being skipped, so a script cannot pass by
      // doing less than it says.
      if (W[0] == "move") Move(P);
      else if (W[0] == "press") Button(true, B, P);
      else if (W[0] == "release") Button(false, B, P);
      else qFatal("bad script step");
    }
  }

  // Expected traces spell these lines exactly, for example "state Btn risHot", so changing the
  // wording here means changing every data table that uses it.
  void ItemStateChanged(TVeskCustomRibbonItem* I, TRibbonItemState S) override {
    Trace << "state " + Q(I->Name()) + " " + StateName(S);
  }
  // Separate from the "OnCheckedChanged" lines that Hook writes: when R2 replaces R1, both
  // "checked" lines come before either handler's line, and the traces pin that order.
  void ItemCheckedChanged(TVeskCustomRibbonItem* I, bool Checked) override {
    Trace << "checked " + Q(I->Name()) + (Checked ? " true" : " false");
  }

private:
  // Names must be unique within a fixture: a second item of the same name would replace the first
  // in Items. Hook reads the item's name, so it can only run once AddHandItem has given it one.
  template <class T>
  T* Add(TVeskCustomRibbonItem* Parent, const WideString& Name, TRect R) {
    T* I = AddHandItem<T>(Form, Parent, Name, R);
    Items[Name] = I;
    Hook(I);
    return I;
  }

  // Attaches the handlers that write to Trace. The name is captured by copy, because the local is
  // gone by the time a handler runs.
  void Hook(TVeskCustomRibbonItem* I) {
    const QString N = Q(I->Name());
    I->OnDropDown = [this, I, N](TObject*, bool& Handled) {
      // The state while the drop-down procedure runs.
      Trace << "OnDropDown " + N + " " + StateName(I->Events()->State);
      // Passes the row's dropHandled value on to the ribbon.
      Handled = DropHandled;
    };
    // A chunk gets only the drop-down and dialog handlers, so a press on Btn writes "OnMouseDown
    // Btn left" and no such line for Clip.
    if (I->GetItemKind() == TRibbonItemKind::ikChunk) {
      I->OnOpenDialog = [this, N](TObject*) { Trace << "OnOpenDialog " + N; };
      return;
    }
    if (As<TVeskRibbonSeparatorItem>(I)) return;  // separators publish no events
    I->OnClick = [this, N](TObject*) { Trace << "OnClick " + N; };
    I->OnCheckedChanged = [this, N](TObject*) { Trace << "OnCheckedChanged " + N; };
    I->OnMouseDown = [this, N](TObject*, TMouseButton B, TShiftState, int, int) {
      Trace << "OnMouseDown " + N + " " + QString::fromStdString(FormatEventArg(B));
    };
  }

  // Borrowed pointers by name; the items belong to Form.
  std::map<WideString, TVeskCustomRibbonItem*> Items;
  QTimer PopupCloser;
};

}  // namespace

class TestInteraction : public QObject {
  Q_OBJECT
private slots:
  // Qt Test calls this once before the other slots, so before a Fixture exists.
  void initTestCase() { InitializeRibbonSuite(); }

  void pointer_data() {
    QTest::addColumn<QStringList>("checked");  // items checked before the script runs
    QTest::addColumn<bool>("dropHandled");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("trace");
    QTest::addColumn<int>("tabIndex");  // afterwards

    const QString Hover = "state Clip risHot";
    QTest::newRow("button: press and release inside clicks, leaving the item first")
        << QStringList{} << false << "move 60 30; press left 60 30; release left 60 30"
        << QStringList{Hover, "state Btn risHot", "state Btn risPressed", "OnMouseDown Btn left", "state Btn risHot",
                       "state Btn risNormal", "OnClick Btn"}
        << 0;
    QTest::newRow("button: released outside the ribbon, no click")
        << QStringList{} << false << "move 60 30; press left 60 30; move 60 200; release left 60 200"
        << QStringList{Hover, "state Btn risHot", "state Btn risPressed", "OnMouseDown Btn left",
                       "state Clip risNormal", "state Btn risNormal"}
        << 0;
    QTest::newRow("button: dragged off onto a label and back still clicks")
        << QStringList{} << false << "move 60 30; press left 60 30; move 60 60; move 60 30; release left 60 30"
        << QStringList{Hover, "state Btn risHot", "state Btn risPressed", "OnMouseDown Btn left", "state Btn risNormal",
                       "state Btn risPressed", "state Btn risHot", "state Btn risNormal", "OnClick Btn"}
        << 0;
    QTest::newRow("label: never changes state, still clicks")
        << QStringList{} << false << "move 60 60; press left 60 60; release left 60 60"
        << QStringList{Hover, "OnMouseDown Lbl left", "OnClick Lbl"} << 0;
    QTest::newRow("separator: never changes state")
        << QStringList{} << false << "move 106 40; press left 106 40; release left 106 40" << QStringList{Hover} << 0;
    QTest::newRow("check box: toggles on, OnCheckedChanged then OnClick")
        << QStringList{} << false << "move 140 35; press left 140 35; release left 140 35"
        << QStringList{Hover, "state Chk risHot", "state Chk risPressed", "OnMouseDown Chk left", "checked Chk true",
                       "OnCheckedChanged Chk", "state Chk risCheckedHot", "state Chk risChecked", "OnClick Chk"}
        << 0;
    QTest::newRow("check box: toggles off")
        << QStringList{"Chk"} << false << "move 140 35; press left 140 35; release left 140 35"
        << QStringList{Hover, "state Chk risCheckedHot", "state Chk risCheckedPressed", "OnMouseDown Chk left",
                       "checked Chk false", "OnCheckedChanged Chk", "state Chk risHot", "state Chk risNormal",
                       "OnClick Chk"}
        << 0;
    QTest::newRow("check box: pressed inside, released outside stays unchecked")
        << QStringList{} << false << "move 140 35; press left 140 35; move 140 200; release left 140 200"
        << QStringList{Hover, "state Chk risHot", "state Chk risPressed", "OnMouseDown Chk left",
                       "state Clip risNormal", "state Chk risNormal"}
        << 0;
    QTest::newRow("radio group: another item is checked, the first unchecked first")
        << QStringList{} << false << "move 200 80; press left 200 80; release left 200 80"
        << QStringList{Hover, "state R2 risHot", "state R2 risPressed", "OnMouseDown R2 left", "checked R2 true",
                       "checked R1 false", "state R1 risNormal", "OnCheckedChanged R1", "OnCheckedChanged R2",
                       "state R2 risCheckedHot", "state R2 risChecked", "OnClick R2"}
        << 0;
    QTest::newRow("radio group: the checked item stays checked, no OnCheckedChanged")
        << QStringList{} << false << "move 200 60; press left 200 60; release left 200 60"
        << QStringList{Hover, "state R1 risCheckedHot", "state R1 risCheckedPressed", "OnMouseDown R1 left",
                       "state R1 risCheckedHot", "state R1 risChecked", "OnClick R1"}
        << 0;
    QTest::newRow("split button: drop part opens on press, OnMouseDown after it closed, no click")
        << QStringList{} << false << "move 230 35; press left 230 35; release left 230 35"
        << QStringList{Hover, "state Split risComboHot", "state Split risComboPressed",
                       "OnDropDown Split risComboPressed", "state Split risComboHot", "OnMouseDown Split left"}
        << 0;
    QTest::newRow("split button: checked, the drop part shows 9 while open")
        << QStringList{"Split"} << false << "move 230 35; press left 230 35; release left 230 35"
        << QStringList{Hover, "state Split risCheckedComboHot", "state Split risCheckedComboPressed",
                       "OnDropDown Split risCheckedComboPressed", "state Split risCheckedComboHot",
                       "OnMouseDown Split left"}
        << 0;
    QTest::newRow("split button: the main part clicks on release")
        << QStringList{} << false << "move 190 35; press left 190 35; release left 190 35"
        << QStringList{Hover, "state Split risHot", "state Split risPressed", "OnMouseDown Split left",
                       "state Split risHot", "state Split risNormal", "OnClick Split"}
        << 0;
    QTest::newRow("large split button: the bottom part drops down")
        << QStringList{} << false << "move 20 80; press left 20 80; release left 20 80"
        << QStringList{Hover, "state Paste risComboHot", "state Paste risComboPressed",
                       "OnDropDown Paste risComboPressed", "state Paste risComboHot", "OnMouseDown Paste left"}
        << 0;
    QTest::newRow("whole-button drop-down: opens on press, never clicks")
        << QStringList{} << false << "move 140 80; press left 140 80; release left 140 80"
        << QStringList{Hover, "state Drop risHot", "state Drop risPressed", "OnDropDown Drop risPressed",
                       "state Drop risHot", "OnMouseDown Drop left"}
        << 0;
    QTest::newRow("DropHandled: the item still looks pressed while the handler runs")
        << QStringList{} << true << "move 140 80; press left 140 80; release left 140 80"
        << QStringList{Hover, "state Drop risHot", "state Drop risPressed", "OnDropDown Drop risPressed",
                       "state Drop risHot", "OnMouseDown Drop left"}
        << 0;
    QTest::newRow("collapsed chunk: a press opens it, OnDropDown after the popup")
        << QStringList{} << false << "move 380 60; press left 380 60; release left 380 60"
        << QStringList{"state Big risHot", "state Big risPressed", "state Big risNormal", "state Big risPressed",
                       "OnDropDown Big risPressed", "state Big risHot"}
        << 0;
    QTest::newRow("dialog launcher: click opens the dialog")
        << QStringList{} << false << "move 240 100; press left 240 100; release left 240 100"
        << QStringList{"state Clip risComboHot", "state Clip risComboPressed", "state Clip risComboHot",
                       "state Clip risNormal", "OnOpenDialog Clip"}
        << 0;
    QTest::newRow("dialog launcher disabled: no combo states, no dialog")
        << QStringList{} << false << "move 345 100; press left 345 100; release left 345 100" << QStringList{} << 0;
    QTest::newRow("tab: a left press selects it")
        << QStringList{} << false << "move 130 10; press left 130 10; release left 130 10"
        << QStringList{"state Insert risHot", "state Insert risPressed", "OnMouseDown Insert left",
                       "checked Insert true", "state Insert risCheckedPressed", "checked Home false",
                       "state Home risNormal", "OnCheckedChanged Home", "OnCheckedChanged Insert",
                       "state Insert risCheckedHot", "state Insert risChecked", "OnClick Insert"}
        << 1;
    QTest::newRow("tab: a right press never selects it")
        << QStringList{} << false << "move 130 10; press right 130 10; release right 130 10"
        << QStringList{"state Insert risHot", "OnMouseDown Insert right"} << 0;
    QTest::newRow("tab: a press on the current tab keeps it")
        << QStringList{} << false << "move 70 10; press left 70 10; release left 70 10"
        << QStringList{"state Home risCheckedHot", "state Home risCheckedPressed", "OnMouseDown Home left",
                       "state Home risCheckedHot", "state Home risChecked", "OnClick Home"}
        << 0;
    QTest::newRow("chunk item without a menu: the chunk's menu at the cursor")
        << QStringList{} << false << "move 60 30; press right 60 30; release right 60 30"
        << QStringList{Hover, "state Btn risHot", "OnMouseDown Btn right", "state Clip risNormal",
                       "state Btn risNormal", "popup ChunkMenu", "menu at 60 30"}
        << 0;
    QTest::newRow("bands: a hit leaves the other bands first, a miss leaves them all")
        << QStringList{} << false << "move 60 30; move 130 10; move 565 10; move 60 30; move 500 10"
        << QStringList{Hover, "state Btn risHot", "state Clip risNormal", "state Btn risNormal", "state Insert risHot",
                       "state Insert risNormal", "state QSave risHot", "state QSave risNormal", Hover,
                       "state Btn risHot", "state Clip risNormal", "state Btn risNormal"}
        << 0;
  }

  void pointer() {
    QFETCH(QStringList, checked);
    QFETCH(bool, dropHandled);
    QFETCH(QString, script);
    QFETCH(QStringList, trace);
    QFETCH(int, tabIndex);
    Fixture F;
    for (const QString& Name : checked) F.Item(Name.toStdU16String())->SetChecked(true);
    F.DropHandled = dropHandled;
    // Drops what building the fixture and setting the checks have written, so the comparison
    // starts at the script's first step.
    F.Trace.clear();
    F.Run(script);
    QCOMPARE(F.Trace, trace);
    QCOMPARE(F.Ribbon->TabIndex(), tabIndex);
    // Also checked in rows that open nothing: whatever the script did, neither drop-down flag may
    // stay set on these items.
    for (const char16_t* Name : {u"Paste", u"Split", u"Drop", u"Big"}) {
      QVERIFY(!F.Item(Name)->Events()->DroppedDown);
      QVERIFY(!F.Item(Name)->Events()->InDropDown);
    }
  }

  // FindItemAt searches the bands like HitTest, without leaving anything.
  void findItemAt_data() {
    // An empty item name means that nothing is found. The setup words are carried out by
    // findItemAt below.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("item");

    QTest::newRow("tab") << QPoint(70, 22) << "" << "Home";
    // Home made 30 high reaches down to y 31, so its own rectangle contains the point and only the
    // band's limit can reject it.
    QTest::newRow("y = 23 is below the tab band, even over a taller tab") << QPoint(70, 23) << "tall tab" << "";
    QTest::newRow("y = 0 is above the tab band") << QPoint(70, 0) << "" << "";
    // x 46 is Home's own first column, yet it is not found: the band begins one pixel further
    // right.
    QTest::newRow("the tab band starts after FirstTabIndent") << QPoint(46, 10) << "" << "";
    QTest::newRow("toolbar item") << QPoint(565, 10) << "" << "QSave";
    QTest::newRow("y = 23 is below the toolbar band") << QPoint(565, 23) << "tall tool item" << "";
    // QSave made 40 wide covers x 560 to 599, so the last column is rejected by the band and not
    // by the item.
    QTest::newRow("the toolbar band ends before the ribbon's last column")
        << QPoint(599, 10) << "wide tool item" << "";
    QTest::newRow("toolbar hidden") << QPoint(565, 10) << "no toolbar" << "";
    QTest::newRow("tabs hidden") << QPoint(70, 10) << "no tabs" << "";
    QTest::newRow("chunk") << QPoint(300, 60) << "" << "Font";
    // Rectangles exclude their right edge: Clip ends before 254 and Font starts at 256, so 255
    // belongs to neither.
    QTest::newRow("between chunks") << QPoint(255, 60) << "" << "";
    QTest::newRow("the chunk area starts at x = 5") << QPoint(4, 60) << "" << "";
    // 115 - 5 = 110, so y 110 is the first row outside the area, although Clip itself reaches down
    // to 111.
    QTest::newRow("the chunk area ends 5 pixels above the bottom") << QPoint(60, 110) << "" << "";
    QTest::newRow("chunk of a hidden current tab") << QPoint(60, 60) << "hidden tab" << "";
    // The last tab in the list then has its left edge at 0; the search must still reach Insert at
    // x 130.
    QTest::newRow("tab, the last tab hidden and never laid out") << QPoint(130, 10) << "hidden last tab at 0" << "Insert";
  }

  void findItemAt() {
    QFETCH(QPoint, point);
    QFETCH(QString, setup);
    QFETCH(QString, item);
    Fixture F;
    // The metrics are changed directly and keep their values, because the hand layout never lays
    // the items out again.
    if (setup == "tall tab") F.Item(u"Home")->Metrics()->Height = 30;
    if (setup == "tall tool item") F.Item(u"QSave")->Metrics()->Height = 30;
    if (setup == "wide tool item") F.Item(u"QSave")->Metrics()->Width = 40;
    if (setup == "no toolbar") F.Ribbon->SetShowToolbar(false);
    if (setup == "no tabs") F.Ribbon->SetShowTabs(false);
    if (setup == "hidden tab") static_cast<TVeskCustomRibbonTab*>(F.Item(u"Home"))->SetVisible(false);
    if (setup == "hidden last tab at 0") F.Item(u"Hidden")->Metrics()->Left = 0;
    TVeskCustomRibbonItem* Found = F.Ribbon->RibbonEvents()->FindItemAt({point.x(), point.y()});
    // A null result becomes a null QString, which compares equal to the empty name in the table.
    QCOMPARE(Found ? Q(Found->Name()) : QString(), item);
  }

  void leaveRules() {
    Fixture F;
    // With the toolbar hidden, a point over a toolbar item leaves the toolbar items.
    F.Run("move 565 10");
    QCOMPARE(F.State(u"QSave"), TRibbonItemState::risHot);
    F.Ribbon->SetShowToolbar(false);
    // One pixel further, because a move to the same point would return without an event and the
    // ribbon would have nothing to react to.
    F.Run("move 566 10");
    QCOMPARE(F.State(u"QSave"), TRibbonItemState::risNormal);

    // Over the chunk area of a hidden current tab nothing is found and the chunks keep their
    // states: none of them is on screen.
    F.Run("move 60 30");
    QCOMPARE(F.State(u"Btn"), TRibbonItemState::risHot);
    static_cast<TVeskCustomRibbonTab*>(F.Item(u"Home"))->SetVisible(false);
    // Called directly, without moving the pointer. Unlike FindItemAt, HitTest may change item
    // states, so the unchanged hot states below are part of the check.
    QCOMPARE(F.Ribbon->RibbonEvents()->HitTest({61, 30}), nullptr);
    QCOMPARE(F.State(u"Clip"), TRibbonItemState::risHot);
    QCOMPARE(F.State(u"Btn"), TRibbonItemState::risHot);
  }

  // Every item hears the release, but only those the press went to take it.
  void aReleaseReachesOnlyThePressedItems_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("heard");
    QTest::newRow("over empty space, pressed there") << "move 500 100; press left 500 100; release left 500 100"
                                                     << QStringList{};
    // The press was on Btn, so the chunk and then the item hear the release, in ribbon
    // coordinates, although it happens over neither.
    QTest::newRow("over empty space, pressed on a chunk item")
        << "move 60 30; press left 60 30; move 500 100; release left 500 100"
        << QStringList{"Clip left 500 100", "Btn left 500 100"};
    // Drop is hooked too but is not in the list; the one release heard is the chunk's, reported
    // with the middle button although the script releases the left one.
    QTest::newRow("a drop-down in a chunk: its siblings hear no release")
        << "move 140 80; press left 140 80; release left 140 80" << QStringList{"Clip middle 140 80"};
  }

  void aReleaseReachesOnlyThePressedItems() {
    QFETCH(QString, script);
    QFETCH(QStringList, heard);
    Fixture F;
    QStringList Heard;
    // Takes in items of each kind of place: toolbar, tabs, both tabs' chunks, a disabled item, and
    // Cut and Cover, which are not on screen.
    for (const char16_t* Name : {u"QSave", u"Home", u"Insert", u"Hidden", u"Clip", u"Btn", u"Lbl", u"Off", u"R2",
                                 u"Drop", u"Font", u"Bold", u"Big", u"Cut", u"Pages", u"Cover"})
      F.Item(Name)->OnMouseUp = [&Heard](TObject* S, TMouseButton B, TShiftState, int X, int Y) {
        Heard << QString("%1 %2 %3 %4")
                     .arg(Q(static_cast<TComponent*>(S)->Name()))
                     .arg(QString::fromStdString(FormatEventArg(B)))
                     .arg(X)
                     .arg(Y);
      };
    F.Run(script);
    QCOMPARE(Heard, heard);
  }

  // Items not on screen never turn hot on a release over their place.
  void hiddenItemsKeepTheirStateOnRelease() {
    Fixture F;
    // Cut lies in the collapsed chunk Big at (362,27)-(402,49).
    F.Run("move 380 35; press left 380 35; release left 380 35");
    // (380,35) lies on Big and also inside the place Cut would have, so a release that ignored the
    // collapsed state would turn Cut hot.
    QCOMPARE(F.State(u"Cut"), TRibbonItemState::risNormal);
    F.Ribbon->SetShowToolbar(false);
    F.Run("move 565 10; press left 565 10; release left 565 10");
    QCOMPARE(F.State(u"QSave"), TRibbonItemState::risNormal);
  }

  void theRibbonKeepsTheMouseWhileAButtonIsHeld() {
    Fixture F;
    QStringList Heard;
    F.Ribbon->OnMouseMove = [&](TObject*, TShiftState, int X, int Y) { Heard << QString("move %1 %2").arg(X).arg(Y); };
    F.Ribbon->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int X, int Y) {
      Heard << QString("up %1 %2").arg(X).arg(Y);
    };
    F.Run("move 60 30; press left 60 30");
    // Drops the events up to the press, leaving only what the ribbon hears while the button is
    // held.
    Heard.clear();
    F.Run("move 60 300; release left 60 300");
    QCOMPARE(Heard, (QStringList{"move 60 300", "up 60 300"}));
    QVERIFY(!F.Trace.contains("OnClick Btn"));
    // The release lands at y 300, far below the ribbon, and must still clear the pressed flag.
    QVERIFY(!F.Item(u"Btn")->Events()->LeftDown);
  }

  // The leave follows the pointer's events, not where the cursor reads now: moves sent to the
  // window alone leave the cursor on the item.
  void theLeaveFollowsThePointersEvents() {
    Fixture F;
    F.Run("move 60 30");
    QCOMPARE(F.State(u"Btn"), TRibbonItemState::risHot);
    QWindow* W = F.Form->windowHandle();
    QTest::mouseMove(W, W->mapFromGlobal(F.Global({300, 250})));
    QTRY_COMPARE(F.State(u"Btn"), TRibbonItemState::risNormal);
    QCOMPARE(F.State(u"Clip"), TRibbonItemState::risNormal);
    QCOMPARE(QCursor::pos(), F.Global({60, 30}));
    // Back on through the window: the item turns hot again, and normal on the next leave.
    QTest::mouseMove(W, W->mapFromGlobal(F.Global({60, 30})));
    QTRY_COMPARE(F.State(u"Btn"), TRibbonItemState::risHot);
    QEvent Leave(QEvent::Leave);
    QApplication::sendEvent(F.Ribbon, &Leave);
    QCOMPARE(F.State(u"Btn"), TRibbonItemState::risNormal);
  }

  void aDisabledItemKeepsItsState() {
    Fixture F;
    TVeskCustomRibbonItem* Btn = F.Item(u"Btn");
    F.Run("move 60 30");
    Btn->SetEnabled(false);
    F.Trace.clear();
    // Moves within Btn, clicks it, goes on to the label and then leaves the ribbon. Each of these
    // would change an enabled Btn, which was risHot when it was disabled.
    F.Run("move 61 31; press left 61 31; release left 61 31; move 60 60; move 300 250");
    QCOMPARE(Btn->Events()->State, TRibbonItemState::risHot);
    QVERIFY(!F.Trace.contains("OnMouseDown Btn left"));
    QVERIFY(!F.Trace.contains("OnClick Btn"));
    // Neither does an item of a disabled chunk change.
    Btn->SetEnabled(true);
    F.Run("move 140 35");
    QCOMPARE(F.State(u"Chk"), TRibbonItemState::risHot);
    F.Item(u"Clip")->SetEnabled(false);
    F.Run("move 140 200");
    QCOMPARE(F.State(u"Chk"), TRibbonItemState::risHot);
  }

  // Opening a drop-down as from the keyboard.
  void showDropDown_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("showToolbar");
    QTest::addColumn<QStringList>("trace");
    QTest::addColumn<int>("tabIndex");

    QTest::newRow("chunk item") << "Drop" << true
                                << QStringList{"state Drop risPressed", "OnDropDown Drop risPressed",
                                               "state Drop risNormal"}
                                << 0;
    QTest::newRow("item of a collapsed chunk opens the chunk")
        << "Cut" << true
        << QStringList{"state Big risPressed", "state Big risNormal", "state Big risPressed", "OnDropDown Big risPressed",
                       "state Big risNormal"}
        << 0;
    QTest::newRow("chunk item of another tab selects its tab")
        << "Cover" << true
        << QStringList{"checked Insert true", "state Insert risChecked", "checked Home false", "state Home risNormal",
                       "OnCheckedChanged Home", "OnCheckedChanged Insert", "state Cover risPressed",
                       "OnDropDown Cover risPressed", "state Cover risNormal"}
        << 1;
    // Outside chunks nothing presses the item first; its painter sees DroppedDown.
    QTest::newRow("tool item") << "QSave" << true << QStringList{"OnDropDown QSave risNormal"} << 0;
    QTest::newRow("tool item, toolbar hidden") << "QSave" << false << QStringList{} << 0;
    QTest::newRow("a chunk that is not collapsed") << "Clip" << true << QStringList{} << 0;
    QTest::newRow("tab") << "Insert" << true << QStringList{} << 0;
    QTest::newRow("disabled item") << "Off" << true << QStringList{} << 0;
  }

  void showDropDown() {
    QFETCH(QString, item);
    QFETCH(bool, showToolbar);
    QFETCH(QStringList, trace);
    QFETCH(int, tabIndex);
    Fixture F;
    F.Ribbon->SetShowToolbar(showToolbar);
    // Cleared after the toolbar switch, so only what ShowDropDown itself causes is compared.
    F.Trace.clear();
    F.Item(item.toStdU16String())->ShowDropDown();
    QCOMPARE(F.Trace, trace);
    QCOMPARE(F.Ribbon->TabIndex(), tabIndex);
  }

  void comboRect_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QList<int>>("combo");  // left, top, right, bottom

    // Split: (178,27)-(238,49); Paste: (8,27)-(48,93); Clip: (4,25)-(254,111).
    QTest::newRow("small split: the arrow strip") << "Split" << QList<int>{224, 27, 238, 49};
    // 93 - 29 = 64, over the item's full width.
    QTest::newRow("large split shown large: the bottom 29 pixels") << "Paste" << QList<int>{8, 64, 48, 93};
    // Shown small, the item has an arrow strip at its right edge instead: 48 - 14 = 34, the same
    // 14 pixels as Split, but over the full height.
    QTest::newRow("large split shown small") << "Paste stage 1" << QList<int>{34, 27, 48, 93};
    // The part begins 4 pixels after the 16-pixel image: 178 + 16 + 4 = 198.
    QTest::newRow("wide drop part: right of the image") << "Split wide" << QList<int>{198, 27, 238, 49};
    // The small image is 6 wide: 8 + 6 + 4 = 18. Measured from the 16-pixel image it would begin
    // at 28, so the two widths tell which list was used.
    QTest::newRow("wide drop part of a large item shown small: right of the small image")
        << "Paste wide stage 1" << QList<int>{18, 27, 48, 93};
    QTest::newRow("drop-down without a separate part") << "Drop" << QList<int>{0, 0, 0, 0};
    // The launcher is placed from the chunk's bottom right corner (254,111): x from 254 - 18 to
    // 254 - 4, y from 111 - 17 to 111 - 4.
    QTest::newRow("chunk: the dialog launcher") << "Clip" << QList<int>{236, 94, 250, 107};
    QTest::newRow("chunk without dialog") << "Big open" << QList<int>{0, 0, 0, 0};
    QTest::newRow("collapsed chunk with dialog, closed") << "Clip collapsed" << QList<int>{0, 0, 0, 0};
    // The same launcher less the chunk's origin (4,25): 236 - 4 = 232 and 94 - 25 = 69.
    QTest::newRow("collapsed chunk with dialog, open: in popup coordinates")
        << "Clip collapsed open" << QList<int>{232, 69, 246, 82};
  }

  void comboRect() {
    QFETCH(QString, setup);
    QFETCH(QList<int>, combo);
    Fixture F;
    const QStringList Words = setup.split(' ');
    TVeskCustomRibbonItem* I = F.Item(Words[0].toStdU16String());
    TImageList* Images = TImageList::Create(F.Form);  // 16 x 16
    TImageList* SmallImages = TImageList::Create(F.Form);
    SmallImages->SetWidth(6);
    if (Words.contains("wide")) {
      I->SetComboPartLarge(true);
      I->SetImages(Images);
      I->SetImageIndex(0);
      I->SetSmallImages(SmallImages);
      I->SetSmallImageIndex(0);
    }
    if (Words.contains("stage")) I->Metrics()->Stage = 1;
    if (Words.contains("collapsed")) static_cast<TVeskCustomRibbonChunk*>(I)->Collapsed = true;
    if (Words.contains("open")) {
      // Open: dropped down, with a window showing it (the form stands in for the popup).
      I->Events()->DroppedDown = true;
      static_cast<TVeskCustomRibbonChunk*>(I)->PopupControl = F.Form;
    }
    const TRect R = I->Events()->GetComboRect();
    if (auto* Chunk = AsChunk(I)) Chunk->PopupControl = nullptr;
    QCOMPARE((QList<int>{R.Left, R.Top, R.Right, R.Bottom}), combo);
  }

  // Items of a chunk whose popup is open are in popup coordinates; the drop-down opens below
  // the item on screen.
  void itemRectangles() {
    Fixture F;
    TVeskCustomRibbonItemEvents* Btn = F.Item(u"Btn")->Events();
    QCOMPARE(Btn->GetItemRect(), Rect(52, 27, 102, 49));
    const QPoint Origin = F.Ribbon->mapToGlobal(QPoint(0, 0));
    QCOMPARE(Btn->GetDropDownScreenRect(), Bounds(Origin.x() + 53, Origin.y() + 27, 50, 23));
    auto* Clip = static_cast<TVeskCustomRibbonChunk*>(F.Item(u"Clip"));
    Clip->Events()->DroppedDown = true;
    Clip->PopupControl = F.Form;  // stands in for the popup window
    QCOMPARE(Btn->GetItemRect(), Rect(48, 2, 98, 24));
    QCOMPARE(Clip->Events()->GetItemRect(), Rect(0, 0, 250, 86));
    // Dropped down with the popup gone (its drop-down still ending): on the ribbon again, as
    // the window they show in is.
    Clip->PopupControl = nullptr;
    QCOMPARE(Btn->GetItemRect(), Rect(52, 27, 102, 49));
    QCOMPARE(Clip->Events()->GetItemRect(), Rect(4, 25, 254, 111));
    QCOMPARE(Btn->GetWindow(), static_cast<TControl*>(F.Ribbon));
    Clip->Events()->DroppedDown = false;
  }

  // Turns add up to notches of 120, one tab each; a part of a notch waits for more turning the
  // same way over the ribbon. Tabs: Home 0, Insert 1, Hidden 2 (skipped), T3 3, T4 4.
  void theWheelMovesOneTabPerNotch_data() {
    QTest::addColumn<QString>("turns");  // deltas, or "leave" (the pointer leaves the ribbon)
    QTest::addColumn<QList<int>>("tabs");  // the current tab after each step
    QTest::newRow("one notch, one tab") << "-120 -120 -120 120" << QList<int>{1, 3, 4, 3};
    QTest::newRow("eight touchpad steps of 15 make one notch")
        << "-15 -15 -15 -15 -15 -15 -15 -15" << QList<int>{0, 0, 0, 0, 0, 0, 0, 1};
    QTest::newRow("a turn of two notches moves two tabs") << "-240 240" << QList<int>{3, 0};
    QTest::newRow("the rest of a notch counts towards the next") << "-100 -100 -40" << QList<int>{0, 1, 3};
    QTest::newRow("turning back starts again") << "-100 100 -100 -20" << QList<int>{0, 0, 0, 1};
    QTest::newRow("leaving the ribbon starts again") << "-100 leave -100 -20" << QList<int>{0, 0, 0, 1};
    QTest::newRow("a huge turn stops at the last tab") << "-2147483647 -2147483647" << QList<int>{4, 4};
  }
  void theWheelMovesOneTabPerNotch() {
    QFETCH(QString, turns);
    QFETCH(QList<int>, tabs);
    Fixture F;
    for (const char16_t* Name : {u"T3", u"T4"})
      AddHandItem<TVeskRibbonTab>(F.Form, F.Ribbon->Tabs(), Name, Bounds(200, 1, 40, 22));
    F.Ribbon->SetProcessShortCuts(true);
    QList<int> Seen;
    for (const QString& Step : turns.split(' ')) {
      if (Step == "leave") F.Park();
      else F.Wheel({400, 10}, Step.toInt());
      Seen << F.Ribbon->TabIndex();
    }
    QCOMPARE(Seen, tabs);
  }

  // A press on an item whose tab the wheel takes away is forgotten: its release goes to the
  // other tab, and the item neither stays pressed nor clicks on a later release.
  void aTabSwitchForgetsThePressesItHides() {
    Fixture F;
    F.Ribbon->SetProcessShortCuts(true);
    F.Run("move 60 30; press left 60 30");
    QCOMPARE(F.State(u"Btn"), TRibbonItemState::risPressed);
    F.Wheel({60, 30}, -120, Qt::LeftButton);
    QCOMPARE(F.Ribbon->TabIndex(), 1);
    TVeskCustomRibbonItemEvents* Btn = F.Item(u"Btn")->Events();
    QCOMPARE(Btn->State, TRibbonItemState::risNormal);
    QCOMPARE(F.State(u"Clip"), TRibbonItemState::risNormal);
    QVERIFY(!Btn->LeftDown && !Btn->ButtonDown);
    F.Run("release left 60 30");
    F.Wheel({60, 30}, 120);
    QCOMPARE(F.Ribbon->TabIndex(), 0);
    QCOMPARE(Btn->State, TRibbonItemState::risNormal);
    // A press and release elsewhere on the tab reach Btn's release handling: no click.
    F.Run("move 20 100; press left 20 100; release left 20 100");
    QVERIFY(!F.Trace.contains("OnClick Btn"));
  }

  // A chunk whose launcher is lit when a layout pass folds it into a button keeps only a state
  // the button has: hot while the pointer is over it, else plain.
  void aChunkThatFoldsKeepsOnlyAStateOfItsForm() {
    Fixture F;
    auto* Big = static_cast<TVeskCustomRibbonChunk*>(F.Item(u"Big"));
    Big->Collapsed = false;
    Big->SetHasDialog(true);
    F.Run("move 397 100");
    QCOMPARE(F.State(u"Big"), TRibbonItemState::risComboHot);
    Big->Collapsed = true;
    F.Ribbon->Relayout();
    QCOMPARE(F.State(u"Big"), TRibbonItemState::risHot);
    F.Park();
    Big->Collapsed = false;
    F.Run("move 397 100; move 300 10");
    QCOMPARE(F.State(u"Big"), TRibbonItemState::risNormal);
    Big->Events()->State = TRibbonItemState::risComboHot;  // as a look could be left behind
    Big->Collapsed = true;
    F.Ribbon->Relayout();
    QCOMPARE(F.State(u"Big"), TRibbonItemState::risNormal);
  }

  // A drop-down opened by a shortcut reaches items that are not on screen: its menu drops down
  // from what stands for the item there (in ribbon pixels: left + 1, top, width, height + 1).
  void aDropDownOutOfViewOpensUnderWhatShows_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("tabsShown");
    QTest::addColumn<TRect>("opener");
    QTest::newRow("an item on screen: under itself") << "Btn" << true << Bounds(53, 27, 50, 23);
    QTest::newRow("an item of a collapsed chunk: under the chunk's button") << "Cut" << true << Bounds(359, 25, 50, 87);
    QTest::newRow("an item of another tab: under that tab") << "Cover" << true << Bounds(110, 1, 60, 23);
    QTest::newRow("an item of another tab, tabs hidden: under the ribbon") << "Cover" << false << Bounds(1, 0, 600, 116);
  }
  void aDropDownOutOfViewOpensUnderWhatShows() {
    QFETCH(QString, item);
    QFETCH(bool, tabsShown);
    QFETCH(TRect, opener);
    Fixture F;
    F.Ribbon->SetShowTabs(tabsShown);
    const QPoint Origin = F.Ribbon->mapToGlobal(QPoint(0, 0));
    QCOMPARE(F.Item(item.toStdU16String())->Events()->GetDropDownScreenRect(), opener.Offset(Origin.x(), Origin.y()));
  }

  // The whole way: the shortcut of a drop-down inside a collapsed chunk opens its menu under the
  // chunk's button.
  void aShortcutDropsAHiddenItemsMenuUnderItsChunk() {
    Fixture F;
    auto* Cut = F.Item(u"Cut");
    Cut->SetDropDown(true);
    Cut->SetShortCut(scCtrl | 'K');
    auto* Group = TTBGroupItem::Create(F.Form);
    auto* Alpha = TTBXItem::Create(F.Form);
    Alpha->SetCaption(u"Alpha");
    Group->Add(Alpha);
    Cut->SetDropDownMenu(Group);
    F.Ribbon->SetProcessShortCuts(true);
    F.Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(F.Form));
    QPoint MenuAt(-1, -1);
    const TDropWindowObserver Old = SetDropWindowObserver([&](TvskPopupWindow* W, bool Shown) {
      if (!Shown) return;
      QTimer::singleShot(0, W, [&, W] {
        MenuAt = F.Ribbon->mapFromGlobal(W->pos());
        W->close();
      });
    });
    QTest::keyClick(F.Form->windowHandle(), Qt::Key_K, Qt::ControlModifier);
    SetDropWindowObserver(Old);
    QVERIFY(F.Trace.contains("OnDropDown Cut risNormal"));
    // Big's button is (358,25)-(408,111); the menu hangs from its bottom edge.
    QCOMPARE(MenuAt.y(), 112);
    QVERIFY2(MenuAt.x() >= 354 && MenuAt.x() <= 362, qPrintable(QString::number(MenuAt.x())));
  }

  // A handler that fails must not leave the item pressed and deaf.
  void aFailingDropDownHandlerEndsTheDropDown() {
    Fixture F;
    TVeskCustomRibbonItem* Drop = F.Item(u"Drop");
    // Replaces the handler from Hook, so this drop-down writes no OnDropDown line.
    Drop->OnDropDown = [](TObject*, bool&) { throw Exception(u"handler failed"); };
    QString Reported;
    Application()->OnException = [&](TObject*, const std::exception& E) { Reported = E.what(); };
    F.Run("move 140 80; press left 140 80; release left 140 80");
    // The handler holds a reference to the local Reported. It is removed before the checks,
    // because a failing check returns at once and would leave it pointing at a dead variable.
    Application()->OnException = nullptr;
    QCOMPARE(Reported, QString("handler failed"));
    QVERIFY(!Drop->Events()->DroppedDown);
    QVERIFY(!Drop->Events()->InDropDown);
    F.Trace.clear();
    // Shifted by one pixel so that a new move really arrives; Drop must still be hot under it and
    // not stuck as pressed.
    F.Run("move 141 81");
    QCOMPARE(Drop->Events()->State, TRibbonItemState::risHot);
  }
};

QTEST_MAIN(TestInteraction)
#include "tst_interaction.moc"
