#pragma once
// Questions about foreign X windows (kept apart: the X headers' macros clash with ours).
#include <cstdint>

namespace fp {

// A connection of its own to the display, opened on the first question and kept until Close
// (the SDL backend owns one for the life of the backend).
class X11Probe {
 public:
  X11Probe() = default;
  X11Probe(const X11Probe&) = delete;
  X11Probe& operator=(const X11Probe&) = delete;
  ~X11Probe() { Close(); }

  // The size of the X window with this id; false when there is no display or no such window.
  bool WindowSize(uint64_t id, int32_t& width, int32_t& height);
  // Asks the server to tell this connection when the window changes (its size, or it goes);
  // false when there is no display or no such window.
  bool Watch(uint64_t id);
  // Whether the server has told of a change to a watched window since the last call: reads what
  // has arrived without waiting for the server.
  bool Changed();
  // Closes the connection (the next question opens another).
  void Close();

 private:
  bool Connect();

  void* m_display = nullptr;  // an X Display*
};

// The root window of the default screen; 0 without a display.
uint64_t X11ProbeRootWindow();

}  // namespace fp
