// Text form descriptions.
//
// Sections: errors · lexer · parse tree and parser · reader (instantiation, references,
// clean-up) · writer.
//
// Reading happens in two steps: the whole text is parsed into a tree first, so that syntax
// errors never leave half a component tree behind; then the tree is instantiated. Everything
// the second step creates is watched through free notification, so that clean-up after an
// error frees each component exactly once whatever the components did to each other.

#include <VeskRibbon/FormStream.h>

#include <VeskRibbon/Graphics.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

namespace vesk {

// ---------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------

EReadError::EReadError(int Line, int Column, WideString Message)
    : Exception(std::move(Message)), FLine(Line), FColumn(Column), FLineUtf8(WideToUtf8(LineMessage())) {}

// Runs while the constructor is still filling FLineUtf8, so it may read nothing but the Exception
// base and members declared before FLineUtf8. FLine therefore has to stay ahead of FLineUtf8 in
// the class.
WideString EReadError::LineMessage() const { return u"Line " + IntToStr(FLine) + u": " + Message(); }

namespace {

WideString W(std::string_view Text) { return Utf8ToWide(Text); }

/// A short quoted form of a token or name for messages.
std::string Quote(std::string_view Text) {
  // A text of 50 bytes shows its first 40 followed by an ellipsis, all inside the quotes, so that
  // a huge token cannot swamp the message.
  constexpr size_t MaxShown = 40;
  if (Text.size() > MaxShown) return "'" + std::string(Text.substr(0, MaxShown)) + "...'";
  return "'" + std::string(Text) + "'";
}

// Marked as never returning, so callers can use it as the last branch of a function or of a chain
// of tests without returning a value afterwards. Message is UTF-8 and is widened here.
[[noreturn]] void Fail(int Line, int Column, const std::string& Message) {
  throw EReadError(Line, Column, W(Message));
}

// ---------------------------------------------------------------------------
// Lexer
// ---------------------------------------------------------------------------

enum class TTokenKind { EndOfText, Ident, Integer, String, Symbol, Binary };

struct TToken {
  TTokenKind Kind = TTokenKind::EndOfText;
  std::string Text;  // identifier, symbol, the integer as written, or the bytes of binary data
  int64_t Int = 0;   // integer value, already checked to fit 32 bits
  bool IsFloat = false;  // written with decimals: Float holds the value
  double Float = 0;
  WideString Str;    // string value
  int Line = 1;
  int Column = 1;
};

/// A number as the reader takes it back: the shortest text that gives the same value, with
/// ".0" when it has no decimals (so that it reads as a number with decimals).
std::string FormatFloat(double V) {
  if (!std::isfinite(V)) V = 0;
  char Buf[64];
  const auto [End, Error] = std::to_chars(Buf, Buf + sizeof Buf, V, std::chars_format::fixed);
  std::string Text = Error == std::errc() ? std::string(Buf, End) : std::string("0");
  if (Text.find('.') == std::string::npos) Text += ".0";
  return Text;
}

std::string Describe(const TToken& T) {
  switch (T.Kind) {
    case TTokenKind::EndOfText: return "end of text";
    case TTokenKind::Ident: return Quote(T.Text);
    case TTokenKind::Integer: return "number " + T.Text;
    case TTokenKind::String: return "a string";
    case TTokenKind::Symbol: return Quote(T.Text);
    case TTokenKind::Binary: return "binary data";
  }
  return {};
}

// Plain range tests rather than the C library's character functions, which depend on the locale
// and are undefined for negative char values, as bytes from 0x80 up may be.
bool IsIdentStart(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_'; }
bool IsIdentChar(char C) { return IsIdentStart(C) || (C >= '0' && C <= '9'); }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
// Returns -1 for anything that is not a hexadecimal digit, so callers use the one result both as
// the loop condition and as the digit's value.
int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

void AppendCodePoint(WideString& S, uint32_t Code) {
  if (Code > 0xFFFF) {
    // Splits a code above 0xFFFF into two UTF-16 units. For 0x1F600 the remainder is 0xF600: its
    // upper bits are 0x3D, giving 0xD83D, and its low ten bits are 0x200, giving 0xDE00.
    // EncodeString does the reverse.
    Code -= 0x10000;
    S.push_back(static_cast<char16_t>(0xD800 + (Code >> 10)));
    S.push_back(static_cast<char16_t>(0xDC00 + (Code & 0x3FF)));
  } else {
    // A lone surrogate code stays one unit, so that any UTF-16 text survives a round trip.
    S.push_back(static_cast<char16_t>(Code));
  }
}

class TLexer {
public:
  explicit TLexer(std::string_view Text) : S(Text) {
    if (S.substr(0, 3) == "\xEF\xBB\xBF") P = 3;  // a UTF-8 byte order mark
  }

  TToken Next() {
    SkipSpace();
    TToken T;
    // The position is taken after the white space and before any character of the token is
    // consumed, so messages point at the token's start. At the end of the text the kind simply
    // stays EndOfText, however often Next is called.
    T.Line = Line;
    T.Column = Column();
    if (P >= S.size()) return T;
    const char C = S[P];
    if (IsIdentStart(C)) {
      T.Kind = TTokenKind::Ident;
      T.Text = ReadDottedIdent();
    } else if (IsDigit(C) || C == '$' || (C == '-' && P + 1 < S.size() && (IsDigit(S[P + 1]) || S[P + 1] == '$'))) {
      ReadInteger(T);
    } else if (C == '\'' || C == '#') {
      T.Kind = TTokenKind::String;
      ReadString(T);
    } else if (C == '{') {
      T.Kind = TTokenKind::Binary;
      ReadBinary(T);
    } else if (C > ' ' && C < 0x7F) {
      T.Kind = TTokenKind::Symbol;
      T.Text = std::string(1, C);
      ++P;
    } else {
      // Control characters, DEL and bytes from 0x80 up come here whether char is signed or not.
      // The detour through unsigned char keeps a byte such as 0xC3 at two digits, where a negative
      // char would widen to eight.
      const unsigned Byte = static_cast<unsigned char>(C);
      char Hex[8];
      std::snprintf(Hex, sizeof Hex, "$%02X", Byte);
      Fail(T.Line, T.Column, std::string("Syntax error: unexpected character ") + Hex);
    }
    return T;
  }

  int CurrentLine() const { return Line; }
  int CurrentColumn() const { return Column(); }

private:
  // Columns count from 1 in bytes, not characters: a tab is one column, and a two-byte UTF-8
  // letter moves what follows it by two.
  int Column() const { return static_cast<int>(P - LineStart) + 1; }

  void SkipSpace() {
    while (P < S.size()) {
      const char C = S[P];
      if (C == '\n' || C == '\r') {
        EndLine();
      } else if (C == ' ' || C == '\t' || C == '\f' || C == '\v') {
        ++P;
      } else {
        break;
      }
    }
  }

  // CR, LF and CR LF each end one line, so that a file saved with any of them is counted alike.
  void EndLine() {
    if (S[P] == '\r' && P + 1 < S.size() && S[P + 1] == '\n') ++P;
    ++P;
    ++Line;
    LineStart = P;
  }

  std::string ReadDottedIdent() {
    const size_t Start = P;
    for (;;) {
      while (P < S.size() && IsIdentChar(S[P])) ++P;
      // A dot is taken only when a name follows it, so Font.Size is one token, while in "Font.5"
      // or "Font." the dot is left behind and becomes a Symbol of its own.
      if (P + 1 < S.size() && S[P] == '.' && IsIdentStart(S[P + 1])) ++P;
      else break;
    }
    return std::string(S.substr(Start, P - Start));
  }

  void ReadInteger(TToken& T) {
    T.Kind = TTokenKind::Integer;
    const size_t Start = P;
    const bool Negative = S[P] == '-';
    if (Negative) ++P;
    bool Hex = false;
    uint64_t Magnitude = 0;
    bool TooBig = false;
    constexpr uint64_t Cap = uint64_t(1) << 40;  // far beyond 32 bits; stops overflow
    if (S[P] == '$') {
      Hex = true;
      ++P;
      if (P >= S.size() || HexValue(S[P]) < 0) Fail(T.Line, T.Column, "Syntax error: expected hexadecimal digits after '$'");
      while (P < S.size() && HexValue(S[P]) >= 0) {
        Magnitude = Magnitude * 16 + static_cast<uint64_t>(HexValue(S[P++]));
        if (Magnitude > Cap) TooBig = true, Magnitude = Cap;
      }
    } else {
      while (P < S.size() && IsDigit(S[P])) {
        Magnitude = Magnitude * 10 + static_cast<uint64_t>(S[P++] - '0');
        if (Magnitude > Cap) TooBig = true, Magnitude = Cap;
      }
    }
    // Decimals after a decimal integer make a number with decimals ("10.5").
    if (!Hex && P + 1 < S.size() && S[P] == '.' && IsDigit(S[P + 1])) {
      ++P;
      while (P < S.size() && IsDigit(S[P])) ++P;
      T.Text = std::string(S.substr(Start, P - Start));
      T.IsFloat = true;
      const auto [End, Error] = std::from_chars(T.Text.data(), T.Text.data() + T.Text.size(), T.Float);
      if (Error != std::errc() || End != T.Text.data() + T.Text.size() || !std::isfinite(T.Float) ||
          std::fabs(T.Float) >= 1e15)
        Fail(T.Line, T.Column, "Number " + Quote(T.Text) + " is out of range");
      return;
    }
    T.Text = std::string(S.substr(Start, P - Start));
    // Decimal values must fit a signed 32-bit integer; $hex is a 32-bit pattern ($FFFFFFFF is -1).
    const uint64_t Limit = Negative ? uint64_t(0x80000000) : Hex ? uint64_t(0xFFFFFFFF) : uint64_t(0x7FFFFFFF);
    if (TooBig || Magnitude > Limit)
      Fail(T.Line, T.Column, "Integer value " + Quote(T.Text) + " is out of the 32-bit range");
    if (Negative) T.Int = -static_cast<int64_t>(Magnitude);
    else T.Int = static_cast<int32_t>(static_cast<uint32_t>(Magnitude));
  }

  // { hexadecimal digits }, two to a byte, broken over lines as the writer likes.
  void ReadBinary(TToken& T) {
    const int OpenLine = Line;
    ++P;  // '{'
    int High = -1;  // the first digit of a byte while its second is awaited
    for (;;) {
      if (P >= S.size()) Fail(OpenLine, T.Column, "Missing '}' of the binary data begun on line " + std::to_string(OpenLine));
      const char C = S[P];
      if (C == '}') {
        ++P;
        break;
      }
      if (C == '\n' || C == '\r') {
        EndLine();
        continue;
      }
      if (C == ' ' || C == '\t') {
        ++P;
        continue;
      }
      const int Digit = HexValue(C);
      if (Digit < 0) {
        char Shown[8];
        if (C > ' ' && C < 0x7F) std::snprintf(Shown, sizeof Shown, "'%c'", C);
        else std::snprintf(Shown, sizeof Shown, "$%02X", static_cast<unsigned>(static_cast<unsigned char>(C)));
        Fail(Line, Column(), std::string("Invalid binary data: ") + Shown + " is not a hexadecimal digit");
      }
      ++P;
      if (High < 0) {
        High = Digit;
      } else {
        T.Text.push_back(static_cast<char>(High * 16 + Digit));
        High = -1;
      }
    }
    if (High >= 0)
      Fail(OpenLine, T.Column,
           "Invalid binary data begun on line " + std::to_string(OpenLine) + ": an odd number of hexadecimal digits");
  }

  void ReadString(TToken& T) {
    // Parts that touch form one string: 'a'#13'b' gives three characters in a single token. White
    // space ends the token, so 'a' 'b' are two, which the parser joins where a '+' stands between
    // them and ParseStrings otherwise takes as two entries.
    while (P < S.size() && (S[P] == '\'' || S[P] == '#')) {
      if (S[P] == '#') ReadCharCode(T);
      else ReadQuoted(T);
    }
  }

  void ReadCharCode(TToken& T) {
    const int CodeColumn = Column();
    ++P;  // '#'
    uint64_t Code = 0;
    // Tells "#" with no digits from "#0": both leave Code at zero, but just the second is a
    // character code.
    bool Any = false;
    if (P < S.size() && S[P] == '$') {
      ++P;
      while (P < S.size() && HexValue(S[P]) >= 0) {
        // The clamp at 0x1000000 lies above the largest code point, 0x10FFFF, so a cut value still
        // fails the range test below, and a long run of digits cannot wrap round to a small valid
        // code.
        Code = std::min<uint64_t>(Code * 16 + static_cast<uint64_t>(HexValue(S[P++])), 0x1000000);
        Any = true;
      }
    } else {
      while (P < S.size() && IsDigit(S[P])) {
        Code = std::min<uint64_t>(Code * 10 + static_cast<uint64_t>(S[P++] - '0'), 0x1000000);
        Any = true;
      }
    }
    if (!Any) Fail(Line, CodeColumn, "Syntax error: expected a character code after '#'");
    if (Code > 0x10FFFF) Fail(Line, CodeColumn, "Character code out of range (the largest is #1114111)");
    AppendCodePoint(T.Str, static_cast<uint32_t>(Code));
  }

  void ReadQuoted(TToken& T) {
    // Remembered because P has moved on by the time the missing quote is noticed; the message then
    // points at the opening quote.
    const int QuoteLine = Line;
    const int QuoteColumn = Column();
    ++P;  // opening quote
    for (;;) {
      // A string may not run over a line break, so a forgotten quote is reported on its own line
      // and does not swallow the lines after it. Line breaks inside a value are written as
      // character codes.
      if (P >= S.size() || S[P] == '\n' || S[P] == '\r') Fail(QuoteLine, QuoteColumn, "Unterminated string");
      const unsigned char C = static_cast<unsigned char>(S[P]);
      if (C == '\'') {
        // A doubled quote stands for one quote and does not end the string: 'it''s' reads as it's.
        // In the empty string '' the second quote is not followed by another, so it closes.
        if (P + 1 < S.size() && S[P + 1] == '\'') {
          T.Str.push_back(u'\'');
          P += 2;
          continue;
        }
        ++P;
        return;
      }
      if (C < 0x80) {
        T.Str.push_back(static_cast<char16_t>(C));
        ++P;
        continue;
      }
      AppendCodePoint(T.Str, ReadUtf8(QuoteLine));
    }
  }

  // One UTF-8 encoded code point; rejects overlong forms, surrogates and values past U+10FFFF.
  uint32_t ReadUtf8(int StringLine) {
    const int At = Column();
    const unsigned char Lead = static_cast<unsigned char>(S[P]);
    int Length = 0;
    uint32_t Code = 0, Min = 0;
    // The lead byte gives the length and the first bits, and Min is the smallest code that needs
    // that length. C0 and C1 could start only overlong forms, and F5 and above only codes past
    // U+10FFFF, so they are refused at once.
    if (Lead >= 0xC2 && Lead <= 0xDF) Length = 2, Code = Lead & 0x1F, Min = 0x80;
    else if (Lead >= 0xE0 && Lead <= 0xEF) Length = 3, Code = Lead & 0x0F, Min = 0x800;
    else if (Lead >= 0xF0 && Lead <= 0xF4) Length = 4, Code = Lead & 0x07, Min = 0x10000;
    else Fail(Line, At, "Invalid UTF-8 in string");
    if (P + static_cast<size_t>(Length) > S.size()) Fail(Line, At, "Invalid UTF-8 in string");
    for (int I = 1; I < Length; ++I) {
      const unsigned char C = static_cast<unsigned char>(S[P + static_cast<size_t>(I)]);
      if ((C & 0xC0) != 0x80) Fail(Line, At, "Invalid UTF-8 in string");
      // Each continuation byte adds six bits. For E2 82 AC the code goes from 0x2 to 0x82 to
      // 0x20AC. P moves only after the final checks, so an error is placed at the lead byte.
      Code = (Code << 6) | (C & 0x3F);
    }
    // The Min test catches overlong forms such as E0 80 80, which yields 0 where three bytes must
    // give at least 0x800.
    if (Code < Min || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF)) Fail(Line, At, "Invalid UTF-8 in string");
    P += static_cast<size_t>(Length);
    return Code;
  }

  std::string_view S;
  // Offset in bytes of the next unread character. Every read of S[P] needs P below S.size() first,
  // since indexing a string view is not checked.
  size_t P = 0;
  int Line = 1;
  size_t LineStart = 0;
};

// ---------------------------------------------------------------------------
// Parse tree and parser
// ---------------------------------------------------------------------------

struct TItemNode;

struct TValueNode {
  enum TKind { vkInteger, vkString, vkIdent, vkSet, vkCollection, vkBinary, vkStrings, vkFloat } Kind = vkInteger;
  int Line = 0;
  int Column = 0;
  int64_t Int = 0;
  double Float = 0;
  WideString Str;
  std::string Ident;                 // Ident; the bytes for Binary
  std::vector<std::string> Members;  // Set
  // TItemNode is still incomplete here, because items contain properties and those contain values
  // again. std::vector permits this since C++17, as long as the type is complete before the
  // vector's members are used.
  std::vector<TItemNode> Items;      // Collection
  std::vector<WideString> Strings;   // Strings
};

struct TPropNode {
  std::string Path;
  int Line = 0;
  int Column = 0;
  TValueNode Value;
};

struct TItemNode {
  int Line = 0;
  std::vector<TPropNode> Props;
};

// Children are held by pointer so that the reader can free each subtree by itself once it has been
// read, while the loop over its siblings goes on.
struct TObjectNode {
  std::string Name;  // may be empty
  std::string ClassName;
  int Line = 0;
  int Column = 0;
  std::vector<TPropNode> Props;
  std::vector<std::unique_ptr<TObjectNode>> Children;
};

std::string DescribeValue(const TValueNode& V) {
  switch (V.Kind) {
    case TValueNode::vkInteger: return "an integer";
    case TValueNode::vkFloat: return "a number with decimals";
    case TValueNode::vkString: return "a string";
    case TValueNode::vkIdent: return Quote(V.Ident);
    case TValueNode::vkSet: return "a set";
    case TValueNode::vkCollection: return "a collection";
    case TValueNode::vkBinary: return "binary data";
    case TValueNode::vkStrings: return "a string list";
  }
  return {};
}

bool IsKeyword(const TToken& T, const char* Word) { return T.Kind == TTokenKind::Ident && SameText(T.Text, Word); }
bool IsSymbol(const TToken& T, char C) { return T.Kind == TTokenKind::Symbol && T.Text.size() == 1 && T.Text[0] == C; }
bool IsPlainIdent(const TToken& T) {
  return T.Kind == TTokenKind::Ident && T.Text.find('.') == std::string::npos;
}
// 'object' and 'end' structure the text and are never names or values.
bool IsReserved(const TToken& T) { return IsKeyword(T, "object") || IsKeyword(T, "end"); }
bool IsName(const TToken& T) { return IsPlainIdent(T) && !IsReserved(T); }

/// An enumeration's name as descriptions know it, without any C++ scope.
std::string TypeName(const TEnumInfo& E) {
  std::string_view N = E.TypeName;
  // Cuts after the last colon, so "vesk::TAlign" becomes "TAlign". A name without a colon is kept
  // whole.
  if (const size_t Colon = N.rfind(':'); Colon != std::string_view::npos) N.remove_prefix(Colon + 1);
  return std::string(N);
}

class TParser {
public:
  explicit TParser(std::string_view Text) : Lex(Text) { Tok = Lex.Next(); }

