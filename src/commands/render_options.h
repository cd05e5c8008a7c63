#pragma once
// The options of `frostpane render`: what the run starts from, how long it lasts, what it writes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/app_state.h"
#include "platform/headless/headless_backend.h"

namespace fp {

struct RenderOptions {
  int32_t year = 2026, month = 12, day = 24;
  int32_t hour = 20, minute = 0, second = 0;
  std::string timeZone = "UTC0";
  RunMode mode = Saver;
  int32_t testDay = 0;    // --day: 0 is today's day
  bool testTime = false;  // --test-time given
  int32_t testHours = 0, testMinutes = 0;
  bool haveFiles = false;
  std::string files;  // --files: the command tail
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
  std::string out;                       // --out
  int32_t every = 0;                     // --every
  bool clip = false;                     // --clip, or --out ending in .apng: an animated PNG
  std::string trace;                     // --trace: a file or "-"
  std::vector<std::string> environment;  // --env NAME: variables that exist for the run
  uint64_t previewParent = 0;            // --parent WxH makes a host window 1 of that size
  int32_t parentWidth = 0, parentHeight = 0;
  bool help = false;  // --help, -h: the usage only
};

// Parses the options after "render"; false with a message on a usage error.
bool ParseRenderOptions(int argc, const char* const* argv, RenderOptions& options,
                        std::string& error);
const char* RenderUsage();

}  // namespace fp
