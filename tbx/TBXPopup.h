#pragma once
// Popup menus: the popup menu component, its root item, the popup windows (real top-level
// Qt popups painted through the current theme) and the chain of open windows that runs the
// menu's modal loop, hot tracking, keyboard and submenus.
//
// Sections: placement · TTBXPopupWindow · TTBPopupChain · TTBXRootItem · TTBXPopupMenu.

#include <VeskRibbon/Menus.h>
#include <VeskRibbon/TBItem.h>
#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/VeskExport.h>

#include <QWidget>

#include <memory>
#include <vector>

class QEventLoop;
class QTimer;

namespace vesk {

// ---------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------

/// Where a popup of Size opens against Opener (screen pixels) on WorkArea. A menu opens at
/// the opener's bottom-left corner without covering it, flipped above it when there is no
/// room below, and moved left to stay on the work area; a submenu opens at the opener's right
/// edge, flipped to its left when there is no room, and moved up to stay on the work area.
VESK_TBX_EXPORT TPoint CalcPopupPosition(const TRect& Opener, TSize Size, const TRect& WorkArea, bool Submenu);

/// Answers a tooltip request of Window at Pos (client pixels) from the viewer of View under
/// it: shows the viewer's hint as a tooltip that stays while the pointer is over the part the
/// hint belongs to, or hides any tooltip when there is none. Returns whether one is shown.
VESK_TBX_EXPORT bool ShowViewerTooltip(QWidget* Window, const TTBView* View, TPoint Pos);

// ---------------------------------------------------------------------------
// TTBXPopupWindow
// ---------------------------------------------------------------------------

/// A popup window showing the children of one item. Subclasses can shape the window when its
/// size changes (SizeChanged and SetWindowRegion). While open it follows theme changes: it
/// lays out again in the new theme's sizes and repaints.
class VESK_TBX_EXPORT TTBXPopupWindow : public QWidget, public ITBViewHost, public ITBXThemeListener {
public:
  TTBXPopupWindow(TTBPopupChain* AChain, TTBCustomItem* AItem, TTBView* AParentView);
  ~TTBXPopupWindow() override;

  TTBPopupChain* Chain() const { return FChain; }
  TTBView* View() const { return FView.get(); }
  /// The item whose children the window shows.
  TTBCustomItem* Item() const { return FView->RootItem(); }
  TCanvas* Canvas() const { return FCanvas.get(); }

  /// Lays the items out and sizes the window; the size is clamped to the work area's height.
  void UpdateSize(const TRect& WorkArea);
  /// Sizes the window and shows it against Opener (screen pixels).
  void PopupAt(const TRect& Opener, bool Submenu);
  /// Scrolls so that Viewer is wholly visible (long menus).
  void ScrollIntoView(TTBItemViewer* Viewer);
  int ScrollOffset() const { return FScroll; }

  /// After every size change of the window, with its new client size.
  virtual void SizeChanged(int Width, int Height) {}
  /// Clips the window to the polygon (client pixels, alternate filling); empty clears it.
  void SetWindowRegion(const std::vector<TPoint>& Polygon);
  /// Whether PopupAt makes the window at least as wide as its opener (a field's drop-down).
  void SetAtLeastOpenerWide(bool Value) { FAtLeastOpenerWide = Value; }

  // ITBViewHost
  void HostInvalidate(const TRect& R) override;
  void HostResize() override;
  TPoint HostClientToScreen(TPoint P) const override;
  TCanvas* HostCanvas() const override { return FCanvas.get(); }
  QWidget* HostWidget() override { return this; }

