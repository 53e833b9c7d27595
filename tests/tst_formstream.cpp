// Form descriptions: reading, writing, round trips and the reader's errors.

#include <VeskRibbon/FormStream.h>
#include "FormStreamFixture.h"

#include <QtTest>

using namespace vesk;
using namespace fixture;

namespace {

/// Frees a root at the end of a test, also when a check fails.
struct TRootGuard {
  // The guard is filled by brace initialisation and may hold null. A copy would free the same root
  // twice, so guards stay local to a test.
  TComponent* Root = nullptr;
  ~TRootGuard() {
    if (Root) Root->Free();
  }
};

// Searches the root's own component list, so a nested object such as Panel2 is found without
// walking through its parents.
template <class T>
T* Find(TComponent* Root, const char16_t* Name) {
  return As<T>(Root->FindComponent(Name));
}

}  // namespace

class TestFormStream : public QObject {
  Q_OBJECT
private slots:
  // The reader looks classes up by name, so they must be registered before the first description
  // is read.
  void initTestCase() { RegisterTestClasses(); }

  // LoadLog is shared by the tests. Qt calls init() before each data row too, so a log never
  // carries over; two reads within one test do add up.
  void init() { LoadLog.clear(); }

  // Runs after the test function has returned, when its guards have freed their roots. Anything
  // still counted was leaked, by the test or by the reader.
  void cleanup() { QCOMPARE(TLive::Count, 0); }

  void readsEveryPropertyKind() {
    TRootGuard G{ReadComponentDescription(FullDescription)};
    auto* Form = As<TTestForm>(G.Root);
    QVERIFY(Form);
    QCOMPARE(Form->Name(), WideString(u"Form1"));
    QCOMPARE(Form->Caption(), WideString(u"Form 'one'"));
    QCOMPARE(Form->Color(), clWindow);
    QCOMPARE(Form->ComponentCount(), 5);  // the root owns every component

    auto* W1 = Find<TTestWidget>(Form, u"W1");
    auto* W2 = Find<TTestWidget>(Form, u"W2");
    QVERIFY(W1 && W2);
    QCOMPARE(W1->Left(), -12);
    QCOMPARE(W1->Tag(), 7);
    QCOMPARE(W1->Visible(), false);
    QCOMPARE(W1->Row(), TTestRow::trThird);
    QVERIFY(W1->Options() == (TTestOptions{TTestOption::toImage, TTestOption::toArrow}));
    QCOMPARE(W1->Caption(), WideString(u"Line\r\ntwo"));
    QCOMPARE(W1->Hint(), WideString());
    QCOMPARE(W1->Color(), 12632193);
    QCOMPARE(W1->Buddy(), W2);    // resolved although W2 comes later
    QCOMPARE(W1->Partner(), W2);
    QCOMPARE(W2->Buddy(), Form);  // the root by its own name
    QVERIFY(W2->Options().Empty());
    QCOMPARE(W1->Tip()->Caption(), WideString(u"Clipboard"));
    QCOMPARE(W1->Tip()->Font()->Height(), -14);
    QCOMPARE(W1->Contexts()->Count(), 2);
    auto* C0 = static_cast<TTestContext*>(W1->Contexts()->Items(0));
    QCOMPARE(C0->Caption(), WideString(u"Header && Footer"));
    QCOMPARE(C0->Color(), clRed);
    QCOMPARE(C0->Widget(), W2);
    QCOMPARE(static_cast<TTestContext*>(W1->Contexts()->Items(1))->Color(), clNone);

    // Children land under their enclosing object, in order.
    auto* Panel1 = Find<TTestPanel>(Form, u"Panel1");
    // Four children against five owned components: Panel2 belongs to the root but sits in Panel1's
    // child list. Ownership and parenthood are separate relations.
    QCOMPARE(Form->Kids.size(), size_t(4));
    QCOMPARE(Form->Kids[0], Panel1);
    QCOMPARE(Form->Kids[1], W1);
    QCOMPARE(Panel1->Kids.size(), size_t(1));
    QCOMPARE(Panel1->Kids[0], Form->FindComponent(u"Panel2"));
    // An object without a name is accepted and keeps an empty one.
    QVERIFY(As<TTestWidget>(Form->Kids[3])->Name().empty());
  }

