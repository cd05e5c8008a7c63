#pragma once
// Starting, advancing and ending the scene's items.
namespace fp {
namespace gdi {
class DC;
}
struct Engine;
// Fires the scene-start trigger and shows the showBefore items.
void StartScene(Engine& e, gdi::DC* dc = nullptr);
// Advances every item by one tick (sounds, prepare phase, starts, frames, passes, fades). It
// takes the whole engine: starting an item loads its frames, and its triggers reach the sounds,
// the datasets and the error screen.
void Animate(Engine& e, gdi::DC* dc = nullptr);
}  // namespace fp
