// The Quorvel window: built from its description resource with every component, handlers that
// report what was clicked, the check boxes that switch the ribbon's strip, the buttons, the
// colour picker, and a window that resizes, switches tabs and closes without complaint.

#include "DemoControls.h"
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/ImgList.h>
#include "QuorvelMainWin.h"
#include <VeskRibbon/StdCtrls.h>
#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonColorsManager.h>
#include <VeskRibbon/VeskRibbonItems.h>
#include <VeskRibbon/VeskRibbonTabContexts.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QStyle>
#include <QStyleOptionButton>
#include <QFontDatabase>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBox>
#include <QtTest>

#include <memory>

using namespace vesk;
using vesk::demo::TFlipPanel;
using vesk::demo::TSLHColorPicker;

namespace {

// Lets WideString values meet QString ones in QCOMPARE, which then prints both texts when they
// differ.
QString Q(const WideString& S) { return QString::fromStdU16String(S); }

// Windows are released through their own Free rather than by delete, so a plain unique_ptr would
// end them the wrong way. unique_ptr skips its deleter when empty, so the null check matters only
// for a direct call.
struct TFreeWindow {
  void operator()(TQuorvelMainWin* W) const {
    if (W) W->Free();
  }
};
using TWindowPtr = std::unique_ptr<TQuorvelMainWin, TFreeWindow>;

// Counts the theme changes announced.
class TThemeChangeCounter : public ITBXThemeListener {
public:
  // Registered for exactly the object's lifetime: removal in the destructor keeps the theme code
  // from calling a dead listener. Changes announced before construction are not counted, so create
  // the counter right before the action under test.
  TThemeChangeCounter() { AddThemeNotification(this); }
  ~TThemeChangeCounter() { RemoveThemeNotification(this); }
  void ThemeChanged(int Step) override {
    // Steps other than tcsChanged are passed over, so a count of 1 stands for one completed change
    // however many steps were announced.
    if (Step == tcsChanged) ++Changes;
  }
  int Changes = 0;
};

// Components of the window whose event property Event is bound to Handler.
int CountBound(TComponent* Root, const char* Event, const WideString& Handler) {
  int Count = 0;
  for (int I = 0; I < Root->ComponentCount(); ++I) {
    TComponent* C = Root->Components(I);
    // FindProp gives null for a class without such a property, so components of unrelated classes
    // are skipped. The kind is tested before the method name is read, as only method properties
    // have one.
    const TPropInfo* P = C->ClassType()->FindProp(Event);
    if (P && P->Kind == TTypeKind::Method && P->GetMethodName(C) == Handler) ++Count;
  }
  return Count;
}

// Counts descendants as well as the class itself, so asking for a base class covers every kind
// derived from it.
int CountOfClass(TComponent* Root, const TClassInfo& Class) {
  int Count = 0;
  for (int I = 0; I < Root->ComponentCount(); ++I)
    if (Root->Components(I)->InheritsFrom(Class)) ++Count;
  return Count;
}

}  // namespace

class TestDemoWindow : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void loadsEveryComponent_data();
  void loadsEveryComponent();
  void tabsContextsAndCounts();
  void imageListsAreFilled();
  void extraControlsTakeTheirPlaces();
  void formCreateSelectsThemeAndFont();
  void captionsShowWhole();
  void handlersReportTheCaption_data();
  void handlersReportTheCaption();
  void messageBoxIsModalWithOneButton();
  void checkBoxesSwitchTheStrip();
  void changeColorRecolours();
  void followsADarkDesktop();
  void colorPickerFollowsThePointer_data();
  void colorPickerFollowsThePointer();
  void missingComponentIsNamed();
  void resizesAndSelectsEveryTab();
  void closesCleanly();

private:
  // Filled by init and emptied by cleanup; closesCleanly empties it earlier to look at what is
  // left afterwards.
  TWindowPtr Window;
  // Texts the window wanted to show, in order, collected in place of message boxes while the
  // OnShowMessage hook is set.
  QStringList Messages;
  // Texts of exceptions that reached the application's handler. Cleanup fails the test if there
  // are any, so a test need not check for them itself.
  QStringList Errors;
};

