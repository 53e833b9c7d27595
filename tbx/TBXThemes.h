#pragma once
// Menu themes: the records theme painters take, the abstract theme, and the registry that
// names theme classes, selects the current theme, and tells components when the theme or the
// system's look changes.
//
// Sections: flags and records · the theme · registry · notifications.

#include <VeskRibbon/Types.h>
#include <VeskRibbon/VeskExport.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vesk {

class TCanvas;
class TImageList;
class TControl;

// ---------------------------------------------------------------------------
// Flags and records
// ---------------------------------------------------------------------------

/// The kind of view an item is shown in (TThemeItemState::ViewKind and the view operations).
inline constexpr uint32_t tvkToolbar = 0x1000;
inline constexpr uint32_t tvkToolbarPlain = 0x1001;
inline constexpr uint32_t tvkMenuBar = 0x1002;
inline constexpr uint32_t tvkTransparentItems = 0x0200;  // added to a toolbar kind
inline constexpr uint32_t tvkResizable = 0x0400;         // added to a toolbar kind
inline constexpr uint32_t tvkFloating = 0x0800;          // added to a toolbar kind
inline constexpr uint32_t tvkPopup = 0x2000;
inline constexpr uint32_t tvkMenu = 0x2001;
inline constexpr uint32_t tvkListPopup = 0x2002;   // a popup holding a single list
inline constexpr uint32_t tvkEditPopup = 0x2004;   // the popup of an edit item
inline constexpr uint32_t tvkChevronPopup = 0x2008;
inline constexpr uint32_t tvkDockPanel = 0x4000;

/// TThemeItemState::ItemFlags. The framework sets 0x1 to 0x40; the higher bits belong to the
/// ribbon's own items.
inline constexpr uint32_t tifToolbarStyle = 0x0001;
inline constexpr uint32_t tifDropDown = 0x0004;  // has a drop-down or subitems
inline constexpr uint32_t tifSplit = 0x0008;     // separate drop part
inline constexpr uint32_t tifDesigning = 0x0010;
inline constexpr uint32_t tifAppActive = 0x0020;
inline constexpr uint32_t tifRadio = 0x0040;
inline constexpr uint32_t tifLargeRibbonItem = 0x0080;
inline constexpr uint32_t tifGroupMember = 0x0100;
inline constexpr uint32_t tifEditField = 0x0200;
inline constexpr uint32_t tifComboPartLarge = 0x0400;
inline constexpr uint32_t tifDropPartHot = 0x0800;      // the pointer is over the drop part
inline constexpr uint32_t tifDropPartPressed = 0x1000;

/// TThemeItemState::Hover.
inline constexpr uint8_t thNone = 0;
inline constexpr uint8_t thKeyboardDisabled = 1;  // selected by keyboard while disabled
inline constexpr uint8_t thHot = 2;

/// How an item looks right now; every theme painter takes one. Value-initialise it
/// (`TThemeItemState State{};`) so that everything not set is cleared.
struct VESK_TBX_EXPORT TThemeItemState {
  uint32_t ViewKind = 0;  // a tvk kind; 0 for ribbon items
  uint32_t ItemFlags = 0;  // tif flags
  bool Enabled = false;
  bool Down = false;       // pressed
  uint8_t Hover = thNone;  // th value
  bool Checked = false;
  bool HasImage = false;
  int ImageCX = 0;  // image size in pixels
  int ImageCY = 0;
  bool Vertical = false;  // vertical layout; arrows point right
  /// Framework items: 0 none, 1 whole item with arrow, 2 main part of a split item, 3 its drop
  /// part. Ribbon group members: 1 alone, 3 first of a run, 2 after another member of the run.
  uint8_t SplitPart = 0;
  bool PopupParent = false;  // the item's popup is open
  int PopupIndent = 0;       // width of the image column in popups
};

/// TThemeEditButton::Kind and Flags. A spin button is two halves, each hot under the pointer
/// and pressed while the pointer holds it down.
inline constexpr int ebkDropDown = 1;
inline constexpr int ebkSpin = 2;
inline constexpr int ebfDisabled = 0x1;
inline constexpr int ebfUpHot = 0x2;
inline constexpr int ebfUpPressed = 0x4;
inline constexpr int ebfDownHot = 0x8;
inline constexpr int ebfDownPressed = 0x10;