  void eventsAreBoundToTheRootsHandlers() {
    TRootGuard G{ReadComponentDescription(FullDescription)};
    auto* Form = As<TTestForm>(G.Root);
    auto* W1 = Find<TTestWidget>(Form, u"W1");
    // Events are fired by hand. The handlers live on the form and log the sender, which proves
    // that the reader bound names to methods of the root and not of the widget.
    Form->OnCreate(Form);
    W1->OnClick(W1);
    W1->OnChange(W1, 42);
    QCOMPARE(Form->Calls, (std::vector<std::string>{"FormCreate Form1", "ButtonClick W1", "ValueChanged W1 42"}));
    QCOMPARE(W1->OnClick.MethodName(), WideString(u"ButtonClick"));
  }

  void roundTripGivesTheSameText() {
    TRootGuard G{ReadComponentDescription(FullDescription)};
    const std::string Written = WriteComponentDescription(G.Root);
    // The comparison is exact, so FullDescription has to be in the writer's own form: its
    // indentation, order and spelling of values. A change to the writer's layout needs the same
    // change there.
    QCOMPARE(QString::fromStdString(Written), QString::fromUtf8(FullDescription));
    TRootGuard Again{ReadComponentDescription(Written)};
    QCOMPARE(QString::fromStdString(WriteComponentDescription(Again.Root)), QString::fromStdString(Written));
  }

  void writerLeavesOutDefaults() {
    TRootGuard G{TTestForm::Create(nullptr)};
    G.Root->SetName(u"Form1");
    auto* Form = static_cast<TTestForm*>(G.Root);
    auto* W = TTestWidget::Create(Form);
    W->SetName(u"Plain");
    W->SetParentComponent(Form);
    auto* Changed = TTestWidget::Create(Form);
    Changed->SetName(u"Changed");
    Changed->SetParentComponent(Form);
    Changed->SetLeft(0);  // set, but to its default
    // Of the whole tip just this nested value differs from its default, so it is written as the
    // single path Tip.Font.Name.
    Changed->Tip()->Font()->SetName(u"Arial");
    Changed->SetBuddy(TTestWidget::Create(nullptr));  // not in this description: not written
    auto* Loose = TTestWidget::Create(Form);           // owned by the root, but in no child list
    Loose->SetName(u"Loose");
    // Loose gets no object block because it is in no child list, so the Partner line is left out
    // as well; a reader could not resolve the name.
    Changed->SetPartner(Loose);
    Changed->OnClick = [](TObject*) {};                // no handler name: not written
    static_cast<TTestContext*>(Changed->Contexts()->Add())->SetCaption(u"Only");
    // Plain has nothing but defaults and still gets its object and end lines, since leaving it out
    // would lose the component itself.
    const std::string Expected =
        "object Form1: TTestForm\n"
        "  object Plain: TTestWidget\n"
        "  end\n"
        "  object Changed: TTestWidget\n"
        "    Tip.Font.Name = 'Arial'\n"
        "    Contexts = <\n"
        "      item\n"
        "        Caption = 'Only'\n"
        "      end>\n"
        "  end\n"
        "end\n";
    QCOMPARE(QString::fromStdString(WriteComponentDescription(Form)), QString::fromStdString(Expected));
    // The buddy was created without an owner, so freeing the form does not free it, and cleanup()
    // would count it as alive.
    Changed->Buddy()->Free();
  }

  // Literal is what is read, Value the resulting caption, Written what the writer makes of it.
  // Literal and Written differ where one value has several spellings; an empty Written means that
  // no Caption line is expected.
  void strings_data() {
    QTest::addColumn<QByteArray>("Literal");
    QTest::addColumn<QString>("Value");
    QTest::addColumn<QByteArray>("Written");
    QTest::newRow("empty") << QByteArray("''") << QString() << QByteArray();  // the default: not written
    QTest::newRow("doubled quote") << QByteArray("'it''s'") << QString("it's") << QByteArray("'it''s'");
    // The outer two quotes delimit the string and the inner two stand for one.
    QTest::newRow("only a quote") << QByteArray("''''") << QString("'") << QByteArray("''''");
    QTest::newRow("codes between parts") << QByteArray("'abc'#13#10'def'") << QString("abc\r\ndef")
                                         << QByteArray("'abc'#13#10'def'");
    // The length 3 is given because the value ends in a zero character: tab, x, NUL. Without it
    // fromUtf16 would stop at the NUL and lose it.
    QTest::newRow("leading and trailing codes") << QByteArray("#9'x'#0") << QString::fromUtf16(u"\tx\0", 3)
                                                << QByteArray("#9'x'#0");
    // $41 is 65, the letter A, and comes back quoted; $e9 is 233, outside ASCII, and comes back as
    // a decimal code.
    QTest::newRow("hex code") << QByteArray("#$41#$e9") << QString::fromUtf16(u"A\u00e9") << QByteArray("'A'#233");
    // 128512 is U+1F600, which takes two UTF-16 units. The writer has to join the pair into one
    // code again.
    QTest::newRow("emoji as one code") << QByteArray("'smile '#128512") << QString::fromUtf16(u"smile \U0001F600")
                                       << QByteArray("'smile '#128512");
    // The C++ literal is split before "e" because \x takes as many hex digits as follow and would
    // swallow it. The bytes C3 BC decode to 252 and C3 9F to 223.
    QTest::newRow("raw UTF-8") << QByteArray("'Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80'")
                               << QString::fromUtf16(u"Gr\u00fc\u00dfe \U0001F600")
                               << QByteArray("'Gr'#252#223'e '#128512");
    // A '+' joins string parts across lines; the writer does not keep the break and gives one
    // literal.
    QTest::newRow("continued on the next line") << QByteArray("'first ' +\n    'second'#33")
                                                << QString("first second!") << QByteArray("'first second!'");
    // 55357 is D83D, the first half of a surrogate pair, here without its second half. It must
    // pass through unchanged and not be replaced or refused.
    QTest::newRow("lone surrogate kept") << QByteArray("'a'#55357'b'") << QString::fromUtf16(u"a\xD83D" u"b", 3)
                                         << QByteArray("'a'#55357'b'");
  }

