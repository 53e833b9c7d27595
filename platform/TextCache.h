#pragma once
// Single lines of text shaped once: a text's advance width and its glyphs laid out for
// drawing are kept per font, device resolution and text, so measuring and painting the same
// caption again costs a lookup instead of a shaping run. A changed caption is another text, a
// changed font or scale another font slot; nothing needs to be told. Memory is bounded: past
// a number of texts or of characters held, everything is dropped and shaped anew on demand.
// Used from the user-interface thread only, as all painting is.

#include <VeskRibbon/Types.h>
#include <VeskRibbon/VeskExport.h>

#include <QtGlobal>

class QFont;
class QString;
class QPaintDevice;
class QPainter;

namespace vesk {

/// The text as shown with mnemonic prefixes: "&x" shows x, "&&" one ampersand.
VESK_PLATFORM_EXPORT QString WithoutPrefixes(const QString& Text);

namespace TextCache {

/// Limits of what is kept (texts and UTF-16 units over all fonts; font slots).
inline constexpr size_t MaxTexts = 4096;
inline constexpr size_t MaxUnits = size_t(1) << 20;
inline constexpr size_t MaxFonts = 16;

/// Horizontal advance of Text (at most its first MaxShownText units) in Font on Device
/// (nullptr: the screen), with mnemonic prefixes taken out when Prefix is set ("&x" shows x).
VESK_PLATFORM_EXPORT int Advance(const QFont& Font, const QPaintDevice* Device, const WideString& Text, bool Prefix);
/// Height of a line of Font on Device.
VESK_PLATFORM_EXPORT int LineHeight(const QFont& Font, const QPaintDevice* Device);
/// Draws Text on one line with its top-left corner at (X, Y) in the painter's current font,
/// pen and transform, from glyphs shaped once. Returns false, drawing nothing, for a text the
/// painter must lay out itself: one with a mnemonic '&' when Prefix is set.
VESK_PLATFORM_EXPORT bool DrawLine(QPainter& Painter, const WideString& Text, bool Prefix, int X, int Y);
/// Drops everything kept (for tests and after a system font change).
VESK_PLATFORM_EXPORT void Clear();
/// Texts held now (for tests of the bounds).
VESK_PLATFORM_EXPORT size_t Size();

}  // namespace TextCache

}  // namespace vesk
