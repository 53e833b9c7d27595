// Sections: TTBXCustomList · TTBXStringList · TTBXCustomListViewer (size, painting, pointer,
// wheel, keys).

#include <VeskRibbon/TBXLists.h>

#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/Keys.h>
#include <VeskRibbon/TBXThemes.h>

#include <algorithm>

namespace vesk {

namespace {
// Shows a list of rows as one menu item: the list object holds the choice and its limits, and a
// viewer measures, scrolls, paints and takes input for it. CalcSize comes first, because the row
// height and visible row count it stores drive hit testing, painting and scrolling. Pointer moves
// and arrow keys change the viewer's hot row, not the choice. A click or Enter stores a row in the
// list's FClickedIndex, and the list's Click later turns that into ItemIndex and raises OnChange.
enum {
  MaxRows = 1000,      // MaxVisibleItems is clamped to this
  MaxListWidth = 10000,
  WheelRows = 3,       // rows scrolled per wheel notch
  RowPadding = 4,      // above and below a row's text
};
}

// ---------------------------------------------------------------------------
// TTBXCustomList
// ---------------------------------------------------------------------------

static void DefineCustomList(TPropList& L) {
  // The defaults given here for ItemIndex, MaxVisibleItems, MaxWidth and MinWidth equal the field
  // initialisers in the header; change both together.
  TPropBuilder<TTBXCustomList>(L)
      .Inherit(TComponent::StaticClass())
      .Ord("Enabled", &TTBCustomItem::Enabled, &TTBCustomItem::SetEnabled, 1)
      .Ord("ItemIndex", &TTBXCustomList::ItemIndex, &TTBXCustomList::SetItemIndex, -1)
      .Ord("MaxVisibleItems", &TTBXCustomList::MaxVisibleItems, &TTBXCustomList::SetMaxVisibleItems, 8)
      .Ord("MaxWidth", &TTBXCustomList::MaxWidth, &TTBXCustomList::SetMaxWidth, 0)
      .Ord("MinWidth", &TTBXCustomList::MinWidth, &TTBXCustomList::SetMinWidth, 32)
      .Ord("Visible", &TTBCustomItem::Visible, &TTBCustomItem::SetVisible, 1)
      .Event("OnChange", &TTBXCustomList::OnChange)
      .Event("OnClearItem", &TTBXCustomList::OnClearItem)
      .Event("OnClick", &TTBCustomItem::OnClick)
      .Event("OnDrawItem", &TTBXCustomList::OnDrawItem)
      .Event("OnMeasureHeight", &TTBXCustomList::OnMeasureHeight);
}
VESK_IMPLEMENT_COMPONENT(TTBXCustomList, TTBCustomItem, DefineCustomList)

TTBXCustomList::TTBXCustomList(TComponent* AOwner) : TTBCustomItem(AOwner) {
  // Rows repaint themselves as the pointer moves.
  SetItemStyle(ItemStyle() & ~tbisRedrawOnMouseOverChange);
}

// Passes false to Changed, where the setters that alter the list's measured size pass true.
// OnChange is not raised here but in Click.
void TTBXCustomList::SetItemIndex(int Value) {
  // While loading the strings may come later: Loaded checks the value.
  if (!IsLoading() && (Value < -1 || Value >= GetCount())) Value = -1;
  if (Value < -1) Value = -1;
  if (Value == FItemIndex) return;
  FItemIndex = Value;
  Changed(false);
}

// Drops an index that was accepted during loading but has no row now that the strings are in.
void TTBXCustomList::Loaded() {
  TTBCustomItem::Loaded();
  if (FItemIndex >= GetCount()) FItemIndex = -1;
}

// The lower limit of 1 also keeps the bounds of the clamp in CalcSize in order.
void TTBXCustomList::SetMaxVisibleItems(int Value) {
  Value = std::clamp(Value, 1, int(MaxRows));
  if (Value == FMaxVisibleItems) return;
  FMaxVisibleItems = Value;
  Changed(true);
}

void TTBXCustomList::SetMinWidth(int Value) {
  Value = std::clamp(Value, 0, int(MaxListWidth));
  if (Value == FMinWidth) return;
  FMinWidth = Value;
  Changed(true);
}

// CalcSize applies this limit after MinWidth, so it wins when the two conflict: MinWidth 32 with
// MaxWidth 20 gives 20.
void TTBXCustomList::SetMaxWidth(int Value) {
  Value = std::clamp(Value, 0, int(MaxListWidth));
  if (Value == FMaxWidth) return;
  FMaxWidth = Value;
  Changed(true);
}

// A text height of 15 gives 15 + 2 * 4 = 23 before the handler may change it; CalcSize then clamps
// the result to 1..1000.
int TTBXCustomList::GetItemHeight(TCanvas* Canvas) {
  int H = Canvas->TextHeight(u"Wg") + 2 * RowPadding;
  OnMeasureHeight(this, Canvas, H);
  return H;
}

void TTBXCustomList::DrawItem(TCanvas* Canvas, TTBXCustomListViewer* Viewer, const TRect& ARect, int Index,
                              int HoverIndex) {
  TTBXTheme* Theme = CurrentTheme();
  TThemeItemState S{};
  S.Enabled = Enabled();
  bool Clear = true;
  // A handler that clears the flag takes over the background and the face. The hot and checked
  // states stay unset too, so default text is then drawn in the plain state.
  OnClearItem(this, Canvas, ARect, Index, HoverIndex, Clear);
  if (Clear && Theme) {
    Canvas->Brush()->SetColor(Theme->QueryViewBackColor(Viewer->View()->ViewKind()));
    Canvas->FillRect(ARect);
    if (Index == HoverIndex) S.Hover = thHot;
    S.Checked = Index == FItemIndex;
    if (S.Hover || S.Checked) Theme->DrawItemFace(Canvas, ARect, S);
  }
  bool DrawDefault = true;
  OnDrawItem(this, Canvas, ARect, Index, HoverIndex, DrawDefault);
  if (DrawDefault && Theme) {
    TRect T = ARect;
    T.Left += TTBXCustomListViewer::TextMargin;
    // DT_NOPREFIX shows an & in a row's text as it is instead of underlining the next letter.
    Theme->DrawItemText(Canvas, T, S, GetItemText(Index), DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, false);
  }
}

// The stored row is taken and reset before any handler runs, so a later Click without a new row
// leaves ItemIndex alone. OnChange is raised even when the same row is chosen again.
void TTBXCustomList::Click() {
  const int Index = FClickedIndex;
  FClickedIndex = -1;
  if (Index >= 0 && Index < GetCount()) {
    SetItemIndex(Index);
    OnChange(this);
  }
  TTBCustomItem::Click();
}

TTBItemViewerClass TTBXCustomList::GetItemViewerClass(TTBView*) const { return ViewerClassOf<TTBXCustomListViewer>(); }

// ---------------------------------------------------------------------------
// TTBXStringList
// ---------------------------------------------------------------------------

static void DefineStringList(TPropList& L) {
  TPropBuilder<TTBXStringList>(L).Inherit(TTBXCustomList::StaticClass()).Sub("Strings", &TTBXStringList::Strings);
}
VESK_IMPLEMENT_COMPONENT(TTBXStringList, TTBXCustomList, DefineStringList)

TTBXStringList::TTBXStringList(TComponent* AOwner)
    : TTBXCustomList(AOwner), FStrings(std::make_unique<TStringList>(this)) {
  // Removing strings can leave ItemIndex past the end, so it is reset before the list is measured
  // again. During loading that check is left to Loaded.
  FStrings->OnChange = [this](TObject*) {
    if (ItemIndex() >= GetCount() && !IsLoading()) SetItemIndex(-1);
    Changed(true);
  };
}

WideString TTBXStringList::GetItemText(int Index) const {
  return Index >= 0 && Index < FStrings->Count() ? FStrings->Strings(Index) : WideString();
}

// ---------------------------------------------------------------------------
// TTBXCustomListViewer
// ---------------------------------------------------------------------------

TTBXCustomListViewer::TTBXCustomListViewer(TTBView* AView, TTBCustomItem* AItem) : TTBItemViewer(AView, AItem) {}

// The visible row count must be set before SetOffset and HasScrollBar, which both read it. With 20
// rows of 23 pixels and at most 8 shown, the height is 184 and the width includes the scroll bar.
// An empty list still takes one row's height.
void TTBXCustomListViewer::CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) {
  TTBXCustomList* L = List();
  FItemHeight = std::clamp(L->GetItemHeight(Canvas), 1, 1000);
  const int Count = L->GetCount();
  FVisibleRows = std::clamp(Count, 1, L->MaxVisibleItems());
  // Clamps the old offset again, since rows may have gone: offset 12 with 8 visible rows becomes 2
  // when 10 rows remain.
  SetOffset(FOffset);
  int W = 0;
  for (int I = 0; I < Count; ++I) W = std::max(W, Canvas->TextWidth(L->GetItemText(I)));
  W += 2 * TextMargin;
  if (HasScrollBar()) W += ScrollBarWidth;
  W = std::max(W, L->MinWidth());
  if (L->MaxWidth() > 0) W = std::min(W, L->MaxWidth());
  AWidth = W;
  AHeight = FVisibleRows * FItemHeight;
}

