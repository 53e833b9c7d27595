// Super tooltips on a real ribbon: which tooltip the hint request picks for the point, the
// title with the shortcut, the window's size rules, its placement under the ribbon (from the
// item's or the launcher's left edge; a toolbar item's under the item; above the form near the
// monitor's bottom), its picture and hiding it.
// VESK_XCB_TOO
//
// The fixture lays its items out by hand, in ribbon client pixels:
//
//   toolbar  QSave (560,0)-(582,22)        tabs  Home (46,1)-(106,23) current
//   Clip chunk (4,25)-(254,111) with a dialog launcher at (236,94)-(250,107)
//     Paste  large split (8,27)-(48,93), drop part from y 64, ComboTooltip
//     Bold   (52,27)-(102,49), Ctrl+B, a tooltip without caption
//     Note   (52,49)-(102,71), a tooltip with text only
//     Pic    (110,27)-(170,49), a tooltip with a picture
//     Icon   (110,49)-(132,71), an image only: no caption, no tooltip data
//     Split  small split (178,27)-(238,49), drop part from x 224, no ComboTooltip
//   Big chunk (358,25)-(408,111), collapsed

#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Hints.h>
#include "HandRibbon.h"
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonMetrics.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonTabContexts.h>
#include <VeskRibbon/VeskSuperTooltips.h>

#include <QtTest>

#include <map>

using namespace vesk;
using namespace vesk::test;

namespace {

QString Q(const WideString& S) { return QString::fromStdU16String(S); }

class Fixture {
public:
  TForm* Form = TForm::Create(nullptr);
  THandRibbon* Ribbon = THandRibbon::Create(Form);

  explicit Fixture(QPoint FormAt = {40, 40}) {
    Form->SetBounds(FormAt.x(), FormAt.y(), 640, 400);
    Ribbon->SetParent(Form);
    Ribbon->SetBounds(0, 0, 600, 115);
    Ribbon->SetShowHint(true);
    Form->Show();
    if (!QTest::qWaitForWindowExposed(Form)) qFatal("the test window did not show");

    Add<TVeskRibbonToolItem>(Ribbon->Toolbar(), u"QSave", Bounds(560, 0, 22, 22))->SuperTooltip()->SetCaption(u"Save");
    auto* Home = Add<TVeskRibbonTab>(Ribbon->Tabs(), u"Home", Bounds(46, 1, 60, 22));
    auto* Clip = Add<TVeskRibbonChunk>(Home, u"Clip", Bounds(4, 25, 250, 86));
    Clip->SetHasDialog(true);
    Clip->SuperTooltip()->SetCaption(u"Clipboard");
    auto* Paste = Add<TVeskRibbonItem>(Clip, u"Paste", Bounds(4, 27, 40, 66));
    Paste->SetLarge(true);
    Paste->SetDropDown(true);
    Paste->SetComboPart(true);
    Paste->SetComboTooltip(true);
    Paste->SuperTooltip()->SetCaption(u"Paste");
    Paste->ComboSuperTooltip()->SetCaption(u"Paste options");
    auto* Bold = Add<TVeskRibbonItem>(Clip, u"Bold", Bounds(48, 27, 50, 22));
    Bold->SetCaption(u"Bold");
    Bold->SetShortCut(ShortCut('B', {TShiftStateFlag::ssCtrl}));
    Bold->SuperTooltip()->SetText(u"Makes the selected text bold.");
    auto* Note = Add<TVeskRibbonItem>(Clip, u"Note", Bounds(48, 49, 50, 22));
    Note->SuperTooltip()->SetCaption(u"Note");
    Note->SuperTooltip()->SetText(u"A body of text only.");
    auto* Pic = Add<TVeskRibbonItem>(Clip, u"Pic", Bounds(106, 27, 60, 22));
    Pic->SuperTooltip()->SetCaption(u"Picture");
    QImage Image(64, 48, QImage::Format_ARGB32);
    Image.fill(Qt::cyan);
    Pic->SuperTooltip()->Picture()->SetImage(Image);
    Add<TVeskRibbonItem>(Clip, u"Icon", Bounds(106, 49, 22, 22))->SetImageIndex(0);
    auto* Split = Add<TVeskRibbonItem>(Clip, u"Split", Bounds(174, 27, 60, 22));
    Split->SetDropDown(true);
    Split->SetComboPart(true);
    Split->SuperTooltip()->SetCaption(u"Split");
    Split->ComboSuperTooltip()->SetCaption(u"Split options");
    auto* Big = Add<TVeskRibbonChunk>(Home, u"Big", Bounds(358, 25, 50, 86));
    Big->Collapsed = true;
    Big->SuperTooltip()->SetCaption(u"Big");
  }

