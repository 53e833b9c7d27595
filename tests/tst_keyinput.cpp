// VESK_XCB_TOO
// Key input below the ribbon: shortcuts as Qt key combinations and text, synthetic key and
// wheel events seen as retrieved messages through the application's event filter, the menu
// framework's message hooks and the hooks on the main window.

#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Platform.h>
#include <VeskRibbon/Keys.h>
#include <VeskRibbon/Messages.h>
#include <VeskRibbon/StdCtrls.h>
#include <VeskRibbon/TBHooks.h>

#include <QLineEdit>
#include <QtTest>

using namespace vesk;

namespace {

// Hook procedures here are plain functions with no data pointer of their own, so they report
// through this shared log. Its entries stand in call order, and the tests compare the whole list,
// so one extra or missing message fails them.
QStringList GSeen;
// init() does not clear this count: the one test that reads it starts from the initial zero and
// sets it back to zero itself.
int GCalls = 0;

// Turns a message into the short text the expected lists are written in: the kind, the code, then
// the modifiers held. The key-down of L with Ctrl held gives "down 76 ctrl". A wheel message
// returns early, with its delta and no modifiers.
QString Describe(const TMsg& M) {
  QString Name;
  switch (M.Message) {
    case WM_KEYDOWN: Name = "down"; break;
    case WM_KEYUP: Name = "up"; break;
    case WM_CHAR: Name = "char"; break;
    case WM_SYSKEYDOWN: Name = "sysdown"; break;
    case WM_SYSKEYUP: Name = "sysup"; break;
    case WM_SYSCHAR: Name = "syschar"; break;
    case WM_MOUSEWHEEL: return QString("wheel %1").arg(M.WheelDelta);
    default: Name = QString::number(M.Message, 16);
  }
  // CharCode is a character in the two character messages and a virtual key in the others, so the
  // A key reads "down 65" but "char a".
  const bool Char = M.Message == WM_CHAR || M.Message == WM_SYSCHAR;
  QString Text = Name + " " + (Char ? QString(QChar(M.CharCode)) : QString::number(M.CharCode));
  // Only Ctrl and Alt are written out; a key pressed with Shift reads the same as without it.
  const TShiftState S = KeyDataToShiftState(M.KeyData);
  if (S.Contains(TShiftStateFlag::ssCtrl)) Text += " ctrl";
  if (S.Contains(TShiftStateFlag::ssAlt)) Text += " alt";
  return Text;
}

void Record(THookProcCode, TMsg& Msg) { GSeen << Describe(Msg); }
// Swallows every character 'x'.
void SwallowX(THookProcCode, TMsg& Msg) {
  // The hook gets the message by reference, so changing its kind here changes what is delivered
  // afterwards. The key-down and key-up of X pass untouched.
  if (Msg.Message == WM_CHAR && Msg.CharCode == u'x') Msg.Message = WM_NULL;
}
void Counting(THookProcCode, TMsg&) { ++GCalls; }
void RemovesItself(THookProcCode, TMsg&);
void AddedLate(THookProcCode, TMsg&) { GSeen << "late"; }
// Changes the set of hooks while a message is going through it: it takes itself out and puts
// AddedLate in during the same call.
void RemovesItself(THookProcCode, TMsg&) {
  GSeen << "self";
  UninstallHookProc(nullptr, &RemovesItself);
  InstallHookProc(nullptr, &AddedLate, {THookProcCode::hpGetMessage});
}
void RemovedByFirst(THookProcCode, TMsg&) { GSeen << "removed"; }
// Must be installed before RemovedByFirst, so that its turn comes earlier in the same message.
void RemovesSecond(THookProcCode, TMsg&) { UninstallHookProc(nullptr, &RemovedByFirst); }

// A main-window hook that takes Ctrl+Q.
bool TakeCtrlQ(TMessage& M) {
  if (M.Msg != CM_APPKEYDOWN) return false;
  // Logged before the decision, so keys that are let through show up in the list too.
  GSeen << QString("appkey %1").arg(M.WParam);
  // WParam carries the virtual key, which for a letter equals its capital (81 for Q), and LParam
  // the key data with the modifier state.
  if (M.WParam == 'Q' && KeyDataToShiftState(int32_t(M.LParam)).Contains(TShiftStateFlag::ssCtrl)) {
    M.Result = 1;
    return true;
  }
  return false;
}

}  // namespace

