#pragma once
// Controls: components that are real QWidgets.
//
// Sections: enumerations · TControl (geometry, parent and alignment, appearance, window
// creation, input, streaming) · published-property helper · TCustomControl.

#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/Keys.h>
#include <VeskRibbon/Messages.h>
#include <VeskRibbon/VeskExport.h>

#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <span>

namespace vesk {

class TCustomPopupMenu;
struct THintInfo;

// ---------------------------------------------------------------------------
// Enumerations
// ---------------------------------------------------------------------------

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
VESK_ENUM_INFO(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient")

enum class TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
VESK_ENUM_INFO(TAnchorKind, "akLeft", "akTop", "akRight", "akBottom")

enum class TControlStyleFlag {
  csAcceptsControls,  // may hold child controls
  csCaptureMouse,     // moves and the release after a press arrive even outside the control
  csDesignInteractive,
  csClickEvents,      // a left press and release inside fire Click
  csFramed,
  csSetCaption,       // the caption follows the name while they are equal
  csOpaque,           // paints its whole area; nothing is erased beneath it
  csDoubleClicks,     // a second press in quick succession is a double click
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,
  csNoStdEvents,
  csDisplayDragImage,
  csReflector,
  csActionClient,
  csMenuEvents,
};
using TControlStyle = TSet<TControlStyleFlag>;
VESK_ENUM_INFO(TControlStyleFlag, "csAcceptsControls", "csCaptureMouse", "csDesignInteractive",
               "csClickEvents", "csFramed", "csSetCaption", "csOpaque", "csDoubleClicks", "csFixedWidth",
               "csFixedHeight", "csNoDesignVisible", "csReplicatable", "csNoStdEvents",
               "csDisplayDragImage", "csReflector", "csActionClient", "csMenuEvents")

/// How a control grows in a Qt layout along one direction.
enum class TSizePolicy {
  spFixed,      // keeps its preferred size
  spPreferred,  // prefers its preferred size, may grow or shrink
  spExpanding,  // takes all the room it can get
};

using TKeyEvent = TEvent<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = TEvent<void(TObject* Sender, char16_t& Key)>;
using TMouseWheelEvent =
    TEvent<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;

// ---------------------------------------------------------------------------
// TControl
// ---------------------------------------------------------------------------

/// Cuts Widget's window to a polygon in client pixels (alternate filling); an empty polygon
/// gives the whole rectangle back.
VESK_PLATFORM_EXPORT void SetWidgetRegion(QWidget* Widget, std::span<const TPoint> Polygon);

/// A picture of Widget and its children as a screen of Ratio device pixels per logical pixel
/// shows them, whatever the widget's own screen: its size times Ratio in pixels, with that
/// device pixel ratio. Raises Exception for a nil widget or a ratio outside
/// MinPictureRatio..MaxPictureRatio (Qt draws nothing smaller than its logical pixels).
VESK_PLATFORM_EXPORT QImage GrabAtRatio(QWidget* Widget, double Ratio);
inline constexpr double MinPictureRatio = 1, MaxPictureRatio = 8;

/// A component that is a QWidget. It lives in two trees: its owner (a component, which destroys
/// what it owns) and its parent widget; destroying it through either removes it from both.
/// Coordinates are pixels, relative to the parent's client area; rectangles exclude their
/// right and bottom edges.
class VESK_PLATFORM_EXPORT TControl : public QWidget, public TComponent {
  Q_OBJECT
  VESK_COMPONENT(TControl, TComponent)
public:
  ~TControl() override;

  // Geometry ---------------------------------------------------------------
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int Value) { SetBounds(Value, Top(), Width(), Height()); }
  void SetTop(int Value) { SetBounds(Left(), Value, Width(), Height()); }
  void SetWidth(int Value) { SetBounds(Left(), Top(), Value, Height()); }
  void SetHeight(int Value) { SetBounds(Left(), Top(), Width(), Value); }
  /// Moves and sizes the control; Resize follows when the size changed.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Bounds(Left(), Top(), Width(), Height()); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
  int ClientWidth() const { return width(); }
  int ClientHeight() const { return height(); }
  void SetClientWidth(int Value);
  void SetClientHeight(int Value);
  TRect ClientRect() const { return {0, 0, width(), height()}; }
  TPoint ClientToScreen(TPoint P) const;
  TPoint ScreenToClient(TPoint P) const;

  // Parent and alignment ---------------------------------------------------
  /// The parent when it is a control, else nullptr (see parentWidget() for any parent).
  TControl* Parent() const;
  /// Places the control in a parent widget (a control or any QWidget), or takes it out.
  void SetParent(QWidget* AParent);
  /// The child controls in order (creation order, changed by SetChildOrder).
  int ControlCount() const;
  TControl* Controls(int Index) const;
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);
  /// Lays the aligned and anchored children out again.
  void Realign();
  /// Suspends alignment until the matching EnableAlign, which realigns when anything asked.
  void DisableAlign() { ++FAlignLock; }
  void EnableAlign();

