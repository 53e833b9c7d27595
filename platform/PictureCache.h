#pragma once
// Pictures of drawings that cover their whole rectangle with opaque colours, kept by a key: a
// drawing painted once is copied from then on.

#include "Types.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vesk {

class TCanvas;

/// Draws into Rect on Canvas what Paint draws there. Paint must draw the same picture for the
/// same Key on the same device pixels, whatever lies under it, covering every pixel of Rect
/// with an opaque colour and none outside it; the first call paints into a picture (on a canvas of its own placed
/// on the same device pixels), later ones with that key at that place copy it. A picture with
/// a pixel left clear, a canvas that does not draw in whole device pixels, or a canvas not
/// painting gets Paint on the canvas itself. Key holds any words that tell the pictures apart.
/// A bounded number of pictures is kept.
void DrawOpaqueCached(TCanvas* Canvas, const TRect& Rect, std::vector<uint32_t> Key,
                      const std::function<void(TCanvas* Canvas, const TRect& Rect)>& Paint);

}  // namespace vesk
