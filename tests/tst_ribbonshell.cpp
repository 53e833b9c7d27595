// The ribbon control: default root items and their names, minimum height, the top strip,
// the current tab, and which notices lead to a layout pass.

#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonItems.h>

#include <QtTest>

using namespace vesk;

namespace {

QString Q(const WideString& S) { return QString::fromStdU16String(S); }

// A layout object that counts the passes it is asked for.
class TCountingMetrics : public TVeskRibbonMetrics {
  VESK_CLASS(TCountingMetrics, TVeskRibbonMetrics)
public:
  using TVeskRibbonMetrics::TVeskRibbonMetrics;
  // Records the request without calling the base, so no item is placed. What these tests check
  // must therefore come from the ribbon and its items, not from measured positions.
  void Measure(TRibbonLayoutParts Parts, TCanvas*) override { Measured.push_back(Parts.Bits()); }
  // One entry for each call, in call order, holding the parts asked for as bits.
  std::vector<uint32_t> Measured;
};
VESK_IMPLEMENT_CLASS(TCountingMetrics, TVeskRibbonMetrics, nullptr)

class TCountingRibbon : public TVeskRibbon {
  VESK_COMPONENT(TCountingRibbon, TVeskRibbon)
public:
  // Hands over the function that makes the layout object. The cast in Counter relies on this
  // choice.
  TVeskRibbonMetricsClass GetRibbonMetricsClass() const override {
    return &CreateRibbonCompanion<TCountingMetrics, TVeskRibbonMetrics>;
  }
  TCountingMetrics* Counter() const { return static_cast<TCountingMetrics*>(RibbonMetrics()); }
  /// Number of full layout passes (tabs and toolbar first) since the last reset.
  int FullPasses() const {
    int N = 0;
    const uint32_t Strip = TRibbonLayoutParts{TRibbonLayoutPart::lpTabs, TRibbonLayoutPart::lpToolbar}.Bits();
    // Adds 1 only where the parts are exactly tabs and toolbar; a call for other parts, or for
    // more than these two, is not counted.
    for (uint32_t P : Counter()->Measured) N += P == Strip;
    return N;
  }

protected:
  using TVeskRibbon::TVeskRibbon;
};
VESK_IMPLEMENT_COMPONENT(TCountingRibbon, TVeskRibbon, nullptr)

struct Fixture {
  // Declared before Ribbon because members are initialized in this order and the ribbon needs its
  // owner.
  TComponent* Form = TComponent::Create(nullptr);
  TCountingRibbon* Ribbon = TCountingRibbon::Create(Form);
  // In order of creation, which lets a test hold on to a tab while its index in the ribbon
  // changes.
  std::vector<TVeskRibbonTab*> Tabs;

  explicit Fixture(int TabCount = 0) {
    Ribbon->HandleNeeded();
    for (int I = 0; I < TabCount; ++I) {
      auto* Tab = TVeskRibbonTab::Create(Form);
      // The number is the tab's index at creation, so a name such as Tab3 still tells which tab it
      // was after others have moved or gone.
      Tab->SetName(u"Tab" + IntToStr(I));
      Ribbon->Tabs()->AddChild(Tab);
      Tabs.push_back(Tab);
    }
    // Comes last, so passes caused by the setup do not count and each test starts from zero.
    Ribbon->Counter()->Measured.clear();
  }
  ~Fixture() { Form->Free(); }
  // Returns the place in Tabs of the checked tab, -1 if there is none and -2 if there are several,
  // so comparing with a real index also proves that just one is checked.
  int CheckedTab() const {
    int Found = -1;
    for (size_t I = 0; I < Tabs.size(); ++I)
      if (Tabs[I]->Checked()) {
        if (Found >= 0) return -2;  // more than one
        Found = int(I);
      }
    return Found;
  }
};

}  // namespace

