// The scene author's workbench on the headless backend: a save while it runs is on screen a
// debounce and a tick later at the same day and test time; a broken save shows the error
// screen and the next good one clears it; the overlay outlines the items; the keys pause,
// step and fast-forward the ticks and step the days.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "../scene/scene_fixture.h"
#include "app/author_window.h"
#include "core/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/window/window.h"

namespace fp {
namespace {

constexpr gdi::Pixel kRed = 0xFF0000;
// The scene is 320 x 240 in the 800 x 600 screen: placed at (240, 180).
constexpr int kOx = 240, kOy = 180;

std::string Scene(int x, int y) {
  return "size 320 240\n"
         "backdrop back\n"
         "fadepat fadpat 32 32\n"
         "prepare 1\n"
         "static ball " +
         std::to_string(x) + " " + std::to_string(y) + " 1 r 0 0 0 0 0\n";
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class AuthorApp : public Application {
 public:
  AuthorApp(Engine& e, Backend& b, const AuthorOptions& o) : Application(b), m_e(e), m_o(o) {}
  bool InitInstance() override { return StartAuthor(m_e, m_o); }

 private:
  Engine& m_e;
  const AuthorOptions& m_o;
};

class Workbench : public ::testing::Test {
 protected:
  std::filesystem::path dir = scenetest::ShortTempDir("au");
  // Actions at virtual times (ms), run at the first frame or watch tick at or after them.
  std::map<uint32_t, std::function<void(Engine&, HeadlessBackend&)>> at;

  void SetUp() override {
    std::filesystem::create_directories(dir / "images");
    scenetest::WriteFadePatterns(dir / "images");
    scenetest::WriteBmp8(dir / "images" / "ball" / "ball1.bmp", 20, 20,
                         std::vector<uint8_t>(400, 1), {{0, 0, 0, 0}, {0, 0, 255, 0}});
    // A backdrop, as every real scene has: a reading must give up the last one's picture.
    scenetest::WriteBmp8(dir / "images" / "back" / "back1.bmp", 320, 240,
                         std::vector<uint8_t>(320 * 240, 1), {{0, 0, 0, 0}, {200, 120, 40, 0}});
    WriteText(dir / "Script.txt", Scene(40, 100));
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // Runs the workbench for `ms` of virtual time with the given keys (ms, virtual key).
  void Run(uint32_t ms, const std::vector<std::pair<uint32_t, int32_t>>& keys = {}) {
    HeadlessBackend::Options bo;
    bo.year = 2026, bo.month = 12, bo.day = 10, bo.hour = 9;
    bo.endMs = ms;
    backend = std::make_unique<HeadlessBackend>(bo);
    for (const auto& [when, key] : keys) {
      InputEvent ev;
      ev.kind = InputKind::KeyDown;
      ev.key = key;
      backend->AddInput(when, ev);
    }
    engine = std::make_unique<Engine>();
    engine->backend = backend.get();
    engine->app.ScreenWidth = backend->ScreenWidth();
    engine->app.ScreenHeight = backend->ScreenHeight();
    engine->app.configRoot = (dir / "config").string();
    engine->traceSink = [this](std::string_view kind, std::string_view text) {
      if (kind == "error") errors.emplace_back(text);
    };
    AuthorOptions o;
    o.folder = dir.string() + "/";
    o.day = 10;
    o.haveTime = true;
    o.hours = 18;
    AuthorApp app(*engine, *backend, o);
    app.onTimerDispatched = [&](Window& w, UINT_PTR) {
      window = dynamic_cast<AuthorWindow*>(&w);
      const uint32_t now = backend->TickCount();
      while (!at.empty() && at.begin()->first <= now) {
        auto action = at.begin()->second;
        at.erase(at.begin());
        action(*engine, *backend);
      }
    };
    ASSERT_TRUE(app.InitInstance());
    app.RunMessageLoop();
  }

  gdi::Pixel At(int x, int y) const { return backend->Screen()->Get(x, y); }

  std::unique_ptr<HeadlessBackend> backend;
  std::unique_ptr<Engine> engine;
  AuthorWindow* window = nullptr;
  std::vector<std::string> errors;
};

TEST_F(Workbench, ASaveIsOnScreenADebounceAndATickLaterAtTheSameDayAndTime) {
  struct Seen {
    gdi::Pixel oldPlace = 0, newPlace = 0;
    int32_t day = 0, clock = 0, reloads = 0;
  };
  std::map<uint32_t, Seen> seen;
  auto look = [&](uint32_t when) {
    at[when] = [&, when](Engine& e, HeadlessBackend&) {
      seen[when] = {At(kOx + 50, kOy + 110), At(kOx + 210, kOy + 130), e.view.CurrentDay,
                    e.view.ClockSeconds, window != nullptr ? window->Reloads() : -1};
    };
  };
  look(990);
  at[1000] = [&](Engine&, HeadlessBackend&) { WriteText(dir / "Script.txt", Scene(200, 120)); };
  // The watch looks every 50 ms and waits 150 ms of quiet: read again by 1250 ms, drawn by the
  // next tick.
  look(1390);
  Run(1600);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[990].oldPlace, kRed);
  EXPECT_NE(seen[990].newPlace, kRed);
  EXPECT_EQ(seen[990].reloads, 0);
  EXPECT_NE(seen[1390].oldPlace, kRed) << "the old scene is still shown";
  EXPECT_EQ(seen[1390].newPlace, kRed) << "the saved scene is not shown";
  EXPECT_EQ(seen[1390].reloads, 1);
  EXPECT_EQ(seen[1390].day, 10);
  // 18:00 and a second or so: the test clock runs on through the new reading.
  EXPECT_GE(seen[1390].clock, seen[990].clock);
  EXPECT_LE(seen[1390].clock, seen[990].clock + 1);
  EXPECT_EQ(seen[990].clock / 60, 18 * 60);
}

TEST_F(Workbench, ABrokenSaveShowsTheErrorAndTheNextGoodSaveClearsIt) {
  bool stoppedAfterBreak = false, runningAfterFix = false;
  int32_t ticksAtFix = 0;
  at[500] = [&](Engine&, HeadlessBackend&) {
    WriteText(dir / "Script.txt", Scene(40, 100) + "bogusverb 1 2\n");
  };
  at[1000] = [&](Engine& e, HeadlessBackend&) {
    stoppedAfterBreak = e.view.ErrorStopped;
    WriteText(dir / "Script.txt", Scene(60, 100));
  };
  at[1500] = [&](Engine& e, HeadlessBackend&) {
    ticksAtFix = e.view.tickCount;
    runningAfterFix = !e.view.ErrorStopped && e.view.frameTimerId != 0;
  };
  Run(2000);
  EXPECT_TRUE(stoppedAfterBreak);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("Script.txt:6: verb not recognised."), std::string::npos)
      << errors.back();
  EXPECT_TRUE(runningAfterFix);
  EXPECT_FALSE(engine->view.ErrorStopped);
  EXPECT_GT(engine->view.tickCount, ticksAtFix) << "the scene does not run after the fix";
  EXPECT_EQ(At(kOx + 70, kOy + 110), kRed);
}

TEST_F(Workbench, OverlayOutlinesEachShownItemInItsKindsColourAndGoesWithItsKey) {
  gdi::Pixel edgeWithOverlay = 0, edgeWithout = 0, inside = 0;
  at[800] = [&](Engine&, HeadlessBackend&) {
    edgeWithOverlay = At(kOx + 40, kOy + 110);  // the left edge of the 20 x 20 ball at (40, 100)
    inside = At(kOx + 50, kOy + 110);
  };
  at[1300] = [&](Engine&, HeadlessBackend&) { edgeWithout = At(kOx + 40, kOy + 110); };
  Run(1500, {{1000, 'O'}});
  EXPECT_EQ(edgeWithOverlay, 0xFF8000u) << "a static item's outline is orange";
  EXPECT_EQ(inside, kRed);
  EXPECT_EQ(edgeWithout, kRed);
  // The bar: white status text on black at the top.
  EXPECT_FALSE(window == nullptr);
}

TEST_F(Workbench, KeysPauseStepFastForwardAndStepTheDays) {
  std::map<uint32_t, std::pair<int32_t, int32_t>> ticks;  // time -> (frames, clock)
  for (uint32_t when : {1050u, 2050u, 2250u, 3050u, 4050u, 5050u})
    at[when] = [&, when](Engine& e, HeadlessBackend&) {
      ticks[when] = {e.view.tickCount, e.view.ClockSeconds};
    };
  int32_t dayAfterNext = 0, dayAfterBack = 0;
  at[5550] = [&](Engine& e, HeadlessBackend&) { dayAfterNext = e.view.CurrentDay; };
  at[6050] = [&](Engine& e, HeadlessBackend&) { dayAfterBack = e.view.CurrentDay; };
  Run(6200, {{1000, 'P'},
             {2100, 'S'},
             {2150, 'S'},
             {2500, 'P'},
             {3000, 'F'},
             {4020, 'F'},
             {5100, VK_RIGHT},
             {5600, 'B'}});
  // Paused: no frame in a second, and the test clock stands.
  EXPECT_EQ(ticks[2050].first, ticks[1050].first);
  EXPECT_EQ(ticks[2050].second, ticks[1050].second);
  // Two steps: two frames.
  EXPECT_EQ(ticks[2250].first, ticks[2050].first + 2);
  // Fast-forward: ten frames a tick, and the clock ten seconds a second.
  EXPECT_EQ(ticks[4050].first - ticks[3050].first, 10 * 10);
  EXPECT_NEAR(ticks[4050].second - ticks[3050].second, 10, 1);
  EXPECT_EQ(ticks[5050].first - ticks[4050].first, 10);
  EXPECT_EQ(dayAfterNext, 11);
  EXPECT_EQ(dayAfterBack, 10);
}

TEST(WorkbenchOptions, ReadsTheFolderDayDateAndTime) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
  } cases[] = {
      {{"scene/", "--day", "24", "--time", "21:30"}, true},
      {{"scene", "--date=2026-12-25", "--time", "08:15:30"}, true},
      {{"--day", "3"}, false},
      {{"scene/", "--day", "3", "--date", "2026-12-03"}, false},
      {{"scene/", "--time", "25:00"}, false},
      {{"scene/", "--date", "2027-02-29"}, false},
      {{"scene/", "other/"}, false},
  };
  for (const Case& c : cases) {
    AuthorOptions o;
    std::string error;
    EXPECT_EQ(ParseAuthorOptions(static_cast<int>(c.args.size()), c.args.data(), o, error), c.ok)
        << c.args[0] << " " << error;
  }
  AuthorOptions o;
  std::string error;
  const char* args[] = {"scene", "--date=2027-01-02", "--time", "08:15:30"};
  ASSERT_TRUE(ParseAuthorOptions(4, args, o, error)) << error;
  EXPECT_EQ(o.folder, "scene/");
  EXPECT_EQ(CalendarDayOfDate(Season, o.year, o.month, o.dayOfMonth), 33);
  EXPECT_EQ(o.seconds, 30);
}

}  // namespace
}  // namespace fp
