// Sections: construction and destruction · geometry · parent and alignment · appearance ·
// window creation · input · streaming · published properties · TCustomControl.

#include <VeskRibbon/Controls.h>

#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Hints.h>
#include <VeskRibbon/Menus.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPolygon>
#include <QRegion>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <utility>
#include <string>
#include <vector>

namespace vesk {

using CS = TControlStyleFlag;

// ---------------------------------------------------------------------------
// Construction and destruction
// ---------------------------------------------------------------------------

static void DefineControl(TPropList& L) {
  // TControl itself publishes only these few entries. A descendant picks further ones from the
  // same table by calling PublishControlProps with their names.
  TPropBuilder<TControl>(L).Inherit(TComponent::StaticClass());
  PublishControlProps(L, {"Left", "Top", "Width", "Height", "Align", "Anchors", "Enabled", "Hint",
                          "ParentShowHint", "ShowHint", "Visible"});
}
VESK_IMPLEMENT_COMPONENT(TControl, TComponent, DefineControl)

TControl::TControl(TComponent* AOwner) : QWidget(nullptr), TComponent(AOwner), FFont(std::make_unique<TFont>(this)) {
  FControlStyle = {CS::csCaptureMouse, CS::csClickEvents, CS::csSetCaption, CS::csDoubleClicks};
  // Each change of the font object arrives in FontChanged. That includes changes made by
  // ParentFontChanged and HostFontChanged, which raise FFollowingParent first so that the change
  // is not taken for the control's own choice.
  FFont->OnChange = [this](TObject*) { FontChanged(); };
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(0, 0, 0, 0);
  // The starting size counts as already reported, so SizeChanged stays quiet until the size really
  // differs from it.
  FResizedSize = size();
  ApplyFont();
  ApplyColor();
}

TControl::~TControl() {
  // Announce the end while the control is whole, and destroy what it owns now: Qt may still
  // call into this widget while owned children go, which must not reach destroyed members.
  BeforeDestruction();
  DestroyComponents();
}

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

int TControl::Left() const { return x(); }
int TControl::Top() const { return y(); }
// For a window the size includes the frame, to match x() and y(), which Qt also gives for the
// frame of a window. Inside a parent there is no frame and the plain widget size is used.
int TControl::Width() const { return isWindow() ? frameGeometry().width() : width(); }
int TControl::Height() const { return isWindow() ? frameGeometry().height() : height(); }

// All placing ends here, whether asked for by a caller, by docking or by anchors.
// FSettingBoundsByAlign tells the cases apart: only a caller's own placing sets a new anchor base
// and makes the parent dock its children again.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const bool ByAlign = FSettingBoundsByAlign;
  FSettingBoundsByAlign = false;  // a size change made by Resize is the control's own again
  // Beyond what a window system shows, positions and sizes would only overflow sums.
  ALeft = ClampCoord(ALeft);
  ATop = ClampCoord(ATop);
  AWidth = std::clamp(AWidth, 0, static_cast<int>(MaxCoord));
  AHeight = std::clamp(AHeight, 0, static_cast<int>(MaxCoord));
  if (isWindow()) {
    // Qt's resize() takes the size without the frame, so the frame's share is taken off first.
    // With a frame that adds 10 by 40, a request for 300 by 200 resizes the inside to 290 by 160.
    // A request smaller than the frame gives 0, not a negative size.
    const int FrameW = frameGeometry().width() - width(), FrameH = frameGeometry().height() - height();
    move(ALeft, ATop);
    resize(std::max(AWidth - FrameW, 0), std::max(AHeight - FrameH, 0));
  } else if (geometry() != QRect(ALeft, ATop, AWidth, AHeight)) {
    setGeometry(ALeft, ATop, AWidth, AHeight);
  }
  // A move made by docking or anchors must not replace the base. ApplyAnchors works from the base
  // each time, and a new one after every step would let rounding pile up.
  if (!ByAlign) RememberAnchorBase();
  // Qt holds back the resize event of a hidden widget until it is shown, so the change is reported
  // here at once. When the event comes later, SizeChanged finds the size already noted and does
  // nothing.
  SizeChanged();
  if (!ByAlign && FAlign != TAlign::alNone) RequestParentAlign();
}

// The difference between outer and client width is kept and the new client width added to it. With
// Width 310 and ClientWidth 300, a Value of 400 asks SetBounds for 410.
void TControl::SetClientWidth(int Value) {
  SetBounds(Left(), Top(), Width() - ClientWidth() + ClampCoord(Value), Height());
}

void TControl::SetClientHeight(int Value) {
  SetBounds(Left(), Top(), Width(), Height() - ClientHeight() + ClampCoord(Value));
}

TPoint TControl::ClientToScreen(TPoint P) const {
  const QPoint Q = mapToGlobal(QPoint(P.X, P.Y));
  return {Q.x(), Q.y()};
}

TPoint TControl::ScreenToClient(TPoint P) const {
  const QPoint Q = mapFromGlobal(QPoint(P.X, P.Y));
  return {Q.x(), Q.y()};
}

// Reached both from SetBounds and from Qt's resize event, so the size last reported decides
// whether there is news. It is stored before anything else runs, so a nested call with the same
// size returns at once. Children are aligned first, so an OnResize handler sees them in their new
// places.
void TControl::SizeChanged() {
  if (size() == FResizedSize) return;
  FResizedSize = size();
  AlignControls();
  Resize();
}

void TControl::Resize() { OnResize(this); }

// ---------------------------------------------------------------------------
// Parent and alignment
// ---------------------------------------------------------------------------

TControl* TControl::Parent() const { return dynamic_cast<TControl*>(parentWidget()); }

// The walk starts at AParent itself and goes up to the top, so it refuses both the control as its
// own parent and any widget inside it. A loop in the parent chain would make every later walk up
// or down the tree endless.
void TControl::SetParent(QWidget* AParent) {
  for (QWidget* W = AParent; W; W = W->parentWidget())
    if (W == this) throw Exception(u"Control " + Name() + u" cannot be placed inside itself");
  if (AParent == parentWidget()) return;
  setParent(AParent);  // ParentChange follows
  if (AParent) setVisible(FVisible);
}

