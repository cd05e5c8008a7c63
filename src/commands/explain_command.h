#pragma once
// `frostpane check --explain LABEL_OR_LINE SCRIPT --day N --time HH:MM`: why an item does or
// does not show at that moment, from a headless run of the engine itself on test time.
#include <iosfwd>

namespace fp {

// argv[0] is the program, argv[1] "check". Exit status 0 when the item was found and shows, 1
// when it does not show, 2 for a usage error.
int RunExplainCommand(int argc, char** argv, std::ostream& out);

}  // namespace fp
