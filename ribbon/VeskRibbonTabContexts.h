#pragma once
// Tab contexts: named, coloured groups that mark contextual tabs.

#include <VeskRibbon/Classes.h>
#include <VeskRibbon/VeskExport.h>

namespace vesk {

class TVeskRibbonTabs;

/// One context: a caption for the designer and the colour its tabs are tinted with.
class VESK_RIBBON_EXPORT TVeskRibbonContext : public TCollectionItem {
  VESK_COLLECTION_ITEM(TVeskRibbonContext, TCollectionItem)
public:
  const WideString& Caption() const { return FCaption; }
  void SetCaption(const WideString& V);
  TColor Color() const { return FColor; }
  void SetColor(TColor V);
  WideString DisplayName() const override { return FCaption; }
  void Assign(const TPersistent* Source) override;

protected:
  explicit TVeskRibbonContext(TCollection* ACollection);

private:
  void NotifyRibbon();
  WideString FCaption;
  TColor FColor = clNone;
};

/// The contexts of a tab collection, owned by it.
class VESK_RIBBON_EXPORT TVeskRibbonContexts : public TCollection {
  VESK_CLASS(TVeskRibbonContexts, TCollection)
public:
  explicit TVeskRibbonContexts(TVeskRibbonTabs* ATabs);
  TVeskRibbonTabs* Tabs() const { return FTabs; }
  /// The context at Index; the collection's range error applies.
  TVeskRibbonContext* Items(int Index) const { return static_cast<TVeskRibbonContext*>(TCollection::Items(Index)); }

private:
  TVeskRibbonTabs* FTabs;
};

}  // namespace vesk
