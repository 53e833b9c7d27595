#pragma once
// Super tooltips: rich tooltips of items (a bold title with the item's shortcut, a picture, a
// wrapped body text and an information line with a small image under a rule), the window that
// measures, places and paints them, and the hint requests of the ribbon and the chunk popup.

#include <VeskRibbon/Classes.h>
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/Hints.h>
#include <VeskRibbon/ImgList.h>
#include <VeskRibbon/VeskExport.h>

#include <memory>

namespace vesk {

class TControl;
class TVeskRibbonBase;
class TVeskCustomRibbonChunk;

/// The tooltip data an item owns; streamed as a nested property of its item.
class VESK_RIBBON_EXPORT TVeskSuperTooltip : public TPersistent {
  VESK_CLASS(TVeskSuperTooltip, TPersistent)
public:
  /// OwnerItem is the component that created the tooltip (reported as its owner).
  explicit TVeskSuperTooltip(TComponent* AOwnerItem);
  ~TVeskSuperTooltip() override;

  const WideString& Caption() const { return FCaption; }
  /// The title; a change tells the owner item, whose accessible name it may be.
  void SetCaption(const WideString& V);
  /// Shown at the left of the body; drawn transparent.
  TPicture* Picture() const { return FPicture.get(); }
  /// Copies the given picture.
  void SetPicture(const TPicture* V) { FPicture->Assign(V); }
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

  /// True when only the title line shows: no text, no picture, no information line.
  bool IsSimple() const { return FText.empty() && !FPicture->HasGraphic() && FAditionalInfo.empty(); }
  /// True when the information line has an image.
  bool HasInfoImage() const { return FInfoImages && FInfoImageIndex >= 0; }

  void Assign(const TPersistent* Source) override;
  TPersistent* GetOwner() const override { return FOwnerItem; }

private:
  TComponent* FOwnerItem;
  WideString FCaption;
  std::unique_ptr<TPicture> FPicture;
  WideString FText;
  TImageList* FInfoImages = nullptr;
  int FInfoImageIndex = -1;
  WideString FAditionalInfo;
};

/// The window of a super tooltip: sized by its content, placed under the ribbon (or the open
/// chunk popup, or the tab or toolbar item) from the left edge of the item it describes, with cut
/// corners.
class VESK_RIBBON_EXPORT TVeskSuperTooltipWindow : public THintWindow {
  VESK_COMPONENT(TVeskSuperTooltipWindow, THintWindow)
public:
  // Sizes of the layout.
  static constexpr int PictureTooltipWidth = 317;
  static constexpr int MinTextTooltipWidth = 209;
  /// How far the tooltip is kept from the work area's sides.
  static constexpr int EdgeGap = 2;

  /// The tooltip shown, or nullptr for a plain hint.
  TVeskSuperTooltip* Data() const { return FData; }
  /// The title line: the tooltip's caption (else its item's) with the shortcut.
  const WideString& Title() const { return FTitle; }
  /// Whether there is nothing to show: no title and nothing beside it (an item showing only
  /// its image, without tooltip data). Such a tooltip does not show.
  bool IsEmpty() const { return FTitle.empty() && (!FData || FData->IsSimple()); }

  TRect CalcHintRect(int MaxWidth, const WideString& Hint, TObject* Data) override;
  void ActivateHint(const TRect& Rect, const WideString& Hint) override;
  void ActivateHintData(const TRect& Rect, const WideString& Hint, TObject* Data) override;

  int TooltipWidth();
  int TooltipHeight();
  /// Moves (X, Y), the place under the ribbon, below an open chunk popup and inside the work
  /// area of the monitor; above the form (or the popup) when it would leave the monitor's bottom.
  void PlaceTooltip(int& X, int& Y, int W, int H) const;
  /// The screen X of the left edge of what the tooltip describes: the item, or a chunk's
  /// dialog launcher, in the window that shows it.
  int AnchorX() const;
  /// The screen Y the tooltip hangs from: the bottom of a tab or a toolbar item, else the
  /// bottom of the anchoring control.
  int AnchorY() const;

protected:
  explicit TVeskSuperTooltipWindow(TComponent* AOwner);
  void Paint() override;

private:
  /// " (Ctrl+B)" when the owner item has a shortcut and hints show shortcuts; else empty.
  WideString ShortCutSuffix() const;
  /// Sets the title and the canvas font for Data (nullptr for a plain hint).
  void TakeData(const WideString& Hint, TObject* Data);
  /// The open chunk popup the tooltip's owner is shown in, or nullptr.
  TControl* OwnerPopup() const;
  void SetBold(bool Bold);

  TVeskSuperTooltip* FData = nullptr;
  WideString FTitle;
};

/// The hint request of the ribbon (HintInfo.CursorPos in ribbon client pixels): the super
/// tooltip of the toolbar item, chunk item, split button's drop part or dialog launcher under
/// the pointer; none over tabs, empty space and collapsed chunks.
VESK_RIBBON_EXPORT bool RibbonHintShow(TVeskRibbonBase* Ribbon, THintInfo& HintInfo);
/// The part of the hint request over a chunk (HintInfo.CursorPos in the coordinates of the
/// window that shows it): its items' tooltips, or the chunk's own over its dialog launcher.
VESK_RIBBON_EXPORT bool ChunkHintShow(TVeskRibbonBase* Ribbon, TVeskCustomRibbonChunk* Chunk, THintInfo& HintInfo);

}  // namespace vesk
