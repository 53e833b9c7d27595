// Sections: placement · TTBXPopupWindow (layout, painting, input) · TTBPopupChain (loop,
// submenus, pointer, keys) · TTBXRootItem · TTBXPopupMenu.

#include <VeskRibbon/TBXPopup.h>

#include <VeskRibbon/TBXLists.h>

#include <VeskRibbon/Controls.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/Hints.h>
#include <VeskRibbon/Keys.h>
#include <VeskRibbon/TBXThemes.h>

#include <QEventLoop>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace vesk {

namespace {
// Runs popup menus as a chain of windows, the root menu first and each open submenu after its
// parent. Run shows the first window and spins a nested event loop; the windows pass pointer and
// key events to the chain, which finds the target, opens or closes submenus and ends the loop. The
// chosen item is not clicked inside the loop but returned, and the menu component clicks it once
// the windows are closed. FDone marks a chain that is closing, and a window's FChain is cleared
// before the chain hides it, so the hide is not reported back. Since handlers may destroy the
// menu, a shared alive flag is tested after each stage that can run them.
enum {
  SubmenuHoverDelay = 200,  // ms the pointer rests on a submenu item before it opens
  MinPopupWidth = 40,
  WheelStep = 3,  // items scrolled per wheel notch
};

bool OpensSubmenu(const TTBCustomItem* Item) {
  return (Item->ItemStyle() & tbisSubmenu) && !(Item->ItemStyle() & tbisCombo);
}

/// Selects V of View from the keyboard, coming from From (view client pixels, empty for
/// nowhere) downwards or upwards: a grid lands on its nearest cell at once.
void SelectByKey(TTBView* View, TTBItemViewer* V, const TRect& From, bool Forward) {
  if (!V) return;
  View->Select(V);
  if (View->Selected() == V) V->KeyEntered(From, Forward);
}
}  // namespace

// Run and OpenSubmenu call the returned class to create the window, so the item being opened
// decides which kind of window shows it.
TTBPopupWindowClass TTBCustomItem::GetPopupWindowClass() const { return PopupWindowClassOf<TTBXPopupWindow>(); }

// ---------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------

TPoint CalcPopupPosition(const TRect& Opener, TSize Size, const TRect& WorkArea, bool Submenu) {
  const int W = std::max(Size.cx, 0);
  const int H = std::max(Size.cy, 0);
  int X;
  int Y;
  if (!Submenu) {
    X = Opener.Left;
    Y = Opener.Bottom;
    // With a work area ending at 1000, an opener from 900 to 920 and a height of 200, 1120 is too
    // low, so the popup goes above, at 700.
    if (Y + H > WorkArea.Bottom) {
      // No room below: above the opener when it fits there, else on the roomier side.
      if (Opener.Top - H >= WorkArea.Top || Opener.Top - WorkArea.Top > WorkArea.Bottom - Opener.Bottom)
        Y = Opener.Top - H;
    }
    // Taller than the room on either side: it covers the opener rather than leave the area.
    Y = std::min(Y, WorkArea.Bottom - H);
    if (X + W > WorkArea.Right) X = WorkArea.Right - W;
  } else {
    X = Opener.Right;
    Y = Opener.Top;
    // Flips to the opener's left side when the right has no room, and if neither side fits, lies
    // against the right edge over the opener.
    if (X + W > WorkArea.Right) X = Opener.Left - W >= WorkArea.Left ? Opener.Left - W : WorkArea.Right - W;
    if (Y + H > WorkArea.Bottom) Y = WorkArea.Bottom - H;
  }
  // The left and top limits come last, so a popup larger than the work area loses its far end and
  // not its beginning.
  X = std::max(X, WorkArea.Left);
  Y = std::max(Y, WorkArea.Top);
  return {X, Y};
}

bool ShowViewerTooltip(QWidget* Window, const TTBView* View, TPoint Pos) {
  const TTBItemViewer* V = View ? View->ViewerFromPoint(Pos) : nullptr;
  WideString Text;
  TRect Part;
  if (V) {
    const TRect B = V->BoundsRect();
    Text = V->GetHintText(Pos.X - B.Left, Pos.Y - B.Top, Part);
    Part = Part.Offset(B.Left, B.Top);
  }
  const QPoint Global = Window->mapToGlobal(QPoint(Pos.X, Pos.Y));
  if (Text.empty()) {
    QToolTip::hideText();
    return false;
  }
  // In the look of the program's own hints where it names a window for them.
  if (ShowWindowHint(Window, Text, Part, {Global.x(), Global.y()})) return true;
  QToolTip::showText(Global, QString::fromStdU16String(Text), Window,
                     QRect(Part.Left, Part.Top, Part.Width(), Part.Height()));
  return true;
}

