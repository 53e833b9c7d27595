#pragma once
// Fonts, pens, brushes and the canvas that controls paint and measure on.
//
// Sections: colours · TFont · TPen · TBrush · TCanvas · TPicture.

#include <VeskRibbon/Types.h>
#include <VeskRibbon/VeskExport.h>

#include <QColor>
#include <QFont>
#include <QImage>

#include <memory>
#include <vector>

class QPainter;
class QPixmap;
class QImage;
class QFontMetrics;

namespace vesk {

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------

/// The colour as Qt sees it; system colours are resolved, clNone is transparent.
VESK_PLATFORM_EXPORT QColor ColorToQColor(TColor Color);
/// An RGB colour (0x00BBGGRR) from a Qt colour; alpha is dropped.
VESK_PLATFORM_EXPORT TColor QColorToColor(const QColor& Color);

/// Screen resolution the point sizes of fonts refer to.
inline constexpr int PixelsPerInch = 96;
/// The largest font size in points: MaxFontHeight pixels.
inline constexpr int MaxFontSize = MaxFontHeight * 72 / PixelsPerInch;

/// Device pixels per logical pixel of the surface Painter draws on: 2 on a screen of double
/// density, also when a widget is rendered into an image of another ratio; 1 for nullptr, a
/// painter that is not painting, and surfaces of lower density.
VESK_PLATFORM_EXPORT double DevicePixelRatio(const QPainter* Painter);

/// Text as measured and drawn: at most its first MaxShownText units, a surrogate pair never cut
/// in two, so that a caption of megabytes costs no more than one a window can show.
VESK_PLATFORM_EXPORT QString ShownText(const WideString& Text);

// ---------------------------------------------------------------------------
// TFont
// ---------------------------------------------------------------------------

/// Lets the Windows fonts that form descriptions name resolve to the free fonts whose widths
/// are nearest, so captions sized for them fit: "Tahoma" to the Tahoma-compatible font of
/// Debian's fonts-wine (loaded from its folder, which the system's font list does not search),
/// and "Segoe UI" to the same, as programs fall back to Tahoma without Segoe UI; bold text in
/// them to DejaVu Sans Condensed Bold, whose letters are those of that font at the bold weight
/// (the bold file of fonts-wine has them at the regular one). A missing font changes nothing.
/// Needs the application object; later calls do nothing. Text widths measured before are
/// forgotten.
VESK_PLATFORM_EXPORT void InstallFontSubstitutes();

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
VESK_ENUM_INFO(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut")

/// Character sets by their usual identifiers. Text is Unicode throughout, so the charset is
/// kept for descriptions only.
enum class TFontCharset {
  ANSI_CHARSET, DEFAULT_CHARSET, SYMBOL_CHARSET, MAC_CHARSET, SHIFTJIS_CHARSET, HANGEUL_CHARSET,
  JOHAB_CHARSET, GB2312_CHARSET, CHINESEBIG5_CHARSET, GREEK_CHARSET, TURKISH_CHARSET,
  VIETNAMESE_CHARSET, HEBREW_CHARSET, ARABIC_CHARSET, BALTIC_CHARSET, RUSSIAN_CHARSET,
  THAI_CHARSET, EASTEUROPE_CHARSET, OEM_CHARSET
};
VESK_ENUM_INFO(TFontCharset, "ANSI_CHARSET", "DEFAULT_CHARSET", "SYMBOL_CHARSET", "MAC_CHARSET",
               "SHIFTJIS_CHARSET", "HANGEUL_CHARSET", "JOHAB_CHARSET", "GB2312_CHARSET",
               "CHINESEBIG5_CHARSET", "GREEK_CHARSET", "TURKISH_CHARSET", "VIETNAMESE_CHARSET",
               "HEBREW_CHARSET", "ARABIC_CHARSET", "BALTIC_CHARSET", "RUSSIAN_CHARSET", "THAI_CHARSET",
               "EASTEUROPE_CHARSET", "OEM_CHARSET")

/// A font description. `Height` is the primary size: negative values are the pixel height of
/// the characters (-11 is 8 points at 96 pixels per inch), positive values the cell height.
class VESK_PLATFORM_EXPORT TFont : public TPersistent {
  VESK_CLASS(TFont, TPersistent)
public:
  enum { DefaultHeight = -11 };
  static constexpr const char16_t* DefaultName = u"Tahoma";

  /// Owner is the object that holds the font as a property (for name paths), or nullptr.
  explicit TFont(TPersistent* Owner = nullptr);

  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  const WideString& Name() const { return FName; }
  void SetName(const WideString& Value);
  /// Size in points, derived from Height.
  int Size() const;
  void SetSize(int Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);

  void Assign(const TPersistent* Source) override;
  TPersistent* GetOwner() const override { return FOwner; }
  bool SameAs(const TFont& Other) const;

  /// Takes family, character height and style from a Qt font (a point size counts at 96
  /// pixels per inch); the colour and charset stay. One change notification at most.
  void AssignQFont(const QFont& Source);
  /// The Qt font for this description (cached until the next change).
  const QFont& ToQFont() const;

  /// Fires after every change.
  TNotifyEvent OnChange;

private:
  void Changed();

  TPersistent* FOwner;
  TFontCharset FCharset = TFontCharset::DEFAULT_CHARSET;
  TColor FColor = clWindowText;
  int FHeight = DefaultHeight;
  WideString FName = DefaultName;
  TFontStyles FStyle;
  mutable std::unique_ptr<QFont> FQFont;
};

// ---------------------------------------------------------------------------
// TPen, TBrush
// ---------------------------------------------------------------------------

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
VESK_ENUM_INFO(TPenStyle, "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear")

/// The pen for outlines and lines: colour, width in pixels, style.
class VESK_PLATFORM_EXPORT TPen : public TPersistent {
  VESK_CLASS(TPen, TPersistent)
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value);
  void Assign(const TPersistent* Source) override;
  TNotifyEvent OnChange;

private:
  void Changed() { OnChange(this); }
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = TPenStyle::psSolid;
};

enum class TBrushStyle { bsSolid, bsClear };
VESK_ENUM_INFO(TBrushStyle, "bsSolid", "bsClear")

/// The brush for fills: colour and style (bsClear fills nothing).
class VESK_PLATFORM_EXPORT TBrush : public TPersistent {
  VESK_CLASS(TBrush, TPersistent)
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value);
  void Assign(const TPersistent* Source) override;
  TNotifyEvent OnChange;

private:
  void Changed() { OnChange(this); }
  TColor FColor = clWhite;
  TBrushStyle FStyle = TBrushStyle::bsSolid;
};

