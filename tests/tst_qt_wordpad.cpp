// The word-processor example driven as its user drives it: text typed into the document takes
// the font and size picked on the ribbon, the pickers and buttons follow the cursor, the
// table grid inserts a table and brings up the Table tab, and files save and open again.
// VESK_XCB_TOO

#include "WordPad.h"

#include <VeskRibbon/RibbonWidget.h>

#include <QFontDatabase>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTextTable>

using namespace vesk;

namespace {

struct Pad {
  WordPad Window;
  bool Show() {
    Window.resize(1000, 500);
    Window.show();
    Window.activateWindow();
    if (!QTest::qWaitForWindowActive(&Window)) return false;
    Window.editor()->setFocus();
    return QTest::qWaitFor([this] { return Window.editor()->hasFocus(); }, 2000);
  }
  // Clicks the ribbon field of Edit (on the Home tab) and types Text and Enter into it.
  void Pick(QLineEdit* Edit, const QString& Text) {
    TVeskRibbonEditItem* Field = nullptr;
    for (int T = 0; T < Window.ribbon()->tabCount() && !Field; ++T)
      for (int C = 0; C < Window.ribbon()->tab(T)->chunkCount() && !Field; ++C)
        Field = Window.ribbon()->tab(T)->chunk(C)->fieldOf(Edit);
    QVERIFY(Field);
    const TRect F = Field->FieldRectInWindow();
    QTest::mouseClick(Window.ribbon()->core(), Qt::LeftButton, {}, QPoint(F.Left + F.Width() / 2, F.Top + F.Height() / 2));
    QVERIFY(QTest::qWaitFor([Edit] { return Edit->hasFocus(); }, 2000));
    Edit->selectAll();
    QTest::keyClicks(Edit, Text);
    QTest::keyClick(Edit, Qt::Key_Return);
  }
};

// Two installed families that differ from the document's default one.
QStringList TwoFamilies(const QString& Default) {
  QStringList Out;
  for (const QString& F : QFontDatabase::families())
    if (F != Default && !QFontDatabase::isPrivateFamily(F) && Out.size() < 2) Out << F;
  return Out;
}

}  // namespace

class TestQtWordPad : public QObject {
  Q_OBJECT

private slots:
  void pickedFontAndSizeFormatTheText() {
    Pad P;
    QVERIFY(P.Show());
    QTextEdit* Doc = P.Window.editor();
    QTest::keyClicks(Doc, "Hello world");
    QCOMPARE(Doc->toPlainText(), QString("Hello world"));
    const QString Default = P.Window.fontNameField()->text();
    QVERIFY(!Default.isEmpty());
    const QStringList Families = TwoFamilies(Default);
    if (Families.size() < 2) QSKIP("fewer than three font families installed");

    // Select "world" and pick a family and a size for it on the ribbon.
    QTest::keyClick(Doc, Qt::Key_End);
    for (int K = 0; K < 5; ++K) QTest::keyClick(Doc, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(Doc->textCursor().selectedText(), QString("world"));
    P.Pick(P.Window.fontNameField(), Families[0].toLower());
    P.Pick(P.Window.fontSizeField(), "20.5");
    QVERIFY(Doc->hasFocus());
    QTextCursor C(Doc->document());
    C.setPosition(8);
    QCOMPARE(C.charFormat().fontFamilies().toStringList(), QStringList{Families[0]});
    QCOMPARE(C.charFormat().fontPointSize(), 20.5);
    C.setPosition(3);
    QVERIFY(C.charFormat().fontPointSize() != 20.5);

    // Bold from the ribbon's button group, on a selection inside "Hello".
    Doc->setTextCursor([&] { QTextCursor S(Doc->document()); S.setPosition(1); S.setPosition(4, QTextCursor::KeepAnchor); return S; }());
    QTest::keyClick(Doc, Qt::Key_B, Qt::ControlModifier);
    C.setPosition(3);
    QCOMPARE(C.charFormat().fontWeight(), int(QFont::Bold));

    // The pickers follow the cursor; a typed name or size that is none leaves the text alone.
    for (auto [Pos, Family, Size, IsBold] : {std::tuple{9, Families[0], QString("20.5"), false},
                                           {3, Default, P.Window.fontSizeField()->text(), true},
                                           {10, Families[0], QString("20.5"), false}}) {
      QTextCursor At(Doc->document());
      At.setPosition(Pos);
      Doc->setTextCursor(At);
      QCOMPARE(P.Window.fontNameField()->text(), Family);
      QCOMPARE(P.Window.fontSizeField()->text(), Size);
      QCOMPARE(Doc->currentCharFormat().fontWeight() == QFont::Bold, IsBold);
    }
    const QString Html = Doc->toHtml();
    P.Pick(P.Window.fontNameField(), "No Such Family 123");
    P.Pick(P.Window.fontSizeField(), "big");
    P.Pick(P.Window.fontSizeField(), "0");
    QCOMPARE(Doc->toHtml(), Html);
    QCOMPARE(P.Window.fontNameField()->text(), Families[0]);
    QCOMPARE(P.Window.fontSizeField()->text(), QString("20.5"));
  }

  void tableTabShowsInTables() {
    Pad P;
    QVERIFY(P.Show());
    QTextEdit* Doc = P.Window.editor();
    QTest::keyClicks(Doc, "Before");
    QVERIFY(!P.Window.tableTab()->isVisible());
    P.Window.insertTable(2, 3);
    QTextTable* T = Doc->textCursor().currentTable();
    QVERIFY(T);
    QCOMPARE(T->rows(), 2);
    QCOMPARE(T->columns(), 3);
    QVERIFY(P.Window.tableTab()->isVisible());
    QTextCursor Out(Doc->document());
    Doc->setTextCursor(Out);
    QVERIFY(!P.Window.tableTab()->isVisible());
  }

  void savesAndOpensHtmlAndText() {
    QTemporaryDir Dir;
    Pad P;
    QTextEdit* Doc = P.Window.editor();
    Doc->setHtml("<p>plain <b>bold</b></p>");
    QVERIFY(P.Window.save(Dir.filePath("a.html")));
    QVERIFY(P.Window.save(Dir.filePath("a.txt")));
    Doc->clear();
    QVERIFY(P.Window.open(Dir.filePath("a.html")));
    QTextCursor C(Doc->document());
    C.setPosition(8);
    QCOMPARE(C.charFormat().fontWeight(), int(QFont::Bold));
    QVERIFY(P.Window.open(Dir.filePath("a.txt")));
    QCOMPARE(Doc->toPlainText(), QString("plain bold"));
    C = QTextCursor(Doc->document());
    C.setPosition(8);
    QVERIFY(C.charFormat().fontWeight() != QFont::Bold);
    // A file that cannot be read or written says so and leaves the document as it was.
    QVERIFY(!P.Window.open(Dir.filePath("missing.html")));
    QVERIFY(P.Window.lastError().contains("missing.html"));
    QVERIFY(!P.Window.save(Dir.filePath("no/such/folder/b.txt")));
    QVERIFY(P.Window.lastError().contains("b.txt"));
    QCOMPARE(Doc->toPlainText(), QString("plain bold"));
  }
};

QTEST_MAIN(TestQtWordPad)
#include "tst_qt_wordpad.moc"
