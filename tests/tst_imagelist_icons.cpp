// Image lists filled from icons and theme names, drawn sharp at high pixel ratios; icons by
// theme name without touching the program's icon theme; shortcuts and captions as Qt key
// sequences.

#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/ImgList.h>
#include <VeskRibbon/Keys.h>
#include <VeskRibbon/Platform.h>
#include <VeskRibbon/VeskRibbon.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace vesk;

namespace {

QPixmap Filled(int Size, QColor Color) {
  QPixmap P(Size, Size);
  P.fill(Color);
  return P;
}

// A picture of Size pixels in vertical stripes one pixel wide, red and blue.
QPixmap Striped(int Size) {
  QImage I(Size, Size, QImage::Format_ARGB32);
  for (int Y = 0; Y < Size; ++Y)
    for (int X = 0; X < Size; ++X) I.setPixelColor(X, Y, X % 2 ? Qt::blue : Qt::red);
  return QPixmap::fromImage(I);
}

// Draws picture Index of List at (0, 0) on an image of the list's size at pixel ratio Ratio.
QImage DrawAt(TImageList* List, int Index, qreal Ratio, bool Enabled = true) {
  QImage Out((QSizeF(List->Width(), List->Height()) * Ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  Out.setDevicePixelRatio(Ratio);
  Out.fill(Qt::white);
  QPainter Painter(&Out);
  TCanvas Canvas;
  {
    TCanvasPainting Painting(Canvas, Painter, TRect{0, 0, List->Width(), List->Height()});
    List->Draw(&Canvas, 0, 0, Index, Enabled);
  }
  Painter.end();
  return Out;
}

// The program's icon theme as Qt holds it, put back when the scope ends.
struct TIconThemeState {
  QString Name = QIcon::themeName();
  QStringList Paths = QIcon::themeSearchPaths();
  QString Fallback = QIcon::fallbackThemeName();
  bool operator==(const TIconThemeState&) const = default;
};
struct TIconThemeRestore {
  TIconThemeState Saved;
  ~TIconThemeRestore() {
    QIcon::setThemeSearchPaths(Saved.Paths);
    QIcon::setThemeName(Saved.Name);
    QIcon::setFallbackThemeName(Saved.Fallback);
  }
};

}  // namespace

class TestImageListIcons : public QObject {
  Q_OBJECT

private slots:
  // First, before anything in this process starts the suite.
  void makingARibbonLeavesTheProgramsIconTheme() {
    const TIconThemeState Before;
    InitializeRibbonSuite();
    std::unique_ptr<TVeskRibbon> Ribbon(TVeskRibbon::Create(nullptr));
    std::unique_ptr<TImageList> List(TImageList::Create(nullptr));
    List->AddThemeIcon(QStringLiteral("edit-paste"));
    // The icon still comes from an installed theme where the program names none.
    if (!FallbackIconThemes().isEmpty()) QVERIFY(List->Pixmap(0).toImage().pixelColor(8, 8).alpha() > 0);
    QVERIFY(TIconThemeState() == Before);
    QCOMPARE(QIcon::themeName(), Before.Name);
    QCOMPARE(QIcon::themeSearchPaths(), Before.Paths);
  }

  // The suite's reading of the fallback theme gives the pictures Qt's loader gives with that
  // theme made the program's: the same files, sizes, scaling and shorter-name fallback.
  void fallbackIconsMatchQtsLoader() {
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QStringLiteral("hicolor"))
      QSKIP("the session names a full icon theme");
    const QStringList Themes = FallbackIconThemes();
    if (Themes.isEmpty()) QSKIP("no full icon theme installed");
    QCOMPARE(Themes.last(), QStringLiteral("hicolor"));
    const QStringList Names{"edit-paste", "edit-cut", "document-open", "format-text-bold", "folder",
                            "edit-paste-nothing-of-this-name", "no-such-icon-anywhere-xyz"};
    const QList<int> Sides{16, 22, 24, 32, 48};
    struct TShot {
      QString Name;
      int Side;
      qreal Ratio;
      QImage Picture;
    };
    std::vector<TShot> Ours;
    QHash<QString, QList<QSize>> OurSizes;
    for (const QString& Name : Names) {
      const QIcon Icon = FindThemeIcon(Name);
      OurSizes[Name] = Icon.availableSizes();
      for (int Side : Sides)
        for (qreal Ratio : {1.0, 2.0}) Ours.push_back({Name, Side, Ratio, Icon.pixmap(QSize(Side, Side), Ratio).toImage()});
    }
    QVERIFY(!FindThemeIcon(QStringLiteral("edit-paste")).isNull());
    QVERIFY(FindThemeIcon(QStringLiteral("no-such-icon-anywhere-xyz")).isNull());

    TIconThemeRestore Restore;
    QIcon::setThemeSearchPaths(IconThemeFolders());
    QIcon::setThemeName(Themes.first());
    for (const TShot& Shot : Ours) {
      const QIcon Qt = QIcon::fromTheme(Shot.Name);
      const QImage Expected = Qt.pixmap(QSize(Shot.Side, Shot.Side), Shot.Ratio).toImage();
      const QByteArray What = QStringLiteral("%1 at %2, ratio %3").arg(Shot.Name).arg(Shot.Side).arg(Shot.Ratio).toUtf8();
      QVERIFY2(Shot.Picture.size() == Expected.size(), What);
      QVERIFY2(Shot.Picture.convertToFormat(QImage::Format_ARGB32) == Expected.convertToFormat(QImage::Format_ARGB32),
               What);
    }
    // The same sizes (their order follows the theme's icon cache where it has one).
    for (const QString& Name : Names) {
      QList<QSize> Theirs = QIcon::fromTheme(Name).availableSizes();
      QList<QSize> Mine = OurSizes[Name];
      const auto BySide = [](const QSize& A, const QSize& B) { return A.width() < B.width(); };
      std::sort(Theirs.begin(), Theirs.end(), BySide);
      std::sort(Mine.begin(), Mine.end(), BySide);
      QCOMPARE(Mine, Theirs);
    }
  }

  // A full theme the program chose answers first; the suite then reads no theme of its own.
  void theProgramsFullThemeComesFirst() {
    QTemporaryDir Folder;
    QVERIFY(Folder.isValid());
    const QString Theme = Folder.filePath(QStringLiteral("VeskTestTheme"));
    QVERIFY(QDir().mkpath(Theme + QStringLiteral("/16x16/actions")));
    QFile Index(Theme + QStringLiteral("/index.theme"));
    QVERIFY(Index.open(QIODevice::WriteOnly));
    Index.write("[Icon Theme]\nName=VeskTestTheme\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
    Index.close();
    QVERIFY(Filled(16, Qt::red).save(Theme + QStringLiteral("/16x16/actions/edit-paste.png")));

    TIconThemeRestore Restore;
    QIcon::setThemeSearchPaths(QStringList{Folder.path()} + QIcon::themeSearchPaths());
    QIcon::setThemeName(QStringLiteral("VeskTestTheme"));
    QVERIFY(FallbackIconThemes().isEmpty());
    std::unique_ptr<TImageList> List(TImageList::Create(nullptr));
    QCOMPARE(List->AddThemeIcon(QStringLiteral("edit-paste")), 0);
    QCOMPARE(List->Pixmap(0).toImage().pixelColor(8, 8), QColor(Qt::red));
  }

  void iconKeepsItsLargerSizesForDenseDevices() {
    // The icon has a plain 16-pixel picture and a striped 32-pixel one: drawn at ratio 1 the list
    // shows the plain one, at ratio 2 every device pixel of the stripes.
    QIcon Icon;
    Icon.addPixmap(Filled(16, Qt::green));
    Icon.addPixmap(Striped(32));
    std::unique_ptr<TImageList> List(TImageList::Create(nullptr));
    const int Index = List->AddIcon(Icon);
    QCOMPARE(Index, 0);
    QCOMPARE(List->Pixmap(0).size(), QSize(16, 16));
    QCOMPARE(List->Pixmap(0).toImage().pixelColor(5, 5), QColor(Qt::green));

    const QImage Plain = DrawAt(List.get(), 0, 1.0);
    QCOMPARE(Plain.pixelColor(5, 5), QColor(Qt::green));
    const QImage Dense = DrawAt(List.get(), 0, 2.0);
    QCOMPARE(Dense.size(), QSize(32, 32));
    for (int X : {0, 1, 2, 31}) QCOMPARE(Dense.pixelColor(X, 7), X % 2 ? QColor(Qt::blue) : QColor(Qt::red));
    // Disabled, the dense picture is still drawn at device resolution (grey, faded stripes).
    const QImage Grey = DrawAt(List.get(), 0, 2.0, false);
    QVERIFY(Grey.pixelColor(0, 7) != Grey.pixelColor(1, 7));

    // A plain picture replacing it has no icon behind it any more.
    List->Replace(0, Filled(16, Qt::yellow));
    QVERIFY(List->Icon(0).isNull());
    QCOMPARE(DrawAt(List.get(), 0, 2.0).pixelColor(1, 7), QColor(Qt::yellow));
    List->ReplaceIcon(0, Icon);
    QCOMPARE(DrawAt(List.get(), 0, 2.0).pixelColor(1, 7), QColor(Qt::blue));
  }

  void iconsKeepTheirPlacesThroughChanges() {
    std::unique_ptr<TImageList> List(TImageList::Create(nullptr));
    List->Add(Filled(16, Qt::red));
    List->AddIcon(QIcon(Filled(16, Qt::green)));
    List->Add(Filled(48, Qt::blue));  // scaled in, no icon
    QVERIFY(List->Icon(0).isNull());
    QVERIFY(!List->Icon(1).isNull());
    List->Delete(0);
    QVERIFY(!List->Icon(0).isNull());
    QVERIFY(List->Icon(1).isNull());
    QVERIFY(List->Icon(7).isNull());
    List->SetWidth(24);  // a new size clears pictures and icons alike
    QCOMPARE(List->Count(), 0);
    List->AddIcon(QIcon(Filled(16, Qt::green)));
    QCOMPARE(List->Pixmap(0).size(), QSize(24, 16));
  }

  // A disabled picture is greyed once and kept; whatever changes the list, the next draw shows
  // the grey of what the list now holds, as a list that only ever held that picture draws it.
  void disabledPicturesFollowTheList_data() {
    QTest::addColumn<QString>("Change");
    QTest::addColumn<QColor>("Now");  // the picture index 0 holds after the change
    QTest::newRow("replaced") << "replace" << QColor(Qt::blue);
    QTest::newRow("replaced by an icon") << "replace icon" << QColor(Qt::blue);
    QTest::newRow("the one before it deleted") << "delete" << QColor(Qt::green);
    QTest::newRow("cleared and filled again") << "clear" << QColor(Qt::blue);
    QTest::newRow("replaced while the list is loading") << "replace loading" << QColor(Qt::blue);
  }
  void disabledPicturesFollowTheList() {
    QFETCH(QString, Change);
    QFETCH(QColor, Now);
    std::unique_ptr<TImageList> List(TImageList::Create(nullptr));
    List->Add(Filled(16, Qt::red));
    List->Add(Filled(16, Qt::green));
    const QImage Red = DrawAt(List.get(), 0, 1.0, false);
    QVERIFY(Red.pixelColor(5, 5) != QColor(Qt::white) && Red.pixelColor(5, 5) != QColor(Qt::red));
    QCOMPARE(DrawAt(List.get(), 0, 1.0, false), Red);
    if (Change == "replace") {
      List->Replace(0, Filled(16, Qt::blue));
    } else if (Change == "replace icon") {
      List->ReplaceIcon(0, QIcon(Filled(16, Qt::blue)));
    } else if (Change == "delete") {
      List->Delete(0);
    } else if (Change == "clear") {
      List->Clear();
      List->Add(Filled(16, Qt::blue));
    } else {
      List->BeginLoading();
      List->Replace(0, Filled(16, Qt::blue));
    }
    std::unique_ptr<TImageList> Fresh(TImageList::Create(nullptr));
    Fresh->Add(Filled(16, Now));
    QCOMPARE(DrawAt(List.get(), 0, 1.0, false), DrawAt(Fresh.get(), 0, 1.0, false));
  }

  void disabledPicturesPerPixelRatio() {
    // A green 16-pixel picture and a blue 32-pixel one: each ratio draws the grey of its own.
    QIcon Icon;
    Icon.addPixmap(Filled(16, Qt::green));
    Icon.addPixmap(Filled(32, Qt::blue));
    std::unique_ptr<TImageList> List(TImageList::Create(nullptr));
    List->AddIcon(Icon);
    const QColor Plain = DrawAt(List.get(), 0, 1.0, false).pixelColor(5, 5);
    const QColor Dense = DrawAt(List.get(), 0, 2.0, false).pixelColor(5, 5);
    QVERIFY(Plain != Dense);
    QCOMPARE(DrawAt(List.get(), 0, 1.0, false).pixelColor(5, 5), Plain);
    QCOMPARE(DrawAt(List.get(), 0, 2.0, false).pixelColor(5, 5), Dense);
  }

  void nullIconsAndMissingThemeNames() {
    std::unique_ptr<TImageList> List(TImageList::Create(nullptr));
    List->SetName(u"Pictures");
    try {
      List->AddIcon(QIcon());
      QFAIL("a null icon was added");
    } catch (const Exception& E) {
      QCOMPARE(QString::fromUtf8(E.what()), QStringLiteral("Cannot add an empty icon to image list Pictures"));
    }
    QVERIFY_THROWS_EXCEPTION(EListError, List->ReplaceIcon(0, QIcon(Filled(16, Qt::red))));
    // A name no theme has keeps its place with a transparent picture.
    QCOMPARE(List->AddThemeIcon(QStringLiteral("no-such-icon-anywhere-xyz")), 0);
    QCOMPARE(List->AddIcon(QIcon(Filled(16, Qt::red))), 1);
    QCOMPARE(List->Pixmap(0).toImage().pixelColor(8, 8).alpha(), 0);
  }

  void shortcutsAsKeySequences_data() {
    QTest::addColumn<QKeySequence>("Sequence");
    QTest::addColumn<int>("Expected");  // the shortcut, 0 for none
    QTest::newRow("Ctrl+B") << QKeySequence(Qt::CTRL | Qt::Key_B) << int(ShortCut('B', {TShiftStateFlag::ssCtrl}));
    QTest::newRow("Ctrl+Shift+F5") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5)
                                   << int(ShortCut(VK_F1 + 4, {TShiftStateFlag::ssCtrl, TShiftStateFlag::ssShift}));
    QTest::newRow("Alt+Enter") << QKeySequence(Qt::ALT | Qt::Key_Return) << int(ShortCut(VK_RETURN, {TShiftStateFlag::ssAlt}));
    QTest::newRow("Delete") << QKeySequence(Qt::Key_Delete) << int(ShortCut(VK_DELETE, {}));
    QTest::newRow("empty") << QKeySequence() << 0;
    QTest::newRow("two keys") << QKeySequence(Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_C) << 0;
    QTest::newRow("Meta") << QKeySequence(Qt::META | Qt::Key_A) << 0;
  }
  void shortcutsAsKeySequences() {
    QFETCH(QKeySequence, Sequence);
    QFETCH(int, Expected);
    QCOMPARE(int(KeySequenceToShortCut(Sequence)), Expected);
    // And back: every shortcut that one key makes is that key again.
    if (Expected) QCOMPARE(ShortCutToKeySequence(TShortCut(Expected)), Sequence);
  }

  void noSequenceForNoShortcut() { QVERIFY(ShortCutToKeySequence(scNone).isEmpty()); }

  void captionMnemonics_data() {
    QTest::addColumn<QString>("Caption");
    QTest::addColumn<QKeySequence>("Expected");
    QTest::newRow("first") << "&Paste" << QKeySequence(Qt::ALT | Qt::Key_P);
    QTest::newRow("inside") << "Cu&t" << QKeySequence(Qt::ALT | Qt::Key_T);
    QTest::newRow("escaped ampersand") << "Copy && Paste" << QKeySequence();
    QTest::newRow("none") << "Paste" << QKeySequence();
    QTest::newRow("trailing") << "Paste&" << QKeySequence();
  }
  void captionMnemonics() {
    QFETCH(QString, Caption);
    QFETCH(QKeySequence, Expected);
    QCOMPARE(CaptionMnemonic(Caption.toStdU16String()), Expected);
  }
};

QTEST_MAIN(TestImageListIcons)
#include "tst_imagelist_icons.moc"
