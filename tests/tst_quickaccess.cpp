// The quick-access toolbar the user arranges: copies of chunk items that follow their
// originals, added, moved and removed, gone with their originals, and left out of descriptions;
// the ribbon's own menu on items that offer none, from the pointer and the keyboard.
// VESK_XCB_TOO

#include <VeskRibbon/FormStream.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/TBXPopup.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonItems.h>
#include <VeskRibbon/VeskSuperTooltips.h>

#include "MenuRunner.h"

#include <QtTest>

using namespace vesk;

namespace {

QString Q(const WideString& S) { return QString::fromStdU16String(S); }

const char* const Description = R"(object Form1: TForm
  Left = 0
  Top = 0
  ClientWidth = 600
  ClientHeight = 200
  object VeskRibbon1: TVeskRibbon
    Left = 0
    Top = 0
    Width = 600
    Height = 115
    object VeskRibbonTabs1: TVeskRibbonTabs
      object Home: TVeskRibbonTab
        Caption = 'Home'
        Checked = True
        object Clipboard: TVeskRibbonChunk
          Caption = 'Clipboard'
          object Paste: TVeskRibbonItem
            Caption = 'Paste'
            Images = Large
            ImageIndex = 0
            SmallImages = Small
            SmallImageIndex = 1
            Large = True
            SuperTooltip.Text = 'Paste the clipboard.'
            OnClick = PasteClick
          end
          object Bold: TVeskRibbonItem
            AutoCheck = True
            Caption = 'Bold'
            Images = Small
            ImageIndex = 2
          end
          object Ruler: TVeskRibbonCheckBoxItem
            Caption = 'Ruler'
          end
        end
      end
    end
    object VeskRibbonToolbar1: TVeskRibbonToolbar
      object Help: TVeskRibbonToolItem
        Caption = 'Help'
      end
    end
  end
  object Large: TImageList
    Height = 32
    Width = 32
  end
  object Small: TImageList
  end
end
)";

struct Fixture {
  TForm* Form = TForm::Create(nullptr);
  TVeskRibbon* Ribbon = nullptr;
  int Clicks = 0;
  int Changes = 0;
  Fixture() {
    Form->SetRecordsHandlers(true);
    ReadComponentDescription(Description, Form);
    Ribbon = As<TVeskRibbon>(Form->FindComponent(u"VeskRibbon1"));
    Item(u"Paste")->OnClick = [this](TObject*) { ++Clicks; };
    Ribbon->OnQuickAccessChanged = [this](TObject*) { ++Changes; };
  }
  ~Fixture() { Form->Free(); }
  TVeskCustomRibbonItem* Item(const char16_t* Name) const { return As<TVeskCustomRibbonItem>(Form->FindComponent(Name)); }
  QStringList Toolbar() const {
    QStringList L;
    for (const TQuickAccessEntry& E : Ribbon->QuickAccessItems())
      L << Q(E.Item->Caption()) + (E.Original ? "*" : "");
    return L;
  }
};

}  // namespace

class TestQuickAccess : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { InitializeRibbonSuite(); }
  void copyFollowsOriginal();
  void addMoveRemove();
  void badItemsAreRefused();
  void copiesGoWithOriginalsAndStayOutOfDescriptions();
  void customizeMenuFromPointerAndKeys();
};

void TestQuickAccess::copyFollowsOriginal() {
  Fixture F;
  TVeskCustomRibbonItem* Paste = F.Item(u"Paste");
  TVeskCustomRibbonItem* Copy = F.Ribbon->AddToQuickAccess(Paste);
  QVERIFY(Copy->InheritsFrom(TVeskRibbonToolItem::StaticClass()));
  QCOMPARE(F.Ribbon->QuickAccessOriginal(Copy), Paste);
  QCOMPARE(F.Ribbon->QuickAccessCopyOf(Paste), Copy);
  // A large item shows its small image there; the caption names it in its tooltip.
  QCOMPARE(Copy->Images(), Paste->SmallImages());
  QCOMPARE(Copy->ImageIndex(), 1);
  QCOMPARE(Copy->DisplayOptions(), TItemDisplayOptions{TItemDisplayOption::idoShowImage});
  QCOMPARE(Q(Copy->SuperTooltip()->Text()), QString("Paste the clipboard."));
  QCOMPARE(Q(Copy->SuperTooltip()->Caption()), QString("Paste"));
  // Later changes of the original reach the copy.
  Paste->SetCaption(u"Paste Special");
  Paste->SetSmallImageIndex(4);
  Paste->SetEnabled(false);
  QCOMPARE(Q(Copy->Caption()), QString("Paste Special"));
  QCOMPARE(Copy->ImageIndex(), 4);
  QVERIFY(!Copy->Enabled());
  Paste->SetEnabled(true);
  // A click on the copy clicks the original; a checking original checks both.
  Copy->Click();
  QCOMPARE(F.Clicks, 1);
  TVeskCustomRibbonItem* Bold = F.Item(u"Bold");
  TVeskCustomRibbonItem* BoldCopy = F.Ribbon->AddToQuickAccess(Bold);
  BoldCopy->Click();
  QVERIFY(Bold->Checked());
  QVERIFY(BoldCopy->Checked());
  Bold->SetChecked(false);
  QVERIFY(!BoldCopy->Checked());
  // A check box's copy is a check box, shown by its caption.
  TVeskCustomRibbonItem* RulerCopy = F.Ribbon->AddToQuickAccess(F.Item(u"Ruler"));
  QVERIFY(RulerCopy->InheritsFrom(TVeskCustomRibbonCheckBoxItem::StaticClass()));
  RulerCopy->Click();
  QVERIFY(F.Item(u"Ruler")->Checked());
  QVERIFY(RulerCopy->Checked());
}

