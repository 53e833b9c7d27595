// Theme registry: unique names, selection with the three-step announcement, the current
// theme's lifetime, and system-change notifications.

#include <VeskRibbon/TBXThemes.h>

#include <QGuiApplication>
#include <QPalette>
#include <QtTest>

using namespace vesk;

namespace {

std::vector<std::string> Log;  // what themes and components heard, in order

std::string Utf8(const WideString& S) { return WideToUtf8(S); }

// A theme that draws nothing and logs its life and the system changes it hears.
class TProbeTheme : public TTBXTheme, public ITBXSystemChangeListener {
public:
  explicit TProbeTheme(const WideString& Name) : TTBXTheme(Name) {
    Log.push_back("create " + Utf8(Name));
    AddSystemChangeNotification(this);
  }
  ~TProbeTheme() override {
    RemoveSystemChangeNotification(this);
    Log.push_back("destroy " + Utf8(Name()));
  }
  void SystemChanged(int Step) override { Log.push_back(Utf8(Name()) + " system " + std::to_string(Step)); }

  TPoint QueryImageShift(const TThemeItemState&) const override { return {}; }
  TColor QueryItemBackColor(const TThemeItemState&) const override { return clWhite; }
  TColor QueryItemTextColor(const TThemeItemState&) const override { return clBlack; }
  TColor QueryImageBackColor(const TThemeItemState&) const override { return clWhite; }
  TThemeMargins QueryMarginSet(int) const override { return {}; }
  int QueryPopupShadow() const override { return tpsNone; }
  TSize QueryViewBorder(uint32_t) const override { return {}; }
  TColor QueryViewBackColor(uint32_t) const override { return clWhite; }
  TThemeMargins QueryViewMargins(uint32_t) const override { return {}; }
  void DrawViewBackground(TCanvas*, const TRect&, bool, uint32_t) override {}
  void DrawItemFace(TCanvas*, const TRect&, const TThemeItemState&) override {}
  void DrawItemText(TCanvas*, const TRect&, const TThemeItemState&, const WideString&, uint32_t, bool) override {}
  void DrawCheckGlyph(TCanvas*, const TRect&, const TThemeItemState&) override {}
  void DrawEditBorder(TCanvas*, const TRect&, const TThemeItemState&, const TThemeEditState&) override {}
  void DrawEditSideButton(TCanvas*, const TRect&, const TThemeEditButton&) override {}
  void DrawDockBackground(TCanvas*, const TRect&) override {}
  void DrawFloatingToolbarFrame(TCanvas*, const TRect&) override {}
  void DrawArrowGlyph(TCanvas*, const TRect&, const TThemeItemState&) override {}
  void DrawWindowBorder(TCanvas*, const TRect&, const TThemeWindowFrame&) override {}
  void DrawPanelBorder(TCanvas*, const TRect&) override {}
  void DrawItemImage(TCanvas*, const TRect&, int, TImageList*, const TThemeItemState&) override {}
  void DrawMenuItem(TCanvas*, const TRect&, const TThemeItemState&) override {}
  void DrawMenuItemBack(TCanvas*, const TRect&, const TThemeItemState&) override {}
  void DrawPopupFrame(TCanvas*, const TRect&) override {}
  void DrawSeparatorLine(TCanvas*, const TRect&, const TThemeItemState&, bool) override {}
  void DrawToolbarFrame(TCanvas*, const TRect&) override {}
  void DrawStatusBarPart(TCanvas*, const TRect&, int) override {}
  int QueryMetric(int) const override { return -1; }
  bool QueryFlag(int) const override { return false; }
};

// A component that logs each step with the theme current at that moment.
class TComponentProbe : public ITBXThemeListener {
public:
  explicit TComponentProbe(std::string Name) : FName(std::move(Name)) { AddThemeNotification(this); }
  ~TComponentProbe() { RemoveThemeNotification(this); }
  void ThemeChanged(int Step) override {
    Log.push_back(FName + " step " + std::to_string(Step) + " " +
                  (CurrentTheme() ? Utf8(CurrentTheme()->Name()) : std::string("none")));
    if (OnStep) OnStep(Step);
  }
  std::function<void(int)> OnStep;

private:
  std::string FName;
};

using TLog = std::vector<std::string>;

}  // namespace

class TstThemes : public QObject {
  Q_OBJECT

private slots:
  void init() { Log.clear(); }
  void registrationRefusesTakenNames();
  void selectionAnnouncesThreeSteps();
  void componentsMayLeaveDuringAnnouncement();
  void systemChangesReachLiveThemes();
};

