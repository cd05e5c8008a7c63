#include "scene/pixie.h"

#include "app/engine.h"

namespace fp {
void SetUpPath(Engine&, Sprite&) {}
void PixieFlightStep(Engine&, Sprite&, gdi::DC*) {}
}  // namespace fp
