#pragma once
// Small component classes for the form-description tests: a form that publishes handlers,
// a panel that keeps a child list (and, when Strict, refuses anything but panels), and a
// widget with a property of every kind, a sub-object and a collection.
// Include from one source file per program: it defines the class information.

#include <VeskRibbon/Classes.h>

#include <memory>
#include <string>
#include <vector>

namespace fixture {

using namespace vesk;

// The enumerators' order matters twice: the name list in VESK_ENUM_INFO follows it, and
// DefineWidget gives the default of Row as the ordinal 0, which is trFirst.
enum class TTestRow { trFirst, trSecond, trThird };
enum class TTestOption { toCaption, toImage, toArrow };
using TTestOptions = TSet<TTestOption>;

}  // namespace fixture

namespace vesk {
// Names stand in the order of the enumerators. A new enumerator needs its name at the same
// position, or text and value drift apart.
VESK_ENUM_INFO(fixture::TTestRow, "trFirst", "trSecond", "trThird")
VESK_ENUM_INFO(fixture::TTestOption, "toCaption", "toImage", "toArrow")
}  // namespace vesk

namespace fixture {

/// Counts the test components alive, so that tests can see that nothing leaks.
struct TLive {
  // Plain int arithmetic without locking, so components are to be created and freed on one thread.
  TLive() { ++Count; }
  ~TLive() { --Count; }
  static inline int Count = 0;
};

/// Names of components in the order their Loaded ran.
inline std::vector<std::string> LoadLog;

// Declared ahead because TTestNode points to a class that itself derives from TTestNode. The
// node's functions that need the complete container are defined near the end.
class TTestContainer;

/// A component that attaches itself to a container as its streamed parent.
class TTestNode : public TComponent {
  VESK_COMPONENT(TTestNode, TComponent)
public:
  TTestContainer* Parent() const { return FParent; }
  void SetParentComponent(TComponent* Value) override;
  TComponent* GetParentComponent() const override;
  // Tells what kind of component this is, not its present state: the answer is true even while
  // FParent is null.
  bool HasParent() const override { return true; }
  void Notification(TComponent* C, TOperation Op) override;
  void Loaded() override {
    // The inherited part runs first, then the name is logged. An unnamed component leaves an empty
    // entry, so the log's length still equals the number of Loaded calls that got this far.
    TComponent::Loaded();
    LoadLog.push_back(WideToUtf8(Name()));
  }

protected:
  using TComponent::TComponent;

private:
  // Not owned. SetParentComponent sets it, and Notification clears it when the container is
  // removed first.
  TTestContainer* FParent = nullptr;
  // Counts through its own lifetime: it is built and destroyed with the node, also when a derived
  // constructor throws after the node part is complete.
  TLive FLive;
};

/// Keeps its streamed children in order; a Strict container takes only panels.
class TTestContainer : public TTestNode {
  VESK_COMPONENT(TTestContainer, TTestNode)
public:
  // In order of adoption, and not owned: leaving the list does not free a component.
  std::vector<TComponent*> Kids;
  bool Strict() const { return FStrict; }
  // Affects later calls of Adopt only; children already in Kids are not checked again. A
  // description therefore has to set Strict before the nested objects, as Panel1 does.
  void SetStrict(bool Value) { FStrict = Value; }
  void Adopt(TComponent* Child);
  // Does nothing when Child is not in the list, so Notification can pass on any removed component
  // without asking whether it was a child.
  void Release(TComponent* Child) { std::erase(Kids, Child); }
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
    // Proc must not adopt or release children of this container, since changing Kids during the
    // loop would invalidate its iterators. Root plays no part: all children are reported.
    for (TComponent* K : Kids) Proc(K);
  }
  void Notification(TComponent* C, TOperation Op) override {
    TTestNode::Notification(C, Op);
    // Answers the FreeNotification request made in Adopt, so that Kids holds no pointer to a freed
    // child.
    if (Op == TOperation::opRemove) Release(C);
  }

protected:
  using TTestNode::TTestNode;

private:
  bool FStrict = false;
};

// Adds no behaviour to the container; its class identity is what Adopt tests in a Strict
// container. Being a container too, a panel can hold further panels.
class TTestPanel : public TTestContainer {
  VESK_COMPONENT(TTestPanel, TTestContainer)
protected:
  using TTestContainer::TTestContainer;
};

