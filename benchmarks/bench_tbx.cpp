// A 40-item popup menu offscreen: building its window (one viewer per item), laying it out and
// painting it through the menu theme; and the same with the 40 items created first.
//
// Run: bench_tbx [--benchmark_filter=...]

#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/ImgList.h>
#include "QtBenchMain.h"
#include <VeskRibbon/TBXItems.h>
#include <VeskRibbon/TBXPopup.h>
#include <VeskRibbon/VeskRibbon.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace vesk;

namespace {

enum { ItemCount = 40 };

// Forty items as menus have them: captions with mnemonics, every other one with an image,
// some with shortcuts, a separator every eighth place and a submenu.
void FillMenu(TComponent* Form, TTBXPopupMenu* Menu, TImageList* Images) {
  for (int I = 0; I < ItemCount; ++I) {
    TTBCustomItem* Item;
    if (I % 8 == 7) Item = TTBXSeparatorItem::Create(Form);
    else if (I == 12) Item = TTBXSubmenuItem::Create(Form);
    else Item = TTBXItem::Create(Form);
    Item->SetCaption(u"Menu &item number " + IntToStr(I));
    if (I % 2 == 0) Item->SetImageIndex(I % Images->Count());
    if (I % 5 == 0) Item->SetShortCut(scCtrl | static_cast<TShortCut>('A' + I % 26));
    Menu->Items()->Add(Item);
  }
  Menu->SetImages(Images);
}

struct TBench {
  TComponent* Form = TComponent::Create(nullptr);
  TTBXPopupMenu* Menu = TTBXPopupMenu::Create(Form);
  TImageList* Images = TImageList::Create(Form);
  TBench() {
    InitializeRibbonSuite();
    QImage Strip(16 * 8, 16, QImage::Format_ARGB32_Premultiplied);
    Strip.fill(QColor(90, 120, 200));
    Images->Add(Strip);
  }
  ~TBench() { Form->Free(); }
};

void BuildLayOutPaint(TTBXPopupMenu* Menu, QImage& Image) {
  TTBXPopupWindow Window(nullptr, Menu->Items(), nullptr);
  Window.UpdateSize(Rect(0, 0, 1920, 1080));
  if (Image.size() != Window.size()) Image = QImage(Window.size(), QImage::Format_ARGB32_Premultiplied);
  Window.render(&Image);
}

void BM_PopupMenu40(benchmark::State& State) {
  TBench B;
  FillMenu(B.Form, B.Menu, B.Images);
  QImage Image;
  for (auto _ : State) BuildLayOutPaint(B.Menu, Image);
  State.counters["height"] = Image.height();
}
BENCHMARK(BM_PopupMenu40)->Unit(benchmark::kMicrosecond);

void BM_PopupMenu40WithItems(benchmark::State& State) {
  TBench B;
  QImage Image;
  for (auto _ : State) {
    TComponent* Form = TComponent::Create(nullptr);
    auto* Menu = TTBXPopupMenu::Create(Form);
    FillMenu(Form, Menu, B.Images);
    BuildLayOutPaint(Menu, Image);
    Form->Free();
  }
}
BENCHMARK(BM_PopupMenu40WithItems)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunQtBenchmarks(argc, argv); }
