#include "scene/draw_modes.h"

#include "app/engine.h"

namespace fp {
void DrawSprite(Engine&, Sprite&, int, int, gdi::DC*) {}
void RenderSpecial(Engine&, Sprite&) {}
}  // namespace fp
