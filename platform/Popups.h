#pragma once
// Popup windows and their modal loop: a borderless top-level window that never takes
// activation, mouse capture, and a nested event loop that sees every pointer, wheel and key
// event of the application before it is delivered.
//
// Sections: TPopupWindow · mouse capture · TModalLoop.

#include <VeskRibbon/Controls.h>
#include <VeskRibbon/VeskExport.h>

#include <QPointer>

#include <exception>
#include <functional>
#include <memory>

namespace vesk {

// ---------------------------------------------------------------------------
// TPopupWindow
// ---------------------------------------------------------------------------

/// A borderless tool window above all others that never takes activation: clicking it leaves
/// the active window active, and a close request is ignored. Left and Top are screen pixels.
/// It is hidden until shown.
class VESK_PLATFORM_EXPORT TPopupWindow : public TCustomControl {
  VESK_COMPONENT(TPopupWindow, TCustomControl)
public:
  /// The control whose window owns this one (the popup stays above it and goes with it);
  /// nullptr for none. The owner also lends its font and colour while they are followed.
  void SetOwnerControl(TControl* Owner);

protected:
  explicit TPopupWindow(TComponent* AOwner);
  bool ShowsAsWindow() const override { return true; }
  void closeEvent(QCloseEvent* Event) override;
  bool event(QEvent* Event) override;

private:
  /// The window that was active when the popup showed.
  QPointer<QWidget> FWasActive;
};

// ---------------------------------------------------------------------------
// Mouse capture
// ---------------------------------------------------------------------------

/// Sends every pointer event of the application to Control (shown) until ReleaseCapture;
/// nullptr releases.
VESK_PLATFORM_EXPORT void SetCaptureControl(TControl* Control);
/// The control holding the capture, or nullptr.
VESK_PLATFORM_EXPORT TControl* GetCaptureControl();
VESK_PLATFORM_EXPORT void ReleaseCapture();

/// Holds the capture for one scope and releases it on every way out, exceptions included.
class VESK_PLATFORM_EXPORT TCaptureScope {
public:
  explicit TCaptureScope(TControl* Control) { SetCaptureControl(Control); }
  ~TCaptureScope() { ReleaseCapture(); }
  TCaptureScope(const TCaptureScope&) = delete;
  TCaptureScope& operator=(const TCaptureScope&) = delete;
};

// ---------------------------------------------------------------------------
// TModalLoop
// ---------------------------------------------------------------------------

/// One input event as the modal loop's handler sees it, before it is delivered.
struct VESK_PLATFORM_EXPORT TLoopMessage {
  enum TKind {
    lmButtonDown,      // a press (or double click) of Button
    lmButtonUp,        // a release of Button
    lmPointerMove,
    lmWheel,
    lmKeyDown,         // a key press or a typed character (input methods included)
    lmKeyOther,        // key releases and the other keyboard notices
    lmContextRequest,  // a context-menu or help request the platform derived from input
    lmCancelMode,      // the application lost activation
  } Kind = lmPointerMove;
  TMouseButton Button = TMouseButton::mbLeft;
  /// Presses: the second press of a double click.
  bool Double = false;
  /// Pointer messages: the pointer on the screen.
  TPoint ScreenPos;
  /// Key presses: the virtual key (0 for typed text without a key, or a key without a code).
  uint16_t Key = 0;
  /// Key presses: the first printable character the key types, or 0.
  char16_t Char = 0;
};

/// What becomes of the message.
enum class TLoopAction {
  laDispatch,        // deliver it; the loop goes on
  laDiscard,         // drop it; the loop goes on
  laDispatchAndEnd,  // deliver it, then the loop ends
  laEnd,             // drop it and end the loop
  laEndAndRepost,    // end the loop; the event takes effect once the loop has ended, on
                     // whatever window is then at its point (a press outside the popup)
};

/// A nested event loop for a popup window: runs until the window hides, End is called or the
/// handler ends it. Everything else (painting, timers, other windows' events) goes on as usual,
/// and a loop nested in it (a modal dialog or a menu opened from the popup) gets its input
/// untouched.
class VESK_PLATFORM_EXPORT TModalLoop {
public:
  using THandler = std::function<TLoopAction(const TLoopMessage& Message)>;
  /// Window: the loop runs while it is visible. Handler decides about every message.
  TModalLoop(TControl* Window, THandler Handler);
  ~TModalLoop();
  TModalLoop(const TModalLoop&) = delete;
  TModalLoop& operator=(const TModalLoop&) = delete;

  /// Returns once the loop has ended; then passes on what the handler threw, if anything.
  void Run();
  void End();

private:
  class TFilter;
  std::unique_ptr<TFilter> FFilter;
};

}  // namespace vesk
