#pragma once
// Message hooks of the menu framework: procedures that see every message the user-interface
// thread retrieves, before any control does (an application-wide event filter underneath;
// see Messages.h for what a message is). Registrations are kept per thread; input arrives on
// the user-interface thread only, so hooks registered elsewhere see nothing.

#include <VeskRibbon/Messages.h>
#include <VeskRibbon/VeskExport.h>

#include <cstdint>

namespace vesk {

class TObject;

/// What a hook procedure is installed for.
enum class THookProcCode : uint8_t {
  /// A message retrieved from the input, before it is delivered; the hook may swallow it by
  /// setting its Message to WM_NULL.
  hpGetMessage,
};
using THookProcCodes = TSet<THookProcCode>;

/// A hook procedure; called once per message however many users installed it.
using THookProc = void (*)(THookProcCode Code, TMsg& Msg);

/// Installs Proc for Codes on behalf of User. Installing the same procedure for another user
/// only counts the user (the codes are merged); for the same user again, nothing. Safe to
/// call from inside a hook procedure: a procedure added then is first called for the next
/// message.
VESK_TBX_EXPORT void InstallHookProc(TObject* User, THookProc Proc, THookProcCodes Codes);
/// Removes User's installation of Proc; the procedure goes when its last user does. Safe to
/// call from inside a hook procedure: a procedure removed then is not called again, not even
/// for the message being handled.
VESK_TBX_EXPORT void UninstallHookProc(TObject* User, THookProc Proc);
/// True when Proc is installed on this thread (for any user).
VESK_TBX_EXPORT bool HookProcInstalled(THookProc Proc);

}  // namespace vesk
