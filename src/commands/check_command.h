#pragma once
// `frostpane check [SCRIPT | --files PATH] [--time HH:MM] [--days A-B]`: reads a script once for
// every day of its calendar, checks every frame of every set each day's scene loads the way the
// loader checks it, and reports the days on which the script or a picture fails.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace fp {

struct CheckOptions {
  std::string scriptPath;  // a script file; pictures from the built-in directory
  std::string filesPath;   // discrete-file mode: the command tail (a folder or a .txt file)
  int32_t hours = 12;      // time of day of the readings
  int32_t minutes = 0;
  int32_t firstDay = 0;  // 0: the calendar's whole range
  int32_t lastDay = 0;
  bool pictures = true;  // false: the readings only, no frame checked
  bool labels = false;   // true: each day's result lists the labels of the items read
};

// A set that a day's scene loads, with the number of frames the loader reads in the
// discrete-file mode.
struct SetUse {
  std::string set;
  int32_t frames = 1;
};

// A frame that would stop the scene: the loader's text, where the frame lies (its full path, or
// "BMid = N"; empty for a set the built-in directory does not hold), its place in the set.
struct PictureFailure {
  std::string where;
  std::string text;
  std::string set;
  int32_t frame = 0;  // 0: the set itself
};

// The outcome of one day's reading.
struct DayCheck {
  int32_t day = 0;
  bool ok = true;
  std::string file;
  int32_t line = 0;                      // 0: no line (the end-of-script checks)
  std::string message;                   // ScriptErrorText, or "(missing parameter?)"
  std::string lineText;                  // the offending line without its newline
  std::vector<SetUse> sets;              // the sets the day's scene loads (a clean reading)
  std::vector<PictureFailure> pictures;  // the frames of those sets that would not load
  std::vector<std::string> labels;       // the scene items' labels (CheckOptions::labels)
  bool Failed() const { return !ok || !pictures.empty(); }
};

// Reads the script for every day and answers the results in day order; `calendarMode` receives
// the mode the script chose. False (with `error`) when the range cannot be decided.
bool CheckScriptDays(const CheckOptions& options, std::vector<DayCheck>& results,
                     int32_t& calendarMode, std::string& error);
// Days in a short form: "day 12", "days 1–24, 31".
std::string DayListText(const std::vector<int32_t>& days);
// Prints the failing days grouped by identical failures (script errors, then each failing
// picture once with the days that use it); answers the number of failing days.
int PrintCheckReport(std::ostream& out, const std::vector<DayCheck>& results);
// argv[0] is the subcommand's name. Exit status: 0 clean, 1 some day fails, 2 usage error.
int RunCheckCommand(int argc, char** argv);

}  // namespace fp
