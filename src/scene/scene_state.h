#pragma once
// The scene: the two scene lists, the backdrop and window pictures, and the scheduler's values.
// The scene-engine code extends this record with the values it keeps.
#include <cstdint>
#include "scene/sprite.h"

namespace fp {

struct SceneState {
  Sprite SceneList;       // head of the main list
  Sprite SaverList;       // head of the true-saver list; also the true-saver picture's sprite
  Sprite BackdropSprite;
  Sprite WindowSprite;
  Sprite* FirstSceneItem = nullptr;
};

}  // namespace fp
