#include "app/saver_window.h"

#include <cstdlib>

#include "app/password.h"
#include "core/engine.h"

namespace fp {

SaverWindow::SaverWindow(Engine& e) : AnimationWindow(e) {
  e.app.mouseRefX = -1;
  e.app.mouseRefY = -1;
}

bool SaverWindow::Create() {
  return CreateSceneWindow(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE,
                           gdi::RECT{0, 0, m_e.app.ScreenWidth, m_e.app.ScreenHeight}, 0);
}

void SaverWindow::OnSceneReady() {
  // Every display but the primary shows the border colour; input there ends the saver alike.
  if (Application* app = Application::Current())
    app->GetBackend().BlankOtherDisplays(Handle(), m_e.draw.BorderColour);
  // On the one system with the saver's own password check, the task-switching keys are locked
  // while the saver runs.
  if (m_e.app.osKind == OsKind::Windows95 && PasswordOptionOn(m_e)) SetScreenSaverRunning(true);
}

void SaverWindow::OnSysCommand(UINT id, LPARAM lParam) {
  UINT command = id & 0xFFF0;
  if (command == SC_SCREENSAVE || command == SC_CLOSE) return;
  AnimationWindow::OnSysCommand(id, lParam);
}

void SaverWindow::OnDestroy() {
  SetScreenSaverRunning(false);
  PostQuitMessage(0);
  AnimationWindow::OnDestroy();
}

BOOL SaverWindow::OnSetCursor(Window*, UINT, UINT) {
  SetCursor(m_e.view.ModalActive ? CursorShape::Arrow : CursorShape::None);
  return 1;
}

BOOL SaverWindow::OnNcActivate(BOOL active) {
  if (!active) {
    if (m_e.view.ModalActive) return 1;
    PostMessage(WM_CLOSE);
    return 0;
  }
  return AnimationWindow::OnNcActivate(active);
}

void SaverWindow::OnActivate(UINT state, Window* other, BOOL minimized) {
  if (state == WA_INACTIVE && !m_e.view.ModalActive) PostMessage(WM_CLOSE);
  AnimationWindow::OnActivate(state, other, minimized);
}

void SaverWindow::OnActivateApp(BOOL active, uint32_t threadId) {
  if (!active && !m_e.view.ModalActive) PostMessage(WM_CLOSE);
  AnimationWindow::OnActivateApp(active, threadId);
}

void SaverWindow::OnMouseMove(UINT flags, gdi::POINT point) {
  AppState& a = m_e.app;
  if (a.mouseRefX == -1 && a.mouseRefY == -1) {
    // The first movement (the system sends one when the window appears) only sets the
    // reference; later ones never move it.
    a.mouseRefX = point.x;
    a.mouseRefY = point.y;
  } else if (std::abs(point.x - a.mouseRefX) + std::abs(point.y - a.mouseRefY) > 3) {
    PostMessage(WM_CLOSE);
  }
  AnimationWindow::OnMouseMove(flags, point);
}

void SaverWindow::OnLButtonDown(UINT flags, gdi::POINT point) {
  PostMessage(WM_CLOSE);
  AnimationWindow::OnLButtonDown(flags, point);
}

void SaverWindow::OnMButtonDown(UINT flags, gdi::POINT point) {
  PostMessage(WM_CLOSE);
  AnimationWindow::OnMButtonDown(flags, point);
}

void SaverWindow::OnRButtonDown(UINT flags, gdi::POINT point) {
  PostMessage(WM_CLOSE);
  AnimationWindow::OnRButtonDown(flags, point);
}

void SaverWindow::OnKeyDown(UINT key, UINT repeatCount, UINT flags) {
  PostMessage(WM_CLOSE);
  AnimationWindow::OnKeyDown(key, repeatCount, flags);
}

void SaverWindow::OnSysKeyDown(UINT key, UINT repeatCount, UINT flags) {
  PostMessage(WM_CLOSE);
  AnimationWindow::OnSysKeyDown(key, repeatCount, flags);
}

void SaverWindow::OnClose() {
  if (m_e.view.ModalActive) return;
  // The password step answers whether the saver may close; when it refuses, it has already put
  // the saver back to waiting (reference point cleared, star opening taken back).
  if (!VerifyPasswordForClose(m_e)) return;
  AnimationWindow::OnClose();
}

}  // namespace fp
