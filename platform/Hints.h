#pragma once
// Hints: the request a control answers when the pointer has rested on it, the hint window
// that shows the answer, and the application's one current hint.
//
// Qt decides when the pointer has rested (its tooltip event); the control's HintShow then
// fills a THintInfo. A control that names a hint window class gets that window, placed and
// timed by the record; one that names none gets Qt's plain tooltip with its Hint text.

#include <VeskRibbon/Controls.h>
#include <VeskRibbon/VeskExport.h>

namespace vesk {

/// What a hint request decides. Points are screen pixels unless stated.
struct VESK_PLATFORM_EXPORT THintInfo {
  TControl* HintControl = nullptr;
  /// THintWindow or a descendant; nullptr shows Qt's plain tooltip.
  const TClassInfo* HintWindowClass = nullptr;
  /// Where the hint's top-left corner goes.
  TPoint HintPos;
  int HintMaxWidth = 0;
  WideString HintStr;
  /// Client pixels of HintControl: the hint hides when the pointer leaves this rectangle.
  TRect CursorRect;
  /// The pointer, in client pixels of HintControl.
  TPoint CursorPos;
  /// Milliseconds until the hint hides by itself; 0 keeps it.
  int HideTimeout = 0;
  /// What the hint window shows besides the text (its class knows what it is); not owned.
  TObject* HintData = nullptr;
};

/// A window that shows a hint: above all others, never activated, transparent to the pointer.
class VESK_PLATFORM_EXPORT THintWindow : public TCustomControl {
  VESK_COMPONENT(THintWindow, TCustomControl)
public:
  /// The window's rectangle for Hint at the origin (screen pixels once offset).
  virtual TRect CalcHintRect(int MaxWidth, const WideString& Hint, TObject* Data);
  /// Shows Hint in Rect (screen pixels) without activating the window.
  virtual void ActivateHint(const TRect& Rect, const WideString& Hint);
  /// ActivateHint with the request's data; the base ignores the data.
  virtual void ActivateHintData(const TRect& Rect, const WideString& Hint, TObject* Data);

protected:
  explicit THintWindow(TComponent* AOwner);
  bool ShowsAsWindow() const override { return true; }
  /// The text on the window's colour.
  void Paint() override;
  /// Shows the window at Rect (screen pixels), above every other, without activating it.
  void ShowAt(const TRect& Rect);
};

/// The hint window class for hints of windows that are no controls, such as menu items and
/// palette cells; nullptr (the default) leaves them to Qt's plain tooltip.
VESK_PLATFORM_EXPORT void SetMenuHintWindowClass(const TClassInfo* Class);
VESK_PLATFORM_EXPORT const TClassInfo* MenuHintWindowClass();
/// Shows Text in a window of MenuHintWindowClass under the pointer at Global (screen pixels)
/// for Window; it hides when the pointer leaves Area (Window's client pixels), on a press, a
/// wheel turn or a key, when Window hides or goes, and after its time. Returns false, showing
/// nothing, without a class, a window or a text.
VESK_PLATFORM_EXPORT bool ShowWindowHint(QWidget* Window, const WideString& Text, const TRect& Area, TPoint Global);

/// Runs Control's hint request for the pointer at ClientPos and shows what it asks for.
/// Returns false when Qt's plain tooltip is to show the control's Hint instead.
VESK_PLATFORM_EXPORT bool ShowControlHint(TControl* Control, TPoint ClientPos);
/// The hint window on screen, or nullptr.
VESK_PLATFORM_EXPORT THintWindow* CurrentHintWindow();
/// The request that showed the current hint (its control is nullptr once the control is gone).
VESK_PLATFORM_EXPORT const THintInfo* CurrentHintInfo();
/// Hides the current hint window.
VESK_PLATFORM_EXPORT void HideCurrentHint();

}  // namespace vesk
