// Painting the demo window's ribbon (ten tabs, about a hundred items, 16- and 32-pixel images)
// offscreen: a full paint of the ribbon at 709 and 1920 pixels on every tab, through the
// ribbon's paint on a canvas bound to an image, and through Qt's widget rendering as a paint
// event runs it; the repaint of one item's rectangle as a hover causes it (on the canvas,
// through Qt's widget rendering, and through a shown window's back buffer), beside what any
// paint event costs (one pixel repainted); and the floor the full paints are measured against:
// one linear-gradient fill of an image of the ribbon's size. In a shown window, as a user has
// it: a synthetic pointer walking over items of the Home tab and over grouped buttons (enter,
// move to the next item, leave, each until its repaint is flushed), one pixel asked for and
// flushed, and a resize sweep, each against a full repaint of the window in the same run; the
// sweep also reports the pixels the picture store holds and the process's peak memory.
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
#include <VeskRibbon/PictureCache.h>
#include <VeskRibbon/TextCache.h>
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
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <vector>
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


// ---------------------------------------------------------------------------
// A shown window as a user's pointer goes over it
// ---------------------------------------------------------------------------

// Runs what is pending: the pointer's events, the repaints they asked for and their flush.
void FlushPaints() {
  QCoreApplication::sendPostedEvents();
  QApplication::processEvents();
}

// The demo form shown at 1920 pixels with the ribbon raised over its own controls, on Tab.
// A resize sweep leaves the form at another width, so every use sets it again.
TVeskRibbon* ShowDemo(benchmark::State& State, int Tab) {
  TForm* Form = Demo().Form;
  Form->SetBounds(0, 0, 1920, RibbonHeight + 100);
  if (!Form->isVisible()) {
    Form->Show();
    if (!QTest::qWaitForWindowExposed(Form)) {
      State.SkipWithError("the window is not exposed");
      return nullptr;
    }
  }
  TVeskRibbon* Ribbon = Prepare(State, 1920, Tab);
  if (!Ribbon) return nullptr;
  Ribbon->raise();
  Ribbon->SetShowHint(false);  // no hint window comes up between moves
  FlushPaints();
  return Ribbon;
}

// The whole window repainted as a paint event does it, flushed.
void FullWindowRepaint() {
  Demo().Form->update();
  Demo().Ribbon->update();
  FlushPaints();
}

TPoint Centre(const TVeskCustomRibbonItem* Item) {
  const TRect R = Item->Events()->GetItemRect();
  return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
}

// A spot of plain panel right of the current tab's last chunk.
TPoint PlainPanel(TVeskRibbon* Ribbon) {
  const TVeskCustomRibbonItem* Tab = Ribbon->Tabs()->GetItem(Ribbon->TabIndex());
  const TRect Last = Tab->GetItem(Tab->ChildCount() - 1)->Metrics()->GetBoundsRect();
  return {Last.Right + 8, (Last.Top + Last.Bottom) / 2};
}

void MovePointer(TPoint P) {
  QTest::mouseMove(Demo().Form->windowHandle(), QPoint(P.X, P.Y));
  FlushPaints();
}

// The pointer goes from plain panel onto the first of Walk's items (the enter), on to each
// next one (the moves), and off again onto plain panel (the leave), each step's events and
// repaints run to the end; timed in turns with full repaints of the window (16 walks and 4
// full repaints per round). Reports each step as a share of a full repaint.
void HoverWalk(benchmark::State& State, TVeskRibbon* Ribbon, const std::vector<TVeskCustomRibbonItem*>& Walk) {
  for (TVeskCustomRibbonItem* Item : Walk)
    if (!Item) {
      State.SkipWithError("an item of the walk is missing");
      return;
    }
  const TPoint Off = PlainPanel(Ribbon);
  MovePointer(Off);
  // the walk must do what it says: each item hot while the pointer is on it, none after
  for (TVeskCustomRibbonItem* Item : Walk) {
    MovePointer(Centre(Item));
    if (Item->Events()->State == TRibbonItemState::risNormal) {
      State.SkipWithError("an item of the walk does not turn hot under the pointer");
      return;
    }
  }
  MovePointer(Off);
  if (Walk.back()->Events()->State != TRibbonItemState::risNormal) {
    State.SkipWithError("the last item of the walk stays hot after the pointer left");
    return;
  }
  constexpr int Walks = 16, Fulls = 4;
  double Enter = 0, Next = 0, Leave = 0, Full = 0;
  int Moves = 0;
  while (State.KeepRunningBatch(Walks)) {
    double Round = 0;
    for (int K = 0; K < Walks; ++K) {
      double T = ProcessSeconds();
      MovePointer(Centre(Walk.front()));
      double U = ProcessSeconds();
      Enter += U - T;
      Round += U - T;
      for (size_t I = 1; I < Walk.size(); ++I) {
        MovePointer(Centre(Walk[I]));
        T = ProcessSeconds();
        Next += T - U;
        Round += T - U;
        U = T;
        ++Moves;
      }
      MovePointer(Off);
      T = ProcessSeconds();
      Leave += T - U;
      Round += T - U;
    }
    FullWindowRepaint();
    const double Start = ProcessSeconds();
    for (int K = 0; K < Fulls; ++K) FullWindowRepaint();
    Full += ProcessSeconds() - Start;
    State.SetIterationTime(Round);
  }
  const double Walked = double(State.iterations()), FullMean = Full / (Walked / Walks * Fulls);
  if (FullMean <= 0) return;
  State.counters["enter_of_full"] = Enter / Walked / FullMean;
  State.counters["move_of_full"] = Moves ? Next / Moves / FullMean : 0;
  State.counters["leave_of_full"] = Leave / Walked / FullMean;
  // the mean step of the walk
  State.counters["of_full"] = (Enter + Next + Leave) / (2 * Walked + Moves) / FullMean;
}

