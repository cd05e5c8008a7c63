// What the command line adds to a run once the settings are read: the --set overrides, and the
// screen scale that divides the saver's screen for the full-screen modes; and ScreenScale as the
// seventh stored setting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/config_command.h"
#include "app/engine.h"
#include "app/hack_window.h"
#include "app/settings.h"
#include "platform/headless/headless_backend.h"

namespace fp {
namespace {

// A settings folder of its own, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fp-desktop-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
  }
  ~TempDir() {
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
  void SetPresentScale(int32_t scale) override { told = scale; }
  int32_t told = 0;
};

struct RunCase {
  const char* name;
  RunMode mode;
  int32_t screenW, screenH;
  int32_t scaleOption;   // --scale, -1 not given
  int32_t stored;        // the ScreenScale setting
  int32_t wantScale;
  int32_t wantW, wantH;
};

TEST(RunOptions, ScreenScaleDividesTheFullScreenModes) {
  const RunCase cases[] = {
      {"1920 x 1080 automatic", Saver, 1920, 1080, -1, 0, 1, 1920, 1080},  // 2 would leave 540 rows
      {"2560 x 1440 automatic", Saver, 2560, 1440, -1, 0, 2, 1280, 720},
      {"3840 x 2160 automatic", Saver, 3840, 2160, -1, 0, 3, 1280, 720},
      {"7680 x 4320 automatic", Saver, 7680, 4320, -1, 0, 7, 1097, 617},
      {"800 x 600 automatic", Saver, 800, 600, -1, 0, 1, 800, 600},
      {"small screen automatic", Saver, 640, 480, -1, 0, 1, 640, 480},
      {"--scale 2 on 1920 x 1080", Saver, 1920, 1080, 2, 0, 2, 960, 540},
      {"--scale beats the setting", Saver, 1920, 1080, 1, 4, 1, 1920, 1080},
      {"the setting without --scale", Saver, 1920, 1080, -1, 4, 4, 480, 270},
      {"--scale 0 beats a stored factor", Saver, 3840, 2160, 0, 1, 3, 1280, 720},
      {"an out-of-range setting counts as automatic", Saver, 3840, 2160, -1, 42, 3, 1280, 720},
      {"test mode is enlarged too", fp::Test, 3840, 2160, -1, 0, 3, 1280, 720},
      {"the preview never", Preview, 3840, 2160, 2, 2, 1, 3840, 2160},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScaleRecorder backend;
    Engine e;
    e.backend = &backend;
    e.app.runMode = c.mode;
    e.app.ScreenWidth = c.screenW;
    e.app.ScreenHeight = c.screenH;
    e.app.scaleOption = c.scaleOption;
    e.app.settings.ScreenScale = c.stored;
    ApplyRunOptions(e);
    EXPECT_EQ(e.app.screenScale, c.wantScale);
    EXPECT_EQ(e.app.ScreenWidth, c.wantW);
    EXPECT_EQ(e.app.ScreenHeight, c.wantH);
    EXPECT_EQ(backend.told, c.wantScale > 1 ? c.wantScale : 0);
  }
}

TEST(RunOptions, SetOverridesTheStoredSettings) {
  HeadlessBackend backend;
  Engine e;
  e.backend = &backend;
  e.app.runMode = Saver;
  e.app.settings.TrueSaverEnabled = 1;
  e.app.settings.TrueSaverDelay = 300;
  e.app.settingOverrides = {{"TrueSaverEnabled", 0}, {"TrueSaverDelay", 7}, {"TrueSaverDelay", 9}, {"ScreenScale", 1}};
  e.app.ScreenWidth = 3840;
  e.app.ScreenHeight = 2160;
  ApplyRunOptions(e);
  EXPECT_EQ(e.app.settings.TrueSaverEnabled, 0);
  EXPECT_EQ(e.app.settings.TrueSaverDelay, 9);  // the last one given
  // --set ScreenScale=1 is a setting like the others, and it is read before the scale is chosen.
  EXPECT_EQ(e.app.screenScale, 1);
  EXPECT_EQ(e.app.ScreenWidth, 3840);
}

TEST(ScreenScaleSetting, StoredReadAndRangeChecked) {
  TempDir dir;
  std::istringstream in;
  std::ostringstream out, err;
  ASSERT_EQ(RunConfigCommandWith({}, dir.path(), in, out, err, false), 0);
  EXPECT_NE(out.str().find("ScreenScale=0  (default)"), std::string::npos) << out.str();

  for (const char* bad : {"ScreenScale=9", "ScreenScale=-1"}) {
    SCOPED_TRACE(bad);
    std::ostringstream o, r;
    EXPECT_EQ(RunConfigCommandWith({bad}, dir.path(), in, o, r, false), 2);
    EXPECT_NE(r.str().find("ScreenScale is 0 (automatic) or a factor from 1 to 8"), std::string::npos) << r.str();
  }
  std::ostringstream o, r;
  ASSERT_EQ(RunConfigCommandWith({"ScreenScale=2"}, dir.path(), in, o, r, false), 0) << r.str();
  Engine e;
  e.app.configRoot = dir.path();
  e.app.companyKey = "Morvane";
  ReadSettings(e);
  EXPECT_EQ(e.app.settings.ScreenScale, 2);
  EXPECT_EQ(e.app.settings.TrueSaverDelay, 300);  // the six are untouched
}

}  // namespace
}  // namespace fp
