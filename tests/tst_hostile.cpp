// Extreme values and hostile shapes: geometry clamped at the setters and refused by the reader
// with the line named, rows of both kinds in one chunk without overlaps, text of megabytes
// cut to what a window shows, and components with thousands of links and siblings.

#include <VeskRibbon/FormStream.h>
#include "LayoutFixture.h"
#include <VeskRibbon/StdCtrls.h>

#include <QtTest>

#include <climits>

using namespace vesk;
using namespace vesk::test;

using enum TItemRow;

namespace {
using TRects = std::vector<TRect>;

// The stage rectangles of a chunk's items, lefts made absolute like their tops.
TRects StageRects(const TVeskCustomRibbonChunk* Chunk, int Stage) {
  TRects Out;
  for (int K = 0; K < Chunk->ChildCount(); ++K) Out.push_back(Chunk->GetItem(K)->Metrics()->GetStageRect(Stage));
  return Out;
}

QString Overlap(const TRects& Rects) {
  for (size_t A = 0; A < Rects.size(); ++A)
    for (size_t B = A + 1; B < Rects.size(); ++B)
      if (!Rects[A].IsEmpty() && !Rects[B].IsEmpty() && !IntersectRect(Rects[A], Rects[B]).IsEmpty())
        return QString("items %1 and %2 overlap").arg(A).arg(B);
  return {};
}
}  // namespace

