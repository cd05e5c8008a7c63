#pragma once
// The configuration dialog (template 1118): the true-saver options, About and Info.
namespace fp {

struct Engine;

// Reads "TrueSaverEnabled" and "TrueSaverDelay", runs the dialog modally on e.app.dialogHost
// (without an owner: centred on the screen) and writes both back when it closes with OK.
// Answers whether it closed with OK (the start-up ends the process either way).
bool RunConfigureDialog(Engine& e);

}  // namespace fp
