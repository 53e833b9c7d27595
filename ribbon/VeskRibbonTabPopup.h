#pragma once
// The panel of a minimised ribbon: the current tab's chunks in a borderless window just below
// the tab strip, where they show when the ribbon is not minimised, kept open by a modal loop
// until a command runs in it, Escape, or a press elsewhere.

#include <VeskRibbon/Popups.h>
#include <VeskRibbon/VeskExport.h>
#include <VeskRibbon/VeskRibbonBase.h>

namespace vesk {

/// The window of the panel. It shows the ribbon's pixels from Origin() down to the ribbon's
/// expanded height and sits where those pixels would be on screen, so the chunks keep their
/// places: a drop-down or a chunk's popup opened from it lands where it would on the ribbon.
class VESK_RIBBON_EXPORT TVeskRibbonTabPopup : public TPopupWindow {
  VESK_COMPONENT(TVeskRibbonTabPopup, TPopupWindow)
public:
  /// The ribbon's row that is the panel's top row: the panel's top edge under the tab strip.
  static constexpr int Origin = TVeskRibbonBase::TopStripHeight;

  /// A panel for Ribbon, owned by it; hidden until shown.
  static TVeskRibbonTabPopup* Create(TVeskRibbonBase* Ribbon);
  TVeskRibbonBase* Ribbon() const { return FRibbon; }
  /// Hides the panel, which ends its loop.
  void ClosePopup() { SetVisible(false); }
  /// The super tooltip of the item under the pointer.
  bool HintShow(THintInfo& HintInfo) override;

protected:
  explicit TVeskRibbonTabPopup(TComponent* AOwner);
  void Paint() override;
  // The pointer's input goes to the chunks of the current tab, in the ribbon's pixels.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseLeave() override;

private:
  /// The chunk of the current tab at P (ribbon pixels), where the chunk band shows it.
  TVeskCustomRibbonItem* ChunkAt(TPoint P) const;
  void LeaveChunks(const TVeskCustomRibbonItem* Except);
  TVeskRibbonBase* FRibbon = nullptr;
};

/// Shows one panel for a ribbon and runs its loop; the ribbon makes one per opening.
class VESK_RIBBON_EXPORT TVeskRibbonTabPopupManager {
public:
  explicit TVeskRibbonTabPopupManager(TVeskRibbonBase* Ribbon) : FRibbon(Ribbon) {}
  /// Shows the panel and returns once it has closed.
  void ShowPopup();

private:
  TLoopAction Judge(const TLoopMessage& M);
  bool OverPopup(TPoint ScreenPos) const;
  /// The screen rectangle of the current tab on the ribbon.
  TRect CurrentTabOnScreen() const;

  TComponentPtr<TVeskRibbonBase> FRibbon;
  TComponentPtr<TVeskRibbonTabPopup> FPopup;
  bool FIgnoreFirstUp = false;
  bool FToggle = false;  // a double click on the tab: the ribbon comes back once the panel has gone
};

}  // namespace vesk
