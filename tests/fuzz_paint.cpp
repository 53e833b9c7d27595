// libFuzzer target: a description read as `veskribbon render` reads it and painted, the whole
// form when the root is one, at a width, tab and item state drawn from the input, now and then
// at two device pixels per pixel. Painting again what nothing changed gives the same pixels.
//   bash scripts/fuzz.sh fuzz_paint [SECONDS]

#include "FuzzTarget.h"

#include <VeskRibbon/Controls.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/ImgList.h>
#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/TBXVeskRibbonTheme.h>

#include <QImage>

#include <algorithm>
#include <vector>

namespace {

using namespace vesk;

// The pictures painted stay below this many pixels, so that each input paints quickly.
constexpr int64_t MaxPixels = int64_t(2) << 20;

/// Image lists get their pictures from program code, so a description alone has none: every
/// list left empty gets plain pictures for the indexes its items use (a few at most), so
/// that items paint their images.
void FillEmptyImageLists(TComponent* Root) {
  std::vector<TComponent*> Pending{Root};
  std::vector<std::pair<TImageList*, int>> Lists;
  while (!Pending.empty()) {
    TComponent* C = Pending.back();
    Pending.pop_back();
    if (auto* Item = As<TVeskCustomRibbonItem>(C))
      for (const auto& Asked : {std::pair{Item->Images(), Item->ImageIndex()},
                                std::pair{Item->SmallImages(), Item->SmallImageIndex()}}) {
        if (!Asked.first || Asked.first->Count() > 0 || Asked.second < 0) continue;
        const auto Known = std::find_if(Lists.begin(), Lists.end(), [&](const auto& E) { return E.first == Asked.first; });
        if (Known == Lists.end()) Lists.push_back(Asked);
        else Known->second = std::max(Known->second, Asked.second);
      }
    for (int K = 0; K < C->ComponentCount(); ++K) Pending.push_back(C->Components(K));
  }
  for (const auto& [List, Max] : Lists) {
    const int64_t Each = int64_t(List->Width()) * List->Height();
    const int Count = static_cast<int>(std::min<int64_t>({int64_t(Max) + 1, 16, std::max<int64_t>(1, MaxPixels / Each)}));
    QImage Strip(List->Width() * Count, List->Height(), QImage::Format_ARGB32_Premultiplied);
    Strip.fill(Qt::transparent);
    for (int I = 0; I < Count; ++I)
      for (int Y = List->Height() / 4; Y < List->Height() * 3 / 4; ++Y)
        for (int X = List->Width() / 4; X < List->Width() * 3 / 4; ++X)
          Strip.setPixel(I * List->Width() + X, Y, qRgba(40 * I % 256, 120, 200, 255));
    List->Add(Strip);
  }
}

/// Every item of the ribbon's tree that can take a look of its own.
std::vector<TVeskCustomRibbonItem*> Items(TVeskRibbon* Ribbon) {
  std::vector<TVeskCustomRibbonItem*> All, Pending;
  if (Ribbon->Toolbar()) Pending.push_back(Ribbon->Toolbar());
  if (Ribbon->Tabs()) Pending.push_back(Ribbon->Tabs());
  while (!Pending.empty()) {
    TVeskCustomRibbonItem* Item = Pending.back();
    Pending.pop_back();
    if (Item->Events()) All.push_back(Item);
    for (int K = 0; K < Item->ChildCount(); ++K) Pending.push_back(Item->GetItem(K));
  }
  return All;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace fuzz;
  StartApplication();
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  const auto Loaded = Read(Text);
  if (!Loaded) return 0;
  TVeskRibbon* Ribbon = FindRibbon(Loaded->Root);
  if (!Ribbon) return 0;
  std::mt19937 Random = RandomOf(Text);
  // The ribbon's faces and images are the menu theme's.
  if (!CurrentTheme()) TBXSetTheme(VeskRibbonThemeName);
  FillEmptyImageLists(Loaded->Root);

  const int Width = Pick(Random, 1, 1500);
  auto* Form = As<TForm>(Loaded->Root);
  TControl* Target = Form ? static_cast<TControl*>(Form) : Ribbon;
  if (Form) {
    Form->SetClientWidth(Width);
    if (int64_t(Form->Width()) * Form->Height() > MaxPixels)
      Form->SetClientHeight(static_cast<int>(MaxPixels / std::max(1, Form->Width())) / 2);
  } else {
    Ribbon->SetAlign(TAlign::alNone);
    Ribbon->SetBounds(0, 0, Width, Ribbon->Height());
  }
  if (const int Tabs = Ribbon->Tabs() ? Ribbon->Tabs()->ChildCount() : 0) Ribbon->SetTabIndex(Pick(Random, 0, Tabs - 1));
  Ribbon->Relayout();
  if (int64_t(Target->Width()) * Target->Height() > MaxPixels) return 0;

  // One item hot, pressed or checked, as the pointer and the model leave them.
  if (const auto All = Items(Ribbon); !All.empty()) {
    TVeskCustomRibbonItem* Item = All[static_cast<size_t>(Pick(Random, 0, static_cast<int>(All.size()) - 1))];
    using enum TRibbonItemState;
    static constexpr TRibbonItemState Looks[] = {risHot, risPressed, risComboHot, risComboPressed};
    if (Pick(Random, 0, 3) == 0) Item->SetChecked(true);
    Item->Events()->SetState(Looks[Pick(Random, 0, 3)]);
  }

  const QImage First = Target->grab().toImage();
  const QImage Second = Target->grab().toImage();
  if (First != Second) Violation("painting again what nothing changed gave other pixels");
  if (Pick(Random, 0, 3) == 0) (void)GrabAtRatio(Target, 2);
  return 0;
}
