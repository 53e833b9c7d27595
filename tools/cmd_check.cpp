// veskribbon check FILE: does the description load?

#include "Command.h"
#include "Load.h"

namespace vesk::tool {
namespace {

int RunCheck(const TArgs& Args) {
  if (Args.size() != 1) return UsageError("check takes one FILE");
  return LoadDescription(Args[0]) ? 0 : 1;
}

const TCommandRegistration Registration("check", "FILE   exit 0 when the description loads, else FILE:LINE: message",
                                        RunCheck);

}  // namespace
}  // namespace vesk::tool
