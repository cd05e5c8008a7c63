#include "platform/sdl2/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <sys/time.h>
#include <vector>

#include "platform/local_time.h"
#include "platform/scaled_present.h"
#include "platform/sdl2/hack_x11.h"
#include "platform/sdl2/x11_probe.h"
#include "platform/stop_signals.h"
#include "platform/window/virtual_keys.h"

namespace fp {
namespace {

int32_t VirtualKeyFromSdl(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + static_cast<int32_t>(sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + static_cast<int32_t>(sym - SDLK_0);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return VK_F1 + static_cast<int32_t>(sym - SDLK_F1);
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return VK_NUMPAD1 + static_cast<int32_t>(sym - SDLK_KP_1);
  switch (sym) {
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_TAB: return VK_TAB;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_LGUI: return VK_LWIN;
    case SDLK_RGUI: return VK_RWIN;
    case SDLK_APPLICATION: return VK_APPS;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_QUOTE: return VK_OEM_7;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    default: return 0xFF;  // a key without a code of its own is still a key
  }
}

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(const SdlBackendOptions& options) : m_options(options) {}
  ~SdlBackend() override {
    for (auto& [h, w] : m_windows) {
      DestroyBlanks(w);
      if (w.staging != nullptr) SDL_FreeSurface(w.staging);
      SDL_DestroyWindow(w.sdl);
      // A window another client destroyed answers its last requests with errors: they arrive
      // now, while our handler is in place, not when SDL closes the display.
      X11SyncQuietly(w.xDisplay);
    }
    m_windows.clear();
    X11ProbeClose();
    SDL_Quit();
  }

  bool Start(std::string& error) {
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
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
      error = std::string("no display (video driver ") + (driver != nullptr ? driver : "none") +
              " shows nothing); a window cannot be opened";
      return false;
    }
    m_isX11 = std::strcmp(driver, "x11") == 0;
    if (m_options.forceX11 && !m_isX11) {
      error = std::string("the X11 video driver is needed to draw into a host's window (got ") + driver + ")";
      return false;
    }
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
      m_screenW = mode.w;
      m_screenH = mode.h;
    }
    return true;
  }

  const char* Name() const override { return "sdl2"; }

  LocalDateTime LocalNow() override {
    struct timeval tv{};
    gettimeofday(&tv, nullptr);
    return LocalDateTimeAt(tv.tv_sec, static_cast<int32_t>(tv.tv_usec / 1000));
  }

  uint32_t TickCount() override { return SDL_GetTicks(); }
  int32_t ScreenWidth() override { return m_screenW; }
  int32_t ScreenHeight() override { return m_screenH; }

