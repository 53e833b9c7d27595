#pragma once
// The ribbon for Qt programs: a QWidget built from QActions, with Qt signals.
//
//   auto* Ribbon = new vesk::RibbonWidget(&Window);
//   vesk::RibbonChunk* Clipboard = Ribbon->addTab("Home")->addChunk("Clipboard");
//   Clipboard->addLarge(PasteAction);
//   Clipboard->addSmall(CutAction);
//
// Items show their action and follow it: text (an '&' marks the key tip), icon, shortcut,
// checkable and checked state, enabled, visible, tool tip, status tip and "What's this?" text,
// and its menu (QAction::setMenu), which drops from the item's drop part.
// Clicking an item, its shortcut or its key tip triggers the action; a checkable action's
// items check and uncheck with it. One action may be placed any number of times (in chunks and
// in the quick-access toolbar): it stays one action. Deleting an action removes its items;
// deleting the widget frees everything it made.
//
// The ribbon underneath (core()) is the suite's TVeskRibbon: everything the layer leaves out
// can be done there, on the same ribbon. The items the add... methods return are its items,
// defined in the headers included here.

#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonEditItems.h>
#include <VeskRibbon/VeskRibbonItems.h>

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <VeskRibbon/VeskExport.h>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QLineEdit;
class QMenu;

namespace vesk {

class RibbonChunk;
class RibbonTab;
class RibbonWidgetPrivate;

/// A ribbon made of QActions. Tabs, chunks and items belong to the widget.
///
/// Style sheets: the widget (selector `vesk--RibbonWidget`, Qt's form of a class in a
/// namespace) takes `font` and a plain colour `background` from them; the background fills
/// the tab strip and the chunk band, over the ribbon's colour scheme. Everything else it draws
/// (tabs, chunks, items, borders, text colours) is the scheme's: see setBaseColor.
class VESK_QT_EXPORT RibbonWidget : public QWidget {
  Q_OBJECT
  /// The current tab (see currentIndex()).
  Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentChanged)
  /// Only the tab strip and the quick-access toolbar show; a tab's click shows its chunks in a
  /// panel over the window, which closes after a command, on Escape or a click elsewhere.
  /// Double-clicking a tab and Ctrl+F1 toggle it.
  Q_PROPERTY(bool minimized READ isMinimized WRITE setMinimized NOTIFY minimizedChanged)
  /// The base colour of the ribbon's own colour scheme (see baseColor()).
  Q_PROPERTY(QColor baseColor READ baseColor WRITE setBaseColor RESET resetBaseColor NOTIFY baseColorChanged)
  /// The scheme follows the application palette (see setFollowPalette()).
  Q_PROPERTY(bool followPalette READ followPalette WRITE setFollowPalette NOTIFY followPaletteChanged)
public:
  /// The suite starts on first use; the tab collection and the quick-access toolbar exist at once.
  explicit RibbonWidget(QWidget* Parent = nullptr);
  ~RibbonWidget() override;

  /// The ribbon underneath, for everything this layer leaves out.
  TVeskRibbon* core() const;

  /// Appends a tab and returns it. In tab, chunk and item captions an '&' marks the letter of
  /// the key tip ("&Home"); "&&" is an ampersand.
  RibbonTab* addTab(const QString& Caption);
  /// Appends a contextual tab, tinted with the colour of Context (an index from addContext);
  /// raises vesk::Exception for an index that names no context.
  RibbonTab* addContextTab(const QString& Caption, int Context);
  /// Adds a tab context (a named colour that marks contextual tabs) and returns its index.
  int addContext(const QString& Caption, const QColor& Color);

  /// The number of tabs, hidden and contextual ones included.
  int tabCount() const;
  /// The tab at Index (tabs read from a description too); nullptr outside the tabs.
  RibbonTab* tab(int Index) const;
  /// The chunk whose component is named Name (chunks read from a description), or nullptr.
  RibbonChunk* findChunk(const QString& Name) const;
  /// The index of the current tab; -1 without tabs.
  int currentIndex() const;
  /// Selects a shown tab; an index outside the tabs, or of a hidden tab, changes nothing.
  void setCurrentIndex(int Index);

