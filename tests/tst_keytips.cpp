// VESK_XCB_TOO
// Key tips, shortcuts and the wheel on real ribbons, driven by synthetic keys and wheel turns
// that pass through the application's event filter as typed input does.
//
// The fixture lays its items out by hand, so every rectangle is known (ribbon pixels):
//
//   toolbar  QSave (560,0)-(582,22) tag 1, Ctrl+E
//   tabs     Home (46,1)-(106,23) H · Insert (109,1)-(169,23) N · Hidden (invisible) X ·
//            Review (175,1)-(179,23) WW, narrower than its tip · Gone (disabled) G
//   Home     Clip chunk (4,25)-(254,111), launcher tag FO, tag ZC
//              Paste large (8,27)-(48,93) V · FA (52,27)-(102,49) Ctrl+L, row 1 ·
//              FB (52,49)-(102,71) Ctrl+E, row 2 · Chk check box (52,71)-(102,93) K, row 3 ·
//              Drop whole-button drop-down (114,27)-(174,49) D, Ctrl+D ·
//              Off disabled (114,49)-(174,71) O, Ctrl+O
//            Big chunk (258,25)-(308,111) collapsed, tag ZB, launcher tag ZD, holds Cut X and
//              Menu whole-button drop-down M
//            Dis chunk (310,25)-(360,111) disabled, holds InDis Ctrl+I
//   Insert   Pages chunk (4,25)-(104,111) tag P, holds Cover Ctrl+L
//   Hidden   Secret chunk holds Hush Ctrl+K
//   Gone     Far chunk holds Away Ctrl+G

#include <VeskRibbon/Forms.h>
#include "HandRibbon.h"
#include <VeskRibbon/Keys.h>
#include <VeskRibbon/StdCtrls.h>
#include <VeskRibbon/TBXItems.h>
#include <VeskRibbon/TBXToolbar.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonChunkPopup.h>
#include <VeskRibbon/VeskRibbonItems.h>
#include <VeskRibbon/VeskRibbonKeyTips.h>

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QtTest>

#include <map>

using namespace vesk;

namespace {

QString Q(const WideString& S) { return QString::fromStdU16String(S); }

// The offscreen platform notes that it cannot cut or raise windows; tips are checked anyway.
QtMessageHandler PreviousHandler = nullptr;
void QuietHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
  if (Message.startsWith("This plugin does not support")) return;
  PreviousHandler(Type, Context, Message);
}

using test::PlaceByHand;
using test::THandRibbon;

/// Records the keys that reach it.
class TKeySink : public QWidget {
public:
  explicit TKeySink(QWidget* Parent) : QWidget(Parent) { setFocusPolicy(Qt::StrongFocus); }
  QStringList Keys;

protected:
  void keyPressEvent(QKeyEvent* E) override { Keys << QKeySequence(E->keyCombination()).toString(); }
};

/// A form with a hand-laid ribbon, a line edit and a key sink; every handler call goes to Trace.
class TRibbonForm {
public:
  TForm* Form = TForm::Create(nullptr);
  THandRibbon* Ribbon = THandRibbon::Create(Form);
  TEdit* Edit = TEdit::Create(Form);
  TKeySink* Sink = nullptr;
  QStringList& Trace;
  bool Handled = false;  // what OnShortCut hands back

  TRibbonForm(QStringList& ATrace, QPoint At, bool Full = true) : Trace(ATrace) {
    Form->SetBounds(At.x(), At.y(), 640, 300);
    Ribbon->SetParent(Form);
    Ribbon->SetBounds(0, 0, 600, 115);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 150, 200, 24);
    Sink = new TKeySink(Form);
    Sink->setGeometry(10, 200, 50, 50);
    Ribbon->OnShortCut = [this](TWMKey& Key, bool& H) {
      Trace << QString("OnShortCut %1").arg(Key.CharCode);
      H = Handled;
    };
    Form->Show();
    if (!QTest::qWaitForWindowExposed(Form)) qFatal("the test window did not show");
    if (Full) Fill();
  }
  ~TRibbonForm() { Form->Free(); }

  void Activate(QWidget* Focus) {
    Form->activateWindow();
    if (!QTest::qWaitForWindowActive(Form)) qFatal("the test window did not become active");
    Focus->setFocus();
    if (!QTest::qWaitFor([Focus] { return Focus->hasFocus(); })) qFatal("no focus");
  }

  TVeskCustomRibbonItem* Item(const WideString& Name) const { return Items.at(Name); }

  template <class T>
  T* Add(TVeskCustomRibbonItem* Parent, const WideString& Name, TRect R, const WideString& Tag = {},
         TShortCut ShortCut = scNone) {
    T* I = T::Create(Form);
    I->SetName(Name);
    I->SetKeyTag(Tag);
    I->SetShortCut(ShortCut);
    Parent->AddChild(I);
    PlaceByHand(I, R);
    Items[Name] = I;
    const QString N = Q(Name);
    I->OnDropDown = [this, N](TObject*, bool&) { Trace << "OnDropDown " + N; };
    I->OnOpenDialog = [this, N](TObject*) { Trace << "OnOpenDialog " + N; };
    if (!As<TVeskCustomRibbonChunk>(I)) I->OnClick = [this, N](TObject*) { Trace << "OnClick " + N; };
    return I;
  }

private:
  void Fill() {
    constexpr TShortCut Ctrl = scCtrl;
    Add<TVeskRibbonToolItem>(Ribbon->Toolbar(), u"QSave", Bounds(560, 0, 22, 22), u"1", Ctrl | 'E');
    auto* Home = Add<TVeskRibbonTab>(Ribbon->Tabs(), u"Home", Bounds(46, 1, 60, 22), u"H");
    auto* Insert = Add<TVeskRibbonTab>(Ribbon->Tabs(), u"Insert", Bounds(109, 1, 60, 22), u"N");
    auto* Hidden = Add<TVeskRibbonTab>(Ribbon->Tabs(), u"Hidden", Bounds(172, 1, 0, 22), u"X");
    Hidden->SetVisible(false);
    Add<TVeskRibbonTab>(Ribbon->Tabs(), u"Review", Bounds(175, 1, 4, 22), u"WW");
    auto* Gone = Add<TVeskRibbonTab>(Ribbon->Tabs(), u"Gone", Bounds(182, 1, 40, 22), u"G");
    Gone->SetEnabled(false);

    auto* Clip = Add<TVeskRibbonChunk>(Home, u"Clip", Bounds(4, 25, 250, 86), u"ZC");
    Clip->SetHasDialog(true);
    Clip->SetDialogKeyTag(u"FO");
    Add<TVeskRibbonItem>(Clip, u"Paste", Bounds(4, 27, 40, 66), u"V")->SetLarge(true);
    Add<TVeskRibbonItem>(Clip, u"FA", Bounds(48, 27, 50, 22), u"FA", Ctrl | 'L');
    Add<TVeskRibbonItem>(Clip, u"FB", Bounds(48, 49, 50, 22), u"FB", Ctrl | 'E');
    Add<TVeskRibbonCheckBoxItem>(Clip, u"Chk", Bounds(48, 71, 50, 22), u"K");
    Add<TVeskRibbonItem>(Clip, u"Drop", Bounds(110, 27, 60, 22), u"D", Ctrl | 'D')->SetDropDown(true);
    Add<TVeskRibbonItem>(Clip, u"Off", Bounds(110, 49, 60, 22), u"O", Ctrl | 'O')->SetEnabled(false);
    auto* Big = Add<TVeskRibbonChunk>(Home, u"Big", Bounds(258, 25, 50, 86), u"ZB");
    Big->Collapsed = true;
    Big->SetHasDialog(true);
    Big->SetDialogKeyTag(u"ZD");
    Add<TVeskRibbonItem>(Big, u"Cut", Bounds(4, 27, 40, 22), u"X");
    Add<TVeskRibbonItem>(Big, u"Menu", Bounds(4, 49, 40, 22), u"M")->SetDropDown(true);
    auto* Dis = Add<TVeskRibbonChunk>(Home, u"Dis", Bounds(310, 25, 50, 86));
    Dis->SetEnabled(false);
    Add<TVeskRibbonItem>(Dis, u"InDis", Bounds(4, 27, 40, 22), {}, Ctrl | 'I');

    auto* Pages = Add<TVeskRibbonChunk>(Insert, u"Pages", Bounds(4, 25, 100, 86), u"P");
    Add<TVeskRibbonItem>(Pages, u"Cover", Bounds(4, 27, 40, 22), u"C", Ctrl | 'L');
    auto* Secret = Add<TVeskRibbonChunk>(Hidden, u"Secret", Bounds(4, 25, 100, 86));
    Add<TVeskRibbonItem>(Secret, u"Hush", Bounds(4, 27, 40, 22), {}, Ctrl | 'K');
    auto* Far = Add<TVeskRibbonChunk>(Gone, u"Far", Bounds(4, 25, 100, 86));
    Add<TVeskRibbonItem>(Far, u"Away", Bounds(4, 27, 40, 22), {}, Ctrl | 'G');
  }

  std::map<WideString, TVeskCustomRibbonItem*> Items;
};

