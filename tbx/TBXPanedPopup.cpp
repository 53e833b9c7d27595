// Sections: TTBXRecentItem · TTBXPanedPopup (layout, painting, pointer, keys).

#include <VeskRibbon/TBXPanedPopup.h>

#include <VeskRibbon/Controls.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/Keys.h>
#include <VeskRibbon/TBXPopup.h>

#include <QEventLoop>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vesk {

namespace {
enum {
  MinCommandWidth = 150,
  MinSideWidth = 280,
  TitleHeight = 24,
  TitleIndent = 8,
  PaneGap = 1,  // the rule between the two panes
  FooterPadding = 3,
  FooterGap = 4,
  PinGlyph = 5,  // half the pin's length
};

bool OpensChildren(const TTBCustomItem* Item) {
  return Item && (Item->ItemStyle() & tbisSubmenu) && Item->EffectiveSource()->Count() > 0;
}
}  // namespace

// ---------------------------------------------------------------------------
// TTBXRecentItem
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_COMPONENT(TTBXRecentItem, TTBCustomItem, nullptr)

TTBItemViewerClass TTBXRecentItem::GetItemViewerClass(TTBView*) const { return ViewerClassOf<TTBXRecentItemViewer>(); }

void TTBXRecentItem::SetPinned(bool Value) {
  if (Value == FPinned) return;
  FPinned = Value;
  Changed(false);
  OnPinnedChanged(this);
}

void TTBXRecentItemViewer::CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) {
  TTBItemViewer::CalcSize(Canvas, AWidth, AHeight);
  AWidth += TTBXRecentItem::PinWidth;
}

TRect TTBXRecentItemViewer::PinRect() const {
  const TRect B = BoundsRect();
  return {B.Width() - TTBXRecentItem::PinWidth, 0, B.Width(), B.Height()};
}

bool TTBXRecentItemViewer::IsPtInButtonPart(int X, int Y) const { return !PinRect().Contains({X, Y}); }

void TTBXRecentItemViewer::Paint(TCanvas* Canvas, const TRect& R, bool IsSelected, bool IsPushed, bool Shadow) {
  TTBItemViewer::Paint(Canvas, R, IsSelected, IsPushed, Shadow);
  const TTBXTheme* Theme = CurrentTheme();
  TThemeItemState S{};
  S.ViewKind = View()->ViewKind();
  S.Enabled = Item()->Enabled();
  S.Hover = IsSelected ? thHot : thNone;
  const TColor Ink = Theme ? Theme->QueryItemTextColor(S) : clBlack;
  const TRect P = PinRect().Offset(R.Left, R.Top);
  const int Cx = P.Left + P.Width() / 2, Cy = P.Top + P.Height() / 2;
  TPen* Pen = Canvas->Pen();
  Pen->SetColor(Ink);
  Canvas->Brush()->SetColor(Ink);
  if (static_cast<const TTBXRecentItem*>(Item())->Pinned()) {
    // Pinned: the pin stands upright, its head on top.
    Canvas->FillRect({Cx - 2, Cy - PinGlyph, Cx + 3, Cy - 1});
    Canvas->FillRect({Cx - 4, Cy - 1, Cx + 5, Cy});
    Canvas->MoveTo(Cx, Cy);
    Canvas->LineTo(Cx, Cy + PinGlyph + 1);
  } else {
    // Not pinned: the pin lies on its side, its head to the right.
    Canvas->FillRect({Cx + 1, Cy - 2, Cx + PinGlyph, Cy + 3});
    Canvas->FillRect({Cx, Cy - 4, Cx + 1, Cy + 5});
    Canvas->MoveTo(Cx - PinGlyph - 1, Cy);
    Canvas->LineTo(Cx, Cy);
  }
}

// ---------------------------------------------------------------------------
// TTBXPanedPopup
// ---------------------------------------------------------------------------

TTBXPanedPopup::TTBXPanedPopup(TTBCustomItem* Commands, TTBCustomItem* Side, const WideString& SideTitle,
                               TTBCustomItem* Footer)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint),
      FCanvas(std::make_unique<TCanvas>()),
      FSideRoot(Side),
      FSideTitleText(SideTitle),
      FFooterRoot(Footer),
      FWatch(TFreeWatch::Create(nullptr)) {
  if (!Commands) throw Exception(u"A paned menu needs its command items");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  FCommands = std::make_unique<TTBView>(this, Commands, nullptr, true);
  if (Side) FSide = std::make_unique<TTBView>(this, Side, nullptr, true);
  if (Footer) {
    FFooter = std::make_unique<TTBView>(this, Footer, nullptr, false);
    FFooter->SetViewKind(tvkToolbarPlain);
  }
  FWatch->OnFree = [this](TComponent* Gone) {
    if (Gone == FClicked) FClicked = nullptr;
  };
  AddThemeNotification(this);
}

