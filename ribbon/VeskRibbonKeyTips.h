#pragma once
// Key tips: the small labels over tabs, toolbar items, chunks and items that show which key
// performs them, and the ribbon's key-tip levels (declared with TVeskRibbonBase).

#include <VeskRibbon/VeskExport.h>
#include <VeskRibbon/VeskRibbonBase.h>

#include <functional>

namespace vesk {

class TGraphics;

/// A key tip: a floating window over its item showing the item's tag. The pointer passes
/// through it and it never takes activation. Owned by its item.
class VESK_RIBBON_EXPORT TVeskRibbonKeyTip : public TCustomControl {
  VESK_COMPONENT(TVeskRibbonKeyTip, TCustomControl)
public:
  /// Extra width and height around the tag's text.
  static constexpr int HorizontalPadding = 8;
  static constexpr int VerticalPadding = 4;

  /// The tag shown, at most two characters.
  WideString KeyText;
  /// The item labelled; also the window's owner.
  TVeskCustomRibbonItem* TipItem() const { return FTipItem; }
  /// The window the tip is placed over and whose font it takes (the ribbon, or a chunk's
  /// popup while it is open); set before each placing.
  TControl* TipControl = nullptr;

  /// The text drawn: the tag in upper case, where a lower-case "l" would read like an "I".
  WideString DisplayText() const;
  /// The size of the tip: DisplayText's with the padding.
  int KeyTipWidth() const;
  int KeyTipHeight() const;
  /// Takes the item's tag, sizes the tip and shows it at its place by the item's kind.
  void PlaceKeyTip();
  /// Grows with every placing: orders the tips by when they were shown.
  uint64_t ShownSerial() const { return FShownSerial; }

protected:
  /// Raises "A KeyTip owner/item can't be nil!" when Owner is not an item.
  explicit TVeskRibbonKeyTip(TComponent* AOwner);
  void Paint() override;

private:
  TVeskCustomRibbonItem* FTipItem;
  uint64_t FShownSerial = 0;
};

/// Called whenever a ribbon's shown key tips or key-tip level may have changed, once the
/// operation that changed them has finished (tools and tests listen); nullptr removes it.
VESK_RIBBON_EXPORT void SetKeyTipsListener(std::function<void(TVeskRibbonBase* Ribbon)> Listener);

}  // namespace vesk
