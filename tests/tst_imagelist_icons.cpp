// Image lists filled from icons and theme names, drawn sharp at high pixel ratios; icons by
// theme name without touching the program's icon theme; shortcuts and captions as Qt key
// sequences.

#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/ImgList.h>
#include <VeskRibbon/Keys.h>
#include <VeskRibbon/Platform.h>
#include <VeskRibbon/VeskRibbon.h>

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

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

// An icon cache as the desktop's cache tool writes it (big-endian): one hash bucket whose chain
// has one record for Name, found in the size folders Dirs[Images[i]]. Loop points the record's
// chain at itself instead of ending it.
QByteArray IconCache(const QStringList& Dirs, const QByteArray& Name, const QList<int>& Images, bool Loop = false) {
  QByteArray Out;
  QDataStream S(&Out, QIODevice::WriteOnly);
  const quint32 Record = 20, ImageList = 32;
  const quint32 NameAt = ImageList + 4 + 8 * quint32(Images.size());
  const quint32 DirList = NameAt + quint32(Name.size()) + 1;
  S << quint16(1) << quint16(0) << quint32(12) << DirList;  // version, hash, folders
  S << quint32(1) << Record;                                 // one bucket
  S << (Loop ? Record : quint32(0xFFFFFFFF)) << NameAt << ImageList;
  S << quint32(Images.size());
  for (int I : Images) S << quint16(I) << quint16(0) << quint32(0);
  S.writeRawData(Name.constData(), int(Name.size()) + 1);
  S << quint32(Dirs.size());
  quint32 At = DirList + 4 + 4 * quint32(Dirs.size());
  for (const QString& D : Dirs) {
    S << At;
    At += quint32(D.toUtf8().size()) + 1;
  }
  for (const QString& D : Dirs) S.writeRawData(D.toUtf8().constData(), int(D.toUtf8().size()) + 1);
  return Out;
}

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
    const QStringList Names{"edit-paste", "edit-cut", "document-open", "format-text-bold", "folder", "go-next",
                            "edit-undo", "document-print", "image-x-generic",
                            "edit-paste-nothing-of-this-name", "no-such-icon-anywhere-xyz"};
    const QList<int> Sides{16, 20, 22, 24, 32, 48};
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
    // The same sizes in the same order: the order decides between two equally close sizes.
    for (const QString& Name : Names) QCOMPARE(OurSizes[Name], QIcon::fromTheme(Name).availableSizes());
  }

  // The fallback theme's icon cache decides which size folders hold a name where it is
  // consistent; a cache that is not is left aside and the folders are looked in instead.
  void iconCachesAreReadWithCare_data() {
    QTest::addColumn<QByteArray>("Cache");
    QTest::addColumn<QColor>("At16");  // the picture for 16 pixels: red from 16x16, blue from 24x24
    const QStringList Dirs{"16/x", "24/x"};
    QTest::newRow("no cache") << QByteArray() << QColor(Qt::red);
    QTest::newRow("the cache names the 24-pixel folder alone") << IconCache(Dirs, "vesk-fixture", {1}) << QColor(Qt::blue);
    QTest::newRow("garbage") << QByteArray("\x00\x01\xff\xff\xff\xf0garbage", 13) << QColor(Qt::red);
    QTest::newRow("cut short") << IconCache(Dirs, "vesk-fixture", {1}).left(26) << QColor(Qt::red);
    QTest::newRow("another version") << QByteArray(IconCache(Dirs, "vesk-fixture", {1})).replace(0, 2, QByteArray("\x00\x02", 2)) << QColor(Qt::red);
    QTest::newRow("a chain that loops") << IconCache(Dirs, "something-else", {1}, true) << QColor(Qt::red);
    QTest::newRow("a folder index past the list") << IconCache(Dirs, "vesk-fixture", {7}) << QColor(Qt::red);
  }
  void iconCachesAreReadWithCare() {
    QFETCH(QByteArray, Cache);
    QFETCH(QColor, At16);
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QStringLiteral("hicolor"))
      QSKIP("the session names a full icon theme");
    // A fallback theme of the first name looked for, in a folder searched before the system's.
    QTemporaryDir Folder;
    QVERIFY(Folder.isValid());
    const QString Theme = Folder.filePath(QStringLiteral("Adwaita"));
    for (const char* Sub : {"16/x", "24/x"}) QVERIFY(QDir().mkpath(Theme + '/' + Sub));
    QVERIFY(Filled(16, Qt::red).save(Theme + QStringLiteral("/16/x/vesk-fixture.png")));
    QVERIFY(Filled(24, Qt::blue).save(Theme + QStringLiteral("/24/x/vesk-fixture.png")));
    QFile Index(Theme + QStringLiteral("/index.theme"));
    QVERIFY(Index.open(QIODevice::WriteOnly));
    Index.write("[Icon Theme]\nName=Adwaita\nDirectories=16/x,24/x\n\n[16/x]\nSize=16\nType=Fixed\n\n[24/x]\nSize=24\nType=Fixed\n");
    Index.close();
    if (!Cache.isNull()) {
      QFile File(Theme + QStringLiteral("/icon-theme.cache"));  // written last: not older than its folders
      QVERIFY(File.open(QIODevice::WriteOnly));
      QCOMPARE(File.write(Cache), Cache.size());
    }
    TIconThemeRestore Restore;
    QIcon::setThemeSearchPaths(QStringList{Folder.path()} + QIcon::themeSearchPaths());
    QCOMPARE(FallbackIconThemes().value(0), QStringLiteral("Adwaita"));
    const QIcon Icon = FindThemeIcon(QStringLiteral("vesk-fixture"));
    QVERIFY(!Icon.isNull());
    const QImage Picture = Icon.pixmap(QSize(16, 16), 1.0).toImage();
    QCOMPARE(Picture.size(), QSize(16, 16));
    QCOMPARE(Picture.pixelColor(8, 8), At16);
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
