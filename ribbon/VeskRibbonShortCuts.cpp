// Keyboard shortcuts, the message hook (key tips and the wheel) and the wheel switching tabs.
//
// Sections: registration · matching and firing · hooks · the wheel.

#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonEditItems.h>

#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Keys.h>
#include <VeskRibbon/VeskRibbonEvents.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace vesk {

namespace {

// Process-wide: the ribbons registered for shortcuts (created when first needed) and how many
// registrations hold the hook on the main window.
std::unique_ptr<std::vector<TVeskRibbonBase*>> GShortCutRibbons;
int GAppHookCount = 0;

// Alt went down while its ribbon was in key-tip mode.
bool GAltDownInKeyTips = false;

/// The ribbon of the last key-tip key is in key-tip mode.
bool KeyTipModeOn() {
  const TVeskRibbonBase* Ribbon = TVeskRibbonBase::KeyTipRibbon();
  return Ribbon && Ribbon->KeyTipLevel() > 0;
}

/// Alt or F10: key-tip mode starts, or, when it is on (or was as the key went down), ends.
void ToggleKeyTips(TVeskRibbonBase* Ribbon, bool WasInKeyTips) {
  if (Ribbon->KeyTipLevel() > 0 || WasInKeyTips) Ribbon->ExitKeyTips();
  else Ribbon->NextKeyTipLevel();
}

bool IsRegistered(const TVeskRibbonBase* Ribbon) {
  return GShortCutRibbons && std::find(GShortCutRibbons->begin(), GShortCutRibbons->end(), Ribbon) != GShortCutRibbons->end();
}

template <class F>
void ForEachChild(TVeskCustomRibbonItem* Parent, F&& Fn) {
  if (!Parent) return;
  for (int I = 0; I < Parent->ChildCount(); ++I) Fn(Parent->GetItem(I));
}

}  // namespace

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------

void TVeskRibbonBase::SetProcessShortCuts(bool V) {
  if (V == FProcessShortCuts) return;
  FProcessShortCuts = V;
  if (V && !IsDesigning()) {
    InstallHookProc(this, &MessageHook, {THookProcCode::hpGetMessage});
  } else {
    UninstallHookProc(this, &MessageHook);
    // With no message hook left, no key could take the tips down again.
    if (!HookProcInstalled(&MessageHook)) ExitKeyTips();
  }
  UpdateAppHook();
}

void TVeskRibbonBase::UpdateAppHook() {
  if (FProcessShortCuts && !IsDesigning()) RegisterShortCuts();
  else UnregisterShortCuts();
}

void TVeskRibbonBase::RegisterShortCuts() {
  if (FShortCutsRegistered) return;
  if (GAppHookCount == 0) Application()->HookMainWindow(&AppHook);
  ++GAppHookCount;
  if (!GShortCutRibbons) GShortCutRibbons = std::make_unique<std::vector<TVeskRibbonBase*>>();
  GShortCutRibbons->push_back(this);
  FShortCutsRegistered = true;
}

void TVeskRibbonBase::UnregisterShortCuts() {
  if (!FShortCutsRegistered) return;
  FShortCutsRegistered = false;
  if (GShortCutRibbons) std::erase(*GShortCutRibbons, this);
  if (--GAppHookCount == 0) Application()->UnhookMainWindow(&AppHook);
}

const std::vector<TVeskRibbonBase*>* TVeskRibbonBase::ShortCutRibbons() { return GShortCutRibbons.get(); }

int TVeskRibbonBase::AppHookCount() { return GAppHookCount; }

// ---------------------------------------------------------------------------
// Matching and firing
// ---------------------------------------------------------------------------

TVeskCustomRibbonItem* TVeskRibbonBase::FindItemByShortCut(TShortCut ShortCut) const {
  // Items without a shortcut hold scNone, which no key makes.
  if (ShortCut == scNone) return nullptr;
  TVeskCustomRibbonItem* Found = nullptr;
  auto Match = [&](TVeskCustomRibbonItem* Item) {
    if (!Found && Item->ShortCut() == ShortCut) Found = Item;
  };
  ForEachChild(Toolbar(), Match);
  ForEachChild(Tabs(), [&](TVeskCustomRibbonItem* Tab) {
    ForEachChild(Tab, [&](TVeskCustomRibbonItem* Chunk) { ForEachChild(Chunk, Match); });
  });
  return Found;
}

