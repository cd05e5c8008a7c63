#include "scene/run_state.h"

#include "app/engine.h"

namespace fp {
void SetTimeBase(Engine&, Sprite&) {}
bool ModeMatches(const Engine&, const Sprite&) { return true; }
bool StartCheck(Engine&, Sprite&, gdi::DC*) { return false; }
bool Start(Engine&, Sprite&, gdi::DC*) { return false; }
void Tick(Engine&, Sprite&, gdi::DC*) {}
bool CountPass(Sprite&) { return false; }
bool BeginFadeOut(Engine&, Sprite&) { return false; }
void Finish(Engine&, Sprite&, gdi::DC*) {}
void PlaceSprite(Sprite&) {}
}  // namespace fp
