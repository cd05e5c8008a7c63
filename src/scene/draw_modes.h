#pragma once
// Drawing one sprite's current frame (masks, fades) and redrawing special sprites' pictures.
namespace fp {

namespace gdi {
class DC;
}
struct Engine;
struct Sprite;

// Draws the current frame with its top-left corner at (originX + drawX, originY + drawY).
void DrawSprite(Engine& e, Sprite& s, int originX, int originY, gdi::DC* target);
// Redraws the work image and stroke mask of a clock or text sprite (specialMode 3, 4, 5).
void RenderSpecial(Engine& e, Sprite& s);

}  // namespace fp
