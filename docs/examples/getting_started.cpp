// A main window with a ribbon built from QActions.
#include <VeskRibbon/RibbonWidget.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>

vesk::RibbonWidget* addRibbon(QMainWindow& Window) {
  auto* Ribbon = new vesk::RibbonWidget;
  Window.setMenuWidget(Ribbon);  // the window owns the ribbon

  auto Action = [&](const char* Icon, const QString& Text) {
    return new QAction(vesk::themeIcon(Icon), Text, &Window);
  };
  QAction* Paste = Action("edit-paste", "&Paste");
  Paste->setShortcut(QKeySequence::Paste);
  QObject::connect(Paste, &QAction::triggered, [&Window] { Window.statusBar()->showMessage("Pasted"); });
  auto* PasteMenu = new QMenu(&Window);
  PasteMenu->addAction("Paste &Special...");

  vesk::RibbonTab* Home = Ribbon->addTab("&Home");
  vesk::RibbonChunk* Clipboard = Home->addChunk("Clipboard");
  Clipboard->addSplit(Paste, PasteMenu);           // large: the upper part pastes
  Clipboard->addSmall(Action("edit-cut", "Cu&t"));  // small items stack in threes
  Clipboard->addSmall(Action("edit-copy", "&Copy"));

  QAction* Save = Action("document-save", "&Save");
  Ribbon->addQuickAccessAction(Save);
  Ribbon->addTab("&File")->addChunk("Document")->addLarge(Save);  // one action, two items

  QObject::connect(Ribbon, &vesk::RibbonWidget::currentChanged,
                   [&Window](int Index) { Window.statusBar()->showMessage(QString("Tab %1").arg(Index)); });
  return Ribbon;
}
