#pragma once
// A colour scheme of its own for one ribbon. The colour slots hold the process-wide scheme,
// which every ribbon shows by default; a ribbon given a scheme of its own has it put into the
// slots while it, or a window opened from it, paints, and the process-wide one back after.
//
// Sections: scheme values · paint scope.

#include <VeskRibbon/Classes.h>
#include <VeskRibbon/VeskExport.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace vesk {

struct TColorSlotInfo;

/// A value for every colour slot, in the slot table's order.
class VESK_PAINT_EXPORT TVeskColorScheme {
public:
  /// The slots as they are now (the process-wide scheme, outside a scope).
  static TVeskColorScheme Current();
  /// The scheme the colour manager derives from Base (see IVeskRibbonColorsManager::
  /// ApplyBaseColor), worked out without changing the slots or the manager's palette.
  static TVeskColorScheme FromBaseColor(uint8_t Alpha, TColor Base, bool Highlights);

  /// The value of the slot named Name (as the slot table names it); raises vesk::Exception
  /// for a name that is no slot.
  uint32_t Value(std::string_view Name) const;
  void SetValue(std::string_view Name, uint32_t ARGB);
  /// Writes every slot.
  void Apply() const;

  bool operator==(const TVeskColorScheme&) const = default;

private:
  size_t IndexOf(std::string_view Name) const;
  std::vector<uint32_t> FValues;
};

/// Puts Scheme into the slots while it lives and the slots as they were back after; nothing
/// for nullptr. Scopes nest.
class VESK_PAINT_EXPORT TColorSchemeScope {
public:
  explicit TColorSchemeScope(const TVeskColorScheme* Scheme);
  ~TColorSchemeScope();
  TColorSchemeScope(const TColorSchemeScope&) = delete;
  TColorSchemeScope& operator=(const TColorSchemeScope&) = delete;

private:
  bool FActive = false;
  TVeskColorScheme FSaved;
};

}  // namespace vesk
