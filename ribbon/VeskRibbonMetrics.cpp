// Sections: item metrics · measuring and arranging the parts · column rules of chunk items ·
// the collapse pass.

#include <VeskRibbon/VeskRibbonMetrics.h>

#include <VeskRibbon/VeskRibbonApplicationMenu.h>

#include <VeskRibbon/VeskRibbonItems.h>
#include <VeskRibbon/VeskRibbonUtils.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vesk {

using namespace RibbonSize;

using enum TItemCollapseAction;
using enum TItemDisplayOption;
using enum TItemRow;

VESK_IMPLEMENT_CLASS(TVeskRibbonItemMetrics, TVeskCustomRibbonItemMetrics, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonToolItemMetrics, TVeskCustomRibbonItemMetrics, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonTabMetrics, TVeskCustomRibbonItemMetrics, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonChunkMetrics, TVeskCustomRibbonItemMetrics, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonSeparatorMetrics, TVeskCustomRibbonItemMetrics, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonCheckBoxMetrics, TVeskCustomRibbonItemMetrics, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonLabelMetrics, TVeskCustomRibbonItemMetrics, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonMetrics, TObject, nullptr)

// ---------------------------------------------------------------------------
// Item metrics
// ---------------------------------------------------------------------------

namespace {
enum {
  TextSpacing = 28,       // tab and check box: text width +
  ChunkContentMargin = 4, // right of the rightmost item
  SmallSeparatorWidth = 4,
  LargeSeparatorWidth = 8
};

constexpr TItemDisplayOptions NoCaption{idoShowCaption};

TItemCollapseAction StageAction(const TVeskCustomRibbonItem* Item, int Stage) {
  return Stage == 1 ? Item->OnFirstCollapse() : Item->OnSecondCollapse();
}
}  // namespace

void TVeskRibbonItemMetrics::Calculate(TCanvas* Canvas, int MaxWidth) {
  const TVeskCustomRibbonItem* I = Item();
  const bool SmallForm = !I->Large() || I->GetItemKind() == TRibbonItemKind::ikToolItem;
  const TItemDisplayOptions Options = I->DisplayOptions();
  if (I->CustomWidth() >= 0) {
    SetAllStageWidths(I->CustomWidth());
    SetAllStageHeights(SmallItemHeight);
    if (!SmallForm) {
      StageHeight[0] = LargeItemHeight;
      for (int S = 1; S < StageCount; ++S)
        StageHeight[S] = StageAction(I, S) == icaNone ? LargeItemHeight : SmallItemHeight;
    }
  } else if (SmallForm) {
    SetAllStageHeights(SmallItemHeight);
    StageWidth[0] = SmallItemWidth(I, Canvas, Options);
    // Only hiding the caption changes the small form; shrinking keeps it.
    int Hidden = -1;
    for (int S = 1; S < StageCount; ++S) {
      if (StageAction(I, S) == icaShrinkAndHideCaption) {
        if (Hidden < 0) Hidden = SmallItemWidth(I, Canvas, Options - NoCaption);
        StageWidth[S] = Hidden;
      } else {
        StageWidth[S] = StageWidth[0];
      }
    }
  } else {
    StageHeight[0] = LargeItemHeight;
    StageWidth[0] = LargeItemWidth(I, Canvas);
    for (int S = 1; S < StageCount; ++S) {
      switch (StageAction(I, S)) {
        case icaNone:
          StageWidth[S] = StageWidth[0];
          StageHeight[S] = LargeItemHeight;
          break;
        case icaShrink:
          StageWidth[S] = SmallItemWidth(I, Canvas, Options);
          StageHeight[S] = SmallItemHeight;
          break;
        case icaShrinkAndHideCaption:
          StageWidth[S] = SmallItemWidth(I, Canvas, Options - NoCaption);
          StageHeight[S] = SmallItemHeight;
          break;
      }
    }
  }
  Width = StageWidth[0];
  Height = StageHeight[0];
}

void TVeskRibbonToolItemMetrics::Calculate(TCanvas* Canvas, int MaxWidth) {
  Height = SmallItemHeight;
  Width = SmallItemWidth(Item(), Canvas, Item()->DisplayOptions());
}

namespace {
/// The caption's first letter (after a mnemonic's '&') followed by an ellipsis.
WideString FirstLetterAndEllipsis(const WideString& Caption) {
  size_t K = Caption.size() > 1 && Caption[0] == u'&' && Caption[1] != u'&' ? 1 : 0;
  if (K >= Caption.size()) return {};
  const size_t Units = Caption[K] >= 0xD800 && Caption[K] < 0xDC00 && K + 1 < Caption.size() ? 2 : 1;
  return Caption.substr(K, Units) + u"\u2026";
}
}  // namespace

void TVeskRibbonTabMetrics::Calculate(TCanvas* Canvas, int MaxWidth) {
  Height = SmallItemHeight;
  CaptionWidth = MeasureCaption(Item(), Canvas).cx;
  StageWidth[0] = CaptionWidth + TextSpacing;
  MinWidth = StageWidth[0];
  if (const WideString Short = FirstLetterAndEllipsis(Item()->Caption()); !Short.empty())
    MinWidth = std::min(MinWidth, CanvasTextExtent(Canvas, Short).cx + 2 * (CaptionClipMargin + 1));
  Width = MaxWidth == -1 ? StageWidth[0] : std::clamp(MaxWidth, std::min(MinWidth, StageWidth[0]), StageWidth[0]);
  if (!IsTabVisible(As<TVeskCustomRibbonTab>(Item()))) Width = 0;
}

