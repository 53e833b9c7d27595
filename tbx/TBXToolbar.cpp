// Sections: TTBChevronItem and its popup · TTBXToolbar (layout, painting, pointer, popups,
// streaming) · TTBXDock (rows, painting).

#include <VeskRibbon/TBXToolbar.h>

#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Keys.h>
#include <VeskRibbon/TBXEditItems.h>

#include <QApplication>
#include <QChildEvent>
#include <QHelpEvent>
#include <QPointer>

#include <algorithm>
#include <iterator>
#include <map>

namespace vesk {

namespace {
enum { MaxDockHeight = 32767 };

constexpr uint16_t VK_F4 = VK_F1 + 3;

/// The toolbars of this thread, in the order they were made: Alt and a letter reaches the
/// first item of them that underlines it. Their one hook is installed while there are any.
thread_local std::vector<TTBXToolbar*> GToolbars;
thread_local TObject GToolbarsHookUser;

bool OpensPopup(const TTBCustomItem* Item) {
  return (Item->ItemStyle() & tbisSubmenu) && !(Item->ItemStyle() & tbisCombo);
}
}  // namespace

// ---------------------------------------------------------------------------
// TTBChevronItem
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_COMPONENT(TTBChevronItem, TTBCustomItem, nullptr)

TTBPopupWindowClass TTBChevronItem::GetPopupWindowClass() const { return PopupWindowClassOf<TTBXChevronPopupWindow>(); }

TTBXChevronPopupWindow::TTBXChevronPopupWindow(TTBPopupChain* AChain, TTBCustomItem* AItem, TTBView* AParentView)
    : TTBXPopupWindow(AChain, AItem, AParentView) {
  View()->SetViewKind(tvkMenu | tvkChevronPopup);
  if (auto* Chevron = As<TTBChevronItem>(AItem)) {
    // The set, not the toolbar: the window may hear of items after the toolbar has gone.
    std::shared_ptr<TTBHiddenItems> Hidden = Chevron->Hidden();
    View()->SetItemFilter([Hidden](const TTBCustomItem* Item) { return Hidden->count(Item) != 0; });
  }
}

// ---------------------------------------------------------------------------
// TTBXToolbar
// ---------------------------------------------------------------------------

static void DefineToolbar(TPropList& L) {
  PublishControlProps(L, {"Caption", "Font", "Hint", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "Visible"});
  TPropBuilder<TTBXToolbar>(L)
      .Ord("DockPos", &TTBXToolbar::DockPos, &TTBXToolbar::SetDockPos, 0)
      .Range(0, 32767)
      .Ord("DockRow", &TTBXToolbar::DockRow, &TTBXToolbar::SetDockRow, 0)
      .Range(0, 1000)
      .Ord("FullSize", &TTBXToolbar::FullSize, &TTBXToolbar::SetFullSize, 0)
      .Ref("Images", &TTBXToolbar::Images, &TTBXToolbar::SetImages);
}
VESK_IMPLEMENT_COMPONENT(TTBXToolbar, TCustomControl, DefineToolbar)

TTBXToolbar::TTBXToolbar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(ControlStyle() + TControlStyle{TControlStyleFlag::csOpaque});
  setMouseTracking(true);
  FItems = TTBRootItem::Create(nullptr);
  FItems->SetHolderComponent(this);
  FChevronItem = TTBChevronItem::Create(nullptr);
  FChevronItem->SetLinkSubitems(FItems);
  FView = std::make_unique<TTBView>(this, FItems, nullptr, false);
  FView->SetViewKind(tvkToolbarPlain);
  // Reached with Tab only: a press on an item leaves the focus where the user works.
  SetTabStop(true);
  QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* Old, QWidget* Now) {
    // Where the focus came from, for Escape; the toolbar's own editors and popups do not count.
    if (Now == this && Old && Old != this && !isAncestorOf(Old) && Old->window()->windowType() != Qt::Popup)
      FFocusBefore = Old;
  });
  AddThemeNotification(this);
  if (GToolbars.empty()) InstallHookProc(&GToolbarsHookUser, &MnemonicHook, {THookProcCode::hpGetMessage});
  GToolbars.push_back(this);
  UpdateItems();
  SetBounds(Left(), Top(), FNaturalSize.cx, FNaturalSize.cy);
}