void TTBXCustomListViewer::SetOffset(int Value) {
  Value = std::clamp(Value, 0, std::max(0, List()->GetCount() - FVisibleRows));
  if (Value == FOffset) return;
  FOffset = Value;
  Invalidate();
}

// With offset 5 and rows 20 pixels high, row 7 spans 40 to 60.
TRect TTBXCustomListViewer::RowRect(int Index) const {
  if (Index < FOffset || Index >= FOffset + FVisibleRows) return {};
  const int Right = BoundsRect().Width() - (HasScrollBar() ? ScrollBarWidth : 0);
  const int Top = (Index - FOffset) * FItemHeight;
  return Rect(0, Top, Right, Top + FItemHeight);
}

int TTBXCustomListViewer::RowAt(int X, int Y) const {
  if (X < 0 || Y < 0 || FItemHeight <= 0) return -1;
  if (HasScrollBar() && X >= BoundsRect().Width() - ScrollBarWidth) return -1;
  const int Row = Y / FItemHeight;
  if (Row >= FVisibleRows) return -1;
  const int Index = FOffset + Row;
  // A position in the blank row of an empty list ends here with -1.
  return Index < List()->GetCount() ? Index : -1;
}

void TTBXCustomListViewer::InvalidateRow(int Index) {
  const TRect R = RowRect(Index);
  if (!R.IsEmpty()) InvalidateRect(R);
}

