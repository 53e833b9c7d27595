// Sections: the key-tip window · tip window background · item key tips · the ribbon's levels
// and matching.

#include "VeskRibbonKeyTips.h"

#include "Drawing.h"
#include "Forms.h"
#include "VeskGraphUtils.h"
#include "VeskRibbonColors.h"
#include "VeskRibbonEvents.h"
#include "VeskRibbonMetrics.h"

#include <algorithm>
#include <iterator>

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

int TVeskRibbonKeyTip::KeyTipWidth() const { return Canvas()->TextWidth(KeyText) + HorizontalPadding; }

int TVeskRibbonKeyTip::KeyTipHeight() const { return Canvas()->TextHeight(KeyText) + VerticalPadding; }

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
  G.DrawText(KeyText, R, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX, clrTipText);
}

void SetKeyTipsListener(std::function<void(TVeskRibbonBase*)> Listener) { KeyTipsListener = std::move(Listener); }

// ---------------------------------------------------------------------------
// Item key tips
// ---------------------------------------------------------------------------

TRibbonItemKeyTag TVeskCustomRibbonItem::ShownKeyTag() const {
  if (const TVeskCustomRibbonChunk* Chunk = AsChunk(this); Chunk && Chunk->ShownWhole())
    return Chunk->HasDialog() ? Chunk->DialogKeyTag() : TRibbonItemKeyTag();
  return FKeyTag;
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

/// The first child of Parent (shown or not) whose tag, as TagOf reads it, is Tag ignoring case.
template <class F>
TVeskCustomRibbonItem* FindByTag(TVeskCustomRibbonItem* Parent, const WideString& Tag, F&& TagOf) {
  if (!Parent) return nullptr;
  for (int I = 0; I < Parent->ChildCount(); ++I)
    if (TVeskCustomRibbonItem* Child = Parent->GetItem(I); SameText(TagOf(Child), Tag)) return Child;
  return nullptr;
}

TVeskCustomRibbonItem* FindByKeyTag(TVeskCustomRibbonItem* Parent, const WideString& Tag) {
  return FindByTag(Parent, Tag, [](TVeskCustomRibbonItem* Child) { return Child->KeyTag(); });
}

/// The first chunk of Tab whose DialogKeyTag is Tag, ignoring case.
TVeskCustomRibbonChunk* FindByDialogKeyTag(TVeskCustomRibbonItem* Tab, const WideString& Tag) {
  return AsChunk(FindByTag(Tab, Tag, [](TVeskCustomRibbonItem* Child) {
    TVeskCustomRibbonChunk* Chunk = AsChunk(Child);
    return Chunk ? Chunk->DialogKeyTag() : TRibbonItemKeyTag();
  }));
}

/// Hides the tips of Parent's children whose shown tag does not start with Ch.
void NarrowKeyTips(TVeskCustomRibbonItem* Parent, char16_t Ch) {
  ForEachChild(Parent, [Ch](TVeskCustomRibbonItem* Child) {
    const TRibbonItemKeyTag Tag = Child->ShownKeyTag();
    if (!Tag.empty() && Tag[0] != Ch) Child->HideKeyTip();
  });
}

}  // namespace

TVeskRibbonBase* TVeskRibbonBase::KeyTipRibbon() { return GKeyTipRibbon; }

void TVeskRibbonBase::ReleaseKeyboard() {
  UninstallHookProc(this, &MessageHook);
  UnregisterShortCuts();
  // Key tips of every form went to this ribbon; the next key finds another.
  if (GKeyTipRibbon == this) GKeyTipRibbon = nullptr;
}

TVeskRibbonBase* TVeskRibbonBase::FindKeyTipRibbon(const TMsg& Msg) {
  if (GKeyTipRibbon) return GKeyTipRibbon;
  TVeskRibbonBase* Found = nullptr;
  if (TForm* Form = GetParentForm(Msg.Control))
    for (int I = 0; I < Form->ComponentCount() && !Found; ++I) Found = As<TVeskRibbonBase>(Form->Components(I));
  // A window that is no form owns no components (a program's main window with a ribbon
  // placed in it, and the focus perhaps in a widget that is no control): its ribbon is found
  // among what the window holds.
  if (!Found) Found = As<TVeskRibbonBase>(FindControlInWindow(Msg.Window, TVeskRibbonBase::StaticClass()));
  if (Found && Found->Enabled() && !Found->IsDestroying()) GKeyTipRibbon = Found;
  return GKeyTipRibbon;
}

