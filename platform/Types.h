#pragma once
// Geometry, input and shortcut types shared by every layer.

#include <VeskRibbon/Classes.h>
#include <VeskRibbon/VeskExport.h>

#include <cstdint>

namespace vesk {

/// A point in pixels.
struct VESK_PLATFORM_EXPORT TPoint {
  int X = 0;
  int Y = 0;
  constexpr bool operator==(const TPoint&) const = default;
};

/// A size in pixels.
struct VESK_PLATFORM_EXPORT TSize {
  int cx = 0;
  int cy = 0;
  constexpr bool operator==(const TSize&) const = default;
};

/// A rectangle with exclusive right and bottom edges: it contains (x, y) when
/// Left <= x < Right and Top <= y < Bottom.
struct VESK_PLATFORM_EXPORT TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr bool Contains(TPoint P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
  constexpr TRect Offset(int DX, int DY) const { return {Left + DX, Top + DY, Right + DX, Bottom + DY}; }
  constexpr TRect Inflate(int DX, int DY) const { return {Left - DX, Top - DY, Right + DX, Bottom + DY}; }
  constexpr bool operator==(const TRect&) const = default;
};

/// The largest position or size, in pixels, that a window system shows. Geometry is clamped
/// to it where it enters (property setters), so that no sum of positions and sizes overflows.
inline constexpr int MaxCoord = 32767;
/// Value limited to -MaxCoord .. MaxCoord.
constexpr int ClampCoord(int64_t Value) {
  return static_cast<int>(Value < -MaxCoord ? -MaxCoord : Value > MaxCoord ? MaxCoord : Value);
}
/// The largest font height, in pixels, that text is measured and drawn in.
inline constexpr int MaxFontHeight = 2048;
/// Text is measured and drawn up to this many UTF-16 units: more never fits a window.
inline constexpr size_t MaxShownText = 32767;

constexpr TRect Rect(int Left, int Top, int Right, int Bottom) { return {Left, Top, Right, Bottom}; }
constexpr TRect Bounds(int Left, int Top, int Width, int Height) { return {Left, Top, Left + Width, Top + Height}; }
/// The overlap of two rectangles; empty (all zero) when they do not meet.
VESK_PLATFORM_EXPORT TRect IntersectRect(const TRect& A, const TRect& B);

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
VESK_ENUM_INFO(TMouseButton, "mbLeft", "mbRight", "mbMiddle")

enum class TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;
VESK_ENUM_INFO(TShiftStateFlag, "ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble")

// Recorded event arguments: "left", "right", "middle"; shift states as "[ssShift,ssCtrl]".
VESK_PLATFORM_EXPORT std::string FormatEventArg(TMouseButton Button);
VESK_PLATFORM_EXPORT std::string FormatEventArg(TShiftState Shift);
VESK_PLATFORM_EXPORT std::string FormatEventArg(TPoint P);
/// "Left Top Right Bottom".
VESK_PLATFORM_EXPORT std::string FormatEventArg(const TRect& R);

/// A key with modifiers: the low byte is the virtual key code, then scShift, scCtrl, scAlt bits.
using TShortCut = uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

using TMouseEvent = TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TContextPopupEvent = TEvent<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

}  // namespace vesk
