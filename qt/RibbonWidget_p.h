#pragma once
// Inside RibbonWidget: the ribbon underneath, the links between actions and items, and the
// description handlers bound by name.

#include <VeskRibbon/RibbonWidget.h>
#include <VeskRibbon/VeskColorScheme.h>
#include <VeskRibbon/VeskRibbon.h>

#include <QHash>
#include <QPointer>
#include <QSet>

#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QMenu;
class QVBoxLayout;

namespace vesk {

class RibbonWidgetPrivate;
class TVeskRibbonApplicationMenu;

/// The ribbon underneath a RibbonWidget: tells the layer of layout passes, of components that
/// go away, and takes every handler name a description uses.
class TVeskQtRibbon : public TVeskRibbon {
  VESK_COMPONENT(TVeskQtRibbon, TVeskRibbon)
public:
  /// The layer above, or nullptr once it let go.
  RibbonWidgetPrivate* Layer = nullptr;

  void ItemChanged(bool Relayout, TRibbonItemKind ItemKind, TVeskCustomRibbonItem* Item) override;
  void ChildListChanged(TChildListOperation Operation, TVeskCustomRibbonItem* Child) override;
  void Notification(TComponent* Component, TOperation Operation) override;
  TMethodRecorder* MethodRecorder() const override;
  /// After the ribbon has handled an input event, the layer announces a tab it changed.
  bool event(QEvent* Event) override;

protected:
  explicit TVeskQtRibbon(TComponent* AOwner) : TVeskRibbon(AOwner) {}
  void Resize() override;
  void MinimizedChanged() override;
  /// A ribbon with a scheme of its own derives it anew in the kind the palette now asks for.
  void PaletteChanged() override;
  /// A toolbar item without a component name is kept by its action's object name.
  WideString StateNameOf(const TVeskCustomRibbonItem* Item) const override;
  TVeskCustomRibbonItem* FindStateItem(const WideString& Name) const override;
  /// The base colour is the widget's (setBaseColor) when it has one.
  bool StateBaseColor(uint8_t& Alpha, TColor& Base, bool& Highlights) const override;
  void RestoreBaseColor(uint8_t Alpha, TColor Base, bool Highlights) override;
};

/// How an action's item shows it.
enum class ActionItemKind { Large, Small, ImageOnly, CheckBox, Tool };

/// One action placed in one ribbon: its items follow it, and their clicks trigger it. An item
/// read from a description and bound to the action by its handler's name follows it the same
/// way, and gets its own pictures and events back when the binding ends.
class ActionLink : public QObject {
  Q_OBJECT
public:
  ActionLink(RibbonWidgetPrivate* Owner, QAction* Action);
  ~ActionLink() override;

  QAction* action() const { return FAction; }
  void Place(TVeskCustomRibbonItem* Item, ActionItemKind Kind);
  /// Links an item of a description, whose OnClick names the handler the action is bound to.
  void Bind(TVeskCustomRibbonItem* Item);
  /// Gives a bound item its own pictures, drop-down and events back; true when none is left.
  bool Unbind(TVeskCustomRibbonItem* Item);
  bool IsBound(TVeskCustomRibbonItem* Item) const { return FBound.count(Item) > 0; }
  /// The item drops a menu the program gave it: the action's menu stays off it.
  void OwnMenu(TVeskCustomRibbonItem* Item) { FMenuItems.erase(Item); }
  /// Forgets an item that goes away; true when none is left.
  bool Forget(TVeskCustomRibbonItem* Item);
  /// Brings every item up to the action.
  void SyncAll();

private:
  struct Placed {
    TVeskCustomRibbonItem* Item;
    ActionItemKind Kind;
  };
  // What a bound item had of its own before the action took it over.
  struct BoundState {
    TComponentPtr<TImageList> Images, SmallImages;
    int ImageIndex = -1, SmallImageIndex = -1;
    bool DropDown = false, ComboPart = false;
    TNotifyEvent OnClick, OnCheckedChanged;
    TDropDownEvent OnDropDown;
  };
  void Sync(const Placed& P);
  void SyncImages();
  void SyncMenu(TVeskCustomRibbonItem* Item);
  void Restore(TVeskCustomRibbonItem* Item);
  void ItemClicked(TVeskCustomRibbonItem* Item);
  void ItemCheckedChanged(TVeskCustomRibbonItem* Item);
  void ActionDestroyed();

  RibbonWidgetPrivate* d;
  QPointer<QAction> FAction;
  std::vector<Placed> FItems;
  std::unordered_map<TVeskCustomRibbonItem*, std::unique_ptr<BoundState>> FBound;
  // The items whose drop part drops the action's menu (QAction::setMenu).
  std::unordered_set<TVeskCustomRibbonItem*> FMenuItems;
  int FLargeIndex = -1;
  int FSmallIndex = -1;
  qint64 FIconKey = 0;
  bool FSyncing = false;
};

class RibbonWidgetPrivate : public TMethodRecorder {
public:
  explicit RibbonWidgetPrivate(RibbonWidget* Widget);
  ~RibbonWidgetPrivate() override;

  RibbonWidget* q;
  TVeskQtRibbon* Core = nullptr;
  QVBoxLayout* Layout = nullptr;
  // Images of the actions, owned by the ribbon underneath.
  TImageList* LargeImages = nullptr;
  TImageList* SmallImages = nullptr;

  /// Makes a ribbon underneath (empty) and puts it in the widget.
  TVeskQtRibbon* NewCore();
  void InstallCore(TVeskQtRibbon* NewRibbon);
  /// Lets go of everything made for the current ribbon underneath, then frees it.
  void ReleaseCore();

