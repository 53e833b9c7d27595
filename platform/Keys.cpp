#include <VeskRibbon/Keys.h>

#include <QKeySequence>
#include <QString>

#include <algorithm>
#include <iterator>

namespace vesk {

namespace {

// Rows are searched from the top and the first match wins, so where several share a virtual key,
// the one to be returned for it must stand first: VK_TAB gives Key_Tab, not Key_Backtab.
struct KeyEntry {
  int Qt;
  uint16_t VK;
  const char* Name;  // shortcut text, nullptr when the key has no name of its own
};

// Named keys; letters, digits and function keys are computed.
constexpr KeyEntry Keys[] = {
    {Qt::Key_Backspace, VK_BACK, "BkSp"},
    {Qt::Key_Tab, VK_TAB, "Tab"},
    {Qt::Key_Backtab, VK_TAB, nullptr},
    {Qt::Key_Return, VK_RETURN, "Enter"},
    {Qt::Key_Enter, VK_RETURN, nullptr},
    {Qt::Key_Shift, VK_SHIFT, nullptr},
    {Qt::Key_Control, VK_CONTROL, nullptr},
    {Qt::Key_Alt, VK_MENU, nullptr},
    {Qt::Key_Pause, VK_PAUSE, "Pause"},
    {Qt::Key_CapsLock, VK_CAPITAL, nullptr},
    {Qt::Key_Escape, VK_ESCAPE, "Esc"},
    {Qt::Key_Space, VK_SPACE, "Space"},
    {Qt::Key_PageUp, VK_PRIOR, "PgUp"},
    {Qt::Key_PageDown, VK_NEXT, "PgDn"},
    {Qt::Key_End, VK_END, "End"},
    {Qt::Key_Home, VK_HOME, "Home"},
    {Qt::Key_Left, VK_LEFT, "Left"},
    {Qt::Key_Up, VK_UP, "Up"},
    {Qt::Key_Right, VK_RIGHT, "Right"},
    {Qt::Key_Down, VK_DOWN, "Down"},
    {Qt::Key_Insert, VK_INSERT, "Ins"},
    {Qt::Key_Delete, VK_DELETE, "Del"},
    {Qt::Key_Meta, VK_LWIN, nullptr},
    {Qt::Key_Menu, VK_APPS, nullptr},
    {Qt::Key_NumLock, VK_NUMLOCK, nullptr},
    {Qt::Key_ScrollLock, VK_SCROLL, nullptr},
    {Qt::Key_Semicolon, VK_OEM_1, ";"},
    {Qt::Key_Equal, VK_OEM_PLUS, "="},
    {Qt::Key_Comma, VK_OEM_COMMA, ","},
    {Qt::Key_Minus, VK_OEM_MINUS, "-"},
    {Qt::Key_Period, VK_OEM_PERIOD, "."},
    {Qt::Key_Slash, VK_OEM_2, "/"},
    {Qt::Key_QuoteLeft, VK_OEM_3, "`"},
    {Qt::Key_BracketLeft, VK_OEM_4, "["},
    {Qt::Key_Backslash, VK_OEM_5, "\\"},
    {Qt::Key_BracketRight, VK_OEM_6, "]"},
    {Qt::Key_Apostrophe, VK_OEM_7, "'"},
    // Shifted symbols of a US keyboard: the key under them.
    {Qt::Key_Exclam, '1', nullptr},
    {Qt::Key_At, '2', nullptr},
    {Qt::Key_NumberSign, '3', nullptr},
    {Qt::Key_Dollar, '4', nullptr},
    {Qt::Key_Percent, '5', nullptr},
    {Qt::Key_AsciiCircum, '6', nullptr},
    {Qt::Key_Ampersand, '7', nullptr},
    {Qt::Key_Asterisk, '8', nullptr},
    {Qt::Key_ParenLeft, '9', nullptr},
    {Qt::Key_ParenRight, '0', nullptr},
    {Qt::Key_Colon, VK_OEM_1, nullptr},
    {Qt::Key_Plus, VK_OEM_PLUS, nullptr},
    {Qt::Key_Less, VK_OEM_COMMA, nullptr},
    {Qt::Key_Underscore, VK_OEM_MINUS, nullptr},
    {Qt::Key_Greater, VK_OEM_PERIOD, nullptr},
    {Qt::Key_Question, VK_OEM_2, nullptr},
    {Qt::Key_AsciiTilde, VK_OEM_3, nullptr},
    {Qt::Key_BraceLeft, VK_OEM_4, nullptr},
    {Qt::Key_Bar, VK_OEM_5, nullptr},
    {Qt::Key_BraceRight, VK_OEM_6, nullptr},
    {Qt::Key_QuoteDbl, VK_OEM_7, nullptr},
};

// Keypad keys by their virtual key; the Qt key is the same as on the main block.
constexpr KeyEntry KeypadKeys[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY, "Num *"}, {Qt::Key_Plus, VK_ADD, "Num +"},
    {Qt::Key_Minus, VK_SUBTRACT, "Num -"},    {Qt::Key_Period, VK_DECIMAL, "Num Del"},
    {Qt::Key_Slash, VK_DIVIDE, "Num /"},
};

// F1 to F24, which both key ranges number without gaps.
constexpr int FunctionKeys = 24;

bool SameAscii(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }

}  // namespace

