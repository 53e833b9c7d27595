// Components: ownership, names, free notification, collections and published properties.

#include <VeskRibbon/Classes.h>

#include <QtTest>

using namespace vesk;

namespace {

// A component that remembers removal notices and holds one reference to another.
class TWatcher : public TComponent {
  VESK_COMPONENT(TWatcher, TComponent)
public:
  TComponent* Target() const { return FTarget; }
  // A null value clears the reference without registering anywhere. Any other target is asked to
  // announce its own end, which reaches Notification below even when the two share no owner.
  void SetTarget(TComponent* Value) {
    FTarget = Value;
    if (Value) Value->FreeNotification(this);
  }
  int Count() const { return FCount; }
  void SetCount(int Value) { FCount = Value; }
  bool Flag() const { return FFlag; }
  void SetFlag(bool Value) { FFlag = Value; }
  WideString Text() const { return FText; }
  void SetText(const WideString& Value) { FText = Value; }
  std::vector<TComponent*> Removed;
  std::vector<const TClassInfo*> RemovedClasses;  // as seen while the notice arrives
  TNotifyEvent OnPing;

  // Records each removal and drops FTarget if it is the component going away, so Target() never
  // hands out that dead pointer.
  void Notification(TComponent* C, TOperation Op) override {
    TComponent::Notification(C, Op);
    if (Op == TOperation::opRemove) {
      Removed.push_back(C);
      // The class has to be read now, since C may be gone by the time a test looks at the list.
      RemovedClasses.push_back(C->ClassType());
      if (C == FTarget) FTarget = nullptr;
    }
  }

protected:
  using TComponent::TComponent;

private:
  TComponent* FTarget = nullptr;
  // Must equal the default given to the "Count" property below. Otherwise a fresh watcher would
  // not count as default in publishedPropertiesByName.
  int FCount = 3;
  bool FFlag = false;
  WideString FText;
};

// Inherit brings in the properties of TComponent, which is how "Name" can be found on a watcher.
// The last argument of Ord is the default that IsDefault compares with.
void DefineWatcher(TPropList& L) {
  TPropBuilder<TWatcher>(L)
      .Inherit(TComponent::StaticClass())
      .Ord("Count", &TWatcher::Count, &TWatcher::SetCount, 3)
      .Ord("Flag", &TWatcher::Flag, &TWatcher::SetFlag, 0)
      .Str("Text", &TWatcher::Text, &TWatcher::SetText)
      .Ref("Target", &TWatcher::Target, &TWatcher::SetTarget)
      .Event("OnPing", &TWatcher::OnPing);
}
VESK_IMPLEMENT_COMPONENT(TWatcher, TComponent, DefineWatcher)

class TNote : public TCollectionItem {
  VESK_COLLECTION_ITEM(TNote, TCollectionItem)
public:
  WideString Text;
  // Takes the text from another TNote and leaves every other source to the base class. The
  // const_cast only serves the type test; the source is read, not changed.
  void Assign(const TPersistent* Source) override {
    if (auto* N = As<TNote>(const_cast<TPersistent*>(Source))) Text = N->Text;
    else TCollectionItem::Assign(Source);
  }

protected:
  using TCollectionItem::TCollectionItem;
};
VESK_IMPLEMENT_COLLECTION_ITEM(TNote, TCollectionItem, nullptr)

}  // namespace

class TestComponents : public QObject {
  Q_OBJECT
private slots:
  void ownerDestroysWhatItOwns() {
    TComponent* Owner = TComponent::Create(nullptr);
    auto* A = TWatcher::Create(Owner);
    auto* B = TWatcher::Create(Owner);
    A->SetName(u"A");
    B->SetName(u"B");
    QCOMPARE(Owner->ComponentCount(), 2);
    QCOMPARE(Owner->FindComponent(u"b"), B);
    // A never asked for notice about B. It hears of the removal because both have the same owner.
    B->Free();
    QCOMPARE(Owner->ComponentCount(), 1);
    QCOMPARE(A->Removed.size(), size_t(1));  // siblings hear of each other's removal
    Owner->Free();
  }

