// Text fields in chunks: the editor that opens over a field (press, keyboard, key tip), what
// typing, Enter, Escape, Tab and the focus leaving do to the text and the focus, the field's
// look without an editor, its collapse stages, its streamed properties and bad values, and that
// none of it costs a layout pass.
//
// The fixture lays its ribbon out for real: Home holds the chunk Find (Search, Name in the
// second row, the disabled Off in the third) and the chunk View (the large field Zoom); Insert
// holds Pages with the field Title. An edit box below the ribbon stands for the document.
//
// VESK_XCB_TOO

#include <VeskRibbon/Accessibility.h>
#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/FieldEditor.h>
#include <VeskRibbon/FormStream.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/StdCtrls.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonAccessibility.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonDropMenu.h>
#include <VeskRibbon/VeskRibbonEditItems.h>
#include <VeskRibbon/VeskRibbonMetrics.h>

#include <QApplication>
#include <QTimer>
#include <QWheelEvent>
#include <QLineEdit>
#include <QtTest>

using namespace vesk;

namespace {

QString Q(const WideString& S) { return QString::fromStdU16String(S); }
QColor Slot(TARGB S) { return ColorToQColor(ARGBToColor(S)); }

/// Counts the layout passes that measure anything.
class TCountingLayout : public TVeskRibbonMetrics {
  VESK_CLASS(TCountingLayout, TVeskRibbonMetrics)
public:
  using TVeskRibbonMetrics::TVeskRibbonMetrics;
  static inline int Measures = 0;
  void Measure(TRibbonLayoutParts Parts, TCanvas* Canvas) override {
    ++Measures;
    TVeskRibbonMetrics::Measure(Parts, Canvas);
  }
};

class TCountingRibbon : public TVeskRibbon {
  VESK_COMPONENT(TCountingRibbon, TVeskRibbon)
public:
  TVeskRibbonMetricsClass GetRibbonMetricsClass() const override {
    return &CreateRibbonCompanion<TCountingLayout, TVeskRibbonMetrics>;
  }

protected:
  using TVeskRibbon::TVeskRibbon;
};

class Fixture {
public:
  TForm* Form = TForm::Create(nullptr);
  TEdit* Doc = TEdit::Create(Form);
  TCountingRibbon* Ribbon = TCountingRibbon::Create(Form);
  TVeskRibbonEditItem *Search, *Name, *Off, *Zoom, *Title;
  QStringList Trace;

  Fixture() {
    Form->SetBounds(0, 0, 640, 300);
    Ribbon->SetParent(Form);
    Ribbon->SetBounds(0, 0, 600, 115);
    Doc->SetParent(Form);
    Doc->SetBounds(10, 200, 200, 22);
    auto* Home = Add<TVeskRibbonTab>(Ribbon->Tabs(), u"Home");
    Home->SetKeyTag(u"H");
    auto* Find = Add<TVeskRibbonChunk>(Home, u"Find");
    Search = Field(Find, u"Search", u"Search");
    Search->SetKeyTag(u"S");
    Name = Field(Find, u"Name", u"Name");
    Name->SetText(u"Report");
    Name->SetRow(TItemRow::irSecond);
    Off = Field(Find, u"Off", u"Off");
    Off->SetRow(TItemRow::irThird);
    Off->SetEnabled(false);
    auto* View = Add<TVeskRibbonChunk>(Home, u"View");
    Zoom = Field(View, u"Zoom", u"Zoom");
    Zoom->SetLarge(true);
    Zoom->SetText(u"100%");
    auto* Insert = Add<TVeskRibbonTab>(Ribbon->Tabs(), u"Insert");
    Title = Field(Add<TVeskRibbonChunk>(Insert, u"Pages"), u"Title", u"Title");
    Trace.clear();  // the texts set above
    Form->Show();
    Form->activateWindow();
    if (!QTest::qWaitForWindowActive(Form)) qFatal("the test window did not become active");
    FocusDoc();
  }
  ~Fixture() { Form->Free(); }

  void FocusDoc() {
    Doc->Widget()->setFocus(Qt::OtherFocusReason);
    if (!QTest::qWaitFor([this] { return Doc->Focused(); }, 2000)) qFatal("the document did not take the focus");
  }
  QPoint FieldCenter(const TVeskCustomRibbonEditItem* F) const {
    const TRect R = F->FieldRectInWindow();
    return {R.Left + R.Width() / 2, R.Top + R.Height() / 2};
  }
  void Press(const TVeskCustomRibbonEditItem* F) { QTest::mouseClick(Ribbon, Qt::LeftButton, {}, FieldCenter(F)); }
  QLineEdit* EditorOf(const TVeskCustomRibbonEditItem* F) const { return F->Editor() ? F->Editor()->Widget() : nullptr; }
  bool HasFocus(const TVeskCustomRibbonEditItem* F) const {
    return EditorOf(F) && QApplication::focusWidget() == EditorOf(F);
  }
  /// Keys typed where the focus is.
  void Type(const QString& S) { QTest::keyClicks(QApplication::focusWidget(), S); }
  void Key(Qt::Key K, Qt::KeyboardModifiers M = {}) { QTest::keyClick(QApplication::focusWidget(), K, M); }

private:
  template <class T>
  T* Add(TVeskCustomRibbonItem* Parent, const WideString& N) {
    T* I = T::Create(Form);
    I->SetName(N);
    I->SetCaption(N);
    Parent->AddChild(I);
    return I;
  }
  TVeskRibbonEditItem* Field(TVeskCustomRibbonItem* Chunk, const WideString& N, const WideString& Caption) {
    auto* F = Add<TVeskRibbonEditItem>(Chunk, N);
    F->SetCaption(Caption);
    const QString QN = Q(N);
    F->OnChange = [this, QN, F](TObject*) { Trace << QN + " change " + Q(F->Text()); };
    F->OnAcceptText = [this, QN](TObject*, WideString& Text, bool&) { Trace << QN + " accept " + Q(Text); };
    return F;
  }
};

}  // namespace