  std::unique_ptr<TObjectNode> ParseDescription() {
    auto Root = ParseObject(1);
    if (Tok.Kind != TTokenKind::EndOfText)
      Fail(Tok.Line, Tok.Column, "Text after the end of the root object: found " + Describe(Tok));
    return Root;
  }

private:
  void Advance() { Tok = Lex.Next(); }

  [[noreturn]] void Expected(const std::string& What) {
    Fail(Tok.Line, Tok.Column, "Syntax error: expected " + What + ", found " + Describe(Tok));
  }

  // Objects and collections recurse through here, so the limit bounds the call stack for any
  // input. The root object is level 1, and a collection counts one level more than the object or
  // item that holds it.
  void CheckDepth(int Depth) {
    if (Depth > MaxDescriptionDepth)
      Fail(Tok.Line, Tok.Column, "Nesting deeper than " + std::to_string(MaxDescriptionDepth) + " levels");
  }

  std::unique_ptr<TObjectNode> ParseObject(int Depth) {
    CheckDepth(Depth);
    if (!IsKeyword(Tok, "object")) Expected("'object'");
    auto Node = std::make_unique<TObjectNode>();
    Node->Line = Tok.Line;
    Node->Column = Tok.Column;
    Advance();
    if (!IsName(Tok)) Expected("a component name or class name");
    // The first name is the component's name if a colon follows and its class if not, so it has to
    // be held until the next token is known: "object Button1: TButton" against "object TButton".
    std::string First = Tok.Text;
    Advance();
    if (IsSymbol(Tok, ':')) {
      Advance();
      if (!IsName(Tok)) Expected("a class name");
      Node->Name = std::move(First);
      Node->ClassName = Tok.Text;
      Advance();
    } else {
      Node->ClassName = std::move(First);
    }
    // Copied up front for the message about a missing 'end'. An object without a name is reported
    // by its class.
    const std::string Shown = Node->Name.empty() ? Node->ClassName : Node->Name;
    for (;;) {
      if (Tok.Kind == TTokenKind::EndOfText)
        Fail(Tok.Line, Tok.Column,
             "Missing 'end' of object " + Shown + " begun on line " + std::to_string(Node->Line));
      if (IsKeyword(Tok, "end")) {
        Advance();
        return Node;
      }
      if (IsKeyword(Tok, "object")) {
        // 'object' is tested before the general identifier case, since it is an identifier token
        // too and would otherwise be taken for a property name.
        Node->Children.push_back(ParseObject(Depth + 1));
      } else if (Tok.Kind == TTokenKind::Ident) {
        if (!Node->Children.empty())
          Fail(Tok.Line, Tok.Column, "Property " + Quote(Tok.Text) + " after a child object; properties come first");
        Node->Props.push_back(ParseProperty(Depth));
      } else {
        Expected("a property, 'object' or 'end'");
      }
    }
  }