  void ThemeChanged(int Step) override;

protected:
  bool event(QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

private:
  int Border() const;
  void ScrollBy(int DY);

  TTBPopupChain* FChain;
  std::unique_ptr<TCanvas> FCanvas;
  std::unique_ptr<TTBView> FView;
  TRect FWorkArea;
  int FScroll = 0;  // pixels the items are scrolled up
  int FContentHeight = 0;
  bool FAtLeastOpenerWide = false;
  int FMinWidth = 0;  // the opener's width, for a window at least as wide

  friend class TTBPopupChain;
};

// ---------------------------------------------------------------------------
// TTBPopupChain
// ---------------------------------------------------------------------------

/// The open windows of one menu, the first one at the bottom, and the modal loop that runs
/// while they are open. Pointer input that reaches any window goes to the window under the
/// pointer; keys go to the deepest window.
class VESK_TBX_EXPORT TTBPopupChain {
public:
  TTBPopupChain();
  ~TTBPopupChain();
  TTBPopupChain(const TTBPopupChain&) = delete;
  TTBPopupChain& operator=(const TTBPopupChain&) = delete;

  /// Opens Root's children against Opener and runs the modal loop until the menu closes;
  /// returns the item that was clicked (its Click has not run yet), or nullptr. SelectFirst
  /// selects the first selectable item (a menu opened from the keyboard).
  TTBCustomItem* Run(TTBCustomItem* Root, const TRect& Opener, bool SelectFirst = false);

  /// For a menu opened from a bar of drop-downs (a toolbar), as a menu bar's: Left in the
  /// first window, or Right where no submenu opens, closes the menu and leaves Walked() at -1
  /// or +1, for the bar to open its neighbour's.
  void SetWalks(bool Value) { FWalks = Value; }
  int Walked() const { return FWalked; }
  /// Whether Run showed the menu (it shows nothing when Root has nothing to show).
  bool Showed() const { return FShowed; }

  int WindowCount() const { return static_cast<int>(FWindows.size()); }
  TTBXPopupWindow* Windows(int Index) const { return FWindows[static_cast<size_t>(Index)].get(); }
  TTBXPopupWindow* Deepest() const { return FWindows.empty() ? nullptr : FWindows.back().get(); }
  bool IsOpen() const { return !FWindows.empty() && !FDone; }

  /// Opens the submenu of Viewer (a viewer of Window's view); SelectFirst selects its first
  /// selectable item (keyboard).
  void OpenSubmenu(TTBXPopupWindow* Window, TTBItemViewer* Viewer, bool SelectFirst);
  /// Closes every window opened after Window.
  void CloseAfter(TTBXPopupWindow* Window);
  /// Closes the whole menu; Clicked (or nullptr) is what Run returns.
  void CloseAll(TTBCustomItem* Clicked);
  /// Clicks Viewer's item: the menu closes unless the item lets clicks through.
  void ClickViewer(TTBItemViewer* Viewer);

  // Input from the windows (screen positions).
  void PointerMoved(TPoint Screen);
  void PointerPressed(TPoint Screen);
  void PointerReleased(TPoint Screen);
  void KeyPressed(uint16_t Key, TShiftState Shift, char16_t Char);
  /// A window was hidden by someone other than the chain (the window system closed it).
  void WindowHidden(TTBXPopupWindow* Window);
  /// The viewer a press made drag (Dragging), while it still does and is shown; else nullptr.
  TTBItemViewer* DragViewer() const;

private:
  TTBXPopupWindow* WindowAt(TPoint Screen) const;
  int IndexOf(const TTBXPopupWindow* Window) const;
  void HoverTimeout();
  void ActivateViewer(TTBXPopupWindow* Window, TTBItemViewer* Viewer);
  /// Closes the menu for a walk Way (-1, +1) along its bar, when it walks.
  void WalkOut(int Way);
  void ExitLoop();

  std::vector<std::unique_ptr<TTBXPopupWindow>> FWindows;
  std::unique_ptr<TFreeWatch> FWatch;  // hears of the clicked item's destruction
  TTBCustomItem* FClicked = nullptr;
  QEventLoop* FLoop = nullptr;
  std::unique_ptr<QTimer> FHoverTimer;
  TTBXPopupWindow* FHoverWindow = nullptr;
  TTBItemViewer* FHoverViewer = nullptr;
  TTBXPopupWindow* FDragWindow = nullptr;
  TTBItemViewer* FDragViewer = nullptr;
  bool FPressed = false;  // a button went down inside the menu
  bool FWalks = false;   // Left and Right may walk out of the menu
  int FWalked = 0;       // the way they did
  bool FShowed = false;  // Run showed a window
  bool FDone = false;
  bool FClosing = false;

