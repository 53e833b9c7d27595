// veskribbon play FILE --width W [--tab I] < SCRIPT: drives the ribbon of a description with
// pointer events read from standard input and prints, in the order they happen, every recorded
// handler call ("OnClick VeskRibbonItem4", "OnMouseDown VeskRibbonItem52 left 10 40") and every
// item state or check change ("state VeskRibbonItem4 risHot", "checked VeskRibbonItem54 true").
// A context menu that opens is printed ("popup NAME"); a plain one (the platform's native one)
// is closed at once, a themed one then prints and runs like a drop-down menu below. A chunk popup
// prints "popup open NAME X Y W H" (NAME: the chunk; its rectangle in ribbon client pixels)
// when it shows and "popup close NAME" when it goes; while it is open the script goes on inside
// its loop, and one still open at the end is closed.
// A drop-down menu or submenu window prints the same lines (NAME: the ribbon item or submenu
// item it belongs to; for a themed context menu's own window, the popup menu, such as
// CommonPopup); while a menu is open the script goes on inside its loop, and one still
// open at the end is closed. Handler calls of menu items print like the ribbon's
// ("OnClick TBXItem12", "OnSizeChanged vskTableSizeSelector1 3 2"); drawing and measuring
// callbacks (OnDraw..., OnMeasure...) and the colour sets' OnGetColorInfo, which palettes ask
// while they paint, do not print.
//
// Script lines, in ribbon client pixels: "move X Y", "press left|right|middle X Y",
// "release left|right|middle X Y", "wheel up|down X Y" (one notch), "hint X Y" (the tooltip
// request after the pointer has rested there; prints `hint NAME "TITLE" W H` for the tooltip
// shown, NAME the item or chunk it belongs to, or "hint none"), "leave" (the pointer leaves
// the window); keyboard lines "key SEQ" (Qt key-sequence text such as Ctrl+L; a lone Alt,
// Ctrl or Shift is pressed and released on its own) and "char C" (one typed character), both
// sent to the focused widget (an open menu's window while there is one); empty lines and
// lines starting with '#' are skipped. Pointer events go to the window under the point (an
// open menu's or popup's where it is), as a real pointer's would.
//
// The ribbon processes shortcuts unless its description sets ProcessShortCuts = False. Key
// tips print as "keytips LEVEL TAG@X,Y ..." whenever the shown tips change (their top-left
// corners in ribbon client pixels, in the order shown; a level whose tips do not show, or not
// yet, prints as "keytips LEVEL" alone) and "keytips off" when key-tip mode ends;
// every beep prints "beep", and every change of the current tab "tab I".

#include "Command.h"
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Hints.h>
#include "Load.h"
#include <VeskRibbon/Menus.h>
#include "Output.h"
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonChunkPopup.h>
#include <VeskRibbon/VeskRibbonKeyTips.h>
#include <VeskRibbon/VeskSuperTooltips.h>
#include <VeskRibbon/VeskRibbonDropMenu.h>

#include <QApplication>
#include <QEventLoop>
#include <QHelpEvent>
#include <QKeySequence>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <cstdio>
#include <iostream>
#include <set>
#include <sstream>

