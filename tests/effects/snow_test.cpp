// Snow: the waiting, growing, full and thinning cycle, its pacing, the placement and drift of the
// flakes, and the fixed 500-flake array under any maximum.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/snow.h"
#include "effects_fixture.h"

namespace fp {
namespace {

// Clock times as seconds counted from 0:00, the unit of ClockSeconds and of the snow's start and
// end: 10:05:00 is 36300.
int Hms(int h, int m, int s) { return h * 3600 + m * 60 + s; }

constexpr int kWindowX = 50, kWindowY = 40, kW = 100, kH = 80;

// Runs SnowStep frame by frame against a clock that moves only when a test sets it. The sign of
// the count carries the phase: positive while flakes gather or the snowfall is full, negative
// while it thins, and 0 while waiting. The window sprite's first frame gives the snow its area.
class SnowTest : public ::testing::Test {
 protected:
  SnowTest() : canvas(640, 480) {
    test::GiveFrames(e.scene.WindowSprite, 1, kW, kH);
    e.script.WindowX = kWindowX;
    e.script.WindowY = kWindowY;
    // Flake positions do not contain this offset; it is added when they are drawn, so pixel checks
    // have to add 7 and 3 themselves.
    e.view.SceneOffsetX = 7;
    e.view.SceneOffsetY = 3;
    // A fixed seed repeats the same random gaps and places on each run, which the checks on their
    // spread rely on.
    e.view.random.Seed(12345);
  }
  int Active() const {
    return e.effects.snow.count < 0 ? -e.effects.snow.count : e.effects.snow.count;
  }
  // Frames until the count changes (at most limit).
  int FramesUntilChange(int limit = 1000) {
    const int before = e.effects.snow.count;
    for (int n = 1; n <= limit; ++n) {
      SnowStep(e, canvas.dc());
      if (e.effects.snow.count != before) return n;
    }
    return -1;
  }
  void FillUp() {
    // The bound only stops a snowfall that never fills: 500 flakes at no more than 60 frames each
    // need at most 30000.
    for (int i = 0; i < 100000 && e.effects.snow.count < e.effects.snowParameters.maximum; ++i)
      SnowStep(e, canvas.dc());
  }

