#pragma once
// `frostpane export DIR`: writes the built-in show as discrete files, so that an author can start
// from it: DIR/images/<set>/<set>1.bmp ..., DIR/images/wav/*.wav and DIR/Script.txt.

#include <string>

namespace fp {

// argv[0] is the program or "export"; the folder is the next argument (after "export" when
// that follows the program). Answers the process exit code.
int RunExportCommand(int argc, char** argv);

// The built-in script, unscrambled, one line per line.
std::string BuiltInScriptText();

}  // namespace fp