  void namesAreCheckedInTheOwner() {
    TComponent* Owner = TComponent::Create(nullptr);
    auto* A = TWatcher::Create(Owner);
    auto* B = TWatcher::Create(Owner);
    A->SetName(u"Same");
    // Differs from A's name only in case, which is enough to clash. The next name is refused for
    // another reason: it begins with a digit.
    QVERIFY_THROWS_EXCEPTION(EComponentError, B->SetName(u"same"));
    QVERIFY_THROWS_EXCEPTION(EComponentError, B->SetName(u"1abc"));
    QVERIFY(B->Name().empty());
    Owner->Free();
  }

  void renamingKeepsTheOwnersNamesTrue() {
    TComponent* Owner = TComponent::Create(nullptr);
    auto* A = TWatcher::Create(Owner);
    auto* B = TWatcher::Create(Owner);
    A->SetName(u"First");
    A->SetName(u"FIRST");  // a change of case keeps the name taken
    QCOMPARE(Owner->FindComponent(u"first"), A);
    QVERIFY_THROWS_EXCEPTION(EComponentError, B->SetName(u"First"));
    A->SetName(u"Second");  // the old name is free again
    QCOMPARE(Owner->FindComponent(u"First"), nullptr);
    B->SetName(u"First");
    QCOMPARE(Owner->FindComponent(u"first"), B);
    QVERIFY_THROWS_EXCEPTION(EComponentError, B->SetName(u"second"));  // a refused name keeps the old one
    QCOMPARE(B->Name(), WideString(u"First"));
    QCOMPARE(Owner->FindComponent(u"First"), B);
    // An empty name is allowed and gives the old one up, so the lookup finds nothing.
    B->SetName(u"");
    QCOMPARE(Owner->FindComponent(u"First"), nullptr);
    A->Free();
    QCOMPARE(Owner->FindComponent(u"Second"), nullptr);
    Owner->Free();
  }

  // Neither object has an owner here, so the removal notice can travel only through the link made
  // by SetTarget.
  void freeNotificationAcrossOwners() {
    auto* Watcher = TWatcher::Create(nullptr);
    auto* Target = TWatcher::Create(nullptr);
    Watcher->SetTarget(Target);
    Target->Free();
    QCOMPARE(Watcher->Target(), nullptr);
    // The watcher going first must not leave the target a dangling entry.
    auto* Target2 = TWatcher::Create(nullptr);
    Watcher->SetTarget(Target2);
    Watcher->Free();
    Target2->Free();
  }

  void classTypeSurvivesIntoDestruction() {
    TComponent* Owner = TComponent::Create(nullptr);
    auto* Watcher = TWatcher::Create(Owner);
    auto* Other = TWatcher::Create(Owner);
    Watcher->SetTarget(Other);
    // In C++ a virtual call made during destruction stops at the class whose destructor is
    // running, so asking late could yield a base class. The notice must still say TWatcher.
    delete Other;  // even a plain delete reports the class the object was
    QCOMPARE(Watcher->RemovedClasses.back(), &TWatcher::StaticClass());
    Owner->Free();
  }

  void publishedPropertiesByName() {
    auto* W = TWatcher::Create(nullptr);
    // Property names are found without regard to case: "count" reaches "Count". Its value starts
    // at the default 3, and writing 7 ends IsDefault.
    const TPropInfo* Count = FindPropInfo(W, "count");
    QVERIFY(Count);
    QVERIFY(Count->IsDefault(W));
    Count->SetOrd(W, 7);
    QCOMPARE(W->Count(), 7);
    QVERIFY(!Count->IsDefault(W));
    QVERIFY(FindPropInfo(W, "Text")->IsDefault(W));
    QVERIFY(FindPropInfo(W, "Name")->IsDefault(W));  // never written as a property
    QCOMPARE(FindPropInfo(W, "Missing"), nullptr);
    W->Free();
  }

