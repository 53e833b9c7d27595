// The layout object: item columns and rows in each stage, tabs and toolbar, chunk placement,
// and the collapse pass with its walk order. Layout is in logical pixels: the same numbers
// hold on screens of every pixel ratio.
// VESK_RATIOS_TOO

#include "LayoutFixture.h"
#include <VeskRibbon/VeskRibbonEvents.h>

#include <QtTest>

using namespace vesk;
using namespace vesk::test;
using enum TItemRow;
using enum TItemCollapseAction;

namespace {

using TInts = QList<int>;

// A chunk whose width never changes between stages: one check box 88 pixels wide, so the
// chunk is 96 wide in every stage and 42 as a button (no caption, no image).
TVeskRibbonChunk* AddSteadyChunk(TLayoutFixture& F, TVeskCustomRibbonItem* Tab, int Priority, bool Collapsable) {
  auto* Chunk = F.AddChunk(Tab);
  Chunk->SetCollapsePriority(Priority);
  Chunk->SetCollapsable(Collapsable);
  F.Add<TVeskRibbonCheckBoxItem>(Chunk, u"MMMMMMMMMM");
  return Chunk;
}

// Three large items captioned "Bold": side by side 152 wide in stage 0, one column 61 wide in
// stage 1 (captions shown) and 42 in stage 2 (images only, 30 raised to 42).
TVeskRibbonChunk* AddFoldingChunk(TLayoutFixture& F, TVeskCustomRibbonItem* Tab) {
  auto* Chunk = F.AddChunk(Tab);
  for (int K = 0; K < 3; ++K) F.AddLarge(Chunk, u"Bold");
  return Chunk;
}

int TotalWidth(const TVeskCustomRibbonItem* Tab) {
  int Total = 2 * (Tab->ChildCount() - 1);
  for (int K = 0; K < Tab->ChildCount(); ++K) Total += Tab->GetItem(K)->Metrics()->Width;
  return Total;
}

struct TFontItem {
  const char16_t* Name;
  TItemRow Row;
  TItemRow CollapseTo;
  int GroupWith;
  enum { Plain, Split, Arrow } Kind;
};

// The Font chunk: image-only formatting buttons in the two split rows.
constexpr TFontItem FontItems[] = {
    {u"Bold", irSplitSecond, irSecond, 3, TFontItem::Plain},
    {u"Italic", irSplitSecond, irSecond, 3, TFontItem::Plain},
    {u"Underline", irSplitSecond, irSecond, 3, TFontItem::Split},
    {u"Strikethrough", irSplitSecond, irSecond, 3, TFontItem::Plain},
    {u"Subscript", irSplitSecond, irSecond, 3, TFontItem::Plain},
    {u"Superscript", irSplitSecond, irSecond, 3, TFontItem::Plain},
    {u"Change Case", irSplitSecond, irThird, 3, TFontItem::Arrow},
    {u"Text Highlight Color", irSplitSecond, irThird, 4, TFontItem::Split},
    {u"Font Color", irSplitSecond, irThird, 4, TFontItem::Split},
    {u"Grow Font", irSplitFirst, irThird, 1, TFontItem::Plain},
    {u"Shrink Font", irSplitFirst, irThird, 1, TFontItem::Plain},
    {u"Clear Formatting", irSplitFirst, irSecond, 2, TFontItem::Plain},
};

TVeskRibbonChunk* AddFontChunk(TLayoutFixture& F, TVeskCustomRibbonItem* Tab) {
  auto* Chunk = F.AddChunk(Tab, u"Font");
  Chunk->SetImages(F.SmallImages);
  Chunk->SetImageIndex(0);
  for (const TFontItem& D : FontItems) {
    auto* I = F.AddImageButton(Chunk, D.Row, D.CollapseTo, D.GroupWith);
    I->SetCaption(D.Name);
    I->SetDropDown(D.Kind != TFontItem::Plain);
    I->SetComboPart(D.Kind == TFontItem::Split);
    if (D.Kind == TFontItem::Arrow)
      I->SetDisplayOptions({TItemDisplayOption::idoShowImage, TItemDisplayOption::idoShowDropArrow});
  }
  return Chunk;
}

}  // namespace

class TestLayout : public QObject {
  Q_OBJECT

  std::unique_ptr<TLayoutFixture> F;

  TLayoutFixture& Fixture(int Width) {
    F = std::make_unique<TLayoutFixture>(Width);
    return *F;
  }

private slots:
  void initTestCase() {
    RegisterRibbonClasses();
    TLayoutFixture Probe;
    if (!QFontInfo(Probe.Ribbon->Font()->ToQFont()).family().startsWith(QStringLiteral("DejaVu Sans Mono")))
      QSKIP("the widths below need the font DejaVu Sans Mono");
    // On a denser screen text must measure as it does at ratio 1, or no number below holds.
    QVERIFY2(Probe.FontIsMonospaced(), qPrintable(QString("\"MMMMMMMMMM\" is %1 pixels wide at pixel ratio %2, not 60")
                                                      .arg(Probe.Ribbon->Canvas()->TextWidth(u"MMMMMMMMMM"))
                                                      .arg(qApp->devicePixelRatio())));
  }
  void cleanup() { F.reset(); }

