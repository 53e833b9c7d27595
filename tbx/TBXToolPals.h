#pragma once
// Tool palettes: a grid of cells shown as one item (hot cell under the pointer or moved by the
// arrow keys, a selected cell chosen by a click), colour palettes whose cells are the colours
// of a colour set, and the colour sets themselves.

#include <VeskRibbon/TBItem.h>
#include <VeskRibbon/VeskExport.h>

namespace vesk {

class TTBXColorSet;

enum class TTBXPaletteOption { tpoCustomImages, tpoNoAutoSelect };
using TTBXPaletteOptions = TSet<TTBXPaletteOption>;
VESK_ENUM_INFO(TTBXPaletteOption, "tpoCustomImages", "tpoNoAutoSelect")

/// A grid position; (-1, 0) or any negative column stands for no cell.
struct VESK_TBX_EXPORT TTBCell {
  int Col = -1;
  int Row = 0;
  constexpr bool Valid() const { return Col >= 0 && Row >= 0; }
  constexpr bool operator==(const TTBCell&) const = default;
};
inline constexpr TTBCell NoCell{-1, 0};

using TTPCellClick = TEvent<void(TObject* Sender, int& ACol, int& ARow, bool& AllowChange)>;
using TTPGetCellHint = TEvent<void(TObject* Sender, int ACol, int ARow, WideString& HintText)>;
using TTPDrawCellImage =
    TEvent<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, int ACol, int ARow, bool Selected, bool Hot, bool Enabled)>;

/// A grid of ColCount x RowCount cells. A click on a cell raises OnCellClick; unless the
/// handler refuses (AllowChange) or PaletteOptions holds tpoNoAutoSelect, the cell becomes
/// the selected one and OnChange fires. The click runs once the menu has closed.
class VESK_TBX_EXPORT TTBXCustomToolPalette : public TTBCustomItem {
  VESK_COMPONENT(TTBXCustomToolPalette, TTBCustomItem)
public:
  /// Grid sizes are clamped to 1 .. MaxGridSize.
  enum { MaxGridSize = 256 };
  int ColCount() const { return FColCount; }
  void SetColCount(int Value);
  int RowCount() const { return FRowCount; }
  void SetRowCount(int Value);
  TTBCell SelectedCell() const { return FSelectedCell; }
  /// Selects a cell (NoCell for none) and fires OnChange when it changed. A cell outside the
  /// grid selects none.
  void SetSelectedCell(TTBCell Value);
  TTBXPaletteOptions PaletteOptions() const { return FPaletteOptions; }
  void SetPaletteOptions(TTBXPaletteOptions Value);

  /// Whether a cell is shown and can be hot or clicked.
  virtual bool IsCellVisible(TTBCell Cell) const { return InGrid(Cell); }
  bool InGrid(TTBCell Cell) const { return Cell.Col >= 0 && Cell.Row >= 0 && Cell.Col < FColCount && Cell.Row < FRowCount; }
  /// The size of a cell's image and of the cell itself, as the item sees it; viewers may
  /// answer otherwise.
  virtual TSize GetImageSize() const;
  virtual TSize GetCellSize() const;
  /// The hint of a cell: OnGetCellHint, else none.
  virtual WideString GetCellHint(TTBCell Cell) const;

  /// Remembers the cell a click chose; Click acts on it.
  void SetClickedCell(TTBCell Cell) { FClickedCell = Cell; }
  TTBCell ClickedCell() const { return FClickedCell; }
  void Click() override;
  TTBItemViewerClass GetItemViewerClass(TTBView* View) const override;

  TTPCellClick OnCellClick;
  TNotifyEvent OnChange;
  TTPGetCellHint OnGetCellHint;
  TTPDrawCellImage OnDrawCellImage;

protected:
  explicit TTBXCustomToolPalette(TComponent* AOwner);
  /// A cell was clicked and may become the selected one.
  virtual void HandleClickCell(TTBCell Cell);

private:
  int FColCount = 1;
  int FRowCount = 1;
  TTBCell FSelectedCell = NoCell;
  TTBCell FClickedCell = NoCell;
  TTBXPaletteOptions FPaletteOptions;
};

/// Shows a palette: cells in a grid, the hot cell following the pointer and the arrow keys.
class VESK_TBX_EXPORT TTBXToolViewer : public TTBItemViewer {
public:
  TTBXToolViewer(TTBView* AView, TTBCustomItem* AItem);
  TTBXCustomToolPalette* Palette() const { return static_cast<TTBXCustomToolPalette*>(Item()); }

  TTBCell HotCell() const { return FHotCell; }
  void SetHotCell(TTBCell Cell);
  /// Pixels left free before the first column.
  int IndentLeft() const { return FIndentLeft; }

