// frostpane: the screen-saver switches (/s, /c, /p, /l, /a, /d, /dd) and the subcommands for
// people and tests (render, check, export, config, --help, --version).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "app/command_line.h"
#include "app/config_command.h"
#include "app/engine.h"
#include "app/screen_saver_app.h"
#include "app/startup.h"
#include "gfx/export_command.h"
#include "platform/dialog/window_dialog_host.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl2/sdl_backend.h"
#include "platform/sdl2/x11_probe.h"
#include "script/check_command.h"
#include "view/render_command.h"

namespace {

const char kUsage[] =
    "usage: frostpane [/s | /c | /p ID | /l ID | /a | /d | /dd] [TAIL]\n"
    "       frostpane render [options]      a headless run: PNG frames and a trace (render --help)\n"
    "       frostpane check [SCRIPT]        read the script for every day and report errors\n"
    "       frostpane export DIR            write the built-in pictures, sounds and script\n"
    "       frostpane config [Name=Value]   show or change the settings\n"
    "       frostpane --root | --window-id ID | --window [--scale N] [-fps] [--set Name=Value]\n"
    "       frostpane --help | --version\n"
    "\n"
    "Screen-saver switches (/ or -, any letter case):\n"
    "  /s        the full-screen saver; a key, a button, a mouse movement of more than three\n"
    "            pixels or loss of focus ends it. TAIL names a script (.txt) or a folder (/).\n"
    "  /c, none  the configuration dialog\n"
    "  /p ID     preview inside the native window ID (an X window id); without one, a\n"
    "            free-standing 150 x 150 window. /l is the same.\n"
    "  /a        change the saver password\n"
    "  /d, /dd   test mode: Space next day, keypad minus previous day, F1 frame rate, F2 full\n"
    "            redraw, F3 slow refresh, F4 mask failure, any other key closes. /dd leaves 75\n"
    "            pixels free at the bottom.\n";

bool IsWindowMode(fp::RunMode mode) { return mode == fp::Saver || mode == fp::Test || mode == fp::Preview; }

int RunSaver(int argc, char** argv) {
  fp::CommandLineChoice choice = fp::ParseCommandLine(argc, argv);
  std::unique_ptr<fp::Backend> backend;
  std::string error;
  backend = fp::CreateSdlBackend(error);
  const bool onDisplay = backend != nullptr;
  if (!backend) {
    if (IsWindowMode(choice.runMode)) {
      std::fprintf(stderr, "frostpane: %s\nA headless run needs no display: frostpane render --out preview.png\n",
                   error.c_str());
      return 1;
    }
    // The dialog modes still run without a display: their dialogs end at once as cancelled,
    // and an empty time-zone rule keeps the local one.
    fp::HeadlessBackend::Options options;
    options.timeZone.clear();
    backend = std::make_unique<fp::HeadlessBackend>(options);
  }
  auto engine = std::make_unique<fp::Engine>();
  engine->backend = backend.get();
  // The screen size is taken when the process starts, before the start-up operation runs.
  engine->app.ScreenWidth = backend->ScreenWidth();
  engine->app.ScreenHeight = backend->ScreenHeight();
  // Dialogs (configuration, test, password) are windows of their own on a display.
  fp::ui::SetApplicationTitle("Frostpane");
  fp::ui::WindowDialogHost dialogHost(/*backendMessageBoxes=*/false);
  if (onDisplay) engine->app.dialogHost = &dialogHost;
  int code = 0;
  {
    fp::ScreenSaverApp app(*engine, *backend, argc, argv);
    code = app.Run();
  }
  engine.reset();
  return code;
}

// A desktop run: inside an X window or the root window (an XScreenSaver hack), or a plain window.
class DesktopApp : public fp::Application {
 public:
  DesktopApp(fp::Engine& e, fp::Backend& b, const fp::DesktopOptions& o) : Application(b), m_e(e), m_o(o) {}
  bool InitInstance() override { return fp::StartDesktop(m_e, m_o); }

 private:
  fp::Engine& m_e;
  const fp::DesktopOptions& m_o;
};

int RunDesktop(fp::DesktopOptions options) {
  std::string error;
  std::unique_ptr<fp::Backend> backend = fp::CreateSdlBackend(error);
  if (!backend) {
    std::fprintf(stderr, "frostpane: %s\n", error.c_str());
    return 1;
  }
  if (options.target == fp::DesktopOptions::Target::Root) {
    // XScreenSaver names its virtual root; otherwise the screen's own root window.
    const char* named = std::getenv("XSCREENSAVER_WINDOW");
    char* end = nullptr;
    unsigned long long id = named != nullptr ? std::strtoull(named, &end, 0) : 0;
    options.windowId = (named != nullptr && end != named && id != 0) ? id : fp::X11ProbeRootWindow();
  }
  auto engine = std::make_unique<fp::Engine>();
  engine->backend = backend.get();
  engine->app.ScreenWidth = backend->ScreenWidth();
  engine->app.ScreenHeight = backend->ScreenHeight();
  int code = 1;
  {
    DesktopApp app(*engine, *backend, options);
    code = app.Run();
  }
  engine.reset();
  return code;
}

int Main(int argc, char** argv) {
  {
    fp::DesktopOptions desktop;
    std::string error;
    if (fp::ParseDesktopOptions(argc, argv, desktop, error)) {
      if (!error.empty()) {
        std::fprintf(stderr, "frostpane: %s\n%s", error.c_str(), kUsage);
        return 2;
      }
      return RunDesktop(desktop);
    }
  }
  if (argc > 1) {
    const char* first = argv[1];
    if (std::strcmp(first, "--version") == 0) {
      std::printf("frostpane %s\n", FP_VERSION);
      return 0;
    }
    if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(first, "render") == 0) return fp::RunRenderCommand(argc, argv);
    if (std::strcmp(first, "check") == 0) return fp::RunCheckCommand(argc, argv);
    if (std::strcmp(first, "export") == 0) return fp::RunExportCommand(argc, argv);
    if (std::strcmp(first, "config") == 0) return fp::RunConfigCommand(argc, argv);
    if (first[0] == '-' && first[1] == '-') {
      std::fprintf(stderr, "frostpane: unknown option %s\n%s", first, kUsage);
      return 2;
    }
  }
  return RunSaver(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Main(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("frostpane: out of memory\n", stderr);
    return 1;
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "frostpane: %s\n", ex.what());
    return 1;
  }
}
