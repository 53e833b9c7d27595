// The ribbon built from QActions: the same layout as the ribbon built through its components,
// actions and items kept in step both ways, triggers from clicks, shortcuts and key tips,
// deletion of actions and of the widget, signals, and descriptions with handlers bound by name.
// VESK_XCB_TOO

#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/Hints.h>
// The classes of the ribbon and of the items the add... methods return come with it.
#include <VeskRibbon/RibbonWidget.h>
#include <VeskRibbon/VeskRibbonChunkPopup.h>
#include <VeskRibbon/VeskColorScheme.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonColorsManager.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonTabContexts.h>
#include <VeskRibbon/VeskSuperTooltips.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using namespace vesk;

namespace {

// Checks the action-based ribbon layer (RibbonWidget, RibbonTab, RibbonChunk) against the
// component ribbon (TVeskRibbon) underneath it. Two builders walk the same table, HelloTabs, and
// LayoutOf turns each result into text lines, so a difference in layout shows up as a difference
// in strings. The other tests mostly start from a Fixture, change QActions or ribbon items, and
// assert that the other side followed. Tests that send clicks or keys first show the window, then
// take positions from the laid-out items, so a current layout has to come before any rectangle is
// read. The base colour is process-wide, which is why the test that changes it sets it again at
// its end.
QIcon ColourIcon(QColor Colour) {
  // One flat colour over the whole pixmap means that a copy scaled down to 16 pixels still has
  // exactly that colour at any sampled point, which the picture checks at pixel (4, 4) rely on.
  QPixmap P(32, 32);
  P.fill(Colour);
  return QIcon(P);
}

// The hello ribbon's content: Home (Clipboard: Paste split, Cut, Copy; Font: Bold, Italic, a
// Ruler check box) and File (Document: Open, Save).
struct HelloItem {
  const char* Caption;
  // Large and Split end up as large items; Small and Check take one of the three rows in a column.
  enum Kind { Large, Small, Split, Check } What;
};
// The order here is the order on screen, and both builders depend on it. The layout test visits
// tabs 0 and 1 by a fixed bound, so a third tab would be built, but its chunks and items would not
// be compared until that bound grows.
const std::vector<std::pair<const char*, std::vector<std::pair<const char*, std::vector<HelloItem>>>>> HelloTabs = {
    {"Home",
     {{"Clipboard", {{"Paste", HelloItem::Split}, {"Cut", HelloItem::Small}, {"Copy", HelloItem::Small}}},
      {"Font", {{"Bold", HelloItem::Small}, {"Italic", HelloItem::Small}, {"Ruler", HelloItem::Check}}}}},
    {"File", {{"Document", {{"Open", HelloItem::Large}, {"Save", HelloItem::Large}}}}}};

// Through the components, rows and images set by hand.
TVeskRibbon* BuildWithComponents() {
  // The ribbon has no owner, so the caller must give it a Qt parent that deletes it. The image
  // lists, tabs, chunks and items below are all created with the ribbon as their owner.
  TVeskRibbon* Ribbon = TVeskRibbon::Create(nullptr);
  TImageList* Large = TImageList::Create(Ribbon);
  Large->SetWidth(32);
  Large->SetHeight(32);
  TImageList* Small = TImageList::Create(Ribbon);
  for (const auto& [TabCaption, Chunks] : HelloTabs) {
    auto* Tab = TVeskRibbonTab::Create(Ribbon);
    Tab->SetCaption(QString::fromLatin1(TabCaption).toStdU16String());
    Ribbon->Tabs()->AddChild(Tab);
    for (const auto& [ChunkCaption, Items] : Chunks) {
      auto* Chunk = TVeskRibbonChunk::Create(Ribbon);
      Chunk->SetCaption(QString::fromLatin1(ChunkCaption).toStdU16String());
      Tab->AddChild(Chunk);
      // Starts again for each chunk. In Clipboard, Paste is large and leaves it at 0, then Cut
      // gets 0 and Copy 1. In Font, Bold, Italic and Ruler get 0, 1 and 2.
      int Row = 0;
      for (const HelloItem& S : Items) {
        // The cast on one branch gives the conditional a common type; the two Create results are
        // pointers to different classes and would not convert to each other.
        TVeskCustomRibbonItem* Item = S.What == HelloItem::Check ? static_cast<TVeskCustomRibbonItem*>(TVeskRibbonCheckBoxItem::Create(Ribbon))
                                                            : TVeskRibbonItem::Create(Ribbon);
        Item->SetCaption(QString::fromLatin1(S.Caption).toStdU16String());
        Chunk->AddChild(Item);
        // Check boxes get no picture here, although BuildWithActions gives every action an icon.
        // The rectangles agree only if that icon leaves the size of a check box unchanged.
        if (S.What != HelloItem::Check) {
          // Large items need a small picture too, so this list fills faster than the large one. By
          // the time Open is built, Small has received five icons and Large one, so an index from
          // one list must not be used with the other.
          const int SmallIndex = Small->AddIcon(ColourIcon(Qt::red));
          if (S.What == HelloItem::Small) {
            Item->SetImages(Small);
            Item->SetImageIndex(SmallIndex);
          } else {
            Item->SetImages(Large);
            Item->SetImageIndex(Large->AddIcon(ColourIcon(Qt::red)));
            Item->SetSmallImages(Small);
            Item->SetSmallImageIndex(SmallIndex);
          }
        }
        if (S.What == HelloItem::Large || S.What == HelloItem::Split) {
          Item->SetLarge(true);
          // A large item fills the height of the chunk, so the next small item has to begin a new
          // column at the top row.
          Row = 0;
        } else {
          Item->SetRow(static_cast<TItemRow>(Row));
          // Wraps after the third row, keeping the value within 0 to 2 for the cast to TItemRow
          // above.
          Row = (Row + 1) % 3;
        }
        if (S.What == HelloItem::Split) {
          Item->SetDropDown(true);
          Item->SetComboPart(true);
        }
      }
    }
  }
  return Ribbon;
}

// Through the layer, actions only.
RibbonWidget* BuildWithActions(QObject* ActionOwner) {
  auto* Ribbon = new RibbonWidget;
  // One menu serves each split button and dies with the ribbon as its child. The actions belong to
  // ActionOwner instead, so the two lifetimes are separate.
  auto* Menu = new QMenu(Ribbon);
  for (const auto& [TabCaption, Chunks] : HelloTabs) {
    RibbonTab* Tab = Ribbon->addTab(QString::fromLatin1(TabCaption));
    for (const auto& [ChunkCaption, Items] : Chunks) {
      RibbonChunk* Chunk = Tab->addChunk(QString::fromLatin1(ChunkCaption));
      for (const HelloItem& S : Items) {
        auto* A = new QAction(ColourIcon(Qt::red), QString::fromLatin1(S.Caption), ActionOwner);
        // Only the kind is passed on. Rows, sizes and pictures, which BuildWithComponents sets by
        // hand, have to be worked out by the layer, and that is what the comparison tests.
        switch (S.What) {
          case HelloItem::Large: Chunk->addLarge(A); break;
          case HelloItem::Small: Chunk->addSmall(A); break;
          case HelloItem::Split: Chunk->addSplit(A, Menu); break;
          case HelloItem::Check: Chunk->addCheckBox(A); break;
        }
      }
    }
  }
  return Ribbon;
}

// Every tab, chunk and item of the current tab, with its class, caption, row and rectangle.
QStringList LayoutOf(TVeskRibbon* Ribbon) {
  QStringList Lines;
  // Extra carries its own leading space because %9 follows the height directly, giving for example
  // "40x66 collapsed". With one string per item, a failed QCOMPARE of the lists names the first
  // item that differs.
  auto Line = [&](TVeskCustomRibbonItem* I, const char* Extra = "") {
    const TRect R = I->Metrics()->GetBoundsRect();
    Lines << QStringLiteral("%1 '%2' row %3 stage %4 %5,%6 %7x%8%9")
                 .arg(QString::fromStdU16String(I->ClassName()), QString::fromStdU16String(I->Caption()))
                 .arg(int(I->Row()))
                 .arg(int(I->Metrics()->Stage))
                 .arg(R.Left)
                 .arg(R.Top)
                 .arg(R.Width())
                 .arg(R.Height())
                 .arg(QString::fromLatin1(Extra));
  };
  // Headings are listed for every tab, but chunks and items only for the current one, so two
  // ribbons must be set to the same tab index before their lists are compared.
  for (int T = 0; T < Ribbon->Tabs()->ChildCount(); ++T) Line(Ribbon->Tabs()->GetItem(T));
  TVeskCustomRibbonItem* Tab = Ribbon->Tabs()->GetItem(Ribbon->TabIndex());
  for (int C = 0; C < Tab->ChildCount(); ++C) {
    auto* Chunk = static_cast<TVeskCustomRibbonChunk*>(Tab->GetItem(C));
    Line(Chunk, Chunk->Collapsed ? " collapsed" : "");
    // Items are listed for a collapsed chunk as well, so the rectangles they hold in that state
    // are part of the comparison.
    for (int K = 0; K < Chunk->ChildCount(); ++K) Line(Chunk->GetItem(K));
  }
  return Lines;
}

// The point is in the ribbon's own coordinates and only as fresh as the last layout; Click runs
// Relayout before asking for it.
QPoint CentreOf(TVeskCustomRibbonItem* Item) {
  const TRect R = Item->Events()->GetItemRect();
  return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
}

// A shown ribbon widget with one tab and one chunk, for the tests of single items.
struct Fixture {
  // Held by value, the window is the Qt parent of the ribbon and deletes it. Ribbon and Chunk are
  // borrowed pointers, and Chunk dangles as soon as a description replaces the content.
  QWidget Window;
  RibbonWidget* Ribbon;
  RibbonChunk* Chunk;
  Fixture() : Ribbon(new RibbonWidget) {
    auto* Layout = new QVBoxLayout(&Window);
    // Without margins the ribbon is exactly as wide as the window, which the resizing tests use
    // when they wait for the ribbon to reach the window's width.
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(Ribbon);
    // The stretch takes the spare height, so the ribbon stays at the top at its own height.
    Layout->addStretch();
    // The ampersands supply the key tips H and E that the key tip test types and checks.
    Chunk = Ribbon->addTab(QStringLiteral("&Home"))->addChunk(QStringLiteral("&Edit"));
    Window.resize(800, 160);
  }
  // Waits for activation and not just exposure, because shortcuts are delivered only in an active
  // window. The result is false on a timeout, so callers wrap it in QVERIFY.
  bool Show() {
    Window.show();
    Window.activateWindow();
    return QTest::qWaitForWindowActive(&Window);
  }
  // Clicks the item at At (its centre when null); the upper part of a large split button is
  // its top.
  void Click(TVeskCustomRibbonItem* Item, QPoint At = {}) {
    // Items may have been added or moved since the last layout; their old rectangles would send
    // the click to the wrong place.
    Ribbon->core()->Relayout();
    // A null QPoint is (0, 0), so that exact corner cannot be clicked through this method.
    if (At.isNull()) At = CentreOf(Item);
    QTest::mouseMove(Ribbon->core(), At);
    QTest::mouseClick(Ribbon->core(), Qt::LeftButton, {}, At);
  }
  void ClickTop(TVeskCustomRibbonItem* Item) {
    // This rectangle is read before Click lays the ribbon out again, so the layout must already be
    // current. Eight pixels below the top edge is well clear of the drop part at the bottom of a
    // large split button.
    const TRect R = Item->Events()->GetItemRect();
    Click(Item, QPoint((R.Left + R.Right) / 2, R.Top + 8));
  }
};

}  // namespace

