#include <VeskRibbon/TBHooks.h>

#include <algorithm>
#include <vector>

namespace vesk {

namespace {

struct THookEntry {
  THookProc Proc = nullptr;  // nullptr once removed while the list is walked
  THookProcCodes Codes;
  std::vector<TObject*> Users;
};

struct THookList {
  std::vector<THookEntry> Entries;
  int Walking = 0;  // nesting depth of message dispatches running on the list
};

thread_local THookList Hooks;

THookEntry* Find(THookProc Proc) {
  for (THookEntry& E : Hooks.Entries)
    if (E.Proc == Proc) return &E;
  return nullptr;
}

bool AnyInstalled() {
  return std::any_of(Hooks.Entries.begin(), Hooks.Entries.end(), [](const THookEntry& E) { return E.Proc; });
}

void Compact() {
  if (Hooks.Walking > 0) return;
  std::erase_if(Hooks.Entries, [](const THookEntry& E) { return !E.Proc; });
}

void Dispatch(TMsg& Msg) {
  ++Hooks.Walking;
  // Entries added meanwhile wait for the next message; index access survives their growth.
  const size_t Count = Hooks.Entries.size();
  try {
    for (size_t I = 0; I < Count && Msg.Message != WM_NULL; ++I) {
      // E is not used after the call, because an install made inside Proc may reallocate the
      // vector.
      const THookEntry& E = Hooks.Entries[I];
      if (E.Proc && E.Codes.Contains(THookProcCode::hpGetMessage)) E.Proc(THookProcCode::hpGetMessage, Msg);
    }
  } catch (...) {
    --Hooks.Walking;
    Compact();
    throw;
  }
  --Hooks.Walking;
  Compact();
}

void UpdateListener() { SetRetrievedMessageListener(AnyInstalled() ? &Dispatch : nullptr); }

}  // namespace

void InstallHookProc(TObject* User, THookProc Proc, THookProcCodes Codes) {
  if (!Proc) return;
  THookEntry* E = Find(Proc);
  if (!E) {
    Hooks.Entries.push_back({Proc, {}, {}});
    E = &Hooks.Entries.back();
  }
  E->Codes = E->Codes + Codes;
  if (std::find(E->Users.begin(), E->Users.end(), User) == E->Users.end()) E->Users.push_back(User);
  UpdateListener();
}

void UninstallHookProc(TObject* User, THookProc Proc) {
  THookEntry* E = Proc ? Find(Proc) : nullptr;
  if (!E) return;
  std::erase(E->Users, User);
  if (!E->Users.empty()) return;
  // Once Proc is cleared, Find no longer matches this entry, so reinstalling the procedure during
  // a walk appends a new one.
  E->Proc = nullptr;
  Compact();
  UpdateListener();
}

bool HookProcInstalled(THookProc Proc) { return Proc && Find(Proc); }

}  // namespace vesk
