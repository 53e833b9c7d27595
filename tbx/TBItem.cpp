// Sections: helpers · TTBCustomItem (children, links, properties, streaming) · groups and roots ·
// TTBItemViewer (measuring and painting through the current theme) · TTBView.

#include <VeskRibbon/TBItem.h>

#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/Keys.h>
#include <VeskRibbon/TBXThemes.h>

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace vesk {

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

WideString StripMnemonic(const WideString& Caption) {
  // A doubled ampersand yields one literal ampersand and a single one is dropped, even at the end:
  // "Cut && &Paste" becomes "Cut & Paste".
  WideString Out;
  Out.reserve(Caption.size());
  for (size_t I = 0; I < Caption.size(); ++I) {
    if (Caption[I] == u'&') {
      if (I + 1 < Caption.size() && Caption[I + 1] == u'&') {
        Out += u'&';
        ++I;
      }
      continue;
    }
    Out += Caption[I];
  }
  return Out;
}

char16_t MnemonicOf(const WideString& Caption) {
  // Stopping one short of the end keeps Caption[I + 1] in range, so a trailing ampersand marks
  // nothing. In "A&&B&c" the pair at 1 and 2 is skipped as a literal, and the ampersand at 4 gives
  // 'C'. Only a to z are upper-cased; FindMnemonic folds its key the same way.
  for (size_t I = 0; I + 1 < Caption.size(); ++I) {
    if (Caption[I] != u'&') continue;
    if (Caption[I + 1] == u'&') {
      ++I;
      continue;
    }
    char16_t C = Caption[I + 1];
    if (C >= u'a' && C <= u'z') C = static_cast<char16_t>(C - u'a' + u'A');
    return C;
  }
  return 0;
}

int ThemeMetric(int Index, int Fallback) {
  const TTBXTheme* Theme = CurrentTheme();
  // A negative metric means the theme has no value, and a missing theme is treated alike. Zero is
  // a valid metric and does not select the fallback.
  const int V = Theme ? Theme->QueryMetric(Index) : -1;
  return V < 0 ? Fallback : V;
}

namespace {

// Geometry of items in popups and toolbars, where the theme gives no metric.
enum {
  PopupImageColumn = 24,  // the image column the theme paints at the left of popup items
  PopupArrowBox = 26,     // twice the menu check-mark width: the submenu arrow's box
  PopupShortCutGap = 16,  // between a caption and its shortcut text
  PopupMinTextHeight = 13,
  MaxViewerExtent = 32767,     // the most a viewer may ask for either way
  MaxViewExtent = 1 << 28,     // where a view's row or column stops growing
  ToolbarTextPadding = 3,  // on each side of a toolbar caption
  ImageTextGap = 4,
};

}  // namespace

// ---------------------------------------------------------------------------
// TTBCustomItem
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_COMPONENT(TTBCustomItem, TComponent, nullptr)

TTBCustomItem::TTBCustomItem(TComponent* AOwner) : TComponent(AOwner) {}

void TTBCustomItem::BeforeDestruction() {
  // Read before the base call, because the destructor calls this method again; a second run then
  // sends no second notice.
  const bool First = !IsDestroying();
  // Items linking to this one drop the link first (free notification), so that views
  // rebuilding on the notice below no longer reach this item.
  TComponent::BeforeDestruction();
  if (First) Notify(TTBItemChange::tbicDestroying, nullptr);
}

TTBCustomItem::~TTBCustomItem() {
  // Observers are told while the children and the parent link are still in place. The children go
  // next, then the item leaves its parent, whose own observers hear of the removal through Remove.
  BeforeDestruction();
  Clear();
  if (FParent) FParent->Remove(this);
  FObservers.clear();
}

TTBCustomItem* TTBCustomItem::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(Index) + u")");
  return FItems[static_cast<size_t>(Index)];
}

int TTBCustomItem::IndexOf(const TTBCustomItem* Item) const {
  auto It = std::find(FItems.begin(), FItems.end(), Item);
  return It == FItems.end() ? -1 : static_cast<int>(It - FItems.begin());
}

void TTBCustomItem::CheckInsertable(const TTBCustomItem* Item) const {
  const WideString Here = Name().empty() ? ClassName() : Name();
  if (!Item) throw Exception(u"Cannot add a nil item to " + Here);
  // Walking from this item up to the root catches both the item itself and any of its ancestors,
  // either of which would close a loop in the tree.
  for (const TTBCustomItem* P = this; P; P = P->FParent)
    if (P == Item)
      throw Exception(u"Cannot add item " + (Item->Name().empty() ? Item->ClassName() : Item->Name()) +
                      u" to itself or to one of its own children");
}

void TTBCustomItem::Add(TTBCustomItem* Item) { Insert(Count(), Item); }

void TTBCustomItem::Insert(int Index, TTBCustomItem* Item) {
  // The check comes before the item leaves its old parent, so a refused insertion changes neither
  // list.
  CheckInsertable(Item);
  if (Item->FParent) Item->FParent->Remove(Item);
  // Clamped only after the removal, since the old parent may be this item and the list is then one
  // shorter. With A, B, C, Insert(3, A) removes A, clamps 3 to 2 and gives B, C, A.
  Index = std::clamp(Index, 0, Count());
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
  Notify(TTBItemChange::tbicInserted, Item);
}