  TPropNode ParseProperty(int Depth) {
    TPropNode Prop;
    Prop.Path = Tok.Text;
    Prop.Line = Tok.Line;
    Prop.Column = Tok.Column;
    Advance();
    if (!IsSymbol(Tok, '=')) Expected("'=' after " + Quote(Prop.Path));
    Advance();
    Prop.Value = ParseValue(Depth);
    return Prop;
  }

  TValueNode ParseValue(int Depth) {
    TValueNode V;
    V.Line = Tok.Line;
    V.Column = Tok.Column;
    switch (Tok.Kind) {
      case TTokenKind::Integer:
        V.Kind = Tok.IsFloat ? TValueNode::vkFloat : TValueNode::vkInteger;
        V.Int = Tok.Int;
        V.Float = Tok.IsFloat ? Tok.Float : static_cast<double>(Tok.Int);
        Advance();
        return V;
      case TTokenKind::String:
        V.Kind = TValueNode::vkString;
        V.Str = std::move(Tok.Str);
        Advance();
        while (IsSymbol(Tok, '+')) {
          Advance();
          if (Tok.Kind != TTokenKind::String) Expected("a string after '+'");
          V.Str += Tok.Str;
          Advance();
        }
        return V;
      case TTokenKind::Ident:
        if (IsReserved(Tok)) break;
        V.Kind = TValueNode::vkIdent;
        V.Ident = std::move(Tok.Text);
        Advance();
        return V;
      case TTokenKind::Binary:
        V.Kind = TValueNode::vkBinary;
        V.Ident = std::move(Tok.Text);
        Advance();
        return V;
      case TTokenKind::Symbol:
        if (IsSymbol(Tok, '[')) return ParseSet(V);
        if (IsSymbol(Tok, '<')) return ParseCollection(V, Depth + 1);
        if (IsSymbol(Tok, '(')) return ParseStrings(V);
        break;
      case TTokenKind::EndOfText:
        break;
    }
    Expected("a value");
  }