void TestDemoWindow::initTestCase() {
  // Has to come before the check below, since it is what registers the menu theme.
  InitializeRibbonSuite();
  InstallFontSubstitutes();  // as the program's start-up does
  QVERIFY(IsTBXThemeRegistered(TQuorvelMainWin::MenuThemeName));  // the suite's start-up registers it
  // Set once for the whole run. An exception that ends up here would not fail a test by itself, so
  // its text is kept for cleanup to report.
  Application()->OnException = [this](TObject*, const std::exception& E) { Errors << QString::fromUtf8(E.what()); };
}

void TestDemoWindow::init() {
  // Both lists are emptied before the window is built, so errors raised while it loads still count
  // against the test.
  Messages.clear();
  Errors.clear();
  Window.reset(TQuorvelMainWin::CreateFromDescription());
  // Hooked after creation, so the list holds only messages shown from here on. With the hook set
  // no modal box opens, which would otherwise block the test.
  Window->OnShowMessage = [this](const WideString& Text) { Messages << Q(Text); };
}

void TestDemoWindow::cleanup() {
  // The window goes first so that errors raised while it is being destroyed are in the list when
  // it is checked. After closesCleanly the pointer is already empty and this does nothing.
  Window.reset();
  QVERIFY2(Errors.isEmpty(), qPrintable(Errors.join('\n')));
}

// Each row names a component, its exact class and its caption. An empty caption is still compared
// for a ribbon item, but for other controls it means the caption is not checked.
void TestDemoWindow::loadsEveryComponent_data() {
  QTest::addColumn<QString>("Name");
  QTest::addColumn<QString>("Class");
  QTest::addColumn<QString>("Caption");
  QTest::newRow("ribbon") << "VeskRibbon1" << "TVeskRibbon" << "";
  QTest::newRow("first tab") << "VeskRibbonTab1" << "TVeskRibbonTab" << "Home";
  QTest::newRow("contextual tab") << "VeskRibbonTab10" << "TVeskRibbonTab" << "Test";
  // The doubled ampersand is expected as stored: Caption returns both characters, not the single
  // one a reader would see drawn.
  QTest::newRow("chunk with &&") << "VeskRibbonChunk8" << "TVeskRibbonChunk" << "Header && Footer";
  QTest::newRow("split item") << "VeskRibbonItem4" << "TVeskRibbonItem" << "Paste";
  QTest::newRow("check box item") << "VeskRibbonCheckBoxItem5" << "TVeskRibbonCheckBoxItem" << "Ruler";
  QTest::newRow("label item") << "VeskRibbonLabelItem3" << "TVeskRibbonLabelItem" << "Indent";
  QTest::newRow("separator") << "VeskRibbonSeparatorItem7" << "TVeskRibbonSeparatorItem" << "";
  QTest::newRow("tool item") << "VeskRibbonToolItem1" << "TVeskRibbonToolItem" << "Help";
  QTest::newRow("pilcrow") << "VeskRibbonItem66" << "TVeskRibbonItem" << QString::fromUtf8("Show/Hide \u00b6");
  QTest::newRow("check box") << "ShowTabs" << "TCheckBox" << "Show Tabs";
  QTest::newRow("button") << "Button2" << "TButton" << "Drop-down Underline";
  QTest::newRow("chunk") << "VeskRibbonChunk10" << "TVeskRibbonChunk" << "Illustrations";
  QTest::newRow("edit box") << "vskEdit1" << "TvskEdit" << "";
  QTest::newRow("status bar") << "TBXStatusBar1" << "TTBXStatusBar" << "";
  QTest::newRow("colour manager") << "VeskRibbonCoolColors1" << "TVeskRibbonCoolColors" << "";
  QTest::newRow("drop-down menus") << "DropDownMenus" << "TTBXPopupMenu" << "";
  QTest::newRow("drop-down group") << "UnderlineMenu" << "TTBGroupItem" << "";
  QTest::newRow("colour set") << "ThemeColors" << "TTBXColorSet" << "";
  QTest::newRow("colour picker") << "SLHColorPicker1" << "TSLHColorPicker" << "";
}

