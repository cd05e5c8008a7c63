// The scene engine driven by a real script: discrete picture files made by the test, the script
// reader, the drawing resources, StartScene and one UpdateView per tick of a virtual clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "scene_fixture.h"
#include "script/interpret.h"

namespace fp::scenetest {
namespace {

class Scenario : public SceneFixture {
 protected:
  std::filesystem::path dir;

  void SetUp() override {
    SceneFixture::SetUp();
    dir = ShortTempDir("scn");
    const auto images = dir / "images";
    WriteFadePatterns(images);
    // "ball": four 4 x 4 frames in palette colours 1..4; "dot": one 2 x 2 frame of colour 5.
    const std::vector<gdi::RGBQUAD> table = {{0, 0, 0, 0},   {0, 0, 255, 0},   {0, 255, 0, 0},
                                             {255, 0, 0, 0}, {0, 255, 255, 0}, {255, 255, 255, 0}};
    for (int f = 1; f <= 4; ++f)
      WriteBmp8(images / "ball" / ("ball" + std::to_string(f) + ".bmp"), 4, 4,
                std::vector<uint8_t>(16, uint8_t(f)), table);
    WriteBmp8(images / "dot" / "dot1.bmp", 2, 2, std::vector<uint8_t>(4, 5), table);
    // "blob": one 4 x 4 frame of colour 2.
    WriteBmp8(images / "blob" / "blob1.bmp", 4, 4, std::vector<uint8_t>(16, 2), table);
    // "board": one 16 x 16 frame of colour 4.
    WriteBmp8(images / "board" / "board1.bmp", 16, 16, std::vector<uint8_t>(256, 4), table);
    // "panel": one 40 x 20 frame of colour 4, for clocks.
    WriteBmp8(images / "panel" / "panel1.bmp", 40, 20, std::vector<uint8_t>(800, 4), table);
    e.app.ScreenFiles = true;
    e.app.runMode = RunMode::Test;
    e.app.testChoice.realTime = false;
    e.view.CurrentDay = 1;
    e.view.StartDay = 1;
    e.script.ImagesFolder = images.string() + "/";
  }

  void TearDown() override {
    SceneFixture::TearDown();
    std::filesystem::remove_all(dir);
  }

  bool Build(const std::string& script) {
    const auto path = dir / "script.txt";
    std::ofstream(path, std::ios::binary) << script;
    e.script.scriptPathOverride = path.string();
    if (!InterpretTextFile(e, windowDc, true)) {
      ADD_FAILURE() << "script: " << e.script.ScriptErrorText << " in: " << e.script.currentLine;
      return false;
    }
    // The scene covers the window exactly.
    e.view.SceneWidth = kW;
    e.view.SceneHeight = kH;
    e.view.SceneOffsetX = 0;
    e.view.SceneOffsetY = 0;
    e.view.FullRedraw = true;
    if (!Initialise(e, windowDc) || e.view.ErrorStopped) {
      ADD_FAILURE() << "drawing resources";
      return false;
    }
    StartScene(e, windowDc);
    return true;
  }

  void Frame() {
    ++tick;
    SetClock(clockStart + tick / 10);
    UpdateView(e, windowDc, false);
  }

