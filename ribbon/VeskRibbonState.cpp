// The ribbon's saved state: what the user arranged, as bytes the program keeps.
//
// Sections: the format · writing · reading · the ribbon's side.
//
// The format, little-endian: the magic "VRBS", a 16-bit version, the 32-bit length of what
// follows (so that a state cut at a record's end is known to be cut), then records of a tag
// byte, a 32-bit length and that many bytes. A reader skips records it does not know, so a later
// version may add records; strings are a 32-bit length and UTF-8 bytes.
//
//   tag 1  toolbar items: count, then the name of each, in their order
//   tag 2  toolbar place: 0 above the ribbon, 1 below
//   tag 3  minimised: 0 or 1
//   tag 4  current tab: its name
//   tag 5  base colour: the colour (0x00BBGGRR), alpha, highlights 0 or 1
//   tag 6  resize lists: count, then per list its name, its rows and its width

#include <VeskRibbon/VeskRibbonBase.h>

#include <VeskRibbon/TBXLists.h>
#include <VeskRibbon/VeskColorScheme.h>
#include <VeskRibbon/VeskRibbonColorsManager.h>
#include <VeskRibbon/VeskRibbonMetrics.h>
#include <VeskRibbon/vskTBXItems.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vesk {

namespace {

constexpr char Magic[4] = {'V', 'R', 'B', 'S'};
constexpr uint16_t StateVersion = 1;

enum TStateTag : uint8_t {
  stToolbarItems = 1,
  stToolbarPlace = 2,
  stMinimized = 3,
  stCurrentTab = 4,
  stBaseColor = 5,
  stResizeLists = 6,
  stQuickAccessCopies = 7,
};

// A name longer than any component's is no name.
constexpr uint32_t MaxNameBytes = 1024;
// The most rows a resize list keeps, as the grip allows on the largest screens.
constexpr int MaxListRows = 10000;

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

class TStateWriter {
public:
  void U8(uint8_t V) { FOut.push_back(V); }
  void U16(uint16_t V) {
    for (int K = 0; K < 2; ++K) U8(uint8_t(V >> (8 * K)));
  }
  void U32(uint32_t V) {
    for (int K = 0; K < 4; ++K) U8(uint8_t(V >> (8 * K)));
  }
  void Str(const WideString& S) {
    const std::string Utf8 = WideToUtf8(S);
    U32(uint32_t(Utf8.size()));
    FOut.insert(FOut.end(), Utf8.begin(), Utf8.end());
  }
  /// A record of Tag whose bytes Fill writes.
  template <class F>
  void Record(TStateTag Tag, F&& Fill) {
    U8(Tag);
    const size_t At = FOut.size();
    U32(0);
    Fill();
    const uint32_t Length = uint32_t(FOut.size() - At - 4);
    for (int K = 0; K < 4; ++K) FOut[At + K] = uint8_t(Length >> (8 * K));
  }
  /// Writes the length of everything after At's four bytes there.
  void LengthAt(size_t At) {
    const uint32_t Length = uint32_t(FOut.size() - At - 4);
    for (int K = 0; K < 4; ++K) FOut[At + K] = uint8_t(Length >> (8 * K));
  }
  size_t Size() const { return FOut.size(); }
  TBytes Take() { return std::move(FOut); }

private:
  TBytes FOut;
};

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

/// Reads from bytes it never reads past; every read says whether it could.
class TStateReader {
public:
  TStateReader(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}
  size_t Left() const { return FSize - FPos; }
  bool AtEnd() const { return FPos == FSize; }
  bool U8(uint8_t& V) {
    if (Left() < 1) return false;
    V = FData[FPos++];
    return true;
  }
  bool U16(uint16_t& V) {
    if (Left() < 2) return false;
    V = uint16_t(FData[FPos] | FData[FPos + 1] << 8);
    FPos += 2;
    return true;
  }
  bool U32(uint32_t& V) {
    if (Left() < 4) return false;
    V = uint32_t(FData[FPos]) | uint32_t(FData[FPos + 1]) << 8 | uint32_t(FData[FPos + 2]) << 16 |
        uint32_t(FData[FPos + 3]) << 24;
    FPos += 4;
    return true;
  }
  bool I32(int32_t& V) {
    uint32_t U = 0;
    if (!U32(U)) return false;
    V = int32_t(U);
    return true;
  }
  /// A string: its length is checked against what is left before anything is made of it.
  bool Str(WideString& S) {
    uint32_t Length = 0;
    if (!U32(Length) || Length > MaxNameBytes || Length > Left()) return false;
    S = Utf8ToWide(std::string_view(reinterpret_cast<const char*>(FData + FPos), Length));
    FPos += Length;
    return true;
  }
  /// The next Length bytes as a reader of their own.
  bool Sub(uint32_t Length, TStateReader& Part) {
    if (Length > Left()) return false;
    Part = TStateReader(FData + FPos, Length);
    FPos += Length;
    return true;
  }

private:
  const uint8_t* FData;
  size_t FSize;
  size_t FPos = 0;
};

/// The resize lists the state keeps: those of the ribbon's owner and of the ribbon, by name.
template <class F>
void ForEachResizeList(const TVeskRibbonBase* Ribbon, F&& Visit) {
  for (const TComponent* Holder : {static_cast<const TComponent*>(Ribbon->Owner()), static_cast<const TComponent*>(Ribbon)}) {
    if (!Holder) continue;
    for (int K = 0; K < Holder->ComponentCount(); ++K)
      if (auto* List = As<TvskResizeList>(Holder->Components(K)); List && !List->Name().empty()) Visit(List);
  }
}

/// The chunk items a copy on the quick-access toolbar may stand for, by the upper-case name
/// StateNameOf gives each (the first of a name wins).
std::unordered_map<WideString, TVeskCustomRibbonItem*> QuickAccessOriginalsByName(const TVeskRibbonBase* Ribbon) {
  std::unordered_map<WideString, TVeskCustomRibbonItem*> Found;
  std::vector<TVeskCustomRibbonItem*> Pending;
  if (TVeskRibbonTabs* Tabs = Ribbon->Tabs()) Pending.push_back(Tabs);
  while (!Pending.empty()) {
    TVeskCustomRibbonItem* Item = Pending.back();
    Pending.pop_back();
    for (int K = 0; K < Item->ChildCount(); ++K) Pending.push_back(Item->GetItem(K));
    if (!Ribbon->CanAddToQuickAccess(Item)) continue;
    if (const WideString Name = Ribbon->StateNameOf(Item); !Name.empty()) Found.emplace(AnsiUpperCase(Name), Item);
  }
  return Found;
}

/// The cool-colours component that colours Ribbon, or nullptr.
TVeskRibbonCoolColors* LinkedCoolColors(const TVeskRibbonBase* Ribbon) {
  const TComponent* Owner = Ribbon->Owner();
  for (int K = 0; Owner && K < Owner->ComponentCount(); ++K)
    if (auto* Colors = As<TVeskRibbonCoolColors>(Owner->Components(K)); Colors && Colors->VeskRibbon() == Ribbon)
      return Colors;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// The ribbon's side
// ---------------------------------------------------------------------------

WideString TVeskRibbonBase::StateNameOf(const TVeskCustomRibbonItem* Item) const { return Item->Name(); }

TVeskCustomRibbonItem* TVeskRibbonBase::FindStateItem(const WideString& Name) const {
  TVeskRibbonToolbar* Bar = Toolbar();
  for (int K = 0; Bar && !Name.empty() && K < Bar->ChildCount(); ++K)
    if (TVeskCustomRibbonItem* Item = Bar->GetItem(K); AnsiSameText(StateNameOf(Item), Name)) return Item;
  return nullptr;
}

void TVeskRibbonBase::ApplyBaseColor(uint8_t Alpha, TColor Base, bool Highlights) {
  Base &= 0x00FFFFFF;
  SetColorScheme(std::make_shared<const TVeskColorScheme>(TVeskColorScheme::FromBaseColor(Alpha, Base, Highlights)));
  FBaseColorSet = true;
  FBaseColor = Base;
  FBaseAlpha = Alpha;
  FBaseHighlights = Highlights;
}

bool TVeskRibbonBase::StateBaseColor(uint8_t& Alpha, TColor& Base, bool& Highlights) const {
  if (FBaseColorSet) {
    Alpha = FBaseAlpha;
    Base = FBaseColor;
    Highlights = FBaseHighlights;
    return true;
  }
  if (const TVeskRibbonCoolColors* Colors = LinkedCoolColors(this)) {
    Alpha = Colors->Alpha();
    Base = Colors->BaseColor() & 0x00FFFFFF;
    Highlights = true;
    return true;
  }
  return false;
}

void TVeskRibbonBase::RestoreBaseColor(uint8_t Alpha, TColor Base, bool Highlights) {
  if (TVeskRibbonCoolColors* Colors = LinkedCoolColors(this)) {
    Colors->SetAlpha(Alpha);
    Colors->SetBaseColor(Base);
  } else {
    ApplyBaseColor(Alpha, Base, Highlights);
  }
}

TBytes TVeskRibbonBase::SaveState() const {
  TStateWriter W;
  for (char C : Magic) W.U8(uint8_t(C));
  W.U16(StateVersion);
  const size_t BodyAt = W.Size();
  W.U32(0);
  if (TVeskRibbonToolbar* Bar = Toolbar()) {
    std::vector<WideString> Names;
    for (int K = 0; K < Bar->ChildCount(); ++K)
      if (WideString Name = StateNameOf(Bar->GetItem(K)); !Name.empty()) Names.push_back(std::move(Name));
    W.Record(stToolbarItems, [&] {
      W.U32(uint32_t(Names.size()));
      for (const WideString& Name : Names) W.Str(Name);
    });
  }
  // Copies of chunk items the user put on the toolbar, by their originals' names, each with
  // its place; after the toolbar's own items, which they go between.
  std::vector<std::pair<WideString, uint32_t>> Copies;
  const std::vector<TQuickAccessEntry> Entries = QuickAccessItems();
  for (size_t K = 0; K < Entries.size(); ++K)
    if (Entries[K].Original)
      if (WideString Name = StateNameOf(Entries[K].Original); !Name.empty()) Copies.emplace_back(std::move(Name), uint32_t(K));
  if (!Copies.empty())
    W.Record(stQuickAccessCopies, [&] {
      W.U32(uint32_t(Copies.size()));
      for (const auto& [Name, Place] : Copies) {
        W.Str(Name);
        W.U32(Place);
      }
    });
  // The toolbar shows above the ribbon.
  W.Record(stToolbarPlace, [&] { W.U8(0); });
  W.Record(stMinimized, [&] { W.U8(FMinimized ? 1 : 0); });
  if (IsValidTabIndex(FTabIndex))
    if (const WideString Name = Tabs()->GetItem(FTabIndex)->Name(); !Name.empty())
      W.Record(stCurrentTab, [&] { W.Str(Name); });
  uint8_t Alpha = 255;
  TColor Base = 0;
  bool Highlights = true;
  if (StateBaseColor(Alpha, Base, Highlights))
    W.Record(stBaseColor, [&] {
      W.U32(uint32_t(Base) & 0x00FFFFFF);
      W.U8(Alpha);
      W.U8(Highlights ? 1 : 0);
    });
  std::vector<const TvskResizeList*> Lists;
  ForEachResizeList(this, [&](const TvskResizeList* List) { Lists.push_back(List); });
  if (!Lists.empty())
    W.Record(stResizeLists, [&] {
      W.U32(uint32_t(Lists.size()));
      for (const TvskResizeList* List : Lists) {
        W.Str(List->Name());
        W.U32(uint32_t(List->MaxVisibleItems()));
        W.U32(uint32_t(List->MinWidth()));
      }
    });
  W.LengthAt(BodyAt);
  return W.Take();
}

bool TVeskRibbonBase::RestoreState(const TBytes& State) {
  if (IsLoading() || IsDestroying()) return false;
  TStateReader R(State.data(), State.size());
  for (char C : Magic) {
    uint8_t B = 0;
    if (!R.U8(B) || B != uint8_t(C)) return false;
  }
  uint16_t Version = 0;
  uint32_t BodyLength = 0;
  if (!R.U16(Version) || !R.U32(BodyLength)) return false;
  // Another version's records are read as far as they are known, a state cut short or grown as
  // far as it goes; it is then not whole.
  bool Whole = Version == StateVersion && BodyLength == R.Left();
  TStateReader Body(nullptr, 0);
  if (!R.Sub(std::min<size_t>(BodyLength, R.Left()), Body)) return false;
  const TComponentPtr<TVeskRibbonBase> Alive(this);
  struct THold {
    TComponentPtr<TVeskRibbonBase> Ribbon;
    explicit THold(TVeskRibbonBase* R) : Ribbon(R) { R->BeginLayoutHold(); }
    ~THold() {
      if (Ribbon) Ribbon->EndLayoutHold();
    }
  } Hold(this);
  CloseTabPopup();

  auto ToolbarItems = [&](TStateReader& P) {
    uint32_t Count = 0;
    if (!P.U32(Count)) return false;
    TVeskRibbonToolbar* Bar = Toolbar();
    bool All = true;
    int Next = 0;  // where the next item found goes
    // The count is not trusted: names are read while the record holds them.
    for (uint32_t K = 0; K < Count; ++K) {
      WideString Name;
      if (!P.Str(Name)) return false;
      TVeskCustomRibbonItem* Item = FindStateItem(Name);
      if (!Item || !Bar || Item->ParentItem() != Bar || Item->IndexInParent() < Next) {
        All = false;  // gone meanwhile, or named twice
        continue;
      }
      Bar->MoveItem(Item->IndexInParent(), Next++);
      if (!Alive) return false;
    }
    return All && P.AtEnd();
  };
  // The copies kept replace those on the toolbar; each goes to its place as far as the
  // toolbar reaches.
  auto QuickAccessCopies = [&](TStateReader& P) {
    uint32_t Count = 0;
    if (!P.U32(Count)) return false;
    ResetQuickAccess();
    if (!Alive) return false;
    const auto Originals = QuickAccessOriginalsByName(this);
    TVeskRibbonToolbar* Bar = Toolbar();
    bool All = Bar != nullptr;
    for (uint32_t K = 0; K < Count; ++K) {
      WideString Name;
      uint32_t Place = 0;
      if (!P.Str(Name) || !P.U32(Place)) return false;
      const auto Found = Originals.find(AnsiUpperCase(Name));
      if (!Bar || Found == Originals.end() || QuickAccessCopyOf(Found->second)) {
        All = false;  // gone meanwhile, or named twice
        continue;
      }
      AddToQuickAccess(Found->second, int(std::min<uint32_t>(Place, uint32_t(Bar->ChildCount()))));
      if (!Alive) return false;
    }
    return All && P.AtEnd();
  };
  auto ToolbarPlace = [&](TStateReader& P) {
    uint8_t Place = 0;
    // Below the ribbon is a place this ribbon does not give the toolbar.
    return P.U8(Place) && Place == 0 && P.AtEnd();
  };
  auto Minimized = [&](TStateReader& P) {
    uint8_t V = 0;
    if (!P.U8(V) || V > 1 || !P.AtEnd()) return false;
    SetMinimized(V == 1);
    return true;
  };
  auto CurrentTab = [&](TStateReader& P) {
    WideString Name;
    if (!P.Str(Name) || !P.AtEnd() || Name.empty()) return false;
    TVeskRibbonTabs* T = Tabs();
    for (int K = 0; T && K < T->ChildCount(); ++K)
      if (AnsiSameText(T->GetItem(K)->Name(), Name)) {
        SetTabIndex(K);
        return FTabIndex == K;  // a hidden tab is not made current
      }
    return false;
  };
  auto BaseColor = [&](TStateReader& P) {
    uint32_t Color = 0;
    uint8_t Alpha = 0, Highlights = 0;
    if (!P.U32(Color) || !P.U8(Alpha) || !P.U8(Highlights) || !P.AtEnd() || Color > 0x00FFFFFF || Highlights > 1)
      return false;
    RestoreBaseColor(Alpha, TColor(Color), Highlights == 1);
    return true;
  };
  auto ResizeLists = [&](TStateReader& P) {
    uint32_t Count = 0;
    if (!P.U32(Count)) return false;
    bool All = true;
    for (uint32_t K = 0; K < Count; ++K) {
      WideString Name;
      int32_t Rows = 0, Width = 0;
      if (!P.Str(Name) || !P.I32(Rows) || !P.I32(Width)) return false;
      if (Rows < 1 || Rows > MaxListRows || Width < 0 || Width > MaxCoord) {
        All = false;
        continue;
      }
      TvskResizeList* Found = nullptr;
      ForEachResizeList(this, [&](TvskResizeList* List) {
        if (!Found && AnsiSameText(List->Name(), Name)) Found = List;
      });
      if (!Found) {
        All = false;
        continue;
      }
      Found->SetMaxVisibleItems(Rows);
      Found->SetMinWidth(Width);
    }
    return All && P.AtEnd();
  };

  while (!Body.AtEnd()) {
    uint8_t Tag = 0;
    uint32_t Length = 0;
    TStateReader Part(nullptr, 0);
    if (!Body.U8(Tag) || !Body.U32(Length) || !Body.Sub(Length, Part)) return false;  // cut short
    bool Done = false;
    switch (Tag) {
      case stToolbarItems: Done = ToolbarItems(Part); break;
      case stToolbarPlace: Done = ToolbarPlace(Part); break;
      case stMinimized: Done = Minimized(Part); break;
      case stCurrentTab: Done = CurrentTab(Part); break;
      case stBaseColor: Done = BaseColor(Part); break;
      case stResizeLists: Done = ResizeLists(Part); break;
      case stQuickAccessCopies: Done = QuickAccessCopies(Part); break;
      default: Done = Version != StateVersion; break;  // a later version's record
    }
    if (!Alive) return false;
    Whole = Whole && Done;
  }
  return Whole;
}

}  // namespace vesk
