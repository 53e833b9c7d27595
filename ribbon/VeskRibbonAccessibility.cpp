// Sections: helpers · nodes (root, parts, items, launchers) · the tree · start-up.

#include <VeskRibbon/VeskRibbonAccessibility.h>

#include <VeskRibbon/VeskRibbonApplicationMenu.h>

#include <VeskRibbon/Keys.h>
#include <VeskRibbon/TBItem.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonChunkPopup.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonEditItems.h>
#include <VeskRibbon/VeskRibbonItems.h>
#include <VeskRibbon/VeskRibbonKeyboard.h>
#include <VeskRibbon/VeskRibbonMetrics.h>
#include <VeskRibbon/VeskSuperTooltips.h>

#include <algorithm>

namespace vesk {

using enum TAccessibleState;
using enum TRibbonItemState;

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

namespace {

/// The item's tab when the item is a chunk or chunk item, else nullptr.
TVeskCustomRibbonItem* TabOf(const TVeskCustomRibbonItem* Item) {
  // An item in a chunk sits two levels below its tab (item, chunk, tab), so the middle parent is
  // tested before it is asked for its own. A chunk without a parent gives nullptr as well.
  if (Item->GetItemKind() == TRibbonItemKind::ikChunk) return Item->ParentItem();
  if (Item->GetItemKind() == TRibbonItemKind::ikChunkItem && Item->ParentItem()) return Item->ParentItem()->ParentItem();
  return nullptr;
}

// Compares by pointer, so a tab that merely moved to another index still counts as current. The
// index is validated before GetItem, which throws on an index out of range. A current tab that is
// hidden gives false, except while designing, when IsTabVisible counts it as visible.
bool IsCurrentTab(const TVeskRibbonBase* Ribbon, const TVeskCustomRibbonItem* Tab) {
  return Tab && Ribbon->IsValidTabIndex(Ribbon->TabIndex()) && Ribbon->Tabs()->GetItem(Ribbon->TabIndex()) == Tab &&
         IsTabVisible(static_cast<const TVeskCustomRibbonTab*>(Tab));
}

/// The item is on screen (or would be, were the ribbon shown).
bool Shown(const TVeskRibbonBase* Ribbon, const TVeskCustomRibbonItem* Item) {
  if (Item == Ribbon->ApplicationButtonItem()) return Ribbon->ApplicationButtonItem()->Shown();
  switch (Item->GetItemKind()) {
    case TRibbonItemKind::ikToolItem: return Ribbon->ShowToolbar();
    case TRibbonItemKind::ikTab:
      return Ribbon->ShowTabs() && IsTabVisible(static_cast<const TVeskCustomRibbonTab*>(Item));
    case TRibbonItemKind::ikChunk: return IsCurrentTab(Ribbon, Item->ParentItem());
    case TRibbonItemKind::ikChunkItem: {
      const TVeskCustomRibbonChunk* Chunk = AsChunk(Item->ParentItem());
      return Chunk && IsCurrentTab(Ribbon, Chunk->ParentItem()) && Chunk->ShownWhole();
    }
  }
  return false;
}

// R is in the client coordinates of the window the events object names, which need not be the
// ribbon. Only the corner is converted and the size is kept: a rectangle from (10, 20) to (50, 44)
// in a window whose client origin is at (100, 200) becomes left 110, top 220, 40 wide and 24 high.
// No window or an empty R gives an empty rectangle.
TRect ScreenRect(const TVeskCustomRibbonItemEvents* Events, const TRect& R) {
  const TControl* Window = Events->GetWindow();
  if (!Window || R.IsEmpty()) return {};
  const TPoint P = Window->ClientToScreen({R.Left, R.Top});
  return Bounds(P.X, P.Y, R.Width(), R.Height());
}

// The combo states count too, so a split button is hot whichever of its two parts is.
bool IsHot(TRibbonItemState S) {
  return S == risHot || S == risCheckedHot || S == risComboHot || S == risCheckedComboHot;
}

// As with IsHot, a press on either part of a split button counts for the whole item.
bool IsPressed(TRibbonItemState S) {
  return S == risPressed || S == risCheckedPressed || S == risComboPressed || S == risCheckedComboPressed;
}

WideString Upper(WideString Tag) {
  for (char16_t& C : Tag)
    if (C >= u'a' && C <= u'z') C = static_cast<char16_t>(C - u'a' + u'A');
  return Tag;
}

/// The keys that reach an item through key tips (Alt, then every character of the tags from
/// the tab's down to the item's own, which is the mnemonic) and its shortcut. A missing tag
/// leaves the key tips out.
TAccessibleKeys KeysOf(std::initializer_list<WideString> Tags, TShortCut ShortCut = 0) {
  TAccessibleKeys Keys;
  Keys.ShortCut = ShortCutToNativeText(ShortCut);
  if (std::any_of(Tags.begin(), Tags.end(), [](const WideString& Tag) { return Tag.empty(); })) return Keys;
  Keys.Sequence.push_back(u"Alt");
  for (const WideString& Tag : Tags) {
    Keys.Mnemonic = Upper(Tag);
    for (char16_t C : Keys.Mnemonic) Keys.Sequence.push_back(WideString(1, C));
  }
  return Keys;
}

/// A click of the item toggles it: it shows as a check box, as a checkable tool button does.
bool Toggles(const TVeskCustomRibbonItem* Item) {
  return Item->InheritsFrom(TVeskCustomRibbonCheckBoxItem::StaticClass()) || Item->AutoCheck();
}

}  // namespace

// ---------------------------------------------------------------------------
// Nodes
// ---------------------------------------------------------------------------

/// A node of this tree: knows its tree, and what it told assistive technology last.
class TVeskRibbonAccessible::TNode : public TAccessibleNode {
public:
  // FModel is borrowed: the tree owns its nodes and so outlives them.
  explicit TNode(TVeskRibbonAccessible* Model) : FModel(Model) {}
  // Items are components, not controls, so every node of the tree names the ribbon as its control.
  TControl* AccControl() const override { return FModel->Ribbon(); }
  // The baseline for Refresh, which reports only the difference between it and the states of the
  // moment. NodeOf and LauncherOf fill it when they make a node, so that the first Refresh does
  // not announce states that were there from the start.
  TAccessibleStates LastStates;
  WideString LastName;

protected:
  TVeskRibbonBase* Ribbon() const { return FModel->Ribbon(); }
  TVeskRibbonAccessible* FModel;
};

class TVeskRibbonAccessible::TRootNode : public TNode {
public:
  using TNode::TNode;
  TAccessibleNode* AccParent() const override { return nullptr; }
  // The application button, while it shows, comes first: it is the leftmost part.
  int AccChildCount() const override { return 3 + (HasButton() ? 1 : 0); }
  TAccessibleNode* AccChild(int Index) override {
    if (HasButton()) {
      if (Index == 0) return FModel->NodeOf(Ribbon()->ApplicationButtonItem());
      --Index;
    }
    switch (Index) {
      case 0: return FModel->ToolbarNode();
      case 1: return FModel->TabListNode();
      case 2: return FModel->PaneNode();
      default: return nullptr;
    }
  }
  TAccessibleRole AccRole() const override { return TAccessibleRole::arPane; }
  WideString AccName() const override { return u"Ribbon"; }
  TAccessibleStates AccStates() const override {
    TAccessibleStates S{asFocusable};
    if (!Ribbon()->Enabled()) S.Include(asDisabled);
    if (Ribbon()->Focused()) S.Include(asFocused);
    return S;
  }
  TRect AccScreenRect() const override {
    const TPoint P = Ribbon()->ClientToScreen({0, 0});
    return Bounds(P.X, P.Y, Ribbon()->Width(), Ribbon()->Height());
  }
  TAccessibleNode* AccFocused() override { return FModel->FocusedNode(); }

private:
  bool HasButton() const {
    const TVeskRibbonApplicationButtonItem* App = Ribbon()->ApplicationButtonItem();
    return App && App->Shown();
  }
};

/// The toolbar, the tab strip, or the pane that holds the current tab's chunks.
class TVeskRibbonAccessible::TPartNode : public TNode {
public:
  // One class serves all three parts: ItemsParent picks the item whose children are listed, and
  // the other methods switch on the part only for role, name, visibility and rectangle.
  enum TPart { ptToolbar, ptTabs, ptPane };
  TPartNode(TVeskRibbonAccessible* Model, TPart Part) : TNode(Model), FPart(Part) {}