void TstThemes::registrationRefusesTakenNames() {
  RegisterTBXTheme<TProbeTheme>(u"Alpha");
  QVERIFY(IsTBXThemeRegistered(u"alpha"));
  QVERIFY_THROWS_EXCEPTION(Exception, RegisterTBXTheme<TProbeTheme>(u"ALPHA"));
  QVERIFY_THROWS_EXCEPTION(Exception, RegisterTBXTheme<TProbeTheme>(u""));
  QVERIFY_THROWS_EXCEPTION(Exception, RegisterTBXTheme(u"Empty", TTBXThemeFactory()));
  QCOMPARE(RegisteredTBXThemes().size(), size_t(1));
  QVERIFY(!IsTBXThemeRegistered(u"Empty"));

  // an unknown name changes nothing and announces nothing
  TComponentProbe Component("edit");
  QVERIFY(TBXSetTheme(u"Alpha"));
  Log.clear();
  TTBXTheme* Before = CurrentTheme();
  QVERIFY(!TBXSetTheme(u"Nonexistent"));
  QCOMPARE(CurrentTheme(), Before);
  QCOMPARE(Log, TLog{});
}

void TstThemes::selectionAnnouncesThreeSteps() {
  RegisterTBXTheme<TProbeTheme>(u"Beta");
  RegisterTBXTheme<TProbeTheme>(u"Gamma");
  TComponentProbe Edit("edit"), Bar("bar");
  QVERIFY(TBXSetTheme(u"Beta"));
  Log.clear();

  // every component hears step 1 under the old theme, steps 2 and 3 under the new one;
  // the old theme goes after the last step
  QVERIFY(TBXSetTheme(u"gamma"));
  QCOMPARE(Log, (TLog{"create Gamma", "edit step 1 Beta", "bar step 1 Beta", "edit step 2 Gamma", "bar step 2 Gamma",
                      "edit step 3 Gamma", "bar step 3 Gamma", "destroy Beta"}));
  QCOMPARE(CurrentTheme()->Name(), WideString(u"Gamma"));  // created with its registered name

  // selecting the current theme again keeps the object and still announces the change
  Log.clear();
  TTBXTheme* Same = CurrentTheme();
  QVERIFY(TBXSetTheme(u"Gamma"));
  QCOMPARE(CurrentTheme(), Same);
  QCOMPARE(Log, (TLog{"edit step 1 Gamma", "bar step 1 Gamma", "edit step 2 Gamma", "bar step 2 Gamma",
                      "edit step 3 Gamma", "bar step 3 Gamma"}));

  // no selection while a change is being announced
  Edit.OnStep = [](int) { QVERIFY_THROWS_EXCEPTION(Exception, TBXSetTheme(u"Beta")); };
  QVERIFY(TBXSetTheme(u"Gamma"));
  QCOMPARE(CurrentTheme(), Same);
}

void TstThemes::componentsMayLeaveDuringAnnouncement() {
  RegisterTBXTheme<TProbeTheme>(u"Delta");
  TComponentProbe First("first");
  auto Second = std::make_unique<TComponentProbe>("second");
  First.OnStep = [&](int Step) {
    if (Step == tcsChanged) Second.reset();
  };
  QVERIFY(TBXSetTheme(u"Delta"));
  // the second heard step 1 only; the first went on to the end
  const auto Heard = std::count_if(Log.begin(), Log.end(), [](const std::string& L) { return L.starts_with("second"); });
  QCOMPARE(Heard, 1);
  QCOMPARE(Log[0], "create Delta");
  QVERIFY(Log[2].starts_with("second step 1"));
  QVERIFY(std::find(Log.begin(), Log.end(), "first step 3 Delta") != Log.end());
}

void TstThemes::systemChangesReachLiveThemes() {
  RegisterTBXTheme<TProbeTheme>(u"Epsilon");
  RegisterTBXTheme<TProbeTheme>(u"Zeta");
  QVERIFY(TBXSetTheme(u"Epsilon"));
  Log.clear();
  NotifySystemChange(scsSystemSettings);
  QCOMPARE(Log, TLog{"Epsilon system 2"});

  // a replaced theme hears no more; a palette change is announced once to the live one
  QVERIFY(TBXSetTheme(u"Zeta"));
  Log.clear();
  QPalette Palette = QGuiApplication::palette();
  Palette.setColor(QPalette::Window, Qt::darkMagenta);
  QGuiApplication::setPalette(Palette);
  QTRY_COMPARE(Log, TLog{"Zeta system 2"});
  QCoreApplication::processEvents();
  QCOMPARE(Log, TLog{"Zeta system 2"});
}

QTEST_MAIN(TstThemes)
#include "tst_themes.moc"
