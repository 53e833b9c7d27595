#include "Graphics.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>

#include <cmath>
#include <cstdlib>

namespace vesk {

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------

QColor ColorToQColor(TColor Color) {
  if (Color == clNone) return QColor(Qt::transparent);
  if (Color == clDefault) Color = clWindow;
  const uint32_t RGB = static_cast<uint32_t>(ColorToRGB(Color));
  return QColor(RGB & 0xFF, (RGB >> 8) & 0xFF, (RGB >> 16) & 0xFF);
}

TColor QColorToColor(const QColor& Color) {
  return static_cast<TColor>(Color.red() | (Color.green() << 8) | (Color.blue() << 16));
}

// ---------------------------------------------------------------------------
// TFont
// ---------------------------------------------------------------------------

void InstallFontSubstitutes() {
  static bool Done = false;
  if (Done) return;
  Done = true;
  // Measured at 11 pixels over the demo's 158 captions: this font's widths are Tahoma's own
  // (52 letters, 313 pixels: Tahoma's average of 6), where the system's DejaVu Sans is 13%
  // wider and cut "Show Toolbar" short.
  static const char* const Files[] = {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};
  QString Family;
  for (const char* File : Files) {
    const int Id = QFontDatabase::addApplicationFont(QString::fromLatin1(File));
    if (Id >= 0 && Family.isEmpty()) Family = QFontDatabase::applicationFontFamilies(Id).value(0);
  }
  if (Family.isEmpty()) return;
  for (const char* Name : {"Tahoma", "Segoe UI"})
    if (Family.compare(QLatin1String(Name), Qt::CaseInsensitive) != 0) QFont::insertSubstitution(Name, Family);
}

namespace {
// Windows-style rounding of A * B / C.
int MulDiv(int A, int B, int C) { return static_cast<int>(std::lround(static_cast<double>(A) * B / C)); }
}  // namespace

static void DefineFont(TPropList& L) {
  TPropBuilder<TFont>(L)
      .Ord("Charset", &TFont::Charset, &TFont::SetCharset, static_cast<int64_t>(TFontCharset::DEFAULT_CHARSET))
      .Color("Color", &TFont::Color, &TFont::SetColor, clWindowText)
      .Ord("Height", &TFont::Height, &TFont::SetHeight, TFont::DefaultHeight)
      .Str("Name", &TFont::Name, &TFont::SetName, TFont::DefaultName)
      .Ord("Size", &TFont::Size, &TFont::SetSize, std::nullopt)
      .StoredIf([](const TFont*) { return false; })  // Height carries the size
      .Ord("Style", &TFont::Style, &TFont::SetStyle, 0);
}
VESK_IMPLEMENT_CLASS(TFont, TPersistent, DefineFont)

TFont::TFont(TPersistent* Owner) : FOwner(Owner) {}

void TFont::Changed() {
  FQFont.reset();
  OnChange(this);
}

void TFont::SetCharset(TFontCharset Value) {
  if (Value == FCharset) return;
  FCharset = Value;
  Changed();
}

void TFont::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TFont::SetHeight(int Value) {
  if (Value == 0) Value = DefaultHeight;  // a zero height would make the text vanish
  if (Value == FHeight) return;
  FHeight = Value;
  Changed();
}

void TFont::SetName(const WideString& Value) {
  if (Value == FName) return;
  FName = Value;
  Changed();
}

int TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch); }

void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, PixelsPerInch, 72)); }

