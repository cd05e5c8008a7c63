#pragma once
// The time base and the day numbers of the scene: select the day and restart the clock at every
// scene build and day change, advance the clock on every tick.
#include <cstdint>

#include "platform/backend.h"

namespace fp {

struct Engine;

// 62 for Season, 7 for Week, 31 for Month, 32000 for Absolute; any other mode counts as Season.
int32_t DayCount(const Engine& e);
int32_t DayCountFor(int32_t calendarMode);
// The day number the calendar gives for a local date and time.
int32_t TodayFor(const LocalDateTime& now, int32_t calendarMode);
// The local date and time from the backend (the epoch when there is none).
LocalDateTime LocalNow(Engine& e);

void SelectDayAndRestartClock(Engine& e);
void AdvanceClock(Engine& e);

}  // namespace fp
