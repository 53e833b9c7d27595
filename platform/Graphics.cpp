#include <VeskRibbon/Graphics.h>

#include <VeskRibbon/TextCache.h>

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

namespace vesk {

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------

QColor ColorToQColor(TColor Color) {
  // clNone must be caught before ColorToRGB, since it means no colour at all and has no RGB value
  // to resolve.
  if (Color == clNone) return QColor(Qt::transparent);
  if (Color == clDefault) Color = clWindow;
  const uint32_t RGB = static_cast<uint32_t>(ColorToRGB(Color));
  // Red sits in the low byte: 0x00FF8000 gives red 0, green 128 and blue 255.
  return QColor(RGB & 0xFF, (RGB >> 8) & 0xFF, (RGB >> 16) & 0xFF);
}

TColor QColorToColor(const QColor& Color) {
  // Transparency has no counterpart here, so clNone sent through ColorToQColor and back arrives as
  // 0, plain black.
  return static_cast<TColor>(Color.red() | (Color.green() << 8) | (Color.blue() << 16));
}

// ---------------------------------------------------------------------------
// TFont
// ---------------------------------------------------------------------------

namespace {
// Families whose bold text is drawn in another family, by the lower-case name asked for.
std::map<QString, QString>& BoldStandIns() {
  static std::map<QString, QString> Map;
  return Map;
}
}  // namespace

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
  // The letters of fonts-wine's Tahoma are DejaVu Sans Condensed's, and its bold file has them
  // at the regular weight (only its widths are bold): bold text takes DejaVu's own condensed
  // bold, which has the weight and, to a pixel in eighty, Tahoma Bold's widths.
  const QString BoldFace = QStringLiteral("DejaVu Sans Condensed");
  if (QFontDatabase::styles(BoldFace).contains(QStringLiteral("Bold")))
    for (const char* Name : {"Tahoma", "Segoe UI"}) BoldStandIns()[QString::fromLatin1(Name).toLower()] = BoldFace;
  // Widths measured before stand for other fonts now.
  TextCache::Clear();
}

namespace {
// Windows-style rounding of A * B / C.
int MulDiv(int A, int B, int C) { return static_cast<int>(std::lround(static_cast<double>(A) * B / C)); }
}  // namespace

static void DefineFont(TPropList& L) {
  // Size is published for reading and setting but has no default and is never stored, so the two
  // sizes cannot contradict each other in a description. The other defaults repeat the initial
  // field values of TFont.
  TPropBuilder<TFont>(L)
      .Ord("Charset", &TFont::Charset, &TFont::SetCharset, static_cast<int64_t>(TFontCharset::DEFAULT_CHARSET))
      .Color("Color", &TFont::Color, &TFont::SetColor, clWindowText)
      .Ord("Height", &TFont::Height, &TFont::SetHeight, TFont::DefaultHeight)
      .Range(-MaxFontHeight, MaxFontHeight)
      .Str("Name", &TFont::Name, &TFont::SetName, TFont::DefaultName)
      .Ord("Size", &TFont::Size, &TFont::SetSize, std::nullopt)
      .Range(-MaxFontSize, MaxFontSize)
      .StoredIf([](const TFont*) { return false; })  // Height carries the size
      .Ord("Style", &TFont::Style, &TFont::SetStyle, 0);
}
VESK_IMPLEMENT_CLASS(TFont, TPersistent, DefineFont)

TFont::TFont(TPersistent* Owner) : FOwner(Owner) {}

void TFont::Changed() {
  // The cached Qt font must go before the handler runs, or a handler that measures text would
  // still get the old font.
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
  // Clamping comes before the comparison, so a value beyond the limit counts as no change when the
  // height is already at that limit.
  Value = std::clamp(Value, -MaxFontHeight, MaxFontHeight);
  if (Value == FHeight) return;
  FHeight = Value;
  Changed();
}

void TFont::SetName(const WideString& Value) {
  if (Value == FName) return;
  FName = Value;
  Changed();
}

// The sign flips because character heights are negative: height -11 gives 11 * 72 / 96 = 8.25,
// rounded to 8. A positive cell height therefore reads as a negative size.
int TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch); }