// Counts direct children that are controls. Plain Qt widgets and controls already being destroyed
// are left out, and Controls must use the same test or its indexes would not match this count.
int TControl::ControlCount() const {
  int N = 0;
  for (QObject* O : children())
    if (auto* C = dynamic_cast<TControl*>(O); C && !C->IsDestroying()) ++N;
  return N;
}

// Indexes follow Qt's child list, so raising or reparenting a child changes them. Each call scans
// from the start. A negative index matches nothing and ends in the exception, as one past the end
// does.
TControl* TControl::Controls(int Index) const {
  int N = 0;
  for (QObject* O : children())
    if (auto* C = dynamic_cast<TControl*>(O); C && !C->IsDestroying() && N++ == Index) return C;
  throw EListError(u"List index out of bounds (" + IntToStr(Index) + u")");
}

void TControl::SetAlign(TAlign Value) {
  if (Value == FAlign) return;
  FAlign = Value;
  // A control that leaves docking starts its anchoring from the place where docking left it.
  if (Value == TAlign::alNone) RememberAnchorBase();
  // Asked for in both directions: a newly docked control needs its strip, and one that stops
  // docking gives its strip back to its siblings.
  RequestParentAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  if (Value == FAnchors) return;
  FAnchors = Value;
  // The new anchors measure from the present place and the present parent size. With the old base,
  // the next alignment would apply earlier size changes of the parent under the new rule.
  RememberAnchorBase();
}

void TControl::Realign() { AlignControls(); }

void TControl::EnableAlign() {
  // The lock counts, so only the last release aligns, and only if a request came in meanwhile. The
  // test for a positive count keeps a surplus call from driving it below zero.
  if (FAlignLock > 0 && --FAlignLock == 0 && FAlignPending) AlignControls();
}

void TControl::RequestParentAlign() {
  if (TControl* P = Parent()) P->AlignControls();
}

void TControl::RememberAnchorBase() {
  if (!parentWidget() || isWindow()) {
    // A width of -1 marks that there is no base; ApplyAnchors leaves such a control where it is.
    FAnchorParentSize = QSize(-1, -1);
    return;
  }
  FAnchorBase = BoundsRect();
  FAnchorParentSize = parentWidget()->size();
}

// Docks the aligned children against the edges in the order top, bottom, left, right, client
// (each group in child order), then moves the anchored ones with the parent's size.
void TControl::AlignControls() {
  // A request that cannot run now is noted, not lost. EnableAlign picks it up when the lock ends,
  // Loaded aligns after loading, and a request made during a running alignment makes the loop
  // below take another pass.
  if (FAlignLock > 0 || FAligning || IsLoading() || IsDestroying()) {
    FAlignPending = true;
    return;
  }
  // Lowers FAligning on every way out, also when a Resize handler throws. A flag left up would
  // turn each later alignment into a pending request that nobody serves.
  struct Busy {
    bool& Flag;
    ~Busy() { Flag = false; }
  } Guard{FAligning};
  FAligning = true;
  // A child whose Resize changes its own size asks again; a few passes settle it.
  enum { MaxPasses = 4 };
  for (int Pass = 0; Pass < MaxPasses; ++Pass) {
    // Cleared at the start of the pass, so that a true value at its end means a child asked again
    // while this pass was placing controls.
    FAlignPending = false;
    // Placing a child runs its Resize, whose handler may destroy or reorder siblings. The pass
    // therefore works on a copy of the list, with pointers that turn null when a control dies.
    std::vector<QPointer<TControl>> Kids;
    for (QObject* O : children())
      if (auto* C = dynamic_cast<TControl*>(O); C && !C->IsDestroying()) Kids.emplace_back(C);
    TRect R = ClientRect();
    AdjustClientRect(R);
    // R is the space still free, and each docked child cuts its strip from it. From 300 by 200, a
    // top child 30 high takes 300 by 30, a left child 50 wide then gets 50 by 170 below it, and
    // the client child fills the remaining 250 by 170 at (50, 30).
    for (TAlign A : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
      for (const QPointer<TControl>& C : Kids) {
        // A hidden child takes no strip, which is why SetVisible asks the parent to align again.
        if (!C || C->FAlign != A || !C->FVisible) continue;
        // Strips larger than the space left push R's edges past each other. The size across is
        // then held at 0, so no child is given a negative width or height.
        const int W = std::max(R.Width(), 0), H = std::max(R.Height(), 0);
        TRect B;
        switch (A) {
          case TAlign::alTop: B = Bounds(R.Left, R.Top, W, C->Height()); R.Top += B.Height(); break;
          case TAlign::alBottom: B = Bounds(R.Left, R.Bottom - C->Height(), W, C->Height()); R.Bottom -= B.Height(); break;
          case TAlign::alLeft: B = Bounds(R.Left, R.Top, C->Width(), H); R.Left += B.Width(); break;
          case TAlign::alRight: B = Bounds(R.Right - C->Width(), R.Top, C->Width(), H); R.Right -= B.Width(); break;
          // The client case does not shrink R, so several alClient children get the same rectangle
          // and lie on top of each other.
          default: B = Bounds(R.Left, R.Top, W, H); break;
        }
        // SetBounds reads and clears this flag. With it raised, the move neither replaces the
        // child's anchor base nor asks this control to align once more.
        C->FSettingBoundsByAlign = true;
        C->SetBoundsRect(B);
        if (C) C->FSettingBoundsByAlign = false;
      }
    }
    // Anchored children come after the docked ones and do not use up R: their places depend on
    // this control's whole size, not on the space that docking left.
    for (const QPointer<TControl>& C : Kids)
      if (C && C->FAlign == TAlign::alNone) ApplyAnchors(C);
    if (!FAlignPending) break;
  }
  // After the last pass a request may still stand, from children that keep changing their size. It
  // is dropped here, or the next EnableAlign would start the same round again.
  FAlignPending = false;
}