TTBXToolbar::~TTBXToolbar() {
  BeforeDestruction();
  RemoveThemeNotification(this);
  // Toolbars mostly go in the reverse order of their making: the search starts at the end.
  if (const auto It = std::find(GToolbars.rbegin(), GToolbars.rend(), this); It != GToolbars.rend())
    GToolbars.erase(std::next(It).base());
  if (GToolbars.empty()) UninstallHookProc(&GToolbarsHookUser, &MnemonicHook);
  *FAlive = false;
  if (FChain) FChain->CloseAll(nullptr);
  FChevronItem->FHidden->clear();
  FView.reset();
  FChevronItem->Free();
  FItems->Free();
}

void TTBXToolbar::SetDockRow(int Value) {
  Value = std::clamp(Value, 0, 1000);
  if (Value == FDockRow) return;
  FDockRow = Value;
  SizeNeedsChanged();
}

void TTBXToolbar::SetDockPos(int Value) {
  Value = std::clamp(Value, 0, 32767);
  if (Value == FDockPos) return;
  FDockPos = Value;
  SizeNeedsChanged();
}

void TTBXToolbar::SetFullSize(bool Value) {
  if (Value == FFullSize) return;
  FFullSize = Value;
  SizeNeedsChanged();
}

int TTBXToolbar::Border() const {
  const TTBXTheme* Theme = CurrentTheme();
  return Theme ? std::clamp(Theme->QueryViewBorder(FView->ViewKind()).cx, 0, 100) : 2;
}

void TTBXToolbar::UpdateItems() {
  const int B = Border();
  const TSize Content = FView->UpdatePositions({B, B});
  FNaturalSize = {Content.cx + 2 * B, std::max(Content.cy, int(MinItemsHeight)) + 2 * B};
  FMeasured.clear();
  for (int I = 0; I < FView->ViewerCount(); ++I) FMeasured.push_back(FView->Viewers(I)->BoundsRect());
  ArrangeItems();
}

void TTBXToolbar::ArrangeItems() {
  if (static_cast<int>(FMeasured.size()) != FView->ViewerCount()) {
    UpdateItems();  // the viewers changed since they were measured
    return;
  }
  const int B = Border();
  TTBHiddenItems& Hidden = *FChevronItem->FHidden;
  Hidden.clear();
  FChevronRect = {};
  const int W = ClientWidth();
  const int H = ClientHeight();
  // Items keep their measured places in the row; their height follows the toolbar's.
  const int ItemsHeight = std::max(0, H - 2 * B);
  const bool Fits = W >= FNaturalSize.cx;
  const int Limit = W - B - (Fits ? 0 : int(ChevronWidth));
  for (int I = 0; I < FView->ViewerCount(); ++I) {
    TTBItemViewer* V = FView->Viewers(I);
    TRect R = FMeasured[static_cast<size_t>(I)];
    R.Top = B;
    R.Bottom = B + ItemsHeight;
    if (!Fits && (R.Right > Limit || !Hidden.empty())) {
      // Once one item has no room, the ones after it go behind the chevron too, in order.
      Hidden.insert(V->Item());
      if (FView->Selected() == V) FView->Select(nullptr);
      R = Rect(R.Left, B, R.Left, B);
    }
    V->SetBoundsRect(R);
  }
  if (!Fits) FChevronRect = Rect(std::max(B, W - B - int(ChevronWidth)), B, W - B, std::max(B, H - B));
  else FChevronSelected = false;
  RefreshChevronPopup();
}

void TTBXToolbar::RefreshChevronPopup() {
  if (!FChevronOpen || !FChain || !FChain->IsOpen()) return;
  if (FChevronRect.IsEmpty()) {
    FChain->CloseAll(nullptr);  // everything has room now
    return;
  }
  TTBXPopupWindow* W = FChain->Windows(0);
  W->View()->RecreateViewers();  // the filter reads the new set of hidden items
  if (W->View()->ViewerCount() == 0) {
    FChain->CloseAll(nullptr);
    return;
  }
  // A submenu opened from an item that has left the popup goes with it.
  if (!W->View()->OpenViewer()) FChain->CloseAfter(W);
  const TPoint P = ClientToScreen({FChevronRect.Left, FChevronRect.Top});
  W->PopupAt(Bounds(P.X, P.Y, FChevronRect.Width(), FChevronRect.Height()), false);
  W->update();
}