// All tests share one form and one edit box, built once. init() empties the log and the text, and
// cleanup() takes the hooks out, so no test sees what an earlier one left.
class TestKeyInput : public QObject {
  Q_OBJECT
  TForm* Form = nullptr;
  TEdit* Edit = nullptr;

private slots:
  void initTestCase() {
    RegisterPlatformClasses();
    Form = TForm::Create(nullptr);
    Form->SetBounds(100, 100, 300, 200);
    Edit = TEdit::Create(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 200, 24);
    Form->Show();
    Form->activateWindow();
    // Keyboard focus is only real in an active window, so activation is awaited before the edit
    // box is asked to take the focus.
    QVERIFY(QTest::qWaitForWindowActive(Form));
    Edit->Widget()->setFocus();
    QTRY_VERIFY(Edit->Widget()->hasFocus());
  }
  void cleanupTestCase() { Form->Free(); }
  void init() {
    GSeen.clear();
    Edit->SetText(u"");
  }
  // Runs after a failed test as well. A failing QCOMPARE returns at once and skips the
  // uninstalling at the end of a test, so whatever is still installed is taken out here, for each
  // user the tests install under.
  void cleanup() {
    for (THookProc P : {&Record, &SwallowX, &Counting, &RemovesItself, &AddedLate, &RemovedByFirst, &RemovesSecond})
      while (HookProcInstalled(P)) {
        UninstallHookProc(nullptr, P);
        UninstallHookProc(Edit, P);
        UninstallHookProc(Form, P);
      }
    while (Application()->WindowHookCount()) Application()->UnhookMainWindow(&TakeCtrlQ);
  }