  TValueNode ParseSet(TValueNode& V) {
    V.Kind = TValueNode::vkSet;
    Advance();
    // The empty set is handled before the loop, because the loop demands a name after every comma
    // and so refuses "[a, ]".
    if (IsSymbol(Tok, ']')) {
      Advance();
      // V is a reference, so a plain return would copy the node; the move hands its contents over.
      // ParseStrings and ParseCollection do the same.
      return std::move(V);
    }
    for (;;) {
      if (!IsName(Tok)) Expected("a set member");
      V.Members.push_back(Tok.Text);
      Advance();
      if (IsSymbol(Tok, ']')) {
        Advance();
        return std::move(V);
      }
      if (!IsSymbol(Tok, ',')) Expected("',' or ']'");
      Advance();
    }
  }

  // ( 'one' 'two' ): strings, each of which may be joined from parts with '+'.
  TValueNode ParseStrings(TValueNode& V) {
    V.Kind = TValueNode::vkStrings;
    const int OpenLine = Tok.Line;
    Advance();
    for (;;) {
      if (IsSymbol(Tok, ')')) {
        Advance();
        return std::move(V);
      }
      if (Tok.Kind == TTokenKind::EndOfText)
        Fail(Tok.Line, Tok.Column, "Missing ')' of the string list begun on line " + std::to_string(OpenLine));
      if (Tok.Kind != TTokenKind::String) Expected("a string or ')'");
      WideString S = std::move(Tok.Str);
      Advance();
      while (IsSymbol(Tok, '+')) {
        Advance();
        if (Tok.Kind != TTokenKind::String) Expected("a string after '+'");
        S += Tok.Str;
        Advance();
      }
      V.Strings.push_back(std::move(S));
    }
  }

  TValueNode ParseCollection(TValueNode& V, int Depth) {
    CheckDepth(Depth);
    V.Kind = TValueNode::vkCollection;
    const int OpenLine = Tok.Line;
    Advance();
    for (;;) {
      if (IsSymbol(Tok, '>')) {
        Advance();
        return std::move(V);
      }
      if (Tok.Kind == TTokenKind::EndOfText)
        Fail(Tok.Line, Tok.Column, "Missing '>' of the collection begun on line " + std::to_string(OpenLine));
      if (!IsKeyword(Tok, "item")) Expected("'item' or '>'");
      TItemNode Item;
      Item.Line = Tok.Line;
      Advance();
      for (;;) {
        if (Tok.Kind == TTokenKind::EndOfText)
          Fail(Tok.Line, Tok.Column, "Missing 'end' of the collection item begun on line " + std::to_string(Item.Line));
        if (IsKeyword(Tok, "end")) {
          Advance();
          break;
        }
        // 'item' is refused as a property name here, though objects allow it. When an item lacks
        // its 'end', the next 'item' is then reported as the error at once and not read as a
        // property.
        if (Tok.Kind != TTokenKind::Ident || IsKeyword(Tok, "object") || IsKeyword(Tok, "item"))
          Expected("a property or 'end'");
        Item.Props.push_back(ParseProperty(Depth));
      }
      V.Items.push_back(std::move(Item));
    }
  }

  TLexer Lex;
  TToken Tok;
};

// ---------------------------------------------------------------------------
// Reader
// ---------------------------------------------------------------------------

/// Runs F; an error a component raises comes out as EReadError at Line, its text kept.
template <class F>
void AtLine(int Line, int Column, F&& Fn) {
  // The order of the handlers matters. EReadError derives from Exception, so it must be caught
  // first; otherwise nested AtLine calls would replace the innermost position with that of an
  // outer object.
  try {
    Fn();
  } catch (const EReadError&) {
    throw;
  } catch (const Exception& E) {
    throw EReadError(Line, Column, E.Message());
  } catch (const std::exception& E) {
    throw EReadError(Line, Column, W(E.what()));
  }
}

std::string KindExpectation(const TPropInfo& P) {
  switch (P.Kind) {
    case TTypeKind::Integer: return "an integer";
    case TTypeKind::Boolean: return "True or False";
    case TTypeKind::Enumeration: {
      std::string S = "one of ";
      const auto& Names = P.EnumType->Names;
      constexpr size_t MaxListed = 12;
      for (size_t I = 0; I < Names.size() && I < MaxListed; ++I) S += (I ? ", " : "") + std::string(Names[I]);
      if (Names.size() > MaxListed) S += ", ...";
      return S;
    }
    case TTypeKind::Set: return "a set [...] of " + TypeName(*P.EnumType);
    case TTypeKind::String: return "a string";
    case TTypeKind::Color: return "a colour name or an integer";
    case TTypeKind::Component: return "a component name";
    case TTypeKind::Persistent: return "its properties as " + P.Name + ".<name> lines";
    case TTypeKind::Collection: return "a collection < item ... end >";
    case TTypeKind::Method: return "a handler name";
    case TTypeKind::Binary: return "binary data { ... }";
    case TTypeKind::StringList: return "a string list ( '...' )";
    case TTypeKind::Float: return "a number";
  }
  return {};
}

// Hears of every component destroyed while it reads (a property setter or Loaded may free
// components, its own or others), so that it never touches one that is gone.
class TReader : private TDestructionWatch {
public:
  TReader(const TCreatedProc& OnCreated, TMethodRecorder* Handlers) : FOnCreated(OnCreated), FHandlers(Handlers) {}

