#pragma once
// Interaction: the events companions that hold each item's state and turn pointer input into
// state changes, check changes, clicks, drop-downs and context menus, and the ribbon's
// dispatcher that routes the control's pointer input to them.
//
// Sections: item observer · TVeskCustomRibbonItemEvents · events of the item kinds ·
// TVeskRibbonEvents (the dispatcher).

#include <VeskRibbon/VeskExport.h>
#include <VeskRibbon/VeskRibbonBase.h>

namespace vesk {

class TVeskCustomRibbonChunk;

// ---------------------------------------------------------------------------
// Item observer
// ---------------------------------------------------------------------------

/// Hears of every state and check change of every item, in the order they happen. Tracing
/// tools and tests use it; unset, a change costs one pointer test.
class VESK_RIBBON_EXPORT IRibbonItemObserver {
public:
  virtual ~IRibbonItemObserver() = default;
  /// Item's events object has just taken State.
  virtual void ItemStateChanged(TVeskCustomRibbonItem* Item, TRibbonItemState State) = 0;
  /// Item's checked field has just changed to Checked.
  virtual void ItemCheckedChanged(TVeskCustomRibbonItem* Item, bool Checked) = 0;
};

/// Installs the process-wide observer (not owned; nullptr removes it).
VESK_RIBBON_EXPORT void SetRibbonItemObserver(IRibbonItemObserver* Observer);
VESK_RIBBON_EXPORT IRibbonItemObserver* RibbonItemObserver();

// ---------------------------------------------------------------------------
// TVeskCustomRibbonItemEvents
// ---------------------------------------------------------------------------

/// The interaction state of one item and its reactions to the pointer. Points are client
/// pixels of the window that shows the item: the ribbon, or the chunk's popup while it is open.
class VESK_RIBBON_EXPORT TVeskCustomRibbonItemEvents : public TObject {
  VESK_COMPANION(TVeskCustomRibbonItemEvents, TObject, TVeskCustomRibbonItemEvents)
public:
  TVeskCustomRibbonItem* Item() const { return FItem; }

  /// Read by the painters.
  TRibbonItemState State = TRibbonItemState::risNormal;
  /// The left button went down on the item and no release has been handled since.
  bool LeftDown = false;
  /// The last button that went down on the item was the right one.
  bool RightDown = false;
  /// A button went down on the item and no release has been handled since: only such an item
  /// takes the release that every item hears.
  bool ButtonDown = false;
  /// The item's drop-down (menu or chunk popup) is open.
  bool DroppedDown = false;
  /// The drop-down procedure runs: user mouse events, clicks and dialog requests are held back.
  bool InDropDown = false;
  /// The last left press was on the combo part.
  bool ComboPressed = false;
  /// The pointer was inside the item at the last notification.
  bool MouseInside = false;

  virtual TRibbonItemStates GetAllowedStates() const;
  /// Takes S when the item allows it; an open drop-down keeps the pressed look.
  virtual void SetState(TRibbonItemState S);
  /// Applies the group rules, stores the value and, with UpdateState, moves State along.
  /// Force unchecks even a radio-grouped item.
  virtual void SetChecked(bool Value, bool UpdateState, bool Force);
  /// Runs the drop-down and returns when it has closed.
  virtual void DoDropDown();
  virtual void SiblingChecked(TVeskCustomRibbonItem* Other);
  /// Unchecks the checked items of the item's group other than the item.
  virtual void UncheckGroup();
  virtual void DoCheckedChanged();
  virtual void DoMouseDown(TMouseButton Button, TShiftState Shift, TPoint P);
  virtual void DoMouseUp(TMouseButton Button, TShiftState Shift, TPoint P);
  /// The part that opens the drop-down separately (or a chunk's dialog launcher); empty here.
  virtual TRect GetComboRect() const { return {}; }
  virtual void MouseEnter() { MouseInside = true; }
  virtual void MouseLeave();
  virtual void MouseMove(TShiftState Shift, TPoint P);
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, TPoint P);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, TPoint P);
  virtual void DoClick();
  virtual void DoOpenDialog();
  /// Forgets a press whose release will not reach the item (its tab has gone out of view): the
  /// item holds no button and shows as the pointer left it. An item whose drop-down runs is
  /// left to it.
  virtual void CancelPress();
  /// Offers OnContextPopup, then shows the item's (or its chunk's) popup menu at the cursor.
  virtual void DoContextPopup(TPoint P, bool& Handled);

  /// The item's rectangle in the coordinates of the window that shows it.
  TRect GetItemRect() const;
  /// Opens the drop-down unless it is open: keeps the item pressed while it runs, then returns
  /// the state to hot or normal by where the pointer is. Fires no click.
  void OpenDropDown();
  /// Shows the item's drop-down menu below the item; returns when it has closed.
  void ShowDropDownMenu();
  /// The screen rectangle the drop-down menu opens against (it opens below it); empty without
  /// a window that shows the item.
  TRect GetDropDownScreenRect() const;
  /// Where the item shows, in the coordinates of its window: its rectangle, or what stands for
  /// it on screen (the button of its collapsed chunk whose popup is closed, the tab of a tab
  /// that is not current, else the whole ribbon).
  TRect GetShownRect() const;
  /// The pressed state that fits the item: combo or plain, checked or not.
  TRibbonItemState PressedState() const;
  /// The window that shows the item: the chunk's popup while it is open, else the ribbon.
  TControl* GetWindow() const;

