#pragma once
// The ribbon's item tree and the control that holds it.
//
// Sections: shared types · companion base classes (metrics, painter) · TVeskCustomRibbonItem ·
// command items, tool items, chunks, tabs, root items · class references of the layout object
// and the dispatcher · TVeskRibbonBase. The item kinds' metrics and the layout object are in
// VeskRibbonMetrics.h; the events companions and the dispatcher in VeskRibbonEvents.h; the
// item kinds' painters and the ribbon's paint in VeskRibbonPainters.h.

#include <VeskRibbon/Classes.h>
#include <VeskRibbon/Controls.h>
#include <VeskRibbon/ImgList.h>
#include <VeskRibbon/Menus.h>
#include <VeskRibbon/Messages.h>
#include <VeskRibbon/TBHooks.h>
#include <VeskRibbon/Types.h>
#include <VeskRibbon/VeskExport.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vesk {

class TVeskCustomRibbonItem;
class TVeskRibbonBase;
class TVeskRibbonEvents;
class TThemeRepainter;
class TVeskSuperTooltip;
class TVeskColorScheme;
class TVeskRibbonContexts;
class TVeskRibbonKeyTip;
class TVeskRibbonAccessible;
class TVeskRibbonTabPopup;
class TVeskRibbonApplicationButton;
class TVeskRibbonApplicationButtonItem;
class TVeskRibbonApplicationMenu;
class TForm;

// ---------------------------------------------------------------------------
// Shared types
// ---------------------------------------------------------------------------

/// Row of an item inside a chunk.
enum class TItemRow : uint8_t { irFirst, irSecond, irThird, irSplitFirst, irSplitSecond };
VESK_ENUM_INFO(TItemRow, "irFirst", "irSecond", "irThird", "irSplitFirst", "irSplitSecond")

enum class TItemDisplayOption : uint8_t { idoShowCaption, idoShowImage, idoShowDropArrow };
VESK_ENUM_INFO(TItemDisplayOption, "idoShowCaption", "idoShowImage", "idoShowDropArrow")
using TItemDisplayOptions = TSet<TItemDisplayOption>;

/// What an item does at a collapse stage.
enum class TItemCollapseAction : uint8_t { icaNone, icaShrink, icaShrinkAndHideCaption };
VESK_ENUM_INFO(TItemCollapseAction, "icaNone", "icaShrink", "icaShrinkAndHideCaption")

/// What an item reports to the ribbon.
enum class TRibbonItemKind : uint8_t { ikTab = 0, ikToolItem = 1, ikChunk = 2, ikChunkItem = 3 };

/// Child-list notification codes (4 is not used).
enum class TChildListOperation : uint8_t {
  cloAdded = 0,
  cloInserted = 1,
  cloRemoving = 2,
  cloMoved = 3,
  cloRemoved = 5
};

enum class TRibbonLayoutPart : uint8_t { lpTabs, lpToolbar, lpChunks, lpChunkItems };
using TRibbonLayoutParts = TSet<TRibbonLayoutPart>;

/// The interaction state held by an item's events object and read by every painter.
enum class TRibbonItemState : uint8_t {
  risNormal = 0,
  risHot = 1,
  risPressed = 2,
  risChecked = 3,
  risCheckedHot = 4,
  risCheckedPressed = 5,
  risComboHot = 6,
  risComboPressed = 7,
  risCheckedComboHot = 8,
  risCheckedComboPressed = 9
};
VESK_ENUM_INFO(TRibbonItemState, "risNormal", "risHot", "risPressed", "risChecked", "risCheckedHot",
               "risCheckedPressed", "risComboHot", "risComboPressed", "risCheckedComboHot",
               "risCheckedComboPressed")
using TRibbonItemStates = TSet<TRibbonItemState>;

/// Key-tip text of at most 2 characters (longer values are cut).
using TRibbonItemKeyTag = WideString;
inline constexpr size_t MaxKeyTagLength = 2;

using TDropDownEvent = TEvent<void(TObject* Sender, bool& DropHandled)>;

/// The ribbon control's interface towards the item tree.
class VESK_RIBBON_EXPORT IRibbonHost {
public:
  virtual ~IRibbonHost() = default;
  virtual TVeskCustomRibbonItem* GetRootItem() const = 0;
};

// ---------------------------------------------------------------------------
// Companion base classes
// ---------------------------------------------------------------------------

/// A class reference for a companion: its class information and how to create one for an item.
template <class Base>
struct TCompanionClass {
  const TClassInfo* Info;
  std::unique_ptr<Base> (*Create)(TVeskCustomRibbonItem* Item);
};

/// Declares a companion class with its class reference `Cls::Class()`.
#define VESK_COMPANION(Cls, Base, Root)                                          \
  VESK_CLASS(Cls, Base)                                                          \
  static const ::vesk::TCompanionClass<Root>* Class() {                          \
    static const ::vesk::TCompanionClass<Root> C{                                \
        &Cls::StaticClass(), [](::vesk::TVeskCustomRibbonItem* I) -> std::unique_ptr<Root> { \
          auto P = std::unique_ptr<Cls>(new Cls(I));                             \
          P->AfterConstruction();                                                \
          return P;                                                              \
        }};                                                                      \
    return &C;                                                                   \
  }

class TVeskCustomRibbonItemMetrics;
class TVeskCustomRibbonItemEvents;
class TVeskCustomRibbonItemPainter;
using TVeskRibbonItemMetricsClass = const TCompanionClass<TVeskCustomRibbonItemMetrics>*;
using TVeskRibbonItemEventsClass = const TCompanionClass<TVeskCustomRibbonItemEvents>*;
using TVeskRibbonItemPainterClass = const TCompanionClass<TVeskCustomRibbonItemPainter>*;

class TCanvas;

/// Layout sizes of one item: the current rectangle and the size and place in each stage.
class VESK_RIBBON_EXPORT TVeskCustomRibbonItemMetrics : public TObject {
  VESK_COMPANION(TVeskCustomRibbonItemMetrics, TObject, TVeskCustomRibbonItemMetrics)
public:
  static constexpr int StageCount = 3;

  TVeskCustomRibbonItem* Item() const { return FItem; }
  /// Computes the sizes; MaxWidth is -1 except for tabs.
  virtual void Calculate(TCanvas* Canvas, int MaxWidth) {}

  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  std::array<int, StageCount> StageWidth{};
  std::array<int, StageCount> StageHeight{};
  std::array<int, StageCount> StageLeft{};
  std::array<int, StageCount> StageTop{};
  uint8_t Stage = 0;

