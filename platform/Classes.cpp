#include <VeskRibbon/Classes.h>

#include <QString>

#include <algorithm>
#include <cctype>
#include <map>

namespace vesk {

// ---------------------------------------------------------------------------
// Strings and numbers
// ---------------------------------------------------------------------------

WideString IntToStr(int64_t Value) {
  std::string S = std::to_string(Value);
  return WideString(S.begin(), S.end());
}

WideString Utf8ToWide(std::string_view Text) {
  return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())).toStdU16String();
}

std::string WideToUtf8(const WideString& Text) { return QString::fromStdU16String(Text).toStdString(); }

WideString Ascii(const char* Text) { return WideString(Text, Text + std::char_traits<char>::length(Text)); }

namespace {
struct NamedColor {
  TColor Color;
  const char* Name;
};
constexpr NamedColor KnownColors[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"}, {clBackground, "clBackground"}, {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"}, {clMenu, "clMenu"}, {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"}, {clMenuText, "clMenuText"}, {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"}, {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"}, {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"}, {clGrayText, "clGrayText"}, {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"}, {clNone, "clNone"}, {clDefault, "clDefault"},
};

// The classic system palette, 0x00BBGGRR, by system colour index.
constexpr TColor SystemColors[] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF,
};
}  // namespace

// Compares the value as stored, so a system colour is found by its flagged value and not by the
// RGB colour it resolves to. An empty result means that the colour has no name.
std::string ColorToIdent(TColor Color) {
  for (const NamedColor& C : KnownColors)
    if (C.Color == Color) return C.Name;
  return {};
}

bool IdentToColor(std::string_view Ident, TColor& Color) {
  for (const NamedColor& C : KnownColors)
    if (SameText(Ident, C.Name)) {
      Color = C.Color;
      return true;
    }
  return false;
}

TColor ColorToRGB(TColor Color) {
  // The low byte is the index into SystemColors: index 5 gives 0xFFFFFF, index 24, the last, gives
  // 0xE1FFFF, and 25 or more gives 0, black. Other colours come back unchanged.
  if ((Color & clSystemColor) == clSystemColor) {
    const unsigned Index = static_cast<unsigned>(Color) & 0xFFu;
    if (Index < std::size(SystemColors)) return SystemColors[Index];
    return 0;
  }
  return Color;
}

// ---------------------------------------------------------------------------
// Exceptions
// ---------------------------------------------------------------------------

Exception::Exception(WideString Message) : FMessage(std::move(Message)), FUtf8(WideToUtf8(FMessage)) {}

// ---------------------------------------------------------------------------
// Class information
// ---------------------------------------------------------------------------

bool TClassInfo::InheritsFrom(const TClassInfo* Other) const {
  for (const TClassInfo* C = this; C; C = C->Parent)
    if (C == Other) return true;
  return false;
}

const TPropList& TClassInfo::Properties() const {
  if (!FProps) {
    // The list is filled before it is stored, so an exception in DefineProperties leaves nothing
    // half built and the next call tries again. A class without DefineProperties gets a copy of
    // its parent's list.
    auto List = std::make_unique<TPropList>();
    if (DefineProperties) DefineProperties(*List);
    else if (Parent) *List = Parent->Properties();
    FProps = std::move(List);
  }
  return *FProps;
}

const TPropInfo* TClassInfo::FindProp(std::string_view PropName) const {
  for (const TPropInfo& P : Properties())
    if (SameText(P.Name, PropName)) return &P;
  return nullptr;
}

const TClassInfo& TObject::StaticClass() {
  static TClassInfo Info{"TObject", nullptr, nullptr, nullptr, nullptr};
  return Info;
}

// ---------------------------------------------------------------------------
// Published properties
// ---------------------------------------------------------------------------

int TEnumInfo::ValueOf(std::string_view Ident) const {
  // A name's position is its value, so Names must follow the enumeration from 0 without gaps.
  for (size_t I = 0; I < Names.size(); ++I)
    if (SameText(Ident, Names[I])) return static_cast<int>(I);
  return -1;
}