  Sprite* Labelled(const char* label) { return FindByLabel(e.scene.SceneList, label); }
};

TEST_F(Scenario, TimedStaticRunsItsFramesThenItsCreatorTriggerStartsTheNext) {
  ASSERT_TRUE(
      Build("fadepat fadpat 32 32\n"
            "prepare 3\n"
            "static ball 10 10 1 r 0 0 2 1 0 -1 -1 9\n"
            "static dot 30 20 2 t 9 0 0 1 1 0\n"));
  Sprite* ball = Labelled("ball");
  Sprite* dot = Labelled("dot");
  ASSERT_NE(ball, nullptr);
  ASSERT_NE(dot, nullptr);
  ASSERT_EQ(ball->creatorTrigger, 9);
  ASSERT_EQ(dot->triggerIndex, 9);
  const gdi::Pixel colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
  for (int t = 1; t <= 20; ++t) {
    Frame();
    SCOPED_TRACE(t);
    const int frame = (t - 1) / 5 + 1;
    ASSERT_EQ(ball->state, Running);
    EXPECT_EQ(ball->currentFrame, frame);
    EXPECT_EQ(windowPicture->Get(11, 11), colours[frame - 1]);
    EXPECT_EQ(dot->state, Idle);
  }
  Frame();
  EXPECT_EQ(ball->state, Finished);
  EXPECT_EQ(dot->state, Running);
  EXPECT_NE(windowPicture->Get(11, 11), colours[3]) << "the ended ball is painted over";
  EXPECT_EQ(windowPicture->Get(30, 20), 0xFFFFFFu) << "the dot is shown";
  EXPECT_FALSE(e.view.ErrorStopped);
}

TEST_F(Scenario, ControlAtTwoSecondsKillsALoopingItemWhichFadesOut) {
  ASSERT_TRUE(
      Build("fadepat fadpat 32 32\n"
            "prepare 3\n"
            "static (k5) ball 10 10 1 r 0 1 * 0 1\n"
            "control ctl 5 0 3 r 2 0 0 0 0\n"));
  Sprite* ball = Labelled("ball");
  Sprite* ctl = Labelled("ctl");
  ASSERT_NE(ball, nullptr);
  ASSERT_NE(ctl, nullptr);
  ASSERT_EQ(ball->killTrigger, 5);
  ASSERT_EQ(ctl->x, 5);
  // Fading in over the first eleven ticks, then a frame a tick until the control fires.
  std::vector<int> levels;
  while (ctl->state != Finished && tick < 40) {
    Frame();
    levels.push_back(ball->fadeLevel);
  }
  ASSERT_EQ(ctl->state, Finished);
  ASSERT_EQ(levels.size(), 20u);
  EXPECT_EQ(std::vector<int>(levels.begin(), levels.begin() + 11),
            (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(e.view.SceneSeconds, 2);
  EXPECT_EQ(ball->state, Running);
  EXPECT_EQ(ball->fadeOutStep, 1) << "killed: the fade-out has begun";
  for (int level = 1; level <= 10; ++level) {
    Frame();
    EXPECT_EQ(ball->fadeLevel, level);
  }
  Frame();
  EXPECT_EQ(ball->state, Finished);
  Frame();
  EXPECT_EQ(windowPicture->Get(11, 11), 0x000000u) << "the scene shows the background again";
}

// A modify gives a shown item another set and the same tick starts it again: same place, same
// frame number, so only the change of picture tells that it must be repainted.
TEST_F(Scenario, ASetChangedAndRestartedInOneTickIsRepainted) {
  ASSERT_TRUE(
      Build("fadepat fadpat 32 32\n"
            "prepare 3\n"
            "data dot\n"
            "static blob 10 10 1 t 5 0 0 * 0 0\n"
            "modify blob 1 0 -32001 t 6 0 0\n"
            "control show 5 0 3 r 1 0 0 0 0\n"
            "control swap 6 5 3 r 2 0 0 0 0\n"));
  Sprite* blob = Labelled("blob");
  ASSERT_NE(blob, nullptr);
  while (tick < 15) Frame();
  ASSERT_EQ(blob->state, Running);
  EXPECT_EQ(windowPicture->Get(13, 13), 0x00FF00u) << "the blob is shown";
  while (tick < 25) Frame();
  ASSERT_EQ(blob->state, Running);
  ASSERT_EQ(blob->setName, "dot");
  EXPECT_EQ(windowPicture->Get(10, 10), 0xFFFFFFu) << "the dot is drawn";
  EXPECT_EQ(windowPicture->Get(13, 13), 0x000000u) << "the blob is painted over";
}

// A pixie's flight line is drawn into the path picture when the pixie starts; the picture is
// repainted then, not only where later frames happen to be dirty. The board stands apart from
// the flight, so nothing else dirties it.
TEST_F(Scenario, APixiePathLineShowsInItsPictureAtOnce) {
  ASSERT_TRUE(
      Build("fadepat fadpat 32 32\n"
            "prepare 3\n"
            "pixiepath board\n"
            "static board 40 0 1 r 0 0 * 0 0\n"
            "pixie (z) dot 2 2 2 r 1 0 0 12 12 0 0 10 0 0\n"));
  Sprite* pixie = Labelled("dot");
  ASSERT_NE(pixie, nullptr);
  while (tick < 8) Frame();
  EXPECT_EQ(windowPicture->Get(47, 7), 0xFFFF00u) << "the board before the flight";
  while (pixie->state != Running && tick < 30) Frame();
  ASSERT_EQ(pixie->state, Running);
  Frame();
  // The line runs from (2, 2) to (12, 12) of the board's picture.
  EXPECT_EQ(windowPicture->Get(47, 7), 0x000000u) << "the line is shown";
  EXPECT_EQ(windowPicture->Get(47, 3), 0xFFFF00u) << "beside it the board";
}

// A persistent clock that gives up its frames at the end of its run and starts again within the
// same minute shows its time at once, not a blank picture until the minute changes: a digital
// clock that ends after its duration, and an analogue one killed by a control.
TEST_F(Scenario, ARestartedClockWithDiscardedFramesDrawsAtOnce) {
  struct Case {
    const char* name;
    const char* item;
  } cases[] = {
      {"Digital", "static (dx4p) panel 10 10 1 t 5 0 0 2 1 0\n"},
      {"Analogue", "clock (dpk7) panel 10 10 1 t 5 0 0 6 9\ncontrol stop 7 0 3 r 3 0 0 0 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    tick = 0;
    ASSERT_TRUE(Build(std::string("fadepat fadpat 32 32\nprepare 3\n") + c.item +
                      "control first 5 0 3 r 1 0 0 0 0\n"
                      "control again 5 0 3 r 5 0 0 0 0\n"));
    if (e.draw.fonts[0] == nullptr) GTEST_SKIP() << "no sans-serif face installed";
    Sprite* clock = Labelled("panel");
    ASSERT_NE(clock, nullptr);
    auto picture = [&] {
      std::vector<gdi::Pixel> px;
      for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 50; ++x) px.push_back(windowPicture->Get(x, y));
      return px;
    };
    while (tick < 20) Frame();
    ASSERT_EQ(clock->state, Running);
    const std::vector<gdi::Pixel> shown = picture();
    ASSERT_NE(std::count(shown.begin(), shown.end(), gdi::Pixel{0xFFFF00}), 0)
        << "the clock is drawn";
    while (tick < 40) Frame();
    ASSERT_EQ(clock->state, Idle);
    ASSERT_EQ(clock->loaded, 0) << "the frames were given up";
    while (tick < 60) Frame();
    ASSERT_EQ(clock->state, Running);
    EXPECT_TRUE(picture() == shown) << "the same minute, the same picture";
  }
}

}  // namespace
}  // namespace fp::scenetest
