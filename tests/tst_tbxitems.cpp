// Menu items: the tree's rules, change requests, radio groups, linked sources, and streaming of
// every item class (and of string lists) in form descriptions.

#include <VeskRibbon/FormStream.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/StrList.h>
#include <VeskRibbon/TBXItems.h>
#include <VeskRibbon/TBXPopup.h>
#include <VeskRibbon/VeskRibbon.h>

#include <QtTest>

using namespace vesk;

namespace {

QString Q(const WideString& S) { return QString::fromStdU16String(S); }

// Records what an item tells the views of its children.
struct TRecorder : ITBItemObserver {
  // Calls keeps the notifications in the order they arrive, so a test can compare the whole
  // sequence at once.
  QStringList Calls;
  void ItemNotification(TTBCustomItem*, TTBItemChange Change, TTBCustomItem* Item) override {
    // The table is indexed by the integer value of TTBItemChange, so its order must follow the
    // enumerators. One added in the middle would shift the names, and one past the sixth would
    // read beyond the table.
    static const char* Names[] = {"inserted", "deleting", "invalidate", "resize", "structure", "destroying"};
    // A notification may come without an item and is then recorded with "-". The name is read
    // during the call, while an item being deleted can still give it.
    Calls << QString("%1 %2").arg(Names[static_cast<int>(Change)], Item ? Q(Item->Name()) : QString("-"));
  }
};

// A host for views that are not on screen.
struct THost : ITBViewHost {
  TCanvas Canvas;
  int Resizes = 0;
  void HostInvalidate(const TRect&) override {}
  void HostResize() override { ++Resizes; }
  TPoint HostClientToScreen(TPoint P) const override { return P; }
  // HostCanvas is const but hands out a pointer that can be drawn on, hence the cast. It is well
  // defined as long as the THost object itself is not declared const, as in the test below.
  TCanvas* HostCanvas() const override { return const_cast<TCanvas*>(&Canvas); }
};

// A component with a string list, for the description format.
class TListHolder : public TComponent {
  VESK_COMPONENT(TListHolder, TComponent)
public:
  TStringList* Lines() const { return FLines.get(); }

protected:
  using TComponent::TComponent;

private:
  // The inherited constructors leave this member to its initializer, so a holder has its list from
  // construction on and Lines() does not return null.
  std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>(this);
};
void DefineListHolder(TPropList& L) {
  // The list is published as a sub-object through its getter, which is why the descriptions below
  // address its contents as Lines.Strings.
  TPropBuilder<TListHolder>(L).Inherit(TComponent::StaticClass()).Sub("Lines", &TListHolder::Lines);
}
VESK_IMPLEMENT_COMPONENT(TListHolder, TComponent, DefineListHolder)

template <class T>
T* Make(TComponent* Owner, const char16_t* Name, TTBCustomItem* Parent = nullptr) {
  // Owner and Parent are separate relations: Owner decides who frees the item, Parent where it
  // stands in the menu tree. Without a Parent the item is owned but in no tree.
  T* Item = T::Create(Owner);
  // The name is set before Add, so an observer of the parent already sees it in the "inserted"
  // call.
  Item->SetName(Name);
  if (Parent) Parent->Add(Item);
  return Item;
}

}  // namespace

