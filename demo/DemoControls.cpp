#include "DemoControls.h"

#include <VeskRibbon/Forms.h>

#include <QLinearGradient>
#include <QListWidget>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QToolBox>

#include <algorithm>

namespace vesk::demo {

// ---------------------------------------------------------------------------
// TSLHColorPicker
// ---------------------------------------------------------------------------

static void DefineColorPicker(TPropList& L) {
  // Inherits from TComponent's class rather than TControl's, and the control properties wanted are
  // then named one by one. A further one has to be added to this list.
  TPropBuilder<TSLHColorPicker>(L).Inherit(TComponent::StaticClass());
  PublishControlProps(L, {"Left", "Top", "Width", "Height", "Align", "Anchors", "Enabled", "ParentShowHint",
                          "ShowHint", "Visible"});
  TPropBuilder<TSLHColorPicker>(L)
      .Str("HueHintFormat", &TSLHColorPicker::HueHintFormat, &TSLHColorPicker::SetHueHintFormat)
      .Str("SLHintFormat", &TSLHColorPicker::SLHintFormat, &TSLHColorPicker::SetSLHintFormat)
      .Event("OnChange", &TSLHColorPicker::OnChange);
}
VESK_IMPLEMENT_COMPONENT(TSLHColorPicker, TControl, DefineColorPicker)

TSLHColorPicker::TSLHColorPicker(TComponent* AOwner) : TControl(AOwner) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  SetBounds(0, 0, DefaultWidth, DefaultHeight);
  Application()->WatchPalette(this, [this] { PaletteChanged(); });
}

TSLHColorPicker::~TSLHColorPicker() { Application()->UnwatchPalette(this); }

// Computed from the three stored values on each call. The conversion rounds, so a colour given to
// SetSelectedColor can come back slightly different.
TColor TSLHColorPicker::SelectedColor() const {
  return QColorToColor(QColor::fromHsl(FHue, FSaturation, FLightness));
}

void TSLHColorPicker::SetSelectedColor(TColor Value) {
  const QColor C = ColorToQColor(Value).toHsl();
  // Qt reports hue -1 for greys. Passed on, it would wrap to 359; keeping FHue leaves the field
  // showing the hue it had.
  SetHSL(C.hslHue() < 0 ? FHue : C.hslHue(), C.hslSaturation(), C.lightness());
}

void TSLHColorPicker::SetHSL(int Hue, int Saturation, int Lightness) {
  // The remainder of a negative number is negative in C++, so 360 is added and the remainder taken
  // again: -30 becomes 330, and 725 becomes 5.
  Hue = ((Hue % 360) + 360) % 360;
  Saturation = std::clamp(Saturation, 0, 255);
  Lightness = std::clamp(Lightness, 0, 255);
  // Compared after wrapping and clamping, so hue 360 on a current 0 counts as no change. This also
  // ends the recursion when an OnChange handler sets the same values again.
  if (Hue == FHue && Saturation == FSaturation && Lightness == FLightness) return;
  FHue = Hue;
  FSaturation = Saturation;
  FLightness = Lightness;
  update();
  // Comes last, so a handler already reads the new colour.
  OnChange(this);
}

// Only stores the format; a hint on display changes at the next mouse move, when MouseMove asks
// HintAt again.
void TSLHColorPicker::SetHueHintFormat(const WideString& Value) { FHueHintFormat = Value; }

void TSLHColorPicker::SetSLHintFormat(const WideString& Value) { FSLHintFormat = Value; }

TRect TSLHColorPicker::HueBarRect() const {
  const int W = std::min<int>(HueBarWidth, width());
  return {width() - W, 0, width(), height()};
}

// At the default width of 249 the field covers 0 to 229 and the bar 235 to 249. Below 20 pixels
// the field is empty and only the bar remains.
TRect TSLHColorPicker::FieldRect() const {
  return {0, 0, std::max(width() - HueBarWidth - HueBarGap, 0), height()};
}

