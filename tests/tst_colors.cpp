// The colour scheme: slots and their defaults, the colour manager's palette and derivation,
// and the cool colours component's setters, notifications and destruction.

#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonColorsManager.h>

#include <QtTest>

#include <vector>

using namespace vesk;

namespace {

using TRGB = std::array<int, 3>;

TRGB RGBOf(uint32_t ARGB) { return {int((ARGB >> 16) & 255), int((ARGB >> 8) & 255), int(ARGB & 255)}; }
int AlphaOf(uint32_t ARGB) { return int(ARGB >> 24); }
TColor PlatformColor(int R, int G, int B) { return R | (G << 8) | (B << 16); }

TVeskRibbonColorsManager& Manager() { return static_cast<TVeskRibbonColorsManager&>(*GetColorsManager()); }

std::vector<uint32_t> Snapshot() {
  std::vector<uint32_t> V;
  for (const TColorSlotInfo& S : ColorSlots()) V.push_back(*S.Slot);
  return V;
}

// Stands in for the ribbon, which lives in a layer above: the cool colours component knows the
// ribbon only by its class name.
class TStandInRibbon : public TComponent {
  VESK_COMPONENT(TStandInRibbon, TComponent)
protected:
  using TComponent::TComponent;
};
const TClassInfo& TStandInRibbon::StaticClass() {
  static TClassInfo Info{"TVeskRibbon", &TComponent::StaticClass(),
                         [](TComponent* O) -> TComponent* { return TStandInRibbon::Create(O); }, nullptr, nullptr};
  return Info;
}

class TDerivedRibbon : public TStandInRibbon {
  VESK_COMPONENT(TDerivedRibbon, TStandInRibbon)
protected:
  using TStandInRibbon::TStandInRibbon;
};
VESK_IMPLEMENT_COMPONENT(TDerivedRibbon, TStandInRibbon, nullptr)

// A colour no derivation or default produces, to see whether a slot was written.
constexpr uint32_t Untouched = 0x01020304;
const uint32_t RibbonDefault = 0xFFBFDBFF;  // clrRibbonBackground's default, opaque

}  // namespace

class TestColors : public QObject {
  Q_OBJECT

  std::vector<TComponent*> Invalidated;

  // Every ribbon invalidation of the last action, then forgets them.
  std::vector<TComponent*> TakeInvalidated() { return std::exchange(Invalidated, {}); }

private slots:
  void initTestCase() {
    SetRibbonInvalidator([this](TComponent* Ribbon) { Invalidated.push_back(Ribbon); });
  }

  // Runs first: nothing has derived the scheme yet.
  void startupDerivationRunsOnce() {
    QCOMPARE(clrRibbonBackground, 0u);
    InitializeColors();
    QCOMPARE(RGBOf(clrRibbonBackground), (TRGB{199, 196, 214}));  // entry 5 of 114,105,152
    QCOMPARE(AlphaOf(clrRibbonBackground), 255);
    QCOMPARE(RGBOf(clrCollapsedChunkTint), RGBOf(Manager().ColorPalette[4]));
    QVERIFY(clrMenuFrame != 0);  // the menu theme's group is derived too
    clrRibbonBackground = Untouched;
    InitializeColors();
    QCOMPARE(clrRibbonBackground, Untouched);
    QCOMPARE(GetColorsManager().get(), GetColorsManager().get());
  }

  void palettes_data() {
    QTest::addColumn<TRGB>("Base");
    QTest::addColumn<TRGB>("HSL");  // before the lightness is clamped
    QTest::addColumn<int>("Step");
    QTest::addColumn<int>("Top");
    QTest::addColumn<QList<int>>("Entries");  // palette indices checked against Colours
    QTest::addColumn<QList<TRGB>>("Colours");
    QTest::newRow("violet 114,105,152") << TRGB{114, 105, 152} << TRGB{167, 45, 121} << 8 << 233
                                        << QList<int>{0, 5, 14, 27}
                                        << QList<TRGB>{{247, 246, 249}, {199, 196, 214}, {114, 105, 152}, {16, 15, 21}};
    QTest::newRow("green 90,205,50: entry 14 rounds to 91")
        << TRGB{90, 205, 50} << TRGB{69, 146, 120} << 8 << 232 << QList<int>{0, 14}
        << QList<TRGB>{{244, 252, 241}, {91, 205, 50}};
    QTest::newRow("white: lightness clamped to 180") << TRGB{255, 255, 255} << TRGB{0, 0, 240} << 4 << 236
                                                     << QList<int>{0, 27}
                                                     << QList<TRGB>{{251, 251, 251}, {136, 136, 136}};
    QTest::newRow("black: lightness clamped to 60") << TRGB{0, 0, 0} << TRGB{0, 0, 0} << 4 << 116
                                                    << QList<int>{0, 27} << QList<TRGB>{{123, 123, 123}, {8, 8, 8}};
    QTest::newRow("grey 128: 127.5 rounds to even 128") << TRGB{128, 128, 128} << TRGB{0, 0, 120} << 8 << 232
                                                         << QList<int>{14} << QList<TRGB>{{128, 128, 128}};
  }