bool TPropInfo::IsDefault(const TObject* Instance) const {
  if (Stored && !Stored(Instance)) return true;
  switch (Kind) {
    case TTypeKind::Integer:
    case TTypeKind::Boolean:
    case TTypeKind::Enumeration:
    case TTypeKind::Set:
    case TTypeKind::Color:
      return OrdDefault && GetOrd(Instance) == *OrdDefault;
    case TTypeKind::String:
      return GetStr(Instance) == StrDefault;
    case TTypeKind::Component:
      return GetObj(Instance) == nullptr;
    case TTypeKind::Method:
      return GetMethodName(Instance).empty();
    case TTypeKind::Binary:
      return GetBin(Instance).empty();
    case TTypeKind::StringList:
      return GetStrs(Instance).empty();
    case TTypeKind::Float:
      return FloatDefault && GetFloat(Instance) == *FloatDefault;
    case TTypeKind::Persistent:
    case TTypeKind::Collection:
      return false;  // the writer decides by their content
  }
  return false;
}

const TPropInfo* FindPropInfo(const TObject* Instance, std::string_view Name) {
  return Instance ? Instance->ClassType()->FindProp(Name) : nullptr;
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

std::string FormatEventArg(const WideString& V) { return "'" + WideToUtf8(V) + "'"; }

std::string FormatEventArg(const TObject* Object) {
  if (!Object) return "nil";
  if (auto* C = As<TComponent>(const_cast<TObject*>(Object))) return WideToUtf8(C->Name());
  return WideToUtf8(Object->ClassName());
}

const std::any* FindPublishedMethod(const TComponent* Root, const WideString& Name) {
  return Root ? Root->FindMethod(Name) : nullptr;
}

TMethodRecorder* RootRecorder(const TComponent* Root) { return Root ? Root->MethodRecorder() : nullptr; }

void ThrowUnknownMethod(const WideString& Name) {
  throw Exception(u"Invalid property value: no handler named " + Name);
}

void ThrowMethodMismatch(const WideString& Name) {
  throw Exception(u"Handler " + Name + u" does not take this event's arguments");
}

// ---------------------------------------------------------------------------
// TPersistent
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_CLASS(TPersistent, TObject, nullptr)

void TPersistent::Assign(const TPersistent* Source) {
  // The source does the copying: its AssignTo gets this object as the destination. The base
  // version of AssignTo raises, so a class that can be copied has to supply its own.
  if (Source) Source->AssignTo(this);
  else throw EConvertError(u"Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) const {
  throw EConvertError(u"Cannot assign a " + ClassName() + u" to a " + Dest->ClassName());
}

// ---------------------------------------------------------------------------
// TComponent
// ---------------------------------------------------------------------------

static void DefineComponent(TPropList& L) {
  TPropBuilder<TComponent>(L).Str("Name", &TComponent::Name, &TComponent::SetName).StoredIf([](const TComponent*) {
    return false;  // the name is written in the object header
  });
}
VESK_IMPLEMENT_COMPONENT(TComponent, TPersistent, DefineComponent)

void TFreeWatch::Notification(TComponent* Component, TOperation Operation) {
  // The inherited call comes first, so the link to Component is already gone when OnFree runs.
  TComponent::Notification(Component, Operation);
  if (Operation == TOperation::opRemove && Component && OnFree) OnFree(Component);
}
VESK_IMPLEMENT_COMPONENT(TFreeWatch, TComponent, nullptr)

// ---------------------------------------------------------------------------
// TComponentLinks
// ---------------------------------------------------------------------------

size_t TComponentLinks::Find(const TComponent* C) const {
  // Removed entries are null in FOrder, so a search for nullptr would find a hole.
  if (!C) return NotFound;
  if (!FIndex) {
    for (size_t I = 0; I < FOrder.size(); ++I)
      if (FOrder[I] == C) return I;
    return NotFound;
  }
  const auto It = FIndex->find(C);
  return It == FIndex->end() ? NotFound : It->second;
}

void TComponentLinks::Add(TComponent* C) {
  // A component is held once however often it is added, so one Remove undoes several Adds.
  if (!C || Contains(C)) return;
  FOrder.push_back(C);
  if (FIndex) {
    FIndex->emplace(C, FOrder.size() - 1);
  } else if (FOrder.size() >= IndexFrom) {
    // The map is built once the list, holes included, reaches IndexFrom entries, and is kept from
    // then on; shorter lists are searched directly.
    FIndex = std::make_unique<std::unordered_map<const TComponent*, size_t>>();
    for (size_t I = 0; I < FOrder.size(); ++I)
      if (FOrder[I]) FIndex->emplace(FOrder[I], I);
  }
}

void TComponentLinks::Remove(const TComponent* C) {
  const size_t At = Find(C);
  if (At == NotFound) return;
  // A hole is left instead of moving later entries, so the positions in FIndex stay right and the
  // order is kept.
  FOrder[At] = nullptr;
  if (FIndex) FIndex->erase(C);
  ++FHoles;
  // Trailing holes go at once, so the last entry is a live component or the list is empty.
  while (!FOrder.empty() && !FOrder.back()) {
    FOrder.pop_back();
    --FHoles;
  }
  // Removal in any order stays linear overall: holes are squeezed out once they are the majority.
  if (FHoles > IndexFrom && FHoles * 2 > FOrder.size()) {
    // Moves the live entries forward in order and gives each its new position in the index: A,
    // hole, B, hole, C becomes A, B, C at 0, 1, 2. To does not overtake the entry being read, so
    // nothing unread is overwritten.
    size_t To = 0;
    for (TComponent* Entry : FOrder)
      if (Entry) {
        if (FIndex) (*FIndex)[Entry] = To;
        FOrder[To++] = Entry;
      }
    FOrder.resize(To);
    FHoles = 0;
  }
}

std::vector<TComponent*> TComponentLinks::Snapshot() const {
  std::vector<TComponent*> Out;
  Out.reserve(FOrder.size() - FHoles);
  for (TComponent* C : FOrder)
    if (C) Out.push_back(C);
  return Out;
}

// ---------------------------------------------------------------------------
// TDestructionWatch
// ---------------------------------------------------------------------------

namespace {
// Per thread: a watch hears of components destroyed on the thread that made it.
thread_local TDestructionWatch* DestructionWatches = nullptr;  // the newest first
}  // namespace

TDestructionWatch::TDestructionWatch() : FNext(DestructionWatches) {
  if (FNext) FNext->FPrev = this;
  DestructionWatches = this;
}

TDestructionWatch::~TDestructionWatch() {
  // No FPrev means that this watch is the head. A watch must be destroyed on the thread that made
  // it, since the head changed here is the current thread's.
  if (FPrev) FPrev->FNext = FNext;
  else DestructionWatches = FNext;
  if (FNext) FNext->FPrev = FPrev;
}

// ---------------------------------------------------------------------------
// TComponent
// ---------------------------------------------------------------------------

namespace {
// Removes C from L, looking from the end: components mostly go in the reverse order of their
// creation, so a form frees thousands of them without a search through the whole list.
void EraseFromBack(std::vector<TComponent*>& L, const TComponent* C) {
  for (size_t I = L.size(); I-- > 0;)
    if (L[I] == C) {
      L.erase(L.begin() + static_cast<std::ptrdiff_t>(I));
      return;
    }
}
}  // namespace

TComponent::TComponent(TComponent* AOwner) {
  // Runs before the derived constructors, so whoever hears of the insertion sees a component that
  // is still just a TComponent, without a name.
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Does nothing after Free. With a plain delete the notices go out from here, when the derived
  // parts are already destroyed.
  BeforeDestruction();
  DestroyComponents();
  if (FOwner) {
    // RemoveOwned sends no notice, as BeforeDestruction has told the owner already.
    FOwner->RemoveOwned(this);
    FOwner = nullptr;
  }
  // Whoever is still registered with us forgets us; the notification has been sent already.
  for (TComponent* C : FFreeNotifies.Snapshot()) C->FFreeNotifies.Remove(this);
}

void TComponent::Free() {
  // The notices go out before delete, while the object is still whole and receivers can call its
  // derived methods.
  BeforeDestruction();
  delete this;
}

void TComponent::BeforeDestruction() {
  if (FNotifiedDestruction) return;
  // Set before anything is sent, so a call from a receiver, or the later one from the destructor,
  // does not send the notices twice.
  FNotifiedDestruction = true;
  FState.Include(TComponentStateFlag::csDestroying);
  for (TDestructionWatch* W = DestructionWatches; W;) {
    // Next is read first, so a watch may take itself off the list in Destroying; it must not
    // destroy the next one.
    TDestructionWatch* Next = W->FNext;
    W->Destroying(this);
    W = Next;
  }
  // Tell those who asked, last first; each removes itself from our list.
  while (TComponent* C = FFreeNotifies.Last()) {
    // Both sides are unlinked before the call, so each is told once. Last is read anew each round
    // because a receiver may add or remove links.
    FFreeNotifies.Remove(C);
    C->FFreeNotifies.Remove(this);
    C->Notification(this, TOperation::opRemove);
  }
  if (FOwner) FOwner->Notification(this, TOperation::opRemove);
}

// Folds A to Z alone, which are the capitals that IsValidIdent allows: Button1 and BUTTON1 share
// the key button1.
WideString TComponent::NameKey(const WideString& Name) {
  WideString Key = Name;
  for (char16_t& C : Key)
    if (C >= u'A' && C <= u'Z') C = static_cast<char16_t>(C - u'A' + u'a');
  return Key;
}

void TComponent::SetName(const WideString& NewName) {
  if (NewName == FName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError(u"Component name \"" + NewName + u"\" is not valid");
  // Without an owner there is no index to claim; InsertComponent checks the name later.
  if (FOwner) {
    // One look-up claims the new name; a change of case alone finds this component there.
    bool Claimed = false;
    if (!NewName.empty()) {
      const auto [It, Added] = FOwner->NameIndex().try_emplace(NameKey(NewName), this);
      if (!Added && It->second != this)
        throw EComponentError(u"A component named " + NewName + u" already exists");
      Claimed = Added;
    }
    // ForgetName works from the old FName, so it runs before the assignment below. Edit1 to Edit2
    // claims edit2 and drops edit1; Edit1 to EDIT1 claims nothing and keeps its entry; an empty
    // name just drops it. A clash has thrown before anything changed.
    if (!FName.empty() && (Claimed || NewName.empty())) FOwner->ForgetName(this);
  }
  FName = NewName;
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw EListError(u"List index out of bounds (" + IntToStr(Index) + u")");
  return FComponents[static_cast<size_t>(Index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& L = FOwner->FComponents;
  auto It = std::find(L.begin(), L.end(), this);
  return It == L.end() ? -1 : static_cast<int>(It - L.begin());
}

TComponent* TComponent::FindComponent(const WideString& Name) const {
  if (Name.empty() || !FNames) return nullptr;
  const auto It = FNames->find(NameKey(Name));
  return It == FNames->end() ? nullptr : It->second;
}

void TComponent::InsertComponent(TComponent* Component) {
  if (!Component || Component->FOwner == this) return;
  if (Component->FOwner) Component->FOwner->RemoveComponent(Component);
  if (!Component->FName.empty() && FindComponent(Component->FName))
    throw EComponentError(u"A component named " + Component->FName + u" already exists");
  // The lists, name and owner are set before the notice, so receivers find the component in place.
  // A new component that hears its siblings also gets the notice of its own insertion.
  FComponents.push_back(Component);
  if (Component->FHearsSiblings) FListeners.push_back(Component);
  if (!Component->FName.empty()) NameIndex()[NameKey(Component->FName)] = Component;
  Component->FOwner = this;
  Notification(Component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* Component) {
  if (!Component || Component->FOwner != this) return;
  // Receivers are told while the component is still in the lists. It is not destroyed: the caller
  // becomes responsible for it.
  Notification(Component, TOperation::opRemove);
  RemoveOwned(Component);
  Component->FOwner = nullptr;
}

void TComponent::RemoveOwned(TComponent* Component) {
  EraseFromBack(FComponents, Component);
  if (Component->FHearsSiblings) EraseFromBack(FListeners, Component);
  ForgetName(Component);
}

std::unordered_map<WideString, TComponent*>& TComponent::NameIndex() {
  if (!FNames) FNames = std::make_unique<std::unordered_map<WideString, TComponent*>>();
  return *FNames;
}

void TComponent::ForgetName(const TComponent* Component) {
  if (Component->FName.empty() || !FNames) return;
  const auto It = FNames->find(NameKey(Component->FName));
  // The key may belong to another component, whose entry has to stay.
  if (It != FNames->end() && It->second == Component) FNames->erase(It);
}

void TComponent::SetHearsSiblings(bool Value) {
  if (Value == FHearsSiblings) return;
  FHearsSiblings = Value;
  if (!FOwner) return;
  if (Value) {
    // Keep the owner's order: the listeners follow the owned list.
    FOwner->FListeners.clear();
    // This component is among them, as its flag was set above. Appending it instead could put it
    // behind siblings that come after it in FComponents.
    for (TComponent* C : FOwner->FComponents)
      if (C->FHearsSiblings) FOwner->FListeners.push_back(C);
  } else {
    EraseFromBack(FOwner->FListeners, this);
  }
}

void TComponent::FreeNotification(TComponent* Component) {
  if (!Component || Component == this) return;
  // The link is made on both sides, so whichever component goes first tells the other and leaves
  // no pointer to itself in its list.
  FFreeNotifies.Add(Component);
  Component->FFreeNotifies.Add(this);
}

void TComponent::RemoveFreeNotification(TComponent* Component) {
  if (!Component) return;
  FFreeNotifies.Remove(Component);
  Component->FFreeNotifies.Remove(this);
}

void TComponent::Notification(TComponent* Component, TOperation Operation) {
  if (Operation == TOperation::opRemove && Component) RemoveFreeNotification(Component);
  // Owned components hear of their siblings; a receiver may destroy others, so re-check the bound.
  for (size_t I = 0; I < FListeners.size(); ++I) FListeners[I]->Notification(Component, Operation);
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  SetState(TComponentStateFlag::csDesigning, Value);
  if (SetChildren)
    for (TComponent* C : FComponents) C->SetDesigning(Value, true);
}

void TComponent::SetState(TComponentStateFlag Flag, bool On) {
  if (On) FState.Include(Flag);
  else FState.Exclude(Flag);
}

void TComponent::GetChildren(const TGetChildProc& Proc, TComponent* Root) {}

void TComponent::PublishMethod(const WideString& Name, std::any Handler) {
  for (auto& M : FMethods)
    if (SameText(M.first, Name)) {
      M.second = std::move(Handler);
      return;
    }
  FMethods.emplace_back(Name, std::move(Handler));
}

const std::any* TComponent::FindMethod(const WideString& Name) const {
  // The result points into FMethods and holds until PublishMethod adds or replaces an entry.
  for (const auto& M : FMethods)
    if (SameText(M.first, Name)) return &M.second;
  return nullptr;
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    // Freeing one component may take others with it, so the last one is read anew each round.
    TComponent* C = FComponents.back();
    C->Free();  // leaves our list in its destructor
    // Keeps the loop from running for ever should C still be in the list; C is compared but no
    // longer dereferenced.
    if (!FComponents.empty() && FComponents.back() == C) FComponents.pop_back();
  }
}

bool IsValidIdent(const WideString& Name) {
  if (Name.empty()) return false;
  auto Alpha = [](char16_t C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || C == u'_'; };
  if (!Alpha(Name[0])) return false;
  for (char16_t C : Name)
    if (!Alpha(C) && !(C >= u'0' && C <= u'9')) return false;
  return true;
}

bool SameText(const WideString& A, const WideString& B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I) {
    char16_t X = A[I], Y = B[I];
    // Letters above 127 are not folded and must match exactly; std::tolower is not defined for
    // values beyond unsigned char.
    if (X < 128) X = static_cast<char16_t>(std::tolower(X));
    if (Y < 128) Y = static_cast<char16_t>(std::tolower(Y));
    if (X != Y) return false;
  }
  return true;
}

WideString AnsiUpperCase(const WideString& Text) { return QString::fromStdU16String(Text).toUpper().toStdU16String(); }

bool AnsiSameText(const WideString& A, const WideString& B) {
  return QString::fromStdU16String(A).compare(QString::fromStdU16String(B), Qt::CaseInsensitive) == 0;
}

bool IsLetterOrDigit(char16_t C) { return QChar(C).isLetterOrNumber(); }

bool SameText(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (std::tolower(static_cast<unsigned char>(A[I])) != std::tolower(static_cast<unsigned char>(B[I])))
      return false;
  return true;
}

// ---------------------------------------------------------------------------
// Collections
// ---------------------------------------------------------------------------

VESK_IMPLEMENT_COLLECTION_ITEM(TCollectionItem, TPersistent, nullptr)

TCollectionItem::TCollectionItem(TCollection* ACollection) : FCollection(ACollection) {
  // The item adds itself, so code that creates one must not add it again.
  if (FCollection) FCollection->FItems.push_back(this);
}

TCollectionItem::~TCollectionItem() {
  if (FCollection) FCollection->RemoveItem(this);
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  auto& L = FCollection->FItems;
  auto It = std::find(L.begin(), L.end(), this);
  return It == L.end() ? -1 : static_cast<int>(It - L.begin());
}

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

void TCollectionItem::Changed(bool AllItems) {
  if (FCollection) FCollection->Changed(AllItems ? nullptr : this);
}

VESK_IMPLEMENT_CLASS(TCollection, TPersistent, nullptr)

TCollection::TCollection(const TClassInfo& ItemClass, TPersistent* Owner)
    : FItemClass(&ItemClass), FOwner(Owner) {}

TCollection::~TCollection() {
  // Not lowered again. Each delete shortens FItems through the item's destructor, which ends the
  // loop.
  ++FUpdateCount;  // no change notices while tearing down
  while (!FItems.empty()) delete FItems.back();
}

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(Index) + u")");
  return FItems[static_cast<size_t>(Index)];
}

TCollectionItem* TCollection::Add() {
  if (!FItemClass->CreateItem) throw EConvertError(u"Cannot create an item of class " + FItemClass->ClassName());
  TCollectionItem* Item = FItemClass->CreateItem(this);
  Changed(nullptr);
  return Item;
}

void TCollection::Delete(int Index) {
  delete Items(Index);
  Changed(nullptr);
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  // Holds back notices that items may cause as they go; one follows for the whole clearing. An
  // empty collection sends none.
  ++FUpdateCount;
  while (!FItems.empty()) delete FItems.back();
  --FUpdateCount;
  Changed(nullptr);
}

void TCollection::Assign(const TPersistent* Source) {
  auto* Other = As<TCollection>(const_cast<TPersistent*>(Source));
  if (!Other) {
    TPersistent::Assign(Source);
    return;
  }
  // Clear would destroy the very items to be copied.
  if (Other == this) return;
  BeginUpdate();
  Clear();
  // Add makes items of this collection's own item class. Copying 3 items into a filled collection
  // gives one notice at EndUpdate; without BeginUpdate, Clear and the Adds alone would send 4.
  for (TCollectionItem* Item : Other->FItems) Add()->Assign(Item);
  EndUpdate();
}

void TCollection::EndUpdate() {
  // Nested updates send one notice, at the outermost EndUpdate; a call without BeginUpdate does
  // nothing.
  if (FUpdateCount > 0 && --FUpdateCount == 0) Changed(nullptr);
}

void TCollection::Changed(TCollectionItem* Item) {
  if (FUpdateCount == 0) Update(Item);
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  // Takes the item out without deleting it, as the item's own destructor is what calls this.
  FItems.erase(std::remove(FItems.begin(), FItems.end(), Item), FItems.end());
  Item->FCollection = nullptr;
}

// ---------------------------------------------------------------------------
// Class registry
// ---------------------------------------------------------------------------

namespace {
std::vector<const TClassInfo*>& Registry() {
  static std::vector<const TClassInfo*> R;
  return R;
}
}  // namespace

void RegisterClass(const TClassInfo& Class) {
  // The first class registered under a name stays; a later one with the same name, whatever its
  // case, is ignored. The registry keeps the pointer, so the class information must outlive it.
  if (!FindClass(Class.Name)) Registry().push_back(&Class);
}

const TClassInfo* FindClass(std::string_view Name) {
  for (const TClassInfo* C : Registry())
    if (SameText(Name, C->Name)) return C;
  return nullptr;
}

}  // namespace vesk
