// Telling an image list's users that its pictures changed: N change links on one list (a
// large form's items all naming the same list), at N = 1000, 10000 and 100000; the time should
// grow in proportion to N.
//
// Run: bench_imagelist [--benchmark_filter=...]

#include "ImgList.h"
#include "QtBenchMain.h"
#include "VeskRibbon.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace vesk;

namespace {

void BM_ImageListChange(benchmark::State& State) {
  TImageList* List = TImageList::Create(nullptr);
  std::vector<std::unique_ptr<TChangeLink>> Links(size_t(State.range(0)));
  long Told = 0;
  for (auto& Link : Links) {
    Link = std::make_unique<TChangeLink>();
    Link->OnChange = [&Told](TObject*) { ++Told; };
    List->RegisterChanges(Link.get());
  }
  for (auto _ : State) List->Change();
  benchmark::DoNotOptimize(Told);
  State.SetComplexityN(State.range(0));
  List->Free();  // first: the links then have nothing to leave
}
BENCHMARK(BM_ImageListChange)->ArgName("links")->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunQtBenchmarks(argc, argv, [] { vesk::InitializeRibbonSuite(); }); }
