#pragma once
// The themed edit box: a one-line edit whose background and two-pixel frame follow the current
// menu theme, the pointer and the focus.

#include <VeskRibbon/StdCtrls.h>
#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/VeskExport.h>

namespace vesk {

/// A one-line edit painted through the current theme: normal, hot (pointer over it or focused)
/// and disabled. The frame is the theme's edit border in a 2-pixel ring around the text field.
class VESK_MENUS_EXPORT TvskEdit : public TEdit, public ITBXThemeListener {
  VESK_COMPONENT(TvskEdit, TEdit)
public:
  enum { FrameWidth = 2 };
  ~TvskEdit() override;
  /// True while the pointer is over the control (cleared when a disabled control paints).
  bool Hover() const { return FHover; }
  /// Takes the colour the theme gives the current state and repaints, frame included.
  void RefreshColor();
  /// Whether the text field has the keyboard focus.
  bool Focused() const;
  void ThemeChanged(int Step) override;

protected:
  explicit TvskEdit(TComponent* AOwner);
  void Resize() override;
  void MouseEnter() override;
  void MouseLeave() override;
  void EnabledChanged() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;

private:
  /// The text field fills the control inside the frame.
  void PlaceField();
  bool FHover = false;
};

}  // namespace vesk
