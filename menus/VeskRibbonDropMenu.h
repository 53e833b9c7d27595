#pragma once
// The drop menu through which ribbon items open their drop-downs, and the popup window with
// cut corners that it (and the suite's submenus) show: the window's outline follows the
// rounded frame the menu theme paints.

#include <VeskRibbon/TBXPopup.h>
#include <VeskRibbon/VeskExport.h>

#include <functional>
#include <vector>

namespace vesk {

/// A popup window clipped to CutCornerOutline on every size change.
class VESK_MENUS_EXPORT TvskPopupWindow : public TTBXPopupWindow {
public:
  using TTBXPopupWindow::TTBXPopupWindow;
  ~TvskPopupWindow() override;
  void SizeChanged(int Width, int Height) override;
  /// The item the window belongs to: the ribbon item whose drop-down it shows, or the submenu
  /// item it opened from.
  TComponent* OwnerComponent() const;

protected:
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  /// The pointer takes the shape the viewer under it asks for (a size grip's).
  void mouseMoveEvent(QMouseEvent* Event) override;

private:
  bool FAnnounced = false;
};

/// Hears drop-menu and submenu windows come and go (a tool that prints them, a test).
using TDropWindowObserver = std::function<void(TvskPopupWindow* Window, bool Shown)>;
/// Sets the one observer (empty for none); returns the previous one.
VESK_MENUS_EXPORT TDropWindowObserver SetDropWindowObserver(TDropWindowObserver Observer);

/// The root item of the drop menu: its windows are TvskPopupWindows.
class VESK_MENUS_EXPORT TvskRootItem : public TTBXRootItem {
  VESK_COMPONENT(TvskRootItem, TTBXRootItem)
public:
  TTBPopupWindowClass GetPopupWindowClass() const override;

protected:
  using TTBXRootItem::TTBXRootItem;
};

/// The popup menu of a ribbon: each drop-down links it to the item's DropDownMenu group and
/// pops it up against the item.
class VESK_MENUS_EXPORT TVeskRibbonDropMenu : public TTBXPopupMenu {
  VESK_COMPONENT(TVeskRibbonDropMenu, TTBXPopupMenu)
public:
  const TClassInfo& GetRootItemClass() const override { return TvskRootItem::StaticClass(); }
  /// The component whose drop-down is shown (weak; cleared when it is destroyed).
  TComponent* Opener() const { return FOpener; }
  void SetOpener(TComponent* Value);
  void Notification(TComponent* Component, TOperation Operation) override;

protected:
  using TTBXPopupMenu::TTBXPopupMenu;

private:
  TComponent* FOpener = nullptr;
};

}  // namespace vesk
