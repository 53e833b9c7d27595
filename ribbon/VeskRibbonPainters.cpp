// Sections: shared helpers · command items (record, group frame, image, caption) · check
// boxes · labels · separators · chunks (frames, caption, launcher, collapsed looks) · tabs ·
// the ribbon (paint sequence, panel).

#include <VeskRibbon/VeskRibbonPainters.h>

#include <VeskRibbon/VeskRibbonApplicationMenu.h>

#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/PictureCache.h>
#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/VeskGraphUtils.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonItems.h>
#include <VeskRibbon/VeskRibbonMetrics.h>
#include <VeskRibbon/VeskRibbonPaintUtils.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace vesk {

using enum TRibbonItemState;
using enum TItemDisplayOption;

VESK_IMPLEMENT_CLASS(TVeskRibbonItemPainter, TVeskCustomRibbonItemPainter, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonCheckBoxPainter, TVeskCustomRibbonItemPainter, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonLabelPainter, TVeskCustomRibbonItemPainter, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonSeparatorPainter, TVeskCustomRibbonItemPainter, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonChunkPainter, TVeskCustomRibbonItemPainter, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonTabPainter, TVeskCustomRibbonItemPainter, nullptr)

// ---------------------------------------------------------------------------
// Shared helpers
// ---------------------------------------------------------------------------

namespace {

constexpr TARGB White = 0xFFFFFFFF;
constexpr TARGB Black = 0xFF000000;

constexpr TARGB WhiteA(uint8_t Alpha) { return ColorWithAlpha(Alpha, White); }
constexpr TARGB BlackA(uint8_t Alpha) { return ColorWithAlpha(Alpha, Black); }

TPointF PF(double X, double Y) { return {X, Y}; }

/// A 1-pixel line that covers both end pixels once each, in either smoothing mode; a
/// horizontal or vertical one is the cheap row or column of pixels it covers.
void Line(TGraphics& G, const TGPPen& Pen, int X1, int Y1, int X2, int Y2) { DrawPixelRun(G, Pen, X1, Y1, X2, Y2); }
void Line(TGraphics& G, TARGB Color, int X1, int Y1, int X2, int Y2) { Line(G, TGPPen(Color), X1, Y1, X2, Y2); }

/// A gradient down the column at X from Y1 to Y2.
TLinearGradientBrush Vertical(int X, int Y1, int Y2, TARGB C1, TARGB C2) {
  return TLinearGradientBrush(PF(X, Y1), PF(X, Y2), C1, C2);
}

void FillRect(TGraphics& G, const TGPBrush& Brush, int X, int Y, int W, int H) { G.FillRectangle(Brush, X, Y, W, H); }

bool ShowsCaption(const TVeskCustomRibbonItem* Item) {
  return Item->DisplayOptions().Contains(idoShowCaption) && !Item->Caption().empty();
}

TRibbonItemState StateOf(const TVeskCustomRibbonItem* Item) { return Item->Events()->State; }

/// A tab's look: the state, but on a minimised ribbon the current tab looks selected only while
/// its panel is open.
TRibbonItemState TabLookOf(const TVeskCustomRibbonItem* Tab) {
  const TRibbonItemState S = StateOf(Tab);
  const TVeskRibbonBase* Ribbon = Tab->GetRibbon();
  if (!Ribbon || !Ribbon->Minimized() || Ribbon->TabPopup()) return S;
  switch (S) {
    case risChecked: return risNormal;
    case risCheckedHot: return risHot;
    default: return S;
  }
}

/// The ribbon's font, or nullptr for an item without a ribbon.
const TFont* RibbonFont(const TVeskCustomRibbonItem* Item) {
  const TVeskRibbonBase* Ribbon = Item->GetRibbon();
  return Ribbon ? Ribbon->Font() : nullptr;
}

/// The context colour of a tab as an opaque ARGB colour; false for an ordinary tab.
bool ContextColorOf(const TVeskCustomRibbonItem* Tab, TARGB& Color) {
  const auto* T = As<TVeskCustomRibbonTab>(const_cast<TVeskCustomRibbonItem*>(Tab));
  TColor C = clNone;
  if (!T || !GetContextColor(T, C)) return false;
  Color = ColorToARGB(C, 255);
  return true;
}

/// The record the theme draws images, without a face, from: everything clear but Enabled.
TThemeItemState ImageRecord(const TVeskCustomRibbonItem* Item) {
  TThemeItemState Record{};
  Record.Enabled = Item->IsEffectivelyEnabled();
  return Record;
}

/// Draws an image through the current theme (which greys disabled images), or plainly
/// without a theme.
void DrawThemedImage(TCanvas* Canvas, const TRect& Box, int Index, TImageList* List, const TThemeItemState& Record) {
  if (TTBXTheme* Theme = CurrentTheme()) Theme->DrawItemImage(Canvas, Box, Index, List, Record);
  else List->Draw(Canvas, Box.Left, Box.Top, Index, Record.Enabled);
}

// Pictures of parts: a part drawn from what its key holds is painted once per look and place
// and copied from then on (see DrawCached). The key starts with a word naming the part; the
// colour scheme's stamp closes it.
enum TPart : uint32_t { ptChunkFrame = 1, ptTab, ptSeparator, ptItemBack, ptCaption, ptCheckBox };

bool Meets(const TRect& A, const TRect& B) { return !IntersectRect(A, B).IsEmpty(); }

// Longer captions are drawn every time rather than kept in keys.
constexpr size_t MaxKeyedCaption = 256;

/// Whether Painter is of the stock class Stock: a derived painter may draw from more than the
/// key holds.
bool IsStock(const TVeskCustomRibbonItemPainter* Painter, const TClassInfo& Stock) {
  return Painter->ClassType() == &Stock;
}

void AppendFont(TPictureKey& Key, const TFont* Font) {
  if (!Font) return Key.push_back(0);
  Key.insert(Key.end(), {1u, uint32_t(Font->Height()), Font->Style().Bits(), uint32_t(Font->Charset())});
  AppendToKey(Key, Font->Name());
}

void AppendTheme(TPictureKey& Key) {
  const TTBXTheme* Theme = CurrentTheme();
  AppendToKey(Key, Theme ? std::u16string_view(Theme->Name()) : std::u16string_view());
}

void AppendRect(TPictureKey& Key, const TRect& R, const TRect& Origin) {
  Key.insert(Key.end(), {uint32_t(R.Left - Origin.Left), uint32_t(R.Top - Origin.Top), uint32_t(R.Right - Origin.Left),
                         uint32_t(R.Bottom - Origin.Top)});
}

void AppendCaption(TPictureKey& Key, const TCaptionItem& C) {
  Key.insert(Key.end(), {C.IsChunk, C.IsChunkItem, C.Enabled, C.DropDown, C.ComboPart, C.ComboPartLarge, C.ShowDropArrow});
  AppendToKey(Key, C.Caption);
  AppendFont(Key, C.Font);
}

/// Paint through the picture store under Key and the colour scheme.
void DrawPart(TCanvas* Canvas, const TRect& Rect, TPictureKey&& Key, const TPicturePaint& Paint) {
  Key.push_back(ColorSchemeStamp());
  DrawCached(Canvas, Rect, std::move(Key), Paint);
}

/// A caption drawn by Draw in its rectangle Where, inside Item (the item's rectangle, to which
/// it is clipped), through a picture of the two's overlap: copied where the same caption lies
/// over the same pixels.
void DrawCaption(TGraphics& G, const TRect& Item, const TCaptionItem& C, bool Large, const TRect& Where,
                 const std::function<void(TGraphics&)>& Draw) {
  TCanvas* Canvas = G.Canvas();
  if (!Canvas || C.Caption.size() > MaxKeyedCaption) return Draw(G);
  const TRect Area = IntersectRect(Where, Item);
  TPictureKey Key = NewPictureKey({ptCaption, Large});
  AppendRect(Key, Where, Area);
  AppendCaption(Key, C);
  DrawPart(Canvas, Area, std::move(Key), [&Draw](TCanvas* On, const TRect& R) {
    TGraphics Caption(On);
    Caption.SetClipRect(R);
    Draw(Caption);
  });
}

}  // namespace

// ---------------------------------------------------------------------------
// Command items
// ---------------------------------------------------------------------------

