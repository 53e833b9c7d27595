// Sections: companions · item tree · item properties · item kinds · published properties ·
// ribbon control base.

#include <VeskRibbon/VeskRibbonBase.h>

#include <VeskRibbon/Forms.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonItems.h>
#include <VeskRibbon/VeskRibbonKeyTips.h>
#include <VeskRibbon/VeskRibbonMetrics.h>
#include <VeskRibbon/VeskRibbonPainters.h>
#include <VeskRibbon/VeskRibbonTabContexts.h>
#include <VeskRibbon/VeskSuperTooltips.h>

#include <algorithm>

namespace vesk {

// ---------------------------------------------------------------------------
// Companions
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_CLASS(TVeskCustomRibbonItemMetrics, TObject, nullptr)
VESK_IMPLEMENT_CLASS(TVeskCustomRibbonItemPainter, TObject, nullptr)

void TVeskCustomRibbonItemMetrics::SetAllStageWidths(int V) { StageWidth.fill(V > 0 ? V : 0); }

// A negative height counts as 0: -5 sets every stage to 0.
void TVeskCustomRibbonItemMetrics::SetAllStageHeights(int V) { StageHeight.fill(V > 0 ? V : 0); }

// A stage outside 0 to StageCount - 1 gives an empty rectangle instead of reading past the arrays.
TRect TVeskCustomRibbonItemMetrics::GetStageRect(int S) const {
  if (S < 0 || S >= StageCount) return {};
  return Bounds(StageLeft[S], StageTop[S], StageWidth[S], StageHeight[S]);
}

// ---------------------------------------------------------------------------
// Item tree
// ---------------------------------------------------------------------------

TVeskCustomRibbonItem::TVeskCustomRibbonItem(TComponent* AOwner) : TComponent(AOwner) {
  // Every component an item refers to (image lists, menus, drop-down groups, the tooltips'
  // images) is watched through free notification; a form of thousands of items would
  // otherwise call each item whenever any of its siblings comes or goes.
  SetHearsSiblings(false);
}

TChangeLink* TVeskCustomRibbonItem::ImagesLink(std::unique_ptr<TChangeLink>& Link) {
  // Made with the first image list given: most items of a large form have none.
  if (!Link) {
    // The link belongs to the item and its handler points back to it. Both image lists use the
    // same handler, and ImageListChanged tells them apart by the sender.
    Link = std::make_unique<TChangeLink>();
    Link->OnChange = [this](TObject* Sender) { ImageListChanged(Sender); };
  }
  return Link.get();
}

// The companions do not exist before this runs. Constructors of descendants may therefore use only
// setters that do without them; SetChecked, for one, goes through FEvents.
void TVeskCustomRibbonItem::AfterConstruction() {
  // Only the finished object answers the class-returning operations with its own classes.
  FMetrics = GetMetricsClass()->Create(this);
  FEvents = GetEventsClass()->Create(this);
  FPainter = GetPainterClass()->Create(this);
  TComponent::AfterConstruction();
}

TVeskCustomRibbonItem::~TVeskCustomRibbonItem() {
  // Normally BeforeDestruction has done this already, and the second run finds no children and no
  // parent. The setters after it take the change links off the image lists before the links are
  // destroyed with the item.
  TearDownTree();
  SetImages(nullptr);
  SetSmallImages(nullptr);
}

void TVeskCustomRibbonItem::BeforeDestruction() {
  // Done while the object is still whole, so that the removal notices meet an item whose virtual
  // methods still answer for its own class.
  TearDownTree();
  TComponent::BeforeDestruction();
}

void TVeskCustomRibbonItem::TearDownTree() {
  // Marked before anything goes, so that nothing the teardown sets off (a neighbouring tab
  // selected, a group unchecked) fires this item's events or those of its children.
  SetState(TComponentStateFlag::csDestroying, true);
  // Children go last to first; each detaches itself, so the list empties.
  while (!FChildren.empty()) {
    TVeskCustomRibbonItem* Child = FChildren.back();
    Child->Free();
    if (!FChildren.empty() && FChildren.back() == Child) FChildren.pop_back();
  }
  if (FParentItem) FParentItem->RemoveItem(this);
}

TVeskRibbonItemMetricsClass TVeskCustomRibbonItem::GetMetricsClass() const { return TVeskRibbonItemMetrics::Class(); }
TVeskRibbonItemEventsClass TVeskCustomRibbonItem::GetEventsClass() const { return TVeskRibbonItemEvents::Class(); }
TVeskRibbonItemPainterClass TVeskCustomRibbonItem::GetPainterClass() const { return TVeskRibbonItemPainter::Class(); }
// Accepts any ribbon item unless a descendant narrows it, as tabs do to chunks. CheckChildClass
// enforces the answer.
const TClassInfo& TVeskCustomRibbonItem::GetChildClass() const { return TVeskCustomRibbonItem::StaticClass(); }

// Relayout is true when the item's size or place may change and false when only its look does. A
// locked item, or one not in a ribbon, tells nobody.
void TVeskCustomRibbonItem::Changed(bool Relayout) {
  if (FTreeLocked) return;
  if (TVeskRibbonBase* Ribbon = GetRibbon()) Ribbon->ItemChanged(Relayout, GetItemKind(), this);
}

TVeskRibbonBase* TVeskCustomRibbonItem::GetRibbon() const {
  // Only the topmost item knows the ribbon, so the answer is right as soon as an item is linked or
  // unlinked and no stored copy needs care. A detached branch gives nullptr.
  const TVeskCustomRibbonItem* Top = this;
  while (Top->FParentItem) Top = Top->FParentItem;
  return Top->FOwnerRibbon;
}

void TVeskCustomRibbonItem::NotifyChildList(TChildListOperation Operation, int Index) {
  if (FTreeLocked) return;
  TVeskRibbonBase* Ribbon = GetRibbon();
  // The range test matters for cloRemoved: after the last of three children goes, index 2 no
  // longer names anything and no notice is sent. After removing an earlier one, the child passed
  // is the sibling that moved into the place.
  if (Ribbon && Index >= 0 && Index < ChildCount()) Ribbon->ChildListChanged(Operation, FChildren[static_cast<size_t>(Index)]);
}

void TVeskCustomRibbonItem::IndexError(const WideString& Detail) const {
  // Does not return. Callers index the list right after calling it and depend on that.
  throw Exception(u"Item index out of range!" + Detail);
}

void TVeskCustomRibbonItem::CheckChildClass(const TVeskCustomRibbonItem* Item) const {
  const TClassInfo& Required = GetChildClass();
  // A null item is refused with the same message as one of the wrong class.
  if (!Item || !Item->InheritsFrom(Required))
    throw Exception(u"This item only accepts " + Required.ClassName() + u" descendents!");
}

TVeskCustomRibbonItem* TVeskCustomRibbonItem::GetItem(int Index) const {
  // Throws on a bad index instead of returning nullptr, so callers that may hold a stale index
  // test it first.
  if (Index < 0 || Index >= ChildCount()) IndexError(u"Can't get item #" + IntToStr(Index) + u" from " + Name());
  return FChildren[static_cast<size_t>(Index)];
}

int TVeskCustomRibbonItem::IndexOfItem(const TVeskCustomRibbonItem* Item) const {
  // Takes one step instead of a search, because every change to the list renumbers. The test of
  // the parent is what keeps another parent's child from answering with its index there.
  return Item && Item->FParentItem == this ? Item->FIndexInParent : -1;
}

void TVeskCustomRibbonItem::RenumberChildren(int From) {
  // Children before From keep their numbers, so appending costs one step and inserting at the
  // front costs one for each child.
  for (size_t K = static_cast<size_t>(From); K < FChildren.size(); ++K) FChildren[K]->FIndexInParent = static_cast<int>(K);
}

// An item without a parent has the index -1.
int TVeskCustomRibbonItem::IndexInParent() const { return FParentItem ? FParentItem->IndexOfItem(this) : -1; }

void TVeskCustomRibbonItem::InsertItem(int Index, TVeskCustomRibbonItem* Item) {
  CheckChildClass(Item);
  if (Item->FParentItem) throw Exception(u"Item reinserted!");
  if (Index < 0 || Index > ChildCount())
    IndexError(u"Can't inset item " + Item->Name() + u" at #" + IntToStr(Index));
  FChildren.insert(FChildren.begin() + Index, Item);
  Item->FParentItem = this;
  RenumberChildren(Index);
  NotifyChildList(TChildListOperation::cloInserted, Index);
  ChildrenChanged();
}

void TVeskCustomRibbonItem::DeleteItem(int Index) {
  if (Index < 0 || Index >= ChildCount()) IndexError(u"Can't delete item at #" + IntToStr(Index));
  NotifyChildList(TChildListOperation::cloRemoving, Index);
  FChildren[static_cast<size_t>(Index)]->FParentItem = nullptr;
  FChildren[static_cast<size_t>(Index)]->FIndexInParent = -1;
  FChildren.erase(FChildren.begin() + Index);
  RenumberChildren(Index);
  NotifyChildList(TChildListOperation::cloRemoved, Index);
  ChildrenChanged();
}

void TVeskCustomRibbonItem::RemoveItem(TVeskCustomRibbonItem* Item) {
  // An item that is not a child here has the index -1 and is passed over in silence.
  const int Index = IndexOfItem(Item);
  if (Index >= 0) DeleteItem(Index);
}

void TVeskCustomRibbonItem::MoveItem(int FromIndex, int ToIndex) {
  if (FromIndex == ToIndex) return;
  if (ToIndex < 0 || ToIndex >= ChildCount())
    IndexError(u"Can't move item from #" + IntToStr(FromIndex) + u" to #" + IntToStr(ToIndex));
  TVeskCustomRibbonItem* Item = GetItem(FromIndex);
  LockTree();
  DeleteItem(FromIndex);
  InsertItem(ToIndex, Item);
  UnlockTree();
  NotifyChildList(TChildListOperation::cloMoved, FromIndex);
  ChildrenChanged();
}

void TVeskCustomRibbonItem::AddChild(TVeskCustomRibbonItem* Item) {
  CheckChildClass(Item);
  // Only this item's own notice of the insertion is held back: locking the whole subtree for
  // every child added made reading a chunk of n items take n * n steps.
  FTreeLocked = true;
  try {
    Item->FreeNotification(this);
    InsertItem(ChildCount(), Item);
  } catch (...) {
    FTreeLocked = false;
    throw;
  }
  FTreeLocked = false;
  NotifyChildList(TChildListOperation::cloAdded, ChildCount() - 1);
  ChildrenChanged();
}

void TVeskCustomRibbonItem::ChildrenChanged() {
  // A child come or gone moves what follows it (the tabs after a freed one, the items after an
  // inserted one): the ribbon lays out again, but not for a list that is being torn down.
  if (!InTeardown()) Changed(true);
}

void TVeskCustomRibbonItem::SetTreeLocked(bool Locked) {
  // A flag and not a count: locks do not nest, and the first unlock frees the whole subtree
  // whatever was locked before.
  FTreeLocked = Locked;
  for (TVeskCustomRibbonItem* Child : FChildren) Child->SetTreeLocked(Locked);
}

void TVeskCustomRibbonItem::LockTree() { SetTreeLocked(true); }
void TVeskCustomRibbonItem::UnlockTree() { SetTreeLocked(false); }

bool TVeskCustomRibbonItem::IsEffectivelyEnabled() const {
  // Looks at the item and two levels above it, which for a chunk item are its chunk and its tab.
  // The flags above are read each time, so a disabled tab silences its items without changing
  // their own Enabled.
  if (!FEnabled) return false;
  if (!FParentItem) return true;
  if (!FParentItem->FEnabled) return false;
  return !FParentItem->FParentItem || FParentItem->FParentItem->FEnabled;
}

bool TVeskCustomRibbonItem::InTeardown() const {
  const TVeskCustomRibbonItem* Top = this;
  for (const TVeskCustomRibbonItem* I = this; I; I = I->FParentItem) {
    if (I->IsDestroying()) return true;
    Top = I;
  }
  if (Owner() && Owner()->IsDestroying()) return true;
  const TVeskRibbonBase* Ribbon = Top->FOwnerRibbon;
  return Ribbon && (Ribbon->IsDestroying() || (Ribbon->Owner() && Ribbon->Owner()->IsDestroying()));
}

bool TVeskCustomRibbonItem::IsShownLarge() const {
  if (!FLarge) return false;
  // Stage 0 is the uncollapsed layout. At stage 1 only OnFirstCollapse decides and at stage 2 only
  // OnSecondCollapse: an item with icaNone for the first and icaShrink for the second is large at
  // stages 0 and 1 and small at 2.
  switch (FMetrics->Stage) {
    case 0: return true;
    case 1: return FOnFirstCollapse == TItemCollapseAction::icaNone;
    case 2: return FOnSecondCollapse == TItemCollapseAction::icaNone;
    default: return false;
  }
}

void TVeskCustomRibbonItem::Click() {
  if (!IsEffectivelyEnabled()) return;
  // The check's handler may free the item.
  const TComponentPtr<TVeskCustomRibbonItem> Alive(this);
  if (FAutoCheck) SetChecked(!FChecked);
  if (Alive) FEvents->DoClick();
}

void TVeskCustomRibbonItem::ShowDropDown() {
  // From here on the item is known to be enabled and to have a ribbon, so the cases below need not
  // ask again.
  if (!IsEffectivelyEnabled() || !GetRibbon()) return;
  TVeskRibbonBase* Ribbon = GetRibbon();
  switch (GetItemKind()) {
    case TRibbonItemKind::ikToolItem:
      if (Ribbon->ShowToolbar()) FEvents->OpenDropDown();
      return;
    case TRibbonItemKind::ikChunk: {
      auto* Chunk = static_cast<TVeskCustomRibbonChunk*>(this);
      // A chunk that is not collapsed shows its items already and has no popup to open.
      if (!Chunk->Collapsed || !Ribbon->Tabs()) return;
      // The popup belongs to a chunk on screen, so its tab is made current first. The index is
      // then compared again, and nothing opens if the ribbon did not take the change.
      Ribbon->SetTabIndex(Ribbon->Tabs()->IndexOfItem(FParentItem));
      // A left press on the collapsed chunk opens its popup.
      if (Ribbon->Tabs()->IndexOfItem(FParentItem) == Ribbon->TabIndex())
        FEvents->MouseDown(TMouseButton::mbLeft, {}, {FMetrics->Left, FMetrics->Top});
      return;
    }
    case TRibbonItemKind::ikChunkItem:
      if (auto* Chunk = As<TVeskCustomRibbonChunk>(FParentItem)) {
        // Inside a collapsed chunk the chunk's popup opens, not the item (unless it is open).
        if (!Chunk->ShownWhole()) {
          Chunk->ShowDropDown();
          return;
        }
        if (!Ribbon->Tabs()) return;
        // TabPos is -1 when the chunk hangs in no tab of this ribbon. The test below for 0 or more
        // keeps that from matching a TabIndex of -1 when no tab is current.
        const int TabPos = Ribbon->Tabs()->IndexOfItem(Chunk->ParentItem());
        Ribbon->SetTabIndex(TabPos);
        if (TabPos >= 0 && TabPos == Ribbon->TabIndex()) FEvents->OpenDropDown();
      }
      return;
    case TRibbonItemKind::ikTab:
      return;
  }
}

void TVeskCustomRibbonItem::ImageListChanged(TObject* Sender) {
  // The test of Sender keeps a null sender from matching an image list that was never set.
  if (Sender && Sender == FImages) Changed(true);
  // a large item's small images size its collapsed forms, shown or not
  else if (Sender && Sender == FSmallImages && FLarge) Changed(true);
}

void TVeskCustomRibbonItem::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // The copies the user put on the quick-access toolbar are the user's, not the description's.
  const TVeskRibbonBase* Ribbon = GetRibbon();
  for (TVeskCustomRibbonItem* Child : FChildren)
    if (!Ribbon || !Ribbon->QuickAccessOriginal(Child)) Proc(Child);
}

