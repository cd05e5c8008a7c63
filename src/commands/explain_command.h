#pragma once
// `frostpane check --explain LABEL_OR_LINE SCRIPT --day N --time HH:MM`: why an item does or
// does not show at that moment, from the script's own readings (the days it is read on) and a
// headless run of the engine itself on test time (its state, what ended its run, its place).
#include <cstdint>
#include <iosfwd>
#include <string>

#include "commands/check_command.h"

namespace fp {

struct ExplainRequest {
  std::string item;    // a label, or the number of the script line that declares the item
  int32_t day = 0;     // the test day
  CheckOptions check;  // the script or --files, the time of day (hours, minutes), the days to list
};

// Writes the explanation to `out`. Exit status 0 when the item was found and shows, 1 when it
// does not show (or the scene could not be run), 2 when the line declares no item.
int RunExplain(const ExplainRequest& request, std::ostream& out, std::ostream& err);

}  // namespace fp
