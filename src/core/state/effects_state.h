#pragma once
// Snow and star-opening state, and the clock values kept once for the whole scene.
#include <array>
#include <cstdint>
#include <string>

#include "platform/gdi/gdi.h"

namespace fp {

// ---- Snow ----------------------------------------------------------------------------------

constexpr int kSnowFlakeLimit = 500;  // the fixed flake array

struct SnowFlake {
  int32_t x = 0;
  int32_t y = 0;
};

// The snow verb's values. They keep their values from one reading to the next; every snow line
// read replaces them (use ConfigureSnow in effects/snow.h). All 0 until a line is read.
struct SnowParameters {
  int32_t maximum = 0;      // flakes of a full snowfall, 1..500
  int32_t start = 0;        // seconds of the day at which the next snowfall begins
  int32_t minDuration = 0;  // minutes of the full snowfall
  int32_t maxDuration = 0;
  int32_t minLapse = 0;  // minutes between the end of one snowfall and the next
  int32_t maxLapse = 0;
};

// The snowfall itself: process-wide, never reset by a reading.
struct SnowState {
  std::array<SnowFlake, kSnowFlakeLimit> flakes{};
  int32_t count = 0;  // n = count while growing or full, n = -count while thinning
  int32_t end = 0;    // end of the full snowfall, seconds of the day
  int32_t pace = 0;   // frames left until the next flake is added or removed
};

// ---- Star opening ----------------------------------------------------------------------------

enum class StarVariant : int { NewStar = 0, OldStar = 1, Picture = 2 };

struct StarState {
  // Configuration (ConfigureStar, or the default at the start).
  bool configured = false;
  StarVariant variant = StarVariant::NewStar;
  int32_t vx = 8;
  int32_t vy = 8;
  // The set the opening waits for (truemask / smallmask); empty: none.
  std::string gateSetName;

  // Run state.
  int32_t areaWidth = 0;
  int32_t areaHeight = 0;
  int32_t offX = 0;
  int32_t offY = 0;
  int32_t extraY = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t boxWidth = 202;
  int32_t boxHeight = 202;
  int32_t StarAngle = 0;  // 0..63, 64ths of a turn
  bool firstFrame = false;
  gdi::RECT previousBox;
  gdi::RECT newBox;
  gdi::RECT dirty;
  int32_t moveX = 0;
  int32_t moveY = 0;
  // The part of the window the last frame drew on (the whole screen on the first frame, empty
  // when it drew nothing): all that frame needs presented.
  gdi::RECT shown;
};

// ---- Clock values kept for the scene ---------------------------------------------------------

struct ClockState {
  // Hand lengths given by the clock verb.
  int32_t HourHandLength = 10;
  int32_t MinuteHandLength = 15;
  // Hand end points as offsets from the clock's centre; shared by every clock of the scene.
  gdi::POINT minuteHandEnd{-32768, -32768};  // none computed yet
  gdi::POINT hourHandEnd{0, 0};
  int32_t ClockHour = 0;
  char ClockText[6] = "00:00";
};

struct EffectsState {
  SnowParameters snowParameters;
  SnowState snow;
  StarState star;
  ClockState clock;
};

}  // namespace fp