void TVeskCustomRibbonItem::SetChildOrder(TComponent* Child, int Order) {
  auto* Item = CheckedCast<TVeskCustomRibbonItem>(Child);
  // A component that is not a child here is ignored, but an Order out of range makes MoveItem
  // throw.
  const int Index = IndexOfItem(Item);
  if (Index >= 0) MoveItem(Index, Order);
}

/// Raises a clear error unless Item may be the ribbon's item at Index.
static void CheckRibbonPlace(const TVeskCustomRibbonItem* Item, int Index) {
  // A ribbon holds its tab collection and then its toolbar, nothing else; anything in their
  // place would leave the ribbon without tabs.
  const WideString Found = Item->ClassName();
  if (Index == 0 && !Item->InheritsFrom(TVeskRibbonTabs::StaticClass()))
    throw Exception(u"A ribbon's first item must be its tab collection (TVeskRibbonTabs), not a " + Found);
  if (Index == 1 && !Item->InheritsFrom(TVeskRibbonToolbar::StaticClass()))
    throw Exception(u"A ribbon's second item must be its toolbar (TVeskRibbonToolbar), not a " + Found);
  if (Index >= 2)
    throw Exception(u"A ribbon holds only its tab collection and its toolbar: a " + Found +
                    u" cannot be a third item");
}