  void palettes() {
    QFETCH(TRGB, Base);
    QFETCH(TRGB, HSL);
    QFETCH(int, Step);
    QFETCH(int, Top);
    QFETCH(QList<int>, Entries);
    QFETCH(QList<TRGB>, Colours);
    const TColor BaseColor = PlatformColor(Base[0], Base[1], Base[2]);
    int H = -1, S = -1, L = -1;
    RGBToHSL(BaseColor, H, S, L);
    QCOMPARE((TRGB{H, S, L}), HSL);

    Manager().ApplyBaseColor(255, BaseColor, true);
    const auto& P = Manager().ColorPalette;
    for (int I = 0; I < 28; ++I) {
      const TColor C = HSLToRGB(H, S, Top - I * Step);
      QCOMPARE(P[I], MakeARGB(255, C & 255, (C >> 8) & 255, (C >> 16) & 255));
    }
    for (int I = 0; I < Entries.size(); ++I) QCOMPARE(RGBOf(P[Entries[I]]), Colours[I]);
  }

  void greyRoundsTiesToEven_data() {
    QTest::addColumn<int>("L");
    QTest::addColumn<int>("Channel");
    QTest::newRow("8.5 -> 8") << 8 << 8;
    QTest::newRow("42.5 -> 42") << 40 << 42;
    QTest::newRow("25.5 -> 26") << 24 << 26;
  }

  void greyRoundsTiesToEven() {
    QFETCH(int, L);
    QFETCH(int, Channel);
    QCOMPARE(HSLToRGB(0, 0, L), PlatformColor(Channel, Channel, Channel));
  }

  void systemColoursAreResolvedFirst() {
    Manager().ApplyBaseColor(255, clBtnFace, true);
    const auto FromSystem = Manager().ColorPalette;
    Manager().ApplyBaseColor(255, ColorToRGB(clBtnFace), true);
    QCOMPARE(FromSystem, Manager().ColorPalette);
  }

  void highlightsFalseLeavesTheItemGroup() {
    Manager().ApplyBaseColor(255, StartupBaseColor, true);
    const std::vector<uint32_t> Before = Snapshot();
    Manager().ApplyBaseColor(255, TVeskRibbonCoolColors::DefaultBaseColor, false);
    const std::vector<uint32_t> After = Snapshot();
    int Kept = 0, Changed = 0;
    for (size_t I = 0; I < Before.size(); ++I) {
      const TColorSlotInfo& S = ColorSlots()[I];
      if (S.Group == TColorSlotGroup::sgItems) {
        QVERIFY2(After[I] == Before[I], S.Name);
        ++Kept;
      } else if (S.Derived != TColorSlotInfo::Fixed) {
        QVERIFY2(After[I] == Manager().ColorPalette[S.Derived], S.Name);
        ++Changed;
      }
    }
    QVERIFY(Kept > 0 && Changed > 0);
    QCOMPARE(clrTooltipRuleDark, Before[FindColorSlot("clrTooltipRuleDark") - ColorSlots().data()]);
  }

  void alphaReachesOnlyPaletteSlots() {
    Manager().ApplyBaseColor(128, TVeskRibbonCoolColors::DefaultBaseColor, true);
    for (const TColorSlotInfo& S : ColorSlots())
      QVERIFY2(AlphaOf(*S.Slot) == (S.Derived == TColorSlotInfo::Fixed ? 255 : 128), S.Name);
    QCOMPARE(AlphaOf(clrTabText), 128);       // opaque by default, but palette-derived
    QCOMPARE(AlphaOf(clrMenuHighlight), 128);  // its default alpha is 160
    QCOMPARE(clrButtonHotFace1, 0xFFFFFDDEu);  // a fixed accent keeps its default, opaque
  }

