/*
 * Hands a view update to Animate, which a repaint-only call skips, and frees the current and the
 * previous render list together.
 */
#include "scene/compose.h"

#include "app/engine.h"
#include "scene/render_list.h"
#include "scene/scheduling.h"

namespace fp {
void UpdateView(Engine& e, gdi::DC* dc, bool repaintOnly) {
  if (!repaintOnly) Animate(e, dc);
}
void Compose(Engine&, gdi::DC*) {}
void Present(Engine&, gdi::DC*) {}
void PaintBackground(Engine&) {}
void FreeRenderLists(Engine& e) {
  FreeRenderList(e.scene.CurrentRenderList);
  FreeRenderList(e.scene.PreviousRenderList);
}
}  // namespace fp
