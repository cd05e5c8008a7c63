/*
 * Answers exit code 1 to every call, ignoring its arguments.
 */
#include "app/config_command.h"

namespace fp {

int RunConfigCommand(int, char**) { return 1; }

}  // namespace fp
