#pragma once
// Snow falling inside the window picture, in cycles.
#include <cstdint>

namespace fp {
namespace gdi {
class DC;
}
struct Engine;
struct RandomGenerator;
struct SnowParameters;
struct SnowState;

// Where the snow falls: the window picture's place in the scene and its size, and the scene's
// offset on the screen.
struct SnowPlacement {
  int32_t windowX = 0;
  int32_t windowY = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
};

// Stores the snow line's values (the verb has already checked them). A maximum above 500 is kept
// as 500; the flakes and the count are left as they are.
void ConfigureSnow(Engine& e, int32_t maximum, int32_t start, int32_t minDuration,
                   int32_t maxDuration, int32_t minLapse, int32_t maxLapse);
// One frame of snow: paces, places, moves and draws the flakes on `dc` (the frame's drawing
// surface, already clipped to the window rectangle). Called by the frame composition between the
// items behind the window picture and the window picture itself.
// Uses the window picture's frames, the script's window place, the clock and the random generator
// of `e`; nothing when there is no window picture.
void SnowStep(Engine& e, gdi::DC* dc);
// The same step on the snow's own state, at `now` (ClockSeconds).
void SnowStep(SnowState& s, SnowParameters& p, const SnowPlacement& at, RandomGenerator& random,
              int32_t now, gdi::DC* dc);

}  // namespace fp