  // Each object's part of the tree is dropped once it is read, so that what is made next can
  // take its memory.
  TComponent* Read(TObjectNode& Node, TComponent* GivenRoot) {
    // References are resolved once every object exists, so a property may name a component that
    // comes later in the text. Loaded comes last, when properties and references are both in
    // place. A failure in any of the three steps undoes all of them.
    try {
      ReadRoot(Node, GivenRoot);
      ResolveReferences();
      CallLoaded();
    } catch (...) {
      Abandon(GivenRoot);
      throw;
    }
    return Root;
  }

private:
  // A component is going away (the read failed, or a component freed another).
  void Destroying(TComponent* C) override {
    // Done before the early return below, because the remembered target may belong to a given root
    // and not have been made by this reader, in which case the index does not know it.
    if (LastReferenced.Target == C) LastReferenced = {};
    const auto It = Index().find(C);
    if (It == Alive.end()) return;
    // The slot is emptied and not erased, since the index holds positions in Created and removing
    // an entry would shift all those behind it.
    Created[It->second] = nullptr;
    Alive.erase(It);
    ++Destroyed;
    if (!Abandoning)
      for (TFixup& F : Fixups)
        if (F.Holder == C) F.Instance = nullptr;
  }

  // A component reference waiting for the whole description to be read.
  struct TFixup {
    // May be a sub-object or a collection item rather than a component. Destruction is announced
    // for components alone, which is why Holder is kept beside it: when Holder goes, the reference
    // is dropped.
    TObject* Instance;  // nullptr once the object is gone
    TComponent* Holder;  // the component whose properties lead to Instance
    const TPropInfo* Prop;
    std::string Name;
    int Line;
    int Column;
  };

  void ReadRoot(TObjectNode& Node, TComponent* GivenRoot) {
    if (GivenRoot) {
      bool Fits = false;
      // Walks up the ancestors, so a description written for a base class also fits a root of a
      // derived class.
      for (const TClassInfo* C = GivenRoot->ClassType(); C; C = C->Parent)
        if (SameText(Node.ClassName, C->Name)) Fits = true;
      if (!Fits)
        Fail(Node.Line, Node.Column,
             "Class " + Node.ClassName + " does not match the root's class " + GivenRoot->ClassType()->Name);
      // A given root goes into LoadOrder but not into Created. Its Loaded is called like the
      // others, but Abandon does not free it, and IsAlive stops vouching for it once the index is
      // in use.
      Root = GivenRoot;
      LoadOrder.push_back({Root, Node.Line, Node.Column});
    } else {
      const TClassInfo* Class = ComponentClass(Node);
      AtLine(Node.Line, Node.Column, [&] { Root = Class->CreateComponent(nullptr); });
      Track(Root, Node);
    }
    // Must be asked before BeginLoading. If the root was already loading when it was handed in,
    // that state belongs to whoever set it, and Abandon must not end it.
    MarkedRootLoading = !Root->IsLoading();
    Root->BeginLoading();
    if (!Node.Name.empty()) AtLine(Node.Line, Node.Column, [&] { Root->SetName(W(Node.Name)); });
    ReadProperties(Root, Root, Node.Props);
    for (auto& Child : Node.Children) {
      ReadChild(*Child, Root);
      Child.reset();
    }
  }

  void ReadChild(TObjectNode& Node, TComponent* Parent) {
    const TClassInfo* Class = ComponentClass(Node);
    TComponent* C = nullptr;
    // Root owns every component, however deep it sits; the nesting in the text becomes the parent
    // set further down. FindReferenced depends on this when it looks names up in Root and checks
    // the owner.
    AtLine(Node.Line, Node.Column, [&] { C = Class->CreateComponent(Root); });
    // Comes right after creation, so that whatever fails from here on, Abandon knows the component
    // and frees it.
    Track(C, Node);
    C->BeginLoading();
    if (!Node.Name.empty()) {
      const WideString Name = W(Node.Name);
      // FindReferenced asks Root for a component of the name before it compares the root's own
      // name, so a child sharing that name would make references to it ambiguous.
      if (SameText(Name, Root->Name()))
        Fail(Node.Line, Node.Column, "A component named " + Node.Name + " already exists");
      AtLine(Node.Line, Node.Column, [&] { C->SetName(Name); });
    }
    AtLine(Node.Line, Node.Column, [&] { C->SetParentComponent(Parent); });
    // A parent may also refuse by leaving the child unattached; the child would then vanish
    // from the tree and from any description written of it.
    bool Attached = true;
    AtLine(Node.Line, Node.Column, [&] {
      // Setting the parent runs component code that may free C, so its life is checked before it
      // is touched again. The EReadError raised here passes through AtLine unchanged.
      if (!IsAlive(C)) Fail(Node.Line, Node.Column, "The object was destroyed while it was read");
      // A component that has no parent by nature counts as attached; for the rest the parent must
      // really be the one asked for.
      Attached = !C->HasParent() || C->GetParentComponent() == Parent;
    });
    if (!Attached) {
      const std::string ParentName = Parent->Name().empty() ? "its parent " + std::string(Parent->ClassType()->Name)
                                                            : WideToUtf8(Parent->Name());
      Fail(Node.Line, Node.Column,
           ParentName + " does not accept " + (Node.Name.empty() ? "a " + Node.ClassName : Node.Name) + " as a child");
    }
    ReadProperties(C, C, Node.Props);
    for (auto& Child : Node.Children) {
      // Reading an earlier child, or C's own properties, may have destroyed C. The error is placed
      // at the child that can no longer be attached.
      if (!IsAlive(C)) Fail(Child->Line, Child->Column, "The parent of this object was destroyed while it was read");
      ReadChild(*Child, C);
      Child.reset();
    }
  }

  const TClassInfo* ComponentClass(const TObjectNode& Node) {
    const TClassInfo* Class = FindClass(Node.ClassName);
    if (!Class) Fail(Node.Line, Node.Column, "Class " + Node.ClassName + " not found");
    // Both tests are needed: a registered class may lack a creator, and one that has a creator may
    // still not descend from TComponent.
    if (!Class->CreateComponent || !Class->InheritsFrom(&TComponent::StaticClass()))
      Fail(Node.Line, Node.Column, "Class " + Node.ClassName + " is not a component class");
    return Class;
  }

  void Track(TComponent* C, const TObjectNode& Node) {
    if (!C) Fail(Node.Line, Node.Column, "Class " + Node.ClassName + " created no component");
    // Created.size() is the slot the component is about to take, so this must precede the
    // push_back. Before the index exists nothing is noted, since Index builds it from Created when
    // first needed.
    if (Indexed) Alive.emplace(C, Created.size());
    Created.push_back(C);
    LoadOrder.push_back({C, Node.Line, Node.Column});
    // The callback comes last: if it throws, the component is already recorded and gets freed.
    if (FOnCreated) AtLine(Node.Line, Node.Column, [&] { FOnCreated(C); });
  }

  // Until the first component made here is destroyed, every one of them is alive: the common
  // case never makes the index, whose look-ups miss the cache once it holds thousands.
  bool IsAlive(TComponent* C) { return (Destroyed == 0 && C) || Index().count(C) != 0; }

  // The components made here that are still alive, by their place in Created; made on the
  // first destruction seen while reading.
  const std::unordered_map<TComponent*, size_t>& Index() {
    if (!Indexed) {
      Alive.reserve(Created.size());
      for (size_t I = 0; I < Created.size(); ++I)
        if (Created[I]) Alive.emplace(Created[I], I);
      Indexed = true;
    }
    return Alive;
  }

  void ReadProperties(TObject* Instance, TComponent* Holder, const std::vector<TPropNode>& Props) {
    for (const TPropNode& Prop : Props) {
      // Asked before each property, because the setter of the one before may have destroyed the
      // holder. The root is exempt, since a given root is not in Created and would look dead as
      // soon as any other component had been destroyed.
      if (!IsAlive(Holder) && Holder != Root)
        Fail(Prop.Line, Prop.Column, "The object was destroyed while it was read");
      AtLine(Prop.Line, Prop.Column, [&] { ReadProperty(Instance, Holder, Prop); });
    }
  }

