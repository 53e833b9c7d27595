#pragma once
// Docks and toolbars: a toolbar shows its items in a row through the current theme; what has
// no room goes behind a chevron whose popup holds it. A dock places its toolbars in rows and
// fits its height to them.
//
// Sections: TTBChevronItem · TTBXToolbar · TTBXDock.

#include <VeskRibbon/Controls.h>
#include <VeskRibbon/TBHooks.h>
#include <VeskRibbon/TBXPopup.h>
#include <VeskRibbon/VeskExport.h>

#include <QPointer>

#include <memory>
#include <unordered_set>

namespace vesk {

class TTBXToolbar;

// ---------------------------------------------------------------------------
// TTBChevronItem
// ---------------------------------------------------------------------------

/// The items a toolbar has no room for, shared with the popups of its chevron (which may
/// outlive the toolbar by an event or two).
using TTBHiddenItems = std::unordered_set<const TTBCustomItem*>;

/// The item behind a toolbar's chevron: it links to the toolbar's items, and its popup window
/// shows only those the toolbar has no room for.
class VESK_TBX_EXPORT TTBChevronItem : public TTBCustomItem {
  VESK_COMPONENT(TTBChevronItem, TTBCustomItem)
public:
  TTBPopupWindowClass GetPopupWindowClass() const override;
  const std::shared_ptr<TTBHiddenItems>& Hidden() const { return FHidden; }

protected:
  explicit TTBChevronItem(TComponent* AOwner) : TTBCustomItem(AOwner) {}

private:
  friend class TTBXToolbar;
  std::shared_ptr<TTBHiddenItems> FHidden = std::make_shared<TTBHiddenItems>();
};

/// The popup of a chevron: a menu of the hidden items.
class VESK_TBX_EXPORT TTBXChevronPopupWindow : public TTBXPopupWindow {
public:
  TTBXChevronPopupWindow(TTBPopupChain* AChain, TTBCustomItem* AItem, TTBView* AParentView);
};

// ---------------------------------------------------------------------------
// TTBXToolbar
// ---------------------------------------------------------------------------

/// A row of items painted through the current theme, normally placed in a TTBXDock. Items are
/// the root item's children (streamed as the toolbar's own); a press on a submenu item or on
/// the arrow part of a combo item opens its popup below it, a click on any other item runs it.
///
/// The toolbar is reached with Tab (a press leaves the focus where it was, as tool buttons
/// do). With the focus, Left and Right move the hot item (the chevron is the last stop), Home
/// and End go to the first and last, Enter and Space click it (an edit item opens its editor,
/// a submenu item or the chevron its popup), Down, F4 and Alt+Down open a drop-down with its
/// first item selected, Up and Down step a spin edit or move a combo box's choice, and Escape
/// gives the focus back to where it came from. In a menu it opened, Left and Right walk to the
/// neighbouring drop-down's menu, as along a menu bar.
///
/// Alt and the underlined letter of an item's caption ("&File"), typed anywhere in the
/// toolbar's window, open that item's drop-down or click it, as on a menu bar, leaving the
/// focus where it is. Shortcuts of the window's items, and a ribbon's key tips (Alt alone,
/// then plain letters), come first.
class VESK_TBX_EXPORT TTBXToolbar : public TCustomControl, public ITBViewHost, public ITBItemsHolder, public ITBXThemeListener {
  VESK_COMPONENT(TTBXToolbar, TCustomControl)
public:
  enum {
    ChevronWidth = 13,  // the button at the right end when items have no room
    MinItemsHeight = 16,
  };
  ~TTBXToolbar() override;

  /// The root item whose children the toolbar shows.
  TTBCustomItem* Items() const { return FItems; }
  TTBCustomItem* HolderItems() const override { return FItems; }
  TTBView* View() const { return FView.get(); }
  TImageList* Images() const { return FItems->SubMenuImages(); }
  void SetImages(TImageList* Value) { FItems->SetSubMenuImages(Value); }

  /// The row of the dock the toolbar sits in (rows are ordered by this number).
  int DockRow() const { return FDockRow; }
  void SetDockRow(int Value);
  /// The toolbar's left edge in its row, in pixels, as far as the toolbars before it allow.
  int DockPos() const { return FDockPos; }
  void SetDockPos(int Value);
  /// Takes the whole width of its row.
  bool FullSize() const { return FFullSize; }
  void SetFullSize(bool Value);

  /// The size that shows every item.
  TSize NaturalSize() const { return FNaturalSize; }
  /// Measures the items again (the natural size), then places them in the current width.
  void UpdateItems();
  /// Whether Item is left out for lack of room (and so shown in the chevron's popup).
  bool IsItemHidden(const TTBCustomItem* Item) const { return FChevronItem->FHidden->count(Item) != 0; }
  bool ChevronShown() const { return !FChevronRect.IsEmpty(); }
  /// The chevron's area (client pixels), empty when every item has room.
  const TRect& ChevronRect() const { return FChevronRect; }
  TTBChevronItem* ChevronItem() const { return FChevronItem; }