// Only detaches: the item is not freed, and one that is not a child is ignored. The notice goes
// out after the list has changed, so a view rebuilding on it no longer finds the item.
void TTBCustomItem::Remove(TTBCustomItem* Item) {
  auto It = std::find(FItems.begin(), FItems.end(), Item);
  if (It == FItems.end()) return;
  FItems.erase(It);
  Item->FParent = nullptr;
  Notify(TTBItemChange::tbicDeleting, Item);
}

void TTBCustomItem::Move(int CurIndex, int NewIndex) {
  TTBCustomItem* Item = Items(CurIndex);
  // NewIndex is the item's position in the finished list: with A, B, C, Move(0, 2) gives B, C, A.
  // A bad CurIndex throws in Items, while a bad NewIndex is clamped.
  NewIndex = std::clamp(NewIndex, 0, Count() - 1);
  if (NewIndex == CurIndex) return;
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, Item);
  Notify(TTBItemChange::tbicStructure, Item);
}

void TTBCustomItem::Clear() {
  while (!FItems.empty()) FItems.back()->Free();  // each leaves the list in its destructor
}

void TTBCustomItem::SetLinkSubitems(TTBCustomItem* Value) {
  if (Value == FLinkSubitems) return;
  // Starting at Value itself also refuses a direct link to this item. Following the whole chain
  // refuses longer loops, which EffectiveSource relies on to finish.
  for (const TTBCustomItem* L = Value; L; L = L->FLinkSubitems)
    if (L == this)
      throw Exception(u"Item " + (Name().empty() ? ClassName() : Name()) + u" cannot link to its own subitems");
  if (FLinkSubitems) FLinkSubitems->RemoveFreeNotification(this);
  FLinkSubitems = Value;
  // The free notification lets Notification clear the pointer when the linked item is destroyed
  // first.
  if (Value) Value->FreeNotification(this);
  Notify(TTBItemChange::tbicStructure, nullptr);
}

TTBCustomItem* TTBCustomItem::EffectiveSource() const {
  // SetLinkSubitems refuses cycles, so the chain ends.
  const TTBCustomItem* S = this;
  while (S->FLinkSubitems) S = S->FLinkSubitems;
  return const_cast<TTBCustomItem*>(S);
}

void TTBCustomItem::SetItemStyle(uint32_t Value) {
  if (Value == FItemStyle) return;
  FItemStyle = Value;
  Changed(true);
}

TTBItemViewerClass TTBCustomItem::GetItemViewerClass(TTBView*) const { return ViewerClassOf<TTBItemViewer>(); }

void TTBCustomItem::Click() {
  // An item in a group can only be switched on by a click, as with radio buttons; an ungrouped one
  // toggles. The state changes before OnClick, so handlers read the new value.
  if (FAutoCheck) SetChecked(FGroupIndex != 0 ? true : !FChecked);
  OnClick(this);
}

void TTBCustomItem::Changed(bool Resize) {
  // The notice is sent by the parent, because a view observes the containers it expands and not
  // the plain items in them. An item without a parent therefore reports nothing here.
  if (IsLoading() || IsDestroying() || !FParent) return;
  FParent->Notify(Resize ? TTBItemChange::tbicInvalidateAndResize : TTBItemChange::tbicInvalidate, this);
}

void TTBCustomItem::Notify(TTBItemChange Change, TTBCustomItem* Item) {
  // An observer may unregister (or others) while it hears the change: walk a copy.
  const std::vector<ITBItemObserver*> Observers = FObservers;
  // The second lookup skips an observer that was unregistered by an earlier one during this same
  // round.
  for (ITBItemObserver* O : Observers)
    if (std::find(FObservers.begin(), FObservers.end(), O) != FObservers.end()) O->ItemNotification(this, Change, Item);
}

void TTBCustomItem::RegisterNotification(ITBItemObserver* Observer) {
  if (Observer && std::find(FObservers.begin(), FObservers.end(), Observer) == FObservers.end())
    FObservers.push_back(Observer);
}

void TTBCustomItem::UnregisterNotification(ITBItemObserver* Observer) { std::erase(FObservers, Observer); }

void TTBCustomItem::SetCaption(const WideString& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  Changed(true);
}

void TTBCustomItem::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Changed(false);
}

void TTBCustomItem::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  // Sent as a structure change and not through Changed, since a view holds viewers for shown items
  // only and has to rebuild its list.
  if (FParent && !IsLoading()) FParent->Notify(TTBItemChange::tbicStructure, this);
}

void TTBCustomItem::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  // FChecked is already set here, and the siblings are only ever switched off, so the nested
  // SetChecked calls do not come back to this item. While loading, siblings are left alone and the
  // streamed states stand.
  if (Value && !IsLoading()) UncheckGroupSiblings();
  Changed(false);
}

void TTBCustomItem::UncheckGroupSiblings() {
  // Group 0 means no group, and a group extends only over the direct children of one parent.
  if (FGroupIndex == 0 || !FParent) return;
  for (TTBCustomItem* Sibling : FParent->FItems)
    if (Sibling != this && Sibling->FGroupIndex == FGroupIndex) Sibling->SetChecked(false);
}