  void strings() {
    QFETCH(QByteArray, Literal);
    QFETCH(QString, Value);
    QFETCH(QByteArray, Written);
    const std::string Text = "object W: TTestWidget\n  Caption = " + Literal.toStdString() + "\nend\n";
    TRootGuard G{ReadComponentDescription(Text)};
    auto* W = As<TTestWidget>(G.Root);
    QCOMPARE(QString::fromStdU16String(W->Caption()), Value);
    // Leaving the Caption line out is correct for an empty caption, because reading the object
    // without it gives the same value.
    const std::string Expected =
        Written.isEmpty() ? "object W: TTestWidget\nend\n"
                          : "object W: TTestWidget\n  Caption = " + Written.toStdString() + "\nend\n";
    const std::string Out = WriteComponentDescription(W);
    QCOMPARE(QString::fromStdString(Out), QString::fromStdString(Expected));
    // Reads the writer's own output, so that a spelling which differs from Literal is still proved
    // to mean the same string.
    TRootGuard Again{ReadComponentDescription(Out)};
    QCOMPARE(As<TTestWidget>(Again.Root)->Caption(), W->Caption());
  }

  // A row sets one property and lists the default of the other, Left 0 or Color clBtnFace, which
  // also shows that the other was not touched.
  void numbersAndIdentifiers_data() {
    QTest::addColumn<QByteArray>("Line");
    QTest::addColumn<int>("Left");
    QTest::addColumn<int>("Color");
    QTest::newRow("largest") << QByteArray("Left = 2147483647") << 2147483647 << clBtnFace;
    QTest::newRow("smallest") << QByteArray("Left = -2147483648") << int(INT32_MIN) << clBtnFace;
    QTest::newRow("hex") << QByteArray("Left = $7F") << 127 << clBtnFace;
    // Eight hex digits are taken as a 32-bit pattern, so $FFFFFFFF becomes -1, whereas a decimal
    // number must fit the signed range.
    QTest::newRow("hex bit pattern") << QByteArray("Left = $FFFFFFFF") << -1 << clBtnFace;
    // The sign applies to the hex value: -$10 is -16.
    QTest::newRow("negative hex") << QByteArray("Left = -$10") << -16 << clBtnFace;
    QTest::newRow("colour by name, any case") << QByteArray("Color = CLRED") << 0 << clRed;
    QTest::newRow("colour as integer") << QByteArray("Color = $00C0FFEE") << 0 << 0xC0FFEE;
    // $FF000005 is 4278190085, above the largest int; less 2^32 it is -16777211, which has to
    // equal clWindow.
    QTest::newRow("system colour as hex") << QByteArray("Color = $FF000005") << 0 << clWindow;
  }

  void numbersAndIdentifiers() {
    QFETCH(QByteArray, Line);
    QFETCH(int, Left);
    QFETCH(int, Color);
    // There is no line break after the last end, so the end of the text must also finish that
    // word.
    TRootGuard G{ReadComponentDescription("object W: TTestWidget\n  " + Line.toStdString() + "\nend")};
    auto* W = As<TTestWidget>(G.Root);
    QCOMPARE(W->Left(), Left);
    QCOMPARE(W->Color(), Color);
  }