class TestQtLayer : public QObject {
  Q_OBJECT

private slots:
  // Compares the two ribbons at five widths with two tabs each, ten layouts in all, covering the
  // full, shrunken and collapsed states.
  void sameLayoutAsBuiltFromComponents() {
    // Both placed in a window the same way, so that both take its font.
    QWidget ComponentsWindow;
    TVeskRibbon* Components = BuildWithComponents();
    (new QVBoxLayout(&ComponentsWindow))->addWidget(Components);
    ComponentsWindow.layout()->setContentsMargins(0, 0, 0, 0);
    // Declared before Layer and therefore destroyed after it, so the actions outlive the widget
    // that shows them.
    QObject Actions;
    std::unique_ptr<RibbonWidget> Layer(BuildWithActions(&Actions));
    ComponentsWindow.show();
    Layer->show();
    QVERIFY(QTest::qWaitForWindowExposed(Layer.get()));
    // Wide enough for everything, then narrower until chunks shrink and collapse.
    for (int Width : {900, 400, 260, 180, 90}) {
      ComponentsWindow.resize(Width, 115);
      Layer->resize(Width, 115);
      // The width reaches the ribbon through its window's layout, so the check lets the event loop
      // run until it has arrived.
      QTRY_COMPARE(Components->width(), Width);
      QCOMPARE(Layer->core()->width(), Width);
      for (int Tab = 0; Tab < 2; ++Tab) {
        Components->SetTabIndex(Tab);
        Layer->setCurrentIndex(Tab);
        QCOMPARE(LayoutOf(Layer->core()), LayoutOf(Components));
      }
    }
  }

  // Follows one action placed in a chunk and on the quick access toolbar through each property in
  // turn. Checking both items shows that a change reaches every placement and not just the first.
  void actionPropertiesReachTheItemsAndBack() {
    Fixture F;
    QAction Bold(QStringLiteral("&Bold"));
    auto* Item = F.Chunk->addSmall(&Bold);
    auto* Tool = F.Ribbon->addQuickAccessAction(&Bold);  // one action placed twice
    for (TVeskCustomRibbonItem* I : {Item, Tool}) {
      // The single ampersand of "&Bold" is taken out of the caption and the letter after it
      // becomes the key tag. Without an icon the image index is -1.
      QCOMPARE(I->Caption(), u"Bold");
      QCOMPARE(I->KeyTag(), u"B");
      QCOMPARE(I->ImageIndex(), -1);
    }

    // The lone ampersand marks the l, giving the key tag L, while the doubled one is a literal
    // ampersand in the caption.
    Bold.setText(QStringLiteral("Bo&ld && strong"));
    QCOMPARE(Tool->Caption(), u"Bold & strong");
    QCOMPARE(Item->KeyTag(), u"L");

    Bold.setIcon(ColourIcon(Qt::blue));
    QVERIFY(Item->ImageIndex() >= 0);
    // The icon was made from a 32 pixel pixmap, so a width of 16 shows that a small item gets a
    // scaled picture.
    QCOMPARE(Item->Images()->Width(), 16);
    QCOMPARE(Item->Images()->Pixmap(Item->ImageIndex()).toImage().pixelColor(4, 4), QColor(Qt::blue));
    QCOMPARE(Tool->ImageIndex(), Item->ImageIndex());  // one picture for both
    const int Pictures = Item->Images()->Count();
    Bold.setIcon(ColourIcon(Qt::green));
    QCOMPARE(Item->Images()->Count(), Pictures);  // replaced, not added
    QCOMPARE(Item->Images()->Pixmap(Item->ImageIndex()).toImage().pixelColor(4, 4), QColor(Qt::green));
    Bold.setIcon(QIcon());
    QCOMPARE(Item->ImageIndex(), -1);

    Bold.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    // Both sides are cast to int so that QCOMPARE can compare and print them.
    QCOMPARE(int(Item->ShortCut()), int(ShortCut('B', {TShiftStateFlag::ssCtrl})));
    Bold.setShortcut(QKeySequence());
    QCOMPARE(int(Item->ShortCut()), int(scNone));

    Bold.setCheckable(true);
    QVERIFY(Item->AutoCheck() && Tool->AutoCheck());
    Bold.setChecked(true);
    QVERIFY(Item->Checked() && Tool->Checked());
    Bold.setChecked(false);
    QVERIFY(!Item->Checked() && !Tool->Checked());
    // And back from the item: checked through the ribbon, the action and the other item follow.
    Item->SetChecked(true);
    QVERIFY(Bold.isChecked());
    QVERIFY(Tool->Checked());
    Item->SetChecked(false);
    QVERIFY(!Bold.isChecked());
    Bold.setCheckable(false);
    QVERIFY(!Item->AutoCheck());

    Bold.setEnabled(false);
    QVERIFY(!Item->Enabled() && !Tool->Enabled());
    Bold.setEnabled(true);
    QVERIFY(Item->Enabled());

    Bold.setToolTip(QStringLiteral("Bold (strong)"));
    Bold.setStatusTip(QStringLiteral("Makes the selection bold."));
    QCOMPARE(Item->SuperTooltip()->Caption(), u"Bold (strong)");
    QCOMPARE(Item->SuperTooltip()->Text(), u"Makes the selection bold.");
    // The What's This text wins over the status tip, and clearing it brings the status tip back.
    // The layer must therefore choose the text afresh on each change and not just overwrite it.
    Bold.setWhatsThis(QStringLiteral("Bold text stands out."));
    QCOMPARE(Tool->SuperTooltip()->Text(), u"Bold text stands out.");
    Bold.setWhatsThis(QString());
    QCOMPARE(Tool->SuperTooltip()->Text(), u"Makes the selection bold.");
  }

