// libFuzzer target: a description read as `veskribbon print` reads it. Whatever reads prints to
// a text that reads again and prints the same (print is a fixed point after one read); whatever
// does not read is rejected with an error naming its line.
//   bash scripts/fuzz.sh fuzz_print [SECONDS]

#include "FuzzTarget.h"

#include <VeskRibbon/FormStream.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace fuzz;
  StartApplication();
  const auto Loaded = Read({reinterpret_cast<const char*>(Data), Size});
  if (!Loaded) return 0;
  const std::string First = WriteComponentDescription(Loaded->Root);
  std::unique_ptr<tool::TLoaded> Again;
  try {
    Again = tool::ReadDescription(First);
  } catch (const std::exception& E) {
    Violation(std::string("the printed text does not read back: ") + E.what() + "\n" + First);
  }
  const std::string Second = WriteComponentDescription(Again->Root);
  if (First != Second) Violation("printing what was read back changed the text:\n" + First + "----\n" + Second);
  return 0;
}
