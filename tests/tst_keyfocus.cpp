// Keyboard focus on a ribbon: Tab reaches it (a press does not take the focus), the arrow keys
// move between the items of the current tab by where they show, Enter and Space act, Down
// opens drop-downs, the focused item looks hot, and the focus leaving takes the look away.
//
// The fixture lays its items out by hand (ribbon client pixels):
//
//   tabs     Home (46,1)-(106,23) current, Insert (109,1)-(169,23)
//   Home     Clip chunk (4,25)-(254,111), launcher (236,94)-(250,107)
//              Paste large split (8,27)-(48,93)
//              Btn (52,27)-(102,49)   Lbl label (52,49)-(102,71)   Cut (52,71)-(102,93)
//              Chk check box (114,27)-(174,49)   Off disabled (114,49)-(174,71)
//              Drop whole-button drop-down (114,71)-(174,93)
//            Big chunk (256,25)-(306,111), collapsed, holds Hid
//   Insert   Pages chunk (4,25)-(104,111) with Cover (8,27)-(48,49)
//   below    an edit box before the ribbon in the tab chain
//
// VESK_XCB_TOO

#include <VeskRibbon/Forms.h>
#include "HandRibbon.h"
#include <VeskRibbon/StdCtrls.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonChunkPopup.h>
#include <VeskRibbon/VeskRibbonItems.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <map>

using namespace vesk;
using namespace vesk::test;

namespace {

QString Q(const WideString& S) { return QString::fromStdU16String(S); }

class Fixture {
public:
  TForm* Form = TForm::Create(nullptr);
  TEdit* Edit = TEdit::Create(Form);
  THandRibbon* Ribbon = THandRibbon::Create(Form);
  QStringList Trace;

  Fixture() {
    Form->SetBounds(0, 0, 640, 400);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 200, 120, 22);
    Edit->SetTabOrder(0);
    Ribbon->SetParent(Form);
    Ribbon->SetBounds(0, 0, 600, 115);
    Ribbon->SetTabOrder(1);

    auto* Home = Add<TVeskRibbonTab>(Ribbon->Tabs(), u"Home", Bounds(46, 1, 60, 22));
    auto* Insert = Add<TVeskRibbonTab>(Ribbon->Tabs(), u"Insert", Bounds(109, 1, 60, 22));
    auto* Clip = Add<TVeskRibbonChunk>(Home, u"Clip", Bounds(4, 25, 250, 86));
    Clip->SetHasDialog(true);
    auto* Paste = Add<TVeskRibbonItem>(Clip, u"Paste", Bounds(4, 27, 40, 66));
    Paste->SetLarge(true);
    Paste->SetDropDown(true);
    Paste->SetComboPart(true);
    Add<TVeskRibbonItem>(Clip, u"Btn", Bounds(48, 27, 50, 22));
    Add<TVeskRibbonLabelItem>(Clip, u"Lbl", Bounds(48, 49, 50, 22));
    Add<TVeskRibbonItem>(Clip, u"Cut", Bounds(48, 71, 50, 22));
    Add<TVeskRibbonCheckBoxItem>(Clip, u"Chk", Bounds(110, 27, 60, 22));
    Add<TVeskRibbonItem>(Clip, u"Off", Bounds(110, 49, 60, 22))->SetEnabled(false);
    Add<TVeskRibbonItem>(Clip, u"Drop", Bounds(110, 71, 60, 22))->SetDropDown(true);
    auto* Big = Add<TVeskRibbonChunk>(Home, u"Big", Bounds(256, 25, 50, 86));
    Big->Collapsed = true;
    Add<TVeskRibbonItem>(Big, u"Hid", Bounds(4, 27, 40, 22));
    auto* Pages = Add<TVeskRibbonChunk>(Insert, u"Pages", Bounds(4, 25, 100, 86));
    Add<TVeskRibbonItem>(Pages, u"Cover", Bounds(4, 27, 40, 22));

    Form->Show();
    Form->activateWindow();
    if (!QTest::qWaitForWindowActive(Form)) qFatal("the test window did not become active");
    // A collapsed chunk's popup runs its own loop: close it as soon as the loop waits.
    QObject::connect(&PopupCloser, &QTimer::timeout, [] {
      for (QWidget* W : QApplication::topLevelWidgets())
        if (auto* P = dynamic_cast<TVeskRibbonChunkPopup*>(W); P && P->isVisible()) P->ClosePopup();
    });
    PopupCloser.start(5);
  }

