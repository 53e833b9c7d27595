// Keyboard focus: the focus stops of the current tab, moving between them with the arrow keys
// by where they show, and acting on the focused one.
//
// Sections: moving by where items show · focus stops · the focus look · keys.

#include <VeskRibbon/VeskRibbonKeyboard.h>

#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonAccessibility.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonItems.h>
#include <VeskRibbon/VeskRibbonMetrics.h>

#include <algorithm>
#include <climits>

namespace vesk {

namespace {

using enum TRibbonItemState;

/// Where the stop shows: a chunk shown whole stands for its dialog launcher.
TRect StopRect(const TVeskCustomRibbonItem* Item) {
  const TVeskCustomRibbonChunk* Chunk = AsChunk(Item);
  if (Chunk && Chunk->ShownWhole()) return Item->Events()->GetComboRect();
  return Item->Events()->GetItemRect();
}

bool Overlap(int A1, int A2, int B1, int B2) { return A1 < B2 && B1 < A2; }

}  // namespace

// ---------------------------------------------------------------------------
// Moving by where items show
// ---------------------------------------------------------------------------

bool ActsOnKeys(const TVeskCustomRibbonItem* Item) {
  return !Item->InheritsFrom(TVeskCustomRibbonSeparatorItem::StaticClass()) &&
         !Item->InheritsFrom(TVeskCustomRibbonLabelItem::StaticClass());
}

bool LauncherEnabled(const TVeskCustomRibbonChunk* Chunk) {
  return Chunk->HasDialog() && Chunk->DialogEnabled() && Chunk->IsEffectivelyEnabled();
}

TVeskCustomRibbonItem* NeighbourStop(const std::vector<TVeskCustomRibbonItem*>& Stops, TVeskCustomRibbonItem* From,
                                     TKeyDirection D) {
  const TRect F = StopRect(From);
  TVeskCustomRibbonItem* Best = nullptr;
  long long BestScore = LLONG_MAX;
  for (TVeskCustomRibbonItem* S : Stops) {
    if (S == From || S->GetItemKind() == TRibbonItemKind::ikTab) continue;
    const TRect R = StopRect(S);
    long long Score = 0;
    switch (D) {
      case TKeyDirection::kdRight:
      case TKeyDirection::kdLeft: {
        const bool Ahead = D == TKeyDirection::kdRight ? R.Left >= F.Right : R.Right <= F.Left;
        if (!Ahead) continue;
        const int Gap = D == TKeyDirection::kdRight ? R.Left - F.Right : F.Left - R.Right;
        const bool SameRow = Overlap(F.Top, F.Bottom, R.Top, R.Bottom);
        Score = (SameRow ? 0LL : 1LL << 40) + (static_cast<long long>(Gap) << 16) + std::abs(R.Top - F.Top);
        break;
      }
      case TKeyDirection::kdDown:
      case TKeyDirection::kdUp: {
        const bool Ahead = D == TKeyDirection::kdDown ? R.Top >= F.Bottom : R.Bottom <= F.Top;
        if (!Ahead || !Overlap(F.Left, F.Right, R.Left, R.Right)) continue;
        const int Gap = D == TKeyDirection::kdDown ? R.Top - F.Bottom : F.Top - R.Bottom;
        Score = (static_cast<long long>(Gap) << 16) + std::abs(R.Left - F.Left);
        break;
      }
    }
    if (Score < BestScore) {
      BestScore = Score;
      Best = S;
    }
  }
  return Best;
}

void ShowKeyLook(TVeskCustomRibbonItem* Item) {
  TVeskCustomRibbonItemEvents* E = Item->Events();
  // A whole chunk shows the keys on its dialog launcher.
  if (const TVeskCustomRibbonChunk* Chunk = AsChunk(Item); Chunk && Chunk->ShownWhole()) {
    if (E->State != risComboPressed) E->SetState(risComboHot);
  } else if (E->State == risNormal || E->State == risChecked) {
    E->SetState(Item->Checked() ? risCheckedHot : risHot);
  }
}

void DropKeyLook(TVeskCustomRibbonItem* Item) {
  TVeskCustomRibbonItemEvents* E = Item->Events();
  const bool Hovered = E->MouseInside && !AsChunk(Item);
  E->SetState(Item->Checked() ? (Hovered ? risCheckedHot : risChecked) : (Hovered ? risHot : risNormal));
}

// ---------------------------------------------------------------------------
// Focus stops
// ---------------------------------------------------------------------------

std::vector<TVeskCustomRibbonItem*> TVeskRibbonBase::FocusStops() const {
  std::vector<TVeskCustomRibbonItem*> Stops;
  if (!IsValidTabIndex(FTabIndex)) return Stops;
  TVeskCustomRibbonItem* Tab = Tabs()->GetItem(FTabIndex);
  if (IsFocusStop(Tab)) Stops.push_back(Tab);
  // A minimised ribbon's chunks are not on it.
  if (FMinimized) return Stops;
  for (int C = 0; C < Tab->ChildCount(); ++C) {
    TVeskCustomRibbonItem* Chunk = Tab->GetItem(C);
    for (int K = 0; K < Chunk->ChildCount(); ++K)
      if (IsFocusStop(Chunk->GetItem(K))) Stops.push_back(Chunk->GetItem(K));
    // A collapsed chunk, or the launcher after the items.
    if (IsFocusStop(Chunk)) Stops.push_back(Chunk);
  }
  return Stops;
}

bool TVeskRibbonBase::IsFocusStop(const TVeskCustomRibbonItem* Item) const {
  if (!Item || Item->GetRibbon() != this || !IsValidTabIndex(FTabIndex)) return false;
  const auto* Tab = static_cast<const TVeskCustomRibbonTab*>(Tabs()->GetItem(FTabIndex));
  if (!IsTabVisible(Tab)) return false;
  switch (Item->GetItemKind()) {
    case TRibbonItemKind::ikTab: return Item == Tab && FShowTabs;
    case TRibbonItemKind::ikChunk: {
      if (Item->ParentItem() != Tab) return false;
      const TVeskCustomRibbonChunk* Chunk = AsChunk(Item);
      return Chunk->Collapsed ? Chunk->IsEffectivelyEnabled() : LauncherEnabled(Chunk);
    }
    case TRibbonItemKind::ikChunkItem: {
      const TVeskCustomRibbonChunk* Chunk = AsChunk(Item->ParentItem());
      return Chunk && Chunk->ParentItem() == Tab && !Chunk->Collapsed && ActsOnKeys(Item) && Item->IsEffectivelyEnabled();
    }
    case TRibbonItemKind::ikToolItem: return false;
  }
  return false;
}

// ---------------------------------------------------------------------------
// The focus look
// ---------------------------------------------------------------------------

namespace {
/// Item's drop-down runs, or the chunk it belongs to has its popup open: the drop-down and the
/// popup's keys have the item's look until they end.
bool HeldByDropDown(const TVeskCustomRibbonItem* Item) {
  const TVeskCustomRibbonChunk* Chunk = AsChunk(Item);
  if (!Chunk && Item->GetItemKind() == TRibbonItemKind::ikChunkItem) Chunk = AsChunk(Item->ParentItem());
  return Item->Events()->InDropDown || (Chunk && (Chunk->PopupOpen() || Chunk->Events()->InDropDown));
}
}  // namespace

void TVeskRibbonBase::ShowFocusLook() {
  if (!FFocusItem || !FKeyboardInUse || !Focused() || !IsFocusStop(FFocusItem) || HeldByDropDown(FFocusItem)) return;
  ShowKeyLook(FFocusItem);
}

void TVeskRibbonBase::SetKeyboardInUse(bool V) {
  if (V == FKeyboardInUse) return;
  FKeyboardInUse = V;
  if (V) ShowFocusLook();
  else if (FFocusItem && !HeldByDropDown(FFocusItem)) DropKeyLook(FFocusItem);
}

bool TVeskRibbonBase::SetFocusItem(TVeskCustomRibbonItem* Item) {
  if (Item && !IsFocusStop(Item)) return false;
  // Moving the focus is the keyboard's doing (or the program's on its behalf): its look shows.
  if (Item) FKeyboardInUse = true;
  TVeskCustomRibbonItem* Old = FFocusItem;
  if (Old == Item) {
    ShowFocusLook();
    return true;
  }
  FFocusItem = Item;
  if (Old) {
    DropKeyLook(Old);
    Old->RemoveFreeNotification(this);
  }
  if (Item) {
    Item->FreeNotification(this);
    // The focus brings its tab, or its chunk, into view when the strip or band scrolls.
    const TVeskCustomRibbonItem* Shown = Item->GetItemKind() == TRibbonItemKind::ikChunkItem ? Item->ParentItem() : Item;
    if (FRibbonMetrics->ScrollIntoView(Shown)) Invalidate();
    ShowFocusLook();
  }
  if (FAccessible) FAccessible->FocusChanged(Old, Item);
  return true;
}

void TVeskRibbonBase::DoEnter(bool Restored) {
  TCustomControl::DoEnter(Restored);
  if (Restored) {
    // Coming back from a drop-down or another window keeps the item the user was on. A window
    // that gives the ribbon the focus as it opens shows none until a key asks.
    if (FFocusItem && !IsFocusStop(FFocusItem)) SetFocusItem(nullptr);
    ShowFocusLook();
    if (FAccessible && FFocusItem) FAccessible->FocusChanged(nullptr, FFocusItem);
    return;
  }
  FocusFirstStop();
}

void TVeskRibbonBase::FocusFirstStop() {
  const std::vector<TVeskCustomRibbonItem*> Stops = FocusStops();
  // The first item of the current tab; the tab itself when it has none.
  TVeskCustomRibbonItem* First = nullptr;
  for (TVeskCustomRibbonItem* S : Stops)
    if (S->GetItemKind() != TRibbonItemKind::ikTab) {
      First = S;
      break;
    }
  if (!First && !Stops.empty()) First = Stops.front();
  SetFocusItem(First);
}

void TVeskRibbonBase::DoExit(bool Temporary) {
  TCustomControl::DoExit(Temporary);
  if (!FFocusItem) return;
  // A popup or another window takes the focus for a while: the item is remembered, without
  // the look.
  TVeskCustomRibbonItem* Keep = Temporary ? FFocusItem : nullptr;
  SetFocusItem(nullptr);
  if (Keep) {
    FFocusItem = Keep;
    Keep->FreeNotification(this);
  }
}

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

namespace {

/// The last of Chunk's items among the stops (above its dialog launcher), or nullptr.
TVeskCustomRibbonItem* LastItemStop(const std::vector<TVeskCustomRibbonItem*>& Stops, TVeskCustomRibbonChunk* Chunk) {
  for (auto It = Stops.rbegin(); It != Stops.rend(); ++It)
    if ((*It)->ParentItem() == Chunk) return *It;
  return nullptr;
}

}  // namespace

void TVeskRibbonBase::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // Key-tip mode owns the keyboard; a handler may have taken the key.
  if (Key == 0 || FKeyTipLevel != 0) return;
  // Ctrl+F1 with the focus here; a ribbon registered for shortcuts took it before.
  if (!FShortCutsRegistered && ShortCut(Key, Shift) == MinimizeShortCut) {
    Key = 0;
    SetMinimized(!FMinimized);
    return;
  }
  const bool Alt = Shift.Contains(TShiftStateFlag::ssAlt);
  if (Shift.Contains(TShiftStateFlag::ssCtrl)) return;
  // The Menu key and Shift+F10 open the focused item's menu below it.
  if ((Key == VK_APPS && Shift.Empty()) || (Key == VK_F10 && Shift == TShiftState{TShiftStateFlag::ssShift})) {
    if (FFocusItem && ShowContextMenuOf(FFocusItem)) Key = 0;
    return;
  }
  switch (Key) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_F4: case VK_HOME: case VK_END: case VK_RETURN:
    case VK_SPACE: break;
    default: return;  // other keys (Alt for key tips) are not the focus's
  }
  FKeyboardInUse = true;
  std::vector<TVeskCustomRibbonItem*> Stops = FocusStops();
  if (Stops.empty()) return;
  // The focused stop may have gone (another tab, a collapse, freed): the key shows the focus
  // again, on the chunk that took the item in, else at the start.
  if (!FFocusItem || std::find(Stops.begin(), Stops.end(), FFocusItem) == Stops.end()) {
    TVeskCustomRibbonItem* Item = FFocusItem;
    if (!Item || Item->GetItemKind() != TRibbonItemKind::ikChunkItem || !SetFocusItem(Item->ParentItem()))
      FocusFirstStop();
    Key = 0;
    return;
  }
  TVeskCustomRibbonItem* Item = FFocusItem;
  const bool IsTab = Item->GetItemKind() == TRibbonItemKind::ikTab;
  TVeskCustomRibbonChunk* Chunk = AsChunk(Item);
  auto Move = [&](TKeyDirection D) {
    if (TVeskCustomRibbonItem* Next = NeighbourStop(Stops, Item, D)) SetFocusItem(Next);
  };
  auto SwitchTab = [&](int Index) {
    if (Index == FTabIndex) return;
    SetTabIndex(Index);
    SetFocusItem(Tabs()->GetItem(FTabIndex));
  };
  // A click, a drop-down or a chunk's popup may run a handler that frees the ribbon.
  const TComponentPtr<TVeskRibbonBase> Alive(this);
  switch (Key) {
    case VK_LEFT:
      if (IsTab) SwitchTab(PrevVisibleTab());
      else Move(TKeyDirection::kdLeft);
      break;
    case VK_RIGHT:
      if (IsTab) SwitchTab(NextVisibleTab());
      else Move(TKeyDirection::kdRight);
      break;
    case VK_UP:
      if (IsTab) break;
      if (TVeskCustomRibbonItem* Next = NeighbourStop(Stops, Item, TKeyDirection::kdUp)) SetFocusItem(Next);
      else if (TVeskCustomRibbonItem* Last = Chunk ? LastItemStop(Stops, Chunk) : nullptr) SetFocusItem(Last);
      else if (Stops.front()->GetItemKind() == TRibbonItemKind::ikTab) SetFocusItem(Stops.front());
      break;
    case VK_DOWN:
    case VK_F4:
      if (IsTab) {
        // Into the band: the stop nearest the top left.
        for (TVeskCustomRibbonItem* S : Stops)
          if (S != Item) {
            SetFocusItem(S);
            break;
          }
      } else if ((Chunk && Chunk->Collapsed) || (!Chunk && Item->DropDown())) {
        Item->ShowDropDown();
      } else if (Key == VK_DOWN && !Alt) {
        // Below the lowest item of a chunk lies its dialog launcher, wherever it shows.
        if (TVeskCustomRibbonItem* Next = NeighbourStop(Stops, Item, TKeyDirection::kdDown)) SetFocusItem(Next);
        else if (!Chunk && Item->ParentItem() && IsFocusStop(Item->ParentItem())) SetFocusItem(Item->ParentItem());
      }
      break;
    case VK_HOME:
    case VK_END: {
      // The first or last stop of the band (the tab is not in it).
      auto First = std::find_if(Stops.begin(), Stops.end(),
                                [](TVeskCustomRibbonItem* S) { return S->GetItemKind() != TRibbonItemKind::ikTab; });
      if (First != Stops.end()) SetFocusItem(Key == VK_HOME ? *First : Stops.back());
      break;
    }
    case VK_RETURN:
    case VK_SPACE:
      if (IsTab) break;
      if (Chunk && Chunk->Collapsed) Chunk->ShowDropDown();
      else if (Chunk) Chunk->OpenDialog();
      else if (Item->DropDown() && !Item->ComboPart()) Item->ShowDropDown();
      else Item->Click();
      break;
    default: break;
  }
  Key = 0;
  // A click or drop-down leaves the item as the pointer finds it.
  if (Alive) ShowFocusLook();
}

}  // namespace vesk
