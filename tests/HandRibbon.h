#pragma once
// A ribbon whose layout object does nothing, so that tests place every item by hand and
// every point is a known place.

#include "VeskRibbon.h"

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

}  // namespace vesk::test
