// Lists in a real popup: at most MaxVisibleItems rows with a scroll bar, wheel and arrow-key
// scrolling, a click choosing the row, ItemIndex kept inside the rows, and the drawing hooks.
// VESK_XCB_TOO

#include <VeskRibbon/FormStream.h>
#include <VeskRibbon/TBXItems.h>
#include <VeskRibbon/TBXLists.h>
#include <VeskRibbon/TBXPopup.h>
#include "MenuRunner.h"
#include <VeskRibbon/VeskRibbon.h>

#include <QtTest>


using namespace vesk;
using namespace fixture;

namespace {

// Twenty strings, five rows at a time, above an "&Other" item.
struct TListFixture {
  // Form owns the menu and both items, and the destructor frees it alone. It must stay the first
  // member, because the initializers after it pass it as owner.
  TComponent* Form = TComponent::Create(nullptr);
  TTBXPopupMenu* Menu = TTBXPopupMenu::Create(Form);
  TTBXStringList* List = TTBXStringList::Create(Form);
  TTBXItem* Other = TTBXItem::Create(Form);
  QStringList Events;

  TListFixture() {
    for (int I = 0; I < 20; ++I) List->Strings()->Add(u"Row " + IntToStr(I));
    List->SetMaxVisibleItems(5);
    Menu->Items()->Add(List);
    Other->SetCaption(u"&Other");
    Menu->Items()->Add(Other);
    // The index is read when the event fires, so "change 5" also shows that ItemIndex was already
    // updated by then.
    List->OnChange = [this](TObject*) { Events << QString("change %1").arg(List->ItemIndex()); };
    List->OnClick = [this](TObject*) { Events << "click"; };
  }
  ~TListFixture() { Form->Free(); }

  // Needs an open menu, so this, Viewer and RowCentre are called only from inside the RunMenu
  // callbacks.
  TTBXPopupWindow* Window() const { return Menu->ActiveChain()->Windows(0); }
  TTBXCustomListViewer* Viewer() const {
    return static_cast<TTBXCustomListViewer*>(Window()->View()->Find(List));
  }
  // RowRect is relative to the viewer, so its origin in the window is added. Index counts from the
  // first string, not from the first visible row.
  QPoint RowCentre(int Index) const {
    const TRect B = Viewer()->BoundsRect();
    const TRect R = Viewer()->RowRect(Index);
    return QPoint(B.Left + (R.Left + R.Right) / 2, B.Top + (R.Top + R.Bottom) / 2);
  }
};


}  // namespace

