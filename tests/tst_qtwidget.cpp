// The ribbon as a Qt widget: start-up on first use, root items at once, Qt layouts and the
// font of a Qt parent. This program never starts the suite itself.

#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonItems.h>

#include <QMainWindow>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace vesk;

namespace {

// A ribbon made in code with one tab holding one chunk of three large buttons.
struct TCodeRibbon {
  TComponent* Form = TComponent::Create(nullptr);
  TVeskRibbon* Ribbon = TVeskRibbon::Create(Form);
  TVeskRibbonTab* Tab = TVeskRibbonTab::Create(Form);

  TCodeRibbon() {
    Tab->SetCaption(u"Home");
    Ribbon->Tabs()->AddChild(Tab);
    auto* Chunk = TVeskRibbonChunk::Create(Form);
    Chunk->SetCaption(u"Clipboard");
    Tab->AddChild(Chunk);
    for (const char16_t* Caption : {u"Paste", u"Format Painter", u"Select All"}) {
      auto* Item = TVeskRibbonItem::Create(Form);
      Item->SetCaption(Caption);
      Item->SetLarge(true);
      Chunk->AddChild(Item);
    }
  }
  ~TCodeRibbon() {
    // The host widget may hold the ribbon: take it out first, the form owns it.
    Ribbon->SetParent(nullptr);
    Form->Free();
  }
  int TabWidth() const { return Tab->Metrics()->Width; }
};

}  // namespace

class TestQtWidget : public QObject {
  Q_OBJECT

private slots:
  void startsTheSuiteOnFirstUse() {
    QVERIFY(!CurrentTheme());
    TCodeRibbon R;
    QVERIFY(CurrentTheme());
    R.Ribbon->SetBounds(0, 0, 400, R.Ribbon->Height());
    // Painted with the suite's colours, not left black.
    const QImage Picture = R.Ribbon->grab().toImage();
    QVERIFY(Picture.pixelColor(200, 60) != QColor(Qt::black));
  }

  void rootItemsAtOnce() {
    TComponent* Form = TComponent::Create(nullptr);
    TVeskRibbon* Ribbon = TVeskRibbon::Create(Form);
    QVERIFY(Ribbon->Tabs());
    QVERIFY(Ribbon->Toolbar());
    QCOMPARE(Ribbon->RootItem()->ChildCount(), 2);
    QCOMPARE(Ribbon->Height(), Ribbon->MinimumHeight());
    Form->Free();
  }

  void sizeHints() {
    TCodeRibbon R;
    R.Ribbon->SetBounds(0, 0, 800, R.Ribbon->Height());
    const QSize Hint = R.Ribbon->sizeHint();
    const QSize Least = R.Ribbon->minimumSizeHint();
    QCOMPARE(Least.height(), R.Ribbon->MinimumHeight());
    QCOMPARE(Hint.height(), R.Ribbon->Height());
    // The chunk's three large buttons side by side, and the chunk as one button at least.
    QVERIFY(Least.width() > 0);
    QVERIFY(Hint.width() > Least.width());
    QCOMPARE(R.Ribbon->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(R.Ribbon->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // At the preferred width nothing collapses; one pixel less and the chunk gives way.
    auto* Chunk = static_cast<TVeskCustomRibbonChunk*>(R.Tab->GetItem(0));
    R.Ribbon->SetWidth(Hint.width());
    QVERIFY(!Chunk->Collapsed);
    QCOMPARE(Chunk->Metrics()->Width, Chunk->Metrics()->StageWidth[0]);
    R.Ribbon->SetWidth(Hint.width() - 1);
    QVERIFY(Chunk->Metrics()->Width < Chunk->Metrics()->StageWidth[0]);
  }

  void inLayouts_data() {
    QTest::addColumn<bool>("mainWindow");
    QTest::newRow("QVBoxLayout") << false;
    QTest::newRow("QMainWindow::setMenuWidget") << true;
  }
  void inLayouts() {
    QFETCH(bool, mainWindow);
    // The windows outlive the ribbon, which leaves them before its form frees it.
    QMainWindow Window;
    QWidget Host;
    TCodeRibbon R;
    QWidget* Top = &Host;
    if (mainWindow) {
      Window.setMenuWidget(R.Ribbon);
      Window.setCentralWidget(new QTextEdit);
      Top = &Window;
    } else {
      auto* Layout = new QVBoxLayout(&Host);
      Layout->setContentsMargins(0, 0, 0, 0);
      Layout->addWidget(R.Ribbon);
      Layout->addWidget(new QTextEdit);
    }
    Top->resize(700, 500);
    Top->show();
    QVERIFY(QTest::qWaitForWindowExposed(Top));
    QTRY_COMPARE(R.Ribbon->Width(), 700);
    QCOMPARE(R.Ribbon->Height(), R.Ribbon->MinimumHeight());
    QVERIFY(R.Ribbon->Tabs()->GetItem(0)->Metrics()->Width > 0);
    Top->resize(900, 500);
    QTRY_COMPARE(R.Ribbon->Width(), 900);
    QCOMPARE(R.Ribbon->Height(), R.Ribbon->MinimumHeight());
    // A taller ribbon asks its layout for the room.
    R.Ribbon->SetHeight(R.Ribbon->MinimumHeight() + 20);
    QTRY_COMPARE(R.Ribbon->Height(), R.Ribbon->MinimumHeight() + 20);
    QVERIFY(Top->height() == 500);
  }

  void followsTheFontOfAQtParent() {
    QWidget Host;
    TCodeRibbon R;
    auto* Layout = new QVBoxLayout(&Host);
    Layout->addWidget(R.Ribbon);
    R.Ribbon->SetWidth(800);  // room for the tab in either font
    QFont Large = Host.font();
    Large.setPixelSize(24);
    const int Before = R.TabWidth();
    Host.setFont(Large);
    QCOMPARE(R.Ribbon->Font()->Height(), -24);
    QVERIFY(R.Ribbon->ParentFont());
    // Laid out again in the new font.
    QVERIFY(R.TabWidth() > Before);

    // The application font reaches it through a window that has no font of its own.
    QWidget Plain;
    R.Ribbon->SetParent(&Plain);
    QFont AppFont = QApplication::font();
    const QFont Saved = AppFont;
    AppFont.setPixelSize(19);
    QApplication::setFont(AppFont);
    QTRY_COMPARE(R.Ribbon->Font()->Height(), -19);
    QApplication::setFont(Saved);
    R.Ribbon->SetParent(&Host);

    // A font of its own stays.
    R.Ribbon->Font()->SetHeight(-13);
    QVERIFY(!R.Ribbon->ParentFont());
    Host.setFont(Large);
    QCOMPARE(R.Ribbon->Font()->Height(), -13);
  }
};

QTEST_MAIN(TestQtWidget)
#include "tst_qtwidget.moc"
