#pragma once
// Process-wide values set once at start-up: run mode, command tail, OS kind, settings.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/display_layout.h"

namespace fp {

namespace ui {
class DialogHost;
}  // namespace ui

enum RunMode : int {
  Saver = 0,
  Test = 1,
  Preview = 2,
  Configure = 3,
  NoSwitch = 4,
  ChangePassword = 5
};

enum class OsKind : int { Other = 0, WindowsNT = 1, Win32s = 2, Windows95 = 3 };

// The integer settings (the saver's six and ScreenScale), with their stored names' defaults.
struct Settings {
  int32_t SoundEnabled = 0;
  int32_t TrueSaverEnabled = 1;
  int32_t TrueSaverDelay = 300;
  int32_t ForceNoComplexClip = 0;
  int32_t ForceLoadGraphics = 0;
  int32_t ForceRandomSeed = -1;
  // Big screens: kScaleFill (-1) fills the screen, 0 the largest whole factor, 1..8 that factor.
  int32_t ScreenScale = kScaleFill;
  // `frostpane idle`: seconds of the session's idle time before the saver starts.
  int32_t IdleDelay = 600;
};

// What the test dialog chose (or the `render` command's --day / --test-time).
struct TestChoice {
  int32_t day = 0;  // 0: today
  bool realTime = true;
  int32_t hours = 0;
  int32_t minutes = 0;
  int32_t seconds = 0;  // the workbench restarts a scene at the second it showed
};

struct AppState {
  RunMode runMode = Saver;
  bool hasCommandTail = false;  // CommandTail is null when false
  std::string CommandTail;      // text after /s, /d or /dd, unchanged
  int32_t bottomMargin = 0;     // 75 after /dd
  OsKind osKind = OsKind::Other;
  std::string companyKey = "Morvane";
  int32_t ScreenWidth = 800;
  int32_t ScreenHeight = 600;
  Settings settings;
  bool ScreenFiles = false;
  TestChoice testChoice;
  // The settings store's folder (empty: $XDG_CONFIG_HOME, else ~/.config); tests set their own.
  std::string configRoot;
  // Runs the modal dialogs (the backend's, or a scripted one in tests); none: dialogs cancel.
  ui::DialogHost* dialogHost = nullptr;

  // The preview's parent (a native window id; 0: none) and the owner window of the password
  // change (0: the foreground window).
  uint64_t previewParent = 0;
  uint64_t passwordOwner = 0;
  // The saver window's mouse reference point; -1, -1 while no position has been seen.
  int32_t mouseRefX = -1;
  int32_t mouseRefY = -1;

  // What the command line adds to any run: --set overrides (applied after the settings are
  // read), --scale (kScaleAsStored: the ScreenScale setting decides), -fps; and the factor the
  // picture is shown at.
  std::vector<std::pair<std::string, int32_t>> settingOverrides;
  int32_t scaleOption = kScaleAsStored;
  bool frameRateOption = false;
  PresentScale presentScale;
};

}  // namespace fp
