#include <VeskRibbon/VeskTextUtils.h>

namespace vesk {

TCaptionLines SplitCaption(const WideString& S) {
  // Positions count from 1 as the caption rules state them; Index converts to the string.
  const int L = static_cast<int>(S.size());
  const int H = L / 2;
  auto IsSpace = [&S](int Pos) { return S[static_cast<size_t>(Pos - 1)] == u' '; };
  int Split = 0;
  for (int Pos = H == 0 ? 1 : H; Pos <= L && !Split; ++Pos)
    if (IsSpace(Pos)) Split = Pos;
  if (!Split && H >= 2)
    for (int Pos = H - 1; Pos >= 1 && !Split; --Pos)
      if (IsSpace(Pos)) Split = Pos;
  if (!Split) return {S, {}};
  // A space is never half of a surrogate pair, so splitting there keeps characters whole.
  return {S.substr(0, static_cast<size_t>(Split - 1)), S.substr(static_cast<size_t>(Split))};
}

}  // namespace vesk