void TTBCustomItem::SetGroupIndex(int Value) {
  if (Value == FGroupIndex) return;
  FGroupIndex = Value;
  // A checked item that joins a group wins: the members already checked are switched off.
  if (FChecked && !IsLoading()) UncheckGroupSiblings();
}

void TTBCustomItem::SetRadioItem(bool Value) {
  if (Value == FRadioItem) return;
  FRadioItem = Value;
  Changed(false);
}

void TTBCustomItem::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  Changed(true);
}

void TTBCustomItem::SetImages(TImageList* Value) {
  if (Value == FImages) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (Value) Value->FreeNotification(this);
  Changed(true);
}

void TTBCustomItem::SetSubMenuImages(TImageList* Value) {
  if (Value == FSubMenuImages) return;
  if (FSubMenuImages) FSubMenuImages->RemoveFreeNotification(this);
  FSubMenuImages = Value;
  if (Value) Value->FreeNotification(this);
  // Sent by this item itself, because the list serves its children, and the views that show those
  // children observe this item.
  Notify(TTBItemChange::tbicStructure, nullptr);
}

TImageList* TTBCustomItem::EffectiveImages() const {
  // The item's own list wins, then the SubMenuImages of the nearest ancestor that has one. An
  // item's own SubMenuImages is not considered for itself, and the search follows parents, not
  // links.
  if (FImages) return FImages;
  for (const TTBCustomItem* P = FParent; P; P = P->FParent)
    if (P->FSubMenuImages) return P->FSubMenuImages;
  return nullptr;
}

void TTBCustomItem::SetShortCut(TShortCut Value) {
  if (Value == FShortCut) return;
  FShortCut = Value;
  Changed(true);
}

void TTBCustomItem::SetOptions(TTBItemOptions Value) {
  if (Value == FOptions) return;
  FOptions = Value;
  Changed(true);
}

void TTBCustomItem::SetDisplayMode(TTBItemDisplayMode Value) {
  if (Value == FDisplayMode) return;
  FDisplayMode = Value;
  Changed(true);
}

void TTBCustomItem::SetDropdownCombo(bool Value) {
  SetItemStyle(Value ? FItemStyle | tbisCombo : FItemStyle & ~tbisCombo);
}

TComponent* TTBCustomItem::GetParentComponent() const {
  if (!FParent) return nullptr;
  // A root item that belongs to a holder is replaced by that holder, which SetParentComponent
  // accepts in turn and resolves back through HolderItems.
  if (FParent->FHolder) return FParent->FHolder;
  return FParent;
}

void TTBCustomItem::SetParentComponent(TComponent* Value) {
  // A null Value matches none of the branches and leaves the current parent as it is; any other
  // component that can't hold items throws.
  if (auto* Item = As<TTBCustomItem>(Value)) {
    Item->Add(this);
  } else if (auto* Holder = dynamic_cast<ITBItemsHolder*>(Value)) {
    Holder->HolderItems()->Add(this);
  } else if (Value) {
    throw Exception(u"Item " + (Name().empty() ? ClassName() : Name()) + u" cannot be placed in " +
                    (Value->Name().empty() ? Value->ClassName() : Value->Name()));
  }
}

void TTBCustomItem::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Reports only the children owned by Root; items that another component owns are passed over.
  for (TTBCustomItem* Item : FItems)
    if (Item->Owner() == Root) Proc(Item);
}

void TTBCustomItem::SetChildOrder(TComponent* Child, int Order) {
  const int I = IndexOf(As<TTBCustomItem>(Child));
  if (I >= 0) Move(I, Order);
}

void TTBCustomItem::Notification(TComponent* Component, TOperation Operation) {
  TComponent::Notification(Component, Operation);
  if (Operation != TOperation::opRemove) return;
  // The three tests are independent, because one image list may serve as both FImages and
  // FSubMenuImages and each pointer to it has to be cleared.
  if (Component == FLinkSubitems) {
    FLinkSubitems = nullptr;
    Notify(TTBItemChange::tbicStructure, nullptr);
  }
  if (Component == FImages) {
    FImages = nullptr;
    Changed(true);
  }
  if (Component == FSubMenuImages) {
    FSubMenuImages = nullptr;
    Notify(TTBItemChange::tbicStructure, nullptr);
  }
}

// ---------------------------------------------------------------------------
// TTBGroupItem, TTBRootItem
// ---------------------------------------------------------------------------

static void DefineGroupItem(TPropList& L) {
  // Builds on the properties of TComponent directly, so a group adds just these two to them.
  TPropBuilder<TTBGroupItem>(L)
      .Inherit(TComponent::StaticClass())
      .Ref("LinkSubitems", &TTBCustomItem::LinkSubitems, &TTBCustomItem::SetLinkSubitems)
      .Ord("Visible", &TTBCustomItem::Visible, &TTBCustomItem::SetVisible, 1);
}
VESK_IMPLEMENT_COMPONENT(TTBGroupItem, TTBCustomItem, DefineGroupItem)
VESK_IMPLEMENT_COMPONENT(TTBRootItem, TTBCustomItem, nullptr)

TTBGroupItem::TTBGroupItem(TComponent* AOwner) : TTBCustomItem(AOwner) {
  // The embedded-group style makes RecreateViewers put the group's children in its place instead
  // of giving the group a viewer. There is no parent yet, so the style change notifies nobody.
  SetItemStyle((ItemStyle() | tbisEmbeddedGroup | tbisSubmenu) & ~tbisSelectable);
}

