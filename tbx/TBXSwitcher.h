#pragma once
// The theme switcher: a component whose Theme property selects the menu framework's current
// theme, so that a description can name the theme its window starts with.

#include <VeskRibbon/Classes.h>
#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/VeskExport.h>

namespace vesk {

/// Selects the current theme by name and follows the current theme when anyone else selects
/// one. A name no theme is registered under changes nothing (the switcher keeps the name it
/// had; an empty one too). A streamed name is selected once the description has been read.
class VESK_TBX_EXPORT TTBXSwitcher : public TComponent, public ITBXThemeListener {
  VESK_COMPONENT(TTBXSwitcher, TComponent)
public:
  ~TTBXSwitcher() override;
  /// The current theme's name, or the name last given while no theme takes it.
  const WideString& Theme() const { return FTheme; }
  void SetTheme(const WideString& Value);

  void ThemeChanged(int Step) override;
  void Loaded() override;

  /// After the switcher's theme changed (whoever selected it).
  TNotifyEvent OnThemeChange;

protected:
  explicit TTBXSwitcher(TComponent* AOwner);

private:
  WideString FTheme;
};

}  // namespace vesk
