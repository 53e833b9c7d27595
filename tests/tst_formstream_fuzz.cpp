// The form-description reader under a seeded random mutator: byte flips, deletions,
// insertions of bytes and of the format's own tokens, duplicated and swapped lines, and
// truncation, applied to a few valid descriptions. Every input must either read (and then
// round-trip) or be rejected with EReadError; nothing may crash or leak.

#include "FormStreamFuzz.h"

#include <QtTest>

#include <random>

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

class TMutator {
public:
  explicit TMutator(uint32_t Seed) : Random(Seed) {}

  std::string Mutate(std::string S) {
    // Mostly one change, so that many mutants still read and reach the instantiation.
    const int Count = Pick(0, 2) ? 1 : Pick(2, 4);
    for (int I = 0; I < Count; ++I) MutateOnce(S);
    return S;
  }

private:
  int Pick(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Random); }
  size_t Position(const std::string& S) { return static_cast<size_t>(Pick(0, static_cast<int>(S.size()))); }

  // Offsets at which lines begin, and the end of the text.
  static std::vector<size_t> LineStarts(const std::string& S) {
    std::vector<size_t> Starts{0};
    for (size_t I = 0; I < S.size(); ++I)
      if (S[I] == '\n') Starts.push_back(I + 1);
    if (Starts.back() != S.size()) Starts.push_back(S.size());
    return Starts;
  }

  void MutateOnce(std::string& S) {
    switch (Pick(0, 7)) {
      case 0:  // flip one bit
        if (!S.empty()) S[Position(S) % S.size()] ^= static_cast<char>(1 << Pick(0, 7));
        break;
      case 1:  // replace a byte
        if (!S.empty()) S[Position(S) % S.size()] = static_cast<char>(Pick(0, 255));
        break;
      case 2: {  // delete a run
        const size_t At = Position(S);
        S.erase(At, static_cast<size_t>(Pick(1, 16)));
        break;
      }
      case 3: {  // insert random bytes
        std::string Bytes;
        for (int I = Pick(1, 4); I > 0; --I) Bytes += static_cast<char>(Pick(0, 255));
        S.insert(Position(S), Bytes);
        break;
      }
      case 4: {  // insert a token
        const size_t Index = static_cast<size_t>(Pick(0, std::size(Tokens) - 1));
        const std::string Token = Index + 1 == std::size(Tokens) ? std::string(1, '\0') : Tokens[Index];
        S.insert(Position(S), Token);
        break;
      }
      case 5: {  // duplicate a run of lines
        const auto Starts = LineStarts(S);
        if (Starts.size() < 2) break;
        const int First = Pick(0, static_cast<int>(Starts.size()) - 2);
        const int Last = std::min<int>(First + Pick(1, 6), static_cast<int>(Starts.size()) - 1);
        const std::string Lines = S.substr(Starts[First], Starts[Last] - Starts[First]);
        for (int Copies = Pick(1, 3); Copies > 0; --Copies) S.insert(Starts[Last], Lines);
        break;
      }
      case 6: {  // swap two lines
        const auto Starts = LineStarts(S);
        if (Starts.size() < 3) break;
        const int A = Pick(0, static_cast<int>(Starts.size()) - 2);
        const int B = Pick(0, static_cast<int>(Starts.size()) - 2);
        if (A == B) break;
        const int Lo = std::min(A, B), Hi = std::max(A, B);
        const std::string LineLo = S.substr(Starts[Lo], Starts[Lo + 1] - Starts[Lo]);
        const std::string LineHi = S.substr(Starts[Hi], Starts[Hi + 1] - Starts[Hi]);
        S.replace(Starts[Hi], LineHi.size(), LineLo);
        S.replace(Starts[Lo], LineLo.size(), LineHi);
        break;
      }
      case 7:  // truncate
        S.resize(Position(S));
        break;
    }
  }

  std::mt19937 Random;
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
    TMutator Mutator(Seed);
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
