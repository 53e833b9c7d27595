// The ribbon minimised and its panel, with real windows: the height and size hint shrinking to
// the tab strip, a tab's press opening its chunks in a panel placed where they show on the
// ribbon and painted as there, every way the panel closes (a command, Escape, a press
// elsewhere, its tab again), the ways to toggle (double click, Ctrl+F1, the arrow button),
// the signal; and the saved state of the ribbon and of RibbonWidget.
// VESK_XCB_TOO

#include <VeskRibbon/RibbonWidget.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonKeyTips.h>
#include <VeskRibbon/VeskRibbonMetrics.h>
#include <VeskRibbon/VeskRibbonTabPopup.h>

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>
#include <deque>
#include <functional>

using namespace vesk;

namespace {

/// The panel on screen, or nullptr.
TVeskRibbonTabPopup* OpenPanel() {
  for (QWidget* W : QApplication::topLevelWidgets())
    if (auto* P = dynamic_cast<TVeskRibbonTabPopup*>(W); P && P->isVisible()) return P;
  return nullptr;
}

QPoint CentreOf(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

// Home (Clipboard: Paste, Cut; Font: Bold) and View (Show: Ruler), in a window with room below.
struct Fixture {
  QWidget Window;
  RibbonWidget* Ribbon = new RibbonWidget;
  QAction Paste{QStringLiteral("Paste")}, Cut{QStringLiteral("Cut")}, Bold{QStringLiteral("Bold")},
      Ruler{QStringLiteral("Ruler")};
  QWidget* Below = new QWidget;
  /// Run one by one while the panel is open, each once its loop waits for input.
  std::deque<std::function<void(TVeskRibbonTabPopup*)>> WhileOpen;
  QTimer Pump;

  Fixture() {
    auto* Layout = new QVBoxLayout(&Window);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->addWidget(Ribbon);
    Layout->addWidget(Below, 1);
    RibbonChunk* Clipboard = Ribbon->addTab(QStringLiteral("Home"))->addChunk(QStringLiteral("Clipboard"));
    Clipboard->addLarge(&Paste);
    Clipboard->addSmall(&Cut);
    Ribbon->tab(0)->addChunk(QStringLiteral("Font"))->addSmall(&Bold);
    Ribbon->addTab(QStringLiteral("View"))->addChunk(QStringLiteral("Show"))->addLarge(&Ruler);
    Window.resize(700, 300);
    QObject::connect(&Pump, &QTimer::timeout, [this] {
      TVeskRibbonTabPopup* P = OpenPanel();
      if (!P || WhileOpen.empty()) return;
      auto Step = std::move(WhileOpen.front());
      WhileOpen.pop_front();
      Step(P);
    });
    Pump.start(5);
  }
  bool Show() {
    Window.show();
    Window.activateWindow();
    return QTest::qWaitForWindowActive(&Window);
  }
  TVeskRibbon* Core() const { return Ribbon->core(); }
  /// Minimises the ribbon and waits for the window's layout to follow.
  bool Minimise() {
    Ribbon->setMinimized(true);
    return QTest::qWaitFor([this] { return Ribbon->height() == TVeskRibbonBase::MinimizedHeight; });
  }
  TVeskCustomRibbonItem* Tab(int K) const { return Core()->Tabs()->GetItem(K); }
  TVeskCustomRibbonItem* ItemOf(QAction* A) const {
    for (int T = 0; T < Core()->Tabs()->ChildCount(); ++T)
      for (int C = 0; C < Tab(T)->ChildCount(); ++C)
        for (int K = 0; K < Tab(T)->GetItem(C)->ChildCount(); ++K)
          if (TVeskCustomRibbonItem* I = Tab(T)->GetItem(C)->GetItem(K); I->Caption() == A->text().toStdU16String())
            return I;
    return nullptr;
  }
  // Input goes to the window under the global point (the panel's where it shows), as a real
  // pointer's would.
  static QWidget* At(QPoint Global, QWidget* Fallback, QPoint& Local) {
    QWidget* W = Fallback;
    if (TVeskRibbonTabPopup* P = OpenPanel(); P && P->geometry().contains(Global)) W = P;
    Local = W->mapFromGlobal(Global);
    return W;
  }
  void ClickGlobal(QPoint Global, QWidget* Fallback, bool Double = false) {
    QPoint Local;
    QWidget* W = At(Global, Fallback, Local);
    QTest::mouseMove(W, Local);
    if (Double) QTest::mouseDClick(W, Qt::LeftButton, {}, Local);
    else QTest::mouseClick(W, Qt::LeftButton, {}, Local);
  }
  /// A click at a point in ribbon pixels, which may be on the panel.
  void ClickRibbon(QPoint P) { ClickGlobal(Core()->mapToGlobal(P), Core()); }
  void ClickTab(int K) { ClickRibbon(CentreOf(Tab(K)->Metrics()->GetBoundsRect())); }
  /// A click on an item where it shows (in chunks, ribbon pixels).
  void ClickItem(QAction* A) { ClickRibbon(CentreOf(ItemOf(A)->Events()->GetItemRect())); }
};

}  // namespace

class TestRibbonState : public QObject {
  Q_OBJECT

private slots:
  void minimisingShrinksToTheStripAndBack() {
    Fixture F;
    QVERIFY(F.Show());
    QSignalSpy Changed(F.Ribbon, &RibbonWidget::minimizedChanged);
    const int Expanded = F.Core()->Height();
    const int HintExpanded = F.Ribbon->sizeHint().height();
    F.Ribbon->setMinimized(true);
    QVERIFY(F.Ribbon->isMinimized());
    QCOMPARE(F.Core()->Height(), TVeskRibbonBase::MinimizedHeight);
    QCOMPARE(Changed.count(), 1);
    QCOMPARE(Changed.at(0).at(0).toBool(), true);
    // The layout around it follows: the widget below moves up.
    QTRY_COMPARE(F.Ribbon->height(), TVeskRibbonBase::MinimizedHeight);
    QVERIFY(F.Ribbon->sizeHint().height() < HintExpanded);
    QTRY_COMPARE(F.Below->y(), TVeskRibbonBase::MinimizedHeight);
    // Its chunks are gone from the ribbon: no focus stop, nothing painted below the strip.
    for (TVeskCustomRibbonItem* Stop : F.Core()->FocusStops()) QCOMPARE(Stop->GetItemKind(), TRibbonItemKind::ikTab);
    F.Ribbon->setMinimized(true);  // no change, no signal
    QCOMPARE(Changed.count(), 1);
    F.Ribbon->setMinimized(false);
    QCOMPARE(F.Core()->Height(), Expanded);
    QTRY_COMPARE(F.Below->y(), Expanded);
    QCOMPARE(Changed.count(), 2);
    QCOMPARE(Changed.at(1).at(0).toBool(), false);
    QCOMPARE(F.Ribbon->property("minimized").toBool(), false);
  }

