#pragma once
// What the program's dialogs share: running a dialog on the engine's host, message boxes that
// are also recorded in the trace, and the dialogs' string resources.
#include <cstdint>
#include <string>

#include "platform/dialog/dialog.h"

namespace fp {

struct Engine;

// Runs a dialog modally on e.app.dialogHost over owner (nullptr: centred on the screen); answers
// its result, IDCANCEL when there is no host.
int RunAppDialog(Engine& e, ui::Dialog& dialog, ui::Dialog* owner);

// A message box through the dialog host, recorded as a "messagebox" trace record (text only).
// Without a host it is only recorded and answers IDOK.
int ShowMessageBox(Engine& e, ui::Dialog* owner, const std::string& text,
                   const std::string& caption, uint32_t type);

// A string resource: the packed one when the program carries it, else the built-in text of the
// dialogs (the credits 1025-1027); empty when neither has it.
std::string LoadStringResource(int32_t id);

}  // namespace fp