void TestDemoWindow::loadsEveryComponent() {
  QFETCH(QString, Name);
  QFETCH(QString, Class);
  QFETCH(QString, Caption);
  QCOMPARE(Q(Window->Name()), QString("QuorvelMainWin"));
  // The lookup is by component name; a null result fails the row with that name instead of
  // crashing on the next line.
  TComponent* C = Window->FindComponent(Name.toStdU16String());
  QVERIFY2(C, qPrintable(Name));
  // Compares the class name itself, so a descendant or a base class in its place fails.
  QCOMPARE(Q(C->ClassName()), Class);
  // Ribbon items are tried first, then controls. A component that is neither, such as a menu or a
  // colour set, passes on name and class alone.
  if (auto* Item = As<TVeskCustomRibbonItem>(C)) QCOMPARE(Q(Item->Caption()), Caption);
  else if (auto* Control = As<TControl>(C); Control && !Caption.isEmpty()) QCOMPARE(Q(Control->Caption()), Caption);
}

void TestDemoWindow::tabsContextsAndCounts() {
  QCOMPARE(Q(Window->Caption()), QString("VeskRibbon Quorvel"));
  QCOMPARE(Window->ClientWidth(), 709);
  QCOMPARE(Window->ClientHeight(), 490);

  TVeskRibbon* Ribbon = Window->Ribbon();
  // Both are used through pointers below, so a ribbon without them must stop the test here.
  QVERIFY(Ribbon->Tabs() && Ribbon->Toolbar());
  QStringList Tabs;
  for (int I = 0; I < Ribbon->Tabs()->ChildCount(); ++I) Tabs << Q(Ribbon->Tabs()->GetItem(I)->Caption());
  // Compares the order as well as the names, because other code selects tabs by index.
  QCOMPARE(Tabs, QStringList({"Home", "Insert", "Page Layout", "References", "Mailings", "Review", "View",
                              "Developer", "Design", "Test"}));
  QCOMPARE(Ribbon->TabIndex(), 0);
  QVERIFY(Ribbon->Tabs()->GetItem(0)->Checked());
  QCOMPARE(Ribbon->Tabs()->Contexts()->Count(), 2);
  QCOMPARE(Q(Ribbon->Tabs()->Contexts()->Items(0)->Caption()), QString("Header && Footer"));
  QCOMPARE(Ribbon->Toolbar()->ChildCount(), 2);

  // The base class is counted, so chunks of every derived class are in the 28.
  QCOMPARE(CountOfClass(Window.get(), TVeskCustomRibbonChunk::StaticClass()), 28);
  // One handler serves 61 components, so its message has to depend on which one was clicked;
  // handlersReportTheCaption tries several of them.
  QCOMPARE(CountBound(Window.get(), "OnClick", u"VeskRibbonItem4Click"), 61);
  // These seven are the chunks that have a dialog row in handlersReportTheCaption_data, so a new
  // dialog needs both this count and a row there.
  QCOMPARE(CountBound(Window.get(), "OnOpenDialog", u"OpenDialog"), 7);
  for (const char16_t* Handler : {u"ShowTabsClick", u"ShowToolbarClick", u"Button1Click", u"Button2Click", u"Button3Click"})
    QCOMPARE(CountBound(Window.get(), "OnClick", Handler), 1);
}

void TestDemoWindow::imageListsAreFilled() {
  auto* Large = As<TImageList>(Window->FindComponent(u"LargeImages"));
  auto* Small = As<TImageList>(Window->FindComponent(u"SmallImages"));
  QVERIFY(Large && Small);
  QCOMPARE(Large->Width(), 32);
  QCOMPARE(Small->Width(), 16);
  // A lower bound, so images may be added. It also makes index 46, read below, a valid one; the
  // same goes for 112 and index 111 in the small list.
  QVERIFY2(Large->Count() >= 47, qPrintable(QString::number(Large->Count())));
  QVERIFY2(Small->Count() >= 112, qPrintable(QString::number(Small->Count())));
  QCOMPARE(Large->Pixmap(46).size(), QSize(32, 32));
  QCOMPARE(Small->Pixmap(111).size(), QSize(16, 16));
  // The items refer to the filled lists.
  auto* Paste = As<TVeskCustomRibbonItem>(Window->FindComponent(u"VeskRibbonItem4"));
  // Compares the pointers: the item must use this very list, not a copy with equal pictures.
  QCOMPARE(Paste->Images(), Large);
}