TTBXPanedPopup::~TTBXPanedPopup() {
  RemoveThemeNotification(this);
  FDone = true;
  if (FLoop) FLoop->exit();
  FWatch->OnFree = nullptr;
  FFooter.reset();
  FSide.reset();
  FCommands.reset();
}

TTBView* TTBXPanedPopup::ViewOf(TPane Pane) const {
  switch (Pane) {
    case ppCommands: return FCommands.get();
    case ppSide: return FSide.get();
    case ppFooter: return FFooter.get();
  }
  return nullptr;
}

TTBCustomItem* TTBXPanedPopup::SideItem() const { return FSide ? FSide->RootItem() : nullptr; }

WideString TTBXPanedPopup::SideTitleText() const {
  const TTBCustomItem* Item = SideItem();
  if (!Item || Item == FSideRoot) return FSideTitleText;
  return StripMnemonic(Item->Caption());
}

bool TTBXPanedPopup::HasChildren(const TTBCustomItem* Item) const { return OpensChildren(Item); }

void TTBXPanedPopup::ShowInSide(TTBCustomItem* Item) {
  TTBCustomItem* Root = HasChildren(Item) ? Item : FSideRoot;
  if (SideItem() == Root && (FSide || !Root)) return;
  if (FActive == ppSide) FActive = ppCommands;
  FSide.reset();
  if (Root) FSide = std::make_unique<TTBView>(this, Root, nullptr, true);
  if (FCommands) FCommands->SetOpenViewer(Root && Root != FSideRoot ? FCommands->Find(Item) : nullptr);
  Layout();
  update();
}

void TTBXPanedPopup::Layout() {
  if (FLayingOut || !FCommands) return;
  FLayingOut = true;
  const TTBXTheme* Theme = CurrentTheme();
  const int B = Theme ? std::max(Theme->QueryViewBorder(tvkPopup).cy, 0) : 2;
  // Measure first, at the panes' natural widths; then place at the widths chosen.
  const TSize Commands = FCommands->UpdatePositions({B, B});
  const int CommandWidth = std::max(Commands.cx, int(MinCommandWidth));
  TSize Side{};
  if (FSide) Side = FSide->UpdatePositions({0, 0});
  const int SideWidth = std::max(Side.cx, int(MinSideWidth));
  TSize Footer{};
  if (FFooter) Footer = FFooter->UpdatePositions({0, 0});
  const int PanesHeight = std::max(Commands.cy, TitleHeight + Side.cy);
  FCommandPane = {B, B, B + CommandWidth, B + PanesHeight};
  FSidePane = {FCommandPane.Right + PaneGap, B, FCommandPane.Right + PaneGap + SideWidth, B + PanesHeight};
  FSideTitle = {FSidePane.Left, FSidePane.Top, FSidePane.Right, FSidePane.Top + TitleHeight};
  FCommands->UpdatePositions({FCommandPane.Left, FCommandPane.Top}, CommandWidth);
  if (FSide) FSide->UpdatePositions({FSidePane.Left, FSideTitle.Bottom}, SideWidth);
  const int Width = FSidePane.Right + B;
  const bool HasFooter = FFooter && FFooter->ViewerCount() > 0;
  const int FooterHeight = HasFooter ? Footer.cy + 2 * FooterPadding : 0;
  FFooterPane = {B, FCommandPane.Bottom, Width - B, FCommandPane.Bottom + FooterHeight};
  if (HasFooter) {
    // The buttons sit at the right end of the row, a little apart.
    int X = FFooterPane.Right - FooterPadding;
    for (int K = FFooter->ViewerCount() - 1; K >= 0; --K) {
      TTBItemViewer* V = FFooter->Viewers(K);
      const TRect R = V->BoundsRect();
      X -= R.Width();
      V->SetBoundsRect(Bounds(X, FFooterPane.Top + FooterPadding, R.Width(), R.Height()));
      X -= FooterGap;
    }
  }
  resize(Width, FFooterPane.Bottom + B);
  FLayingOut = false;
}