  void aTabsPressShowsItsChunksInAPanel_data() {
    QTest::addColumn<QString>("Close");
    QTest::newRow("a command clicked in it runs and closes it") << "command";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("a press below the ribbon") << "outside";
    QTest::newRow("its tab pressed again") << "tab";
    QTest::newRow("another tab pressed opens that tab's") << "other tab";
  }
  void aTabsPressShowsItsChunksInAPanel() {
    QFETCH(QString, Close);
    Fixture F;
    QVERIFY(F.Show());
    QVERIFY(F.Minimise());
    QSignalSpy Pasted(&F.Paste, &QAction::triggered);
    QRect Geometry;
    TVeskCustomRibbonTab* Current = nullptr;
    bool Joined = false;
    F.WhileOpen.push_back([&](TVeskRibbonTabPopup* P) {
      Geometry = P->geometry();
      Current = F.Core()->RibbonMetrics()->CurrentTab();
      Joined = F.Core()->TabPopup() == P;
      if (Close == "command") F.ClickItem(&F.Paste);
      else if (Close == "escape") QTest::keyClick(P, Qt::Key_Escape);
      else if (Close == "outside") F.ClickGlobal(F.Below->mapToGlobal(QPoint(300, 250)), F.Below);
      else if (Close == "tab") F.ClickTab(0);
      else F.ClickTab(1);
    });
    if (Close == "other tab")
      F.WhileOpen.push_back([&](TVeskRibbonTabPopup*) {
        QCOMPARE(F.Core()->TabIndex(), 1);
        QTest::keyClick(OpenPanel(), Qt::Key_Escape);
      });
    F.ClickTab(0);
    QTRY_VERIFY(F.WhileOpen.empty());
    QTRY_VERIFY(!OpenPanel());
    QVERIFY(Joined);
    QCOMPARE(Current, F.Tab(0));
    // Just below the tab strip, as wide as the ribbon, down to where the expanded ribbon ends.
    const QPoint Origin = F.Core()->mapToGlobal(QPoint(0, TVeskRibbonTabPopup::Origin));
    QCOMPARE(Geometry, QRect(Origin, QSize(F.Core()->Width(), TVeskRibbonBase::MinHeightWithStrip - TVeskRibbonTabPopup::Origin)));
    QCOMPARE(Pasted.count(), Close == "command" ? 1 : 0);
    QCOMPARE(F.Core()->TabPopup(), nullptr);
    QVERIFY(F.Ribbon->isMinimized());
    QCOMPARE(F.Core()->Height(), TVeskRibbonBase::MinimizedHeight);
  }

