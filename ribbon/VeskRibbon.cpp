// Sections: ribbon control base · the placed ribbon · class registration.

#include <VeskRibbon/VeskRibbon.h>

#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Platform.h>
#include <VeskRibbon/TBItem.h>
#include <VeskRibbon/TBXVeskRibbonTheme.h>
#include <VeskRibbon/VeskRibbonDropMenu.h>
#include <VeskRibbon/vskTBXItems.h>
#include <VeskRibbon/VeskGraphUtils.h>
#include <VeskRibbon/VeskRibbonAccessibility.h>
#include <VeskRibbon/VeskRibbonApplicationMenu.h>
#include <VeskRibbon/VeskRibbonColorsManager.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonEditItems.h>
#include <VeskRibbon/VeskRibbonItems.h>
#include <VeskRibbon/VeskRibbonPainters.h>
#include <VeskRibbon/VeskRibbonTabContexts.h>
#include <VeskRibbon/VeskSuperTooltips.h>

#include <algorithm>

namespace vesk {

// ---------------------------------------------------------------------------
// Ribbon control base
// ---------------------------------------------------------------------------

static void DefineRibbonBase(TPropList& L) {
  TPropBuilder<TVeskRibbonBase>(L).Inherit(TComponent::StaticClass());
  PublishControlProps(L, {"Left", "Top", "Width"});
  TPropBuilder<TVeskRibbonBase>(L)
      .Ord("Height", &TVeskRibbonBase::StreamedHeight, &TVeskRibbonBase::SetStreamedHeight, std::nullopt)
      .Range(-MaxCoord, MaxCoord)
      .Ord("TabIndex", &TVeskRibbonBase::TabIndex, &TVeskRibbonBase::SetTabIndex, 0)
      .Ord("ProcessShortCuts", &TVeskRibbonBase::ProcessShortCuts, &TVeskRibbonBase::SetProcessShortCuts, 0);
}
VESK_IMPLEMENT_COMPONENT(TVeskRibbonBase, TCustomControl, DefineRibbonBase)

TVeskRibbonBase::TVeskRibbonBase(TComponent* AOwner) : TCustomControl(AOwner) {
  // A program that never started the suite still gets a working ribbon.
  InitializeRibbonSuite();
  SetDoubleBuffered(true);
  SetSizePolicy(TSizePolicy::spExpanding, TSizePolicy::spFixed);
  SetControlStyle((ControlStyle() + TControlStyle{TControlStyleFlag::csCaptureMouse, TControlStyleFlag::csOpaque}) -
                  TControlStyle{TControlStyleFlag::csAcceptsControls, TControlStyleFlag::csSetCaption});
  SetTabStop(true);
  FThemeRepainter = std::make_unique<TThemeRepainter>(this);
}

void TVeskRibbonBase::AfterConstruction() {
  // The class-returning operations answer for the finished object only.
  FRootItem = static_cast<TVeskRootItem*>(GetRootItemClass().CreateComponent(this));
  FRootItem->SetOwnerRibbon(this);
  FRibbonMetrics = GetRibbonMetricsClass()(this);
  FRibbonEvents = GetRibbonEventsClass()(this);
  FApplicationButtonItem = TVeskRibbonApplicationButtonItem::Create(nullptr);
  FApplicationButtonItem->SetOwnerRibbon(this);
  FApplicationButton = std::make_unique<TVeskRibbonApplicationButton>(this, FApplicationButtonItem);
  TCustomControl::AfterConstruction();
  // Never lower than the minimum, also before anyone sets the bounds.
  KeepMinimumHeight();
  FConstructed = true;
}

TVeskRibbonBase::~TVeskRibbonBase() {
  // Assistive technology lets go of the tree before the items go.
  FAccessible.reset();
  if (FDropMenu) FDropMenu->Free();
  SetState(TComponentStateFlag::csDestroying, true);
  ReleaseKeyboard();
  FApplicationButton.reset();
  if (FApplicationButtonItem) FApplicationButtonItem->Free();
  FApplicationButtonItem = nullptr;
  FRibbonMetrics.reset();
  FRibbonEvents.reset();
  if (FRootItem) FRootItem->Free();
}

const TClassInfo& TVeskRibbonBase::GetRootItemClass() const { return TVeskRootItem::StaticClass(); }

TVeskRibbonMetricsClass TVeskRibbonBase::GetRibbonMetricsClass() const {
  return &CreateRibbonCompanion<TVeskRibbonMetrics, TVeskRibbonMetrics>;
}

TVeskRibbonEventsClass TVeskRibbonBase::GetRibbonEventsClass() const {
  return &CreateRibbonCompanion<TVeskRibbonEvents, TVeskRibbonEvents>;
}

void TVeskRibbonBase::ItemChanged(bool Relayout, TRibbonItemKind ItemKind, TVeskCustomRibbonItem* Item) {
  if (Relayout) MetricsChanged();
  if (!IsLoading() && !IsDestroying()) Invalidate();
}

void TVeskRibbonBase::ChildListChanged(TChildListOperation Operation, TVeskCustomRibbonItem* Child) {
  MetricsChanged();
  if (!IsLoading() && !IsDestroying()) Invalidate();
}

void TVeskRibbonBase::ContextChanged(int Index) {
  MetricsChanged();
  if (!IsLoading() && !IsDestroying()) Invalidate();
}

void TVeskRibbonBase::EnsureRootItems() const {
  // The reader starts loading only after construction, so the sizing within construction
  // must not create them.
  if (FRootItemsSettled || !FConstructed || IsLoading() || IsDestroying()) return;
  // Root items placed by hand count as made: freeing them later leaves the ribbon without.
  FRootItemsSettled = true;
  if (FRootItem->ChildCount() != 0) return;
  const_cast<TVeskRibbonBase*>(this)->CreateDefaultRootItems();
}

TVeskRibbonTabs* TVeskRibbonBase::Tabs() const {
  EnsureRootItems();
  if (FTabsItem) return FTabsItem;
  if (FRootItem && FRootItem->ChildCount() >= 1) return As<TVeskRibbonTabs>(FRootItem->GetItem(0));
  return nullptr;
}

TVeskRibbonToolbar* TVeskRibbonBase::Toolbar() const {
  EnsureRootItems();
  if (FToolbarItem) return FToolbarItem;
  if (FRootItem && FRootItem->ChildCount() >= 2) return As<TVeskRibbonToolbar>(FRootItem->GetItem(1));
  return nullptr;
}

bool TVeskRibbonBase::IsValidTabIndex(int Index) const {
  TVeskRibbonTabs* T = Tabs();
  return T && Index >= 0 && Index < T->ChildCount();
}

void TVeskRibbonBase::SetTabIndex(int V) {
  if (V == FTabIndex || V < 0) return;
  const int Old = FTabIndex;
  FTabIndex = V;
  // A streamed index survives while the tabs do not exist yet.
  if (!IsValidTabIndex(V)) return;
  auto* Tab = static_cast<TVeskCustomRibbonTab*>(Tabs()->GetItem(V));
  if (IsTabVisible(Tab)) {
    // The chunks of the tab that goes out of view hear no more of the pointer: a press on
    // them would wait for a release that never reaches them, and a hot one would stay lit.
    if (IsValidTabIndex(Old) && Old != V && !IsLoading() && !IsDestroying()) {
      // A tab being freed takes its chunks along.
      TVeskCustomRibbonItem* Hidden = Tabs()->GetItem(Old);
      if (!Hidden->InTeardown())
        for (int K = 0; K < Hidden->ChildCount(); ++K) Hidden->GetItem(K)->Events()->CancelPress();
    }
    // The tips of the tab left behind would stay on screen over the new one: another tab
    // than a tab's tag selects ends key-tip mode.
    if (FKeyTipLevel > 0 && !FKeyTipSelectsTab) ExitKeyTips();
    LayoutParts({TRibbonLayoutPart::lpChunkItems});
    LayoutParts({TRibbonLayoutPart::lpChunks});
    Tab->SetChecked(true);
    // A tab scrolled out of the strip comes into view as it becomes current.
    if (FRibbonMetrics->ScrollIntoView(Tab)) Invalidate();
  } else {
    FTabIndex = Old;
  }
}

void TVeskRibbonBase::SetFirstTabIndent(int V) {
  V = std::clamp(V, 0, static_cast<int>(MaxCoord));
  if (V == FFirstTabIndent) return;
  FFirstTabIndent = V;
  ItemChanged(true, TRibbonItemKind::ikTab, nullptr);
}

int TVeskRibbonBase::TabStripIndent() const {
  const TVeskRibbonApplicationButtonItem* App = FApplicationButtonItem;
  if (!App || !App->Shown()) return FFirstTabIndent;
  return std::max(FFirstTabIndent, App->Metrics()->Right() + TVeskRibbonApplicationButtonMetrics::TabGap);
}

void TVeskRibbonBase::SetApplicationButton(const TVeskRibbonApplicationButton* V) {
  if (V && FApplicationButton) FApplicationButton->Assign(V);
}

void TVeskRibbonBase::SetApplicationMenu(TVeskRibbonApplicationMenu* V) {
  if (V == FApplicationMenu) return;
  if (FApplicationMenu) FApplicationMenu->RemoveFreeNotification(this);
  FApplicationMenu = V;
  if (V) V->FreeNotification(this);
}

void TVeskRibbonBase::ShowApplicationMenu(bool SelectFirst) {
  if (!FApplicationMenu || !FApplicationButtonItem || IsDestroying()) return;
  if (FApplicationButtonItem->Shown()) {
    static_cast<TVeskRibbonApplicationButtonEvents*>(FApplicationButtonItem->Events())->SelectFirstNext = SelectFirst;
    FApplicationButtonItem->Events()->OpenDropDown();
    return;
  }
  // Without the button the menu opens under the start of the tab strip.
  const TPoint At = ClientToScreen({TVeskRibbonApplicationButtonMetrics::ButtonLeft, TopStripHeight + 1});
  FApplicationMenu->PopupBelow(Rect(At.X, At.Y - 1, At.X, At.Y), SelectFirst);
}

void TVeskRibbonBase::SetShowTabs(bool V) { SetStripFlag(FShowTabs, V); }

void TVeskRibbonBase::SetShowToolbar(bool V) { SetStripFlag(FShowToolbar, V); }

void TVeskRibbonBase::SetStripFlag(bool& Flag, bool V) {
  if (V == Flag) return;
  // A description holds the height that goes with its flags: reading only stores them.
  if (IsLoading()) {
    Flag = V;
    return;
  }
  const bool Before = FShowTabs || FShowToolbar;
  Flag = V;
  const bool After = FShowTabs || FShowToolbar;
  // Minimised, the strip stays as high: the height taken back follows.
  if (FMinimized) {
    if (Before != After) FExpandedHeight = std::max(ExpandedHeight() + (After ? TopStripHeight : -TopStripHeight), 0);
    ItemChanged(true, TRibbonItemKind::ikTab, nullptr);
    return;
  }
  // The top strip appears or goes: the control grows or shrinks by it, which lays out again.
  if (Before != After) SetHeight(Height() + (After ? TopStripHeight : -TopStripHeight));
  else ItemChanged(false, TRibbonItemKind::ikTab, nullptr);
}

void TVeskRibbonBase::LayoutParts(TRibbonLayoutParts Parts) {
  if (FLayoutHold > 0) {
    FLayoutPending = true;
    return;
  }
  FRibbonMetrics->Measure(Parts, Canvas());
  FRibbonMetrics->Arrange(Parts);
  if (Parts.Contains(TRibbonLayoutPart::lpChunks)) ChunksLaidOut();
  // The preferred size follows the chunks and the height.
  PreferredSizeChanged();
}

void TVeskRibbonBase::ChunksLaidOut() {
  TVeskRibbonTabs* T = Tabs();
  if (!T || IsLoading() || IsDestroying()) return;
  for (int I = 0; I < T->ChildCount(); ++I) {
    TVeskCustomRibbonItem* Tab = T->GetItem(I);
    for (int K = 0; K < Tab->ChildCount(); ++K) {
      TVeskCustomRibbonChunk* Chunk = AsChunk(Tab->GetItem(K));
      if (!Chunk) continue;
      TVeskCustomRibbonItemEvents* E = Chunk->Events();
      // A popup shows a collapsed chunk of the current tab: once the chunk shows whole in the
      // ribbon, or its tab is out of view, the popup closes before its items show twice.
      if (Chunk->PopupOpen() && (!Chunk->Collapsed || I != FTabIndex)) {
        Chunk->ClosePopup();
        continue;
      }
      // A chunk that changed its form keeps only a state that form has (a launcher lit as the
      // chunk collapsed would leave the button without a face); only the current tab's chunks
      // were laid out.
      if (I == FTabIndex && !E->DroppedDown && !E->GetAllowedStates().Contains(E->State))
        E->SetState(E->MouseInside ? TRibbonItemState::risHot : TRibbonItemState::risNormal);
    }
  }
  // An open field editor follows its field, or closes with it.
  TVeskCustomRibbonEditItem::FieldsLaidOut(this);
}

void TVeskRibbonBase::Relayout() {
  MetricsChanged();
  if (FLayoutHold > 0) {
    FLayoutPending = true;
    return;
  }
  if (!Tabs() || !Toolbar()) return;
  LayoutParts({TRibbonLayoutPart::lpTabs, TRibbonLayoutPart::lpToolbar});
  LayoutParts({TRibbonLayoutPart::lpChunkItems});
  LayoutParts({TRibbonLayoutPart::lpChunks});
  FMeasured = true;
  FMeasuredTab = FRibbonMetrics->CurrentTab();
  FMeasuredBandTop = FRibbonMetrics->GetChunkBandTop();
  // Captions, items or tabs may have changed: their automatic tags follow.
  UpdateAutoKeyTags();
}

void TVeskRibbonBase::EndLayoutHold() {
  if (FLayoutHold == 0 || --FLayoutHold > 0 || !FLayoutPending) return;
  FLayoutPending = false;
  if (IsLoading() || IsDestroying()) return;
  Relayout();
  Invalidate();
}

void TVeskRibbonBase::RelayoutForWidth() {
  if (FLayoutHold > 0) {
    MetricsChanged();
    FLayoutPending = true;
    return;
  }
  if (!FMeasured || !Tabs() || !Toolbar() || FMeasuredTab != FRibbonMetrics->CurrentTab() ||
      FMeasuredBandTop != FRibbonMetrics->GetChunkBandTop()) {
    Relayout();
    return;
  }
  FRibbonMetrics->FitToWidth(Canvas());
  ChunksLaidOut();
  PreferredSizeChanged();
}

WideString TVeskRibbonBase::UniqueComponentName(const WideString& ClassName) const {
  const WideString Base = ClassName.empty() ? WideString() : ClassName.substr(1);
  auto Taken = [this](const WideString& Candidate) {
    if (FindComponent(Candidate)) return true;
    for (TComponent* O = Owner(); O; O = O->Owner())
      if (O->FindComponent(Candidate)) return true;
    return false;
  };
  for (int N = 1;; ++N) {
    WideString Candidate = Base + IntToStr(N);
    if (!Taken(Candidate)) return Candidate;
  }
}

int TVeskRibbonBase::MinimumHeight() const {
  if (FMinimized) return MinimizedHeight;
  return FShowTabs || FShowToolbar ? MinHeightWithStrip : MinHeightWithoutStrip;
}

int TVeskRibbonBase::ExpandedHeight() const {
  if (!FMinimized) return Height();
  return std::max(FExpandedHeight, FShowTabs || FShowToolbar ? MinHeightWithStrip : MinHeightWithoutStrip);
}

void TVeskRibbonBase::SetStreamedHeight(int V) {
  if (FMinimized && !IsLoading()) FExpandedHeight = std::clamp(V, 0, static_cast<int>(MaxCoord));
  else SetHeight(V);
}

void TVeskRibbonBase::SetMinimized(bool V) {
  if (V == FMinimized) return;
  // A description holds the height that goes with the flag; Loaded settles it.
  if (IsLoading()) {
    FMinimized = V;
    return;
  }
  CloseTabPopup();
  const TComponentPtr<TVeskRibbonBase> Alive(this);
  if (V) {
    FExpandedHeight = Height();
    FMinimized = true;
    SetHeight(MinimizedHeight);
  } else {
    const int Back = ExpandedHeight();
    FMinimized = false;
    FExpandedHeight = 0;
    SetHeight(Back);
  }
  if (!Alive) return;
  // The chunks show or go, and the preferred height follows the height.
  ItemChanged(true, TRibbonItemKind::ikTab, nullptr);
  PreferredSizeChanged();
  if (!IsDestroying()) MinimizedChanged();
}

void TVeskRibbonBase::SetShowMinimizeButton(bool V) {
  if (V == FShowMinimizeButton) return;
  FShowMinimizeButton = V;
  // Set before the tab collection exists, it only waits for the first layout.
  if (FRootItemsSettled) ItemChanged(true, TRibbonItemKind::ikToolItem, nullptr);
  else MetricsChanged();
}

TRect TVeskRibbonBase::MinimizeButtonRect() const {
  enum { ButtonTop = 3, ButtonBottom = 21, RightGap = 1 };
  if (!FShowMinimizeButton || !(FShowTabs || FShowToolbar)) return {};
  return {Width() - RightGap - MinimizeButtonWidth, ButtonTop, Width() - RightGap, ButtonBottom};
}

void TVeskRibbonBase::CreateDefaultRootItems() {
  FRootItemsSettled = true;
  auto* TabsItem = TVeskRibbonTabs::Create(Owner());
  TabsItem->SetName(UniqueComponentName(TabsItem->ClassName()));
  FTabsItem = TabsItem;
  FRootItem->AddChild(TabsItem);
  CreateDefaultToolbar();
  WatchRootItems();
}

void TVeskRibbonBase::CreateDefaultToolbar() {
  auto* ToolbarItem = TVeskRibbonToolbar::Create(Owner());
  ToolbarItem->SetName(UniqueComponentName(ToolbarItem->ClassName()));
  FToolbarItem = ToolbarItem;
  FRootItem->AddChild(ToolbarItem);
}

void TVeskRibbonBase::WatchRootItems() {
  // The two items belong to the form, which may free them before the ribbon (in reverse order
  // of creation); a layout pass in between must not reach them through the cache.
  if (FTabsItem) FTabsItem->FreeNotification(this);
  if (FToolbarItem) FToolbarItem->FreeNotification(this);
}

void TVeskRibbonBase::Notification(TComponent* Component, TOperation Operation) {
  TCustomControl::Notification(Component, Operation);
  if (Operation != TOperation::opRemove) return;
  if (Component == FTabsItem) FTabsItem = nullptr;
  if (Component == FToolbarItem) FToolbarItem = nullptr;
  if (Component == FFocusItem) FFocusItem = nullptr;
  if (Component == FApplicationMenu) FApplicationMenu = nullptr;
  if (Component == FCustomizePopup) FCustomizePopup = nullptr;
  QuickAccessItemGone(Component);
}

TVeskRibbonAccessible* TVeskRibbonBase::Accessible() {
  if (!FAccessible) FAccessible = std::make_unique<TVeskRibbonAccessible>(this);
  return FAccessible.get();
}

void TVeskRibbonBase::CreateWnd() {
  TCustomControl::CreateWnd();
  // The ribbon's drop-downs open through its one drop menu, made with its window.
  if (!FDropMenu) FDropMenu = TVeskRibbonDropMenu::Create(this);
  EnsureRootItems();
}

void TVeskRibbonBase::Loaded() {
  TCustomControl::Loaded();
  // A minimised ribbon read with a larger height takes that height back when it expands.
  if (FMinimized && Height() > MinimizedHeight) {
    FExpandedHeight = Height();
    SetHeight(MinimizedHeight);
  }
  KeepMinimumHeight();
  FRootItemsSettled = true;
  if (FRootItem->ChildCount() == 0) {
    CreateDefaultRootItems();
  } else {
    FTabsItem = As<TVeskRibbonTabs>(FRootItem->GetItem(0));
    // A description may hold the tabs alone: the toolbar is then the one a ribbon made in
    // code has.
    if (FRootItem->ChildCount() < 2) CreateDefaultToolbar();
    else FToolbarItem = As<TVeskRibbonToolbar>(FRootItem->GetItem(1));
    WatchRootItems();
  }
  // A streamed TabIndex names the current tab; it shows as selected even when the
  // description checked no tab.
  if (IsValidTabIndex(FTabIndex)) {
    TVeskCustomRibbonItem* Current = Tabs()->GetItem(FTabIndex);
    if (!Current->Checked() && IsTabVisible(static_cast<TVeskCustomRibbonTab*>(Current))) Current->SetChecked(true);
  }
}

void TVeskRibbonBase::Resize() {
  TCustomControl::Resize();
  // While reading, the strip flags that set the minimum may still follow: Loaded keeps it.
  if (!IsLoading()) KeepMinimumHeight();
}

TSize TVeskRibbonBase::PreferredSize() const {
  int Full = 0, Narrowest = 0;
  FRibbonMetrics->ChunkBandWidths(Full, Narrowest);
  return {Full + TVeskRibbonMetrics::ChunkBandMarginsWidth(), std::max(Height(), MinimumHeight())};
}

TSize TVeskRibbonBase::MinimumPreferredSize() const {
  int Full = 0, Narrowest = 0;
  FRibbonMetrics->ChunkBandWidths(Full, Narrowest);
  return {Narrowest + TVeskRibbonMetrics::ChunkBandMarginsWidth(), MinimumHeight()};
}

void TVeskRibbonBase::KeepMinimumHeight() {
  // Setting the height resizes again, which lays out again.
  if (Height() < MinimumHeight()) SetHeight(MinimumHeight());
}

// A press puts the keyboard out of use: the item holding the keys stops looking hot (before
// the press, which may show it pressed) until a key is used again. While the keys are in use,
// the pointer passing over the ribbon leaves their item lit, and so does the end of a
// drop-down opened by a press when a key took it over (Escape in a chunk popup hands the keys
// to the chunk).
// What the items do with the pointer (a click, a popup's loop) may free the ribbon.
void TVeskRibbonBase::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // A press on a scroll arrow scrolls its tab strip or chunk band by one tab or chunk.
  TVeskRibbonMetrics::TScrollPart Part;
  int Way = 0;
  if (Button == TMouseButton::mbLeft && FRibbonMetrics->ScrollArrowAt({X, Y}, Part, Way)) {
    if (FRibbonMetrics->ScrollBy(Part, Way)) Invalidate();
    TCustomControl::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (Button == TMouseButton::mbLeft && MinimizeButtonRect().Contains({X, Y})) {
    SetMinimized(!FMinimized);
    return;
  }
  // A double click on a tab minimises the ribbon or brings it back.
  if (Button == TMouseButton::mbLeft && Shift.Contains(TShiftStateFlag::ssDouble))
    if (TVeskCustomRibbonItem* Hit = FRibbonEvents->FindItemAt({X, Y}); Hit && Hit->GetItemKind() == TRibbonItemKind::ikTab) {
      SetMinimized(!FMinimized);
      return;
    }
  const TComponentPtr<TVeskRibbonBase> Alive(this);
  SetKeyboardInUse(false);
  FRibbonEvents->MouseDown(Button, Shift, {X, Y});
  if (!Alive) return;
  ShowFocusLook();
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TVeskRibbonBase::MouseMove(TShiftState Shift, int X, int Y) {
  const TComponentPtr<TVeskRibbonBase> Alive(this);
  FRibbonEvents->MouseMove(Shift, {X, Y});
  if (!Alive) return;
  ShowFocusLook();
  TCustomControl::MouseMove(Shift, X, Y);
}

void TVeskRibbonBase::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TComponentPtr<TVeskRibbonBase> Alive(this);
  FRibbonEvents->MouseUp(Button, Shift, {X, Y});
  if (!Alive) return;
  ShowFocusLook();
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TVeskRibbonBase::MouseEnter() {
  TCustomControl::MouseEnter();
  FRibbonEvents->MouseEnter();
}

namespace {

// Whether Item or one of its items (and theirs: a tab's chunks hold items) is running its
// drop-down, a menu or a chunk's popup.
bool DropDownRuns(const TVeskCustomRibbonItem* Item) {
  if (!Item) return false;
  for (int K = 0; K < Item->ChildCount(); ++K) {
    const TVeskCustomRibbonItem* Child = Item->GetItem(K);
    if (Child->Events()->InDropDown) return true;
    for (int L = 0; L < Child->ChildCount(); ++L) {
      const TVeskCustomRibbonItem* Inner = Child->GetItem(L);
      if (Inner->Events()->InDropDown) return true;
      for (int M = 0; M < Inner->ChildCount(); ++M)
        if (Inner->GetItem(M)->Events()->InDropDown) return true;
    }
  }
  return false;
}

}  // namespace

void TVeskRibbonBase::MouseLeave() {
  // The leave is the pointer's own, whatever the cursor's place reads now (synthetic input
  // and a window system's late delivery move the one without the other); key-tip and hint
  // windows over the ribbon let the pointer through, so they cause none. A drop-down's menu
  // or popup takes the pointer without it leaving: the drop-down's end sets the states.
  if (DropDownRuns(Toolbar()) || DropDownRuns(Tabs())) return;
  TCustomControl::MouseLeave();
  FWheelRemainder = 0;
  FRibbonEvents->MouseLeave();
  ShowFocusLook();
}

void TVeskRibbonBase::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // A ribbon that is itself the root of a description also holds the components it owns that
  // have no parent, as a form does: the image lists and menus its items refer to.
  if (Root == this)
    for (int I = 0; I < ComponentCount(); ++I)
      if (TComponent* C = Components(I); !C->HasParent() && C != FDropMenu) Proc(C);
  FRootItem->GetChildren(Proc, Root);
  TCustomControl::GetChildren(Proc, Root);
}

void TVeskRibbonBase::SetChildOrder(TComponent* Child, int Order) {
  if (As<TVeskCustomRibbonItem>(Child)) FRootItem->SetChildOrder(Child, Order);
}

// ---------------------------------------------------------------------------
// The placed ribbon
// ---------------------------------------------------------------------------

static void DefineRibbon(TPropList& L) {
  TPropBuilder<TVeskRibbon>(L).Inherit(TVeskRibbonBase::StaticClass());
  PublishControlProps(L, {"Align", "Anchors"});
  TPropBuilder<TVeskRibbon>(L)
      .Ord("FirstTabIndent", &TVeskRibbon::FirstTabIndent, &TVeskRibbon::SetFirstTabIndent, TVeskRibbon::DefaultFirstTabIndent)
      .Range(-MaxCoord, MaxCoord)
      .Ord("ShowTabs", &TVeskRibbon::ShowTabs, &TVeskRibbon::SetShowTabs, 1)
      .Ord("ShowToolbar", &TVeskRibbon::ShowToolbar, &TVeskRibbon::SetShowToolbar, 1)
      .Ord("AutoKeyTips", &TVeskRibbon::AutoKeyTips, &TVeskRibbon::SetAutoKeyTips, 0)
      .Ord("Minimized", &TVeskRibbon::Minimized, &TVeskRibbon::SetMinimized, 0)
      .Ord("ShowMinimizeButton", &TVeskRibbon::ShowMinimizeButton, &TVeskRibbon::SetShowMinimizeButton, 0)
      .Ord("FollowPalette", &TVeskRibbon::FollowPalette, &TVeskRibbon::SetFollowPalette, 0)
      .Sub("ApplicationButton", &TVeskRibbon::ApplicationButton)
      .Ref("ApplicationMenu", &TVeskRibbon::ApplicationMenu, &TVeskRibbon::SetApplicationMenu)
      .Ord("CustomizeMenu", &TVeskRibbon::CustomizeMenu, &TVeskRibbon::SetCustomizeMenu, 0)
      .Event("OnShortCut", &TVeskRibbon::OnShortCut)
      .Event("OnMinimizedChanged", &TVeskRibbon::OnMinimizedChanged);
}
VESK_IMPLEMENT_COMPONENT(TVeskRibbon, TVeskRibbonBase, DefineRibbon)

TVeskRibbon::TVeskRibbon(TComponent* AOwner) : TVeskRibbonBase(AOwner) {}

void TVeskRibbon::Loaded() {
  TVeskRibbonBase::Loaded();
  if (FFollowPalette) FollowDesktopPalette();
  // Checking the current tab may just have laid everything out: measuring a large ribbon
  // twice would double the cost of reading it.
  RelayoutForWidth();
}

void TVeskRibbon::Resize() {
  TVeskRibbonBase::Resize();
  RelayoutForWidth();
}

void TVeskRibbon::FontChanged() {
  TVeskRibbonBase::FontChanged();
  MetricsChanged();
  if (IsLoading() || IsDestroying()) return;
  Relayout();
  Invalidate();
}

void TVeskRibbon::Paint() { PaintRibbon(this, Canvas()); }

TVeskRibbon::~TVeskRibbon() { Application()->UnwatchPalette(this); }

void TVeskRibbon::SetFollowPalette(bool Value) {
  if (Value == FFollowPalette) return;
  FFollowPalette = Value;
  if (Value) Application()->WatchPalette(this, [this] { PaletteChanged(); });
  else Application()->UnwatchPalette(this);
  if (IsLoading()) return;
  if (Value) FollowDesktopPalette();
  else if (ColorsManager().LeavePalette()) Invalidate();
}

void TVeskRibbon::PaletteChanged() {
  if (FFollowPalette && !IsLoading() && !IsDestroying()) FollowDesktopPalette();
}

void TVeskRibbon::FollowDesktopPalette() {
  if (ColorsManager().FollowPalette(Application()->PaletteWindowColor(), Application()->PaletteHighlightColor()))
    Invalidate();
}

bool TVeskRibbon::HintShow(THintInfo& HintInfo) { return RibbonHintShow(this, HintInfo); }

static bool ShownInPopup(const TVeskCustomRibbonItem* Chunk) {
  const TVeskCustomRibbonChunk* C = AsChunk(Chunk);
  return C && C->Collapsed && (C->Events()->DroppedDown || C->PopupControl);
}

void TVeskRibbon::ItemChanged(bool Relayout, TRibbonItemKind ItemKind, TVeskCustomRibbonItem* Item) {
  if (Relayout) MetricsChanged();
  if (IsLoading() || IsDestroying()) return;
  // A copy on the quick-access toolbar follows its original.
  if (Item && ItemKind == TRibbonItemKind::ikChunkItem) SyncQuickAccessCopy(Item);
  if (TVeskRibbonAccessible* A = AccessibleIfAny()) A->ItemChanged(Item);
  if (!Item) {
    if (Relayout) this->Relayout();
    Invalidate();
    return;
  }
  if (Item->TreeLocked()) return;
  TVeskCustomRibbonItem* Chunk = nullptr;
  if (ItemKind == TRibbonItemKind::ikChunk && ShownInPopup(Item)) Chunk = Item;
  else if (ItemKind == TRibbonItemKind::ikChunkItem && ShownInPopup(Item->ParentItem())) Chunk = Item->ParentItem();
  TControl* Target = this;
  if (Chunk && static_cast<TVeskCustomRibbonChunk*>(Chunk)->PopupControl)
    Target = static_cast<TVeskCustomRibbonChunk*>(Chunk)->PopupControl;
  if (Relayout) {
    this->Relayout();
    Target->Invalidate();
  } else if (Chunk == Item) {
    Target->Invalidate();
  } else {
    Target->InvalidateRect(Item->Events()->GetItemRect(), true);
  }
}

void TVeskRibbon::ChildListChanged(TChildListOperation Operation, TVeskCustomRibbonItem* Child) {
  MetricsChanged();
  if (IsLoading() || IsDestroying() || !Child || Child->TreeLocked()) return;
  // A list being torn down (its item, or the form holding everything, going) selects nothing:
  // a tab selected now would fire events into handlers that are gone.
  if (const TVeskCustomRibbonItem* List = Child->ParentItem(); List && List->InTeardown()) return;
  if (TVeskRibbonAccessible* A = AccessibleIfAny()) A->ChildListChanged(Operation, Child);
  if (Child->GetItemKind() != TRibbonItemKind::ikTab) return;
  // The current tab stays current whatever happens to the others: the index follows it.
  const int Current = TabIndex();
  const int Count = Tabs() ? Tabs()->ChildCount() : 0;
  switch (Operation) {
    case TChildListOperation::cloRemoving: {
      const int A = Child->IndexInParent();
      if (A < Current && Current < Count) StoreTabIndex(Current - 1);
      else if (A == Current) SelectNeighbourOf(A);
      break;
    }
    case TChildListOperation::cloAdded:
    case TChildListOperation::cloInserted:
      // Tabs at and after the new one moved up by one.
      if (Child->IndexInParent() <= Current && Current < Count - 1) StoreTabIndex(Current + 1);
      break;
    case TChildListOperation::cloMoved:
      // The notice names the tab now at the old place, not the one moved: the checked tab is
      // the current one.
      for (int K = 0; K < Count; ++K)
        if (Tabs()->GetItem(K)->Checked()) {
          StoreTabIndex(K);
          break;
        }
      break;
    case TChildListOperation::cloRemoved: break;
  }
  if (Operation != TChildListOperation::cloRemoving && IsValidTabIndex(TabIndex())) {
    TVeskCustomRibbonItem* Tab = Tabs()->GetItem(TabIndex());
    if (!Tab->Checked()) Tab->SetChecked(true);
  }
  // The layout pass follows from the list itself once the change is complete (Changed(true)
  // of the item whose children changed), for tabs and every other item alike.
}

void TVeskRibbon::SelectNeighbourOf(int A) {
  // The nearest shown tab before the one going, else after it; the index is stored as it will
  // be once the tab has gone.
  TVeskRibbonTabs* T = Tabs();
  auto Shown = [T](int K) { return IsTabVisible(static_cast<TVeskCustomRibbonTab*>(T->GetItem(K))); };
  int Next = -1;
  for (int K = A - 1; K >= 0 && Next < 0; --K)
    if (Shown(K)) Next = K;
  for (int K = A + 1; K < T->ChildCount() && Next < 0; ++K)
    if (Shown(K)) Next = K;
  if (Next < 0) {
    // No other tab is shown: keep an index that stays in range.
    StoreTabIndex(std::max(A - 1, 0));
    return;
  }
  SetTabIndex(Next);
  if (Next > A) StoreTabIndex(Next - 1);
}

// ---------------------------------------------------------------------------
// Class registration and start-up
// ---------------------------------------------------------------------------

void InitializeRibbonSuite() {
  static bool Done = false;
  if (Done) return;
  Done = true;
  RegisterPlatformClasses();
  RegisterTBXClasses();
  RegisterPaintClasses();
  RegisterRibbonClasses();
  InitializeGraphUtils();
  RegisterVeskRibbonTheme();
  RegisterMenuItemClasses();
  RegisterRibbonAccessibility();
  // Ribbon buttons draw their faces through the current theme: start with ours.
  if (!CurrentTheme()) TBXSetTheme(u"VeskRibbon");
  // Hints of menu items and palette cells take the look of the ribbon's tooltips.
  SetMenuHintWindowClass(&TVeskSuperTooltipWindow::StaticClass());
  InitializeColors();
  // A recolouring repaints the ribbon that the cool-colours component links to.
  SetRibbonInvalidator([](TComponent* Ribbon) {
    if (auto* Control = As<TControl>(Ribbon)) Control->Invalidate();
  });
}

void RegisterRibbonClasses() {
  for (const TClassInfo* C :
       {&TVeskRibbon::StaticClass(), &TVeskRibbonTabs::StaticClass(), &TVeskRibbonToolbar::StaticClass(),
        &TVeskRibbonTab::StaticClass(), &TVeskRibbonChunk::StaticClass(), &TVeskRibbonItem::StaticClass(),
        &TVeskRibbonToolItem::StaticClass(), &TVeskRibbonSeparatorItem::StaticClass(),
        &TVeskRibbonToolSeparatorItem::StaticClass(), &TVeskRibbonCheckBoxItem::StaticClass(),
        &TVeskRibbonToolCheckBoxItem::StaticClass(), &TVeskRibbonLabelItem::StaticClass(),
        &TVeskRibbonToolLabelItem::StaticClass(), &TVeskRootItem::StaticClass(),
        &TVeskRibbonApplicationMenu::StaticClass()})
    RegisterClass(*C);
  RegisterRibbonEditClasses();
}

}  // namespace vesk