  void ReadProperty(TObject* Instance, TComponent* Holder, const TPropNode& Node) {
    // Walk the dotted path through sub-objects.
    TObject* Target = Instance;
    std::string_view Path = Node.Path;
    // For "Font.Size" the first pass looks up "Font" and steps into the object it holds, and Path
    // becomes "Size". The loop ends when no dot is left, so the last name is looked up in the
    // innermost object. A path without dots skips the loop.
    for (size_t Dot; (Dot = Path.find('.')) != std::string_view::npos; Path.remove_prefix(Dot + 1)) {
      const TPropInfo* Sub = FindProperty(Target, Path.substr(0, Dot), Node);
      if (Sub->Kind != TTypeKind::Persistent)
        Fail(Node.Line, Node.Column, "Property " + Sub->Name + " has no sub-properties");
      Target = Sub->GetObj ? Sub->GetObj(Target) : nullptr;
      if (!Target) Fail(Node.Line, Node.Column, "Property " + Sub->Name + " holds no object");
    }
    const TPropInfo* P = FindProperty(Target, Path, Node);
    AssignValue(Target, Holder, *P, Node.Value);
  }

  const TPropInfo* FindProperty(TObject* Target, std::string_view Name, const TPropNode& Node) {
    const TPropInfo* P = Target->ClassType()->FindProp(Name);
    if (!P)
      Fail(Node.Line, Node.Column,
           "Property " + std::string(Name) + " does not exist in " + Target->ClassType()->Name);
    return P;
  }

  [[noreturn]] void Invalid(const TPropInfo& P, const TValueNode& V) {
    Fail(V.Line, V.Column,
         "Invalid property value for " + P.Name + ": expected " + KindExpectation(P) + ", found " + DescribeValue(V));
  }

  // Called after the kind of the value has been checked, so a wrong kind is reported first.
  // Writable says whether the setter exists; calling an empty one is thereby ruled out.
  void CheckWritable(const TPropInfo& P, const TValueNode& V, bool Writable) {
    if (P.ReadOnly || !Writable) Fail(V.Line, V.Column, "Property " + P.Name + " is read-only");
  }

  void AssignValue(TObject* Target, TComponent* Holder, const TPropInfo& P, const TValueNode& V) {
    switch (P.Kind) {
      case TTypeKind::Integer:
        if (V.Kind != TValueNode::vkInteger) Invalid(P, V);
        CheckWritable(P, V, bool(P.SetOrd));
        if (V.Int < P.MinValue || V.Int > P.MaxValue)
          Fail(V.Line, V.Column,
               "Invalid property value for " + P.Name + ": " + std::to_string(V.Int) + " is outside " +
                   std::to_string(P.MinValue) + ".." + std::to_string(P.MaxValue));
        P.SetOrd(Target, V.Int);
        return;
      case TTypeKind::Float:
        if (V.Kind != TValueNode::vkInteger && V.Kind != TValueNode::vkFloat) Invalid(P, V);
        CheckWritable(P, V, bool(P.SetFloat));
        if (V.Float < static_cast<double>(P.MinValue) || V.Float > static_cast<double>(P.MaxValue))
          Fail(V.Line, V.Column,
               "Invalid property value for " + P.Name + ": " + FormatFloat(V.Float) + " is outside " +
                   std::to_string(P.MinValue) + ".." + std::to_string(P.MaxValue));
        P.SetFloat(Target, V.Float);
        return;
      case TTypeKind::Boolean: {
        if (V.Kind != TValueNode::vkIdent || !(SameText(V.Ident, "True") || SameText(V.Ident, "False"))) Invalid(P, V);
        CheckWritable(P, V, bool(P.SetOrd));
        P.SetOrd(Target, SameText(V.Ident, "True") ? 1 : 0);
        return;
      }
      case TTypeKind::Enumeration: {
        const int Ordinal = V.Kind == TValueNode::vkIdent ? P.EnumType->ValueOf(V.Ident) : -1;
        if (Ordinal < 0) Invalid(P, V);
        CheckWritable(P, V, bool(P.SetOrd));
        P.SetOrd(Target, Ordinal);
        return;
      }
      case TTypeKind::Set: {
        if (V.Kind != TValueNode::vkSet) Invalid(P, V);
        uint32_t Bits = 0;
        for (const std::string& M : V.Members) {
          const int Ordinal = P.EnumType->ValueOf(M);
          if (Ordinal < 0 || Ordinal >= 32)
            Fail(V.Line, V.Column,
                 "Invalid property value for " + P.Name + ": " + Quote(M) + " is not a member of " + TypeName(*P.EnumType));
          Bits |= 1u << Ordinal;
        }
        CheckWritable(P, V, bool(P.SetOrd));
        P.SetOrd(Target, Bits);
        return;
      }
      case TTypeKind::String:
        if (V.Kind != TValueNode::vkString) Invalid(P, V);
        CheckWritable(P, V, bool(P.SetStr));
        P.SetStr(Target, V.Str);
        return;
      case TTypeKind::Color: {
        TColor Color = 0;
        if (V.Kind == TValueNode::vkInteger) Color = static_cast<TColor>(V.Int);
        else if (V.Kind != TValueNode::vkIdent || !IdentToColor(V.Ident, Color)) Invalid(P, V);
        CheckWritable(P, V, bool(P.SetOrd));
        P.SetOrd(Target, Color);
        return;
      }
      case TTypeKind::Component:
        if (V.Kind != TValueNode::vkIdent) Invalid(P, V);
        CheckWritable(P, V, bool(P.SetObj));
        Fixups.push_back({Target, Holder, &P, V.Ident, V.Line, V.Column});
        return;
      case TTypeKind::Method:
        if (V.Kind != TValueNode::vkIdent || V.Ident.find('.') != std::string::npos) Invalid(P, V);
        CheckWritable(P, V, bool(P.BindMethod));
        P.BindMethod(Target, Root, W(V.Ident), FHandlers);
        return;
      case TTypeKind::Binary:
        if (V.Kind != TValueNode::vkBinary) Invalid(P, V);
        CheckWritable(P, V, bool(P.SetBin));
        P.SetBin(Target, V.Ident);
        return;
      case TTypeKind::StringList:
        if (V.Kind != TValueNode::vkStrings) Invalid(P, V);
        CheckWritable(P, V, bool(P.SetStrs));
        P.SetStrs(Target, V.Strings);
        return;
      case TTypeKind::Persistent:
        Invalid(P, V);
      case TTypeKind::Collection:
        if (V.Kind != TValueNode::vkCollection) Invalid(P, V);
        ReadCollection(Target, Holder, P, V);
        return;
    }
  }

  void ReadCollection(TObject* Target, TComponent* Holder, const TPropInfo& P, const TValueNode& V) {
    auto* Collection = As<TCollection>(P.GetObj ? P.GetObj(Target) : nullptr);
    if (!Collection) Fail(V.Line, V.Column, "Property " + P.Name + " holds no collection");
    // Must come before Clear. Items are not components, so their destruction is not heard, and a
    // reference still waiting for one would later be set on freed memory.
    ForgetFixupsIn(Collection);
    Collection->BeginUpdate();
    try {
      Collection->Clear();
      for (const TItemNode& Item : V.Items) {
        TCollectionItem* NewItem = nullptr;
        // The column is 0 because the tree records just the line of an item.
        AtLine(Item.Line, 0, [&] { NewItem = Collection->Add(); });
        ReadProperties(NewItem, Holder, Item.Props);
      }
    } catch (...) {
      try {
        Collection->EndUpdate();
      } catch (...) {
        // the first error is the one to report
      }
      // With the inner handler finished, this rethrows the error caught by the outer one, even if
      // EndUpdate raised another in between.
      throw;
    }
    Collection->EndUpdate();
  }

