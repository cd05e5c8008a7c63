#pragma once
// The saver window: the scene over the whole screen, ended by the first sign of the user.
#include "view/animation_window.h"

namespace fp {

class SaverWindow : public AnimationWindow {
 public:
  explicit SaverWindow(Engine& e);
  // Topmost, visible, pop-up over (0,0)-(ScreenWidth,ScreenHeight).
  bool Create();

  void OnSceneReady() override;

 protected:
  void OnSysCommand(UINT id, LPARAM lParam) override;
  void OnDestroy() override;
  BOOL OnSetCursor(Window* window, UINT hitTest, UINT message) override;
  BOOL OnNcActivate(BOOL active) override;
  void OnActivate(UINT state, Window* other, BOOL minimized) override;
  void OnActivateApp(BOOL active, uint32_t threadId) override;
  void OnMouseMove(UINT flags, gdi::POINT point) override;
  void OnLButtonDown(UINT flags, gdi::POINT point) override;
  void OnMButtonDown(UINT flags, gdi::POINT point) override;
  void OnRButtonDown(UINT flags, gdi::POINT point) override;
  void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
  void OnSysKeyDown(UINT key, UINT repeatCount, UINT flags) override;
  void OnClose() override;
};

}  // namespace fp