  std::vector<DisplayRect> Displays() override {
    std::vector<DisplayRect> out;
    int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
      SDL_Rect r;
      if (SDL_GetDisplayBounds(i, &r) == 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    if (out.empty()) out.push_back({0, 0, m_screenW, m_screenH});
    return out;
  }

  NativeHandle CreateNativeWindow(const NativeWindowSpec& spec, int32_t& width, int32_t& height) override {
    SdlWindow w;
    constexpr uint32_t kPopup = 0x80000000u, kChild = 0x40000000u, kVisible = 0x10000000u, kTopmost = 0x8u;
    constexpr uint32_t kThickFrame = 0x00040000u;
    if (spec.parent != 0 && (spec.style & kChild) != 0) {
      // The preview draws into the host's window itself.
      int32_t pw = 0;
      int32_t ph = 0;
      if (!ForeignWindowSize(spec.parent, pw, ph)) return 0;
      w.sdl = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(spec.parent)));
      if (w.sdl == nullptr) return 0;
      w.foreign = true;
      w.parent = spec.parent;
      w.scale = m_scale;
      int sw = 0;
      int sh = 0;
      SDL_GetWindowSize(w.sdl, &sw, &sh);
      PictureSizeFor(sw, sh, w.scale, width, height);
    } else {
      uint32_t flags = SDL_WINDOW_BORDERLESS;
      if ((spec.style & kVisible) == 0) flags |= SDL_WINDOW_HIDDEN;
      bool topmost = (spec.exStyle & kTopmost) != 0;
      if (topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
      // Sizes are in picture pixels; the screen is the physical one divided by the scale.
      const PresentScale s = m_scale;
      w.scale = s;
      int32_t screenW = 0;
      int32_t screenH = 0;
      PictureSizeFor(m_screenW, m_screenH, s, screenW, screenH);
      if (topmost && spec.x == 0 && spec.y == 0 && spec.width == screenW && spec.height == screenH) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
      }
      if ((spec.style & kPopup) == 0) flags &= ~static_cast<uint32_t>(SDL_WINDOW_BORDERLESS);
      if ((spec.style & kThickFrame) != 0) flags |= SDL_WINDOW_RESIZABLE;
      auto physical = [&s](int32_t v) {
        return static_cast<int>((static_cast<int64_t>(v) * s.num + s.den / 2) / s.den);
      };
      int px = physical(spec.x);
      int py = physical(spec.y);
      if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        // The screen is the primary display, wherever it sits on the desktop.
        DisplayLayout layout = LayoutDisplays(Displays(), PrimaryDisplay());
        px = layout.scene.x;
        py = layout.scene.y;
      }
      w.sdl = SDL_CreateWindow("Frostpane", px, py, physical(spec.width), physical(spec.height), flags);
      if (w.sdl == nullptr) return 0;
      int sw = 0;
      int sh = 0;
      SDL_GetWindowSize(w.sdl, &sw, &sh);
      width = spec.width;
      height = spec.height;
      if (sw > 0 && sh > 0) PictureSizeFor(sw, sh, s, width, height);
      if (topmost) SDL_RaiseWindow(w.sdl);
    }
    NativeHandle h = m_next++;
    w.id = SDL_GetWindowID(w.sdl);
    if (m_isX11) X11WindowOf(w.sdl, w.xDisplay, w.xWindow);
    m_windows[h] = w;
    // Windows tell a new window where the mouse is; the saver takes that as its reference.
    int gx = 0;
    int gy = 0;
    int wx = 0;
    int wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(w.sdl, &wx, &wy);
    InputEvent move;
    move.kind = InputKind::MouseMove;
    move.window = h;
    move.x = gx - wx;
    move.y = gy - wy;
    m_pending.push_back(move);
    return h;
  }

  void DestroyNativeWindow(NativeHandle window) override {
    auto it = m_windows.find(window);
    if (it == m_windows.end()) return;
    DestroyBlanks(it->second);
    if (it->second.staging != nullptr) SDL_FreeSurface(it->second.staging);
    SDL_DestroyWindow(it->second.sdl);
    X11SyncQuietly(it->second.xDisplay);
    m_windows.erase(it);
  }

  void ShowNativeWindow(NativeHandle window, bool show) override {
    auto it = m_windows.find(window);
    if (it == m_windows.end() || it->second.foreign) return;
    if (show) SDL_ShowWindow(it->second.sdl); else SDL_HideWindow(it->second.sdl);
  }

  bool ForeignWindowSize(NativeWindowId id, int32_t& width, int32_t& height) override {
    return m_isX11 && X11WindowSize(id, width, height);
  }

  void SetPresentScale(PresentScale scale) override { m_scale = Valid(scale); }

  void SetWindowPresentScale(NativeHandle window, PresentScale scale) override {
    auto it = m_windows.find(window);
    if (it != m_windows.end()) it->second.scale = Valid(scale);
  }

  bool NativeClientSize(NativeHandle window, int32_t& width, int32_t& height) override {
    int32_t sw = 0;
    int32_t sh = 0;
    if (!NativeSurfaceSize(window, sw, sh)) return false;
    PictureSizeFor(sw, sh, m_windows[window].scale, width, height);
    return true;
  }

  bool NativeSurfaceSize(NativeHandle window, int32_t& width, int32_t& height) override {
    auto it = m_windows.find(window);
    if (it == m_windows.end()) return false;
    int sw = 0;
    int sh = 0;
    if (!SurfaceSize(it->second, sw, sh)) return false;
    width = std::max(1, sw);
    height = std::max(1, sh);
    return true;
  }


  void BlankOtherDisplays(NativeHandle window, uint32_t colour) override {
    auto it = m_windows.find(window);
    if (it == m_windows.end() || it->second.foreign) return;
    SdlWindow& w = it->second;
    DestroyBlanks(w);
    w.blankColour = colour;
    DisplayLayout layout = LayoutDisplays(Displays(), PrimaryDisplay());
    for (const DisplayRect& r : layout.blanked) {
      SDL_Window* blank = SDL_CreateWindow("Frostpane", r.x, r.y, r.w, r.h,
                                           SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR |
                                               SDL_WINDOW_FULLSCREEN_DESKTOP);
      if (blank == nullptr) continue;
      w.blanks.push_back(blank);
      FillBlank(blank, colour);
    }
  }

  void Present(NativeHandle window, const gdi::Bitmap& picture, const std::vector<gdi::RECT>& rects) override {
    auto it = m_windows.find(window);
    if (it == m_windows.end() || rects.empty() || !picture.Valid()) return;
    SDL_Window* win = it->second.sdl;
    SDL_Surface* target = SDL_GetWindowSurface(win);
    if (target == nullptr) return;
    if (!(it->second.scale == PresentScale{})) {
      PresentEnlarged(it->second, target, picture, rects);
      return;
    }
    // The picture is 32-bit 0x00RRGGBB rows: XRGB8888, copied without blending.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(picture.Bits()), picture.Width(), picture.Height(), 32, picture.Pitch(),
        SDL_PIXELFORMAT_RGB888);
    if (source == nullptr) return;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    std::vector<SDL_Rect> shown;
    shown.reserve(rects.size());
    for (const gdi::RECT& r : rects) {
      SDL_Rect sr{r.left, r.top, r.right - r.left, r.bottom - r.top};
      if (sr.w <= 0 || sr.h <= 0) continue;
      SDL_Rect dr = sr;
      SDL_BlitSurface(source, &sr, target, &dr);
      SDL_Rect clipped;
      SDL_Rect bounds{0, 0, target->w, target->h};
      if (SDL_IntersectRect(&sr, &bounds, &clipped)) shown.push_back(clipped);
    }
    SDL_FreeSurface(source);
    if (!shown.empty()) SDL_UpdateWindowSurfaceRects(win, shown.data(), static_cast<int>(shown.size()));
  }

  void SetCursor(CursorShape shape) override {
    if (shape == m_cursor) return;
    m_cursor = shape;
    if (shape == CursorShape::None) {
      SDL_ShowCursor(SDL_DISABLE);
    } else {
      if (m_arrow == nullptr) m_arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
      if (m_arrow != nullptr) SDL_SetCursor(m_arrow);
      SDL_ShowCursor(SDL_ENABLE);
    }
  }

  void SetScreenSaverRunning(bool) override {
    // Nothing to lock on this desktop: the notice only mattered to one old system's task switcher.
  }

  bool KeyToggled(int32_t virtualKey) override {
    SDL_Keymod mod = SDL_GetModState();
    if (virtualKey == VK_NUMLOCK) return (mod & KMOD_NUM) != 0;
    if (virtualKey == VK_CAPITAL) return (mod & KMOD_CAPS) != 0;
    return false;
  }

  bool WaitEvent(uint32_t untilTick, InputEvent& event) override {
    while (true) {
      if (StopRequested() != 0 && !m_stopDelivered) {
        // A signal asked the session to end: every window is destroyed, the loop ends with 0.
        m_stopDelivered = true;
        event = InputEvent{};
        event.kind = InputKind::Quit;
        return true;
      }
      if (X11WindowGone() && !m_goneDelivered) {
        // A request on a host's window failed because the window is gone, or on one of ours
        // that another client destroyed.
        for (auto& [h, w] : m_windows) {
          if (!w.foreign && !OwnWindowGone(w)) continue;
          m_goneDelivered = true;
          event = InputEvent{};
          event.kind = InputKind::ParentGone;
          event.window = h;
          return true;
        }
      }
      if (!m_pending.empty()) {
        event = m_pending.front();
        m_pending.pop_front();
        return true;
      }
      uint32_t now = SDL_GetTicks();
      int timeout = 0;
      if (untilTick == kNoDeadline) {
        timeout = 200;
      } else if (static_cast<int32_t>(untilTick - now) > 0) {
        timeout = static_cast<int>(untilTick - now);
      }
      SDL_Event ev;
      int got = timeout > 0 ? SDL_WaitEventTimeout(&ev, timeout) : SDL_PollEvent(&ev);
      if (got != 0) {
        if (Translate(ev, event)) return true;
        continue;
      }
      if (CheckParents(event)) return true;
      if (untilTick != kNoDeadline && static_cast<int32_t>(SDL_GetTicks() - untilTick) >= 0) return false;
      if (untilTick != kNoDeadline && timeout == 0) return false;
    }
  }

  int MessageBox(NativeHandle owner, const std::string& text, const std::string& caption, uint32_t type) override {
    SDL_MessageBoxButtonData buttons[3];
    int count = 0;
    auto add = [&](int id, const char* label, uint32_t flags) {
      buttons[count].flags = flags;
      buttons[count].buttonid = id;
      buttons[count].text = label;
      ++count;
    };
    switch (type & MB_TYPEMASK) {
      case MB_OKCANCEL:
        add(IDOK, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(IDCANCEL, "Cancel", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
      case MB_YESNO:
        add(IDYES, "Yes", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(IDNO, "No", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
      case MB_YESNOCANCEL:
        add(IDYES, "Yes", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(IDNO, "No", 0);
        add(IDCANCEL, "Cancel", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
      case MB_RETRYCANCEL:
        add(IDRETRY, "Retry", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(IDCANCEL, "Cancel", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
      default:
        add(IDOK, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
    }
    SDL_MessageBoxData data{};
    data.flags = (type & 0xF0) == MB_ICONHAND ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    auto it = m_windows.find(owner);
    data.window = it != m_windows.end() ? it->second.sdl : nullptr;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = count;
    data.buttons = buttons;
    int pressed = -1;
    // A message box over a topmost saver window would hide below it; show the box on its own.
    SDL_ShowCursor(SDL_ENABLE);
    if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0) {
      std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
      pressed = buttons[0].buttonid;
    }
    if (m_cursor == CursorShape::None) SDL_ShowCursor(SDL_DISABLE);
    return pressed;
  }

  // The device is opened once, in the format it prefers; every wave is converted to that format.
  bool OpenAudio() override {
    if (m_audioDevice != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 2048;
    m_audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &m_audioSpec, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (m_audioDevice == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return m_audioDevice != 0;
  }

  void CloseAudio() override {
    if (m_audioDevice == 0) return;
    SDL_CloseAudioDevice(m_audioDevice);
    m_audioDevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool PlayWave(const std::string& path, int& durationMs) override {
    durationMs = 0;
    if (m_audioDevice == 0) return false;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &length) == nullptr) return false;
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, m_audioSpec.format,
                                        m_audioSpec.channels, m_audioSpec.freq);
    if (built < 0) {
      SDL_FreeWAV(buffer);
      return false;
    }
    std::vector<Uint8> samples(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    if (length > 0) std::memcpy(samples.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = samples.data();
    cvt.len = static_cast<int>(length);
    if (built > 0 && SDL_ConvertAudio(&cvt) != 0) return false;
    const uint32_t start = SDL_GetTicks();
    SDL_ClearQueuedAudio(m_audioDevice);
    if (SDL_QueueAudio(m_audioDevice, samples.data(), static_cast<Uint32>(built > 0 ? cvt.len_cvt : cvt.len)) != 0)
      return false;
    SDL_PauseAudioDevice(m_audioDevice, 0);
    // Synchronous: the animation waits while the sound plays. An empty queue means the last
    // samples have gone to the device, which still has one buffer of them to sound.
    while (SDL_GetQueuedAudioSize(m_audioDevice) > 0) SDL_Delay(5);
    SDL_Delay(m_audioSpec.freq > 0 ? 1000u * m_audioSpec.samples / static_cast<uint32_t>(m_audioSpec.freq) + 20u : 20u);
    SDL_PauseAudioDevice(m_audioDevice, 1);
    durationMs = static_cast<int>(SDL_GetTicks() - start);
    return true;
  }

  bool HasEnvironmentVariable(const std::string& name) override { return std::getenv(name.c_str()) != nullptr; }

  void DebugOutput(const std::string& text) override {
    if (std::getenv("FROSTPANE_TRACE") != nullptr) std::fprintf(stderr, "%s", text.c_str());
  }

 private:
  struct SdlWindow {
    SDL_Window* sdl = nullptr;
    uint32_t id = 0;
    bool foreign = false;
    NativeWindowId parent = 0;
    bool focused = false;
    void* xDisplay = nullptr;         // SDL's X connection and the window's X id (X11 only)
    uint64_t xWindow = 0;
    PresentScale scale;
    SharpScaler scaler;               // for factors that are not whole
    SDL_Surface* staging = nullptr;   // the enlarged picture when the window's format is not ours
    std::vector<SDL_Window*> blanks;  // the other displays, in the border colour
    uint32_t blankColour = 0;
  };

  // The window's size in screen pixels now. A host's window is asked; SDL is not told when it
  // changes size.
  bool SurfaceSize(SdlWindow& w, int& sw, int& sh) {
    SDL_GetWindowSize(w.sdl, &sw, &sh);
    if (w.foreign) {
      int32_t pw = 0;
      int32_t ph = 0;
      if (!ForeignWindowSize(w.parent, pw, ph)) return false;
      if (pw != sw || ph != sh) {
        // SDL is not told when a foreign window changes size; made again from the host's window,
        // it takes the new size (and a window surface of that size).
        SDL_Window* again = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(w.parent)));
        if (again == nullptr) return false;
        SDL_DestroyWindow(w.sdl);
        w.sdl = again;
        w.id = SDL_GetWindowID(again);
        SDL_GetWindowSize(w.sdl, &sw, &sh);
      }
    }
    return true;
  }

  static PresentScale Valid(PresentScale s) {
    if (s.num < 1 || s.den < 1 || s.den > 64 * static_cast<int64_t>(s.num)) return {};
    return s;
  }

  // Our own X window destroyed by another client (xdotool windowkill destroys the connection
  // instead, which ends the process through the I/O error handler).
  bool OwnWindowGone(const SdlWindow& w) {
    int32_t width = 0;
    int32_t height = 0;
    return m_isX11 && w.xWindow != 0 && !X11WindowSize(w.xWindow, width, height);
  }

  NativeHandle HandleFor(uint32_t windowId) {
    for (auto& [h, w] : m_windows) {
      if (w.id == windowId) return h;
      for (SDL_Window* blank : w.blanks)
        if (SDL_GetWindowID(blank) == windowId) return h;
    }
    return 0;
  }

  static void FillBlank(SDL_Window* blank, uint32_t colour) {
    SDL_Surface* surface = SDL_GetWindowSurface(blank);
    if (surface == nullptr) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    SDL_UpdateWindowSurface(blank);
  }

  static void DestroyBlanks(SdlWindow& w) {
    for (SDL_Window* blank : w.blanks) SDL_DestroyWindow(blank);
    w.blanks.clear();
  }

  // The dirty rectangles scaled by the window's factor straight into its surface when that
  // holds 0x00RRGGBB pixels (the usual X11 visual), else through a staging surface of ours.
  void PresentEnlarged(SdlWindow& w, SDL_Surface* target, const gdi::Bitmap& picture, const std::vector<gdi::RECT>& rects) {
    const PixelRows source{const_cast<uint8_t*>(picture.Bits()), picture.Width(), picture.Height(), picture.Pitch()};
    auto scale = [&](const PixelRows& rows) {
      if (w.scale.Whole()) return EnlargeRects(source, rows, w.scale.num, rects);
      if (!w.scaler.Matches(source.width, source.height, rows.width, rows.height, w.scale) &&
          !w.scaler.Configure(source.width, source.height, rows.width, rows.height, w.scale)) {
        return std::vector<gdi::RECT>{};
      }
      return w.scaler.ScaleRects(source, rows, rects);
    };
    const uint32_t format = target->format->format;
    const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    std::vector<gdi::RECT> shown;
    if (direct) {
      if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
      PixelRows rows{static_cast<uint8_t*>(target->pixels), target->w, target->h, target->pitch};
      shown = scale(rows);
      if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    } else {
      if (w.staging != nullptr && (w.staging->w != target->w || w.staging->h != target->h)) {
        SDL_FreeSurface(w.staging);
        w.staging = nullptr;
      }
      if (w.staging == nullptr) {
        w.staging = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_RGB888);
        if (w.staging == nullptr) return;
        SDL_SetSurfaceBlendMode(w.staging, SDL_BLENDMODE_NONE);
      }
      PixelRows rows{static_cast<uint8_t*>(w.staging->pixels), w.staging->w, w.staging->h, w.staging->pitch};
      shown = scale(rows);
      for (const gdi::RECT& r : shown) {
        SDL_Rect sr{r.left, r.top, r.right - r.left, r.bottom - r.top};
        SDL_Rect dr = sr;
        SDL_BlitSurface(w.staging, &sr, target, &dr);
      }
    }
    std::vector<SDL_Rect> update;
    update.reserve(shown.size());
    for (const gdi::RECT& r : shown) update.push_back(SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top});
    if (!update.empty()) SDL_UpdateWindowSurfaceRects(w.sdl, update.data(), static_cast<int>(update.size()));
  }

  bool Translate(const SDL_Event& ev, InputEvent& out) {
    out = InputEvent{};
    switch (ev.type) {
      case SDL_QUIT:
        out.kind = InputKind::Quit;
        return true;
      case SDL_KEYDOWN: {
        out.window = HandleFor(ev.key.windowID);
        out.key = VirtualKeyFromSdl(ev.key.keysym.sym);
        bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0 || out.key == VK_MENU || out.key == VK_F10;
        out.kind = alt ? InputKind::SysKeyDown : InputKind::KeyDown;
        return true;
      }
      case SDL_KEYUP:
        out.window = HandleFor(ev.key.windowID);
        out.key = VirtualKeyFromSdl(ev.key.keysym.sym);
        out.kind = InputKind::KeyUp;
        return true;
      case SDL_MOUSEMOTION: {
        out.window = HandleFor(ev.motion.windowID);
        out.kind = InputKind::MouseMove;
        auto it = m_windows.find(out.window);
        const bool blank = it != m_windows.end() && ev.motion.windowID != it->second.id;
        if (blank) {
          // On another display: the movement is measured from where the pointer came in.
          int gx = 0;
          int gy = 0;
          int wx = 0;
          int wy = 0;
          SDL_GetGlobalMouseState(&gx, &gy);
          SDL_GetWindowPosition(it->second.sdl, &wx, &wy);
          out.x = gx - wx;
          out.y = gy - wy;
        } else {
          // Screen pixels, also on an enlarged picture: the saver's three pixels are the user's.
          out.x = ev.motion.x;
          out.y = ev.motion.y;
        }
        return true;
      }
      case SDL_MOUSEBUTTONDOWN:
        out.window = HandleFor(ev.button.windowID);
        out.kind = InputKind::ButtonDown;
        out.button = ev.button.button == SDL_BUTTON_MIDDLE ? 1 : ev.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
        out.x = ev.button.x;
        out.y = ev.button.y;
        return true;
      case SDL_WINDOWEVENT: {
        NativeHandle h = HandleFor(ev.window.windowID);
        auto it = m_windows.find(h);
        if (it == m_windows.end()) return false;
        out.window = h;
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            it->second.focused = true;
            out.kind = InputKind::Activate;
            return true;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // Only a window that had the focus can lose it (a window manager-less desktop sends
            // losses to windows that never had it).
            if (!it->second.focused) return false;
            it->second.focused = false;
            out.kind = InputKind::Deactivate;
            return true;
          case SDL_WINDOWEVENT_CLOSE:
            out.kind = InputKind::CloseRequest;
            return true;
          case SDL_WINDOWEVENT_EXPOSED:
            // The window surface keeps the last frame: show it again.
            if (ev.window.windowID == it->second.id) {
              SDL_UpdateWindowSurface(it->second.sdl);
            } else {
              for (SDL_Window* blank : it->second.blanks)
                if (SDL_GetWindowID(blank) == ev.window.windowID) FillBlank(blank, it->second.blankColour);
            }
            return false;
          default:
            return false;
        }
      }
      default:
        return false;
    }
  }

  // A preview ends when the host's window goes.
  bool CheckParents(InputEvent& out) {
    uint32_t now = SDL_GetTicks();
    if (now - m_lastParentCheck < 500) return false;
    m_lastParentCheck = now;
    for (auto& [h, w] : m_windows) {
      int32_t pw = 0;
      int32_t ph = 0;
      if ((w.foreign && !ForeignWindowSize(w.parent, pw, ph)) || (!w.foreign && OwnWindowGone(w))) {
        out = InputEvent{};
        out.kind = InputKind::ParentGone;
        out.window = h;
        return true;
      }
    }
    return false;
  }

  SdlBackendOptions m_options;
  PresentScale m_scale;
  bool m_stopDelivered = false;
  bool m_goneDelivered = false;
  std::map<NativeHandle, SdlWindow> m_windows;
  std::deque<InputEvent> m_pending;
  NativeHandle m_next = 1;
  int32_t m_screenW = 800;
  int32_t m_screenH = 600;
  bool m_isX11 = false;
  SDL_Cursor* m_arrow = nullptr;
  CursorShape m_cursor = CursorShape::Arrow;
  SDL_AudioDeviceID m_audioDevice = 0;
  SDL_AudioSpec m_audioSpec{};
  uint32_t m_lastParentCheck = 0;
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(std::string& error) { return CreateSdlBackend(error, SdlBackendOptions{}); }

std::unique_ptr<Backend> CreateSdlBackend(std::string& error, const SdlBackendOptions& options) {
  auto backend = std::make_unique<SdlBackend>(options);
  if (!backend->Start(error)) return nullptr;
  return backend;
}

}  // namespace fp
