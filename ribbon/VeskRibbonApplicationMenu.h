#pragma once
// The application button left of the first tab and the application menu it opens: commands
// (whose children show in the right pane on hover), a titled list of recent items that can be
// pinned, and a footer row with "Options" and "Exit".
//
// Sections: TVeskRibbonApplicationMenu · the button's item and its companions ·
// TVeskRibbonApplicationButton.

#include <VeskRibbon/TBXPopup.h>
#include <VeskRibbon/VeskRibbonBase.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskExport.h>

#include <memory>
#include <optional>
#include <vector>

namespace vesk {

class TTBXPanedPopup;

// ---------------------------------------------------------------------------
// TVeskRibbonApplicationMenu
// ---------------------------------------------------------------------------

using TRecentClickEvent = TEvent<void(TObject* Sender, int Index)>;

/// The application menu: its items are the commands (an item with children shows them in the
/// right pane); RecentItems fill the right pane under RecentTitle. A ribbon's ApplicationMenu
/// opens it from the application button; Popup opens it anywhere.
class VESK_RIBBON_EXPORT TVeskRibbonApplicationMenu : public TTBXPopupMenu {
  VESK_COMPONENT(TVeskRibbonApplicationMenu, TTBXPopupMenu)
public:
  /// Recent items beyond this many are dropped by AddRecentItem (pinned ones stay).
  static constexpr int DefaultMaxRecentItems = 9;
  ~TVeskRibbonApplicationMenu() override;

  /// The recent items, first the most recent.
  std::vector<WideString> RecentItems() const { return FRecentItems; }
  /// Replaces the list; pins of items no longer listed are dropped.
  void SetRecentItems(std::vector<WideString> Value);
  /// The pinned items among RecentItems, in list order.
  std::vector<WideString> PinnedItems() const;
  /// Pins the listed items among RecentItems (others are ignored) and unpins the rest.
  void SetPinnedItems(std::vector<WideString> Value);
  bool RecentPinned(int Index) const;
  /// Raises EListError for an index outside RecentItems.
  void SetRecentPinned(int Index, bool Pinned);
  /// Puts Item first among the unpinned items (a pinned one stays where it is), dropping the
  /// oldest unpinned ones beyond MaxRecentItems.
  void AddRecentItem(const WideString& Item);
  int MaxRecentItems() const { return FMaxRecentItems; }
  /// At least 0.
  void SetMaxRecentItems(int Value);
  const WideString& RecentTitle() const { return FRecentTitle; }
  void SetRecentTitle(const WideString& Value) { FRecentTitle = Value; }
  const WideString& OptionsCaption() const { return FOptionsCaption; }
  void SetOptionsCaption(const WideString& Value) { FOptionsCaption = Value; }
  const WideString& ExitCaption() const { return FExitCaption; }
  void SetExitCaption(const WideString& Value) { FExitCaption = Value; }

  /// Opens the menu with its top-left corner at the screen point.
  void Popup(int X, int Y) override;
  /// Opens the menu below Opener (screen pixels) and runs it until it closes; what was chosen
  /// runs afterwards. SelectFirst selects the first command (opened from the keyboard).
  void PopupBelow(const TRect& Opener, bool SelectFirst);
  /// The open menu's window while it runs, else nullptr.
  TTBXPanedPopup* ActiveWindow() const { return FWindow; }
  /// Closes the open menu, choosing nothing.
  void CloseMenu();

