// The quick-access toolbar the user arranges: copies of chunk items on the toolbar that follow
// their originals, and the operations that add, remove and move them.

#include <VeskRibbon/VeskRibbonBase.h>

#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Keys.h>
#include <VeskRibbon/TBXItems.h>
#include <VeskRibbon/TBXPopup.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonItems.h>
#include <VeskRibbon/VeskSuperTooltips.h>

#include <algorithm>
#include <memory>

namespace vesk {

namespace {
bool IsCheckBox(const TVeskCustomRibbonItem* Item) {
  return Item->InheritsFrom(TVeskCustomRibbonCheckBoxItem::StaticClass());
}
}  // namespace

bool TVeskRibbonBase::CanAddToQuickAccess(const TVeskCustomRibbonItem* Original) const {
  if (!Original) return false;
  if (const TVeskCustomRibbonItem* Copied = QuickAccessOriginal(Original)) Original = Copied;
  if (Original->GetItemKind() != TRibbonItemKind::ikChunkItem || Original->GetRibbon() != this) return false;
  return Original->InheritsFrom(TVeskRibbonItem::StaticClass()) || IsCheckBox(Original);
}

TVeskCustomRibbonItem* TVeskRibbonBase::QuickAccessCopyOf(const TVeskCustomRibbonItem* Original) const {
  const auto It = FQuickAccessCopies.find(Original);
  return It == FQuickAccessCopies.end() ? nullptr : It->second;
}

TVeskCustomRibbonItem* TVeskRibbonBase::QuickAccessOriginal(const TVeskCustomRibbonItem* Item) const {
  const auto It = FQuickAccessOriginals.find(Item);
  return It == FQuickAccessOriginals.end() ? nullptr : It->second;
}

TVeskCustomRibbonItem* TVeskRibbonBase::AddToQuickAccess(TVeskCustomRibbonItem* Original, int Index) {
  if (!Original) throw Exception(u"AddToQuickAccess: no item given");
  if (QuickAccessOriginal(Original)) return Original;  // a copy is on the toolbar already
  if (TVeskCustomRibbonItem* Copy = QuickAccessCopyOf(Original)) return Copy;
  if (!CanAddToQuickAccess(Original))
    throw Exception(u"AddToQuickAccess: " + (Original->Name().empty() ? Original->ClassName() : Original->Name()) +
                    u" is no command item or check box of this ribbon's chunks");
  TVeskRibbonToolbar* Bar = Toolbar();
  if (!Bar) throw Exception(u"AddToQuickAccess: the ribbon has no quick-access toolbar");
  // Owned by the ribbon, so that the form's description does not hold it.
  TVeskCustomRibbonItem* Copy = IsCheckBox(Original) ? static_cast<TVeskCustomRibbonItem*>(TVeskRibbonToolCheckBoxItem::Create(this))
                                                     : TVeskRibbonToolItem::Create(this);
  FQuickAccessCopies[Original] = Copy;
  FQuickAccessOriginals[Copy] = Original;
  Original->FreeNotification(this);
  Copy->FreeNotification(this);
  // A click on the copy is a click on the original, which checks it when it checks itself; its
  // drop-down is the original's.
  Copy->OnClick = [this, Copy](TObject*) {
    if (TVeskCustomRibbonItem* O = QuickAccessOriginal(Copy)) O->Click();
  };
  Copy->OnDropDown = [this, Copy](TObject*, bool& DropHandled) {
    if (TVeskCustomRibbonItem* O = QuickAccessOriginal(Copy)) O->OnDropDown(O, DropHandled);
  };
  SyncQuickAccessCopy(Original);
  const int Count = Bar->ChildCount();
  Bar->InsertItem(Index < 0 || Index > Count ? Count : Index, Copy);
  OnQuickAccessChanged(this);
  return Copy;
}

bool TVeskRibbonBase::RemoveFromQuickAccess(TVeskCustomRibbonItem* Item) {
  if (!Item) return false;
  TVeskCustomRibbonItem* Copy = QuickAccessOriginal(Item) ? Item : QuickAccessCopyOf(Item);
  if (!Copy) return false;
  // Freeing it dissolves the pair (QuickAccessItemGone) and takes it off the toolbar.
  Copy->Free();
  return true;
}

bool TVeskRibbonBase::MoveQuickAccessItem(int From, int To) {
  TVeskRibbonToolbar* Bar = Toolbar();
  if (!Bar || From < 0 || From >= Bar->ChildCount()) return false;
  To = std::clamp(To, 0, Bar->ChildCount() - 1);
  if (To == From) return true;
  Bar->MoveItem(From, To);
  OnQuickAccessChanged(this);
  return true;
}

std::vector<TQuickAccessEntry> TVeskRibbonBase::QuickAccessItems() const {
  std::vector<TQuickAccessEntry> Items;
  if (const TVeskRibbonToolbar* Bar = Toolbar())
    for (int K = 0; K < Bar->ChildCount(); ++K) {
      TVeskCustomRibbonItem* Item = Bar->GetItem(K);
      Items.push_back({Item, QuickAccessOriginal(Item)});
    }
  return Items;
}

void TVeskRibbonBase::ResetQuickAccess() {
  if (FQuickAccessOriginals.empty()) return;
  std::vector<TVeskCustomRibbonItem*> Copies;
  for (const auto& [Copy, Original] : FQuickAccessOriginals) Copies.push_back(const_cast<TVeskCustomRibbonItem*>(Copy));
  for (TVeskCustomRibbonItem* Copy : Copies) Copy->Free();
}

namespace {
enum { ciAdd, ciMinimize };
constexpr const char16_t* AddCaption = u"Add to Quick Access Toolbar";
constexpr const char16_t* RemoveCaption = u"Remove from Quick Access Toolbar";
constexpr const char16_t* MinimizeCaption = u"Minimize the Ribbon";
}  // namespace

TComponent* TVeskRibbonBase::CustomizePopup() {
  if (FCustomizePopup) return FCustomizePopup;
  auto* Menu = TTBXPopupMenu::Create(this);
  auto* Add = TTBXItem::Create(Menu);
  Add->SetCaption(AddCaption);
  Menu->Items()->Add(Add);
  Menu->Items()->Add(TTBXSeparatorItem::Create(Menu));
  auto* Minimize = TTBXItem::Create(Menu);
  Minimize->SetCaption(MinimizeCaption);
  Menu->Items()->Add(Minimize);
  FCustomizePopup = Menu;
  return Menu;
}

void TVeskRibbonBase::ShowCustomizeMenu(TVeskCustomRibbonItem* Item, TPoint At) {
  auto* Menu = static_cast<TTBXPopupMenu*>(CustomizePopup());
  TTBCustomItem* Add = Menu->Items()->Items(0);
  TTBCustomItem* Minimize = Menu->Items()->Items(2);
  const bool On = Item && (QuickAccessOriginal(Item) || QuickAccessCopyOf(Item));
  Add->SetCaption(On ? RemoveCaption : AddCaption);
  Add->SetEnabled(On || CanAddToQuickAccess(Item));
  Minimize->SetChecked(Minimized());
  Menu->SetPopupComponent(Item);
  // The entries act on the item the menu was opened for, while it is there; the menu is the
  // ribbon's, so the ribbon is there while an entry runs.
  const auto Target = std::make_shared<TComponentPtr<TVeskCustomRibbonItem>>(Item);
  Add->OnClick = [this, Target](TObject*) {
    if (TVeskCustomRibbonItem* T = Target->Get(); T && !RemoveFromQuickAccess(T)) AddToQuickAccess(T);
  };
  Minimize->OnClick = [this](TObject*) { SetMinimized(!Minimized()); };
  Menu->Popup(At.X, At.Y);
}

bool TVeskRibbonBase::ShowContextMenuOf(TVeskCustomRibbonItem* Item) {
  if (!Item || Item->InTeardown()) return false;
  TCustomPopupMenu* Menu = Item->PopupMenu();
  if (const TVeskCustomRibbonChunk* Chunk = AsChunk(Item->ParentItem()); !Menu && Chunk) Menu = Chunk->PopupMenu();
  const TControl* Window = Item->Events()->GetWindow();
  if (!Window || (!Menu && !FCustomizeMenu)) return false;
  const TRect R = Item->Events()->GetShownRect();
  const TPoint At = Window->ClientToScreen({R.Left, R.Bottom});
  if (Menu) {
    Menu->SetPopupComponent(Item);
    Menu->Popup(At.X, At.Y);
  } else {
    ShowCustomizeMenu(Item, At);
  }
  return true;
}

void TVeskRibbonBase::SyncQuickAccessCopy(TVeskCustomRibbonItem* Original) {
  if (FQuickAccessCopies.empty() || FSyncingCopy) return;
  TVeskCustomRibbonItem* Copy = QuickAccessCopyOf(Original);
  if (!Copy || Copy->InTeardown()) return;
  FSyncingCopy = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } Reset{FSyncingCopy};
  // The toolbar shows an item's small image, else its caption; the caption names it in its
  // tooltip either way.
  TImageList* Images = nullptr;
  int Index = -1;
  if (Original->Large()) Images = Original->SmallImages(), Index = Original->SmallImageIndex();
  else Images = Original->Images(), Index = Original->ImageIndex();
  const bool HasImage = Images && Index >= 0 && !IsCheckBox(Original);
  Copy->SetCaption(Original->Caption());
  Copy->SetImages(HasImage ? Images : nullptr);
  Copy->SetImageIndex(HasImage ? Index : -1);
  Copy->SetDisplayOptions(HasImage ? TItemDisplayOptions{TItemDisplayOption::idoShowImage}
                                   : TItemDisplayOptions{TItemDisplayOption::idoShowCaption});
  Copy->SetEnabled(Original->IsEffectivelyEnabled());
  Copy->SetDropDown(Original->DropDown());
  Copy->SetComboPart(Original->ComboPart());
  Copy->SetDropDownMenu(Original->DropDownMenu());
  Copy->SetShortCut(Original->ShortCut());
  Copy->SetGroupIndex(0);
  // Right-clicked there, it offers the menu its original offers.
  TCustomPopupMenu* Menu = Original->PopupMenu();
  if (const TVeskCustomRibbonChunk* Chunk = AsChunk(Original->ParentItem()); !Menu && Chunk) Menu = Chunk->PopupMenu();
  if (Copy->PopupMenu() != Menu) Copy->SetPopupMenu(Menu);
  if (const TVeskSuperTooltip* Tip = Original->SuperTooltipIfMade()) Copy->SetSuperTooltip(Tip);
  if (Copy->SuperTooltip()->Caption().empty()) Copy->SuperTooltip()->SetCaption(Original->Caption());
  // Checked as the original is, without the copy's own group rules.
  if (Copy->Checked() != Original->Checked()) Copy->Events()->SetChecked(Original->Checked(), true, true);
}

void TVeskRibbonBase::QuickAccessItemGone(TComponent* Component) {
  if (FQuickAccessCopies.empty()) return;
  auto* Item = As<TVeskCustomRibbonItem>(Component);
  if (!Item) return;
  if (const auto It = FQuickAccessOriginals.find(Item); It != FQuickAccessOriginals.end()) {
    // The copy goes: its original stays.
    TVeskCustomRibbonItem* Original = It->second;
    FQuickAccessOriginals.erase(It);
    FQuickAccessCopies.erase(Original);
    if (!Original->InTeardown()) Original->RemoveFreeNotification(this);
    if (!IsDestroying()) OnQuickAccessChanged(this);
    return;
  }
  if (const auto It = FQuickAccessCopies.find(Item); It != FQuickAccessCopies.end()) {
    // The original goes: so does its copy.
    TVeskCustomRibbonItem* Copy = It->second;
    FQuickAccessCopies.erase(It);
    FQuickAccessOriginals.erase(Copy);
    if (!IsDestroying() && !Copy->InTeardown()) {
      Copy->RemoveFreeNotification(this);
      Copy->Free();
      OnQuickAccessChanged(this);
    }
  }
}

}  // namespace vesk