  void keywordsAndNamesIgnoreCase() {
    // Keywords, the class, properties, enum and set members, a component reference and a handler
    // are all spelled in another case than declared.
    TRootGuard G{ReadComponentDescription(
        "OBJECT Form1: ttestform\n"
        "  Object W: TTestWidget\n"
        "    visible = false\n"
        "    row = TRSECOND\n"
        "    options = [TOARROW]\n"
        "    buddy = form1\n"
        "    onclick = buttonclick\n"
        "  END\n"
        "End")};
    auto* W = Find<TTestWidget>(G.Root, u"W");
    QVERIFY(W);
    QCOMPARE(W->Visible(), false);
    QCOMPARE(W->Row(), TTestRow::trSecond);
    QVERIFY(W->Options() == TTestOptions{TTestOption::toArrow});
    // "form1" has to find the root named Form1; references ignore case like the rest.
    QCOMPARE(W->Buddy(), G.Root);
  }

  void collectionsAreReplacedWhenReadAgain() {
    // The first list names a component that does not exist; the second list replaces it,
    // so that reference must be forgotten with its item.
    TRootGuard G{ReadComponentDescription(
        "object Form1: TTestForm\n"
        "  object W: TTestWidget\n"
        "    Contexts = <\n"
        "      item\n"
        "        Widget = Ghost\n"
        "      end>\n"
        "    Contexts = <\n"
        "      item Caption = 'a' end\n"
        "      item Caption = 'b' Widget = W end>\n"
        "    Tip.Width = 5\n"
        "  end\n"
        "end")};
    auto* W = Find<TTestWidget>(G.Root, u"W");
    // Two and not three: the second list replaces the first item instead of adding to it. That the
    // read succeeds at all shows that the pending reference to Ghost went with the item.
    QCOMPARE(W->Contexts()->Count(), 2);
    // An item may refer to the very component that holds it.
    QCOMPARE(static_cast<TTestContext*>(W->Contexts()->Items(1))->Widget(), W);
    TRootGuard Empty{ReadComponentDescription("object W: TTestWidget\n  Contexts = <>\nend")};
    QCOMPARE(As<TTestWidget>(Empty.Root)->Contexts()->Count(), 0);
  }

  void loadedRunsRootFirstInCreationOrder() {
    TRootGuard G{ReadComponentDescription(FullDescription)};
    // The root and its five components. Panel2 comes before W1 because a nested object is created
    // before its parent's next sibling, and the unnamed widget logs an empty string.
    QCOMPARE(LoadLog, (std::vector<std::string>{"Form1", "Panel1", "Panel2", "W1", "W2", ""}));
    // The loading state must be cleared everywhere once the read is over, not just on the root.
    for (int I = 0; I < G.Root->ComponentCount(); ++I) QVERIFY(!G.Root->Components(I)->IsLoading());
    QVERIFY(!G.Root->IsLoading());
  }

  void readsIntoAGivenRoot() {
    TRootGuard G{TTestForm::Create(nullptr)};
    auto* Form = static_cast<TTestForm*>(G.Root);
    // A description for a base class fits a descendant.
    QCOMPARE(ReadComponentDescription("object Main: TTestContainer\n  object W: TTestWidget\n  end\nend", Form),
             Form);
    QCOMPARE(Form->Name(), WideString(u"Main"));
    QCOMPARE(Form->ComponentCount(), 1);
    QCOMPARE(LoadLog, (std::vector<std::string>{"Main", "W"}));

    // A failed read frees what it made and leaves the root as it was, apart from properties.
    try {
      // The form still holds W from the first read. A is complete and B is under way when the read
      // fails, and both must disappear again.
      ReadComponentDescription(
          "object Main: TTestForm\n"
          "  Caption = 'set'\n"
          "  object A: TTestWidget\n"
          "  end\n"
          "  object B: TTestWidget\n"
          "    Buddy = Nobody\n"
          "  end\n"
          "end",
          Form);
      QFAIL("no error");
    } catch (const EReadError& E) {
      QCOMPARE(E.Line(), 6);
    }
    // The one component and the one child left are W from the first read.
    QCOMPARE(Form->ComponentCount(), 1);
    QCOMPARE(Form->Kids.size(), size_t(1));
    QVERIFY(!Form->IsLoading());
    // Properties are not rolled back: the caption set before the failure stays.
    QCOMPARE(Form->Caption(), WideString(u"set"));

    try {
      // TTestWidget is not an ancestor of TTestForm, so the root is refused on its first line.
      ReadComponentDescription("object Main: TTestWidget\nend", Form);
      QFAIL("no error");
    } catch (const EReadError& E) {
      QCOMPARE(E.LineMessage(), WideString(u"Line 1: Class TTestWidget does not match the root's class TTestForm"));
    }
  }

