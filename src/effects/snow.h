#pragma once
// Snow falling inside the window picture, in cycles.
#include <cstdint>

namespace fp {
namespace gdi { class DC; }
struct Engine;

// Stores the snow line's values (the verb has already checked them). A maximum above 500 is kept
// as 500; the flakes and the count are left as they are.
void ConfigureSnow(Engine& e, int32_t maximum, int32_t start, int32_t minDuration,
                   int32_t maxDuration, int32_t minLapse, int32_t maxLapse);
// One frame of snow: paces, places, moves and draws the flakes on `dc` (the frame's drawing
// surface, already clipped to the window rectangle). Called by the frame composition between the
// items behind the window picture and the window picture itself.
void SnowStep(Engine& e, gdi::DC* dc);

}  // namespace fp