namespace vesk::tool {
namespace {

constexpr int MaxWidth = 10000;
/// Where the pointer rests outside the window, past its bottom-right corner.
constexpr int ParkingDistance = 100;

/// One notch of the wheel.
constexpr int WheelNotch = 120;

struct TStep {
  enum TKind { Move, Press, Release, Wheel, Hint, Leave, Key, Char } Kind;
  Qt::MouseButton Button = Qt::NoButton;
  QPoint P;
  std::vector<QKeyCombination> Keys;  // Key: the chords in order
  QString Text;                       // Char: the character
  int Delta = 0;                      // Wheel
};

// Printed before each line, so that a change of the current tab shows where it happened.
std::function<void()> BeforeEachLine;

void PrintLine(const std::string& Line) {
  if (BeforeEachLine) BeforeEachLine();
  WriteOut(Line + '\n');
  FlushOut();
}

std::string NameOf(const TComponent* C) {
  return WideToUtf8(C->Name().empty() ? C->ClassName() : C->Name());
}

// ---------------------------------------------------------------------------
// Keyboard lines
// ---------------------------------------------------------------------------

/// Reads "key SEQ" or "char C" (Word is the first word of Line) into Step.
bool ParseKeyLine(const std::string& Word, const std::string& Line, TStep& Step) {
  const QString Rest = QString::fromStdString(Line).trimmed().mid(static_cast<int>(Word.size())).trimmed();
  if (Word == "char") {
    // One character: one UTF-16 unit or one surrogate pair.
    const bool One = Rest.size() == 1 || (Rest.size() == 2 && Rest.at(0).isHighSurrogate() && Rest.at(1).isLowSurrogate());
    if (!One) return false;
    Step.Kind = TStep::Char;
    Step.Text = Rest;
    return true;
  }
  Step.Kind = TStep::Key;
  static const std::pair<const char*, Qt::Key> Lone[] = {{"Alt", Qt::Key_Alt}, {"Ctrl", Qt::Key_Control}, {"Shift", Qt::Key_Shift}};
  for (const auto& [Name, Key] : Lone)
    if (Rest.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0) {
      Step.Keys = {QKeyCombination(Key)};
      return true;
    }
  const QKeySequence Seq = QKeySequence::fromString(Rest, QKeySequence::PortableText);
  if (Seq.isEmpty()) return false;
  for (int I = 0; I < Seq.count(); ++I) {
    if (Seq[I].key() == Qt::Key_unknown) return false;
    Step.Keys.push_back(Seq[I]);
  }
  return true;
}

/// The widget that gets typed keys: an open menu's window, else the focused one, else the form.
QWidget* KeyTarget(QWidget* Form) {
  if (QWidget* Menu = QApplication::activePopupWidget()) return Menu->focusWidget() ? Menu->focusWidget() : Menu;
  QWidget* Focused = QApplication::focusWidget();
  return Focused ? Focused : Form;
}

void Type(const TStep& Step, QWidget* Form) {
  if (Step.Kind == TStep::Char) {
    const QChar C = Step.Text.at(0);
    const QChar Upper = C.toUpper();
    // Letters, digits and the other Latin-1 characters have keys of their own.
    const Qt::Key Key = Step.Text.size() == 1 && Upper.unicode() >= 0x20 && Upper.unicode() <= 0xFF
                            ? static_cast<Qt::Key>(Upper.unicode())
                            : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, KeyTarget(Form), Key, Step.Text, Qt::NoModifier);
    return;
  }
  for (const QKeyCombination& K : Step.Keys) QTest::keyClick(KeyTarget(Form), K.key(), K.keyboardModifiers());
}

/// "keytips 1 H@52,12 N@112,12", "keytips off".
std::string KeyTipsLine(TVeskRibbonBase* Ribbon) {
  if (Ribbon->KeyTipLevel() == 0) return "keytips off";
  std::string Line = "keytips " + std::to_string(Ribbon->KeyTipLevel());
  for (TVeskRibbonKeyTip* Tip : Ribbon->ShownKeyTips()) {
    const TPoint P = Ribbon->ScreenToClient({Tip->Left(), Tip->Top()});
    Line += " " + OneLine(WideToUtf8(Tip->KeyText)) + "@" + std::to_string(P.X) + "," + std::to_string(P.Y);
  }
  return Line;
}

/// The lines of Script: CR, LF and CR LF each end one.
std::vector<std::string> ScriptLines(const std::string& Script) {
  std::vector<std::string> Lines;
  size_t Start = 0;
  for (size_t I = 0; I < Script.size(); ++I) {
    if (Script[I] != '\n' && Script[I] != '\r') continue;
    Lines.push_back(Script.substr(Start, I - Start));
    if (Script[I] == '\r' && I + 1 < Script.size() && Script[I + 1] == '\n') ++I;
    Start = I + 1;
  }
  if (Start < Script.size()) Lines.push_back(Script.substr(Start));
  return Lines;
}

/// Parses the script; on a malformed line prints the line's number and text and returns false.
bool ParseScript(std::istream& In, std::vector<TStep>& Steps) {
  std::ostringstream Whole;
  Whole << In.rdbuf();
  const std::vector<std::string> Lines = ScriptLines(Whole.str());
  for (int LineNo = 1; LineNo <= static_cast<int>(Lines.size()); ++LineNo) {
    const std::string& Text = Lines[static_cast<size_t>(LineNo - 1)];
    std::istringstream Words(Text);
    std::vector<std::string> W;
    for (std::string Word; Words >> Word;) W.push_back(Word);
    if (W.empty() || W[0][0] == '#') continue;
    auto Fail = [&](const char* Expected) {
      UsageError("script line " + std::to_string(LineNo) + ": expected '" + Expected + "': " + Text);
      return false;
    };
    TStep Step{TStep::Leave, Qt::NoButton, {}, {}, {}};
    int X = 0, Y = 0;
    if (W[0] == "leave") {
      if (W.size() != 1) return Fail("leave");
    } else if (W[0] == "move") {
      if (W.size() != 3 || !ParseInt(W[1], X) || !ParseInt(W[2], Y)) return Fail("move X Y");
      Step.Kind = TStep::Move;
    } else if (W[0] == "hint") {
      if (W.size() != 3 || !ParseInt(W[1], X) || !ParseInt(W[2], Y)) return Fail("hint X Y");
      Step.Kind = TStep::Hint;
    } else if (W[0] == "wheel") {
      if (W.size() != 4 || (W[1] != "up" && W[1] != "down") || !ParseInt(W[2], X) || !ParseInt(W[3], Y))
        return Fail("wheel up|down X Y");
      Step.Kind = TStep::Wheel;
      Step.Delta = W[1] == "up" ? WheelNotch : -WheelNotch;
    } else if (W[0] == "press" || W[0] == "release") {
      const char* Form = W[0] == "press" ? "press left|right|middle X Y" : "release left|right|middle X Y";
      if (W.size() != 4 || !ParseInt(W[2], X) || !ParseInt(W[3], Y)) return Fail(Form);
      if (W[1] == "left") Step.Button = Qt::LeftButton;
      else if (W[1] == "right") Step.Button = Qt::RightButton;
      else if (W[1] == "middle") Step.Button = Qt::MiddleButton;
      else return Fail(Form);
      Step.Kind = W[0] == "press" ? TStep::Press : TStep::Release;
    } else if (W[0] == "key" || W[0] == "char") {
      if (!ParseKeyLine(W[0], Text, Step)) return Fail(W[0] == "key" ? "key SEQ" : "char C");
      Steps.push_back(Step);
      continue;
    } else {
      return Fail("move X Y', 'press B X Y', 'release B X Y', 'wheel up|down X Y', 'hint X Y', 'leave', 'key SEQ' or 'char C");
    }
    Step.P = {X, Y};
    Steps.push_back(Step);
  }
  return true;
}

/// Prints item state and check changes.
class TStatePrinter : public IRibbonItemObserver {
public:
  void ItemStateChanged(TVeskCustomRibbonItem* Item, TRibbonItemState State) override {
    PrintLine("state " + NameOf(Item) + " " + TEnumTraits<TRibbonItemState>::Info().Names[size_t(State)]);
  }
  void ItemCheckedChanged(TVeskCustomRibbonItem* Item, bool Checked) override {
    PrintLine("checked " + NameOf(Item) + (Checked ? " true" : " false"));
  }
};

/// Prints each context menu as it opens and closes it, so that the script goes on.
class TMenuCloser : public QObject {
public:
  explicit TMenuCloser(TComponent* Root) : FRoot(Root) {}
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    auto* Menu = qobject_cast<QMenu*>(Watched);
    if (Menu && Event->type() == QEvent::Show) {
      std::string Name = "menu";
      for (int K = 0; K < FRoot->ComponentCount(); ++K)
        if (auto* Popup = As<TPopupMenu>(FRoot->Components(K)); Popup && Popup->ActiveMenu() == Menu)
          Name = NameOf(Popup);
      PrintLine("popup " + Name);
      QTimer::singleShot(0, Menu, &QMenu::close);
    }
    return false;
  }

private:
  TComponent* FRoot;
};

