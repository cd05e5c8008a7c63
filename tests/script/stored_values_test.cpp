// What the reader leaves for the other subsystems (sounds, snow, the opening) and its trace.
#include <vector>

#include "script_fixture.h"

namespace fp::test {
namespace {

using StoredValues = ScriptFixture;

// Each sound goes to the front of the list, so the chime, read last, is at front() and the bell at
// back().
TEST_F(StoredValues, SoundsNewestFirst) {
  e->view.ClockSeconds = 8 * 3600;
  ASSERT_TRUE(Read(kScene + "sound bell a 090000 5 3 010000 2\n"
                            "sound chime t 4 30 2 3 100 1 9\n"));
  ASSERT_EQ(e->sound.sounds.size(), 2u);
  const SoundEntry& chime = e->sound.sounds.front();
  EXPECT_EQ(chime.name, "chime");
  EXPECT_EQ(chime.mode, 't');
  EXPECT_EQ(chime.triggerKey, 4);
  EXPECT_EQ(chime.burstStart, 30);
  EXPECT_EQ(chime.repeatDelay, 2);
  EXPECT_EQ(chime.repeatCount, 3);
  // Times are written as digits of hours, minutes and seconds: 100 means 1 minute 00 seconds,
  // stored as 60, while the start of 30 stays 30 seconds.
  EXPECT_EQ(chime.rescheduleDelay, 60);
  EXPECT_EQ(chime.rescheduleCount, 1);
  EXPECT_EQ(chime.creatorTrigger, 9);
  const SoundEntry& bell = e->sound.sounds.back();
  // 090000 is nine o'clock, stored as 32400 seconds since midnight.
  EXPECT_EQ(bell.burstStart, 9 * 3600);
  EXPECT_EQ(bell.playsLeft, 3);
}

TEST_F(StoredValues, SnowStartAfterTheSceneStart) {
  e->view.SceneStartSeconds = 1000;
  ASSERT_TRUE(Read(kScene + "snow 120 -500 5 6 10 11\n"));
  const SnowParameters& p = e->effects.snowParameters;
  EXPECT_EQ(p.maximum, 120);
  // The negative start is an offset from the start of the scene: 500 reads as 5 minutes 00
  // seconds, so 1000 + 300 = 1300.
  EXPECT_EQ(p.start, 1300);
  EXPECT_EQ(p.minDuration, 5);
  EXPECT_EQ(p.maxLapse, 11);
}

TEST_F(StoredValues, OpeningConfiguration) {
  // The delay setting also takes part in choosing the opening: star_ gives the old star at 300 and
  // the new one at 301. It has to be set before Read, and again after each NewEngine, which brings
  // fresh settings.
  e->app.settings.TrueSaverDelay = 300;
  ASSERT_TRUE(Read(kScene + "truemask star_ 6 7 candle\n"));
  EXPECT_EQ(e->effects.star.variant, StarVariant::OldStar);
  EXPECT_EQ(e->effects.star.vx, 6);
  EXPECT_EQ(e->effects.star.vy, 7);
  EXPECT_EQ(e->effects.star.gateSetName, "candle");
  NewEngine();
  e->app.settings.TrueSaverDelay = 301;
  ASSERT_TRUE(Read(kScene + "truemask star_\n"));
  EXPECT_EQ(e->effects.star.variant, StarVariant::NewStar);
  // No speed is given in this script, so the default of the variant applies: 8 for the new star,
  // and 4 for the picture below.
  EXPECT_EQ(e->effects.star.vx, 8);
  NewEngine();
  e->app.settings.TrueSaverDelay = 305;
  ASSERT_TRUE(Read(kScene + "truemask trumsk_\n"));
  EXPECT_EQ(e->effects.star.variant, StarVariant::Picture);
  EXPECT_EQ(e->effects.star.vx, 4);
  // The underscore that ends the name in the script is replaced by f in the stored set name.
  EXPECT_EQ(e->scene.SaverList.setName, "trumskf");
  // Off when the true saver is off.
  NewEngine();
  e->app.settings.TrueSaverEnabled = 0;
  ASSERT_TRUE(Read(kScene + "truemask star_\n"));
  // The verb is still accepted and the reading succeeds, but no mask is taken.
  EXPECT_FALSE(e->script.maskTaken);
}

TEST_F(StoredValues, DiscreteFilesNeedFrames) {
  e->app.ScreenFiles = true;
  e->script.ImagesFolder = (Dir() / "images").string() + "/";
  std::filesystem::create_directories(Dir() / "images" / "candle");
  // The files are left empty: the fixture's check mode does not decode pictures, and the frame
  // count comes from how many files there are.
  std::ofstream(Dir() / "images" / "candle" / "candle1.bmp");
  std::ofstream(Dir() / "images" / "candle" / "candle2.bmp");
  // The scene is set up with size instead of the usual backdrop, because this folder holds the
  // candle set and nothing else. The control item passes although it has no directory, while
  // truemask below fails for the lack of one.
  ASSERT_TRUE(
      Read("size 640 480\nprepare 5\nsimple candle 1 1 1 r 0 0\ncontrol ctl 1 1 2 r 0 0 1 1 1\n"));
  EXPECT_EQ(Item(0)->frameCount, 2);
  EXPECT_FALSE(Read("size 640 480\nprepare 5\ntruemask trumsk\n"));
  EXPECT_EQ(Message(), ScriptMessage("empty sprite directory!", "truemask trumsk\n"));
}

TEST_F(StoredValues, DebugTrace) {
  std::vector<std::string> lines;
  e->traceSink = [&](std::string_view, std::string_view text) { lines.emplace_back(text); };
  e->app.settings.TrueSaverDelay = 13542;
  ASSERT_TRUE(Read("# comment\n" + kScene));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "\n     : line  0 \n");
  EXPECT_EQ(lines[1], "     : line  2 = backdrop\n");
  EXPECT_EQ(lines[2], "     : line  3 = prepare\n");
  EXPECT_EQ(lines[3], "\n     : at 0 Done script read loop");
  // Without the setting only the end of the loop is traced.
  lines.clear();
  NewEngine();
  // The sink belonged to the engine that NewEngine replaced, so it has to be attached again.
  e->traceSink = [&](std::string_view, std::string_view text) { lines.emplace_back(text); };
  ASSERT_TRUE(Read(kScene));
  EXPECT_EQ(lines, std::vector<std::string>{"\n     : at 0 Done script read loop"});
}

// On an engine that has not stopped, this unknown verb fails with "verb not recognised." Here the
// reading returns true and adds no item.
TEST_F(StoredValues, AStoppedAnimationEndsTheReadingQuietly) {
  e->view.ErrorStopped = true;
  EXPECT_TRUE(Read("frobnicate\n"));
  EXPECT_EQ(ItemCount(), 0);
}

}  // namespace
}  // namespace fp::test
