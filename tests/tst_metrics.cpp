// Item metrics: small and large widths, the three stages of each item kind, and text measured
// in the ribbon's font.

#include "LayoutFixture.h"
#include <VeskRibbon/VeskRibbonUtils.h>

#include <QtTest>

using namespace vesk;
using namespace vesk::test;
using enum TItemCollapseAction;
using enum TItemDisplayOption;

namespace {

/// A command item whose fixed width can be set, as a descendant class would.
class TFixedWidthItem : public TVeskRibbonItem {
  VESK_COMPONENT(TFixedWidthItem, TVeskRibbonItem)
public:
  // Any value from 0 up counts as a fixed width, 0 included; the stage rows pass -1 to leave the
  // item at its natural width.
  void SetFixedWidth(int V) { SetCustomWidthValue(V); }

protected:
  using TVeskRibbonItem::TVeskRibbonItem;
};
VESK_IMPLEMENT_COMPONENT(TFixedWidthItem, TVeskRibbonItem, nullptr)

constexpr int Caption = 1 << static_cast<int>(idoShowCaption);
// One bit per enumerator, so that a data row can OR several options together and carry them in a
// plain int column.
constexpr int Image = 1 << static_cast<int>(idoShowImage);
constexpr int Arrow = 1 << static_cast<int>(idoShowDropArrow);

// Turns a row's mask back into the set type; it relies on FromBits numbering the bits by
// enumerator value, as the constants above do.
TItemDisplayOptions Options(int Bits) { return TItemDisplayOptions::FromBits(static_cast<uint32_t>(Bits)); }

using TStages = QList<int>;

// Copies the array into a list so that one QCOMPARE checks all three stages. Index 0 is the full
// form, 1 and 2 are the forms after the first and second collapse.
TStages StageWidths(const TVeskCustomRibbonItemMetrics* M) { return {M->StageWidth[0], M->StageWidth[1], M->StageWidth[2]}; }
TStages StageHeights(const TVeskCustomRibbonItemMetrics* M) { return {M->StageHeight[0], M->StageHeight[1], M->StageHeight[2]}; }

}  // namespace

class TestMetrics : public QObject {
  Q_OBJECT

  std::unique_ptr<TLayoutFixture> F;
  // Set by init() and not cleared by cleanup(), so it may be used only inside a test, while F is
  // alive.
  TVeskCustomRibbonItem* Chunk = nullptr;

  // The -1 means no width limit, as in the "no limit" row of the tabs. Tests call this after their
  // setters, so that the metrics reflect the properties just set.
  void Measure(TVeskCustomRibbonItem* Item) { Item->Metrics()->Calculate(F->Ribbon->Canvas(), -1); }

private slots:
  // Runs once, before the first init() builds a fixture.
  void initTestCase() { RegisterRibbonClasses(); }

  void init() {
    F = std::make_unique<TLayoutFixture>();
    // QSKIP returns from init() and Qt then skips the test itself, so no test sees the Chunk left
    // unset here. In another font sums such as 24 for "Bold" (4 characters of 6) would not hold.
    if (!F->FontIsMonospaced()) QSKIP("the widths below need the font DejaVu Sans Mono");
    Chunk = F->AddChunk(F->AddTab());
  }
  // Destroys the ribbon after every row, so no caption, image or font setting reaches the next
  // one.
  void cleanup() { F.reset(); }