// Size 8 gives 8 * 96 / 72 = 10.67, rounded to 11, so the height becomes -11. Size 0 ends as the
// default height, through SetHeight. Rounding means that a height set directly need not survive a
// trip through Size.
void TFont::SetSize(int Value) { SetHeight(-MulDiv(std::clamp(Value, -MaxFontSize, MaxFontSize), PixelsPerInch, 72)); }

void TFont::SetStyle(TFontStyles Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TFont::Assign(const TPersistent* Source) {
  // The cast only serves As, which takes a non-const pointer; the source is not modified.
  auto* Other = As<TFont>(const_cast<TPersistent*>(Source));
  if (!Other) {
    TPersistent::Assign(Source);
    return;
  }
  if (SameAs(*Other)) return;
  // The fields are copied directly instead of through the setters, so that listeners get one
  // notification for the whole font and never see a half-copied one. Owner and OnChange stay with
  // this object.
  FCharset = Other->FCharset;
  FColor = Other->FColor;
  FHeight = Other->FHeight;
  FName = Other->FName;
  FStyle = Other->FStyle;
  Changed();
}

void TFont::AssignQFont(const QFont& Source) {
  constexpr double PixelsPerInch = 96, PointsPerInch = 72;
  // Qt reports a pixel size of -1 for a font set in points, and then the point size is converted:
  // 9 points give 12 pixels, stored as height -12. The minimum of 1 keeps the height from becoming
  // 0.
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
    QString Family = QString::fromStdU16String(FName);
    if (FStyle.Contains(TFontStyle::fsBold) && !BoldStandIns().empty())
      if (const auto It = BoldStandIns().find(Family.toLower()); It != BoldStandIns().end()) Family = It->second;
    auto F = std::make_unique<QFont>(Family);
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
  // Negative widths become 0. Width 0 makes Rectangle leave out its outline, while LineTo passes
  // it to Qt, which draws a line one pixel thin.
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
  // Unlike TFont::Assign, this does not compare first, so OnChange fires even when the source has
  // equal values.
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
  // As with the pen, equal values still cause a notification.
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

double DevicePixelRatio(const QPainter* Painter) {
  if (!Painter || !Painter->isActive()) return 1;
  // The engine's device is the surface written to: a widget painted into an image draws on the
  // image, whatever ratio the widget's screen has.
  const QPaintEngine* Engine = Painter->paintEngine();
  const QPaintDevice* Device = Engine && Engine->paintDevice() ? Engine->paintDevice() : Painter->device();
  // Ratios below 1 are raised to 1, so the canvas never scales its line geometry down.
  return Device ? std::max(1.0, Device->devicePixelRatio()) : 1.0;
}

// The ratio is read once here, so the painter must already be active. Clip is only recorded for
// ClipRect and is not applied to the painter.
void TCanvas::BeginPaint(QPainter* Painter, const TRect& Clip) {
  FPainter = Painter;
  FRatio = DevicePixelRatio(Painter);
  FClip = Clip;
}

TCanvasClip::TCanvasClip(TCanvas* Canvas, const TRect& R) : FCanvas(Canvas && Canvas->IsPainting() ? Canvas : nullptr) {
  if (!FCanvas) return;
  FOld = FCanvas->FClip;
  FCanvas->FClip = IntersectRect(FOld, R);
  FCanvas->FPainter->save();
  FCanvas->FPainter->setClipRect(QRect(R.Left, R.Top, std::max(0, R.Width()), std::max(0, R.Height())), Qt::IntersectClip);
}

TCanvasClip::~TCanvasClip() {
  if (!FCanvas || !FCanvas->FPainter) return;
  FCanvas->FPainter->restore();
  FCanvas->FClip = FOld;
}

TCanvasOrigin::TCanvasOrigin(TCanvas* Canvas, int DX, int DY)
    : FCanvas(Canvas && Canvas->IsPainting() ? Canvas : nullptr) {
  if (!FCanvas) return;
  FOld = FCanvas->FClip;
  FCanvas->FClip = FOld.Offset(-DX, -DY);
  FCanvas->FPainter->save();
  FCanvas->FPainter->translate(DX, DY);
}

TCanvasOrigin::~TCanvasOrigin() {
  if (!FCanvas || !FCanvas->FPainter) return;
  FCanvas->FPainter->restore();
  FCanvas->FClip = FOld;
}

// Returns to the unbound state, not to an earlier painter, so bindings of the same canvas cannot
// be nested. The pen position is kept.
void TCanvas::EndPaint() {
  FPainter = nullptr;
  FRatio = 1;
  FClip = {};
}

QFontMetrics TCanvas::Metrics() const {
  // Measuring against the painter's own device makes the widths agree with the text drawn on it.
  if (FPainter && FPainter->device()) return QFontMetrics(FFont->ToQFont(), FPainter->device());
  return QFontMetrics(FFont->ToQFont());
}

QString ShownText(const WideString& Text) {
  size_t N = std::min(Text.size(), MaxShownText);
  // If the last unit kept is the first half of a surrogate pair, its partner was cut off, so that
  // half is dropped too and the text ends one unit earlier.
  if (N < Text.size() && N > 0 && Text[N - 1] >= 0xD800 && Text[N - 1] <= 0xDBFF) --N;
  return QString::fromUtf16(Text.data(), static_cast<qsizetype>(N));
}

TSize TCanvas::TextExtent(const WideString& Text) const {
  const QFont& Font = FFont->ToQFont();
  const QPaintDevice* Device = FPainter ? FPainter->device() : nullptr;
  // The line height does not depend on the text, so an empty string still has a height. The width
  // is capped at MaxCoord.
  return {std::min(TextCache::Advance(Font, Device, Text, false), MaxCoord), TextCache::LineHeight(Font, Device)};
}

void TCanvas::FillRect(const TRect& R) {
  if (!FPainter || R.IsEmpty() || FBrush->Style() == TBrushStyle::bsClear) return;
  FPainter->fillRect(R.Left, R.Top, R.Width(), R.Height(), ColorToQColor(FBrush->Color()));
}

// Only the brush colour counts here; a bsClear brush still draws the frame. Right and Bottom are
// exclusive, so for Left 0 and Right 10 the right edge is column 9.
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
  const QString S = ShownText(Text);
  // The painter's font and pen stay changed after this call; TextRect undoes that with its save
  // and restore.
  FPainter->setFont(FFont->ToQFont());
  const QFontMetrics M = Metrics();
  if (FBrush->Style() == TBrushStyle::bsSolid)
    FPainter->fillRect(X, Y, M.horizontalAdvance(S), M.height(), ColorToQColor(FBrush->Color()));
  FPainter->setPen(ColorToQColor(FFont->Color()));
  // Qt places text by its baseline, whereas Y is the top of the line, hence the added ascent.
  FPainter->drawText(X, Y + M.ascent(), S);
  // The pen position moves to the end of the text on the same top line, so a following LineTo
  // starts there.
  FPenPos = {X + M.horizontalAdvance(S), Y};
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const WideString& Text) {
  if (!FPainter || R.IsEmpty()) return;
  FPainter->save();
  // Intersecting keeps any clip already set on the painter; replacing it would let text escape the
  // outer area.
  FPainter->setClipRect(R.Left, R.Top, R.Width(), R.Height(), Qt::IntersectClip);
  if (FBrush->Style() == TBrushStyle::bsSolid) FillRect(R);
  const TBrushStyle Old = FBrush->Style();
  // R has just been filled as a whole, so the brush is cleared for the moment to stop TextOut from
  // filling the text cell again. With a solid brush, this switch and the one back each fire the
  // brush's OnChange.
  FBrush->SetStyle(TBrushStyle::bsClear);
  TextOut(X, Y, Text);
  FBrush->SetStyle(Old);
  FPainter->restore();
}

// Needs a bound painter; the callers check that. It replaces the painter's pen, so they also wrap
// it in save and restore.
void TCanvas::ApplyPen() const {
  if (FPen->Style() == TPenStyle::psClear) {
    FPainter->setPen(Qt::NoPen);
    return;
  }
  // Indexed by the value of TPenStyle, so the entries must keep the order of that enumeration, and
  // a new style needs an entry here.
  static constexpr Qt::PenStyle Styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                            Qt::DashDotDotLine, Qt::NoPen};
  QPen P(ColorToQColor(FPen->Color()));
  P.setWidth(FPen->Width());
  P.setStyle(Styles[static_cast<int>(FPen->Style())]);
  P.setCapStyle(Qt::FlatCap);
  FPainter->setPen(P);
}

