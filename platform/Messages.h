#pragma once
// Input as messages: the key and wheel input the application retrieves, in the form the
// suite's hooks see it, and the keyboard state while a message is handled.
//
// One press of a key arrives as a key-down message followed by a character message for each
// printable character it types; its release as a key-up. While Alt is held (without Ctrl)
// they are the system forms. Alt released with no other key pressed since it went down is a
// system key-up; released after another key, a plain key-up. A turn of the wheel is one wheel
// message. Control characters (Escape, Enter, Backspace, Tab) and keys typed with Ctrl travel
// as their key-down only. A press of a pointer button (a double click too) is one button-down
// message of that button; moves and releases are not retrieved. A top-level window that loses
// activation gets a deactivation message (not when a window that never takes activation, a
// popup, took it only to give it straight back).
//
// Messages are offered first to the retrieval listener (the menu framework's hook facility),
// which may swallow them; a key-down that is left then goes to the application's hooks on its
// main window as the application key-down notification (Forms.h), unless a popup menu has the
// keyboard.

#include <VeskRibbon/Types.h>
#include <VeskRibbon/VeskExport.h>

#include <cstdint>

namespace vesk {

class TControl;
/// A top-level window (a form, or any other window of the program), known by identity only:
/// to compare with the window of a control and to search in, never looked into.
class TTopWindow;

// Message numbers.
inline constexpr uint32_t WM_NULL = 0x0000;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_SYSCHAR = 0x0106;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
/// A top-level window lost activation (to another window, or the application lost it).
inline constexpr uint32_t CM_DEACTIVATE = 0xB001;
/// The application key-down notification to the hooks on the main window.
inline constexpr uint32_t CM_APPKEYDOWN = 0xB016;

// Bits of a key message's key data (the low 16 bits are the repeat count).
/// Alt is held.
inline constexpr int32_t KeyDataAltDown = 0x20000000;
/// The key was down before the message: a release, or a repeated press.
inline constexpr int32_t KeyDataPreviousDown = 0x40000000;
/// The key is being released.
inline constexpr int32_t KeyDataReleased = static_cast<int32_t>(0x80000000u);

/// A retrieved message. Setting Message to WM_NULL swallows it: the input reaches no control.
struct VESK_PLATFORM_EXPORT TMsg {
  uint32_t Message = WM_NULL;
  /// The control the input is addressed to (the innermost control around the widget that
  /// receives it), or nullptr when that widget is in no control.
  TControl* Control = nullptr;
  /// The top-level window of the widget that receives the input (whether or not a control is
  /// around it), or nullptr.
  TTopWindow* Window = nullptr;
  /// Key messages: the virtual key; character messages: the UTF-16 code unit.
  uint16_t CharCode = 0;
  /// Key and character messages: repeat count and the KeyData* bits.
  int32_t KeyData = 0;
  /// Wheel messages: the turn (120 per notch, positive away from the user), the shift state
  /// with the held buttons, and the pointer on the screen (button-down messages too).
  int WheelDelta = 0;
  TShiftState Shift;
  TPoint Pt;
};

/// A message sent to a window: its number, two parameters and the answer.
struct VESK_PLATFORM_EXPORT TMessage {
  uint32_t Msg = WM_NULL;
  uintptr_t WParam = 0;
  intptr_t LParam = 0;
  intptr_t Result = 0;
};

/// Receives every retrieved message of the user-interface thread, before any control.
using TMessageListener = void (*)(TMsg& Msg);
/// Sets the one listener (the menu framework's hook facility); nullptr removes it.
VESK_PLATFORM_EXPORT void SetRetrievedMessageListener(TMessageListener Listener);

/// Shift, Ctrl and Alt as they are held: while a key message is handled, as they were when
/// its key moved; otherwise as the application saw them last.
VESK_PLATFORM_EXPORT TShiftState KeyboardShiftState();
/// The shift state of a key message: Shift and Ctrl from the keyboard state, Alt from the key
/// data.
VESK_PLATFORM_EXPORT TShiftState KeyDataToShiftState(int32_t KeyData);

/// Turns the watching of input on or off by whether anyone listens (the listener or a hook
/// on the main window); the application object calls it when its hooks change.
VESK_PLATFORM_EXPORT void UpdateMessageRetrieval();

}  // namespace vesk