  /// A recent item was chosen: its index in RecentItems.
  TRecentClickEvent OnRecentClick;
  /// The footer's buttons; each shows only while its event has a handler.
  TNotifyEvent OnOptionsClick;
  TNotifyEvent OnExitClick;

protected:
  explicit TVeskRibbonApplicationMenu(TComponent* AOwner);

private:
  std::vector<WideString> FRecentItems;
  std::vector<bool> FPinned;
  int FMaxRecentItems = DefaultMaxRecentItems;
  WideString FRecentTitle = u"Recent Documents";
  WideString FOptionsCaption = u"Options";
  WideString FExitCaption = u"Exit";
  TTBXPanedPopup* FWindow = nullptr;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// ---------------------------------------------------------------------------
// The application button's item
// ---------------------------------------------------------------------------

/// The item behind a ribbon's application button: a tool item of the tab strip, owned by the
/// ribbon and never streamed (the ribbon's ApplicationButton holds its properties). Its drop-down
/// is the ribbon's ApplicationMenu.
class VESK_RIBBON_EXPORT TVeskRibbonApplicationButtonItem : public TVeskCustomRibbonToolItem {
  VESK_COMPONENT(TVeskRibbonApplicationButtonItem, TVeskCustomRibbonToolItem)
public:
  TVeskRibbonItemMetricsClass GetMetricsClass() const override;
  TVeskRibbonItemEventsClass GetEventsClass() const override;
  TVeskRibbonItemPainterClass GetPainterClass() const override;
  TVeskRibbonBase* GetRibbon() const override { return OwnerRibbon(); }
  bool Visible() const { return FVisible; }
  void SetVisible(bool V);
  /// Visible, and the tab strip it sits in shows.
  bool Shown() const;

protected:
  explicit TVeskRibbonApplicationButtonItem(TComponent* AOwner);

private:
  bool FVisible = false;
};

/// The button's size: its caption (and image) with room around; placed left of the first tab.
class VESK_RIBBON_EXPORT TVeskRibbonApplicationButtonMetrics : public TVeskCustomRibbonItemMetrics {
  VESK_COMPANION(TVeskRibbonApplicationButtonMetrics, TVeskCustomRibbonItemMetrics, TVeskCustomRibbonItemMetrics)
public:
  static constexpr int ButtonLeft = 3;
  static constexpr int ButtonTop = 1;
  static constexpr int CaptionPadding = 10;  // each side of the caption
  static constexpr int ImageGap = 4;         // between image and caption
  /// The first tab keeps at least this far from the button.
  static constexpr int TabGap = 3;
  void Calculate(TCanvas* Canvas, int MaxWidth) override;

protected:
  using TVeskCustomRibbonItemMetrics::TVeskCustomRibbonItemMetrics;
};

/// A press opens the ribbon's ApplicationMenu (the item stays pressed while it is open).
class VESK_RIBBON_EXPORT TVeskRibbonApplicationButtonEvents : public TVeskRibbonItemEvents {
  VESK_COMPANION(TVeskRibbonApplicationButtonEvents, TVeskRibbonItemEvents, TVeskCustomRibbonItemEvents)
public:
  TRibbonItemStates GetAllowedStates() const override;
  void DoDropDown() override;
  /// Whether the next opening gives the first command the keyboard; unset, a menu opened
  /// without a press of the button does.
  std::optional<bool> SelectFirstNext;

protected:
  using TVeskRibbonItemEvents::TVeskRibbonItemEvents;
};

/// The theme's tab shape in a stronger shade of the colour scheme, with a light caption.
class VESK_RIBBON_EXPORT TVeskRibbonApplicationButtonPainter : public TVeskCustomRibbonItemPainter {
  VESK_COMPANION(TVeskRibbonApplicationButtonPainter, TVeskCustomRibbonItemPainter, TVeskCustomRibbonItemPainter)
public:
  void Paint(TCanvas* Canvas, const TRect& Rect) override;

protected:
  using TVeskCustomRibbonItemPainter::TVeskCustomRibbonItemPainter;
};

// ---------------------------------------------------------------------------
// TVeskRibbonApplicationButton
// ---------------------------------------------------------------------------

/// The ribbon's application button, streamed as a nested property of the ribbon
/// (ApplicationButton.Caption = 'File'). Not visible by default, so descriptions keep their look.
class VESK_RIBBON_EXPORT TVeskRibbonApplicationButton : public TPersistent {
  VESK_CLASS(TVeskRibbonApplicationButton, TPersistent)
public:
  static constexpr const char16_t* DefaultKeyTag = u"F";
  /// Item is the ribbon's button item, which holds the values.
  TVeskRibbonApplicationButton(TVeskRibbonBase* ARibbon, TVeskRibbonApplicationButtonItem* AItem);

  const WideString& Caption() const { return FItem->Caption(); }
  void SetCaption(const WideString& V) { FItem->SetCaption(V); }
  int ImageIndex() const { return FItem->ImageIndex(); }
  void SetImageIndex(int V) { FItem->SetImageIndex(V); }
  /// The list ImageIndex picks from.
  TImageList* Images() const { return FItem->Images(); }
  void SetImages(TImageList* V) { FItem->SetImages(V); }
  const TRibbonItemKeyTag& KeyTag() const { return FItem->KeyTag(); }
  void SetKeyTag(const TRibbonItemKeyTag& V) { FItem->SetKeyTag(V); }
  bool Visible() const { return FItem->Visible(); }
  void SetVisible(bool V) { FItem->SetVisible(V); }

  void Assign(const TPersistent* Source) override;
  TPersistent* GetOwner() const override;

private:
  TVeskRibbonBase* FRibbon;
  TVeskRibbonApplicationButtonItem* FItem;
};

}  // namespace vesk