  void SetWidth(int V) { Width = V > 0 ? V : 0; }
  void SetHeight(int V) { Height = V > 0 ? V : 0; }
  void SetAllStageWidths(int V);
  void SetAllStageHeights(int V);
  TRect GetStageRect(int S) const;
  TRect GetBoundsRect() const { return {Left, Top, Left + Width, Top + Height}; }
  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }

protected:
  explicit TVeskCustomRibbonItemMetrics(TVeskCustomRibbonItem* AItem) : FItem(AItem) {}

private:
  TVeskCustomRibbonItem* FItem;
};

/// Paints one item from what it reads; never changes the model and keeps nothing between
/// calls. The painters of the item kinds are in VeskRibbonPainters.h.
class VESK_RIBBON_EXPORT TVeskCustomRibbonItemPainter : public TObject {
  VESK_COMPANION(TVeskCustomRibbonItemPainter, TObject, TVeskCustomRibbonItemPainter)
public:
  TVeskCustomRibbonItem* Item() const { return FItem; }
  /// Draws the item into Canvas (bound to a painter) within Rect; the base draws nothing.
  virtual void Paint(TCanvas* Canvas, const TRect& Rect) {}

protected:
  explicit TVeskCustomRibbonItemPainter(TVeskCustomRibbonItem* AItem) : FItem(AItem) {}

private:
  TVeskCustomRibbonItem* FItem;
};

// The companions of the item kinds: metrics in VeskRibbonMetrics.h, events in
// VeskRibbonEvents.h, painters in VeskRibbonPainters.h.

// ---------------------------------------------------------------------------
// TVeskCustomRibbonItem
// ---------------------------------------------------------------------------

/// A node of the ribbon's item tree: a component of its owner, and owned by its parent item.
class VESK_RIBBON_EXPORT TVeskCustomRibbonItem : public TComponent {
  VESK_COMPONENT(TVeskCustomRibbonItem, TComponent)
public:
  ~TVeskCustomRibbonItem() override;
  void AfterConstruction() override;
  /// Destroys the children and leaves the parent while the item is still whole.
  void BeforeDestruction() override;

  // Companions. Created once the object is finished, through the class-returning operations.
  TVeskCustomRibbonItemMetrics* Metrics() const { return FMetrics.get(); }
  TVeskCustomRibbonItemEvents* Events() const { return FEvents.get(); }
  TVeskCustomRibbonItemPainter* Painter() const { return FPainter.get(); }

  // Virtual operations.
  virtual void EnabledChanged() {}
  virtual void CaptionChanged() {}
  virtual TVeskRibbonItemMetricsClass GetMetricsClass() const;
  virtual TVeskRibbonItemEventsClass GetEventsClass() const;
  virtual TVeskRibbonItemPainterClass GetPainterClass() const;
  virtual const TClassInfo& GetChildClass() const;
  /// Asks the ribbon for a layout pass (Relayout) or a repaint.
  virtual void Changed(bool Relayout);
  /// The ribbon the tree belongs to, or nullptr when it is not attached.
  virtual TVeskRibbonBase* GetRibbon() const;
  virtual TRibbonItemKind GetItemKind() const { return TRibbonItemKind::ikChunkItem; }

  // Child list.
  TVeskCustomRibbonItem* GetItem(int Index) const;
  int ChildCount() const { return static_cast<int>(FChildren.size()); }
  int IndexOfItem(const TVeskCustomRibbonItem* Item) const;
  int IndexInParent() const;
  void InsertItem(int Index, TVeskCustomRibbonItem* Item);
  void DeleteItem(int Index);
  void RemoveItem(TVeskCustomRibbonItem* Item);
  void MoveItem(int FromIndex, int ToIndex);
  void AddChild(TVeskCustomRibbonItem* Item);
  void LockTree();
  void UnlockTree();
  bool TreeLocked() const { return FTreeLocked; }
  TVeskCustomRibbonItem* ParentItem() const { return FParentItem; }
  TVeskRibbonBase* OwnerRibbon() const { return FOwnerRibbon; }
  void SetOwnerRibbon(TVeskRibbonBase* Ribbon) { FOwnerRibbon = Ribbon; }

  /// The item, its parent and its grandparent are enabled (missing ones count as enabled).
  bool IsEffectivelyEnabled() const;
  /// The item, an item above it, its owner or its ribbon (or the ribbon's owner) is being
  /// destroyed: the item fires no events and its tree asks for no layout.
  bool InTeardown() const;
  /// Large, and the applied stage keeps the large form.
  bool IsShownLarge() const;
  /// Toggles Checked when AutoCheck, then the events object's click (keys and shortcuts use it).
  void Click();
  /// Opens the item's drop-down as from the keyboard.
  void ShowDropDown();
  /// Shows the item's key tip over the window that shows the item; nothing when the item
  /// has no tag to show (ShownKeyTag).
  void ShowKeyTip();
  /// Hides and frees the item's key tip.
  void HideKeyTip();
  /// The item's key-tip window while one shows; owned by the item.
  TVeskRibbonKeyTip* KeyTipWindow() const { return FKeyTipWindow; }
  /// The tag the item's key tip shows: EffectiveKeyTag; for a chunk shown whole (not
  /// collapsed, or with its popup open) its EffectiveDialogKeyTag, and nothing without a
  /// dialog launcher.
  TRibbonItemKeyTag ShownKeyTag() const;
  /// The tag key tips show and match for the item: KeyTag, or the one the ribbon's automatic
  /// tags put in its place while the ribbon's AutoKeyTips holds.
  const TRibbonItemKeyTag& EffectiveKeyTag() const;
  /// Puts Tag in the place of KeyTag for key tips (empty: no tag); the ribbon's automatic tags
  /// use it.
  void SetAutoKeyTag(const TRibbonItemKeyTag& Tag) {
    FAutoKeyTag = Tag;
    FAutoKeyTagSet = true;
  }
  /// Key tips go back to KeyTag.
  void ClearAutoKeyTag() {
    FAutoKeyTag.clear();
    FAutoKeyTagSet = false;
  }
  void ImageListChanged(TObject* Sender);
  /// Stops hearing of Old's destruction once none of the item's references (its own or its
  /// tooltips') holds it any longer.
  void ReleaseReference(TComponent* Old);

