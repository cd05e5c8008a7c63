#pragma once
// The test dialog (template 1117) that precedes the test modes.
namespace fp {

struct Engine;

// Runs the dialog modally. On OK answers true and sets e.app.testChoice (day, 0 meaning today;
// realTime; hours and minutes only when test time was chosen) and e.app.ScreenFiles; on
// anything else answers false and changes nothing.
bool RunTestDialog(Engine& e);

}  // namespace fp
