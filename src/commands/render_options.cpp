/*
 * Turns the render command line into a RenderOptions. Each option is a table row whose reader
 * checks the text and writes straight into the caller's struct; ParseOptions matches the arguments
 * to the rows, and CheckOutputs then applies the rules that involve several options. A failed
 * parse can therefore leave some fields already filled, and the caller has to drop the struct. The
 * readers hold references to the struct and to the flag that guards the run's length, so both must
 * outlive the table.
 */
#include "commands/render_options.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "platform/option_table.h"

namespace fp {
namespace {

// Takes a whole decimal number within lo to hi, both included, and leaves out untouched on
// failure. The bounds are 32-bit, so the cast at the end loses nothing.
bool ParseInt(const char* text, int32_t& out, int32_t lo, int32_t hi) {
  if (text == nullptr || *text == '\0') return false;
  // strtol reports overflow only through errno and never clears it, so an old error would
  // otherwise refuse a good number.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi) return false;
  out = static_cast<int32_t>(v);
  return true;
}

bool ParseDate(const char* text, RenderOptions& o) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // The extra %c catches trailing text: 2026-12-24 converts three items, 2026-12-24x four, and
  // only three is accepted.
  if (std::sscanf(text, "%d-%d-%d%c", &y, &m, &d, &tail) != 3) return false;
  // The month must be checked before it is used as an index into kDays.
  if (y < 1971 || y > 2037 || m < 1 || m > 12 || d < 1) return false;
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // February gains a day in leap years, so 2028-02-29 passes and 2027-02-29 does not.
  if (d > kDays[m - 1] + (m == 2 && leap ? 1 : 0)) return false;
  o.year = y;
  o.month = m;
  o.day = d;
  return true;
}

// A null s means that the caller takes no seconds, so 08:30:15 is refused there. The results are
// written only after the range check.
bool ParseClock(const char* text, int32_t& h, int32_t& m, int32_t* s) {
  int hh = 0, mm = 0, ss = 0;
  char tail = 0;
  int n = std::sscanf(text, "%d:%d:%d%c", &hh, &mm, &ss, &tail);
  // 20:00 converts two items, and the seconds then count as 0.
  if (n == 2) {
    ss = 0;
  } else if (n != 3 || s == nullptr) {
    return false;
  }
  if (hh < 0 || hh > 23 || mm < 0 || mm > 59 || ss < 0 || ss > 59) return false;
  h = hh;
  m = mm;
  if (s != nullptr) *s = ss;
  return true;
}

bool ParseSize(const char* text, int32_t& w, int32_t& h) {
  int a = 0, b = 0;
  char tail = 0;
  if (std::sscanf(text, "%dx%d%c", &a, &b, &tail) != 2) return false;
  // Each side must lie within 16 to 8192; w and h keep their values otherwise.
  if (a < 16 || b < 16 || a > 8192 || b > 8192) return false;
  w = a;
  h = b;
  return true;
}

// A row for an option whose value one reader takes; `what` says what it must look like.
LongOption WithValue(const char* name, const char* what, std::function<bool(const char*)> read) {
  // The row keeps name and what as bare pointers, so pass string literals or other text that
  // outlives the table.
  return LongOption{name, OptionValue::Required,
                    [name, what, read](std::string_view v, std::string& why) {
                      // A string_view need not end in a zero byte, which the C-style readers rely
                      // on, hence the copy.
                      const std::string text(v);
                      if (read(text.c_str())) return true;
                      // For example: bad --date "x" (YYYY-MM-DD). An empty what drops the
                      // brackets.
                      why = std::string("bad --") + name + " \"" + text + "\"" +
                            (*what ? " (" : "") + what + (*what ? ")" : "");
                      return false;
                    }};
}

// The rows of the options, filling o. The run's length is given once, by --ticks or by
// --seconds: ticksGiven says whether one of them was seen.
std::vector<LongOption> RenderOptionTable(RenderOptions& o, bool& ticksGiven) {
  // Shared by --ticks and --seconds, and run after the value has been read. The first call sets
  // the flag and accepts; any second one fails, even for the same option twice.
  auto duration = [&ticksGiven](std::string_view, std::string& why) {
    if (ticksGiven) return (why = "give --ticks or --seconds once", false);
    return ticksGiven = true;
  };
  return {
      {"help", OptionValue::None, [&o](std::string_view, std::string&) { return o.help = true; },
       'h'},
      WithValue("date", "YYYY-MM-DD", [&o](const char* v) { return ParseDate(v, o); }),
      WithValue("time", "HH:MM[:SS]",
                [&o](const char* v) { return ParseClock(v, o.hour, o.minute, &o.second); }),
      WithValue("tz", "", [&o](const char* v) { return (o.timeZone = v, true); }),
      WithValue("mode", "saver, preview or test",
                [&o](const char* v) {
                  const std::string m = v;
                  if (m == "saver") o.mode = Saver;
                  else if (m == "preview") o.mode = Preview;
                  else if (m == "test") o.mode = Test;
                  else return false;
                  return true;
                }),
      WithValue("day", "0 to 30000",
                [&o](const char* v) { return ParseInt(v, o.testDay, 0, 30000); }),
      WithValue("test-time", "HH:MM",
                [&o](const char* v) {
                  // The reader's answer serves twice: it switches test time on and tells the
                  // parser that the value was good.
                  return o.testTime = ParseClock(v, o.testHours, o.testMinutes, nullptr);
                }),
      WithValue("files", "",
                [&o](const char* v) { return (o.haveFiles = true, o.files = v, true); }),
      WithValue("screen", "WxH",
                [&o](const char* v) { return ParseSize(v, o.screenWidth, o.screenHeight); }),
      WithValue(
          "seed", "",
          [&o](const char* v) { return o.haveSeed = ParseInt(v, o.seed, INT32_MIN, INT32_MAX); }),
      {"set", OptionValue::Required,
       [&o](std::string_view v, std::string& why) {
         const SettingInfo* info = nullptr;
         int32_t value = 0;
         if (!ParseSettingAssignment(v, info, value, why))
           return (why = "bad --set: " + why, false);
         // Assignments are kept in the order given and applied in that order, so the last one for
         // a name wins. RenderApp applies --seed after them, so it overrides a ForceRandomSeed set
         // here.
         o.settings.emplace_back(info->name, value);
         return true;
       }},
      {"ticks", OptionValue::Required,
       [&o, duration](std::string_view v, std::string& why) {
         const std::string text(v);
         // Starts at 0 because RunRender takes a negative count to mean "until the room is built".
         if (!ParseInt(text.c_str(), o.ticks, 0, 100000000))
           return (why = "bad --ticks \"" + text + "\"", false);
         return duration(v, why);
       }},
      {"seconds", OptionValue::Required,
       [&o, duration](std::string_view v, std::string& why) {
         const std::string text(v);
         char* end = nullptr;
         const double s = std::strtod(text.c_str(), &end);
         // Written as a negated range so that "nan", which strtod accepts, fails as well.
         if (text.empty() || *end != '\0' || !(s >= 0 && s <= 10000000))
           return (why = "bad --seconds \"" + text + "\"", false);
         // Ten ticks make a second, rounded to the nearest: 1.26 s gives 12.6 and becomes 13
         // ticks. The upper limit comes to 100000000 ticks, the same as for --ticks.
         o.ticks = static_cast<int32_t>(s * 10 + 0.5);
         return duration(v, why);
       }},
      {"input", OptionValue::Required,
       [&o](std::string_view v, std::string& why) {
         if (ParseInputScript(std::string(v), o.input, why)) return true;
         return (why = "bad --input: " + why, false);
       }},
      WithValue("out", "", [&o](const char* v) { return (o.out = v, true); }),
      WithValue("every", "", [&o](const char* v) { return ParseInt(v, o.every, 1, 100000000); }),
      {"clip", OptionValue::None, [&o](std::string_view, std::string&) { return o.clip = true; }},
      WithValue("trace", "", [&o](const char* v) { return (o.trace = v, true); }),
      WithValue("env", "", [&o](const char* v) { return (o.environment.emplace_back(v), true); }),
      WithValue("parent", "WxH",
                [&o](const char* v) {
                  // Any non-zero previewParent makes the backend register a host window under that
                  // number, with the size read here.
                  return (o.previewParent = 1, ParseSize(v, o.parentWidth, o.parentHeight));
                }),
  };
}

// What no option says alone: the outputs that need each other.
bool CheckOutputs(RenderOptions& o, std::string& error) {
  // Must come first, as the checks below depend on clip. The match is case-sensitive and needs a
  // name before the suffix, so a bare .apng is not taken as a clip.
  if (!o.clip && o.out.size() > 5 && o.out.compare(o.out.size() - 5, 5, ".apng") == 0)
    o.clip = true;
  if (o.clip && o.out.empty()) return (error = "--clip needs --out FILE", false);
  // The clip writer gets the interval as a 16-bit count of tenths of a second, where 65536 would
  // wrap to 0.
  if (o.clip && o.every > 65535) return (error = "--clip takes --every 65535 at most", false);
  // Without a clip, --every writes numbered pictures, and --out is the folder they go into.
  if (o.every > 0 && o.out.empty()) return (error = "--every needs --out DIR", false);
  return true;
}

}  // namespace