  /// Opens the chevron's popup of hidden items and returns when it closes; the clicked item
  /// has been clicked then. Nothing happens when every item has room. FromKeyboard selects
  /// the popup's first item and leaves the chevron hot afterwards.
  void OpenChevron(bool FromKeyboard = false);
  /// Opens the popup of the item shown by Viewer below it and returns when it closes;
  /// FromKeyboard as for OpenChevron.
  void DropDown(TTBItemViewer* Viewer, bool FromKeyboard = false);
  /// Whether the chevron is the keyboard's hot stop.
  bool ChevronSelected() const { return FChevronSelected; }
  /// The open popup while OpenChevron or DropDown runs, else nullptr.
  TTBPopupChain* ActiveChain() const { return FChain; }

  // ITBViewHost
  void HostInvalidate(const TRect& R) override;
  void HostResize() override;
  TPoint HostClientToScreen(TPoint P) const override { return ClientToScreen(P); }
  TCanvas* HostCanvas() const override { return Canvas(); }
  QWidget* HostWidget() override { return this; }

  void ThemeChanged(int Step) override;
  TSize PreferredSize() const override { return FNaturalSize; }

  // Streaming
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, int Order) override;
  void Loaded() override;

protected:
  explicit TTBXToolbar(TComponent* AOwner);
  void Paint() override;
  void Resize() override;
  void FontChanged() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseLeave() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DoEnter(bool Restored) override;
  void DoExit(bool Temporary) override;
  bool event(QEvent* Event) override;

private:
  int Border() const;
  /// Places the measured items in the current width, hiding what has no room.
  void ArrangeItems();
  /// An open chevron popup shows what has no room now (closing when nothing is left).
  void RefreshChevronPopup();
  /// The natural size changed: the dock (if any) places its toolbars again.
  void SizeNeedsChanged();
  /// Runs Root's popup against Opener; Walk as for RunPopupChain. False when the toolbar went
  /// meanwhile.
  bool RunPopup(TTBCustomItem* Root, const TRect& Opener, bool FromKeyboard, TPopupWalk* Walk = nullptr);
  /// Where Left and Right in an open menu walk to: the shown items whose drop-down is a menu.
  std::vector<TTBItemViewer*> WalkStops() const;
  /// Alt and a letter of the thread's windows, for the toolbars of the message's window.
  static void MnemonicHook(THookProcCode Code, TMsg& Msg);
  /// What Enter does on Viewer once the viewer has let the key pass: its drop-down opens (from
  /// the keyboard), else it clicks.
  void Act(TTBItemViewer* Viewer);
  /// What Alt and Viewer's underlined letter do: Enter's action.
  void PerformMnemonic(TTBItemViewer* Viewer);
  /// Keyboard stops in order: the shown items that can be selected; nullptr stands for the
  /// chevron, the last stop while it shows.
  std::vector<TTBItemViewer*> KeyStops() const;
  bool IsKeyStop(const TTBItemViewer* Viewer) const;
  /// Makes Stop (a viewer, or nullptr with Chevron for the chevron, or neither) the hot stop.
  void SelectStop(TTBItemViewer* Stop, bool Chevron);
  /// Makes Viewer (or none) the hot item as the pointer does.
  void PointerSelect(TTBItemViewer* Viewer);
  void SetChevronSelected(bool Value);

  TTBCustomItem* FItems = nullptr;
  TTBChevronItem* FChevronItem = nullptr;
  std::unique_ptr<TTBView> FView;
  TTBPopupChain* FChain = nullptr;
  TSize FNaturalSize;
  std::vector<TRect> FMeasured;  // each viewer's place in the row with room for all
  TRect FChevronRect;
  bool FChevronHot = false;       // under the pointer
  bool FChevronSelected = false;  // the keyboard's hot stop
  bool FKeyboardHot = false;      // the hot item is the keyboard's, not the pointer's
  bool FChevronOpen = false;
  QPointer<QWidget> FFocusBefore;  // where Escape gives the focus back
  int FDockRow = 0;
  int FDockPos = 0;
  bool FFullSize = false;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);  // read after a popup's loop
};

// ---------------------------------------------------------------------------
// TTBXDock
// ---------------------------------------------------------------------------

/// Holds toolbars in rows: rows by DockRow from the top, the toolbars of a row by DockPos from
/// the left, a FullSize toolbar across its whole row, a toolbar that meets the right edge cut
/// to the room left (its chevron shows the rest). The dock's height fits its rows.
class VESK_TBX_EXPORT TTBXDock : public TCustomControl, public ITBXThemeListener {
  VESK_COMPONENT(TTBXDock, TCustomControl)
public:
  ~TTBXDock() override;

  /// The toolbars placed in the dock, in child order.
  std::vector<TTBXToolbar*> Toolbars() const;
  /// Places the toolbars and fits the dock's height to their rows.
  void ArrangeToolbars();
  /// The height of the rows of visible toolbars.
  int RowsHeight() const;

  void ThemeChanged(int Step) override;
  TSize PreferredSize() const override { return {-1, RowsHeight()}; }
  void Loaded() override;

protected:
  explicit TTBXDock(TComponent* AOwner);
  void Paint() override;
  void Resize() override;
  void childEvent(QChildEvent* Event) override;

private:
  bool FArranging = false;
};

}  // namespace vesk