  void errorCarriesLineColumnAndText() {
    try {
      ReadComponentDescription("object W: TTestWidget\n  Left = 1\n  Row =   trNone\nend");
      QFAIL("no error");
    } catch (const EReadError& E) {
      QCOMPARE(E.Line(), 3);
      // Columns count from 1 and point at the value: two spaces, "Row =" in columns 3 to 7, three
      // spaces, then trNone at 11.
      QCOMPARE(E.Column(), 11);
      QCOMPARE(E.Message(),
               WideString(u"Invalid property value for Row: expected one of trFirst, trSecond, trThird, found 'trNone'"));
      // Message() is the bare text, LineMessage() puts the line in front, and what() is that same
      // line message in UTF-8.
      QCOMPARE(QString::fromUtf8(E.what()), QString::fromStdU16String(E.LineMessage()));
      QVERIFY(QString::fromUtf8(E.what()).startsWith("Line 3: Invalid property value for Row"));
    }
  }

  void lineEndsCountAlike_data() {
    QTest::addColumn<QByteArray>("End");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR") << QByteArray("\r");
    QTest::newRow("CR LF") << QByteArray("\r\n");
  }

  // Every line break counts once, whichever system saved the file, also inside binary data.
  void lineEndsCountAlike() {
    QFETCH(QByteArray, End);
    const QByteArray Text = QByteArray("object W: TTestWidget|  Left = 1||  Hint = 'h'|  Caption = 'a'|  Tip.Font.Size = 1|end")
                                .replace('|', End);
    const QByteArray InBinary = QByteArray("object W: TTestWidget|  Caption = {|    0102|    03}|  Left 5|end").replace('|', End);
    for (const auto& [Description, Line, Column] : {std::tuple{Text, 6, 3}, std::tuple{InBinary, 5, 8}}) {
      try {
        ReadComponentDescription(Description.toStdString())->Free();
        QFAIL("no error");
      } catch (const EReadError& E) {
        QCOMPARE(E.Line(), Line);
        QCOMPARE(E.Column(), Column);
      }
    }
  }

