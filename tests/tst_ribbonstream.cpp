// Ribbons in form descriptions: round trips with defaults left out, the shell's loading
// rules, the item tree's errors with their lines, and mutated descriptions that must never
// crash the reader or the tree.

#include <VeskRibbon/FormStream.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonItems.h>
#include <VeskRibbon/VeskSuperTooltips.h>

#include <QFile>
#include <QtTest>

#include <random>

using namespace vesk;

namespace {

QString Q(const WideString& S) { return QString::fromStdU16String(S); }

// Reads a description into a generic form that accepts every handler name.
TForm* ReadForm(const std::string& Text) {
  auto* Form = TForm::Create(nullptr);
  Form->SetRecordsHandlers(true);
  try {
    ReadComponentDescription(Text, Form);
  } catch (...) {
    Form->Free();
    throw;
  }
  return Form;
}

TVeskRibbon* RibbonOf(TComponent* Root) {
  for (int I = 0; I < Root->ComponentCount(); ++I)
    if (auto* R = As<TVeskRibbon>(Root->Components(I))) return R;
  return nullptr;
}

const char* const RibbonForm = R"(object Form1: TForm
  Left = 0
  Top = 0
  ClientWidth = 320
  ClientHeight = 240
  object VeskRibbon1: TVeskRibbon
    Left = 0
    Top = 0
    Width = 600
    Height = 115
    TabIndex = 1
    object VeskRibbonTabs1: TVeskRibbonTabs
      Contexts = <
        item
          Caption = 'Header && Footer'
          Color = 12632193
        end>
      object Home: TVeskRibbonTab
        Caption = 'Home'
        KeyTag = 'h'
        object Clipboard: TVeskRibbonChunk
          Caption = 'Clipboard'
          Collapsable = False
          HasDialog = True
          SuperTooltip.Caption = 'Clipboard'
          OnOpenDialog = OpenDialog
          object Paste: TVeskRibbonItem
            Caption = 'Paste'
            CollapseToRow = irSecond
            ComboPart = True
            ComboSuperTooltip.Text = 'More paste options'
            DisplayOptions = [idoShowCaption, idoShowImage, idoShowDropArrow]
            DropDown = True
            Large = True
            OnFirstCollapse = icaNone
            ShortCut = 16470
            OnClick = PasteClick
          end
          object Sep: TVeskRibbonSeparatorItem
            CustomWidth = 6
            Large = True
          end
          object Ruler: TVeskRibbonCheckBoxItem
            Caption = 'Ruler'
            Checked = True
            Row = irSecond
          end
        end
      end
      object Design: TVeskRibbonTab
        Caption = 'Design'
        Checked = True
        ContextIndex = 0
      end
    end
    object VeskRibbonToolbar1: TVeskRibbonToolbar
      object Save: TVeskRibbonToolItem
        Caption = 'Save'
      end
      object Caption1: TVeskRibbonToolLabelItem
        Caption = 'Label'
      end
    end
  end
end
)";

// A ribbon that is the root of its description, holding the image list its items use.
const char* const RibbonRoot = R"(object VeskRibbon1: TVeskRibbon
  Left = 0
  Top = 0
  Width = 600
  Height = 115
  object SmallImages: TImageList
  end
  object VeskRibbonTabs1: TVeskRibbonTabs
    object Home: TVeskRibbonTab
      Caption = 'Home'
      Checked = True
      object Clipboard: TVeskRibbonChunk
        Caption = 'Clipboard'
        Images = SmallImages
        ImageIndex = 3
        object Paste: TVeskRibbonItem
          Caption = 'Paste'
          ImageIndex = 1
          Images = SmallImages
        end
      end
    end
  end
  object VeskRibbonToolbar1: TVeskRibbonToolbar
  end
end
)";

const char* const StripsOff = R"(object VeskRibbon1: TVeskRibbon
  Left = 0
  Top = 0
  Width = 600
  Height = 200
  ShowTabs = False
  ShowToolbar = False
  AutoKeyTips = True
  object VeskRibbonTabs1: TVeskRibbonTabs
  end
  object VeskRibbonToolbar1: TVeskRibbonToolbar
  end
end
)";

const char* const FollowingPalette = R"(object VeskRibbon1: TVeskRibbon
  Left = 0
  Top = 0
  Width = 600
  Height = 200
  FollowPalette = True
  object VeskRibbonTabs1: TVeskRibbonTabs
  end
  object VeskRibbonToolbar1: TVeskRibbonToolbar
  end
