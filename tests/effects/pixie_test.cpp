// Pixie flight: positions per tick for straight and circling flights, the end-of-flight choices,
// the frames, the alignment and the flight line drawn into the path picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "effects_fixture.h"
#include "scene/pixie.h"

namespace fp {
namespace {

using test::GiveFrames;

// Drives a pixie without the engine's own tick. MakePixie builds and starts it, each Step is one
// tick, and Drawn reads where that tick put it. The count starts at -1, so the first Step is t = 0
// and draws the start point; a flight of n path steps reaches its end on Step n + 1 and is
// finished by the one after.
class PixieTest : public ::testing::Test {
 protected:
  // A running pixie in SceneList with a one-frame 1 x 1 set (so alignment changes nothing).
  Sprite& MakePixie(int x, int y, int endX, int endY, int steps, int radius = 0, int frames = 1,
                    int w = 1, int h = 1) {
    // Begin has to come last, because SetUpPath works from the end points, steps and radius stored
    // here. A test that changes loops or angles on the returned sprite must call SetUpPath again
    // before the first Step.
    Sprite* p = new Sprite(Pixie, e.scene.NewSpriteId());
    p->x = x;
    p->y = y;
    p->endX = endX;
    p->endY = endY;
    p->steps = steps;
    p->radius = radius;
    p->zOrder = 10;
    p->absRel = TimingMode::Absolute;
    GiveFrames(*p, frames, w, h);
    InsertByZOrder(e.scene.SceneList, p);
    Begin(*p);
    return *p;
  }
  // What Start does for a pixie.
  void Begin(Sprite& p) {
    SetUpPath(p);
    p.state = Running;
    // One below zero, since Step adds one before it flies; starting at 0 would skip the start
    // point.
    p.ticksSinceStart = -1;
    p.currentFrame = 0;
  }
  // One tick of flight (what Tick does for a running pixie without fades).
  void Step(Sprite& p) {
    p.ticksSinceStart += 1;
    PixieFlightStep(e, p, nullptr);
  }
  // Both coordinates in one pair, so that a failed check shows the whole position.
  std::pair<int, int> Drawn(const Sprite& p) const { return {p.drawX, p.drawY}; }
  // The sprites were made with new and put into the list, so it is emptied here while the engine
  // still exists.
  void TearDown() override { ClearList(e.scene.SceneList); }

