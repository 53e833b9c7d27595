#include <VeskRibbon/VeskRibbonColorsManager.h>

#include <VeskRibbon/PictureCache.h>
#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/VeskRibbonColors.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vesk {

// ---------------------------------------------------------------------------
// HSL conversion
// ---------------------------------------------------------------------------

namespace {

// Round to nearest, ties to even, whatever the floating-point rounding mode is.
int64_t RoundHalfEven(double X) {
  double F = std::floor(X);
  const double Frac = X - F;
  if (Frac > 0.5 || (Frac == 0.5 && std::fmod(F, 2.0) != 0.0)) F += 1.0;
  return static_cast<int64_t>(F);
}

double HueToChannel(double M1, double M2, double X) {
  if (X < 0) X += 1;
  else if (X > 1) X -= 1;
  if (6 * X < 1) return M1 + (M2 - M1) * X * 6;
  if (2 * X < 1) return M2;
  if (3 * X < 2) return M1 + (M2 - M1) * (2.0 / 3.0 - X) * 6;
  return M1;
}

uint32_t ChannelByte(double V) { return static_cast<uint32_t>(RoundHalfEven(255 * V)) & 0xFFu; }

TColor PackRGB(uint32_t R, uint32_t G, uint32_t B) { return static_cast<TColor>(R | (G << 8) | (B << 16)); }

}  // namespace

void RGBToHSL(TColor RGB, int& H, int& S, int& L) {
  const double R = (RGB & 0xFF) / 255.0;
  const double G = ((RGB >> 8) & 0xFF) / 255.0;
  const double B = ((RGB >> 16) & 0xFF) / 255.0;
  const double Max = std::max({R, G, B});
  const double Min = std::min({R, G, B});
  const double Lum = (Max + Min) / 2;
  double Hue = 0, Sat = 0;
  if (Max != Min) {
    const double D = Max - Min;
    Sat = Lum < 0.5 ? D / (Max + Min) : D / (2 - Max - Min);
    if (R == Max) Hue = (G - B) / D;
    else if (G == Max) Hue = 2 + (B - R) / D;
    else Hue = 4 + (R - G) / D;
    Hue /= 6;
    if (Hue < 0) Hue += 1;
  }
  H = static_cast<int>(RoundHalfEven(MaxHue * Hue));
  S = static_cast<int>(RoundHalfEven(MaxSat * Sat));
  L = static_cast<int>(RoundHalfEven(MaxLum * Lum));
}

TColor HSLToRGB(int H, int S, int L) {
  const double Hue = static_cast<double>(H) / MaxHue;
  const double Sat = static_cast<double>(S) / MaxSat;
  const double Lum = static_cast<double>(L) / MaxLum;
  if (Sat == 0) {
    const uint32_t V = ChannelByte(Lum);
    return PackRGB(V, V, V);
  }
  const double M2 = Lum <= 0.5 ? Lum * (1 + Sat) : Lum + Sat - Lum * Sat;
  const double M1 = 2 * Lum - M2;
  return PackRGB(ChannelByte(HueToChannel(M1, M2, Hue + 1.0 / 3.0)), ChannelByte(HueToChannel(M1, M2, Hue)),
                 ChannelByte(HueToChannel(M1, M2, Hue - 1.0 / 3.0)));
}

// ---------------------------------------------------------------------------
// Colour manager
// ---------------------------------------------------------------------------

namespace {

// The palette keeps clear of black and white so that every entry still shows the hue.
enum { MinPaletteLum = 60, MaxPaletteLum = 180, MiddlePaletteEntry = 14 };

// Groups in the order the manager writes them; the item group is the one Highlights switches.
constexpr TColorSlotGroup DerivationOrder[] = {
    TColorSlotGroup::sgRibbonBackground, TColorSlotGroup::sgChunkPanel, TColorSlotGroup::sgChunks,
    TColorSlotGroup::sgItems,          TColorSlotGroup::sgGroupedButtons, TColorSlotGroup::sgCheckBoxes,
    TColorSlotGroup::sgMenuItems,      TColorSlotGroup::sgTips,           TColorSlotGroup::sgMenuTheme,
};

}  // namespace

