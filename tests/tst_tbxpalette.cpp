// Tool palettes and colour sets in a real popup: the hot cell follows the pointer and the arrow
// keys, a hot-cell change repaints just the two cells, a cell's hint shows in the suite's
// tooltip window, clicks go through OnCellClick with AllowChange, colour sets give names and
// colours, and clNone cells are skipped.
// VESK_XCB_TOO

#include <VeskRibbon/TBXItems.h>
#include <VeskRibbon/TBXPopup.h>
#include <VeskRibbon/TBXToolPals.h>
#include <VeskRibbon/Hints.h>
#include "MenuRunner.h"
#include "SavedColorSlots.h"
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskSuperTooltips.h>

#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>


using namespace vesk;
using namespace fixture;

namespace {

QString Q(const WideString& S) { return QString::fromStdU16String(S); }

// A popup window that records the areas it is asked to repaint and its size notices.
class TRecordingWindow : public TTBXPopupWindow {
public:
  using TTBXPopupWindow::TTBXPopupWindow;
  std::vector<TRect> Updates;
  std::vector<QSize> Sizes;
  void HostInvalidate(const TRect& R) override {
    Updates.push_back(R);
    TTBXPopupWindow::HostInvalidate(R);
  }
  void SizeChanged(int Width, int Height) override { Sizes.push_back(QSize(Width, Height)); }
};

class TRecordingRoot : public TTBXRootItem {
  VESK_COMPONENT(TRecordingRoot, TTBXRootItem)
public:
  TTBPopupWindowClass GetPopupWindowClass() const override { return PopupWindowClassOf<TRecordingWindow>(); }

protected:
  using TTBXRootItem::TTBXRootItem;
};
VESK_IMPLEMENT_COMPONENT(TRecordingRoot, TTBXRootItem, nullptr)

class TRecordingMenu : public TTBXPopupMenu {
  VESK_COMPONENT(TRecordingMenu, TTBXPopupMenu)
public:
  const TClassInfo& GetRootItemClass() const override { return TRecordingRoot::StaticClass(); }

protected:
  using TTBXPopupMenu::TTBXPopupMenu;
};
VESK_IMPLEMENT_COMPONENT(TRecordingMenu, TTBXPopupMenu, nullptr)

const char16_t* const Names[15] = {u"Yellow", u"Bright Green", u"Turquoise", u"Pink",   u"Blue",
                                   u"Red",    u"Dark Blue",    u"Teal",      u"Green",  u"Violet",
                                   u"Dark Red", u"Dark Yellow", u"Gray-50%", u"Gray-25%", u"Black"};
const TColor Colors[15] = {0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF00FF, 0xFF0000, 0x0000FF, 0x800000, 0x808000,
                           0x008000, 0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0, 0x000000};

// A 5 x 3 colour palette whose cell (2, 1) has no colour, above an "&Other" item.
struct TPaletteFixture {
  TComponent* Form = TComponent::Create(nullptr);
  TRecordingMenu* Menu = TRecordingMenu::Create(Form);
  TTBXColorSet* Set = TTBXColorSet::Create(Form);
  TTBXColorPalette* Palette = TTBXColorPalette::Create(Form);
  TTBXItem* Other = TTBXItem::Create(Form);
  QStringList Events;
  bool Allow = true;

  TPaletteFixture() {
    Set->SetColCount(5);
    Set->SetRowCount(3);
    Set->OnGetColorInfo = [](TObject*, int Col, int Row, TColor& Color, WideString& Name) {
      const int I = Col + 5 * Row;
      Color = I == 7 ? clNone : Colors[I];
      Name = Names[I];
    };
    Palette->SetColorSet(Set);
    Menu->Items()->Add(Palette);
    Other->SetCaption(u"&Other");
    Menu->Items()->Add(Other);
    Palette->OnCellClick = [this](TObject*, int& Col, int& Row, bool& AllowChange) {
      Events << QString("cell %1 %2").arg(Col).arg(Row);
      AllowChange = Allow;
    };
    Palette->OnChange = [this](TObject*) { Events << "change"; };
    Palette->OnClick = [this](TObject*) { Events << "click"; };
  }
  ~TPaletteFixture() { Form->Free(); }

