// What `veskribbon check` does (read, lay out once, free) on huge generated descriptions:
// N items in one chunk, N chunks of one item, N tabs, and one item whose caption is N
// characters of words. Time should grow in proportion to N.
//
// Run: bench_hostile [--benchmark_filter=...]

#include <VeskRibbon/FormStream.h>
#include "QtBenchMain.h"
#include <VeskRibbon/VeskRibbon.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <string>

using namespace vesk;

namespace {

// Tabs must hold complete, closed tab objects with their own newlines, since the text is pasted in
// unchecked between the opening of T and its "end".
std::string Ribbon(const std::string& Tabs) {
  return "object R: TVeskRibbon\n  Width = 800\n  Height = 115\n  object T: TVeskRibbonTabs\n" + Tabs +
         "  end\n  object TB: TVeskRibbonToolbar\n  end\nend\n";
}

// The counter in each name keeps the N item names distinct within the one description.
std::string Items(int N) {
  std::string S = "    object Tab: TVeskRibbonTab\n      Caption = 'Home'\n      object C: TVeskRibbonChunk\n";
  for (int K = 0; K < N; ++K)
    S += "        object I" + std::to_string(K) + ": TVeskRibbonItem\n          Caption = 'Item " + std::to_string(K) +
         "'\n        end\n";
  return Ribbon(S + "      end\n    end\n");
}

// N counts chunks, and each brings an item of its own, so 20000 makes 40000 objects below the
// single tab.
std::string Chunks(int N) {
  std::string S = "    object Tab: TVeskRibbonTab\n      Caption = 'Home'\n";
  for (int K = 0; K < N; ++K)
    S += "      object C" + std::to_string(K) + ": TVeskRibbonChunk\n        object I" + std::to_string(K) +
         ": TVeskRibbonItem\n          Caption = 'A'\n        end\n      end\n";
  return Ribbon(S + "    end\n");
}

std::string Tabs(int N) {
  std::string S;
  for (int K = 0; K < N; ++K)
    S += "    object Tab" + std::to_string(K) + ": TVeskRibbonTab\n      Caption = 'Tab " + std::to_string(K) + "'\n    end\n";
  return Ribbon(S);
}

std::string Caption(int N) {
  std::string Words;
  // "word " is five characters, so N = 1000000 gives 200000 words; a remainder is dropped, and N
  // below 5 leaves the caption empty.
  for (int K = 0; K < N / 5; ++K) Words += "word ";
  return Ribbon("    object Tab: TVeskRibbonTab\n      Caption = 'Home'\n      object C: TVeskRibbonChunk\n"
                "        object I: TVeskRibbonItem\n          Caption = '" + Words + "'\n        end\n      end\n    end\n");
}

template <std::string (*Make)(int)>
void BM_Check(benchmark::State& State) {
  // Built once before the loop, so generating the text is not timed.
  const std::string Text = Make(int(State.range(0)));
  for (auto _ : State) {
    TComponent* Root = ReadComponentDescription(Text);
    // Freed within the timed loop: tear-down counts towards the result, and one tree is gone
    // before the next is read.
    Root->Free();
  }
  // Bytes per second stay level across sizes when time grows in proportion to the text.
  State.SetBytesProcessed(State.iterations() * int64_t(Text.size()));
}
// The two sizes are a factor of ten apart, so proportional growth shows as about ten times the
// time.
BENCHMARK(BM_Check<Items>)->Name("Check/items")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Check<Chunks>)->Name("Check/chunks")->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Check<Tabs>)->Name("Check/tabs")->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Check<Caption>)->Name("Check/caption")->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

// The suite is initialized as the Prepare step, after the QApplication exists and before a
// benchmark reads its description.
int main(int argc, char** argv) { return bench::RunQtBenchmarks(argc, argv, [] { vesk::InitializeRibbonSuite(); }); }
