#include <VeskRibbon/TBXStatusBar.h>

#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/TBXThemes.h>

#include <QWindow>

#include <algorithm>

namespace vesk {

namespace {
// Uses of MaxPanelSize are cast to int because std::clamp and std::min need arguments of one type.
enum { MaxPanelSize = 10000, PanelTextPadding = 4 };
}

// ---------------------------------------------------------------------------
// TTBXStatusPanel, TTBXStatusPanels
// ---------------------------------------------------------------------------

static void DefineStatusPanel(TPropList& L) {
  TPropBuilder<TTBXStatusPanel>(L)
      .Ord("Alignment", &TTBXStatusPanel::Alignment, &TTBXStatusPanel::SetAlignment, 0)
      .Str("Caption", &TTBXStatusPanel::Caption, &TTBXStatusPanel::SetCaption)
      .Ord("Framed", &TTBXStatusPanel::Framed, &TTBXStatusPanel::SetFramed, 1)
      .Ord("Size", &TTBXStatusPanel::Size, &TTBXStatusPanel::SetSize, 0)
      .Ord("StretchPriority", &TTBXStatusPanel::StretchPriority, &TTBXStatusPanel::SetStretchPriority, 0)
      .Ord("Visible", &TTBXStatusPanel::Visible, &TTBXStatusPanel::SetVisible, 1);
}
VESK_IMPLEMENT_COLLECTION_ITEM(TTBXStatusPanel, TCollectionItem, DefineStatusPanel)

void TTBXStatusPanel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Changed(false);
}

void TTBXStatusPanel::SetCaption(const WideString& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  Changed(false);
}

void TTBXStatusPanel::SetFramed(bool Value) {
  if (Value == FFramed) return;
  FFramed = Value;
  Changed(false);
}

void TTBXStatusPanel::SetSize(int Value) {
  // Clamped before the comparison, so 20000 on a panel already at 10000 changes nothing. A
  // negative size becomes 0, which makes the panel fit its caption.
  Value = std::clamp(Value, 0, int(MaxPanelSize));
  if (Value == FSize) return;
  FSize = Value;
  Changed(true);
}

void TTBXStatusPanel::SetStretchPriority(int Value) {
  Value = std::clamp(Value, 0, 100);
  if (Value == FStretchPriority) return;
  FStretchPriority = Value;
  Changed(true);
}

void TTBXStatusPanel::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Changed(true);
}

VESK_IMPLEMENT_CLASS(TTBXStatusPanels, TCollection, nullptr)

TTBXStatusPanels::TTBXStatusPanels(TTBXStatusBar* ABar) : TCollection(TTBXStatusPanel::StaticClass(), ABar), FBar(ABar) {}

// Repaints the whole bar whichever panel changed: a new caption on a panel with Size 0 alters its
// width and shifts the panels after it, although SetCaption passes false to Changed.
void TTBXStatusPanels::Update(TCollectionItem*) { FBar->Invalidate(); }

// ---------------------------------------------------------------------------
// TTBXStatusBar
// ---------------------------------------------------------------------------

static void DefineStatusBar(TPropList& L) {
  PublishControlProps(L, {"Left", "Top", "Width", "Height", "Align", "Font", "Hint", "ParentFont", "ParentShowHint",
                          "PopupMenu", "ShowHint", "Visible"});
  // Has to match the alignment set in the constructor.
  SetPropDefault(L, "Align", static_cast<int64_t>(TAlign::alBottom));
  TPropBuilder<TTBXStatusBar>(L)
      .Sub("Panels", &TTBXStatusBar::Panels, TTypeKind::Collection)
      .Ord("SizeGrip", &TTBXStatusBar::SizeGrip, &TTBXStatusBar::SetSizeGrip, 1)
      .Ord("UseSystemFont", &TTBXStatusBar::UseSystemFont, &TTBXStatusBar::SetUseSystemFont, 1);
}
VESK_IMPLEMENT_COMPONENT(TTBXStatusBar, TCustomControl, DefineStatusBar)