  ~Fixture() {
    HideCurrentHint();
    Form->Free();
  }

  TVeskCustomRibbonItem* Item(const WideString& Name) const { return Items.at(Name); }

  /// The tooltip request Qt sends once the pointer has rested at P (ribbon client pixels);
  /// returns the tooltip window then on screen.
  TVeskSuperTooltipWindow* Hint(QPoint P) {
    QCursor::setPos(Ribbon->mapToGlobal(P));
    QHelpEvent E(QEvent::ToolTip, P, Ribbon->mapToGlobal(P));
    QCoreApplication::sendEvent(Ribbon, &E);
    return dynamic_cast<TVeskSuperTooltipWindow*>(CurrentHintWindow());
  }
  /// The name of the item whose tooltip the window shows, or "none".
  QString Shown(TVeskSuperTooltipWindow* W) const {
    if (!W) return "none";
    const TVeskSuperTooltip* D = W->Data();
    auto* Owner = As<TVeskCustomRibbonItem>(D->OwnerItem());
    return Q(Owner->Name()) + (D == Owner->ComboSuperTooltip() ? ":combo" : "");
  }
  int TextWidth(const WideString& S) const {
    TCanvas C;
    C.SetFont(Ribbon->Font());
    return C.TextWidth(S);
  }
  int TextHeight(const WideString& S) const {
    TCanvas C;
    C.SetFont(Ribbon->Font());
    return C.TextHeight(S);
  }

  // Adds a hand-placed item and names it for Item().
  template <class T>
  T* AddItem(TVeskCustomRibbonItem* Parent, const WideString& Name, TRect R) {
    return Add<T>(Parent, Name, R);
  }

private:
  template <class T>
  T* Add(TVeskCustomRibbonItem* Parent, const WideString& Name, TRect R) {
    T* I = AddHandItem<T>(Form, Parent, Name, R);
    Items[Name] = I;
    return I;
  }

  std::map<WideString, TVeskCustomRibbonItem*> Items;
};

}  // namespace

