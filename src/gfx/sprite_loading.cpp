#include "gfx/sprite_loading.h"

#include "scene/sprite.h"

namespace fp {

// Placeholder until the asset loader lands.
bool LoadFrames(Engine&, Sprite&, const std::string&, gdi::DC*, bool) { return false; }
void UnloadFrames(Sprite& sprite) {
  sprite.frames = nullptr;
  sprite.loaded = 0;
}
bool ShareFrames(Sprite&, Sprite&, bool) { return false; }

}  // namespace fp
