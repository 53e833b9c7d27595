// Sections: item observer · item events: state and checking · pointer · clicks and context
// menus · drop-downs · events of the item kinds · dispatcher.

#include <VeskRibbon/VeskRibbonEvents.h>

#include <VeskRibbon/VeskRibbonApplicationMenu.h>

#include <VeskRibbon/Forms.h>
#include <VeskRibbon/ImgList.h>
#include <VeskRibbon/Menus.h>
#include <VeskRibbon/VeskRibbonChunkPopup.h>
#include <VeskRibbon/VeskRibbonDropMenu.h>
#include <VeskRibbon/VeskRibbonMetrics.h>

namespace vesk {

using enum TRibbonItemState;

VESK_IMPLEMENT_CLASS(TVeskCustomRibbonItemEvents, TObject, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonItemEvents, TVeskCustomRibbonItemEvents, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonChunkEvents, TVeskCustomRibbonItemEvents, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonTabEvents, TVeskCustomRibbonItemEvents, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonCheckBoxEvents, TVeskCustomRibbonItemEvents, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonSeparatorEvents, TVeskCustomRibbonItemEvents, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonLabelEvents, TVeskCustomRibbonItemEvents, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonEvents, TObject, nullptr)

// ---------------------------------------------------------------------------
// Item observer
// ---------------------------------------------------------------------------

namespace {
IRibbonItemObserver* GObserver = nullptr;

/// The states from risNormal up to Last.
TRibbonItemStates StatesUpTo(TRibbonItemState Last) {
  return TRibbonItemStates::FromBits((1u << (static_cast<unsigned>(Last) + 1)) - 1);
}

bool IsChunk(const TVeskCustomRibbonItem* Item) {
  return Item && Item->InheritsFrom(TVeskCustomRibbonChunk::StaticClass());
}

bool IsPressed(TRibbonItemState S) {
  return S == risPressed || S == risCheckedPressed || S == risComboPressed || S == risCheckedComboPressed;
}

bool IsComboHot(TRibbonItemState S) { return S == risComboHot || S == risCheckedComboHot; }

bool InComboPart(const TVeskCustomRibbonItemEvents* E, TPoint P) {
  const TVeskCustomRibbonItem* I = E->Item();
  return I->DropDown() && I->ComboPart() && E->GetComboRect().Contains(P);
}
}  // namespace

void SetRibbonItemObserver(IRibbonItemObserver* Observer) { GObserver = Observer; }

IRibbonItemObserver* RibbonItemObserver() { return GObserver; }

// ---------------------------------------------------------------------------
// Item events: state and checking
// ---------------------------------------------------------------------------

TRibbonItemStates TVeskCustomRibbonItemEvents::GetAllowedStates() const { return StatesUpTo(risCheckedComboPressed); }

TRibbonItemState TVeskCustomRibbonItemEvents::PressedState() const {
  const bool Checked = Item()->Checked();
  if (Item()->ComboPart()) return Checked ? risCheckedComboPressed : risComboPressed;
  return Checked ? risCheckedPressed : risPressed;
}

void TVeskCustomRibbonItemEvents::SetState(TRibbonItemState S) {
  // An item keeps looking pressed while its drop-down is open.
  if (DroppedDown && !IsChunk(Item()) && !IsPressed(S)) S = PressedState();
  if (S == State || !GetAllowedStates().Contains(S)) return;
  // Entering or leaving the drop part hides the tooltip, so that the other part's can show.
  if (Item()->ComboTooltip() && IsComboHot(State) != IsComboHot(S)) Application()->CancelHint();
  State = S;
  if (GObserver) GObserver->ItemStateChanged(Item(), S);
  Item()->Changed(false);
}

void TVeskCustomRibbonItemEvents::SetChecked(bool Value, bool UpdateState, bool Force) {
  TVeskCustomRibbonItem* I = Item();
  // A radio-grouped item cannot be unchecked by the user.
  if (!Value && !Force && I->GroupIndex() != 0 && !I->AllowAllUp()) return;
  const bool Was = I->Checked();
  I->StoreChecked(Value);
  if (GObserver && Was != Value) GObserver->ItemCheckedChanged(I, Value);
  if (UpdateState) {
    static constexpr TRibbonItemState ToChecked[] = {risChecked, risCheckedHot, risCheckedPressed,
                                                     risChecked, risCheckedHot, risCheckedPressed,
                                                     risCheckedComboHot, risCheckedComboPressed,
                                                     risCheckedComboHot, risCheckedComboPressed};
    static constexpr TRibbonItemState ToUnchecked[] = {risNormal, risHot, risPressed, risNormal, risHot,
                                                       risPressed, risComboHot, risComboPressed,
                                                       risComboHot, risComboPressed};
    const auto Index = static_cast<size_t>(State);
    SetState(Value ? ToChecked[Index] : ToUnchecked[Index]);
  }
  // The group's and the item's handlers may free the item (and this object with it).
  const TComponentPtr<TVeskCustomRibbonItem> Alive(I);
  UncheckGroup();
  if (!Alive) return;
  DoCheckedChanged();
  if (!Alive) return;
  // A tab's check selects it, which changes the chunk band.
  I->Changed(I->GetItemKind() == TRibbonItemKind::ikTab);
}

void TVeskCustomRibbonItemEvents::UncheckGroup() {
  TVeskCustomRibbonItem* I = Item();
  TVeskCustomRibbonItem* Parent = I->ParentItem();
  if (I->GroupIndex() == 0 || !Parent) return;
  // A sibling's handler may free the group's item or the whole group.
  const TComponentPtr<TVeskCustomRibbonItem> Alive(I), Group(Parent);
  for (int K = 0; Alive && Group && K < Parent->ChildCount(); ++K) Parent->GetItem(K)->Events()->SiblingChecked(I);
}

void TVeskCustomRibbonItemEvents::SiblingChecked(TVeskCustomRibbonItem* Other) {
  TVeskCustomRibbonItem* I = Item();
  // Forced, so that it works in radio groups too.
  if (Other && Other != I && I->GroupIndex() == Other->GroupIndex() && I->Checked() && Other->Checked())
    SetChecked(false, true, true);
}

void TVeskCustomRibbonItemEvents::DoCheckedChanged() {
  if (!Item()->InTeardown()) Item()->OnCheckedChanged(Item());
}

void TVeskCustomRibbonItemEvents::DoMouseDown(TMouseButton Button, TShiftState Shift, TPoint P) {
  if (!Item()->InTeardown()) Item()->OnMouseDown(Item(), Button, Shift, P.X, P.Y);
}

void TVeskCustomRibbonItemEvents::DoMouseUp(TMouseButton Button, TShiftState Shift, TPoint P) {
  if (!Item()->InTeardown()) Item()->OnMouseUp(Item(), Button, Shift, P.X, P.Y);
}

// ---------------------------------------------------------------------------
// Item events: pointer
// ---------------------------------------------------------------------------

TVeskCustomRibbonChunk* TVeskCustomRibbonItemEvents::ParentChunk() const {
  if (Item()->GetItemKind() != TRibbonItemKind::ikChunkItem) return nullptr;
  return As<TVeskCustomRibbonChunk>(Item()->ParentItem());
}

TControl* TVeskCustomRibbonItemEvents::GetWindow() const {
  TVeskCustomRibbonChunk* Chunk = IsChunk(Item()) ? static_cast<TVeskCustomRibbonChunk*>(Item()) : ParentChunk();
  if (Chunk && Chunk->PopupOpen()) return Chunk->PopupControl;
  return Item()->GetRibbon();
}

TPoint TVeskCustomRibbonItemEvents::CursorPos() const {
  const TPoint Screen = GetCursorPos();
  const TControl* Window = GetWindow();
  return Window ? Window->ScreenToClient(Screen) : Screen;
}

TRect TVeskCustomRibbonItemEvents::GetItemRect() const {
  const TVeskCustomRibbonItemMetrics* M = Item()->Metrics();
  // A chunk whose popup is open fills the popup in its full form. As GetWindow, the popup's
  // pixels hold while it is on screen only: once it has gone (its drop-down still ending), the
  // chunk and its items are on the ribbon again.
  if (IsChunk(Item()) && static_cast<const TVeskCustomRibbonChunk*>(Item())->PopupOpen())
    return Bounds(0, 0, M->StageWidth[0], M->StageHeight[0]);
  const TRect R = M->GetBoundsRect();
  if (const TVeskCustomRibbonChunk* Chunk = ParentChunk()) {
    // Chunk items hold Left relative to the chunk and Top in control coordinates.
    if (Chunk->PopupOpen()) return R.Offset(0, -Chunk->Metrics()->Top);
    return R.Offset(Chunk->Metrics()->Left, 0);
  }
  return R;
}

void TVeskCustomRibbonItemEvents::MouseLeave() {
  if (MouseInside) Application()->CancelHint();
  MouseInside = false;
  // A disabled item keeps whatever state it had.
  if (Item()->IsEffectivelyEnabled() || IsChunk(Item())) SetState(Item()->Checked() ? risChecked : risNormal);
}

void TVeskCustomRibbonItemEvents::MouseMove(TShiftState Shift, TPoint P) {
  TVeskCustomRibbonItem* I = Item();
  MouseInside = true;
  // The item under the pointer leaves its siblings.
  if (TVeskCustomRibbonItem* Parent = I->ParentItem())
    for (int K = 0; K < Parent->ChildCount(); ++K)
      if (TVeskCustomRibbonItem* Sibling = Parent->GetItem(K); Sibling != I) Sibling->Events()->MouseLeave();
  if (!I->IsEffectivelyEnabled() && !IsChunk(I)) return;
  const bool Checked = I->Checked();
  if (InComboPart(this, P)) SetState(Checked ? risCheckedComboHot : risComboHot);
  else if (LeftDown) SetState(Checked ? risCheckedPressed : risPressed);  // dragged back onto it
  else SetState(Checked ? risCheckedHot : risHot);
  if (I->IsEffectivelyEnabled() && !I->InTeardown()) I->OnMouseMove(I, Shift, P.X, P.Y);
}

void TVeskCustomRibbonItemEvents::MouseDown(TMouseButton Button, TShiftState Shift, TPoint P) {
  TVeskCustomRibbonItem* I = Item();
  const TComponentPtr<TVeskCustomRibbonItem> Alive(I);
  MouseInside = true;
  const bool Chunk = IsChunk(I);
  if (!I->IsEffectivelyEnabled() && !Chunk) return;
  LeftDown = Button == TMouseButton::mbLeft;
  RightDown = Button == TMouseButton::mbRight;
  ButtonDown = true;
  if (Button == TMouseButton::mbLeft) {
    const bool Checked = I->Checked();
    if (InComboPart(this, P)) {
      SetState(Checked ? risCheckedComboPressed : risComboPressed);
      ComboPressed = true;
      // A split button's drop part opens on press; a chunk's launcher only looks pressed.
      if (!Chunk) OpenDropDown();
    } else {
      SetState(Checked ? risCheckedPressed : risPressed);
      ComboPressed = false;
      // A collapsed chunk opens its popup, a whole-button drop-down its menu, on press.
      if (Chunk ? static_cast<TVeskCustomRibbonChunk*>(I)->Collapsed : I->DropDown() && !I->ComboPart())
        OpenDropDown();
    }
  }
  // A drop-down has run to its end above (what ran in it may have freed the item): the user's
  // event follows its closing.
  if (Alive && !InDropDown) DoMouseDown(Button, Shift, P);
}

void TVeskCustomRibbonItemEvents::MouseUp(TMouseButton Button, TShiftState Shift, TPoint P) {
  if (TakeRelease()) HandleMouseUp(Button, Shift, P);
}

bool TVeskCustomRibbonItemEvents::TakeRelease() {
  // Every item hears every release; one that saw no press (a sibling, an item hidden in a
  // collapsed chunk or a hidden toolbar) keeps its state and gets no event.
  const bool Was = ButtonDown;
  ButtonDown = false;
  return Was;
}

bool TVeskCustomRibbonItemEvents::HandleMouseUp(TMouseButton Button, TShiftState Shift, TPoint P) {
  TVeskCustomRibbonItem* I = Item();
  // Every handler below may free the item, and this object with it: nothing is touched after.
  const TComponentPtr<TVeskCustomRibbonItem> Alive(I);
  MouseInside = GetItemRect().Contains(P);
  const bool Chunk = IsChunk(I);
  if (!I->IsEffectivelyEnabled() && !Chunk) return false;
  // Every item hears every release; only the one the left button went down on may click.
  const bool WasLeftDown = LeftDown;
  LeftDown = false;
  const bool InCombo = InComboPart(this, P);
  if (I->AutoCheck() && !InCombo) {
    if (State == risPressed) SetChecked(MouseInside, false, false);
    else if (State == risCheckedPressed && MouseInside) SetChecked(false, false, false);
    if (!Alive) return false;
  }
  const bool Checked = I->Checked();
  if (InCombo) {
    if (Checked) SetState(risCheckedComboHot);
    else if (MouseInside) SetState(risComboHot);
  } else if (Checked) {
    SetState(MouseInside ? risCheckedHot : risChecked);
  } else {
    SetState(MouseInside ? risHot : risNormal);
  }
  bool Handled = false;
  if (Button == TMouseButton::mbRight && MouseInside && RightDown) DoContextPopup(P, Handled);
  if (!Alive) return false;
  const bool LauncherClicked = Chunk && static_cast<TVeskCustomRibbonChunk*>(I)->DialogEnabled() && MouseInside &&
                               InCombo && ComboPressed && WasLeftDown;
  if (InDropDown) {
    // A collapsed chunk's popup shows its launcher: a click on it opens the dialog as Enter
    // does there, and the popup then closes.
    if (LauncherClicked && static_cast<TVeskCustomRibbonChunk*>(I)->PopupOpen()) DoOpenDialog();
    return false;
  }
  if (MouseInside && !InCombo && WasLeftDown) DoClick();
  if (!Alive) return false;
  if (LauncherClicked) DoOpenDialog();
  if (!Alive) return false;
  DoMouseUp(Button, Shift, P);
  return Alive.Get() != nullptr;
}

void TVeskCustomRibbonItemEvents::CancelPress() {
  if (InDropDown) return;
  LeftDown = false;
  RightDown = false;
  ButtonDown = false;
  ComboPressed = false;
  MouseLeave();
}

// ---------------------------------------------------------------------------
// Item events: clicks and context menus
// ---------------------------------------------------------------------------

void TVeskCustomRibbonItemEvents::DoClick() {
  if (!Item()->OnClick || Item()->InTeardown()) return;
  // The item drops its hot state and any hint before the handler, which may open a modal window.
  MouseLeave();
  Item()->OnClick(Item());
}

void TVeskCustomRibbonItemEvents::DoOpenDialog() {
  if (!Item()->OnOpenDialog || Item()->InTeardown()) return;
  MouseLeave();
  Item()->OnOpenDialog(Item());
}

void TVeskCustomRibbonItemEvents::DoContextPopup(TPoint P, bool& Handled) {
  TVeskCustomRibbonItem* I = Item();
  if (I->InTeardown()) return;
  if (I->OnContextPopup) {
    const TComponentPtr<TVeskCustomRibbonItem> Alive(I);
    I->OnContextPopup(I, P, Handled);
    if (Handled || !Alive) return;
  }
  TVeskCustomRibbonChunk* Chunk = ParentChunk();
  TCustomPopupMenu* Menu = I->PopupMenu();
  if (!Menu && Chunk) Menu = Chunk->PopupMenu();
  // Without a menu of its own the item offers the ribbon's, when the ribbon has one.
  TVeskRibbonBase* Ribbon = I->GetRibbon();
  const bool Customize = !Menu && Ribbon && Ribbon->CustomizeMenu() && I != Ribbon->ApplicationButtonItem();
  if (!Menu && !Customize) return;
  if (auto* ChunkEvents = As<TVeskRibbonChunkEvents>(this)) {
    // The item under the pointer offers its own menu when the release reaches it.
    if (ChunkEvents->ItemAtPoint(P, true)) return;
    MouseLeave();
  } else if (Chunk) {
    // The items of a collapsed chunk are not on screen unless its popup is open.
    if (!Chunk->ShownWhole()) return;
    Chunk->Events()->MouseLeave();
  }
  const TPoint At = GetCursorPos();
  Handled = true;
  MouseLeave();
  if (Customize) return Ribbon->ShowCustomizeMenu(I, At);
  Menu->SetPopupComponent(I);
  Menu->Popup(At.X, At.Y);
}

// ---------------------------------------------------------------------------
// Item events: drop-downs
// ---------------------------------------------------------------------------

void TVeskCustomRibbonItemEvents::OpenDropDown() {
  if (DroppedDown) return;
  TVeskCustomRibbonItem* I = Item();
  const TComponentPtr<TVeskCustomRibbonItem> Alive(I);
  const bool Chunk = IsChunk(I);
  InDropDown = true;
  DroppedDown = true;
  // The drop-down holds the item as a press does, whether a press or a key opened it: the
  // releases below reach it.
  ButtonDown = true;
  // The menu or popup that drops down paints in the ribbon's colour scheme.
  struct TOpener {
    explicit TOpener(TVeskRibbonBase* Ribbon) { PushDropOpener(Ribbon); }
    ~TOpener() { PopDropOpener(); }
  } Opener(I->GetRibbon());
  try {
    if (Chunk) {
      LeftDown = false;
    } else if (TVeskCustomRibbonChunk* Parent = ParentChunk()) {
      // The chunk and its items return to their unpressed states and forget the press;
      // DroppedDown keeps this item pressed.
      Parent->Events()->MouseUp(TMouseButton::mbMiddle, {}, CursorPos());
    }
    DoDropDown();
  } catch (...) {
    // A failing handler must not leave the item pressed and deaf to clicks.
    if (Alive) {
      DroppedDown = false;
      InDropDown = false;
    }
    throw;
  }
  // What ran in the drop-down may have freed the item (its chunk, its ribbon).
  if (!Alive) return;
  DroppedDown = false;
  if (Chunk && State != risPressed) {
    // Set directly, not through SetState, so that the release below repaints.
    State = risPressed;
    if (GObserver) GObserver->ItemStateChanged(I, State);
  }
  // Back to hot or normal by where the pointer is now; no click, InDropDown is still set.
  ButtonDown = true;
  MouseUp(TMouseButton::mbMiddle, {}, CursorPos());
  InDropDown = false;
}

void TVeskCustomRibbonItemEvents::DoDropDown() {
  TVeskCustomRibbonItem* I = Item();
  if (I->InTeardown()) return;
  const TComponentPtr<TVeskCustomRibbonItem> Alive(I);
  bool DropHandled = false;
  if (IsChunk(I)) {
    // The popup runs to its end here; the chunk's OnDropDown follows its closing, unless what
    // ran in it freed the chunk. In the popup the chunk had the popup's looks: the button is
    // pressed again until the drop-down ends.
    TVeskRibbonChunkPopupManager(static_cast<TVeskCustomRibbonChunk*>(I)).ShowPopup();
    if (!Alive || I->InTeardown()) return;
    if (State != risPressed) {
      State = risPressed;
      if (GObserver) GObserver->ItemStateChanged(I, State);
    }
    I->OnDropDown(I, DropHandled);
    return;
  }
  I->OnDropDown(I, DropHandled);
  if (!Alive) return;
  if (!DropHandled) ShowDropDownMenu();
  if (!Alive) return;
  // ShowDropDownMenu returns when the menu has closed; a drop-down opened from inside a chunk
  // popup then closes the popup too.
  if (TVeskCustomRibbonChunk* Chunk = ParentChunk(); Chunk && Chunk->PopupOpen()) Chunk->ClosePopup();
  // So does the panel of a minimised ribbon that the item shows in.
  if (TVeskRibbonBase* Ribbon = I->GetRibbon(); Ribbon && Ribbon->TabPopup() && ParentChunk()) Ribbon->CloseTabPopup();
}

TRect TVeskCustomRibbonItemEvents::GetShownRect() const {
  const TVeskCustomRibbonChunk* Chunk = ParentChunk();
  if (!Chunk || Chunk->PopupOpen()) return GetItemRect();
  // A shortcut reaches items that are not on screen; what stands for them there does.
  const TVeskRibbonBase* Ribbon = Item()->GetRibbon();
  const auto* Tab = As<TVeskCustomRibbonTab>(Chunk->ParentItem());
  if (!Ribbon || !Tab) return GetItemRect();
  const bool Current = Ribbon->IsValidTabIndex(Ribbon->TabIndex()) && Ribbon->Tabs()->GetItem(Ribbon->TabIndex()) == Tab;
  if (!Current) {
    if (Ribbon->ShowTabs() && IsTabVisible(Tab)) return Tab->Metrics()->GetBoundsRect();
    return Ribbon->ClientRect();
  }
  if (Chunk->Collapsed) return Chunk->Metrics()->GetBoundsRect();
  return GetItemRect();
}

TRect TVeskCustomRibbonItemEvents::GetDropDownScreenRect() const {
  const TControl* Window = GetWindow();
  if (!Window) return {};
  const TRect R = GetShownRect();
  const TPoint Anchor = Window->ClientToScreen({R.Left + 1, R.Top});
  // One pixel taller, so that the menu opens just below the item without covering it.
  return Bounds(Anchor.X, Anchor.Y, R.Width(), R.Height() + 1);
}

void TVeskCustomRibbonItemEvents::ShowDropDownMenu() {
  TVeskRibbonBase* Ribbon = Item()->GetRibbon();
  // The drop menu is created with the ribbon's window; a ribbon without one opens nothing and
  // the drop-down ends at once.
  auto* Menu = Ribbon ? As<TVeskRibbonDropMenu>(Ribbon->DropMenu()) : nullptr;
  if (!Menu) return;
  const TRect Opener = GetDropDownScreenRect();
  if (Opener.IsEmpty()) return;
  Menu->SetLinkSubitems(As<TTBCustomItem>(Item()->DropDownMenu()));
  Menu->SetOpener(Item());
  Menu->PopupEx(Opener);
}

// ---------------------------------------------------------------------------
// Events of the item kinds
// ---------------------------------------------------------------------------

TRibbonItemStates TVeskRibbonItemEvents::GetAllowedStates() const {
  return StatesUpTo(Item()->DropDown() && Item()->ComboPart() ? risCheckedComboPressed : risCheckedPressed);
}

TRect TVeskRibbonItemEvents::GetComboRect() const {
  const TVeskCustomRibbonItem* I = Item();
  if (!I->DropDown() || !I->ComboPart()) return {};
  const TRect R = GetItemRect();
  if (I->IsShownLarge()) return {R.Left, R.Bottom - LargeComboHeight, R.Right, R.Bottom};
  if (I->ComboPartLarge()) {
    // Everything right of the image is the drop part.
    int ImageWidth = 0;
    if (I->Large() && I->SmallImages() && I->SmallImageIndex() >= 0) ImageWidth = I->SmallImages()->Width();
    else if (!I->Large() && I->Images() && I->ImageIndex() >= 0) ImageWidth = I->Images()->Width();
    return {R.Left + WideComboGap + ImageWidth, R.Top, R.Right, R.Bottom};
  }
  return {R.Right - SmallComboWidth, R.Top, R.Right, R.Bottom};
}

TRibbonItemStates TVeskRibbonChunkEvents::GetAllowedStates() const {
  auto* Chunk = static_cast<TVeskCustomRibbonChunk*>(Item());
  if (Chunk->Collapsed && !DroppedDown) return {risNormal, risHot, risPressed};
  if (Chunk->HasDialog() && Chunk->DialogEnabled()) return {risNormal, risHot, risComboHot, risComboPressed};
  return {risNormal, risHot};
}

TRect TVeskRibbonChunkEvents::GetComboRect() const {
  auto* Chunk = static_cast<TVeskCustomRibbonChunk*>(Item());
  if ((Chunk->Collapsed && !DroppedDown) || !Chunk->HasDialog()) return {};
  const TRect R = GetItemRect();
  return {R.Right - LauncherLeftInset, R.Bottom - LauncherTopInset, R.Right - LauncherRightInset,
          R.Bottom - LauncherBottomInset};
}

void TVeskRibbonChunkEvents::MouseLeave() {
  TVeskCustomRibbonItemEvents::MouseLeave();
  LeaveItems();
}

void TVeskRibbonChunkEvents::MouseMove(TShiftState Shift, TPoint P) {
  const TComponentPtr<TVeskCustomRibbonItem> Alive(Item());
  TVeskCustomRibbonItemEvents::MouseMove(Shift, P);
  if (!Alive) return;
  if (TVeskCustomRibbonItem* Target = ItemAtPoint(P, true)) Target->Events()->MouseMove(Shift, P);
}

void TVeskRibbonChunkEvents::MouseDown(TMouseButton Button, TShiftState Shift, TPoint P) {
  // A collapsed chunk's popup runs inside the press: what runs there may free the chunk.
  const TComponentPtr<TVeskCustomRibbonItem> Alive(Item());
  TVeskCustomRibbonItemEvents::MouseDown(Button, Shift, P);
  if (!Alive) return;
  if (TVeskCustomRibbonItem* Target = ItemAtPoint(P, true)) Target->Events()->MouseDown(Button, Shift, P);
}

void TVeskRibbonChunkEvents::MouseUp(TMouseButton Button, TShiftState Shift, TPoint P) {
  // A chunk that saw no press still passes the release on (an item's drop-down opened from
  // the keyboard holds that item alone), and while its popup is open the chunk's drop-down
  // runs but its items are on screen; the items take the release by their own flags.
  const bool PopupOpen = static_cast<TVeskCustomRibbonChunk*>(Item())->PopupOpen();
  TVeskCustomRibbonItem* Chunk = Item();
  // An item's click may free the chunk (and this object with it).
  const TComponentPtr<TVeskCustomRibbonItem> Alive(Chunk);
  if (TakeRelease() && !HandleMouseUp(Button, Shift, P) && (!Alive || !PopupOpen)) return;
  if (!Chunk->IsEffectivelyEnabled()) return;
  for (int K = 0; Alive && K < Chunk->ChildCount(); ++K) Chunk->GetItem(K)->Events()->MouseUp(Button, Shift, P);
}

void TVeskRibbonChunkEvents::CancelPress() {
  TVeskCustomRibbonItemEvents::CancelPress();
  TVeskCustomRibbonItem* Chunk = Item();
  for (int K = 0; K < Chunk->ChildCount(); ++K) Chunk->GetItem(K)->Events()->CancelPress();
}

void TVeskRibbonChunkEvents::LeaveItems() {
  TVeskCustomRibbonItem* Chunk = Item();
  for (int K = 0; K < Chunk->ChildCount(); ++K) Chunk->GetItem(K)->Events()->MouseLeave();
}

TVeskCustomRibbonItem* TVeskRibbonChunkEvents::ItemAtPoint(TPoint P, bool EnabledOnly) {
  auto* Chunk = static_cast<TVeskCustomRibbonChunk*>(Item());
  if (EnabledOnly && !Chunk->IsEffectivelyEnabled()) return nullptr;
  if (Chunk->Collapsed && !DroppedDown) return nullptr;
  for (int K = 0; K < Chunk->ChildCount(); ++K)
    if (TVeskCustomRibbonItem* Child = Chunk->GetItem(K); Child->Events()->GetItemRect().Contains(P)) return Child;
  LeaveItems();
  return nullptr;
}

TRibbonItemStates TVeskRibbonTabEvents::GetAllowedStates() const { return StatesUpTo(risCheckedPressed); }

void TVeskRibbonTabEvents::DoCheckedChanged() {
  TVeskCustomRibbonItem* Tab = Item();
  if (Tab->Checked())
    if (TVeskRibbonBase* Ribbon = Tab->GetRibbon())
      if (Ribbon->Tabs()) Ribbon->SetTabIndex(Ribbon->Tabs()->IndexOfItem(Tab));
  TVeskCustomRibbonItemEvents::DoCheckedChanged();
}

void TVeskRibbonTabEvents::DoMouseDown(TMouseButton Button, TShiftState Shift, TPoint P) {
  const TComponentPtr<TVeskCustomRibbonItem> Alive(Item());
  TVeskCustomRibbonItemEvents::DoMouseDown(Button, Shift, P);
  if (!Alive) return;
  // Tabs are a radio group: the setter cannot uncheck the current tab.
  Item()->SetChecked(Button == TMouseButton::mbLeft);
  if (!Alive || Button != TMouseButton::mbLeft) return;
  // A minimised ribbon shows the tab's chunks in its panel; the panel took the press's
  // release, so the tab forgets the press.
  TVeskRibbonBase* Ribbon = Item()->GetRibbon();
  if (!Ribbon || !Ribbon->Minimized() || !Item()->Checked()) return;
  Ribbon->ShowTabPopup();
  if (Alive) CancelPress();
}

TRibbonItemStates TVeskRibbonCheckBoxEvents::GetAllowedStates() const { return StatesUpTo(risCheckedPressed); }

// ---------------------------------------------------------------------------
// Dispatcher
// ---------------------------------------------------------------------------

TVeskCustomRibbonTab* TVeskRibbonEvents::CurrentTab() const {
  // An index that names no tab (stored while loading) selects nothing here.
  if (!FRibbon->IsValidTabIndex(FRibbon->TabIndex())) return nullptr;
  return static_cast<TVeskCustomRibbonTab*>(FRibbon->Tabs()->GetItem(FRibbon->TabIndex()));
}

void TVeskRibbonEvents::MouseLeave() {
  if (TVeskCustomRibbonItem* App = FRibbon->ApplicationButtonItem()) App->Events()->MouseLeave();
  LeaveToolbarItems();
  LeaveTabs();
  LeaveChunks();
}

TVeskCustomRibbonItem* TVeskRibbonEvents::HitTest(TPoint P) { return Search(P, true); }

TVeskCustomRibbonItem* TVeskRibbonEvents::FindItemAt(TPoint P) { return Search(P, false); }

TVeskCustomRibbonItem* TVeskRibbonEvents::Search(TPoint P, bool Leave) {
  // A band is left when the search passes it without a hit, and the bands after it when it
  // hits (the pointer can go straight from one band to another); items of the hit band are
  // left by the item that is hit.
  if (TVeskRibbonApplicationButtonItem* App = FRibbon->ApplicationButtonItem()) {
    if (App->Shown() && App->Metrics()->GetBoundsRect().Contains(P)) {
      if (Leave) {
        LeaveToolbarItems();
        LeaveTabs();
        LeaveChunks();
      }
      return App;
    }
    if (Leave) App->Events()->MouseLeave();
  }
  if (TVeskRibbonToolbar* Toolbar = FRibbon->Toolbar(); Toolbar && Toolbar->ChildCount() > 0) {
    const TRect Band{Toolbar->GetItem(0)->Metrics()->Left, BandTop, FRibbon->Width() - 1, BandBottom};
    if (FRibbon->ShowToolbar() && Band.Contains(P))
      for (int K = 0; K < Toolbar->ChildCount(); ++K)
        if (TVeskCustomRibbonItem* Item = Toolbar->GetItem(K); Item->Metrics()->GetBoundsRect().Contains(P)) {
          if (Leave) {
            LeaveTabs();
            LeaveChunks();
          }
          return Item;
        }
  }
  if (Leave) LeaveToolbarItems();

  TVeskRibbonTabs* Tabs = FRibbon->Tabs();
  if (!Tabs || Tabs->ChildCount() == 0) return nullptr;
  // The band ends at the last tab shown: a hidden tab (a contextual one, usually last) has no
  // place in the strip.
  int BandRight = 0;
  for (int K = Tabs->ChildCount() - 1; K >= 0 && BandRight == 0; --K)
    if (auto* Tab = static_cast<TVeskCustomRibbonTab*>(Tabs->GetItem(K)); IsTabVisible(Tab))
      BandRight = Tab->Metrics()->Right();
  TRect TabBand{FRibbon->TabStripIndent() + 1, BandTop, BandRight, BandBottom};
  // Scrolled tabs and chunks are reached only where they show, between their arrows.
  using TScrollPart = TVeskRibbonMetrics::TScrollPart;
  const TVeskRibbonMetrics* Layout = FRibbon->RibbonMetrics();
  if (const auto& Band = Layout->Scroll(TScrollPart::spTabs); Band.Overflows()) TabBand = IntersectRect(TabBand, Band.View);
  if (FRibbon->ShowTabs() && TabBand.Contains(P))
    for (int K = 0; K < Tabs->ChildCount(); ++K)
      if (TVeskCustomRibbonItem* Tab = Tabs->GetItem(K); Tab->Metrics()->GetBoundsRect().Contains(P)) {
        if (Leave) LeaveChunks();
        return Tab;
      }
  if (Leave) LeaveTabs();

  // Over a hidden or empty tab the chunks are not left: nothing of them is on screen.
  TVeskCustomRibbonTab* Tab = CurrentTab();
  if (!Tab || !IsTabVisible(Tab) || Tab->ChildCount() == 0) return nullptr;
  TRect Area{ChunkAreaLeft, Layout->GetChunkBandTop(), Tab->GetItem(Tab->ChildCount() - 1)->Metrics()->Right(),
             FRibbon->Height() - ChunkAreaBottomInset};
  if (const auto& Band = Layout->Scroll(TScrollPart::spChunks); Band.Overflows()) Area = IntersectRect(Area, Band.View);
  if (Area.Contains(P))
    for (int K = 0; K < Tab->ChildCount(); ++K)
      if (TVeskCustomRibbonItem* Chunk = Tab->GetItem(K); Chunk->Metrics()->GetBoundsRect().Contains(P)) return Chunk;
  if (Leave) LeaveChunks();
  return nullptr;
}

// The item reached is returned only while it is still there: a press may open a chunk's
// popup whose items' handlers free it.
TVeskCustomRibbonItem* TVeskRibbonEvents::MouseMove(TShiftState Shift, TPoint P) {
  const TComponentPtr<TVeskCustomRibbonItem> Item(HitTest(P));
  if (Item) Item->Events()->MouseMove(Shift, P);
  return Item.Get();
}

TVeskCustomRibbonItem* TVeskRibbonEvents::MouseDown(TMouseButton Button, TShiftState Shift, TPoint P) {
  const TComponentPtr<TVeskCustomRibbonItem> Item(HitTest(P));
  if (Item) Item->Events()->MouseDown(Button, Shift, P);
  return Item.Get();
}

void TVeskRibbonEvents::MouseUp(TMouseButton Button, TShiftState Shift, TPoint P) {
  // A broadcast, not a hit test: each item decides by its own flags whether it was pressed.
  // A click may free the list walked or the whole ribbon, and this object with it.
  const TComponentPtr<TVeskRibbonBase> Ribbon(FRibbon);
  // Each list as it stands after every item's release, while it is still there.
  auto Broadcast = [&](TVeskCustomRibbonItem* List, bool TabsOnly) {
    const TComponentPtr<TVeskCustomRibbonItem> Alive(List);
    for (int K = 0; Ribbon && Alive && K < List->ChildCount(); ++K) {
      TVeskCustomRibbonItem* Item = List->GetItem(K);
      if (!TabsOnly || static_cast<TVeskCustomRibbonTab*>(Item)->Visible()) Item->Events()->MouseUp(Button, Shift, P);
    }
  };
  if (TVeskCustomRibbonItem* App = FRibbon->ApplicationButtonItem()) {
    App->Events()->MouseUp(Button, Shift, P);
    if (!Ribbon) return;
  }
  if (TVeskRibbonToolbar* Toolbar = FRibbon->Toolbar()) Broadcast(Toolbar, false);
  if (!Ribbon) return;
  TVeskRibbonTabs* Tabs = FRibbon->Tabs();
  if (!Tabs || Tabs->ChildCount() == 0) return;
  Broadcast(Tabs, true);
  if (!Ribbon) return;
  if (TVeskCustomRibbonTab* Tab = CurrentTab(); Tab && Tab->Visible()) Broadcast(Tab, false);
}

void TVeskRibbonEvents::LeaveToolbarItems() {
  if (TVeskRibbonToolbar* Toolbar = FRibbon->Toolbar())
    for (int K = 0; K < Toolbar->ChildCount(); ++K) Toolbar->GetItem(K)->Events()->MouseLeave();
}

void TVeskRibbonEvents::LeaveTabs() {
  if (TVeskRibbonTabs* Tabs = FRibbon->Tabs())
    for (int K = 0; K < Tabs->ChildCount(); ++K) Tabs->GetItem(K)->Events()->MouseLeave();
}

void TVeskRibbonEvents::LeaveChunks() {
  if (TVeskCustomRibbonTab* Tab = CurrentTab())
    for (int K = 0; K < Tab->ChildCount(); ++K) Tab->GetItem(K)->Events()->MouseLeave();
}

}  // namespace vesk
