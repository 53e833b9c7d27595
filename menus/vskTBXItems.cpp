// Sections: submenu item · table-size selector · theme colours · colour palette · title ·
// size grip · resize list · colour item · separator · registration.

#include <VeskRibbon/vskTBXItems.h>

#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/VeskGraphUtils.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonControls.h>
#include <VeskRibbon/VeskRibbonDropMenu.h>

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

enum { MaxCellSize = 1000, MaxItemHeight = 1000 };

/// Stores a size that lays the item out anew (cell sizes, row heights), clamped to 1 .. Max.
void SetLayoutSize(TTBCustomItem* Item, int& Field, int Value, int Max) {
  // Clamping comes before the comparison, so an out-of-range value that lands on the current one
  // causes no new layout: with the field at 1, setting 0 changes nothing. With a Max of 1000, 5000
  // is stored as 1000.
  Value = std::clamp(Value, 1, Max);
  if (Value == Field) return;
  Field = Value;
  Item->Changed(true);
}

/// The platform colour of a slot (its alpha dropped).
TColor PC(TARGB Slot) { return ARGBToColor(Slot); }

/// One rectangle outlined in Pen and filled with Brush.
void PenBrushRect(TCanvas* Canvas, const TRect& R, TColor Pen, TColor Brush) {
  Canvas->Pen()->SetColor(Pen);
  Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  Canvas->Brush()->SetColor(Brush);
  Canvas->Rectangle(R);
}

void Fill(TCanvas* Canvas, const TRect& R, TColor Color) {
  Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  Canvas->Brush()->SetColor(Color);
  Canvas->FillRect(R);
}

/// The framed cell of the menu items: outlined in clrMenuBackAlt and filled with clrMenuBack
/// (only outlined when the brush is clear).
void FramedCell(TTBXTheme* Theme, TCanvas* Canvas, const TRect& R) {
  // The brush style of the canvas is an input to this call, so each caller sets bsSolid or bsClear
  // first; otherwise the style left by earlier drawing would decide whether the cell is filled.
  TThemeWindowFrame Frame;
  Frame.RedrawPart = 1;
  Frame.Active = true;
  Theme->DrawWindowBorder(Canvas, R, Frame);
}

/// The background of a grid item: the popup's.
void FillPopupBack(TTBXTheme* Theme, TCanvas* Canvas, const TRect& R) { Fill(Canvas, R, Theme->QueryViewBackColor(tvkMenu)); }

