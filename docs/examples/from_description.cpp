// A ribbon read from a description file, its handlers bound by name.
#include <VeskRibbon/RibbonWidget.h>

#include <QAction>
#include <QMainWindow>
#include <QStatusBar>

vesk::RibbonWidget* addRibbonFromFile(QMainWindow& Window, const QString& Path) {
  auto* Ribbon = new vesk::RibbonWidget;
  Window.setMenuWidget(Ribbon);
  Ribbon->loadDescription(Path);  // raises vesk::Exception "PATH:LINE: message"

  // A handler as a function...
  Ribbon->bind("PasteClick", [&Window] { Window.statusBar()->showMessage("Pasted"); });
  // ... or as an action: the items whose OnClick names it follow the action both ways.
  auto* Ruler = new QAction("Ruler", &Window);
  Ruler->setCheckable(true);
  Ribbon->bind("RulerClick", Ruler);

  Ribbon->requireAllBound();  // raises vesk::Exception naming any handler left unbound
  return Ribbon;
}
