#pragma once
// `frostpane config`: the settings from a terminal.
//   frostpane config                 lists the settings, their values and the file
//   frostpane config Name=Value ...  sets settings (all or none)
//   frostpane config --password      sets the saver password (asked twice, not echoed)
#include <iosfwd>
#include <string>
#include <vector>

namespace fp {

// argv[0] is the program, argv[1] "config". Answers the process exit code (0 done, 1 failed,
// 2 a usage error).
int RunConfigCommand(int argc, char** argv);

// The same with the arguments after "config", the settings folder (empty: the environment's)
// and the streams; terminal: in is a terminal whose echo is to be turned off for passwords.
int RunConfigCommandWith(const std::vector<std::string>& args, const std::string& configRoot,
                         std::istream& in, std::ostream& out, std::ostream& err, bool terminal);

}  // namespace fp
