#include "app/hack_window.h"

#include <algorithm>
#include <cstdio>

#include "app/settings.h"
#include "app/startup.h"
#include "core/engine.h"
#include "effects/star.h"
#include "platform/backend.h"
#include "platform/display_layout.h"
#include "view/compose.h"
#include "view/draw_resources.h"

namespace fp {
namespace {

Backend* CurrentBackend(Engine& e) {
  if (Application* app = Application::Current()) return &app->GetBackend();
  return e.backend;
}

void ApplySettingOverrides(Engine& e) {
  for (const auto& [name, value] : e.app.settingOverrides) {
    if (const SettingInfo* info = FindSetting(name)) e.app.settings.*info->member = value;
  }
}

// --scale wins over the setting; a value out of range counts as the fill.
int32_t RequestedScale(const Engine& e) {
  const int32_t requested =
      e.app.scaleOption != kScaleAsStored ? e.app.scaleOption : e.app.settings.ScreenScale;
  return requested >= kScaleFill && requested <= 8 ? requested : kScaleFill;
}

void BecomeMainWindow(Engine& e, Window* window) {
  e.mainWindow = static_cast<AnimationWindow*>(window);
  if (Application* app = Application::Current()) app->SetMainWindow(window);
}

}  // namespace

HackWindow::HackWindow(Engine& e, uint64_t host, bool followSize, int32_t requestedScale)
    : AnimationWindow(e),
      m_host(host),
      m_followSize(followSize),
      m_requestedScale(requestedScale) {}

bool HackWindow::Create() {
  const AppState& a = m_e.app;
  if (m_host != 0) {
    // The backend gives the window the host's size, whatever the rectangle says.
    return CreateSceneWindow(0, WS_CHILD | WS_VISIBLE,
                             gdi::RECT{0, 0, a.ScreenWidth, a.ScreenHeight}, m_host);
  }
  return CreateSceneWindow(0, WS_OVERLAPPED | WS_THICKFRAME | WS_VISIBLE,
                           gdi::RECT{0, 0, a.ScreenWidth, a.ScreenHeight}, 0);
}

void HackWindow::OnSysKeyDown(UINT, UINT, UINT) {}

void HackWindow::OnClose() {
  if (m_host == 0) AnimationWindow::OnClose();
}

void HackWindow::OnTimer(UINT_PTR id) {
  if (id == kFrameTimer && m_followSize) FollowSize();
  AnimationWindow::OnTimer(id);
}

void HackWindow::FollowSize() {
  Backend* backend = CurrentBackend(m_e);
  int32_t physicalWidth = 0;
  int32_t physicalHeight = 0;
  if (backend == nullptr || !NativeSizeNow(SizeUnits::Screen, physicalWidth, physicalHeight))
    return;
  // The factor follows the window too: a window grown past the scene is filled, one shrunk below
  // it shows the scene whole.
  AppState& a = m_e.app;
  const PresentScale scale =
      ChoosePresentScale(physicalWidth, physicalHeight, m_requestedScale, true);
  int32_t width = 0;
  int32_t height = 0;
  PictureSizeFor(physicalWidth, physicalHeight, scale, width, height);
  if (width == a.ScreenWidth && height == a.ScreenHeight && scale == a.presentScale) return;
  backend->SetWindowPresentScale(Handle(), scale);
  a.presentScale = scale;
  if (!ResizeClient(width, height)) return;
  a.ScreenWidth = width;
  a.ScreenHeight = height;
  ViewState& v = m_e.view;
  if (!v.firstPaintDone || v.ErrorStopped || v.frameTimerId == 0) return;
  // The star opening measured the old screen: it opens again at the new size (its delay has
  // passed, so on this very tick).
  if (v.StarStarted) {
    StopStar(m_e);
    v.StarStarted = false;
  }
  gdi::DC* dc = GetDC();
  if (dc == nullptr) return;
  // The composition surfaces have the screen's size: made again, the scene placed anew, and the
  // next frame redraws everything.
  FreeRenderLists(m_e);
  Destroy(m_e);
  PlaceScene(m_e);
  Initialise(m_e, dc);
  v.FullRedraw = true;
  SetPresentRects({});
  ReleaseDC(dc);
}

void ApplyRunOptions(Engine& e) {
  AppState& a = e.app;
  ApplySettingOverrides(e);
  a.presentScale = PresentScale{};
  if (a.runMode != Saver && a.runMode != Test) return;
  // The full screen: never reduced (a screen smaller than the scene shows its middle).
  const PresentScale scale =
      ChoosePresentScale(a.ScreenWidth, a.ScreenHeight, RequestedScale(e), false);
  if (scale == PresentScale{}) return;
  a.presentScale = scale;
  PictureSizeFor(a.ScreenWidth, a.ScreenHeight, scale, a.ScreenWidth, a.ScreenHeight);
  if (Backend* backend = CurrentBackend(e)) backend->SetPresentScale(scale);
}

bool StartHack(Engine& e, const HackOptions& options, uint64_t rootWindow) {
  AppState& a = e.app;
  a.osKind = OsKind::Other;
  a.companyKey = LoadCompanyKey();
  a.runMode = Saver;
  a.hasCommandTail = false;
  Backend* backend = CurrentBackend(e);
  if (backend == nullptr) return false;

  const uint64_t host = options.target == HackTarget::WindowId ? options.windowId
                        : options.target == HackTarget::Root   ? rootWindow
                                                               : 0;
  int32_t hostWidth = 0;
  int32_t hostHeight = 0;
  if (options.target != HackTarget::PlainWindow) {
    if (host == 0 || !backend->ForeignWindowSize(host, hostWidth, hostHeight)) {
      std::fprintf(stderr, "frostpane: there is no window 0x%llx to draw into\n",
                   static_cast<unsigned long long>(host));
      return false;
    }
    // A host's small window is its settings dialog's preview.
    if (hostWidth < kPreviewHostWidth) a.runMode = Preview;
  }
  ReadSettings(e);
  ApplySettingOverrides(e);
  a.ScreenFiles = backend->HasEnvironmentVariable("ZVTScreenFiles");

  const int32_t requested = RequestedScale(e);
  PresentScale scale;
  if (a.runMode == Preview) {
    a.ScreenWidth = 640;
    a.ScreenHeight = 480;
  } else if (options.target == HackTarget::PlainWindow) {
    // A window of the scene's usual size (on smaller screens the screen's), enlarged only when
    // asked for.
    const int32_t whole =
        requested >= 1 ? ChooseScreenScale(a.ScreenWidth, a.ScreenHeight, requested) : 1;
    scale = PresentScale{whole, 1};
    a.ScreenWidth = std::min<int32_t>(a.ScreenWidth / whole, kFillWidth);
    a.ScreenHeight = std::min<int32_t>(a.ScreenHeight / whole, kFillHeight);
  } else {
    // A host's window is filled; one smaller than the scene shows it whole, reduced.
    scale = ChoosePresentScale(hostWidth, hostHeight, requested, true);
    PictureSizeFor(hostWidth, hostHeight, scale, a.ScreenWidth, a.ScreenHeight);
  }
  a.presentScale = scale;
  backend->SetPresentScale(scale);

  auto* window = new HackWindow(e, host, a.runMode == Saver, requested);
  if (!window->Create()) {
    delete window;
    std::fprintf(stderr, "frostpane: no window could be made\n");
    return false;
  }
  BecomeMainWindow(e, window);
  return true;
}

}  // namespace fp