namespace {

/// The row a neighbour must share to join the item's run: its row in the full form, the row
/// it collapses to otherwise.
bool SameRow(const TVeskCustomRibbonItem* A, const TVeskCustomRibbonItem* B) {
  return A->Metrics()->Stage == 0 ? A->Row() == B->Row() : A->CollapseToRow() == B->CollapseToRow();
}

bool IsGroupNeighbour(const TVeskCustomRibbonItem* Item, int Index) {
  const TVeskCustomRibbonItem* Parent = Item->ParentItem();
  if (!Parent || Index < 0 || Index >= Parent->ChildCount()) return false;
  const TVeskCustomRibbonItem* Other = Parent->GetItem(Index);
  return Other->GroupWith() == Item->GroupWith() && SameRow(Item, Other);
}

bool HasPreviousMember(const TVeskCustomRibbonItem* Item) { return IsGroupNeighbour(Item, Item->IndexInParent() - 1); }
bool HasNextMember(const TVeskCustomRibbonItem* Item) {
  const int Index = Item->IndexInParent();
  return Index >= 0 && IsGroupNeighbour(Item, Index + 1);
}

constexpr bool IsDownState(TRibbonItemState S) {
  return S == risPressed || S == risCheckedPressed || S == risComboPressed || S == risCheckedComboPressed;
}
constexpr bool IsHoverState(TRibbonItemState S) {
  return S == risHot || S == risCheckedHot || S == risComboHot || S == risCheckedComboHot;
}
constexpr bool IsCheckedState(TRibbonItemState S) {
  return S == risChecked || S == risCheckedHot || S == risCheckedPressed || S == risCheckedComboHot ||
         S == risCheckedComboPressed;
}

// The lines of a grouped segment are data: each end is a base (the segment's left or right
// edge, or the limits xl and xr of a split button's marked part, its top or bottom) plus an
// offset, with a colour that is a slot at an alpha or a fixed colour.
enum TXBase : uint8_t { xL, xR, xXl, xXr };
enum TYBase : uint8_t { yT, yB };

struct TGroupLine {
  const uint32_t* Slot;  // the colour slot, or nullptr for Fixed
  TARGB Fixed;
  int16_t Alpha;  // -1: the colour as it is
  TXBase X1b;
  int8_t X1;
  TYBase Y1b;
  int8_t Y1;
  TXBase X2b;
  int8_t X2;
  TYBase Y2b;
  int8_t Y2;
};

constexpr TGroupLine W(uint8_t A, TXBase X1b, int8_t X1, TYBase Y1b, int8_t Y1, TXBase X2b, int8_t X2, TYBase Y2b,
                       int8_t Y2) {
  return {nullptr, White, A, X1b, X1, Y1b, Y1, X2b, X2, Y2b, Y2};
}
constexpr TGroupLine K(uint8_t A, TXBase X1b, int8_t X1, TYBase Y1b, int8_t Y1, TXBase X2b, int8_t X2, TYBase Y2b,
                       int8_t Y2) {
  return {nullptr, Black, A, X1b, X1, Y1b, Y1, X2b, X2, Y2b, Y2};
}
constexpr TGroupLine S(const uint32_t* Slot, int16_t A, TXBase X1b, int8_t X1, TYBase Y1b, int8_t Y1, TXBase X2b,
                       int8_t X2, TYBase Y2b, int8_t Y2) {
  return {Slot, 0, A, X1b, X1, Y1b, Y1, X2b, X2, Y2b, Y2};
}

using TLines = std::span<const TGroupLine>;

// Positions index the tables: alone, first, middle, last.
constexpr int PositionIndex(TGroupPosition P) {
  return P == TGroupPosition::gpFirst ? 1 : P == TGroupPosition::gpMiddle ? 2 : P == TGroupPosition::gpLast ? 3 : 0;
}

// States 0, 1 and 6: the white inner light.
constexpr TGroupLine LightAlone[] = {W(100, xL, 1, yT, 2, xL, 1, yB, -3), W(80, xL, 2, yT, 1, xR, -3, yT, 1),
                                     W(100, xL, 2, yB, -2, xR, -3, yB, -2), W(100, xR, -2, yT, 2, xR, -2, yB, -3)};
constexpr TGroupLine LightFirst[] = {W(100, xL, 1, yT, 1, xL, 1, yB, -2), W(80, xL, 2, yT, 1, xR, -2, yT, 1),
                                     W(100, xL, 2, yB, -2, xR, -2, yB, -2)};
constexpr TGroupLine LightMiddle[] = {W(65, xL, 0, yT, 1, xL, 0, yB, -2), W(65, xL, 0, yT, 1, xR, -2, yT, 1),
                                      W(100, xL, 0, yB, -2, xR, -2, yB, -2)};
constexpr TGroupLine LightLast[] = {W(65, xL, 0, yT, 1, xL, 0, yB, -2), W(80, xR, -2, yT, 2, xR, -2, yB, -3),
                                    W(65, xL, 0, yT, 1, xR, -3, yT, 1), W(100, xL, 0, yB, -2, xR, -3, yB, -2)};

// States 2 and 5: pressed, a shadow under the top edge.
#define VESK_DOWN_LINES(LO, LI, RO, RI)                                                                        \
  {                                                                                                            \
    K(80, xL, LO, yT, 0, xXr, RO, yT, 0), S(&clrGroupDownFace1, -1, xL, LI, yT, 1, xXr, RI, yT, 1),            \
        K(50, xL, LI, yT, 1, xXr, RI, yT, 1), K(20, xL, LI, yT, 2, xXr, RI, yT, 2),                            \
        S(&clrGroupDownFace1, 200, xL, LO, yB, -2, xXr, RO, yB, -2),                                           \
        S(&clrGroupDownFace3, 130, xL, LO, yB, -1, xXr, RO, yB, -1)                                            \
  }
// LO/RO: the ends of the top and bottom lines; LI/RI: those of the lines just inside.
constexpr TGroupLine DownAlone[] = VESK_DOWN_LINES(2, 1, -3, -2);
constexpr TGroupLine DownFirst[] = VESK_DOWN_LINES(2, 1, -2, -2);
constexpr TGroupLine DownMiddle[] = VESK_DOWN_LINES(0, 0, -2, -2);
constexpr TGroupLine DownLast[] = VESK_DOWN_LINES(0, 0, -3, -2);
#undef VESK_DOWN_LINES

// States 3 and 7: checked, or the drop part alone pressed.
constexpr TGroupLine CheckedAlone[] = {S(&clrGroupCheckedBorder1, 200, xXl, 1, yT, 0, xXr, -2, yT, 0),
                                       S(&clrGroupCheckedBorder2, 80, xXl, 1, yT, 1, xXr, -2, yT, 1)};
constexpr TGroupLine CheckedFirst[] = {S(&clrGroupCheckedBorder1, 200, xXl, 1, yT, 0, xXr, -1, yT, 0),
                                       S(&clrGroupCheckedBorder2, 80, xXl, 1, yT, 1, xXr, -1, yT, 1)};
constexpr TGroupLine CheckedMiddle[] = {S(&clrGroupCheckedBorder1, 200, xXl, 0, yT, 0, xXr, -1, yT, 0),
                                        S(&clrGroupCheckedBorder2, 80, xXl, 1, yT, 1, xXr, -2, yT, 1)};
constexpr TGroupLine CheckedLast[] = {S(&clrGroupCheckedBorder1, 200, xXl, 0, yT, 0, xXr, -2, yT, 0),
                                      S(&clrGroupCheckedBorder2, 80, xXl, 1, yT, 1, xXr, -2, yT, 1)};

// State 4: checked and hot.
constexpr TGroupLine CheckedHotAlone[] = {
    S(&clrGroupCheckedBorder2, 230, xL, 2, yT, 0, xXr, -3, yT, 0), S(&clrGroupCheckedBorder2, 170, xL, 1, yT, 1, xXr, -2, yT, 1),
    S(&clrGroupCheckedBorder2, 60, xL, 1, yT, 2, xXr, -2, yT, 2), S(&clrGroupCheckedHotFace4, 190, xL, 1, yB, -2, xXr, -2, yB, -2)};
constexpr TGroupLine CheckedHotFirst[] = {
    S(&clrGroupCheckedBorder2, 230, xL, 2, yT, 0, xXr, -2, yT, 0), S(&clrGroupCheckedBorder2, 170, xL, 1, yT, 1, xXr, -2, yT, 1),
    S(&clrGroupCheckedBorder2, 60, xL, 1, yT, 2, xXr, -2, yT, 2), S(&clrGroupCheckedHotFace4, 190, xL, 1, yB, -2, xXr, -2, yB, -2)};
constexpr TGroupLine CheckedHotMiddle[] = {
    S(&clrGroupCheckedBorder2, 230, xL, 0, yT, 0, xXr, -2, yT, 0), S(&clrGroupCheckedBorder2, 170, xL, 0, yT, 1, xXr, -2, yT, 1),
    S(&clrGroupCheckedBorder2, 60, xL, 0, yT, 2, xXr, -2, yT, 2), S(&clrGroupCheckedHotFace4, 190, xL, 0, yB, -2, xXr, -3, yB, -2)};
constexpr TGroupLine CheckedHotLast[] = {
    S(&clrGroupCheckedBorder2, 230, xL, 0, yT, 0, xXr, -3, yT, 0), S(&clrGroupCheckedBorder2, 170, xL, 0, yT, 1, xXr, -2, yT, 1),
    S(&clrGroupCheckedBorder2, 60, xL, 0, yT, 2, xXr, -2, yT, 2), S(&clrGroupCheckedHotFace4, 190, xL, 0, yB, -2, xXr, -2, yB, -2)};

constexpr std::array<TLines, 4> LightLines{TLines(LightAlone), TLines(LightFirst), TLines(LightMiddle), TLines(LightLast)};
constexpr std::array<TLines, 4> DownLines{TLines(DownAlone), TLines(DownFirst), TLines(DownMiddle), TLines(DownLast)};
constexpr std::array<TLines, 4> CheckedLines{TLines(CheckedAlone), TLines(CheckedFirst), TLines(CheckedMiddle),
                                             TLines(CheckedLast)};
constexpr std::array<TLines, 4> CheckedHotLines{TLines(CheckedHotAlone), TLines(CheckedHotFirst),
                                                TLines(CheckedHotMiddle), TLines(CheckedHotLast)};

void DrawGroupLines(TGraphics& G, TLines Lines, const TRect& R, int Xl, int Xr) {
  auto X = [&](TXBase B, int D) { return D + (B == xL ? R.Left : B == xR ? R.Right : B == xXl ? Xl : Xr); };
  auto Y = [&](TYBase B, int D) { return D + (B == yT ? R.Top : R.Bottom); };
  for (const TGroupLine& L : Lines) {
    TARGB C = L.Slot ? *L.Slot : L.Fixed;
    if (L.Alpha >= 0) C = ColorWithAlpha(static_cast<uint8_t>(L.Alpha), C);
    Line(G, C, X(L.X1b, L.X1), Y(L.Y1b, L.Y1), X(L.X2b, L.X2), Y(L.Y2b, L.Y2));
  }
}

}  // namespace

void TVeskRibbonItemPainter::FillItemState(const TVeskCustomRibbonItem* Item, TRibbonItemState State,
                                           TThemeItemState& Record) {
  Record = TThemeItemState{};
  if (!Item) return;
  Record.ViewKind = 0;
  uint32_t Flags = tifToolbarStyle | tifAppActive;
  if (Item->IsShownLarge()) Flags |= tifLargeRibbonItem;
  if (Item->GroupWith() > 0) Flags |= tifGroupMember;
  if (Item->DropDown()) {
    Flags |= tifDropDown;
    if (Item->ComboPart()) {
      Flags |= tifSplit;
      if (Item->ComboPartLarge()) Flags |= tifComboPartLarge;
      // The drop part's own look follows the item's real state, not the state drawn.
      const TRibbonItemState Own = StateOf(Item);
      if (Own == risComboHot || Own == risCheckedComboHot) Flags |= tifDropPartHot;
      if (Own == risComboPressed || Own == risCheckedComboPressed) Flags |= tifDropPartPressed;
    }
  }
  Record.ItemFlags = Flags;
  if (Item->GroupWith() > 0) Record.SplitPart = HasPreviousMember(Item) ? 2 : HasNextMember(Item) ? 3 : 1;
  Record.Enabled = Item->Enabled();
  Record.Down = IsDownState(State);
  Record.Hover = IsHoverState(State) ? thHot : thNone;
  Record.Checked = IsCheckedState(State);
  // A large item shown small shows its small image.
  const bool UseSmall = Item->Large() && !Item->IsShownLarge();
  const TImageList* List = UseSmall ? Item->SmallImages() : Item->Images();
  const int Index = UseSmall ? Item->SmallImageIndex() : Item->ImageIndex();
  if (Item->DisplayOptions().Contains(idoShowImage) && List && Index >= 0) {
    Record.HasImage = true;
    Record.ImageCX = List->Width();
    Record.ImageCY = List->Height();
  }
  Record.Vertical = false;
}

TGroupPosition TVeskRibbonItemPainter::GroupPosition(const TVeskCustomRibbonItem* Item) {
  if (!Item || Item->GroupWith() == 0) return TGroupPosition::gpNone;
  const bool Prev = HasPreviousMember(Item), Next = HasNextMember(Item);
  if (Prev && Next) return TGroupPosition::gpMiddle;
  if (Prev) return TGroupPosition::gpLast;
  if (Next) return TGroupPosition::gpFirst;
  return TGroupPosition::gpAlone;
}

bool TVeskRibbonItemPainter::CaptionHiddenByStage(const TVeskCustomRibbonItem* Item) {
  const int Stage = Item->Metrics()->Stage;
  return (Stage == 1 && Item->OnFirstCollapse() == TItemCollapseAction::icaShrinkAndHideCaption) ||
         (Stage == 2 && Item->OnSecondCollapse() == TItemCollapseAction::icaShrinkAndHideCaption);
}