  void malformed_data() {
    QTest::addColumn<QByteArray>("Text");
    QTest::addColumn<int>("Line");
    QTest::addColumn<QString>("Message");
    // Keeps a case to its name, text, line and bare message. The "Line n: " prefix is added by
    // malformed(), so it does not belong in these strings.
    auto Row = [](const char* Name, const char* Text, int Line, const char* Message) {
      QTest::newRow(Name) << QByteArray(Text) << Line << QString::fromUtf8(Message);
    };
    // Syntax.
    Row("empty text", "", 1, "Syntax error: expected 'object', found end of text");
    Row("not an object", "thing W: TTestWidget\nend", 1, "Syntax error: expected 'object', found 'thing'");
    Row("missing class", "object W:\nend", 2, "Syntax error: expected a class name, found 'end'");
    Row("missing '='", "object W: TTestWidget\n  Left 5\nend", 2, "Syntax error: expected '=' after 'Left', found number 5");
    Row("missing value", "object W: TTestWidget\n  Left =\nend", 3, "Syntax error: expected a value, found 'end'");
    Row("bad symbol", "object W: TTestWidget\n  Left = @\nend", 2, "Syntax error: expected a value, found '@'");
    // Outside strings the text is scanned byte by byte, so the message shows the first byte of the
    // two-byte character.
    Row("bad character", "object W: TTestWidget\n  \xC3\xA9 = 1\nend", 2, "Syntax error: unexpected character $C3");
    // A quoted part cannot run over a line break; the error stays on the line where the string
    // began.
    Row("unterminated string", "object W: TTestWidget\n  Caption = 'abc\nend", 2, "Unterminated string");
    Row("string cut by end of text", "object W: TTestWidget\n  Caption = 'abc", 2, "Unterminated string");
    Row("'#' without code", "object W: TTestWidget\n  Caption = 'a'#\nend", 2,
        "Syntax error: expected a character code after '#'");
    // 1114112 is $110000, one past the last Unicode code point.
    Row("code past Unicode", "object W: TTestWidget\n  Caption = #1114112\nend", 2,
        "Character code out of range (the largest is #1114111)");
    // C3 announces a second byte in the range 80 to BF, and '(' is not one.
    Row("invalid UTF-8", "object W: TTestWidget\n  Caption = 'a\xC3('\nend", 2, "Invalid UTF-8 in string");
    // These bytes would decode to D800. UTF-8 does not allow surrogates, although one given as a #
    // code is accepted.
    Row("encoded surrogate", "object W: TTestWidget\n  Caption = '\xED\xA0\x80'\nend", 2, "Invalid UTF-8 in string");
    Row("'+' without string", "object W: TTestWidget\n  Caption = 'a' +\nend", 3,
        "Syntax error: expected a string after '+', found 'end'");
    // The single end closes W in spite of the indentation, so Form1 is the object left open. The
    // message names the line where it began, since the end of the text says little about the
    // cause.
    Row("missing end", "object Form1: TTestForm\n  object W: TTestWidget\n  Left = 1\nend", 4,
        "Missing 'end' of object Form1 begun on line 1");
    Row("extra end", "object Form1: TTestForm\nend\nend", 3, "Text after the end of the root object: found 'end'");
    Row("second root", "object A: TTestForm\nend\nobject B: TTestForm\nend", 3,
        "Text after the end of the root object: found 'object'");
    // This order lets the reader apply an object's own properties before any child reaches it.
    Row("property after child", "object F: TTestForm\n  object W: TTestWidget\n  end\n  Caption = 'x'\nend", 4,
        "Property 'Caption' after a child object; properties come first");
    Row("set without ']'", "object W: TTestWidget\n  Options = [toImage toArrow]\nend", 2,
        "Syntax error: expected ',' or ']', found 'toArrow'");
    Row("collection without '>'", "object W: TTestWidget\n  Contexts = <\n    item\n    end\nend", 5,
        "Syntax error: expected 'item' or '>', found 'end'");
    Row("item without end", "object W: TTestWidget\n  Contexts = <\n    item\n      Caption = 'x'\n", 5,
        "Missing 'end' of the collection item begun on line 3");
    Row("object in an item", "object W: TTestWidget\n  Contexts = < item\n    object X: TTestWidget\n", 3,
        "Syntax error: expected a property or 'end', found 'object'");
    // Numbers.
    Row("above 32 bits", "object W: TTestWidget\n  Left = 2147483648\nend", 2,
        "Integer value '2147483648' is out of the 32-bit range");
    Row("below 32 bits", "object W: TTestWidget\n  Left = -2147483649\nend", 2,
        "Integer value '-2147483649' is out of the 32-bit range");
    // 2^32, the first hex value that no longer fits the 32-bit pattern.
    Row("hex above 32 bits", "object W: TTestWidget\n  Left = $100000000\nend", 2,
        "Integer value '$100000000' is out of the 32-bit range");
    // Too large for 64 bits as well, so a range check made after converting to a wider integer
    // would not be enough.
    Row("huge number", "object W: TTestWidget\n  Left = 99999999999999999999999999\nend", 2,
        "Integer value '99999999999999999999999999' is out of the 32-bit range");
    // Classes and names.
    Row("unknown root class", "object W: TFoo\nend", 1, "Class TFoo not found");
    Row("unknown child class", "object F: TTestForm\n  object W: TFoo\n  end\nend", 2, "Class TFoo not found");
    // TTestTip is known to the reader, hence a message of its own instead of "not found".
    Row("not a component class", "object F: TTestForm\n  object T: TTestTip\n  end\nend", 2,
        "Class TTestTip is not a component class");
    // w collides with W because component names are compared without regard to case. The message
    // keeps the spelling of the text.
    Row("duplicate name", "object F: TTestForm\n  object W: TTestWidget\n  end\n  object w: TTestWidget\n  end\nend", 4,
        "A component named w already exists");
    // The root's name is in the same name space as its components; otherwise a reference to F
    // would be ambiguous.
    Row("child named like the root", "object F: TTestForm\n  object F: TTestWidget\n  end\nend", 2,
        "A component named F already exists");
    // A dotted name is scanned as one word, which property paths need, and is then refused as the
    // name of an object.
    Row("dotted name", "object F: TTestForm\n  object A.B: TTestWidget\n  end\nend", 2,
        "Syntax error: expected a component name or class name, found 'A.B'");
    // Properties.
    Row("unknown property", "object W: TTestWidget\n  Lefty = 1\nend", 2, "Property Lefty does not exist in TTestWidget");
    Row("unknown sub-property", "object W: TTestWidget\n  Tip.Font.Size = 1\nend", 2,
        "Property Size does not exist in TTestFont");
    Row("path through a simple property", "object W: TTestWidget\n  Left.X = 1\nend", 2,
        "Property Left has no sub-properties");
    Row("string for an integer", "object W: TTestWidget\n  Left = '1'\nend", 2,
        "Invalid property value for Left: expected an integer, found a string");
    Row("integer for a Boolean", "object W: TTestWidget\n  Visible = 1\nend", 2,
        "Invalid property value for Visible: expected True or False, found an integer");
    Row("unknown set member", "object W: TTestWidget\n  Options = [toImage, toSound]\nend", 2,
        "Invalid property value for Options: 'toSound' is not a member of TTestOption");
    Row("identifier for a set", "object W: TTestWidget\n  Options = toImage\nend", 2,
        "Invalid property value for Options: expected a set [...] of TTestOption, found 'toImage'");
    Row("unknown colour", "object W: TTestWidget\n  Color = clPlaid\nend", 2,
        "Invalid property value for Color: expected a colour name or an integer, found 'clPlaid'");
    Row("integer for a string", "object W: TTestWidget\n  Caption = 5\nend", 2,
        "Invalid property value for Caption: expected a string, found an integer");
    Row("value for a sub-object", "object W: TTestWidget\n  Tip = 'x'\nend", 2,
        "Invalid property value for Tip: expected its properties as Tip.<name> lines, found a string");
    Row("set for a collection", "object W: TTestWidget\n  Contexts = []\nend", 2,
        "Invalid property value for Contexts: expected a collection < item ... end >, found a set");
    Row("read-only property", "object W: TTestWidget\n  Count = 2\nend", 2, "Property Count is read-only");
    // The exception thrown by the setter keeps its text and gains the line of the property that
    // caused it.
    Row("setter refuses", "object W: TTestWidget\n  Left = 1\n  Tag = -1\nend", 3, "Tag must not be negative");
    Row("unknown item property", "object W: TTestWidget\n  Contexts = <\n    item\n      Colour = clRed\n    end>\nend", 4,
        "Property Colour does not exist in TTestContext");
    // References and handlers.
    Row("unknown reference", "object F: TTestForm\n  object W: TTestWidget\n    Buddy = Nobody\n  end\nend", 3,
        "Invalid property value for Buddy: no component named Nobody");
    // Partner takes a TTestWidget, so the form is refused here, while Buddy does accept a form.
    Row("reference of the wrong class", "object F: TTestForm\n  object W: TTestWidget\n    Partner = F\n  end\nend", 3,
        "Invalid property value for Partner: F is a TTestForm, expected a TTestWidget");
    Row("unknown reference in an item",
        "object F: TTestForm\n  object W: TTestWidget\n    Contexts = <\n      item\n        Widget = X\n      end>\n  end\nend",
        5, "Invalid property value for Widget: no component named X");
    Row("unknown handler", "object F: TTestForm\n  object W: TTestWidget\n    OnClick = Nowhere\n  end\nend", 3,
        "Invalid property value: no handler named Nowhere");
    // OnChange also passes an integer, which ButtonClick does not take. The name exists, so the
    // error is about the arguments.
    Row("handler of another signature", "object F: TTestForm\n  object W: TTestWidget\n    OnChange = ButtonClick\n  end\nend",
        3, "Handler ButtonClick does not take this event's arguments");
    Row("string for a handler", "object F: TTestForm\n  OnCreate = 'FormCreate'\nend", 2,
        "Invalid property value for OnCreate: expected a handler name, found a string");
    // The tree's own errors keep their text.
    Row("child refused",
        "object F: TTestForm\n  object P: TTestPanel\n    Strict = True\n    object W: TTestWidget\n    end\n  end\nend", 4,
        "This item only accepts TTestPanel descendents!");
    // A plain widget has no place for children. The reader has to notice that W2 was not attached
    // and must not leave it behind silently.
    Row("child left unattached", "object F: TTestForm\n  object W1: TTestWidget\n    object W2: TTestWidget\n    end\n  end\nend",
        3, "W1 does not accept W2 as a child");
    Row("object freed by its own property",
        "object F: TTestForm\n  object R: TTestReaper\n    FreeSelf = True\n    Victim = F\n  end\nend", 4,
        "The object was destroyed while it was read");
    // Loaded runs after the text has been read, so the error is given the line where the object
    // begins.
    Row("Loaded fails", "object F: TTestForm\n  object W: TTestWidget\n    FailOnLoad = True\n  end\nend", 2,
        "Widget W refused to load");
  }

