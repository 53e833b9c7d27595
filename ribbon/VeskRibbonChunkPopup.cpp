// Sections: the chunk's side · the popup window (input, hints, painting) · the manager (showing,
// placing, the loop) · keys inside the popup.

#include <VeskRibbon/VeskRibbonChunkPopup.h>

#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Keys.h>
#include <VeskRibbon/VeskGraphUtils.h>
#include <VeskRibbon/VeskRibbonAccessibility.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonKeyboard.h>
#include <VeskRibbon/VeskRibbonPainters.h>
#include <VeskRibbon/VeskSuperTooltips.h>

#include <algorithm>

namespace vesk {

// ---------------------------------------------------------------------------
// The chunk's side
// ---------------------------------------------------------------------------

bool TVeskCustomRibbonChunk::PopupOpen() const {
  // A layout pass while the popup is open may widen the chunk out of its collapse: the popup
  // still shows its content until it closes.
  return PopupControl && Events()->DroppedDown;
}

void TVeskCustomRibbonChunk::ClosePopup() {
  if (auto* Popup = As<TVeskRibbonChunkPopup>(PopupControl)) Popup->ClosePopup();
}

// ---------------------------------------------------------------------------
// The popup window
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_CLASS(TVeskRibbonChunkPopup, TPopupWindow, nullptr)

TVeskRibbonChunkPopup* TVeskRibbonChunkPopup::Create(TComponent* AOwner, TVeskCustomRibbonChunk* AChunk) {
  if (!AChunk) throw Exception(u"Can't create a popup window for an unassigned chunk!");
  auto* Popup = new TVeskRibbonChunkPopup(AOwner);
  Popup->FChunk = AChunk;
  AChunk->FreeNotification(Popup);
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

void TVeskRibbonChunkPopup::Notification(TComponent* Component, TOperation Operation) {
  TPopupWindow::Notification(Component, Operation);
  if (Operation != TOperation::opRemove || !Component || Component != FChunk) return;
  // The chunk goes (an item's handler rebuilt the ribbon, a timer freed it, the ribbon goes):
  // the popup closes, which ends its loop, and nothing here reaches the chunk again.
  FChunk = nullptr;
  ClosePopup();
}

// An item's handler may free the chunk (and the ribbon owning this popup) while the pointer's
// input is passed on: the popup's own handling follows only while it is still there.
void TVeskRibbonChunkPopup::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TComponentPtr<TVeskRibbonChunkPopup> Alive(this);
  if (FChunk) FChunk->Events()->MouseDown(Button, Shift, {X, Y});
  if (Alive) TPopupWindow::MouseDown(Button, Shift, X, Y);
}

void TVeskRibbonChunkPopup::MouseMove(TShiftState Shift, int X, int Y) {
  const TComponentPtr<TVeskRibbonChunkPopup> Alive(this);
  if (FChunk) FChunk->Events()->MouseMove(Shift, {X, Y});
  if (Alive) TPopupWindow::MouseMove(Shift, X, Y);
}

void TVeskRibbonChunkPopup::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TComponentPtr<TVeskRibbonChunkPopup> Alive(this);
  if (FChunk) FChunk->Events()->MouseUp(Button, Shift, {X, Y});
  if (Alive) TPopupWindow::MouseUp(Button, Shift, X, Y);
}

bool TVeskRibbonChunkPopup::HintShow(THintInfo& HintInfo) {
  if (!FChunk) return false;
  TVeskRibbonBase* Ribbon = FChunk->GetRibbon();
  if (!Ribbon || !Ribbon->ShowHint()) return false;
  return ChunkHintShow(Ribbon, FChunk, HintInfo);
}

