#pragma once
// Pixie flight: a Pixie flies from (x, y) to (endX, endY), optionally circling around a centre
// moving along the straight line, and at the end stops, starts over or hovers.
namespace fp {
namespace gdi {
class DC;
}
struct Engine;
struct Sprite;

// Computes the flight; called by Start every time the item starts.
void SetUpPath(Sprite& s);
// The flight step that Tick makes for a Pixie in place of frame stepping, after the fade steps;
// t is the item's ticksSinceStart already increased for this tick. Handles arrival, start-over,
// hovering, the path line into the PixieTarget picture and the frames; at the end of the flight
// fires the creator trigger and finishes the item.
void PixieFlightStep(Engine& e, Sprite& s, gdi::DC* dc);

}  // namespace fp
