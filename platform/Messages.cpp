#include <VeskRibbon/Messages.h>

#include <VeskRibbon/Controls.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Keys.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QWheelEvent>

#include <vector>

namespace vesk {

namespace {

TMessageListener Listener = nullptr;

// The keyboard state of the key message being handled; nested while a handler runs a loop.
struct TKeyState {
  bool Set = false;
  TShiftState Shift;
};
TKeyState CurrentKeyState;

class TKeyStateScope {
public:
  explicit TKeyStateScope(TShiftState Shift) : FSaved(CurrentKeyState) { CurrentKeyState = {true, Shift}; }
  ~TKeyStateScope() { CurrentKeyState = FSaved; }
  TKeyStateScope(const TKeyStateScope&) = delete;
  TKeyStateScope& operator=(const TKeyStateScope&) = delete;

private:
  TKeyState FSaved;
};

/// The innermost control around W, or nullptr.
TControl* ControlOf(QWidget* W) {
  for (; W; W = W->parentWidget())
    if (auto* C = dynamic_cast<TControl*>(W)) return C;
  return nullptr;
}

bool IsPrintable(char16_t C) { return C >= 0x20 && C != 0x7F; }

/// Watches the application's input and turns each key press, key release, wheel turn and
/// button press into messages once, when Qt first delivers it (an input event a widget ignores
/// goes on to its parents as the same event, which is no new input); and a top-level window's
/// loss of activation into its message.
class TMessagePump : public QObject {
public:
  bool Installed = false;

  bool eventFilter(QObject* Receiver, QEvent* Event) override {
    const QEvent::Type Type = Event->type();
    if (Type == QEvent::WindowDeactivate) return Deactivated(Receiver);
    const bool Press = Type == QEvent::MouseButtonPress || Type == QEvent::MouseButtonDblClick;
    if (Type != QEvent::KeyPress && Type != QEvent::KeyRelease && Type != QEvent::Wheel && !Press) return false;
    // Windows get the input before their widgets, as the same event: the widget's turn counts.
    auto* Widget = qobject_cast<QWidget*>(Receiver);
    if (!Widget || PassedOn(Widget, static_cast<QInputEvent*>(Event))) return false;
    std::vector<TMsg> Messages;
    if (Type == QEvent::Wheel) TranslateWheel(static_cast<QWheelEvent*>(Event), Messages);
    else if (Press) TranslatePress(static_cast<QMouseEvent*>(Event), Messages);
    else TranslateKey(static_cast<QKeyEvent*>(Event), Messages);
    TControl* Control = ControlOf(Widget);
    TTopWindow* Window = TopWindowOf(Widget);
    for (TMsg& M : Messages) {
      M.Control = Control;
      M.Window = Window;
    }
    QPointer<QWidget> Alive(Widget);
    const bool Swallowed = Dispatch(Messages);
    // A handler that destroyed the receiver leaves nothing to deliver to.
    if (Swallowed || !Alive) {
      Event->accept();
      return true;
    }
    return false;
  }

private:
  /// True when Event is the one just seen, on its way from the widget that ignored it to a
  /// parent.
  bool PassedOn(QWidget* Widget, QInputEvent* Event) {
    const bool IsKey = Event->type() == QEvent::KeyPress || Event->type() == QEvent::KeyRelease;
    const int Key = IsKey ? static_cast<QKeyEvent*>(Event)->key() : 0;
    const bool Same = Event == FLastEvent && Event->type() == FLastType && Key == FLastKey &&
                      Event->timestamp() == FLastTimestamp && FLastReceiver && Widget != FLastReceiver &&
                      Widget->isAncestorOf(FLastReceiver);
    FLastEvent = Event;
    FLastType = Event->type();
    FLastKey = Key;
    FLastTimestamp = Event->timestamp();
    FLastReceiver = Widget;
    return Same;
  }

  void TranslateKey(QKeyEvent* K, std::vector<TMsg>& Out) {
    const Qt::KeyboardModifiers Mods = K->modifiers();
    const bool IsAlt = K->key() == Qt::Key_Alt;
    const bool Press = K->type() == QEvent::KeyPress;
    const bool Ctrl = Mods & Qt::ControlModifier;
    // Qt reports a modifier key's own bit inconsistently across platforms: Alt itself is held
    // on its press and up on its release.
    const bool Alt = IsAlt ? Press : bool(Mods & Qt::AltModifier);
    TShiftState Shift = ShiftStateFromQt(Mods & (Qt::ShiftModifier | Qt::ControlModifier));
    if (Alt) Shift.Include(TShiftStateFlag::ssAlt);
    const bool Sys = Alt && !Ctrl;
    const uint16_t VK = QtKeyToVirtualKey(K->key(), Mods & Qt::KeypadModifier);
    TMsg M;
    M.Shift = Shift;
    if (Press) {
      if (IsAlt) FAltAlone = FAltAlone || !K->isAutoRepeat();
      else FAltAlone = false;
      M.KeyData = 1 | (Alt ? KeyDataAltDown : 0) | (K->isAutoRepeat() ? KeyDataPreviousDown : 0);
      if (VK) {
        M.Message = Sys ? WM_SYSKEYDOWN : WM_KEYDOWN;
        M.CharCode = VK;
        Out.push_back(M);
      }
      // Ctrl turns letters into control characters; with Alt too it is AltGr, which types.
      if (Ctrl && !Alt) return;
      M.Message = Sys ? WM_SYSCHAR : WM_CHAR;
      for (QChar C : K->text())
        if (IsPrintable(C.unicode())) {
          M.CharCode = C.unicode();
          Out.push_back(M);
        }
    } else if (VK) {
      M.KeyData = 1 | KeyDataPreviousDown | KeyDataReleased | (Alt ? KeyDataAltDown : 0);
      // Alt released alone is a system key; after another key it is a plain one.
      M.Message = IsAlt ? (FAltAlone ? WM_SYSKEYUP : WM_KEYUP) : (Sys ? WM_SYSKEYUP : WM_KEYUP);
      M.CharCode = VK;
      if (IsAlt) FAltAlone = false;
      Out.push_back(M);
    }
  }

