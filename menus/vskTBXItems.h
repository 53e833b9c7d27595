#pragma once
// The special items of the ribbon's drop-down menus: a submenu with the ribbon's popup outline,
// a table-size selector, a theme-colour grid, a colour palette, title rows, a size grip, a
// list with hot and checked rows, colour items with automatic and no-colour variants, and
// separators that can span the whole menu width. Each paints through the current theme and
// the grid and grip colour slots.

#include <VeskRibbon/TBXItems.h>
#include <VeskRibbon/TBXLists.h>
#include <VeskRibbon/TBXToolPals.h>
#include <VeskRibbon/VeskExport.h>

namespace vesk {

/// Reports a cell of a grid; -1 marks no cell.
using TSizeChangedEvent = TEvent<void(TObject* Sender, int ACol, int ARow)>;

/// A submenu item whose submenu window has the cut-corner outline of the drop menu.
class VESK_MENUS_EXPORT TvskSubmenuItem : public TTBXSubmenuItem {
  VESK_COMPONENT(TvskSubmenuItem, TTBXSubmenuItem)
public:
  TTBPopupWindowClass GetPopupWindowClass() const override;

protected:
  using TTBXSubmenuItem::TTBXSubmenuItem;
};

// ---------------------------------------------------------------------------
// Grids
// ---------------------------------------------------------------------------

/// A grid of empty cells for choosing a table size: the cells up to the one under the pointer
/// are highlighted, and OnSizeChanged reports that cell as the pointer moves.
class VESK_MENUS_EXPORT TvskTableSizeSelector : public TTBXCustomToolPalette {
  VESK_COMPONENT(TvskTableSizeSelector, TTBXCustomToolPalette)
public:
  int CellSize() const { return FCellSize; }
  void SetCellSize(int Value);
  TSize GetCellSize() const override { return {FCellSize + 1, FCellSize + 1}; }
  TTBItemViewerClass GetItemViewerClass(TTBView* View) const override;
  TSizeChangedEvent OnSizeChanged;

protected:
  using TTBXCustomToolPalette::TTBXCustomToolPalette;

private:
  int FCellSize = 18;
};

class VESK_MENUS_EXPORT TvskTableSizeSelectorViewer : public TTBXToolViewer {
public:
  using TTBXToolViewer::TTBXToolViewer;
  TvskTableSizeSelector* Selector() const { return static_cast<TvskTableSizeSelector*>(Item()); }
  void CalcCellSize(TCanvas* Canvas, int& AWidth, int& AHeight) const override;
  void CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) override;
  /// A cell's square, from (L + 3, T + 2) with a pixel between neighbours.
  TRect GetCellBounds(const TRect& ClientAreaRect, TTBCell Place) const override;
  /// The highlighted region up to the cell, one row taller.
  TRect GetCellRect(const TRect& ClientAreaRect, TTBCell Cell) const override;
  void Paint(TCanvas* Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed,
             bool UseDisabledShadow) override;
  void MouseMove(int X, int Y) override;
  void MouseDown(TShiftState Shift, int X, int Y, bool& Handled) override;
  void Leaving() override;

private:
  void ReportSize(int ACol, int ARow);
};

/// A grid of theme colours: row 0 apart, the other rows touching as columns of shades.
class VESK_MENUS_EXPORT TvskThemeColors : public TTBXColorPalette {
  VESK_COMPONENT(TvskThemeColors, TTBXColorPalette)
public:
  int CellSize() const { return FCellSize; }
  void SetCellSize(int Value);
  TSize GetImageSize() const override { return {FCellSize, FCellSize}; }
  /// Every cell of the grid counts, also one of clNone.
  bool IsCellVisible(TTBCell Cell) const override { return InGrid(Cell); }
  TTBItemViewerClass GetItemViewerClass(TTBView* View) const override;

protected:
  using TTBXColorPalette::TTBXColorPalette;

private:
  int FCellSize = 13;
};