/// The relative luminance of a colour (0 black .. 1 white), as contrast ratios take it.
double Luminance(TARGB C) {
  auto Channel = [](uint32_t V) {
    const double S = V / 255.0;
    return S <= 0.03928 ? S / 12.92 : std::pow((S + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * Channel((C >> 16) & 0xFF) + 0.7152 * Channel((C >> 8) & 0xFF) + 0.0722 * Channel(C & 0xFF);
}

double Contrast(TARGB A, TARGB B) {
  const double LA = Luminance(A), LB = Luminance(B);
  return (std::max(LA, LB) + 0.05) / (std::min(LA, LB) + 0.05);
}

/// Frame, darkened (or, around dark cells, lightened) until it stands out at least 3:1 from the
/// popup's background and the frames of the cells around it, whatever the colour scheme.
TARGB StrongFrame(TARGB Frame) {
  constexpr double MinContrast = 3.0;
  const TARGB Around[] = {clrPopupViewBack, clrMenuBackAlt, clrMenuBack};
  auto StandsOut = [&](TARGB C) {
    return std::all_of(std::begin(Around), std::end(Around), [&](TARGB A) { return Contrast(C, A) >= MinContrast; });
  };
  const bool Darken = Luminance(clrPopupViewBack) >= 0.18;
  TARGB C = Frame | 0xFF000000u;
  for (int Step = 0; Step < 24 && !StandsOut(C); ++Step) {
    auto Move = [&](int Shift) {
      const int V = (C >> Shift) & 0xFF;
      const int N = Darken ? V * 4 / 5 : V + (255 - V + 4) / 5;
      return uint32_t(N) << Shift;
    };
    C = 0xFF000000u | Move(16) | Move(8) | Move(0);
  }
  return C;
}

/// The hot or selected look of a colour cell: one rectangle in a frame that stands out over a
/// light ring, so it shows against light and dark cells alike. Returns the cell shrunk by 2.
TRect HighlightCell(TCanvas* Canvas, const TRect& R, TARGB Frame) {
  PenBrushRect(Canvas, R, PC(StrongFrame(Frame)), PC(clrCellHighlightFill));
  return R.Inflate(-2, -2);
}

}  // namespace

// ---------------------------------------------------------------------------
// TvskSubmenuItem
// ---------------------------------------------------------------------------

static void DefineSubmenuItem(TPropList& L) { TPropBuilder<TvskSubmenuItem>(L).Inherit(TTBXSubmenuItem::StaticClass()); }
VESK_IMPLEMENT_COMPONENT(TvskSubmenuItem, TTBXSubmenuItem, DefineSubmenuItem)

TTBPopupWindowClass TvskSubmenuItem::GetPopupWindowClass() const { return PopupWindowClassOf<TvskPopupWindow>(); }

// ---------------------------------------------------------------------------
// TvskTableSizeSelector
// ---------------------------------------------------------------------------

static void DefineTableSizeSelector(TPropList& L) {
  TPropBuilder<TvskTableSizeSelector>(L)
      .Inherit(TTBXCustomToolPalette::StaticClass())
      .Ord("CellSize", &TvskTableSizeSelector::CellSize, &TvskTableSizeSelector::SetCellSize, 18)
      .Event("OnSizeChanged", &TvskTableSizeSelector::OnSizeChanged);
}
VESK_IMPLEMENT_COMPONENT(TvskTableSizeSelector, TTBXCustomToolPalette, DefineTableSizeSelector)

void TvskTableSizeSelector::SetCellSize(int Value) { SetLayoutSize(this, FCellSize, Value, MaxCellSize); }

TTBItemViewerClass TvskTableSizeSelector::GetItemViewerClass(TTBView*) const {
  return ViewerClassOf<TvskTableSizeSelectorViewer>();
}

void TvskTableSizeSelectorViewer::CalcCellSize(TCanvas*, int& AWidth, int& AHeight) const {
  AWidth = AHeight = Selector()->CellSize() + 1;
}

// Replaces the base's size with one that leaves a margin around the grid. With CellSize 18, ten
// columns and eight rows it is 195 by 156: the cells start at 3, 2 and the last one ends at 192,
// 153, so 3 pixels stay free on the right and below.
void TvskTableSizeSelectorViewer::CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) {
  TTBXToolViewer::CalcSize(Canvas, AWidth, AHeight);
  const int C = Selector()->CellSize() + 1;
  AWidth = C * Selector()->ColCount() + 5;
  AHeight = C * Selector()->RowCount() + 4;
}

TRect TvskTableSizeSelectorViewer::GetCellBounds(const TRect& R, TTBCell Place) const {
  const int CS = Selector()->CellSize();
  return Bounds(R.Left + 3 + Place.Col * (CS + 1), R.Top + 2 + Place.Row * (CS + 1), CS, CS);
}

// Returns a block from the grid's top left corner through Cell, and one row further down, because
// Paint marks the cells up to the hot one and not the hot cell alone. With CellSize 18, column 2
// and row 1 give 57 by 57.
TRect TvskTableSizeSelectorViewer::GetCellRect(const TRect& R, TTBCell Cell) const {
  const int C = Selector()->CellSize() + 1;
  return Rect(R.Left + 3, R.Top + 2, R.Left + 3 + (Cell.Col + 1) * C, R.Top + 2 + (Cell.Row + 2) * C);
}

void TvskTableSizeSelectorViewer::Paint(TCanvas* Canvas, const TRect& R, bool IsSelected, bool IsPushed, bool) {
  TTBXTheme* Theme = CurrentTheme();
  if (!Theme) return;
  TvskTableSizeSelector* S = Selector();
  const TTBCell Hot = HotCell();
  const TTBCell Sel = S->SelectedCell();
  FillPopupBack(Theme, Canvas, R);
  for (int Row = 0; Row < S->RowCount(); ++Row)
    for (int Col = 0; Col < S->ColCount(); ++Col) {
      TRect Cell = GetCellBounds(R, {Col, Row});
      const bool InRegion = Col <= Hot.Col && Row <= Hot.Row;
      const bool Pushed = TTBCell{Col, Row} == Sel && IsPushed && InRegion;
      if ((InRegion && IsSelected) || Pushed) {
        // The chosen size stands out in the menu's hot face (pressed for the pressed cell).
        TThemeItemState State{};
        State.ViewKind = tvkMenu;
        State.Enabled = true;
        State.Hover = thHot;
        State.Down = Pushed && !IsSelected;
        Theme->DrawItemFace(Canvas, Cell, State);
        continue;
      }
      Cell = Cell.Inflate(-1, -1);
      PenBrushRect(Canvas, Cell, PC(clrTableCellFrame), clWindow);
      Fill(Canvas, Cell.Inflate(-1, -1), clWindow);
    }
}

// Passes on cell indexes counted from zero, not numbers of columns and rows: the third column and
// second row arrive as 2, 1.
void TvskTableSizeSelectorViewer::ReportSize(int ACol, int ARow) { Selector()->OnSizeChanged(Selector(), ACol, ARow); }

void TvskTableSizeSelectorViewer::MouseMove(int X, int Y) {
  TTBXToolViewer::MouseMove(X, Y);
  ReportSize(HotCell().Col, HotCell().Row);
}

void TvskTableSizeSelectorViewer::MouseDown(TShiftState Shift, int X, int Y, bool& Handled) {
  // The press moves the hot cell to the pointer first, so the size is reported before the click.
  TTBXToolViewer::MouseMove(X, Y);
  ReportSize(HotCell().Col, HotCell().Row);
  TTBXToolViewer::MouseDown(Shift, X, Y, Handled);
}

// Reports -1, -1 outright instead of reading HotCell, so the handler learns that no size is
// pointed at, whatever cell the base leaves behind.
void TvskTableSizeSelectorViewer::Leaving() {
  TTBXToolViewer::Leaving();
  ReportSize(-1, -1);
}

// ---------------------------------------------------------------------------
// TvskThemeColors
// ---------------------------------------------------------------------------

static void DefineThemeColors(TPropList& L) {
  TPropBuilder<TvskThemeColors>(L)
      .Inherit(TTBXColorPalette::StaticClass())
      .Ord("CellSize", &TvskThemeColors::CellSize, &TvskThemeColors::SetCellSize, 13);
}
VESK_IMPLEMENT_COMPONENT(TvskThemeColors, TTBXColorPalette, DefineThemeColors)

void TvskThemeColors::SetCellSize(int Value) { SetLayoutSize(this, FCellSize, Value, MaxCellSize); }

TTBItemViewerClass TvskThemeColors::GetItemViewerClass(TTBView*) const { return ViewerClassOf<TvskThemeColorsViewer>(); }

void TvskThemeColorsViewer::CalcCellSize(TCanvas*, int& AWidth, int& AHeight) const {
  AWidth = Grid()->CellSize() + 4;
  AHeight = Grid()->CellSize();
}

// With CellSize 13, ten columns and six rows the size is 168 by 88. The -2 drops the 4-pixel gap
// after the last column and adds the left margin of 2, so that column ends exactly at 168; the
// last row ends at 85.
void TvskThemeColorsViewer::CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) {
  FIndentLeft = 2;
  TTBXToolViewer::CalcSize(Canvas, AWidth, AHeight);
  const int CS = Grid()->CellSize();
  AWidth = Grid()->ColCount() * (CS + 4) - 2;
  AHeight = Grid()->RowCount() * CS + 10;
}