void TVeskRibbonChunkMetrics::Calculate(TCanvas* Canvas, int MaxWidth) {
  const TVeskCustomRibbonItem* Chunk = Item();
  Height = ChunkHeight;
  SetAllStageHeights(ChunkHeight);
  for (int S = 0; S < StageCount; ++S) {
    int Right = 0;
    for (int K = 0, N = Chunk->ChildCount(); K < N; ++K)
      Right = std::max(Right, Chunk->GetItem(K)->Metrics()->GetStageRect(S).Right);
    StageWidth[S] = std::max(static_cast<int>(MinLargeItemWidth), Right + ChunkContentMargin);
  }
  CollapsedWidth = LargeItemWidth(Chunk, Canvas);
  Width = StageWidth[0];
}

void TVeskRibbonSeparatorMetrics::Calculate(TCanvas* Canvas, int MaxWidth) {
  const TVeskCustomRibbonItem* I = Item();
  const TVeskCustomRibbonItem* Parent = I->ParentItem();
  const int Index = I->IndexInParent();
  // A separator separates nothing at either end of its row of items, or next to another one.
  bool Separates = Parent && Index > 0 && Index < Parent->ChildCount() - 1;
  if (Separates) Separates = !Parent->GetItem(Index + 1)->InheritsFrom(TVeskCustomRibbonSeparatorItem::StaticClass());
  int W = 0;
  if (Separates) W = I->CustomWidth() != -1 ? I->CustomWidth() : I->Large() ? LargeSeparatorWidth : SmallSeparatorWidth;
  SetAllStageWidths(W);
  SetAllStageHeights(I->Large() ? LargeItemHeight : SmallItemHeight);
  Width = StageWidth[0];
  Height = StageHeight[0];
}

void TVeskRibbonCheckBoxMetrics::Calculate(TCanvas* Canvas, int MaxWidth) {
  const TVeskCustomRibbonItem* I = Item();
  SetAllStageWidths(I->CustomWidth() != -1 ? I->CustomWidth() : MeasureCaption(I, Canvas).cx + TextSpacing);
  SetAllStageHeights(SmallItemHeight);
  Width = StageWidth[0];
  Height = StageHeight[0];
}

void TVeskRibbonLabelMetrics::Calculate(TCanvas* Canvas, int MaxWidth) {
  const TVeskCustomRibbonItem* I = Item();
  if (I->CustomWidth() != -1) {
    SetAllStageWidths(I->CustomWidth());
  } else {
    // A label never shows a drop arrow.
    const TItemDisplayOptions Options = I->DisplayOptions() - TItemDisplayOptions{idoShowDropArrow};
    SetAllStageWidths(std::max(SmallItemWidth(I, Canvas, Options), static_cast<int>(SmallItemHeight)));
    const bool HideFirst = I->OnFirstCollapse() == icaShrinkAndHideCaption;
    const bool HideSecond = I->OnSecondCollapse() == icaShrinkAndHideCaption;
    if (HideFirst || HideSecond) {
      const int N = std::max(SmallItemWidth(I, Canvas, Options - NoCaption), static_cast<int>(SmallItemHeight));
      if (HideFirst) {
        StageWidth[1] = N;
        if (HideSecond) StageWidth[2] = StageWidth[1];
      } else {
        StageWidth[2] = N;
      }
    }
  }
  SetAllStageHeights(SmallItemHeight);
  Width = StageWidth[0];
  Height = StageHeight[0];
}

// ---------------------------------------------------------------------------
// Measuring and arranging the parts
// ---------------------------------------------------------------------------

namespace {
enum {
  TabTop = 1,
  TabGap = 3,
  // A tab narrower than its natural width by more than this squeezes all tab gaps away.
  TabSqueezeTolerance = 17,
  TabStripReserve = 2,       // between the last tab's room and the toolbar
  ToolbarRightMargin = 1,
  ChunkLeft = 4,
  ChunkGap = 2,
  BandTopWithStrip = 25,
  BandTopWithoutStrip = 3,
  FirstColumnLeft = 4,
  GroupGap = 3,
  // Room kept free of chunks: the chunk band's left and right margins.
  ChunkBandMargins = 10,
  // The chunk band's scroll arrows keep this far from the ribbon's sides.
  BandArrowInset = 2
};

// The children First to Last (-1: the last) of Parent that exist.
struct TRange {
  int First, Last;
};
TRange ChildRange(const TVeskCustomRibbonItem* Parent, int First, int Last) {
  const int Count = Parent ? Parent->ChildCount() : 0;
  return {std::max(First, 0), Last < 0 || Last >= Count ? Count - 1 : Last};
}

TVeskCustomRibbonChunk* ChunkAt(const TVeskCustomRibbonItem* Tab, int Index) {
  return static_cast<TVeskCustomRibbonChunk*>(Tab->GetItem(Index));
}

bool IsVisibleTab(const TVeskCustomRibbonItem* Tab) {
  return IsTabVisible(static_cast<const TVeskCustomRibbonTab*>(Tab));
}
}  // namespace

namespace {
/// The room the minimise button takes at the strip's right end.
int StripEndReserve(const TVeskRibbonBase* Ribbon) { return Ribbon->MinimizeButtonRect().Width(); }
}  // namespace