/// Types a script at the focused widget: "Alt" and "Esc" alone, "Ctrl+L" as a chord, anything
/// else character by character; steps are separated by blanks.
void Type(const QString& Script) {
  for (const QString& Step : Script.split(' ', Qt::SkipEmptyParts)) {
    QWidget* W = QApplication::focusWidget();
    QVERIFY2(W, "nothing has the focus");
    if (Step == "Alt") QTest::keyClick(W, Qt::Key_Alt);
    else if (Step == "Esc") QTest::keyClick(W, Qt::Key_Escape);
    else if (Step == "Tab") QTest::keyClick(W, Qt::Key_Tab);
    else if (Step == "F10") QTest::keyClick(W, Qt::Key_F10);
    else if (Step.startsWith("Ctrl+")) QTest::keyClick(W, Step.back().toLatin1(), Qt::ControlModifier);
    else QTest::keyClicks(W, Step);
  }
}

/// The tags that show, in the order they were shown.
QStringList Tips(TVeskRibbonBase* Ribbon) {
  QStringList Tags;
  for (TVeskRibbonKeyTip* Tip : Ribbon->ShownKeyTips()) Tags << Q(Tip->KeyText);
  return Tags;
}

// The disabled tab shows no tip.
const QStringList LevelOne{"H", "N", "WW", "1"};
const QStringList HomeLevelTwo{"FO", "V", "FA", "FB", "K", "D", "O", "ZB"};

}  // namespace

class TestKeyTips : public QObject {
  Q_OBJECT
  QStringList Trace;
  std::unique_ptr<TRibbonForm> Main;

  TVeskRibbonBase* Ribbon() const { return Main->Ribbon; }

private slots:
  void initTestCase() {
    PreviousHandler = qInstallMessageHandler(QuietHandler);
    InitializeRibbonSuite();
    Application()->OnBeep = [this] { Trace << "beep"; };
  }
  void init() {
    Trace.clear();
    Main = std::make_unique<TRibbonForm>(Trace, QPoint(50, 50));
    Application()->SetMainForm(Main->Form);
    Ribbon()->SetProcessShortCuts(true);
    Main->Activate(Main->Edit->Widget());
  }
  void cleanup() { Main.reset(); }

  // -------------------------------------------------------------------------
  // Key tips
  // -------------------------------------------------------------------------

  void altWalksTheLevels() {
    Type("Alt");
    QCOMPARE(Ribbon()->KeyTipLevel(), 1);
    QCOMPARE(Tips(Ribbon()), LevelOne);  // visible tabs, then the toolbar
    Type("h");  // tags match without case
    QCOMPARE(Ribbon()->KeyTipLevel(), 2);
    QCOMPARE(Tips(Ribbon()), HomeLevelTwo);
    Type("Esc");
    QCOMPARE(Ribbon()->KeyTipLevel(), 1);
    QCOMPARE(Tips(Ribbon()), LevelOne);
    QCOMPARE(Main->Edit->Text(), WideString());  // the tags typed never reached the edit
  }

