#include <VeskRibbon/VeskRibbonColorsManager.h>

#include <VeskRibbon/PictureCache.h>
#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/VeskRibbonColors.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace vesk {

// ---------------------------------------------------------------------------
// HSL conversion
// ---------------------------------------------------------------------------

namespace {

// Round to nearest, ties to even, whatever the floating-point rounding mode is.
int64_t RoundHalfEven(double X) {
  // 2.5 has the even floor 2 and stays there; 3.5 has the odd floor 3 and goes up to 4.
  double F = std::floor(X);
  const double Frac = X - F;
  if (Frac > 0.5 || (Frac == 0.5 && std::fmod(F, 2.0) != 0.0)) F += 1.0;
  return static_cast<int64_t>(F);
}

double HueToChannel(double M1, double M2, double X) {
  // X is a position on the hue circle, where 1 is a full turn. HSLToRGB shifts it by a third
  // either way, so one wrap is enough. The channel climbs from M1 to M2 over the first sixth,
  // holds M2 up to a half, falls back by two thirds and then stays at M1; X = 1/12 gives the
  // midpoint.
  if (X < 0) X += 1;
  else if (X > 1) X -= 1;
  if (6 * X < 1) return M1 + (M2 - M1) * X * 6;
  if (2 * X < 1) return M2;
  if (3 * X < 2) return M1 + (M2 - M1) * (2.0 / 3.0 - X) * 6;
  return M1;
}

uint32_t ChannelByte(double V) { return static_cast<uint32_t>(RoundHalfEven(255 * V)) & 0xFFu; }

// TColor keeps red in the low byte, the reverse of the ARGB slots: 0x12, 0x34, 0x56 pack to
// 0x563412.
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
  // A grey has no spread between its channels; skipping it leaves hue and saturation at 0 and
  // avoids dividing by zero.
  if (Max != Min) {
    const double D = Max - Min;
    Sat = Lum < 0.5 ? D / (Max + Min) : D / (2 - Max - Min);
    // Hue is counted in sixths of the circle from the strongest channel: red at 0, green at 2,
    // blue at 4. Magenta gives (0 - 1) / 1 = -1, or -1/6 of a turn, which the wrap below turns
    // into 5/6.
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
  // M2 is the strongest channel and M1 the weakest, with Lum halfway between. Lum 0.5 and Sat 1
  // give 1 and 0, so hue 0 comes out as pure red.
  const double M2 = Lum <= 0.5 ? Lum * (1 + Sat) : Lum + Sat - Lum * Sat;
  const double M1 = 2 * Lum - M2;
  return PackRGB(ChannelByte(HueToChannel(M1, M2, Hue + 1.0 / 3.0)), ChannelByte(HueToChannel(M1, M2, Hue)),
                 ChannelByte(HueToChannel(M1, M2, Hue - 1.0 / 3.0)));
}

// ---------------------------------------------------------------------------
// Contrast and text slots
// ---------------------------------------------------------------------------

namespace {

// The channel values 0..255 made linear, as luminance takes them.
const std::array<double, 256>& LinearChannels() {
  static const std::array<double, 256> Table = [] {
    std::array<double, 256> T{};
    for (size_t V = 0; V < T.size(); ++V) {
      const double S = static_cast<double>(V) / 255.0;
      T[V] = S <= 0.03928 ? S / 12.92 : std::pow((S + 0.055) / 1.055, 2.4);
    }
    return T;
  }();
  return Table;
}

double Ratio(double LA, double LB) { return (std::max(LA, LB) + 0.05) / (std::min(LA, LB) + 0.05); }

uint32_t OpaqueARGB(TColor RGB) {
  return MakeARGB(255, RGB & 0xFF, (RGB >> 8) & 0xFF, (RGB >> 16) & 0xFF);
}

TColor ARGBToRGB(uint32_t ARGB) {
  return PackRGB((ARGB >> 16) & 0xFF, (ARGB >> 8) & 0xFF, ARGB & 0xFF);
}

}  // namespace

double RelativeLuminance(uint32_t ARGB) {
  const auto& Lin = LinearChannels();
  return 0.2126 * Lin[(ARGB >> 16) & 0xFF] + 0.7152 * Lin[(ARGB >> 8) & 0xFF] + 0.0722 * Lin[ARGB & 0xFF];
}

double ContrastRatio(uint32_t A, uint32_t B) { return Ratio(RelativeLuminance(A), RelativeLuminance(B)); }

std::span<const TTextSlotInfo> TextSlots() {
  // What each text is drawn on: the fills under it, not the lines and glows drawn over them.
  static const std::vector<TTextSlotInfo> Table = {
      // tab captions (and the tab strip's scroll arrows): the strip (the panel's fill covers the
      // whole ribbon, the arrows sit on the ribbon's background), selected and hot tabs
      {"clrTabText", &clrTabText, TextContrast,
       {&clrPanelBackground, &clrRibbonBackground, &clrTabBodyLight, &clrTabBodyDark, &clrTabHotBodyLight, &clrTabHotBodyDark}},
      // chunk captions: the caption band, plain and hot, and a collapsed chunk's face
      {"clrChunkText", &clrChunkText, TextContrast,
       {&clrChunkCaptionBand1, &clrChunkCaptionBand2, &clrChunkCaptionBand3, &clrChunkHotCaptionBand1,
        &clrChunkHotCaptionBand2, &clrChunkHotCaptionBand3, &clrCollapsedFace3, &clrCollapsedFace4,
        &clrCollapsedFace5}},
      // item captions: the panel and a chunk popup, and the faces of hot, pressed and checked buttons
      {"clrItemText", &clrItemText, TextContrast,
       {&clrPanelBackground, &clrPanelHeaderTop, &clrPanelHeaderBottom, &clrPanelBodyTop, &clrPanelBodyMiddle,
        &clrPanelBodyBottom, &clrButtonHotFace2, &clrButtonHotFace3, &clrButtonDownFace2, &clrButtonDownFace3,
        &clrButtonCheckedFace2, &clrButtonCheckedFace3}},
      {"clrItemTextDisabled", &clrItemTextDisabled, DisabledTextContrast,
       {&clrPanelBackground, &clrPanelHeaderTop, &clrPanelHeaderBottom, &clrPanelBodyTop, &clrPanelBodyMiddle,
        &clrPanelBodyBottom}},
      // tooltips and key tips
      {"clrTipText", &clrTipText, TextContrast, {&clrTipBackTop, &clrTipBackBottom}},
      // menu items, edit fields, toolbars and the status bar's band
      {"clrMenuText", &clrMenuText, TextContrast,
       {&clrMenuBack, &clrMenuItemBack, &clrPopupViewBack, &clrEditBack, &clrEditBackHot, &clrChunkHotCaptionBand1,
        &clrChunkOutlineTop, &clrChunkOutlineBottom, &clrMenuCaptionBand1, &clrMenuCaptionBand2,
        &clrMenuCaptionBand3, &clrMenuCaptionBand4, &clrButtonHotFace2, &clrButtonHotFace3}},
      {"clrMenuTextDisabled", &clrMenuTextDisabled, DisabledTextContrast,
       {&clrMenuBack, &clrMenuItemBack, &clrEditBackDisabled}},
      // the status bar's grip dots, each over its shadow
      {"clrMenuStatusText", &clrMenuStatusText, MarkContrast, {&clrMenuStatusBack}},
  };
  return Table;
}

uint32_t ReadableTextColor(uint32_t Text, std::span<const uint32_t> Backgrounds, double Floor) {
  std::vector<double> Lum;
  Lum.reserve(Backgrounds.size());
  for (const uint32_t B : Backgrounds) Lum.push_back(RelativeLuminance(B));
  const size_t N = Lum.size();
  auto Worst = [&](uint32_t C) {
    const double L = RelativeLuminance(C);
    double W = 21;
    for (size_t I = 0; I < N; ++I) W = std::min(W, Ratio(L, Lum[I]));
    return W;
  };
  double BestWorst = Worst(Text);
  if (N == 0 || BestWorst >= Floor) return Text;

  int H = 0, S = 0, L = 0;
  RGBToHSL(ARGBToRGB(Text), H, S, L);
  const uint32_t Alpha = Text & 0xFF000000u;
  uint32_t Best = Text;
  int BestMove = MaxLum + 1;
  bool Reached = false;
  // Every lightness is tried, nearest first, toward black and toward white: 240 steps at most.
  for (const int Way : {-1, 1}) {
    for (int Lum2 = L + Way; Lum2 >= 0 && Lum2 <= MaxLum; Lum2 += Way) {
      const uint32_t C = Alpha | (OpaqueARGB(HSLToRGB(H, S, Lum2)) & 0x00FFFFFFu);
      const double W = Worst(C);
      if (W >= Floor) {
        if (!Reached || std::abs(Lum2 - L) < BestMove) {
          Best = C;
          BestMove = std::abs(Lum2 - L);
        }
        Reached = true;
        break;
      }
      if (!Reached && (Lum2 == 0 || Lum2 == MaxLum) && W > BestWorst) {
        BestWorst = W;
        Best = C;
      }
    }
  }
  return Best;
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

// The lightest colour of hue H and saturation S whose luminance is at least Y (white when
// none is): lightness raises every channel, so a halving search finds it.
TColor ColorOfLuminance(int H, int S, double Y) {
  int Lo = 0, Hi = MaxLum;
  while (Lo < Hi) {
    const int Mid = (Lo + Hi) / 2;
    if (RelativeLuminance(OpaqueARGB(HSLToRGB(H, S, Mid))) >= Y) Hi = Mid;
    else Lo = Mid + 1;
  }
  return HSLToRGB(H, S, Lo);
}

// The dark scheme's palette runs from near black (entry 0, the backgrounds' end) to near white
// (27, the text's end), by luminance, so that every hue gives the same steps of lightness: a
// yellow and a blue panel are equally dark. Backgrounds take part of the base's saturation.
enum { DarkBackgroundSatPercent = 60 };
constexpr double DarkLumLow = 0.008, DarkLumSpan = 0.792, DarkLumCurve = 2.2;

double DarkPaletteLuminance(int Entry) {
  const double T = static_cast<double>(Entry) / (TVeskRibbonColorsManager::PaletteSize - 1);
  return DarkLumLow + DarkLumSpan * std::pow(T, DarkLumCurve);
}

// A fixed accent (a hot face, a pressed border) in the dark scheme: the base's hue at a
// luminance that keeps the accents' order of lightness but stays dark enough for light text.
constexpr double DarkAccentLumLow = 0.02, DarkAccentLumSpan = 0.13;

uint32_t DarkAccent(uint32_t DefaultRGB, int H, int S) {
  const double Y = DarkAccentLumLow + DarkAccentLumSpan * RelativeLuminance(DefaultRGB);
  return OpaqueARGB(ColorOfLuminance(H, S, Y));
}

}  // namespace

void TVeskRibbonColorsManager::Derive(uint8_t Alpha, TColor BaseColor, bool Highlights) {
  const bool Dark = FSchemeKind == TColorSchemeKind::cskDark;
  int H = 0, S = 0, L = 0;
  RGBToHSL(ColorToRGB(BaseColor), H, S, L);
  if (Dark) {
    for (int I = 0; I < PaletteSize; ++I) {
      const int Sat = I <= MiddlePaletteEntry ? S * DarkBackgroundSatPercent / 100 : S;
      const TColor C = ColorOfLuminance(H, Sat, DarkPaletteLuminance(I));
      ColorPalette[static_cast<size_t>(I)] = (uint32_t(Alpha) << 24) | (OpaqueARGB(C) & 0x00FFFFFFu);
    }
  } else {
    L = std::clamp<int>(L, MinPaletteLum, MaxPaletteLum);
    const int Step = L < MaxLum / 2 ? (2 * L) / PaletteSize : (2 * (MaxLum - L)) / PaletteSize;
    const int Top = L + MiddlePaletteEntry * Step;
    for (int I = 0; I < PaletteSize; ++I) {
      const TColor C = HSLToRGB(H, S, Top - I * Step);
      ColorPalette[static_cast<size_t>(I)] = MakeARGB(Alpha, C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
    }
  }

  auto Written = [&](TColorSlotGroup Group) { return Group != TColorSlotGroup::sgItems || Highlights; };
  for (TColorSlotGroup Group : DerivationOrder) {
    if (!Written(Group)) continue;
    for (const TColorSlotInfo& Slot : ColorSlots()) {
      if (Slot.Group != Group) continue;
      if (Slot.Derived != TColorSlotInfo::Fixed) *Slot.Slot = ColorPalette[static_cast<size_t>(Slot.Derived)];
      else if (Dark) *Slot.Slot = DarkAccent(Slot.DefaultRGB, H, S);
      else *Slot.Slot = 0xFF000000u | Slot.DefaultRGB;
    }
  }

  if (!ExactDerivation) {
    std::vector<uint32_t> Backgrounds;
    for (const TTextSlotInfo& Text : TextSlots()) {
      const TColorSlotInfo* Info = FindColorSlot(Text.Name);
      if (!Info || !Written(Info->Group)) continue;
      Backgrounds.clear();
      for (const uint32_t* B : Text.Backgrounds) Backgrounds.push_back(*B);
      *Text.Slot = ReadableTextColor(*Text.Slot, Backgrounds, Text.Floor);
    }
  }
  // pictures of the old scheme would never be asked for again
  DropPictures();
  NotifyThemeColorsChanged();
}

void TVeskRibbonColorsManager::ApplyBaseColor(uint8_t Alpha, TColor BaseColor, bool Highlights) {
  FBaseColorChosen = true;
  FChosenBase = BaseColor;
  FChosenAlpha = Alpha;
  FChosenHighlights = Highlights;
  Derive(Alpha, BaseColor, Highlights);
}

void TVeskRibbonColorsManager::DeriveScheme(uint8_t Alpha, TColor BaseColor, bool Highlights, TColorSchemeKind Kind) {
  FSchemeKind = Kind;
  Derive(Alpha, BaseColor, Highlights);
}

void TVeskRibbonColorsManager::ApplyBaseRGB(uint8_t Alpha, uint8_t Red, uint8_t Green, uint8_t Blue,
                                            bool Highlights) {
  ApplyBaseColor(Alpha, PackRGB(Red, Green, Blue), Highlights);
}

// The window colour of a dark desktop: darker than the middle grey (#777777, luminance 0.18).
constexpr double DarkWindowLuminance = 0.18;

bool TVeskRibbonColorsManager::FollowPalette(TColor Window, TColor Highlight) {
  const bool Dark = RelativeLuminance(OpaqueARGB(ColorToRGB(Window))) < DarkWindowLuminance;
  TFollowed Want{Dark ? TColorSchemeKind::cskDark : TColorSchemeKind::cskLight,
                 FBaseColorChosen ? FChosenBase : ColorToRGB(Highlight),
                 FBaseColorChosen ? FChosenAlpha : uint8_t(255),
                 FBaseColorChosen ? FChosenHighlights : true,
                 ColorSchemeStamp()};
  if (FFollowed && *FFollowed == Want) return false;
  DeriveScheme(Want.Alpha, Want.Base, Want.Highlights, Want.Kind);
  Want.Stamp = ColorSchemeStamp();
  FFollowed = Want;
  return true;
}

bool TVeskRibbonColorsManager::LeavePalette() {
  FFollowed.reset();
  if (FSchemeKind == TColorSchemeKind::cskLight) return false;
  DeriveScheme(FBaseColorChosen ? FChosenAlpha : uint8_t(255), FBaseColorChosen ? FChosenBase : StartupBaseColor,
               FBaseColorChosen ? FChosenHighlights : true, TColorSchemeKind::cskLight);
  return true;
}

void TVeskRibbonColorsManager::ResetDefaults() {
  FBaseColorChosen = false;
  vesk::ResetDefaults();
  DropPictures();
  NotifyThemeColorsChanged();
}

namespace {
std::shared_ptr<TVeskRibbonColorsManager>& TheManager() {
  // A function-local static: created on the first call, released when the program exits.
  static std::shared_ptr<TVeskRibbonColorsManager> Manager = std::make_shared<TVeskRibbonColorsManager>();
  return Manager;
}
}  // namespace

std::shared_ptr<IVeskRibbonColorsManager> GetColorsManager() { return TheManager(); }

TVeskRibbonColorsManager& ColorsManager() { return *TheManager(); }

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

void InitializeColors() {
  static bool Done = false;
  if (Done) return;
  Done = true;
  ColorsManager().DeriveScheme(255, StartupBaseColor, true, TColorSchemeKind::cskLight);
}

void RegisterPaintClasses() { RegisterClass(TVeskRibbonCoolColors::StaticClass()); }

// ---------------------------------------------------------------------------
// Cool colours component
// ---------------------------------------------------------------------------

namespace {

TRibbonInvalidator& Invalidator() {
  // Built on first use, so an invalidator can be installed even while other static objects are
  // being initialised.
  static TRibbonInvalidator I;
  return I;
}

void InvalidateRibbon(TComponent* Ribbon) {
  if (Ribbon && Invalidator()) Invalidator()(Ribbon);
}

// The ribbon lives in a layer above this one, so its class is found by name: through the class
// registry when it is registered, else along the component's own class chain.
constexpr std::string_view RibbonClassName = "TVeskRibbon";

// Null passes, because it means unlinking. Classes derived from the ribbon are accepted on both
// routes.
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
  // Takes the place of the plain setter and checks the 64-bit value before the cast, which would
  // turn 256 into 0.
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
  // A component without a ribbon leaves the scheme as it stands when it goes.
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
  // Throws before anything is changed, so a rejected value leaves the old link and colours intact.
  CheckRibbonClass(Value);
  if (!Value) {
    GetColorsManager()->ResetDefaults();
    // FVeskRibbon still holds the old ribbon here, which has to repaint in the default colours.
    InvalidateRibbon(FVeskRibbon);
  }
  if (FVeskRibbon) FVeskRibbon->RemoveFreeNotification(this);
  FVeskRibbon = Value;
  if (Value) {
    // Asks to be told when the ribbon is destroyed; Notification then clears the pointer before it
    // can dangle.
    Value->FreeNotification(this);
    Apply();
    InvalidateRibbon(Value);
  }
}

void TVeskRibbonCoolColors::Notification(TComponent* Component, TOperation Operation) {
  TComponent::Notification(Component, Operation);
  // The ribbon is going away, so the defaults return without a repaint request.
  if (Operation == TOperation::opRemove && Component && Component == FVeskRibbon) {
    GetColorsManager()->ResetDefaults();
    FVeskRibbon = nullptr;
  }
}

}  // namespace vesk