void TTBXToolbar::SizeNeedsChanged() {
  if (IsLoading()) return;
  UpdateItems();
  if (auto* Dock = As<TTBXDock>(Parent())) {
    Dock->ArrangeToolbars();
  } else {
    // Outside a dock the toolbar takes its natural size (a Qt layout holding it sizes it again).
    SetBounds(Left(), Top(), FNaturalSize.cx, FNaturalSize.cy);
    PreferredSizeChanged();
    ArrangeItems();
  }
  Invalidate();
}

void TTBXToolbar::HostInvalidate(const TRect& R) { InvalidateRect(R, false); }

void TTBXToolbar::HostResize() { SizeNeedsChanged(); }

void TTBXToolbar::ThemeChanged(int Step) {
  // Item sizes and borders are the new theme's from the second step on.
  if (Step == tcsChanged) Guarded([this] { SizeNeedsChanged(); });
  else if (Step == tcsColorsChanged) Invalidate();
}

void TTBXToolbar::Resize() {
  TCustomControl::Resize();
  ArrangeItems();
}

void TTBXToolbar::FontChanged() {
  TCustomControl::FontChanged();
  SizeNeedsChanged();
}

void TTBXToolbar::Loaded() {
  TCustomControl::Loaded();
  SizeNeedsChanged();
}

void TTBXToolbar::Paint() {
  TCanvas* C = Canvas();
  const TRect Client = ClientRect();
  TTBXTheme* Theme = CurrentTheme();
  if (!Theme) {
    C->Brush()->SetColor(Color());
    C->FillRect(Client);
  } else {
    Theme->DrawToolbarFrame(C, Client);
  }
  FView->DrawSubitems(C, C->ClipRect());
  if (!Theme || FChevronRect.IsEmpty()) return;
  TThemeItemState S{};
  S.ViewKind = FView->ViewKind();
  S.ItemFlags = tifToolbarStyle | tifAppActive | tifDropDown;
  S.Enabled = true;
  S.Hover = FChevronHot || FChevronSelected || FChevronOpen ? thHot : thNone;
  S.Down = FChevronOpen;
  S.PopupParent = FChevronOpen;
  S.SplitPart = 1;
  Theme->DrawItemFace(C, FChevronRect, S);
  // The theme's chevron mark above a drop-down arrow, so that the button reads as "more" in
  // themes that draw no chevron.
  const TRect& R = FChevronRect;
  const int Mid = R.Top + R.Height() / 2;
  Theme->DrawChevronGlyph(C, Rect(R.Left, R.Top, R.Right, Mid), S);
  Theme->DrawArrowGlyph(C, Rect(R.Left, Mid, R.Right, R.Bottom), S);
}

void TTBXToolbar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // A press anywhere on the toolbar ends an open in-place edit, taking its text.
  if (QWidget* Focus = QApplication::focusWidget(); Focus && Focus->parentWidget() == this) Focus->clearFocus();
  if (Button != TMouseButton::mbLeft) return;
  if (FChevronRect.Contains({X, Y})) {
    OpenChevron(false);
    return;
  }
  TTBItemViewer* V = FView->ViewerFromPoint({X, Y});
  if (!V || !V->IsAccessible()) return;
  PointerSelect(V);
  const TRect R = V->BoundsRect();
  if (OpensPopup(V->Item()) || V->IsPtInButtonPart(X - R.Left, Y - R.Top)) {
    DropDown(V, false);
    return;
  }
  bool Handled = false;
  V->MouseDown(Shift, X - R.Left, Y - R.Top, Handled);
  // The press may have run handlers that freed the item and its viewer.
  if (!Handled && FView->IndexOf(V) >= 0) FView->SetPushed(V);
}

