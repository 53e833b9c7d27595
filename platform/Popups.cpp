// Sections: TPopupWindow · mouse capture · the loop's filter · TModalLoop · reposted presses.

#include <VeskRibbon/Popups.h>

#include <VeskRibbon/Keys.h>

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QWindow>

namespace vesk {

// ---------------------------------------------------------------------------
// TPopupWindow
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_COMPONENT(TPopupWindow, TCustomControl, nullptr)

namespace {
// A tool window outside the window manager's care (placed exactly, never activated), above
// every other window.
constexpr Qt::WindowFlags PopupFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                       Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint;
}  // namespace

TPopupWindow::TPopupWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  setWindowFlags(PopupFlags);
  setAttribute(Qt::WA_ShowWithoutActivating);
  // Tooltips of what the popup shows appear although the popup is never the active window.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  SetVisible(false);
}

void TPopupWindow::SetOwnerControl(TControl* Owner) {
  if (Owner == parentWidget()) return;
  setParent(Owner, PopupFlags);  // ParentChange follows
}

void TPopupWindow::closeEvent(QCloseEvent* Event) { Event->ignore(); }

bool TPopupWindow::event(QEvent* Event) {
  if (Event->type() == QEvent::Show && QApplication::activeWindow() != this) FWasActive = QApplication::activeWindow();
  // A platform that activates every window it shows (the offscreen one does) activates the
  // popup too: activation goes straight back, so the active window keeps its focused control
  // and the keyboard.
  if (Event->type() == QEvent::WindowActivate && FWasActive && FWasActive->isVisible()) FWasActive->activateWindow();
  return TCustomControl::event(Event);
}

// ---------------------------------------------------------------------------
// Mouse capture
// ---------------------------------------------------------------------------

namespace {
QPointer<QWidget> GCapture;
}  // namespace

void SetCaptureControl(TControl* Control) {
  if (!Control) return ReleaseCapture();
  if (GCapture && GCapture != Control) GCapture->releaseMouse();
  GCapture = Control;
  Control->grabMouse();
}

TControl* GetCaptureControl() { return dynamic_cast<TControl*>(QWidget::mouseGrabber()); }

void ReleaseCapture() {
  if (GCapture) GCapture->releaseMouse();
  GCapture = nullptr;
}

// ---------------------------------------------------------------------------
// The loop's filter
// ---------------------------------------------------------------------------

namespace {

TPoint ScreenPoint(const QPointF& P) { return {qRound(P.x()), qRound(P.y())}; }

// A press held back until the loop has ended, then delivered to the window at its point.
class TRepostEvent : public QEvent {
public:
  static QEvent::Type Kind() {
    static const auto K = static_cast<QEvent::Type>(QEvent::registerEventType());
    return K;
  }
  TRepostEvent(QEvent::Type MouseType, QPointF Global, Qt::MouseButton Button, Qt::MouseButtons Buttons,
               Qt::KeyboardModifiers Modifiers)
      : QEvent(Kind()), MouseType(MouseType), Global(Global), Button(Button), Buttons(Buttons), Modifiers(Modifiers) {}
  QEvent::Type MouseType;
  QPointF Global;
  Qt::MouseButton Button;
  Qt::MouseButtons Buttons;
  Qt::KeyboardModifiers Modifiers;
};

class TRepostReceiver : public QObject {
public:
  bool event(QEvent* Event) override {
    if (Event->type() != TRepostEvent::Kind()) return QObject::event(Event);
    const auto* R = static_cast<TRepostEvent*>(Event);
    QWindow* Target = QGuiApplication::topLevelAt(R->Global.toPoint());
    if (!Target) return true;  // nothing there: the press is lost, as outside every window
    const QPointF Local = Target->mapFromGlobal(R->Global);
    QMouseEvent Press(R->MouseType, Local, Local, R->Global, R->Button, R->Buttons, R->Modifiers);
    QCoreApplication::sendEvent(Target, &Press);
    return true;
  }
};

TRepostReceiver* RepostReceiver() {
  static QPointer<TRepostReceiver> Receiver;
  if (!Receiver) {
    Receiver = new TRepostReceiver;
    Receiver->moveToThread(QCoreApplication::instance()->thread());
    Receiver->setParent(QCoreApplication::instance());
  }
  return Receiver;
}

}  // namespace

class TModalLoop::TFilter : public QObject {
public:
  TFilter(TControl* Window, THandler Handler) : FWindow(Window), FHandler(std::move(Handler)) {
    // A window destroyed while its loop runs ends the loop, whether or not it was hidden first.
    if (Window) QObject::connect(Window, &QObject::destroyed, this, [this] { End(); });
  }

  QPointer<TControl> FWindow;
  THandler FHandler;
  QEventLoop FLoop;
  int FLevel = 0;  // the thread's event-loop level while the loop runs
  bool FEnded = false;
  std::exception_ptr FError;
  std::unique_ptr<TRepostEvent> FRepost;