  // A collection read twice drops its old items: references still waiting for them must go.
  void ForgetFixupsIn(TCollection* Collection) {
    std::set<const TObject*> Objects;
    // Gathers the items together with the sub-objects and nested collection items they hold,
    // because a waiting reference may belong to any of these.
    for (int I = 0; I < Collection->Count(); ++I) CollectObjects(Collection->Items(I), Objects, 0);
    for (TFixup& F : Fixups)
      if (Objects.count(F.Instance)) F.Instance = nullptr;
  }

  static void CollectObjects(const TObject* O, std::set<const TObject*>& Into, int Depth) {
    // An object already in the set is not entered again, so objects that refer back to each other
    // end the walk. Null is never inserted, so cancelled references do not match in the caller.
    if (!O || Depth > MaxDescriptionDepth || !Into.insert(O).second) return;
    for (const TPropInfo& P : O->ClassType()->Properties()) {
      if (P.Kind == TTypeKind::Persistent && P.GetObj) {
        CollectObjects(P.GetObj(O), Into, Depth + 1);
      } else if (P.Kind == TTypeKind::Collection && P.GetObj) {
        if (auto* C = As<TCollection>(P.GetObj(O)))
          for (int I = 0; I < C->Count(); ++I) CollectObjects(C->Items(I), Into, Depth + 1);
      }
    }
  }

  TComponent* FindReferenced(const std::string& Name) {
    // Descriptions name the same few image lists and menus over and over: the last one found
    // answers again while it is still the root's component of that name.
    const TReferenced& Last = LastReferenced;
    // The name is compared twice: with the text asked for, and with what the component is called
    // now, since a setter may have renamed it or moved it to another owner after it was found.
    if (Last.Target && Last.Name == Name && Last.Target->Owner() == Root && SameText(Last.Target->Name(), Last.Wide))
      return Last.Target;
    const WideString N = W(Name);
    TComponent* C = Root->FindComponent(N);
    if (!C && !Root->Name().empty() && SameText(Root->Name(), N)) C = Root;
    // Its destruction, heard like any other while reading, clears the entry.
    if (C && C != Root) LastReferenced = {C, Name, N};
    return C;
  }

  void ResolveReferences() {
    // A setter may free components and so cancel later fixups: look at each one afresh.
    for (size_t I = 0; I < Fixups.size(); ++I) {
      // A copy, because setting the reference can run Destroying, which changes entries in Fixups.
      // The entries behind this one are read when their turn comes, and cancelled ones are
      // skipped.
      const TFixup F = Fixups[I];
      if (!F.Instance) continue;
      TComponent* Target = FindReferenced(F.Name);
      if (!Target)
        Fail(F.Line, F.Column, "Invalid property value for " + F.Prop->Name + ": no component named " + F.Name);
      // The class is checked here and not when the value is read, since the text gives just a name
      // and the component behind it is first known now.
      if (F.Prop->PropClass && !Target->InheritsFrom(*F.Prop->PropClass))
        Fail(F.Line, F.Column,
             "Invalid property value for " + F.Prop->Name + ": " + F.Name + " is a " + Target->ClassType()->Name +
                 ", expected a " + F.Prop->PropClass->Name);
      AtLine(F.Line, F.Column, [&] { F.Prop->SetObj(F.Instance, Target); });
    }
  }

  void CallLoaded() {
    // The root comes first and each parent before its children, in the order of the text. A Loaded
    // may free components further on, so each one is checked just before its call.
    for (size_t I = 0; I < LoadOrder.size(); ++I) {
      const TLoad L = LoadOrder[I];
      if (L.Component != Root && !IsAlive(L.Component)) continue;
      AtLine(L.Line, L.Column, [&] { L.Component->Loaded(); });
    }
  }

  // Undoes a failed read: every component the reader made is freed, last made first.
  void Abandon(TComponent* GivenRoot) {
    Abandoning = true;
    // Cleared before anything is freed, so nothing refers to the dying objects; Destroying also
    // skips its search through the fixups while Abandoning is set.
    Fixups.clear();
    for (size_t I = Created.size(); I-- > 0;)
      if (TComponent* C = Created[I]) C->Free();  // clears its entry and those of what it owns
    // Only the framework's part: the root's own Loaded would act on a tree that is not there.
    if (GivenRoot && MarkedRootLoading && GivenRoot->IsLoading()) GivenRoot->TComponent::Loaded();
    Root = nullptr;
  }

  struct TLoad {
    TComponent* Component;
    int Line;
    int Column;
  };

  const TCreatedProc& FOnCreated;
  TMethodRecorder* FHandlers;
  TComponent* Root = nullptr;
  bool MarkedRootLoading = false;
  std::vector<TComponent*> Created;  // creation order; nullptr once destroyed
  std::unordered_map<TComponent*, size_t> Alive;  // see Index()
  bool Indexed = false;
  size_t Destroyed = 0;  // how many of Created were destroyed while reading
  struct TReferenced {
    TComponent* Target = nullptr;  // cleared when it is destroyed
    std::string Name;
    WideString Wide;
  } LastReferenced;
  bool Abandoning = false;
  std::vector<TLoad> LoadOrder;
  std::vector<TFixup> Fixups;
};

// ---------------------------------------------------------------------------
// Writer
// ---------------------------------------------------------------------------

/// Printable ASCII stays quoted; everything else becomes #<code point>, a surrogate pair one code.
std::string EncodeString(const WideString& S) {
  // Without this an empty string would yield no text at all, which FormatValue's caller takes as
  // "not to be written" and which the parser could not read as a value.
  if (S.empty()) return "''";
  std::string Out;
  bool InQuote = false;
  for (size_t I = 0; I < S.size(); ++I) {
    const char16_t C = S[I];
    if (C >= 0x20 && C < 0x7F) {
      if (!InQuote) Out += '\'', InQuote = true;
      // A quote inside quotes is doubled, as ReadQuoted expects.
      if (C == u'\'') Out += "''";
      else Out += static_cast<char>(C);
      continue;
    }
    if (InQuote) Out += '\'', InQuote = false;
    uint32_t Code = C;
    if (C >= 0xD800 && C <= 0xDBFF && I + 1 < S.size() && S[I + 1] >= 0xDC00 && S[I + 1] <= 0xDFFF) {
      Code = 0x10000 + ((static_cast<uint32_t>(C) - 0xD800) << 10) + (static_cast<uint32_t>(S[I + 1]) - 0xDC00);
      ++I;
    }
    // No separator is needed after the number: a digit that follows is printable and opens a quote
    // first. A carriage return followed by 5 becomes #13'5'.
    Out += '#' + std::to_string(Code);
  }
  if (InQuote) Out += '\'';
  return Out;
}

class TWriter {
public:
  explicit TWriter(TComponent* ARoot) : Root(ARoot) {}

  std::string Write() {
    // A full pass of its own, because a property may refer to a component that is written later;
    // FormatValue must know the complete set from the first line on.
    CollectWritten(Root, 1);
    WriteObject(Root, 0, 1);
    // Out is a member, so a plain return would copy it. The move gives the text away, which makes
    // a writer good for one call of Write.
    return std::move(Out);
  }

private:
  void Line(int Indent, const std::string& Text) {
    Out.append(static_cast<size_t>(Indent), ' ');
    Out += Text;
    Out += '\n';
  }

  void CheckDepth(int Depth) {
    // The same limit as the parser's, so a tree too deep to be read back is refused when it is
    // written. It also ends the walk if sub-objects contain each other in a circle.
    if (Depth > MaxDescriptionDepth)
      throw Exception(u"Component tree deeper than " + IntToStr(MaxDescriptionDepth) + u" levels");
  }

