// veskribbon: a tool for developers who write ribbon descriptions.

#include "Command.h"
#include "Platform.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace vesk::tool {
namespace {
struct Entry {
  const char* Usage;
  TCommandProc Proc;
};
// The function-local static is built on first use, so registrations made during static
// initialisation in other source files find a live map whatever their order.
std::map<std::string, Entry>& Commands() {
  static std::map<std::string, Entry> C;
  return C;
}
}  // namespace

TCommandRegistration::TCommandRegistration(const char* Name, const char* Usage, TCommandProc Proc) {
  // A repeated name replaces the earlier entry.
  Commands()[Name] = {Usage, Proc};
}

int UsageError(const std::string& Message) {
  std::fprintf(stderr, "veskribbon: %s\n", Message.c_str());
  return 2;
}

std::string OptionValue(const TArgs& Args, const std::string& Name, const std::string& Fallback) {
  // Stopping one short means a name in last place has no value and yields Fallback.
  for (size_t I = 0; I + 1 < Args.size(); ++I)
    if (Args[I] == Name) return Args[I + 1];
  return Fallback;
}

bool HasOption(const TArgs& Args, const std::string& Name) {
  for (const std::string& A : Args)
    if (A == Name) return true;
  return false;
}

bool ParseInt(const std::string& Text, int& Value) {
  // Eleven characters fits "-2147483648", the longest unpadded 32-bit value.
  if (Text.empty() || Text.size() > 11) return false;
  char* End = nullptr;
  long V = std::strtol(Text.c_str(), &End, 10);
  // Parsing "12px" leaves End at 'p', so it is rejected; Value stays unchanged on failure.
  if (*End != '\0' || V < INT32_MIN || V > INT32_MAX) return false;
  Value = static_cast<int>(V);
  return true;
}

}  // namespace vesk::tool

int main(int argc, char** argv) {
  using namespace vesk::tool;
  vesk::PrepareQtEnvironment();
  if (argc < 2 || !Commands().count(argv[1])) {
    std::fprintf(stderr, "usage: veskribbon COMMAND ...\ncommands:\n");
    for (const auto& [Name, E] : Commands()) std::fprintf(stderr, "  veskribbon %s %s\n", Name.c_str(), E.Usage);
    return 2;
  }
  QApplication App(argc, argv);
  // QApplication strips the Qt options it recognises from argc and argv, so Args is built
  // afterwards.
  TArgs Args(argv + 2, argv + argc);
  return Commands()[argv[1]].Proc(Args);
}
