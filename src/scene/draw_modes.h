#pragma once
// Drawing one sprite's current frame (masks, fades) and redrawing special sprites' pictures.
#include "core/state/sprite.h"
#include "platform/gdi/gdi.h"

namespace fp {

struct Engine;
struct Sprite;

// What drawing a sprite's current frame does to its target (target coordinates): outside live
// it changes nothing, inside solid it leaves nothing of what was there.
struct SpriteReach {
  gdi::RECT live;
  gdi::RECT solid[kCoverSolids];
};
// The reach of DrawSprite(e, s, originX, originY, target) as the sprite is now; false (and both
// empty) when it draws nothing. An unfaded frame without a mask covers its whole rectangle; a
// masked one what its frame's cover says, drawn the plain way (gfx/frame_cover.h); a faded
// frame may change its whole rectangle and covers nothing.
bool ReachOf(const Sprite& s, int originX, int originY, const gdi::DC* target, SpriteReach& out);

// Draws the current frame with its top-left corner at (originX + drawX, originY + drawY). An
// unfaded frame is drawn only over the part of its rectangle it can change and, when within is
// given, inside within: what the caller knows to be hidden later may be left out.
void DrawSprite(Engine& e, Sprite& s, int originX, int originY, gdi::DC* target,
                const gdi::RECT* within = nullptr);
// Redraws the work image and stroke mask of a clock or text sprite (specialMode 3, 4, 5).
void RenderSpecial(Engine& e, Sprite& s);

}  // namespace fp