// Computes the place from the remembered base and the parent's growth since then, not from the
// present place. A parent that shrinks and grows back to its old size thus returns the control to
// exactly its old bounds.
void TControl::ApplyAnchors(TControl* C) {
  // Left and top anchors alone mean that the control stays put whatever the parent does, so there
  // is nothing to compute.
  if (C->FAnchorParentSize.width() < 0 || C->FAnchors == TAnchors{TAnchorKind::akLeft, TAnchorKind::akTop}) return;
  const TAnchors A = C->FAnchors;
  const TRect& B = C->FAnchorBase;
  // Take a base with Left 10 and Width 100, and a parent grown from 200 to 260, so DW is 60.
  // Anchored right only, Left becomes 70; left and right, Width becomes 160; neither, Left becomes
  // 40. DH works the same way for Top and Height.
  const int DW = width() - C->FAnchorParentSize.width(), DH = height() - C->FAnchorParentSize.height();
  int L = B.Left, T = B.Top, W = B.Width(), H = B.Height();
  // Anchored on both sides a control stretches; on the far side only it moves; on neither it
  // keeps its place relative to the centre.
  if (A.Contains(TAnchorKind::akRight)) {
    if (A.Contains(TAnchorKind::akLeft)) W += DW;
    else L += DW;
  } else if (!A.Contains(TAnchorKind::akLeft)) {
    L += DW / 2;
  }
  if (A.Contains(TAnchorKind::akBottom)) {
    if (A.Contains(TAnchorKind::akTop)) H += DH;
    else T += DH;
  } else if (!A.Contains(TAnchorKind::akTop)) {
    T += DH / 2;
  }
  C->FSettingBoundsByAlign = true;
  // The Resize handler run by SetBounds may destroy the control, so the flag is lowered only if it
  // still lives.
  QPointer<TControl> Alive(C);
  // A parent that shrank by more than the control's base size would give a negative size, so it
  // stops at 0. The base is untouched, and the size comes back when the parent grows.
  C->SetBounds(L, T, std::max(W, 0), std::max(H, 0));
  if (Alive) C->FSettingBoundsByAlign = false;
}

void TControl::ParentChanged() {
  // Taken before the parent aligns below, so the base pairs the control's bounds with the size of
  // the new parent and not of the old one.
  RememberAnchorBase();
  // A Qt widget that holds a control passes its font on as a parent control does; it tells
  // of its font changes (also those of the application font it follows) through its events.
  QWidget* Host = Parent() ? nullptr : parentWidget();
  // The filter sits only on a plain Qt parent; a parent control calls ParentFontChanged itself. On
  // a change of parent the old host must lose the filter, or its font changes would still arrive
  // here.
  if (Host != FFontHost) {
    if (FFontHost) FFontHost->removeEventFilter(this);
    FFontHost = Host;
    if (Host) Host->installEventFilter(this);
  }
  HostFontChanged();
  // A control that joins a parent takes over the parent's present look at once. Each of these
  // calls does nothing if the matching Parent property is off.
  if (TControl* P = Parent()) {
    ParentFontChanged(P->Font());
    ParentColorChanged(P->Color());
    ParentShowHintChanged(P->ShowHint());
    if (FAlign != TAlign::alNone) P->AlignControls();
  }
}

// ---------------------------------------------------------------------------
// Appearance
// ---------------------------------------------------------------------------

void TControl::SetVisible(bool Value) {
  // The wish is stored even when Qt is not told of it below. SetParent later passes FVisible to
  // setVisible, once there is a parent.
  FVisible = Value;
  // A control without a parent is no window of its own; forms show themselves.
  if (parentWidget() || !Value || ShowsAsWindow()) setVisible(Value);
  if (FAlign != TAlign::alNone) RequestParentAlign();
}

void TControl::SetEnabled(bool Value) { setEnabled(Value); }

// The focus may sit in the Qt widget that FocusTarget names, not in the control's own widget, so
// both are asked.
bool TControl::Focused() const {
  auto* Self = const_cast<TControl*>(this);
  return hasFocus() || Self->FocusTarget()->hasFocus();
}

// Turns the control into a frameless top-level window that does not take the focus from where the
// user works. With PointerThrough, mouse input passes to what lies beneath. Qt hides a widget when
// its window flags change, so showing it is left to the caller.
void TControl::SetFloatingWindow(bool PointerThrough) {
  FFloating = true;
  if (parentWidget()) SetParent(nullptr);
  Qt::WindowFlags Flags = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
  if (PointerThrough) Flags |= Qt::WindowTransparentForInput;
  setWindowFlags(Flags);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_X11DoNotAcceptFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents, PointerThrough);
  setFocusPolicy(Qt::NoFocus);
}

// An empty polygon removes the mask and makes the widget rectangular again. With the odd-even
// rule, an area that the outline encloses twice becomes a hole.
void SetWidgetRegion(QWidget* Widget, std::span<const TPoint> Polygon) {
  if (Polygon.empty()) {
    Widget->clearMask();
    return;
  }
  QPolygon P;
  for (const TPoint& Pt : Polygon) P << QPoint(Pt.X, Pt.Y);
  Widget->setMask(QRegion(P, Qt::OddEvenFill));
}

void TControl::SetWindowRegion(std::span<const TPoint> Polygon) { SetWidgetRegion(this, Polygon); }

