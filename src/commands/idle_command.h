#pragma once
// `frostpane idle`: shows the saver (`frostpane /s`, a child) when the session has been idle.
//   frostpane idle [--after SECONDS]    the launcher; the delay defaults to the IdleDelay setting
//   frostpane idle --status             the idle source, the idle time, inhibited, locked
//   frostpane idle --enable [--after S] start the launcher with the session (XDG autostart)
//   frostpane idle --disable            remove that autostart entry
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace fp {

struct IdleOptions {
  bool status = false;
  bool enable = false;
  bool disable = false;
  int32_t afterSeconds = 0;  // 0: the IdleDelay setting
};

// The arguments after "idle". False with `error` on a usage error.
bool ParseIdleOptions(const std::vector<std::string>& args, IdleOptions& options,
                      std::string& error);

// The autostart entry under the configuration folder `configRoot`.
std::string AutostartEntryPath(const std::string& configRoot);
// The entry's text, starting `program idle` (with --after when afterSeconds is not 0).
std::string AutostartEntryText(const std::string& program, int32_t afterSeconds);
// A word of a desktop entry's Exec line: quoted when it needs to be, with the reserved
// characters escaped.
std::string DesktopExecWord(const std::string& word);

// --enable and --disable under `configRoot` (empty: the environment's); `program` is the path
// the entry starts. Answers the exit code.
int EnableIdleAutostart(const std::string& configRoot, const std::string& program,
                        int32_t afterSeconds, std::ostream& out, std::ostream& err);
int DisableIdleAutostart(const std::string& configRoot, std::ostream& out, std::ostream& err);

// argv[0] is the program, argv[1] "idle". Answers the process exit code (0 done, 1 failed or no
// idle source, 2 a usage error).
int RunIdleCommand(int argc, char** argv);

}  // namespace fp
