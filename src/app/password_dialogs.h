#pragma once
// The dialogs of the password stand-ins: the change (old, new, confirm) and the prompt that
// verifies the password before a saver closes.
#include <cstdint>

namespace fp {

struct Engine;

inline constexpr int kChangePasswordDialogId = 2001;
inline constexpr int kVerifyPasswordDialogId = 2002;
inline constexpr int IDC_OLD_PASSWORD = 2011;
inline constexpr int IDC_NEW_PASSWORD = 2012;
inline constexpr int IDC_CONFIRM_PASSWORD = 2013;
inline constexpr int IDC_PASSWORD = 2014;

// Messages of the change and the verification.
inline constexpr const char* kMsgOldPasswordWrong = "The old password is not correct.";
inline constexpr const char* kMsgPasswordsDiffer =
    "The new password and its confirmation do not match. Please type them again.";
inline constexpr const char* kMsgPasswordNotSaved = "The new password could not be saved.";
inline constexpr const char* kMsgPasswordChanged = "The password has been changed.";
inline constexpr const char* kMsgPasswordWrong = "The password is not correct.";

// Runs the change; answers whether a new password was stored.
bool RunChangePasswordDialog(Engine& e);
// Asks for the password; answers 1 when it was accepted (or cannot be asked for: no dialog
// host), 0 when it was refused or the prompt was cancelled.
int32_t RunVerifyPasswordDialog(Engine& e);

}  // namespace fp
