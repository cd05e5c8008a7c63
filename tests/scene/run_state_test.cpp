// Run states tick by tick: frames, passes, fades, one-frame passes, reschedules, scene modes,
// showBefore and the prepare phase.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace fp::scenetest {
namespace {

// Drives items through starting, frame changes, passes, fades, freezing and ending, one Step at a
// time, and checks the state each tick leaves behind. A test adds items, sets their timing fields,
// calls ComputeFrameInterval where the frame rate matters, and then steps or fires triggers. Ten
// ticks make one second. An item that is due starts within the first Step, so that tick already
// counts as its first one on screen. Tests with several cases empty the scene list before each.
class RunState : public SceneFixture {};

// Frame shown on each tick for the first `ticks` ticks; 0 once the item is no longer running.
std::vector<int> FramesPerTick(RunState& t, Sprite* s, int ticks) {
  std::vector<int> out;
  for (int i = 0; i < ticks; ++i) {
    t.Step();
    // Read after the step, so the first entry is what the first tick put on show.
    out.push_back(s->IsVisible() ? s->currentFrame : 0);
  }
  return out;
}

// Spreads a frame sequence over ticks: {1, 2} with each = 5 gives five 1s and then five 2s.
std::vector<int> Expand(const std::vector<int>& frames, int each) {
  std::vector<int> out;
  for (int f : frames)
    for (int i = 0; i < each; ++i) out.push_back(f);
  return out;
}

TEST_F(RunState, FourFrameStaticRunsEachFrameFiveTicksAndEndsOnTheTwentyFirst) {
  Sprite* s = Add(Static, 1, 4);
  s->duration = 2;
  s->repeatCount = 1;
  s->creatorTrigger = 20;
  // Must follow the duration: two seconds are 20 ticks, and four frames share them at 5 ticks
  // each.
  s->ComputeFrameInterval();
  ASSERT_EQ(s->frameInterval, 5);
  Sprite* follower = Add(Static, 2, 1);
  follower->absRel = TimingMode::Triggered;
  // The same number as the creatorTrigger above; nothing else in this test fires it.
  follower->triggerIndex = 20;

  std::vector<int> expected = Expand({1, 2, 3, 4}, 5);
  expected.push_back(0);
  EXPECT_EQ(FramesPerTick(*this, s, 21), expected);
  EXPECT_EQ(s->state, Finished);
  EXPECT_EQ(s->passCount, 1);
  EXPECT_EQ(follower->state, Running) << "the creator trigger starts the follower";
}

TEST_F(RunState, RepeatCountsForwardsBackwardsAndEndless) {
  struct Case {
    const char* name;
    int32_t repeat;
    // A swing does not show its turning frames twice: 4 is followed by 3, and in the endless case
    // 1 is followed by 2.
    std::vector<int> frames;  // one entry per five ticks; 0 = ended
  };
  const Case cases[] = {
      {"-2 swings once back", -2, {1, 2, 3, 4, 3, 2, 1, 0}},
      {"-32766 swings without end", -32766, {1, 2, 3, 4, 3, 2, 1, 2, 3, 4, 3, 2, 1, 2}},
      {"0 loops without end", 0, {1, 2, 3, 4, 1, 2, 3, 4, 1, 2}},
      {"2 runs twice", 2, {1, 2, 3, 4, 1, 2, 3, 4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearList(e.scene.SceneList);
    Sprite* s = Add(Static, 1, 4);
    s->duration = 2;
    s->repeatCount = c.repeat;
    s->ComputeFrameInterval();
    std::vector<int> expected = Expand(c.frames, 5);
    // Keeps just the first tick of the ended entry. For -2, eight entries expand to 40 ticks and
    // are cut to 36: 35 with a frame and one with 0.
    if (c.frames.back() == 0) expected.resize(expected.size() - 4);
    EXPECT_EQ(FramesPerTick(*this, s, int(expected.size())), expected);
  }
}

TEST_F(RunState, FadeInOnTheFirstFrameThenFramesMoveOnTheTwelfthTick) {
  Sprite* s = Add(Static, 1, 4);
  s->duration = 2;
  s->repeatCount = 1;
  s->fadeIn = 1;
  s->ComputeFrameInterval();
  for (int t = 1; t <= 11; ++t) {
    Step();
    SCOPED_TRACE(t);
    // The fade starts at level 10 on tick 1 and reaches 0 on tick 11, with the first frame held
    // all the while.
    EXPECT_EQ(s->fadeLevel, 11 - t);
    EXPECT_EQ(s->currentFrame, 1);
  }
  // The frame moves on the tick right after the fade ends, without waiting another five ticks.
  Step();
  EXPECT_EQ(s->currentFrame, 2);
  EXPECT_EQ(s->fadeLevel, 0);
}

TEST_F(RunState, FadeOutAfterTheLastPassThenFinishedOnTheEleventhTick) {
  Sprite* s = Add(Static, 1, 4);
  s->duration = 2;
  s->repeatCount = 1;
  s->fadeOut = 1;
  s->ComputeFrameInterval();
  // Twenty ticks show the four frames. The 21st, which would end an item without a fade-out, only
  // sets fadeOutStep and leaves the level at 0.
  for (int t = 1; t <= 21; ++t) Step();
  ASSERT_EQ(s->state, Running);
  EXPECT_EQ(s->fadeOutStep, 1);
  EXPECT_EQ(s->fadeLevel, 0);
  for (int level = 1; level <= 10; ++level) {
    Step();
    SCOPED_TRACE(level);
    EXPECT_EQ(s->state, Running);
    EXPECT_EQ(s->fadeLevel, level);
    EXPECT_EQ(s->currentFrame, 4);
  }
  // The ten levels took ticks 22 to 31 on the last frame, so the item ends on tick 32.
  Step();
  EXPECT_EQ(s->state, Finished);
}

TEST_F(RunState, HoldAtEndFreezesOnTheLastFrameUntilStartedAgain) {
  // A triggered item: one whose start condition still holds (mode r or a) starts again at once.
  Sprite* s = Add(Static, 1, 4);
  s->absRel = TimingMode::Triggered;
  s->triggerIndex = 4;
  s->duration = 2;
  s->repeatCount = 1;
  s->holdAtEnd = true;
  s->ComputeFrameInterval();
  // The trigger starts the item at once, outside any Step, and stands for tick 1; that is why the
  // loop counts from 2. The passes are over by tick 21, and the ticks up to 30 show that the
  // freeze lasts.
  FireTrigger(e, *s, windowDc, 4);
  for (int t = 2; t <= 30; ++t) Step();
  EXPECT_EQ(s->state, Frozen);
  EXPECT_EQ(s->currentFrame, 4);
  EXPECT_TRUE(s->loaded);
  FireTrigger(e, *s, windowDc, 4);
  EXPECT_EQ(s->state, Running);
  EXPECT_EQ(s->currentFrame, 1);
}

TEST_F(RunState, OneFrameStaticRelativePassesFollowSceneSeconds) {
  Sprite* s = Add(Static, 1, 1);
  s->duration = 5;
  s->repeatCount = 2;
  int lastRunningSecond = -1;
  int finishedAt = -1;
  // Two passes of five seconds need about 100 ticks; the limit of 200 only keeps a stuck item from
  // looping forever.
  for (int t = 0; t < 200 && finishedAt < 0; ++t) {
    Step();
    if (s->state == Running) lastRunningSecond = e.view.SceneSeconds;
    if (s->state == Finished) finishedAt = e.view.SceneSeconds;
  }
  EXPECT_EQ(lastRunningSecond, 9);
  EXPECT_EQ(finishedAt, 10);
}

TEST_F(RunState, OneFrameStaticAbsoluteSecondPassEndsOnTheNextTick) {
  Sprite* s = Add(Static, 1, 1);
  s->absRel = TimingMode::Absolute;
  s->startTime = clockStart;
  s->duration = 5;
  s->repeatCount = 2;
  int firstPassTick = -1;
  int finishedTick = -1;
  for (int t = 0; t < 200 && finishedTick < 0; ++t) {
    Step();
    // Catches the first tick with one finished pass; the guard keeps later ticks from overwriting
    // it.
    if (firstPassTick < 0 && s->passCount == 1) firstPassTick = tick;
    if (s->state == Finished) finishedTick = tick;
  }
  ASSERT_GT(firstPassTick, 0);
  EXPECT_EQ(clockStart + firstPassTick / 10, clockStart + 5) << "first pass at startTime + 5";
  // The second pass takes a single tick here, whereas each pass of the relative item in the test
  // above fills its five seconds.
  EXPECT_EQ(finishedTick, firstPassTick + 1);
}

TEST_F(RunState, RescheduleTurnsATriggeredItemRelativeSixtyToOneTwentySecondsAhead) {
  // The delay is drawn at random, so the limits have to hold for whichever seed is used.
  for (uint32_t seed : {1u, 7u, 99u, 12345u, 65535u}) {
    SCOPED_TRACE(seed);
    ClearList(e.scene.SceneList);
    e.view.random.Seed(seed);
    Sprite* s = Add(Static, 1, 1);
    s->absRel = TimingMode::Triggered;
    s->triggerIndex = 5;
    s->duration = 1;
    s->repeatCount = 1;
    s->reschedule = true;
    s->rescheduleMin = 60;
    s->rescheduleMax = 120;
    FireTrigger(e, *s, windowDc, 5);
    ASSERT_EQ(s->state, Running);
    // Stops on the very tick that reschedules, so SceneSeconds below is still the time from which
    // the new start was reckoned. One second needs about ten ticks; 30 leaves room.
    for (int t = 0; t < 30 && s->state == Running; ++t) Step();
    ASSERT_EQ(s->state, Idle);
    EXPECT_EQ(s->absRel, TimingMode::Relative);
    EXPECT_GE(s->startTime, e.view.SceneSeconds + 60);
    EXPECT_LE(s->startTime, e.view.SceneSeconds + 120);
    EXPECT_TRUE(s->loaded) << "a rescheduled item keeps its frames";
  }
}

TEST_F(RunState, PastAbsoluteStartSkipsTheFadeIn) {
  Sprite* s = Add(Static, 1, 4);
  s->absRel = TimingMode::Absolute;
  // Ten minutes before the clock's start, so the item is overdue on the first tick.
  s->startTime = clockStart - 600;
  s->startPassed = true;
  s->fadeIn = 1;
  s->duration = 2;
  s->ComputeFrameInterval();
  Step();
  EXPECT_EQ(s->state, Running);
  EXPECT_EQ(s->fadeLevel, 0);
  EXPECT_EQ(s->startPassed, 0);
  Step();
  EXPECT_EQ(s->fadeLevel, 0);
  // With an interval of five ticks, frame 2 would normally come on the sixth tick; a late start
  // moves on at once.
  EXPECT_EQ(s->currentFrame, 2) << "frames move on the second tick";
}

TEST_F(RunState, ModeDigitThreeNeverStartsInSceneModeZero) {
  Sprite* s = Add(Simple, 1, 2);
  s->modeDigit = 3;
  for (int t = 0; t < 50; ++t) Step();
  EXPECT_EQ(s->state, Idle);
  // The scene mode now equals the item's digit, and the next tick starts it.
  e.scene.SceneMode = 3;
  Step();
  EXPECT_EQ(s->state, Running);
}

TEST_F(RunState, ShowBeforeItemIsFrozenOnItsFirstFrameUntilItsTrigger) {
  Sprite* s = Add(Simple, 1, 3);
  s->absRel = TimingMode::Triggered;
  s->triggerIndex = 8;
  s->showBefore = true;
  // Makes a running item change frame on each tick, so the ten steps below would reveal one that
  // was not really frozen.
  s->everyTick = true;
  s->ComputeFrameInterval();
  StartScene(e, windowDc);
  EXPECT_EQ(s->state, Frozen);
  EXPECT_EQ(s->currentFrame, 1);
  for (int t = 0; t < 10; ++t) Step();
  EXPECT_EQ(s->state, Frozen);
  EXPECT_EQ(s->currentFrame, 1);
  // Firing the trigger releases the item but keeps frame 1; the next Step is the first to move it.
  FireTrigger(e, *s, windowDc, 8);
  EXPECT_EQ(s->state, Running);
  EXPECT_EQ(s->currentFrame, 1);
  Step();
  EXPECT_EQ(s->currentFrame, 2);
}

TEST_F(RunState, PreparePhasePreRunsMSimpleItemsOneAfterAnother) {
  e.script.PrepareFrames = 3;
  Sprite* first = Add(MSimple, 1, 2);
  first->absRel = TimingMode::PreRun;
  Sprite* second = Add(MSimple, 2, 2);
  second->absRel = TimingMode::PreRun;
  Sprite* relative = Add(Static, 3, 1);
  // Due from the first second, so only the prepare phase can be holding it back.
  relative->startTime = 0;
  e.scene.Preparing = true;
  e.scene.PrepareCountdown = 1;

  struct Expect {
    SpriteState first, second, relative;
    bool preparing;
  };
  // Each pre-run item gets PrepareFrames = 3 ticks before the next one joins: the first starts on
  // tick 1, the second on tick 4. Tick 7 ends the phase and starts the relative item in the same
  // step.
  const Expect perTick[] = {
      {Running, Idle, Idle, true},        {Running, Idle, Idle, true},
      {Running, Idle, Idle, true},        {Running, Running, Idle, true},
      {Running, Running, Idle, true},     {Running, Running, Idle, true},
      {Running, Running, Running, false},
  };
  int t = 0;
  for (const Expect& x : perTick) {
    ++t;
    Step();
    SCOPED_TRACE(t);
    EXPECT_EQ(first->state, x.first);
    EXPECT_EQ(second->state, x.second);
    EXPECT_EQ(relative->state, x.relative);
    EXPECT_EQ(e.scene.Preparing, x.preparing);
  }
  EXPECT_EQ(first->absRel, TimingMode::Relative);
  EXPECT_EQ(second->absRel, TimingMode::Relative);
  EXPECT_EQ(e.view.SceneSeconds, 0) << "scene time restarts when the phase ends";
  EXPECT_EQ(e.view.SceneStartSeconds, e.view.ClockSeconds);
  // Seven steps give 6 because the starting tick counts as 0.
  EXPECT_EQ(first->ticksSinceStart, 6) << "the first item kept advancing throughout";
}

TEST_F(RunState, FreezeUnderStarHoldsRunningItemsButLetsFadesGoOn) {
  Sprite* still = Add(Simple, 1, 3);
  still->everyTick = true;
  still->ComputeFrameInterval();
  Sprite* fading = Add(Simple, 2, 3);
  fading->everyTick = true;
  fading->fadeIn = 1;
  fading->ComputeFrameInterval();
  Step();
  Step();
  e.scene.FreezeUnderStar = true;
  e.view.StarStarted = true;
  const int frame = still->currentFrame;
  const int ticks = still->ticksSinceStart;
  for (int t = 0; t < 5; ++t) Step();
  EXPECT_EQ(still->currentFrame, frame);
  EXPECT_EQ(still->ticksSinceStart, ticks);
  // Level 10 on the first tick, then one less on each of six more: one before the freeze and five
  // under it.
  EXPECT_EQ(fading->fadeLevel, 10 - 6) << "the fade-in goes on under the star";
  // Clearing this flag alone releases the item, although FreezeUnderStar stays set: the hold needs
  // both.
  e.view.StarStarted = false;
  Step();
  EXPECT_NE(still->currentFrame, frame);
}

// A pixie held in flight (frozen under the star opening, or fading out after a kill) stays where
// it was; only its fade-in shows it at its start point.
TEST_F(RunState, APixieHeldInFlightStaysWhereItWas) {
  for (const char* hold : {"frozen under the star", "fading out after a kill"}) {
    SCOPED_TRACE(hold);
    ClearList(e.scene.SceneList);
    Sprite* p = Add(Pixie, 1, 1, 1, 1);
    p->x = 0;
    p->y = 0;
    p->endX = 100;
    p->endY = 50;
    // Ten steps for the whole path, so the five ticks below leave the pixie between its two ends.
    p->steps = 10;
    // With a fade-out, the kill trigger begins fading and the item stays Running for a while
    // instead of finishing at once.
    p->fadeOut = 1;
    p->killTrigger = 7;
    // The first case sets both flags, and the second must fly freely before its kill.
    e.scene.FreezeUnderStar = false;
    e.view.StarStarted = false;
    for (int t = 0; t < 5; ++t) Step();
    ASSERT_EQ(p->state, Running);
    const int32_t x = p->drawX, y = p->drawY;
    ASSERT_GT(x, 0) << "the pixie is on its way";
    // The case name also picks the hold: "fr" for the freeze, otherwise the kill.
    if (hold[0] == 'f' && hold[1] == 'r') {
      e.scene.FreezeUnderStar = true;
      e.view.StarStarted = true;
    } else {
      FireTrigger(e, *p, windowDc, 7);
      ASSERT_EQ(p->fadeOutStep, 1);
    }
    // Four ticks are fewer than the ten levels of a fade-out, so the killed pixie must still be
    // Running throughout.
    for (int t = 0; t < 4; ++t) {
      Step();
      ASSERT_EQ(p->state, Running);
      EXPECT_EQ(p->drawX, x);
      EXPECT_EQ(p->drawY, y);
    }
  }
  e.view.StarStarted = false;
}

TEST_F(RunState, FailedFrameLoadLeavesTheItemIdle) {
  Sprite* s = Add(Static, 1, 0);
  s->setName = "no-such-set";
  s->loaded = false;
  e.view.ErrorStopped = true;  // nothing starts after an error
  Step();
  EXPECT_EQ(s->state, Idle);
}

}  // namespace
}  // namespace fp::scenetest
