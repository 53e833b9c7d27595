// The application button and its menu: the button's place in the tab strip and its streaming,
// the two panes driven by pointer and keys (submenus in the right pane, recent items with
// pins, the footer), key tips, and the Qt layer's QMenu and recent files.
// VESK_XCB_TOO

#include <VeskRibbon/FormStream.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/RibbonWidget.h>
#include <VeskRibbon/TBXItems.h>
#include <VeskRibbon/VeskRibbonAccessibility.h>
#include <VeskRibbon/TBXPanedPopup.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskColorScheme.h>
#include <VeskRibbon/VeskRibbonApplicationMenu.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonKeyTips.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace vesk;

namespace {

QString Q(const WideString& S) { return QString::fromStdU16String(S); }

const char* const Description = R"(object Form1: TForm
  Left = 0
  Top = 0
  ClientWidth = 600
  ClientHeight = 200
  object VeskRibbon1: TVeskRibbon
    Left = 0
    Top = 0
    Width = 600
    Height = 115
    ApplicationButton.Caption = 'File'
    ApplicationButton.Visible = True
    ApplicationMenu = AppMenu
    object VeskRibbonTabs1: TVeskRibbonTabs
      object Home: TVeskRibbonTab
        Caption = 'Home'
        Checked = True
      end
      object Insert: TVeskRibbonTab
        Caption = 'Insert'
      end
    end
    object VeskRibbonToolbar1: TVeskRibbonToolbar
    end
  end
  object AppMenu: TVeskRibbonApplicationMenu
    RecentItems = (
      'first.txt'
      'second.txt'
      'third.txt')
    PinnedItems = (
      'second.txt')
    object New: TTBXItem
      Caption = '&New'
      OnClick = NewClick
    end
    object SaveAs: TTBXSubmenuItem
      Caption = 'Save &As'
      object AsText: TTBXItem
        Caption = '&Text'
        OnClick = AsTextClick
      end
      object AsPdf: TTBXItem
        Caption = '&PDF'
        OnClick = AsPdfClick
      end
    end
    object Close: TTBXItem
      Caption = '&Close'
      OnClick = CloseClick
    end
  end
end
)";

/// The description read into a form that records the handlers it calls.
struct Fixture {
  TForm* Form = nullptr;
  TVeskRibbon* Ribbon = nullptr;
  TVeskRibbonApplicationMenu* Menu = nullptr;
  QStringList Calls;

  explicit Fixture(const std::string& Text = Description) {
    Form = TForm::Create(nullptr);
    Form->SetRecordsHandlers(true);
    try {
      ReadComponentDescription(Text, Form);
    } catch (...) {
      Form->Free();
      throw;
    }
    Ribbon = As<TVeskRibbon>(Form->FindComponent(u"VeskRibbon1"));
    Menu = As<TVeskRibbonApplicationMenu>(Form->FindComponent(u"AppMenu"));
    if (Menu) {
      for (const char16_t* Name : {u"New", u"AsText", u"AsPdf", u"Close"})
        if (auto* Item = As<TTBCustomItem>(Form->FindComponent(Name)))
          Item->OnClick = [this, Name](TObject*) { Calls << Q(Name); };
      Menu->OnRecentClick = [this](TObject*, int Index) { Calls << QString("recent %1").arg(Index); };
      Menu->OnExitClick = [this](TObject*) { Calls << "exit"; };
      Menu->OnOptionsClick = [this](TObject*) { Calls << "options"; };
    }
    Form->Show();
  }
  ~Fixture() { Form->Free(); }

  TVeskRibbonApplicationButtonItem* Button() const { return Ribbon->ApplicationButtonItem(); }
  TPoint ButtonCentre() const {
    const TRect R = Button()->Metrics()->GetBoundsRect();
    return {R.Left + R.Width() / 2, R.Top + R.Height() / 2};
  }
};

/// Runs Open, which opens Menu and returns once it has closed, with Script run inside the
/// menu's loop once its window is exposed; a script that leaves the menu open has it closed.
void RunOpened(TVeskRibbonApplicationMenu* Menu, const std::function<void()>& Open,
               const std::function<void(TTBXPanedPopup*)>& Script) {
  QTimer Start;
  Start.setSingleShot(true);
  bool Ran = false;
  QObject::connect(&Start, &QTimer::timeout, [&] {
    TTBXPanedPopup* W = Menu->ActiveWindow();
    if (!W) return Start.start(10);
    Ran = true;
    if (QTest::qWaitForWindowExposed(W)) Script(W);
    if (Menu->ActiveWindow()) Menu->CloseMenu();
  });
  Start.start(0);
  Open();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY2(Ran, "the application menu did not open");
}