// ---------------------------------------------------------------------------
// TTBXPopupWindow
// ---------------------------------------------------------------------------

TTBXPopupWindow::TTBXPopupWindow(TTBPopupChain* AChain, TTBCustomItem* AItem, TTBView* AParentView)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint), FChain(AChain), FCanvas(std::make_unique<TCanvas>()) {
  // Qt no longer erases the background before a paint, so paintEvent has to cover the window
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  FView = std::make_unique<TTBView>(this, AItem, AParentView, true);
  AddThemeNotification(this);
}

TTBXPopupWindow::~TTBXPopupWindow() {
  // Undone in reverse order of construction: no theme change can arrive once the view is gone.
  RemoveThemeNotification(this);
  FView.reset();
}

void TTBXPopupWindow::ThemeChanged(int Step) {
  if (Step == tcsColorsChanged) {
    update();
    return;
  }
  // The new theme is current from the second step; its borders and item sizes may differ.
  if (Step != tcsChanged || !isVisible()) return;
  GuardEvent(nullptr, [&] {
    const QPoint TopLeft = pos();
    UpdateSize(FWorkArea);
    if (!FWorkArea.IsEmpty()) {
      // Grown past the work area's edge: moved back onto it.
      const int X = std::max(FWorkArea.Left, std::min(TopLeft.x(), FWorkArea.Right - width()));
      const int Y = std::max(FWorkArea.Top, std::min(TopLeft.y(), FWorkArea.Bottom - height()));
      if (X != TopLeft.x() || Y != TopLeft.y()) move(X, Y);
    }
    update();
  });
}

bool TTBXPopupWindow::event(QEvent* Event) {
  if (Event->type() == QEvent::ToolTip) {
    const QPoint P = static_cast<QHelpEvent*>(Event)->pos();
    bool Shown = false;
    GuardEvent(nullptr, [&] { Shown = ShowViewerTooltip(this, FView.get(), {P.x(), P.y()}); });
    if (!Shown) Event->ignore();
    // The event counts as dealt with either way; ignoring it tells Qt that no tip was shown.
    return true;
  }
  return QWidget::event(Event);
}

// The one value cy serves all four sides. A negative one counts as 0, and without a theme the
// border is 2.
int TTBXPopupWindow::Border() const {
  const TTBXTheme* Theme = CurrentTheme();
  return Theme ? std::max(Theme->QueryViewBorder(FView->ViewKind()).cy, 0) : 2;
}

void TTBXPopupWindow::UpdateSize(const TRect& WorkArea) {
  FWorkArea = WorkArea;
  const int B = Border();
  const TSize Content = FView->UpdatePositions({B, B - FScroll});
  FContentHeight = Content.cy;
  int H = Content.cy + 2 * B;
  if (!WorkArea.IsEmpty()) H = std::min(H, WorkArea.Height());
  int W = std::max(Content.cx + 2 * B, int(MinPopupWidth));
  int ItemsWidth = 0;  // as wide as the widest item
  if (W < FMinWidth) {
    // The items stretch to the wider window.
    W = FMinWidth;
    ItemsWidth = W - 2 * B;
    FView->UpdatePositions({B, B - FScroll}, ItemsWidth);
  }
  // The scroll may not leave a gap below the last item once the window grows.
  const int MaxScroll = std::max(0, Content.cy + 2 * B - H);
  if (FScroll > MaxScroll) {
    FScroll = MaxScroll;
    FView->UpdatePositions({B, B - FScroll}, ItemsWidth);
  }
  resize(W, std::max(H, 2 * B + 1));
}

void TTBXPopupWindow::PopupAt(const TRect& Opener, bool Submenu) {
  const TRect WorkArea = MonitorWorkArea({Opener.Left, Opener.Bottom});
  FMinWidth = FAtLeastOpenerWide ? std::clamp(Opener.Width(), 0, std::max(0, WorkArea.Width())) : 0;
  UpdateSize(WorkArea);
  const TPoint P = CalcPopupPosition(Opener, {width(), height()}, WorkArea, Submenu);
  move(P.X, P.Y);
  show();
}

