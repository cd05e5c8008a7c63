#include "view/animation_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/error_report.h"
#include "core/failure_points.h"
#include "core/time_base.h"
#include "effects/star.h"
#include "gfx/sprite_frame.h"
#include "platform/backend.h"
#include "scene/dataset.h"
#include "scene/scheduling.h"
#include "scene/sprite.h"
#include "scene/sprite_loading.h"
#include "scene/text_clock.h"
#include "script/interpret.h"
#include "sound/sound.h"
#include "view/compose.h"
#include "view/draw_resources.h"

namespace fp {
namespace {

constexpr const char* kBuildTime = __TIME__;

}  // namespace

AnimationWindow::AnimationWindow(Engine& e) : m_e(e) {}

AnimationWindow::~AnimationWindow() {
  if (m_e.mainWindow == this) m_e.mainWindow = nullptr;
}

bool AnimationWindow::CreateSceneWindow(uint32_t extendedStyle, uint32_t style,
                                        const gdi::RECT& rect, NativeWindowId parent) {
  // The window class: horizontal and vertical redraw, the program's cursor, no background.
  SetClassCursor(CursorShape::Program);
  // The settings are read by now (stored, or given for the run): ForceNoComplexClip is where
  // the slow refresh method starts.
  m_e.view.SlowRefresh = m_e.app.settings.ForceNoComplexClip != 0;
  return CreateEx(extendedStyle, style, rect, parent);
}

void AnimationWindow::OnSceneReady() {}

int AnimationWindow::OnCreate(CREATESTRUCT* create) { return Window::OnCreate(create); }

void AnimationWindow::OnSize(UINT type, int cx, int cy) { Window::OnSize(type, cx, cy); }

void PlaceScene(Engine& e) {
  ViewState& v = e.view;
  const int32_t screenW = e.app.ScreenWidth;
  const int32_t screenH = e.app.ScreenHeight;
  if (v.SceneWidth == 0) {
    const Sprite& backdrop = e.scene.BackdropSprite;
    if (backdrop.loaded && backdrop.frames != nullptr) {
      v.SceneWidth = backdrop.frames->width;
      v.SceneHeight = backdrop.frames->height;
    } else {
      v.SceneWidth = 640;
      v.SceneHeight = 480;
    }
  }
  v.SceneCoversScreen = true;
  if (v.SceneWidth > screenW) {
    switch (v.Gravity) {
      case 0:
      case 2:
        v.SceneOffsetX = 0;
        break;
      case 10:
        v.SceneOffsetX = -108;
        break;
      case 11:
        v.SceneOffsetX = -50;
        break;
      default:
        v.SceneOffsetX = (screenW - v.SceneWidth) / 2;
        break;
    }
  } else {
    v.SceneOffsetX = (screenW - v.SceneWidth) / 2;
    v.SceneCoversScreen = false;
  }
  if (v.SceneHeight > screenH) {
    switch (v.Gravity) {
      case 0:
        v.SceneOffsetY = screenH - v.SceneHeight;
        break;
      case 10:
        v.SceneOffsetY = -24;
        break;
      case 11:
        v.SceneOffsetY = -43;
        break;
      default:
        v.SceneOffsetY = (screenH - v.SceneHeight) / 2;
        break;
    }
  } else {
    v.SceneOffsetY = (screenH - v.SceneHeight) / 2;
    v.SceneCoversScreen = false;
  }
}

void SeedRandom(Engine& e) {
  int32_t forced = e.app.settings.ForceRandomSeed;
  if (forced != -1) {
    e.view.random.Seed(static_cast<uint32_t>(forced));
    return;
  }
  uint32_t t = static_cast<uint32_t>(LocalNow(e).epochSeconds);
  e.view.random.Seed((t << 24) + (t & 0xFFFFFFu));
}

bool AnimationWindow::MyWndCreate() {
  Engine& e = m_e;
  ViewState& v = e.view;
  v.DayChangeRequested = false;
  // Off at every build, unless the command line asked for it (-fps).
  v.ShowFrameRate = e.app.frameRateOption;
  v.Gravity = 0;
  v.AlwaysFullRedraw = false;
  BuildImagesFolder(e);
  e.scene.BackdropSprite.loaded = false;
  e.scene.WindowSprite.loaded = false;

  gdi::DC* dc = GetDC();
  if (dc == nullptr) {
    CheckGetDC(e, failure::kFirstPaintContext, "MyWndCreate");
    return false;
  }
  v.StartDay = v.CurrentDay;
  SelectDayAndRestartClock(e);
  AdvanceClock(e);
  SeedRandom(e);
  TraceF(e, "\n     : at %ld Read script", static_cast<long>(v.SceneSeconds));
  if (!InterpretTextFile(e, dc, true)) {
    ReportScriptError(e);
    ReleaseDC(dc);
    return false;
  }
  AdvanceClock(e);
  TraceF(e, "\n     : at %ld Done InterpretTextFile", static_cast<long>(v.SceneSeconds));
  v.FullRedraw = true;
  PlaceScene(e);
  Initialise(e, dc);
  if (v.ErrorStopped) {
    ReleaseDC(dc);
    return false;
  }
  StartScene(e, dc);
  v.frameTimerId = SetTimer(kFrameTimer, kFramePeriodMs);
  ReleaseDC(dc);
  OpenSound(e.sound, e.backend, e.app.settings.SoundEnabled != 0);
  return true;
}

void AnimationWindow::OnPaint() {
  Engine& e = m_e;
  PAINTSTRUCT ps;
  gdi::DC* dc = BeginPaint(&ps);
  if (!e.view.firstPaintDone) {
    e.view.firstPaintDone = true;
    if (MyWndCreate()) e.view.FullRedraw = true;
    OnSceneReady();
  } else if (e.view.SplashSeconds == 0 && !e.view.ErrorStopped && dc != nullptr) {
    UpdateView(e, dc, true);
  }
  EndPaint(&ps);
}

namespace {

// The window's drawing context for one tick. Releasing it shows what was drawn, so it is
// released when the tick ends, on every path, after everything the tick draws.
class TickDc {
 public:
  explicit TickDc(Window& window) : m_window(window), m_dc(window.GetDC()) {}
  ~TickDc() {
    if (m_dc != nullptr) m_window.ReleaseDC(m_dc);
  }
  TickDc(const TickDc&) = delete;
  TickDc& operator=(const TickDc&) = delete;
  gdi::DC* get() const { return m_dc; }

