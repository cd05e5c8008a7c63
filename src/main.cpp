// frostpane: the screen-saver switches (/s, /c, /p, /l, /a, /d, /dd) and the subcommands for
// people and tests (render, check, export, config, --help, --version).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/author_window.h"
#include "app/command_line.h"
#include "app/hack_options.h"
#include "app/hack_window.h"
#include "app/screen_saver_app.h"
#include "app/startup.h"
#include "commands/check_command.h"
#include "commands/config_command.h"
#include "commands/export_command.h"
#include "commands/idle_command.h"
#include "commands/render_command.h"
#include "core/engine.h"
#include "platform/dialog/window_dialog_host.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl2/sdl_backend.h"
#include "platform/sdl2/x11_probe.h"

namespace {

// The same text goes to standard output for --help and to standard error after a bad option. It is
// maintained by hand, so a switch added to a parser has to be added here too. Adjacent literals
// join without a break: a line ends only where \n stands, and "fit\n" in a literal of its own
// finishes the line above it.
const char kUsage[] =
    "usage: frostpane [/s | /c | /p ID | /l ID | /a | /d | /dd] [TAIL]\n"
    "       frostpane -root | -window-id ID | --window   (an XScreenSaver hack; a plain window)\n"
    "       frostpane author DIR/ [--day N | --date D] [--time T]   the scene author's workbench\n"
    "       frostpane render [options]      a headless run: PNG frames and a trace (render "
    "--help)\n"
    "       frostpane check [SCRIPT]        read the script for every day and report errors\n"
    "       frostpane check --explain ITEM SCRIPT --day N --time HH:MM\n"
    "                                       why an item (label or line) shows or not then\n"
    "       frostpane export [--force] DIR  write the built-in pictures, sounds and script\n"
    "                                       (refuses to replace files unless --force)\n"
    "       frostpane config [Name=Value]   show or change the settings\n"
    "       frostpane idle [--after SECONDS] show the saver when the session has been idle\n"
    "                                       (--status, --enable, --disable; idle --help)\n"
    "       frostpane --help | --version\n"
    "\n"
    "Screen-saver switches (/ or -, any letter case):\n"
    "  /s        the full-screen saver; a key, a button, a mouse movement of more than three\n"
    "            pixels or loss of focus ends it. TAIL names a script (.txt) or a folder (/).\n"
    "            The scene plays on the primary display; the others show the border colour.\n"
    "  /c, none  the configuration dialog\n"
    "  /p ID     preview inside the native window ID (an X window id); without one, a\n"
    "            free-standing 150 x 150 window. /l is the same.\n"
    "  /a        change the saver password in a dialog; at a terminal, use\n"
    "            frostpane config --password\n"
    "  /d, /dd   test mode: Space next day, keypad minus previous day, F1 frame rate, F2 full\n"
    "            redraw, F3 slow refresh, F4 mask failure, Num Lock on blanks the scene behind\n"
    "            each frame, Tab and Caps Lock do nothing, any other key closes. /dd leaves 75\n"
    "            pixels free at the bottom.\n"
    "\n"
    "Desktop options (one dash or two):\n"
    "  -root           draw into the window XSCREENSAVER_WINDOW names, else the root window, as\n"
    "                  an XScreenSaver hack: input never ends it; SIGTERM or SIGINT, or the\n"
    "                  window going away, end it with status 0\n"
    "  -window-id ID   the same in the X window ID (decimal or 0x hexadecimal); it follows the\n"
    "                  window's size; a window narrower than 320 pixels gets the preview;\n"
    "                  given with -root, the window id wins (a settings program's preview)\n"
    "  --window        a plain resizable window on any desktop\n"
    "  --scale N       show the picture N times enlarged as sharp blocks (1 to 8; 0: the largest\n"
    "                  whole factor that keeps the saver's screen at least 800 x 600); --scale "
    "fit\n"
    "                  (or -1): fill the screen's height, sharp (1.8 times on 1920 x 1080); "
    "default:\n"
    "                  ScreenScale, whose default is fit. A window smaller than the scene shows "
    "it\n"
    "                  whole, reduced\n"
    "  -fps            show the frame rate\n"
    "  --set Name=Value  a setting for this run only\n"
    "--scale, -fps and --set also go with the switches (frostpane --scale 2 /s).\n"
    "Every option's value follows it after a blank or an = sign (--scale 2, --scale=2).\n"
    "\n"
    "Settings (frostpane config): SoundEnabled TrueSaverEnabled TrueSaverDelay\n"
    "  ForceNoComplexClip ForceLoadGraphics ForceRandomSeed ScreenScale IdleDelay,\n"
    "  kept in $XDG_CONFIG_HOME/Morvane/frostpane.ini (default ~/.config).\n"
    "Environment: XSCREENSAVER_WINDOW ZVTScreenFiles ZVTSTRICT ZVTSS_16COL ZVTSS_N16COL\n"
    "  ZVTSS_16DITH FROSTPANE_TRACE XDG_CONFIG_HOME XDG_RUNTIME_DIR.  See frostpane(1).\n";

// Picks out the modes that are pointless without a screen. RunSaver stops for these when no
// display opens, while the configuration mode may go on with the headless backend.
bool IsWindowMode(fp::RunMode mode) {
  return mode == fp::Saver || mode == fp::Test || mode == fp::Preview;
}

// Runs the classic switches. argv is the list Main rebuilt from what ParseHackOptions left over,
// not the process's own. The result is the application's exit code, or 1 when a mode that needs a
// display has none.
int RunSaver(int argc, char** argv, const fp::HackOptions& options) {
  // Parsed before any backend exists, because the mode decides what a missing display means.
  fp::CommandLineChoice choice = fp::ParseCommandLine(argc, argv);
  std::unique_ptr<fp::Backend> backend;
  std::string error;
  backend = fp::CreateSdlBackend(error);
  // Remembered now, since the headless fallback below also leaves backend non-null and the two
  // cases could no longer be told apart.
  const bool onDisplay = backend != nullptr;
  if (!backend) {
    if (IsWindowMode(choice.runMode)) {
      std::fprintf(
          stderr,
          "frostpane: %s\nA headless run needs no display: frostpane render --out preview.png\n",
          error.c_str());
      return 1;
    }
    // The password mode is refused here with advice of its own, so it never reaches the headless
    // fallback.
    if (choice.runMode == fp::ChangePassword) {
      // Nothing could ask for the new password; the terminal can.
      std::fprintf(stderr,
                   "frostpane: no display is available for the password dialog: %s\n"
                   "At a terminal, frostpane config --password sets the password.\n",
                   error.c_str());
      return 1;
    }
    // The configuration mode still runs without a display (it names `frostpane config`),
    // and an empty time-zone rule keeps the local one.
    fp::HeadlessBackend::Options options;
    // Inside this block the name options means the headless backend's settings and hides the
    // function's parameter. The call to NewEngine further down sees the parameter again.
    options.timeZone.clear();
    backend = std::make_unique<fp::HeadlessBackend>(options);
  }
  // The engine works on *backend and is handed the address of the caller's options, so both have
  // to outlive it. The backend is declared earlier and options belongs to Main.
  std::unique_ptr<fp::Engine> engine = fp::NewEngine(*backend, &options);
  // Dialogs (configuration, test, password) are windows of their own on a display.
  fp::ui::SetApplicationTitle("Frostpane");
  fp::ui::WindowDialogHost dialogHost(/*backendMessageBoxes=*/false);
  // The engine keeps a plain pointer to a local object here, which is why the engine is ended by
  // hand before this function returns.
  if (onDisplay) engine->app.dialogHost = &dialogHost;
  int code = 0;
  {
    // The inner block destroys the application while the engine and backend it was given still
    // exist. Only the exit code leaves the block.
    fp::ScreenSaverApp app(*engine, *backend, argc, argv);
    code = app.Run();
  }
  // dialogHost was declared after engine, so automatic destruction would end the host first and
  // leave the engine with a dangling pointer during its own destruction. The explicit reset turns
  // that order round.
  engine.reset();
  return code;
}

// A desktop run: inside a host's X window or the root window (an XScreenSaver hack), or a plain
// window.
class HackApp : public fp::Application {
 public:
  // Engine and options are held by reference, so the caller must keep them alive for as long as
  // the application. RunHack does so by declaring them outside the application's block.
  HackApp(fp::Engine& e, fp::Backend& b, const fp::HackOptions& o, uint64_t root)
      : Application(b), m_e(e), m_o(o), m_root(root) {}
  bool InitInstance() override {
    if (fp::StartHack(m_e, m_o, m_root)) return true;
    PostQuitMessage(1);  // nothing to draw in: a failure, not a clean end
    return false;
  }