// ---------------------------------------------------------------------------
// TTBItemViewer
// ---------------------------------------------------------------------------

TTBItemViewer::TTBItemViewer(TTBView* AView, TTBCustomItem* AItem) : FView(AView), FItem(AItem) {}
TTBItemViewer::~TTBItemViewer() = default;

TRect TTBItemViewer::ScreenRect() const {
  // The bounds are in the host's client coordinates. Only the corner is converted; the size is
  // carried over unchanged.
  const TPoint P = FView->Host()->HostClientToScreen({FBoundsRect.Left, FBoundsRect.Top});
  return Bounds(P.X, P.Y, FBoundsRect.Width(), FBoundsRect.Height());
}

bool TTBItemViewer::IsPopup() const { return FView->IsPopup(); }

bool TTBItemViewer::IsToolbarStyle() const {
  return !FView->IsPopup() || FItem->Options().Contains(TTBItemOption::tboToolbarStyle);
}

bool TTBItemViewer::IsAccessible() const {
  // The condition that NextSelectable and FindMnemonic use to pass over disabled items, separators
  // and items that can't be selected.
  return FItem->Enabled() && (FItem->ItemStyle() & tbisSelectable) && !(FItem->ItemStyle() & tbisSeparator);
}

WideString TTBItemViewer::GetCaptionText() const { return FItem->Caption(); }

WideString TTBItemViewer::GetHintText(int, int, TRect& HintRect) const {
  // The hint rectangle is relative to the viewer's own top left corner, not to the view.
  HintRect = Rect(0, 0, FBoundsRect.Width(), FBoundsRect.Height());
  return FItem->Hint();
}

void TTBItemViewer::Entering(TTBItemViewer*) { FItem->OnSelect(FItem, this, true); }
void TTBItemViewer::Leaving() { FItem->OnSelect(FItem, this, false); }

bool TTBItemViewer::IsPtInButtonPart(int X, int) const {
  // X counts from the viewer's left edge. In toolbar style with a drop width of 13, a viewer 60
  // wide has its drop part from X = 47, the same strip that Paint draws as a separate face.
  if (!(FItem->ItemStyle() & tbisCombo)) return false;
  const int W = FBoundsRect.Width();
  return IsToolbarStyle() ? X >= W - ThemeMetric(tmeSplitDropWidth, 13) : X >= W - PopupArrowBox;
}

void TTBItemViewer::Invalidate() { FView->Invalidate(this); }

void TTBItemViewer::InvalidateRect(const TRect& R) {
  // R is relative to the viewer and is moved into the view's coordinates here.
  FView->InvalidateRect(R.Offset(FBoundsRect.Left, FBoundsRect.Top));
}

namespace {

bool HasSubmenu(const TTBCustomItem* Item) { return (Item->ItemStyle() & tbisSubmenu) != 0; }

bool ShowsImage(const TTBItemViewer& V) {
  const TTBItemDisplayMode M = V.Item()->DisplayMode();
  if (M == TTBItemDisplayMode::nbdmTextOnly) return false;
  if (V.IsPopup() && M == TTBItemDisplayMode::nbdmTextOnlyInMenus) return false;
  return V.ImageShown();
}

bool ShowsCaption(const TTBItemViewer& V) {
  // Popup rows show their caption whatever the display mode. In toolbar style a button without a
  // usable image falls back to its caption, so it is not left blank.
  if (!V.IsToolbarStyle()) return true;
  const TTBItemDisplayMode M = V.Item()->DisplayMode();
  return M == TTBItemDisplayMode::nbdmTextOnly || M == TTBItemDisplayMode::nbdmImageAndText || !ShowsImage(V);
}

bool ShowsArrow(const TTBItemViewer& V) {
  const TTBCustomItem* I = V.Item();
  if (!V.IsToolbarStyle()) return HasSubmenu(I);
  // In toolbar style a plain submenu item needs tboDropdownArrow to get an arrow, whereas a combo
  // has one regardless.
  return (I->ItemStyle() & tbisCombo) || (HasSubmenu(I) && I->Options().Contains(TTBItemOption::tboDropdownArrow));
}

}  // namespace

bool TTBItemViewer::ImageShown() const {
  const TImageList* Images = FItem->EffectiveImages();
  // An index outside the list counts as no image, so no room is reserved for it and the caption
  // can take its place.
  return Images && FItem->ImageIndex() >= 0 && FItem->ImageIndex() < Images->Count();
}

TSize TTBItemViewer::ImageSize() const {
  const TImageList* Images = FItem->EffectiveImages();
  // Gives a size even when the item shows no image, so that rows and buttons with and without one
  // get matching heights in CalcSize.
  return Images ? TSize{Images->Width(), Images->Height()} : TSize{16, 16};
}

