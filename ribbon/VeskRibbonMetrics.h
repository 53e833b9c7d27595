#pragma once
// Layout: the metrics companion of every item kind, and the layout object that places tabs,
// toolbar items, chunks and chunk items and collapses chunks when the ribbon is too narrow.
//
// Sections: item metrics · TVeskRibbonMetrics (measuring, arranging, column rules, collapse).

#include <VeskRibbon/VeskExport.h>
#include <VeskRibbon/VeskRibbonBase.h>

#include <algorithm>
#include <vector>

namespace vesk {

// ---------------------------------------------------------------------------
// Item metrics
// ---------------------------------------------------------------------------

/// Command items in chunks: a small or a large form, with the width and height of each stage.
class VESK_RIBBON_EXPORT TVeskRibbonItemMetrics : public TVeskCustomRibbonItemMetrics {
  VESK_COMPANION(TVeskRibbonItemMetrics, TVeskCustomRibbonItemMetrics, TVeskCustomRibbonItemMetrics)
public:
  void Calculate(TCanvas* Canvas, int MaxWidth) override;

protected:
  using TVeskCustomRibbonItemMetrics::TVeskCustomRibbonItemMetrics;
};

/// Quick-access toolbar items: always the small form; the stages are not used.
class VESK_RIBBON_EXPORT TVeskRibbonToolItemMetrics : public TVeskCustomRibbonItemMetrics {
  VESK_COMPANION(TVeskRibbonToolItemMetrics, TVeskCustomRibbonItemMetrics, TVeskCustomRibbonItemMetrics)
public:
  void Calculate(TCanvas* Canvas, int MaxWidth) override;

protected:
  using TVeskCustomRibbonItemMetrics::TVeskCustomRibbonItemMetrics;
};

/// Tabs: StageWidth[0] is the natural width; Width is limited by MaxWidth (but not below
/// MinWidth) and 0 when hidden.
class VESK_RIBBON_EXPORT TVeskRibbonTabMetrics : public TVeskCustomRibbonItemMetrics {
  VESK_COMPANION(TVeskRibbonTabMetrics, TVeskCustomRibbonItemMetrics, TVeskCustomRibbonItemMetrics)
public:
  /// The caption is drawn between these margins of the tab's edges, and cut there.
  static constexpr int CaptionClipMargin = 5;

  void Calculate(TCanvas* Canvas, int MaxWidth) override;
  /// The caption does not fit between the clip margins at the current width: it ends in an
  /// ellipsis, and the tab's tooltip gives it whole.
  bool CaptionCut() const { return CaptionWidth > Width - 2 * CaptionClipMargin; }

  /// Width in pixels of the caption's text.
  int CaptionWidth = 0;
  /// The narrowest the tab is made: its first letter and an ellipsis (at most its natural width).
  int MinWidth = 0;

protected:
  using TVeskCustomRibbonItemMetrics::TVeskCustomRibbonItemMetrics;
};

/// Chunks: stage widths from the items' arranged stage rectangles, so a chunk is measured after
/// its items have been measured and arranged; also the width of its collapsed button.
class VESK_RIBBON_EXPORT TVeskRibbonChunkMetrics : public TVeskCustomRibbonItemMetrics {
  VESK_COMPANION(TVeskRibbonChunkMetrics, TVeskCustomRibbonItemMetrics, TVeskCustomRibbonItemMetrics)
public:
  void Calculate(TCanvas* Canvas, int MaxWidth) override;

