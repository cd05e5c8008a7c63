#include "platform/sdl2/x11_probe.h"

#include <X11/Xlib.h>

namespace fp {
namespace {

Display* g_display = nullptr;
bool g_error = false;

int RecordError(Display*, XErrorEvent*) {
  g_error = true;
  return 0;
}

}  // namespace

bool X11WindowSize(uint64_t id, int32_t& width, int32_t& height) {
  if (id == 0 || id > 0xFFFFFFFFu) return false;
  if (g_display == nullptr) g_display = XOpenDisplay(nullptr);
  if (g_display == nullptr) return false;
  g_error = false;
  // A window id that names nothing is an error event of the protocol, not a crash.
  auto* previous = XSetErrorHandler(RecordError);
  XWindowAttributes attrs{};
  Status ok = XGetWindowAttributes(g_display, static_cast<::Window>(id), &attrs);
  XSync(g_display, False);
  XSetErrorHandler(previous);
  if (ok == 0 || g_error) return false;
  width = attrs.width;
  height = attrs.height;
  return true;
}

uint64_t X11ProbeRootWindow() {
  if (g_display == nullptr) g_display = XOpenDisplay(nullptr);
  if (g_display == nullptr) return 0;
  return static_cast<uint64_t>(DefaultRootWindow(g_display));
}

void X11ProbeClose() {
  if (g_display != nullptr) XCloseDisplay(g_display);
  g_display = nullptr;
}

}  // namespace fp