/// Presses the application button as the user does.
void PressButton(Fixture& F) {
  const TPoint C = F.ButtonCentre();
  QTest::mousePress(F.Ribbon, Qt::LeftButton, {}, QPoint(C.X, C.Y));
}

QPoint CentreOf(const TTBItemViewer* V) {
  const TRect R = V->BoundsRect();
  return {R.Left + R.Width() / 2, R.Top + R.Height() / 2};
}

TTBItemViewer* ViewerOf(TTBView* View, const QString& Caption) {
  for (int K = 0; View && K < View->ViewerCount(); ++K)
    if (Q(StripMnemonic(View->Viewers(K)->Item()->Caption())) == Caption) return View->Viewers(K);
  return nullptr;
}

void Click(TTBXPanedPopup* W, QPoint P) {
  QTest::mouseMove(W, P);
  QTest::mousePress(W, Qt::LeftButton, {}, P);
  QTest::mouseRelease(W, Qt::LeftButton, {}, P);
}

}  // namespace

class TestAppMenu : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { InitializeRibbonSuite(); }
  void buttonPlaceAndStreaming_data();
  void buttonPlaceAndStreaming();
  void pointerChoosesCommandsSubmenusAndRecent();
  void pinToggleKeepsMenuOpen();
  void keyboardMovesBetweenPanes();
  void keyTipOpensMenu();
  void accessibleMenuButton();
  void recentListRules_data();
  void recentListRules();
  void qtLayerMenuAndRecentFiles();
  void aRibbonsOwnSchemeReachesTheMenu();
};

void TestAppMenu::buttonPlaceAndStreaming_data() {
  QTest::addColumn<QString>("Lines");
  QTest::addColumn<bool>("Shown");
  QTest::addColumn<bool>("TabsMoved");
  // The default indent has room for a short caption.
  QTest::newRow("no button: the tabs keep their indent") << "" << false << false;
  QTest::newRow("hidden button: the tabs keep their indent") << "ApplicationButton.Caption = 'Application'" << false << false;
  QTest::newRow("short caption fits the indent")
      << "ApplicationButton.Caption = 'File'\nApplicationButton.Visible = True" << true << false;
  QTest::newRow("long caption moves the tabs")
      << "ApplicationButton.Caption = 'Application Menu'\nApplicationButton.Visible = True" << true << true;
  QTest::newRow("tabs hidden: no button")
      << "ApplicationButton.Caption = 'File'\nApplicationButton.Visible = True\nShowTabs = False" << false << false;
}

void TestAppMenu::buttonPlaceAndStreaming() {
  QFETCH(QString, Lines);
  QFETCH(bool, Shown);
  QFETCH(bool, TabsMoved);
  std::string Text = Description;
  const std::string Old = "    ApplicationButton.Caption = 'File'\n    ApplicationButton.Visible = True\n";
  std::string New;
  for (const QString& L : Lines.split('\n', Qt::SkipEmptyParts)) New += "    " + L.toStdString() + "\n";
  Text.replace(Text.find(Old), Old.size(), New);
  Fixture F(Text);
  TVeskRibbonApplicationButtonItem* B = F.Button();
  QCOMPARE(B->Shown(), Shown);
  QCOMPARE(Q(F.Ribbon->ApplicationButton()->KeyTag()), QString("F"));
  const int FirstTab = F.Ribbon->Tabs()->GetItem(0)->Metrics()->Left;
  if (TabsMoved) {
    QVERIFY(B->Metrics()->Right() > TVeskRibbon::DefaultFirstTabIndent);
    QCOMPARE(FirstTab, B->Metrics()->Right() + TVeskRibbonApplicationButtonMetrics::TabGap);
  } else {
    QCOMPARE(FirstTab, TVeskRibbon::DefaultFirstTabIndent);
  }
  // What the pointer finds over the button's place.
  const TPoint C = F.ButtonCentre();
  TVeskCustomRibbonItem* Hit = F.Ribbon->RibbonEvents()->FindItemAt({C.X, 10});
  QCOMPARE(Hit == B, Shown);
  // Written back, the ribbon holds what was read: defaults stay unwritten.
  const std::string Written = WriteComponentDescription(F.Form);
  for (const QString& L : Lines.split('\n', Qt::SkipEmptyParts))
    QVERIFY2(Written.find(L.toStdString()) != std::string::npos, qPrintable(L));
  QVERIFY(Written.find("ApplicationButton.KeyTag") == std::string::npos);
  if (Lines.isEmpty()) QVERIFY(Written.find("ApplicationButton") == std::string::npos);
}

