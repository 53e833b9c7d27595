// Sections: the key-tip window · item key tips · automatic tags · the ribbon's levels and
// matching.

#include <VeskRibbon/VeskRibbonKeyTips.h>

#include <VeskRibbon/VeskRibbonApplicationMenu.h>

#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/VeskGraphUtils.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonKeyboard.h>
#include <VeskRibbon/VeskRibbonMetrics.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_set>

namespace vesk {

namespace {

std::function<void(TVeskRibbonBase*)> KeyTipsListener;
TVeskRibbonBase* GKeyTipRibbon = nullptr;
// Orders the tips by when they were shown.
uint64_t ShowSerial = 0;

template <class F>
void ForEachChild(TVeskCustomRibbonItem* Parent, F&& Fn) {
  if (!Parent) return;
  for (int I = 0; I < Parent->ChildCount(); ++I) Fn(Parent->GetItem(I));
}

}  // namespace

// ---------------------------------------------------------------------------
// The key-tip window
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_COMPONENT(TVeskRibbonKeyTip, TCustomControl, nullptr)

TVeskRibbonKeyTip::TVeskRibbonKeyTip(TComponent* AOwner)
    : TCustomControl(AOwner), FTipItem(As<TVeskCustomRibbonItem>(AOwner)) {
  if (!FTipItem) throw Exception(u"A KeyTip owner/item can't be nil!");
  SetDoubleBuffered(true);
  SetControlStyle(ControlStyle() + TControlStyle{TControlStyleFlag::csOpaque});
  SetFloatingWindow(true);
  SetVisible(false);
}

WideString TVeskRibbonKeyTip::DisplayText() const { return AnsiUpperCase(KeyText); }

int TVeskRibbonKeyTip::KeyTipWidth() const { return Canvas()->TextWidth(DisplayText()) + HorizontalPadding; }

int TVeskRibbonKeyTip::KeyTipHeight() const { return Canvas()->TextHeight(DisplayText()) + VerticalPadding; }

void TVeskRibbonKeyTip::PlaceKeyTip() {
  if (!TipControl || !FTipItem) return;
  KeyText = FTipItem->ShownKeyTag();
  SetFont(TipControl->Font());  // the tip measures and draws in its control's font
  const int W = KeyTipWidth(), H = KeyTipHeight();
  const TRect R = FTipItem->Events()->GetItemRect();
  // Negative when the tip is wider than the item: it then overhangs both edges alike.
  const int CentreX = R.Left + (R.Width() - W) / 2;
  TPoint P{CentreX, R.Bottom - H / 2};
  const TRibbonItemKind Kind = FTipItem->GetItemKind();
  if (auto* Chunk = AsChunk(FTipItem)) {
    // A whole chunk is labelled at its dialog launcher, a collapsed one above its caption.
    if (Chunk->ShownWhole()) P = {R.Right - W - 1, R.Bottom - 2};
    else P = {CentreX, R.Bottom - H / 2 - H};
  } else if (Kind == TRibbonItemKind::ikChunkItem) {
    if (FTipItem->IsShownLarge()) {
      P = {CentreX, R.Bottom - H / 2 - 1};
    } else {
      P.X = As<TVeskRibbonItem>(FTipItem) ? R.Left + 12 : CentreX;
      TItemRow Row = TItemRow::irFirst;
      if (TVeskCustomRibbonItem* Parent = FTipItem->ParentItem()) {
        const int Offset = FTipItem->Metrics()->Top - Parent->Metrics()->Top;
        for (size_t I = 0; I < std::size(TVeskRibbonMetrics::RowOffsets); ++I)
          if (TVeskRibbonMetrics::RowOffsets[I] == Offset) {
            Row = static_cast<TItemRow>(I);
            break;
          }
      }
      switch (Row) {
        case TItemRow::irFirst: P.Y = R.Top - H / 2; break;
        case TItemRow::irSecond: P.Y = R.Top + (R.Height() - H) / 2; break;
        case TItemRow::irThird: P.Y = R.Bottom - H / 4 - 1; break;
        case TItemRow::irSplitFirst: P.Y = R.Top - H; break;
        case TItemRow::irSplitSecond: P.Y = R.Bottom + 1; break;
      }
    }
  }
  const TPoint S = TipControl->ClientToScreen(P);
  SetBounds(S.X, S.Y, W, H);
  SetWindowRegion(CutCornerOutline(W, H));
  FShownSerial = ++ShowSerial;
  Show();
}

void TVeskRibbonKeyTip::Paint() {
  TGraphics G(Canvas());
  PaintTipBackground(G, ClientWidth(), ClientHeight());
  TRect R = ClientRect();
  G.DrawText(DisplayText(), R, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX, clrTipText);
}

void SetKeyTipsListener(std::function<void(TVeskRibbonBase*)> Listener) { KeyTipsListener = std::move(Listener); }

// ---------------------------------------------------------------------------
// Item key tips
// ---------------------------------------------------------------------------

namespace {

/// The automatic tags of Item's ribbon count: a tag given before the ribbon's AutoKeyTips went
/// off, or before the item left the ribbon, does not.
bool AutoTagsCount(const TVeskCustomRibbonItem* Item) {
  const TVeskRibbonBase* Ribbon = Item->GetRibbon();
  return Ribbon && Ribbon->AutoKeyTips();
}

}  // namespace

const TRibbonItemKeyTag& TVeskCustomRibbonItem::EffectiveKeyTag() const {
  return FAutoKeyTagSet && AutoTagsCount(this) ? FAutoKeyTag : FKeyTag;
}

const TRibbonItemKeyTag& TVeskCustomRibbonChunk::EffectiveDialogKeyTag() const {
  return FAutoDialogKeyTagSet && AutoTagsCount(this) ? FAutoDialogKeyTag : FDialogKeyTag;
}

TRibbonItemKeyTag TVeskCustomRibbonItem::ShownKeyTag() const {
  if (const TVeskCustomRibbonChunk* Chunk = AsChunk(this); Chunk && Chunk->ShownWhole())
    return Chunk->HasDialog() ? Chunk->EffectiveDialogKeyTag() : TRibbonItemKeyTag();
  return EffectiveKeyTag();
}

void TVeskCustomRibbonItem::ShowKeyTip() {
  if (ShownKeyTag().empty()) return;
  if (!FKeyTipWindow) FKeyTipWindow = TVeskRibbonKeyTip::Create(this);
  FKeyTipWindow->TipControl = FEvents->GetWindow();
  FKeyTipWindow->PlaceKeyTip();
}

void TVeskCustomRibbonItem::HideKeyTip() {
  if (!FKeyTipWindow) return;
  TVeskRibbonKeyTip* Window = FKeyTipWindow;
  FKeyTipWindow = nullptr;
  Window->Hide();
  Window->Free();
}

// ---------------------------------------------------------------------------
// Automatic tags
// ---------------------------------------------------------------------------
//
// With AutoKeyTips every level's tags are unique: level 1 holds the tabs that show and the
// toolbar items, level 2 (with 3) per tab its items, its collapsible chunks' own tags and its
// dialog launchers' tags, in that order. Along that order a tag of the element's own (KeyTag,
// DialogKeyTag) is kept when it is free, so the tabs and items, which are reached most, keep
// theirs first; a tag is free when no tag taken on the level equals it, begins it or begins
// with it, ignoring case (a tag "F" would leave "FA" unreachable). Then, along the same order,
// each element left without a tag (labels, separators and chunks that never collapse take
// none) gets the first free of: one character, the first letter or digit of each word of its
// caption, then its other letters and digits; two characters, a pair of those; from the pool
// 1-9, A-Z, 0 one character, then a pair. Tags are made upper case. So that a crowded level
// does not run out of tags, single characters are taken only while enough first characters are
// left for the others to find pairs.

namespace {

/// The characters tags are made of when a caption gives no free one.
constexpr std::u16string_view TagPool = u"123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0";
/// A caption gives at most this many distinct characters, read from at most this many: a
/// long caption costs no more than a short one.
constexpr size_t MaxCaptionChars = 16;
constexpr size_t MaxCaptionScan = 256;

/// The letters and digits of Caption in upper case, each once: those starting a word first,
/// then the others.
std::vector<char16_t> CaptionChars(const WideString& Caption) {
  std::vector<char16_t> Chars;
  const size_t End = std::min(Caption.size(), MaxCaptionScan);
  for (const bool Starts : {true, false}) {
    bool AfterLetter = false;
    for (size_t I = 0; I < End && Chars.size() < MaxCaptionChars; ++I) {
      const bool Letter = IsLetterOrDigit(Caption[I]);
      if (Letter && AfterLetter != Starts) {
        const char16_t C = Caption[I];
        // A character whose upper case is two ("ß") cannot be typed as one.
        const WideString Upper = C < 0x80 ? WideString(1, C >= u'a' && C <= u'z' ? char16_t(C - u'a' + u'A') : C)
                                          : AnsiUpperCase(WideString(1, C));
        if (Upper.size() == 1 && std::find(Chars.begin(), Chars.end(), Upper[0]) == Chars.end()) Chars.push_back(Upper[0]);
      }
      AfterLetter = Letter;
    }
  }
  return Chars;
}

/// The tags taken on one level.
class TLevelTags {
public:
  /// Holders: how many tags the level may hold.
  explicit TLevelTags(size_t Holders) {
    const size_t Pool = TagPool.size(), Pairs = Pool * Pool;
    // s single characters leave (Pool - s) * Pool pairs: s + (Pool - s) * Pool >= Holders.
    FSingleLimit = Holders <= Pool ? Pool : (Pairs - std::min(Holders, Pairs)) / (Pool - 1);
  }