void TestDemoWindow::extraControlsTakeTheirPlaces() {
  TSLHColorPicker* Picker = Window->ColorPicker();
  // Bounds takes left, top, width and height, so the picker spans x from 384 to 633 and y from 204
  // to 397.
  QCOMPARE(Picker->BoundsRect(), Bounds(384, 204, 249, 193));
  QCOMPARE(Picker->Parent(), Window.get());
  // The picker starts on the ribbon's base colour (190, 139, 241), within HSL rounding.
  const QColor Start = ColorToQColor(Picker->SelectedColor());
  QVERIFY2(qAbs(Start.red() - 190) <= 2 && qAbs(Start.green() - 139) <= 2 && qAbs(Start.blue() - 241) <= 2,
           qPrintable(Start.name()));

  TButton* Ok = Window->ThemedButton();
  QVERIFY(Ok);
  QCOMPARE(Q(Ok->Caption()), QString::fromUtf8("\u786e\u5b9a"));
  QCOMPARE(Ok->BoundsRect(), Bounds(235, 363, 115, 23));

  TFlipPanel* Panel = Window->FlipPanel();
  QVERIFY(Panel);
  QCOMPARE(Panel->BoundsRect(), Bounds(0, 175, 200, 297));
  QCOMPARE(Panel->HeaderHeight(), 18);
  QCOMPARE(Q(Panel->HeaderFont()->Name()), QString("Tahoma"));
  QCOMPARE(Panel->ToolBox()->count(), 6);
  // The tool box fills the panel below its header: it starts at 18 and is 297 - 18 = 279 high.
  QCOMPARE(Panel->ToolBox()->geometry(), QRect(0, 18, 200, 279));
  // The cast gives null if the first page is not a list, which the next line catches before the
  // list is used.
  auto* Entries = qobject_cast<QListWidget*>(Panel->ToolBox()->widget(0));
  QVERIFY(Entries && Entries->count() > 0);
  QCOMPARE(Entries->item(0)->sizeHint().height(), 20);
}

// The window's check boxes and buttons are sized for Tahoma's widths: with the font that has
// them, every caption shows whole.
void TestDemoWindow::captionsShowWhole() {
  Window->Show();
  int Checked = 0;
  for (int I = 0; I < Window->ComponentCount(); ++I) {
    QAbstractButton* Button = nullptr;
    // The style measures the text area differently for each kind of button, so the element is
    // chosen along with the widget: the push button's by default, the check box's when the
    // component is one.
    QStyle::SubElement Contents = QStyle::SE_PushButtonContents;
    if (auto* Box = As<TCheckBox>(Window->Components(I))) {
      Button = Box->Widget();
      Contents = QStyle::SE_CheckBoxContents;
    } else if (auto* Push = As<TButton>(Window->Components(I))) {
      Button = Push->Widget();
    }
    if (!Button) continue;
    // QFontInfo tells which font is really in use after matching, where the QFont would only
    // repeat the name asked for. Widths measured in a fallback font would say nothing about the
    // layout.
    QCOMPARE(QFontInfo(Button->font()).family(), QString("Tahoma"));
    QStyleOptionButton Option;
    Option.initFrom(Button);
    Option.text = Button->text();
    // The style's own answer for the width left to the text, after its frame or the check box's
    // indicator is taken off.
    const int Room = Button->style()->subElementRect(Contents, &Option, Button).width();
    const int Needed = Button->fontMetrics().horizontalAdvance(Button->text());
    QVERIFY2(Needed <= Room, qPrintable(QString("\"%1\" needs %2 pixels, has %3").arg(Button->text()).arg(Needed).arg(Room)));
    ++Checked;
  }
  // Without this count the test would pass when no component matched and nothing was measured.
  QCOMPARE(Checked, 6);  // Show Tabs, Show Toolbar and the four buttons
}

void TestDemoWindow::formCreateSelectsThemeAndFont() {
  QVERIFY(CurrentTheme());
  QCOMPARE(Q(CurrentTheme()->Name()), Q(TQuorvelMainWin::MenuThemeName));
  // The expected font depends on the machine: Segoe UI where it is installed, Tahoma elsewhere.
  // The test asks the font database so that it holds in both cases.
  const bool HasSegoe = QFontDatabase::families().contains("Segoe UI", Qt::CaseInsensitive);
  QCOMPARE(Q(Window->Font()->Name()), HasSegoe ? QString("Segoe UI") : QString("Tahoma"));
  QCOMPARE(Window->Font()->Height(), -11);
  // Controls that take their parent's font follow.
  auto* ShowTabs = As<TCheckBox>(Window->FindComponent(u"ShowTabs"));
  QCOMPARE(Q(ShowTabs->Font()->Name()), Q(Window->Font()->Name()));
}