// The gap between field and bar belongs to neither, so a press there starts no drag.
TSLHColorPicker::TPart TSLHColorPicker::PartAt(TPoint P) const {
  if (FieldRect().Contains(P)) return TPart::Field;
  if (HueBarRect().Contains(P)) return TPart::HueBar;
  return TPart::None;
}

// Divides by the full height, so the result stays below 360: at height 193, Y 96 gives 179 and the
// last row, 192, gives 358. Clamping Y lets a drag run past the ends.
int TSLHColorPicker::HueAt(int Y) const {
  const int H = std::max(height(), 1);
  return std::clamp(Y, 0, H - 1) * 360 / H;
}

// Divides by the width less one so that the last column reaches 255. With a field 229 wide, X 228
// gives 255 and X 114 gives 127.
int TSLHColorPicker::SaturationAt(int X) const {
  const int Span = std::max(FieldRect().Width() - 1, 1);
  return std::clamp(X, 0, Span) * 255 / Span;
}

int TSLHColorPicker::LightnessAt(int Y) const {
  const int Span = std::max(FieldRect().Height() - 1, 1);
  return 255 - std::clamp(Y, 0, Span) * 255 / Span;
}

// Fills in the placeholders of a hint format; "%hex" is tried before "%h".
static WideString FormatHint(const WideString& Format, int Hue, int Saturation, int Lightness, const QColor& Color) {
  // The format is read once from left to right, so inserted values are not searched for
  // placeholders again.
  WideString Out;
  for (size_t I = 0; I < Format.size(); ++I) {
    if (Format[I] != u'%') {
      Out += Format[I];
      continue;
    }
    // A "%" at the very end leaves an empty rest, which matches no placeholder and is copied as it
    // stands.
    const WideString Rest = Format.substr(I + 1);
    if (Rest.starts_with(u"hex")) {
      Out += QString::asprintf("%02X%02X%02X", Color.red(), Color.green(), Color.blue()).toStdU16String();
      // Skips the three letters; the loop's own step then moves past the last of them.
      I += 3;
    } else if (Rest.starts_with(u"h")) {
      Out += IntToStr(Hue);
      I += 1;
    } else if (Rest.starts_with(u"s")) {
      Out += IntToStr(Saturation);
      I += 1;
    } else if (Rest.starts_with(u"l")) {
      Out += IntToStr(Lightness);
      I += 1;
    } else {
      // Copies just the percent sign; the next round handles what follows, so "%x" comes out
      // unchanged.
      Out += u'%';
    }
  }
  return Out;
}

// Uses the same position mapping as TrackTo, so the hint describes the colour a click at that
// point would select. Each part varies its own values and takes the others from the current
// colour.
WideString TSLHColorPicker::HintAt(TPoint P) const {
  switch (PartAt(P)) {
    case TPart::HueBar: {
      const int Hue = HueAt(P.Y);
      return FormatHint(FHueHintFormat, Hue, FSaturation, FLightness, QColor::fromHsl(Hue, FSaturation, FLightness));
    }
    case TPart::Field: {
      const int S = SaturationAt(P.X), L = LightnessAt(P.Y);
      return FormatHint(FSLHintFormat, FHue, S, L, QColor::fromHsl(FHue, S, L));
    }
    case TPart::None: break;
  }
  return {};
}

// Goes by the part where the drag began, not the one under the pointer, so a drag from the field
// across the bar keeps changing saturation and lightness.
void TSLHColorPicker::TrackTo(int X, int Y) {
  if (FTracking == TPart::Field) SetHSL(FHue, SaturationAt(X), LightnessAt(Y));
  else if (FTracking == TPart::HueBar) SetHSL(HueAt(Y), FSaturation, FLightness);
}

void TSLHColorPicker::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControl::MouseDown(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft) return;
  FTracking = PartAt({X, Y});
  TrackTo(X, Y);
}

void TSLHColorPicker::MouseMove(TShiftState Shift, int X, int Y) {
  TControl::MouseMove(Shift, X, Y);
  if (FTracking != TPart::None) TrackTo(X, Y);
  // Follows TrackTo so that the text is built from the colour just set.
  SetHint(HintAt({X, Y}));
}

