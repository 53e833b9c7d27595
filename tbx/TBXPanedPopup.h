#pragma once
// A menu of two panes and a footer, as application menus are: commands on the left; on the
// right a titled list (recent documents) or, while a command with children is selected, that
// command's children; a row of buttons along the bottom. It runs its own modal loop.
//
// Sections: TTBXRecentItem · TTBXPanedPopup.

#include <VeskRibbon/TBItem.h>
#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/VeskExport.h>

#include <QWidget>

#include <memory>

class QEventLoop;

namespace vesk {

// ---------------------------------------------------------------------------
// TTBXRecentItem
// ---------------------------------------------------------------------------

/// An entry of a recent list: its caption, and a pin at its right end that a click toggles
/// without closing the menu.
class VESK_TBX_EXPORT TTBXRecentItem : public TTBCustomItem {
  VESK_COMPONENT(TTBXRecentItem, TTBCustomItem)
public:
  /// The width of the pin's part at the item's right end.
  static constexpr int PinWidth = 22;

  TTBItemViewerClass GetItemViewerClass(TTBView* View) const override;
  bool Pinned() const { return FPinned; }
  /// Repaints the item; fires OnPinnedChanged when the value changes.
  void SetPinned(bool Value);
  TNotifyEvent OnPinnedChanged;

protected:
  using TTBCustomItem::TTBCustomItem;

private:
  bool FPinned = false;
};

/// Paints a recent entry as a menu item with the pin glyph (upright when pinned) at its end;
/// the pin is outside the item's button part.
class VESK_TBX_EXPORT TTBXRecentItemViewer : public TTBItemViewer {
public:
  using TTBItemViewer::TTBItemViewer;
  void CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) override;
  void Paint(TCanvas* Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed,
             bool UseDisabledShadow) override;
  bool IsPtInButtonPart(int X, int Y) const override;
  /// The pin's rectangle, relative to the viewer.
  TRect PinRect() const;
};

// ---------------------------------------------------------------------------
// TTBXPanedPopup
// ---------------------------------------------------------------------------

/// The window of a two-pane menu. The items stay their owners'; the window shows them while
/// it runs. Arrows move within a pane, Left and Right between the command pane and the right
/// pane, Tab on to the next pane (footer included), letters choose by mnemonic in the pane
/// that has the keyboard, then in the command pane, then in the right pane, Escape steps back from the right pane
/// and closes from the others; a click outside closes it.
class VESK_TBX_EXPORT TTBXPanedPopup : public QWidget, public ITBViewHost, public ITBXThemeListener {
public:
  enum TPane { ppCommands, ppSide, ppFooter };
  /// Commands, Side (the right pane's list when no command's children show) and Footer are
  /// root items whose children the panes show; Side and Footer may be nullptr. SideTitle is
  /// the title over Side's list.
  TTBXPanedPopup(TTBCustomItem* Commands, TTBCustomItem* Side, const WideString& SideTitle, TTBCustomItem* Footer);
  ~TTBXPanedPopup() override;

  /// Shows the menu against Opener (screen pixels; it opens below it) and runs until it
  /// closes; returns the item clicked (its Click has not run), or nullptr. SelectFirst
  /// selects the first command (a menu opened from the keyboard).
  TTBCustomItem* Run(const TRect& Opener, bool SelectFirst);
  /// Closes the menu; Run returns nullptr.
  void CloseMenu();
  bool IsRunning() const { return FLoop != nullptr; }
  /// The menu has closed (its loop ends once the event being handled returns).
  bool IsClosed() const { return FDone; }

  TTBView* CommandView() const { return FCommands.get(); }
  /// The right pane's view: the selected command's children, or the Side list.
  TTBView* SideView() const { return FSide.get(); }
  TTBView* FooterView() const { return FFooter.get(); }
  /// The item whose children the right pane shows (Side's root while no command's show).
  TTBCustomItem* SideItem() const;
  /// The title over the right pane.
  WideString SideTitleText() const;
  /// The pane the keyboard is in.
  TPane ActivePane() const { return FActive; }
  /// The right pane's title band (client pixels).
  TRect SideTitleRect() const { return FSideTitle; }
  TCanvas* Canvas() const { return FCanvas.get(); }

  /// Input, in client pixels; the window's Qt handlers call these (and tests may).
  void PointerMoved(TPoint P);
  void PointerPressed(TPoint P);
  void PointerReleased(TPoint P);
  void KeyPressed(uint16_t Key, TShiftState Shift, char16_t Char);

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
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

private:
  TTBView* ViewOf(TPane Pane) const;
  TTBView* ViewAt(TPoint P, TPane& Pane) const;
  /// Shows in the right pane the children of Item (a command with children), or Side's list.
  void ShowInSide(TTBCustomItem* Item);
  void Layout();
  void Activate(TPane Pane, TTBItemViewer* Viewer);
  void Choose(TTBItemViewer* Viewer);
  void Finish(TTBCustomItem* Clicked);
  bool HasChildren(const TTBCustomItem* Item) const;

  std::unique_ptr<TCanvas> FCanvas;
  std::unique_ptr<TTBView> FCommands;
  std::unique_ptr<TTBView> FSide;
  std::unique_ptr<TTBView> FFooter;
  TTBCustomItem* FSideRoot;
  WideString FSideTitleText;
  TTBCustomItem* FFooterRoot;
  TRect FCommandPane, FSidePane, FSideTitle, FFooterPane;
  TPane FActive = ppCommands;
  QEventLoop* FLoop = nullptr;
  TTBCustomItem* FClicked = nullptr;
  std::unique_ptr<TFreeWatch> FWatch;  // hears of the clicked item's destruction
  bool FPressed = false;
  bool FDone = false;
  bool FLayingOut = false;
};

}  // namespace vesk
