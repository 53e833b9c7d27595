#pragma once
// Subcommands of veskribbon register themselves by name.

#include <string>
#include <vector>

namespace vesk::tool {

using TArgs = std::vector<std::string>;
using TCommandProc = int (*)(const TArgs& Args);

struct TCommandRegistration {
  TCommandRegistration(const char* Name, const char* Usage, TCommandProc Proc);
};

/// A subcommand of that name is registered.
bool HasCommand(const std::string& Name);
/// Runs the subcommand Name with Args (the arguments after its name) in this process; the
/// application object must exist. Returns its exit code.
int RunCommand(const std::string& Name, const TArgs& Args);
/// Prints the usage of every subcommand on stderr.
void PrintUsage();

/// Prints "veskribbon: message" on stderr and returns exit code 2 (bad usage).
int UsageError(const std::string& Message);

/// The value after option Name ("--width") or Fallback; sets Missing when the option has no value.
std::string OptionValue(const TArgs& Args, const std::string& Name, const std::string& Fallback = {});
bool HasOption(const TArgs& Args, const std::string& Name);
/// Parses a whole decimal integer; false on anything else.
bool ParseInt(const std::string& Text, int& Value);

}  // namespace vesk::tool