void TestAppMenu::pointerChoosesCommandsSubmenusAndRecent() {
  {
    Fixture F;
    QVERIFY(QTest::qWaitForWindowExposed(F.Form));
    RunOpened(F.Menu, [&] { PressButton(F); }, [&](TTBXPanedPopup* W) {
      // The button shows pressed while its menu is open, and the menu opens below it.
      QCOMPARE(F.Button()->Events()->State, TRibbonItemState::risPressed);
      QVERIFY(W->geometry().top() >= F.Ribbon->mapToGlobal(QPoint(0, F.Button()->Metrics()->Bottom())).y());
      // The recent list shows under its title until a command with children is hovered.
      QCOMPARE(W->SideItem()->Count(), 3);
      QCOMPARE(Q(W->SideTitleText()), QString("Recent Documents"));
      TTBItemViewer* SaveAs = ViewerOf(W->CommandView(), "Save As");
      QVERIFY(SaveAs);
      QTest::mouseMove(W, CentreOf(SaveAs));
      QTRY_COMPARE(Q(W->SideTitleText()), QString("Save As"));
      QCOMPARE(W->SideView()->ViewerCount(), 2);
      // Across to the right pane: the submenu stays and its item is chosen there.
      TTBItemViewer* Pdf = ViewerOf(W->SideView(), "PDF");
      QVERIFY(Pdf);
      QVERIFY(W->SideView()->Viewers(0)->BoundsRect().Left > SaveAs->BoundsRect().Right);
      Click(W, CentreOf(Pdf));
    });
    QCOMPARE(F.Calls, QStringList{"AsPdf"});
    QCOMPARE(F.Button()->Events()->State == TRibbonItemState::risPressed, false);
  }
  {
    Fixture F;
    QVERIFY(QTest::qWaitForWindowExposed(F.Form));
    RunOpened(F.Menu, [&] { PressButton(F); }, [&](TTBXPanedPopup* W) {
      // A plain command hovered after the submenu brings the recent list back.
      QTest::mouseMove(W, CentreOf(ViewerOf(W->CommandView(), "Save As")));
      QTRY_COMPARE(Q(W->SideTitleText()), QString("Save As"));
      QTest::mouseMove(W, CentreOf(ViewerOf(W->CommandView(), "New")));
      QTRY_COMPARE(Q(W->SideTitleText()), QString("Recent Documents"));
      Click(W, CentreOf(W->SideView()->Viewers(2)));
    });
    QCOMPARE(F.Calls, QStringList{"recent 2"});
  }
  {
    // The footer's buttons show for the handlers set, and Escape closes choosing nothing.
    Fixture F;
    F.Menu->OnOptionsClick = nullptr;
    QVERIFY(QTest::qWaitForWindowExposed(F.Form));
    RunOpened(F.Menu, [&] { PressButton(F); }, [&](TTBXPanedPopup* W) {
      QCOMPARE(W->FooterView()->ViewerCount(), 1);
      QCOMPARE(Q(W->FooterView()->Viewers(0)->Item()->Caption()), QString("Exit"));
      QTest::keyClick(W, Qt::Key_Escape);
      QVERIFY(W->IsClosed());
    });
    QVERIFY(F.Calls.isEmpty());
    RunOpened(F.Menu, [&] { PressButton(F); },
              [&](TTBXPanedPopup* W) { Click(W, CentreOf(W->FooterView()->Viewers(0))); });
    QCOMPARE(F.Calls, QStringList{"exit"});
  }
}

void TestAppMenu::pinToggleKeepsMenuOpen() {
  Fixture F;
  QVERIFY(QTest::qWaitForWindowExposed(F.Form));
  QCOMPARE(F.Menu->PinnedItems(), std::vector<WideString>{u"second.txt"});
  RunOpened(F.Menu, [&] { PressButton(F); }, [&](TTBXPanedPopup* W) {
    auto* First = static_cast<TTBXRecentItemViewer*>(W->SideView()->Viewers(0));
    const TRect Pin = First->PinRect().Offset(First->BoundsRect().Left, First->BoundsRect().Top);
    Click(W, QPoint(Pin.Left + Pin.Width() / 2, Pin.Top + Pin.Height() / 2));
    // The pin toggles; the menu stays and nothing was chosen.
    QVERIFY(!W->IsClosed());
    QVERIFY(static_cast<TTBXRecentItem*>(First->Item())->Pinned());
  });
  QVERIFY(F.Calls.isEmpty());
  QCOMPARE(F.Menu->PinnedItems(), (std::vector<WideString>{u"first.txt", u"second.txt"}));
  // Pins stream with the list.
  const std::string Written = WriteComponentDescription(F.Form);
  QVERIFY(Written.find("PinnedItems = (\n      'first.txt'\n      'second.txt')") != std::string::npos);
}