// A positive DY moves towards the end of the menu, so the items shift the other way: going from 20
// to 50 moves the view by -30. At either limit nothing is repainted.
void TTBXPopupWindow::ScrollBy(int DY) {
  const int B = Border();
  const int MaxScroll = std::max(0, FContentHeight + 2 * B - height());
  const int NewScroll = std::clamp(FScroll + DY, 0, MaxScroll);
  if (NewScroll == FScroll) return;
  FView->ScrollBy(FScroll - NewScroll);
  FScroll = NewScroll;
  update();
}

void TTBXPopupWindow::ScrollIntoView(TTBItemViewer* Viewer) {
  if (!Viewer) return;
  const int B = Border();
  const TRect R = Viewer->BoundsRect();
  if (R.Top < B) ScrollBy(R.Top - B);
  else if (R.Bottom > height() - B) ScrollBy(R.Bottom - (height() - B));
}

void TTBXPopupWindow::SetWindowRegion(const std::vector<TPoint>& Polygon) { SetWidgetRegion(this, Polygon); }

void TTBXPopupWindow::HostInvalidate(const TRect& R) { update(QRect(R.Left, R.Top, R.Width(), R.Height())); }

void TTBXPopupWindow::HostResize() {
  if (!Item() || FView->ViewerCount() == 0) {
    // What the window showed is gone: close it (and what it opened).
    if (FChain) GuardEvent(nullptr, [&] { FChain->WindowHidden(this); });
    return;
  }
  // Uses the work area remembered from the last measuring, and leaves the window where it is.
  UpdateSize(FWorkArea);
  update();
}

TPoint TTBXPopupWindow::HostClientToScreen(TPoint P) const {
  const QPoint G = mapToGlobal(QPoint(P.X, P.Y));
  return {G.x(), G.y()};
}

void TTBXPopupWindow::paintEvent(QPaintEvent* Event) {
  QPainter P(this);
  const QRect C = Event->rect();
  const TRect Clip = Bounds(C.x(), C.y(), C.width(), C.height());
  GuardEvent(nullptr, [&] { PaintInScope(this, [&] {
    TCanvasPainting Painting(*FCanvas, P, Clip);
    TTBXTheme* Theme = CurrentTheme();
    if (!Theme) {
      P.fillRect(rect(), Qt::white);
      return;
    }
    Theme->DrawPopupFrame(FCanvas.get(), Rect(0, 0, width(), height()));
    const int B = Border();
    const TRect Inner = Rect(B, B, width() - B, height() - B);
    P.setClipRect(QRect(Inner.Left, Inner.Top, Inner.Width(), Inner.Height()), Qt::IntersectClip);
    FView->DrawSubitems(FCanvas.get(), IntersectRect(Clip, Inner));
  }); });
}

void TTBXPopupWindow::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  GuardEvent(nullptr, [&] { SizeChanged(width(), height()); });
}

static TPoint GlobalPos(const QMouseEvent* E) {
  const QPoint G = E->globalPosition().toPoint();
  return {G.x(), G.y()};
}

void TTBXPopupWindow::mousePressEvent(QMouseEvent* Event) {
  // Positions go to the chain in screen coordinates, because the window that receives the event
  // need not be the one under the pointer.
  if (FChain) GuardEvent(nullptr, [&] { FChain->PointerPressed(GlobalPos(Event)); });
}

// Qt sends the second press of a quick pair as a double click. Without this the chain would see no
// press and ignore the release that follows.
void TTBXPopupWindow::mouseDoubleClickEvent(QMouseEvent* Event) { mousePressEvent(Event); }

void TTBXPopupWindow::mouseReleaseEvent(QMouseEvent* Event) {
  if (FChain) GuardEvent(nullptr, [&] { FChain->PointerReleased(GlobalPos(Event)); });
}

void TTBXPopupWindow::mouseMoveEvent(QMouseEvent* Event) {
  if (FChain) GuardEvent(nullptr, [&] { FChain->PointerMoved(GlobalPos(Event)); });
}