  /// The ribbon is minimised (see the minimized property); the widget's size hint follows.
  bool isMinimized() const;
  /// Minimises the ribbon (true) or brings it back (false); emits minimizedChanged on a change.
  void setMinimized(bool Minimized);

  /// What the user arranged, for the program to keep (in QSettings) and give back to
  /// restoreState, as QMainWindow::saveState: the quick-access items (by component name, else
  /// by their action's object name), minimized, the current tab, the base colour set through
  /// the ribbon and the sizes of resize lists.
  QByteArray saveState() const;
  /// Puts back a saved state in one layout pass. Data of another version, cut short, altered
  /// or naming what no longer exists restores what it can and returns false.
  bool restoreState(const QByteArray& State);

  /// Appends Action to the quick-access toolbar (its small image, or its text without one).
  TVeskCustomRibbonItem* addQuickAccessAction(QAction* Action);
  /// Appends a separator to the quick-access toolbar.
  TVeskCustomRibbonItem* addQuickAccessSeparator();

  /// Shows the application button left of the first tab, captioned with Menu's title ("File"
  /// when it has none), opening Menu's actions as the application menu: its commands on the
  /// left (a submenu's actions show in the right pane on hover), the recent files on the right
  /// and, in the footer, the actions whose menu role is PreferencesRole ("Options") and
  /// QuitRole ("Exit"). The items follow the actions as they are when the menu opens. The menu
  /// stays the caller's; nullptr hides the button.
  void setApplicationMenu(QMenu* Menu);
  /// The menu given to setApplicationMenu, or nullptr.
  QMenu* applicationMenu() const;
  /// The recent files the application menu lists, most recent first; each can be pinned there.
  void setRecentFiles(const QStringList& Files);
  /// The recent files the application menu lists now, most recent first.
  QStringList recentFiles() const;

  /// Gives this ribbon a colour scheme of its own, derived from Base: its red, green and blue,
  /// and its alpha for the translucent parts; Highlights tints hot and pressed items with it
  /// too. The ribbon, its chunks' popups, its tooltips and the menus its items drop down paint
  /// with it; other ribbons keep theirs. An invalid colour is resetBaseColor().
  void setBaseColor(const QColor& Base, bool Highlights = true);
  /// The base colour set with setBaseColor, or an invalid QColor while the ribbon shows the
  /// process-wide scheme (the default).
  QColor baseColor() const;
  /// Back to the process-wide scheme.
  void resetBaseColor();
  /// Derives the process-wide colour scheme, which every ribbon without a scheme of its own
  /// shows, from Base as setBaseColor does.
  static void setDefaultBaseColor(const QColor& Base, bool Highlights = true);

  /// While on (the default), the colour scheme follows the application palette: the dark
  /// scheme when its window colour is dark, the light one otherwise, derived from the colour
  /// given to setBaseColor or, without one, from the palette's highlight; a palette change
  /// recolours at once. The scheme is the process's: ribbons, menus, tooltips, key tips,
  /// docks, toolbars and status bars all show it. Off, the scheme is the light one.
  void setFollowPalette(bool Follow);
  /// Whether the scheme follows the application palette (see setFollowPalette).
  bool followPalette() const;