TRect TvskThemeColorsViewer::GetCellBounds(const TRect& R, TTBCell Place) const {
  const int CS = Grid()->CellSize();
  return Bounds(R.Left + 2 + Place.Col * (CS + 4), Place.Row == 0 ? R.Top + 2 : R.Top + 7 + Place.Row * CS, CS, CS);
}

void TvskThemeColorsViewer::Paint(TCanvas* Canvas, const TRect& R, bool IsSelected, bool, bool) {
  TTBXTheme* Theme = CurrentTheme();
  if (!Theme) return;
  TvskThemeColors* P = Grid();
  const int Rows = P->RowCount();
  FillPopupBack(Theme, Canvas, R);
  for (int Row = 0; Row < Rows; ++Row)
    for (int Col = 0; Col < P->ColCount(); ++Col) {
      const TTBCell C{Col, Row};
      TRect Cell = GetCellBounds(R, C);
      if (C == HotCell() && IsSelected) {
        Cell = HighlightCell(Canvas, Cell, clrCellFrame1);
      } else if (C == P->SelectedCell()) {
        Cell = HighlightCell(Canvas, Cell, clrCellFrame2);
      } else {
        // The rows below the first touch: only the strip's ends keep their frame line.
        Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
        FramedCell(Theme, Canvas, Cell);
        Cell.Left += 1;
        Cell.Right -= 1;
        if (Row == 0) {
          Cell.Top += 1;
          Cell.Bottom -= 1;
        } else if (Row == 1) {
          Cell.Top += 1;
        } else if (Row == Rows - 1) {
          Cell.Bottom -= 1;
        }
      }
      const TColor Color = P->GetCellColor(C);
      if (Color != clNone) Fill(Canvas, Cell, Color);
    }
}

// ---------------------------------------------------------------------------
// TvskColorPalette
// ---------------------------------------------------------------------------

static void DefineVskColorPalette(TPropList& L) {
  TPropBuilder<TvskColorPalette>(L)
      .Inherit(TTBXColorPalette::StaticClass())
      .Ord("CellSize", &TvskColorPalette::CellSize, &TvskColorPalette::SetCellSize, 13);
}
VESK_IMPLEMENT_COMPONENT(TvskColorPalette, TTBXColorPalette, DefineVskColorPalette)

