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

}  // namespace fp
