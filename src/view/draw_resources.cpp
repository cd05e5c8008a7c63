#include "view/draw_resources.h"
namespace fp {
// Placeholder until the drawing resources land.
bool Initialise(Engine&, gdi::DC*) { return true; }
void Destroy(Engine&) {}
}  // namespace fp
