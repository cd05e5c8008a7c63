#include "view/draw_resources.h"

#include "app/engine.h"

namespace fp {
DrawResources::~DrawResources() = default;
bool Initialise(Engine&, gdi::DC*) { return true; }
void Destroy(Engine&) {}
}  // namespace fp
