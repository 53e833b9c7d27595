#pragma once
// Measuring shared by the item metrics and the painters: caption widths in the ribbon's font
// and the widths of an item's small and large forms.

#include <VeskRibbon/VeskExport.h>
#include <VeskRibbon/VeskRibbonBase.h>

namespace vesk {

class TCanvas;

/// Heights and least widths of the item forms, in pixels.
namespace RibbonSize {
enum : int {
  SmallItemHeight = 22,  ///< small items, tool items, check boxes, labels and tabs
  LargeItemHeight = 66,  ///< large items and large separators
  ChunkHeight = 86,
  MinLargeItemWidth = 42,  ///< also of a chunk and of a collapsed chunk button
  LargeCaptionArrowReserve = 8  ///< room for the drop arrow on a large caption's second line
};
}  // namespace RibbonSize

/// Width and height in pixels of the item's Caption as one line. When the item belongs to a
/// ribbon, the canvas takes the ribbon's font first.
VESK_RIBBON_EXPORT TSize MeasureCaption(const TVeskCustomRibbonItem* Item, TCanvas* Canvas);

/// Width in pixels of the caption as a large item shows it: one line without a space, else
/// the wider of the two split lines, the second one with room for the drop arrow when the item
/// shows one (always for chunks).
VESK_RIBBON_EXPORT int MeasureLargeCaption(const TVeskCustomRibbonItem* Item, TCanvas* Canvas);

/// Width in pixels of the item's small form showing Options.
VESK_RIBBON_EXPORT int SmallItemWidth(const TVeskCustomRibbonItem* Item, TCanvas* Canvas, TItemDisplayOptions Options);

/// Width in pixels of the item's large form (image above, caption below).
VESK_RIBBON_EXPORT int LargeItemWidth(const TVeskCustomRibbonItem* Item, TCanvas* Canvas);

/// Width and height of Text in the canvas's current font. Widths measured outside painting
/// are remembered per font, so a layout pass measures each caption once per font change
/// rather than once per pass.
VESK_RIBBON_EXPORT TSize CanvasTextExtent(TCanvas* Canvas, const WideString& Text);

}  // namespace vesk
