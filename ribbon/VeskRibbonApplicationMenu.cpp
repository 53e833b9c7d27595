// Sections: TVeskRibbonApplicationMenu · the button's item · its metrics, events and painter ·
// TVeskRibbonApplicationButton.

#include <VeskRibbon/VeskRibbonApplicationMenu.h>

#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/TBXItems.h>
#include <VeskRibbon/TBXPanedPopup.h>
#include <VeskRibbon/VeskGraphUtils.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonUtils.h>

#include <algorithm>

namespace vesk {

// ---------------------------------------------------------------------------
// TVeskRibbonApplicationMenu
// ---------------------------------------------------------------------------

static void DefineApplicationMenu(TPropList& L) {
  TPropBuilder<TVeskRibbonApplicationMenu>(L)
      .Inherit(TTBXPopupMenu::StaticClass())
      .StrList("RecentItems", &TVeskRibbonApplicationMenu::RecentItems, &TVeskRibbonApplicationMenu::SetRecentItems)
      .StrList("PinnedItems", &TVeskRibbonApplicationMenu::PinnedItems, &TVeskRibbonApplicationMenu::SetPinnedItems)
      .Ord("MaxRecentItems", &TVeskRibbonApplicationMenu::MaxRecentItems, &TVeskRibbonApplicationMenu::SetMaxRecentItems,
           TVeskRibbonApplicationMenu::DefaultMaxRecentItems)
      .Range(0, 1000)
      .Str("RecentTitle", &TVeskRibbonApplicationMenu::RecentTitle, &TVeskRibbonApplicationMenu::SetRecentTitle,
           u"Recent Documents")
      .Str("OptionsCaption", &TVeskRibbonApplicationMenu::OptionsCaption,
           &TVeskRibbonApplicationMenu::SetOptionsCaption, u"Options")
      .Str("ExitCaption", &TVeskRibbonApplicationMenu::ExitCaption, &TVeskRibbonApplicationMenu::SetExitCaption,
           u"Exit")
      .Event("OnRecentClick", &TVeskRibbonApplicationMenu::OnRecentClick)
      .Event("OnOptionsClick", &TVeskRibbonApplicationMenu::OnOptionsClick)
      .Event("OnExitClick", &TVeskRibbonApplicationMenu::OnExitClick);
}
VESK_IMPLEMENT_COMPONENT(TVeskRibbonApplicationMenu, TTBXPopupMenu, DefineApplicationMenu)

TVeskRibbonApplicationMenu::TVeskRibbonApplicationMenu(TComponent* AOwner) : TTBXPopupMenu(AOwner) {}

TVeskRibbonApplicationMenu::~TVeskRibbonApplicationMenu() {
  *FAlive = false;
  if (FWindow) FWindow->CloseMenu();
}

void TVeskRibbonApplicationMenu::SetRecentItems(std::vector<WideString> Value) {
  const std::vector<WideString> Pinned = PinnedItems();
  FRecentItems = std::move(Value);
  FPinned.assign(FRecentItems.size(), false);
  SetPinnedItems(Pinned);
}

std::vector<WideString> TVeskRibbonApplicationMenu::PinnedItems() const {
  std::vector<WideString> Result;
  for (size_t K = 0; K < FRecentItems.size(); ++K)
    if (FPinned[K]) Result.push_back(FRecentItems[K]);
  return Result;
}

void TVeskRibbonApplicationMenu::SetPinnedItems(std::vector<WideString> Value) {
  std::sort(Value.begin(), Value.end());
  for (size_t K = 0; K < FRecentItems.size(); ++K)
    FPinned[K] = std::binary_search(Value.begin(), Value.end(), FRecentItems[K]);
}

bool TVeskRibbonApplicationMenu::RecentPinned(int Index) const {
  return Index >= 0 && size_t(Index) < FPinned.size() && FPinned[size_t(Index)];
}

void TVeskRibbonApplicationMenu::SetRecentPinned(int Index, bool Pinned) {
  if (Index < 0 || size_t(Index) >= FRecentItems.size())
    throw EListError(u"List index out of bounds (" + IntToStr(Index) + u")");
  FPinned[size_t(Index)] = Pinned;
}

void TVeskRibbonApplicationMenu::AddRecentItem(const WideString& Item) {
  const auto Found = std::find(FRecentItems.begin(), FRecentItems.end(), Item);
  if (Found != FRecentItems.end()) {
    const size_t At = size_t(Found - FRecentItems.begin());
    if (FPinned[At]) return;
    FRecentItems.erase(Found);
    FPinned.erase(FPinned.begin() + std::ptrdiff_t(At));
  }
  // First after the pinned ones at the top.
  size_t At = 0;
  while (At < FPinned.size() && FPinned[At]) ++At;
  FRecentItems.insert(FRecentItems.begin() + std::ptrdiff_t(At), Item);
  FPinned.insert(FPinned.begin() + std::ptrdiff_t(At), false);
  // The oldest unpinned ones go beyond the limit.
  for (size_t K = FRecentItems.size(); K-- > 0 && FRecentItems.size() > size_t(FMaxRecentItems);)
    if (!FPinned[K]) {
      FRecentItems.erase(FRecentItems.begin() + std::ptrdiff_t(K));
      FPinned.erase(FPinned.begin() + std::ptrdiff_t(K));
    }
}

void TVeskRibbonApplicationMenu::SetMaxRecentItems(int Value) { FMaxRecentItems = std::max(Value, 0); }

void TVeskRibbonApplicationMenu::Popup(int X, int Y) { PopupBelow(Rect(X, Y, X, Y), false); }

void TVeskRibbonApplicationMenu::CloseMenu() {
  if (FWindow) FWindow->CloseMenu();
}

namespace {
/// A caption that shows Text as it is: its ampersands doubled.
WideString Literal(const WideString& Text) {
  WideString R;
  R.reserve(Text.size());
  for (char16_t C : Text) {
    if (C == u'&') R += u'&';
    R += C;
  }
  return R;
}

/// Frees the transient items the menu made for one opening.
struct TItemsFree {
  TTBCustomItem* Item;
  ~TItemsFree() {
    if (Item) Item->Free();
  }
};
}  // namespace

void TVeskRibbonApplicationMenu::PopupBelow(const TRect& Opener, bool SelectFirst) {
  if (FWindow) return;  // already open
  const std::shared_ptr<bool> Alive = FAlive;
  OnPopup(this);
  if (!*Alive) return;
  // The recent list and the footer are made for this opening from the menu's properties.
  TItemsFree Side{TTBXRootItem::Create(nullptr)};
  TItemsFree Footer{TTBXRootItem::Create(nullptr)};
  std::vector<TTBCustomItem*> Recent;
  for (size_t K = 0; K < FRecentItems.size(); ++K) {
    auto* Item = TTBXRecentItem::Create(nullptr);
    // The first nine are chosen by their number.
    Item->SetCaption(K < 9 ? u"&" + IntToStr(int(K) + 1) + u" " + Literal(FRecentItems[K]) : Literal(FRecentItems[K]));
    Item->SetHint(FRecentItems[K]);
    Item->SetPinned(FPinned[K]);
    Item->OnPinnedChanged = [this, Alive, K](TObject* Sender) {
      if (*Alive && K < FPinned.size()) FPinned[K] = static_cast<TTBXRecentItem*>(Sender)->Pinned();
    };
    Side.Item->Add(Item);
    Recent.push_back(Item);
  }
  TTBCustomItem* Options = nullptr;
  TTBCustomItem* Exit = nullptr;
  for (auto [Event, Caption, Slot] : {std::tuple{&OnOptionsClick, &FOptionsCaption, &Options},
                                      std::tuple{&OnExitClick, &FExitCaption, &Exit}}) {
    if (!*Event) continue;
    auto* Button = TTBXItem::Create(nullptr);
    Button->SetCaption(*Caption);
    Button->SetOptions({TTBItemOption::tboToolbarStyle});
    Footer.Item->Add(Button);
    *Slot = Button;
  }
  TTBCustomItem* Clicked = nullptr;
  {
    TTBXPanedPopup Window(Items(), Side.Item, FRecentTitle, Footer.Item);
    FWindow = &Window;
    try {
      Clicked = Window.Run(Opener, SelectFirst);
    } catch (...) {
      if (*Alive) FWindow = nullptr;
      throw;
    }
    if (!*Alive) return;
    FWindow = nullptr;
  }
  if (!Clicked) return;
  if (Clicked == Options) return OnOptionsClick(this);
  if (Clicked == Exit) return OnExitClick(this);
  if (const auto It = std::find(Recent.begin(), Recent.end(), Clicked); It != Recent.end()) {
    const int Index = int(It - Recent.begin());
    // The list may have changed meanwhile (a handler of the menu's OnPopup, say).
    if (size_t(Index) < FRecentItems.size()) OnRecentClick(this, Index);
    return;
  }
  Clicked->Click();
}

// ---------------------------------------------------------------------------
// The button's item
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_COMPONENT(TVeskRibbonApplicationButtonItem, TVeskCustomRibbonToolItem, nullptr)

TVeskRibbonApplicationButtonItem::TVeskRibbonApplicationButtonItem(TComponent* AOwner)
    : TVeskCustomRibbonToolItem(AOwner) {
  SetKeyTag(TVeskRibbonApplicationButton::DefaultKeyTag);
  // The whole button opens the menu, on press.
  SetDropDown(true);
}

TVeskRibbonItemMetricsClass TVeskRibbonApplicationButtonItem::GetMetricsClass() const {
  return TVeskRibbonApplicationButtonMetrics::Class();
}
TVeskRibbonItemEventsClass TVeskRibbonApplicationButtonItem::GetEventsClass() const {
  return TVeskRibbonApplicationButtonEvents::Class();
}
TVeskRibbonItemPainterClass TVeskRibbonApplicationButtonItem::GetPainterClass() const {
  return TVeskRibbonApplicationButtonPainter::Class();
}

void TVeskRibbonApplicationButtonItem::SetVisible(bool V) {
  if (V == FVisible) return;
  FVisible = V;
  Changed(true);
}

bool TVeskRibbonApplicationButtonItem::Shown() const {
  const TVeskRibbonBase* Ribbon = OwnerRibbon();
  return FVisible && Ribbon && Ribbon->ShowTabs();
}

// ---------------------------------------------------------------------------
// Metrics, events and painter
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_CLASS(TVeskRibbonApplicationButtonMetrics, TVeskCustomRibbonItemMetrics, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonApplicationButtonEvents, TVeskRibbonItemEvents, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonApplicationButtonPainter, TVeskCustomRibbonItemPainter, nullptr)

void TVeskRibbonApplicationButtonMetrics::Calculate(TCanvas* Canvas, int) {
  const TVeskCustomRibbonItem* I = Item();
  int W = MeasureCaption(I, Canvas).cx + 2 * CaptionPadding;
  if (I->Images() && I->ImageIndex() >= 0) W += I->Images()->Width() + ImageGap;
  Left = ButtonLeft;
  Top = ButtonTop;
  // Hidden, it takes no room; the tab strip showing or not is read where it is placed and hit.
  Width = static_cast<const TVeskRibbonApplicationButtonItem*>(I)->Visible() ? W : 0;
  Height = RibbonSize::SmallItemHeight;
  StageWidth.fill(Width);
  StageHeight.fill(Height);
}

TRibbonItemStates TVeskRibbonApplicationButtonEvents::GetAllowedStates() const {
  return {TRibbonItemState::risNormal, TRibbonItemState::risHot, TRibbonItemState::risPressed};
}

void TVeskRibbonApplicationButtonEvents::DoDropDown() {
  TVeskCustomRibbonItem* I = Item();
  if (I->InTeardown()) return;
  TVeskRibbonBase* Ribbon = I->GetRibbon();
  auto* Menu = Ribbon ? Ribbon->ApplicationMenu() : nullptr;
  if (!Menu) return;
  const TRect Opener = GetDropDownScreenRect();
  if (Opener.IsEmpty()) return;
  // Opened by a key (a key tip, Enter), the first command takes the keyboard.
  const bool SelectFirst = SelectFirstNext.value_or(!LeftDown);
  SelectFirstNext.reset();
  Menu->PopupBelow(Opener, SelectFirst);
}

namespace {
constexpr TARGB White = 0xFFFFFFFF;
constexpr TARGB WhiteA(uint8_t Alpha) { return ColorWithAlpha(Alpha, White); }
TLinearGradientBrush Vertical(int X, int Y1, int Y2, TARGB C1, TARGB C2) {
  return TLinearGradientBrush(TPointF{double(X), double(Y1)}, TPointF{double(X), double(Y2)}, C1, C2);
}
}  // namespace

void TVeskRibbonApplicationButtonPainter::Paint(TCanvas* Canvas, const TRect& Rect) {
  enum { Corner = 3, HotAlpha = 190, CaptionAlpha = 255 };
  const TVeskCustomRibbonItem* I = Item();
  const TRect R = I->Metrics()->GetBoundsRect();
  if (R.IsEmpty()) return;
  const TRibbonItemState S = I->Events()->State;
  TGraphics G(Canvas);
  G.SetClipRect(Rect);
  G.SetSmoothingMode(smHighQuality);
  // The tab's rounded top in the scheme's strong colours: lighter while hot, deepest pressed.
  const TARGB Top = S == TRibbonItemState::risPressed ? clrTabText : clrTabSeparator;
  const TARGB Bottom = clrTabText;
  const TGraphicsPath Shape = RoundRectPath(R.Left, R.Top, R.Width() - 1, R.Height() + Corner, Corner);
  G.FillPath(Vertical(R.Left, R.Top, R.Bottom, Top, Bottom), Shape);
  if (S == TRibbonItemState::risHot)
    G.FillPath(Vertical(R.Left, R.Top, R.Bottom, WhiteA(HotAlpha / 3), WhiteA(0)), Shape);
  G.DrawPath(TGPPen(clrTabText), Shape);
  G.ResetClip();
  G.SetClipRect(IntersectRect(Rect, R));
  int X = R.Left + TVeskRibbonApplicationButtonMetrics::CaptionPadding;
  if (TImageList* Images = I->Images(); Images && I->ImageIndex() >= 0) {
    Images->Draw(Canvas, X, R.Top + (R.Height() - Images->Height()) / 2, I->ImageIndex(), I->IsEffectivelyEnabled());
    X += Images->Width() + TVeskRibbonApplicationButtonMetrics::ImageGap;
  }
  if (const TFont* Font = I->GetRibbon() ? I->GetRibbon()->Font() : nullptr) G.SetFont(*Font);
  TRect Text{X, R.Top, R.Right, R.Bottom};
  G.DrawText(I->Caption(), Text, DT_SINGLELINE | DT_VCENTER | DT_LEFT, ColorWithAlpha(CaptionAlpha, White));
}

// ---------------------------------------------------------------------------
// TVeskRibbonApplicationButton
// ---------------------------------------------------------------------------

static void DefineApplicationButton(TPropList& L) {
  TPropBuilder<TVeskRibbonApplicationButton>(L)
      .Str("Caption", &TVeskRibbonApplicationButton::Caption, &TVeskRibbonApplicationButton::SetCaption)
      .Ord("ImageIndex", &TVeskRibbonApplicationButton::ImageIndex, &TVeskRibbonApplicationButton::SetImageIndex, -1)
      .Ref("Images", &TVeskRibbonApplicationButton::Images, &TVeskRibbonApplicationButton::SetImages)
      .Str("KeyTag", &TVeskRibbonApplicationButton::KeyTag, &TVeskRibbonApplicationButton::SetKeyTag,
           TVeskRibbonApplicationButton::DefaultKeyTag)
      .Ord("Visible", &TVeskRibbonApplicationButton::Visible, &TVeskRibbonApplicationButton::SetVisible, 0);
}
VESK_IMPLEMENT_CLASS(TVeskRibbonApplicationButton, TPersistent, DefineApplicationButton)

TVeskRibbonApplicationButton::TVeskRibbonApplicationButton(TVeskRibbonBase* ARibbon,
                                                           TVeskRibbonApplicationButtonItem* AItem)
    : FRibbon(ARibbon), FItem(AItem) {
  AfterConstruction();
}

TPersistent* TVeskRibbonApplicationButton::GetOwner() const { return FRibbon; }

void TVeskRibbonApplicationButton::Assign(const TPersistent* Source) {
  const auto* From = As<TVeskRibbonApplicationButton>(const_cast<TPersistent*>(Source));
  if (!From) return TPersistent::Assign(Source);
  SetCaption(From->Caption());
  SetImageIndex(From->ImageIndex());
  SetImages(From->Images());
  SetKeyTag(From->KeyTag());
  SetVisible(From->Visible());
}

}  // namespace vesk
