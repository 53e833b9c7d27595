#include "VeskSuperTooltips.h"

namespace vesk {

static void DefineSuperTooltip(TPropList& L) {
  TPropBuilder<TVeskSuperTooltip>(L)
      .Str("Caption", &TVeskSuperTooltip::Caption, &TVeskSuperTooltip::SetCaption)
      .Str("Text", &TVeskSuperTooltip::Text, &TVeskSuperTooltip::SetText)
      .Ref("InfoImages", &TVeskSuperTooltip::InfoImages, &TVeskSuperTooltip::SetInfoImages)
      .Ord("InfoImageIndex", &TVeskSuperTooltip::InfoImageIndex, &TVeskSuperTooltip::SetInfoImageIndex, -1)
      .Str("AditionalInfo", &TVeskSuperTooltip::AditionalInfo, &TVeskSuperTooltip::SetAditionalInfo);
}
VESK_IMPLEMENT_CLASS(TVeskSuperTooltip, TPersistent, DefineSuperTooltip)

TVeskSuperTooltip::TVeskSuperTooltip(TComponent* AOwnerItem) : FOwnerItem(AOwnerItem) {
  AfterConstruction();
}

void TVeskSuperTooltip::SetInfoImages(TImageList* V) {
  FInfoImages = V;
  // The owner item clears the reference when the list goes away.
  if (V && FOwnerItem) V->FreeNotification(FOwnerItem);
}

void TVeskSuperTooltip::Assign(const TPersistent* Source) {
  auto* S = As<TVeskSuperTooltip>(const_cast<TPersistent*>(Source));
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  FCaption = S->FCaption;
  FText = S->FText;
  SetInfoImages(S->FInfoImages);
  FInfoImageIndex = S->FInfoImageIndex;
  FAditionalInfo = S->FAditionalInfo;
}

}  // namespace vesk
