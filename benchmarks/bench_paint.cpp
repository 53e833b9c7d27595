// Painting the demo window's ribbon (ten tabs, about a hundred items, 16- and 32-pixel images)
// offscreen: a full paint of the ribbon at 709 and 1920 pixels on every tab, through the
// ribbon's paint on a canvas bound to an image, and through Qt's widget rendering as a paint
// event runs it; the repaint of one item's rectangle as a hover causes it (on the canvas,
// through Qt's widget rendering, and through a shown window's back buffer), beside what any
// paint event costs (one pixel repainted); and the floor the full paints are measured against:
// one linear-gradient fill of an image of the ribbon's size.
// Qt may share large fills out to worker threads, so CPU time is the whole process's. Full
// paints report their time in floors ("floors"), repaints theirs as a share of a full paint
// ("of_full"), each measured in turns with what it is compared with.
//
// Run: bench_paint [--benchmark_filter=...]; the description is read from
// $VESK_SOURCE_DIR/demo/QuorvelMainWin.vrd, or next to this source file.

#include "DemoRibbon.h"
#include <VeskRibbon/FormStream.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Graphics.h>
#include "QtBenchMain.h"
#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/TBXVeskRibbonTheme.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonPainters.h>

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vesk;

namespace {
using namespace bench;

// ---------------------------------------------------------------------------
// The demo ribbon
// ---------------------------------------------------------------------------

enum { RibbonHeight = 115, SmallCount = 112, LargeCount = 47 };

// Pictures stand in for the demo's icons: rounded squares with a light bar, of the list's
// size, added as one strip (every added picture makes the ribbon lay out again).
void FillImages(TImageList* List, int Count) {
  if (!List) return;
  const int W = List->Width(), H = List->Height();
  QImage Strip(W * Count, H, QImage::Format_ARGB32_Premultiplied);
  Strip.fill(Qt::transparent);
  QPainter P(&Strip);
  P.setRenderHint(QPainter::Antialiasing);
  for (int K = 0; K < Count; ++K) {
    P.setBrush(QColor::fromHsv((K * 37) % 360, 120, 210));
    P.setPen(QColor(60, 60, 90));
    P.drawRoundedRect(QRectF(K * W + 1.5, 1.5, W - 3, H - 3), 3, 3);
    P.fillRect(QRectF(K * W + W * 0.3, H * 0.45, W * 0.4, 2), Qt::white);
  }
  P.end();
  List->Add(Strip);
}

// The demo window's description read as a generic form (its own form class is the demo's).
TDemo& Demo() {
  static TDemo D = [] {
    InitializeRibbonSuite();
    TBXSetTheme(VeskRibbonThemeName);
    TDemo R = LoadDemo("bench_paint");
    FillImages(As<TImageList>(R.Form->FindComponent(u"SmallImages")), SmallCount);
    FillImages(As<TImageList>(R.Form->FindComponent(u"LargeImages")), LargeCount);
    return R;
  }();
  return D;
}

/// The ribbon laid out at Width on Tab; nullptr (and the benchmark skipped) for a hidden tab.
TVeskRibbon* Prepare(benchmark::State& State, int Width, int Tab) {
  TVeskRibbon* Ribbon = Demo().Ribbon;
  Ribbon->SetBounds(0, 0, Width, RibbonHeight);
  Ribbon->SetTabIndex(Tab);
  if (Ribbon->TabIndex() != Tab) {
    State.SkipWithError("the tab is hidden");
    return nullptr;
  }
  Ribbon->Relayout();
  return Ribbon;
}

int PaintedItems(TVeskRibbon* Ribbon) {
  int N = Ribbon->Toolbar()->ChildCount() + Ribbon->Tabs()->ChildCount();
  const TVeskCustomRibbonItem* Tab = Ribbon->Tabs()->GetItem(Ribbon->TabIndex());
  for (int K = 0; K < Tab->ChildCount(); ++K) {
    const auto* Chunk = static_cast<const TVeskCustomRibbonChunk*>(Tab->GetItem(K));
    N += 1 + (Chunk->Collapsed ? 0 : Chunk->ChildCount());
  }
  return N;
}

// ---------------------------------------------------------------------------
// Ratios within the run
// ---------------------------------------------------------------------------

// CPU time of the whole process (Qt's fill threads too), in seconds.
double ProcessSeconds() {
  timespec T{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
  return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

// Times Run against Reference in turns, each hot as when it runs again and again: per round
// Runs calls of Run and References calls of Reference are timed (the process's CPU time), each
// batch after one untimed call of its own, so a change of load on the machine during the run
// touches both alike. The time reported is that of Run alone (the benchmark uses manual time);
// returns the mean Run as a share of the mean Reference.
template <class R, class F>
double InTurns(benchmark::State& State, int Runs, R&& Run, int References, F&& Reference) {
  double RunSeconds = 0, ReferenceSeconds = 0;
  while (State.KeepRunningBatch(Runs)) {
    Run();
    const double Start = ProcessSeconds();
    for (int K = 0; K < Runs; ++K) Run();
    const double Between = ProcessSeconds();
    Reference();
    const double ReferenceStart = ProcessSeconds();
    for (int K = 0; K < References; ++K) Reference();
    ReferenceSeconds += ProcessSeconds() - ReferenceStart;
    RunSeconds += Between - Start;
    State.SetIterationTime(Between - Start);
  }
  return ReferenceSeconds > 0 ? RunSeconds / Runs / (ReferenceSeconds / References) : 0;
}

// A repaint as a share of a full paint ("of_full"): 64 repaints and 4 full paints per round.
template <class R, class F>
void ShareOfFull(benchmark::State& State, R&& Repaint, F&& Full) {
  State.counters["of_full"] = InTurns(State, 64, Repaint, 4, Full);
}

// ---------------------------------------------------------------------------
// Benchmarks
// ---------------------------------------------------------------------------

void FillFloor(QImage& Image);

// The ribbon's whole paint on a canvas bound to an image of the ribbon's size, timed in turns
// with the floor (4 paints and 16 floors per round).
void BM_FullPaint(benchmark::State& State) {
  TVeskRibbon* Ribbon = Prepare(State, int(State.range(0)), int(State.range(1)));
  if (!Ribbon) return;
  QImage Image(Ribbon->Width(), Ribbon->Height(), QImage::Format_ARGB32_Premultiplied);
  QImage Floor(1920, RibbonHeight, QImage::Format_ARGB32_Premultiplied);
  TCanvas Canvas;
  const double Floors = InTurns(
      State, 4,
      [&] {
        QPainter P(&Image);
        TCanvasPainting Bound(Canvas, P, Rect(0, 0, Image.width(), Image.height()));
        PaintRibbon(Ribbon, &Canvas);
      },
      16, [&] { FillFloor(Floor); });
  State.counters["painted"] = PaintedItems(Ribbon);
  // times the gradient floor of this run
  State.counters["floors"] = Floors;
}

// The same through Qt's widget rendering, as a paint event of the whole control runs it.
void BM_RenderWidget(benchmark::State& State) {
  TVeskRibbon* Ribbon = Prepare(State, int(State.range(0)), int(State.range(1)));
  if (!Ribbon) return;
  QImage Image(Ribbon->Width(), Ribbon->Height(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : State) Ribbon->render(&Image);
}

void EveryTab(benchmark::internal::Benchmark* B) {
  B->ArgNames({"width", "tab"});
  for (int Width : {709, 1920})
    for (int Tab = 0; Tab < 10; ++Tab) B->Args({Width, Tab});
  B->Unit(benchmark::kMicrosecond)->UseManualTime();
}
BENCHMARK(BM_FullPaint)->Apply(EveryTab);
BENCHMARK(BM_RenderWidget)
    ->Args({709, 0})
    ->Args({1920, 0})
    ->Args({1920, 1})
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

// The floor: the ribbon's 1920 x 115 image filled once with a vertical linear gradient.
void FillFloor(QImage& Image) {
  QLinearGradient Gradient(0, 0, 0, RibbonHeight);
  Gradient.setColorAt(0, QColor(0xDF, 0xE9, 0xF5));
  Gradient.setColorAt(1, QColor(0xC7, 0xD8, 0xED));
  QPainter P(&Image);
  P.fillRect(Image.rect(), Gradient);
}

void BM_GradientFloor(benchmark::State& State) {
  QImage Image(1920, RibbonHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : State) FillFloor(Image);
}
BENCHMARK(BM_GradientFloor)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// A hover repaints one item of a ribbon on screen: the paint area is the item's rectangle, on
// the picture of a whole paint. Through Qt's widget rendering (compare with
// BM_RenderWidget/1920/0) and on the canvas with the painter clipped to the rectangle (compare
// with BM_FullPaint at 1920 on tab 0).
TVeskCustomRibbonItem* HotItem(TVeskRibbon* Ribbon) {
  TVeskCustomRibbonItem* Item = Ribbon->Tabs()->GetItem(0)->GetItem(0)->GetItem(0);
  Item->Events()->State = TRibbonItemState::risHot;
  return Item;
}

void BM_ItemRepaint(benchmark::State& State) {
  TVeskRibbon* Ribbon = Prepare(State, 1920, 0);
  if (!Ribbon) return;
  TVeskCustomRibbonItem* Item = HotItem(Ribbon);
  const TRect R = Item->Events()->GetItemRect();
  QImage Image(Ribbon->Width(), Ribbon->Height(), QImage::Format_ARGB32_Premultiplied);
  ShareOfFull(
      State, [&] { Ribbon->render(&Image, QPoint(R.Left, R.Top), QRegion(R.Left, R.Top, R.Width(), R.Height())); },
      [&] { Ribbon->render(&Image); });
  Item->Events()->State = TRibbonItemState::risNormal;
}
BENCHMARK(BM_ItemRepaint)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_ItemRepaintCanvas(benchmark::State& State) {
  TVeskRibbon* Ribbon = Prepare(State, 1920, 0);
  if (!Ribbon) return;
  TVeskCustomRibbonItem* Item = HotItem(Ribbon);
  const TRect R = Item->Events()->GetItemRect();
  QImage Image(Ribbon->Width(), Ribbon->Height(), QImage::Format_ARGB32_Premultiplied);
  TCanvas Canvas;
  auto Paint = [&](const TRect& Area) {
    QPainter P(&Image);
    P.setClipRect(Area.Left, Area.Top, Area.Width(), Area.Height());
    TCanvasPainting Bound(Canvas, P, Area);
    PaintRibbon(Ribbon, &Canvas);
  };
  ShareOfFull(State, [&] { Paint(R); }, [&] { Paint(Rect(0, 0, Image.width(), Image.height())); });
  Item->Events()->State = TRibbonItemState::risNormal;
}
BENCHMARK(BM_ItemRepaintCanvas)->Unit(benchmark::kMicrosecond)->UseManualTime();

// What any paint event costs, Qt's part and the ribbon's: one pixel of plain panel right of
// the last chunk repainted through Qt's widget rendering (compare with BM_ItemRepaint).
void BM_PixelRepaint(benchmark::State& State) {
  TVeskRibbon* Ribbon = Prepare(State, 1920, 0);
  if (!Ribbon) return;
  const TVeskCustomRibbonItem* Tab = Ribbon->Tabs()->GetItem(0);
  const TRect Last = Tab->GetItem(Tab->ChildCount() - 1)->Metrics()->GetBoundsRect();
  const QRect Pixel(Last.Right + 8, (Last.Top + Last.Bottom) / 2, 1, 1);
  QImage Image(Ribbon->Width(), Ribbon->Height(), QImage::Format_ARGB32_Premultiplied);
  ShareOfFull(State, [&] { Ribbon->render(&Image, Pixel.topLeft(), QRegion(Pixel)); }, [&] { Ribbon->render(&Image); });
}
BENCHMARK(BM_PixelRepaint)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The same hover as a window on screen repaints it: the item's rectangle through the window's
// back buffer (Qt's repaint path), against a repaint of the whole ribbon there.
void BM_ItemRepaintOnScreen(benchmark::State& State) {
  TVeskRibbon* Ribbon = Prepare(State, 1920, 0);
  if (!Ribbon) return;
  TForm* Form = Demo().Form;
  Form->SetBounds(0, 0, 1920, RibbonHeight + 100);
  Form->Show();
  QApplication::processEvents();
  // the form's own controls lie over the ribbon's top; raised, the whole ribbon shows
  Ribbon->SetBounds(0, 0, 1920, RibbonHeight);
  Ribbon->raise();
  Ribbon->Relayout();
  TVeskCustomRibbonItem* Item = HotItem(Ribbon);
  const TRect R = Item->Events()->GetItemRect();
  ShareOfFull(State, [&] { Ribbon->repaint(R.Left, R.Top, R.Width(), R.Height()); }, [&] { Ribbon->repaint(); });
  Item->Events()->State = TRibbonItemState::risNormal;
  Form->Hide();
}
BENCHMARK(BM_ItemRepaintOnScreen)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  return bench::RunQtBenchmarks(argc, argv, {}, [] {
    if (Demo().Form) Demo().Form->Free();
  });
}