/// The root: publishes handlers that record their calls.
class TTestForm : public TTestContainer {
  VESK_COMPONENT(TTestForm, TTestContainer)
public:
  // One entry per handler call, in call order, each beginning with the handler's name.
  std::vector<std::string> Calls;
  WideString Caption() const { return FCaption; }
  void SetCaption(const WideString& V) { FCaption = V; }
  TColor Color() const { return FColor; }
  void SetColor(TColor V) { FColor = V; }
  // A public member without getter or setter, because DefineForm binds it by member pointer.
  TNotifyEvent OnCreate;

  void FormCreate(TObject* Sender) { Calls.push_back("FormCreate " + FormatEventArg(Sender)); }
  void ButtonClick(TObject* Sender) { Calls.push_back("ButtonClick " + FormatEventArg(Sender)); }
  // The extra argument matches the signature of TTestWidget::OnChange. With a Value of 5 the entry
  // ends in " 5" after the formatted sender.
  void ValueChanged(TObject* Sender, int Value) {
    Calls.push_back("ValueChanged " + FormatEventArg(Sender) + " " + std::to_string(Value));
  }

protected:
  explicit TTestForm(TComponent* AOwner) : TTestContainer(AOwner) {
    // The strings are what a description refers to, as in "OnCreate = FormCreate". Renaming a
    // method leaves its string unchanged, so both have to be kept in step with the text.
    PublishMethod(u"FormCreate", this, &TTestForm::FormCreate);
    PublishMethod(u"ButtonClick", this, &TTestForm::ButtonClick);
    PublishMethod(u"ValueChanged", this, &TTestForm::ValueChanged);
  }

private:
  WideString FCaption;
  TColor FColor = clBtnFace;
};

// A persistent object but not a component: it has no owner or parent in the component tree and
// lives inside a TTestTip.
class TTestFont : public TPersistent {
  VESK_CLASS(TTestFont, TPersistent)
public:
  int Height() const { return FHeight; }
  void SetHeight(int V) { FHeight = V; }
  WideString Name() const { return FName; }
  void SetName(const WideString& V) { FName = V; }

private:
  // These initial values repeat the defaults in DefineFont; change both together, or a fresh font
  // no longer matches its declared defaults.
  int FHeight = -11;
  WideString FName = u"Tahoma";
};

// The middle level of a nested path: "Tip.Font.Height = -14" goes from the widget's Tip() to
// Font() and ends in SetHeight(-14). Font has no setter because the object is changed in place,
// never replaced.
class TTestTip : public TPersistent {
  VESK_CLASS(TTestTip, TPersistent)
public:
  WideString Caption() const { return FCaption; }
  void SetCaption(const WideString& V) { FCaption = V; }
  int Width() const { return FWidth; }
  void SetWidth(int V) { FWidth = V; }
  TTestFont* Font() const { return FFont.get(); }

private:
  WideString FCaption;
  int FWidth = 0;
  std::unique_ptr<TTestFont> FFont = std::make_unique<TTestFont>();
};

// TTestContext holds a widget pointer, while the widget's FContexts initialiser needs the complete
// TTestContext; hence the declaration here and the class after it.
class TTestWidget;

class TTestContext : public TCollectionItem {
  VESK_COLLECTION_ITEM(TTestContext, TCollectionItem)
public:
  WideString Caption() const { return FCaption; }
  void SetCaption(const WideString& V) { FCaption = V; }
  TColor Color() const { return FColor; }
  void SetColor(TColor V) { FColor = V; }
  TTestWidget* Widget() const { return FWidget; }
  void SetWidget(TTestWidget* V) { FWidget = V; }

protected:
  using TCollectionItem::TCollectionItem;

private:
  WideString FCaption;
  TColor FColor = clNone;
  TTestWidget* FWidget = nullptr;
};

