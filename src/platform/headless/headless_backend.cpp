/*
 * Runs the program without a display, on simulated time. Windows are bitmaps in memory, and
 * Present copies the changed parts of a picture into them, where CapturePng can read them back.
 * The clock m_nowMs starts at the configured date and moves forward in WaitEvent alone, which
 * jumps straight to the next scripted input or deadline instead of sleeping. ParseInputScript
 * turns text into timed inputs of the kind AddInput queues. Sounds, message boxes and debug text
 * become records stamped with the simulated time, so their order can be checked afterwards.
 */
#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/files/file_io.h"
#include "platform/local_time.h"
#include "platform/stop_signals.h"
#include "platform/window/virtual_keys.h"

namespace fp {
namespace {

// Shifts build the value, so the host's byte order does not matter: bytes 44 AC 00 00 (hex) give
// 0xAC44, which is 44100. Each byte is widened before its shift because a top byte of 128 or more
// would not fit a signed int once moved up 24 bits.
uint32_t ReadLe32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The playing time of a wave file: the data bytes it holds / bytes per second; 0 when the
// header cannot be read. Reads through bounded chunks only.
int WaveDurationMs(std::FILE* f) {
  unsigned char header[12];
  if (std::fread(header, 1, 12, f) != 12 || std::memcmp(header, "RIFF", 4) != 0 ||
      std::memcmp(header + 8, "WAVE", 4) != 0) {
    return 0;
  }
  uint32_t byteRate = 0;
  // At most 64 chunks are looked at; a file that has not reached its data by then counts as having
  // no playing time.
  for (int guard = 0; guard < 64; ++guard) {
    unsigned char chunk[8];
    if (std::fread(chunk, 1, 8, f) != 8) return 0;
    uint32_t size = ReadLe32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      unsigned char fmt[16];
      if (std::fread(fmt, 1, 16, f) != 16) return 0;
      byteRate = ReadLe32(fmt + 8);
      // Skips what is left of a longer format chunk, plus the pad byte that follows a chunk of odd
      // size. A size of 18 skips 2 bytes; a size of 17 skips 1 and the pad.
      if (std::fseek(f, static_cast<long>(size - 16 + (size & 1)), SEEK_CUR) != 0) return 0;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The rate comes from the format chunk, so data placed before it gives 0, which also keeps
      // the division below from dividing by zero.
      if (byteRate == 0) return 0;
      // A truncated file plays only the bytes it holds, whatever its header declares.
      const long here = std::ftell(f);
      if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return 0;
      const long end = std::ftell(f);
      const uint64_t present = end > here ? static_cast<uint64_t>(end - here) : 0;
      // The product is taken in 64 bits, since a size in bytes times 1000 soon outgrows 32. For
      // example, 44100 bytes at 88200 a second give 500 ms.
      const uint64_t ms = std::min<uint64_t>(size, present) * 1000u / byteRate;
      return static_cast<int>(std::min<uint64_t>(ms, INT32_MAX));
    } else if (std::fseek(f, static_cast<long>(size + (size & 1)), SEEK_CUR) != 0) {
      return 0;
    }
  }
  return 0;
}

}  // namespace

HeadlessBackend::HeadlessBackend() : HeadlessBackend(Options{}) {}

HeadlessBackend::HeadlessBackend(const Options& options) : m_options(options) {
  // The local time of the run is the rule given, not the machine's zone.
  if (!m_options.timeZone.empty()) setenv("TZ", m_options.timeZone.c_str(), 1);
  // The zone has to be in force before mktime below reads the date fields as local time; setting
  // it later would shift the start of the run.
  tzset();
  std::tm tm{};
  tm.tm_year = m_options.year - 1900;
  tm.tm_mon = m_options.month - 1;
  tm.tm_mday = m_options.day;
  tm.tm_hour = m_options.hour;
  tm.tm_min = m_options.minute;
  tm.tm_sec = m_options.second;
  // A negative value leaves it to mktime to decide whether summer time applies on that date.
  tm.tm_isdst = -1;
  m_startEpoch = static_cast<int64_t>(std::mktime(&tm));
}

HeadlessBackend::~HeadlessBackend() = default;

// Elapsed time is added to the start in whole seconds and the rest passed as milliseconds: at
// m_nowMs 2500 this is the start plus 2 s, with 500 ms.
LocalDateTime HeadlessBackend::LocalNow() {
  return LocalDateTimeAt(static_cast<std::time_t>(m_startEpoch + m_nowMs / 1000),
                         static_cast<int32_t>(m_nowMs % 1000));
}

