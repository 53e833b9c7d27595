#pragma once
// The component framework the suite stands on: objects with class information,
// published-property tables, components with owner, name and free notification,
// collections, events bound by name, and the framework's exceptions.
//
// Sections: strings and numbers · exceptions · sets · class information ·
// published properties · events · TPersistent · TComponent · collections ·
// class registry.

#include <any>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <VeskRibbon/VeskExport.h>

namespace vesk {

// ---------------------------------------------------------------------------
// Strings and numbers
// ---------------------------------------------------------------------------

/// UTF-16 text, the string type of every published property.
using WideString = std::u16string;
/// One shared empty string, for accessors that return a reference to text they may not hold.
VESK_PLATFORM_EXPORT inline const WideString& EmptyWide() {
  static const WideString Empty;
  return Empty;
}

VESK_PLATFORM_EXPORT WideString IntToStr(int64_t Value);
VESK_PLATFORM_EXPORT WideString Utf8ToWide(std::string_view Text);
VESK_PLATFORM_EXPORT std::string WideToUtf8(const WideString& Text);
/// ASCII text given as a C string (class and property names).
VESK_PLATFORM_EXPORT WideString Ascii(const char* Text);

/// Colours: 0x00BBGGRR for RGB values, 0xFF0000nn for system colours.
using TColor = int32_t;
/// Bytes a program keeps for the suite (saved state).
using TBytes = std::vector<uint8_t>;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000);
inline constexpr TColor clScrollBar = clSystemColor | 0;
inline constexpr TColor clBackground = clSystemColor | 1;
inline constexpr TColor clActiveCaption = clSystemColor | 2;
inline constexpr TColor clInactiveCaption = clSystemColor | 3;
inline constexpr TColor clMenu = clSystemColor | 4;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowFrame = clSystemColor | 6;
inline constexpr TColor clMenuText = clSystemColor | 7;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clCaptionText = clSystemColor | 9;
inline constexpr TColor clActiveBorder = clSystemColor | 10;
inline constexpr TColor clInactiveBorder = clSystemColor | 11;
inline constexpr TColor clAppWorkSpace = clSystemColor | 12;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clInactiveCaptionText = clSystemColor | 19;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor cl3DDkShadow = clSystemColor | 21;
inline constexpr TColor cl3DLight = clSystemColor | 22;
inline constexpr TColor clInfoText = clSystemColor | 23;
inline constexpr TColor clInfoBk = clSystemColor | 24;

/// The identifier of a named colour ("clBtnFace"), or empty.
VESK_PLATFORM_EXPORT std::string ColorToIdent(TColor Color);
/// The colour named by an identifier; false when the name is unknown.
VESK_PLATFORM_EXPORT bool IdentToColor(std::string_view Ident, TColor& Color);
/// A system colour resolved to RGB (0x00BBGGRR); other values pass unchanged.
VESK_PLATFORM_EXPORT TColor ColorToRGB(TColor Color);

// ---------------------------------------------------------------------------
// Exceptions
// ---------------------------------------------------------------------------

/// The framework's general exception: a message and nothing else.
class VESK_PLATFORM_EXPORT Exception : public std::exception {
public:
  explicit Exception(WideString Message);
  const WideString& Message() const { return FMessage; }
  const char* what() const noexcept override { return FUtf8.c_str(); }

private:
  WideString FMessage;
  std::string FUtf8;
};

/// A cast to a class the object does not descend from.
class VESK_PLATFORM_EXPORT EInvalidCast : public Exception {
public:
  EInvalidCast() : Exception(u"Invalid class typecast") {}
};

/// An assignment between persistent objects that cannot take each other.
class VESK_PLATFORM_EXPORT EConvertError : public Exception {
public:
  using Exception::Exception;
};

/// A list index outside the list.
class VESK_PLATFORM_EXPORT EListError : public Exception {
public:
  using Exception::Exception;
};

/// A component name that is not an identifier or is taken.
class VESK_PLATFORM_EXPORT EComponentError : public Exception {
public:
  using Exception::Exception;
};

// ---------------------------------------------------------------------------
// Sets over enumerations (at most 32 members)
// ---------------------------------------------------------------------------