class TestRibbonFields : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { InitializeRibbonSuite(); }

  void pressOpensEditorAndEnterTakesTheText() {
    Fixture F;
    F.Press(F.Search);
    QVERIFY(F.Search->Editing());
    QVERIFY(F.HasFocus(F.Search));
    // The editor sits inside the field's frame, in the ribbon.
    QLineEdit* E = F.EditorOf(F.Search);
    QCOMPARE(E->parentWidget(), static_cast<QWidget*>(F.Ribbon));
    const TRect R = F.Search->FieldRectInWindow();
    QCOMPARE(E->geometry(), QRect(R.Left + 1, R.Top + 1, R.Width() - 2, R.Height() - 2));
    F.Type("abc");
    QCOMPARE(Q(F.Search->Text()), QString("abc"));
    QCOMPARE(F.Trace, QStringList({"Search change a", "Search change ab", "Search change abc"}));
    F.Trace.clear();
    F.Key(Qt::Key_Return);
    QVERIFY(!F.Search->Editing());
    QCOMPARE(F.Trace, QStringList({"Search accept abc"}));
    QVERIFY(F.Doc->Focused());
    QVERIFY(!E->isVisible());
  }

  void escapePutsTheOldTextBack() {
    Fixture F;
    F.Press(F.Name);
    F.Key(Qt::Key_A, Qt::ControlModifier);
    F.Type("x");
    QCOMPARE(Q(F.Name->Text()), QString("x"));
    F.Key(Qt::Key_Escape);
    QVERIFY(!F.Name->Editing());
    QCOMPARE(Q(F.Name->Text()), QString("Report"));
    QCOMPARE(F.Trace, QStringList({"Name change x", "Name change Report"}));
    QVERIFY(F.Doc->Focused());
  }

  void acceptTextMayChangeOrRefuse_data() {
    QTest::addColumn<int>("Rule");  // 0 takes it, 1 upper-cases it, 2 refuses it
    QTest::addColumn<QString>("Result");
    QTest::newRow("taken") << 0 << "new";
    QTest::newRow("changed") << 1 << "NEW";
    QTest::newRow("refused") << 2 << "Report";
  }
  void acceptTextMayChangeOrRefuse() {
    QFETCH(int, Rule);
    QFETCH(QString, Result);
    Fixture F;
    F.Name->OnAcceptText = [Rule](TObject*, WideString& Text, bool& Accept) {
      if (Rule == 1) Text = Q(Text).toUpper().toStdU16String();
      if (Rule == 2) Accept = false;
    };
    F.Press(F.Name);
    F.Key(Qt::Key_A, Qt::ControlModifier);
    F.Type("new");
    F.Key(Qt::Key_Enter);
    QCOMPARE(Q(F.Name->Text()), Result);
  }

  void focusLeavingTakesTheText() {
    Fixture F;
    F.Press(F.Search);
    F.Type("q");
    F.FocusDoc();
    QVERIFY(!F.Search->Editing());
    QVERIFY(F.Trace.contains("Search accept q"));
    QVERIFY(F.Doc->Focused());  // it stays where it went
  }

  void tabGoesAmongTheFieldsOfTheTab() {
    Fixture F;
    F.Press(F.Search);
    F.Type("s");
    F.Key(Qt::Key_Tab);
    QVERIFY(F.HasFocus(F.Name));
    QVERIFY(!F.Search->Editing());
    QVERIFY(F.Trace.contains("Search accept s"));
    // The disabled field is passed over; the last field goes round to the first.
    F.Key(Qt::Key_Tab);
    QVERIFY(F.HasFocus(F.Zoom));
    F.Key(Qt::Key_Tab);
    QVERIFY(F.HasFocus(F.Search));
    F.Key(Qt::Key_Tab, Qt::ShiftModifier);
    QVERIFY(F.HasFocus(F.Zoom));
    // Enter gives the focus back to where it was before the first field.
    F.Key(Qt::Key_Return);
    QVERIFY(F.Doc->Focused());
    QVERIFY(!F.Title->Editing());
  }

  void maxLengthAndReadOnly() {
    Fixture F;
    F.Search->SetMaxLength(3);
    F.Search->SetText(u"abcdef");
    QCOMPARE(Q(F.Search->Text()), QString("abc"));
    F.Name->SetMaxLength(4);  // cuts what is there
    QCOMPARE(Q(F.Name->Text()), QString("Repo"));
    F.Press(F.Search);
    F.Key(Qt::Key_End);
    F.Type("zz");
    QCOMPARE(Q(F.Search->Text()), QString("abc"));
    F.Key(Qt::Key_Return);
    F.Zoom->SetReadOnly(true);
    F.Press(F.Zoom);
    QVERIFY(F.Zoom->Editing());  // still there to select and copy from
    F.Type("9");
    F.Key(Qt::Key_Return);
    QCOMPARE(Q(F.Zoom->Text()), QString("100%"));
  }

  void keyboardKeyTipAndShortCutOpenTheEditor() {
    Fixture F;
    // The key tip of the field, with the text selected to be typed over.
    F.Name->SetKeyTag(u"N");
    F.Ribbon->NextKeyTipLevel();
    F.Ribbon->HandleKeyTipChar(u'H');
    QCOMPARE(F.Ribbon->KeyTipLevel(), 2);
    F.Ribbon->HandleKeyTipChar(u'N');
    QCOMPARE(F.Ribbon->KeyTipLevel(), 0);
    QVERIFY(F.HasFocus(F.Name));
    QCOMPARE(F.EditorOf(F.Name)->selectedText(), QString("Report"));
    F.Key(Qt::Key_Escape);
    QVERIFY(F.Doc->Focused());
    // Enter on the field focused from the keyboard.
    F.Ribbon->setFocus(Qt::TabFocusReason);
    QVERIFY(QTest::qWaitFor([&] { return F.Ribbon->Focused(); }, 2000));
    QVERIFY(F.Ribbon->SetFocusItem(F.Search));
    QTest::keyClick(F.Ribbon, Qt::Key_Return);
    QVERIFY(F.HasFocus(F.Search));
    F.Key(Qt::Key_Escape);
    // The field's shortcut, typed in the document.
    F.Zoom->SetShortCut(ShortCut('Z', {TShiftStateFlag::ssCtrl}));
    F.Ribbon->SetProcessShortCuts(true);
    F.FocusDoc();
    F.Key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(F.HasFocus(F.Zoom));
    QCOMPARE(F.EditorOf(F.Zoom)->selectedText(), QString("100%"));
  }

  void noLayoutPassForHoverFocusOrTyping() {
    Fixture F;
    F.Ribbon->Relayout();
    const int Before = TCountingLayout::Measures;
    QTest::mouseMove(F.Ribbon, F.FieldCenter(F.Search));
    F.Press(F.Search);
    F.Type("abc");
    F.Key(Qt::Key_Tab);
    F.Type("d");
    F.Key(Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(TCountingLayout::Measures, Before);
  }

  void editorFollowsItsFieldAndClosesWhenItGoes() {
    Fixture F;
    F.Press(F.Zoom);
    const TRect Wide = F.Zoom->FieldRectInWindow();
    // Narrower: the chunks collapse a stage and the large field takes its one-row form.
    F.Ribbon->SetWidth(150);
    QVERIFY(F.Zoom->Editing());
    const TRect Narrow = F.Zoom->FieldRectInWindow();
    QVERIFY(Narrow.Top != Wide.Top);
    QCOMPARE(F.EditorOf(F.Zoom)->geometry().topLeft(), QPoint(Narrow.Left + 1, Narrow.Top + 1));
    F.Type("5");
    // Another tab: the field goes out of view and takes its text.
    F.Ribbon->SetTabIndex(1);
    QVERIFY(!F.Zoom->Editing());
    QVERIFY(F.Trace.contains("Zoom accept 100%5"));
    QVERIFY(!F.EditorOf(F.Zoom)->isVisible());
  }

  void fieldFreedWhileEditing() {
    Fixture F;
    F.Press(F.Search);
    F.Type("a");
    QPointer<QLineEdit> E = F.EditorOf(F.Search);
    F.Search->Free();
    QVERIFY(TVeskCustomRibbonEditItem::EditingItem() == nullptr);
    QVERIFY(!E || !E->isVisible());
    // A handler that frees its field as the text is taken.
    F.Name->OnAcceptText = [&](TObject*, WideString&, bool&) { F.Name->Free(); };
    F.Press(F.Name);
    F.Key(Qt::Key_Return);
    QVERIFY(F.Form->FindComponent(u"Name") == nullptr);
    QCoreApplication::processEvents();
  }

  void fieldLooks() {
    Fixture F;
    F.Search->SetTextHint(u"Find text");
    auto Interior = [&](const TVeskCustomRibbonEditItem* I, int DX) {
      const TRect R = I->FieldRectInWindow();
      return F.Ribbon->grab().toImage().pixelColor(R.Right - 1 - DX, R.Top + 2);
    };
    QCOMPARE(Interior(F.Name, 2), Slot(clrEditBack));
    QCOMPARE(Interior(F.Off, 2), Slot(clrEditBackDisabled));
    QTest::mouseMove(F.Ribbon, F.FieldCenter(F.Name));
    QTRY_COMPARE(Interior(F.Name, 2), Slot(clrEditBackHot));
    // The hint shows greyed in an empty field, and goes once there is text.
    auto Inked = [&](const TVeskCustomRibbonEditItem* I) {
      const QImage Img = F.Ribbon->grab().toImage();
      const TRect R = I->FieldRectInWindow();
      int N = 0;
      for (int X = R.Left + 3; X < R.Right - 3; ++X)
        for (int Y = R.Top + 3; Y < R.Bottom - 3; ++Y) N += Img.pixelColor(X, Y) != Img.pixelColor(R.Right - 3, R.Top + 2);
      return N;
    };
    QVERIFY(Inked(F.Search) > 0);
    F.Search->SetTextHint(u"");
    QCOMPARE(Inked(F.Search), 0);
  }

  void collapseStages_data() {
    QTest::addColumn<bool>("Large");
    QTest::addColumn<int>("First");   // TItemCollapseAction
    QTest::addColumn<int>("Second");
    QTest::addColumn<QString>("Expected");  // per stage: c caption shown, s field shrunk, L large
    QTest::newRow("default") << false << 2 << 1 << "c- -- -s";
    QTest::newRow("large default") << true << 2 << 1 << "cL -- -s";
    QTest::newRow("shrink first") << false << 1 << 0 << "c- cs cs";
    QTest::newRow("none") << false << 0 << 0 << "c- c- c-";
    QTest::newRow("large kept") << true << 0 << 2 << "cL cL --";
  }
  void collapseStages() {
    QFETCH(bool, Large);
    QFETCH(int, First);
    QFETCH(int, Second);
    QFETCH(QString, Expected);
    Fixture F;
    F.Search->SetLarge(Large);
    F.Search->SetOnFirstCollapse(static_cast<TItemCollapseAction>(First));
    F.Search->SetOnSecondCollapse(static_cast<TItemCollapseAction>(Second));
    F.Search->SetEditWidth(120);
    F.Search->SetMinEditWidth(40);
    F.Ribbon->Relayout();
    const auto* M = static_cast<const TVeskRibbonEditMetrics*>(F.Search->Metrics());
    QStringList Got;
    for (int S = 0; S < 3; ++S) {
      const bool Shrunk = M->FieldShrunk(S), LargeForm = M->LargeAt(S), Caption = !M->CaptionHidden(S);
      Got << QString(Caption ? "c" : "-") + (Shrunk ? "s" : LargeForm ? "L" : "-");
      const int Field = Shrunk ? 40 : 120;
      const int W = LargeForm ? std::max(Field, M->CaptionWidth)
                              : Field + (Caption ? M->CaptionWidth + TVeskRibbonEditMetrics::CaptionGap : 0);
      QCOMPARE(M->StageWidth[S], W);
      QCOMPARE(M->StageHeight[S], LargeForm ? 66 : 22);
    }
    QCOMPARE(Got.join(' '), Expected);
  }

  void settersClampBadValues() {
    Fixture F;
    const int Passes = TCountingLayout::Measures;
    F.Search->SetEditWidth(-5);
    QCOMPARE(F.Search->EditWidth(), 0);
    F.Search->SetEditWidth(1 << 30);
    QCOMPARE(F.Search->EditWidth(), int(TVeskCustomRibbonEditItem::MaxEditWidth));
    F.Search->SetMinEditWidth(-1);
    QCOMPARE(F.Search->MinEditWidth(), 0);
    F.Search->SetMaxLength(-3);
    QCOMPARE(F.Search->MaxLength(), 0);
    QVERIFY(TCountingLayout::Measures > Passes);  // the widths lay out again
    // A field of no width still lays out, paints and opens an editor of one pixel.
    F.Search->SetEditWidth(0);
    F.Ribbon->Relayout();
    F.Ribbon->grab();
    QVERIFY(F.Search->BeginEdit());
    F.Search->EndEdit(true);
  }

  void streamedProperties() {
    const std::string Text = R"(object Form1: TForm
  object R: TVeskRibbon
    object T: TVeskRibbonTabs
      object Home: TVeskRibbonTab
        object C: TVeskRibbonChunk
          object Find: TVeskRibbonEditItem
            Caption = 'Find'
            EditWidth = 150
            MaxLength = 20
            MinEditWidth = 60
            OnFirstCollapse = icaNone
            ReadOnly = True
            Text = 'abc'
            TextHint = 'Search'
            OnAcceptText = FindAccept
            OnChange = FindChange
          end
          object Plain: TVeskRibbonEditItem
          end
        end
      end
    end
  end
end
)";
    auto* Form = TForm::Create(nullptr);
    Form->SetRecordsHandlers(true);
    ReadComponentDescription(Text, Form);
    auto* Find = As<TVeskRibbonEditItem>(Form->FindComponent(u"Find"));
    QVERIFY(Find);
    QCOMPARE(Find->EditWidth(), 150);
    QCOMPARE(Find->MinEditWidth(), 60);
    QCOMPARE(Find->MaxLength(), 20);
    QVERIFY(Find->ReadOnly());
    QCOMPARE(Q(Find->Text()), QString("abc"));
    QCOMPARE(Q(Find->TextHint()), QString("Search"));
    QCOMPARE(Find->OnFirstCollapse(), TItemCollapseAction::icaNone);
    QVERIFY(Find->OnAcceptText && Find->OnChange);
    const std::string Written = WriteComponentDescription(Form);
    // A field at its defaults writes nothing but its frame.
    QVERIFY(Written.find("object Plain: TVeskRibbonEditItem\n          end") != std::string::npos);
    Form->Free();
    auto* Again = TForm::Create(nullptr);
    Again->SetRecordsHandlers(true);
    ReadComponentDescription(Written, Again);
    QCOMPARE(WriteComponentDescription(Again), Written);
    Again->Free();
  }

  void badValuesAreRejectedWithTheirLine_data() {
    QTest::addColumn<QString>("Line");
    QTest::addColumn<QString>("Message");
    QTest::newRow("negative width") << "EditWidth = -5" << "EditWidth: -5 is outside 0..4000";
    QTest::newRow("too wide") << "MinEditWidth = 5000" << "MinEditWidth: 5000 is outside 0..4000";
    QTest::newRow("negative length") << "MaxLength = -1" << "MaxLength: -1 is outside";
    QTest::newRow("text as number") << "Text = 12" << "Text";
  }
  void badValuesAreRejectedWithTheirLine() {
    QFETCH(QString, Line);
    QFETCH(QString, Message);
    const std::string Text = "object Form1: TForm\n  object R: TVeskRibbon\n    object T: TVeskRibbonTabs\n"
                             "      object Home: TVeskRibbonTab\n        object C: TVeskRibbonChunk\n"
                             "          object Find: TVeskRibbonEditItem\n            " +
                             Line.toStdString() + "\n          end\n        end\n      end\n    end\n  end\nend\n";
    auto* Form = TForm::Create(nullptr);
    Form->SetRecordsHandlers(true);
    QString Error;
    try {
      ReadComponentDescription(Text, Form);
    } catch (const std::exception& E) {
      Error = QString::fromUtf8(E.what());
    }
    Form->Free();
    QVERIFY2(Error.contains("7") && Error.contains(Message), qPrintable(Error));
  }

  void spinSteps_data() {
    QTest::addColumn<QString>("Keys");  // u d U D (page) w W (wheel away, towards) t=TEXT (typed, Enter)
    QTest::addColumn<QString>("Expected");
    QTest::addColumn<int>("Changes");
    QTest::newRow("up and down") << "u u d" << "11" << 3;
    QTest::newRow("pages") << "U" << "15.5" << 1;
    QTest::newRow("held to the top") << "U U U" << "20" << 2;
    QTest::newRow("held to the bottom") << "D D" << "1" << 2;
    QTest::newRow("wheel") << "w w W" << "11" << 3;
    QTest::newRow("typed with a comma, rounded") << "t=12,25" << "12.3" << 1;
    QTest::newRow("typed past the top") << "t=99" << "20" << 1;
    QTest::newRow("typed no number") << "t=abc" << "10.5" << 0;
    QTest::newRow("typed then stepped") << "T=14 u" << "14.5" << 1;
  }
  void spinSteps() {
    QFETCH(QString, Keys);
    QFETCH(QString, Expected);
    QFETCH(int, Changes);
    Fixture F;
    auto* Spin = TVeskRibbonSpinItem::Create(F.Form);
    Spin->SetName(u"Size");
    Spin->SetCaption(u"Size");
    Spin->SetRow(TItemRow::irThird);
    F.Search->ParentItem()->AddChild(Spin);
    Spin->SetDecimals(1);
    Spin->SetIncrement(0.5);
    Spin->SetMinValue(1);
    Spin->SetMaxValue(20);
    Spin->SetValue(10.5);
    QCOMPARE(Q(Spin->Text()), QString("10.5"));
    int Count = 0;
    Spin->OnChange = [&](TObject*) { ++Count; };
    F.Ribbon->Relayout();
    const QPoint Over = F.FieldCenter(Spin) - QPoint(10, 0);
    for (const QString& K : Keys.split(' ')) {
      if (K == "u" || K == "d" || K == "U" || K == "D") {
        if (!Spin->Editing()) QVERIFY(Spin->BeginEdit());
        F.Key(K == "u" ? Qt::Key_Up : K == "d" ? Qt::Key_Down : K == "U" ? Qt::Key_PageUp : Qt::Key_PageDown);
      } else if (K == "w" || K == "W") {
        QWheelEvent Turn(Over, F.Ribbon->mapToGlobal(Over), {}, {0, K == "w" ? 120 : -120}, Qt::NoButton, {},
                         Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(F.Ribbon, &Turn);
      } else {
        QVERIFY(Spin->BeginEdit());
        F.Key(Qt::Key_A, Qt::ControlModifier);
        F.Type(K.mid(2));
        if (K[0] == 't') F.Key(Qt::Key_Return);
      }
    }
    if (Spin->Editing()) F.Key(Qt::Key_Return);
    QCOMPARE(Q(Spin->Text()), Expected);
    QCOMPARE(Spin->Value(), Expected.toDouble());
    QCOMPARE(Count, Changes);
  }

  void spinButtonStepsAndRepeatsWhileHeld() {
    Fixture F;
    auto* Spin = TVeskRibbonSpinItem::Create(F.Form);
    Spin->SetRow(TItemRow::irThird);
    F.Search->ParentItem()->AddChild(Spin);
    Spin->SetMaxValue(1000);
    F.Ribbon->Relayout();
    const TRect R = Spin->FieldRectInWindow();
    const QPoint Upper(R.Right - 4, R.Top + 4), Lower(R.Right - 4, R.Bottom - 4);
    QTest::mouseClick(F.Ribbon, Qt::LeftButton, {}, Upper);
    QCOMPARE(Spin->Value(), 1.0);
    QVERIFY(!Spin->Editing());  // the button steps; it does not open the editor
    QTest::mouseClick(F.Ribbon, Qt::LeftButton, {}, Lower);
    QTest::mouseClick(F.Ribbon, Qt::LeftButton, {}, Lower);
    QCOMPARE(Spin->Value(), 0.0);  // held to 0 .. 1000
    // Held down, the upper half goes on stepping; released, it stops.
    QTest::mousePress(F.Ribbon, Qt::LeftButton, {}, Upper);
    QTRY_VERIFY_WITH_TIMEOUT(Spin->Value() >= 3, 3000);
    QTest::mouseRelease(F.Ribbon, Qt::LeftButton, {}, Upper);
    const double Released = Spin->Value();
    QTest::qWait(300);
    QCOMPARE(Spin->Value(), Released);
    // Bad values change nothing.
    Spin->SetValue(std::numeric_limits<double>::quiet_NaN());
    Spin->SetIncrement(-1);
    Spin->SetDecimals(99);
    QCOMPARE(Spin->Value(), Released);
    QCOMPARE(Spin->Increment(), 1.0);
    QCOMPARE(Spin->Decimals(), int(TVeskCustomRibbonSpinItem::MaxDecimals));
    Spin->SetValue(1e300);
    QCOMPARE(Spin->Value(), 1000.0);
  }

  void spinStreams() {
    const std::string Text = R"(object Form1: TForm
  object R: TVeskRibbon
    object T: TVeskRibbonTabs
      object Home: TVeskRibbonTab
        object C: TVeskRibbonChunk
          object Size: TVeskRibbonSpinItem
            Decimals = 1
            Increment = 0.5
            MaxValue = 72
            MinValue = 1.0
            Value = -10.25
          end
        end
      end
    end
  end
end
)";
    auto* Form = TForm::Create(nullptr);
    ReadComponentDescription(Text, Form);
    auto* Size = As<TVeskRibbonSpinItem>(Form->FindComponent(u"Size"));
    QVERIFY(Size);
    QCOMPARE(Size->Value(), 1.0);  // held to the range
    QCOMPARE(Size->MaxValue(), 72.0);
    QCOMPARE(Size->Increment(), 0.5);
    const std::string Written = WriteComponentDescription(Form);
    QVERIFY2(Written.find("Value = 1.0\n") != std::string::npos && Written.find("Text =") == std::string::npos &&
                 Written.find("EditWidth") == std::string::npos,
             Written.c_str());
    Form->Free();
    // Numbers with decimals where an integer belongs, and numbers beyond any range.
    for (const auto& [Line, Message] : {std::pair{"EditWidth = 1.5", "expected an integer, found a number with decimals"},
                                        std::pair{"Value = 1000000000000000.5", "out of range"},
                                        std::pair{"Value = 'ten'", "expected a number"},
                                        std::pair{"Decimals = 7", "outside 0..6"}}) {
      std::string Bad = Text;
      Bad.replace(Bad.find("Value = -10.25"), 14, Line);
      auto* Again = TForm::Create(nullptr);
      QString Error;
      try {
        ReadComponentDescription(Bad, Again);
      } catch (const std::exception& E) {
        Error = E.what();
      }
      Again->Free();
      QVERIFY2(Error.startsWith("Line 11:"), qPrintable(Error));
      QVERIFY2(Error.contains(Message), qPrintable(Error));
    }
  }

  /// A combo with four rows in the third row of Find.
  static TVeskRibbonComboItem* AddCombo(Fixture& F, TComboStyle Style) {
    auto* Combo = TVeskRibbonComboItem::Create(F.Form);
    Combo->SetName(u"Fruit");
    Combo->SetCaption(u"Fruit");
    Combo->SetRow(TItemRow::irThird);
    F.Search->ParentItem()->AddChild(Combo);
    Combo->SetItems({u"Apple", u"Banana", u"Cherry", u"Blueberry"});
    Combo->SetStyle(Style);
    Combo->OnChange = [&F](TObject*) { F.Trace << "change"; };
    Combo->OnSelect = [&F, Combo](TObject*) { F.Trace << "select " + Q(Combo->Text()); };
    F.Ribbon->Relayout();
    return Combo;
  }

  /// Runs Open (which drops the combo's list) with Keys typed into the open list.
  static void InList(Fixture& F, const std::function<void()>& Open, const QList<Qt::Key>& Keys) {
    QTimer Start;
    Start.setSingleShot(true);
    bool Ran = false;
    QObject::connect(&Start, &QTimer::timeout, [&] {
      auto* Menu = As<TVeskRibbonDropMenu>(F.Ribbon->DropMenu());
      TTBPopupChain* Chain = Menu ? Menu->ActiveChain() : nullptr;
      if (!Chain) return Start.start(10);
      Ran = QTest::qWaitForWindowExposed(Chain->Windows(0));
      for (Qt::Key K : Keys) QTest::keyClick(Chain->Windows(0), K);
      if (Menu->ActiveChain() && Menu->ActiveChain()->IsOpen()) Menu->ActiveChain()->CloseAll(nullptr);
    });
    Start.start(0);
    Open();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(Ran);
  }

  void comboChoosesFromItsList_data() {
    QTest::addColumn<QList<Qt::Key>>("Keys");
    QTest::addColumn<QString>("Chosen");
    using L = QList<Qt::Key>;
    QTest::newRow("down from the chosen row") << L{Qt::Key_Down, Qt::Key_Return} << "Cherry";
    QTest::newRow("up") << L{Qt::Key_Up, Qt::Key_Return} << "Apple";
    QTest::newRow("end") << L{Qt::Key_End, Qt::Key_Return} << "Blueberry";
    QTest::newRow("home") << L{Qt::Key_Home, Qt::Key_Return} << "Apple";
    QTest::newRow("a letter jumps") << L{Qt::Key_C, Qt::Key_Return} << "Cherry";
    QTest::newRow("again to the next, round") << L{Qt::Key_B, Qt::Key_B, Qt::Key_B, Qt::Key_Return} << "Blueberry";
    QTest::newRow("escape keeps") << L{Qt::Key_Down, Qt::Key_Escape} << "Banana";
  }
  void comboChoosesFromItsList() {
    QFETCH(QList<Qt::Key>, Keys);
    QFETCH(QString, Chosen);
    Fixture F;
    TVeskRibbonComboItem* Combo = AddCombo(F, TComboStyle::csDropDown);
    Combo->SetItemIndex(1);
    QCOMPARE(Q(Combo->Text()), QString("Banana"));
    F.Trace.clear();
    // The drop part at the field's right opens the list.
    const TRect R = Combo->FieldRectInWindow();
    InList(F, [&] { QTest::mouseClick(F.Ribbon, Qt::LeftButton, {}, QPoint(R.Right - 5, R.Top + 10)); }, Keys);
    QCOMPARE(Q(Combo->Text()), Chosen);
    QCOMPARE(Combo->ItemIndex(), QStringList({"Apple", "Banana", "Cherry", "Blueberry"}).indexOf(Chosen));
    QCOMPARE(F.Trace.contains("select " + Chosen), Chosen != "Banana");
    QVERIFY(!Combo->Editing());
  }

  void comboTypingCompletesAndArrowsChoose() {
    Fixture F;
    TVeskRibbonComboItem* Combo = AddCombo(F, TComboStyle::csDropDown);
    QVERIFY(Combo->BeginEdit());
    F.Type("bl");
    // "b" completes to Banana, "bl" to Blueberry (the row's spelling), the completion selected.
    QCOMPARE(F.EditorOf(Combo)->text(), QString("Blueberry"));
    QCOMPARE(F.EditorOf(Combo)->selectedText(), QString("ueberry"));
    QCOMPARE(Combo->ItemIndex(), 3);
    F.Key(Qt::Key_Backspace);  // takes the completion away; no new one
    QCOMPARE(F.EditorOf(Combo)->text(), QString("Bl"));
    QCOMPARE(Combo->ItemIndex(), -1);
    F.Key(Qt::Key_Down);
    QCOMPARE(Q(Combo->Text()), QString("Apple"));
    F.Key(Qt::Key_Down);
    QCOMPARE(Q(Combo->Text()), QString("Banana"));
    QVERIFY(F.Trace.contains("select Banana"));
    F.Key(Qt::Key_Return);
    QCOMPARE(Combo->ItemIndex(), 1);
    // A text of no row is taken as it is; an index outside the rows chooses none.
    Combo->SetText(u"Kiwi");
    QCOMPARE(Combo->ItemIndex(), -1);
    Combo->SetItemIndex(99);
    QCOMPARE(Combo->ItemIndex(), -1);
    QCOMPARE(Q(Combo->Text()), QString("Kiwi"));
    Combo->SetDropDownCount(-4);
    QCOMPARE(Combo->DropDownCount(), 1);
  }

  void listOnlyComboOpensItsListAnywhere() {
    Fixture F;
    TVeskRibbonComboItem* Combo = AddCombo(F, TComboStyle::csDropDownList);
    QVERIFY(!Combo->BeginEdit());  // nothing to type into
    const TRect R = Combo->FieldRectInWindow();
    InList(F, [&] { QTest::mouseClick(F.Ribbon, Qt::LeftButton, {}, QPoint(R.Left + 5, R.Top + 10)); },
           {Qt::Key_C, Qt::Key_Return});
    QCOMPARE(Q(Combo->Text()), QString("Cherry"));
    // Its key tip drops the list too.
    Combo->SetKeyTag(u"F");
    InList(F,
           [&] {
             F.Ribbon->NextKeyTipLevel();
             F.Ribbon->HandleKeyTipChar(u'H');
             F.Ribbon->HandleKeyTipChar(u'F');
           },
           {Qt::Key_Up, Qt::Key_Return});
    QCOMPARE(Q(Combo->Text()), QString("Banana"));
    // Tab passes it over.
    QVERIFY(F.Name->BeginEdit());
    F.Key(Qt::Key_Tab);
    QVERIFY(F.HasFocus(F.Zoom));
  }

  void comboStreams() {
    const std::string Text = R"(object Form1: TForm
  object R: TVeskRibbon
    object T: TVeskRibbonTabs
      object Home: TVeskRibbonTab
        object C: TVeskRibbonChunk
          object Kind: TVeskRibbonComboItem
            DropDownCount = 4
            Items = (
              'One'
              'Two')
            Style = csDropDownList
            Text = 'two'
          end
        end
      end
    end
  end
end
)";
    auto* Form = TForm::Create(nullptr);
    ReadComponentDescription(Text, Form);
    auto* Kind = As<TVeskRibbonComboItem>(Form->FindComponent(u"Kind"));
    QVERIFY(Kind);
    QCOMPARE(Kind->ItemIndex(), 1);  // the text names the row, without regard to case
    QCOMPARE(Kind->Style(), TComboStyle::csDropDownList);
    QCOMPARE(Kind->DropDownCount(), 4);
    const std::string Written = WriteComponentDescription(Form);
    Form->Free();
    auto* Again = TForm::Create(nullptr);
    ReadComponentDescription(Written, Again);
    QCOMPARE(WriteComponentDescription(Again), Written);
    Again->Free();
    std::string Bad = Text;
    Bad.replace(Bad.find("DropDownCount = 4"), 17, "DropDownCount = 0");
    auto* Third = TForm::Create(nullptr);
    QString Error;
    try {
      ReadComponentDescription(Bad, Third);
    } catch (const std::exception& E) {
      Error = E.what();
    }
    Third->Free();
    QVERIFY2(Error.startsWith("Line 7:") && Error.contains("DropDownCount"), qPrintable(Error));
  }

  void fontPickers() {
    Fixture F;
    auto* Name = TVeskRibbonFontNameItem::Create(F.Form);
    auto* Size = TVeskRibbonFontSizeItem::Create(F.Form);
    F.Zoom->ParentItem()->AddChild(Name);
    F.Zoom->ParentItem()->AddChild(Size);
    Size->SetRow(TItemRow::irSecond);
    F.Ribbon->Relayout();
    // The screen's families, sorted; the ones chosen last come first, the latest on top.
    const std::vector<WideString> Fonts = ScreenFontNames();
    QVERIFY(Fonts.size() >= 2);
    QVERIFY(std::is_sorted(Fonts.begin(), Fonts.end(),
                           [](const WideString& A, const WideString& B) { return Q(A).compare(Q(B), Qt::CaseInsensitive) < 0; }));
    Name->PrepareList();
    QCOMPARE(Name->Items().size(), Fonts.size());
    InList(F, [&] { Name->DropList(); }, {Qt::Key_End, Qt::Key_Return});
    QCOMPARE(Q(Name->Text()), Q(Fonts.back()));
    InList(F, [&] { Name->DropList(); }, {Qt::Key_Home, Qt::Key_Down, Qt::Key_Return});
    QCOMPARE(Name->Recent().size(), size_t(2));
    QCOMPARE(Q(Name->Recent()[1]), Q(Fonts.back()));
    Name->PrepareList();
    QCOMPARE(Q(Name->Items()[0]), Q(Name->Text()));
    QCOMPARE(Name->Items().size(), Fonts.size() + 2);
    // Sizes: the usual ones in the list, typed ones rounded to half points, others refused.
    QCOMPARE(Q(Size->Items().front()), QString("8"));
    QCOMPARE(Q(Size->Items().back()), QString("72"));
    QVERIFY(Size->Items().size() > 10);
    Size->SetFontSize(11);
    QCOMPARE(Q(Size->Text()), QString("11"));
    for (const auto& [Typed, Shown] : {std::pair{"10,5", "10.5"}, std::pair{"13.3", "13.5"}, std::pair{"abc", "10.5"},
                                       std::pair{"0", "10.5"}, std::pair{"99999", "10.5"}}) {
      QVERIFY(Size->BeginEdit());
      F.Key(Qt::Key_A, Qt::ControlModifier);
      F.Type(Typed);
      F.Key(Qt::Key_Return);
      QCOMPARE(Q(Size->Text()), QString(Shown));
      if (QString(Shown) == "13.5") Size->SetFontSize(10.5);
    }
    QCOMPARE(Size->FontSize(), 10.5);
    // Neither writes its rows.
    const std::string Written = WriteComponentDescription(F.Form);
    QVERIFY(Written.find("TVeskRibbonFontSizeItem") != std::string::npos);
    QVERIFY(Written.find("Items") == std::string::npos);
  }

  void accessibleAsATextField() {
    Fixture F;
    TAccessibleNode* N = F.Ribbon->Accessible()->NodeOf(F.Name);
    QCOMPARE(N->AccRole(), TAccessibleRole::arEditableText);
    QCOMPARE(Q(N->AccName()), QString("Name"));
    QCOMPARE(Q(N->AccValue()), QString("Report"));
    QVERIFY(N->AccActions().Contains(TAccessibleAction::aaPress));
    N->AccDoAction(TAccessibleAction::aaPress);
    QVERIFY(F.HasFocus(F.Name));
    QVERIFY(N->AccStates().Contains(TAccessibleState::asFocused));
    F.Name->SetReadOnly(true);
    QVERIFY(N->AccStates().Contains(TAccessibleState::asReadOnly));
    auto* Spin = TVeskRibbonSpinItem::Create(F.Form);
    F.Zoom->ParentItem()->AddChild(Spin);
    Spin->SetMaxValue(72);
    Spin->SetMinValue(8);
    TAccessibleNode* S = F.Ribbon->Accessible()->NodeOf(Spin);
    QCOMPARE(S->AccRole(), TAccessibleRole::arSpinBox);
    QCOMPARE(Q(S->AccValue()), QString("8"));
    QCOMPARE(Q(S->AccDescription()), QString("8 to 72"));
    TVeskRibbonComboItem* Combo = AddCombo(F, TComboStyle::csDropDown);
    Combo->SetItemIndex(2);
    TAccessibleNode* C = F.Ribbon->Accessible()->NodeOf(Combo);
    QCOMPARE(C->AccRole(), TAccessibleRole::arComboBox);
    QCOMPARE(Q(C->AccValue()), QString("Cherry"));
    QVERIFY(C->AccStates().Contains(TAccessibleState::asCollapsed));
    QVERIFY(C->AccActions().Contains(TAccessibleAction::aaShowMenu));
  }
};

VESK_IMPLEMENT_CLASS(TCountingLayout, TVeskRibbonMetrics, nullptr)
VESK_IMPLEMENT_COMPONENT(TCountingRibbon, TVeskRibbon, nullptr)

QTEST_MAIN(TestRibbonFields)
#include "tst_ribbonfields.moc"