void TVeskCustomRibbonItem::SetParentComponent(TComponent* Value) {
  // The old parent is left first, as InsertItem refuses an item that still has one. With a null
  // Value the item simply stays detached, and it also does so when the new parent refuses it.
  if (FParentItem) FParentItem->RemoveItem(this);
  if (auto* Item = As<TVeskCustomRibbonItem>(Value)) Item->AddChild(this);
  else if (auto* Host = dynamic_cast<IRibbonHost*>(Value)) {
    TVeskCustomRibbonItem* Root = Host->GetRootItem();
    // ChildCount is the place the item is about to take: the tab collection must come at 0 and the
    // toolbar at 1, so the order in which they are given matters. The test precedes AddChild, so a
    // refused item is never linked.
    CheckRibbonPlace(this, Root->ChildCount());
    Root->AddChild(this);
  }
}

TComponent* TVeskCustomRibbonItem::GetParentComponent() const {
  // The inverse of SetParentComponent: an item directly under the root names the ribbon as its
  // parent, and the root item itself stays out of sight.
  if (FParentItem && FParentItem->FOwnerRibbon) return FParentItem->FOwnerRibbon;
  return FParentItem;
}

void TVeskCustomRibbonItem::Notification(TComponent* Component, TOperation Operation) {
  TComponent::Notification(Component, Operation);
  if (Operation != TOperation::opRemove || !Component) return;
  if (Component->InheritsFrom(TImageList::StaticClass())) {
    auto* List = static_cast<TImageList*>(Component);
    // Separate tests rather than a chain, because one list may serve as large images, small images
    // and tooltip images at once, and each of those references has to go.
    if (FImages == List) SetImages(nullptr);
    if (FSmallImages == List) SetSmallImages(nullptr);
    for (TVeskSuperTooltip* Tip : {FSuperTooltip.get(), FComboSuperTooltip.get()})
      if (Tip && Tip->InfoImages() == List) Tip->SetInfoImages(nullptr);
  } else if (Component == FPopupMenu) {
    SetPopupMenu(nullptr);
  } else if (Component == FDropDownMenu) {
    SetDropDownMenu(nullptr);
  } else if (Component == FKeyTipWindow) {
    // The window is only forgotten here, since it is already on its way out.
    FKeyTipWindow = nullptr;
  }
}

