#include "core/time_base.h"

#include "core/engine.h"
#include "platform/backend.h"

namespace fp {

int32_t DayCountFor(int32_t calendarMode) {
  switch (calendarMode) {
    case Week:
      return 7;
    case Month:
      return 31;
    case Absolute:
      return 32000;
    default:
      return 62;
  }
}

int32_t DayCount(const Engine& e) { return DayCountFor(e.view.CalendarMode); }

int32_t TodayFor(const LocalDateTime& now, int32_t calendarMode) {
  switch (calendarMode) {
    case Season:
      if (now.month == 12) return now.day;
      // After Twelfth Night the season stays on its last January day.
      if (now.day > 24) return 24;
      return now.month == 1 ? now.day + 31 : now.day;
    case Week:
      return now.weekday == 0 ? 7 : now.weekday;
    case Absolute: {
      // Whole days of local standard time: while daylight-saving time is in force the day
      // changes at 01:00.
      int64_t local =
          now.epochSeconds + now.utcOffsetSeconds - (now.isDst ? now.dstShiftSeconds : 0);
      return static_cast<int32_t>(local / 86400);
    }
    default:  // Month, and any unknown mode
      return now.day;
  }
}

LocalDateTime LocalNow(Engine& e) {
  if (e.backend != nullptr) return e.backend->LocalNow();
  return LocalDateTime{};
}

namespace {

bool RealTimeClock(const Engine& e) {
  return e.app.runMode == Saver || e.app.runMode == Preview || e.app.testChoice.realTime;
}

}  // namespace

void SelectDayAndRestartClock(Engine& e) {
  ViewState& v = e.view;
  LocalDateTime now = LocalNow(e);
  v.Today = TodayFor(now, v.CalendarMode);
  if (v.CurrentDay == 0 || e.app.runMode == Saver || e.app.runMode == Preview)
    v.CurrentDay = v.Today;
  v.RealStartSeconds = now.SecondsOfDay();
  v.RealStartEpochSeconds = now.epochSeconds;
  if (RealTimeClock(e)) {
    v.SceneStartSeconds = now.SecondsOfDay();
    v.StartHour = now.hour;
  } else {
    v.StartHour = e.app.testChoice.hours;
    v.SceneStartSeconds =
        (e.app.testChoice.hours * 60 + e.app.testChoice.minutes) * 60 + e.app.testChoice.seconds;
  }
  v.TestStartSeconds = v.SceneStartSeconds;
  v.testShiftMs = 0;
  v.TrueSaverMark = v.SceneStartSeconds;
}

void AdvanceClock(Engine& e) {
  ViewState& v = e.view;
  const LocalDateTime local = LocalNow(e);
  const int32_t now = local.SecondsOfDay();
  const int32_t nowMs = local.millisecond;
  if (RealTimeClock(e)) {
    v.ClockSeconds = now;
    // Midnight has passed since the scene start (or the clock was set back).
    if (now < v.RealStartSeconds) v.DayChangeRequested = true;
  } else {
    // Measured from the chosen start, not from SceneStartSeconds: the end of the prepare phase
    // moves that to the current time, and adding the elapsed time to it again would make the
    // clock jump forward by the length of the splash and the preparation.
    // The elapsed real time is counted in seconds since 1970, not as a difference of times of
    // day: across midnight that would turn the test clock back by a day, and at the end of
    // summer time back by an hour.
    // In milliseconds, so that a shift of a few ticks (the workbench's pause and fast-forward)
    // counts from the real clock's millisecond.
    const int64_t elapsed = local.epochSeconds - v.RealStartEpochSeconds;
    const int64_t ms = (v.TestStartSeconds + elapsed) * 1000 + nowMs + v.testShiftMs;
    v.ClockSeconds = static_cast<int32_t>(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
    if (v.ClockSeconds >= 86400) {
      e.app.testChoice.hours = 0;
      e.app.testChoice.minutes = 0;
      e.app.testChoice.seconds = 0;
      v.DayChangeRequested = true;
    }
  }
  v.SceneSeconds = v.ClockSeconds - v.SceneStartSeconds;
}

}  // namespace fp