void TVeskRibbonItemPainter::Paint(TCanvas* Canvas, const TRect& Rect) {
  enum { ArrowRightInset = 9, ArrowWidth = 5, ArrowHeight = 4, ArrowBand = 6 };
  TVeskCustomRibbonItem* I = Item();
  TGraphics G(Canvas);
  G.SetClipRect(Rect);
  TRibbonItemState S = StateOf(I);
  // A plain drop-down button held down looks checked: its menu is what opens.
  if (S == risPressed && I->DropDown() && !I->ComboPart()) S = risChecked;
  TThemeItemState Record;
  FillItemState(I, S, Record);
  // A large button's caption brings its own arrow.
  const bool Arrow = !I->IsShownLarge() && ((I->DropDown() && I->ComboPart()) || I->DisplayOptions().Contains(idoShowDropArrow));
  const bool ArrowRaised = !I->ComboPart() && ShowsCaption(I);
  const bool Framed = !I->IsShownLarge() && I->GroupWith() != 0;
  const bool ArrowEnabled = I->IsEffectivelyEnabled();
  // the face, the group frame and the arrow: everything but the image and the caption
  auto PaintBack = [&](TCanvas* On, const TRect& R) {
    if (TTBXTheme* Theme = CurrentTheme()) Theme->DrawItemFace(On, R, Record);
    TGraphics Back(On);
    Back.SetClipRect(R);
    if (Framed) PaintGroupFrame(Back, R, S);
    if (Arrow) {
      const int Top = R.Top + 1 + (R.Height() - ArrowBand) / 2 - (ArrowRaised ? 1 : 0);
      const TRect Box{R.Right - ArrowRightInset, Top, R.Right - ArrowRightInset + ArrowWidth, Top + ArrowHeight};
      DrawDropArrow(Back, Box, clrItemArrowShadow, ArrowEnabled ? clrItemArrow : clrItemArrowDisabled);
    }
  };
  // A face shows only on an enabled item that is hot, down or checked; an item without a face,
  // frame or arrow has no back worth a picture.
  const bool Faced = Record.Enabled && (Record.Down || Record.Hover != thNone || Record.Checked);
  if ((Faced || Framed || Arrow) && IsStock(this, TVeskRibbonItemPainter::StaticClass())) {
    TPictureKey Key = NewPictureKey({ptItemBack, Record.ViewKind, Record.ItemFlags, Record.Enabled, Record.Down,
                                     Record.Hover, Record.Checked, Record.HasImage, uint32_t(Record.ImageCX),
                                     uint32_t(Record.ImageCY), Record.Vertical, Record.SplitPart, uint32_t(S), Arrow,
                                     ArrowRaised, ArrowEnabled, Framed});
    if (Framed) {
      const bool Split = I->DropDown() && I->ComboPart();
      Key.insert(Key.end(), {uint32_t(GroupPosition(I)), Split,
                             uint32_t(Split && I->ComboPartLarge() ? I->Events()->GetComboRect().Width() : 0)});
    }
    AppendTheme(Key);
    DrawPart(Canvas, Rect, std::move(Key), PaintBack);
  } else {
    PaintBack(Canvas, Rect);
  }
  const bool ImageDrawn = PaintItemImage(Canvas, Rect);
  if (ShowsCaption(I) && !CaptionHiddenByStage(I)) PaintItemCaption(G, Rect, ImageDrawn);
  G.ResetClip();
}

void TVeskRibbonItemPainter::PaintGroupFrame(TGraphics& G, const TRect& R, TRibbonItemState S) {
  enum { PenRepeat = 21 };
  const TVeskCustomRibbonItem* I = Item();
  const TGroupPosition Position = GroupPosition(I);
  if (Position == TGroupPosition::gpNone) return;
  const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
  const bool Split = I->DropDown() && I->ComboPart();
  const int Cw = Split && I->ComboPartLarge() ? I->Events()->GetComboRect().Width() : GroupDropPartWidth;

  // The frame's gradient repeats down the drawing surface, so every row of groups matches.
  const TGPPen F(clrGroupFrame);
  const TGPPen Gp(CreateMidBlendBrush(PF(0, 0), PF(0, PenRepeat), 0.42, clrGroupFrame, clrGroupFrameFill1,
                                      clrGroupFrameFill2));

  // 1. Outer lines.
  switch (Position) {
    case TGroupPosition::gpAlone:
      Line(G, F, L + 1, T, Rt - 2, T);
      Line(G, F, L + 1, B - 1, Rt - 2, B - 1);
      Line(G, Gp, L, T + 1, L, B - 2);
      Line(G, Gp, Rt - 1, T + 1, Rt - 1, B - 2);
      break;
    case TGroupPosition::gpFirst:
      Line(G, F, L + 1, T, Rt - 1, T);
      Line(G, F, L + 1, B - 1, Rt - 1, B - 1);
      Line(G, Gp, L, T + 1, L, B - 2);
      break;
    case TGroupPosition::gpMiddle:
      Line(G, F, L, T, Rt - 1, T);
      Line(G, clrGroupFrameFill1, L, B - 1, Rt - 1, B - 1);
      break;
    case TGroupPosition::gpLast:
      Line(G, F, L, T, Rt - 2, T);
      Line(G, F, L, B - 1, Rt - 2, B - 1);
      Line(G, Gp, Rt - 1, T + 1, Rt - 1, B - 2);
      break;
    case TGroupPosition::gpNone:
      break;
  }

  // 2. State lines; a split button marks its main part or its drop part alone.
  int Xl = L, Xr = Rt;
  if (Split) {
    if (S == risPressed || S == risCheckedHot || S == risCheckedPressed) Xr = Rt + 2 - Cw;
    else if (S == risChecked) Xr = Rt + 1 - Cw;
    else if (S == risComboPressed) Xl = Rt - Cw;
  }
  const int P = PositionIndex(Position);
  switch (S) {
    case risNormal:
    case risHot:
    case risComboHot: DrawGroupLines(G, LightLines[P], R, Xl, Xr); break;
    case risPressed:
    case risCheckedPressed: DrawGroupLines(G, DownLines[P], R, Xl, Xr); break;
    case risChecked:
    case risComboPressed: DrawGroupLines(G, CheckedLines[P], R, Xl, Xr); break;
    case risCheckedHot: DrawGroupLines(G, CheckedHotLines[P], R, Xl, Xr); break;
    default: break;  // the checked combo states keep the bare frame
  }

  // 3. The separator to the next member: soft while nothing happens on the item.
  if (Position == TGroupPosition::gpFirst || Position == TGroupPosition::gpMiddle) {
    if (S == risNormal) Line(G, ColorWithAlpha(90, clrGroupFrameFill1), Rt - 1, T + 1, Rt - 1, B - 2);
    else Line(G, Gp, Rt - 1, T + 1, Rt - 1, B - 2);
    if (S == risHot || S == risComboHot) Line(G, WhiteA(100), Rt - 2, T + 1, Rt - 2, B - 2);
  }
}

bool TVeskRibbonItemPainter::PaintItemImage(TCanvas* Canvas, const TRect& Rect) {
  enum { GroupButtonWidth = 24, SmallImageIndent = 3, LargeCaptionRoom = 28 };
  const TVeskCustomRibbonItem* I = Item();
  if (!I->Images() || I->ImageIndex() == -1) return false;
  TImageList* List = nullptr;
  int Index = -1;
  TRect Box;
  if (I->IsShownLarge()) {
    // The large image sits above the caption area, centred by the list's width both ways.
    List = I->Images();
    Index = I->ImageIndex();
    const int Left = Rect.Left + (Rect.Width() - List->Width()) / 2;
    const int Top = Rect.Top + (Rect.Height() - List->Width() - LargeCaptionRoom) / 2;
    Box = Bounds(Left, Top, List->Width(), List->Height());
  } else {
    if (I->Large() && (!I->SmallImages() || I->SmallImageIndex() == -1)) return false;
    if (!I->DisplayOptions().Contains(idoShowImage)) return false;
    List = I->Large() ? I->SmallImages() : I->Images();
    Index = I->Large() ? I->SmallImageIndex() : I->ImageIndex();
    // An image alone in a group button is centred in it.
    const bool Centred = I->GroupWith() != 0 && !I->Large() && !ShowsCaption(I);
    const int Indent = Centred ? (GroupButtonWidth - List->Width()) / 2 : SmallImageIndent;
    Box = Bounds(Rect.Left + Indent, Rect.Top + (Rect.Height() - List->Height()) / 2, List->Width(), List->Height());
  }
  DrawThemedImage(Canvas, Box, Index, List, ImageRecord(I));
  return true;
}

void TVeskRibbonItemPainter::PaintItemCaption(TGraphics& G, const TRect& Rect, bool ImageDrawn) {
  enum { TextIndent = 3, ImageGap = 6 };
  const TVeskCustomRibbonItem* I = Item();
  const TCaptionItem C = CaptionItemOf(I);
  if (I->IsShownLarge()) {
    const TRect R{Rect.Left, Rect.Bottom - LargeCaptionHeight, Rect.Right, Rect.Bottom};
    DrawCaption(G, Rect, C, true, R, [&](TGraphics& On) { DrawLargeCaption(C, On, R); });
    return;
  }
  TRect R = Rect;
  if (ImageDrawn) {
    const TImageList* List = I->Large() ? I->SmallImages() : I->Images();
    R.Left += (List ? List->Width() : 0) + ImageGap;
  } else {
    R.Left += TextIndent;
  }
  DrawCaption(G, Rect, C, false, R, [&](TGraphics& On) { DrawItemCaption(C, On, R); });
}

// ---------------------------------------------------------------------------
// Check boxes
// ---------------------------------------------------------------------------

void TVeskRibbonCheckBoxPainter::Paint(TCanvas* Canvas, const TRect& Rect) {
  auto PaintBoxAndCaption = [this](TCanvas* On, const TRect& R) { PaintLook(On, R); };
  const TCaptionItem C = CaptionItemOf(Item());
  if (!IsStock(this, TVeskRibbonCheckBoxPainter::StaticClass()) || C.Caption.size() > MaxKeyedCaption)
    return PaintBoxAndCaption(Canvas, Rect);
  TPictureKey Key = NewPictureKey({ptCheckBox, uint32_t(StateOf(Item()))});
  AppendCaption(Key, C);
  DrawPart(Canvas, Rect, std::move(Key), PaintBoxAndCaption);
}

void TVeskRibbonCheckBoxPainter::PaintLook(TCanvas* Canvas, const TRect& Rect) {
  const TVeskCustomRibbonItem* I = Item();
  TGraphics G(Canvas);
  G.SetSmoothingMode(smHighQuality);
  G.SetClipRect(Rect);
  const int Top = Rect.Top + (Rect.Height() - BoxSize) / 2;
  const TRect Box{Rect.Left + 1, Top, Rect.Left + 1 + BoxSize, Top + BoxSize};
  bool Mark = false;
  if (I->IsEffectivelyEnabled()) {
    switch (StateOf(I)) {
      case risNormal: PaintBox(G, Box, TBoxLook::blNormal); break;
      case risHot: PaintBox(G, Box, TBoxLook::blHot); break;
      // Held down, the box already shows the mark it is about to get.
      case risPressed: PaintBox(G, Box, TBoxLook::blPressed); Mark = true; break;
      case risChecked: PaintBox(G, Box, TBoxLook::blNormal); Mark = true; break;
      case risCheckedHot: PaintBox(G, Box, TBoxLook::blHot); Mark = true; break;
      case risCheckedPressed: PaintBox(G, Box, TBoxLook::blPressed); Mark = true; break;
      default: break;
    }
  } else {
    PaintBox(G, Box, TBoxLook::blDisabled);
  }
  if (Mark) DrawCheckMark(G, Box.Inflate(-1, -1), ColorWithAlpha(170, clrCheckMarkHighlight), clrCheckMark);
  DrawItemCaption(I, G, Rect.Offset(CaptionIndent, 1));
  G.ResetClip();
}

namespace {
/// The 1-pixel outline of the square (X, Y, Size, Size): its pen runs through X and X + Size.
void OutlineBox(TGraphics& G, const TGPPen& Pen, int X, int Y, int Size) {
  Line(G, Pen, X, Y, X + Size, Y);
  Line(G, Pen, X, Y + Size, X + Size, Y + Size);
  Line(G, Pen, X, Y + 1, X, Y + Size - 1);
  Line(G, Pen, X + Size, Y + 1, X + Size, Y + Size - 1);
}
}  // namespace

