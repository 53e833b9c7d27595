// Telling an image list's users that its pictures changed: N change links on one list (a
// large form's items all naming the same list), at N = 1000, 10000 and 100000; the time should
// grow in proportion to N. Drawing one picture disabled (grey and faded), as a disabled item
// does on every repaint, at 16 and 32 pixels and at pixel ratios 1 and 2.
//
// Run: bench_imagelist [--benchmark_filter=...]

#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/ImgList.h>
#include "QtBenchMain.h"
#include <VeskRibbon/VeskRibbon.h>

#include <QImage>
#include <QPainter>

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

void BM_ImageListDrawDisabled(benchmark::State& State) {
  const int Size = int(State.range(0));
  const qreal Ratio = qreal(State.range(1));
  TImageList* List = TImageList::Create(nullptr);
  List->SetWidth(Size);
  List->SetHeight(Size);
  // Drawn from an icon, so that at ratio 2 the picture comes at device resolution.
  QImage Picture(Size * 2, Size * 2, QImage::Format_ARGB32);
  for (int Y = 0; Y < Picture.height(); ++Y)
    for (int X = 0; X < Picture.width(); ++X) Picture.setPixel(X, Y, qRgba(X * 7, Y * 5, 90, (X + Y) % 2 ? 255 : 128));
  List->AddIcon(QIcon(QPixmap::fromImage(Picture)));
  QImage Surface((QSizeF(Size, Size) * Ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  Surface.setDevicePixelRatio(Ratio);
  Surface.fill(Qt::white);
  QPainter Painter(&Surface);
  TCanvas Canvas;
  TCanvasPainting Painting(Canvas, Painter, TRect{0, 0, Size, Size});
  for (auto _ : State) List->Draw(&Canvas, 0, 0, 0, false);
  List->Free();
}
BENCHMARK(BM_ImageListDrawDisabled)->ArgNames({"size", "ratio"})->ArgsProduct({{16, 32}, {1, 2}})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunQtBenchmarks(argc, argv, [] { vesk::InitializeRibbonSuite(); }); }