// ---------------------------------------------------------------------------
// Item properties
// ---------------------------------------------------------------------------

void TVeskCustomRibbonItem::SetCaption(const WideString& V) {
  if (V == FCaption) return;
  FCaption = V;
  // The caption counts in the item's width, so the ribbon lays out again. An equal text returns
  // above and costs nothing.
  Changed(true);
  CaptionChanged();
}

void TVeskCustomRibbonItem::SetChecked(bool V) {
  if (V == FChecked) return;
  // FChecked is not written here. The events companion gets the request, so this may be called
  // only once AfterConstruction has made it.
  FEvents->SetChecked(V, true, false);
}

void TVeskCustomRibbonItem::SetComboPart(bool V) {
  if (V == FComboPart) return;
  FComboPart = V;
  Changed(true);
}

void TVeskCustomRibbonItem::SetComboPartLarge(bool V) {
  if (V == FComboPartLarge) return;
  FComboPartLarge = V;
  // Unlike ComboPart, this asks for no new layout.
  Changed(false);
}

void TVeskCustomRibbonItem::SetDisplayOptions(TItemDisplayOptions V) {
  if (V == FDisplayOptions) return;
  FDisplayOptions = V;
  Changed(true);
}

void TVeskCustomRibbonItem::SetDropDown(bool V) {
  if (V == FDropDown) return;
  FDropDown = V;
  Changed(true);
}

void TVeskCustomRibbonItem::SetEnabled(bool V) {
  if (V == FEnabled) return;
  FEnabled = V;
  // The children are not touched: they read this flag through IsEffectivelyEnabled whenever they
  // are asked.
  Changed(false);
  EnabledChanged();
}

void TVeskCustomRibbonItem::SetGroupWith(int V) {
  if (V == FGroupWith) return;
  FGroupWith = V;
  Changed(true);
}

void TVeskCustomRibbonItem::SetImageIndex(int V) {
  if (V == FImageIndex) return;
  // -1 means no image. Going from -1 to 3 or back may change the item's size, while 3 to 5 only
  // swaps the picture. This has to be worked out before the old index is overwritten.
  const bool SizeMayChange = FImageIndex == -1 || V == -1;
  FImageIndex = V;
  Changed(SizeMayChange);
}

void TVeskCustomRibbonItem::SetSmallImageIndex(int V) {
  if (V == FSmallImageIndex) return;
  // Small images count in the layout of large items only, the same rule as in ImageListChanged.
  const bool SizeMayChange = (FSmallImageIndex == -1 || V == -1) && FLarge;
  FSmallImageIndex = V;
  Changed(SizeMayChange);
}

void TVeskCustomRibbonItem::SetImages(TImageList* V) {
  if (V == FImages) return;
  // The order matters. The link leaves the old list first, the field is set next, and only then is
  // the old list released, because ReleaseReference compares it with the fields as they now stand.
  // An old list always has a link, since it was made when that list was set.
  TImageList* Old = FImages;
  if (Old) Old->UnRegisterChanges(FImagesLink.get());
  FImages = V;
  if (V) {
    V->RegisterChanges(ImagesLink(FImagesLink));
    V->FreeNotification(this);
  }
  ReleaseReference(Old);
  // A list without a valid index shows nothing, so it cannot change the size.
  Changed(FImageIndex >= 0);
}

void TVeskCustomRibbonItem::SetSmallImages(TImageList* V) {
  if (V == FSmallImages) return;
  TImageList* Old = FSmallImages;
  if (Old) Old->UnRegisterChanges(FSmallImagesLink.get());
  FSmallImages = V;
  if (V) {
    V->RegisterChanges(ImagesLink(FSmallImagesLink));
    V->FreeNotification(this);
  }
  ReleaseReference(Old);
  Changed(FSmallImageIndex >= 0 && FLarge);
}

void TVeskCustomRibbonItem::SetLarge(bool V) {
  if (V == FLarge) return;
  FLarge = V;
  // While a description is read, the stored CollapseToRow and Row are the item's own values,
  // and rewriting them here would lose whichever of them was read first.
  if (!IsLoading()) {
    // The old row becomes the row the item collapses to, and Row starts again at the first. The
    // fields are written directly, so the one Changed below covers all three values. Outside
    // loading, set Large before Row and CollapseToRow, or it will overwrite them.
    FCollapseToRow = FRow;
    FRow = TItemRow::irFirst;
  }
  Changed(true);
}

