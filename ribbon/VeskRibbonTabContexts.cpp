#include <VeskRibbon/VeskRibbonTabContexts.h>

#include <VeskRibbon/VeskRibbonBase.h>

namespace vesk {

static void DefineContext(TPropList& L) {
  TPropBuilder<TVeskRibbonContext>(L)
      .Str("Caption", &TVeskRibbonContext::Caption, &TVeskRibbonContext::SetCaption)
      .Color("Color", &TVeskRibbonContext::Color, &TVeskRibbonContext::SetColor, clNone);
}
VESK_IMPLEMENT_COLLECTION_ITEM(TVeskRibbonContext, TCollectionItem, DefineContext)

TVeskRibbonContext::TVeskRibbonContext(TCollection* ACollection) : TCollectionItem(ACollection) {
  // The default caption keeps the index the context had when it was made.
  FCaption = u"VeskRibbonContext" + IntToStr(Index());
}

void TVeskRibbonContext::SetCaption(const WideString& V) {
  if (V == FCaption) return;
  FCaption = V;
  NotifyRibbon();
}

void TVeskRibbonContext::SetColor(TColor V) {
  if (V == FColor) return;
  FColor = V;
  NotifyRibbon();
}

void TVeskRibbonContext::Assign(const TPersistent* Source) {
  if (auto* S = As<TVeskRibbonContext>(const_cast<TPersistent*>(Source))) {
    SetCaption(S->FCaption);
    SetColor(S->FColor);
  } else {
    TCollectionItem::Assign(Source);
  }
}

// Any link may be missing: an item outside a TVeskRibbonContexts, a collection without tabs or
// tabs without a ribbon changes silently.
void TVeskRibbonContext::NotifyRibbon() {
  auto* Contexts = As<TVeskRibbonContexts>(Collection());
  if (!Contexts || !Contexts->Tabs()) return;
  if (TVeskRibbonBase* Ribbon = Contexts->Tabs()->GetRibbon()) Ribbon->ContextChanged(Index());
}

VESK_IMPLEMENT_CLASS(TVeskRibbonContexts, TCollection, nullptr)

TVeskRibbonContexts::TVeskRibbonContexts(TVeskRibbonTabs* ATabs)
    : TCollection(TVeskRibbonContext::StaticClass(), ATabs), FTabs(ATabs) {
  AfterConstruction();
}

}  // namespace vesk
