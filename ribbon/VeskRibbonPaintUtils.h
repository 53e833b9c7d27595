#pragma once
// The drawing helpers' item-aware routines, reading what they need from ribbon items: item
// captions and the separators of a squeezed tab strip.

#include <VeskRibbon/VeskExport.h>
#include <VeskRibbon/VeskGraphUtils.h>

namespace vesk {

class TVeskCustomRibbonItem;
class TVeskRibbonBase;

/// What the caption routines read of the item: its caption, the ribbon's font (none when the
/// item is detached), its kind, whether it is effectively enabled, and its drop-down flags.
VESK_RIBBON_EXPORT TCaptionItem CaptionItemOf(const TVeskCustomRibbonItem* Item);

/// The caption on one line (see the plain-value routine); nothing for a nil or detached item.
VESK_RIBBON_EXPORT void DrawItemCaption(const TVeskCustomRibbonItem* Item, TGraphics& Graphics, const TRect& Rect);
/// The large two-line caption with its arrow; nothing for a nil or detached item.
VESK_RIBBON_EXPORT void DrawLargeCaption(const TVeskCustomRibbonItem* Item, TGraphics& Graphics, const TRect& Rect);
/// The separators between the ribbon's tabs while the tab strip is squeezed.
VESK_RIBBON_EXPORT void DrawTabSeparators(const TVeskRibbonBase* Ribbon, TGraphics& Graphics);

}  // namespace vesk