  // As on a QToolButton, an action's tooltip shows over its item with nothing else to set; a
  // description read in may still turn the hints off.
  void anActionsToolTipShowsOverItsItem() {
    Fixture F;
    QAction Bold(QStringLiteral("Bold"));
    Bold.setToolTip(QStringLiteral("Bold (Ctrl+B)"));
    auto* Item = F.Chunk->addLarge(&Bold);
    QVERIFY(F.Show());
    auto ShowsTip = [&] {
      TVeskRibbon* Core = F.Ribbon->core();
      Core->Relayout();
      const QPoint At = CentreOf(Item);
      QTest::mouseMove(Core, At);
      QHelpEvent Help(QEvent::ToolTip, At, Core->mapToGlobal(At));
      QCoreApplication::sendEvent(Core, &Help);
      const bool Shown = CurrentHintWindow() != nullptr;
      HideCurrentHint();
      return Shown;
    };
    QVERIFY(ShowsTip());
    F.Ribbon->core()->SetShowHint(false);
    QVERIFY(!ShowsTip());
  }

  // Hiding takes the item out of the chunk without freeing it, and showing puts it back by the
  // order of adding, not the order of showing. From Cut, Copy, Paste the chunk goes to Cut, Paste,
  // then Paste, then Copy, Paste, and then all three again.
  void hiddenActionsLeaveAndTakeTheirPlaceAgain() {
    Fixture F;
    QAction Cut(QStringLiteral("Cut")), Copy(QStringLiteral("Copy")), Paste(QStringLiteral("Paste"));
    auto* CutItem = F.Chunk->addSmall(&Cut);
    auto* CopyItem = F.Chunk->addSmall(&Copy);
    auto* PasteItem = F.Chunk->addSmall(&Paste);
    TVeskCustomRibbonItem* Chunk = F.Chunk->core();
    QCOMPARE(int(PasteItem->Row()), int(TItemRow::irThird));
    Copy.setVisible(false);
    QCOMPARE(Chunk->ChildCount(), 2);
    QCOMPARE(Chunk->GetItem(1), PasteItem);
    QCOMPARE(int(PasteItem->Row()), int(TItemRow::irSecond));  // the stack closes up
    Cut.setVisible(false);
    QCOMPARE(Chunk->GetItem(0), PasteItem);
    Copy.setVisible(true);
    QCOMPARE(Chunk->GetItem(0), CopyItem);
    Cut.setVisible(true);
    QCOMPARE(Chunk->GetItem(0), CutItem);
    QCOMPARE(Chunk->GetItem(1), CopyItem);
    QCOMPARE(Chunk->GetItem(2), PasteItem);
    QCOMPARE(int(PasteItem->Row()), int(TItemRow::irThird));
    // Made hidden before it is placed, an item starts out of its chunk.
    QAction Hidden(QStringLiteral("Hidden"));
    Hidden.setVisible(false);
    F.Chunk->addSmall(&Hidden);
    QCOMPARE(Chunk->ChildCount(), 3);
  }

  // The four small items take rows one, two, three and one. The separator ends that column, so the
  // check box starts at row one, the three grouped items share row two, and the last item gets row
  // three.
  void rowsStackInThrees() {
    Fixture F;
    QAction A[10];
    std::vector<TVeskCustomRibbonItem*> Items;
    Items.push_back(F.Chunk->addLarge(&A[0]));
    for (int K = 1; K < 5; ++K) Items.push_back(F.Chunk->addSmall(&A[K]));
    F.Chunk->addSeparator();
    Items.push_back(F.Chunk->addCheckBox(&A[5]));
    // A button group takes one row; the item after it the next.
    for (TVeskCustomRibbonItem* I : F.Chunk->addGroup({&A[6], &A[7], &A[8]})) Items.push_back(I);
    Items.push_back(F.Chunk->addSmall(&A[9]));
    const TItemRow Expected[] = {TItemRow::irFirst,  TItemRow::irFirst,  TItemRow::irSecond, TItemRow::irThird,
                                 TItemRow::irFirst,  TItemRow::irFirst,  TItemRow::irSecond, TItemRow::irSecond,
                                 TItemRow::irSecond, TItemRow::irThird};
    // Starts at 1 because the first item is large and its row is not checked.
    for (size_t K = 1; K < Items.size(); ++K) QCOMPARE(int(Items[K]->Row()), int(Expected[K]));
    QVERIFY(A[5].isCheckable());
    // Zero means that an item belongs to no group, as the ungrouped last item shows below; members
    // of one group share a nonzero value.
    QVERIFY(Items[6]->GroupWith() != 0);
    QCOMPARE(Items[8]->GroupWith(), Items[6]->GroupWith());
    QCOMPARE(Items[9]->GroupWith(), 0);
    QVERIFY(Items[6]->DisplayOptions() == TItemDisplayOptions{TItemDisplayOption::idoShowImage});
    // A second group is a group of its own.
    const auto Second = F.Chunk->addGroup({&A[1], &A[2]});
    // These actions already have items in the chunk; placing them again makes new items. If both
    // groups had the same value, they could not be told apart.
    QVERIFY(Second[0]->GroupWith() != Items[6]->GroupWith());
  }

  void clicksShortcutsAndKeyTipsTrigger() {
    Fixture F;
    QAction Paste(QStringLiteral("&Paste"));
    Paste.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    auto* Item = F.Chunk->addLarge(&Paste);
    auto* Tool = F.Ribbon->addQuickAccessAction(&Paste);
    QVERIFY(F.Show());
    // The count runs through the whole test: item click 1, toolbar click 2, shortcut 3, key tip 4,
    // and no further once the action is disabled.
    QSignalSpy Triggered(&Paste, &QAction::triggered);

    F.ClickTop(Item);
    QCOMPARE(Triggered.count(), 1);
    F.Click(Tool);
    QCOMPARE(Triggered.count(), 2);
    // Placed twice, the action has one shortcut and triggers once.
    QTest::keyClick(&F.Window, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Triggered.count(), 3);
    // Key tips are the mnemonics: the tab's, then the item's.
    TVeskRibbon* Core = F.Ribbon->core();
    QCOMPARE(Core->Tabs()->GetItem(0)->Caption(), u"Home");
    QCOMPARE(F.Chunk->core()->KeyTag(), u"E");
    // Typed in a window that is no form, as a Qt program's is.
    QTest::keyClick(&F.Window, Qt::Key_Alt);
    // Alt shows the tips of level 1, H picks the tab and moves to level 2, and P triggers the item
    // and drops back to 0, which means no tips are shown.
    QCOMPARE(Core->KeyTipLevel(), 1);
    QTest::keyClick(&F.Window, Qt::Key_H);
    QCOMPARE(Core->KeyTipLevel(), 2);
    QTest::keyClick(&F.Window, Qt::Key_P);
    QCOMPARE(Core->KeyTipLevel(), 0);
    QCOMPARE(Triggered.count(), 4);
    // Disabled, nothing triggers it.
    Paste.setEnabled(false);
    F.ClickTop(Item);
    QTest::keyClick(&F.Window, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Triggered.count(), 4);
  }