  // A toolbar item's Alt and underlined letter leave the key tips alone: Alt alone still shows
  // them and a tag typed then is theirs; the chord reaches the toolbar without entering
  // key-tip mode, and an item's Alt shortcut comes before it.
  void toolbarMnemonicsLeaveTheKeyTips() {
    auto* Bar = TTBXToolbar::Create(Main->Form);
    Bar->SetParent(Main->Form);
    Bar->SetBounds(300, 150, 200, 24);
    auto* Home = TTBXItem::Create(Main->Form);
    Home->SetCaption(u"&Home");
    Home->OnClick = [this](TObject*) { Trace << "toolbar Home"; };
    Bar->Items()->Add(Home);
    auto* Near = TTBXItem::Create(Main->Form);
    Near->SetCaption(u"&Near");
    Near->OnClick = [this](TObject*) { Trace << "toolbar Near"; };
    Bar->Items()->Add(Near);
    Bar->Show();
    Main->Item(u"Chk")->SetShortCut(scAlt | 'N');
    const auto Clicks = [this] { return Trace.filter(QRegularExpression("^(?!OnShortCut)")); };

    Type("Alt h");
    QCOMPARE(Ribbon()->KeyTipLevel(), 2);
    QCOMPARE(Clicks(), QStringList{"OnClick Home"});
    Type("Esc Esc");
    QCOMPARE(Ribbon()->KeyTipLevel(), 0);
    Trace.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
    QCOMPARE(Clicks(), QStringList{"toolbar Home"});
    QCOMPARE(Ribbon()->KeyTipLevel(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    QCOMPARE(Clicks(), (QStringList{"toolbar Home", "OnClick Chk"}));
    QCOMPARE(Ribbon()->KeyTipLevel(), 0);
    QCOMPARE(Main->Edit->Text(), WideString());
  }

  void withoutTabsAndToolbarAltShowsTheChunks() {
    Ribbon()->SetShowTabs(false);
    Ribbon()->SetShowToolbar(false);
    Type("Alt");
    QCOMPARE(Ribbon()->KeyTipLevel(), 2);
    QCOMPARE(Tips(Ribbon()), HomeLevelTwo);
  }

  void aTabTagSelectsTheTabAndEscapeStepsBack() {
    Type("Alt N");
    QCOMPARE(Ribbon()->TabIndex(), 1);
    QCOMPARE(Ribbon()->KeyTipLevel(), 2);
    // A chunk shown whole is labelled at its dialog launcher, which Pages has not.
    QCOMPARE(Tips(Ribbon()), QStringList{"C"});
    Type("Esc");
    QCOMPARE(Ribbon()->KeyTipLevel(), 1);
    QCOMPARE(Tips(Ribbon()), LevelOne);
    Type("Esc");
    QCOMPARE(Ribbon()->KeyTipLevel(), 0);
    QVERIFY(Tips(Ribbon()).isEmpty());
    QCOMPARE(Ribbon()->TabIndex(), 1);
    QCOMPARE(Trace.filter(QRegularExpression("^(?!OnShortCut)")), QStringList{"OnClick Insert"});
  }

  void aHiddenTabsTagSelectsNothing() {
    Type("Alt X");
    QCOMPARE(Ribbon()->TabIndex(), 0);
    QCOMPARE(Ribbon()->KeyTipLevel(), 1);
    QVERIFY(!Main->Item(u"Hidden")->Checked());
  }

  // A disabled ribbon takes no key tips (typing reaches the focused control) and leaves
  // key-tip mode when disabled in it; a disabled tab shows no tip, its tag selects nothing and
  // its chunks and items show and take none.
  void disabledRibbonsAndTabsTakeNoKeyTips_data() {
    QTest::addColumn<QString>("before");  // what is disabled, and when
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("tips");
    QTest::addColumn<QString>("edit");
    QTest::newRow("a disabled ribbon that took the key tips before: Alt shows nothing, the letter reaches the edit")
        << "Alt Esc, ribbon" << "Alt h" << 0 << QStringList{} << "h";
    QTest::newRow("a ribbon disabled in key-tip mode leaves it") << "Alt, ribbon" << "h" << 0 << QStringList{} << "h";
    QTest::newRow("a disabled tab's tag selects nothing") << "" << "Alt G" << 1 << QStringList{} << "";
    QTest::newRow("a disabled current tab labels none of its chunks and items")
        << "Home, no strip" << "Alt" << 2 << QStringList{} << "";
    QTest::newRow("a disabled current tab's item tag clicks nothing")
        << "Home, no strip" << "Alt V" << 2 << QStringList{} << "";
  }
  void disabledRibbonsAndTabsTakeNoKeyTips() {
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(int, level);
    QFETCH(QStringList, tips);
    QFETCH(QString, edit);
    if (before.startsWith("Alt")) Type(before.section(',', 0, 0));
    if (before.endsWith("ribbon")) Ribbon()->SetEnabled(false);
    if (before.startsWith("Home")) {
      Main->Item(u"Home")->SetEnabled(false);
      Ribbon()->SetShowTabs(false);
      Ribbon()->SetShowToolbar(false);
    }
    QCOMPARE(Ribbon()->KeyTipLevel(), 0);  // disabling leaves key-tip mode at once
    Type(typed);
    QCOMPARE(Ribbon()->KeyTipLevel(), level);
    QCOMPARE(Tips(Ribbon()), tips);
    QCOMPARE(Q(Main->Edit->Text()), edit);
    QCOMPARE(Trace.filter(QRegularExpression("^(?!OnShortCut)")), QStringList{});
    QVERIFY(!Main->Item(u"Gone")->Checked());
  }

  // Neither the items of a disabled ribbon nor its OnShortCut hear of a key: it goes on.
  void aDisabledRibbonTakesNoShortCut() {
    Ribbon()->SetEnabled(false);
    Main->Activate(Main->Sink);
    Type("Ctrl+L");
    QCOMPARE(Trace, QStringList{});
    QVERIFY(Main->Sink->Keys.contains("Ctrl+L"));
  }

  void levelTwo_data() {
    QTest::addColumn<QString>("typed");  // after Alt H
    QTest::addColumn<QStringList>("trace");
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("tips");
    QTest::addColumn<QString>("prefix");
    const QStringList F{"FO", "FA", "FB"};
    QTest::newRow("F narrows to the tags starting with F") << "F" << QStringList{} << 2 << F << "F";
    QTest::newRow("F then B clicks FB and leaves") << "F B" << QStringList{"OnClick FB"} << 0 << QStringList{} << "";
    QTest::newRow("F then X beeps and keeps the narrowed tips") << "F X" << QStringList{"beep"} << 2 << F << "F";
    QTest::newRow("Escape after the beep shows the level again")
        << "F X Esc" << QStringList{"beep"} << 2 << HomeLevelTwo << "";
    // The tips show upper case: what starts with the letter shown starts with it typed.
    QTest::newRow("narrowing ignores case") << "f" << QStringList{} << 2 << F << "f";
    QTest::newRow("a tag matches without case") << "f b" << QStringList{"OnClick FB"} << 0 << QStringList{} << "";
    QTest::newRow("a dialog tag opens the dialog") << "fo" << QStringList{"OnOpenDialog Clip"} << 0 << QStringList{} << "";
    QTest::newRow("a whole-button drop-down drops down") << "D" << QStringList{"OnDropDown Drop"} << 0 << QStringList{} << "";
    QTest::newRow("a large item clicks") << "V" << QStringList{"OnClick Paste"} << 0 << QStringList{} << "";
    QTest::newRow("a disabled item does nothing") << "O" << QStringList{} << 0 << QStringList{} << "";
  }
  void levelTwo() {
    QFETCH(QString, typed);
    QFETCH(QStringList, trace);
    QFETCH(int, level);
    QFETCH(QStringList, tips);
    QFETCH(QString, prefix);
    Type("Alt H");
    Trace.clear();
    Type(typed);
    // Every key-down is offered as a shortcut too; none of these is one.
    QCOMPARE(Trace.filter(QRegularExpression("^(?!OnShortCut)")), trace);
    QCOMPARE(Ribbon()->KeyTipLevel(), level);
    QCOMPARE(Tips(Ribbon()), tips);
    QCOMPARE(Q(Ribbon()->KeyTipPrefix()), prefix);
    QCOMPARE(Main->Edit->Text(), WideString());
  }

  // A collapsed chunk's tag opens its popup at level 3, which labels the popup's items and its
  // launcher; their tags act as on the ribbon, and what ends the popup decides where key-tip
  // mode goes.
  void aCollapsedChunksTagOpensItsPopup_data() {
    QTest::addColumn<QString>("inside");  // done while the popup is open
    QTest::addColumn<bool>("stays");      // the popup is still open after it
    QTest::addColumn<QStringList>("trace");
    // While the popup stays, in it after the act (it then closes, which ends key-tip mode);
    // otherwise once it has gone.
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("tips");
    const QStringList Dropped{"OnDropDown Big"};
    QTest::newRow("Escape closes it and steps back to the chunks") << "Esc" << false << Dropped << 2 << HomeLevelTwo;
    QTest::newRow("an item's tag clicks it and closes the popup")
        << "x" << false << QStringList{"OnClick Cut", "OnDropDown Big"} << 0 << QStringList{};
    QTest::newRow("a whole-button drop-down's tag drops it down")
        << "m" << false << QStringList{"OnDropDown Menu", "OnDropDown Big"} << 0 << QStringList{};
    QTest::newRow("the launcher's tag opens the dialog")
        << "zd" << false << QStringList{"OnOpenDialog Big", "OnDropDown Big"} << 0 << QStringList{};
    QTest::newRow("a first character narrows the popup's tips") << "z" << true << Dropped << 3 << QStringList{"ZD"};
    QTest::newRow("Escape after narrowing shows them all again")
        << "q Esc" << true << Dropped << 3 << QStringList{"ZD", "X", "M"};
    QTest::newRow("a key that types nothing closes it and is lost; key tips end")
        << "Tab" << false << Dropped << 0 << QStringList{};
    QTest::newRow("Alt closes it and leaves key-tip mode") << "Alt" << false << Dropped << 0 << QStringList{};
    QTest::newRow("a click on an item in it clicks; key tips end")
        << "click Cut" << false << QStringList{"OnClick Cut", "OnDropDown Big"} << 0 << QStringList{};
  }
  void aCollapsedChunksTagOpensItsPopup() {
    QFETCH(QString, inside);
    QFETCH(bool, stays);
    QFETCH(QStringList, trace);
    QFETCH(int, level);
    QFETCH(QStringList, tips);
    auto* Big = static_cast<TVeskCustomRibbonChunk*>(Main->Item(u"Big"));
    TVeskCustomRibbonItem* Cut = Main->Item(u"Cut");
    int LevelInside = -1, LevelAfter = -1;
    QStringList TipsInside, TipsAfter;
    QRect PopupAt, TipAt;
    bool Acted = false;
    // The popup's loop runs inside the typed tag: the pump acts in it once the popup shows, and
    // closes a popup the action left open so that the test goes on.
    QTimer Pump;
    QObject::connect(&Pump, &QTimer::timeout, [&] {
      auto* Popup = As<TControl>(Big->PopupControl);
      if (!Popup) return;
      if (Acted) {
        if (LevelAfter < 0) {
          LevelAfter = Ribbon()->KeyTipLevel();
          TipsAfter = Tips(Ribbon());
        }
        return static_cast<TVeskRibbonChunkPopup*>(Popup)->ClosePopup();
      }
      Acted = true;
      LevelInside = Ribbon()->KeyTipLevel();
      TipsInside = Tips(Ribbon());
      PopupAt = Popup->geometry();
      if (TVeskRibbonKeyTip* Tip = Cut->KeyTipWindow()) TipAt = Tip->geometry();
      if (inside == "click Cut") {
        const TRect R = Cut->Events()->GetItemRect();  // popup pixels while it is open
        QTest::mouseClick(Popup->windowHandle(), Qt::LeftButton, {}, QPoint(R.Left + 5, R.Top + 5));
      } else {
        Type(inside);
      }
    });
    Pump.start(5);
    Type("Alt H");
    Trace.clear();
    Type("ZB");
    Pump.stop();
    QCOMPARE(LevelInside, 3);
    QCOMPARE(TipsInside, (QStringList{"ZD", "X", "M"}));  // the launcher and the items, in the popup
    QVERIFY2(PopupAt.intersects(TipAt), qPrintable(QString("tip %1,%2 popup %3,%4 %5x%6")
                                                     .arg(TipAt.x()).arg(TipAt.y()).arg(PopupAt.x())
                                                     .arg(PopupAt.y()).arg(PopupAt.width()).arg(PopupAt.height())));
    QCOMPARE(Trace.filter(QRegularExpression("^(?!OnShortCut)")), trace);
    QVERIFY(!Big->PopupControl);
    QCOMPARE(LevelAfter >= 0, stays);
    QCOMPARE(stays ? LevelAfter : Ribbon()->KeyTipLevel(), level);
    QCOMPARE(stays ? TipsAfter : Tips(Ribbon()), tips);
    if (stays) QCOMPARE(Ribbon()->KeyTipLevel(), 0);
    QVERIFY(!Cut->KeyTipWindow());  // the popup's tips went with it
    if (level == 2 && !stays) {
      // Back on the ribbon, the chunk's tip sits over the chunk, above its bottom.
      TVeskRibbonKeyTip* Tip = Big->KeyTipWindow();
      QVERIFY(Tip);
      const TRect R = Big->Events()->GetItemRect();
      QCOMPARE((QList<int>{R.Left, R.Top, R.Right, R.Bottom}), (QList<int>{258, 25, 308, 111}));
      const TPoint At = Ribbon()->ScreenToClient({Tip->Left(), Tip->Top()});
      QCOMPARE(QPoint(At.X, At.Y),
               QPoint(R.Left + (R.Width() - Tip->Width()) / 2, R.Bottom - Tip->Height() / 2 - Tip->Height()));
    }
    QTRY_COMPARE(Ribbon()->KeyTipLevel(), stays ? 0 : level);  // an Alt released stays off
    QCOMPARE(Main->Edit->Text(), WideString());  // nothing typed reached the edit
  }

  // Key-tip mode ends as soon as the keys are meant for something else, and what is typed then
  // reaches what has the focus.
  void keyTipModeEnds_data() {
    QTest::addColumn<QString>("before");   // typed to enter key-tip mode
    QTest::addColumn<QString>("act");      // what ends it
    QTest::addColumn<int>("tab");          // the current tab after it
    QTest::addColumn<QString>("typedTo");  // what then gets "ab"
    QTest::newRow("a second Alt at level 1") << "Alt" << "Alt" << 0 << "edit";
    QTest::newRow("a second Alt at level 2") << "Alt H" << "Alt" << 0 << "edit";
    QTest::newRow("F10 at level 2") << "Alt H" << "F10" << 0 << "edit";
    QTest::newRow("a press in another control") << "Alt H" << "press sink" << 0 << "sink";
    QTest::newRow("a press on another tab") << "Alt H" << "press Insert" << 1 << "";
    QTest::newRow("the wheel turning to another tab") << "Alt H" << "wheel" << 1 << "edit";
    QTest::newRow("another window activated") << "Alt H" << "activate other" << 0 << "other";
    QTest::newRow("without tabs and toolbar, Escape at level 2") << "no strip: Alt" << "Esc" << 0 << "edit";
  }
  void keyTipModeEnds() {
    QFETCH(QString, before);
    QFETCH(QString, act);
    QFETCH(int, tab);
    QFETCH(QString, typedTo);
    if (before.startsWith("no strip: ")) {
      Ribbon()->SetShowTabs(false);
      Ribbon()->SetShowToolbar(false);
      before.remove("no strip: ");
    }
    Type(before);
    QVERIFY(Ribbon()->KeyTipLevel() > 0);
    std::unique_ptr<TRibbonForm> Other;
    if (act == "press sink") {
      QTest::mouseClick(Main->Sink, Qt::LeftButton);
    } else if (act == "press Insert") {
      QTest::mouseClick(Ribbon(), Qt::LeftButton, {}, QPoint(139, 12));
    } else if (act == "wheel") {
      const QPoint Local(300, 60), Global = Ribbon()->mapToGlobal(Local);
      QCursor::setPos(Global);
      QWheelEvent Turn(Local, Global, {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(Ribbon(), &Turn);
    } else if (act == "activate other") {
      Other = std::make_unique<TRibbonForm>(Trace, QPoint(750, 50), false);
      Other->Activate(Other->Edit->Widget());
    } else {
      Type(act);
    }
    QCOMPARE(Ribbon()->KeyTipLevel(), 0);
    QVERIFY(Tips(Ribbon()).isEmpty());
    QCOMPARE(Ribbon()->TabIndex(), tab);
    Trace.clear();
    Type("ab");
    QCOMPARE(Ribbon()->KeyTipLevel(), 0);
    QVERIFY(!Trace.contains("beep"));
    if (typedTo == "edit") QCOMPARE(Main->Edit->Text(), WideString(u"ab"));
    if (typedTo == "sink") QCOMPARE(Main->Sink->Keys, (QStringList{"A", "B"}));
    if (typedTo == "other") QCOMPARE(Other->Edit->Text(), WideString(u"ab"));
  }

  void f10EntersKeyTipsLikeAlt() {
    Type("F10");
    QCOMPARE(Ribbon()->KeyTipLevel(), 1);
    QCOMPARE(Tips(Ribbon()), LevelOne);
    Type("h");
    QCOMPARE(Ribbon()->KeyTipLevel(), 2);
    Type("F10");
    QCOMPARE(Ribbon()->KeyTipLevel(), 0);
    // An item's shortcut comes first.
    Main->Item(u"Chk")->SetShortCut(VK_F10);
    Trace.clear();
    Type("F10");
    QCOMPARE(Ribbon()->KeyTipLevel(), 0);
    QCOMPARE(Trace.filter(QRegularExpression("^(?!OnShortCut)")), QStringList{"OnClick Chk"});
    QCOMPARE(Main->Edit->Text(), WideString());
  }

  // Only a tip on screen can be typed: another element with the same tag that shows none takes
  // no part.
  void onlyShownTipsAreTyped_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("trace");
    QTest::addColumn<int>("tab");
    QTest::newRow("a hidden tab before a shown one with its tag")
        << "hidden tab WW" << "Alt WW" << QStringList{"OnClick Review"} << 3;
    QTest::newRow("an item of a collapsed chunk before a shown one with its tag")
        << "Clip collapsed, Big whole, Cut V" << "Alt H V" << QStringList{"OnClick Home", "OnClick Cut"} << 0;
    QTest::newRow("the items of a hidden toolbar") << "no toolbar" << "Alt 1" << QStringList{} << 0;
  }
  void onlyShownTipsAreTyped() {
    QFETCH(QString, setup);
    QFETCH(QString, typed);
    QFETCH(QStringList, trace);
    QFETCH(int, tab);
    if (setup == "hidden tab WW") {
      Main->Item(u"Hidden")->SetKeyTag(u"WW");
    } else if (setup == "no toolbar") {
      Ribbon()->SetShowToolbar(false);
    } else {
      static_cast<TVeskCustomRibbonChunk*>(Main->Item(u"Clip"))->Collapsed = true;
      static_cast<TVeskCustomRibbonChunk*>(Main->Item(u"Big"))->Collapsed = false;
      Main->Item(u"Cut")->SetKeyTag(u"V");
    }
    Type(typed);
    QCOMPARE(Trace.filter(QRegularExpression("^(?!OnShortCut)")), trace);
    QCOMPARE(Ribbon()->TabIndex(), tab);
    QCOMPARE(Main->Edit->Text(), WideString());
  }

  // Alt or F10 in a chunk's popup that the pointer opened closes it and enters key-tip mode, as
  // anywhere else; the tags typed next are the tips'.
  void altInAChunkPopupEntersKeyTips_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("Alt") << "Alt";
    QTest::newRow("F10") << "F10";
  }
  void altInAChunkPopupEntersKeyTips() {
    QFETCH(QString, key);
    auto* Big = static_cast<TVeskCustomRibbonChunk*>(Main->Item(u"Big"));
    bool Shown = false;
    QTimer Pump;
    QObject::connect(&Pump, &QTimer::timeout, [&] {
      if (Shown || !Big->PopupControl) return;
      Shown = true;
      Type(key);
    });
    Pump.start(5);
    QTest::mouseClick(Ribbon(), Qt::LeftButton, {}, QPoint(283, 68));  // the loop runs in the press
    Pump.stop();
    QVERIFY(Shown);
    QTRY_VERIFY(!Big->PopupControl);
    QCOMPARE(Ribbon()->KeyTipLevel(), 1);
    QCOMPARE(Tips(Ribbon()), LevelOne);
    Type("h");
    QCOMPARE(Ribbon()->KeyTipLevel(), 2);
    QCOMPARE(Main->Edit->Text(), WideString());
  }

  void theActiveWindowsRibbonTakesTheKeyTips() {
    TRibbonForm Other(Trace, QPoint(750, 50), false);
    Other.Add<TVeskRibbonTab>(Other.Ribbon->Tabs(), u"T2", Bounds(46, 1, 60, 22), u"T");
    Other.Ribbon->SetProcessShortCuts(true);
    Main->Activate(Main->Edit->Widget());
    Type("Alt");
    QCOMPARE(TVeskRibbonBase::KeyTipRibbon(), Ribbon());
    Other.Activate(Other.Edit->Widget());
    QCOMPARE(Ribbon()->KeyTipLevel(), 0);  // its window no longer has the keys
    Type("Alt");
    QCOMPARE(TVeskRibbonBase::KeyTipRibbon(), static_cast<TVeskRibbonBase*>(Other.Ribbon));
    QCOMPARE(Tips(Other.Ribbon), QStringList{"T"});
    QVERIFY(Tips(Ribbon()).isEmpty());
    Type("t");
    QCOMPARE(Other.Ribbon->KeyTipLevel(), 2);
    QCOMPARE(Trace.filter(QRegularExpression("^OnClick")), QStringList{"OnClick T2"});
    Main->Activate(Main->Edit->Widget());
    QCOMPARE(Other.Ribbon->KeyTipLevel(), 0);
    Type("Alt");
    QCOMPARE(TVeskRibbonBase::KeyTipRibbon(), Ribbon());
    QCOMPARE(Tips(Ribbon()), LevelOne);
    QCOMPARE(Other.Edit->Text(), WideString());
    QCOMPARE(Main->Edit->Text(), WideString());
  }

  // A lower-case tag is drawn as its upper case ("l" would read like "I") and still typed
  // without Shift; the tag itself stays as given.
  void aTipDrawsItsTagInUpperCase() {
    auto Picture = [this] {
      Type("Alt");
      TVeskRibbonKeyTip* Tip = Main->Item(u"Home")->KeyTipWindow();
      const QImage Image = Tip ? Tip->grab().toImage() : QImage();
      Type("Esc");
      return Image;
    };
    const QImage Upper = Picture();
    Main->Item(u"Home")->SetKeyTag(u"h");
    const QImage Lower = Picture();
    QVERIFY(!Upper.isNull());
    QCOMPARE(Lower, Upper);
    Type("Alt");
    QCOMPARE(Tips(Ribbon()).first(), QStringLiteral("h"));
    Type("h");
    QCOMPARE(Ribbon()->KeyTipLevel(), 2);
  }

  // -------------------------------------------------------------------------
  // Automatic tags
  // -------------------------------------------------------------------------

  // One level's elements in order, each "KIND:Caption" or "KIND:Caption=TAG" with a tag of its
  // own (KIND: item, label, tab, hidden (a hidden tab), tool, chunk (a collapsed chunk's tag),
  // launcher), and the tags key tips show for them.
  void automaticTags_data() {
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QStringList>("elements");
    QTest::addColumn<QStringList>("tags");
    QTest::newRow("off (after on): the tags as given") << false << QStringList{"item:Bold=B", "item:Bullets=B", "item:Cut"}
                                            << QStringList{"B", "B", ""};
    QTest::newRow("the first letters of the words")
        << true << QStringList{"item:Bold", "item:Italic", "item:Underline"} << QStringList{"B", "I", "U"};
    QTest::newRow("a letter taken: the next word's first, then the other letters")
        << true << QStringList{"item:Paste", "item:Paste Special", "item:Print"} << QStringList{"P", "S", "R"};
    QTest::newRow("an own tag is kept; a later holder of it gets another")
        << true << QStringList{"item:Bold=B", "item:Bullets=B"} << QStringList{"B", "U"};
    QTest::newRow("an own tag comes before an earlier element's automatic one")
        << true << QStringList{"item:Format", "item:Font=F"} << QStringList{"O", "F"};
    QTest::newRow("a tag that begins another leaves the later one reachable")
        << true << QStringList{"item:Find=F", "item:Fill=FI"} << QStringList{"F", "I"};
    QTest::newRow("own tags compare without case and stay as given")
        << true << QStringList{"item:Home=h", "item:Help=H"} << QStringList{"h", "E"};
    QTest::newRow("labels keep a free tag of their own and get none")
        << true << QStringList{"label:Size", "label:Width=W", "item:Wide"} << QStringList{"", "W", "I"};
    QTest::newRow("no letter in the caption: the pool") << true << QStringList{"item:", "item:--"} << QStringList{"1", "2"};
    QTest::newRow("every letter taken alone or as a pair's first: a pair of them")
        << true << QStringList{"item:Font=FO", "item:Open=OP", "item:Off"} << QStringList{"FO", "OP", "OF"};
    QTest::newRow("chunks' tags and launchers after the items")
        << true << QStringList{"item:Copy", "chunk:Clipboard", "launcher:Clipboard"} << QStringList{"C", "L", "I"};
    QTest::newRow("a tab keeps its own tag beside a toolbar item's")
        << true << QStringList{"tab:Edit=E", "tool:Exit=E"} << QStringList{"E", "X"};
    QTest::newRow("a hidden tab takes no part") << true << QStringList{"hidden:Edit=E", "tab:Exit=E"} << QStringList{"E", "E"};
  }
  void automaticTags() {
    QFETCH(bool, automatic);
    QFETCH(QStringList, elements);
    QFETCH(QStringList, tags);
    THandRibbon* R = THandRibbon::Create(nullptr);
    TVeskCustomRibbonItem* Holder = nullptr;  // the chunk that holds the items
    auto Chunk = [&](const WideString& Caption) {
      if (R->Tabs()->ChildCount() == 0) R->Tabs()->AddChild(TVeskRibbonTab::Create(R));
      auto* C = TVeskRibbonChunk::Create(R);
      C->SetCaption(Caption);
      R->Tabs()->GetItem(0)->AddChild(C);
      return C;
    };
    std::vector<std::pair<TVeskCustomRibbonItem*, bool>> Made;  // and whether it is a launcher
    for (const QString& E : elements) {
      const QString Kind = E.section(':', 0, 0), Rest = E.section(':', 1);
      const WideString Caption = Rest.section('=', 0, 0).toStdU16String(), Tag = Rest.section('=', 1).toStdU16String();
      TVeskCustomRibbonItem* I = nullptr;
      if (Kind == "item" || Kind == "label") {
        if (!Holder) Holder = Chunk(u"");
        I = Kind == "item" ? static_cast<TVeskCustomRibbonItem*>(TVeskRibbonItem::Create(R)) : TVeskRibbonLabelItem::Create(R);
        Holder->AddChild(I);
      } else if (Kind == "tab" || Kind == "hidden") {
        auto* Tab = TVeskRibbonTab::Create(R);
        Tab->SetVisible(Kind == "tab");
        R->Tabs()->AddChild(Tab);
        I = Tab;
      } else if (Kind == "tool") {
        I = TVeskRibbonToolItem::Create(R);
        R->Toolbar()->AddChild(I);
      } else {
        auto* C = Chunk(Caption);
        if (Kind == "launcher") {
          C->SetHasDialog(true);
          C->SetCollapsable(false);  // its own tag never shows
        }
        I = C;
      }
      I->SetCaption(Caption);
      if (Kind == "launcher") static_cast<TVeskCustomRibbonChunk*>(I)->SetDialogKeyTag(Tag);
      else I->SetKeyTag(Tag);
      Made.push_back({I, Kind == "launcher"});
    }
    // On first, so that turning it off is seen to drop the automatic tags.
    R->SetAutoKeyTips(true);
    R->SetAutoKeyTips(automatic);
    R->UpdateAutoKeyTags();
    QStringList Shown;
    for (auto [I, Launcher] : Made)
      Shown << Q(Launcher ? static_cast<TVeskCustomRibbonChunk*>(I)->EffectiveDialogKeyTag() : I->EffectiveKeyTag());
    R->Free();
    QCOMPARE(Shown, tags);
  }

  // However many items a level holds, their tags stay apart, and none is wasted: single
  // characters give way to pairs when the level would run out.
  void aCrowdedLevelKeepsItsTagsApart_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("tagged");
    QTest::newRow("40 items: all tagged") << 40 << 40;
    QTest::newRow("1400 items: every pair of the pool used") << 1400 << 36 * 36;
  }
  void aCrowdedLevelKeepsItsTagsApart() {
    QFETCH(int, count);
    QFETCH(int, tagged);
    THandRibbon* R = THandRibbon::Create(nullptr);
    auto* Tab = TVeskRibbonTab::Create(R);
    R->Tabs()->AddChild(Tab);
    auto* C = TVeskRibbonChunk::Create(R);
    C->SetCollapsable(false);
    Tab->AddChild(C);
    for (int K = 0; K < count; ++K) {
      auto* I = TVeskRibbonItem::Create(R);
      I->SetCaption(u"Item");
      C->AddChild(I);
    }
    R->SetAutoKeyTips(true);
    QSet<QString> Tags;
    for (int K = 0; K < C->ChildCount(); ++K)
      if (const QString T = Q(C->GetItem(K)->EffectiveKeyTag()); !T.isEmpty()) Tags << T;
    R->Free();
    QCOMPARE(Tags.size(), tagged);  // and no two alike
    for (const QString& T : Tags)
      if (T.size() == 2) QVERIFY2(!Tags.contains(T.left(1)), qPrintable(T));  // none begins another
  }

  void charactersReachTheFocusedEditOutsideKeyTipMode() {
    Type("ab");
    QCOMPARE(Main->Edit->Text(), WideString(u"ab"));
    Type("Alt q");  // in key-tip mode the character is the tips'
    QCOMPARE(Main->Edit->Text(), WideString(u"ab"));
    Type("Esc Esc cd");
    QCOMPARE(Ribbon()->KeyTipLevel(), 0);
    QCOMPARE(Main->Edit->Text(), WideString(u"abcd"));
  }

  void tipsSitByTheirItemsKind_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("rule");
    QTest::newRow("tab: centred on its bottom edge") << "Home" << "centre bottom";
    QTest::newRow("toolbar item: the same") << "QSave" << "centre bottom";
    QTest::newRow("tab narrower than its tip: overhangs both edges alike") << "Review" << "centre bottom";
    QTest::newRow("chunk: at its dialog launcher") << "Clip" << "launcher";
    QTest::newRow("collapsed chunk: above its bottom") << "Big" << "collapsed";
    QTest::newRow("large item") << "Paste" << "large";
    QTest::newRow("small item in row 1: top edge") << "FA" << "row 1";
    QTest::newRow("small item in row 2: middle") << "FB" << "row 2";
    QTest::newRow("check box in row 3: bottom, centred") << "Chk" << "row 3";
  }
  void tipsSitByTheirItemsKind() {
    QFETCH(QString, item);
    QFETCH(QString, rule);
    TVeskCustomRibbonItem* I = Main->Item(item.toStdU16String());
    const bool Chunks = I->GetItemKind() == TRibbonItemKind::ikChunk || I->GetItemKind() == TRibbonItemKind::ikChunkItem;
    Type(Chunks ? "Alt H" : "Alt");
    TVeskRibbonKeyTip* Tip = I->KeyTipWindow();
    QVERIFY(Tip);
    QVERIFY(Tip->isVisible());
    QVERIFY(Tip->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(Main->Form));  // shown without activation
    const TRect R = I->Events()->GetItemRect();
    const int W = Tip->Width(), H = Tip->Height();
    QCOMPARE(W, Tip->Canvas()->TextWidth(Tip->KeyText) + 8);
    QCOMPARE(H, Tip->Canvas()->TextHeight(Tip->KeyText) + 4);
    const TPoint At = Ribbon()->ScreenToClient({Tip->Left(), Tip->Top()});
    const int Centre = R.Left + (R.Width() - W) / 2;
    TPoint Expected;
    if (rule == "centre bottom") Expected = {Centre, R.Bottom - H / 2};
    else if (rule == "launcher") Expected = {R.Right - W - 1, R.Bottom - 2};
    else if (rule == "collapsed") Expected = {Centre, R.Bottom - H / 2 - H};
    else if (rule == "large") Expected = {Centre, R.Bottom - H / 2 - 1};
    else if (rule == "row 1") Expected = {R.Left + 12, R.Top - H / 2};
    else if (rule == "row 2") Expected = {R.Left + 12, R.Top + (R.Height() - H) / 2};
    else Expected = {Centre, R.Bottom - H / 4 - 1};
    QCOMPARE(QPoint(At.X, At.Y), QPoint(Expected.X, Expected.Y));
    if (item == "Review") {
      QVERIFY(W > R.Width());
      QVERIFY(std::abs((R.Left - At.X) - (At.X + W - R.Right)) <= 1);
    }
  }

