// Sections: TTBXCustomToolPalette · TTBXToolViewer (geometry, painting, pointer, keys) ·
// TTBXColorSet · TTBXColorPalette.

#include <VeskRibbon/TBXToolPals.h>

#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/Keys.h>
#include <VeskRibbon/TBXThemes.h>

#include <algorithm>

namespace vesk {

namespace {
enum { CellImageMargin = 3 };  // between a cell's edge and its image
}

// ---------------------------------------------------------------------------
// TTBXCustomToolPalette
// ---------------------------------------------------------------------------

static void DefineToolPalette(TPropList& L) {
  // The list builds on TComponent and not on TTBCustomItem, so Enabled, Images and Visible have to
  // be named here to be published.
  TPropBuilder<TTBXCustomToolPalette>(L)
      .Inherit(TComponent::StaticClass())
      .Ord("ColCount", &TTBXCustomToolPalette::ColCount, &TTBXCustomToolPalette::SetColCount, 1)
      .Ord("Enabled", &TTBCustomItem::Enabled, &TTBCustomItem::SetEnabled, 1)
      .Ref("Images", &TTBCustomItem::Images, &TTBCustomItem::SetImages)
      .Ord("PaletteOptions", &TTBXCustomToolPalette::PaletteOptions, &TTBXCustomToolPalette::SetPaletteOptions, 0)
      .Ord("RowCount", &TTBXCustomToolPalette::RowCount, &TTBXCustomToolPalette::SetRowCount, 1)
      .Ord("Visible", &TTBCustomItem::Visible, &TTBCustomItem::SetVisible, 1)
      .Event("OnCellClick", &TTBXCustomToolPalette::OnCellClick)
      .Event("OnChange", &TTBXCustomToolPalette::OnChange)
      .Event("OnDrawCellImage", &TTBXCustomToolPalette::OnDrawCellImage)
      .Event("OnGetCellHint", &TTBXCustomToolPalette::OnGetCellHint);
}
VESK_IMPLEMENT_COMPONENT(TTBXCustomToolPalette, TTBCustomItem, DefineToolPalette)

TTBXCustomToolPalette::TTBXCustomToolPalette(TComponent* AOwner) : TTBCustomItem(AOwner) {
  // Cells repaint themselves; the item as a whole only when selected or left.
  SetItemStyle(ItemStyle() & ~tbisRedrawOnMouseOverChange);
}

// Clamping comes before the comparison, so a value that clamps to the present count changes
// nothing: 0 on a one-column palette becomes 1 and returns. Changed gets true where the grid's
// size changes and false where only its look does.
void TTBXCustomToolPalette::SetColCount(int Value) {
  Value = std::clamp(Value, 1, int(MaxGridSize));
  if (Value == FColCount) return;
  FColCount = Value;
  Changed(true);
}

void TTBXCustomToolPalette::SetRowCount(int Value) {
  Value = std::clamp(Value, 1, int(MaxGridSize));
  if (Value == FRowCount) return;
  FRowCount = Value;
  Changed(true);
}

// A cell outside the grid clears the selection. The new cell is stored before OnChange, so a
// handler reads the new selection, and setting the same cell again raises no event.
void TTBXCustomToolPalette::SetSelectedCell(TTBCell Value) {
  if (!InGrid(Value)) Value = NoCell;
  if (Value == FSelectedCell) return;
  FSelectedCell = Value;
  Changed(false);
  OnChange(this);
}

void TTBXCustomToolPalette::SetPaletteOptions(TTBXPaletteOptions Value) {
  if (Value == FPaletteOptions) return;
  FPaletteOptions = Value;
  Changed(false);
}

// Without an image list the size falls back to 16 by 16, so cells drawn by an event or filled with
// a colour still have room.
TSize TTBXCustomToolPalette::GetImageSize() const {
  if (const TImageList* L = EffectiveImages()) return {L->Width(), L->Height()};
  return {16, 16};
}

// The margin counts on both sides: a 16 by 16 image gives a cell of 22 by 22.
TSize TTBXCustomToolPalette::GetCellSize() const {
  const TSize I = GetImageSize();
  return {I.cx + 2 * CellImageMargin, I.cy + 2 * CellImageMargin};
}

WideString TTBXCustomToolPalette::GetCellHint(TTBCell Cell) const {
  WideString Hint;
  if (IsCellVisible(Cell)) OnGetCellHint(const_cast<TTBXCustomToolPalette*>(this), Cell.Col, Cell.Row, Hint);
  return Hint;
}

// The viewer stores the cell through SetClickedCell before the item is clicked. It is taken and
// reset before any handler runs, so a later click that brings no cell cannot act on this one
// again. Such a click skips the cell handling but still reaches the inherited Click.
void TTBXCustomToolPalette::Click() {
  const TTBCell Cell = FClickedCell;
  FClickedCell = NoCell;
  if (IsCellVisible(Cell)) HandleClickCell(Cell);
  TTBCustomItem::Click();
}

// OnCellClick is raised before the selection changes and can refuse it through AllowChange. With
// tpoNoAutoSelect the click is only reported, and selecting a cell is left to the handler.
void TTBXCustomToolPalette::HandleClickCell(TTBCell Cell) {
  int Col = Cell.Col;
  int Row = Cell.Row;
  bool AllowChange = true;
  OnCellClick(this, Col, Row, AllowChange);
  if (AllowChange && !FPaletteOptions.Contains(TTBXPaletteOption::tpoNoAutoSelect)) SetSelectedCell({Col, Row});
}

TTBItemViewerClass TTBXCustomToolPalette::GetItemViewerClass(TTBView*) const {
  return ViewerClassOf<TTBXToolViewer>();
}

// ---------------------------------------------------------------------------
// TTBXToolViewer
// ---------------------------------------------------------------------------

TTBXToolViewer::TTBXToolViewer(TTBView* AView, TTBCustomItem* AItem) : TTBItemViewer(AView, AItem) {}

void TTBXToolViewer::CalcCellSize(TCanvas*, int& AWidth, int& AHeight) const {
  const TSize S = Palette()->GetCellSize();
  AWidth = S.cx;
  AHeight = S.cy;
}

void TTBXToolViewer::CalcImageSize(TCanvas*, int& AWidth, int& AHeight) const {
  const TSize S = Palette()->GetImageSize();
  AWidth = S.cx;
  AHeight = S.cy;
}

// Stores the cell size that GetCellRect and GetCellAt work from, so it must run before either
// gives useful results. Each side is at least 1 pixel. With an indent of 4 and cells of 22 by 22,
// three columns and two rows measure 70 by 44.
void TTBXToolViewer::CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) {
  int CW = 0;
  int CH = 0;
  CalcCellSize(Canvas, CW, CH);
  FCellSize = {std::max(CW, 1), std::max(CH, 1)};
  AWidth = FIndentLeft + FCellSize.cx * Palette()->ColCount();
  AHeight = FCellSize.cy * Palette()->RowCount();
}