void TVeskRibbonChunkPopup::Paint() {
  TCanvas* C = Canvas();
  if (TVeskRibbonBase* Ribbon = FChunk ? FChunk->GetRibbon() : nullptr) C->SetFont(Ribbon->Font());
  TGraphics G(C);
  const TRect R = ClientRect();
  G.FillRectangle(TSolidBrush(clrPanelBackground), R.Left, R.Top, R.Width(), R.Height());
  if (!FChunk) return;  // closing after its chunk went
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
  FRibbon = Ribbon;
  FPopup = TVeskRibbonChunkPopup::Create(Ribbon, FChunk.Get());
  // However the popup ends, the hint goes, the mouse is released, the chunk forgets its
  // window, the window is freed and key tips shown in it go. What ran in it may have freed
  // the chunk, or the ribbon with the chunk and the window: only what is left is touched.
  struct TGuard {
    TVeskRibbonChunkPopupManager* M;
    ~TGuard() {
      Application()->CancelHint();
      ReleaseCapture();
      M->SetKeyItem(nullptr);
      // The items go out of view: none stays lit, or pressed by a press released outside, for
      // the next opening.
      M->ReleaseItems();
      if (TVeskRibbonChunkPopup* Popup = M->FPopup.Get()) {
        Popup->SetVisible(false);
        Popup->Free();
      }
      M->FPopup = nullptr;
      TVeskCustomRibbonChunk* Chunk = M->FChunk.Get();
      if (Chunk) Chunk->PopupControl = nullptr;
      TVeskRibbonBase* Ribbon = Chunk ? Chunk->GetRibbon() : M->FRibbon.Get();
      if (!Ribbon || Ribbon->IsDestroying()) return;
      // Escape gives the keyboard back to the chunk the popup came from.
      if (Chunk && M->FEscaped && Ribbon->Focused()) Ribbon->SetFocusItem(Chunk);
      // A chunk gone leaves nothing to type into at the popup's level.
      Ribbon->ChunkPopupClosed(Chunk && M->FEscaped);
      // Shown from a minimised ribbon's panel, the popup takes the panel along unless Escape
      // stepped back into it.
      if (!M->FEscaped) Ribbon->CloseTabPopup();
    }
  } Guard{this};
  FKeyItem = nullptr;
  // Opened from the keyboard (the focused chunk's Enter or Down), the keys start on its first
  // item, as a menu opened from the keyboard does.
  const bool FromKeys = Ribbon->Focused() && Ribbon->FocusItem() == FChunk && Ribbon->KeyboardInUse();
  FPopup->SetOwnerControl(Ribbon);
  TPoint P = Ribbon->ClientToScreen({FChunk->Metrics()->Left, FChunk->Metrics()->Top});
  PlacePopup(P);
  FPopup->SetBounds(P.X, P.Y, FPopup->Width(), FPopup->Height());
  FChunk->PopupControl = FPopup.Get();
  // The press that opened the popup belongs to the button in the ribbon, which looks pressed
  // while the popup is open: in the popup the chunk starts in its plain look, so that the first
  // picture of it is whole, and its items as the pointer will find them (a look left from
  // before the chunk collapsed would show).
  FChunk->Events()->SetState(TRibbonItemState::risNormal);
  ReleaseItems();
  FPopup->SetVisible(true);
  if (FromKeys)
    if (const std::vector<TVeskCustomRibbonItem*> Stops = KeyStops(); !Stops.empty()) SetKeyItem(Stops.front());
  Ribbon->ChunkPopupShown();
  // Showing its key tips may have run a handler that freed the chunk.
  if (!FChunk || !FPopup) return;
  // The platform has no foreground lock to take: a popup that is never activated cannot lose
  // the foreground to another program's window anyway.
  SetCaptureControl(FPopup.Get());
  // Opened on a press, the release of that press must not close the popup. Opened from the
  // keyboard, no release is pending: the first one outside closes it, as every later one does.
  FIgnoreFirstUp = MouseButtonHeld(TMouseButton::mbLeft);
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
  TModalLoop Loop(FPopup.Get(), [this](const TLoopMessage& M) { return Judge(M); });
  Loop.Run();
}

TLoopAction TVeskRibbonChunkPopupManager::Judge(const TLoopMessage& M) {
  using enum TLoopAction;
  if (!FChunk || !FPopup) return laEnd;
  switch (M.Kind) {
    case TLoopMessage::lmButtonDown:
      // A press elsewhere closes the popup and then takes effect there. A press inside puts
      // the keyboard out of use, and the opening press has been released before it.
      if (!OverPopup(M.ScreenPos)) return laEndAndRepost;
      FIgnoreFirstUp = false;
      if (TVeskRibbonBase* Ribbon = FChunk->GetRibbon()) Ribbon->SetKeyboardInUse(false);
      return laDispatch;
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
      // Once the pointer moves, it has the items rather than the keys (the first move only
      // tells where it rests as the popup shows).
      if (FHaveLastMove) SetKeyItem(nullptr);
      FHaveLastMove = true;
      FLastMove = M.ScreenPos;
      if (OverPopup(M.ScreenPos)) return laDispatch;
      FChunk->Events()->MouseLeave();
      return laDiscard;
    case TLoopMessage::lmKeyDown:
      return KeyDown(M);
    case TLoopMessage::lmWheel:
    case TLoopMessage::lmCancelMode:
      return laEnd;
    case TLoopMessage::lmKeyOther:
    case TLoopMessage::lmContextRequest:
      return laDiscard;
  }
  return laDispatch;
}

// ---------------------------------------------------------------------------
// Keys inside the popup
// ---------------------------------------------------------------------------

std::vector<TVeskCustomRibbonItem*> TVeskRibbonChunkPopupManager::KeyStops() const {
  std::vector<TVeskCustomRibbonItem*> Stops;
  for (int K = 0; K < FChunk->ChildCount(); ++K)
    if (TVeskCustomRibbonItem* Item = FChunk->GetItem(K); ActsOnKeys(Item) && Item->IsEffectivelyEnabled())
      Stops.push_back(Item);
  if (LauncherEnabled(FChunk)) Stops.push_back(FChunk);
  return Stops;
}

void TVeskRibbonChunkPopupManager::ReleaseItems() {
  if (!FChunk || FChunk->InTeardown()) return;  // freed, or going with its items
  for (int K = 0; K < FChunk->ChildCount(); ++K) FChunk->GetItem(K)->Events()->CancelPress();
}

