#pragma once
#include <cstdint>

#include "core/state/sprite.h"
// The run states of one scene item: starting, advancing by one tick, passes, fades, the end of a
// run. Every operation takes the window's drawing context, passed on to frame loading and triggers.
namespace fp {

namespace gdi {
class DC;
}
struct Engine;
struct SceneState;
struct Sprite;
struct ViewState;

// Sets timeBase for the item's timing mode from the view's clocks.
void SetTimeBase(const ViewState& view, Sprite& s);
// The item's modeDigit allows it to take part in the scene's current SceneMode.
bool ModeMatches(const SceneState& scene, const Sprite& s);
// Starts the item when its start condition holds; answers whether it is now to be advanced.
bool StartCheck(Engine& e, Sprite& s, gdi::DC* dc);
// Begins a run (loads the frames); false when the frames could not be loaded or after an error.
bool Start(Engine& e, Sprite& s, gdi::DC* dc);
// Advances a running item by one tick.
void Tick(Engine& e, Sprite& s, gdi::DC* dc);
// Counts a completed pass; true to go on, false to end the run.
bool CountPass(Sprite& s);
// Holds (Frozen) or begins the fade-out at the end of a run; true when a fade-out has begun.
bool BeginFadeOut(const SceneState& scene, Sprite& s);
// Records why the item's run ends now (Sprite::lastEnd), for the author's tools.
void NoteRunEnd(const Engine& e, Sprite& s, RunEndCause cause, int32_t key = 0, int32_t by = 0);
// The end of a run: reschedule, back to Idle, or Finished and released.
void Finish(Engine& e, Sprite& s, gdi::DC* dc);
// Place: drawX/drawY from x/y and the alignment, using the first frame's size.
void PlaceSprite(Sprite& s);
// Script positions are not range-checked: a drawn position is kept within +-2^24 pixels, so
// that adding the scene origin and a frame size to it cannot overflow.
inline constexpr int64_t kDrawPositionLimit = int64_t(1) << 24;
inline int32_t BoundedPosition(int64_t v) {
  return static_cast<int32_t>(v < -kDrawPositionLimit
                                  ? -kDrawPositionLimit
                                  : (v > kDrawPositionLimit ? kDrawPositionLimit : v));
}

}  // namespace fp
