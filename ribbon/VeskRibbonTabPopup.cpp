// Sections: the ribbon's side · the panel window (input, hints, painting) · the manager
// (showing, the loop).

#include <VeskRibbon/VeskRibbonTabPopup.h>

#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/Keys.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonMetrics.h>
#include <VeskRibbon/VeskRibbonPainters.h>
#include <VeskRibbon/VeskSuperTooltips.h>

namespace vesk {

// ---------------------------------------------------------------------------
// The ribbon's side
// ---------------------------------------------------------------------------

void TVeskRibbonBase::ShowTabPopup() {
  if (!FMinimized || FTabPopup || IsLoading() || IsDestroying()) return;
  if (!FRibbonMetrics->CurrentTab()) return;
  TVeskRibbonTabPopupManager(this).ShowPopup();
}

void TVeskRibbonBase::CloseTabPopup() {
  if (FTabPopup) FTabPopup->ClosePopup();
}

// ---------------------------------------------------------------------------
// The panel window
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_CLASS(TVeskRibbonTabPopup, TPopupWindow, nullptr)

TVeskRibbonTabPopup* TVeskRibbonTabPopup::Create(TVeskRibbonBase* Ribbon) {
  if (!Ribbon) throw Exception(u"Can't create a tab panel for an unassigned ribbon!");
  auto* Popup = new TVeskRibbonTabPopup(Ribbon);
  Popup->FRibbon = Ribbon;
  Popup->AfterConstruction();
  return Popup;
}

TVeskRibbonTabPopup::TVeskRibbonTabPopup(TComponent* AOwner) : TPopupWindow(AOwner) {
  SetDoubleBuffered(true);
  // Opaque, and the manager captures the mouse itself.
  SetControlStyle((ControlStyle() + TControlStyle{TControlStyleFlag::csOpaque}) -
                  TControlStyle{TControlStyleFlag::csCaptureMouse});
}

TVeskCustomRibbonItem* TVeskRibbonTabPopup::ChunkAt(TPoint P) const {
  const TVeskCustomRibbonTab* Tab = FRibbon->RibbonMetrics()->CurrentTab();
  if (!Tab) return nullptr;
  // Scrolled chunks are reached only where they show, between their arrows.
  const auto& Band = FRibbon->RibbonMetrics()->Scroll(TVeskRibbonMetrics::TScrollPart::spChunks);
  if (Band.Overflows() && !Band.View.Contains(P)) return nullptr;
  for (int K = 0; K < Tab->ChildCount(); ++K)
    if (TVeskCustomRibbonItem* Chunk = Tab->GetItem(K); Chunk->Metrics()->GetBoundsRect().Contains(P)) return Chunk;
  return nullptr;
}

void TVeskRibbonTabPopup::LeaveChunks(const TVeskCustomRibbonItem* Except) {
  const TVeskCustomRibbonTab* Tab = FRibbon->RibbonMetrics()->CurrentTab();
  for (int K = 0; Tab && K < Tab->ChildCount(); ++K)
    if (TVeskCustomRibbonItem* Chunk = Tab->GetItem(K); Chunk != Except) Chunk->Events()->MouseLeave();
}

// A press may open a drop-down or a chunk's popup whose handlers free the ribbon and this
// window with it: the window's own handling follows only while it is still there.
void TVeskRibbonTabPopup::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TComponentPtr<TVeskRibbonTabPopup> Alive(this);
  const TPoint P{X, Y + Origin};
  FRibbon->SetKeyboardInUse(false);
  if (TVeskCustomRibbonItem* Chunk = ChunkAt(P)) Chunk->Events()->MouseDown(Button, Shift, P);
  if (Alive) TPopupWindow::MouseDown(Button, Shift, X, Y);
}

void TVeskRibbonTabPopup::MouseMove(TShiftState Shift, int X, int Y) {
  const TComponentPtr<TVeskRibbonTabPopup> Alive(this);
  const TPoint P{X, Y + Origin};
  TVeskCustomRibbonItem* Chunk = ChunkAt(P);
  LeaveChunks(Chunk);
  if (Chunk) Chunk->Events()->MouseMove(Shift, P);
  if (Alive) TPopupWindow::MouseMove(Shift, X, Y);
}

