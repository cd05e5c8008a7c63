#pragma once
// Reading the day's script: the built-in text resources or a script file.
namespace fp {
namespace gdi { class DC; }
struct Engine;

// Computes ImagesFolder from the program's folder or the command tail.
void BuildImagesFolder(Engine& e);
// Reads the script for CurrentDay, filling the scene lists and scene values.
bool InterpretTextFile(Engine& e, gdi::DC* dc, bool firstBuild);
// Shows ScriptErrorText (with the offending line) on the error screen.
void ReportScriptError(Engine& e);
}  // namespace fp