  Engine e;
};

TEST_F(PixieTest, StraightFlightInTenStepsArrivesOnTheEleventhTick) {
  Sprite& p = MakePixie(0, 0, 100, 50, 10);
  for (int t = 0; t <= 10; ++t) {
    SCOPED_TRACE(t);
    Step(p);
    EXPECT_EQ(Drawn(p), std::make_pair(10 * t, 5 * t));
    EXPECT_EQ(p.state, Running);
  }
  Step(p);  // t = 11: arrival without reschedule ends the run
  EXPECT_NE(p.state, Running);
}

TEST_F(PixieTest, OneClockwiseTurnAlongTheLine) {
  // The sprite starts above its circle's centre, so the centre runs from (100, 120) to (200, 120),
  // 2.5 pixels per tick. At t = 10 the centre is at x = 125 and the sprite a radius to its right,
  // at 145; at t = 30 it is at 175 and the sprite at 155.
  Sprite& p = MakePixie(100, 100, 200, 100, 40, 20);
  p.loops = 1;
  SetUpPath(p);
  EXPECT_EQ(p.pathSteps, 40);
  EXPECT_EQ(std::make_pair(p.pathStartX, p.pathStartY), std::make_pair(100, 120)) << "centre below";
  const std::vector<std::pair<int, int>> expected = {{0, 100} /*above*/,
                                                     {10, 125 + 20} /*right*/,
                                                     {20, 150} /*below*/,
                                                     {30, 175 - 20} /*left*/,
                                                     {40, 200} /*above again*/};
  int t = 0;
  for (const auto& [when, x] : expected) {
    // Here t counts the Steps already made, so the loop stops just after tick `when` has been
    // drawn, and the next entry goes on from there.
    while (t <= when) {
      Step(p);
      ++t;
    }
    SCOPED_TRACE(when);
    EXPECT_EQ(p.drawX, x);
    const int y = when == 10 || when == 30 ? 120 : (when == 20 ? 140 : 100);
    EXPECT_EQ(p.drawY, y);
  }
}

TEST_F(PixieTest, QuarterTurnEndsRightOfTheCentreAtTheEndPoint) {
  Sprite& p = MakePixie(50, 50, 150, 80, 40, 20);
  p.startAngle = 0;
  p.endAngle = 270;
  SetUpPath(p);
  // Forty steps make a full turn, and clockwise from 0 to 270 is a quarter of one: 40 / 4 = 10.
  EXPECT_EQ(p.pathSteps, 10);
  Step(p);
  EXPECT_EQ(Drawn(p), std::make_pair(50, 50));
  for (int t = 1; t <= 10; ++t) Step(p);
  EXPECT_EQ(Drawn(p), std::make_pair(150, 80));
  // The end point is where the sprite arrives, not the centre: 150 less the radius of 20 gives
  // 130.
  EXPECT_EQ(p.pathEndX, 130) << "the last centre lies left of the sprite";
}

TEST_F(PixieTest, PathStepsNeverBelowOne) {
  struct Case {
    int steps, radius;
  } cases[] = {{0, 0}, {-5, 0}, {0, 20}};
  // With one path step, t = 0 draws the start and t = 1 already the end, whatever the steps value
  // was.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.steps << "," << c.radius);
    Sprite& p = MakePixie(0, 0, 30, 60, c.steps, c.radius);
    EXPECT_EQ(p.pathSteps, 1);
    Step(p);
    EXPECT_EQ(Drawn(p), std::make_pair(0, 0));
    Step(p);
    EXPECT_EQ(Drawn(p), std::make_pair(30, 60)) << "a radius without steps flies straight";
  }
}

TEST_F(PixieTest, RescheduleZeroZeroStartsOverForEver) {
  Sprite& p = MakePixie(0, 0, 100, 0, 10);
  p.reschedule = true;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    // Only the first round begins at t = 0. Arrival sets the count back to 1 and the check after
    // it uses up t = 2, so later rounds go on from 3.
    for (int t = round == 0 ? 0 : 3; t <= 10; ++t) Step(p);
    EXPECT_EQ(p.drawX, 100);
    Step(p);  // arrival: no move, back to the start
    EXPECT_EQ(p.drawX, 100);
    EXPECT_EQ(p.ticksSinceStart, 1);
    Step(p);
    EXPECT_EQ(p.drawX, 20) << "the next tick moves with t = 2";
    EXPECT_EQ(p.state, Running);
  }
}

TEST_F(PixieTest, HoverWithoutEndFiresItsCreatorTriggerOnce) {
  Sprite* control = new Sprite(Control, e.scene.NewSpriteId());
  // The control sprite waits for trigger 7, the same number the pixie gets as creatorTrigger
  // below; its triggerTime shows when the trigger was fired.
  control->triggerIndex = 7;
  control->persistent = true;
  control->absRel = TimingMode::Triggered;
  InsertByZOrder(e.scene.SceneList, control);
  Sprite& p = MakePixie(0, 0, 100, 100, 20, 10);
  p.loops = 1;
  SetUpPath(p);
  p.reschedule = true;
  // A minimum of -1 selects hovering at the end point, and a maximum of 0 then means without end;
  // the next test uses a positive maximum to limit it.
  p.rescheduleMin = -1;
  p.rescheduleMax = 0;
  p.creatorTrigger = 7;
  e.view.ClockSeconds = 100;
  for (int t = 0; t <= p.pathSteps; ++t) Step(p);
  EXPECT_EQ(control->triggerTime, 0) << "not before arrival";
  Step(p);
  EXPECT_EQ(control->triggerTime, 100);
  EXPECT_EQ(p.hovering, 1);
  // Moving the clock on makes a second firing visible: it would change triggerTime from 100 to
  // 200.
  e.view.ClockSeconds = 200;
  std::vector<int> xs;
  for (int i = 0; i < 100; ++i) {
    Step(p);
    xs.push_back(p.drawX);
    EXPECT_EQ(p.state, Running);
    EXPECT_GE(p.drawY, 100) << "around the last centre (100, 110)";
    EXPECT_LE(p.drawY, 120);
  }
  EXPECT_EQ(control->triggerTime, 100) << "fired once only";
  EXPECT_NE(*std::min_element(xs.begin(), xs.end()), *std::max_element(xs.begin(), xs.end()))
      << "circles on";
}