void TvskColorPalette::SetCellSize(int Value) { SetLayoutSize(this, FCellSize, Value, MaxCellSize); }

TTBItemViewerClass TvskColorPalette::GetItemViewerClass(TTBView*) const {
  return ViewerClassOf<TvskColorPaletteViewer>();
}

void TvskColorPaletteViewer::CalcCellSize(TCanvas*, int& AWidth, int& AHeight) const {
  AWidth = AHeight = Grid()->CellSize() + 4;
}

// With CellSize 13, eight columns and five rows the size is 136 by 85. The cells start at 2, 2 and
// the last one ends at 134, 83, so the margin is 2 pixels on every side, half the gap between
// cells.
void TvskColorPaletteViewer::CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) {
  FIndentLeft = 2;
  TTBXToolViewer::CalcSize(Canvas, AWidth, AHeight);
  const int C = Grid()->CellSize() + 4;
  AWidth = C * Grid()->ColCount();
  AHeight = C * Grid()->RowCount();
}

TRect TvskColorPaletteViewer::GetCellBounds(const TRect& R, TTBCell Place) const {
  const int CS = Grid()->CellSize();
  return Bounds(R.Left + 2 + Place.Col * (CS + 4), R.Top + 2 + Place.Row * (CS + 4), CS, CS);
}

TTBCell TvskColorPaletteViewer::CellAtPlace(TTBCell Place) const {
  if (!Grid()->InGrid(Place)) return NoCell;
  for (int Col = 0, Shown = 0; Col < Grid()->ColCount(); ++Col)
    if (Grid()->IsCellVisible({Col, Place.Row}) && Shown++ == Place.Col) return {Col, Place.Row};
  return NoCell;
}

TTBCell TvskColorPaletteViewer::PlaceOfCell(TTBCell Cell) const {
  if (!Grid()->IsCellVisible(Cell)) return NoCell;
  int Shown = 0;
  for (int Col = 0; Col < Cell.Col; ++Col) Shown += Grid()->IsCellVisible({Col, Cell.Row});
  return {Shown, Cell.Row};
}

void TvskColorPaletteViewer::Paint(TCanvas* Canvas, const TRect& R, bool IsSelected, bool, bool) {
  TTBXTheme* Theme = CurrentTheme();
  if (!Theme) return;
  TvskColorPalette* P = Grid();
  FillPopupBack(Theme, Canvas, R);
  for (int Row = 0; Row < P->RowCount(); ++Row) {
    int Place = 0;
    for (int Col = 0; Col < P->ColCount(); ++Col) {
      const TTBCell C{Col, Row};
      // A cell that is not shown takes no room: the next one of the row moves into its place.
      if (!P->IsCellVisible(C)) continue;
      TRect Cell = GetCellBounds(R, {Place++, Row});
      if (C == HotCell() && IsSelected) {
        Cell = HighlightCell(Canvas, Cell, clrCellFrame1);
      } else if (C == P->SelectedCell()) {
        Cell = HighlightCell(Canvas, Cell, clrCellFrame2);
      } else {
        Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
        FramedCell(Theme, Canvas, Cell);
        Cell = Cell.Inflate(-1, -1);
      }
      Fill(Canvas, Cell, P->GetCellColor(C));
    }
  }
}

// ---------------------------------------------------------------------------
// TvskTitleItem
// ---------------------------------------------------------------------------

static void DefineTitleItem(TPropList& L) {
  // Starts from the property list of TComponent and not from that of the base item, so Caption and
  // Visible are the only item properties named for this class.
  TPropBuilder<TvskTitleItem>(L)
      .Inherit(TComponent::StaticClass())
      .Str("Caption", &TvskTitleItem::Caption, &TvskTitleItem::SetCaption)
      .Ord("Visible", &TTBCustomItem::Visible, &TTBCustomItem::SetVisible, 1);
}
VESK_IMPLEMENT_COMPONENT(TvskTitleItem, TTBCustomItem, DefineTitleItem)

TvskTitleItem::TvskTitleItem(TComponent* AOwner) : TTBCustomItem(AOwner) {
  // The bits are changed within the style the base set, so its other flags stay. Clearing
  // tbisSelectable keeps the title from becoming the selected item of its menu.
  SetItemStyle((ItemStyle() & ~tbisSelectable) | tbisClicksTransparent | tbisStretch);
}

void TvskTitleItem::SetCaption(const WideString& Value) {
  if (Value == FTitle) return;
  FTitle = Value;
  Changed(false);
}

