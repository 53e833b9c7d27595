// The status bar: panels sized by their text or Size, the stretching panel taking the rest, the
// size grip (its cursor, and a drag of it resizing the window), painting through the theme,
// and the panels streamed as a collection.
// VESK_XCB_TOO

#include <VeskRibbon/FormStream.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/PictureCache.h>
#include <VeskRibbon/TBXStatusBar.h>
#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonColorsManager.h>

#include <QPainter>
#include <QRegion>
#include <QWindow>
#include <QtTest>

using namespace vesk;

class TstTbxStatusBar : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { InitializeRibbonSuite(); }

  void panelsShareTheWidth() {
    // The demo's bar: " Status text" stretching, "Test" as wide as its text, an empty panel of 70.
    TForm* Form = TForm::Create(nullptr);
    auto* Bar = TTBXStatusBar::Create(Form);
    Bar->SetParent(Form);
    Form->SetBounds(0, 0, 709, 200);
    Form->SetClientWidth(709);
    auto* Status = Bar->Panels()->Add();
    Status->SetCaption(u" Status text");
    Status->SetStretchPriority(1);
    Bar->Panels()->Add()->SetCaption(u"Test");
    Bar->Panels()->Add()->SetSize(70);
    QCOMPARE(Bar->Width(), 709);
    QCOMPARE(Bar->Top(), Form->ClientHeight() - TTBXStatusBar::DefaultHeight);  // along the bottom
    const TRect A = Bar->GetPanelRect(0), B = Bar->GetPanelRect(1), C = Bar->GetPanelRect(2);
    const int TestWidth = Bar->Canvas()->TextWidth(u"Test") + 2 + 2 + 2 * 4;
    QCOMPARE(B.Width(), TestWidth);
    QCOMPARE(C.Width(), 70);
    QCOMPARE(A.Left, 0);
    QCOMPARE(B.Left, A.Right);
    QCOMPARE(C.Left, B.Right);
    QCOMPARE(C.Right, 709 - TTBXStatusBar::SizeGripWidth);  // the grip keeps the corner
    QCOMPARE(Bar->GetPanelAt({B.Left + 1, 5}), 1);
    QCOMPARE(Bar->GetPanelAt({708, 5}), -1);
    // Too narrow: the stretching panel gives up its room first, nothing overflows.
    Form->SetClientWidth(100);
    QCOMPARE(Bar->GetPanelRect(0).Width(), 0);
    QVERIFY(Bar->GetPanelRect(2).Right <= 100 - TTBXStatusBar::SizeGripWidth);
    // A hidden panel takes no room.
    Form->SetClientWidth(709);
    Bar->Panels()->Items(1)->SetVisible(false);
    QVERIFY(Bar->GetPanelRect(1).IsEmpty());
    QCOMPARE(Bar->GetPanelRect(2).Left, Bar->GetPanelRect(0).Right);
    bool Raised = false;
    try {
      Bar->GetPanelRect(3);
    } catch (const EListError&) {
      Raised = true;
    }
    QVERIFY(Raised);
    Form->Free();
  }

  void paintsThroughTheTheme() {
    const uint32_t Saved1 = clrMenuCaptionBand1, Saved2 = clrMenuCaptionBand2;
    clrMenuCaptionBand1 = clrMenuCaptionBand2 = 0xFFFF0000;
    TForm* Form = TForm::Create(nullptr);
    auto* Bar = TTBXStatusBar::Create(Form);
    Bar->SetParent(Form);
    Form->SetClientWidth(300);
    Bar->Panels()->Add()->SetCaption(u"Ready");
    const QImage Image = Bar->grab().toImage();
    clrMenuCaptionBand1 = Saved1;
    clrMenuCaptionBand2 = Saved2;
    QCOMPARE(Image.pixel(150, 3), qRgb(255, 0, 0));  // the bar's upper band
    Form->Free();
  }

  // The bar's background comes from one picture at every width; it must be what the theme
  // draws there. The drawing itself is had with a clip that leaves out one pixel (pictures go
  // only where the clip takes every pixel), that pixel then set alike in both.
  void theBarLooksTheSameAtEveryWidth() {
    TTBXTheme* Theme = CurrentTheme();
    QVERIFY(Theme);
    DropPictures();
    for (int Height : {23, 30})
      for (int Width : {5, 9, 10, 64, 333, 1920}) {
        auto Draw = [&](QImage& On, const QRegion& Clip) {
          QPainter P(&On);
          P.setClipRegion(Clip);
          const QRect Area = Clip.boundingRect();
          TCanvas Canvas;
          TCanvasPainting Bound(Canvas, P, Bounds(Area.x(), Area.y(), Area.width(), Area.height()));
          Theme->DrawStatusBarPart(&Canvas, Rect(0, 0, Width, Height), tsbWholeBar);
        };
        const QRect Whole(0, 0, Width, Height);
        const QPoint Hole(0, Height - 1);
        QImage Want(Width, Height, QImage::Format_ARGB32_Premultiplied);
        Want.fill(Qt::black);
        Draw(Want, QRegion(Whole) - QRegion(Hole.x(), Hole.y(), 1, 1));
        const QString Size = QString("%1 x %2").arg(Width).arg(Height);
        QImage Image(Width, Height, Want.format());
        for (int Round = 0; Round < 2; ++Round) {  // painted, then copied
          Image.fill(Qt::black);
          Draw(Image, Whole);
          Want.setPixel(Hole, Image.pixel(Hole));
          QVERIFY2(Image == Want, qPrintable(Size + QString(", round %1").arg(Round)));
        }
        // a repaint of a part, an end or the middle, writes that part alone
        for (const QRect& Part : {QRect(0, 0, 3, Height), QRect(Width / 3, 2, Width / 3 + 1, Height - 4),
                                  QRect(Width - 2, 0, 2, Height)}) {
          QImage Repainted = Want;
          QPainter(&Repainted).fillRect(Part, Qt::green);
          Draw(Repainted, Part);
          QVERIFY2(Repainted == Want, qPrintable(Size + QString(", part from %1").arg(Part.x())));
        }
        // a bar reaching past the image it is painted on (a control wider than its window)
        // writes what falls on the image alone
        QImage Narrow(Width / 2 + 1, Height, Want.format());
        Narrow.fill(Qt::black);
        Draw(Narrow, Whole);
        QVERIFY2(Narrow == Want.copy(Narrow.rect()), qPrintable(Size + ", on a narrower image"));
      }
  }

  void themedControlsRepaintWhenTheColourSchemeChanges_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("reset");
    QTest::newRow("status bar, new base colour") << "bar" << false;
    QTest::newRow("status bar, default colours") << "bar" << true;
    QTest::newRow("a ribbon that no cool colours component names") << "ribbon" << false;
  }
  void themedControlsRepaintWhenTheColourSchemeChanges() {
    // After "Change Color" the bar showed the old colours until its window was resized.
    QFETCH(QString, control);
    QFETCH(bool, reset);
    struct TPaints : QObject {
      int Count = 0;
      bool eventFilter(QObject*, QEvent* E) override {
        if (E->type() == QEvent::Paint) ++Count;
        return false;
      }
    } Paints;
    TForm* Form = TForm::Create(nullptr);
    Form->SetBounds(60, 60, 400, 250);
    TControl* Control = nullptr;
    if (control == "bar") {
      auto* Bar = TTBXStatusBar::Create(Form);
      Bar->Panels()->Add()->SetCaption(u"Ready");
      Control = Bar;
    } else {
      Control = TVeskRibbon::Create(Form);
      Control->SetAlign(TAlign::alTop);
    }
    Control->SetParent(Form);
    Form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form));
    QTest::qWait(20);
    Control->installEventFilter(&Paints);
    const int Before = Paints.Count;
    const std::shared_ptr<IVeskRibbonColorsManager> Manager = GetColorsManager();
    if (reset) Manager->ResetDefaults();
    else Manager->ApplyBaseColor(255, 0x2080C0, true);
    QTRY_VERIFY(Paints.Count > Before);
    Manager->ApplyBaseColor(255, StartupBaseColor, true);
    Form->Free();
  }

  void theSizeGripResizesItsWindow_data() {
    QTest::addColumn<QPoint>("by");
    QTest::newRow("larger") << QPoint(40, 30);
    QTest::newRow("smaller") << QPoint(-50, -20);
    QTest::newRow("not below the window's minimum") << QPoint(-1000, -1000);
  }
  void theSizeGripResizesItsWindow() {
    QFETCH(QPoint, by);
    TForm* Form = TForm::Create(nullptr);
    auto* Bar = TTBXStatusBar::Create(Form);
    Bar->SetParent(Form);
    Bar->Panels()->Add()->SetCaption(u"Ready");
    Form->SetBounds(60, 60, 320, 200);
    Form->setMinimumSize(120, 80);
    Form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form));
    const QSize Before = Form->size();
    const TRect G = Bar->GetSizeGripRect();
    QCOMPARE(G.Right, Bar->ClientWidth());
    QWindow* W = Form->windowHandle();
    const QPoint Grip = Bar->mapTo(Form, QPoint(G.Left + 7, G.Top + 9));
    const QPoint Panel = Bar->mapTo(Form, QPoint(20, 9));
    QTest::mouseMove(W, Panel);
    QCOMPARE(Bar->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(W, Grip);
    QCOMPARE(Bar->cursor().shape(), Qt::SizeFDiagCursor);
    QTest::mousePress(W, Qt::LeftButton, {}, Grip);
    QTest::mouseMove(W, Grip + by);
    QTest::mouseRelease(W, Qt::LeftButton, {}, Grip + by);
    const QSize Expected = (Before + QSize(by.x(), by.y())).expandedTo(QSize(120, 80));
    QTRY_COMPARE(Form->size(), Expected);
    // The bar follows the window's bottom edge, its grip in the corner.
    QTRY_COMPARE(Bar->Width(), Form->ClientWidth());
    QCOMPARE(Bar->Top() + Bar->Height(), Form->ClientHeight());
    // A move after the release resizes nothing.
    QTest::mouseMove(W, Panel);
    QCOMPARE(Form->size(), Expected);
    Form->Free();
  }

  void panelsRoundTrip() {
    const std::string Text =
        "object Form1: TForm\n"
        "  Left = 0\n"
        "  Top = 0\n"
        "  ClientWidth = 320\n"
        "  ClientHeight = 240\n"
        "  object TBXStatusBar1: TTBXStatusBar\n"
        "    Left = 0\n"
        "    Top = 222\n"
        "    Width = 320\n"
        "    Height = 18\n"
        "    Panels = <\n"
        "      item\n"
        "        Caption = ' Status text'\n"
        "        StretchPriority = 1\n"
        "      end\n"
        "      item\n"
        "        Caption = 'Test'\n"
        "      end\n"
        "      item\n"
        "        Alignment = taRightJustify\n"
        "        Framed = False\n"
        "        Size = 70\n"
        "      end>\n"
        "    UseSystemFont = False\n"
        "  end\n"
        "end\n";
    TForm* Form = TForm::Create(nullptr);
    Form->SetRecordsHandlers(true);
    ReadComponentDescription(Text, Form);
    auto* Bar = As<TTBXStatusBar>(Form->FindComponent(u"TBXStatusBar1"));
    QVERIFY(Bar);
    QCOMPARE(Bar->Panels()->Count(), 3);
    QCOMPARE(Bar->Panels()->Items(2)->Size(), 70);
    QCOMPARE(QString::fromStdString(WriteComponentDescription(Form)), QString::fromStdString(Text));
    Form->Free();
  }
};

QTEST_MAIN(TstTbxStatusBar)
#include "tst_tbxstatusbar.moc"