void TestQuickAccess::addMoveRemove() {
  Fixture F;
  TVeskCustomRibbonItem* Paste = F.Item(u"Paste");
  TVeskCustomRibbonItem* Copy = F.Ribbon->AddToQuickAccess(Paste);
  F.Ribbon->AddToQuickAccess(F.Item(u"Bold"), 0);
  QCOMPARE(F.Toolbar(), (QStringList{"Bold*", "Help", "Paste*"}));
  // Added again, an item keeps its one copy and place; a copy given stands for itself.
  QCOMPARE(F.Ribbon->AddToQuickAccess(Paste, 0), Copy);
  QCOMPARE(F.Ribbon->AddToQuickAccess(Copy), Copy);
  QCOMPARE(F.Toolbar(), (QStringList{"Bold*", "Help", "Paste*"}));
  QCOMPARE(F.Changes, 2);
  QVERIFY(F.Ribbon->MoveQuickAccessItem(2, 0));
  QCOMPARE(F.Toolbar(), (QStringList{"Paste*", "Bold*", "Help"}));
  QVERIFY(!F.Ribbon->MoveQuickAccessItem(5, 0));
  // The copies are laid out on the toolbar like its own items.
  QVERIFY(Copy->Metrics()->Width > 0);
  QCOMPARE(Copy->Metrics()->Right(), F.Ribbon->QuickAccessCopyOf(F.Item(u"Bold"))->Metrics()->Left);
  // Removed by the original or by the copy; the toolbar's own item cannot be.
  QVERIFY(F.Ribbon->RemoveFromQuickAccess(Paste));
  QVERIFY(!F.Ribbon->QuickAccessCopyOf(Paste));
  QVERIFY(!F.Ribbon->RemoveFromQuickAccess(Paste));
  QVERIFY(!F.Ribbon->RemoveFromQuickAccess(F.Item(u"Help")));
  QCOMPARE(F.Toolbar(), (QStringList{"Bold*", "Help"}));
  F.Ribbon->ResetQuickAccess();
  QCOMPARE(F.Toolbar(), QStringList{"Help"});
}

void TestQuickAccess::badItemsAreRefused() {
  Fixture F;
  for (const char16_t* Name : {u"Home", u"Clipboard", u"Help"}) {
    QVERIFY(!F.Ribbon->CanAddToQuickAccess(F.Item(Name)));
    try {
      F.Ribbon->AddToQuickAccess(F.Item(Name));
      QFAIL("no error");
    } catch (const Exception& E) {
      QVERIFY2(Q(E.Message()).contains(Q(Name)), qPrintable(Q(E.Message())));
    }
  }
  QVERIFY_THROWS_EXCEPTION(Exception, F.Ribbon->AddToQuickAccess(nullptr));
  QVERIFY(!F.Ribbon->RemoveFromQuickAccess(nullptr));
  // An item of another ribbon.
  Fixture Other;
  QVERIFY(!F.Ribbon->CanAddToQuickAccess(Other.Item(u"Paste")));
  QVERIFY_THROWS_EXCEPTION(Exception, F.Ribbon->AddToQuickAccess(Other.Item(u"Paste")));
  QCOMPARE(F.Toolbar(), QStringList{"Help"});
}

