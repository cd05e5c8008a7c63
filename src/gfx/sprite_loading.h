#pragma once
// Loading, sharing and giving up the frames of a sprite set.
#include <string>

namespace fp {

namespace gdi { class DC; }
struct Engine;
struct Sprite;

bool LoadFrames(Engine& e, Sprite& sprite, const std::string& setName, gdi::DC* dc, bool wantMask);
void UnloadFrames(Sprite& sprite);
bool ShareFrames(Sprite& sprite, Sprite& other, bool resourceMode);

}  // namespace fp