  /// Replaces the ribbon's content with the description in the file at Path (a TVeskRibbon
  /// description, as `veskribbon check` reads). Handlers it names are bound afterwards with
  /// bind(). Raises vesk::Exception with "PATH:LINE: message" for a file that cannot be read.
  void loadDescription(const QString& Path);
  /// Runs Handler whenever the description's handler Name is called (case-insensitive);
  /// raises vesk::Exception for an empty Handler.
  void bind(const QString& Name, std::function<void()> Handler);
  /// Triggers Action whenever the description's handler Name is called; a checkable action
  /// takes the calling item's checked state. The items whose OnClick names the handler follow
  /// the action from then on, as items made from actions do (text, icon, shortcut, checked,
  /// enabled, visible, tooltip, its menu), and take its state at once; an action without text
  /// or shortcut first takes the first such item's, and while it has no icon the items show
  /// their own pictures. Binding the name again, or deleting the action, gives the items their
  /// own pictures and events back. Raises vesk::Exception for a null Action.
  void bind(const QString& Name, QAction* Action);
  /// The handler names the description uses that nothing is bound to, in description order.
  /// A call of an unbound handler does nothing but print a warning once per name.
  QStringList unboundHandlers() const;
  /// Raises vesk::Exception naming every unbound handler, for programs that want all bound.
  void requireAllBound() const;

Q_SIGNALS:
  /// The current tab changed, once per change. Emitted before the call or the input event
  /// that changed it returns: setCurrentIndex, addTab (the first tab becomes current),
  /// loadDescription, and a click or a key on the ribbon; the ribbon is
  /// then done with the change, and a slot may change the tabs again. Queued to the event loop
  /// where the ribbon underneath is still in the middle of its handling when the index moves,
  /// and a slot must not run: the wheel and key tips (read from the window's messages, notch
  /// by notch and level by level), and a tab freed through the components.
  void currentChanged(int Index);
  /// A chunk of the current tab took another collapse stage: 0 whole, 1 and 2 shrunk further,
  /// 3 collapsed to one button. Emitted when control returns to the event loop.
  void collapseStageChanged(vesk::RibbonChunk* Chunk, int Stage);
  /// A chunk's dialog launcher was clicked.
  void launcherClicked(vesk::RibbonChunk* Chunk);
  /// The ribbon was minimised (true) or brought back (false), by the user or setMinimized;
  /// emitted at once, after the height has changed.
  void minimizedChanged(bool Minimized);
  /// setBaseColor or resetBaseColor changed the base colour (invalid: the process-wide scheme).
  void baseColorChanged(const QColor& Base);
  /// A recent file was chosen in the application menu.
  void recentFileTriggered(const QString& File);
  /// followPalette changed.
  void followPaletteChanged(bool Follow);

protected:
  /// A palette or style change reads the style sheet's font and background again.
  void changeEvent(QEvent* Event) override;

private:
  friend class RibbonWidgetPrivate;
  friend class RibbonTab;
  friend class RibbonChunk;
  std::unique_ptr<RibbonWidgetPrivate> d;
};

/// A tab of a RibbonWidget.
class VESK_QT_EXPORT RibbonTab : public QObject {
  Q_OBJECT
public:
  ~RibbonTab() override;
  /// The tab of the ribbon underneath.
  TVeskCustomRibbonTab* core() const;
  /// The widget the tab belongs to.
  RibbonWidget* ribbon() const;
  /// Appends a chunk (a captioned group of items) and returns it.
  RibbonChunk* addChunk(const QString& Caption);
  /// The number of chunks on the tab.
  int chunkCount() const;
  /// The chunk at Index; nullptr outside the chunks.
  RibbonChunk* chunk(int Index) const;
  /// Shows or hides the tab in the tab strip.
  void setVisible(bool Visible);
  /// The tab shows in the tab strip.
  bool isVisible() const;

private:
  friend class RibbonWidgetPrivate;
  RibbonTab(RibbonWidgetPrivate* Owner, TVeskCustomRibbonTab* Tab);
  RibbonWidgetPrivate* d;
  TVeskCustomRibbonTab* FTab;
};

