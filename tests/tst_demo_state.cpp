// The demo keeps what the user arranged in its settings and comes back as it was left: the
// colour "Change Color" chose (in the ribbon and the picker), the ribbon minimised, the
// current tab and the resize lists' sizes. The settings are a file of the test's own.

#include "DemoColors.h"
#include "DemoControls.h"
#include "QuorvelMainWin.h"
#include "SavedColorSlots.h"
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/StdCtrls.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonColorsManager.h>
#include <VeskRibbon/vskTBXItems.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace vesk;

namespace {

struct TFreeWindow {
  void operator()(TQuorvelMainWin* W) const {
    if (W) W->Free();
  }
};
using TWindowPtr = std::unique_ptr<TQuorvelMainWin, TFreeWindow>;

TvskResizeList* List(TQuorvelMainWin* W) { return As<TvskResizeList>(W->FindComponent(u"vskResizeList1")); }

}  // namespace

class TstDemoState : public QObject {
  Q_OBJECT
  test::TSavedColorSlots Colors;

private slots:
  void initTestCase() {
    InitializeRibbonSuite();
    InstallFontSubstitutes();
    Colors.Save();
  }
  void cleanup() {
    Colors.Restore();
  }

  void changeColorAndTheArrangementSurviveARestart() {
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString Path = Dir.filePath(QStringLiteral("quorvel.ini"));
    const TColor Chosen = demo::Rgb(40, 160, 60);
    {
      TWindowPtr W(TQuorvelMainWin::CreateFromDescription());
      QSettings None(Path, QSettings::IniFormat);
      QVERIFY(!W->RestoreRibbonState(None));  // nothing kept yet
      W->ColorPicker()->SetSelectedColor(Chosen);
      W->Button3Click(nullptr);
      W->Ribbon()->SetTabIndex(2);
      W->Ribbon()->SetMinimized(true);
      QVERIFY(List(W.get()));
      List(W.get())->SetMaxVisibleItems(3);
      QSettings Settings(Path, QSettings::IniFormat);
      W->SaveRibbonState(Settings);
    }
    Colors.Restore();
    TWindowPtr W(TQuorvelMainWin::CreateFromDescription());
    QVERIFY(W->CoolColors()->BaseColor() != Chosen);
    const uint32_t Default = clrPanelBackground;
    QSettings Settings(Path, QSettings::IniFormat);
    QVERIFY(W->RestoreRibbonState(Settings));
    QCOMPARE(W->CoolColors()->BaseColor(), Chosen);
    QCOMPARE(W->ColorPicker()->SelectedColor(), Chosen);
    QVERIFY(clrPanelBackground != Default);
    QCOMPARE(W->Ribbon()->TabIndex(), 2);
    QVERIFY(W->Ribbon()->Minimized());
    QCOMPARE(List(W.get())->MaxVisibleItems(), 3);
  }
};

QTEST_MAIN(TstDemoState)
#include "tst_demo_state.moc"
