#pragma once
// The editor of a text field that a control paints itself: a one-line Qt editor placed over
// the field while it is edited, with selection, clipboard, undo, input methods and the
// platform's key bindings. The control paints the field while no editor shows.

#include <VeskRibbon/Controls.h>
#include <VeskRibbon/VeskExport.h>

#include <QPointer>

#include <functional>
#include <memory>

class QLineEdit;
class QTimer;

namespace vesk {

class VESK_PLATFORM_EXPORT TFieldEditor {
public:
  TFieldEditor();
  /// Takes the editor widget away (later, when one of its own events is running).
  ~TFieldEditor();
  TFieldEditor(const TFieldEditor&) = delete;
  TFieldEditor& operator=(const TFieldEditor&) = delete;

  /// Shows the editor over R (client pixels of Host) and gives it the focus; CaretAt (Host
  /// pixels) places the caret where a press went, else the whole text is selected. Raises
  /// Exception for a nil host.
  void Open(QWidget* Host, const TRect& R, const TPoint* CaretAt = nullptr);
  /// Hides the editor; with GiveFocusBack the focus returns to the widget that had it before
  /// Open (when that still shows), else it is only taken from the editor.
  void Close(bool GiveFocusBack);
  bool IsOpen() const;
  /// Moves the open editor over R of its host.
  void SetBounds(const TRect& R);

  WideString Text() const;
  /// Sets the text without firing OnEdited.
  void SetText(const WideString& Value);
  void SelectAll();
  /// Shows Text with its part from From on selected (a completion of what was typed).
  void Complete(const WideString& Text, int From);
  /// Where the caret stands in the text.
  int CursorPosition() const;
  /// The most characters typed; 0 for no limit (negative values count as 0).
  int MaxLength() const;
  void SetMaxLength(int Value);
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  /// Shown greyed while the text is empty.
  WideString Placeholder() const;
  void SetPlaceholder(const WideString& Value);
  /// Disables the editor widget itself (its host's state counts apart).
  void SetEnabled(bool Value);
  /// Gives the widget (made now when it is not yet) a home in Host while it is closed.
  void SetHost(QWidget* Host);
  void SetColors(TColor Back, TColor Text);
  void SetFont(const TFont* Font);
  /// Room kept free left and right of the text inside the editor.
  void SetTextMargins(int Left, int Right);

  /// The Qt editor (made on first use; owned by its host once opened, else by this object).
  QLineEdit* Widget() const;
  /// The widget that had the focus when the editor opened, or nullptr.
  QWidget* FocusBefore() const { return FFocusBefore.data(); }

  /// After every change of the text by the user (typing, pasting, undo).
  std::function<void()> OnEdited;
  /// A key pressed in the editor (Enter, Escape, Tab, the arrows, Page Up and Down), offered
  /// before the editor handles it: true when the field used it. Runs guarded.
  std::function<bool(uint16_t Key, TShiftState Shift)> OnKey;
  /// The focus left the open editor for another widget (not for the editor's own context
  /// menu, nor while another window is active). Runs guarded.
  std::function<void()> OnFocusLost;
  /// The editor widget itself was enabled or disabled (by a program that holds it). Runs guarded.
  std::function<void(bool Enabled)> OnEnabledChanged;
  /// After every change of the text, by the user or by a program that holds the widget (not
  /// through SetText). Runs guarded.
  std::function<void()> OnTextChanged;

private:
  class TWatch;
  void EnsureWidget() const;
  mutable QPointer<QLineEdit> FEdit;
  mutable TWatch* FWatch = nullptr;  // a child of FEdit
  QPointer<QWidget> FFocusBefore;
  bool FSettingText = false;
};

/// Runs a step again and again while something is held down (a spin button): first after
/// FirstDelay milliseconds, then every Interval, until Stop.
class VESK_PLATFORM_EXPORT TRepeatTimer {
public:
  TRepeatTimer();
  ~TRepeatTimer();
  TRepeatTimer(const TRepeatTimer&) = delete;
  TRepeatTimer& operator=(const TRepeatTimer&) = delete;
  /// Step runs guarded; it may stop the timer, or free its owner (and the timer with it).
  void Start(std::function<void()> Step, int FirstDelay = 400, int Interval = 60);
  void Stop();
  bool Active() const;

private:
  std::unique_ptr<QTimer> FTimer;
  std::function<void()> FStep;
  int FInterval = 60;
  std::shared_ptr<bool> FInStep = std::make_shared<bool>(false);
};

}  // namespace vesk