void TVeskRibbonTabPopup::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TComponentPtr<TVeskRibbonTabPopup> Alive(this);
  const TPoint P{X, Y + Origin};
  // Every chunk hears the release and decides by its own flags whether it was pressed; a
  // click may free the tab walked.
  if (TVeskCustomRibbonTab* Tab = FRibbon->RibbonMetrics()->CurrentTab()) {
    const TComponentPtr<TVeskCustomRibbonItem> Held(Tab);
    for (int K = 0; Alive && Held && K < Tab->ChildCount(); ++K) Tab->GetItem(K)->Events()->MouseUp(Button, Shift, P);
  }
  if (Alive) TPopupWindow::MouseUp(Button, Shift, X, Y);
}

void TVeskRibbonTabPopup::MouseLeave() {
  TPopupWindow::MouseLeave();
  LeaveChunks(nullptr);
}

bool TVeskRibbonTabPopup::HintShow(THintInfo& HintInfo) {
  if (!FRibbon->ShowHint()) return false;
  HintInfo.CursorPos = {HintInfo.CursorPos.X, HintInfo.CursorPos.Y + Origin};
  auto* Chunk = AsChunk(ChunkAt(HintInfo.CursorPos));
  if (!Chunk || !ChunkHintShow(FRibbon, Chunk, HintInfo)) return false;
  HintInfo.CursorRect = HintInfo.CursorRect.Offset(0, -Origin);
  return true;
}

void TVeskRibbonTabPopup::Paint() {
  TCanvas* C = Canvas();
  C->SetFont(FRibbon->Font());
  // The ribbon's pixels from Origin down, as the ribbon shows them when not minimised.
  const TCanvasOrigin Shifted(C, 0, -Origin);
  {
    TGraphics G(C);
    const TRect Area = C->ClipRect();
    G.FillRectangle(TSolidBrush(clrRibbonBackground), Area.Left, Area.Top, Area.Width(), Area.Height());
    G.SetSmoothingMode(smHighQuality);
    PaintRibbonPanel(FRibbon, G, Area);
  }
  PaintChunkBand(FRibbon, C);
}

// ---------------------------------------------------------------------------
// The manager
// ---------------------------------------------------------------------------

void TVeskRibbonTabPopupManager::ShowPopup() {
  TVeskRibbonBase* Ribbon = FRibbon.Get();
  if (!Ribbon) return;
  FPopup = TVeskRibbonTabPopup::Create(Ribbon);
  Ribbon->FTabPopup = FPopup.Get();
  // However the panel ends, the hint goes, the mouse is released, the ribbon forgets the
  // window, the window is freed and the tabs show their looks without it. What ran in it may
  // have freed the ribbon, and the window with it: only what is left is touched.
  struct TGuard {
    TVeskRibbonTabPopupManager* M;
    ~TGuard() {
      Application()->CancelHint();
      ReleaseCapture();
      if (TVeskRibbonTabPopup* Popup = M->FPopup.Get()) {
        Popup->SetVisible(false);
        Popup->Free();
      }
      M->FPopup = nullptr;
      TVeskRibbonBase* Ribbon = M->FRibbon.Get();
      if (!Ribbon || Ribbon->IsDestroying()) return;
      Ribbon->FTabPopup = nullptr;
      // The chunks go out of view: none stays lit or pressed for the next opening.
      if (TVeskCustomRibbonTab* Tab = Ribbon->RibbonMetrics()->CurrentTab())
        for (int K = 0; K < Tab->ChildCount(); ++K) {
          Tab->GetItem(K)->Events()->CancelPress();
          Tab->GetItem(K)->Events()->MouseLeave();
        }
      Ribbon->Invalidate();
      // A panel that closed at level 2 of the key tips takes their chunks' tips along.
      if (Ribbon->KeyTipLevel() >= 2) Ribbon->ExitKeyTips();
    }
  } Guard{this};
  TVeskRibbonTabPopup* Popup = FPopup.Get();
  Popup->SetOwnerControl(Ribbon);
  const int Origin = TVeskRibbonTabPopup::Origin;
  const TPoint P = Ribbon->ClientToScreen({0, Origin});
  Popup->SetBounds(P.X, P.Y, Ribbon->Width(), std::max(Ribbon->ExpandedHeight() - Origin, 1));
  if (TVeskCustomRibbonTab* Tab = Ribbon->RibbonMetrics()->CurrentTab())
    for (int K = 0; K < Tab->ChildCount(); ++K) Tab->GetItem(K)->Events()->CancelPress();
  // The current tab joins the panel now.
  Ribbon->Invalidate();
  Popup->SetVisible(true);
  SetCaptureControl(Popup);
  // Opened on a press of the tab, the release of that press must not close the panel.
  FIgnoreFirstUp = MouseButtonHeld(TMouseButton::mbLeft);
  FToggle = false;
  {
    TModalLoop Loop(Popup, [this](const TLoopMessage& M) { return Judge(M); });
    Loop.Run();
  }
  if (FToggle && FRibbon) FRibbon->SetMinimized(false);
}

