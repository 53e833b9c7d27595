// veskribbon print FILE: the canonical description, defaults omitted.

#include "Command.h"
#include "FormStream.h"
#include "Load.h"

#include <cstdio>

namespace vesk::tool {
namespace {

// Loads the one named description and writes it to stdout as text, returning 1 when loading or
// conversion fails.
int RunPrint(const TArgs& Args) {
  if (Args.size() != 1) return UsageError("print takes one FILE");
  auto Loaded = LoadDescription(Args[0]);
  if (!Loaded) return 1;
  try {
    // The whole text is built before the first byte goes out, so an exception here leaves stdout
    // empty.
    const std::string Text = WriteComponentDescription(Loaded->Root);
    std::fwrite(Text.data(), 1, Text.size(), stdout);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "%s: %s\n", Args[0].c_str(), E.what());
    return 1;
  }
  return 0;
}

const TCommandRegistration Registration("print", "FILE   the canonical description (defaults omitted)", RunPrint);

}  // namespace
}  // namespace vesk::tool