  ~Fixture() { Form->Free(); }

  TVeskCustomRibbonItem* Item(const WideString& Name) const { return Items.at(Name); }
  QString Focus() const { return Ribbon->FocusItem() ? Q(Ribbon->FocusItem()->Name()) : QString("none"); }
  TRibbonItemState State(const WideString& Name) const { return Item(Name)->Events()->State; }
  /// The focus look: hot (a whole chunk's launcher hot), checked or not.
  bool LooksHot(const QString& Name) const {
    using enum TRibbonItemState;
    const TRibbonItemState S = State(Name.toStdU16String());
    return S == risHot || S == risCheckedHot || S == risComboHot;
  }
  bool LooksPlain(const QString& Name) const {
    using enum TRibbonItemState;
    const TRibbonItemState S = State(Name.toStdU16String());
    return S == risNormal || S == risChecked;
  }

  /// Focuses the edit box, then tabs into the ribbon.
  bool TabIn() {
    Edit->findChild<QLineEdit*>()->setFocus(Qt::OtherFocusReason);
    if (!QTest::qWaitFor([this] { return Edit->Focused(); }, 2000)) return false;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QTest::qWaitFor([this] { return Ribbon->Focused(); }, 2000);
  }
  void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) { QTest::keyClick(Ribbon, K, M); }

private:
  template <class T>
  T* Add(TVeskCustomRibbonItem* Parent, const WideString& Name, TRect R) {
    T* I = AddHandItem<T>(Form, Parent, Name, R);
    Items[Name] = I;
    const QString N = Q(Name);
    I->OnDropDown = [this, N](TObject*, bool& Handled) {
      Trace << "OnDropDown " + N;
      Handled = true;  // no menu: the test looks at the request only
    };
    if (I->GetItemKind() == TRibbonItemKind::ikChunk) I->OnOpenDialog = [this, N](TObject*) { Trace << "OnOpenDialog " + N; };
    else I->OnClick = [this, N](TObject*) { Trace << "OnClick " + N; };
    return I;
  }

  std::map<WideString, TVeskCustomRibbonItem*> Items;
  QTimer PopupCloser;
};

}  // namespace