TRect TTBXToolViewer::GetCellBounds(const TRect& ClientAreaRect, TTBCell Place) const {
  return Bounds(ClientAreaRect.Left + FIndentLeft + Place.Col * FCellSize.cx,
                ClientAreaRect.Top + Place.Row * FCellSize.cy, FCellSize.cx, FCellSize.cy);
}

TRect TTBXToolViewer::GetCellRect(const TRect& ClientAreaRect, TTBCell Cell) const {
  const TTBCell Place = PlaceOfCell(Cell);
  return Place.Valid() ? GetCellBounds(ClientAreaRect, Place) : TRect{};
}

namespace {
/// The index among Count spans (Span(I) gives [first, second), increasing with I) that holds
/// V, or in a gap between two spans the nearer one (the earlier on a tie); -1 before the first
/// span and after the last. A binary search: a grid of any size costs a few span calls.
template <class F>
int SpanAt(int Count, int V, F&& Span) {
  int Low = 0, High = Count - 1, Found = -1;
  while (Low <= High) {
    const int Mid = Low + (High - Low) / 2;
    if (Span(Mid).first <= V) {
      Found = Mid;
      Low = Mid + 1;
    } else {
      High = Mid - 1;
    }
  }
  if (Found < 0) return -1;
  const int End = Span(Found).second;
  if (V < End) return Found;
  if (Found + 1 >= Count) return -1;
  const int Next = Span(Found + 1).first;
  return V - End < Next - V ? Found : Found + 1;
}
}  // namespace

