// The ribbon minimised and its panel, with real windows: the height and size hint shrinking to
// the tab strip, a tab's press opening its chunks in a panel placed where they show on the
// ribbon and painted as there, every way the panel closes (a command, Escape, a press
// elsewhere, its tab again), the ways to toggle (double click, Ctrl+F1, the arrow button),
// the signal; and the saved state of the ribbon and of RibbonWidget.
// VESK_XCB_TOO

#include "SavedColorSlots.h"
#include <VeskRibbon/FormStream.h>
#include <VeskRibbon/RibbonWidget.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonItems.h>
#include <VeskRibbon/vskTBXItems.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonKeyTips.h>
#include <VeskRibbon/VeskRibbonMetrics.h>
#include <VeskRibbon/VeskRibbonTabPopup.h>

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryFile>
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

// Home (Clipboard: Paste) and View (Show: Ruler); the toolbar holds Save, Undo, Redo.
const char* const Description =
    "object Ribbon: TVeskRibbon\n"
    "  Width = 600\n"
    "  Height = 115\n"
    "  object Tabs: TVeskRibbonTabs\n"
    "    object Home: TVeskRibbonTab\n"
    "      Caption = 'Home'\n"
    "      object Clipboard: TVeskRibbonChunk\n"
    "        Caption = 'Clipboard'\n"
    "        object Paste: TVeskRibbonItem\n"
    "          Caption = 'Paste'\n"
    "          Large = True\n"
    "        end\n"
    "      end\n"
    "    end\n"
    "    object View: TVeskRibbonTab\n"
    "      Caption = 'View'\n"
    "      object Show: TVeskRibbonChunk\n"
    "        Caption = 'Show'\n"
    "        object Ruler: TVeskRibbonCheckBoxItem\n"
    "          Caption = 'Ruler'\n"
    "        end\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "  object Toolbar: TVeskRibbonToolbar\n"
    "    object Save: TVeskRibbonToolItem\n"
    "      Caption = 'Save'\n"
    "    end\n"
    "    object Undo: TVeskRibbonToolItem\n"
    "      Caption = 'Undo'\n"
    "    end\n"
    "    object Redo: TVeskRibbonToolItem\n"
    "      Caption = 'Redo'\n"
    "    end\n"
    "  end\n"
    "end\n";

/// What the layout computed, as text: the ribbon's size, state and every rectangle.
QString LayoutOf(TVeskRibbon* R) {
  R->Relayout();
  QString Out = QStringLiteral("%1x%2 tab %3 minimized %4\n").arg(R->Width()).arg(R->Height()).arg(R->TabIndex()).arg(R->Minimized());
  auto Rect = [](const TVeskCustomRibbonItem* I) {
    const TVeskCustomRibbonItemMetrics* M = I->Metrics();
    return QStringLiteral("%1 %2,%3 %4x%5\n").arg(QString::fromStdU16String(I->Name())).arg(M->Left).arg(M->Top).arg(M->Width).arg(M->Height);
  };
  for (int K = 0; K < R->Toolbar()->ChildCount(); ++K) Out += Rect(R->Toolbar()->GetItem(K));
  for (int K = 0; K < R->Tabs()->ChildCount(); ++K) Out += Rect(R->Tabs()->GetItem(K));
  if (const TVeskCustomRibbonTab* Tab = R->RibbonMetrics()->CurrentTab())
    for (int C = 0; C < Tab->ChildCount(); ++C) {
      Out += Rect(Tab->GetItem(C));
      for (int K = 0; K < Tab->GetItem(C)->ChildCount(); ++K) Out += Rect(Tab->GetItem(C)->GetItem(K));
    }
  return Out;
}

/// A RibbonWidget that read Description, shown in a window of its own.
struct Described {
  QWidget Window;
  RibbonWidget* Ribbon = new RibbonWidget;
  TvskResizeList* List = nullptr;
  explicit Described(const QString& Path) {
    auto* Layout = new QVBoxLayout(&Window);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(Ribbon);
    Layout->addStretch();
    Ribbon->loadDescription(Path);
    // A resize list of the ribbon's, as a drop-down of it would hold.
    List = TvskResizeList::Create(Ribbon->core());
    List->SetName(u"Styles");
    Window.resize(600, 300);
  }
  TVeskRibbon* Core() const { return Ribbon->core(); }
  bool Show() {
    Window.show();
    return QTest::qWaitForWindowExposed(&Window);
  }
};