  // Streaming hooks.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, int Order) override;
  void SetParentComponent(TComponent* Value) override;
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }
  void Notification(TComponent* Component, TOperation Operation) override;

  // Properties (each class publishes those that apply to it).
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool V) { FAllowAllUp = V; }
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool V) { FAutoCheck = V; }
  const WideString& Caption() const { return FCaption; }
  void SetCaption(const WideString& V);
  bool Checked() const { return FChecked; }
  void SetChecked(bool V);
  /// Stores the checked field without any rule; the events object's SetChecked uses it.
  void StoreChecked(bool V) { FChecked = V; }
  TItemRow CollapseToRow() const { return FCollapseToRow; }
  void SetCollapseToRow(TItemRow V) { FCollapseToRow = V; }
  bool ComboPart() const { return FComboPart; }
  void SetComboPart(bool V);
  bool ComboPartLarge() const { return FComboPartLarge; }
  void SetComboPartLarge(bool V);
  /// The drop part's tooltip; made on first use, so that items without one cost nothing.
  TVeskSuperTooltip* ComboSuperTooltip() const;
  void SetComboSuperTooltip(const TVeskSuperTooltip* V);
  bool ComboTooltip() const { return FComboTooltip; }
  void SetComboTooltip(bool V) { FComboTooltip = V; }
  int CustomWidth() const { return FCustomWidth; }
  TItemDisplayOptions DisplayOptions() const { return FDisplayOptions; }
  void SetDisplayOptions(TItemDisplayOptions V);
  bool DropDown() const { return FDropDown; }
  void SetDropDown(bool V);
  /// The menu group opened by the drop-down.
  TComponent* DropDownMenu() const { return FDropDownMenu; }
  void SetDropDownMenu(TComponent* V);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool V);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int V) { FGroupIndex = V; }
  int GroupWith() const { return FGroupWith; }
  void SetGroupWith(int V);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int V);
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* V);
  int SmallImageIndex() const { return FSmallImageIndex; }
  void SetSmallImageIndex(int V);
  TImageList* SmallImages() const { return FSmallImages; }
  void SetSmallImages(TImageList* V);
  const TRibbonItemKeyTag& KeyTag() const { return FKeyTag; }
  void SetKeyTag(const TRibbonItemKeyTag& V) { FKeyTag = V.substr(0, MaxKeyTagLength); }
  bool Large() const { return FLarge; }
  void SetLarge(bool V);
  TItemCollapseAction OnFirstCollapse() const { return FOnFirstCollapse; }
  void SetOnFirstCollapse(TItemCollapseAction V) { FOnFirstCollapse = V; }
  TItemCollapseAction OnSecondCollapse() const { return FOnSecondCollapse; }
  void SetOnSecondCollapse(TItemCollapseAction V) { FOnSecondCollapse = V; }
  TCustomPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TCustomPopupMenu* V);
  TItemRow Row() const { return FRow; }
  void SetRow(TItemRow V);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut V) { FShortCut = V; }
  /// The item's tooltip; made on first use, so that items without one cost nothing.
  TVeskSuperTooltip* SuperTooltip() const;
  /// True once SuperTooltip() (or ComboSuperTooltip()) has been asked for.
  bool HasSuperTooltip() const { return FSuperTooltip != nullptr; }
  /// The tooltip when it has been made, else nullptr (one never made holds only defaults):
  /// for readers that must not make a tooltip for every item they look at.
  const TVeskSuperTooltip* SuperTooltipIfMade() const { return FSuperTooltip.get(); }
  bool HasComboSuperTooltip() const { return FComboSuperTooltip != nullptr; }
  void SetSuperTooltip(const TVeskSuperTooltip* V);

  TNotifyEvent OnCheckedChanged;
  TDropDownEvent OnDropDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnClick;
  TContextPopupEvent OnContextPopup;
  TNotifyEvent OnOpenDialog;

protected:
  explicit TVeskCustomRibbonItem(TComponent* AOwner);
  /// Sends the ribbon a child-list notice about the child at Index.
  void NotifyChildList(TChildListOperation Operation, int Index);
  /// After a child came, went or moved: asks for a layout pass (Changed(true)).
  void ChildrenChanged();
  void SetCustomWidthValue(int V) { FCustomWidth = V; }

private:
  [[noreturn]] void IndexError(const WideString& Detail) const;
  void CheckChildClass(const TVeskCustomRibbonItem* Item) const;
  void SetTreeLocked(bool Locked);
  void RenumberChildren(int From);
  void TearDownTree();
  TChangeLink* ImagesLink(std::unique_ptr<TChangeLink>& Link);

  std::vector<TVeskCustomRibbonItem*> FChildren;
  TVeskCustomRibbonItem* FParentItem = nullptr;
  int FIndexInParent = -1;  // kept by InsertItem and DeleteItem, so that finding it is immediate
  TVeskRibbonBase* FOwnerRibbon = nullptr;
  std::unique_ptr<TVeskCustomRibbonItemMetrics> FMetrics;
  std::unique_ptr<TVeskCustomRibbonItemEvents> FEvents;
  std::unique_ptr<TVeskCustomRibbonItemPainter> FPainter;
  bool FAutoCheck = false;
  WideString FCaption;
  bool FChecked = false;
  bool FComboPart = false;
  bool FComboPartLarge = false;
  TItemDisplayOptions FDisplayOptions{TItemDisplayOption::idoShowCaption, TItemDisplayOption::idoShowImage};
  bool FDropDown = false;
  bool FEnabled = true;
  int FGroupIndex = 0;
  int FImageIndex = -1;
  int FSmallImageIndex = -1;
  TImageList* FImages = nullptr;
  TImageList* FSmallImages = nullptr;
  std::unique_ptr<TChangeLink> FImagesLink;
  std::unique_ptr<TChangeLink> FSmallImagesLink;
  TItemRow FRow = TItemRow::irFirst;
  bool FLarge = false;
  TItemCollapseAction FOnFirstCollapse = TItemCollapseAction::icaShrink;
  TItemCollapseAction FOnSecondCollapse = TItemCollapseAction::icaShrinkAndHideCaption;
  int FGroupWith = 0;
  TItemRow FCollapseToRow = TItemRow::irFirst;
  bool FAllowAllUp = false;
  TCustomPopupMenu* FPopupMenu = nullptr;
  int FCustomWidth = -1;
  bool FTreeLocked = false;
  mutable std::unique_ptr<TVeskSuperTooltip> FSuperTooltip;
  mutable std::unique_ptr<TVeskSuperTooltip> FComboSuperTooltip;
  bool FComboTooltip = false;
  TShortCut FShortCut = 0;
  TRibbonItemKeyTag FKeyTag;
  TRibbonItemKeyTag FAutoKeyTag;
  bool FAutoKeyTagSet = false;
  TComponent* FDropDownMenu = nullptr;
  TVeskRibbonKeyTip* FKeyTipWindow = nullptr;
};

// ---------------------------------------------------------------------------
// Item kinds
// ---------------------------------------------------------------------------

/// A command item inside a chunk.
class VESK_RIBBON_EXPORT TVeskRibbonItem : public TVeskCustomRibbonItem {
  VESK_COMPONENT(TVeskRibbonItem, TVeskCustomRibbonItem)
protected:
  using TVeskCustomRibbonItem::TVeskCustomRibbonItem;
};

