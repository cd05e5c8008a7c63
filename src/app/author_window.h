#pragma once
// The scene author's workbench (`frostpane author DIR/`): the scene of a folder of discrete
// files in a resizable window on test time, at a chosen day and time, without the test dialog.
// It watches the folder and, a moment after a save, reads the scene again for the same day and
// restarts it at the test time it showed; errors show the error screen until the next good
// save. An overlay names each shown item; keys pause, single-step and fast-forward the ticks and
// step the days.
#include <cstdint>
#include <string>
#include <vector>

#include "app/test_window.h"
#include "platform/file_watch.h"

namespace fp {

constexpr UINT_PTR kWatchTimer = 2;
constexpr UINT kWatchPeriodMs = 50;
// Quiet time after the last change before the scene is read again (editors write in steps).
constexpr uint32_t kReloadDebounceMs = 150;
// Ticks run per frame while fast-forwarding.
constexpr int32_t kFastForwardTicks = 10;

struct AuthorOptions {
  std::string folder;     // ends with a separator
  int32_t day = 0;        // --day; 0: from --date, else today
  bool haveDate = false;  // --date
  int32_t year = 0, month = 0, dayOfMonth = 0;
  bool haveTime = false;  // --time; else now
  int32_t hours = 0, minutes = 0, seconds = 0;
  bool help = false;
};

// Parses the arguments after "author"; false with a message on a usage error.
bool ParseAuthorOptions(int argc, const char* const* argv, AuthorOptions& options,
                        std::string& error);
const char* AuthorUsage();

class AuthorWindow : public TestWindow {
 public:
  AuthorWindow(Engine& e, const AuthorOptions& options);
  // A resizable window of the screen size.
  bool Create();
  void OnSceneReady() override;

  // Reads the scene again for the current day and starts it at the current test time.
  void Reload();

  bool Paused() const { return m_paused; }
  int32_t Reloads() const { return m_reloads; }
  // The help line of the overlay's bar.
  static const char* HelpLine();

 protected:
  void OnTimer(UINT_PTR id) override;
  void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;

 private:
  void FrameTick();
  void RunTicks(int32_t count);
  void DrawOverlay();
  void FollowWindowSize();
  void ShowAuthorError();
  void StepDay(bool back);

  AuthorOptions m_options;
  FileWatch m_watch;
  bool m_changePending = false;
  uint32_t m_lastChangeMs = 0;
  bool m_paused = false;
  bool m_fastForward = false;
  bool m_overlay = true;
  int32_t m_reloads = 0;
  std::vector<uint32_t> m_frameTimes;  // when the last frames were drawn, for the rate
};

// The workbench's start: the settings, test time at the chosen day and time, the window.
bool StartAuthor(Engine& e, const AuthorOptions& options);
// The day the scene's calendar gives a date (Season: 1-31 December, then January).
int32_t CalendarDayOfDate(int32_t calendarMode, int32_t year, int32_t month, int32_t day);

}  // namespace fp
