// The demo ribbon as assistive technology sees it through Qt's accessibility: the tab strip
// with the current tab selected, the current tab's chunks and items with names, roles, states,
// descriptions and accelerators, actions that press, toggle and open menus, the events that
// follow state, selection and focus, and nodes that go with their items.
// Qt hands the notices on only while a platform bridge (AT-SPI) is active, which neither the
// offscreen platform nor a bare X server has: the test hears them from the platform layer.

#include <VeskRibbon/Accessibility.h>
#include <VeskRibbon/Forms.h>
#include "QuorvelMainWin.h"
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonItems.h>
#include <VeskRibbon/VeskSuperTooltips.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QtTest>

#include <memory>

using namespace vesk;

namespace {

QString Q(const WideString& S) { return QString::fromStdU16String(S); }

struct TFreeWindow {
  void operator()(TQuorvelMainWin* W) const {
    if (W) W->Free();
  }
};

/// The notices the ribbon gave, kept as text: the nodes may be gone by the time a test looks.
QStringList GEvents;

void RecordEvent(TAccessibleNode* Node, TAccessibleEvent Event, TAccessibleStates Changed) {
  const QString Name = Q(Node->AccName());
  switch (Event) {
    case TAccessibleEvent::aeFocus: GEvents << "focus " + Name; return;
    case TAccessibleEvent::aeSelection: GEvents << "selection " + Name; return;
    case TAccessibleEvent::aeSelectionRemoved: GEvents << "unselected " + Name; return;
    case TAccessibleEvent::aeNameChanged: GEvents << "name " + Name; return;
    case TAccessibleEvent::aeChildrenChanged: GEvents << "children " + Name; return;
    case TAccessibleEvent::aeStateChanged: break;
  }
  using enum TAccessibleState;
  QStringList Flags;
  for (auto [Flag, Text] : {std::pair{asChecked, "checked"}, {asHotTracked, "hot"}, {asPressed, "pressed"},
                            {asSelected, "selected"}, {asFocused, "focused"}, {asInvisible, "invisible"}})
    if (Changed.Contains(Flag)) Flags << Text;
  GEvents << "state " + Name + " " + Flags.join(',');
}

QStringList Names(QAccessibleInterface* Parent) {
  QStringList L;
  for (int K = 0; K < Parent->childCount(); ++K) L << Parent->child(K)->text(QAccessible::Name);
  return L;
}

QAccessibleInterface* ChildNamed(QAccessibleInterface* Parent, const QString& Name) {
  for (int K = 0; K < Parent->childCount(); ++K)
    if (QAccessibleInterface* C = Parent->child(K); C->text(QAccessible::Name) == Name) return C;
  return nullptr;
}

QStringList Actions(QAccessibleInterface* I) {
  return I->actionInterface() ? I->actionInterface()->actionNames() : QStringList();
}

}  // namespace