  TAccessibleNode* AccParent() const override { return FModel->Root(); }
  int AccChildCount() const override {
    const TVeskCustomRibbonItem* Items = ItemsParent();
    return Items ? Items->ChildCount() : 0;
  }
  TAccessibleNode* AccChild(int Index) override {
    TVeskCustomRibbonItem* Items = ItemsParent();
    // The range is tested here because GetItem throws on a bad index, while a caller of AccChild
    // gets nullptr.
    if (!Items || Index < 0 || Index >= Items->ChildCount()) return nullptr;
    return FModel->NodeOf(Items->GetItem(Index));
  }
  TAccessibleRole AccRole() const override {
    switch (FPart) {
      case ptToolbar: return TAccessibleRole::arToolBar;
      case ptTabs: return TAccessibleRole::arPageTabList;
      case ptPane: break;
    }
    return TAccessibleRole::arPane;
  }
  WideString AccName() const override {
    switch (FPart) {
      case ptToolbar: return u"Quick Access Toolbar";
      case ptTabs: return u"Ribbon Tabs";
      case ptPane: break;
    }
    // The pane bears the caption of its tab, so renaming the current tab renames the pane as well;
    // ItemChanged refreshes the pane for that reason. Without a current tab the name is empty.
    const TVeskCustomRibbonItem* Tab = ItemsParent();
    return Tab ? StripMnemonic(Tab->Caption()) : WideString();
  }
  TAccessibleStates AccStates() const override {
    bool Visible = true;
    switch (FPart) {
      case ptToolbar: Visible = Ribbon()->ShowToolbar(); break;
      case ptTabs: Visible = Ribbon()->ShowTabs(); break;
      case ptPane: Visible = ItemsParent() != nullptr; break;
    }
    return Visible ? TAccessibleStates{} : TAccessibleStates{asInvisible};
  }
  TRect AccScreenRect() const override {
    if (AccStates().Contains(asInvisible)) return {};
    TVeskRibbonBase* R = Ribbon();
    TRect Band;
    switch (FPart) {
      case ptToolbar:
      case ptTabs: {
        // The band its items share.
        const TVeskCustomRibbonItem* Items = ItemsParent();
        if (!Items || Items->ChildCount() == 0) return {};
        // Left starts at the ribbon's width and Right at 0, so the first item with a width sets
        // both. In a ribbon 800 wide, items spanning 10 to 60 and 60 to 130 give a band from 10 to
        // 130.
        Band = {R->Width(), TVeskRibbonEvents::BandTop, 0, TVeskRibbonEvents::BandBottom};
        for (int K = 0; K < Items->ChildCount(); ++K) {
          const TVeskCustomRibbonItemMetrics* M = Items->GetItem(K)->Metrics();
          // An item without width takes no part, so that its Left cannot stretch the band.
          if (M->Width <= 0) continue;
          Band.Left = std::min(Band.Left, M->Left);
          Band.Right = std::max(Band.Right, M->Right());
        }
        // Still inverted when no item had a width: there is no band to report.
        if (Band.Right <= Band.Left) return {};
        break;
      }
      case ptPane:
        // The pane covers the whole chunk area up to the ribbon's right edge, however little of it
        // the chunks fill.
        Band = {TVeskRibbonEvents::ChunkAreaLeft, R->RibbonMetrics()->GetChunkBandTop(), R->Width(),
                R->Height() - TVeskRibbonEvents::ChunkAreaBottomInset};
        break;
    }
    const TPoint P = R->ClientToScreen({Band.Left, Band.Top});
    return Bounds(P.X, P.Y, Band.Width(), Band.Height());
  }

private:
  /// The item whose children this part lists: the toolbar, the tab collection or the current tab.
  TVeskCustomRibbonItem* ItemsParent() const {
    TVeskRibbonBase* R = Ribbon();
    switch (FPart) {
      case ptToolbar: return R->Toolbar();
      case ptTabs: return R->Tabs();
      // Reads FPaneTab rather than the ribbon's TabIndex, so the children listed change only where
      // FPaneTab is set, which is also where the old chunks' nodes are dropped.
      case ptPane: return FModel->FPaneTab;
    }
    return nullptr;
  }
  TPart FPart;
};

/// An open chunk popup: a grouping named by its chunk, with the chunk's items and launcher.
class TVeskRibbonAccessible::TPopupNode : public TNode {
public:
  using TNode::TNode;
  TControl* AccControl() const override { return FModel->FPopup ? FModel->FPopup : TNode::AccControl(); }
  TAccessibleNode* AccParent() const override { return nullptr; }
  int AccChildCount() const override {
    const TVeskCustomRibbonChunk* Chunk = FModel->FPopupChunk;
    return Chunk ? Chunk->ChildCount() + (Chunk->HasDialog() ? 1 : 0) : 0;
  }
  TAccessibleNode* AccChild(int Index) override {
    TVeskCustomRibbonChunk* Chunk = FModel->FPopupChunk;
    if (!Chunk || Index < 0) return nullptr;
    if (Index < Chunk->ChildCount()) return FModel->PopupNodeOf(Chunk->GetItem(Index));
    return Index == Chunk->ChildCount() && Chunk->HasDialog() ? FModel->PopupNodeOf(Chunk) : nullptr;
  }
  TAccessibleRole AccRole() const override { return TAccessibleRole::arGrouping; }
  WideString AccName() const override {
    return FModel->FPopupChunk ? StripMnemonic(FModel->FPopupChunk->Caption()) : WideString();
  }
  TAccessibleStates AccStates() const override {
    return FModel->FPopup && FModel->FPopup->isVisible() ? TAccessibleStates{} : TAccessibleStates{asInvisible};
  }
  TRect AccScreenRect() const override {
    TVeskRibbonChunkPopup* P = FModel->FPopup;
    if (!P || !P->isVisible()) return {};
    const TPoint Origin = P->ClientToScreen({0, 0});
    return Bounds(Origin.X, Origin.Y, P->Width(), P->Height());
  }
  TAccessibleNode* AccFocused() override {
    return FModel->FPopup ? FModel->PopupNodeOf(FModel->FPopup->KeyItem()) : nullptr;
  }
};

/// A tab, tool item, chunk or chunk item; or an item of a chunk as its open popup shows it.
class TVeskRibbonAccessible::TItemNode : public TNode {
public:
  TItemNode(TVeskRibbonAccessible* Model, TVeskCustomRibbonItem* Item, bool InPopup = false)
      : TNode(Model), FItem(Item), FInPopup(InPopup) {}
  TVeskCustomRibbonItem* Item() const { return FItem; }