  void ClickedGone() { FClicked = nullptr; }
};

/// How a menu that could walk along its bar ended (see RunPopupChain).
struct VESK_TBX_EXPORT TPopupWalk {
  int Way = 0;          // -1 or +1 when Left or Right walked out of the menu, else 0
  bool Showed = false;  // the menu showed (Root had something to show)
};

/// Opens Root's children against Opener and runs the menu's loop, with Slot pointing at the
/// open chain meanwhile; returns the item clicked (not yet clicked), or nullptr. Alive belongs
/// to Slot's owner: when it reads false after the loop the owner has gone and Slot is left.
/// Walk, when given, lets Left and Right walk out of the menu (TTBPopupChain::SetWalks) and
/// says on return how the menu ended.
VESK_TBX_EXPORT TTBCustomItem* RunPopupChain(TTBCustomItem* Root, const TRect& Opener, TTBPopupChain*& Slot,
                             const std::shared_ptr<bool>& Alive, bool SelectFirst = false,
                             TPopupWalk* Walk = nullptr);

// ---------------------------------------------------------------------------
// TTBXRootItem
// ---------------------------------------------------------------------------

/// The root item of a popup menu.
class VESK_TBX_EXPORT TTBXRootItem : public TTBRootItem {
  VESK_COMPONENT(TTBXRootItem, TTBRootItem)
public:
  TTBPopupWindowClass GetPopupWindowClass() const override;

protected:
  using TTBRootItem::TTBRootItem;
};

// ---------------------------------------------------------------------------
// TTBXPopupMenu
// ---------------------------------------------------------------------------

/// A menu that pops up on request, themed: a control's or a ribbon item's PopupMenu, or a
/// call of Popup. Its items are its root item's children, or those of the linked source,
/// which stay where they are.
class VESK_TBX_EXPORT TTBXPopupMenu : public TCustomPopupMenu, public ITBItemsHolder {
  VESK_COMPONENT(TTBXPopupMenu, TCustomPopupMenu)
public:
  ~TTBXPopupMenu() override;
  void AfterConstruction() override;

  /// The root item (created through GetRootItemClass once the menu is constructed).
  TTBCustomItem* Items() const { return FItems; }
  TTBCustomItem* HolderItems() const override { return FItems; }
  /// The class of the root item; override to use another.
  virtual const TClassInfo& GetRootItemClass() const { return TTBXRootItem::StaticClass(); }

  TTBCustomItem* LinkSubitems() const { return FItems->LinkSubitems(); }
  void SetLinkSubitems(TTBCustomItem* Value) { FItems->SetLinkSubitems(Value); }
  TImageList* Images() const { return FItems->SubMenuImages(); }
  void SetImages(TImageList* Value) { FItems->SetSubMenuImages(Value); }

  /// Shows the menu with its top-left corner at the screen point (X, Y) and returns when it
  /// has closed; the clicked item's Click runs after that.
  void Popup(int X, int Y) override;
  /// Shows the menu against a screen rectangle (opening below its bottom-left corner without
  /// covering it) and returns the clicked item, whose Click has run, or nullptr.
  TTBCustomItem* PopupEx(const TRect& ControlRect);
  /// The open menu while Popup runs, else nullptr.
  TTBPopupChain* ActiveChain() const { return FChain; }

  TNotifyEvent OnPopup;

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, int Order) override;

protected:
  explicit TTBXPopupMenu(TComponent* AOwner) : TCustomPopupMenu(AOwner) {}

private:
  TTBCustomItem* FItems = nullptr;
  TTBPopupChain* FChain = nullptr;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);  // read after the loop returns
};

}  // namespace vesk