/// Arguments a trace leaves out: shift states, and the results a handler hands back.
std::string FormatCall(const std::string& EventName, const std::vector<std::string>& Args) {
  static const std::set<std::string> WithResult{"OnDropDown",  "OnContextPopup", "OnMouseWheel",
                                                "OnShortCut", "OnClose",        "OnCellClick"};
  size_t Count = Args.size();
  if (WithResult.count(EventName) && Count > 0) --Count;
  std::string Line = EventName;
  for (size_t I = 0; I < Count; ++I)
    if (Args[I].empty() || Args[I][0] != '[') Line += " " + OneLine(Args[I]);
  return Line;
}

// Drops the offscreen platform's notes about features it lacks and about events placed
// outside the window: both are expected here.
void QuietHandler(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
  if (Message.startsWith("This plugin does not support") || Message.startsWith("Mouse event at")) return;
  if (Type != QtDebugMsg) Report(Message.toStdString());
}

/// The chunk popup on screen, or nullptr.
TVeskRibbonChunkPopup* OpenChunkPopup() {
  for (QWidget* W : QApplication::topLevelWidgets())
    if (auto* P = dynamic_cast<TVeskRibbonChunkPopup*>(W); P && P->isVisible()) return P;
  return nullptr;
}

/// The open drop menu (its chain of windows), or nullptr.
TTBPopupChain* OpenMenu() {
  for (QWidget* W : QApplication::topLevelWidgets())
    if (auto* P = dynamic_cast<TTBXPopupWindow*>(W); P && P->isVisible() && P->Chain() && P->Chain()->IsOpen())
      return P->Chain();
  return nullptr;
}

