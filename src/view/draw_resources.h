#pragma once
// The drawing resources of the scene: made once at the scene build, released at destroy.
namespace fp {
namespace gdi { class DC; }
struct Engine;
bool Initialise(Engine& e, gdi::DC* dc);
void Destroy(Engine& e);
}  // namespace fp