void TestDemoWindow::handlersReportTheCaption_data() {
  QTest::addColumn<QString>("Component");
  QTest::addColumn<QString>("Message");
  QTest::newRow("large split item") << "VeskRibbonItem4" << "You clicked \"Paste\"";
  // The message quotes the caption as stored, with both ampersands.
  QTest::newRow("caption with &&") << "VeskRibbonItem20" << "You clicked \"Date && Time\"";
  QTest::newRow("item of a contextual tab") << "VeskRibbonItem40" << "You clicked \"Close Header and Footer\"";
  QTest::newRow("tool item") << "VeskRibbonToolItem1" << "You clicked \"Help\"";
  QTest::newRow("Clipboard dialog") << "VeskRibbonChunk5" << "Make your own Clipboard dialog here :)";
  QTest::newRow("Font dialog") << "VeskRibbonChunk4" << "Make your own Font dialog here :)";
  QTest::newRow("Paragraph dialog of Home") << "VeskRibbonChunk3" << "Make your own Paragraph dialog here :)";
  QTest::newRow("Styles dialog") << "VeskRibbonChunk2" << "Make your own Styles dialog here :)";
  QTest::newRow("Page Setup dialog") << "VeskRibbonChunk23" << "Make your own Page Setup dialog here :)";
  QTest::newRow("Paragraph dialog of Page Layout") << "VeskRibbonChunk21" << "Make your own Paragraph dialog here :)";
  QTest::newRow("Arrange dialog") << "VeskRibbonChunk20" << "Make your own Arrange dialog here :)";
}

void TestDemoWindow::handlersReportTheCaption() {
  QFETCH(QString, Component);
  QFETCH(QString, Message);
  auto* Item = As<TVeskCustomRibbonItem>(Window->FindComponent(Component.toStdU16String()));
  QVERIFY(Item);
  // Chunks are ribbon items too, so they must be tested for first: their message comes from
  // opening the dialog, not from a click.
  if (auto* Chunk = As<TVeskCustomRibbonChunk>(Item)) Chunk->OpenDialog();
  else Item->Click();
  // Comparing with a list of one text also fails when the handler reports twice or not at all.
  QCOMPARE(Messages, QStringList{Message});
}

void TestDemoWindow::messageBoxIsModalWithOneButton() {
  // Without the hook the window puts up its real message box.
  Window->OnShowMessage = nullptr;
  Window->Show();
  QString Text;
  // Starts at a value no box can give, so the comparison below fails if the box was never read.
  int Buttons = -1;
  bool Modal = false;
  // The box runs its own loop; a timer finds it, reads it and presses OK.
  std::function<void()> Answer = [&] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!Box) {
      // The box may not be up yet, so the lambda schedules itself again every 10 ms. It is held in
      // a std::function because it needs its own name to do that.
      QTimer::singleShot(10, Answer);
      return;
    }
    // Everything is copied out before OK is pressed, as the box may be gone once its loop ends.
    Text = Box->text();
    Buttons = Box->buttons().size();
    Modal = Box->isModal();
    Box->button(QMessageBox::Ok)->click();
  };
  // Must be armed before the click: Click returns only after the box is closed, and the timer
  // fires inside the box's loop.
  QTimer::singleShot(0, Answer);
  As<TVeskCustomRibbonItem>(Window->FindComponent(u"VeskRibbonItem8"))->Click();
  QCOMPARE(Text, QString("You clicked \"Table\""));
  QCOMPARE(Buttons, 1);
  QVERIFY(Modal);
  QVERIFY(!QApplication::activeModalWidget());
}