  // Appearance -------------------------------------------------------------
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  /// True while the control is on screen (it and all its parents are visible).
  bool Showing() const { return isVisible(); }
  bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
  void SetEnabled(bool Value);
  const WideString& Caption() const { return FCaption; }
  void SetCaption(const WideString& Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* Value) { FFont->Assign(Value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  const WideString& Hint() const { return FHint; }
  void SetHint(const WideString& Value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);
  TCustomPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TCustomPopupMenu* Value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  /// Position in the tab chain among the siblings; -1 when not set.
  int TabOrder() const { return FTabOrder; }
  void SetTabOrder(int Value);
  /// The control (or the widget it wraps) has the keyboard focus.
  bool Focused() const;
  /// The control's focus-in handler runs (DoEnter): Qt tells assistive technology of the
  /// control's focus once it returns.
  bool TakingFocus() const { return FTakingFocus; }
  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value);
  /// Painting goes through an off-screen buffer (always so on Qt; kept for descriptions).
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }

  /// The hint request, when the pointer has rested on the control: HintInfo comes filled with
  /// the control's Hint and a plain tooltip; returns false for no hint. See Hints.h.
  virtual bool HintShow(THintInfo& HintInfo) { return true; }

  // Qt layouts ------------------------------------------------------------
  /// The size a Qt layout gives the control by preference, and the least it may give; a
  /// negative part leaves that direction to Qt.
  virtual TSize PreferredSize() const { return {-1, -1}; }
  virtual TSize MinimumPreferredSize() const { return {-1, -1}; }
  /// Tells the layout that holds the control that the sizes above changed.
  void PreferredSizeChanged();
  void SetSizePolicy(TSizePolicy Horizontal, TSizePolicy Vertical);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  /// Repaints the whole control at the next paint.
  void Invalidate();
  /// Repaints only R at the next paint. Erase: the background is cleared first (only where the
  /// control is not opaque; Qt decides erasing per control, not per call).
  void InvalidateRect(const TRect& R, bool Erase);
  /// Paints what is invalid now.
  void Repaint();

  // Window -----------------------------------------------------------------
  /// True once CreateWnd has run.
  bool HandleAllocated() const { return FHandleAllocated; }
  /// Runs CreateWnd now unless it has run (the parent's first).
  void HandleNeeded();

  // Streaming --------------------------------------------------------------
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return Parent(); }
  void SetParentComponent(TComponent* Value) override;
  /// The child controls that Root owns, in order.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, int Order) override;
  void SetName(const WideString& NewName) override;
  void Loaded() override;
  void Notification(TComponent* Component, TOperation Operation) override;

  // Events -----------------------------------------------------------------
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TContextPopupEvent OnContextPopup;

