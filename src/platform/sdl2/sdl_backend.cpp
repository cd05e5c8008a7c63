// The SDL2 backend: start-up and shut-down, the clock, the displays, the environment. The rest of
// the class is in the other sdl_*.cpp files of this folder (see sdl_backend_impl.h).
#include "platform/sdl2/sdl_backend.h"

#include <SDL.h>
#include <sys/time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/local_time.h"
#include "platform/sdl2/hack_x11.h"
#include "platform/sdl2/sdl_backend_impl.h"
#include "platform/stop_signals.h"

namespace fp {
namespace sdl {

SdlBackend::~SdlBackend() {
  for (auto& [h, w] : m_windows) {
    DestroyBlanks(w);
    FreeSurfaces(w);
    SDL_DestroyWindow(w.sdl);
    // A window another client destroyed answers its last requests with errors: they arrive
    // now, while our handler is in place, not when SDL closes the display.
    X11SyncQuietly(w.xDisplay);
  }
  m_windows.clear();
  m_probe.Close();
  SDL_Quit();
}

bool SdlBackend::Start(std::string& error) {
  // The window surface with dirty rectangles, not SDL's accelerated path (which pulls in a
  // software OpenGL renderer and its threads).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A screen saver must leave the desktop's own idle machinery alone.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // A host's window is an X window: only SDL's X11 driver can draw into it.
  if (m_options.forceX11) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  // SIGTERM and SIGINT end the loop through our flag (SDL's own handlers would queue a quit
  // event only when the signal was not ignored at start).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  InstallStopSignals();
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((display == nullptr || display[0] == '\0') && (wayland == nullptr || wayland[0] == '\0')) {
    error = "no display (DISPLAY is not set); a window cannot be opened";
    return false;
  }
  // Before SDL's X11 driver starts: it keeps the handler it finds and puts it back when it
  // closes its connections, whose last errors (of requests on a window another client
  // destroyed) then still reach ours.
  InstallWindowGoneHandler();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
      std::strcmp(driver, "dummy") == 0) {
    error = std::string("no display (video driver ") + (driver != nullptr ? driver : "none") +
            " shows nothing); a window cannot be opened";
    return false;
  }
  m_isX11 = std::strcmp(driver, "x11") == 0;
  if (m_options.forceX11 && !m_isX11) {
    error = std::string("the X11 video driver is needed to draw into a host's window (got ") +
            driver + ")";
    return false;
  }
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    m_screenW = mode.w;
    m_screenH = mode.h;
  }
  return true;
}

LocalDateTime SdlBackend::LocalNow() {
  struct timeval tv {};
  gettimeofday(&tv, nullptr);
  return LocalDateTimeAt(tv.tv_sec, static_cast<int32_t>(tv.tv_usec / 1000));
}

std::vector<DisplayRect> SdlBackend::Displays() {
  std::vector<DisplayRect> out;
  int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0) out.push_back({r.x, r.y, r.w, r.h});
  }
  if (out.empty()) out.push_back({0, 0, m_screenW, m_screenH});
  return out;
}

void SdlBackend::SetScreenSaverRunning(bool) {
  // Nothing to lock on this desktop: the notice only mattered to one old system's task switcher.
}

void SdlBackend::DebugOutput(const std::string& text) {
  if (std::getenv("FROSTPANE_TRACE") != nullptr) std::fprintf(stderr, "%s", text.c_str());
}

}  // namespace sdl

std::unique_ptr<Backend> CreateSdlBackend(std::string& error) {
  return CreateSdlBackend(error, SdlBackendOptions{});
}

std::unique_ptr<Backend> CreateSdlBackend(std::string& error, const SdlBackendOptions& options) {
  auto backend = std::make_unique<sdl::SdlBackend>(options);
  if (!backend->Start(error)) return nullptr;
  return backend;
}

}  // namespace fp