  /// Takes Tag (folded) when it is free.
  bool Take(const WideString& Tag) {
    const WideString F = Fold(Tag);
    if (F.empty() || !Free(F)) return false;
    FTaken.insert(F);
    FFirsts.insert(F[0]);
    if (F.size() == 1) ++FSingles;
    return true;
  }

  /// The first free tag from Caption, else from the pool; empty when the level is full.
  WideString Pick(const WideString& Caption) {
    const std::vector<char16_t> Chars = CaptionChars(Caption);
    if (SinglesLeft())
      for (char16_t C : Chars)
        if (Take(WideString(1, C))) return WideString(1, C);
    for (char16_t First : Chars) {
      if (FTaken.count(WideString(1, First))) continue;  // taken alone, it begins no pair
      for (char16_t Second : Chars)
        if (Second != First && Take(WideString{First, Second})) return WideString{First, Second};
    }
    // Whatever the pool skips stays taken (a tag once taken is never given back, and single
    // characters only run out), so the walk goes on where it stopped.
    const size_t Pool = TagPool.size();
    for (; FPoolNext < Pool + Pool * Pool; ++FPoolNext) {
      const size_t K = FPoolNext;
      const WideString Tag = K < Pool ? WideString(1, TagPool[K])
                                      : WideString{TagPool[(K - Pool) / Pool], TagPool[(K - Pool) % Pool]};
      if ((Tag.size() == 1 && !SinglesLeft()) || !Take(Tag)) continue;
      ++FPoolNext;
      return Tag;
    }
    return {};
  }

private:
  static WideString Fold(const WideString& Tag) { return AnsiUpperCase(Tag).substr(0, MaxKeyTagLength); }
  bool SinglesLeft() const { return FSingles < FSingleLimit; }
  bool Free(const WideString& F) const {
    if (F.size() == 1) return !FFirsts.count(F[0]);
    return !FTaken.count(F) && !FTaken.count(F.substr(0, 1));
  }

