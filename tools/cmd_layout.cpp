// veskribbon layout FILE --width W [--height H] [--tab I]: lays the description's ribbon out
// at the given size, with tab I current, and prints every rectangle the layout computed as
// one JSON object. Chunk items' lefts are relative to their chunk, as the layout keeps them;
// "scroll" gives the tab strip's and the chunk band's scroll arrows while they overflow.

#include "Command.h"
#include "Load.h"
#include "Output.h"

#include <VeskRibbon/VeskRibbon.h>

#include <cstdio>
#include <set>
#include <string>

namespace vesk::tool {
namespace {

// Widths and heights beyond what a window system gives a window.
enum { MaxSize = 32767 };

// A JSON string. Control characters, DEL, U+0080..U+009F and the line and paragraph separators
// are escaped as well, so that no text from the input acts on a terminal or breaks a line.
std::string Quote(const WideString& Text) {
  const std::string Utf8 = WideToUtf8(Text);
  std::string Out = "\"";
  const auto Escape = [&](unsigned Code) {
    char Buf[8];
    std::snprintf(Buf, sizeof Buf, "\\u%04x", Code);
    Out += Buf;
  };
  for (size_t I = 0; I < Utf8.size(); ++I) {
    const unsigned char C = static_cast<unsigned char>(Utf8[I]);
    const unsigned char Next = I + 1 < Utf8.size() ? static_cast<unsigned char>(Utf8[I + 1]) : 0;
    switch (C) {
      case '"': Out += "\\\""; break;
      case '\\': Out += "\\\\"; break;
      case '\n': Out += "\\n"; break;
      case '\r': Out += "\\r"; break;
      case '\t': Out += "\\t"; break;
      default:
        if (C < 0x20 || C == 0x7F) {
          Escape(C);
        } else if (C == 0xC2 && Next >= 0x80 && Next <= 0x9F) {  // U+0080..U+009F
          Escape(Next);
          ++I;
        } else if (C == 0xE2 && Next == 0x80 && I + 2 < Utf8.size() && (Utf8[I + 2] == '\xA8' || Utf8[I + 2] == '\xA9')) {
          Escape(0x2000u + static_cast<unsigned char>(Utf8[I + 2]) - 0x80u);  // U+2028, U+2029
          I += 2;
        } else {
          Out += static_cast<char>(C);
        }
    }
  }
  return Out + "\"";
}

std::string Bool(bool V) { return V ? "true" : "false"; }

std::string Rect4(int L, int T, int W, int H) {
  return "[" + std::to_string(L) + "," + std::to_string(T) + "," + std::to_string(W) + "," + std::to_string(H) + "]";
}

std::string RectOf(const TVeskCustomRibbonItemMetrics* M) { return Rect4(M->Left, M->Top, M->Width, M->Height); }

// S indexes the per-stage arrays unchecked; callers keep it from 0 to StageCount - 1.
std::string StageRect(const TVeskCustomRibbonItemMetrics* M, int S) {
  return Rect4(M->StageLeft[S], M->StageTop[S], M->StageWidth[S], M->StageHeight[S]);
}

// Uses the enumerator's value as an index into its traits' name table. Neither the index nor the
// name is checked or escaped, so this suits only enums whose values count up from 0 and whose
// names are plain text.
template <class E>
std::string EnumName(E V) {
  return std::string("\"") + TEnumTraits<E>::Info().Names[static_cast<size_t>(V)] + "\"";
}

// "rect" is the item's current rectangle, while "stageRects" lists the one stored for each stage,
// whichever stage is current.
std::string ItemJson(const TVeskCustomRibbonItem* Item) {
  const TVeskCustomRibbonItemMetrics* M = Item->Metrics();
  std::string Out = "{\"name\":" + Quote(Item->Name()) + ",\"class\":" + Quote(Item->ClassName()) +
                    ",\"row\":" + EnumName(Item->Row()) + ",\"collapseToRow\":" + EnumName(Item->CollapseToRow()) +
                    ",\"large\":" + Bool(Item->Large()) + ",\"stage\":" + std::to_string(M->Stage) +
                    ",\"rect\":" + RectOf(M) + ",\"stageRects\":[";
  for (int S = 0; S < TVeskCustomRibbonItemMetrics::StageCount; ++S) Out += (S ? "," : "") + StageRect(M, S);
  return Out + "]}";
}

std::string ChunkJson(const TVeskCustomRibbonChunk* Chunk) {
  const TVeskCustomRibbonItemMetrics* M = Chunk->Metrics();
  // Null when the chunk's metrics are of another class; the collapsed width below depends on this.
  const auto* CM = As<TVeskRibbonChunkMetrics>(Chunk->Metrics());
  std::string Out = "{\"name\":" + Quote(Chunk->Name()) + ",\"caption\":" + Quote(Chunk->Caption()) +
                    ",\"rect\":" + RectOf(M) + ",\"stage\":" + std::to_string(M->Stage) +
                    ",\"collapsed\":" + Bool(Chunk->Collapsed) + ",\"collapsable\":" + Bool(Chunk->Collapsable()) +
                    ",\"priority\":" + std::to_string(Chunk->CollapsePriority()) + ",\"stageWidths\":[";
  for (int S = 0; S < TVeskCustomRibbonItemMetrics::StageCount; ++S) Out += (S ? "," : "") + std::to_string(M->StageWidth[S]);
  // Metrics without a CollapsedWidth of their own report the width of stage 2 instead.
  Out += "],\"collapsedWidth\":" + std::to_string(CM ? CM->CollapsedWidth : M->StageWidth[2]) + ",\"items\":[";
  for (int K = 0; K < Chunk->ChildCount(); ++K) Out += (K ? "," : "") + ItemJson(Chunk->GetItem(K));
  return Out + "]}";
}

std::string RectJson(const TRect& R) { return Rect4(R.Left, R.Top, R.Width(), R.Height()); }

// A scrolling strip or band: null while everything fits.
std::string ScrollJson(const TVeskRibbonMetrics::TScrollBand& Band) {
  if (!Band.Overflows()) return "null";
  return "{\"back\":" + RectJson(Band.Back) + ",\"forward\":" + RectJson(Band.Forward) + ",\"view\":" +
         RectJson(Band.View) + ",\"offset\":" + std::to_string(Band.Offset) + ",\"extent\":" +
         std::to_string(Band.Extent) + "}";
}

std::string LayoutJson(TVeskRibbon* Ribbon) {
  std::string Out = "{\"width\":" + std::to_string(Ribbon->Width()) + ",\"height\":" + std::to_string(Ribbon->Height()) +
                    ",\"tabIndex\":" + std::to_string(Ribbon->TabIndex()) + ",\"tabs\":[";
  const TVeskRibbonTabs* Tabs = Ribbon->Tabs();
  for (int K = 0; Tabs && K < Tabs->ChildCount(); ++K) {
    const auto* Tab = static_cast<const TVeskCustomRibbonTab*>(Tabs->GetItem(K));
    const TVeskCustomRibbonItemMetrics* M = Tab->Metrics();
    Out += std::string(K ? "," : "") + "{\"name\":" + Quote(Tab->Name()) + ",\"caption\":" + Quote(Tab->Caption()) +
           ",\"visible\":" + Bool(Tab->Visible()) + ",\"rect\":" + RectOf(M) +
           ",\"naturalWidth\":" + std::to_string(M->StageWidth[0]) + "}";
  }
  Out += "],\"toolbar\":[";
  const TVeskRibbonToolbar* Toolbar = Ribbon->Toolbar();
  for (int K = 0; Toolbar && K < Toolbar->ChildCount(); ++K) {
    const TVeskCustomRibbonItem* Item = Toolbar->GetItem(K);
    Out += std::string(K ? "," : "") + "{\"name\":" + Quote(Item->Name()) + ",\"rect\":" + RectOf(Item->Metrics()) + "}";
  }
  Out += "],\"chunks\":[";
  // Only the current tab is laid out; other tabs keep whatever they had.
  if (const TVeskCustomRibbonTab* Tab = Ribbon->RibbonMetrics()->CurrentTab())
    for (int K = 0; K < Tab->ChildCount(); ++K)
      Out += (K ? "," : "") + ChunkJson(static_cast<const TVeskCustomRibbonChunk*>(Tab->GetItem(K)));
  const TVeskRibbonMetrics* Layout = Ribbon->RibbonMetrics();
  using TScrollPart = TVeskRibbonMetrics::TScrollPart;
  return Out + "],\"scroll\":{\"tabs\":" + ScrollJson(Layout->Scroll(TScrollPart::spTabs)) +
         ",\"chunks\":" + ScrollJson(Layout->Scroll(TScrollPart::spChunks)) + "}}\n";
}

// Tries the root itself, then its direct components in order; the first ribbon wins. Components
// owned by those components are not searched, and null means none was found.
TVeskRibbon* FindRibbon(TComponent* Root) {
  if (auto* R = As<TVeskRibbon>(Root)) return R;
  for (int K = 0; K < Root->ComponentCount(); ++K)
    if (auto* R = As<TVeskRibbon>(Root->Components(K))) return R;
  return nullptr;
}

// The range is tested only after the text has parsed: 1 and 32767 pass, 0 and 32768 do not.
bool ParseSize(const std::string& Text, int& Value) { return ParseInt(Text, Value) && Value >= 1 && Value <= MaxSize; }

int RunLayout(const TArgs& Args) {
  const std::set<std::string> Options = {"--width", "--height", "--tab"};
  std::set<std::string> Seen;
  std::string File;
  for (size_t I = 0; I < Args.size(); ++I) {
    const std::string& A = Args[I];
    if (Options.count(A)) {
      if (!Seen.insert(A).second) return UsageError("layout: " + A + " given twice");
      if (++I >= Args.size()) return UsageError("layout: " + A + " needs a value");
    } else if (A.size() > 1 && A[0] == '-') {
      return UsageError("layout: unknown option '" + A + "'");
    } else if (!File.empty()) {
      return UsageError("layout takes one FILE, not also '" + A + "'");
    } else {
      File = A;
    }
  }
  if (File.empty()) return UsageError("layout: FILE is missing");
  if (!Seen.count("--width")) return UsageError("layout: --width W is required");
  const std::string Range = " wants a whole number of pixels from 1 to " + std::to_string(MaxSize);
  int Width = 0;
  if (!ParseSize(OptionValue(Args, "--width"), Width))
    return UsageError("layout: --width" + Range + ", not '" + OptionValue(Args, "--width") + "'");
  int Height = -1;
  if (Seen.count("--height") && !ParseSize(OptionValue(Args, "--height"), Height))
    return UsageError("layout: --height" + Range + ", not '" + OptionValue(Args, "--height") + "'");
  int Tab = -1;
  if (Seen.count("--tab") && (!ParseInt(OptionValue(Args, "--tab"), Tab) || Tab < 0))
    return UsageError("layout: --tab wants a tab index from 0, not '" + OptionValue(Args, "--tab") + "'");

  auto Loaded = LoadDescription(File);
  if (!Loaded) return 1;
  TVeskRibbon* Ribbon = FindRibbon(Loaded->Root);
  if (!Ribbon) {
    Report(File + ": the description has no TVeskRibbon");
    return 1;
  }
  try {
    // An aligned ribbon takes its parent's width; here the width given is the one to lay out at.
    Ribbon->SetAlign(TAlign::alNone);
    Ribbon->SetBounds(Ribbon->Left(), Ribbon->Top(), Width, Height < 0 ? Ribbon->Height() : Height);
    if (Tab >= 0) {
      const int Count = Ribbon->Tabs() ? Ribbon->Tabs()->ChildCount() : 0;
      if (Tab >= Count)
        return UsageError("layout: --tab " + std::to_string(Tab) + " names no tab; " + File + " has " +
                          std::to_string(Count) + (Count == 1 ? " tab" : " tabs"));
      Ribbon->SetTabIndex(Tab);
      // The ribbon refuses a hidden tab and keeps the current one.
      if (Ribbon->TabIndex() != Tab)
        return UsageError("layout: --tab " + std::to_string(Tab) + " is the hidden tab " +
                          Quoted(WideToUtf8(Ribbon->Tabs()->GetItem(Tab)->Caption())));
    }
    Ribbon->Relayout();
    const std::string Out = LayoutJson(Ribbon);
    WriteOut(Out);
  } catch (const std::exception& E) {
    Report(File + ": " + E.what());
    return 1;
  }
  return 0;
}

// Constructed during static initialization, which is how RunLayout gets registered without a
// direct call here.
const TCommandRegistration Registration("layout", "FILE --width W [--height H] [--tab I]   every layout rectangle as JSON",
                                        RunLayout);

}  // namespace
}  // namespace vesk::tool
