// Soak: one process, the demo window's ribbon, 100,000 random resizes, hovers, presses and
// tab switches driven through the ribbon's real pointer input. Reports the time per operation
// and the resident memory before and after; the run fails when the memory grew by more than
// 1 MB (caches fill during a warm-up of 5,000 operations that is not counted).
//
// Run: bench_soak [--benchmark_filter=...]; the description is read from
// $VESK_SOURCE_DIR/demo/QuorvelMainWin.vrd, or next to this source file. Presses go only to
// tabs and to items without a drop-down in chunks that are not collapsed, so that no menu or
// popup opens its own loop.

#include "DemoRibbon.h"
#include "QtBenchMain.h"
#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/TBXVeskRibbonTheme.h>
#include <VeskRibbon/VeskRibbon.h>

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <unistd.h>
#include <vector>

using namespace vesk;

namespace {
using namespace bench;

enum { RibbonHeight = 115, WarmUp = 5000, Operations = 100000, AllowedGrowthKB = 1024 };

long ResidentKB() {
  std::ifstream Statm("/proc/self/statm");
  long Pages = 0, Resident = 0;
  Statm >> Pages >> Resident;
  return Resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void Send(TVeskRibbon* Ribbon, QEvent::Type Type, TPoint P) {
  const QPointF Local(P.X, P.Y);
  const Qt::MouseButtons Held = Type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  const Qt::MouseButton Button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent E(Type, Local, Ribbon->mapToGlobal(Local), Button, Held, Qt::NoModifier);
  QApplication::sendEvent(Ribbon, &E);
}

TPoint Centre(TPoint Origin, const TVeskCustomRibbonItemMetrics* M) {
  return {Origin.X + M->Left + M->Width / 2, Origin.Y + M->Top + M->Height / 2};
}

/// Places where a press does no more than change a state or fire a click.
std::vector<TPoint> PressTargets(TVeskRibbon* Ribbon) {
  std::vector<TPoint> Targets;
  const TVeskRibbonTabs* Tabs = Ribbon->Tabs();
  for (int K = 0; K < Tabs->ChildCount(); ++K)
    if (Tabs->GetItem(K)->Metrics()->Width > 0) Targets.push_back(Centre({0, 0}, Tabs->GetItem(K)->Metrics()));
  if (const TVeskCustomRibbonTab* Tab = Ribbon->RibbonMetrics()->CurrentTab())
    for (int C = 0; C < Tab->ChildCount(); ++C) {
      const auto* Chunk = static_cast<const TVeskCustomRibbonChunk*>(Tab->GetItem(C));
      if (Chunk->Collapsed) continue;
      for (int K = 0; K < Chunk->ChildCount(); ++K) {
        const TVeskCustomRibbonItem* Item = Chunk->GetItem(K);
        if (Item->DropDown() || Item->Metrics()->Width <= 0) continue;
        Targets.push_back(Centre({Chunk->Metrics()->Left, 0}, Item->Metrics()));
      }
    }
  return Targets;
}

void RunOperations(TVeskRibbon* Ribbon, std::mt19937& Random, int Count) {
  auto Pick = [&](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Random); };
  std::vector<TPoint> Targets = PressTargets(Ribbon);
  for (int I = 0; I < Count; ++I) {
    switch (Pick(0, 9)) {
      case 0:  // resize
        Ribbon->SetBounds(0, 0, Pick(1, 2500), RibbonHeight);
        Targets = PressTargets(Ribbon);
        break;
      case 1:  // tab switch
        Ribbon->SetTabIndex(Pick(0, Ribbon->Tabs()->ChildCount() - 1));
        Targets = PressTargets(Ribbon);
        break;
      case 2:
      case 3: {  // press and release
        if (Targets.empty()) break;
        const TPoint P = Targets[static_cast<size_t>(Pick(0, static_cast<int>(Targets.size()) - 1))];
        Send(Ribbon, QEvent::MouseMove, P);
        Send(Ribbon, QEvent::MouseButtonPress, P);
        Send(Ribbon, QEvent::MouseButtonRelease, P);
        Targets = PressTargets(Ribbon);  // a press on a tab switches tabs
        break;
      }
      case 4: {  // leave
        QEvent Leave(QEvent::Leave);
        QApplication::sendEvent(Ribbon, &Leave);
        break;
      }
      default:  // hover anywhere
        Send(Ribbon, QEvent::MouseMove, {Pick(0, Ribbon->Width() - 1), Pick(0, RibbonHeight - 1)});
        break;
    }
    QApplication::processEvents();  // the repaints the operation asked for
  }
}

void BM_Soak(benchmark::State& State) {
  static TDemo Demo = LoadDemo("bench_soak");
  TVeskRibbon* Ribbon = Demo.Ribbon;
  Ribbon->SetBounds(0, 0, 1200, RibbonHeight);
  Ribbon->show();
  std::mt19937 Random(20);
  RunOperations(Ribbon, Random, WarmUp);
  const long Before = ResidentKB();
  for (auto _ : State) RunOperations(Ribbon, Random, Operations);
  const long After = ResidentKB();
  State.counters["rss_start_kb"] = double(Before);
  State.counters["rss_end_kb"] = double(After);
  State.counters["rss_growth_kb"] = double(After - Before);
  State.SetItemsProcessed(State.iterations() * Operations);
  if (After - Before > AllowedGrowthKB)
    State.SkipWithError(("resident memory grew by " + std::to_string(After - Before) + " KB").c_str());
}
BENCHMARK(BM_Soak)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunQtBenchmarks(argc, argv, [] {
    vesk::InitializeRibbonSuite();
    vesk::TBXSetTheme(vesk::VeskRibbonThemeName);
  });
}