void TVeskRibbonCheckBoxPainter::PaintBox(TGraphics& G, const TRect& K, TBoxLook Look) {
  struct TLook {
    const uint32_t* Well;  // nullptr: the box is not filled
    const uint32_t* Border;
    const uint32_t* Inner[3];  // Inner[1] nullptr: a two-colour gradient
    double InnerMid;
    const uint32_t* Face[3];
    double FaceMid;
  };
  static const TLook Looks[] = {
      {&clrCheckBoxWell, &clrCheckBoxBorder, {&clrCheckBoxInner1, &clrCheckBoxInner2, &clrCheckBoxInner3}, 0.45,
       {&clrCheckBoxFace1, &clrCheckBoxFace2, &clrCheckBoxFace3}, 0.65},
      {nullptr, &clrCheckBoxHotBorder, {&clrCheckBoxHotInner1, &clrCheckBoxHotInner2, &clrCheckBoxHotInner3}, 0.3,
       {&clrCheckBoxHotFace1, &clrCheckBoxHotFace2, &clrCheckBoxHotFace3}, 0.35},
      {&clrCheckBoxDownWell, &clrCheckBoxDownBorder, {&clrCheckBoxDownInner1, nullptr, &clrCheckBoxDownInner2}, 0,
       {&clrCheckBoxDownFace1, &clrCheckBoxDownFace2, &clrCheckBoxDownFace3}, 0.45},
      {&clrCheckBoxDisabledWell, &clrCheckBoxDisabledBorder, {&clrCheckBoxDisabledInner1, nullptr, &clrCheckBoxDisabledInner2}, 0,
       {&clrCheckBoxDisabledFace1, &clrCheckBoxDisabledFace2, &clrCheckBoxDisabledFace3}, 0.65},
  };
  enum { InnerInset = 2, InnerSize = BoxSize - 2 * InnerInset };
  const TLook& Lk = Looks[static_cast<int>(Look)];
  const int Kl = K.Left, Kt = K.Top, Kr = K.Right, Kb = K.Bottom;
  if (Lk.Well) FillRect(G, TSolidBrush(*Lk.Well), Kl, Kt, BoxSize, BoxSize);
  OutlineBox(G, TGPPen(*Lk.Border), Kl, Kt, BoxSize);
  // the inner box is lit from its top-left corner
  const TPointF J1 = PF(Kl + InnerInset, Kt + InnerInset), J2 = PF(Kr - InnerInset, Kb - InnerInset);
  if (Lk.Inner[1])
    FillRect(G, CreateMidBlendBrush(J1, J2, Lk.InnerMid, *Lk.Inner[0], *Lk.Inner[1], *Lk.Inner[2]), Kl + InnerInset,
             Kt + InnerInset, InnerSize, InnerSize);
  else
    FillRect(G, TLinearGradientBrush(J1, J2, *Lk.Inner[0], *Lk.Inner[2]), Kl + InnerInset, Kt + InnerInset, InnerSize,
             InnerSize);
  const TGPPen Face(CreateMidBlendBrush(PF(Kl + 1, Kt + 1), PF(Kr - 2, Kb - 2), Lk.FaceMid, *Lk.Face[0], *Lk.Face[1],
                                        *Lk.Face[2]));
  OutlineBox(G, Face, Kl + InnerInset, Kt + InnerInset, InnerSize);
}

// ---------------------------------------------------------------------------
// Labels
// ---------------------------------------------------------------------------

void TVeskRibbonLabelPainter::Paint(TCanvas* Canvas, const TRect& Rect) {
  enum { ImageIndent = 3, ImageGap = 6 };
  const TVeskCustomRibbonItem* I = Item();
  TGraphics G(Canvas);
  G.SetClipRect(Rect);
  bool ImageDrawn = false;
  TImageList* List = I->Images();
  if (List && I->ImageIndex() != -1 && I->DisplayOptions().Contains(idoShowImage)) {
    const TRect Box = Bounds(Rect.Left + ImageIndent, Rect.Top + (Rect.Height() - List->Height()) / 2, List->Width(),
                             List->Height());
    DrawThemedImage(Canvas, Box, I->ImageIndex(), List, ImageRecord(I));
    ImageDrawn = true;
  }
  if (ShowsCaption(I) && !TVeskRibbonItemPainter::CaptionHiddenByStage(I)) {
    TRect R = Rect;
    // A label without an image starts its caption at its left edge.
    if (ImageDrawn) R.Left += List->Width() + ImageGap;
    const TCaptionItem C = CaptionItemOf(I);
    DrawCaption(G, Rect, C, false, R, [&](TGraphics& On) { DrawItemCaption(C, On, R); });
  }
  G.ResetClip();
}

// ---------------------------------------------------------------------------
// Separators
// ---------------------------------------------------------------------------

void TVeskRibbonSeparatorPainter::Paint(TCanvas* Canvas, const TRect& Rect) {
  const auto* I = As<TVeskCustomRibbonSeparatorItem>(Item());
  if (!I || I->Blank() || I->CustomWidth() == 0) return;
  TThemeItemState Record{};
  if (I->Large()) Record.ItemFlags = tifLargeRibbonItem;
  TTBXTheme* Theme = CurrentTheme();
  if (!Theme) return;
  auto PaintLine = [Theme, &Record](TCanvas* On, const TRect& R) { Theme->DrawSeparatorLine(On, R, Record, false); };
  if (!IsStock(this, TVeskRibbonSeparatorPainter::StaticClass())) return PaintLine(Canvas, Rect);
  TPictureKey Key = NewPictureKey({ptSeparator, Record.ItemFlags});
  AppendTheme(Key);
  DrawPart(Canvas, Rect, std::move(Key), PaintLine);
}

// ---------------------------------------------------------------------------
// Chunks
// ---------------------------------------------------------------------------

namespace {
enum {
  ChunkCorner = 2,
  BandInsetBottom = 17,  // the caption band starts this far above the chunk's bottom
  FrameEdge = 4,         // a plain chunk's outline lies within this many pixels of its sides and top
  LauncherRoom = 16,     // the band's caption stops short of the launcher by this much
  PopupTopBand = 16,     // rows of a popup above the chunk's band
  // collapsed chunks
  CollapsedCorner = 3,
  FrameSize = 30,
  FrameTop = 6,
  FrameCorner = 4,
  FrameBandTop = 29,
  FrameBandHeight = 7,
  ImageTop = 10,
  CollapsedCaptionTop = 45,
  CollapsedCaptionBottom = 18,
};

/// The launcher's outline: a rectangle with its bottom-right pixel cut.
std::array<TPoint, 7> LauncherPoints(const TRect& R) {
  const int l = R.Left, t = R.Top, r = R.Right, b = R.Bottom;
  return {{{l, t}, {l, b}, {r - 1, b}, {r - 1, b - 1}, {r, b - 1}, {r, t}, {l, t}}};
}

/// False when R misses the area being painted: a repaint of one item inside a chunk leaves the
/// chunk's caption band and launcher alone.
bool InPaintArea(TGraphics& G, const TRect& R) {
  const TCanvas* Canvas = G.Canvas();
  return !Canvas || !IntersectRect(R, Canvas->ClipRect()).IsEmpty();
}

/// The framed well that holds a collapsed chunk's image.
void PaintImageFrame(TGraphics& G, const TRect& C, uint8_t Alpha, TARGB Band) {
  const int X0 = C.Left + (C.Width() - FrameSize) / 2, Y0 = C.Top + FrameTop;
  FillRoundRect(G, TSolidBrush(WhiteA(Alpha)), X0, Y0, FrameSize, FrameSize, FrameCorner);
  {
    TSmoothingScope PixelExact(G, smHighSpeed);
    FillRect(G, TSolidBrush(Band), X0 + 1, C.Top + FrameBandTop, FrameSize - 1, FrameBandHeight);
  }
  DrawRoundRect(G, TGPPen(clrCollapsedBorder), X0, Y0, FrameSize, FrameSize, FrameCorner);
}

/// The collapsed button's rounded outline, closed inside the button: its bottom edge is the
/// button's last row. The gradient ends past that row, which a tiling gradient would
/// otherwise paint in its start colour.
void PaintCollapsedOutline(TGraphics& G, const TRect& C, TARGB Top, TARGB Bottom) {
  DrawRoundRect(G, TGPPen(Vertical(C.Left, C.Top, C.Bottom, Top, Bottom)), C.Left, C.Top, C.Width() - 1,
                C.Height() - 1, CollapsedCorner);
}

}  // namespace

void TVeskRibbonChunkPainter::Paint(TCanvas* Canvas, const TRect&) {
  // the chunk as drawn inside R
  auto PaintFrame = [this](TCanvas* On, const TRect& R) {
    TGraphics Inside(On);
    Inside.SetClipRect(R);
    TGraphics G(On);
    PaintChunk(G, false);
  };
  // A collapsed chunk shows an image, which its key would not hold.
  const auto* Chunk = As<TVeskCustomRibbonChunk>(Item());
  if (!Chunk) return;
  const TRect C = Chunk->Metrics()->GetBoundsRect();
  if (Chunk->Collapsed || !IsStock(this, TVeskRibbonChunkPainter::StaticClass()) ||
      Chunk->Caption().size() > MaxKeyedCaption)
    return PaintFrame(Canvas, C);
  const bool Plain = Chunk->Events()->State == risNormal;
  // A plain chunk draws its outline and caption band alone: pictures of those strips leave the
  // panel inside it alone.
  const int Top = C.Top + FrameEdge, Band = C.Bottom - BandInsetBottom;
  const TRect Strips[] = {{C.Left, C.Top, C.Right, Top},
                          {C.Left, Top, std::min(C.Left + FrameEdge, C.Right), Band},
                          {std::max(C.Right - FrameEdge, C.Left + FrameEdge), Top, C.Right, Band},
                          {C.Left, std::max(Band, Top), C.Right, C.Bottom}};
  auto Shown = [Canvas](const TRect& R) { return Meets(R, Canvas->ClipRect()); };
  if (Plain && std::none_of(std::begin(Strips), std::end(Strips), Shown)) return;
  TARGB Context = 0;
  const bool Contextual = Chunk->ParentItem() && ContextColorOf(Chunk->ParentItem(), Context);
  TPictureKey Key = NewPictureKey({ptChunkFrame, uint32_t(Chunk->Events()->State), Contextual, Context,
                                   Chunk->HasDialog(), Chunk->DialogEnabled()});
  AppendRect(Key, Chunk->Events()->GetComboRect(), C);
  AppendToKey(Key, Chunk->Caption());
  AppendFont(Key, RibbonFont(Chunk));
  if (!Plain) return DrawPart(Canvas, C, std::move(Key), PaintFrame);
  for (uint32_t K = 0; K < std::size(Strips); ++K) {
    if (!Shown(Strips[K])) continue;
    TPictureKey Strip = NewPictureKey({});
    Strip.insert(Strip.end(), Key.begin(), Key.end());
    Strip.push_back(K);
    DrawPart(Canvas, Strips[K], std::move(Strip), PaintFrame);
  }
}

