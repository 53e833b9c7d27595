// The form-description reader under a seeded random mutator: byte flips, deletions,
// insertions of bytes and of the format's own tokens, duplicated and swapped lines, and
// truncation, applied to a few valid descriptions. Every input must either read (and then
// round-trip) or be rejected with EReadError; nothing may crash or leak.

#include "FormStreamFuzz.h"

#include <QtTest>


using namespace vesk;
using namespace fixture;

namespace {

const char* const Seeds[] = {
    FullDescription,
    "object F: TTestForm\n"
    "  object P: TTestPanel\n"
    "    Strict = True\n"
    "    object Q: TTestPanel\n"
    "      object R: TTestPanel\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "  object W: TTestWidget\n"
    "    Caption = 'a'#128512'b' +\n"
    "      'c'''\n"
    "    Left = $7FFFFFFF\n"
    "    Buddy = P\n"
    "    Tip.Font.Name = 'Gr\xC3\xBC\xC3\x9F" "e'\n"
    "    Contexts = <\n"
    "      item\n"
    "        Widget = W\n"
    "        Color = -16777201\n"
    "      end>\n"
    "    OnChange = ValueChanged\n"
    "  end\n"
    "end\n",
    "object W: TTestWidget\n"
    "  Options = []\n"
    "  Contexts = <>\n"
    "  Row = trSecond\n"
    "end\n",
};

// Pieces of the format, so that mutations reach beyond the lexer.
const char* const Tokens[] = {
    "object ", "end", "end>", "item", " = ", "<", ">", "<>", "[", "]", ", ", "'", "''", "#", "#$", "$",
    "-", "+", ".", ":", "\n", "  ", "True", "False", "2147483648", "-2147483648", "#1114111", "#55357",
    "Left", "Buddy", "Partner", "Tip.", "Font.", "Contexts", "OnClick", "ButtonClick", "F", "W", "P",
    "TTestPanel", "TTestWidget", "TTestForm", "Strict = True\n", "FailOnLoad = True\n", "Tag = -1\n",
    "\xC3", "\xF0\x9F\x98\x80", "\x00",
};

}  // namespace

class TestFormStreamFuzz : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { RegisterTestClasses(); }

  void seedsRead() {
    for (const char* Seed : Seeds) QVERIFY(FuzzOneInput(Seed) == TFuzzOutcome::Read);
  }

  void mutatedDescriptions_data() {
    QTest::addColumn<uint32_t>("Seed");
    for (uint32_t Seed : {1u, 2u, 3u, 4u}) QTest::newRow(qPrintable(QString("seed %1").arg(Seed))) << Seed;
  }

  void mutatedDescriptions() {
    QFETCH(uint32_t, Seed);
    // Enough to reach deep into the reader, few enough for a sanitizer build to stay quick.
    const int Iterations = 15000;
    TMutator Mutator(Seed, Tokens);
    int Read = 0;
    for (int I = 0; I < Iterations; ++I) {
      const std::string Input = Mutator.Mutate(Seeds[static_cast<size_t>(I) % std::size(Seeds)]);
      try {
        if (FuzzOneInput(Input) == TFuzzOutcome::Read) ++Read;
      } catch (const std::exception& E) {
        QFAIL(qPrintable(QString("iteration %1: %2\ninput:\n%3").arg(I).arg(E.what()).arg(QString::fromStdString(Input))));
      }
    }
    // The mutator must not only produce garbage: some mutants stay readable.
    QVERIFY2(Read > Iterations / 100, qPrintable(QString("only %1 mutants read").arg(Read)));
    QCOMPARE(TLive::Count, 0);
  }
};

QTEST_GUILESS_MAIN(TestFormStreamFuzz)
#include "tst_formstream_fuzz.moc"