TEST_F(PixieTest, HoverForSomeTurnsThenEnds) {
  Sprite& p = MakePixie(0, 0, 40, 0, 10, 0, 3);
  p.reschedule = true;
  p.rescheduleMin = -1;
  p.rescheduleMax = 2;  // 2 x frameCount more ticks
  for (int t = 0; t <= 10; ++t) Step(p);
  Step(p);  // arrival: hover
  EXPECT_EQ(p.hovering, 1);
  // Hovering lengthens the path instead of starting a new one: 10 steps plus 2 x 3 frames is 16.
  // Ticks 11 to 16 hover at the end point and t = 17 ends the run.
  EXPECT_EQ(p.pathSteps, 16);
  for (int t = 12; t <= 16; ++t) {
    Step(p);
    EXPECT_EQ(p.state, Running);
    EXPECT_EQ(p.drawX, 40);
  }
  Step(p);
  EXPECT_NE(p.state, Running);
}

TEST_F(PixieTest, FramesAdvanceEveryTickOrSpreadOverATurn) {
  Sprite& p = MakePixie(0, 0, 100, 0, 100, 0, 4);
  // With interval 0 every Step advances, the first one included, and after frame 4 the count wraps
  // to 1, not to the 0 that Begin sets.
  p.frameInterval = 0;
  std::vector<int> frames;
  for (int t = 0; t < 6; ++t) {
    Step(p);
    frames.push_back(p.currentFrame);
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 1, 2}));

  Sprite& q = MakePixie(0, 0, 100, 0, 100, 0, 4);
  // With interval 3 the frame changes on every third Step, here at t = 2 and t = 5, so the
  // starting 0 lasts only two ticks.
  q.frameInterval = 3;
  frames.clear();
  for (int t = 0; t < 7; ++t) {
    Step(q);
    frames.push_back(q.currentFrame);
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 1, 2, 2}));
}

TEST_F(PixieTest, AlignmentUsesTheFirstFrameSize) {
  // Start and end are the same point, so only alignment can move the sprite. Value 1 takes off
  // half the 20 x 10 frame and 2 the whole of it: 50 - 10 = 40 across, 50 - 10 = 40 down for {1,
  // 2}.
  Sprite& p = MakePixie(50, 50, 50, 50, 5, 0, 1, 20, 10);
  struct Case {
    int ax, ay, x, y;
  } cases[] = {{0, 0, 50, 50}, {1, 1, 40, 45}, {2, 2, 30, 40}, {1, 2, 40, 40}};
  for (const Case& c : cases) {
    p.alignX = c.ax;
    p.alignY = c.ay;
    // Draws every case at t = 1, well before arrival.
    p.ticksSinceStart = 0;
    Step(p);
    EXPECT_EQ(Drawn(p), std::make_pair(c.x, c.y)) << c.ax << "," << c.ay;
  }
}

TEST_F(PixieTest, FlightLineDrawnIntoTheTargetOncePerStart) {
  Sprite* target = new Sprite(Static, e.scene.NewSpriteId());
  target->label = "Trail";
  target->state = Running;
  target->zOrder = 5;
  GiveFrames(*target, 1, 60, 20, {0xFFFFFF});
  InsertByZOrder(e.scene.SceneList, target);
  // Differs from the label in case on purpose: the target is found all the same.
  e.script.PixieTarget = "trail";
  e.draw.SpecialSurface = gdi::CreateCompatibleDC(nullptr);

  Sprite& p = MakePixie(5, 5, 40, 5, 10);
  p.drawPath = true;
  p.pathPending = true;
  Step(p);
  gdi::Bitmap* image = target->frames->image;
  for (int x = 0; x < 60; ++x) {
    // The line includes its start but not its end point, as GDI lines do, so x = 40 stays white.
    const bool onLine = x >= 5 && x < 40;
    EXPECT_EQ(image->Get(x, 5), onLine ? 0u : 0xFFFFFFu) << x;
  }
  EXPECT_EQ(p.pathPending, 0);
  // Wiping the picture white lets a second drawing show up during the next seven ticks.
  image->Fill(0xFFFFFF);
  for (int t = 1; t < 8; ++t) Step(p);
  EXPECT_EQ(image->Get(10, 5), 0xFFFFFFu) << "once per start";

  Begin(p);
  p.pathPending = true;  // Start sets it again for a drawPath pixie
  Step(p);
  EXPECT_EQ(image->Get(10, 5), 0u);
  EXPECT_EQ(e.draw.SpecialSurface->SelectedBitmap() == image, false) << "the picture is put back";
  gdi::DeleteDC(e.draw.SpecialSurface);
  // Cleared after the delete so that the engine keeps no pointer to a context that is gone.
  e.draw.SpecialSurface = nullptr;
}

}  // namespace
}  // namespace fp
