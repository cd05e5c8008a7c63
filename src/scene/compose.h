#pragma once
// Composing each frame from the render lists and showing the dirty region.
namespace fp {
namespace gdi { class DC; }
struct Engine;
// Advances the scene (unless repaintOnly) and draws the frame into the window's context.
void UpdateView(Engine& e, gdi::DC* dc, bool repaintOnly);
// Frees both render lists.
void FreeRenderLists(Engine& e);
}  // namespace fp
