// The calendar verbs: days (the calendar mode), day and date (day sections).
#include "script/calendar.h"

#include "core/engine.h"
#include "core/time_base.h"
#include "platform/backend.h"
#include "platform/text.h"
#include "script/field_readers.h"
#include "script/outside.h"
#include "script/scene_door.h"
#include "script/verbs.h"

namespace fp {

namespace {

// C++ division cuts towards zero, while these two round down, so months below 1 carry properly: -1
// by 12 gives quotient -1 and remainder 11, not 0 and -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

// Days from 1 January 1970 to the first of the month (proleptic Gregorian calendar), with the
// month carried into the year when it lies outside 1..12.
int64_t DaysToMonthStart(int64_t year, int64_t month) {
  year += FloorDiv(month - 1, 12);
  month = FloorMod(month - 1, 12) + 1;
  // The year is counted from March, which puts the leap day at its very end; January and February
  // therefore belong to the year before.
  const int64_t y = month <= 2 ? year - 1 : year;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t mp = (month + 9) % 12;
  // Days from 1 March to the first of the month, with March as 0: April (1) gives 155 / 5 = 31 and
  // May (2) gives 308 / 5 = 61.
  const int64_t doy = (153 * mp + 2) / 5;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days; 719468 moves the zero from 1 March of year 0 to 1 January 1970.
  return era * 146097 + doe - 719468;
}

int64_t DaysOfDate(int64_t day, int64_t month, int64_t year) {
  return DaysToMonthStart(year, month) + day - 1;
}

constexpr const char* kWeekdayNames[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

// The character before the cursor is not the line's newline: the line goes on.
bool LineGoesOn(const Engine& e) {
  // ReadToken also passes the separators after a token, newline included, so after the last token
  // of a line the newline stands just before the cursor.
  const std::string& s = ShownLine(e);
  const std::size_t c = e.script.cursor;
  return c > 0 && c <= s.size() && s[c - 1] != '\n';
}

void ResetActiveDays(Engine& e) {
  e.script.ActiveDaysFirst = e.script.ActiveDaysLast = e.view.CurrentDay;
}

bool DayOutOfRange(const Engine& e, int32_t day) {
  if (day < 1) return true;
  return e.view.CalendarMode != Season && day > DayCountFor(e.view.CalendarMode);
}

}  // namespace

int32_t DateToDayNumber(int32_t day, int32_t month, int32_t year) {
  const int64_t days = DaysOfDate(day, month, year);
  const int64_t seconds = days * 86400;
  // Day 24855 is the last whose seconds fit. 1 January 1970 is day 0 as well, so a result of 0
  // does not tell it from a date outside the range.
  if (days < 0 || seconds > INT32_MAX) return 0;
  return static_cast<int32_t>(days);
}

bool ParseCalendarDate(std::string_view field, int32_t& dayNumber) {
  if (field.size() < 6 || field[2] != '/' || field[5] != '/') return false;
  const int32_t day = ScriptInteger(field);
  const int32_t month = ScriptInteger(field.substr(3));
  const int32_t year = ScriptInteger(field.substr(6));
  dayNumber = DateToDayNumber(day, month, year);
  return true;
}

int32_t Weekday(Engine& e, int32_t d) {
  switch (e.view.CalendarMode) {
    case Week:
      // Week days run from 1 for Monday to 7 for Sunday.
      return d == 7 ? 0 : d;
    case Absolute:
      // Day 0, 1 January 1970, was a Thursday, hence the 4; day 1 gives 5, a Friday.
      return static_cast<int32_t>(FloorMod(4 + int64_t(d), 7));
    default:
      break;
  }
  const LocalDateTime now = LocalNow(e);
  int64_t year = now.year, month = now.month, day = d;
  // Season days run on past 31 into January: day 32 is 1 January, of the next year unless the
  // clock already shows January.
  if (e.view.CalendarMode == Season && d > 31) {
    day = d - 31;
    if (month != 1) ++year;
    month = 1;
  }
  return static_cast<int32_t>(FloorMod(DaysOfDate(day, month, year) + 4, 7));
}

bool VerbDays(VerbCall& c) {
  Engine& e = c.e;
  int32_t mode = 0;
  if (!ReadInteger(e, mode)) return false;
  c.scene.SetCalendarMode(mode);
  if (e.view.StartDay == 0) c.scene.ResetCurrentDay();
  c.scene.RestartDay();
  // ResetActiveDays copies CurrentDay, so it must follow the calls that may change the day.
  ResetActiveDays(e);
  return true;
}

bool VerbDay(VerbCall& c) {
  Engine& e = c.e;
  ScriptState& st = e.script;
  ResetActiveDays(e);
  if (!MoreOnLine(e)) return true;
  std::string field;
  if (!ReadToken(e, field)) return false;
  if (!field.empty() &&
      ((field[0] >= 'a' && field[0] <= 'z') || (field[0] >= 'A' && field[0] <= 'Z'))) {
    const int32_t w = Weekday(e, e.view.CurrentDay);
    if (w < 0 || w > 6) {
      SetScriptError(e, "invalid first day.");
      return false;
    }
    // On another weekday the range becomes empty: on day 5 it is 6 to 5, so DayInRange fails and
    // item lines are ignored until the range changes. A word that is not one of the seven short
    // names does the same.
    if (!EqualNoCase(field.c_str(), kWeekdayNames[w])) st.ActiveDaysFirst = e.view.CurrentDay + 1;
    return true;
  }
  const int32_t first = ScriptInteger(field);
  st.ActiveDaysFirst = st.ActiveDaysLast = first;
  if (DayOutOfRange(e, first)) {
    SetScriptError(e, "invalid first day.");
    return false;
  }
  if (LineGoesOn(e)) {
    int32_t last = 0;
    if (!ReadInteger(e, last)) return false;
    st.ActiveDaysLast = last;
    if (DayOutOfRange(e, last)) {
      SetScriptError(e, "invalid second day.");
      return false;
    }
  }
  return true;
}

bool VerbDate(VerbCall& c) {
  Engine& e = c.e;
  ScriptState& st = e.script;
  ResetActiveDays(e);
  if (!MoreOnLine(e)) return true;
  std::string field;
  if (!ReadToken(e, field)) return false;
  int32_t day = 0;
  // The parser checks the slashes alone; a date outside the range passes as day 0.
  if (!ParseCalendarDate(field, day)) {
    SetScriptError(e, "invalid calendar date");
    return false;
  }
  st.ActiveDaysFirst = st.ActiveDaysLast = day;
  if (LineGoesOn(e)) {
    if (!ReadToken(e, field)) return false;
    if (!ParseCalendarDate(field, day)) {
      SetScriptError(e, "invalid calendar date");
      return false;
    }
    st.ActiveDaysLast = day;
  }
  return true;
}

}  // namespace fp
