#pragma once
// The chunk popup: a collapsed chunk's full content in a borderless window under its button,
// kept open by a modal loop until a click, a key other than those that move among its items,
// the wheel or a press elsewhere ends it.

#include <VeskRibbon/Popups.h>
#include <VeskRibbon/VeskExport.h>
#include <VeskRibbon/VeskRibbonBase.h>

#include <vector>

namespace vesk {

class TVeskCustomRibbonChunk;

/// The window that shows a collapsed chunk at full size with its items. Pointer input goes to
/// the chunk's events object in popup client pixels; the chunk passes it on to its items.
class VESK_RIBBON_EXPORT TVeskRibbonChunkPopup : public TPopupWindow {
  VESK_COMPONENT(TVeskRibbonChunkPopup, TPopupWindow)
public:
  /// The smallest width of a popup, and its height.
  static constexpr int MinWidth = 42;
  static constexpr int PopupHeight = 86;

  /// Raises Exception "Can't create a popup window for an unassigned chunk!" without a chunk.
  static TVeskRibbonChunkPopup* Create(TComponent* AOwner, TVeskCustomRibbonChunk* AChunk);

  /// The chunk shown; nullptr once it has been freed (the popup then closes).
  TVeskCustomRibbonChunk* Chunk() const { return FChunk; }
  /// Hides the popup, which ends its loop.
  void ClosePopup() { SetVisible(false); }
  /// The item the keys are on (the chunk for its dialog launcher), or nullptr; compared only,
  /// as it may have gone.
  TVeskCustomRibbonItem* KeyItem() const { return FKeyItem; }
  /// The super tooltip of the chunk's launcher or of the item under the pointer.
  bool HintShow(THintInfo& HintInfo) override;
  /// Forgets the chunk and closes when the chunk is freed.
  void Notification(TComponent* Component, TOperation Operation) override;

protected:
  explicit TVeskRibbonChunkPopup(TComponent* AOwner);
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  friend class TVeskRibbonChunkPopupManager;
  TVeskCustomRibbonChunk* FChunk = nullptr;
  TVeskCustomRibbonItem* FKeyItem = nullptr;
};

/// Places, shows and runs one chunk popup; made by the chunk's drop-down for one opening.
class VESK_RIBBON_EXPORT TVeskRibbonChunkPopupManager : public TObject {
  VESK_CLASS(TVeskRibbonChunkPopupManager, TObject)
public:
  /// Less room than this below the chunk's top puts the popup above the chunk.
  static constexpr int RoomBelow = 177;
  /// The distance kept from the work area's sides when the popup is moved inside it.
  static constexpr int EdgeGap = 5;

  explicit TVeskRibbonChunkPopupManager(TVeskCustomRibbonChunk* AChunk);
  ~TVeskRibbonChunkPopupManager() override;

  /// The chunk; nullptr once it has been freed.
  TVeskCustomRibbonChunk* Chunk() const { return FChunk.Get(); }
  /// The window while it is shown.
  TVeskRibbonChunkPopup* Popup() const { return FPopup.Get(); }

  /// Shows the popup under the chunk and returns when it has closed. Mouse capture, the
  /// chunk's PopupControl and the window itself are given back on every way out.
  void ShowPopup();
  /// Moves P, the screen position of the collapsed chunk's top-left corner, to where the
  /// popup goes: under the chunk's button (above it near the work area's bottom), inside the
  /// work area sideways.
  void PlacePopup(TPoint& P) const;

protected:
  /// The popup's message loop: runs until the popup hides or a message ends it.
  void RunLoop();

private:
  TLoopAction Judge(const TLoopMessage& M);
  bool OverPopup(TPoint ScreenPos) const;

  // Keys inside the popup: the arrows, Home and End move among its items and its dialog
  // launcher, Enter and Space act on the one they are on (and close the popup), Down and F4
  // open its drop-down; while its items show key tips, a typed character is a tag; Shift and
  // Ctrl wait for the key they go with; Alt and F10 close the popup and go on to key tips;
  // Escape and any other key close the popup.
  TLoopAction KeyDown(const TLoopMessage& M);
  /// The chunk's items that act on keys and its launcher, in that order.
  std::vector<TVeskCustomRibbonItem*> KeyStops() const;
  /// Moves the keys' look to Item (nullptr: none), off an item still in the chunk.
  void SetKeyItem(TVeskCustomRibbonItem* Item);
  /// The chunk's items forget their presses and the pointer's looks.
  void ReleaseItems();

  // What runs while the popup is open (an item's click, a timer) may free the chunk, its
  // ribbon and the popup with them.
  TComponentPtr<TVeskRibbonChunkPopup> FPopup;
  TComponentPtr<TVeskCustomRibbonChunk> FChunk;
  TComponentPtr<TVeskRibbonBase> FRibbon;
  TVeskCustomRibbonItem* FKeyItem = nullptr;  // the item the keys are on
  bool FIgnoreFirstUp = false;
  bool FEscaped = false;  // Escape ended the loop
  bool FHaveLastMove = false;
  TPoint FLastMove;
};

}  // namespace vesk
