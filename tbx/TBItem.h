#pragma once
// The item tree of menus and toolbars, the viewers that show items in a view, and the views.
//
// Items are plain components: a menu of 200 items is one window whose view holds 200 viewers,
// not 200 widgets. An item is a component of its owner (the form) and a child of its parent
// item; a view shows the children of one item (following linked sources and embedded groups)
// and creates one viewer per shown item through the item's viewer-class factory.
//
// Sections: item styles and options · TTBCustomItem · TTBGroupItem, TTBRootItem ·
// TTBItemViewer · TTBView · helpers.

#include <VeskRibbon/ImgList.h>
#include <VeskRibbon/Types.h>
#include <VeskRibbon/VeskExport.h>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace vesk {

class TCanvas;
struct TThemeItemState;
class TTBCustomItem;
class TTBItemViewer;
class TTBView;
class TTBXPopupWindow;
class TTBPopupChain;

// ---------------------------------------------------------------------------
// Item styles and options
// ---------------------------------------------------------------------------

/// Item-style flags (TTBCustomItem::ItemStyle).
inline constexpr uint32_t tbisSubmenu = 0x0001;        // shows its children in a submenu
inline constexpr uint32_t tbisSelectable = 0x0002;     // can be the selected (hot) item of a view
inline constexpr uint32_t tbisSeparator = 0x0004;      // a separator: never selected, never clicked
inline constexpr uint32_t tbisEmbeddedGroup = 0x0008;  // its children are shown in its place
inline constexpr uint32_t tbisClicksTransparent = 0x0010;  // a click on it leaves the menu open
inline constexpr uint32_t tbisCombo = 0x0020;          // the item clicks, its arrow part opens the submenu
inline constexpr uint32_t tbisNoAutoOpen = 0x0040;     // hovering does not open the submenu
inline constexpr uint32_t tbisRightAlign = 0x0200;     // placed at the right end of a toolbar
inline constexpr uint32_t tbisRedrawOnSelChange = 0x0800;        // repaint when (de)selected
inline constexpr uint32_t tbisRedrawOnMouseOverChange = 0x1000;  // repaint when the pointer enters or leaves
inline constexpr uint32_t tbisStretch = 0x2000;        // stretched to the width of its popup
inline constexpr uint32_t tbisDefaultStyle = tbisSelectable | tbisRedrawOnSelChange | tbisRedrawOnMouseOverChange;

enum class TTBItemOption { tboDefault, tboDropdownArrow, tboImageAboveCaption, tboNoAutoHint, tboShowHint, tboToolbarStyle };
using TTBItemOptions = TSet<TTBItemOption>;
VESK_ENUM_INFO(TTBItemOption, "tboDefault", "tboDropdownArrow", "tboImageAboveCaption", "tboNoAutoHint", "tboShowHint",
               "tboToolbarStyle")

enum class TTBItemDisplayMode { nbdmDefault, nbdmTextOnly, nbdmTextOnlyInMenus, nbdmImageAndText };
VESK_ENUM_INFO(TTBItemDisplayMode, "nbdmDefault", "nbdmTextOnly", "nbdmTextOnlyInMenus", "nbdmImageAndText")

/// Pointer shapes a viewer can ask for.
enum class TCursor { crDefault, crArrow, crSizeNWSE, crSizeNS, crSizeWE, crHandPoint, crIBeam };

/// What changed in an item's children, as views hear it.
enum class TTBItemChange {
  tbicInserted,             // Item joined the children
  tbicDeleting,             // Item left the children (it may be being destroyed)
  tbicInvalidate,           // Item looks different
  tbicInvalidateAndResize,  // Item's size may have changed
  tbicStructure,            // what is shown changed (a linked source came or went)
  tbicDestroying,           // the observed item itself goes away
};

/// A view (or anything else) that follows the children of items.
class VESK_TBX_EXPORT ITBItemObserver {
public:
  /// Parent is the observed item; Item the child concerned (nullptr for the parent itself).
  virtual void ItemNotification(TTBCustomItem* Parent, TTBItemChange Change, TTBCustomItem* Item) = 0;

protected:
  ~ITBItemObserver() = default;
};