  Engine e;
  test::Canvas canvas;
};

TEST_F(SnowTest, NothingBeforeTheStartOrWithoutAWindowPicture) {
  ConfigureSnow(e, 20, Hms(10, 5, 0), 1, 2, 1, 2);
  e.view.ClockSeconds = Hms(10, 4, 59);
  for (int i = 0; i < 50; ++i) SnowStep(e, canvas.dc());
  EXPECT_EQ(e.effects.snow.count, 0);
  e.view.ClockSeconds = Hms(10, 5, 0);
  SnowStep(e, canvas.dc());
  EXPECT_EQ(e.effects.snow.count, 1) << "the first flake comes on the first frame at the start";

  Engine bare;
  test::Canvas other(640, 480);
  ConfigureSnow(bare, 20, 0, 1, 2, 1, 2);
  // 500 frames are over eight of the longest gaps between flakes, so the pacing alone cannot
  // explain an empty sky.
  for (int i = 0; i < 500; ++i) SnowStep(bare, other.dc());
  EXPECT_EQ(bare.effects.snow.count, 0);
  EXPECT_EQ(other.Count(0xFFFFFF), 0);
}

TEST_F(SnowTest, FlakesComeEveryTenToSixtyFramesAndGoEveryTwoToNine) {
  // The last four values are minutes, least and most, for the full time and for the pause after
  // it. Equal pairs leave nothing to chance, so only the gaps between flakes vary.
  ConfigureSnow(e, 40, 0, 1, 1, 1, 1);
  e.view.ClockSeconds = 100;
  EXPECT_EQ(FramesUntilChange(), 1);
  int lowest = 1000, highest = 0;
  while (e.effects.snow.count < 40) {
    const int n = FramesUntilChange();
    lowest = std::min(lowest, n);
    highest = std::max(highest, n);
  }
  EXPECT_GE(lowest, 10);
  EXPECT_LE(highest, 60);
  EXPECT_LT(lowest, 20) << "spread over the range";
  EXPECT_GT(highest, 45);
  // The snow became full at 100 and lasts one minute, so 160 is the first second at which it
  // thins.
  e.view.ClockSeconds = 100 + 60;
  SnowStep(e, canvas.dc());
  ASSERT_EQ(e.effects.snow.count, -40) << "thinning begins";
  EXPECT_LE(FramesUntilChange(), 60) << "the first removal uses the pace left over";
  lowest = 1000, highest = 0;
  while (e.effects.snow.count < 0) {
    const int n = FramesUntilChange();
    lowest = std::min(lowest, n);
    highest = std::max(highest, n);
  }
  EXPECT_GE(lowest, 2);
  EXPECT_LE(highest, 9);
  EXPECT_LT(lowest, 4);
  EXPECT_GT(highest, 7);
}

TEST_F(SnowTest, FullForItsDurationThenThinsThenLapses) {
  ConfigureSnow(e, 5, 0, 5, 5, 10, 10);
  e.view.ClockSeconds = Hms(10, 0, 0);
  FillUp();
  ASSERT_EQ(e.effects.snow.count, 5);
  EXPECT_EQ(e.effects.snow.end, Hms(10, 5, 0));
  e.view.ClockSeconds = Hms(10, 4, 59);
  for (int i = 0; i < 100; ++i) SnowStep(e, canvas.dc());
  EXPECT_EQ(e.effects.snow.count, 5) << "full until the end";
  e.view.ClockSeconds = Hms(10, 5, 0);
  SnowStep(e, canvas.dc());
  EXPECT_EQ(e.effects.snow.count, -5);
  // Removals are at least two frames apart, so five frames take at most three of the five flakes.
  for (int i = 0; i < 5; ++i) SnowStep(e, canvas.dc());
  EXPECT_LT(e.effects.snow.count, 0) << "stays thinning (it does not turn back to full)";
  // A minute past the end, to show where the pause is counted from: the ten minutes run from the
  // last flake's going, 10:06, and give 10:16, not 10:15.
  e.view.ClockSeconds = Hms(10, 6, 0);
  // Enough frames for the slowest case: up to 60 for the first removal and 9 for each of the other
  // four make 96.
  for (int i = 0; i < 100 && e.effects.snow.count != 0; ++i) SnowStep(e, canvas.dc());
  ASSERT_EQ(e.effects.snow.count, 0);
  EXPECT_EQ(e.effects.snowParameters.start, Hms(10, 16, 0));
  e.view.ClockSeconds = Hms(10, 15, 59);
  for (int i = 0; i < 100; ++i) SnowStep(e, canvas.dc());
  EXPECT_EQ(e.effects.snow.count, 0) << "waits out the lapse";
  e.view.ClockSeconds = Hms(10, 16, 0);
  SnowStep(e, canvas.dc());
  EXPECT_EQ(e.effects.snow.count, 1) << "the next snowfall begins";
}

TEST_F(SnowTest, FlakesFallDriftLeftAndReenterAtTheTop) {
  ConfigureSnow(e, 1, 0, 100, 100, 1, 1);
  e.view.ClockSeconds = 1;
  SnowStep(e, canvas.dc());
  SnowFlake& f = e.effects.snow.flakes[0];
  EXPECT_EQ(f.y, kWindowY + 2) << "placed on the top edge, then moved";
  EXPECT_GE(f.x, kWindowX - 1);
  // Flakes may start up to kH / 4 = 20 pixels right of the window, as far as they drift left over
  // its height; without that the lower right corner would stay bare.
  EXPECT_LE(f.x, kWindowX + kW + kH / 4);
  // f refers to the flake in the array, so this moves the real one. Eight frames at two pixels
  // take it 16 down and 4 left.
  f = {kWindowX + 50, kWindowY};
  for (int i = 0; i < 8; ++i) SnowStep(e, canvas.dc());
  EXPECT_EQ(f.y, kWindowY + 16);
  EXPECT_EQ(f.x, kWindowX + 50 - 4) << "one pixel left for every four down";

  // The next move would reach y = 120, the first row below the window, so the flake goes to the
  // top edge and is not moved further in that frame.
  f = {kWindowX + 50, kWindowY + kH - 2};
  SnowStep(e, canvas.dc());
  EXPECT_EQ(f.y, kWindowY) << "fell out of the bottom";
  f = {kWindowX, kWindowY + 2};  // next y 4: bit 2 clear, drifts left out of the window
  SnowStep(e, canvas.dc());
  EXPECT_EQ(f.y, kWindowY) << "drifted out of the left side";
}

TEST_F(SnowTest, FlakesAreWhitePixelsInsideTheWindowOnly) {
  ConfigureSnow(e, 200, 0, 100, 100, 1, 1);
  e.view.ClockSeconds = 1;
  FillUp();
  // Removes what earlier frames painted, so that the picture holds just the flakes of the next
  // step.
  canvas.picture().Fill(0);
  SnowStep(e, canvas.dc());
  int inside = 0;
  for (int i = 0; i < 200; ++i) {
    const SnowFlake& f = e.effects.snow.flakes[static_cast<std::size_t>(i)];
    if (f.x < kWindowX + kW) {
      ++inside;
      EXPECT_EQ(canvas.at(f.x + 7, f.y + 3), 0xFFFFFFu);
    }
  }
  EXPECT_GT(inside, 100);
  EXPECT_LT(inside, 200) << "some flakes wait right of the window";
  // With the offset the window covers x 57 to 156 and y 43 to 122; everything outside must still
  // be black.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (x < kWindowX + 7 || x >= kWindowX + kW + 7 || y < kWindowY + 3 ||
          y >= kWindowY + kH + 3) {
        ASSERT_EQ(canvas.at(x, y), 0u) << x << "," << y;
      }
}

TEST_F(SnowTest, MaximaBeyondTheArrayOrBelowTheFlakesFallingAreSafe) {
  ConfigureSnow(e, 600, 0, 100, 100, 1, 1);
  EXPECT_EQ(e.effects.snowParameters.maximum, 500);
  e.view.ClockSeconds = 1;
  FillUp();
  EXPECT_EQ(e.effects.snow.count, 500);

  // A value written directly past the limit is still held to the array.
  e.effects.snowParameters.maximum = 100000;
  // Longer than the longest gap of 60 frames, so a further flake would have come by now if the
  // array did not limit the count.
  for (int i = 0; i < 200; ++i) SnowStep(e, canvas.dc());
  EXPECT_EQ(e.effects.snow.count, 500);

  // A later line with a smaller maximum: the extra flakes vanish, the snowfall is full.
  ConfigureSnow(e, 30, 0, 2, 2, 1, 1);
  SnowStep(e, canvas.dc());
  EXPECT_EQ(e.effects.snow.count, 30);
  // Cutting the count to the new maximum makes the snowfall full afresh: two minutes from clock
  // second 1.
  EXPECT_EQ(e.effects.snow.end, 1 + 120);

  // ... and while thinning.
  e.view.ClockSeconds = 200;
  SnowStep(e, canvas.dc());
  ASSERT_EQ(e.effects.snow.count, -30);
  ConfigureSnow(e, 10, 0, 2, 2, 1, 1);
  SnowStep(e, canvas.dc());
  // The cut to 10 keeps the minus sign, and the same frame may also take a flake away, so the
  // exact count is left open.
  EXPECT_GE(e.effects.snow.count, -10);
  EXPECT_LT(e.effects.snow.count, 0);

  // A negative maximum: no snow at all.
  ConfigureSnow(e, -5, 0, 2, 2, 1, 1);
  canvas.picture().Fill(0);
  for (int i = 0; i < 300; ++i) SnowStep(e, canvas.dc());
  EXPECT_EQ(e.effects.snow.count, 0);
  EXPECT_EQ(canvas.Count(0xFFFFFF), 0);
}

}  // namespace
}  // namespace fp
