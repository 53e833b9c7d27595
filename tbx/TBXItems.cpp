#include <VeskRibbon/TBXItems.h>

#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/TBXThemes.h>

#include <algorithm>

namespace vesk {

namespace {

// The properties every command-like item publishes, in stream order.
template <class C>
void PublishCommonItemProps(TPropBuilder<C>&& B) {
  // Inherits from TComponent's list, not TTBCustomItem's, so each TTBCustomItem property an item
  // wants published has to be named here.
  B.Inherit(TComponent::StaticClass())
      .Ord("AutoCheck", &TTBCustomItem::AutoCheck, &TTBCustomItem::SetAutoCheck, 0)
      .Str("Caption", &TTBCustomItem::Caption, &TTBCustomItem::SetCaption)
      .Ord("Checked", &TTBCustomItem::Checked, &TTBCustomItem::SetChecked, 0)
      .Ord("DisplayMode", &TTBCustomItem::DisplayMode, &TTBCustomItem::SetDisplayMode, 0)
      .Ord("Enabled", &TTBCustomItem::Enabled, &TTBCustomItem::SetEnabled, 1)
      .Ord("GroupIndex", &TTBCustomItem::GroupIndex, &TTBCustomItem::SetGroupIndex, 0)
      .Str("Hint", &TTBCustomItem::Hint, &TTBCustomItem::SetHint)
      .Ord("ImageIndex", &TTBCustomItem::ImageIndex, &TTBCustomItem::SetImageIndex, -1)
      .Ref("Images", &TTBCustomItem::Images, &TTBCustomItem::SetImages)
      .Ord("Options", &TTBCustomItem::Options, &TTBCustomItem::SetOptions, 0)
      .Ord("RadioItem", &TTBCustomItem::RadioItem, &TTBCustomItem::SetRadioItem, 0)
      .Ord("ShortCut", &TTBCustomItem::ShortCut, &TTBCustomItem::SetShortCut, 0)
      .Ord("Visible", &TTBCustomItem::Visible, &TTBCustomItem::SetVisible, 1)
      .Event("OnClick", &TTBCustomItem::OnClick);
}

}  // namespace

// ---------------------------------------------------------------------------
// TTBXItem, TTBXSubmenuItem
// ---------------------------------------------------------------------------

static void DefineTBXItem(TPropList& L) { PublishCommonItemProps(TPropBuilder<TTBXItem>(L)); }
VESK_IMPLEMENT_COMPONENT(TTBXItem, TTBCustomItem, DefineTBXItem)

TTBItemViewerClass TTBXItem::GetItemViewerClass(TTBView*) const { return ViewerClassOf<TTBXItemViewer>(); }

static void DefineTBXSubmenuItem(TPropList& L) {
  // The common properties arrive through TTBXItem's list. These three have their accessors on
  // TTBCustomItem too, but of the items here only submenus publish them.
  TPropBuilder<TTBXSubmenuItem>(L)
      .Inherit(TTBXItem::StaticClass())
      .Ord("DropdownCombo", &TTBCustomItem::DropdownCombo, &TTBCustomItem::SetDropdownCombo, 0)
      .Ref("LinkSubitems", &TTBCustomItem::LinkSubitems, &TTBCustomItem::SetLinkSubitems)
      .Ref("SubMenuImages", &TTBCustomItem::SubMenuImages, &TTBCustomItem::SetSubMenuImages);
}
VESK_IMPLEMENT_COMPONENT(TTBXSubmenuItem, TTBXItem, DefineTBXSubmenuItem)

TTBXSubmenuItem::TTBXSubmenuItem(TComponent* AOwner) : TTBXItem(AOwner) { SetItemStyle(ItemStyle() | tbisSubmenu); }

// ---------------------------------------------------------------------------
// TTBXSeparatorItem
// ---------------------------------------------------------------------------

static void DefineTBXSeparatorItem(TPropList& L) {
  // Starts from TComponent's list, so command properties such as Caption or ShortCut are not
  // published for a separator.
  TPropBuilder<TTBXSeparatorItem>(L)
      .Inherit(TComponent::StaticClass())
      .Ord("Blank", &TTBXSeparatorItem::Blank, &TTBXSeparatorItem::SetBlank, 0)
      .Ord("Size", &TTBXSeparatorItem::Size, &TTBXSeparatorItem::SetSize, -1)
      .Ord("Visible", &TTBCustomItem::Visible, &TTBCustomItem::SetVisible, 1);
}
VESK_IMPLEMENT_COMPONENT(TTBXSeparatorItem, TTBCustomItem, DefineTBXSeparatorItem)

TTBXSeparatorItem::TTBXSeparatorItem(TComponent* AOwner) : TTBCustomItem(AOwner) {
  // Adds its flags to the inherited style and then masks out tbisSelectable, so the other
  // inherited flags survive.
  SetItemStyle((ItemStyle() | tbisSeparator | tbisClicksTransparent) & ~tbisSelectable);
}

void TTBXSeparatorItem::SetBlank(bool Value) {
  if (Value == FBlank) return;
  FBlank = Value;
  // CalcSize doesn't read Blank, so this passes false where SetSize, which alters the measured
  // size, passes true.
  Changed(false);
}

void TTBXSeparatorItem::SetSize(int Value) {
  // -1 means the size comes from the theme. Clamping before the comparison makes SetSize(-5) on a
  // separator already at -1 a no-op, and 2000 is stored as 1000.
  Value = std::clamp(Value, -1, 1000);
  if (Value == FSize) return;
  FSize = Value;
  Changed(true);
}

TTBItemViewerClass TTBXSeparatorItem::GetItemViewerClass(TTBView*) const {
  return ViewerClassOf<TTBXSeparatorItemViewer>();
}

void TTBXSeparatorItemViewer::CalcSize(TCanvas*, int& AWidth, int& AHeight) {
  const int Size = static_cast<TTBXSeparatorItem*>(Item())->Size();
  // An explicit Size wins, 0 included. The edit popup test compares against the whole mask, so a
  // view that has just some of the tvkEditPopup bits still gets the popup metric.
  const int S = Size >= 0 ? Size
                          : (IsToolbarStyle() || (View()->ViewKind() & tvkEditPopup) == tvkEditPopup
                                 ? ThemeMetric(tmeToolbarSeparatorSize, 6)
                                 : ThemeMetric(tmePopupSeparatorSize, 3));
  // Only the thickness is reported and the other direction is 0: a Size of 10 gives 10 by 0 on a
  // toolbar and 0 by 10 in a popup.
  AWidth = IsPopup() ? 0 : S;
  AHeight = IsPopup() ? S : 0;
}

void TTBXSeparatorItemViewer::Paint(TCanvas* Canvas, const TRect& ClientAreaRect, bool, bool, bool) {
  auto* Sep = static_cast<TTBXSeparatorItem*>(Item());
  TTBXTheme* Theme = CurrentTheme();
  if (!Theme || Sep->Size() == 0) return;
  TThemeItemState S{};
  S.ViewKind = View()->ViewKind();
  if (IsToolbarStyle()) S.ItemFlags |= tifToolbarStyle;
  if (Sep->IsDesigning()) S.ItemFlags |= tifDesigning;
  S.Enabled = !Sep->Blank();
  S.Vertical = false;
  if (!IsToolbarStyle()) S.PopupIndent = 24;
  Theme->DrawSeparatorLine(Canvas, ClientAreaRect, S, IsPopup());
}

// ---------------------------------------------------------------------------
// TTBXLabelItem
// ---------------------------------------------------------------------------

static void DefineTBXLabelItem(TPropList& L) {
  TPropBuilder<TTBXLabelItem>(L)
      .Inherit(TComponent::StaticClass())
      .Str("Caption", &TTBCustomItem::Caption, &TTBCustomItem::SetCaption)
      .Ord("Enabled", &TTBCustomItem::Enabled, &TTBCustomItem::SetEnabled, 1)
      .Ord("Margin", &TTBXLabelItem::Margin, &TTBXLabelItem::SetMargin, 0)
      .Ord("Visible", &TTBCustomItem::Visible, &TTBCustomItem::SetVisible, 1);
}
VESK_IMPLEMENT_COMPONENT(TTBXLabelItem, TTBCustomItem, DefineTBXLabelItem)

TTBXLabelItem::TTBXLabelItem(TComponent* AOwner) : TTBCustomItem(AOwner) {
  // Clears the redraw flags along with tbisSelectable, since Paint ignores the selected and pushed
  // arguments and a label looks the same under the pointer.
  SetItemStyle((ItemStyle() | tbisClicksTransparent) & ~(tbisSelectable | tbisRedrawOnSelChange |
                                                         tbisRedrawOnMouseOverChange));
}

void TTBXLabelItem::SetMargin(int Value) {
  Value = std::clamp(Value, 0, 1000);
  if (Value == FMargin) return;
  FMargin = Value;
  Changed(true);
}

TTBItemViewerClass TTBXLabelItem::GetItemViewerClass(TTBView*) const { return ViewerClassOf<TTBXLabelItemViewer>(); }

void TTBXLabelItemViewer::CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) {
  const int Margin = static_cast<TTBXLabelItem*>(Item())->Margin();
  const TSize T = Canvas->TextExtent(StripMnemonic(GetCaptionText()));
  // Measured without the mnemonic mark, which takes no width of its own. Margin counts on both
  // sides but not in the height: text 40 wide with Margin 5 gives 40 + 10 + 6 = 56.
  AWidth = T.cx + 2 * Margin + 6;
  AHeight = T.cy + 6;
}