/// Makes a viewer of Item for View.
using TTBItemViewerClass = std::unique_ptr<TTBItemViewer> (*)(TTBView* View, TTBCustomItem* Item);
template <class V>
TTBItemViewerClass ViewerClassOf() {
  return [](TTBView* View, TTBCustomItem* Item) -> std::unique_ptr<TTBItemViewer> {
    return std::make_unique<V>(View, Item);
  };
}

/// Makes the popup window that shows Item's children; ParentView is the view it opens from
/// (nullptr for a menu's first window).
using TTBPopupWindowClass = std::unique_ptr<TTBXPopupWindow> (*)(TTBPopupChain* Chain, TTBCustomItem* Item,
                                                                  TTBView* ParentView);
template <class W>
TTBPopupWindowClass PopupWindowClassOf() {
  return [](TTBPopupChain* Chain, TTBCustomItem* Item, TTBView* ParentView) -> std::unique_ptr<TTBXPopupWindow> {
    return std::make_unique<W>(Chain, Item, ParentView);
  };
}

/// Components that hold a root item whose children are streamed as their own (popup menus,
/// toolbars): a streamed item whose parent component is one of them joins that root.
class VESK_TBX_EXPORT ITBItemsHolder {
public:
  virtual TTBCustomItem* HolderItems() const = 0;

protected:
  ~ITBItemsHolder() = default;
};

// ---------------------------------------------------------------------------
// TTBCustomItem
// ---------------------------------------------------------------------------

/// A menu or toolbar item. Properties live here; the published classes below choose which
/// of them are streamed.
class VESK_TBX_EXPORT TTBCustomItem : public TComponent {
  VESK_COMPONENT(TTBCustomItem, TComponent)
public:
  ~TTBCustomItem() override;
  void BeforeDestruction() override;

  // Children ---------------------------------------------------------------
  int Count() const { return static_cast<int>(FItems.size()); }
  /// The child at Index; raises EListError outside the list.
  TTBCustomItem* Items(int Index) const;
  int IndexOf(const TTBCustomItem* Item) const;
  TTBCustomItem* Parent() const { return FParent; }
  /// Appends Item, taking it from its old parent. Raises Exception for nil, for the item
  /// itself and for one of its own parents.
  void Add(TTBCustomItem* Item);
  /// Inserts Item before Index (clamped to 0 .. Count).
  void Insert(int Index, TTBCustomItem* Item);
  /// Takes Item out of the children without destroying it.
  void Remove(TTBCustomItem* Item);
  void Move(int CurIndex, int NewIndex);
  /// Destroys every child.
  void Clear();

  /// The item whose children this one shows instead of (or, for embedded groups, in place
  /// of) its own, without taking them over; watched through free notification. Raises
  /// Exception when the link would lead back to this item.
  TTBCustomItem* LinkSubitems() const { return FLinkSubitems; }
  void SetLinkSubitems(TTBCustomItem* Value);
  /// The item whose children are shown for this one: the end of the LinkSubitems chain.
  TTBCustomItem* EffectiveSource() const;

  // Behaviour --------------------------------------------------------------
  uint32_t ItemStyle() const { return FItemStyle; }
  void SetItemStyle(uint32_t Value);
  /// Whether a view shows a viewer for this item.
  virtual bool IsShown() const { return FVisible; }
  /// The viewer class for this item in View; override to paint or measure differently.
  virtual TTBItemViewerClass GetItemViewerClass(TTBView* View) const;
  /// The popup window class of this item's submenu.
  virtual TTBPopupWindowClass GetPopupWindowClass() const;
  /// Runs the click: AutoCheck toggles (or, in a group, checks) the item, then OnClick fires.
  virtual void Click();
  /// Asks every view showing this item to repaint it (Resize false) or to lay out again.
  void Changed(bool Resize);

  // Observers --------------------------------------------------------------
  void RegisterNotification(ITBItemObserver* Observer);
  void UnregisterNotification(ITBItemObserver* Observer);