 private:
  fp::Engine& m_e;
  const fp::HackOptions& m_o;
  // The X id of the root window when the target is Root, otherwise 0.
  uint64_t m_root;
};

// Runs the three desktop targets with one sequence: backend, engine, application, then teardown in
// the opposite order. Without a backend it answers 1 and, unlike RunSaver, has no headless
// fallback, because each target needs a window.
int RunHack(const fp::HackOptions& options) {
  std::string error;
  fp::SdlBackendOptions backendOptions;
  // A host's window is an X window; a plain window may use any desktop's driver.
  backendOptions.forceX11 = options.target != fp::HackTarget::PlainWindow;
  std::unique_ptr<fp::Backend> backend = fp::CreateSdlBackend(error, backendOptions);
  if (!backend) {
    std::fprintf(stderr, "frostpane: %s\n", error.c_str());
    return 1;
  }
  // The probe is asked only for the Root target. For a given window id or a plain window,
  // StartHack receives 0.
  const uint64_t root = options.target == fp::HackTarget::Root ? fp::X11ProbeRootWindow() : 0;
  std::unique_ptr<fp::Engine> engine = fp::NewEngine(*backend, &options);
  int code = 1;
  {
    HackApp app(*engine, *backend, options, root);
    code = app.Run();
  }
  engine.reset();
  return code;
}

// The scene author's workbench: the folder's scene in a window of its own, read again on every
// save.
class AuthorApp : public fp::Application {
 public:
  // Keeps references under the same lifetime rule as HackApp. RunAuthor owns both the engine and
  // the options.
  AuthorApp(fp::Engine& e, fp::Backend& b, const fp::AuthorOptions& o)
      : Application(b), m_e(e), m_o(o) {}
  bool InitInstance() override { return fp::StartAuthor(m_e, m_o); }

