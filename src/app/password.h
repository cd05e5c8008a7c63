#pragma once
// The saver password: the verification before a saver window closes and the password change.
#include <cstdint>

namespace fp {

struct Engine;

// The close handling's password step. Answers true when the window may close now, false when it
// stays open (a close request during a modal loop, or a refused or cancelled password; after a
// refusal the mouse reference point is cleared and a started star opening is taken back).
// Only Windows 95 with the desktop's "ScreenSaveUsePassword" on asks at all.
bool VerifyPasswordForClose(Engine& e);

// ChangePassword mode: runs "PwdChangePasswordA" of "MPR.DLL" for provider "SCRSAVE" with the
// given owner window (0: none), with the messages for a missing library or export.
void RunChangePassword(Engine& e, std::intptr_t ownerWindow);

// The desktop's password option: on when "ScreenSaveUsePassword" can be read and is nonzero.
bool PasswordOptionOn(Engine& e);

}  // namespace fp