/// Base of everything placed in the quick-access toolbar.
class VESK_RIBBON_EXPORT TVeskCustomRibbonToolItem : public TVeskCustomRibbonItem {
  VESK_COMPONENT(TVeskCustomRibbonToolItem, TVeskCustomRibbonItem)
public:
  TRibbonItemKind GetItemKind() const override { return TRibbonItemKind::ikToolItem; }
  TVeskRibbonItemMetricsClass GetMetricsClass() const override;

protected:
  explicit TVeskCustomRibbonToolItem(TComponent* AOwner);
};

/// A command item of the quick-access toolbar.
class VESK_RIBBON_EXPORT TVeskRibbonToolItem : public TVeskCustomRibbonToolItem {
  VESK_COMPONENT(TVeskRibbonToolItem, TVeskCustomRibbonToolItem)
protected:
  using TVeskCustomRibbonToolItem::TVeskCustomRibbonToolItem;
};

class VESK_RIBBON_EXPORT TVeskCustomRibbonChunk : public TVeskCustomRibbonItem {
  VESK_COMPONENT(TVeskCustomRibbonChunk, TVeskCustomRibbonItem)
public:
  TRibbonItemKind GetItemKind() const override { return TRibbonItemKind::ikChunk; }
  TVeskRibbonItemMetricsClass GetMetricsClass() const override;
  TVeskRibbonItemEventsClass GetEventsClass() const override;
  TVeskRibbonItemPainterClass GetPainterClass() const override;

  bool HasDialog() const { return FHasDialog; }
  void SetHasDialog(bool V);
  bool Collapsable() const { return FCollapsable; }
  void SetCollapsable(bool V) { FCollapsable = V; }
  int CollapsePriority() const { return FCollapsePriority; }
  void SetCollapsePriority(int V) { FCollapsePriority = V; }
  bool DialogEnabled() const { return FDialogEnabled; }
  void SetDialogEnabled(bool V);
  const TRibbonItemKeyTag& DialogKeyTag() const { return FDialogKeyTag; }
  void SetDialogKeyTag(const TRibbonItemKeyTag& V) { FDialogKeyTag = V.substr(0, MaxKeyTagLength); }
  /// The launcher's tag for key tips: DialogKeyTag, or the one the ribbon's automatic tags put
  /// in its place.
  const TRibbonItemKeyTag& EffectiveDialogKeyTag() const;
  void SetAutoDialogKeyTag(const TRibbonItemKeyTag& Tag) {
    FAutoDialogKeyTag = Tag;
    FAutoDialogKeyTagSet = true;
  }
  void ClearAutoDialogKeyTag() {
    FAutoDialogKeyTag.clear();
    FAutoDialogKeyTagSet = false;
  }

  /// Shown as one collapsed button (set by the layout).
  bool Collapsed = false;
  /// The popup window showing this chunk's content while it is open.
  TControl* PopupControl = nullptr;
  /// The chunk's popup is on screen: it is dropped down and PopupControl shows its content.
  bool PopupOpen() const;
  /// Closes the chunk's popup when it has one, which ends the popup's loop.
  void ClosePopup();
  /// The chunk shows its whole content: on the ribbon, or in its open popup.
  bool ShownWhole() const { return !Collapsed || PopupOpen(); }

  /// Fires OnOpenDialog when the chunk has a dialog launcher.
  virtual void OpenDialog();

protected:
  explicit TVeskCustomRibbonChunk(TComponent* AOwner);

private:
  bool FHasDialog = false;
  bool FCollapsable = true;
  int FCollapsePriority = 0;
  bool FDialogEnabled = true;
  TRibbonItemKeyTag FDialogKeyTag;
  TRibbonItemKeyTag FAutoDialogKeyTag;
  bool FAutoDialogKeyTagSet = false;
};

/// Item as a chunk; nullptr when it is no chunk or nullptr.
inline TVeskCustomRibbonChunk* AsChunk(const TVeskCustomRibbonItem* Item) {
  return As<TVeskCustomRibbonChunk>(const_cast<TVeskCustomRibbonItem*>(Item));
}

class VESK_RIBBON_EXPORT TVeskRibbonChunk : public TVeskCustomRibbonChunk {
  VESK_COMPONENT(TVeskRibbonChunk, TVeskCustomRibbonChunk)
protected:
  using TVeskCustomRibbonChunk::TVeskCustomRibbonChunk;
};

class VESK_RIBBON_EXPORT TVeskCustomRibbonTab : public TVeskCustomRibbonItem {
  VESK_COMPONENT(TVeskCustomRibbonTab, TVeskCustomRibbonItem)
public:
  TRibbonItemKind GetItemKind() const override { return TRibbonItemKind::ikTab; }
  TVeskRibbonItemMetricsClass GetMetricsClass() const override;
  TVeskRibbonItemEventsClass GetEventsClass() const override;
  TVeskRibbonItemPainterClass GetPainterClass() const override;
  const TClassInfo& GetChildClass() const override;

  int ContextIndex() const { return FContextIndex; }
  void SetContextIndex(int V);
  bool Visible() const { return FVisible; }
  void SetVisible(bool V);

protected:
  explicit TVeskCustomRibbonTab(TComponent* AOwner);

private:
  int FContextIndex = -1;
  bool FVisible = true;
};

class VESK_RIBBON_EXPORT TVeskRibbonTab : public TVeskCustomRibbonTab {
  VESK_COMPONENT(TVeskRibbonTab, TVeskCustomRibbonTab)
protected:
  using TVeskCustomRibbonTab::TVeskCustomRibbonTab;
};

/// The invisible root of the tree, and the base of the two items under it.
class VESK_RIBBON_EXPORT TVeskRootItem : public TVeskCustomRibbonItem {
  VESK_COMPONENT(TVeskRootItem, TVeskCustomRibbonItem)
protected:
  using TVeskCustomRibbonItem::TVeskCustomRibbonItem;
};

/// The tab collection: child 0 of the root item; holds tabs and the tab contexts.
class VESK_RIBBON_EXPORT TVeskRibbonTabs : public TVeskRootItem {
  VESK_COMPONENT(TVeskRibbonTabs, TVeskRootItem)
public:
  ~TVeskRibbonTabs() override;
  const TClassInfo& GetChildClass() const override;
  TVeskRibbonContexts* Contexts() const { return FContexts.get(); }
  void SetContexts(const TVeskRibbonContexts* V);

protected:
  explicit TVeskRibbonTabs(TComponent* AOwner);

private:
  std::unique_ptr<TVeskRibbonContexts> FContexts;
};

