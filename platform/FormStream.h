#pragma once
// Text form descriptions: the reader that builds a component tree from one and the
// writer that produces one from a tree.
//
//   object QuorvelMainWin: TQuorvelMainWin
//     Caption = 'VeskRibbon Quorvel'
//     Font.Height = -11
//     DisplayOptions = [idoShowCaption, idoShowImage]
//     Images = LargeImages
//     OnCreate = FormCreate
//     object Tabs1: TVeskRibbonTabs
//       Contexts = <
//         item
//           Caption = 'Header && Footer'
//         end>
//     end
//   end
//
// Values: strings in single quotes ('' is a quote, #<code point> or #$<hex> any other
// character, parts joined without spaces, '+' joins strings across lines; raw UTF-8 is
// accepted inside quotes), 32-bit integers (decimal or $hex, where $hex is the bit pattern),
// True/False, enumeration and colour identifiers, sets [a, b], component references and
// event handlers by name, dotted paths into sub-objects (Font.Height), collections
// < item ... end > (<> for none), string lists ( 'one' 'two' ) (one string a line when
// written), binary data { hexadecimal digits, two to a byte, line breaks and blanks anywhere
// between them }. An object line may leave out the name: `object TClass`.

#include <VeskRibbon/Classes.h>
#include <VeskRibbon/VeskExport.h>

#include <functional>
#include <string>
#include <string_view>

namespace vesk {

/// A malformed form description: the line (1-based) and column (1-based, 0 when not known)
/// where it went wrong and what went wrong. Message() is the bare text (an error raised by a
/// component while it was read keeps its own text); LineMessage() and what() put
/// "Line N: " in front of it.
class VESK_PLATFORM_EXPORT EReadError : public Exception {
public:
  EReadError(int Line, int Column, WideString Message);
  int Line() const { return FLine; }
  int Column() const { return FColumn; }
  /// "Line N: message".
  WideString LineMessage() const;
  const char* what() const noexcept override { return FLineUtf8.c_str(); }

private:
  int FLine;
  int FColumn;
  std::string FLineUtf8;
};

/// The deepest nesting of objects and collections the reader and the writer accept.
inline constexpr int MaxDescriptionDepth = 256;

/// The memory all pictures decoded from one description may take by default: 256 MB.
inline constexpr int64_t DefaultMaxPictureMemory = int64_t(256) << 20;

/// What reading one description may cost beyond the size of its text.
struct VESK_PLATFORM_EXPORT TReadLimits {
  /// Bytes of decoded pictures in all (see TPictureBudget); the picture that passes them is an
  /// error at its line.
  int64_t MaxPictureMemory = DefaultMaxPictureMemory;
};

/// Called with a component the reader has just created (see ReadComponentDescription).
using TCreatedProc = std::function<void(TComponent* Created)>;

/// Reads a description (UTF-8) and returns its root component.
///
/// Without Root, the root is created from the class registry (FindClass) and owned by no one;
/// the caller frees it. With Root, the description is read into that component, whose class
/// must be the named class or descend from it, and Root is returned.
///
/// Every child object is created owned by the root, marked loading, named, attached to its
/// enclosing object with SetParentComponent, given its properties in order, and then its own
/// children are read. A child that has a parent (HasParent) must report its enclosing object
/// as GetParentComponent afterwards; one its parent left unattached is an error. Component references are resolved by name once the whole description
/// is read (among the root's components, and the root by its own name); events are bound to
/// the root's handlers as they are read. Finally Loaded runs on the root and then on every
/// created component in creation order.
///
/// Raises EReadError on any fault in the text or any error a component raises while it is
/// read (its message kept intact). Then every component the reader created has been destroyed
/// again; a given Root keeps the properties already set on it but is no longer loading.
///
/// OnCreated, when given, is called with every component the reader creates, right after its
/// creation and before its name and properties are set: a caller gives its own defaults there
/// (a tool that runs ribbons with shortcuts on unless the description turns them off).
///
/// Limits bounds what the description's data may make the reader take (its pictures).
///
/// Handlers, when given, takes every handler name that the root neither publishes nor records
/// (a program's own handlers, read by a tool that cannot know them); without it such a name is
/// an error. It must outlive the components read.
VESK_PLATFORM_EXPORT TComponent* ReadComponentDescription(std::string_view Text, TComponent* Root = nullptr,
                                     const TCreatedProc& OnCreated = {}, const TReadLimits& Limits = {},
                                     TMethodRecorder* Handlers = nullptr);

/// Writes the description of Root and the children it reports through GetChildren, two spaces
/// per level: published properties in table order without those at their defaults, sub-objects
/// as Prop.Sub lines, non-empty collections as Prop = < ... >, read-only simple properties
/// never. A reference is written only to a named component that the description itself
/// contains, since the reader resolves nothing else. Raises Exception for a value the reader could not
/// read back (an enumeration ordinal without a name) or a tree deeper than MaxDescriptionDepth.
VESK_PLATFORM_EXPORT std::string WriteComponentDescription(TComponent* Root);

}  // namespace vesk
