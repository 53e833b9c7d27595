// Sections: THintWindow · the current hint (window, hide timer, pointer watch) · requests.

#include <VeskRibbon/Hints.h>

#include <VeskRibbon/Forms.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace vesk {

// ---------------------------------------------------------------------------
// THintWindow
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_COMPONENT(THintWindow, TCustomControl, nullptr)

namespace {
enum { HintMargin = 2, CursorHeight = 20 };
// How long a window's hint shows, as long as Qt shows a short tooltip.
enum { WindowHintTimeout = 10000 };
}  // namespace

// The window refuses focus and lets input through, so the keyboard stays with the control and the
// pointer watch goes on seeing moves over the widgets below.
THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                 Qt::WindowTransparentForInput);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  SetColor(clInfoBk);
  SetVisible(false);
}

// One line of text decides the size: a text of 100 x 13 gives 108 x 17, as each side gets the
// margin plus 2 pixels and top and bottom just the margin. MaxWidth of 0 or less sets no limit; a
// cap narrows the width and leaves the height as it is.
TRect THintWindow::CalcHintRect(int MaxWidth, const WideString& Hint, TObject*) {
  const TSize S = Canvas()->TextExtent(Hint);
  const int W = S.cx + 2 * HintMargin + 4;
  return {0, 0, MaxWidth > 0 ? std::min(W, MaxWidth) : W, S.cy + 2 * HintMargin};
}

// The caption is set before showing because Paint draws Caption().
void THintWindow::ActivateHint(const TRect& Rect, const WideString& Hint) {
  SetCaption(Hint);
  ShowAt(Rect);
}

void THintWindow::ActivateHintData(const TRect& Rect, const WideString& Hint, TObject*) { ActivateHint(Rect, Hint); }

void THintWindow::ShowAt(const TRect& Rect) {
  SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
  SetVisible(true);
  raise();
  Invalidate();
}

// The brush is cleared so that the text gets no box of its own behind it, then set solid again for
// the next FillRect. The text offset matches the padding CalcHintRect adds on the left and top.
void THintWindow::Paint() {
  TCanvas* C = Canvas();
  C->Brush()->SetColor(Color());
  C->FillRect(ClientRect());
  C->Brush()->SetStyle(TBrushStyle::bsClear);
  C->TextOut(HintMargin + 2, HintMargin, Caption());
  C->Brush()->SetStyle(TBrushStyle::bsSolid);
}

// ---------------------------------------------------------------------------
// The current hint
// ---------------------------------------------------------------------------

namespace {

// Keeps the current hint window and hides it when its time is up, when the pointer leaves
// the request's cursor rectangle, or on any press, wheel turn or key.
class THintState : public QObject {
public:
  QPointer<THintWindow> Window;
  QPointer<TControl> Control;
  QPointer<QWidget> Widget;  // the window of a window's hint, which is no control
  THintInfo Info;
  QTimer HideTimer;
  QMetaObject::Connection ControlGone;
  bool Watching = false;

  THintState() {
    HideTimer.setSingleShot(true);
    connect(&HideTimer, &QTimer::timeout, this, [this] { Hide(); });
  }

  // Reuses the window when its class is exactly Class; otherwise the old one is freed and a new
  // one made without an owner. The caller must have checked that Class descends from THintWindow
  // and has CreateComponent, since the cast and the call are unchecked here.
  THintWindow* WindowOfClass(const TClassInfo* Class) {
    if (Window && Window->ClassType() == Class) return Window;
    if (Window) Window->Free();
    Window = static_cast<THintWindow*>(Class->CreateComponent(nullptr));
    return Window;
  }

  // The filter sits on the application object and so sees events of every widget; it is installed
  // just while a hint needs it. Watching keeps it from being installed or removed twice.
  void Watch(bool On) {
    if (On == Watching) return;
    Watching = On;
    if (On) qApp->installEventFilter(this);
    else qApp->removeEventFilter(this);
  }

  // May be called at any time, also with nothing shown. Window, Control and Info are kept.
  void Hide() {
    HideTimer.stop();
    Watch(false);
    if (Window) Window->SetVisible(false);
  }

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    switch (Event->type()) {
      case QEvent::MouseMove: {
        if (!Watched->isWidgetType()) break;
        const QPoint G = static_cast<QMouseEvent*>(Event)->globalPosition().toPoint();
        if (Widget) {
          const QPoint L = Widget->mapFromGlobal(G);
          if (!Info.CursorRect.Contains({L.x(), L.y()})) Hide();
        } else if (!Control || !Info.CursorRect.Contains(Control->ScreenToClient({G.x(), G.y()}))) {
          Hide();
        }
        break;
      }
      case QEvent::Hide:
        if (Widget && Watched == Widget.data()) Hide();
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
        Hide();
        break;
      default:
        break;
    }
    return false;
  }
};

QPointer<THintState> TheState;

// The hint window is a top-level window of no owner: it goes while the application object is
// still whole (its post routines run before its widgets are torn down).
void FreeHintWindow() {
  if (TheState && TheState->Window) TheState->Window->Free();
}