  /// Width in pixels of the chunk shown as one collapsed button.
  int CollapsedWidth = 0;

protected:
  using TVeskCustomRibbonItemMetrics::TVeskCustomRibbonItemMetrics;
};

/// Separators: 0 wide where they would separate nothing.
class VESK_RIBBON_EXPORT TVeskRibbonSeparatorMetrics : public TVeskCustomRibbonItemMetrics {
  VESK_COMPANION(TVeskRibbonSeparatorMetrics, TVeskCustomRibbonItemMetrics, TVeskCustomRibbonItemMetrics)
public:
  void Calculate(TCanvas* Canvas, int MaxWidth) override;

protected:
  using TVeskCustomRibbonItemMetrics::TVeskCustomRibbonItemMetrics;
};

class VESK_RIBBON_EXPORT TVeskRibbonCheckBoxMetrics : public TVeskCustomRibbonItemMetrics {
  VESK_COMPANION(TVeskRibbonCheckBoxMetrics, TVeskCustomRibbonItemMetrics, TVeskCustomRibbonItemMetrics)
public:
  void Calculate(TCanvas* Canvas, int MaxWidth) override;

protected:
  using TVeskCustomRibbonItemMetrics::TVeskCustomRibbonItemMetrics;
};

class VESK_RIBBON_EXPORT TVeskRibbonLabelMetrics : public TVeskCustomRibbonItemMetrics {
  VESK_COMPANION(TVeskRibbonLabelMetrics, TVeskCustomRibbonItemMetrics, TVeskCustomRibbonItemMetrics)
public:
  void Calculate(TCanvas* Canvas, int MaxWidth) override;

protected:
  using TVeskCustomRibbonItemMetrics::TVeskCustomRibbonItemMetrics;
};

// ---------------------------------------------------------------------------
// TVeskRibbonMetrics
// ---------------------------------------------------------------------------

/// Lays the whole ribbon out. Measuring fills every item's stage sizes, arranging their
/// positions, and the collapse pass picks a stage per chunk of the current tab. Ranges are
/// child indices; Last = -1 means the last child. The ribbon creates it through
/// GetRibbonMetricsClass.
class VESK_RIBBON_EXPORT TVeskRibbonMetrics : public TObject {
  VESK_CLASS(TVeskRibbonMetrics, TObject)
public:
  /// Tops of the item rows below the chunk band top, by TItemRow.
  static constexpr int RowOffsets[] = {2, 24, 46, 10, 39};

  explicit TVeskRibbonMetrics(TVeskRibbonBase* ARibbon) : FRibbon(ARibbon) {}
  TVeskRibbonBase* Ribbon() const { return FRibbon; }

  virtual void Measure(TRibbonLayoutParts Parts, TCanvas* Canvas);
  /// The steps that depend on the control's width, for items already measured and arranged:
  /// tab widths and places, toolbar places, the collapse pass and chunk places.
  virtual void FitToWidth(TCanvas* Canvas);
  virtual void Arrange(TRibbonLayoutParts Parts);
  virtual void MeasureTabs(TCanvas* Canvas, int First, int Last, int MaxWidth);
  virtual void MeasureToolbarItems(TCanvas* Canvas, int First, int Last);
  /// Measures the chunks of the current tab in the range, then runs the collapse pass.
  virtual void MeasureChunks(TCanvas* Canvas, int First, int Last);
  virtual void MeasureChunkItems(TCanvas* Canvas, int FirstChunk, int LastChunk, int FirstItem, int LastItem);
  virtual void ArrangeTabs(int First, int Last);
  virtual void ArrangeToolbarItems(int First, int Last);
  virtual void ArrangeChunks(int First, int Last);
  /// Computes every stage position of the chunk's items (and the large items' rows).
  virtual void ArrangeChunkItems(TVeskCustomRibbonChunk* Chunk, int First, int Last);

  /// Picks a stage for every chunk of the current tab so that the chunks fit the control's
  /// width where they can. Selects precomputed widths only: it never measures text and, once
  /// its buffers have grown to the number of chunks, never allocates.
  virtual void CollapseChunks();
  /// Widths of the current tab's chunks side by side, gaps included: every chunk in its
  /// widest form, and every chunk in its narrowest (0 and 0 without chunks).
  void ChunkBandWidths(int& Full, int& Narrowest) const;
  /// Left and right margins of the chunk band together.
  static int ChunkBandMarginsWidth();
  virtual void Expand(TVeskCustomRibbonChunk* Chunk);
  virtual void CollapseFully(TVeskCustomRibbonChunk* Chunk);
  /// One collapse step of the chunk; Total is the running width of all chunks.
  virtual void CollapseStep(TVeskCustomRibbonChunk* Chunk, int& Total);
  /// Copies the stage the chunk shows (stage 0 when collapsed) into its items' rectangles.
  virtual void ApplyStage(TVeskCustomRibbonChunk* Chunk);

