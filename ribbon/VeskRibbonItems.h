#pragma once
// Separators, check boxes and labels: a custom class with the behaviour, a tool class for the
// quick-access toolbar, and a chunk class that adds the chunk-layout properties.

#include <VeskRibbon/VeskExport.h>
#include <VeskRibbon/VeskRibbonBase.h>

namespace vesk {

class VESK_RIBBON_EXPORT TVeskCustomRibbonSeparatorItem : public TVeskCustomRibbonToolItem {
  VESK_COMPONENT(TVeskCustomRibbonSeparatorItem, TVeskCustomRibbonToolItem)
public:
  TVeskRibbonItemMetricsClass GetMetricsClass() const override;
  TVeskRibbonItemEventsClass GetEventsClass() const override;
  TVeskRibbonItemPainterClass GetPainterClass() const override;

  bool Blank() const { return FBlank; }
  void SetBlank(bool V);
  /// Fixed width in pixels, -1 to measure; values below -1 are ignored.
  void SetCustomWidth(int V);

protected:
  explicit TVeskCustomRibbonSeparatorItem(TComponent* AOwner);

private:
  bool FBlank = false;
};

class VESK_RIBBON_EXPORT TVeskRibbonToolSeparatorItem : public TVeskCustomRibbonSeparatorItem {
  VESK_COMPONENT(TVeskRibbonToolSeparatorItem, TVeskCustomRibbonSeparatorItem)
protected:
  using TVeskCustomRibbonSeparatorItem::TVeskCustomRibbonSeparatorItem;
};

class VESK_RIBBON_EXPORT TVeskRibbonSeparatorItem : public TVeskRibbonToolSeparatorItem {
  VESK_COMPONENT(TVeskRibbonSeparatorItem, TVeskRibbonToolSeparatorItem)
public:
  TRibbonItemKind GetItemKind() const override { return TRibbonItemKind::ikChunkItem; }

protected:
  using TVeskRibbonToolSeparatorItem::TVeskRibbonToolSeparatorItem;
};

class VESK_RIBBON_EXPORT TVeskCustomRibbonCheckBoxItem : public TVeskCustomRibbonToolItem {
  VESK_COMPONENT(TVeskCustomRibbonCheckBoxItem, TVeskCustomRibbonToolItem)
public:
  TVeskRibbonItemMetricsClass GetMetricsClass() const override;
  TVeskRibbonItemEventsClass GetEventsClass() const override;
  TVeskRibbonItemPainterClass GetPainterClass() const override;

protected:
  explicit TVeskCustomRibbonCheckBoxItem(TComponent* AOwner);
};

class VESK_RIBBON_EXPORT TVeskRibbonToolCheckBoxItem : public TVeskCustomRibbonCheckBoxItem {
  VESK_COMPONENT(TVeskRibbonToolCheckBoxItem, TVeskCustomRibbonCheckBoxItem)
protected:
  using TVeskCustomRibbonCheckBoxItem::TVeskCustomRibbonCheckBoxItem;
};

class VESK_RIBBON_EXPORT TVeskRibbonCheckBoxItem : public TVeskRibbonToolCheckBoxItem {
  VESK_COMPONENT(TVeskRibbonCheckBoxItem, TVeskRibbonToolCheckBoxItem)
public:
  TRibbonItemKind GetItemKind() const override { return TRibbonItemKind::ikChunkItem; }

protected:
  using TVeskRibbonToolCheckBoxItem::TVeskRibbonToolCheckBoxItem;
};

class VESK_RIBBON_EXPORT TVeskCustomRibbonLabelItem : public TVeskCustomRibbonToolItem {
  VESK_COMPONENT(TVeskCustomRibbonLabelItem, TVeskCustomRibbonToolItem)
public:
  TVeskRibbonItemMetricsClass GetMetricsClass() const override;
  TVeskRibbonItemEventsClass GetEventsClass() const override;
  TVeskRibbonItemPainterClass GetPainterClass() const override;

protected:
  explicit TVeskCustomRibbonLabelItem(TComponent* AOwner);
};

class VESK_RIBBON_EXPORT TVeskRibbonToolLabelItem : public TVeskCustomRibbonLabelItem {
  VESK_COMPONENT(TVeskRibbonToolLabelItem, TVeskCustomRibbonLabelItem)
protected:
  using TVeskCustomRibbonLabelItem::TVeskCustomRibbonLabelItem;
};

class VESK_RIBBON_EXPORT TVeskRibbonLabelItem : public TVeskRibbonToolLabelItem {
  VESK_COMPONENT(TVeskRibbonLabelItem, TVeskRibbonToolLabelItem)
public:
  TRibbonItemKind GetItemKind() const override { return TRibbonItemKind::ikChunkItem; }

protected:
  using TVeskRibbonToolLabelItem::TVeskRibbonToolLabelItem;
};

}  // namespace vesk