int TVeskRibbonMetrics::GetChunkBandTop() const {
  return FRibbon->ShowTabs() || FRibbon->ShowToolbar() ? BandTopWithStrip : BandTopWithoutStrip;
}

TVeskCustomRibbonTab* TVeskRibbonMetrics::CurrentTab() const {
  // An index that names no tab (a stale one, or one stored while loading) selects nothing.
  if (!FRibbon->IsValidTabIndex(FRibbon->TabIndex())) return nullptr;
  auto* Tab = static_cast<TVeskCustomRibbonTab*>(FRibbon->Tabs()->GetItem(FRibbon->TabIndex()));
  return IsTabVisible(Tab) ? Tab : nullptr;
}

int TVeskRibbonMetrics::ToolbarWidth() const {
  int Total = 0;
  if (const TVeskRibbonToolbar* Toolbar = FRibbon->Toolbar())
    for (int K = 0, N = Toolbar->ChildCount(); K < N; ++K) Total += Toolbar->GetItem(K)->Metrics()->Width;
  return Total;
}

int TVeskRibbonMetrics::TabSpace() const {
  return FRibbon->Width() - ToolbarWidth() - FRibbon->TabStripIndent() - TabStripReserve - StripEndReserve(FRibbon);
}

namespace {
int TabMinWidth(const TVeskCustomRibbonItemMetrics* M) {
  const auto* TM = As<TVeskRibbonTabMetrics>(const_cast<TVeskCustomRibbonItemMetrics*>(M));
  return std::min(TM ? TM->MinWidth : 0, M->StageWidth[0]);
}

/// The width of a visible tab under Limit: its natural width when narrower, never below its minimum.
int TabWidthUnder(const TVeskCustomRibbonItemMetrics* M, int Limit) {
  return std::clamp(Limit, TabMinWidth(M), M->StageWidth[0]);
}
}  // namespace

int TVeskRibbonMetrics::TabLimit() const {
  const TVeskRibbonTabs* Tabs = FRibbon->Tabs();
  int Visible = 0, Widest = 0;
  for (int K = 0, N = Tabs ? Tabs->ChildCount() : 0; K < N; ++K)
    if (const TVeskCustomRibbonItem* Tab = Tabs->GetItem(K); IsVisibleTab(Tab)) {
      ++Visible;
      Widest = std::max(Widest, Tab->Metrics()->StageWidth[0]);
    }
  if (Visible == 0) return -1;
  const int Space = TabSpace();
  auto Fits = [&](int Limit) {
    int64_t Sum = 0;
    for (int K = 0, N = Tabs->ChildCount(); K < N; ++K)
      if (const TVeskCustomRibbonItem* Tab = Tabs->GetItem(K); IsVisibleTab(Tab))
        Sum += TabWidthUnder(Tab->Metrics(), Limit);
    return Sum <= Space;
  };
  // The tabs' total grows with the limit: the largest limit that fits, in as many passes over
  // the tabs as the widest one's width has bits.
  if (Fits(Widest)) return Widest;
  int Low = 0, High = Widest;  // Fits(Low) or Low is 0; !Fits(High)
  while (High - Low > 1) {
    const int Mid = Low + (High - Low) / 2;
    (Fits(Mid) ? Low : High) = Mid;
  }
  return Low;
}

void TVeskRibbonMetrics::FitTabs() {
  const TVeskRibbonTabs* Tabs = FRibbon->Tabs();
  if (!Tabs) return;
  const int Limit = TabLimit();
  for (int K = 0, N = Tabs->ChildCount(); K < N; ++K) {
    const TVeskCustomRibbonItem* Tab = Tabs->GetItem(K);
    TVeskCustomRibbonItemMetrics* M = Tab->Metrics();
    M->Width = !IsVisibleTab(Tab) ? 0 : Limit < 0 ? M->StageWidth[0] : TabWidthUnder(M, Limit);
  }
}

void TVeskRibbonMetrics::Measure(TRibbonLayoutParts Parts, TCanvas* Canvas) {
  using enum TRibbonLayoutPart;
  if (Parts.Contains(lpToolbar)) MeasureToolbarItems(Canvas, 0, -1);
  if (Parts.Contains(lpTabs)) {
    // The application button comes first: the tabs start right of it.
    if (TVeskCustomRibbonItem* App = FRibbon->ApplicationButtonItem()) App->Metrics()->Calculate(Canvas, -1);
    // The limit shares out the room by the tabs' natural widths, known once they are measured.
    MeasureTabs(Canvas, 0, -1, -1);
    FitTabs();
  }
  if (Parts.Contains(lpChunks)) MeasureChunks(Canvas, 0, -1);
  if (Parts.Contains(lpChunkItems)) MeasureChunkItems(Canvas, 0, -1, 0, -1);
}

void TVeskRibbonMetrics::FitToWidth(TCanvas* Canvas) {
  FitTabs();
  ArrangeTabs(0, -1);
  ArrangeToolbarItems(0, -1);
  CollapseChunks();
  ArrangeChunks(0, -1);
}