class TstTbxList : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { InitializeRibbonSuite(); }

  void itemIndexStaysInsideTheRows() {
    TListFixture F;
    F.List->SetItemIndex(3);
    QCOMPARE(F.List->ItemIndex(), 3);
    F.List->SetItemIndex(20);
    // Valid rows are 0 to 19. An index of 20 clears the choice instead of being clamped to 19.
    QCOMPARE(F.List->ItemIndex(), -1);
    F.List->SetItemIndex(-7);
    QCOMPARE(F.List->ItemIndex(), -1);
    F.List->SetItemIndex(19);
    F.List->Strings()->Delete(19);  // the chosen row goes: nothing is chosen
    QCOMPARE(F.List->ItemIndex(), -1);
    F.List->SetMaxVisibleItems(0);
    QCOMPARE(F.List->MaxVisibleItems(), 1);
  }

  void scrollsPastMaxVisibleItems() {
    TListFixture F;
    // Values are collected while the menu is open and compared afterwards, as a failed check
    // inside the callback would leave only the callback. The starting values cannot pass those
    // checks.
    int Rows = 0, Height = 0, ItemH = 0, OffsetAfterWheel = -1, OffsetAfterKeys = -1, Hover = -1;
    bool ScrollBar = false;
    TTBCustomItem* Result = RunMenu(F.Menu, [&] {
      TTBXCustomListViewer* V = F.Viewer();
      Rows = V->VisibleRows();
      ItemH = V->ItemHeight();
      Height = V->BoundsRect().Height();
      ScrollBar = V->HasScrollBar();
      QTest::mouseMove(F.Window(), F.RowCentre(1));
      QTRY_COMPARE(V->HoverIndex(), 1);
      // An angle delta of -120 is one wheel notch towards the user, which scrolls three rows here.
      QWheelEvent Wheel(QPointF(F.RowCentre(1)), QPointF(F.Window()->mapToGlobal(F.RowCentre(1))), QPoint(),
                        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(F.Window(), &Wheel);
      OffsetAfterWheel = V->Offset();
      // The keys move the hot row and keep it in view.
      for (int I = 0; I < 8; ++I) QTest::keyClick(F.Window(), Qt::Key_Down);
      // Eight presses take the hot row from 1 to 9. With five rows in view, the last being 9, the
      // offset is 9 - 5 + 1 = 5.
      Hover = V->HoverIndex();
      OffsetAfterKeys = V->Offset();
      QTest::mouseMove(F.Window(), F.RowCentre(V->Offset()));
      // Clicks the top visible row, which is row 5 after the scrolling.
      QTest::mouseClick(F.Window(), Qt::LeftButton, {}, F.RowCentre(V->Offset()));
    });
    QCOMPARE(Rows, 5);
    QCOMPARE(Height, 5 * ItemH);
    QVERIFY(ScrollBar);
    QCOMPARE(OffsetAfterWheel, 3);
    QCOMPARE(Hover, 9);
    QCOMPARE(OffsetAfterKeys, 5);
    QCOMPARE(Result, F.List);
    QCOMPARE(F.List->ItemIndex(), 5);
    QCOMPARE(F.Events, QStringList({"change 5", "click"}));
  }

  void shortListHasNoScrollBarAndKeysPassOn() {
    TListFixture F;
    while (F.List->Strings()->Count() > 3) F.List->Strings()->Delete(3);
    // Starts as true so that the check fails if the callback never sets it.
    bool ScrollBar = true;
    int Rows = 0;
    TTBCustomItem* Result = RunMenu(F.Menu, [&] {
      ScrollBar = F.Viewer()->HasScrollBar();
      Rows = F.Viewer()->VisibleRows();
      for (int I = 0; I < 5; ++I) QTest::keyClick(F.Window(), Qt::Key_Down);  // list, 3 rows, Other
      QTest::keyClick(F.Window(), Qt::Key_Return);
    });
    QVERIFY(!ScrollBar);
    QCOMPARE(Rows, 3);
    QCOMPARE(Result, F.Other);
    // Moving through the rows with the keys chooses nothing, so neither event of the list fires.
    QVERIFY(F.Events.isEmpty());
  }

  void drawingHooks() {
    TListFixture F;
    F.List->SetItemIndex(2);
    QStringList Drawn;
    F.List->OnMeasureHeight = [](TObject*, TCanvas*, int& H) { H = 30; };
    F.List->OnDrawItem = [&](TObject*, TCanvas*, TRect R, int Index, int, bool& DrawDefault) {
      Drawn << QString("%1 %2").arg(Index).arg(R.Height());
      // Row 0 declines the default drawing, the others accept it. The hook is called for each
      // visible row either way.
      DrawDefault = Index != 0;
    };
    RunMenu(F.Menu, [&] {
      Drawn.clear();  // the window painted when it was shown
      // grab() paints the window at once, giving one entry for each of the five visible rows, at
      // the measured height of 30.
      F.Window()->grab();
    });
    QCOMPARE(Drawn, QStringList({"0 30", "1 30", "2 30", "3 30", "4 30"}));
  }

  void stringsRoundTrip() {
    // MaxVisibleItems may exceed the number of strings, and 22 must come back unchanged with only
    // two rows.
    const std::string Text =
        "object Menu: TTBXPopupMenu\n"
        "  object List1: TTBXStringList\n"
        "    ItemIndex = 1\n"
        "    MaxVisibleItems = 22\n"
        "    Strings.Strings = (\n"
        "      'Office'\n"
        "      'Grayscale')\n"
        "  end\n"
        "end\n";
    TComponent* Root = ReadComponentDescription(Text);
    auto* List = As<TTBXStringList>(Root->FindComponent(u"List1"));
    QCOMPARE(As<TTBXPopupMenu>(Root)->Items()->Items(0), List);
    QCOMPARE(List->Strings()->Count(), 2);
    // ItemIndex stands before the strings in the text, so it is read while the list is still
    // empty. It must survive until the rows exist and not fall back to -1.
    QCOMPARE(List->ItemIndex(), 1);
    QCOMPARE(WriteComponentDescription(Root), Text);
    Root->Free();
  }
};

QTEST_MAIN(TstTbxList)
#include "tst_tbxlist.moc"
