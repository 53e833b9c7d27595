#pragma once
// The colour manager recolours the whole scheme from one base colour: a 28-step palette of
// lighter and darker shades of the base colour's hue and saturation is copied into every
// colour slot, in a light scheme or a dark one, and every text slot is then kept readable on
// what it is drawn on. TVeskRibbonCoolColors is the component that drives it from a form.
//
// Sections: HSL conversion · contrast and text slots · colour manager · start-up · cool
// colours component.

#include <VeskRibbon/Classes.h>
#include <VeskRibbon/VeskExport.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vesk {

// ---------------------------------------------------------------------------
// HSL conversion
// ---------------------------------------------------------------------------

/// Scales of the integer hue, saturation and lightness: hue 0..239, the others 0..240.
inline constexpr int MaxHue = 239;
inline constexpr int MaxSat = 240;
inline constexpr int MaxLum = 240;

/// Converts an RGB colour (0x00BBGGRR, system colours already resolved) to hue, saturation
/// and lightness on the scales above, rounding to nearest with ties to even.
VESK_PAINT_EXPORT void RGBToHSL(TColor RGB, int& H, int& S, int& L);
/// Converts hue, saturation and lightness on the scales above to an RGB colour (0x00BBGGRR).
VESK_PAINT_EXPORT TColor HSLToRGB(int H, int S, int L);

// ---------------------------------------------------------------------------
// Contrast and text slots
// ---------------------------------------------------------------------------

/// The relative luminance of an ARGB colour's red, green and blue (0 black .. 1 white; alpha
/// is not looked at), as contrast ratios for text take it.
VESK_PAINT_EXPORT double RelativeLuminance(uint32_t ARGB);
/// The contrast ratio of two ARGB colours, 1 (the same lightness) to 21 (black on white).
VESK_PAINT_EXPORT double ContrastRatio(uint32_t A, uint32_t B);

/// The contrast every text slot keeps against the slots it is drawn on, the lower one of
/// disabled text, and that of marks that are no letters (the status bar's grip dots).
inline constexpr double TextContrast = 4.5;
inline constexpr double DisabledTextContrast = 3.0;
inline constexpr double MarkContrast = 3.0;

/// A text slot, the slots it is drawn on, and the contrast it keeps against each of them.
struct TTextSlotInfo {
  /// The text slot's name, as the slot table has it.
  const char* Name;
  /// The text slot itself.
  uint32_t* Slot;
  /// The contrast it keeps (TextContrast, DisabledTextContrast or MarkContrast).
  double Floor;
  /// The slots it is drawn on.
  std::vector<const uint32_t*> Backgrounds;
};

/// Every text slot of the scheme: captions of tabs, chunks and items (enabled and disabled),
/// menu, toolbar and status-bar text, tooltip and key-tip text, the status bar's grip.
VESK_PAINT_EXPORT std::span<const TTextSlotInfo> TextSlots();

/// Text moved along its own hue and saturation toward black or white, the shorter way that
/// reaches Floor against every colour of Backgrounds; Text itself (exactly) when it already
/// does. When neither way reaches it, the end (black or white) that comes nearest. Alpha is kept.
VESK_PAINT_EXPORT uint32_t ReadableTextColor(uint32_t Text, std::span<const uint32_t> Backgrounds, double Floor);

// ---------------------------------------------------------------------------
// Colour manager
// ---------------------------------------------------------------------------

/// Recolours the process-wide colour slots.
class VESK_PAINT_EXPORT IVeskRibbonColorsManager {
public:
  virtual ~IVeskRibbonColorsManager() = default;
  /// Derives the palette from BaseColor and writes every slot: palette-derived slots carry
  /// Alpha, fixed accent slots are opaque. With Highlights false the item text, arrows and
  /// button faces group keeps its colours. Repaints nothing.
  virtual void ApplyBaseColor(uint8_t Alpha, TColor BaseColor, bool Highlights) = 0;
  /// ApplyBaseColor with the base colour given as red, green and blue.
  virtual void ApplyBaseRGB(uint8_t Alpha, uint8_t Red, uint8_t Green, uint8_t Blue, bool Highlights) = 0;
  /// Puts back the default colours of the ribbon groups (not the menu theme's, not the
  /// collapsed-chunk tint).
  virtual void ResetDefaults() = 0;
};

/// Light (the default) or dark: what ApplyBaseColor derives.
enum class TColorSchemeKind { cskLight, cskDark };

/// The colour manager of the suite (the one GetColorsManager gives).
class VESK_PAINT_EXPORT TVeskRibbonColorsManager : public IVeskRibbonColorsManager {
public:
  /// The number of palette entries.
  enum { PaletteSize = 28 };
  /// The palette of the last ApplyBaseColor as ARGB. Entry 0 is the end the backgrounds take
  /// and 27 the end of text: in the light scheme 0 the lightest and 27 the darkest, in the
  /// dark scheme the other way round.
  std::array<uint32_t, PaletteSize> ColorPalette{};

  /// Derives the palette and writes the slots in the current scheme kind; then every text slot
  /// of a group it wrote that falls under its floor against what it is drawn on is moved
  /// toward black or white (ReadableTextColor), unless ExactDerivation is set.
  void ApplyBaseColor(uint8_t Alpha, TColor BaseColor, bool Highlights) override;
  void ApplyBaseRGB(uint8_t Alpha, uint8_t Red, uint8_t Green, uint8_t Blue, bool Highlights) override;
  void ResetDefaults() override;

