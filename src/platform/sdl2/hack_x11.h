#pragma once
// The X11 side of drawing into a window that another client may take away (kept apart: the X
// headers' macros clash with ours). A host may destroy its window at any moment, and another
// client may destroy ours or kill our connection (a window manager's kill, xkill, xdotool
// windowkill); the requests that then fail end in BadWindow or BadDrawable errors, and a killed
// connection in Xlib's fatal I/O error. Neither may end the process through Xlib's default
// handlers (status 1, counted as a crash by a host): the saver ends cleanly with status 0. Only
// when the X server itself is gone does it end with status 1 and says so.
#include <cstdint>

struct SDL_Window;

namespace fp {

// Installs the process-wide X error handler that records a vanished window instead of exiting
// (other errors go on to the handler installed before: SDL's, then Xlib's default), and the I/O
// error handler for a lost connection: status 0 when the server is still there (the connection
// was killed by another client), else a message and status 1.
void InstallWindowGoneHandler();
// Whether a BadWindow or BadDrawable error has been seen since the handler was installed.
bool X11WindowGone();
// Waits until the server has handled every request sent on `display` (an X Display*), so that
// the errors of requests on a vanished window arrive while our handler is in place.
void X11SyncQuietly(void* display);
// The X display connection and window of an SDL window; false when it is no X11 window.
bool X11WindowOf(SDL_Window* window, void*& display, uint64_t& id);

}  // namespace fp
