#include "scene/text_clock.h"

#include "app/engine.h"

namespace fp {
void UpdateAnalogueClock(Engine&, Sprite&) {}
void UpdateDigitalClock(Engine&, Sprite&) {}
void StepText(Engine&, Sprite&) {}
void DrawClockHands(Engine&, Sprite&, gdi::DC*) {}
void DrawClockText(Engine&, Sprite&, gdi::DC*) {}
void DrawTextWord(Engine&, Sprite&, gdi::DC*) {}
void SelectTextFont(Engine&, Sprite&) {}
}  // namespace fp
