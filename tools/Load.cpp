#include "Load.h"

#include "FormStream.h"
#include "Forms.h"
#include "VeskRibbon.h"

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

namespace vesk::tool {

TLoaded::~TLoaded() {
  if (Root) Root->Free();
}

std::unique_ptr<TLoaded> LoadDescription(const std::string& Path) {
  InitializeRibbonSuite();
  std::ifstream In(Path, std::ios::binary);
  if (!In) {
    std::fprintf(stderr, "%s: cannot read the file\n", Path.c_str());
    return nullptr;
  }
  std::stringstream Buffer;
  Buffer << In.rdbuf();
  std::string Text = Buffer.str();

  auto Result = std::make_unique<TLoaded>();
  try {
    // A program's own form class is not registered here: read it as a generic form.
    static const std::regex Header(R"(^(\s*object\s+(?:[A-Za-z_]\w*\s*:\s*)?)([A-Za-z_]\w*))");
    std::smatch M;
    if (std::regex_search(Text, M, Header) && !FindClass(M[2].str())) {
      Text.replace(static_cast<size_t>(M.position(2)), static_cast<size_t>(M.length(2)), "TForm");
      auto* Form = TForm::Create(nullptr);
      Form->SetRecordsHandlers(true);
      Result->Root = Form;
      ReadComponentDescription(Text, Form);
    } else {
      Result->Root = ReadComponentDescription(Text);
    }
    if (auto* Form = As<TForm>(Result->Root)) Form->DoCreate();
  } catch (const EReadError& E) {
    std::fprintf(stderr, "%s:%d: %s\n", Path.c_str(), E.Line(), WideToUtf8(E.Message()).c_str());
    return nullptr;
  } catch (const std::exception& E) {
    std::fprintf(stderr, "%s: %s\n", Path.c_str(), E.what());
    return nullptr;
  }
  return Result;
}

}  // namespace vesk::tool