protected:
  explicit TControl(TComponent* AOwner);

  /// After every size change (also while hidden, when the size is set through SetBounds).
  virtual void Resize();
  /// Once, when the control is first shown or HandleNeeded asks.
  virtual void CreateWnd() {}
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(uint16_t& Key, TShiftState Shift);
  virtual void KeyPress(char16_t& Key);
  /// The control took the keyboard focus; Restored when it comes back from a popup or from
  /// another window, not through Tab or a press.
  virtual void DoEnter(bool Restored) {}
  /// The control lost the keyboard focus; Temporary while a popup or another window has it.
  virtual void DoExit(bool Temporary) {}
  /// A wheel turn of WheelDelta (120 per notch, positive away from the user) at MousePos
  /// (screen); returns true when handled. Fires OnMouseWheel, then MouseWheelDown/Up.
  virtual bool MouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  virtual bool MouseWheelDown(TShiftState Shift, TPoint MousePos) { return false; }
  virtual bool MouseWheelUp(TShiftState Shift, TPoint MousePos) { return false; }
  /// A context-menu request at MousePos (client); shows PopupMenu unless handled.
  virtual void DoContextPopup(TPoint MousePos, bool& Handled);
  /// The area the aligned children share; controls with borders shrink it.
  virtual void AdjustClientRect(TRect& Rect) const {}
  virtual void FontChanged();
  virtual void ColorChanged();
  virtual void EnabledChanged() { Invalidate(); }
  virtual void CaptionChanged() { Invalidate(); }
  /// The desktop's palette changed (the application's, or the one the widget inherits).
  virtual void PaletteChanged() {}
  /// The widget that takes focus and tab stops (an inner Qt widget for wrappers).
  virtual QWidget* FocusTarget() { return this; }
  /// True for controls that are windows of their own when they have no parent (forms, and
  /// floating windows).
  virtual bool ShowsAsWindow() const { return FFloating; }
  /// Makes the control a window of its own that floats above all others (a tip): no frame,
  /// no task-bar entry, never activated and never focused. With PointerThrough the pointer
  /// passes through it to whatever lies below. Left and Top are then screen pixels.
  void SetFloatingWindow(bool PointerThrough);
  /// Cuts the control's window to a polygon in client pixels (alternate filling); an empty
  /// polygon gives the whole rectangle back.
  void SetWindowRegion(std::span<const TPoint> Polygon);

  /// Runs Fn and reports anything it throws through the application; used at every entry
  /// from Qt, so that no exception leaves an event handler.
  template <class F>
  void Guarded(F&& Fn) noexcept {
    try {
      Fn();
    } catch (const std::exception& E) {
      ReportException(E);
    } catch (...) {
      ReportException(Exception(u"Unknown exception"));
    }
  }
  void ReportException(const std::exception& E) noexcept;

  // QWidget
  bool event(QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void childEvent(QChildEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void SizeChanged();
  void AlignControls();
  void ApplyAnchors(TControl* Child);
  void RememberAnchorBase();
  void ParentChanged();
  void RequestParentAlign();
  void ApplyFont();
  void ApplyColor();
  void ApplyHint();
  void ApplyTabOrder();
  void ParentFontChanged(const TFont* Source);
  /// Follows the font of a parent widget that is no control (a Qt window or container).
  void HostFontChanged();
  void ParentColorChanged(TColor Source);
  void ParentShowHintChanged(bool Source);
  bool MouseOutsideDropped(const QMouseEvent* Event) const;

  std::unique_ptr<TFont> FFont;
  TCustomPopupMenu* FPopupMenu = nullptr;
  WideString FCaption;
  WideString FHint;
  TColor FColor = clBtnFace;
  TAlign FAlign = TAlign::alNone;
  TAnchors FAnchors{TAnchorKind::akLeft, TAnchorKind::akTop};
  TControlStyle FControlStyle;
  int FTabOrder = -1;
  bool FVisible = true;
  bool FParentFont = true;
  bool FParentColor = true;
  bool FShowHint = false;
  bool FParentShowHint = true;
  bool FTabStop = false;
  bool FDoubleBuffered = false;
  bool FHandleAllocated = false;
  bool FFloating = false;
  bool FFollowingParent = false;  // adopting the parent's font or colour, which keeps Parent* set
  bool FClicked = false;
  bool FPressedInside = false;
  bool FTakingFocus = false;
  // Alignment.
  int FAlignLock = 0;
  bool FAligning = false;
  bool FAlignPending = false;
  bool FSettingBoundsByAlign = false;
  QSize FResizedSize{-1, -1};
  // The parent widget that is no control, watched for font changes.
  QPointer<QWidget> FFontHost;
  TRect FAnchorBase;
  QSize FAnchorParentSize{-1, -1};
};

/// The pointer's position on the screen.
VESK_PLATFORM_EXPORT TPoint GetCursorPos();
/// Whether Button is held, as the pointer input handled so far tells.
VESK_PLATFORM_EXPORT bool MouseButtonHeld(TMouseButton Button);
/// The screen rectangle of the top-level window that holds Control, its frame included.
VESK_PLATFORM_EXPORT TRect ParentWindowRect(const TControl* Control);
/// The innermost control at a screen point, or nullptr; with EnabledOnly, disabled controls
/// are passed over in favour of their enabled parents.
VESK_PLATFORM_EXPORT TControl* FindControlAtPos(TPoint ScreenPos, bool EnabledOnly = true);
/// The top-level window that holds Control (Control itself when it is one), or nullptr.
VESK_PLATFORM_EXPORT TTopWindow* TopWindowOf(const TControl* Control);
/// The top-level window that holds Widget, as the suite knows windows; nullptr for nullptr.
inline TTopWindow* TopWindowOf(const QWidget* Widget) {
  return Widget ? reinterpret_cast<TTopWindow*>(Widget->window()) : nullptr;
}
/// The first control of class Class (or a descendant) inside Window, parents before their
/// children and children in the order they were placed; nullptr when there is none.
VESK_PLATFORM_EXPORT TControl* FindControlInWindow(TTopWindow* Window, const TClassInfo& Class);

// ---------------------------------------------------------------------------
// Published properties of controls
// ---------------------------------------------------------------------------

/// Appends TControl's published properties by name, in the given order, to a class's list:
/// Left, Top, Width, Height, Align, Anchors, Caption, Color, Enabled, Font, Hint, ParentColor,
/// ParentFont, ParentShowHint, PopupMenu, ShowHint, TabOrder, TabStop, Visible, ClientWidth,
/// ClientHeight, DoubleBuffered, and the events OnClick, OnDblClick, OnResize, OnMouseDown,
/// OnMouseMove, OnMouseUp, OnMouseEnter, OnMouseLeave, OnMouseWheel, OnKeyDown, OnKeyUp,
/// OnKeyPress, OnContextPopup. Color is written when it is not the parent's and differs from
/// ColorDefault; Font when it is not the parent's; ShowHint when it is not the parent's.
/// An unknown name is a programming error and raises Exception.
VESK_PLATFORM_EXPORT void PublishControlProps(TPropList& List, std::initializer_list<const char*> Names, TColor ColorDefault = clBtnFace);
/// Changes the default of an ordinal property already in List (a class whose TabStop or
/// ParentColor starts otherwise). Raises Exception when List has no such property.
VESK_PLATFORM_EXPORT void SetPropDefault(TPropList& List, const char* Name, int64_t Default);

// ---------------------------------------------------------------------------
// TCustomControl
// ---------------------------------------------------------------------------

/// Runs a window's painting inside what a layer above sets up around it (a ribbon's colour
/// scheme of its own, for the ribbon and the windows opened from it). Paint must run once.
using TPaintScope = std::function<void(QWidget* Window, const std::function<void()>& Paint)>;
/// Installs the scope and returns the one it replaces (empty: paintings run as they are).
VESK_PLATFORM_EXPORT TPaintScope SetPaintScope(TPaintScope Scope);
/// Runs Paint for Window inside the installed scope; the suite's windows paint through it.
VESK_PLATFORM_EXPORT void PaintInScope(QWidget* Window, const std::function<void()>& Paint);

/// A control that paints itself on its canvas.
class VESK_PLATFORM_EXPORT TCustomControl : public TControl {
  Q_OBJECT
  VESK_COMPONENT(TCustomControl, TControl)
public:
  ~TCustomControl() override;
  /// The control's canvas: bound to a painter during Paint, measuring in the control's font
  /// at any time.
  TCanvas* Canvas() const { return FCanvas.get(); }

protected:
  explicit TCustomControl(TComponent* AOwner);
  /// Paints the control; the canvas is bound and clipped to the area being painted.
  virtual void Paint() {}
  void FontChanged() override;
  void paintEvent(QPaintEvent* Event) override;

private:
  std::unique_ptr<TCanvas> FCanvas;
};

}  // namespace vesk