const char* RenderUsage() {
  // Kept by hand beside the option table: a new row, default or limit has to be entered here too.
  return "usage: frostpane render [options]\n"
         "  --date YYYY-MM-DD      the virtual clock's start date (default 2026-12-24)\n"
         "  --time HH:MM[:SS]      its start time (default 20:00)\n"
         "  --tz RULE              time zone as a POSIX TZ rule (default UTC0)\n"
         "  --mode saver|preview|test\n"
         "  --day N                test mode: the start day (0: today's)\n"
         "  --test-time HH:MM      test mode: run on test time from HH:MM\n"
         "  --files PATH           discrete files: a script (.txt) or a folder (ending in /)\n"
         "  --screen WxH           screen size (default 800x600)\n"
         "  --seed N               force the random seed\n"
         "  --set Name=Value       a setting (SoundEnabled, TrueSaverEnabled, TrueSaverDelay,\n"
         "                         ForceNoComplexClip, ForceLoadGraphics, ForceRandomSeed)\n"
         "  --ticks N | --seconds S  how long to run, in ticks of 100 ms (default: until the\n"
         "                         room is built, i.e. the splash and the prepare phase have\n"
         "                         ended, then 10 s more for the day's arrivals; at most 60 s)\n"
         "  --input TICK:EVENT,... key:NAME, syskey:NAME, mouse:X:Y, button:left|middle|right,\n"
         "                         deactivate, activate, close\n"
         "  --out FILE.png         the window after the last tick\n"
         "  --out DIR --every K    a numbered PNG every K ticks\n"
         "  --out FILE --clip [--every K]  an animated PNG of the run, a frame every K ticks\n"
         "                         (default 1) shown for K tenths of a second; FILE.apng\n"
         "                         is a clip without --clip\n"
         "  --trace FILE|-         JSON Lines: one object per tick and per trace record\n"
         "  --env NAME             an environment switch present for the run (ZVTSTRICT ...)\n"
         "  --parent WxH           preview: draw into a host window of that size\n"
         "an option's value follows it after a blank or an = sign\n"
         "exit status: 0, 1 a file could not be written, 2 usage error, 3 the error screen was\n"
         "shown, 128+N stopped by signal N\n";
}

// argv must start at the first option, with the program and subcommand already skipped.
bool ParseRenderOptions(int argc, const char* const* argv, RenderOptions& o, std::string& error) {
  bool ticksGiven = false;
  const std::vector<LongOption> table = RenderOptionTable(o, ticksGiven);
  if (!ParseOptions(argc, argv, 0, table, OptionSyntax{}, error)) return false;
  return CheckOutputs(o, error);
}

}  // namespace fp