  /// Top of the chunk band: below the tab strip while tabs or the toolbar show.
  int GetChunkBandTop() const;
  /// The current tab when TabIndex names a tab and that tab is visible, else nullptr.
  TVeskCustomRibbonTab* CurrentTab() const;
  /// Sum of the toolbar items' current widths.
  int ToolbarWidth() const;
  /// Room left of the toolbar for tabs.
  int TabSpace() const;
  /// The width each visible tab may take at most, or -1 without visible tabs: the largest
  /// with which the tabs fit the tab space, each at its natural width when that is narrower
  /// and at its minimum when that is wider (0 when even their minimums do not fit). Tabs
  /// narrower than their share so keep their width and the wider ones share the rest.
  int TabLimit() const;
  /// Gives every tab its width under TabLimit, from the widths its last measure left.
  virtual void FitTabs();

  // Scrolling. When the tabs at their narrowest overflow the tab strip, or the chunks at their
  // narrowest the chunk band, arrow buttons at the strip's or band's ends scroll it; its
  // content shows between them, moved Offset pixels to the left.
  enum class TScrollPart : uint8_t { spTabs, spChunks };
  struct TScrollBand {
    TRect Back;     // the arrow that scrolls back (to the left); empty while all fits
    TRect Forward;  // the arrow that scrolls on (to the right)
    TRect View;     // where the content shows between the arrows
    int Offset = 0;  // how far the content is moved: Wanted, as far as the band's width allows
    int Wanted = 0;  // the offset the user scrolled to; kept while the window resizes, so a
                     // width gone away from and back to gives the same layout again
    int Extent = 0;  // the content's width
    bool Overflows() const { return !Back.IsEmpty(); }
    /// Everything fits: no arrows, no offset, but the offset scrolled to is kept.
    void Fits() {
      const int Kept = Wanted;
      *this = {};
      Wanted = Kept;
    }
    int MaxOffset() const { return std::max(0, Extent - View.Width()); }
    bool CanScroll(int Direction) const {
      return Overflows() && (Direction < 0 ? Offset > 0 : Offset < MaxOffset());
    }
  };
  static constexpr int ScrollArrowWidth = 13;
  const TScrollBand& Scroll(TScrollPart Part) const { return Part == TScrollPart::spTabs ? FTabScroll : FChunkScroll; }
  /// Scrolls the part by one tab or chunk: back (Direction < 0) until the one cut at the left
  /// shows whole, else on until the one cut at the right does; false when it cannot.
  bool ScrollBy(TScrollPart Part, int Direction);
  /// Scrolls so that Item (a visible tab, or a chunk of the current tab) shows whole, or from
  /// its left edge when it is wider than the view; false when nothing moved.
  bool ScrollIntoView(const TVeskCustomRibbonItem* Item);
  /// The arrow button at P (control pixels): its part and direction; false over none.
  bool ScrollArrowAt(TPoint P, TScrollPart& Part, int& Direction) const;

  // Column rules of a chunk's items (Index is the item's index in the chunk).
  static bool IsLargeAtStage(const TVeskCustomRibbonItem* X, int Stage);
  /// The right edge the item starts after in the stage, -1 in the first column: the largest
  /// right edge among the earlier items in its row (the row it takes in that stage), of every
  /// earlier large item, and of everything before it when it is large or when it switches
  /// between the three normal rows and the two split rows. ArrangeChunkItems computes the same
  /// in its single pass.
  int PrevRight(const TVeskCustomRibbonChunk* Chunk, int Index, int Stage) const;
  int GroupStart(const TVeskCustomRibbonChunk* Chunk, int Index, int R) const;
  /// The row a shrinking large item takes below an item in Row.
  static TItemRow RowAfter(TItemRow Row);

  /// Sorts Order (N chunk indices) ascending by Priority[index] with a gapped insertion whose
  /// order among equal priorities the collapse walk depends on.
  static void SortCollapseOrder(int* Order, const int* Priority, int N);

private:
  TVeskRibbonBase* FRibbon;
  // Buffers of the collapse pass, kept from pass to pass.
  std::vector<int> FOrder;
  std::vector<int> FPriority;
  TScrollBand FTabScroll;
  TScrollBand FChunkScroll;
  const TVeskCustomRibbonItem* FChunkScrollTab = nullptr;  // the tab whose chunks FChunkScroll scrolls
};

}  // namespace vesk