  /// Where the cell at a place of the grid is painted, inside ClientAreaRect (the viewer's
  /// area, wherever it is). Painting and hit testing both take the cells from here; rows and
  /// columns follow each other down and to the right.
  virtual TRect GetCellBounds(const TRect& ClientAreaRect, TTBCell Place) const;
  /// The cell painted at a place, and the place of a cell (NoCell for none): the same unless
  /// cells that are not shown leave their room to the next ones.
  virtual TTBCell CellAtPlace(TTBCell Place) const { return Place; }
  virtual TTBCell PlaceOfCell(TTBCell Cell) const { return Cell; }
  /// The part of ClientAreaRect that shows a cell: repainted when its hot state changes, and
  /// the area of its hint. By default the rectangle it is painted in.
  virtual TRect GetCellRect(const TRect& ClientAreaRect, TTBCell Cell) const;
  /// The cell at a position relative to the viewer, or NoCell: the cell painted there, or in a
  /// gap between cells the nearer one; none outside the cells.
  TTBCell GetCellAt(int X, int Y) const;
  virtual void CalcCellSize(TCanvas* Canvas, int& AWidth, int& AHeight) const;
  virtual void CalcImageSize(TCanvas* Canvas, int& AWidth, int& AHeight) const;
  /// Paints one cell.
  virtual void DrawCell(TCanvas* Canvas, const TRect& CellRect, TTBCell Cell, bool Selected, bool Hot, bool Enabled);
  virtual void DrawCellImage(TCanvas* Canvas, const TRect& ImageRect, TTBCell Cell, bool Selected, bool Hot,
                             bool Enabled);

  void CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) override;
  void Paint(TCanvas* Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed,
             bool UseDisabledShadow) override;
  void Leaving() override;
  void MouseMove(int X, int Y) override;
  void MouseUp(int X, int Y, bool& Handled) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  /// The hot cell, else the whole viewer.
  TRect KeyFocusRect() const override;
  /// Lands on the first row's (or, upwards, the last row's) cell nearest to From across, the
  /// first (last) of them on a tie; the first (last) cell when from nowhere.
  void KeyEntered(const TRect& From, bool Forward) override;
  bool ClickClosesMenu() const override { return Palette()->ClickedCell().Valid(); }
  /// The hint of the cell under a position relative to the viewer (OnGetCellHint), kept
  /// while the pointer stays in that cell; none between cells.
  WideString GetHintText(int X, int Y, TRect& HintRect) const override;

protected:
  int FIndentLeft = 0;

private:
  void InvalidateCell(TTBCell Cell);
  TTBCell FHotCell = NoCell;
  // The sizes last measured (CalcSize), used by hit testing and cell rectangles.
  mutable TSize FCellSize{};
};

/// Answers colours and names of a grid of cells through OnGetColorInfo.
class VESK_TBX_EXPORT TTBXColorSet : public TComponent {
  VESK_COMPONENT(TTBXColorSet, TComponent)
public:
  int ColCount() const { return FColCount; }
  void SetColCount(int Value);
  int RowCount() const { return FRowCount; }
  void SetRowCount(int Value);
  /// The colour of a cell (clNone outside the grid or when no handler answers).
  TColor GetColor(int Col, int Row) const;
  WideString GetName(int Col, int Row) const;
  /// The first cell of that colour, or NoCell.
  TTBCell FindCell(TColor Color) const;

  TEvent<void(TObject* Sender, int Col, int Row, TColor& Color, WideString& Name)> OnGetColorInfo;

protected:
  using TComponent::TComponent;

private:
  void GetInfo(int Col, int Row, TColor& Color, WideString& Name) const;
  int FColCount = 1;
  int FRowCount = 1;
};

/// A palette of the colours of a colour set; cells of clNone are not shown. Color is the
/// selected cell's colour.
class VESK_TBX_EXPORT TTBXColorPalette : public TTBXCustomToolPalette {
  VESK_COMPONENT(TTBXColorPalette, TTBXCustomToolPalette)
public:
  TTBXColorSet* ColorSet() const { return FColorSet; }
  void SetColorSet(TTBXColorSet* Value);
  TColor Color() const { return FColor; }
  /// Selects the first cell of that colour (none when no cell has it).
  void SetColor(TColor Value);
  /// The colour of a cell from the colour set, or clNone.
  TColor GetCellColor(TTBCell Cell) const;

  bool IsCellVisible(TTBCell Cell) const override;
  WideString GetCellHint(TTBCell Cell) const override;
  TTBItemViewerClass GetItemViewerClass(TTBView* View) const override;
  void Notification(TComponent* Component, TOperation Operation) override;
  void Loaded() override;

protected:
  explicit TTBXColorPalette(TComponent* AOwner);
  void HandleClickCell(TTBCell Cell) override;

private:
  void TakeGridSize();
  TTBXColorSet* FColorSet = nullptr;
  TColor FColor = clNone;
};

/// Shows a colour palette: each cell a framed sample of its colour.
class VESK_TBX_EXPORT TTBXColorPaletteViewer : public TTBXToolViewer {
public:
  using TTBXToolViewer::TTBXToolViewer;
  void DrawCellImage(TCanvas* Canvas, const TRect& ImageRect, TTBCell Cell, bool Selected, bool Hot,
                     bool Enabled) override;
};

}  // namespace vesk
