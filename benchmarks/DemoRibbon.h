#pragma once
// The demo window's description read as a generic form, for the benchmarks: its own form
// class is the demo's, which the benchmarks do not link.

#include <VeskRibbon/FormStream.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/VeskRibbon.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace bench {

struct TDemo {
  vesk::TForm* Form = nullptr;
  vesk::TVeskRibbon* Ribbon = nullptr;
};

inline std::filesystem::path DemoPath() {
  if (const char* Dir = std::getenv("VESK_SOURCE_DIR")) return std::filesystem::path(Dir) / "demo/QuorvelMainWin.vrd";
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "demo/QuorvelMainWin.vrd";
}

/// Reads the demo's description (after the suite's start-up); exits naming Program when the
/// file is missing or holds no ribbon. The ribbon is left unaligned: widths are the caller's.
inline TDemo LoadDemo(const char* Program) {
  using namespace vesk;
  InitializeRibbonSuite();
  std::ifstream In(DemoPath(), std::ios::binary);
  if (!In) {
    std::fprintf(stderr, "%s: cannot read %s\n", Program, DemoPath().c_str());
    std::exit(1);
  }
  std::stringstream Buffer;
  Buffer << In.rdbuf();
  std::string Text = Buffer.str();
  const std::string Class = "TQuorvelMainWin";
  Text.replace(Text.find(Class), Class.size(), "TForm");
  TDemo R;
  R.Form = TForm::Create(nullptr);
  R.Form->SetRecordsHandlers(true);
  ReadComponentDescription(Text, R.Form);
  for (int K = 0; K < R.Form->ComponentCount() && !R.Ribbon; ++K) R.Ribbon = As<TVeskRibbon>(R.Form->Components(K));
  if (!R.Ribbon) {
    std::fprintf(stderr, "%s: the demo has no ribbon\n", Program);
    std::exit(1);
  }
  R.Ribbon->SetAlign(TAlign::alNone);
  return R;
}

}  // namespace bench