// Repaints just the row that loses the highlight and the one that gains it; a row scrolled out of
// view has an empty rectangle and is skipped.
void TTBXCustomListViewer::SetHoverIndex(int Index) {
  if (Index < -1 || Index >= List()->GetCount()) Index = -1;
  if (Index == FHoverIndex) return;
  InvalidateRow(FHoverIndex);
  FHoverIndex = Index;
  InvalidateRow(FHoverIndex);
}

// Scrolls by the least that shows the row: with 8 rows visible from offset 0, row 10 moves the
// offset to 3.
void TTBXCustomListViewer::ScrollIntoView(int Index) {
  if (Index < 0) return;
  if (Index < FOffset) SetOffset(Index);
  else if (Index >= FOffset + FVisibleRows) SetOffset(Index - FVisibleRows + 1);
}

void TTBXCustomListViewer::Paint(TCanvas* Canvas, const TRect& R, bool, bool, bool) {
  TTBXCustomList* L = List();
  for (int I = FOffset; I < std::min(L->GetCount(), FOffset + FVisibleRows); ++I)
    L->DrawItem(Canvas, this, RowRect(I).Offset(R.Left, R.Top), I, FHoverIndex);
  if (!HasScrollBar()) return;
  // The scroll bar: a track and a thumb as long as the visible share of the rows.
  const TRect Track = Rect(R.Right - ScrollBarWidth, R.Top, R.Right, R.Bottom);
  Canvas->Brush()->SetColor(clBtnFace);
  Canvas->FillRect(Track);
  const int Count = L->GetCount();
  const int H = Track.Height();
  // For 8 of 20 rows on a track of 160 the thumb is 64 long, and at offset 6 of 12 it starts 48
  // down. The minimum of 8 keeps it visible in long lists.
  const int ThumbH = std::max(8, H * FVisibleRows / std::max(Count, 1));
  const int Range = std::max(1, Count - FVisibleRows);
  const int ThumbTop = Track.Top + (H - ThumbH) * FOffset / Range;
  Canvas->Brush()->SetColor(clBtnShadow);
  Canvas->FillRect(Rect(Track.Left + 3, ThumbTop + 1, Track.Right - 3, ThumbTop + ThumbH - 1));
}

