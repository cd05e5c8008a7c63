/*
 * Builds the engine for a run and takes it from the command line to the point where the message
 * loop can begin. StartUp copies the parsed choice into e.app, which the later steps read, and
 * then either runs a dialog and answers false or prepares the settings and calls CreateModeWindow.
 * The order is fixed: the run mode must be known before the settings are read, and both before a
 * window is made.
 */
#include "app/startup.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/command_line.h"
#include "app/configure_dialog.h"
#include "app/hack_options.h"
#include "app/hack_window.h"
#include "app/password.h"
#include "app/saver_window.h"
#include "app/settings.h"
#include "app/test_dialog.h"
#include "app/test_window.h"
#include "core/engine.h"
#include "platform/backend.h"
#include "platform/resources.h"
#include "platform/window/window.h"
#include "view/animation_window.h"

namespace fp {

std::string LoadCompanyKey() {
  // A buffer of 50 characters: at most 49 are taken.
  std::string key;
  ResourceData data;
  if (FindResource(ResourceType::String, 1139, data) && data.data != nullptr) {
    // The copy ends at the resource's size, at 49 characters or at a zero byte, whichever comes
    // first, so the text need not be terminated.
    for (std::size_t i = 0; i < data.size && key.size() < 49 && data.data[i] != '\0'; ++i) {
      key += static_cast<char>(data.data[i]);
    }
  }
  if (key.empty() || key[0] == ' ') key = "Morvane";
  return key;
}

namespace {

// Keeps the engine's and the application's pointer to the main window in step; code that deletes
// the window must clear both.
void BecomeMainWindow(Engine& e, AnimationWindow* window) {
  e.mainWindow = window;
  if (Application* app = Application::Current()) app->SetMainWindow(window);
}

}  // namespace

std::unique_ptr<Engine> NewEngine(Backend& backend, const HackOptions* options) {
  auto e = std::make_unique<Engine>();
  // A bare pointer is kept, so the backend must outlive the engine.
  e->backend = &backend;
  e->app.ScreenWidth = backend.ScreenWidth();
  e->app.ScreenHeight = backend.ScreenHeight();
  if (options != nullptr) {
    e->app.settingOverrides = options->settings;
    e->app.scaleOption = options->scale;
    e->app.frameRateOption = options->showFrameRate;
  }
  return e;
}

bool CreateModeWindow(Engine& e) {
  AppState& a = e.app;
  switch (a.runMode) {
    case Preview: {
      a.ScreenWidth = 640;
      a.ScreenHeight = 480;
      // ReadSettings forces the same values, but ApplyRunOptions runs after it, so they are set
      // once more to win over a --set.
      a.settings.TrueSaverEnabled = 1;
      a.settings.TrueSaverDelay = 5;
      auto* window = new AnimationWindow(e);
      // Stays false when there is no current application or the parent's size cannot be had; the
      // window object is then deleted below.
      bool created = false;
      if (a.previewParent != 0) {
        int32_t w = 0;
        int32_t h = 0;
        Backend* backend =
            Application::Current() != nullptr ? &Application::Current()->GetBackend() : nullptr;
        if (backend != nullptr && backend->ForeignWindowSize(a.previewParent, w, h)) {
          created = window->CreateSceneWindow(0, WS_CHILD | WS_VISIBLE, gdi::RECT{0, 0, w, h},
                                              a.previewParent);
        }
      } else {
        // Without a parent the preview is a window of its own, 150 by 150 (350 - 200 each way); it
        // is created without WS_VISIBLE and so shown by hand.
        created =
            window->CreateSceneWindow(0, WS_POPUP | WS_CHILD, gdi::RECT{200, 200, 350, 350}, 0);
        if (created) window->ShowWindow(SW_SHOW);
      }
      if (!created) {
        delete window;
        return false;
      }
      BecomeMainWindow(e, window);
      return true;
    }
    case Test: {
      auto* window = new TestWindow(e);
      // Registered before Create so that handlers run during creation find e.mainWindow; a failure
      // must therefore clear both pointers before the delete.
      BecomeMainWindow(e, window);
      if (!window->Create()) {
        e.mainWindow = nullptr;
        if (Application* app = Application::Current()) app->SetMainWindow(nullptr);
        delete window;
        return false;
      }
      return true;
    }
    case Saver: {
      auto* window = new SaverWindow(e);
      BecomeMainWindow(e, window);
      if (!window->Create()) {
        // The result is ignored here, as the host expects; without a window the loop would
        // never end, so the object goes and the loop is told to stop.
        e.mainWindow = nullptr;
        if (Application* app = Application::Current()) {
          app->SetMainWindow(nullptr);
          app->PostQuitMessage(0);
        }
        delete window;
      }
      return true;
    }
    default:
      return false;
  }
}

bool StartUp(Engine& e, int argc, const char* const* argv) {
  AppState& a = e.app;
  // Steps 1 and 3 (the dialogs' grey background, three-dimensional controls) belong to the
  // dialog toolkit. Step 2: this build runs on no Windows version.
  a.osKind = OsKind::Other;
  a.companyKey = LoadCompanyKey();

  CommandLineChoice choice = ParseCommandLine(argc, argv);
  a.runMode = choice.runMode;
  a.hasCommandTail = choice.hasCommandTail;
  a.CommandTail = choice.CommandTail;
  a.bottomMargin = choice.bottomMargin;
  a.previewParent = choice.parent;

  switch (a.runMode) {
    case ChangePassword:
      // An owner that was not given or is no foreign window becomes 0.
      a.passwordOwner = (choice.ownerGiven && IsForeignWindow(choice.owner)) ? choice.owner : 0;
      RunChangePassword(e, static_cast<std::intptr_t>(a.passwordOwner));
      return false;
    case Configure:
    case NoSwitch:
      if (a.dialogHost == nullptr) {
        std::printf(
            "frostpane: the configuration dialog needs a desktop; use `frostpane config` to see "
            "and change the settings.\n");
        return false;
      }
      RunConfigureDialog(e);
      return false;
    default:
      break;
  }

  // Stored values first, command-line options over them; the other way round the store would
  // overwrite the options.
  ReadSettings(e);
  ApplyRunOptions(e);

  if (a.runMode == Saver || a.runMode == Preview) {
    // The variable's presence counts, not its value.
    a.ScreenFiles = e.backend != nullptr && e.backend->HasEnvironmentVariable("ZVTScreenFiles");
  } else {
    if (a.dialogHost != nullptr) {
      if (!RunTestDialog(e)) return false;
    } else {
      // Without a dialog toolkit the test dialog counts as confirmed with its defaults: day 1,
      // real time, discrete files.
      a.testChoice = TestChoice{};
      a.testChoice.day = 1;
      a.testChoice.realTime = true;
      a.ScreenFiles = true;
    }
    e.view.CurrentDay = a.testChoice.day;
  }
  return CreateModeWindow(e);
}

}  // namespace fp
