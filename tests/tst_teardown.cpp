// Freeing what the user is working in: a chunk, its tab, the ribbon or the whole form freed
// while that chunk's popup is open (from an item's handler inside the popup, from a timer),
// the Qt layer loading another description from an action clicked in a popup, and a form
// freed while a later tab is current. The popup closes, the mouse is given back, no item
// event fires for anything being destroyed and nothing reads freed memory (the sanitized
// build runs this test).
// VESK_XCB_TOO
//
// The fixture lays its items out by hand, in ribbon client pixels:
//
//   Home tab (46,1)-(106,23) current; Other tab (110,1)-(170,23)
//     Clip chunk (4,25)-(254,111), with Btn (8,27)-(58,49)
//     Big chunk (358,25)-(408,111), collapsed, full width 100, with a dialog launcher:
//       Cut (4,27)-(44,49), Copy (48,27)-(88,49) auto-checking, both relative to the chunk

#include <VeskRibbon/FormStream.h>
#include <VeskRibbon/Forms.h>
#include "HandRibbon.h"
#include <VeskRibbon/Popups.h>
#include <VeskRibbon/RibbonWidget.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/TBXItems.h>
#include <VeskRibbon/TBXPopup.h>
#include <VeskRibbon/VeskRibbonChunkPopup.h>
#include <VeskRibbon/VeskRibbonDropMenu.h>
#include <VeskRibbon/VeskRibbonEvents.h>

#include <QAction>
#include <QMenu>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <QtTest>

#include <deque>
#include <functional>
#include <map>

using namespace vesk;
using namespace vesk::test;

namespace {

QString Q(const WideString& S) { return QString::fromStdU16String(S); }

TVeskRibbonChunkPopup* OpenPopup() {
  for (QWidget* W : QApplication::topLevelWidgets())
    if (auto* P = dynamic_cast<TVeskRibbonChunkPopup*>(W); P && P->isVisible()) return P;
  return nullptr;
}

/// Sends the pointer to the window under a screen point (the popup's where it shows), as a
/// real pointer's would go.
class Pointer {
public:
  explicit Pointer(QWidget* Form) : FForm(Form) {}
  void Move(QPoint G) {
    QCursor::setPos(G);
    // A window system moves the real pointer too; its moves must arrive before the one below.
    if (QGuiApplication::platformName() == "xcb") QTest::qWait(20);
    QPoint Local;
    if (QWindow* W = WindowAt(G, Local)) QTest::mouseMove(W, Local);
    QCoreApplication::processEvents();
  }
  void Press(QPoint G) {
    Move(G);
    QPoint Local;
    if (QWindow* W = WindowAt(G, Local)) QTest::mousePress(W, Qt::LeftButton, {}, Local);
  }
  void Click(QPoint G) {
    Move(G);
    QPoint Local;
    // Each half looks again: the press may have opened a popup, or freed what was under it.
    if (QWindow* W = WindowAt(G, Local)) QTest::mousePress(W, Qt::LeftButton, {}, Local);
    if (QWindow* W = WindowAt(G, Local)) QTest::mouseRelease(W, Qt::LeftButton, {}, Local);
  }

private:
  QWindow* WindowAt(QPoint G, QPoint& Local) const {
    QWidget* W = FForm;
    if (TVeskRibbonChunkPopup* P = OpenPopup(); P && P->geometry().contains(G)) W = P;
    if (!W) return nullptr;
    Local = W->mapFromGlobal(G);
    return W->windowHandle();
  }
  QPointer<QWidget> FForm;
};

class Fixture {
public:
  TComponentPtr<TForm> Form{TForm::Create(nullptr)};
  TComponentPtr<THandRibbon> Ribbon{THandRibbon::Create(Form)};
  QStringList Trace;
  /// Run one by one while a popup is open, each once the loop waits for input.
  std::deque<std::function<void()>> WhileOpen;
  /// What an item's click or check change frees: "Big", "Home", "Cut", "ribbon", "form".
  std::map<WideString, QString> Frees;

