#pragma once
// `frostpane render`: a headless run of the saver for scene authors and tests. A virtual clock
// starts at the given date and time and advances exactly 100 ms per tick; input comes from a
// script; the window's picture is written as PNG and the run as a JSON Lines trace.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "platform/headless/headless_backend.h"

namespace fp {

struct Engine;

struct RenderOptions {
  int32_t year = 2026, month = 12, day = 24;
  int32_t hour = 20, minute = 0, second = 0;
  std::string timeZone = "UTC0";
  RunMode mode = Saver;
  int32_t testDay = 0;           // --day: 0 is today's day
  bool testTime = false;         // --test-time given
  int32_t testHours = 0, testMinutes = 0;
  bool haveFiles = false;
  std::string files;             // --files: the command tail
  int32_t screenWidth = 800, screenHeight = 600;
  bool haveSeed = false;
  int32_t seed = 0;
  std::vector<std::pair<std::string, int32_t>> settings;  // --set
  // --ticks, or --seconds x 10. kUntilScenePrepared: until the first prepare phase has ended
  // and kTicksAfterPrepare more, so that the picture shows the finished room and the day's
  // arrivals (the built-in show brings the day's new decoration 6 s in, then fades it in);
  // kDefaultTicksCap at most (a scene that never ends its prepare phase).
  static constexpr int32_t kUntilScenePrepared = -1;
  static constexpr int32_t kTicksAfterPrepare = 100;
  static constexpr int32_t kDefaultTicksCap = 600;
  int32_t ticks = kUntilScenePrepared;
  std::vector<ScriptedInput> input;
  std::string out;               // --out
  int32_t every = 0;             // --every
  bool clip = false;             // --clip, or --out ending in .apng: an animated PNG
  std::string trace;             // --trace: a file or "-"
  std::vector<std::string> environment;  // --env NAME: variables that exist for the run
  uint64_t previewParent = 0;    // --parent WxH makes a host window 1 of that size
  int32_t parentWidth = 0, parentHeight = 0;
  bool help = false;             // --help, -h: the usage only
};

// Parses the options after "render"; false with a message on a usage error.
bool ParseRenderOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error);
// Runs the headless saver; answers the exit status (0, 3 when the error screen was shown, 1 when
// no window could be made or the outputs could not be written).
int RunRender(const RenderOptions& options, std::ostream& log);
// The same run; `inspect` sees the engine after the last tick, while the scene still stands.
int RunRender(const RenderOptions& options, std::ostream& log, const std::function<void(const Engine&)>& inspect);
// The whole subcommand: argv[0] is the program, argv[1] "render".
int RunRenderCommand(int argc, char** argv);
const char* RenderUsage();

// One JSON Lines object per tick, and one per record (trace text, message box, error screen
// text, sound played).
std::string TickTraceLine(const Engine& e, int64_t tick, const std::vector<gdi::RECT>& dirty);
std::string RecordTraceLine(int64_t tick, const std::string& kind, const std::string& text);
std::string JsonEscape(const std::string& text);

}  // namespace fp