/// Runs the script one step at a time from the event loop, so that the steps after one that
/// opens a chunk popup run inside the popup's loop, as a user's input would.
class TPlayer : public QObject {
public:
  TPlayer(TForm* Form, TVeskRibbon* Ribbon, std::vector<TStep> Steps)
      : FForm(Form), FRibbon(Ribbon), FSteps(std::move(Steps)) {}

  void Park() { SetCursor(ParkingPoint()); }

  /// Plays the whole script; returns once every step has run and every popup has closed.
  void Play() {
    QEventLoop Done;
    FDone = &Done;
    Schedule();
    Done.exec();
    FDone = nullptr;
  }

  /// A chunk popup or a menu window (Window, belonging to Name) shows or goes. One that shows
  /// runs its loop and waits for input: the script goes on inside it.
  void PopupChanged(const std::string& Name, const QWidget* Window, bool Shown) {
    if (!Shown) return PrintLine("popup close " + Name);
    const QPoint At = FRibbon->mapFromGlobal(Window->pos());
    PrintLine("popup open " + Name + " " + std::to_string(At.x()) + " " + std::to_string(At.y()) + " " +
              std::to_string(Window->width()) + " " + std::to_string(Window->height()));
    Schedule();
  }

  /// Prints chunk popups and the windows of menus other than drop-downs (context menus,
  /// toolbar submenus) as they show and go; drop-down windows announce themselves.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::Show && Event->type() != QEvent::Hide) return false;
    const bool Shown = Event->type() == QEvent::Show;
    if (auto* Popup = dynamic_cast<TVeskRibbonChunkPopup*>(Watched)) {
      PopupChanged(NameOf(Popup->Chunk()), Popup, Shown);
    } else if (auto* Window = dynamic_cast<TTBXPopupWindow*>(Watched); Window && !dynamic_cast<TvskPopupWindow*>(Window)) {
      // A menu's first window shows its root item, which the popup menu holds.
      TComponent* Holder = Window->Item()->HolderComponent();
      // A themed context menu first prints the line every context menu prints.
      if (Shown && dynamic_cast<TCustomPopupMenu*>(Holder)) PrintLine("popup " + NameOf(Holder));
      PopupChanged(NameOf(Holder ? Holder : Window->Item()), Window, Shown);
    }
    return false;
  }