  Fixture() : FPointer(Form) {
    Form->SetBounds(40, 40, 640, 400);
    Ribbon->SetParent(Form);
    Ribbon->SetBounds(0, 0, 600, 115);
    Form->Show();
    if (!QTest::qWaitForWindowExposed(Form)) qFatal("the test window did not show");
    auto* Home = Add<TVeskRibbonTab>(Ribbon->Tabs(), u"Home", Bounds(46, 1, 60, 22));
    Add<TVeskRibbonTab>(Ribbon->Tabs(), u"Other", Bounds(110, 1, 60, 22));
    auto* Clip = Add<TVeskRibbonChunk>(Home, u"Clip", Bounds(4, 25, 250, 86));
    Add<TVeskRibbonItem>(Clip, u"Btn", Bounds(8, 27, 50, 22));
    auto* Big = Add<TVeskRibbonChunk>(Home, u"Big", Bounds(358, 25, 50, 86));
    Big->Collapsed = true;
    Big->SetHasDialog(true);
    Big->Metrics()->StageWidth[0] = 100;
    Add<TVeskRibbonItem>(Big, u"Cut", Bounds(4, 27, 40, 22));
    Add<TVeskRibbonItem>(Big, u"Copy", Bounds(48, 27, 40, 22))->SetAutoCheck(true);
    FPointer.Move(Global({300, 350}));
    QObject::connect(&FPump, &QTimer::timeout, [this] { RunWhileOpen(); });
    FPump.start(5);
  }
  ~Fixture() {
    FPump.stop();
    if (Form) Form->Free();
  }

  TVeskCustomRibbonItem* Item(const WideString& Name) const { return FItems.at(Name); }
  QPoint Global(QPoint P) const { return QPoint(40, 40) + P; }
  /// A point of the ribbon, in ribbon client pixels.
  void Click(QPoint P) { FPointer.Click(Ribbon ? Ribbon->mapToGlobal(P) : Global(P)); }
  /// A point of the open popup, in its client pixels.
  void ClickInPopup(QPoint P) {
    if (TVeskRibbonChunkPopup* Popup = OpenPopup()) FPointer.Click(Popup->mapToGlobal(P));
  }
  void PressInPopup(QPoint P) {
    if (TVeskRibbonChunkPopup* Popup = OpenPopup()) FPointer.Press(Popup->mapToGlobal(P));
  }
  void Free(const QString& What) {
    if (What == "form") Form->Free();
    else if (What == "ribbon") Ribbon->Free();
    else Item(What.toStdU16String())->Free();
  }

private:
  template <class T>
  T* Add(TVeskCustomRibbonItem* Parent, const WideString& Name, TRect R) {
    T* I = AddHandItem<T>(Form, Parent, Name, R);
    FItems[Name] = I;
    const QString N = Q(Name);
    I->OnMouseDown = [this, N](TObject*, TMouseButton, TShiftState, int, int) { Trace << "OnMouseDown " + N; };
    I->OnMouseUp = [this, N](TObject*, TMouseButton, TShiftState, int, int) { Trace << "OnMouseUp " + N; };
    I->OnDropDown = [this, N](TObject*, bool&) { Trace << "OnDropDown " + N; };
    I->OnOpenDialog = [this, N](TObject*) { Event("OnOpenDialog", N); };
    I->OnCheckedChanged = [this, N](TObject*) { Event("OnCheckedChanged", N); };
    if (!As<TVeskCustomRibbonChunk>(I)) I->OnClick = [this, N](TObject*) { Event("OnClick", N); };
    return I;
  }
  // Records the event; an event whose item is told to free something does so.
  void Event(const QString& What, const QString& N) {
    Trace << What + " " + N;
    const auto It = Frees.find((What + " " + N).toStdU16String());
    if (It == Frees.end()) return;
    const QString Gone = It->second;
    Frees.erase(It);
    Free(Gone);
  }
  void RunWhileOpen() {
    TVeskRibbonChunkPopup* P = OpenPopup();
    if (!P) return;
    if (WhileOpen.empty()) {
      // Nothing more to do with it: a popup left open would hold the test forever.
      Trace << "left open";
      P->ClosePopup();
      return;
    }
    auto Action = std::move(WhileOpen.front());
    WhileOpen.pop_front();
    Action();
  }

