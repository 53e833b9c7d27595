// Sections: registry and factory · the control's interface · node interfaces · events.

#include <VeskRibbon/Accessibility.h>

#include <VeskRibbon/Controls.h>
#include <VeskRibbon/Forms.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace vesk {

namespace {

// A control class and the function that finds its tree. Class is compared by address, so the class
// information must live as long as the registry.
struct TRegistration {
  const TClassInfo* Class;
  TAccessibleRootOf RootOf;
};

TAccessibleListener GListener = nullptr;

// The vector is built on the first call, so a registration made during static initialisation in
// another source file finds it ready.
std::vector<TRegistration>& Registrations() {
  static std::vector<TRegistration> R;
  return R;
}

QString Q(const WideString& S) { return QString::fromStdU16String(S); }

// An empty rectangle becomes a null QRect, so a node that does not show has no place on the screen
// for Qt either.
QRect ToQRect(const TRect& R) { return R.IsEmpty() ? QRect() : QRect(R.Left, R.Top, R.Width(), R.Height()); }

QAccessible::Role ToQtRole(TAccessibleRole Role) {
  switch (Role) {
    case TAccessibleRole::arClient: return QAccessible::Client;
    case TAccessibleRole::arToolBar: return QAccessible::ToolBar;
    case TAccessibleRole::arPageTabList: return QAccessible::PageTabList;
    case TAccessibleRole::arPageTab: return QAccessible::PageTab;
    case TAccessibleRole::arPane: return QAccessible::Pane;
    case TAccessibleRole::arGrouping: return QAccessible::Grouping;
    case TAccessibleRole::arButton: return QAccessible::Button;
    case TAccessibleRole::arButtonMenu: return QAccessible::ButtonMenu;
    case TAccessibleRole::arButtonDropDown: return QAccessible::ButtonDropDown;
    case TAccessibleRole::arCheckBox: return QAccessible::CheckBox;
    case TAccessibleRole::arStaticText: return QAccessible::StaticText;
    case TAccessibleRole::arSeparator: return QAccessible::Separator;
    case TAccessibleRole::arEditableText: return QAccessible::EditableText;
    case TAccessibleRole::arSpinBox: return QAccessible::SpinBox;
    case TAccessibleRole::arComboBox: return QAccessible::ComboBox;
  }
  return QAccessible::NoRole;
}

QAccessible::State ToQtState(TAccessibleStates S) {
  using enum TAccessibleState;
  QAccessible::State Q;
  Q.disabled = S.Contains(asDisabled);
  Q.selectable = S.Contains(asSelectable);
  Q.selected = S.Contains(asSelected);
  Q.focusable = S.Contains(asFocusable);
  Q.focused = S.Contains(asFocused);
  Q.pressed = S.Contains(asPressed);
  Q.checkable = S.Contains(asCheckable);
  Q.checked = S.Contains(asChecked);
  Q.hotTracked = S.Contains(asHotTracked);
  Q.hasPopup = S.Contains(asHasPopup);
  Q.expandable = S.Contains(asExpandable);
  Q.expanded = S.Contains(asExpanded);
  Q.collapsed = S.Contains(asCollapsed);
  Q.invisible = S.Contains(asInvisible);
  Q.readOnly = S.Contains(asReadOnly);
  return Q;
}

QStringList ActionNames(TAccessibleActions A) {
  QStringList Names;
  if (A.Contains(TAccessibleAction::aaPress)) Names << QAccessibleActionInterface::pressAction();
  if (A.Contains(TAccessibleAction::aaToggle)) Names << QAccessibleActionInterface::toggleAction();
  if (A.Contains(TAccessibleAction::aaShowMenu)) Names << QAccessibleActionInterface::showMenuAction();
  return Names;
}

/// The keys in the parts the Action interface's key binding joins with ';': the mnemonic, the
/// whole sequence with its keys joined by ':', the shortcut ("V;Alt:H:V;Ctrl+V").
QStringList KeyBindingParts(const TAccessibleKeys& Keys) {
  if (Keys.Empty()) return {};
  QStringList Sequence;
  for (const WideString& Key : Keys.Sequence) Sequence << Q(Key);
  return {Q(Keys.Mnemonic), Sequence.join(u':'), Q(Keys.ShortCut)};
}

// Leaves Action unset when the name is unknown, so callers must test the result before they read
// it.
bool ActionByName(const QString& Name, TAccessibleAction& Action) {
  if (Name == QAccessibleActionInterface::pressAction()) Action = TAccessibleAction::aaPress;
  else if (Name == QAccessibleActionInterface::toggleAction()) Action = TAccessibleAction::aaToggle;
  else if (Name == QAccessibleActionInterface::showMenuAction()) Action = TAccessibleAction::aaShowMenu;
  else return false;
  return true;
}

}  // namespace