void TestDemoWindow::checkBoxesSwitchTheStrip() {
  Window->Show();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  TVeskRibbon* Ribbon = Window->Ribbon();
  auto* ShowTabs = As<TCheckBox>(Window->FindComponent(u"ShowTabs"));
  auto* ShowToolbar = As<TCheckBox>(Window->FindComponent(u"ShowToolbar"));
  QVERIFY(ShowTabs->Checked() && ShowToolbar->Checked());
  QCOMPARE(Ribbon->Height(), 115);
  // Clicks 6 pixels from the left edge at half height, on the indicator, with a real mouse event
  // so that the widget's own toggling and the bound handler both run.
  auto Click = [](TCheckBox* Box) { QTest::mouseClick(Box->Widget(), Qt::LeftButton, {}, QPoint(6, Box->Height() / 2)); };

  // The strip stays while either of the two shows on it.
  Click(ShowTabs);
  QVERIFY(!ShowTabs->Checked());
  QVERIFY(!Ribbon->ShowTabs());
  QVERIFY(Ribbon->ShowToolbar());
  QCOMPARE(Ribbon->Height(), 115);

  Click(ShowToolbar);
  QVERIFY(!Ribbon->ShowToolbar());
  // With both switched off nothing is left on the strip, and the ribbon shrinks from 115 to its
  // height without it.
  QCOMPARE(Ribbon->Height(), TVeskRibbonBase::MinHeightWithoutStrip);
  QCOMPARE(Ribbon->Width(), Window->ClientWidth());

  // Turning on just one of the two must bring the full height back; the second then changes
  // nothing in the height.
  Click(ShowTabs);
  QVERIFY(Ribbon->ShowTabs());
  QCOMPARE(Ribbon->Height(), 115);
  Click(ShowToolbar);
  QVERIFY(Ribbon->ShowToolbar());
  QCOMPARE(Ribbon->Height(), 115);
}

void TestDemoWindow::changeColorRecolours() {
  Window->Show();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  TSLHColorPicker* Picker = Window->ColorPicker();
  // Pick a saturated green in the field with the pointer.
  Picker->SetHSL(120, Picker->Saturation(), Picker->Lightness());
  const TRect Field = Picker->FieldRect();
  // The last column of the field gives full saturation and half its height a middle lightness, so
  // with hue 120 the result is a strong green.
  QTest::mouseClick(Picker, Qt::LeftButton, {}, QPoint(Field.Right - 1, Field.Height() / 2));
  const TColor Picked = Picker->SelectedColor();
  // If the picked colour equalled the present base colour, the checks after the click could not
  // tell a working button from a dead one.
  QVERIFY(Picked != Window->CoolColors()->BaseColor());

  // A copy of the global colour, taken before the click that should change it.
  const uint32_t BackgroundBefore = clrRibbonBackground;
  TThemeChangeCounter Counter;
  // Button3 hands the picker's colour to the colour manager, which recomputes the ribbon's colours
  // from it.
  QTest::mouseClick(As<TButton>(Window->FindComponent(u"Button3"))->Widget(), Qt::LeftButton);
  QCOMPARE(Window->CoolColors()->BaseColor(), Picked);
  QVERIFY(clrRibbonBackground != BackgroundBefore);
  // The menu theme is selected again so that menus repaint in the new colours.
  QCOMPARE(Counter.Changes, 1);
  QCOMPARE(Q(CurrentTheme()->Name()), Q(TQuorvelMainWin::MenuThemeName));
}

// A dark desktop palette darkens the ribbon (its colours from the demo's base colour), the
// status bar and toolbars, the window and the demo's own panels at once; light again after.
void TestDemoWindow::followsADarkDesktop() {
  Window->Show();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  const QPalette Original = QApplication::palette();
  QPalette Dark = Original;
  for (auto [Role, Color] : {std::pair{QPalette::Window, QColor(45, 45, 48)}, {QPalette::Button, QColor(55, 55, 58)},
                             {QPalette::Base, QColor(30, 30, 32)}, {QPalette::WindowText, QColor(230, 230, 230)},
                             {QPalette::ButtonText, QColor(230, 230, 230)}, {QPalette::Text, QColor(230, 230, 230)}})
    Dark.setColor(Role, Color);
  const uint32_t LightTab = clrTabText;
  QApplication::setPalette(Dark);
  auto Lightness = [](const QImage& Image, QPoint At) { return Image.pixelColor(At).lightness(); };
  const QImage Shot = Window->grab().toImage();
  QCOMPARE(ColorsManager().SchemeKind(), TColorSchemeKind::cskDark);
  QVERIFY(clrTabText != LightTab);
  // the ribbon's panel, the status bar, the window between the controls, the panel's header
  // and lists, the picker's frame
  TFlipPanel* Panel = Window->FlipPanel();
  TSLHColorPicker* Picker = Window->ColorPicker();
  auto* StatusBar = As<TControl>(Window->FindComponent(u"TBXStatusBar1"));
  QVERIFY(StatusBar);
  const QPoint Probes[] = {{300, 100},
                           QPoint(300, StatusBar->Top() + 9),
                           {660, 440},
                           QPoint(Panel->Width() - 10, Panel->Top() + 3),
                           Panel->ToolBox()->mapTo(Window.get(), QPoint(Panel->Width() / 2, Panel->ToolBox()->height() - 20)),
                           QPoint(Picker->Left() + Picker->FieldRect().Right + Picker->HueBarGap / 2, Picker->Top() + 10)};
  for (const QPoint& P : Probes)
    QVERIFY2(Lightness(Shot, P) < 100, qPrintable(QString("%1,%2: %3").arg(P.x()).arg(P.y()).arg(Shot.pixelColor(P).name())));
  QApplication::setPalette(Original);
  QCOMPARE(ColorsManager().SchemeKind(), TColorSchemeKind::cskLight);
  QCOMPARE(clrTabText, LightTab);
  const QImage Again = Window->grab().toImage();
  for (const QPoint& P : Probes) QVERIFY2(Lightness(Again, P) > 150, qPrintable(Again.pixelColor(P).name()));
}

