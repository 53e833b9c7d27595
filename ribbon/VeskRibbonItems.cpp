#include <VeskRibbon/VeskRibbonItems.h>

#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonMetrics.h>
#include <VeskRibbon/VeskRibbonPainters.h>

namespace vesk {

TVeskCustomRibbonSeparatorItem::TVeskCustomRibbonSeparatorItem(TComponent* AOwner)
    : TVeskCustomRibbonToolItem(AOwner) {
  SetOnFirstCollapse(TItemCollapseAction::icaNone);
  SetOnSecondCollapse(TItemCollapseAction::icaNone);
}

TVeskRibbonItemMetricsClass TVeskCustomRibbonSeparatorItem::GetMetricsClass() const {
  return TVeskRibbonSeparatorMetrics::Class();
}
// The class named here allows risNormal alone, so pointer input does not move a separator to a hot
// or pressed state.
TVeskRibbonItemEventsClass TVeskCustomRibbonSeparatorItem::GetEventsClass() const {
  return TVeskRibbonSeparatorEvents::Class();
}
TVeskRibbonItemPainterClass TVeskCustomRibbonSeparatorItem::GetPainterClass() const {
  return TVeskRibbonSeparatorPainter::Class();
}

void TVeskCustomRibbonSeparatorItem::SetBlank(bool V) {
  if (V == FBlank) return;
  FBlank = V;
  Changed(false);
}

// Clamping comes first, so the checks see the value that would be stored: anything above MaxCoord
// becomes MaxCoord, -1 passes, and -2 returns with the old width kept.
void TVeskCustomRibbonSeparatorItem::SetCustomWidth(int V) {
  V = std::min(V, static_cast<int>(MaxCoord));
  if (V < -1 || V == CustomWidth()) return;
  SetCustomWidthValue(V);
  Changed(true);
}

TVeskCustomRibbonCheckBoxItem::TVeskCustomRibbonCheckBoxItem(TComponent* AOwner) : TVeskCustomRibbonToolItem(AOwner) {
  SetAutoCheck(true);
  SetAllowAllUp(true);
  SetOnFirstCollapse(TItemCollapseAction::icaNone);
  SetOnSecondCollapse(TItemCollapseAction::icaNone);
}

TVeskRibbonItemMetricsClass TVeskCustomRibbonCheckBoxItem::GetMetricsClass() const {
  return TVeskRibbonCheckBoxMetrics::Class();
}
TVeskRibbonItemEventsClass TVeskCustomRibbonCheckBoxItem::GetEventsClass() const {
  return TVeskRibbonCheckBoxEvents::Class();
}
TVeskRibbonItemPainterClass TVeskCustomRibbonCheckBoxItem::GetPainterClass() const {
  return TVeskRibbonCheckBoxPainter::Class();
}

TVeskCustomRibbonLabelItem::TVeskCustomRibbonLabelItem(TComponent* AOwner) : TVeskCustomRibbonToolItem(AOwner) {
  // Any other display option starts off, whatever the base class had set.
  SetDisplayOptions({TItemDisplayOption::idoShowCaption, TItemDisplayOption::idoShowImage});
}

TVeskRibbonItemMetricsClass TVeskCustomRibbonLabelItem::GetMetricsClass() const {
  return TVeskRibbonLabelMetrics::Class();
}
TVeskRibbonItemEventsClass TVeskCustomRibbonLabelItem::GetEventsClass() const { return TVeskRibbonLabelEvents::Class(); }
TVeskRibbonItemPainterClass TVeskCustomRibbonLabelItem::GetPainterClass() const {
  return TVeskRibbonLabelPainter::Class();
}

}  // namespace vesk
