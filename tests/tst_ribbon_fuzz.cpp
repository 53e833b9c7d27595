// Ribbon descriptions, generated and mutated with fixed seeds, through reading, printing,
// layout at random widths on every tab, and painting. Every input either reads or is rejected
// with an error that names its line; what reads prints to a text that reads back to the same
// text; in every laid-out chunk no item leaves the chunk and no two items overlap.

#include "FormStreamFuzz.h"
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonItems.h>

#include <QtTest>

#include <random>

using namespace vesk;
using fixture::TMutator;

namespace {

/// Random ribbon descriptions: tabs, chunks and every kind of chunk item with random rows,
/// collapse actions, groups, captions and now and then an extreme value.
class TRibbonGenerator {
public:
  // The seed is the only source of chance here, so the same seed gives the same run of
  // descriptions. The standard fixes what mt19937 returns but not how uniform_int_distribution
  // uses it, so another standard library may generate other texts.
  explicit TRibbonGenerator(uint32_t Seed) : Random(Seed) {}

  // Starts the text and the names afresh but lets Random run on, so successive calls give
  // different descriptions that each count their names from I1.
  std::string Generate() {
    Out.clear();
    Names = 0;
    Line(0, "object Ribbon: TVeskRibbon");
    if (Chance(20)) Line(2, "FirstTabIndent = " + Number(0, 200));
    if (Chance(10)) Line(2, "ShowTabs = False");
    Line(2, "object Tabs: TVeskRibbonTabs");
    for (int T = Pick(0, 4); T > 0; --T) Tab();
    Line(2, "end");
    Line(2, "object Toolbar: TVeskRibbonToolbar");
    for (int K = Pick(0, 3); K > 0; --K) {
      Line(4, "object " + Name() + ": TVeskRibbonToolItem");
      Line(6, "Caption = " + Caption());
      Line(4, "end");
    }
    Line(2, "end");
    Line(0, "end");
    return Out;
  }

private:
  // Both ends are included, and Low must not exceed High.
  int Pick(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Random); }
  // Pick yields 100 equally likely values, so Chance(20) holds for 0 to 19, Chance(0) for none and
  // Chance(100) for all.
  bool Chance(int Percent) { return Pick(0, 99) < Percent; }
  // N comes from the array itself, and N - 1 is the last index because Pick includes its upper
  // end. An entry listed twice is drawn twice as often.
  template <size_t N>
  const char* OneOf(const char* const (&Options)[N]) { return Options[Pick(0, N - 1)]; }
  std::string Name() { return "I" + std::to_string(++Names); }
  std::string Number(int Low, int High) { return std::to_string(Pick(Low, High)); }
  // Only the start of Text is indented. A Text with a line break in it must bring the indent of
  // its further lines along.
  void Line(int Indent, const std::string& Text) { Out += std::string(static_cast<size_t>(Indent), ' ') + Text + '\n'; }

  // None of the words holds a quote, so putting quotes around them always gives a well-formed
  // literal, the empty one and the single space included.
  std::string Caption() {
    static const char* const Words[] = {"Paste", "Format", "Painter", "A", "Very long caption text", "x y",
                                        " ", "", "W W W W W W W W"};
    return "'" + std::string(OneOf(Words)) + "'";
  }

  void Tab() {
    Line(4, "object " + Name() + ": TVeskRibbonTab");
    Line(6, "Caption = " + Caption());
    if (Chance(10)) Line(6, "Visible = False");
    for (int C = Pick(0, 4); C > 0; --C) Chunk();
    Line(4, "end");
  }

  void Chunk() {
    Line(6, "object " + Name() + ": TVeskRibbonChunk");
    Line(8, "Caption = " + Caption());
    if (Chance(30)) Line(8, "CollapsePriority = " + Number(-3, 10));
    if (Chance(20)) Line(8, "Collapsable = False");
    for (int K = Pick(0, 12); K > 0; --K) Item();
    Line(6, "end");
  }