void TestDemoWindow::colorPickerFollowsThePointer_data() {
  QTest::addColumn<double>("FX");  // place in the field or bar, 0..1
  QTest::addColumn<double>("FY");
  QTest::addColumn<bool>("OnBar");
  QTest::newRow("field: top left is white") << 0.0 << 0.0 << false;
  QTest::newRow("field: middle") << 0.5 << 0.5 << false;
  QTest::newRow("field: bottom right is black") << 1.0 << 1.0 << false;
  QTest::newRow("bar: top is red") << 0.5 << 0.0 << true;
  QTest::newRow("bar: a third down is green") << 0.5 << 1.0 / 3 << true;
}

void TestDemoWindow::colorPickerFollowsThePointer() {
  QFETCH(double, FX);
  QFETCH(double, FY);
  QFETCH(bool, OnBar);
  Window->Show();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  TSLHColorPicker* Picker = Window->ColorPicker();
  // Known starting values show what a click must leave alone: the bar may change only the hue, the
  // field only saturation and lightness. OnChange is set afterwards, so this call is not counted.
  Picker->SetHSL(200, 100, 100);
  int Changes = 0;
  Picker->OnChange = [&](TObject*) { ++Changes; };
  const TRect R = OnBar ? Picker->HueBarRect() : Picker->FieldRect();
  // The fractions are scaled by size minus one, so 1.0 lands on the last pixel inside the
  // rectangle and not one past it.
  QPoint P(R.Left + int(FX * (R.Width() - 1)), R.Top + int(FY * (R.Height() - 1)));
  if (P.isNull()) P = QPoint(0, 1);  // QTest takes (0, 0) for the widget's centre
  // Taken before the click and compared with the values after it: the hint has to foretell what a
  // click at that point would pick.
  const WideString Hint = Picker->HintAt({P.x(), P.y()});
  QTest::mouseClick(Picker, Qt::LeftButton, {}, P);
  QVERIFY(Changes > 0);
  const QColor C = ColorToQColor(Picker->SelectedColor());
  if (OnBar) {
    QCOMPARE(Picker->Saturation(), 100);
    QCOMPARE(Picker->Lightness(), 100);
    // Hue runs from 0 at the top of the bar to 360 at the bottom, so a third of the way down is
    // about 120. The tolerance of 2 covers rounding to whole pixels.
    QVERIFY2(qAbs(Picker->Hue() - int(FY * 360)) <= 2, qPrintable(QString::number(Picker->Hue())));
    QCOMPARE(Q(Hint), QString("Hue: %1").arg(Picker->Hue()));
  } else {
    QCOMPARE(Picker->Hue(), 200);
    QVERIFY2(qAbs(Picker->Saturation() - int(FX * 255)) <= 2, qPrintable(QString::number(Picker->Saturation())));
    // Saturation grows to the right from 0 to 255, while lightness falls from 255 at the top to 0
    // at the bottom. For the middle row that gives 127 and 255 - 127 = 128.
    QVERIFY2(qAbs(Picker->Lightness() - (255 - int(FY * 255))) <= 2, qPrintable(QString::number(Picker->Lightness())));
    QCOMPARE(Q(Hint), QString("S: %1 L: %2\nHex: %3")
                          .arg(Picker->Saturation())
                          .arg(Picker->Lightness())
                          .arg(C.name().mid(1).toUpper()));
  }
  // Dragging with the button down keeps picking; leaving the picker stops at its edge.
  QTest::mousePress(Picker, Qt::LeftButton, {}, QPoint(R.Left, R.Top));
  // The pointer goes 40 pixels below the rectangle while the button is held, so the position must
  // be clamped to the bottom edge: the end of the hue scale on the bar, lightness 0 in the field.
  QTest::mouseMove(Picker, QPoint(R.Left + R.Width() / 2, R.Bottom + 40));
  QTest::mouseRelease(Picker, Qt::LeftButton, {}, QPoint(R.Left + R.Width() / 2, R.Bottom + 40));
  if (OnBar) QVERIFY(Picker->Hue() >= 355);
  else QCOMPARE(Picker->Lightness(), 0);
}

