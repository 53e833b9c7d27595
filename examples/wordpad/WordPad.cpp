#include "WordPad.h"

#include <VeskRibbon/vskTBXItems.h>

#include <QActionGroup>
#include <QColorDialog>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>

using namespace vesk;

namespace {
QIcon Swatch(const QColor& Color) {
  QPixmap P(16, 16);
  P.fill(Color);
  return QIcon(P);
}
bool IsHtml(const QString& Path) {
  const QString Suffix = QFileInfo(Path).suffix().toLower();
  return Suffix == "html" || Suffix == "htm";
}
}  // namespace

QAction* WordPad::act(const char* Icon, const QString& Text, std::function<void()> Run, bool Checkable) {
  auto* A = new QAction(themeIcon(Icon), Text, this);
  A->setCheckable(Checkable);
  connect(A, &QAction::triggered, this, std::move(Run));
  return A;
}

WordPad::WordPad(QWidget* Parent) : QMainWindow(Parent), Ribbon(new RibbonWidget), Editor(new QTextEdit) {
  setWindowTitle("WordPad");
  setMenuWidget(Ribbon);
  setCentralWidget(Editor);
  Editor->setAcceptRichText(true);

  // The quick-access toolbar and the File tab.
  QAction* Undo = act("edit-undo", "&Undo", [this] { Editor->undo(); });
  QAction* Redo = act("edit-redo", "&Redo", [this] { Editor->redo(); });
  Undo->setShortcut(QKeySequence::Undo);
  Redo->setShortcut(QKeySequence::Redo);
  Undo->setEnabled(false);
  Redo->setEnabled(false);
  connect(Editor, &QTextEdit::undoAvailable, Undo, &QAction::setEnabled);
  connect(Editor, &QTextEdit::redoAvailable, Redo, &QAction::setEnabled);
  Ribbon->addQuickAccessAction(Undo);
  Ribbon->addQuickAccessAction(Redo);
  RibbonTab* File = Ribbon->addTab("&File");
  RibbonTab* Home = Ribbon->addTab("&Home");
  RibbonChunk* Document = File->addChunk("Document");
  Document->addLarge(act("document-new", "&New", [this] { Editor->clear(); }));
  Document->addLarge(act("document-open", "&Open", [this] {
    const QString Path = QFileDialog::getOpenFileName(this, "Open", {}, "Documents (*.html *.htm *.txt);;All files (*)");
    if (!Path.isEmpty() && !open(Path)) QMessageBox::warning(this, "Open", Error);
  }));
  Document->addLarge(act("document-save-as", "Save &As", [this] {
    const QString Path = QFileDialog::getSaveFileName(this, "Save As", {}, "HTML (*.html *.htm);;Text (*.txt)");
    if (!Path.isEmpty() && !save(Path)) QMessageBox::warning(this, "Save", Error);
  }));
  Ribbon->setCurrentIndex(1);

  // Home: clipboard, font, paragraph.
  RibbonChunk* Clipboard = Home->addChunk("Clipboard");
  Clipboard->addLarge(act("edit-paste", "&Paste", [this] {
    if (Editor->canPaste()) Editor->paste();  // an empty clipboard has nothing to give
  }));
  Clipboard->addSmall(act("edit-cut", "Cu&t", [this] { Editor->cut(); }));
  Clipboard->addSmall(act("edit-copy", "&Copy", [this] { Editor->copy(); }));

  RibbonChunk* Font = Home->addChunk("Font");
  FontName = Font->addLineEdit("", 150);
  FontName->setPlaceholderText("Font");
  auto* Families = new QCompleter(QFontDatabase::families(), FontName);
  Families->setCaseSensitivity(Qt::CaseInsensitive);
  FontName->setCompleter(Families);
  connect(FontName, &QLineEdit::returnPressed, this, [this] {
    const QStringList All = QFontDatabase::families();
    const auto Found = std::find_if(All.begin(), All.end(),
                                    [this](const QString& F) { return F.compare(FontName->text(), Qt::CaseInsensitive) == 0; });
    if (Found == All.end()) return showFormat();
    QTextCharFormat F;
    F.setFontFamilies({*Found});
    mergeFormat(F);
  });
  FontSize = Font->addLineEdit("", 40);
  FontSize->setPlaceholderText("Size");
  connect(FontSize, &QLineEdit::returnPressed, this, [this] {
    bool Ok = false;
    const double Points = FontSize->text().toDouble(&Ok);
    if (!Ok || Points < 1 || Points > 1638) return showFormat();
    QTextCharFormat F;
    F.setFontPointSize(std::round(Points * 2) / 2);
    mergeFormat(F);
  });
  for (QLineEdit* Field : {FontName, FontSize})
    connect(Field, &QLineEdit::editingFinished, this, [this] { showFormat(); });
  Bold = act("format-text-bold", "&Bold", [this] {
    QTextCharFormat F;
    F.setFontWeight(Bold->isChecked() ? QFont::Bold : QFont::Normal);
    mergeFormat(F);
  }, true);
  Italic = act("format-text-italic", "&Italic", [this] {
    QTextCharFormat F;
    F.setFontItalic(Italic->isChecked());
    mergeFormat(F);
  }, true);
  Underline = act("format-text-underline", "&Underline", [this] {
    QTextCharFormat F;
    F.setFontUnderline(Underline->isChecked());
    mergeFormat(F);
  }, true);
  Bold->setShortcut(QKeySequence::Bold);
  Italic->setShortcut(QKeySequence::Italic);
  Underline->setShortcut(QKeySequence::Underline);
  Font->addGroup({Bold, Italic, Underline});
  auto ApplyColor = [this](const QColor& C) {
    QTextCharFormat F;
    F.setForeground(C);
    mergeFormat(F);
  };
  QAction* Color = act("format-text-color", "Font &Colour", [=, this] { ApplyColor(TextColor); });
  Color->setIcon(Swatch(TextColor));
  auto* Colors = new QMenu(this);
  for (auto [Name, C] : {std::pair{"Black", QColor(Qt::black)}, {"Red", QColor(0xc0, 0, 0)},
                         {"Green", QColor(0, 0x80, 0)}, {"Blue", QColor(0, 0x40, 0xc0)}})
    connect(Colors->addAction(Swatch(C), Name), &QAction::triggered, this, [=, this] {
      TextColor = C;
      Color->setIcon(Swatch(C));
      ApplyColor(C);
    });
  connect(Colors->addAction("&More Colours..."), &QAction::triggered, this, [=, this] {
    const QColor C = QColorDialog::getColor(TextColor, this);
    if (C.isValid()) ApplyColor(TextColor = C), Color->setIcon(Swatch(C));
  });
  Font->addSplit(Color, Colors, false);

  RibbonChunk* Paragraph = Home->addChunk("Paragraph");
  auto* Alignment = new QActionGroup(this);
  for (auto [Icon, Text, Align] : {std::tuple{"format-justify-left", "Align &Left", Qt::AlignLeft},
                                   {"format-justify-center", "&Centre", Qt::AlignHCenter},
                                   {"format-justify-right", "Align &Right", Qt::AlignRight},
                                   {"format-justify-fill", "&Justify", Qt::AlignJustify}}) {
    QAction* A = act(Icon, Text, [this, Align = Align] { Editor->setAlignment(Align); }, true);
    A->setData(int(Align));
    Alignment->addAction(A);
    Aligns << A;
  }
  Paragraph->addGroup(Aligns);
  auto ListAction = [this](const char* Icon, const char* Text, QTextListFormat::Style Style) {
    QAction* A = act(Icon, Text, {}, true);
    connect(A, &QAction::triggered, this, [this, A, Style] {
      QTextCursor C = Editor->textCursor();
      if (A->isChecked()) {
        C.createList(Style);
      } else if (QTextList* L = C.currentList()) {
        L->remove(C.block());
        QTextBlockFormat B = C.blockFormat();
        B.setIndent(0);
        C.setBlockFormat(B);
      }
      showFormat();
    });
    return A;
  };
  Bullets = ListAction("format-list-unordered", "&Bullets", QTextListFormat::ListDisc);
  Numbers = ListAction("format-list-ordered", "&Numbering", QTextListFormat::ListDecimal);
  Paragraph->addSmall(Bullets);
  Paragraph->addSmall(Numbers);

  // Insert: a table of the size picked in the drop-down's grid, a picture.
  RibbonTab* Insert = Ribbon->addTab("&Insert");
  RibbonChunk* Tables = Insert->addChunk("Tables");
  TVeskCustomRibbonItem* Table = Tables->addLarge(act("insert-table", "&Table", [this] { insertTable(2, 2); }));
  auto* TableMenu = TTBGroupItem::Create(Ribbon->core());
  auto* Title = TvskTitleItem::Create(Ribbon->core());
  Title->SetCaption(u"Insert Table");
  auto* Grid = TvskTableSizeSelector::Create(Ribbon->core());
  Grid->SetColCount(10);
  Grid->SetRowCount(8);
  Grid->OnSizeChanged = [Title](TObject*, int Col, int Row) {
    Title->SetCaption(Col < 0 || Row < 0 ? WideString(u"Insert Table")
                                         : IntToStr(Col + 1) + u"x" + IntToStr(Row + 1) + u" Table");
  };
  Grid->OnCellClick = [this](TObject*, int& Col, int& Row, bool&) { insertTable(Row + 1, Col + 1); };
  TableMenu->Add(Title);
  TableMenu->Add(Grid);
  Table->SetDisplayOptions(Table->DisplayOptions().Include(TItemDisplayOption::idoShowDropArrow));
  Table->SetDropDown(true);
  Table->SetDropDownMenu(TableMenu);
  Insert->addChunk("Illustrations")->addLarge(act("insert-image", "&Picture", [this] {
    const QString Path = QFileDialog::getOpenFileName(this, "Picture", {}, "Images (*.png *.jpg *.jpeg *.bmp *.gif)");
    const QImage Image = Path.isEmpty() ? QImage() : QImageReader(Path).read();
    if (!Path.isEmpty() && Image.isNull()) QMessageBox::warning(this, "Picture", "Cannot read " + Path);
    if (!Image.isNull()) Editor->textCursor().insertImage(Image);
  }));

  // View: zoom and word wrap.
  RibbonChunk* ZoomChunk = Ribbon->addTab("&View")->addChunk("Zoom");
  Zoom = ZoomChunk->addLineEdit("&Zoom %", 50);
  Zoom->setText("100");
  connect(Zoom, &QLineEdit::returnPressed, this, [this] { setZoom(Zoom->text().toInt()); });
  connect(Zoom, &QLineEdit::editingFinished, this, [this] { Zoom->setText(QString::number(ZoomPercent)); });
  ZoomChunk->addSmall(act("zoom-in", "Zoom &In", [this] { setZoom(ZoomPercent + 10); }));
  ZoomChunk->addSmall(act("zoom-out", "Zoom &Out", [this] { setZoom(ZoomPercent - 10); }));
  QAction* Wrap = act("", "&Word Wrap", {}, true);
  Wrap->setChecked(true);
  connect(Wrap, &QAction::toggled, this, [this](bool On) {
    Editor->setLineWrapMode(On ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  });
  Ribbon->tab(Ribbon->tabCount() - 1)->addChunk("Layout")->addCheckBox(Wrap);

  // The Table tab, while the cursor is in a table.
  TableTab = Ribbon->addContextTab("&Table", Ribbon->addContext("Table Tools", QColor(0xe0, 0xa0, 0x20)));
  auto OnTable = [this](auto Change) {
    return [this, Change] {
      QTextCursor C = Editor->textCursor();
      if (QTextTable* T = C.currentTable()) Change(T, T->cellAt(C));
    };
  };
  RibbonChunk* Rows = TableTab->addChunk("Rows && Columns");
  Rows->addSmall(act("", "Insert Row &Above", OnTable([](QTextTable* T, QTextTableCell Cell) { T->insertRows(Cell.row(), 1); })));
  Rows->addSmall(act("", "Insert Row &Below", OnTable([](QTextTable* T, QTextTableCell Cell) { T->insertRows(Cell.row() + 1, 1); })));
  Rows->addSmall(act("", "Insert &Column", OnTable([](QTextTable* T, QTextTableCell Cell) { T->insertColumns(Cell.column() + 1, 1); })));
  Rows->addSmall(act("edit-delete", "&Delete Row", OnTable([](QTextTable* T, QTextTableCell Cell) { T->removeRows(Cell.row(), 1); })));
  Rows->addSmall(act("edit-delete", "Delete Col&umn", OnTable([](QTextTable* T, QTextTableCell Cell) { T->removeColumns(Cell.column(), 1); })));
  TableTab->setVisible(false);

  connect(Editor, &QTextEdit::currentCharFormatChanged, this, [this] { showFormat(); });
  connect(Editor, &QTextEdit::cursorPositionChanged, this, [this] { showFormat(); });
  showFormat();
}

void WordPad::mergeFormat(const QTextCharFormat& Format) {
  QTextCursor C = Editor->textCursor();
  if (!C.hasSelection()) C.select(QTextCursor::WordUnderCursor);
  C.mergeCharFormat(Format);
  Editor->mergeCurrentCharFormat(Format);
  Editor->setFocus();
}

// The pickers and buttons show the format at the cursor; a field being typed into is left alone.
void WordPad::showFormat() {
  const QTextCharFormat F = Editor->currentCharFormat();
  const QFont Font = F.font();
  if (!FontName->hasFocus()) FontName->setText(QFontInfo(Font).family());
  if (!FontSize->hasFocus()) FontSize->setText(QString::number(Font.pointSizeF()));
  Bold->setChecked(Font.bold());
  Italic->setChecked(Font.italic());
  Underline->setChecked(Font.underline());
  const Qt::Alignment Align = Editor->alignment() & Qt::AlignHorizontal_Mask;
  for (QAction* A : Aligns) A->setChecked(A->data().toInt() == int(Align == Qt::AlignLeading ? Qt::AlignLeft : Align));
  const QTextList* List = Editor->textCursor().currentList();
  Bullets->setChecked(List && List->format().style() == QTextListFormat::ListDisc);
  Numbers->setChecked(List && List->format().style() == QTextListFormat::ListDecimal);
  const bool InTable = Editor->textCursor().currentTable() != nullptr;
  if (TableTab->isVisible() != InTable) TableTab->setVisible(InTable);
}

void WordPad::setZoom(int Percent) {
  Percent = std::clamp(Percent, 10, 500);
  QFont F = Editor->font();
  F.setPointSizeF(F.pointSizeF() * Percent / ZoomPercent);
  Editor->setFont(F);
  ZoomPercent = Percent;
  Zoom->setText(QString::number(Percent));
}

void WordPad::insertTable(int Rows, int Columns) {
  QTextTableFormat F;
  F.setCellPadding(4);
  F.setCellSpacing(0);
  F.setBorderCollapse(true);
  QTextTable* Table = Editor->textCursor().insertTable(std::clamp(Rows, 1, 100), std::clamp(Columns, 1, 100), F);
  Editor->setTextCursor(Table->cellAt(0, 0).firstCursorPosition());
  Editor->setFocus();
  showFormat();
}

bool WordPad::open(const QString& Path) {
  QFile F(Path);
  if (!F.open(QIODevice::ReadOnly)) {
    Error = "Cannot open " + Path + ": " + F.errorString();
    return false;
  }
  const QString Text = QString::fromUtf8(F.readAll());
  if (IsHtml(Path)) Editor->setHtml(Text);
  else Editor->setPlainText(Text);
  setWindowTitle(QFileInfo(Path).fileName() + " - WordPad");
  return true;
}

bool WordPad::save(const QString& Path) {
  QSaveFile F(Path);
  const QByteArray Data = (IsHtml(Path) ? Editor->toHtml() : Editor->toPlainText()).toUtf8();
  if (!F.open(QIODevice::WriteOnly) || F.write(Data) != Data.size() || !F.commit()) {
    Error = "Cannot save " + Path + ": " + F.errorString();
    return false;
  }
  setWindowTitle(QFileInfo(Path).fileName() + " - WordPad");
  return true;
}
