// veskribbon check FILE [--handlers]: does the description load, and which handlers does it name?

#include "Command.h"
#include "Load.h"
#include "Output.h"

#include <VeskRibbon/FormStream.h>

#include <string>
#include <vector>

namespace vesk::tool {
namespace {

constexpr const char* HandlersOption = "--handlers";

// One line per event that names a handler: "COMPONENT EVENT HANDLER", the component's name (its
// class without one), the event's property as a description writes it ("OnClick",
// "Contexts[0].OnChange") and the handler; components in description order.
class THandlerLister {
public:
  explicit THandlerLister(TComponent* Root) : FRoot(Root) {}

  void List() { ListComponent(FRoot, 1); }

private:
  void ListComponent(TComponent* C, int Depth) {
    if (Depth > MaxDescriptionDepth) return;  // the reader allows no deeper tree
    FOwner = C->Name().empty() ? C->ClassName() : C->Name();
    ListProperties(C, "", Depth);
    std::vector<TComponent*> Children;
    C->GetChildren([&](TComponent* Child) { if (Child) Children.push_back(Child); }, FRoot);
    for (TComponent* Child : Children) ListComponent(Child, Depth + 1);
  }

  void ListProperties(const TObject* O, const std::string& Prefix, int Depth) {
    if (Depth > MaxDescriptionDepth) return;
    for (const TPropInfo& P : O->ClassType()->Properties()) {
      const std::string Name = Prefix + P.Name;
      switch (P.Kind) {
        case TTypeKind::Method:
          if (P.GetMethodName) {
            const WideString Handler = P.GetMethodName(O);
            if (!Handler.empty()) WriteOut(OneLine(WideToUtf8(FOwner)) + " " + Name + " " + OneLine(WideToUtf8(Handler)) + "\n");
          }
          break;
        case TTypeKind::Persistent:
          // A component held in a property is listed as a component of its own, where it is.
          if (const TObject* Sub = P.GetObj ? P.GetObj(O) : nullptr; Sub && !As<TComponent>(const_cast<TObject*>(Sub)))
            ListProperties(Sub, Name + ".", Depth + 1);
          break;
        case TTypeKind::Collection:
          if (auto* Items = As<TCollection>(P.GetObj ? P.GetObj(O) : nullptr))
            for (int I = 0; I < Items->Count(); ++I)
              ListProperties(Items->Items(I), Name + "[" + std::to_string(I) + "].", Depth + 1);
          break;
        default: break;
      }
    }
  }

  TComponent* FRoot;
  WideString FOwner;
};

int RunCheck(const TArgs& Args) {
  TArgs Files;
  bool Handlers = false;
  for (const std::string& A : Args) {
    if (A == HandlersOption) Handlers = true;
    else Files.push_back(A);
  }
  if (Files.size() != 1) return UsageError("check takes one FILE");
  auto Loaded = LoadDescription(Files[0]);
  if (!Loaded) return 1;
  if (Handlers) THandlerLister(Loaded->Root).List();
  return 0;
}

const TCommandRegistration Registration(
    "check",
    "FILE [--handlers]   exit 0 when the description loads, else FILE:LINE: message; handler names a "
    "program gives (OnClick = PasteClick) are accepted. --handlers prints each event that names a handler, "
    "one per line: COMPONENT EVENT HANDLER (the component's name, or its class without one; the event "
    "as the description writes it, Contexts[0].OnChange for one of a collection item)",
    RunCheck);

}  // namespace
}  // namespace vesk::tool