// The item under the pointer gets the wheel first, so a list can scroll its rows. Otherwise an
// overlong menu moves by three times the height of its first item, such as 66 pixels for 22.
void TTBXPopupWindow::wheelEvent(QWheelEvent* Event) {
  GuardEvent(nullptr, [&] {
    const QPoint L = Event->position().toPoint();
    const int Delta = Event->angleDelta().y();
    if (TTBItemViewer* V = FView->ViewerFromPoint({L.x(), L.y()})) {
      const TRect R = V->BoundsRect();
      if (V->MouseWheel(Delta, L.x() - R.Left, L.y() - R.Top)) return;
    }
    if (FView->ViewerCount() > 0 && FContentHeight + 2 * Border() > height()) {
      const int Step = FView->Viewers(0)->BoundsRect().Height() * WheelStep;
      ScrollBy(Delta > 0 ? -Step : (Delta < 0 ? Step : 0));
    }
  });
}

void TTBXPopupWindow::keyPressEvent(QKeyEvent* Event) {
  if (!FChain) return;
  GuardEvent(nullptr, [&] {
    const uint16_t Key = QtKeyToVirtualKey(Event->key(), Event->modifiers() & Qt::KeypadModifier);
    const QString Text = Event->text();
    // Passes on a single printable character for matching mnemonics; other keys give 0.
    const char16_t Char = Text.size() == 1 && Text[0].isPrint() ? static_cast<char16_t>(Text[0].unicode()) : 0;
    FChain->KeyPressed(Key, ShiftStateFromQt(Event->modifiers()), Char);
  });
}

void TTBXPopupWindow::hideEvent(QHideEvent* Event) {
  QWidget::hideEvent(Event);
  // Reports hides the chain did not start, such as Qt closing the popup. For its own hides the
  // chain has already cleared FChain.
  if (FChain) GuardEvent(nullptr, [&] { FChain->WindowHidden(this); });
}

// ---------------------------------------------------------------------------
// TTBPopupChain
// ---------------------------------------------------------------------------

TTBPopupChain::TTBPopupChain() : FWatch(TFreeWatch::Create(nullptr)), FHoverTimer(std::make_unique<QTimer>()) {
  // The item a menu's click chose may be destroyed between the click and its run.
  FWatch->OnFree = [this](TComponent* Gone) {
    if (Gone == FClicked) ClickedGone();
  };
  // Single shot, so each start gives one timeout, and starting it again on another item begins the
  // pause anew.
  FHoverTimer->setSingleShot(true);
  FHoverTimer->setInterval(SubmenuHoverDelay);
  QObject::connect(FHoverTimer.get(), &QTimer::timeout, [this] { GuardEvent(nullptr, [&] { HoverTimeout(); }); });
}

// Windows are still here if Run was left by an exception. Going from the last to the first, each
// is cut off from the chain before it is hidden, and its deletion is left to the event loop.
TTBPopupChain::~TTBPopupChain() {
  FHoverTimer->stop();
  FDone = true;
  while (!FWindows.empty()) {
    std::unique_ptr<TTBXPopupWindow> W = std::move(FWindows.back());
    FWindows.pop_back();
    W->FChain = nullptr;
    W->hide();
    W.release()->deleteLater();
  }
  // The handler captures this chain, so it must not outlast it.
  FWatch->OnFree = nullptr;
}

TTBCustomItem* TTBPopupChain::Run(TTBCustomItem* Root, const TRect& Opener, bool SelectFirst) {
  if (!Root) return nullptr;
  std::unique_ptr<TTBXPopupWindow> W = Root->GetPopupWindowClass()(this, Root, nullptr);
  if (W->View()->ViewerCount() == 0) {
    W->FChain = nullptr;
    return nullptr;  // nothing to show
  }
  FShowed = true;
  FWindows.push_back(std::move(W));
  TTBXPopupWindow* First = FWindows.back().get();
  First->PopupAt(Opener, false);
  if (SelectFirst) SelectByKey(First->View(), First->View()->NextSelectable(nullptr, true), {}, true);
  QEventLoop Loop;
  FLoop = &Loop;
  if (!FDone) Loop.exec();
  FLoop = nullptr;
  return FClicked;
}

int TTBPopupChain::IndexOf(const TTBXPopupWindow* Window) const {
  for (size_t I = 0; I < FWindows.size(); ++I)
    if (FWindows[I].get() == Window) return static_cast<int>(I);
  return -1;
}

// Searches from the deepest window back, since a submenu may lie over its parent.
TTBXPopupWindow* TTBPopupChain::WindowAt(TPoint Screen) const {
  for (size_t I = FWindows.size(); I-- > 0;) {
    TTBXPopupWindow* W = FWindows[I].get();
    if (W->isVisible() && W->geometry().contains(QPoint(Screen.X, Screen.Y))) return W;
  }
  return nullptr;
}