  TControl* AccControl() const override {
    if (FInPopup && FModel->FPopup) return FModel->FPopup;
    return TNode::AccControl();
  }
  TAccessibleNode* AccParent() const override {
    if (FInPopup) return FModel->FPopupRoot.get();
    if (FItem == Ribbon()->ApplicationButtonItem()) return FModel->Root();
    switch (FItem->GetItemKind()) {
      case TRibbonItemKind::ikToolItem: return FModel->ToolbarNode();
      case TRibbonItemKind::ikTab: return FModel->TabListNode();
      case TRibbonItemKind::ikChunk: return FModel->PaneNode();
      case TRibbonItemKind::ikChunkItem: break;
    }
    return FItem->ParentItem() ? FModel->NodeOf(FItem->ParentItem()) : nullptr;
  }
  int AccChildCount() const override {
    const TVeskCustomRibbonChunk* Chunk = AsChunk(FItem);
    if (!Chunk) return 0;
    return Chunk->ChildCount() + (Chunk->HasDialog() ? 1 : 0);
  }
  TAccessibleNode* AccChild(int Index) override {
    TVeskCustomRibbonChunk* Chunk = AsChunk(FItem);
    if (!Chunk || Index < 0) return nullptr;
    if (Index < Chunk->ChildCount()) return FModel->NodeOf(Chunk->GetItem(Index));
    return Index == Chunk->ChildCount() ? FModel->LauncherOf(Chunk) : nullptr;
  }
  TAccessibleRole AccRole() const override {
    switch (FItem->GetItemKind()) {
      case TRibbonItemKind::ikTab: return TAccessibleRole::arPageTab;
      case TRibbonItemKind::ikChunk: return TAccessibleRole::arGrouping;
      default: break;
    }
    if (FItem->InheritsFrom(TVeskCustomRibbonSeparatorItem::StaticClass())) return TAccessibleRole::arSeparator;
    if (FItem->InheritsFrom(TVeskCustomRibbonLabelItem::StaticClass())) return TAccessibleRole::arStaticText;
    if (FItem->InheritsFrom(TVeskCustomRibbonCheckBoxItem::StaticClass())) return TAccessibleRole::arCheckBox;
    if (FItem->InheritsFrom(TVeskCustomRibbonSpinItem::StaticClass())) return TAccessibleRole::arSpinBox;
    if (FItem->InheritsFrom(TVeskCustomRibbonComboItem::StaticClass())) return TAccessibleRole::arComboBox;
    if (FItem->InheritsFrom(TVeskCustomRibbonEditItem::StaticClass())) return TAccessibleRole::arEditableText;
    if (FItem->DropDown()) return FItem->ComboPart() ? TAccessibleRole::arButtonMenu : TAccessibleRole::arButtonDropDown;
    if (Toggles(FItem)) return TAccessibleRole::arCheckBox;
    return TAccessibleRole::arButton;
  }
  WideString AccName() const override {
    // An item that shows only its image is named by its tooltip's title.
    const bool CaptionShown = FItem->DisplayOptions().Contains(TItemDisplayOption::idoShowCaption);
    const TVeskSuperTooltip* Tip = FItem->SuperTooltipIfMade();
    if ((!CaptionShown || FItem->Caption().empty()) && Tip && !Tip->Caption().empty()) return Tip->Caption();
    return StripMnemonic(FItem->Caption());
  }
  WideString AccValue() const override {
    const auto* Field = As<TVeskCustomRibbonEditItem>(FItem);
    return Field ? Field->Text() : WideString();
  }
  WideString AccDescription() const override {
    // A spin field tells its range.
    if (const auto* Spin = As<TVeskCustomRibbonSpinItem>(FItem); Spin && Spin->MaxValue() > Spin->MinValue()) {
      const TVeskSuperTooltip* Tip = FItem->SuperTooltipIfMade();
      const WideString Range = Spin->FormatValue(Spin->MinValue()) + u" to " + Spin->FormatValue(Spin->MaxValue());
      return Tip && !Tip->Text().empty() ? Tip->Text() + u" (" + Range + u")" : Range;
    }
    if (AsChunk(FItem)) return {};  // the chunk's tooltip describes its dialog launcher
    const TVeskSuperTooltip* Tip = FItem->SuperTooltipIfMade();
    return Tip ? Tip->Text() : WideString();
  }
  TAccessibleKeys AccKeys() const override {
    switch (FItem->GetItemKind()) {
      case TRibbonItemKind::ikToolItem:
      case TRibbonItemKind::ikTab: return KeysOf({FItem->EffectiveKeyTag()}, FItem->ShortCut());
      case TRibbonItemKind::ikChunk: {
        // A collapsed chunk's tag opens its popup; a whole chunk's tag is its launcher's.
        const TVeskCustomRibbonChunk* Chunk = AsChunk(FItem);
        if (Chunk->Collapsed && Chunk->ParentItem())
          return KeysOf({Chunk->ParentItem()->EffectiveKeyTag(), Chunk->EffectiveKeyTag()}, FItem->ShortCut());
        break;
      }
      case TRibbonItemKind::ikChunkItem: {
        const TVeskCustomRibbonChunk* Chunk = AsChunk(FItem->ParentItem());
        const TVeskCustomRibbonItem* Tab = TabOf(FItem);
        if (!Chunk || !Tab) break;
        if (Chunk->Collapsed)
          return KeysOf({Tab->EffectiveKeyTag(), Chunk->EffectiveKeyTag(), FItem->EffectiveKeyTag()}, FItem->ShortCut());
        return KeysOf({Tab->EffectiveKeyTag(), FItem->EffectiveKeyTag()}, FItem->ShortCut());
      }
    }
    return KeysOf({u""}, FItem->ShortCut());
  }
  TAccessibleStates AccStates() const override {
    TVeskRibbonBase* R = Ribbon();
    const TVeskCustomRibbonItemEvents* E = FItem->Events();
    const TAccessibleRole Role = AccRole();
    TAccessibleStates S;
    if (!Showing()) S.Include(asInvisible);
    if (!FItem->IsEffectivelyEnabled()) S.Include(asDisabled);
    if (const TVeskCustomRibbonChunk* Chunk = AsChunk(FItem)) {
      if (Chunk->Collapsed) {
        S.Include(asExpandable).Include(asHasPopup).Include(Chunk->PopupOpen() ? asExpanded : asCollapsed);
        if (E->State == risPressed) S.Include(asPressed);
        if (E->State == risHot) S.Include(asHotTracked);
      }
    } else if (Role == TAccessibleRole::arPageTab) {
      S.Include(asSelectable);
      if (FItem->Checked()) S.Include(asSelected);
      if (IsHot(E->State)) S.Include(asHotTracked);
    } else if (Role == TAccessibleRole::arEditableText || Role == TAccessibleRole::arSpinBox ||
               Role == TAccessibleRole::arComboBox) {
      const auto* Field = static_cast<const TVeskCustomRibbonEditItem*>(FItem);
      if (IsHot(E->State)) S.Include(asHotTracked);
      if (Role == TAccessibleRole::arComboBox)
        S.Include(asHasPopup).Include(asExpandable).Include(E->DroppedDown ? asExpanded : asCollapsed);
      if (Field->ReadOnly()) S.Include(asReadOnly);
      // The field's editor holds the keyboard while it is open.
      if (Field->Editing()) S.Include(asFocusable).Include(asFocused);
    } else if (Role != TAccessibleRole::arSeparator && Role != TAccessibleRole::arStaticText) {
      if (IsHot(E->State)) S.Include(asHotTracked);
      if (IsPressed(E->State) || E->DroppedDown) S.Include(asPressed);
      if (FItem->DropDown()) S.Include(asHasPopup);
      if (Toggles(FItem) || FItem->GroupIndex() != 0 || FItem->Checked()) S.Include(asCheckable);
      if (FItem->Checked()) S.Include(asChecked);
    }
    if (FInPopup) {
      // The popup's keys are on one of its items at a time.
      if (ActsOnKeys(FItem) && FItem->IsEffectivelyEnabled()) {
        S.Include(asFocusable);
        if (FModel->FPopup && FModel->FPopup->KeyItem() == FItem) S.Include(asFocused);
      }
      return S;
    }
    // A whole chunk takes the focus on its launcher, not as a group.
    const TVeskCustomRibbonChunk* Chunk = AsChunk(FItem);
    if ((!Chunk || Chunk->Collapsed) && R->IsFocusStop(FItem)) {
      S.Include(asFocusable);
      if (R->Focused() && R->FocusItem() == FItem) S.Include(asFocused);
    }
    return S;
  }
  TRect AccScreenRect() const override {
    if (!Showing()) return {};
    return ScreenRect(FItem->Events(), FItem->Events()->GetItemRect());
  }
  TAccessibleActions AccActions() const override {
    if (!FItem->IsEffectivelyEnabled() || !Showing()) return {};
    switch (AccRole()) {
      case TAccessibleRole::arPageTab: return {TAccessibleAction::aaPress};
      case TAccessibleRole::arGrouping:
        return AsChunk(FItem)->Collapsed ? TAccessibleActions{TAccessibleAction::aaPress, TAccessibleAction::aaShowMenu}
                                         : TAccessibleActions{};
      case TAccessibleRole::arButton: return {TAccessibleAction::aaPress};
      case TAccessibleRole::arButtonMenu:
        // A split button's own part may toggle.
        return {Toggles(FItem) ? TAccessibleAction::aaToggle : TAccessibleAction::aaPress, TAccessibleAction::aaShowMenu};
      case TAccessibleRole::arButtonDropDown: return {TAccessibleAction::aaPress, TAccessibleAction::aaShowMenu};
      case TAccessibleRole::arCheckBox: return {TAccessibleAction::aaToggle};
      case TAccessibleRole::arEditableText:
      case TAccessibleRole::arSpinBox: return {TAccessibleAction::aaPress};  // focuses the field
      case TAccessibleRole::arComboBox: return {TAccessibleAction::aaPress, TAccessibleAction::aaShowMenu};
      default: return {};
    }
  }
  void AccDoAction(TAccessibleAction Action) override {
    if (!AccActions().Contains(Action)) return;
    TVeskRibbonBase* R = Ribbon();
    switch (FItem->GetItemKind()) {
      case TRibbonItemKind::ikTab: R->SetTabIndex(FItem->IndexInParent()); return;
      case TRibbonItemKind::ikChunk: FItem->ShowDropDown(); return;
      default: break;
    }
    // The press of a whole-button drop-down, and every show-menu, opens the menu.
    if (Action == TAccessibleAction::aaShowMenu || (FItem->DropDown() && !FItem->ComboPart())) {
      FItem->ShowDropDown();
      return;
    }
    // A click in the popup closes it, as the pointer's does. The click may free the item and
    // this node with it.
    const TComponentPtr<TVeskCustomRibbonChunk> Chunk(FInPopup ? AsChunk(FItem->ParentItem()) : nullptr);
    FItem->Click();
    if (Chunk) Chunk->ClosePopup();
  }

private:
  bool Showing() const {
    if (FInPopup) return FModel->FPopup && FModel->FPopup->isVisible();
    return Shown(Ribbon(), FItem);
  }
  TVeskCustomRibbonItem* FItem;
  bool FInPopup;
};

/// The dialog launcher at the bottom right of a chunk shown whole, or in the chunk's popup.
class TVeskRibbonAccessible::TLauncherNode : public TNode {
public:
  TLauncherNode(TVeskRibbonAccessible* Model, TVeskCustomRibbonChunk* Chunk, bool InPopup = false)
      : TNode(Model), FChunk(Chunk), FInPopup(InPopup) {}