void TTBXToolbar::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  const bool ChevronHot = FChevronRect.Contains({X, Y});
  if (ChevronHot != FChevronHot) {
    FChevronHot = ChevronHot;
    InvalidateRect(FChevronRect, false);
  }
  TTBItemViewer* V = FView->ViewerFromPoint({X, Y});
  if (V && !V->IsAccessible()) V = nullptr;
  // A pressed item stays hot while the button is down, as buttons do. The keyboard's hot
  // item stays until the pointer is over another.
  if (!FView->Pushed() && V != FView->Selected() && (V || !FKeyboardHot)) PointerSelect(V);
  if (V) V->MouseMove(X - V->BoundsRect().Left, Y - V->BoundsRect().Top);
}

void TTBXToolbar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  TTBItemViewer* Pushed = FView->Pushed();
  if (!Pushed) return;
  FView->SetPushed(nullptr);
  TTBItemViewer* V = FView->ViewerFromPoint({X, Y});
  if (V != Pushed) {
    PointerSelect(V && V->IsAccessible() ? V : nullptr);
    return;
  }
  const TRect R = V->BoundsRect();
  bool Handled = false;
  V->MouseUp(X - R.Left, Y - R.Top, Handled);
  if (!Handled && V->IsAccessible()) V->Item()->Click();
}

void TTBXToolbar::MouseLeave() {
  TCustomControl::MouseLeave();
  if (FChevronHot) {
    FChevronHot = false;
    InvalidateRect(FChevronRect, false);
  }
  if (!FView->Pushed() && !FKeyboardHot) PointerSelect(nullptr);
}

// ---------------------------------------------------------------------------
// Keyboard
// ---------------------------------------------------------------------------

bool TTBXToolbar::IsKeyStop(const TTBItemViewer* Viewer) const {
  return Viewer && FView->IndexOf(Viewer) >= 0 && Viewer->IsAccessible() && !IsItemHidden(Viewer->Item()) &&
         !Viewer->BoundsRect().IsEmpty();
}

std::vector<TTBItemViewer*> TTBXToolbar::KeyStops() const {
  std::vector<TTBItemViewer*> Stops;
  for (int I = 0; I < FView->ViewerCount(); ++I)
    if (IsKeyStop(FView->Viewers(I))) Stops.push_back(FView->Viewers(I));
  if (ChevronShown()) Stops.push_back(nullptr);
  return Stops;
}

void TTBXToolbar::SetChevronSelected(bool Value) {
  if (Value == FChevronSelected) return;
  FChevronSelected = Value;
  InvalidateRect(FChevronRect, false);
}

void TTBXToolbar::PointerSelect(TTBItemViewer* Viewer) {
  SetChevronSelected(false);
  FView->Select(Viewer);
  FKeyboardHot = false;
}

void TTBXToolbar::SelectStop(TTBItemViewer* Stop, bool Chevron) {
  SetChevronSelected(Chevron && ChevronShown());
  FView->Select(Chevron ? nullptr : Stop);
  FKeyboardHot = FChevronSelected || FView->Selected();
}

void TTBXToolbar::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == 0 || FChain) return;
  const bool Alt = Shift.Contains(TShiftStateFlag::ssAlt);
  const std::vector<TTBItemViewer*> Stops = KeyStops();
  TTBItemViewer* Sel = FChevronSelected || !IsKeyStop(FView->Selected()) ? nullptr : FView->Selected();
  const auto Current = FChevronSelected || Sel ? std::find(Stops.begin(), Stops.end(), Sel) : Stops.end();
  // The hot item has the first say: an edit item opens its editor on Enter, a spin edit
  // steps on Up and Down.
  if (Sel && !Alt) {
    uint16_t K = Key;
    Sel->KeyDown(K, Shift);
    if (K == 0) {
      Key = 0;
      return;
    }
  }
  const int N = static_cast<int>(Stops.size());
  const auto Go = [&](int I) {
    if (N == 0) return;
    TTBItemViewer* Stop = Stops[static_cast<size_t>((I % N + N) % N)];  // wrapping around
    SelectStop(Stop, Stop == nullptr);
  };
  const int At = static_cast<int>(Current - Stops.begin());
  const bool OnStop = Current != Stops.end();
  switch (Key) {
    case VK_LEFT:
      Go(OnStop ? At - 1 : N - 1);
      break;
    case VK_RIGHT:
      Go(OnStop ? At + 1 : 0);
      break;
    case VK_HOME:
      Go(0);
      break;
    case VK_END:
      Go(N - 1);
      break;
    case VK_DOWN:
    case VK_F4:
      if (FChevronSelected) OpenChevron(true);
      else if (Sel && (Sel->Item()->ItemStyle() & tbisSubmenu)) DropDown(Sel, true);
      else return;
      break;
    case VK_RETURN:
    case VK_SPACE:
      if (FChevronSelected) OpenChevron(true);
      else if (Sel) Act(Sel);
      else return;
      break;
    case VK_ESCAPE:
      SelectStop(nullptr, false);
      if (FFocusBefore && FFocusBefore->isVisible() && FFocusBefore->isEnabled())
        FFocusBefore->setFocus(Qt::OtherFocusReason);
      else clearFocus();
      break;
    default:
      return;
  }
  Key = 0;
}