void TVeskCustomRibbonItem::SetRow(TItemRow V) {
  if (V == FRow) return;
  FRow = V;
  Changed(true);
}

void TVeskCustomRibbonItem::SetPopupMenu(TCustomPopupMenu* V) {
  if (V == FPopupMenu) return;
  TCustomPopupMenu* Old = FPopupMenu;
  // The field changes before ReleaseReference runs; otherwise the old menu would still be found in
  // use and its notification link would never go.
  FPopupMenu = V;
  if (V) V->FreeNotification(this);
  ReleaseReference(Old);
}

void TVeskCustomRibbonItem::SetDropDownMenu(TComponent* V) {
  if (V == FDropDownMenu) return;
  TComponent* Old = FDropDownMenu;
  // Follows the same order as SetPopupMenu, but takes any component and not just a popup menu.
  FDropDownMenu = V;
  if (V) V->FreeNotification(this);
  ReleaseReference(Old);
}

void TVeskCustomRibbonItem::ReleaseReference(TComponent* Old) {
  // One link stands for every reference to a component: it stays while any of them is left.
  if (!Old || Old == FImages || Old == FSmallImages || Old == FPopupMenu || Old == FDropDownMenu) return;
  // Reads the fields and not the SuperTooltip getters, which would make a tooltip only to find it
  // empty.
  for (const TVeskSuperTooltip* Tip : {FSuperTooltip.get(), FComboSuperTooltip.get()})
    if (Tip && Tip->InfoImages() == Old) return;
  Old->RemoveFreeNotification(this);
}

// Most items of a large ribbon never show a tooltip: each is made when first asked for.
static TVeskSuperTooltip* TooltipOnFirstUse(std::unique_ptr<TVeskSuperTooltip>& Tip, const TVeskCustomRibbonItem* Item) {
  // The getters are const, yet the tooltip needs a changeable owner, hence the cast. The item owns
  // what is made here and keeps it from then on.
  if (!Tip) Tip = std::make_unique<TVeskSuperTooltip>(const_cast<TVeskCustomRibbonItem*>(Item));
  return Tip.get();
}

// Never returns nullptr. Code that only wants to look should use SuperTooltipIfMade, which leaves
// an unused tooltip unmade.
TVeskSuperTooltip* TVeskCustomRibbonItem::SuperTooltip() const { return TooltipOnFirstUse(FSuperTooltip, this); }

TVeskSuperTooltip* TVeskCustomRibbonItem::ComboSuperTooltip() const {
  return TooltipOnFirstUse(FComboSuperTooltip, this);
}

// Fills the item's own tooltip from V, making it if need be; the pointer V is not kept here.
void TVeskCustomRibbonItem::SetSuperTooltip(const TVeskSuperTooltip* V) { SuperTooltip()->Assign(V); }

void TVeskCustomRibbonItem::SetComboSuperTooltip(const TVeskSuperTooltip* V) { ComboSuperTooltip()->Assign(V); }

// ---------------------------------------------------------------------------
// Item kinds
// ---------------------------------------------------------------------------

TVeskCustomRibbonToolItem::TVeskCustomRibbonToolItem(TComponent* AOwner) : TVeskCustomRibbonItem(AOwner) {
  // Must stay equal to ToolDisplay, the default that DefineToolItem publishes. If the two
  // differed, a value left out as a default would come back as something else.
  SetDisplayOptions({TItemDisplayOption::idoShowImage});
}

TVeskRibbonItemMetricsClass TVeskCustomRibbonToolItem::GetMetricsClass() const {
  return TVeskRibbonToolItemMetrics::Class();
}

TVeskCustomRibbonChunk::TVeskCustomRibbonChunk(TComponent* AOwner) : TVeskCustomRibbonItem(AOwner) {
  // A chunk always has a drop-down: its collapsed button opens the chunk popup.
  SetDropDown(true);
}

TVeskRibbonItemMetricsClass TVeskCustomRibbonChunk::GetMetricsClass() const { return TVeskRibbonChunkMetrics::Class(); }
TVeskRibbonItemEventsClass TVeskCustomRibbonChunk::GetEventsClass() const { return TVeskRibbonChunkEvents::Class(); }
TVeskRibbonItemPainterClass TVeskCustomRibbonChunk::GetPainterClass() const { return TVeskRibbonChunkPainter::Class(); }

void TVeskCustomRibbonChunk::SetHasDialog(bool V) {
  if (V == FHasDialog) return;
  // No Changed here: SetComboPart below asks for the new layout, because HasDialog and ComboPart
  // move together.
  FHasDialog = V;
  // The launcher is the chunk's split part.
  SetComboPart(V);
}

void TVeskCustomRibbonChunk::SetDialogEnabled(bool V) {
  if (V == FDialogEnabled) return;
  FDialogEnabled = V;
  Changed(false);
}

void TVeskCustomRibbonChunk::OpenDialog() {
  if (FHasDialog && OnOpenDialog && !InTeardown()) OnOpenDialog(this);
}

TVeskCustomRibbonTab::TVeskCustomRibbonTab(TComponent* AOwner) : TVeskCustomRibbonItem(AOwner) {
  // Tabs are an auto-checking radio group: checking one unchecks the others.
  SetAutoCheck(true);
  SetGroupIndex(1);
}

TVeskRibbonItemMetricsClass TVeskCustomRibbonTab::GetMetricsClass() const { return TVeskRibbonTabMetrics::Class(); }
TVeskRibbonItemEventsClass TVeskCustomRibbonTab::GetEventsClass() const { return TVeskRibbonTabEvents::Class(); }
TVeskRibbonItemPainterClass TVeskCustomRibbonTab::GetPainterClass() const { return TVeskRibbonTabPainter::Class(); }
// With this, CheckChildClass refuses to put an item straight into a tab: it has to go into a
// chunk.
const TClassInfo& TVeskCustomRibbonTab::GetChildClass() const { return TVeskCustomRibbonChunk::StaticClass(); }

