#pragma once
// Pictures of drawings kept by a key and the device place they were drawn at: a drawing
// painted once is copied from then on. One store, bounded in pixels, holds two kinds: pictures
// of drawings that cover their whole rectangle with opaque colours (what lay under them does
// not matter), and pictures of drawings over what lay under them, kept with those pixels and
// copied only over the same pixels.

#include <VeskRibbon/Types.h>
#include <VeskRibbon/VeskExport.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vesk {

class TCanvas;

using TPictureKey = std::vector<uint32_t>;

/// What paints a part: a reference to any callable taking (TCanvas*, const TRect&), used only
/// during the call it is passed to (nothing is copied or allocated on the paint path).
class VESK_PLATFORM_EXPORT TPicturePaint {
public:
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TPicturePaint> &&
                                              std::is_invocable_v<F&, TCanvas*, const TRect&>>>
  TPicturePaint(F&& Paint)
      : FPaint(const_cast<void*>(static_cast<const void*>(std::addressof(Paint)))),
        FCall([](void* P, TCanvas* Canvas, const TRect& Rect) { (*static_cast<std::remove_reference_t<F>*>(P))(Canvas, Rect); }) {}

  void operator()(TCanvas* Canvas, const TRect& Rect) const { FCall(FPaint, Canvas, Rect); }

private:
  void* FPaint;
  void (*FCall)(void*, TCanvas*, const TRect&);
};

/// Draws into Rect on Canvas what Paint draws there. Paint must draw the same picture for the
/// same Key on the same device pixels, whatever lies under it, covering every pixel of Rect
/// with an opaque colour and none outside it; the first call paints into a picture (on a canvas
/// of its own placed on the same device pixels), later ones with that key at that place copy
/// it. A drawing that leaves a pixel clear, a canvas that does not draw in whole device pixels
/// onto an image, drawing with another composition mode or an opacity, or a canvas not
/// painting gets Paint on the canvas itself. Key holds any words that tell the pictures apart.
VESK_PLATFORM_EXPORT void DrawOpaqueCached(TCanvas* Canvas, const TRect& Rect, TPictureKey Key, const TPicturePaint& Paint);

/// Draws into Rect on Canvas what Paint draws there over what lies under it. Paint must draw
/// the same for the same Key on the same device pixels and nothing outside Rect. A call that
/// paints the whole of Rect keeps the pixels it found there and the pixels it left; a later
/// call with that key at that place, where the part of Rect being painted holds the same
/// pixels as before, copies that part of the picture instead of painting; nothing is drawn
/// when Rect misses the area being painted (the canvas's clip rectangle). Canvases that do not
/// draw in whole device pixels onto an image, or drawing with another composition mode or an
/// opacity, always get Paint.
VESK_PLATFORM_EXPORT void DrawCached(TCanvas* Canvas, const TRect& Rect, TPictureKey Key, const TPicturePaint& Paint);

/// Draws into Rect on Canvas what Paint draws there, for a drawing that only stretches with
/// its width: whatever the width, its first LeftKeep and last RightKeep columns are the same,
/// and every column between them is the same. Paint draws at the width it is given and is
/// painted once per key, height and device place at its narrowest (LeftKeep + 1 + RightKeep
/// columns); any width is then made from that picture, so a window resized keeps one picture
/// instead of painting and keeping one per width. The rest is as DrawOpaqueCached (a drawing
/// that leaves a pixel clear, a width no wider than the narrowest, or a canvas the picture
/// cannot be copied onto gets Paint on the canvas itself). Ends wider than MaxStretchKeep
/// are painted every time.
VESK_PLATFORM_EXPORT void DrawStretchedCached(TCanvas* Canvas, const TRect& Rect, TPictureKey Key, int LeftKeep, int RightKeep,
                         const TPicturePaint& Paint);
inline constexpr int MaxStretchKeep = 4096;

/// A key of these first words with room for what is usually appended (a caption and a font
/// name) and for the place the store adds, so that building and looking it up allocates once.
VESK_PLATFORM_EXPORT TPictureKey NewPictureKey(std::initializer_list<uint32_t> Words);

/// Appends Text to Key: its length, then one word per UTF-16 unit.
VESK_PLATFORM_EXPORT void AppendToKey(TPictureKey& Key, std::u16string_view Text);

/// Drops every picture kept (after the colour scheme changed, or for tests).
VESK_PLATFORM_EXPORT void DropPictures();

/// Limits of what is kept: pixels over all pictures (a picture over pixels counts twice), the
/// number of pictures, and the largest picture; larger drawings are always painted.
inline constexpr int64_t MaxPicturePixels = int64_t(4) << 20;
inline constexpr size_t MaxPictureCount = 4096;
inline constexpr int64_t MaxPictureArea = int64_t(512) * 512;

/// Pixels held now (for tests of the bounds).
VESK_PLATFORM_EXPORT int64_t PicturePixels();

}  // namespace vesk
