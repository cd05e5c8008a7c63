#pragma once
// The options of the desktop's screen-saver hosts and of people on a Linux desktop, read before
// the screen-saver switches: XScreenSaver starts its hacks as `-root` / `--root` (with the window
// to draw in named by XSCREENSAVER_WINDOW) or `-window-id ID` / `--window-id ID`; `--window`
// asks for a plain resizable window; `--scale N`, `-fps` and `--set Name=Value` adjust any run.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/display_layout.h"

namespace fp {

enum class HackTarget : int {
  None,         // no hack option: the screen-saver switches decide
  Root,         // -root without a usable XSCREENSAVER_WINDOW: the display's root window
  WindowId,     // a window of the host (-window-id, or XSCREENSAVER_WINDOW)
  PlainWindow,  // --window: a window of our own on any desktop
};

struct HackOptions {
  HackTarget target = HackTarget::None;
  uint64_t windowId = 0;           // WindowId: the host's window
  bool fromEnvironment = false;    // windowId came from XSCREENSAVER_WINDOW
  int32_t scale = kScaleAsStored;  // --scale fit (kScaleFill), 0 (the largest whole factor), 1..8
  bool showFrameRate = false;      // -fps
  // --set Name=Value, in the order given (names as the settings table spells them).
  std::vector<std::pair<std::string, int32_t>> settings;
  // Everything else, the program's name first: the screen-saver switches and their tail.
  std::vector<std::string> rest;
};

// A window id as X hosts write it: decimal, or hexadecimal after 0x / 0X. Answers false for
// anything else, for 0 and for values beyond 32 bits (X ids are 29-bit).
bool ParseWindowId(std::string_view text, uint64_t& id);

// Reads the hack options out of argv (argv[0] is the program). environmentWindow is the value of
// XSCREENSAVER_WINDOW or nullptr. It names the window when -root is given, and also when the
// command line has no switch at all (a host that only sets the variable); it is ignored when it
// is no window id or when a screen-saver switch is given. A window id given with -root wins
// (the settings program's preview: `--root --window-id ID`). Answers false with a message on a
// usage error (a missing or bad value, an unknown setting, --window with -root or a window id,
// a hack target together with a screen-saver switch).
bool ParseHackOptions(int argc, const char* const* argv, const char* environmentWindow,
                      HackOptions& out, std::string& error);

}  // namespace fp
