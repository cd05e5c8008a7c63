#pragma once
// The start-up operation: prepares the process-wide values, runs a dialog or creates the window
// of the run mode, and answers whether the process enters the message loop.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fp {

class Backend;
struct Engine;
struct HackOptions;
class Window;

// A fresh engine for a run on `backend`: the backend, and the screen size it reports (taken when
// the process starts, before the start-up operation runs); with options, the command line's run
// options (--set, --scale, -fps), which ApplyRunOptions applies once the settings are read. The
// screen-saver switches, the desktop runs, the author's workbench and render all start here.
std::unique_ptr<Engine> NewEngine(Backend& backend, const HackOptions* options = nullptr);

// The company key from string resource 1139 (at most 49 characters); "Morvane" when it is
// missing, empty or begins with a blank.
std::string LoadCompanyKey();

// Steps 1 to 10 with the command line given. The created window (if any) is e.mainWindow and
// the current application's main window. Answers true to enter the message loop.
bool StartUp(Engine& e, int argc, const char* const* argv);

// Creates the window of a window mode from e.app (runMode, ScreenWidth/Height, bottomMargin,
// previewParent); answers the start-up's result for that mode.
bool CreateModeWindow(Engine& e);

}  // namespace fp
