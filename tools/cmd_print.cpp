// veskribbon print FILE: the canonical description, defaults omitted.

#include "Command.h"
#include <VeskRibbon/FormStream.h>
#include "Load.h"
#include "Output.h"

#include <cstdio>

namespace vesk::tool {
namespace {

int RunPrint(const TArgs& Args) {
  if (Args.size() != 1) return UsageError("print takes one FILE");
  auto Loaded = LoadDescription(Args[0]);
  if (!Loaded) return 1;
  try {
    const std::string Text = WriteComponentDescription(Loaded->Root);
    WriteOut(Text);
  } catch (const std::exception& E) {
    Report(Args[0] + ": " + E.what());
    return 1;
  }
  return 0;
}

const TCommandRegistration Registration("print", "FILE   the canonical description (defaults omitted)", RunPrint);

}  // namespace
}  // namespace vesk::tool
