// The demo's image lists: complete tables, right sizes, pictures from the system theme where it
// has them, dark-grey symbolic icons, and placeholders for the rest.

#include "Icons.h"

#include <QDir>
#include <QIcon>
#include <QSet>
#include <QtTest>

using namespace vesk::demo;

namespace {

const char* const AdwaitaDir = "/usr/share/icons/Adwaita";

bool HasAdwaita() { return QDir(AdwaitaDir).exists(); }

// Number of pixels that are at least half opaque.
int OpaquePixels(const QImage& Image) {
  int Count = 0;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X)
      if (qAlpha(Image.pixel(X, Y)) >= 128) ++Count;
  return Count;
}

}  // namespace

class TestDemoIcons : public QObject {
  Q_OBJECT

private slots:
  void tablesCoverEveryIndex_data();
  void tablesCoverEveryIndex();
  void listsHaveEveryPictureAtItsSize();
  void themeIconsAreUsed();
  void symbolicIconsAreDarkGrey();
  void missingNamesGetPlaceholders();
};

void TestDemoIcons::tablesCoverEveryIndex_data() {
  QTest::addColumn<int>("Which");
  QTest::addColumn<int>("Count");
  QTest::newRow("large: 0..46") << 0 << 47;
  QTest::newRow("small: 0..111") << 1 << 112;
}

void TestDemoIcons::tablesCoverEveryIndex() {
  QFETCH(int, Which);
  QFETCH(int, Count);
  const auto& Table = Which == 0 ? DemoLargeIcons() : DemoSmallIcons();
  QSet<int> Seen;
  for (const TDemoIcon& Icon : Table) {
    QVERIFY2(Icon.Index >= 0, qPrintable(QString::number(Icon.Index)));
    QVERIFY2(!Seen.contains(Icon.Index), qPrintable(QString("index %1 twice").arg(Icon.Index)));
    Seen.insert(Icon.Index);
    QVERIFY2(Icon.Caption && *Icon.Caption, qPrintable(QString("index %1 has no caption").arg(Icon.Index)));
  }
  for (int I = 0; I < Count; ++I)
    QVERIFY2(Seen.contains(I), qPrintable(QString("index %1 missing").arg(I)));
}

void TestDemoIcons::listsHaveEveryPictureAtItsSize() {
  QList<QImage> Large{QImage(1, 1, QImage::Format_ARGB32)};  // old contents are replaced
  QList<QImage> Small;
  FillDemoImages(Large, Small);
  QVERIFY(Large.size() >= 47);
  QVERIFY(Small.size() >= 112);
  auto Check = [](const QList<QImage>& List, int Size, const char* What) {
    for (int I = 0; I < List.size(); ++I) {
      const QString Where = QString("%1 image %2").arg(What).arg(I);
      QVERIFY2(!List[I].isNull(), qPrintable(Where));
      QVERIFY2(List[I].size() == QSize(Size, Size), qPrintable(Where));
      QVERIFY2(OpaquePixels(List[I]) > Size, qPrintable(Where + " is (almost) empty"));
    }
  };
  Check(Large, 32, "large");
  Check(Small, 16, "small");
}

void TestDemoIcons::themeIconsAreUsed() {
  if (!HasAdwaita()) QSKIP("the Adwaita icon theme is not installed");
  QList<QImage> Large, Small;
  const TDemoImagesReport Report = FillDemoImages(Large, Small);
  // most names of the tables exist in Adwaita, in colour or as symbolic masks
  QVERIFY2(Report.LargeFromTheme >= 35, qPrintable(QString::number(Report.LargeFromTheme)));
  QVERIFY2(Report.SmallFromTheme >= 90, qPrintable(QString::number(Report.SmallFromTheme)));

  // "Paste" has a full-colour picture; it must not fall back to a symbolic or generated one
  TIconSource Source;
  DemoIconImage(DemoLargeIcons()[18], 32, &Source);
  QCOMPARE(int(Source), int(TIconSource::Theme));
  DemoIconImage(DemoSmallIcons()[14], 16, &Source);  // Cut
  QCOMPARE(int(Source), int(TIconSource::Theme));
}

void TestDemoIcons::symbolicIconsAreDarkGrey() {
  if (!HasAdwaita()) QSKIP("the Adwaita icon theme is not installed");
  // Adwaita has "view-paged" only as a symbolic mask; Qt's own loader would miss it or
  // substitute a shorter name
  TIconSource Source;
  const TDemoIcon Paged{0, "Page Break", "view-paged"};
  const QImage Image = DemoIconImage(Paged, 32, &Source);
  QCOMPARE(int(Source), int(TIconSource::Symbolic));
  QVERIFY(OpaquePixels(Image) > 32);
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X) {
      const QColor C = QColor::fromRgba(Image.pixel(X, Y));
      if (C.alpha() < 250) continue;
      QVERIFY2(C.red() == C.green() && C.green() == C.blue() && C.red() < 0x60,
               qPrintable(QString("pixel %1,%2 is %3").arg(X).arg(Y).arg(C.name())));
    }
}

void TestDemoIcons::missingNamesGetPlaceholders() {
  TIconSource Source;
  const TDemoIcon Missing{5, "Borders", "no-such-icon-anywhere"};
  const QImage A = DemoIconImage(Missing, 32, &Source);
  QCOMPARE(int(Source), int(TIconSource::Placeholder));
  QCOMPARE(A.size(), QSize(32, 32));
  QCOMPARE(A, PlaceholderIcon(5, "Borders", 32));

  // the colour comes from the index: neighbours differ, the corners stay transparent
  const QImage B = PlaceholderIcon(6, "Borders", 32);
  QVERIFY(A.pixel(4, 16) != B.pixel(4, 16));
  QCOMPARE(qAlpha(A.pixel(0, 0)), 0);
  QCOMPARE(qAlpha(A.pixel(4, 16)), 255);

  // a slot with no names at all is a placeholder too
  DemoIconImage(DemoSmallIcons()[46], 16, &Source);
  QCOMPARE(int(Source), int(TIconSource::Placeholder));
}

QTEST_MAIN(TestDemoIcons)
#include "tst_demo_icons.moc"