  void componentsFreedWhileReading() {
    // A reference set early frees a component whose own references are still waiting: they
    // are dropped, and its Loaded does not run.
    {
      // Victim has to wait until W1 exists. References are then set in text order, so W1 is freed
      // before its own Buddy is due, and the log has no entry for W1.
      TRootGuard G{ReadComponentDescription("object F: TTestForm\n"
                                            "  object R: TTestReaper\n"
                                            "    Victim = W1\n"
                                            "  end\n"
                                            "  object W1: TTestWidget\n"
                                            "    Buddy = W2\n"
                                            "  end\n"
                                            "  object W2: TTestWidget\n"
                                            "  end\n"
                                            "end")};
      QCOMPARE(G.Root->FindComponent(u"W1"), nullptr);
      QVERIFY(G.Root->FindComponent(u"W2"));
      QCOMPARE(LoadLog, (std::vector<std::string>{"F", "R", "W2"}));
    }
    // A component the reader did not make, freed after a reference found it, is not found
    // again by a later reference to the same name.
    TRootGuard G{TTestForm::Create(nullptr)};
    // Owned by the root but made before the read, so the reader does not have it among the
    // components it created.
    TTestWidget::Create(G.Root)->SetName(u"Pre");
    try {
      ReadComponentDescription("object F: TTestForm\n"
                               "  object W1: TTestWidget\n"
                               "    Buddy = Pre\n"
                               "  end\n"
                               "  object R: TTestReaper\n"
                               "    Victim = Pre\n"
                               "  end\n"
                               "  object W2: TTestWidget\n"
                               "    Buddy = Pre\n"
                               "  end\n"
                               "end",
                               G.Root);
      QFAIL("no error");
    } catch (const EReadError& E) {
      QCOMPARE(E.LineMessage(), WideString(u"Line 9: Invalid property value for Buddy: no component named Pre"));
    }
    // Pre was freed by the reaper, and the failed read took back W1, R and W2.
    QCOMPARE(G.Root->ComponentCount(), 0);
  }

