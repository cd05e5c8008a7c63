#pragma once
// Where the script's lines come from: the built-in run of text resources, or a script file.
namespace fp {

struct Engine;

// Opens the source for a new reading; fails with ScriptErrorText set.
bool OpenScriptSource(Engine& e);
// Reads the next line into the current line. lineAvailable turns false at the end of the source.
// Fails (with ScriptErrorText) on a read error or a line longer than the line buffer.
bool GetNextLine(Engine& e);
// Closes the script file, if one is open.
void CloseScriptSource(Engine& e);

}  // namespace fp
