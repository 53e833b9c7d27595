// Ribbons in form descriptions: round trips with defaults left out, the shell's loading
// rules, the item tree's errors with their lines, and mutated descriptions that must never
// crash the reader or the tree.

#include "FormStream.h"
#include "Forms.h"
#include "VeskRibbon.h"
#include "VeskRibbonItems.h"
#include "VeskSuperTooltips.h"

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

  void loadingErrors_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("one root item only") << "object Form1: TForm\n  object R: TVeskRibbon\n    object T: TVeskRibbonTabs\n"
                                           "    end\n  end\nend\n"
                                        << 2 << "Item index out of range!Can't get item #1 from ";
    QTest::newRow("tab in the toolbar")
        << "object Form1: TForm\n  object R: TVeskRibbon\n    object T: TVeskRibbonTabs\n    end\n"
           "    object B: TVeskRibbonToolbar\n      object X: TVeskRibbonTab\n      end\n    end\n  end\nend\n"
        << 6 << "This item only accepts TVeskCustomRibbonToolItem descendents!";
    QTest::newRow("item in the tab collection")
        << "object Form1: TForm\n  object R: TVeskRibbon\n    object T: TVeskRibbonTabs\n"
           "      object I: TVeskRibbonItem\n      end\n    end\n  end\nend\n"
        << 4 << "This item only accepts TVeskCustomRibbonTab descendents!";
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

  // Mutated copies of the demo's description: each either reads and round-trips, or is
  // rejected with a line; none may crash.
  void mutatedDemoDescriptions() {
    QFile File(qEnvironmentVariable("VESK_SOURCE_DIR") + "/demo/QuorvelMainWin.vrd");
    QVERIFY(File.open(QIODevice::ReadOnly));
    QString Seed = QString::fromUtf8(File.readAll());
    Seed.replace(QRegularExpression("^object (\\w+): \\w+"), "object \\1: TForm");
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