  /// The window has no more keys to give: the one message goes to whoever listens.
  static bool Deactivated(QObject* Receiver) {
    auto* Widget = qobject_cast<QWidget*>(Receiver);
    // Qt tells every widget of the window; the window's own notice is the one.
    if (!Widget || !Widget->isWindow()) return false;
    // A platform that activates every window it shows activates a popup too, which gives the
    // activation straight back (Popups.h): the window keeps the keys.
    if (QWidget* Now = QApplication::activeWindow(); Now && Now != Widget && Now->testAttribute(Qt::WA_ShowWithoutActivating))
      return false;
    std::vector<TMsg> Messages(1);
    Messages[0].Message = CM_DEACTIVATE;
    Messages[0].Control = ControlOf(Widget);
    Messages[0].Window = TopWindowOf(Widget);
    Dispatch(Messages);
    return false;
  }

  static void TranslatePress(QMouseEvent* E, std::vector<TMsg>& Out) {
    TMsg M;
    switch (E->button()) {
      case Qt::LeftButton: M.Message = WM_LBUTTONDOWN; break;
      case Qt::RightButton: M.Message = WM_RBUTTONDOWN; break;
      case Qt::MiddleButton: M.Message = WM_MBUTTONDOWN; break;
      default: return;
    }
    const QPoint P = E->globalPosition().toPoint();
    M.Shift = ShiftStateFromQt(E->modifiers(), E->buttons());
    M.Pt = {P.x(), P.y()};
    Out.push_back(M);
  }

  static void TranslateWheel(QWheelEvent* W, std::vector<TMsg>& Out) {
    const int Delta = W->angleDelta().y();
    if (Delta == 0) return;
    const QPoint P = W->globalPosition().toPoint();
    TMsg M;
    M.Message = WM_MOUSEWHEEL;
    M.WheelDelta = Delta;
    M.Shift = ShiftStateFromQt(W->modifiers(), W->buttons());
    M.Pt = {P.x(), P.y()};
    Out.push_back(M);
  }

  /// Offers the messages in order; true when one was swallowed (the rest are then not made).
  static bool Dispatch(std::vector<TMsg>& Messages) {
    for (TMsg& M : Messages) {
      TKeyStateScope State(M.Shift);
      if (Listener) GuardEvent(nullptr, [&] { Listener(M); });
      if (M.Message == WM_NULL) return true;
      // A popup menu takes the keyboard with its own handling, as its loop does elsewhere.
      if ((M.Message == WM_KEYDOWN || M.Message == WM_SYSKEYDOWN) && !QApplication::activePopupWidget()) {
        TMessage AppKey{CM_APPKEYDOWN, M.CharCode, M.KeyData, 0};
        GuardEvent(nullptr, [&] { Application()->DispatchToWindowHooks(AppKey); });
        if (AppKey.Result != 0) return true;
      }
    }
    return false;
  }

  QEvent* FLastEvent = nullptr;
  QEvent::Type FLastType = QEvent::None;
  int FLastKey = 0;
  quint64 FLastTimestamp = 0;
  QPointer<QWidget> FLastReceiver;
  bool FAltAlone = false;
};

TMessagePump* Pump() {
  // Lives as long as the process; it may be asked for while the application goes down.
  static TMessagePump* P = new TMessagePump;
  return P;
}

}  // namespace

void SetRetrievedMessageListener(TMessageListener L) {
  Listener = L;
  UpdateMessageRetrieval();
}

void UpdateMessageRetrieval() {
  QCoreApplication* App = QCoreApplication::instance();
  if (!App || QThread::currentThread() != App->thread()) return;
  const bool Wanted = Listener || Application()->WindowHookCount() > 0;
  TMessagePump* P = Pump();
  if (Wanted == P->Installed) return;
  P->Installed = Wanted;
  if (Wanted) App->installEventFilter(P);
  else App->removeEventFilter(P);
}

TShiftState KeyboardShiftState() {
  if (CurrentKeyState.Set) return CurrentKeyState.Shift;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
  return ShiftStateFromQt(QGuiApplication::keyboardModifiers());
}

TShiftState KeyDataToShiftState(int32_t KeyData) {
  const TShiftState Held = KeyboardShiftState();
  TShiftState S;
  if (Held.Contains(TShiftStateFlag::ssShift)) S.Include(TShiftStateFlag::ssShift);
  if (Held.Contains(TShiftStateFlag::ssCtrl)) S.Include(TShiftStateFlag::ssCtrl);
  if (KeyData & KeyDataAltDown) S.Include(TShiftStateFlag::ssAlt);
  return S;
}

}  // namespace vesk
