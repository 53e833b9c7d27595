// Sections: TButton · TCheckBox · TEdit · TLabel · TPanel.

#include <VeskRibbon/StdCtrls.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>

#include <algorithm>

namespace vesk {

namespace {
QString Q(const WideString& S) { return QString::fromStdU16String(S); }
}  // namespace

// ---------------------------------------------------------------------------
// TButton
// ---------------------------------------------------------------------------

static void DefineButton(TPropList& L) {
  TPropBuilder<TButton>(L).Inherit(TComponent::StaticClass());
  PublishControlProps(L, {"Left", "Top", "Width", "Height", "Align", "Anchors", "Caption", "Enabled", "Font", "Hint",
                          "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Visible",
                          "OnClick"});
  // The constructor calls SetTabStop(true), and the default stated here has to agree with it.
  SetPropDefault(L, "TabStop", 1);
}
VESK_IMPLEMENT_COMPONENT(TButton, TControl, DefineButton)

TButton::TButton(TComponent* AOwner) : TControl(AOwner), FButton(new QPushButton(this)) {
  // FButton is a child widget, so Qt deletes it with the control. Passing this as the context ends
  // the connection when the control goes away. The virtual Click() runs inside Guarded because it
  // is entered from Qt's signal code, not from a caller of ours.
  connect(FButton, &QPushButton::clicked, this, [this] { Guarded([this] { Click(); }); });
  SetTabStop(true);
  SetBounds(0, 0, DefaultWidth, DefaultHeight);
}

void TButton::Click() { TControl::Click(); }

void TButton::Resize() {
  // rect() is in the control's own coordinates, so a control of 75 by 25 at any position gives the
  // button the geometry 0, 0, 75, 25.
  FButton->setGeometry(rect());
  TControl::Resize();
}

// QPushButton reads '&' in its text as the mnemonic mark, so the caption goes over unchanged.
void TButton::CaptionChanged() { FButton->setText(Q(Caption())); }

// The inner button handles the keys, so it is the widget named for focus, not the control around
// it.
QWidget* TButton::FocusTarget() { return FButton; }

// ---------------------------------------------------------------------------
// TCheckBox
// ---------------------------------------------------------------------------

static void DefineCheckBox(TPropList& L) {
  TPropBuilder<TCheckBox>(L).Inherit(TComponent::StaticClass());
  PublishControlProps(L, {"Left", "Top", "Width", "Height", "Align", "Anchors", "Caption"});
  // Published between the two runs of control properties so that Checked falls between Caption and
  // Color.
  TPropBuilder<TCheckBox>(L).Ord("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked, 0);
  PublishControlProps(L, {"Color", "Enabled", "Font", "Hint", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu",
                          "ShowHint", "TabOrder", "TabStop", "Visible", "OnClick"});
  SetPropDefault(L, "TabStop", 1);
}
VESK_IMPLEMENT_COMPONENT(TCheckBox, TControl, DefineCheckBox)

namespace {
// Forms size their check boxes for the classic box: 13 pixels, and 4 more before the caption.
// The application's style draws it, measured so.
class TClassicCheckBoxStyle : public QProxyStyle {
public:
  // Answers the box size and the caption gap itself and leaves other metrics to the proxied style,
  // which goes on drawing the box.
  int pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const override {
    enum { BoxSize = 13, CaptionGap = 4 };
    switch (Metric) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight: return BoxSize;
      case PM_CheckBoxLabelSpacing: return CaptionGap;
      default: return QProxyStyle::pixelMetric(Metric, Option, Widget);
    }
  }
};

// The style is created on first use and becomes a child of the application object. QPointer turns
// null when that object deletes it, so a call under a later application makes a new style instead
// of returning a dangling pointer.
QStyle* ClassicCheckBoxStyle() {
  // One for all check boxes, freed with the application.
  static QPointer<QStyle> Style;
  if (!Style) {
    Style = new TClassicCheckBoxStyle;
    Style->setParent(QCoreApplication::instance());
  }
  return Style;
}
}  // namespace

TCheckBox::TCheckBox(TComponent* AOwner) : TControl(AOwner), FBox(new QCheckBox(this)) {
  // QWidget::setStyle does not take ownership, which is what lets the check boxes share one style.
  FBox->setStyle(ClassicCheckBoxStyle());
  // QCheckBox emits clicked for a user's click but not for setChecked, so SetChecked does not come
  // back through here. FChecked is stored before Click() so that an OnClick handler reads the new
  // state.
  connect(FBox, &QCheckBox::clicked, this, [this](bool Now) {
    FChecked = Now;
    Guarded([this] { Click(); });
  });
  SetTabStop(true);
  SetBounds(0, 0, DefaultWidth, DefaultHeight);
}

// Keeps FChecked and the widget in step. Setting the present value again fires nothing. Both
// copies are updated before Click(), so a handler that reads Checked, or sets it once more, starts
// from the new value.
void TCheckBox::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  FBox->setChecked(Value);
  if (!IsLoading()) Click();
}