/// Finds and makes the Qt interfaces of nodes; the only code that touches a node's presentation.
class TAccessiblePresenter {
public:
  // The void pointer must be cast back to the very type that was stored, which is why
  // SetPresentation takes a QAccessibleInterface: TNodeInterface has two bases, and a pointer
  // stored as another type would not convert back correctly.
  static QAccessibleInterface* Presentation(const TAccessibleNode* Node) {
    return static_cast<QAccessibleInterface*>(Node->FPresentation);
  }
  static void SetPresentation(TAccessibleNode* Node, QAccessibleInterface* I) { Node->FPresentation = I; }
  /// The interface of Node: the control's own for the root, else the node's, made on first use.
  static QAccessibleInterface* Present(TAccessibleNode* Node);
  /// Performs Action on the node that the interface with Id presents, if both still exist.
  static void RunAction(QAccessible::Id Id, TAccessibleAction Action);
};

// ---------------------------------------------------------------------------
// The control's interface
// ---------------------------------------------------------------------------

namespace {

/// A control with a tree: the widget as Qt presents it, with the tree's role, texts, states and
/// children.
class TControlInterface : public QAccessibleWidget {
public:
  // The role is read once, here; a later change of the root's AccRole does not reach this
  // interface. The link stored in the root lets the root's destructor detach it.
  TControlInterface(TControl* Control, TAccessibleNode* Root)
      : QAccessibleWidget(Control, ToQtRole(Root->AccRole())), FRoot(Root) {
    TAccessiblePresenter::SetPresentation(Root, this);
  }
  // If the widget goes first, the root forgets this interface; if the root went first, Detach has
  // cleared FRoot and there is nothing to undo.
  ~TControlInterface() override {
    if (FRoot) TAccessiblePresenter::SetPresentation(FRoot, nullptr);
  }
  /// The root is going; the widget stays a plain one from now on.
  void Detach() { FRoot = nullptr; }

  bool isValid() const override { return FRoot && QAccessibleWidget::isValid(); }
  int childCount() const override { return FRoot ? FRoot->AccChildCount() : 0; }
  QAccessibleInterface* child(int Index) const override {
    TAccessibleNode* N = FRoot ? FRoot->AccChild(Index) : nullptr;
    return N ? TAccessiblePresenter::Present(N) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* Child) const override;
  QAccessibleInterface* childAt(int X, int Y) const override {
    // AccNodeAt gives the innermost node. For a button in a group on a page directly below the
    // root, the loop climbs from button to group to page, and the page is returned.
    TAccessibleNode* N = FRoot ? FRoot->AccNodeAt({X, Y}) : nullptr;
    // Only direct children answer; Qt walks down from there.
    while (N && N->AccParent() != FRoot) N = N->AccParent();
    return N ? TAccessiblePresenter::Present(N) : nullptr;
  }
  // With no focused node in the tree the widget's own answer stands, so a real child widget that
  // has the focus is still found.
  QAccessibleInterface* focusChild() const override {
    TAccessibleNode* N = FRoot ? FRoot->AccFocused() : nullptr;
    return N ? TAccessiblePresenter::Present(N) : QAccessibleWidget::focusChild();
  }
  QString text(QAccessible::Text T) const override {
    if (!FRoot) return QAccessibleWidget::text(T);
    switch (T) {
      case QAccessible::Name: return Q(FRoot->AccName());
      case QAccessible::Description: return Q(FRoot->AccDescription());
      default: return QAccessibleWidget::text(T);
    }
  }
  QAccessible::State state() const override {
    QAccessible::State S = QAccessibleWidget::state();
    // The root can add the disabled state to the widget's states but cannot clear one that the
    // widget itself reports.
    if (FRoot && FRoot->AccStates().Contains(TAccessibleState::asDisabled)) S.disabled = true;
    return S;
  }

private:
  TAccessibleNode* FRoot;
};

// ---------------------------------------------------------------------------
// Node interfaces
// ---------------------------------------------------------------------------

/// A node below the root: no object of its own, presented within its control's window.
class TNodeInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
  explicit TNodeInterface(TAccessibleNode* Node) : FNode(Node) { TAccessiblePresenter::SetPresentation(Node, this); }
  ~TNodeInterface() override {
    if (FNode) TAccessiblePresenter::SetPresentation(FNode, nullptr);
  }
  TAccessibleNode* Node() const { return FNode; }