  /// The scheme ApplyBaseColor derives. The dark scheme has dark backgrounds and panels, light
  /// text, and faces and highlights in the base colour's hue. Setting it derives nothing.
  TColorSchemeKind SchemeKind() const { return FSchemeKind; }
  /// Sets the kind the next derivation takes.
  void SetSchemeKind(TColorSchemeKind Value) { FSchemeKind = Value; }

  /// With it set, ApplyBaseColor writes the derivation as it is, text slots unmoved.
  bool ExactDerivation = false;

  /// Whether a program chose a base colour: ApplyBaseColor or ApplyBaseRGB ran since start-up
  /// or since the last ResetDefaults, other than through DeriveScheme.
  bool BaseColorChosen() const { return FBaseColorChosen; }
  /// The base colour of that choice (meaningful while BaseColorChosen).
  TColor ChosenBaseColor() const { return FChosenBase; }
  /// The alpha of that choice.
  uint8_t ChosenAlpha() const { return FChosenAlpha; }
  /// The highlights flag of that choice.
  bool ChosenHighlights() const { return FChosenHighlights; }

  /// ApplyBaseColor in the given kind, without counting as a program's choice of base colour:
  /// the start-up and a ribbon following the desktop palette derive through it.
  void DeriveScheme(uint8_t Alpha, TColor BaseColor, bool Highlights, TColorSchemeKind Kind);

  /// The scheme of a ribbon that follows the desktop palette: dark when Window (the palette's
  /// window colour) is darker than the middle, else light, from the program's chosen base
  /// colour or, without one, from Highlight (the palette's). Derives only when that differs from
  /// what this call derived last or the slots changed since; returns whether it derived.
  bool FollowPalette(TColor Window, TColor Highlight);
  /// Back to the light scheme, from the chosen base colour or the start-up one, when the dark
  /// one shows; returns whether it derived.
  bool LeavePalette();

private:
  void Derive(uint8_t Alpha, TColor BaseColor, bool Highlights);

  TColorSchemeKind FSchemeKind = TColorSchemeKind::cskLight;
  bool FBaseColorChosen = false;
  TColor FChosenBase = 0;
  uint8_t FChosenAlpha = 255;
  bool FChosenHighlights = true;
  // what FollowPalette derived last, and the scheme's stamp just after
  struct TFollowed {
    TColorSchemeKind Kind;
    TColor Base;
    uint8_t Alpha;
    bool Highlights;
    uint32_t Stamp;
    bool operator==(const TFollowed&) const = default;
  };
  std::optional<TFollowed> FFollowed;
};

/// The colour manager of the process as its class (GetColorsManager's object).
VESK_PAINT_EXPORT TVeskRibbonColorsManager& ColorsManager();

/// The one manager of the process, created on first use and released at exit. Holders share it.
VESK_PAINT_EXPORT std::shared_ptr<IVeskRibbonColorsManager> GetColorsManager();

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

/// The base colour of the scheme shown when nothing else chose one: red 114, green 105, blue 152.
inline constexpr TColor StartupBaseColor = 0x00986972;

/// Derives every slot from StartupBaseColor (alpha 255, highlights included). The suite's
/// start-up calls it once before any window paints; later calls do nothing.
VESK_PAINT_EXPORT void InitializeColors();

/// Registers the streamed classes of this layer (TVeskRibbonCoolColors) for descriptions.
VESK_PAINT_EXPORT void RegisterPaintClasses();

// ---------------------------------------------------------------------------
// Cool colours component
// ---------------------------------------------------------------------------

/// Repaints a ribbon after its colours changed. The ribbon layer installs it; without one,
/// nothing is repainted (the next paint shows the new colours anyway).
using TRibbonInvalidator = std::function<void(TComponent* Ribbon)>;
/// Installs the invalidator and returns the one it replaces.
VESK_PAINT_EXPORT TRibbonInvalidator SetRibbonInvalidator(TRibbonInvalidator Invalidator);

/// Drives the colour manager from a form: a base colour and an alpha, applied at once when
/// either changes, and a linked ribbon that is repainted. Letting go of the ribbon puts the
/// default colours back.
class VESK_PAINT_EXPORT TVeskRibbonCoolColors : public TComponent {
  VESK_COMPONENT(TVeskRibbonCoolColors, TComponent)
public:
  /// The base colour a new component applies: red 90, green 205, blue 50.
  static constexpr TColor DefaultBaseColor = 0x0032CD5A;

  ~TVeskRibbonCoolColors() override;

  /// The base colour the scheme is derived from (0x00BBGGRR).
  TColor BaseColor() const { return FBaseColor; }
  /// Sets the base colour, recolours every slot and repaints the linked ribbon.
  void SetBaseColor(TColor Value);
  /// The alpha of the palette-derived slots (255 opaque).
  uint8_t Alpha() const { return FAlpha; }
  /// Sets the alpha, recolours every slot and repaints the linked ribbon.
  void SetAlpha(uint8_t Value);
  /// The linked ribbon (a TVeskRibbon), not owned; cleared when the ribbon is destroyed.
  TComponent* VeskRibbon() const { return FVeskRibbon; }
  /// Links a ribbon; raises EInvalidCast for a component that is not a TVeskRibbon.
  void SetVeskRibbon(TComponent* Value);

  /// The linked ribbon's removal puts the default colours back and unlinks it.
  void Notification(TComponent* Component, TOperation Operation) override;

protected:
  /// Made through the component framework, owned by AOwner: applies DefaultBaseColor at alpha 255.
  explicit TVeskRibbonCoolColors(TComponent* AOwner);

private:
  void Apply();

  // Zero before the constructor applies its own values through the setters.
  TColor FBaseColor = 0;
  uint8_t FAlpha = 0;
  TComponent* FVeskRibbon = nullptr;
};

}  // namespace vesk
