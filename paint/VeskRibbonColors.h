#pragma once
// The colour scheme: process-wide colour slots that every painter, tip and the menu theme
// read by name at paint time. One scheme serves the whole process, so a changed slot shows on
// every ribbon and menu at its next repaint.
//
// A slot is a 32-bit ARGB value: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
// Slots hold zero until the colour manager's start-up derivation runs (InitializeColors).
//
// Sections: slot variables · slot table · default writers.

#include <VeskRibbon/VeskExport.h>
#include <VeskRibbon/VeskRibbonColorSlots.h>

#include <cstdint>
#include <span>
#include <string_view>

namespace vesk {

// ---------------------------------------------------------------------------
// Slot variables: `clrRibbonBackground`, `clrTabText`, ... one per table line.
// ---------------------------------------------------------------------------

#define VESK_DECLARE_COLOR_SLOT(Name, Group, R, G, B, DefaultAlpha, Derived) extern VESK_PAINT_EXPORT uint32_t Name;
VESK_RIBBON_COLOR_SLOTS(VESK_DECLARE_COLOR_SLOT)
#undef VESK_DECLARE_COLOR_SLOT

// ---------------------------------------------------------------------------
// Slot table
// ---------------------------------------------------------------------------

/// Slot groups in the order their defaults and derivations are written. The menu-theme group
/// is written last by the colour manager; its defaults belong to the menu theme.
enum class TColorSlotGroup {
  sgRibbonBackground,
  sgChunkPanel,
  sgChunks,
  sgItems,
  sgGroupedButtons,
  sgCheckBoxes,
  sgMenuItems,
  sgTips,
  sgMenuTheme,
};

/// What one slot is: its name, where it lives, its group, its default and its derivation.
struct VESK_PAINT_EXPORT TColorSlotInfo {
  /// Marks a slot whose default takes the alpha handed to its group's writer.
  static constexpr int WriterAlpha = -1;
  /// Marks a slot without a default (`clrCollapsedChunkTint`).
  static constexpr int NoDefault = -2;
  /// Marks a slot that the colour manager sets to its default colour, opaque.
  static constexpr int Fixed = -1;

  const char* Name;
  uint32_t* Slot;
  TColorSlotGroup Group;
  /// Default red, green and blue as 0x00RRGGBB.
  uint32_t DefaultRGB;
  /// WriterAlpha, NoDefault, or the alpha the default always has (255 for opaque slots).
  int DefaultAlpha;
  /// Palette entry 0..27 the manager writes, or Fixed.
  int Derived;

  bool HasDefault() const { return DefaultAlpha != NoDefault; }
};

/// Every slot in table order (by group: ribbon background and tab strip, chunk panel, chunks,
/// items, grouped buttons, check boxes, tips, menu items, menu theme).
VESK_PAINT_EXPORT std::span<const TColorSlotInfo> ColorSlots();

/// A number that stays the same while no colour slot changes and is new after any change (the
/// slots are compared with the values seen at the last call): pictures drawn from the slots
/// are told apart by it.
VESK_PAINT_EXPORT uint32_t ColorSchemeStamp();

/// While one lives, ColorSchemeStamp answers without comparing the slots again: a paint, during
/// which the slots do not change, compares them once. Scopes nest.
class VESK_PAINT_EXPORT TColorSchemeSteady {
public:
  TColorSchemeSteady();
  ~TColorSchemeSteady();
  TColorSchemeSteady(const TColorSchemeSteady&) = delete;
  TColorSchemeSteady& operator=(const TColorSchemeSteady&) = delete;
};

/// The slot of that name (exact, case-sensitive), or nullptr.
VESK_PAINT_EXPORT const TColorSlotInfo* FindColorSlot(std::string_view Name);

/// Builds an ARGB value.
constexpr uint32_t MakeARGB(uint8_t A, uint8_t R, uint8_t G, uint8_t B) {
  return (uint32_t(A) << 24) | (uint32_t(R) << 16) | (uint32_t(G) << 8) | uint32_t(B);
}

// ---------------------------------------------------------------------------
// Default writers
// ---------------------------------------------------------------------------

// Each writer sets every slot of its group to the default colour with the given alpha, except
// the opaque slots, which stay at 255. Only ResetDefaults calls them.
VESK_PAINT_EXPORT void DefaultRibbonBackgroundColors(uint8_t Alpha);
VESK_PAINT_EXPORT void DefaultChunkPanelColors(uint8_t Alpha);
VESK_PAINT_EXPORT void DefaultChunkColors(uint8_t Alpha);
VESK_PAINT_EXPORT void DefaultItemColors(uint8_t Alpha);
VESK_PAINT_EXPORT void DefaultGroupButtonColors(uint8_t Alpha);
VESK_PAINT_EXPORT void DefaultCheckBoxColors(uint8_t Alpha);
VESK_PAINT_EXPORT void DefaultMenuItemColors(uint8_t Alpha);
/// The four tip colours are opaque, so this writer takes no alpha.
VESK_PAINT_EXPORT void DefaultTipColors();

/// Runs the eight group writers in group order, each with alpha 255. Leaves the menu-theme
/// group and `clrCollapsedChunkTint` as they are.
VESK_PAINT_EXPORT void ResetDefaults();

/// Writes the menu-theme group's defaults (`clrMenuHighlight` at alpha 160, the rest opaque).
/// The menu theme calls it whenever it reloads its colours.
VESK_PAINT_EXPORT void DefaultMenuThemeColors();

}  // namespace vesk
