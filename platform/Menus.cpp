#include <VeskRibbon/Menus.h>

#include <VeskRibbon/ImgList.h>
#include <VeskRibbon/Keys.h>

#include <QIcon>
#include <QMenu>

#include <algorithm>

namespace vesk {

// ---------------------------------------------------------------------------
// TMenuItem
// ---------------------------------------------------------------------------

static void DefineMenuItem(TPropList& L) {
  // The trailing numbers, such as 0 for AutoCheck, 1 for Enabled and -1 for ImageIndex, match the
  // fields' initial values in Menus.h; keep the two in step.
  TPropBuilder<TMenuItem>(L)
      .Inherit(TComponent::StaticClass())
      .Str("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
      .Ord("AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck, 0)
      .Ord("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, 0)
      .Ord("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, 1)
      .Str("Hint", &TMenuItem::Hint, &TMenuItem::SetHint)
      .Ord("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex, -1)
      .Ord("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut, 0)
      .Ord("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, 1)
      .Event("OnClick", &TMenuItem::OnClick);
}
VESK_IMPLEMENT_COMPONENT(TMenuItem, TComponent, DefineMenuItem)

TMenuItem::~TMenuItem() {
  BeforeDestruction();
  // Must run while FParent is still set, since the menu is found by climbing the parents. For the
  // same reason the sub-items are destroyed before this item leaves its own parent.
  if (TPopupMenu* M = GetParentMenu()) M->ItemGone(this);
  Clear();
  if (FParent) FParent->Remove(this);
}

TMenuItem* TMenuItem::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(Index) + u")");
  return FItems[static_cast<size_t>(Index)];
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto It = std::find(FItems.begin(), FItems.end(), Item);
  return It == FItems.end() ? -1 : static_cast<int>(It - FItems.begin());
}

// Climbs from this item to its root looking for Item. A cycle would make the climb in
// GetParentMenu endless. Insert calls this before it changes anything, so a refusal leaves both
// lists as they were.
void TMenuItem::CheckInsertable(const TMenuItem* Item) const {
  if (!Item) throw Exception(u"Cannot add a nil menu item to " + (Name().empty() ? ClassName() : Name()));
  for (const TMenuItem* P = this; P; P = P->FParent)
    if (P == Item) throw Exception(u"Menu item " + Item->Name() + u" cannot contain itself");
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  CheckInsertable(Item);
  if (Item->FParent) Item->FParent->Remove(Item);
  // Clamped after the removal, because a move within the same parent shortens the list. With A, B,
  // C, Add(A) passes 3, the removal leaves two items, and 3 becomes 2, giving B, C, A.
  Index = std::clamp(Index, 0, Count());
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* Item) {
  auto It = std::find(FItems.begin(), FItems.end(), Item);
  if (It == FItems.end()) return;
  FItems.erase(It);
  Item->FParent = nullptr;
}

void TMenuItem::Clear() {
  while (!FItems.empty()) FItems.back()->Free();  // each leaves the list in its destructor
}

TPopupMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* Root = this;
  while (Root->FParent) Root = Root->FParent;
  return Root->FMenu;
}

void TMenuItem::Click() {
  // Toggled before the event, so the handler sees the new state. Enabled is not tested here; Popup
  // tests it before calling.
  if (FAutoCheck) FChecked = !FChecked;
  OnClick(this);
}

TComponent* TMenuItem::GetParentComponent() const {
  // The root item stays hidden: its sub-items name the menu as parent, and SetParentComponent
  // turns a menu back into its root item.
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
  if (!Value) {
    if (FParent) FParent->Remove(this);
  } else if (auto* Menu = As<TPopupMenu>(Value)) {
    Menu->Items()->Add(this);
  } else if (auto* Item = As<TMenuItem>(Value)) {
    Item->Add(this);
  } else {
    throw Exception(u"Menu item " + Name() + u" cannot be placed on " + Value->Name() + u" (a " + Value->ClassName() + u")");
  }
}

void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Walks a copy, so Proc may move or remove items without upsetting the loop.
  for (TMenuItem* Item : std::vector<TMenuItem*>(FItems))
    if (Item->Owner() == Root) Proc(Item);
}

void TMenuItem::SetChildOrder(TComponent* Child, int Order) {
  auto* Item = As<TMenuItem>(Child);
  if (!Item || Item->FParent != this) return;
  Remove(Item);
  Insert(Order, Item);
}

// ---------------------------------------------------------------------------
// TCustomPopupMenu
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_CLASS(TCustomPopupMenu, TComponent, nullptr)

TCustomPopupMenu::TCustomPopupMenu(TComponent* AOwner) : TComponent(AOwner), FWatch(TFreeWatch::Create(nullptr)) {
  FWatch->OnFree = [this](TComponent* Gone) {
    // A notice about a component that is no longer the current one changes nothing.
    if (Gone == FPopupComponent) FPopupComponent = nullptr;
  };
}

// The callback captures this, so it is detached before the members are destroyed.
TCustomPopupMenu::~TCustomPopupMenu() { FWatch->OnFree = nullptr; }

void TCustomPopupMenu::SetPopupComponent(TComponent* Value) {
  if (Value == FPopupComponent) return;
  FWatch->Unwatch(FPopupComponent);
  FPopupComponent = Value;
  FWatch->Watch(Value);
}

// ---------------------------------------------------------------------------
// TPopupMenu
// ---------------------------------------------------------------------------

static void DefinePopupMenu(TPropList& L) {
  TPropBuilder<TPopupMenu>(L)
      .Inherit(TCustomPopupMenu::StaticClass())
      .Ord("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, 1)
      .Ref("Images", &TPopupMenu::Images, &TPopupMenu::SetImages)
      .Event("OnPopup", &TPopupMenu::OnPopup);
}
VESK_IMPLEMENT_COMPONENT(TPopupMenu, TCustomPopupMenu, DefinePopupMenu)

TPopupMenu::TPopupMenu(TComponent* AOwner) : TCustomPopupMenu(AOwner) {
  FItems = TMenuItem::Create(this);
  // Only the root carries FMenu, which is what ends the search in GetParentMenu with a result.
  FItems->FMenu = this;
}

TPopupMenu::~TPopupMenu() {
  BeforeDestruction();
  if (FItems) {
    TMenuItem* Root = FItems;
    // Cleared before the root is freed, so methods that test FItems see a menu without items while
    // the tree goes down.
    FItems = nullptr;
    Root->Free();
  }
}

void TPopupMenu::SetImages(TImageList* Value) {
  if (Value == FImages) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (Value) Value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* Component, TOperation Operation) {
  TCustomPopupMenu::Notification(Component, Operation);
  if (Operation != TOperation::opRemove) return;
  if (Component == FImages) FImages = nullptr;
  if (Component == FItems) FItems = nullptr;
}

void TPopupMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  if (FItems) FItems->GetChildren(Proc, Root);
}

void TPopupMenu::SetChildOrder(TComponent* Child, int Order) {
  if (FItems) FItems->SetChildOrder(Child, Order);
}

void TPopupMenu::Fill(QMenu* Menu, const TMenuItem* Item) {
  for (TMenuItem* Sub : Item->FItems) {
    if (!Sub->Visible()) continue;
    if (Sub->IsLine()) {
      Menu->addSeparator();
      continue;
    }
    QString Text = QString::fromStdU16String(Sub->Caption());
    // A picture made from an icon goes as the icon, so a dense screen shows its larger sizes.
    QIcon Icon = FImages ? FImages->Icon(Sub->ImageIndex()) : QIcon();
    if (Icon.isNull() && FImages && !FImages->Pixmap(Sub->ImageIndex()).isNull())
      Icon = QIcon(FImages->Pixmap(Sub->ImageIndex()));
    if (Sub->Count() > 0) {
      QMenu* Child = Menu->addMenu(Icon, Text);
      Child->setEnabled(Sub->Enabled());
      Fill(Child, Sub);
      continue;
    }
    // Shown in Qt's own words, as hints show it; not bound.
    const WideString Keys = ShortCutToNativeText(Sub->ShortCut());
    if (!Keys.empty()) Text += u'\t' + QString::fromStdU16String(Keys);
    QAction* A = Menu->addAction(Icon, Text);
    A->setEnabled(Sub->Enabled());
    A->setCheckable(Sub->AutoCheck() || Sub->Checked());
    A->setChecked(Sub->Checked());
    FActions.emplace_back(A, Sub);
  }
}

void TPopupMenu::ItemGone(TMenuItem* Item) {
  // The pair stays with a null item, so choosing that action clicks nothing.
  for (auto& A : FActions)
    if (A.second == Item) A.second = nullptr;
}

void TPopupMenu::Popup(int X, int Y) {
  // exec runs a nested event loop, from which Popup could be called again; FActive turns such a
  // call away.
  if (!FItems || FActive) return;
  OnPopup(this);
  // The OnPopup handler may change the tree before it is shown, or even destroy the root.
  if (!FItems) return;
  QMenu Menu;
  FActive = &Menu;
  FActions.clear();
  Fill(&Menu, FItems);
  // Returns null when the menu is dismissed without a choice; no entry matches then, and nothing
  // is clicked.
  QAction* Chosen = Menu.exec(QPoint(X, Y));
  FActive = nullptr;
  TMenuItem* Item = nullptr;
  for (const auto& A : FActions)
    if (A.first == Chosen) Item = A.second;
  FActions.clear();
  // Enabled is tested again because it may have changed while the menu was open. Click comes last,
  // after FActive and FActions are reset, so its handler can call Popup again.
  if (Item && Item->Enabled()) Item->Click();
}

}  // namespace vesk