void TVeskRibbonMetrics::Arrange(TRibbonLayoutParts Parts) {
  using enum TRibbonLayoutPart;
  if (Parts.Contains(lpTabs)) ArrangeTabs(0, -1);
  if (Parts.Contains(lpToolbar)) ArrangeToolbarItems(0, -1);
  if (Parts.Contains(lpChunks)) ArrangeChunks(0, -1);
  if (Parts.Contains(lpChunkItems))
    if (TVeskCustomRibbonTab* Tab = CurrentTab())
      for (int K = 0, N = Tab->ChildCount(); K < N; ++K) ArrangeChunkItems(ChunkAt(Tab, K), 0, -1);
}

void TVeskRibbonMetrics::MeasureTabs(TCanvas* Canvas, int First, int Last, int MaxWidth) {
  const TVeskRibbonTabs* Tabs = FRibbon->Tabs();
  const TRange R = ChildRange(Tabs, First, Last);
  for (int K = R.First; K <= R.Last; ++K) Tabs->GetItem(K)->Metrics()->Calculate(Canvas, MaxWidth);
}

void TVeskRibbonMetrics::MeasureToolbarItems(TCanvas* Canvas, int First, int Last) {
  const TVeskRibbonToolbar* Toolbar = FRibbon->Toolbar();
  const TRange R = ChildRange(Toolbar, First, Last);
  for (int K = R.First; K <= R.Last; ++K) Toolbar->GetItem(K)->Metrics()->Calculate(Canvas, -1);
}

void TVeskRibbonMetrics::MeasureChunks(TCanvas* Canvas, int First, int Last) {
  const TVeskCustomRibbonTab* Tab = CurrentTab();
  if (!Tab) return;
  const TRange R = ChildRange(Tab, First, Last);
  for (int K = R.First; K <= R.Last; ++K) Tab->GetItem(K)->Metrics()->Calculate(Canvas, -1);
  CollapseChunks();
}

void TVeskRibbonMetrics::MeasureChunkItems(TCanvas* Canvas, int FirstChunk, int LastChunk, int FirstItem,
                                           int LastItem) {
  const TVeskCustomRibbonTab* Tab = CurrentTab();
  if (!Tab) return;
  const TRange Chunks = ChildRange(Tab, FirstChunk, LastChunk);
  for (int C = Chunks.First; C <= Chunks.Last; ++C) {
    const TVeskCustomRibbonItem* Chunk = Tab->GetItem(C);
    const TRange Items = ChildRange(Chunk, FirstItem, LastItem);
    for (int K = Items.First; K <= Items.Last; ++K) {
      TVeskCustomRibbonItemMetrics* M = Chunk->GetItem(K)->Metrics();
      M->Calculate(Canvas, -1);
      // Whatever a chunk holds (even a chunk, which measures as tall as one) fits its item area.
      for (int S = 0; S < TVeskCustomRibbonItemMetrics::StageCount; ++S)
        M->StageHeight[S] = std::min(M->StageHeight[S], static_cast<int>(LargeItemHeight));
      M->Height = std::min(M->Height, static_cast<int>(LargeItemHeight));
    }
  }
}

void TVeskRibbonMetrics::ArrangeTabs(int First, int Last) {
  const TVeskRibbonTabs* Tabs = FRibbon->Tabs();
  if (!Tabs || Tabs->ChildCount() == 0) return;
  int Visible = 0, Sum = 0;
  bool Squeezed = false;
  for (int K = 0, N = Tabs->ChildCount(); K < N; ++K) {
    const TVeskCustomRibbonItem* Tab = Tabs->GetItem(K);
    if (!IsVisibleTab(Tab)) continue;
    const TVeskCustomRibbonItemMetrics* M = Tab->Metrics();
    ++Visible;
    Sum += M->Width;
    if (M->StageWidth[0] - M->Width > TabSqueezeTolerance) Squeezed = true;
  }
  if (TabSpace() < Sum + TabGap * std::max(Visible - 1, 0)) Squeezed = true;
  const int Gap = Squeezed ? 0 : TabGap;
  const TRange R = ChildRange(Tabs, First, Last);
  // Too many tabs even at their narrowest: they scroll between two arrows at the strip's ends.
  const int Indent = FRibbon->TabStripIndent();
  const int Extent = Sum + Gap * std::max(Visible - 1, 0);
  const int Space = TabSpace();
  TScrollBand& Band = FTabScroll;
  const bool Overflowed = Band.Overflows();
  if (Visible > 0 && Extent > Space) {
    const int Right = Indent + std::max(Space, 2 * int(ScrollArrowWidth));
    const int Top = TabTop, Bottom = Top + int(SmallItemHeight);
    Band.Back = {Indent, Top, Indent + ScrollArrowWidth, Bottom};
    Band.Forward = {Right - ScrollArrowWidth, Top, Right, Bottom};
    Band.View = {Band.Back.Right, Top, Band.Forward.Left, Bottom};
    Band.Extent = Extent;
    Band.Offset = std::clamp(Band.Wanted, 0, Band.MaxOffset());
  } else {
    Band.Fits();
  }
  // A partial range continues after the last visible tab before it.
  int X = Band.Overflows() ? Band.View.Left - Band.Offset : Indent;
  for (int K = R.First - 1; K >= 0; --K) {
    const TVeskCustomRibbonItem* Tab = Tabs->GetItem(K);
    if (IsVisibleTab(Tab)) {
      X = Tab->Metrics()->Right() + Gap;
      break;
    }
  }
  for (int K = R.First; K <= R.Last; ++K) {
    const TVeskCustomRibbonItem* Tab = Tabs->GetItem(K);
    if (!IsVisibleTab(Tab)) continue;  // a hidden tab keeps its place and is 0 wide
    TVeskCustomRibbonItemMetrics* M = Tab->Metrics();
    M->Top = TabTop;
    M->Left = X;
    X += M->Width + Gap;
  }
  // A strip that starts to scroll (the ribbon made narrower) shows the current tab, as a tab
  // made current there does: narrower, wider and back gives the same strip.
  if (!Overflowed && Band.Overflows() && R.First == 0 && R.Last == Tabs->ChildCount() - 1)
    ScrollIntoView(CurrentTab());
}