namespace {
// On a device with more pixels than logical ones a line must run through the centres of its
// logical pixels, to cover their whole blocks of device pixels: half a logical pixel on, and a
// hair more so that no device pixel centre sits on a block's edge. (At ratio 1 Qt's thin lines
// already cover the pixels of whole coordinates.)
double DenseLineShift(double Ratio) { return 0.5 + 1.0 / (64.0 * Ratio); }
}  // namespace

void TCanvas::LineTo(int X, int Y) {
  const TPoint From = FPenPos;
  // The position advances even when nothing is drawn, so a chain of LineTo calls stays consistent
  // without a painter.
  FPenPos = {X, Y};
  // Leaving on a zero-length line also protects the division by Length below.
  if (!FPainter || (From.X == X && From.Y == Y)) return;
  FPainter->save();
  FPainter->setRenderHint(QPainter::Antialiasing, false);
  ApplyPen();  // a flat cap leaves the end point out
  if (FRatio == 1.0) {
    FPainter->drawLine(From.X, From.Y, X, Y);
  } else {
    // through pixel centres, starting at the first pixel's near edge and ending at the last's
    // far edge, the end point still left out
    const double Length = std::hypot(X - From.X, Y - From.Y);
    // Half a unit back along the line's direction. At ratio 2, S is about 0.508, so a line from
    // (0, 5) to (10, 5) runs from x 0.008 to 10.008 at y 5.508 and covers logical pixels 0 to 9.
    const double BackX = (X - From.X) / Length / 2, BackY = (Y - From.Y) / Length / 2;
    const double S = DenseLineShift(FRatio);
    FPainter->drawLine(QPointF(From.X - BackX + S, From.Y - BackY + S), QPointF(X - BackX + S, Y - BackY + S));
  }
  FPainter->restore();
}

