// The subcommand registry of veskribbon and the option helpers the subcommands share; main()
// is in main.cpp, so that the fuzz targets run the subcommands in their own process.

#include "Command.h"

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <map>

namespace vesk::tool {
namespace {
struct Entry {
  const char* Usage;
  TCommandProc Proc;
};
std::map<std::string, Entry>& Commands() {
  static std::map<std::string, Entry> C;
  return C;
}
}  // namespace

TCommandRegistration::TCommandRegistration(const char* Name, const char* Usage, TCommandProc Proc) {
  Commands()[Name] = {Usage, Proc};
}

bool HasCommand(const std::string& Name) { return Commands().count(Name) > 0; }

int RunCommand(const std::string& Name, const TArgs& Args) {
  const auto Found = Commands().find(Name);
  return Found == Commands().end() ? UsageError("no command '" + Name + "'") : Found->second.Proc(Args);
}

void PrintUsage() {
  std::fprintf(stderr, "usage: veskribbon COMMAND ...\ncommands:\n");
  for (const auto& [Name, E] : Commands()) std::fprintf(stderr, "  veskribbon %s %s\n", Name.c_str(), E.Usage);
}

int UsageError(const std::string& Message) {
  std::fprintf(stderr, "veskribbon: %s\n", Message.c_str());
  return 2;
}

std::string OptionValue(const TArgs& Args, const std::string& Name, const std::string& Fallback) {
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
  if (Text.empty() || Text.size() > 11) return false;
  char* End = nullptr;
  long V = std::strtol(Text.c_str(), &End, 10);
  if (*End != '\0' || V < INT32_MIN || V > INT32_MAX) return false;
  Value = static_cast<int>(V);
  return true;
}

}  // namespace vesk::tool

