// Popup menus as a user drives them: real popup windows opened against a rectangle, hot
// tracking, keys, mnemonics, submenus, clicks inside and outside, nested modal loops.
// VESK_XCB_TOO

#include <VeskRibbon/FormStream.h>
#include <VeskRibbon/StdCtrls.h>
#include <VeskRibbon/TBXEditItems.h>
#include <VeskRibbon/TBXItems.h>
#include <VeskRibbon/TBXPopup.h>
#include "MenuRunner.h"
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/TBXVeskRibbonTheme.h>
#include <VeskRibbon/VeskRibbonColors.h>

#include <QtTest>


using namespace vesk;
using namespace fixture;

// Drives real popup windows through a shared fixture and checks where they open, what they select
// and which item they report as chosen. Most tests build a TMenuFixture and hand RunMenu a script,
// which acts on the menu while it is open; RunMenu then returns the chosen item, or nullptr when
// nothing was chosen. Anything read from a window or its view is copied into locals inside the
// script, because the chain of windows belongs to the open menu. Comparisons after RunMenu then
// use those locals, the result and the names collected in Clicks. Theme tests also change global
// colours or the current theme and have to put them back for the tests that follow.
Q_DECLARE_METATYPE(vesk::TRect)

namespace {

// Owner and Parent play different parts: Owner is the component the item is created under and
// freed with, Parent is the item whose list shows it. The fixture passes Form as Owner throughout,
// even for Alpha and Beta, which sit inside More.
template <class T>
T* Make(TComponent* Owner, const char16_t* Name, const char16_t* Caption, TTBCustomItem* Parent) {
  T* Item = T::Create(Owner);
  Item->SetName(Name);
  Item->SetCaption(Caption);
  Parent->Add(Item);
  return Item;
}

// A menu of: &Open, a separator, &Disabled (disabled), &Save, &More > (&Alpha, &Beta as radio
// items), E&xit; every click is counted by item name.
struct TMenuFixture {
  // Form has to stay the first member: members are initialised in declaration order, and the
  // initialisers of Menu and Group use it as their owner.
  TComponent* Form = TComponent::Create(nullptr);
  TTBXPopupMenu* Menu = TTBXPopupMenu::Create(Form);
  TTBGroupItem* Group = TTBGroupItem::Create(Form);
  TTBXItem *Open, *Disabled, *Save, *Exit, *Alpha, *Beta;
  TTBXSubmenuItem* More;
  QStringList Clicks;

  TMenuFixture() {
    Group->SetName(u"Group");
    TTBCustomItem* Root = Menu->Items();
    Open = Make<TTBXItem>(Form, u"Open", u"&Open", Root);
    auto* Sep = TTBXSeparatorItem::Create(Form);
    Root->Add(Sep);
    Disabled = Make<TTBXItem>(Form, u"Disabled", u"&Disabled", Root);
    Disabled->SetEnabled(false);
    Save = Make<TTBXItem>(Form, u"Save", u"&Save", Root);
    Save->SetShortCut(scCtrl | 'S');
    More = Make<TTBXSubmenuItem>(Form, u"More", u"&More", Root);
    Alpha = Make<TTBXItem>(Form, u"Alpha", u"&Alpha", More);
    Beta = Make<TTBXItem>(Form, u"Beta", u"&Beta", More);
    // Both items share group index 1, so checking one unchecks the other. Alpha starts checked,
    // which lets a click on Beta show both halves of the change.
    for (TTBXItem* R : {Alpha, Beta}) {
      R->SetGroupIndex(1);
      R->SetAutoCheck(true);
      R->SetRadioItem(true);
    }
    Alpha->SetChecked(true);
    Exit = Make<TTBXItem>(Form, u"Exit", u"E&xit", Root);
    // Each handler keeps the fixture's address in order to reach Clicks, so a fixture must not be
    // copied or moved. More gets no handler here; a test that wants its clicks installs one.
    for (TTBXItem* I : {Open, Disabled, Save, Exit, Alpha, Beta})
      I->OnClick = [this, I](TObject*) { Clicks << QString::fromStdU16String(I->Name()); };
  }
  ~TMenuFixture() { Form->Free(); }