void TVeskRibbonChunkPainter::PaintChunk(TGraphics& G, bool InPopup) {
  auto* Chunk = As<TVeskCustomRibbonChunk>(Item());
  if (!Chunk) return;
  const TVeskCustomRibbonItemEvents* E = Chunk->Events();
  const TRect C = InPopup ? E->GetItemRect() : Chunk->Metrics()->GetBoundsRect();
  if (C.IsEmpty()) return;
  TARGB Context = 0;
  const bool Contextual = Chunk->ParentItem() && ContextColorOf(Chunk->ParentItem(), Context);
  G.SetClipRect(C);
  // A state that has no look of its own in the chunk's present form shows the plain look:
  // a chunk never goes without its frame or face.
  if (InPopup || !Chunk->Collapsed) {
    switch (E->State) {
      case risHot: PaintHotChunkFrame(G, C, true, InPopup, Contextual); break;
      case risComboHot:
        PaintHotChunkFrame(G, C, false, InPopup, Contextual);
        PaintLauncherHot(G, C, InPopup);
        break;
      case risComboPressed:
        PaintHotChunkFrame(G, C, false, InPopup, Contextual);
        PaintLauncherPressed(G, C, InPopup);
        break;
      default: PaintChunkFrame(G, C, true, InPopup, Contextual); break;
    }
  } else {
    // An open popup keeps the button pressed wherever the pointer is.
    if (E->DroppedDown) {
      PaintCollapsedChunkPressed(G, C, Contextual, Context);
    } else {
      switch (E->State) {
        case risHot: PaintCollapsedChunkHot(G, C, Contextual, Context); break;
        case risPressed: PaintCollapsedChunkPressed(G, C, Contextual, Context); break;
        default: PaintCollapsedChunk(G, C, Contextual); break;
      }
    }
    PaintChunkImage(G, C);
    DrawLargeCaption(Chunk, G, {C.Left, C.Bottom - CollapsedCaptionTop, C.Right, C.Bottom - CollapsedCaptionBottom});
  }
  G.ResetClip();
}

TRect TVeskRibbonChunkPainter::LauncherRect(const TRect& C, bool InPopup) const {
  TRect R = Item()->Events()->GetComboRect();
  if (InPopup && !R.IsEmpty()) R = R.Offset(-C.Left, -C.Top);
  return R;
}

void TVeskRibbonChunkPainter::PaintLauncherGlyph(TGraphics& G, const TRect& C, bool InPopup) {
  const auto* Chunk = static_cast<const TVeskCustomRibbonChunk*>(Item());
  if (!Chunk->HasDialog()) return;
  TRect R = LauncherRect(C, InPopup);
  if (R.IsEmpty()) return;
  // an 8 x 8 glyph in the launcher's bottom right
  R = R.Inflate(-2, -2);
  R.Top += 1;
  R.Left += 2;
  if (Chunk->DialogEnabled()) DrawDialogLauncher(G, R, White, clrLauncherGlyph);
  else DrawDialogLauncher(G, R, WhiteA(130), clrLauncherGlyphDisabled);
}

void TVeskRibbonChunkPainter::PaintChunkFrame(TGraphics& G, const TRect& C, bool DrawLauncher, bool InPopup,
                                              bool Contextual) {
  const auto* Chunk = static_cast<const TVeskCustomRibbonChunk*>(Item());
  const int L = C.Left, T = C.Top, R = C.Right, B = C.Bottom;
  TRect Band{L + 1, B - BandInsetBottom, R - 2, B - 1};
  const bool BandShows = InPaintArea(G, Band);
  if (BandShows) {
    TSmoothingScope PixelExact(G, smHighSpeed);
    FillRect(G,
             CreateMidBlendBrush(PF(L + 1, B - BandInsetBottom), PF(L + 1, B - 1), 0.4, clrChunkCaptionBand1,
                                 clrChunkCaptionBand2, clrChunkCaptionBand3),
             Band.Left, Band.Top, Band.Width(), Band.Height());
  }
  DrawRoundRect(G, TGPPen(WhiteA(80)), L + 1, T + 1, R - L - 2, B - T - 2, ChunkCorner);
  const TARGB Top = Contextual ? ColorWithAlpha(150, clrPanelShade) : clrChunkOutlineTop;
  const TARGB Bottom = Contextual ? ColorWithAlpha(220, clrPanelShade) : clrChunkOutlineBottom;
  DrawRoundRect(G, TGPPen(Vertical(L, T, B, Top, Bottom)), L, T, R - L - 2, B - T - 2, ChunkCorner);
  if (Chunk->HasDialog()) Band.Right -= LauncherRoom;
  if (BandShows) PaintChunkCaption(G, Band);
  if (DrawLauncher && InPaintArea(G, LauncherRect(C, InPopup))) PaintLauncherGlyph(G, C, InPopup);
}

void TVeskRibbonChunkPainter::PaintHotChunkFrame(TGraphics& G, const TRect& C, bool DrawLauncher, bool InPopup,
                                                 bool Contextual) {
  const auto* Chunk = static_cast<const TVeskCustomRibbonChunk*>(Item());
  const int L = C.Left, T = C.Top, R = C.Right, B = C.Bottom;
  // In the ribbon the chunk band starts lower, so only a chunk drawn in its popup gets this band.
  if (T < PopupTopBand) FillRect(G, TSolidBrush(WhiteA(50)), L, T, R - L, PopupTopBand - T);
  FillRect(G, TSolidBrush(WhiteA(70)), L, T, R - L, B - T);
  TRect Band{L + 1, B - BandInsetBottom, R - 2, B - 1};
  FillRect(G,
           CreateMidBlendBrush(PF(L + 1, B - BandInsetBottom), PF(L + 1, B - 1), 0.4, clrChunkHotCaptionBand1,
                               clrChunkHotCaptionBand2, clrChunkHotCaptionBand3),
           Band.Left, Band.Top, Band.Width(), Band.Height());
  Line(G, clrChunkHotCaptionBand1, L + 1, B - BandInsetBottom, R - 3, B - BandInsetBottom);
  DrawRoundRect(G, TGPPen(White), L + 1, T + 1, R - L - 4, B - T - 4, ChunkCorner);
  const TGPPen Hot(Vertical(L, T, B, clrChunkHotOutlineTop, clrChunkHotOutlineBottom));
  if (Contextual) {
    DrawRoundRect(G, TGPPen(Vertical(L, T, B, ColorWithAlpha(150, clrPanelShade), ColorWithAlpha(220, clrPanelShade))),
                  L, T, R - L - 2, B - T - 2, ChunkCorner);
    // the caption band keeps the hot outline
    G.SetClipRect(Bounds(L, B - BandInsetBottom, R - L - 1, CaptionBandHeight));
    DrawRoundRect(G, Hot, L, T, R - L - 2, B - T - 2, ChunkCorner);
    G.SetClipRect(C);
  } else {
    DrawRoundRect(G, Hot, L, T, R - L - 2, B - T - 2, ChunkCorner);
  }
  if (Chunk->HasDialog()) Band.Right -= LauncherRoom;
  PaintChunkCaption(G, Band);
  if (DrawLauncher) PaintLauncherGlyph(G, C, InPopup);
}

void TVeskRibbonChunkPainter::PaintChunkCaption(TGraphics& G, const TRect& Band) {
  enum { Margin = 8, Indent = 3 };
  const TVeskCustomRibbonItem* Chunk = Item();
  const TFont* Font = RibbonFont(Chunk);
  if (!Font) return;
  TContainerScope Scope(G);
  G.SetFont(*Font);
  TRect R = Band;
  uint32_t Format = DT_SINGLELINE | DT_VCENTER;
  // A caption wider than the band is cut with an ellipsis instead of overhanging both ends.
  if (R.Width() - Margin < G.TextExtent(Chunk->Caption()).cx) {
    R.Left += Indent;
    Format |= DT_LEFT | DT_END_ELLIPSIS;
  } else {
    Format |= DT_CENTER;
  }
  G.DrawText(Chunk->Caption(), R, Format, clrChunkText);
}

void TVeskRibbonChunkPainter::PaintLauncherHot(TGraphics& G, const TRect& C, bool InPopup) {
  const TRect Lr = LauncherRect(C, InPopup);
  if (Lr.IsEmpty()) return;
  const int l = Lr.Left, t = Lr.Top, r = Lr.Right, b = Lr.Bottom;
  const auto Outline = LauncherPoints(Lr);
  G.FillPolygon(TSolidBrush(White), std::span<const TPoint>(Outline));
  G.DrawLines(TGPPen(clrLauncherHotBorder), std::span<const TPoint>(Outline));
  const int H = (b - 1 - (t + 2)) / 2;
  {
    TSmoothingScope PixelExact(G, smHighSpeed);
    FillRect(G, Vertical(l + 2, t + 2, t + 2 + H, clrLauncherHotFace1, clrLauncherHotFace2), l + 2, t + 2, r - l - 3, H);
    FillRect(G, Vertical(l + 2, t + 2 + H, b - 1, clrLauncherHotFace3, clrLauncherHotFace4), l + 2, t + 2 + H,
             r - l - 3, H);
  }
  DrawDialogLauncher(G, {l + 4, t + 3, r - 2, b - 2}, WhiteA(120), clrLauncherActiveGlyph);
}

void TVeskRibbonChunkPainter::PaintLauncherPressed(TGraphics& G, const TRect& C, bool InPopup) {
  const TRect Lr = LauncherRect(C, InPopup);
  if (Lr.IsEmpty()) return;
  const int l = Lr.Left, t = Lr.Top, r = Lr.Right, b = Lr.Bottom;
  const auto Outline = LauncherPoints(Lr);
  G.FillPolygon(TSolidBrush(White), std::span<const TPoint>(Outline));
  G.DrawLines(TGPPen(clrLauncherPressedBorder), std::span<const TPoint>(Outline));
  const int H = (b - (t + 1)) / 2;
  FillRect(G, Vertical(l + 1, t + 1, t + 1 + H, clrLauncherPressedFace1, clrLauncherPressedFace2), l + 1, t + 1,
           r - l - 2, H);
  FillRect(G, Vertical(l + 1, t + 1 + H, b, clrLauncherPressedFace3, clrLauncherPressedFace4), l + 1, t + 1 + H,
           r - l - 2, H);
  Line(G, clrLauncherPressedInner, l + 1, t + 1, r - 1, t + 1);
  Line(G, WhiteA(180), l + 1, b - 1, r - 1, b - 1);
  DrawDialogLauncher(G, {l + 4, t + 3, r - 2, b - 2}, WhiteA(120), clrLauncherActiveGlyph);
}

void TVeskRibbonChunkPainter::PaintCollapsedChunk(TGraphics& G, const TRect& C, bool Contextual) {
  const int L = C.Left, T = C.Top, R = C.Right, B = C.Bottom;
  const TARGB Shade = clrPanelShade;
  FillRect(G,
           Vertical(L + 1, T + 1, T + 15, Contextual ? ColorWithAlpha(20, Shade) : clrCollapsedFace1,
                    Contextual ? ColorWithAlpha(7, Shade) : clrCollapsedFace2),
           L + 1, T + 1, R - L - 2, 14);
  if (Contextual)
    FillRect(G,
             CreateMidBlendBrush(PF(L + 1, T + 14), PF(L + 1, B - 1), 0.8, ColorWithAlpha(40, Shade),
                                 ColorWithAlpha(15, Shade), ColorWithAlpha(80, Shade)),
             L + 1, T + 15, R - L - 2, B - T - 15);
  else
    FillRect(G,
             CreateHalfBlendBrush(PF(L + 1, T + 14), PF(L + 1, B - 1), clrCollapsedFace3, clrCollapsedFace4,
                                  clrCollapsedFace5),
             L + 1, T + 15, R - L - 2, B - T - 15);
  const TGPPen Light(WhiteA(120));
  Line(G, Light, L + 1, T + 1, R - 2, T + 1);
  Line(G, Light, L + 1, T + 2, L + 1, B - 3);
  Line(G, Light, R - 2, T + 2, R - 2, B - 3);
  if (Contextual) {
    Line(G, ColorWithAlpha(30, Shade), L + 2, B - 2, R - 3, B - 2);
    Line(G, ColorWithAlpha(130, Shade), L + 2, B - 1, R - 3, B - 1);
  } else {
    Line(G, ColorWithAlpha(30, clrCollapsedChunkTint), L + 2, B - 2, R - 3, B - 2);
  }
  PaintCollapsedOutline(G, C, Contextual ? ColorWithAlpha(140, Shade) : clrCollapsedFace6,
                        Contextual ? ColorWithAlpha(220, Shade) : clrCollapsedFace7);
  PaintImageFrame(G, C, 125, clrCollapsedInner);
}