/// A side button of an edit field.
struct VESK_TBX_EXPORT TThemeEditButton {
  int Kind = 0;
  int Flags = 0;
};

/// The frame of an edit field: widths of its side buttons (0 = none) and the buttons.
struct VESK_TBX_EXPORT TThemeEditState {
  int LeftButtonWidth = 0;
  int RightButtonWidth = 0;
  TThemeEditButton LeftButton;
  TThemeEditButton RightButton;
};

/// What a theme knows of a floating window when it draws the window's border.
struct VESK_TBX_EXPORT TThemeWindowFrame {
  int RedrawPart = 0;   // which parts the caller repaints; 1 = the frame
  bool Active = false;  // the window is active: themes may outline it in another colour
};

/// Margins of an item or view in pixels.
struct VESK_TBX_EXPORT TThemeMargins {
  int LeftWidth = 0;
  int RightWidth = 0;
  int TopHeight = 0;
  int BottomHeight = 0;
  constexpr bool operator==(const TThemeMargins&) const = default;
};

/// Margin kinds of QueryMarginSet.
inline constexpr int tmkToolbarItem = 1;
inline constexpr int tmkPopupItem = 2;
inline constexpr int tmkStatusBarPanel = 3;

/// Shadow kinds of QueryPopupShadow.
inline constexpr int tpsNone = 0;
inline constexpr int tpsSystem = 1;  // the system's drop shadow

/// Integer metrics of QueryMetric, by what the framework uses them for.
inline constexpr int tmeSplitDropWidth = 10;       // drop part of a split item in toolbars
inline constexpr int tmeDropArrowWidth = 20;
inline constexpr int tmeDropArrowMargin = 21;
inline constexpr int tmePopupImageCaptionGap = 32;
inline constexpr int tmePopupCaptionLeftMargin = 33;
inline constexpr int tmePopupCaptionRightMargin = 34;
inline constexpr int tmePopupSeparatorSize = 35;   // separators of Size -1 in popup menus
inline constexpr int tmeLayout36 = 36;
inline constexpr int tmeLayout37 = 37;
inline constexpr int tmeToolbarSeparatorSize = 50;  // separators of Size -1 shown toolbar-style
inline constexpr int tmeEditFrameWidth = 60;
inline constexpr int tmeEditTextMarginHorz = 61;
inline constexpr int tmeEditTextMarginVert = 62;
inline constexpr int tmeEditButtonWidth = 65;       // side button of drop-down and spin edits
inline constexpr int tmeEditPopupRightIndent = 66;

/// Flags of QueryFlag.
inline constexpr int tflRelativePopupPlacement = 1;  // popups placed relative to the opening item
inline constexpr int tflDockPaintsBackground = 5;    // docks paint through DrawDockBackground

/// Part kinds of DrawStatusBarPart.
inline constexpr int tsbWholeBar = 0;
inline constexpr int tsbPanelDivider = 1;
inline constexpr int tsbFramedPanel = 2;
inline constexpr int tsbSizeGrip = 3;

// ---------------------------------------------------------------------------
// The theme
// ---------------------------------------------------------------------------

/// The look of menus, toolbars, docks, edit fields and status bars. A theme is created by
/// the registry when it is selected and destroyed when another one replaces it. Colours are
/// platform colours. Operations are listed in slot order; the four that no theme of this suite
/// draws (chevrons, window buttons, scroll buttons, frame controls) default to drawing nothing.
class VESK_TBX_EXPORT TTBXTheme {
public:
  explicit TTBXTheme(const WideString& Name) : FName(Name) {}
  virtual ~TTBXTheme() = default;
  TTBXTheme(const TTBXTheme&) = delete;
  TTBXTheme& operator=(const TTBXTheme&) = delete;

  /// The name the theme was registered and selected under.
  const WideString& Name() const { return FName; }