  void applyBaseRGBEqualsApplyBaseColor() {
    clrRibbonBackground = Untouched;
    Manager().ApplyBaseColor(255, 0x00986972, true);
    const std::vector<uint32_t> ByColor = Snapshot();
    const auto PaletteByColor = Manager().ColorPalette;
    Manager().ApplyBaseColor(255, TVeskRibbonCoolColors::DefaultBaseColor, true);
    Manager().ApplyBaseRGB(255, 114, 105, 152, true);
    QVERIFY(Snapshot() == ByColor);
    QCOMPARE(Manager().ColorPalette, PaletteByColor);
  }

  void resetDefaultsLeavesTintAndMenuTheme() {
    for (const TColorSlotInfo& S : ColorSlots()) *S.Slot = Untouched;
    GetColorsManager()->ResetDefaults();
    for (const TColorSlotInfo& S : ColorSlots()) {
      const bool Kept = S.Group == TColorSlotGroup::sgMenuTheme || !S.HasDefault();
      QVERIFY2((*S.Slot == Untouched) == Kept, S.Name);
      if (!Kept) QVERIFY2(AlphaOf(*S.Slot) == 255, S.Name);
    }
    QCOMPARE(clrRibbonBackground, RibbonDefault);
    QCOMPARE(clrTableCellFrame, 0xFF000000u);
    QCOMPARE(clrTipText, 0xFF4C4C4Cu);
    QCOMPARE(clrCollapsedChunkTint, Untouched);
    QCOMPARE(clrMenuText, Untouched);
  }

  void defaultWritersKeepOpaqueSlotsOpaque() {
    clrCollapsedChunkTint = Untouched;
    DefaultRibbonBackgroundColors(100);
    QCOMPARE(clrRibbonBackground, 0x64BFDBFFu);
    QCOMPARE(clrTabText, 0xFF15428Bu);
    QCOMPARE(clrTabSeparator, 0xFF759ACCu);
    QCOMPARE(clrCollapsedChunkTint, Untouched);
    DefaultItemColors(0);
    QCOMPARE(clrItemText, 0xFF15428Bu);
    QCOMPARE(AlphaOf(clrItemArrow), 0);
    DefaultMenuThemeColors();
    QCOMPARE(clrMenuHighlight, 0xA0FFFFFFu);
    QCOMPARE(clrMenuFrame, 0xFF868686u);
  }

  void slotsByName() {
    QCOMPARE(FindColorSlot("clrTabText")->Slot, &clrTabText);
    QCOMPARE(FindColorSlot("clrMenuStatusBack")->Slot, &clrMenuStatusBack);
    QCOMPARE(FindColorSlot("clrtabtext"), nullptr);
    QCOMPARE(FindColorSlot(""), nullptr);
  }

  // ---- cool colours -------------------------------------------------------

  // Before the ribbon class is registered the component still recognises it by its class chain.
  void ribbonClassKnownBeforeRegistration() {
    QCOMPARE(FindClass("TVeskRibbon"), nullptr);
    auto* Cool = TVeskRibbonCoolColors::Create(nullptr);
    auto* Ribbon = TDerivedRibbon::Create(nullptr);
    auto* Other = TComponent::Create(nullptr);
    Cool->SetVeskRibbon(Ribbon);
    QCOMPARE(Cool->VeskRibbon(), Ribbon);
    QVERIFY_THROWS_EXCEPTION(EInvalidCast, Cool->SetVeskRibbon(Other));
    QCOMPARE(Cool->VeskRibbon(), Ribbon);
    Cool->Free();
    Ribbon->Free();
    Other->Free();
    RegisterClass(TStandInRibbon::StaticClass());
    RegisterPaintClasses();
    QCOMPARE(FindClass("TVeskRibbonCoolColors"), &TVeskRibbonCoolColors::StaticClass());
    TakeInvalidated();
  }

  void constructionAppliesGreen() {
    Manager().ApplyBaseColor(255, StartupBaseColor, true);
    auto* Cool = TVeskRibbonCoolColors::Create(nullptr);
    QCOMPARE(Cool->BaseColor(), TColor(0x0032CD5A));
    QCOMPARE(Cool->Alpha(), uint8_t(255));
    QCOMPARE(Cool->VeskRibbon(), nullptr);
    Manager().ApplyBaseColor(255, 0x0032CD5A, true);
    const std::vector<uint32_t> Green = Snapshot();
    Manager().ApplyBaseColor(255, StartupBaseColor, true);
    auto* Second = TVeskRibbonCoolColors::Create(nullptr);  // same values: still applies
    QVERIFY(Snapshot() == Green);
    QVERIFY(TakeInvalidated().empty());
    Cool->Free();
    Second->Free();
    QVERIFY(Snapshot() == Green);  // no ribbon was linked: nothing is reset
  }

