#pragma once
// The demo's constant colour tables: the cells of its three colour sets and the eight swatches
// of each colour scheme that the "Colors" list of Page Layout shows.

#include <VeskRibbon/Classes.h>

#include <array>

namespace vesk::demo {

struct TNamedColor {
  const char16_t* Name;
  TColor Color;
};

enum {
  StandardColorCount = 10,
  HighlightColCount = 5,
  HighlightRowCount = 3,
  ThemeColCount = 10,
  ThemeRowCount = 6,
  SchemeCount = 21,
  SchemeSwatchCount = 8,
};

/// An RGB colour as a TColor.
constexpr TColor Rgb(int R, int G, int B) { return TColor(R | (G << 8) | (B << 16)); }

/// "Dark Red" to "Purple", by column.
const std::array<TNamedColor, StandardColorCount>& StandardColorTable();
/// "Yellow" to "Black", by cell index Col + 5 x Row.
const std::array<TNamedColor, HighlightColCount * HighlightRowCount>& HighlightColorTable();

/// Colour and name of a theme-colour cell (Col 0..9, Row 0..5); false outside the grid.
bool ThemeColorInfo(int Col, int Row, TColor& Color, WideString& Name);
/// Colour and name of a standard-colour cell (the row is ignored); false outside the table.
bool StandardColorInfo(int Col, TColor& Color, WideString& Name);
/// Colour and name of a highlight cell; false outside the 5 x 3 grid.
bool HighlightColorInfo(int Col, int Row, TColor& Color, WideString& Name);

/// The eight swatches of colour scheme Index (0 "Office" .. 20 "Verve").
const std::array<TColor, SchemeSwatchCount>& SchemeSwatches(int Index);

}  // namespace vesk::demo