void TTBPopupChain::OpenSubmenu(TTBXPopupWindow* Window, TTBItemViewer* Viewer, bool SelectFirst) {
  const int I = IndexOf(Window);
  if (I < 0 || FDone || !Viewer) return;
  TTBView* View = Window->View();
  if (I + 1 < WindowCount() && Windows(I + 1)->Item() == Viewer->Item()) {
    if (SelectFirst) {
      TTBView* Sub = Windows(I + 1)->View();
      SelectByKey(Sub, Sub->NextSelectable(nullptr, true), {}, true);
    }
    return;
  }
  CloseAfter(Window);
  std::unique_ptr<TTBXPopupWindow> W = Viewer->Item()->GetPopupWindowClass()(this, Viewer->Item(), View);
  if (W->View()->ViewerCount() == 0) {
    W->FChain = nullptr;
    return;
  }
  View->Select(Viewer);
  View->SetOpenViewer(Viewer);
  FWindows.push_back(std::move(W));
  TTBXPopupWindow* Sub = FWindows.back().get();
  Sub->PopupAt(Viewer->ScreenRect(), true);
  if (SelectFirst) SelectByKey(Sub->View(), Sub->View()->NextSelectable(nullptr, true), {}, true);
}

// Closes the windows below this one, deepest first, and keeps this one open.
void TTBPopupChain::CloseAfter(TTBXPopupWindow* Window) {
  const int I = IndexOf(Window);
  if (I < 0) return;
  while (WindowCount() > I + 1) {
    std::unique_ptr<TTBXPopupWindow> W = std::move(FWindows.back());
    FWindows.pop_back();
    // A pending hover must not keep pointers into a window that is about to be deleted.
    if (FHoverWindow == W.get()) FHoverWindow = nullptr, FHoverViewer = nullptr;
    W->FChain = nullptr;  // its hide is the chain's doing
    W->hide();
    // The window may be the one whose event handler runs now.
    W.release()->deleteLater();
  }
  Window->View()->SetOpenViewer(nullptr);
}

// FDone is set before anything is hidden, so calls that come back in during the closing return at
// once. The first call therefore decides the result.
void TTBPopupChain::CloseAll(TTBCustomItem* Clicked) {
  if (FDone) return;
  FDone = true;
  FHoverTimer->stop();
  if (Clicked) {
    FClicked = Clicked;
    // Watched from this moment, because the item may be destroyed before the caller gets to click
    // it.
    FWatch->Watch(Clicked);
  }
  if (!FWindows.empty()) {
    CloseAfter(FWindows.front().get());
    std::unique_ptr<TTBXPopupWindow> W = std::move(FWindows.front());
    FWindows.clear();
    W->FChain = nullptr;
    W->hide();
    W.release()->deleteLater();
  }
  ExitLoop();
}

// Way is 1 for Right and -1 for Left. Without FWalks the key does nothing and the menu stays open;
// otherwise the direction is kept for RunPopupChain to hand on.
void TTBPopupChain::WalkOut(int Way) {
  if (!FWalks) return;
  FWalked = Way;
  CloseAll(nullptr);
}

void TTBPopupChain::ExitLoop() {
  if (FLoop) FLoop->exit();
}

// Closing from the parent on removes the hidden window along with what it opened; with no parent
// the whole menu closes.
void TTBPopupChain::WindowHidden(TTBXPopupWindow* Window) {
  const int I = IndexOf(Window);
  if (I < 0 || FDone) return;
  if (I == 0) CloseAll(nullptr);
  else CloseAfter(Windows(I - 1));
}

void TTBPopupChain::ClickViewer(TTBItemViewer* Viewer) {
  // ClickClosesMenu lets an item refuse: a list with no row under the click keeps the menu open.
  if (!Viewer || !Viewer->IsAccessible() || !Viewer->ClickClosesMenu()) return;
  if (Viewer->Item()->ItemStyle() & tbisClicksTransparent) return;
  CloseAll(Viewer->Item());
}

// The keyboard route: a submenu opens with its first item selected, while combo items are clicked
// like plain ones.
void TTBPopupChain::ActivateViewer(TTBXPopupWindow* Window, TTBItemViewer* Viewer) {
  if (!Viewer || !Viewer->IsAccessible()) return;
  if (OpensSubmenu(Viewer->Item())) OpenSubmenu(Window, Viewer, true);
  else ClickViewer(Viewer);
}