class TestRibbonShell : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { RegisterRibbonClasses(); }

  void theRibbonUsesItsOwnLayoutClass() {
    Fixture F;
    QCOMPARE(F.Ribbon->RibbonMetrics()->ClassType(), &TCountingMetrics::StaticClass());
    // QCOMPARE wants the same type on both sides, hence the cast to the base class.
    QCOMPARE(F.Ribbon->RibbonMetrics()->Ribbon(), static_cast<TVeskRibbonBase*>(F.Ribbon));
    QCOMPARE(F.Ribbon->RootItem()->OwnerRibbon(), static_cast<TVeskRibbonBase*>(F.Ribbon));
  }

  void defaultRootItemsAreNamedFreely() {
    TComponent* Outer = TComponent::Create(nullptr);
    TComponent* Form = TComponent::Create(Outer);
    auto* Taken = TComponent::Create(Outer);
    Taken->SetName(u"VeskRibbonTabs1");  // a name up the owner chain counts too
    auto* Ribbon = TVeskRibbon::Create(Form);
    QVERIFY(!Ribbon->HandleAllocated());  // there at once, before the window exists
    // Each default name counts for itself: VeskRibbonTabs1 is taken, so the tabs get 2, while the
    // toolbar's name is free and keeps 1.
    QCOMPARE(Q(Ribbon->Tabs()->Name()), QString("VeskRibbonTabs2"));
    QCOMPARE(Q(Ribbon->Toolbar()->Name()), QString("VeskRibbonToolbar1"));
    QCOMPARE(Ribbon->Tabs()->Owner(), Form);
    QCOMPARE(Ribbon->RootItem()->GetItem(0), Ribbon->Tabs());
    QCOMPARE(Ribbon->RootItem()->GetItem(1), Ribbon->Toolbar());
    QCOMPARE(Ribbon->Tabs()->GetParentComponent(), Ribbon);
    Outer->Free();
  }

  void aRibbonHasItsMinimumHeightFromTheStart() {
    TComponent* Form = TComponent::Create(nullptr);
    auto* Ribbon = TVeskRibbon::Create(Form);
    QCOMPARE(Ribbon->Height(), 115);
    Form->Free();
  }

  void minimumHeight_data() {
    QTest::addColumn<bool>("showTabs");
    QTest::addColumn<bool>("showToolbar");
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("height");
    // The minimum is 115 with the strip and 93 without it, and a request below it is raised. The
    // last row asks for 100, between the two, to show that the lower limit is then in force.
    QTest::newRow("strip shown, too low") << true << false << 80 << 115;
    QTest::newRow("strip shown, tall enough") << true << true << 140 << 140;
    QTest::newRow("no strip, too low") << false << false << 80 << 93;
    QTest::newRow("no strip, 100") << false << false << 100 << 100;
  }

  void minimumHeight() {
    QFETCH(bool, showTabs);
    QFETCH(bool, showToolbar);
    QFETCH(int, requested);
    QFETCH(int, height);
    Fixture F;
    // Above every height requested in the rows, so the last SetHeight has to bring the ribbon down
    // whatever the flags did before.
    F.Ribbon->SetHeight(200);
    F.Ribbon->SetShowTabs(showTabs);
    F.Ribbon->SetShowToolbar(showToolbar);
    F.Ribbon->SetHeight(requested);
    QCOMPARE(F.Ribbon->Height(), height);
  }

  void topStripChangesTheHeightOnlyWhenItGoes() {
    Fixture F;
    F.Ribbon->SetHeight(115);
    F.Ribbon->SetShowTabs(false);  // the toolbar keeps the strip
    QCOMPARE(F.Ribbon->Height(), 115);
    // Taken just before the change, so passes from the earlier calls do not matter. How many
    // passes the resize takes is left open.
    const int Passes = F.Ribbon->FullPasses();
    F.Ribbon->SetShowToolbar(false);
    QCOMPARE(F.Ribbon->Height(), 93);
    QVERIFY(F.Ribbon->FullPasses() > Passes);  // the resize laid out again
    F.Ribbon->SetShowTabs(true);
    QCOMPARE(F.Ribbon->Height(), 115);
  }

  void tabIndexSelectsVisibleTabsOnly() {
    Fixture F(4);
    F.Ribbon->SetTabIndex(0);
    F.Tabs[0]->SetChecked(true);
    F.Tabs[2]->SetVisible(false);
    // The hidden tab is refused and the selection stays at 0; it does not move on to a neighbour.
    F.Ribbon->SetTabIndex(2);
    QCOMPARE(F.Ribbon->TabIndex(), 0);
    F.Ribbon->SetTabIndex(3);
    QCOMPARE(F.Ribbon->TabIndex(), 3);
    QCOMPARE(F.CheckedTab(), 3);
    F.Ribbon->SetTabIndex(-1);  // ignored
    QCOMPARE(F.Ribbon->TabIndex(), 3);
    F.Tabs[1]->SetChecked(true);  // checking a tab makes it current
    QCOMPARE(F.Ribbon->TabIndex(), 1);
    QCOMPARE(F.CheckedTab(), 1);
    // Unlike the negative index above, one past the end is kept, as an index may be set before the
    // tabs it refers to exist.
    F.Ribbon->SetTabIndex(9);  // no such tab: stored for later
    QCOMPARE(F.Ribbon->TabIndex(), 9);
  }

  void removingTabs_data() {
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("hidden");  // -1: none
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("removed");
    // The index expected after the removal, when later tabs have moved down by one.
    QTest::addColumn<int>("tabIndex");
    QTest::addColumn<QString>("checked");
    QTest::newRow("current at 2 of 5: the one before") << 5 << -1 << 2 << 2 << 1 << "Tab1";
    QTest::newRow("after the current one") << 5 << -1 << 2 << 4 << 2 << "Tab2";
    QTest::newRow("current first: the one after") << 5 << -1 << 0 << 0 << 0 << "Tab1";
    // Tab3 stays current and slides from 3 to 2 as Tab1 goes.
    QTest::newRow("before the current one: the index follows it") << 5 << -1 << 3 << 1 << 2 << "Tab3";
    QTest::newRow("current last, the one before hidden: the shown one before it") << 3 << 1 << 2 << 2 << 0 << "Tab0";
    // Once Tab0 is gone the hidden Tab1 stands at 0, so the choice falls on Tab2, now at 1.
    QTest::newRow("current first, the one after hidden: the next shown one") << 4 << 1 << 0 << 0 << 1 << "Tab2";
  }

  void removingTabs() {
    QFETCH(int, tabs);
    QFETCH(int, hidden);
    QFETCH(int, current);
    QFETCH(int, removed);
    QFETCH(int, tabIndex);
    QFETCH(QString, checked);
    Fixture F(tabs);
    if (hidden >= 0) F.Tabs[size_t(hidden)]->SetVisible(false);
    F.Tabs[size_t(current)]->SetChecked(true);
    QCOMPARE(F.Ribbon->TabIndex(), current);
    F.Ribbon->Tabs()->DeleteItem(removed);
    QCOMPARE(F.Ribbon->TabIndex(), tabIndex);
    // Joins the names of all checked tabs, so no checked tab gives an empty text and two give
    // something like Tab1Tab2; either fails the comparison.
    QString Checked;
    for (int I = 0; I < F.Ribbon->Tabs()->ChildCount(); ++I)
      if (F.Ribbon->Tabs()->GetItem(I)->Checked()) Checked += Q(F.Ribbon->Tabs()->GetItem(I)->Name());
    QCOMPARE(Checked, checked);
    // Later layout passes find the current tab.
    F.Ribbon->SetWidth(500);
    F.Tabs[0]->SetCaption(u"Renamed");
  }

  // What happens to other tabs never changes which tab is current.
  void theCurrentTabStaysCurrent_data() {
    // An operation followed by its indexes: "move 3 0" is from 3 to 0. Each row starts with five
    // tabs and tab 3 current, so "move 0 4" takes one tab from before it and leaves it at 2.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("tabIndex");
    QTest::newRow("another tab removed before it") << "remove 1" << 2;
    QTest::newRow("a tab inserted at 0") << "insert 0" << 4;
    QTest::newRow("a tab inserted after it") << "insert 4" << 3;
    QTest::newRow("a tab added") << "add" << 3;
    QTest::newRow("the current tab moved to 0") << "move 3 0" << 0;
    QTest::newRow("another tab moved past it") << "move 0 4" << 2;
    QTest::newRow("another tab moved after it") << "move 4 0" << 4;
  }

  void theCurrentTabStaysCurrent() {
    QFETCH(QString, change);
    QFETCH(int, tabIndex);
    Fixture F(5);
    TVeskRibbonTab* Current = F.Tabs[3];
    Current->SetChecked(true);
    const QStringList W = change.split(' ');
    TVeskRibbonTabs* Tabs = F.Ribbon->Tabs();
    if (W[0] == "remove") {
      Tabs->DeleteItem(W[1].toInt());
    } else if (W[0] == "move") {
      Tabs->MoveItem(W[1].toInt(), W[2].toInt());
    } else {
      auto* Tab = TVeskRibbonTab::Create(F.Form);
      Tab->SetName(u"New");
      if (W[0] == "add") Tabs->AddChild(Tab);
      else Tabs->InsertItem(W[1].toInt(), Tab);
    }
    QCOMPARE(F.Ribbon->TabIndex(), tabIndex);
    QCOMPARE(Tabs->GetItem(tabIndex), Current);
    // Looks at every tab, a newly added one included: being checked must agree with being the
    // current one.
    for (int I = 0; I < Tabs->ChildCount(); ++I) QCOMPARE(Tabs->GetItem(I)->Checked(), Tabs->GetItem(I) == Current);
  }

  void firstTabIndentIsClampedAndLaysOut() {
    Fixture F;
    F.Ribbon->SetFirstTabIndent(-10);
    QCOMPARE(F.Ribbon->FirstTabIndent(), 0);
    // An exact count, so laying out twice for this one change would fail as well.
    QCOMPARE(F.Ribbon->FullPasses(), 1);
  }

  // Whatever comes, goes or moves, the ribbon lays out again at once, once; a whole subtree
  // going lays out once for it, not once for each of its items.
  void everyChangeOfAListLaysOut_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("passes");
    QTest::newRow("a chunk added to a tab") << "add chunk" << 1;
    QTest::newRow("an item added to a chunk") << "add item" << 1;
    QTest::newRow("an item inserted before the others") << "insert item 0" << 1;
    QTest::newRow("an item moved") << "move item 0 2" << 1;
    QTest::newRow("an item deleted (not freed)") << "delete item 1" << 1;
    QTest::newRow("the last item freed") << "free item 2" << 1;
    QTest::newRow("a chunk of three items freed") << "free chunk" << 1;
    QTest::newRow("the first tab freed") << "free tab 0" << 1;
    QTest::newRow("a tab inserted at 0") << "insert tab 0" << 1;
  }

  void everyChangeOfAListLaysOut() {
    QFETCH(QString, change);
    QFETCH(int, passes);
    Fixture F(3);
    F.Tabs[1]->SetChecked(true);
    auto* Chunk = TVeskRibbonChunk::Create(F.Form);
    F.Tabs[1]->AddChild(Chunk);
    for (int K = 0; K < 3; ++K) Chunk->AddChild(TVeskRibbonItem::Create(F.Form));
    F.Ribbon->Counter()->Measured.clear();
    const QStringList W = change.split(' ');
    if (change == "add chunk") F.Tabs[1]->AddChild(TVeskRibbonChunk::Create(F.Form));
    else if (change == "add item") Chunk->AddChild(TVeskRibbonItem::Create(F.Form));
    else if (W[0] == "insert" && W[1] == "item") Chunk->InsertItem(W[2].toInt(), TVeskRibbonItem::Create(F.Form));
    else if (W[0] == "move") Chunk->MoveItem(W[2].toInt(), W[3].toInt());
    else if (W[0] == "delete") Chunk->DeleteItem(W[2].toInt());
    else if (change == "free item 2") Chunk->GetItem(2)->Free();
    else if (change == "free chunk") Chunk->Free();
    else if (change == "free tab 0") F.Tabs[0]->Free();
    else if (change == "insert tab 0") F.Ribbon->Tabs()->InsertItem(0, TVeskRibbonTab::Create(F.Form));
    QCOMPARE(F.Ribbon->FullPasses(), passes);
    QVERIFY(F.Tabs[1]->Checked());  // the current tab stays current whatever moves around it
  }

  // Freeing the first tab moves the others into its place: the pointer then finds them there.
  void theTabsAfterAFreedOneTakeItsPlace() {
    TComponent* Form = TComponent::Create(nullptr);
    auto* Ribbon = TVeskRibbon::Create(Form);
    Ribbon->HandleNeeded();
    Ribbon->SetBounds(0, 0, 600, 115);
    std::vector<TVeskRibbonTab*> Tabs;
    for (const char16_t* Caption : {u"Home", u"Insert", u"Page Layout"}) {
      auto* Tab = TVeskRibbonTab::Create(Form);
      Tab->SetCaption(Caption);
      Ribbon->Tabs()->AddChild(Tab);
      Tabs.push_back(Tab);
    }
    const TRect FirstPlace = Tabs[0]->Metrics()->GetBoundsRect();
    const int LastLeft = Tabs[2]->Metrics()->Left;
    Tabs[0]->Free();
    QCOMPARE(Tabs[1]->Metrics()->Left, FirstPlace.Left);
    QVERIFY(Tabs[2]->Metrics()->Left < LastLeft);
    QTest::mouseClick(Ribbon, Qt::LeftButton, {}, QPoint(FirstPlace.Left + 4, FirstPlace.Top + 4));
    QVERIFY(Tabs[1]->Checked());
    QCOMPARE(Ribbon->TabIndex(), 0);
    Form->Free();
  }

  void destroyingTheRibbonDestroysTheTree() {
    TComponent* Form = TComponent::Create(nullptr);
    auto* Ribbon = TVeskRibbon::Create(Form);
    Ribbon->HandleNeeded();
    auto* Tab = TVeskRibbonTab::Create(Form);
    Ribbon->Tabs()->AddChild(Tab);
    Tab->AddChild(TVeskRibbonChunk::Create(Form));
    // The ribbon, its tab collection and toolbar, the tab and the chunk. All five are owned by the
    // form, whatever their place in the tree.
    QCOMPARE(Form->ComponentCount(), 5);
    Ribbon->Free();
    // The form is still alive here, so it is the ribbon that took its whole tree along, and the
    // freed components have left their owner's list.
    QCOMPARE(Form->ComponentCount(), 0);
    Form->Free();
  }
};

QTEST_MAIN(TestRibbonShell)
#include "tst_ribbonshell.moc"