// With Keypad set, Key_7 gives VK_NUMPAD7 and Key_Plus gives VK_ADD; without it they give '7' and
// VK_OEM_PLUS. Keypad keys with no entry of their own, such as Enter, go on to the main table.
// Returns 0 for an unknown key.
uint16_t QtKeyToVirtualKey(int QtKey, bool Keypad) {
  if (Keypad) {
    if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9) return static_cast<uint16_t>(VK_NUMPAD0 + (QtKey - Qt::Key_0));
    for (const KeyEntry& K : KeypadKeys)
      if (K.Qt == QtKey) return K.VK;
  }
  // Virtual keys of letters and digits are their ASCII codes.
  if (QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z) return static_cast<uint16_t>('A' + (QtKey - Qt::Key_A));
  if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9) return static_cast<uint16_t>('0' + (QtKey - Qt::Key_0));
  if (QtKey >= Qt::Key_F1 && QtKey < Qt::Key_F1 + FunctionKeys) return static_cast<uint16_t>(VK_F1 + (QtKey - Qt::Key_F1));
  for (const KeyEntry& K : Keys)
    if (K.Qt == QtKey) return K.VK;
  return 0;
}

// The way back loses the keypad: VK_NUMPAD5 and '5' both give Key_5. Callers who need the
// difference must add Qt::KeypadModifier themselves, as ShortCutToKeyCombination does.
int VirtualKeyToQtKey(uint16_t Key) {
  if (Key >= 'A' && Key <= 'Z') return Qt::Key_A + (Key - 'A');
  if (Key >= '0' && Key <= '9') return Qt::Key_0 + (Key - '0');
  if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD0 + 9) return Qt::Key_0 + (Key - VK_NUMPAD0);
  if (Key >= VK_F1 && Key < VK_F1 + FunctionKeys) return Qt::Key_F1 + (Key - VK_F1);
  // VK_RETURN gives Key_Return and VK_OEM_1 gives Key_Semicolon, as their rows precede those of
  // Key_Enter and Key_Colon.
  for (const KeyEntry& K : Keys)
    if (K.VK == Key) return K.Qt;
  for (const KeyEntry& K : KeypadKeys)
    if (K.VK == Key) return K.Qt;
  return 0;
}

// Modifiers without a flag here, such as Meta and the keypad, are dropped, as are further mouse
// buttons.
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
  TShiftState S;
  if (Modifiers & Qt::ShiftModifier) S.Include(TShiftStateFlag::ssShift);
  if (Modifiers & Qt::ControlModifier) S.Include(TShiftStateFlag::ssCtrl);
  if (Modifiers & Qt::AltModifier) S.Include(TShiftStateFlag::ssAlt);
  if (Buttons & Qt::LeftButton) S.Include(TShiftStateFlag::ssLeft);
  if (Buttons & Qt::RightButton) S.Include(TShiftStateFlag::ssRight);
  if (Buttons & Qt::MiddleButton) S.Include(TShiftStateFlag::ssMiddle);
  return S;
}