void TTBXCustomListViewer::Leaving() {
  SetHoverIndex(-1);
  TTBItemViewer::Leaving();
}

void TTBXCustomListViewer::MouseMove(int X, int Y) {
  const int Row = RowAt(X, Y);
  // Over the scroll bar there is no row, and the last hot row is kept.
  if (Row >= 0) SetHoverIndex(Row);
}

void TTBXCustomListViewer::MouseDown(TShiftState, int X, int Y, bool& Handled) {
  if (!HasScrollBar() || X < BoundsRect().Width() - ScrollBarWidth) return;
  // A press on the scroll bar pages towards it.
  const int ThumbCentre = BoundsRect().Height() * FOffset / std::max(1, List()->GetCount() - FVisibleRows);
  // The dividing point runs from 0 at the first offset to the full height at the last, so a press
  // there pages down or up respectively.
  SetOffset(FOffset + (Y < ThumbCentre ? -FVisibleRows : FVisibleRows));
  Handled = true;
}

void TTBXCustomListViewer::MouseUp(int X, int Y, bool& Handled) {
  // Marking the release as handled keeps the popup from clicking the item, so scrolling leaves the
  // menu open.
  if (HasScrollBar() && X >= BoundsRect().Width() - ScrollBarWidth) {
    Handled = true;
    return;
  }
  List()->SetClickedIndex(RowAt(X, Y));
}

bool TTBXCustomListViewer::MouseWheel(int WheelDelta, int, int) {
  // False lets the popup window scroll itself instead. A list with a scroll bar keeps the wheel
  // even at its ends.
  if (!HasScrollBar() || WheelDelta == 0) return false;
  SetOffset(FOffset + (WheelDelta > 0 ? -WheelRows : WheelRows));
  return true;
}

void TTBXCustomListViewer::KeyEntered(const TRect&, bool) {
  const int Chosen = List()->ItemIndex();
  if (Chosen < 0 || Chosen >= List()->GetCount()) return;
  SetHoverIndex(Chosen);
  ScrollIntoView(Chosen);
}

void TTBXCustomListViewer::KeyDown(uint16_t& Key, TShiftState Shift) {
  const int Count = List()->GetCount();
  auto MoveTo = [&](int Index) {
    SetHoverIndex(Index);
    ScrollIntoView(Index);
    Key = 0;
  };
  switch (Key) {
    case VK_RETURN:
    case VK_SPACE:
      List()->SetClickedIndex(FHoverIndex);  // the view clicks the item
      return;
    case VK_DOWN:
      if (FHoverIndex + 1 < Count) MoveTo(FHoverIndex + 1);
      else SetHoverIndex(-1);  // past the end: the menu selects the next item
      return;
    case VK_UP:
      if (FHoverIndex < 0 && Count > 0) MoveTo(Count - 1);
      else if (FHoverIndex > 0) MoveTo(FHoverIndex - 1);
      else SetHoverIndex(-1);
      return;
    case VK_NEXT:
      if (Count > 0) MoveTo(std::min(Count - 1, std::max(FHoverIndex, 0) + FVisibleRows));
      return;
    case VK_PRIOR:
      if (Count > 0) MoveTo(std::max(0, FHoverIndex - FVisibleRows));
      return;
    case VK_HOME:
      if (Count > 0) MoveTo(0);
      return;
    case VK_END:
      if (Count > 0) MoveTo(Count - 1);
      return;
    default:
      break;
  }
  // A letter or digit goes to the next row that starts with it, round from the end.
  const bool Typed = (Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z');
  if (!Typed || Count == 0 || Shift.Contains(TShiftStateFlag::ssCtrl) || Shift.Contains(TShiftStateFlag::ssAlt)) return;
  const WideString Letter(1, static_cast<char16_t>(Key));
  for (int Step = 1; Step <= Count; ++Step) {
    const int Row = (std::max(FHoverIndex, -1) + Step) % Count;
    const WideString Text = List()->GetItemText(Row);
    if (!Text.empty() && AnsiSameText(Text.substr(0, 1), Letter)) {
      MoveTo(Row);
      return;
    }
  }
  Key = 0;  // no row starts with it: it is no mnemonic of the menu either
}

}  // namespace vesk
