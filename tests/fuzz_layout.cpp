// libFuzzer target: a description read as `veskribbon layout` reads it and its ribbon laid out
// on every tab it can show at widths drawn from the input. Laying out at one width, then at
// another, then at the first again gives the first layout again, every rectangle and stage.
//   bash scripts/fuzz.sh fuzz_layout [SECONDS]

#include "FuzzTarget.h"

#include <vector>

namespace {

using namespace vesk;

/// Every rectangle and stage the layout keeps, of the ribbon and of every item in its tree.
std::string Snapshot(TVeskRibbon* Ribbon) {
  std::string Out = "ribbon " + std::to_string(Ribbon->Width()) + "x" + std::to_string(Ribbon->Height()) + " tab " +
                    std::to_string(Ribbon->TabIndex()) + "\n";
  std::vector<std::pair<const TVeskCustomRibbonItem*, int>> Pending;
  if (Ribbon->Toolbar()) Pending.push_back({Ribbon->Toolbar(), 0});
  if (Ribbon->Tabs()) Pending.push_back({Ribbon->Tabs(), 0});
  while (!Pending.empty()) {
    const auto [Item, Depth] = Pending.back();
    Pending.pop_back();
    const TVeskCustomRibbonItemMetrics* M = Item->Metrics();
    Out += std::string(static_cast<size_t>(Depth), ' ') + WideToUtf8(Item->Name()) + ": " +
           WideToUtf8(Item->ClassName());
    if (M) {
      Out += " " + std::to_string(M->Left) + "," + std::to_string(M->Top) + " " + std::to_string(M->Width) + "x" +
             std::to_string(M->Height) + " stage " + std::to_string(M->Stage);
      for (int S = 0; S < TVeskCustomRibbonItemMetrics::StageCount; ++S)
        Out += " [" + std::to_string(M->StageLeft[S]) + "," + std::to_string(M->StageTop[S]) + " " +
               std::to_string(M->StageWidth[S]) + "x" + std::to_string(M->StageHeight[S]) + "]";
    }
    if (const auto* Chunk = dynamic_cast<const TVeskCustomRibbonChunk*>(Item)) Out += Chunk->Collapsed ? " collapsed" : "";
    Out += "\n";
    for (int K = Item->ChildCount(); K-- > 0;) Pending.push_back({Item->GetItem(K), Depth + 1});
  }
  return Out;
}

void LayOut(TVeskRibbon* Ribbon, int Width) {
  Ribbon->SetBounds(0, 0, Width, Ribbon->Height());
  Ribbon->Relayout();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace fuzz;
  StartApplication();
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  const auto Loaded = Read(Text);
  if (!Loaded) return 0;
  TVeskRibbon* Ribbon = FindRibbon(Loaded->Root);
  if (!Ribbon) return 0;
  std::mt19937 Random = RandomOf(Text);
  // An aligned ribbon takes its parent's width; here the widths drawn are the ones laid out at.
  Ribbon->SetAlign(TAlign::alNone);
  const int Width = Pick(Random, 1, 2500);
  const int Away[] = {1, Pick(Random, 1, 2500), MaxCoord};
  const int Tabs = Ribbon->Tabs() ? std::min(Ribbon->Tabs()->ChildCount(), 8) : 0;
  for (int T = 0; T < std::max(Tabs, 1); ++T) {
    if (Tabs) {
      Ribbon->SetTabIndex(T);
      if (Ribbon->TabIndex() != T) continue;  // a hidden tab is refused
    }
    LayOut(Ribbon, Width);
    const std::string First = Snapshot(Ribbon);
    const int Other = Away[Pick(Random, 0, 2)];
    LayOut(Ribbon, Other);
    LayOut(Ribbon, Width);
    const std::string Again = Snapshot(Ribbon);
    if (First != Again)
      Violation("laid out at " + std::to_string(Width) + ", then " + std::to_string(Other) + ", then " +
                std::to_string(Width) + " again on tab " + std::to_string(T) + ", the layout changed:\n" + First +
                "----\n" + Again);
  }
  return 0;
}