  void Item() {
    // The plain item fills three of the six places, so about half of all items are of the class
    // that can take the most properties below.
    static const char* const Classes[] = {"TVeskRibbonItem", "TVeskRibbonItem", "TVeskRibbonItem",
                                          "TVeskRibbonSeparatorItem", "TVeskRibbonCheckBoxItem",
                                          "TVeskRibbonLabelItem"};
    static const char* const Rows[] = {"irFirst", "irSecond", "irThird", "irSplitFirst", "irSplitSecond"};
    static const char* const Actions[] = {"icaNone", "icaShrink", "icaShrinkAndHideCaption"};
    // Held as a std::string so that the comparisons below compare text, not pointers.
    const std::string Class = OneOf(Classes);
    const bool Command = Class == "TVeskRibbonItem";
    Line(8, "object " + Name() + ": " + Class);
    if (Class != "TVeskRibbonSeparatorItem") Line(10, "Caption = " + Caption());
    if (Chance(60)) Line(10, "Row = " + std::string(OneOf(Rows)));
    if (Chance(40)) Line(10, "CollapseToRow = " + std::string(OneOf(Rows)));
    if ((Command || Class == "TVeskRibbonSeparatorItem") && Chance(30)) Line(10, "Large = True");
    if (Command || Class == "TVeskRibbonLabelItem") {
      if (Chance(30)) Line(10, "OnFirstCollapse = " + std::string(OneOf(Actions)));
      if (Chance(30)) Line(10, "OnSecondCollapse = " + std::string(OneOf(Actions)));
    }
    // Drawn without regard to how many items the chunk has or which classes they are.
    if (Command && Chance(20)) Line(10, "GroupWith = " + Number(0, 3));
    if (Command && Chance(15)) Line(10, "DisplayOptions = [idoShowCaption, idoShowDropArrow]");
    // Two properties that appear together or not at all. The second carries its own ten spaces, as
    // Line indents only the first.
    if (Command && Chance(15)) Line(10, "DropDown = True\n          ComboPart = True");
    if (Class == "TVeskRibbonSeparatorItem" && Chance(40)) Line(10, "CustomWidth = " + Number(-2, 40));
    Line(8, "end");
  }

  std::mt19937 Random;
  std::string Out;
  int Names = 0;
};

// Pieces of ribbon descriptions for the mutator, extreme numbers among them.
const char* const Tokens[] = {
    "object ", "end", "end>", " = ", "<", ">", "[", "]", ", ", "'", "''", "#", "$", "-", ".", ":", "\n", "  ",
    "True", "False", "2147483647", "-2147483648", "32767", "-32768", "65535", "Large = True\n",
    "Row = irSplitFirst\n", "Row = irThird\n", "CollapseToRow = irSplitSecond\n", "CustomWidth = 2147483647\n",
    "FirstTabIndent = 2147483647\n", "Font.Height = -2147483647\n", "Left = 2147483647\n", "Width = 2147483647\n",
    "OnFirstCollapse = icaNone\n", "object X: TVeskRibbonChunk\n", "object TVeskRibbonItem\n",
    "object TVeskRibbonTab\n", "TVeskRibbonSeparatorItem", "TVeskRibbonLabelItem", "GroupWith = 1\n",
    "Caption = 'Q Q Q Q'\n", "\xF0\x9F\x98\x80", "",
};

// Not derived from vesk::Exception, so a failed round trip thrown inside RunOne's second try block
// passes its handler with the message unchanged.
struct TIssue : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Gives left, top, width and height, not the right and bottom edges: [4,2,30,20] ends at 34 and
// 22.
std::string RectText(const TRect& R) {
  return "[" + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Width()) + "," +
         std::to_string(R.Height()) + "]";
}