void TTBItemViewer::CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) {
  const WideString Text = StripMnemonic(GetCaptionText());
  // An empty caption is measured with sample letters to obtain a line height, while its width
  // counts as 0. Mnemonic marks are stripped first, as they take no room when drawn.
  const TSize TextSize = Canvas->TextExtent(Text.empty() ? u"Wg" : Text);
  const int TextW = Text.empty() ? 0 : TextSize.cx;
  const TSize Img = ImageSize();
  if (!IsToolbarStyle()) {
    const int ShortCutW =
        FItem->ShortCut() != scNone ? PopupShortCutGap + Canvas->TextWidth(ShortCutToText(FItem->ShortCut())) : 0;
    const TThemeMargins M = CurrentTheme() ? CurrentTheme()->QueryMarginSet(tmkPopupItem) : TThemeMargins{1, 3, 4, 4};
    // These are the pieces Paint lays out. With the fallback metrics the fixed part is 24 + 3 + 8
    // + 3 + 26 = 64, so a caption of 50 with a shortcut text of 30 asks for 64 + 50 + 16 + 30 =
    // 160.
    AWidth = PopupImageColumn + ThemeMetric(tmePopupImageCaptionGap, 3) + ThemeMetric(tmePopupCaptionLeftMargin, 8) +
             TextW + ShortCutW + ThemeMetric(tmePopupCaptionRightMargin, 3) + PopupArrowBox;
    // The taller of text and image decides: a 16 pixel image needs at least 22, even beside a
    // shorter line of text.
    AHeight = std::max({std::max(TextSize.cy, int(PopupMinTextHeight)) + M.TopHeight + M.BottomHeight, Img.cy + 6});
    return;
  }
  const TThemeMargins M = CurrentTheme() ? CurrentTheme()->QueryMarginSet(tmkToolbarItem) : TThemeMargins{2, 2, 2, 2};
  int W = M.LeftWidth + M.RightWidth;
  const bool Image = ShowsImage(*this);
  const bool Caption = ShowsCaption(*this) && TextW > 0;
  if (Image) W += Img.cx + 2 * ToolbarTextPadding;
  if (Caption) W += TextW + 2 * ToolbarTextPadding;
  // Image and caption share one padding between them. With all margins 2, a 16 pixel image and a
  // caption of 40 take 4 + 22 + 46 - 3 = 69, which matches the steps of X in Paint.
  if (Image && Caption) W -= ToolbarTextPadding;
  if (ShowsArrow(*this))
    W += (FItem->ItemStyle() & tbisCombo) ? ThemeMetric(tmeSplitDropWidth, 13)
                                          : ThemeMetric(tmeDropArrowWidth, 9) + ThemeMetric(tmeDropArrowMargin, 4);
  // A lower limit on the width, so a button with a very short caption does not get too narrow: a
  // 16 pixel image height and margins of 2 give 22.
  AWidth = std::max(W, Img.cy + M.TopHeight + M.BottomHeight + 2);
  AHeight = std::max(TextSize.cy + 2 * ToolbarTextPadding, Img.cy + 2 * ToolbarTextPadding) + M.TopHeight + M.BottomHeight;
}

void TTBItemViewer::Paint(TCanvas* Canvas, const TRect& R, bool IsSelected, bool IsPushed, bool) {
  TTBXTheme* Theme = CurrentTheme();
  if (!Theme) return;
  const bool Toolbar = IsToolbarStyle();
  const bool Combo = (FItem->ItemStyle() & tbisCombo) != 0;
  TThemeItemState S{};
  S.ViewKind = FView->ViewKind();
  if (Toolbar) S.ItemFlags |= tifToolbarStyle;
  if (ShowsArrow(*this)) S.ItemFlags |= tifDropDown;
  if (Combo) S.ItemFlags |= tifSplit;
  if (FItem->IsDesigning()) S.ItemFlags |= tifDesigning;
  S.ItemFlags |= tifAppActive;
  if (FItem->RadioItem()) S.ItemFlags |= tifRadio;
  S.Enabled = FItem->Enabled();
  S.Down = IsPushed;
  S.Hover = IsSelected ? (S.Enabled ? thHot : thKeyboardDisabled) : thNone;
  S.Checked = FItem->Checked();
  S.HasImage = ShowsImage(*this);
  const TSize Img = ImageSize();
  if (S.HasImage) {
    S.ImageCX = Img.cx;
    S.ImageCY = Img.cy;
  }
  S.SplitPart = Combo ? 2 : (ShowsArrow(*this) ? 1 : 0);
  S.PopupParent = FView->OpenViewer() == this;
  S.PopupIndent = Toolbar ? 0 : PopupImageColumn;

  const WideString Caption = GetCaptionText();
  if (!Toolbar) {
    Theme->DrawMenuItem(Canvas, R, S);
    const TRect Column{R.Left, R.Top, R.Left + PopupImageColumn, R.Bottom};
    if (S.HasImage) {
      // A hot image lifts as the theme asks.
      const TPoint Shift = Theme->QueryImageShift(S);
      const int X = Column.Left + (Column.Width() - Img.cx) / 2 + Shift.X;
      const int Y = Column.Top + (Column.Height() - Img.cy) / 2 + Shift.Y;
      DrawItemImage(Canvas, Bounds(X, Y, Img.cx, Img.cy), S);
    } else if (S.Checked) {
      Theme->DrawCheckGlyph(Canvas, Column, S);
    }
    TRect TextR = R;
    TextR.Left += PopupImageColumn + ThemeMetric(tmePopupImageCaptionGap, 3) + ThemeMetric(tmePopupCaptionLeftMargin, 8);
    TextR.Right -= PopupArrowBox + ThemeMetric(tmePopupCaptionRightMargin, 3);
    Theme->DrawItemText(Canvas, TextR, S, Caption, DT_SINGLELINE | DT_VCENTER | DT_LEFT, false);
    if (FItem->ShortCut() != scNone)
      Theme->DrawItemText(Canvas, TextR, S, ShortCutToText(FItem->ShortCut()),
                          DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX, false);
    return;
  }
  // Toolbar style: a button face, the image, the caption and the drop-down arrow.
  TRect Face = R;
  if (Combo) {
    // The main part and the arrow part are faces of their own.
    const int DropW = ThemeMetric(tmeSplitDropWidth, 13);
    TRect Main = R;
    Main.Right -= DropW;
    Theme->DrawItemFace(Canvas, Main, S);
    TThemeItemState D = S;
    D.SplitPart = 3;
    Theme->DrawItemFace(Canvas, TRect{Main.Right, R.Top, R.Right, R.Bottom}, D);
    Theme->DrawArrowGlyph(Canvas, TRect{Main.Right, R.Top, R.Right, R.Bottom}, D);
    Face = Main;
  } else {
    Theme->DrawItemFace(Canvas, R, S);
    if (ShowsArrow(*this)) {
      const int ArrowW = ThemeMetric(tmeDropArrowWidth, 9) + ThemeMetric(tmeDropArrowMargin, 4);
      Theme->DrawArrowGlyph(Canvas, TRect{R.Right - ArrowW, R.Top, R.Right - ThemeMetric(tmeDropArrowMargin, 4) / 2, R.Bottom}, S);
      Face.Right -= ArrowW;
    }
  }
  const TThemeMargins M = Theme->QueryMarginSet(tmkToolbarItem);
  int X = Face.Left + M.LeftWidth + ToolbarTextPadding;
  if (S.HasImage) {
    const TPoint Shift = Theme->QueryImageShift(S);
    DrawItemImage(Canvas, Bounds(X + Shift.X, Face.Top + (Face.Height() - Img.cy) / 2 + Shift.Y, Img.cx, Img.cy), S);
    X += Img.cx + ToolbarTextPadding;
  }
  if (ShowsCaption(*this) && !Caption.empty())
    Theme->DrawItemText(Canvas, TRect{X, Face.Top, Face.Right - M.RightWidth, Face.Bottom}, S, Caption,
                        DT_SINGLELINE | DT_VCENTER | DT_LEFT, false);
}

