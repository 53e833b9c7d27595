#include <VeskRibbon/TBXSwitcher.h>

namespace vesk {

static void DefineSwitcher(TPropList& L) {
  TPropBuilder<TTBXSwitcher>(L)
      .Inherit(TComponent::StaticClass())
      .Str("Theme", &TTBXSwitcher::Theme, &TTBXSwitcher::SetTheme)
      .Event("OnThemeChange", &TTBXSwitcher::OnThemeChange);
}
VESK_IMPLEMENT_COMPONENT(TTBXSwitcher, TComponent, DefineSwitcher)

TTBXSwitcher::TTBXSwitcher(TComponent* AOwner) : TComponent(AOwner) {
  if (const TTBXTheme* Current = CurrentTheme()) FTheme = Current->Name();
  AddThemeNotification(this);
}

TTBXSwitcher::~TTBXSwitcher() {
  BeforeDestruction();
  RemoveThemeNotification(this);
}

void TTBXSwitcher::SetTheme(const WideString& Value) {
  if (IsLoading()) {
    // Selected in Loaded, once the whole description is read. An empty name selects nothing,
    // as at run time, and keeps the name the switcher has: a description without it reads the
    // same, so printing what was read and reading it again gives the same switcher.
    if (!Value.empty()) FTheme = Value;
    return;
  }
  TBXSetTheme(Value);  // the change notice brings the name back (in its registered spelling)
}

void TTBXSwitcher::Loaded() {
  TComponent::Loaded();
  if (!FTheme.empty()) TBXSetTheme(FTheme);
}

void TTBXSwitcher::ThemeChanged(int Step) {
  if (Step != tcsChanged) return;
  if (const TTBXTheme* Current = CurrentTheme()) FTheme = Current->Name();
  OnThemeChange(this);
}

}  // namespace vesk
