// Sections: the popup window (input, hints, painting) · the manager (showing, placing, the loop).

#include "VeskRibbonChunkPopup.h"

#include "Drawing.h"
#include "Forms.h"
#include "Keys.h"
#include "VeskGraphUtils.h"
#include "VeskRibbonColors.h"
#include "VeskRibbonEvents.h"
#include "VeskRibbonPainters.h"
#include "VeskSuperTooltips.h"

#include <algorithm>

namespace vesk {

// ---------------------------------------------------------------------------
// The popup window
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_CLASS(TVeskRibbonChunkPopup, TPopupWindow, nullptr)

TVeskRibbonChunkPopup* TVeskRibbonChunkPopup::Create(TComponent* AOwner, TVeskCustomRibbonChunk* AChunk) {
  if (!AChunk) throw Exception(u"Can't create a popup window for an unassigned chunk!");
  auto* Popup = new TVeskRibbonChunkPopup(AOwner);
  Popup->FChunk = AChunk;
  Popup->AfterConstruction();
  Popup->SetBounds(0, 0, std::max(AChunk->Metrics()->StageWidth[0], MinWidth), PopupHeight);
  return Popup;
}

TVeskRibbonChunkPopup::TVeskRibbonChunkPopup(TComponent* AOwner) : TPopupWindow(AOwner) {
  SetDoubleBuffered(true);
  // Opaque, and the manager captures the mouse itself.
  SetControlStyle((ControlStyle() + TControlStyle{TControlStyleFlag::csOpaque}) -
                  TControlStyle{TControlStyleFlag::csCaptureMouse});
}

void TVeskRibbonChunkPopup::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FChunk->Events()->MouseDown(Button, Shift, {X, Y});
  TPopupWindow::MouseDown(Button, Shift, X, Y);
}

void TVeskRibbonChunkPopup::MouseMove(TShiftState Shift, int X, int Y) {
  FChunk->Events()->MouseMove(Shift, {X, Y});
  TPopupWindow::MouseMove(Shift, X, Y);
}

void TVeskRibbonChunkPopup::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FChunk->Events()->MouseUp(Button, Shift, {X, Y});
  TPopupWindow::MouseUp(Button, Shift, X, Y);
}

bool TVeskRibbonChunkPopup::HintShow(THintInfo& HintInfo) {
  TVeskRibbonBase* Ribbon = FChunk->GetRibbon();
  if (!Ribbon || !Ribbon->ShowHint()) return false;
  return ChunkHintShow(Ribbon, FChunk, HintInfo);
}

void TVeskRibbonChunkPopup::Paint() {
  TCanvas* C = Canvas();
  if (TVeskRibbonBase* Ribbon = FChunk->GetRibbon()) C->SetFont(Ribbon->Font());
  TGraphics G(C);
  const TRect R = ClientRect();
  G.FillRectangle(TSolidBrush(clrPanelBackground), R.Left, R.Top, R.Width(), R.Height());
  G.SetSmoothingMode(smHighQuality);
  const TRect Panel = R.Inflate(2, 2);
  TColor Context = 0;
  auto* Tab = As<TVeskCustomRibbonTab>(FChunk->ParentItem());
  if (Tab && GetContextColor(Tab, Context)) PaintContextPanelBackground(G, Panel, ColorToARGB(Context));
  else PaintPanelBackground(G, Panel);
  if (auto* Painter = As<TVeskRibbonChunkPainter>(FChunk->Painter())) Painter->PaintChunk(G, true);
  for (int K = 0; K < FChunk->ChildCount(); ++K) {
    TVeskCustomRibbonItem* Item = FChunk->GetItem(K);
    Item->Painter()->Paint(C, Item->Events()->GetItemRect());
  }
}

// ---------------------------------------------------------------------------
// The manager
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_CLASS(TVeskRibbonChunkPopupManager, TObject, nullptr)

TVeskRibbonChunkPopupManager::TVeskRibbonChunkPopupManager(TVeskCustomRibbonChunk* AChunk) : FChunk(AChunk) {
  AfterConstruction();
}

TVeskRibbonChunkPopupManager::~TVeskRibbonChunkPopupManager() {
  if (FPopup) FPopup->Free();
}