  // Every action is reached from key tips by the tag its tip shows: one without an '&' gets a
  // tag from its text, and an '&' letter another of its level took first gives way to another.
  void everyActionHasAKeyTipOfItsOwn() {
    Fixture F;  // the tab "&Home" with the chunk "&Edit"
    QAction Bold(QStringLiteral("&Bold")), Bullets(QStringLiteral("&Bullets")), Strike(QStringLiteral("Strike"));
    QAction Exit(QStringLiteral("&Exit"));
    for (QAction* A : {&Bold, &Bullets, &Strike}) F.Chunk->addSmall(A);
    F.Ribbon->addTab(QStringLiteral("&Edit"));
    F.Ribbon->addQuickAccessAction(&Exit);
    QVERIFY(F.Show());
    TVeskRibbon* Core = F.Ribbon->core();
    QVERIFY(Core->AutoKeyTips());
    QStringList Triggered;
    for (QAction* A : {&Bold, &Bullets, &Strike, &Exit})
      QObject::connect(A, &QAction::triggered, [&Triggered, A] { Triggered << A->text(); });
    auto Press = [&F](const QList<Qt::Key>& Keys) {
      for (Qt::Key K : Keys) QTest::keyClick(&F.Window, K);
    };
    Press({Qt::Key_Alt, Qt::Key_H, Qt::Key_B});
    Press({Qt::Key_Alt, Qt::Key_H, Qt::Key_U});
    Press({Qt::Key_Alt, Qt::Key_H, Qt::Key_S});
    QCOMPARE(Triggered, (QStringList{"&Bold", "&Bullets", "Strike"}));
    QCOMPARE(Core->KeyTipLevel(), 0);
    // The tab "&Edit" keeps its E beside the quick-access "&Exit", which takes X.
    Press({Qt::Key_Alt, Qt::Key_E});
    QCOMPARE(Core->TabIndex(), 1);
    QCOMPARE(Core->KeyTipLevel(), 2);
    Press({Qt::Key_Escape, Qt::Key_X});
    QCOMPARE(Triggered.last(), QStringLiteral("&Exit"));
    QCOMPARE(Core->KeyTipLevel(), 0);
  }

  void checkableActionsAndExclusiveGroups() {
    Fixture F;
    QAction Ruler(QStringLiteral("Ruler"));
    // Ruler was never made checkable by hand; addCheckBox does that, or the click below could not
    // check it.
    auto* Box = F.Chunk->addCheckBox(&Ruler);
    QVERIFY(F.Show());
    QSignalSpy Triggered(&Ruler, &QAction::triggered);
    F.Click(Box);
    QVERIFY(Ruler.isChecked());
    QVERIFY(Box->Checked());
    QCOMPARE(Triggered.count(), 1);
    // The argument is the state after the click: true the first time, false the second.
    QCOMPARE(Triggered.at(0).at(0).toBool(), true);
    F.Click(Box);
    QVERIFY(!Ruler.isChecked());
    QCOMPARE(Triggered.at(1).at(0).toBool(), false);

    QActionGroup Align(nullptr);
    QAction Left(QStringLiteral("Left")), Centre(QStringLiteral("Centre"));
    for (QAction* A : {&Left, &Centre}) {
      A->setCheckable(true);
      Align.addAction(A);
    }
    Left.setChecked(true);
    // Left is already checked at this point, so the new item has to take over the state of the
    // action when it is placed and cannot wait for a change signal.
    auto* LeftItem = F.Chunk->addImageOnly(&Left);
    auto* CentreItem = F.Chunk->addImageOnly(&Centre);
    QVERIFY(LeftItem->Checked());
    QSignalSpy GroupTriggered(&Align, &QActionGroup::triggered);
    F.Click(CentreItem);
    QVERIFY(Centre.isChecked() && !Left.isChecked());
    QVERIFY(CentreItem->Checked() && !LeftItem->Checked());
    // The checked one stays checked when clicked again, and still triggers.
    F.Click(CentreItem);
    QVERIFY(Centre.isChecked() && CentreItem->Checked());
    QCOMPARE(GroupTriggered.count(), 2);
    // Checked in code, the items follow.
    Left.setChecked(true);
    QVERIFY(LeftItem->Checked() && !CentreItem->Checked());
  }