class TestSuperTooltips : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { InitializeRibbonSuite(); }

  void theTooltipUnderThePointer_data() {
    QTest::addColumn<QPoint>("At");
    QTest::addColumn<QString>("Shown");
    QTest::addColumn<QString>("Title");
    QTest::newRow("toolbar item") << QPoint(570, 10) << "QSave" << "Save";
    QTest::newRow("a tab: none") << QPoint(60, 10) << "none" << "";
    QTest::newRow("split button's main part") << QPoint(20, 40) << "Paste" << "Paste";
    QTest::newRow("split button's drop part, with ComboTooltip") << QPoint(20, 80) << "Paste:combo" << "Paste options";
    QTest::newRow("small split, main part") << QPoint(190, 35) << "Split" << "Split";
    QTest::newRow("small split's drop part without ComboTooltip") << QPoint(232, 35) << "Split" << "Split";
    QTest::newRow("a chunk away from its launcher: none") << QPoint(200, 80) << "none" << "";
    QTest::newRow("the chunk's launcher") << QPoint(240, 100) << "Clip" << "Clipboard";
    QTest::newRow("a collapsed chunk: none") << QPoint(370, 60) << "none" << "";
    QTest::newRow("an image-only item without tooltip data: none") << QPoint(120, 60) << "none" << "";
    QTest::newRow("empty space: none") << QPoint(500, 60) << "none" << "";
  }
  void theTooltipUnderThePointer() {
    QFETCH(QPoint, At);
    QFETCH(QString, Shown);
    QFETCH(QString, Title);
    Fixture F;
    TVeskSuperTooltipWindow* W = F.Hint(At);
    QCOMPARE(F.Shown(W), Shown);
    if (!W) return;
    QCOMPARE(Q(W->Title()), Title);
    QCOMPARE(CurrentHintInfo()->HideTimeout, 20000);
  }

  void aTabCutShortShowsItsWholeCaption() {
    Fixture F;
    auto* Home = F.Item(u"Home");
    auto* M = As<TVeskRibbonTabMetrics>(Home->Metrics());
    QVERIFY(M);
    const WideString Long = u"Home and Away";
    Home->SetCaption(Long);
    // Room for the caption between the clip margins: no tooltip.
    M->CaptionWidth = 60 - 2 * TVeskRibbonTabMetrics::CaptionClipMargin;
    QCOMPARE(F.Shown(F.Hint({60, 10})), QString("none"));
    // Cut short: the whole caption, under the tab from its left edge.
    M->CaptionWidth = F.TextWidth(Long);
    TVeskSuperTooltipWindow* W = F.Hint({60, 10});
    QCOMPARE(F.Shown(W), QString("Home"));
    QCOMPARE(Q(W->Title()), Q(Long));
    QCOMPARE(W->pos(), F.Ribbon->mapToGlobal(QPoint(46, 23)));
  }

  // A contextual tab names its context; a tab whose context index names none is an ordinary tab.
  void aContextualTabNamesItsContext() {
    Fixture F;
    auto* Context = static_cast<TVeskRibbonContext*>(F.Ribbon->Tabs()->Contexts()->Add());
    Context->SetCaption(u"Table Tools");
    Context->SetColor(clRed);
    auto* Design = F.AddItem<TVeskRibbonTab>(F.Ribbon->Tabs(), u"Design", Bounds(110, 1, 60, 22));
    Design->SetCaption(u"Design");
    Design->SetContextIndex(0);
    TVeskSuperTooltipWindow* W = F.Hint({140, 10});
    QCOMPARE(F.Shown(W), QString("Design"));
    QCOMPARE(Q(W->Title()), QString("Design (Table Tools)"));
    Design->SetContextIndex(1);
    QCOMPARE(F.Shown(F.Hint({140, 10})), QString("none"));
    QCOMPARE(F.Shown(F.Hint({60, 10})), QString("none"));  // Home, ordinary and whole
  }

  void theTitleComesFromTheItemWithItsShortcut() {
    Fixture F;
    const QString Suffix = " (" + Q(ShortCutToText(ShortCut('B', {TShiftStateFlag::ssCtrl}))) + ")";
    QCOMPARE(Q(F.Hint({60, 35})->Title()), "Bold" + Suffix);
    Application()->SetHintShortCuts(false);
    QCOMPARE(Q(F.Hint({60, 35})->Title()), QString("Bold"));
    Application()->SetHintShortCuts(true);
    // A caption of the tooltip's own takes the suffix too.
    F.Item(u"Bold")->SuperTooltip()->SetCaption(u"Strong");
    QCOMPARE(Q(F.Hint({60, 35})->Title()), "Strong" + Suffix);
  }

  void sizes() {
    Fixture F;
    TVeskSuperTooltipWindow* W = F.Hint({570, 10});
    QCOMPARE(W->Width(), F.TextWidth(u"Save") + 10);
    QCOMPARE(W->Height(), F.TextHeight(u"Save") + 8);
    W = F.Hint({120, 35});
    QCOMPARE(W->Width(), 317);
    W = F.Hint({60, 60});
    QCOMPARE(W->Width(), 209);
    const int TextOnlyHeight = W->Height();
    QVERIFY(TextOnlyHeight > F.TextHeight(u"Note") + 8 + 15);
    // A long information line widens a text tooltip: its bold width + 26.
    const WideString Long = u"For more help press F1 or visit the manual's index of commands";
    F.Item(u"Note")->SuperTooltip()->SetAditionalInfo(Long);
    W = F.Hint({60, 60});
    TCanvas C;
    TFont Bold;
    Bold.Assign(F.Ribbon->Font());
    Bold.SetStyle({TFontStyle::fsBold});
    C.SetFont(&Bold);
    QCOMPARE(W->Width(), std::max(209, C.TextWidth(Long) + 26));
    QVERIFY(W->Height() > TextOnlyHeight);
  }

  void placedUnderTheRibbonFromTheItemsLeftEdge_data() {
    QTest::addColumn<QPoint>("At");
    QTest::addColumn<QPoint>("Place");
    QTest::newRow("toolbar item: under the item itself") << QPoint(570, 10) << QPoint(560, 22);
    QTest::newRow("chunk item: its display rectangle") << QPoint(60, 35) << QPoint(52, 115);
    QTest::newRow("the launcher: its left edge") << QPoint(240, 100) << QPoint(236, 115);
  }
  void placedUnderTheRibbonFromTheItemsLeftEdge() {
    QFETCH(QPoint, At);
    QFETCH(QPoint, Place);
    Fixture F;
    TVeskSuperTooltipWindow* W = F.Hint(At);
    QVERIFY(W);
    QCOMPARE(W->pos(), F.Ribbon->mapToGlobal(Place));
  }

  void nearTheMonitorsBottomItOpensAboveTheForm() {
    const TRect Work = MonitorWorkArea({100, 100});
    Fixture F({40, Work.Bottom - 130});
    TVeskSuperTooltipWindow* W = F.Hint({60, 60});
    QVERIFY(W);
    QCOMPARE(W->y(), F.Form->frameGeometry().top() - W->Height());
    QCOMPARE(W->x(), F.Ribbon->mapToGlobal(QPoint(52, 0)).x());
  }

  void nearTheMonitorsRightEdgeItMovesLeft() {
    const TRect Work = MonitorWorkArea({100, 100});
    Fixture F({Work.Right - 300, 40});
    TVeskSuperTooltipWindow* W = F.Hint({120, 35});  // the picture tooltip, 317 wide
    QVERIFY(W);
    QCOMPARE(W->x() + W->Width(), Work.Right - 2);
  }

  void hiding() {
    Fixture F;
    QVERIFY(F.Hint({60, 35}));
    // Leaving the item hides its tooltip.
    F.Item(u"Bold")->Events()->MouseInside = true;
    F.Item(u"Bold")->Events()->MouseLeave();
    QVERIFY(!CurrentHintWindow());
    // So does the pointer leaving the tooltip's area, and a press.
    QVERIFY(F.Hint({60, 35}));
    QTest::mouseMove(F.Form->windowHandle(), F.Ribbon->mapTo(F.Form, QPoint(120, 35)));
    QVERIFY(!CurrentHintWindow());
    QVERIFY(F.Hint({60, 35}));
    QTest::mousePress(F.Form->windowHandle(), Qt::LeftButton, {}, F.Ribbon->mapTo(F.Form, QPoint(60, 35)));
    QTest::mouseRelease(F.Form->windowHandle(), Qt::LeftButton, {}, F.Ribbon->mapTo(F.Form, QPoint(60, 35)));
    QVERIFY(!CurrentHintWindow());
    // Without ShowHint the ribbon shows none.
    F.Ribbon->SetShowHint(false);
    QVERIFY(!F.Hint({60, 35}));
  }

  void painting() {
    Fixture F;
    const uint32_t Saved[] = {clrTipBackTop, clrTipBackBottom, clrTipBorder, clrTipText};
    clrTipBackTop = clrTipBackBottom = 0xFFFF0000;
    clrTipBorder = 0xFF0000FF;
    clrTipText = 0xFF00FF00;
    TVeskSuperTooltipWindow* W = F.Hint({120, 35});
    const QImage Picture = W->grab().toImage();
    clrTipBackTop = Saved[0];
    clrTipBackBottom = Saved[1];
    clrTipBorder = Saved[2];
    clrTipText = Saved[3];
    const int H = W->Height();
    auto Rgb = [&](int X, int Y) { return Picture.pixel(X, Y) & 0xFFFFFF; };
    QCOMPARE(Rgb(150, 1), 0xFF0000u);      // the background
    QCOMPARE(Rgb(150, 0), 0x0000FFu);      // the outline's top edge
    QCOMPARE(Rgb(0, H / 2), 0x0000FFu);    // and its left edge
    // The 64 x 48 picture centred in the 120-pixel column under the title.
    const int PictureX = 1 + (120 - 64) / 2;
    bool Found = false;
    for (int Y = 10; Y < H && !Found; ++Y) Found = Rgb(PictureX, Y) == 0x00FFFFu && Rgb(PictureX - 1, Y) == 0xFF0000u;
    QVERIFY(Found);
    // Some title text in the text colour.
    bool Text = false;
    for (int X = 5; X < 100 && !Text; ++X)
      for (int Y = 5; Y < 25 && !Text; ++Y) Text = Rgb(X, Y) == 0x00FF00u;
    QVERIFY(Text);
  }
};

QTEST_MAIN(TestSuperTooltips)
#include "tst_supertooltips.moc"
