#pragma once
// Where the script's lines come from: the built-in run of text resources, or a script file.
#include <string>

namespace fp {

struct Engine;

// The command tail as the name of a script file or a folder of discrete files: the tail keeps
// the blank that separated it from its switch, and leading blanks are no part of a name. Empty
// without a tail.
std::string CommandTailName(const Engine& e);

// Opens the source for a new reading; fails with ScriptErrorText set.
bool OpenScriptSource(Engine& e);
// Reads the next line into the current line. lineAvailable turns false at the end of the source.
// Fails (with ScriptErrorText) on a read error or a line longer than the line buffer.
bool GetNextLine(Engine& e);
// Closes the script file, if one is open.
void CloseScriptSource(Engine& e);

}  // namespace fp