void TestAppMenu::keyboardMovesBetweenPanes() {
  Fixture F;
  QVERIFY(QTest::qWaitForWindowExposed(F.Form));
  RunOpened(F.Menu, [&] { F.Ribbon->ShowApplicationMenu(true); }, [&](TTBXPanedPopup* W) {
    // Opened from the keyboard, the first command has it.
    QCOMPARE(W->ActivePane(), TTBXPanedPopup::ppCommands);
    QCOMPARE(Q(W->CommandView()->Selected()->Item()->Caption()), QString("&New"));
    QTest::keyClick(W, Qt::Key_Down);
    QCOMPARE(Q(W->SideTitleText()), QString("Save As"));
    // Right goes into the submenu's pane, Left and Escape come back to its command.
    QTest::keyClick(W, Qt::Key_Right);
    QCOMPARE(W->ActivePane(), TTBXPanedPopup::ppSide);
    QCOMPARE(Q(W->SideView()->Selected()->Item()->Caption()), QString("&Text"));
    QTest::keyClick(W, Qt::Key_Left);
    QCOMPARE(W->ActivePane(), TTBXPanedPopup::ppCommands);
    QCOMPARE(Q(W->CommandView()->Selected()->Item()->Caption()), QString("Save &As"));
    QTest::keyClick(W, Qt::Key_Return);
    QCOMPARE(W->ActivePane(), TTBXPanedPopup::ppSide);
    QTest::keyClick(W, Qt::Key_Escape);
    QCOMPARE(W->ActivePane(), TTBXPanedPopup::ppCommands);
    QVERIFY(!W->IsClosed());
    // Tab reaches the footer; the mnemonic of a command chooses it from anywhere.
    QTest::keyClick(W, Qt::Key_Tab);
    QTest::keyClick(W, Qt::Key_Tab);
    QCOMPARE(W->ActivePane(), TTBXPanedPopup::ppFooter);
    QTest::keyClick(W, Qt::Key_C);
  });
  QCOMPARE(F.Calls, QStringList{"Close"});
  // A recent item by its number, after a submenu's mnemonic opened the submenu.
  RunOpened(F.Menu, [&] { F.Ribbon->ShowApplicationMenu(true); }, [&](TTBXPanedPopup* W) {
    QTest::keyClick(W, Qt::Key_A);
    QCOMPARE(W->ActivePane(), TTBXPanedPopup::ppSide);
    QTest::keyClick(W, Qt::Key_P);
  });
  QCOMPARE(F.Calls, (QStringList{"Close", "AsPdf"}));
  RunOpened(F.Menu, [&] { F.Ribbon->ShowApplicationMenu(true); },
            [&](TTBXPanedPopup* W) { QTest::keyClick(W, Qt::Key_2); });
  QCOMPARE(F.Calls, (QStringList{"Close", "AsPdf", "recent 1"}));
}

void TestAppMenu::keyTipOpensMenu() {
  Fixture F;
  QVERIFY(QTest::qWaitForWindowExposed(F.Form));
  F.Ribbon->NextKeyTipLevel();
  QCOMPARE(F.Ribbon->KeyTipLevel(), 1);
  TVeskRibbonKeyTip* Tip = F.Button()->KeyTipWindow();
  QVERIFY(Tip && Tip->Visible());
  QCOMPARE(Q(Tip->DisplayText()), QString("F"));
  RunOpened(F.Menu, [&] { F.Ribbon->HandleKeyTipChar(u'f'); }, [&](TTBXPanedPopup* W) {
    // Key tips are gone and the menu has the keyboard.
    QCOMPARE(F.Ribbon->KeyTipLevel(), 0);
    QCOMPARE(W->CommandView()->Selected() != nullptr, true);
    QTest::keyClick(W, Qt::Key_Return);
  });
  QCOMPARE(F.Calls, QStringList{"New"});
  // Without a menu the button's tip does not show.
  F.Ribbon->SetApplicationMenu(nullptr);
  F.Ribbon->ExitKeyTips();
  F.Ribbon->NextKeyTipLevel();
  QVERIFY(!F.Button()->KeyTipWindow() || !F.Button()->KeyTipWindow()->Visible());
  F.Ribbon->ExitKeyTips();
}