// Answers 0 on failure, before a handle is used up or a window stored. A parent has to be one of
// the configured foreign windows; its size is looked up only to prove that it exists, and width
// and height stay as the caller gave them.
NativeHandle HeadlessBackend::CreateNativeWindow(const NativeWindowSpec& spec, int32_t& width,
                                                 int32_t& height) {
  if (spec.parent != 0) {
    int32_t pw = 0;
    int32_t ph = 0;
    if (!ForeignWindowSize(spec.parent, pw, ph)) return 0;
    // A child covers what it asked for; the caller asks for the parent's client area.
  }
  if (width <= 0 || height <= 0) return 0;
  NativeHandle h = m_nextHandle++;
  WindowState& st = m_windows[h];
  st.spec = spec;
  st.width = width;
  st.height = height;
  st.screen = std::make_unique<gdi::Bitmap>(width, height, false);
  return h;
}

void HeadlessBackend::DestroyNativeWindow(NativeHandle window) {
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return;
  // The last picture stays available for a capture after the window has gone.
  if (window == MainHandle()) m_lastScreen = std::move(it->second.screen);
  m_windows.erase(it);
}

void HeadlessBackend::ShowNativeWindow(NativeHandle window, bool show) {
  auto it = m_windows.find(window);
  if (it != m_windows.end()) it->second.visible = show;
}

// Leaves width and height untouched when the id is unknown.
bool HeadlessBackend::ForeignWindowSize(NativeWindowId id, int32_t& width, int32_t& height) {
  auto it = m_options.foreignWindows.find(id);
  if (it == m_options.foreignWindows.end()) return false;
  width = it->second.first;
  height = it->second.second;
  return true;
}

// Picture and window share one coordinate system, so each rectangle is copied to the place it came
// from. lastPresent holds the rectangles of this call alone, while m_presentedSinceMark keeps
// growing across calls and windows.
void HeadlessBackend::Present(NativeHandle window, const gdi::Bitmap& picture,
                              const std::vector<gdi::RECT>& rects) {
  auto it = m_windows.find(window);
  if (it == m_windows.end() || !it->second.screen) return;
  WindowState& st = it->second;
  gdi::Bitmap& screen = *st.screen;
  st.lastPresent.clear();
  // Room to spare when the lists grow (the caller's list trades storage with the second).
  gdi::ReserveRoom(st.lastPresent, rects.size(), 256);
  gdi::ReserveRoom(m_presentedSinceMark, m_presentedSinceMark.size() + rects.size(), 256);
  // Rectangles are cut to the area both bitmaps have, which keeps the row copies inside their
  // storage. With both 10 wide, a rectangle from -5 to 20 becomes 0 to 10; one left empty is
  // neither copied nor listed.
  int w = std::min(screen.Width(), picture.Width());
  int h = std::min(screen.Height(), picture.Height());
  for (const gdi::RECT& r : rects) {
    int left = std::max<int>(0, r.left);
    int top = std::max<int>(0, r.top);
    int right = std::min<int>(w, r.right);
    int bottom = std::min<int>(h, r.bottom);
    if (left >= right || top >= bottom) continue;
    for (int y = top; y < bottom; ++y) {
      std::memcpy(screen.Row32(y) + left, picture.Row32(y) + left,
                  static_cast<size_t>(right - left) * 4);
    }
    st.lastPresent.push_back(gdi::RECT{left, top, right, bottom});
    m_presentedSinceMark.push_back(gdi::RECT{left, top, right, bottom});
  }
  // Counts calls, even one whose rectangles were all cut away.
  ++st.presentCount;
}

void HeadlessBackend::SetCursor(CursorShape shape) { m_cursor = shape; }

void HeadlessBackend::SetScreenSaverRunning(bool running) {
  Record("saver-running", running ? "1" : "0");
}

bool HeadlessBackend::KeyToggled(int32_t virtualKey) {
  auto it = m_toggled.find(virtualKey);
  return it != m_toggled.end() && it->second;
}

// The search starts at m_nextInput, so a new input never lands among those already delivered,
// which would make WaitEvent deliver one of them twice. Inputs with equal times keep the order
// they were added in. One whose time has passed goes to the front of those waiting and is
// delivered without turning the clock back.
void HeadlessBackend::AddInput(uint32_t atMs, const InputEvent& event) {
  ScriptedInput in{atMs, event};
  auto pos = std::upper_bound(
      m_inputs.begin() + static_cast<std::ptrdiff_t>(m_nextInput), m_inputs.end(), in,
      [](const ScriptedInput& a, const ScriptedInput& b) { return a.atMs < b.atMs; });
  m_inputs.insert(pos, in);
}