void TCanvas::Rectangle(int Left, int Top, int Right, int Bottom) {
  if (!FPainter || Right <= Left || Bottom <= Top) return;
  // The fill comes first so that the outline lies on top of it.
  FillRect({Left, Top, Right, Bottom});
  if (FPen->Style() == TPenStyle::psClear || FPen->Width() == 0) return;
  FPainter->save();
  FPainter->setRenderHint(QPainter::Antialiasing, false);
  ApplyPen();
  // The interior is already filled; without this, drawRect would fill it again with whatever brush
  // the painter holds.
  FPainter->setBrush(Qt::NoBrush);
  if (FRatio == 1.0) {
    // Qt's thin outline covers one pixel more than the given size: for Left 0 and Right 10, a
    // width of 9 reaches column 9, the last inside the exclusive edge.
    FPainter->drawRect(Left, Top, Right - Left - 1, Bottom - Top - 1);
  } else {
    QPen P = FPainter->pen();
    P.setJoinStyle(Qt::MiterJoin);  // whole corner blocks
    FPainter->setPen(P);
    const double S = DenseLineShift(FRatio);
    FPainter->drawRect(QRectF(Left + S, Top + S, Right - Left - 1, Bottom - Top - 1));
  }
  FPainter->restore();
}

void TCanvas::Draw(int X, int Y, const QPixmap& Picture) {
  if (FPainter && !Picture.isNull()) FPainter->drawPixmap(X, Y, Picture);
}

void TCanvas::Draw(int X, int Y, const QImage& Picture) {
  if (FPainter && !Picture.isNull()) FPainter->drawImage(X, Y, Picture);
}

// ---------------------------------------------------------------------------
// TPicture
// ---------------------------------------------------------------------------