TRect TTBItemViewer::KeyFocusRect() const { return Rect(0, 0, FBoundsRect.Width(), FBoundsRect.Height()); }

void TTBItemViewer::DrawItemImage(TCanvas* Canvas, const TRect& ImageRect, const TThemeItemState& State) {
  if (TTBXTheme* Theme = CurrentTheme())
    Theme->DrawItemImage(Canvas, ImageRect, FItem->ImageIndex(), FItem->EffectiveImages(), State);
}

// ---------------------------------------------------------------------------
// TTBView
// ---------------------------------------------------------------------------

TTBView::TTBView(ITBViewHost* AHost, TTBCustomItem* ARootItem, TTBView* AParentView, bool APopup)
    : FHost(AHost), FRootItem(ARootItem), FParentView(AParentView), FPopup(APopup),
      FViewKind(APopup ? tvkMenu : tvkToolbarPlain) {
  // Builds the viewers without telling the host, since HostResize is only called on later changes.
  // The viewers have no positions until UpdatePositions runs.
  RecreateViewers();
}

TTBView::~TTBView() {
  // Done first, so that no item keeps a pointer to a view that is going away.
  StopObserving();
  FSelected = FOpenViewer = FPushed = nullptr;
  FViewers.clear();
}

void TTBView::Observe(TTBCustomItem* Item) {
  // The same item can be reached twice, through two links, and is then listed twice. That does no
  // harm, as registration ignores a repeat and a second unregistration finds nothing to erase.
  Item->RegisterNotification(this);
  FObserved.push_back(Item);
}

void TTBView::StopObserving() {
  // Needs every listed item to be alive still. That holds because an observed item announces its
  // own destruction, and the rebuild this triggers drops it from the list before it is gone.
  for (TTBCustomItem* Item : FObserved) Item->UnregisterNotification(this);
  FObserved.clear();
}