void TTBXToolbar::MnemonicHook(THookProcCode Code, TMsg& Msg) {
  // Alt with a letter comes as a system character, after the key's going down has been
  // offered as a shortcut; a ribbon's key tips take Alt alone and plain letters. An open
  // menu has the keys to itself.
  if (Code != THookProcCode::hpGetMessage || Msg.Message != WM_SYSCHAR || !Msg.Window ||
      QApplication::activePopupWidget())
    return;
  for (TTBXToolbar* T : GToolbars) {
    if (T->IsDestroying() || T->FChain || TopWindowOf(T) != Msg.Window || !T->isVisible() || !T->isEnabled()) continue;
    for (TTBItemViewer* V : T->FView->FindMnemonic(Msg.CharCode))
      if (T->IsKeyStop(V)) {
        Msg.Message = WM_NULL;
        T->PerformMnemonic(V);
        return;
      }
  }
}

void TTBXToolbar::PerformMnemonic(TTBItemViewer* Viewer) {
  const std::shared_ptr<bool> Alive = FAlive;
  const bool HadFocus = hasFocus();
  // As Enter: an edit item opens its editor.
  uint16_t Key = VK_RETURN;
  if (!OpensPopup(Viewer->Item())) Viewer->KeyDown(Key, {});
  if (Key != 0) Act(Viewer);
  // The focus stayed where the user works: no item stays hot for the keys.
  if (*Alive && !HadFocus) SelectStop(nullptr, false);
}

void TTBXToolbar::Act(TTBItemViewer* Viewer) {
  if (OpensPopup(Viewer->Item())) DropDown(Viewer, true);
  else Viewer->Item()->Click();
}

void TTBXToolbar::DoEnter(bool Restored) {
  TCustomControl::DoEnter(Restored);
  // Back from a popup, another window or an item's editor, the stop stays; reached with Tab,
  // the first stop is hot.
  if (FChevronSelected || IsKeyStop(FView->Selected())) return;
  const std::vector<TTBItemViewer*> Stops = KeyStops();
  if (!Restored && !Stops.empty()) SelectStop(Stops.front(), Stops.front() == nullptr);
  else SelectStop(nullptr, false);
}

void TTBXToolbar::DoExit(bool Temporary) {
  TCustomControl::DoExit(Temporary);
  // An item's editor taking the focus, or a popup opening, keeps the stop.
  QWidget* Now = QApplication::focusWidget();
  if (Temporary || (Now && isAncestorOf(Now))) return;
  SelectStop(nullptr, false);
}

bool TTBXToolbar::event(QEvent* Event) {
  if (Event->type() == QEvent::ShowToParent || Event->type() == QEvent::HideToParent) {
    // A toolbar shown or hidden changes its dock's rows.
    const bool Result = TCustomControl::event(Event);
    if (auto* Dock = As<TTBXDock>(Parent()); Dock && !IsDestroying()) Guarded([Dock] { Dock->ArrangeToolbars(); });
    return Result;
  }
  if (Event->type() == QEvent::ToolTip) {
    const QPoint P = static_cast<QHelpEvent*>(Event)->pos();
    bool Shown = false;
    Guarded([&] { Shown = ShowViewerTooltip(this, FView.get(), {P.x(), P.y()}); });
    if (!Shown) Event->ignore();
    return true;
  }
  return TCustomControl::event(Event);
}