  bool isValid() const override { return FNode != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    TControl* C = FNode ? FNode->AccControl() : nullptr;
    return C && C->window() ? C->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    TAccessibleNode* P = FNode ? FNode->AccParent() : nullptr;
    return P ? TAccessiblePresenter::Present(P) : nullptr;
  }
  QAccessibleInterface* child(int Index) const override {
    TAccessibleNode* N = FNode ? FNode->AccChild(Index) : nullptr;
    return N ? TAccessiblePresenter::Present(N) : nullptr;
  }
  int childCount() const override { return FNode ? FNode->AccChildCount() : 0; }
  int indexOfChild(const QAccessibleInterface* Child) const override {
    auto* C = dynamic_cast<const TNodeInterface*>(Child);
    return FNode && C && C->FNode ? FNode->AccIndexOfChild(C->FNode) : -1;
  }
  QAccessibleInterface* childAt(int X, int Y) const override {
    TAccessibleNode* N = FNode ? FNode->AccNodeAt({X, Y}) : nullptr;
    while (N && N->AccParent() != FNode) N = N->AccParent();
    return N ? TAccessiblePresenter::Present(N) : nullptr;
  }
  QString text(QAccessible::Text T) const override {
    if (!FNode) return {};
    switch (T) {
      case QAccessible::Name: return Q(FNode->AccName());
      case QAccessible::Description: return Q(FNode->AccDescription());
      case QAccessible::Accelerator: return Q(FNode->AccKeys().ShortCut);
      case QAccessible::Value: return Q(FNode->AccValue());
      default: return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return FNode ? ToQRect(FNode->AccScreenRect()) : QRect(); }
  QAccessible::Role role() const override { return FNode ? ToQtRole(FNode->AccRole()) : QAccessible::NoRole; }
  QAccessible::State state() const override {
    if (!FNode) {
      QAccessible::State S;
      S.invalid = true;
      return S;
    }
    return ToQtState(FNode->AccStates());
  }
  void* interface_cast(QAccessible::InterfaceType T) override {
    return T == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  // Actions.
  QStringList actionNames() const override { return FNode ? ActionNames(FNode->AccActions()) : QStringList(); }
  void doAction(const QString& Name) override {
    TAccessibleAction A;
    if (!FNode || !ActionByName(Name, A) || !FNode->AccActions().Contains(A)) return;
    // Actions may open menus and popups with loops of their own: they run once the caller
    // (a screen reader's request) has its answer.
    const QAccessible::Id Id = QAccessible::uniqueId(this);
    QTimer::singleShot(0, FNode->AccControl(), [Id, A] { TAccessiblePresenter::RunAction(Id, A); });
  }
  QStringList keyBindingsForAction(const QString& Name) const override {
    TAccessibleAction A;
    if (!FNode || !ActionByName(Name, A) || !FNode->AccActions().Contains(A) || A == TAccessibleAction::aaShowMenu)
      return {};
    return KeyBindingParts(FNode->AccKeys());
  }

  void Detach() { FNode = nullptr; }

private:
  TAccessibleNode* FNode;
};

int TControlInterface::indexOfChild(const QAccessibleInterface* Child) const {
  auto* C = dynamic_cast<const TNodeInterface*>(Child);
  return FRoot && C && C->Node() ? FRoot->AccIndexOfChild(C->Node()) : -1;
}

/// The root of Control's tree, or nullptr when its class has none.
TAccessibleNode* RootOf(TControl* Control) {
  if (!Control || Control->IsDestroying()) return nullptr;
  for (const TRegistration& R : Registrations())
    if (Control->ClassType()->InheritsFrom(R.Class))
      if (TAccessibleNode* Root = R.RootOf(Control)) return Root;
  return nullptr;
}

QAccessibleInterface* Factory(const QString&, QObject* Object) {
  auto* Control = dynamic_cast<TControl*>(Object);
  TAccessibleNode* Root = RootOf(Control);
  return Root ? new TControlInterface(Control, Root) : nullptr;
}

}  // namespace

QAccessibleInterface* TAccessiblePresenter::Present(TAccessibleNode* Node) {
  // The root goes through Qt's query, which returns the cached interface or runs Factory. The
  // result can be nullptr, so code that uses it must test it.
  if (!Node->AccParent()) return QAccessible::queryAccessibleInterface(Node->AccControl());
  if (QAccessibleInterface* I = Presentation(Node)) return I;
  // The constructor stores the interface in the node, so the next call returns at the look-up
  // above and a node has one interface at a time.
  auto* I = new TNodeInterface(Node);
  QAccessible::registerAccessibleInterface(I);  // Qt's cache owns it from now on
  return I;
}

void TAccessiblePresenter::RunAction(QAccessible::Id Id, TAccessibleAction Action) {
  // Runs from the event loop after doAction has returned. If the node was destroyed meanwhile, its
  // interface was deleted too and the id finds nothing, so the request is dropped.
  auto* I = dynamic_cast<TNodeInterface*>(QAccessible::accessibleInterface(Id));
  if (!I || !I->Node()) return;
  TAccessibleNode* Node = I->Node();
  GuardEvent(Node->AccControl(), [&] { Node->AccDoAction(Action); });
}

// ---------------------------------------------------------------------------
// Nodes
// ---------------------------------------------------------------------------

TAccessibleNode::~TAccessibleNode() {
  auto* I = static_cast<QAccessibleInterface*>(FPresentation);
  if (!I) return;
  FPresentation = nullptr;
  if (auto* C = dynamic_cast<TControlInterface*>(I)) {
    // Qt owns the control's interface and drops it with the widget.
    C->Detach();
    return;
  }
  // The derived part of the node is already destroyed here, so calls such as AccParent must not be
  // made any more. Detach comes before the deletion so that the interface's destructor leaves the
  // node alone.
  static_cast<TNodeInterface*>(I)->Detach();
  QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(I));
}

