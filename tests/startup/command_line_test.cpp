// The switch table, the start-up of each run mode, and the render command's options.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/command_line.h"
#include "app/settings.h"
#include "app/startup.h"
#include "commands/render_command.h"
#include "core/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/window/window.h"
#include "view/animation_window.h"

namespace fp {
namespace {

// Arguments are treated as one line joined by blanks, and the tail starts right after the switch:
// "/s" with "extra" gives " extra", while "/sscene.txt" gives "scene.txt". For "/p" the number is
// read one place further on, after the expected blank, so "/p12345" yields 2345.
TEST(CommandLine, SwitchTable) {
  struct Case {
    const char* name;
    std::vector<const char*> args;  // after the program's name
    RunMode mode;
    // Kept apart from the tail, because "/s" alone has a tail that is empty while "/c" has none.
    bool hasTail;
    const char* tail;
    int32_t margin;
    uint64_t parent;
  };
  const Case cases[] = {
      {"no arguments at all", {}, NoSwitch, false, "", 0, 0},
      {"unknown switch", {"/x"}, NoSwitch, false, "", 0, 0},
      {"only blanks", {"   "}, NoSwitch, false, "", 0, 0},
      {"an empty argument", {""}, NoSwitch, false, "", 0, 0},
      {"/c with the host's window", {"/c:1234"}, Configure, false, "", 0, 0},
      {"-C", {"-C"}, Configure, false, "", 0, 0},
      {"the letter c", {"c"}, Configure, false, "", 0, 0},
      {"the word config", {"config"}, Configure, false, "", 0, 0},
      {"Capital C word", {"Christmas"}, Configure, false, "", 0, 0},
      {"the letter s alone is no switch", {"s"}, NoSwitch, false, "", 0, 0},
      {"/s", {"/s"}, Saver, true, "", 0, 0},
      {"/S", {"/S"}, Saver, true, "", 0, 0},
      {"-s", {"-s"}, Saver, true, "", 0, 0},
      {"/s extra keeps the blank", {"/s", "extra"}, Saver, true, " extra", 0, 0},
      {"/s joined to a script", {"/sscene.txt"}, Saver, true, "scene.txt", 0, 0},
      {"/s word ending in / unchanged", {"/S", "My Show/"}, Saver, true, " My Show/", 0, 0},
      {"/dd before /d", {"/dd"}, fp::Test, true, "", 75, 0},
      {"-DD with a folder", {"-DD", "show/"}, fp::Test, true, " show/", 75, 0},
      {"/d", {"/d"}, fp::Test, true, "", 0, 0},
      {"/D with a script", {"/D", "a.txt"}, fp::Test, true, " a.txt", 0, 0},
      {"/dx is /d with tail x", {"/dx"}, fp::Test, true, "x", 0, 0},
      {"/p alone", {"/p"}, Preview, false, "", 0, 0},
      {"/p 0", {"/p", "0"}, Preview, false, "", 0, 0},
      {"/p letters", {"/p", "abc"}, Preview, false, "", 0, 0},
      {"/p number", {"/p", "1234"}, Preview, false, "", 0, 1234},
      {"/P with digits then letters", {"/P", "42xyz"}, Preview, false, "", 0, 42},
      {"/l with leading blanks", {"/l", "  77"}, Preview, false, "", 0, 77},
      {"-l with a plus sign", {"-l", "+9"}, Preview, false, "", 0, 9},
      {"/p joined: read from the fourth character", {"/p12345"}, Preview, false, "", 0, 2345},
      {"/a", {"/a"}, ChangePassword, false, "", 0, 0},
      {"-A", {"-A", "123"}, ChangePassword, false, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<const char*> argv{"frostpane"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // The vector has no closing null pointer as a real argv has, so the count alone tells the
    // parser where to stop.
    CommandLineChoice got = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(got.runMode, c.mode);
    EXPECT_EQ(got.hasCommandTail, c.hasTail);
    EXPECT_EQ(got.CommandTail, c.tail);
    EXPECT_EQ(got.bottomMargin, c.margin);
    EXPECT_EQ(got.parent, c.parent);
  }
}

// The prefix chooses the base: "0x1f" is 31 and "010" is octal 8. A word without a number leaves
// ownerGiven false, which sets it apart from an owner of 0.
TEST(CommandLine, PasswordOwnerIsACIntegerLiteral) {
  struct Case {
    std::vector<const char*> argv;
    bool given;
    uint64_t owner;
  };
  const Case cases[] = {
      {{"frostpane", "/a"}, false, 0},           {{"frostpane", "/a", "1234"}, true, 1234},
      {{"frostpane", "/a", "0x1f"}, true, 31},   {{"frostpane", "/a", "010"}, true, 8},
      {{"frostpane", "/a", "window"}, false, 0},
  };
  for (const Case& c : cases) {
    // The first case has no third argument, so the size is checked before it is read.
    SCOPED_TRACE(c.argv.size() > 2 ? c.argv[2] : "(none)");
    CommandLineChoice got = ParseCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
    EXPECT_EQ(got.runMode, ChangePassword);
    EXPECT_EQ(got.ownerGiven, c.given);
    EXPECT_EQ(got.owner, c.owner);
  }
}

// A clear top bit means Windows NT. With it set, the low byte decides: 4 is Windows 95, 3 is
// Win32s, and another major version such as 5 falls to Other.
TEST(CommandLine, OsKindFromTheVersionNumber) {
  EXPECT_EQ(OsKindFromVersion(0x00000005u), OsKind::WindowsNT);
  EXPECT_EQ(OsKindFromVersion(0x80000004u), OsKind::Windows95);
  EXPECT_EQ(OsKindFromVersion(0x80000003u), OsKind::Win32s);
  EXPECT_EQ(OsKindFromVersion(0x80000005u), OsKind::Other);
  EXPECT_STREQ(OsKindName(OsKind::Other), "Unknown OS");
  EXPECT_STREQ(OsKindName(OsKind::Windows95), "Windows 95");
  EXPECT_STREQ(OsKindName(OsKind::WindowsNT), "Windows NT");
  EXPECT_STREQ(OsKindName(OsKind::Win32s), "Win32s");
}

TEST(StartUp, CompanyKeyIsNeverEmptyOrBlank) {
  std::string key = LoadCompanyKey();
  // Stops the test here on an empty key, since the next check reads the first character.
  ASSERT_FALSE(key.empty());
  EXPECT_NE(key[0], ' ');
  EXPECT_LE(key.size(), 49u);
}

// Runs the start-up operation on a headless backend, with the settings in a fresh folder.
class StartUpTest : public ::testing::Test {
 protected:
  // Passes the test's own arguments to StartUp through the usual InitInstance hook. It holds the
  // engine by reference, so it must be destroyed before the engine.
  struct App : Application {
    App(Engine& e, Backend& b, std::vector<const char*> argv)
        : Application(b), m_e(e), m_argv(std::move(argv)) {}
    bool InitInstance() override {
      return StartUp(m_e, static_cast<int>(m_argv.size()), m_argv.data());
    }
    Engine& m_e;
    std::vector<const char*> m_argv;
  };

  // Builds a new backend, engine and application, then returns what StartUp answers. Options,
  // configRoot and pendingOverrides are read here, so a test fills them in before the call. The
  // engine exists even when the answer is false, which lets tests look at mainWindow afterwards.
  bool Start(std::vector<const char*> args) {
    std::vector<const char*> argv{"frostpane"};
    argv.insert(argv.end(), args.begin(), args.end());
    // Replaces the backend of an earlier run, which that run's engine and application still point
    // at; that is why tests call TearDown between two starts.
    backend = std::make_unique<HeadlessBackend>(options);
    e = std::make_unique<Engine>();
    e->backend = backend.get();
    // The size comes from the backend, 800 by 600 by default, before StartUp works out its
    // windows.
    e->app.ScreenWidth = backend->ScreenWidth();
    e->app.ScreenHeight = backend->ScreenHeight();
    e->app.configRoot = configRoot;
    e->app.settingOverrides = pendingOverrides;
    app = std::make_unique<App>(*e, *backend, argv);
    return app->InitInstance();
  }
  // Clears whatever an earlier process with the same id may have left, so each test starts without
  // stored settings.
  void SetUp() override { std::filesystem::remove_all(configRoot); }
  // (Not in TearDown: a case calls it between runs on the same settings.)
  ~StartUpTest() override { std::filesystem::remove_all(configRoot); }
  // The application goes first because it refers to the engine. The backend stays until the next
  // Start or the end of the fixture, so it outlives both.
  void TearDown() override {
    app.reset();
    e.reset();
  }
  gdi::RECT Client() {
    gdi::RECT r;
    e->mainWindow->GetClientRect(&r);
    return r;
  }
  // Reads the first native window, so it may be called only after a start that created one.
  const NativeWindowSpec& Spec() { return backend->Window(0)->spec; }

  HeadlessBackend::Options options;
  std::vector<std::pair<std::string, int32_t>> pendingOverrides;  // --set for the run
  // The process id: the cases run as processes of their own at the same time (ctest -j).
  std::string configRoot = (std::filesystem::path(::testing::TempDir()) /
                            ("frostpane-startup-" + std::to_string(::getpid())))
                               .string();
  // Members are destroyed in reverse order, so the application and engine go before the backend
  // they use.
  std::unique_ptr<HeadlessBackend> backend;
  std::unique_ptr<Engine> e;
  std::unique_ptr<App> app;
};

// The stored setting and a --set for the run both give SlowRefresh its first value.
TEST_F(StartUpTest, ForceNoComplexClipIsTheFirstSlowRefresh) {
  // A stored value other than 0 turns slow refresh on, as 7 shows, and an override wins in both
  // directions: stored 1 with override 0 is fast, stored 0 with override 1 is slow.
  struct Case {
    int32_t stored;
    int32_t override;  // -1: no --set
    bool slow;
  } cases[] = {{0, -1, false}, {1, -1, true}, {7, -1, true}, {1, 0, false}, {0, 1, true}};
  configRoot = (std::filesystem::path(::testing::TempDir()) /
                ("frostpane-startup-clip-" + std::to_string(::getpid())))
                   .string();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " " + std::to_string(c.override));
    // A separate engine writes the value, as an earlier run would, and Start then finds it in the
    // same folder.
    Engine store;
    store.app.companyKey = "Morvane";
    store.app.configRoot = configRoot;
    ASSERT_TRUE(WriteProfileInt(store, kConfigSection, "ForceNoComplexClip", c.stored));
    // Drops the override of the case before, which would otherwise hide this case's stored value.
    pendingOverrides.clear();
    if (c.override >= 0) pendingOverrides.emplace_back("ForceNoComplexClip", c.override);
    for (const char* mode : {"/s", "/p"}) {
      SCOPED_TRACE(mode);
      ASSERT_TRUE(Start({mode}));
      EXPECT_EQ(e->view.SlowRefresh, c.slow);
      TearDown();
    }
  }
  std::filesystem::remove_all(configRoot);
}

TEST_F(StartUpTest, SaverCoversTheScreenTopmost) {
  ASSERT_TRUE(Start({"/s"}));
  ASSERT_NE(e->mainWindow, nullptr);
  EXPECT_EQ(e->app.runMode, Saver);
  EXPECT_EQ(Spec().exStyle, WS_EX_TOPMOST);
  EXPECT_EQ(Spec().style, WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(Client().right, 800);
  EXPECT_EQ(Client().bottom, 600);
  // No environment variable is set in this test, so the saver starts with discrete files off.
  EXPECT_FALSE(e->app.ScreenFiles);
  EXPECT_EQ(e->app.companyKey, LoadCompanyKey());
  EXPECT_STREQ(OsKindName(e->app.osKind), "Unknown OS");
}

TEST_F(StartUpTest, ScreenFilesComesFromTheEnvironmentInSaverAndPreview) {
  // Has to come before Start, which creates the backend from these options.
  options.environment.insert("ZVTScreenFiles");
  ASSERT_TRUE(Start({"/s", "show/"}));
  EXPECT_TRUE(e->app.ScreenFiles);
  EXPECT_EQ(e->app.CommandTail, " show/");
}

TEST_F(StartUpTest, TestWindowLeavesTheBottomMarginFreeAndIsNotTopmost) {
  ASSERT_TRUE(Start({"/dd"}));
  EXPECT_EQ(Spec().exStyle, 0u);
  // "/dd" keeps 75 pixels free at the bottom: 600 - 75 = 525. Plain "/d" below has no margin and
  // gets the full 600.
  EXPECT_EQ(Client().bottom, 525);
  EXPECT_EQ(Client().right, 800);
  TearDown();
  ASSERT_TRUE(Start({"/d"}));
  EXPECT_EQ(Client().bottom, 600);
  // Without a dialog toolkit the test dialog counts as confirmed with its defaults.
  EXPECT_EQ(e->view.CurrentDay, 1);
  EXPECT_TRUE(e->app.testChoice.realTime);
  EXPECT_TRUE(e->app.ScreenFiles);
}

// All three forms give parent 0: no number, the number 0, and text without digits. Each opens a
// 150 by 150 window at 200, 200 and works with a screen size of 640 by 480 instead of the
// backend's.
TEST_F(StartUpTest, PreviewWithoutParentIsTheFreeStandingWindow) {
  for (const char* arg : {"/p", "0", "abc"}) {
    SCOPED_TRACE(arg);
    std::vector<const char*> args{"/p"};
    // The entry "/p" stands for the switch alone; the other two are added as a second argument.
    if (std::string(arg) != "/p") args.push_back(arg);
    ASSERT_TRUE(Start(args));
    EXPECT_EQ(Spec().x, 200);
    EXPECT_EQ(Spec().y, 200);
    EXPECT_EQ(Spec().style, WS_POPUP | WS_CHILD);
    EXPECT_EQ(Client().right, 150);
    EXPECT_EQ(Client().bottom, 150);
    // The style has no WS_VISIBLE, so visibility is checked separately here.
    EXPECT_TRUE(e->mainWindow->IsVisible());
    EXPECT_EQ(e->app.ScreenWidth, 640);
    EXPECT_EQ(e->app.ScreenHeight, 480);
    EXPECT_EQ(e->app.settings.TrueSaverDelay, 5);
    EXPECT_EQ(e->app.settings.TrueSaverEnabled, 1);
    TearDown();
  }
}

TEST_F(StartUpTest, PreviewInAHostWindowCoversItsClientArea) {
  // Registers a host window of 300 by 200 under the number 4242; the preview must become its child
  // and take on that size.
  options.foreignWindows[4242] = {300, 200};
  ASSERT_TRUE(Start({"/p", "4242"}));
  EXPECT_EQ(Spec().parent, 4242u);
  EXPECT_EQ(Spec().style, WS_CHILD | WS_VISIBLE);
  EXPECT_EQ(Client().right, 300);
  EXPECT_EQ(Client().bottom, 200);
}

// No foreign window 999 is registered, so StartUp answers false and creates nothing, instead of
// falling back to the free-standing window.
TEST_F(StartUpTest, PreviewInAMissingWindowEndsTheProcess) {
  EXPECT_FALSE(Start({"/p", "999"}));
  EXPECT_EQ(e->mainWindow, nullptr);
}

TEST_F(StartUpTest, DialogModesEndWithoutAWindow) {
  // The first element spells out its type so that the bare braces after it can convert to the same
  // one.
  for (std::vector<const char*> args : {std::vector<const char*>{}, {"/c"}, {"/x"}, {"/a"}}) {
    EXPECT_FALSE(Start(args));
    EXPECT_EQ(e->mainWindow, nullptr);
    TearDown();
  }
}

TEST(RenderOptions, ParsesEveryOptionAndRefusesBadOnes) {
  std::vector<const char*> good{
      "--date",      "2026-12-25",
      "--time",      "23:59:30",
      "--mode",      "test",
      "--day",       "12",
      "--test-time", "07:45",
      "--files",     "show/",
      "--screen",    "1024x768",
      "--seed",      "7",
      "--set",       "TrueSaverDelay=30",
      "--seconds",   "2.5",
      "--input",     "3:key:space,5:mouse:10:20,6:button:right,7:deactivate,8:key:alt",
      "--out",       "x.png",
      "--trace",     "-",
      "--env",       "ZVTSTRICT"};
  RenderOptions o;
  std::string error;
  // Unlike ParseCommandLine, this parser gets the options alone, with no program name in front.
  ASSERT_TRUE(ParseRenderOptions(static_cast<int>(good.size()), good.data(), o, error)) << error;
  EXPECT_EQ(o.year, 2026);
  EXPECT_EQ(o.month, 12);
  EXPECT_EQ(o.day, 25);
  EXPECT_EQ(o.hour, 23);
  EXPECT_EQ(o.second, 30);
  // The name is qualified because inside a test body plain Test means the gtest base class.
  EXPECT_EQ(o.mode, fp::Test);
  EXPECT_EQ(o.testDay, 12);
  EXPECT_TRUE(o.testTime);
  EXPECT_EQ(o.testHours, 7);
  EXPECT_EQ(o.testMinutes, 45);
  EXPECT_EQ(o.files, "show/");
  EXPECT_EQ(o.screenWidth, 1024);
  EXPECT_EQ(o.seed, 7);
  ASSERT_EQ(o.settings.size(), 1u);
  EXPECT_EQ(o.settings[0].second, 30);
  // Ten ticks make a second, so 2.5 seconds become 25 ticks.
  EXPECT_EQ(o.ticks, 25);
  ASSERT_EQ(o.input.size(), 5u);
  // Input times are given in ticks of 100 ms, so the 3 in front of "key:space" becomes 300.
  EXPECT_EQ(o.input[0].atMs, 300u);
  EXPECT_EQ(o.input[0].event.key, VK_SPACE);
  EXPECT_EQ(o.input[1].event.kind, InputKind::MouseMove);
  EXPECT_EQ(o.input[1].event.y, 20);
  EXPECT_EQ(o.input[2].event.button, 2);
  EXPECT_EQ(o.input[3].event.kind, InputKind::Deactivate);
  // Alt arrives as a system key, unlike the space key in the first event.
  EXPECT_EQ(o.input[4].event.kind, InputKind::SysKeyDown);

  // Each row breaks one rule: a day missing from the calendar (2027 is no leap year), a value out
  // of range or not a number, an unknown name, or a missing value. The last row pairs two options
  // that both set the length of the run, so they exclude each other.
  const std::vector<std::vector<const char*>> bad = {
      {"--date", "2026-13-01"},
      {"--date", "2026-02-30"},
      {"--date", "2027-02-29"},
      {"--time", "25:00"},
      {"--mode", "fast"},
      {"--day", "30001"},
      {"--screen", "800"},
      {"--set", "Volume=3"},
      {"--set", "SoundEnabled=x"},
      {"--ticks", "-1"},
      {"--input", "3:key:nosuchkey"},
      {"--input", "mouse:1:2"},
      {"--every", "5"},
      {"--bogus"},
      {"--date"},
      {"--ticks", "5", "--seconds", "1"},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args[0]);
    // New options for each row, so a refusal cannot come from what an earlier row left behind.
    RenderOptions r;
    std::string why;
    EXPECT_FALSE(ParseRenderOptions(static_cast<int>(args.size()), args.data(), r, why));
    EXPECT_FALSE(why.empty());
  }
}

TEST(RenderRun, TracesEveryTickAndEndsWithTheErrorScreenStatus) {
  RenderOptions o;
  o.ticks = 12;
  // The process id keeps test processes running side by side from writing to the same files.
  const std::string pid = std::to_string(::getpid());
  std::string tracePath =
      (std::filesystem::path(::testing::TempDir()) / ("render-trace-" + pid + ".jsonl")).string();
  std::string png =
      (std::filesystem::path(::testing::TempDir()) / ("render-" + pid + ".png")).string();
  o.trace = tracePath;
  o.out = png;
  std::ostringstream log;
  EXPECT_EQ(RunRender(o, log), 0) << log.str();
  std::ifstream in(tracePath);
  std::string line;
  int tickLines = 0;
  while (std::getline(in, line)) {
    // Picks out the tick records by a field they carry, since the trace may hold other kinds of
    // lines too.
    if (line.find("\"ClockSeconds\"") != std::string::npos) {
      ++tickLines;
      // Searching backwards from position 0 can match only at the start of the line, so this is a
      // prefix test. The clock starts at 72000, which is 20:00:00, and twelve ticks of a tenth of
      // a second carry it into 72001.
      EXPECT_EQ(line.rfind("{\"tick\":" + std::to_string(tickLines) + ",\"ClockSeconds\":72001",
                           0) == 0 ||
                    line.rfind("{\"tick\":" + std::to_string(tickLines) + ",\"ClockSeconds\":72000",
                               0) == 0,
                true)
          << line;
    }
  }
  EXPECT_EQ(tickLines, 12);
  EXPECT_TRUE(std::filesystem::exists(png));
  std::filesystem::remove(tracePath);
  std::filesystem::remove(png);

  // A folder of discrete files that does not exist: the script error shows the error screen.
  RenderOptions broken;
  broken.ticks = 5;
  // Set together with the path, as the parser is bypassed here and the options are filled in by
  // hand.
  broken.haveFiles = true;
  broken.files = "/nonexistent-frostpane-show/";
  std::ostringstream log2;
  // Status 3 reports that the run ended on the error screen, whereas the good run above returns 0.
  EXPECT_EQ(RunRender(broken, log2), 3);
}

// `render --set ForceNoComplexClip=1`: the slow refresh method from the first frame, so the
// still built-in scene is presented whole on every tick.
TEST(RenderRun, ForceNoComplexClipPresentsTheWholeWindowEveryTick) {
  // The run with 0 is the counter-check: it shows that the whole window is not presented each tick
  // unless the setting asks for it.
  for (int32_t force : {0, 1}) {
    SCOPED_TRACE(force);
    RenderOptions o;
    o.ticks = 100;  // past the splash, which holds the picture still
    o.settings.emplace_back("ForceNoComplexClip", force);
    const std::string tracePath =
        (std::filesystem::path(::testing::TempDir()) /
         ("render-clip" + std::to_string(force) + "-" + std::to_string(::getpid()) + ".jsonl"))
            .string();
    o.trace = tracePath;
    std::ostringstream log;
    ASSERT_EQ(RunRender(o, log), 0) << log.str();
    std::ifstream in(tracePath);
    // Only the final tick is judged, as by then the splash is over and the scene is still.
    std::string line, last;
    while (std::getline(in, line))
      if (line.find("\"ClockSeconds\"") != std::string::npos) last = line;
    // Comparing two truth values tests both directions: the full 800 by 600 rectangle must be
    // there with 1 and absent with 0.
    EXPECT_EQ(last.find("\"dirty\":[[0,0,800,600]]") != std::string::npos, force != 0) << last;
    std::filesystem::remove(tracePath);
  }
}

}  // namespace
}  // namespace fp