// Works in three steps: collects the items to show by walking the tree, matches them with the
// existing viewers or creates new ones, then clears references to viewers that were not reused.
// Observation is rebuilt along the way, so it covers just the containers that were walked.
void TTBView::RecreateViewers() {
  StopObserving();
  std::vector<TTBCustomItem*> Shown;
  if (FRootItem) {
    // Walk the root's source and embedded groups without recursion; a source already being
    // expanded is not expanded again, so linked groups cannot loop.
    struct TFrame {
      TTBCustomItem* Source;
      int Next;
    };
    std::vector<TFrame> Stack;
    std::unordered_set<TTBCustomItem*> Expanding;
    auto Enter = [&](TTBCustomItem* Item) {
      if (Item->IsDestroying()) return;
      TTBCustomItem* Source = Item->EffectiveSource();
      // Each item along the link chain is observed, not just the final source, since relinking any
      // of them changes which children appear here.
      for (TTBCustomItem* L = Item; L; L = L->LinkSubitems())
        if (!L->IsDestroying()) Observe(L);
      if (!Expanding.insert(Source).second) return;
      Stack.push_back({Source, 0});
    };
    Enter(FRootItem);
    while (!Stack.empty()) {
      TFrame& F = Stack.back();
      if (F.Next >= F.Source->Count()) {
        // Only sources on the current path are blocked. Two groups side by side may link to the
        // same source, and both are expanded.
        Expanding.erase(F.Source);
        Stack.pop_back();
        continue;
      }
      // Next is advanced before Enter can push a frame, because growing the stack may invalidate
      // F.
      TTBCustomItem* Item = F.Source->Items(F.Next++);
      if (!Item->IsShown() || Item->IsDestroying()) continue;
      // The filter sees plain items only; a group is entered whatever the filter would say of it.
      if (Item->ItemStyle() & tbisEmbeddedGroup) Enter(Item);
      else if (!FFilter || FFilter(Item)) Shown.push_back(Item);
    }
  }
  std::unordered_map<TTBCustomItem*, std::unique_ptr<TTBItemViewer>> Old;
  for (auto& V : FViewers) Old[V->Item()] = std::move(V);
  FViewers.clear();
  for (TTBCustomItem* Item : Shown) {
    auto It = Old.find(Item);
    // A reused viewer keeps its address, so references such as FSelected to it stay valid. Its map
    // entry is left empty, and an item shown a second time through another link therefore gets a
    // new viewer.
    if (It != Old.end() && It->second) {
      FViewers.push_back(std::move(It->second));
    } else {
      TTBItemViewerClass Class = Item->GetItemViewerClass(this);
      FViewers.push_back(Class(this, Item));
    }
  }
  // Viewers whose items are gone take the view's references with them.
  for (auto& [Item, V] : Old) {
    if (!V) continue;
    // Cleared directly and not through Select, so Leaving is not called for an item that may be on
    // its way out.
    if (FSelected == V.get()) FSelected = nullptr;
    if (FOpenViewer == V.get()) FOpenViewer = nullptr;
    if (FPushed == V.get()) FPushed = nullptr;
  }
}

void TTBView::SetItemFilter(std::function<bool(const TTBCustomItem*)> Filter) {
  FFilter = std::move(Filter);
  RecreateViewers();
}

// Parent is the item that sent the notice and Item the one it concerns, which may be null. A plain
// invalidation repaints one viewer, a resize keeps the viewers and leaves the layout to the host,
// and the rest rebuild the list.
void TTBView::ItemNotification(TTBCustomItem* Parent, TTBItemChange Change, TTBCustomItem* Item) {
  switch (Change) {
    case TTBItemChange::tbicInvalidate:
      if (TTBItemViewer* V = Find(Item)) Invalidate(V);
      break;
    case TTBItemChange::tbicInvalidateAndResize:
      FHost->HostResize();
      break;
    case TTBItemChange::tbicDestroying:
      // Forgetting a dying root makes the rebuild below end with an empty view.
      if (Parent == FRootItem) FRootItem = nullptr;
      [[fallthrough]];
    case TTBItemChange::tbicInserted:
    case TTBItemChange::tbicDeleting:
    case TTBItemChange::tbicStructure:
      // The rebuild precedes the resize request, so that the host measures the new set of viewers.
      RecreateViewers();
      FHost->HostResize();
      break;
  }
}

TTBItemViewer* TTBView::Find(const TTBCustomItem* Item) const {
  for (const auto& V : FViewers)
    if (V->Item() == Item) return V.get();
  return nullptr;
}

int TTBView::IndexOf(const TTBItemViewer* Viewer) const {
  for (size_t I = 0; I < FViewers.size(); ++I)
    if (FViewers[I].get() == Viewer) return static_cast<int>(I);
  return -1;
}

TTBItemViewer* TTBView::ViewerFromPoint(TPoint P) const {
  for (const auto& V : FViewers)
    if (V->BoundsRect().Contains(P)) return V.get();
  return nullptr;
}

void TTBView::Select(TTBItemViewer* Viewer) {
  if (Viewer == FSelected) return;
  TTBItemViewer* Old = FSelected;
  // Set before the callbacks, so OnSelect handlers already see the new selection; the old item
  // hears of leaving before the new one hears of entering. A null Viewer just deselects.
  FSelected = Viewer;
  if (Old) {
    Old->Leaving();
    if (Old->Item()->ItemStyle() & (tbisRedrawOnSelChange | tbisRedrawOnMouseOverChange)) Invalidate(Old);
  }
  if (Viewer) {
    Viewer->Entering(Old);
    if (Viewer->Item()->ItemStyle() & (tbisRedrawOnSelChange | tbisRedrawOnMouseOverChange)) Invalidate(Viewer);
  }
}

void TTBView::SetOpenViewer(TTBItemViewer* Viewer) {
  if (Viewer == FOpenViewer) return;
  // Both the old and the new viewer are repainted, because DrawSubitems paints the open one as
  // selected and Paint passes the open state to the theme.
  if (FOpenViewer) Invalidate(FOpenViewer);
  FOpenViewer = Viewer;
  if (Viewer) Invalidate(Viewer);
}