/// Counts the layout passes that place the toolbar.
class TCountingMetrics : public TVeskRibbonMetrics {
  VESK_CLASS(TCountingMetrics, TVeskRibbonMetrics)
public:
  using TVeskRibbonMetrics::TVeskRibbonMetrics;
  void Measure(TRibbonLayoutParts Parts, TCanvas* Canvas) override {
    if (Parts.Contains(TRibbonLayoutPart::lpToolbar)) ++Passes;
    TVeskRibbonMetrics::Measure(Parts, Canvas);
  }
  int Passes = 0;
};
VESK_IMPLEMENT_CLASS(TCountingMetrics, TVeskRibbonMetrics, nullptr)

class TCountingRibbon : public TVeskRibbon {
  VESK_COMPONENT(TCountingRibbon, TVeskRibbon)
public:
  TVeskRibbonMetricsClass GetRibbonMetricsClass() const override {
    return &CreateRibbonCompanion<TCountingMetrics, TVeskRibbonMetrics>;
  }
  int Passes() const { return static_cast<TCountingMetrics*>(RibbonMetrics())->Passes; }

protected:
  using TVeskRibbon::TVeskRibbon;
};
VESK_IMPLEMENT_COMPONENT(TCountingRibbon, TVeskRibbon, nullptr)

QByteArray Bytes(std::initializer_list<int> B) {
  QByteArray Out;
  for (int V : B) Out.append(char(V));
  return Out;
}

/// State with Record appended and the length after the magic and version made to hold it.
QByteArray WithRecord(QByteArray State, const QByteArray& Record) {
  State.append(Record);
  const uint32_t Body = uint32_t(State.size() - 10);
  for (int K = 0; K < 4; ++K) State[6 + K] = char(Body >> (8 * K));
  return State;
}

}  // namespace

class TestRibbonState : public QObject {
  Q_OBJECT
  test::TSavedColorSlots Colors;
  QTemporaryFile File;

private slots:
  void initTestCase() {
    // The colour slots saved for each test are the scheme's, not the slots before start-up.
    InitializeRibbonSuite();
    QVERIFY(File.open());
    File.write(Description);
    File.close();
  }
  void init() { Colors.Save(); }
  void cleanup() { Colors.Restore(); }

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
    // The pointer rests away from the ribbon and the panel, which would light what it is over.
    QCursor::setPos(QPoint(1500, 1100));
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

  void aMinimisedDescriptionKeepsTheHeightItComesBackTo() {
    QTemporaryFile Minimised;
    QVERIFY(Minimised.open());
    Minimised.write(QByteArray(Description).replace("  Height = 115\n", "  Height = 140\n  Minimized = True\n"));
    Minimised.close();
    Described D(Minimised.fileName());
    QVERIFY(D.Core()->Minimized());
    QCOMPARE(D.Core()->Height(), TVeskRibbonBase::MinimizedHeight);
    // Written back as it was read.
    const std::string Text = WriteComponentDescription(D.Core());
    QVERIFY(Text.find("  Height = 140\n") != std::string::npos);
    QVERIFY(Text.find("  Minimized = True\n") != std::string::npos);
    D.Ribbon->setMinimized(false);
    QCOMPARE(D.Core()->Height(), 140);
  }

  void theHeightBeforeMinimisingComesBack() {
    Fixture F;
    F.Core()->SetHeight(140);
    F.Ribbon->setMinimized(true);
    QCOMPARE(F.Core()->ExpandedHeight(), 140);
    F.Ribbon->setMinimized(false);
    QCOMPARE(F.Core()->Height(), 140);
  }