bool TVeskRibbonTabPopupManager::OverPopup(TPoint ScreenPos) const {
  return FPopup && FPopup->isVisible() && FPopup->BoundsRect().Contains(ScreenPos);
}

TRect TVeskRibbonTabPopupManager::CurrentTabOnScreen() const {
  const TVeskCustomRibbonTab* Tab = FRibbon ? FRibbon->RibbonMetrics()->CurrentTab() : nullptr;
  if (!Tab || !FRibbon->ShowTabs()) return {};
  const TRect R = Tab->Metrics()->GetBoundsRect();
  const TPoint P = FRibbon->ClientToScreen({R.Left, R.Top});
  return Bounds(P.X, P.Y, R.Width(), R.Height());
}

TLoopAction TVeskRibbonTabPopupManager::Judge(const TLoopMessage& M) {
  using enum TLoopAction;
  if (!FRibbon || !FPopup) return laEnd;
  switch (M.Kind) {
    case TLoopMessage::lmButtonDown:
      if (OverPopup(M.ScreenPos)) {
        FIgnoreFirstUp = false;
        return laDispatch;
      }
      // A press on the open tab closes the panel (twice in a row, the ribbon comes back); a
      // press elsewhere closes it and then takes effect there (another tab opens its panel).
      if (M.Button == TMouseButton::mbLeft && CurrentTabOnScreen().Contains(M.ScreenPos)) {
        FToggle = M.Double;
        return laEnd;
      }
      return laEndAndRepost;
    case TLoopMessage::lmButtonUp:
      if (M.Button == TMouseButton::mbRight) return laDispatchAndEnd;  // a context menu may open first
      if (M.Button != TMouseButton::mbLeft) return laDispatch;
      // A release inside reaches its item (which may run its command), then the panel closes.
      if (OverPopup(M.ScreenPos)) return laDispatchAndEnd;
      if (FIgnoreFirstUp) {
        FIgnoreFirstUp = false;
        return laDiscard;
      }
      return laEnd;
    case TLoopMessage::lmPointerMove:
      if (OverPopup(M.ScreenPos)) return laDispatch;
      if (TVeskCustomRibbonTab* Tab = FRibbon->RibbonMetrics()->CurrentTab())
        for (int K = 0; K < Tab->ChildCount(); ++K) Tab->GetItem(K)->Events()->MouseLeave();
      return laDiscard;
    case TLoopMessage::lmKeyDown:
      // While the chunks show their key tips, what is typed is a tag; Escape first undoes a
      // narrowing, then closes the panel.
      if (FRibbon->KeyTipLevel() == 2) {
        if (M.Char && M.Char != u' ') {
          FRibbon->HandleKeyTipChar(M.Char);
          return laDiscard;
        }
        if (M.Key == VK_ESCAPE && !FRibbon->KeyTipPrefix().empty()) {
          FRibbon->ShowKeyTipLevel(2);
          return laDiscard;
        }
      }
      switch (M.Key) {
        case VK_SHIFT: case VK_CONTROL: return laDiscard;
        // The panel closes and the key goes on to the message hook, as anywhere else.
        case VK_MENU: case VK_F10: return laDispatchAndEnd;
        default: return laEnd;
      }
    case TLoopMessage::lmWheel:
    case TLoopMessage::lmCancelMode:
      return laEnd;
    case TLoopMessage::lmKeyOther:
    case TLoopMessage::lmContextRequest:
      return laDiscard;
  }
  return laDispatch;
}

}  // namespace vesk