void TTBView::SetPushed(TTBItemViewer* Viewer) {
  if (Viewer == FPushed) return;
  if (FPushed) Invalidate(FPushed);
  FPushed = Viewer;
  if (Viewer) Invalidate(Viewer);
}

TTBItemViewer* TTBView::NextSelectable(TTBItemViewer* Start, bool Forward) const {
  const int N = ViewerCount();
  if (N == 0) return nullptr;
  // Without a start the index begins just outside the list, so the first step lands on the first
  // or the last viewer. With N = 3 and a start at 2, going forward visits 0, 1 and then 2 again,
  // so the start itself is returned when nothing else qualifies.
  int I = Start ? IndexOf(Start) : (Forward ? -1 : N);
  for (int Step = 0; Step < N; ++Step) {
    I = Forward ? (I + 1) % N : (I - 1 + N) % N;
    TTBItemViewer* V = Viewers(I);
    if (V->IsAccessible()) return V;
  }
  return nullptr;
}

std::vector<TTBItemViewer*> TTBView::FindMnemonic(char16_t Key) const {
  std::vector<TTBItemViewer*> Found;
  // Folded to upper case to match what MnemonicOf returns. Several items may share a letter; all
  // of them are returned in view order, leaving the choice to the caller.
  if (Key >= u'a' && Key <= u'z') Key = static_cast<char16_t>(Key - u'a' + u'A');
  for (const auto& V : FViewers)
    if (V->IsAccessible() && MnemonicOf(V->GetCaptionText()) == Key) Found.push_back(V.get());
  return Found;
}

// Measures every viewer first, because the common row width of a popup and the common height of a
// toolbar are known only afterwards. Width applies to popups alone, where zero or less means as
// wide as the widest item.
TSize TTBView::UpdatePositions(TPoint Origin, int Width) {
  TCanvas* Canvas = FHost->HostCanvas();
  std::vector<TSize> Sizes(FViewers.size());
  int MaxW = 0;
  int MaxH = 0;
  for (size_t I = 0; I < FViewers.size(); ++I) {
    int W = 0;
    int H = 0;
    FViewers[I]->CalcSize(Canvas, W, H);
    Sizes[I] = {std::clamp(W, 0, int(MaxViewerExtent)), std::clamp(H, 0, int(MaxViewerExtent))};
    if (!(FViewers[I]->Item()->ItemStyle() & tbisStretch) || FPopup) MaxW = std::max(MaxW, Sizes[I].cx);
    MaxH = std::max(MaxH, Sizes[I].cy);
  }
  if (FPopup) {
    const int W = Width > 0 ? Width : MaxW;
    int Y = Origin.Y;
    for (size_t I = 0; I < FViewers.size(); ++I) {
      // Rows of heights 22, 6 and 22 from an origin of 2 start at 2, 24 and 30, and the content
      // height is 52 - 2 = 50.
      FViewers[I]->SetBoundsRect(Bounds(Origin.X, Y, W, Sizes[I].cy));
      Y = std::min(Y + Sizes[I].cy, int(MaxViewExtent));  // a huge menu stops growing, never wraps
    }
    FContentSize = {W, Y - Origin.Y};
  } else {
    int X = Origin.X;
    for (size_t I = 0; I < FViewers.size(); ++I) {
      // Each toolbar item keeps its own width and takes the height of the tallest: widths 26 and
      // 69 from 0 start at 0 and 26 and give a content width of 95.
      FViewers[I]->SetBoundsRect(Bounds(X, Origin.Y, Sizes[I].cx, MaxH));
      X = std::min(X + Sizes[I].cx, int(MaxViewExtent));
    }
    FContentSize = {X - Origin.X, MaxH};
  }
  return FContentSize;
}

void TTBView::ScrollBy(int DY) {
  // Shifts the stored bounds only, down for a positive DY. Nothing is repainted here, and the next
  // UpdatePositions places the viewers from its origin again.
  for (auto& V : FViewers) V->SetBoundsRect(V->BoundsRect().Offset(0, DY));
}

void TTBView::DrawSubitems(TCanvas* Canvas, const TRect& Clip) {
  // Each viewer paints within its own bounds: what reaches past them (a separator's line moved
  // up, a title's band grown sideways) would cover its neighbours.
  QPainter* Painter = Canvas ? Canvas->Painter() : nullptr;
  const bool Clipping = Painter && Painter->hasClipping();
  const QRegion Base = Clipping ? Painter->clipRegion() : QRegion();
  for (auto& V : FViewers) {
    const TRect R = V->BoundsRect();
    if (R.IsEmpty() || IntersectRect(R, Clip).IsEmpty()) continue;
    if (Painter) Painter->setClipRect(QRect(R.Left, R.Top, R.Width(), R.Height()), Clipping ? Qt::IntersectClip : Qt::ReplaceClip);
    V->Paint(Canvas, R, V.get() == FSelected || V.get() == FOpenViewer, V.get() == FPushed, false);
    if (!Painter) continue;
    if (Clipping) Painter->setClipRegion(Base);
    else Painter->setClipping(false);
  }
}

void TTBView::Invalidate(TTBItemViewer* Viewer) {
  // A null viewer is ignored, and the rectangle repainted is the one stored at the last layout or
  // scroll.
  if (Viewer) FHost->HostInvalidate(Viewer->BoundsRect());
}

}  // namespace vesk