void TTBXToolbar::OpenChevron(bool FromKeyboard) {
  if (FChevronRect.IsEmpty() || FChain) return;
  FChevronOpen = true;
  InvalidateRect(FChevronRect, false);
  const TPoint P = ClientToScreen({FChevronRect.Left, FChevronRect.Top});
  RunPopup(FChevronItem, Bounds(P.X, P.Y, FChevronRect.Width(), FChevronRect.Height()), FromKeyboard);
}

std::vector<TTBItemViewer*> TTBXToolbar::WalkStops() const {
  // Shown items whose drop-down is a menu; the lists of edit items belong to their editors.
  std::vector<TTBItemViewer*> Stops;
  for (int I = 0; I < FView->ViewerCount(); ++I)
    if (TTBItemViewer* V = FView->Viewers(I);
        IsKeyStop(V) && (V->Item()->ItemStyle() & tbisSubmenu) && !As<TTBXEditItem>(V->Item()))
      Stops.push_back(V);
  return Stops;
}

void TTBXToolbar::DropDown(TTBItemViewer* Viewer, bool FromKeyboard) {
  if (!Viewer || FChain || FView->IndexOf(Viewer) < 0) return;
  // Left and Right walk from menu to menu along the toolbar's drop-downs, as along a menu
  // bar's: the next menu opens once the last has closed, as from the keyboard. Menus with
  // nothing to show are passed over; a walk round the whole toolbar without one ends.
  int Way = 0;
  size_t Passed = 0;
  for (;;) {
    std::vector<TTBItemViewer*> Stops = WalkStops();
    const auto At = std::find(Stops.begin(), Stops.end(), Viewer);
    const bool Walks = Stops.size() > 1 && At != Stops.end();
    if (Way != 0) {
      // The toolbar may have changed while the last menu was open: the walk goes on from
      // where its opener is now.
      if (!Walks || Passed >= Stops.size()) return;
      const auto N = static_cast<std::ptrdiff_t>(Stops.size());
      Viewer = Stops[static_cast<size_t>(((At - Stops.begin() + Way) % N + N) % N)];
      FromKeyboard = true;
    }
    FView->SetOpenViewer(Viewer);
    TPopupWalk Walk;
    if (!RunPopup(Viewer->Item(), Viewer->ScreenRect(), FromKeyboard, Walks ? &Walk : nullptr)) return;
    if (Walk.Showed) {
      Way = Walk.Way;
      Passed = 0;
    } else {
      ++Passed;
    }
    if (Way == 0) return;
  }
}

bool TTBXToolbar::RunPopup(TTBCustomItem* Root, const TRect& Opener, bool FromKeyboard, TPopupWalk* Walk) {
  const std::shared_ptr<bool> Alive = FAlive;
  TTBCustomItem* Clicked = RunPopupChain(Root, Opener, FChain, Alive, FromKeyboard, Walk);
  if (!*Alive) return false;  // the toolbar went while its popup was open
  FView->SetOpenViewer(nullptr);
  FChevronOpen = false;
  FChevronHot = false;
  // Opened from the keyboard, the opener stays the hot stop (if it still is a stop).
  const bool Chevron = Root == FChevronItem;
  TTBItemViewer* From = Chevron ? nullptr : FView->Find(Root);
  if (FromKeyboard && (Chevron ? ChevronShown() : IsKeyStop(From))) SelectStop(From, Chevron);
  else SelectStop(nullptr, false);
  Invalidate();
  // The chain's watch dropped the clicked item if it was destroyed meanwhile.
  if (Clicked) Clicked->Click();
  return *Alive;
}

void TTBXToolbar::GetChildren(const TGetChildProc& Proc, TComponent* Root) { FItems->GetChildren(Proc, Root); }

void TTBXToolbar::SetChildOrder(TComponent* Child, int Order) { FItems->SetChildOrder(Child, Order); }

// ---------------------------------------------------------------------------
// TTBXDock
// ---------------------------------------------------------------------------