  TRecordingWindow* Window() const { return static_cast<TRecordingWindow*>(Menu->ActiveChain()->Windows(0)); }
  TTBXToolViewer* Viewer() const { return static_cast<TTBXToolViewer*>(Window()->View()->Find(Palette)); }
  TRect CellRect(TTBCell Cell) const { return Viewer()->GetCellRect(Viewer()->BoundsRect(), Cell); }
  QPoint CellCentre(TTBCell Cell) const {
    const TRect R = CellRect(Cell);
    return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
  }
};


}  // namespace

class TstTbxPalette : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { InitializeRibbonSuite(); }

  void colourSetGivesNamesAndColours() {
    TPaletteFixture F;
    QCOMPARE(F.Set->GetColor(2, 2), TColor(0x808080));
    QCOMPARE(QString::fromStdU16String(F.Set->GetName(2, 2)), QString("Gray-50%"));
    QCOMPARE(F.Set->GetColor(5, 0), clNone);  // outside the grid: no handler call
    QCOMPARE(F.Palette->ColCount(), 5);
    QCOMPARE(F.Palette->RowCount(), 3);
    QCOMPARE(QString::fromStdU16String(F.Palette->GetCellHint({4, 2})), QString("Black"));
    QVERIFY(!F.Palette->IsCellVisible({2, 1}));
    QCOMPARE(QString::fromStdU16String(F.Palette->GetCellHint({2, 1})), QString());
    F.Palette->SetColor(0x808080);
    QCOMPARE(F.Palette->SelectedCell(), (TTBCell{2, 2}));
    F.Palette->SetColor(0x123456);  // no cell has it
    QCOMPARE(F.Palette->SelectedCell(), NoCell);
    // A palette of 0 columns is a palette of 1.
    auto* Plain = TTBXCustomToolPalette::Create(F.Form);
    Plain->SetColCount(0);
    Plain->SetRowCount(-5);
    QCOMPARE(Plain->ColCount(), 1);
    QCOMPARE(Plain->RowCount(), 1);
    // The colour set goes away: the palette forgets it.
    F.Set->Free();
    QCOMPARE(F.Palette->ColorSet(), nullptr);
    QCOMPARE(F.Palette->ColCount(), 1);
  }

  void hotCellFollowsPointerAndRepaintsTwoCells() {
    TPaletteFixture F;
    TTBCell HotA, HotB, HotNone;
    std::vector<TRect> Updates;
    std::vector<TRect> Expected;
    size_t SameCellUpdates = 99;
    RunMenu(F.Menu, [&] {
      TRecordingWindow* W = F.Window();
      QVERIFY(!W->Sizes.empty());  // the window heard its size
      QTest::mouseMove(W, F.CellCentre({1, 0}));
      QTRY_COMPARE(F.Viewer()->HotCell(), (TTBCell{1, 0}));
      HotA = F.Viewer()->HotCell();
      W->Updates.clear();
      QTest::mouseMove(W, F.CellCentre({1, 0}) + QPoint(1, 1));
      SameCellUpdates = W->Updates.size();
      QTest::mouseMove(W, F.CellCentre({3, 1}));
      QTRY_COMPARE(F.Viewer()->HotCell(), (TTBCell{3, 1}));
      HotB = F.Viewer()->HotCell();
      Updates = W->Updates;
      Expected = {F.CellRect({1, 0}), F.CellRect({3, 1})};
      // The cell without a colour is no cell.
      QTest::mouseMove(W, F.CellCentre({2, 1}));
      QTRY_COMPARE(F.Viewer()->HotCell(), NoCell);
      HotNone = F.Viewer()->HotCell();
    });
    QCOMPARE(HotA, (TTBCell{1, 0}));
    QCOMPARE(SameCellUpdates, size_t(0));
    QCOMPARE(HotB, (TTBCell{3, 1}));
    QCOMPARE(Updates.size(), size_t(2));
    QCOMPARE(Updates[0], Expected[0]);
    QCOMPARE(Updates[1], Expected[1]);
    QCOMPARE(HotNone, NoCell);
    QVERIFY(F.Events.isEmpty());
  }

  void hoveredCellShowsItsHintAsTooltip() {
    // In the suite's tooltip window and look (its background loud here), not Qt's plain one.
    test::TSavedColorSlots Saved;
    Saved.Save();
    clrTipBackTop = clrTipBackBottom = 0xFF00FF00;
    TPaletteFixture F;
    QString Shown, AfterMove;
    bool StaysInCell = false, Plain = true;
    QColor Back;
    const auto Tip = [] { return As<TVeskSuperTooltipWindow>(CurrentHintWindow()); };
    RunMenu(F.Menu, [&] {
      TRecordingWindow* W = F.Window();
      // The tooltip request the pointer's rest brings, over cell (4, 2) and then (0, 1).
      const auto Rest = [&](QPoint P) {
        QTest::mouseMove(W, P);
        QHelpEvent Help(QEvent::ToolTip, P, W->mapToGlobal(P));
        QCoreApplication::sendEvent(W, &Help);
      };
      Rest(F.CellCentre({4, 2}));
      QTRY_VERIFY(Tip());
      Shown = Q(Tip()->Title());
      Plain = QToolTip::isVisible();
      const QImage Picture = Tip()->grab().toImage();
      Back = Picture.pixelColor(3, Picture.height() / 2);
      Rest(F.CellCentre({0, 1}));
      QTRY_VERIFY(Tip() && Tip()->Title() == u"Red");
      AfterMove = Q(Tip()->Title());
      // The tip belongs to its cell: moving within it keeps the tip, leaving it hides it.
      QTest::mouseMove(W, F.CellCentre({0, 1}) + QPoint(1, 1));
      StaysInCell = Tip() != nullptr;
      // The empty cell (2, 1) has no hint: no tip there.
      Rest(F.CellCentre({2, 1}));
      QTRY_VERIFY(!CurrentHintWindow());
    });
    Saved.Restore();
    QCOMPARE(Shown, QString("Black"));
    QVERIFY(!Plain);
    QCOMPARE(Back, QColor(0, 255, 0));
    QCOMPARE(AfterMove, QString("Red"));
    QVERIFY(StaysInCell);
    QVERIFY(!CurrentHintWindow());  // gone with the menu
  }

  void cellClickAsksAllowChange_data() {
    QTest::addColumn<bool>("Allow");
    QTest::newRow("AllowChange false") << false;
    QTest::newRow("AllowChange true") << true;
  }
  void cellClickAsksAllowChange() {
    QFETCH(bool, Allow);
    TPaletteFixture F;
    F.Allow = Allow;
    TTBCustomItem* Result = RunMenu(F.Menu, [&] {
      QTest::mouseMove(F.Window(), F.CellCentre({4, 0}));
      QTest::mouseClick(F.Window(), Qt::LeftButton, {}, F.CellCentre({4, 0}));
    });
    QCOMPARE(Result, F.Palette);
    if (Allow) {
      QCOMPARE(F.Events, QStringList({"cell 4 0", "change", "click"}));
      QCOMPARE(F.Palette->SelectedCell(), (TTBCell{4, 0}));
      QCOMPARE(F.Palette->Color(), Colors[4]);
    } else {
      QCOMPARE(F.Events, QStringList({"cell 4 0", "click"}));
      QCOMPARE(F.Palette->SelectedCell(), NoCell);
    }
  }

  void clickBesideTheCellsKeepsTheMenuOpen() {
    TPaletteFixture F;
    bool Open = false;
    RunMenu(F.Menu, [&] {
      QTest::mouseClick(F.Window(), Qt::LeftButton, {}, F.CellCentre({2, 1}));  // no colour there
      Open = F.Menu->ActiveChain()->IsOpen();
    });
    QVERIFY(Open);
    QVERIFY(F.Events.isEmpty());
  }

  void theKeyboardCrossesFromGridToGridToTheNearestCell() {
    // A second 5-column palette below the first: Down from the first's last row lands on the
    // cell below in one key, and Up brings it back above.
    TPaletteFixture F;
    auto* Second = TTBXColorPalette::Create(F.Form);
    Second->SetColorSet(F.Set);
    F.Menu->Items()->Insert(1, Second);
    QList<TTBCell> Seen;
    TTBCustomItem* SelectedAfterDown = nullptr;
    RunMenu(F.Menu, [&] {
      QWidget* W = F.Window();
      auto* SecondViewer = static_cast<TTBXToolViewer*>(F.Window()->View()->Find(Second));
      QTest::keyClick(W, Qt::Key_Down);  // the first palette, (0, 0)
      for (int I = 0; I < 3; ++I) QTest::keyClick(W, Qt::Key_Right);  // (3, 0)
      QTest::keyClick(W, Qt::Key_Down);
      QTest::keyClick(W, Qt::Key_Down);  // (3, 2)
      Seen << F.Viewer()->HotCell();
      QTest::keyClick(W, Qt::Key_Down);  // into the second palette
      SelectedAfterDown = F.Window()->View()->Selected()->Item();
      Seen << SecondViewer->HotCell();
      QTest::keyClick(W, Qt::Key_Right);  // (4, 0)
      QTest::keyClick(W, Qt::Key_Up);     // back up: the first palette's last row
      Seen << F.Viewer()->HotCell();
      QTest::keyClick(W, Qt::Key_Escape);
    });
    QCOMPARE(SelectedAfterDown, Second);
    QCOMPARE(Seen, QList<TTBCell>({{3, 2}, {3, 0}, {4, 2}}));
  }

  void arrowKeysMoveTheHotCell() {
    TPaletteFixture F;
    QList<TTBCell> Seen;
    TTBCustomItem* Selected = nullptr;
    TTBCustomItem* Result = RunMenu(F.Menu, [&] {
      QWidget* W = F.Window();
      QTest::keyClick(W, Qt::Key_Down);  // selects the palette, on its first cell
      Seen << F.Viewer()->HotCell();
      QTest::keyClick(W, Qt::Key_Down);
      Seen << F.Viewer()->HotCell();
      QTest::keyClick(W, Qt::Key_Right);  // (1, 1), then over the empty (2, 1) to (3, 1)
      QTest::keyClick(W, Qt::Key_Right);
      Seen << F.Viewer()->HotCell();
      QTest::keyClick(W, Qt::Key_Down);
      QTest::keyClick(W, Qt::Key_Down);  // past the last row: on to the next item
      Seen << F.Viewer()->HotCell();
      Selected = F.Window()->View()->Selected()->Item();
      QTest::keyClick(W, Qt::Key_Up);  // back to the palette, on its last cell
      Seen << F.Viewer()->HotCell();
      QTest::keyClick(W, Qt::Key_Left);
      Seen << F.Viewer()->HotCell();
      QTest::keyClick(W, Qt::Key_Return);
    });
    QCOMPARE(Seen, QList<TTBCell>({{0, 0}, {0, 1}, {3, 1}, NoCell, {4, 2}, {3, 2}}));
    QCOMPARE(Selected, F.Other);
    QCOMPARE(Result, F.Palette);
    QCOMPARE(F.Palette->SelectedCell(), (TTBCell{3, 2}));
  }
};

QTEST_MAIN(TstTbxPalette)
#include "tst_tbxpalette.moc"
