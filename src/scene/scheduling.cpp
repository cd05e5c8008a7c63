#include "scene/scheduling.h"
#include "app/engine.h"
#include "view/error_report.h"
namespace fp {
// Placeholders until the scheduler lands.
void StartScene(Engine& e) { Trace(e, "StartScene (placeholder)"); }
void Animate(Engine&) {}
}  // namespace fp