  RibbonTab* TabFor(TVeskCustomRibbonTab* Tab);
  RibbonChunk* ChunkFor(TVeskCustomRibbonChunk* Chunk);

  /// A new item of class T appended to Parent and owned by the ribbon underneath.
  template <class T>
  T* NewItem(TVeskCustomRibbonItem* Parent) {
    T* Item = T::Create(Core);
    Parent->AddChild(Item);
    return Item;
  }
  /// Places Action in a new item of class T under Parent.
  template <class T>
  T* PlaceAction(TVeskCustomRibbonItem* Parent, QAction* Action, ActionItemKind Kind);
  /// An item whose row the layer chooses (small items stack in threes).
  void AutoRow(TVeskCustomRibbonItem* Item);
  void AssignRows(TVeskCustomRibbonItem* Parent);
  /// Shows or hides an item of an action by taking it out of its parent and back in its place.
  void SetItemShown(TVeskCustomRibbonItem* Item, bool Shown);
  ActionLink* LinkFor(QAction* Action);
  void DropLink(QAction* Action);
  /// Item, whose drop part drops a menu the program gave it.
  TVeskCustomRibbonItem* OwnMenu(TVeskCustomRibbonItem* Item);
  /// Links the description's items whose OnClick names Key (lower case) to Action.
  void BindItems(const QString& Key, QAction* Action);
  /// Ends the bindings of the items whose OnClick names Key.
  void UnbindItems(const QString& Key);
  /// Records every child of Parent in Placed, in its place, so that a bound item that hides
  /// comes back where it was.
  void KeepOrder(TVeskCustomRibbonItem* Parent);
  int GroupIndexOf(QActionGroup* Group);

  /// A layout pass or a tab change happened: the signals follow on the event loop.
  void Watch();
  void EmitChanges();
  /// Emits currentChanged when the current tab is another than the one last announced; false
  /// when a slot freed the widget or its ribbon.
  bool AnnounceTab();
  /// A component of the ribbon underneath goes away.
  void ComponentGone(TComponent* Component);

  /// Runs the handler bound to Name (the description's handler calls).
  void RecordCall(const std::string& EventName, const WideString& MethodName,
                  const std::vector<std::string>& Args) override;

  std::unordered_map<QAction*, std::unique_ptr<ActionLink>> Links;
  std::unordered_map<TVeskCustomRibbonItem*, ActionLink*> ItemLinks;
  std::unordered_map<TVeskCustomRibbonItem*, RibbonTab*> Tabs;
  std::unordered_map<TVeskCustomRibbonItem*, RibbonChunk*> Chunks;
  // Items the layer placed, per parent in the order they were added (shown or not), and the
  // parent of each (an item leaves its parent before it is freed, and while hidden).
  std::unordered_map<TVeskCustomRibbonItem*, std::vector<TVeskCustomRibbonItem*>> Placed;
  std::unordered_map<TVeskCustomRibbonItem*, TVeskCustomRibbonItem*> PlacedIn;
  std::unordered_set<TVeskCustomRibbonItem*> Hidden;
  std::unordered_set<TVeskCustomRibbonItem*> AutoRows;
  QHash<QActionGroup*, int> GroupIndexes;

  // The base colour of the ribbon's own scheme (invalid: the process-wide one); kept for a
  // ribbon underneath that a description replaces.
  QColor BaseColor;
  bool BaseHighlights = true;
  std::shared_ptr<const TVeskColorScheme> Scheme;
  // The background a style sheet gives the widget (invalid: none).
  QColor SheetBackground;
  /// Gives the ribbon underneath its scheme: the widget's own or the process-wide one, with
  /// the background of a style sheet over it.
  void ApplyScheme();
  /// Reads the background a style sheet gives the widget; true when it changed.
  bool ReadStyleSheet();
  // The ribbon's own scheme derived anew, in the scheme kind (light or dark) the process shows now.
  void RederiveScheme();

  bool WatchPosted = false;
  // the colour scheme follows the application palette (kept across loaded descriptions)
  bool FollowPalette = true;
  int LastTab = -1;
  std::unordered_map<TVeskCustomRibbonItem*, int> LastStage;
  /// The fields of addLineEdit (and the kinds made on them) by their Qt editors.
  std::unordered_map<const QObject*, TVeskCustomRibbonEditItem*> Fields;
  /// Ties Editor to Field: either going takes the other with it.
  void KeepField(QObject* Editor, TVeskCustomRibbonEditItem* Field);

  QHash<QString, std::function<void()>> Handlers;  // by lower-case name
  QHash<QString, QPointer<QAction>> ActionHandlers;
  QSet<QString> Warned;

  // The application menu: the caller's QMenu, shown through a menu of the ribbon underneath
  // that is filled from it on every opening.
  QPointer<QMenu> AppMenu;
  QStringList RecentFiles;
  TVeskRibbonApplicationMenu* CoreAppMenu = nullptr;
  TImageList* AppMenuImages = nullptr;
  /// Puts AppMenu and RecentFiles into the ribbon underneath (after it was made anew too).
  void ApplyApplicationMenu();
  /// Fills the ribbon's application menu from AppMenu's actions.
  void FillApplicationMenu();
};

/// The collapse stage of a chunk: 0..2, 3 when it shows as one button.
int ChunkStage(const TVeskCustomRibbonChunk* Chunk);

}  // namespace vesk