// ---------------------------------------------------------------------------
// TCanvas
// ---------------------------------------------------------------------------

/// A drawing surface with a font, pen and brush. While painting it is bound to a QPainter and
/// draws through it; unbound it still measures text (with the font's metrics on the screen),
/// and drawing calls do nothing.
class VESK_PLATFORM_EXPORT TCanvas : public TPersistent {
  VESK_CLASS(TCanvas, TPersistent)
public:
  TCanvas();
  ~TCanvas() override;

  TFont* Font() const { return FFont.get(); }
  TPen* Pen() const { return FPen.get(); }
  TBrush* Brush() const { return FBrush.get(); }
  void SetFont(const TFont* Value) { FFont->Assign(Value); }

  /// Binds the canvas to a painter (not owned) until EndPaint; Clip is the area being painted.
  void BeginPaint(QPainter* Painter, const TRect& Clip);
  void EndPaint();
  /// The painter while painting, otherwise nullptr. The drawing layer draws through it.
  QPainter* Painter() const { return FPainter; }
  bool IsPainting() const { return FPainter != nullptr; }
  /// Device pixels per logical pixel of the surface being painted (1 when not painting).
  /// Coordinates stay logical; the canvas draws at the device's resolution.
  double PixelRatio() const { return FRatio; }
  /// The area being painted; empty when not painting.
  TRect ClipRect() const { return FPainter ? FClip : TRect{}; }

  /// Advance width and line height of Text in the current font, in pixels.
  TSize TextExtent(const WideString& Text) const;
  int TextWidth(const WideString& Text) const { return TextExtent(Text).cx; }
  int TextHeight(const WideString& Text) const { return TextExtent(Text).cy; }

  /// Fills R (right and bottom exclusive) with the brush.
  void FillRect(const TRect& R);
  /// Draws a one-pixel frame just inside R in the brush colour.
  void FrameRect(const TRect& R);
  /// Draws Text with its top-left corner at (X, Y) in the font colour; with a solid brush the
  /// text cell is filled first.
  void TextOut(int X, int Y, const WideString& Text);
  /// TextOut clipped to R.
  void TextRect(const TRect& R, int X, int Y, const WideString& Text);
  void MoveTo(int X, int Y) { FPenPos = {X, Y}; }
  /// Draws from the pen position to (X, Y) without setting the end point, which becomes the
  /// new pen position.
  void LineTo(int X, int Y);
  TPoint PenPos() const { return FPenPos; }
  /// Outlines the rectangle (right and bottom exclusive) with the pen and fills it with the brush.
  void Rectangle(int Left, int Top, int Right, int Bottom);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  void Draw(int X, int Y, const QPixmap& Picture);
  void Draw(int X, int Y, const QImage& Picture);

private:
  void ApplyPen() const;
  QFontMetrics Metrics() const;

  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  QPainter* FPainter = nullptr;
  double FRatio = 1;
  TRect FClip;
  TPoint FPenPos;
  friend class TCanvasClip;
  friend class TCanvasOrigin;
};

// ---------------------------------------------------------------------------
// TPicture
// ---------------------------------------------------------------------------