void TSLHColorPicker::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Only the left button ends a drag; releasing another one during it changes nothing.
  if (Button == TMouseButton::mbLeft) FTracking = TPart::None;
  TControl::MouseUp(Button, Shift, X, Y);
}

void TSLHColorPicker::Resize() {
  // SetHSL keeps hues within 0 to 359, so -1 matches none and forces FieldImage to redraw.
  FFieldCacheHue = -1;
  TControl::Resize();
}

const QImage& TSLHColorPicker::FieldImage() {
  const TRect R = FieldRect();
  // Saturation and lightness only move the marker, so dragging inside the field reuses the image
  // and skips a colour conversion for every pixel.
  if (FFieldCacheHue == FHue && FFieldCache.size() == QSize(R.Width(), R.Height())) return FFieldCache;
  FFieldCache = QImage(std::max(R.Width(), 1), std::max(R.Height(), 1), QImage::Format_RGB32);
  for (int Y = 0; Y < FFieldCache.height(); ++Y) {
    auto* Line = reinterpret_cast<QRgb*>(FFieldCache.scanLine(Y));
    const int L = LightnessAt(Y);
    for (int X = 0; X < FFieldCache.width(); ++X) Line[X] = QColor::fromHsl(FHue, SaturationAt(X), L).rgb();
  }
  FFieldCacheHue = FHue;
  return FFieldCache;
}

void TSLHColorPicker::paintEvent(QPaintEvent*) {
  if (IsDestroying()) return;
  QPainter P(this);
  P.fillRect(rect(), DesktopColor(Color(), QPalette::Window));
  const TRect Field = FieldRect();
  if (Field.Width() > 0) P.drawImage(QPoint(0, 0), FieldImage());

  const TRect Bar = HueBarRect();
  QLinearGradient Hues(0, 0, 0, height());
  for (int Stop = 0; Stop <= 6; ++Stop) Hues.setColorAt(Stop / 6.0, QColor::fromHsl(Stop * 60 % 360, 255, 128));
  P.fillRect(QRect(Bar.Left, Bar.Top, Bar.Width(), Bar.Height()), Hues);

  // The markers: a ring on the field (dark on light colours) and a notch across the bar.
  P.setRenderHint(QPainter::Antialiasing);
  const int MX = FSaturation * std::max(Field.Width() - 1, 1) / 255;
  const int MY = (255 - FLightness) * std::max(Field.Height() - 1, 1) / 255;
  P.setPen(QPen(FLightness > 150 ? Qt::black : Qt::white, 1.5));
  P.setBrush(Qt::NoBrush);
  P.drawEllipse(QPointF(MX + 0.5, MY + 0.5), MarkerRadius, MarkerRadius);
  const int HY = FHue * std::max(height(), 1) / 360;
  P.setRenderHint(QPainter::Antialiasing, false);
  P.setPen(Qt::black);
  P.drawRect(Bar.Left, std::max(HY - 2, 0), Bar.Width() - 1, 4);
}

// ---------------------------------------------------------------------------
// TFlipPanel
// ---------------------------------------------------------------------------

static void DefineFlipPanel(TPropList& L) {
  TPropBuilder<TFlipPanel>(L).Inherit(TComponent::StaticClass());
  PublishControlProps(L, {"Left", "Top", "Width", "Height", "Align", "Anchors", "Caption", "Color", "Enabled", "Font",
                          "ParentColor", "ParentFont", "Visible"});
  TPropBuilder<TFlipPanel>(L)
      .Ord("HeaderHeight", &TFlipPanel::HeaderHeight, &TFlipPanel::SetHeaderHeight, TFlipPanel::DefaultHeaderHeight)
      .Sub("HeaderFont", &TFlipPanel::HeaderFont)
      .Ord("ItemHeight", &TFlipPanel::ItemHeight, &TFlipPanel::SetItemHeight, TFlipPanel::DefaultItemHeight);
}
VESK_IMPLEMENT_COMPONENT(TFlipPanel, TCustomControl, DefineFlipPanel)