void TVeskRibbonColorsManager::ApplyBaseColor(uint8_t Alpha, TColor BaseColor, bool Highlights) {
  int H = 0, S = 0, L = 0;
  RGBToHSL(ColorToRGB(BaseColor), H, S, L);
  L = std::clamp<int>(L, MinPaletteLum, MaxPaletteLum);
  const int Step = L < MaxLum / 2 ? (2 * L) / PaletteSize : (2 * (MaxLum - L)) / PaletteSize;
  const int Top = L + MiddlePaletteEntry * Step;
  for (int I = 0; I < PaletteSize; ++I) {
    const TColor C = HSLToRGB(H, S, Top - I * Step);
    ColorPalette[static_cast<size_t>(I)] = MakeARGB(Alpha, C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
  }

  for (TColorSlotGroup Group : DerivationOrder) {
    if (Group == TColorSlotGroup::sgItems && !Highlights) continue;
    for (const TColorSlotInfo& Slot : ColorSlots()) {
      if (Slot.Group != Group) continue;
      *Slot.Slot = Slot.Derived == TColorSlotInfo::Fixed ? 0xFF000000u | Slot.DefaultRGB
                                                         : ColorPalette[static_cast<size_t>(Slot.Derived)];
    }
  }
  // pictures of the old scheme would never be asked for again
  DropPictures();
  NotifyThemeColorsChanged();
}

void TVeskRibbonColorsManager::ApplyBaseRGB(uint8_t Alpha, uint8_t Red, uint8_t Green, uint8_t Blue,
                                            bool Highlights) {
  ApplyBaseColor(Alpha, PackRGB(Red, Green, Blue), Highlights);
}

void TVeskRibbonColorsManager::ResetDefaults() {
  vesk::ResetDefaults();
  DropPictures();
  NotifyThemeColorsChanged();
}

std::shared_ptr<IVeskRibbonColorsManager> GetColorsManager() {
  // A function-local static: created on the first call, released when the program exits.
  static std::shared_ptr<IVeskRibbonColorsManager> Manager = std::make_shared<TVeskRibbonColorsManager>();
  return Manager;
}

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

void InitializeColors() {
  static bool Done = false;
  if (Done) return;
  Done = true;
  GetColorsManager()->ApplyBaseColor(255, StartupBaseColor, true);
}

void RegisterPaintClasses() { RegisterClass(TVeskRibbonCoolColors::StaticClass()); }

// ---------------------------------------------------------------------------
// Cool colours component
// ---------------------------------------------------------------------------

namespace {

TRibbonInvalidator& Invalidator() {
  static TRibbonInvalidator I;
  return I;
}

void InvalidateRibbon(TComponent* Ribbon) {
  if (Ribbon && Invalidator()) Invalidator()(Ribbon);
}

// The ribbon lives in a layer above this one, so its class is found by name: through the class
// registry when it is registered, else along the component's own class chain.
constexpr std::string_view RibbonClassName = "TVeskRibbon";

void CheckRibbonClass(TComponent* Value) {
  if (!Value) return;
  if (const TClassInfo* Ribbon = FindClass(RibbonClassName)) {
    if (Value->InheritsFrom(*Ribbon)) return;
  } else {
    for (const TClassInfo* C = Value->ClassType(); C; C = C->Parent)
      if (C->Name == RibbonClassName) return;
  }
  throw EInvalidCast();
}

void DefineCoolColors(TPropList& L) {
  TPropBuilder<TVeskRibbonCoolColors>(L)
      .Inherit(TComponent::StaticClass())
      .Color("BaseColor", &TVeskRibbonCoolColors::BaseColor, &TVeskRibbonCoolColors::SetBaseColor, std::nullopt)
      .Ord("Alpha", &TVeskRibbonCoolColors::Alpha, &TVeskRibbonCoolColors::SetAlpha, 255)
      .Ref("VeskRibbon", &TVeskRibbonCoolColors::VeskRibbon, &TVeskRibbonCoolColors::SetVeskRibbon);
  // Alpha is a byte: a description asking for more must not wrap around silently.
  auto Alpha = std::find_if(L.begin(), L.end(), [](const TPropInfo& P) { return P.Name == "Alpha"; });
  Alpha->SetOrd = [](TObject* O, int64_t V) {
    if (V < 0 || V > 255) throw Exception(u"Alpha must be between 0 and 255, not " + IntToStr(V));
    static_cast<TVeskRibbonCoolColors*>(O)->SetAlpha(static_cast<uint8_t>(V));
  };
}

}  // namespace

TRibbonInvalidator SetRibbonInvalidator(TRibbonInvalidator NewInvalidator) {
  TRibbonInvalidator Old = std::move(Invalidator());
  Invalidator() = std::move(NewInvalidator);
  return Old;
}

VESK_IMPLEMENT_COMPONENT(TVeskRibbonCoolColors, TComponent, DefineCoolColors)

TVeskRibbonCoolColors::TVeskRibbonCoolColors(TComponent* AOwner) : TComponent(AOwner) {
  // Through the setters, so each applies; then once more, so that creating the component
  // always shows its colours even when the fields already held these values.
  SetAlpha(255);
  SetBaseColor(DefaultBaseColor);
  Apply();
}

TVeskRibbonCoolColors::~TVeskRibbonCoolColors() {
  if (FVeskRibbon) {
    GetColorsManager()->ResetDefaults();
    FVeskRibbon = nullptr;
  }
}

void TVeskRibbonCoolColors::Apply() { GetColorsManager()->ApplyBaseColor(FAlpha, FBaseColor, true); }

void TVeskRibbonCoolColors::SetBaseColor(TColor Value) {
  if (Value == FBaseColor) return;
  FBaseColor = Value;
  Apply();
  InvalidateRibbon(FVeskRibbon);
}

void TVeskRibbonCoolColors::SetAlpha(uint8_t Value) {
  if (Value == FAlpha) return;
  FAlpha = Value;
  Apply();
  InvalidateRibbon(FVeskRibbon);
}

void TVeskRibbonCoolColors::SetVeskRibbon(TComponent* Value) {
  if (Value == FVeskRibbon) return;
  CheckRibbonClass(Value);
  if (!Value) {
    GetColorsManager()->ResetDefaults();
    InvalidateRibbon(FVeskRibbon);
  }
  if (FVeskRibbon) FVeskRibbon->RemoveFreeNotification(this);
  FVeskRibbon = Value;
  if (Value) {
    Value->FreeNotification(this);
    Apply();
    InvalidateRibbon(Value);
  }
}

void TVeskRibbonCoolColors::Notification(TComponent* Component, TOperation Operation) {
  TComponent::Notification(Component, Operation);
  if (Operation == TOperation::opRemove && Component && Component == FVeskRibbon) {
    GetColorsManager()->ResetDefaults();
    FVeskRibbon = nullptr;
  }
}

}  // namespace vesk