namespace {
// The graphic classes a picture's data may name, with the file format of their bytes.
struct TGraphicFormat {
  // Compared with the name in the data exactly, including case.
  const char* ClassName;
  const char* Format;
};
// SetData uses this table both to choose the decoder and to list the known classes in its error
// text, so a new entry extends both.
constexpr TGraphicFormat GraphicFormats[] = {{"TPngImage", "PNG"}, {"TBitmap", "BMP"}, {"TJPEGImage", "JPG"}};
// Must stay the class whose format is PNG, because Data encodes with that format whatever is named
// here.
constexpr const char* WrittenClass = "TPngImage";
}  // namespace

namespace {
thread_local TPictureBudget* InnermostBudget = nullptr;

// Whole megabytes, rounded up: how a message states a budget.
std::string Megabytes(int64_t Bytes) { return std::to_string((Bytes + (int64_t(1) << 20) - 1) >> 20) + " MB"; }

// What a picture of Width x Height pixels takes once decoded, at no less than 4 bytes a pixel.
int64_t DecodedBytes(int Width, int Height, QImage::Format Format) {
  const int64_t Bits =
      Format == QImage::Format_Invalid ? 32 : std::max<int64_t>(32, QImage::toPixelFormat(Format).bitsPerPixel());
  return int64_t(std::max(Width, 0)) * std::max(Height, 0) * (Bits / 8);
}
}  // namespace

TPictureBudget::TPictureBudget(int64_t Limit) : FOuter(InnermostBudget), FLimit(Limit) { InnermostBudget = this; }

TPictureBudget::~TPictureBudget() { InnermostBudget = FOuter; }

void TPictureBudget::Check(int64_t Bytes, int Width, int Height, bool Count) {
  for (TPictureBudget* B = InnermostBudget; B; B = B->FOuter)
    if (Bytes > B->FLimit - B->FUsed)
      throw Exception(Utf8ToWide("A picture of " + std::to_string(Width) + " x " + std::to_string(Height) +
                                 " pixels takes the decoded pictures to " + Megabytes(B->FUsed + Bytes) +
                                 ", past the limit of " + Megabytes(B->FLimit)));
  if (Count)
    for (TPictureBudget* B = InnermostBudget; B; B = B->FOuter) B->FUsed += Bytes;
}

static void DefinePicture(TPropList& L) { TPropBuilder<TPicture>(L).Bin("Data", &TPicture::Data, &TPicture::SetData); }
VESK_IMPLEMENT_CLASS(TPicture, TPersistent, DefinePicture)

TPicture::TPicture(TPersistent* Owner) : FOwner(Owner) { AfterConstruction(); }

TPicture::~TPicture() = default;

int TPicture::Width() const { return FImage.width(); }
int TPicture::Height() const { return FImage.height(); }

void TPicture::SetImage(const QImage& Image) {
  FImage = Image;
  // Both caches describe the old graphic. If the bytes were kept, Data would go on returning the
  // previous picture.
  FData.clear();
  FTransparentImage = QImage();
  OnChange(this);
}

void TPicture::LoadFromFile(const WideString& FileName) {
  QImageReader Reader(QString::fromStdU16String(FileName));
  QImage Image = Reader.read();
  // Failure is raised before SetImage, so the current graphic survives an unreadable file.
  if (Image.isNull())
    throw Exception(u"Cannot read the picture " + FileName + u": " + Reader.errorString().toStdU16String());
  SetImage(Image);
}

void TPicture::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  // Only the drawn form depends on this flag; the streamed bytes stay valid.
  FTransparentImage = QImage();
  OnChange(this);
}

void TPicture::Draw(TCanvas* Canvas, int X, int Y) const {
  if (!Canvas || FImage.isNull()) return;
  // An alpha channel already says what is transparent, so the colour key is left out.
  if (!FTransparent || FImage.hasAlphaChannel()) return Canvas->Draw(X, Y, FImage);
  if (FTransparentImage.isNull()) {
    FTransparentImage = FImage.convertToFormat(QImage::Format_ARGB32);
    // After conversion the pixels of an image without alpha are fully opaque, so whole 32-bit
    // values can be compared. Every pixel equal to the key becomes transparent, including those
    // inside the picture that do not touch the corner.
    const QRgb Key = FTransparentImage.pixel(0, FTransparentImage.height() - 1);
    for (int Row = 0; Row < FTransparentImage.height(); ++Row) {
      auto* Line = reinterpret_cast<QRgb*>(FTransparentImage.scanLine(Row));
      for (int Col = 0; Col < FTransparentImage.width(); ++Col)
        if (Line[Col] == Key) Line[Col] = 0;
    }
  }
  Canvas->Draw(X, Y, FTransparentImage);
}