QImage GrabAtRatio(QWidget* Widget, double Ratio) {
  if (!Widget) throw Exception(u"GrabAtRatio: no widget");
  // Written as a negated range test so that NaN is refused too: every comparison with NaN is
  // false, and a plain test for too small or too large would let it through.
  if (!(Ratio >= MinPictureRatio && Ratio <= MaxPictureRatio))
    throw Exception(Utf8ToWide("GrabAtRatio: the pixel ratio " + std::to_string(Ratio) + " is outside " +
                               std::to_string(int(MinPictureRatio)) + " to " + std::to_string(int(MaxPictureRatio))));
  // as grab() does for the widget's own screen, at the ratio asked for
  QImage Picture((QSizeF(Widget->size()) * Ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  // With the ratio set, drawing keeps using widget coordinates while the image holds more pixels:
  // a widget of 100 by 40 at ratio 1.5 gives an image of 150 by 60.
  Picture.setDevicePixelRatio(Ratio);
  // A new QImage has undefined contents. Places that the widget does not paint must come out
  // transparent.
  Picture.fill(Qt::transparent);
  Widget->render(&Picture, QPoint(), QRegion(Widget->rect()), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  return Picture;
}

void TControl::SetCaption(const WideString& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  CaptionChanged();
}

void TControl::SetColor(TColor Value) {
  // A colour set from outside ends following the parent, even if it equals the present one, so
  // this comes before the early return. ParentColorChanged raises FFollowingParent to keep the
  // link.
  if (!FFollowingParent) FParentColor = false;
  if (Value == FColor) return;
  FColor = Value;
  ColorChanged();
}

void TControl::SetParentColor(bool Value) {
  FParentColor = Value;
  if (Value)
    if (TControl* P = Parent()) ParentColorChanged(P->Color());
}

void TControl::ParentColorChanged(TColor Source) {
  if (!FParentColor) return;
  FFollowingParent = true;
  SetColor(Source);
  FFollowingParent = false;
}

// The colour travels down the tree: each child that follows its parent sets it through SetColor
// and so arrives here for its own children. A child with a colour of its own stops it.
void TControl::ColorChanged() {
  ApplyColor();
  for (int I = 0, N = ControlCount(); I < N; ++I) Controls(I)->ParentColorChanged(FColor);
  Invalidate();
}

// Switching the link on fetches the font at once, from the parent control or else from the plain
// Qt host. Switching it off leaves the present font as it is.
void TControl::SetParentFont(bool Value) {
  FParentFont = Value;
  if (!Value) return;
  if (TControl* P = Parent()) ParentFontChanged(P->Font());
  else HostFontChanged();
}

void TControl::ParentFontChanged(const TFont* Source) {
  if (!FParentFont) return;
  FFollowingParent = true;
  // Assigning a different font reports back through OnChange into FontChanged. The flag around the
  // call is what keeps FParentFont set there.
  FFont->Assign(Source);
  FFollowingParent = false;
}

void TControl::HostFontChanged() {
  if (!FParentFont || !FFontHost) return;
  FFollowingParent = true;
  FFont->AssignQFont(FFontHost->font());
  FFollowingParent = false;
}

// Only watches: the event goes on to the host as usual. This is how a font change in a plain Qt
// parent reaches the control without that parent knowing of it.
bool TControl::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FFontHost && Event->type() == QEvent::FontChange && !IsDestroying())
    Guarded([this] { HostFontChanged(); });
  return QWidget::eventFilter(Watched, Event);
}

void TControl::FontChanged() {
  if (!FFollowingParent) FParentFont = false;
  ApplyFont();
  for (int I = 0, N = ControlCount(); I < N; ++I) Controls(I)->ParentFontChanged(FFont.get());
  Invalidate();
}

void TControl::ApplyFont() {
  setFont(FFont->ToQFont());
  QPalette P = palette();
  // Qt keeps the font colour apart from the font, in the palette. Styles read text colour from
  // different roles for labels, entry fields and buttons, so all three are set.
  const QColor C = ColorToQColor(FFont->Color());
  P.setColor(QPalette::WindowText, C);
  P.setColor(QPalette::Text, C);
  P.setColor(QPalette::ButtonText, C);
  setPalette(P);
}

void TControl::ApplyColor() {
  QPalette P = palette();
  P.setColor(backgroundRole(), ColorToQColor(FColor));
  setPalette(P);
  // An opaque control paints its whole area itself, so filling the background first would be
  // wasted and could flicker. SetControlStyle must keep to the same rule.
  setAutoFillBackground(!FControlStyle.Contains(CS::csOpaque));
}

void TControl::SetHint(const WideString& Value) {
  FHint = Value;
  ApplyHint();
}

// Has no early return for an equal value, since the call also ends the link to the parent when it
// comes from outside. The value then goes down to children that follow their parent.
void TControl::SetShowHint(bool Value) {
  if (!FFollowingParent) FParentShowHint = false;
  FShowHint = Value;
  ApplyHint();
  for (int I = 0, N = ControlCount(); I < N; ++I) Controls(I)->ParentShowHintChanged(Value);
}

void TControl::SetParentShowHint(bool Value) {
  FParentShowHint = Value;
  if (Value)
    if (TControl* P = Parent()) ParentShowHintChanged(P->ShowHint());
}

void TControl::ParentShowHintChanged(bool Source) {
  if (!FParentShowHint) return;
  FFollowingParent = true;
  SetShowHint(Source);
  FFollowingParent = false;
}

void TControl::ApplyHint() {
  // The part before '|' is the short hint that tooltips show.
  const WideString Short = FHint.substr(0, FHint.find(u'|'));
  // With the hint "Save|Writes the file" the tooltip shows "Save". Without a '|' the search gives
  // npos and substr takes the whole text. An empty string switches Qt's own tooltip off.
  setToolTip(FShowHint ? QString::fromStdU16String(Short) : QString());
}

void TControl::SetPopupMenu(TCustomPopupMenu* Value) {
  if (Value == FPopupMenu) return;
  // The control does not own the menu. It asks to be told of the menu's end, and Notification then
  // clears the pointer; the request to the former menu is withdrawn first.
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = Value;
  if (Value) Value->FreeNotification(this);
}

void TControl::SetTabStop(bool Value) {
  FTabStop = Value;
  QWidget* Target = FocusTarget();
  // A wrapped Qt widget still takes focus on click, as an edit box must. A control that paints
  // itself is reached by Tab only, as a tool button is: a press on it leaves the focus where
  // the user is working.
  if (Target == this) setFocusPolicy(Value ? Qt::TabFocus : Qt::NoFocus);
  else Target->setFocusPolicy(Value ? Qt::StrongFocus : Qt::ClickFocus);
}

void TControl::SetTabOrder(int Value) {
  // -1 means no place in the tab order, and anything lower is treated the same.
  FTabOrder = std::max(Value, -1);
  ApplyTabOrder();
}

// Rebuilds the chain for all siblings, not just for this control, since Qt stores only who follows
// whom. Siblings with a negative order are left out.
void TControl::ApplyTabOrder() {
  QWidget* P = parentWidget();
  if (!P) return;
  std::vector<TControl*> Chain;
  for (QObject* O : P->children())
    if (auto* C = dynamic_cast<TControl*>(O); C && C->FTabOrder >= 0 && !C->IsDestroying()) Chain.push_back(C);
  // The stable sort keeps controls with equal order in child order.
  std::stable_sort(Chain.begin(), Chain.end(), [](TControl* A, TControl* B) { return A->FTabOrder < B->FTabOrder; });
  // Links run from first to last, as each call puts the second widget right after the first.
  // Orders 0, 1 and 2 give the pairs 0-1 and 1-2; linking the later pair first could tear it apart
  // again.
  for (size_t I = 1; I < Chain.size(); ++I) QWidget::setTabOrder(Chain[I - 1]->FocusTarget(), Chain[I]->FocusTarget());
}

void TControl::SetControlStyle(TControlStyle Value) {
  FControlStyle = Value;
  setAttribute(Qt::WA_OpaquePaintEvent, Value.Contains(CS::csOpaque));
  setAutoFillBackground(!Value.Contains(CS::csOpaque));
}

void TControl::PreferredSizeChanged() { updateGeometry(); }

static QSizePolicy::Policy ToQtPolicy(TSizePolicy P) {
  switch (P) {
    case TSizePolicy::spFixed: return QSizePolicy::Fixed;
    case TSizePolicy::spExpanding: return QSizePolicy::Expanding;
    case TSizePolicy::spPreferred: break;
  }
  return QSizePolicy::Preferred;
}

void TControl::SetSizePolicy(TSizePolicy Horizontal, TSizePolicy Vertical) {
  setSizePolicy(ToQtPolicy(Horizontal), ToQtPolicy(Vertical));
}

// Width and height are decided apart, a negative value meaning no preference. A preferred size of
// 80 by -1 over Qt's hint of 20 by 25 gives 80 by 25.
QSize TControl::sizeHint() const {
  const TSize S = PreferredSize();
  const QSize Base = QWidget::sizeHint();
  return {S.cx >= 0 ? S.cx : Base.width(), S.cy >= 0 ? S.cy : Base.height()};
}

QSize TControl::minimumSizeHint() const {
  const TSize S = MinimumPreferredSize();
  const QSize Base = QWidget::minimumSizeHint();
  return {S.cx >= 0 ? S.cx : Base.width(), S.cy >= 0 ? S.cy : Base.height()};
}

// Only queues a paint, so several calls in a row end in one paint event. Repaint paints before it
// returns.
void TControl::Invalidate() { update(); }

void TControl::InvalidateRect(const TRect& R, bool Erase) {
  if (R.IsEmpty()) return;
  update(QRect(R.Left, R.Top, R.Width(), R.Height()));
}

void TControl::Repaint() { repaint(); }

// ---------------------------------------------------------------------------
// Window creation
// ---------------------------------------------------------------------------

void TControl::HandleNeeded() {
  if (FHandleAllocated) return;
  // Parents come first, so CreateWnd of a child can count on its parent having gone through its
  // own.
  if (TControl* P = Parent()) P->HandleNeeded();
  // Set before CreateWnd, because creating the window can itself raise Show or WinIdChange events
  // that call back into HandleNeeded.
  FHandleAllocated = true;
  CreateWnd();
}

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------

void TControl::ReportException(const std::exception& E) noexcept {
  // The function is noexcept, so an exception from the handler itself would end the program. It is
  // swallowed instead.
  try {
    Application()->HandleException(E, this);
  } catch (...) {
  }
}

bool TControl::event(QEvent* Event) {
  if (IsDestroying()) return QWidget::event(Event);
  switch (Event->type()) {
    case QEvent::Show:
      if (!FHandleAllocated) Guarded([this] { HandleNeeded(); });
      if (isWindow() && !Event->spontaneous()) FVisible = true;
      break;
    case QEvent::Hide:
      if (isWindow() && !Event->spontaneous()) FVisible = false;
      break;
    case QEvent::WinIdChange:
      if (!FHandleAllocated) Guarded([this] { HandleNeeded(); });
      break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent: {
      const bool Now = Event->type() == QEvent::ShowToParent;
      if (Now != FVisible) {
        FVisible = Now;
        if (FAlign != TAlign::alNone) Guarded([this] { RequestParentAlign(); });
      }
      break;
    }
    case QEvent::ParentChange:
      Guarded([this] { ParentChanged(); });
      break;
    case QEvent::EnabledChange:
      Guarded([this] { EnabledChanged(); });
      break;
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
      Guarded([this] { PaletteChanged(); });
      break;
    case QEvent::ToolTip: {
      bool Handled = !Application()->ShowHint();
      if (!Handled) {
        const QPoint P = static_cast<QHelpEvent*>(Event)->pos();
        Guarded([&] { Handled = ShowControlHint(this, {P.x(), P.y()}); });
      }
      if (Handled) {
        Event->accept();
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QWidget::event(Event);
}

void TControl::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  if (!IsDestroying()) Guarded([this] { SizeChanged(); });
}

bool TControl::MouseOutsideDropped(const QMouseEvent* Event) const {
  // Without capture a control only hears of the pointer while it is over the control.
  return !FControlStyle.Contains(CS::csCaptureMouse) && !rect().contains(Event->position().toPoint());
}

void TControl::mousePressEvent(QMouseEvent* Event) {
  // An accepted event ends here. Otherwise Qt would offer the press to the parent widget, which
  // would see a click that was not meant for it.
  Event->accept();
  TMouseButton B;
  if (IsDestroying() || !MouseButtonFromQt(Event->button(), B)) return;
  const QPoint P = Event->position().toPoint();
  FPressedInside = true;
  // A click needs its press on this control. The flag remembers that until the left button comes
  // up.
  if (B == TMouseButton::mbLeft && FControlStyle.Contains(CS::csClickEvents)) FClicked = true;
  Guarded([&] { MouseDown(B, ShiftStateFromQt(Event->modifiers(), Event->buttons()), P.x(), P.y()); });
}

void TControl::mouseDoubleClickEvent(QMouseEvent* Event) {
  Event->accept();
  // Without csDoubleClicks the second press is an ordinary one, so fast clicking gives a Click for
  // each press.
  if (!FControlStyle.Contains(CS::csDoubleClicks)) return mousePressEvent(Event);
  TMouseButton B;
  if (IsDestroying() || !MouseButtonFromQt(Event->button(), B)) return;
  const QPoint P = Event->position().toPoint();
  QPointer<QWidget> Alive(this);
  FPressedInside = true;
  Guarded([&] {
    // FClicked is not set on this path, so the release that ends a double click brings MouseUp but
    // no second Click. DblClick may destroy the control, hence the test before MouseDown.
    if (B == TMouseButton::mbLeft) DblClick();
    if (!Alive) return;
    TShiftState S = ShiftStateFromQt(Event->modifiers(), Event->buttons());
    S.Include(TShiftStateFlag::ssDouble);
    MouseDown(B, S, P.x(), P.y());
  });
}

void TControl::mouseMoveEvent(QMouseEvent* Event) {
  Event->accept();
  // While a button is held, Qt keeps sending moves to the pressed widget even outside it. Controls
  // without csCaptureMouse do not get those.
  if (IsDestroying() || (Event->buttons() != Qt::NoButton && MouseOutsideDropped(Event))) return;
  const QPoint P = Event->position().toPoint();
  Guarded([&] { MouseMove(ShiftStateFromQt(Event->modifiers(), Event->buttons()), P.x(), P.y()); });
}

void TControl::mouseReleaseEvent(QMouseEvent* Event) {
  Event->accept();
  TMouseButton B;
  if (IsDestroying() || !MouseButtonFromQt(Event->button(), B)) return;
  const QPoint P = Event->position().toPoint();
  const bool Inside = rect().contains(P);
  const bool Clicked = FClicked && B == TMouseButton::mbLeft;
  // Cleared before any handler runs, so a handler that opens a dialog with an event loop of its
  // own leaves no half-finished click behind.
  if (B == TMouseButton::mbLeft) FClicked = false;
  // On a release, buttons() holds the buttons still down. The press is over only when the last one
  // is up.
  if (Event->buttons() == Qt::NoButton) FPressedInside = false;
  // Comes after the flags are reset, so that a release dropped for lack of capture still ends the
  // press.
  if (MouseOutsideDropped(Event)) return;
  QPointer<QWidget> Alive(this);
  Guarded([&] {
    // Click comes before MouseUp, and only if the pointer is still inside: dragging off the
    // control before letting go cancels the click.
    if (Clicked && Inside) Click();
    if (Alive) MouseUp(B, ShiftStateFromQt(Event->modifiers(), Event->buttons()), P.x(), P.y());
  });
}

void TControl::wheelEvent(QWheelEvent* Event) {
  if (IsDestroying()) return;
  bool Handled = false;
  const QPoint G = Event->globalPosition().toPoint();
  const int Delta = Event->angleDelta().y();
  // A purely horizontal turn has no vertical delta. It stays unhandled and goes to the parent.
  if (Delta != 0)
    Guarded([&] { Handled = MouseWheel(ShiftStateFromQt(Event->modifiers(), Event->buttons()), Delta, {G.x(), G.y()}); });
  Event->setAccepted(Handled);  // an unhandled turn goes on to the parent
}

// The event handler has the first say. If it leaves the turn unhandled, the sign picks the
// direction: negative is down, towards the user.
bool TControl::MouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool Handled = false;
  OnMouseWheel(this, Shift, WheelDelta, MousePos, Handled);
  if (!Handled) Handled = WheelDelta < 0 ? MouseWheelDown(Shift, MousePos) : MouseWheelUp(Shift, MousePos);
  return Handled;
}

void TControl::keyPressEvent(QKeyEvent* Event) {
  Event->accept();
  if (IsDestroying()) return;
  Guarded([&] {
    QPointer<QWidget> Alive(this);
    uint16_t Key = QtKeyToVirtualKey(Event->key(), Event->modifiers() & Qt::KeypadModifier);
    // A key with a virtual key code gives KeyDown, and one that yields text also gives KeyPress,
    // in that order. KeyDown may destroy the control, so KeyPress checks first.
    if (Key) KeyDown(Key, ShiftStateFromQt(Event->modifiers()));
    const QString Text = Event->text();
    if (Alive && !Text.isEmpty()) {
      char16_t C = Text.at(0).unicode();
      KeyPress(C);
    }
  });
}

void TControl::focusInEvent(QFocusEvent* Event) {
  QWidget::focusInEvent(Event);
  const bool Restored = Event->reason() == Qt::PopupFocusReason || Event->reason() == Qt::ActiveWindowFocusReason;
  if (IsDestroying()) return;
  const QPointer<QWidget> Alive(this);
  FTakingFocus = true;
  Guarded([&] { DoEnter(Restored); });
  if (Alive) FTakingFocus = false;
}

void TControl::focusOutEvent(QFocusEvent* Event) {
  QWidget::focusOutEvent(Event);
  const bool Temporary = Event->reason() == Qt::PopupFocusReason || Event->reason() == Qt::ActiveWindowFocusReason;
  if (!IsDestroying()) Guarded([&] { DoExit(Temporary); });
}

void TControl::keyReleaseEvent(QKeyEvent* Event) {
  Event->accept();
  if (IsDestroying()) return;
  Guarded([&] {
    uint16_t Key = QtKeyToVirtualKey(Event->key(), Event->modifiers() & Qt::KeypadModifier);
    if (Key) KeyUp(Key, ShiftStateFromQt(Event->modifiers()));
  });
}

void TControl::contextMenuEvent(QContextMenuEvent* Event) {
  if (IsDestroying()) return;
  bool Handled = false;
  Guarded([&] { DoContextPopup({Event->pos().x(), Event->pos().y()}, Handled); });
  Event->setAccepted(Handled);
}

void TControl::enterEvent(QEnterEvent* Event) {
  QWidget::enterEvent(Event);
  if (!IsDestroying()) Guarded([this] { MouseEnter(); });
}

void TControl::leaveEvent(QEvent* Event) {
  QWidget::leaveEvent(Event);
  if (!IsDestroying()) Guarded([this] { MouseLeave(); });
}

void TControl::childEvent(QChildEvent* Event) {
  QWidget::childEvent(Event);
  // A child control that left (or died) frees its place among the aligned ones.
  if (Event->removed() && !IsDestroying()) Guarded([this] { AlignControls(); });
}

void TControl::Click() { OnClick(this); }
void TControl::DblClick() { OnDblClick(this); }
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) { OnMouseDown(this, Button, Shift, X, Y); }
void TControl::MouseMove(TShiftState Shift, int X, int Y) { OnMouseMove(this, Shift, X, Y); }
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) { OnMouseUp(this, Button, Shift, X, Y); }
void TControl::MouseEnter() { OnMouseEnter(this); }
void TControl::MouseLeave() { OnMouseLeave(this); }
void TControl::KeyDown(uint16_t& Key, TShiftState Shift) { OnKeyDown(this, Key, Shift); }
void TControl::KeyUp(uint16_t& Key, TShiftState Shift) { OnKeyUp(this, Key, Shift); }
void TControl::KeyPress(char16_t& Key) { OnKeyPress(this, Key); }

