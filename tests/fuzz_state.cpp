// libFuzzer target: the input restored as a ribbon's saved state, into a ribbon with tabs, a
// toolbar and a resize list of its own. Whatever the input, restoring never reads past it nor
// fails on it; the ribbon then saves a state that a ribbon from the same description restores
// whole, to the same state again.
//   bash scripts/fuzz.sh fuzz_state [SECONDS]

#include "FuzzTarget.h"

#include <VeskRibbon/vskTBXItems.h>

namespace {

using namespace vesk;

const char* const Description =
    "object Ribbon: TVeskRibbon\n"
    "  Width = 600\n"
    "  Height = 115\n"
    "  object Tabs: TVeskRibbonTabs\n"
    "    object Home: TVeskRibbonTab\n"
    "      Caption = 'Home'\n"
    "      object Clipboard: TVeskRibbonChunk\n"
    "        Caption = 'Clipboard'\n"
    "        object Paste: TVeskRibbonItem\n"
    "          Caption = 'Paste'\n"
    "          Large = True\n"
    "        end\n"
    "      end\n"
    "    end\n"
    "    object View: TVeskRibbonTab\n"
    "      Caption = 'View'\n"
    "    end\n"
    "    object Hidden: TVeskRibbonTab\n"
    "      Caption = 'Hidden'\n"
    "      Visible = False\n"
    "    end\n"
    "  end\n"
    "  object Toolbar: TVeskRibbonToolbar\n"
    "    object Save: TVeskRibbonToolItem\n"
    "      Caption = 'Save'\n"
    "    end\n"
    "    object Undo: TVeskRibbonToolItem\n"
    "      Caption = 'Undo'\n"
    "    end\n"
    "    object Redo: TVeskRibbonToolItem\n"
    "      Caption = 'Redo'\n"
    "    end\n"
    "  end\n"
    "end\n";

/// A fresh ribbon of the description, laid out, with its resize list.
std::unique_ptr<tool::TLoaded> NewRibbon(TVeskRibbon*& Ribbon) {
  auto Loaded = fuzz::Read(Description);
  if (!Loaded) fuzz::Violation("the target's own description was refused");
  Ribbon = fuzz::FindRibbon(Loaded->Root);
  TvskResizeList::Create(Ribbon)->SetName(u"Styles");
  Ribbon->SetAlign(TAlign::alNone);
  Ribbon->SetBounds(0, 0, 600, 115);
  Ribbon->Relayout();
  return Loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace fuzz;
  StartApplication();
  TVeskRibbon* Ribbon = nullptr;
  const auto Loaded = NewRibbon(Ribbon);
  Ribbon->RestoreState(TBytes(Data, Data + Size));
  // What came of it is a state like any other.
  Ribbon->Relayout();
  const TBytes Saved = Ribbon->SaveState();
  TVeskRibbon* Again = nullptr;
  const auto Other = NewRibbon(Again);
  if (!Again->RestoreState(Saved)) Violation("a saved state was not restored whole");
  if (Again->SaveState() != Saved) Violation("a restored state saved differently");
  return 0;
}
