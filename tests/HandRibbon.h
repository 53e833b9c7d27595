#pragma once
// A ribbon whose items keep the rectangles a test sets by hand (its layout object does
// nothing), so that every point a test uses is a known place.
// Include from one source file per program: it defines the class information.

#include <VeskRibbon/VeskRibbon.h>

namespace vesk::test {

/// Keeps the rectangles a test sets by hand.
class THandLayout : public TVeskRibbonMetrics {
  VESK_CLASS(THandLayout, TVeskRibbonMetrics)
public:
  using TVeskRibbonMetrics::TVeskRibbonMetrics;
  void Measure(TRibbonLayoutParts, TCanvas*) override {}
  void Arrange(TRibbonLayoutParts) override {}
};
VESK_IMPLEMENT_CLASS(THandLayout, TVeskRibbonMetrics, nullptr)

class THandRibbon : public TVeskRibbon {
  VESK_COMPONENT(THandRibbon, TVeskRibbon)
public:
  TVeskRibbonMetricsClass GetRibbonMetricsClass() const override {
    return &CreateRibbonCompanion<THandLayout, TVeskRibbonMetrics>;
  }

protected:
  using TVeskRibbon::TVeskRibbon;
};
VESK_IMPLEMENT_COMPONENT(THandRibbon, TVeskRibbon, nullptr)

/// Gives Item the rectangle R in every stage (chunk items: Left relative to the chunk).
inline void PlaceByHand(TVeskCustomRibbonItem* Item, TRect R) {
  TVeskCustomRibbonItemMetrics* M = Item->Metrics();
  M->Left = R.Left;
  M->Top = R.Top;
  M->Width = R.Width();
  M->Height = R.Height();
  M->StageWidth.fill(R.Width());
  M->StageHeight.fill(R.Height());
}

/// Creates an item of class T owned by Owner under Parent, at R in every stage (chunk items:
/// Left relative to the chunk, Top in ribbon pixels).
template <class T>
T* AddHandItem(TComponent* Owner, TVeskCustomRibbonItem* Parent, const WideString& Name, const TRect& R) {
  T* I = T::Create(Owner);
  I->SetName(Name);
  Parent->AddChild(I);
  PlaceByHand(I, R);
  return I;
}

}  // namespace vesk::test