/// Lays the ribbon out at Width with every visible tab current in turn and checks the chunks.
void CheckLayout(TVeskRibbon* Ribbon, int Width) {
  Ribbon->SetBounds(0, 0, Width, Ribbon->Height());
  const TVeskRibbonTabs* Tabs = Ribbon->Tabs();
  for (int T = 0; Tabs && T < Tabs->ChildCount(); ++T) {
    Ribbon->SetTabIndex(T);
    if (Ribbon->TabIndex() != T) continue;  // a hidden tab is refused
    // The metrics read below must be those of tab T at this width, so the pass is asked for
    // outright instead of being left to the tab change.
    Ribbon->Relayout();
    const TVeskCustomRibbonTab* Tab = Ribbon->RibbonMetrics()->CurrentTab();
    for (int C = 0; Tab && C < Tab->ChildCount(); ++C) {
      const auto* Chunk = static_cast<const TVeskCustomRibbonChunk*>(Tab->GetItem(C));
      // The items of a collapsed chunk are not held to the rules below.
      if (Chunk->Collapsed) continue;
      const TVeskCustomRibbonItemMetrics* CM = Chunk->Metrics();
      const TRect ChunkRect = Bounds(CM->Left, CM->Top, CM->Width, CM->Height);
      // Begun anew for each chunk, so overlaps are looked for within a chunk only. Each item is
      // compared with those placed before it, which covers every pair once.
      std::vector<TRect> Placed;
      for (int K = 0; K < Chunk->ChildCount(); ++K) {
        const TVeskCustomRibbonItemMetrics* M = Chunk->GetItem(K)->Metrics();
        // Chunk items' lefts are relative to their chunk, their tops are not.
        const TRect R = Bounds(ChunkRect.Left + M->Left, M->Top, M->Width, M->Height);
        const std::string Where = "width " + std::to_string(Width) + ", tab " + std::to_string(T) + ": item " +
                                  WideToUtf8(Chunk->GetItem(K)->Name()) + " " + RectText(R) + " in chunk " +
                                  RectText(ChunkRect);
        // Comes before the empty test so that a negative size is reported and not passed over as
        // an empty rectangle.
        if (R.Width() < 0 || R.Height() < 0) throw TIssue(Where + " has a negative size");
        if (R.IsEmpty()) continue;
        // Sharing an edge is allowed. In a chunk from 100 to 180, an item with Left 50 and Width
        // 30 spans 150 to 180 and passes; with Width 31 it ends at 181 and fails.
        if (R.Left < ChunkRect.Left || R.Top < ChunkRect.Top || R.Right > ChunkRect.Right || R.Bottom > ChunkRect.Bottom)
          throw TIssue(Where + " leaves its chunk");
        for (const TRect& Other : Placed)
          if (!IntersectRect(R, Other).IsEmpty()) throw TIssue(Where + " overlaps " + RectText(Other));
        Placed.push_back(R);
      }
    }
  }
}

// Both values are good endings; a broken promise is thrown as a TIssue instead.
enum class TOutcome { Read, Rejected };