TTBItemViewerClass TvskTitleItem::GetItemViewerClass(TTBView*) const { return ViewerClassOf<TvskTitleItemViewer>(); }

// The cast relies on this viewer being created for a TvskTitleItem, whose GetItemViewerClass names
// it.
WideString TvskTitleItemViewer::GetCaptionText() const { return static_cast<TvskTitleItem*>(Item())->Caption(); }

namespace {
/// Sets the canvas font bold for a scope.
class TBoldFont {
public:
  // Adds bold to the styles the font already has, so an italic font stays italic. The old set is
  // read before the body changes it, and the canvas must outlive this object.
  explicit TBoldFont(TCanvas* Canvas) : FCanvas(Canvas), FOld(Canvas->Font()->Style()) {
    Canvas->Font()->SetStyle(FOld + TFontStyles{TFontStyle::fsBold});
  }
  ~TBoldFont() { FCanvas->Font()->SetStyle(FOld); }
  // A copy would put the old style back a second time, at the end of its own scope.
  TBoldFont(const TBoldFont&) = delete;
  TBoldFont& operator=(const TBoldFont&) = delete;

private:
  TCanvas* FCanvas;
  TFontStyles FOld;
};
}  // namespace

// Measures in bold because Paint draws in bold; in the plain font the width could come out too
// small. A caption of 80 by 13 gives 104 by 20.
void TvskTitleItemViewer::CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) {
  TBoldFont Bold(Canvas);
  const TSize T = Canvas->TextExtent(GetCaptionText());
  AWidth = T.cx + 24;
  AHeight = T.cy + 7;
}

void TvskTitleItemViewer::Paint(TCanvas* Canvas, const TRect& R, bool, bool, bool) {
  TTBXTheme* Theme = CurrentTheme();
  if (!Theme) return;
  TRect A = Rect(R.Left - 1, R.Top, R.Right + 1, R.Bottom);
  Fill(Canvas, A, PC(clrGripLine));
  Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  FramedCell(Theme, Canvas, Rect(R.Left - 2, R.Bottom - 2, R.Right + 2, R.Bottom + 1));
  A.Left = 11;
  TBoldFont Bold(Canvas);
  TThemeItemState S{};
  S.Enabled = true;
  Theme->DrawItemText(Canvas, A, S, GetCaptionText(), DT_SINGLELINE | DT_VCENTER | DT_NOCLIP, false);
}

// ---------------------------------------------------------------------------
// TvskSizeGripItem
// ---------------------------------------------------------------------------

static void DefineSizeGripItem(TPropList& L) {
  TPropBuilder<TvskSizeGripItem>(L)
      .Inherit(TComponent::StaticClass())
      .Ord("CornerGrip", &TvskSizeGripItem::CornerGrip, &TvskSizeGripItem::SetCornerGrip, 1)
      .Ord("Enabled", &TTBCustomItem::Enabled, &TTBCustomItem::SetEnabled, 1)
      .Ref("ItemToResize", &TvskSizeGripItem::ItemToResize, &TvskSizeGripItem::SetItemToResize)
      .Ord("Visible", &TTBCustomItem::Visible, &TTBCustomItem::SetVisible, 1);
}
VESK_IMPLEMENT_COMPONENT(TvskSizeGripItem, TTBCustomItem, DefineSizeGripItem)

TvskSizeGripItem::TvskSizeGripItem(TComponent* AOwner) : TTBCustomItem(AOwner) {
  // The grip also drops the two redraw flags: its Paint ignores the state arguments, so a redraw
  // on a selection or hover change would give the same picture.
  SetItemStyle((ItemStyle() & ~(tbisSelectable | tbisRedrawOnSelChange | tbisRedrawOnMouseOverChange)) |
               tbisClicksTransparent);
}

void TvskSizeGripItem::SetCornerGrip(bool Value) {
  if (Value == FCornerGrip) return;
  FCornerGrip = Value;
  // Asks for a new layout, because CalcSize gives 11 pixels of height with the corner grip and 8
  // without.
  Changed(true);
}

void TvskSizeGripItem::SetItemToResize(TvskResizeList* Value) {
  if (Value == FItemToResize) return;
  // The pointer is weak: the free notification lets Notification clear it when the list is
  // destroyed. The old list is released first, so that it no longer reports here.
  if (FItemToResize) FItemToResize->RemoveFreeNotification(this);
  FItemToResize = Value;
  if (Value) Value->FreeNotification(this);
}

void TvskSizeGripItem::Notification(TComponent* Component, TOperation Operation) {
  TTBCustomItem::Notification(Component, Operation);
  if (Operation == TOperation::opRemove && Component == FItemToResize) FItemToResize = nullptr;
}

TTBItemViewerClass TvskSizeGripItem::GetItemViewerClass(TTBView*) const {
  return ViewerClassOf<TvskSizeGripItemViewer>();
}

