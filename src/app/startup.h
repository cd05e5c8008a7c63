#pragma once
// The start-up operation: prepares the process-wide values, runs a dialog or creates the window
// of the run mode, and answers whether the process enters the message loop.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fp {

struct Engine;
class Window;

// The company key from string resource 1139 (at most 49 characters); "Morvane" when it is
// missing, empty or begins with a blank.
std::string LoadCompanyKey();

// Steps 1 to 10 with the command line given. The created window (if any) is e.mainWindow and
// the current application's main window. Answers true to enter the message loop.
bool StartUp(Engine& e, int argc, const char* const* argv);

// Creates the window of a window mode from e.app (runMode, ScreenWidth/Height, bottomMargin,
// previewParent); answers the start-up's result for that mode.
bool CreateModeWindow(Engine& e);

// The desktop's ways to run the saver besides the screen-saver switches: inside a given X
// window or the root window (an XScreenSaver hack: input never closes it, a signal ends it), or
// in a plain window.
struct DesktopOptions {
  enum class Target { Window, WindowId, Root };
  Target target = Target::Window;
  uint64_t windowId = 0;        // WindowId; Root: XSCREENSAVER_WINDOW or the root window
  int32_t scale = 0;            // --scale N (0 automatic)
  bool showFrameRate = false;   // -fps
  std::vector<std::pair<std::string, int32_t>> settings;  // --set Name=Value
};

// True when the command line uses the desktop options (--root, --window-id, --window, and
// --scale, -fps, --set with them); false for the screen-saver switches. On a malformed
// option answers true with error set.
bool ParseDesktopOptions(int argc, const char* const* argv, DesktopOptions& options, std::string& error);
// Reads the settings, applies the overrides and creates the window. Answers whether the
// message loop is entered.
bool StartDesktop(Engine& e, const DesktopOptions& options);

}  // namespace fp
