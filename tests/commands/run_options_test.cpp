// What the command line adds to a run once the settings are read: the --set overrides, and the
// screen scale that divides the saver's screen for the full-screen modes; and ScreenScale as the
// seventh stored setting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/hack_window.h"
#include "app/settings.h"
#include "commands/config_command.h"
#include "core/engine.h"
#include "platform/headless/headless_backend.h"

namespace fp {
namespace {

// A settings folder of its own, removed afterwards.
class TempDir {
 public:
  // mkdtemp fills in the X characters in place and creates the folder. If it fails, m_path stays
  // empty and the destructor removes nothing.
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fp-desktop-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
  }
  ~TempDir() {
    // The error_code form reports a failed removal without throwing, which a destructor must not
    // do.
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

// A backend that remembers the scale it was told.
class ScaleRecorder : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void SetPresentScale(PresentScale scale) override { told = scale; }
  // Starts at 0/0, a scale that no case asks for, so a recorder that was never called can be told
  // from one that was.
  PresentScale told{0, 0};
};

// One screen and its expected result. want is a fraction, and wantW and wantH are the screen
// divided by it, rounded to the nearest pixel: 1920 / (9/5) is 1066.67, so 1067, and 7680 / 7 is
// 1097.14, so 1097.
struct RunCase {
  const char* name;
  RunMode mode;
  int32_t screenW, screenH;
  int32_t scaleOption;  // --scale (kScaleAsStored: not given)
  int32_t stored;       // the ScreenScale setting
  PresentScale want;
  int32_t wantW, wantH;
};

// Filling takes the smaller of width / 800 and height / 600: 1920 x 1080 gives 2.4 and 1.8, so
// 9/5, while 1280 x 1024 gives 1.6 and 1.71, so 8/5. The whole factor rounds that smaller ratio
// down, so 7680 x 4320, with 9.6 and 7.2, gets 7. Neither goes below 1. An explicit factor is
// taken as it is, even where it leaves less than 800 x 600, as 4 on 1920 x 1080 does.
TEST(RunOptions, ScreenScaleDividesTheFullScreenModes) {
  // A short name for the table: no --scale was given, so the stored setting decides.
  constexpr int32_t kNone = kScaleAsStored;
  const RunCase cases[] = {
      // The default fills the screen's height: the 800 x 600 scene shown 1440 x 1080.
      {"1920 x 1080 filled", Saver, 1920, 1080, kNone, kScaleFill, {9, 5}, 1067, 600},
      {"2560 x 1440 filled", Saver, 2560, 1440, kNone, kScaleFill, {12, 5}, 1067, 600},
      {"3840 x 2160 filled", Saver, 3840, 2160, kNone, kScaleFill, {18, 5}, 1067, 600},
      {"1280 x 1024 filled to its width", Saver, 1280, 1024, kNone, kScaleFill, {8, 5}, 800, 640},
      {"1600 x 1200 filled: a whole factor",
       Saver,
       1600,
       1200,
       kNone,
       kScaleFill,
       {2, 1},
       800,
       600},
      {"800 x 600 filled", Saver, 800, 600, kNone, kScaleFill, {1, 1}, 800, 600},
      {"a small screen is never reduced", Saver, 640, 480, kNone, kScaleFill, {1, 1}, 640, 480},
      {"--scale fit beats a stored factor", Saver, 1920, 1080, kScaleFill, 2, {9, 5}, 1067, 600},
      // 0 is the largest whole factor that keeps 800 x 600.
      {"1920 x 1080 largest whole",
       Saver,
       1920,
       1080,
       kNone,
       0,
       {1, 1},
       1920,
       1080},  // 2: 540 rows
      {"2560 x 1440 largest whole", Saver, 2560, 1440, kNone, 0, {2, 1}, 1280, 720},
      {"3840 x 2160 largest whole", Saver, 3840, 2160, 0, kScaleFill, {3, 1}, 1280, 720},
      {"7680 x 4320 largest whole", Saver, 7680, 4320, kNone, 0, {7, 1}, 1097, 617},
      {"--scale 2 on 1920 x 1080", Saver, 1920, 1080, 2, kScaleFill, {2, 1}, 960, 540},
      {"--scale beats the setting", Saver, 1920, 1080, 1, 4, {1, 1}, 1920, 1080},
      {"the setting without --scale", Saver, 1920, 1080, kNone, 4, {4, 1}, 480, 270},
      {"--scale 0 beats a stored factor", Saver, 3840, 2160, 0, 1, {3, 1}, 1280, 720},
      {"an out-of-range setting counts as the fill",
       Saver,
       3840,
       2160,
       kNone,
       42,
       {18, 5},
       1067,
       600},
      {"test mode is enlarged too", fp::Test, 3840, 2160, kNone, kScaleFill, {18, 5}, 1067, 600},
      {"the preview never", Preview, 3840, 2160, 2, 2, {1, 1}, 3840, 2160},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScaleRecorder backend;
    Engine e;
    e.backend = &backend;
    e.app.runMode = c.mode;
    // ApplyRunOptions reads the real screen size from these two fields and writes the divided size
    // back into them, so they have to be set before the call.
    e.app.ScreenWidth = c.screenW;
    e.app.ScreenHeight = c.screenH;
    e.app.scaleOption = c.scaleOption;
    e.app.settings.ScreenScale = c.stored;
    ApplyRunOptions(e);
    EXPECT_EQ(e.app.presentScale, c.want);
    EXPECT_EQ(e.app.ScreenWidth, c.wantW);
    EXPECT_EQ(e.app.ScreenHeight, c.wantH);
    // An unscaled run is expected not to call the backend at all, so the recorder must still hold
    // its starting 0/0.
    const PresentScale told = c.want == PresentScale{} ? PresentScale{0, 0} : c.want;
    EXPECT_EQ(backend.told, told);
  }
}

TEST(RunOptions, SetOverridesTheStoredSettings) {
  HeadlessBackend backend;
  Engine e;
  e.backend = &backend;
  e.app.runMode = Saver;
  e.app.settings.TrueSaverEnabled = 1;
  e.app.settings.TrueSaverDelay = 300;
  // Overrides apply in the order given, so a repeated name ends with its last value: the delay
  // goes from 300 to 7 to 9.
  e.app.settingOverrides = {
      {"TrueSaverEnabled", 0}, {"TrueSaverDelay", 7}, {"TrueSaverDelay", 9}, {"ScreenScale", 1}};
  e.app.ScreenWidth = 3840;
  e.app.ScreenHeight = 2160;
  ApplyRunOptions(e);
  EXPECT_EQ(e.app.settings.TrueSaverEnabled, 0);
  EXPECT_EQ(e.app.settings.TrueSaverDelay, 9);  // the last one given
  // --set ScreenScale=1 is a setting like the others, and it is read before the scale is chosen.
  EXPECT_EQ(e.app.presentScale, PresentScale{});
  // The full width shows that the factor 1 was used: filling this screen would have left 1067.
  EXPECT_EQ(e.app.ScreenWidth, 3840);
}

TEST(ScreenScaleSetting, StoredReadAndRangeChecked) {
  TempDir dir;
  std::istringstream in;
  std::ostringstream out, err;
  ASSERT_EQ(RunConfigCommandWith({}, dir.path(), in, out, err, false), 0);
  EXPECT_NE(out.str().find("ScreenScale=-1  (default)"), std::string::npos) << out.str();

  // The two values just outside the accepted range of -1 to 8. They are refused with code 2 here,
  // although a stored value out of range is tolerated at run time and counts as the fill.
  for (const char* bad : {"ScreenScale=9", "ScreenScale=-2"}) {
    SCOPED_TRACE(bad);
    std::ostringstream o, r;
    EXPECT_EQ(RunConfigCommandWith({bad}, dir.path(), in, o, r, false), 2);
    EXPECT_NE(r.str().find("ScreenScale is -1 (fill the screen), 0 (the largest whole factor) or a "
                           "factor from 1 to 8"),
              std::string::npos)
        << r.str();
  }
  // -1 and 0 are modes, not factors, and must pass the same range check.
  for (const char* good : {"ScreenScale=-1", "ScreenScale=0"}) {
    SCOPED_TRACE(good);
    std::ostringstream o, r;
    EXPECT_EQ(RunConfigCommandWith({good}, dir.path(), in, o, r, false), 0) << r.str();
  }
  std::ostringstream o, r;
  ASSERT_EQ(RunConfigCommandWith({"ScreenScale=2"}, dir.path(), in, o, r, false), 0) << r.str();
  // A new engine shares nothing with the command but the folder, so the 2 it reads must have come
  // from disk. The company key has to be set before ReadSettings, since it is part of where the
  // settings are kept.
  Engine e;
  e.app.configRoot = dir.path();
  e.app.companyKey = "Morvane";
  ReadSettings(e);
  EXPECT_EQ(e.app.settings.ScreenScale, 2);
  EXPECT_EQ(e.app.settings.TrueSaverDelay, 300);  // the six are untouched
}

}  // namespace
}  // namespace fp
