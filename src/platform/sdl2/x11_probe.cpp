#include "platform/sdl2/x11_probe.h"

#include <X11/Xlib.h>

namespace fp {
namespace {

// Set by RecordError while a probe waits for its answer. Xlib's error handler is one for the
// process and is handed no pointer of ours, so what it records must be process-wide too.
bool g_error = false;

int RecordError(Display*, XErrorEvent*) {
  g_error = true;
  return 0;
}

}  // namespace

bool X11Probe::Connect() {
  if (m_display == nullptr) m_display = XOpenDisplay(nullptr);
  return m_display != nullptr;
}

bool X11Probe::WindowSize(uint64_t id, int32_t& width, int32_t& height) {
  if (id == 0 || id > 0xFFFFFFFFu) return false;
  if (!Connect()) return false;
  Display* display = static_cast<Display*>(m_display);
  g_error = false;
  // A window id that names nothing is an error event of the protocol, not a crash.
  auto* previous = XSetErrorHandler(RecordError);
  XWindowAttributes attrs{};
  // Its answers are awaited, and an error in their place is handled before it returns.
  Status ok = XGetWindowAttributes(display, static_cast<::Window>(id), &attrs);
  XSetErrorHandler(previous);
  if (ok == 0 || g_error) return false;
  width = attrs.width;
  height = attrs.height;
  return true;
}

bool X11Probe::Watch(uint64_t id) {
  if (id == 0 || id > 0xFFFFFFFFu) return false;
  if (!Connect()) return false;
  Display* display = static_cast<Display*>(m_display);
  g_error = false;
  auto* previous = XSetErrorHandler(RecordError);
  // Any number of clients may hear of a window's changes of structure.
  XSelectInput(display, static_cast<::Window>(id), StructureNotifyMask);
  XSync(display, False);
  XSetErrorHandler(previous);
  return !g_error;
}

bool X11Probe::Changed() {
  if (m_display == nullptr) return false;
  Display* display = static_cast<Display*>(m_display);
  bool changed = false;
  while (XEventsQueued(display, QueuedAfterReading) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    changed = true;
  }
  return changed;
}

void X11Probe::Close() {
  if (m_display != nullptr) XCloseDisplay(static_cast<Display*>(m_display));
  m_display = nullptr;
}

uint64_t X11ProbeRootWindow() {
  // A connection for the one question: the root window's id stays the server's after it closes.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0;
  const uint64_t root = static_cast<uint64_t>(DefaultRootWindow(display));
  XCloseDisplay(display);
  return root;
}

}  // namespace fp
