// veskribbon colors: prints the colour palette and every colour slot as one JSON object,
// after the start-up derivation and then a derivation from the given base colour (or the
// defaults), light or dark, with the text slots kept readable or (--exact) as derived.

#include "Command.h"
#include "Output.h"

#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonColorsManager.h>

#include <cstdio>
#include <set>
#include <string>

namespace vesk::tool {
namespace {

// Turns the command's options into one colour derivation and prints the resulting colours as JSON.
// Colors checks all arguments before it touches the colour state, so a usage error prints no JSON.
// It then initialises the colours, lets the manager derive them, and reads the palette and slots
// last, because both hold the current values. Hex supplies the quotes itself, so 0xFF becomes
// "#000000FF" in the output.
std::string Hex(uint32_t ARGB) {
  char Buf[16];
  std::snprintf(Buf, sizeof Buf, "\"#%08X\"", ARGB);
  return Buf;
}

// ParseInt must succeed before Value is compared, hence the order.
bool ParseByte(const std::string& Text, int& Value) { return ParseInt(Text, Value) && Value >= 0 && Value <= 255; }

// "R,G,B", each a whole number 0..255.
bool ParseRGB(const std::string& Text, int (&RGB)[3]) {
  size_t Start = 0;
  for (int I = 0; I < 3; ++I) {
    const size_t Comma = Text.find(',', Start);
    // The first two parts need a comma after them and the third must have none: "1,2" fails at I =
    // 1, "1,2,3,4" at I = 2.
    if ((I < 2) != (Comma != std::string::npos)) return false;
    const std::string Part = Text.substr(Start, I < 2 ? Comma - Start : std::string::npos);
    if (!ParseByte(Part, RGB[I])) return false;
    Start = Comma + 1;
  }
  return true;
}

int Colors(const TArgs& Args) {
  const std::set<std::string> WithValue = {"--base", "--alpha"};
  const std::set<std::string> Flags = {"--no-highlights", "--defaults", "--exact", "--dark"};
  std::set<std::string> Seen;
  for (size_t I = 0; I < Args.size(); ++I) {
    const std::string& A = Args[I];
    if (!WithValue.count(A) && !Flags.count(A)) return UsageError("colors: unknown argument '" + A + "'");
    if (!Seen.insert(A).second) return UsageError("colors: " + A + " given twice");
    if (WithValue.count(A) && ++I >= Args.size()) return UsageError("colors: " + A + " needs a value");
  }

  int RGB[3] = {0x72, 0x69, 0x98};  // the start-up base colour
  if (Seen.count("--base") && !ParseRGB(OptionValue(Args, "--base"), RGB))
    return UsageError("colors: --base wants R,G,B with each value 0..255, not '" + OptionValue(Args, "--base") + "'");
  int Alpha = 255;
  if (Seen.count("--alpha") && !ParseByte(OptionValue(Args, "--alpha"), Alpha))
    return UsageError("colors: --alpha wants a value 0..255, not '" + OptionValue(Args, "--alpha") + "'");
  const bool Defaults = Seen.count("--defaults") != 0;
  if (Defaults && Seen.size() > 1) return UsageError("colors: --defaults takes no other option");

  TVeskRibbonColorsManager& Manager = ColorsManager();
  // the start-up derivation too, for what --no-highlights keeps of it
  Manager.ExactDerivation = Seen.count("--exact") != 0;
  InitializeColors();
  if (Defaults) {
    Manager.ResetDefaults();
  } else {
    Manager.SetSchemeKind(Seen.count("--dark") ? TColorSchemeKind::cskDark : TColorSchemeKind::cskLight);
    Manager.ApplyBaseRGB(static_cast<uint8_t>(Alpha), static_cast<uint8_t>(RGB[0]), static_cast<uint8_t>(RGB[1]),
                         static_cast<uint8_t>(RGB[2]), !Seen.count("--no-highlights"));
  }

  const auto& Palette = Manager.ColorPalette;
  std::string Out = "{\"palette\":[";
  for (size_t I = 0; I < Palette.size(); ++I) Out += (I ? "," : "") + Hex(Palette[I]);
  Out += "],\"slots\":{";
  bool First = true;
  for (const TColorSlotInfo& S : ColorSlots()) {
    Out += (First ? "\"" : ",\"") + std::string(S.Name) + "\":" + Hex(*S.Slot);
    First = false;
  }
  Out += "}}\n";
  WriteOut(Out);
  return 0;
}

const TCommandRegistration Registration("colors", "[--base R,G,B] [--alpha A] [--no-highlights] [--dark] [--exact] [--defaults]",
                                        Colors);

}  // namespace
}  // namespace vesk::tool