  void aTipPaintsItsTagOnTheTipBackground() {
    Type("Alt");
    TVeskRibbonKeyTip* Tip = Main->Item(u"Home")->KeyTipWindow();
    QVERIFY(Tip);
    const QImage Picture = Tip->grab().toImage();
    const int W = Picture.width(), H = Picture.height();
    // The outline runs round the edge; inside, the gradient goes from top to bottom colour.
    QCOMPARE(Picture.pixel(W / 2, 0) & 0xFFFFFF, clrTipBorder & 0xFFFFFF);
    auto Distance = [](QRgb A, uint32_t B) {
      return std::abs(qRed(A) - int(B >> 16 & 0xFF)) + std::abs(qGreen(A) - int(B >> 8 & 0xFF)) + std::abs(qBlue(A) - int(B & 0xFF));
    };
    const QRgb Top = Picture.pixel(3, 2), Bottom = Picture.pixel(3, H - 3);
    QVERIFY(Distance(Top, clrTipBackTop) < Distance(Top, clrTipBackBottom));
    QVERIFY(Distance(Bottom, clrTipBackBottom) < Distance(Bottom, clrTipBackTop));
    // The tag's strokes come close to the text colour (their edges blend).
    int Nearest = 3 * 255;
    for (int X = 2; X < W - 2; ++X)
      for (int Y = 2; Y < H - 2; ++Y) Nearest = std::min(Nearest, Distance(Picture.pixel(X, Y), clrTipText));
    QVERIFY2(Nearest < 60, qPrintable(QString::number(Nearest)));
  }