  // Valid from inside a script. There the chain can still be asked IsOpen() after the last window
  // was closed, but once the menu has finished there is no active chain, so Window, Selected and
  // Centre must not be used then.
  TTBPopupChain* Chain() const { return Menu->ActiveChain(); }
  TTBXPopupWindow* Window(int I) const { return Chain()->Windows(I); }
  TTBCustomItem* Selected(int I) const {
    TTBItemViewer* V = Window(I)->View()->Selected();
    return V ? V->Item() : nullptr;
  }
  // The point is relative to the popup window, as QTest's mouse functions expect. The parameter
  // hides the method of the same name, hence the explicit this. Item must be shown in that window,
  // since the result of Find is used unchecked.
  QPoint Centre(int Window, TTBCustomItem* Item) const {
    const TRect R = this->Window(Window)->View()->Find(Item)->BoundsRect();
    return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
  }
};

// The work area is asked for on the first call, from within a running test, and kept for the rest
// of the run.
const TRect& Area() {
  static const TRect A = MonitorWorkArea({0, 0});
  return A;
}

// Sends the key to the deepest open window, so with a submenu open the submenu gets it. When Text
// is given, its first character is typed and QtKey is ignored; callers pass 0 for it.
void Key(TTBXPopupMenu* Menu, int QtKey, const char* Text = nullptr) {
  TTBPopupChain* Chain = Menu->ActiveChain();
  QWidget* W = Chain->Deepest();
  if (Text) QTest::keyClick(W, Text[0]);
  else QTest::keyClick(W, Qt::Key(QtKey));
}

}  // namespace

