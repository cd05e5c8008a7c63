#pragma once
// The true-saver star opening: a rotating star (or a picture) drifting over the blanked screen as
// the only window onto the live scene.
#include <cstdint>

#include "platform/gdi/gdi.h"

namespace fp {
struct Engine;

// Stores the opening's configuration: OldStar wins when both flags are set, neither gives Picture
// (the SaverList head record's setName names the picture). vx, vy: pixels per tick.
void ConfigureStar(Engine& e, bool oldStar, bool newStar, int32_t vx, int32_t vy);
// Starts the opening over the visible part of the scene (width, height, hidden top, left, top).
void StartStar(Engine& e, gdi::DC* dc, int width, int height, int hiddenTop, int left, int top);
// Ends the opening (day change, failed password check, window destroyed).
void StopStar(Engine& e);
// One frame of the opening onto the window's context; false when the opening has ended (the
// caller shows the scene normally again and restarts the delay).
bool StarFrame(Engine& e, gdi::DC* windowDc);
// The two frame kinds (StarFrame picks one).
bool NewStarFrame(Engine& e, gdi::DC* windowDc);
bool OldStarFrame(Engine& e, gdi::DC* windowDc);

// Report lines and places of the three region calls of one PolyStar.
struct PolyStarPlaces {
  int lineA;
  const char* placeA;
  int lineB;
  const char* placeB;
  int lineUnion;
  const char* placeUnion;
};
// Builds the eight-pointed star (two squares with corners 100 pixels from the centre, the second
// turned 45 degrees) for centre (cx, cy) and angle index 0..63, in 64ths of a turn. Failures are
// reported; answers a new region owned by the caller, or nullptr after a failure.
gdi::HRGN PolyStar(Engine& e, int cx, int cy, int angle, const PolyStarPlaces& places);
// The gate of the opening: true when no gate set was named or a sprite of that set shows.
bool StarGateOpen(Engine& e);

}  // namespace fp
