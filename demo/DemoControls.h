#pragma once
// Controls the demo window adds beside the suite's own: a hue / saturation-lightness colour
// picker and a panel with a gradient header holding a tool box.

#include <VeskRibbon/Controls.h>
#include <VeskRibbon/Graphics.h>

#include <QImage>
#include <QPalette>

#include <memory>

class QToolBox;

namespace vesk::demo {

// ---------------------------------------------------------------------------
// TSLHColorPicker
// ---------------------------------------------------------------------------

/// Picks a colour by hue (the bar on the right, red at the top) and by saturation and
/// lightness (the field: saturation grows to the right, lightness upwards). Hue runs 0..359,
/// saturation and lightness 0..255. OnChange fires after every change of the colour.
class TSLHColorPicker : public TControl {
  Q_OBJECT
  VESK_COMPONENT(TSLHColorPicker, TControl)
public:
  enum { DefaultWidth = 249, DefaultHeight = 193 };
  enum { HueBarWidth = 14, HueBarGap = 6, MarkerRadius = 4 };
  ~TSLHColorPicker() override;

  TColor SelectedColor() const;
  /// Takes the colour's hue, saturation and lightness; a grey keeps the current hue.
  void SetSelectedColor(TColor Value);
  int Hue() const { return FHue; }
  int Saturation() const { return FSaturation; }
  int Lightness() const { return FLightness; }
  /// Values outside their ranges are clamped (hue wraps).
  void SetHSL(int Hue, int Saturation, int Lightness);

  /// Hint over the hue bar; "%h" stands for the hue.
  const WideString& HueHintFormat() const { return FHueHintFormat; }
  void SetHueHintFormat(const WideString& Value);
  /// Hint over the field; "%s", "%l" and "%hex" (RRGGBB) stand for the colour there.
  const WideString& SLHintFormat() const { return FSLHintFormat; }
  void SetSLHintFormat(const WideString& Value);

  /// The field and the hue bar in client pixels.
  TRect FieldRect() const;
  TRect HueBarRect() const;
  /// The hint for a client point: the hue format over the bar, the field format over the
  /// field (describing the colour under the point), empty elsewhere.
  WideString HintAt(TPoint P) const;

  TNotifyEvent OnChange;

protected:
  explicit TSLHColorPicker(TComponent* AOwner);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Resize() override;
  void PaletteChanged() override { update(); }
  void paintEvent(QPaintEvent* Event) override;

private:
  enum class TPart { None, Field, HueBar };
  TPart PartAt(TPoint P) const;
  int HueAt(int Y) const;
  int SaturationAt(int X) const;
  int LightnessAt(int Y) const;
  void TrackTo(int X, int Y);
  const QImage& FieldImage();

  int FHue = 0;
  int FSaturation = 255;
  int FLightness = 128;
  WideString FHueHintFormat;
  WideString FSLHintFormat;
  TPart FTracking = TPart::None;
  QImage FFieldCache;
  int FFieldCacheHue = -1;
};

// ---------------------------------------------------------------------------
// TFlipPanel
// ---------------------------------------------------------------------------

/// A panel with a gradient header strip above a tool box that fills the rest.
class TFlipPanel : public TCustomControl {
  Q_OBJECT
  VESK_COMPONENT(TFlipPanel, TCustomControl)
public:
  enum { DefaultWidth = 200, DefaultHeight = 308 };
  enum { DefaultHeaderHeight = 18, DefaultItemHeight = 20 };
  ~TFlipPanel() override;

  int HeaderHeight() const { return FHeaderHeight; }
  void SetHeaderHeight(int Value);
  /// The font of the header's caption (the panel's Caption).
  TFont* HeaderFont() const { return FHeaderFont.get(); }
  /// Height in pixels of every entry of the tool box's lists.
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value);

  QToolBox* ToolBox() const { return FToolBox; }
  /// Appends a category page listing Entries.
  void AddCategory(const QString& Caption, const QStringList& Entries);

protected:
  explicit TFlipPanel(TComponent* AOwner);
  void Paint() override;
  void Resize() override;
  /// The tool box takes the application's palette anew.
  void PaletteChanged() override;

private:
  void PlaceToolBox();

  std::unique_ptr<TFont> FHeaderFont;
  QToolBox* FToolBox;
  int FHeaderHeight = DefaultHeaderHeight;
  int FItemHeight = DefaultItemHeight;
};

/// Color as the desktop shows it: a system colour (clBtnFace, clWindowText, ...) is the
/// application palette's Role, so the demo's own panels go dark with a dark desktop; any other
/// colour is itself.
QColor DesktopColor(TColor Color, QPalette::ColorRole Role);

/// Registers the classes above for descriptions.
void RegisterDemoControlClasses();

}  // namespace vesk::demo
