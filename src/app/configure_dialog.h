#pragma once
// The configuration dialog (template 1118): the true-saver options, About and Info.
#include <cstdint>

namespace fp {

struct Engine;

inline constexpr int kConfigureDialogId = 1118;
inline constexpr int IDC_ENABLE = 1008;
inline constexpr int IDC_DELAY = 1031;
inline constexpr int IDC_PASSWORD_PROTECTED = 1009;
inline constexpr int IDC_SET_PASSWORD = 1010;
inline constexpr int IDC_ABOUT = 1011;
inline constexpr int IDC_INFO = 1012;

// Reads "TrueSaverEnabled" and "TrueSaverDelay", runs the dialog modally on e.app.dialogHost
// (without an owner: centred on the screen) and writes both back when it closes with OK.
// Answers whether it closed with OK (the start-up ends the process either way).
bool RunConfigureDialog(Engine& e);

}  // namespace fp