/// A chunk: a captioned group of items that collapses in stages as the ribbon narrows.
///
/// Small items stack in threes: a plain add puts a small item (or a button group) under the one
/// before it, and starts a new column after the third, after a large item and after a separator.
class VESK_QT_EXPORT RibbonChunk : public QObject {
  Q_OBJECT
public:
  ~RibbonChunk() override;
  /// The chunk of the ribbon underneath.
  TVeskCustomRibbonChunk* core() const;
  /// The widget the chunk belongs to.
  RibbonWidget* ribbon() const;

  /// A large button: image over caption.
  TVeskCustomRibbonItem* addLarge(QAction* Action);
  /// A small button: image beside caption.
  TVeskCustomRibbonItem* addSmall(QAction* Action);
  /// A small button that shows only its image (the caption names it in its tooltip).
  TVeskCustomRibbonItem* addImageOnly(QAction* Action);
  /// A split button: its upper (large) or left (small) part triggers Action, its arrow drops Menu down.
  TVeskCustomRibbonItem* addSplit(QAction* Action, QMenu* Menu, bool Large = true);
  /// A split button whose arrow drops the actions of Group down.
  TVeskCustomRibbonItem* addSplit(QAction* Action, QActionGroup* Group, bool Large = true);
  /// A button that drops Menu down wherever it is pressed; Action gives its look.
  TVeskCustomRibbonItem* addDropDown(QAction* Action, QMenu* Menu, bool Large = true);
  /// A button group: the actions' images side by side in one framed row (as Bold, Italic and
  /// Underline sit together); returns their items.
  std::vector<TVeskCustomRibbonItem*> addGroup(const QList<QAction*>& Actions);
  /// A check box; Action is made checkable.
  TVeskRibbonCheckBoxItem* addCheckBox(QAction* Action);
  /// A label showing Text, stacked in threes like a small item.
  TVeskRibbonLabelItem* addLabel(const QString& Text);
  /// A vertical line between columns; the next item starts a new column.
  TVeskRibbonSeparatorItem* addSeparator();
  /// A text field Width pixels wide with Caption at its left (an '&' marks the key tip; empty
  /// for none), stacked in threes like a small item. Returns the QLineEdit that edits it: the
  /// field's text is its text both ways (textChanged, textEdited, returnPressed and
  /// editingFinished come as with any line edit), and its placeholder text, maximum length,
  /// read-only flag and enabled state are the field's. The line edit shows over the field while
  /// the field has the focus and belongs to the ribbon: deleting it removes the field, removing
  /// the field deletes it. fieldOf() gives the field.
  QLineEdit* addLineEdit(const QString& Caption = QString(), int Width = TVeskCustomRibbonEditItem::DefaultEditWidth);
  /// The ribbon field a line edit from addLineEdit edits, or nullptr.
  TVeskRibbonEditItem* fieldOf(const QLineEdit* Edit) const;

  /// As the ribbon narrows, chunks of a higher priority value give way first (0, the default, last).
  void setCollapsePriority(int Priority);
  /// The priority set with setCollapsePriority.
  int collapsePriority() const;
  /// Shows the dialog launcher in the caption's corner; clicking it emits launcherClicked.
  void setLauncherVisible(bool Visible);
  /// The dialog launcher shows.
  bool isLauncherVisible() const;
  /// The current collapse stage (see RibbonWidget::collapseStageChanged).
  int stage() const;

Q_SIGNALS:
  /// The chunk's dialog launcher was clicked (emitted before RibbonWidget::launcherClicked).
  void launcherClicked();

private:
  friend class RibbonWidgetPrivate;
  RibbonChunk(RibbonWidgetPrivate* Owner, TVeskCustomRibbonChunk* Chunk);
  RibbonWidgetPrivate* d;
  TVeskCustomRibbonChunk* FChunk;
};

/// The icon of a freedesktop name, as QIcon::fromTheme gives it where the program's icon theme is
/// a full one; elsewhere (the offscreen platform, a bare window manager) an installed full
/// theme's, read without changing the program's icon theme.
VESK_QT_EXPORT QIcon themeIcon(const QString& name);

}  // namespace vesk
