#pragma once
// Reading the day's script: the built-in text resources or a script file.
#include <string>

namespace fp {
namespace gdi {
class DC;
}
struct Engine;

// Computes ImagesFolder from the program's folder or the command tail.
void BuildImagesFolder(Engine& e);
// Reads the script for CurrentDay, filling the scene lists and scene values. firstBuild is true
// for the first reading after the window was created and false for the readings after a day
// change (only the splash verb looks at it: only the first reading shows a splash). Answers
// false with ScriptErrorText set; the caller then calls ReportScriptError.
bool InterpretTextFile(Engine& e, gdi::DC* dc, bool firstBuild);
// Whether a line's verb (any case) declares a scene item: simple, static, fly, control...
bool IsItemVerb(std::string verb);
// The script error message: "Error in script.txt: TEXT\n(LINE)\nPress a Key to abort!".
std::string FormatScriptError(const Engine& e);
// Shows the script error message (with the offending line) on the error screen.
void ReportScriptError(Engine& e);
}  // namespace fp