  TControl* AccControl() const override {
    if (FInPopup && FModel->FPopup) return FModel->FPopup;
    return TNode::AccControl();
  }
  TAccessibleNode* AccParent() const override {
    if (FInPopup) return FModel->FPopupRoot.get();
    return FModel->NodeOf(FChunk);
  }
  int AccChildCount() const override { return 0; }
  TAccessibleNode* AccChild(int) override { return nullptr; }
  TAccessibleRole AccRole() const override { return TAccessibleRole::arButton; }
  WideString AccName() const override {
    const TVeskSuperTooltip* Tip = FChunk->SuperTooltipIfMade();
    return Tip && !Tip->Caption().empty() ? Tip->Caption() : StripMnemonic(FChunk->Caption());
  }
  WideString AccDescription() const override {
    const TVeskSuperTooltip* Tip = FChunk->SuperTooltipIfMade();
    return Tip ? Tip->Text() : WideString();
  }
  TAccessibleKeys AccKeys() const override {
    const TVeskCustomRibbonItem* Tab = FChunk->ParentItem();
    if (!Tab) return {};
    if (FInPopup) return KeysOf({Tab->EffectiveKeyTag(), FChunk->EffectiveKeyTag(), FChunk->EffectiveDialogKeyTag()});
    return KeysOf({Tab->EffectiveKeyTag(), FChunk->EffectiveDialogKeyTag()});
  }
  TAccessibleStates AccStates() const override {
    TVeskRibbonBase* R = Ribbon();
    TAccessibleStates S;
    if (!Showing()) S.Include(asInvisible);
    if (!Enabled()) S.Include(asDisabled);
    const TRibbonItemState State = FChunk->Events()->State;
    if (State == risComboHot) S.Include(asHotTracked);
    if (State == risComboPressed) S.Include(asPressed);
    if (FInPopup) {
      if (Enabled()) {
        S.Include(asFocusable);
        if (FModel->FPopup && FModel->FPopup->KeyItem() == FChunk) S.Include(asFocused);
      }
    } else if (!FChunk->Collapsed && R->IsFocusStop(FChunk)) {
      S.Include(asFocusable);
      if (R->Focused() && R->FocusItem() == FChunk) S.Include(asFocused);
    }
    return S;
  }
  TRect AccScreenRect() const override {
    return Showing() ? ScreenRect(FChunk->Events(), FChunk->Events()->GetComboRect()) : TRect{};
  }
  TAccessibleActions AccActions() const override {
    return Showing() && Enabled() ? TAccessibleActions{TAccessibleAction::aaPress} : TAccessibleActions{};
  }
  void AccDoAction(TAccessibleAction Action) override {
    if (!AccActions().Contains(Action)) return;
    // The popup closes after the dialog, as from its keys. The dialog may free the chunk and
    // this node with it.
    const TComponentPtr<TVeskCustomRibbonChunk> Chunk(FInPopup ? FChunk : nullptr);
    FChunk->OpenDialog();
    if (Chunk) Chunk->ClosePopup();
  }

private:
  bool Showing() const {
    if (FInPopup) return FChunk->HasDialog() && FModel->FPopup && FModel->FPopup->isVisible();
    return FChunk->HasDialog() && Shown(Ribbon(), FChunk) && FChunk->ShownWhole();
  }
  bool Enabled() const { return FChunk->DialogEnabled() && FChunk->IsEffectivelyEnabled(); }
  TVeskCustomRibbonChunk* FChunk;
  bool FInPopup;
};

// ---------------------------------------------------------------------------
// The tree
// ---------------------------------------------------------------------------

TVeskRibbonAccessible::TVeskRibbonAccessible(TVeskRibbonBase* Ribbon) : FRibbon(Ribbon) {
  // Hears of the destruction of items that have nodes.
  FWatch.reset(TFreeWatch::Create(nullptr));
  FWatch->OnFree = [this](TComponent* Gone) {
    if (Gone && Gone == FPopup) ForgetPopup(true);
    else if (auto* Item = As<TVeskCustomRibbonItem>(Gone)) ItemGone(Item);
  };
  FPaneTab = FRibbon->IsValidTabIndex(FRibbon->TabIndex()) ? FRibbon->Tabs()->GetItem(FRibbon->TabIndex()) : nullptr;
}

TVeskRibbonAccessible::~TVeskRibbonAccessible() {
  // Children before parents, so that nothing presented refers to a node gone.
  FWatch->OnFree = nullptr;
  FPopupItems.clear();
  FPopupLauncher.reset();
  FPopupRoot.reset();
  FLaunchers.clear();
  FItems.clear();
  FPane.reset();
  FTabList.reset();
  FToolbar.reset();
  FRoot.reset();
  FWatch.reset();
}

TAccessibleNode* TVeskRibbonAccessible::Root() {
  if (!FRoot) FRoot = std::make_unique<TRootNode>(this);
  return FRoot.get();
}

TAccessibleNode* TVeskRibbonAccessible::ToolbarNode() {
  if (!FToolbar) FToolbar = std::make_unique<TPartNode>(this, TPartNode::ptToolbar);
  return FToolbar.get();
}

TAccessibleNode* TVeskRibbonAccessible::TabListNode() {
  if (!FTabList) FTabList = std::make_unique<TPartNode>(this, TPartNode::ptTabs);
  return FTabList.get();
}

TAccessibleNode* TVeskRibbonAccessible::PaneNode() {
  if (!FPane) {
    FPane = std::make_unique<TPartNode>(this, TPartNode::ptPane);
    // Without this first value the next Refresh would announce the name the pane already had when
    // it was made.
    FPane->LastName = FPane->AccName();
  }
  return FPane.get();
}

TAccessibleNode* TVeskRibbonAccessible::NodeOf(TVeskCustomRibbonItem* Item) {
  // A detached item has no ribbon and is turned away by the same test as one from another ribbon.
  // An item being destroyed gets no node, since that node would be left holding a dead pointer.
  if (!Item || Item->GetRibbon() != FRibbon || Item->IsDestroying()) return nullptr;
  // The lookup makes an empty slot for a new item and the block below fills it at once. The
  // reference stays valid while other nodes are added, as std::map does not move its entries.
  auto& Slot = FItems[Item];
  if (!Slot) {
    Slot = std::make_unique<TItemNode>(this, Item);
    Slot->LastStates = Slot->AccStates();
    Slot->LastName = Slot->AccName();
    FWatch->Watch(Item);
  }
  return Slot.get();
}

TAccessibleNode* TVeskRibbonAccessible::LauncherOf(TVeskCustomRibbonChunk* Chunk) {
  if (!Chunk || !Chunk->HasDialog() || Chunk->GetRibbon() != FRibbon || Chunk->IsDestroying()) return nullptr;
  auto& Slot = FLaunchers[Chunk];
  if (!Slot) {
    Slot = std::make_unique<TLauncherNode>(this, Chunk);
    Slot->LastStates = Slot->AccStates();
    FWatch->Watch(Chunk);
  }
  return Slot.get();
}

TAccessibleNode* TVeskRibbonAccessible::FocusedNode() {
  TVeskCustomRibbonItem* Item = FRibbon->Focused() ? FRibbon->FocusItem() : nullptr;
  if (!Item) return nullptr;
  // While a popup of the ribbon's has the keys, they are on its item.
  if (FPopup && FPopup->isVisible())
    if (TNode* Node = PopupNodeOf(FPopup->KeyItem())) return Node;
  if (auto* Chunk = AsChunk(Item); Chunk && !Chunk->Collapsed) return LauncherOf(Chunk);
  return NodeOf(Item);
}

TAccessibleNode* TVeskRibbonAccessible::PopupRoot(TVeskRibbonChunkPopup* Popup) {
  TVeskCustomRibbonChunk* Chunk = Popup ? Popup->Chunk() : nullptr;
  if (!Chunk || Chunk->GetRibbon() != FRibbon || Popup->IsDestroying()) return nullptr;
  if (Popup != FPopup || Chunk != FPopupChunk) {
    ForgetPopup(false);
    FPopup = Popup;
    FPopupChunk = Chunk;
    FWatch->Watch(Popup);
    FWatch->Watch(Chunk);
  }
  if (!FPopupRoot) {
    FPopupRoot = std::make_unique<TPopupNode>(this);
    FPopupRoot->LastStates = FPopupRoot->AccStates();
    FPopupRoot->LastName = FPopupRoot->AccName();
  }
  return FPopupRoot.get();
}

TVeskRibbonAccessible::TNode* TVeskRibbonAccessible::PopupNodeOf(TVeskCustomRibbonItem* Item) {
  TVeskCustomRibbonChunk* Chunk = FPopupChunk;
  if (!Item || !FPopupRoot || !Chunk) return nullptr;
  if (Item == Chunk) {
    if (!Chunk->HasDialog()) return nullptr;
    if (!FPopupLauncher) {
      FPopupLauncher = std::make_unique<TLauncherNode>(this, Chunk, true);
      FPopupLauncher->LastStates = FPopupLauncher->AccStates();
    }
    return FPopupLauncher.get();
  }
  // The popup's key item may have gone: it is found among the chunk's items by address before
  // it is looked at.
  bool Held = false;
  for (int K = 0; K < Chunk->ChildCount() && !Held; ++K) Held = Chunk->GetItem(K) == Item;
  if (!Held || Item->IsDestroying()) return nullptr;
  auto& Slot = FPopupItems[Item];
  if (!Slot) {
    Slot = std::make_unique<TItemNode>(this, Item, true);
    Slot->LastStates = Slot->AccStates();
    Slot->LastName = Slot->AccName();
    FWatch->Watch(Item);
  }
  return Slot.get();
}

void TVeskRibbonAccessible::ForgetPopup(bool TellFocus) {
  if (!FPopup && !FPopupRoot) return;
  // Children before the root, which the popup's own interface presents.
  FPopupItems.clear();
  FPopupLauncher.reset();
  FPopupRoot.reset();
  FPopup = nullptr;
  FPopupChunk = nullptr;
  // The focus was told inside the popup: it is back where the ribbon has it.
  if (std::exchange(FPopupFocusTold, false) && TellFocus && FRibbon->Focused() && !FRibbon->IsDestroying())
    if (TAccessibleNode* Node = FocusedNode()) NotifyAccessible(Node, TAccessibleEvent::aeFocus);
}

void TVeskRibbonAccessible::PopupKeyItemChanged(TVeskRibbonChunkPopup* Popup, TVeskCustomRibbonItem* Old,
                                                TVeskCustomRibbonItem* New) {
  // The keys reach the popup before assistive technology may have asked for it.
  if (!PopupRoot(Popup)) return;
  // Old may be gone: it is looked for by address only.
  if (Old == FPopupChunk && FPopupLauncher) Refresh(FPopupLauncher.get());
  else if (auto It = FPopupItems.find(Old); It != FPopupItems.end()) Refresh(It->second.get());
  TNode* Node = PopupNodeOf(New);
  if (!Node) return;
  Refresh(Node);
  FPopupFocusTold = true;
  NotifyAccessible(Node, TAccessibleEvent::aeFocus);
}

void TVeskRibbonAccessible::Refresh(TNode* Node) {
  const TAccessibleStates Now = Node->AccStates();
  const TAccessibleStates Changed = TAccessibleStates::FromBits(Now.Bits() ^ Node->LastStates.Bits());
  Node->LastStates = Now;
  if (!Changed.Empty()) NotifyAccessible(Node, TAccessibleEvent::aeStateChanged, Changed);
  if (Changed.Contains(asSelected))
    NotifyAccessible(Node, Now.Contains(asSelected) ? TAccessibleEvent::aeSelection : TAccessibleEvent::aeSelectionRemoved);
  WideString Name = Node->AccName();
  if (Name != Node->LastName) {
    Node->LastName = std::move(Name);
    NotifyAccessible(Node, TAccessibleEvent::aeNameChanged);
  }
}

void TVeskRibbonAccessible::ItemChanged(TVeskCustomRibbonItem* Item) {
  FollowCurrentTab();
  if (!Item) {
    for (auto& [I, Node] : FItems) Refresh(Node.get());
    for (auto& [C, Node] : FLaunchers) Refresh(Node.get());
    for (auto& [I, Node] : FPopupItems) Refresh(Node.get());
    if (FPopupLauncher) Refresh(FPopupLauncher.get());
    return;
  }
  if (auto It = FItems.find(Item); It != FItems.end()) Refresh(It->second.get());
  if (auto It = FPopupItems.find(Item); It != FPopupItems.end()) Refresh(It->second.get());
  if (Item == FPopupChunk && FPopupLauncher) Refresh(FPopupLauncher.get());
  // The current tab's caption names the pane.
  if (Item == FPaneTab && FPane) Refresh(FPane.get());
  if (auto* Chunk = AsChunk(Item)) {
    // A chunk's state is its launcher's too, and its collapse hides or shows its items.
    if (auto It = FLaunchers.find(Chunk); It != FLaunchers.end()) Refresh(It->second.get());
    for (int K = 0; K < Chunk->ChildCount(); ++K)
      if (auto It = FItems.find(Chunk->GetItem(K)); It != FItems.end()) Refresh(It->second.get());
  }
}

void TVeskRibbonAccessible::ChildListChanged(TChildListOperation Operation, TVeskCustomRibbonItem* Child) {
  TVeskCustomRibbonItem* Parent = Child ? Child->ParentItem() : nullptr;
  if (!Parent || Operation == TChildListOperation::cloRemoved) return;  // the leaving was told
  if (Operation == TChildListOperation::cloRemoving) {
    if (Child == FPaneTab) {
      // The pane takes the next current tab's chunks when that is told.
      for (int K = 0; K < Child->ChildCount(); ++K) ForgetChunk(Child->GetItem(K));
      FPaneTab = nullptr;
    }
    if (AsChunk(Child)) ForgetChunk(Child);
    else {
      FItems.erase(Child);
      FPopupItems.erase(Child);
    }
  }
  TNode* Node = nullptr;
  if (Parent == FRibbon->Toolbar()) Node = FToolbar.get();
  else if (Parent == FRibbon->Tabs()) Node = FTabList.get();
  else if (Parent == FPaneTab) Node = FPane.get();
  else if (auto It = FItems.find(Parent); It != FItems.end()) Node = It->second.get();
  // A node not made yet has told nothing of its children.
  if (Node) NotifyAccessible(Node, TAccessibleEvent::aeChildrenChanged);
  if (Parent == FPopupChunk && FPopupRoot) NotifyAccessible(FPopupRoot.get(), TAccessibleEvent::aeChildrenChanged);
}

void TVeskRibbonAccessible::FollowCurrentTab() {
  TVeskCustomRibbonItem* Current =
      FRibbon->IsValidTabIndex(FRibbon->TabIndex()) ? FRibbon->Tabs()->GetItem(FRibbon->TabIndex()) : nullptr;
  if (Current == FPaneTab) return;
  // The pane now holds other chunks: the old ones' nodes go, so nothing holds them as shown.
  if (FPaneTab)
    for (int K = 0; K < FPaneTab->ChildCount(); ++K) ForgetChunk(FPaneTab->GetItem(K));
  // Set before the notice, so that whoever asks for the children in response gets the new tab's
  // chunks.
  FPaneTab = Current;
  if (!FPane) return;
  NotifyAccessible(FPane.get(), TAccessibleEvent::aeChildrenChanged);
  Refresh(FPane.get());
}

void TVeskRibbonAccessible::ForgetChunk(TVeskCustomRibbonItem* Chunk) {
  if (Chunk == FPopupChunk) ForgetPopup(false);
  for (int K = 0; K < Chunk->ChildCount(); ++K) FItems.erase(Chunk->GetItem(K));
  FLaunchers.erase(Chunk);
  FItems.erase(Chunk);
}

void TVeskRibbonAccessible::FocusChanged(TVeskCustomRibbonItem* Old, TVeskCustomRibbonItem* New) {
  // The old item loses asFocused before the new one gains it. Both are judged by the ribbon's
  // FocusItem, so this must be called after the focus has moved.
  if (Old) ItemChanged(Old);
  if (!New) return;
  ItemChanged(New);
  // Asks for the focused node instead of the node of New: for a whole chunk that is the launcher,
  // and when the ribbon itself lacks the focus there is none and no event is sent.
  if (TAccessibleNode* Node = FocusedNode()) NotifyAccessible(Node, TAccessibleEvent::aeFocus);
}

void TVeskRibbonAccessible::ItemGone(TVeskCustomRibbonItem* Item) {
  if (Item == FPaneTab) {
    for (int K = 0; K < Item->ChildCount(); ++K) ForgetChunk(Item->GetItem(K));
    FPaneTab = nullptr;
  }
  if (Item == FPopupChunk) ForgetPopup(false);
  FPopupItems.erase(Item);
  FLaunchers.erase(Item);
  FItems.erase(Item);
}

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

void RegisterRibbonAccessibility() {
  RegisterAccessibleControl(TVeskRibbonBase::StaticClass(), [](TControl* Control) -> TAccessibleNode* {
    auto* Ribbon = As<TVeskRibbonBase>(Control);
    return Ribbon ? Ribbon->Accessible()->Root() : nullptr;
  });
  RegisterAccessibleControl(TVeskRibbonChunkPopup::StaticClass(), [](TControl* Control) -> TAccessibleNode* {
    auto* Popup = As<TVeskRibbonChunkPopup>(Control);
    TVeskCustomRibbonChunk* Chunk = Popup ? Popup->Chunk() : nullptr;
    TVeskRibbonBase* Ribbon = Chunk ? Chunk->GetRibbon() : nullptr;
    return Ribbon ? Ribbon->Accessible()->PopupRoot(Popup) : nullptr;
  });
}

}  // namespace vesk
