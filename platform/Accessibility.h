#pragma once
// Accessibility: the elements a control shows to assistive technology below the control
// itself (tabs, groups, buttons that are painted, not widgets), presented through Qt's
// accessibility and so, on Linux, to screen readers over AT-SPI.
//
// A control class registers how to find its tree (RegisterAccessibleControl); the factory that
// presents it is installed with the first registration. The control owns its tree; a node
// takes its presentation down when it is destroyed.

#include <VeskRibbon/Classes.h>
#include <VeskRibbon/Types.h>
#include <VeskRibbon/VeskExport.h>

#include <vector>

namespace vesk {

class TControl;

enum class TAccessibleRole : uint8_t {
  arClient,
  arToolBar,
  arPageTabList,
  arPageTab,
  arPane,
  arGrouping,
  arButton,
  arButtonMenu,      // a button with a separate part that opens a menu (a split button)
  arButtonDropDown,  // a button that opens a menu
  arCheckBox,
  arStaticText,
  arSeparator,
  arEditableText,  // a one-line text field; its value is its text
  arSpinBox,       // a field for a number with a spin button; its value is the number's text
  arComboBox,      // a field with a list that drops down; its value is its text
};

enum class TAccessibleState : uint8_t {
  asDisabled,
  asSelectable,
  asSelected,
  asFocusable,
  asFocused,
  asPressed,
  asCheckable,
  asChecked,
  asHotTracked,
  asHasPopup,
  asExpandable,
  asExpanded,
  asCollapsed,
  asInvisible,
  asReadOnly,
};
using TAccessibleStates = TSet<TAccessibleState>;

enum class TAccessibleAction : uint8_t { aaPress, aaToggle, aaShowMenu };
using TAccessibleActions = TSet<TAccessibleAction>;

/// What a control tells assistive technology about one of its nodes.
enum class TAccessibleEvent : uint8_t {
  aeFocus,             // the node took the keyboard focus
  aeStateChanged,      // the states given changed
  aeNameChanged,
  aeSelection,         // the node became the selected one among its siblings
  aeChildrenChanged,   // the node's children were replaced or reordered
  aeSelectionRemoved,  // the node is no longer the selected one
};

/// The keys that reach a node, in the parts assistive technology tells apart.
struct VESK_PLATFORM_EXPORT TAccessibleKeys {
  /// What is typed while the node shows ("V", the key tip on it), or empty.
  WideString Mnemonic;
  /// Every key from anywhere, in order ({"Alt", "H", "V"}), or none.
  std::vector<WideString> Sequence;
  /// The one key that acts at once from anywhere ("Ctrl+V"), or empty.
  WideString ShortCut;

  bool Empty() const { return Mnemonic.empty() && Sequence.empty() && ShortCut.empty(); }
};

/// One element of a control's accessibility tree. The root stands for the control itself;
/// every other node belongs to the root's owner, which destroys it when the element goes.
class VESK_PLATFORM_EXPORT TAccessibleNode {
public:
  TAccessibleNode() = default;
  TAccessibleNode(const TAccessibleNode&) = delete;
  TAccessibleNode& operator=(const TAccessibleNode&) = delete;
  /// Takes the node's presentation down: assistive technology holding it sees it as gone.
  virtual ~TAccessibleNode();

  /// The control whose tree holds the node.
  virtual TControl* AccControl() const = 0;
  /// The parent node; nullptr for the root.
  virtual TAccessibleNode* AccParent() const = 0;
  virtual int AccChildCount() const = 0;
  /// The child at Index, or nullptr when Index is out of range.
  virtual TAccessibleNode* AccChild(int Index) = 0;
  /// The index of Child among the children, or -1.
  virtual int AccIndexOfChild(const TAccessibleNode* Child);
  virtual TAccessibleRole AccRole() const = 0;
  virtual WideString AccName() const = 0;
  virtual WideString AccDescription() const { return {}; }
  /// What the node holds: a field's text; empty for nodes without a value.
  virtual WideString AccValue() const { return {}; }
  /// The keys that reach the node; none by default.
  virtual TAccessibleKeys AccKeys() const { return {}; }
  virtual TAccessibleStates AccStates() const = 0;
  /// Where the node shows, in screen pixels; empty when it does not show.
  virtual TRect AccScreenRect() const = 0;
  virtual TAccessibleActions AccActions() const { return {}; }
  /// Performs Action when the node offers it.
  virtual void AccDoAction(TAccessibleAction Action) {}
  /// The root's focused descendant, or nullptr (asked of the root only).
  virtual TAccessibleNode* AccFocused() { return nullptr; }

  /// The innermost node at a screen point among the node's descendants, or nullptr.
  TAccessibleNode* AccNodeAt(TPoint ScreenPoint);

private:
  friend class TAccessiblePresenter;
  void* FPresentation = nullptr;  // the Qt interface presenting the node, while one exists
};

/// How a control class finds its tree: the root node of Control, owned by the control.
using TAccessibleRootOf = TAccessibleNode* (*)(TControl* Control);

/// Presents the controls of Class (and its descendants) through RootOf. Installs the factory
/// with the first call.
VESK_PLATFORM_EXPORT void RegisterAccessibleControl(const TClassInfo& Class, TAccessibleRootOf RootOf);
/// Tells assistive technology about Node (Qt drops it while no bridge listens). Changed names
/// the states that changed with aeStateChanged. A focus told while the node's control takes
/// the keyboard focus is told once the control's own focus has been (Qt tells of a widget's
/// focus after its focus-in handler ran), for the node focused then.
VESK_PLATFORM_EXPORT void NotifyAccessible(TAccessibleNode* Node, TAccessibleEvent Event, TAccessibleStates Changed = {});
/// Hears every notice before Qt does: tracing tools and tests use it (Qt hands notices on only
/// while a platform bridge is active). nullptr removes it.
using TAccessibleListener = void (*)(TAccessibleNode* Node, TAccessibleEvent Event, TAccessibleStates Changed);
VESK_PLATFORM_EXPORT void SetAccessibleListener(TAccessibleListener Listener);

}  // namespace vesk