/// A property of every kind.
class TTestWidget : public TTestNode {
  VESK_COMPONENT(TTestWidget, TTestNode)
public:
  int Left() const { return FLeft; }
  void SetLeft(int V) { FLeft = V; }
  int Tag() const { return FTag; }
  void SetTag(int V) {
    // Checked before the assignment, so a refused value leaves the old one: 0 is accepted, -1
    // throws and FTag stays as it was.
    if (V < 0) throw Exception(u"Tag must not be negative");
    FTag = V;
  }
  bool Visible() const { return FVisible; }
  void SetVisible(bool V) { FVisible = V; }
  TTestRow Row() const { return FRow; }
  void SetRow(TTestRow V) { FRow = V; }
  TTestOptions Options() const { return FOptions; }
  void SetOptions(TTestOptions V) { FOptions = V; }
  WideString Caption() const { return FCaption; }
  void SetCaption(const WideString& V) { FCaption = V; }
  WideString Hint() const { return FHint; }
  void SetHint(const WideString& V) { FHint = V; }
  TColor Color() const { return FColor; }
  void SetColor(TColor V) { FColor = V; }
  TComponent* Buddy() const { return FBuddy; }
  // Takes any component, even the root form, as W2 does in FullDescription. The free notification
  // is what lets Notification clear the pointer later. A request made to an earlier buddy is not
  // withdrawn, but its removal then no longer matches FBuddy.
  void SetBuddy(TComponent* V) {
    FBuddy = V;
    if (V) V->FreeNotification(this);
  }
  TTestWidget* Partner() const { return FPartner; }
  // Unlike Buddy, the reference is typed: only a TTestWidget can be held here.
  void SetPartner(TTestWidget* V) {
    FPartner = V;
    if (V) V->FreeNotification(this);
  }
  TTestTip* Tip() const { return FTip.get(); }
  TCollection* Contexts() const { return FContexts.get(); }
  bool FailOnLoad() const { return FFailOnLoad; }
  void SetFailOnLoad(bool V) { FFailOnLoad = V; }
  TNotifyEvent OnClick;
  TEvent<void(TObject*, int)> OnChange;

  void Notification(TComponent* C, TOperation Op) override {
    TTestNode::Notification(C, Op);
    if (Op != TOperation::opRemove) return;
    // Two separate tests, since one component can be both: W1 names W2 as Buddy and as Partner,
    // and removing W2 has to clear both pointers.
    if (C == FBuddy) FBuddy = nullptr;
    if (C == FPartner) FPartner = nullptr;
  }
  void Loaded() override {
    // Runs before the refusal, so a widget that throws here has already put its name into LoadLog.
    TTestNode::Loaded();
    if (FFailOnLoad) throw Exception(u"Widget " + Name() + u" refused to load");
  }

protected:
  using TTestNode::TTestNode;

private:
  int FLeft = 0;
  int FTag = 0;
  bool FVisible = true;
  TTestRow FRow = TTestRow::trFirst;
  // Read as bits by ordinal, toCaption is 1 and toImage 2, which gives the 3 that DefineWidget
  // states as the default.
  TTestOptions FOptions{TTestOption::toCaption, TTestOption::toImage};
  WideString FCaption;
  // Not empty, so the line "Hint = ''" in a description is a real change from the default.
  WideString FHint = u"Hint";
  TColor FColor = clBtnFace;
  TComponent* FBuddy = nullptr;
  TTestWidget* FPartner = nullptr;
  std::unique_ptr<TTestTip> FTip = std::make_unique<TTestTip>();
  // The item class tells the collection what its items are, here TTestContext.
  std::unique_ptr<TCollection> FContexts = std::make_unique<TCollection>(TTestContext::StaticClass());
  bool FFailOnLoad = false;
};

/// Frees components while a description is read: the one its Victim names (when the
/// reference is set), or itself (FreeSelf).
class TTestReaper : public TTestNode {
  VESK_COMPONENT(TTestReaper, TTestNode)
public:
  // Nothing is stored: the setter acts at once, and the getter reports no reference whatever was
  // set before.
  TComponent* Victim() const { return nullptr; }
  void SetVictim(TComponent* V) {
    if (V) V->Free();
  }
  bool FreeSelf() const { return false; }
  void SetFreeSelf(bool V) {
    // Has to stay the last statement, because the object may no longer exist once Free returns.
    if (V) Free();
  }

protected:
  using TTestNode::TTestNode;
};

// --- definitions -------------------------------------------------------------