void TVeskRibbonBase::ShowKeyTipLevel(int Level) {
  TKeyTipBatch Batch(this);
  FKeyTipPrefix.clear();
  switch (Level) {
    case 1:
      if (!FShowTabs && !FShowToolbar) {
        NextKeyTipLevel();  // nothing to label up there: straight to the chunks
        break;
      }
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
      if (TVeskCustomRibbonChunk* Chunk = OpenPopupChunk(this))
        ForEachChild(Chunk, [](TVeskCustomRibbonItem* Item) { Item->ShowKeyTip(); });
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
      // The items of every collapsed chunk, whose tips show only at this level: the popup
      // they showed in may be gone already.
      ForEachChild(Tabs(), [](TVeskCustomRibbonItem* Tab) {
        ForEachChild(Tab, [](TVeskCustomRibbonItem* C) {
          if (auto* Chunk = AsChunk(C); Chunk && Chunk->Collapsed)
            ForEachChild(Chunk, [](TVeskCustomRibbonItem* Item) { Item->HideKeyTip(); });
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
    switch (FKeyTipLevel) {
      case 1: {
        if (TVeskCustomRibbonItem* Item = FindByKeyTag(Toolbar(), Tag)) {
          FKeyTipPrefix.clear();
          ExitKeyTips();
          ToClick = Item;
          break;
        }
        // Only the tabs that show a tip (shown and enabled) can be selected.
        TVeskCustomRibbonItem* Tab = FindByKeyTag(Tabs(), Tag);
        if (TabTakesKeyTip(Tab)) {
          FKeyTipPrefix.clear();
          Tab->Click();
          NextKeyTipLevel();
          break;
        }
        Narrow([&] {
          NarrowKeyTips(Tabs(), Ch);
          NarrowKeyTips(Toolbar(), Ch);
        });
        break;
      }
      case 2: {
        TVeskCustomRibbonItem* Tab = EnabledCurrentTab(this);
        if (TVeskCustomRibbonChunk* Chunk = FindByDialogKeyTag(Tab, Tag); Chunk && Chunk->HasDialog()) {
          FKeyTipPrefix.clear();
          ExitKeyTips();
          ToOpenDialog = Chunk;
          break;
        }
        if (auto* Chunk = AsChunk(FindByKeyTag(Tab, Tag)); Chunk && Chunk->Collapsed) {
          FKeyTipPrefix.clear();
          NextKeyTipLevel();
          ToDrop = Chunk;
          break;
        }
        TVeskCustomRibbonItem* Item = nullptr;
        ForEachChild(Tab, [&](TVeskCustomRibbonItem* Chunk) {
          if (!Item) Item = FindByKeyTag(Chunk, Tag);
        });
        if (Item) {
          FKeyTipPrefix.clear();
          ExitKeyTips();
          // A whole-button drop-down opens; anything else clicks.
          if (!Item->DropDown() || Item->ComboPart()) ToClick = Item;
          else ToDrop = Item;
          break;
        }
        Narrow([&] {
          ForEachChild(Tab, [Ch](TVeskCustomRibbonItem* Chunk) {
            const TRibbonItemKeyTag Shown = Chunk->ShownKeyTag();
            if (!Shown.empty() && Shown[0] != Ch) Chunk->HideKeyTip();
          });
          ForEachChild(Tab, [Ch](TVeskCustomRibbonItem* Chunk) { NarrowKeyTips(Chunk, Ch); });
        });
        break;
      }
      default: break;  // level 3: the popup's loop has the keys; the character is consumed
    }
  }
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
}

std::vector<TVeskRibbonKeyTip*> TVeskRibbonBase::ShownKeyTips() const {
  std::vector<TVeskRibbonKeyTip*> Shown;
  // Depth-first over the tree; it is shallow (root, tabs, chunks, items).
  std::vector<TVeskCustomRibbonItem*> Pending{RootItem()};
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