void TTBPopupChain::HoverTimeout() {
  TTBXPopupWindow* W = FHoverWindow;
  TTBItemViewer* V = FHoverViewer;
  // Cleared before acting, so that nothing done below can find the old target again.
  FHoverWindow = nullptr;
  FHoverViewer = nullptr;
  // The order matters: the window is looked up by address before it is used, then the viewer in
  // that window. An item no longer selected is ignored.
  if (FDone || IndexOf(W) < 0 || W->View()->IndexOf(V) < 0 || W->View()->Selected() != V) return;
  if (OpensSubmenu(V->Item()) && !(V->Item()->ItemStyle() & tbisNoAutoOpen)) OpenSubmenu(W, V, false);
  else if (W->View()->OpenViewer() != V) CloseAfter(W);
}

TTBItemViewer* TTBPopupChain::DragViewer() const {
  if (!FDragViewer || FDone || IndexOf(FDragWindow) < 0 || FDragWindow->View()->IndexOf(FDragViewer) < 0) return nullptr;
  return FDragViewer->Dragging() ? FDragViewer : nullptr;
}

void TTBPopupChain::PointerMoved(TPoint Screen) {
  if (TTBItemViewer* D = DragViewer()) {
    // A drag follows the pointer anywhere, and selects nothing on the way.
    const QPoint L = FDragWindow->mapFromGlobal(QPoint(Screen.X, Screen.Y));
    const TRect R = D->BoundsRect();
    D->MouseMove(L.x() - R.Left, L.y() - R.Top);
    return;
  }
  TTBXPopupWindow* W = WindowAt(Screen);
  if (!W) {
    // The menu holds the pointer, so moves off it arrive here: the deepest window lets go of
    // its selection unless that opened a submenu.
    if (TTBXPopupWindow* D = Deepest(); D && !D->View()->OpenViewer()) D->View()->Select(nullptr);
    return;
  }
  const QPoint L = W->mapFromGlobal(QPoint(Screen.X, Screen.Y));
  TTBView* View = W->View();
  TTBItemViewer* V = View->ViewerFromPoint({L.x(), L.y()});
  if (!V || !V->IsAccessible()) return;
  const bool NewSelection = View->Selected() != V;
  View->Select(V);
  const TRect R = V->BoundsRect();
  V->MouseMove(L.x() - R.Left, L.y() - R.Top);
  // Resting on another item opens its submenu, or closes the one open here, after a pause.
  const bool HasOpenChild = IndexOf(W) + 1 < WindowCount();
  if (NewSelection && (OpensSubmenu(V->Item()) || (HasOpenChild && View->OpenViewer() != V))) {
    FHoverWindow = W;
    FHoverViewer = V;
    FHoverTimer->start();
  }
}

void TTBPopupChain::PointerPressed(TPoint Screen) {
  TTBXPopupWindow* W = WindowAt(Screen);
  if (!W) {
    CloseAll(nullptr);  // a click outside closes the menu without clicking anything
    return;
  }
  FPressed = true;
  const QPoint L = W->mapFromGlobal(QPoint(Screen.X, Screen.Y));
  TTBItemViewer* V = W->View()->ViewerFromPoint({L.x(), L.y()});
  if (!V) return;
  const TRect R = V->BoundsRect();
  const int X = L.x() - R.Left;
  const int Y = L.y() - R.Top;
  if (!V->IsAccessible()) {
    // An enabled item that cannot be chosen may still be dragged (a size grip).
    if (!V->Item()->Enabled() || (V->Item()->ItemStyle() & tbisSeparator)) return;
    bool Dragged = false;
    V->MouseDown({}, X, Y, Dragged);
    if (Dragged && W->View()->IndexOf(V) >= 0 && V->Dragging()) {
      FDragWindow = W;
      FDragViewer = V;
    }
    return;
  }
  W->View()->Select(V);
  if (OpensSubmenu(V->Item()) || V->IsPtInButtonPart(X, Y)) {
    if (W->View()->OpenViewer() == V) CloseAfter(W);
    else OpenSubmenu(W, V, false);
    return;
  }
  bool Handled = false;
  V->MouseDown({}, X, Y, Handled);
  // The press may have run handlers that freed the item and its viewer.
  if (!Handled && W->View()->IndexOf(V) >= 0) W->View()->SetPushed(V);
}