void TVeskRibbonChunkPopupManager::ShowPopup() {
  if (FPopup) {
    FPopup->Free();
    FPopup = nullptr;
    return;
  }
  TVeskRibbonBase* Ribbon = FChunk ? FChunk->GetRibbon() : nullptr;
  if (!Ribbon) return;
  FPopup = TVeskRibbonChunkPopup::Create(Ribbon, FChunk);
  // However the popup ends, the hint goes, the mouse is released, the chunk forgets its
  // window, the window is freed and key tips shown in it go.
  struct TGuard {
    TVeskRibbonChunkPopupManager* M;
    ~TGuard() {
      Application()->CancelHint();
      ReleaseCapture();
      M->FPopup->SetVisible(false);
      M->FChunk->PopupControl = nullptr;
      M->FPopup->Free();
      M->FPopup = nullptr;
      if (TVeskRibbonBase* Ribbon = M->FChunk->GetRibbon()) Ribbon->ChunkPopupClosed(M->FEscaped);
    }
  } Guard{this};
  FPopup->SetOwnerControl(Ribbon);
  TPoint P = Ribbon->ClientToScreen({FChunk->Metrics()->Left, FChunk->Metrics()->Top});
  PlacePopup(P);
  FPopup->SetBounds(P.X, P.Y, FPopup->Width(), FPopup->Height());
  FChunk->PopupControl = FPopup;
  FPopup->SetVisible(true);
  Ribbon->ChunkPopupShown();
  // The platform has no foreground lock to take: a popup that is never activated cannot lose
  // the foreground to another program's window anyway.
  SetCaptureControl(FPopup);
  // The popup opened on a press; the release of that press must not close it.
  FIgnoreFirstUp = true;
  FHaveLastMove = false;
  FEscaped = false;
  RunLoop();
}

void TVeskRibbonChunkPopupManager::PlacePopup(TPoint& P) const {
  using Popup = TVeskRibbonChunkPopup;
  const TVeskCustomRibbonItemMetrics* M = FChunk->Metrics();
  const TRect Area = Bounds(P.X, P.Y, M->Width, Popup::PopupHeight);
  const TRect Work = MonitorWorkArea({Area.Left + Area.Width() / 2, Area.Top + Area.Height() / 2});
  if (Work.IsEmpty()) {
    P.Y += Popup::PopupHeight;
    return;
  }
  // Under the collapsed button, which is as high as the popup; above it near the bottom.
  if (Work.Bottom < P.Y + RoomBelow) P.Y -= Popup::PopupHeight;
  else P.Y += Popup::PopupHeight;
  const int Width = M->StageWidth[0];
  if (P.X < Work.Left) P.X = Work.Left + EdgeGap;
  if (Work.Right < P.X + Width) P.X = Work.Right - Width - EdgeGap;
}

bool TVeskRibbonChunkPopupManager::OverPopup(TPoint ScreenPos) const {
  return FPopup && FPopup->isVisible() && FPopup->BoundsRect().Contains(ScreenPos);
}

void TVeskRibbonChunkPopupManager::RunLoop() {
  TModalLoop Loop(FPopup, [this](const TLoopMessage& M) { return Judge(M); });
  Loop.Run();
}

TLoopAction TVeskRibbonChunkPopupManager::Judge(const TLoopMessage& M) {
  using enum TLoopAction;
  switch (M.Kind) {
    case TLoopMessage::lmButtonDown:
      // A press elsewhere closes the popup and then takes effect there.
      return OverPopup(M.ScreenPos) ? laDispatch : laEndAndRepost;
    case TLoopMessage::lmButtonUp:
      if (M.Button == TMouseButton::mbRight) return laDispatchAndEnd;  // a context menu may open first
      if (M.Button != TMouseButton::mbLeft) return laDispatch;
      // A release inside reaches its item (which may click), then the popup closes.
      if (OverPopup(M.ScreenPos)) return laDispatchAndEnd;
      if (FIgnoreFirstUp) {
        FIgnoreFirstUp = false;
        return laDiscard;
      }
      return laEnd;
    case TLoopMessage::lmPointerMove:
      if (FHaveLastMove && M.ScreenPos == FLastMove) return laDiscard;
      FHaveLastMove = true;
      FLastMove = M.ScreenPos;
      if (OverPopup(M.ScreenPos)) return laDispatch;
      FChunk->Events()->MouseLeave();
      return laDiscard;
    case TLoopMessage::lmKeyDown:
      // Any key ends the popup and is lost; Escape also steps key tips back.
      FEscaped = M.Key == VK_ESCAPE;
      return laEnd;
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
