// Text fields of the Qt-shaped layer: addLineEdit's QLineEdit and the ribbon field kept in
// step both ways (text, placeholder, length, read-only, enabled, deletion), and its signals as
// the user types into the field on the ribbon.
// VESK_XCB_TOO

#include <VeskRibbon/FieldEditor.h>
#include <VeskRibbon/RibbonWidget.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace vesk;

namespace {

QString Q(const WideString& S) { return QString::fromStdU16String(S); }

struct Window {
  QWidget Top;
  RibbonWidget* Ribbon = new RibbonWidget;
  QLineEdit* Doc = new QLineEdit;
  RibbonChunk* Chunk = nullptr;
  Window() {
    auto* L = new QVBoxLayout(&Top);
    L->addWidget(Ribbon);
    L->addWidget(Doc);
    Top.resize(700, 250);
    Chunk = Ribbon->addTab("Home")->addChunk("Find");
  }
  bool Show() {
    Top.show();
    Top.activateWindow();
    if (!QTest::qWaitForWindowActive(&Top)) return false;
    Doc->setFocus();
    return QTest::qWaitFor([this] { return Doc->hasFocus(); }, 2000);
  }
  QPoint FieldCenter(const TVeskCustomRibbonEditItem* F) const {
    const TRect R = F->FieldRectInWindow();
    return {R.Left + R.Width() / 2, R.Top + R.Height() / 2};
  }
};

}  // namespace

class TestQtFields : public QObject {
  Q_OBJECT

private slots:
  void lineEditIsTheField() {
    Window W;
    QLineEdit* Edit = W.Chunk->addLineEdit("&Search", 140);
    TVeskRibbonEditItem* Field = W.Chunk->fieldOf(Edit);
    QVERIFY(Field);
    QCOMPARE(Q(Field->Caption()), QString("Search"));
    QCOMPARE(Q(Field->KeyTag()), QString("S"));
    QCOMPARE(Field->EditWidth(), 140);
    QVERIFY(W.Chunk->fieldOf(W.Doc) == nullptr);
    // Closed, the line edit is not on screen, but holds what the field shows.
    QVERIFY(W.Show());
    QVERIFY(!Edit->isVisible());
    QSignalSpy Changed(Edit, &QLineEdit::textChanged);
    Edit->setText("abc");
    QCOMPARE(Q(Field->Text()), QString("abc"));
    Field->SetText(u"xyz");
    QCOMPARE(Edit->text(), QString("xyz"));
    QCOMPARE(Changed.count(), 2);
    Edit->setPlaceholderText("Find text");
    QCOMPARE(Q(Field->TextHint()), QString("Find text"));
    Field->SetTextHint(u"Other");
    QCOMPARE(Edit->placeholderText(), QString("Other"));
    Edit->setMaxLength(2);
    QCOMPARE(Field->MaxLength(), 2);
    QCOMPARE(Q(Field->Text()), QString("xy"));
    Edit->setReadOnly(true);
    QVERIFY(Field->ReadOnly());
    Field->SetReadOnly(false);
    QVERIFY(!Edit->isReadOnly());
    Edit->setEnabled(false);
    QVERIFY(!Field->Enabled());
    Field->SetEnabled(true);
    QVERIFY(Edit->isEnabled());
  }

  void typingOnTheRibbonSignals() {
    Window W;
    QLineEdit* Edit = W.Chunk->addLineEdit("Find");
    TVeskRibbonEditItem* Field = W.Chunk->fieldOf(Edit);
    QVERIFY(W.Show());
    QSignalSpy Edited(Edit, &QLineEdit::textEdited);
    QSignalSpy Return(Edit, &QLineEdit::returnPressed);
    QSignalSpy Finished(Edit, &QLineEdit::editingFinished);
    QTest::mouseClick(W.Ribbon->core(), Qt::LeftButton, {}, W.FieldCenter(Field));
    QVERIFY(Edit->isVisible());
    QVERIFY(Edit->hasFocus());
    QTest::keyClicks(Edit, "hi");
    QCOMPARE(Edited.count(), 2);
    QCOMPARE(Q(Field->Text()), QString("hi"));
    QTest::keyClick(Edit, Qt::Key_Return);
    QCOMPARE(Return.count(), 1);
    QVERIFY(Finished.count() >= 1);
    QVERIFY(!Edit->isVisible());
    QVERIFY(W.Doc->hasFocus());
  }

  // Enter ends the edit and goes no further: the ribbon does not take it as its own Enter and
  // click the item it has selected.
  void enterStaysInTheField() {
    Window W;
    QAction Before("Paste");
    QSignalSpy Triggered(&Before, &QAction::triggered);
    W.Chunk->addSmall(&Before);
    QLineEdit* Edit = W.Chunk->addLineEdit("Find");
    QVERIFY(W.Show());
    for (const char* Typed : {"x", "y", "z"}) {
      QTest::mouseClick(W.Ribbon->core(), Qt::LeftButton, {}, W.FieldCenter(W.Chunk->fieldOf(Edit)));
      QVERIFY(Edit->hasFocus());
      QTest::keyClicks(Edit, Typed);
      QTest::keyClick(Edit, Qt::Key_Return);
      QCOMPARE(Triggered.count(), 0);
      QVERIFY(W.Doc->hasFocus());
    }
  }

  void deletingEitherTakesTheOther() {
    Window W;
    QPointer<QLineEdit> Edit = W.Chunk->addLineEdit("One");
    delete Edit.data();
    QCOMPARE(W.Chunk->core()->ChildCount(), 0);
    Edit = W.Chunk->addLineEdit("Two");
    W.Chunk->fieldOf(Edit)->Free();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(Edit.isNull());
    // Stacked in threes like small items.
    for (const char* C : {"A", "B", "C", "D"}) W.Chunk->addLineEdit(C);
    QStringList Rows;
    for (int K = 0; K < W.Chunk->core()->ChildCount(); ++K)
      Rows << QString::number(static_cast<int>(W.Chunk->core()->GetItem(K)->Row()));
    QCOMPARE(Rows.join(' '), QString("0 1 2 0"));
  }
};

QTEST_MAIN(TestQtFields)
#include "tst_qt_fields.moc"