  void setters_data() {
    QTest::addColumn<bool>("Linked");
    QTest::addColumn<QString>("Property");
    QTest::addColumn<int>("Value");
    QTest::addColumn<bool>("Applies");
    QTest::newRow("BaseColor unchanged, linked") << true << "BaseColor" << 0x0032CD5A << false;
    QTest::newRow("Alpha unchanged, linked") << true << "Alpha" << 255 << false;
    QTest::newRow("BaseColor changed, linked") << true << "BaseColor" << 0x00986972 << true;
    QTest::newRow("Alpha changed, linked") << true << "Alpha" << 128 << true;
    QTest::newRow("BaseColor changed, no ribbon") << false << "BaseColor" << 0x00986972 << true;
    QTest::newRow("Alpha changed, no ribbon") << false << "Alpha" << 128 << true;
  }

  void setters() {
    QFETCH(bool, Linked);
    QFETCH(QString, Property);
    QFETCH(int, Value);
    QFETCH(bool, Applies);
    auto* Cool = TVeskRibbonCoolColors::Create(nullptr);
    auto* Ribbon = TStandInRibbon::Create(nullptr);
    if (Linked) Cool->SetVeskRibbon(Ribbon);
    TakeInvalidated();
    clrRibbonBackground = Untouched;
    if (Property == "Alpha") Cool->SetAlpha(uint8_t(Value));
    else Cool->SetBaseColor(Value);
    if (Applies) {
      Manager().ApplyBaseColor(Cool->Alpha(), Cool->BaseColor(), true);
      QCOMPARE(clrRibbonBackground, Manager().ColorPalette[5]);
      QCOMPARE(TakeInvalidated(), Linked ? std::vector<TComponent*>{Ribbon} : std::vector<TComponent*>{});
    } else {
      QCOMPARE(clrRibbonBackground, Untouched);
      QVERIFY(TakeInvalidated().empty());
    }
    Cool->Free();
    Ribbon->Free();
  }

  void linkingAndUnlinking() {
    auto* Cool = TVeskRibbonCoolColors::Create(nullptr);
    auto* R1 = TStandInRibbon::Create(nullptr);
    auto* R2 = TStandInRibbon::Create(nullptr);
    Cool->SetBaseColor(StartupBaseColor);
    TakeInvalidated();

    clrRibbonBackground = Untouched;
    Cool->SetVeskRibbon(R1);  // applies and repaints the new ribbon
    QCOMPARE(RGBOf(clrRibbonBackground), (TRGB{199, 196, 214}));
    QCOMPARE(TakeInvalidated(), std::vector<TComponent*>{R1});

    clrRibbonBackground = Untouched;
    Cool->SetVeskRibbon(R1);  // the same ribbon: nothing
    QCOMPARE(clrRibbonBackground, Untouched);
    QVERIFY(TakeInvalidated().empty());

    Cool->SetVeskRibbon(R2);  // moving the link applies again, no reset, repaints only R2
    QCOMPARE(RGBOf(clrRibbonBackground), (TRGB{199, 196, 214}));
    QCOMPARE(TakeInvalidated(), std::vector<TComponent*>{R2});

    QVERIFY_THROWS_EXCEPTION(EInvalidCast, Cool->SetVeskRibbon(Cool));
    QCOMPARE(Cool->VeskRibbon(), R2);
    QVERIFY(TakeInvalidated().empty());

    clrCollapsedChunkTint = Untouched;
    Cool->SetVeskRibbon(nullptr);  // letting go puts the defaults back and repaints the old ribbon
    QCOMPARE(clrRibbonBackground, RibbonDefault);
    QCOMPARE(clrCollapsedChunkTint, Untouched);
    QCOMPARE(TakeInvalidated(), std::vector<TComponent*>{R2});
    QCOMPARE(Cool->VeskRibbon(), nullptr);

    // Unlinked: R2 going away no longer concerns the component.
    clrRibbonBackground = Untouched;
    R2->Free();
    QCOMPARE(clrRibbonBackground, Untouched);
    Cool->Free();
    QCOMPARE(clrRibbonBackground, Untouched);
    R1->Free();
    QVERIFY(TakeInvalidated().empty());
  }

