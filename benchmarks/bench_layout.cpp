// Layout passes of the demo window's ribbon (ten tabs, about a hundred items with 16- and
// 32-pixel images and captions): a full pass at fixed widths, the collapse pass alone, a pass
// that must measure every caption anew (after a font change), and a width sweep as a window
// resize drives it. Heap allocations are counted by replacing the global operator new.
//
// Run: bench_layout [--benchmark_filter=...]; the description is read from
// $VESK_SOURCE_DIR/demo/QuorvelMainWin.vrd, or next to this source file.

#include "DemoRibbon.h"
#include <VeskRibbon/FormStream.h>
#include <VeskRibbon/Forms.h>
#include "QtBenchMain.h"
#include <VeskRibbon/VeskRibbon.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

// ---------------------------------------------------------------------------
// Counting heap allocations
// ---------------------------------------------------------------------------

static size_t Allocations = 0;

void* operator new(size_t Size) {
  ++Allocations;
  if (void* P = std::malloc(Size ? Size : 1)) return P;
  throw std::bad_alloc();
}
void* operator new[](size_t Size) { return operator new(Size); }
void* operator new(size_t Size, const std::nothrow_t&) noexcept {
  ++Allocations;
  return std::malloc(Size ? Size : 1);
}
void* operator new[](size_t Size, const std::nothrow_t& T) noexcept { return operator new(Size, T); }
void operator delete(void* P) noexcept { std::free(P); }
void operator delete[](void* P) noexcept { std::free(P); }
void operator delete(void* P, size_t) noexcept { std::free(P); }
void operator delete[](void* P, size_t) noexcept { std::free(P); }

using namespace vesk;

namespace {
using namespace bench;

// ---------------------------------------------------------------------------
// The demo ribbon
// ---------------------------------------------------------------------------

// The demo window's description read as a generic form (its own form class is the demo's).
TDemo& Demo() {
  static TDemo D = LoadDemo("bench_layout");
  return D;
}

TVeskRibbon* Prepare(int Width, int Tab) {
  TVeskRibbon* Ribbon = Demo().Ribbon;
  Ribbon->SetTabIndex(Tab);
  Ribbon->SetBounds(0, 0, Width, 115);
  Ribbon->Relayout();
  return Ribbon;
}

int ItemCount(const TVeskCustomRibbonItem* Item) {
  int N = 1;
  for (int K = 0; K < Item->ChildCount(); ++K) N += ItemCount(Item->GetItem(K));
  return N;
}

void PerPass(benchmark::State& State, size_t Allocs, int64_t Passes) {
  State.counters["allocs/pass"] = benchmark::Counter(double(Allocs) / double(Passes));
  State.counters["time/pass"] =
      benchmark::Counter(double(Passes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// ---------------------------------------------------------------------------
// Benchmarks
// ---------------------------------------------------------------------------

// A full pass (tabs and toolbar, chunk items, chunks) as Relayout runs it.
void BM_FullPass(benchmark::State& State) {
  TVeskRibbon* Ribbon = Prepare(int(State.range(0)), int(State.range(1)));
  const size_t Before = Allocations;
  for (auto _ : State) Ribbon->Relayout();
  PerPass(State, Allocations - Before, State.iterations());
  State.counters["items"] = ItemCount(Ribbon->RootItem());
}
BENCHMARK(BM_FullPass)
    ->ArgNames({"width", "tab"})
    ->Args({300, 0})
    ->Args({600, 0})
    ->Args({1000, 0})
    ->Args({1400, 0})
    ->Args({2000, 0})
    ->Args({709, 0})
    ->Args({1024, 0})
    ->Args({1920, 0})
    ->Args({709, 1})
    ->Args({709, 2})
    ->Unit(benchmark::kMicrosecond);

// The collapse pass alone: selecting precomputed widths.
void BM_CollapsePass(benchmark::State& State) {
  TVeskRibbon* Ribbon = Prepare(int(State.range(0)), int(State.range(1)));
  TVeskRibbonMetrics* Layout = Ribbon->RibbonMetrics();
  const size_t Before = Allocations;
  for (auto _ : State) Layout->CollapseChunks();
  PerPass(State, Allocations - Before, State.iterations());
}
BENCHMARK(BM_CollapsePass)
    ->ArgNames({"width", "tab"})
    ->Args({300, 0})
    ->Args({709, 0})
    ->Args({1920, 0})
    ->Args({709, 1})
    ->Unit(benchmark::kMicrosecond);

// A pass that measures every caption: the font changes before each one.
void BM_PassAfterFontChange(benchmark::State& State) {
  TVeskRibbon* Ribbon = Prepare(709, 0);
  int Height = Ribbon->Font()->Height();
  const size_t Before = Allocations;
  for (auto _ : State) Ribbon->Font()->SetHeight(--Height);  // lays out again
  PerPass(State, Allocations - Before, State.iterations());
  Ribbon->Font()->SetHeight(TFont::DefaultHeight);
}
BENCHMARK(BM_PassAfterFontChange)->Iterations(200)->Unit(benchmark::kMicrosecond);

// A window dragged from 1920 down to 300 pixels and back, 4 pixels per step: every step is
// a resize with its layout pass.
void BM_ResizeSweep(benchmark::State& State) {
  TVeskRibbon* Ribbon = Prepare(1920, int(State.range(0)));
  enum { Step = 4, Widest = 1920, Narrowest = 300 };
  int64_t Passes = 0;
  const size_t Before = Allocations;
  for (auto _ : State) {
    for (int W = Widest; W >= Narrowest; W -= Step, ++Passes) Ribbon->SetBounds(0, 0, W, 115);
    for (int W = Narrowest; W <= Widest; W += Step, ++Passes) Ribbon->SetBounds(0, 0, W, 115);
  }
  PerPass(State, Allocations - Before, Passes);
}
BENCHMARK(BM_ResizeSweep)->ArgName("tab")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One resize step: the width set (alternating between W and W + 1, so that every step is a
// change) and the layout that follows it, as a window resize drives it. Today's full pass per
// step is BM_FullPass at the same width.
void BM_ResizeStep(benchmark::State& State) {
  const int Width = int(State.range(0));
  TVeskRibbon* Ribbon = Prepare(Width, 0);
  int64_t Steps = 0;
  const size_t Before = Allocations;
  for (auto _ : State) Ribbon->SetBounds(0, 0, Width + int(++Steps & 1), 115);
  PerPass(State, Allocations - Before, Steps);
}
BENCHMARK(BM_ResizeStep)->ArgName("width")->Arg(600)->Arg(1000)->Arg(1400)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunQtBenchmarks(argc, argv, {}, [] {
    if (Demo().Form) Demo().Form->Free();
  });
}
