#include "platform/sdl2/hack_x11.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace fp {
namespace {

XErrorHandler g_previous = nullptr;
bool g_installed = false;
volatile bool g_windowGone = false;

int WindowGoneHandler(Display* display, XErrorEvent* event) {
  if (event->error_code == BadWindow || event->error_code == BadDrawable) {
    g_windowGone = true;
    return 0;
  }
  return g_previous != nullptr ? g_previous(display, event) : 0;
}

}  // namespace

void InstallWindowGoneHandler() {
  if (g_installed) return;
  g_installed = true;
  g_previous = XSetErrorHandler(WindowGoneHandler);
  if (g_previous == WindowGoneHandler) g_previous = nullptr;
}

bool X11WindowGone() { return g_windowGone; }

}  // namespace fp