TTBCell TTBXToolViewer::GetCellAt(int X, int Y) const {
  const TTBXCustomToolPalette* P = Palette();
  const TRect Area = Rect(0, 0, BoundsRect().Width(), BoundsRect().Height());
  const int Row = SpanAt(P->RowCount(), Y, [&](int R) {
    const TRect B = GetCellBounds(Area, {0, R});
    return std::pair{B.Top, B.Bottom};
  });
  if (Row < 0) return NoCell;
  const int Col = SpanAt(P->ColCount(), X, [&](int C) {
    const TRect B = GetCellBounds(Area, {C, Row});
    return std::pair{B.Left, B.Right};
  });
  if (Col < 0) return NoCell;
  const TTBCell Cell = CellAtPlace({Col, Row});
  return P->InGrid(Cell) && P->IsCellVisible(Cell) ? Cell : NoCell;
}

void TTBXToolViewer::InvalidateCell(TTBCell Cell) {
  // The rectangle starts at 0, 0 because cells are invalidated in the viewer's own coordinates,
  // the same ones GetCellAt takes.
  if (Cell.Valid()) InvalidateRect(GetCellRect(Rect(0, 0, BoundsRect().Width(), BoundsRect().Height()), Cell));
}

void TTBXToolViewer::SetHotCell(TTBCell Cell) {
  // Every invalid cell becomes NoCell, so moving between two points outside the cells compares
  // equal and repaints nothing.
  if (!Cell.Valid()) Cell = NoCell;
  if (Cell == FHotCell) return;
  // Only the two cells whose look changes are repainted.
  InvalidateCell(FHotCell);
  FHotCell = Cell;
  InvalidateCell(FHotCell);
}

void TTBXToolViewer::DrawCellImage(TCanvas* Canvas, const TRect& ImageRect, TTBCell Cell, bool Selected, bool Hot,
                                   bool Enabled) {
  TTBXCustomToolPalette* P = Palette();
  // With tpoCustomImages the event does all the image drawing, and neither a theme nor an image
  // list is needed.
  if (P->PaletteOptions().Contains(TTBXPaletteOption::tpoCustomImages)) {
    P->OnDrawCellImage(P, Canvas, ImageRect, Cell.Col, Cell.Row, Selected, Hot, Enabled);
    return;
  }
  TTBXTheme* Theme = CurrentTheme();
  TImageList* Images = P->EffectiveImages();
  if (!Theme || !Images) return;
  TThemeItemState S{};
  S.ViewKind = View()->ViewKind();
  S.Enabled = Enabled;
  S.HasImage = true;
  S.ImageCX = ImageRect.Width();
  S.ImageCY = ImageRect.Height();
  // Images are numbered along the rows: with 10 columns, cell {3, 2} shows image 23.
  Theme->DrawItemImage(Canvas, ImageRect, Cell.Row * P->ColCount() + Cell.Col, Images, S);
}

void TTBXToolViewer::DrawCell(TCanvas* Canvas, const TRect& CellRect, TTBCell Cell, bool Selected, bool Hot,
                              bool Enabled) {
  if (TTBXTheme* Theme = CurrentTheme()) {
    TThemeItemState S{};
    S.ViewKind = View()->ViewKind();
    S.ItemFlags = tifToolbarStyle;
    S.Enabled = Enabled;
    S.Hover = Hot ? thHot : thNone;
    S.Checked = Selected;
    // The face goes under the image and is drawn only for hot or selected cells; the others keep
    // the background filled by Paint.
    if (Hot || Selected) Theme->DrawItemFace(Canvas, CellRect, S);
  }
  int IW = 0;
  int IH = 0;
  CalcImageSize(Canvas, IW, IH);
  // Centres the image in the cell: a 16 pixel image in a 22 pixel cell starts 3 pixels in.
  const TRect Image = Bounds(CellRect.Left + (CellRect.Width() - IW) / 2, CellRect.Top + (CellRect.Height() - IH) / 2, IW, IH);
  DrawCellImage(Canvas, Image, Cell, Selected, Hot, Enabled);
}

void TTBXToolViewer::Paint(TCanvas* Canvas, const TRect& ClientAreaRect, bool IsSelected, bool, bool) {
  TTBXCustomToolPalette* P = Palette();
  if (TTBXTheme* Theme = CurrentTheme()) {
    Canvas->Brush()->SetColor(Theme->QueryViewBackColor(View()->ViewKind()));
    Canvas->FillRect(ClientAreaRect);
  }
  const TRect Clip = Canvas->ClipRect();
  for (int Row = 0; Row < P->RowCount(); ++Row)
    for (int Col = 0; Col < P->ColCount(); ++Col) {
      const TTBCell Cell{Col, Row};
      if (!P->IsCellVisible(Cell)) continue;
      const TRect R = GetCellBounds(ClientAreaRect, PlaceOfCell(Cell));
      if (!Clip.IsEmpty() && IntersectRect(R, Clip).IsEmpty()) continue;
      DrawCell(Canvas, R, Cell, P->SelectedCell() == Cell, IsSelected && FHotCell == Cell, P->Enabled());
    }
}