  void smallItemWidth_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("groupWith");
    QTest::addColumn<bool>("splitPart");  // DropDown and ComboPart
    QTest::addColumn<int>("imageIndex");
    QTest::addColumn<int>("width");
    // "Bold" is 24 pixels wide; the images are 16.
    QTest::newRow("image and caption") << "Bold" << (Caption | Image) << 0 << false << 0 << 16 + 3 + 24 + 3 + 7;
    // Grouping widens both gaps around the caption from 3 to 4, giving 55 instead of 53.
    QTest::newRow("image and caption, grouped") << "Bold" << (Caption | Image) << 1 << false << 0 << 16 + 4 + 24 + 4 + 7;
    QTest::newRow("image only") << "Bold" << Image << 0 << false << 0 << 22;
    QTest::newRow("image only, grouped") << "Bold" << Image << 1 << false << 0 << 24;
    // The split part adds 10 to the 22 of an image alone, but 12 to the 24 of a grouped one; a
    // plain drop arrow adds 10 in both cases.
    QTest::newRow("image only, split part") << "Bold" << Image << 0 << true << 0 << 32;
    QTest::newRow("image only, split part, grouped") << "Bold" << Image << 1 << true << 0 << 36;
    QTest::newRow("image only, drop arrow") << "Bold" << (Image | Arrow) << 0 << false << 0 << 32;
    QTest::newRow("image only, drop arrow, grouped") << "Bold" << (Image | Arrow) << 1 << false << 0 << 34;
    // An item with no option set keeps the width of the image-only form and does not shrink to
    // nothing.
    QTest::newRow("nothing shown") << "Bold" << 0 << 0 << false << 0 << 22;
    QTest::newRow("nothing shown, grouped") << "Bold" << 0 << 1 << false << 0 << 24;
    // The split part takes the place of the final 7 with 16, for 62 in all; in the next row the
    // drop arrow replaces the 7 with 14.
    QTest::newRow("caption and split part") << "Bold" << (Caption | Image) << 0 << true << 0 << 16 + 3 + 24 + 3 + 16;
    QTest::newRow("caption and drop arrow, grouped") << "Bold" << (Caption | Image | Arrow) << 1 << false << 0
                                                     << 16 + 4 + 24 + 4 + 14;
    // Without an image both the 16 pixels and one gap of 3 go, leaving 34.
    QTest::newRow("no image index: caption only") << "Bold" << (Caption | Image) << 0 << false << -1 << 24 + 3 + 7;
    // The Caption bit is set, yet an empty text brings neither its gaps nor the final 7: the width
    // is that of the image alone.
    QTest::newRow("empty caption is not shown") << "" << (Caption | Image) << 0 << false << 0 << 22;
  }

  void smallItemWidth() {
    QFETCH(QString, caption);
    QFETCH(int, options);
    QFETCH(int, groupWith);
    QFETCH(bool, splitPart);
    QFETCH(int, imageIndex);
    QFETCH(int, width);
    auto* I = F->Add(Chunk, caption.toStdU16String());
    I->SetImages(F->SmallImages);
    I->SetImageIndex(imageIndex);
    I->SetGroupWith(groupWith);
    // One column drives both flags, because the split form needs a drop-down as well as a combo
    // part.
    I->SetDropDown(splitPart);
    I->SetComboPart(splitPart);
    // The options are passed as an argument and not set on the item, so one item can be measured
    // in a form other than its own.
    QCOMPARE(SmallItemWidth(I, F->Ribbon->Canvas(), Options(options)), width);
  }

  void largeItemsShowTheirSmallImagesInTheSmallForm() {
    auto* I = F->AddLarge(Chunk, u"Bold");
    QCOMPARE(SmallItemWidth(I, F->Ribbon->Canvas(), Options(Caption | Image)), 16 + 3 + 24 + 3 + 7);
    I->SetSmallImageIndex(-1);  // the 32-pixel large image does not count
    // With no small image the item measures as caption only, the same 34 as a small item without
    // an image index.
    QCOMPARE(SmallItemWidth(I, F->Ribbon->Canvas(), Options(Caption | Image)), 24 + 3 + 7);
  }

  void largeItemWidth_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("dropDown");
    QTest::addColumn<bool>("comboPart");
    QTest::addColumn<int>("imageIndex");
    QTest::addColumn<int>("width");
    // Images are 32 pixels: 16 + 32 = 48 unless the caption is wider.
    QTest::newRow("Paste: the image is wider") << "Paste" << (Caption | Image) << false << false << 0 << 48;
    // "Format" 36 and "Painter" 42 pixels.
    QTest::newRow("two lines") << "Format Painter" << (Caption | Image) << false << false << 0 << 42 + 8;
    // The arrow goes on the second line: "Painter" 42 plus 8, plus 8 of margin, makes 58.
    QTest::newRow("two lines, drop arrow") << "Format Painter" << (Caption | Image | Arrow) << false << false << 0
                                           << 42 + 8 + 8;
    // Drop-down together with combo part reserves the arrow's 8 pixels even without the Arrow
    // option; the next row shows that drop-down alone does not.
    QTest::newRow("two lines, split part") << "Format Painter" << (Caption | Image) << true << true << 0 << 42 + 8 + 8;
    QTest::newRow("two lines, drop-down without arrow") << "Format Painter" << (Caption | Image) << true << false << 0
                                                        << 42 + 8;
    // "Text Highlight" 84 and "Color" 30 (+ 8 for the arrow): the first line is wider.
    QTest::newRow("first line wider") << "Text Highlight Color" << (Caption | Image | Arrow) << false << false << 0
                                      << 84 + 8;
    // The hyphen is no place to break, so all 15 characters stay on one line: 90 + 8 = 98, well
    // above the image's 48.
    QTest::newRow("one long word") << "Cross-reference" << (Caption | Image) << false << false << 0 << 90 + 8;
    QTest::newRow("image only") << "Cross-reference" << Image << false << false << 0 << 48;
    // "Paste" needs only 30 + 8 = 38, so the least width of 42 decides; the 48 applies only when
    // an image is shown.
    QTest::newRow("caption only, at least 42") << "Paste" << Caption << false << false << 0 << 42;
    QTest::newRow("no image, no caption") << "" << (Caption | Image) << false << false << -1 << 42;
    // Both lines are empty and the arrow adds only a few pixels, so the least width of 42 still
    // wins.
    QTest::newRow("one space splits into two empty lines") << " " << (Caption | Arrow) << false << false << -1 << 42;
  }

  void largeItemWidth() {
    QFETCH(QString, caption);
    QFETCH(int, options);
    QFETCH(bool, dropDown);
    QFETCH(bool, comboPart);
    QFETCH(int, imageIndex);
    QFETCH(int, width);
    auto* I = F->AddLarge(Chunk, caption.toStdU16String());
    // LargeItemWidth takes no options argument, so they have to be set on the item before it is
    // called.
    I->SetDisplayOptions(Options(options));
    I->SetDropDown(dropDown);
    I->SetComboPart(comboPart);
    I->SetImageIndex(imageIndex);
    QCOMPARE(LargeItemWidth(I, F->Ribbon->Canvas()), width);
    Measure(I);
    // The same width must come out of the full calculation, which shows that the first stage of a
    // large item uses LargeItemWidth's result unchanged.
    QCOMPARE(I->Metrics()->StageWidth[0], width);
    QCOMPARE(I->Metrics()->Height, 66);
  }

  // The collapse actions travel as int and are cast back in the test, so the enum itself need not
  // be known to Qt's meta-type system.
  void itemStages_data() {
    QTest::addColumn<bool>("large");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("fixedWidth");
    QTest::addColumn<TStages>("widths");
    QTest::addColumn<TStages>("heights");
    // Caption "Bold": large 48, small with caption 53, small image only 22.
    QTest::newRow("large, default actions") << true << int(icaShrink) << int(icaShrinkAndHideCaption) << -1
                                            << TStages{48, 53, 22} << TStages{66, 22, 22};
    // A shrinking item can get wider: "Bold" is 48 in the large form, set by its image, but 53 in
    // the small form with its caption beside the image.
    QTest::newRow("large, none then shrink") << true << int(icaNone) << int(icaShrink) << -1 << TStages{48, 48, 53}
                                             << TStages{66, 66, 22};
    QTest::newRow("large, never shrinks") << true << int(icaNone) << int(icaNone) << -1 << TStages{48, 48, 48}
                                          << TStages{66, 66, 66};
    QTest::newRow("small, shrinking keeps the caption") << false << int(icaShrink) << int(icaShrinkAndHideCaption)
                                                        << -1 << TStages{53, 53, 22} << TStages{22, 22, 22};
    // Each stage applies its own action to the full form and does not build on the stage before:
    // the caption hidden in the first stage is back in the second, 22 and then 53.
    QTest::newRow("small, hides the caption first") << false << int(icaShrinkAndHideCaption) << int(icaShrink) << -1
                                                    << TStages{53, 22, 53} << TStages{22, 22, 22};
    QTest::newRow("small, fixed width") << false << int(icaShrink) << int(icaShrinkAndHideCaption) << 30
                                        << TStages{30, 30, 30} << TStages{22, 22, 22};
    // A fixed width replaces the width of every stage, while the heights still follow the collapse
    // actions from 66 to 22.
    QTest::newRow("large, fixed width") << true << int(icaShrink) << int(icaShrinkAndHideCaption) << 30
                                        << TStages{30, 30, 30} << TStages{66, 22, 22};
    // Zero is a real fixed width, not a sign for "none"; a check for values above 0 would break
    // this row.
    QTest::newRow("large, fixed width, none then shrink") << true << int(icaNone) << int(icaShrink) << 0
                                                          << TStages{0, 0, 0} << TStages{66, 66, 22};
  }

  void itemStages() {
    QFETCH(bool, large);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, fixedWidth);
    QFETCH(TStages, widths);
    QFETCH(TStages, heights);
    auto* I = F->Add<TFixedWidthItem>(Chunk, u"Bold");
    I->SetLarge(large);
    I->SetImages(large ? F->LargeImages : F->SmallImages);
    I->SetImageIndex(0);
    // Large items need the small list too, because their shrunk stages measure the small image and
    // not the 32-pixel one.
    I->SetSmallImages(F->SmallImages);
    I->SetSmallImageIndex(0);
    I->SetOnFirstCollapse(TItemCollapseAction(first));
    I->SetOnSecondCollapse(TItemCollapseAction(second));
    I->SetFixedWidth(fixedWidth);
    Measure(I);
    QCOMPARE(StageWidths(I->Metrics()), widths);
    QCOMPARE(StageHeights(I->Metrics()), heights);
    // With no limit given, Width and Height are those of the first stage.
    QCOMPARE(I->Metrics()->Width, widths[0]);
    QCOMPARE(I->Metrics()->Height, heights[0]);
  }

  void toolItemsAndCheckBoxes() {
    auto* Tool = F->Add<TVeskRibbonToolItem>(F->Ribbon->Toolbar(), u"File");
    Tool->SetImages(F->SmallImages);
    Tool->SetImageIndex(0);
    Measure(Tool);
    QCOMPARE(Tool->Metrics()->Width, 22);  // image only by default
    QCOMPARE(Tool->Metrics()->Height, 22);
    Tool->SetDisplayOptions(Options(Caption | Image));
    Tool->SetDropDown(true);
    Measure(Tool);
    // Drop-down without a combo part or the Arrow option adds nothing: the sum is the plain 53.
    QCOMPARE(Tool->Metrics()->Width, 16 + 3 + 24 + 3 + 7);

    auto* Box = F->Add<TVeskRibbonCheckBoxItem>(Chunk, u"Ruler");
    Measure(Box);
    // A check box has a fixed 28 pixels beside its text ("Ruler", 5 characters, 30) and the same
    // 58 in all stages, as it has no smaller form.
    QCOMPARE(StageWidths(Box->Metrics()), (TStages{30 + 28, 30 + 28, 30 + 28}));
    QCOMPARE(StageHeights(Box->Metrics()), (TStages{22, 22, 22}));
    auto* ToolBox = F->Add<TVeskRibbonToolCheckBoxItem>(F->Ribbon->Toolbar(), u"Ruler");
    Measure(ToolBox);
    QCOMPARE(ToolBox->Metrics()->Width, 30 + 28);
  }

  // A separator has width only when an item stands before it somewhere and the very next child is
  // an item. First, last, or followed by another separator, it measures 0, so a run of them shows
  // just its last one.
  void separators_data() {
    QTest::addColumn<QString>("children");  // i: item, s: separator, L: large separator
    QTest::addColumn<int>("customWidth");
    QTest::addColumn<TStages>("widths");    // of each separator, in order
    QTest::newRow("between two items") << "isi" << -1 << TStages{4};
    QTest::newRow("large, between two items") << "iLi" << -1 << TStages{8};
    QTest::newRow("first child") << "si" << -1 << TStages{0};
    QTest::newRow("last child") << "is" << -1 << TStages{0};
    QTest::newRow("only child") << "s" << -1 << TStages{0};
    QTest::newRow("followed by a separator") << "issi" << -1 << TStages{0, 4};
    QTest::newRow("between two separators") << "isssi" << -1 << TStages{0, 0, 4};
    QTest::newRow("custom width") << "isi" << 10 << TStages{10};
    // The position rule comes before the custom width: a last child stays at 0 even when 10 is
    // asked for.
    QTest::newRow("custom width, last child") << "is" << 10 << TStages{0};
  }

  void separators() {
    QFETCH(QString, children);
    QFETCH(int, customWidth);
    QFETCH(TStages, widths);
    std::vector<TVeskRibbonSeparatorItem*> Separators;
    for (QChar C : children) {
      if (C == 'i') {
        F->Add(Chunk, u"Item");
        continue;
      }
      auto* S = F->Add<TVeskRibbonSeparatorItem>(Chunk);
      S->SetLarge(C == 'L');
      S->SetCustomWidth(customWidth);
      Separators.push_back(S);
    }
    TStages Measured;
    // Measuring waits until all children exist, because a separator's width depends on its
    // neighbours; measured while being added, each would still be the last child and give 0.
    for (TVeskRibbonSeparatorItem* S : Separators) {
      Measure(S);
      const int Height = S->Large() ? 66 : 22;
      QCOMPARE(StageWidths(S->Metrics()), (TStages{S->Metrics()->Width, S->Metrics()->Width, S->Metrics()->Width}));
      QCOMPARE(StageHeights(S->Metrics()), (TStages{Height, Height, Height}));
      Measured.push_back(S->Metrics()->Width);
    }
    QCOMPARE(Measured, widths);
  }

  void labels_data() {
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<TStages>("widths");
    // "Size" 24: with image 16 + 3 + 24 + 3 + 7 = 53; without caption 22.
    QTest::newRow("default actions") << (Caption | Image) << int(icaShrink) << int(icaShrinkAndHideCaption)
                                     << TStages{53, 53, 22};
    QTest::newRow("hides in both stages") << (Caption | Image) << int(icaShrinkAndHideCaption)
                                          << int(icaShrinkAndHideCaption) << TStages{53, 22, 22};
    // As with command items, the second stage starts again from the full form, so the caption
    // returns and the width goes 53, 22, 53.
    QTest::newRow("hides in the first stage only") << (Caption | Image) << int(icaShrinkAndHideCaption) << int(icaShrink)
                                                   << TStages{53, 22, 53};
    // Only icaShrinkAndHideCaption changes a label; icaShrink leaves it as it is, since it has no
    // large form to leave.
    QTest::newRow("never hides") << (Caption | Image) << int(icaNone) << int(icaShrink) << TStages{53, 53, 53};
    QTest::newRow("no drop arrow on a label") << (Caption | Image | Arrow) << int(icaNone) << int(icaNone)
                                              << TStages{53, 53, 53};
    // Once the caption is hidden nothing remains to show, and the width falls from 34 to the floor
    // of 22, not to 0.
    QTest::newRow("caption only, hidden: at least 22") << Caption << int(icaShrink) << int(icaShrinkAndHideCaption)
                                                       << TStages{24 + 3 + 7, 24 + 3 + 7, 22};
  }

  void labels() {
    QFETCH(int, options);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(TStages, widths);
    auto* L = F->Add<TVeskRibbonLabelItem>(Chunk, u"Size");
    L->SetImages(F->SmallImages);
    L->SetImageIndex(0);
    L->SetDisplayOptions(Options(options));
    L->SetOnFirstCollapse(TItemCollapseAction(first));
    L->SetOnSecondCollapse(TItemCollapseAction(second));
    Measure(L);
    QCOMPARE(StageWidths(L->Metrics()), widths);
    QCOMPARE(StageHeights(L->Metrics()), (TStages{22, 22, 22}));
  }

  void tabs_data() {
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("designing");
    QTest::addColumn<int>("width");
    // "Page Layout" is 66 pixels: natural width 94.
    QTest::newRow("no limit") << -1 << true << false << 94;
    QTest::newRow("limit above") << 120 << true << false << 94;
    QTest::newRow("limit below") << 50 << true << false << 50;
    // Never narrower than "P" and an ellipsis (12) within the caption's clip margins (2 * 6).
    QTest::newRow("limit 0: first letter") << 0 << true << false << 24;
    QTest::newRow("invisible") << -1 << false << false << 0;
    QTest::newRow("invisible while designing") << -1 << false << true << 94;
  }

  void tabs() {
    QFETCH(int, maxWidth);
    QFETCH(bool, visible);
    QFETCH(bool, designing);
    QFETCH(int, width);
    auto* Tab = F->AddTab(u"Page Layout");
    Tab->SetVisible(visible);
    Tab->SetDesigning(designing);
    Tab->Metrics()->Calculate(F->Ribbon->Canvas(), maxWidth);
    // The natural width stays at 94 in every row, limited or invisible; the limit and the
    // visibility act on Width alone.
    QCOMPARE(Tab->Metrics()->StageWidth[0], 66 + 28);
    QCOMPARE(Tab->Metrics()->Width, width);
    QCOMPARE(Tab->Metrics()->Height, 22);
  }

  void chunks_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("imageIndex");
    QTest::addColumn<int>("collapsedWidth");
    // "Font" needs 24 + 8 = 32, less than the least width of 42.
    QTest::newRow("Font: image and a short caption") << "Font" << 0 << 42;
    QTest::newRow("long caption") << "Clipboard" << 0 << 54 + 8;
    // "Page" 24 and "Setup" 30: a chunk's second line always keeps the arrow's room.
    QTest::newRow("two lines keep the arrow") << "Page Setup" << -1 << 30 + 8 + 8;
    QTest::newRow("nothing to show") << "" << -1 << 42;
  }

  void chunks() {
    QFETCH(QString, caption);
    QFETCH(int, imageIndex);
    QFETCH(int, collapsedWidth);
    Chunk->SetCaption(caption.toStdU16String());
    Chunk->SetImages(F->SmallImages);
    Chunk->SetImageIndex(imageIndex);
    Measure(Chunk);
    // CollapsedWidth, the width of the chunk folded into a button, is kept apart from the three
    // stage widths and needs the chunk's own metrics type.
    auto* M = static_cast<TVeskRibbonChunkMetrics*>(Chunk->Metrics());
    QCOMPARE(M->CollapsedWidth, collapsedWidth);
    // Without items every stage is the least chunk width.
    QCOMPARE(StageWidths(M), (TStages{42, 42, 42}));
    QCOMPARE(StageHeights(M), (TStages{86, 86, 86}));
    QCOMPARE(M->Width, 42);
    QCOMPARE(M->Height, 86);
  }

  void textIsMeasuredInTheRibbonsFont() {
    auto* I = F->Add(Chunk, u"Bold");
    TCanvas Other;
    Other.Font()->SetName(u"DejaVu Serif");
    Other.Font()->SetHeight(-30);
    QCOMPARE(MeasureCaption(I, &Other).cx, 24);
    // MeasureCaption leaves the ribbon's font in the canvas it was given, so a caller must not
    // count on its own font afterwards.
    QCOMPARE(Q(Other.Font()->Name()), QString("DejaVu Sans Mono"));

    // A new font is measured afresh, not taken from what the old font measured.
    F->Ribbon->Font()->SetHeight(-20);
    const int Wide = F->Ribbon->Canvas()->TextWidth(u"Bold");
    // Makes sure the new font really is wider; otherwise a remembered 24 would pass the next check
    // unnoticed.
    QVERIFY(Wide > 24);
    QCOMPARE(MeasureCaption(I, F->Ribbon->Canvas()).cx, Wide);
    // The ribbon lays out again by itself when its font changes.
    QCOMPARE(I->Metrics()->StageWidth[0], Wide + 3 + 7);  // no images here

    // A new caption is measured too.
    I->SetCaption(u"Bold Italic");
    QCOMPARE(MeasureCaption(I, F->Ribbon->Canvas()).cx, F->Ribbon->Canvas()->TextWidth(u"Bold Italic"));
  }

  void itemsOutsideARibbonMeasureInTheCanvasFont() {
    // The form is passed to Create and the item is put in no chunk or toolbar, so there is no
    // ribbon whose font could replace the canvas's.
    auto* Loose = TVeskRibbonItem::Create(F->Form);
    Loose->SetCaption(u"Bold");
    TCanvas Canvas;
    Canvas.Font()->SetName(u"DejaVu Sans Mono");
    Canvas.Font()->SetHeight(-20);
    QCOMPARE(MeasureCaption(Loose, &Canvas).cx, Canvas.TextWidth(u"Bold"));
    // Rules out the 24 pixels of the ribbon's usual font: the larger font set on this canvas must
    // be the one used.
    QVERIFY(MeasureCaption(Loose, &Canvas).cx > 24);
  }
};

QTEST_MAIN(TestMetrics)
#include "tst_metrics.moc"
