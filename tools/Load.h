#pragma once
// Loading description files for the veskribbon subcommands.

#include <VeskRibbon/FormStream.h>

#include <memory>
#include <string>

namespace vesk::tool {

/// Takes the calls of the handlers a description names that the tool cannot know (a
/// program's own "OnClick = PasteClick"): they do nothing.
class TUnknownHandlers : public TMethodRecorder {
public:
  void RecordCall(const std::string&, const WideString&, const std::vector<std::string>&) override {}
};

/// A loaded description: its root, owned, and freed with this object.
struct TLoaded {
  TComponent* Root = nullptr;
  // Outlives Root, whose events may call it until it is gone.
  TUnknownHandlers Handlers;
  ~TLoaded();
};

/// Reads a description's text and builds its component tree, as LoadDescription does;
/// raises EReadError (or another exception from a property's setter) when it does not read.
/// A handler name that the root neither publishes nor records is accepted and does nothing.
std::unique_ptr<TLoaded> ReadDescription(std::string Text, const TCreatedProc& OnCreated = {});

/// Reads FILE and builds its component tree. A root class the tool does not know (a
/// program's own form class) is read as a generic form, which records every handler call.
/// On failure prints "FILE:LINE: message" (or "FILE: message") on stderr and returns null.
/// OnCreated gets every component read from the file before its properties are set.
std::unique_ptr<TLoaded> LoadDescription(const std::string& Path, const TCreatedProc& OnCreated = {});

/// The memory, in bytes, the pictures of a description LoadDescription reads may take decoded
/// (DefaultMaxPictureMemory until set).
void SetMaxPictureMemory(int64_t Bytes);

}  // namespace vesk::tool