void TFont::SetStyle(TFontStyles Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TFont::Assign(const TPersistent* Source) {
  auto* Other = As<TFont>(const_cast<TPersistent*>(Source));
  if (!Other) {
    TPersistent::Assign(Source);
    return;
  }
  if (SameAs(*Other)) return;
  FCharset = Other->FCharset;
  FColor = Other->FColor;
  FHeight = Other->FHeight;
  FName = Other->FName;
  FStyle = Other->FStyle;
  Changed();
}

void TFont::AssignQFont(const QFont& Source) {
  constexpr double PixelsPerInch = 96, PointsPerInch = 72;
  const int Pixels = Source.pixelSize() > 0 ? Source.pixelSize()
                                            : std::max(1, qRound(Source.pointSizeF() * PixelsPerInch / PointsPerInch));
  TFontStyles Style;
  if (Source.bold()) Style.Include(TFontStyle::fsBold);
  if (Source.italic()) Style.Include(TFontStyle::fsItalic);
  if (Source.underline()) Style.Include(TFontStyle::fsUnderline);
  if (Source.strikeOut()) Style.Include(TFontStyle::fsStrikeOut);
  const WideString Name = Source.family().toStdU16String();
  if (Name == FName && -Pixels == FHeight && Style == FStyle) return;
  FName = Name;
  FHeight = -Pixels;
  FStyle = Style;
  Changed();
}

bool TFont::SameAs(const TFont& O) const {
  return FCharset == O.FCharset && FColor == O.FColor && FHeight == O.FHeight && FName == O.FName &&
         FStyle == O.FStyle;
}

const QFont& TFont::ToQFont() const {
  if (!FQFont) {
    auto F = std::make_unique<QFont>(QString::fromStdU16String(FName));
    F->setBold(FStyle.Contains(TFontStyle::fsBold));
    F->setItalic(FStyle.Contains(TFontStyle::fsItalic));
    F->setUnderline(FStyle.Contains(TFontStyle::fsUnderline));
    F->setStrikeOut(FStyle.Contains(TFontStyle::fsStrikeOut));
    if (FHeight < 0) {
      F->setPixelSize(-FHeight);
    } else {
      // A positive height is the whole cell: scale the character size until the line fits.
      F->setPixelSize(FHeight);
      const int Cell = QFontMetrics(*F).height();
      if (Cell > 0 && Cell != FHeight) F->setPixelSize(std::max(1, MulDiv(FHeight, FHeight, Cell)));
    }
    FQFont = std::move(F);
  }
  return *FQFont;
}

// ---------------------------------------------------------------------------
// TPen, TBrush
// ---------------------------------------------------------------------------

static void DefinePen(TPropList& L) {
  TPropBuilder<TPen>(L)
      .Color("Color", &TPen::Color, &TPen::SetColor, clBlack)
      .Ord("Style", &TPen::Style, &TPen::SetStyle, 0)
      .Ord("Width", &TPen::Width, &TPen::SetWidth, 1);
}
VESK_IMPLEMENT_CLASS(TPen, TPersistent, DefinePen)

void TPen::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TPen::SetWidth(int Value) {
  Value = std::max(Value, 0);
  if (Value == FWidth) return;
  FWidth = Value;
  Changed();
}

void TPen::SetStyle(TPenStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TPen::Assign(const TPersistent* Source) {
  auto* Other = As<TPen>(const_cast<TPersistent*>(Source));
  if (!Other) return TPersistent::Assign(Source);
  FColor = Other->FColor;
  FWidth = Other->FWidth;
  FStyle = Other->FStyle;
  Changed();
}

static void DefineBrush(TPropList& L) {
  TPropBuilder<TBrush>(L)
      .Color("Color", &TBrush::Color, &TBrush::SetColor, clWhite)
      .Ord("Style", &TBrush::Style, &TBrush::SetStyle, 0);
}
VESK_IMPLEMENT_CLASS(TBrush, TPersistent, DefineBrush)

void TBrush::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TBrush::Assign(const TPersistent* Source) {
  auto* Other = As<TBrush>(const_cast<TPersistent*>(Source));
  if (!Other) return TPersistent::Assign(Source);
  FColor = Other->FColor;
  FStyle = Other->FStyle;
  Changed();
}

// ---------------------------------------------------------------------------
// TCanvas
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_CLASS(TCanvas, TPersistent, nullptr)

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>(this)), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {}

TCanvas::~TCanvas() = default;

void TCanvas::BeginPaint(QPainter* Painter, const TRect& Clip) {
  FPainter = Painter;
  FClip = Clip;
}

void TCanvas::EndPaint() {
  FPainter = nullptr;
  FClip = {};
}

QFontMetrics TCanvas::Metrics() const {
  if (FPainter && FPainter->device()) return QFontMetrics(FFont->ToQFont(), FPainter->device());
  return QFontMetrics(FFont->ToQFont());
}

TSize TCanvas::TextExtent(const WideString& Text) const {
  const QFontMetrics M = Metrics();
  return {M.horizontalAdvance(QString::fromStdU16String(Text)), M.height()};
}

void TCanvas::FillRect(const TRect& R) {
  if (!FPainter || R.IsEmpty() || FBrush->Style() == TBrushStyle::bsClear) return;
  FPainter->fillRect(R.Left, R.Top, R.Width(), R.Height(), ColorToQColor(FBrush->Color()));
}

void TCanvas::FrameRect(const TRect& R) {
  if (!FPainter || R.IsEmpty()) return;
  const QColor C = ColorToQColor(FBrush->Color());
  FPainter->fillRect(R.Left, R.Top, R.Width(), 1, C);
  FPainter->fillRect(R.Left, R.Bottom - 1, R.Width(), 1, C);
  FPainter->fillRect(R.Left, R.Top, 1, R.Height(), C);
  FPainter->fillRect(R.Right - 1, R.Top, 1, R.Height(), C);
}

void TCanvas::TextOut(int X, int Y, const WideString& Text) {
  if (!FPainter) return;
  const QString S = QString::fromStdU16String(Text);
  FPainter->setFont(FFont->ToQFont());
  const QFontMetrics M = Metrics();
  if (FBrush->Style() == TBrushStyle::bsSolid)
    FPainter->fillRect(X, Y, M.horizontalAdvance(S), M.height(), ColorToQColor(FBrush->Color()));
  FPainter->setPen(ColorToQColor(FFont->Color()));
  FPainter->drawText(X, Y + M.ascent(), S);
  FPenPos = {X + M.horizontalAdvance(S), Y};
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const WideString& Text) {
  if (!FPainter || R.IsEmpty()) return;
  FPainter->save();
  FPainter->setClipRect(R.Left, R.Top, R.Width(), R.Height(), Qt::IntersectClip);
  if (FBrush->Style() == TBrushStyle::bsSolid) FillRect(R);
  const TBrushStyle Old = FBrush->Style();
  FBrush->SetStyle(TBrushStyle::bsClear);
  TextOut(X, Y, Text);
  FBrush->SetStyle(Old);
  FPainter->restore();
}

void TCanvas::ApplyPen() const {
  if (FPen->Style() == TPenStyle::psClear) {
    FPainter->setPen(Qt::NoPen);
    return;
  }
  static constexpr Qt::PenStyle Styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                            Qt::DashDotDotLine, Qt::NoPen};
  QPen P(ColorToQColor(FPen->Color()));
  P.setWidth(FPen->Width());
  P.setStyle(Styles[static_cast<int>(FPen->Style())]);
  P.setCapStyle(Qt::FlatCap);
  FPainter->setPen(P);
}