class TestKeyFocus : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { InitializeRibbonSuite(); }

  void tabReachesTheRibbonAndPressesDoNot() {
    Fixture F;
    // A press on an item leaves the focus where the user works.
    F.Edit->findChild<QLineEdit*>()->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(F.Edit->Focused());
    QTest::mouseClick(F.Ribbon, Qt::LeftButton, {}, QPoint(70, 38));
    QCOMPARE(F.Trace, QStringList{"OnClick Btn"});
    QVERIFY(F.Edit->Focused());
    QCOMPARE(F.Focus(), QString("none"));

    QVERIFY(F.TabIn());
    // The first item of the current tab takes the focus and looks hot.
    QCOMPARE(F.Focus(), QString("Paste"));
    QCOMPARE(F.State(u"Paste"), TRibbonItemState::risHot);
    // Tab goes on to the next control rather than between items.
    QTest::keyClick(F.Ribbon, Qt::Key_Tab);
    QTRY_VERIFY(F.Edit->Focused());
    QCOMPARE(F.Focus(), QString("none"));
    QCOMPARE(F.State(u"Paste"), TRibbonItemState::risNormal);
  }

  void aWindowOpeningOnTheRibbonShowsNoItemUntilAKey() {
    Fixture F;
    // As when the ribbon is first in its window's chain and the window becomes active.
    F.Ribbon->setFocus(Qt::ActiveWindowFocusReason);
    QTRY_VERIFY(F.Ribbon->Focused());
    QCOMPARE(F.Focus(), QString("none"));
    QCOMPARE(F.State(u"Paste"), TRibbonItemState::risNormal);
    // Keys that are not the focus's (Alt for key tips, letters) show none.
    F.Key(Qt::Key_Alt);
    F.Key(Qt::Key_B);
    QCOMPARE(F.Focus(), QString("none"));
    F.Key(Qt::Key_Right);
    QCOMPARE(F.Focus(), QString("Paste"));
    F.Key(Qt::Key_Right);
    QCOMPARE(F.Focus(), QString("Btn"));
  }

  void arrowsMoveByPlace_data() {
    QTest::addColumn<QString>("From");
    QTest::addColumn<int>("Key");
    QTest::addColumn<QString>("To");
    QTest::newRow("right from a large item: the top of the next column") << "Paste" << int(Qt::Key_Right) << "Btn";
    QTest::newRow("left back") << "Btn" << int(Qt::Key_Left) << "Paste";
    QTest::newRow("down in a column passes the label") << "Btn" << int(Qt::Key_Down) << "Cut";
    QTest::newRow("up in a column") << "Cut" << int(Qt::Key_Up) << "Btn";
    QTest::newRow("right keeps the row") << "Cut" << int(Qt::Key_Right) << "Drop";
    QTest::newRow("right to the same row of the next column") << "Btn" << int(Qt::Key_Right) << "Chk";
    QTest::newRow("down below the lowest item: the launcher") << "Cut" << int(Qt::Key_Down) << "Clip";
    QTest::newRow("up from the launcher: the chunk's last item") << "Clip" << int(Qt::Key_Up) << "Drop";
    QTest::newRow("right into the next chunk, collapsed") << "Drop" << int(Qt::Key_Right) << "Big";
    QTest::newRow("left from it: the launcher beside it") << "Big" << int(Qt::Key_Left) << "Clip";
    QTest::newRow("right at the end stays") << "Big" << int(Qt::Key_Right) << "Big";
    QTest::newRow("left at the start stays") << "Paste" << int(Qt::Key_Left) << "Paste";
    QTest::newRow("up from the top row: the tab") << "Btn" << int(Qt::Key_Up) << "Home";
    QTest::newRow("down from the tab: the first item") << "Home" << int(Qt::Key_Down) << "Paste";
    QTest::newRow("end") << "Paste" << int(Qt::Key_End) << "Big";
    QTest::newRow("home") << "Drop" << int(Qt::Key_Home) << "Paste";
  }

  void arrowsMoveByPlace() {
    QFETCH(QString, From);
    QFETCH(int, Key);
    QFETCH(QString, To);
    Fixture F;
    QVERIFY(F.TabIn());
    QVERIFY(F.Ribbon->SetFocusItem(F.Item(From.toStdU16String())));
    F.Key(Qt::Key(Key));
    QCOMPARE(F.Focus(), To);
    if (To != From) {
      // The look follows the focus.
      QVERIFY(F.LooksPlain(From));
      QVERIFY(F.LooksHot(To));
    }
    QVERIFY(F.Trace.isEmpty());
  }

  void tabsSwitchFromTheKeyboard() {
    Fixture F;
    QVERIFY(F.TabIn());
    F.Key(Qt::Key_Up);
    QCOMPARE(F.Focus(), QString("Home"));
    F.Key(Qt::Key_Right);
    QCOMPARE(F.Ribbon->TabIndex(), 1);
    QCOMPARE(F.Focus(), QString("Insert"));
    F.Key(Qt::Key_Down);
    QCOMPARE(F.Focus(), QString("Cover"));
    // A tab switched otherwise leaves the focused item out of view: the next key shows the
    // focus again at the start of the current tab.
    F.Ribbon->SetTabIndex(0);
    F.Key(Qt::Key_Right);
    QCOMPARE(F.Focus(), QString("Paste"));
  }

  void keysAct_data() {
    QTest::addColumn<QString>("On");
    QTest::addColumn<int>("Key");
    QTest::addColumn<QStringList>("Trace");
    QTest::newRow("enter clicks") << "Btn" << int(Qt::Key_Return) << QStringList{"OnClick Btn"};
    QTest::newRow("space clicks") << "Cut" << int(Qt::Key_Space) << QStringList{"OnClick Cut"};
    QTest::newRow("enter on a split button clicks its main part") << "Paste" << int(Qt::Key_Return)
                                                                   << QStringList{"OnClick Paste"};
    QTest::newRow("down opens a split button's menu") << "Paste" << int(Qt::Key_Down) << QStringList{"OnDropDown Paste"};
    QTest::newRow("enter opens a whole-button drop-down") << "Drop" << int(Qt::Key_Return)
                                                          << QStringList{"OnDropDown Drop"};
    QTest::newRow("down opens a whole-button drop-down") << "Drop" << int(Qt::Key_Down) << QStringList{"OnDropDown Drop"};
    QTest::newRow("enter on the launcher opens the dialog") << "Clip" << int(Qt::Key_Return)
                                                            << QStringList{"OnOpenDialog Clip"};
    QTest::newRow("enter opens a collapsed chunk's popup") << "Big" << int(Qt::Key_Return) << QStringList{"OnDropDown Big"};
    QTest::newRow("down opens it too") << "Big" << int(Qt::Key_Down) << QStringList{"OnDropDown Big"};
    QTest::newRow("enter on a tab does nothing") << "Home" << int(Qt::Key_Return) << QStringList{};
  }

  void keysAct() {
    QFETCH(QString, On);
    QFETCH(int, Key);
    QFETCH(QStringList, Trace);
    Fixture F;
    QVERIFY(F.TabIn());
    QVERIFY(F.Ribbon->SetFocusItem(F.Item(On.toStdU16String())));
    F.Key(Qt::Key(Key));
    QTRY_COMPARE(F.Trace, Trace);
    // The item keeps the focus and its look once the action is over.
    // A popup shown may have taken the activation (the offscreen platform gives it to every
    // window shown): the window active again gives the ribbon the focus back.
    F.Form->activateWindow();
    QTRY_VERIFY(F.Ribbon->Focused());
    QCOMPARE(F.Focus(), On);
    QVERIFY(F.LooksHot(On));
  }

  // A press of the pointer puts the keys out of use: the focused item keeps the focus but looks
  // as the pointer finds it (a click left it before its handler ran, and a press elsewhere
  // takes its look away), until the next key shows the keys' look again.
  void aPressPutsTheKeysOutOfUse_data() {
    QTest::addColumn<QPoint>("At");
    QTest::addColumn<QStringList>("Trace");
    QTest::newRow("a click on the focused item") << QPoint(70, 38) << QStringList{"OnClick Btn"};
    QTest::newRow("a click on another item") << QPoint(70, 80) << QStringList{"OnClick Cut"};
    QTest::newRow("a click on the tab") << QPoint(60, 10) << QStringList{"OnClick Home"};
  }
  void aPressPutsTheKeysOutOfUse() {
    QFETCH(QPoint, At);
    QFETCH(QStringList, Trace);
    Fixture F;
    QVERIFY(F.TabIn());
    QVERIFY(F.Ribbon->SetFocusItem(F.Item(u"Btn")));
    QVERIFY(F.LooksHot("Btn"));
    QTest::mouseClick(F.Ribbon, Qt::LeftButton, {}, At);
    QCOMPARE(F.Trace, Trace);
    QCOMPARE(F.Focus(), QString("Btn"));
    QVERIFY(!F.Ribbon->KeyboardInUse());
    QVERIFY(F.LooksPlain("Btn"));
    F.Key(Qt::Key_Right);
    QCOMPARE(F.Focus(), QString("Chk"));
    QVERIFY(F.LooksHot("Chk"));
  }

  void spaceTogglesACheckBox() {
    Fixture F;
    QVERIFY(F.TabIn());
    QVERIFY(F.Ribbon->SetFocusItem(F.Item(u"Chk")));
    F.Key(Qt::Key_Space);
    QVERIFY(F.Item(u"Chk")->Checked());
    QCOMPARE(F.State(u"Chk"), TRibbonItemState::risCheckedHot);
    F.Key(Qt::Key_Space);
    QVERIFY(!F.Item(u"Chk")->Checked());
    QCOMPARE(F.Trace, (QStringList{"OnClick Chk", "OnClick Chk"}));
  }

  void onlyStopsTakeTheFocus() {
    Fixture F;
    QVERIFY(F.TabIn());
    // Labels, disabled items, items of a collapsed chunk and of another tab are no stops.
    for (const char16_t* Name : {u"Lbl", u"Off", u"Hid", u"Cover", u"Insert"}) {
      QVERIFY2(!F.Ribbon->SetFocusItem(F.Item(Name)), qPrintable(Q(Name)));
      QCOMPARE(F.Focus(), QString("Paste"));
    }
    // A focused item that goes takes the focus with it.
    F.Item(u"Paste")->Free();
    QCOMPARE(F.Focus(), QString("none"));
    F.Key(Qt::Key_Right);
    QCOMPARE(F.Focus(), QString("Btn"));
    F.Key(Qt::Key_Right);
    QCOMPARE(F.Focus(), QString("Chk"));
  }

  void keyTipsKeepTheirKeys() {
    Fixture F;
    QVERIFY(F.TabIn());
    F.Ribbon->NextKeyTipLevel();
    F.Key(Qt::Key_Right);
    QCOMPARE(F.Focus(), QString("Paste"));
    F.Ribbon->ExitKeyTips();
    F.Key(Qt::Key_Right);
    QCOMPARE(F.Focus(), QString("Btn"));
  }
};

QTEST_MAIN(TestKeyFocus)
#include "tst_keyfocus.moc"
