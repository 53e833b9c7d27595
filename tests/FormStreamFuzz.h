#pragma once
// One fuzz case for the form-description reader, shared by the seeded mutation test and the
// optional libFuzzer target: reading either succeeds or raises EReadError, and whatever
// reads writes back to a text that reads again and writes the same.

#include <VeskRibbon/FormStream.h>
#include "FormStreamFixture.h"

#include <random>
#include <span>
#include <string>
#include <stdexcept>
#include <string_view>
#include <vector>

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

/// A seeded random mutator of descriptions: byte flips, deletions, insertions of bytes and of
/// the format's own tokens (the last token, when empty, stands for a NUL byte), duplicated and
/// swapped lines, and truncation.
class TMutator {
public:
  TMutator(uint32_t Seed, std::span<const char* const> ATokens) : Random(Seed), Tokens(ATokens) {}

  std::string Mutate(std::string S) {
    // Mostly one change, so that many mutants still read and reach the instantiation.
    const int Count = Pick(0, 2) ? 1 : Pick(2, 4);
    for (int I = 0; I < Count; ++I) MutateOnce(S);
    return S;
  }

private:
  int Pick(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Random); }
  size_t Position(const std::string& S) { return static_cast<size_t>(Pick(0, static_cast<int>(S.size()))); }

  // Offsets at which lines begin, and the end of the text.
  static std::vector<size_t> LineStarts(const std::string& S) {
    std::vector<size_t> Starts{0};
    for (size_t I = 0; I < S.size(); ++I)
      if (S[I] == '\n') Starts.push_back(I + 1);
    if (Starts.back() != S.size()) Starts.push_back(S.size());
    return Starts;
  }

  void MutateOnce(std::string& S) {
    switch (Pick(0, 7)) {
      case 0:  // flip one bit
        if (!S.empty()) S[Position(S) % S.size()] ^= static_cast<char>(1 << Pick(0, 7));
        break;
      case 1:  // replace a byte
        if (!S.empty()) S[Position(S) % S.size()] = static_cast<char>(Pick(0, 255));
        break;
      case 2: {  // delete a run
        const size_t At = Position(S);
        S.erase(At, static_cast<size_t>(Pick(1, 16)));
        break;
      }
      case 3: {  // insert random bytes
        std::string Bytes;
        for (int I = Pick(1, 4); I > 0; --I) Bytes += static_cast<char>(Pick(0, 255));
        S.insert(Position(S), Bytes);
        break;
      }
      case 4: {  // insert a token
        const size_t Index = static_cast<size_t>(Pick(0, static_cast<int>(Tokens.size()) - 1));
        const std::string Token = *Tokens[Index] ? std::string(Tokens[Index]) : std::string(1, '\0');
        S.insert(Position(S), Token);
        break;
      }
      case 5: {  // duplicate a run of lines
        const auto Starts = LineStarts(S);
        if (Starts.size() < 2) break;
        const int First = Pick(0, static_cast<int>(Starts.size()) - 2);
        const int Last = std::min<int>(First + Pick(1, 6), static_cast<int>(Starts.size()) - 1);
        const std::string Lines = S.substr(Starts[First], Starts[Last] - Starts[First]);
        for (int Copies = Pick(1, 3); Copies > 0; --Copies) S.insert(Starts[Last], Lines);
        break;
      }
      case 6: {  // swap two lines
        const auto Starts = LineStarts(S);
        if (Starts.size() < 3) break;
        const int A = Pick(0, static_cast<int>(Starts.size()) - 2);
        const int B = Pick(0, static_cast<int>(Starts.size()) - 2);
        if (A == B) break;
        const int Lo = std::min(A, B), Hi = std::max(A, B);
        const std::string LineLo = S.substr(Starts[Lo], Starts[Lo + 1] - Starts[Lo]);
        const std::string LineHi = S.substr(Starts[Hi], Starts[Hi + 1] - Starts[Hi]);
        S.replace(Starts[Hi], LineHi.size(), LineLo);
        S.replace(Starts[Lo], LineLo.size(), LineHi);
        break;
      }
      case 7:  // truncate
        S.resize(Position(S));
        break;
    }
  }

  std::mt19937 Random;
  std::span<const char* const> Tokens;
};

}  // namespace fixture