class TestHostile : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { InitializeRibbonSuite(); }

  // ---------------------------------------------------------------------------
  // Extreme values
  // ---------------------------------------------------------------------------

  void extremeValuesAreRefusedWithTheirLine_data() {
    QTest::addColumn<QString>("Root");
    QTest::addColumn<QString>("Line");  // line 2 of the description
    QTest::addColumn<QString>("Message");
    QTest::newRow("Left") << "TVeskRibbon" << "Left = 2147483647" << "Left: 2147483647 is outside -32767..32767";
    QTest::newRow("Top") << "TVeskRibbon" << "Top = -2147483648" << "Top: -2147483648 is outside -32767..32767";
    QTest::newRow("Width") << "TVeskRibbon" << "Width = 32768" << "Width: 32768 is outside";
    QTest::newRow("Height") << "TVeskRibbon" << "Height = $7FFFFFFF" << "Height: 2147483647 is outside";
    QTest::newRow("ClientWidth") << "TForm" << "ClientWidth = 100000" << "ClientWidth: 100000 is outside";
    QTest::newRow("FirstTabIndent") << "TVeskRibbon" << "FirstTabIndent = 2147483647" << "FirstTabIndent: 2147483647";
    QTest::newRow("font height") << "TForm" << "Font.Height = -2147483647" << "Height: -2147483647 is outside -2048..2048";
    QTest::newRow("font size") << "TForm" << "Font.Size = 2147483647" << "Size: 2147483647 is outside -1536..1536";
    QTest::newRow("panel border") << "TPanel" << "BorderWidth = 2147483647" << "BorderWidth: 2147483647 is outside -32767..32767";
    QTest::newRow("panel bevel") << "TPanel" << "BevelWidth = 2147483647" << "BevelWidth: 2147483647 is outside";
    QTest::newRow("image size") << "TImageList" << "Width = 2147483647" << "Width: 2147483647 is outside -1024..1024";
  }

  void extremeValuesAreRefusedWithTheirLine() {
    QFETCH(QString, Root);
    QFETCH(QString, Line);
    QFETCH(QString, Message);
    const std::string Text = "object R: " + Root.toStdString() + "\n  " + Line.toStdString() + "\nend\n";
    try {
      ReadComponentDescription(Text)->Free();
      QFAIL("the description was read");
    } catch (const EReadError& E) {
      QCOMPARE(E.Line(), 2);
      QVERIFY2(QString::fromStdU16String(E.Message()).contains(Message), qPrintable(QString::fromStdU16String(E.Message())));
    }
  }

  void extremeValuesInCollectionsAndChildrenNameTheirLine() {
    const std::string Text =
        "object R: TVeskRibbon\n"
        "  object T: TVeskRibbonTabs\n"
        "    object Tab: TVeskRibbonTab\n"
        "      object C: TVeskRibbonChunk\n"
        "        object S: TVeskRibbonSeparatorItem\n"
        "          CustomWidth = 2147483647\n"
        "        end\n"
        "      end\n"
        "    end\n"
        "  end\n"
        "end\n";
    try {
      ReadComponentDescription(Text)->Free();
      QFAIL("the description was read");
    } catch (const EReadError& E) {
      QCOMPARE(E.Line(), 6);
    }
  }

  void settersClampGeometry() {
    TLayoutFixture F;
    F.Ribbon->SetBounds(INT_MAX, INT_MIN, INT_MAX, INT_MAX);
    QCOMPARE(F.Ribbon->Left(), MaxCoord);
    QCOMPARE(F.Ribbon->Top(), -MaxCoord);
    QCOMPARE(F.Ribbon->Width(), MaxCoord);
    F.Ribbon->SetWidth(-5);
    QCOMPARE(F.Ribbon->Width(), 0);
    F.Ribbon->SetClientWidth(INT_MAX);
    QCOMPARE(F.Ribbon->Width(), MaxCoord);
    F.Ribbon->SetFirstTabIndent(INT_MAX);
    QCOMPARE(F.Ribbon->FirstTabIndent(), MaxCoord);
    F.Ribbon->SetFirstTabIndent(-10);
    QCOMPARE(F.Ribbon->FirstTabIndent(), 0);

    F.Ribbon->Font()->SetHeight(INT_MIN + 1);
    QCOMPARE(F.Ribbon->Font()->Height(), -MaxFontHeight);
    F.Ribbon->Font()->SetSize(INT_MAX);
    QCOMPARE(F.Ribbon->Font()->Height(), -MaxFontHeight);

    F.LargeImages->SetWidth(INT_MAX);
    F.LargeImages->SetHeight(INT_MIN);
    QCOMPARE(F.LargeImages->Width(), int(TImageList::MaxSize));
    QCOMPARE(F.LargeImages->Height(), 1);

    auto* Separator = TVeskRibbonSeparatorItem::Create(F.Form);
    Separator->SetCustomWidth(INT_MAX);
    QCOMPARE(Separator->CustomWidth(), MaxCoord);
    Separator->SetCustomWidth(-2);  // below -1: ignored
    QCOMPARE(Separator->CustomWidth(), MaxCoord);
    Separator->Free();

    // A panel's border and both bevels, each at its largest, still inset its client area.
    auto* Panel = TPanel::Create(F.Form);
    Panel->SetBevelInner(TBevelCut::bvLowered);
    Panel->SetBorderWidth(INT_MAX);
    Panel->SetBevelWidth(INT_MAX);
    QCOMPARE(Panel->BorderWidth(), MaxCoord);
    QCOMPARE(Panel->BevelWidth(), MaxCoord);
    Panel->SetBorderWidth(-1);
    QCOMPARE(Panel->BorderWidth(), 0);
    Panel->SetBorderWidth(INT_MAX);
    auto* Inside = TPanel::Create(F.Form);
    Inside->SetParent(Panel);
    Inside->SetAlign(TAlign::alClient);
    QCOMPARE(Inside->Width(), 0);
    QCOMPARE(Inside->Height(), 0);
    Panel->Free();
  }

  // Everything at its largest at once: the layout's sums stay in range (the sanitizer build
  // reports any overflow) and every item stays inside its chunk.
  void largestValuesLayOutInRange() {
    TLayoutFixture F(MaxCoord);
    F.Ribbon->SetFirstTabIndent(INT_MAX);
    F.Ribbon->Font()->SetHeight(-MaxFontHeight);
    F.LargeImages->SetWidth(INT_MAX);
    F.SmallImages->SetWidth(INT_MAX);
    auto* Tab = F.AddTab(WideString(5000, u'W'));
    auto* Chunk = F.AddChunk(Tab, WideString(5000, u'W'));
    for (int K = 0; K < 3; ++K) {
      F.AddLarge(Chunk, WideString(MaxShownText + 10, u'W'));
      auto* S = F.Add<TVeskRibbonSeparatorItem>(Chunk);
      S->SetCustomWidth(INT_MAX);
    }
    F.Ribbon->Relayout();
    const TVeskCustomRibbonItemMetrics* CM = Chunk->Metrics();
    // A collapsed chunk shows its items in full in its popup.
    const int ChunkWidth = CM->StageWidth[Chunk->Collapsed ? 0 : CM->Stage];
    for (int K = 0; K < Chunk->ChildCount(); ++K) {
      const TVeskCustomRibbonItemMetrics* M = Chunk->GetItem(K)->Metrics();
      QVERIFY(M->Width >= 0 && M->Left >= 0);
      QVERIFY(int64_t(M->Left) + M->Width <= ChunkWidth);
    }
    QVERIFY(!F.Ribbon->grab().isNull());
  }

  // ---------------------------------------------------------------------------
  // Rows of both kinds in one chunk
  // ---------------------------------------------------------------------------

  void mixedRowsNeverOverlap_data() {
    QTest::addColumn<std::vector<TItemRow>>("Rows");
    QTest::addColumn<std::vector<TItemRow>>("CollapseTo");
    QTest::addColumn<std::vector<int>>("Lefts");  // stage 0
    // A label and a check box: the split row starts after the normal rows' column.
    QTest::newRow("normal, split") << std::vector<TItemRow>{irSecond, irSplitFirst}
                                   << std::vector<TItemRow>{irFirst, irFirst} << std::vector<int>{4, -1};
    QTest::newRow("three rows, then split")
        << std::vector<TItemRow>{irFirst, irSecond, irThird, irSplitFirst, irSplitSecond}
        << std::vector<TItemRow>{irFirst, irFirst, irFirst, irFirst, irFirst} << std::vector<int>{4, 4, 4, -1, -1};
    QTest::newRow("split, then normal, then split")
        << std::vector<TItemRow>{irSplitSecond, irFirst, irSplitFirst}
        << std::vector<TItemRow>{irSecond, irSplitFirst, irThird} << std::vector<int>{4, -1, -1};
    // A normal row collapsing to a split row and a split row collapsing to a normal row.
    QTest::newRow("collapsing across")
        << std::vector<TItemRow>{irFirst, irSecond, irSplitFirst, irThird}
        << std::vector<TItemRow>{irSplitFirst, irSplitSecond, irFirst, irSplitFirst}
        << std::vector<int>{4, 4, -1, -1};
  }

  void mixedRowsNeverOverlap() {
    QFETCH(std::vector<TItemRow>, Rows);
    QFETCH(std::vector<TItemRow>, CollapseTo);
    QFETCH(std::vector<int>, Lefts);
    TLayoutFixture F(1920);
    auto* Chunk = F.AddChunk(F.AddTab());
    for (size_t K = 0; K < Rows.size(); ++K) {
      auto* I = K % 2 ? static_cast<TVeskCustomRibbonItem*>(F.Add<TVeskRibbonCheckBoxItem>(Chunk, u"Check box"))
                      : F.Add<TVeskRibbonLabelItem>(Chunk, u"Label text");
      I->SetRow(Rows[K]);
      I->SetCollapseToRow(CollapseTo[K]);
    }
    F.Ribbon->Relayout();
    for (int S = 0; S < TVeskCustomRibbonItemMetrics::StageCount; ++S) {
      const QString Fault = Overlap(StageRects(Chunk, S));
      QVERIFY2(Fault.isEmpty(), qPrintable(QString("stage %1: %2").arg(S).arg(Fault)));
    }
    for (size_t K = 0; K < Lefts.size(); ++K)
      if (Lefts[K] >= 0) QCOMPARE(Chunk->GetItem(int(K))->Metrics()->StageLeft[0], Lefts[K]);
    // The one-pass layout and the column rule agree.
    for (int K = 0; K < Chunk->ChildCount(); ++K)
      for (int S = 0; S < TVeskCustomRibbonItemMetrics::StageCount; ++S)
        QCOMPARE(Chunk->GetItem(K)->Metrics()->StageLeft[S],
                 F.Ribbon->RibbonMetrics()->GroupStart(Chunk, K, F.Ribbon->RibbonMetrics()->PrevRight(Chunk, K, S)));
  }

  // A large item that shrinks in stage 1 but stays large in stage 2 stands in its stage-1 row
  // in stage 1; the small items after it must not be placed over it.
  void largeItemShrinkingInOneStageOnly() {
    TLayoutFixture F(1920);
    auto* Chunk = F.AddChunk(F.AddTab());
    F.Add(Chunk, u"Wide small item")->SetRow(irFirst);
    auto* Large = F.AddLarge(Chunk, u"Large");
    Large->SetOnFirstCollapse(TItemCollapseAction::icaShrink);
    Large->SetOnSecondCollapse(TItemCollapseAction::icaNone);
    F.Add(Chunk, u"Another wide one")->SetRow(irSecond);
    F.Ribbon->Relayout();
    for (int S = 0; S < TVeskCustomRibbonItemMetrics::StageCount; ++S) {
      const QString Fault = Overlap(StageRects(Chunk, S));
      QVERIFY2(Fault.isEmpty(), qPrintable(QString("stage %1: %2").arg(S).arg(Fault)));
    }
  }

  // ---------------------------------------------------------------------------
  // Long text
  // ---------------------------------------------------------------------------

  void longTextIsMeasuredUpToWhatAWindowShows() {
    TLayoutFixture F;
    TCanvas* Canvas = F.Ribbon->Canvas();
    const WideString Long(10 * MaxShownText, u'M');
    QCOMPARE(Canvas->TextWidth(Long), MaxCoord);
    QCOMPARE(ShownText(Long).size(), qsizetype(MaxShownText));
    // A surrogate pair at the cut is left out whole.
    WideString Emoji(MaxShownText - 1, u'a');
    Emoji += u"\xD83D\xDE00";
    QCOMPARE(ShownText(Emoji).size(), qsizetype(MaxShownText - 1));
    QCOMPARE(ShownText(u"abc"), QString("abc"));
  }

  // ---------------------------------------------------------------------------
  // Components with thousands of links and siblings
  // ---------------------------------------------------------------------------

  // Free notification reaches every watcher exactly once, the latest first, whatever order
  // the others stopped watching in; names are found case-insensitively after renames.
  void manyLinksAndNames() {
    struct TWatcher : TComponent {
      explicit TWatcher(TComponent* AOwner) : TComponent(AOwner) {}
      std::vector<TComponent*>* Heard = nullptr;
      void Notification(TComponent* C, TOperation Op) override {
        TComponent::Notification(C, Op);
        if (Op == TOperation::opRemove && Heard) Heard->push_back(this);
      }
    };
    TComponent* Owner = TComponent::Create(nullptr);
    TComponent* Watched = TComponent::Create(nullptr);
    std::vector<TComponent*> Heard, Expected;
    std::vector<TWatcher*> Watchers;
    for (int K = 0; K < 200; ++K) {
      auto* W = new TWatcher(Owner);
      W->Heard = &Heard;
      W->SetName(u"Watcher" + IntToStr(K));
      Watched->FreeNotification(W);
      Watchers.push_back(W);
    }
    for (int K = 0; K < 200; K += 3) Watched->RemoveFreeNotification(Watchers[size_t(K)]);
    for (int K = 199; K >= 0; --K)
      if (K % 3) Expected.push_back(Watchers[size_t(K)]);
    Watchers[7]->SetName(u"Renamed");
    QCOMPARE(Owner->FindComponent(u"RENAMED"), static_cast<TComponent*>(Watchers[7]));
    QCOMPARE(Owner->FindComponent(u"watcher7"), nullptr);
    QCOMPARE(Owner->FindComponent(u"WATCHER199"), static_cast<TComponent*>(Watchers[199]));
    Watched->Free();
    QCOMPARE(Heard, Expected);
    Heard.clear();
    Owner->Free();
  }
};

QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
