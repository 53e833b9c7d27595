#pragma once
// Menu items and popup menus, shown as real QMenus.

#include <VeskRibbon/Types.h>
#include <VeskRibbon/VeskExport.h>

#include <memory>
#include <vector>

class QMenu;
class QAction;

namespace vesk {

class TImageList;
class TPopupMenu;

/// What a control or a ribbon item names as its PopupMenu: a menu that pops up at a screen
/// point for the component that asked. The plain TPopupMenu below is one; a menu framework
/// can add its own.
class VESK_PLATFORM_EXPORT TCustomPopupMenu : public TComponent {
  VESK_CLASS(TCustomPopupMenu, TComponent)
public:
  /// The component the menu was last popped up for (weak: cleared when it is destroyed).
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* Value);

  /// Shows the menu with its top-left corner at the screen point (X, Y) and returns when it
  /// has closed; the chosen item's Click runs after that.
  virtual void Popup(int X, int Y) = 0;

protected:
  explicit TCustomPopupMenu(TComponent* AOwner);
  ~TCustomPopupMenu() override;

private:
  TComponent* FPopupComponent = nullptr;
  // Hears of the popup component's destruction on a link of its own: the component may also
  // hold this menu as its PopupMenu, and each side must be able to drop its link alone.
  std::unique_ptr<TFreeWatch> FWatch;
};

/// One menu command, or a submenu when it has items of its own; a Caption of "-" is a
/// separator. Items are components of their owner (the form) and children of their parent
/// item: destroying an item destroys its sub-items, and each leaves its owner's list.
class VESK_PLATFORM_EXPORT TMenuItem : public TComponent {
  VESK_COMPONENT(TMenuItem, TComponent)
public:
  ~TMenuItem() override;

  const WideString& Caption() const { return FCaption; }
  void SetCaption(const WideString& Value) { FCaption = Value; }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value) { FShortCut = Value; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value) { FChecked = Value; }
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool Value) { FAutoCheck = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value) { FImageIndex = Value; }
  const WideString& Hint() const { return FHint; }
  void SetHint(const WideString& Value) { FHint = Value; }
  bool IsLine() const { return FCaption == u"-"; }

  int Count() const { return static_cast<int>(FItems.size()); }
  /// The sub-item at Index; raises EListError outside the list.
  TMenuItem* Items(int Index) const;
  int IndexOf(const TMenuItem* Item) const;
  /// The item this one is a sub-item of, or nullptr.
  TMenuItem* Parent() const { return FParent; }
  /// Appends Item (taken from its old parent). Raises Exception for nil, for the item itself or
  /// for one of its own parents.
  void Add(TMenuItem* Item);
  void Insert(int Index, TMenuItem* Item);
  /// Takes Item out of the sub-items without destroying it.
  void Remove(TMenuItem* Item);
  /// Destroys every sub-item.
  void Clear();
  /// The popup menu whose tree holds this item, or nullptr.
  TPopupMenu* GetParentMenu() const;

  /// Toggles Checked when AutoCheck, then fires OnClick.
  virtual void Click();
  TNotifyEvent OnClick;

  bool HasParent() const override { return true; }
  /// The parent item, or the menu when the parent is the menu's root item.
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, int Order) override;

protected:
  explicit TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

private:
  friend class TPopupMenu;
  void CheckInsertable(const TMenuItem* Item) const;

  WideString FCaption;
  WideString FHint;
  TShortCut FShortCut = scNone;
  int FImageIndex = -1;
  bool FChecked = false;
  bool FAutoCheck = false;
  bool FEnabled = true;
  bool FVisible = true;
  TMenuItem* FParent = nullptr;
  TPopupMenu* FMenu = nullptr;  // set on the root item of a menu
  std::vector<TMenuItem*> FItems;
};

/// A menu that pops up on request (a control's context menu or a call of Popup), shown as a
/// native QMenu.
class VESK_PLATFORM_EXPORT TPopupMenu : public TCustomPopupMenu {
  VESK_COMPONENT(TPopupMenu, TCustomPopupMenu)
public:
  ~TPopupMenu() override;

  /// The invisible root item; the menu's entries are its sub-items.
  TMenuItem* Items() const { return FItems; }
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* Value);
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool Value) { FAutoPopup = Value; }

  void Popup(int X, int Y) override;
  /// The menu on screen while Popup runs, else nullptr (tests and themes look at it).
  QMenu* ActiveMenu() const { return FActive; }
  TNotifyEvent OnPopup;

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, int Order) override;
  void Notification(TComponent* Component, TOperation Operation) override;

protected:
  explicit TPopupMenu(TComponent* AOwner);

private:
  friend class TMenuItem;
  void Fill(QMenu* Menu, const TMenuItem* Item);
  void ItemGone(TMenuItem* Item);

  TMenuItem* FItems = nullptr;
  TImageList* FImages = nullptr;
  bool FAutoPopup = true;
  QMenu* FActive = nullptr;
  std::vector<std::pair<QAction*, TMenuItem*>> FActions;  // while the menu is on screen
};

}  // namespace vesk