TTBCustomItem* TTBXPanedPopup::Run(const TRect& Opener, bool SelectFirst) {
  if (FLoop || FDone) return nullptr;
  if (FCommands->ViewerCount() == 0 && (!FSide || FSide->ViewerCount() == 0)) return nullptr;
  Layout();
  const TRect WorkArea = MonitorWorkArea({Opener.Left, Opener.Bottom});
  const TPoint P = CalcPopupPosition(Opener, {width(), height()}, WorkArea, false);
  move(P.X, P.Y);
  show();
  activateWindow();
  setFocus();
  if (SelectFirst) Activate(ppCommands, FCommands->NextSelectable(nullptr, true));
  QEventLoop Loop;
  FLoop = &Loop;
  if (!FDone) Loop.exec();
  FLoop = nullptr;
  return FClicked;
}

void TTBXPanedPopup::Finish(TTBCustomItem* Clicked) {
  if (FDone) return;
  FDone = true;
  if (Clicked) {
    FClicked = Clicked;
    FWatch->Watch(Clicked);
  }
  hide();
  if (FLoop) FLoop->exit();
}

void TTBXPanedPopup::CloseMenu() { Finish(nullptr); }

void TTBXPanedPopup::ThemeChanged(int Step) {
  if (Step == tcsColorsChanged) {
    update();
    return;
  }
  if (Step != tcsChanged || !isVisible()) return;
  GuardEvent(nullptr, [&] {
    Layout();
    update();
  });
}

void TTBXPanedPopup::HostInvalidate(const TRect& R) { update(QRect(R.Left, R.Top, R.Width(), R.Height())); }

void TTBXPanedPopup::HostResize() {
  if (FLayingOut) return;
  Layout();
  update();
}

TPoint TTBXPanedPopup::HostClientToScreen(TPoint P) const {
  const QPoint G = mapToGlobal(QPoint(P.X, P.Y));
  return {G.x(), G.y()};
}

bool TTBXPanedPopup::event(QEvent* Event) {
  // Tab moves between the panes rather than the focus between widgets.
  if (Event->type() == QEvent::KeyPress) {
    auto* K = static_cast<QKeyEvent*>(Event);
    if (K->key() == Qt::Key_Tab || K->key() == Qt::Key_Backtab) {
      const TShiftState Shift = ShiftStateFromQt(K->modifiers() | (K->key() == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier));
      GuardEvent(nullptr, [&] { KeyPressed(VK_TAB, Shift, 0); });
      return true;
    }
  }
  if (Event->type() == QEvent::ToolTip) {
    const QPoint P = static_cast<QHelpEvent*>(Event)->pos();
    bool Shown = false;
    GuardEvent(nullptr, [&] {
      TPane Pane;
      Shown = ShowViewerTooltip(this, ViewAt({P.x(), P.y()}, Pane), {P.x(), P.y()});
    });
    if (!Shown) Event->ignore();
    return true;
  }
  return QWidget::event(Event);
}

void TTBXPanedPopup::paintEvent(QPaintEvent* Event) {
  QPainter P(this);
  const QRect C = Event->rect();
  const TRect Clip = Bounds(C.x(), C.y(), C.width(), C.height());
  // Painted in the colour scheme of whatever opened it, as the other popup windows are.
  GuardEvent(nullptr, [&] { PaintInScope(this, [&] {
    TCanvasPainting Painting(*FCanvas, P, Clip);
    TTBXTheme* Theme = CurrentTheme();
    if (!Theme) {
      P.fillRect(rect(), Qt::white);
      return;
    }
    Theme->DrawPopupFrame(FCanvas.get(), Rect(0, 0, width(), height()));
    // The right pane and the footer stand apart from the commands in the view's back colour.
    const TColor Back = Theme->QueryViewBackColor(tvkPopup);
    TThemeItemState S{};
    S.ViewKind = tvkPopup;
    S.Enabled = true;
    const TColor Ink = Theme->QueryItemTextColor(S);
    FCanvas->Brush()->SetColor(Back);
    FCanvas->FillRect(FSidePane);
    FCanvas->Brush()->SetColor(Ink);
    FCanvas->FillRect({FCommandPane.Right, FCommandPane.Top, FSidePane.Left, FCommandPane.Bottom});
    if (!FFooterPane.IsEmpty()) {
      FCanvas->Brush()->SetColor(Back);
      FCanvas->FillRect(FFooterPane);
      FCanvas->Brush()->SetColor(Ink);
      FCanvas->FillRect({FFooterPane.Left, FFooterPane.Top, FFooterPane.Right, FFooterPane.Top + 1});
    }
    // The title: bold, over a rule.
    {
      TFont Saved;
      Saved.Assign(FCanvas->Font());
      FCanvas->Font()->SetStyle({TFontStyle::fsBold});
      FCanvas->Font()->SetColor(Ink);
      FCanvas->Brush()->SetStyle(TBrushStyle::bsClear);
      const WideString Title = SideTitleText();
      const int Y = FSideTitle.Top + (FSideTitle.Height() - FCanvas->TextHeight(u"Wg")) / 2;
      FCanvas->TextRect(FSideTitle, FSideTitle.Left + TitleIndent, Y, Title);
      FCanvas->Font()->Assign(&Saved);
      FCanvas->Brush()->SetStyle(TBrushStyle::bsSolid);
      FCanvas->Brush()->SetColor(Ink);
      FCanvas->FillRect({FSideTitle.Left + TitleIndent, FSideTitle.Bottom - 2, FSideTitle.Right - TitleIndent,
                         FSideTitle.Bottom - 1});
    }
    FCommands->DrawSubitems(FCanvas.get(), IntersectRect(Clip, FCommandPane));
    if (FSide) FSide->DrawSubitems(FCanvas.get(), IntersectRect(Clip, FSidePane));
    if (FFooter) FFooter->DrawSubitems(FCanvas.get(), IntersectRect(Clip, FFooterPane));
  }); });
}

