// Splitting large captions into two lines.

#include <VeskRibbon/VeskTextUtils.h>

#include <QtTest>

using namespace vesk;

// Checks SplitCaption against a table of captions and the two lines expected from each. Qt Test
// runs splitCaption once for each row added by splitCaption_data, and QFETCH finds the columns by
// name, so names and types must agree in both. The space at the split belongs to neither line.
class TestTextUtils : public QObject {
  Q_OBJECT
private slots:
  void splitCaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("two words") << "Format Painter" << "Format" << "Painter";
    // The caption has 20 characters with spaces at 4 and 14; the one past the middle is expected
    // to win.
    QTest::newRow("three words, space after the middle") << "Text Highlight Color" << "Text Highlight" << "Color";
    QTest::newRow("space only before the middle") << "Ab Cdefgh" << "Ab" << "Cdefgh";
    QTest::newRow("one space") << " " << "" << "";
    QTest::newRow("one character") << "A" << "A" << "";
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("no space") << "Paste" << "Paste" << "";
    QTest::newRow("trailing space") << "Paste " << "Paste" << "";
    QTest::newRow("leading space, short") << " ab" << "" << "ab";
    // Each emoji takes two UTF-16 units.
    QTest::newRow("surrogate pairs stay whole") << QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80 \xF0\x9F\x98\x80")
                                                << QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80")
                                                << QString::fromUtf8("\xF0\x9F\x98\x80");
  }

  void splitCaption() {
    QFETCH(QString, caption);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const TCaptionLines Lines = SplitCaption(caption.toStdU16String());
    QCOMPARE(QString::fromStdU16String(Lines.First), first);
    QCOMPARE(QString::fromStdU16String(Lines.Second), second);
  }
};

QTEST_GUILESS_MAIN(TestTextUtils)
#include "tst_textutils.moc"
