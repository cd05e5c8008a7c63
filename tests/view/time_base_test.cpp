// The calendar's day numbers, the clock's restart and advance, and the scene placement.
#include <gtest/gtest.h>

#include <ctime>

#include "core/engine.h"
#include "core/time_base.h"
#include "platform/headless/headless_backend.h"
#include "view/animation_window.h"

namespace fp {
namespace {

// Each call builds its own headless backend and reads its virtual clock once, so the result
// depends on the arguments and not on the machine's date or zone. The default zone UTC0 has no
// summer time; a test that needs the shift passes a POSIX rule string.
LocalDateTime At(int32_t y, int32_t m, int32_t d, int32_t hh, int32_t mm, const char* tz = "UTC0") {
  HeadlessBackend::Options o;
  o.year = y;
  o.month = m;
  o.day = d;
  o.hour = hh;
  o.minute = mm;
  o.timeZone = tz;
  HeadlessBackend b(o);
  return b.LocalNow();
}

// timegm reads the fields as UTC, so the host's zone cannot move the result, and midnight makes
// the division exact: 24 December 2026 gives 20811.
int32_t DaysSince1970(int32_t y, int32_t m, int32_t d) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  return static_cast<int32_t>(timegm(&tm) / 86400);
}

TEST(Calendar, TodayForEachMode) {
  struct Case {
    const char* name;
    int32_t y, m, d;
    int32_t mode;
    int32_t today;
  };
  // Season numbering runs on from December into January: 24 January is 31 + 24 = 55. From 25
  // January on, and in the other months, the day of the month counts but is capped at 24, so 28
  // February gives 24 while 10 March gives 10.
  const Case cases[] = {
      {"season: 1 December", 2026, 12, 1, Season, 1},
      {"season: 31 December", 2026, 12, 31, Season, 31},
      {"season: 1 January", 2027, 1, 1, Season, 32},
      {"season: 24 January", 2027, 1, 24, Season, 55},
      {"season: 25 January stays on 24", 2027, 1, 25, Season, 24},
      {"season: 31 January stays on 24", 2027, 1, 31, Season, 24},
      {"season: 10 March", 2027, 3, 10, Season, 10},
      {"season: 28 February stays on 24", 2027, 2, 28, Season, 24},
      {"season: 30 November stays on 24", 2026, 11, 30, Season, 24},
      {"week: Monday", 2026, 12, 21, Week, 1},
      {"week: Saturday", 2026, 12, 26, Week, 6},
      {"week: Sunday", 2026, 12, 27, Week, 7},
      {"month: day of the month", 2027, 1, 25, Month, 25},
      {"unknown mode counts the day of the month", 2027, 1, 25, 9, 25},
      {"absolute", 2026, 12, 24, Absolute, DaysSince1970(2026, 12, 24)},
  };
  for (const Case& c : cases) {
    // A failed EXPECT does not end the loop, so the trace is what tells which row failed.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TodayFor(At(c.y, c.m, c.d, 12, 0), c.mode), c.today);
  }
}

TEST(Calendar, DayCounts) {
  EXPECT_EQ(DayCountFor(Season), 62);
  EXPECT_EQ(DayCountFor(Week), 7);
  EXPECT_EQ(DayCountFor(Month), 31);
  EXPECT_EQ(DayCountFor(Absolute), 32000);
  // Values outside the four modes get the Season count here, whereas TodayFor treats an unknown
  // mode as the day of the month.
  EXPECT_EQ(DayCountFor(4), 62);
  EXPECT_EQ(DayCountFor(-1), 62);
}

TEST(Calendar, AbsoluteCountsStandardTimeSoTheDayChangesAtOneDuringSummerTime) {
  const char* cet = "CET-1CEST,M3.5.0,M10.5.0/3";
  struct Case {
    const char* name;
    int32_t m, d, hh, mm;
    int32_t today;
  };
  // The expected day is that of the local time less the summer-time shift. In 2026 the rule
  // switches on 29 March, so 30 March 00:30 counts as 29 March 23:30, while 28 March 23:30 is
  // still standard time and keeps its date.
  const Case cases[] = {
      {"summer 00:30 is still yesterday", 7, 1, 0, 30, DaysSince1970(2026, 6, 30)},
      {"summer 00:59", 7, 1, 0, 59, DaysSince1970(2026, 6, 30)},
      {"summer 01:00 is today", 7, 1, 1, 0, DaysSince1970(2026, 7, 1)},
      {"winter 00:00 is today", 1, 15, 0, 0, DaysSince1970(2026, 1, 15)},
      {"winter 23:59", 1, 15, 23, 59, DaysSince1970(2026, 1, 15)},
      {"last winter evening before the change", 3, 28, 23, 30, DaysSince1970(2026, 3, 28)},
      {"first summer night after the change", 3, 30, 0, 30, DaysSince1970(2026, 3, 29)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalDateTime now = At(2026, c.m, c.d, c.hh, c.mm, cet);
    EXPECT_EQ(TodayFor(now, Absolute), c.today);
  }
  LocalDateTime summer = At(2026, 7, 1, 12, 0, cet);
  EXPECT_TRUE(summer.isDst);
  EXPECT_EQ(summer.dstShiftSeconds, 3600);
  // The offset already includes the shift: 3600 for the zone plus 3600 for summer time.
  EXPECT_EQ(summer.utcOffsetSeconds, 7200);
}

class ClockTest : public ::testing::Test {
 protected:
  // Call this before any clock function: the engine holds only a plain pointer to the backend,
  // which the fixture owns. The date is fixed at 24 December 2026, so tests choose just the time
  // of day.
  void Start(int32_t hh, int32_t mm, int32_t ss) {
    HeadlessBackend::Options o;
    o.year = 2026;
    o.month = 12;
    o.day = 24;
    o.hour = hh;
    o.minute = mm;
    o.second = ss;
    backend = std::make_unique<HeadlessBackend>(o);
    e.backend = backend.get();
  }
  Engine e;
  std::unique_ptr<HeadlessBackend> backend;
};

TEST_F(ClockTest, RealTimeRestartsAtTheWallClockAndRequestsADayChangeAfterMidnight) {
  Start(23, 59, 59);
  e.app.runMode = Saver;
  e.view.CurrentDay = 3;  // the saver always takes today
  SelectDayAndRestartClock(e);
  EXPECT_EQ(e.view.CurrentDay, 24);
  EXPECT_EQ(e.view.Today, 24);
  EXPECT_EQ(e.view.SceneStartSeconds, 86399);
  EXPECT_EQ(e.view.RealStartSeconds, 86399);
  EXPECT_EQ(e.view.StartHour, 23);
  EXPECT_EQ(e.view.TrueSaverMark, 86399);
  // No virtual time has passed yet, so this shows that the last second of the day alone does not
  // request a change.
  AdvanceClock(e);
  EXPECT_FALSE(e.view.DayChangeRequested);
  // One second wraps the wall clock from 86399 to 0. SceneSeconds is the clock less the scene
  // start, hence -86399 rather than 1.
  backend->Advance(1000);
  AdvanceClock(e);
  EXPECT_EQ(e.view.ClockSeconds, 0);
  EXPECT_EQ(e.view.SceneSeconds, -86399);
  EXPECT_TRUE(e.view.DayChangeRequested);
}

TEST_F(ClockTest, TestModeKeepsItsDayAndRunsOnTestTime) {
  Start(10, 0, 0);
  e.app.runMode = fp::Test;
  e.app.testChoice.realTime = false;
  e.app.testChoice.hours = 18;
  e.app.testChoice.minutes = 30;
  // A nonzero day is kept even though it differs from today's 24.
  e.view.CurrentDay = 40;
  SelectDayAndRestartClock(e);
  EXPECT_EQ(e.view.CurrentDay, 40);
  EXPECT_EQ(e.view.StartHour, 18);
  EXPECT_EQ(e.view.SceneStartSeconds, (18 * 60 + 30) * 60);
  EXPECT_EQ(e.view.RealStartSeconds, 36000);
  // 90 virtual seconds are added to the chosen 18:30, so the clock goes from 66600 to 66690, while
  // RealStartSeconds stays on the wall clock's 10:00.
  backend->Advance(90000);
  AdvanceClock(e);
  EXPECT_EQ(e.view.ClockSeconds, (18 * 60 + 30) * 60 + 90);
  EXPECT_EQ(e.view.SceneSeconds, 90);
  EXPECT_FALSE(e.view.DayChangeRequested);
  // Day 0 takes today in test mode too.
  e.view.CurrentDay = 0;
  SelectDayAndRestartClock(e);
  EXPECT_EQ(e.view.CurrentDay, 24);
}

// The test clock counts the real time elapsed since the scene start, also when the wall clock
// passes midnight or is put back an hour at the end of summer time meanwhile: it neither jumps
// back a day (every item waiting for a time of day would wait a day longer) nor stands still.
TEST(TestClock, CountsOnAcrossTheRealMidnightAndTheEndOfSummerTime) {
  struct Case {
    const char* name;
    int32_t m, d, hh, mm;
    const char* tz;
    uint32_t advanceMs;
    int32_t clock;
    bool dayChange;
  };
  const char* cet = "CET-1CEST,M3.5.0,M10.5.0/3";
  // The test clock starts at 18:00, or 64800. Six hours bring it to 86400, which is not wrapped to
  // 0 and requests the day change; crossing the real midnight does not. On 25 October two real
  // hours after 01:30 the wall clock reads only 02:30, yet the test clock must reach 20:00.
  const Case cases[] = {
      {"four hours across midnight", 12, 24, 22, 0, "UTC0", 4 * 3600000u, 22 * 3600, false},
      {"one second past midnight", 12, 24, 23, 59, "UTC0", 61000, 18 * 3600 + 61, false},
      {"on past the test day's end", 12, 24, 20, 0, "UTC0", 6 * 3600000u, 24 * 3600, true},
      {"summer time ends meanwhile", 10, 25, 1, 30, cet, 2 * 3600000u, 20 * 3600, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessBackend::Options o;
    o.year = 2026;
    o.month = c.m;
    o.day = c.d;
    o.hour = c.hh;
    o.minute = c.mm;
    o.timeZone = c.tz;
    HeadlessBackend backend(o);
    Engine e;
    e.backend = &backend;
    e.app.runMode = fp::Test;
    e.app.testChoice.realTime = false;
    // The minutes keep their default, and the expected clocks count on that being 0.
    e.app.testChoice.hours = 18;
    e.view.CurrentDay = 31;
    SelectDayAndRestartClock(e);
    backend.Advance(c.advanceMs);
    AdvanceClock(e);
    EXPECT_EQ(e.view.ClockSeconds, c.clock);
    EXPECT_EQ(e.view.SceneSeconds, c.clock - 18 * 3600);
    EXPECT_EQ(e.view.DayChangeRequested, c.dayChange);
  }
}

TEST(ScenePlacement, GravityCropsALargeSceneAndASmallOneIsCentred) {
  struct Case {
    const char* name;
    int32_t sceneW, sceneH, gravity;
    int32_t x, y;
    bool covers;
  };
  // Each axis is placed separately: where the scene exceeds the screen, gravity picks the crop,
  // otherwise it is centred. So 800 x 400 keeps x at 0 by gravity but gets y = (480 - 400) / 2 =
  // 40. For 641, half of -1 must give 0, not -1. The covering flag is expected only where both
  // sides exceed the screen; the 640 x 480 fallback does not count.
  const Case cases[] = {
      {"gravity 0: left edge, bottom edges aligned", 800, 600, 0, 0, -120, true},
      {"gravity 10", 800, 600, 10, -108, -24, true},
      {"gravity 11", 800, 600, 11, -50, -43, true},
      {"gravity 5: centred", 800, 600, 5, -80, -60, true},
      {"gravity 2: left edge, centred vertically", 800, 600, 2, 0, -60, true},
      {"smaller scene is centred", 400, 300, 0, 120, 90, false},
      {"wider only", 800, 400, 0, 0, 40, false},
      {"one pixel wider truncates toward zero", 641, 600, 5, 0, -60, true},
      {"no size and no backdrop: 640 x 480", 0, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    e.app.ScreenWidth = 640;
    e.app.ScreenHeight = 480;
    e.view.SceneWidth = c.sceneW;
    e.view.SceneHeight = c.sceneH;
    e.view.Gravity = c.gravity;
    PlaceScene(e);
    EXPECT_EQ(e.view.SceneOffsetX, c.x);
    EXPECT_EQ(e.view.SceneOffsetY, c.y);
    EXPECT_EQ(e.view.SceneCoversScreen, c.covers);
    // The fallback size must also be written back to the view, not just used for the offsets.
    if (c.sceneW == 0) {
      EXPECT_EQ(e.view.SceneWidth, 640);
      EXPECT_EQ(e.view.SceneHeight, 480);
    }
  }
}

}  // namespace
}  // namespace fp