  void fontChunk_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<TInts>("stage0");     // left, top below the band top
    QTest::addColumn<TInts>("collapsed");  // the same in stages 1 and 2
    const TInts Full[] = {{4, 39},   {28, 39},  {52, 39}, {88, 39}, {112, 39}, {136, 39},
                          {160, 39}, {197, 39}, {233, 39}, {4, 10}, {28, 10},  {55, 10}};
    const TInts Folded[] = {{4, 24},  {28, 24}, {52, 24}, {88, 24},  {112, 24}, {136, 24},
                            {4, 46},  {41, 46}, {77, 46}, {116, 46}, {140, 46}, {163, 24}};
    for (int K = 0; K < 12; ++K)
      QTest::newRow(qPrintable(Q(FontItems[K].Name))) << K << Full[K] << Folded[K];
  }

  void fontChunk() {
    QFETCH(int, index);
    QFETCH(TInts, stage0);
    QFETCH(TInts, collapsed);
    auto& F = Fixture(1920);
    auto* Chunk = AddFontChunk(F, F.AddTab(u"Home"));
    F.Ribbon->Relayout();
    const int B = F.BandTop();
    const TVeskCustomRibbonItemMetrics* M = Chunk->GetItem(index)->Metrics();
    QCOMPARE((TInts{M->StageLeft[0], M->StageTop[0] - B}), stage0);
    QCOMPARE((TInts{M->StageLeft[1], M->StageTop[1] - B}), collapsed);
    QCOMPARE((TInts{M->StageLeft[2], M->StageTop[2] - B}), collapsed);
    // Wide enough for everything: the full form is shown.
    QCOMPARE((TInts{M->Left, M->Top - B}), stage0);
  }

  void fontChunkWidths() {
    auto& F = Fixture(1920);
    auto* Chunk = AddFontChunk(F, F.AddTab(u"Home"));
    F.Ribbon->Relayout();
    const auto* M = static_cast<const TVeskRibbonChunkMetrics*>(Chunk->Metrics());
    QCOMPARE((TInts{M->StageWidth[0], M->StageWidth[1], M->StageWidth[2]}), (TInts{273, 191, 191}));
    QCOMPARE(M->CollapsedWidth, 42);
    QCOMPARE(M->Left, 4);
    QCOMPARE(M->Top, F.BandTop());
    QCOMPARE(M->Height, 86);
  }

  void walkOrder_data() {
    QTest::addColumn<TInts>("priorities");
    QTest::addColumn<TInts>("fixed");  // indices of chunks that are not collapsable
    QTest::addColumn<TInts>("walk");
    // Shapes, Pages, Tables, Illustrations, Links, Header & Footer, Text, Symbols.
    QTest::newRow("Insert tab") << TInts{5, 8, 0, 4, 10, 6, 7, 9} << TInts{0, 2} << TInts{4, 7, 1, 6, 5, 0, 3, 2};
    QTest::newRow("0, 0, 1, 0, 0: chunk 4 before chunk 3") << TInts{0, 0, 1, 0, 0} << TInts{} << TInts{2, 3, 4, 1, 0};
    QTest::newRow("5 and 0: chunk 0 first") << TInts{5, 0} << TInts{} << TInts{0, 1};
    QTest::newRow("all equal: right to left") << TInts{3, 3, 3, 3} << TInts{} << TInts{3, 2, 1, 0};
  }

  void walkOrder() {
    QFETCH(TInts, priorities);
    QFETCH(TInts, fixed);
    QFETCH(TInts, walk);
    const int N = int(priorities.size());
    // Just wider than the narrowest forms: two walks change nothing (the chunks' stages are
    // all alike), the third turns chunks into buttons until the rest fits.
    const int Minimum = 2 * (N - 1) + (N - int(fixed.size())) * 42 + int(fixed.size()) * 96;
    auto& F = Fixture(Minimum + 10 + 2);
    auto* Tab = F.AddTab();
    for (int K = 0; K < N; ++K) AddSteadyChunk(F, Tab, priorities[K], !fixed.contains(K));
    F.Ribbon->Layout()->Steps.clear();
    F.Ribbon->Layout()->FullCollapses = 0;
    F.Ribbon->Relayout();
    const std::vector<int>& Steps = F.Ribbon->Layout()->Steps;
    QVERIFY(int(Steps.size()) > 2 * N);
    QVERIFY(int(Steps.size()) <= 3 * N);
    QCOMPARE(TInts(Steps.begin(), Steps.begin() + N), walk);
    QCOMPARE(TInts(Steps.begin() + N, Steps.begin() + 2 * N), walk);
    QCOMPARE(TInts(Steps.begin() + 2 * N, Steps.end()), walk.mid(0, int(Steps.size()) - 2 * N));
    QVERIFY(TotalWidth(Tab) <= F.Ribbon->Width() - 10);
    QCOMPARE(F.Ribbon->Layout()->FullCollapses, 0);
  }

  void sortKeepsTheGappedInsertionOrder() {
    // Among equal priorities the order is not the index order; the walk relies on it.
    const int Priority[] = {0, 0, 1, 0, 0};
    int Order[] = {0, 1, 2, 3, 4};
    TVeskRibbonMetrics::SortCollapseOrder(Order, Priority, 5);
    QCOMPARE((TInts{Order[0], Order[1], Order[2], Order[3], Order[4]}), (TInts{0, 1, 4, 3, 2}));
    int One[] = {0};
    TVeskRibbonMetrics::SortCollapseOrder(One, Priority, 1);
    QCOMPARE(One[0], 0);
  }

  void justTooNarrowCollapsesOneChunkOneStep_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<TInts>("stages");
    QTest::addColumn<TInts>("lefts");
    QTest::addColumn<TInts>("steps");
    // Three chunks of 152: 3 * 152 + 4 = 460 pixels, plus 10 of margins.
    QTest::newRow("fits") << 470 << TInts{0, 0, 0} << TInts{4, 158, 312} << TInts{};
    QTest::newRow("one pixel short") << 469 << TInts{0, 0, 1} << TInts{4, 158, 312} << TInts{2};
    QTest::newRow("two steps") << 469 - 91 << TInts{0, 1, 1} << TInts{4, 158, 221} << TInts{2, 1};
  }

  void justTooNarrowCollapsesOneChunkOneStep() {
    QFETCH(int, width);
    QFETCH(TInts, stages);
    QFETCH(TInts, lefts);
    QFETCH(TInts, steps);
    auto& F = Fixture(width);
    auto* Tab = F.AddTab();
    for (int K = 0; K < 3; ++K) AddFoldingChunk(F, Tab);
    F.Ribbon->Layout()->Steps.clear();
    F.Ribbon->Relayout();
    TInts Stages, Lefts;
    for (int K = 0; K < 3; ++K) {
      const TVeskCustomRibbonItemMetrics* M = Tab->GetItem(K)->Metrics();
      Stages << M->Stage;
      Lefts << M->Left;
      QCOMPARE(M->Width, M->StageWidth[M->Stage]);
      QVERIFY(!static_cast<TVeskRibbonChunk*>(Tab->GetItem(K))->Collapsed);
    }
    QCOMPARE(Stages, stages);
    QCOMPARE(Lefts, lefts);
    QCOMPARE(TInts(F.Ribbon->Layout()->Steps.begin(), F.Ribbon->Layout()->Steps.end()), steps);
  }

  void threeLargeItemsFoldIntoOneColumn() {
    auto& F = Fixture(1920);
    auto* Chunk = AddFoldingChunk(F, F.AddTab());
    F.Ribbon->Relayout();
    const int B = F.BandTop();
    const TItemRow Rows[] = {irFirst, irSecond, irThird};
    for (int K = 0; K < 3; ++K) {
      const TVeskCustomRibbonItem* I = Chunk->GetItem(K);
      const TVeskCustomRibbonItemMetrics* M = I->Metrics();
      QCOMPARE(M->GetStageRect(0), Bounds(4 + 48 * K, B + 2, 48, 66));
      // Stage 1 keeps the captions ("Bold" beside a 16-pixel image), stage 2 drops them.
      QCOMPARE(M->GetStageRect(1), Bounds(4, B + TVeskRibbonMetrics::RowOffsets[K], 53, 22));
      QCOMPARE(M->GetStageRect(2), Bounds(4, B + TVeskRibbonMetrics::RowOffsets[K], 22, 22));
      QCOMPARE(I->Row(), Rows[K]);
    }
    const TVeskCustomRibbonItemMetrics* M = Chunk->Metrics();
    QCOMPARE((TInts{M->StageWidth[0], M->StageWidth[1], M->StageWidth[2]}), (TInts{152, 61, 42}));
  }

  void shrinkingLargeItemRows_data() {
    QTest::addColumn<QString>("before");  // the item before it: small in row 1, 2, 3, s1, s2; or large L / N (never shrinks)
    QTest::addColumn<int>("row");         // its row (the stage-2 row)
    QTest::addColumn<TInts>("tops");      // stage 1 and 2, below the band top
    QTest::newRow("after irFirst") << "1" << int(irSecond) << TInts{24, 24};
    QTest::newRow("after irSecond") << "2" << int(irThird) << TInts{46, 46};
    QTest::newRow("after irThird: a new column") << "3" << int(irFirst) << TInts{2, 2};
    QTest::newRow("after irSplitFirst") << "s1" << int(irSplitSecond) << TInts{39, 39};
    // The split rows end with irSplitSecond as the three rows end with irThird.
    QTest::newRow("after irSplitSecond: a new column") << "s2" << int(irFirst) << TInts{2, 2};
    QTest::newRow("after a shrinking large item") << "L" << int(irSecond) << TInts{24, 24};
    QTest::newRow("after a large item that stays large") << "N" << int(irFirst) << TInts{2, 2};
  }

  void shrinkingLargeItemRows() {
    QFETCH(QString, before);
    QFETCH(int, row);
    QFETCH(TInts, tops);
    auto& F = Fixture(1920);
    auto* Chunk = F.AddChunk(F.AddTab());
    if (before == "L" || before == "N") {
      auto* P = F.AddLarge(Chunk, u"Bold");
      if (before == "N") {
        P->SetOnFirstCollapse(icaNone);
        P->SetOnSecondCollapse(icaNone);
      }
    } else {
      const TItemRow Rows[] = {irFirst, irSecond, irThird, irSplitFirst, irSplitSecond};
      const int R = before.startsWith("s") ? 2 + before.mid(1).toInt() : before.toInt() - 1;
      F.AddImageButton(Chunk, Rows[R], irFirst, 0);
    }
    auto* I = F.AddLarge(Chunk, u"Bold");
    F.Ribbon->Relayout();
    const int B = F.BandTop();
    QCOMPARE(int(I->Row()), row);
    QCOMPARE((TInts{I->Metrics()->StageTop[1] - B, I->Metrics()->StageTop[2] - B}), tops);
    QCOMPARE(I->Metrics()->StageTop[0], B + 2);
  }

  void largeItemAfterSmallThirdRowStartsAColumn() {
    auto& F = Fixture(1920);
    auto* Chunk = F.AddChunk(F.AddTab());
    F.AddImageButton(Chunk, irFirst, irFirst, 0);
    F.AddImageButton(Chunk, irSecond, irFirst, 0);
    F.AddImageButton(Chunk, irThird, irFirst, 0);
    auto* I = F.AddLarge(Chunk, u"Bold");
    F.Ribbon->Relayout();
    // The small items stand in one column 22 wide; the large item follows it in stage 0 and
    // tops the next column in the collapsed stages.
    QCOMPARE(I->Metrics()->GetStageRect(0), Bounds(26, F.BandTop() + 2, 48, 66));
    QCOMPARE(I->Metrics()->GetStageRect(1), Bounds(26, F.BandTop() + 2, 53, 22));
    QCOMPARE(I->Metrics()->GetStageRect(2), Bounds(26, F.BandTop() + 2, 22, 22));
  }

  void rowsAreRewrittenWithoutNotices() {
    auto& F = Fixture(1920);
    auto* Tab = F.AddTab();
    auto* Chunk = F.AddChunk(Tab);
    for (int K = 0; K < 3; ++K) F.AddLarge(Chunk, u"Bold");
    // Back to the row a large item is given, quietly, so that the next pass has to rewrite it.
    Chunk->LockTree();
    Chunk->GetItem(2)->SetRow(irFirst);
    Chunk->UnlockTree();
    F.Ribbon->Notices = 0;
    F.Ribbon->Relayout();
    QCOMPARE(Chunk->GetItem(2)->Row(), irThird);
    QCOMPARE(F.Ribbon->Notices, 0);
    QVERIFY(!Chunk->TreeLocked());
    QVERIFY(!Chunk->GetItem(2)->TreeLocked());
  }

  void narrowestFormsWhenEvenTheyDoNotFit() {
    auto& F = Fixture(100);
    auto* Tab = F.AddTab();
    auto* Folding = AddFoldingChunk(F, Tab);
    auto* Fixed = AddFoldingChunk(F, Tab);
    Fixed->SetCollapsable(false);
    auto* Captioned = AddFoldingChunk(F, Tab);
    Captioned->SetCaption(u"Clipboard");
    F.Ribbon->Layout()->Steps.clear();
    F.Ribbon->Layout()->FullCollapses = 0;
    F.Ribbon->Relayout();
    QVERIFY(F.Ribbon->Layout()->Steps.empty());
    QCOMPARE(F.Ribbon->Layout()->FullCollapses, 3);
    QVERIFY(Folding->Collapsed);
    QVERIFY(!Fixed->Collapsed);
    QVERIFY(Captioned->Collapsed);
    QCOMPARE((TInts{Folding->Metrics()->Width, Fixed->Metrics()->Width, Captioned->Metrics()->Width}),
             (TInts{42, 42, 54 + 8}));
    // Overflowing the right edge: they scroll between the band's arrows, from 2 + 13 + 2.
    QCOMPARE((TInts{Folding->Metrics()->Left, Fixed->Metrics()->Left, Captioned->Metrics()->Left}),
             (TInts{17, 61, 105}));
    for (auto* Chunk : {Folding, Fixed, Captioned}) QCOMPARE(int(Chunk->Metrics()->Stage), 2);
    // A button's items show in full in its popup; the stage-2 chunk shows stage 2.
    const TVeskCustomRibbonItemMetrics* InButton = Folding->GetItem(1)->Metrics();
    QCOMPARE(InButton->GetBoundsRect(), InButton->GetStageRect(0));
    QCOMPARE(int(InButton->Stage), 0);
    const TVeskCustomRibbonItemMetrics* InFixed = Fixed->GetItem(1)->Metrics();
    QCOMPARE(InFixed->GetBoundsRect(), InFixed->GetStageRect(2));
    QCOMPARE(int(InFixed->Stage), 2);

    // Every pass decides afresh: wide again, everything is full.
    F.Ribbon->SetWidth(1000);
    for (auto* Chunk : {Folding, Fixed, Captioned}) {
      QVERIFY(!Chunk->Collapsed);
      QCOMPARE(int(Chunk->Metrics()->Stage), 0);
      QCOMPARE(Chunk->Metrics()->Width, 152);
    }
    QCOMPARE(Folding->GetItem(1)->Metrics()->GetBoundsRect(), Folding->GetItem(1)->Metrics()->GetStageRect(0));
  }

  void tabsAndToolbar_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("captions");  // a leading "-" hides the tab
    QTest::addColumn<int>("toolItems");         // image-only, 22 wide each
    QTest::addColumn<TInts>("widths");
    QTest::addColumn<int>("gap");
    // "Home" is 24 pixels: 52 wide; ten "M" 60: 88 wide; "Mailings" 48: 76 wide.
    const QStringList TenHome(10, "Home");
    QStringList OneLong = TenHome;
    OneLong[3] = "MMMMMMMMMM";
    // Twenty "M" 120: 148 wide.
    QStringList ThreeLong = TenHome;
    for (int K : {3, 5, 9}) ThreeLong[K] = QString(20, 'M');
    // 709 - 0 - 46 - 2 = 661 pixels of tabs: the long one has room beside the short ones.
    QTest::newRow("709, ten tabs, one long that fits") << 709 << OneLong << 0
                                                       << TInts{52, 52, 52, 88, 52, 52, 52, 52, 52, 52} << 3;
    // The short ones keep their width and the long ones share the rest, (661 - 7 * 52) / 3 = 99;
    // 148 loses 49 > 17: no gaps.
    QTest::newRow("709, three long tabs share the rest")
        << 709 << ThreeLong << 0 << TInts{52, 52, 52, 99, 52, 99, 52, 52, 52, 99} << 0;
    QTest::newRow("709, ten tabs that fit") << 709 << TenHome << 0 << TInts(10, 52) << 3;
    // Each loses only 10, but 10 * 66 + 9 * 3 does not fit into 661.
    QTest::newRow("709, ten tabs without room for gaps") << 709 << QStringList(10, "Mailings") << 0 << TInts(10, 66) << 0;
    // The toolbar's 44 pixels leave 709 - 44 - 48 = 617: (617 - 364) / 3 = 84 for each long tab.
    QTest::newRow("709, toolbar") << 709 << ThreeLong << 2 << TInts{52, 52, 52, 84, 52, 84, 52, 52, 52, 84} << 0;
    QTest::newRow("hidden tab") << 709 << QStringList{"Home", "-Home", "Home"} << 0 << TInts{52, 0, 52} << 3;
    // No room at all: each tab keeps its first letter and an ellipsis, "H" 6 + 6 + 12.
    QTest::newRow("no room: first letters, scrolling") << 40 << QStringList{"Home", "Home"} << 0 << TInts{24, 24} << 0;
  }

  void tabsAndToolbar() {
    QFETCH(int, width);
    QFETCH(QStringList, captions);
    QFETCH(int, toolItems);
    QFETCH(TInts, widths);
    QFETCH(int, gap);
    auto& F = Fixture(width);
    std::vector<TVeskRibbonTab*> Tabs;
    for (const QString& C : captions) {
      Tabs.push_back(F.AddTab(C.mid(C.startsWith('-')).toStdU16String()));
      Tabs.back()->SetVisible(!C.startsWith('-'));
    }
    std::vector<TVeskRibbonToolItem*> Tools;
    for (int K = 0; K < toolItems; ++K) {
      Tools.push_back(F.Add<TVeskRibbonToolItem>(F.Ribbon->Toolbar()));
      Tools.back()->SetImages(F.SmallImages);
      Tools.back()->SetImageIndex(0);
    }
    F.Ribbon->Relayout();
    TInts Widths;
    // Tabs that overflow even at their narrowest start after the strip's back arrow.
    const auto& Band = F.Ribbon->RibbonMetrics()->Scroll(TVeskRibbonMetrics::TScrollPart::spTabs);
    int X = Band.Overflows() ? 46 + TVeskRibbonMetrics::ScrollArrowWidth : 46;
    for (size_t K = 0; K < Tabs.size(); ++K) {
      const TVeskCustomRibbonItemMetrics* M = Tabs[K]->Metrics();
      Widths << M->Width;
      if (!Tabs[K]->Visible()) continue;  // a hidden tab keeps whatever place it had
      QCOMPARE(M->Left, X);
      QCOMPARE(M->Top, 1);
      QCOMPARE(M->Height, 22);
      X += M->Width + gap;
    }
    QCOMPARE(Widths, widths);
    // The toolbar ends one pixel before the right edge; its items touch.
    X = width - 22 * toolItems - 1;
    for (TVeskRibbonToolItem* T : Tools) {
      QCOMPARE(T->Metrics()->GetBoundsRect(), Bounds(X, 0, 22, 22));
      X += 22;
    }
  }

  // The strip scrolls the current tab into view when it is made current, and again when a
  // narrower ribbon makes the strip scroll: narrower, wider and back gives the same strip.
  void theCurrentTabShowsWhenTheStripStartsToScroll() {
    auto& F = Fixture(200);
    std::vector<TVeskRibbonTab*> Tabs;
    for (int K = 0; K < 10; ++K) Tabs.push_back(F.AddTab(u"Mailings"));
    F.Ribbon->Relayout();
    const auto& Band = F.Ribbon->RibbonMetrics()->Scroll(TVeskRibbonMetrics::TScrollPart::spTabs);
    QVERIFY(Band.Overflows());
    F.Ribbon->SetTabIndex(9);
    auto Strip = [&] {
      TInts L;
      for (auto* T : Tabs) L << T->Metrics()->Left;
      return L << Band.Offset;
    };
    const TInts Narrow = Strip();
    QVERIFY(Band.Offset > 0);
    QCOMPARE(Tabs[9]->Metrics()->Right(), Band.View.Right);
    F.Ribbon->SetWidth(1000);
    F.Ribbon->Relayout();
    QVERIFY(!Band.Overflows());
    F.Ribbon->SetWidth(200);
    F.Ribbon->Relayout();
    QCOMPARE(Strip(), Narrow);
  }

  void chunksScrollWhenEvenTheNarrowestOverflow() {
    // Four 42-pixel buttons and their gaps, 174 pixels, in 150 - 10: the band scrolls.
    auto& F = Fixture(150);
    auto* Tab = F.AddTab();
    std::vector<TVeskRibbonChunk*> Chunks;
    for (int K = 0; K < 4; ++K) Chunks.push_back(AddFoldingChunk(F, Tab));
    auto* Other = F.AddTab(u"Other");
    AddFoldingChunk(F, Other);
    F.Ribbon->Relayout();
    using TScrollPart = TVeskRibbonMetrics::TScrollPart;
    TVeskRibbonMetrics* Layout = F.Ribbon->RibbonMetrics();
    const auto& Band = Layout->Scroll(TScrollPart::spChunks);
    QVERIFY(Band.Overflows());
    QCOMPARE(Band.Back, Rect(2, 25, 15, 111));
    QCOMPARE(Band.Forward, Rect(135, 25, 148, 111));
    QCOMPARE(Band.View, Rect(17, 25, 133, 111));
    QCOMPARE(Band.Extent, 174);
    auto Lefts = [&] {
      TInts L;
      for (auto* C : Chunks) L << C->Metrics()->Left;
      return L;
    };
    QCOMPARE(Lefts(), (TInts{17, 61, 105, 149}));
    // On: the first chunk cut at the right shows whole, then the last; no further.
    QVERIFY(!Layout->ScrollBy(TScrollPart::spChunks, -1));
    QVERIFY(Layout->ScrollBy(TScrollPart::spChunks, 1));
    QCOMPARE(Band.Offset, 130 - 116);
    QVERIFY(Layout->ScrollBy(TScrollPart::spChunks, 1));
    QCOMPARE(Band.Offset, 174 - 116);
    QCOMPARE(Lefts(), (TInts{-41, 3, 47, 91}));
    QVERIFY(!Layout->ScrollBy(TScrollPart::spChunks, 1));
    // Back: the last chunk cut at the left shows whole.
    QVERIFY(Layout->ScrollBy(TScrollPart::spChunks, -1));
    QCOMPARE(Band.Offset, 44);
    QVERIFY(Layout->ScrollBy(TScrollPart::spChunks, -1));
    QCOMPARE(Band.Offset, 0);
    // Into view; a relayout keeps the place; another tab's chunks start unscrolled.
    QVERIFY(Layout->ScrollIntoView(Chunks[3]));
    QCOMPARE(Chunks[3]->Metrics()->Right(), Band.View.Right);
    QVERIFY(!Layout->ScrollIntoView(Chunks[3]));
    F.Ribbon->Relayout();
    QCOMPARE(Band.Offset, 58);
    F.Ribbon->SetTabIndex(1);
    QVERIFY(!Band.Overflows());
    F.Ribbon->SetTabIndex(0);
    QCOMPARE(Band.Offset, 0);
    // Wide enough again: no arrows, and the chunks start at 4 as ever; narrow again, the band
    // is where it was scrolled to.
    QVERIFY(Layout->ScrollIntoView(Chunks[3]));
    const TInts Scrolled = Lefts();
    F.Ribbon->SetWidth(400);
    QVERIFY(!Band.Overflows());
    QCOMPARE(Chunks[0]->Metrics()->Left, 4);
    F.Ribbon->SetWidth(150);
    QCOMPARE(Band.Offset, 58);
    QCOMPARE(Lefts(), Scrolled);
  }

  void thePointerScrollsByTheArrowsAndReachesOnlyWhatShows() {
    auto& F = Fixture(150);
    auto* Tab = F.AddTab();
    std::vector<TVeskRibbonChunk*> Chunks;
    for (int K = 0; K < 4; ++K) Chunks.push_back(AddFoldingChunk(F, Tab));
    // Six tabs at their narrowest, 6 * 24, in 150 - 48: the strip scrolls too.
    for (const char16_t* C : {u"Insert", u"Layout", u"Review", u"View", u"Help"}) F.AddTab(C);
    F.Ribbon->Relayout();
    using TScrollPart = TVeskRibbonMetrics::TScrollPart;
    TVeskRibbonMetrics* Layout = F.Ribbon->RibbonMetrics();
    const auto& Chunk = Layout->Scroll(TScrollPart::spChunks);
    const auto& Strip = Layout->Scroll(TScrollPart::spTabs);
    QVERIFY(Chunk.Overflows() && Strip.Overflows());
    auto Centre = [](const TRect& R) { return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); };
    // Under the back arrow lies part of nothing that can be reached; beside it the first chunk.
    TVeskRibbonEvents* Events = F.Ribbon->RibbonEvents();
    QCOMPARE(Events->FindItemAt({Chunk.Forward.Left + 2, 60}), nullptr);
    QCOMPARE(Events->FindItemAt({Chunk.View.Left + 2, 60}), static_cast<TVeskCustomRibbonItem*>(Chunks[0]));
    QTest::mouseClick(F.Ribbon, Qt::LeftButton, {}, Centre(Chunk.Forward));
    QCOMPARE(Chunk.Offset, 14);
    // Scrolled past, the first chunk's visible rest is still its own; under the arrow nothing.
    QCOMPARE(Events->FindItemAt({Chunk.View.Left + 2, 60}), static_cast<TVeskCustomRibbonItem*>(Chunks[0]));
    QCOMPARE(Events->FindItemAt({Chunk.Back.Left + 2, 60}), nullptr);
    QTest::mouseClick(F.Ribbon, Qt::LeftButton, {}, Centre(Chunk.Back));
    QCOMPARE(Chunk.Offset, 0);
    // The tab strip: the arrow on, then a tab made current comes into view.
    QTest::mouseClick(F.Ribbon, Qt::LeftButton, {}, Centre(Strip.Forward));
    QVERIFY(Strip.Offset > 0);
    F.Ribbon->SetTabIndex(5);
    const TRect Last = F.Ribbon->Tabs()->GetItem(5)->Metrics()->GetBoundsRect();
    QVERIFY(Last.Left >= Strip.View.Left && Last.Right <= Strip.View.Right);
    // Widened until the tabs fit and narrowed back, the strip shows the same tabs.
    F.Ribbon->SetWidth(1000);
    QVERIFY(!Strip.Overflows());
    F.Ribbon->SetWidth(150);
    QCOMPARE(F.Ribbon->Tabs()->GetItem(5)->Metrics()->GetBoundsRect(), Last);
    F.Ribbon->SetTabIndex(0);
    QCOMPARE(Strip.Offset, 0);
    // The keyboard focus brings its chunk into view.
    F.Ribbon->SetTabIndex(0);
    QVERIFY(F.Ribbon->SetFocusItem(Chunks[3]));
    QCOMPARE(Chunks[3]->Metrics()->Right(), Chunk.View.Right);
  }

  void chunkBandTop_data() {
    QTest::addColumn<bool>("showTabs");
    QTest::addColumn<bool>("showToolbar");
    QTest::addColumn<int>("top");
    QTest::newRow("tabs and toolbar") << true << true << 25;
    QTest::newRow("toolbar only") << false << true << 25;
    QTest::newRow("neither") << false << false << 3;
  }

  void chunkBandTop() {
    QFETCH(bool, showTabs);
    QFETCH(bool, showToolbar);
    QFETCH(int, top);
    auto& F = Fixture(1920);
    auto* Chunk = F.AddChunk(F.AddTab());
    auto* Small = F.AddImageButton(Chunk, irThird, irThird, 0);
    auto* Large = F.AddLarge(Chunk, u"Bold");
    F.Ribbon->SetShowTabs(showTabs);
    F.Ribbon->SetShowToolbar(showToolbar);
    F.Ribbon->Relayout();
    QCOMPARE(Chunk->Metrics()->Top, top);
    QCOMPARE(Small->Metrics()->Top, top + 46);
    QCOMPARE(Large->Metrics()->Top, top + 2);
  }

  void resizeAndTabSwitchLayOut() {
    auto& F = Fixture(1920);
    auto* Home = F.AddTab(u"Home");
    auto* Wide = AddFoldingChunk(F, Home);
    auto* Insert = F.AddTab(u"Insert");
    auto* Second = AddFoldingChunk(F, Insert);
    F.AddChunk(Insert);
    F.Ribbon->Relayout();
    QCOMPARE(int(Wide->Metrics()->Stage), 0);

    F.Ribbon->SetWidth(115);  // 152 + 10 does not fit, 61 + 10 does: one step
    QCOMPARE(int(Wide->Metrics()->Stage), 1);
    QCOMPARE(Wide->Metrics()->Width, 61);
    QCOMPARE(Wide->GetItem(2)->Metrics()->Top, F.BandTop() + 46);

    F.Ribbon->SetTabIndex(1);
    QVERIFY(Insert->Checked());
    QCOMPARE(int(Second->Metrics()->Stage), 1);
    QCOMPARE(Insert->GetItem(1)->Metrics()->Left, 4 + 61 + 2);
    QCOMPARE(Second->GetItem(2)->Metrics()->GetBoundsRect(), Second->GetItem(2)->Metrics()->GetStageRect(1));

    // A caption that gets longer lays the chunk band out again.
    Second->GetItem(0)->SetCaption(u"Bold Bold Bold Bold");
    QVERIFY(Second->Metrics()->StageWidth[0] > 152);
  }

  void currentTabOutOfRange() {
    // An index that names no tab is kept (it might name a tab yet to come) and lays out as
    // "no current tab": no chunk is placed, nothing throws.
    auto& F = Fixture(709);
    auto* Tab = F.AddTab();
    F.AddTab();
    auto* Chunk = F.AddChunk(Tab);
    F.Add(Chunk, u"Bold");
    F.Ribbon->SetTabIndex(5);
    QCOMPARE(F.Ribbon->TabIndex(), 5);
    Chunk->Metrics()->Width = 0;
    F.Ribbon->Relayout();
    F.Ribbon->SetWidth(600);
    QCOMPARE(Chunk->Metrics()->Width, 0);
  }

  void rootItemsFreedBeforeTheRibbon() {
    // A form frees its components last first, so a streamed toolbar goes before the tabs,
    // whose removal still lays the ribbon out.
    auto& F = Fixture(709);
    auto* Tab = F.AddTab();
    AddFoldingChunk(F, Tab);
    F.AddTab();
    F.Add<TVeskRibbonToolItem>(F.Ribbon->Toolbar());
    F.Ribbon->Toolbar()->Free();
    QCOMPARE(F.Ribbon->Toolbar(), nullptr);
    F.Ribbon->Relayout();
    QCOMPARE(Tab->Metrics()->Left, 46);
    QCOMPARE(Tab->GetItem(0)->Metrics()->Left, 4);
    Tab->Free();  // the current tab goes: the next one becomes current and is laid out
    F.Ribbon->Tabs()->Free();
    QCOMPARE(F.Ribbon->Tabs(), nullptr);
    F.Ribbon->Relayout();  // nothing left to lay out
  }

  void noTabsOrHiddenCurrentTab() {
    auto& F = Fixture(709);
    F.Ribbon->Relayout();  // no tabs: tabs and chunks are left alone
    auto* Tab = F.AddTab();
    auto* Chunk = AddFoldingChunk(F, Tab);
    F.Ribbon->Relayout();
    QCOMPARE(Chunk->Metrics()->Left, 4);
    Chunk->Metrics()->Left = -1;
    Tab->SetVisible(false);  // the current tab hides: its chunks are not laid out
    QCOMPARE(Chunk->Metrics()->Left, -1);
    QCOMPARE(Tab->Metrics()->Width, 0);
  }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
