#pragma once
// The per-user settings store and the six settings.
#include <cstdint>
#include <string>
namespace fp {
struct Engine;
// Reads the six settings of section "Config" into e.app.settings, in their stored order.
void ReadSettings(Engine& e);
}  // namespace fp