void TVeskRibbonChunkPainter::PaintCollapsedChunkHot(TGraphics& G, const TRect& C, bool Contextual, TARGB Context) {
  const int L = C.Left, T = C.Top, R = C.Right, B = C.Bottom;
  const TARGB Shade = clrPanelShade;
  FillRect(G,
           Vertical(L + 1, T + 1, T + 15, Contextual ? ColorWithAlpha(20, Shade) : clrCollapsedHotFace1,
                    Contextual ? ColorWithAlpha(7, Shade) : clrCollapsedHotFace2),
           L + 1, T + 1, R - L - 2, 14);
  if (Contextual)
    FillRect(G,
             CreateMidBlendBrush(PF(L + 1, T + 14), PF(L + 1, B - 1), 0.8, ColorWithAlpha(30, Shade),
                                 ColorWithAlpha(5, Shade), ColorWithAlpha(70, Shade)),
             L + 1, T + 15, R - L - 2, B - T - 15);
  else
    FillRect(G,
             CreateHalfBlendBrush(PF(L + 1, T + 14), PF(L + 1, B - 1), clrCollapsedHotFace3, clrCollapsedHotFace4,
                                  clrCollapsedHotFace5),
             L + 1, T + 15, R - L - 2, B - T - 15);
  if (!Contextual) {
    const TGPPen Light(WhiteA(120));
    Line(G, Light, L + 1, T + 1, R - 2, T + 1);
    Line(G, Light, L + 1, T + 2, L + 1, B - 3);
    Line(G, Light, R - 2, T + 2, R - 2, B - 3);
    Line(G, Light, L + 2, B - 2, R - 3, B - 2);
    PaintCollapsedOutline(G, C, clrCollapsedHotFace6, clrCollapsedHotFace7);
  } else {
    PaintCollapsedOutline(G, C, ColorWithAlpha(140, clrCollapsedHotGlow), clrCollapsedHotGlow);
    Line(G, clrCollapsedHotGlow, L + 2, B - 1, R - 3, B - 1);
    Line(G, ColorWithAlpha(2, Context), L + 1, T + 1, R - 2, T + 1);
    const TGPPen Tinted(Vertical(L, T, B - 1, White, ColorWithAlpha(110, Context)));
    Line(G, Tinted, L + 1, T + 2, L + 1, B - 3);
    Line(G, Tinted, R - 2, T + 2, R - 2, B - 3);
    Line(G, Tinted, L + 2, B - 2, R - 3, B - 2);
    const TGPPen Glow(Vertical(L, T, B - 1, ColorWithAlpha(20, clrCollapsedHotGlow), ColorWithAlpha(130, clrCollapsedHotGlow)));
    const std::array<TPoint, 4> Corner{{{L + 1, B - 3}, {R - 5, B - 3}, {R - 3, B - 5}, {R - 3, T + 1}}};
    G.DrawLines(Glow, std::span<const TPoint>(Corner));
  }
  PaintImageFrame(G, C, 120, clrCollapsedInner);
}

void TVeskRibbonChunkPainter::PaintCollapsedChunkPressed(TGraphics& G, const TRect& C, bool Contextual,
                                                         TARGB Context) {
  const int L = C.Left, T = C.Top, R = C.Right, B = C.Bottom;
  const TARGB Shade = clrPanelShade;
  FillRect(G,
           Vertical(L + 1, T + 1, T + 17, Contextual ? ColorWithAlpha(10, Shade) : clrCollapsedDownFace1,
                    Contextual ? ColorWithAlpha(15, Context) : clrCollapsedDownFace2),
           L, T, R - L - 1, 16);
  if (Contextual)
    FillRect(G,
             CreateMidBlendBrush(PF(L + 1, T + 16), PF(L + 1, B - 1), 0.25, ColorWithAlpha(20, Context),
                                 ColorWithAlpha(50, clrCollapsedHotFace3), ColorWithAlpha(220, clrCollapsedHotFace3)),
             L, T + 16, R - L - 1, B - T - 17);
  else
    FillRect(G,
             CreateHalfBlendBrush(PF(L + 1, T + 16), PF(L + 1, B - 1), clrCollapsedDownFace3, clrCollapsedDownFace4,
                                  clrCollapsedDownFace5),
             L, T + 16, R - L - 1, B - T - 17);
  const TGPPen Light(WhiteA(40));
  Line(G, Light, L + 1, T + 2, L + 1, B - 3);
  Line(G, Light, L + 2, B - 2, R - 3, B - 2);
  PaintCollapsedOutline(G, C, Contextual ? Shade : clrCollapsedDownFace6, Contextual ? Shade : clrCollapsedDownFace7);
  // the shadow of the pressed top edge
  Line(G, BlackA(75), L + 2, T, R - 3, T);
  Line(G, BlackA(50), L + 1, T + 1, R - 2, T + 1);
  Line(G, BlackA(30), L + 1, T + 2, R - 2, T + 2);
  Line(G, BlackA(15), L + 1, T + 3, R - 2, T + 3);
  PaintImageFrame(G, C, 120, clrCollapsedDownInner);
}

void TVeskRibbonChunkPainter::PaintChunkImage(TGraphics& G, const TRect& C) {
  const TVeskCustomRibbonItem* Chunk = Item();
  const TImageList* List = Chunk->Images();
  TCanvas* Canvas = G.Canvas();
  if (!List || Chunk->ImageIndex() == -1 || !Canvas) return;
  List->Draw(Canvas, C.Left + (C.Width() - List->Width()) / 2, C.Top + ImageTop, Chunk->ImageIndex(), true);
}

// ---------------------------------------------------------------------------
// Tabs
// ---------------------------------------------------------------------------

namespace {

// The tab's outline with small outward feet at the bottom, the same shape without feet, and
// its inner body.
std::array<TPoint, 8> TabOutlinePoints(const TRect& R) {
  const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
  return {{{L, B - 1}, {L + 2, B - 2}, {L + 2, T + 2}, {L + 4, T}, {Rt - 5, T}, {Rt - 3, T + 2}, {Rt - 3, B - 2},
           {Rt - 1, B - 1}}};
}
std::array<TPoint, 6> TabShapePoints(const TRect& R) {
  const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
  return {{{L + 2, B - 1}, {L + 2, T + 2}, {L + 4, T}, {Rt - 5, T}, {Rt - 3, T + 2}, {Rt - 3, B - 1}}};
}
// A fill covers the columns from its left edge up to, not including, its right edge: the
// body's right edge lies at R-4 so that it covers R-5 and meets the inner line at R-4 as its
// left side meets the one at L+3.
std::array<TPoint, 6> TabBodyPoints(const TRect& R) {
  const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
  return {{{L + 2, B - 1}, {L + 4, B - 1}, {L + 4, T + 3}, {Rt - 4, T + 3}, {Rt - 4, B - 1}, {Rt - 3, B - 1}}};
}

template <size_t N>
std::span<const TPoint> Pts(const std::array<TPoint, N>& A) {
  return std::span<const TPoint>(A);
}

enum { TabCaptionClipMargin = TVeskRibbonTabMetrics::CaptionClipMargin };

}  // namespace

void TVeskRibbonTabPainter::Paint(TCanvas* Canvas, const TRect& Rect) {
  auto PaintTab = [this](TCanvas* On, const TRect& R) { PaintLook(On, R); };
  const TVeskCustomRibbonItem* Tab = Item();
  if (!IsStock(this, TVeskRibbonTabPainter::StaticClass()) || Tab->Caption().size() > MaxKeyedCaption)
    return PaintTab(Canvas, Rect);
  TARGB Context = 0;
  const bool Contextual = ContextColorOf(Tab, Context);
  TPictureKey Key = NewPictureKey({ptTab, uint32_t(TabLookOf(Tab)), Contextual, Context});
  AppendRect(Key, Tab->Metrics()->GetBoundsRect(), Rect);
  AppendToKey(Key, Tab->Caption());
  AppendFont(Key, RibbonFont(Tab));
  DrawPart(Canvas, Rect, std::move(Key), PaintTab);
}

void TVeskRibbonTabPainter::PaintLook(TCanvas* Canvas, const TRect& Rect) {
  enum { HotContextAlpha = 160 };
  TGraphics G(Canvas);
  G.SetClipRect(Rect);
  TARGB Context = 0;
  const bool Contextual = ContextColorOf(Item(), Context);
  switch (TabLookOf(Item())) {
    case risHot:
      if (Contextual) PaintHotTab(G, ColorWithAlpha(HotContextAlpha, Context), true);
      else PaintHotTab(G, clrTabHotGlow, false);
      break;
    // A tab being pressed already shows the selected look.
    case risPressed:
    case risChecked:
    case risCheckedPressed:
      if (Contextual) PaintContextTab(G, Context);
      else PaintSelectedTab(G);
      break;
    case risCheckedHot:
      if (Contextual) PaintContextTab(G, clrTabHotGlow);
      else PaintSelectedHotTab(G);
      break;
    default:
      // a contextual tab shows its context also at rest
      if (Contextual) PaintRestingContextTab(G, Context);
      break;
  }
  G.SetClipRect({Rect.Left + TabCaptionClipMargin, Rect.Top, Rect.Right - TabCaptionClipMargin, Rect.Bottom});
  PaintTabCaption(G);
  G.ResetClip();
}

void TVeskRibbonTabPainter::PaintSelectedTab(TGraphics& G) {
  const TRect Rc = Item()->Metrics()->GetBoundsRect();
  const int L = Rc.Left, T = Rc.Top, R = Rc.Right, B = Rc.Bottom;
  const auto Outline = TabOutlinePoints(Rc);
  G.FillPolygon(TSolidBrush(clrTabSelectedFill), Pts(Outline));
  G.DrawLines(TGPPen(CreateMirrorBlendBrush(PF(L + 2, T), PF(R - 3, T), clrTabOutline, clrTabOutlineEnd)), Pts(Outline));
  G.FillPolygon(Vertical(L, T, B - 1, clrTabBodyLight, clrTabBodyDark), Pts(TabBodyPoints(Rc)));
  Line(G, clrTabInnerLine, L + 3, T + 3, L + 3, B - 3);
  Line(G, clrTabInnerLine, R - 4, T + 3, R - 4, B - 3);
  Line(G, clrTabBodyDark, L + 3, B - 1, R - 4, B - 1);
  Line(G, BlackA(7), L, T + 5, L, B - 2);
  Line(G, BlackA(9), L + 1, T + 3, L + 1, B - 3);
  Line(G, BlackA(18), R - 2, T + 3, R - 2, B - 3);
  Line(G, BlackA(10), R - 1, T + 5, R - 1, B - 2);
}