// Answers true with an event, or false when the deadline came first. Quit is given once, whether
// it comes from a stop signal or from the end of the run; a later call with nothing to deliver
// then answers false.
bool HeadlessBackend::WaitEvent(uint32_t untilTick, InputEvent& event) {
  if (StopRequested() != 0 && !m_quitSent) {
    // A stop signal (when the program installed the handlers) ends the run as its end would.
    m_quitSent = true;
    event = InputEvent{};
    event.kind = InputKind::Quit;
    return true;
  }
  if (m_nextInput < m_inputs.size()) {
    const ScriptedInput& next = m_inputs[m_nextInput];
    // The signed difference keeps the order right when the tick counter wraps: a deadline of 5 and
    // an input at 0xFFFFFFF0 differ by 21, so the input is in time.
    bool inTime = untilTick == kNoDeadline || static_cast<int32_t>(untilTick - next.atMs) >= 0;
    bool beforeEnd = m_options.endMs == kNoDeadline || next.atMs <= m_options.endMs;
    if (inTime && beforeEnd) {
      if (static_cast<int32_t>(next.atMs - m_nowMs) > 0) m_nowMs = next.atMs;
      event = next.event;
      if (event.kind == InputKind::SysKeyDown || event.kind == InputKind::KeyDown) {
        // Lock keys toggle as they would on a keyboard.
        if (event.key == VK_CAPITAL || event.key == VK_NUMLOCK || event.key == VK_SCROLL) {
          // The state changes as the key is delivered, so KeyToggled already gives the new one
          // while the program handles the event.
          m_toggled[event.key] = !KeyToggled(event.key);
        }
      }
      ++m_nextInput;
      return true;
    }
  }
  // With an end at 5000, a wait until 6000 stops the clock at 5000 and gives Quit, while a wait
  // until exactly 5000 is an ordinary timeout.
  bool pastEnd = m_options.endMs != kNoDeadline &&
                 (untilTick == kNoDeadline || static_cast<int64_t>(untilTick) > m_options.endMs);
  // Without a deadline and with no input left to deliver, nothing could end the wait, so the run
  // finishes here even if no end was set.
  if (pastEnd || untilTick == kNoDeadline) {
    if (!m_quitSent) {
      m_quitSent = true;
      if (m_options.endMs != kNoDeadline && m_options.endMs > m_nowMs) m_nowMs = m_options.endMs;
      event = InputEvent{};
      event.kind = InputKind::Quit;
      return true;
    }
    return false;
  }
  if (static_cast<int32_t>(untilTick - m_nowMs) > 0) m_nowMs = untilTick;
  return false;
}

// Never blocks. Queued answers are used up first, oldest first; after that the reply follows from
// the kind of buttons, with the icon and other flags masked off.
int HeadlessBackend::MessageBox(NativeHandle, const std::string& text, const std::string& caption,
                                uint32_t type) {
  Record("messagebox", caption + ": " + text);
  if (!m_answers.empty()) {
    int a = m_answers.front();
    m_answers.erase(m_answers.begin());
    return a;
  }
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDYES;
    case MB_RETRYCANCEL:
      return IDRETRY;
    default:
      return IDOK;
  }
}

// Answers true for a file that opens, even if it is no readable wave; the duration is then 0 and
// the sound is still recorded.
bool HeadlessBackend::PlayWave(const std::string& path, int& durationMs) {
  durationMs = 0;
  FileOpenResult opened;
  std::string reason;
  std::FILE* f = OpenRegularFileStream(path, opened, reason);
  if (f == nullptr) return false;
  durationMs = WaveDurationMs(f);
  std::fclose(f);
  Record("sound", path);
  return true;
}

// Looks in the configured set of names, not in the process's own environment; presence is all that
// is kept, without a value.
bool HeadlessBackend::HasEnvironmentVariable(const std::string& name) {
  return m_options.environment.count(name) != 0;
}

void HeadlessBackend::SetEnvironmentVariable(const std::string& name, bool present) {
  if (present) m_options.environment.insert(name);
  else m_options.environment.erase(name);
}

void HeadlessBackend::DebugOutput(const std::string& text) { Record("debug", text); }

void HeadlessBackend::Record(const std::string& kind, const std::string& text) {
  m_records.push_back({kind, text, m_nowMs});
  if (onRecord) onRecord(m_records.back());
}