void TVeskCustomRibbonTab::SetContextIndex(int V) {
  // Every negative value becomes -1, meaning no context. There is no upper limit here, so an index
  // may be set before its context exists; GetContextColor tests it against the count when it is
  // used.
  V = std::max(V, -1);
  if (V == FContextIndex) return;
  FContextIndex = V;
  Changed(false);
}

void TVeskCustomRibbonTab::SetVisible(bool V) {
  if (V == FVisible) return;
  FVisible = V;
  // A tab that appears or goes moves its neighbours, so the ribbon lays out again.
  Changed(true);
}

TVeskRibbonTabs::TVeskRibbonTabs(TComponent* AOwner)
    : TVeskRootItem(AOwner), FContexts(std::make_unique<TVeskRibbonContexts>(this)) {}

// Defined here and not in the class because deleting the contexts through unique_ptr needs their
// full type, which this file includes.
TVeskRibbonTabs::~TVeskRibbonTabs() = default;

const TClassInfo& TVeskRibbonTabs::GetChildClass() const { return TVeskCustomRibbonTab::StaticClass(); }

void TVeskRibbonTabs::SetContexts(const TVeskRibbonContexts* V) { FContexts->Assign(V); }

const TClassInfo& TVeskRibbonToolbar::GetChildClass() const { return TVeskCustomRibbonToolItem::StaticClass(); }

// A hidden tab still counts as visible while designing. A null tab counts as hidden.
bool IsTabVisible(const TVeskCustomRibbonTab* Tab) { return Tab && (Tab->Visible() || Tab->IsDesigning()); }

// Color is written only when the result is true, so a caller can put its fallback there
// beforehand.
bool GetContextColor(const TVeskCustomRibbonTab* Tab, TColor& Color) {
  if (!Tab) return false;
  TVeskRibbonBase* Ribbon = Tab->GetRibbon();
  if (!Ribbon || !Ribbon->Tabs()) return false;
  TVeskRibbonContexts* Contexts = Ribbon->Tabs()->Contexts();
  // With two contexts only 0 and 1 pass; -1 and an index whose context is gone give no color.
  if (Tab->ContextIndex() < 0 || Tab->ContextIndex() >= Contexts->Count()) return false;
  Color = ColorToRGB(Contexts->Items(Tab->ContextIndex())->Color());
  return true;
}

// ---------------------------------------------------------------------------
// Published properties
// ---------------------------------------------------------------------------