 private:
  Window& m_window;
  gdi::DC* m_dc;
};

}  // namespace

// One frame tick: a requested day change rebuilds the scene and draws nothing more; otherwise
// the clock moves, a running splash holds the scene, the star opening may begin, and the view
// is updated with only what changed reaching the screen.
void AnimationWindow::OnTimer(UINT_PTR id) {
  if (id != kFrameTimer) {
    Window::OnTimer(id);
    return;
  }
  ViewState& v = m_e.view;
  if (v.ModalActive || v.frameTimerId == 0) return;
  TickDc dc(*this);
  if (dc.get() == nullptr) return;  // nothing can be drawn this tick; the next one tries again
  ++v.tickCount;

  if (v.DayChangeRequested) {
    ChangeDay(dc.get());
    return;
  }
  AdvanceClock(m_e);
  if (SplashHolds()) return;
  MaybeStartStar(dc.get());
  // An opening that could not start has shown the error screen; no frame covers it.
  if (v.ErrorStopped) return;

  m_e.scene.lastDirtyRects.clear();
  UpdateView(m_e, dc.get(), false);
  // Only what the frame changed reaches the screen.
  SetPresentRects(m_e.scene.lastDirtyRects);
}

void AnimationWindow::ChangeDay(gdi::DC* dc) {
  Engine& e = m_e;
  ViewState& v = e.view;
  v.DayChangeRequested = false;
  if (v.DayStepBack) {
    v.DayStepBack = false;
    --v.CurrentDay;
  } else {
    ++v.CurrentDay;
  }
  if (v.CurrentDay < 1) {
    v.CurrentDay = DayCount(e);
  } else if (v.CurrentDay > DayCount(e)) {
    v.CurrentDay = 1;
  }
  ClearList(e.scene.SceneList);
  FreeSounds(e.sound);
  ClearList(e.scene.SaverList);
  // The kept clock hands belong to the old scene; the new one draws its clocks at once.
  ResetClockHands(e);
  SelectDayAndRestartClock(e);
  AdvanceClock(e);
  if (!InterpretTextFile(e, dc, false)) {
    ReportScriptError(e);
    PostMessage(WM_CLOSE);
    // A half-read scene is never started: the error screen stays until the window closes.
    return;
  }
  StartScene(e, dc);
  // The new day's script may give the scene another size (its placement stays).
  FitComposeToScene(e, dc);
  if (v.StarStarted) {
    StopStar(e);
    v.StarStarted = false;
    v.TrueSaverMark = v.ClockSeconds;
  }
  v.FullRedraw = true;
  // Nothing was drawn on this tick (a reading after a day change shows no splash): nothing
  // reaches the screen; the next tick composes the new scene whole.
  SetPresentRects({});
}

bool AnimationWindow::SplashHolds() {
  ViewState& v = m_e.view;
  if (v.SplashSeconds == 0) return false;
  if (v.SceneSeconds < v.SplashSeconds) {
    SetPresentRects({});
    return true;
  }
  TraceF(m_e, "\n     : at %ld Splash Ends\n", static_cast<long>(v.SceneSeconds));
  v.SplashSeconds = 0;
  return false;
}

void AnimationWindow::MaybeStartStar(gdi::DC* dc) {
  Engine& e = m_e;
  ViewState& v = e.view;
  const Settings& s = e.app.settings;
  if (s.TrueSaverEnabled == 0 || v.StarStarted ||
      static_cast<int64_t>(v.ClockSeconds) - v.TrueSaverMark <= s.TrueSaverDelay) {
    return;
  }
  const std::string& gate = e.effects.star.gateSetName;
  if (!gate.empty() && !IsSetShowing(e.scene.SceneList, gate)) return;
  v.StarStarted = true;
  int32_t width = std::min(v.SceneWidth, e.app.ScreenWidth);
  int32_t height = std::min(v.SceneHeight, e.app.ScreenHeight);
  int32_t hiddenTop = v.SceneHeight > e.app.ScreenHeight ? v.SceneHeight - e.app.ScreenHeight : 0;
  if (v.SceneOffsetY < 0) hiddenTop = 0;
  StartStar(e, dc, width, height, hiddenTop, std::max(0, v.SceneOffsetX),
            std::max(0, v.SceneOffsetY));
}

void AnimationWindow::OnDestroy() {
  Engine& e = m_e;
  if (e.view.frameTimerId != 0) {
    KillTimer(kFrameTimer);
    e.view.frameTimerId = 0;
  }
  ReleaseScene();
  if (e.mainWindow == this) e.mainWindow = nullptr;
  Window::OnDestroy();
}

void AnimationWindow::ReleaseScene() {
  Engine& e = m_e;
  if (e.view.StarStarted) {
    StopStar(e);
    e.view.StarStarted = false;
  }
  ClearList(e.scene.SceneList);
  FreeSounds(e.sound);
  ClearList(e.scene.SaverList);
  FreeRenderLists(e);
  Destroy(e);
  ReleaseDatasets(e);
  CloseSound(e.sound, e.backend);
}

void AnimationWindow::PostNcDestroy() {
  Window::PostNcDestroy();
  delete this;
}

// ---------------------------------------------------------------------------------------------
// The error screen
// ---------------------------------------------------------------------------------------------

void AnimationWindow::DrawErrorScreen(const char* text, bool stopTimer) {
  Engine& e = m_e;
  gdi::DC* dc = GetDC();
  if (stopTimer && e.view.frameTimerId != 0) {
    KillTimer(kFrameTimer);
    e.view.frameTimerId = 0;
  }
  if (dc == nullptr) return;
  gdi::HFONT oldFont = gdi::SelectObject(dc, gdi::GetStockFont(gdi::SYSTEM_FONT));
  gdi::UINT oldAlign = gdi::SetTextAlign(dc, gdi::TA_LEFT | gdi::TA_TOP);

  gdi::TEXTMETRIC tm;
  if (!gdi::GetTextMetricsA(dc, &tm)) {
    ReportApiFailure(e, "GetTextMetrics", failure::kFrameRateMetrics, "Initialise", kBuildTime);
  }
  const int lineHeight = tm.tmHeight + tm.tmExternalLeading;

  // Lines split at newlines; runs of newlines are skipped, so empty lines disappear.
  std::vector<std::string> lines;
  const char* p = text != nullptr ? text : "";
  while (true) {
    while (*p == '\n') ++p;
    if (*p == '\0') break;
    const char* end = std::strchr(p, '\n');
    std::size_t len = end != nullptr ? static_cast<std::size_t>(end - p) : std::strlen(p);
    lines.emplace_back(p, len);
    p += len;
  }
  int w = 0;
  for (const std::string& line : lines) {
    gdi::SIZE size;
    if (gdi::GetTextExtentPointA(dc, line.c_str(), static_cast<int>(line.size()), &size))
      w = std::max<int>(w, size.cx);
  }
  const int h = static_cast<int>(lines.size()) * lineHeight;
  const int x = (e.app.ScreenWidth - w) / 2;
  const int y = (e.app.ScreenHeight - h) / 2;

  gdi::HPEN oldPen = gdi::SelectObject(dc, gdi::GetStockPen(gdi::BLACK_PEN));
  gdi::COLORREF oldText = gdi::SetTextColor(dc, gdi::RGB(0, 0, 0));

  gdi::HBRUSH light = gdi::GetStockBrush(gdi::LTGRAY_BRUSH);
  gdi::HBRUSH oldBrush = gdi::SelectObject(dc, light);
  gdi::COLORREF oldBk =
      gdi::SetBkColor(dc, light != nullptr ? light->Color() : gdi::RGB(192, 192, 192));
  gdi::Rectangle(dc, x - 5, y - lineHeight - 13, x + w + 10, y - 5);
  static const char kTitle[] = "Screen Saver Error";
  gdi::TextOutA(dc, x, y - lineHeight - 9, kTitle, static_cast<int>(sizeof kTitle - 1));

  gdi::HBRUSH grey = gdi::GetStockBrush(gdi::GRAY_BRUSH);
  gdi::SelectObject(dc, grey);
  gdi::SetBkColor(dc, grey != nullptr ? grey->Color() : gdi::RGB(128, 128, 128));
  gdi::Rectangle(dc, x - 5, y - 5, x + w + 10, y + h + 10);

  // The lines are clipped to the text rectangle.
  gdi::HRGN clip = gdi::CreateRectRgn(x, y, x + w, y + h);
  if (clip != nullptr) gdi::SelectClipRgn(dc, clip);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    gdi::TextOutA(dc, x, y + static_cast<int>(i) * lineHeight, lines[i].c_str(),
                  static_cast<int>(lines[i].size()));
  }
  if (clip != nullptr) {
    gdi::SelectClipRgn(dc, nullptr);
    gdi::DeleteObject(clip);
  }

  if (oldBrush != nullptr) gdi::SelectObject(dc, oldBrush);
  if (oldPen != nullptr) gdi::SelectObject(dc, oldPen);
  gdi::SetTextColor(dc, oldText);
  gdi::SetBkColor(dc, oldBk);
  if (oldFont != nullptr) gdi::SelectObject(dc, oldFont);
  gdi::SetTextAlign(dc, oldAlign);
  ReleaseDC(dc);
}

}  // namespace fp
