#pragma once
// Virtual key codes, shift states from Qt input, and shortcut text.

#include <VeskRibbon/Types.h>
#include <VeskRibbon/VeskExport.h>

#include <QKeyCombination>
#include <QKeySequence>
#include <Qt>

#include <cstdint>

namespace vesk {

// Virtual key codes (letters and digits are their upper-case ASCII codes, 'A'..'Z', '0'..'9').
inline constexpr uint16_t VK_LBUTTON = 0x01;
inline constexpr uint16_t VK_RBUTTON = 0x02;
inline constexpr uint16_t VK_MBUTTON = 0x04;
inline constexpr uint16_t VK_BACK = 0x08;
inline constexpr uint16_t VK_TAB = 0x09;
inline constexpr uint16_t VK_RETURN = 0x0D;
inline constexpr uint16_t VK_SHIFT = 0x10;
inline constexpr uint16_t VK_CONTROL = 0x11;
inline constexpr uint16_t VK_MENU = 0x12;  // Alt
inline constexpr uint16_t VK_PAUSE = 0x13;
inline constexpr uint16_t VK_CAPITAL = 0x14;
inline constexpr uint16_t VK_ESCAPE = 0x1B;
inline constexpr uint16_t VK_SPACE = 0x20;
inline constexpr uint16_t VK_PRIOR = 0x21;
inline constexpr uint16_t VK_NEXT = 0x22;
inline constexpr uint16_t VK_END = 0x23;
inline constexpr uint16_t VK_HOME = 0x24;
inline constexpr uint16_t VK_LEFT = 0x25;
inline constexpr uint16_t VK_UP = 0x26;
inline constexpr uint16_t VK_RIGHT = 0x27;
inline constexpr uint16_t VK_DOWN = 0x28;
inline constexpr uint16_t VK_INSERT = 0x2D;
inline constexpr uint16_t VK_DELETE = 0x2E;
inline constexpr uint16_t VK_LWIN = 0x5B;
inline constexpr uint16_t VK_APPS = 0x5D;
inline constexpr uint16_t VK_NUMPAD0 = 0x60;
inline constexpr uint16_t VK_MULTIPLY = 0x6A;
inline constexpr uint16_t VK_ADD = 0x6B;
inline constexpr uint16_t VK_SUBTRACT = 0x6D;
inline constexpr uint16_t VK_DECIMAL = 0x6E;
inline constexpr uint16_t VK_DIVIDE = 0x6F;
inline constexpr uint16_t VK_F1 = 0x70;  // VK_F1 + n - 1 is Fn, up to F24
inline constexpr uint16_t VK_F10 = 0x79;
inline constexpr uint16_t VK_F12 = 0x7B;
inline constexpr uint16_t VK_NUMLOCK = 0x90;
inline constexpr uint16_t VK_SCROLL = 0x91;
inline constexpr uint16_t VK_OEM_1 = 0xBA;       // ;
inline constexpr uint16_t VK_OEM_PLUS = 0xBB;    // =
inline constexpr uint16_t VK_OEM_COMMA = 0xBC;   // ,
inline constexpr uint16_t VK_OEM_MINUS = 0xBD;   // -
inline constexpr uint16_t VK_OEM_PERIOD = 0xBE;  // .
inline constexpr uint16_t VK_OEM_2 = 0xBF;       // /
inline constexpr uint16_t VK_OEM_3 = 0xC0;       // `
inline constexpr uint16_t VK_OEM_4 = 0xDB;       // [
inline constexpr uint16_t VK_OEM_5 = 0xDC;       // backslash
inline constexpr uint16_t VK_OEM_6 = 0xDD;       // ]
inline constexpr uint16_t VK_OEM_7 = 0xDE;       // '

/// The virtual key of a Qt key code (Qt::Key), or 0 when there is none. Shifted symbols of a
/// US keyboard map to their unshifted key ('*' is '8', '>' is VK_OEM_PERIOD), since the shift
/// state travels separately. Keypad digits map to VK_NUMPAD0.. when Keypad is set.
VESK_PLATFORM_EXPORT uint16_t QtKeyToVirtualKey(int QtKey, bool Keypad = false);
/// The Qt key code of a virtual key, or 0.
VESK_PLATFORM_EXPORT int VirtualKeyToQtKey(uint16_t Key);
/// The shift state of Qt modifiers and held mouse buttons.
VESK_PLATFORM_EXPORT TShiftState ShiftStateFromQt(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons = Qt::NoButton);
/// The left, right or middle button of a Qt button; false for the others.
VESK_PLATFORM_EXPORT bool MouseButtonFromQt(Qt::MouseButton Button, TMouseButton& Out);

/// A shortcut from a virtual key and the Shift, Ctrl and Alt members of Shift.
VESK_PLATFORM_EXPORT TShortCut ShortCut(uint16_t Key, TShiftState Shift);
/// Splits a shortcut into its virtual key and shift state.
VESK_PLATFORM_EXPORT void ShortCutToKey(TShortCut ShortCut, uint16_t& Key, TShiftState& Shift);
/// "Ctrl+B", "Ctrl+Shift+F5", "Alt+Enter"; empty for scNone or a key without a name.
VESK_PLATFORM_EXPORT WideString ShortCutToText(TShortCut ShortCut);
/// The shortcut named by Text (modifiers in any order, case-insensitive); scNone when unknown.
VESK_PLATFORM_EXPORT TShortCut TextToShortCut(const WideString& Text);

/// The Qt key combination of a shortcut (keypad keys carry Qt::KeypadModifier); Qt::Key_unknown
/// without modifiers for scNone or a key Qt has no code for.
VESK_PLATFORM_EXPORT QKeyCombination ShortCutToKeyCombination(TShortCut ShortCut);
/// The shortcut of a Qt key combination; scNone when its key has no virtual key or it holds a
/// modifier a shortcut cannot carry (Meta).
VESK_PLATFORM_EXPORT TShortCut KeyCombinationToShortCut(QKeyCombination Combination);
/// The shortcut as Qt names it to the user on this platform ("Ctrl+L"); empty for scNone or a
/// key Qt has no code for. This is the text shown in menus and hints.
VESK_PLATFORM_EXPORT WideString ShortCutToNativeText(TShortCut ShortCut);

/// The one-key sequence of a shortcut; an empty sequence for scNone or a key Qt has no code for.
VESK_PLATFORM_EXPORT QKeySequence ShortCutToKeySequence(TShortCut ShortCut);
/// The shortcut of a one-key sequence; scNone for an empty sequence, a sequence of several keys
/// (a shortcut holds one) or a key a shortcut cannot carry.
VESK_PLATFORM_EXPORT TShortCut KeySequenceToShortCut(const QKeySequence& Sequence);
/// The mnemonic of a caption: Alt with the character after its '&' ("&Paste" gives Alt+P, "&&"
/// is a plain ampersand); an empty sequence when the caption has none.
VESK_PLATFORM_EXPORT QKeySequence CaptionMnemonic(const WideString& Caption);

}  // namespace vesk
