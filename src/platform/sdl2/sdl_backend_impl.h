#pragma once
// The SDL2 backend's class, shared by the files of this folder only (nothing outside sdl2/
// includes it: the rest of the program knows the backend through CreateSdlBackend).
//
//   sdl_backend.cpp      start-up and shut-down, the clock, the displays, the environment
//   sdl_window.cpp       windows, host windows, presenting a picture, blanking, the cursor
//   sdl_input.cpp        the event loop: keys, mouse, focus, vanished windows, stop signals
//   sdl_message_box.cpp  message boxes
//   sdl_audio.cpp        the sound device and playing a wave
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scaled_present.h"
#include "platform/sdl2/sdl_backend.h"
#include "platform/sdl2/x11_present.h"
#include "platform/sdl2/x11_probe.h"

namespace fp::sdl {

// The virtual-key code of an SDL key (0xFF for a key without a code of its own).
int32_t VirtualKeyFromSdl(SDL_Keycode sym);

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(const SdlBackendOptions& options) : m_options(options) {}
  ~SdlBackend() override;

  // Opens the display; false with a message in error when there is none.
  bool Start(std::string& error);

  const char* Name() const override { return "sdl2"; }
  LocalDateTime LocalNow() override;
  uint32_t TickCount() override { return SDL_GetTicks(); }
  int32_t ScreenWidth() override { return m_screenW; }
  int32_t ScreenHeight() override { return m_screenH; }
  std::vector<DisplayRect> Displays() override;
  void SetScreenSaverRunning(bool) override;
  bool HasEnvironmentVariable(const std::string& name) override {
    return std::getenv(name.c_str()) != nullptr;
  }
  void DebugOutput(const std::string& text) override;

  // Windows (sdl_window.cpp).
  NativeHandle CreateNativeWindow(const NativeWindowSpec& spec, int32_t& width,
                                  int32_t& height) override;
  void DestroyNativeWindow(NativeHandle window) override;
  void ShowNativeWindow(NativeHandle window, bool show) override;
  bool ForeignWindowSize(NativeWindowId id, int32_t& width, int32_t& height) override;
  void SetPresentScale(PresentScale scale) override { m_scale = Valid(scale); }
  void SetWindowPresentScale(NativeHandle window, PresentScale scale) override;
  bool NativeClientSize(NativeHandle window, int32_t& width, int32_t& height) override;
  bool NativeSurfaceSize(NativeHandle window, int32_t& width, int32_t& height) override;
  void BlankOtherDisplays(NativeHandle window, uint32_t colour) override;
  void Present(NativeHandle window, const gdi::Bitmap& picture,
               const std::vector<gdi::RECT>& rects) override;
  void SetCursor(CursorShape shape) override;

  // Input (sdl_input.cpp).
  bool KeyToggled(int32_t virtualKey) override;
  bool WaitEvent(uint32_t untilTick, InputEvent& event) override;

  // Message boxes (sdl_message_box.cpp).
  int MessageBox(NativeHandle owner, const std::string& text, const std::string& caption,
                 uint32_t type) override;

  // Sound (sdl_audio.cpp).
  bool OpenAudio() override;
  void CloseAudio() override;
  bool PlayWave(const std::string& path, int& durationMs) override;

 private:
  struct SdlWindow {
    SDL_Window* sdl = nullptr;
    uint32_t id = 0;
    bool foreign = false;
    NativeWindowId parent = 0;
    // A host's window size as last asked; asked again when the server tells of a change (or
    // on every question when it cannot be watched).
    bool parentWatched = false;
    bool parentSizeKnown = false;
    int32_t parentWidth = 0, parentHeight = 0;
    bool focused = false;
    void* xDisplay = nullptr;  // SDL's X connection and the window's X id (X11 only)
    uint64_t xWindow = 0;
    PresentScale scale;
    SharpScaler scaler;               // for factors that are not whole
    SDL_Surface* staging = nullptr;   // the enlarged picture when the window's format is not ours
    SDL_Surface* wrap = nullptr;      // the last presented picture's pixels, seen as a surface
    std::vector<SDL_Window*> blanks;  // the other displays, in the border colour
    std::vector<gdi::RECT> shown;     // the enlarged rectangles of the frame being presented
    std::vector<SDL_Rect> updates;  // the same, for the window system (kept: no allocation a frame)
    uint32_t blankColour = 0;
    // Unscaled pictures go to the X window from their own rows (no window surface is made);
    // tried once, on the first such frame.
    std::unique_ptr<X11Present> direct;
    bool directTried = false;
    std::vector<int32_t> directRects;  // x, y, width, height of each rectangle sent
  };

  // Windows (sdl_window.cpp).
  bool SurfaceSize(SdlWindow& w, int& sw, int& sh);
  bool ParentSize(SdlWindow& w, int32_t& width, int32_t& height);
  static PresentScale Valid(PresentScale s);
  bool OwnWindowGone(const SdlWindow& w);
  static void FillBlank(SDL_Window* blank, uint32_t colour);
  static void DestroyBlanks(SdlWindow& w);
  static SDL_Surface* PictureSurface(SdlWindow& w, const gdi::Bitmap& picture);
  static void FreeSurfaces(SdlWindow& w);
  X11Present* Direct(SdlWindow& w);
  bool PresentDirect(SdlWindow& w, const gdi::Bitmap& picture,
                     const std::vector<gdi::RECT>& rects);
  bool PresentEnlargedDirect(SdlWindow& w, const gdi::Bitmap& picture,
                             const std::vector<gdi::RECT>& rects);
  void PresentEnlarged(SdlWindow& w, SDL_Surface* target, const gdi::Bitmap& picture,
                       const std::vector<gdi::RECT>& rects);

  // Input (sdl_input.cpp).
  NativeHandle HandleFor(uint32_t windowId);
  bool Translate(const SDL_Event& ev, InputEvent& out);
  bool CheckParents(InputEvent& out);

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
  X11Probe m_probe;  // asks the server about host windows and our own
};

}  // namespace fp::sdl