namespace {
using Item = TVeskCustomRibbonItem;
using B = TPropBuilder<Item>;
// The last argument of each Ord is the default the property is stored against. It has to match the
// value a new item starts with, or a changed value could be taken for the default and lost.
constexpr int64_t DefaultDisplay =
    TItemDisplayOptions{TItemDisplayOption::idoShowCaption, TItemDisplayOption::idoShowImage}.Bits();
constexpr int64_t ToolDisplay = TItemDisplayOptions{TItemDisplayOption::idoShowImage}.Bits();
constexpr int64_t First = static_cast<int64_t>(TItemRow::irFirst);

// Each of these helpers adds one property and returns the builder for chaining. Sharing them keeps
// a property's name and default the same in every item kind that publishes it.
B& Caption(B& b) { return b.Str("Caption", &Item::Caption, &Item::SetCaption); }
B& Checked(B& b) { return b.Ord("Checked", &Item::Checked, &Item::SetChecked, 0); }
B& Enabled(B& b) { return b.Ord("Enabled", &Item::Enabled, &Item::SetEnabled, 1); }
B& KeyTag(B& b) { return b.Str("KeyTag", &Item::KeyTag, &Item::SetKeyTag); }
B& Popup(B& b) { return b.Ref("PopupMenu", &Item::PopupMenu, &Item::SetPopupMenu); }
// A tooltip never asked for holds only defaults: the writer need not make it to find that out.
B& Tooltip(B& b) { return b.Sub("SuperTooltip", &Item::SuperTooltip).StoredIf(&Item::HasSuperTooltip); }
B& Row(B& b) { return b.Ord("Row", &Item::Row, &Item::SetRow, First); }
B& CollapseToRow(B& b) { return b.Ord("CollapseToRow", &Item::CollapseToRow, &Item::SetCollapseToRow, First); }
// The default for the first collapse only shrinks an item; that of SecondCollapse hides the
// caption as well. An item left at its defaults thus gets smaller in two steps.
B& FirstCollapse(B& b) {
  return b.Ord("OnFirstCollapse", &Item::OnFirstCollapse, &Item::SetOnFirstCollapse,
               static_cast<int64_t>(TItemCollapseAction::icaShrink));
}
B& SecondCollapse(B& b) {
  return b.Ord("OnSecondCollapse", &Item::OnSecondCollapse, &Item::SetOnSecondCollapse,
               static_cast<int64_t>(TItemCollapseAction::icaShrinkAndHideCaption));
}
B& Large(B& b) { return b.Ord("Large", &Item::Large, &Item::SetLarge, 0); }
B& Images(B& b) { return b.Ref("Images", &Item::Images, &Item::SetImages); }
B& ImageIndex(B& b) { return b.Ord("ImageIndex", &Item::ImageIndex, &Item::SetImageIndex, -1); }
B& MouseEvents(B& b) {
  // Returns the builder so that callers can chain OnClick and their other events behind these
  // three.
  return b.Event("OnMouseMove", &Item::OnMouseMove).Event("OnMouseDown", &Item::OnMouseDown).Event("OnMouseUp", &Item::OnMouseUp);
}

// The full set, which DefineToolItem takes over and cuts down. A property added here therefore
// appears on tool items too unless it is named in the Hide list there.
void DefineRibbonItem(TPropList& L) {
  B b(L);
  b.Ord("AllowAllUp", &Item::AllowAllUp, &Item::SetAllowAllUp, 0).Ord("AutoCheck", &Item::AutoCheck, &Item::SetAutoCheck, 0);
  Caption(b);
  Checked(b);
  CollapseToRow(b);
  // StoredIf belongs to the property named just before it, here the combo tooltip, so one that was
  // never made is not stored.
  b.Ord("ComboPart", &Item::ComboPart, &Item::SetComboPart, 0)
      .Ord("ComboPartLarge", &Item::ComboPartLarge, &Item::SetComboPartLarge, 0)
      .Sub("ComboSuperTooltip", &Item::ComboSuperTooltip)
      .StoredIf(&Item::HasComboSuperTooltip)
      .Ord("ComboTooltip", &Item::ComboTooltip, &Item::SetComboTooltip, 0)
      .Ord("DisplayOptions", &Item::DisplayOptions, &Item::SetDisplayOptions, DefaultDisplay)
      .Ord("DropDown", &Item::DropDown, &Item::SetDropDown, 0)
      .Ref("DropDownMenu", &Item::DropDownMenu, &Item::SetDropDownMenu);
  Enabled(b);
  b.Ord("GroupIndex", &Item::GroupIndex, &Item::SetGroupIndex, 0).Ord("GroupWith", &Item::GroupWith, &Item::SetGroupWith, 0);
  ImageIndex(b);
  Images(b);
  b.Ord("SmallImageIndex", &Item::SmallImageIndex, &Item::SetSmallImageIndex, -1)
      .Ref("SmallImages", &Item::SmallImages, &Item::SetSmallImages);
  KeyTag(b);
  Large(b);
  FirstCollapse(b);
  SecondCollapse(b);
  Popup(b);
  Row(b);
  b.Ord("ShortCut", &Item::ShortCut, &Item::SetShortCut, 0);
  Tooltip(b);
  b.Event("OnCheckedChanged", &Item::OnCheckedChanged).Event("OnDropDown", &Item::OnDropDown);
  MouseEvents(b).Event("OnClick", &Item::OnClick);
}

void DefineToolItem(TPropList& L) {
  B b(L);
  // TVeskRibbonToolItem does not descend from TVeskRibbonItem, so the list has to be brought in by
  // name. What is hidden concerns rows, size and collapsing, which have a meaning only inside a
  // chunk.
  b.Inherit(TVeskRibbonItem::StaticClass())
      .Hide({"CollapseToRow", "SmallImageIndex", "SmallImages", "Large", "OnFirstCollapse", "OnSecondCollapse", "Row"});
  // The inherited default also counts the caption, while the constructor of tool items turns on
  // the image alone.
  for (TPropInfo& P : L)
    if (P.Name == "DisplayOptions") P.OrdDefault = ToolDisplay;
}

void DefineToolSeparator(TPropList& L) {
  // Blank and CustomWidth are members of the separator class and need a builder of that type.
  // Range applies to CustomWidth, whose default of -1 lies within it.
  TPropBuilder<TVeskCustomRibbonSeparatorItem>(L)
      .Ord("Blank", &TVeskCustomRibbonSeparatorItem::Blank, &TVeskCustomRibbonSeparatorItem::SetBlank, 0)
      .Ord("CustomWidth", &TVeskCustomRibbonSeparatorItem::CustomWidth, &TVeskCustomRibbonSeparatorItem::SetCustomWidth, -1)
      .Range(-MaxCoord, MaxCoord);
}

void DefineSeparator(TPropList& L) {
  B b(L);
  // A separator in a chunk has everything a toolbar separator has, and its place in the chunk's
  // layout besides.
  b.Inherit(TVeskRibbonToolSeparatorItem::StaticClass());
  Large(b);
  Row(b);
  CollapseToRow(b);
}

// The chunk classes of check boxes and labels add their chunk-layout properties before the
// events of the tool class.
void AddBeforeEvents(TPropList& L, const TClassInfo& Base, void (*Extra)(B&)) {
  // Splits the base list in two and keeps the order within each half: Caption, OnClick, Enabled
  // with an extra Row becomes Caption, Enabled, Row, OnClick.
  TPropList Events;
  for (const TPropInfo& P : Base.Properties()) (P.Kind == TTypeKind::Method ? Events : L).push_back(P);
  B b(L);
  Extra(b);
  L.insert(L.end(), Events.begin(), Events.end());
}

void DefineToolCheckBox(TPropList& L) {
  B b(L);
  // The default is 1 here and 0 in DefineRibbonItem, so this property is spelled out in both
  // places instead of sharing a helper.
  b.Ord("AllowAllUp", &Item::AllowAllUp, &Item::SetAllowAllUp, 1);
  Caption(b);
  Checked(b);
  Enabled(b);
  b.Ord("GroupIndex", &Item::GroupIndex, &Item::SetGroupIndex, 0);
  KeyTag(b);
  Popup(b);
  b.Ord("ShortCut", &Item::ShortCut, &Item::SetShortCut, 0);
  Tooltip(b);
  b.Event("OnCheckedChanged", &Item::OnCheckedChanged);
  MouseEvents(b).Event("OnClick", &Item::OnClick);
}

void DefineCheckBox(TPropList& L) {
  // The lambda must stay without captures, since it is passed as a plain function pointer.
  AddBeforeEvents(L, TVeskRibbonToolCheckBoxItem::StaticClass(), [](B& b) {
    CollapseToRow(b);
    Row(b);
  });
}

void DefineToolLabel(TPropList& L) {
  // Labels publish no check, key tag, shortcut or drop-down properties, though the members exist
  // in the common base class.
  B b(L);
  Caption(b);
  b.Ord("DisplayOptions", &Item::DisplayOptions, &Item::SetDisplayOptions, DefaultDisplay);
  Enabled(b);
  ImageIndex(b);
  Images(b);
  Popup(b);
  Tooltip(b);
  MouseEvents(b).Event("OnClick", &Item::OnClick);
}

void DefineLabel(TPropList& L) {
  // Unlike a check box, a label also publishes what it does at each collapse step.
  AddBeforeEvents(L, TVeskRibbonToolLabelItem::StaticClass(), [](B& b) {
    CollapseToRow(b);
    FirstCollapse(b);
    SecondCollapse(b);
    Row(b);
  });
}

void DefineChunk(TPropList& L) {
  using C = TVeskCustomRibbonChunk;
  B b(L);
  Caption(b);
  // The chunk's own members need a builder of the chunk type. It writes to the same list as b, so
  // the properties stay in the order of these statements.
  TPropBuilder<C>(L)
      .Ord("Collapsable", &C::Collapsable, &C::SetCollapsable, 1)
      .Ord("CollapsePriority", &C::CollapsePriority, &C::SetCollapsePriority, 0)
      .Ord("DialogEnabled", &C::DialogEnabled, &C::SetDialogEnabled, 1)
      .Str("DialogKeyTag", &C::DialogKeyTag, &C::SetDialogKeyTag);
  Enabled(b);
  // ComboPart and DropDown are not published for chunks: the first follows HasDialog and the
  // second is set by the constructor.
  TPropBuilder<C>(L).Ord("HasDialog", &C::HasDialog, &C::SetHasDialog, 0);
  Images(b);
  ImageIndex(b);
  KeyTag(b);
  Popup(b);
  Tooltip(b);
  MouseEvents(b)
      .Event("OnClick", &Item::OnClick)
      .Event("OnContextPopup", &Item::OnContextPopup)
      .Event("OnOpenDialog", &Item::OnOpenDialog)
      .Event("OnDropDown", &Item::OnDropDown);
}

void DefineTab(TPropList& L) {
  using T = TVeskCustomRibbonTab;
  B b(L);
  Caption(b);
  Checked(b);
  // The default matches the -1 that SetContextIndex uses for no context. AutoCheck and GroupIndex
  // are left out, as the constructor fixes them for every tab.
  TPropBuilder<T>(L).Ord("ContextIndex", &T::ContextIndex, &T::SetContextIndex, -1);
  Enabled(b);
  KeyTag(b);
  TPropBuilder<T>(L).Ord("Visible", &T::Visible, &T::SetVisible, 1);
  MouseEvents(b)
      .Event("OnClick", &Item::OnClick)
      .Event("OnContextPopup", &Item::OnContextPopup)
      .Event("OnCheckedChanged", &Item::OnCheckedChanged);
}

void DefineTabs(TPropList& L) {
  // Published as a collection, so the contexts are handled entry by entry and not as one plain
  // sub-object.
  TPropBuilder<TVeskRibbonTabs>(L).Sub("Contexts", &TVeskRibbonTabs::Contexts, TTypeKind::Collection);
}

// For classes that only serve as bases or have nothing of their own to publish.
void DefineNothing(TPropList&) {}
}  // namespace