  void keyCombinations_data() {
    QTest::addColumn<int>("shortCut");
    QTest::addColumn<QKeyCombination>("combination");
    // 16384 for Ctrl plus 76, the virtual key of L, makes 16460.
    QTest::newRow("Ctrl+L, as descriptions stream it") << 16460 << QKeyCombination(Qt::ControlModifier, Qt::Key_L);
    // 16384 for Ctrl, 8192 for Shift and 67 for C make 24643.
    QTest::newRow("Ctrl+Shift+C") << 24643 << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_C);
    QTest::newRow("Alt+F4") << int(scAlt | (VK_F1 + 3)) << QKeyCombination(Qt::AltModifier, Qt::Key_F4);
    QTest::newRow("Ctrl+= (an OEM key)") << 16571 << QKeyCombination(Qt::ControlModifier, Qt::Key_Equal);
    // Keypad digits have virtual keys apart from the top row's; Qt tells them apart by the keypad
    // modifier, which must survive both directions.
    QTest::newRow("keypad 5") << int(VK_NUMPAD0 + 5) << QKeyCombination(Qt::KeypadModifier, Qt::Key_5);
    QTest::newRow("Delete alone") << int(VK_DELETE) << QKeyCombination(Qt::Key_Delete);
  }
  // Each row is checked both ways, so a row must be a pair that converts back to itself. The text
  // is compared with Qt's own, as it differs between platforms.
  void keyCombinations() {
    QFETCH(int, shortCut);
    QFETCH(QKeyCombination, combination);
    QCOMPARE(ShortCutToKeyCombination(TShortCut(shortCut)), combination);
    QCOMPARE(int(KeyCombinationToShortCut(combination)), shortCut);
    QCOMPARE(QString::fromStdU16String(ShortCutToNativeText(TShortCut(shortCut))),
             QKeySequence(combination).toString(QKeySequence::NativeText));
  }

  void keyCombinationsWithoutAShortCut() {
    QCOMPARE(ShortCutToKeyCombination(scNone).key(), Qt::Key_unknown);
    QCOMPARE(ShortCutToNativeText(scNone), WideString());
    // A shortcut cannot hold Meta, and a key without a virtual key makes none.
    QCOMPARE(KeyCombinationToShortCut(QKeyCombination(Qt::MetaModifier, Qt::Key_L)), scNone);
    QCOMPARE(KeyCombinationToShortCut(QKeyCombination(Qt::Key_VolumeUp)), scNone);
    // Shifted symbols are their key with Shift: Ctrl+* is Ctrl+Shift+8.
    QCOMPARE(KeyCombinationToShortCut(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Asterisk)),
             TShortCut(scCtrl | scShift | '8'));
  }

  void keysBecomeMessages_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("a letter: key-down, character, key-up") << "a" << QStringList{"down 65", "char a", "up 65"};
    // QTest presses the modifier as a key of its own before L and releases it after. The last
    // entry has no "ctrl" because the key is up by then.
    QTest::newRow("Ctrl+L types no character")
        << "Ctrl+L" << QStringList{"down 17 ctrl", "down 76 ctrl", "up 76 ctrl", "up 17"};
    QTest::newRow("Alt alone is a system key both ways") << "Alt" << QStringList{"sysdown 18 alt", "sysup 18"};
    QTest::newRow("Alt after another key is released as a plain key")
        << "Alt+X" << QStringList{"sysdown 18 alt", "sysdown 88 alt", "syschar x alt", "sysup 88 alt", "up 18"};
    QTest::newRow("Escape travels as its key only") << "Escape" << QStringList{"down 27", "up 27"};
  }
  void keysBecomeMessages() {
    QFETCH(QString, typed);
    QFETCH(QStringList, messages);
    InstallHookProc(Edit, &Record, {THookProcCode::hpGetMessage});
    // A new row needs its own branch here: a name that is not listed presses Escape.
    if (typed == "a") QTest::keyClick(Edit->Widget(), Qt::Key_A);
    else if (typed == "Ctrl+L") QTest::keyClick(Edit->Widget(), Qt::Key_L, Qt::ControlModifier);
    else if (typed == "Alt") QTest::keyClick(Edit->Widget(), Qt::Key_Alt);
    else if (typed == "Alt+X") QTest::keyClick(Edit->Widget(), Qt::Key_X, Qt::AltModifier);
    else QTest::keyClick(Edit->Widget(), Qt::Key_Escape);
    QCOMPARE(GSeen, messages);
  }

  void aKeyIgnoredByItsWidgetIsOneMessage() {
    // The form ignores keys, which then go on to its parents: still one retrieved message.
    TForm* Other = TForm::Create(nullptr);
    TPanel* Panel = TPanel::Create(Other);
    Panel->SetParent(Other);
    // The hook is installed for Edit, yet it sees keys sent to another form: the user given counts
    // who needs the procedure and does not filter messages.
    InstallHookProc(Edit, &Record, {THookProcCode::hpGetMessage});
    auto* Plain = new QWidget(Panel);  // a widget of no control of ours, which ignores keys
    // Qt offers an ignored key event to the parent widgets in turn, so one press passes the
    // application's event filter several times.
    QTest::keyClick(Plain, Qt::Key_F5);
    QCOMPARE(GSeen, (QStringList{"down 116", "up 116"}));
    Other->Free();
  }

  void theWheelIsAMessage() {
    InstallHookProc(Edit, &Record, {THookProcCode::hpGetMessage});
    const QPoint Local(20, 20);
    // The angle delta's vertical part, -120, is what arrives as WheelDelta; the pixel delta is
    // left empty.
    QWheelEvent Turn(Local, Form->mapToGlobal(Local), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Form, &Turn);
    QCOMPARE(GSeen, QStringList{"wheel -120"});
  }

  void aSwallowedCharacterNeverReachesTheControl() {
    InstallHookProc(Edit, &SwallowX, {THookProcCode::hpGetMessage});
    QTest::keyClicks(Edit->Widget(), "axb");
    QCOMPARE(Edit->Text(), WideString(u"ab"));
    UninstallHookProc(Edit, &SwallowX);
    QTest::keyClicks(Edit->Widget(), "x");
    QCOMPARE(Edit->Text(), WideString(u"abx"));
  }

  void aProcedureRunsOncePerMessageWhateverItsUsers() {
    InstallHookProc(Edit, &Counting, {THookProcCode::hpGetMessage});
    InstallHookProc(Form, &Counting, {THookProcCode::hpGetMessage});
    // A second install for the same user adds nothing: one uninstall for the form is enough below.
    InstallHookProc(Form, &Counting, {THookProcCode::hpGetMessage});
    QTest::keyClick(Edit->Widget(), Qt::Key_F5);
    QCOMPARE(GCalls, 2);  // key-down and key-up
    UninstallHookProc(Edit, &Counting);
    QVERIFY(HookProcInstalled(&Counting));  // the form still uses it
    UninstallHookProc(Form, &Counting);
    QVERIFY(!HookProcInstalled(&Counting));
    GCalls = 0;
    QTest::keyClick(Edit->Widget(), Qt::Key_F5);
    QCOMPARE(GCalls, 0);
  }

  void hooksComeAndGoFromInsideAHookCall() {
    // The order of these installs matters, as the procedures run in it.
    InstallHookProc(nullptr, &RemovesSecond, {THookProcCode::hpGetMessage});
    InstallHookProc(nullptr, &RemovedByFirst, {THookProcCode::hpGetMessage});
    InstallHookProc(nullptr, &RemovesItself, {THookProcCode::hpGetMessage});
    // F5 types no character, so the press is exactly one message, and the release sent separately
    // is the next one.
    QTest::keyPress(Edit->Widget(), Qt::Key_F5);
    // The one removed before its turn is skipped; the one added waits for the next message.
    QCOMPARE(GSeen, QStringList{"self"});
    QTest::keyRelease(Edit->Widget(), Qt::Key_F5);
    QCOMPARE(GSeen, (QStringList{"self", "late"}));
    QVERIFY(!HookProcInstalled(&RemovesItself));
    QVERIFY(!HookProcInstalled(&RemovedByFirst));
  }

  void aMainWindowHookTakesKeyDowns() {
    Application()->HookMainWindow(&TakeCtrlQ);
    // The click makes two key-downs, Ctrl (17) and then Q (81); only the second meets the hook's
    // condition.
    QTest::keyClick(Edit->Widget(), Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(Edit->Widget(), Qt::Key_Q);
    // Both key-downs are offered; the one the hook answers never reaches the edit.
    QCOMPARE(GSeen, (QStringList{"appkey 17", "appkey 81", "appkey 81"}));
    QCOMPARE(Edit->Text(), WideString(u"q"));
    Application()->UnhookMainWindow(&TakeCtrlQ);
    QCOMPARE(Application()->WindowHookCount(), 0);
  }

  void beepsAreHeard() {
    int Beeps = 0;
    Application()->OnBeep = [&] { ++Beeps; };
    Application()->Beep();
    // The handler holds a reference to the local counter, so it must be gone before this function
    // returns.
    Application()->OnBeep = nullptr;
    QCOMPARE(Beeps, 1);
  }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in this source file rather than a header.
QTEST_MAIN(TestKeyInput)
#include "tst_keyinput.moc"
