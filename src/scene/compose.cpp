#include "scene/compose.h"
#include "app/engine.h"
#include "scene/scheduling.h"
namespace fp {
// Placeholders until the compositor lands.
void UpdateView(Engine& e, gdi::DC*, bool repaintOnly) {
  if (!repaintOnly) Animate(e);
}
void FreeRenderLists(Engine&) {}
}  // namespace fp