void TTBXToolViewer::Leaving() {
  SetHotCell(NoCell);
  TTBItemViewer::Leaving();
}

void TTBXToolViewer::MouseMove(int X, int Y) { SetHotCell(GetCellAt(X, Y)); }

// Only records the cell; the selection changes later, in the palette's Click. Releasing outside
// the shown cells records NoCell, so that click selects nothing.
void TTBXToolViewer::MouseUp(int X, int Y, bool&) {
  const TTBCell Cell = GetCellAt(X, Y);
  SetHotCell(Cell);
  Palette()->SetClickedCell(Cell);
}

// HintRect is narrowed to the cell under the pointer, and is left untouched when there is none.
WideString TTBXToolViewer::GetHintText(int X, int Y, TRect& HintRect) const {
  const TTBCell Cell = GetCellAt(X, Y);
  if (!Cell.Valid()) return {};
  HintRect = GetCellRect(Rect(0, 0, BoundsRect().Width(), BoundsRect().Height()), Cell);
  return Palette()->GetCellHint(Cell);
}

void TTBXToolViewer::KeyDown(uint16_t& Key, TShiftState) {
  TTBXCustomToolPalette* P = Palette();
  const int Cols = P->ColCount();
  const int Count = Cols * P->RowCount();
  auto Index = [Cols](TTBCell C) { return C.Row * Cols + C.Col; };
  auto At = [Cols](int I) { return TTBCell{I % Cols, I / Cols}; };
  switch (Key) {
    case VK_RETURN:
    case VK_SPACE:
      // The view clicks the item; the click acts on the hot cell.
      P->SetClickedCell(FHotCell);
      return;
    case VK_LEFT:
    case VK_RIGHT: {
      // Along the rows, over cells that are not shown, stopping at the ends.
      const int Step = Key == VK_RIGHT ? 1 : -1;
      int I = FHotCell.Valid() ? Index(FHotCell) + Step : (Step > 0 ? 0 : Count - 1);
      for (; I >= 0 && I < Count; I += Step)
        if (P->IsCellVisible(At(I))) {
          SetHotCell(At(I));
          Key = 0;
          return;
        }
      return;
    }
    case VK_UP:
    case VK_DOWN: {
      // Down the column; from outside the grid the first or last shown cell. Past the edge
      // the key goes on to the menu, which selects the next item.
      const int Step = Key == VK_DOWN ? Cols : -Cols;
      if (!FHotCell.Valid()) {
        for (int I = Step > 0 ? 0 : Count - 1; I >= 0 && I < Count; I += Step > 0 ? 1 : -1)
          if (P->IsCellVisible(At(I))) {
            SetHotCell(At(I));
            Key = 0;
            return;
          }
        return;
      }
      for (int I = Index(FHotCell) + Step; I >= 0 && I < Count; I += Step)
        if (P->IsCellVisible(At(I))) {
          SetHotCell(At(I));
          Key = 0;
          return;
        }
      // The hot cell stays until the next item is selected: it lands near it.
      return;
    }
    default:
      return;
  }
}

TRect TTBXToolViewer::KeyFocusRect() const {
  if (!FHotCell.Valid()) return TTBItemViewer::KeyFocusRect();
  return GetCellBounds(Rect(0, 0, BoundsRect().Width(), BoundsRect().Height()), PlaceOfCell(FHotCell));
}

