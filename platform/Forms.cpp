#include <VeskRibbon/Forms.h>

#include <VeskRibbon/Hints.h>

#include <QApplication>
#include <QCloseEvent>
#include <QPalette>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <cstdio>

namespace vesk {

// ---------------------------------------------------------------------------
// Recorded handler calls
// ---------------------------------------------------------------------------

void TCallLog::RecordCall(const std::string& EventName, const WideString& MethodName,
                          const std::vector<std::string>& Args) {
  std::string Line = EventName + ": " + WideToUtf8(MethodName) + "(";
  for (size_t I = 0; I < Args.size(); ++I) Line += (I ? ", " : "") + Args[I];
  Line += ")";
  // The line is stored before the listeners run, so a listener that reads Lines() already finds
  // this call in it.
  FLines.push_back(Line);
  if (OnRecord) OnRecord(Line);
  if (OnCall) OnCall(EventName, MethodName, Args);
}

// ---------------------------------------------------------------------------
// TForm
// ---------------------------------------------------------------------------

std::string FormatEventArg(TCloseAction Action) {
  // The ordinal indexes the name list, so the names in VESK_ENUM_INFO must keep the order of the
  // enumerators: caFree is 2 and gives the third name.
  return TEnumTraits<TCloseAction>::Info().Names[static_cast<size_t>(Action)];
}

static void DefineForm(TPropList& L) {
  // Inherits the table of TComponent, not of TCustomControl, so a control property is published
  // here only if it is listed below. The order of these calls is the table order, which
  // descriptions are written in.
  TPropBuilder<TForm>(L).Inherit(TComponent::StaticClass());
  PublishControlProps(L, {"Left", "Top", "ClientWidth", "ClientHeight", "Caption", "Color", "DoubleBuffered",
                          "Font", "Hint", "ShowHint", "PopupMenu"});
  TPropBuilder<TForm>(L)
      .Event("OnClose", &TForm::OnClose)
      .Event("OnCreate", &TForm::OnCreate)
      .Event("OnHide", &TForm::OnHide)
      .Event("OnShow", &TForm::OnShow);
  PublishControlProps(L, {"OnClick", "OnDblClick", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
                          "OnMouseMove", "OnMouseUp", "OnMouseWheel", "OnResize"});
}
VESK_IMPLEMENT_COMPONENT(TForm, TCustomControl, DefineForm)

namespace {
enum { DefaultClientWidth = 320, DefaultClientHeight = 240 };
}

TForm::TForm(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(ControlStyle() + TControlStyle{TControlStyleFlag::csAcceptsControls});
  SetParentColor(false);
  SetParentFont(false);
  SetParentShowHint(false);
  SetVisible(false);  // a form shows when asked
  resize(DefaultClientWidth, DefaultClientHeight);
}

TForm::~TForm() = default;

// The test is for the exact class, so a descendant starts with recording off. It overwrites the
// flag, so SetRecordsHandlers has a lasting effect only after this has run.
void TForm::AfterConstruction() {
  TCustomControl::AfterConstruction();
  // Only the generic form takes handler names no class publishes.
  FRecordsHandlers = ClassType() == &TForm::StaticClass();
}

TMethodRecorder* TForm::MethodRecorder() const { return FRecordsHandlers ? &FCallLog : nullptr; }

void TForm::DoCreate() {
  if (FCreated) return;
  // Set before the event fires, so a handler that leads back here cannot fire OnCreate a second
  // time.
  FCreated = true;
  OnCreate(this);
}

void TForm::Close() { close(); }

void TForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Parentless components are reported only when the form is itself the root being walked; for
  // another root it reports just what the base class does.
  if (Root == this)
    for (int I = 0; I < ComponentCount(); ++I)
      if (TComponent* C = Components(I); !C->HasParent()) Proc(C);
  TCustomControl::GetChildren(Proc, Root);
}

void TForm::Loaded() {
  TCustomControl::Loaded();
  // One component still loading is enough to hold OnCreate back. FCreated stays false then, so a
  // later DoCreate still fires it.
  for (int I = 0; I < ComponentCount(); ++I)
    if (Components(I)->IsLoading()) return;
  DoCreate();
}

void TForm::CaptionChanged() {
  setWindowTitle(QString::fromStdU16String(Caption()));
  TCustomControl::CaptionChanged();
}