  void malformed() {
    QFETCH(QByteArray, Text);
    QFETCH(int, Line);
    QFETCH(QString, Message);
    try {
      TComponent* Root = ReadComponentDescription(Text.toStdString());
      // Frees a root that was read against expectation, so that the failure is reported as "no
      // error" and not as a leak as well.
      Root->Free();
      QFAIL("no error");
    } catch (const EReadError& E) {
      QCOMPARE(QString::fromStdU16String(E.Message()), Message);
      QCOMPARE(E.Line(), Line);
      QCOMPARE(QString::fromStdU16String(E.LineMessage()), QString("Line %1: %2").arg(Line).arg(Message));
    }
    // cleanup() checks that everything the reader made is gone.
  }

  void deepNestingIsAnErrorNotACrash() {
    std::string Text;
    // Must exceed MaxDescriptionDepth, which the message below gives as 256.
    const int Depth = 300;
    for (int I = 0; I < Depth; ++I) Text += "object P" + std::to_string(I) + ": TTestPanel\n";
    for (int I = 0; I < Depth; ++I) Text += "end\n";
    try {
      ReadComponentDescription(Text)->Free();
      QFAIL("no error");
    } catch (const EReadError& E) {
      QCOMPARE(E.Line(), MaxDescriptionDepth + 1);
      QCOMPARE(E.Message(), WideString(u"Nesting deeper than 256 levels"));
    }
    // The deepest accepted nesting reads and writes back unchanged.
    std::string Deepest;
    // Indented by two spaces a level as the writer does it, because the output is compared with
    // this text character by character.
    for (int I = 0; I < MaxDescriptionDepth; ++I)
      Deepest += std::string(2 * I, ' ') + "object P" + std::to_string(I) + ": TTestPanel\n";
    // The test runs before the decrement, so the body sees MaxDescriptionDepth - 1 down to 0 and
    // the innermost end comes first.
    for (int I = MaxDescriptionDepth; I-- > 0;) Deepest += std::string(2 * I, ' ') + "end\n";
    TRootGuard G{ReadComponentDescription(Deepest)};
    QCOMPARE(QString::fromStdString(WriteComponentDescription(G.Root)), QString::fromStdString(Deepest));
  }

  void writerRefusesWhatCannotBeReadBack() {
    TRootGuard G{TTestWidget::Create(nullptr)};
    auto* W = static_cast<TTestWidget*>(G.Root);
    // No member of TTestRow has the value 7, so there is no name to write, and a bare number would
    // not be readable for this property.
    W->SetRow(static_cast<TTestRow>(7));
    QVERIFY_THROWS_EXCEPTION(Exception, WriteComponentDescription(W));
    // Made valid again, so that the second exception can come from Options alone.
    W->SetRow(TTestRow::trFirst);
    W->SetOptions(TTestOptions::FromBits(1u << 5));
    QVERIFY_THROWS_EXCEPTION(Exception, WriteComponentDescription(W));
  }
};

// Needs no display: the tests run with a plain QCoreApplication.
QTEST_GUILESS_MAIN(TestFormStream)
#include "tst_formstream.moc"
