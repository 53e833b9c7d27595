#pragma once
// Caption text rules shared by measuring and painting.

#include <VeskRibbon/Classes.h>
#include <VeskRibbon/VeskExport.h>

namespace vesk {

/// The two lines of a large item's caption.
struct VESK_PAINT_EXPORT TCaptionLines {
  WideString First;
  WideString Second;
};

/// Splits a caption that contains a space into two lines at the first space from the middle
/// onwards (or, failing that, the last space before the middle); the space itself is dropped.
/// A caption without a space comes back whole in First.
VESK_PAINT_EXPORT TCaptionLines SplitCaption(const WideString& S);

}  // namespace vesk