void TestAppMenu::accessibleMenuButton() {
  Fixture F;
  QVERIFY(QTest::qWaitForWindowExposed(F.Form));
  TAccessibleNode* Root = F.Ribbon->Accessible()->Root();
  QCOMPARE(Root->AccChildCount(), 4);
  TAccessibleNode* Button = Root->AccChild(0);
  QCOMPARE(Button->AccRole(), TAccessibleRole::arButtonDropDown);
  QCOMPARE(Q(Button->AccName()), QString("File"));
  QCOMPARE(Button->AccParent(), Root);
  QVERIFY(Button->AccStates().Contains(TAccessibleState::asHasPopup));
  QCOMPARE(Root->AccChild(1), F.Ribbon->Accessible()->ToolbarNode());
  // Pressing it opens the menu.
  RunOpened(F.Menu, [&] { Button->AccDoAction(TAccessibleAction::aaPress); },
            [&](TTBXPanedPopup* W) { QTest::keyClick(W, Qt::Key_N); });
  QCOMPARE(F.Calls, QStringList{"New"});
  // Hidden, the button leaves the tree.
  F.Ribbon->ApplicationButton()->SetVisible(false);
  QCOMPARE(Root->AccChildCount(), 3);
  QCOMPARE(Root->AccChild(0), F.Ribbon->Accessible()->ToolbarNode());
}

void TestAppMenu::recentListRules_data() {
  QTest::addColumn<QStringList>("Before");
  QTest::addColumn<QStringList>("Pinned");
  QTest::addColumn<int>("Max");
  QTest::addColumn<QString>("Added");
  QTest::addColumn<QStringList>("After");
  QTest::newRow("new item first") << QStringList{"a", "b"} << QStringList{} << 9 << "c" << QStringList{"c", "a", "b"};
  QTest::newRow("known item moves first") << QStringList{"a", "b", "c"} << QStringList{} << 9 << "c"
                                          << QStringList{"c", "a", "b"};
  QTest::newRow("after the pinned ones") << QStringList{"a", "b"} << QStringList{"a"} << 9 << "c"
                                         << QStringList{"a", "c", "b"};
  QTest::newRow("pinned item stays") << QStringList{"a", "b"} << QStringList{"b"} << 9 << "b" << QStringList{"a", "b"};
  QTest::newRow("oldest unpinned dropped") << QStringList{"a", "b", "c"} << QStringList{"c"} << 3 << "d"
                                           << QStringList{"d", "a", "c"};
  QTest::newRow("no room at all") << QStringList{"a"} << QStringList{} << 0 << "b" << QStringList{};
}

void TestAppMenu::recentListRules() {
  QFETCH(QStringList, Before);
  QFETCH(QStringList, Pinned);
  QFETCH(int, Max);
  QFETCH(QString, Added);
  QFETCH(QStringList, After);
  auto Wides = [](const QStringList& L) {
    std::vector<WideString> R;
    for (const QString& S : L) R.push_back(S.toStdU16String());
    return R;
  };
  auto* Menu = TVeskRibbonApplicationMenu::Create(nullptr);
  Menu->SetRecentItems(Wides(Before));
  Menu->SetPinnedItems(Wides(Pinned));
  Menu->SetMaxRecentItems(Max);
  Menu->AddRecentItem(Added.toStdU16String());
  QCOMPARE(Menu->RecentItems(), Wides(After));
  // Pins follow their items, wherever those moved.
  for (size_t K = 0; K < Menu->RecentItems().size(); ++K)
    QCOMPARE(Menu->RecentPinned(int(K)), Pinned.contains(Q(Menu->RecentItems()[K])));
  QVERIFY_THROWS_EXCEPTION(EListError, Menu->SetRecentPinned(int(After.size()), true));
  Menu->Free();
}