  void End() {
    FEnded = true;
    FLoop.exit();
  }

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (FEnded) return false;
    if (Watched == FWindow && Event->type() == QEvent::Hide) {
      End();
      return false;
    }
    // A loop nested in this one (a modal dialog, a menu) handles its own input.
    if (QThread::currentThread()->loopLevel() > FLevel) return false;
    TLoopMessage M;
    if (!Classify(Watched, Event, M)) return false;
    TLoopAction Action = TLoopAction::laDispatch;
    try {
      Action = FHandler(M);
    } catch (...) {
      FError = std::current_exception();
      End();
      return true;
    }
    switch (Action) {
      case TLoopAction::laDispatch: return false;
      case TLoopAction::laDiscard: return Discard(Event);
      case TLoopAction::laDispatchAndEnd: End(); return false;  // the loop returns after the delivery
      case TLoopAction::laEnd: End(); return Discard(Event);
      case TLoopAction::laEndAndRepost:
        if (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick) {
          const auto* Mouse = static_cast<QMouseEvent*>(Event);
          FRepost = std::make_unique<TRepostEvent>(QEvent::MouseButtonPress, Mouse->globalPosition(), Mouse->button(),
                                                   Mouse->buttons(), Mouse->modifiers());
        }
        End();
        return Discard(Event);
    }
    return false;
  }

private:
  static bool Discard(QEvent* Event) {
    // An overridden shortcut comes back as a key press, which the loop then sees.
    if (Event->type() == QEvent::ShortcutOverride) Event->accept();
    return true;
  }

  // Pointer events are judged where Qt delivers them to widgets (after its own routing and
  // capture), everything else at its first receiver.
  static bool Classify(QObject* Watched, QEvent* Event, TLoopMessage& M) {
    switch (Event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove: {
        if (!Watched->isWidgetType()) return false;
        const auto* Mouse = static_cast<QMouseEvent*>(Event);
        M.ScreenPos = ScreenPoint(Mouse->globalPosition());
        if (Event->type() == QEvent::MouseMove) {
          M.Kind = TLoopMessage::lmPointerMove;
          return true;
        }
        // Other buttons pass untouched.
        if (!MouseButtonFromQt(Mouse->button(), M.Button)) return false;
        M.Kind = Event->type() == QEvent::MouseButtonRelease ? TLoopMessage::lmButtonUp : TLoopMessage::lmButtonDown;
        M.Double = Event->type() == QEvent::MouseButtonDblClick;
        return true;
      }
      case QEvent::Wheel:
        M.Kind = TLoopMessage::lmWheel;
        M.ScreenPos = ScreenPoint(static_cast<QWheelEvent*>(Event)->globalPosition());
        return true;
      case QEvent::KeyPress: {
        const auto* Key = static_cast<QKeyEvent*>(Event);
        M.Kind = TLoopMessage::lmKeyDown;
        M.Key = QtKeyToVirtualKey(Key->key(), Key->modifiers() & Qt::KeypadModifier);
        if (const QString Text = Key->text(); !Text.isEmpty() && Text.at(0).isPrint()) M.Char = Text.at(0).unicode();
        return true;
      }
      case QEvent::InputMethod:
        M.Kind = TLoopMessage::lmKeyDown;
        return true;
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
        M.Kind = TLoopMessage::lmKeyOther;
        return true;
      case QEvent::ContextMenu:
      case QEvent::WhatsThis:
      case QEvent::QueryWhatsThis:
        M.Kind = TLoopMessage::lmContextRequest;
        return true;
      case QEvent::ApplicationDeactivate:
        M.Kind = TLoopMessage::lmCancelMode;
        return true;
      default:
        return false;
    }
  }
};

// ---------------------------------------------------------------------------
// TModalLoop
// ---------------------------------------------------------------------------

TModalLoop::TModalLoop(TControl* Window, THandler Handler)
    : FFilter(std::make_unique<TFilter>(Window, std::move(Handler))) {}

TModalLoop::~TModalLoop() = default;

void TModalLoop::End() { FFilter->End(); }

void TModalLoop::Run() {
  TFilter& F = *FFilter;
  if (F.FEnded || !F.FWindow || !F.FWindow->isVisible()) return;
  qApp->installEventFilter(&F);
  struct TRemove {
    TFilter& F;
    ~TRemove() { qApp->removeEventFilter(&F); }
  } Remove{F};
  F.FLevel = QThread::currentThread()->loopLevel() + 1;
  F.FLoop.exec();
  if (F.FRepost) QCoreApplication::postEvent(RepostReceiver(), F.FRepost.release());
  if (F.FError) std::rethrow_exception(std::exchange(F.FError, nullptr));
}

}  // namespace vesk
