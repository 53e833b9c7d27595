#include <VeskRibbon/Types.h>

#include <algorithm>

namespace vesk {

TRect IntersectRect(const TRect& A, const TRect& B) {
  TRect R{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
  // Rectangles that do not meet give crossed edges, such as Left 10 and Right 5, and are replaced
  // by a default TRect.
  if (R.IsEmpty()) return {};
  return R;
}

std::string FormatEventArg(TMouseButton Button) {
  switch (Button) {
    case TMouseButton::mbLeft: return "left";
    case TMouseButton::mbRight: return "right";
    case TMouseButton::mbMiddle: return "middle";
  }
  return "?";
}

std::string FormatEventArg(TShiftState Shift) {
  std::string S = "[";
  const TEnumInfo& Info = TEnumTraits<TShiftStateFlag>::Info();
  // The position of a name in Info.Names serves as the flag's value, so both must keep the same
  // order.
  for (size_t I = 0; I < Info.Names.size(); ++I)
    if (Shift.Contains(static_cast<TShiftStateFlag>(I))) {
      // A size above 1 means a name already follows the bracket; an empty set gives "[]".
      if (S.size() > 1) S += ",";
      S += Info.Names[I];
    }
  return S + "]";
}

std::string FormatEventArg(TPoint P) { return std::to_string(P.X) + " " + std::to_string(P.Y); }

std::string FormatEventArg(const TRect& R) {
  return std::to_string(R.Left) + " " + std::to_string(R.Top) + " " + std::to_string(R.Right) + " " +
         std::to_string(R.Bottom);
}

}  // namespace vesk