int TAccessibleNode::AccIndexOfChild(const TAccessibleNode* Child) {
  for (int K = 0, N = AccChildCount(); K < N; ++K)
    if (AccChild(K) == Child) return K;
  return -1;
}

TAccessibleNode* TAccessibleNode::AccNodeAt(TPoint ScreenPoint) {
  // Down one level at a time: each level is a handful of nodes.
  TAccessibleNode* Found = nullptr;
  for (TAccessibleNode* Level = this; Level;) {
    TAccessibleNode* Next = nullptr;
    // The first child in order that contains the point wins where siblings overlap. An invisible
    // child is skipped with whatever lies below it, and a descendant outside its parent's
    // rectangle is not reached.
    for (int K = 0, N = Level->AccChildCount(); K < N && !Next; ++K)
      if (TAccessibleNode* C = Level->AccChild(K);
          C && !C->AccStates().Contains(TAccessibleState::asInvisible) && C->AccScreenRect().Contains(ScreenPoint))
        Next = C;
    // Found keeps the last hit when a level has none: with a page and a group under the point but
    // no button, the group is returned.
    if (Next) Found = Next;
    Level = Next;
  }
  return Found;
}

// ---------------------------------------------------------------------------
// Registry and events
// ---------------------------------------------------------------------------

void RegisterAccessibleControl(const TClassInfo& Class, TAccessibleRootOf RootOf) {
  // Entries are not removed here, so the list is empty for the first registration alone and Qt
  // gets the factory once.
  if (Registrations().empty()) QAccessible::installFactory(&Factory);
  for (TRegistration& R : Registrations())
    if (R.Class == &Class) {
      // Registering a class again replaces its function and keeps its place in the search order.
      R.RootOf = RootOf;
      return;
    }
  Registrations().push_back({&Class, RootOf});
}