static void DefineDock(TPropList& L) {
  PublishControlProps(L, {"Left", "Top", "Width", "Height", "Align", "Color", "Font", "Hint", "ParentColor",
                          "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "Visible"});
  SetPropDefault(L, "Align", static_cast<int64_t>(TAlign::alTop));
}
VESK_IMPLEMENT_COMPONENT(TTBXDock, TCustomControl, DefineDock)

TTBXDock::TTBXDock(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(ControlStyle() + TControlStyle{TControlStyleFlag::csAcceptsControls, TControlStyleFlag::csOpaque});
  SetAlign(TAlign::alTop);
  SetSizePolicy(TSizePolicy::spExpanding, TSizePolicy::spFixed);
  AddThemeNotification(this);
}

TTBXDock::~TTBXDock() { RemoveThemeNotification(this); }

std::vector<TTBXToolbar*> TTBXDock::Toolbars() const {
  std::vector<TTBXToolbar*> List;
  for (int I = 0; I < ControlCount(); ++I)
    if (auto* T = As<TTBXToolbar>(Controls(I))) List.push_back(T);
  return List;
}

int TTBXDock::RowsHeight() const {
  std::map<int, int> Rows;  // dock row → its height
  for (TTBXToolbar* T : Toolbars())
    if (T->Visible()) Rows[T->DockRow()] = std::max(Rows[T->DockRow()], T->NaturalSize().cy);
  long long H = 0;
  for (const auto& [Row, RowH] : Rows) H += RowH;
  return static_cast<int>(std::min<long long>(H, MaxDockHeight));
}

void TTBXDock::ArrangeToolbars() {
  if (FArranging || IsLoading() || IsDestroying()) return;
  FArranging = true;
  struct TArranging {
    bool& Flag;
    ~TArranging() { Flag = false; }
  } Guard{FArranging};
  // Rows in DockRow order; in a row, toolbars by DockPos, then by child order.
  std::map<int, std::vector<TTBXToolbar*>> Rows;
  for (TTBXToolbar* T : Toolbars())
    if (T->Visible()) Rows[T->DockRow()].push_back(T);
  const int W = ClientWidth();
  int Y = 0;
  for (auto& [Row, List] : Rows) {
    std::stable_sort(List.begin(), List.end(),
                     [](const TTBXToolbar* A, const TTBXToolbar* B) { return A->DockPos() < B->DockPos(); });
    int RowH = 0;
    for (TTBXToolbar* T : List) RowH = std::max(RowH, T->NaturalSize().cy);
    int X = 0;
    for (size_t I = 0; I < List.size(); ++I) {
      TTBXToolbar* T = List[I];
      const int Left = T->FullSize() ? X : std::max(X, std::min(T->DockPos(), W));
      // A full-size toolbar takes what is left of the row; any toolbar is cut at the edge.
      const int Natural = T->NaturalSize().cx;
      const int Width = T->FullSize() ? W - Left : std::min(Natural, W - Left);
      T->SetBounds(Left, Y, std::max(Width, 0), RowH);
      X = Left + std::max(Width, 0);
    }
    Y = std::min(Y + RowH, int(MaxDockHeight));
  }
  if (!Rows.empty() && Height() != Y) SetHeight(Y);
  PreferredSizeChanged();
  Invalidate();
}

void TTBXDock::ThemeChanged(int Step) {
  if (Step == tcsChanged || Step == tcsColorsChanged) Guarded([this] { Invalidate(); });
}

void TTBXDock::Loaded() {
  TCustomControl::Loaded();
  ArrangeToolbars();
}

void TTBXDock::Resize() {
  TCustomControl::Resize();
  ArrangeToolbars();
}

void TTBXDock::childEvent(QChildEvent* Event) {
  TCustomControl::childEvent(Event);
  if (Event->type() == QEvent::ChildAdded || Event->type() == QEvent::ChildRemoved)
    Guarded([this] { ArrangeToolbars(); });
}

void TTBXDock::Paint() {
  TCanvas* C = Canvas();
  TTBXTheme* Theme = CurrentTheme();
  if (Theme && Theme->QueryFlag(tflDockPaintsBackground)) {
    Theme->DrawDockBackground(C, ClientRect());
    return;
  }
  C->Brush()->SetColor(Color());
  C->FillRect(ClientRect());
}

}  // namespace vesk
