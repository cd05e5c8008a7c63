#pragma once
// The test window: the saver window for scene authors. Keys step through the days and switch
// the redraw aids; only unassigned keys close it, and activation and the mouse do nothing.
#include "app/saver_window.h"

namespace fp {

class TestWindow : public SaverWindow {
 public:
  explicit TestWindow(Engine& e);
  // Not topmost, visible, pop-up over (0,0)-(ScreenWidth, ScreenHeight - bottom margin).
  bool Create();

  void OnSceneReady() override;

 protected:
  BOOL OnNcActivate(BOOL active) override;
  void OnActivate(UINT state, Window* other, BOOL minimized) override;
  void OnActivateApp(BOOL active, uint32_t threadId) override;
  void OnMouseMove(UINT flags, gdi::POINT point) override;
  void OnLButtonDown(UINT flags, gdi::POINT point) override;
  void OnMButtonDown(UINT flags, gdi::POINT point) override;
  void OnRButtonDown(UINT flags, gdi::POINT point) override;
  void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
  void OnSysKeyDown(UINT key, UINT repeatCount, UINT flags) override;
};

}  // namespace fp
