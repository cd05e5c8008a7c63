#pragma once
// Small questions about a sprite's frame list, asked by the scheduler, the render list and the
// compositor.
#include <cstdint>

namespace fp {

struct Sprite;
struct SpriteFrame;

// The frame numbered n counted from 1 along the frame list (0 and 1 give the first); none past
// the end.
SpriteFrame* FrameNumber(const Sprite& s, int32_t n);
// Size of a frame; 0 x 0 for none.
int32_t FrameWidth(const SpriteFrame* f);
int32_t FrameHeight(const SpriteFrame* f);

// A message box of the scene engine ("Error: sprite absent.", "Random trigger not activated"):
// recorded as a "messagebox" trace record; the animation goes on.
void SceneMessageBox(struct Engine& e, const char* text);

}  // namespace fp
