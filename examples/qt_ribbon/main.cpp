// hello_ribbon's ribbon made of QActions: qt_ribbon [--screenshot FILE.png]
#include <VeskRibbon/RibbonWidget.h>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  QMainWindow Window;
  auto* Status = new QLabel("Click a button");
  Window.setCentralWidget(Status);
  auto* Ribbon = new vesk::RibbonWidget;
  Window.setMenuWidget(Ribbon);
  auto Action = [&](const char* Icon, const char* Text) { return new QAction(vesk::themeIcon(Icon), Text, &Window); };
  QAction* Paste = Action("edit-paste", "&Paste");
  QObject::connect(Paste, &QAction::triggered, [=] { Status->setText("Pasted"); });
  auto* PasteMenu = new QMenu(&Window);
  PasteMenu->addAction("Paste &Special")->setIcon(vesk::themeIcon("edit-paste"));
  vesk::RibbonTab* Home = Ribbon->addTab("Home");
  vesk::RibbonChunk* Clipboard = Home->addChunk("Clipboard");
  Clipboard->addSplit(Paste, PasteMenu);
  for (auto [Icon, Text] : {std::pair{"edit-cut", "Cu&t"}, {"edit-copy", "&Copy"}}) Clipboard->addSmall(Action(Icon, Text));
  vesk::RibbonChunk* Font = Home->addChunk("Font");
  for (auto [Icon, Text] : {std::pair{"format-text-bold", "&Bold"}, {"format-text-italic", "&Italic"}}) Font->addSmall(Action(Icon, Text));
  QAction* Ruler = Action("", "&Ruler");
  QObject::connect(Ruler, &QAction::toggled, [=](bool On) { Status->setText(On ? "Ruler on" : "Ruler off"); });
  Font->addCheckBox(Ruler);
  vesk::RibbonChunk* Document = Ribbon->addTab("File")->addChunk("Document");
  for (auto [Icon, Text] : {std::pair{"document-open", "&Open"}, {"document-save", "&Save"}}) Document->addLarge(Action(Icon, Text));
  Window.resize(640, 300);
  Window.show();
  const int Shot = App.arguments().indexOf("--screenshot");
  return Shot > 0 ? !Window.grab().save(App.arguments().value(Shot + 1)) : App.exec();
}
