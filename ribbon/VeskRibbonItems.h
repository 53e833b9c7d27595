#pragma once
// Separators, check boxes and labels: a custom class with the behaviour, a tool class for the
// quick-access toolbar, and a chunk class that adds the chunk-layout properties.

#include <VeskRibbon/VeskExport.h>
#include <VeskRibbon/VeskRibbonBase.h>

namespace vesk {

/// A separator: a line between items (vertical in a chunk and in the quick-access toolbar).
class VESK_RIBBON_EXPORT TVeskCustomRibbonSeparatorItem : public TVeskCustomRibbonToolItem {
  VESK_COMPONENT(TVeskCustomRibbonSeparatorItem, TVeskCustomRibbonToolItem)
public:
  /// The kind's metrics companion (measures it).
  TVeskRibbonItemMetricsClass GetMetricsClass() const override;
  /// The kind's events companion (mouse and key handling).
  TVeskRibbonItemEventsClass GetEventsClass() const override;
  /// The kind's painter companion.
  TVeskRibbonItemPainterClass GetPainterClass() const override;

  /// A blank separator keeps its room but draws no line.
  bool Blank() const { return FBlank; }
  /// Sets Blank and repaints.
  void SetBlank(bool V);
  /// Fixed width in pixels, -1 to measure; values below -1 are ignored.
  void SetCustomWidth(int V);

protected:
  /// Made through the component framework, owned by AOwner.
  explicit TVeskCustomRibbonSeparatorItem(TComponent* AOwner);

private:
  // SetBlank compares with this first, so passing false to a new separator reports no change.
  bool FBlank = false;
};

/// A separator in the quick-access toolbar.
class VESK_RIBBON_EXPORT TVeskRibbonToolSeparatorItem : public TVeskCustomRibbonSeparatorItem {
  VESK_COMPONENT(TVeskRibbonToolSeparatorItem, TVeskCustomRibbonSeparatorItem)
protected:
  using TVeskCustomRibbonSeparatorItem::TVeskCustomRibbonSeparatorItem;
};

/// A separator in a chunk: the next item starts a new column.
class VESK_RIBBON_EXPORT TVeskRibbonSeparatorItem : public TVeskRibbonToolSeparatorItem {
  VESK_COMPONENT(TVeskRibbonSeparatorItem, TVeskRibbonToolSeparatorItem)
public:
  /// An item of a chunk.
  TRibbonItemKind GetItemKind() const override { return TRibbonItemKind::ikChunkItem; }

protected:
  using TVeskRibbonToolSeparatorItem::TVeskRibbonToolSeparatorItem;
};

/// A check box: a box, checked or not, beside the caption; a click toggles Checked.
class VESK_RIBBON_EXPORT TVeskCustomRibbonCheckBoxItem : public TVeskCustomRibbonToolItem {
  VESK_COMPONENT(TVeskCustomRibbonCheckBoxItem, TVeskCustomRibbonToolItem)
public:
  /// The kind's metrics companion (measures it).
  TVeskRibbonItemMetricsClass GetMetricsClass() const override;
  /// The kind's events companion (mouse and key handling).
  TVeskRibbonItemEventsClass GetEventsClass() const override;
  /// The kind's painter companion.
  TVeskRibbonItemPainterClass GetPainterClass() const override;

protected:
  /// Made through the component framework, owned by AOwner.
  explicit TVeskCustomRibbonCheckBoxItem(TComponent* AOwner);
};

/// A check box in the quick-access toolbar.
class VESK_RIBBON_EXPORT TVeskRibbonToolCheckBoxItem : public TVeskCustomRibbonCheckBoxItem {
  VESK_COMPONENT(TVeskRibbonToolCheckBoxItem, TVeskCustomRibbonCheckBoxItem)
protected:
  using TVeskCustomRibbonCheckBoxItem::TVeskCustomRibbonCheckBoxItem;
};

/// A check box in a chunk, stacked in threes like a small button.
class VESK_RIBBON_EXPORT TVeskRibbonCheckBoxItem : public TVeskRibbonToolCheckBoxItem {
  VESK_COMPONENT(TVeskRibbonCheckBoxItem, TVeskRibbonToolCheckBoxItem)
public:
  /// An item of a chunk.
  TRibbonItemKind GetItemKind() const override { return TRibbonItemKind::ikChunkItem; }

protected:
  using TVeskRibbonToolCheckBoxItem::TVeskRibbonToolCheckBoxItem;
};

/// A label: its caption as plain text; it never shows hot or pressed (a click still reaches OnClick).
class VESK_RIBBON_EXPORT TVeskCustomRibbonLabelItem : public TVeskCustomRibbonToolItem {
  VESK_COMPONENT(TVeskCustomRibbonLabelItem, TVeskCustomRibbonToolItem)
public:
  /// The kind's metrics companion (measures it).
  TVeskRibbonItemMetricsClass GetMetricsClass() const override;
  /// The kind's events companion (mouse and key handling).
  TVeskRibbonItemEventsClass GetEventsClass() const override;
  /// The kind's painter companion.
  TVeskRibbonItemPainterClass GetPainterClass() const override;

protected:
  /// Made through the component framework, owned by AOwner.
  explicit TVeskCustomRibbonLabelItem(TComponent* AOwner);
};

/// A label in the quick-access toolbar.
class VESK_RIBBON_EXPORT TVeskRibbonToolLabelItem : public TVeskCustomRibbonLabelItem {
  VESK_COMPONENT(TVeskRibbonToolLabelItem, TVeskCustomRibbonLabelItem)
protected:
  using TVeskCustomRibbonLabelItem::TVeskCustomRibbonLabelItem;
};

/// A label in a chunk, stacked in threes like a small button.
class VESK_RIBBON_EXPORT TVeskRibbonLabelItem : public TVeskRibbonToolLabelItem {
  VESK_COMPONENT(TVeskRibbonLabelItem, TVeskRibbonToolLabelItem)
public:
  /// An item of a chunk.
  TRibbonItemKind GetItemKind() const override { return TRibbonItemKind::ikChunkItem; }

protected:
  using TVeskRibbonToolLabelItem::TVeskRibbonToolLabelItem;
};

}  // namespace vesk