void TestDemoWindow::missingComponentIsNamed() {
  // Takes away the component the handler looks up; the next test gets a new window, so nothing has
  // to be restored.
  Window->FindComponent(u"ShowTabs")->Free();
  try {
    // Called directly rather than by a click, so the exception comes straight to this catch and
    // does not land in Errors, which would fail cleanup.
    Window->ShowTabsClick(nullptr);
    QFAIL("no error");
  } catch (const Exception& E) {
    QCOMPARE(Q(E.Message()), QString("QuorvelMainWin has no component ShowTabs of class TCheckBox"));
  }
}

void TestDemoWindow::resizesAndSelectsEveryTab() {
  Window->Show();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  TVeskRibbon* Ribbon = Window->Ribbon();
  TFlipPanel* Panel = Window->FlipPanel();
  enum { Narrowest = 200, Widest = 2000, Step = 50 };
  // A failed check leaves only this lambda, not the test, so the remaining widths are still tried.
  auto Check = [&](int W) {
    Window->SetClientWidth(W);
    // Lets pending resize and layout events run before the positions are compared.
    QCoreApplication::processEvents();
    QCOMPARE(Window->ClientWidth(), W);
    QCOMPARE(Ribbon->BoundsRect(), Bounds(0, 0, W, 115));
    QCOMPARE(Panel->BoundsRect(), Bounds(0, 175, 200, 297));
    // Grabbing renders the window, so the painting code runs at every width, the narrowest
    // included.
    QVERIFY(!Window->grab().isNull());
  };
  // Goes through 37 widths upwards and the same 37 back down, since shrinking can leave a layout
  // that growing does not.
  for (int W = Narrowest; W <= Widest; W += Step) Check(W);
  for (int W = Widest; W >= Narrowest; W -= Step) Check(W);
  QVERIFY2(Errors.isEmpty(), qPrintable(Errors.join('\n')));

  // The tool box panel stretches with the window's height.
  Window->SetClientHeight(600);
  // The window grows from 490 to 600, and the panel takes up all 110 of the added pixels.
  QCOMPARE(Panel->Height(), 297 + 110);

  for (int I = 0; I < Ribbon->Tabs()->ChildCount(); ++I) {
    Ribbon->SetTabIndex(I);
    QCOMPARE(Ribbon->TabIndex(), I);
    QVERIFY(Ribbon->Tabs()->GetItem(I)->Checked());
    QVERIFY(!Window->grab().isNull());
  }
  Ribbon->SetTabIndex(0);
  QCOMPARE(Ribbon->TabIndex(), 0);
}

void TestDemoWindow::closesCleanly() {
  Application()->SetMainForm(Window.get());
  Window->Show();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  // A QPointer turns null when its object is destroyed, so these two show later whether the
  // controls went with the window.
  QPointer<TSLHColorPicker> Picker = Window->ColorPicker();
  QPointer<TFlipPanel> Panel = Window->FlipPanel();
  // Closing only hides the window; the object stays alive until the reset below frees it.
  Window->Close();
  QVERIFY(!Window->isVisible());
  Window.reset();
  QVERIFY(!Picker);
  QVERIFY(!Panel);
  // The application must let go of the main form when it is freed, or it would keep a dangling
  // pointer.
  QCOMPARE(Application()->MainForm(), nullptr);
}

// Supplies a main that creates the application object before any window. The moc output is
// included below because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestDemoWindow)
#include "tst_demo_window.moc"