  // Properties -------------------------------------------------------------
  const WideString& Caption() const { return FCaption; }
  void SetCaption(const WideString& Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool Value) { FAutoCheck = Value; }
  /// Items of the same parent with the same non-zero GroupIndex are checked one at a time.
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool Value);
  const WideString& Hint() const { return FHint; }
  void SetHint(const WideString& Value) { FHint = Value; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  /// The image list of this item (weak); when nil, the nearest parent's SubMenuImages.
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* Value);
  TImageList* SubMenuImages() const { return FSubMenuImages; }
  void SetSubMenuImages(TImageList* Value);
  /// The image list the item's image comes from.
  TImageList* EffectiveImages() const;
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value);
  TTBItemOptions Options() const { return FOptions; }
  void SetOptions(TTBItemOptions Value);
  TTBItemDisplayMode DisplayMode() const { return FDisplayMode; }
  void SetDisplayMode(TTBItemDisplayMode Value);
  /// True for a submenu item whose own part clicks while its arrow part opens the submenu.
  bool DropdownCombo() const { return (FItemStyle & tbisCombo) != 0; }
  void SetDropdownCombo(bool Value);

  TNotifyEvent OnClick;
  /// Fires when the item becomes the selected item of a view or stops being it.
  TEvent<void(TObject* Sender, TTBItemViewer* Viewer, bool Selecting)> OnSelect;

  // Streaming --------------------------------------------------------------
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, int Order) override;
  void Notification(TComponent* Component, TOperation Operation) override;

  /// The component whose items this root item is (set on root items by their holder).
  TComponent* HolderComponent() const { return FHolder; }
  void SetHolderComponent(TComponent* Value) { FHolder = Value; }

protected:
  explicit TTBCustomItem(TComponent* AOwner);
  void Notify(TTBItemChange Change, TTBCustomItem* Item);

private:
  void CheckInsertable(const TTBCustomItem* Item) const;
  void UncheckGroupSiblings();

  std::vector<TTBCustomItem*> FItems;
  TTBCustomItem* FParent = nullptr;
  TTBCustomItem* FLinkSubitems = nullptr;
  TComponent* FHolder = nullptr;
  std::vector<ITBItemObserver*> FObservers;
  uint32_t FItemStyle = tbisDefaultStyle;
  WideString FCaption;
  WideString FHint;
  TImageList* FImages = nullptr;
  TImageList* FSubMenuImages = nullptr;
  int FImageIndex = -1;
  int FGroupIndex = 0;
  TShortCut FShortCut = scNone;
  TTBItemOptions FOptions;
  TTBItemDisplayMode FDisplayMode = TTBItemDisplayMode::nbdmDefault;
  bool FEnabled = true;
  bool FVisible = true;
  bool FChecked = false;
  bool FAutoCheck = false;
  bool FRadioItem = false;
};

// ---------------------------------------------------------------------------
// TTBGroupItem, TTBRootItem
// ---------------------------------------------------------------------------

/// A group of items shown in place of the group wherever it stands (an embedded group); also
/// the usual linked source of popup menus.
class VESK_TBX_EXPORT TTBGroupItem : public TTBCustomItem {
  VESK_COMPONENT(TTBGroupItem, TTBCustomItem)
protected:
  explicit TTBGroupItem(TComponent* AOwner);
};

/// The invisible root item of a popup menu or toolbar.
class VESK_TBX_EXPORT TTBRootItem : public TTBCustomItem {
  VESK_COMPONENT(TTBRootItem, TTBCustomItem)
protected:
  using TTBCustomItem::TTBCustomItem;
};

// ---------------------------------------------------------------------------
// TTBItemViewer
// ---------------------------------------------------------------------------

/// Shows one item in one view: measures it, paints it, and reacts to the pointer and keys.
/// Positions given to a viewer are relative to its own top-left corner.
class VESK_TBX_EXPORT TTBItemViewer {
public:
  TTBItemViewer(TTBView* AView, TTBCustomItem* AItem);
  virtual ~TTBItemViewer();
  TTBItemViewer(const TTBItemViewer&) = delete;
  TTBItemViewer& operator=(const TTBItemViewer&) = delete;

  TTBCustomItem* Item() const { return FItem; }
  TTBView* View() const { return FView; }
  /// The viewer's area in its view's window, client pixels.
  const TRect& BoundsRect() const { return FBoundsRect; }
  void SetBoundsRect(const TRect& R) { FBoundsRect = R; }
  /// The viewer's area on the screen.
  TRect ScreenRect() const;
  bool IsPopup() const;
  /// Shown as a toolbar button (in a toolbar, or an item with tboToolbarStyle).
  bool IsToolbarStyle() const;
  /// The item can be selected and clicked (enabled, not a separator).
  bool IsAccessible() const;

