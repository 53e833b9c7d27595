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
//            Big chunk (258,25)-(308,111) collapsed, tag ZB, holds Cut X
//            Dis chunk (310,25)-(360,111) disabled, holds InDis Ctrl+I
//   Insert   Pages chunk (4,25)-(104,111) tag P, holds Cover Ctrl+L
//   Hidden   Secret chunk holds Hush Ctrl+K
//   Gone     Far chunk holds Away Ctrl+G

#include "Forms.h"
#include "HandRibbon.h"
#include "StdCtrls.h"
#include "TBXItems.h"
#include "TBXToolbar.h"
#include "VeskRibbon.h"
#include "VeskRibbonColors.h"
#include "VeskRibbonChunkPopup.h"
#include "VeskRibbonItems.h"
#include "VeskRibbonKeyTips.h"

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
    Add<TVeskRibbonItem>(Big, u"Cut", Bounds(4, 27, 40, 22), u"X");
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
    const auto Shown = Ribbon()->ShownKeyTips();
    Type("Alt");  // again at level 1: nothing changes, not even the windows
    QCOMPARE(Ribbon()->KeyTipLevel(), 1);
    QCOMPARE(Ribbon()->ShownKeyTips(), Shown);
    Type("h");  // tags match without case
    QCOMPARE(Ribbon()->KeyTipLevel(), 2);
    QCOMPARE(Tips(Ribbon()), HomeLevelTwo);
    Type("Alt");  // at level 2 back to level 1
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
    QTest::newRow("narrowing compares the first character exactly")
        << "f" << QStringList{} << 2 << QStringList{} << "f";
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

  // A collapsed chunk's tag opens its popup at level 3, which labels the popup's items; what
  // ends the popup decides where key-tip mode goes.
  void aCollapsedChunksTagOpensItsPopup_data() {
    QTest::addColumn<QString>("inside");  // done while the popup is open
    QTest::addColumn<QStringList>("trace");
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("tips");
    QTest::newRow("Escape closes it and steps back to the chunks")
        << "Esc" << QStringList{"OnDropDown Big"} << 2 << HomeLevelTwo;
    QTest::newRow("another key closes it and is lost; key tips end")
        << "x" << QStringList{"OnDropDown Big"} << 0 << QStringList{};
    QTest::newRow("a click on an item in it clicks; key tips end")
        << "click Cut" << QStringList{"OnClick Cut", "OnDropDown Big"} << 0 << QStringList{};
  }
  void aCollapsedChunksTagOpensItsPopup() {
    QFETCH(QString, inside);
    QFETCH(QStringList, trace);
    QFETCH(int, level);
    QFETCH(QStringList, tips);
    auto* Big = static_cast<TVeskCustomRibbonChunk*>(Main->Item(u"Big"));
    TVeskCustomRibbonItem* Cut = Main->Item(u"Cut");
    int LevelInside = -1;
    QStringList TipsInside;
    QRect PopupAt, TipAt;
    bool Acted = false;
    // The popup's loop runs inside the typed tag: the pump acts in it once the popup shows, and
    // closes a popup the action left open so that the test goes on.
    QTimer Pump;
    QObject::connect(&Pump, &QTimer::timeout, [&] {
      auto* Popup = As<TControl>(Big->PopupControl);
      if (!Popup) return;
      if (Acted) return static_cast<TVeskRibbonChunkPopup*>(Popup)->ClosePopup();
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
    QCOMPARE(TipsInside, QStringList{"X"});  // the popup's item, labelled in the popup
    QVERIFY2(PopupAt.intersects(TipAt), qPrintable(QString("tip %1,%2 popup %3,%4 %5x%6")
                                                     .arg(TipAt.x()).arg(TipAt.y()).arg(PopupAt.x())
                                                     .arg(PopupAt.y()).arg(PopupAt.width()).arg(PopupAt.height())));
    QCOMPARE(Trace.filter(QRegularExpression("^(?!OnShortCut)")), trace);
    QVERIFY(!Big->PopupControl);
    QCOMPARE(Ribbon()->KeyTipLevel(), level);
    QCOMPARE(Tips(Ribbon()), tips);
    QVERIFY(!Cut->KeyTipWindow());  // the popup's tips went with it
    QCOMPARE(Main->Edit->Text(), WideString());  // nothing typed reached the edit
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