THintState& State() {
  // Created with the first hint; lives until the application object goes.
  if (!TheState) {
    TheState = new THintState;
    TheState->setParent(QCoreApplication::instance());
    qAddPostRoutine(FreeHintWindow);
  }
  return *TheState;
}

// Asks whether a QApplication exists, not whether the state was made: State() makes it on demand.
bool HaveState() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

THintWindow* CurrentHintWindow() {
  if (!HaveState()) return nullptr;
  THintState& S = State();
  return S.Window && S.Window->isVisible() ? S.Window.data() : nullptr;
}

const THintInfo* CurrentHintInfo() {
  if (!CurrentHintWindow()) return nullptr;
  THintState& S = State();
  // The stored record holds a plain pointer, so it is refreshed from the guarded one, which turns
  // null with the control.
  S.Info.HintControl = S.Control;
  return &S.Info;
}

void HideCurrentHint() {
  if (HaveState()) State().Hide();
}

// ---------------------------------------------------------------------------
// Requests
// ---------------------------------------------------------------------------

namespace {
const TClassInfo* TheMenuHintWindowClass = nullptr;
}  // namespace

void SetMenuHintWindowClass(const TClassInfo* Class) {
  if (Class && (!Class->InheritsFrom(&THintWindow::StaticClass()) || !Class->CreateComponent))
    throw Exception(u"The hint window class " + Utf8ToWide(Class->Name) + u" is no hint window");
  TheMenuHintWindowClass = Class;
}

const TClassInfo* MenuHintWindowClass() { return TheMenuHintWindowClass; }

bool ShowWindowHint(QWidget* Window, const WideString& Text, const TRect& Area, TPoint Global) {
  if (!Window || !TheMenuHintWindowClass || Text.empty() || !HaveState()) return false;
  THintState& S = State();
  S.Hide();
  THintWindow* Hint = S.WindowOfClass(TheMenuHintWindowClass);
  S.Control = nullptr;
  S.Widget = Window;
  S.Info = THintInfo{};
  S.Info.HintWindowClass = TheMenuHintWindowClass;
  S.Info.HintStr = Text;
  S.Info.CursorRect = Area;
  S.Info.CursorPos = Global;
  S.Info.HintPos = {Global.X, Global.Y + CursorHeight};
  S.Info.HintMaxWidth = MonitorWorkArea(Global).Width();
  S.Info.HideTimeout = WindowHintTimeout;
  QObject::disconnect(S.ControlGone);
  S.ControlGone = QObject::connect(Window, &QObject::destroyed, &S, [&S] { S.Hide(); });
  const TRect R = Hint->CalcHintRect(S.Info.HintMaxWidth, Text, nullptr).Offset(S.Info.HintPos.X, S.Info.HintPos.Y);
  Hint->ActivateHintData(R, Text, nullptr);
  if (!Hint->isVisible()) return true;
  S.Watch(true);
  S.HideTimer.start(S.Info.HideTimeout);
  return true;
}

bool ShowControlHint(TControl* Control, TPoint ClientPos) {
  THintInfo Info;
  Info.HintControl = Control;
  Info.CursorPos = ClientPos;
  Info.CursorRect = Control->ClientRect();
  const TPoint Screen = Control->ClientToScreen(ClientPos);
  Info.HintPos = {Screen.X, Screen.Y + CursorHeight};
  Info.HintMaxWidth = MonitorWorkArea(Screen).Width();
  const WideString& Hint = Control->Hint();
  Info.HintStr = Hint.substr(0, Hint.find(u'|'));
  if (!Control->HintShow(Info)) {
    HideCurrentHint();
    return true;
  }
  if (!Info.HintWindowClass) {
    HideCurrentHint();
    return false;
  }
  if (!Info.HintWindowClass->InheritsFrom(&THintWindow::StaticClass()) || !Info.HintWindowClass->CreateComponent)
    throw Exception(u"The hint window class " + Utf8ToWide(Info.HintWindowClass->Name) + u" is no hint window");
  THintState& S = State();
  S.Hide();
  THintWindow* Window = S.WindowOfClass(Info.HintWindowClass);
  S.Control = Control;
  S.Widget = nullptr;
  S.Info = Info;
  // What the window shows belongs to the control: it goes with it.
  QObject::disconnect(S.ControlGone);
  S.ControlGone = QObject::connect(Control, &QObject::destroyed, &S, [&S] { S.Hide(); });
  TRect R = Window->CalcHintRect(Info.HintMaxWidth, Info.HintStr, Info.HintData);
  R = R.Offset(Info.HintPos.X, Info.HintPos.Y);
  Window->ActivateHintData(R, Info.HintStr, Info.HintData);
  if (!Window->isVisible()) return true;
  S.Watch(true);
  if (Info.HideTimeout > 0) S.HideTimer.start(Info.HideTimeout);
  return true;
}

}  // namespace vesk