bool TVeskRibbonBase::FireShortCut(TVeskRibbonBase* Ribbon, TWMKey& Key) {
  // A disabled ribbon takes no key: neither its items nor OnShortCut hear of it.
  if (!Ribbon->TakesKeys()) return false;
  bool Handled = false;
  Ribbon->OnShortCut(Key, Handled);
  const TShortCut Pressed = vesk::ShortCut(Key.CharCode, KeyDataToShiftState(Key.KeyData));
  TVeskCustomRibbonItem* Item = Ribbon->FindItemByShortCut(Pressed);
  // Ctrl+F1 minimises the ribbon or brings it back, unless an item or OnShortCut takes it.
  if (!Handled && (!Item || !Item->IsEffectivelyEnabled()) && Pressed == MinimizeShortCut) {
    GuardEvent(Ribbon, [Ribbon] { Ribbon->SetMinimized(!Ribbon->Minimized()); });
    return true;
  }
  // OnShortCut decides only for keys no enabled item claims.
  if (!Item || !Item->IsEffectivelyEnabled()) return Handled;
  GuardEvent(Ribbon, [Item] {
    // The click's handler may free the item (rebuild the ribbon): nothing drops down then.
    const TComponentPtr<TVeskCustomRibbonItem> Alive(Item);
    Item->Click();
    if (Alive && Item->DropDown() && !Item->ComboPart()) Item->Events()->DoDropDown();
  });
  return true;
}

