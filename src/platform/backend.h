#pragma once
// The one door to the outside world. The engine and the window framework never talk to a
// windowing system, a clock or a sound device directly: they ask the Backend. Two backends exist:
// the SDL2 one (a real desktop) and the headless one (a virtual clock, scripted input, pictures
// kept in memory for tests and the `render` command).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display_layout.h"
#include "platform/gdi/gdi.h"
#include "platform/message_box.h"

namespace fp {

// A window of the outside world that we draw into or below (an X window id on X11).
using NativeWindowId = std::uint64_t;
// A window the backend made for us; 0 is none.
using NativeHandle = std::int32_t;

// The local date and time as the C library's local-time call gives it, plus what the calendar
// needs to count days in standard time.
struct LocalDateTime {
  int32_t year = 1970;
  int32_t month = 1;  // 1..12
  int32_t day = 1;    // 1..31
  int32_t hour = 0;   // 0..23
  int32_t minute = 0;
  int32_t second = 0;
  int32_t weekday = 4;           // 0 Sunday .. 6 Saturday
  int32_t yearDay = 0;           // 0..365
  bool isDst = false;            // daylight-saving time in force
  int32_t dstShiftSeconds = 0;   // how far the clock is put forward while isDst (usually 3600)
  int32_t utcOffsetSeconds = 0;  // local minus UTC, DST included
  int64_t epochSeconds = 0;      // seconds since 1 January 1970 00:00 UTC
  int32_t millisecond = 0;

  int32_t SecondsOfDay() const { return hour * 3600 + minute * 60 + second; }
};

// Input from the outside world, already in the platform's terms (virtual-key codes, client
// coordinates of the window the event belongs to).
enum class InputKind : int {
  KeyDown,     // key: virtual-key code (platform/window/virtual_keys.h)
  SysKeyDown,  // key: a key pressed with or as Alt (VK_MENU, F10, Alt+letter)
  KeyUp,
  MouseMove,     // x, y
  ButtonDown,    // button: 0 left, 1 middle, 2 right; x, y
  Activate,      // the window or application gained the focus
  Deactivate,    // the window or application lost the focus
  CloseRequest,  // the window manager asked the window to close
  Quit,          // the session ends (a signal, the end of a headless run): destroy everything
  ParentGone,    // the native parent window of a preview disappeared
};

struct InputEvent {
  InputKind kind = InputKind::KeyDown;
  NativeHandle window = 0;  // 0: the main window
  int32_t key = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t button = 0;
};

// What the window framework asks for when it creates a window (Windows style bits of
// platform/window/window.h).
struct NativeWindowSpec {
  uint32_t exStyle = 0;
  uint32_t style = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  NativeWindowId parent = 0;  // 0: no native parent
};

enum class CursorShape : int { None = 0, Arrow = 1, Program = 2 };

class Backend {
 public:
  virtual ~Backend() = default;

  // Name for messages and traces ("sdl2", "headless").
  virtual const char* Name() const = 0;

  // ---- Clock ------------------------------------------------------------------------------
  // The local date and time now (real or virtual).
  virtual LocalDateTime LocalNow() = 0;
  // Milliseconds since the backend started.
  virtual uint32_t TickCount() = 0;

  // ---- Screen -----------------------------------------------------------------------------
  virtual int32_t ScreenWidth() = 0;
  virtual int32_t ScreenHeight() = 0;
  // The displays of the desktop (desktop coordinates); by default one of the screen's size.
  virtual std::vector<DisplayRect> Displays() { return {{0, 0, ScreenWidth(), ScreenHeight()}}; }
  virtual int PrimaryDisplay() { return 0; }
  // Windows made from now on show their picture scaled by this factor (whole factors as sharp
  // blocks, others through the sharp scaler): their sizes and positions (given and answered) are
  // in picture pixels (see PictureSizeFor).
  virtual void SetPresentScale(PresentScale /*scale*/) {}
  // The factor of one window from now on (its picture follows with Window::ResizeClient).
  virtual void SetWindowPresentScale(NativeHandle /*window*/, PresentScale /*scale*/) {}
  // Covers every display but the primary with `colour` (0x00BBGGRR); input there counts as
  // input to the window.
  virtual void BlankOtherDisplays(NativeHandle /*window*/, uint32_t /*colour*/) {}

  // ---- Windows ----------------------------------------------------------------------------
  // Makes a native window; answers its handle, 0 on failure. width/height say the client size
  // the window actually got (a child covers its parent's client area).
  virtual NativeHandle CreateNativeWindow(const NativeWindowSpec& spec, int32_t& width,
                                          int32_t& height) = 0;
  virtual void DestroyNativeWindow(NativeHandle window) = 0;
  virtual void ShowNativeWindow(NativeHandle window, bool show) = 0;
  // The client size of a foreign window; false when there is no such window.
  virtual bool ForeignWindowSize(NativeWindowId id, int32_t& width, int32_t& height) = 0;
  // The client size of a window now, in picture pixels (its screen size through its factor): a
  // window drawn into a host's window has the host's size. False when it is not known.
  virtual bool NativeClientSize(NativeHandle /*window*/, int32_t& /*width*/, int32_t& /*height*/) {
    return false;
  }
  // The size of a window now in screen pixels (whatever its factor). False when it is not known.
  virtual bool NativeSurfaceSize(NativeHandle /*window*/, int32_t& /*width*/, int32_t& /*height*/) {
    return false;
  }
  // Shows the given rectangles of the window's picture (picture coordinates = client
  // coordinates); only those pixels reach the screen.
  virtual void Present(NativeHandle window, const gdi::Bitmap& picture,
                       const std::vector<gdi::RECT>& rects) = 0;
  virtual void SetCursor(CursorShape shape) = 0;
  // Stand-in for SystemParametersInfo(SPI_SCREENSAVERRUNNING): a notice to the desktop.
  virtual void SetScreenSaverRunning(bool running) = 0;
  // Key toggle state (Caps Lock, Num Lock).
  virtual bool KeyToggled(int32_t virtualKey) = 0;

  // ---- Input and waiting ------------------------------------------------------------------
  // Waits until an input event arrives or TickCount() reaches untilTick (a real backend may
  // return a little early or late). Answers true with an event, false when the time came.
  // untilTick == kNoDeadline waits for input only.
  static constexpr uint32_t kNoDeadline = 0xFFFFFFFFu;
  virtual bool WaitEvent(uint32_t untilTick, InputEvent& event) = 0;

  // ---- Modal messages ---------------------------------------------------------------------
  // A modal message box; answers the button (IDOK ...). owner may be 0.
  virtual int MessageBox(NativeHandle owner, const std::string& text, const std::string& caption,
                         uint32_t type) = 0;

  // ---- Sound ------------------------------------------------------------------------------
  // Opens the audio device; false when there is none (never an error).
  virtual bool OpenAudio() { return false; }
  virtual void CloseAudio() {}
  // Plays a wave file from its start to its end and returns when it has finished (the
  // animation waits meanwhile). durationMs: how long it played. False when it cannot be played.
  virtual bool PlayWave(const std::string& path, int& durationMs) = 0;

  // ---- Environment ------------------------------------------------------------------------
  // Whether an environment variable exists (its value is not looked at).
  virtual bool HasEnvironmentVariable(const std::string& name) = 0;

  // ---- Debugger output --------------------------------------------------------------------
  // One debugger-output line (Trace); a real backend writes it to standard error when asked to.
  virtual void DebugOutput(const std::string& text) = 0;
};

}  // namespace fp