TFlipPanel::TFlipPanel(TComponent* AOwner)
    : TCustomControl(AOwner), FHeaderFont(std::make_unique<TFont>(this)), FToolBox(new QToolBox(this)) {
  SetControlStyle(ControlStyle() + TControlStyle{TControlStyleFlag::csAcceptsControls});
  FHeaderFont->OnChange = [this](TObject*) { Invalidate(); };
  SetBounds(0, 0, DefaultWidth, DefaultHeight);
  // Its lists show the desktop's colours, not the panel's font colour (black on a dark list).
  FToolBox->setPalette(QGuiApplication::palette());
  FToolBox->setAutoFillBackground(true);
  Application()->WatchPalette(this, [this] { PaletteChanged(); });
}

TFlipPanel::~TFlipPanel() { Application()->UnwatchPalette(this); }

void TFlipPanel::PaletteChanged() {
  FToolBox->setPalette(QGuiApplication::palette());
  Invalidate();
}

void TFlipPanel::SetHeaderHeight(int Value) {
  Value = std::max(Value, 0);
  if (Value == FHeaderHeight) return;
  FHeaderHeight = Value;
  // The tool box starts where the header ends, so it has to move along with the new height.
  PlaceToolBox();
  Invalidate();
}

void TFlipPanel::SetItemHeight(int Value) {
  Value = std::max(Value, 1);
  if (Value == FItemHeight) return;
  FItemHeight = Value;
  // Each entry stores its own size hint, so existing ones must be updated here; later ones get the
  // new height in AddCategory.
  for (int I = 0; I < FToolBox->count(); ++I)
    if (auto* List = qobject_cast<QListWidget*>(FToolBox->widget(I)))
      for (int J = 0; J < List->count(); ++J) List->item(J)->setSizeHint(QSize(0, Value));
}

void TFlipPanel::AddCategory(const QString& Caption, const QStringList& Entries) {
  auto* List = new QListWidget;
  // Lets the view measure one entry and assume the rest match, which holds because all entries get
  // the same height.
  List->setUniformItemSizes(true);
  List->setFrameShape(QFrame::NoFrame);
  for (const QString& Entry : Entries) {
    auto* Item = new QListWidgetItem(Entry, List);
    Item->setSizeHint(QSize(0, FItemHeight));
  }
  // The list was made without a parent; the tool box takes it over here and deletes it later.
  FToolBox->addItem(List, Caption);
}

void TFlipPanel::PlaceToolBox() {
  // With the default sizes this leaves 308 - 18 = 290 pixels. A header taller than the panel gives
  // height 0 instead of a negative one.
  FToolBox->setGeometry(0, FHeaderHeight, width(), std::max(height() - FHeaderHeight, 0));
}

void TFlipPanel::Resize() {
  PlaceToolBox();
  TCustomControl::Resize();
}

void TFlipPanel::Paint() {
  QPainter* P = Canvas()->Painter();
  const QColor Face = DesktopColor(Color(), QPalette::Button);
  QLinearGradient Header(0, 0, 0, FHeaderHeight);
  Header.setColorAt(0, Face.lighter(125));
  Header.setColorAt(1, Face.darker(115));
  P->fillRect(QRect(0, 0, width(), FHeaderHeight), Header);
  if (!Caption().empty()) {
    P->setFont(FHeaderFont->ToQFont());
    P->setPen(DesktopColor(FHeaderFont->Color(), QPalette::ButtonText));
    enum { CaptionIndent = 4 };
    P->drawText(QRect(CaptionIndent, 0, width() - 2 * CaptionIndent, FHeaderHeight), Qt::AlignVCenter | Qt::AlignLeft,
                QString::fromStdU16String(Caption()));
  }
}

QColor DesktopColor(TColor Color, QPalette::ColorRole Role) {
  if ((Color & clSystemColor) == clSystemColor) return QGuiApplication::palette().color(QPalette::Active, Role);
  return ColorToQColor(Color);
}

void RegisterDemoControlClasses() {
  RegisterClass(TSLHColorPicker::StaticClass());
  RegisterClass(TFlipPanel::StaticClass());
}

}  // namespace vesk::demo