void TestQuickAccess::copiesGoWithOriginalsAndStayOutOfDescriptions() {
  Fixture F;
  const std::string Before = WriteComponentDescription(F.Form);
  F.Ribbon->AddToQuickAccess(F.Item(u"Paste"));
  F.Ribbon->AddToQuickAccess(F.Item(u"Bold"));
  QCOMPARE(WriteComponentDescription(F.Form), Before);
  F.Changes = 0;
  F.Item(u"Bold")->Free();
  QCOMPARE(F.Toolbar(), (QStringList{"Help", "Paste*"}));
  QCOMPARE(F.Changes, 1);
  // The whole chunk going takes the rest.
  F.Item(u"Clipboard")->Free();
  QCOMPARE(F.Toolbar(), QStringList{"Help"});
  // A ribbon freed with copies on its toolbar frees them.
  Fixture G;
  G.Ribbon->AddToQuickAccess(G.Item(u"Paste"));
  G.Ribbon->Free();
  G.Ribbon = nullptr;
}

void TestQuickAccess::customizeMenuFromPointerAndKeys() {
  Fixture F;
  F.Form->Show();
  QVERIFY(QTest::qWaitForWindowExposed(F.Form));
  TVeskCustomRibbonItem* Paste = F.Item(u"Paste");
  auto RightClick = [&](TVeskCustomRibbonItem* Item) {
    const TRect R = Item->Events()->GetItemRect();
    const QPoint P((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    QTest::mouseMove(F.Ribbon, P);
    QTest::mousePress(F.Ribbon, Qt::RightButton, {}, P);
    QTest::mouseRelease(F.Ribbon, Qt::RightButton, {}, P);
  };
  // Off by default: a right click on an item without a menu shows nothing.
  QVERIFY(!F.Ribbon->CustomizeMenu());
  QVERIFY(!F.Ribbon->ShowContextMenuOf(Paste));
  F.Ribbon->SetCustomizeMenu(true);
  auto* Menu = static_cast<TTBXPopupMenu*>(F.Ribbon->CustomizePopup());
  QStringList Shown;
  auto Choose = [&](int Index) {
    return [&, Index] {
      TTBXPopupWindow* W = Menu->ActiveChain()->Windows(0);
      Shown.clear();
      for (int K = 0; K < W->View()->ViewerCount(); ++K) {
        const TTBItemViewer* V = W->View()->Viewers(K);
        Shown << Q(V->Item()->Caption()) + (V->Item()->Enabled() ? "" : " (disabled)");
      }
      const TRect A = W->View()->Viewers(Index)->BoundsRect();
      const QPoint P((A.Left + A.Right) / 2, (A.Top + A.Bottom) / 2);
      QTest::mouseMove(W, P);
      QTest::mouseClick(W, Qt::LeftButton, {}, P);
    };
  };
  fixture::RunOpened(Menu, [&] { RightClick(Paste); }, Choose(0));
  QCOMPARE(Shown, (QStringList{"Add to Quick Access Toolbar", "", "Minimize the Ribbon"}));
  TVeskCustomRibbonItem* Copy = F.Ribbon->QuickAccessCopyOf(Paste);
  QVERIFY(Copy);
  // On the copy the entry removes it.
  fixture::RunOpened(Menu, [&] { RightClick(Copy); }, Choose(0));
  QCOMPARE(Shown.at(0), QString("Remove from Quick Access Toolbar"));
  QVERIFY(!F.Ribbon->QuickAccessCopyOf(Paste));
  // On a chunk there is nothing to add; the other entry minimises the ribbon.
  TVeskCustomRibbonItem* Chunk = F.Item(u"Clipboard");
  fixture::RunOpened(Menu, [&] { QVERIFY(F.Ribbon->ShowContextMenuOf(Chunk)); }, Choose(2));
  QCOMPARE(Shown.at(0), QString("Add to Quick Access Toolbar (disabled)"));
  QVERIFY(F.Ribbon->Minimized());
  F.Ribbon->SetMinimized(false);
  // Shift+F10 and the Menu key open it for the focused item, below it.
  F.Ribbon->setFocus();
  QVERIFY(F.Ribbon->SetFocusItem(F.Item(u"Bold")));
  QPoint At;
  fixture::RunOpened(Menu, [&] { QTest::keyClick(F.Ribbon, Qt::Key_F10, Qt::ShiftModifier); }, [&] {
    At = Menu->ActiveChain()->Windows(0)->pos();
    Choose(0)();
  });
  const TRect B = F.Item(u"Bold")->Events()->GetItemRect();
  QCOMPARE(At, F.Ribbon->mapToGlobal(QPoint(B.Left, B.Bottom)));
  QVERIFY(F.Ribbon->QuickAccessCopyOf(F.Item(u"Bold")));
  QVERIFY(F.Ribbon->SetFocusItem(F.Item(u"Bold")));
  fixture::RunOpened(Menu, [&] { QTest::keyClick(F.Ribbon, Qt::Key_Menu); }, Choose(0));
  QVERIFY(!F.Ribbon->QuickAccessCopyOf(F.Item(u"Bold")));
}

QTEST_MAIN(TestQuickAccess)
#include "tst_quickaccess.moc"