class TestDemoAccessibility : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    InitializeRibbonSuite();
    InstallFontSubstitutes();
    SetAccessibleListener(&RecordEvent);
  }

  void init() {
    Messages.clear();
    GEvents.clear();
    Window.reset(TQuorvelMainWin::CreateFromDescription());
    Window->OnShowMessage = [this](const WideString& Text) { Messages << Q(Text); };
    Window->Show();
    Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Window.get()));
    Ribbon = Window->Ribbon();
    Root = QAccessible::queryAccessibleInterface(Ribbon);
    QVERIFY(Root);
  }

  void cleanup() { Window.reset(); }

  void tabStripListsTheTabsWithTheCurrentSelected() {
    QCOMPARE(Root->role(), QAccessible::Pane);
    QCOMPARE(Root->childCount(), 3);
    QAccessibleInterface* Toolbar = Root->child(0);
    QCOMPARE(Toolbar->role(), QAccessible::ToolBar);
    QCOMPARE(Names(Toolbar), (QStringList{"File", "Help"}));
    QAccessibleInterface* Strip = Root->child(1);
    QCOMPARE(Strip->role(), QAccessible::PageTabList);
    QCOMPARE(Strip->parent(), Root);
    QCOMPARE(Names(Strip), (QStringList{"Home", "Insert", "Page Layout", "References", "Mailings", "Review", "View",
                                        "Developer", "Design", "Test"}));
    // A contextual tab whose tab is hidden stays listed, as invisible.
    auto* Test = As<TVeskCustomRibbonTab>(Window->FindComponent(u"VeskRibbonTab10"));
    Test->SetVisible(false);
    QStringList Selected, Hidden;
    for (int K = 0; K < Strip->childCount(); ++K) {
      QAccessibleInterface* Tab = Strip->child(K);
      QCOMPARE(Tab->role(), QAccessible::PageTab);
      QVERIFY(Tab->state().selectable);
      QCOMPARE(Strip->indexOfChild(Tab), K);
      QCOMPARE(Tab->parent(), Strip);
      if (Tab->state().selected) Selected << Tab->text(QAccessible::Name);
      if (Tab->state().invisible) Hidden << Tab->text(QAccessible::Name);
    }
    QCOMPARE(Selected, QStringList{"Home"});
    QCOMPARE(Hidden, QStringList{"Test"});
    // A tab has its key tip and no shortcut.
    QCOMPARE(Strip->child(0)->text(QAccessible::Accelerator), QString());
    QCOMPARE(Strip->child(0)->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
             (QStringList{"H", "Alt:H", ""}));
    // The same node each time: assistive technology keeps it.
    QCOMPARE(Strip->child(0), Strip->child(0));
  }

  // The key binding of an item's first action: its key tip, every key of the key-tip path
  // joined by ':', its shortcut; the accelerator text is the shortcut alone.
  void homeChunksAndItemsHaveNamesAndRoles_data() {
    QTest::addColumn<QString>("Chunk");
    QTest::addColumn<QString>("Item");
    QTest::addColumn<int>("Role");
    QTest::addColumn<QString>("Description");
    QTest::addColumn<QString>("ShortCut");
    QTest::addColumn<QStringList>("Keys");
    QTest::addColumn<bool>("Enabled");
    QTest::newRow("split button") << "Clipboard" << "Paste" << int(QAccessible::ButtonMenu)
                                  << "Paste the contents of the Clipboard." << "Ctrl+V"
                                  << QStringList{"V", "Alt:H:V", "Ctrl+V"} << true;
    QTest::newRow("disabled button") << "Clipboard" << "Cut" << int(QAccessible::Button)
                                     << "Cut the selection from the document and put it on the Clipboard"
                                     << "Ctrl+X" << QStringList{} << false;
    QTest::newRow("toggling, two-letter key tip") << "Clipboard" << "Format Painter" << int(QAccessible::CheckBox)
                                        << "Copy formatting from one place and apply it to another."
                                        << "Ctrl+Shift+C" << QStringList{"FP", "Alt:H:F:P", "Ctrl+Shift+C"} << true;
    QTest::newRow("dialog launcher, named by its tooltip") << "Font" << "Font Dialog" << int(QAccessible::Button)
                                                           << "Show the Font  dialog box." << ""
                                                           << QStringList{"FN", "Alt:H:F:N", ""} << true;
    QTest::newRow("toggling, image only, no tooltip: its caption")
        << "Font" << "Bold" << int(QAccessible::CheckBox) << "" << "Ctrl+B" << QStringList{"1", "Alt:H:1", "Ctrl+B"}
        << true;
    QTest::newRow("whole-button drop-down") << "Font" << "Change Case" << int(QAccessible::ButtonDropDown) << ""
                                            << "" << QStringList{"7", "Alt:H:7", ""} << true;
  }

  void homeChunksAndItemsHaveNamesAndRoles() {
    QFETCH(QString, Chunk);
    QFETCH(QString, Item);
    QFETCH(int, Role);
    QFETCH(QString, Description);
    QFETCH(QString, ShortCut);
    QFETCH(QStringList, Keys);
    QFETCH(bool, Enabled);
    QAccessibleInterface* Pane = Root->child(2);
    QCOMPARE(Pane->text(QAccessible::Name), QString("Home"));
    const QStringList Chunks = Names(Pane);
    QVERIFY2(Chunks.mid(0, 3) == (QStringList{"Clipboard", "Font", "Paragraph"}), qPrintable(Chunks.join(", ")));
    QAccessibleInterface* C = ChildNamed(Pane, Chunk);
    QVERIFY(C);
    QCOMPARE(C->role(), QAccessible::Grouping);
    QAccessibleInterface* I = ChildNamed(C, Item);
    QVERIFY2(I, qPrintable(Names(C).join(", ")));
    QCOMPARE(int(I->role()), Role);
    QCOMPARE(I->parent(), C);
    QCOMPARE(I->text(QAccessible::Description), Description);
    QCOMPARE(I->text(QAccessible::Accelerator), ShortCut);
    if (Enabled) QCOMPARE(I->actionInterface()->keyBindingsForAction(Actions(I).value(0)), Keys);
    QVERIFY(!I->state().invisible);
    // Only what can be used takes the focus and offers actions.
    QCOMPARE(I->state().disabled, !Enabled);
    QCOMPARE(I->state().focusable, Enabled);
    QCOMPARE(Actions(I).isEmpty(), !Enabled);
    // Where it shows: the point at its centre leads down to it.
    const QRect R = I->rect();
    QVERIFY(!R.isEmpty());
    QCOMPARE(Root->childAt(R.center().x(), R.center().y()), Pane);
    QCOMPARE(Pane->childAt(R.center().x(), R.center().y()), C);
    QCOMPARE(C->childAt(R.center().x(), R.center().y()), I);
  }

  void namesAndStatesFollowTheItems() {
    QAccessibleInterface* Font = ChildNamed(Root->child(2), "Font");
    QAccessibleInterface* Bold = ChildNamed(Font, "Bold");
    QVERIFY(Bold->state().checkable && !Bold->state().checked);
    // A button a click toggles is a check box, toggled through its action.
    QCOMPARE(Actions(Bold), QStringList{QAccessibleActionInterface::toggleAction()});
    auto* BoldItem = As<TVeskCustomRibbonItem>(Window->FindComponent(u"VeskRibbonItem54"));
    GEvents.clear();
    Bold->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_VERIFY(BoldItem->Checked());
    QVERIFY(Bold->state().checked);
    QCOMPARE(GEvents, QStringList{"state Bold checked"});
    BoldItem->SetChecked(false);
    // An image-only item with a tooltip title is named by the title, and tells when it changes.
    GEvents.clear();
    BoldItem->SuperTooltip()->SetCaption(u"Bold text");
    QCOMPARE(Bold->text(QAccessible::Name), QString("Bold text"));
    QCOMPARE(GEvents.filter(QRegularExpression("^name ")), QStringList{"name Bold text"});
    BoldItem->SetChecked(true);
    QVERIFY(Bold->state().checked);
    BoldItem->SetEnabled(false);
    QVERIFY(Bold->state().disabled);
    QVERIFY(Actions(Bold).isEmpty());
    // A split button has a popup; the menu opens through its own action, and a split button
    // whose own part toggles is checkable and toggles.
    QAccessibleInterface* Underline = ChildNamed(Font, "Underline");
    QVERIFY(Underline->state().hasPopup && Underline->state().checkable);
    QCOMPARE(Underline->role(), QAccessible::ButtonMenu);
    QCOMPARE(Actions(Underline), (QStringList{QAccessibleActionInterface::toggleAction(),
                                              QAccessibleActionInterface::showMenuAction()}));
  }

  void splitButtonShowsItsMenuThroughItsAction() {
    auto* Paste = As<TVeskCustomRibbonItem>(Window->FindComponent(u"VeskRibbonItem4"));
    QStringList Drops;
    Paste->OnDropDown = [&](TObject*, bool& Handled) {
      Drops << "drop";
      Handled = true;  // the request alone: no menu loop in the test
    };
    QAccessibleInterface* I = ChildNamed(ChildNamed(Root->child(2), "Clipboard"), "Paste");
    QCOMPARE(Actions(I), (QStringList{QAccessibleActionInterface::pressAction(),
                                      QAccessibleActionInterface::showMenuAction()}));
    I->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_COMPARE(Drops, QStringList{"drop"});
    QVERIFY(Messages.isEmpty());
    I->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(Messages, QStringList{"You clicked \"Paste\""});
    QCOMPARE(Drops, QStringList{"drop"});
  }

  void pressingClicksTheItem() {
    QAccessibleInterface* Grow = ChildNamed(ChildNamed(Root->child(2), "Font"), "Grow Font");
    QCOMPARE(Grow->role(), QAccessible::Button);
    QCOMPARE(Actions(Grow), QStringList{QAccessibleActionInterface::pressAction()});
    Grow->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(Messages, QStringList{"You clicked \"Grow Font\""});
  }

  void checkBoxOnAnotherTab() {
    QAccessibleInterface* Pane = Root->child(2);
    QAccessibleInterface* HomeChunk = Pane->child(0);
    const QAccessible::Id Gone = QAccessible::uniqueId(HomeChunk);
    // Selecting a tab through its action.
    QAccessibleInterface* View = ChildNamed(Root->child(1), "View");
    View->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(Ribbon->TabIndex(), 6);
    QVERIFY(View->state().selected);
    QVERIFY(!ChildNamed(Root->child(1), "Home")->state().selected);
    // The chunks shown before are gone for assistive technology.
    QVERIFY(!QAccessible::accessibleInterface(Gone));
    QCOMPARE(Pane->text(QAccessible::Name), QString("View"));

    QAccessibleInterface* Ruler = nullptr;
    for (int K = 0; K < Pane->childCount() && !Ruler; ++K) Ruler = ChildNamed(Pane->child(K), "Ruler");
    QVERIFY(Ruler);
    QCOMPARE(Ruler->role(), QAccessible::CheckBox);
    QVERIFY(Ruler->state().checkable && Ruler->state().checked);
    QVERIFY(Actions(Ruler).contains(QAccessibleActionInterface::toggleAction()));
    Ruler->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_VERIFY(!Ruler->state().checked);
    auto* Item = As<TVeskCustomRibbonItem>(Window->FindComponent(u"VeskRibbonCheckBoxItem5"));
    QVERIFY(!Item->Checked());
  }

  void focusFollowsTheKeyboard() {
    QAccessibleInterface* Clipboard = ChildNamed(Root->child(2), "Clipboard");
    QAccessibleInterface* Paste = ChildNamed(Clipboard, "Paste");
    // The window gave the focus to the first control of its chain, the ribbon: away and back.
    FocusElsewhere();
    QVERIFY(!Paste->state().focused);
    QVERIFY(!Root->focusChild() || Root->focusChild() == Root);
    Ribbon->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(Ribbon->Focused());
    QVERIFY(Paste->state().focused && Paste->state().hotTracked);
    QCOMPARE(Root->focusChild(), Paste);
    QTest::keyClick(Ribbon, Qt::Key_Right);
    // Cut and Copy are disabled: the next column's first usable item.
    QAccessibleInterface* Painter = ChildNamed(Clipboard, "Format Painter");
    QCOMPARE(Root->focusChild(), Painter);
    QVERIFY(Painter->state().focused);
    QVERIFY(!Paste->state().focused && !Paste->state().hotTracked);
  }

  void eventsAreTold() {
    QAccessibleInterface* Clipboard = ChildNamed(Root->child(2), "Clipboard");
    QAccessibleInterface* Font = ChildNamed(Root->child(2), "Font");
    QVERIFY(ChildNamed(Clipboard, "Paste") && ChildNamed(Clipboard, "Format Painter") && ChildNamed(Font, "Bold"));
    FocusElsewhere();
    GEvents.clear();
    // State: a check, the pointer's hot tracking.
    As<TVeskCustomRibbonItem>(Window->FindComponent(u"VeskRibbonItem54"))->SetChecked(true);
    QCOMPARE(GEvents, QStringList{"state Bold checked"});
    // Focus: into the ribbon, and along with the arrow keys. Qt tells of the ribbon's own focus
    // once its focus-in handler returns: the item's is told after that.
    GEvents.clear();
    Ribbon->setFocus(Qt::TabFocusReason);
    QVERIFY(Ribbon->Focused());
    QCOMPARE(GEvents, QStringList{"state Paste hot"});
    QTRY_COMPARE(GEvents, (QStringList{"state Paste hot", "focus Paste"}));
    GEvents.clear();
    QTest::keyClick(Ribbon, Qt::Key_Right);
    QCOMPARE(GEvents, (QStringList{"state Paste hot,focused", "state Format Painter hot,focused", "focus Format Painter"}));
    // Selection: another tab, whose pane holds other chunks.
    GEvents.clear();
    QAccessibleInterface* View = ChildNamed(Root->child(1), "View");
    View->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(GEvents.contains("selection View"));
    QVERIFY2(GEvents.contains("children View") && GEvents.contains("name View") && GEvents.contains("state Home selected"),
             qPrintable(GEvents.join('\n')));
    // The tab left is told as no longer selected.
    QVERIFY2(GEvents.contains("unselected Home"), qPrintable(GEvents.join('\n')));
  }

  void nodesGoWithTheirItems() {
    QAccessibleInterface* Clipboard = ChildNamed(Root->child(2), "Clipboard");
    const QAccessible::Id CutId = QAccessible::uniqueId(ChildNamed(Clipboard, "Cut"));
    const int Before = Clipboard->childCount();
    Window->FindComponent(u"VeskRibbonItem3")->Free();
    QVERIFY(!QAccessible::accessibleInterface(CutId));
    QCOMPARE(Clipboard->childCount(), Before - 1);
    QVERIFY(!ChildNamed(Clipboard, "Cut"));
    // The window goes with every node; nothing is left to reach a freed item.
    const QAccessible::Id ClipboardId = QAccessible::uniqueId(Clipboard);
    Window.reset();
    QVERIFY(!QAccessible::accessibleInterface(ClipboardId));
  }

  // Items coming and going, and captions changing, are told to the node that lists them or
  // that the caption names; an item that leaves takes its node with it.
  void childrenAndNamesAreTold() {
    QAccessibleInterface* Toolbar = Root->child(0);
    QAccessibleInterface* Strip = Root->child(1);
    QAccessibleInterface* Pane = Root->child(2);
    QAccessibleInterface* Clipboard = ChildNamed(Pane, "Clipboard");
    QVERIFY(ChildNamed(Strip, "Home") && Toolbar->childCount() == 2);
    auto* Home = As<TVeskCustomRibbonItem>(Window->FindComponent(u"VeskRibbonTab1"));
    auto* ClipboardChunk = As<TVeskCustomRibbonItem>(Window->FindComponent(u"VeskRibbonChunk5"));
    const int Before = Clipboard->childCount();

    GEvents.clear();
    auto* Special = TVeskRibbonItem::Create(Window.get());
    Special->SetCaption(u"Paste Special");
    ClipboardChunk->AddChild(Special);
    QVERIFY2(GEvents.contains("children Clipboard"), qPrintable(GEvents.join('\n')));
    QCOMPARE(Clipboard->childCount(), Before + 1);
    QVERIFY(ChildNamed(Clipboard, "Paste Special"));

    GEvents.clear();
    Special->SetCaption(u"Paste Link");
    Home->SetCaption(u"Start");  // the tab's name, and the pane's
    QCOMPARE(GEvents.filter(QRegularExpression("^name ")), (QStringList{"name Paste Link", "name Start", "name Start"}));
    QCOMPARE(Pane->text(QAccessible::Name), QString("Start"));

    GEvents.clear();
    auto* Extra = TVeskRibbonTab::Create(Window.get());
    Extra->SetCaption(u"Extra");
    Window->Ribbon()->Tabs()->AddChild(Extra);
    TVeskCustomRibbonItem* Help = Window->Ribbon()->Toolbar()->GetItem(1);
    const QAccessible::Id HelpId = QAccessible::uniqueId(ChildNamed(Toolbar, "Help"));
    Window->Ribbon()->Toolbar()->RemoveItem(Help);  // kept, not freed
    QVERIFY(GEvents.contains("children Ribbon Tabs"));
    QVERIFY(GEvents.contains("children Quick Access Toolbar"));
    QVERIFY(ChildNamed(Strip, "Extra"));
    QCOMPARE(Names(Toolbar), QStringList{"File"});
    QVERIFY(!QAccessible::accessibleInterface(HelpId));
    // Back in its place, it has a node again.
    Window->Ribbon()->Toolbar()->AddChild(Help);
    QVERIFY(ChildNamed(Toolbar, "Help"));
  }

private:
  /// Gives the focus to the window's edit box.
  void FocusElsewhere() {
    As<TControl>(Window->FindComponent(u"vskEdit1"))->findChild<QWidget*>()->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(!Ribbon->Focused());
  }

  std::unique_ptr<TQuorvelMainWin, TFreeWindow> Window;
  TVeskRibbon* Ribbon = nullptr;
  QAccessibleInterface* Root = nullptr;
  QStringList Messages;
};

QTEST_MAIN(TestDemoAccessibility)
#include "tst_demo_accessibility.moc"