/// The quick-access toolbar: child 1 of the root item; holds tool items.
class VESK_RIBBON_EXPORT TVeskRibbonToolbar : public TVeskRootItem {
  VESK_COMPONENT(TVeskRibbonToolbar, TVeskRootItem)
public:
  const TClassInfo& GetChildClass() const override;

protected:
  using TVeskRootItem::TVeskRootItem;
};

/// True when the tab is visible or is being designed.
VESK_RIBBON_EXPORT bool IsTabVisible(const TVeskCustomRibbonTab* Tab);
/// The RGB colour of the tab's context; false for ordinary tabs.
VESK_RIBBON_EXPORT bool GetContextColor(const TVeskCustomRibbonTab* Tab, TColor& Color);

// ---------------------------------------------------------------------------
// Layout object and dispatcher
// ---------------------------------------------------------------------------

/// Lays the whole ribbon out (VeskRibbonMetrics.h); the ribbon creates it through
/// GetRibbonMetricsClass.
class TVeskRibbonMetrics;

/// Class references of the layout object and the dispatcher: how to create one for a ribbon.
using TVeskRibbonMetricsClass = std::unique_ptr<TVeskRibbonMetrics> (*)(TVeskRibbonBase* Ribbon);
using TVeskRibbonEventsClass = std::unique_ptr<TVeskRibbonEvents> (*)(TVeskRibbonBase* Ribbon);

/// The class reference of a layout or dispatcher class T.
template <class T, class Base>
std::unique_ptr<Base> CreateRibbonCompanion(TVeskRibbonBase* Ribbon) {
  auto P = std::make_unique<T>(Ribbon);
  P->AfterConstruction();
  return P;
}

// ---------------------------------------------------------------------------
// TVeskRibbonBase
// ---------------------------------------------------------------------------

/// A key message offered to the ribbon.
struct VESK_RIBBON_EXPORT TWMKey {
  uint16_t CharCode = 0;
  int32_t KeyData = 0;
  intptr_t Result = 0;
};
/// Recorded event argument: the key code.
inline std::string FormatEventArg(const TWMKey& Msg) { return std::to_string(Msg.CharCode); }
using TShortCutEvent = TEvent<void(TWMKey& Msg, bool& Handled)>;

/// Marks Ribbon as the one whose drop-down runs, until the matching pop: the popups opened
/// meanwhile paint in its colour scheme. Pushes nest.
void PushDropOpener(TVeskRibbonBase* Ribbon);
void PopDropOpener();

/// A quick-access toolbar item with the item it copies (nullptr for the toolbar's own items).
struct VESK_RIBBON_EXPORT TQuickAccessEntry {
  TVeskCustomRibbonItem* Item = nullptr;
  TVeskCustomRibbonItem* Original = nullptr;
};

/// The windowed control that owns an item tree, a layout object and a dispatcher.
class VESK_RIBBON_EXPORT TVeskRibbonBase : public TCustomControl, public IRibbonHost {
  VESK_COMPONENT(TVeskRibbonBase, TCustomControl)
public:
  ~TVeskRibbonBase() override;
  void AfterConstruction() override;

  static constexpr int MinHeightWithStrip = 115;
  static constexpr int MinHeightWithoutStrip = 93;
  static constexpr int TopStripHeight = 22;
  static constexpr int DefaultFirstTabIndent = 46;
  /// The height of a minimised ribbon: the tab strip and the line under it.
  static constexpr int MinimizedHeight = 25;
  /// The width of the arrow button at the tab strip's right end that minimises the ribbon.
  static constexpr int MinimizeButtonWidth = 16;
  /// The key that minimises the ribbon and brings it back (Ctrl+F1).
  static constexpr TShortCut MinimizeShortCut = scCtrl | 0x70;
  /// One notch of the wheel: the turn that moves one tab.
  static constexpr int WheelNotch = 120;

  TVeskCustomRibbonItem* GetRootItem() const override { return FRootItem; }
  TVeskRootItem* RootItem() const { return FRootItem; }
  TVeskRibbonMetrics* RibbonMetrics() const { return FRibbonMetrics.get(); }
  TVeskRibbonEvents* RibbonEvents() const { return FRibbonEvents.get(); }

  virtual const TClassInfo& GetRootItemClass() const;
  virtual TVeskRibbonMetricsClass GetRibbonMetricsClass() const;
  virtual TVeskRibbonEventsClass GetRibbonEventsClass() const;
  virtual void ItemChanged(bool Relayout, TRibbonItemKind ItemKind, TVeskCustomRibbonItem* Item);
  virtual void ChildListChanged(TChildListOperation Operation, TVeskCustomRibbonItem* Child);
  virtual void ContextChanged(int Index);

