// The item tree: child-list rules and their messages, notifications, ownership, defaults
// and the companions each item kind creates.

#include <VeskRibbon/ImgList.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonItems.h>
#include <VeskRibbon/VeskRibbonTabContexts.h>
#include <VeskRibbon/VeskSuperTooltips.h>

#include <QtTest>

using namespace vesk;

namespace {

QString Q(const WideString& S) { return QString::fromStdU16String(S); }

// A ribbon that records what its items tell it.
class TRecordingRibbon : public TVeskRibbon {
  VESK_COMPONENT(TRecordingRibbon, TVeskRibbon)
public:
  // Item is a borrowed pointer kept for comparison only: an item may be freed while its calls are
  // still recorded, so it must not be dereferenced later. What is "relayout", "repaint" or "list
  // N", where N is the number of the child-list operation.
  struct Call {
    QString What;
    TVeskCustomRibbonItem* Item;
  };
  std::vector<Call> Calls;
  // The call is recorded before the base class handles it, so the vector keeps arrival order even
  // if the base handling leads to further notices.
  void ItemChanged(bool Relayout, TRibbonItemKind Kind, TVeskCustomRibbonItem* Item) override {
    Calls.push_back({Relayout ? "relayout" : "repaint", Item});
    TVeskRibbon::ItemChanged(Relayout, Kind, Item);
  }
  // The operation is stored as its enum number, so the tests below depend on the order of
  // TChildListOperation: they expect 1 after an insert, 3 after a move, and 2 followed by 5 after
  // a delete.
  void ChildListChanged(TChildListOperation Op, TVeskCustomRibbonItem* Child) override {
    Calls.push_back({QString("list %1").arg(static_cast<int>(Op)), Child});
    TVeskRibbon::ChildListChanged(Op, Child);
  }

protected:
  using TVeskRibbon::TVeskRibbon;
};
VESK_IMPLEMENT_COMPONENT(TRecordingRibbon, TVeskRibbon, nullptr)

// An item that records which components it heard going.
class THearingItem : public TVeskRibbonItem {
  VESK_COMPONENT(THearingItem, TVeskRibbonItem)
public:
  QStringList Heard;
  // Only removals are noted, and by name, so a component must be named before it is freed to be
  // recognisable in Heard. The name is read before the base class reacts, and the base call must
  // stay because it does the item's own handling.
  void Notification(TComponent* Component, TOperation Operation) override {
    if (Operation == TOperation::opRemove && Component) Heard << Q(Component->Name());
    TVeskRibbonItem::Notification(Component, Operation);
  }

protected:
  using TVeskRibbonItem::TVeskRibbonItem;
};
VESK_IMPLEMENT_COMPONENT(THearingItem, TVeskRibbonItem, nullptr)

template <class T>
T* Named(TComponent* Owner, const WideString& Name) {
  // Owner may be null; the caller then has to free the component itself.
  T* C = T::Create(Owner);
  C->SetName(Name);
  return C;
}

// A form-like owner with a ribbon holding one tab and one chunk.
struct Fixture {
  // Members are initialised in declaration order, so Form has to stay above Ribbon, which takes it
  // as its owner.
  TComponent* Form = TComponent::Create(nullptr);
  TRecordingRibbon* Ribbon = TRecordingRibbon::Create(Form);
  TVeskRibbonTab* Tab = nullptr;
  TVeskRibbonChunk* Chunk = nullptr;

  // HandleNeeded must come first, since Tabs() is used right after it. The recorded calls are
  // cleared last, so a test sees only the notices it causes itself.
  Fixture() {
    Ribbon->HandleNeeded();  // creates the default tab collection and toolbar
    Tab = TVeskRibbonTab::Create(Form);
    Tab->SetName(u"Tab1");
    Ribbon->Tabs()->AddChild(Tab);
    Chunk = TVeskRibbonChunk::Create(Form);
    Chunk->SetName(u"Chunk1");
    Tab->AddChild(Chunk);
    Ribbon->Calls.clear();
  }
  // The form owns the ribbon, the tab, the chunk and the items made by AddItems, so freeing it
  // ends them all. Components that a test creates with a null owner are not covered.
  ~Fixture() { Form->Free(); }