/// A picture that holds one graphic (an image of any size, with or without alpha) or none.
/// Published as `Data`, binary data that a description carries: a byte with the length of the
/// graphic's class name, the name in ASCII ("TPngImage", "TBitmap" or "TJPEGImage"), then
/// the graphic's file bytes. Data read from a description is written back unchanged; a
/// graphic set in code is written as "TPngImage" with PNG bytes.
class VESK_PLATFORM_EXPORT TPicture : public TPersistent {
  VESK_CLASS(TPicture, TPersistent)
public:
  /// Owner is the object that holds the picture as a property (for name paths), or nullptr.
  explicit TPicture(TPersistent* Owner = nullptr);
  ~TPicture() override;

  bool HasGraphic() const { return !FImage.isNull(); }
  /// The graphic's size; 0 without one.
  int Width() const;
  int Height() const;
  const QImage& Image() const { return FImage; }
  /// Replaces the graphic (a null image clears it) and fires OnChange.
  void SetImage(const QImage& Image);
  void Clear() { SetImage(QImage()); }
  /// Reads a picture file in any format Qt reads; raises Exception naming the file when it cannot.
  void LoadFromFile(const WideString& FileName);

  /// A transparent graphic without an alpha channel is drawn without the colour of its
  /// bottom-left pixel (a graphic with alpha is drawn as it is either way).
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  /// Draws the graphic with its top-left corner at (X, Y); nothing without one.
  void Draw(TCanvas* Canvas, int X, int Y) const;

  /// The streamed form; empty without a graphic.
  std::string Data() const;
  /// Raises Exception for data too short to name a class, naming an unknown graphic class, or
  /// holding no image that class can read. Empty data clears the picture.
  void SetData(const std::string& Data);

  /// Copies another picture's graphic; nullptr clears the picture.
  void Assign(const TPersistent* Source) override;
  TPersistent* GetOwner() const override { return FOwner; }

  /// Fires after every change of the graphic.
  TNotifyEvent OnChange;

private:
  TPersistent* FOwner;
  QImage FImage;
  mutable std::string FData;     // the streamed bytes, kept until the graphic changes
  mutable QImage FTransparentImage;  // the drawn form of a transparent graphic, made on demand
  bool FTransparent = false;
};

/// A limit on the memory of pictures decoded from picture data (TPicture::SetData) on this
/// thread while the budget lives: each picture counts its pixels at no less than 4 bytes each,
/// what drawing it takes. A picture that would take the pictures counted past Limit bytes is
/// refused before it is decoded, with an Exception saying so. Budgets nest, and a picture
/// counts against every one that is open.
class VESK_PLATFORM_EXPORT TPictureBudget {
public:
  explicit TPictureBudget(int64_t Limit);
  ~TPictureBudget();
  TPictureBudget(const TPictureBudget&) = delete;
  TPictureBudget& operator=(const TPictureBudget&) = delete;

  /// Bytes counted so far.
  int64_t Used() const { return FUsed; }
  /// Raises Exception when Bytes more (a picture of Width x Height pixels) would pass the limit
  /// of an open budget; with Count, counts them in every open budget.
  static void Check(int64_t Bytes, int Width, int Height, bool Count);

private:
  TPictureBudget* FOuter;
  int64_t FLimit;
  int64_t FUsed = 0;
};

/// Binds a canvas to a painter for one scope.
class VESK_PLATFORM_EXPORT TCanvasPainting {
public:
  TCanvasPainting(TCanvas& Canvas, QPainter& Painter, const TRect& Clip) : FCanvas(Canvas) {
    Canvas.BeginPaint(&Painter, Clip);
  }
  ~TCanvasPainting() { FCanvas.EndPaint(); }
  TCanvasPainting(const TCanvasPainting&) = delete;
  TCanvasPainting& operator=(const TCanvasPainting&) = delete;

private:
  TCanvas& FCanvas;
};

/// Narrows a painting canvas's area being painted (its ClipRect and its painter's clip) to R
/// for one scope; nothing for a canvas that is not painting.
class VESK_PLATFORM_EXPORT TCanvasClip {
public:
  TCanvasClip(TCanvas* Canvas, const TRect& R);
  ~TCanvasClip();
  TCanvasClip(const TCanvasClip&) = delete;
  TCanvasClip& operator=(const TCanvasClip&) = delete;

private:
  TCanvas* FCanvas;
  TRect FOld;
};

/// Moves a painting canvas's origin for one scope: what is then drawn at (X, Y) lands at
/// (X + DX, Y + DY) of the surface, and the area being painted moves along. A control's part
/// shown in a window of its own (a minimised ribbon's panel) paints in the control's pixels.
/// Nothing for a canvas that is not painting.
class VESK_PLATFORM_EXPORT TCanvasOrigin {
public:
  TCanvasOrigin(TCanvas* Canvas, int DX, int DY);
  ~TCanvasOrigin();
  TCanvasOrigin(const TCanvasOrigin&) = delete;
  TCanvasOrigin& operator=(const TCanvasOrigin&) = delete;

private:
  TCanvas* FCanvas;
  TRect FOld;
};

/// The font families the screen offers, sorted without regard to case, each once.
VESK_PLATFORM_EXPORT std::vector<WideString> ScreenFontNames();

}  // namespace vesk