  std::unordered_set<WideString> FTaken;
  std::unordered_set<char16_t> FFirsts;
  size_t FSingles = 0;
  size_t FSingleLimit = 0;
  size_t FPoolNext = 0;
};

/// One tag of a level: an item's KeyTag, or a chunk's launcher tag.
struct TTagHolder {
  TVeskCustomRibbonItem* Item;
  bool Launcher = false;
};

void AssignLevelTags(const std::vector<TTagHolder>& Holders) {
  TLevelTags Tags(Holders.size());
  std::vector<bool> Kept(Holders.size());
  auto Own = [](const TTagHolder& H) -> const TRibbonItemKeyTag& {
    return H.Launcher ? static_cast<TVeskCustomRibbonChunk*>(H.Item)->DialogKeyTag() : H.Item->KeyTag();
  };
  auto Set = [](const TTagHolder& H, const TRibbonItemKeyTag& Tag) {
    if (H.Launcher) static_cast<TVeskCustomRibbonChunk*>(H.Item)->SetAutoDialogKeyTag(Tag);
    else H.Item->SetAutoKeyTag(Tag);
  };
  for (size_t I = 0; I < Holders.size(); ++I) {
    Kept[I] = Tags.Take(Own(Holders[I]));
    Set(Holders[I], Kept[I] ? Own(Holders[I]) : TRibbonItemKeyTag());
  }
  for (size_t I = 0; I < Holders.size(); ++I) {
    const TTagHolder& H = Holders[I];
    // Labels and separators do nothing when reached: they keep a free tag of their own only.
    if (Kept[I] || (!H.Launcher && !ActsOnKeys(H.Item))) continue;
    Set(H, Tags.Pick(H.Item->Caption()));
  }
}

}  // namespace

void TVeskRibbonBase::SetAutoKeyTips(bool V) {
  if (V == FAutoKeyTips) return;
  FAutoKeyTips = V;
  // The tips on screen show the tags of before.
  if (FKeyTipLevel > 0) ExitKeyTips();
  if (!IsLoading()) UpdateAutoKeyTags();
}

void TVeskRibbonBase::UpdateAutoKeyTags() {
  // Off, the tags given before no longer count (EffectiveKeyTag). Without root items there is
  // nothing to tag; asking for them would make the default ones, which a description about to
  // be read brings itself.
  if (!FAutoKeyTips || !FRootItem || FRootItem->ChildCount() == 0) return;
  TVeskRibbonTabs* TabList = Tabs();
  TVeskRibbonToolbar* Bar = Toolbar();
  // Everything forgets its automatic tag first: an item may have moved to another level.
  ForEachChild(Bar, [](TVeskCustomRibbonItem* Item) { Item->ClearAutoKeyTag(); });
  ForEachChild(TabList, [](TVeskCustomRibbonItem* Tab) {
    Tab->ClearAutoKeyTag();
    ForEachChild(Tab, [](TVeskCustomRibbonItem* C) {
      C->ClearAutoKeyTag();
      if (auto* Chunk = AsChunk(C)) Chunk->ClearAutoDialogKeyTag();
      ForEachChild(C, [](TVeskCustomRibbonItem* Item) { Item->ClearAutoKeyTag(); });
    });
  });
  std::vector<TTagHolder> Level;
  // The application button's tag comes first: the tabs' automatic tags keep clear of it.
  if (FApplicationButtonItem) {
    FApplicationButtonItem->ClearAutoKeyTag();
    if (FApplicationButtonItem->Shown()) Level.push_back({FApplicationButtonItem});
  }
  ForEachChild(TabList, [&](TVeskCustomRibbonItem* Tab) {
    if (IsTabVisible(static_cast<TVeskCustomRibbonTab*>(Tab))) Level.push_back({Tab});
  });
  ForEachChild(Bar, [&](TVeskCustomRibbonItem* Item) { Level.push_back({Item}); });
  AssignLevelTags(Level);
  ForEachChild(TabList, [&](TVeskCustomRibbonItem* Tab) {
    Level.clear();
    ForEachChild(Tab, [&](TVeskCustomRibbonItem* C) {
      ForEachChild(C, [&](TVeskCustomRibbonItem* Item) { Level.push_back({Item}); });
    });
    ForEachChild(Tab, [&](TVeskCustomRibbonItem* C) {
      if (auto* Chunk = AsChunk(C); Chunk && Chunk->Collapsable()) Level.push_back({Chunk});
    });
    ForEachChild(Tab, [&](TVeskCustomRibbonItem* C) {
      if (auto* Chunk = AsChunk(C); Chunk && Chunk->HasDialog()) Level.push_back({Chunk, true});
    });
    AssignLevelTags(Level);
  });
}

// ---------------------------------------------------------------------------
// The ribbon's levels and matching
// ---------------------------------------------------------------------------

/// Groups the steps of one key-tip operation: the listener hears once the outermost ends.
class TKeyTipBatch {
public:
  explicit TKeyTipBatch(TVeskRibbonBase* Ribbon) : FRibbon(Ribbon) { ++Ribbon->FKeyTipBatch; }
  ~TKeyTipBatch() {
    if (--FRibbon->FKeyTipBatch == 0 && KeyTipsListener) GuardEvent(FRibbon, [this] { KeyTipsListener(FRibbon); });
  }
  TKeyTipBatch(const TKeyTipBatch&) = delete;
  TKeyTipBatch& operator=(const TKeyTipBatch&) = delete;

private:
  TVeskRibbonBase* FRibbon;
};

namespace {

TVeskCustomRibbonItem* CurrentTab(const TVeskRibbonBase* Ribbon) {
  return Ribbon->IsValidTabIndex(Ribbon->TabIndex()) ? Ribbon->Tabs()->GetItem(Ribbon->TabIndex()) : nullptr;
}

/// The current tab when it is enabled: a disabled tab's chunks and items take no key tips.
TVeskCustomRibbonItem* EnabledCurrentTab(const TVeskRibbonBase* Ribbon) {
  TVeskCustomRibbonItem* Tab = CurrentTab(Ribbon);
  return Tab && Tab->Enabled() ? Tab : nullptr;
}

/// A tab that shows a key tip and takes its tag: shown and enabled.
bool TabTakesKeyTip(const TVeskCustomRibbonItem* Tab) {
  return Tab && IsTabVisible(static_cast<const TVeskCustomRibbonTab*>(Tab)) && Tab->Enabled();
}

/// The first chunk of the current tab whose popup is open.
TVeskCustomRibbonChunk* OpenPopupChunk(const TVeskRibbonBase* Ribbon) {
  TVeskCustomRibbonChunk* Found = nullptr;
  ForEachChild(CurrentTab(Ribbon), [&](TVeskCustomRibbonItem* C) {
    if (auto* Chunk = AsChunk(C); !Found && Chunk && Chunk->PopupOpen()) Found = Chunk;
  });
  return Found;
}

/// Item's tip shows Tag, ignoring case. Only what shows can be typed: an item whose tip is
/// not on screen (in a collapsed chunk, on a hidden tab) is no candidate.
bool TipShows(const TVeskCustomRibbonItem* Item, const WideString& Tag) {
  const TVeskRibbonKeyTip* Tip = Item->KeyTipWindow();
  return Tip && AnsiSameText(Tip->KeyText, Tag);
}

/// The first child of Parent whose tip shows Tag and that Accept takes.
template <class F>
TVeskCustomRibbonItem* FindShownTip(TVeskCustomRibbonItem* Parent, const WideString& Tag, F&& Accept) {
  if (!Parent) return nullptr;
  for (int I = 0; I < Parent->ChildCount(); ++I)
    if (TVeskCustomRibbonItem* Child = Parent->GetItem(I); TipShows(Child, Tag) && Accept(Child)) return Child;
  return nullptr;
}

TVeskCustomRibbonItem* FindShownTip(TVeskCustomRibbonItem* Parent, const WideString& Tag) {
  return FindShownTip(Parent, Tag, [](TVeskCustomRibbonItem*) { return true; });
}

/// Hides the tips of Parent's children that do not start with Ch. The tips show their tags in
/// upper case, so case does not count here either.
void NarrowKeyTips(TVeskCustomRibbonItem* Parent, char16_t Ch) {
  ForEachChild(Parent, [Ch](TVeskCustomRibbonItem* Child) {
    const TVeskRibbonKeyTip* Tip = Child->KeyTipWindow();
    if (Tip && !Tip->KeyText.empty() && !AnsiSameText(Tip->KeyText.substr(0, 1), WideString(1, Ch))) Child->HideKeyTip();
  });
}

}  // namespace

TVeskRibbonBase* TVeskRibbonBase::KeyTipRibbon() { return GKeyTipRibbon; }

void TVeskRibbonBase::ReleaseKeyboard() {
  UninstallHookProc(this, &MessageHook);
  UnregisterShortCuts();
  // Key tips went to this ribbon; the next key finds another.
  if (GKeyTipRibbon == this) GKeyTipRibbon = nullptr;
}

TVeskRibbonBase* TVeskRibbonBase::FindKeyTipRibbon(const TMsg& Msg) {
  TVeskRibbonBase* Found = nullptr;
  // The ribbon of the last key is most often the one again.
  if (GKeyTipRibbon && Msg.Window && TopWindowOf(GKeyTipRibbon) == Msg.Window) {
    Found = GKeyTipRibbon;
  } else {
    if (TForm* Form = GetParentForm(Msg.Control))
      for (int I = 0; I < Form->ComponentCount() && !Found; ++I) Found = As<TVeskRibbonBase>(Form->Components(I));
    // A window that is no form owns no components (a program's main window with a ribbon
    // placed in it, and the focus perhaps in a widget that is no control): its ribbon is found
    // among what the window holds.
    if (!Found) Found = As<TVeskRibbonBase>(FindControlInWindow(Msg.Window, TVeskRibbonBase::StaticClass()));
  }
  if (Found && !Found->TakesKeys()) Found = nullptr;
  // The keys go to the active window: a ribbon elsewhere that still shows tips shows them no
  // longer.
  if (GKeyTipRibbon && GKeyTipRibbon != Found && GKeyTipRibbon->KeyTipLevel() > 0) GKeyTipRibbon->ExitKeyTips();
  GKeyTipRibbon = Found;
  return Found;
}

void TVeskRibbonBase::ShowKeyTipLevel(int Level) {
  TKeyTipBatch Batch(this);
  FKeyTipPrefix.clear();
  if (Level > 0) UpdateAutoKeyTags();
  switch (Level) {
    case 1:
      if (!FShowTabs && !FShowToolbar) {
        NextKeyTipLevel();  // nothing to label up there: straight to the chunks
        break;
      }
      if (FApplicationButtonItem && FApplicationButtonItem->Shown() && FApplicationMenu)
        FApplicationButtonItem->ShowKeyTip();
      if (FShowTabs)
        ForEachChild(Tabs(), [](TVeskCustomRibbonItem* Tab) {
          if (TabTakesKeyTip(Tab)) Tab->ShowKeyTip();
        });
      if (FShowToolbar) ForEachChild(Toolbar(), [](TVeskCustomRibbonItem* Item) { Item->ShowKeyTip(); });
      break;
    case 2:
      ForEachChild(EnabledCurrentTab(this), [](TVeskCustomRibbonItem* C) {
        C->ShowKeyTip();
        if (auto* Chunk = AsChunk(C); Chunk && Chunk->ShownWhole())
          ForEachChild(Chunk, [](TVeskCustomRibbonItem* Item) { Item->ShowKeyTip(); });
      });
      break;
    case 3:
      // The popup's items, and its dialog launcher as on the ribbon.
      if (TVeskCustomRibbonChunk* Chunk = OpenPopupChunk(this)) {
        Chunk->ShowKeyTip();
        ForEachChild(Chunk, [](TVeskCustomRibbonItem* Item) { Item->ShowKeyTip(); });
      }
      break;
    default: break;
  }
}

void TVeskRibbonBase::HideKeyTipLevel(int Level) {
  TKeyTipBatch Batch(this);
  FKeyTipPrefix.clear();
  switch (Level) {
    case 1:
      // Every tab: one hidden while its tip showed must not keep it.
      if (FApplicationButtonItem) FApplicationButtonItem->HideKeyTip();
      ForEachChild(Tabs(), [](TVeskCustomRibbonItem* Tab) { Tab->HideKeyTip(); });
      ForEachChild(Toolbar(), [](TVeskCustomRibbonItem* Item) { Item->HideKeyTip(); });
      break;
    case 2:
      // Every tab's chunks: the pointer may have selected another tab meanwhile.
      ForEachChild(Tabs(), [](TVeskCustomRibbonItem* Tab) {
        ForEachChild(Tab, [](TVeskCustomRibbonItem* C) {
          C->HideKeyTip();
          if (auto* Chunk = AsChunk(C); Chunk && !Chunk->PopupOpen())
            ForEachChild(Chunk, [](TVeskCustomRibbonItem* Item) { Item->HideKeyTip(); });
        });
      });
      break;
    case 3:
      // Every chunk and its items: only the popup's show at this level, and the popup they
      // showed in may be gone already (or a layout pass may have widened its chunk meanwhile).
      ForEachChild(Tabs(), [](TVeskCustomRibbonItem* Tab) {
        ForEachChild(Tab, [](TVeskCustomRibbonItem* C) {
          C->HideKeyTip();
          ForEachChild(C, [](TVeskCustomRibbonItem* Item) { Item->HideKeyTip(); });
        });
      });
      break;
    default: break;
  }
}

void TVeskRibbonBase::ChunkPopupShown() {
  if (FKeyTipLevel == 3) ShowKeyTipLevel(3);
}

void TVeskRibbonBase::ChunkPopupClosed(bool StepBack) {
  if (FKeyTipLevel != 3) return;
  if (StepBack) PrevKeyTipLevel();
  else ExitKeyTips();
}

bool TVeskRibbonBase::TakesKeys() const { return isEnabled() && !IsDestroying(); }

void TVeskRibbonBase::EnabledChanged() {
  TCustomControl::EnabledChanged();
  if (!TakesKeys()) ExitKeyTips();
}

void TVeskRibbonBase::NextKeyTipLevel() {
  if (FKeyTipLevel >= 3 || !TakesKeys()) return;
  TKeyTipBatch Batch(this);
  if (FKeyTipLevel > 0) HideKeyTipLevel(FKeyTipLevel);
  ++FKeyTipLevel;
  ShowKeyTipLevel(FKeyTipLevel);
}

void TVeskRibbonBase::PrevKeyTipLevel() {
  if (FKeyTipLevel == 0) return;
  // Without tabs and toolbar there is no first level to go back to: it would send the keys
  // straight back to the second.
  if (FKeyTipLevel == 2 && !FShowTabs && !FShowToolbar) {
    ExitKeyTips();
    return;
  }
  TKeyTipBatch Batch(this);
  HideKeyTipLevel(FKeyTipLevel);
  --FKeyTipLevel;
  ShowKeyTipLevel(FKeyTipLevel);
}

void TVeskRibbonBase::ExitKeyTips() {
  TKeyTipBatch Batch(this);
  while (FKeyTipLevel > 0) {
    HideKeyTipLevel(FKeyTipLevel);
    --FKeyTipLevel;
  }
}

void TVeskRibbonBase::HandleKeyTipChar(char16_t Ch) {
  // A ribbon disabled meanwhile performs nothing.
  if (!TakesKeys()) {
    ExitKeyTips();
    return;
  }
  // What the tag performs runs once the tips are settled, so that its handlers (which may
  // open menus or modal windows) see them gone.
  TVeskCustomRibbonItem* ToClick = nullptr;
  TVeskCustomRibbonItem* ToDrop = nullptr;
  TVeskCustomRibbonChunk* ToOpenDialog = nullptr;
  TVeskCustomRibbonChunk* ToClose = nullptr;  // the popup that goes before the click
  bool OpenPanel = false;
  {
    TKeyTipBatch Batch(this);
    const WideString Tag = (FKeyTipPrefix + Ch).substr(0, MaxKeyTagLength);
    auto Narrow = [&](auto&& NarrowAll) {
      if (!FKeyTipPrefix.empty()) {
        Application()->Beep();  // no second character completes a tag: keep what shows
        return;
      }
      FKeyTipPrefix = WideString(1, Ch);
      NarrowAll();
    };
    // An item of a chunk: a whole-button drop-down opens, anything else clicks.
    auto Perform = [&](TVeskCustomRibbonItem* Item) {
      FKeyTipPrefix.clear();
      ExitKeyTips();
      if (!Item->DropDown() || Item->ComboPart()) ToClick = Item;
      else ToDrop = Item;
    };
    switch (FKeyTipLevel) {
      case 1: {
        if (FApplicationButtonItem && TipShows(FApplicationButtonItem, Tag)) {
          FKeyTipPrefix.clear();
          ExitKeyTips();
          ToDrop = FApplicationButtonItem;
          break;
        }
        if (TVeskCustomRibbonItem* Item = FindShownTip(Toolbar(), Tag)) {
          FKeyTipPrefix.clear();
          ExitKeyTips();
          ToClick = Item;
          break;
        }
        // Only the tabs that show a tip (shown and enabled) can be selected.
        TVeskCustomRibbonItem* Tab = FindShownTip(Tabs(), Tag, TabTakesKeyTip);
        if (Tab) {
          FKeyTipPrefix.clear();
          FKeyTipSelectsTab = true;
          struct TReset {
            bool& Flag;
            ~TReset() { Flag = false; }
          } Reset{FKeyTipSelectsTab};
          Tab->Click();
          NextKeyTipLevel();
          // A minimised ribbon shows the tab's chunks, with their tips, in its panel.
          OpenPanel = FMinimized;
          break;
        }
        Narrow([&] {
          if (const TVeskRibbonKeyTip* Tip = FApplicationButtonItem ? FApplicationButtonItem->KeyTipWindow() : nullptr;
              Tip && !Tip->KeyText.empty() && !AnsiSameText(Tip->KeyText.substr(0, 1), WideString(1, Ch)))
            FApplicationButtonItem->HideKeyTip();
          NarrowKeyTips(Tabs(), Ch);
          NarrowKeyTips(Toolbar(), Ch);
        });
        break;
      }
      case 2: {
        TVeskCustomRibbonItem* Tab = EnabledCurrentTab(this);
        // A whole chunk's tip is its launcher's, a collapsed one's opens its popup.
        auto* Launcher = AsChunk(FindShownTip(Tab, Tag, [](TVeskCustomRibbonItem* C) {
          auto* Chunk = AsChunk(C);
          return Chunk && Chunk->ShownWhole() && Chunk->HasDialog();
        }));
        if (Launcher) {
          FKeyTipPrefix.clear();
          ExitKeyTips();
          ToOpenDialog = Launcher;
          break;
        }
        auto* Collapsed = AsChunk(FindShownTip(Tab, Tag, [](TVeskCustomRibbonItem* C) {
          auto* Chunk = AsChunk(C);
          return Chunk && Chunk->Collapsed;
        }));
        if (Collapsed) {
          FKeyTipPrefix.clear();
          NextKeyTipLevel();
          ToDrop = Collapsed;
          break;
        }
        TVeskCustomRibbonItem* Item = nullptr;
        ForEachChild(Tab, [&](TVeskCustomRibbonItem* Chunk) {
          if (!Item) Item = FindShownTip(Chunk, Tag);
        });
        if (Item) {
          Perform(Item);
          break;
        }
        Narrow([&] {
          NarrowKeyTips(Tab, Ch);
          ForEachChild(Tab, [Ch](TVeskCustomRibbonItem* Chunk) { NarrowKeyTips(Chunk, Ch); });
        });
        break;
      }
      case 3: {
        // The open popup's launcher and items, as on the ribbon; the popup closes before a
        // click or the dialog, and stays under a drop-down until its menu ends.
        TVeskCustomRibbonChunk* Chunk = OpenPopupChunk(this);
        if (!Chunk) break;
        if (TipShows(Chunk, Tag) && Chunk->HasDialog()) {
          FKeyTipPrefix.clear();
          ExitKeyTips();
          ToClose = ToOpenDialog = Chunk;
          break;
        }
        if (TVeskCustomRibbonItem* Item = FindShownTip(Chunk, Tag)) {
          Perform(Item);
          if (ToClick) ToClose = Chunk;
          break;
        }
        Narrow([&] {
          NarrowKeyTips(Chunk, Ch);
          if (TVeskRibbonKeyTip* Tip = Chunk->KeyTipWindow();
              Tip && !Tip->KeyText.empty() && !AnsiSameText(Tip->KeyText.substr(0, 1), WideString(1, Ch)))
            Chunk->HideKeyTip();
        });
        break;
      }
      default: break;
    }
  }
  if (ToClose) ToClose->ClosePopup();
  // A minimised ribbon's panel goes before what its item does, as a chunk's popup does; it
  // stays under a collapsed chunk's popup, which takes it along as it ends.
  if (FTabPopup && (ToClick || ToOpenDialog || (ToDrop && !AsChunk(ToDrop)))) CloseTabPopup();
  if (ToClick) ToClick->Click();
  if (ToDrop) {
    // What runs in the drop-down may free the item or the whole ribbon.
    const TComponentPtr<TVeskRibbonBase> Alive(this);
    const bool Chunk = AsChunk(ToDrop) != nullptr;
    ToDrop->ShowDropDown();
    if (!Alive) return;
    // A chunk whose popup did not show leaves level 3 with nothing to type: leave key-tip mode
    // rather than swallow what is typed next.
    if (Chunk && FKeyTipLevel == 3) ExitKeyTips();
  }
  if (ToOpenDialog) ToOpenDialog->OpenDialog();
  if (OpenPanel) ShowTabPopup();
}

std::vector<TVeskRibbonKeyTip*> TVeskRibbonBase::ShownKeyTips() const {
  std::vector<TVeskRibbonKeyTip*> Shown;
  // Depth-first over the tree; it is shallow (root, tabs, chunks, items).
  std::vector<TVeskCustomRibbonItem*> Pending{RootItem()};
  if (FApplicationButtonItem) Pending.push_back(FApplicationButtonItem);
  while (!Pending.empty()) {
    TVeskCustomRibbonItem* Item = Pending.back();
    Pending.pop_back();
    if (TVeskRibbonKeyTip* Tip = Item->KeyTipWindow(); Tip && Tip->Visible()) Shown.push_back(Tip);
    ForEachChild(Item, [&](TVeskCustomRibbonItem* Child) { Pending.push_back(Child); });
  }
  std::sort(Shown.begin(), Shown.end(),
            [](const TVeskRibbonKeyTip* A, const TVeskRibbonKeyTip* B) { return A->ShownSerial() < B->ShownSerial(); });
  return Shown;
}

}  // namespace vesk
