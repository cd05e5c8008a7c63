#pragma once
// The time base, day numbers, scene placement, frame flags, the random generator and the
// error-reporting state of the animation window.
#include <cstdint>
#include <string>

namespace fp {

enum CalendarModeValue : int { Season = 0, Week = 1, Month = 2, Absolute = 3 };

// The C library's classic generator: state = state * 214013 + 2531011, bits 16..30 returned.
struct RandomGenerator {
  uint32_t state = 1;
  void Seed(uint32_t s) { state = s; }
  int32_t Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int32_t>((state >> 16) & 0x7fff);
  }
};

struct ViewState {
  // Time base, whole seconds of the local day.
  int32_t ClockSeconds = 0;
  int32_t SceneStartSeconds = 0;
  int32_t SceneSeconds = 0;
  int32_t RealStartSeconds = 0;
  // The same moment as seconds since 1970: the real time elapsed since the start is measured
  // from it, so that it runs on across midnight and a change of summer time.
  int64_t RealStartEpochSeconds = 0;
  // Test time: the chosen start time of day. The test clock is this plus the real time elapsed
  // since the scene start, whatever the scene engine does with SceneStartSeconds.
  int32_t TestStartSeconds = 0;
  // The workbench's pause and fast-forward move the test clock against the real one by this.
  int64_t testShiftMs = 0;
  int32_t StartHour = 0;
  int32_t TrueSaverMark = 0;

  // Days.
  int32_t CurrentDay = 0;
  int32_t Today = 0;
  int32_t CalendarMode = Season;
  int32_t StartDay = 0;

  // Scene placement.
  int32_t SceneWidth = 0;
  int32_t SceneHeight = 0;
  int32_t SceneOffsetX = 0;
  int32_t SceneOffsetY = 0;
  bool SceneCoversScreen = false;
  int32_t Gravity = 0;

  // Frame flags.
  bool FullRedraw = false;
  bool AlwaysFullRedraw = false;
  bool SlowRefresh = false;
  bool ShowFrameRate = false;
  bool DayChangeRequested = false;
  bool DayStepBack = false;
  int32_t SplashSeconds = 0;
  bool StarStarted = false;
  bool ErrorStopped = false;
  bool ModalActive = false;
  bool firstPaintDone = false;

  // The frame timer's identifier of the animation window: nonzero while the timer runs.
  uintptr_t frameTimerId = 0;
  // Frame ticks handled by the animation window (traces and tests).
  int32_t tickCount = 0;

  RandomGenerator random;

  // Error reporting.
  int32_t tb = 0;
  // Texts of the error screens drawn (the first one only, as only one is drawn).
  std::string lastFatalText;
};

}  // namespace fp
