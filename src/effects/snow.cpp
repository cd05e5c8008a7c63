#include "effects/snow.h"

#include "core/engine.h"
#include "platform/gdi/gdi.h"
#include "scene/frame_access.h"

namespace fp {

namespace {

// A random value between a and b: a + r * (b - a) / 32767, the division truncating. Computed in
// 64 bits, so that large script values cannot overflow.
int32_t RandomBetween(RandomGenerator& random, int32_t a, int32_t b) {
  const int64_t r = random.Next();
  return static_cast<int32_t>(a + r * (static_cast<int64_t>(b) - a) / 32767);
}

// The number of flakes of a full snowfall, as the flake array can hold it: a maximum above 500
// counts as 500 and a negative one as 0 (no snowfall at all).
int32_t UsableMaximum(const SnowParameters& p) {
  if (p.maximum < 0) return 0;
  return p.maximum > kSnowFlakeLimit ? kSnowFlakeLimit : p.maximum;
}

// A flake starts at the top of the window, along its width and a quarter of its height beyond.
void PlaceFlake(RandomGenerator& random, SnowFlake& f, const SnowPlacement& at) {
  const int64_t r = random.Next();
  f.x = static_cast<int32_t>(at.windowX + r * (at.width + at.height / 4) / 32767);
  f.y = at.windowY;
}

// Counts the pace down; true when this frame makes a step (a new pace is then drawn).
bool Paced(RandomGenerator& random, SnowState& s, bool growing) {
  s.pace -= 1;
  if (s.pace > 0) return false;
  const int64_t r = random.Next();
  s.pace =
      growing ? static_cast<int32_t>(10 + r * 50 / 32767) : static_cast<int32_t>(2 + r * 7 / 32767);
  return true;
}

}  // namespace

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

void SnowStep(Engine& e, gdi::DC* dc) {
  const Sprite& window = e.scene.WindowSprite;
  if (window.frames == nullptr) return;
  const SnowPlacement at{e.script.WindowX,           e.script.WindowY,    FrameWidth(window.frames),
                         FrameHeight(window.frames), e.view.SceneOffsetX, e.view.SceneOffsetY};
  SnowStep(e.effects.snow, e.effects.snowParameters, at, e.view.random, e.view.ClockSeconds, dc);
}

void SnowStep(SnowState& s, SnowParameters& p, const SnowPlacement& at, RandomGenerator& random,
              int32_t now, gdi::DC* dc) {
  if (now < p.start) return;
  const int32_t windowX = at.windowX;
  const int32_t windowY = at.windowY;
  const int32_t w = at.width;
  const int32_t h = at.height;
  const int32_t maximum = UsableMaximum(p);

  // A later snow line may have lowered the maximum below the flakes already falling: the count is
  // brought within the new maximum, so the flakes beyond it vanish and the array is never used
  // beyond 500 entries. A growing snowfall cut down this way is full from now on and gets a new
  // end; a thinning one goes on thinning from the new maximum.
  if (s.count > maximum) {
    s.count = maximum;
    if (maximum > 0) s.end = now + 60 * RandomBetween(random, p.minDuration, p.maxDuration);
  }
  if (s.count < -maximum) s.count = -maximum;

  if (s.count >= 0 && s.count == maximum) {
    // Full: thinning begins at the end of the snowfall. (A thinning snowfall also has n equal to
    // the maximum on its first frame; it is told apart by its negative count and goes on thinning
    // rather than turning back to full.)
    if (maximum > 0 && now >= s.end) {
      s.count = -s.count;
      p.start = now;
    }
  } else if (s.count >= 0) {
    if (s.count == 0) s.pace = 1;  // the first flake comes at once
    if (Paced(random, s, true)) {
      PlaceFlake(random, s.flakes[static_cast<std::size_t>(s.count)], at);
      s.count += 1;
      if (s.count == maximum) {
        s.end = now + 60 * RandomBetween(random, p.minDuration, p.maxDuration);
      }
    }
  } else {
    if (Paced(random, s, false)) {
      s.count += 1;  // the flake with the highest number disappears
      if (s.count == 0) {
        p.start = now + 60 * RandomBetween(random, p.minLapse, p.maxLapse);
      }
    }
  }

  const int32_t n = s.count < 0 ? -s.count : s.count;
  const gdi::COLORREF white = gdi::RGB(255, 255, 255);
  for (int32_t i = 0; i < n; ++i) {
    SnowFlake& f = s.flakes[static_cast<std::size_t>(i)];
    f.y += 2;
    if ((f.y & 2) == 0) f.x -= 1;
    if (f.y >= windowY + h || f.x < windowX) PlaceFlake(random, f, at);
  }
  if (dc == nullptr) return;
  for (int32_t i = 0; i < n; ++i) {
    const SnowFlake& f = s.flakes[static_cast<std::size_t>(i)];
    if (f.x < windowX + w) {
      gdi::SetPixel(dc, f.x + at.offsetX, f.y + at.offsetY, white);
    }
  }
}

}  // namespace fp