TVeskCustomRibbonItem* Named(const char16_t* Name) {
  return dynamic_cast<TVeskCustomRibbonItem*>(Demo().Form->FindComponent(Name));
}

// Across the Home tab: the large Paste, the small Format Painter beside it (Cut and Copy are
// disabled), then into the next chunk onto Bullets and Numbering.
void BM_HoverOnScreen_Home(benchmark::State& State) {
  TVeskRibbon* Ribbon = ShowDemo(State, 0);
  if (!Ribbon) return;
  HoverWalk(State, Ribbon,
            {Named(u"VeskRibbonItem4"), Named(u"VeskRibbonItem1"), Named(u"VeskRibbonItem72"), Named(u"VeskRibbonItem71")});
}
BENCHMARK(BM_HoverOnScreen_Home)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Grouped buttons, faces joined in a row: Bold, Italic, Underline, Strikethrough.
void BM_HoverOnScreen_Grouped(benchmark::State& State) {
  TVeskRibbon* Ribbon = ShowDemo(State, 0);
  if (!Ribbon) return;
  HoverWalk(State, Ribbon,
            {Named(u"VeskRibbonItem54"), Named(u"VeskRibbonItem53"), Named(u"VeskRibbonItem52"), Named(u"VeskRibbonItem51")});
}
BENCHMARK(BM_HoverOnScreen_Grouped)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The fixed cost of a paint event in a shown window: one pixel of plain panel asked for and
// flushed, against a full repaint of the window.
void BM_PixelRepaintOnScreen(benchmark::State& State) {
  TVeskRibbon* Ribbon = ShowDemo(State, 0);
  if (!Ribbon) return;
  const TPoint P = PlainPanel(Ribbon);
  ShareOfFull(
      State,
      [&] {
        Ribbon->update(P.X, P.Y, 1, 1);
        FlushPaints();
      },
      [&] { FullWindowRepaint(); });
}
BENCHMARK(BM_PixelRepaintOnScreen)->Unit(benchmark::kMicrosecond)->UseManualTime();

size_t PeakResidentKiB() {
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return size_t(Usage.ru_maxrss);
}

// A shown window resized as a user drags its edge: from 700 to 1918 pixels and back in steps
// of 3, the ribbon following the window's width, each step laid out, repainted and flushed.
// Reports a step as a share of a full repaint at 1920 pixels, the pixels the picture store
// holds after the sweep and the process's peak resident memory so far.
void BM_ResizeSweepOnScreen(benchmark::State& State) {
  TVeskRibbon* Ribbon = ShowDemo(State, 0);
  if (!Ribbon) return;
  TForm* Form = Demo().Form;
  std::vector<int> Widths;
  for (int W = 700; W < 1920; W += 3) Widths.push_back(W);
  for (int W = 1918; W >= 700; W -= 3) Widths.push_back(W);
  const int Height = RibbonHeight + 100;
  auto Step = [&](int W) {
    Form->SetBounds(0, 0, W, Height);
    Ribbon->SetBounds(0, 0, W, RibbonHeight);
    FlushPaints();
  };
  double Steps = 0, Full = 0;
  int64_t Count = 0, Fulls = 0;
  while (State.KeepRunningBatch(int64_t(Widths.size()))) {
    const double Start = ProcessSeconds();
    for (int W : Widths) Step(W);
    const double Between = ProcessSeconds();
    Steps += Between - Start;
    Count += int64_t(Widths.size());
    State.SetIterationTime(Between - Start);
    Step(1920);
    const double FullStart = ProcessSeconds();
    for (int K = 0; K < 16; ++K) FullWindowRepaint();
    Full += ProcessSeconds() - FullStart;
    Fulls += 16;
  }
  if (Full > 0) State.counters["of_full"] = Steps / double(Count) / (Full / double(Fulls));
  State.counters["store_pixels"] = double(PicturePixels());
  State.counters["texts"] = double(TextCache::Size());
  State.counters["peak_KiB"] = double(PeakResidentKiB());
}
BENCHMARK(BM_ResizeSweepOnScreen)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  return bench::RunQtBenchmarks(argc, argv, {}, [] {
    if (Demo().Form) Demo().Form->Free();
  });
}
