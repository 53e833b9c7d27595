// Colour schemes: the process-wide one, one ribbon's own, and a style sheet.
#include <VeskRibbon/RibbonWidget.h>

#include <QColor>

void colourRibbons(vesk::RibbonWidget& Main, vesk::RibbonWidget& Tool) {
  // Every ribbon without a scheme of its own shows this one.
  vesk::RibbonWidget::setDefaultBaseColor(QColor(114, 105, 152));
  // This ribbon, its popups, tooltips and drop-down menus take a scheme of their own.
  Tool.setBaseColor(QColor(40, 110, 70));
  // Font and background from a style sheet; the rest is the scheme's.
  Main.setStyleSheet("vesk--RibbonWidget { font: 10pt 'DejaVu Sans'; }");
}