void TControl::DoContextPopup(TPoint MousePos, bool& Handled) {
  // The handler may show something of its own and set Handled, which keeps the assigned menu
  // closed. With neither a handler's answer nor a menu, the event stays unaccepted and Qt offers
  // it to the parent.
  OnContextPopup(this, MousePos, Handled);
  if (Handled || !FPopupMenu) return;
  Handled = true;
  // The position arrives in client coordinates while the menu opens at screen coordinates.
  const TPoint S = ClientToScreen(MousePos);
  FPopupMenu->SetPopupComponent(this);
  FPopupMenu->Popup(S.X, S.Y);
}

TPoint GetCursorPos() {
  const QPoint P = QCursor::pos();
  return {P.x(), P.y()};
}

bool MouseButtonHeld(TMouseButton Button) {
  const Qt::MouseButton B = Button == TMouseButton::mbLeft    ? Qt::LeftButton
                            : Button == TMouseButton::mbRight ? Qt::RightButton
                                                              : Qt::MiddleButton;
  return QGuiApplication::mouseButtons().testFlag(B);
}

TRect ParentWindowRect(const TControl* Control) {
  const QRect R = Control->window()->frameGeometry();
  return Bounds(R.x(), R.y(), R.width(), R.height());
}

// Starts at the innermost widget under the point and goes outwards. A plain Qt widget inside a
// control leads to that control, and with EnabledOnly a disabled control leads to the nearest
// enabled one around it.
TControl* FindControlAtPos(TPoint ScreenPos, bool EnabledOnly) {
  for (QWidget* W = QApplication::widgetAt(ScreenPos.X, ScreenPos.Y); W; W = W->parentWidget())
    if (auto* C = dynamic_cast<TControl*>(W); C && !C->IsDestroying() && (!EnabledOnly || C->isEnabled())) return C;
  return nullptr;
}