  void aTabsKeyTipOpensThePanelWithItsItemsTips() {
    Fixture F;
    QVERIFY(F.Show());
    QVERIFY(F.Minimise());
    QSignalSpy Pasted(&F.Paste, &QAction::triggered);
    QTest::keyClick(&F.Window, Qt::Key_Alt);
    QCOMPARE(F.Core()->KeyTipLevel(), 1);
    const WideString TabTag = F.Tab(0)->KeyTipWindow()->KeyText;
    bool TipOnPanel = false;
    int Level = 0;
    F.WhileOpen.push_back([&](TVeskRibbonTabPopup* P) {
      Level = F.Core()->KeyTipLevel();
      // The item's tip shows over the panel, where the item is.
      TVeskRibbonKeyTip* Tip = F.ItemOf(&F.Paste)->KeyTipWindow();
      TipOnPanel = Tip && Tip->isVisible() && P->geometry().intersects(Tip->geometry());
      const WideString Tag = F.ItemOf(&F.Paste)->KeyTipWindow()->KeyText;
      for (char16_t C : Tag) QTest::keyClick(P, char(C));
    });
    for (char16_t C : TabTag) QTest::keyClick(&F.Window, char(C));
    QTRY_VERIFY(F.WhileOpen.empty());
    QTRY_VERIFY(!OpenPanel());
    QCOMPARE(Level, 2);
    QVERIFY(TipOnPanel);
    QCOMPARE(Pasted.count(), 1);
    QCOMPARE(F.Core()->KeyTipLevel(), 0);
  }

  void thePanelShowsTheChunksAsTheRibbonDoes() {
    Fixture F;
    QVERIFY(F.Show());
    const QImage Whole = F.Core()->grab().toImage();
    QVERIFY(F.Minimise());
    QImage Shown;
    F.WhileOpen.push_back([&](TVeskRibbonTabPopup* P) {
      Shown = P->grab().toImage();
      QTest::keyClick(P, Qt::Key_Escape);
    });
    F.ClickTab(0);
    QTRY_VERIFY(!OpenPanel());
    QVERIFY(!Shown.isNull());
    // Below the panel's top edge (where the tab joins it) every pixel is the expanded ribbon's.
    const int Ratio = int(Whole.devicePixelRatio());
    const int From = (TVeskRibbonTabPopup::Origin + 1) * Ratio;
    const QImage A = Whole.copy(0, From, Whole.width(), Whole.height() - From);
    const QImage B = Shown.copy(0, Ratio, Shown.width(), Shown.height() - Ratio);
    QCOMPARE(B.size(), A.size());
    // The panel's gradient may round one step apart where the origin moved.
    int Off = 0;
    for (int Y = 0; Y < A.height(); ++Y)
      for (int X = 0; X < A.width(); ++X) {
        const QColor Ca = A.pixelColor(X, Y), Cb = B.pixelColor(X, Y);
        if (std::abs(Ca.red() - Cb.red()) > 1 || std::abs(Ca.green() - Cb.green()) > 1 || std::abs(Ca.blue() - Cb.blue()) > 1)
          ++Off;
      }
    QCOMPARE(Off, 0);
  }

  void doubleClickCtrlF1AndTheArrowToggle_data() {
    QTest::addColumn<QString>("Way");
    QTest::newRow("double click on a tab") << "double";
    QTest::newRow("Ctrl+F1") << "key";
    QTest::newRow("the arrow at the strip's end") << "arrow";
  }
  void doubleClickCtrlF1AndTheArrowToggle() {
    QFETCH(QString, Way);
    Fixture F;
    F.Core()->SetShowMinimizeButton(true);
    QVERIFY(F.Show());
    QSignalSpy Changed(F.Ribbon, &RibbonWidget::minimizedChanged);
    auto Toggle = [&] {
      if (Way == "double") {
        F.ClickGlobal(F.Core()->mapToGlobal(CentreOf(F.Tab(1)->Metrics()->GetBoundsRect())), F.Core(), true);
      } else if (Way == "key") {
        QTest::keyClick(&F.Window, Qt::Key_F1, Qt::ControlModifier);
      } else {
        F.ClickRibbon(CentreOf(F.Core()->MinimizeButtonRect()));
      }
    };
    Toggle();
    QTRY_VERIFY(F.Ribbon->isMinimized());
    QVERIFY(!OpenPanel());
    Toggle();
    QTRY_VERIFY(!F.Ribbon->isMinimized());
    QCOMPARE(Changed.count(), 2);
    QCOMPARE(F.Core()->Height(), TVeskRibbonBase::MinHeightWithStrip);
  }

  void theArrowButtonTakesItsRoomFromTheToolbar() {
    Fixture F;
    QAction Save(QStringLiteral("Save"));
    TVeskCustomRibbonItem* Tool = F.Ribbon->addQuickAccessAction(&Save);
    F.Core()->Relayout();
    const int Right = Tool->Metrics()->Right();
    F.Core()->SetShowMinimizeButton(true);
    const TRect Button = F.Core()->MinimizeButtonRect();
    QCOMPARE(Button.Right, F.Core()->Width() - 1);
    QCOMPARE(Tool->Metrics()->Right(), Right - TVeskRibbonBase::MinimizeButtonWidth);
    QVERIFY(Tool->Metrics()->Right() <= Button.Left);
  }

  void theHeightBeforeMinimisingComesBack() {
    Fixture F;
    F.Core()->SetHeight(140);
    F.Ribbon->setMinimized(true);
    QCOMPARE(F.Core()->ExpandedHeight(), 140);
    F.Ribbon->setMinimized(false);
    QCOMPARE(F.Core()->Height(), 140);
  }
};

QTEST_MAIN(TestRibbonState)
#include "tst_qt_ribbonstate.moc"
