// Sections: the tooltip data · the window (title, size, placement, painting) · hint requests.

#include <VeskRibbon/VeskSuperTooltips.h>

#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/VeskGraphUtils.h>
#include <VeskRibbon/VeskRibbonBase.h>
#include <VeskRibbon/VeskRibbonChunkPopup.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonMetrics.h>
#include <VeskRibbon/VeskRibbonTabContexts.h>

#include <algorithm>

namespace vesk {

// ---------------------------------------------------------------------------
// The tooltip data
// ---------------------------------------------------------------------------

static void DefineSuperTooltip(TPropList& L) {
  TPropBuilder<TVeskSuperTooltip>(L)
      .Str("Caption", &TVeskSuperTooltip::Caption, &TVeskSuperTooltip::SetCaption)
      .Sub("Picture", &TVeskSuperTooltip::Picture)
      .Str("Text", &TVeskSuperTooltip::Text, &TVeskSuperTooltip::SetText)
      .Ref("InfoImages", &TVeskSuperTooltip::InfoImages, &TVeskSuperTooltip::SetInfoImages)
      .Ord("InfoImageIndex", &TVeskSuperTooltip::InfoImageIndex, &TVeskSuperTooltip::SetInfoImageIndex, -1)
      .Str("AditionalInfo", &TVeskSuperTooltip::AditionalInfo, &TVeskSuperTooltip::SetAditionalInfo);
}
VESK_IMPLEMENT_CLASS(TVeskSuperTooltip, TPersistent, DefineSuperTooltip)

TVeskSuperTooltip::TVeskSuperTooltip(TComponent* AOwnerItem)
    : FOwnerItem(AOwnerItem), FPicture(std::make_unique<TPicture>(this)) {
  // Bitmaps without alpha lose the colour of their corner pixel, as icons on a tooltip should.
  FPicture->SetTransparent(true);
  AfterConstruction();
}

TVeskSuperTooltip::~TVeskSuperTooltip() = default;

void TVeskSuperTooltip::SetCaption(const WideString& V) {
  if (V == FCaption) return;
  FCaption = V;
  // The title names an item that shows only its image, and a chunk's dialog launcher.
  if (auto* Item = As<TVeskCustomRibbonItem>(FOwnerItem)) Item->Changed(false);
}

void TVeskSuperTooltip::SetInfoImages(TImageList* V) {
  if (V == FInfoImages) return;
  TImageList* Old = FInfoImages;
  FInfoImages = V;
  // The owner item clears the reference when the list goes away.
  if (V && FOwnerItem) V->FreeNotification(FOwnerItem);
  // The field already holds the new list at this point, so the item sees the current reference
  // while it lets go of the old one. Old is null when no list was set before.
  if (auto* Item = As<TVeskCustomRibbonItem>(FOwnerItem)) Item->ReleaseReference(Old);
}

// Caption and image list go through their setters, because the item must hear of the title and the
// list must be registered with this owner. The owner item and Control are not copied: the target
// goes on describing its own item.
void TVeskSuperTooltip::Assign(const TPersistent* Source) {
  auto* S = As<TVeskSuperTooltip>(const_cast<TPersistent*>(Source));
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  SetCaption(S->FCaption);
  FPicture->Assign(S->FPicture.get());
  FText = S->FText;
  SetInfoImages(S->FInfoImages);
  FInfoImageIndex = S->FInfoImageIndex;
  FAditionalInfo = S->FAditionalInfo;
}

// ---------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_COMPONENT(TVeskSuperTooltipWindow, THintWindow, nullptr)

namespace {
// Layout of the tooltip, in pixels.
enum {
  SimplePadX = 10,        // added to the title's width
  SimplePadY = 8,         // added to the title's height
  InfoTextPad = 26,       // added to the information line's width
  InfoImageGap = 5,       // between the information image and its text
  PictureColumn = 120,    // the picture is centred in a column this wide
  PictureTextLeft = 122,  // the body's distance from the left beside a picture
  BodyIndent = 13,        // the body's and the information line's left edge
  BodyMaxHeight = 200,
  TitleLeft = 5,
  TitleTop = 8,
  BelowTitleWithPicture = 12,
  BelowTitle = 15,
  BodyGap = 8,            // under the body (or the picture) when nothing follows
  RuleGap = 15,           // under the body (or the picture) when the information line follows
  // Down from the lower edge of body or picture to the dark line; the light one follows a pixel
  // below.
  RuleOffset = 6,
  InfoTop = 14,
  InfoImageTop = 13,
};

/// The string property Name of O, looked up by name; empty when O has none.
WideString StringProperty(const TObject* O, const char* Name) {
  const TPropInfo* P = FindPropInfo(O, Name);
  return P && P->Kind == TTypeKind::String && P->GetStr ? P->GetStr(O) : WideString();
}
}  // namespace

// Opaque because Paint starts by laying the background over the full width and height.
TVeskSuperTooltipWindow::TVeskSuperTooltipWindow(TComponent* AOwner) : THintWindow(AOwner) {
  SetControlStyle(ControlStyle() + TControlStyle{TControlStyleFlag::csOpaque});
}

namespace {
/// The caption of a contextual tab's context; empty for another item or a context without one.
WideString ContextCaptionOf(TObject* Item) {
  auto* Tab = As<TVeskCustomRibbonTab>(Item);
  TVeskRibbonBase* Ribbon = Tab ? Tab->GetRibbon() : nullptr;
  if (!Ribbon || !Ribbon->Tabs()) return {};
  TVeskRibbonContexts* Contexts = Ribbon->Tabs()->Contexts();
  const int Index = Tab->ContextIndex();
  if (!Contexts || Index < 0 || Index >= Contexts->Count()) return {};
  return Contexts->Items(Index)->Caption();
}

/// Caption, and for a contextual tab its context after it: "Design (Table Tools)".
WideString WithContext(TObject* Item, const WideString& Caption) {
  const WideString Context = ContextCaptionOf(Item);
  if (Context.empty()) return Caption;
  return Caption.empty() ? Context : Caption + u" (" + Context + u")";
}
}  // namespace

// Looks the shortcut up by property name, so the owner may be any component with a ShortCut
// property. The result brings its own leading space, as in " (Ctrl+S)", and is empty when there is
// nothing to show, so callers can append it unconditionally.
WideString TVeskSuperTooltipWindow::ShortCutSuffix() const {
  if (!FData || !FData->OwnerItem() || !Application()->HintShortCuts()) return {};
  const TPropInfo* P = FindPropInfo(FData->OwnerItem(), "ShortCut");
  if (!P || !P->GetOrd) return {};
  const auto Key = static_cast<TShortCut>(P->GetOrd(FData->OwnerItem()));
  if (Key == 0) return {};
  const WideString Text = ShortCutToNativeText(Key);
  return Text.empty() ? WideString() : u" (" + Text + u")";
}

void TVeskSuperTooltipWindow::TakeData(const WideString& Hint, TObject* Data) {
  FData = As<TVeskSuperTooltip>(Data);
  // The tooltip is painted, and so measured, in the anchoring control's font.
  if (FData && FData->Control) {
    const TPropInfo* P = FindPropInfo(FData->Control, "Font");
    if (auto* F = P && P->GetObj ? As<TFont>(P->GetObj(FData->Control)) : nullptr) SetFont(F);
  }
  SetBold(false);
  if (!FData) {
    FTitle = Hint;
  } else if (!FData->Caption().empty()) {
    FTitle = FData->Caption() + (FData->OwnerItem() ? ShortCutSuffix() : WideString());
  } else if (FData->OwnerItem()) {
    const WideString OwnerCaption = StringProperty(FData->OwnerItem(), "Caption");
    FTitle = (OwnerCaption.empty() ? Hint : WithContext(FData->OwnerItem(), OwnerCaption)) + ShortCutSuffix();
  } else {
    FTitle = Hint;
  }
}

void TVeskSuperTooltipWindow::SetBold(bool Bold) {
  TFontStyles S = Canvas()->Font()->Style();
  if (Bold) S.Include(TFontStyle::fsBold);
  else S.Exclude(TFontStyle::fsBold);
  Canvas()->Font()->SetStyle(S);
}

// The maximum width passed in is ignored, since the layout sets its own. The rectangle carries
// only a size; ActivateHint finds the position.
TRect TVeskSuperTooltipWindow::CalcHintRect(int, const WideString& Hint, TObject* Data) {
  TakeData(Hint, Data);
  return {0, 0, TooltipWidth(), TooltipHeight()};
}

void TVeskSuperTooltipWindow::ActivateHintData(const TRect& Rect, const WideString& Hint, TObject* Data) {
  TakeData(Hint, Data);
  if (IsEmpty()) {
    Hide();
    return;
  }
  ActivateHint(Rect, Hint);
}

// The body does not count, as it wraps to whatever width results. The information line is measured
// bold because Paint draws it so: a text of 180 pixels with an image 16 wide needs 180 + 26 + 16 +
// 5 = 227, unless the minimum is larger.
int TVeskSuperTooltipWindow::TooltipWidth() {
  if (!FData || FData->IsSimple()) return Canvas()->TextWidth(FTitle) + SimplePadX;
  if (FData->Picture()->HasGraphic()) return PictureTooltipWidth;
  SetBold(true);
  int W = Canvas()->TextWidth(FData->AditionalInfo()) + InfoTextPad;
  SetBold(false);
  if (FData->HasInfoImage()) W += FData->InfoImages()->Width() + InfoImageGap;
  return std::max<int>(MinTextTooltipWidth, W);
}

// Adds up the parts in the order Paint stacks them, so a change to the spacing in one must be made
// in the other. Without a picture or information line, a title 13 high and a body 26 high give 13
// + 8 + 15 + 26 + 8 = 70.
int TVeskSuperTooltipWindow::TooltipHeight() {
  const int TitleHeight = Canvas()->TextHeight(FTitle);
  if (!FData || FData->IsSimple()) return TitleHeight + SimplePadY;
  // Has to come before the switch to bold below, because TooltipWidth can leave the font regular.
  const int W = TooltipWidth();
  int Result = TitleHeight + SimplePadY;
  int PictureHeight = 0, TextWidth = 0;
  if (const TPicture* Picture = FData->Picture(); Picture->HasGraphic()) {
    PictureHeight = Picture->Height();
    // For a picture 48 wide the column leaves (120 - 48) / 2 = 36 on each side, so the text gets W
    // - 158. That is the span Paint uses, from 121 to W - 37.
    TextWidth = W - ((PictureColumn - Picture->Width()) / 2 + PictureTextLeft);
    Result += BelowTitleWithPicture;
  } else {
    TextWidth = W - InfoTextPad;
    Result += BelowTitle;
  }
  // Measured bold, which leaves the body a little room.
  SetBold(true);
  // Without a picture this is the width Paint gives the body, W - 39. The clamp keeps a wide
  // picture from making it negative.
  TRect Body{0, 0, std::max(0, TextWidth - BodyIndent), BodyMaxHeight};
  const int TextHeight = MeasureText(*Canvas()->Font(), FData->Text(), Body, DT_WORDBREAK | DT_CALCRECT);
  const bool Info = !FData->AditionalInfo().empty();
  if (TextHeight > PictureHeight) Result += TextHeight + (Info ? RuleGap : BodyGap);
  else Result += PictureHeight + RuleGap;
  if (Info) {
    const int ImageHeight = FData->HasInfoImage() ? FData->InfoImages()->Height() : 0;
    // Image and text share one line, so the taller of them sets its height.
    Result += std::max(ImageHeight, Canvas()->TextHeight(FData->AditionalInfo())) + BodyGap;
  }
  SetBold(false);
  return Result;
}

// Returns the open popup of the chunk that the tooltip describes or whose direct child it
// describes; null when there is no such chunk or its popup is closed.
TControl* TVeskSuperTooltipWindow::OwnerPopup() const {
  auto* Item = As<TVeskCustomRibbonItem>(FData ? FData->OwnerItem() : nullptr);
  TVeskCustomRibbonChunk* Chunk = AsChunk(Item);
  if (!Chunk && Item) Chunk = AsChunk(Item->ParentItem());
  return Chunk && Chunk->PopupOpen() ? Chunk->PopupControl : nullptr;
}

// Needs FData and its Control, which ActivateHint checks first. An owner that is no ribbon item
// anchors at the control's left edge, and a chunk at its dialog launcher. In an open popup the
// item's rectangle counts from the popup, so the popup converts it: 40 in a popup at screen
// position 300 gives 340.
int TVeskSuperTooltipWindow::AnchorX() const {
  TControl* Control = FData->Control;
  auto* Item = As<TVeskCustomRibbonItem>(FData->OwnerItem());
  if (!Item) return Control->ClientToScreen({0, 0}).X;
  TControl* Through = Control;
  int Left = Item->Events()->GetItemRect().Left;
  if (AsChunk(Item)) Left = Item->Events()->GetComboRect().Left;
  if (TControl* Popup = OwnerPopup()) Through = Popup;
  return Through->ClientToScreen({Left, 0}).X;
}

int TVeskSuperTooltipWindow::AnchorY() const {
  TControl* Control = FData->Control;
  // Tabs and toolbar items sit in the tab row: their tooltips hang from the item, not from the
  // ribbon's bottom a whole chunk band lower.
  const auto* Item = As<TVeskCustomRibbonItem>(FData->OwnerItem());
  const TRibbonItemKind Kind = Item ? Item->GetItemKind() : TRibbonItemKind::ikChunk;
  if (Kind == TRibbonItemKind::ikTab || Kind == TRibbonItemKind::ikToolItem)
    return Control->ClientToScreen({0, Item->Metrics()->Bottom()}).Y;
  return Control->ClientToScreen({0, 0}).Y + Control->Height();
}

void TVeskSuperTooltipWindow::ActivateHint(const TRect& Rect, const WideString& Hint) {
  SetDoubleBuffered(true);
  SetCaption(Hint);
  TRect R = Rect;
  if (FData) {
    const int W = TooltipWidth(), H = TooltipHeight();
    R = Bounds(Rect.Left, Rect.Top, W, H);
    if (FData->Control) {
      // Under the ribbon (a tab or toolbar item: under the item), from the left edge of what
      // the tooltip describes.
      int X = AnchorX();
      int Y = AnchorY();
      PlaceTooltip(X, Y, W, H);
      R = Bounds(X, Y, W, H);
    }
  }
  SetWindowRegion(CutCornerOutline(R.Width(), R.Height()));
  ShowAt(R);
}

// Takes X and Y as the wished position and moves them only where the tooltip would leave the work
// area. With no popup, Y = 1000 and H = 90 on a work area ending at 1040 do not fit, so the
// tooltip goes above the parent window: a top of 600 gives Y = 510.
void TVeskSuperTooltipWindow::PlaceTooltip(int& X, int& Y, int W, int H) const {
  int Extra = 0, PopupTop = 0;
  if (TControl* Popup = OwnerPopup()) {
    Extra = TVeskRibbonChunkPopup::PopupHeight;
    PopupTop = Popup->Top();
  }
  Y += Extra;  // below the popup instead of below the ribbon
  // The tooltip's centre picks the monitor, which matters when it straddles two of them.
  const TRect Work = MonitorWorkArea({X + W / 2, Y + H / 2});
  if (Work.IsEmpty()) return;
  if (Work.Bottom < Y + H + EdgeGap)
    Y = Extra != 0 ? PopupTop - H - EdgeGap : ParentWindowRect(FData->Control).Top - H;
  if (X < Work.Left) X = Work.Left + EdgeGap;
  // Tested after the left edge, so the right edge wins when the tooltip is wider than the work
  // area.
  if (Work.Right < X + W) X = Work.Right - W - EdgeGap;
}

void TVeskSuperTooltipWindow::Paint() {
  const int W = Width(), H = Height();
  TCanvas* C = Canvas();
  TGraphics G(C);
  PaintTipBackground(G, W, H);
  const TARGB Text = clrTipText;
  if (!FData || FData->IsSimple()) {
    TRect R = ClientRect();
    G.DrawText(FTitle, R, DT_SINGLELINE | DT_CENTER | DT_VCENTER, Text);
    return;
  }
  SetBold(true);
  TRect TitleRect{TitleLeft, TitleTop, W, H};
  // This call only measures, shrinking TitleRect to the bold title; the next one paints. The body
  // is placed from the resulting bottom edge.
  G.DrawText(FTitle, TitleRect, DT_SINGLELINE | DT_CALCRECT);
  G.DrawText(FTitle, TitleRect, DT_SINGLELINE | DT_NOCLIP, Text);
  const int TitleBottom = TitleRect.Bottom;

  TRect Body{BodyIndent, TitleBottom + BelowTitle, 0, TitleBottom + BelowTitle + BodyMaxHeight};
  int PictureBottom = 0;
  if (const TPicture* Picture = FData->Picture(); Picture->HasGraphic()) {
    Body.Left = PictureColumn + 1;
    const int PX = 1 + (PictureColumn - Picture->Width()) / 2, PY = TitleBottom + BelowTitleWithPicture;
    Picture->Draw(C, PX, PY);
    PictureBottom = PY + Picture->Height();
    // Repeats on the right the margin the picture has on its left.
    Body.Right = W - PX;
  } else {
    Body.Right = W - InfoTextPad;
  }
  SetBold(false);
  const int BodyHeight = G.DrawText(FData->Text(), Body, DT_WORDBREAK | DT_NOCLIP, Text);
  Body.Bottom = Body.Top + BodyHeight;
  if (FData->AditionalInfo().empty()) return;

  // Without a picture PictureBottom is 0, so the body alone decides.
  const int E = std::max(PictureBottom, Body.Bottom);
  const int RuleY = E + RuleOffset;
  // Smoothing would blur the two one-pixel lines into their neighbours.
  G.SetSmoothingMode(smHighSpeed);
  G.DrawLine(TGPPen(clrTooltipRuleDark), TitleLeft, RuleY, W - 6, RuleY);
  G.DrawLine(TGPPen(clrTooltipRuleLight), TitleLeft, RuleY + 1, W - 6, RuleY + 1);
  TRect Info{BodyIndent, E + InfoTop, Body.Right, Body.Bottom};
  if (FData->HasInfoImage()) {
    FData->InfoImages()->Draw(C, BodyIndent, E + InfoImageTop, FData->InfoImageIndex());
    Info.Left += FData->InfoImages()->Width() + InfoImageGap;
  }
  SetBold(true);
  G.DrawText(FData->AditionalInfo(), Info, DT_SINGLELINE | DT_NOCLIP, Text);
  SetBold(false);
}

// ---------------------------------------------------------------------------
// Hint requests
// ---------------------------------------------------------------------------

namespace {
enum { HideTimeout = 20000 };

// Set anew on each request, since the window takes its font and position from Control. Both
// tooltips get it, whichever of them ends up as the hint data.
void AnchorTooltips(TVeskCustomRibbonItem* Item, TControl* Control) {
  Item->SuperTooltip()->Control = Control;
  Item->ComboSuperTooltip()->Control = Control;
}

void AskForTooltipWindow(THintInfo& Info) {
  Info.HintWindowClass = &TVeskSuperTooltipWindow::StaticClass();
  Info.HideTimeout = HideTimeout;
}
}  // namespace

// Returns whether a hint should appear; Info may be filled in even when the answer is false. Items
// inside the chunk are tried first, and the chunk's own tooltip set here stays in place only if
// none is under the pointer.
bool ChunkHintShow(TVeskRibbonBase* Ribbon, TVeskCustomRibbonChunk* Chunk, THintInfo& Info) {
  AskForTooltipWindow(Info);
  AnchorTooltips(Chunk, Ribbon);
  Info.HintStr = Chunk->Caption();
  Info.HintData = Chunk->SuperTooltip();
  auto* Events = As<TVeskRibbonChunkEvents>(Chunk->Events());
  if (!Events) return false;
  const TPoint P = Info.CursorPos;
  if (TVeskCustomRibbonItem* Sub = Events->ItemAtPoint(P, false)) {
    AnchorTooltips(Sub, Ribbon);
    Info.HintStr = Sub->Caption();
    const TRect Combo = Sub->Events()->GetComboRect();
    // The drop part has its own tooltip only when the item asks for one and really is split. Its
    // smaller cursor rectangle makes a move between the two parts request a new hint.
    if (Sub->ComboTooltip() && Sub->DropDown() && Sub->ComboPart() && Combo.Contains(P)) {
      Info.HintData = Sub->ComboSuperTooltip();
      Info.CursorRect = Combo;
    } else {
      Info.HintData = Sub->SuperTooltip();
      Info.CursorRect = Sub->Events()->GetItemRect();
    }
    return true;
  }
  // The chunk's own tooltip belongs to its dialog launcher.
  const TRect Launcher = Events->GetComboRect();
  if (!Chunk->HasDialog() || !Launcher.Contains(P)) return false;
  Info.CursorRect = Launcher;
  return true;
}

bool RibbonHintShow(TVeskRibbonBase* Ribbon, THintInfo& Info) {
  if (!Ribbon->ShowHint()) return false;
  AskForTooltipWindow(Info);
  TVeskCustomRibbonItem* Item = Ribbon->RibbonEvents()->FindItemAt(Info.CursorPos);
  if (!Item) return false;
  if (Item->GetItemKind() == TRibbonItemKind::ikTab) {
    // A tab has a tooltip while its caption is cut short (the whole caption) or while it is
    // contextual (the caption and its context: "Design (Table Tools)").
    const auto* M = As<TVeskRibbonTabMetrics>(Item->Metrics());
    const bool Cut = M && M->CaptionCut() && !Item->Caption().empty();
    if (!Cut && ContextCaptionOf(Item).empty()) return false;
  }
  if (auto* Chunk = AsChunk(Item)) return ChunkHintShow(Ribbon, Chunk, Info);
  AnchorTooltips(Item, Ribbon);
  Info.HintStr = WithContext(Item, Item->Caption());
  Info.HintData = Item->SuperTooltip();
  Info.CursorRect = Item->Metrics()->GetBoundsRect();
  return true;
}

}  // namespace vesk