private:
  void Schedule() {
    if (FScheduled) return;
    FScheduled = true;
    QTimer::singleShot(0, this, [this] {
      FScheduled = false;
      Next();
    });
  }

  void Next() {
    // A press that closed a popup takes effect before the next step; it may open another
    // popup, inside whose loop the script then goes on.
    QCoreApplication::sendPostedEvents();
    // Once the trace cannot be written the rest of the script has nothing to show.
    if (FNext < FSteps.size() && !OutputFailed()) {
      Run(FSteps[FNext++]);  // may run a popup's loop, inside which the later steps run
      if (BeforeEachLine) BeforeEachLine();
      Schedule();
      return;
    }
    // The script is over: a menu or popup still open closes, and the step that opened it
    // returns (a menu first: it may have opened from the popup).
    if (TTBPopupChain* Menu = OpenMenu()) return Menu->CloseAll(nullptr);
    if (TVeskRibbonChunkPopup* Popup = OpenChunkPopup()) return Popup->ClosePopup();
    if (FDone) FDone->quit();
  }

  void Run(const TStep& Step) {
    const QPoint Global = FRibbon->mapToGlobal(Step.P);
    QPoint Local;
    QWindow* Window = WindowAt(Global, Local);
    switch (Step.Kind) {
      case TStep::Move:
        SetCursor(Global);
        // Outside its windows the offscreen platform reports no moves; a held button or an
        // open popup or menu keeps the pointer, so the move is delivered to the window.
        if ((FHeld != Qt::NoButton || QWidget::mouseGrabber() || QApplication::activePopupWidget()) &&
            !Window->geometry().contains(Global))
          QTest::mouseMove(Window, Local);
        break;
      case TStep::Press:
      case TStep::Release:
        if (QCursor::pos() != Global) SetCursor(Global);  // the pointer goes there first
        if (Step.Kind == TStep::Press) {
          FHeld |= Step.Button;
          QTest::mousePress(Window, Step.Button, {}, Local);
        } else {
          FHeld &= ~Step.Button;
          QTest::mouseRelease(Window, Step.Button, {}, Local);
        }
        break;
      case TStep::Wheel: {
        if (QCursor::pos() != Global) SetCursor(Global);
        QWheelEvent Turn(Local, Global, {}, {0, Step.Delta}, FHeld, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Window, &Turn);
        break;
      }
      case TStep::Hint:
        if (QCursor::pos() != Global) SetCursor(Global);
        RequestHint(Global);
        break;
      case TStep::Leave:
        SetCursor(ParkingPoint());
        break;
      case TStep::Key:
      case TStep::Char:
        Type(Step, FForm);
        break;
    }
    QCoreApplication::processEvents();
  }

  /// The window under the point: an open menu's window where it is (the deepest first), an
  /// open chunk popup where it is, else the form's.
  QWindow* WindowAt(QPoint Global, QPoint& Local) const {
    QWidget* W = FForm;
    if (TVeskRibbonChunkPopup* Popup = OpenChunkPopup(); Popup && Popup->geometry().contains(Global)) W = Popup;
    if (TTBPopupChain* Menu = OpenMenu())
      for (int I = Menu->WindowCount(); I-- > 0;)
        if (TTBXPopupWindow* Window = Menu->Windows(I); Window->isVisible() && Window->geometry().contains(Global)) {
          W = Window;
          break;
        }
    Local = W->mapFromGlobal(Global);
    return W->windowHandle();
  }

  /// The tooltip request Qt sends to the widget under a resting pointer; while a popup holds
  /// the pointer, only the popup's own area asks.
  void RequestHint(QPoint Global) {
    QWidget* Target = QApplication::widgetAt(Global);
    if (TVeskRibbonChunkPopup* Popup = OpenChunkPopup())
      Target = Popup->geometry().contains(Global) ? Popup : nullptr;
    if (Target) {
      QHelpEvent Request(QEvent::ToolTip, Target->mapFromGlobal(Global), Global);
      QCoreApplication::sendEvent(Target, &Request);
    } else {
      HideCurrentHint();
    }
    auto* Window = dynamic_cast<TVeskSuperTooltipWindow*>(CurrentHintWindow());
    const TVeskSuperTooltip* Tooltip = Window ? Window->Data() : nullptr;
    if (!Tooltip || !Tooltip->OwnerItem()) return PrintLine("hint none");
    // The title comes from the description: quoted and escaped, it stays one line of the trace.
    PrintLine("hint " + NameOf(Tooltip->OwnerItem()) + " " + Quoted(WideToUtf8(Window->Title()), '"') + " " +
              std::to_string(Window->width()) + " " + std::to_string(Window->height()));
  }

  QPoint ParkingPoint() const {
    return FForm->frameGeometry().bottomRight() + QPoint(ParkingDistance, ParkingDistance);
  }
  static void SetCursor(QPoint Global) {
    QCursor::setPos(Global);
    QCoreApplication::processEvents();
  }

  TForm* FForm;
  TVeskRibbon* FRibbon;
  std::vector<TStep> FSteps;
  size_t FNext = 0;
  bool FScheduled = false;
  QEventLoop* FDone = nullptr;
  Qt::MouseButtons FHeld = Qt::NoButton;
};

