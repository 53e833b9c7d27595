#include <VeskRibbon/VeskRibbonColors.h>

#include <array>
#include <iterator>

namespace vesk {

#define VESK_DEFINE_COLOR_SLOT(Name, Group, R, G, B, DefaultAlpha, Derived) uint32_t Name = 0;
VESK_RIBBON_COLOR_SLOTS(VESK_DEFINE_COLOR_SLOT)
#undef VESK_DEFINE_COLOR_SLOT

namespace {

// The tokens of the slot table's DefaultAlpha and Derived columns.
constexpr int Var = TColorSlotInfo::WriterAlpha;
constexpr int Opaque = 255;
constexpr int None = TColorSlotInfo::NoDefault;
// Fixed and WriterAlpha are both -1; they do not clash because one is read from the Derived column
// and the other from DefaultAlpha.
constexpr int Fixed = TColorSlotInfo::Fixed;

#define VESK_COLOR_SLOT_INFO(Name, Group, R, G, B, DefaultAlpha, Derived)                     \
  TColorSlotInfo{#Name, &Name, TColorSlotGroup::sg##Group, (uint32_t(R) << 16) | (uint32_t(G) << 8) | uint32_t(B), \
                 DefaultAlpha, Derived},
const TColorSlotInfo SlotTable[] = {VESK_RIBBON_COLOR_SLOTS(VESK_COLOR_SLOT_INFO)};
#undef VESK_COLOR_SLOT_INFO

void WriteGroupDefaults(TColorSlotGroup Group, uint8_t Alpha) {
  for (const TColorSlotInfo& S : SlotTable) {
    if (S.Group != Group || !S.HasDefault()) continue;
    // With Alpha 160, a Var slot of 0x123456 becomes 0xA0123456, while an Opaque one becomes
    // 0xFF123456.
    const uint32_t A = S.DefaultAlpha == Var ? Alpha : static_cast<uint32_t>(S.DefaultAlpha);
    *S.Slot = (A << 24) | S.DefaultRGB;
  }
}

}  // namespace

std::span<const TColorSlotInfo> ColorSlots() { return SlotTable; }

namespace {
int SteadyScopes = 0;
uint32_t Stamp = 0;
}  // namespace

TColorSchemeSteady::TColorSchemeSteady() {
  // The outermost scope compares before the count rises, because ColorSchemeStamp returns the old
  // number once the count is above zero.
  if (SteadyScopes == 0) ColorSchemeStamp();
  ++SteadyScopes;
}

TColorSchemeSteady::~TColorSchemeSteady() { --SteadyScopes; }

uint32_t ColorSchemeStamp() {
  if (SteadyScopes > 0) return Stamp;
  constexpr size_t Count = std::size(SlotTable);
  // the slots' addresses side by side: a paint compares them without walking the whole table
  static const std::array<const uint32_t*, Count> Slots = [] {
    std::array<const uint32_t*, Count> A{};
    for (size_t I = 0; I < Count; ++I) A[I] = SlotTable[I].Slot;
    return A;
  }();
  static std::array<uint32_t, Count> Seen{};
  // The first comparison counts as a change even if the slots are still zero like Seen, so the
  // first number handed out is 1. Later, XOR leaves bits set just where a slot differs from its
  // last seen value; a slot changed and restored between two calls goes unnoticed.
  uint32_t Differs = Stamp == 0;
  for (size_t I = 0; I < Count; ++I) Differs |= *Slots[I] ^ Seen[I];
  if (Differs == 0) return Stamp;
  for (size_t I = 0; I < Count; ++I) Seen[I] = *Slots[I];
  return ++Stamp;
}

const TColorSlotInfo* FindColorSlot(std::string_view Name) {
  for (const TColorSlotInfo& S : SlotTable)
    if (Name == S.Name) return &S;
  return nullptr;
}

void DefaultRibbonBackgroundColors(uint8_t Alpha) { WriteGroupDefaults(TColorSlotGroup::sgRibbonBackground, Alpha); }
void DefaultChunkPanelColors(uint8_t Alpha) { WriteGroupDefaults(TColorSlotGroup::sgChunkPanel, Alpha); }
void DefaultChunkColors(uint8_t Alpha) { WriteGroupDefaults(TColorSlotGroup::sgChunks, Alpha); }
void DefaultItemColors(uint8_t Alpha) { WriteGroupDefaults(TColorSlotGroup::sgItems, Alpha); }
void DefaultGroupButtonColors(uint8_t Alpha) { WriteGroupDefaults(TColorSlotGroup::sgGroupedButtons, Alpha); }
void DefaultCheckBoxColors(uint8_t Alpha) { WriteGroupDefaults(TColorSlotGroup::sgCheckBoxes, Alpha); }
void DefaultMenuItemColors(uint8_t Alpha) { WriteGroupDefaults(TColorSlotGroup::sgMenuItems, Alpha); }
void DefaultTipColors() { WriteGroupDefaults(TColorSlotGroup::sgTips, Opaque); }

void ResetDefaults() {
  DefaultRibbonBackgroundColors(255);
  DefaultChunkPanelColors(255);
  DefaultChunkColors(255);
  DefaultItemColors(255);
  DefaultGroupButtonColors(255);
  DefaultCheckBoxColors(255);
  DefaultMenuItemColors(255);
  DefaultTipColors();
}

void DefaultMenuThemeColors() { WriteGroupDefaults(TColorSlotGroup::sgMenuTheme, 255); }

}  // namespace vesk