void TvskSizeGripItemViewer::CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) {
  TTBItemViewer::CalcSize(Canvas, AWidth, AHeight);
  AHeight = static_cast<TvskSizeGripItem*>(Item())->CornerGrip() ? 11 : 8;
}

TCursor TvskSizeGripItemViewer::GetCursor(TPoint P) {
  if (!static_cast<TvskSizeGripItem*>(Item())->CornerGrip()) return TCursor::crSizeNS;
  const TRect& R = BoundsRect();
  return FDragging || P.X > R.Width() - R.Height() - 1 ? TCursor::crSizeNWSE : TCursor::crDefault;
}

TPoint TvskSizeGripItemViewer::ToScreen(int X, int Y) const {
  return View()->Host()->HostClientToScreen({BoundsRect().Left + X, BoundsRect().Top + Y});
}

namespace {
enum { NoWidthLimit = 1 << 20 };
}  // namespace

void TvskSizeGripItemViewer::MouseDown(TShiftState, int X, int Y, bool& Handled) {
  auto* Grip = static_cast<TvskSizeGripItem*>(Item());
  TvskResizeList* List = Grip->ItemToResize();
  auto* Shown = List ? dynamic_cast<TTBXCustomListViewer*>(View()->Find(List)) : nullptr;
  // Only a grip whose list shows in the same menu drags, and a corner grip only by its corner.
  if (!Shown || !Grip->Enabled() || GetCursor({X, Y}) == TCursor::crDefault) return;
  Handled = true;
  FDragging = true;
  FStart = ToScreen(X, Y);
  FStartRows = Shown->VisibleRows();
  FStartWidth = Shown->BoundsRect().Width();
  FRowHeight = std::max(1, Shown->ItemHeight());
  // The menu grows down and to the right from where it stands, up to the work area's edges
  // less its frame.
  const TTBXTheme* Theme = CurrentTheme();
  const int Frame = Theme ? std::max(0, Theme->QueryViewBorder(View()->ViewKind()).cy) : 0;
  const TPoint Corner = ToScreen(BoundsRect().Width(), BoundsRect().Height());
  const TRect Work = MonitorWorkArea(FStart);
  const int Count = std::max(1, List->GetCount());
  if (Work.IsEmpty()) {
    FMaxRows = Count;
    FMaxWidth = NoWidthLimit;  // the list's setter clamps
  } else {
    FMaxRows = std::min(Count, FStartRows + std::max(0, Work.Bottom - Frame - Corner.Y) / FRowHeight);
    FMaxWidth = FStartWidth + std::max(0, Work.Right - Frame - Corner.X);
  }
  FMaxRows = std::max(FMaxRows, 1);
}

void TvskSizeGripItemViewer::MouseMove(int X, int Y) {
  if (!FDragging) return;
  auto* Grip = static_cast<TvskSizeGripItem*>(Item());
  TvskResizeList* List = Grip->ItemToResize();
  if (!List) {
    FDragging = false;
    return;
  }
  const TPoint P = ToScreen(X, Y);
  // Whole rows: the nearest number of rows to where the pointer has gone.
  const int DY = P.Y - FStart.Y;
  const int Steps = DY >= 0 ? (DY + FRowHeight / 2) / FRowHeight : -((-DY + FRowHeight / 2) / FRowHeight);
  const int Rows = std::clamp(FStartRows + Steps, 1, std::max(FMaxRows, FStartRows));
  const bool Widen = Grip->CornerGrip();
  const int Width = std::clamp(FStartWidth + (P.X - FStart.X), 0, std::max(FMaxWidth, FStartWidth));
  // Each setter asks the menu to lay out again, and the menu's window follows.
  List->SetMaxVisibleItems(Rows);
  if (Widen) List->SetMinWidth(Width);
}

void TvskSizeGripItemViewer::MouseUp(int, int, bool& Handled) {
  if (!FDragging) return;
  FDragging = false;
  Handled = true;
}

void TvskSizeGripItemViewer::Paint(TCanvas* Canvas, const TRect& R, bool, bool, bool) {
  const TRect A = Rect(R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom);
  TGraphics G(Canvas);
  G.SetSmoothingMode(smHighQuality);
  G.FillRectangle(TLinearGradientBrush(RectToRectF(A), clrGripBand1, clrGripBand2, lgmVertical), A.Left, A.Top,
                  A.Width(), A.Height());
  // Drawn after the band, which also covers R.Top and would hide the line.
  DrawPixelLine(G, TGPPen(clrGripLine), R.Left - 1, R.Top, R.Right, R.Top);
  if (static_cast<TvskSizeGripItem*>(Item())->CornerGrip()) DrawSizeGrip(G, A, clrGripDotsLight, clrGripDots);
  else DrawGripRow(G, A, clrGripDotsLight, clrGripDots);
}