void TVeskRibbonTabPainter::PaintSelectedHotTab(TGraphics& G) {
  const TRect Rc = Item()->Metrics()->GetBoundsRect();
  const int L = Rc.Left, T = Rc.Top, R = Rc.Right, B = Rc.Bottom;
  const auto Shape = TabShapePoints(Rc);
  G.FillPolygon(TSolidBrush(clrTabHotSelectedFill), Pts(Shape));
  Line(G, clrTabOutlineEnd, L, B - 1, L + 2, B - 1);
  Line(G, clrTabOutlineEnd, R - 3, B - 1, R - 1, B - 1);
  // The gradient ends past the side lines' last row, which a tiling gradient would otherwise
  // paint in its start colour.
  G.DrawLines(TGPPen(Vertical(L + 2, T, B, clrTabHotSelectedOutline, clrTabHotSelectedOutlineEnd)), Pts(Shape));
  Line(G, ColorWithAlpha(120, clrTabHotSelectedGlow), L + 4, T, R - 4, T);
  G.FillPolygon(Vertical(L, T, B - 1, clrTabBodyLight, clrTabBodyDark), Pts(TabBodyPoints(Rc)));
  Line(G, clrTabHotSelectedGlow, L + 3, T + 3, L + 3, B - 1);
  Line(G, clrTabHotSelectedGlow, R - 4, T + 3, R - 4, B - 1);
  Line(G, clrTabBodyDark, L + 4, B - 1, R - 5, B - 1);
  // glow columns: a dark line under a lighter glow
  struct TColumn {
    int X1, Y1, X2, Y2;
    uint8_t Dark, Glow;
  };
  const TColumn Columns[] = {{L, T + 5, L, B - 1, 80, 140},
                             {L + 1, T + 3, L + 1, B - 1, 88, 138},
                             {R - 2, T + 3, R - 2, B - 1, 210, 183},
                             {R - 1, T + 5, R - 1, B - 1, 80, 145}};
  for (const TColumn& Cl : Columns) {
    Line(G, BlackA(Cl.Dark), Cl.X1, Cl.Y1, Cl.X2, Cl.Y2);
    Line(G, ColorWithAlpha(Cl.Glow, clrTabHotSelectedGlow), Cl.X1, Cl.Y1, Cl.X2, Cl.Y2);
  }
}

namespace {
enum : uint8_t {
  HotGlowMiddleAlpha = 60, HotBottomAlpha = 170, HotContextBottomAlpha = 80,
  // a contextual tab at rest: the hot look's contextual glow, fainter
  RestingContextAlpha = 80, RestingGlowMiddleAlpha = 30, RestingBottomAlpha = 40,
};

/// The glow of a tab's hot look: rising from both bottom corners towards the middle (Glow there,
/// Middle alpha in the middle), and from the bottom edge (up to Bottom alpha).
void PaintTabGlow(TGraphics& G, const TRect& Rc, TARGB Glow, uint8_t Middle, uint8_t Bottom) {
  const int L = Rc.Left, T = Rc.Top, R = Rc.Right, B = Rc.Bottom;
  const int Hh = (B - T) / 2, Mx = L + (R - L) / 2;
  FillRect(G, CreateMidBlendBrush(PF(L + 3, B - 2), PF(Mx, T + 1), 0.3, Glow, ColorWithAlpha(Middle, Glow), 0), L + 3,
           T + 1, (R - L) / 2 - 3, B - T - 2);
  FillRect(G, CreateMidBlendBrush(PF(Mx, T + 1), PF(R - 4, B - 2), 0.7, 0, ColorWithAlpha(Middle, Glow), Glow), Mx,
           T + 1, (R - L) / 2 - 3, B - T - 2);
  FillRect(G, Vertical(L + 3, B - Hh - 1, B - 1, ColorWithAlpha(0, Glow), ColorWithAlpha(Bottom, Glow)), L + 3,
           B - Hh + 1, R - L - 6, Hh + 1);
}
}  // namespace

void TVeskRibbonTabPainter::PaintRestingContextTab(TGraphics& G, TARGB Color) {
  PaintTabGlow(G, Item()->Metrics()->GetBoundsRect(), ColorWithAlpha(RestingContextAlpha, Color),
               RestingGlowMiddleAlpha, RestingBottomAlpha);
}

void TVeskRibbonTabPainter::PaintHotTab(TGraphics& G, TARGB Glow, bool Contextual) {
  const TRect Rc = Item()->Metrics()->GetBoundsRect();
  const int L = Rc.Left, T = Rc.Top, R = Rc.Right, B = Rc.Bottom;
  const int Hh = (B - T) / 2;
  FillRect(G, Vertical(L + 3, T + 1, T + Hh + 1, clrTabHotBodyLight, clrTabHotBodyDark), L + 3, T + 1, R - L - 6, Hh + 1);
  Line(G, WhiteA(160), L + 3, T + Hh + 1, R - 4, T + Hh + 1);
  PaintTabGlow(G, Rc, Glow, HotGlowMiddleAlpha, Contextual ? HotContextBottomAlpha : HotBottomAlpha);
  TLinearGradientBrush OutlineBrush(PF(L + 1, T), PF(R - 2, T), 0, 0);
  if (Contextual) SetHalfBlend(OutlineBrush, clrTabHotOutline, ColorWithAlpha(200, clrTabHotOutline), clrTabHotOutline);
  else SetMirrorBlend(OutlineBrush, clrTabOutline, clrTabOutlineEnd);
  G.DrawLines(TGPPen(OutlineBrush), Pts(TabOutlinePoints(Rc)));
  Line(G, WhiteA(150), L + 3, T + 3, L + 3, B - 2);
  Line(G, WhiteA(150), R - 4, T + 3, R - 4, B - 2);
  Line(G, WhiteA(100), L + 5, T + 1, R - 6, T + 1);
  Line(G, Contextual ? ColorWithAlpha(160, Glow) : clrTabHotInnerLine, L + 4, B - 1, R - 5, B - 1);
  const TGPPen Side(CreateHalfBlendBrush(PF(L + 1, T + 3), PF(L + 1, B - 1), WhiteA(50), WhiteA(150), WhiteA(140)));
  Line(G, Side, L + 1, T + 3, L + 1, B - 2);
  Line(G, Side, R - 2, T + 3, R - 2, B - 2);
}

void TVeskRibbonTabPainter::PaintContextTab(TGraphics& G, TARGB Color) {
  const TRect Rc = Item()->Metrics()->GetBoundsRect();
  const int L = Rc.Left, T = Rc.Top, R = Rc.Right, B = Rc.Bottom;
  const auto Shape = TabShapePoints(Rc);
  G.FillPolygon(TSolidBrush(White), Pts(Shape));
  G.FillPolygon(Vertical(L, T, B, ColorWithAlpha(160, Color), ColorWithAlpha(50, Color)), Pts(Shape));
  G.DrawLines(TGPPen(CreateMirrorBlendBrush(PF(L + 2, T), PF(R - 3, T), ColorWithAlpha(150, clrTabHotOutline),
                                            clrTabHotOutline)),
              Pts(Shape));
  Line(G, ColorWithAlpha(80, Color), L + 3, T + 3, L + 3, B - 1);
  Line(G, ColorWithAlpha(80, Color), R - 4, T + 3, R - 4, B - 1);
  Line(G, WhiteA(100), L + 4, T + 1, R - 5, T + 1);
  Line(G, WhiteA(140), L + 3, T + 2, R - 4, T + 2);
  Line(G, WhiteA(190), L + 3, T + 3, R - 4, T + 3);
  Line(G, White, L + 3, B - 1, R - 4, B - 1);
  Line(G, ColorWithAlpha(49, Color), L + 3, B - 1, R - 4, B - 1);
  Line(G, BlackA(10), L + 1, T + 3, L + 1, B - 3);
  Line(G, BlackA(10), R - 2, T + 3, R - 2, B - 3);
}

void TVeskRibbonTabPainter::PaintTabCaption(TGraphics& G) {
  enum { Margin = 6, Indent = 2 };
  const TVeskCustomRibbonItem* Tab = Item();
  const TFont* Font = RibbonFont(Tab);
  if (!Font) return;
  const TRect Rc = Tab->Metrics()->GetBoundsRect();
  TRect R{Rc.Left + 3, Rc.Top + 3, Rc.Right - 4, Rc.Bottom - 3};
  TContainerScope Scope(G);
  G.SetFont(*Font);
  uint32_t Format = DT_SINGLELINE | DT_VCENTER;
  const auto* Metrics = As<TVeskRibbonTabMetrics>(Tab->Metrics());
  if (Metrics && Metrics->CaptionCut()) {
    // The layout found no room for the whole caption: it ends in an ellipsis at the clip margin.
    R.Left = Rc.Left + TVeskRibbonTabMetrics::CaptionClipMargin;
    R.Right = Rc.Right - TVeskRibbonTabMetrics::CaptionClipMargin;
    Format |= DT_LEFT | DT_END_ELLIPSIS;
  } else if (R.Width() - Margin < G.TextExtent(Tab->Caption()).cx) {
    // A caption a little too wide for a squeezed tab starts at the left and is cut by the clip margins.
    R.Left += Indent;
    Format |= DT_LEFT;
  } else {
    Format |= DT_CENTER;
  }
  G.DrawText(Tab->Caption(), R, Format, clrTabText);
}

// ---------------------------------------------------------------------------
// The ribbon
// ---------------------------------------------------------------------------

namespace {
enum { TabStripHeight = 23, PanelTopWithStrip = 22, PanelBottomInset = 2, PanelCorner = 8 };


/// The current tab the panel joins, or nullptr.
const TVeskCustomRibbonTab* PanelTab(const TVeskRibbonBase* Ribbon) {
  const TVeskRibbonTabs* Tabs = Ribbon->Tabs();
  const int Index = Ribbon->TabIndex();
  return Tabs && Index >= 0 && Index < Tabs->ChildCount() ? As<TVeskCustomRibbonTab>(Tabs->GetItem(Index)) : nullptr;
}

/// Whether the current tab joins the panel, and the part of its rectangle that shows: between
/// the tab strip's arrows when the strip scrolls, where a tab scrolled away joins nothing.
bool TabJoinsPanel(const TVeskRibbonBase* Ribbon, const TVeskCustomRibbonTab* Tab, TRect& Shown) {
  Shown = {};
  if (!Tab || !Ribbon->ShowTabs() || !Tab->Checked()) return false;
  // A minimised ribbon's tab joins the panel only while that shows.
  if (Ribbon->Minimized() && !Ribbon->TabPopup()) return false;
  const TRect R = Tab->Metrics()->GetBoundsRect();
  const TVeskRibbonMetrics::TScrollBand& Band = Ribbon->RibbonMetrics()->Scroll(TVeskRibbonMetrics::TScrollPart::spTabs);
  if (!Band.Overflows()) {
    Shown = R;
    return true;
  }
  const TRect Part{std::max(R.Left, Band.View.Left), R.Top, std::min(R.Right, Band.View.Right), R.Bottom};
  if (Part.Left >= Part.Right) return false;
  Shown = Part;
  return true;
}

void PaintRibbonPanelAt(TVeskRibbonBase* Ribbon, TGraphics& G, const TRect& Clip, int Width);

/// The ribbon's background and panel over the whole ribbon, from which every paint copies the
/// part it paints. It only stretches with the width (its bands are vertical, its outline's
/// corners and the gap under the current tab lie near its ends): one picture of its ends per
/// height, look of the current tab and colours stands for every width.
void PaintBackground(TVeskRibbonBase* Ribbon, TCanvas* Canvas) {
  enum { RightEnd = 16 };
  const TRect Whole{0, 0, Ribbon->Width(), Ribbon->Height()};
  auto Paint = [Ribbon](TCanvas* On, const TRect& R) {
    TGraphics G(On);
    const TRect Area = IntersectRect(R, On->ClipRect());
    FillRect(G, TSolidBrush(clrRibbonBackground), Area.Left, Area.Top, Area.Width(), Area.Height());
    // Minimised, the strip ends in the panel's border line instead of the panel.
    if (Ribbon->Minimized()) {
      Line(G, clrPanelBorder, 1, Ribbon->Height() - 1, R.Width() - 2, Ribbon->Height() - 1);
      return;
    }
    G.SetSmoothingMode(smHighQuality);
    PaintRibbonPanelAt(Ribbon, G, Area, R.Width());
  };
  const TVeskCustomRibbonTab* Tab = PanelTab(Ribbon);
  TARGB Context = 0;
  const bool Contextual = Tab && IsTabVisible(Tab) && ContextColorOf(Tab, Context);
  TRect TabRect;
  const bool Joined = TabJoinsPanel(Ribbon, Tab, TabRect);
  TPictureKey Key = NewPictureKey({Ribbon->ShowTabs(), Ribbon->ShowToolbar(), Contextual, Context, Joined,
                                   uint32_t(TabRect.Left), uint32_t(TabRect.Right), Ribbon->Minimized()});
  Key.push_back(ColorSchemeStamp());
  // the left end holds the panel's corner and the gap under the tab with the frame beyond it
  const int LeftEnd = std::max(int(RightEnd), Joined ? TabRect.Right + RightEnd : 0);
  DrawStretchedCached(Canvas, Whole, std::move(Key), LeftEnd, RightEnd, Paint);
}
}  // namespace

