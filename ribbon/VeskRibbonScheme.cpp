// A ribbon's colour scheme of its own: put into the colour slots while the ribbon paints, and
// while a window opened from it does (a chunk's popup, an item's tooltip, a drop-down menu).
//
// Sections: the window's ribbon · the paint scope · TVeskRibbonBase.

#include <VeskRibbon/VeskRibbon.h>

#include <VeskRibbon/Controls.h>
#include <VeskRibbon/VeskColorScheme.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskSuperTooltips.h>

#include <QPointer>
#include <QWidget>

#include <vector>

namespace vesk {

namespace {

// The ribbons whose drop-downs run (a menu, a chunk's popup), innermost last: popups opened
// meanwhile are the innermost's.
std::vector<QPointer<TVeskRibbonBase>>& DropOpeners() {
  static std::vector<QPointer<TVeskRibbonBase>> Openers;
  return Openers;
}

TVeskRibbonBase* DropOpener() { return DropOpeners().empty() ? nullptr : DropOpeners().back().data(); }

// The ribbon a window paints for: the ribbon it is in (a chunk's popup is the ribbon's child
// window), the ribbon of the item a tooltip describes, or for a popup the ribbon whose
// drop-down opened it.
TVeskRibbonBase* RibbonOfWindow(QWidget* Window) {
  for (QWidget* W = Window; W; W = W->parentWidget())
    if (auto* Ribbon = dynamic_cast<TVeskRibbonBase*>(W)) return Ribbon;
  if (auto* Tip = dynamic_cast<TVeskSuperTooltipWindow*>(Window))
    if (TVeskSuperTooltip* Data = Tip->Data())
      if (auto* Item = dynamic_cast<TVeskCustomRibbonItem*>(Data->OwnerItem())) return Item->GetRibbon();
  const Qt::WindowType Type = Window->windowType();
  if (Type == Qt::Popup || Type == Qt::ToolTip) return DropOpener();
  return nullptr;
}

void RibbonPaintScope(QWidget* Window, const std::function<void()>& Paint) {
  const TVeskRibbonBase* Ribbon = Window ? RibbonOfWindow(Window) : nullptr;
  const TColorSchemeScope Scope(Ribbon ? Ribbon->ColorScheme() : nullptr);
  Paint();
}

}  // namespace

void PushDropOpener(TVeskRibbonBase* Ribbon) { DropOpeners().emplace_back(Ribbon); }

void PopDropOpener() {
  if (!DropOpeners().empty()) DropOpeners().pop_back();
}

void TVeskRibbonBase::SetColorScheme(std::shared_ptr<const TVeskColorScheme> Scheme) {
  if (Scheme == FColorScheme) return;
  // Installed with the first scheme of a ribbon's own: until then every window paints in the
  // process-wide scheme at no cost.
  static const bool Installed = (SetPaintScope(&RibbonPaintScope), true);
  (void)Installed;
  FColorScheme = std::move(Scheme);
  Invalidate();
}

}  // namespace vesk