class VESK_MENUS_EXPORT TvskThemeColorsViewer : public TTBXToolViewer {
public:
  using TTBXToolViewer::TTBXToolViewer;
  TvskThemeColors* Grid() const { return static_cast<TvskThemeColors*>(Item()); }
  void CalcCellSize(TCanvas* Canvas, int& AWidth, int& AHeight) const override;
  void CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) override;
  /// Row 0 at T + 2, the others from T + 7 + r * CellSize, touching.
  TRect GetCellBounds(const TRect& ClientAreaRect, TTBCell Place) const override;
  void Paint(TCanvas* Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed,
             bool UseDisabledShadow) override;
};

/// A colour palette with framed cells of CellSize pixels; cells of clNone are left out.
class VESK_MENUS_EXPORT TvskColorPalette : public TTBXColorPalette {
  VESK_COMPONENT(TvskColorPalette, TTBXColorPalette)
public:
  int CellSize() const { return FCellSize; }
  void SetCellSize(int Value);
  TSize GetImageSize() const override { return {FCellSize, FCellSize}; }
  TTBItemViewerClass GetItemViewerClass(TTBView* View) const override;

protected:
  using TTBXColorPalette::TTBXColorPalette;

private:
  int FCellSize = 13;
};

class VESK_MENUS_EXPORT TvskColorPaletteViewer : public TTBXToolViewer {
public:
  using TTBXToolViewer::TTBXToolViewer;
  TvskColorPalette* Grid() const { return static_cast<TvskColorPalette*>(Item()); }
  void CalcCellSize(TCanvas* Canvas, int& AWidth, int& AHeight) const override;
  void CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) override;
  TRect GetCellBounds(const TRect& ClientAreaRect, TTBCell Place) const override;
  /// A cell that is not shown takes no room: the shown cells of a row fill its places from the
  /// left.
  TTBCell CellAtPlace(TTBCell Place) const override;
  TTBCell PlaceOfCell(TTBCell Cell) const override;
  void Paint(TCanvas* Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed,
             bool UseDisabledShadow) override;
};

// ---------------------------------------------------------------------------
// Title, size grip, resize list
// ---------------------------------------------------------------------------

/// A bold caption on a band across the popup; cannot be selected, clicks pass through.
class VESK_MENUS_EXPORT TvskTitleItem : public TTBCustomItem {
  VESK_COMPONENT(TvskTitleItem, TTBCustomItem)
public:
  const WideString& Caption() const { return FTitle; }
  /// Repaints the title without resizing its popup.
  void SetCaption(const WideString& Value);
  TTBItemViewerClass GetItemViewerClass(TTBView* View) const override;

protected:
  explicit TvskTitleItem(TComponent* AOwner);

private:
  WideString FTitle;
};

class VESK_MENUS_EXPORT TvskTitleItemViewer : public TTBItemViewer {
public:
  using TTBItemViewer::TTBItemViewer;
  void CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) override;
  WideString GetCaptionText() const override;
  void Paint(TCanvas* Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed,
             bool UseDisabledShadow) override;
};

class TvskResizeList;

/// The grip row under a resize list: dots in its corner (CornerGrip) or across its middle.
/// Dragging it (its corner square with CornerGrip) resizes ItemToResize by whole rows, from
/// one row to what the screen's work area holds below the menu, and with CornerGrip widens
/// it too; the list keeps the size (MaxVisibleItems, MinWidth) for the next opening.
class VESK_MENUS_EXPORT TvskSizeGripItem : public TTBCustomItem {
  VESK_COMPONENT(TvskSizeGripItem, TTBCustomItem)
public:
  bool CornerGrip() const { return FCornerGrip; }
  void SetCornerGrip(bool Value);
  TvskResizeList* ItemToResize() const { return FItemToResize; }
  void SetItemToResize(TvskResizeList* Value);
  TTBItemViewerClass GetItemViewerClass(TTBView* View) const override;
  void Notification(TComponent* Component, TOperation Operation) override;

protected:
  explicit TvskSizeGripItem(TComponent* AOwner);

private:
  bool FCornerGrip = true;
  TvskResizeList* FItemToResize = nullptr;
};

class VESK_MENUS_EXPORT TvskSizeGripItemViewer : public TTBItemViewer {
public:
  using TTBItemViewer::TTBItemViewer;
  void CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) override;
  WideString GetCaptionText() const override { return {}; }
  /// While dragging, the sizing cursor wherever the pointer is.
  TCursor GetCursor(TPoint P) override;
  void Paint(TCanvas* Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed,
             bool UseDisabledShadow) override;
  void MouseDown(TShiftState Shift, int X, int Y, bool& Handled) override;
  void MouseMove(int X, int Y) override;
  void MouseUp(int X, int Y, bool& Handled) override;
  bool Dragging() const override { return FDragging; }

