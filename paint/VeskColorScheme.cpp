#include <VeskRibbon/VeskColorScheme.h>

#include <VeskRibbon/Classes.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonColorsManager.h>

namespace vesk {

// ---------------------------------------------------------------------------
// Scheme values
// ---------------------------------------------------------------------------

TVeskColorScheme TVeskColorScheme::Current() {
  TVeskColorScheme S;
  const std::span<const TColorSlotInfo> Slots = ColorSlots();
  S.FValues.reserve(Slots.size());
  for (const TColorSlotInfo& Slot : Slots) S.FValues.push_back(*Slot.Slot);
  return S;
}

TVeskColorScheme TVeskColorScheme::FromBaseColor(uint8_t Alpha, TColor Base, bool Highlights) {
  InitializeColors();
  const TVeskColorScheme Saved = Current();
  const std::shared_ptr<IVeskRibbonColorsManager> Manager = GetColorsManager();
  auto* Concrete = dynamic_cast<TVeskRibbonColorsManager*>(Manager.get());
  const auto Palette = Concrete ? Concrete->ColorPalette : decltype(Concrete->ColorPalette){};
  TVeskColorScheme Derived;
  try {
    // in the scheme kind the process shows (light or dark), and no program's choice of the
    // process-wide base colour
    if (Concrete) Concrete->DeriveScheme(Alpha, Base, Highlights, Concrete->SchemeKind());
    else Manager->ApplyBaseColor(Alpha, Base, Highlights);
    Derived = Current();
  } catch (...) {
    Saved.Apply();
    throw;
  }
  Saved.Apply();
  if (Concrete) Concrete->ColorPalette = Palette;
  return Derived;
}

size_t TVeskColorScheme::IndexOf(std::string_view Name) const {
  const std::span<const TColorSlotInfo> Slots = ColorSlots();
  for (size_t K = 0; K < Slots.size(); ++K)
    if (Name == Slots[K].Name && K < FValues.size()) return K;
  throw Exception(u"No colour slot named " + Utf8ToWide(Name) + u" in the scheme");
}

uint32_t TVeskColorScheme::Value(std::string_view Name) const { return FValues[IndexOf(Name)]; }

void TVeskColorScheme::SetValue(std::string_view Name, uint32_t ARGB) { FValues[IndexOf(Name)] = ARGB; }

void TVeskColorScheme::Apply() const {
  const std::span<const TColorSlotInfo> Slots = ColorSlots();
  // A scheme made before the table (empty) writes nothing.
  if (FValues.size() != Slots.size()) return;
  for (size_t K = 0; K < Slots.size(); ++K) *Slots[K].Slot = FValues[K];
}

// ---------------------------------------------------------------------------
// Paint scope
// ---------------------------------------------------------------------------

TColorSchemeScope::TColorSchemeScope(const TVeskColorScheme* Scheme) {
  if (!Scheme) return;
  FSaved = TVeskColorScheme::Current();
  FActive = true;
  Scheme->Apply();
}

TColorSchemeScope::~TColorSchemeScope() {
  if (FActive) FSaved.Apply();
}

}  // namespace vesk