  // References may only name components that this description creates.
  void CollectWritten(TComponent* C, int Depth) {
    CheckDepth(Depth);
    Written.insert(C);
    std::vector<TComponent*> Children;
    C->GetChildren([&](TComponent* Child) { if (Child) Children.push_back(Child); }, Root);
    for (TComponent* Child : Children) CollectWritten(Child, Depth + 1);
  }

  void WriteObject(TComponent* C, int Indent, int Depth) {
    CheckDepth(Depth);
    const std::string ClassName = C->ClassType()->Name;
    if (C->Name().empty()) Line(Indent, "object " + ClassName);
    else Line(Indent, "object " + WideToUtf8(C->Name()) + ": " + ClassName);
    // Properties go before the children because ParseObject rejects a property that follows a
    // child object.
    WriteProperties(C, "", Indent + 2, Depth);
    std::vector<TComponent*> Children;
    C->GetChildren([&](TComponent* Child) { if (Child) Children.push_back(Child); }, Root);
    for (TComponent* Child : Children) WriteObject(Child, Indent + 2, Depth + 1);
    Line(Indent, "end");
  }

  // Sub-objects get no block of their own: the prefix grows instead, so the Size of a Font comes
  // out as "Font.Size = ..." at the same indent, the form ReadProperty walks. Collection items
  // start again with an empty prefix, as each is read as an object in its own right.
  void WriteProperties(const TObject* O, const std::string& Prefix, int Indent, int Depth) {
    CheckDepth(Depth);
    for (const TPropInfo& P : O->ClassType()->Properties()) {
      if (P.Stored && !P.Stored(O)) continue;
      const std::string Name = Prefix + P.Name;
      switch (P.Kind) {
        case TTypeKind::Persistent:
          if (const TObject* Sub = P.GetObj ? P.GetObj(O) : nullptr) WriteProperties(Sub, Name + ".", Indent, Depth + 1);
          break;
        case TTypeKind::Collection:
          if (auto* C = As<TCollection>(P.GetObj ? P.GetObj(O) : nullptr); C && C->Count() > 0) {
            CheckDepth(Depth + 1);
            Line(Indent, Name + " = <");
            for (int I = 0; I < C->Count(); ++I) {
              Line(Indent + 2, "item");
              WriteProperties(C->Items(I), "", Indent + 4, Depth + 1);
              // The last item also closes the collection. The lexer splits "end>" into the name
              // and the symbol, so no space is needed between them.
              Line(Indent + 2, I + 1 < C->Count() ? "end" : "end>");
            }
          }
          break;
        case TTypeKind::Binary:
          if (!P.IsDefault(O)) WriteBinary(Name, P.GetBin(O), Indent);
          break;
        case TTypeKind::StringList:
          if (P.SetStrs && !P.IsDefault(O)) {
            const std::vector<WideString> Strings = P.GetStrs(O);
            Line(Indent, Name + " = (");
            for (size_t I = 0; I < Strings.size(); ++I)
              Line(Indent + 2, EncodeString(Strings[I]) + (I + 1 < Strings.size() ? "" : ")"));
          }
          break;
        default:
          // Read-only properties are left out because the reader would refuse them in
          // CheckWritable, and defaults because a newly made object has them already.
          if (P.ReadOnly || P.IsDefault(O)) break;
          if (std::string Value = FormatValue(O, P); !Value.empty()) Line(Indent, Name + " = " + Value);
          break;
      }
    }
  }

  // Name = { on its own line, then the bytes as hexadecimal digits in lines of bounded length,
  // the last closed by }.
  void WriteBinary(const std::string& Name, const std::string& Bytes, int Indent) {
    static constexpr size_t BytesPerLine = 32;
    static constexpr char Digits[] = "0123456789ABCDEF";
    Line(Indent, Name + " = {");
    for (size_t Start = 0; Start < Bytes.size(); Start += BytesPerLine) {
      std::string Text;
      // 100 bytes make three lines of 32 bytes, 64 digits each, and a last one of 4 bytes that
      // carries the closing brace.
      const size_t End = std::min(Bytes.size(), Start + BytesPerLine);
      for (size_t I = Start; I < End; ++I) {
        // As a signed char a byte from 0x80 up would be negative and index before the table. The
        // byte 0xA7 gives the digits A and 7.
        const auto B = static_cast<unsigned char>(Bytes[I]);
        Text += Digits[B >> 4];
        Text += Digits[B & 15];
      }
      if (End == Bytes.size()) Text += '}';
      Line(Indent + 2, Text);
    }
  }

  // The value as the reader takes it; empty when it cannot be written here.
  std::string FormatValue(const TObject* O, const TPropInfo& P) {
    switch (P.Kind) {
      case TTypeKind::Integer: return std::to_string(P.GetOrd(O));
      case TTypeKind::Float: return FormatFloat(P.GetFloat(O));
      case TTypeKind::Boolean: return P.GetOrd(O) ? "True" : "False";
      case TTypeKind::Enumeration: {
        const int64_t V = P.GetOrd(O);
        if (V < 0 || V >= static_cast<int64_t>(P.EnumType->Names.size()))
          throw Exception(u"Property " + W(P.Name) + u" has the value " + IntToStr(V) + u", which " +
                          W(TypeName(*P.EnumType)) + u" does not name");
        return P.EnumType->Names[static_cast<size_t>(V)];
      }
      case TTypeKind::Set: {
        const uint64_t Bits = static_cast<uint64_t>(P.GetOrd(O));
        std::string S = "[";
        for (size_t I = 0; I < 64; ++I) {
          if (!(Bits >> I & 1)) continue;
          if (I >= P.EnumType->Names.size())
            throw Exception(u"Property " + W(P.Name) + u" holds member " + IntToStr(static_cast<int64_t>(I)) +
                            u", which " + W(TypeName(*P.EnumType)) + u" does not name");
          if (S.size() > 1) S += ", ";
          S += P.EnumType->Names[I];
        }
        return S + "]";
      }
      case TTypeKind::String: return EncodeString(P.GetStr(O));
      case TTypeKind::Color: {
        const TColor C = static_cast<TColor>(P.GetOrd(O));
        const std::string Ident = ColorToIdent(C);
        return Ident.empty() ? std::to_string(C) : Ident;
      }
      case TTypeKind::Component: {
        auto* Ref = As<TComponent>(P.GetObj(O));
        if (!Ref || Ref->Name().empty() || !Written.count(Ref)) return {};
        return WideToUtf8(Ref->Name());
      }
      case TTypeKind::Method: {
        const WideString Name = P.GetMethodName(O);
        return IsValidIdent(Name) ? WideToUtf8(Name) : std::string();
      }
      case TTypeKind::Persistent:
      case TTypeKind::Collection:
      case TTypeKind::Binary:
      case TTypeKind::StringList:
        break;
    }
    return {};
  }

  TComponent* Root;
  std::set<const TComponent*> Written;
  std::string Out;
};

}  // namespace

TComponent* ReadComponentDescription(std::string_view Text, TComponent* Root, const TCreatedProc& OnCreated,
                                     const TReadLimits& Limits, TMethodRecorder* Handlers) {
  std::unique_ptr<TObjectNode> Tree = TParser(Text).ParseDescription();
  const TPictureBudget Pictures(Limits.MaxPictureMemory);
  TReader Reader(OnCreated, Handlers);
  return Reader.Read(*Tree, Root);
}

std::string WriteComponentDescription(TComponent* Root) {
  if (!Root) throw Exception(u"No component to write");
  return TWriter(Root).Write();
}

}  // namespace vesk