inline void TTestNode::SetParentComponent(TComponent* Value) {
  // Leaves the old parent before trying the new one. FParent is set only after Adopt has returned,
  // so when a Strict container throws, the node is in no list and has no parent. A Value that is
  // null or no container ends the same way, without an exception. Setting the same parent again
  // moves the node to the end of Kids.
  if (FParent) FParent->Release(this);
  FParent = nullptr;
  if (auto* P = As<TTestContainer>(Value)) {
    P->Adopt(this);
    FParent = P;
    // The counterpart of the request in Adopt: there the child reports its removal to the
    // container, here the container reports its own to the child.
    P->FreeNotification(this);
  }
}

// Defined after TTestContainer because converting its pointer to TComponent* needs the complete
// class.
inline TComponent* TTestNode::GetParentComponent() const { return FParent; }

inline void TTestNode::Notification(TComponent* C, TOperation Op) {
  TComponent::Notification(C, Op);
  if (Op == TOperation::opRemove && C == FParent) FParent = nullptr;
}

inline void TTestContainer::Adopt(TComponent* Child) {
  // Tested before Kids changes, so a refusal leaves the container as it was. InheritsFrom also
  // admits classes derived from TTestPanel.
  if (FStrict && !Child->InheritsFrom(TTestPanel::StaticClass()))
    throw Exception(u"This item only accepts TTestPanel descendents!");
  Kids.push_back(Child);
  Child->FreeNotification(this);
}

VESK_IMPLEMENT_COMPONENT(TTestNode, TComponent, nullptr)

inline void DefineContainer(TPropList& L) {
  // Names TComponent rather than TTestNode as the source of inherited properties; the node class
  // has no property function of its own.
  TPropBuilder<TTestContainer>(L)
      .Inherit(TComponent::StaticClass())
      .Ord("Strict", &TTestContainer::Strict, &TTestContainer::SetStrict, 0);
}
VESK_IMPLEMENT_COMPONENT(TTestContainer, TTestNode, DefineContainer)
VESK_IMPLEMENT_COMPONENT(TTestPanel, TTestContainer, nullptr)

inline void DefineForm(TPropList& L) {
  TPropBuilder<TTestForm>(L)
      .Inherit(TComponent::StaticClass())
      .Str("Caption", &TTestForm::Caption, &TTestForm::SetCaption)
      .Color("Color", &TTestForm::Color, &TTestForm::SetColor, clBtnFace)
      .Event("OnCreate", &TTestForm::OnCreate);
}
VESK_IMPLEMENT_COMPONENT(TTestForm, TTestContainer, DefineForm)

inline void DefineFont(TPropList& L) {
  TPropBuilder<TTestFont>(L)
      .Ord("Height", &TTestFont::Height, &TTestFont::SetHeight, -11)
      .Str("Name", &TTestFont::Name, &TTestFont::SetName, u"Tahoma");
}
VESK_IMPLEMENT_CLASS(TTestFont, TPersistent, DefineFont)

inline void DefineTip(TPropList& L) {
  TPropBuilder<TTestTip>(L)
      .Str("Caption", &TTestTip::Caption, &TTestTip::SetCaption)
      .Ord("Width", &TTestTip::Width, &TTestTip::SetWidth, 0)
      .Sub("Font", &TTestTip::Font);
}
VESK_IMPLEMENT_CLASS(TTestTip, TPersistent, DefineTip)

inline void DefineContext(TPropList& L) {
  TPropBuilder<TTestContext>(L)
      .Str("Caption", &TTestContext::Caption, &TTestContext::SetCaption)
      .Color("Color", &TTestContext::Color, &TTestContext::SetColor, clNone)
      .Ref("Widget", &TTestContext::Widget, &TTestContext::SetWidget);
}
VESK_IMPLEMENT_COLLECTION_ITEM(TTestContext, TCollectionItem, DefineContext)