template <class E>
class TSet {
public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Members) {
    for (E M : Members) FBits |= Bit(M);
  }
  static constexpr TSet FromBits(uint32_t Bits) {
    TSet S;
    S.FBits = Bits;
    return S;
  }
  constexpr uint32_t Bits() const { return FBits; }
  constexpr bool Contains(E M) const { return (FBits & Bit(M)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet& Include(E M) { FBits |= Bit(M); return *this; }
  constexpr TSet& Exclude(E M) { FBits &= ~Bit(M); return *this; }
  constexpr TSet operator+(TSet O) const { return FromBits(FBits | O.FBits); }
  constexpr TSet operator-(TSet O) const { return FromBits(FBits & ~O.FBits); }
  constexpr TSet operator*(TSet O) const { return FromBits(FBits & O.FBits); }
  constexpr bool operator==(const TSet&) const = default;

private:
  static constexpr uint32_t Bit(E M) { return 1u << static_cast<unsigned>(M); }
  uint32_t FBits = 0;
};

// ---------------------------------------------------------------------------
// Class information
// ---------------------------------------------------------------------------

class TObject;
class TPersistent;
class TComponent;
class TCollection;
class TCollectionItem;
class TMethodRecorder;
struct TPropInfo;
using TPropList = std::vector<TPropInfo>;

/// What a class is, what it derives from and how to make one.
struct VESK_PLATFORM_EXPORT TClassInfo {
  const char* Name;
  const TClassInfo* Parent;
  /// Creates a component owned by the argument; null for classes that are not created by name.
  TComponent* (*CreateComponent)(TComponent* Owner) = nullptr;
  /// Creates a collection item in the collection; null for other classes.
  TCollectionItem* (*CreateItem)(TCollection* Collection) = nullptr;
  /// Appends the published properties of the class, in stream order.
  void (*DefineProperties)(TPropList& List) = nullptr;

  bool InheritsFrom(const TClassInfo* Other) const;
  /// The published properties, built on first use.
  const TPropList& Properties() const;
  const TPropInfo* FindProp(std::string_view PropName) const;
  WideString ClassName() const { return Ascii(Name); }

  /// Filled by Properties(); not part of the declaration.
  mutable std::unique_ptr<TPropList> FProps = nullptr;
};

/// Declares the class information of an object class. Put it first in the class body.
#define VESK_CLASS(Cls, Base)                                                   \
public:                                                                         \
  using inherited = Base;                                                       \
  static const ::vesk::TClassInfo& StaticClass();                               \
  const ::vesk::TClassInfo* DynamicClass() const override { return &StaticClass(); }

/// Declares a component class with its creation function `Cls::Create(Owner)`.
/// Every component is created through it, so that AfterConstruction runs on the finished object.
#define VESK_COMPONENT(Cls, Base)                                               \
  VESK_CLASS(Cls, Base)                                                         \
  static Cls* Create(::vesk::TComponent* AOwner) {                              \
    Cls* Instance = new Cls(AOwner);                                            \
    Instance->AfterConstruction();                                              \
    return Instance;                                                            \
  }

/// Declares a collection item class with its creation function `Cls::Create(Collection)`.
#define VESK_COLLECTION_ITEM(Cls, Base)                                         \
  VESK_CLASS(Cls, Base)                                                         \
  static Cls* Create(::vesk::TCollection* ACollection) {                        \
    Cls* Instance = new Cls(ACollection);                                       \
    Instance->AfterConstruction();                                              \
    return Instance;                                                            \
  }

/// Defines the class information of a class declared with VESK_CLASS.
/// `Define` is a function `void(TPropList&)` or nullptr (then the parent's properties are used).
#define VESK_IMPLEMENT_CLASS(Cls, Base, Define)                                 \
  const ::vesk::TClassInfo& Cls::StaticClass() {                                \
    static ::vesk::TClassInfo Info{#Cls, &Base::StaticClass(), nullptr, nullptr, Define}; \
    return Info;                                                                \
  }

#define VESK_IMPLEMENT_COMPONENT(Cls, Base, Define)                             \
  const ::vesk::TClassInfo& Cls::StaticClass() {                                \
    static ::vesk::TClassInfo Info{                                             \
        #Cls, &Base::StaticClass(),                                             \
        [](::vesk::TComponent* O) -> ::vesk::TComponent* { return Cls::Create(O); }, \
        nullptr, Define};                                                       \
    return Info;                                                                \
  }

#define VESK_IMPLEMENT_COLLECTION_ITEM(Cls, Base, Define)                       \
  const ::vesk::TClassInfo& Cls::StaticClass() {                                \
    static ::vesk::TClassInfo Info{                                             \
        #Cls, &Base::StaticClass(), nullptr,                                    \
        [](::vesk::TCollection* C) -> ::vesk::TCollectionItem* { return Cls::Create(C); }, \
        Define};                                                                \
    return Info;                                                                \
  }

/// Root of every class with class information.
class VESK_PLATFORM_EXPORT TObject {
public:
  virtual ~TObject() = default;
  static const TClassInfo& StaticClass();
  /// The class of the finished object. Stays the most derived class while the object is
  /// being destroyed, so receivers of a removal notification can still tell what it was.
  const TClassInfo* ClassType() const { return FClass ? FClass : DynamicClass(); }
  WideString ClassName() const { return ClassType()->ClassName(); }
  bool InheritsFrom(const TClassInfo& Class) const { return ClassType()->InheritsFrom(&Class); }
  /// Runs once the most derived constructor has finished.
  virtual void AfterConstruction() { FClass = DynamicClass(); }

protected:
  virtual const TClassInfo* DynamicClass() const { return &StaticClass(); }

private:
  const TClassInfo* FClass = nullptr;
};

/// A checked downcast: nullptr stays nullptr, any other object must descend from T.
template <class T>
T* CheckedCast(TObject* Object) {
  if (!Object) return nullptr;
  if (!Object->InheritsFrom(T::StaticClass())) throw EInvalidCast();
  return static_cast<T*>(Object);
}

/// A downcast that yields nullptr for objects of other classes.
template <class T>
T* As(TObject* Object) {
  if (!Object || !Object->InheritsFrom(T::StaticClass())) return nullptr;
  return static_cast<T*>(Object);
}

// ---------------------------------------------------------------------------
// Published properties
// ---------------------------------------------------------------------------

/// The identifiers of an enumeration, in ordinal order.
struct VESK_PLATFORM_EXPORT TEnumInfo {
  const char* TypeName;
  std::vector<const char*> Names;
  /// The ordinal of an identifier, or -1.
  int ValueOf(std::string_view Ident) const;
};

template <class E>
struct TEnumTraits;  // specialise with `static const TEnumInfo& Info()`

/// Declares the identifiers of an enumeration for streaming.
#define VESK_ENUM_INFO(Enum, ...)                                               \
  template <>                                                                   \
  struct VESK_DECL_EXPORT TEnumTraits<Enum> {                                   \
    static const TEnumInfo& Info() {                                            \
      static const TEnumInfo I{#Enum, {__VA_ARGS__}};                           \
      return I;                                                                 \
    }                                                                           \
  };

enum class TTypeKind {
  Integer,
  Boolean,
  Enumeration,
  Set,
  String,
  Color,
  Component,   // a reference to another component, written by name
  Persistent,  // an owned sub-object, written as Prop.Sub lines
  Collection,  // an owned collection, written as < item ... end >
  Method,      // an event, written by handler name
  Binary,      // bytes, written as { hexadecimal digits } over as many lines as it takes
  StringList,  // a list of strings, written as ( 'one' 'two' )
  Float,       // a number with decimals, written as 10.5
};

/// A published property: name, type, accessors, default and stored rule.
struct VESK_PLATFORM_EXPORT TPropInfo {
  std::string Name;
  TTypeKind Kind = TTypeKind::Integer;
  const TEnumInfo* EnumType = nullptr;    // Enumeration, Set
  const TClassInfo* PropClass = nullptr;  // Component: what a value must descend from
  bool ReadOnly = false;

  std::function<int64_t(const TObject*)> GetOrd;
  std::function<void(TObject*, int64_t)> SetOrd;
  std::function<WideString(const TObject*)> GetStr;
  std::function<void(TObject*, const WideString&)> SetStr;
  std::function<TObject*(const TObject*)> GetObj;
  std::function<void(TObject*, TObject*)> SetObj;
  std::function<WideString(const TObject*)> GetMethodName;
  /// Binds the event to the handler `Name` of `Root` (or of its recorder, else of Fallback,
  /// which takes what the root neither publishes nor records); throws Exception when it cannot.
  std::function<void(TObject*, TComponent* Root, const WideString& Name, TMethodRecorder* Fallback)> BindMethod;
  std::function<void(TObject*)> ClearMethod;
  std::function<std::string(const TObject*)> GetBin;  // Binary: the bytes
  std::function<void(TObject*, const std::string&)> SetBin;
  std::function<std::vector<WideString>(const TObject*)> GetStrs;  // StringList
  std::function<void(TObject*, std::vector<WideString>)> SetStrs;

  std::function<double(const TObject*)> GetFloat;  // Float
  std::function<void(TObject*, double)> SetFloat;
  std::optional<double> FloatDefault;

  std::optional<int64_t> OrdDefault;  // no default: always written
  /// The integers a description may give (the setter takes any value and clamps it).
  int64_t MinValue = INT32_MIN;
  int64_t MaxValue = INT32_MAX;
  WideString StrDefault;              // strings are written when they differ from it
  std::function<bool(const TObject*)> Stored;

  /// True when the writer leaves the property out.
  bool IsDefault(const TObject* Instance) const;
};

/// Finds a published property of an object by name (case-insensitive), or nullptr.
VESK_PLATFORM_EXPORT const TPropInfo* FindPropInfo(const TObject* Instance, std::string_view Name);

namespace detail {
template <class T>
int64_t ToOrd(T V) {
  if constexpr (std::is_enum_v<T>) return static_cast<int64_t>(V);
  else if constexpr (std::is_same_v<T, bool>) return V ? 1 : 0;
  else if constexpr (std::is_integral_v<T>) return static_cast<int64_t>(V);
  else return static_cast<int64_t>(V.Bits());
}
template <class T>
T FromOrd(int64_t V) {
  if constexpr (std::is_enum_v<T>) return static_cast<T>(V);
  else if constexpr (std::is_same_v<T, bool>) return V != 0;
  else if constexpr (std::is_integral_v<T>) return static_cast<T>(V);
  else return T::FromBits(static_cast<uint32_t>(V));
}
template <class T>
struct SetMember;
template <class E>
struct SetMember<TSet<E>> {
  using type = E;
};
template <class T>
using Bare = std::remove_cv_t<std::remove_reference_t<T>>;
}  // namespace detail

/// Builds the property list of class C in stream order.
template <class C>
class TPropBuilder {
public:
  explicit TPropBuilder(TPropList& List) : FList(List) {}

  /// An integer, Boolean, enumeration, set or colour property with getter and setter.
  template <class G, class S, class CG, class CS>
  TPropBuilder& Ord(const char* Name, G (CG::*Get)() const, void (CS::*Set)(S),
                    std::optional<int64_t> Default, TTypeKind Kind = TTypeKind::Integer) {
    using T = detail::Bare<G>;
    TPropInfo P;
    P.Name = Name;
    P.Kind = Kind;
    if constexpr (std::is_same_v<T, bool>) P.Kind = TTypeKind::Boolean;
    else if constexpr (std::is_enum_v<T>) {
      P.Kind = TTypeKind::Enumeration;
      P.EnumType = &TEnumTraits<T>::Info();
    } else if constexpr (!std::is_integral_v<T>) {
      P.Kind = TTypeKind::Set;
      P.EnumType = &TEnumTraits<typename detail::SetMember<T>::type>::Info();
    }
    P.GetOrd = [Get](const TObject* O) { return detail::ToOrd<T>((static_cast<const C*>(O)->*Get)()); };
    if (Set) P.SetOrd = [Set](TObject* O, int64_t V) { (static_cast<C*>(O)->*Set)(detail::FromOrd<T>(V)); };
    else P.ReadOnly = true;
    P.OrdDefault = Default;
    FList.push_back(std::move(P));
    return *this;
  }

  template <class G, class S, class CG, class CS>
  TPropBuilder& Color(const char* Name, G (CG::*Get)() const, void (CS::*Set)(S), std::optional<int64_t> Default) {
    return Ord(Name, Get, Set, Default, TTypeKind::Color);
  }

  /// A string property; written when it differs from Default.
  template <class G, class S, class CG, class CS>
  TPropBuilder& Str(const char* Name, G (CG::*Get)() const, void (CS::*Set)(S), WideString Default = {}) {
    TPropInfo P;
    P.Name = Name;
    P.Kind = TTypeKind::String;
    P.GetStr = [Get](const TObject* O) -> WideString { return (static_cast<const C*>(O)->*Get)(); };
    if (Set) P.SetStr = [Set](TObject* O, const WideString& V) { (static_cast<C*>(O)->*Set)(V); };
    else P.ReadOnly = true;
    P.StrDefault = std::move(Default);
    FList.push_back(std::move(P));
    return *this;
  }

  /// A list of strings (empty is the default).
  template <class CG, class CS>
  TPropBuilder& StrList(const char* Name, std::vector<WideString> (CG::*Get)() const,
                        void (CS::*Set)(std::vector<WideString>)) {
    TPropInfo P;
    P.Name = Name;
    P.Kind = TTypeKind::StringList;
    P.GetStrs = [Get](const TObject* O) { return (static_cast<const C*>(O)->*Get)(); };
    P.SetStrs = [Set](TObject* O, std::vector<WideString> V) { (static_cast<C*>(O)->*Set)(std::move(V)); };
    FList.push_back(std::move(P));
    return *this;
  }

  /// A reference to another component of class R (or a descendant); nil is the default.
  template <class R, class S, class CG, class CS>
  TPropBuilder& Ref(const char* Name, R* (CG::*Get)() const, void (CS::*Set)(S), const TClassInfo* Class = nullptr) {
    TPropInfo P;
    P.Name = Name;
    P.Kind = TTypeKind::Component;
    P.PropClass = Class ? Class : &R::StaticClass();
    P.GetObj = [Get](const TObject* O) -> TObject* { return (static_cast<const C*>(O)->*Get)(); };
    P.SetObj = [Set](TObject* O, TObject* V) { (static_cast<C*>(O)->*Set)(static_cast<R*>(V)); };
    FList.push_back(std::move(P));
    return *this;
  }

  /// An owned sub-object; the setter (if any) copies from the given object.
  template <class R, class CG>
  TPropBuilder& Sub(const char* Name, R* (CG::*Get)() const, TTypeKind Kind = TTypeKind::Persistent) {
    TPropInfo P;
    P.Name = Name;
    P.Kind = Kind;
    P.PropClass = &R::StaticClass();
    P.GetObj = [Get](const TObject* O) -> TObject* { return (static_cast<const C*>(O)->*Get)(); };
    P.ReadOnly = true;
    FList.push_back(std::move(P));
    return *this;
  }

  /// Binary data (bytes in a std::string); written unless empty.
  template <class CG, class CS>
  TPropBuilder& Bin(const char* Name, std::string (CG::*Get)() const, void (CS::*Set)(const std::string&)) {
    TPropInfo P;
    P.Name = Name;
    P.Kind = TTypeKind::Binary;
    P.GetBin = [Get](const TObject* O) { return (static_cast<const C*>(O)->*Get)(); };
    P.SetBin = [Set](TObject* O, const std::string& V) { (static_cast<C*>(O)->*Set)(V); };
    FList.push_back(std::move(P));
    return *this;
  }

  /// An event stored in member E of type TEvent<...>.
  template <class Ev, class CF>
  TPropBuilder& Event(const char* Name, Ev CF::*Field) {
    TPropInfo P;
    P.Name = Name;
    P.Kind = TTypeKind::Method;
    P.GetMethodName = [Field](const TObject* O) { return (static_cast<const C*>(O)->*Field).MethodName(); };
    std::string PropName = Name;
    P.BindMethod = [Field, PropName](TObject* O, TComponent* Root, const WideString& Method, TMethodRecorder* Fallback) {
      (static_cast<C*>(O)->*Field).Bind(Root, PropName, Method, Fallback);
    };
    P.ClearMethod = [Field](TObject* O) { (static_cast<C*>(O)->*Field) = nullptr; };
    FList.push_back(std::move(P));
    return *this;
  }

  /// A number with decimals; written when it differs from Default. A description may give any
  /// finite value whose magnitude stays below 1e15 (Range narrows that).
  template <class CG, class CS>
  TPropBuilder& Float(const char* Name, double (CG::*Get)() const, void (CS::*Set)(double), double Default) {
    TPropInfo P;
    P.Name = Name;
    P.Kind = TTypeKind::Float;
    P.GetFloat = [Get](const TObject* O) { return (static_cast<const C*>(O)->*Get)(); };
    P.SetFloat = [Set](TObject* O, double V) { (static_cast<C*>(O)->*Set)(V); };
    P.FloatDefault = Default;
    P.MinValue = -999999999999999;
    P.MaxValue = 999999999999999;
    FList.push_back(std::move(P));
    return *this;
  }

  /// Limits the integers a description may give the last property to Min..Max: the reader
  /// rejects others, naming the line, where the setter would clamp them.
  TPropBuilder& Range(int64_t Min, int64_t Max) {
    FList.back().MinValue = Min;
    FList.back().MaxValue = Max;
    return *this;
  }

  /// Makes the last property stored only when Rule says so.
  TPropBuilder& StoredIf(std::function<bool(const C*)> Rule) {
    FList.back().Stored = [Rule](const TObject* O) { return Rule(static_cast<const C*>(O)); };
    return *this;
  }

  /// Appends the published properties of another class (normally the parent).
  TPropBuilder& Inherit(const TClassInfo& Class) {
    for (const TPropInfo& P : Class.Properties()) FList.push_back(P);
    return *this;
  }

  /// Drops inherited properties by name.
  TPropBuilder& Hide(std::initializer_list<const char*> Names) {
    for (const char* N : Names)
      std::erase_if(FList, [N](const TPropInfo& P) { return P.Name == N; });
    return *this;
  }

private:
  TPropList& FList;
};

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

/// Receives calls of handlers that a description names but no class publishes (generic forms).
class VESK_PLATFORM_EXPORT TMethodRecorder {
public:
  virtual ~TMethodRecorder() = default;
  /// One call: the event property ("OnClick"), the handler name and the formatted arguments
  /// (the sender's name first).
  virtual void RecordCall(const std::string& EventName, const WideString& MethodName,
                          const std::vector<std::string>& Args) = 0;
};

// Formats event arguments for recorded calls; overloads for other types live beside them.
VESK_PLATFORM_EXPORT std::string FormatEventArg(const TObject* Object);
inline std::string FormatEventArg(int V) { return std::to_string(V); }
inline std::string FormatEventArg(bool V) { return V ? "true" : "false"; }
/// A string argument as UTF-8 in single quotes.
VESK_PLATFORM_EXPORT std::string FormatEventArg(const WideString& V);

/// Looks up a handler published by the root (or nullptr).
VESK_PLATFORM_EXPORT const std::any* FindPublishedMethod(const TComponent* Root, const WideString& Name);
VESK_PLATFORM_EXPORT TMethodRecorder* RootRecorder(const TComponent* Root);
[[noreturn]] VESK_PLATFORM_EXPORT void ThrowUnknownMethod(const WideString& Name);
[[noreturn]] VESK_PLATFORM_EXPORT void ThrowMethodMismatch(const WideString& Name);

template <class Sig>
class TEvent;

/// An event: a handler plus, when it was bound by name, the handler's name for writing back.
/// Both sit in one shared, unchanging block, so that an unset event is one null pointer (items
/// carry many events, few of them set) and a handler that replaces or frees its own event while
/// it runs keeps running on a block that stays alive until it returns.
template <class... A>
class TEvent<void(A...)> {
public:
  using Handler = std::function<void(A...)>;
  TEvent() = default;
  TEvent(std::nullptr_t) {}
  // Any callable but another event, which copies as itself (it is callable too, and a
  // non-const one would otherwise be wrapped in a handler that calls itself).
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TEvent> &&
                                              std::is_invocable_v<F, A...>>>
  TEvent(F&& Fn) : FBound(Make(Handler(std::forward<F>(Fn)), {})) {}

  explicit operator bool() const { return FBound && FBound->Fn; }
  void operator()(A... Args) const {
    if (!FBound || !FBound->Fn) return;
    const std::shared_ptr<const TBound> Running = FBound;
    Running->Fn(std::forward<A>(Args)...);
  }

  /// The name the handler was bound by (empty for one assigned in code).
  const WideString& MethodName() const { return FBound ? FBound->Name : EmptyWide(); }
  void SetMethodName(const WideString& Name) { FBound = Make(FBound ? FBound->Fn : Handler(), Name); }

  /// Binds to the root's handler `Name`, or to its recorder when the root records, else to
  /// Fallback when given.
  void Bind(TComponent* Root, const std::string& EventName, const WideString& Name,
            TMethodRecorder* Fallback = nullptr) {
    if (const std::any* Found = FindPublishedMethod(Root, Name)) {
      const Handler* H = std::any_cast<Handler>(Found);
      if (!H) ThrowMethodMismatch(Name);
      FBound = Make(*H, Name);
    } else if (TMethodRecorder* Rec = RootRecorder(Root) ? RootRecorder(Root) : Fallback) {
      FBound = Make(
          [Rec, EventName, Name](A... Args) {
            Rec->RecordCall(EventName, Name, {FormatEventArg(static_cast<detail::Bare<A>>(Args))...});
          },
          Name);
    } else {
      ThrowUnknownMethod(Name);
    }
  }

private:
  struct TBound {
    Handler Fn;
    WideString Name;
  };
  static std::shared_ptr<const TBound> Make(Handler Fn, WideString Name) {
    if (!Fn && Name.empty()) return nullptr;
    return std::make_shared<const TBound>(TBound{std::move(Fn), std::move(Name)});
  }

  std::shared_ptr<const TBound> FBound;
};

using TNotifyEvent = TEvent<void(TObject* Sender)>;

// ---------------------------------------------------------------------------
// TPersistent
// ---------------------------------------------------------------------------

/// An object with published properties that can be copied from another.
class VESK_PLATFORM_EXPORT TPersistent : public TObject {
  VESK_CLASS(TPersistent, TObject)
public:
  /// Copies Source into this object; raises EConvertError when the classes do not fit.
  virtual void Assign(const TPersistent* Source);
  /// The object whose properties include this one (for name paths), or nullptr.
  virtual TPersistent* GetOwner() const { return nullptr; }

protected:
  virtual void AssignTo(TPersistent* Dest) const;
};

// ---------------------------------------------------------------------------
// TComponent
// ---------------------------------------------------------------------------

enum class TComponentStateFlag { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateFlag>;
enum class TOperation { opInsert, opRemove };

using TGetChildProc = std::function<void(TComponent* Child)>;

/// Components in the order they were added, with lookup, addition and removal in constant
/// time: a component may be watched by thousands of others (an image list shared by every
/// item of a large form).
class VESK_PLATFORM_EXPORT TComponentLinks {
public:
  bool Contains(const TComponent* C) const { return Find(C) != NotFound; }
  /// Adds C at the end unless it is there already.
  void Add(TComponent* C);
  void Remove(const TComponent* C);
  /// The last added component still present, or nullptr.
  TComponent* Last() const { return FOrder.empty() ? nullptr : FOrder.back(); }
  /// The present components in the order they were added.
  std::vector<TComponent*> Snapshot() const;

private:
  static constexpr size_t NotFound = size_t(-1);
  // Most components have a few links, looked up by a short scan; the index is built only for
  // those with many.
  static constexpr size_t IndexFrom = 16;
  size_t Find(const TComponent* C) const;

  std::vector<TComponent*> FOrder;  // removed entries are nullptr; never one at the end
  // Position in FOrder, made once there are many (most components never need one).
  std::unique_ptr<std::unordered_map<const TComponent*, size_t>> FIndex;
  size_t FHoles = 0;
};

/// Hears of the destruction of every component on its thread while it lives, without a link
/// on each component (a reader keeps track of the thousands it made this way).
class VESK_PLATFORM_EXPORT TDestructionWatch {
public:
  TDestructionWatch();
  virtual ~TDestructionWatch();
  TDestructionWatch(const TDestructionWatch&) = delete;
  TDestructionWatch& operator=(const TDestructionWatch&) = delete;

  /// C goes away: it is still whole and sending its free notifications.
  virtual void Destroying(TComponent* C) = 0;

private:
  friend class TComponent;
  TDestructionWatch* FPrev = nullptr;
  TDestructionWatch* FNext = nullptr;
};

/// A named object owned by another; owners destroy what they own, and components that
/// asked for free notification hear of each other's destruction.
class VESK_PLATFORM_EXPORT TComponent : public TPersistent {
  VESK_COMPONENT(TComponent, TPersistent)
public:
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  /// Destroys the component; the usual way to destroy one.
  void Free();

  TComponent* Owner() const { return FOwner; }
  const WideString& Name() const { return FName; }
  /// Renames; raises EComponentError for a name that is not an identifier or is taken in the owner.
  virtual void SetName(const WideString& NewName);
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  /// The owned component at Index; raises EListError outside the list.
  TComponent* Components(int Index) const;
  int ComponentIndex() const;
  /// The owned component with that name (case-insensitive), or nullptr.
  TComponent* FindComponent(const WideString& Name) const;
  void InsertComponent(TComponent* Component);
  void RemoveComponent(TComponent* Component);

  /// Asks to be told (through Notification) when Component is destroyed, and tells it likewise.
  void FreeNotification(TComponent* Component);
  void RemoveFreeNotification(TComponent* Component);
  /// Hears of Component's insertion into or removal from this component, or from its owner
  /// when this component hears of its siblings (HearsSiblings); the base forwards the notice to
  /// the owned components that hear of their siblings.
  virtual void Notification(TComponent* Component, TOperation Operation);
  /// True (the default) when the component is told of its siblings' insertion and removal.
  bool HearsSiblings() const { return FHearsSiblings; }

  TComponentState ComponentState() const { return FState; }
  bool IsLoading() const { return FState.Contains(TComponentStateFlag::csLoading); }
  bool IsDestroying() const { return FState.Contains(TComponentStateFlag::csDestroying); }
  bool IsDesigning() const { return FState.Contains(TComponentStateFlag::csDesigning); }
  void SetDesigning(bool Value, bool SetChildren = true);
  /// Set by the reader before properties are read; Loaded clears it.
  void BeginLoading() { FState.Include(TComponentStateFlag::csLoading); }
  /// Called once after the whole description is read and references are resolved.
  virtual void Loaded() { FState.Exclude(TComponentStateFlag::csLoading); }

  // Streaming hooks.
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
  virtual void SetChildOrder(TComponent* Child, int Order) {}
  virtual void SetParentComponent(TComponent* Value) {}
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual bool HasParent() const { return false; }

  /// Handlers that descriptions may name in event lines; the std::any holds a
  /// std::function of the event's signature.
  void PublishMethod(const WideString& Name, std::any Handler);
  template <class C, class... A>
  void PublishMethod(const WideString& Name, C* Self, void (C::*Method)(A...)) {
    PublishMethod(Name, std::any(std::function<void(A...)>(
                            [Self, Method](A... Args) { (Self->*Method)(std::forward<A>(Args)...); })));
  }
  virtual const std::any* FindMethod(const WideString& Name) const;
  /// A root that accepts any handler name returns its recorder.
  virtual TMethodRecorder* MethodRecorder() const { return nullptr; }

  /// Marks the component as destroying and tells every component that asked, and the owner's
  /// components, that it goes away. Free runs it while the object is whole; a class that must
  /// tear down while whole overrides it (calling this one last). Runs once.
  virtual void BeforeDestruction();

protected:
  explicit TComponent(TComponent* AOwner);
  void DestroyComponents();
  /// Sets or clears a state flag on this component (the reader and the destructor use it).
  void SetState(TComponentStateFlag Flag, bool On);
  /// A component that watches everything it refers to through free notification needs no
  /// notices of its siblings; turning them off spares a form of many such components a call
  /// to every sibling for each insertion and removal.
  void SetHearsSiblings(bool Value);

private:
  void RemoveOwned(TComponent* Component);
  // The name index, made on first use; ForgetName drops Component's entry when it holds it.
  std::unordered_map<WideString, TComponent*>& NameIndex();
  void ForgetName(const TComponent* Component);
  static WideString NameKey(const WideString& Name);

  TComponent* FOwner = nullptr;
  WideString FName;
  std::vector<TComponent*> FComponents;
  // The owned components that hear of their siblings, in insertion order.
  std::vector<TComponent*> FListeners;
  // The owned components by name folded to lower case (names compare case-insensitively);
  // made with the first named one (most components own nothing).
  std::unique_ptr<std::unordered_map<WideString, TComponent*>> FNames;
  TComponentLinks FFreeNotifies;
  bool FHearsSiblings = true;
  TComponentState FState;
  bool FNotifiedDestruction = false;
  std::vector<std::pair<WideString, std::any>> FMethods;
};

/// Hears of the destruction of the components it watches and calls OnFree with each: for an
/// object that is no component, or that must keep such a link apart from its own, to learn
/// that a component it refers to is gone.
class VESK_PLATFORM_EXPORT TFreeWatch : public TComponent {
  VESK_COMPONENT(TFreeWatch, TComponent)
public:
  std::function<void(TComponent* Gone)> OnFree;
  /// Starts or stops watching C (nothing for nullptr).
  void Watch(TComponent* C) { FreeNotification(C); }
  void Unwatch(TComponent* C) { RemoveFreeNotification(C); }
  void Notification(TComponent* Component, TOperation Operation) override;

protected:
  using TComponent::TComponent;
};

/// Points to a component until it goes away, then to nothing, as QPointer does for a QObject:
/// code that runs a handler which may free what it works on looks at it afterwards. Meant for
/// the stack and for holders that live while a popup or a loop does: every component destroyed
/// meanwhile is compared with it.
template <class T>
class TComponentPtr final : private TDestructionWatch {
public:
  explicit TComponentPtr(T* Component = nullptr) : FComponent(Component) {}
  TComponentPtr& operator=(T* Component) {
    FComponent = Component;
    return *this;
  }
  T* Get() const { return FComponent; }
  T* operator->() const { return FComponent; }
  operator T*() const { return FComponent; }

private:
  void Destroying(TComponent* C) override {
    if (FComponent && C == static_cast<TComponent*>(FComponent)) FComponent = nullptr;
  }
  T* FComponent;
};

/// True when Name is a valid identifier (letter or underscore, then letters, digits, underscores).
VESK_PLATFORM_EXPORT bool IsValidIdent(const WideString& Name);
VESK_PLATFORM_EXPORT bool SameText(const WideString& A, const WideString& B);
VESK_PLATFORM_EXPORT bool SameText(std::string_view A, std::string_view B);
/// Text in upper case by the Unicode rules (one character may become two, as "ß" becomes "SS").
VESK_PLATFORM_EXPORT WideString AnsiUpperCase(const WideString& Text);
/// A and B are the same text ignoring case by the Unicode rules ("ä" and "Ä" too).
VESK_PLATFORM_EXPORT bool AnsiSameText(const WideString& A, const WideString& B);
/// C is a letter or a digit of any script (a surrogate half is neither).
VESK_PLATFORM_EXPORT bool IsLetterOrDigit(char16_t C);

// ---------------------------------------------------------------------------
// Collections
// ---------------------------------------------------------------------------

/// One item of a TCollection; owned by it.
class VESK_PLATFORM_EXPORT TCollectionItem : public TPersistent {
  VESK_COLLECTION_ITEM(TCollectionItem, TPersistent)
public:
  ~TCollectionItem() override;
  TCollection* Collection() const { return FCollection; }
  int Index() const;
  virtual WideString DisplayName() const { return ClassName(); }
  TPersistent* GetOwner() const override;

protected:
  explicit TCollectionItem(TCollection* ACollection);
  /// Tells the collection that this item changed (AllItems: every item may have).
  void Changed(bool AllItems);

private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
};

/// An owned, ordered list of items of one class.
class VESK_PLATFORM_EXPORT TCollection : public TPersistent {
  VESK_CLASS(TCollection, TPersistent)
public:
  TCollection(const TClassInfo& ItemClass, TPersistent* Owner = nullptr);
  ~TCollection() override;

  const TClassInfo& ItemClass() const { return *FItemClass; }
  int Count() const { return static_cast<int>(FItems.size()); }
  /// The item at Index; raises EListError "List index out of bounds (n)" outside the list.
  TCollectionItem* Items(int Index) const;
  TCollectionItem* Add();
  void Delete(int Index);
  void Clear();
  void Assign(const TPersistent* Source) override;
  TPersistent* GetOwner() const override { return FOwner; }
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();

protected:
  /// Called when Item changed, or when the whole collection did (Item is nullptr).
  virtual void Update(TCollectionItem* Item) {}

private:
  friend class TCollectionItem;
  void Changed(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);

  const TClassInfo* FItemClass;
  TPersistent* FOwner;
  std::vector<TCollectionItem*> FItems;
  int FUpdateCount = 0;
};

// ---------------------------------------------------------------------------
// Class registry
// ---------------------------------------------------------------------------

/// Makes a class creatable by name from descriptions. Registering a name twice keeps the first.
VESK_PLATFORM_EXPORT void RegisterClass(const TClassInfo& Class);
/// The registered class of that name (case-insensitive), or nullptr.
VESK_PLATFORM_EXPORT const TClassInfo* FindClass(std::string_view Name);

}  // namespace vesk