void TTBPopupChain::PointerReleased(TPoint Screen) {
  // A release without a press in the menu belongs to the press that opened it.
  if (!FPressed) return;
  FPressed = false;
  for (auto& Window : FWindows) Window->View()->SetPushed(nullptr);
  if (TTBItemViewer* D = DragViewer()) {
    // The release ends the drag; it clicks nothing.
    FDragViewer = nullptr;
    const QPoint L = FDragWindow->mapFromGlobal(QPoint(Screen.X, Screen.Y));
    const TRect R = D->BoundsRect();
    bool Handled = true;
    D->MouseUp(L.x() - R.Left, L.y() - R.Top, Handled);
    return;
  }
  FDragViewer = nullptr;
  TTBXPopupWindow* W = WindowAt(Screen);
  if (!W) return;
  const QPoint L = W->mapFromGlobal(QPoint(Screen.X, Screen.Y));
  TTBItemViewer* V = W->View()->ViewerFromPoint({L.x(), L.y()});
  if (!V || !V->IsAccessible()) return;
  const TRect R = V->BoundsRect();
  const int X = L.x() - R.Left;
  const int Y = L.y() - R.Top;
  if (OpensSubmenu(V->Item()) || V->IsPtInButtonPart(X, Y)) return;
  bool Handled = false;
  V->MouseUp(X, Y, Handled);
  if (!Handled) ClickViewer(V);
}

void TTBPopupChain::KeyPressed(uint16_t Key, TShiftState Shift, char16_t Char) {
  TTBXPopupWindow* W = Deepest();
  if (!W || FDone) return;
  TTBView* View = W->View();
  TTBItemViewer* Sel = View->Selected();
  // A menu that is one list (a combo's) gives it the keys at once, from its chosen row.
  if (TTBItemViewer* Only = View->NextSelectable(nullptr, true);
      !Sel && Only && Only == View->NextSelectable(nullptr, false) && dynamic_cast<TTBXCustomListViewer*>(Only)) {
    SelectByKey(View, Only, {}, true);
    Sel = View->Selected();
  }
  if (Sel) {
    uint16_t K = Key;
    Sel->KeyDown(K, Shift);
    if (K == 0) return;
  }
  auto SelectAndShow = [&](TTBItemViewer* V) {
    if (!V) return;
    View->Select(V);
    W->ScrollIntoView(V);
  };
  switch (Key) {
    case VK_UP:
    case VK_DOWN: {
      // Where the keyboard was, for a grid to land on the cell nearest to it.
      TRect From;
      if (Sel) From = Sel->KeyFocusRect().Offset(Sel->BoundsRect().Left, Sel->BoundsRect().Top);
      TTBItemViewer* Next = View->NextSelectable(Sel, Key == VK_DOWN);
      if (!Next) return;
      SelectByKey(View, Next, From, Key == VK_DOWN);
      W->ScrollIntoView(Next);
      return;
    }
    case VK_HOME:
    case VK_END:
      if (TTBItemViewer* Next = View->NextSelectable(nullptr, Key == VK_HOME)) {
        SelectByKey(View, Next, {}, Key == VK_HOME);
        W->ScrollIntoView(Next);
      }
      return;
    case VK_RIGHT:
      if (Sel && (Sel->Item()->ItemStyle() & tbisSubmenu)) OpenSubmenu(W, Sel, true);
      else WalkOut(1);
      return;
    case VK_LEFT:
      if (WindowCount() > 1) CloseAfter(Windows(WindowCount() - 2));
      else WalkOut(-1);
      return;
    case VK_ESCAPE:
      if (WindowCount() > 1) CloseAfter(Windows(WindowCount() - 2));
      else CloseAll(nullptr);
      return;
    case VK_RETURN:
    case VK_SPACE:
      if (Sel) ActivateViewer(W, Sel);
      return;
    default:
      break;
  }
  if (!Char || Shift.Contains(TShiftStateFlag::ssCtrl) || Shift.Contains(TShiftStateFlag::ssAlt)) return;
  const std::vector<TTBItemViewer*> Found = View->FindMnemonic(Char);
  if (Found.size() == 1) {
    SelectAndShow(Found.front());
    ActivateViewer(W, Found.front());
  } else if (Found.size() > 1) {
    // Several items share the letter: each press selects the next of them.
    auto It = std::find(Found.begin(), Found.end(), Sel);
    SelectAndShow(It == Found.end() || It + 1 == Found.end() ? Found.front() : *(It + 1));
  }
}