void SetAccessibleListener(TAccessibleListener Listener) { GListener = Listener; }

namespace {

/// The controls whose focused node is told once their own focus has been.
std::vector<QPointer<TControl>>& FocusLater() {
  static std::vector<QPointer<TControl>> Controls;
  return Controls;
}

void TellFocusLater(TControl* Control) {
  auto& Later = FocusLater();
  std::erase_if(Later, [](const QPointer<TControl>& C) { return C.isNull(); });
  if (std::find(Later.begin(), Later.end(), Control) != Later.end()) return;
  Later.emplace_back(Control);
  QTimer::singleShot(0, Control, [Control] {
    std::erase(FocusLater(), Control);
    if (!Control->Focused()) return;
    TAccessibleNode* Root = RootOf(Control);
    if (TAccessibleNode* Node = Root ? Root->AccFocused() : nullptr) NotifyAccessible(Node, TAccessibleEvent::aeFocus);
  });
}

}  // namespace

void NotifyAccessible(TAccessibleNode* Node, TAccessibleEvent Event, TAccessibleStates Changed) {
  // Only a tree someone asked for tells of changes; Qt passes them on to whoever listens.
  if (!Node) return;
  if (TControl* Control = Node->AccControl(); Control && Control->TakingFocus()) {
    // Qt tells of the control's own focus after this: the node's focus goes after that, and
    // its focused state with it (the bridge tells the state with every focus).
    if (Event == TAccessibleEvent::aeFocus) return TellFocusLater(Control);
    if (Event == TAccessibleEvent::aeStateChanged) {
      Changed.Exclude(TAccessibleState::asFocused);
      if (Changed.Empty()) return;
    }
  }
  if (GListener) GListener(Node, Event, Changed);
  QAccessibleInterface* I = TAccessiblePresenter::Present(Node);
  if (!I) return;
  if (Event == TAccessibleEvent::aeStateChanged) {
    // One notice per state: a bridge reads one state from each.
    for (unsigned Bit = 0; Bit < 32; ++Bit)
      if (Changed.Bits() & (1u << Bit)) {
        QAccessibleStateChangeEvent E(I, ToQtState(TAccessibleStates::FromBits(1u << Bit)));
        QAccessible::updateAccessibility(&E);
      }
    return;
  }
  QAccessible::Event Type = QAccessible::Focus;
  switch (Event) {
    case TAccessibleEvent::aeFocus:
    case TAccessibleEvent::aeStateChanged: break;
    case TAccessibleEvent::aeNameChanged: Type = QAccessible::NameChanged; break;
    case TAccessibleEvent::aeSelection: Type = QAccessible::Selection; break;
    case TAccessibleEvent::aeSelectionRemoved: Type = QAccessible::SelectionRemove; break;
    case TAccessibleEvent::aeChildrenChanged: Type = QAccessible::ObjectReorder; break;
  }
  QAccessibleEvent E(I, Type);
  QAccessible::updateAccessibility(&E);
}

}  // namespace vesk
