#include <VeskRibbon/TextCache.h>

#include <VeskRibbon/Graphics.h>

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>

namespace vesk {

// The text as shown with mnemonic prefixes: "&x" shows x, "&&" one ampersand.
QString WithoutPrefixes(const QString& Text) {
  QString Shown;
  Shown.reserve(Text.size());
  for (qsizetype I = 0; I < Text.size(); ++I) {
    if (Text[I] == u'&' && I + 1 < Text.size()) ++I;
    Shown.append(Text[I]);
  }
  return Shown;
}

namespace TextCache {

namespace {

// The painter lays out a line with a mnemonic or a control character (a line break shown as
// a space) in its own way; such texts are drawn through it.
bool NeedsPainterLayout(const WideString& Text, bool Prefix) {
  const size_t N = std::min(Text.size(), MaxShownText);
  for (size_t I = 0; I < N; ++I) {
    const char16_t C = Text[I];
    if (C < 0x20 || C == 0x2028 || C == 0x2029 || (Prefix && C == u'&')) return true;
  }
  return false;
}

struct TEntry {
  int Advance = -1;        // without prefixes taken out
  int PrefixAdvance = -1;  // with them taken out
  std::unique_ptr<QStaticText> Glyphs;
};

// One font at one resolution, with its texts.
struct TSlot {
  QFont Font;
  int DpiX = 0, DpiY = 0;
  qreal Ratio = 1;
  int Height = -1;
  std::unordered_map<WideString, TEntry> Texts;

  QFontMetrics Metrics(const QPaintDevice* Device) const {
    return Device ? QFontMetrics(Font, Device) : QFontMetrics(Font);
  }
};

struct TCache {
  std::list<TSlot> Slots;  // most recently used first
  size_t Texts = 0;
  size_t Units = 0;

  TSlot& SlotFor(const QFont& Font, const QPaintDevice* Device) {
    const int DpiX = Device ? Device->logicalDpiX() : -1;
    const int DpiY = Device ? Device->logicalDpiY() : -1;
    const qreal Ratio = Device ? Device->devicePixelRatio() : 1;
    for (auto It = Slots.begin(); It != Slots.end(); ++It) {
      if (It->DpiX != DpiX || It->DpiY != DpiY || It->Ratio != Ratio) continue;
      if (!It->Font.isCopyOf(Font) && !(It->Font == Font && It->Font.resolveMask() == Font.resolveMask())) continue;
      if (It != Slots.begin()) Slots.splice(Slots.begin(), Slots, It);
      return Slots.front();
    }
    if (Slots.size() >= MaxFonts) Drop(std::prev(Slots.end()));
    Slots.emplace_front();
    TSlot& S = Slots.front();
    S.Font = Font;
    S.DpiX = DpiX;
    S.DpiY = DpiY;
    S.Ratio = Ratio;
    return S;
  }

  TEntry& EntryFor(TSlot& Slot, const WideString& Text) {
    if (auto It = Slot.Texts.find(Text); It != Slot.Texts.end()) return It->second;
    // Captions that change all the time (a counter in a label) must not grow the cache forever.
    if (Texts + 1 > MaxTexts || Units + Text.size() > MaxUnits) ClearTexts();
    ++Texts;
    Units += Text.size();
    return Slot.Texts[Text];
  }

  void Drop(std::list<TSlot>::iterator It) {
    Texts -= It->Texts.size();
    for (const auto& [Text, Entry] : It->Texts) Units -= Text.size();
    Slots.erase(It);
  }

  void ClearTexts() {
    for (TSlot& S : Slots) S.Texts.clear();
    Texts = Units = 0;
  }
};

TCache& Cache() {
  static TCache C;
  return C;
}

}  // namespace

int Advance(const QFont& Font, const QPaintDevice* Device, const WideString& Text, bool Prefix) {
  TSlot& Slot = Cache().SlotFor(Font, Device);
  TEntry& E = Cache().EntryFor(Slot, Text);
  Prefix = Prefix && Text.find(u'&') != WideString::npos;
  int& Width = Prefix ? E.PrefixAdvance : E.Advance;
  if (Width < 0) {
    const QString Shown = ShownText(Text);
    Width = Slot.Metrics(Device).horizontalAdvance(Prefix ? WithoutPrefixes(Shown) : Shown);
  }
  return Width;
}

int LineHeight(const QFont& Font, const QPaintDevice* Device) {
  TSlot& Slot = Cache().SlotFor(Font, Device);
  if (Slot.Height < 0) Slot.Height = Slot.Metrics(Device).height();
  return Slot.Height;
}

bool DrawLine(QPainter& Painter, const WideString& Text, bool Prefix, int X, int Y) {
  if (NeedsPainterLayout(Text, Prefix)) return false;
  TSlot& Slot = Cache().SlotFor(Painter.font(), Painter.device());
  TEntry& E = Cache().EntryFor(Slot, Text);
  if (!E.Glyphs) {
    E.Glyphs = std::make_unique<QStaticText>(ShownText(Text));
    E.Glyphs->setTextFormat(Qt::PlainText);
  }
  Painter.drawStaticText(QPointF(X, Y), *E.Glyphs);
  return true;
}

void Clear() {
  Cache().ClearTexts();
  Cache().Slots.clear();
}

size_t Size() { return Cache().Texts; }

}  // namespace TextCache

}  // namespace vesk