int RunPlay(const TArgs& Args) {
  std::string File, WidthText, TabText;
  for (size_t I = 0; I < Args.size(); ++I) {
    if (Args[I] == "--width" || Args[I] == "--tab") {
      if (I + 1 >= Args.size()) return UsageError(Args[I] + " needs a value");
      std::string& Value = Args[I] == "--width" ? WidthText : TabText;
      Value = Args[++I];
    } else if (Args[I].rfind("--", 0) == 0) {
      return UsageError("play: unknown option " + Args[I]);
    } else if (File.empty()) {
      File = Args[I];
    } else {
      return UsageError("play takes one FILE");
    }
  }
  if (File.empty()) return UsageError("play needs a FILE");
  int Width = 0, Tab = 0;
  if (WidthText.empty()) return UsageError("play needs --width W");
  if (!ParseInt(WidthText, Width) || Width < 1 || Width > MaxWidth)
    return UsageError("--width must be a whole number from 1 to " + std::to_string(MaxWidth) + ": " + WidthText);
  if (!TabText.empty() && (!ParseInt(TabText, Tab) || Tab < 0))
    return UsageError("--tab must be a tab index (0 or more): " + TabText);

  std::vector<TStep> Steps;
  if (!ParseScript(std::cin, Steps)) return 2;

  // Shortcuts are on unless the description turns them off: on before its properties are read.
  auto Loaded = LoadDescription(File, [](TComponent* Created) {
    if (auto* R = As<TVeskRibbon>(Created)) R->SetProcessShortCuts(true);
  });
  if (!Loaded) return 1;
  auto* Form = As<TForm>(Loaded->Root);
  TVeskRibbon* Ribbon = nullptr;
  if (Form)
    for (int K = 0; K < Form->ComponentCount() && !Ribbon; ++K) Ribbon = As<TVeskRibbon>(Form->Components(K));
  if (!Ribbon) {
    Report(File + ": no ribbon on a form");
    return 1;
  }

  qInstallMessageHandler(QuietHandler);
  Form->SetBounds(0, 0, Form->Width(), Form->Height());
  Form->SetClientWidth(Width);
  if (Ribbon->Width() != Width) Ribbon->SetWidth(Width);
  if (!TabText.empty()) {
    // An index that names no tab would be stored as it is; refuse it here.
    if (Ribbon->IsValidTabIndex(Tab)) Ribbon->SetTabIndex(Tab);
    if (!Ribbon->IsValidTabIndex(Tab) || Ribbon->TabIndex() != Tab)
      return UsageError("--tab " + TabText + ": the ribbon has no visible tab with that index");
  }
  Form->Show();
  if (!QTest::qWaitForWindowExposed(Form)) {
    Report(File + ": the window did not show");
    return 1;
  }

  // Shortcuts act on the active form.
  Form->activateWindow();
  if (!QTest::qWaitForWindowActive(Form)) Report(File + ": the window did not become active");

  TPlayer Player(Form, Ribbon, std::move(Steps));
  Player.Park();
  int PrintedTab = Ribbon->TabIndex();
  BeforeEachLine = [&] {
    if (Ribbon->TabIndex() == PrintedTab) return;
    PrintedTab = Ribbon->TabIndex();
    PrintLine("tab " + std::to_string(PrintedTab));
  };
  std::string PrintedKeyTips = "keytips off";
  SetKeyTipsListener([&](TVeskRibbonBase* R) {
    if (R != Ribbon) return;
    const std::string Line = KeyTipsLine(Ribbon);
    if (Line == PrintedKeyTips) return;
    PrintedKeyTips = Line;
    PrintLine(Line);
  });
  Application()->OnBeep = [] { PrintLine("beep"); };
  TStatePrinter Printer;
  TMenuCloser Closer(Form);
  qApp->installEventFilter(&Closer);
  qApp->installEventFilter(&Player);
  SetRibbonItemObserver(&Printer);
  const TDropWindowObserver OldDropObserver = SetDropWindowObserver([&Player](TvskPopupWindow* Window, bool Shown) {
    const TComponent* Owner = Window->OwnerComponent();
    Player.PopupChanged(Owner ? NameOf(Owner) : "menu", Window, Shown);
  });
  Form->CallLog().OnCall = [](const std::string& EventName, const WideString&, const std::vector<std::string>& Args) {
    // Drawing and measuring callbacks, and the colour queries of palettes, run whenever a window
    // paints: how often depends on the platform, not on the script.
    if (EventName.starts_with("OnDraw") || EventName.starts_with("OnMeasure") || EventName == "OnGetColorInfo")
      return;
    PrintLine(FormatCall(EventName, Args));
  };
  Player.Play();
  if (BeforeEachLine) BeforeEachLine();
  SetKeyTipsListener(nullptr);
  Application()->OnBeep = nullptr;
  BeforeEachLine = nullptr;
  SetRibbonItemObserver(nullptr);
  SetDropWindowObserver(OldDropObserver);
  Form->CallLog().OnCall = nullptr;
  qApp->removeEventFilter(&Player);
  qApp->removeEventFilter(&Closer);
  return 0;
}

const TCommandRegistration Registration(
    "play", "FILE --width W [--tab I] < SCRIPT   drive the ribbon with pointer events; print handler calls and "
            "state changes",
    RunPlay);

}  // namespace
}  // namespace vesk::tool