  void dropDownsOpenTheirMenus() {
    Fixture F;
    QAction Paste(QStringLiteral("Paste")), Special(QStringLiteral("Paste Special")), Styles(QStringLiteral("Styles"));
    QMenu Menu;
    Menu.addAction(&Special);
    QActionGroup Group(nullptr);
    QAction One(QStringLiteral("One")), Two(QStringLiteral("Two"));
    Group.addAction(&One);
    Group.addAction(&Two);
    auto* Split = F.Chunk->addSplit(&Paste, &Menu);
    auto* Whole = F.Chunk->addDropDown(&Styles, &Menu);
    QAction Pick(QStringLiteral("Pick"));
    auto* GroupSplit = F.Chunk->addSplit(&Pick, &Group, false);
    QVERIFY(F.Show());
    F.Ribbon->core()->Relayout();
    QSignalSpy Triggered(&Paste, &QAction::triggered);

    // Each drop-down opens a menu under its item; the test closes it from inside its loop.
    auto OpenedBy = [&](TVeskCustomRibbonItem* Item, QPoint At) {
      QStringList Seen;
      QTimer::singleShot(50, [&] {
        if (auto* Open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
          for (QAction* A : Open->actions()) Seen << A->text();
          const TRect R = Item->Events()->GetItemRect();
          const QPoint Below = F.Ribbon->core()->mapToGlobal(QPoint(R.Left, R.Bottom));
          if (qAbs(Open->pos().y() - Below.y()) > 2) Seen << QStringLiteral("not under the item");
          Open->close();
        }
      });
      QTest::mousePress(F.Ribbon->core(), Qt::LeftButton, {}, At);
      QTest::mouseRelease(F.Ribbon->core(), Qt::LeftButton, {}, At);
      return Seen;
    };
    TRect R = Split->Events()->GetItemRect();
    QCOMPARE(OpenedBy(Split, QPoint((R.Left + R.Right) / 2, R.Bottom - 5)), QStringList{"Paste Special"});
    QCOMPARE(Triggered.count(), 0);  // the drop part does not click
    QCOMPARE(OpenedBy(Whole, CentreOf(Whole)), QStringList{"Paste Special"});
    R = GroupSplit->Events()->GetItemRect();
    QCOMPARE(OpenedBy(GroupSplit, QPoint(R.Right - 3, (R.Top + R.Bottom) / 2)), (QStringList{"One", "Two"}));
    F.ClickTop(Split);  // the upper part clicks
    QCOMPARE(Triggered.count(), 1);

    // An action's own menu (QAction::setMenu), given before or after its item is made, drops
    // from the item's drop part; taken away, the item is a plain button again.
    QMenu Own;
    Own.addAction(QStringLiteral("Own"));
    QAction Before(QStringLiteral("Before")), After(QStringLiteral("After"));
    Before.setMenu(&Own);
    auto* BeforeItem = F.Chunk->addLarge(&Before);
    auto* AfterItem = F.Chunk->addSmall(&After);
    QVERIFY(!AfterItem->DropDown());
    After.setMenu(&Own);
    F.Ribbon->core()->Relayout();
    for (TVeskCustomRibbonItem* Item : {BeforeItem, AfterItem}) {
      QVERIFY(Item->DropDown() && Item->ComboPart());
      R = Item->Events()->GetComboRect();
      QCOMPARE(OpenedBy(Item, QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2)), QStringList{"Own"});
    }
    After.setMenu(nullptr);
    QVERIFY(!AfterItem->DropDown() && !AfterItem->ComboPart());
    // An item given a menu of its own keeps it.
    QAction Both(QStringLiteral("Both"));
    Both.setMenu(&Own);
    auto* BothItem = F.Chunk->addDropDown(&Both, &Menu);
    Both.setMenu(nullptr);
    QVERIFY(BothItem->DropDown());
    QCOMPARE(OpenedBy(BothItem, CentreOf(BothItem)), QStringList{"Paste Special"});
  }

  void deletingAnActionRemovesItsItems() {
    Fixture F;
    // On the heap, unlike Copy, so that it can be deleted while the ribbon still shows it in two
    // places.
    auto* Cut = new QAction(QStringLiteral("Cut"));
    QAction Copy(QStringLiteral("Copy"));
    F.Chunk->addSmall(Cut);
    auto* CopyItem = F.Chunk->addSmall(&Copy);
    F.Ribbon->addQuickAccessAction(Cut);
    delete Cut;
    QCOMPARE(F.Chunk->core()->ChildCount(), 1);
    QCOMPARE(F.Chunk->core()->GetItem(0), CopyItem);
    QCOMPARE(F.Ribbon->core()->Toolbar()->ChildCount(), 0);
    QCOMPARE(int(CopyItem->Row()), int(TItemRow::irFirst));
    QVERIFY(F.Show());
    F.Click(CopyItem);  // the ribbon goes on working
    // An item freed through the components lets go of its action.
    QSignalSpy Triggered(&Copy, &QAction::triggered);
    // After this the action must hold no link to the item; otherwise the change of text or the
    // trigger that follows would reach freed memory.
    CopyItem->Free();
    Copy.setText(QStringLiteral("Copy again"));
    Copy.trigger();
    QCOMPARE(Triggered.count(), 1);
  }

  void deletingTheWidgetFreesEverything() {
    QAction Paste(QStringLiteral("Paste"));
    // Counts the life of an item indirectly. The item's handler captures a copy, so the count is 2
    // while the item exists and falls to 1 when the item is destroyed together with its handler.
    auto Sentinel = std::make_shared<int>(0);
    QPointer<TVeskRibbon> Core;
    QPointer<RibbonChunk> Chunk;
    {
      auto* Ribbon = new RibbonWidget;
      Core = Ribbon->core();
      Chunk = Ribbon->addTab(QStringLiteral("Home"))->addChunk(QStringLiteral("Clipboard"));
      TVeskCustomRibbonItem* Item = Chunk->addLarge(&Paste);
      Item->OnMouseMove = [Sentinel](TObject*, TShiftState, int, int) {};
      Paste.setIcon(ColourIcon(Qt::red));
      QCOMPARE(Sentinel.use_count(), 2);
      delete Ribbon;
    }
    QVERIFY(!Core);
    QVERIFY(!Chunk);
    QCOMPARE(Sentinel.use_count(), 1);  // the item is gone
    // The action is the program's: it lives on, free of the ribbon.
    Paste.setText(QStringLiteral("Paste again"));
    Paste.setIcon(QIcon());
    // An empty list shows that no widget is still registered with the action.
    QVERIFY(Paste.associatedObjects().isEmpty());
  }

  void signalsOfTabsCollapseAndLaunchers() {
    Fixture F;
    RibbonTab* Second = F.Ribbon->addTab(QStringLiteral("Insert"));
    const int Context = F.Ribbon->addContext(QStringLiteral("Picture Tools"), QColor(200, 120, 40));
    RibbonTab* Format = F.Ribbon->addContextTab(QStringLiteral("Format"), Context);
    QCOMPARE(Format->core()->ContextIndex(), Context);
    QCOMPARE(F.Ribbon->core()->Tabs()->Contexts()->Items(Context)->Color(), QColorToColor(QColor(200, 120, 40)));
    QVERIFY_THROWS_EXCEPTION(Exception, F.Ribbon->addContextTab(QStringLiteral("Bad"), 5));
    QCOMPARE(F.Ribbon->tabCount(), 3);  // the bad one was not added
    QCOMPARE(F.Ribbon->tab(1), Second);

    QSignalSpy Stage(F.Ribbon, &RibbonWidget::collapseStageChanged);
    QSignalSpy Launcher(F.Ribbon, &RibbonWidget::launcherClicked);
    QSignalSpy ChunkLauncher(F.Chunk, &RibbonChunk::launcherClicked);
    QAction A[3];
    for (QAction& Each : A) {
      Each.setText(QStringLiteral("A long caption"));
      F.Chunk->addLarge(&Each);
    }
    RibbonChunk* Other = F.Ribbon->tab(0)->addChunk(QStringLiteral("Other"));
    QAction B(QStringLiteral("Another long caption"));
    Other->addLarge(&B);
    Other->setCollapsePriority(5);
    QCOMPARE(Other->collapsePriority(), 5);
    F.Chunk->setLauncherVisible(true);
    QVERIFY(F.Chunk->isLauncherVisible());
    QVERIFY(F.Show());
    QTRY_COMPARE(F.Chunk->stage(), 0);
    Stage.clear();
    // Narrower step by step until a chunk gives way: the one of the higher priority value.
    for (int Width = 800; Width > 100 && Stage.isEmpty(); Width -= 10) {
      F.Window.resize(Width, 160);
      QTRY_COMPARE(F.Ribbon->width(), Width);
      QCoreApplication::processEvents();
    }
    QVERIFY(!Stage.isEmpty());
    auto Announced = [&](RibbonChunk* Chunk) {
      return std::any_of(Stage.begin(), Stage.end(), [&](const QList<QVariant>& Args) {
        return qvariant_cast<RibbonChunk*>(Args.at(0)) == Chunk && Args.at(1).toInt() == Chunk->stage();
      });
    };
    QVERIFY(Other->stage() > 0);
    QVERIFY(Announced(Other));
    QVERIFY(Other->stage() >= F.Chunk->stage());
    F.Window.resize(120, 160);
    QTRY_VERIFY(F.Chunk->stage() > 0);
    QTRY_VERIFY(Announced(F.Chunk));
    F.Window.resize(800, 160);
    QTRY_COMPARE(F.Chunk->stage(), 0);

    F.Chunk->core()->OpenDialog();
    QCOMPARE(ChunkLauncher.count(), 1);
    QCOMPARE(Launcher.count(), 1);
    QCOMPARE(qvariant_cast<RibbonChunk*>(Launcher.at(0).at(0)), F.Chunk);
  }

  // The signal comes before the call or the event that changed the tab returns, and a slot may
  // change the tabs again; what the ribbon reads from its window's messages comes later.
  void currentChangedWhenTheTabChanges() {
    QWidget Window;
    auto* Ribbon = new RibbonWidget(&Window);
    Window.resize(600, 160);
    Ribbon->resize(600, 130);
    QSignalSpy Current(Ribbon, &RibbonWidget::currentChanged);
    QList<int> Seen;
    auto Announced = [&] {
      Seen.clear();
      for (const QList<QVariant>& Args : Current) Seen << Args.at(0).toInt();
      return Seen;
    };
    QCOMPARE(Ribbon->currentIndex(), -1);
    Ribbon->addTab(QStringLiteral("Home"));
    QCOMPARE(Announced(), QList<int>{0});  // the first tab became current
    Ribbon->addTab(QStringLiteral("Insert"));
    Ribbon->addTab(QStringLiteral("View"));
    Ribbon->setCurrentIndex(2);
    QCOMPARE(Announced(), (QList<int>{0, 2}));
    Ribbon->setCurrentIndex(7);  // no such tab: nothing changes
    Ribbon->setCurrentIndex(2);  // no change: no signal
    QCOMPARE(Current.count(), 2);

    // The property and its notifier, as bindings and Designer use them.
    const QMetaProperty Property = Ribbon->metaObject()->property(Ribbon->metaObject()->indexOfProperty("currentIndex"));
    QVERIFY(Property.hasNotifySignal());
    QCOMPARE(Property.notifySignal().name(), QByteArray("currentChanged"));
    QVERIFY(Ribbon->setProperty("currentIndex", 1));
    QCOMPARE(Ribbon->property("currentIndex").toInt(), 1);
    QCOMPARE(Announced().last(), 1);

    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
    TVeskRibbon* Core = Ribbon->core();
    Core->Relayout();
    // A click on a tab: announced by the time the press is handled.
    Current.clear();
    QTest::mouseClick(Core, Qt::LeftButton, {}, CentreOf(Core->Tabs()->GetItem(0)));
    QCOMPARE(Announced(), QList<int>{0});
    // A slot that moves on again, inside the signal: the second change comes too, in order.
    const QMetaObject::Connection Onward = connect(Ribbon, &RibbonWidget::currentChanged, Ribbon, [Ribbon](int Index) {
      if (Index == 2) Ribbon->setCurrentIndex(1);
    });
    const QPoint OverThird = CentreOf(Core->Tabs()->GetItem(2));
    QTest::mousePress(Core, Qt::LeftButton, {}, OverThird);
    QCOMPARE(Announced(), (QList<int>{0, 2, 1}));
    QCOMPARE(Ribbon->currentIndex(), 1);
    disconnect(Onward);
    QTest::mouseRelease(Core, Qt::LeftButton, {}, OverThird);
    Ribbon->setCurrentIndex(1);
    // An arrow key on the focused tab.
    Window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Window));
    Core->setFocus();
    QTRY_VERIFY(Core->hasFocus());
    QVERIFY(Core->SetFocusItem(Core->Tabs()->GetItem(1)));
    Current.clear();
    QTest::keyClick(Core, Qt::Key_Right);
    QCOMPARE(Ribbon->currentIndex(), 2);
    QCOMPARE(Announced(), QList<int>{2});
    Ribbon->setCurrentIndex(1);
    // The wheel over the tabs.
    Current.clear();
    const QPoint OverTabs = CentreOf(Core->Tabs()->GetItem(1));
    QCursor::setPos(Core->mapToGlobal(OverTabs));  // the ribbon turns tabs under the pointer
    QTest::mouseMove(Core, OverTabs);
    QWheelEvent Wheel(OverTabs, Core->mapToGlobal(OverTabs), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // The wheel is read through the window's messages, notch by notch: announced on the
    // event loop, as is a tab freed through the components.
    QApplication::sendEvent(Core, &Wheel);
    QCOMPARE(Ribbon->currentIndex(), 2);
    QCOMPARE(Current.count(), 0);
    QTRY_COMPARE(Announced(), QList<int>{2});
    Core->Tabs()->GetItem(2)->Free();
    QCOMPARE(Current.count(), 1);
    QTRY_COMPARE(Announced(), (QList<int>{2, 1}));
    QCoreApplication::processEvents();
    QCOMPARE(Current.count(), 2);  // once per change
  }

  void descriptionsWithHandlersBoundByName() {
    QTemporaryFile File;
    QVERIFY(File.open());
    // A shortcut is stored as the key code plus a modifier value: M is 77 and R is 82, and 16461
    // and 16466 both leave 16384 for Ctrl. Copy spells its handler in lower case on purpose, to
    // test that names match regardless of case.
    File.write("object Ribbon: TVeskRibbon\n"
               "  object Tabs: TVeskRibbonTabs\n"
               "    object HomeTab: TVeskRibbonTab\n"
               "      Caption = 'Home'\n"
               "      object Clipboard: TVeskRibbonChunk\n"
               "        Caption = 'Clipboard'\n"
               "        HasDialog = True\n"
               "        OnOpenDialog = ClipboardDialog\n"
               "        object Paste: TVeskRibbonItem\n"
               "          Caption = 'Paste'\n"
               "          Large = True\n"
               "          ShortCut = 16461\n"  // Ctrl+M
               "          OnClick = PasteClick\n"
               "        end\n"
               "        object Ruler: TVeskRibbonCheckBoxItem\n"
               "          Caption = 'Ruler'\n"
               "          ShortCut = 16466\n"  // Ctrl+R
               "          OnClick = RulerClick\n"
               "        end\n"
               "        object Copy: TVeskRibbonItem\n"
               "          Caption = 'Copy'\n"
               "          Row = irSecond\n"
               "          OnClick = pasteclick\n"
               "        end\n"
               "      end\n"
               "    end\n"
               "  end\n"
               "  object Toolbar: TVeskRibbonToolbar\n"
               "  end\n"
               "end\n");
    File.close();
    Fixture F;
    // Loading replaces the tabs and chunks, so F.Chunk must not be used in the rest of this test.
    QPointer<RibbonChunk> Old = F.Chunk;
    F.Ribbon->loadDescription(File.fileName());
    QVERIFY(!Old);  // the content before is gone
    QCOMPARE(F.Ribbon->tabCount(), 1);
    // Three names for four handler entries: pasteclick and PasteClick count as one.
    QCOMPARE(F.Ribbon->unboundHandlers(), (QStringList{"ClipboardDialog", "PasteClick", "RulerClick"}));
    QVERIFY_THROWS_EXCEPTION(Exception, F.Ribbon->requireAllBound());

    int Pasted = 0;
    F.Ribbon->bind(QStringLiteral("PASTECLICK"), [&] { ++Pasted; });
    QAction Ruler(QStringLiteral("Ruler"));
    Ruler.setCheckable(true);
    F.Ribbon->bind(QStringLiteral("RulerClick"), &Ruler);
    QCOMPARE(F.Ribbon->unboundHandlers(), QStringList{"ClipboardDialog"});

    QVERIFY(F.Show());
    auto* Paste = static_cast<TVeskCustomRibbonItem*>(F.Ribbon->core()->FindComponent(u"Paste"));
    auto* Copy = static_cast<TVeskCustomRibbonItem*>(F.Ribbon->core()->FindComponent(u"Copy"));
    auto* RulerItem = static_cast<TVeskCustomRibbonItem*>(F.Ribbon->core()->FindComponent(u"Ruler"));
    F.ClickTop(Paste);
    F.Click(Copy);
    // Paste and Copy share the handler, so one click on each makes two.
    QCOMPARE(Pasted, 2);
    QSignalSpy Toggled(&Ruler, &QAction::triggered);
    F.Click(RulerItem);
    QVERIFY(Ruler.isChecked());
    QCOMPARE(Toggled.count(), 1);
    // Items' shortcuts work in the window holding the widget; a key that the bound action
    // carries too is the action's, and triggers once.
    QTest::keyClick(&F.Window, Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(Pasted, 3);
    Ruler.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    F.Window.addAction(&Ruler);
    QTest::keyClick(&F.Window, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(Toggled.count(), 2);
    // The earlier click left Ruler checked, so one trigger unchecks it. If the item and the action
    // both answered the key, the second trigger would check it again.
    QVERIFY(!Ruler.isChecked());
    // An unbound handler does nothing, but the chunk's launcher still signals.
    RibbonChunk* Clipboard = F.Ribbon->findChunk(QStringLiteral("Clipboard"));
    QVERIFY(Clipboard);
    QSignalSpy Launcher(Clipboard, &RibbonChunk::launcherClicked);
    // Must be set up before the call that warns. It swallows one matching message, and the test
    // fails if that message never comes.
    QTest::ignoreMessage(QtWarningMsg, "RibbonWidget: no handler bound to ClipboardDialog (OnOpenDialog)");
    Clipboard->core()->OpenDialog();
    Clipboard->core()->OpenDialog();  // warned once
    QCOMPARE(Launcher.count(), 2);
    F.Ribbon->bind(QStringLiteral("ClipboardDialog"), [] {});
    // Throws while a name is unbound, as it did above; passing here means that the last binding
    // completed the set.
    F.Ribbon->requireAllBound();
  }

  // An item of a description bound to an action by its handler's name follows the action as an
  // item made from it does, both ways, and gets its own state back when the binding ends.
  void boundItemsFollowTheirActionBothWays() {
    QTemporaryFile File;
    QVERIFY(File.open());
    File.write("object Ribbon: TVeskRibbon\n"
               "  object Tabs: TVeskRibbonTabs\n"
               "    object HomeTab: TVeskRibbonTab\n"
               "      Caption = 'Home'\n"
               "      object Clipboard: TVeskRibbonChunk\n"
               "        Caption = 'Clipboard'\n"
               "        object Paste: TVeskRibbonItem\n"
               "          Caption = 'Paste'\n"
               "          KeyTag = 'P'\n"
               "          Large = True\n"
               "          ShortCut = 16461\n"  // Ctrl+M
               "          OnClick = PasteClick\n"
               "        end\n"
               "        object Cut: TVeskRibbonItem\n"
               "          Caption = 'Cut'\n"
               "        end\n"
               "        object Bold: TVeskRibbonItem\n"
               "          Caption = 'Bold'\n"
               "          AutoCheck = True\n"
               "          Row = irSecond\n"
               "          OnClick = BoldClick\n"
               "        end\n"
               "        object Copy: TVeskRibbonItem\n"
               "          Caption = 'Copy'\n"
               "          Row = irThird\n"
               "        end\n"
               "      end\n"
               "    end\n"
               "  end\n"
               "end\n");
    File.close();
    Fixture F;
    F.Ribbon->loadDescription(File.fileName());
    TVeskRibbon* Core = F.Ribbon->core();
    auto Item = [&F](const char16_t* Name) {
      return static_cast<TVeskCustomRibbonItem*>(F.Ribbon->core()->FindComponent(Name));
    };
    TVeskCustomRibbonItem* Chunk = Item(u"Clipboard");
    TVeskCustomRibbonItem* Bold = Item(u"Bold");

    // The action's state wins at once.
    QAction BoldAction(QStringLiteral("&Heavy"));
    BoldAction.setCheckable(true);
    BoldAction.setChecked(true);
    BoldAction.setEnabled(false);
    F.Ribbon->bind(QStringLiteral("BoldClick"), &BoldAction);
    QVERIFY(Bold->Checked());
    QVERIFY(!Bold->Enabled());
    QCOMPARE(Bold->Caption(), u"Heavy");
    QCOMPARE(Bold->KeyTag(), u"H");
    QVERIFY(!F.Ribbon->unboundHandlers().contains(QStringLiteral("BoldClick")));
    // And every change after.
    BoldAction.setEnabled(true);
    BoldAction.setChecked(false);
    QVERIFY(Bold->Enabled() && !Bold->Checked());
    BoldAction.setText(QStringLiteral("&Bold"));
    BoldAction.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    BoldAction.setToolTip(QStringLiteral("Bold (Ctrl+B)"));
    QCOMPARE(Bold->Caption(), u"Bold");
    QCOMPARE(int(Bold->ShortCut()), int(ShortCut('B', {TShiftStateFlag::ssCtrl})));
    QCOMPARE(Bold->SuperTooltip()->Caption(), u"Bold (Ctrl+B)");
    BoldAction.setIcon(ColourIcon(Qt::blue));
    QVERIFY(Bold->ImageIndex() >= 0);
    QCOMPARE(Bold->Images()->Pixmap(Bold->ImageIndex()).toImage().pixelColor(4, 4), QColor(Qt::blue));
    QMenu Menu;
    BoldAction.setMenu(&Menu);
    QVERIFY(Bold->DropDown() && Bold->ComboPart());
    BoldAction.setMenu(nullptr);
    QVERIFY(!Bold->DropDown());
    BoldAction.setVisible(false);
    QCOMPARE(Chunk->IndexOfItem(Bold), -1);
    BoldAction.setVisible(true);
    QCOMPARE(Chunk->IndexOfItem(Bold), 2);  // back in its place, after the unbound Cut

    // The item reaches the action, once, with no echo back.
    QVERIFY(F.Show());
    QSignalSpy Triggered(&BoldAction, &QAction::triggered);
    QSignalSpy Toggled(&BoldAction, &QAction::toggled);
    F.Click(Bold);
    QVERIFY(BoldAction.isChecked() && Bold->Checked());
    QCOMPARE(Triggered.count(), 1);
    QCOMPARE(Toggled.count(), 1);
    QTest::keyClick(&F.Window, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!BoldAction.isChecked() && !Bold->Checked());
    QCOMPARE(Triggered.count(), 2);

    // An action without text, shortcut or icon takes the item's text and shortcut; the item
    // keeps its own picture.
    TImageList* Own = TImageList::Create(Core);
    Own->AddIcon(ColourIcon(Qt::red));
    TVeskCustomRibbonItem* Paste = Item(u"Paste");
    Paste->SetImages(Own);
    Paste->SetImageIndex(0);
    auto* PasteAction = new QAction;
    F.Ribbon->bind(QStringLiteral("pasteclick"), PasteAction);
    QCOMPARE(PasteAction->text(), QStringLiteral("&Paste"));
    QCOMPARE(PasteAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    QCOMPARE(Paste->Images(), Own);
    QCOMPARE(Paste->ImageIndex(), 0);
    QSignalSpy Pasted(PasteAction, &QAction::triggered);
    F.ClickTop(Paste);
    QCOMPARE(Pasted.count(), 1);
    // The action goes, the item stays with its own picture and its handler's name.
    delete PasteAction;
    QCOMPARE(Chunk->IndexOfItem(Paste), 0);
    QCOMPARE(Paste->Images(), Own);
    QCOMPARE(F.Ribbon->unboundHandlers(), QStringList{"PasteClick"});

    // Bound to a function instead, the item leaves the action and calls the function.
    int Called = 0;
    F.Ribbon->bind(QStringLiteral("BoldClick"), [&] { ++Called; });
    BoldAction.setText(QStringLiteral("Strong"));
    QCOMPARE(Bold->Caption(), u"Bold");
    F.Click(Bold);
    QCOMPARE(Called, 1);
    QCOMPARE(Triggered.count(), 2);

    // A description read again: the actions bound before follow its items.
    F.Ribbon->bind(QStringLiteral("BoldClick"), &BoldAction);
    F.Ribbon->loadDescription(File.fileName());
    QCOMPARE(Item(u"Bold")->Caption(), u"Strong");
  }

  void badDescriptionsKeepTheRibbon() {
    QTemporaryFile File;
    QVERIFY(File.open());
    File.write("object Ribbon: TVeskRibbon\n  Width = 'wide'\nend\n");
    File.close();
    Fixture F;
    TVeskRibbon* Before = F.Ribbon->core();
    try {
      F.Ribbon->loadDescription(File.fileName());
      QFAIL("a bad description was read");
    } catch (const Exception& E) {
      QVERIFY2(QString::fromUtf8(E.what()).startsWith(File.fileName() + QStringLiteral(":2: ")), E.what());
    }
    QCOMPARE(F.Ribbon->core(), Before);
    QCOMPARE(F.Ribbon->tabCount(), 1);
    QVERIFY_THROWS_EXCEPTION(Exception, F.Ribbon->loadDescription(QStringLiteral("/nonexistent/ribbon.vrd")));
    QVERIFY_THROWS_EXCEPTION(Exception, F.Chunk->addLarge(nullptr));
    QVERIFY_THROWS_EXCEPTION(Exception, F.Ribbon->bind(QStringLiteral("PasteClick"), static_cast<QAction*>(nullptr)));
    QVERIFY_THROWS_EXCEPTION(Exception, F.Ribbon->bind(QStringLiteral("PasteClick"), std::function<void()>()));
  }

  // A ribbon given a base colour paints in a scheme of its own, its chunks' popups too; the
  // others keep the process-wide scheme, which stays the default.
  void colourSchemePerRibbon() {
    RibbonWidget::setDefaultBaseColor(QColor(40, 90, 160));
    Fixture Own, Other;
    QAction Wide[4];
    for (QAction& A : Wide) {
      A.setText(QStringLiteral("A long caption"));
      Own.Chunk->addLarge(&A);
    }
    QVERIFY(Own.Show());
    QVERIFY(Other.Show());
    auto Sample = [](QWidget* W) {
      const QImage Image = W->grab().toImage();
      return Image.pixelColor(Image.width() - 5, Image.height() - 5);
    };
    const QColor OtherBefore = Sample(Other.Ribbon);
    QVERIFY2(OtherBefore.blue() > OtherBefore.red(), qPrintable(OtherBefore.name()));

    QSignalSpy Changed(Own.Ribbon, &RibbonWidget::baseColorChanged);
    QVERIFY(!Own.Ribbon->baseColor().isValid());
    QVERIFY(Own.Ribbon->setProperty("baseColor", QColor(160, 60, 40)));
    QCOMPARE(Own.Ribbon->baseColor(), QColor(160, 60, 40));
    QCOMPARE(Changed.count(), 1);
    const QColor Reddish = Sample(Own.Ribbon);
    QVERIFY2(Reddish.red() > Reddish.blue(), qPrintable(Reddish.name()));
    QCOMPARE(Sample(Other.Ribbon), OtherBefore);

    // The process-wide scheme changes the others only.
    RibbonWidget::setDefaultBaseColor(QColor(60, 160, 40));
    const QColor Greenish = Sample(Other.Ribbon);
    QVERIFY2(Greenish.green() > Greenish.blue() && Greenish.green() > Greenish.red(), qPrintable(Greenish.name()));
    QCOMPARE(Sample(Own.Ribbon), Reddish);

    // So do its items' tooltips.
    QAction Plain(QStringLiteral("Plain"));
    Other.Chunk->addLarge(&Plain);
    auto TipOf = [](TVeskCustomRibbonItem* Item) {
      TVeskRibbonBase* Core = Item->GetRibbon();
      Core->SetShowHint(true);
      Core->Relayout();
      const QPoint At = CentreOf(Item);
      QCursor::setPos(Core->mapToGlobal(At));
      QHelpEvent Help(QEvent::ToolTip, At, Core->mapToGlobal(At));
      QCoreApplication::sendEvent(Core, &Help);
      QColor Colour;
      if (THintWindow* Tip = CurrentHintWindow()) {
        const QImage Image = Tip->grab().toImage();
        Colour = Image.pixelColor(Image.width() / 2, Image.height() - 4);
      }
      HideCurrentHint();
      return Colour;
    };
    const QColor OwnTip = TipOf(Own.Chunk->core()->GetItem(0)), OtherTip = TipOf(Other.Chunk->core()->GetItem(0));
    QVERIFY2(OwnTip.red() > OwnTip.green() && OwnTip.red() > OwnTip.blue(), qPrintable(OwnTip.name()));
    QVERIFY2(OtherTip.green() > OtherTip.red(), qPrintable(OtherTip.name()));

    // A collapsed chunk's popup of the ribbon paints in its scheme.
    RibbonChunk* Second = Own.Ribbon->tab(0)->addChunk(QStringLiteral("Second"));
    Second->addLarge(&Wide[0]);
    Own.Window.resize(60, 160);
    QTRY_VERIFY(Own.Chunk->core()->Collapsed);
    QColor InPopup;
    QTimer Poll;
    connect(&Poll, &QTimer::timeout, [&] {
      for (QWidget* W : QApplication::topLevelWidgets())
        if (auto* Popup = dynamic_cast<TVeskRibbonChunkPopup*>(W); Popup && Popup->isVisible()) {
          InPopup = Sample(Popup);
          Popup->ClosePopup();
        }
    });
    Poll.start(20);
    Own.Click(Own.Chunk->core());
    QTRY_VERIFY(InPopup.isValid());
    Poll.stop();
    QVERIFY2(InPopup.red() > InPopup.blue() && InPopup.red() > InPopup.green(), qPrintable(InPopup.name()));

    // Reset: the process-wide scheme again.
    Own.Ribbon->setProperty("baseColor", QVariant());
    QVERIFY(!Own.Ribbon->baseColor().isValid());
    QCOMPARE(Changed.count(), 2);
    Own.Window.resize(800, 160);
    QTRY_VERIFY(!Own.Chunk->core()->Collapsed);
    const QColor Back = Sample(Own.Ribbon);
    QVERIFY2(Back.green() > Back.red(), qPrintable(Back.name()));
    RibbonWidget::setDefaultBaseColor(QColor(114, 105, 152));  // the start-up scheme again
  }
  // A style sheet's background and font reach the ribbon; the rest of its looks is the scheme's.
  void styleSheetBackgroundAndFont() {
    Fixture F;
    QAction Paste(QStringLiteral("Paste"));
    F.Chunk->addLarge(&Paste);
    QVERIFY(F.Show());
    auto Corner = [&F] {
      const QImage Image = F.Ribbon->grab().toImage();
      return Image.pixelColor(Image.width() - 5, Image.height() - 5);
    };
    const QColor Before = Corner();
    F.Window.setStyleSheet(QStringLiteral("vesk--RibbonWidget { background: #00c000; font: 15pt \"DejaVu Sans\"; }"));
    QTRY_COMPARE(Corner(), QColor(0x00, 0xc0, 0x00));
    QCOMPARE(F.Ribbon->core()->Font()->Size(), 15);
    // Where no background is set, the scheme's shows again.
    F.Window.setStyleSheet(QStringLiteral("vesk--RibbonWidget { font: 9pt \"DejaVu Sans\"; }"));
    QTRY_COMPARE(Corner(), Before);
    QCOMPARE(F.Ribbon->core()->Font()->Size(), 9);
    // Over the ribbon's own scheme too.
    F.Ribbon->setBaseColor(QColor(160, 60, 40));
    F.Ribbon->setStyleSheet(QStringLiteral("background: rgb(0, 0, 200)"));
    QTRY_COMPARE(Corner(), QColor(0, 0, 200));
    F.Ribbon->setStyleSheet(QString());
    const QColor Own = Corner();
    QVERIFY2(Own.red() > Own.blue(), qPrintable(Own.name()));
  }

  // The scheme follows the application palette: light or dark by its window colour, from its
  // highlight until the program chooses a base colour, recoloured the moment the palette changes.
  void schemeFollowsThePalette() {
    const QPalette Original = QApplication::palette();
    TVeskRibbonColorsManager& Manager = ColorsManager();
    Manager.ResetDefaults();  // no base colour chosen
    auto Palette = [&](QColor Window, QColor Highlight) {
      QPalette P = Original;
      P.setColor(QPalette::Window, Window);
      P.setColor(QPalette::Highlight, Highlight);
      QApplication::setPalette(P);
    };
    auto Hue = [](uint32_t ARGB) { return QColor::fromRgb(ARGB & 0xFFFFFF).hsvHue(); };
    Palette(QColor(239, 239, 239), QColor(200, 40, 40));
    Fixture F;
    QVERIFY(F.Ribbon->followPalette());
    QVERIFY(F.Ribbon->property("followPalette").toBool());
    QCOMPARE(Manager.SchemeKind(), TColorSchemeKind::cskLight);
    QCOMPARE(Manager.ColorPalette[14] & 0xFFFFFF, 0xC82828u);  // the highlight is the base
    QVERIFY(F.Show());

    Palette(QColor(40, 40, 44), QColor(40, 120, 220));
    QCOMPARE(Manager.SchemeKind(), TColorSchemeKind::cskDark);
    QVERIFY(RelativeLuminance(clrPanelBackground) < 0.18);
    QVERIFY(RelativeLuminance(clrItemText) > 0.45);
    QVERIFY(std::abs(Hue(clrTabText) - 213) <= 6);
    const QImage Dark = F.Ribbon->grab().toImage();
    const QColor Panel = Dark.pixelColor(Dark.width() / 2, Dark.height() - 12);
    QVERIFY2(Panel.lightness() < 90, qPrintable(Panel.name()));

    // a base colour the program chose wins over the highlight, and keeps the dark scheme
    RibbonWidget::setDefaultBaseColor(QColor(30, 160, 60));
    QCOMPARE(Manager.SchemeKind(), TColorSchemeKind::cskDark);
    Palette(QColor(30, 30, 30), QColor(220, 40, 200));
    QVERIFY(std::abs(Hue(clrTabText) - QColor(30, 160, 60).hsvHue()) <= 6);

    // a ribbon's own scheme goes with the palette too
    F.Ribbon->setBaseColor(QColor(200, 100, 0));
    auto OwnPanel = [&] { return F.Ribbon->core()->ColorScheme()->Value("clrPanelBackground"); };
    QVERIFY(RelativeLuminance(OwnPanel()) < 0.18);
    Palette(QColor(235, 235, 235), QColor(220, 40, 200));
    QVERIFY(RelativeLuminance(OwnPanel()) > 0.3);
    Palette(QColor(30, 30, 30), QColor(220, 40, 200));
    QVERIFY(RelativeLuminance(OwnPanel()) < 0.18);
    F.Ribbon->resetBaseColor();

    // off: the light scheme of the chosen colour, and a palette change no longer recolours
    QSignalSpy Changed(F.Ribbon, &RibbonWidget::followPaletteChanged);
    F.Ribbon->setFollowPalette(false);
    F.Ribbon->setFollowPalette(false);
    QCOMPARE(Changed.count(), 1);
    QCOMPARE(Manager.SchemeKind(), TColorSchemeKind::cskLight);
    const uint32_t Light = clrPanelBackground;
    Palette(QColor(20, 20, 20), QColor(20, 20, 200));
    QCOMPARE(clrPanelBackground, Light);
    QCOMPARE(Manager.SchemeKind(), TColorSchemeKind::cskLight);

    // the core's ribbon keeps its look unless told: off by default
    TVeskRibbon* Core = TVeskRibbon::Create(nullptr);
    QVERIFY(!Core->FollowPalette());
    Core->Free();
    QApplication::setPalette(Original);
    RibbonWidget::setDefaultBaseColor(QColor(114, 105, 152));
  }
};

// Supplies main with a QApplication and runs the slots. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestQtLayer)
#include "tst_qt_layer.moc"
