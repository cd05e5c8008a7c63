#pragma once
// The day calendar: day numbers of dates and weekdays of day numbers.
#include <cstdint>
#include <string_view>

namespace fp {

struct Engine;

// Days from 1 January 1970 to the date; day and month beyond their range carry over. A date
// outside the 32-bit signed seconds from 1970 (before 1970, or after 19 January 2038) gives 0.
int32_t DateToDayNumber(int32_t day, int32_t month, int32_t year);
// A "dd/mm/yyyy" field; false when the third and sixth characters are not "/".
bool ParseCalendarDate(std::string_view field, int32_t& dayNumber);
// 0 (Sunday) to 6 (Saturday) for day d of the calendar in force.
int32_t Weekday(Engine& e, int32_t d);

}  // namespace fp
