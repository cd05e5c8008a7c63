#include "scene/triggers.h"

#include "app/engine.h"

namespace fp {
void FireTrigger(Engine&, Sprite&, gdi::DC*, int32_t) {}
void StartControl(Engine&, Sprite&, gdi::DC*) {}
void ApplyModifies(Engine&, Sprite&, int32_t) {}
void ApplyModify(Engine&, Sprite&, Sprite&) {}
int32_t RandomBelow(Engine&, int32_t) { return 0; }
}  // namespace fp