void TVeskRibbonChunkPopupManager::SetKeyItem(TVeskCustomRibbonItem* Item) {
  TVeskCustomRibbonItem* Old = FKeyItem;
  FKeyItem = Item;
  if (FPopup) FPopup->FKeyItem = Item;
  if (!FChunk) return;  // freed with its items
  if (Old != Item && FPopup && FRibbon)
    if (TVeskRibbonAccessible* A = FRibbon->AccessibleIfAny()) A->PopupKeyItemChanged(FPopup.Get(), Old, Item);
  if (!Old || Old == Item) {
    if (Item) ShowKeyLook(Item);
    return;
  }
  // A handler may have freed the old item: it is looked at only while the chunk still holds
  // it, found by address alone.
  bool Held = Old == FChunk;
  for (int K = 0; K < FChunk->ChildCount() && !Held; ++K) Held = FChunk->GetItem(K) == Old;
  if (Held) DropKeyLook(Old);
  if (Item) ShowKeyLook(Item);
}

TLoopAction TVeskRibbonChunkPopupManager::KeyDown(const TLoopMessage& M) {
  using enum TLoopAction;
  const uint16_t Key = M.Key;
  TVeskRibbonBase* Ribbon = FChunk->GetRibbon();
  if (Ribbon && Ribbon->KeyTipLevel() == 3) {
    // The popup's items show their tags: what is typed is a tag (Space still acts), and
    // Escape first undoes a narrowing.
    if (M.Char && M.Char != u' ') {
      Ribbon->HandleKeyTipChar(M.Char);
      return laDiscard;
    }
    if (Key == VK_ESCAPE && !Ribbon->KeyTipPrefix().empty()) {
      Ribbon->ShowKeyTipLevel(3);
      return laDiscard;
    }
  }
  switch (Key) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_HOME: case VK_END: case VK_F4: case VK_RETURN:
    case VK_SPACE: break;
    case VK_SHIFT: case VK_CONTROL: return laDiscard;
    // The popup closes and the key goes on to the message hook, which enters key tips (or
    // leaves them) as anywhere else.
    case VK_MENU: case VK_F10: FEscaped = false; return laDispatchAndEnd;
    default:
      // Any other key ends the popup and is lost; Escape also steps key tips back.
      FEscaped = Key == VK_ESCAPE;
      return laEnd;
  }
  const std::vector<TVeskCustomRibbonItem*> Stops = KeyStops();
  // The item the keys were on may have gone meanwhile (freed, or disabled by a handler).
  if (FKeyItem && std::find(Stops.begin(), Stops.end(), FKeyItem) == Stops.end()) SetKeyItem(nullptr);
  if (Stops.empty()) return laDiscard;
  if (!FKeyItem) {
    // The first key shows where the keys are: at the start, or at the end going back.
    if (Key == VK_LEFT || Key == VK_UP || Key == VK_END) SetKeyItem(Stops.back());
    else if (Key != VK_RETURN && Key != VK_SPACE && Key != VK_F4) SetKeyItem(Stops.front());
    return laDiscard;
  }
  TVeskCustomRibbonItem* Item = FKeyItem;
  const bool OnLauncher = Item == FChunk;
  auto Move = [&](TKeyDirection D) {
    if (TVeskCustomRibbonItem* Next = NeighbourStop(Stops, Item, D)) SetKeyItem(Next);
  };
  switch (Key) {
    case VK_LEFT: Move(TKeyDirection::kdLeft); break;
    case VK_RIGHT: Move(TKeyDirection::kdRight); break;
    case VK_UP:
      if (TVeskCustomRibbonItem* Next = NeighbourStop(Stops, Item, TKeyDirection::kdUp)) SetKeyItem(Next);
      else if (OnLauncher && Stops.size() > 1) SetKeyItem(Stops[Stops.size() - 2]);  // the last item above it
      break;
    case VK_DOWN:
    case VK_F4:
      if (!OnLauncher && Item->DropDown()) {
        // The drop-down runs nested in the popup's loop and closes the popup as it ends.
        Item->ShowDropDown();
      } else if (Key == VK_DOWN) {
        // Below the lowest item lies the launcher, wherever it shows.
        if (TVeskCustomRibbonItem* Next = NeighbourStop(Stops, Item, TKeyDirection::kdDown)) SetKeyItem(Next);
        else if (!OnLauncher && Stops.back() == FChunk) SetKeyItem(FChunk);
      }
      break;
    case VK_HOME: SetKeyItem(Stops.front()); break;
    case VK_END: SetKeyItem(Stops.back()); break;
    case VK_RETURN:
    case VK_SPACE:
      // What the item does, then the popup closes, as after a click in it; a whole-button
      // drop-down closes it as its menu ends.
      if (OnLauncher) {
        FChunk->OpenDialog();
      } else if (Item->DropDown() && !Item->ComboPart()) {
        Item->ShowDropDown();
        break;
      } else {
        Item->Click();
      }
      return laEnd;
    default: break;
  }
  return laDiscard;
}

}  // namespace vesk
