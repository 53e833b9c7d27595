// The colour scheme: slots and their defaults, the colour manager's palette and derivation
// (light and dark, with text kept readable), and the cool colours component's setters,
// notifications and destruction.

#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonColorsManager.h>

#include <QtTest>

#include <algorithm>
#include <random>
#include <vector>

using namespace vesk;

Q_DECLARE_METATYPE(std::vector<uint32_t>)

namespace {

using TRGB = std::array<int, 3>;

// Unpacks with red in bits 16 to 23 and drops alpha, so comparisons made through it cover colour
// alone: 0xFFBFDBFF gives {191, 219, 255}. AlphaOf covers the top byte.
TRGB RGBOf(uint32_t ARGB) { return {int((ARGB >> 16) & 255), int((ARGB >> 8) & 255), int(ARGB & 255)}; }
int AlphaOf(uint32_t ARGB) { return int(ARGB >> 24); }
// Platform colours hold red in the low byte, the reverse of the ARGB slots: 114, 105, 152 packs to
// 0x00986972 and 90, 205, 50 to 0x0032CD5A, the two literals used further down.
TColor PlatformColor(int R, int G, int B) { return R | (G << 8) | (B << 16); }

// Gives access to the concrete manager's ColorPalette, ApplyBaseColor and ApplyBaseRGB. The
// static_cast is unchecked, so GetColorsManager has to return exactly this class or one derived
// from it.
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
// Written by hand because the registered name has to be "TVeskRibbon" and not the C++ class name.
// The function-local static gives the class one fixed address, and the lambda lets an instance be
// created from the class info alone.
const TClassInfo& TStandInRibbon::StaticClass() {
  static TClassInfo Info{"TVeskRibbon", &TComponent::StaticClass(),
                         [](TComponent* O) -> TComponent* { return TStandInRibbon::Create(O); }, nullptr, nullptr};
  return Info;
}

// Reaches the name "TVeskRibbon" only through its parent's class info, so accepting it as a ribbon
// takes a walk up the class chain and not a comparison of the object's own class.
class TDerivedRibbon : public TStandInRibbon {
  VESK_COMPONENT(TDerivedRibbon, TStandInRibbon)
protected:
  using TStandInRibbon::TStandInRibbon;
};
VESK_IMPLEMENT_COMPONENT(TDerivedRibbon, TStandInRibbon, nullptr)

// The name of the slot at that address.
QString FindSlotName(const uint32_t* Slot) {
  for (const TColorSlotInfo& S : ColorSlots())
    if (S.Slot == Slot) return S.Name;
  return "?";
}

bool IsTextSlot(const uint32_t* Slot) {
  for (const TTextSlotInfo& T : TextSlots())
    if (T.Slot == Slot) return true;
  return false;
}

// Derives in one scheme kind while it lives, then goes back to the light one with the start-up colours.
struct TKindScope {
  explicit TKindScope(TColorSchemeKind Kind) { Manager().SetSchemeKind(Kind); }
  ~TKindScope() {
    Manager().SetSchemeKind(TColorSchemeKind::cskLight);
    Manager().ApplyBaseColor(255, StartupBaseColor, true);
  }
};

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
    // The hook stores the ribbon's address and never dereferences it, so comparing a recorded
    // pointer needs no live object. It captures this, which is why cleanupTestCase has to clear
    // it.
    SetRibbonInvalidator([this](TComponent* Ribbon) { Invalidated.push_back(Ribbon); });
  }

  // Runs first: nothing has derived the scheme yet.
  void startupDerivationRunsOnce() {
    // Zero is the slot's value before anything has written to it. A case placed earlier that
    // applied a colour would make this fail.
    QCOMPARE(clrRibbonBackground, 0u);
    InitializeColors();
    QCOMPARE(RGBOf(clrRibbonBackground), (TRGB{199, 196, 214}));  // entry 5 of 114,105,152
    QCOMPARE(AlphaOf(clrRibbonBackground), 255);
    QCOMPARE(RGBOf(clrCollapsedChunkTint), RGBOf(Manager().ColorPalette[4]));
    QVERIFY(clrMenuFrame != 0);  // the menu theme's group is derived too
    // The marker shows that a second InitializeColors call returns without deriving again;
    // otherwise it would be replaced by palette entry 5.
    clrRibbonBackground = Untouched;
    InitializeColors();
    QCOMPARE(clrRibbonBackground, Untouched);
    // Separate calls must hand out the same manager, since Manager() fetches it anew at each use
    // and expects to find the earlier palette.
    QCOMPARE(GetColorsManager().get(), GetColorsManager().get());
  }

  // Top is the clamped lightness plus 14 steps, which puts the base lightness at entry 14. Violet:
  // 121 + 14 * 8 = 233. White: 240 is clamped to 180, and 180 + 14 * 4 = 236. Black: 0 is raised
  // to 60, and 60 + 14 * 4 = 116.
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
    // The trip through whole-number HSL is not exact: red goes in as 90 and comes back as 91, so
    // the base colour itself need not appear in its own palette.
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

  // Checks the palette twice: all 28 entries against the lightness ramp, then chosen entries
  // against literal colours. The ramp check calls HSLToRGB itself, so only the literals would show
  // an error in that function.
  void palettes() {
    QFETCH(TRGB, Base);
    QFETCH(TRGB, HSL);
    QFETCH(int, Step);
    QFETCH(int, Top);
    QFETCH(QList<int>, Entries);
    QFETCH(QList<TRGB>, Colours);
    const TColor BaseColor = PlatformColor(Base[0], Base[1], Base[2]);
    // No valid component is negative, so an output that RGBToHSL failed to write would show up in
    // the comparison.
    int H = -1, S = -1, L = -1;
    RGBToHSL(BaseColor, H, S, L);
    QCOMPARE((TRGB{H, S, L}), HSL);

    Manager().ApplyBaseColor(255, BaseColor, true);
    const auto& P = Manager().ColorPalette;
    for (int I = 0; I < 28; ++I) {
      // Hue and saturation stay as converted and only lightness falls. For violet it runs from 233
      // at entry 0 to 233 - 27 * 8 = 17 at entry 27.
      const TColor C = HSLToRGB(H, S, Top - I * Step);
      // HSLToRGB returns a platform colour, so red is taken from the low byte before packing into
      // ARGB.
      QCOMPARE(P[I], MakeARGB(255, C & 255, (C >> 8) & 255, (C >> 16) & 255));
    }
    for (int I = 0; I < Entries.size(); ++I) QCOMPARE(RGBOf(P[Entries[I]]), Colours[I]);
  }

  // With no saturation, a channel is L * 255 / 240, and these lightness values land exactly on a
  // half: 8 gives 8.5, 40 gives 42.5 and 24 gives 25.5. Rounding halves up would give 9 and 43,
  // and truncating would give 25, so the three rows together pin down ties to even.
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
    // Has to be a copy: the next ApplyBaseColor overwrites the manager's palette, and a reference
    // would then be compared with itself.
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
      } else if (S.Derived != TColorSlotInfo::Fixed && !IsTextSlot(S.Slot)) {
        QVERIFY2(After[I] == Manager().ColorPalette[S.Derived], S.Name);
        ++Changed;
      }
    }
    QVERIFY(Kept > 0 && Changed > 0);
    QCOMPARE(clrTooltipRuleDark, Before[FindColorSlot("clrTooltipRuleDark") - ColorSlots().data()]);
  }

  // The alpha argument replaces the alpha of palette-derived slots, whatever their default, while
  // Fixed slots stay at 255.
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
    // Moves the scheme to green in between, so that matching snapshots can only come from
    // ApplyBaseRGB having written the violet values again.
    Manager().ApplyBaseColor(255, TVeskRibbonCoolColors::DefaultBaseColor, true);
    Manager().ApplyBaseRGB(255, 114, 105, 152, true);
    QVERIFY(Snapshot() == ByColor);
    QCOMPARE(Manager().ColorPalette, PaletteByColor);
  }

  // Each slot is filled with the marker first, so one that still holds it was skipped by
  // ResetDefaults. Slots of the menu theme group and slots without a default must be skipped; the
  // rest must come back opaque.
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

  // The alpha argument reaches some slots of a group and not others: 100 is 0x64, which shows in
  // clrRibbonBackground, while clrTabText stays at 0xFF. The menu theme writer takes no alpha, and
  // clrMenuHighlight gets its own 0xA0, which is 160.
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
    // Lookup is case-sensitive, and an unknown name yields null, so a caller that dereferences the
    // result must know the name exists.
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
    // A rejected object must leave the existing link as it was, which the next line checks.
    QVERIFY_THROWS_EXCEPTION(EInvalidCast, Cool->SetVeskRibbon(Other));
    QCOMPARE(Cool->VeskRibbon(), Ribbon);
    Cool->Free();
    Ribbon->Free();
    Other->Free();
    RegisterClass(TStandInRibbon::StaticClass());
    RegisterPaintClasses();
    QCOMPARE(FindClass("TVeskRibbonCoolColors"), &TVeskRibbonCoolColors::StaticClass());
    // Linking above may have recorded repaints. The next case expects an empty list without
    // clearing it first.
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
    // The first instance already holds green at alpha 255, but the scheme has since gone back to
    // violet. Construction therefore has to apply its values unconditionally and not skip them as
    // unchanged.
    auto* Second = TVeskRibbonCoolColors::Create(nullptr);  // same values: still applies
    QVERIFY(Snapshot() == Green);
    QVERIFY(TakeInvalidated().empty());
    Cool->Free();
    Second->Free();
    QVERIFY(Snapshot() == Green);  // no ribbon was linked: nothing is reset
  }

  // A new component holds 0x0032CD5A and alpha 255, so the rows passing those values are the
  // unchanged ones. The unlinked rows show that applying a colour does not depend on having a
  // ribbon.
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
    // Linking itself requests a repaint, which has to be dropped before the setter's own requests
    // are counted.
    TakeInvalidated();
    clrRibbonBackground = Untouched;
    if (Property == "Alpha") Cool->SetAlpha(uint8_t(Value));
    else Cool->SetBaseColor(Value);
    if (Applies) {
      Manager().ApplyBaseColor(Cool->Alpha(), Cool->BaseColor(), true);
      QCOMPARE(clrRibbonBackground, Manager().ColorPalette[5]);
      // Comparing whole vectors also checks the count: a linked ribbon is repainted exactly once,
      // and without a link nothing is requested.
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
    // Changes the base from green to violet while unlinked, so the {199, 196, 214} expected below
    // shows that linking applies the component's own colour and not a default.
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

    // The component is not a ribbon itself. The class check has to come before any change, so the
    // link to R2 stays and no repaint is requested.
    QVERIFY_THROWS_EXCEPTION(EInvalidCast, Cool->SetVeskRibbon(Cool));
    QCOMPARE(Cool->VeskRibbon(), R2);
    QVERIFY(TakeInvalidated().empty());

    clrCollapsedChunkTint = Untouched;
    Cool->SetVeskRibbon(nullptr);  // letting go puts the defaults back and repaints the old ribbon
    QCOMPARE(clrRibbonBackground, RibbonDefault);
    // The tint has no default to go back to, so unlinking leaves whatever value it held.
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

  // The ribbon's destruction must clear the link and restore the defaults, but not ask for a
  // repaint of the object that is going away.
  void ribbonDestroyedFirst() {
    auto* Cool = TVeskRibbonCoolColors::Create(nullptr);
    auto* Ribbon = TStandInRibbon::Create(nullptr);  // not a sibling: heard through free notification
    Cool->SetVeskRibbon(Ribbon);
    TakeInvalidated();
    Ribbon->Free();
    QCOMPARE(clrRibbonBackground, RibbonDefault);
    QCOMPARE(Cool->VeskRibbon(), nullptr);
    QVERIFY(TakeInvalidated().empty());
    // The defaults were restored when the ribbon went. Freeing the component, now unlinked, must
    // not restore them a second time.
    clrRibbonBackground = Untouched;
    Cool->Free();
    QCOMPARE(clrRibbonBackground, Untouched);
  }

  // Freeing a linked component restores the defaults as unlinking does, but without the repaint
  // request that SetVeskRibbon(nullptr) makes.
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

  // Both objects belong to Form and are freed with it, so neither pointer may be used afterwards;
  // the checks read only the global slot and the recorded list. Swapping the creation order covers
  // both positions in the owner's list.
  void formDestroysBoth() {
    QFETCH(bool, RibbonFirst);
    TComponent* Form = TComponent::Create(nullptr);
    TComponent* Ribbon = RibbonFirst ? TStandInRibbon::Create(Form) : nullptr;
    auto* Cool = TVeskRibbonCoolColors::Create(Form);
    // In the second row the ribbon is created only here, after the component.
    if (!Ribbon) Ribbon = TStandInRibbon::Create(Form);
    Cool->SetVeskRibbon(Ribbon);
    TakeInvalidated();
    Form->Free();
    QCOMPARE(clrRibbonBackground, RibbonDefault);
    QVERIFY(TakeInvalidated().empty());
  }

  // Components share one set of slots and do not coordinate: whichever applied last decides the
  // colours, and unlinking either one resets them for both.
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
    // A still holds violet, so any reapplication would replace lilac and show in the snapshot.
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

  // Drives the properties through their type information, which must lead to the same setters and
  // checks as direct calls.
  void streamedProperties() {
    auto* Cool = TVeskRibbonCoolColors::Create(nullptr);
    auto* Ribbon = TStandInRibbon::Create(nullptr);
    const TPropInfo* Base = FindPropInfo(Cool, "BaseColor");
    const TPropInfo* Alpha = FindPropInfo(Cool, "Alpha");
    const TPropInfo* Link = FindPropInfo(Cool, "VeskRibbon");
    QVERIFY(Base && Alpha && Link);
    QCOMPARE(Base->Kind, TTypeKind::Color);
    // BaseColor still has its initial value here and yet does not count as default, unlike Alpha
    // on the next line.
    QVERIFY(!Base->IsDefault(Cool));  // always stored
    QVERIFY(Alpha->IsDefault(Cool));
    Alpha->SetOrd(Cool, 200);
    QCOMPARE(Cool->Alpha(), uint8_t(200));
    QVERIFY(!Alpha->IsDefault(Cool));
    // The range has to be checked before narrowing to uint8_t, where 256 would become 0 and -1
    // would become 255. A refused value leaves 200 in place.
    QVERIFY_THROWS_EXCEPTION(Exception, Alpha->SetOrd(Cool, 256));
    QVERIFY_THROWS_EXCEPTION(Exception, Alpha->SetOrd(Cool, -1));
    QCOMPARE(Cool->Alpha(), uint8_t(200));
    QCOMPARE(Link->Kind, TTypeKind::Component);
    Link->SetObj(Cool, Ribbon);
    QCOMPARE(Cool->VeskRibbon(), Ribbon);
    // SetObj accepts any component, so the ribbon class check has to happen at run time on this
    // path too.
    QVERIFY_THROWS_EXCEPTION(EInvalidCast, Link->SetObj(Cool, Cool));
    Cool->Free();
    Ribbon->Free();
    TakeInvalidated();
  }

  // Whatever the base, every text slot stands out from each fill it is drawn on by its floor.
  // In the light scheme some dark, strongly coloured bases give a text fills on both sides of
  // the middle (a dark panel and the light fixed hot faces, or a caption band from light to
  // dark): there no colour reaches the floor on all of them, and the text takes the end, black
  // or white, that comes nearest. The dark scheme keeps every fill dark enough for light text.
  void textReadableOnAnyBase_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("light") << int(TColorSchemeKind::cskLight);
    QTest::newRow("dark") << int(TColorSchemeKind::cskDark);
  }
  void textReadableOnAnyBase() {
    QFETCH(int, kind);
    const TKindScope Scope{TColorSchemeKind(kind)};
    const bool Dark = TColorSchemeKind(kind) == TColorSchemeKind::cskDark;
    std::mt19937 Random(34);
    std::uniform_int_distribution<int> Byte(0, 255);
    QStringList Failures;
    for (int N = 0; N < 200; ++N) {
      const int R = Byte(Random), G = Byte(Random), B = Byte(Random);
      Manager().ApplyBaseRGB(255, uint8_t(R), uint8_t(G), uint8_t(B), true);
      const QString Base = QString("base %1,%2,%3: ").arg(R).arg(G).arg(B);
      for (const TTextSlotInfo& Text : TextSlots()) {
        auto Worst = [&](uint32_t C) {
          double W = 21;
          for (const uint32_t* Back : Text.Backgrounds) W = std::min(W, ContrastRatio(C, *Back));
          return W;
        };
        const double Got = Worst(*Text.Slot), Black = Worst(0xFF000000u), White = Worst(0xFFFFFFFFu);
        if (Got >= Text.Floor) continue;
        if (!Dark && Black < Text.Floor && White < Text.Floor && Got == std::max(Black, White)) continue;
        Failures << Base + QString("%1 at %2:1 (black %3, white %4)")
                               .arg(Text.Name)
                               .arg(Got, 0, 'f', 2)
                               .arg(Black, 0, 'f', 2)
                               .arg(White, 0, 'f', 2);
      }
    }
    QVERIFY2(Failures.isEmpty(), qPrintable(Failures.mid(0, 20).join('\n')));
  }

  // Moving text: the shorter way that reaches the floor, along the text's own hue; a text that
  // passes stays exactly as it is, alpha included.
  void readableTextColor_data() {
    QTest::addColumn<uint32_t>("text");
    QTest::addColumn<std::vector<uint32_t>>("backs");
    QTest::addColumn<double>("floor");
    QTest::addColumn<uint32_t>("want");  // 0: any colour that reaches the floor
    QTest::newRow("passes: kept exactly") << 0x80123456u << std::vector<uint32_t>{0xFFFFFFFFu} << 4.5 << 0x80123456u;
    QTest::newRow("no fills: kept") << 0xFFFFFFFEu << std::vector<uint32_t>{} << 4.5 << 0xFFFFFFFEu;
    QTest::newRow("light green on pale green: darker") << 0xFFA4E643u << std::vector<uint32_t>{0xFFDEF6BBu} << 4.5 << 0u;
    QTest::newRow("grey on dark: lighter") << 0xFF606060u << std::vector<uint32_t>{0xFF202020u, 0xFF303030u} << 4.5
                                           << 0u;
    QTest::newRow("disabled floor") << 0xFF9090A0u << std::vector<uint32_t>{0xFFE0E0E0u} << 3.0 << 0u;
    // mid grey fills on both sides of the middle: nothing reaches 4.5, black comes nearest
    QTest::newRow("unreachable: the nearer end") << 0xFF777777u << std::vector<uint32_t>{0xFF707070u, 0xFFA0A0A0u}
                                                 << 4.5 << 0xFF000000u;
  }
  void readableTextColor() {
    QFETCH(uint32_t, text);
    QFETCH(std::vector<uint32_t>, backs);
    QFETCH(double, floor);
    QFETCH(uint32_t, want);
    const uint32_t Got = ReadableTextColor(text, backs, floor);
    if (want != 0) {
      QCOMPARE(Got, want);
      return;
    }
    QCOMPARE(Got >> 24, text >> 24);
    for (const uint32_t B : backs) QVERIFY2(ContrastRatio(Got, B) >= floor, qPrintable(QString::number(Got, 16)));
    // along its own hue and saturation, and no further than needed: one step back fails
    int H0, S0, L0, H1, S1, L1;
    RGBToHSL(PlatformColor(RGBOf(text)[0], RGBOf(text)[1], RGBOf(text)[2]), H0, S0, L0);
    RGBToHSL(PlatformColor(RGBOf(Got)[0], RGBOf(Got)[1], RGBOf(Got)[2]), H1, S1, L1);
    QVERIFY2(std::abs(H1 - H0) <= 2 && std::abs(S1 - S0) <= 3, qPrintable(QString("%1 %2 -> %3 %4").arg(H0).arg(S0).arg(H1).arg(S1)));
    const int Back = L1 < L0 ? L1 + 1 : L1 - 1;
    const TColor Prev = HSLToRGB(H0, S0, Back);
    const uint32_t PrevARGB = 0xFF000000u | (uint32_t(Prev & 0xFF) << 16) | (uint32_t(Prev) & 0xFF00) | ((Prev >> 16) & 0xFF);
    bool PrevPasses = true;
    for (const uint32_t B : backs) PrevPasses = PrevPasses && ContrastRatio(PrevARGB, B) >= floor;
    QVERIFY(!PrevPasses);
  }

  // The adjusted scheme is the derivation with only the failing text slots moved: the start-up
  // scheme's readable captions keep their colours, the pale base's chunk caption (#A4E643 on
  // #DEF6BB) does not.
  void onlyFailingTextMoves_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<TColor>("base");
    QTest::newRow("light start-up") << int(TColorSchemeKind::cskLight) << StartupBaseColor;
    QTest::newRow("light pale green") << int(TColorSchemeKind::cskLight) << PlatformColor(214, 244, 172);
    QTest::newRow("light black") << int(TColorSchemeKind::cskLight) << PlatformColor(0, 0, 0);
    QTest::newRow("dark start-up") << int(TColorSchemeKind::cskDark) << StartupBaseColor;
    QTest::newRow("dark yellow") << int(TColorSchemeKind::cskDark) << PlatformColor(255, 255, 0);
  }
  void onlyFailingTextMoves() {
    QFETCH(int, kind);
    QFETCH(TColor, base);
    const TKindScope Scope{TColorSchemeKind(kind)};
    Manager().ExactDerivation = true;
    Manager().ApplyBaseColor(255, base, true);
    Manager().ExactDerivation = false;
    const std::vector<uint32_t> Exact = Snapshot();
    Manager().ApplyBaseColor(255, base, true);
    const std::vector<uint32_t> Adjusted = Snapshot();
    for (size_t I = 0; I < Exact.size(); ++I) {
      const TColorSlotInfo& S = ColorSlots()[I];
      const auto Text = std::find_if(TextSlots().begin(), TextSlots().end(),
                                      [&](const TTextSlotInfo& T) { return T.Slot == S.Slot; });
      if (Text == TextSlots().end()) {
        QVERIFY2(Adjusted[I] == Exact[I], S.Name);
        continue;
      }
      bool Passed = true;
      for (const uint32_t* B : Text->Backgrounds) Passed = Passed && ContrastRatio(Exact[I], *B) >= Text->Floor;
      if (Passed) QVERIFY2(Adjusted[I] == Exact[I], S.Name);
      else QVERIFY2(Adjusted[I] != Exact[I], S.Name);
    }
    if (base == StartupBaseColor && TColorSchemeKind(kind) == TColorSchemeKind::cskLight) {
      QCOMPARE(clrTabText, Exact[size_t(FindColorSlot("clrTabText") - ColorSlots().data())]);
      QCOMPARE(clrChunkText, Exact[size_t(FindColorSlot("clrChunkText") - ColorSlots().data())]);
      QCOMPARE(clrItemText, Exact[size_t(FindColorSlot("clrItemText") - ColorSlots().data())]);
    }
    if (base == PlatformColor(214, 244, 172)) {
      QCOMPARE(Exact[size_t(FindColorSlot("clrChunkText") - ColorSlots().data())], 0xFFA4E643u);
      QVERIFY(ContrastRatio(clrChunkText, clrChunkCaptionBand2) >= TextContrast);
    }
  }

  // The dark scheme: dark fills, light text, and the accents (hot and pressed faces) in the
  // base's hue instead of the light scheme's fixed yellows, dark enough for light text.
  void darkScheme_data() {
    QTest::addColumn<TColor>("base");
    QTest::newRow("start-up") << StartupBaseColor;
    QTest::newRow("blue") << PlatformColor(40, 90, 200);
    QTest::newRow("yellow") << PlatformColor(250, 220, 20);
    QTest::newRow("white") << PlatformColor(255, 255, 255);
  }
  void darkScheme() {
    QFETCH(TColor, base);
    const TKindScope Scope{TColorSchemeKind::cskDark};
    Manager().ApplyBaseColor(255, base, true);
    for (const uint32_t* Fill : {&clrRibbonBackground, &clrPanelBackground, &clrPanelBodyTop, &clrTabBodyLight,
                                 &clrChunkCaptionBand2, &clrMenuBack, &clrMenuItemBack, &clrTipBackTop, &clrEditBack,
                                 &clrButtonHotFace3, &clrButtonDownFace3})
      QVERIFY2(RelativeLuminance(*Fill) < 0.18, qPrintable(FindSlotName(Fill)));
    for (const uint32_t* Text : {&clrTabText, &clrChunkText, &clrItemText, &clrMenuText, &clrTipText})
      QVERIFY2(RelativeLuminance(*Text) > 0.45, qPrintable(FindSlotName(Text)));
    // the panel is darker than its text, and a hot face lighter than the panel
    QVERIFY(RelativeLuminance(clrButtonHotFace3) > RelativeLuminance(clrPanelBodyMiddle));
    int BH, BS, BL;
    RGBToHSL(base, BH, BS, BL);
    if (BS > 60) {
      for (const uint32_t Accent : {clrButtonHotFace3, clrButtonCheckedFace3, clrTabHotSelectedFill}) {
        int H, S, L;
        RGBToHSL(PlatformColor(RGBOf(Accent)[0], RGBOf(Accent)[1], RGBOf(Accent)[2]), H, S, L);
        const int Apart = std::min(std::abs(H - BH), MaxHue + 1 - std::abs(H - BH));
        QVERIFY2(Apart <= 4, qPrintable(QString("hue %1, base %2").arg(H).arg(BH)));
      }
    }
    // the palette runs from the backgrounds' end to the text's
    QVERIFY(RelativeLuminance(Manager().ColorPalette[0]) < RelativeLuminance(Manager().ColorPalette[27]));
  }

  // The installed hook points at this object, so it is removed before the object goes away.
  void cleanupTestCase() { SetRibbonInvalidator(nullptr); }
};

// Runs with a core application object only, so no display is needed.
QTEST_GUILESS_MAIN(TestColors)
#include "tst_colors.moc"
