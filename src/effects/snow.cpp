#include "effects/snow.h"

#include "app/engine.h"

namespace fp {
void ConfigureSnow(Engine& e, int32_t maximum, int32_t start, int32_t minDuration,
                   int32_t maxDuration, int32_t minLapse, int32_t maxLapse) {
  SnowParameters& p = e.effects.snowParameters;
  p.maximum = maximum > kSnowFlakeLimit ? kSnowFlakeLimit : maximum;
  p.start = start;
  p.minDuration = minDuration;
  p.maxDuration = maxDuration;
  p.minLapse = minLapse;
  p.maxLapse = maxLapse;
}
void SnowStep(Engine&, gdi::DC*) {}
}  // namespace fp