// Slot points to a chain on this stack frame while it runs, so the owner can see that a menu is
// open and close it. Walk is filled before Alive is tested, so it must not be stored in the owner.
TTBCustomItem* RunPopupChain(TTBCustomItem* Root, const TRect& Opener, TTBPopupChain*& Slot,
                             const std::shared_ptr<bool>& Alive, bool SelectFirst, TPopupWalk* Walk) {
  TTBPopupChain Chain;
  Chain.SetWalks(Walk != nullptr);
  Slot = &Chain;
  try {
    TTBCustomItem* Clicked = Chain.Run(Root, Opener, SelectFirst);
    if (Walk) *Walk = {Chain.Walked(), Chain.Showed()};
    if (!*Alive) return nullptr;  // Slot's owner went while the loop ran
    Slot = nullptr;
    return Clicked;
  } catch (...) {
    // Slot may lie inside the owner, so it is written only while the owner still exists.
    if (*Alive) Slot = nullptr;
    throw;
  }
}

// ---------------------------------------------------------------------------
// TTBXRootItem
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_COMPONENT(TTBXRootItem, TTBRootItem, nullptr)

TTBPopupWindowClass TTBXRootItem::GetPopupWindowClass() const { return PopupWindowClassOf<TTBXPopupWindow>(); }

// ---------------------------------------------------------------------------
// TTBXPopupMenu
// ---------------------------------------------------------------------------

static void DefinePopupMenu(TPropList& L) {
  TPropBuilder<TTBXPopupMenu>(L)
      .Inherit(TCustomPopupMenu::StaticClass())
      .Ref("Images", &TTBXPopupMenu::Images, &TTBXPopupMenu::SetImages)
      .Ref("LinkSubitems", &TTBXPopupMenu::LinkSubitems, &TTBXPopupMenu::SetLinkSubitems)
      .Event("OnPopup", &TTBXPopupMenu::OnPopup);
}
VESK_IMPLEMENT_COMPONENT(TTBXPopupMenu, TCustomPopupMenu, DefinePopupMenu)

void TTBXPopupMenu::AfterConstruction() {
  TCustomPopupMenu::AfterConstruction();
  // The most derived class chooses the root item's class.
  TComponent* Root = GetRootItemClass().CreateComponent ? GetRootItemClass().CreateComponent(nullptr) : nullptr;
  // The root is created without an owner, so it is freed here when it has the wrong class, and
  // otherwise in the destructor.
  FItems = As<TTBCustomItem>(Root);
  if (!FItems) {
    if (Root) Root->Free();
    throw Exception(u"The root item class of a popup menu must be an item class");
  }
  FItems->SetHolderComponent(this);
}

TTBXPopupMenu::~TTBXPopupMenu() {
  BeforeDestruction();
  *FAlive = false;
  // The flag is cleared first, so a PopupEx still on the stack stops using the menu. The chain
  // then closes before the items are freed, because its windows show them.
  if (FChain) FChain->CloseAll(nullptr);
  if (FItems) FItems->Free();
}

// An empty rectangle as opener puts the menu's top left corner at the point, if there is room.
void TTBXPopupMenu::Popup(int X, int Y) { PopupEx(Rect(X, Y, X, Y)); }

TTBCustomItem* TTBXPopupMenu::PopupEx(const TRect& ControlRect) {
  if (FChain) return nullptr;  // already open
  // A copy of the shared flag, since FAlive itself goes with the menu if a handler destroys it.
  const std::shared_ptr<bool> Alive = FAlive;
  // Runs before the windows are built, so a handler can still change the items about to be shown.
  OnPopup(this);
  if (!*Alive) return nullptr;
  TTBCustomItem* Clicked = RunPopupChain(FItems, ControlRect, FChain, Alive);
  if (!*Alive) return nullptr;
  // The chain's watch dropped the clicked item if it was destroyed meanwhile.
  if (Clicked) Clicked->Click();
  return Clicked;
}

// The menu's children are those of its root item; the root item itself is not reported.
void TTBXPopupMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) { FItems->GetChildren(Proc, Root); }

void TTBXPopupMenu::SetChildOrder(TComponent* Child, int Order) { FItems->SetChildOrder(Child, Order); }

}  // namespace vesk
