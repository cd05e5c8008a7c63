#pragma once
// The window in which a scene plays: it builds the scene on its first paint, advances it on a
// 100 ms timer, rebuilds it when the day changes, starts the star opening when the true-saver
// delay has run out, shows the error screen, and releases everything when it is destroyed. The
// object deletes itself after its window is gone.
#include <cstdint>
#include <string>

#include "core/reporting_window.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

namespace fp {

struct Engine;

constexpr UINT_PTR kFrameTimer = 1;
constexpr UINT kFramePeriodMs = 100;

class AnimationWindow : public ReportingWindow {
 public:
  explicit AnimationWindow(Engine& e);
  ~AnimationWindow() override;

  // Creates the window (the class is registered on first use: the program's cursor, no
  // background). Answers whether the window was created.
  virtual bool CreateSceneWindow(uint32_t extendedStyle, uint32_t style, const gdi::RECT& rect,
                                 NativeWindowId parent);
  // Called once after the first paint has tried to build the scene.
  virtual void OnSceneReady();

  // The boxed error screen, drawn straight onto the window.
  void DrawErrorScreen(const char* text, bool stopTimer) override;

  Engine& GetEngine() { return m_e; }

  // The scene build run on the first paint ("MyWndCreate"). It takes the whole engine: it
  // selects the day, reads the script, places the scene, makes the drawing resources and starts
  // the timer and the sound, in that order.
  bool MyWndCreate();
  // Gives up the scene and everything built for it (lists, sounds, drawing resources, datasets,
  // the star opening), as when the window goes.
  void ReleaseScene();

 protected:
  int OnCreate(CREATESTRUCT* create) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  // The frame loop. It works on the whole engine: one tick moves the clock, the scene, the
  // sounds, the effects and the picture, in the order the frame pipeline gives them.
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;
  void PostNcDestroy() override;

  Engine& m_e;

 private:
  // The steps of one frame tick (OnTimer), each on the tick's drawing context.
  // A requested day change: the old scene is torn down, the next (or previous) day is read and
  // started; a script error shows the error screen and closes the window.
  void ChangeDay(gdi::DC* dc);
  // Whether a running splash still holds the scene (nothing is presented); ends it when due.
  bool SplashHolds();
  // Begins the star opening once the true-saver delay has run out and its gate set is showing.
  void MaybeStartStar(gdi::DC* dc);
};

// Scene placement from SceneWidth/SceneHeight, ScreenWidth/ScreenHeight and Gravity.
void PlaceScene(Engine& e);

// Seeds the process-wide generator at the scene build: ForceRandomSeed, or from the clock.
void SeedRandom(Engine& e);

}  // namespace fp
