// Sections: text extents remembered per font · captions · small and large forms.

#include <VeskRibbon/VeskRibbonUtils.h>

#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/VeskTextUtils.h>

#include <algorithm>
#include <unordered_map>

namespace vesk {

using namespace RibbonSize;

using enum TItemDisplayOption;

// ---------------------------------------------------------------------------
// Text extents remembered per font
// ---------------------------------------------------------------------------

namespace {

// Measuring a string costs a text shaping run of several microseconds, and a layout pass
// runs on every resize step with the same captions and font. The widths are therefore kept
// for the font they were measured in; another font starts afresh. Only measuring outside
// painting is remembered: a painter's device may measure differently from the screen.
class TExtentCache {
public:
  struct TSplitWidths {
    int First = 0;
    int Second = 0;
  };

  // Makes the cache belong to the canvas's font.
  void UseFont(const TFont& F) {
    if (F.Name() == FName && F.Height() == FHeight && F.Style() == FStyle && F.Charset() == FCharset) return;
    FName = F.Name();
    FHeight = F.Height();
    FStyle = F.Style();
    FCharset = F.Charset();
    Clear();
  }

  TSize Extent(TCanvas* Canvas, const WideString& Text) {
    if (auto It = FExtents.find(Text); It != FExtents.end()) return It->second;
    const TSize E = Canvas->TextExtent(Text);
    Limit();
    FExtents.emplace(Text, E);
    return E;
  }

  TSplitWidths Split(TCanvas* Canvas, const WideString& Caption) {
    if (auto It = FSplits.find(Caption); It != FSplits.end()) return It->second;
    const TCaptionLines Lines = SplitCaption(Caption);
    const TSplitWidths W{Extent(Canvas, Lines.First).cx, Extent(Canvas, Lines.Second).cx};
    Limit();
    FSplits.emplace(Caption, W);
    return W;
  }

private:
  // Captions that change all the time (a counter in a label) must not grow the cache forever.
  enum { MaxEntries = 4096 };
  void Limit() {
    if (FExtents.size() + FSplits.size() >= MaxEntries) Clear();
  }
  void Clear() {
    FExtents.clear();
    FSplits.clear();
  }

  WideString FName;
  int FHeight = 0;
  TFontStyles FStyle;
  TFontCharset FCharset = TFontCharset::DEFAULT_CHARSET;
  std::unordered_map<WideString, TSize> FExtents;
  std::unordered_map<WideString, TSplitWidths> FSplits;
};

TExtentCache& Cache(TCanvas* Canvas) {
  static TExtentCache C;
  C.UseFont(*Canvas->Font());
  return C;
}

}  // namespace

TSize CanvasTextExtent(TCanvas* Canvas, const WideString& Text) {
  if (Canvas->IsPainting()) return Canvas->TextExtent(Text);
  return Cache(Canvas).Extent(Canvas, Text);
}

// ---------------------------------------------------------------------------
// Captions
// ---------------------------------------------------------------------------

static void UseRibbonFont(const TVeskCustomRibbonItem* Item, TCanvas* Canvas) {
  if (TVeskRibbonBase* Ribbon = Item->GetRibbon()) Canvas->SetFont(Ribbon->Font());
}

TSize MeasureCaption(const TVeskCustomRibbonItem* Item, TCanvas* Canvas) {
  UseRibbonFont(Item, Canvas);
  return CanvasTextExtent(Canvas, Item->Caption());
}

int MeasureLargeCaption(const TVeskCustomRibbonItem* Item, TCanvas* Canvas) {
  UseRibbonFont(Item, Canvas);
  const WideString& Caption = Item->Caption();
  if (Caption.find(u' ') == WideString::npos) return CanvasTextExtent(Canvas, Caption).cx;
  int First, Second;
  if (Canvas->IsPainting()) {
    const TCaptionLines Lines = SplitCaption(Caption);
    First = Canvas->TextExtent(Lines.First).cx;
    Second = Canvas->TextExtent(Lines.Second).cx;
  } else {
    const auto W = Cache(Canvas).Split(Canvas, Caption);
    First = W.First;
    Second = W.Second;
  }
  const bool ShowsArrow = Item->GetItemKind() == TRibbonItemKind::ikChunk ||
                          Item->DisplayOptions().Contains(idoShowDropArrow) ||
                          (Item->DropDown() && Item->ComboPart());
  return std::max(Second + (ShowsArrow ? LargeCaptionArrowReserve : 0), First);
}

// ---------------------------------------------------------------------------
// Small and large forms
// ---------------------------------------------------------------------------

namespace {
// Spacing and tails of the small form; grouped items (GroupWith set) draw a frame around the
// group and need a pixel more on each side.
struct TSmallSpacing {
  int P;          // between image, caption and tail
  int MinWidth;
  int ArrowExtra; // added to the drop-arrow tail
  int SplitExtra; // added to the split-part tail without caption
};
constexpr TSmallSpacing Ungrouped{3, 22, 0, 0};
constexpr TSmallSpacing Grouped{4, 24, 1, 3};

enum {
  CaptionTail = 7,          // after a shown caption without drop part
  DropArrowTail = 13,
  SplitTailWithCaption = 16,
  SplitTail = 13,
  LargeImageSpacing = 16,
  LargeCaptionSpacing = 8
};
}  // namespace

int SmallItemWidth(const TVeskCustomRibbonItem* Item, TCanvas* Canvas, TItemDisplayOptions Options) {
  const TSmallSpacing& S = Item->GroupWith() != 0 ? Grouped : Ungrouped;
  int W = 0;
  if (Options.Contains(idoShowImage)) {
    // A large item shows its small form with its small images.
    const TImageList* List = Item->Large() ? Item->SmallImages() : Item->Images();
    const int Index = Item->Large() ? Item->SmallImageIndex() : Item->ImageIndex();
    if (List && Index >= 0) W = List->Width() + S.P;
  }
  const bool CaptionShown = Options.Contains(idoShowCaption) && !Item->Caption().empty();
  if (CaptionShown) W += MeasureCaption(Item, Canvas).cx + S.P;
  int Tail;
  if (Item->DropDown() && Item->ComboPart())
    Tail = CaptionShown ? SplitTailWithCaption : SplitTail + S.SplitExtra;
  else if (Options.Contains(idoShowDropArrow))
    Tail = DropArrowTail + S.ArrowExtra;
  else
    Tail = CaptionShown ? CaptionTail : S.P;
  return std::max(W + Tail, S.MinWidth);
}

int LargeItemWidth(const TVeskCustomRibbonItem* Item, TCanvas* Canvas) {
  const TItemDisplayOptions Options = Item->DisplayOptions();
  int W = 0;
  if (Options.Contains(idoShowImage) && Item->Images() && Item->ImageIndex() >= 0)
    W = LargeImageSpacing + Item->Images()->Width();
  if (Options.Contains(idoShowCaption) && !Item->Caption().empty())
    W = std::max(W, MeasureLargeCaption(Item, Canvas) + LargeCaptionSpacing);
  return std::max(W, static_cast<int>(MinLargeItemWidth));
}

}  // namespace vesk