// ---------------------------------------------------------------------------
// TvskResizeList
// ---------------------------------------------------------------------------

static void DefineResizeList(TPropList& L) {
  TPropBuilder<TvskResizeList>(L)
      .Inherit(TTBXStringList::StaticClass())
      .Ord("ItemHeight", &TvskResizeList::ItemHeight, &TvskResizeList::SetItemHeight, 22);
}
VESK_IMPLEMENT_COMPONENT(TvskResizeList, TTBXStringList, DefineResizeList)

void TvskResizeList::SetItemHeight(int Value) { SetLayoutSize(this, FItemHeight, Value, MaxItemHeight); }

// Starts from the ItemHeight property and lets OnMeasureHeight change H in place, so a handler has
// the last word on the row height.
int TvskResizeList::GetItemHeight(TCanvas* Canvas) {
  int H = FItemHeight;
  // Measuring starts a new popup (or a new layout): nothing is hot yet.
  FHover = false;
  OnMeasureHeight(this, Canvas, H);
  return H;
}

// Works in two stages that handlers can take over: OnClearItem the background and face, OnDrawItem
// the text. Each flag goes in as true, and the built-in drawing runs only if it is still true
// afterwards.
void TvskResizeList::DrawItem(TCanvas* Canvas, TTBXCustomListViewer*, const TRect& ARect, int Index, int HoverIndex) {
  TTBXTheme* Theme = CurrentTheme();
  if (!Theme) return;
  TThemeItemState S{};
  S.Enabled = true;
  TRect A = ARect;
  bool Clear = true;
  OnClearItem(this, Canvas, ARect, Index, HoverIndex, Clear);
  if (Clear) {
    Fill(Canvas, ARect, Theme->QueryViewBackColor(tvkMenu));
    // The hot face shows only while the list is the selected item of its popup.
    if (FHover && Index == HoverIndex) S.Hover = thHot;
    // The state set here also serves the text below. When a handler has turned Clear off, S keeps
    // only Enabled, and the text is drawn as for a plain row even on the hot or selected one.
    S.Checked = Index == ItemIndex();
    Theme->DrawItemFace(Canvas, ARect, S);
  }
  bool DrawDefault = true;
  OnDrawItem(this, Canvas, ARect, Index, HoverIndex, DrawDefault);
  if (!DrawDefault) return;
  A.Left += 7;
  Theme->DrawItemText(Canvas, A, S, GetItemText(Index), DT_SINGLELINE | DT_VCENTER, false);
}

TTBItemViewerClass TvskResizeList::GetItemViewerClass(TTBView*) const { return ViewerClassOf<TvskResizeListViewer>(); }

void TvskResizeListViewer::CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) {
  TTBXCustomListViewer::CalcSize(Canvas, AWidth, AHeight);
  if (View()->Selected() == this) static_cast<TvskResizeList*>(Item())->SetHover(true);
}

// Marks the list as the selected item of its popup, which DrawItem requires before it shows a hot
// row; Leaving and GetItemHeight take the mark away.
void TvskResizeListViewer::Entering(TTBItemViewer* OldSelected) {
  TTBXCustomListViewer::Entering(OldSelected);
  static_cast<TvskResizeList*>(Item())->SetHover(true);
}

void TvskResizeListViewer::Leaving() {
  TTBXCustomListViewer::Leaving();
  static_cast<TvskResizeList*>(Item())->SetHover(false);
  // The hot row was painted while the flag was set, so the list must be painted again, after the
  // flag is cleared, to lose it.
  Invalidate();
}

// ---------------------------------------------------------------------------
// TvskColorItem
// ---------------------------------------------------------------------------

static void DefineVskColorItem(TPropList& L) {
  TPropBuilder<TvskColorItem>(L)
      .Inherit(TTBXColorItem::StaticClass())
      .Ord("Automatic", &TvskColorItem::Automatic, &TvskColorItem::SetAutomatic, 0)
      .Color("AutomaticColor", &TvskColorItem::AutomaticColor, &TvskColorItem::SetAutomaticColor, clNone)
      .Ord("NoColor", &TvskColorItem::NoColor, &TvskColorItem::SetNoColor, 0);
}
VESK_IMPLEMENT_COMPONENT(TvskColorItem, TTBXColorItem, DefineVskColorItem)

void TvskColorItem::SetAutomatic(bool Value) {
  if (Value == FAutomatic) return;
  FAutomatic = Value;
  // The sample keeps its size whatever its colour, so no new layout is asked for.
  Changed(false);
}