  TVeskRibbonTabs* Tabs() const;
  TVeskRibbonToolbar* Toolbar() const;
  int TabIndex() const { return FTabIndex; }
  void SetTabIndex(int V);
  int FirstTabIndent() const { return FFirstTabIndent; }
  void SetFirstTabIndent(int V);
  bool ShowTabs() const { return FShowTabs; }
  void SetShowTabs(bool V);
  bool ShowToolbar() const { return FShowToolbar; }
  void SetShowToolbar(bool V);
  /// Where the first tab starts: FirstTabIndent, moved right to clear a shown application
  /// button.
  int TabStripIndent() const;
  /// The application button left of the first tab (not visible by default); setting copies
  /// the given button's properties.
  TVeskRibbonApplicationButton* ApplicationButton() const { return FApplicationButton.get(); }
  void SetApplicationButton(const TVeskRibbonApplicationButton* V);
  /// The item behind ApplicationButton, laid out, painted, hit and key-tipped with the tab
  /// strip; owned by the ribbon and never streamed.
  TVeskRibbonApplicationButtonItem* ApplicationButtonItem() const { return FApplicationButtonItem; }
  /// The menu the application button opens; dropped when it is destroyed.
  TVeskRibbonApplicationMenu* ApplicationMenu() const { return FApplicationMenu; }
  void SetApplicationMenu(TVeskRibbonApplicationMenu* V);
  /// Opens ApplicationMenu below the application button (or the tab strip's start while the
  /// button does not show) and returns when it has closed; SelectFirst gives its first command
  /// the keyboard.
  void ShowApplicationMenu(bool SelectFirst = false);
  bool ProcessShortCuts() const { return FProcessShortCuts; }
  void SetProcessShortCuts(bool V);
  /// The menu through which item drop-downs are shown; created with the window.
  TComponent* DropMenu() const { return FDropMenu; }
  /// The ribbon's own colour scheme, or nullptr (the default) for the process-wide one. The
  /// ribbon, its chunks' popups, its items' tooltips and the menus they drop down paint with
  /// it (VeskRibbonScheme.cpp); other ribbons keep theirs.
  const TVeskColorScheme* ColorScheme() const { return FColorScheme.get(); }
  void SetColorScheme(std::shared_ptr<const TVeskColorScheme> Scheme);
  /// Key tips give every tab and item without a KeyTag a tag of its own, and a tag that an
  /// earlier one of its level holds (or begins, or begins with) another; off by default.
  bool AutoKeyTips() const { return FAutoKeyTips; }
  void SetAutoKeyTips(bool V);
  /// Only the tab strip and the toolbar show, and the height shrinks to MinimizedHeight; a
  /// tab's press (or its key tip) shows its chunks in a panel over what lies below
  /// (ShowTabPopup). Setting it fires OnMinimizedChanged.
  bool Minimized() const { return FMinimized; }
  void SetMinimized(bool V);
  /// The height the ribbon has when not minimised: its height, or while minimised the height
  /// it takes back (at least the minimum height).
  int ExpandedHeight() const;
  /// The streamed Height: the expanded height, so that a minimised ribbon's description keeps
  /// the height it comes back to (Minimized follows Height in a description).
  int StreamedHeight() const { return ExpandedHeight(); }
  void SetStreamedHeight(int V);
  /// An arrow button at the tab strip's right end minimises the ribbon and brings it back;
  /// off by default. The toolbar moves left by its width.
  bool ShowMinimizeButton() const { return FShowMinimizeButton; }
  void SetShowMinimizeButton(bool V);
  /// The arrow button's rectangle; empty while it does not show.
  TRect MinimizeButtonRect() const;
  /// The panel with the current tab's chunks that a minimised ribbon shows over what lies
  /// below it, while it is open (VeskRibbonTabPopup.h).
  TVeskRibbonTabPopup* TabPopup() const { return FTabPopup; }
  /// Shows the panel of the current tab and returns once it has closed (a command run in it,
  /// Escape, a press elsewhere); nothing unless minimised with a shown current tab.
  void ShowTabPopup();
  /// Closes the panel while it is open.
  void CloseTabPopup();
  // Saved state (VeskRibbonState.cpp).
  /// What the user arranged, as bytes for the program to keep (in its settings) and give back
  /// to RestoreState: the quick-access toolbar's items by name and its place, Minimized, the
  /// current tab by name, the base colour a program set (ApplyBaseColor, or a cool-colours
  /// component linked to the ribbon), and the rows and widths of the resize lists of the
  /// ribbon's owner.
  TBytes SaveState() const;
  /// Puts back what SaveState saved, in one layout pass. Data of another version, cut short,
  /// altered, or naming what no longer exists restores what it can, drops the rest and
  /// returns false; true when all of it was restored.
  bool RestoreState(const TBytes& State);
  /// The name the saved state keeps a toolbar item, or the chunk item a copy on the toolbar
  /// stands for, by: its component name; empty when it has none (the item is not kept).
  virtual WideString StateNameOf(const TVeskCustomRibbonItem* Item) const;
  /// The toolbar item a name kept by StateNameOf stands for, or nullptr.
  virtual TVeskCustomRibbonItem* FindStateItem(const WideString& Name) const;
  /// Gives the ribbon a colour scheme of its own derived from Base (SetColorScheme with
  /// TVeskColorScheme::FromBaseColor) and keeps the colour for SaveState.
  void ApplyBaseColor(uint8_t Alpha, TColor Base, bool Highlights = true);
  /// The base colour SaveState keeps: the one ApplyBaseColor gave, else that of a
  /// cool-colours component linked to the ribbon; false for none.
  virtual bool StateBaseColor(uint8_t& Alpha, TColor& Base, bool& Highlights) const;
  /// Puts a kept base colour back: into the linked cool-colours component, else ApplyBaseColor.
  virtual void RestoreBaseColor(uint8_t Alpha, TColor Base, bool Highlights);
  /// Layout passes asked for between these wait for the last EndLayoutHold, which runs one
  /// when any was asked for.
  void BeginLayoutHold() { ++FLayoutHold; }
  void EndLayoutHold();
  /// Gives the automatic tags anew from the captions while AutoKeyTips holds
  /// (VeskRibbonKeyTips.cpp). Key tips and layout passes call it.
  void UpdateAutoKeyTags();

  // Key tips (VeskRibbonKeyTips.cpp). Level 0 is off, 1 labels the tabs and toolbar items,
  // 2 the chunks and items of the current tab, 3 the items of an open chunk popup.
  int KeyTipLevel() const { return FKeyTipLevel; }
  /// The first character of a two-character tag typed so far, or empty.
  const WideString& KeyTipPrefix() const { return FKeyTipPrefix; }
  /// Shows every key tip of Level (after clearing the prefix).
  void ShowKeyTipLevel(int Level);
  void HideKeyTipLevel(int Level);
  void NextKeyTipLevel();
  void PrevKeyTipLevel();
  /// Hides the tips of every level down to 0.
  void ExitKeyTips();
  /// A character typed in key-tip mode: performs the element whose shown tip's tag it
  /// completes, narrows the tips to those starting with it (ignoring case), or beeps.
  void HandleKeyTipChar(char16_t Ch);
  /// A chunk's popup has shown: typed into level 3 by the chunk's tag, its items are labelled.
  void ChunkPopupShown();
  /// A chunk's popup has closed: at level 3, Escape (StepBack) returns to level 2, any other
  /// way out leaves key-tip mode.
  void ChunkPopupClosed(bool StepBack);
  /// The ribbon is enabled (its window and those it sits in too): only then does it take key
  /// tips and shortcuts.
  bool TakesKeys() const;
  /// The key-tip windows that show, in the order they were shown.
  std::vector<TVeskRibbonKeyTip*> ShownKeyTips() const;
  /// The ribbon that received the last key-tip key; cleared when that ribbon is destroyed.
  static TVeskRibbonBase* KeyTipRibbon();
  /// The ribbon of the message's window, which becomes KeyTipRibbon: the first ribbon on the
  /// form of the message's control or, when that form has none or the window is no form (a
  /// program's own main window), the first ribbon inside the message's window; taken when it
  /// is enabled. The ribbon that held the key tips before leaves key-tip mode.
  static TVeskRibbonBase* FindKeyTipRibbon(const TMsg& Msg);