  void aStateRestoredIntoANewRibbonLaysItOutAsBefore() {
    QByteArray State;
    QString Before;
    {
      Described A(File.fileName());
      QVERIFY(A.Show());
      TVeskRibbon* R = A.Core();
      R->Toolbar()->MoveItem(2, 0);  // Redo, Save, Undo
      // The user puts Paste between Redo and Save.
      TVeskCustomRibbonItem* Paste = R->Tabs()->GetItem(0)->GetItem(0)->GetItem(0);
      QCOMPARE(Paste->Name(), u"Paste");
      R->AddToQuickAccess(Paste, 1);
      A.Ribbon->setCurrentIndex(1);
      A.List->SetMaxVisibleItems(5);
      A.List->SetMinWidth(230);
      A.Ribbon->setBaseColor(QColor(0x99, 0x66, 0x33));
      A.Ribbon->setMinimized(true);
      QTRY_COMPARE(A.Ribbon->height(), TVeskRibbonBase::MinimizedHeight);
      // The panel pops open and closes again.
      bool Opened = false;
      QTimer::singleShot(0, [&] {
        QTRY_VERIFY(OpenPanel());
        Opened = true;
        QTest::keyClick(OpenPanel(), Qt::Key_Escape);
      });
      const QPoint Tab = CentreOf(R->Tabs()->GetItem(1)->Metrics()->GetBoundsRect());
      QTest::mouseClick(R, Qt::LeftButton, {}, Tab);
      QTRY_VERIFY(Opened);
      QTRY_VERIFY(!OpenPanel());
      State = A.Ribbon->saveState();
      Before = LayoutOf(R);
    }
    Colors.Restore();
    Described B(File.fileName());
    QVERIFY(B.Show());
    QVERIFY(LayoutOf(B.Core()) != Before);
    QVERIFY(B.Ribbon->restoreState(State));
    QCOMPARE(LayoutOf(B.Core()), Before);
    TVeskCustomRibbonItem* Copy = B.Core()->Toolbar()->GetItem(1);
    QCOMPARE(B.Core()->QuickAccessOriginal(Copy), B.Core()->Tabs()->GetItem(0)->GetItem(0)->GetItem(0));
    QCOMPARE(Copy->Caption(), u"Paste");
    QVERIFY(B.Ribbon->isMinimized());
    QCOMPARE(B.List->MaxVisibleItems(), 5);
    QCOMPARE(B.List->MinWidth(), 230);
    QCOMPARE(B.Ribbon->baseColor(), QColor(0x99, 0x66, 0x33));
    QVERIFY(B.Core()->ColorScheme());
    // And it saves what it restored.
    QCOMPARE(B.Ribbon->saveState(), State);
  }

  void aDamagedStateRestoresWhatItCan_data() {
    QTest::addColumn<QByteArray>("State");
    QTest::addColumn<bool>("Minimized");  // restored before the damage
    // A state saved from the ribbon minimised: magic, version, then the records.
    Described A(File.fileName());
    A.Ribbon->setMinimized(true);
    const QByteArray Good = A.Ribbon->saveState();
    QVERIFY(Good.startsWith("VRBS"));
    // The records: toolbar items (tag 1), toolbar place (2), minimised (3), ...
    const int Minimised = Good.indexOf(Bytes({3, 1, 0, 0, 0}));
    QVERIFY(Minimised > 0);
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("another magic") << QByteArray("VRBX").append(Good.mid(4)) << false;
    QTest::newRow("another version: its known records restore")
        << QByteArray(Good).replace(4, 2, Bytes({2, 0})) << true;
    QTest::newRow("cut inside a record") << Good.left(Good.size() - 1) << true;
    QTest::newRow("grown past its length") << QByteArray(Good).append(Bytes({3, 1, 0, 0, 0, 0})) << true;
    QTest::newRow("a record's length past the end") << WithRecord(Good, Bytes({4, 0xFF, 0xFF, 0xFF, 0xFF, 'x'})) << true;
    QTest::newRow("a minimised flag of 7") << QByteArray(Good).replace(Minimised + 5, 1, Bytes({7})) << false;
    QTest::newRow("a tab that no longer exists")
        << WithRecord(Good, Bytes({4, 9, 0, 0, 0, 5, 0, 0, 0}).append("Gone!")) << true;
    QTest::newRow("a toolbar item that no longer exists")
        << WithRecord(Good, Bytes({1, 13, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0}).append("Print")) << true;
    QTest::newRow("a toolbar item named twice")
        << WithRecord(Good, Bytes({1, 20, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0}).append("Undo").append(Bytes({4, 0, 0, 0})).append("Undo"))
        << true;
    QTest::newRow("a name longer than its record") << WithRecord(Good, Bytes({4, 5, 0, 0, 0, 0x40, 0, 0, 0, 'x'})) << true;
    QTest::newRow("a count of names past the record")
        << WithRecord(Good, Bytes({1, 4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F})) << true;
    QTest::newRow("a record this version does not know") << WithRecord(Good, Bytes({99, 0, 0, 0, 0})) << true;
    QTest::newRow("a copy of an item that no longer exists")
        << WithRecord(Good, Bytes({7, 16, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0}).append("Gone").append(Bytes({0, 0, 0, 0}))) << true;
    QTest::newRow("a copy of a tab")
        << WithRecord(Good, Bytes({7, 16, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0}).append("Home").append(Bytes({0, 0, 0, 0}))) << true;
    QTest::newRow("the toolbar below the ribbon") << WithRecord(Good, Bytes({2, 1, 0, 0, 0, 1})) << true;
    QTest::newRow("a resize list that no longer exists")
        << WithRecord(Good, Bytes({6, 20, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0}).append("Gone").append(Bytes({4, 0, 0, 0, 9, 0, 0, 0})))
        << true;
    QTest::newRow("a resize list of no rows")
        << WithRecord(Good, Bytes({6, 22, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0, 0}).append("Styles").append(Bytes({0, 0, 0, 0, 9, 0, 0, 0})))
        << true;
  }
  void aDamagedStateRestoresWhatItCan() {
    QFETCH(QByteArray, State);
    QFETCH(bool, Minimized);
    Described B(File.fileName());
    {
      // The same records whole restore: what fails below is the damage.
      Described Whole(File.fileName());
      Whole.Ribbon->setMinimized(true);
      QVERIFY(B.Ribbon->restoreState(WithRecord(Whole.Ribbon->saveState(), Bytes({6, 22, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0, 0}).append("Styles").append(Bytes({4, 0, 0, 0, 9, 0, 0, 0})))));
      QCOMPARE(B.List->MaxVisibleItems(), 4);
      B.Ribbon->setMinimized(false);
    }
    const QString Order = LayoutOf(B.Core()).section('\n', 1, 3);
    QVERIFY(!B.Ribbon->restoreState(State));
    QCOMPARE(B.Ribbon->isMinimized(), Minimized);
    // The toolbar keeps its items, whatever the state named.
    QCOMPARE(B.Core()->Toolbar()->ChildCount(), 3);
    if (!Minimized) QCOMPARE(LayoutOf(B.Core()).section('\n', 1, 3), Order);
  }