TTBView* TTBXPanedPopup::ViewAt(TPoint P, TPane& Pane) const {
  if (FCommandPane.Contains(P)) return Pane = ppCommands, FCommands.get();
  if (FSide && FSidePane.Contains(P)) return Pane = ppSide, FSide.get();
  if (FFooter && FFooterPane.Contains(P)) return Pane = ppFooter, FFooter.get();
  return nullptr;
}

void TTBXPanedPopup::Activate(TPane Pane, TTBItemViewer* Viewer) {
  TTBView* View = ViewOf(Pane);
  if (!View) return;
  FActive = Pane;
  // Only the pane with the keyboard shows a selection, besides the command whose children show.
  for (TPane Other : {ppCommands, ppSide, ppFooter})
    if (Other != Pane)
      if (TTBView* V = ViewOf(Other); V && !(Other == ppCommands && V->OpenViewer())) V->Select(nullptr);
  View->Select(Viewer);
  if (Pane == ppCommands) ShowInSide(Viewer ? Viewer->Item() : nullptr);
}

void TTBXPanedPopup::Choose(TTBItemViewer* Viewer) {
  if (!Viewer || !Viewer->IsAccessible()) return;
  if (Viewer->View() == FCommands.get() && HasChildren(Viewer->Item())) {
    // A command with children: the keyboard goes into the right pane, which shows them.
    ShowInSide(Viewer->Item());
    if (FSide) Activate(ppSide, FSide->NextSelectable(nullptr, true));
    return;
  }
  if (Viewer->Item()->ItemStyle() & tbisClicksTransparent) return;
  Finish(Viewer->Item());
}

void TTBXPanedPopup::PointerMoved(TPoint P) {
  TPane Pane;
  TTBView* View = ViewAt(P, Pane);
  if (!View) return;
  TTBItemViewer* V = View->ViewerFromPoint(P);
  if (!V || !V->IsAccessible()) return;
  if (View->Selected() != V || FActive != Pane) Activate(Pane, V);
}

void TTBXPanedPopup::PointerPressed(TPoint P) {
  if (!rect().contains(QPoint(P.X, P.Y))) {
    Finish(nullptr);  // a click outside closes the menu without clicking anything
    return;
  }
  FPressed = true;
  TPane Pane;
  if (TTBView* View = ViewAt(P, Pane))
    if (TTBItemViewer* V = View->ViewerFromPoint(P); V && V->IsAccessible()) {
      Activate(Pane, V);
      View->SetPushed(V);
    }
}

void TTBXPanedPopup::PointerReleased(TPoint P) {
  // A release without a press in the menu belongs to the press that opened it.
  if (!FPressed) return;
  FPressed = false;
  for (TPane Pane : {ppCommands, ppSide, ppFooter})
    if (TTBView* V = ViewOf(Pane)) V->SetPushed(nullptr);
  TPane Pane;
  TTBView* View = ViewAt(P, Pane);
  if (!View) return;
  TTBItemViewer* V = View->ViewerFromPoint(P);
  if (!V || !V->IsAccessible()) return;
  const TRect R = V->BoundsRect();
  if (auto* Recent = As<TTBXRecentItem>(V->Item()); Recent && !V->IsPtInButtonPart(P.X - R.Left, P.Y - R.Top)) {
    Recent->SetPinned(!Recent->Pinned());
    return;
  }
  Choose(V);
}