void TCheckBox::Resize() {
  FBox->setGeometry(rect());
  TControl::Resize();
}

void TCheckBox::CaptionChanged() { FBox->setText(Q(Caption())); }

QWidget* TCheckBox::FocusTarget() { return FBox; }

// ---------------------------------------------------------------------------
// TEdit
// ---------------------------------------------------------------------------

static void DefineEdit(TPropList& L) {
  TPropBuilder<TEdit>(L).Inherit(TComponent::StaticClass());
  // The clWindow passed along with Color is the colour the constructor sets; change the two
  // together.
  PublishControlProps(L, {"Left", "Top", "Width", "Height", "Align", "Anchors", "Color", "Enabled", "Font", "Hint"},
                      clWindow);
  TPropBuilder<TEdit>(L).Ord("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength, 0);
  PublishControlProps(L, {"ParentColor", "ParentFont", "ParentShowHint", "PopupMenu"});
  TPropBuilder<TEdit>(L).Ord("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly, 0);
  PublishControlProps(L, {"ShowHint", "TabOrder", "TabStop"});
  TPropBuilder<TEdit>(L).Str("Text", &TEdit::Text, &TEdit::SetText);
  PublishControlProps(L, {"Visible"});
  TPropBuilder<TEdit>(L).Event("OnChange", &TEdit::OnChange);
  // TabStop and ParentColor differ here from a plain control's settings; both values mirror the
  // calls in the constructor.
  SetPropDefault(L, "TabStop", 1);
  SetPropDefault(L, "ParentColor", 0);
}
VESK_IMPLEMENT_COMPONENT(TEdit, TControl, DefineEdit)

TEdit::TEdit(TComponent* AOwner) : TControl(AOwner), FEdit(new QLineEdit(this)) {
  // textChanged is emitted for typing and for setText alike, so SetText needs no call to Change()
  // of its own. The test keeps OnChange from reaching handlers while the form is still being read
  // or is already being torn down.
  connect(FEdit, &QLineEdit::textChanged, this, [this] {
    if (!IsLoading() && !IsDestroying()) Guarded([this] { Change(); });
  });
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
  SetBounds(0, 0, DefaultWidth, DefaultHeight);
}

// The text lives in the QLineEdit alone; no second copy has to be kept in step.
WideString TEdit::Text() const { return FEdit->text().toStdU16String(); }

void TEdit::SetText(const WideString& Value) {
  // QLineEdit::setText clears the selection and the undo history and moves the cursor to the end,
  // so an equal value is not passed on.
  if (Value != Text()) FEdit->setText(Q(Value));
}

bool TEdit::ReadOnly() const { return FEdit->isReadOnly(); }

void TEdit::SetReadOnly(bool Value) { FEdit->setReadOnly(Value); }

// FMaxLength keeps the value as published, while the widget gets a usable limit. For example, 10
// gives 10 in both, and -5 is stored as 0 and gives the widget 32767, which is QLineEdit's own
// default. A text already longer than the new limit is cut by the widget.
void TEdit::SetMaxLength(int Value) {
  FMaxLength = std::max(Value, 0);
  FEdit->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
}

void TEdit::Resize() {
  FEdit->setGeometry(rect());
  TControl::Resize();
}

void TEdit::ColorChanged() {
  TControl::ColorChanged();
  // Starts from the present palette so that the other roles survive; Base is the role a line edit
  // fills its background with.
  QPalette P = FEdit->palette();
  P.setColor(QPalette::Base, ColorToQColor(Color()));
  FEdit->setPalette(P);
}

QWidget* TEdit::FocusTarget() { return FEdit; }

// ---------------------------------------------------------------------------
// TLabel
// ---------------------------------------------------------------------------

static void DefineLabel(TPropList& L) {
  TPropBuilder<TLabel>(L).Inherit(TComponent::StaticClass());
  PublishControlProps(L, {"Left", "Top", "Width", "Height", "Align"});
  TPropBuilder<TLabel>(L).Ord("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, 0);
  PublishControlProps(L, {"Anchors"});
  TPropBuilder<TLabel>(L).Ord("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, 1);
  PublishControlProps(L, {"Caption", "Color", "Enabled", "Font", "Hint", "ParentColor", "ParentFont", "ParentShowHint",
                          "PopupMenu", "ShowHint"});
  TPropBuilder<TLabel>(L).Ord("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, 0);
  PublishControlProps(L, {"Visible"});
  TPropBuilder<TLabel>(L).Ord("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, 0);
  PublishControlProps(L, {"OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
}
VESK_IMPLEMENT_COMPONENT(TLabel, TCustomControl, DefineLabel)

TLabel::TLabel(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, DefaultWidth, DefaultHeight); }

// Shared by Paint and the word-wrapped measuring in AdjustBounds, so that lines break in the same
// places when measured and when drawn.
int TLabel::TextFlags() const {
  int F = Qt::TextShowMnemonic | Qt::AlignTop;
  F |= FAlignment == TAlignment::taCenter ? Qt::AlignHCenter
       : FAlignment == TAlignment::taRightJustify ? Qt::AlignRight
                                                   : Qt::AlignLeft;
  if (FWordWrap) F |= Qt::TextWordWrap;
  return F;
}

void TLabel::Paint() {
  QPainter* P = Canvas()->Painter();
  P->setFont(Font()->ToQFont());
  // A disabled label ignores the font's colour and takes the palette's disabled text colour.
  P->setPen(Enabled() ? ColorToQColor(Font()->Color()) : palette().color(QPalette::Disabled, QPalette::WindowText));
  P->drawText(rect(), TextFlags(), Q(Caption()));
}

// Fits the control to its text when AutoSize is on. It does nothing during loading, when caption,
// font and width may still be incomplete; Loaded makes up for that.
void TLabel::AdjustBounds() {
  if (!FAutoSize || IsLoading()) return;
  const QFontMetrics M(Font()->ToQFont());
  // An empty caption is measured as one space, so the label keeps the height of a line instead of
  // collapsing.
  const QString Text = Caption().empty() ? QStringLiteral(" ") : Q(Caption());
  QSize S;
  // The present width, at least 1, is the wrapping limit, and the height is left practically open
  // at 32767.
  if (FWordWrap) S = M.boundingRect(QRect(0, 0, std::max(Width(), 1), 0x7FFF), TextFlags(), Text).size();
  else S = M.size(Qt::TextShowMnemonic, Text);
  // Holds the right edge for right-aligned text: with Left 100, Width 65 and a text 40 wide, the
  // new Left is 125 and the edge stays at 165.
  const int L = FAlignment == TAlignment::taRightJustify ? Left() + Width() - S.width() : Left();
  SetBounds(L, Top(), S.width(), S.height());
}

void TLabel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  // Alignment does not alter the measured size, so a repaint is enough.
  Invalidate();
}

void TLabel::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  AdjustBounds();
}

void TLabel::SetTransparent(bool Value) {
  FTransparent = Value;
  // With the fill off, Qt leaves the background unpainted and the parent shows through.
  setAutoFillBackground(!Value);
  Invalidate();
}

void TLabel::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  AdjustBounds();
  Invalidate();
}

void TLabel::Loaded() {
  // The base call comes first because AdjustBounds returns early for as long as IsLoading() holds.
  TCustomControl::Loaded();
  AdjustBounds();
}

void TLabel::CaptionChanged() {
  AdjustBounds();
  TCustomControl::CaptionChanged();
}

void TLabel::ColorChanged() {
  TCustomControl::ColorChanged();
  setAutoFillBackground(!FTransparent);
}

void TLabel::FontChanged() {
  TCustomControl::FontChanged();
  AdjustBounds();
}

// ---------------------------------------------------------------------------
// TPanel
// ---------------------------------------------------------------------------

static void DefinePanel(TPropList& L) {
  TPropBuilder<TPanel>(L).Inherit(TComponent::StaticClass());
  PublishControlProps(L, {"Left", "Top", "Width", "Height", "Align"});
  TPropBuilder<TPanel>(L).Ord("Alignment", &TPanel::Alignment, &TPanel::SetAlignment,
                              static_cast<int64_t>(TAlignment::taCenter));
  PublishControlProps(L, {"Anchors"});
  TPropBuilder<TPanel>(L)
      .Ord("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner, static_cast<int64_t>(TBevelCut::bvNone))
      .Ord("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter, static_cast<int64_t>(TBevelCut::bvRaised))
      .Ord("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth, 1)
      .Range(-MaxCoord, MaxCoord)
      .Ord("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth, 0)
      .Range(-MaxCoord, MaxCoord);
  PublishControlProps(L, {"Caption", "Color", "DoubleBuffered", "Enabled", "Font", "Hint", "ParentColor", "ParentFont",
                          "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Visible", "OnClick",
                          "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize"});
}
VESK_IMPLEMENT_COMPONENT(TPanel, TCustomControl, DefinePanel)

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(ControlStyle() + TControlStyle{TControlStyleFlag::csAcceptsControls});
  SetBounds(0, 0, DefaultWidth, DefaultHeight);
}

// For changes that move the client area: aligned children are laid out again, then the frame is
// redrawn.
void TPanel::Changed() {
  Realign();
  Invalidate();
}

void TPanel::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  Invalidate();
}

void TPanel::SetBevelInner(TBevelCut Value) {
  if (Value == FBevelInner) return;
  FBevelInner = Value;
  Changed();
}

void TPanel::SetBevelOuter(TBevelCut Value) {
  if (Value == FBevelOuter) return;
  FBevelOuter = Value;
  Changed();
}

void TPanel::SetBevelWidth(int Value) {
  Value = std::clamp(Value, 1, MaxCoord);
  if (Value == FBevelWidth) return;
  FBevelWidth = Value;
  Changed();
}

void TPanel::SetBorderWidth(int Value) {
  Value = std::clamp(Value, 0, MaxCoord);
  if (Value == FBorderWidth) return;
  FBorderWidth = Value;
  Changed();
}

// Must take off the same room as Paint does. With BorderWidth 3, BevelWidth 2 and both bevels on,
// the inset is 3 + 2 + 2 = 7 a side; a bvSpace bevel counts too.
void TPanel::AdjustClientRect(TRect& Rect) const {
  int Inset = FBorderWidth;
  if (FBevelOuter != TBevelCut::bvNone) Inset += FBevelWidth;
  if (FBevelInner != TBevelCut::bvNone) Inset += FBevelWidth;
  Rect = Rect.Inflate(-Inset, -Inset);
}

namespace {
// Draws Width rings inside R, light on the top and left, dark on the bottom and right.
void Frame3D(QPainter& P, TRect& R, const QColor& TopLeft, const QColor& BottomRight, int Width) {
  for (int I = 0; I < Width && !R.IsEmpty(); ++I) {
    P.fillRect(R.Left, R.Top, R.Width(), 1, TopLeft);
    P.fillRect(R.Left, R.Top, 1, R.Height(), TopLeft);
    // Right and Bottom lie one past the last pixel, hence the -1. Drawn after the top and left
    // lines, these two take the shared corners.
    P.fillRect(R.Left, R.Bottom - 1, R.Width(), 1, BottomRight);
    P.fillRect(R.Right - 1, R.Top, 1, R.Height(), BottomRight);
    // R is the caller's rectangle, so it ends up as the area inside the rings.
    R = R.Inflate(-1, -1);
  }
}
}  // namespace

void TPanel::Paint() {
  QPainter& P = *Canvas()->Painter();
  const QColor Light = ColorToQColor(clBtnHighlight), Dark = ColorToQColor(clBtnShadow);
  TRect R = ClientRect();
  // Draws one bevel and shrinks R past it, so the calls below must run from the outside in.
  auto Bevel = [&](TBevelCut Cut) {
    if (Cut == TBevelCut::bvNone) return;
    if (Cut == TBevelCut::bvSpace) {
      R = R.Inflate(-FBevelWidth, -FBevelWidth);
      return;
    }
    // Raised and lowered differ just in which colour goes to the top and left.
    const bool Raised = Cut == TBevelCut::bvRaised;
    Frame3D(P, R, Raised ? Light : Dark, Raised ? Dark : Light, FBevelWidth);
  };
  Bevel(FBevelOuter);
  // The border lies between the bevels. From 0 0 185 41 with BevelWidth 1 and BorderWidth 2, the
  // outer bevel leaves 1 1 184 40 and the border 3 3 182 38.
  R = R.Inflate(-FBorderWidth, -FBorderWidth);
  Bevel(FBevelInner);
  if (Caption().empty() || R.IsEmpty()) return;
  const int H = FAlignment == TAlignment::taCenter ? Qt::AlignHCenter
                : FAlignment == TAlignment::taRightJustify ? Qt::AlignRight
                                                            : Qt::AlignLeft;
  P.setFont(Font()->ToQFont());
  P.setPen(Enabled() ? ColorToQColor(Font()->Color()) : palette().color(QPalette::Disabled, QPalette::WindowText));
  P.drawText(QRect(R.Left, R.Top, R.Width(), R.Height()), H | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine,
             Q(Caption()));
}

}  // namespace vesk
