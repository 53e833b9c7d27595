#pragma once
// A small word processor on QTextEdit with a RibbonWidget: Home (clipboard, font, paragraph),
// Insert (table, picture), View (zoom, word wrap), a File tab to open and save HTML or text,
// undo and redo in the quick-access toolbar, and a Table tab while the cursor is in a table.
#include <VeskRibbon/RibbonWidget.h>

#include <QMainWindow>

class QLineEdit;
class QTextCharFormat;
class QTextEdit;

class WordPad : public QMainWindow {
public:
  explicit WordPad(QWidget* Parent = nullptr);
  /// Opens an HTML (.html, .htm) or UTF-8 text file; false, with lastError() saying why, where
  /// it cannot.
  bool open(const QString& Path);
  /// Saves as HTML or UTF-8 text by the name's suffix, replacing the file only once all is
  /// written; false, with lastError() saying why, where it cannot.
  bool save(const QString& Path);
  QString lastError() const { return Error; }
  void insertTable(int Rows, int Columns);

  vesk::RibbonWidget* ribbon() const { return Ribbon; }
  QTextEdit* editor() const { return Editor; }
  /// The Home tab's fields for the font family and the size in points: they show the format at
  /// the cursor and, after Enter, apply what was typed to the selection.
  QLineEdit* fontNameField() const { return FontName; }
  QLineEdit* fontSizeField() const { return FontSize; }
  QLineEdit* zoomField() const { return Zoom; }
  vesk::RibbonTab* tableTab() const { return TableTab; }

private:
  QAction* act(const char* Icon, const QString& Text, std::function<void()> Run, bool Checkable = false);
  void mergeFormat(const QTextCharFormat& Format);
  void showFormat();
  void setZoom(int Percent);

  vesk::RibbonWidget* Ribbon;
  QTextEdit* Editor;
  QLineEdit* FontName = nullptr;
  QLineEdit* FontSize = nullptr;
  QLineEdit* Zoom = nullptr;
  vesk::RibbonTab* TableTab = nullptr;
  QAction *Bold = nullptr, *Italic = nullptr, *Underline = nullptr, *Bullets = nullptr, *Numbers = nullptr;
  QList<QAction*> Aligns;
  QColor TextColor = Qt::red;
  int ZoomPercent = 100;
  QString Error;
};