void TTBXLabelItemViewer::Paint(TCanvas* Canvas, const TRect& R, bool, bool, bool) {
  TTBXTheme* Theme = CurrentTheme();
  if (!Theme) return;
  TThemeItemState S{};
  S.ViewKind = View()->ViewKind();
  S.Enabled = Item()->Enabled();
  const int Margin = static_cast<TTBXLabelItem*>(Item())->Margin();
  TRect T = R;
  // Must agree with CalcSize: of the 56 pixels in its example, 8 go on the left and 5 on the
  // right, leaving 43 for text 40 wide.
  T.Left += Margin + 3;
  T.Right -= Margin;
  Theme->DrawItemText(Canvas, T, S, GetCaptionText(), DT_SINGLELINE | DT_VCENTER | DT_LEFT, false);
}

// ---------------------------------------------------------------------------
// TTBXColorItem
// ---------------------------------------------------------------------------

static void DefineTBXColorItem(TPropList& L) {
  TPropBuilder<TTBXColorItem>(L)
      .Inherit(TTBXItem::StaticClass())
      .Color("Color", &TTBXColorItem::Color, &TTBXColorItem::SetColor, clWhite);
}
VESK_IMPLEMENT_COMPONENT(TTBXColorItem, TTBXItem, DefineTBXColorItem)

void TTBXColorItem::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  // The colour has no part in measuring, so false is passed, as for a separator's Blank.
  Changed(false);
}

TTBItemViewerClass TTBXColorItem::GetItemViewerClass(TTBView*) const { return ViewerClassOf<TTBXColorItemViewer>(); }

// Draws the swatch in the place of an item's image: a one-pixel frame, greyed when disabled,
// around the colour. The canvas brush is left set to the last colour used.
void TTBXColorItemViewer::DrawItemImage(TCanvas* Canvas, const TRect& R, const TThemeItemState& State) {
  const TColor Color = static_cast<TTBXColorItem*>(Item())->Color();
  Canvas->Brush()->SetColor(State.Enabled ? clBtnShadow : clGrayText);
  Canvas->FrameRect(R);
  // clNone stands for no colour, so the frame stays empty.
  if (Color == clNone) return;
  Canvas->Brush()->SetColor(Color);
  // Shrinks by one pixel per side to keep the frame visible: a 16 by 16 image gets a 14 by 14
  // fill.
  Canvas->FillRect(R.Inflate(-1, -1));
}

}  // namespace vesk