namespace {
/// The arrow button that minimises the ribbon (a chevron pointing up) or brings it back (down).
void PaintMinimizeButton(TVeskRibbonBase* Ribbon, TCanvas* Canvas, const TRect& R) {
  enum { GlyphHalf = 4, GlyphRise = 2 };
  TGraphics G(Canvas);
  G.SetSmoothingMode(smHighQuality);
  const int Cx = R.Left + R.Width() / 2, Cy = R.Top + R.Height() / 2;
  const int Way = Ribbon->Minimized() ? 1 : -1;  // the way the ribbon goes when it is pressed
  const TGPPen Pen(clrTabText);
  G.DrawLine(Pen, Cx - GlyphHalf, Cy - Way * GlyphRise, Cx, Cy + Way * GlyphRise);
  G.DrawLine(Pen, Cx, Cy + Way * GlyphRise, Cx + GlyphHalf, Cy - Way * GlyphRise);
}
}  // namespace

void PaintRibbon(TVeskRibbonBase* Ribbon, TCanvas* Canvas) {
  if (!Ribbon || !Canvas || Ribbon->IsLoading() || Ribbon->IsDestroying()) return;
  const TRect Clip = Canvas->ClipRect();
  const TColorSchemeSteady Steady;
  Canvas->SetFont(Ribbon->Font());
  // Only what meets the area being painted is drawn; every part keeps to its own rectangle,
  // so the result there is that of a whole paint.
  PaintBackground(Ribbon, Canvas);

  if (TVeskRibbonApplicationButtonItem* App = Ribbon->ApplicationButtonItem(); App && App->Shown()) {
    const TRect AppRect = App->Metrics()->GetBoundsRect();
    if (Meets(AppRect, Clip)) App->Painter()->Paint(Canvas, AppRect);
  }
  TRect Strip{Ribbon->TabStripIndent(), 0, Ribbon->Width(), TabStripHeight};
  if (Ribbon->ShowToolbar()) {
    if (TVeskRibbonToolbar* Toolbar = Ribbon->Toolbar()) {
      if (Toolbar->ChildCount() > 0) Strip.Right = Toolbar->GetItem(0)->Metrics()->Left;
      for (int K = 0; K < Toolbar->ChildCount(); ++K) {
        TVeskCustomRibbonItem* Item = Toolbar->GetItem(K);
        const TRect ItemRect = Item->Metrics()->GetBoundsRect();
        if (Meets(ItemRect, Clip)) Item->Painter()->Paint(Canvas, ItemRect);
      }
    }
  }
  TVeskRibbonTabs* Tabs = Ribbon->Tabs();
  const TVeskRibbonMetrics* Layout = Ribbon->RibbonMetrics();
  using TScrollPart = TVeskRibbonMetrics::TScrollPart;
  if (Ribbon->ShowTabs() && Tabs && Meets(Strip, Clip)) {
    {
      // Scrolled tabs show only between their arrows.
      const TVeskRibbonMetrics::TScrollBand& Band = Layout->Scroll(TScrollPart::spTabs);
      std::optional<TCanvasClip> Narrowed;
      if (Band.Overflows()) Narrowed.emplace(Canvas, Band.View);
      const TRect Shown = Canvas->ClipRect();
      for (int K = 0; K < Tabs->ChildCount(); ++K) {
        auto* Tab = As<TVeskCustomRibbonTab>(Tabs->GetItem(K));
        if (!Tab || !IsTabVisible(Tab)) continue;
        const TRect TabRect = Tab->Metrics()->GetBoundsRect();
        if (Meets(TabRect, Shown)) Tab->Painter()->Paint(Canvas, TabRect);
      }
      TGraphics G(Canvas);
      G.SetSmoothingMode(smHighQuality);
      DrawTabSeparators(Ribbon, G);
    }
    PaintScrollArrows(Ribbon, Canvas, TScrollPart::spTabs);
  }
  if (const TRect Button = Ribbon->MinimizeButtonRect(); Meets(Button, Clip)) PaintMinimizeButton(Ribbon, Canvas, Button);
  // A minimised ribbon's chunks show in its panel only.
  if (!Ribbon->Minimized()) PaintChunkBand(Ribbon, Canvas);
}

void PaintChunkBand(TVeskRibbonBase* Ribbon, TCanvas* Canvas) {
  TVeskRibbonTabs* Tabs = Ribbon->Tabs();
  const TVeskRibbonMetrics* Layout = Ribbon->RibbonMetrics();
  using TScrollPart = TVeskRibbonMetrics::TScrollPart;
  if (!Tabs || !Ribbon->IsValidTabIndex(Ribbon->TabIndex())) return;
  auto* Current = As<TVeskCustomRibbonTab>(Tabs->GetItem(Ribbon->TabIndex()));
  if (!Current || !IsTabVisible(Current)) return;
  {
    const TVeskRibbonMetrics::TScrollBand& Band = Layout->Scroll(TScrollPart::spChunks);
    std::optional<TCanvasClip> Narrowed;
    if (Band.Overflows()) Narrowed.emplace(Canvas, Band.View);
    const TRect Shown = Canvas->ClipRect();
    for (int K = 0; K < Current->ChildCount(); ++K) {
      auto* Chunk = As<TVeskCustomRibbonChunk>(Current->GetItem(K));
      if (!Chunk) continue;
      // The chunk's place in the ribbon; its display rectangle moves into its popup while that is open.
      const TRect ChunkRect = Chunk->Metrics()->GetBoundsRect();
      if (!Meets(ChunkRect, Shown)) continue;
      Chunk->Painter()->Paint(Canvas, ChunkRect);
      // The items of a chunk whose popup is open are the popup's until it closes (a layout pass
      // may have widened the chunk out of its collapse meanwhile).
      if (Chunk->Collapsed || Chunk->PopupOpen()) continue;
      for (int J = 0; J < Chunk->ChildCount(); ++J) {
        TVeskCustomRibbonItem* Item = Chunk->GetItem(J);
        const TRect ItemRect = Item->Events()->GetItemRect();
        if (Meets(ItemRect, Shown)) Item->Painter()->Paint(Canvas, ItemRect);
      }
    }
  }
  PaintScrollArrows(Ribbon, Canvas, TScrollPart::spChunks);
}

void PaintScrollArrows(TVeskRibbonBase* Ribbon, TCanvas* Canvas, TVeskRibbonMetrics::TScrollPart Part) {
  enum { Corner = 3, GlyphHalf = 4, DisabledAlpha = 90 };
  const TVeskRibbonMetrics::TScrollBand& Band = Ribbon->RibbonMetrics()->Scroll(Part);
  if (!Band.Overflows()) return;
  const TRect Clip = Canvas->ClipRect();
  const bool Strip = Part == TVeskRibbonMetrics::TScrollPart::spTabs;
  for (const int Way : {-1, 1}) {
    const TRect R = Way < 0 ? Band.Back : Band.Forward;
    if (!Meets(R, Clip)) continue;
    TGraphics G(Canvas);
    G.SetSmoothingMode(smHighQuality);
    // A small framed button on what lies around it, its triangle pointing the way it scrolls.
    FillAndDrawRoundRect(G, TGPPen(clrPanelBorder), TSolidBrush(Strip ? clrRibbonBackground : clrPanelBackground),
                         R.Left, R.Top, R.Width() - 1, R.Height() - 1, Corner);
    const int Cx = R.Left + R.Width() / 2, Cy = R.Top + R.Height() / 2;
    const TARGB Glyph = Band.CanScroll(Way) ? clrTabText : ColorWithAlpha(DisabledAlpha, clrTabText);
    const int Tip = Cx + Way * (GlyphHalf / 2), Base = Cx - Way * (GlyphHalf / 2);
    G.FillPolygon(TSolidBrush(Glyph), {PF(Base, Cy - GlyphHalf), PF(Tip + Way, Cy), PF(Base, Cy + GlyphHalf)});
  }
}

void PaintRibbonPanel(TVeskRibbonBase* Ribbon, TGraphics& G, const TRect& Clip) {
  if (Ribbon) PaintRibbonPanelAt(Ribbon, G, Clip, Ribbon->Width());
}

namespace {

// The panel as the ribbon has it at Width.
void PaintRibbonPanelAt(TVeskRibbonBase* Ribbon, TGraphics& G, const TRect& Clip, int Width) {
  if (!Ribbon || Clip.IsEmpty()) return;
  const bool Strip = Ribbon->ShowTabs() || Ribbon->ShowToolbar();
  const int Height = Ribbon->ExpandedHeight();
  const TRect P{1, Strip ? PanelTopWithStrip : 0, Width - 1, Height - PanelBottomInset};
  const TVeskCustomRibbonTab* Current = PanelTab(Ribbon);
  TARGB Context = 0;
  const bool Contextual = Current && IsTabVisible(Current) && ContextColorOf(Current, Context);

  // The fill is smoothed, so its edges blend half a pixel: it covers the whole ribbon, never
  // just the area painted, or a repaint would blend its first row and column where a whole
  // paint has the plain fill.
  FillRect(G, TSolidBrush(clrPanelBackground), 0, 0, Width, Height);
  // The band always spans the whole panel: one cut at the clip's edges would draw the band's
  // light side edges there, in the middle of the panel, whenever one item repaints.
  const TRect Band{-1, P.Top, Width + 1, P.Bottom};
  if (Contextual) PaintContextPanelBackground(G, Band, Context);
  else PaintPanelBackground(G, Band);

  const TGPPen Frame(Contextual ? clrPanelShade : clrPanelBorder);
  const int Y = P.Top;
  // The panel stays open under the current tab, which joins it, where the tab shows.
  if (TRect Tab; TabJoinsPanel(Ribbon, Current, Tab)) {
    Line(G, Frame, P.Left + 4, Y, Tab.Left + 1, Y);
    Line(G, Frame, Tab.Right - 1, Y, P.Right - 4, Y);
  } else {
    Line(G, Frame, P.Left + 3, Y, P.Right - 4, Y);
  }
  // The outline's stored points as one open polyline: long straight edges and three short
  // strokes at each corner. Drawn stroke by stroke, the straight edges are plain rows and columns.
  const TGraphicsPath Outline = PanelOutlinePath(P);
  const std::vector<TPointF>& Pts = Outline.Points();
  for (size_t K = 1; K < Pts.size(); ++K) {
    const TPointF A = Pts[K - 1], B = Pts[K];
    if (A.X == B.X || A.Y == B.Y) Line(G, Frame, int(A.X), int(A.Y), int(B.X), int(B.Y));
    else G.DrawLine(Frame, A.X, A.Y, B.X, B.Y);
  }
  if (Contextual) {
    const int Rr = P.Right - 1, Bb = P.Bottom - 1;
    Line(G, clrPanelBorder, Rr - PanelCorner, Bb, P.Left + 4, Bb);
  }
}

}  // namespace

}  // namespace vesk