class TstTbxItems : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    InitializeRibbonSuite();
    // stringLists reads "object H: TListHolder" without passing a root, so the reader has to find
    // this class by its name.
    RegisterClass(TListHolder::StaticClass());
  }

  void treeRefusesCycles() {
    TComponent* Form = TComponent::Create(nullptr);
    auto* A = Make<TTBXSubmenuItem>(Form, u"A");
    auto* B = Make<TTBXSubmenuItem>(Form, u"B", A);
    auto* C = Make<TTBXItem>(Form, u"C", B);
    // Turns a refusal into its message. An empty string means that nothing was thrown, so a call
    // wrongly accepted fails the comparison.
    auto Refused = [](auto&& Fn) {
      try {
        Fn();
      } catch (const Exception& E) {
        return Q(E.Message());
      }
      return QString();
    };
    QCOMPARE(Refused([&] { A->Add(A); }), QString("Cannot add item A to itself or to one of its own children"));
    // C stands two levels below A, so the check has to look through all the ancestors and not just
    // at the direct parent.
    QCOMPARE(Refused([&] { C->Add(A); }), QString("Cannot add item A to itself or to one of its own children"));
    QCOMPARE(Refused([&] { A->Add(nullptr); }), QString("Cannot add a nil item to A"));
    QCOMPARE(Refused([&] { A->SetLinkSubitems(A); }), QString("Item A cannot link to its own subitems"));
    // A link can close a circle as well: B takes its subitems from C, so C may not take its own
    // from B.
    B->SetLinkSubitems(C);
    QCOMPARE(Refused([&] { C->SetLinkSubitems(B); }), QString("Item C cannot link to its own subitems"));
    // Nothing moved.
    QCOMPARE(A->Count(), 1);
    QCOMPARE(C->Parent(), B);
    QCOMPARE(Refused([&] { A->Items(5); }), QString("List index out of bounds (5)"));
    // Destroying a parent destroys its subtree and leaves the owner's list.
    A->Free();
    // The form owned A, B and C alike, so a count of 0 shows that B and C went with A.
    QCOMPARE(Form->ComponentCount(), 0);
    Form->Free();
  }

  void changeRequestsSayWhetherSizesChange() {
    TComponent* Form = TComponent::Create(nullptr);
    auto* Group = Make<TTBGroupItem>(Form, u"G");
    auto* Item = Make<TTBXItem>(Form, u"I", Group);
    TRecorder R;
    Group->RegisterNotification(&R);
    Item->SetCaption(u"&Open");
    Item->SetEnabled(false);
    Item->SetChecked(true);
    Item->SetEnabled(false);  // unchanged: nothing
    Item->SetShortCut(scCtrl | 'O');
    auto* Other = Make<TTBXItem>(Form, u"J", Group);
    Other->Free();
    QCOMPARE(R.Calls, QStringList({"resize I", "invalidate I", "invalidate I", "resize I", "inserted J", "deleting J"}));
    Group->UnregisterNotification(&R);
    Form->Free();
  }

  void autoCheckRadioGroup() {
    TComponent* Form = TComponent::Create(nullptr);
    auto* Group = Make<TTBGroupItem>(Form, u"G");
    std::vector<TTBXItem*> Items;
    for (const char16_t* N : {u"R1", u"R2", u"R3"}) {
      auto* I = Make<TTBXItem>(Form, N, Group);
      I->SetGroupIndex(1);
      I->SetAutoCheck(true);
      I->SetRadioItem(true);
      Items.push_back(I);
    }
    auto* Toggle = Make<TTBXItem>(Form, u"T", Group);
    Toggle->SetAutoCheck(true);
    // Checks R2 through the property, so that the click on R3 has a checked neighbour to clear.
    Items[1]->SetChecked(true);
    int Clicks = 0;
    Items[2]->OnClick = [&](TObject*) { ++Clicks; };
    Items[2]->Click();
    QCOMPARE(Clicks, 1);
    QVERIFY(!Items[0]->Checked() && !Items[1]->Checked() && Items[2]->Checked());
    Items[2]->Click();  // a radio item stays checked
    QVERIFY(Items[2]->Checked());
    // Toggle was given no group index, so it flips on each click and leaves the radio group's
    // choice alone.
    Toggle->Click();
    QVERIFY(Toggle->Checked() && Items[2]->Checked());
    Toggle->Click();
    QVERIFY(!Toggle->Checked());
    Form->Free();
  }

  void viewShowsLinkedSourceWithoutMovingIt() {
    TComponent* Form = TComponent::Create(nullptr);
    auto* Menu = TTBXPopupMenu::Create(Form);
    auto* Group = Make<TTBGroupItem>(Form, u"G");
    auto* A = Make<TTBXItem>(Form, u"A", Group);
    auto* Embedded = Make<TTBGroupItem>(Form, u"E", Group);
    auto* B = Make<TTBXItem>(Form, u"B", Embedded);
    auto* Hidden = Make<TTBXItem>(Form, u"H", Group);
    Hidden->SetVisible(false);
    Menu->SetLinkSubitems(Group);
    THost Host;
    {
      // The inner scope destroys the view before the form frees the menu whose items it shows.
      TTBView View(&Host, Menu->Items(), nullptr, true);
      // Four items lie under Group, but H is invisible and E is replaced by its contents, which
      // leaves A and B.
      QCOMPARE(View.ViewerCount(), 2);
      QCOMPARE(View.Viewers(0)->Item(), A);
      QCOMPARE(View.Viewers(1)->Item(), B);
      QCOMPARE(A->Parent(), Group);
      QCOMPARE(Menu->Items()->Count(), 0);
      // A group linking back into what shows it is shown once, not forever.
      Embedded->SetLinkSubitems(nullptr);
      auto* Loop = Make<TTBGroupItem>(Form, u"L", Embedded);
      // Now Group holds Embedded, Embedded holds Loop, and Loop links back to Group. Expanding
      // that without a stop would never end.
      Loop->SetLinkSubitems(Group);
      QCOMPARE(View.ViewerCount(), 2);
      // The source goes away while shown: the view lets go and the link is cleared.
      Group->Free();
      QCOMPARE(View.ViewerCount(), 0);
      QCOMPARE(Menu->LinkSubitems(), nullptr);
      QVERIFY(Host.Resizes > 0);
    }
    Form->Free();
  }

  void everyClassRoundTrips() {
    // The text is compared whole with the writer's output, so property order, indentation and the
    // omission of unset properties all matter. Menu1 links to Group1, which appears only further
    // down, so the reference can be resolved only once Group1 has been read.
    const std::string Text =
        "object Form1: TForm\n"
        "  Left = 0\n"
        "  Top = 0\n"
        "  ClientWidth = 320\n"
        "  ClientHeight = 240\n"
        "  object Images1: TImageList\n"
        "  end\n"
        "  object Menu1: TTBXPopupMenu\n"
        "    Images = Images1\n"
        "    LinkSubitems = Group1\n"
        "    object Item1: TTBXItem\n"
        "      Caption = '&Open'\n"
        "      Hint = 'Opens'\n"
        "      ImageIndex = 3\n"
        "      ShortCut = 16463\n"
        "      OnClick = Item1Click\n"
        "    end\n"
        "    object Sub1: TTBXSubmenuItem\n"
        "      Caption = '&More'\n"
        "      Options = [tboDropdownArrow]\n"
        "      DropdownCombo = True\n"
        "      object Radio1: TTBXItem\n"
        "        AutoCheck = True\n"
        "        Caption = '1,15'\n"
        "        Checked = True\n"
        "        GroupIndex = 1\n"
        "        RadioItem = True\n"
        "      end\n"
        "      object Sep1: TTBXSeparatorItem\n"
        "        Blank = True\n"
        "        Size = 4\n"
        "      end\n"
        "      object Label1: TTBXLabelItem\n"
        "        Caption = 'Test Label:'\n"
        "        Margin = 2\n"
        "      end\n"
        "      object Color1: TTBXColorItem\n"
        "        Caption = '&Automatic'\n"
        "        DisplayMode = nbdmImageAndText\n"
        "        Enabled = False\n"
        "        Color = clRed\n"
        "      end\n"
        "    end\n"
        "  end\n"
        "  object Menus: TTBXPopupMenu\n"
        "    object Group1: TTBGroupItem\n"
        "      object Inner: TTBXItem\n"
        "        Caption = 'Inner'\n"
        "        Visible = False\n"
        "      end\n"
        "    end\n"
        "  end\n"
        "end\n";
    auto* Form = As<TForm>(TForm::Create(nullptr));
    // No method Item1Click exists here, yet the OnClick line must come out again in the final
    // comparison, so the form has to keep the handler's name.
    Form->SetRecordsHandlers(true);
    ReadComponentDescription(Text, Form);
    auto* Sub = As<TTBXSubmenuItem>(Form->FindComponent(u"Sub1"));
    QVERIFY(Sub);
    QVERIFY(Sub->DropdownCombo());
    QCOMPARE(Sub->Count(), 4);
    // The parent of Sub1 is the menu's root item, not the menu component. HolderComponent leads
    // from that root to Menu1.
    QCOMPARE(Sub->Parent()->HolderComponent(), Form->FindComponent(u"Menu1"));
    QCOMPARE(As<TTBXColorItem>(Sub->Items(3))->Color(), clRed);
    // Radio1 has no ShortCut line, so it must read as 0.
    QCOMPARE(Sub->Items(0)->ShortCut(), TShortCut(0));
    // The text holds the number 16463, which is 16384 for scCtrl plus 79 for 'O'.
    QCOMPARE(As<TTBXItem>(Form->FindComponent(u"Item1"))->ShortCut(), TShortCut(scCtrl | 'O'));
    QCOMPARE(QString::fromStdString(WriteComponentDescription(Form)), QString::fromStdString(Text));
    Form->Free();
  }

  void stringLists_data() {
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QStringList>("Strings");
    // An empty Error marks a row that must read successfully. Otherwise it is the full message,
    // line number included.
    QTest::addColumn<QString>("Error");
    const QString Head = "object H: TListHolder\n  Lines.Strings = (\n";
    // A character code written between quoted pieces, with no space or plus sign, belongs to the
    // same string.
    QTest::newRow("two") << Head + "    'Underline'\n    'Double '#$2013' underline')\nend\n"
                         << QStringList({"Underline", QString("Double ") + QChar(0x2013) + " underline"} ) << "";
    // A plus sign joins pieces into one entry, while a mere line break starts the next: this gives
    // "ab" and an empty string, two entries.
    QTest::newRow("joined parts") << Head + "    'a' + 'b'\n    '')\nend\n" << QStringList({"ab", ""}) << "";
    QTest::newRow("empty") << "object H: TListHolder\n  Lines.Strings = ()\nend\n" << QStringList() << "";
    QTest::newRow("not a string") << Head + "    'a'\n    12)\nend\n" << QStringList()
                                  << "Line 4: Syntax error: expected a string or ')', found number 12";
    QTest::newRow("unclosed") << Head + "    'a'\n" << QStringList()
                              << "Line 4: Missing ')' of the string list begun on line 2";
    QTest::newRow("list for a string") << "object H: TListHolder\n  Name = ('a')\nend\n" << QStringList()
                                       << "Line 2: Invalid property value for Name: expected a string, found a string list";
  }
  void stringLists() {
    QFETCH(QString, Text);
    QFETCH(QStringList, Strings);
    QFETCH(QString, Error);
    TComponent* Root = nullptr;
    try {
      Root = ReadComponentDescription(Text.toStdString());
    } catch (const EReadError& E) {
      // Also catches a valid row that fails to read, since its message then differs from the empty
      // Error. Nothing was assigned to Root, so there is nothing to free.
      QCOMPARE(Q(E.LineMessage()), Error);
      return;
    }
    QVERIFY2(Error.isEmpty(), "read without the expected error");
    auto* H = As<TListHolder>(Root);
    QStringList Got;
    for (int I = 0; I < H->Lines()->Count(); ++I) Got << Q(H->Lines()->Strings(I));
    QCOMPARE(Got, Strings);
    // Written back and read again, the list is the same.
    const std::string Written = WriteComponentDescription(Root);
    // An empty list is left out of the written text altogether, and reading that text must still
    // give an empty list.
    if (Strings.isEmpty()) QVERIFY(Written.find("Lines") == std::string::npos);
    auto* Again = As<TListHolder>(ReadComponentDescription(Written));
    QCOMPARE(Again->Lines()->List(), H->Lines()->List());
    QCOMPARE(WriteComponentDescription(Again), Written);
    Again->Free();
    Root->Free();
  }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included here
// too.
QTEST_MAIN(TstTbxItems)
#include "tst_tbxitems.moc"