// Each line ties a class to its parent and to the function that lists its properties. The parent
// given here has to be the real base class, because CheckChildClass, CheckRibbonPlace and the
// roles in the accessibility tree all rest on InheritsFrom.
VESK_IMPLEMENT_COMPONENT(TVeskCustomRibbonItem, TComponent, DefineNothing)
VESK_IMPLEMENT_COMPONENT(TVeskRibbonItem, TVeskCustomRibbonItem, DefineRibbonItem)
VESK_IMPLEMENT_COMPONENT(TVeskCustomRibbonToolItem, TVeskCustomRibbonItem, DefineNothing)
VESK_IMPLEMENT_COMPONENT(TVeskRibbonToolItem, TVeskCustomRibbonToolItem, DefineToolItem)
VESK_IMPLEMENT_COMPONENT(TVeskCustomRibbonChunk, TVeskCustomRibbonItem, DefineNothing)
VESK_IMPLEMENT_COMPONENT(TVeskRibbonChunk, TVeskCustomRibbonChunk, DefineChunk)
VESK_IMPLEMENT_COMPONENT(TVeskCustomRibbonTab, TVeskCustomRibbonItem, DefineNothing)
VESK_IMPLEMENT_COMPONENT(TVeskRibbonTab, TVeskCustomRibbonTab, DefineTab)
VESK_IMPLEMENT_COMPONENT(TVeskRootItem, TVeskCustomRibbonItem, DefineNothing)
VESK_IMPLEMENT_COMPONENT(TVeskRibbonTabs, TVeskRootItem, DefineTabs)
VESK_IMPLEMENT_COMPONENT(TVeskRibbonToolbar, TVeskRootItem, DefineNothing)
VESK_IMPLEMENT_COMPONENT(TVeskCustomRibbonSeparatorItem, TVeskCustomRibbonToolItem, DefineNothing)
VESK_IMPLEMENT_COMPONENT(TVeskRibbonToolSeparatorItem, TVeskCustomRibbonSeparatorItem, DefineToolSeparator)
VESK_IMPLEMENT_COMPONENT(TVeskRibbonSeparatorItem, TVeskRibbonToolSeparatorItem, DefineSeparator)
VESK_IMPLEMENT_COMPONENT(TVeskCustomRibbonCheckBoxItem, TVeskCustomRibbonToolItem, DefineNothing)
VESK_IMPLEMENT_COMPONENT(TVeskRibbonToolCheckBoxItem, TVeskCustomRibbonCheckBoxItem, DefineToolCheckBox)
VESK_IMPLEMENT_COMPONENT(TVeskRibbonCheckBoxItem, TVeskRibbonToolCheckBoxItem, DefineCheckBox)
VESK_IMPLEMENT_COMPONENT(TVeskCustomRibbonLabelItem, TVeskCustomRibbonToolItem, DefineNothing)
VESK_IMPLEMENT_COMPONENT(TVeskRibbonToolLabelItem, TVeskCustomRibbonLabelItem, DefineToolLabel)
VESK_IMPLEMENT_COMPONENT(TVeskRibbonLabelItem, TVeskRibbonToolLabelItem, DefineLabel)

}  // namespace vesk
