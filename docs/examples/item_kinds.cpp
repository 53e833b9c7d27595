// One chunk of each kind of item the Qt layer makes.
#include <VeskRibbon/RibbonWidget.h>

#include <QAction>
#include <QActionGroup>
#include <QLineEdit>
#include <QMenu>

void addItemKinds(vesk::RibbonWidget& Ribbon, QWidget& Owner) {
  auto Action = [&](const char* Icon, const QString& Text) {
    return new QAction(vesk::themeIcon(Icon), Text, &Owner);
  };
  vesk::RibbonTab* Insert = Ribbon.addTab("&Insert");

  vesk::RibbonChunk* Buttons = Insert->addChunk("Buttons");
  Buttons->addLarge(Action("insert-image", "&Picture"));
  Buttons->addSmall(Action("insert-link", "&Link"));
  Buttons->addImageOnly(Action("insert-text", "Text &Box"));  // the caption shows in its tooltip
  Buttons->addSeparator();                                    // the next item starts a column

  auto* Align = new QActionGroup(&Owner);  // exclusive: a radio group
  for (const char* Icon : {"format-justify-left", "format-justify-center", "format-justify-right"})
    Align->addAction(Action(Icon, Icon))->setCheckable(true);
  Buttons->addGroup(Align->actions());  // side by side in one framed row

  vesk::RibbonChunk* Menus = Insert->addChunk("Menus");
  auto* Shapes = new QMenu(&Owner);
  Shapes->addAction("&Rectangle");
  Shapes->addAction("&Ellipse");
  Menus->addDropDown(Action("draw-rectangle", "&Shapes"), Shapes);  // the whole button drops it
  auto* Tables = new QMenu(&Owner);
  Tables->addAction("&Draw Table");
  Menus->addSplit(Action("list-add", "&Table"), Tables, false);  // small: image beside caption

  vesk::RibbonChunk* Fields = Insert->addChunk("Fields");
  QAction* Wrap = Action("", "&Wrap text");
  Fields->addCheckBox(Wrap);  // made checkable
  Fields->addLabel("Title:");
  QLineEdit* Title = Fields->addLineEdit("&Name", 120);  // the ribbon's field, edited in Qt
  Title->setPlaceholderText("Untitled");
  Fields->setLauncherVisible(true);  // clicking it emits launcherClicked
  Fields->setCollapsePriority(1);    // gives way before the other chunks
}