/// One input through every stage; raises TIssue when a promise is broken.
TOutcome RunOne(const std::string& Text, std::mt19937& Random, bool Paint) {
  TComponent* Root = nullptr;
  try {
    Root = ReadComponentDescription(Text);
  } catch (const EReadError& E) {
    // Thrown from inside a handler, so the std::exception handler after it does not catch this and
    // wrap it a second time.
    if (E.Line() < 1) throw TIssue(std::string("error without a line: ") + E.what());
    return TOutcome::Rejected;
  } catch (const std::exception& E) {
    throw TIssue(std::string("error that is not a reading error: ") + E.what());
  }
  // Frees the root on each way out from here, the early return and every throw included. It is set
  // up only after reading has succeeded, so C is never the initial null.
  struct TFree {
    TComponent* C;
    ~TFree() { C->Free(); }
  } Free{Root};
  // Declared outside the try block so that the handler can show the text that failed to read back.
  std::string First;
  try {
    First = WriteComponentDescription(Root);
    TComponent* Again = ReadComponentDescription(First);
    const std::string Second = WriteComponentDescription(Again);
    // Freed before the comparison, so a mismatch does not leave the second tree behind. The two
    // prints are compared with each other and not with Text, which need not be in printed form.
    Again->Free();
    if (First != Second) throw TIssue("print does not round-trip:\n" + First + "----\n" + Second);
  } catch (const vesk::Exception& E) {
    throw TIssue(std::string("printed text does not read back: ") + E.what() + "\n" + First);
  }
  // A mutation can change the class of the root; such an input is tested for reading and printing
  // only.
  auto* Ribbon = As<TVeskRibbon>(Root);
  if (!Ribbon) return TOutcome::Read;
  Ribbon->SetAlign(TAlign::alNone);
  // Braced initializers are evaluated left to right, so the draws from Random keep a fixed order.
  // The second range adds narrow ribbons, and MaxCoord tries the far end.
  const int Widths[] = {std::uniform_int_distribution<int>(1, 2500)(Random),
                        std::uniform_int_distribution<int>(1, 400)(Random), MaxCoord};
  for (int W : Widths) CheckLayout(Ribbon, W);
  if (Paint) {
    // CheckLayout left the ribbon at MaxCoord, far too wide for a picture, so painting draws a
    // width of its own.
    Ribbon->SetBounds(0, 0, std::uniform_int_distribution<int>(1, 1500)(Random), Ribbon->Height());
    if (Ribbon->grab().isNull()) throw TIssue("painting gave no picture");
  }
  return TOutcome::Read;
}

}  // namespace

class TestRibbonFuzz : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { InitializeRibbonSuite(); }

  void descriptions_data() {
    QTest::addColumn<uint32_t>("Seed");
    // Each seed is a row of its own, so a failing one can be run alone by its row name.
    for (uint32_t Seed : {11u, 12u, 13u, 14u, 15u}) QTest::newRow(qPrintable(QString("seed %1").arg(Seed))) << Seed;
  }

  // Generated descriptions, each read as it is and in a few mutated forms.
  void descriptions() {
    QFETCH(uint32_t, Seed);
    // A few thousand inputs in all: seconds here, still quick under the sanitizers.
    const int Generated = 200, MutantsEach = 4;
    // The three objects start from the same seed but keep separate states: drawing more widths or
    // pictures from Random does not change the generated or mutated texts.
    TRibbonGenerator Generator(Seed);
    TMutator Mutator(Seed, Tokens);
    std::mt19937 Random(Seed);
    // Each row counts 200 * 5 = 1000 inputs. The check at the end wants more than 200 read and
    // more than 50 rejected.
    int Read = 0, Rejected = 0;
    for (int G = 0; G < Generated; ++G) {
      const std::string Base = Generator.Generate();
      // Form 0 is the generated text itself. Painting happens when G + M divides by 8: G = 0
      // paints form 0, G = 4 paints form 4, and G = 1 to 3 paint none, which makes 125 paintings a
      // row.
      for (int M = 0; M <= MutantsEach; ++M) {
        const std::string Input = M == 0 ? Base : Mutator.Mutate(Base);
        try {
          (RunOne(Input, Random, (G + M) % 8 == 0) == TOutcome::Read ? Read : Rejected)++;
        } catch (const std::exception& E) {
          // QFAIL returns from the test function, so a row ends at its first broken input, shown
          // in full to be replayed.
          QFAIL(qPrintable(QString("input %1.%2: %3\ninput:\n%4")
                               .arg(G)
                               .arg(M)
                               .arg(E.what())
                               .arg(QString::fromStdString(Input))));
        }
      }
    }
    qInfo("%d inputs read, %d rejected", Read, Rejected);
    // Both paths are exercised: many inputs read, and the mutations get some rejected.
    QVERIFY2(Read > Generated && Rejected > Generated / 4,
             qPrintable(QString("%1 read, %2 rejected").arg(Read).arg(Rejected)));
  }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it for its
// meta-object to be compiled.
QTEST_MAIN(TestRibbonFuzz)
#include "tst_ribbon_fuzz.moc"
