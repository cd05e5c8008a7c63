#pragma once
// Starting, advancing and ending the scene's items.
namespace fp {
struct Engine;
// Fires the scene-start trigger and shows the showBefore items.
void StartScene(Engine& e);
// Advances every item by one tick (sounds, prepare phase, starts, frames, passes, fades).
void Animate(Engine& e);
}  // namespace fp