inline void DefineWidget(TPropList& L) {
  // Each default repeats the initial value of its field as an ordinal, such as 1 for a true
  // Visible, and has to change along with it. Tip and Contexts have getters only, since their
  // contents are edited in place.
  TPropBuilder<TTestWidget>(L)
      .Inherit(TComponent::StaticClass())
      .Ord("Left", &TTestWidget::Left, &TTestWidget::SetLeft, 0)
      .Ord("Tag", &TTestWidget::Tag, &TTestWidget::SetTag, 0)
      .Ord("Visible", &TTestWidget::Visible, &TTestWidget::SetVisible, 1)
      .Ord("Row", &TTestWidget::Row, &TTestWidget::SetRow, 0)
      .Ord("Options", &TTestWidget::Options, &TTestWidget::SetOptions, 3)
      .Str("Caption", &TTestWidget::Caption, &TTestWidget::SetCaption)
      .Str("Hint", &TTestWidget::Hint, &TTestWidget::SetHint, u"Hint")
      .Color("Color", &TTestWidget::Color, &TTestWidget::SetColor, clBtnFace)
      .Ref("Buddy", &TTestWidget::Buddy, &TTestWidget::SetBuddy)
      .Ref("Partner", &TTestWidget::Partner, &TTestWidget::SetPartner)
      .Sub("Tip", &TTestWidget::Tip)
      .Sub("Contexts", &TTestWidget::Contexts, TTypeKind::Collection)
      .Ord("FailOnLoad", &TTestWidget::FailOnLoad, &TTestWidget::SetFailOnLoad, 0)
      .Event("OnClick", &TTestWidget::OnClick)
      .Event("OnChange", &TTestWidget::OnChange);
  // A property the description may show but never set.
  TPropInfo Count;
  // Filled in by hand, with a getter and no setter. For W1 in FullDescription, whose Contexts
  // lists two items, it reads 2.
  Count.Name = "Count";
  Count.Kind = TTypeKind::Integer;
  Count.ReadOnly = true;
  Count.OrdDefault = 0;
  Count.GetOrd = [](const TObject* O) -> int64_t {
    // The cast is unchecked and relies on this entry being used with TTestWidget objects only.
    return static_cast<const TTestWidget*>(O)->Contexts()->Count();
  };
  L.push_back(std::move(Count));
}
VESK_IMPLEMENT_COMPONENT(TTestWidget, TTestNode, DefineWidget)

inline void DefineReaper(TPropList& L) {
  // Setting either property can free a component while reading is still under way; the default of
  // 0 agrees with a FreeSelf getter that returns false.
  TPropBuilder<TTestReaper>(L)
      .Inherit(TComponent::StaticClass())
      .Ref("Victim", &TTestReaper::Victim, &TTestReaper::SetVictim)
      .Ord("FreeSelf", &TTestReaper::FreeSelf, &TTestReaper::SetFreeSelf, 0);
}
VESK_IMPLEMENT_COMPONENT(TTestReaper, TTestNode, DefineReaper)

// Every property kind, references to later components and to the root, a refused-child
// setting that this content respects, and an unnamed component.
inline const char* const FullDescription =
    "object Form1: TTestForm\n"
    "  Caption = 'Form ''one'''\n"
    "  Color = clWindow\n"
    "  OnCreate = FormCreate\n"
    "  object Panel1: TTestPanel\n"
    "    Strict = True\n"
    "    object Panel2: TTestPanel\n"
    "    end\n"
    "  end\n"
    "  object W1: TTestWidget\n"
    "    Left = -12\n"
    "    Tag = 7\n"
    "    Visible = False\n"
    "    Row = trThird\n"
    "    Options = [toImage, toArrow]\n"
    "    Caption = 'Line'#13#10'two'\n"
    "    Hint = ''\n"
    "    Color = 12632193\n"
    "    Buddy = W2\n"
    "    Partner = W2\n"
    "    Tip.Caption = 'Clipboard'\n"
    "    Tip.Font.Height = -14\n"
    "    Contexts = <\n"
    "      item\n"
    "        Caption = 'Header && Footer'\n"
    "        Color = clRed\n"
    "        Widget = W2\n"
    "      end\n"
    "      item\n"
    "      end>\n"
    "    OnClick = ButtonClick\n"
    "    OnChange = ValueChanged\n"
    "  end\n"
    "  object W2: TTestWidget\n"
    "    Options = []\n"
    "    Buddy = Form1\n"
    "  end\n"
    "  object TTestWidget\n"
    "  end\n"
    "end\n";

// Call before reading a description, which names its classes as text. TTestFont and TTestContext
// are left out: the tip creates its font itself, and context items belong to a collection that was
// given their class.
inline void RegisterTestClasses() {
  RegisterClass(TTestForm::StaticClass());
  RegisterClass(TTestPanel::StaticClass());
  RegisterClass(TTestWidget::StaticClass());
  RegisterClass(TTestReaper::StaticClass());
  RegisterClass(TTestTip::StaticClass());  // registered, but not a component
}

}  // namespace fixture