void TVeskRibbonMetrics::ArrangeToolbarItems(int First, int Last) {
  const TVeskRibbonToolbar* Toolbar = FRibbon->Toolbar();
  if (!Toolbar || Toolbar->ChildCount() == 0) return;
  const TRange R = ChildRange(Toolbar, First, Last);
  int X = R.First == 0 ? FRibbon->Width() - ToolbarWidth() - ToolbarRightMargin - StripEndReserve(FRibbon)
                       : Toolbar->GetItem(R.First - 1)->Metrics()->Right();
  for (int K = R.First; K <= R.Last; ++K) {
    TVeskCustomRibbonItemMetrics* M = Toolbar->GetItem(K)->Metrics();
    M->Top = 0;
    M->Left = X;
    X += M->Width;
  }
}

void TVeskRibbonMetrics::ArrangeChunks(int First, int Last) {
  const TVeskCustomRibbonTab* Tab = CurrentTab();
  if (!Tab) return;
  const TRange R = ChildRange(Tab, First, Last);
  const int Top = GetChunkBandTop();
  // Chunks that overflow even at their narrowest scroll between two arrows at the band's ends;
  // another tab's chunks start unscrolled.
  TScrollBand& Band = FChunkScroll;
  if (Tab != FChunkScrollTab) Band.Wanted = 0;
  FChunkScrollTab = Tab;
  // Summed wide, so that a hostile description's many wide chunks cannot overflow it.
  int64_t Sum = int64_t(ChunkGap) * std::max(Tab->ChildCount() - 1, 0);
  for (int K = 0, N = Tab->ChildCount(); K < N; ++K) Sum += std::max(0, Tab->GetItem(K)->Metrics()->Width);
  const int Extent = static_cast<int>(std::min<int64_t>(Sum, std::numeric_limits<int>::max() / 2));
  const int Room = FRibbon->Width() - ChunkBandMargins;
  if (Tab->ChildCount() > 0 && Extent > Room) {
    const int Right = std::max(FRibbon->Width() - BandArrowInset, BandArrowInset + 2 * ScrollArrowWidth + 2 * ChunkGap);
    Band.Back = {BandArrowInset, Top, BandArrowInset + ScrollArrowWidth, Top + ChunkHeight};
    Band.Forward = {Right - ScrollArrowWidth, Top, Right, Top + ChunkHeight};
    Band.View = {Band.Back.Right + ChunkGap, Top, Band.Forward.Left - ChunkGap, Top + ChunkHeight};
    Band.Extent = Extent;
    Band.Offset = std::clamp(Band.Wanted, 0, Band.MaxOffset());
  } else {
    Band.Fits();
  }
  const int Start = Band.Overflows() ? Band.View.Left - Band.Offset : ChunkLeft;
  int X = R.First == 0 ? Start : Tab->GetItem(R.First - 1)->Metrics()->Right() + ChunkGap;
  for (int K = R.First; K <= R.Last; ++K) {
    TVeskCustomRibbonItemMetrics* M = Tab->GetItem(K)->Metrics();
    M->Top = Top;
    M->Left = X;
    X += M->Width + ChunkGap;
  }
}

// ---------------------------------------------------------------------------
// Scrolling
// ---------------------------------------------------------------------------

namespace {
/// The tabs or chunks a band scrolls, in order: the visible tabs, or the current tab's chunks.
template <class F>
void ForEachScrolled(const TVeskRibbonMetrics& Layout, TVeskRibbonMetrics::TScrollPart Part, F&& Each) {
  const TVeskCustomRibbonItem* Parent = Part == TVeskRibbonMetrics::TScrollPart::spTabs
                                            ? static_cast<const TVeskCustomRibbonItem*>(Layout.Ribbon()->Tabs())
                                            : Layout.CurrentTab();
  for (int K = 0, N = Parent ? Parent->ChildCount() : 0; K < N; ++K) {
    const TVeskCustomRibbonItem* Item = Parent->GetItem(K);
    if (Part == TVeskRibbonMetrics::TScrollPart::spChunks || IsVisibleTab(Item)) Each(Item);
  }
}

/// The offset that shows [Left, Right) (content pixels) whole, or from Left when it is wider.
int OffsetShowing(const TVeskRibbonMetrics::TScrollBand& Band, int Left, int Right) {
  int Offset = Band.Offset;
  if (Right - Left > Band.View.Width() || Left < Offset) Offset = Left;
  else if (Right > Offset + Band.View.Width()) Offset = Right - Band.View.Width();
  return std::clamp(Offset, 0, Band.MaxOffset());
}
}  // namespace

