#pragma once
// Forms (the roots of descriptions and top-level windows), the record of handler calls that a
// generic form keeps, and the application object.

#include <VeskRibbon/Controls.h>
#include <VeskRibbon/Messages.h>
#include <VeskRibbon/VeskExport.h>

#include <functional>
#include <string>
#include <vector>

namespace vesk {

// ---------------------------------------------------------------------------
// Recorded handler calls
// ---------------------------------------------------------------------------

/// Records calls of handlers that no class publishes, one line per call:
/// "OnClick: ShowTabsClick(ShowTabs)" — the event, the handler and the formatted arguments
/// (the sender's name first).
class VESK_PLATFORM_EXPORT TCallLog : public TMethodRecorder {
public:
  void RecordCall(const std::string& EventName, const WideString& MethodName,
                  const std::vector<std::string>& Args) override;
  const std::vector<std::string>& Lines() const { return FLines; }
  void Clear() { FLines.clear(); }
  /// Called with every new line as it is recorded (a tool prints it at once).
  std::function<void(const std::string& Line)> OnRecord;
  /// Called with every call as it is recorded, in parts: the event, the handler and the
  /// formatted arguments (for tools that print calls in a format of their own).
  std::function<void(const std::string& EventName, const WideString& MethodName,
                     const std::vector<std::string>& Args)>
      OnCall;

private:
  std::vector<std::string> FLines;
};

// ---------------------------------------------------------------------------
// TForm
// ---------------------------------------------------------------------------

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
VESK_ENUM_INFO(TCloseAction, "caNone", "caHide", "caFree", "caMinimize")
using TCloseEvent = TEvent<void(TObject* Sender, TCloseAction& Action)>;
/// Recorded event argument: "caHide".
VESK_PLATFORM_EXPORT std::string FormatEventArg(TCloseAction Action);

/// A top-level window and the root of a description. Its children are laid out by their Align
/// and Anchors whenever its size changes.
///
/// The registered class TForm is the generic form: it accepts any handler name in an event
/// line and records each call in CallLog(). A derived form class publishes its real handlers
/// (PublishMethod) and accepts no others, unless SetRecordsHandlers(true) is called.
class VESK_PLATFORM_EXPORT TForm : public TCustomControl {
  Q_OBJECT
  VESK_COMPONENT(TForm, TCustomControl)
public:
  ~TForm() override;
  void AfterConstruction() override;

  bool RecordsHandlers() const { return FRecordsHandlers; }
  void SetRecordsHandlers(bool Value) { FRecordsHandlers = Value; }
  TCallLog& CallLog() { return FCallLog; }
  TMethodRecorder* MethodRecorder() const override;

  /// Fires OnCreate, once. Loaded calls it when nothing the form owns is still loading (a
  /// reader that finishes the root first must call it after the last component's Loaded).
  void DoCreate();
  /// Asks the form to close: OnClose decides (hide, free, minimise or stay).
  void Close();

  /// The owned components without a parent (non-visual ones, in creation order), then the
  /// child controls in order.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Loaded() override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;

protected:
  explicit TForm(TComponent* AOwner);
  bool ShowsAsWindow() const override { return true; }
  void CaptionChanged() override;
  bool event(QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  mutable TCallLog FCallLog;
  bool FRecordsHandlers = false;
  bool FCreated = false;
};

// ---------------------------------------------------------------------------
// TApplication
// ---------------------------------------------------------------------------

/// A hook on the application's main window: returns true when it handled the message.
using TWindowHook = bool (*)(TMessage& Message);

/// The application object: hint settings, the main form, the exception report and the
/// message loop. There is one, Application().
class VESK_PLATFORM_EXPORT TApplication : public TComponent {
  VESK_COMPONENT(TApplication, TComponent)
public:
  /// Tooltips of controls show only while this is set.
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  /// Hints name the shortcut of what they describe.
  bool HintShortCuts() const { return FHintShortCuts; }
  void SetHintShortCuts(bool Value) { FHintShortCuts = Value; }
  /// Hides the hint on screen; the next one shows after the usual pause.
  void CancelHint();

  /// The desktop palette's window background and highlight, as the application has them now.
  TColor PaletteWindowColor() const;
  TColor PaletteHighlightColor() const;
  /// Runs Fn the moment the application's palette changes, until UnwatchPalette(Owner) (each
  /// owner has one watch; a second call replaces it). Owner is only a key, never used.
  void WatchPalette(const void* Owner, std::function<void()> Fn);
  void UnwatchPalette(const void* Owner);

  /// The main window (weak; cleared when it is destroyed).
  TForm* MainForm() const { return FMainForm; }
  void SetMainForm(TForm* Value);

  /// Reports an exception that reached an event handler: OnException when assigned, otherwise
  /// a line on stderr. Never throws.
  void HandleException(const std::exception& E, TObject* Sender = nullptr) noexcept;
  std::function<void(TObject* Sender, const std::exception& E)> OnException;

  /// Sounds the platform's beep, after telling OnBeep.
  void Beep();
  /// Hears every beep (tools and tests).
  std::function<void()> OnBeep;

  /// Hooks the main window: Hook sees the application's notifications (the key-down
  /// notification CM_APPKEYDOWN with the virtual key in WParam and the key data in LParam) before
  /// anything else; a non-zero Result swallows the key. A hook may be added more than once and
  /// is then removed as often.
  void HookMainWindow(TWindowHook Hook);
  void UnhookMainWindow(TWindowHook Hook);
  int WindowHookCount() const { return static_cast<int>(FWindowHooks.size()); }
  /// Offers Message to the hooks in the order they were added, until one returns true; true
  /// when one did. Hooks may be added or removed meanwhile.
  bool DispatchToWindowHooks(TMessage& Message);

  /// Handles the events that are waiting, then returns.
  void ProcessMessages();
  /// Runs the message loop until the last window closes or Terminate; returns the exit code.
  int Run();
  void Terminate();

  void Notification(TComponent* Component, TOperation Operation) override;

protected:
  explicit TApplication(TComponent* AOwner) : TComponent(AOwner) {}

private:
  TForm* FMainForm = nullptr;
  std::vector<TWindowHook> FWindowHooks;
  bool FShowHint = true;
  bool FHintShortCuts = true;
};

/// The application object, created on first use.
VESK_PLATFORM_EXPORT TApplication* Application();

/// The form of the active window, or nullptr when the active window is none of ours.
VESK_PLATFORM_EXPORT TForm* ActiveForm();
/// The form whose window holds Control (Control itself when it is a form), or nullptr.
VESK_PLATFORM_EXPORT TForm* GetParentForm(const TControl* Control);
/// The active top-level window (a form or any other window of the program), or nullptr.
VESK_PLATFORM_EXPORT TTopWindow* ActiveWindow();
/// The window takes input: it is enabled and no modal window blocks it.
VESK_PLATFORM_EXPORT bool IsWindowEnabled(const TTopWindow* Window);

/// The work area (the screen minus panels and docks) of the monitor that holds P, or of the
/// monitor nearest to it when P is on none; screen pixels. Empty when there is no screen.
VESK_PLATFORM_EXPORT TRect MonitorWorkArea(TPoint P);

/// Runs Fn and passes anything it throws to the application's exception handler with Sender;
/// for code that Qt calls back (slots, event filters), which must not throw.
template <class F>
void GuardEvent(TObject* Sender, F&& Fn) noexcept {
  try {
    Fn();
  } catch (const std::exception& E) {
    Application()->HandleException(E, Sender);
  } catch (...) {
    Application()->HandleException(Exception(u"Unknown exception"), Sender);
  }
}

}  // namespace vesk
