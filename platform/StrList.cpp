#include <VeskRibbon/StrList.h>

namespace vesk {

static void DefineStringList(TPropList& L) {
  TPropBuilder<TStringList>(L).StrList("Strings", &TStringList::List, &TStringList::SetList);
}
VESK_IMPLEMENT_CLASS(TStringList, TPersistent, DefineStringList)

void TStringList::CheckIndex(int Index, int Limit) const {
  if (Index < 0 || Index >= Limit) throw EListError(u"List index out of bounds (" + IntToStr(Index) + u")");
}

const WideString& TStringList::Strings(int Index) const {
  CheckIndex(Index, Count());
  return FStrings[static_cast<size_t>(Index)];
}

void TStringList::Put(int Index, const WideString& S) {
  CheckIndex(Index, Count());
  if (FStrings[static_cast<size_t>(Index)] == S) return;
  FStrings[static_cast<size_t>(Index)] = S;
  Changed();
}

int TStringList::Add(const WideString& S) {
  FStrings.push_back(S);
  Changed();
  return Count() - 1;
}

void TStringList::Insert(int Index, const WideString& S) {
  // The limit is one higher than elsewhere so that Index = Count passes: with 3 strings, 0 to 3
  // are accepted and 4 raises.
  CheckIndex(Index, Count() + 1);
  FStrings.insert(FStrings.begin() + Index, S);
  Changed();
}

void TStringList::Delete(int Index) {
  CheckIndex(Index, Count());
  FStrings.erase(FStrings.begin() + Index);
  Changed();
}

void TStringList::Clear() {
  if (FStrings.empty()) return;
  FStrings.clear();
  Changed();
}

// Searches from the front with SameText, so the first of several matches wins.
int TStringList::IndexOf(const WideString& S) const {
  for (int I = 0; I < Count(); ++I)
    if (SameText(FStrings[static_cast<size_t>(I)], S)) return I;
  return -1;
}

void TStringList::SetList(std::vector<WideString> Value) {
  if (Value == FStrings) return;
  FStrings = std::move(Value);
  Changed();
}

void TStringList::Assign(const TPersistent* Source) {
  // The cast gives null for a null Source or another class, which the base then handles.
  if (auto* S = dynamic_cast<const TStringList*>(Source)) {
    SetList(S->FStrings);
    return;
  }
  TPersistent::Assign(Source);
}

}  // namespace vesk