// Out is left untouched when the button has no counterpart and false is returned.
bool MouseButtonFromQt(Qt::MouseButton Button, TMouseButton& Out) {
  switch (Button) {
    case Qt::LeftButton: Out = TMouseButton::mbLeft; return true;
    case Qt::RightButton: Out = TMouseButton::mbRight; return true;
    case Qt::MiddleButton: Out = TMouseButton::mbMiddle; return true;
    default: return false;
  }
}

TShortCut ShortCut(uint16_t Key, TShiftState Shift) {
  // A larger code would spill out of the low byte into the bits kept for modifiers.
  if (Key > 0xFF) return scNone;
  TShortCut R = Key;
  if (Shift.Contains(TShiftStateFlag::ssShift)) R |= scShift;
  if (Shift.Contains(TShiftStateFlag::ssCtrl)) R |= scCtrl;
  if (Shift.Contains(TShiftStateFlag::ssAlt)) R |= scAlt;
  return R;
}

// Takes apart what ShortCut() builds; bits other than the key and the three modifiers are ignored.
void ShortCutToKey(TShortCut ShortCut, uint16_t& Key, TShiftState& Shift) {
  Key = ShortCut & 0xFF;
  Shift = {};
  if (ShortCut & scShift) Shift.Include(TShiftStateFlag::ssShift);
  if (ShortCut & scCtrl) Shift.Include(TShiftStateFlag::ssCtrl);
  if (ShortCut & scAlt) Shift.Include(TShiftStateFlag::ssAlt);
}

namespace {
// The name of a virtual key in shortcut text, or empty.
QString KeyName(uint16_t Key) {
  // The code of these keys is also their character, so 0x41 gives "A".
  if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9')) return QString(QChar(Key));
  // VK_F1 + 11 gives "F12".
  if (Key >= VK_F1 && Key < VK_F1 + FunctionKeys) return QStringLiteral("F%1").arg(Key - VK_F1 + 1);
  if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD0 + 9) return QStringLiteral("Num %1").arg(Key - VK_NUMPAD0);
  // Rows without a name are passed over, so Shift or Caps Lock alone yields an empty name.
  for (const KeyEntry& K : Keys)
    if (K.VK == Key && K.Name) return QString::fromLatin1(K.Name);
  for (const KeyEntry& K : KeypadKeys)
    if (K.VK == Key) return QString::fromLatin1(K.Name);
  return {};
}

// Tries each code's KeyName, so exactly the names that are written can be read, in any case. An
// empty name must be turned away first, or it would match the first code that has no name.
uint16_t KeyFromName(const QString& Name) {
  if (Name.isEmpty()) return 0;
  for (int VK = 1; VK <= 0xFF; ++VK)
    if (Name.compare(KeyName(static_cast<uint16_t>(VK)), Qt::CaseInsensitive) == 0) return static_cast<uint16_t>(VK);
  return 0;
}
}  // namespace

// Modifiers are written in the fixed order Ctrl, Shift, Alt, as in "Ctrl+Shift+S". Without a key
// name the text is empty, even if modifiers are set.
WideString ShortCutToText(TShortCut ShortCut) {
  const QString Name = KeyName(ShortCut & 0xFF);
  if (Name.isEmpty()) return {};
  QString Text;
  if (ShortCut & scCtrl) Text += QStringLiteral("Ctrl+");
  if (ShortCut & scShift) Text += QStringLiteral("Shift+");
  if (ShortCut & scAlt) Text += QStringLiteral("Alt+");
  return (Text + Name).toStdU16String();
}

