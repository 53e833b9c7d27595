#include <VeskRibbon/VeskRibbonDropMenu.h>

#include <VeskRibbon/VeskGraphUtils.h>

#include <QMouseEvent>

#include <utility>

namespace vesk {

namespace {
TDropWindowObserver& Observer() {
  static TDropWindowObserver O;
  return O;
}
}  // namespace

TDropWindowObserver SetDropWindowObserver(TDropWindowObserver Value) { return std::exchange(Observer(), std::move(Value)); }

// ---------------------------------------------------------------------------
// TvskPopupWindow
// ---------------------------------------------------------------------------

TvskPopupWindow::~TvskPopupWindow() {
  if (FAnnounced && Observer()) Observer()(this, false);
}

void TvskPopupWindow::SizeChanged(int Width, int Height) { SetWindowRegion(CutCornerOutline(Width, Height)); }

TComponent* TvskPopupWindow::OwnerComponent() const {
  TTBCustomItem* I = Item();
  if (auto* Menu = As<TVeskRibbonDropMenu>(I->HolderComponent())) return Menu->Opener();
  return I;
}

void TvskPopupWindow::showEvent(QShowEvent* Event) {
  TTBXPopupWindow::showEvent(Event);
  // A further show event without a hide in between adds no second report.
  if (FAnnounced) return;
  FAnnounced = true;
  if (Observer()) Observer()(this, true);
}

void TvskPopupWindow::hideEvent(QHideEvent* Event) {
  if (FAnnounced) {
    // Cleared before the call, so that neither the destructor nor a hide caused by the observer
    // reports the window gone twice.
    FAnnounced = false;
    if (Observer()) Observer()(this, false);
  }
  TTBXPopupWindow::hideEvent(Event);
}

void TvskPopupWindow::mouseMoveEvent(QMouseEvent* Event) {
  TTBXPopupWindow::mouseMoveEvent(Event);
  const QPoint L = Event->position().toPoint();
  TTBItemViewer* V = rect().contains(L) ? View()->ViewerFromPoint({L.x(), L.y()}) : nullptr;
  // A drag keeps its cursor wherever the pointer goes.
  if (TTBItemViewer* D = Chain() ? Chain()->DragViewer() : nullptr; D && View()->IndexOf(D) >= 0) V = D;
  TCursor Shape = TCursor::crDefault;
  if (V) Shape = V->GetCursor({L.x() - V->BoundsRect().Left, L.y() - V->BoundsRect().Top});
  switch (Shape) {
    case TCursor::crSizeNWSE: setCursor(Qt::SizeFDiagCursor); break;
    case TCursor::crSizeNS: setCursor(Qt::SizeVerCursor); break;
    case TCursor::crSizeWE: setCursor(Qt::SizeHorCursor); break;
    case TCursor::crHandPoint: setCursor(Qt::PointingHandCursor); break;
    case TCursor::crIBeam: setCursor(Qt::IBeamCursor); break;
    default: unsetCursor(); break;
  }
}

// ---------------------------------------------------------------------------
// TvskRootItem, TVeskRibbonDropMenu
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_COMPONENT(TvskRootItem, TTBXRootItem, nullptr)

TTBPopupWindowClass TvskRootItem::GetPopupWindowClass() const { return PopupWindowClassOf<TvskPopupWindow>(); }

VESK_IMPLEMENT_COMPONENT(TVeskRibbonDropMenu, TTBXPopupMenu, nullptr)

void TVeskRibbonDropMenu::SetOpener(TComponent* Value) {
  if (Value == FOpener) return;
  if (FOpener) FOpener->RemoveFreeNotification(this);
  FOpener = Value;
  if (FOpener) FOpener->FreeNotification(this);
}

void TVeskRibbonDropMenu::Notification(TComponent* Component, TOperation Operation) {
  TTBXPopupMenu::Notification(Component, Operation);
  if (Operation == TOperation::opRemove && Component == FOpener) FOpener = nullptr;
}

}  // namespace vesk