bool TVeskRibbonMetrics::ScrollBy(TScrollPart Part, int Direction) {
  TScrollBand& Band = Part == TScrollPart::spTabs ? FTabScroll : FChunkScroll;
  if (!Band.CanScroll(Direction)) return false;
  // Content pixels: from the left end of the first tab or chunk.
  const int Origin = Band.View.Left - Band.Offset;
  const int ViewLeft = Band.Offset, ViewRight = Band.Offset + Band.View.Width();
  int Offset = Band.Offset;
  bool Found = false;
  ForEachScrolled(*this, Part, [&](const TVeskCustomRibbonItem* Item) {
    const int L = Item->Metrics()->Left - Origin, R = Item->Metrics()->Right() - Origin;
    if (Direction < 0 && L < ViewLeft) {
      Offset = OffsetShowing(Band, L, R);  // the last one cut at the left
      Found = true;
    } else if (Direction > 0 && !Found && R > ViewRight) {
      Offset = OffsetShowing(Band, L, R);  // the first one cut at the right
      Found = true;
    }
  });
  if (Offset == Band.Offset) Offset = std::clamp(Band.Offset + Direction * Band.View.Width(), 0, Band.MaxOffset());
  if (Offset == Band.Offset) return false;
  Band.Wanted = Offset;
  if (Part == TScrollPart::spTabs) ArrangeTabs(0, -1);
  else ArrangeChunks(0, -1);
  return true;
}

bool TVeskRibbonMetrics::ScrollIntoView(const TVeskCustomRibbonItem* Item) {
  if (!Item) return false;
  const TRibbonItemKind Kind = Item->GetItemKind();
  if (Kind != TRibbonItemKind::ikTab && Kind != TRibbonItemKind::ikChunk) return false;
  const TScrollPart Part = Kind == TRibbonItemKind::ikTab ? TScrollPart::spTabs : TScrollPart::spChunks;
  TScrollBand& Band = Part == TScrollPart::spTabs ? FTabScroll : FChunkScroll;
  if (!Band.Overflows()) return false;
  if (Part == TScrollPart::spTabs ? !IsVisibleTab(Item) : Item->ParentItem() != CurrentTab()) return false;
  const int Origin = Band.View.Left - Band.Offset;
  const int Offset = OffsetShowing(Band, Item->Metrics()->Left - Origin, Item->Metrics()->Right() - Origin);
  if (Offset == Band.Offset) return false;
  Band.Wanted = Offset;
  if (Part == TScrollPart::spTabs) ArrangeTabs(0, -1);
  else ArrangeChunks(0, -1);
  return true;
}

