#pragma once
// What the libFuzzer targets of the suite share (tests/fuzz_*.cpp, built with -DVESK_FUZZ=ON and
// clang; scripts/fuzz.sh runs them): the application object, reading an input as the tool
// reads a file, choices drawn from the input itself so that a failing input fails again, and
// the abort that reports a broken promise to the fuzzer.

#include "Load.h"
#include <VeskRibbon/Platform.h>
#include <VeskRibbon/VeskRibbon.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace fuzz {

using namespace vesk;

/// Reports a broken promise (with the input's own words where they help) and stops: the
/// fuzzer keeps the input that did it.
[[noreturn]] inline void Violation(const std::string& What) {
  std::fprintf(stderr, "fuzz: %s\n", What.c_str());
  std::abort();
}

/// The offscreen application every target paints and lays out in; made once, before the first
/// input, with the fuzzer's own arguments kept from Qt. It is never destroyed: at exit, after
/// the fuzzer's last input, Qt's thread data is already gone and tearing the windows down
/// there would crash.
inline void StartApplication() {
  static QApplication* App = nullptr;
  if (App) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  PrepareQtEnvironment();
  static int Argc = 1;
  static char Name[] = "fuzz";
  static char* Argv[] = {Name, nullptr};
  App = new QApplication(Argc, Argv);
  InitializeRibbonSuite();
}

/// Choices drawn from the input's bytes (FNV-1a), the same for the same input.
inline std::mt19937 RandomOf(std::string_view Text) {
  uint32_t Hash = 2166136261u;
  for (const unsigned char C : Text) Hash = (Hash ^ C) * 16777619u;
  return std::mt19937(Hash);
}

inline int Pick(std::mt19937& Random, int Low, int High) {
  return std::uniform_int_distribution<int>(Low, High)(Random);
}

/// The input read as `veskribbon` reads a file, or null when it is rejected. A rejection must
/// be a reading error that names a line.
inline std::unique_ptr<tool::TLoaded> Read(std::string_view Text, const TCreatedProc& OnCreated = {}) {
  try {
    return tool::ReadDescription(std::string(Text), OnCreated);
  } catch (const EReadError& E) {
    if (E.Line() < 1) Violation("a reading error without a line: " + WideToUtf8(E.Message()));
  } catch (const std::exception& E) {
    Violation(std::string("an error that names no line: ") + E.what());
  }
  return nullptr;
}

/// The description's ribbon: the root or one of the root's components.
inline TVeskRibbon* FindRibbon(TComponent* Root) {
  if (auto* R = As<TVeskRibbon>(Root)) return R;
  for (int K = 0; K < Root->ComponentCount(); ++K)
    if (auto* R = As<TVeskRibbon>(Root->Components(K))) return R;
  return nullptr;
}

}  // namespace fuzz