  void eventsBindToPublishedHandlersOrFail() {
    TComponent* Root = TComponent::Create(nullptr);
    auto* W = TWatcher::Create(Root);
    TObject* Got = nullptr;
    Root->PublishMethod(u"Ping", std::any(std::function<void(TObject*)>([&](TObject* S) { Got = S; })));
    const TPropInfo* P = FindPropInfo(W, "OnPing");
    P->BindMethod(W, Root, u"Ping", nullptr);
    W->OnPing(W);
    QCOMPARE(Got, W);
    QCOMPARE(P->GetMethodName(W), WideString(u"Ping"));
    QVERIFY_THROWS_EXCEPTION(Exception, P->BindMethod(W, Root, u"Nowhere", nullptr));
    Root->PublishMethod(u"Wrong", std::any(std::function<void(int)>([](int) {})));
    QVERIFY_THROWS_EXCEPTION(Exception, P->BindMethod(W, Root, u"Wrong", nullptr));
    Root->Free();
  }

  void anEventCopiedFromAPlainOneCallsItsHandler() {
    int Calls = 0;
    TNotifyEvent Source = [&](TObject*) { ++Calls; };
    Source.SetMethodName(u"Ping");
    // For a non-const source, a constructor template that accepts any callable would match better
    // than the copy constructor. The copy would then hold Source as a handler and lose the method
    // name checked below.
    TNotifyEvent Copy = Source;  // a plain (non-const) event: copied, not wrapped as a handler
    Copy(nullptr);
    QCOMPARE(Calls, 1);
    QCOMPARE(Copy.MethodName(), WideString(u"Ping"));
  }

  void aHandlerThatClearsItsOwnEventRunsToTheEnd() {
    // The handler's captures must outlive the call even when the handler drops the event.
    struct TFlag {
      bool* Gone;
      ~TFlag() { *Gone = true; }
    };
    bool Gone = false;
    bool GoneDuringCall = true;
    TNotifyEvent Event;
    auto Flag = std::make_shared<TFlag>(&Gone);
    Event = [&Event, &Gone, &GoneDuringCall, Flag](TObject*) {
      // Drops the handler while it is still running. The next line reads captured references, so
      // the captures must still exist then.
      Event = nullptr;
      GoneDuringCall = Gone;
    };
    // Leaves the handler's captured pointer as the only owner, so Gone turns true exactly when the
    // handler itself is destroyed.
    Flag.reset();
    Event(nullptr);
    QVERIFY(!GoneDuringCall);
    QVERIFY(Gone);  // and it goes once the call is over
    QVERIFY(!Event);
  }

  void collectionsAssignAndRangeCheck() {
    TCollection A(TNote::StaticClass());
    static_cast<TNote*>(A.Add())->Text = u"one";
    static_cast<TNote*>(A.Add())->Text = u"two";
    TCollection B(TNote::StaticClass());
    B.Add();
    // Replaces what B held: its one blank item goes and two copies come, so the count is 2 and not
    // 3.
    B.Assign(&A);
    QCOMPARE(B.Count(), 2);
    QCOMPARE(static_cast<TNote*>(B.Items(1))->Text, WideString(u"two"));
    QCOMPARE(B.Items(1)->Index(), 1);
    QVERIFY_THROWS_EXCEPTION(EListError, B.Items(2));
    // Later items move down: the one at index 1 now answers to index 0 and reports that index
    // itself.
    B.Delete(0);
    QCOMPARE(B.Items(0)->Index(), 0);
    QVERIFY_THROWS_EXCEPTION(EConvertError, B.Assign(nullptr));
  }

  void checkedCastRaisesTheInvalidCastError() {
    auto* W = TWatcher::Create(nullptr);
    TCollection C(TNote::StaticClass());
    QCOMPARE(CheckedCast<TComponent>(W), W);
    // Null passes through the cast without an exception; only an object of the wrong class raises
    // one, as the collection does next.
    QCOMPARE(CheckedCast<TComponent>(nullptr), nullptr);
    try {
      CheckedCast<TComponent>(&C);
      QFAIL("no exception");
    } catch (const EInvalidCast& E) {
      QCOMPARE(E.Message(), WideString(u"Invalid class typecast"));
    }
    W->Free();
  }
};

// Starts without a GUI application, which is enough because no widget is created here.
QTEST_GUILESS_MAIN(TestComponents)
#include "tst_components.moc"
