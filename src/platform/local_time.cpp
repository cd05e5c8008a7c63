/*
 * Splits a moment into local calendar fields with localtime_r and derives the UTC and
 * daylight-saving offsets from the same answer.
 */
#include "platform/local_time.h"

namespace fp {

LocalDateTime LocalDateTimeAt(std::time_t t, int32_t millisecond) {
  std::tm tm{};
  localtime_r(&t, &tm);
  LocalDateTime out;
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec;
  out.weekday = tm.tm_wday;
  out.yearDay = tm.tm_yday;
  out.isDst = tm.tm_isdst > 0;
  out.utcOffsetSeconds = static_cast<int32_t>(tm.tm_gmtoff);
  // The C library's `timezone` is the standard offset west of UTC.
  out.dstShiftSeconds = out.isDst ? static_cast<int32_t>(tm.tm_gmtoff + timezone) : 0;
  // Daylight time that equals the zone's `timezone` offset computes as 0 here; one hour is then
  // assumed.
  if (out.isDst && out.dstShiftSeconds == 0) out.dstShiftSeconds = 3600;
  out.epochSeconds = static_cast<int64_t>(t);
  out.millisecond = millisecond;
  return out;
}

}  // namespace fp