// The cast picks the overload for QWidget; without it the function would call itself without end.
TTopWindow* TopWindowOf(const TControl* Control) { return TopWindowOf(static_cast<const QWidget*>(Control)); }

TControl* FindControlInWindow(TTopWindow* Window, const TClassInfo& Class) {
  // Windows are widgets underneath; the suite only ever had them from TopWindowOf.
  auto* Top = reinterpret_cast<QWidget*>(Window);
  if (!Top) return nullptr;
  // Searches depth first with its own stack: a control is tested before its children, and a whole
  // branch before the next sibling. The first match in that order is returned.
  std::vector<QWidget*> Pending{Top};
  while (!Pending.empty()) {
    QWidget* W = Pending.back();
    Pending.pop_back();
    if (auto* C = dynamic_cast<TControl*>(W); C && !C->IsDestroying() && C->InheritsFrom(Class)) return C;
    // Children pushed last to first come off first to last; windows of their own (dialogs,
    // popups, tips) are not part of this one.
    const QObjectList& Children = W->children();
    for (auto It = Children.rbegin(); It != Children.rend(); ++It)
      if (auto* Child = qobject_cast<QWidget*>(*It); Child && !Child->isWindow()) Pending.push_back(Child);
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Streaming
// ---------------------------------------------------------------------------

void TControl::SetParentComponent(TComponent* Value) {
  // A null parent detaches the control.
  if (!Value) return SetParent(nullptr);
  auto* P = As<TControl>(Value);
  if (!P) throw Exception(u"Control " + Name() + u" cannot be placed on " + Value->Name() + u" (a " + Value->ClassName() + u")");
  // This rule holds only on this path. SetParent does not look at csAcceptsControls, so code can
  // still place a control where a streamed one would be refused.
  if (!P->ControlStyle().Contains(CS::csAcceptsControls))
    throw Exception(u"Control " + P->Name() + u" (a " + P->ClassName() + u") does not accept child controls");
  SetParent(P);
}

void TControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (int I = 0, N = ControlCount(); I < N; ++I) {
    TControl* C = Controls(I);
    // Children with another owner, such as parts that a compound control made for itself, are not
    // passed on.
    if (C->Owner() == Root) Proc(C);
  }
}

// The order changed here is Qt's child list, which serves as stacking order, as index for Controls
// and as docking order within one alignment group.
void TControl::SetChildOrder(TComponent* Child, int Order) {
  auto* C = As<TControl>(Child);
  if (!C || C->parentWidget() != this) return;
  std::vector<TControl*> List;
  for (int I = 0, N = ControlCount(); I < N; ++I)
    if (Controls(I) != C) List.push_back(Controls(I));
  // The list is without C at this point, so an Order equal to its size puts C last. Moving D to 1
  // among A, B, C, D gives A, D, B, C; raising D, B and C in turn leaves just that order.
  Order = std::clamp(Order, 0, static_cast<int>(List.size()));
  List.insert(List.begin() + Order, C);
  // raise() moves a widget to the end of its parent's list: raise the tail in its new order.
  for (size_t I = static_cast<size_t>(Order); I < List.size(); ++I) List[I]->raise();
  // Controls docked on the same edge take their strips in child order, so their places may have
  // changed.
  AlignControls();
}

void TControl::SetName(const WideString& NewName) {
  // Decided before the name changes, as it compares the caption with the old name. A caption still
  // equal to the name was never given a text of its own and follows along; during loading it is
  // left alone.
  const bool Follow = FControlStyle.Contains(CS::csSetCaption) && !IsLoading() &&
                      !(Owner() && Owner()->IsLoading()) && FCaption == Name();
  TComponent::SetName(NewName);
  setObjectName(QString::fromStdU16String(NewName));
  if (Follow) SetCaption(NewName);
}

// Requests to align made during loading were only noted. Once the look is taken from the parent,
// the anchor base is set from the loaded bounds and the children are docked.
void TControl::Loaded() {
  TComponent::Loaded();
  if (TControl* P = Parent()) {
    ParentFontChanged(P->Font());
    ParentColorChanged(P->Color());
    ParentShowHintChanged(P->ShowHint());
  } else {
    HostFontChanged();
  }
  RememberAnchorBase();
  AlignControls();
}

void TControl::Notification(TComponent* Component, TOperation Operation) {
  TComponent::Notification(Component, Operation);
  // The menu is about to be destroyed, and a pointer kept here would dangle.
  if (Operation == TOperation::opRemove && Component == FPopupMenu) FPopupMenu = nullptr;
}

// ---------------------------------------------------------------------------
// Published properties
// ---------------------------------------------------------------------------

namespace {
// The full set of properties that a control can publish, built once on first use. Nothing is
// published by being listed here; classes copy the entries they want through PublishControlProps.
const TPropList& ControlPropTable() {
  static const TPropList Table = [] {
    TPropList L;
    // Range and StoredIf apply to the entry just before them. The StoredIf conditions hold back
    // colour, font and ShowHint while they follow the parent, as a stored value would break the
    // link when read back.
    TPropBuilder<TControl>(L)
        .Ord("Left", &TControl::Left, &TControl::SetLeft, std::nullopt)
        .Range(-MaxCoord, MaxCoord)
        .Ord("Top", &TControl::Top, &TControl::SetTop, std::nullopt)
        .Range(-MaxCoord, MaxCoord)
        .Ord("Width", &TControl::Width, &TControl::SetWidth, std::nullopt)
        .Range(-MaxCoord, MaxCoord)
        .Ord("Height", &TControl::Height, &TControl::SetHeight, std::nullopt)
        .Range(-MaxCoord, MaxCoord)
        .Ord("ClientWidth", &TControl::ClientWidth, &TControl::SetClientWidth, std::nullopt)
        .Range(-MaxCoord, MaxCoord)
        .Ord("ClientHeight", &TControl::ClientHeight, &TControl::SetClientHeight, std::nullopt)
        .Range(-MaxCoord, MaxCoord)
        .Ord("Align", &TControl::Align, &TControl::SetAlign, 0)
        .Ord("Anchors", &TControl::Anchors, &TControl::SetAnchors,
             TAnchors{TAnchorKind::akLeft, TAnchorKind::akTop}.Bits())
        .Str("Caption", &TControl::Caption, &TControl::SetCaption)
        .Color("Color", &TControl::Color, &TControl::SetColor, clBtnFace)
        .StoredIf([](const TControl* C) { return !C->ParentColor(); })
        .Ord("DoubleBuffered", &TControl::DoubleBuffered, &TControl::SetDoubleBuffered, 0)
        .Ord("Enabled", &TControl::Enabled, &TControl::SetEnabled, 1)
        .Sub("Font", &TControl::Font)
        .StoredIf([](const TControl* C) { return !C->ParentFont(); })
        .Str("Hint", &TControl::Hint, &TControl::SetHint)
        .Ord("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, 1)
        .Ord("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, 1)
        .Ord("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, 1)
        .Ref("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
        .Ord("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, 0)
        .StoredIf([](const TControl* C) { return !C->ParentShowHint(); })
        .Ord("TabOrder", &TControl::TabOrder, &TControl::SetTabOrder, -1)
        .Ord("TabStop", &TControl::TabStop, &TControl::SetTabStop, 0)
        .Ord("Visible", &TControl::Visible, &TControl::SetVisible, 1)
        .Event("OnClick", &TControl::OnClick)
        .Event("OnContextPopup", &TControl::OnContextPopup)
        .Event("OnDblClick", &TControl::OnDblClick)
        .Event("OnKeyDown", &TControl::OnKeyDown)
        .Event("OnKeyPress", &TControl::OnKeyPress)
        .Event("OnKeyUp", &TControl::OnKeyUp)
        .Event("OnMouseDown", &TControl::OnMouseDown)
        .Event("OnMouseEnter", &TControl::OnMouseEnter)
        .Event("OnMouseLeave", &TControl::OnMouseLeave)
        .Event("OnMouseMove", &TControl::OnMouseMove)
        .Event("OnMouseUp", &TControl::OnMouseUp)
        .Event("OnMouseWheel", &TControl::OnMouseWheel)
        .Event("OnResize", &TControl::OnResize);
    return L;
  }();
  return Table;
}
}  // namespace

// Appends copies of the named entries in the order given. ColorDefault matters only if "Color" is
// among the names.
void PublishControlProps(TPropList& List, std::initializer_list<const char*> Names, TColor ColorDefault) {
  const TPropList& Table = ControlPropTable();
  for (const char* Name : Names) {
    auto It = std::find_if(Table.begin(), Table.end(), [Name](const TPropInfo& P) { return P.Name == Name; });
    // A misspelt name fails here instead of silently leaving the property out.
    if (It == Table.end()) throw Exception(u"TControl publishes no property " + Ascii(Name));
    // An inherited entry of the same name is dropped first, so each name stays single and the
    // property moves to the end of the list.
    std::erase_if(List, [Name](const TPropInfo& P) { return P.Name == Name; });
    List.push_back(*It);
    // Changes only the copy in List; the shared table keeps its own default for other classes.
    if (It->Name == "Color") List.back().OrdDefault = ColorDefault;
  }
}

// The property must already be in the list, inherited or published, so this comes after Inherit
// and PublishControlProps. An unknown name throws.
void SetPropDefault(TPropList& List, const char* Name, int64_t Default) {
  for (TPropInfo& P : List)
    if (P.Name == Name) {
      P.OrdDefault = Default;
      return;
    }
  throw Exception(u"No property " + Ascii(Name) + u" to give a default");
}

// ---------------------------------------------------------------------------
// TCustomControl
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_COMPONENT(TCustomControl, TControl, nullptr)

TCustomControl::TCustomControl(TComponent* AOwner) : TControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {
  FCanvas->SetFont(Font());
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::FontChanged() {
  TControl::FontChanged();
  if (FCanvas) FCanvas->SetFont(Font());
}

namespace {
TPaintScope& InstalledPaintScope() {
  static TPaintScope Scope;
  return Scope;
}
}  // namespace

TPaintScope SetPaintScope(TPaintScope Scope) { return std::exchange(InstalledPaintScope(), std::move(Scope)); }

void PaintInScope(QWidget* Window, const std::function<void()>& Paint) {
  const TPaintScope& Scope = InstalledPaintScope();
  if (Scope) Scope(Window, Paint);
  else Paint();
}

void TCustomControl::paintEvent(QPaintEvent* Event) {
  if (IsDestroying()) return;
  QPainter P(this);
  const QRect R = Event->rect();
  TCanvasPainting Binding(*FCanvas, P, Bounds(R.x(), R.y(), R.width(), R.height()));
  FCanvas->SetFont(Font());
  FCanvas->Brush()->SetColor(Color());
  FCanvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  Guarded([this] { PaintInScope(this, [this] { Paint(); }); });
}

}  // namespace vesk
