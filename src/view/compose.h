#pragma once
// Composing each frame from the render lists and showing the dirty region.
namespace fp {
namespace gdi {
class DC;
}
struct Engine;
// Advances the scene (unless repaintOnly) and draws the frame into the window's context.
void UpdateView(Engine& e, gdi::DC* dc, bool repaintOnly);
// Builds one frame in ComposeSurface and copies its dirty region to the window.
void Compose(Engine& e, gdi::DC* dc);
// Copies ComposeSurface to the window (within the window's clip), or lets the star opening draw
// its frame. True when it has recorded what it drew: the opening's frame, or an opening that
// failed and the whole copy that followed it; false leaves the recording to the caller.
bool Present(Engine& e, gdi::DC* dc);
// Fills the scene rectangle of ComposeSurface with the plain background and/or the backdrop.
void PaintBackground(Engine& e);
// Frees both render lists.
void FreeRenderLists(Engine& e);
}  // namespace fp
