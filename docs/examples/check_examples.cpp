// Runs the guide's examples as a program would and checks that they made what the guide says.
#include <VeskRibbon/RibbonWidget.h>

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>

vesk::RibbonWidget* addRibbon(QMainWindow& Window);
vesk::RibbonWidget* addRibbonFromFile(QMainWindow& Window, const QString& Path);
void addItemKinds(vesk::RibbonWidget& Ribbon, QWidget& Owner);
void colourRibbons(vesk::RibbonWidget& Main, vesk::RibbonWidget& Tool);
void addKeyboardItems(vesk::RibbonWidget& Ribbon, QObject& Owner);

class CheckExamples : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void gettingStarted() {
    QMainWindow Window;
    vesk::RibbonWidget* Ribbon = addRibbon(Window);
    QCOMPARE(Ribbon->tabCount(), 2);
    QCOMPARE(Ribbon->tab(0)->chunk(0)->core()->ChildCount(), 3);
    QCOMPARE(Ribbon->core()->Toolbar()->ChildCount(), 1);
    Ribbon->setCurrentIndex(1);
    QCOMPARE(Window.statusBar()->currentMessage(), QString("Tab 1"));
  }

  void fromDescription() {
    QMainWindow Window;
    vesk::RibbonWidget* Ribbon = addRibbonFromFile(Window, VESK_DOCS_EXAMPLES "/notes.vrd");
    QVERIFY(Ribbon->unboundHandlers().isEmpty());
    auto* Ruler = static_cast<vesk::TVeskCustomRibbonItem*>(Ribbon->core()->FindComponent(u"Ruler"));
    QVERIFY(Ruler);
    auto* RulerAction = Window.findChild<QAction*>();
    QVERIFY(RulerAction && !RulerAction->isChecked());
    Ruler->Click();  // the check box checks, and the action it is bound to with it
    QVERIFY(RulerAction->isChecked());
    auto* Paste = static_cast<vesk::TVeskCustomRibbonItem*>(Ribbon->core()->FindComponent(u"Paste"));
    Paste->Click();
    QCOMPARE(Window.statusBar()->currentMessage(), QString("Pasted"));
  }

  void itemKinds() {
    QMainWindow Window;
    auto* Ribbon = new vesk::RibbonWidget(&Window);
    addItemKinds(*Ribbon, Window);
    vesk::RibbonTab* Insert = Ribbon->tab(0);
    QCOMPARE(Insert->chunkCount(), 3);
    vesk::RibbonChunk* Fields = Insert->chunk(2);
    QVERIFY(Fields->isLauncherVisible());
    QCOMPARE(Fields->collapsePriority(), 1);
    auto* Edit = Ribbon->findChild<QLineEdit*>();
    QVERIFY(Edit);
    QVERIFY(Fields->fieldOf(Edit));
  }

  void colours() {
    vesk::RibbonWidget Main, Tool;
    colourRibbons(Main, Tool);
    QCOMPARE(Tool.baseColor(), QColor(40, 110, 70));
    QVERIFY(!Main.baseColor().isValid());  // shows the process-wide scheme
  }

  void keyTips() {
    QMainWindow Window;
    auto* Ribbon = new vesk::RibbonWidget(&Window);
    addKeyboardItems(*Ribbon, Window);
    vesk::TVeskCustomRibbonItem* Chunk = Ribbon->tab(0)->chunk(0)->core();
    QCOMPARE(Chunk->ChildCount(), 3);
    QCOMPARE(QString::fromStdU16String(Chunk->GetItem(0)->EffectiveKeyTag()).toUpper(), QString("B"));
    QCOMPARE(QString::fromStdU16String(Chunk->GetItem(1)->EffectiveKeyTag()).toUpper(), QString("U"));
  }
};

QTEST_MAIN(CheckExamples)
#include "check_examples.moc"
