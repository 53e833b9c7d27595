#pragma once
// Rich tooltips of items: title, body text and an information line with a small image.

#include "Classes.h"
#include "ImgList.h"

namespace vesk {

class TControl;

/// The tooltip data an item owns; streamed as a nested property of its item.
class TVeskSuperTooltip : public TPersistent {
  VESK_CLASS(TVeskSuperTooltip, TPersistent)
public:
  /// OwnerItem is the component that created the tooltip (reported as its owner).
  explicit TVeskSuperTooltip(TComponent* AOwnerItem);

  const WideString& Caption() const { return FCaption; }
  void SetCaption(const WideString& V) { FCaption = V; }
  const WideString& Text() const { return FText; }
  void SetText(const WideString& V) { FText = V; }
  TImageList* InfoImages() const { return FInfoImages; }
  void SetInfoImages(TImageList* V);
  int InfoImageIndex() const { return FInfoImageIndex; }
  void SetInfoImageIndex(int V) { FInfoImageIndex = V; }
  const WideString& AditionalInfo() const { return FAditionalInfo; }
  void SetAditionalInfo(const WideString& V) { FAditionalInfo = V; }

  TComponent* OwnerItem() const { return FOwnerItem; }
  /// The control that anchors the tooltip and lends its font.
  TControl* Control = nullptr;

  /// True when only the title line shows.
  bool IsSimple() const { return FText.empty() && FAditionalInfo.empty(); }

  void Assign(const TPersistent* Source) override;
  TPersistent* GetOwner() const override { return FOwnerItem; }

private:
  TComponent* FOwnerItem;
  WideString FCaption;
  WideString FText;
  TImageList* FInfoImages = nullptr;
  int FInfoImageIndex = -1;
  WideString FAditionalInfo;
};

}  // namespace vesk