  void aKeyTipNeedsAnItem() {
    QVERIFY_THROWS_EXCEPTION(Exception, TVeskRibbonKeyTip::Create(nullptr));
    try {
      TVeskRibbonKeyTip::Create(nullptr);
    } catch (const Exception& E) {
      QCOMPARE(QString(E.what()), QString("A KeyTip owner/item can't be nil!"));
    }
  }

  // -------------------------------------------------------------------------
  // Shortcuts
  // -------------------------------------------------------------------------

  void shortCuts_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("process");
    QTest::addColumn<bool>("handled");  // what OnShortCut hands back
    QTest::addColumn<QStringList>("trace");
    QTest::addColumn<bool>("consumed");
    QTest::newRow("an item's shortcut clicks it") << "Ctrl+L" << true << false << QStringList{"OnShortCut 76", "OnClick FA"} << true;
    QTest::newRow("ProcessShortCuts False: ignored") << "Ctrl+L" << false << false << QStringList{} << false;
    QTest::newRow("the toolbar comes before the tabs") << "Ctrl+E" << true << false << QStringList{"OnShortCut 69", "OnClick QSave"} << true;
    QTest::newRow("an item of a hidden tab") << "Ctrl+K" << true << false << QStringList{"OnShortCut 75", "OnClick Hush"} << true;
    QTest::newRow("whole-button drop-down: click, then drop down")
        << "Ctrl+D" << true << false << QStringList{"OnShortCut 68", "OnClick Drop", "OnDropDown Drop"} << true;
    QTest::newRow("disabled item, not handled: the key goes on") << "Ctrl+O" << true << false << QStringList{"OnShortCut 79"} << false;
    QTest::newRow("disabled item, handled: the key is taken") << "Ctrl+O" << true << true << QStringList{"OnShortCut 79"} << true;
    QTest::newRow("item in a disabled chunk") << "Ctrl+I" << true << false << QStringList{"OnShortCut 73"} << false;
    QTest::newRow("item in a disabled tab") << "Ctrl+G" << true << false << QStringList{"OnShortCut 71"} << false;
    QTest::newRow("no item, handled") << "Ctrl+J" << true << true << QStringList{"OnShortCut 74"} << true;
  }
  void shortCuts() {
    QFETCH(QString, key);
    QFETCH(bool, process);
    QFETCH(bool, handled);
    QFETCH(QStringList, trace);
    QFETCH(bool, consumed);
    Ribbon()->SetProcessShortCuts(process);
    Main->Handled = handled;
    Main->Activate(Main->Sink);
    Type(key);
    // The Ctrl key itself is offered too and claimed by nothing.
    Trace.removeAll("OnShortCut 17");
    QCOMPARE(Trace, trace);
    QCOMPARE(Main->Sink->Keys.contains(key), !consumed);
  }

  void onlyTheActiveFormsRibbonTakesShortCuts() {
    TRibbonForm Other(Trace, QPoint(750, 50), false);
    auto* Tab = Other.Add<TVeskRibbonTab>(Other.Ribbon->Tabs(), u"T2", Bounds(46, 1, 60, 22));
    auto* Chunk = Other.Add<TVeskRibbonChunk>(Tab, u"C2", Bounds(4, 25, 100, 86));
    Other.Add<TVeskRibbonItem>(Chunk, u"Mine", Bounds(4, 27, 40, 22), {}, scCtrl | 'L');
    Other.Ribbon->SetProcessShortCuts(true);
    Other.Activate(Other.Sink);
    Type("Ctrl+L");  // the other form's own item
    Type("Ctrl+D");  // no match there: the main form's ribbon is tried
    Trace.removeAll("OnShortCut 17");
    QCOMPARE(Trace, (QStringList{"OnShortCut 76", "OnClick Mine", "OnShortCut 68", "OnShortCut 68", "OnClick Drop",
                                 "OnDropDown Drop"}));
    Main->Activate(Main->Sink);
    Trace.clear();
    Type("Ctrl+L");
    Trace.removeAll("OnShortCut 17");
    QCOMPARE(Trace, (QStringList{"OnShortCut 76", "OnClick FA"}));
  }

  void theWheelSwitchesTabs_data() {
    QTest::addColumn<bool>("process");
    QTest::addColumn<QList<int>>("tabs");  // the current tab after each turn: four down, four up
    QTest::newRow("over the ribbon, another control focused") << true << QList<int>{1, 3, 4, 4, 3, 1, 0, 0};
    QTest::newRow("ProcessShortCuts False: turns addressed elsewhere are ignored")
        << false << QList<int>{0, 0, 0, 0, 0, 0, 0, 0};
  }
  void theWheelSwitchesTabs() {
    QFETCH(bool, process);
    QFETCH(QList<int>, tabs);
    Ribbon()->SetProcessShortCuts(process);
    QList<int> Seen;
    for (int Delta : {-120, -120, -120, -120, 120, 120, 120, 120}) {
      const QPoint Local(300, 60);
      const QPoint Global = Ribbon()->mapToGlobal(Local);
      QCursor::setPos(Global);
      QWheelEvent Turn(Local, Global, {}, {0, Delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(Ribbon(), &Turn);
      Seen << Ribbon()->TabIndex();
    }
    QCOMPARE(Seen, tabs);
    QVERIFY(Main->Edit->Widget()->hasFocus());
  }

  void destroyingTheLastRegisteredRibbonRemovesTheHooks() {
    QCOMPARE(TVeskRibbonBase::AppHookCount(), 1);
    {
      TRibbonForm Other(Trace, QPoint(750, 50), false);
      Other.Ribbon->SetProcessShortCuts(true);
      QCOMPARE(TVeskRibbonBase::AppHookCount(), 2);
      QCOMPARE(TVeskRibbonBase::ShortCutRibbons()->size(), size_t(2));
    }
    QCOMPARE(TVeskRibbonBase::AppHookCount(), 1);
    QCOMPARE(Application()->WindowHookCount(), 1);
    Main.reset();
    QCOMPARE(TVeskRibbonBase::AppHookCount(), 0);
    QCOMPARE(Application()->WindowHookCount(), 0);
    QVERIFY(!HookProcInstalled(&TVeskRibbonBase::MessageHook));
  }

  void switchingProcessShortCutsOffRemovesTheHooksAndTheTips() {
    Type("Alt");
    Ribbon()->SetProcessShortCuts(false);
    QCOMPARE(TVeskRibbonBase::AppHookCount(), 0);
    QVERIFY(!HookProcInstalled(&TVeskRibbonBase::MessageHook));
    QCOMPARE(Ribbon()->KeyTipLevel(), 0);
    Type("Alt");
    QCOMPARE(Ribbon()->KeyTipLevel(), 0);
  }

  void aWindowThatIsNoFormFindsItsOwnRibbon() {
    // A program's own main window, with the focus in a widget that is no control; the form
    // with its ribbon stays open beside it. Its ribbon takes the key tips and the shortcuts.
    QMainWindow Window;
    auto* Ribbon = THandRibbon::Create(nullptr);
    Window.setMenuWidget(Ribbon);
    auto* Edit = new QLineEdit(&Window);
    Window.setCentralWidget(Edit);
    auto* Home = test::AddHandItem<TVeskRibbonTab>(Ribbon, Ribbon->Tabs(), u"Home", Bounds(46, 1, 60, 22));
    Home->SetKeyTag(u"H");
    auto* Clip = test::AddHandItem<TVeskRibbonChunk>(Ribbon, Home, u"Clip", Bounds(4, 25, 250, 86));
    auto* Paste = test::AddHandItem<TVeskRibbonItem>(Ribbon, Clip, u"Paste", Bounds(4, 27, 40, 66));
    Paste->SetKeyTag(u"V");
    Paste->SetShortCut(scCtrl | 'M');
    Paste->OnClick = [this](TObject*) { Trace << "OnClick Paste"; };
    // An item whose shortcut a Qt action of the window carries too.
    auto* Cut = test::AddHandItem<TVeskRibbonItem>(Ribbon, Clip, u"Cut", Bounds(48, 27, 40, 22));
    Cut->SetShortCut(scCtrl | 'J');
    Cut->OnClick = [this](TObject*) { Trace << "OnClick Cut"; };
    QAction CutAction;
    CutAction.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    Window.addAction(&CutAction);
    QObject::connect(&CutAction, &QAction::triggered, [this] { Trace << "Cut action"; });
    Ribbon->SetProcessShortCuts(true);
    Window.setGeometry(750, 50, 640, 300);
    Window.show();
    Window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Window));
    Edit->setFocus();
    QTRY_VERIFY(Edit->hasFocus());

    Type("Alt");
    QCOMPARE(TVeskRibbonBase::KeyTipRibbon(), static_cast<TVeskRibbonBase*>(Ribbon));
    QCOMPARE(Tips(Ribbon), QStringList{"H"});
    Type("hv");
    QCOMPARE(Ribbon->KeyTipLevel(), 0);
    QCOMPARE(Trace.filter(QRegularExpression("^(?!OnShortCut)")), QStringList{"OnClick Paste"});
    QCOMPARE(Edit->text(), QString());  // the tags were the tips'
    Type("q");
    QCOMPARE(Edit->text(), QStringLiteral("q"));

    // The window's own ribbon first; the main form's for a key it has no item for.
    Trace.clear();
    Type("Ctrl+M Ctrl+J Ctrl+L");
    QCOMPARE(Trace.filter(QRegularExpression("^(?!OnShortCut)")), (QStringList{"OnClick Paste", "Cut action", "OnClick FA"}));
    QCOMPARE(Edit->text(), QStringLiteral("q"));
  }

  void destroyingTheKeyTipRibbonLeavesNoDanglingUse() {
    auto Other = std::make_unique<TRibbonForm>(Trace, QPoint(750, 50), false);
    auto* Tab = Other->Add<TVeskRibbonTab>(Other->Ribbon->Tabs(), u"T2", Bounds(46, 1, 60, 22), u"T");
    Other->Ribbon->SetProcessShortCuts(true);
    Main->Activate(Main->Edit->Widget());
    Type("Alt");  // at the main form: its ribbon takes the key tips
    QCOMPARE(TVeskRibbonBase::KeyTipRibbon(), Ribbon());
    Main.reset();  // while the other ribbon keeps the hook
    QCOMPARE(TVeskRibbonBase::KeyTipRibbon(), nullptr);
    Other->Activate(Other->Edit->Widget());
    Type("Alt");
    QCOMPARE(TVeskRibbonBase::KeyTipRibbon(), static_cast<TVeskRibbonBase*>(Other->Ribbon));
    QCOMPARE(Other->Ribbon->KeyTipLevel(), 1);
    QVERIFY(Tab->KeyTipWindow());
    Type("Esc");
    Other.reset();
  }
};

QTEST_MAIN(TestKeyTips)
#include "tst_keytips.moc"
