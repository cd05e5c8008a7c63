#pragma once
// The desktop backend on SDL2 (X11): real windows, the real clock, keyboard and mouse, sound.
// Only this folder includes SDL.
#include <memory>
#include <string>

#include "platform/backend.h"

namespace fp {

// Opens the display. Answers nullptr with a message in error when there is none (no silent
// fallback to an invisible window).
std::unique_ptr<Backend> CreateSdlBackend(std::string& error);

struct SdlBackendOptions {
  // Only SDL's X11 driver (a host's X window is drawn into).
  bool forceX11 = false;
};
std::unique_ptr<Backend> CreateSdlBackend(std::string& error, const SdlBackendOptions& options);

}  // namespace fp