  void ribbonDestroyedFirst() {
    auto* Cool = TVeskRibbonCoolColors::Create(nullptr);
    auto* Ribbon = TStandInRibbon::Create(nullptr);  // not a sibling: heard through free notification
    Cool->SetVeskRibbon(Ribbon);
    TakeInvalidated();
    Ribbon->Free();
    QCOMPARE(clrRibbonBackground, RibbonDefault);
    QCOMPARE(Cool->VeskRibbon(), nullptr);
    QVERIFY(TakeInvalidated().empty());
    clrRibbonBackground = Untouched;
    Cool->Free();
    QCOMPARE(clrRibbonBackground, Untouched);
  }

  void componentDestroyedFirst() {
    auto* Cool = TVeskRibbonCoolColors::Create(nullptr);
    auto* Ribbon = TStandInRibbon::Create(nullptr);
    Cool->SetVeskRibbon(Ribbon);
    TakeInvalidated();
    Cool->Free();
    QCOMPARE(clrRibbonBackground, RibbonDefault);
    QVERIFY(TakeInvalidated().empty());
    clrRibbonBackground = Untouched;
    Ribbon->Free();  // must not reach the destroyed component
    QCOMPARE(clrRibbonBackground, Untouched);
  }

  void formDestroysBoth_data() {
    QTest::addColumn<bool>("RibbonFirst");
    QTest::newRow("ribbon created first") << true;
    QTest::newRow("cool colours created first") << false;
  }

  void formDestroysBoth() {
    QFETCH(bool, RibbonFirst);
    TComponent* Form = TComponent::Create(nullptr);
    TComponent* Ribbon = RibbonFirst ? TStandInRibbon::Create(Form) : nullptr;
    auto* Cool = TVeskRibbonCoolColors::Create(Form);
    if (!Ribbon) Ribbon = TStandInRibbon::Create(Form);
    Cool->SetVeskRibbon(Ribbon);
    TakeInvalidated();
    Form->Free();
    QCOMPARE(clrRibbonBackground, RibbonDefault);
    QVERIFY(TakeInvalidated().empty());
  }

  void twoComponentsLastSetterWins() {
    auto* A = TVeskRibbonCoolColors::Create(nullptr);
    auto* B = TVeskRibbonCoolColors::Create(nullptr);
    auto* R1 = TStandInRibbon::Create(nullptr);
    auto* R2 = TStandInRibbon::Create(nullptr);
    A->SetVeskRibbon(R1);
    B->SetVeskRibbon(R2);
    A->SetBaseColor(StartupBaseColor);
    B->SetBaseColor(PlatformColor(190, 139, 241));
    Manager().ApplyBaseRGB(255, 190, 139, 241, true);
    const std::vector<uint32_t> Lilac = Snapshot();
    A->SetAlpha(255);  // unchanged: A does not take the colours back
    QVERIFY(Snapshot() == Lilac);
    A->SetVeskRibbon(nullptr);  // defaults, although B still holds a base colour
    QCOMPARE(clrRibbonBackground, RibbonDefault);
    A->Free();
    B->Free();
    R1->Free();
    R2->Free();
    TakeInvalidated();
  }

  void streamedProperties() {
    auto* Cool = TVeskRibbonCoolColors::Create(nullptr);
    auto* Ribbon = TStandInRibbon::Create(nullptr);
    const TPropInfo* Base = FindPropInfo(Cool, "BaseColor");
    const TPropInfo* Alpha = FindPropInfo(Cool, "Alpha");
    const TPropInfo* Link = FindPropInfo(Cool, "VeskRibbon");
    QVERIFY(Base && Alpha && Link);
    QCOMPARE(Base->Kind, TTypeKind::Color);
    QVERIFY(!Base->IsDefault(Cool));  // always stored
    QVERIFY(Alpha->IsDefault(Cool));
    Alpha->SetOrd(Cool, 200);
    QCOMPARE(Cool->Alpha(), uint8_t(200));
    QVERIFY(!Alpha->IsDefault(Cool));
    QVERIFY_THROWS_EXCEPTION(Exception, Alpha->SetOrd(Cool, 256));
    QVERIFY_THROWS_EXCEPTION(Exception, Alpha->SetOrd(Cool, -1));
    QCOMPARE(Cool->Alpha(), uint8_t(200));
    QCOMPARE(Link->Kind, TTypeKind::Component);
    Link->SetObj(Cool, Ribbon);
    QCOMPARE(Cool->VeskRibbon(), Ribbon);
    QVERIFY_THROWS_EXCEPTION(EInvalidCast, Link->SetObj(Cool, Cool));
    Cool->Free();
    Ribbon->Free();
    TakeInvalidated();
  }

  void cleanupTestCase() { SetRibbonInvalidator(nullptr); }
};

QTEST_GUILESS_MAIN(TestColors)
#include "tst_colors.moc"