protected:
  explicit TVeskCustomRibbonItemEvents(TVeskCustomRibbonItem* AItem) : FItem(AItem) {}
  /// MouseUp up to the user event; false when it stopped early (a disabled item, or a release
  /// during the drop-down procedure), so a chunk does not pass the release on.
  bool HandleMouseUp(TMouseButton Button, TShiftState Shift, TPoint P);
  /// Whether a press on the item waits for this release; clears ButtonDown.
  bool TakeRelease();
  /// The cursor in the coordinates of the window that shows the item.
  TPoint CursorPos() const;
  /// The chunk the item sits in, or nullptr.
  TVeskCustomRibbonChunk* ParentChunk() const;

private:
  TVeskCustomRibbonItem* FItem;
};

// ---------------------------------------------------------------------------
// Events of the item kinds
// ---------------------------------------------------------------------------

/// Command items, tool items and the root items: split buttons use the combo states.
class VESK_RIBBON_EXPORT TVeskRibbonItemEvents : public TVeskCustomRibbonItemEvents {
  VESK_COMPANION(TVeskRibbonItemEvents, TVeskCustomRibbonItemEvents, TVeskCustomRibbonItemEvents)
public:
  /// Height of the drop part of a large split button, at its bottom.
  static constexpr int LargeComboHeight = 29;
  /// Width of the arrow strip of a small split button, at its right.
  static constexpr int SmallComboWidth = 14;
  /// Gap between the image and a wide drop part (ComboPartLarge).
  static constexpr int WideComboGap = 4;

  TRibbonItemStates GetAllowedStates() const override;
  TRect GetComboRect() const override;

protected:
  using TVeskCustomRibbonItemEvents::TVeskCustomRibbonItemEvents;
};

/// Chunks: hot over the chunk, pressed while collapsed, combo states on the dialog launcher;
/// input reaches the item under the pointer through the chunk.
class VESK_RIBBON_EXPORT TVeskRibbonChunkEvents : public TVeskCustomRibbonItemEvents {
  VESK_COMPANION(TVeskRibbonChunkEvents, TVeskCustomRibbonItemEvents, TVeskCustomRibbonItemEvents)
public:
  // The dialog launcher's edges, as distances from the chunk's right and bottom edges.
  static constexpr int LauncherLeftInset = 18;
  static constexpr int LauncherTopInset = 17;
  static constexpr int LauncherRightInset = 4;
  static constexpr int LauncherBottomInset = 4;

  TRibbonItemStates GetAllowedStates() const override;
  TRect GetComboRect() const override;
  void MouseLeave() override;
  void MouseMove(TShiftState Shift, TPoint P) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, TPoint P) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, TPoint P) override;
  /// The chunk and each of its items forget their presses.
  void CancelPress() override;
  /// Sends MouseLeave to every item of the chunk.
  virtual void LeaveItems();
  /// The first item whose rectangle holds P; with EnabledOnly nothing in a disabled chunk.
  /// Nothing in a collapsed chunk whose popup is closed. When no item holds P, the items are left.
  virtual TVeskCustomRibbonItem* ItemAtPoint(TPoint P, bool EnabledOnly);

protected:
  using TVeskCustomRibbonItemEvents::TVeskCustomRibbonItemEvents;
};

