/*
 * Shows the scene in a plain window and turns key presses into requests. The event overrides call
 * AnimationWindow directly and so pass over SaverWindow's own handling of the same events.
 * OnKeyDown sets flags in m_e.view and a counter in m_e.gfx; acting on them is left to the code
 * that reads them.
 */
#include "app/test_window.h"

#include "core/engine.h"

namespace fp {

TestWindow::TestWindow(Engine& e) : SaverWindow(e) {}

// With a screen 1080 high and a margin of 40, the window's bottom edge is at 1040.
bool TestWindow::Create() {
  return CreateSceneWindow(
      0, WS_POPUP | WS_VISIBLE,
      gdi::RECT{0, 0, m_e.app.ScreenWidth, m_e.app.ScreenHeight - m_e.app.bottomMargin}, 0);
}

void TestWindow::OnSceneReady() { AnimationWindow::OnSceneReady(); }

// Activation and the mouse get default processing only: an author may switch windows.
BOOL TestWindow::OnNcActivate(BOOL active) { return AnimationWindow::OnNcActivate(active); }
void TestWindow::OnActivate(UINT state, Window* other, BOOL minimized) {
  AnimationWindow::OnActivate(state, other, minimized);
}
void TestWindow::OnActivateApp(BOOL active, uint32_t threadId) {
  AnimationWindow::OnActivateApp(active, threadId);
}
void TestWindow::OnMouseMove(UINT flags, gdi::POINT point) {
  AnimationWindow::OnMouseMove(flags, point);
}
void TestWindow::OnLButtonDown(UINT flags, gdi::POINT point) {
  AnimationWindow::OnLButtonDown(flags, point);
}
void TestWindow::OnMButtonDown(UINT flags, gdi::POINT point) {
  AnimationWindow::OnMButtonDown(flags, point);
}
void TestWindow::OnRButtonDown(UINT flags, gdi::POINT point) {
  AnimationWindow::OnRButtonDown(flags, point);
}
void TestWindow::OnSysKeyDown(UINT key, UINT repeatCount, UINT flags) {
  AnimationWindow::OnSysKeyDown(key, repeatCount, flags);
}

void TestWindow::OnKeyDown(UINT key, UINT repeatCount, UINT flags) {
  ViewState& v = m_e.view;
  switch (static_cast<int32_t>(key)) {
    case VK_SPACE:
      v.DayChangeRequested = true;
      break;
    // The keypad's minus; the main row's minus has another key code and closes the window.
    case VK_SUBTRACT:
      v.DayStepBack = true;
      v.DayChangeRequested = true;
      break;
    case VK_F1:
      v.ShowFrameRate = !v.ShowFrameRate;
      break;
    case VK_F2:
      v.AlwaysFullRedraw = !v.AlwaysFullRedraw;
      break;
    case VK_F3:
      v.SlowRefresh = !v.SlowRefresh;
      break;
    case VK_F4:
      // Three more masks are built normally; from the fourth on every mask build fails.
      m_e.gfx.maskFailureCountdown = 4;
      break;
    // Listed so that they do not fall to the default, which closes the window.
    case VK_TAB:
    case VK_CAPITAL:
    case VK_NUMLOCK:
      break;
    default:
      // Posted, not sent, so the window is still there for the base call below.
      PostMessage(WM_CLOSE);
      break;
  }
  AnimationWindow::OnKeyDown(key, repeatCount, flags);
}

}  // namespace fp