class TstTbxPopup : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { InitializeRibbonSuite(); }

  void aComboDropsAListAtLeastAsWideAsItsFieldAndNoEmptyOne() {
    TComponent* Form = TComponent::Create(nullptr);
    auto* Combo = TTBXComboBoxItem::Create(Form);
    Combo->Strings()->Add(u"a");
    const TRect A = MonitorWorkArea({0, 0});
    const TRect Field = Bounds(A.Left + 20, A.Top + 20, 300, 22);
    auto Drop = [&](int& Width) {
      TTBPopupChain Chain;
      Width = -1;
      QTimer Look;  // goes with this call, also when no menu opens
      Look.setSingleShot(true);
      QObject::connect(&Look, &QTimer::timeout, [&] {
        if (Chain.WindowCount() > 0) Width = Chain.Windows(0)->width();
        Chain.CloseAll(nullptr);
      });
      Look.start(0);
      Chain.Run(Combo, Field);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return Chain.Showed();
    };
    int Width = 0;
    QVERIFY(Drop(Width));
    QCOMPARE(Width, 300);
    // No rows: nothing opens.
    Combo->Strings()->Clear();
    QVERIFY(!Drop(Width));
    QCOMPARE(Width, -1);
    Form->Free();
  }

  // TRect can serve as a column type because it is declared as a metatype above. Every row is
  // placed in an area of 800 by 600, whatever the real screen is.
  void placementRules_data() {
    QTest::addColumn<TRect>("Opener");
    QTest::addColumn<QSize>("Size");
    QTest::addColumn<bool>("Submenu");
    QTest::addColumn<QPoint>("Expected");
    QTest::newRow("below") << Rect(100, 100, 160, 122) << QSize(120, 200) << false << QPoint(100, 122);
    // Below, the menu would end at 582 + 200 = 782, past 600, so it goes above the opener: 560 -
    // 200 = 360.
    QTest::newRow("above near the bottom") << Rect(100, 560, 160, 582) << QSize(120, 200) << false << QPoint(100, 360);
    // From 750 the menu would reach 870, so its left edge moves back to 800 - 120 = 680 while it
    // stays below the opener.
    QTest::newRow("moved left near the right") << Rect(750, 100, 790, 122) << QSize(120, 200) << false
                                               << QPoint(680, 122);
    // 590 pixels fit neither under 272 nor over 250, so the bottom is aligned with the area: 600 -
    // 590 = 10.
    QTest::newRow("taller than both sides: kept on the area") << Rect(100, 250, 160, 272) << QSize(120, 590) << false
                                                          << QPoint(100, 10);
    QTest::newRow("submenu right") << Rect(100, 100, 220, 122) << QSize(120, 200) << true << QPoint(220, 100);
    // On the right the submenu would end at 720 + 120 = 840, so it goes to the left of its opener:
    // 600 - 120 = 480.
    QTest::newRow("submenu flipped left") << Rect(600, 100, 720, 122) << QSize(120, 200) << true << QPoint(480, 100);
    // Only the vertical position gives way here: 500 + 200 exceeds 600, so the top becomes 600 -
    // 200 = 400 and the submenu stays at the opener's right edge.
    QTest::newRow("submenu moved up") << Rect(100, 500, 220, 522) << QSize(120, 200) << true << QPoint(220, 400);
  }
  void placementRules() {
    QFETCH(TRect, Opener);
    QFETCH(QSize, Size);
    QFETCH(bool, Submenu);
    QFETCH(QPoint, Expected);
    const TPoint P = CalcPopupPosition(Opener, {Size.width(), Size.height()}, Rect(0, 0, 800, 600), Submenu);
    QCOMPARE(QPoint(P.X, P.Y), Expected);
  }

  void opensAgainstRectangleOnWorkArea_data() {
    QTest::addColumn<int>("Case");
    QTest::newRow("below") << 0;
    QTest::newRow("above near the bottom of the work area") << 1;
    QTest::newRow("moved left near the right edge") << 2;
  }
  void opensAgainstRectangleOnWorkArea() {
    QFETCH(int, Case);
    TMenuFixture F;
    const TRect A = Area();
    // Case 1 leaves 10 pixels under the opener, and case 2 puts its left edge 20 pixels from the
    // right border, so in both the preferred place has no room.
    const TRect Opener = Case == 0   ? Bounds(A.Left + 30, A.Top + 40, 70, 20)
                         : Case == 1 ? Bounds(A.Left + 30, A.Bottom - 30, 70, 20)
                                     : Bounds(A.Right - 20, A.Top + 40, 15, 20);
    QRect Geometry;
    RunMenu(F.Menu, Opener, [&] {
      Geometry = F.Window(0)->geometry();
      Key(F.Menu, Qt::Key_Escape);
    });
    // The rectangle stays empty unless the script ran, so this also proves that the menu opened.
    QVERIFY(!Geometry.isEmpty());
    switch (Case) {
      case 0:
        QCOMPARE(Geometry.topLeft(), QPoint(Opener.Left, Opener.Bottom));
        break;
      case 1:
        // QRect::bottom() and right() name the last pixel inside, while TRect edges lie just past
        // it, hence the + 1.
        QCOMPARE(Geometry.bottom() + 1, Opener.Top);
        QCOMPARE(Geometry.left(), Opener.Left);
        break;
      case 2:
        QCOMPARE(Geometry.right() + 1, A.Right);
        QCOMPARE(Geometry.top(), Opener.Bottom);
        break;
    }
    QVERIFY(F.Clicks.isEmpty());
  }

  void hotTrackingFollowsThePointer() {
    TMenuFixture F;
    RunMenu(F.Menu, DefaultOpener(), [&] {
      QTest::mouseMove(F.Window(0), F.Centre(0, F.Save));
      // Qt Test macros leave the enclosing function when they fail, which here is only the script.
      // The code after RunMenu still runs.
      QTRY_COMPARE(F.Selected(0), F.Save);
      QTest::mouseMove(F.Window(0), F.Centre(0, F.Open));
      QTRY_COMPARE(F.Selected(0), F.Open);
      // A disabled item does not take the selection.
      QTest::mouseMove(F.Window(0), F.Centre(0, F.Disabled));
      // Open is already selected, so a retrying comparison would pass at once. The fixed wait
      // gives a wrong change of selection time to show up first.
      QTest::qWait(20);
      QCOMPARE(F.Selected(0), F.Open);
    });
    QVERIFY(F.Clicks.isEmpty());
  }

  void arrowKeysWrapOverSelectableItems() {
    TMenuFixture F;
    QList<TTBCustomItem*> Seen;
    RunMenu(F.Menu, DefaultOpener(), [&] {
      // The first Down selects Open from no selection. The next three skip the separator and the
      // disabled item to reach Save, More and Exit, and the fifth wraps round to Open, from where
      // Up wraps back to Exit.
      for (int I = 0; I < 5; ++I) {
        Key(F.Menu, Qt::Key_Down);
        Seen << F.Selected(0);
      }
      Key(F.Menu, Qt::Key_Up);
      Seen << F.Selected(0);
      Key(F.Menu, Qt::Key_End);
      Seen << F.Selected(0);
      Key(F.Menu, Qt::Key_Home);
      Seen << F.Selected(0);
      Key(F.Menu, Qt::Key_Escape);
    });
    const QList<TTBCustomItem*> Expected{F.Open, F.Save, F.More, F.Exit, F.Open, F.Exit, F.Exit, F.Open};
    QCOMPARE(Seen, Expected);
    QVERIFY(F.Clicks.isEmpty());
  }

  void mnemonicClicksItsItem() {
    TMenuFixture F;
    TTBCustomItem* Result = RunMenu(F.Menu, DefaultOpener(), [&] { Key(F.Menu, 0, "x"); });
    QCOMPARE(Result, F.Exit);
    QCOMPARE(F.Clicks, QStringList({"Exit"}));
    // The mnemonic of a disabled item does nothing.
    F.Clicks.clear();
    // Taken inside the script, since after RunMenu returns the menu is closed in any case.
    bool StillOpen = false;
    RunMenu(F.Menu, DefaultOpener(), [&] {
      Key(F.Menu, 0, "d");
      StillOpen = F.Chain()->IsOpen();
    });
    QVERIFY(StillOpen);
    QVERIFY(F.Clicks.isEmpty());
  }

  void submenuKeysOpenAndCloseOneLevel() {
    TMenuFixture F;
    QList<int> Counts;
    TTBCustomItem* SubSelected = nullptr;
    TTBCustomItem* Result = RunMenu(F.Menu, DefaultOpener(), [&] {
      Key(F.Menu, 0, "m");  // the mnemonic of a submenu item opens it
      Counts << F.Chain()->WindowCount();
      Key(F.Menu, Qt::Key_Left);
      Counts << F.Chain()->WindowCount();
      // Left closed the submenu but kept More selected in the first window, so Right can open it
      // again.
      Key(F.Menu, Qt::Key_Right);
      Counts << F.Chain()->WindowCount();
      SubSelected = F.Selected(1);
      // The submenu starts exactly where its item ends, with no gap or overlap.
      QCOMPARE(F.Window(1)->geometry().left(), F.Window(0)->View()->Find(F.More)->ScreenRect().Right);
      Key(F.Menu, Qt::Key_Escape);
      Counts << F.Chain()->WindowCount() << int(F.Chain()->IsOpen());
      Key(F.Menu, Qt::Key_Escape);
      Counts << int(F.Chain()->IsOpen());
    });
    // In order: two windows after the mnemonic, one after Left, two after Right, then one window
    // and still open after the first Escape, and closed after the second.
    QCOMPARE(Counts, QList<int>({2, 1, 2, 1, 1, 0}));
    QCOMPARE(SubSelected, F.Alpha);
    QCOMPARE(Result, nullptr);
    QVERIFY(F.Clicks.isEmpty());
  }

  void clickInSubmenuClosesChainAndClicksOnce() {
    TMenuFixture F;
    // Guarded pointers turn null when the windows are destroyed; plain ones would dangle and could
    // not show that the windows are gone.
    QPointer<TTBXPopupWindow> First, Second;
    TTBCustomItem* Result = RunMenu(F.Menu, DefaultOpener(), [&] {
      QTest::mouseMove(F.Window(0), F.Centre(0, F.More));
      QTRY_COMPARE(F.Chain()->WindowCount(), 2);  // opens on hover
      First = F.Window(0);
      Second = F.Window(1);
      // The window count rises before the new window is necessarily on screen, so wait for it
      // before sending it mouse events.
      QVERIFY(QTest::qWaitForWindowExposed(Second));
      QTest::mouseMove(Second, F.Centre(1, F.Beta));
      QTRY_COMPARE(F.Selected(1), F.Beta);
      QTest::mouseClick(Second, Qt::LeftButton, {}, F.Centre(1, F.Beta));
    });
    QCOMPARE(Result, F.Beta);
    QCOMPARE(F.Clicks, QStringList({"Beta"}));
    // AutoCheck in a radio group.
    QVERIFY(F.Beta->Checked());
    QVERIFY(!F.Alpha->Checked());
    // Retried, so that windows deleted from the event loop after RunMenu has returned also pass.
    QTRY_VERIFY(!First && !Second);  // both windows are gone
  }

  void clickOutsideClosesWithoutClick() {
    TMenuFixture F;
    TTBCustomItem* Result = RunMenu(F.Menu, DefaultOpener(), [&] {
      // Selecting Save first makes the test stricter: a click outside must not run the item that
      // happens to be hot.
      QTest::mouseMove(F.Window(0), F.Centre(0, F.Save));
      // The event is sent to the popup itself with a position 40 pixels beyond its right edge, as
      // a window holding the mouse grab would receive it.
      QTest::mouseClick(F.Window(0), Qt::LeftButton, {}, QPoint(F.Window(0)->width() + 40, 10));
    });
    QCOMPARE(Result, nullptr);
    QVERIFY(F.Clicks.isEmpty());
  }

  void releaseWithoutPressInMenuDoesNotClick() {
    // The release of the press that opened the menu lands on it and must not click.
    TMenuFixture F;
    bool StillOpen = false;
    RunMenu(F.Menu, DefaultOpener(), [&] {
      QTest::mouseRelease(F.Window(0), Qt::LeftButton, {}, F.Centre(0, F.Open));
      StillOpen = F.Chain()->IsOpen();
    });
    QVERIFY(StillOpen);
    QVERIFY(F.Clicks.isEmpty());
  }

  void dropdownComboClicksOrOpens() {
    TMenuFixture F;
    F.More->SetDropdownCombo(true);
    int MoreClicks = 0;
    F.More->OnClick = [&](TObject*) { ++MoreClicks; };
    int Windows = 0;
    RunMenu(F.Menu, DefaultOpener(), [&] {
      const TRect R = F.Window(0)->View()->Find(F.More)->BoundsRect();
      // Five pixels from the right end lies on the arrow part, which opens the submenu without
      // clicking the item. The first Escape then closes the submenu and the second the menu.
      QTest::mouseClick(F.Window(0), Qt::LeftButton, {}, QPoint(R.Right - 5, (R.Top + R.Bottom) / 2));
      Windows = F.Chain()->WindowCount();
      Key(F.Menu, Qt::Key_Escape);
      Key(F.Menu, Qt::Key_Escape);
    });
    QCOMPARE(Windows, 2);
    QCOMPARE(MoreClicks, 0);
    TTBCustomItem* Result = RunMenu(F.Menu, DefaultOpener(), [&] {
      // Twenty pixels left of the centre is well clear of the arrow, so this press counts as a
      // click on the item itself.
      QTest::mouseClick(F.Window(0), Qt::LeftButton, {}, F.Centre(0, F.More) - QPoint(20, 0));
    });
    QCOMPARE(Result, F.More);
    QCOMPARE(MoreClicks, 1);
  }

  void linkedSourceShownWithoutMovingItems() {
    TMenuFixture F;
    auto* Shown = Make<TTBXItem>(F.Form, u"Shown", u"&Linked", F.Group);
    // A linked group replaces the menu's own entries instead of adding to them, so one viewer is
    // expected although the menu has items of its own.
    F.Menu->SetLinkSubitems(F.Group);
    int Viewers = 0;
    TTBCustomItem* Result = RunMenu(F.Menu, DefaultOpener(), [&] {
      Viewers = F.Window(0)->View()->ViewerCount();
      Key(F.Menu, 0, "l");
    });
    QCOMPARE(Viewers, 1);
    QCOMPARE(Result, Shown);
    QCOMPARE(Shown->Parent(), F.Group);
    QCOMPARE(Shown->Owner(), F.Form);
    QCOMPARE(F.Group->Count(), 1);
  }

  void sourceFreedWhileShownClosesTheMenu() {
    TMenuFixture F;
    Make<TTBXItem>(F.Form, u"Shown", u"&Linked", F.Group);
    auto* Drop = TTBXPopupMenu::Create(F.Form);  // shows nothing of its own
    Drop->SetLinkSubitems(F.Group);
    TTBCustomItem* Result = RunMenu(Drop, DefaultOpener(), [&] {
      F.Group->Free();
      // The fixture's pointer would dangle otherwise. The destructor works through Form and does
      // not need Group.
      F.Group = nullptr;
      QTRY_VERIFY(!Drop->ActiveChain()->IsOpen());
    });
    QCOMPARE(Result, nullptr);
    // The test never resets the link; the menu has to drop it by itself when the group goes away.
    QCOMPARE(Drop->LinkSubitems(), nullptr);
  }

  void emptyGroupDoesNotOpen() {
    TMenuFixture F;
    // The menu still has its own items, but the empty linked group decides what is shown, so there
    // is nothing to open and the script never runs.
    F.Menu->SetLinkSubitems(F.Group);
    bool Ran = false;
    QCOMPARE(RunMenu(F.Menu, DefaultOpener(), [&] { Ran = true; }), nullptr);
    QVERIFY(!Ran);
  }

  void menuNestsInsideAnotherModalLoop() {
    TMenuFixture Outer;
    TMenuFixture Inner;
    TTBCustomItem* InnerResult = nullptr;
    bool OuterOpenAfter = false;
    TTBCustomItem* OuterResult = RunMenu(Outer.Menu, DefaultOpener(), [&] {
      // The inner menu runs its whole loop inside the outer script. Its "s" must end only that
      // loop, leaving the outer menu open to take the "o" that follows.
      InnerResult = RunMenu(Inner.Menu, DefaultOpener().Offset(100, 0), [&] { Key(Inner.Menu, 0, "s"); });
      OuterOpenAfter = Outer.Chain()->IsOpen();
      Key(Outer.Menu, 0, "o");
    });
    QCOMPARE(InnerResult, Inner.Save);
    QVERIFY(OuterOpenAfter);
    QCOMPARE(OuterResult, Outer.Open);
    QCOMPARE(Inner.Clicks, QStringList({"Save"}));
    QCOMPARE(Outer.Clicks, QStringList({"Open"}));
  }

  // A control names a themed menu as its PopupMenu in its description: a right click opens
  // that menu at the pointer for the control, and the item chosen there runs once it closes.
  void controlsPopupMenuOpensThemed() {
    // The deleter calls Free, so the form also goes away when a failed check leaves the test
    // early. The panel names Menu1 before the text defines it, so the reference can only be
    // resolved once the menu has been read.
    std::unique_ptr<TComponent, void (*)(TComponent*)> Root(ReadComponentDescription(R"(object Form1: TForm
  object Panel1: TPanel
    Left = 10
    Top = 20
    Width = 200
    Height = 100
    PopupMenu = Menu1
  end
  object Menu1: TTBXPopupMenu
    object One: TTBXItem
      Caption = '&One'
      OnClick = OneClick
    end
  end
end
)"),
                                                             [](TComponent* C) { C->Free(); });
    auto* Form = As<TForm>(Root.get());
    QVERIFY(Form);
    auto* Panel = As<TPanel>(Form->FindComponent(u"Panel1"));
    auto* Menu = As<TTBXPopupMenu>(Form->FindComponent(u"Menu1"));
    QVERIFY(Panel && Menu);
    QCOMPARE(Panel->PopupMenu(), Menu);
    Form->SetBounds(0, 0, 300, 200);
    Form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form));

    const QPoint At(30, 40);  // in the panel
    QPoint Shown;
    QStringList Items;
    TComponent* For = nullptr;
    // The click goes to the form's window handle and not to the panel, so Qt itself finds the
    // widget under the pointer and delivers the right click as it would for a user.
    RunOpened(
        Menu, [&] { QTest::mouseClick(Form->windowHandle(), Qt::RightButton, {}, Panel->mapTo(Form, At)); },
        [&] {
          TTBXPopupWindow* W = Menu->ActiveChain()->Windows(0);
          Shown = W->pos();
          for (int I = 0; I < W->View()->ViewerCount(); ++I)
            Items << QString::fromStdU16String(W->View()->Viewers(I)->GetCaptionText());
          For = Menu->PopupComponent();
          QTest::keyClick(W, Qt::Key_O);
        });
    QCOMPARE(Shown, Panel->mapToGlobal(At));
    QCOMPARE(Items, QStringList{"&One"});
    QCOMPARE(For, Panel);
    // The handler is only a name in the description, so the form logs the call: event, handler
    // and, in brackets, the item that raised it.
    QCOMPARE(Form->CallLog().Lines(), (std::vector<std::string>{"OnClick: OneClick(One)"}));
    QVERIFY(!Menu->ActiveChain());
  }

  void paintsThroughTheTheme() {
    // Loud slot colours show what the theme painted where.
    std::vector<std::pair<uint32_t*, uint32_t>> Saved;
    // Remembers the address and old value of each slot. Restoring in reverse order would bring
    // back the first value even if a slot were set twice.
    auto Set = [&](uint32_t& Slot, uint32_t Value) {
      Saved.emplace_back(&Slot, Slot);
      Slot = Value;
    };
    Set(clrMenuStripBack, 0xFFFF0000);
    Set(clrMenuItemBack, 0xFF00FF00);
    TMenuFixture F;
    QImage Idle, Hot;
    QPoint OpenStrip, SaveStrip, SaveBack;
    RunMenu(F.Menu, DefaultOpener(), [&] {
      // Qt drops a move to the position it saw last (an earlier test's): come from elsewhere.
      QTest::mouseMove(F.Window(0), F.Centre(0, F.Open));
      QTest::mouseMove(F.Window(0), F.Centre(0, F.Save));
      QTRY_COMPARE(F.Selected(0), F.Save);
      const TRect Open = F.Window(0)->View()->Find(F.Open)->BoundsRect();
      const TRect Save = F.Window(0)->View()->Find(F.Save)->BoundsRect();
      OpenStrip = QPoint(Open.Left + 3, Open.Top + 3);
      SaveStrip = QPoint(Save.Left + 3, (Save.Top + Save.Bottom) / 2);
      SaveBack = QPoint(Save.Right - 3, (Save.Top + Save.Bottom) / 2);
      Hot = F.Window(0)->grab().toImage();
    });
    // The colours are globals, so they are restored before the comparisons: a failing comparison
    // returns from the test and would leave them changed for later ones.
    for (auto It = Saved.rbegin(); It != Saved.rend(); ++It) *It->first = It->second;
    QCOMPARE(Hot.pixel(OpenStrip), qRgb(255, 0, 0));  // an idle item shows the image column
    QVERIFY(Hot.pixel(SaveStrip) != qRgb(255, 0, 0));  // the hot item is covered by its face
    QVERIFY(Hot.pixel(SaveBack) != qRgb(0, 255, 0));
  }

  void openMenuFollowsThemeChange() {
    // A theme with wider popup borders and a loud frame.
    struct TFramed : TTBXVeskRibbonTheme {
      using TTBXVeskRibbonTheme::TTBXVeskRibbonTheme;
      TSize QueryViewBorder(uint32_t) const override { return {5, 5}; }
      void DrawPopupFrame(TCanvas* Canvas, const TRect& ARect) override {
        Canvas->Brush()->SetColor(0x00FF00FF);  // magenta
        Canvas->FillRect(ARect);
      }
    };
    // The registration outlives the test, so it is skipped if the name is already known when the
    // test runs again in the same process.
    if (!IsTBXThemeRegistered(u"Framed")) RegisterTBXTheme<TFramed>(u"Framed");
    TMenuFixture F;
    QSize Before, After;
    QRgb CornerBefore = 0, CornerAfter = 0;
    TRect SaveBefore, SaveAfter;
    RunMenu(F.Menu, DefaultOpener(), [&] {
      TTBXPopupWindow* W = F.Window(0);
      Before = W->size();
      SaveBefore = W->View()->Find(F.Save)->BoundsRect();
      // Pixel (1, 1) lies within the border at either width, 2 or 5, so it shows the frame both
      // before and after the change.
      CornerBefore = W->grab().toImage().pixel(1, 1);
      TBXSetTheme(u"Framed");
      // Read without waiting: the open window must already have its new size and layout when
      // TBXSetTheme returns.
      After = W->size();
      SaveAfter = W->View()->Find(F.Save)->BoundsRect();
      CornerAfter = W->grab().toImage().pixel(1, 1);
      TBXSetTheme(u"VeskRibbon");
    });
    // Selected again outside the script, so that later tests start from this theme even if the
    // script did not reach its end.
    TBXSetTheme(u"VeskRibbon");
    // Borders of 5 instead of 2: three pixels more on every side, the items moved in with them.
    QCOMPARE(After, Before + QSize(6, 6));
    QCOMPARE(SaveAfter, SaveBefore.Offset(3, 3));
    QVERIFY(CornerBefore != qRgb(255, 0, 255));
    QCOMPARE(CornerAfter, qRgb(255, 0, 255));
  }

  void longMenuIsOneScrollingWindow() {
    TComponent* Form = TComponent::Create(nullptr);
    auto* Menu = TTBXPopupMenu::Create(Form);
    for (int I = 0; I < 200; ++I) {
      auto* Item = TTBXItem::Create(Form);
      Item->SetCaption(u"Item " + IntToStr(I));
      Menu->Items()->Add(Item);
    }
    int Viewers = 0;
    bool LastVisible = false;
    RunMenu(Menu, DefaultOpener(), [&] {
      TTBXPopupWindow* W = Menu->ActiveChain()->Windows(0);
      Viewers = W->View()->ViewerCount();
      QVERIFY(W->height() <= Area().Height());
      Key(Menu, Qt::Key_End);
      // Read after End has scrolled the view, so the rectangle is where the last item now stands
      // in the window; it has to lie fully between the top and the window's height.
      const TRect R = W->View()->Selected()->BoundsRect();
      LastVisible = R.Top >= 0 && R.Bottom <= W->height();
      Key(Menu, Qt::Key_Escape);
    });
    QCOMPARE(Viewers, 200);
    QVERIFY(LastVisible);
    Form->Free();
  }
};

// The macro supplies main() with the application object that widgets need. The .moc file is
// included because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstTbxPopup)
#include "tst_tbxpopup.moc"
