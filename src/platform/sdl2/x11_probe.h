#pragma once
// Questions about foreign X windows (kept apart: the X headers' macros clash with ours).
#include <cstdint>

namespace fp {

// The size of the X window with this id; false when there is no display or no such window.
bool X11WindowSize(uint64_t id, int32_t& width, int32_t& height);
// The root window of the default screen; 0 without a display.
uint64_t X11ProbeRootWindow();
// Closes the probe's own connection to the display.
void X11ProbeClose();

}  // namespace fp