TTBXStatusBar::TTBXStatusBar(TComponent* AOwner)
    : TCustomControl(AOwner), FPanels(std::make_unique<TTBXStatusPanels>(this)),
      FRepainter(std::make_unique<TThemeRepainter>(this)) {
  // The grip's drag goes on outside the bar.
  SetControlStyle(ControlStyle() + TControlStyle{TControlStyleFlag::csOpaque, TControlStyleFlag::csCaptureMouse});
  SetAlign(TAlign::alBottom);
  SetHeight(DefaultHeight);
}

TTBXStatusBar::~TTBXStatusBar() = default;

TRect TTBXStatusBar::GetSizeGripRect() const {
  if (!FSizeGrip) return {};
  return Rect(std::max(0, ClientWidth() - int(SizeGripWidth)), 0, ClientWidth(), ClientHeight());
}

void TTBXStatusBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  QWidget* Top = window();
  if (Button != TMouseButton::mbLeft || !GetSizeGripRect().Contains({X, Y}) || !Top || Top == this ||
      Top->isMaximized() || Top->isFullScreen())
    return;
  // The window system resizes the window itself where it can (a window manager that offers it).
  if (QWindow* Handle = Top->windowHandle(); Handle && Handle->startSystemResize(Qt::BottomEdge | Qt::RightEdge))
    return;
  const QPoint G = mapToGlobal(QPoint(X, Y));
  FResizing = true;
  FResizeStart = {G.x(), G.y()};
  FResizeFrom = {Top->width(), Top->height()};
}

void TTBXStatusBar::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (!FResizing) {
    if (GetSizeGripRect().Contains({X, Y})) setCursor(Qt::SizeFDiagCursor);
    else unsetCursor();
    return;
  }
  QWidget* Top = window();
  if (!Top || !Shift.Contains(TShiftStateFlag::ssLeft)) {
    FResizing = false;
    return;
  }
  // Screen pixels, so that the bar moving with the window's edge does not feed back.
  const QPoint G = mapToGlobal(QPoint(X, Y));
  const int W = std::clamp(FResizeFrom.cx + G.x() - FResizeStart.X, 1, int(QWIDGETSIZE_MAX));
  const int H = std::clamp(FResizeFrom.cy + G.y() - FResizeStart.Y, 1, int(QWIDGETSIZE_MAX));
  // The window keeps to its minimum and maximum sizes.
  const QSize Size = QSize(W, H).expandedTo(Top->minimumSize()).boundedTo(Top->maximumSize());
  if (Size != Top->size()) Top->resize(Size);
}

void TTBXStatusBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == TMouseButton::mbLeft) FResizing = false;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TTBXStatusBar::SetSizeGrip(bool Value) {
  if (Value == FSizeGrip) return;
  FSizeGrip = Value;
  Invalidate();
}

