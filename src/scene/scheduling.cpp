#include "scene/scheduling.h"

#include "app/engine.h"

namespace fp {
void StartScene(Engine&, gdi::DC*) {}
void Animate(Engine&, gdi::DC*) {}
}  // namespace fp