/// Tabs: a left press selects the tab; checking it makes it the ribbon's current tab.
class VESK_RIBBON_EXPORT TVeskRibbonTabEvents : public TVeskCustomRibbonItemEvents {
  VESK_COMPANION(TVeskRibbonTabEvents, TVeskCustomRibbonItemEvents, TVeskCustomRibbonItemEvents)
public:
  TRibbonItemStates GetAllowedStates() const override;
  void DoCheckedChanged() override;
  /// A left press selects the tab; a right press leaves it as it is.
  void DoMouseDown(TMouseButton Button, TShiftState Shift, TPoint P) override;

protected:
  using TVeskCustomRibbonItemEvents::TVeskCustomRibbonItemEvents;
};

class VESK_RIBBON_EXPORT TVeskRibbonCheckBoxEvents : public TVeskCustomRibbonItemEvents {
  VESK_COMPANION(TVeskRibbonCheckBoxEvents, TVeskCustomRibbonItemEvents, TVeskCustomRibbonItemEvents)
public:
  TRibbonItemStates GetAllowedStates() const override;

protected:
  using TVeskCustomRibbonItemEvents::TVeskCustomRibbonItemEvents;
};

/// Separators never change state.
class VESK_RIBBON_EXPORT TVeskRibbonSeparatorEvents : public TVeskCustomRibbonItemEvents {
  VESK_COMPANION(TVeskRibbonSeparatorEvents, TVeskCustomRibbonItemEvents, TVeskCustomRibbonItemEvents)
public:
  TRibbonItemStates GetAllowedStates() const override { return {TRibbonItemState::risNormal}; }

protected:
  using TVeskCustomRibbonItemEvents::TVeskCustomRibbonItemEvents;
};

/// Labels never change state (but still click).
class VESK_RIBBON_EXPORT TVeskRibbonLabelEvents : public TVeskCustomRibbonItemEvents {
  VESK_COMPANION(TVeskRibbonLabelEvents, TVeskCustomRibbonItemEvents, TVeskCustomRibbonItemEvents)
public:
  TRibbonItemStates GetAllowedStates() const override { return {TRibbonItemState::risNormal}; }

protected:
  using TVeskCustomRibbonItemEvents::TVeskCustomRibbonItemEvents;
};

// ---------------------------------------------------------------------------
// TVeskRibbonEvents
// ---------------------------------------------------------------------------

/// Routes the ribbon's pointer input to the toolbar item, tab or chunk under the pointer and
/// takes the hot state from items the pointer has left. Keeps no state of its own. Points are
/// client pixels of the ribbon.
class VESK_RIBBON_EXPORT TVeskRibbonEvents : public TObject {
  VESK_CLASS(TVeskRibbonEvents, TObject)
public:
  // The toolbar and tab bands (their bottom edge is exclusive).
  static constexpr int BandTop = 1;
  static constexpr int BandBottom = 23;
  // The chunk area's left edge and its distance from the ribbon's bottom; its top is the
  // layout's chunk band top.
  static constexpr int ChunkAreaLeft = 5;
  static constexpr int ChunkAreaBottomInset = 5;

  explicit TVeskRibbonEvents(TVeskRibbonBase* ARibbon) : FRibbon(ARibbon) {}
  TVeskRibbonBase* Ribbon() const { return FRibbon; }

  virtual void MouseEnter() {}
  /// Leaves every toolbar item, tab and chunk of the current tab.
  virtual void MouseLeave();
  /// The toolbar item, tab or chunk at P, leaving the bands passed without a hit.
  virtual TVeskCustomRibbonItem* HitTest(TPoint P);
  /// Returns the item reached, or nullptr.
  virtual TVeskCustomRibbonItem* MouseMove(TShiftState Shift, TPoint P);
  virtual TVeskCustomRibbonItem* MouseDown(TMouseButton Button, TShiftState Shift, TPoint P);
  /// Every toolbar item, visible tab and chunk of the current tab hears every release.
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, TPoint P);

  void LeaveToolbarItems();
  void LeaveTabs();
  void LeaveChunks();
  /// The same search as HitTest without leaving anything (for hints).
  TVeskCustomRibbonItem* FindItemAt(TPoint P);

private:
  TVeskCustomRibbonItem* Search(TPoint P, bool Leave);
  /// The current tab when the tab collection has it, else nullptr.
  TVeskCustomRibbonTab* CurrentTab() const;

  TVeskRibbonBase* FRibbon;
};

}  // namespace vesk