  // Shortcuts and the wheel (VeskRibbonShortCuts.cpp).
  bool ShortCutsRegistered() const { return FShortCutsRegistered; }
  /// Registers the ribbon's shortcuts while ProcessShortCuts holds (and it is not being
  /// designed), else unregisters them.
  void UpdateAppHook();
  void RegisterShortCuts();
  void UnregisterShortCuts();
  /// The first toolbar item, then the first item of any chunk of any tab (hidden tabs and
  /// collapsed chunks included), whose ShortCut is ShortCut; nullptr for scNone.
  TVeskCustomRibbonItem* FindItemByShortCut(TShortCut ShortCut) const;
  /// Offers the key to OnShortCut, then clicks the enabled item it is the shortcut of (and
  /// drops a whole-button drop-down down); true when an item took it or OnShortCut handled it.
  static bool FireShortCut(TVeskRibbonBase* Ribbon, TWMKey& Key);
  /// Offers the key to the ribbons in Window that process shortcuts, in registration order.
  static bool ProcessWindowShortCut(TTopWindow* Window, TWMKey& Key);
  /// The hook on the application's main window that matches keys against shortcuts.
  static bool AppHook(TMessage& Message);
  /// The message hook of ribbons that process shortcuts: key tips and the wheel.
  static void MessageHook(THookProcCode Code, TMsg& Msg);
  /// The ribbons registered for shortcuts, in registration order; nullptr before the first.
  static const std::vector<TVeskRibbonBase*>* ShortCutRibbons();
  /// How many ribbons are registered; the main window is hooked while this is above 0.
  static int AppHookCount();
  /// The nearest visible tab before (after) the current one; the current index when none.
  int PrevVisibleTab() const;
  int NextVisibleTab() const;

  // Keyboard focus (VeskRibbonKeyboard.cpp). While the ribbon has the focus, the arrow keys
  // move between its focus stops and the one focused looks hot.
  /// The focus stop the keyboard acts on: the current tab, a chunk item, a collapsed chunk, or
  /// a whole chunk standing for its dialog launcher; nullptr while the ribbon has no focus.
  TVeskCustomRibbonItem* FocusItem() const { return FFocusItem; }
  /// Focuses Item when it is a focus stop (nullptr takes the focus look away); false otherwise.
  bool SetFocusItem(TVeskCustomRibbonItem* Item);
  /// The focus stops: the current tab while tabs show, then per chunk of the current tab the
  /// chunk when collapsed, else its enabled command items and check boxes and then its dialog
  /// launcher (the chunk) when that is enabled.
  std::vector<TVeskCustomRibbonItem*> FocusStops() const;
  bool IsFocusStop(const TVeskCustomRibbonItem* Item) const;
  /// The keyboard is in use: the focused item shows the keys' look. A move of the focus (a
  /// key, Tab, SetFocusItem) puts it in use, a press of the pointer out of use.
  bool KeyboardInUse() const { return FKeyboardInUse; }
  /// Out of use, the focused item shows as the pointer finds it.
  void SetKeyboardInUse(bool V);

  // The quick-access toolbar the user arranges (VeskRibbonQuickAccess.cpp): copies of chunk
  // items that follow their originals. Copies belong to the ribbon and are not streamed with
  // the toolbar; saved state names them by their originals.
  /// A command item or check box of a chunk (a copy's original when one is given).
  bool CanAddToQuickAccess(const TVeskCustomRibbonItem* Original) const;
  /// Puts a copy of Original on the toolbar before Index (-1 or beyond the end: at the end)
  /// and returns it; Original already there keeps its copy where it is. The copy shows
  /// Original's caption, small image, enabled and checked state and tooltip as they change; a
  /// click on it clicks Original and its drop-down is Original's. Raises Exception naming the
  /// item when it cannot go on the toolbar.
  TVeskCustomRibbonItem* AddToQuickAccess(TVeskCustomRibbonItem* Original, int Index = -1);
  /// Takes Item (a copy, or an original whose copy is there) off the toolbar and frees the
  /// copy; false when there was none.
  bool RemoveFromQuickAccess(TVeskCustomRibbonItem* Item);
  /// Moves the toolbar item at From to To (both clamped); false for an index outside it.
  bool MoveQuickAccessItem(int From, int To);
  /// The copy of Original on the toolbar, or nullptr.
  TVeskCustomRibbonItem* QuickAccessCopyOf(const TVeskCustomRibbonItem* Original) const;
  /// The original a toolbar item copies, or nullptr for the toolbar's own items.
  TVeskCustomRibbonItem* QuickAccessOriginal(const TVeskCustomRibbonItem* Item) const;
  /// The toolbar's items in order, each with its original.
  std::vector<TQuickAccessEntry> QuickAccessItems() const;
  /// Takes every copy off the toolbar; its own items stay.
  void ResetQuickAccess();
  /// The copies on the toolbar came, went or moved.
  TNotifyEvent OnQuickAccessChanged;
  /// Right-clicking an item that offers no menu of its own (nor does its chunk), or the Menu
  /// key or Shift+F10 on the focused one, shows the ribbon's own menu: "Add to Quick Access
  /// Toolbar" (or "Remove from Quick Access Toolbar") and "Minimize the Ribbon". Off by default.
  bool CustomizeMenu() const { return FCustomizeMenu; }
  void SetCustomizeMenu(bool V) { FCustomizeMenu = V; }
  /// Shows the ribbon's own menu for Item with its top-left corner at the screen point At and
  /// returns when it has closed, the chosen entry done.
  void ShowCustomizeMenu(TVeskCustomRibbonItem* Item, TPoint At);
  /// The ribbon's own menu (made on first use): its entries "Add"/"Remove" and "Minimize".
  TComponent* CustomizePopup();
  /// The menu Item offers (its own, its chunk's, else the ribbon's own while CustomizeMenu
  /// holds) shown below Item, as the Menu key and Shift+F10 do; false when it offers none.
  bool ShowContextMenuOf(TVeskCustomRibbonItem* Item);

  /// The ribbon's accessibility tree, made on first use (VeskRibbonAccessibility.h).
  TVeskRibbonAccessible* Accessible();
  /// The tree when it exists, else nullptr.
  TVeskRibbonAccessible* AccessibleIfAny() const { return FAccessible.get(); }

  /// Measures and arranges tabs and toolbar, then chunk items, then chunks.
  void Relayout();
  /// After a change of width: while the items measured by the last Relayout are still valid
  /// (nothing that they depend on has changed, the same tab is current and the chunk band has
  /// not moved), only the steps that depend on the width run (tab widths and places, toolbar
  /// places, the collapse pass, chunk places); otherwise a full Relayout.
  void RelayoutForWidth();
  bool IsValidTabIndex(int Index) const;
  /// The class name without its first letter followed by the first free number.
  WideString UniqueComponentName(const WideString& ClassName) const;
  /// The current minimum height: larger while the tab strip or toolbar shows.
  int MinimumHeight() const;
  /// In a Qt layout: wide enough for the current tab's chunks in their widest form, as high
  /// as the ribbon is (never below the minimum height).
  TSize PreferredSize() const override;
  /// In a Qt layout: the chunks in their narrowest form, and the minimum height.
  TSize MinimumPreferredSize() const override;

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, int Order) override;
  void Loaded() override;
  /// Forgets the cached tab collection or toolbar when it is destroyed.
  void Notification(TComponent* Component, TOperation Operation) override;

  TShortCutEvent OnShortCut;
  /// Fires after Minimized has changed (not while reading a description).
  TNotifyEvent OnMinimizedChanged;

