#include "Load.h"

#include <VeskRibbon/FormStream.h>
#include "Output.h"
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/VeskRibbon.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace vesk::tool {

namespace {

// Where the root's class name stands in "object [Name:] Class", found by one scan over the
// text; Length is 0 when the text does not start that way. (A backtracking regular expression
// here ran out of stack on long names and long runs of spaces.)
struct TRootClass {
  size_t Offset = 0;
  size_t Length = 0;
};

TRootClass FindRootClass(const std::string& Text) {
  size_t P = 0;
  const auto IsSpace = [](char C) { return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\f' || C == '\v'; };
  const auto IsIdentChar = [](char C) { return std::isalnum(static_cast<unsigned char>(C)) || C == '_'; };
  const auto SkipSpace = [&] {
    const size_t Start = P;
    while (P < Text.size() && IsSpace(Text[P])) ++P;
    return P > Start;
  };
  // An identifier at P: its length (0 when there is none), P moved past it.
  const auto Ident = [&]() -> size_t {
    if (P >= Text.size() || !(std::isalpha(static_cast<unsigned char>(Text[P])) || Text[P] == '_')) return 0;
    const size_t Start = P;
    while (P < Text.size() && IsIdentChar(Text[P])) ++P;
    return P - Start;
  };
  SkipSpace();
  const size_t Keyword = P;
  if (Ident() != 6 || !SameText(std::string_view(Text).substr(Keyword, 6), "object") || !SkipSpace()) return {};
  size_t Start = P;
  size_t Length = Ident();
  SkipSpace();
  if (Length && P < Text.size() && Text[P] == ':') {  // "Name: Class"
    ++P;
    SkipSpace();
    Start = P;
    Length = Ident();
  }
  return {Start, Length};
}

TReadLimits& Limits() {
  static TReadLimits L;
  return L;
}

}  // namespace

void SetMaxPictureMemory(int64_t Bytes) { Limits().MaxPictureMemory = Bytes; }

TLoaded::~TLoaded() {
  if (Root) Root->Free();
}

std::unique_ptr<TLoaded> ReadDescription(std::string Text, const TCreatedProc& OnCreated) {
  InitializeRibbonSuite();
  auto Result = std::make_unique<TLoaded>();
  // A program's own form class is not registered here: read it as a generic form.
  const TRootClass Class = FindRootClass(Text);
  if (Class.Length && !FindClass(Text.substr(Class.Offset, Class.Length))) {
    Text.replace(Class.Offset, Class.Length, "TForm");
    auto* Form = TForm::Create(nullptr);
    Form->SetRecordsHandlers(true);
    Result->Root = Form;
    ReadComponentDescription(Text, Form, OnCreated, Limits(), &Result->Handlers);
  } else {
    Result->Root = ReadComponentDescription(Text, nullptr, OnCreated, Limits(), &Result->Handlers);
  }
  if (auto* Form = As<TForm>(Result->Root)) Form->DoCreate();
  return Result;
}

std::unique_ptr<TLoaded> LoadDescription(const std::string& Path, const TCreatedProc& OnCreated) {
  std::ifstream In(Path, std::ios::binary);
  if (!In) {
    Report(Path + ": cannot read the file");
    return nullptr;
  }
  std::stringstream Buffer;
  Buffer << In.rdbuf();
  try {
    return ReadDescription(Buffer.str(), OnCreated);
  } catch (const EReadError& E) {
    Report(Path + ":" + std::to_string(E.Line()) + ": " + WideToUtf8(E.Message()));
  } catch (const std::exception& E) {
    Report(Path + ": " + E.what());
  }
  return nullptr;
}

}  // namespace vesk::tool
