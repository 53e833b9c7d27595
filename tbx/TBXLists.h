#pragma once
// Lists shown as one menu item: rows of strings, the row under the pointer hot, the chosen row
// checked, at most MaxVisibleItems rows at a time with a scroll bar for the rest.

#include <VeskRibbon/StrList.h>
#include <VeskRibbon/TBItem.h>
#include <VeskRibbon/VeskExport.h>

namespace vesk {

class TTBXCustomListViewer;

/// Paints or clears a row: the canvas, the row's rectangle, its index, the hot row's index,
/// and whether the list should go on with its own drawing.
using TTBXLPaintEvent =
    TEvent<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, int AIndex, int AHoverIndex, bool& DrawDefault)>;
using TTBXLMeasureHeight = TEvent<void(TObject* Sender, TCanvas* ACanvas, int& AHeight)>;

/// A list item. Count and the row texts come from overridable hooks; TTBXStringList takes
/// them from its Strings.
class VESK_TBX_EXPORT TTBXCustomList : public TTBCustomItem {
  VESK_COMPONENT(TTBXCustomList, TTBCustomItem)
public:
  /// The chosen row; -1 for none. A value outside the rows sets -1.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  /// Rows shown at a time (at least 1); more rows scroll.
  int MaxVisibleItems() const { return FMaxVisibleItems; }
  void SetMaxVisibleItems(int Value);
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int Value);
  /// The widest the list gets; 0 for no limit.
  int MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int Value);
  /// A list set to hide when empty is not shown while it has no rows (a combo's list, whose
  /// drop-down then does not open).
  void SetHideWhenEmpty(bool Value) { FHideWhenEmpty = Value; }
  bool IsShown() const override { return TTBCustomItem::IsShown() && !(FHideWhenEmpty && GetCount() == 0); }

  virtual int GetCount() const { return 0; }
  virtual WideString GetItemText(int Index) const { return {}; }
  /// The height of every row, asked once per measuring; OnMeasureHeight may change it.
  virtual int GetItemHeight(TCanvas* Canvas);
  /// Paints row Index into ARect (the row's background, its hot or checked face, OnDrawItem,
  /// then its text unless the handler cleared DrawDefault).
  virtual void DrawItem(TCanvas* Canvas, TTBXCustomListViewer* Viewer, const TRect& ARect, int Index, int HoverIndex);

  /// Remembers the row a click chose; Click makes it the ItemIndex.
  void SetClickedIndex(int Index) { FClickedIndex = Index; }
  int ClickedIndex() const { return FClickedIndex; }
  void Click() override;
  TTBItemViewerClass GetItemViewerClass(TTBView* View) const override;
  void Loaded() override;

  TNotifyEvent OnChange;
  TTBXLPaintEvent OnClearItem;
  TTBXLPaintEvent OnDrawItem;
  TTBXLMeasureHeight OnMeasureHeight;

protected:
  explicit TTBXCustomList(TComponent* AOwner);

private:
  int FItemIndex = -1;
  int FClickedIndex = -1;
  int FMaxVisibleItems = 8;
  int FMinWidth = 32;
  int FMaxWidth = 0;
  bool FHideWhenEmpty = false;
};

/// A list of the strings in Strings.
class VESK_TBX_EXPORT TTBXStringList : public TTBXCustomList {
  VESK_COMPONENT(TTBXStringList, TTBXCustomList)
public:
  TStringList* Strings() const { return FStrings.get(); }
  int GetCount() const override { return FStrings->Count(); }
  WideString GetItemText(int Index) const override;

protected:
  explicit TTBXStringList(TComponent* AOwner);

private:
  std::unique_ptr<TStringList> FStrings;
};

/// Shows a list: visible rows from Offset, the hot row, and a scroll bar when rows are hidden.
class VESK_TBX_EXPORT TTBXCustomListViewer : public TTBItemViewer {
public:
  enum { ScrollBarWidth = 14, TextMargin = 8 };
  TTBXCustomListViewer(TTBView* AView, TTBCustomItem* AItem);
  TTBXCustomList* List() const { return static_cast<TTBXCustomList*>(Item()); }

  /// The first row shown.
  int Offset() const { return FOffset; }
  void SetOffset(int Value);
  int HoverIndex() const { return FHoverIndex; }
  void SetHoverIndex(int Index);
  int VisibleRows() const { return FVisibleRows; }
  int ItemHeight() const { return FItemHeight; }
  bool HasScrollBar() const { return FVisibleRows < List()->GetCount(); }
  /// Row Index's rectangle relative to the viewer (empty when not shown).
  TRect RowRect(int Index) const;
  /// The row at a position relative to the viewer, or -1.
  int RowAt(int X, int Y) const;

  void CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) override;
  void Paint(TCanvas* Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed,
             bool UseDisabledShadow) override;
  void Leaving() override;
  void MouseMove(int X, int Y) override;
  void MouseDown(TShiftState Shift, int X, int Y, bool& Handled) override;
  void MouseUp(int X, int Y, bool& Handled) override;
  bool MouseWheel(int WheelDelta, int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  /// Reached from the keyboard, the list starts on its chosen row (if it has one).
  void KeyEntered(const TRect& From, bool Forward) override;
  bool ClickClosesMenu() const override { return List()->ClickedIndex() >= 0; }

private:
  void InvalidateRow(int Index);
  void ScrollIntoView(int Index);
  int FOffset = 0;
  int FHoverIndex = -1;
  int FVisibleRows = 1;
  int FItemHeight = 16;
};

}  // namespace vesk