std::string TPicture::Data() const {
  if (FImage.isNull()) return {};
  // Encoding happens on the first request only; later calls return the kept bytes.
  if (FData.empty()) {
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    if (!FImage.save(&Buffer, "PNG")) throw Exception(u"The picture cannot be written as PNG");
    const std::string Name = WrittenClass;
    // For TPngImage the result is a byte of value 9, nine letters, and the PNG bytes from offset
    // 10.
    FData = std::string(1, static_cast<char>(Name.size())) + Name + Bytes.toStdString();
  }
  return FData;
}

void TPicture::SetData(const std::string& Data) {
  if (Data.empty()) return Clear();
  const size_t NameLength = static_cast<unsigned char>(Data[0]);
  if (NameLength == 0 || Data.size() <= 1 + NameLength)
    throw Exception(u"Picture data too short: it must hold a graphic class name and the graphic");
  const std::string ClassName = Data.substr(1, NameLength);
  const TGraphicFormat* Format = nullptr;
  for (const TGraphicFormat& F : GraphicFormats)
    if (ClassName == F.ClassName) Format = &F;
  if (!Format) {
    std::string Known;
    for (const TGraphicFormat& F : GraphicFormats) Known += (Known.empty() ? "" : ", ") + std::string(F.ClassName);
    // The name came from outside: show only its printable ASCII.
    std::string Shown;
    for (char C : ClassName) Shown += C > ' ' && C < 0x7F ? C : '?';
    throw Exception(Utf8ToWide("Picture data names the graphic class '" + Shown + "', which is not one of " + Known));
  }
  const QByteArray Bytes = QByteArray::fromStdString(Data.substr(1 + NameLength));
  QBuffer Buffer;
  Buffer.setData(Bytes);
  Buffer.open(QIODevice::ReadOnly);
  QImageReader Reader(&Buffer, Format->Format);
  Reader.setDecideFormatFromContent(false);
  // The header gives the size: a picture past the budget is not decoded at all.
  const QSize Size = Reader.size();
  if (Size.isValid())
    TPictureBudget::Check(DecodedBytes(Size.width(), Size.height(), Reader.imageFormat()), Size.width(), Size.height(),
                          false);
  const QImage Image = Reader.read();
  if (Image.isNull())
    throw Exception(Utf8ToWide("Picture data holds no readable " + ClassName + " graphic (" +
                               Reader.errorString().toStdString() + ")"));
  const int64_t Decoded = std::max<int64_t>(Image.sizeInBytes(), DecodedBytes(Image.width(), Image.height(), Image.format()));
  TPictureBudget::Check(Decoded, Image.width(), Image.height(), true);
  SetImage(Image);
  FData = Data;
}

void TPicture::Assign(const TPersistent* Source) {
  if (!Source) return Clear();
  auto* S = As<TPicture>(const_cast<TPersistent*>(Source));
  if (!S) return TPersistent::Assign(Source);
  FImage = S->FImage;
  // May be empty if the source has not encoded its image yet; Data then encodes it here on demand.
  // The Transparent setting is not copied.
  FData = S->FData;
  FTransparentImage = QImage();
  OnChange(this);
}

std::vector<WideString> ScreenFontNames() {
  QStringList Families = QFontDatabase::families();
  Families.removeDuplicates();
  std::sort(Families.begin(), Families.end(),
            [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
  std::vector<WideString> Names;
  Names.reserve(static_cast<size_t>(Families.size()));
  for (const QString& F : Families) Names.push_back(F.toStdU16String());
  return Names;
}

}  // namespace vesk