bool TForm::event(QEvent* Event) {
  const bool Result = TCustomControl::event(Event);
  // Spontaneous events come from the window system, for instance when the user minimises or
  // restores the window; skipping them leaves OnShow and OnHide to changes the program makes.
  if (!IsDestroying() && !Event->spontaneous()) {
    if (Event->type() == QEvent::Show) Guarded([this] { OnShow(this); });
    else if (Event->type() == QEvent::Hide) Guarded([this] { OnHide(this); });
  }
  return Result;
}

void TForm::closeEvent(QCloseEvent* Event) {
  // The starting value decides when OnClose leaves Action alone: the window hides and the form
  // lives on.
  TCloseAction Action = TCloseAction::caHide;
  Guarded([&] { OnClose(this, Action); });
  switch (Action) {
    case TCloseAction::caNone: Event->ignore(); return;
    case TCloseAction::caMinimize: Event->ignore(); showMinimized(); return;
    // Deletion waits for the event loop because the form is still inside its own close event here.
    case TCloseAction::caFree: Event->accept(); deleteLater(); return;
    case TCloseAction::caHide: Event->accept(); return;
  }
}

// ---------------------------------------------------------------------------
// TApplication
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_COMPONENT(TApplication, TComponent, nullptr)

TApplication* Application() {
  // Lives as long as the process: controls report to it until the very end.
  static TApplication* App = TApplication::Create(nullptr);
  return App;
}

TRect MonitorWorkArea(TPoint P) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
  const QPoint At(P.X, P.Y);
  QScreen* Screen = QGuiApplication::screenAt(At);
  if (!Screen) {
    // Off every monitor: take the one whose area is nearest to the point.
    long long Best = -1;
    for (QScreen* S : QGuiApplication::screens()) {
      // Measures the squared distance from the point to the screen's rectangle, 0 along an axis
      // where the point lies within it. For a 1920 x 1080 screen at the origin, right is 1919 and
      // bottom 1079, so (2000, 1100) gives 81 * 81 + 21 * 21 = 7002. On a tie the screen listed
      // first wins.
      const QRect G = S->geometry();
      const long long DX = At.x() < G.left() ? G.left() - At.x() : (At.x() > G.right() ? At.x() - G.right() : 0);
      const long long DY = At.y() < G.top() ? G.top() - At.y() : (At.y() > G.bottom() ? At.y() - G.bottom() : 0);
      const long long D = DX * DX + DY * DY;
      if (Best < 0 || D < Best) {
        Best = D;
        Screen = S;
      }
    }
  }
  if (!Screen) return {};
  const QRect A = Screen->availableGeometry();
  return Bounds(A.x(), A.y(), A.width(), A.height());
}

void TApplication::SetShowHint(bool Value) {
  FShowHint = Value;
  if (!Value) CancelHint();
}

namespace {
TColor PaletteColor(QPalette::ColorRole Role) {
  const QColor C = QGuiApplication::palette().color(QPalette::Active, Role);
  return static_cast<TColor>(uint32_t(C.red()) | (uint32_t(C.green()) << 8) | (uint32_t(C.blue()) << 16));
}
}  // namespace

namespace {
// The application object hears of a new palette at once, also before its loop runs (widgets
// hear of it only later, through their own palette events).
class TPaletteWatch : public QObject {
public:
  std::vector<std::pair<const void*, std::function<void()>>> Watches;
  bool Installed = false;

  bool eventFilter(QObject* Object, QEvent* Event) override {
    if (Object == QCoreApplication::instance() && Event->type() == QEvent::ApplicationPaletteChange) {
      // a watch may end or begin while the others run: each runs if it is still there
      std::vector<const void*> Owners;
      for (const auto& W : Watches) Owners.push_back(W.first);
      for (const void* Owner : Owners) {
        auto It = std::find_if(Watches.begin(), Watches.end(), [&](const auto& W) { return W.first == Owner; });
        if (It == Watches.end()) continue;
        const std::function<void()> Fn = It->second;
        GuardEvent(nullptr, Fn);
      }
    }
    return false;
  }
};

TPaletteWatch& PaletteWatch() {
  static TPaletteWatch* Watch = new TPaletteWatch;  // lives as long as the process
  return *Watch;
}
}  // namespace

void TApplication::WatchPalette(const void* Owner, std::function<void()> Fn) {
  TPaletteWatch& W = PaletteWatch();
  if (!W.Installed && QCoreApplication::instance()) {
    QCoreApplication::instance()->installEventFilter(&W);
    W.Installed = true;
  }
  for (auto& Entry : W.Watches)
    if (Entry.first == Owner) {
      Entry.second = std::move(Fn);
      return;
    }
  W.Watches.emplace_back(Owner, std::move(Fn));
}