  /*  1 */ virtual TPoint QueryImageShift(const TThemeItemState& State) const = 0;
  /*  2 */ virtual TColor QueryItemBackColor(const TThemeItemState& State) const = 0;
  /*  3 */ virtual TColor QueryItemTextColor(const TThemeItemState& State) const = 0;
  /*  4 */ virtual TColor QueryImageBackColor(const TThemeItemState& State) const = 0;
  /*  5 */ virtual TThemeMargins QueryMarginSet(int MarginKind) const = 0;
  /*  6 */ virtual int QueryPopupShadow() const = 0;
  /// Non-client border of a view: cx horizontal, cy vertical, in pixels.
  /*  7 */ virtual TSize QueryViewBorder(uint32_t ViewKind) const = 0;
  /*  8 */ virtual TColor QueryViewBackColor(uint32_t ViewKind) const = 0;
  /*  9 */ virtual TThemeMargins QueryViewMargins(uint32_t ViewKind) const = 0;
  /* 10 */ virtual void DrawViewBackground(TCanvas* Canvas, const TRect& ARect, bool Transparent, uint32_t ViewKind) = 0;
  /* 11 */ virtual void DrawItemFace(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) = 0;
  /// Format takes the DT_ flags of the platform's text drawing.
  /* 12 */ virtual void DrawItemText(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State,
                                     const WideString& Caption, uint32_t Format, bool Rotated) = 0;
  /* 13 */ virtual void DrawCheckGlyph(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) = 0;
  /* 14 */ virtual void DrawChevronGlyph(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) {}
  /* 15 */ virtual void DrawEditBorder(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State,
                                       const TThemeEditState& EditState) = 0;
  /* 16 */ virtual void DrawEditSideButton(TCanvas* Canvas, const TRect& ARect, const TThemeEditButton& Button) = 0;
  /* 17 */ virtual void DrawDockBackground(TCanvas* Canvas, const TRect& ARect) = 0;
  /* 18 */ virtual void DrawFloatingToolbarFrame(TCanvas* Canvas, const TRect& ARect) = 0;
  /* 19 */ virtual void DrawArrowGlyph(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) = 0;
  /* 20 */ virtual void DrawWindowBorder(TCanvas* Canvas, const TRect& ARect, const TThemeWindowFrame& Frame) = 0;
  /* 21 */ virtual void DrawPanelBorder(TCanvas* Canvas, const TRect& ARect) = 0;
  /* 22 */ virtual void DrawItemImage(TCanvas* Canvas, const TRect& ARect, int ImageIndex, TImageList* ImageList,
                                      const TThemeItemState& State) = 0;
  /* 23 */ virtual void DrawWindowButton(TCanvas* Canvas, const TRect& ARect, int ButtonKind,
                                         const TThemeItemState& State) {}
  /* 24 */ virtual void DrawMenuItem(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) = 0;
  /* 25 */ virtual void DrawMenuItemBack(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) = 0;
  /* 26 */ virtual void DrawScrollButton(TCanvas* Canvas, const TRect& ARect, int ButtonKind, bool Hot) {}
  /* 27 */ virtual void DrawPopupFrame(TCanvas* Canvas, const TRect& ARect) = 0;
  /* 28 */ virtual void DrawSeparatorLine(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State,
                                          bool Horizontal) = 0;
  /* 29 */ virtual void DrawToolbarFrame(TCanvas* Canvas, const TRect& ARect) = 0;
  /* 30 */ virtual void DrawControlFrame(TCanvas* Canvas, const TRect& ARect, int FrameKind,
                                         const TThemeItemState& State) {}
  /// PartKind is a tsb part.
  /* 31 */ virtual void DrawStatusBarPart(TCanvas* Canvas, const TRect& ARect, int PartKind) = 0;
  /// A tme metric; -1 for indices the theme does not know.
  /* 32 */ virtual int QueryMetric(int Index) const = 0;
  /// A tfl flag; false for indices the theme does not know.
  /* 33 */ virtual bool QueryFlag(int Index) const = 0;

private:
  WideString FName;
};

// ---------------------------------------------------------------------------
// Registry
// ---------------------------------------------------------------------------

/// Creates a theme object of a registered class under the name it was selected by.
using TTBXThemeFactory = std::function<std::unique_ptr<TTBXTheme>(const WideString& Name)>;