// Accepts modifiers in any order and case. For "shift+ctrl+a" the first pass takes "shift+", the
// second "ctrl+", the third finds nothing, and "a" is looked up as the key. Only the ends of the
// text are trimmed, so "Ctrl+ S" leaves " S", which names no key.
TShortCut TextToShortCut(const WideString& Text) {
  QString Rest = QString::fromStdU16String(Text).trimmed();
  TShortCut Mods = 0;
  static constexpr struct {
    const char* Prefix;
    TShortCut Bit;
  } Modifiers[] = {{"Ctrl+", scCtrl}, {"Shift+", scShift}, {"Alt+", scAlt}};
  for (bool Found = true; Found;) {
    Found = false;
    for (const auto& M : Modifiers) {
      // The rest must be longer than the prefix, so something is left for the key; "Ctrl+" alone
      // is looked up whole and gives scNone.
      const int Len = static_cast<int>(std::char_traits<char>::length(M.Prefix));
      // "Ctrl++" names no key of ours; a lone "+" after a modifier is not a modifier prefix.
      if (Rest.size() > Len && SameAscii(Rest.left(Len), M.Prefix)) {
        Mods |= M.Bit;
        Rest = Rest.mid(Len);
        Found = true;
      }
    }
  }
  const uint16_t Key = KeyFromName(Rest);
  // Modifiers found before an unknown key are dropped with it.
  return Key ? static_cast<TShortCut>(Key | Mods) : scNone;
}

QKeyCombination ShortCutToKeyCombination(TShortCut ShortCut) {
  uint16_t Key;
  TShiftState Shift;
  ShortCutToKey(ShortCut, Key, Shift);
  const int QtKey = VirtualKeyToQtKey(Key);
  // Key_unknown marks a failure for the callers below, which turn it into empty text or an empty
  // sequence.
  if (!QtKey) return QKeyCombination(Qt::Key_unknown);
  Qt::KeyboardModifiers Mods;
  if (Shift.Contains(TShiftStateFlag::ssShift)) Mods |= Qt::ShiftModifier;
  if (Shift.Contains(TShiftStateFlag::ssCtrl)) Mods |= Qt::ControlModifier;
  if (Shift.Contains(TShiftStateFlag::ssAlt)) Mods |= Qt::AltModifier;
  // VK_ADD becomes Key_Plus with the keypad modifier, which KeyCombinationToShortCut turns back
  // into VK_ADD. Without the modifier it would come back as VK_OEM_PLUS.
  const bool Keypad = (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD0 + 9) ||
                      std::any_of(std::begin(KeypadKeys), std::end(KeypadKeys), [Key](const KeyEntry& K) { return K.VK == Key; });
  if (Keypad) Mods |= Qt::KeypadModifier;
  return QKeyCombination(Mods, static_cast<Qt::Key>(QtKey));
}

TShortCut KeyCombinationToShortCut(QKeyCombination Combination) {
  const Qt::KeyboardModifiers Mods = Combination.keyboardModifiers();
  // A shortcut has no bit for Meta; dropping it silently would turn Meta+S into a plain S.
  if (Mods & Qt::MetaModifier) return scNone;
  const uint16_t Key = QtKeyToVirtualKey(Combination.key(), Mods & Qt::KeypadModifier);
  return Key ? ShortCut(Key, ShiftStateFromQt(Mods)) : scNone;
}

// Text for display in the platform's own style. TextToShortCut reads the fixed names of
// ShortCutToText, not these.
WideString ShortCutToNativeText(TShortCut ShortCut) {
  const QKeyCombination C = ShortCutToKeyCombination(ShortCut);
  if (C.key() == Qt::Key_unknown) return {};
  return QKeySequence(C).toString(QKeySequence::NativeText).toStdU16String();
}

QKeySequence ShortCutToKeySequence(TShortCut ShortCut) {
  const QKeyCombination C = ShortCutToKeyCombination(ShortCut);
  return C.key() == Qt::Key_unknown ? QKeySequence() : QKeySequence(C);
}

// A shortcut holds one combination, so an empty sequence or one of several steps, such as Ctrl+K,
// Ctrl+C, gives scNone.
TShortCut KeySequenceToShortCut(const QKeySequence& Sequence) {
  return Sequence.count() == 1 ? KeyCombinationToShortCut(Sequence[0]) : scNone;
}

// The letter after the ampersand with Alt: "E&xit" gives Alt+X where the platform uses mnemonics.
// A caption without one gives an empty sequence.
QKeySequence CaptionMnemonic(const WideString& Caption) {
  return QKeySequence::mnemonic(QString::fromStdU16String(Caption));
}

}  // namespace vesk
