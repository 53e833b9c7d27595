// The Qt-shaped ribbon over the suite's components.
//
// Sections: TVeskQtRibbon (the ribbon underneath) · ActionLink (an action and its items) ·
// RibbonWidgetPrivate · RibbonWidget · RibbonTab · RibbonChunk.

#include <VeskRibbon/RibbonWidget.h>

#include "RibbonWidget_p.h"

#include <VeskRibbon/FieldEditor.h>
#include <VeskRibbon/FormStream.h>
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/IconTheme.h>
#include <VeskRibbon/Keys.h>
#include <VeskRibbon/TBItem.h>
#include <VeskRibbon/TBXItems.h>
#include <VeskRibbon/VeskRibbonApplicationMenu.h>
#include <VeskRibbon/VeskRibbonColorsManager.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonItems.h>
#include <VeskRibbon/VeskRibbonTabContexts.h>
#include <VeskRibbon/VeskSuperTooltips.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace vesk {

namespace {

WideString Wide(const QString& S) { return S.toStdU16String(); }
QString FromWide(const WideString& S) { return QString::fromStdU16String(S); }

// The key-tip letter of an action's text: the character after its '&', upper case.
WideString MnemonicTag(const QString& Text) {
  // QKeySequence::mnemonic turns "&Home" into Alt+H, and key() leaves the modifier out, so the tag
  // becomes "H". Text without a mnemonic gives an empty sequence and therefore an empty tag.
  const QKeySequence Mnemonic = QKeySequence::mnemonic(Text);
  if (Mnemonic.isEmpty()) return {};
  const int Key = Mnemonic[0].key();
  // Qt numbers keys that have no character from 0x01000000 up, and the cast to one UTF-16 unit
  // below would cut such a value to a wrong letter.
  if (Key < 0x20 || Key > 0xFFFF) return {};
  return WideString(1, static_cast<char16_t>(QChar(Key).toUpper().unicode()));
}

// The caption without its '&', which marks the key tip's letter.
void SetCaptionAndTag(TVeskCustomRibbonItem* Item, const QString& Text) {
  Item->SetCaption(StripMnemonic(Wide(Text)));
  // An empty tag is written too, so a text that loses its '&' also clears the letter set from it
  // before.
  Item->SetKeyTag(MnemonicTag(Text));
}

// An action's text for a caption and its key tip's letter: '&' before the letter, "&&" for
// an ampersand.
QString TextWithMnemonic(const WideString& Caption, const WideString& Tag) {
  QString Text = FromWide(Caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
  if (Tag.size() != 1) return Text;
  const QChar Letter(Tag[0]);
  for (int K = 0; K < Text.size(); ++K) {
    if (Text[K] == QLatin1Char('&')) {
      ++K;
      continue;
    }
    if (Text[K].toUpper() == Letter.toUpper()) {
      Text.insert(K, QLatin1Char('&'));
      break;
    }
  }
  return Text;
}

}  // namespace

// Collapsed outranks the measured stage, and the cap at 2 keeps 3 for that case alone: a chunk
// that is not collapsed but measures 4 reports 2. EmitChanges and RibbonChunk::stage both use
// this, so signal and getter agree.
int ChunkStage(const TVeskCustomRibbonChunk* Chunk) {
  return Chunk->Collapsed ? 3 : std::min<int>(Chunk->Metrics()->Stage, 2);
}

// ---------------------------------------------------------------------------
// TVeskQtRibbon
// ---------------------------------------------------------------------------

static void DefineQtRibbon(TPropList& L) { TPropBuilder<TVeskQtRibbon>(L).Inherit(TVeskRibbon::StaticClass()); }
VESK_IMPLEMENT_COMPONENT(TVeskQtRibbon, TVeskRibbon, DefineQtRibbon)

void TVeskQtRibbon::ItemChanged(bool Relayout, TRibbonItemKind ItemKind, TVeskCustomRibbonItem* Item) {
  // The base class runs first, so the layer is told of a change that has been made. Watch only
  // queues a comparison, which makes it cheap to call for each change.
  TVeskRibbon::ItemChanged(Relayout, ItemKind, Item);
  if (Layer) Layer->Watch();
}

void TVeskQtRibbon::ChildListChanged(TChildListOperation Operation, TVeskCustomRibbonItem* Child) {
  TVeskRibbon::ChildListChanged(Operation, Child);
  if (Layer) Layer->Watch();
}

void TVeskQtRibbon::Notification(TComponent* Component, TOperation Operation) {
  TVeskRibbon::Notification(Component, Operation);
  // ComponentGone drops the pointers the layer keeps to the component. ReleaseCore clears Layer
  // before it frees the ribbon, so a full teardown does not come through here item by item.
  if (Layer && Operation == TOperation::opRemove) Layer->ComponentGone(Component);
}

TMethodRecorder* TVeskQtRibbon::MethodRecorder() const { return Layer; }

bool TVeskQtRibbon::event(QEvent* Event) {
  QPointer<TVeskQtRibbon> Alive = this;
  const bool Result = TVeskRibbon::event(Event);
  // The ribbon is done with the event: a slot may change its tabs again.
  if (Alive && Layer) Layer->AnnounceTab();
  return Result;
}

void TVeskQtRibbon::Resize() {
  TVeskRibbon::Resize();
  if (Layer) Layer->Watch();
}

WideString TVeskQtRibbon::StateNameOf(const TVeskCustomRibbonItem* Item) const {
  if (WideString Name = TVeskRibbon::StateNameOf(Item); !Name.empty() || !Layer) return Name;
  const auto Link = Layer->ItemLinks.find(const_cast<TVeskCustomRibbonItem*>(Item));
  if (Link == Layer->ItemLinks.end() || !Link->second->action()) return {};
  return Link->second->action()->objectName().toStdU16String();
}

TVeskCustomRibbonItem* TVeskQtRibbon::FindStateItem(const WideString& Name) const {
  if (TVeskCustomRibbonItem* Item = TVeskRibbon::FindStateItem(Name)) return Item;
  TVeskRibbonToolbar* Bar = Toolbar();
  const QString Wanted = QString::fromStdU16String(Name);
  for (int K = 0; Bar && Layer && !Wanted.isEmpty() && K < Bar->ChildCount(); ++K) {
    const auto Link = Layer->ItemLinks.find(Bar->GetItem(K));
    if (Link != Layer->ItemLinks.end() && Link->second->action() && Link->second->action()->objectName() == Wanted)
      return Bar->GetItem(K);
  }
  return nullptr;
}

bool TVeskQtRibbon::StateBaseColor(uint8_t& Alpha, TColor& Base, bool& Highlights) const {
  if (!Layer || !Layer->BaseColor.isValid()) return TVeskRibbon::StateBaseColor(Alpha, Base, Highlights);
  const QColor& C = Layer->BaseColor;
  Alpha = static_cast<uint8_t>(C.alpha());
  Base = QColorToColor(QColor(C.red(), C.green(), C.blue()));
  Highlights = true;
  return true;
}

void TVeskQtRibbon::RestoreBaseColor(uint8_t Alpha, TColor Base, bool Highlights) {
  if (!Layer) return TVeskRibbon::RestoreBaseColor(Alpha, Base, Highlights);
  Layer->q->setBaseColor(QColor(Base & 0xFF, (Base >> 8) & 0xFF, (Base >> 16) & 0xFF, Alpha), Highlights);
}

void TVeskQtRibbon::PaletteChanged() {
  TVeskRibbon::PaletteChanged();
  if (Layer && FollowPalette()) Layer->RederiveScheme();
}

void TVeskQtRibbon::MinimizedChanged() {
  const QPointer<RibbonWidget> Widget(Layer ? Layer->q : nullptr);
  TVeskRibbon::MinimizedChanged();
  // The handler may have freed the widget, or loaded another description into it.
  if (Widget && Widget->core() == this) Q_EMIT Widget->minimizedChanged(Minimized());
}

// ---------------------------------------------------------------------------
// Menus that drop down from items
// ---------------------------------------------------------------------------

namespace {
using TMenuSource = std::function<QMenu*()>;

TMenuSource MenuOf(QMenu* Menu) {
  // The menu stays the caller's. Once it is deleted the source yields null and a press drops
  // nothing down.
  QPointer<QMenu> Kept = Menu;
  return [Kept] { return Kept.data(); };
}

// A group's actions, as they are when the menu drops down.
TMenuSource MenuOf(QActionGroup* Group) {
  QPointer<QActionGroup> Kept = Group;
  // The holder is shared because std::function needs a copyable callable, and all copies use the
  // same menu. The menu lives until the next drop-down replaces it or the last copy of the source
  // is gone.
  auto Menu = std::make_shared<std::unique_ptr<QMenu>>();
  return [Kept, Menu]() -> QMenu* {
    if (!Kept) return nullptr;
    *Menu = std::make_unique<QMenu>();
    (*Menu)->addActions(Kept->actions());
    return Menu->get();
  };
}

// Makes Item drop a menu down under itself, from its arrow (Split) or wherever it is pressed;
// the item stays pressed until the menu closes.
TDropDownEvent DropHandler(TVeskCustomRibbonItem* Item, TMenuSource Menu) {
  return [Item, Menu](TObject*, bool& DropHandled) {
    DropHandled = true;
    QMenu* Shown = Menu();
    if (!Shown) return;
    const TRect R = Item->Events()->GetDropDownScreenRect();
    Shown->exec(QPoint(R.Left, R.Bottom));
  };
}

TVeskCustomRibbonItem* Dropping(TVeskCustomRibbonItem* Item, bool Split, TMenuSource Menu) {
  Item->SetDropDown(true);
  Item->SetComboPart(Split);
  Item->OnDropDown = DropHandler(Item, std::move(Menu));
  return Item;
}
}  // namespace

// ---------------------------------------------------------------------------
// ActionLink
// ---------------------------------------------------------------------------

ActionLink::ActionLink(RibbonWidgetPrivate* Owner, QAction* Action) : d(Owner), FAction(Action) {
  connect(Action, &QAction::changed, this, &ActionLink::SyncAll);
  connect(Action, &QObject::destroyed, this, &ActionLink::ActionDestroyed);
  // The action's shortcut works wherever the ribbon's window has the focus.
  d->q->addAction(Action);
}

ActionLink::~ActionLink() {
  if (FAction) {
    disconnect(FAction, nullptr, this, nullptr);
    d->q->removeAction(FAction);
  }
  // Items that outlive the link (the ribbon frees them next, or a bound one goes on without
  // the action) no longer reach it.
  for (const Placed& P : FItems) Restore(P.Item);
}

void ActionLink::Restore(TVeskCustomRibbonItem* Item) {
  auto Bound = FBound.find(Item);
  if (Bound == FBound.end()) {
    Item->OnClick = nullptr;
    Item->OnCheckedChanged = nullptr;
    if (FMenuItems.count(Item)) {
      Item->OnDropDown = nullptr;
      Item->SetDropDown(false);
      Item->SetComboPart(false);
    }
    return;
  }
  const BoundState& S = *Bound->second;
  Item->OnClick = S.OnClick;
  Item->OnCheckedChanged = S.OnCheckedChanged;
  Item->OnDropDown = S.OnDropDown;
  Item->SetDropDown(S.DropDown);
  Item->SetComboPart(S.ComboPart);
  Item->SetImages(S.Images);
  Item->SetImageIndex(S.ImageIndex);
  Item->SetSmallImages(S.SmallImages);
  Item->SetSmallImageIndex(S.SmallImageIndex);
}

void ActionLink::Bind(TVeskCustomRibbonItem* Item) {
  auto State = std::make_unique<BoundState>();
  State->Images = Item->Images();
  State->ImageIndex = Item->ImageIndex();
  State->SmallImages = Item->SmallImages();
  State->SmallImageIndex = Item->SmallImageIndex();
  State->DropDown = Item->DropDown();
  State->ComboPart = Item->ComboPart();
  State->OnClick = Item->OnClick;
  State->OnCheckedChanged = Item->OnCheckedChanged;
  State->OnDropDown = Item->OnDropDown;
  const WideString Name = Item->OnClick.MethodName();
  FBound[Item] = std::move(State);
  const ActionItemKind Kind = As<TVeskRibbonCheckBoxItem>(Item) ? ActionItemKind::CheckBox
                              : Item->Large()                  ? ActionItemKind::Large
                                                               : ActionItemKind::Small;
  Place(Item, Kind);
  // The item still names its handler (unboundHandlers, and a description written back).
  Item->OnClick.SetMethodName(Name);
}

bool ActionLink::Unbind(TVeskCustomRibbonItem* Item) {
  Restore(Item);
  FBound.erase(Item);
  FMenuItems.erase(Item);
  std::erase_if(FItems, [Item](const Placed& P) { return P.Item == Item; });
  return FItems.empty();
}

void ActionLink::Place(TVeskCustomRibbonItem* Item, ActionItemKind Kind) {
  // The item is listed before the images are synced, because SyncImages searches FItems to learn
  // whether a large picture is needed. Sync then reads the picture indexes, so it comes last.
  FItems.push_back({Item, Kind});
  Item->OnClick = [this, Item](TObject*) { ItemClicked(Item); };
  Item->OnCheckedChanged = [this, Item](TObject*) { ItemCheckedChanged(Item); };
  SyncImages();
  Sync(FItems.back());
}

bool ActionLink::Forget(TVeskCustomRibbonItem* Item) {
  FBound.erase(Item);
  FMenuItems.erase(Item);
  std::erase_if(FItems, [Item](const Placed& P) { return P.Item == Item; });
  return FItems.empty();
}

void ActionLink::SyncAll() {
  if (!FAction) return;
  SyncImages();
  // A handler of the item may change the action again; each pass brings every item up to it.
  const std::vector<Placed> Items = FItems;
  // The loop runs over a copy because a handler may free items, which shortens FItems through
  // Forget. Each item is looked up in the live list again before it is touched.
  for (const Placed& P : Items)
    if (std::any_of(FItems.begin(), FItems.end(), [&](const Placed& Q) { return Q.Item == P.Item; })) Sync(P);
}

void ActionLink::SyncImages() {
  // One picture per action in each list, whatever number of items shows it.
  const QIcon Icon = FAction->icon();
  // Without an icon the pictures and the key stay as they were, and Sync shows none by setting
  // index -1. If the same icon comes back, its pictures are still there to use.
  if (Icon.isNull()) return;
  const bool Changed = Icon.cacheKey() != FIconKey;
  FIconKey = Icon.cacheKey();
  const bool NeedsLarge =
      std::any_of(FItems.begin(), FItems.end(), [](const Placed& P) { return P.Kind == ActionItemKind::Large; });
  // A negative index means the list has no picture of this action yet. Later icons replace the
  // picture under the same index, so the lists do not grow with each change.
  if (FSmallIndex < 0) FSmallIndex = d->SmallImages->AddIcon(Icon);
  else if (Changed) d->SmallImages->ReplaceIcon(FSmallIndex, Icon);
  // The large picture is made when the first large item needs it. An action placed only as small
  // items adds nothing to the large list.
  if (FLargeIndex < 0) {
    if (NeedsLarge) FLargeIndex = d->LargeImages->AddIcon(Icon);
  } else if (Changed) {
    d->LargeImages->ReplaceIcon(FLargeIndex, Icon);
  }
}

void ActionLink::Sync(const Placed& P) {
  QAction* A = FAction;
  TVeskCustomRibbonItem* I = P.Item;
  FSyncing = true;
  const QString Text = A->text();
  SetCaptionAndTag(I, Text);
  I->SetShortCut(KeySequenceToShortCut(A->shortcut()));
  I->SetEnabled(A->isEnabled());

  if (P.Kind != ActionItemKind::CheckBox) {
    const bool HasIcon = !A->icon().isNull();
    auto Bound = FBound.find(I);
    if (Bound != FBound.end() && !HasIcon) {
      // A bound item shows its own picture while the action has none.
      const BoundState& S = *Bound->second;
      I->SetImages(S.Images);
      I->SetImageIndex(S.ImageIndex);
      I->SetSmallImages(S.SmallImages);
      I->SetSmallImageIndex(S.SmallImageIndex);
    } else if (P.Kind == ActionItemKind::Large) {
      I->SetImages(d->LargeImages);
      I->SetImageIndex(HasIcon ? FLargeIndex : -1);
      I->SetSmallImages(d->SmallImages);
      I->SetSmallImageIndex(HasIcon ? FSmallIndex : -1);
    } else {
      I->SetImages(d->SmallImages);
      I->SetImageIndex(HasIcon ? FSmallIndex : -1);
    }
    I->SetAutoCheck(A->isCheckable());
    SyncMenu(I);
  }
  // An exclusive group is a radio group: the user cannot uncheck its checked item.
  QActionGroup* Group = A->actionGroup();
  const bool Radio = Group && Group->exclusionPolicy() != QActionGroup::ExclusionPolicy::None;
  I->SetGroupIndex(Radio ? d->GroupIndexOf(Group) : 0);
  I->SetAllowAllUp(!Radio || Group->exclusionPolicy() == QActionGroup::ExclusionPolicy::ExclusiveOptional);
  const bool Checked = A->isCheckable() && A->isChecked();
  if (I->Checked() != Checked) I->Events()->SetChecked(Checked, true, true);

  TVeskSuperTooltip* Tip = I->SuperTooltip();
  Tip->SetCaption(Wide(A->toolTip()));
  Tip->SetText(Wide(A->whatsThis().isEmpty() ? A->statusTip() : A->whatsThis()));
  FSyncing = false;
  d->SetItemShown(I, A->isVisible());
}

void ActionLink::SyncMenu(TVeskCustomRibbonItem* Item) {
  // The action's menu drops from the item's drop part, as a tool button shows an action's
  // menu; an item that drops a menu of its own keeps it.
  const bool Drops = FMenuItems.count(Item) > 0;
  if (FAction->menu()) {
    if (Drops || Item->DropDown()) return;
    FMenuItems.insert(Item);
    Item->SetDropDown(true);
    Item->SetComboPart(true);
    QPointer<QAction> A = FAction;
    Item->OnDropDown = DropHandler(Item, [A]() -> QMenu* { return A ? A->menu() : nullptr; });
    return;
  }
  if (!Drops) return;
  FMenuItems.erase(Item);
  auto Bound = FBound.find(Item);
  Item->OnDropDown = Bound != FBound.end() ? Bound->second->OnDropDown : TDropDownEvent();
  Item->SetDropDown(Bound != FBound.end() && Bound->second->DropDown);
  Item->SetComboPart(Bound != FBound.end() && Bound->second->ComboPart);
}

void ActionLink::ItemClicked(TVeskCustomRibbonItem* Item) {
  // Slots run by setChecked may delete the action; the QPointer then turns null and the signal
  // below is skipped.
  QPointer<QAction> A = FAction;
  if (!A || !A->isEnabled()) return;
  if (!A->isCheckable()) {
    A->trigger();
    return;
  }
  // The item has checked itself already (or was kept checked as a radio item): the action
  // takes its state and announces the trigger, as a click on it would.
  if (A->isChecked() != Item->Checked()) A->setChecked(Item->Checked());
  // setChecked emits toggled but not triggered, so triggered is emitted by hand. Calling trigger()
  // instead would toggle again: an item just checked has set the action to true, and trigger()
  // would turn it back to false.
  if (A) Q_EMIT A->triggered(A->isChecked());
}

void ActionLink::ItemCheckedChanged(TVeskCustomRibbonItem* Item) {
  if (FSyncing || !FAction || !FAction->isCheckable()) return;
  // The comparison ends the round trip: setChecked makes the action emit changed, SyncAll runs,
  // and Sync finds both states equal.
  if (FAction->isChecked() != Item->Checked()) FAction->setChecked(Item->Checked());
}

void ActionLink::ActionDestroyed() {
  // The action is only a QObject by now: no call reaches it, its items go.
  FAction = nullptr;
  const std::vector<Placed> Items = FItems;
  for (const Placed& P : Items) {
    if (!d->ItemLinks.count(P.Item)) continue;
    if (IsBound(P.Item)) {
      // An item of the description stays, with what it had of its own.
      d->ItemLinks.erase(P.Item);
      d->SetItemShown(P.Item, true);
      Restore(P.Item);
    } else {
      P.Item->Free();
    }
  }
  // Last: this frees the link.
  for (auto It = d->Links.begin(); It != d->Links.end(); ++It)
    if (It->second.get() == this) {
      d->Links.erase(It);
      return;
    }
}

// ---------------------------------------------------------------------------
// RibbonWidgetPrivate
// ---------------------------------------------------------------------------

RibbonWidgetPrivate::RibbonWidgetPrivate(RibbonWidget* Widget) : q(Widget) {}

RibbonWidgetPrivate::~RibbonWidgetPrivate() = default;

TVeskQtRibbon* RibbonWidgetPrivate::NewCore() {
  TVeskQtRibbon* Ribbon = TVeskQtRibbon::Create(nullptr);
  Ribbon->Layer = this;
  // Every tab and item is reachable from key tips: actions without an '&' get a tag from their
  // text, and an '&' letter already taken on its level another. A description read into it
  // may turn this off.
  Ribbon->SetAutoKeyTips(true);
  // Tooltips show as on any Qt tool button; the ribbon has no form whose hint setting it could
  // take. A description read into it may turn them off.
  Ribbon->SetShowHint(true);
  Ribbon->SetFollowPalette(FollowPalette);
  // A right click (the Menu key, Shift+F10) on an item offers to add it to the toolbar.
  Ribbon->SetCustomizeMenu(true);
  return Ribbon;
}

void RibbonWidgetPrivate::InstallCore(TVeskQtRibbon* NewRibbon) {
  Core = NewRibbon;
  LargeImages = TImageList::Create(Core);
  LargeImages->SetWidth(32);
  LargeImages->SetHeight(32);
  SmallImages = TImageList::Create(Core);
  Layout->addWidget(Core);
  // Alt shows the key tips in whatever window holds the widget. The actions' shortcuts are
  // Qt's: a key they take never reaches the ribbon's own shortcut matching.
  Core->SetProcessShortCuts(true);
  ApplyScheme();
  q->setSizePolicy(Core->sizePolicy());
  q->setFocusProxy(Core);
  Watch();
  ApplyApplicationMenu();
}

void RibbonWidgetPrivate::ReleaseCore() {
  if (!Core) return;
  Core->Layer = nullptr;
  Links.clear();
  ItemLinks.clear();
  for (auto& [Item, Tab] : Tabs) delete Tab;
  for (auto& [Item, Chunk] : Chunks) delete Chunk;
  Tabs.clear();
  Chunks.clear();
  Placed.clear();
  PlacedIn.clear();
  Hidden.clear();
  AutoRows.clear();
  LastStage.clear();
  LastTab = -1;
  TVeskQtRibbon* Old = Core;
  Core = nullptr;
  LargeImages = SmallImages = nullptr;
  CoreAppMenu = nullptr;
  AppMenuImages = nullptr;
  Old->Free();
}

RibbonTab* RibbonWidgetPrivate::TabFor(TVeskCustomRibbonTab* Tab) {
  if (!Tab) return nullptr;
  // A component keeps one handle until ComponentGone deletes it, so repeated calls return the same
  // pointer and signal connections made on it hold.
  auto [It, New] = Tabs.try_emplace(Tab, nullptr);
  if (New) It->second = new RibbonTab(this, Tab);
  return It->second;
}

RibbonChunk* RibbonWidgetPrivate::ChunkFor(TVeskCustomRibbonChunk* Chunk) {
  if (!Chunk) return nullptr;
  auto [It, New] = Chunks.try_emplace(Chunk, nullptr);
  if (!New) return It->second;
  RibbonChunk* Handle = new RibbonChunk(this, Chunk);
  It->second = Handle;
  // The launcher's signals come after any handler a description gave the chunk.
  auto Previous = std::make_shared<const TNotifyEvent>(Chunk->OnOpenDialog);
  Chunk->OnOpenDialog = [this, Handle, Previous](TObject* Sender) {
    (*Previous)(Sender);
    // A slot of the first signal may remove the chunk and with it the handle; the widget's signal
    // must not then pass on a dead pointer.
    QPointer<RibbonChunk> Alive = Handle;
    Q_EMIT Handle->launcherClicked();
    if (Alive) Q_EMIT q->launcherClicked(Handle);
  };
  // The name is carried over to the new handler because unboundHandlers reads handler names from
  // the component's event properties.
  Chunk->OnOpenDialog.SetMethodName(Previous->MethodName());
  return Handle;
}

template <class T>
T* RibbonWidgetPrivate::PlaceAction(TVeskCustomRibbonItem* Parent, QAction* Action, ActionItemKind Kind) {
  // The check comes before the item is made, so a null action leaves the parent unchanged.
  if (!Action) throw Exception(u"RibbonWidget: no action given for an item of " + Parent->Caption());
  T* Item = NewItem<T>(Parent);
  // Placed keeps the order of adding, hidden items included, and PlacedIn leads back to the
  // parent. Both are filled before Link->Place, because its Sync may call SetItemShown, which
  // takes the item of an invisible action out of the parent right away.
  Placed[Parent].push_back(Item);
  PlacedIn[Item] = Parent;
  ActionLink* Link = LinkFor(Action);
  ItemLinks[Item] = Link;
  Link->Place(Item, Kind);
  return Item;
}

void RibbonWidgetPrivate::AutoRow(TVeskCustomRibbonItem* Item) {
  // The mark comes first: AssignRows writes rows only for items in this set, and others keep the
  // row they have.
  AutoRows.insert(Item);
  AssignRows(Item->ParentItem());
}

void RibbonWidgetPrivate::AssignRows(TVeskCustomRibbonItem* Parent) {
  if (!Parent) return;
  // A small item goes under the small item before it, up to three in a column; a large item
  // or a separator ends the column. A button group's members share the first one's row.
  int Next = 0;
  const TVeskCustomRibbonItem* Previous = nullptr;
  for (int K = 0; K < Parent->ChildCount(); ++K) {
    TVeskCustomRibbonItem* I = Parent->GetItem(K);
    if (I->Large() || As<TVeskCustomRibbonSeparatorItem>(I)) {
      Next = 0;
      Previous = nullptr;
      continue;
    }
    // Group number 0 means no group, so two ungrouped neighbours do not share a row.
    const bool SameGroup = Previous && I->GroupWith() != 0 && I->GroupWith() == Previous->GroupWith();
    if (AutoRows.count(I)) I->SetRow(SameGroup ? Previous->Row() : static_cast<TItemRow>(Next));
    // The row is read back, so an item with a fixed row steers those after it. Four automatic
    // items get rows 0, 1, 2, 0; after an item fixed at row 1 the next automatic one gets 2.
    const int Row = static_cast<int>(I->Row());
    Next = Row < 2 ? Row + 1 : 0;
    Previous = I;
  }
}

void RibbonWidgetPrivate::SetItemShown(TVeskCustomRibbonItem* Item, bool Shown) {
  auto Parent = PlacedIn.find(Item);
  // Items that were not placed through an action have no entry and are left alone, as are items
  // already in the wanted state.
  if (Parent == PlacedIn.end() || Shown == !Hidden.count(Item)) return;
  if (!Shown) {
    if (Item->ParentItem() != Parent->second) return;  // moved elsewhere through the components
    // The item is detached, not freed: it stays in Placed and PlacedIn, which is how it finds its
    // place when it returns.
    Parent->second->RemoveItem(Item);
    Hidden.insert(Item);
    AssignRows(Parent->second);
    return;
  }
  Hidden.erase(Item);
  // Back after the nearest item placed before it that shows.
  TVeskCustomRibbonItem* Into = Parent->second;
  const std::vector<TVeskCustomRibbonItem*>& Order = Placed[Into];
  int At = 0;
  // The search walks back from the item's place in the order of adding. With A, B, C placed and B
  // and C hidden, showing C passes over B, finds A at index 0 and inserts at 1. If no earlier item
  // shows, it inserts at 0.
  for (auto It = std::find(Order.begin(), Order.end(), Item); It != Order.begin();) {
    --It;
    if ((*It)->ParentItem() == Into) {
      At = Into->IndexOfItem(*It) + 1;
      break;
    }
  }
  Into->InsertItem(At, Item);
  AssignRows(Into);
}

ActionLink* RibbonWidgetPrivate::LinkFor(QAction* Action) {
  // An action has one link however many items show it, so its signals are connected once and its
  // pictures are shared.
  auto& Link = Links[Action];
  if (!Link) Link = std::make_unique<ActionLink>(this, Action);
  return Link.get();
}

int RibbonWidgetPrivate::GroupIndexOf(QActionGroup* Group) {
  auto It = GroupIndexes.find(Group);
  if (It != GroupIndexes.end()) return *It;
  const int Index = static_cast<int>(GroupIndexes.size()) + 1;
  GroupIndexes.insert(Group, Index);
  return Index;
}

void RibbonWidgetPrivate::Watch() {
  // Many changes in one turn of the event loop lead to a single EmitChanges.
  if (WatchPosted) return;
  WatchPosted = true;
  // With q as the context object, Qt drops the queued call if the widget is destroyed first.
  QMetaObject::invokeMethod(q, [this] { EmitChanges(); }, Qt::QueuedConnection);
}

void RibbonWidgetPrivate::EmitChanges() {
  WatchPosted = false;
  if (!Core) return;
  QPointer<RibbonWidget> Alive = q;
  if (!AnnounceTab()) return;
  const int Tab = q->currentIndex();
  if (Tab < 0) return;
  TVeskCustomRibbonItem* Current = Core->Tabs()->GetItem(Tab);
  std::vector<std::pair<TVeskCustomRibbonChunk*, int>> Changed;
  for (int K = 0; K < Current->ChildCount(); ++K) {
    auto* Chunk = static_cast<TVeskCustomRibbonChunk*>(Current->GetItem(K));
    const int Stage = ChunkStage(Chunk);
    auto [It, First] = LastStage.try_emplace(Chunk, Stage);
    if (!First && It->second != Stage) Changed.emplace_back(Chunk, Stage);
    It->second = Stage;
  }
  for (auto [Chunk, Stage] : Changed) {
    if (!LastStage.count(Chunk)) continue;  // gone in a handler meanwhile
    Q_EMIT q->collapseStageChanged(ChunkFor(Chunk), Stage);
    if (!Alive || !Core) return;
  }
}

bool RibbonWidgetPrivate::AnnounceTab() {
  if (!Core) return false;
  const int Tab = q->currentIndex();
  if (Tab == LastTab) return true;
  LastTab = Tab;
  QPointer<RibbonWidget> Alive = q;
  Q_EMIT q->currentChanged(Tab);
  return Alive && Core;
}

void RibbonWidgetPrivate::ComponentGone(TComponent* Component) {
  auto* Item = dynamic_cast<TVeskCustomRibbonItem*>(Component);
  if (!Item) return;
  if (auto It = ItemLinks.find(Item); It != ItemLinks.end()) {
    ActionLink* Link = It->second;
    ItemLinks.erase(It);
    if (Link->Forget(Item) && Link->action()) DropLink(Link->action());
  }
  if (auto It = Tabs.find(Item); It != Tabs.end()) {
    delete It->second;
    Tabs.erase(It);
  }
  if (auto It = Chunks.find(Item); It != Chunks.end()) {
    delete It->second;
    Chunks.erase(It);
  }
  Hidden.erase(Item);
  AutoRows.erase(Item);
  if (auto It = PlacedIn.find(Item); It != PlacedIn.end()) {
    TVeskCustomRibbonItem* Parent = It->second;
    PlacedIn.erase(It);
    if (auto Order = Placed.find(Parent); Order != Placed.end()) std::erase(Order->second, Item);
    // The small items after it close up, unless the whole chunk goes.
    if (!Parent->IsDestroying()) AssignRows(Parent);
  }
  Placed.erase(Item);
  LastStage.erase(Item);
  // A field's editor goes with its field (the field frees it).
  for (auto It = Fields.begin(); It != Fields.end();)
    It = It->second == Item ? Fields.erase(It) : std::next(It);
}

void RibbonWidgetPrivate::KeepField(QObject* Editor, TVeskCustomRibbonEditItem* Field) {
  Fields[Editor] = Field;
  QObject::connect(Editor, &QObject::destroyed, q, [this, Editor] {
    // A program deleted the editor: its field leaves the ribbon.
    auto It = Fields.find(Editor);
    if (It == Fields.end()) return;
    TVeskCustomRibbonEditItem* Field = It->second;
    Fields.erase(It);
    if (!Field->InTeardown()) Field->Free();
  });
}

void RibbonWidgetPrivate::DropLink(QAction* Action) { Links.erase(Action); }

void RibbonWidgetPrivate::ApplyScheme() {
  if (!Core) return;
  if (!SheetBackground.isValid()) {
    Core->SetColorScheme(Scheme);
    return;
  }
  InitializeRibbonSuite();
  auto Sheet = std::make_shared<TVeskColorScheme>(Scheme ? *Scheme : TVeskColorScheme::Current());
  const uint32_t ARGB = SheetBackground.rgba();
  for (const char* Slot : {"clrRibbonBackground", "clrPanelBackground", "clrPanelBodyTop", "clrPanelBodyMiddle",
                           "clrPanelBodyBottom"})
    Sheet->SetValue(Slot, ARGB);
  Core->SetColorScheme(std::move(Sheet));
}

bool RibbonWidgetPrivate::ReadStyleSheet() {
  // A style sheet's background reaches the widget as its palette's window brush, marked as
  // set; the palette of a widget without a style sheet is left to the scheme.
  QColor Background;
  const QPalette& P = q->palette();
  if (q->testAttribute(Qt::WA_StyleSheet) && P.isBrushSet(QPalette::Active, QPalette::Window) &&
      P.brush(QPalette::Active, QPalette::Window).style() == Qt::SolidPattern)
    Background = P.color(QPalette::Active, QPalette::Window);
  if (Background == SheetBackground) return false;
  SheetBackground = Background;
  return true;
}

TVeskCustomRibbonItem* RibbonWidgetPrivate::OwnMenu(TVeskCustomRibbonItem* Item) {
  if (auto It = ItemLinks.find(Item); It != ItemLinks.end()) It->second->OwnMenu(Item);
  return Item;
}

void RibbonWidgetPrivate::KeepOrder(TVeskCustomRibbonItem* Parent) {
  std::vector<TVeskCustomRibbonItem*>& Order = Placed[Parent];
  for (int K = 0; K < Parent->ChildCount(); ++K) {
    TVeskCustomRibbonItem* Child = Parent->GetItem(K);
    if (PlacedIn.count(Child)) continue;
    // After the child before it, which is in the order by now.
    auto At = K == 0 ? Order.begin() : std::find(Order.begin(), Order.end(), Parent->GetItem(K - 1)) + 1;
    Order.insert(At, Child);
    PlacedIn[Child] = Parent;
  }
}

void RibbonWidgetPrivate::BindItems(const QString& Key, QAction* Action) {
  if (!Core || !Action) return;
  std::vector<TVeskCustomRibbonItem*> Items;
  for (int K = 0; K < Core->ComponentCount(); ++K)
    if (auto* Item = dynamic_cast<TVeskCustomRibbonItem*>(Core->Components(K)))
      if (!ItemLinks.count(Item) && FromWide(Item->OnClick.MethodName()).toLower() == Key) Items.push_back(Item);
  if (Items.empty()) return;
  // What the action lacks it takes from the first item, so that binding loses nothing the
  // description gave: its caption (with the key tip's letter), shortcut and tooltip.
  TVeskCustomRibbonItem* First = Items.front();
  if (Action->text().isEmpty()) Action->setText(TextWithMnemonic(First->Caption(), First->KeyTag()));
  if (Action->shortcut().isEmpty() && First->ShortCut() != scNone)
    Action->setShortcut(ShortCutToKeySequence(First->ShortCut()));
  if (const TVeskSuperTooltip* Tip = First->SuperTooltipIfMade()) {
    const QString Plain = QString(Action->text()).remove(QLatin1Char('&'));
    if (!Tip->Caption().empty() && Action->toolTip() == Plain) Action->setToolTip(FromWide(Tip->Caption()));
    if (!Tip->Text().empty() && Action->statusTip().isEmpty() && Action->whatsThis().isEmpty())
      Action->setStatusTip(FromWide(Tip->Text()));
  }
  ActionLink* Link = LinkFor(Action);
  for (TVeskCustomRibbonItem* Item : Items) {
    if (TVeskCustomRibbonItem* Parent = Item->ParentItem()) KeepOrder(Parent);
    ItemLinks[Item] = Link;
    Link->Bind(Item);
  }
}

void RibbonWidgetPrivate::UnbindItems(const QString& Key) {
  std::vector<std::pair<TVeskCustomRibbonItem*, ActionLink*>> Bound;
  for (const auto& [Item, Link] : ItemLinks)
    if (Link->IsBound(Item) && FromWide(Item->OnClick.MethodName()).toLower() == Key) Bound.emplace_back(Item, Link);
  for (auto [Item, Link] : Bound) {
    SetItemShown(Item, true);
    ItemLinks.erase(Item);
    QAction* Action = Link->action();
    if (Link->Unbind(Item) && Action) DropLink(Action);
  }
}

void RibbonWidgetPrivate::RecordCall(const std::string& EventName, const WideString& MethodName,
                                     const std::vector<std::string>& Args) {
  const QString Name = FromWide(MethodName);
  // Names are matched in lower case, as bind stores them. A bound function is tried first, then a
  // bound action, and a name with neither gets the warning.
  const QString Key = Name.toLower();
  if (auto It = Handlers.constFind(Key); It != Handlers.constEnd()) {
    const std::function<void()> Handler = *It;  // the handler may bind again
    Handler();
    return;
  }
  if (auto It = ActionHandlers.constFind(Key); It != ActionHandlers.constEnd()) {
    QPointer<QAction> A = *It;
    // A binding whose action is gone ends here quietly, without the warning for unbound names.
    if (!A) return;
    // The first argument is used as the name of the calling component. If it leads to no item with
    // AutoCheck, the action is triggered plainly below and toggles itself.
    if (A->isCheckable() && Core && !Args.empty()) {
      // The calling item's checked state, when it has one.
      if (auto* Item = dynamic_cast<TVeskCustomRibbonItem*>(Core->FindComponent(Utf8ToWide(Args[0]))))
        if (Item->AutoCheck()) {
          A->setChecked(Item->Checked());
          if (A) Q_EMIT A->triggered(A->isChecked());
          return;
        }
    }
    A->trigger();
    return;
  }
  if (!Warned.contains(Key)) {
    Warned.insert(Key);
    qWarning("RibbonWidget: no handler bound to %s (%s)", qPrintable(Name), EventName.c_str());
  }
}

// ---------------------------------------------------------------------------
// RibbonWidget
// ---------------------------------------------------------------------------

RibbonWidget::RibbonWidget(QWidget* Parent) : QWidget(Parent), d(std::make_unique<RibbonWidgetPrivate>(this)) {
  d->Layout = new QVBoxLayout(this);
  d->Layout->setContentsMargins(0, 0, 0, 0);
  d->Layout->setSpacing(0);
  // InstallCore puts the ribbon into the layout, so the layout has to exist by now.
  d->InstallCore(d->NewCore());
}

// The release happens here because d is destroyed before QWidget deletes its children, and the
// handles and the ribbon must go while the layer still exists.
RibbonWidget::~RibbonWidget() { d->ReleaseCore(); }

void RibbonWidget::changeEvent(QEvent* Event) {
  QWidget::changeEvent(Event);
  if ((Event->type() == QEvent::PaletteChange || Event->type() == QEvent::StyleChange) && d->ReadStyleSheet())
    d->ApplyScheme();
}

TVeskRibbon* RibbonWidget::core() const { return d->Core; }

RibbonTab* RibbonWidget::addTab(const QString& Caption) {
  auto* Tab = d->NewItem<TVeskRibbonTab>(d->Core->Tabs());
  SetCaptionAndTag(Tab, Caption);
  RibbonTab* Handle = d->TabFor(Tab);
  d->AnnounceTab();
  return Handle;
}

RibbonTab* RibbonWidget::addContextTab(const QString& Caption, int Context) {
  TVeskRibbonContexts* Contexts = d->Core->Tabs()->Contexts();
  // The index is checked before the tab is added, so a wrong one leaves the ribbon as it was. With
  // two contexts, 0 and 1 are accepted.
  if (Context < 0 || Context >= Contexts->Count())
    throw Exception(u"RibbonWidget::addContextTab: no tab context " + IntToStr(Context) + u" (there are " +
                    IntToStr(Contexts->Count()) + u")");
  RibbonTab* Tab = addTab(Caption);
  Tab->core()->SetContextIndex(Context);
  return Tab;
}

int RibbonWidget::addContext(const QString& Caption, const QColor& Color) {
  auto* Context = static_cast<TVeskRibbonContext*>(d->Core->Tabs()->Contexts()->Add());
  Context->SetCaption(Wide(Caption));
  Context->SetColor(QColorToColor(Color));
  return Context->Index();
}

int RibbonWidget::tabCount() const { return d->Core->Tabs()->ChildCount(); }

RibbonTab* RibbonWidget::tab(int Index) const {
  if (Index < 0 || Index >= tabCount()) return nullptr;
  return d->TabFor(static_cast<TVeskCustomRibbonTab*>(d->Core->Tabs()->GetItem(Index)));
}

RibbonChunk* RibbonWidget::findChunk(const QString& Name) const {
  // A name that belongs to a component other than a chunk fails the cast, and ChunkFor passes the
  // null on.
  return d->ChunkFor(dynamic_cast<TVeskCustomRibbonChunk*>(d->Core->FindComponent(Wide(Name))));
}

int RibbonWidget::currentIndex() const {
  return d->Core->IsValidTabIndex(d->Core->TabIndex()) ? d->Core->TabIndex() : -1;
}

void RibbonWidget::setCurrentIndex(int Index) {
  if (Index < 0 || Index >= tabCount()) return;
  d->Core->SetTabIndex(Index);
  d->AnnounceTab();
}

bool RibbonWidget::isMinimized() const { return d->Core->Minimized(); }

QByteArray RibbonWidget::saveState() const {
  const TBytes State = d->Core->SaveState();
  return QByteArray(reinterpret_cast<const char*>(State.data()), qsizetype(State.size()));
}

bool RibbonWidget::restoreState(const QByteArray& State) {
  return d->Core->RestoreState(TBytes(State.begin(), State.end()));
}

void RibbonWidget::setMinimized(bool Minimized) { d->Core->SetMinimized(Minimized); }

TVeskCustomRibbonItem* RibbonWidget::addQuickAccessAction(QAction* Action) {
  return d->PlaceAction<TVeskRibbonToolItem>(d->Core->Toolbar(), Action, ActionItemKind::Tool);
}

TVeskCustomRibbonItem* RibbonWidget::addQuickAccessSeparator() {
  return d->NewItem<TVeskRibbonToolSeparatorItem>(d->Core->Toolbar());
}

void RibbonWidgetPrivate::ApplyApplicationMenu() {
  if (!Core) return;
  if (!AppMenu && RecentFiles.isEmpty() && !CoreAppMenu) return;
  if (!CoreAppMenu) {
    CoreAppMenu = TVeskRibbonApplicationMenu::Create(Core);
    AppMenuImages = TImageList::Create(Core);
    CoreAppMenu->SetImages(AppMenuImages);
    CoreAppMenu->OnPopup = [this](TObject*) { FillApplicationMenu(); };
    CoreAppMenu->OnRecentClick = [this](TObject*, int Index) {
      const std::vector<WideString> Items = CoreAppMenu->RecentItems();
      if (Index >= 0 && size_t(Index) < Items.size()) Q_EMIT q->recentFileTriggered(FromWide(Items[size_t(Index)]));
    };
  }
  std::vector<WideString> Files;
  for (const QString& F : RecentFiles) Files.push_back(Wide(F));
  CoreAppMenu->SetRecentItems(std::move(Files));
  Core->SetApplicationMenu(AppMenu ? CoreAppMenu : nullptr);
  TVeskRibbonApplicationButton* Button = Core->ApplicationButton();
  if (AppMenu) {
    const QString Title = AppMenu->title();
    Button->SetCaption(Title.isEmpty() ? u"File" : StripMnemonic(Wide(Title)));
    const WideString Tag = MnemonicTag(Title);
    Button->SetKeyTag(Tag.empty() ? TVeskRibbonApplicationButton::DefaultKeyTag : Tag);
  }
  Button->SetVisible(AppMenu != nullptr);
}

void RibbonWidgetPrivate::FillApplicationMenu() {
  if (!CoreAppMenu) return;
  TTBCustomItem* Root = CoreAppMenu->Items();
  Root->Clear();
  AppMenuImages->Clear();
  CoreAppMenu->OnOptionsClick = nullptr;
  CoreAppMenu->OnExitClick = nullptr;
  if (!AppMenu) return;
  // The items are made anew from the actions as they are now; a click triggers the action.
  auto Fill = [this](auto&& Self, TTBCustomItem* Parent, const QList<QAction*>& Actions, bool Top) -> void {
    for (QAction* A : Actions) {
      if (!A->isVisible()) continue;
      QPointer<QAction> Kept = A;
      if (Top && (A->menuRole() == QAction::PreferencesRole || A->menuRole() == QAction::QuitRole)) {
        TNotifyEvent& Event = A->menuRole() == QAction::PreferencesRole ? CoreAppMenu->OnOptionsClick : CoreAppMenu->OnExitClick;
        Event = [Kept](TObject*) {
          if (Kept) Kept->trigger();
        };
        if (A->menuRole() == QAction::PreferencesRole) CoreAppMenu->SetOptionsCaption(StripMnemonic(Wide(A->text())));
        else CoreAppMenu->SetExitCaption(StripMnemonic(Wide(A->text())));
        continue;
      }
      TTBCustomItem* Item;
      if (A->isSeparator()) {
        Item = TTBXSeparatorItem::Create(nullptr);
      } else if (QMenu* Sub = A->menu()) {
        Item = TTBXSubmenuItem::Create(nullptr);
        Self(Self, Item, Sub->actions(), false);
      } else {
        Item = TTBXItem::Create(nullptr);
        Item->SetChecked(A->isChecked());
        Item->OnClick = [Kept](TObject*) {
          if (Kept) Kept->trigger();
        };
      }
      Item->SetCaption(Wide(A->text()));
      Item->SetEnabled(A->isEnabled());
      Item->SetHint(Wide(A->toolTip()));
      Item->SetShortCut(KeySequenceToShortCut(A->shortcut()));
      if (!A->icon().isNull()) Item->SetImageIndex(AppMenuImages->AddIcon(A->icon()));
      Parent->Add(Item);
    }
  };
  Fill(Fill, Root, AppMenu->actions(), true);
}

void RibbonWidget::setApplicationMenu(QMenu* Menu) {
  if (d->AppMenu) disconnect(d->AppMenu, &QObject::destroyed, this, nullptr);
  d->AppMenu = Menu;
  // A menu deleted takes the button away (a widget tells of its end before it is gone).
  if (Menu)
    connect(Menu, &QObject::destroyed, this, [this, Menu] {
      if (d->AppMenu == Menu) d->AppMenu = nullptr;
      d->ApplyApplicationMenu();
    });
  d->ApplyApplicationMenu();
}

QMenu* RibbonWidget::applicationMenu() const { return d->AppMenu; }

void RibbonWidget::setRecentFiles(const QStringList& Files) {
  d->RecentFiles = Files;
  d->ApplyApplicationMenu();
}

QStringList RibbonWidget::recentFiles() const {
  QStringList Files;
  if (!d->CoreAppMenu) return d->RecentFiles;
  for (const WideString& F : d->CoreAppMenu->RecentItems()) Files << FromWide(F);
  return Files;
}

void RibbonWidget::setDefaultBaseColor(const QColor& Base, bool Highlights) {
  InitializeRibbonSuite();
  const QColor Opaque(Base.red(), Base.green(), Base.blue());
  GetColorsManager()->ApplyBaseColor(static_cast<uint8_t>(Base.alpha()), QColorToColor(Opaque), Highlights);
  // Every ribbon without a scheme of its own shows it; one with a style sheet's background
  // has it over the new scheme.
  for (QWidget* W : QApplication::allWidgets()) {
    if (auto* Layer = qobject_cast<RibbonWidget*>(W); Layer && !Layer->d->Scheme) Layer->d->ApplyScheme();
    if (auto* Ribbon = dynamic_cast<TVeskRibbonBase*>(W); Ribbon && !Ribbon->ColorScheme()) Ribbon->update();
  }
}

void RibbonWidget::setBaseColor(const QColor& Base, bool Highlights) {
  if (!Base.isValid()) {
    resetBaseColor();
    return;
  }
  const QColor Opaque(Base.red(), Base.green(), Base.blue());
  d->Scheme = std::make_shared<const TVeskColorScheme>(
      TVeskColorScheme::FromBaseColor(static_cast<uint8_t>(Base.alpha()), QColorToColor(Opaque), Highlights));
  d->ApplyScheme();
  d->BaseHighlights = Highlights;
  if (d->BaseColor == Base) return;
  d->BaseColor = Base;
  Q_EMIT baseColorChanged(Base);
}

QColor RibbonWidget::baseColor() const { return d->BaseColor; }

void RibbonWidget::resetBaseColor() {
  d->Scheme.reset();
  d->ApplyScheme();
  if (!d->BaseColor.isValid()) return;
  d->BaseColor = QColor();
  Q_EMIT baseColorChanged(QColor());
}

void RibbonWidget::setFollowPalette(bool Follow) {
  if (Follow == d->FollowPalette) return;
  d->FollowPalette = Follow;
  d->Core->SetFollowPalette(Follow);
  d->RederiveScheme();
  Q_EMIT followPaletteChanged(Follow);
}

void RibbonWidgetPrivate::RederiveScheme() {
  if (BaseColor.isValid() && Scheme) {
    const QColor Opaque(BaseColor.red(), BaseColor.green(), BaseColor.blue());
    auto Next = std::make_shared<const TVeskColorScheme>(TVeskColorScheme::FromBaseColor(
        static_cast<uint8_t>(BaseColor.alpha()), QColorToColor(Opaque), BaseHighlights));
    if (*Next != *Scheme) Scheme = std::move(Next);
  }
  // a style sheet's background lies over the scheme as it is now
  if (Scheme || SheetBackground.isValid()) ApplyScheme();
}

bool RibbonWidget::followPalette() const { return d->FollowPalette; }

void RibbonWidget::loadDescription(const QString& Path) {
  QFile In(Path);
  if (!In.open(QIODevice::ReadOnly)) throw Exception(Wide(Path) + u": " + Wide(In.errorString()));
  const QByteArray Text = In.readAll();
  TVeskQtRibbon* Loaded = d->NewCore();
  try {
    ReadComponentDescription(std::string_view(Text.constData(), size_t(Text.size())), Loaded);
  } catch (const EReadError& E) {
    Loaded->Layer = nullptr;
    Loaded->Free();
    throw Exception(Wide(Path) + u":" + IntToStr(E.Line()) + u": " + E.Message());
  } catch (...) {
    Loaded->Layer = nullptr;
    Loaded->Free();
    throw;
  }
  d->ReleaseCore();
  d->InstallCore(Loaded);
  // Every tab and chunk gets its handle, so that launchers signal from the start.
  for (int T = 0; T < tabCount(); ++T) {
    RibbonTab* Tab = tab(T);
    for (int C = 0; C < Tab->chunkCount(); ++C) Tab->chunk(C);
  }
  // Actions bound before follow the new description's items too.
  for (auto It = d->ActionHandlers.constBegin(); It != d->ActionHandlers.constEnd(); ++It) d->BindItems(It.key(), *It);
  d->AnnounceTab();
}

void RibbonWidget::bind(const QString& Name, std::function<void()> Handler) {
  if (!Handler) throw Exception(u"RibbonWidget::bind: no function given for the handler " + Wide(Name));
  const QString Key = Name.toLower();
  d->UnbindItems(Key);
  d->ActionHandlers.remove(Key);
  d->Handlers.insert(Key, std::move(Handler));
}

void RibbonWidget::bind(const QString& Name, QAction* Action) {
  if (!Action) throw Exception(u"RibbonWidget::bind: no action given for the handler " + Wide(Name));
  const QString Key = Name.toLower();
  d->UnbindItems(Key);
  d->Handlers.remove(Key);
  d->ActionHandlers.insert(Key, Action);
  d->BindItems(Key, Action);
}

QStringList RibbonWidget::unboundHandlers() const {
  QStringList Names;
  QSet<QString> Seen;
  auto Collect = [&](TComponent* C) {
    for (const TPropInfo& P : C->DynamicClass()->Properties()) {
      if (P.Kind != TTypeKind::Method || !P.GetMethodName) continue;
      const QString Name = FromWide(P.GetMethodName(C));
      const QString Key = Name.toLower();
      // A name bound to an action that is gone is unbound again.
      if (Name.isEmpty() || Seen.contains(Key) || d->Handlers.contains(Key) || d->ActionHandlers.value(Key)) continue;
      Seen.insert(Key);
      Names << Name;
    }
  };
  Collect(d->Core);
  for (int K = 0; K < d->Core->ComponentCount(); ++K) Collect(d->Core->Components(K));
  return Names;
}

void RibbonWidget::requireAllBound() const {
  const QStringList Names = unboundHandlers();
  if (!Names.isEmpty()) throw Exception(u"RibbonWidget: no handler bound to " + Wide(Names.join(QStringLiteral(", "))));
}

// ---------------------------------------------------------------------------
// RibbonTab
// ---------------------------------------------------------------------------

RibbonTab::RibbonTab(RibbonWidgetPrivate* Owner, TVeskCustomRibbonTab* Tab) : QObject(Owner->q), d(Owner), FTab(Tab) {}

RibbonTab::~RibbonTab() = default;

TVeskCustomRibbonTab* RibbonTab::core() const { return FTab; }

RibbonWidget* RibbonTab::ribbon() const { return d->q; }

RibbonChunk* RibbonTab::addChunk(const QString& Caption) {
  auto* Chunk = d->NewItem<TVeskRibbonChunk>(FTab);
  SetCaptionAndTag(Chunk, Caption);
  return d->ChunkFor(Chunk);
}

int RibbonTab::chunkCount() const { return FTab->ChildCount(); }

RibbonChunk* RibbonTab::chunk(int Index) const {
  if (Index < 0 || Index >= chunkCount()) return nullptr;
  return d->ChunkFor(dynamic_cast<TVeskCustomRibbonChunk*>(FTab->GetItem(Index)));
}

void RibbonTab::setVisible(bool Visible) { FTab->SetVisible(Visible); }

bool RibbonTab::isVisible() const { return FTab->Visible(); }

// ---------------------------------------------------------------------------
// RibbonChunk
// ---------------------------------------------------------------------------

RibbonChunk::RibbonChunk(RibbonWidgetPrivate* Owner, TVeskCustomRibbonChunk* Chunk)
    : QObject(Owner->q), d(Owner), FChunk(Chunk) {}

RibbonChunk::~RibbonChunk() = default;

TVeskCustomRibbonChunk* RibbonChunk::core() const { return FChunk; }

RibbonWidget* RibbonChunk::ribbon() const { return d->q; }

TVeskCustomRibbonItem* RibbonChunk::addLarge(QAction* Action) {
  auto* Item = d->PlaceAction<TVeskRibbonItem>(FChunk, Action, ActionItemKind::Large);
  Item->SetLarge(true);
  // The rows are assigned after SetLarge, because AssignRows ends a column at an item that reports
  // Large().
  d->AssignRows(FChunk);
  return Item;
}

TVeskCustomRibbonItem* RibbonChunk::addSmall(QAction* Action) {
  auto* Item = d->PlaceAction<TVeskRibbonItem>(FChunk, Action, ActionItemKind::Small);
  d->AutoRow(Item);
  return Item;
}

TVeskCustomRibbonItem* RibbonChunk::addImageOnly(QAction* Action) {
  auto* Item = d->PlaceAction<TVeskRibbonItem>(FChunk, Action, ActionItemKind::ImageOnly);
  Item->SetDisplayOptions({TItemDisplayOption::idoShowImage});
  d->AutoRow(Item);
  return Item;
}


TVeskCustomRibbonItem* RibbonChunk::addSplit(QAction* Action, QMenu* Menu, bool Large) {
  return Dropping(d->OwnMenu(Large ? addLarge(Action) : addSmall(Action)), true, MenuOf(Menu));
}

TVeskCustomRibbonItem* RibbonChunk::addSplit(QAction* Action, QActionGroup* Group, bool Large) {
  return Dropping(d->OwnMenu(Large ? addLarge(Action) : addSmall(Action)), true, MenuOf(Group));
}

TVeskCustomRibbonItem* RibbonChunk::addDropDown(QAction* Action, QMenu* Menu, bool Large) {
  return Dropping(d->OwnMenu(Large ? addLarge(Action) : addSmall(Action)), false, MenuOf(Menu));
}

std::vector<TVeskCustomRibbonItem*> RibbonChunk::addGroup(const QList<QAction*>& Actions) {
  // A number no other group of the chunk has.
  int Group = 1;
  // The new number is one above the highest in use: members numbered 0, 0 and 3 give 4, and an
  // empty chunk gives 1.
  for (int K = 0; K < FChunk->ChildCount(); ++K) Group = std::max(Group, FChunk->GetItem(K)->GroupWith() + 1);
  // Items of invisible actions are not among the chunk's children but keep their group number, so
  // they are counted through PlacedIn.
  for (const auto& [Item, Parent] : d->PlacedIn)
    if (Parent == FChunk) Group = std::max(Group, Item->GroupWith() + 1);
  std::vector<TVeskCustomRibbonItem*> Items;
  for (QAction* Action : Actions) {
    auto* Item = d->PlaceAction<TVeskRibbonItem>(FChunk, Action, ActionItemKind::ImageOnly);
    Item->SetDisplayOptions({TItemDisplayOption::idoShowImage});
    // The group number is set before AutoRow, because AssignRows compares it to keep the members
    // in one row.
    Item->SetGroupWith(Group);
    d->AutoRow(Item);
    Items.push_back(Item);
  }
  return Items;
}

TVeskRibbonCheckBoxItem* RibbonChunk::addCheckBox(QAction* Action) {
  // The action is made checkable before it is placed, so that the first Sync already takes over
  // its checked state. A null action goes on to PlaceAction, which raises the exception.
  if (Action) Action->setCheckable(true);
  auto* Item = d->PlaceAction<TVeskRibbonCheckBoxItem>(FChunk, Action, ActionItemKind::CheckBox);
  d->AutoRow(Item);
  return Item;
}

TVeskRibbonLabelItem* RibbonChunk::addLabel(const QString& Text) {
  auto* Item = d->NewItem<TVeskRibbonLabelItem>(FChunk);
  // The text is set as it stands: no '&' is taken out and no key tip letter is set.
  Item->SetCaption(Wide(Text));
  d->AutoRow(Item);
  return Item;
}

QLineEdit* RibbonChunk::addLineEdit(const QString& Caption, int Width) {
  auto* Item = d->NewItem<TVeskRibbonEditItem>(FChunk);
  SetCaptionAndTag(Item, Caption);
  Item->SetEditWidth(Width);
  d->AutoRow(Item);
  QLineEdit* Edit = Item->EnsureEditor()->Widget();
  d->KeepField(Edit, Item);
  return Edit;
}

TVeskRibbonEditItem* RibbonChunk::fieldOf(const QLineEdit* Edit) const {
  auto It = d->Fields.find(Edit);
  return It == d->Fields.end() ? nullptr : As<TVeskRibbonEditItem>(It->second);
}

TVeskRibbonSeparatorItem* RibbonChunk::addSeparator() {
  auto* Item = d->NewItem<TVeskRibbonSeparatorItem>(FChunk);
  d->AssignRows(FChunk);
  return Item;
}

void RibbonChunk::setCollapsePriority(int Priority) {
  FChunk->SetCollapsePriority(Priority);
  // The priority decides the collapse order of the next layout pass.
  FChunk->Changed(true);
}

int RibbonChunk::collapsePriority() const { return FChunk->CollapsePriority(); }

void RibbonChunk::setLauncherVisible(bool Visible) { FChunk->SetHasDialog(Visible); }

bool RibbonChunk::isLauncherVisible() const { return FChunk->HasDialog(); }

// The stage is read at the moment of the call, so it may already differ from the last
// collapseStageChanged, which waits for the event loop.
int RibbonChunk::stage() const { return ChunkStage(FChunk); }

QIcon themeIcon(const QString& name) { return FindThemeIcon(name); }

}  // namespace vesk