bool TVeskRibbonMetrics::ScrollArrowAt(TPoint P, TScrollPart& Part, int& Direction) const {
  const bool Tabs = FRibbon->ShowTabs() && FTabScroll.Overflows();
  for (const TScrollPart Each : {TScrollPart::spTabs, TScrollPart::spChunks}) {
    if (Each == TScrollPart::spTabs && !Tabs) continue;
    const TScrollBand& Band = Scroll(Each);
    if (!Band.Overflows()) continue;
    for (const int Way : {-1, 1})
      if ((Way < 0 ? Band.Back : Band.Forward).Contains(P)) {
        Part = Each;
        Direction = Way;
        return true;
      }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Column rules of chunk items
// ---------------------------------------------------------------------------

namespace {
bool IsSplitRow(TItemRow Row) { return Row == irSplitFirst || Row == irSplitSecond; }

int RowOffset(TItemRow Row) { return TVeskRibbonMetrics::RowOffsets[static_cast<int>(Row)]; }

}  // namespace

TItemRow TVeskRibbonMetrics::RowAfter(TItemRow Row) {
  switch (Row) {
    case irFirst: return irSecond;
    case irSecond: return irThird;
    case irThird: return irFirst;
    case irSplitFirst: return irSplitSecond;
    // The column of the split rows ends here, as the three rows end after irThird: the item
    // starts the next column at the top, on the three-row grid the collapsed stages use.
    case irSplitSecond: return irFirst;
  }
  return irFirst;
}

bool TVeskRibbonMetrics::IsLargeAtStage(const TVeskCustomRibbonItem* X, int Stage) {
  return X->Large() && (Stage == 0 || StageAction(X, Stage) == icaNone);
}

int TVeskRibbonMetrics::GroupStart(const TVeskCustomRibbonChunk* Chunk, int Index, int R) const {
  if (R == -1) return FirstColumnLeft;
  const int Group = Chunk->GetItem(Index)->GroupWith();
  if (Group != 0 && (Index == 0 || Group != Chunk->GetItem(Index - 1)->GroupWith())) return R + GroupGap;
  return R;
}

namespace {
// The running right edges of one stage while a chunk's items are placed from left to right,
// so that a chunk of any size is arranged in one pass. Rows flow independently; a large item
// blocks all of them and starts after everything before it. The three normal rows and the two
// split rows overlap in height, so switching from one kind to the other closes the column too:
// the item starts after everything before it, as after a large item.
struct TColumnState {
  int RowRight[5] = {-1, -1, -1, -1, -1};
  int AllRight = -1;
  int LastKind = -1;  // 0 normal rows, 1 split rows, -1 none yet

  // The right edge the item placed next starts after (-1: the first column).
  int Start(bool Large, TItemRow Row) {
    if (Large) return AllRight;
    const int Kind = IsSplitRow(Row) ? 1 : 0;
    if (LastKind >= 0 && Kind != LastKind)
      for (int& R : RowRight) R = AllRight;
    LastKind = Kind;
    return RowRight[static_cast<int>(Row)];
  }

  void Placed(bool Large, TItemRow Row, int Right) {
    AllRight = std::max(AllRight, Right);
    if (Large)
      for (int& R : RowRight) R = std::max(R, Right);
    else
      RowRight[static_cast<int>(Row)] = std::max(RowRight[static_cast<int>(Row)], Right);
  }
};

// The row a shrinking large item takes in a collapsed stage: it continues the column of its
// predecessor, whose Row already holds its final (stage-2) row.
TItemRow ShrunkRow(const TVeskCustomRibbonChunk* Chunk, int Index, int Stage) {
  const TVeskCustomRibbonItem* I = Chunk->GetItem(Index);
  if (StageAction(I, Stage) == icaNone || Index == 0) return irFirst;
  const TVeskCustomRibbonItem* P = Chunk->GetItem(Index - 1);
  return P->Large() && StageAction(P, Stage) == icaNone ? irFirst : TVeskRibbonMetrics::RowAfter(P->Row());
}

// The row the item's top stands in at the stage (for a large item shown large, irFirst).
TItemRow StageRow(const TVeskCustomRibbonChunk* Chunk, int Index, int Stage) {
  const TVeskCustomRibbonItem* I = Chunk->GetItem(Index);
  if (I->Large()) return Stage == 0 ? irFirst : ShrunkRow(Chunk, Index, Stage);
  if (Stage == 0 || !(IsSplitRow(I->Row()) || IsSplitRow(I->CollapseToRow()))) return I->Row();
  return I->CollapseToRow();
}
}  // namespace

void TVeskRibbonMetrics::ArrangeChunkItems(TVeskCustomRibbonChunk* Chunk, int First, int Last) {
  if (!Chunk) return;
  // Large items get their rows through the setter; the lock keeps that from asking for a
  // layout pass in the middle of this one.
  const bool WasLocked = Chunk->TreeLocked();
  if (!WasLocked) Chunk->LockTree();
  struct TUnlock {
    TVeskCustomRibbonChunk* Chunk;
    ~TUnlock() {
      if (Chunk) Chunk->UnlockTree();
    }
  } Unlock{WasLocked ? nullptr : Chunk};

  constexpr int Stages = TVeskCustomRibbonItemMetrics::StageCount;
  const int B = GetChunkBandTop();
  const TRange R = ChildRange(Chunk, First, Last);
  // One pass: the items before the range only feed the running edges.
  TColumnState Columns[Stages];
  for (int K = 0; K <= R.Last; ++K) {
    TVeskCustomRibbonItem* I = Chunk->GetItem(K);
    TVeskCustomRibbonItemMetrics* M = I->Metrics();
    const bool Place = K >= R.First;
    if (Place) {
      // A large item's Row ends as its stage-2 row, which the next item's rules read.
      if (I->Large()) I->SetRow(ShrunkRow(Chunk, K, Stages - 1));
      for (int S = 0; S < Stages; ++S) M->StageTop[S] = B + RowOffset(StageRow(Chunk, K, S));
    }
    for (int S = 0; S < Stages; ++S) {
      const bool Large = IsLargeAtStage(I, S);
      const TItemRow Row = StageRow(Chunk, K, S);
      const int Before = Columns[S].Start(Large, Row);
      if (Place) M->StageLeft[S] = GroupStart(Chunk, K, Before);
      Columns[S].Placed(Large, Row, M->StageLeft[S] + M->StageWidth[S]);
    }
    if (Place) M->Left = M->StageLeft[0];
  }
}

int TVeskRibbonMetrics::PrevRight(const TVeskCustomRibbonChunk* Chunk, int Index, int Stage) const {
  TColumnState Column;
  for (int K = 0; K < Index; ++K) {
    const TVeskCustomRibbonItem* I = Chunk->GetItem(K);
    const bool Large = IsLargeAtStage(I, Stage);
    const TItemRow Row = StageRow(Chunk, K, Stage);
    Column.Start(Large, Row);
    Column.Placed(Large, Row, I->Metrics()->GetStageRect(Stage).Right);
  }
  return Column.Start(IsLargeAtStage(Chunk->GetItem(Index), Stage), StageRow(Chunk, Index, Stage));
}

// ---------------------------------------------------------------------------
// The collapse pass
// ---------------------------------------------------------------------------

namespace {
// A chunk whose metrics class is not a chunk metrics class has no button of its own: its
// narrowest form stands in for it.
int CollapsedWidthOf(const TVeskCustomRibbonChunk* Chunk) {
  TVeskCustomRibbonItemMetrics* M = Chunk->Metrics();
  if (auto* CM = As<TVeskRibbonChunkMetrics>(M)) return CM->CollapsedWidth;
  return M->StageWidth[2];
}
}  // namespace

namespace {
// The layout whose collapse pass is under way: its steps leave the items to the end of the
// pass. Layout runs on the user-interface thread only.
const TVeskRibbonMetrics* ApplyDeferredFor = nullptr;
}  // namespace

void TVeskRibbonMetrics::ChunkBandWidths(int& Full, int& Narrowest) const {
  Full = Narrowest = 0;
  const TVeskCustomRibbonTab* Tab = CurrentTab();
  if (!Tab || Tab->ChildCount() == 0) return;
  const int N = Tab->ChildCount();
  Full = Narrowest = ChunkGap * (N - 1);
  for (int K = 0; K < N; ++K) {
    const TVeskCustomRibbonChunk* Chunk = ChunkAt(Tab, K);
    const TVeskCustomRibbonItemMetrics* M = Chunk->Metrics();
    Full += M->StageWidth[0];
    Narrowest += Chunk->Collapsable() ? CollapsedWidthOf(Chunk) : M->StageWidth[2];
  }
}

int TVeskRibbonMetrics::ChunkBandMarginsWidth() { return ChunkBandMargins; }

void TVeskRibbonMetrics::SortCollapseOrder(int* Order, const int* Priority, int N) {
  // A gapped insertion sort: equal priorities do not necessarily keep their index order, and
  // the walk's order among default priorities follows from exactly this procedure.
  for (int Gap = std::max((N - 1) / 2, 1); Gap > 0; Gap /= 2)
    for (int K = 0; K <= N - 1 - Gap; ++K)
      for (int J = K; J >= 0 && Priority[Order[J]] > Priority[Order[J + Gap]]; J -= Gap)
        std::swap(Order[J], Order[J + Gap]);
}

void TVeskRibbonMetrics::CollapseChunks() {
  const TVeskCustomRibbonTab* Tab = CurrentTab();
  if (!Tab || Tab->ChildCount() == 0) return;
  const int N = Tab->ChildCount();
  const int Available = FRibbon->Width() - ChunkBandMargins;
  int Full = 0, Minimum = 0;
  ChunkBandWidths(Full, Minimum);
  if (Minimum >= Available) {
    // Even the narrowest forms overflow: show them all and let the right end go.
    for (int K = 0; K < N; ++K) CollapseFully(ChunkAt(Tab, K));
    return;
  }
  // The chunks' items take the stage their chunk ends in once, after the walks.
  struct TApplyAfter {
    TVeskRibbonMetrics* Self;
    const TVeskCustomRibbonTab* Tab;
    int N;
    ~TApplyAfter() {
      ApplyDeferredFor = nullptr;
      for (int K = 0; K < N; ++K) Self->ApplyStage(ChunkAt(Tab, K));
    }
  } ApplyAfter{this, Tab, N};
  ApplyDeferredFor = this;
  for (int K = 0; K < N; ++K) Expand(ChunkAt(Tab, K));
  if (Full <= Available) return;

  if (static_cast<int>(FOrder.size()) < N) {
    FOrder.resize(static_cast<size_t>(N));
    FPriority.resize(static_cast<size_t>(N));
  }
  for (int K = 0; K < N; ++K) {
    FOrder[static_cast<size_t>(K)] = K;
    FPriority[static_cast<size_t>(K)] = ChunkAt(Tab, K)->CollapsePriority();
  }
  SortCollapseOrder(FOrder.data(), FPriority.data(), N);

  // Highest priority value first; three walks take a chunk from full to its button.
  enum { Walks = 3 };
  int Total = Full;
  for (int Walk = 0; Walk < Walks; ++Walk)
    for (int K = N - 1; K >= 0; --K) {
      if (Total <= Available || Total <= Minimum) return;
      CollapseStep(ChunkAt(Tab, FOrder[static_cast<size_t>(K)]), Total);
    }
}

void TVeskRibbonMetrics::Expand(TVeskCustomRibbonChunk* Chunk) {
  TVeskCustomRibbonItemMetrics* M = Chunk->Metrics();
  M->Width = M->StageWidth[0];
  M->Stage = 0;
  Chunk->Collapsed = false;
  ApplyStage(Chunk);
}

void TVeskRibbonMetrics::CollapseFully(TVeskCustomRibbonChunk* Chunk) {
  TVeskCustomRibbonItemMetrics* M = Chunk->Metrics();
  if (Chunk->Collapsable()) {
    M->Width = CollapsedWidthOf(Chunk);
    Chunk->Collapsed = true;
  } else {
    M->Width = M->StageWidth[2];
  }
  M->Stage = 2;
  ApplyStage(Chunk);
}

void TVeskRibbonMetrics::CollapseStep(TVeskCustomRibbonChunk* Chunk, int& Total) {
  TVeskCustomRibbonItemMetrics* M = Chunk->Metrics();
  if (M->Stage < 2) {
    const int From = M->Stage;
    M->Stage = static_cast<uint8_t>(From + 1);
    Total -= M->StageWidth[From] - M->StageWidth[From + 1];
    M->Width = M->StageWidth[From + 1];
  } else if (Chunk->Collapsable() && !Chunk->Collapsed) {
    Chunk->Collapsed = true;
    const int Button = CollapsedWidthOf(Chunk);
    Total -= M->StageWidth[2] - Button;
    M->Width = Button;
  }
  ApplyStage(Chunk);
}

void TVeskRibbonMetrics::ApplyStage(TVeskCustomRibbonChunk* Chunk) {
  if (ApplyDeferredFor == this) return;
  // A collapsed chunk's items show in full in its popup.
  const int S = Chunk->Collapsed ? 0 : std::min<int>(Chunk->Metrics()->Stage, 2);
  for (int K = 0, N = Chunk->ChildCount(); K < N; ++K) {
    TVeskCustomRibbonItemMetrics* M = Chunk->GetItem(K)->Metrics();
    M->Width = M->StageWidth[S];
    M->Height = M->StageHeight[S];
    M->Left = M->StageLeft[S];
    M->Top = M->StageTop[S];
    M->Stage = static_cast<uint8_t>(S);
  }
}

}  // namespace vesk
