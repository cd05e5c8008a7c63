#include "app/settings.h"
#include "app/engine.h"
namespace fp {
// Placeholder until the settings store lands: the defaults.
void ReadSettings(Engine& e) { e.app.settings = Settings{}; }
}  // namespace fp