void TApplication::UnwatchPalette(const void* Owner) {
  std::erase_if(PaletteWatch().Watches, [&](const auto& W) { return W.first == Owner; });
}

TColor TApplication::PaletteWindowColor() const { return PaletteColor(QPalette::Window); }

TColor TApplication::PaletteHighlightColor() const { return PaletteColor(QPalette::Highlight); }

void TApplication::CancelHint() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  HideCurrentHint();
  QToolTip::hideText();
}

void TApplication::SetMainForm(TForm* Value) {
  if (Value == FMainForm) return;
  // The old form's notification is withdrawn before the new one is requested; Notification relies
  // on the request to clear FMainForm when the form goes away.
  if (FMainForm) FMainForm->RemoveFreeNotification(this);
  FMainForm = Value;
  if (Value) Value->FreeNotification(this);
}

void TApplication::Notification(TComponent* Component, TOperation Operation) {
  TComponent::Notification(Component, Operation);
  if (Operation == TOperation::opRemove && Component == FMainForm) FMainForm = nullptr;
}

void TApplication::HandleException(const std::exception& E, TObject* Sender) noexcept {
  // An exception thrown by OnException must not leave this noexcept function, which would end the
  // program. It is printed, and control then falls through to print the original one too.
  try {
    if (OnException) {
      OnException(Sender, E);
      return;
    }
  } catch (const std::exception& Inner) {
    std::fprintf(stderr, "Exception in the exception handler: %s\n", Inner.what());
  } catch (...) {
    std::fprintf(stderr, "Exception in the exception handler\n");
  }
  std::string Where;
  if (auto* C = As<TComponent>(Sender)) Where = " in " + (C->Name().empty() ? WideToUtf8(C->ClassName()) : WideToUtf8(C->Name()));
  else if (Sender) Where = " in a " + WideToUtf8(Sender->ClassName());
  std::fprintf(stderr, "Exception%s: %s\n", Where.c_str(), E.what());
}

void TApplication::Beep() {
  if (OnBeep) OnBeep();
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

void TApplication::HookMainWindow(TWindowHook Hook) {
  if (!Hook) return;
  FWindowHooks.push_back(Hook);
  UpdateMessageRetrieval();
}

void TApplication::UnhookMainWindow(TWindowHook Hook) {
  // Removes only the earliest matching entry, so a hook added twice needs two calls. An unknown
  // hook changes nothing.
  auto It = std::find(FWindowHooks.begin(), FWindowHooks.end(), Hook);
  if (It == FWindowHooks.end()) return;
  FWindowHooks.erase(It);
  UpdateMessageRetrieval();
}

bool TApplication::DispatchToWindowHooks(TMessage& Message) {
  // A hook may add or remove hooks: walk a copy, skipping those removed meanwhile.
  const std::vector<TWindowHook> Hooks = FWindowHooks;
  // If the first hook removes the second, the second is not called for this message; a hook added
  // during the walk first sees the next message.
  for (TWindowHook Hook : Hooks)
    if (std::find(FWindowHooks.begin(), FWindowHooks.end(), Hook) != FWindowHooks.end() && Hook(Message)) return true;
  return false;
}

TForm* ActiveForm() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  auto* F = dynamic_cast<TForm*>(QApplication::activeWindow());
  return F && !F->IsDestroying() ? F : nullptr;
}

TForm* GetParentForm(const TControl* Control) {
  if (!Control) return nullptr;
  auto* F = dynamic_cast<TForm*>(Control->window());
  // A form already being destroyed counts as none, so callers don't get one that is half torn
  // down.
  return F && !F->IsDestroying() ? F : nullptr;
}

TTopWindow* ActiveWindow() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  return TopWindowOf(QApplication::activeWindow());
}

bool IsWindowEnabled(const TTopWindow* Window) {
  // Windows are widgets underneath; the suite only ever has them from TopWindowOf.
  const auto* Top = reinterpret_cast<const QWidget*>(Window);
  if (!Top || !Top->isEnabled()) return false;
  const QWidget* Modal = qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::activeModalWidget() : nullptr;
  // While a modal window is up, only that window passes; others fail even though their own enabled
  // flag is set.
  return !Modal || Modal->window() == Top;
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

int TApplication::Run() {
  if (!QCoreApplication::instance()) return 0;
  return QCoreApplication::exec();
}

void TApplication::Terminate() { QCoreApplication::quit(); }

}  // namespace vesk