  // Appends Count items and returns the last one, or null when Count is 0. Names continue from the
  // current child count, so three items on an empty chunk become Item1 to Item3. They stay
  // distinct only while no item has been taken out. The notices caused by the adding are dropped.
  TVeskRibbonItem* AddItems(int Count) {
    TVeskRibbonItem* Last = nullptr;
    for (int I = 0; I < Count; ++I) {
      Last = TVeskRibbonItem::Create(Form);
      Last->SetName(u"Item" + IntToStr(Chunk->ChildCount() + 1));
      Chunk->AddChild(Last);
    }
    Ribbon->Calls.clear();
    return Last;
  }
};

}  // namespace

class TestItemTree : public QObject {
  Q_OBJECT
private slots:
  // Has to run before everyKindGetsItsOwnCompanions, which looks the classes up by name with
  // FindClass.
  void initTestCase() { RegisterRibbonClasses(); }

  // An operation is a verb followed by its arguments, separated by single spaces. The messages are
  // compared in full, so their exact wording is part of what is tested.
  void childListErrors_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("message");
    QTest::newRow("get -1 from an empty tab") << "get Tab -1" << "Item index out of range!Can't get item #-1 from Tab1";
    // The chunk holds five items at positions 0 to 4, which makes 5 the first position that cannot
    // be read.
    QTest::newRow("get past the end") << "get Chunk 5" << "Item index out of range!Can't get item #5 from Chunk1";
    // Inserting at 5 would be valid, because a position equal to the count appends; 6 is the first
    // one refused.
    QTest::newRow("insert past the end") << "insert 6" << "Item index out of range!Can't inset item Extra at #6";
    QTest::newRow("insert below 0") << "insert -1" << "Item index out of range!Can't inset item Extra at #-1";
    QTest::newRow("delete at count") << "delete 5" << "Item index out of range!Can't delete item at #5";
    // A move needs an existing target position, so unlike an insert it refuses the count itself.
    // Source 2 is valid here, which leaves the target as the only cause.
    QTest::newRow("move to count") << "move 2 5" << "Item index out of range!Can't move item from #2 to #5";
    // A bad source is reported with the message for getting an item, not the one for moving.
    QTest::newRow("move from outside") << "move 7 1" << "Item index out of range!Can't get item #7 from Chunk1";
    // Position 99 is out of range as well, so this row fixes the order of the checks: an item that
    // already has its place in the list is refused before the position is looked at.
    QTest::newRow("reinserted, even at a bad position") << "reinsert 99" << "Item reinserted!";
    QTest::newRow("tab into toolbar before anything else")
        << "tab-into-toolbar" << "This item only accepts TVeskCustomRibbonToolItem descendents!";
    QTest::newRow("item into tab collection") << "item-into-tabs" << "This item only accepts TVeskCustomRibbonTab descendents!";
    QTest::newRow("item into tab") << "item-into-tab" << "This item only accepts TVeskCustomRibbonChunk descendents!";
    QTest::newRow("chunk item into toolbar")
        << "item-into-toolbar" << "This item only accepts TVeskCustomRibbonToolItem descendents!";
  }

  void childListErrors() {
    QFETCH(QString, operation);
    QFETCH(QString, message);
    Fixture F;
    F.AddItems(5);
    const QStringList Op = operation.split(' ');
    auto* Extra = TVeskRibbonItem::Create(F.Form);
    Extra->SetName(u"Extra");
    std::vector<TVeskCustomRibbonItem*> Before;
    // Keeps the child pointers in order, so that the end of the test can tell a changed order from
    // a changed count.
    for (int I = 0; I < F.Chunk->ChildCount(); ++I) Before.push_back(F.Chunk->GetItem(I));
    try {
      // The cast gives both branches of the conditional a common type, as a tab pointer and a
      // chunk pointer have none of their own.
      if (Op[0] == "get") (Op[1] == "Tab" ? static_cast<TVeskCustomRibbonItem*>(F.Tab) : F.Chunk)->GetItem(Op[2].toInt());
      else if (Op[0] == "insert") F.Chunk->InsertItem(Op[1].toInt(), Extra);
      else if (Op[0] == "delete") F.Chunk->DeleteItem(Op[1].toInt());
      else if (Op[0] == "move") F.Chunk->MoveItem(Op[1].toInt(), Op[2].toInt());
      else if (Op[0] == "reinsert") F.Chunk->InsertItem(Op[1].toInt(), F.Chunk->GetItem(0));
      else if (Op[0] == "tab-into-toolbar") {
        auto* Tab = TVeskRibbonTab::Create(F.Form);
        F.Tab->ParentItem()->RemoveItem(F.Tab);  // no parent, bad position: the class check still comes first
        F.Ribbon->Toolbar()->InsertItem(99, F.Tab);
        Q_UNUSED(Tab);
      } else if (Op[0] == "item-into-tabs") F.Ribbon->Tabs()->AddChild(Extra);
      else if (Op[0] == "item-into-tab") F.Tab->InsertItem(0, Extra);
      else if (Op[0] == "item-into-toolbar") F.Ribbon->Toolbar()->AddChild(Extra);
      QFAIL("no exception");
    } catch (const Exception& E) {
      // The text is checked inside the handler, but the checks on the list come after it, so they
      // run for an operation that has already failed.
      QCOMPARE(Q(E.Message()), message);
    }
    // A failed check leaves the list as it was.
    QCOMPARE(F.Chunk->ChildCount(), int(Before.size()));
    for (int I = 0; I < F.Chunk->ChildCount(); ++I) QCOMPARE(F.Chunk->GetItem(I), Before[size_t(I)]);
    QCOMPARE(Extra->ParentItem(), nullptr);
  }

  void listOperationsAndTheirNotices() {
    Fixture F;
    TVeskRibbonItem* Last = F.AddItems(3);
    auto* A = F.Chunk->GetItem(0);
    auto* New = TVeskRibbonItem::Create(F.Form);
    F.Chunk->InsertItem(F.Chunk->ChildCount(), New);  // inserting at the count appends
    QCOMPARE(F.Chunk->GetItem(3), New);
    QCOMPARE(New->IndexInParent(), 3);
    // Every change of a list is told, and then the list's item asks for a layout pass.
    QCOMPARE(F.Ribbon->Calls.size(), size_t(2));
    QCOMPARE(F.Ribbon->Calls[0].What, QString("list 1"));
    QCOMPARE(F.Ribbon->Calls[1].What, QString("relayout"));
    QCOMPARE(F.Ribbon->Calls[1].Item, F.Chunk);

    F.Ribbon->Calls.clear();
    F.Chunk->MoveItem(2, 2);  // nothing, and no notice
    QVERIFY(F.Ribbon->Calls.empty());
    F.Chunk->MoveItem(0, 2);
    QCOMPARE(F.Chunk->GetItem(2), A);
    QCOMPARE(F.Ribbon->Calls.size(), size_t(2));  // the tree is locked while it moves
    QCOMPARE(F.Ribbon->Calls[0].What, QString("list 3"));
    QCOMPARE(F.Ribbon->Calls[0].Item, F.Chunk->GetItem(0));
    QCOMPARE(F.Ribbon->Calls[1].What, QString("relayout"));

    F.Ribbon->Calls.clear();
    F.Chunk->DeleteItem(F.Chunk->IndexOfItem(Last));
    QCOMPARE(F.Ribbon->Calls.size(), size_t(3));
    QCOMPARE(F.Ribbon->Calls[0].What, QString("list 2"));
    QCOMPARE(F.Ribbon->Calls[0].Item, Last);
    QCOMPARE(F.Ribbon->Calls[1].What, QString("list 5"));
    QCOMPARE(F.Ribbon->Calls[2].What, QString("relayout"));
    // The last child: no child is left at its place to name, and the layout pass still follows.
    F.Ribbon->Calls.clear();
    F.Chunk->DeleteItem(F.Chunk->IndexOfItem(New));
    QCOMPARE(F.Ribbon->Calls.size(), size_t(2));
    QCOMPARE(F.Ribbon->Calls[0].What, QString("list 2"));
    QCOMPARE(F.Ribbon->Calls[1].What, QString("relayout"));
    // Deleting detaches without destroying; the item can go back in.
    QCOMPARE(Last->ParentItem(), nullptr);
    QCOMPARE(F.Form->FindComponent(Last->Name()), Last);
    F.Chunk->InsertItem(0, Last);
    QCOMPARE(F.Chunk->GetItem(0), Last);
  }

  void lockedTreeStoresButTellsNothing() {
    Fixture F;
    TVeskRibbonItem* Item = F.AddItems(1);
    // The lock is set on the tab, two levels above the item, to show that TreeLocked takes the
    // ancestors into account.
    F.Tab->LockTree();
    QVERIFY(Item->TreeLocked());
    Item->SetCaption(u"Paste");
    Item->SetEnabled(false);
    QCOMPARE(Q(Item->Caption()), QString("Paste"));
    QVERIFY(F.Ribbon->Calls.empty());
    Item->UnlockTree();  // a flag, not a counter: the inner unlock ends the outer lock for its subtree
    QVERIFY(!Item->TreeLocked());
    Item->SetCaption(u"Cut");
    // Exactly one call also proves that the two changes made under the lock are not delivered late
    // once it ends.
    QCOMPARE(F.Ribbon->Calls.size(), size_t(1));
    QCOMPARE(F.Ribbon->Calls[0].What, QString("relayout"));
  }

  // A plain property name is set through the runtime property table. The entries with a further
  // word, and those starting with ImageIndex, are handled by code of their own in the test.
  void settersRequestLayoutOrRepaint_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Caption") << "Caption" << "relayout";
    QTest::newRow("Enabled") << "Enabled" << "repaint";
    QTest::newRow("ComboPart") << "ComboPart" << "relayout";
    QTest::newRow("ComboPartLarge") << "ComboPartLarge" << "repaint";
    QTest::newRow("DisplayOptions") << "DisplayOptions" << "relayout";
    // Going from -1 to 3 makes an image appear and asks for a new layout, while going from 3 to 4
    // swaps one image for another and only needs a repaint.
    QTest::newRow("ImageIndex from -1") << "ImageIndex 3" << "relayout";
    QTest::newRow("ImageIndex between images") << "ImageIndex 3 4" << "repaint";
    QTest::newRow("Large rewrites rows") << "Large" << "relayout";
    QTest::newRow("unchanged value") << "Caption same" << "";
    QTest::newRow("plain store") << "GroupIndex" << "";
  }

  void settersRequestLayoutOrRepaint() {
    QFETCH(QString, property);
    QFETCH(QString, expected);
    Fixture F;
    TVeskRibbonItem* Item = F.AddItems(1);
    // This comparison has to come before the startsWith test, which would match the same text and
    // set only the first index.
    if (property == "ImageIndex 3 4") {
      Item->SetImageIndex(3);
      // Drops the relayout caused by the first index, leaving only the change from 3 to 4 to be
      // judged.
      F.Ribbon->Calls.clear();
      Item->SetImageIndex(4);
    } else if (property == "Caption same") {
      Item->SetCaption(u"");
    } else if (property.startsWith("ImageIndex")) {
      Item->SetImageIndex(3);
    } else {
      const TPropInfo* P = FindPropInfo(Item, property.toStdString());
      QVERIFY(P);
      // The new value has to differ from the old one, or the setter would stay silent. Ordinals
      // are therefore flipped: 0 becomes 1 and anything else becomes 0. A set is emptied, which is
      // a change only if the item starts with some option on.
      if (P->Kind == TTypeKind::String) P->SetStr(Item, u"x");
      else if (P->Kind == TTypeKind::Set) P->SetOrd(Item, 0);
      else P->SetOrd(Item, P->GetOrd(Item) ? 0 : 1);
    }
    // A setter may send several notices; the last one decides.
    QCOMPARE(F.Ribbon->Calls.empty() ? QString() : F.Ribbon->Calls.back().What, expected);
  }

  void largeMovesTheRowToCollapseToRow() {
    Fixture F;
    TVeskRibbonItem* Item = F.AddItems(1);
    Item->SetRow(TItemRow::irThird);
    // Turning Large on saves the row in CollapseToRow and then puts the item in the first row, so
    // irThird must be set beforehand to make the transfer visible.
    Item->SetLarge(true);
    QCOMPARE(Item->CollapseToRow(), TItemRow::irThird);
    QCOMPARE(Item->Row(), TItemRow::irFirst);
  }

  void everyKindGetsItsOwnCompanions_data() {
    QTest::addColumn<QString>("itemClass");
    QTest::addColumn<QString>("metrics");
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("painter");
    QTest::addColumn<int>("kind");
    // The class name serves both as the row's label and as the name to look up. The kind is stored
    // as an int because that is the type of its column.
    auto Row = [](const char* C, const char* M, const char* E, const char* P, TRibbonItemKind K) {
      QTest::newRow(C) << C << M << E << P << int(K);
    };
    using enum TRibbonItemKind;
    Row("TVeskRibbonItem", "TVeskRibbonItemMetrics", "TVeskRibbonItemEvents", "TVeskRibbonItemPainter", ikChunkItem);
    // A tool item has metrics of its own but shares events and painter with the ordinary item,
    // whereas the separator, check box and label pairs below share all three companions and differ
    // only in kind.
    Row("TVeskRibbonToolItem", "TVeskRibbonToolItemMetrics", "TVeskRibbonItemEvents", "TVeskRibbonItemPainter", ikToolItem);
    Row("TVeskRibbonToolSeparatorItem", "TVeskRibbonSeparatorMetrics", "TVeskRibbonSeparatorEvents",
        "TVeskRibbonSeparatorPainter", ikToolItem);
    Row("TVeskRibbonSeparatorItem", "TVeskRibbonSeparatorMetrics", "TVeskRibbonSeparatorEvents",
        "TVeskRibbonSeparatorPainter", ikChunkItem);
    Row("TVeskRibbonToolCheckBoxItem", "TVeskRibbonCheckBoxMetrics", "TVeskRibbonCheckBoxEvents",
        "TVeskRibbonCheckBoxPainter", ikToolItem);
    Row("TVeskRibbonCheckBoxItem", "TVeskRibbonCheckBoxMetrics", "TVeskRibbonCheckBoxEvents",
        "TVeskRibbonCheckBoxPainter", ikChunkItem);
    Row("TVeskRibbonToolLabelItem", "TVeskRibbonLabelMetrics", "TVeskRibbonLabelEvents", "TVeskRibbonLabelPainter", ikToolItem);
    Row("TVeskRibbonLabelItem", "TVeskRibbonLabelMetrics", "TVeskRibbonLabelEvents", "TVeskRibbonLabelPainter", ikChunkItem);
    Row("TVeskRibbonChunk", "TVeskRibbonChunkMetrics", "TVeskRibbonChunkEvents", "TVeskRibbonChunkPainter", ikChunk);
    Row("TVeskRibbonTab", "TVeskRibbonTabMetrics", "TVeskRibbonTabEvents", "TVeskRibbonTabPainter", ikTab);
    // The tab collection and the toolbar use the companions of an ordinary item and also report
    // ikChunkItem, so the kind alone does not tell them from one.
    Row("TVeskRibbonTabs", "TVeskRibbonItemMetrics", "TVeskRibbonItemEvents", "TVeskRibbonItemPainter", ikChunkItem);
    Row("TVeskRibbonToolbar", "TVeskRibbonItemMetrics", "TVeskRibbonItemEvents", "TVeskRibbonItemPainter", ikChunkItem);
  }

  void everyKindGetsItsOwnCompanions() {
    QFETCH(QString, itemClass);
    QFETCH(QString, metrics);
    QFETCH(QString, events);
    QFETCH(QString, painter);
    QFETCH(int, kind);
    const TClassInfo* C = FindClass(itemClass.toStdString());
    QVERIFY(C);
    // The cast is unchecked, so the table may name only classes derived from
    // TVeskCustomRibbonItem. The item has no owner and is freed at the end of the test.
    auto* Item = static_cast<TVeskCustomRibbonItem*>(C->CreateComponent(nullptr));
    QCOMPARE(QString(Item->Metrics()->ClassType()->Name), metrics);
    QCOMPARE(QString(Item->Events()->ClassType()->Name), events);
    QCOMPARE(QString(Item->Painter()->ClassType()->Name), painter);
    // Besides having the right class, each companion must point back to the item that created it.
    QCOMPARE(Item->Metrics()->Item(), Item);
    QCOMPARE(Item->Events()->Item(), Item);
    QCOMPARE(Item->Painter()->Item(), Item);
    QCOMPARE(int(Item->GetItemKind()), kind);
    // A new item has its defaults, so none of its published properties would be written.
    for (const TPropInfo& P : Item->ClassType()->Properties()) {
      // Properties that hold an object or a collection are skipped; the default check covers the
      // remaining ones.
      if (P.Kind == TTypeKind::Persistent || P.Kind == TTypeKind::Collection) continue;
      QVERIFY2(P.IsDefault(Item), (itemClass + "." + QString::fromStdString(P.Name)).toUtf8());
    }
    Item->Free();
  }

  void constructorDefaults() {
    auto* Tool = TVeskRibbonToolItem::Create(nullptr);
    // Compares the whole set, so any option beyond idoShowImage would fail too. The label below is
    // only asked whether it contains the caption option.
    QVERIFY(Tool->DisplayOptions() == TItemDisplayOptions{TItemDisplayOption::idoShowImage});
    auto* Label = TVeskRibbonToolLabelItem::Create(nullptr);
    QVERIFY(Label->DisplayOptions().Contains(TItemDisplayOption::idoShowCaption));
    auto* Check = TVeskRibbonCheckBoxItem::Create(nullptr);
    QVERIFY(Check->AutoCheck() && Check->AllowAllUp());
    QCOMPARE(Check->OnFirstCollapse(), TItemCollapseAction::icaNone);
    auto* Sep = TVeskRibbonSeparatorItem::Create(nullptr);
    QCOMPARE(Sep->CustomWidth(), -1);
    Sep->SetCustomWidth(-2);  // ignored
    QCOMPARE(Sep->CustomWidth(), -1);
    Sep->SetCustomWidth(12);
    // A refused width keeps the last accepted one, here 12, and does not fall back to the default
    // of -1.
    Sep->SetCustomWidth(-5);
    QCOMPARE(Sep->CustomWidth(), 12);
    auto* Chunk = TVeskRibbonChunk::Create(nullptr);
    QVERIFY(Chunk->DropDown() && Chunk->Collapsable() && Chunk->DialogEnabled());
    Chunk->SetHasDialog(true);
    QVERIFY(Chunk->ComboPart());
    auto* Tab = TVeskRibbonTab::Create(nullptr);
    QVERIFY(Tab->AutoCheck());
    QCOMPARE(Tab->GroupIndex(), 1);
    QCOMPARE(Tab->ContextIndex(), -1);
    // The index is already -1, so this shows that nothing lower is stored, but not whether the
    // setter ignores or clamps it.
    Tab->SetContextIndex(-5);
    QCOMPARE(Tab->ContextIndex(), -1);
    // A key tag keeps at most its first two characters.
    Tab->SetKeyTag(u"abc");
    QCOMPARE(Q(Tab->KeyTag()), QString("ab"));
    for (TComponent* C : std::initializer_list<TComponent*>{Tool, Label, Check, Sep, Chunk, Tab}) C->Free();
  }

  void openDialogNeedsTheLauncher() {
    auto* Chunk = TVeskRibbonChunk::Create(nullptr);
    int Fired = 0;
    Chunk->OnOpenDialog = [&](TObject*) { ++Fired; };
    // The handler is already assigned, so the count staying at 0 is due to the launcher being off.
    Chunk->OpenDialog();
    QCOMPARE(Fired, 0);
    Chunk->SetHasDialog(true);
    Chunk->OpenDialog();
    QCOMPARE(Fired, 1);
    Chunk->Free();
  }

  void destroyingAChunkDestroysItsItems() {
    Fixture F;
    F.AddItems(3);
    const int Before = F.Form->ComponentCount();
    F.Chunk->Free();
    // The four are the chunk and its three items. They also leave the form's component list, so
    // the form will not free them a second time.
    QCOMPARE(F.Form->ComponentCount(), Before - 4);
    QCOMPARE(F.Tab->ChildCount(), 0);
    QCOMPARE(F.Form->FindComponent(u"Item1"), nullptr);
  }

  void imageListsAreWatched() {
    Fixture F;
    TVeskRibbonItem* Item = F.AddItems(1);
    auto* First = TImageList::Create(F.Form);
    auto* Second = TImageList::Create(F.Form);
    Item->SetImages(First);
    Item->SetImages(Second);
    // First now remains only in the tooltip, because Images has moved on to Second. Freeing it
    // must therefore clear InfoImages and leave Images alone.
    Item->SuperTooltip()->SetInfoImages(First);
    First->Free();
    QCOMPARE(Item->Images(), Second);
    QCOMPARE(Item->SuperTooltip()->InfoImages(), nullptr);
    // Set before the calls are cleared, so that its own notice is not counted with the one from
    // Second.
    Item->SetImageIndex(0);
    F.Ribbon->Calls.clear();
    Second->Change();  // the change link reaches the item
    QCOMPARE(F.Ribbon->Calls.size(), size_t(1));
    QCOMPARE(F.Ribbon->Calls[0].What, QString("relayout"));
    Second->Free();
    QCOMPARE(Item->Images(), nullptr);
  }

  void popupMenusAreWatched() {
    Fixture F;
    TVeskRibbonItem* Item = F.AddItems(1);
    auto* Menu = TPopupMenu::Create(nullptr);  // owned elsewhere: free notification does it
    Item->SetPopupMenu(Menu);
    Menu->Free();
    QCOMPARE(Item->PopupMenu(), nullptr);
  }

  // A reference set to another component (or cleared) stops watching the one it held, so an
  // item does not hear of every menu and list it ever had.
  void replacedReferencesAreNoLongerWatched() {
    Fixture F;
    auto* Item = Named<THearingItem>(F.Form, u"Hearing");
    F.Chunk->AddChild(Item);
    // These components have no owner, so the item hears of their end only through the watch that
    // its own references set up.
    auto* OldMenu = Named<TPopupMenu>(nullptr, u"OldMenu");
    auto* Menu = Named<TPopupMenu>(nullptr, u"Menu");
    auto* Group = Named<TComponent>(nullptr, u"Group");
    auto* Big = Named<TImageList>(nullptr, u"Big");
    auto* Small = Named<TImageList>(nullptr, u"Small");
    auto* Info = Named<TImageList>(nullptr, u"Info");
    Item->SetPopupMenu(OldMenu);
    Item->SetPopupMenu(Menu);
    // Setting the same menu again must neither end the watch nor double it: the menu's name is
    // expected exactly once at the end.
    Item->SetPopupMenu(Menu);
    Item->SetDropDownMenu(Group);
    Item->SetDropDownMenu(nullptr);
    Item->SetImages(Big);
    Item->SetImages(nullptr);
    Item->SetSmallImages(Small);
    Item->SetSmallImages(nullptr);
    Item->SuperTooltip()->SetInfoImages(Info);
    Item->SuperTooltip()->SetInfoImages(nullptr);
    // Every reference to these five has been replaced or cleared, so none of their removals may
    // reach the item. Menu is left out because it is still held.
    for (TComponent* C : std::initializer_list<TComponent*>{OldMenu, Group, Big, Small, Info}) C->Free();
    QCOMPARE(Item->Heard, QStringList());
    Menu->Free();
    QCOMPARE(Item->Heard, QStringList{"Menu"});
    QCOMPARE(Item->PopupMenu(), nullptr);
  }

  // One component held through two references stays watched until the last goes; a popup
  // menu and the component it popped up for each watch the other on their own.
  void aComponentHeldTwiceStaysWatched_data() {
    QTest::addColumn<QString>("Case");
    QTest::newRow("Images and SmallImages") << "images";
    QTest::newRow("Images and the tooltip's InfoImages") << "info";
    QTest::newRow("PopupMenu and DropDownMenu") << "menus";
    QTest::newRow("the item's menu cleared after it popped up for the item") << "popped";
    QTest::newRow("one menu popped up for two items in turn") << "shared";
  }
  void aComponentHeldTwiceStaysWatched() {
    QFETCH(QString, Case);
    Fixture F;
    TVeskRibbonItem* Item = F.AddItems(2);
    // AddItems returns the last of the two items, so position 0 is the other one.
    TVeskRibbonItem* Other = static_cast<TVeskRibbonItem*>(F.Chunk->GetItem(0));
    if (Case == "images" || Case == "info") {
      auto* List = TImageList::Create(nullptr);
      Item->SetSmallImages(List);
      Item->SuperTooltip()->SetInfoImages(List);
      // The list now sits in three places. The images case clears InfoImages and then Images,
      // leaving SmallImages; the info case clears SmallImages and then Images, leaving InfoImages.
      // The last holder has to be emptied by the removal notice.
      Item->SetImages(List);
      if (Case == "images") Item->SuperTooltip()->SetInfoImages(nullptr);
      else Item->SetSmallImages(nullptr);
      Item->SetImages(nullptr);
      List->Free();
      QCOMPARE(Item->SmallImages(), nullptr);
      QCOMPARE(Item->SuperTooltip()->InfoImages(), nullptr);
    } else if (Case == "menus") {
      auto* Menu = TPopupMenu::Create(nullptr);
      Item->SetPopupMenu(Menu);
      Item->SetDropDownMenu(Menu);
      // DropDownMenu still holds the menu, so clearing PopupMenu must not end the watch on it.
      Item->SetPopupMenu(nullptr);
      Menu->Free();
      QCOMPARE(Item->DropDownMenu(), nullptr);
    } else if (Case == "popped") {
      auto* Menu = TPopupMenu::Create(nullptr);
      Item->SetPopupMenu(Menu);
      Menu->SetPopupComponent(Item);
      // Ends the item's watch on the menu, but not the menu's watch on the item. The menu must
      // still learn that the item is gone and clear PopupComponent, or it would keep a dangling
      // pointer.
      Item->SetPopupMenu(nullptr);
      Item->Free();
      QCOMPARE(Menu->PopupComponent(), nullptr);
      Menu->Free();
    } else {
      auto* Menu = TPopupMenu::Create(nullptr);
      Item->SetPopupMenu(Menu);
      Other->SetPopupMenu(Menu);
      Menu->SetPopupComponent(Item);
      // The menu switches its watch from Item to Other. Item still holds the menu as its
      // PopupMenu, so it must go on hearing of the menu's end.
      Menu->SetPopupComponent(Other);
      Menu->Free();
      QCOMPARE(Item->PopupMenu(), nullptr);
      QCOMPARE(Other->PopupMenu(), nullptr);
    }
  }

  void contexts() {
    Fixture F;
    TVeskRibbonContexts* Contexts = F.Ribbon->Tabs()->Contexts();
    auto* First = static_cast<TVeskRibbonContext*>(Contexts->Add());
    auto* Second = static_cast<TVeskRibbonContext*>(Contexts->Add());
    // The default captions are numbered from 0 in the order the contexts are added.
    QCOMPARE(Q(First->Caption()), QString("VeskRibbonContext0"));
    QCOMPARE(Q(Second->Caption()), QString("VeskRibbonContext1"));
    QCOMPARE(First->Color(), clNone);
    Second->SetColor(0x123456);
    TColor Color = 0;
    // The tab still has its default index of -1, so it belongs to no context and no colour is
    // found.
    QVERIFY(!GetContextColor(F.Tab, Color));
    F.Tab->SetContextIndex(1);
    QVERIFY(GetContextColor(F.Tab, Color));
    QCOMPARE(Color, 0x123456);
    // Only positions 0 and 1 exist. The setter does not check the upper end, so the lookup has to
    // cope with an index beyond the list.
    F.Tab->SetContextIndex(7);  // stored, but the tab is an ordinary one
    QCOMPARE(F.Tab->ContextIndex(), 7);
    QVERIFY(!GetContextColor(F.Tab, Color));
    First->SetColor(clBtnFace);  // system colours resolve to RGB
    F.Tab->SetContextIndex(0);
    QVERIFY(GetContextColor(F.Tab, Color));
    QCOMPARE(Color, ColorToRGB(clBtnFace));
  }

  void radioGroupsUncheckSiblings() {
    Fixture F;
    F.AddItems(3);
    std::vector<QString> Changes;
    for (int I = 0; I < 3; ++I) {
      auto* Item = F.Chunk->GetItem(I);
      // The shared group index is what ties the three items together as radio items.
      Item->SetGroupIndex(2);
      // Item is captured by value because the loop variable ends with each pass; Changes outlives
      // the handlers' use and is captured by reference.
      Item->OnCheckedChanged = [&Changes, Item](TObject*) {
        Changes.push_back(Q(Item->Name()) + (Item->Checked() ? "+" : "-"));
      };
    }
    F.Chunk->GetItem(0)->SetChecked(true);
    F.Chunk->GetItem(2)->SetChecked(true);
    QVERIFY(!F.Chunk->GetItem(0)->Checked());
    // Checking the third item first unchecks Item1, and that item's event comes before the one for
    // Item3. Each entry shows the state at the time of the event, so the flag is already updated
    // when the handler runs.
    QCOMPARE(Changes, (std::vector<QString>{"Item1+", "Item1-", "Item3+"}));
    F.Chunk->GetItem(2)->SetChecked(false);  // a radio item cannot be unchecked by itself
    QVERIFY(F.Chunk->GetItem(2)->Checked());
    // The events companion keeps a state of its own, which must also still say checked after the
    // refused change.
    QCOMPARE(F.Chunk->GetItem(2)->Events()->State, TRibbonItemState::risChecked);
  }
};

QTEST_MAIN(TestItemTree)
#include "tst_itemtree.moc"
