#pragma once
// One fuzz case for the form-description reader, shared by the seeded mutation test and the
// optional libFuzzer target: reading either succeeds or raises EReadError, and whatever
// reads writes back to a text that reads again and writes the same.

#include "FormStream.h"
#include "FormStreamFixture.h"

#include <string>
#include <stdexcept>
#include <string_view>

namespace fixture {

enum class TFuzzOutcome { Read, Rejected };

/// Raises std::logic_error when the reader breaks one of its promises.
inline TFuzzOutcome FuzzOneInput(std::string_view Text) {
  const int LiveBefore = TLive::Count;
  TComponent* Root = nullptr;
  try {
    Root = ReadComponentDescription(Text);
  } catch (const EReadError& E) {
    if (E.Line() < 1) throw std::logic_error("error without a line: " + std::string(E.what()));
    if (TLive::Count != LiveBefore) throw std::logic_error("a failed read left components behind");
    return TFuzzOutcome::Rejected;
  }
  try {
    const std::string First = WriteComponentDescription(Root);
    TComponent* Again = ReadComponentDescription(First);
    const std::string Second = WriteComponentDescription(Again);
    Again->Free();
    if (First != Second) throw std::logic_error("round trip changed the text:\n" + First + "----\n" + Second);
  } catch (const vesk::Exception& E) {
    Root->Free();
    throw std::logic_error("a description that read did not round-trip: " + std::string(E.what()));
  }
  Root->Free();
  if (TLive::Count != LiveBefore) throw std::logic_error("freeing the root left components behind");
  return TFuzzOutcome::Read;
}

}  // namespace fixture
