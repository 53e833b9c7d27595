// The subcommand registry of veskribbon and the option helpers the subcommands share; main()
// is in main.cpp, so that the fuzz targets run the subcommands in their own process.

#include "Command.h"
#include "Load.h"
#include "Output.h"

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>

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

// The commands that read a description FILE, which all take the reader's limits.
const std::set<std::string> ReadingCommands = {"check", "layout", "play", "print", "render"};
constexpr const char* PictureMemoryOption = "--max-picture-memory";

/// Takes the reader's limits out of Args; returns 0 or the usage error's exit code.
int TakeReadLimits(TArgs& Args) {
  SetMaxPictureMemory(DefaultMaxPictureMemory);
  for (size_t I = 0; I < Args.size(); ++I) {
    if (Args[I] != PictureMemoryOption) continue;
    int Megabytes = -1;
    if (I + 1 >= Args.size() || !ParseInt(Args[I + 1], Megabytes) || Megabytes < 0)
      return UsageError(std::string(PictureMemoryOption) + " wants a whole number of megabytes from 0, not '" +
                        (I + 1 < Args.size() ? Args[I + 1] : std::string()) + "'");
    SetMaxPictureMemory(int64_t(Megabytes) << 20);
    Args.erase(Args.begin() + static_cast<std::ptrdiff_t>(I), Args.begin() + static_cast<std::ptrdiff_t>(I) + 2);
    --I;
  }
  return 0;
}
}  // namespace

TCommandRegistration::TCommandRegistration(const char* Name, const char* Usage, TCommandProc Proc) {
  Commands()[Name] = {Usage, Proc};
}

bool HasCommand(const std::string& Name) { return Commands().count(Name) > 0; }

int RunCommand(const std::string& Name, const TArgs& Args) {
  const auto Found = Commands().find(Name);
  if (Found == Commands().end()) return UsageError("no command " + Quoted(Name));
  TArgs Own = Args;
  if (ReadingCommands.count(Name))
    if (const int Error = TakeReadLimits(Own)) return Error;
  return Found->second.Proc(Own);
}

void PrintUsage() {
  std::fprintf(stderr, "usage: veskribbon COMMAND ...\ncommands:\n");
  for (const auto& [Name, E] : Commands()) std::fprintf(stderr, "  veskribbon %s %s\n", Name.c_str(), E.Usage);
  std::fprintf(stderr, "commands that read a FILE also take %s MB: the memory its pictures may take decoded "
                       "(%lld by default)\n", PictureMemoryOption, static_cast<long long>(DefaultMaxPictureMemory >> 20));
}

int UsageError(const std::string& Message) {
  Report("veskribbon: " + Message);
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