private:
  TPoint ToScreen(int X, int Y) const;
  bool FDragging = false;
  TPoint FStart;        // screen point of the press
  int FStartRows = 1;   // rows the list showed then
  int FStartWidth = 0;  // and its width
  int FMaxRows = 1;     // what the work area below the menu holds
  int FMaxWidth = 0;
  int FRowHeight = 1;
};

/// A string list whose rows are ItemHeight pixels high and show the hot face only while the
/// list is the selected item of its popup.
class VESK_MENUS_EXPORT TvskResizeList : public TTBXStringList {
  VESK_COMPONENT(TvskResizeList, TTBXStringList)
public:
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value);
  /// True while the list is the selected item of its popup.
  bool Hover() const { return FHover; }
  void SetHover(bool Value) { FHover = Value; }
  int GetItemHeight(TCanvas* Canvas) override;
  void DrawItem(TCanvas* Canvas, TTBXCustomListViewer* Viewer, const TRect& ARect, int Index, int HoverIndex) override;
  TTBItemViewerClass GetItemViewerClass(TTBView* View) const override;

protected:
  using TTBXStringList::TTBXStringList;

private:
  int FItemHeight = 22;
  bool FHover = false;
};

class VESK_MENUS_EXPORT TvskResizeListViewer : public TTBXCustomListViewer {
public:
  using TTBXCustomListViewer::TTBXCustomListViewer;
  /// Measuring clears the list's hover flag; a list measured again while it is the selected
  /// item of its popup (a theme change with the menu open) keeps its hot row.
  void CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) override;
  void Entering(TTBItemViewer* OldSelected) override;
  void Leaving() override;
};

// ---------------------------------------------------------------------------
// Colour item, separator
// ---------------------------------------------------------------------------

/// A colour item whose sample shows AutomaticColor (Automatic), nothing (NoColor) or Color.
class VESK_MENUS_EXPORT TvskColorItem : public TTBXColorItem {
  VESK_COMPONENT(TvskColorItem, TTBXColorItem)
public:
  bool Automatic() const { return FAutomatic; }
  void SetAutomatic(bool Value);
  TColor AutomaticColor() const { return FAutomaticColor; }
  void SetAutomaticColor(TColor Value);
  bool NoColor() const { return FNoColor; }
  void SetNoColor(bool Value);
  TTBItemViewerClass GetItemViewerClass(TTBView* View) const override;

protected:
  using TTBXColorItem::TTBXColorItem;

private:
  bool FAutomatic = false;
  TColor FAutomaticColor = clNone;
  bool FNoColor = false;
};

class VESK_MENUS_EXPORT TvskColorItemViewer : public TTBXColorItemViewer {
public:
  using TTBXColorItemViewer::TTBXColorItemViewer;
  TSize ImageSize() const override { return {16, 16}; }
  void DrawItemImage(TCanvas* Canvas, const TRect& ImageRect, const TThemeItemState& State) override;
};

/// A separator that, with FullSize, runs across the image column too (2 pixels high).
class VESK_MENUS_EXPORT TvskSeparator : public TTBXSeparatorItem {
  VESK_COMPONENT(TvskSeparator, TTBXSeparatorItem)
public:
  bool FullSize() const { return FFullSize; }
  void SetFullSize(bool Value);
  TTBItemViewerClass GetItemViewerClass(TTBView* View) const override;

protected:
  using TTBXSeparatorItem::TTBXSeparatorItem;

private:
  bool FFullSize = false;
};

class VESK_MENUS_EXPORT TvskSeparatorViewer : public TTBXSeparatorItemViewer {
public:
  using TTBXSeparatorItemViewer::TTBXSeparatorItemViewer;
  void CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) override;
  void Paint(TCanvas* Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed,
             bool UseDisabledShadow) override;
};

/// Registers the drop menu, the edit box and the menu items above for descriptions.
VESK_MENUS_EXPORT void RegisterMenuItemClasses();

}  // namespace vesk