void TestAppMenu::qtLayerMenuAndRecentFiles() {
  RibbonWidget Widget;
  Widget.resize(600, 140);
  Widget.addTab("&Home")->addChunk("Clipboard");
  QMenu File("&File");
  QAction* Open = File.addAction("&Open");
  QMenu* Export = File.addMenu("&Export");
  QAction* Pdf = Export->addAction("&PDF");
  QAction* Options = File.addAction("Options...");
  Options->setMenuRole(QAction::PreferencesRole);
  QAction* Quit = File.addAction("E&xit");
  Quit->setMenuRole(QAction::QuitRole);
  QSignalSpy OpenSpy(Open, &QAction::triggered), PdfSpy(Pdf, &QAction::triggered), QuitSpy(Quit, &QAction::triggered);
  TVeskRibbon* Core = Widget.core();
  QVERIFY(!Core->ApplicationButtonItem()->Visible());
  Widget.setApplicationMenu(&File);
  Widget.setRecentFiles({"a.txt", "b.txt"});
  Widget.show();
  QVERIFY(QTest::qWaitForWindowExposed(&Widget));
  QVERIFY(Core->ApplicationButtonItem()->Shown());
  QCOMPARE(Q(Core->ApplicationButton()->Caption()), QString("File"));
  auto* Menu = Core->ApplicationMenu();
  QVERIFY(Menu);
  auto Press = [&] {
    const TRect R = Core->ApplicationButtonItem()->Metrics()->GetBoundsRect();
    QTest::mousePress(Core, Qt::LeftButton, {}, QPoint(R.Left + 5, R.Top + 5));
  };
  QSignalSpy Recent(&Widget, &RibbonWidget::recentFileTriggered);
  RunOpened(Menu, Press, [&](TTBXPanedPopup* W) {
    // The roles' actions are the footer's, the rest the commands.
    QCOMPARE(W->CommandView()->ViewerCount(), 2);
    QCOMPARE(W->FooterView()->ViewerCount(), 2);
    QCOMPARE(Q(W->FooterView()->Viewers(0)->Item()->Caption()), QString("Options..."));
    QTest::mouseMove(W, CentreOf(ViewerOf(W->CommandView(), "Export")));
    QTRY_COMPARE(Q(W->SideTitleText()), QString("Export"));
    Click(W, CentreOf(ViewerOf(W->SideView(), "PDF")));
  });
  QCOMPARE(PdfSpy.count(), 1);
  RunOpened(Menu, Press, [&](TTBXPanedPopup* W) { Click(W, CentreOf(W->SideView()->Viewers(1))); });
  QCOMPARE(Recent.count(), 1);
  QCOMPARE(Recent.at(0).at(0).toString(), QString("b.txt"));
  // An action changed meanwhile shows as it is now: disabled, it cannot be chosen.
  Open->setEnabled(false);
  RunOpened(Menu, Press, [&](TTBXPanedPopup* W) {
    Click(W, CentreOf(ViewerOf(W->CommandView(), "Open")));
    QVERIFY(!W->IsClosed());
    Click(W, CentreOf(W->FooterView()->Viewers(1)));
  });
  QCOMPARE(OpenSpy.count(), 0);
  QCOMPARE(QuitSpy.count(), 1);
  QCOMPARE(Widget.recentFiles(), (QStringList{"a.txt", "b.txt"}));
  // The menu deleted, the button goes.
  {
    auto* Temporary = new QMenu("Start");
    Temporary->addAction("Go");
    Widget.setApplicationMenu(Temporary);
    QCOMPARE(Q(Core->ApplicationButton()->Caption()), QString("Start"));
    delete Temporary;
  }
  QVERIFY(!Core->ApplicationButtonItem()->Visible());
  QVERIFY(!Widget.applicationMenu());
}

// The menu paints in the colour scheme of the ribbon whose button opened it.
void TestAppMenu::aRibbonsOwnSchemeReachesTheMenu() {
  Fixture F;
  auto Grabbed = [&F] {
    QImage Image;
    RunOpened(F.Menu, [&] { PressButton(F); }, [&](TTBXPanedPopup* W) { Image = W->grab().toImage(); });
    return Image;
  };
  const QImage Shared = Grabbed();
  QVERIFY(!Shared.isNull());
  F.Ribbon->SetColorScheme(std::make_shared<const TVeskColorScheme>(TVeskColorScheme::FromBaseColor(255, 0x002828C8, true)));
  const QImage Own = Grabbed();
  QCOMPARE(Own.size(), Shared.size());
  QVERIFY(Own != Shared);
  F.Ribbon->SetColorScheme(nullptr);
  QCOMPARE(Grabbed(), Shared);
}

QTEST_MAIN(TestAppMenu)
#include "tst_qt_appmenu.moc"
