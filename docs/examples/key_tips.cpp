// Key tips and shortcuts: '&' marks a tip's letter, a shortcut works in the ribbon's window.
#include <VeskRibbon/RibbonWidget.h>

#include <QAction>

void addKeyboardItems(vesk::RibbonWidget& Ribbon, QObject& Owner) {
  vesk::RibbonChunk* Font = Ribbon.addTab("&Home")->addChunk("&Font");  // Alt, H, then F
  auto* Bold = new QAction(vesk::themeIcon("format-text-bold"), "&Bold", &Owner);
  Bold->setCheckable(true);
  Bold->setShortcut(QKeySequence::Bold);  // Ctrl+B, shown in the tooltip
  Font->addSmall(Bold);                   // Alt, H, B
  // Another "&B" gives way: its tip is a letter of its own (U).
  Font->addSmall(new QAction("&Bullets", &Owner));
  Font->addSmall(new QAction("Fish && Chips", &Owner));  // "&&" is an ampersand
}
