#pragma once
// `frostpane config`: the settings from a terminal.
//   frostpane config                 lists the six settings, their values and the file
//   frostpane config Name=Value ...  sets settings (all or none)
//   frostpane config --password      sets the saver password (asked twice, not echoed)
namespace fp {

// argv[0] is the program, argv[1] "config". Answers the process exit code.
int RunConfigCommand(int argc, char** argv);

}  // namespace fp
