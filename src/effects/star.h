#pragma once
// The true-saver star opening.
namespace fp {
namespace gdi { class DC; }
struct Engine;
// Starts the opening over the visible part of the scene (width, height, hidden top, left, top).
void StartStar(Engine& e, gdi::DC* dc, int width, int height, int hiddenTop, int left, int top);
// Ends the opening (day change, failed password check, window destroyed).
void StopStar(Engine& e);
}  // namespace fp
