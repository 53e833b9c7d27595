#pragma once
// What the ribbon shows to assistive technology: the ribbon with its quick-access toolbar (tool
// items as buttons), its tab strip (a page-tab list of page tabs) and a pane with the current
// tab's chunks (groupings of buttons, split buttons, check boxes, labels, separators and a
// chunk's dialog launcher); an open chunk popup is a grouping of the chunk's items of its own.
// Nodes are made when assistive technology first asks for them and go with their items (and
// the popup's with the popup); the ribbon tells of state, name, selection and focus changes.

#include <VeskRibbon/Accessibility.h>
#include <VeskRibbon/VeskExport.h>

#include <map>
#include <memory>

namespace vesk {

class TVeskRibbonBase;
class TVeskCustomRibbonItem;
class TVeskCustomRibbonChunk;
class TVeskCustomRibbonTab;
class TVeskRibbonChunkPopup;
enum class TChildListOperation : uint8_t;

class VESK_RIBBON_EXPORT TVeskRibbonAccessible {
public:
  explicit TVeskRibbonAccessible(TVeskRibbonBase* Ribbon);
  ~TVeskRibbonAccessible();

  TVeskRibbonBase* Ribbon() const { return FRibbon; }
  /// The node standing for the ribbon itself; its children are the toolbar, the tab strip and
  /// the current tab's pane.
  TAccessibleNode* Root();
  TAccessibleNode* ToolbarNode();
  TAccessibleNode* TabListNode();
  TAccessibleNode* PaneNode();
  /// The node of Item (a tab, tool item, chunk or chunk item of this ribbon), made on first use.
  TAccessibleNode* NodeOf(TVeskCustomRibbonItem* Item);
  /// The node of Chunk's dialog launcher, made on first use; nullptr without a launcher.
  TAccessibleNode* LauncherOf(TVeskCustomRibbonChunk* Chunk);
  /// The node that has the focus within the ribbon, or nullptr.
  TAccessibleNode* FocusedNode();
  /// The node standing for Popup (a popup of a chunk of this ribbon); its children are the
  /// chunk's items and its dialog launcher as the popup shows them. nullptr once its chunk went.
  TAccessibleNode* PopupRoot(TVeskRibbonChunkPopup* Popup);

  /// Item changed (nullptr: the ribbon as a whole): tells of the states and names that changed,
  /// and of a new current tab.
  void ItemChanged(TVeskCustomRibbonItem* Item);
  /// The keyboard focus moved from Old to New (either may be nullptr).
  void FocusChanged(TVeskCustomRibbonItem* Old, TVeskCustomRibbonItem* New);
  /// The keys inside Popup moved from Old to New (an item of its chunk, the chunk for its
  /// launcher, or nullptr; Old may be gone).
  void PopupKeyItemChanged(TVeskRibbonChunkPopup* Popup, TVeskCustomRibbonItem* Old, TVeskCustomRibbonItem* New);
  /// Item is being destroyed: its nodes go.
  void ItemGone(TVeskCustomRibbonItem* Item);
  /// Child was added to its parent, moved within it or is about to leave it: the parent's node
  /// tells that its children changed, and a leaving child's nodes go (made again if it returns).
  void ChildListChanged(TChildListOperation Operation, TVeskCustomRibbonItem* Child);

private:
  class TNode;
  class TItemNode;
  class TLauncherNode;
  class TRootNode;
  class TPartNode;
  class TPopupNode;

  /// Tells of changes since Node was last seen.
  void Refresh(TNode* Node);
  /// Drops the nodes of the chunks shown before when the current tab changed.
  void FollowCurrentTab();
  void ForgetChunk(TVeskCustomRibbonItem* Chunk);
  /// The node of Item (an item of the open popup's chunk, or that chunk for its launcher) in
  /// the popup, made on first use; nullptr for anything else.
  TNode* PopupNodeOf(TVeskCustomRibbonItem* Item);
  /// The popup's nodes go; with TellFocus, a focus told in it goes back to the ribbon's
  /// focused node (not while the chunk itself goes).
  void ForgetPopup(bool TellFocus);

  TVeskRibbonBase* FRibbon;
  std::unique_ptr<TRootNode> FRoot;
  std::unique_ptr<TPartNode> FToolbar;
  std::unique_ptr<TPartNode> FTabList;
  std::unique_ptr<TPartNode> FPane;
  std::map<TVeskCustomRibbonItem*, std::unique_ptr<TItemNode>> FItems;
  std::map<TVeskCustomRibbonItem*, std::unique_ptr<TLauncherNode>> FLaunchers;
  TVeskCustomRibbonItem* FPaneTab = nullptr;  // the tab whose chunks the pane holds
  // The open chunk popup's tree: the popup, its chunk, and the nodes of what it shows.
  TVeskRibbonChunkPopup* FPopup = nullptr;
  TVeskCustomRibbonChunk* FPopupChunk = nullptr;
  std::unique_ptr<TPopupNode> FPopupRoot;
  std::map<TVeskCustomRibbonItem*, std::unique_ptr<TItemNode>> FPopupItems;
  std::unique_ptr<TLauncherNode> FPopupLauncher;
  bool FPopupFocusTold = false;  // a node in the popup was told as focused
  std::unique_ptr<TFreeWatch> FWatch;         // hears of items being destroyed
};

/// Presents every ribbon through TVeskRibbonAccessible; the suite's start-up calls it.
VESK_RIBBON_EXPORT void RegisterRibbonAccessibility();

}  // namespace vesk