bool TVeskRibbonBase::ProcessWindowShortCut(TTopWindow* Window, TWMKey& Key) {
  if (!Window || !GShortCutRibbons) return false;
  // A handler may register or unregister ribbons: walk a copy, skipping those gone meanwhile.
  const std::vector<TVeskRibbonBase*> Ribbons = *GShortCutRibbons;
  for (TVeskRibbonBase* Ribbon : Ribbons) {
    if (!IsRegistered(Ribbon) || Ribbon->IsDestroying() || !Ribbon->ProcessShortCuts()) continue;
    if (TopWindowOf(Ribbon) == Window && IsWindowEnabled(Window) && FireShortCut(Ribbon, Key)) {
      Key.Result = 1;
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Hooks
// ---------------------------------------------------------------------------

bool TVeskRibbonBase::AppHook(TMessage& Message) {
  if (Message.Msg != CM_APPKEYDOWN || !GShortCutRibbons) return false;
  TWMKey Key{static_cast<uint16_t>(Message.WParam), static_cast<int32_t>(Message.LParam), 0};
  // The ribbons of the active window (a form, or any window a ribbon is placed in) first; the
  // main form's when the active window is another. A key that a Qt action of the window takes
  // as its shortcut never comes here, so nothing fires twice.
  TTopWindow* Active = ActiveWindow();
  TTopWindow* Main = TopWindowOf(Application()->MainForm());
  const bool Done = ProcessWindowShortCut(Active, Key) || (Active != Main && ProcessWindowShortCut(Main, Key));
  if (Done) Message.Result = Key.Result;
  return Done;
}

void TVeskRibbonBase::MessageHook(THookProcCode Code, TMsg& Msg) {
  if (Code != THookProcCode::hpGetMessage) return;
  switch (Msg.Message) {
    case WM_MOUSEWHEEL: {
      auto* Ribbon = As<TVeskRibbonBase>(FindControlAtPos(Msg.Pt, true));
      if (!Ribbon || Ribbon->IsDestroying()) return;
      Ribbon->FWheelForwarded = true;
      struct TReset {
        TVeskRibbonBase* R;
        ~TReset() { R->FWheelForwarded = false; }
      } Reset{Ribbon};
      Ribbon->MouseWheel(Msg.Shift, Msg.WheelDelta, Msg.Pt);
      // The turn is delivered to the control under the pointer: when that is this ribbon,
      // the forwarded turn was its delivery.
      if (Msg.Control == Ribbon) Msg.Message = WM_NULL;
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // The pointer takes over wherever it presses (an edit, another window, the ribbon): the
      // keys that follow are for what it pressed. The press goes on.
      if (KeyTipModeOn()) KeyTipRibbon()->ExitKeyTips();
      return;
    case CM_DEACTIVATE:
      // The keys go to another window now.
      if (KeyTipModeOn() && TopWindowOf(KeyTipRibbon()) == Msg.Window) KeyTipRibbon()->ExitKeyTips();
      return;
    case WM_SYSKEYDOWN:
      // Where Alt goes down decides what its release does: a press in key-tip mode (a popup it
      // closes may end the mode first) leaves it.
      if (Msg.CharCode == VK_MENU && !(Msg.KeyData & KeyDataPreviousDown)) {
        TVeskRibbonBase* Ribbon = FindKeyTipRibbon(Msg);
        GAltDownInKeyTips = Ribbon && Ribbon->KeyTipLevel() > 0;
      }
      return;
    case WM_SYSKEYUP: {
      // Alt released alone enters key-tip mode, or leaves it.
      if (Msg.CharCode != VK_MENU || !KeyDataToShiftState(Msg.KeyData).Empty()) return;
      const bool WasInKeyTips = std::exchange(GAltDownInKeyTips, false);
      if (TVeskRibbonBase* Ribbon = FindKeyTipRibbon(Msg)) ToggleKeyTips(Ribbon, WasInKeyTips);
      return;
    }
    case WM_KEYDOWN: {
      if (Msg.CharCode == VK_F10) {
        // F10 alone does what Alt does, unless it is an item's shortcut.
        if ((Msg.KeyData & KeyDataPreviousDown) || !KeyboardShiftState().Empty()) return;
        TVeskRibbonBase* Ribbon = FindKeyTipRibbon(Msg);
        if (!Ribbon || Ribbon->FindItemByShortCut(vesk::ShortCut(VK_F10, {}))) return;
        Msg.Message = WM_NULL;
        ToggleKeyTips(Ribbon, false);
        return;
      }
      if (Msg.CharCode != VK_ESCAPE || !KeyTipModeOn()) return;
      TVeskRibbonBase* Ribbon = FindKeyTipRibbon(Msg);
      if (!Ribbon) return;
      // A narrowed level shows all its tips again; otherwise one level back.
      if (!Ribbon->KeyTipPrefix().empty()) Ribbon->ShowKeyTipLevel(Ribbon->KeyTipLevel());
      else Ribbon->PrevKeyTipLevel();
      return;
    }
    case WM_CHAR: {
      if (!KeyTipModeOn()) return;  // outside key-tip mode characters pass untouched
      TVeskRibbonBase* Ribbon = FindKeyTipRibbon(Msg);
      if (!Ribbon || Ribbon->KeyTipLevel() == 0) return;
      // In key-tip mode characters are the tips' and never reach the focused control.
      const char16_t Ch = Msg.CharCode;
      Msg.Message = WM_NULL;
      Ribbon->HandleKeyTipChar(Ch);
      return;
    }
    default: return;
  }
}

// ---------------------------------------------------------------------------
// The wheel
// ---------------------------------------------------------------------------

int TVeskRibbonBase::PrevVisibleTab() const {
  if (!IsValidTabIndex(FTabIndex)) return FTabIndex;
  for (int I = FTabIndex - 1; I >= 0; --I)
    if (static_cast<TVeskCustomRibbonTab*>(Tabs()->GetItem(I))->Visible()) return I;
  return FTabIndex;
}

int TVeskRibbonBase::NextVisibleTab() const {
  if (!IsValidTabIndex(FTabIndex)) return FTabIndex;
  for (int I = FTabIndex + 1; I < Tabs()->ChildCount(); ++I)
    if (static_cast<TVeskCustomRibbonTab*>(Tabs()->GetItem(I))->Visible()) return I;
  return FTabIndex;
}

bool TVeskRibbonBase::MouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  // A field that steps with the wheel (a spin edit) takes the turns over it, focus or not.
  if (WheelDelta != 0 && TakesKeys())
    if (TVeskCustomRibbonEditItem* Field = TVeskCustomRibbonEditItem::FieldAt(this, ScreenToClient(MousePos))) {
      const int Notches = WheelDelta / WheelNotch != 0 ? WheelDelta / WheelNotch : (WheelDelta > 0 ? 1 : -1);
      if (Field->WheelTurn(Notches)) return true;
    }
  // The window system gives turns to the focused control: a ribbon without the focus hears of
  // turns over it through its message hook only.
  if (!FWheelForwarded && !Focused()) return false;
  bool Handled = false;
  OnMouseWheel(this, Shift, WheelDelta, MousePos, Handled);
  if (Handled) return true;
  // Turns add up to whole notches, so that a touchpad's small steps move one tab per notch as
  // the wheel's do; a part of a notch waits for the next turn in the same direction over the
  // ribbon.
  if (FindControlAtPos(MousePos, true) != this) {
    FWheelRemainder = 0;
    return false;
  }
  if ((FWheelRemainder < 0) != (WheelDelta < 0)) FWheelRemainder = 0;
  const long long Sum = static_cast<long long>(FWheelRemainder) + WheelDelta;
  long long Notches = Sum / WheelNotch;
  FWheelRemainder = static_cast<int>(Sum % WheelNotch);
  // More notches than there are tabs would move no further.
  const long long MaxNotches = Tabs() ? Tabs()->ChildCount() : 0;
  Notches = std::clamp(Notches, -MaxNotches, MaxNotches);
  for (long long K = 0; K < std::abs(Notches); ++K)
    if (!(Notches < 0 ? MouseWheelDown(Shift, MousePos) : MouseWheelUp(Shift, MousePos))) {
      FWheelRemainder = 0;
      return false;
    }
  return true;
}

bool TVeskRibbonBase::WheelOverScrollArrow(TPoint MousePos, int Way) {
  TVeskRibbonMetrics::TScrollPart Part;
  int ArrowWay = 0;
  if (!FRibbonMetrics->ScrollArrowAt(ScreenToClient(MousePos), Part, ArrowWay)) return false;
  if (FRibbonMetrics->ScrollBy(Part, Way)) Invalidate();
  return true;
}

bool TVeskRibbon::MouseWheelUp(TShiftState Shift, TPoint MousePos) {
  if (FindControlAtPos(MousePos, true) != this) return false;
  if (WheelOverScrollArrow(MousePos, -1)) return true;
  SetTabIndex(PrevVisibleTab());
  return true;
}

bool TVeskRibbon::MouseWheelDown(TShiftState Shift, TPoint MousePos) {
  if (FindControlAtPos(MousePos, true) != this) return false;
  if (WheelOverScrollArrow(MousePos, 1)) return true;
  SetTabIndex(NextVisibleTab());
  return true;
}

}  // namespace vesk
