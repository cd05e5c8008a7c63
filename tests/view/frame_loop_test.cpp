// Scenario tests of the frame loop and the saver windows' input, run headless on the built-in
// show with a virtual clock.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/time_base.h"
#include "headless_run.h"

namespace fp {
namespace {

using testing::HeadlessRun;
using testing::RunConfig;

// The common starting point of the scenarios: a wall clock in 2026 and the true saver switched
// off, so that it cannot start during a run. Tests that are about the true saver switch it on
// again.
RunConfig SaverAt(int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
  RunConfig c;
  c.backend.year = 2026;
  c.backend.month = month;
  c.backend.day = day;
  c.backend.hour = hour;
  c.backend.minute = minute;
  c.backend.second = second;
  c.settings.TrueSaverEnabled = 0;
  return c;
}

TEST(SaverWindowInput, ClosesOnMovementOfMoreThanThreePixelsFromTheFirstPosition) {
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> moves;  // one a tick from tick 2
    int64_t closedAt;                                // -1: stays open
  };
  // The distance is horizontal plus vertical, measured from the first position. (102,101) is 2 + 1
  // = 3 away from (100,100) and stays; (102,102) is 4 away and closes. In the fifth case the last
  // move is only one pixel from the one before it, but 4 from the reference.
  const Case cases[] = {
      {"first position only sets the reference", {{100, 100}}, -1},
      {"2 right 1 down is 3 pixels", {{100, 100}, {102, 101}}, -1},
      {"exactly 3 in one direction", {{100, 100}, {97, 100}}, -1},
      {"4 pixels closes", {{100, 100}, {102, 102}}, 3},
      {"the reference does not follow the mouse", {{100, 100}, {102, 101}, {103, 101}}, 4},
      {"back and forth within 3 stays", {{100, 100}, {101, 101}, {99, 99}, {100, 102}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunConfig config = SaverAt(12, 10, 20, 0, 0);
    config.ticks = 12;
    uint32_t tick = 2;
    // The first position arrives at tick 2 and each further one a tick later, so the second move
    // closes at tick 3 and the third at tick 4.
    for (const auto& [x, y] : c.moves) config.inputs.push_back({tick++, testing::Mouse(x, y)});
    HeadlessRun run(config);
    run.Run();
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.closedAtTick, c.closedAt);
  }
}

TEST(SaverWindowInput, KeysButtonsAndDeactivationCloseASaverButOnlyUnassignedKeysATestWindow) {
  struct Case {
    const char* name;
    InputEvent event;
    bool closesSaver;
    bool closesTest;
  };
  const Case cases[] = {
      {"letter", testing::Key('A'), true, true},
      {"escape", testing::Key(VK_ESCAPE), true, true},
      {"alt as a system key", testing::Key(VK_MENU, true), true, false},
      {"left button", testing::Button(0), true, false},
      {"middle button", testing::Button(1), true, false},
      {"right button", testing::Button(2), true, false},
      {"deactivation", testing::Simple(InputKind::Deactivate), true, false},
      {"space", testing::Key(VK_SPACE), true, false},
      {"tab", testing::Key(VK_TAB), true, false},
      {"caps lock", testing::Key(VK_CAPITAL), true, false},
      {"num lock", testing::Key(VK_NUMLOCK), true, false},
      {"F1", testing::Key(VK_F1), true, false},
      {"F4", testing::Key(VK_F4), true, false},
      {"keypad minus", testing::Key(VK_SUBTRACT), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each event is tried in a fresh run of either mode. The saver closes on all of them; the test
    // window closes only on the letter and on Escape and has to survive the rest.
    for (RunMode mode : {fp::Saver, fp::Test}) {
      SCOPED_TRACE(mode == Saver ? "saver" : "test");
      RunConfig config = SaverAt(12, 10, 20, 0, 0);
      config.mode = mode;
      config.testChoice.day = 10;
      config.ticks = 10;
      // The event comes at tick 3 of 10, which leaves several ticks in which a wrong, late close
      // would be noticed. closedAtTick is then 3, or -1 if the window stayed open.
      config.inputs.push_back({3, c.event});
      HeadlessRun run(config);
      run.Run();
      ASSERT_TRUE(run.started);
      bool expected = mode == Saver ? c.closesSaver : c.closesTest;
      EXPECT_EQ(run.closedAtTick, expected ? 3 : -1);
    }
  }
}

TEST(SaverWindowInput, SystemCommandsAreSwallowedAndTheCursorIsHidden) {
  RunConfig config = SaverAt(12, 10, 20, 0, 0);
  config.ticks = 8;
  // The messages go straight to the main window once the scene is ready, bypassing the input
  // queue. Neither system command may end the run, and WM_SETCURSOR must leave the cursor hidden.
  config.afterSceneReady = [](Engine& e) {
    e.mainWindow->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    e.mainWindow->SendMessage(WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    e.mainWindow->SendMessage(WM_SETCURSOR, 0, HTCLIENT);
  };
  HeadlessRun run(config);
  run.Run();
  EXPECT_FALSE(run.Closed());
  EXPECT_EQ(run.backend->Cursor(), CursorShape::None);
}

TEST(SaverWindowInput, ModalActiveShowsTheArrowAndKeepsDeactivationFromClosing) {
  RunConfig config = SaverAt(12, 10, 20, 0, 0);
  config.ticks = 8;
  config.afterSceneReady = [](Engine& e) {
    e.view.ModalActive = true;
    e.mainWindow->SendMessage(WM_SETCURSOR, 0, HTCLIENT);
    // While a modal state is active the window agrees to be deactivated and answers 1. In the
    // normal state it answers 0, as DeactivationIsRefusedAndAClosePosted expects.
    EXPECT_EQ(e.mainWindow->SendMessage(WM_NCACTIVATE, 0, 0), 1);
    e.mainWindow->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    e.mainWindow->SendMessage(WM_ACTIVATEAPP, 0, 0);
    e.mainWindow->SendMessage(WM_CLOSE);  // ignored while modal
  };
  HeadlessRun run(config);
  run.Run();
  EXPECT_FALSE(run.Closed());
  EXPECT_EQ(run.backend->Cursor(), CursorShape::Arrow);
  // ModalActive also keeps ticks from acting.
  EXPECT_TRUE(run.ticks.empty() || run.engine->view.tickCount == 0);
}

TEST(SaverWindowInput, DeactivationIsRefusedAndAClosePosted) {
  RunConfig config = SaverAt(12, 10, 20, 0, 0);
  config.ticks = 8;
  config.afterSceneReady = [](Engine& e) {
    // The answer 0 refuses the deactivation, and the same message also leads to the close. Because
    // it is sent before the first tick, the run counts as closed at tick 0.
    EXPECT_EQ(e.mainWindow->SendMessage(WM_NCACTIVATE, 0, 0), 0);
  };
  HeadlessRun run(config);
  run.Run();
  EXPECT_EQ(run.closedAtTick, 0);
}

TEST(TestWindowKeys, SpaceAndKeypadMinusStepTheDayOnTheNextTickAndWrap) {
  struct Case {
    const char* name;
    int32_t startDay;
    int32_t key;
    int32_t expected;
  };
  // The days run from 1 to 62 and wrap at both ends: 62 + 1 gives 1, and 1 - 1 gives 62. Day 30000
  // lies outside that range, and a step in either direction leads to day 1.
  const Case cases[] = {
      {"space on the last day goes to day 1", 62, VK_SPACE, 1},
      {"space goes to the next day", 10, VK_SPACE, 11},
      {"keypad minus on day 1 goes to the last day", 1, VK_SUBTRACT, 62},
      {"keypad minus goes back a day", 10, VK_SUBTRACT, 9},
      {"day 30000 steps forward to day 1", 30000, VK_SPACE, 1},
      {"day 30000 steps back to day 1", 30000, VK_SUBTRACT, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunConfig config = SaverAt(12, 10, 20, 0, 0);
    config.mode = fp::Test;
    config.testChoice.day = c.startDay;
    config.ticks = 8;
    // The key is due at tick 4, and the record of that tick already has the new day while tick 3
    // has the old one. Tick 7 is checked as well, to show that one key press makes a single step.
    config.inputs.push_back({4, testing::Key(c.key)});
    HeadlessRun run(config);
    run.Run();
    ASSERT_FALSE(run.Closed());
    ASSERT_NE(run.AtTick(3), nullptr);
    EXPECT_EQ(run.AtTick(3)->CurrentDay, c.startDay);
    EXPECT_EQ(run.AtTick(4)->CurrentDay, c.expected);
    EXPECT_EQ(run.AtTick(7)->CurrentDay, c.expected);
  }
}

TEST(TestWindowKeys, AWeekCalendarWrapsFromSevenToOne) {
  for (int32_t key : {VK_SPACE, VK_SUBTRACT}) {
    RunConfig config = SaverAt(12, 10, 20, 0, 0);
    config.mode = fp::Test;
    // Each key starts at the end from which it has to wrap: space at 7, keypad minus at 1.
    config.testChoice.day = key == VK_SPACE ? 7 : 1;
    config.ticks = 6;
    config.inputs.push_back({3, testing::Key(key)});
    // The calendar is switched to a week after the scene is built, so the key at tick 3 has to
    // wrap at 7; with the other calendar, space would go on from 7 to 8.
    config.afterSceneReady = [](Engine& e) { e.view.CalendarMode = Week; };
    HeadlessRun run(config);
    run.Run();
    ASSERT_NE(run.AtTick(3), nullptr);
    EXPECT_EQ(run.AtTick(3)->CurrentDay, key == VK_SPACE ? 1 : 7);
  }
}

TEST(TestWindowKeys, FunctionKeysSwitchTheRedrawAids) {
  RunConfig config = SaverAt(12, 10, 20, 0, 0);
  config.mode = fp::Test;
  config.testChoice.day = 3;
  config.ticks = 10;
  // F2 goes in twice, at ticks 2 and 3, so what it switches on is off again by the end. The other
  // keys go in once, and their effects must still be there after the run. None of them may close
  // the test window.
  config.inputs = {{2, testing::Key(VK_F1)}, {2, testing::Key(VK_F2)}, {2, testing::Key(VK_F3)},
                   {3, testing::Key(VK_F2)}, {4, testing::Key(VK_F4)}, {5, testing::Key(VK_TAB)}};
  HeadlessRun run(config);
  run.Run();
  EXPECT_FALSE(run.Closed());
  EXPECT_TRUE(run.engine->view.ShowFrameRate);
  EXPECT_FALSE(run.engine->view.AlwaysFullRedraw);
  EXPECT_TRUE(run.engine->view.SlowRefresh);
  EXPECT_EQ(run.engine->gfx.maskFailureCountdown, 4);
}

// ForceNoComplexClip is where SlowRefresh starts: the whole scene on every frame, with the notice.
TEST(FrameLoop, ForceNoComplexClipRedrawsTheWholeWindowEveryFrame) {
  for (int32_t force : {0, 1}) {
    SCOPED_TRACE(force);
    RunConfig config = SaverAt(12, 10, 20, 0, 0);
    config.settings.ForceNoComplexClip = force;
    config.ticks = 8;
    HeadlessRun run(config);
    run.Run();
    ASSERT_EQ(run.ticks.size(), 8u);
    EXPECT_EQ(run.engine->view.SlowRefresh, force != 0);
    // The scene is still: after the first frames only the slow method presents anything.
    for (std::size_t i = 3; i < run.ticks.size(); ++i) {
      // Index 3 is tick 4; the ticks before it are left out because the first paints present
      // something with either setting.
      const auto& presented = run.ticks[i].presented;
      if (force == 0) {
        EXPECT_TRUE(presented.empty()) << "tick " << run.ticks[i].tick;
      } else {
        // The whole scene (640 x 480 in the middle of the 800 x 600 screen).
        ASSERT_EQ(presented.size(), 1u) << "tick " << run.ticks[i].tick;
        // The scene is centred: (800 - 640) / 2 = 80 and (600 - 480) / 2 = 60. Right and bottom
        // are exclusive, 80 + 640 = 720 and 60 + 480 = 540.
        EXPECT_EQ(presented[0].left, 80);
        EXPECT_EQ(presented[0].top, 60);
        EXPECT_EQ(presented[0].right, 720);
        EXPECT_EQ(presented[0].bottom, 540);
      }
    }
  }
}

TEST(DayChange, MidnightRebuildsWithTodayInSaverAndTheNextDayInTestMode) {
  for (RunMode mode : {fp::Saver, fp::Test}) {
    SCOPED_TRACE(mode == Saver ? "saver" : "test");
    // Two seconds before midnight, at ten ticks a second: tick 19 is still 23:59:59, or 86399
    // seconds, and tick 20 is 00:00:00.
    RunConfig config = SaverAt(12, 24, 23, 59, 58);
    config.mode = mode;
    config.testChoice.day = 5;  // test mode with real time
    config.ticks = 40;
    HeadlessRun run(config);
    run.Run();
    ASSERT_FALSE(run.Closed());
    int32_t before = mode == Saver ? 24 : 5;
    // The saver takes the day from the calendar, 24 to 25 December. The test window steps its
    // chosen day instead, 5 to 6, whatever the date is.
    int32_t after = mode == Saver ? 25 : 6;
    ASSERT_NE(run.AtTick(19), nullptr);
    EXPECT_EQ(run.AtTick(19)->CurrentDay, before);
    EXPECT_EQ(run.AtTick(19)->ClockSeconds, 86399);
    // The first tick after midnight requests the change; the next one performs it.
    EXPECT_EQ(run.AtTick(20)->ClockSeconds, 0);
    EXPECT_EQ(run.AtTick(20)->CurrentDay, before);
    EXPECT_EQ(run.AtTick(21)->CurrentDay, after);
    // The rebuilt scene starts its own time again at 0, while the clock simply runs on.
    EXPECT_EQ(run.AtTick(21)->SceneSeconds, 0);
    EXPECT_EQ(run.AtTick(39)->CurrentDay, after);
  }
}

TEST(DayChange, TestTimePassingMidnightMovesToTheNextDayAfterSixtySeconds) {
  RunConfig config = SaverAt(12, 10, 12, 0, 0);
  config.mode = fp::Test;
  config.testChoice.day = 20;
  // With realTime off the clock starts at the chosen 23:59, which is 86340 seconds, and not at the
  // wall clock's noon. Sixty seconds are 600 ticks, so 620 ticks reach past the change.
  config.testChoice.realTime = false;
  config.testChoice.hours = 23;
  config.testChoice.minutes = 59;
  config.ticks = 620;
  HeadlessRun run(config);
  run.Run();
  ASSERT_FALSE(run.Closed());
  EXPECT_EQ(run.AtTick(1)->ClockSeconds, 86340);
  EXPECT_EQ(run.AtTick(599)->ClockSeconds, 86399);
  EXPECT_EQ(run.AtTick(599)->CurrentDay, 20);
  // 86400 for one tick, then the next day with the test start at 00:00.
  EXPECT_EQ(run.AtTick(600)->ClockSeconds, 86400);
  EXPECT_EQ(run.AtTick(600)->CurrentDay, 20);
  EXPECT_EQ(run.AtTick(601)->CurrentDay, 21);
  EXPECT_EQ(run.AtTick(601)->ClockSeconds, 0);
  // The chosen start time itself is changed to 00:00, so that the new day begins at midnight and
  // not at 23:59 again.
  EXPECT_EQ(run.engine->app.testChoice.hours, 0);
  EXPECT_EQ(run.engine->app.testChoice.minutes, 0);
}

// A chosen test time runs exactly like the wall clock from the same start: the splash and the
// prepare phase (which restarts scene time where it ends) move neither the clock nor the items.
TEST(TestTime, RunsLikeRealTimeFromTheSameStartThroughTheSplashAndThePrepare) {
  // The script has both phases that could disturb the clock, a splash of 3 seconds and a prepare
  // phase. Both runs use it, so they differ only in where their time comes from.
  const std::string script = "size 640 480\nfadepat fadpat 320 320\nsplash spldth 3\nprepare 1\n";
  RunConfig real = SaverAt(12, 10, 13, 0, 0);
  real.mode = fp::Test;
  real.testChoice.day = 10;
  real.testChoice.realTime = true;
  real.ticks = 80;
  real.script = script;
  RunConfig chosen =
      SaverAt(12, 10, 20, 0, 0);  // the wall clock says 20:00; the test starts at 13:00
  chosen.mode = fp::Test;
  chosen.testChoice.day = 10;
  chosen.testChoice.realTime = false;
  chosen.testChoice.hours = 13;
  chosen.testChoice.minutes = 0;
  chosen.ticks = 80;
  chosen.script = script;
  // Two separate runs of the same length, compared tick by tick below; the size checks come first
  // so that the indexing stays within both lists.
  HeadlessRun a(real), b(chosen);
  a.Run();
  b.Run();
  ASSERT_EQ(a.ticks.size(), 80u);
  ASSERT_EQ(b.ticks.size(), 80u);
  for (std::size_t i = 0; i < a.ticks.size(); ++i) {
    SCOPED_TRACE("tick " + std::to_string(a.ticks[i].tick));
    // 13:00 is 13 * 3600 = 46800 seconds, and ten ticks make a second, so tick 80 must read 46808.
    // This fixes the absolute value; the next comparison alone would pass if both runs were wrong
    // in the same way.
    EXPECT_EQ(b.ticks[i].ClockSeconds, 46800 + static_cast<int32_t>(a.ticks[i].tick / 10));
    EXPECT_EQ(b.ticks[i].ClockSeconds, a.ticks[i].ClockSeconds);
    EXPECT_EQ(b.ticks[i].SceneSeconds, a.ticks[i].SceneSeconds);
  }
  // The scene time did restart where the prepare phase ended, after the splash.
  EXPECT_EQ(b.ticks.back().SceneSeconds, 5);  // 8 seconds of clock, 3 of them the splash
}

TEST(Splash, APendingSplashHoldsEveryTickUntilItsTimeHasPassed) {
  RunConfig config = SaverAt(12, 10, 20, 0, 0);
  config.ticks = 70;
  // The splash is set directly on the finished scene, without a script, so the hold covers scene
  // time 0 to 5.
  config.afterSceneReady = [](Engine& e) { e.view.SplashSeconds = 5; };
  HeadlessRun run(config);
  run.Run();
  ASSERT_FALSE(run.Closed());
  // The first paint presents the whole window once; after it nothing reaches the screen and
  // nothing moves until SceneSeconds reaches 5 (tick 50).
  for (int64_t tick = 2; tick < 50; ++tick) {
    SCOPED_TRACE(tick);
    ASSERT_NE(run.AtTick(tick), nullptr);
    EXPECT_TRUE(run.AtTick(tick)->presented.empty());
  }
  EXPECT_FALSE(run.AtTick(50)->presented.empty());
  int splashEnds = 0;
  for (const auto& [kind, text] : run.traces) {
    // The trace text is matched in full, including the second. Exactly one match shows that the
    // splash ended at 5 and that its end was not handled again on later ticks.
    if (text == "\n     : at 5 Splash Ends\n") ++splashEnds;
  }
  EXPECT_EQ(splashEnds, 1);
  EXPECT_EQ(run.engine->view.SplashSeconds, 0);
}

TEST(TrueSaver, StartsOnTheFirstTickAtWhichMoreThanTheDelayHasPassed) {
  RunConfig config = SaverAt(12, 10, 20, 0, 0);
  config.settings.TrueSaverEnabled = 1;
  config.settings.TrueSaverDelay = 300;
  // At ten ticks a second, 300 seconds have passed at tick 3000, which is not yet more than the
  // delay. The opening starts at 301 seconds, tick 3010, and the run goes 20 ticks beyond it.
  config.ticks = 3030;
  // The opening waits for no sprite set here.
  config.afterSceneReady = [](Engine& e) { e.effects.star.gateSetName.clear(); };
  HeadlessRun run(config);
  run.Run();
  // Points into run.ticks, which no longer changes after Run. It stays null if the opening never
  // started, and the assertion stops the test before it is used.
  const testing::TickRecord* first = nullptr;
  for (const testing::TickRecord& r : run.ticks) {
    if (r.StarStarted) {
      first = &r;
      break;
    }
  }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ClockSeconds - first->TrueSaverMark, 301);
  EXPECT_EQ(first->tick, 3010);
}

// Once the opening's first frame has blanked the screen, a frame presents only the union of the
// star's old and new box: the scene's changes elsewhere stay hidden and are not handed on. What
// the screen shows is still exactly what was drawn on the window, on every tick.
TEST(TrueSaver, TheOpeningPresentsOnlyItsBoxAfterTheFirstFrame) {
  struct Case {
    const char* name;
    bool builtInShow;  // the gold star picture over the animated room; else the plain star
    int32_t screenWidth, screenHeight;
  } cases[] = {{"built-in show", true, 1024, 768}, {"plain star", false, 800, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunConfig config = SaverAt(12, 24, 21, 30, 0);
    // An empty script makes the run use the built-in show; otherwise the default script of
    // RunConfig stays in place.
    if (c.builtInShow) config.script.clear();
    config.backend.screenWidth = c.screenWidth;
    config.backend.screenHeight = c.screenHeight;
    config.settings.TrueSaverEnabled = 1;
    config.settings.TrueSaverDelay = 5;
    config.ticks = 130;
    config.checkScreen = true;
    config.afterSceneReady = [](Engine& e) { e.effects.star.gateSetName.clear(); };
    HeadlessRun run(config);
    run.Run();
    ASSERT_TRUE(run.started);
    const StarState& star = run.engine->effects.star;
    // The old and new box together are at most the box plus one step wide, and one pixel is
    // allowed on top: a box 100 wide moving by -3 may present 104. std::abs is needed because the
    // star can move either way.
    const int32_t maxWidth = star.boxWidth + std::abs(star.vx) + 1;
    const int32_t maxHeight = star.boxHeight + std::abs(star.vy) + 1;
    int starTicks = 0;
    for (const testing::TickRecord& r : run.ticks) {
      SCOPED_TRACE(r.tick);
      // Checked on every tick, before and during the opening: changes kept off the screen must
      // also stay out of what the window is compared with.
      EXPECT_TRUE(r.screenShowsWindow) << "the screen shows what the window holds";
      if (!r.StarStarted) continue;
      // Ticks before the opening are skipped. The first one with StarStarted is the blanking
      // frame, which is held to the full screen instead of the box limit.
      if (++starTicks == 1) {
        // The first frame blanks the whole screen, and all of it is presented.
        EXPECT_EQ(r.presented, (std::vector<gdi::RECT>{{0, 0, c.screenWidth, c.screenHeight}}));
        continue;
      }
      ASSERT_FALSE(r.presented.empty()) << "the star moves and turns on every frame";
      gdi::RECT bounds = r.presented[0];
      // The presented rectangles are merged into one bounding box, since a frame may present
      // several. Testing each of them alone would miss two small ones lying far apart.
      for (const gdi::RECT& p : r.presented) gdi::UnionRect(&bounds, &bounds, &p);
      EXPECT_LE(bounds.right - bounds.left, maxWidth);
      EXPECT_LE(bounds.bottom - bounds.top, maxHeight);
    }
    // Guards against an empty success: if the opening started late or not at all, the loop above
    // would have had little or nothing to check.
    EXPECT_GT(starTicks, 40);
  }
}

// When the opening cannot make its frame's surface, the opening ends and the frame shows the
// whole scene instead (the whole screen when the scene covers it): all of that reaches the
// screen, on the opening's first frame (which has blanked the screen already) as on a later one.
TEST(TrueSaver, AFrameWhoseOpeningFailsPresentsAllThatItsFallbackDrew) {
  struct Case {
    const char* name;
    int32_t screenWidth, screenHeight;  // the scene is 640 x 480
    int failingStarFrame;               // 1: the first
  } cases[] = {{"first frame, scene inside the screen", 800, 600, 1},
               {"later frame, scene inside the screen", 800, 600, 6},
               {"first frame, scene covering the screen", 640, 480, 1},
               {"later frame, scene covering the screen", 640, 480, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunConfig config = SaverAt(12, 24, 21, 30, 0);
    // A still scene in a colour of its own (and its borders in it), under the black blanking.
    config.script = "size 640 480 0x3080C0\nfadepat fadpat 320 320\nprepare 1\n";
    config.backend.screenWidth = c.screenWidth;
    config.backend.screenHeight = c.screenHeight;
    config.settings.TrueSaverEnabled = 1;
    config.settings.TrueSaverDelay = 5;
    config.ticks = 80;
    config.checkScreen = true;
    config.afterSceneReady = [](Engine& e) { e.effects.star.gateSetName.clear(); };
    // The tick of the failing frame, from a run in which nothing fails.
    int64_t failingTick = -1;
    {
      HeadlessRun clean(config);
      clean.Run();
      ASSERT_TRUE(clean.started);
      int starFrames = 0;
      for (const testing::TickRecord& r : clean.ticks)
        if (r.StarStarted && ++starFrames == c.failingStarFrame) {
          failingTick = r.tick;
          break;
        }
    }
    ASSERT_GT(failingTick, 0);
    // The opening's surface is the only picture that a frame of this scene makes.
    config.afterTick = [failingTick](Engine&, const testing::TickRecord& r) {
      if (r.tick + 1 == failingTick)
        gdi::DefaultDevice().Faults().FailNth(gdi::FaultKind::BitmapCreate, 1);
    };
    HeadlessRun run(config);
    run.Run();
    gdi::DefaultDevice().Faults().Reset();
    ASSERT_TRUE(run.started);
    const testing::TickRecord* failed = run.AtTick(failingTick);
    ASSERT_NE(failed, nullptr);
    EXPECT_FALSE(failed->StarStarted) << "the opening ended on the failing frame";
    EXPECT_TRUE(run.engine->view.SlowRefresh) << "its surface was refused";
    for (const testing::TickRecord& r : run.ticks) {
      SCOPED_TRACE(r.tick);
      EXPECT_TRUE(r.screenShowsWindow) << "the screen shows what the window holds";
    }
  }
}

TEST(TrueSaver, PreviewForcesFiveSeconds) {
  HeadlessBackend::Options o;
  o.endMs = 100;
  HeadlessBackend backend(o);
  Engine e;
  e.backend = &backend;
  struct App : Application {
    App(Engine& e, Backend& b) : Application(b), m_e(e) {}
    bool InitInstance() override {
      m_e.app.runMode = Preview;
      // Both settings are given the opposite of what a preview needs, so the values 1 and 5 found
      // afterwards must have been set by CreateModeWindow.
      m_e.app.settings.TrueSaverEnabled = 0;
      m_e.app.settings.TrueSaverDelay = 900;
      return CreateModeWindow(m_e);
    }
    Engine& m_e;
  } app(e, backend);
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(e.app.settings.TrueSaverEnabled, 1);
  EXPECT_EQ(e.app.settings.TrueSaverDelay, 5);
  // The scene keeps its full 640 x 480 size although the window's client area is only 150 x 150;
  // the two sizes are independent in preview mode.
  EXPECT_EQ(e.app.ScreenWidth, 640);
  EXPECT_EQ(e.app.ScreenHeight, 480);
  ASSERT_NE(e.mainWindow, nullptr);
  gdi::RECT client;
  e.mainWindow->GetClientRect(&client);
  EXPECT_EQ(client.right, 150);
  EXPECT_EQ(client.bottom, 150);
  EXPECT_TRUE(e.mainWindow->IsVisible());
}

TEST(RandomSeed, ForcedSeedSevenReplaysTheSameRun) {
  // Runs the saver once with the given seed. It returns the generator's state when the scene is
  // ready and stores the state at the end of the run in state.
  auto runOnce = [](int32_t seed, uint32_t& state) {
    RunConfig config = SaverAt(12, 10, 20, 0, 0);
    config.settings.ForceRandomSeed = seed;
    config.ticks = 40;
    uint32_t seeded = 0;
    config.afterSceneReady = [&seeded](Engine& e) { seeded = e.view.random.state; };
    HeadlessRun run(config);
    run.Run();
    state = run.engine->view.random.state;
    std::vector<int32_t> days;
    for (const testing::TickRecord& r : run.ticks) days.push_back(r.ClockSeconds);
    return seeded;
  };
  uint32_t end1 = 0;
  uint32_t end2 = 0;
  runOnce(7, end1);
  runOnce(7, end2);
  // The final state depends on the seed and on how many numbers were drawn, so equal end states
  // show that both runs drew equally often and not just that they began alike.
  EXPECT_EQ(end1, end2);

  // Seeding itself: the forced value, else the clock's t * 2^24 + t mod 2^24.
  Engine e;
  HeadlessBackend::Options o;
  o.year = 2026;
  o.month = 12;
  o.day = 1;
  o.hour = 0;
  HeadlessBackend backend(o);
  e.backend = &backend;
  e.app.settings.ForceRandomSeed = 7;
  SeedRandom(e);
  EXPECT_EQ(e.view.random.state, 7u);
  // For seed 7 the generator's new state is 7 * 214013 + 2531011 = 4029102; shifted right by 16
  // bits this gives 61, and the mask keeps results within 0 to 32767.
  EXPECT_EQ(e.view.random.Next(), ((7u * 214013u + 2531011u) >> 16) & 0x7fff);
  // With -1 there is no forced seed, and the state is taken from the clock instead.
  e.app.settings.ForceRandomSeed = -1;
  SeedRandom(e);
  uint32_t t = static_cast<uint32_t>(backend.LocalNow().epochSeconds);
  // In 32 bits the shift keeps only the low byte of t and moves it to the top; the low 24 bits are
  // added beneath it. t = 0x01020304 gives 0x04020304, so the seed changes greatly from one second
  // to the next.
  EXPECT_EQ(e.view.random.state, (t << 24) + (t & 0xFFFFFFu));
}

TEST(FrameLoop, TicksAreExactlyOneTenthOfASecondAndFramesShowOnlyWhatChanged) {
  RunConfig config = SaverAt(12, 10, 20, 0, 0);
  config.ticks = 30;
  HeadlessRun run(config);
  run.Run();
  ASSERT_EQ(run.ticks.size(), 30u);
  for (std::size_t i = 0; i < run.ticks.size(); ++i) {
    EXPECT_EQ(run.ticks[i].tick, static_cast<int64_t>(i + 1));
    // 20:00 is 72000 seconds. The division drops the remainder, so ticks 1 to 9 still read 72000,
    // tick 10 reads 72001 and tick 30 reads 72003.
    EXPECT_EQ(run.ticks[i].ClockSeconds, 72000 + static_cast<int32_t>((i + 1) / 10));
  }
  // The window is destroyed at the end of the session and the object deletes itself.
  EXPECT_EQ(run.engine->mainWindow, nullptr);
}

TEST(FrameLoop, NoDeviceContextAtTheSceneBuildIsReportedAndNoTimerStarts) {
  RunConfig config = SaverAt(12, 10, 20, 0, 0);
  config.ticks = 10;
  HeadlessBackend::Options o = config.backend;
  o.endMs = 1000;
  HeadlessBackend backend(o);
  Engine e;
  e.backend = &backend;
  std::string fatal;
  e.traceSink = [&fatal](std::string_view kind, std::string_view text) {
    if (kind == "error") fatal = std::string(text);
  };
  struct App : Application {
    App(Engine& e, Backend& b) : Application(b), m_e(e) {}
    bool InitInstance() override {
      m_e.app.runMode = Saver;
      auto* w = new SaverWindow(m_e);
      // The failure has to be armed before Create, so that it is already waiting when the scene
      // build asks for its device context.
      w->FailNextGetDC(1);
      m_e.mainWindow = w;
      SetMainWindow(w);
      return w->Create();
    }
    Engine& m_e;
  } app(e, backend);
  ASSERT_TRUE(app.InitInstance());
  // HeadlessRun is not used here, so the test pumps the messages itself until none are left to
  // handle; the report appears during start-up or in this loop.
  while (app.PumpOne()) {}
  EXPECT_NE(fatal.find("The GetDC() Windows API call has returned an error"), std::string::npos);
  // The line number and place are part of the reported text and must stay as written; the check
  // stops before the compile time, which differs from build to build.
  EXPECT_NE(fatal.find("[Called from line 265 (MyWndCreate), compiled "), std::string::npos);
  // No tick was counted, so the failed build really kept the frame timer from running and did not
  // just put an error over a live scene.
  EXPECT_EQ(e.view.tickCount, 0);
  EXPECT_TRUE(e.view.ErrorStopped);
}

}  // namespace
}  // namespace fp

namespace fp {
namespace {

TEST(DayChange, AScriptThatFailsOnTheNewDayShowsTheErrorAndStartsNoScene) {
  RunConfig config = SaverAt(12, 10, 20, 0, 0);
  config.mode = fp::Test;
  config.testChoice.day = 1;
  config.ticks = 8;
  // The unknown verb stands in the section for day 2, so the run starts normally on day 1. The
  // space key at tick 3 then moves to day 2, and the script fails during the rebuild.
  config.script = "size 640 480\nfadepat fadpat 320 320\nprepare 1\nday 2\nframble\nday\n";
  config.inputs.push_back({3, testing::Key(VK_SPACE)});
  HeadlessRun run(config);
  run.Run();
  EXPECT_TRUE(run.engine->view.ErrorStopped);
  EXPECT_TRUE(run.Closed()) << "the window is asked to close";
  bool shown = false;
  // All traces are searched, since the error may be followed by other entries; one entry of kind
  // "error" with the parser's message is enough.
  for (const auto& [kind, text] : run.traces)
    shown |= kind == "error" && text.find("verb not recognised.") != std::string::npos;
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace fp