void TvskColorItem::SetAutomaticColor(TColor Value) {
  if (Value == FAutomaticColor) return;
  FAutomaticColor = Value;
  Changed(false);
}

void TvskColorItem::SetNoColor(bool Value) {
  if (Value == FNoColor) return;
  FNoColor = Value;
  Changed(false);
}

TTBItemViewerClass TvskColorItem::GetItemViewerClass(TTBView*) const { return ViewerClassOf<TvskColorItemViewer>(); }

void TvskColorItemViewer::DrawItemImage(TCanvas* Canvas, const TRect& ImageRect, const TThemeItemState&) {
  TTBXTheme* Theme = CurrentTheme();
  if (!Theme) return;
  auto* I = static_cast<TvskColorItem*>(Item());
  const TRect R = ImageRect.Offset(-1, 0);
  // A clear brush limits FramedCell to the outline, so the background shows through where no
  // colour is filled in.
  Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  FramedCell(Theme, Canvas, R);
  Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  TColor Color = I->Color();
  // Automatic is tested first and wins over NoColor when both are set. The frame is already drawn
  // by now, so NoColor leaves an empty framed box.
  if (I->Automatic()) Color = I->AutomaticColor();
  else if (I->NoColor()) return;
  // clNone is no colour: the sample stays empty.
  if (Color != clNone) Fill(Canvas, R.Inflate(-1, -1), Color);
}

// ---------------------------------------------------------------------------
// TvskSeparator
// ---------------------------------------------------------------------------

static void DefineVskSeparator(TPropList& L) {
  TPropBuilder<TvskSeparator>(L)
      .Inherit(TTBXSeparatorItem::StaticClass())
      .Ord("FullSize", &TvskSeparator::FullSize, &TvskSeparator::SetFullSize, 0);
}
VESK_IMPLEMENT_COMPONENT(TvskSeparator, TTBXSeparatorItem, DefineVskSeparator)

void TvskSeparator::SetFullSize(bool Value) {
  if (Value == FFullSize) return;
  FFullSize = Value;
  Changed(false);
}

TTBItemViewerClass TvskSeparator::GetItemViewerClass(TTBView*) const { return ViewerClassOf<TvskSeparatorViewer>(); }

void TvskSeparatorViewer::CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) {
  TTBXSeparatorItemViewer::CalcSize(Canvas, AWidth, AHeight);
  auto* Sep = static_cast<TvskSeparator*>(Item());
  // Only a Size() of -1 is overruled; with another value the base's measure stands. In a popup the
  // line runs across, so its height becomes 2; elsewhere its width does.
  if (Sep->FullSize() && Sep->Size() == -1) {
    if (IsPopup()) AHeight = 2;
    else AWidth = 2;
  }
}

void TvskSeparatorViewer::Paint(TCanvas* Canvas, const TRect& ClientAreaRect, bool, bool, bool) {
  auto* Sep = static_cast<TvskSeparator*>(Item());
  TTBXTheme* Theme = CurrentTheme();
  if (!Theme || Sep->Size() == 0) return;
  TRect R = ClientAreaRect;
  TThemeItemState S{};
  S.ViewKind = View()->ViewKind();
  if (IsToolbarStyle()) S.ItemFlags |= tifToolbarStyle;
  if (Sep->IsDesigning()) S.ItemFlags |= tifDesigning;
  S.Enabled = !Sep->Blank();
  if (!IsToolbarStyle()) S.PopupIndent = 24;
  if (Sep->FullSize()) {
    // The kind of an edit item's popup: the theme starts the line at the left edge. A plain
    // separator keeps its rectangle, so the image column above and below runs straight on.
    S.ViewKind |= tvkEditPopup;
    R = Rect(R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom);
  }
  Theme->DrawSeparatorLine(Canvas, R, S, IsPopup());
}

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------

void RegisterMenuItemClasses() {
  // Lists the component classes only. The viewers and TvskPopupWindow are absent because the items
  // name them through GetItemViewerClass and GetPopupWindowClass. The loop stores addresses, since
  // an initializer list cannot hold references.
  for (const TClassInfo* C :
       {&TVeskRibbonDropMenu::StaticClass(), &TvskRootItem::StaticClass(), &TvskEdit::StaticClass(),
        &TvskSubmenuItem::StaticClass(), &TvskTableSizeSelector::StaticClass(), &TvskThemeColors::StaticClass(),
        &TvskColorPalette::StaticClass(), &TvskTitleItem::StaticClass(), &TvskSizeGripItem::StaticClass(),
        &TvskResizeList::StaticClass(), &TvskColorItem::StaticClass(), &TvskSeparator::StaticClass()})
    RegisterClass(*C);
}

}  // namespace vesk