  void everyCutOfAStateIsRefused() {
    Described A(File.fileName());
    A.Core()->Toolbar()->MoveItem(2, 0);
    A.Ribbon->setCurrentIndex(1);
    const QByteArray Good = A.Ribbon->saveState();
    for (int N = 0; N < Good.size(); ++N) {
      Described B(File.fileName());
      QVERIFY2(!B.Ribbon->restoreState(Good.left(N)), qPrintable(QString::number(N)));
    }
    Described B(File.fileName());
    QVERIFY(B.Ribbon->restoreState(Good));
  }

  void theQtLayerKeepsToolbarItemsByTheirActionsNames() {
    auto Make = [](RibbonWidget& W, std::vector<std::unique_ptr<QAction>>& Actions, bool Reversed) {
      W.addTab(QStringLiteral("Home"))->addChunk(QStringLiteral("Edit"));
      for (int K = 0; K < 3; ++K) {
        const int N = Reversed ? 2 - K : K;
        Actions.push_back(std::make_unique<QAction>(QStringLiteral("Tool %1").arg(N)));
        Actions.back()->setObjectName(QStringLiteral("tool%1").arg(N));
        W.addQuickAccessAction(Actions.back().get());
      }
    };
    std::vector<std::unique_ptr<QAction>> ActionsA, ActionsB;
    RibbonWidget A, B;
    Make(A, ActionsA, true);
    Make(B, ActionsB, false);
    QVERIFY(B.restoreState(A.saveState()));
    for (int K = 0; K < 3; ++K)
      QCOMPARE(B.core()->Toolbar()->GetItem(K)->Caption(), A.core()->Toolbar()->GetItem(K)->Caption());
  }

  void restoringAFiftyItemToolbarIsOneLayoutPass() {
    auto Make = [](TComponent* Form, bool Reversed) {
      auto* R = TCountingRibbon::Create(Form);
      R->SetBounds(0, 0, 2000, 115);
      for (int K = 0; K < 50; ++K) {
        auto* Item = TVeskRibbonToolItem::Create(Form);
        Item->SetName(u"Tool" + IntToStr(Reversed ? 49 - K : K));
        Item->SetCaption(u"T");
        R->Toolbar()->AddChild(Item);
      }
      R->Relayout();
      return R;
    };
    TComponent* FormA = TComponent::Create(nullptr);
    TComponent* FormB = TComponent::Create(nullptr);
    TCountingRibbon* A = Make(FormA, true);
    A->SetMinimized(true);
    TCountingRibbon* B = Make(FormB, false);
    const int Before = B->Passes();
    QVERIFY(B->RestoreState(A->SaveState()));
    QCOMPARE(B->Passes() - Before, 1);
    QCOMPARE(B->Toolbar()->GetItem(0)->Name(), u"Tool49");
    QCOMPARE(B->Toolbar()->GetItem(49)->Name(), u"Tool0");
    QVERIFY(B->Minimized());
    FormA->Free();
    FormB->Free();
  }
};

QTEST_MAIN(TestRibbonState)
#include "tst_qt_ribbonstate.moc"