/// Registers a theme class under a name (compared without regard to case). Raises Exception
/// when the name is empty, already registered, or Factory is empty; nothing changes then.
VESK_TBX_EXPORT void RegisterTBXTheme(const WideString& Name, TTBXThemeFactory Factory);
/// Registers the class T, constructed from the name.
template <class T>
void RegisterTBXTheme(const WideString& Name) {
  RegisterTBXTheme(Name, [](const WideString& N) -> std::unique_ptr<TTBXTheme> { return std::make_unique<T>(N); });
}
VESK_TBX_EXPORT bool IsTBXThemeRegistered(const WideString& Name);
/// The registered names, in registration order.
VESK_TBX_EXPORT std::vector<WideString> RegisteredTBXThemes();

/// Makes the theme registered under Name current; false (and nothing changes) when no theme
/// has that name. Every component registered for theme notifications hears step 1 while the
/// old theme is still current, then steps 2 and 3 with the new one in place; the old theme is
/// destroyed afterwards. Selecting the current theme again keeps its object and still sends
/// the three steps, so that everything repaints. Raises Exception when called while a change
/// is being announced.
VESK_TBX_EXPORT bool TBXSetTheme(const WideString& Name);
/// The current theme, or nullptr before the first selection.
VESK_TBX_EXPORT TTBXTheme* CurrentTheme();

// ---------------------------------------------------------------------------
// Notifications
// ---------------------------------------------------------------------------

/// Steps of a theme change.
inline constexpr int tcsBeforeChange = 1;  // the old theme is still current
inline constexpr int tcsChanged = 2;       // the new theme is current
inline constexpr int tcsAfterChange = 3;
/// Not a step of a theme change: the current theme's colours changed (a new colour scheme),
/// its sizes stay. What paints through the theme repaints.
inline constexpr int tcsColorsChanged = 4;

/// Step of a system change: the system colours, the display settings or the visual style
/// changed.
inline constexpr int scsSystemSettings = 2;

/// A component that follows the current theme.
class VESK_TBX_EXPORT ITBXThemeListener {
public:
  /// Step is a tcs step.
  virtual void ThemeChanged(int Step) = 0;

protected:
  ~ITBXThemeListener() = default;
};

/// An object (typically a theme) that follows changes of the system's look.
class VESK_TBX_EXPORT ITBXSystemChangeListener {
public:
  /// Step is scsSystemSettings for a change of colours, display or visual style.
  virtual void SystemChanged(int Step) = 0;

protected:
  ~ITBXSystemChangeListener() = default;
};

/// Registers a component for theme changes; registering it twice keeps one entry.
VESK_TBX_EXPORT void AddThemeNotification(ITBXThemeListener* Listener);
/// Unregisters it (also while a change is being announced: it hears no further step).
VESK_TBX_EXPORT void RemoveThemeNotification(ITBXThemeListener* Listener);
/// Tells every registered component that the colours the current theme paints with have
/// changed (a new colour scheme), with tcsColorsChanged. Nothing while a theme change is being
/// announced: its components repaint anyway.
VESK_TBX_EXPORT void NotifyThemeColorsChanged();

/// Repaints a control whenever the theme or its colours change, once the new look is in place.
/// Owned by the control it repaints.
class VESK_TBX_EXPORT TThemeRepainter : public ITBXThemeListener {
public:
  explicit TThemeRepainter(TControl* AControl);
  ~TThemeRepainter();
  TThemeRepainter(const TThemeRepainter&) = delete;
  TThemeRepainter& operator=(const TThemeRepainter&) = delete;
  void ThemeChanged(int Step) override;

private:
  TControl* FControl;
};

/// Registers for system changes. While anyone is registered, a change of the application
/// palette, of the platform theme or of the screens is announced once with scsSystemSettings,
/// after the events that reported it have been handled.
VESK_TBX_EXPORT void AddSystemChangeNotification(ITBXSystemChangeListener* Listener);
VESK_TBX_EXPORT void RemoveSystemChangeNotification(ITBXSystemChangeListener* Listener);
/// Tells every registered listener of a system change now.
VESK_TBX_EXPORT void NotifySystemChange(int Step);

}  // namespace vesk
