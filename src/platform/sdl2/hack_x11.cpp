#include "platform/sdl2/hack_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <cstdio>

namespace fp {
namespace {

// What the handlers know. Xlib's error handlers are one for the process and are handed no
// pointer of ours (only the display and the error), so their state is process-wide too: the
// handler installed before ours, whether ours is in place, and whether a window has gone.
struct HandlerState {
  XErrorHandler previous = nullptr;
  bool installed = false;
  volatile bool windowGone = false;
};
HandlerState g_handlers;

int WindowGoneHandler(Display* display, XErrorEvent* event) {
  if (event->error_code == BadWindow || event->error_code == BadDrawable) {
    g_handlers.windowGone = true;
    return 0;
  }
  // Once the window has gone, freeing what SDL made on it (a GC, a pixmap) fails too; those
  // errors belong to the same loss and must not reach Xlib's handler, which ends with status 1.
  if (g_handlers.windowGone && (event->error_code == BadGC || event->error_code == BadPixmap))
    return 0;
  return g_handlers.previous != nullptr ? g_handlers.previous(display, event) : 0;
}

// The connection is lost; Xlib ends the process when this returns, so it ends it itself, at once
// (nothing more can be sent to the server, nor released through it).
int ConnectionLostHandler(Display* display) {
  const char* name = display != nullptr ? DisplayString(display) : nullptr;
  // Killed by another client, the server still answers a new connection.
  if (Display* again = XOpenDisplay(name)) {
    XCloseDisplay(again);
    std::fprintf(stderr,
                 "frostpane: another client closed the connection to the display; ending\n");
    std::fflush(stderr);
    _exit(0);
  }
  std::fprintf(stderr, "frostpane: the X display %s went away (the server ended); ending\n",
               name != nullptr ? name : "");
  std::fflush(stderr);
  _exit(1);
}

}  // namespace

void InstallWindowGoneHandler() {
  if (g_handlers.installed) return;
  g_handlers.installed = true;
  g_handlers.previous = XSetErrorHandler(WindowGoneHandler);
  if (g_handlers.previous == WindowGoneHandler) g_handlers.previous = nullptr;
  XSetIOErrorHandler(ConnectionLostHandler);
}

bool X11WindowGone() { return g_handlers.windowGone; }

void X11SyncQuietly(void* display) {
  if (display == nullptr) return;
  XErrorHandler before = XSetErrorHandler(WindowGoneHandler);
  XSync(static_cast<Display*>(display), False);
  XSetErrorHandler(before);
}

bool X11WindowOf(SDL_Window* window, void*& display, uint64_t& id) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  display = info.info.x11.display;
  id = static_cast<uint64_t>(info.info.x11.window);
  return display != nullptr && id != 0;
}

}  // namespace fp