void TTBXPanedPopup::KeyPressed(uint16_t Key, TShiftState Shift, char16_t Char) {
  if (FDone) return;
  TTBView* View = ViewOf(FActive);
  if (!View) View = FCommands.get(), FActive = ppCommands;
  TTBItemViewer* Sel = View->Selected();
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
      if (TTBItemViewer* Next = View->NextSelectable(Sel, Key == VK_DOWN)) Activate(FActive, Next);
      return;
    case VK_HOME:
    case VK_END:
      if (TTBItemViewer* Next = View->NextSelectable(nullptr, Key == VK_HOME)) Activate(FActive, Next);
      return;
    case VK_RIGHT:
      if (FActive == ppCommands && FSide) Activate(ppSide, FSide->NextSelectable(nullptr, true));
      else if (FActive == ppFooter) Activate(ppFooter, View->NextSelectable(Sel, true));
      return;
    case VK_LEFT:
      if (FActive == ppSide) {
        TTBItemViewer* Open = FCommands->OpenViewer();
        Activate(ppCommands, Open ? Open : FCommands->NextSelectable(nullptr, true));
      } else if (FActive == ppFooter) {
        Activate(ppFooter, View->NextSelectable(Sel, false));
      }
      return;
    case VK_TAB: {
      // On to the next pane that has something to choose, round to the commands.
      const bool Back = Shift.Contains(TShiftStateFlag::ssShift);
      static constexpr TPane Order[] = {ppCommands, ppSide, ppFooter};
      int I = int(FActive);
      for (int Step = 0; Step < 3; ++Step) {
        I = (I + (Back ? 2 : 1)) % 3;
        TTBView* Next = ViewOf(Order[I]);
        if (TTBItemViewer* First = Next ? Next->NextSelectable(nullptr, true) : nullptr) {
          Activate(Order[I], First);
          return;
        }
      }
      return;
    }
    case VK_ESCAPE:
      if (FActive == ppSide && FCommands->OpenViewer()) Activate(ppCommands, FCommands->OpenViewer());
      else Finish(nullptr);
      return;
    case VK_RETURN:
    case VK_SPACE:
      Choose(Sel);
      return;
    default: break;
  }
  if (!Char || Shift.Contains(TShiftStateFlag::ssCtrl) || Shift.Contains(TShiftStateFlag::ssAlt)) return;
  const char16_t Upper = Char >= u'a' && Char <= u'z' ? char16_t(Char - u'a' + u'A') : Char;
  for (TPane Pane : {FActive, ppCommands, ppSide}) {
    TTBView* In = ViewOf(Pane);
    if (!In) continue;
    const std::vector<TTBItemViewer*> Found = In->FindMnemonic(Upper);
    if (Found.empty()) continue;
    if (Found.size() == 1) {
      Activate(Pane, Found.front());
      Choose(Found.front());
    } else {
      // Several items share the letter: each press selects the next of them.
      auto It = std::find(Found.begin(), Found.end(), In->Selected());
      Activate(Pane, It == Found.end() || It + 1 == Found.end() ? Found.front() : *(It + 1));
    }
    return;
  }
}

void TTBXPanedPopup::mousePressEvent(QMouseEvent* Event) {
  const QPoint L = Event->position().toPoint();
  GuardEvent(nullptr, [&] { PointerPressed({L.x(), L.y()}); });
}

void TTBXPanedPopup::mouseDoubleClickEvent(QMouseEvent* Event) { mousePressEvent(Event); }

void TTBXPanedPopup::mouseReleaseEvent(QMouseEvent* Event) {
  const QPoint L = Event->position().toPoint();
  GuardEvent(nullptr, [&] { PointerReleased({L.x(), L.y()}); });
}

void TTBXPanedPopup::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint L = Event->position().toPoint();
  GuardEvent(nullptr, [&] { PointerMoved({L.x(), L.y()}); });
}

void TTBXPanedPopup::keyPressEvent(QKeyEvent* Event) {
  GuardEvent(nullptr, [&] {
    const uint16_t Key = QtKeyToVirtualKey(Event->key(), Event->modifiers() & Qt::KeypadModifier);
    const QString Text = Event->text();
    const char16_t Char = Text.size() == 1 && Text[0].isPrint() ? static_cast<char16_t>(Text[0].unicode()) : 0;
    KeyPressed(Key, ShiftStateFromQt(Event->modifiers()), Char);
  });
}

void TTBXPanedPopup::hideEvent(QHideEvent* Event) {
  QWidget::hideEvent(Event);
  // The window system closed the popup (a click elsewhere): the menu ends.
  GuardEvent(nullptr, [&] { Finish(nullptr); });
}

}  // namespace vesk
