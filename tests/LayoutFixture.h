#pragma once
// A ribbon for layout tests, measuring in a monospaced font whose every character is exactly
// 6 pixels wide, so caption widths are known numbers: "Bold" is 24 pixels, "Paste" 30.

#include <VeskRibbon/ImgList.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonItems.h>

#include <QString>

#include <vector>

namespace vesk::test {

inline constexpr int CharWidth = 6;

/// Records the collapse pass's steps (as chunk indices) and full collapses.
class TRecordingMetrics : public TVeskRibbonMetrics {
  VESK_CLASS(TRecordingMetrics, TVeskRibbonMetrics)
public:
  using TVeskRibbonMetrics::TVeskRibbonMetrics;
  void CollapseStep(TVeskCustomRibbonChunk* Chunk, int& Total) override {
    Steps.push_back(Chunk->IndexInParent());
    TVeskRibbonMetrics::CollapseStep(Chunk, Total);
  }
  void CollapseFully(TVeskCustomRibbonChunk* Chunk) override {
    ++FullCollapses;
    TVeskRibbonMetrics::CollapseFully(Chunk);
  }
  std::vector<int> Steps;
  int FullCollapses = 0;
};
VESK_IMPLEMENT_CLASS(TRecordingMetrics, TVeskRibbonMetrics, nullptr)

/// A ribbon with the recording layout object that also counts the item notices it gets.
class TTestRibbon : public TVeskRibbon {
  VESK_COMPONENT(TTestRibbon, TVeskRibbon)
public:
  TVeskRibbonMetricsClass GetRibbonMetricsClass() const override {
    return &CreateRibbonCompanion<TRecordingMetrics, TVeskRibbonMetrics>;
  }
  void ItemChanged(bool Relayout, TRibbonItemKind ItemKind, TVeskCustomRibbonItem* Item) override {
    ++Notices;
    TVeskRibbon::ItemChanged(Relayout, ItemKind, Item);
  }
  TRecordingMetrics* Layout() const { return static_cast<TRecordingMetrics*>(RibbonMetrics()); }
  int Notices = 0;

protected:
  using TVeskRibbon::TVeskRibbon;
};
VESK_IMPLEMENT_COMPONENT(TTestRibbon, TVeskRibbon, nullptr)

struct TLayoutFixture {
  TComponent* Form = TComponent::Create(nullptr);
  TTestRibbon* Ribbon = TTestRibbon::Create(Form);
  TImageList* SmallImages = TImageList::Create(Form);
  TImageList* LargeImages = TImageList::Create(Form);

  explicit TLayoutFixture(int Width = 709) {
    LargeImages->SetWidth(32);
    LargeImages->SetHeight(32);
    Ribbon->Font()->SetName(u"DejaVu Sans Mono");
    Ribbon->Font()->SetHeight(-10);
    Ribbon->HandleNeeded();
    Ribbon->SetBounds(0, 0, Width, 115);
  }
  ~TLayoutFixture() { Form->Free(); }
  TLayoutFixture(const TLayoutFixture&) = delete;
  TLayoutFixture& operator=(const TLayoutFixture&) = delete;

  /// False when the font is not there (the numbers of the tests would not hold).
  bool FontIsMonospaced() const { return Ribbon->Canvas()->TextWidth(u"MMMMMMMMMM") == 10 * CharWidth; }

  TVeskRibbonTab* AddTab(const WideString& Caption = u"Tab") {
    auto* Tab = TVeskRibbonTab::Create(Form);
    Tab->SetCaption(Caption);
    Ribbon->Tabs()->AddChild(Tab);
    return Tab;
  }

  TVeskRibbonChunk* AddChunk(TVeskCustomRibbonItem* Tab, const WideString& Caption = {}) {
    auto* Chunk = TVeskRibbonChunk::Create(Form);
    Chunk->SetCaption(Caption);
    Tab->AddChild(Chunk);
    return Chunk;
  }

  template <class T = TVeskRibbonItem>
  T* Add(TVeskCustomRibbonItem* Parent, const WideString& Caption = {}) {
    T* Item = T::Create(Form);
    Item->SetCaption(Caption);
    Parent->AddChild(Item);
    return Item;
  }

  /// A small image-only item with a 16-pixel image, as the formatting buttons are.
  TVeskRibbonItem* AddImageButton(TVeskCustomRibbonItem* Chunk, TItemRow Row, TItemRow CollapseToRow, int GroupWith) {
    auto* I = Add(Chunk, u"Button");
    I->SetDisplayOptions({TItemDisplayOption::idoShowImage});
    I->SetImages(SmallImages);
    I->SetImageIndex(0);
    I->SetRow(Row);
    I->SetCollapseToRow(CollapseToRow);
    I->SetGroupWith(GroupWith);
    I->SetOnFirstCollapse(TItemCollapseAction::icaNone);
    I->SetOnSecondCollapse(TItemCollapseAction::icaNone);
    return I;
  }

  /// A large item with a 32-pixel image and a 16-pixel small image, default collapse actions.
  TVeskRibbonItem* AddLarge(TVeskCustomRibbonItem* Chunk, const WideString& Caption) {
    auto* I = Add(Chunk, Caption);
    I->SetImages(LargeImages);
    I->SetImageIndex(0);
    I->SetSmallImages(SmallImages);
    I->SetSmallImageIndex(0);
    I->SetLarge(true);
    return I;
  }

  int BandTop() const { return Ribbon->RibbonMetrics()->GetChunkBandTop(); }
};

inline QString Q(const WideString& S) { return QString::fromStdU16String(S); }

}  // namespace vesk::test
