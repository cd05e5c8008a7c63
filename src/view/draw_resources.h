#pragma once
// The drawing resources of the scene: made once at the scene build, released at destroy.
namespace fp {
namespace gdi {
class DC;
}
struct Engine;
// Makes every surface, font, brush and pen of the scene. The composition surface holds only the
// scene's part of the screen and is drawn in window coordinates all the same.
bool Initialise(Engine& e, gdi::DC* dc);
// Remakes the composition picture when the scene's part of the screen has changed (a day whose
// script gives another size); false when it cannot be made.
bool FitComposeToScene(Engine& e, gdi::DC* dc);
void Destroy(Engine& e);
}  // namespace fp