// Handle 0 stands for the main window; the result is null when there is no such window.
const HeadlessBackend::WindowState* HeadlessBackend::Window(NativeHandle window) const {
  if (window == 0) window = MainHandle();
  auto it = m_windows.find(window);
  return it == m_windows.end() ? nullptr : &it->second;
}

NativeHandle HeadlessBackend::MainHandle() const {
  return m_windows.empty() ? 0 : m_windows.begin()->first;
}

const gdi::Bitmap* HeadlessBackend::Screen(NativeHandle window) const {
  const WindowState* st = Window(window);
  if (st != nullptr) return st->screen.get();
  // The picture kept from a closed main window serves only a request for handle 0, and only once
  // no window is left.
  return window == 0 ? m_lastScreen.get() : nullptr;
}

bool HeadlessBackend::CapturePng(const std::string& path, NativeHandle window,
                                 std::string* error) const {
  const gdi::Bitmap* screen = Screen(window);
  if (screen == nullptr) {
    if (error != nullptr) *error = path + ": no picture has been shown";
    return false;
  }
  return gdi::SavePng(*screen, path, error);
}

// ---------------------------------------------------------------------------------------------

namespace {

// The whole text must be a number from -1000000 to 100000000: "12a" fails because parsing stops
// before its end. On failure out is unchanged.
bool ParseInt(const std::string& s, int32_t& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (end == nullptr || *end != '\0' || v < -1000000 || v > 100000000) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Empty parts are kept, so "a,,b" gives three and an empty text gives one. A stray comma in a
// script therefore shows up as a bad event instead of being passed over.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t p = s.find(sep, start);
    parts.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return parts;
}

}  // namespace

// Stops at the first bad item with error set; out then still holds the items read before it, so
// callers must go by the result.
bool ParseInputScript(const std::string& text, std::vector<ScriptedInput>& out,
                      std::string& error) {
  out.clear();
  if (text.empty()) return true;
  for (const std::string& item : Split(text, ',')) {
    std::vector<std::string> f = Split(item, ':');
    int32_t tick = 0;
    if (f.size() < 2 || !ParseInt(f[0], tick) || tick < 0) {
      error = "bad input event \"" + item + "\" (expected TICK:EVENT)";
      return false;
    }
    ScriptedInput in;
    // Script ticks are tenths of a second: "15:close" arrives at 1500 ms.
    in.atMs = static_cast<uint32_t>(tick) * 100u;
    const std::string& what = f[1];
    if ((what == "key" || what == "syskey") && f.size() == 3) {
      int32_t key = VirtualKeyFromName(f[2].c_str());
      if (key < 0) {
        error = "unknown key \"" + f[2] + "\"";
        return false;
      }
      in.event.key = key;
      // Alt, and keys pressed as system keys, arrive as system keys.
      in.event.kind =
          (what == "syskey" || key == VK_MENU) ? InputKind::SysKeyDown : InputKind::KeyDown;
    } else if (what == "mouse" && f.size() == 4) {
      in.event.kind = InputKind::MouseMove;
      if (!ParseInt(f[2], in.event.x) || !ParseInt(f[3], in.event.y)) {
        error = "bad mouse position in \"" + item + "\"";
        return false;
      }
    } else if (what == "button" && (f.size() == 3 || f.size() == 5)) {
      in.event.kind = InputKind::ButtonDown;
      if (f[2] == "left") in.event.button = 0;
      else if (f[2] == "middle") in.event.button = 1;
      else if (f[2] == "right") in.event.button = 2;
      else {
        error = "unknown button \"" + f[2] + "\"";
        return false;
      }
      // The position is optional; with three fields x and y keep the event's initial values.
      if (f.size() == 5 && (!ParseInt(f[3], in.event.x) || !ParseInt(f[4], in.event.y))) {
        error = "bad button position in \"" + item + "\"";
        return false;
      }
    } else if (what == "deactivate" && f.size() == 2) {
      in.event.kind = InputKind::Deactivate;
    } else if (what == "activate" && f.size() == 2) {
      in.event.kind = InputKind::Activate;
    } else if (what == "close" && f.size() == 2) {
      in.event.kind = InputKind::CloseRequest;
    } else {
      error = "unknown input event \"" + item + "\"";
      return false;
    }
    out.push_back(in);
  }
  // A script need not be in time order, but WaitEvent looks only at the front of its list. The
  // stable sort keeps events of one tick as written, such as a mouse move before its button press.
  std::stable_sort(out.begin(), out.end(),
                   [](const ScriptedInput& a, const ScriptedInput& b) { return a.atMs < b.atMs; });
  return true;
}

}  // namespace fp