  /// The size the viewer needs in its view.
  virtual void CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight);
  /// Paints the viewer over ClientAreaRect (its BoundsRect).
  virtual void Paint(TCanvas* Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed,
                     bool UseDisabledShadow);
  /// The pointer shape over P; crDefault leaves the view's own.
  virtual TCursor GetCursor(TPoint P) { return TCursor::crDefault; }
  /// The text shown (and searched for mnemonics): the item's caption.
  virtual WideString GetCaptionText() const;
  /// The tooltip for a position relative to the viewer, and the part of the viewer (relative
  /// too) over which that tooltip stays; the item's Hint over the whole viewer by default.
  virtual WideString GetHintText(int X, int Y, TRect& HintRect) const;
  /// The item became the selected item of the view.
  virtual void Entering(TTBItemViewer* OldSelected);
  /// The item stops being the selected item.
  virtual void Leaving();
  virtual void MouseMove(int X, int Y) {}
  /// A press over the viewer; clear Handled to let the view treat it as a click.
  virtual void MouseDown(TShiftState Shift, int X, int Y, bool& Handled) {}
  /// A release over the viewer after a press in the view.
  virtual void MouseUp(int X, int Y, bool& Handled) {}
  /// True while a press on the viewer drags it (a size grip): the view's moves and the
  /// release then go to it wherever the pointer is, relative to it as always.
  virtual bool Dragging() const { return false; }
  /// A wheel turn over the viewer; true when the viewer used it (else the view scrolls).
  virtual bool MouseWheel(int WheelDelta, int X, int Y) { return false; }
  /// A key while the viewer is selected; clear Key when handled.
  virtual void KeyDown(uint16_t& Key, TShiftState Shift) {}
  /// The part of the viewer the keyboard is on, relative to the viewer: the whole viewer, or
  /// the hot cell of a grid.
  virtual TRect KeyFocusRect() const;
  /// The keyboard made the viewer the selected one, coming from From (client pixels of the view;
  /// empty when from nowhere), downwards (Forward) or upwards. A grid lands on a cell here.
  virtual void KeyEntered(const TRect& From, bool Forward) {}
  /// Over the arrow part of a combo item (the part that opens the submenu).
  virtual bool IsPtInButtonPart(int X, int Y) const;
  /// Whether the view treats a click on the viewer as a click of the item; viewers with
  /// parts of their own (palettes, lists) decide by what is under the pointer.
  virtual bool ClickClosesMenu() const { return true; }
  /// Whether an image is shown, and its size: the item's image from its image list.
  virtual bool ImageShown() const;
  virtual TSize ImageSize() const;
  /// Paints the item's image into ImageRect; override to paint something else (a colour).
  virtual void DrawItemImage(TCanvas* Canvas, const TRect& ImageRect, const TThemeItemState& State);

  /// Repaints the viewer's area.
  void Invalidate();
  /// Repaints part of the viewer's area, given relative to its top-left corner.
  void InvalidateRect(const TRect& R);

private:
  TTBView* FView;
  TTBCustomItem* FItem;
  TRect FBoundsRect;
};

// ---------------------------------------------------------------------------
// TTBView
// ---------------------------------------------------------------------------

/// What a view needs from the window that shows it.
class VESK_TBX_EXPORT ITBViewHost {
public:
  /// Repaints R (client pixels of the window).
  virtual void HostInvalidate(const TRect& R) = 0;
  /// The view's content size may have changed.
  virtual void HostResize() = 0;
  virtual TPoint HostClientToScreen(TPoint P) const = 0;
  /// A canvas to measure on, in the window's font.
  virtual TCanvas* HostCanvas() const = 0;
  /// The widget the view paints in (viewers place in-place editors on it), if any.
  virtual QWidget* HostWidget() { return nullptr; }

protected:
  ~ITBViewHost() = default;
};

/// The viewers of the items shown for one item (its children, or those of its linked source;
/// embedded groups expanded in place), their positions and the selected one.
class VESK_TBX_EXPORT TTBView : public ITBItemObserver {
public:
  /// Shows the children of RootItem; Popup views stack their items vertically.
  TTBView(ITBViewHost* AHost, TTBCustomItem* ARootItem, TTBView* AParentView, bool APopup);
  virtual ~TTBView();
  TTBView(const TTBView&) = delete;
  TTBView& operator=(const TTBView&) = delete;

