#pragma once
// The headless backend: no display, no sound, no real clock. A virtual local clock starts at a
// given date and time and moves only when the message loop waits (so a 100 ms timer ticks at
// exactly 100 ms steps); input comes from a script of timed events; every window's picture, as
// presented, is kept in memory for pixel checks and PNG capture; message boxes, sounds and
// debugger output are recorded.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"

namespace fp {

// A scripted input event, delivered when the virtual clock reaches atMs (before a timer due at
// the same time fires).
struct ScriptedInput {
  uint32_t atMs = 0;
  InputEvent event;
};

// A record of something the headless run would have shown or played.
struct HeadlessRecord {
  std::string kind;  // "messagebox", "sound", "debug", "cursor", "saver-running"
  std::string text;
  uint32_t atMs = 0;
};

class HeadlessBackend : public Backend {
 public:
  struct Options {
    // The virtual clock's start in local time.
    int32_t year = 2026;
    int32_t month = 12;
    int32_t day = 1;
    int32_t hour = 12;
    int32_t minute = 0;
    int32_t second = 0;
    // The time zone as a POSIX TZ rule ("UTC0", "CET-1CEST,M3.5.0,M10.5.0/3"); applied to the
    // process's C library when the backend is made (empty: the process's zone is kept).
    std::string timeZone = "UTC0";
    int32_t screenWidth = 800;
    int32_t screenHeight = 600;
    // The session ends (a Quit event) once the clock would pass this time; kNoDeadline: never.
    uint32_t endMs = kNoDeadline;
    bool audioDevice = true;
    // Foreign windows that exist (for /p <id>), with their client sizes.
    std::map<NativeWindowId, std::pair<int32_t, int32_t>> foreignWindows;
    // Environment variables that exist (only these: the real environment is not read).
    std::set<std::string> environment;
  };

  explicit HeadlessBackend(const Options& options);
  HeadlessBackend();
  ~HeadlessBackend() override;

  const char* Name() const override { return "headless"; }
  LocalDateTime LocalNow() override;
  uint32_t TickCount() override { return m_nowMs; }
  int32_t ScreenWidth() override { return m_options.screenWidth; }
  int32_t ScreenHeight() override { return m_options.screenHeight; }
  NativeHandle CreateNativeWindow(const NativeWindowSpec& spec, int32_t& width,
                                  int32_t& height) override;
  void DestroyNativeWindow(NativeHandle window) override;
  void ShowNativeWindow(NativeHandle window, bool show) override;
  bool ForeignWindowSize(NativeWindowId id, int32_t& width, int32_t& height) override;
  void Present(NativeHandle window, const gdi::Bitmap& picture,
               const std::vector<gdi::RECT>& rects) override;
  void SetCursor(CursorShape shape) override;
  void SetScreenSaverRunning(bool running) override;
  bool KeyToggled(int32_t virtualKey) override;
  bool WaitEvent(uint32_t untilTick, InputEvent& event) override;
  int MessageBox(NativeHandle owner, const std::string& text, const std::string& caption,
                 uint32_t type) override;
  bool OpenAudio() override { return m_options.audioDevice; }
  void CloseAudio() override {}
  bool PlayWave(const std::string& path, int& durationMs) override;
  bool HasEnvironmentVariable(const std::string& name) override;
  void DebugOutput(const std::string& text) override;

  // ---- Test and `render` controls ---------------------------------------------------------
  void AddInput(uint32_t atMs, const InputEvent& event);
  // Answers for the next message boxes, in order; after them the default (the first button).
  void QueueMessageBoxAnswer(int answer) { m_answers.push_back(answer); }
  void SetKeyToggled(int32_t virtualKey, bool on) { m_toggled[virtualKey] = on; }
  void SetEnvironmentVariable(const std::string& name, bool present);
  void SetEndMs(uint32_t endMs) { m_options.endMs = endMs; }
  // Moves the virtual clock forward (as a real clock would move while the program is busy).
  void Advance(uint32_t ms) { m_nowMs += ms; }

  // Receives every record as it happens (the `render` trace).
  std::function<void(const HeadlessRecord&)> onRecord;
  const std::vector<HeadlessRecord>& Records() const { return m_records; }

  struct WindowState {
    NativeWindowSpec spec;
    int32_t width = 0;
    int32_t height = 0;
    bool visible = false;
    std::unique_ptr<gdi::Bitmap> screen;  // what has been presented so far
    std::vector<gdi::RECT> lastPresent;   // the rectangles of the last Present
    int presentCount = 0;
  };
  // The window's picture as presented; nullptr for an unknown handle. The main window is the
  // first one made that still exists.
  const WindowState* Window(NativeHandle window) const;
  NativeHandle MainHandle() const;
  // The presented picture of a window; for 0, the main window or, once it has gone, its last
  // picture.
  const gdi::Bitmap* Screen(NativeHandle window = 0) const;
  // Rectangles presented since the last call (any window).
  std::vector<gdi::RECT> TakePresented() { return std::exchange(m_presentedSinceMark, {}); }
  // The same into `into` (its old content dropped); the two lists trade their storage, so a
  // caller that keeps its list allocates nothing once both have grown.
  void TakePresented(std::vector<gdi::RECT>& into) {
    into.clear();
    into.swap(m_presentedSinceMark);
  }
  // Writes the window's picture; on failure error (when given) says "<path>: <reason>".
  bool CapturePng(const std::string& path, NativeHandle window = 0,
                  std::string* error = nullptr) const;
  CursorShape Cursor() const { return m_cursor; }

 private:
  void Record(const std::string& kind, const std::string& text);

  Options m_options;
  int64_t m_startEpoch = 0;
  uint32_t m_nowMs = 0;
  NativeHandle m_nextHandle = 1;
  std::map<NativeHandle, WindowState> m_windows;
  std::unique_ptr<gdi::Bitmap> m_lastScreen;
  std::vector<gdi::RECT> m_presentedSinceMark;
  std::vector<ScriptedInput> m_inputs;  // sorted by time, stable
  size_t m_nextInput = 0;
  std::vector<int> m_answers;
  std::map<int32_t, bool> m_toggled;
  std::vector<HeadlessRecord> m_records;
  CursorShape m_cursor = CursorShape::Arrow;
  bool m_quitSent = false;
};

// Parses the `render` command's input script "TICK:EVENT,..." (key:NAME, syskey:NAME,
// mouse:X:Y, button:left|middle|right[:X:Y], deactivate, activate, close). Tick N is delivered
// just before the Nth timer tick of a 100 ms timer. Answers false with a message on an error.
bool ParseInputScript(const std::string& text, std::vector<ScriptedInput>& out, std::string& error);

}  // namespace fp