void TTBXToolViewer::KeyEntered(const TRect& From, bool Forward) {
  const TTBXCustomToolPalette* P = Palette();
  const TRect Area = Rect(0, 0, BoundsRect().Width(), BoundsRect().Height());
  const TRect Here = From.Offset(-BoundsRect().Left, -BoundsRect().Top);
  const int Rows = P->RowCount(), Cols = P->ColCount();
  for (int K = 0; K < Rows; ++K) {
    const int Row = Forward ? K : Rows - 1 - K;
    TTBCell Best = NoCell;
    int BestGap = 0;
    for (int J = 0; J < Cols; ++J) {
      const TTBCell Cell{Forward ? J : Cols - 1 - J, Row};
      if (!P->IsCellVisible(Cell)) continue;
      const TRect B = GetCellBounds(Area, PlaceOfCell(Cell));
      // How far the cell lies beside where the keyboard was; 0 when they overlap across.
      const int Gap = From.IsEmpty() ? 0 : std::max({0, B.Left - Here.Right + 1, Here.Left - B.Right + 1});
      if (!Best.Valid() || Gap < BestGap) {
        Best = Cell;
        BestGap = Gap;
      }
    }
    if (Best.Valid()) {
      SetHotCell(Best);
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// TTBXColorSet
// ---------------------------------------------------------------------------

static void DefineColorSet(TPropList& L) {
  TPropBuilder<TTBXColorSet>(L)
      .Inherit(TComponent::StaticClass())
      .Ord("ColCount", &TTBXColorSet::ColCount, &TTBXColorSet::SetColCount, 1)
      .Ord("RowCount", &TTBXColorSet::RowCount, &TTBXColorSet::SetRowCount, 1)
      .Event("OnGetColorInfo", &TTBXColorSet::OnGetColorInfo);
}
VESK_IMPLEMENT_COMPONENT(TTBXColorSet, TComponent, DefineColorSet)

void TTBXColorSet::SetColCount(int Value) { FColCount = std::clamp(Value, 1, int(TTBXCustomToolPalette::MaxGridSize)); }
// The limits match those of the palette's own setters, so TakeGridSize passes a set's size on
// unaltered.
void TTBXColorSet::SetRowCount(int Value) { FRowCount = std::clamp(Value, 1, int(TTBXCustomToolPalette::MaxGridSize)); }

// Color and Name are reset first, so a position outside the grid, or a handler that sets nothing,
// gives clNone and an empty name. A palette treats clNone as a cell that is not shown.
void TTBXColorSet::GetInfo(int Col, int Row, TColor& Color, WideString& Name) const {
  Color = clNone;
  Name.clear();
  if (Col < 0 || Row < 0 || Col >= FColCount || Row >= FRowCount) return;
  OnGetColorInfo(const_cast<TTBXColorSet*>(this), Col, Row, Color, Name);
}

TColor TTBXColorSet::GetColor(int Col, int Row) const {
  TColor C;
  WideString N;
  GetInfo(Col, Row, C, N);
  return C;
}

WideString TTBXColorSet::GetName(int Col, int Row) const {
  TColor C;
  WideString N;
  GetInfo(Col, Row, C, N);
  return N;
}

// Searches row by row, and the first match wins when a colour occurs twice. Looking for clNone is
// refused, since it would match an empty cell. Each cell tested raises OnGetColorInfo, up to 40
// times for an 8 by 5 set, so handlers should be quick.
TTBCell TTBXColorSet::FindCell(TColor Color) const {
  if (Color == clNone) return NoCell;
  for (int Row = 0; Row < FRowCount; ++Row)
    for (int Col = 0; Col < FColCount; ++Col)
      if (GetColor(Col, Row) == Color) return {Col, Row};
  return NoCell;
}

// ---------------------------------------------------------------------------
// TTBXColorPalette
// ---------------------------------------------------------------------------

static void DefineColorPalette(TPropList& L) {
  // ColCount and RowCount are hidden because they are taken from the colour set, and Images
  // because the cells show colours.
  TPropBuilder<TTBXColorPalette>(L)
      .Inherit(TTBXCustomToolPalette::StaticClass())
      .Hide({"ColCount", "RowCount", "Images"})
      .Color("Color", &TTBXColorPalette::Color, &TTBXColorPalette::SetColor, clNone)
      .Ref("ColorSet", &TTBXColorPalette::ColorSet, &TTBXColorPalette::SetColorSet);
}
VESK_IMPLEMENT_COMPONENT(TTBXColorPalette, TTBXCustomToolPalette, DefineColorPalette)

TTBXColorPalette::TTBXColorPalette(TComponent* AOwner) : TTBXCustomToolPalette(AOwner) {}

// Copies the set's size into the palette; without a set the grid is a single cell, which is not
// shown because it has no colour.
void TTBXColorPalette::TakeGridSize() {
  SetColCount(FColorSet ? FColorSet->ColCount() : 1);
  SetRowCount(FColorSet ? FColorSet->RowCount() : 1);
}

void TTBXColorPalette::SetColorSet(TTBXColorSet* Value) {
  if (Value == FColorSet) return;
  // The free notification follows the reference from the old set to the new one, so that
  // Notification can drop the pointer when the set is destroyed.
  if (FColorSet) FColorSet->RemoveFreeNotification(this);
  FColorSet = Value;
  if (Value) Value->FreeNotification(this);
  TakeGridSize();
  // Finds the present colour's cell in the new set. The grid size must be taken first, because
  // SetSelectedCell turns cells outside the grid into NoCell. While loading, this is left to
  // Loaded.
  if (!IsLoading()) SetColor(FColor);
  // Needed even if the size is the same, since the new set may hold other colours.
  Changed(true);
}

void TTBXColorPalette::Loaded() {
  TTBXCustomToolPalette::Loaded();
  TakeGridSize();
  SetColor(FColor);
}

// The colour is kept even when the set lacks it; only the selection is cleared then. It is stored
// before the cell is selected, so an OnChange handler reads the new colour. While loading it is
// only stored, and Loaded makes the selection.
void TTBXColorPalette::SetColor(TColor Value) {
  FColor = Value;
  if (IsLoading()) return;
  const TTBCell Cell = FColorSet ? FColorSet->FindCell(Value) : NoCell;
  SetSelectedCell(Cell.Valid() && IsCellVisible(Cell) ? Cell : NoCell);
}

TColor TTBXColorPalette::GetCellColor(TTBCell Cell) const {
  return FColorSet ? FColorSet->GetColor(Cell.Col, Cell.Row) : clNone;
}

bool TTBXColorPalette::IsCellVisible(TTBCell Cell) const { return InGrid(Cell) && GetCellColor(Cell) != clNone; }

// A hint from OnGetCellHint goes first; the colour's name from the set is used when that is empty.
WideString TTBXColorPalette::GetCellHint(TTBCell Cell) const {
  WideString Hint = TTBXCustomToolPalette::GetCellHint(Cell);
  if (Hint.empty() && FColorSet && IsCellVisible(Cell)) Hint = FColorSet->GetName(Cell.Col, Cell.Row);
  return Hint;
}

void TTBXColorPalette::HandleClickCell(TTBCell Cell) {
  int Col = Cell.Col;
  int Row = Cell.Row;
  bool AllowChange = true;
  OnCellClick(this, Col, Row, AllowChange);
  if (!AllowChange || PaletteOptions().Contains(TTBXPaletteOption::tpoNoAutoSelect)) return;
  // Stores the colour directly instead of calling SetColor, which would look the cell up again: if
  // {1, 0} and {5, 2} share a colour, a click on {5, 2} would select {1, 0}.
  FColor = GetCellColor({Col, Row});
  SetSelectedCell({Col, Row});
}

TTBItemViewerClass TTBXColorPalette::GetItemViewerClass(TTBView*) const {
  return ViewerClassOf<TTBXColorPaletteViewer>();
}

void TTBXColorPalette::Notification(TComponent* Component, TOperation Operation) {
  TTBXCustomToolPalette::Notification(Component, Operation);
  if (Operation == TOperation::opRemove && Component == FColorSet) {
    // The pointer is cleared before TakeGridSize, which would otherwise read the set being
    // removed.
    FColorSet = nullptr;
    TakeGridSize();
    Changed(true);
  }
}

void TTBXColorPaletteViewer::DrawCellImage(TCanvas* Canvas, const TRect& R, TTBCell Cell, bool, bool, bool Enabled) {
  auto* P = static_cast<TTBXColorPalette*>(Palette());
  // The event draws the cell only if the option is set and a handler is assigned; otherwise the
  // colour is painted below.
  if (P->PaletteOptions().Contains(TTBXPaletteOption::tpoCustomImages) && P->OnDrawCellImage) {
    TTBXToolViewer::DrawCellImage(Canvas, R, Cell, false, false, Enabled);
    return;
  }
  Canvas->Brush()->SetColor(Enabled ? clBtnShadow : clGrayText);
  Canvas->FrameRect(R);
  const TColor C = P->GetCellColor(Cell);
  if (C == clNone) return;
  Canvas->Brush()->SetColor(C);
  // Filling one pixel inside leaves the frame visible: a 16 by 16 image area holds 14 by 14 pixels
  // of colour.
  Canvas->FillRect(R.Inflate(-1, -1));
}

}  // namespace vesk