end
)";

/// The demo's description with its own form class read as a generic form.
QString AsForm(QString Text) {
  Text.replace(QRegularExpression("^object (\\w+): \\w+"), "object \\1: TForm");
  return Text;
}

}  // namespace

class TestRibbonStream : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { InitializeRibbonSuite(); }

  void roundTripLeavesDefaultsOut() {
    TForm* Form = ReadForm(RibbonForm);
    const std::string Written = WriteComponentDescription(Form);
    QCOMPARE(QString::fromStdString(Written), QString(RibbonForm));
    Form->Free();
  }

  // An item's tooltips are made when first asked for: a large ribbon whose items have none
  // carries none. Making one without changing it writes nothing, and a list a tooltip was never
  // made for goes away without making one.
  void tooltipsAreMadeOnFirstUse() {
    TForm* Form = ReadForm(RibbonForm);
    auto Item = [Form](const char16_t* Name) { return static_cast<TVeskCustomRibbonItem*>(Form->FindComponent(Name)); };
    QVERIFY(Item(u"Clipboard")->HasSuperTooltip());
    QVERIFY(!Item(u"Clipboard")->HasComboSuperTooltip());
    QVERIFY(!Item(u"Paste")->HasSuperTooltip());
    QVERIFY(Item(u"Paste")->HasComboSuperTooltip());
    QVERIFY(!Item(u"Ruler")->HasSuperTooltip());
    QVERIFY(WriteComponentDescription(Form) == RibbonForm);
    QVERIFY(!Item(u"Ruler")->HasSuperTooltip());  // writing made none

    auto* List = TImageList::Create(Form);
    Item(u"Save")->ComboSuperTooltip()->SetInfoImages(List);
    List->Free();
    QCOMPARE(Item(u"Save")->ComboSuperTooltip()->InfoImages(), nullptr);
    QVERIFY(!Item(u"Save")->HasSuperTooltip());  // the notice made none

    QVERIFY(Item(u"Ruler")->SuperTooltip()->IsSimple());
    QCOMPARE(Item(u"Ruler")->SuperTooltip()->OwnerItem(), Item(u"Ruler"));
    QCOMPARE(QString::fromStdString(WriteComponentDescription(Form)), QString(RibbonForm));
    Item(u"Ruler")->SuperTooltip()->SetCaption(u"Show the ruler");
    QVERIFY(QString::fromStdString(WriteComponentDescription(Form)).contains("SuperTooltip.Caption = 'Show the ruler'\n"));
    Form->Free();
  }

  void loadingBuildsTheTree() {
    std::string Text = RibbonForm;
    Text.erase(Text.find("        Checked = True\n"), 23);  // the streamed TabIndex alone selects the tab
    TForm* Form = ReadForm(Text);
    TVeskRibbon* Ribbon = RibbonOf(Form);
    QVERIFY(Ribbon);
    QCOMPARE(Q(Ribbon->Tabs()->Name()), QString("VeskRibbonTabs1"));
    QCOMPARE(Q(Ribbon->Toolbar()->Name()), QString("VeskRibbonToolbar1"));
    // The streamed TabIndex waited for the tabs; tab 1 is current and checked.
    QCOMPARE(Ribbon->TabIndex(), 1);
    QVERIFY(Ribbon->Tabs()->GetItem(1)->Checked());
    QVERIFY(!Ribbon->Tabs()->GetItem(0)->Checked());
    auto* Paste = static_cast<TVeskCustomRibbonItem*>(Form->FindComponent(u"Paste"));
    QVERIFY(Paste->Large());
    QCOMPARE(Paste->CollapseToRow(), TItemRow::irSecond);  // not rewritten by Large while loading
    QCOMPARE(Q(Paste->ComboSuperTooltip()->Text()), QString("More paste options"));
    QVERIFY(Paste->OnClick);
    QCOMPARE(Paste->ParentItem()->ParentItem()->GetParentComponent(), Ribbon->Tabs());
    // A handler bound by name fires and is recorded with its sender.
    Paste->Click();
    QCOMPARE(Form->CallLog().Lines().size(), size_t(1));
    QVERIFY(QString::fromStdString(Form->CallLog().Lines()[0]).contains("Paste"));
    Form->Free();
  }

  // A description that holds the tab collection alone gets the toolbar a ribbon made in code
  // has, and prints with it.
  void aDescriptionWithoutAToolbarGetsTheDefaultOne() {
    TForm* Form = ReadForm("object Form1: TForm\n  object R: TVeskRibbon\n    object T: TVeskRibbonTabs\n"
                           "      object Home: TVeskRibbonTab\n        Caption = 'Home'\n      end\n    end\n  end\nend\n");
    TVeskRibbon* Ribbon = RibbonOf(Form);
    QVERIFY(Ribbon->Toolbar());
    QCOMPARE(Q(Ribbon->Toolbar()->Name()), QString("VeskRibbonToolbar1"));
    QCOMPARE(Ribbon->Toolbar()->Owner(), static_cast<TComponent*>(Form));
    QCOMPARE(Ribbon->RootItem()->ChildCount(), 2);
    QCOMPARE(Q(Ribbon->Tabs()->Name()), QString("T"));
    const std::string Written = WriteComponentDescription(Form);
    QVERIFY(Written.find("    object VeskRibbonToolbar1: TVeskRibbonToolbar\n    end\n") != std::string::npos);
    Form->Free();
    TForm* Again = ReadForm(Written);
    QCOMPARE(Q(RibbonOf(Again)->Toolbar()->Name()), QString("VeskRibbonToolbar1"));
    QCOMPARE(WriteComponentDescription(Again), Written);
    Again->Free();
  }

  void loadingErrors_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("tab in the toolbar")
        << "object Form1: TForm\n  object R: TVeskRibbon\n    object T: TVeskRibbonTabs\n    end\n"
           "    object B: TVeskRibbonToolbar\n      object X: TVeskRibbonTab\n      end\n    end\n  end\nend\n"
        << 6 << "This item only accepts TVeskCustomRibbonToolItem descendents!";
    QTest::newRow("item in the tab collection")
        << "object Form1: TForm\n  object R: TVeskRibbon\n    object T: TVeskRibbonTabs\n"
           "      object I: TVeskRibbonItem\n      end\n    end\n  end\nend\n"
        << 4 << "This item only accepts TVeskCustomRibbonTab descendents!";
    // A ribbon holds its tab collection, then its toolbar, and nothing else.
    QTest::newRow("toolbar before the tab collection")
        << "object Form1: TForm\n  object R: TVeskRibbon\n    object B: TVeskRibbonToolbar\n    end\n"
           "    object T: TVeskRibbonTabs\n    end\n  end\nend\n"
        << 3 << "A ribbon's first item must be its tab collection (TVeskRibbonTabs), not a TVeskRibbonToolbar";
    QTest::newRow("a tab directly under the ribbon")
        << "object Form1: TForm\n  object R: TVeskRibbon\n    object T: TVeskRibbonTabs\n    end\n"
           "    object X: TVeskRibbonTab\n    end\n  end\nend\n"
        << 5 << "A ribbon's second item must be its toolbar (TVeskRibbonToolbar), not a TVeskRibbonTab";
    QTest::newRow("a third root item")
        << "object Form1: TForm\n  object R: TVeskRibbon\n    object T: TVeskRibbonTabs\n    end\n"
           "    object B: TVeskRibbonToolbar\n    end\n    object T2: TVeskRibbonTabs\n    end\n  end\nend\n"
        << 7 << "A ribbon holds only its tab collection and its toolbar: a TVeskRibbonTabs cannot be a third item";
    QTest::newRow("unknown enumeration value")
        << "object Form1: TForm\n  object R: TVeskRibbon\n    Align = alMiddle\n  end\nend\n" << 3 << "";
    QTest::newRow("unknown class") << "object Form1: TForm\n  object I: TVeskRibbonThing\n  end\nend\n" << 2
                                   << "Class TVeskRibbonThing not found";
  }

  void loadingErrors() {
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    try {
      ReadForm(text.toStdString())->Free();
      QFAIL("no error");
    } catch (const EReadError& E) {
      QCOMPARE(E.Line(), line);
      if (!message.isEmpty()) QCOMPARE(Q(E.Message()), message);
    }
  }

  // Every description these tests read prints whole: printing what print wrote changes nothing,
  // and a canonical description prints as it stands.
  void printKeepsEverything_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("canonical");
    QTest::newRow("the form of these tests") << QString(RibbonForm) << true;
    QTest::newRow("a ribbon as the root, with the image lists its items use") << QString(RibbonRoot) << true;
    QTest::newRow("a ribbon without tabs and toolbar strip, with automatic key tips") << QString(StripsOff) << true;
    QTest::newRow("a ribbon following the desktop palette") << QString(FollowingPalette) << true;
    QFile File(qEnvironmentVariable("VESK_SOURCE_DIR") + "/demo/QuorvelMainWin.vrd");
    QVERIFY(File.open(QIODevice::ReadOnly));
    QTest::newRow("the demo window") << AsForm(QString::fromUtf8(File.readAll())) << false;
  }

  void printKeepsEverything() {
    QFETCH(QString, text);
    QFETCH(bool, canonical);
    auto Print = [](const std::string& Text) {
      const bool IsForm = Text.substr(0, Text.find('\n')).ends_with(": TForm");
      TComponent* Root = IsForm ? ReadForm(Text) : ReadComponentDescription(Text);
      std::string Written = WriteComponentDescription(Root);
      Root->Free();
      return QString::fromStdString(Written);
    };
    const QString First = Print(text.toStdString());
    if (canonical) QCOMPARE(First, text);
    QCOMPARE(Print(First.toStdString()), First);
  }

  // The strip flags come after the height in a description: reading them must not change it.
  void heightSurvivesRoundTrips() {
    std::string Text = StripsOff;
    for (int Round = 0; Round < 3; ++Round) {
      TComponent* Root = ReadComponentDescription(Text);
      QCOMPARE(static_cast<TVeskRibbon*>(Root)->Height(), 200);
      Text = WriteComponentDescription(Root);
      Root->Free();
    }
    // A height the strip's minimum would raise, but that the ribbon without the strip allows.
    std::string Low = StripsOff;
    Low.replace(Low.find("Height = 200"), 12, "Height = 93");
    TComponent* Root = ReadComponentDescription(Low);
    QCOMPARE(static_cast<TVeskRibbon*>(Root)->Height(), 93);
    Root->Free();
  }

  // A ribbon read without a height is not 0 high: it has its minimum.
  void aRibbonReadWithoutHeightHasItsMinimum() {
    TComponent* Root = ReadComponentDescription(
        "object R: TVeskRibbon\n  object T: TVeskRibbonTabs\n  end\n  object B: TVeskRibbonToolbar\n  end\nend\n");
    QCOMPARE(static_cast<TVeskRibbon*>(Root)->Height(), 115);
    Root->Free();
  }

  // Mutated copies of the demo's description: each either reads and round-trips, or is
  // rejected with a line; none may crash.
  void mutatedDemoDescriptions() {
    QFile File(qEnvironmentVariable("VESK_SOURCE_DIR") + "/demo/QuorvelMainWin.vrd");
    QVERIFY(File.open(QIODevice::ReadOnly));
    const QString Seed = AsForm(QString::fromUtf8(File.readAll()));
    const QStringList Lines = Seed.split('\n');
    std::mt19937 Random(20261215);
    int Read = 0, Rejected = 0;
    for (int Round = 0; Round < 300; ++Round) {
      QStringList M = Lines;
      const int Edits = 1 + int(Random() % 3);
      for (int E = 0; E < Edits; ++E) {
        const int At = int(Random() % uint32_t(M.size()));
        switch (Random() % 5) {
          case 0: M.removeAt(At); break;
          case 1: M.insert(At, M[int(Random() % uint32_t(M.size()))]); break;
          case 2: M.swapItemsAt(At, int(Random() % uint32_t(M.size()))); break;
          case 3:
            if (!M[At].isEmpty()) M[At][int(Random() % uint32_t(M[At].size()))] = QChar(char16_t(32 + Random() % 95));
            break;
          case 4: M[At] = M[At].left(int(Random() % uint32_t(M[At].size() + 1))); break;
        }
      }
      const std::string Text = M.join('\n').toStdString();
      TForm* Form = nullptr;
      try {
        Form = ReadForm(Text);
      } catch (const EReadError& E) {
        QVERIFY(E.Line() >= 1);
        ++Rejected;
        continue;
      }
      const std::string First = WriteComponentDescription(Form);
      Form->Free();
      TForm* Again = ReadForm(First);
      QCOMPARE(QString::fromStdString(WriteComponentDescription(Again)), QString::fromStdString(First));
      Again->Free();
      ++Read;
    }
    QVERIFY(Read > 0 && Rejected > 0);
  }
};

QTEST_MAIN(TestRibbonStream)
#include "tst_ribbonstream.moc"
