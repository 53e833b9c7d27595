// Reading descriptions: a form with N components whose ribbon items refer to image lists and
// menus by name (every reference is a name look-up), at N = 1000, 5000 and 20000; the time
// should grow in proportion to N. And the demo window's description as the demo reads it.
//
// Run: bench_read [--benchmark_filter=...]; the demo's description is read from
// $VESK_SOURCE_DIR/demo/QuorvelMainWin.vrd, or next to this source file.

#include "DemoRibbon.h"
#include <VeskRibbon/FormStream.h>
#include <VeskRibbon/Forms.h>
#include "QtBenchMain.h"
#include <VeskRibbon/VeskRibbon.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <string>

using namespace vesk;

namespace {

// A form with two image lists, a popup menu and a ribbon holding N - 6 items in chunks of
// 20 (a chunk and a tab counted as components too); every item names the lists and the menu.
std::string Components(int N) {
  std::string S = "object F: TForm\n  object Large: TImageList\n    Height = 32\n    Width = 32\n  end\n"
                  "  object Small: TImageList\n  end\n  object Menu: TPopupMenu\n  end\n"
                  "  object R: TVeskRibbon\n    object T: TVeskRibbonTabs\n";
  int Made = 6;
  for (int Tab = 0; Made < N; ++Tab) {
    S += "      object Tab" + std::to_string(Tab) + ": TVeskRibbonTab\n        Caption = 'Tab " + std::to_string(Tab) + "'\n";
    ++Made;
    for (int Chunk = 0; Chunk < 10 && Made < N; ++Chunk) {
      const std::string C = std::to_string(Tab) + "_" + std::to_string(Chunk);
      S += "        object C" + C + ": TVeskRibbonChunk\n          Caption = 'Chunk " + C + "'\n";
      ++Made;
      for (int K = 0; K < 20 && Made < N; ++K, ++Made)
        S += "          object I" + C + "_" + std::to_string(K) + ": TVeskRibbonItem\n            Caption = 'Item " +
             std::to_string(K) + "'\n            Images = Large\n            SmallImages = Small\n"
             "            PopupMenu = Menu\n          end\n";
      S += "        end\n";
    }
    S += "      end\n";
  }
  return S + "    end\n    object B: TVeskRibbonToolbar\n    end\n  end\nend\n";
}

void BM_ReadComponents(benchmark::State& State) {
  const std::string Text = Components(int(State.range(0)));
  for (auto _ : State) {
    TForm* Form = TForm::Create(nullptr);
    ReadComponentDescription(Text, Form);
    State.PauseTiming();
    Form->Free();
    State.ResumeTiming();
  }
  State.counters["components"] = double(State.range(0));
}
BENCHMARK(BM_ReadComponents)->ArgName("components")->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The demo window's description, read and freed as the demo reads it at start-up.
void BM_ReadDemo(benchmark::State& State) {
  for (auto _ : State) {
    bench::TDemo Demo = bench::LoadDemo("bench_read");
    State.PauseTiming();
    Demo.Form->Free();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_ReadDemo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunQtBenchmarks(argc, argv, [] { vesk::InitializeRibbonSuite(); }); }