 private:
  fp::Engine& m_e;
  const fp::AuthorOptions& m_o;
};

// Answers 2 for a mistake on the command line, 0 after printing help, 1 without a display, and
// otherwise the application's code.
int RunAuthor(int argc, char** argv) {
  fp::AuthorOptions options;
  std::string error;
  // Skips the program name and the word author. For "frostpane author scene/ --day 3", argc is 5
  // and the parser sees three arguments, starting with scene/.
  if (!fp::ParseAuthorOptions(argc - 2, argv + 2, options, error)) {
    std::fprintf(stderr, "frostpane author: %s\n%s", error.c_str(), fp::AuthorUsage());
    return 2;
  }
  // Answered before a backend is made, so the help can be read without a display.
  if (options.help) {
    std::fputs(fp::AuthorUsage(), stdout);
    return 0;
  }
  // Left at its defaults: the workbench is a window of its own and, unlike a hack inside a host's
  // window, has no reason to insist on X11.
  fp::SdlBackendOptions backendOptions;
  std::unique_ptr<fp::Backend> backend = fp::CreateSdlBackend(error, backendOptions);
  if (!backend) {
    std::fprintf(stderr, "frostpane author: %s\n", error.c_str());
    return 1;
  }
  std::unique_ptr<fp::Engine> engine = fp::NewEngine(*backend);
  int code = 1;
  {
    AuthorApp app(*engine, *backend, options);
    code = app.Run();
  }
  engine.reset();
  return code;
}

// Chooses what to run. Subcommands, --version and --help count only as the first argument and must
// match exactly, letter case included. Everything else, including no argument at all, goes through
// the desktop options and then the switches.
int Main(int argc, char** argv) {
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
    // The subcommands get the full argument list, with their own name still at index 1.
    if (std::strcmp(first, "render") == 0) return fp::RunRenderCommand(argc, argv);
    if (std::strcmp(first, "author") == 0) return RunAuthor(argc, argv);
    if (std::strcmp(first, "check") == 0) return fp::RunCheckCommand(argc, argv);
    if (std::strcmp(first, "export") == 0) return fp::RunExportCommand(argc, argv);
    if (std::strcmp(first, "config") == 0) return fp::RunConfigCommand(argc, argv);
    if (std::strcmp(first, "idle") == 0) return fp::RunIdleCommand(argc, argv);
  }
  // The desktop's options come out first; what is left are the screen-saver switches.
  fp::HackOptions options;
  std::string error;
  // getenv answers null when the variable is not set, and that null is passed on as it is.
  if (!fp::ParseHackOptions(argc, argv, std::getenv("XSCREENSAVER_WINDOW"), options, error)) {
    std::fprintf(stderr, "frostpane: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  // A desktop target takes precedence: once one is chosen, the remaining arguments are not read as
  // switches here.
  if (options.target != fp::HackTarget::None) return RunHack(options);
  // Rebuilds an argv-style array whose pointers lead into the strings of options.rest. That vector
  // must not change while the array is in use.
  std::vector<char*> rest;
  for (std::string& arg : options.rest) rest.push_back(arg.data());
  rest.push_back(nullptr);
  // Counted from options.rest, so the closing null pointer is left out, just as argc leaves out
  // argv's.
  const int restCount = static_cast<int>(options.rest.size());
  // A long option that no table knows is a mistake, not a switch; "--" alone matches no switch
  // and so opens the configuration dialog, as every unknown switch does.
  if (restCount > 1 && rest[1][0] == '-' && rest[1][1] == '-' && rest[1][2] != '\0') {
    std::fprintf(stderr, "frostpane: unknown option %s\n%s", rest[1], kUsage);
    return 2;
  }
  // options stays alive in this frame until RunSaver returns, which covers both the strings behind
  // rest and the pointer given to the engine.
  return RunSaver(restCount, rest.data(), options);
}

}  // namespace

// Turns standard exceptions into a message and status 1. bad_alloc derives from std::exception, so
// its handler has to come first or the general one would take it.
int main(int argc, char** argv) {
  try {
    return Main(argc, argv);
  } catch (const std::bad_alloc&) {
    // A fixed string needs no formatting when memory has run out.
    std::fputs("frostpane: out of memory\n", stderr);
    return 1;
  } catch (const std::exception& ex) {
    // By now the stack is unwound, so application, engine and backend are already gone when the
    // message appears.
    std::fprintf(stderr, "frostpane: %s\n", ex.what());
    return 1;
  }
}