  Pointer FPointer;
  QTimer FPump;
  std::map<WideString, TVeskCustomRibbonItem*> FItems;
};

// A description whose tabs fire OnCheckedChanged into a form that records the calls.
const char* TabHandlers = R"(object F: TForm
  object R: TVeskRibbon
    object Tabs: TVeskRibbonTabs
      object T1: TVeskRibbonTab
        Caption = 'One'
        Checked = True
        OnCheckedChanged = TabChanged
      end
      object T2: TVeskRibbonTab
        Caption = 'Two'
        OnCheckedChanged = TabChanged
      end
      object T3: TVeskRibbonTab
        Caption = 'Three'
        OnCheckedChanged = TabChanged
      end
    end
  end
end
)";

}  // namespace

class TestTeardown : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { InitializeRibbonSuite(); }

  void freedWhileThePopupIsOpen_data() {
    QTest::addColumn<QString>("opener");   // "pointer", or "keys": Enter on the focused chunk
    QTest::addColumn<QString>("trigger");  // "Event Item" freeing it, or "timer"
    QTest::addColumn<QString>("freed");
    QTest::addColumn<QStringList>("trace");
    const QStringList Clicked{"OnMouseDown Cut", "OnClick Cut"};
    QTest::newRow("an item's click frees its chunk") << "pointer" << "OnClick Cut" << "Big" << Clicked;
    // The tab selected in the freed one's place hears of it.
    QTest::newRow("an item's click frees the chunk's tab")
        << "pointer" << "OnClick Cut" << "Home" << (Clicked + QStringList{"OnCheckedChanged Other"});
    QTest::newRow("an item's click frees the ribbon") << "pointer" << "OnClick Cut" << "ribbon" << Clicked;
    QTest::newRow("an item's click frees the form") << "pointer" << "OnClick Cut" << "form" << Clicked;
    QTest::newRow("an item's check change frees its chunk")
        << "pointer" << "OnCheckedChanged Copy" << "Big" << QStringList{"OnMouseDown Copy", "OnCheckedChanged Copy"};
    QTest::newRow("the launcher's dialog frees its chunk")
        << "pointer" << "OnOpenDialog Big" << "Big" << QStringList{"OnOpenDialog Big"};
    // The menu's loop nests in the popup's; the entry's click runs once the menu has closed.
    QTest::newRow("an entry of an item's drop-down menu frees the ribbon")
        << "pointer" << "OnClick Alpha" << "ribbon" << QStringList{"OnDropDown Cut", "OnClick Alpha"};
    QTest::newRow("a timer frees the chunk") << "pointer" << "timer" << "Big" << QStringList{};
    QTest::newRow("a timer frees the ribbon") << "pointer" << "timer" << "ribbon" << QStringList{};
    QTest::newRow("opened from the keys, a timer frees the ribbon") << "keys" << "timer" << "ribbon" << QStringList{};
    QTest::newRow("opened from the keys, an item's click frees its chunk")
        << "keys" << "OnClick Cut" << "Big" << QStringList{"OnClick Cut"};
    // Freeing an item of the popup leaves the popup and its chunk working.
    QTest::newRow("an item's click frees the item")
        << "pointer" << "OnClick Cut" << "Cut"
        << (Clicked + QStringList{"OnDropDown Big", "OnMouseDown Big"});
    QTest::newRow("a timer frees an item, then the other is clicked")
        << "pointer" << "timer" << "Copy"
        << QStringList{"OnMouseDown Cut", "OnClick Cut", "OnMouseUp Cut", "OnDropDown Big", "OnMouseDown Big"};
  }

  void freedWhileThePopupIsOpen() {
    QFETCH(QString, opener);
    QFETCH(QString, trigger);
    QFETCH(QString, freed);
    QFETCH(QStringList, trace);
    Fixture F;
    QTimer InMenu;
    if (trigger == "OnClick Alpha") {
      // Cut drops a menu down from its arrow; a click on its entry frees what it is told to.
      auto* Cut = F.Item(u"Cut");
      Cut->SetDropDown(true);
      Cut->SetComboPart(true);
      auto* Group = TTBGroupItem::Create(F.Form);
      auto* Alpha = TTBXItem::Create(F.Form);
      Group->Add(Alpha);
      Cut->SetDropDownMenu(Group);
      Alpha->OnClick = [&](TObject*) {
        F.Trace << "OnClick Alpha";
        F.Free(freed);
      };
      auto* DropMenu = As<TVeskRibbonDropMenu>(F.Ribbon->DropMenu());
      QVERIFY(DropMenu);
      QObject::connect(&InMenu, &QTimer::timeout, [&, DropMenu, Alpha] {
        TTBPopupChain* Chain = DropMenu->ActiveChain();
        if (!Chain) return;
        InMenu.stop();
        TTBXPopupWindow* W = Chain->Windows(0);
        if (QTest::qWaitForWindowExposed(W)) {
          const TRect R = W->View()->Find(Alpha)->BoundsRect();
          const QPoint At((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
          QTest::mouseMove(W, At);
          QTest::mouseClick(W, Qt::LeftButton, {}, At);
        }
      });
      // The press on the arrow strip opens the menu.
      F.WhileOpen.push_back([&] {
        InMenu.start(5);
        F.PressInPopup({38, 10});
      });
    } else if (trigger == "timer") {
      F.WhileOpen.push_back([&] { F.Free(freed); });
      // An item freed leaves the popup open: its other item still clicks.
      if (freed == "Copy") F.WhileOpen.push_back([&] { F.ClickInPopup({14, 10}); });
    } else {
      F.Frees[trigger.toStdU16String()] = freed;
      if (trigger == "OnOpenDialog Big") F.WhileOpen.push_back([&] { F.ClickInPopup({88, 75}); });
      else if (trigger.endsWith("Copy")) F.WhileOpen.push_back([&] { F.ClickInPopup({58, 10}); });
      else if (opener == "keys") F.WhileOpen.push_back([&] { QTest::keyClick(OpenPopup(), Qt::Key_Return); });
      else F.WhileOpen.push_back([&] { F.ClickInPopup({14, 10}); });
    }
    if (opener == "keys") {
      F.Form->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(F.Form));
      F.Ribbon->setFocus();
      QTRY_VERIFY(F.Ribbon->hasFocus());
      QVERIFY(F.Ribbon->SetFocusItem(F.Item(u"Big")));
      QTest::keyClick(F.Ribbon, Qt::Key_Return);
    } else {
      F.Click({370, 60});
    }
    QTRY_VERIFY(!OpenPopup());
    QCOMPARE(F.Trace.join(", "), trace.join(", "));
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    // What is left goes on working.
    if (F.Ribbon && freed != "Home") {
      F.Trace.clear();
      F.Click({30, 38});
      QCOMPARE(F.Trace.join(", "), QString("OnMouseDown Clip, OnMouseDown Btn, OnMouseUp Clip, OnClick Btn, OnMouseUp Btn"));
    }
  }

  // A ribbon rebuilt from a description by an action clicked in a chunk's popup, or on the
  // ribbon: the old ribbon, its popup and its items go; the new one works.
  void theQtLayerLoadsAnotherDescriptionFromAnAction_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("clicked in a collapsed chunk's popup") << "popup";
    QTest::newRow("clicked on the ribbon") << "ribbon";
    QTest::newRow("chosen in an item's drop-down menu") << "menu";
  }

  void theQtLayerLoadsAnotherDescriptionFromAnAction() {
    QFETCH(QString, where);
    const bool inPopup = where == "popup";
    QTemporaryFile File;
    QVERIFY(File.open());
    File.write("object Ribbon: TVeskRibbon\n"
               "  object Tabs: TVeskRibbonTabs\n"
               "    object Loaded: TVeskRibbonTab\n"
               "      Caption = 'Loaded'\n"
               "    end\n"
               "  end\n"
               "end\n");
    File.close();
    QWidget Window;
    auto* Layout = new QVBoxLayout(&Window);
    Layout->setContentsMargins(0, 0, 0, 0);
    auto* Ribbon = new RibbonWidget;
    Ribbon->setMinimumSize(1, 1);  // narrow enough for the chunk to collapse
    Layout->addWidget(Ribbon);
    Layout->addStretch();
    RibbonChunk* Chunk = Ribbon->addTab(QStringLiteral("Home"))->addChunk(QStringLiteral("File"));
    QAction Reload(QStringLiteral("Reload"));
    QAction Other(QStringLiteral("Other"));
    int Reloads = 0;
    QObject::connect(&Reload, &QAction::triggered, [&] {
      ++Reloads;
      Ribbon->loadDescription(File.fileName());
    });
    QMenu Menu;
    Menu.addAction(&Reload);
    TVeskCustomRibbonItem* Item = where == "menu" ? Chunk->addDropDown(&Other, &Menu, true) : Chunk->addLarge(&Reload);
    if (where != "menu") Chunk->addLarge(&Other);
    Window.move(40, 40);
    Window.resize(inPopup ? 40 : 600, 160);
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
    TVeskRibbon* Core = Ribbon->core();
    Core->Relayout();
    QCOMPARE(Chunk->core()->Collapsed, inPopup);
    Pointer P(&Window);
    const TRect R = Item->Events()->GetItemRect();
    if (inPopup) {
      // So narrow that the collapsed chunk scrolls: pressed where it shows, between the arrows.
      TRect C = Chunk->core()->Events()->GetItemRect();
      if (const auto& Band = Core->RibbonMetrics()->Scroll(TVeskRibbonMetrics::TScrollPart::spChunks); Band.Overflows())
        C = IntersectRect(C, Band.View);
      QTimer Pump;
      QObject::connect(&Pump, &QTimer::timeout, [&] {
        if (TVeskRibbonChunkPopup* Popup = OpenPopup()) {
          // The item in the popup: the chunk's full-size items, from the popup's corner.
          const TRect In = Item->Events()->GetItemRect();
          P.Click(Popup->mapToGlobal(QPoint(In.Left + In.Width() / 2, In.Top + 10)));
        }
      });
      Pump.start(5);
      P.Click(Core->mapToGlobal(QPoint(C.Left + C.Width() / 2, C.Top + 20)));
      Pump.stop();
    } else if (where == "menu") {
      // The menu opens on the press; its entry is chosen from the keys.
      QTimer::singleShot(50, [] {
        if (QWidget* Shown = QApplication::activePopupWidget()) {
          QTest::keyClick(Shown, Qt::Key_Down);
          QTest::keyClick(Shown, Qt::Key_Return);
        }
      });
      P.Click(Core->mapToGlobal(QPoint(R.Left + R.Width() / 2, R.Top + 10)));
    } else {
      P.Click(Core->mapToGlobal(QPoint(R.Left + R.Width() / 2, R.Top + 10)));
    }
    QCOMPARE(Reloads, 1);
    QTRY_VERIFY(!OpenPopup());
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QCOMPARE(Ribbon->tabCount(), 1);
    QCOMPARE(Q(Ribbon->core()->Tabs()->GetItem(0)->Caption()), QString("Loaded"));
    QVERIFY(Ribbon->core() != nullptr);
  }

  // Freeing a form, its ribbon or the current tab selects no neighbour for anything that is
  // being destroyed: no OnCheckedChanged fires into a form that is going away (its record of
  // calls gone before its components).
  void noTabEventsWhileBeingDestroyed_data() {
    QTest::addColumn<QString>("freed");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("the form, a later tab current") << "form" << QStringList{};
    QTest::newRow("the ribbon, a later tab current") << "ribbon" << QStringList{};
    // The tab that goes hears nothing; the one selected in its place does.
    QTest::newRow("the current tab") << "T3" << QStringList{"OnCheckedChanged: TabChanged(T2)"};
  }

  void noTabEventsWhileBeingDestroyed() {
    QFETCH(QString, freed);
    QFETCH(QStringList, calls);
    auto* Form = TForm::Create(nullptr);
    Form->SetRecordsHandlers(true);
    ReadComponentDescription(TabHandlers, Form);
    auto* Ribbon = static_cast<TVeskRibbon*>(Form->FindComponent(u"R"));
    Ribbon->SetBounds(0, 0, 400, 115);
    Ribbon->SetTabIndex(2);
    QCOMPARE(Ribbon->TabIndex(), 2);
    QStringList Calls;
    Form->CallLog().OnRecord = [&](const std::string& Line) { Calls << QString::fromStdString(Line); };
    if (freed == "form") {
      Form->Free();  // the recorder dies before the components: a call now writes into freed memory
      QCOMPARE(Calls, calls);
      return;
    }
    if (freed == "ribbon") Ribbon->Free();
    else Form->FindComponent(freed.toStdU16String())->Free();
    QCOMPARE(Calls, calls);
    Form->CallLog().OnRecord = nullptr;
    Form->Free();
  }
};

QTEST_MAIN(TestTeardown)
#include "tst_teardown.moc"