// The first pass finds the wanted widths and the stretching panel, the second places the panels
// from left to right. The result has one entry per panel, hidden ones included, so its indexes
// match the collection's.
std::vector<TRect> TTBXStatusBar::PanelRects() const {
  const int Count = FPanels->Count();
  std::vector<TRect> Rects(static_cast<size_t>(Count));
  const TThemeMargins M =
      CurrentTheme() ? CurrentTheme()->QueryMarginSet(tmkStatusBarPanel) : TThemeMargins{2, 2, 2, 2};
  const int Available = std::max(0, ClientWidth() - (FSizeGrip ? int(SizeGripWidth) : 0));
  std::vector<int> Widths(static_cast<size_t>(Count), 0);
  long long Used = 0;
  int Stretch = -1;
  for (int I = 0; I < Count; ++I) {
    const TTBXStatusPanel* P = FPanels->Items(I);
    if (!P->Visible()) continue;
    int W = P->Size();
    // Size 0 fits the caption: with margins of 2, a 40 pixel text gives 40 + 2 + 2 + 8 = 52. Paint
    // takes the same insets off again, so the two must change together.
    if (W == 0)
      W = std::min(int(MaxPanelSize), Canvas()->TextWidth(P->Caption()) + M.LeftWidth + M.RightWidth + 2 * PanelTextPadding);
    Widths[static_cast<size_t>(I)] = W;
    Used += W;
    // The highest priority wins and a tie goes to the earlier panel: priorities 1, 5, 5 pick index
    // 1. Priority 0 never stretches.
    if (P->StretchPriority() > 0 && (Stretch < 0 || P->StretchPriority() > FPanels->Items(Stretch)->StretchPriority()))
      Stretch = I;
  }
  // The stretching panel takes what is left, or gives up what is missing.
  if (Stretch >= 0) {
    // With 300 available and widths 100 and 50, the second stretching, it becomes 50 + (300 - 150)
    // = 200. With widths 200 and 150 it shrinks to 100.
    const long long W = Widths[static_cast<size_t>(Stretch)] + (Available - Used);
    Widths[static_cast<size_t>(Stretch)] = static_cast<int>(std::clamp<long long>(W, 0, MaxPanelSize));
  }
  int X = 0;
  for (int I = 0; I < Count; ++I) {
    if (!FPanels->Items(I)->Visible()) continue;
    // Cuts off what doesn't fit: with 120 available, fixed panels of 100, 50 and 30 get 100, 20
    // and 0.
    const int W = std::min(Widths[static_cast<size_t>(I)], std::max(0, Available - X));
    Rects[static_cast<size_t>(I)] = Rect(X, 0, X + W, ClientHeight());
    X += W;
  }
  return Rects;
}

TRect TTBXStatusBar::GetPanelRect(int Index) const {
  // Must come before the vector is indexed, since operator[] checks nothing.
  FPanels->Items(Index);  // the collection's range error
  return PanelRects()[static_cast<size_t>(Index)];
}

// Gives -1 over the free space after the last panel and over the strip kept for the size grip.
int TTBXStatusBar::GetPanelAt(TPoint P) const {
  const std::vector<TRect> Rects = PanelRects();
  for (size_t I = 0; I < Rects.size(); ++I)
    if (Rects[I].Contains(P)) return static_cast<int>(I);
  return -1;
}

void TTBXStatusBar::Paint() {
  TTBXTheme* Theme = CurrentTheme();
  TCanvas* C = Canvas();
  const TRect Client = ClientRect();
  // Without a theme only the background is filled; panels and grip are left out.
  if (!Theme) {
    C->Brush()->SetColor(Color());
    C->FillRect(Client);
    return;
  }
  Theme->DrawStatusBarPart(C, Client, tsbWholeBar);
  const TThemeMargins M = Theme->QueryMarginSet(tmkStatusBarPanel);
  const std::vector<TRect> Rects = PanelRects();
  for (int I = 0; I < FPanels->Count(); ++I) {
    const TTBXStatusPanel* P = FPanels->Items(I);
    const TRect R = Rects[static_cast<size_t>(I)];
    // Skips hidden panels and those left with no width.
    if (R.IsEmpty()) continue;
    if (P->Framed() && I + 1 < FPanels->Count()) Theme->DrawStatusBarPart(C, R, tsbPanelDivider);
    TThemeItemState S{};
    S.Enabled = Enabled();
    const uint32_t Align = P->Alignment() == TAlignment::taRightJustify ? DT_RIGHT
                           : P->Alignment() == TAlignment::taCenter     ? DT_CENTER
                                                                        : DT_LEFT;
    const TRect T = Rect(R.Left + M.LeftWidth + PanelTextPadding, R.Top + M.TopHeight,
                         R.Right - M.RightWidth - PanelTextPadding, R.Bottom - M.BottomHeight);
    Theme->DrawItemText(C, T, S, P->Caption(), DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | Align, false);
  }
  if (FSizeGrip) Theme->DrawStatusBarPart(C, Rect(Client.Right - SizeGripWidth, Client.Top, Client.Right, Client.Bottom), tsbSizeGrip);
}

}  // namespace vesk