  TTBCustomItem* RootItem() const { return FRootItem; }
  TTBView* ParentView() const { return FParentView; }
  bool IsPopup() const { return FPopup; }
  /// The view kind themes are told (a tvk value).
  uint32_t ViewKind() const { return FViewKind; }
  void SetViewKind(uint32_t Value) { FViewKind = Value; }
  ITBViewHost* Host() const { return FHost; }

  int ViewerCount() const { return static_cast<int>(FViewers.size()); }
  TTBItemViewer* Viewers(int Index) const { return FViewers[static_cast<size_t>(Index)].get(); }
  /// The viewer of Item, or nullptr.
  TTBItemViewer* Find(const TTBCustomItem* Item) const;
  int IndexOf(const TTBItemViewer* Viewer) const;
  /// The viewer under P (client pixels), or nullptr.
  TTBItemViewer* ViewerFromPoint(TPoint P) const;

  TTBItemViewer* Selected() const { return FSelected; }
  /// Makes Viewer the selected one (nullptr for none), telling the old and new viewers.
  void Select(TTBItemViewer* Viewer);
  /// The viewer whose submenu is open in a child popup, or nullptr.
  TTBItemViewer* OpenViewer() const { return FOpenViewer; }
  void SetOpenViewer(TTBItemViewer* Viewer);
  /// The viewer pressed by the pointer, or nullptr.
  TTBItemViewer* Pushed() const { return FPushed; }
  void SetPushed(TTBItemViewer* Viewer);

  /// The next selectable viewer after (Forward) or before Start, wrapping around; nullptr
  /// when there is none. Start nullptr begins at the first or last.
  TTBItemViewer* NextSelectable(TTBItemViewer* Start, bool Forward) const;
  /// The viewers whose captions have the mnemonic Key (upper case), in order.
  std::vector<TTBItemViewer*> FindMnemonic(char16_t Key) const;

  /// Measures and places every viewer; returns the size of the content (borders excluded).
  /// Popup views stack items at (Origin.X, Origin.Y + ...) with the given width (0: as wide
  /// as the widest item); other views place them in a row.
  TSize UpdatePositions(TPoint Origin, int Width = 0);
  /// The size last computed.
  TSize ContentSize() const { return FContentSize; }
  /// Moves every viewer by (0, DY): popup views that scroll.
  void ScrollBy(int DY);

  /// Paints the viewers that meet Clip.
  void DrawSubitems(TCanvas* Canvas, const TRect& Clip);
  void Invalidate(TTBItemViewer* Viewer);
  void InvalidateRect(const TRect& R) { FHost->HostInvalidate(R); }

  /// Recreates the viewer list from the items (keeping viewers of items still shown).
  void RecreateViewers();
  /// Limits the viewers to the items Filter accepts (a chevron popup shows only what its
  /// toolbar has no room for); an empty filter shows every item. Recreates the viewers.
  void SetItemFilter(std::function<bool(const TTBCustomItem*)> Filter);

  void ItemNotification(TTBCustomItem* Parent, TTBItemChange Change, TTBCustomItem* Item) override;

private:
  void Observe(TTBCustomItem* Item);
  void StopObserving();

  ITBViewHost* FHost;
  TTBCustomItem* FRootItem;
  TTBView* FParentView;
  bool FPopup;
  uint32_t FViewKind;
  std::vector<std::unique_ptr<TTBItemViewer>> FViewers;
  std::vector<TTBCustomItem*> FObserved;
  TTBItemViewer* FSelected = nullptr;
  TTBItemViewer* FOpenViewer = nullptr;
  TTBItemViewer* FPushed = nullptr;
  TSize FContentSize;
  std::function<bool(const TTBCustomItem*)> FFilter;
};

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

/// The caption without its mnemonic marks: "&File" is "File", "A && B" is "A & B".
VESK_TBX_EXPORT WideString StripMnemonic(const WideString& Caption);
/// The mnemonic letter of a caption in upper case ("&File" gives 'F'), or 0.
VESK_TBX_EXPORT char16_t MnemonicOf(const WideString& Caption);

/// The current theme's integer metric Index (a tme value), or Fallback when no theme is
/// current or the theme does not know the metric.
VESK_TBX_EXPORT int ThemeMetric(int Index, int Fallback);

/// Registers the item classes of the menu framework for descriptions.
VESK_TBX_EXPORT void RegisterTBXClasses();

}  // namespace vesk