protected:
  explicit TVeskRibbonBase(TComponent* AOwner);
  void CreateWnd() override;
  void Resize() override;
  // Pointer input goes to the dispatcher; the leave is ignored while the cursor is still over
  // the client area (a key-tip or hint window covering the ribbon).
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  /// Arrows move the focus, Enter and Space click, Down (or Alt+Down, F4) opens a drop-down.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  /// Tab focuses the first item of the current tab; a focus coming back keeps its item.
  void DoEnter(bool Restored) override;
  /// A ribbon disabled (or placed in a window disabled) leaves key-tip mode.
  void EnabledChanged() override;
  void DoExit(bool Temporary) override;
  /// Focuses the first item of the current tab, else the tab.
  void FocusFirstStop();
  /// Gives the focused item the hot look again after the pointer took it, while the keyboard
  /// is in use and the item is on screen in the ribbon (an open chunk popup has its own keys).
  void ShowFocusLook();
  /// The wheel reaches the ribbon while it has the focus, or through its message hook. Over
  /// the ribbon its turns add up: one notch (WheelNotch) per tab.
  bool MouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  /// A turn over a scroll arrow (MousePos in screen pixels) scrolls its strip or band that
  /// Way (-1 back, +1 on) instead of changing tabs; false elsewhere.
  bool WheelOverScrollArrow(TPoint MousePos, int Way);
  /// Creates the tab collection and the toolbar when none were streamed.
  void CreateDefaultRootItems();
  /// Creates the default toolbar after the tab collection (a description may leave it out).
  void CreateDefaultToolbar();
  void WatchRootItems();
  void LayoutParts(TRibbonLayoutParts Parts);
  /// After the chunks were placed: a popup whose chunk no longer collapses (or whose tab went
  /// out of view) closes, and chunks keep only states their present form has.
  void ChunksLaidOut();
  /// Removes the message hook and the shortcut registration, and stops being the key-tip
  /// ribbon (the destructor's part).
  void ReleaseKeyboard();
  /// Minimized has changed and the height followed: fires OnMinimizedChanged.
  virtual void MinimizedChanged() { OnMinimizedChanged(this); }
  /// Stores the current tab's index without selecting anything.
  void StoreTabIndex(int V) { FTabIndex = V; }
  /// Brings Original's copy on the toolbar up to it (a cheap look-up when it has none).
  void SyncQuickAccessCopy(TVeskCustomRibbonItem* Original);
  /// Original or a copy is being destroyed: the pair is dissolved (the copy freed).
  void QuickAccessItemGone(TComponent* Component);
  /// Something item metrics depend on has changed: the next layout measures again.
  void MetricsChanged() { FMeasuredTab = nullptr; FMeasured = false; }

private:
  void SetStripFlag(bool& Flag, bool V);
  /// Raises the height to MinimumHeight when it is lower.
  void KeepMinimumHeight();
  /// A ribbon made in code gets its tab collection and toolbar when first asked for them;
  /// one being read gets them from its description, or when reading ends.
  void EnsureRootItems() const;
  TVeskRootItem* FRootItem = nullptr;
  bool FConstructed = false;
  mutable bool FRootItemsSettled = false;  // made by default or read: never made again
  TVeskRibbonTabs* FTabsItem = nullptr;
  TVeskRibbonToolbar* FToolbarItem = nullptr;
  std::unique_ptr<TVeskRibbonMetrics> FRibbonMetrics;
  std::unique_ptr<TVeskRibbonEvents> FRibbonEvents;
  int FTabIndex = 0;
  int FFirstTabIndent = DefaultFirstTabIndent;
  bool FShowTabs = true;
  bool FShowToolbar = true;
  bool FProcessShortCuts = false;
  bool FAutoKeyTips = false;
  bool FMinimized = false;
  bool FShowMinimizeButton = false;
  int FExpandedHeight = 0;  // the height to take back when the ribbon is minimised; 0: the minimum
  TVeskRibbonTabPopup* FTabPopup = nullptr;
  int FLayoutHold = 0;
  bool FLayoutPending = false;
  bool FBaseColorSet = false;  // ApplyBaseColor was called: the state keeps the colour
  TColor FBaseColor = 0;
  uint8_t FBaseAlpha = 255;
  bool FBaseHighlights = true;
  friend class TVeskRibbonTabPopupManager;
  std::shared_ptr<const TVeskColorScheme> FColorScheme;
  uint8_t FKeyTipLevel = 0;
  bool FKeyTipSelectsTab = false;  // a tab's tag is selecting its tab: key-tip mode goes on
  WideString FKeyTipPrefix;
  int FKeyTipBatch = 0;  // nesting of key-tip operations; observers hear when it ends
  bool FShortCutsRegistered = false;
  bool FWheelForwarded = false;
  int FWheelRemainder = 0;  // the part of a notch turned so far, kept until it turns back or the pointer leaves
  TComponent* FDropMenu = nullptr;
  // What the last full layout measured: valid while nothing has changed since.
  bool FMeasured = false;
  const TVeskCustomRibbonItem* FMeasuredTab = nullptr;
  int FMeasuredBandTop = 0;
  TVeskCustomRibbonItem* FFocusItem = nullptr;
  bool FKeyboardInUse = false;
  std::unique_ptr<TVeskRibbonAccessible> FAccessible;
  TVeskRibbonApplicationButtonItem* FApplicationButtonItem = nullptr;  // freed by the destructor
  std::unique_ptr<TVeskRibbonApplicationButton> FApplicationButton;
  TVeskRibbonApplicationMenu* FApplicationMenu = nullptr;
  std::unordered_map<const TVeskCustomRibbonItem*, TVeskCustomRibbonItem*> FQuickAccessCopies;  // by original
  std::unordered_map<const TVeskCustomRibbonItem*, TVeskCustomRibbonItem*> FQuickAccessOriginals;  // by copy
  bool FSyncingCopy = false;
  bool FCustomizeMenu = false;
  TComponent* FCustomizePopup = nullptr;  // owned by the ribbon as its component
  std::unique_ptr<TThemeRepainter> FThemeRepainter;  // a new colour scheme or theme shows at once
  friend class TKeyTipBatch;
};

}  // namespace vesk