void TCanvas::LineTo(int X, int Y) {
  const TPoint From = FPenPos;
  FPenPos = {X, Y};
  if (!FPainter || (From.X == X && From.Y == Y)) return;
  FPainter->save();
  FPainter->setRenderHint(QPainter::Antialiasing, false);
  ApplyPen();  // a flat cap leaves the end point out
  FPainter->drawLine(From.X, From.Y, X, Y);
  FPainter->restore();
}

void TCanvas::Rectangle(int Left, int Top, int Right, int Bottom) {
  if (!FPainter || Right <= Left || Bottom <= Top) return;
  FillRect({Left, Top, Right, Bottom});
  if (FPen->Style() == TPenStyle::psClear || FPen->Width() == 0) return;
  FPainter->save();
  FPainter->setRenderHint(QPainter::Antialiasing, false);
  ApplyPen();
  FPainter->setBrush(Qt::NoBrush);
  FPainter->drawRect(Left, Top, Right - Left - 1, Bottom - Top - 1);
  FPainter->restore();
}

void TCanvas::Draw(int X, int Y, const QPixmap& Picture) {
  if (FPainter && !Picture.isNull()) FPainter->drawPixmap(X, Y, Picture);
}

void TCanvas::Draw(int X, int Y, const QImage& Picture) {
  if (FPainter && !Picture.isNull()) FPainter->drawImage(X, Y, Picture);
}

}  // namespace vesk
