/*
 * Answers lookups into constant colour tables, so drawing and picking code can ask for a cell by
 * column and row. The theme, standard and highlight lookups check their range first, then copy a
 * colour and a display name into the caller's variables and return true; on a bad index they
 * return false and leave both variables as they were. The scheme lookup hands out a reference to a
 * whole row instead and throws on a bad index. The tables are compile-time constants, so the
 * functions share no changing state and can be called in any order.
 */
#include "DemoColors.h"

namespace vesk::demo {

// The returned reference points at a function-local static, so it stays valid for the whole run
// and callers may keep it or the Name pointers in it.
const std::array<TNamedColor, StandardColorCount>& StandardColorTable() {
  // The array index is the column, so moving an entry moves its cell. Too many entries fail to
  // compile, but too few compile silently and leave the last cells with a null Name and colour 0.
  static constexpr std::array<TNamedColor, StandardColorCount> Table = {{
      {u"Dark Red", Rgb(192, 0, 0)},
      {u"Red", Rgb(255, 0, 0)},
      {u"Orange", Rgb(255, 192, 0)},
      {u"Yellow", Rgb(255, 255, 0)},
      {u"Light Green", Rgb(146, 208, 80)},
      {u"Green", Rgb(0, 176, 80)},
      {u"Light Blue", Rgb(0, 176, 240)},
      {u"Blue", Rgb(0, 112, 192)},
      {u"Dark Blue", Rgb(0, 32, 96)},
      {u"Purple", Rgb(112, 48, 160)},
  }};
  return Table;
}

// The 15 cells are stored as one flat run, row after row, five to a row. Changing
// HighlightColCount alone would shift every cell after the first row.
const std::array<TNamedColor, HighlightColCount * HighlightRowCount>& HighlightColorTable() {
  static constexpr std::array<TNamedColor, HighlightColCount * HighlightRowCount> Table = {{
      {u"Yellow", Rgb(255, 255, 0)},
      {u"Bright Green", Rgb(0, 255, 0)},
      {u"Turquoise", Rgb(0, 255, 255)},
      {u"Pink", Rgb(255, 0, 255)},
      {u"Blue", Rgb(0, 0, 255)},
      {u"Red", Rgb(255, 0, 0)},
      {u"Dark Blue", Rgb(0, 0, 128)},
      {u"Teal", Rgb(0, 128, 128)},
      {u"Green", Rgb(0, 128, 0)},
      {u"Violet", Rgb(128, 0, 128)},
      {u"Dark Red", Rgb(128, 0, 0)},
      {u"Dark Yellow", Rgb(128, 128, 0)},
      {u"Gray-50%", Rgb(128, 128, 128)},
      {u"Gray-25%", Rgb(192, 192, 192)},
      {u"Black", Rgb(0, 0, 0)},
  }};
  return Table;
}

namespace {

// Indexed as [Row][Col]: row 0 holds the base colours and rows 1 to 5 their variants. The values
// are stored, not computed from the suffix percentages, so a changed base colour needs its five
// variants below edited by hand too.
constexpr TColor ThemeColorTable[ThemeRowCount][ThemeColCount] = {
    {Rgb(255, 255, 255), Rgb(0, 0, 0), Rgb(250, 243, 232), Rgb(31, 73, 125), Rgb(92, 131, 180),
     Rgb(192, 80, 77), Rgb(157, 187, 97), Rgb(128, 102, 160), Rgb(75, 172, 198), Rgb(245, 157, 86)},
    {Rgb(242, 242, 242), Rgb(127, 127, 127), Rgb(225, 218, 208), Rgb(210, 218, 229), Rgb(222, 230, 240),
     Rgb(242, 220, 219), Rgb(235, 241, 223), Rgb(229, 224, 236), Rgb(219, 238, 243), Rgb(253, 235, 221)},
    {Rgb(216, 216, 216), Rgb(89, 89, 89), Rgb(187, 182, 174), Rgb(165, 182, 203), Rgb(189, 205, 225),
     Rgb(229, 185, 183), Rgb(215, 227, 191), Rgb(204, 193, 217), Rgb(183, 221, 232), Rgb(251, 215, 187)},
    {Rgb(191, 191, 191), Rgb(63, 63, 63), Rgb(125, 121, 116), Rgb(120, 145, 177), Rgb(157, 180, 210),
     Rgb(217, 150, 148), Rgb(196, 214, 160), Rgb(178, 163, 198), Rgb(147, 205, 220), Rgb(249, 196, 153)},
    {Rgb(165, 165, 165), Rgb(38, 38, 38), Rgb(62, 60, 58), Rgb(23, 54, 93), Rgb(69, 98, 135),
     Rgb(144, 60, 57), Rgb(117, 140, 72), Rgb(96, 76, 120), Rgb(56, 129, 148), Rgb(183, 117, 64)},
    {Rgb(127, 127, 127), Rgb(12, 12, 12), Rgb(25, 24, 23), Rgb(15, 36, 62), Rgb(46, 65, 90),
     Rgb(96, 40, 38), Rgb(78, 93, 48), Rgb(64, 51, 80), Rgb(37, 86, 99), Rgb(122, 78, 43)},
};

// Rows 1 to 5 add a suffix: columns 0, 1 and 2 have their own, the accents share one list.
constexpr const char16_t* ThemeSuffixes[4][ThemeRowCount - 1] = {
    {u"Shade 95%", u"Shade 85%", u"Shade 75%", u"Shade 65%", u"Shade 50%"},
    {u"Tint 50%", u"Tint 65%", u"Tint 75%", u"Tint 85%", u"Tint 95%"},
    {u"Shade 90%", u"Shade 75%", u"Shade 50%", u"Shade 25%", u"Shade 10%"},
    {u"Tint 20%", u"Tint 40%", u"Tint 60%", u"Shade 75%", u"Shade 50%"},
};

// The position of a row is its scheme index; the names behind the rows are only comments.
// Inserting a scheme in the middle therefore renumbers all that follow, and SchemeCount must grow
// with the table.
constexpr std::array<TColor, SchemeSwatchCount> SchemeTable[SchemeCount] = {
    {Rgb(31, 73, 125), Rgb(238, 236, 225), Rgb(79, 129, 189), Rgb(192, 80, 77), Rgb(155, 187, 89),
     Rgb(128, 100, 162), Rgb(75, 172, 198), Rgb(247, 150, 70)},  // Office
    {Rgb(51, 51, 51), Rgb(229, 229, 229), Rgb(102, 102, 102), Rgb(153, 153, 153), Rgb(178, 178, 178),
     Rgb(81, 81, 81), Rgb(127, 127, 127), Rgb(192, 192, 192)},  // Grayscale
    {Rgb(105, 103, 109), Rgb(201, 194, 209), Rgb(206, 185, 102), Rgb(156, 176, 132), Rgb(107, 177, 201),
     Rgb(101, 133, 207), Rgb(126, 107, 201), Rgb(163, 121, 187)},  // Apex
    {Rgb(50, 50, 50), Rgb(227, 222, 209), Rgb(240, 127, 9), Rgb(159, 41, 54), Rgb(27, 88, 124),
     Rgb(78, 133, 66), Rgb(96, 72, 120), Rgb(193, 152, 89)},  // Aspect
    {Rgb(100, 107, 134), Rgb(197, 209, 215), Rgb(209, 99, 73), Rgb(204, 180, 0), Rgb(140, 173, 174),
     Rgb(140, 123, 112), Rgb(143, 176, 140), Rgb(209, 144, 73)},  // Civic
    {Rgb(70, 70, 70), Rgb(222, 245, 250), Rgb(45, 162, 191), Rgb(218, 31, 40), Rgb(235, 100, 27),
     Rgb(57, 99, 157), Rgb(71, 75, 120), Rgb(125, 60, 74)},  // Concourse
    {Rgb(74, 96, 110), Rgb(209, 225, 227), Rgb(121, 181, 176), Rgb(180, 188, 76), Rgb(183, 120, 81),
     Rgb(119, 106, 91), Rgb(182, 173, 118), Rgb(149, 174, 177)},  // Currency
    {Rgb(48, 53, 110), Rgb(255, 249, 229), Rgb(204, 71, 87), Rgb(255, 111, 97), Rgb(255, 149, 62),
     Rgb(248, 189, 82), Rgb(70, 166, 189), Rgb(84, 136, 188)},  // Deluxe
    {Rgb(105, 100, 100), Rgb(233, 229, 220), Rgb(211, 72, 23), Rgb(155, 45, 31), Rgb(145, 132, 133),
     Rgb(149, 98, 81), Rgb(133, 93, 93), Rgb(162, 142, 106)},  // Equity
    {Rgb(4, 97, 123), Rgb(219, 245, 249), Rgb(15, 111, 198), Rgb(0, 157, 217), Rgb(11, 208, 217),
     Rgb(16, 207, 155), Rgb(124, 202, 98), Rgb(165, 194, 73)},  // Flow
    {Rgb(103, 106, 85), Rgb(234, 235, 222), Rgb(114, 163, 118), Rgb(176, 204, 176), Rgb(168, 205, 215),
     Rgb(192, 190, 175), Rgb(206, 197, 151), Rgb(232, 183, 183)},  // Foundry
    {Rgb(119, 95, 85), Rgb(235, 221, 195), Rgb(148, 182, 210), Rgb(221, 128, 71), Rgb(165, 171, 129),
     Rgb(216, 178, 92), Rgb(123, 167, 157), Rgb(150, 140, 140)},  // Median
    {Rgb(78, 91, 111), Rgb(214, 236, 255), Rgb(127, 209, 59), Rgb(234, 21, 122), Rgb(254, 184, 10),
     Rgb(26, 179, 159), Rgb(0, 173, 220), Rgb(115, 138, 200)},  // Metro
    {Rgb(177, 63, 154), Rgb(244, 231, 237), Rgb(184, 61, 104), Rgb(172, 102, 187), Rgb(222, 108, 54),
     Rgb(249, 182, 57), Rgb(207, 109, 164), Rgb(250, 141, 61)},  // Opulent
    {Rgb(87, 95, 109), Rgb(255, 243, 157), Rgb(254, 134, 55), Rgb(117, 152, 217), Rgb(179, 44, 22),
     Rgb(245, 205, 45), Rgb(174, 186, 213), Rgb(119, 124, 132)},  // Oriel
    {Rgb(70, 70, 83), Rgb(221, 233, 236), Rgb(114, 124, 163), Rgb(159, 184, 205), Rgb(210, 218, 122),
     Rgb(250, 218, 122), Rgb(184, 132, 114), Rgb(142, 115, 106)},  // Origin
    {Rgb(79, 39, 28), Rgb(231, 222, 201), Rgb(56, 145, 167), Rgb(254, 184, 10), Rgb(195, 45, 46),
     Rgb(132, 170, 51), Rgb(150, 67, 5), Rgb(71, 90, 141)},  // Solstice
    {Rgb(59, 59, 59), Rgb(212, 210, 208), Rgb(110, 160, 176), Rgb(204, 175, 10), Rgb(141, 137, 164),
     Rgb(116, 133, 96), Rgb(158, 146, 115), Rgb(126, 132, 141)},  // Technic
    {Rgb(78, 59, 48), Rgb(251, 238, 201), Rgb(240, 162, 46), Rgb(165, 100, 78), Rgb(181, 139, 128),
     Rgb(195, 152, 109), Rgb(161, 149, 116), Rgb(193, 117, 41)},  // Trek
    {Rgb(66, 68, 86), Rgb(222, 222, 222), Rgb(83, 84, 138), Rgb(67, 128, 134), Rgb(160, 77, 163),
     Rgb(196, 101, 45), Rgb(139, 93, 61), Rgb(92, 146, 181)},  // Urban
    {Rgb(102, 102, 102), Rgb(210, 210, 210), Rgb(255, 56, 140), Rgb(228, 0, 89), Rgb(156, 0, 127),
     Rgb(104, 0, 127), Rgb(0, 91, 211), Rgb(0, 52, 158)},  // Verve
};

}  // namespace

// Builds the name from the column and, below row 0, a suffix. Column 4, row 1 gives "Accent 1,
// Tint 20%" with Rgb(222, 230, 240); column 0, row 0 gives plain "Text/Background 1".
bool ThemeColorInfo(int Col, int Row, TColor& Color, WideString& Name) {
  // Has to come before any indexing: the raw arrays below do no range checks of their own.
  if (Col < 0 || Col >= ThemeColCount || Row < 0 || Row >= ThemeRowCount) return false;
  // Columns 0 to 3 are the text and background colours, 4 to 9 the six accents.
  Name = Col <= 3 ? u"Text/Background " + IntToStr(Col + 1) : u"Accent " + IntToStr(Col - 3);
  // Column 3 is named as a text colour but takes its suffix from the accents' list, so column 3,
  // row 5 reads "Text/Background 4, Shade 50%". Row 0 has no suffix, hence Row - 1, which would be
  // -1 without the test. The WideString around the comma is needed because two character pointers
  // cannot be added.
  if (Row > 0) Name += WideString(u", ") + ThemeSuffixes[Col < 3 ? Col : 3][Row - 1];
  Color = ThemeColorTable[Row][Col];
  return true;
}

// Takes no row, since this set is a single line of cells. Column 3 gives "Yellow".
bool StandardColorInfo(int Col, TColor& Color, WideString& Name) {
  if (Col < 0 || Col >= StandardColorCount) return false;
  Color = StandardColorTable()[size_t(Col)].Color;
  Name = StandardColorTable()[size_t(Col)].Name;
  return true;
}

// Both coordinates are checked separately. Checking just the combined index would let column 5 of
// row 0 through as the first cell of row 1.
bool HighlightColorInfo(int Col, int Row, TColor& Color, WideString& Name) {
  if (Col < 0 || Col >= HighlightColCount || Row < 0 || Row >= HighlightRowCount) return false;
  // Row-major index: column 2, row 1 gives 2 + 5 x 1 = 7, which is "Teal".
  const TNamedColor& Cell = HighlightColorTable()[size_t(Col + HighlightColCount * Row)];
  Color = Cell.Color;
  Name = Cell.Name;
  return true;
}

// Returns a reference into the static table, so nothing is copied and the result never dangles.
const std::array<TColor, SchemeSwatchCount>& SchemeSwatches(int Index) {
  // There is no false to return here, so a bad index throws. Index 21 gives "Colour scheme index
  // 21 is outside 0..20".
  if (Index < 0 || Index >= SchemeCount)
    throw Exception(u"Colour scheme index " + IntToStr(Index) + u" is outside 0.." + IntToStr(SchemeCount - 1));
  return SchemeTable[Index];
}

}  // namespace vesk::demo
