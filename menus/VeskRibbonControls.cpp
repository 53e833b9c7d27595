#include <VeskRibbon/VeskRibbonControls.h>

#include <QEvent>
#include <QLineEdit>
#include <QPainter>

namespace vesk {

VESK_IMPLEMENT_COMPONENT(TvskEdit, TEdit, nullptr)

TvskEdit::TvskEdit(TComponent* AOwner) : TEdit(AOwner) {
  SetDoubleBuffered(true);
  TControlStyle Style = ControlStyle();
  Style.Include(TControlStyleFlag::csOpaque);
  SetControlStyle(Style);
  // The control paints only its frame; the text field paints its inside in Color.
  setAttribute(Qt::WA_OpaquePaintEvent);
  Widget()->setFrame(false);
  Widget()->setAutoFillBackground(true);
  Widget()->setBackgroundRole(QPalette::Base);
  Widget()->installEventFilter(this);
  AddThemeNotification(this);
  // The base sized the control while it was still a plain edit: the field moves in now.
  PlaceField();
  RefreshColor();
}

void TvskEdit::PlaceField() {
  const int F = FrameWidth;
  // A control of 100 by 24 gives a field of 96 by 20 at 2, 2.
  Widget()->setGeometry(rect().adjusted(F, F, -F, -F));
}

// Ends the registration made in the constructor, so that a later theme change cannot reach a
// destroyed control.
TvskEdit::~TvskEdit() { RemoveThemeNotification(this); }

bool TvskEdit::Focused() const { return Widget()->hasFocus(); }

void TvskEdit::ThemeChanged(int Step) {
  // The new theme is in place at the second step. New colours of the scheme show once the
  // box is read: its Color read from a description stays as written until then.
  if (Step == tcsChanged || (Step == tcsColorsChanged && !IsLoading())) RefreshColor();
}

void TvskEdit::RefreshColor() {
  TTBXTheme* Theme = CurrentTheme();
  if (!Theme) return;
  TThemeItemState S{};
  S.ItemFlags = tifEditField;
  S.Enabled = Enabled();
  if (Focused()) S.Hover = thKeyboardDisabled;
  // Tested last, so the pointer wins over the focus when both apply.
  if (FHover) S.Hover = thHot;
  SetColor(Theme->QueryItemBackColor(S));
  update();
  Widget()->update();
}

void TvskEdit::Resize() {
  TEdit::Resize();
  PlaceField();
  RefreshColor();
}

void TvskEdit::MouseEnter() {
  TEdit::MouseEnter();
  FHover = true;
  if (!Focused()) RefreshColor();
}

void TvskEdit::MouseLeave() {
  TEdit::MouseLeave();
  FHover = false;
  if (!Focused()) RefreshColor();
}

void TvskEdit::EnabledChanged() {
  TEdit::EnabledChanged();
  RefreshColor();
}

bool TvskEdit::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == Widget() && (Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut)) {
    // The base handles the event first and its answer is returned; the colour refresh does not
    // alter it.
    const bool Result = TEdit::eventFilter(Watched, Event);
    Guarded([this] { RefreshColor(); });
    return Result;
  }
  return TEdit::eventFilter(Watched, Event);
}

void TvskEdit::paintEvent(QPaintEvent*) {
  Guarded([this] {
    QPainter Painter(this);
    const TRect R = ClientRect();
    // Only the 2-pixel ring around the text field is painted.
    const QRect Inner = rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
    Painter.setClipRegion(QRegion(rect()).subtracted(QRegion(Inner)));
    TCanvas Canvas;
    TCanvasPainting Bound(Canvas, Painter, R);
    FHover = FHover && !IsDesigning() && Enabled();
    TTBXTheme* Theme = CurrentTheme();
    if (!Theme) return;
    TThemeItemState S{};
    S.ViewKind = tvkToolbar | tvkTransparentItems;
    S.ItemFlags = tifToolbarStyle | tifAppActive;
    S.Enabled = Enabled();
    S.Hover = FHover || Focused() ? thHot : thNone;
    const TThemeEditState Edit{};
    Theme->DrawEditBorder(&Canvas, R, S, Edit);
  });
}

}  // namespace vesk
