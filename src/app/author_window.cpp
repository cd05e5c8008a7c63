/*
 * Runs a scene folder in a window for its author, on a test clock that can be paused, stepped or
 * sped up. StartAuthor turns the parsed options into application state and a test choice, then
 * creates the window. From there two timers drive it: the watch timer notices saved files and
 * calls Reload after a quiet moment, and the frame timer follows the window size and runs ticks.
 * Key presses mostly set flags that the next timer call acts on. Reload is the common path for
 * saves, day changes and resizes, and it carries the shown clock over through the test choice.
 */
#include "app/author_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/settings.h"
#include "app/startup.h"
#include "core/engine.h"
#include "core/time_base.h"
#include "effects/star.h"
#include "gfx/sprite_frame.h"
#include "platform/backend.h"
#include "platform/local_time.h"
#include "platform/option_table.h"
#include "scene/frame_access.h"
#include "scene/sprite.h"
#include "script/field_readers.h"
#include "view/compose.h"
#include "view/draw_resources.h"

namespace fp {
namespace {

// The running application's backend comes first; the engine's own is the fallback and may be null,
// which NowMs allows for.
Backend* CurrentBackend(Engine& e) {
  if (Application* app = Application::Current()) return &app->GetBackend();
  return e.backend;
}

uint32_t NowMs(Engine& e) {
  Backend* b = CurrentBackend(e);
  return b != nullptr ? b->TickCount() : 0;
}

// Takes digits only, without a sign. The limit of nine digits keeps v within 32 bits, and out is
// left alone on failure.
bool ParseNumber(std::string_view text, int32_t lo, int32_t hi, int32_t& out) {
  if (text.empty() || text.size() > 9) return false;
  int32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

const char* KindWord(SpriteKind kind) {
  switch (kind) {
    case Plain:
      return "plain";
    case Simple:
      return "simple";
    case MSimple:
      return "msimple";
    case Static:
      return "static";
    case Pixie:
      return "pixie";
    case Control:
      return "control";
    case Modify:
      return "modify";
  }
  return "?";
}

const char* StateWord(SpriteState state) {
  switch (state) {
    case Idle:
      return "idle";
    case Running:
      return "running";
    case Finished:
      return "finished";
    case Frozen:
      return "frozen";
  }
  return "?";
}

// Outline colours by kind, bright enough to read over a dark or a light scene.
gdi::COLORREF KindColour(SpriteKind kind) {
  switch (kind) {
    case Plain:
      return gdi::RGB(255, 255, 0);
    case Simple:
      return gdi::RGB(0, 255, 255);
    case MSimple:
      return gdi::RGB(0, 255, 0);
    case Static:
      return gdi::RGB(255, 128, 0);
    case Pixie:
      return gdi::RGB(255, 0, 255);
    default:
      return gdi::RGB(255, 255, 255);
  }
}

// Frame numbers count from 1: a currentFrame of 0 or 1 gives the first frame, and a number past
// the end gives the last. The result is null only for a sprite without frames.
const SpriteFrame* CurrentFrameOf(const Sprite& s) {
  const SpriteFrame* f = s.frames;
  for (int32_t i = 1; f != nullptr && i < s.currentFrame && f->next != nullptr; ++i) f = f->next;
  return f;
}

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kWeekdays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};

// What the calendar calls the day: "24 Dec", "Monday", "the 5th" ...
std::string DayName(int32_t calendarMode, int32_t day) {
  char text[48];
  switch (calendarMode) {
    case Season:
      // Days past 31 run on into January, so day 32 is "1 Jan".
      if (day <= 31) std::snprintf(text, sizeof text, "%d Dec", day);
      else std::snprintf(text, sizeof text, "%d Jan", day - 31);
      return text;
    case Week:
      // The second remainder keeps the index in 0 to 6 for negative days too: day 7 gives Sunday
      // and day -1 gives Saturday.
      return kWeekdays[((day % 7) + 7) % 7];
    case Month:
      std::snprintf(text, sizeof text, "day %d of the month", day);
      return text;
    default: {
      // Here the day counts from 1 January 1970, so day 1 is "2 Jan 1970". Reading it as UTC keeps
      // the local time zone from moving the date.
      const std::time_t t = static_cast<std::time_t>(day) * 86400;
      std::tm tm{};
      gmtime_r(&t, &tm);
      std::snprintf(text, sizeof text, "%d %s %d", tm.tm_mday, kMonths[tm.tm_mon],
                    tm.tm_year + 1900);
      return text;
    }
  }
}

}  // namespace

// Goes through a real local time so that TodayFor applies the same day rule as for the current
// date. Noon, with daylight saving left for mktime to determine, keeps a clock change of an hour
// from pushing the result into a neighbouring day.
int32_t CalendarDayOfDate(int32_t calendarMode, int32_t year, int32_t month, int32_t day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  return TodayFor(LocalDateTimeAt(t, 0), calendarMode);
}

const char* AuthorUsage() {
  return "usage: frostpane author DIR/ [--day N | --date YYYY-MM-DD] [--time HH:MM[:SS]]\n"
         "  The scene of the folder DIR (DIR/Script.txt, DIR/images/...) in a window on test\n"
         "  time, read again and restarted at the same test time whenever a file in DIR is\n"
         "  saved. Default: today, now.\n"
         "  --day N              the calendar's day number\n"
         "  --date YYYY-MM-DD    the day the calendar gives that date\n"
         "  --time HH:MM[:SS]    the test time to start at\n";
}

const char* AuthorWindow::HelpLine() {
  return "Left/Right day  P pause  S step  F fast  O overlay  R reload  Esc quit";
}

// Each table entry checks its own value and writes it to o; rules that span several options are
// checked after the parse. The entries hold references to o, so the table must not outlive this
// call.
bool ParseAuthorOptions(int argc, const char* const* argv, AuthorOptions& o, std::string& error) {
  const LongOption options[] = {
      {"help", OptionValue::None, [&](std::string_view, std::string&) { return o.help = true; },
       'h'},
      {"day", OptionValue::Required,
       [&](std::string_view v, std::string& why) {
         if (ParseNumber(v, 1, 32000, o.day)) return true;
         // The comma expression sets the message and yields false, so refusing a value and
         // explaining why take one return.
         return (why = "bad --day \"" + std::string(v) + "\" (1 to 32000)", false);
       }},
      {"date", OptionValue::Required,
       [&](std::string_view v, std::string& why) {
         const std::string text(v);
         int y = 0, m = 0, d = 0;
         char tail = 0;
         static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
         // The extra %c catches text after the day: "2026-12-24x" converts four items instead of
         // three and is refused. The table allows 29 days in February, so the last test refuses
         // that day outside leap years, as in 2026-02-29. The month is checked before it indexes
         // kDays.
         if (std::sscanf(text.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) != 3 || y < 1971 ||
             y > 2037 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1] ||
             (m == 2 && d == 29 && !((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))) {
           return (why = "bad --date \"" + text + "\" (YYYY-MM-DD)", false);
         }
         o.haveDate = true;
         o.year = y;
         o.month = m;
         o.dayOfMonth = d;
         return true;
       }},
      {"time", OptionValue::Required,
       [&](std::string_view v, std::string& why) {
         const std::string text(v);
         int h = 0, m = 0, s = 0;
         char tail = 0;
         const int n = std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &tail);
         if ((n != 2 && n != 3) || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) {
           return (why = "bad --time \"" + text + "\" (HH:MM[:SS])", false);
         }
         o.haveTime = true;
         o.hours = h;
         o.minutes = m;
         o.seconds = n == 3 ? s : 0;
         return true;
       }},
  };
  OptionSyntax syntax;
  // Gets the arguments that are not in the table: the first plain one is the folder, a second one
  // is an error, and anything with a leading dash is reported as an unknown option.
  syntax.other = [&](std::string_view arg, std::string& why) {
    if (!arg.empty() && arg[0] == '-')
      return (why = "unknown option \"" + std::string(arg) + "\"", false);
    if (!o.folder.empty()) return (why = "one folder only", false);
    o.folder = std::string(arg);
    return true;
  };
  if (!ParseOptions(argc, argv, 0, options, syntax, error)) return false;
  // Help needs no folder, so it leaves before the checks below.
  if (o.help) return true;
  if (o.folder.empty()) return (error = "name the scene's folder (frostpane author DIR/)", false);
  // Day 0 can stand for "not given" because --day accepts nothing below 1.
  if (o.day != 0 && o.haveDate) return (error = "give --day or --date, not both", false);
  if (o.folder.back() != '/') o.folder += '/';
  return true;
}

// Fills the application state first, since the window takes its size from it and the scene its
// folder and test choice. On failure the window is destroyed and false is returned.
bool StartAuthor(Engine& e, const AuthorOptions& o) {
  AppState& a = e.app;
  a.osKind = OsKind::Other;
  a.companyKey = LoadCompanyKey();
  a.runMode = Test;
  a.hasCommandTail = true;
  // The folder travels as the command tail, just as the text after a /d switch does.
  a.CommandTail = o.folder;
  a.bottomMargin = 0;
  ReadSettings(e);
  a.ScreenFiles = true;
  // A window of the scene's usual size (on smaller screens the screen's).
  a.ScreenWidth = std::min<int32_t>(a.ScreenWidth, 800);
  a.ScreenHeight = std::min<int32_t>(a.ScreenHeight, 600);
  TestChoice choice;
  choice.realTime = false;
  if (o.haveTime) {
    choice.hours = o.hours;
    choice.minutes = o.minutes;
    choice.seconds = o.seconds;
  } else {
    const LocalDateTime now = LocalNow(e);
    choice.hours = now.hour;
    choice.minutes = now.minute;
    choice.seconds = now.second;
  }
  // The script has not been read yet, so its calendar is unknown and a date is first numbered the
  // Season way: 24 December becomes 24. OnSceneReady corrects this for other calendars. Without
  // either option the day is 0, which stands for today.
  choice.day = o.day != 0   ? o.day
               : o.haveDate ? CalendarDayOfDate(Season, o.year, o.month, o.dayOfMonth)
                            : 0;
  a.testChoice = choice;
  e.view.CurrentDay = choice.day;
  auto* window = new AuthorWindow(e, o);
  e.mainWindow = window;
  if (Application* app = Application::Current()) app->SetMainWindow(window);
  if (!window->Create()) {
    // Both references to the window are cleared before it is deleted, so neither is left dangling.
    e.mainWindow = nullptr;
    if (Application* app = Application::Current()) app->SetMainWindow(nullptr);
    delete window;
    return false;
  }
  return true;
}

AuthorWindow::AuthorWindow(Engine& e, const AuthorOptions& options)
    : TestWindow(e), m_options(options) {}

// Starts the folder watch, then opens the window at the size StartAuthor chose. A failed watch
// only costs the automatic reload, so it is reported and the start goes on. Trailing slashes are
// removed for the watch, but a lone "/" is kept.
bool AuthorWindow::Create() {
  std::string folder = m_options.folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (!m_watch.Start(folder))
    std::fprintf(stderr, "frostpane author: cannot watch %s; R reads it again\n", folder.c_str());
  const AppState& a = m_e.app;
  return CreateSceneWindow(0, WS_OVERLAPPED | WS_THICKFRAME | WS_VISIBLE,
                           gdi::RECT{0, 0, a.ScreenWidth, a.ScreenHeight}, 0);
}

// Starts the watch timer once the base class has done its part, then settles the day and draws the
// error text or the overlay.
void AuthorWindow::OnSceneReady() {
  TestWindow::OnSceneReady();
  SetTimer(kWatchTimer, kWatchPeriodMs);
  ViewState& v = m_e.view;
  // A date means the day the scene's own calendar gives it, known once the script is read.
  if (m_options.haveDate && v.CalendarMode != Season) {
    const int32_t day =
        CalendarDayOfDate(v.CalendarMode, m_options.year, m_options.month, m_options.dayOfMonth);
    // Reloads only if the day really differs, so a scene already on the right day is not read
    // again. Reload does its own error drawing and repainting, hence the return.
    if (day != v.CurrentDay) {
      v.CurrentDay = day;
      Reload();
      return;
    }
  }
  if (v.ErrorStopped) ShowAuthorError();
  else if (m_overlay) DrawOverlay();
}

// Replaces the engine's error box with one suited to editing. A script error is shown as file,
// line number, message and the line itself, for example "Script.txt:12: message" with the source
// line in brackets below. Other errors keep the engine's text without its key prompt. The result
// also goes to lastFatalText and to the trace sink, if there is one.
void AuthorWindow::ShowAuthorError() {
  Engine& e = m_e;
  const ScriptState& st = e.script;
  std::string text;
  if (st.ScriptErrorTextSet) {
    // Line ends are cut so that the closing bracket stays on the same line as the text.
    std::string line = ShownLine(e);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    text = (st.fileSource ? st.scriptFileName : std::string("builtin")) + ":" +
           std::to_string(st.shownLineNumber) + ": " + st.ScriptErrorText + "\n(" + line + ")";
  } else {
    text = e.view.lastFatalText;
    const std::size_t press = text.find("\nPress a");
    if (press != std::string::npos) text.erase(press);
  }
  text += "\nSave the file to try again.";
  e.view.lastFatalText = text;
  if (e.traceSink) e.traceSink("error", text);
  // The engine's box is replaced: the window is cleared first so that no part of it shows.
  if (gdi::DC* dc = GetDC()) {
    gdi::RECT all{};
    GetClientRect(&all);
    gdi::FillRect(dc, &all, gdi::GetStockBrush(gdi::BLACK_BRUSH));
    ReleaseDC(dc);
  }
  DrawErrorScreen(text.c_str(), true);
}

// Saves the shown time in the test choice, stops the frame timer, releases the scene, clears what
// the last run left behind and builds again. The order matters: the clock must be read before the
// state is reset, and the timer must stop before the sprites go.
void AuthorWindow::Reload() {
  Engine& e = m_e;
  ViewState& v = e.view;
  // The test time shown now is where the new reading starts.
  if (v.firstPaintDone) AdvanceClock(e);
  // Brings the clock into 0 to 86399, since the remainder of a negative number is negative: -30
  // becomes 86370, which is 23:59:30.
  int32_t clock = v.ClockSeconds % 86400;
  if (clock < 0) clock += 86400;
  TestChoice& choice = e.app.testChoice;
  choice.realTime = false;
  // For example, 45296 seconds become 12:34:56.
  choice.hours = clock / 3600;
  choice.minutes = clock / 60 % 60;
  choice.seconds = clock % 60;
  if (v.frameTimerId != 0) {
    KillTimer(kFrameTimer);
    // A zero id also tells OnTimer to ignore a frame timer call that was already on its way.
    v.frameTimerId = 0;
  }
  ReleaseScene();
  // The backdrop and the window picture are read anew (a build finds them without pictures).
  e.scene.BackdropSprite.Release();
  e.scene.WindowSprite.Release();
  // ErrorStopped has to be cleared before the build, because the test after it must see only
  // errors from this reading.
  v.ErrorStopped = false;
  v.lastFatalText.clear();
  v.tb = 0;
  v.DayChangeRequested = false;
  v.DayStepBack = false;
  v.SplashSeconds = 0;
  e.script.ScriptErrorTextSet = false;
  e.script.ScriptErrorText.clear();
  ++m_reloads;
  if (MyWndCreate()) v.FullRedraw = true;
  // Tested apart from the result of MyWndCreate, since the flag decides whether the error text
  // replaces the scene.
  if (v.ErrorStopped) {
    ShowAuthorError();
    return;
  }
  Invalidate();
}

// Wraps round at both ends of 1 to DayCount: with 31 days, stepping back from 1 gives 31 and
// forward from 31 gives 1.
void AuthorWindow::StepDay(bool back) {
  ViewState& v = m_e.view;
  int32_t day = v.CurrentDay + (back ? -1 : 1);
  if (day < 1) day = DayCount(m_e);
  else if (day > DayCount(m_e)) day = 1;
  v.CurrentDay = day;
  Reload();
}

// Called on every live frame, so an unchanged size must return early or the scene would be read
// again each time. The stored size changes only after ResizeClient succeeds, which keeps it in
// step with the client area.
void AuthorWindow::FollowWindowSize() {
  int32_t width = 0;
  int32_t height = 0;
  if (!NativeSizeNow(SizeUnits::Picture, width, height)) return;
  AppState& a = m_e.app;
  if (width == a.ScreenWidth && height == a.ScreenHeight) return;
  if (!ResizeClient(width, height)) return;
  a.ScreenWidth = width;
  a.ScreenHeight = height;
  // The composition surfaces have the screen's size: the scene is read again for the new one.
  Reload();
}

// Runs count engine ticks, then does the once-per-frame work: the rate, the error text and the
// overlay. The first tick uses the time that has really passed; each further one moves the test
// clock on by a frame period, so ten ticks advance the scene by ten periods.
void AuthorWindow::RunTicks(int32_t count) {
  ViewState& v = m_e.view;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) v.testShiftMs += kFramePeriodMs;  // the extra ticks bring their time with them
    TestWindow::OnTimer(kFrameTimer);
    // An error, a day change or a stopped timer ends the batch, as further ticks would run on a
    // scene that is finished with.
    if (v.ErrorStopped || v.DayChangeRequested || v.frameTimerId == 0) break;
  }
  const uint32_t now = NowMs(m_e);
  // One entry per call, not per tick, so fast-forwarding does not inflate the rate.
  m_frameTimes.push_back(now);
  // Entries older than a second are dropped, which makes the number left the frames per second.
  // The unsigned difference stays right when the tick count wraps round.
  while (!m_frameTimes.empty() && now - m_frameTimes.front() > 1000)
    m_frameTimes.erase(m_frameTimes.begin());
  if (v.ErrorStopped) {
    ShowAuthorError();
    return;
  }
  if (m_overlay) DrawOverlay();
}

void AuthorWindow::FrameTick() {
  ViewState& v = m_e.view;
  // Comes before the pause test so that the day keys work while paused. The flags are cleared
  // first, as StepDay reloads the scene.
  if (v.DayChangeRequested) {
    // Midnight of the test clock, or a day key: the next or previous day, read the workbench way.
    const bool back = v.DayStepBack;
    v.DayChangeRequested = false;
    v.DayStepBack = false;
    StepDay(back);
    return;
  }
  if (m_paused) {
    // Real time goes on during a pause, so each paused frame takes one period back from the shift.
    v.testShiftMs -= kFramePeriodMs;  // the test clock stands still
    if (m_overlay && !v.ErrorStopped) DrawOverlay();
    return;
  }
  RunTicks(m_fastForward ? kFastForwardTicks : 1);
}

// Shares the work between the two timers and leaves other ids to the base class. The watch timer
// keeps running when an error has stopped the frames, which is how a save or a day key can bring
// the scene back.
void AuthorWindow::OnTimer(UINT_PTR id) {
  if (id == kWatchTimer) {
    const uint32_t now = NowMs(m_e);
    if (m_watch.Poll()) {
      m_changePending = true;
      // Every further change restarts the quiet time: with changes seen at 1000 and 1100 ms, the
      // reload comes no earlier than 1250 ms.
      m_lastChangeMs = now;
    }
    if (m_changePending && now - m_lastChangeMs >= kReloadDebounceMs) {
      m_changePending = false;
      Reload();
    } else if (m_e.view.DayChangeRequested && m_e.view.frameTimerId == 0) {
      FrameTick();  // a day key on the error screen
    }
    return;
  }
  if (id == kFrameTimer) {
    // Nothing moves while a modal dialog is up or after the frame timer has been stopped.
    if (m_e.view.ModalActive || m_e.view.frameTimerId == 0) return;
    FollowWindowSize();
    FrameTick();
    return;
  }
  TestWindow::OnTimer(id);
}

// The day keys only leave a request, which FrameTick carries out from a timer call; pause, step,
// overlay and reload act at once.
void AuthorWindow::OnKeyDown(UINT key, UINT repeatCount, UINT flags) {
  ViewState& v = m_e.view;
  switch (static_cast<int32_t>(key)) {
    case VK_SPACE:
    case VK_RIGHT:
    case VK_NEXT:
    case 'N':
      v.DayStepBack = false;
      v.DayChangeRequested = true;
      break;
    case VK_SUBTRACT:
    case VK_LEFT:
    case VK_PRIOR:
    case 'B':
      v.DayStepBack = true;
      v.DayChangeRequested = true;
      break;
    case 'P':
    case VK_PAUSE:
      m_paused = !m_paused;
      if (m_overlay && !v.ErrorStopped) DrawOverlay();
      break;
    case 'S':
      // One tick, with its 100 ms of test time; the run stays paused.
      m_paused = true;
      // Without a live frame timer, or on the error screen, there is no scene to step, so S only
      // pauses.
      if (v.frameTimerId != 0 && !v.ErrorStopped) {
        v.testShiftMs += kFramePeriodMs;
        RunTicks(1);
      }
      break;
    case 'F':
      m_fastForward = !m_fastForward;
      break;
    case 'O':
      m_overlay = !m_overlay;
      // Before the first paint there is no picture to draw over. Switching the overlay off needs a
      // full redraw, since its marks lie on the window itself.
      if (!v.ErrorStopped && v.firstPaintDone) {
        if (m_overlay) {
          DrawOverlay();
        } else if (gdi::DC* dc = GetDC()) {
          UpdateView(m_e, dc, true);
          ReleaseDC(dc);
        }
      }
      break;
    case 'R':
      Reload();
      break;
    case VK_ESCAPE:
    case 'Q':
      // Posted rather than sent, so this handler returns before the window closes.
      PostMessage(WM_CLOSE);
      break;
    case VK_F1:
    case VK_F2:
    case VK_F3:
    case VK_F4:
    case VK_TAB:
    case VK_CAPITAL:
    case VK_NUMLOCK:
      TestWindow::OnKeyDown(key, repeatCount, flags);
      break;
    default:
      break;  // a workbench does not close on a stray key
  }
}

// Draws straight onto the window, never into the composed picture, so a full UpdateView wipes the
// previous overlay. The items come first and the bar last. Every setting changed on the device
// context is put back before it is released.
void AuthorWindow::DrawOverlay() {
  Engine& e = m_e;
  const ViewState& v = e.view;
  gdi::DC* dc = GetDC();
  if (dc == nullptr) return;
  // The scene as composed, without the last overlay, then this one over it.
  UpdateView(e, dc, true);
  gdi::HFONT oldFont = gdi::SelectObject(dc, gdi::GetStockFont(gdi::SYSTEM_FONT));
  // With the null brush Rectangle draws only the outline, and the sprite inside stays visible.
  gdi::HBRUSH oldBrush = gdi::SelectObject(dc, gdi::GetStockBrush(gdi::NULL_BRUSH));
  const int oldMode = gdi::SetBkMode(dc, gdi::OPAQUE);
  const gdi::COLORREF oldBk = gdi::SetBkColor(dc, gdi::RGB(0, 0, 0));
  const gdi::COLORREF oldText = gdi::GetTextColor(dc);
  gdi::TEXTMETRIC tm{};
  gdi::GetTextMetricsA(dc, &tm);
  const int lineHeight = std::max<int>(tm.tmHeight, 8);

  // Each shown item: its outline in its kind's colour and a label above its top-left corner.
  int guard = 0;
  // The guard ends the walk after 100000 items, so a list that loops back on itself cannot hang
  // the window.
  for (const Sprite* s = e.scene.SceneList.next; s != nullptr && guard < 100000;
       s = s->next, ++guard) {
    if (!s->IsVisible() || s->frames == nullptr) continue;
    const SpriteFrame* f = CurrentFrameOf(*s);
    const int w = FrameWidth(f), h = FrameHeight(f);
    if (w <= 0 || h <= 0) continue;
    // Sprite positions are relative to the scene; the offset turns them into window positions.
    const int x = v.SceneOffsetX + s->drawX, y = v.SceneOffsetY + s->drawY;
    const gdi::COLORREF colour = KindColour(s->kind);
    gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, colour);
    gdi::HPEN oldPen = pen != nullptr ? gdi::SelectObject(dc, pen) : nullptr;
    gdi::Rectangle(dc, x, y, x + w, y + h);
    // The old pen goes back first, because a pen must not be deleted while it is selected into a
    // device context.
    if (oldPen != nullptr) gdi::SelectObject(dc, oldPen);
    if (pen != nullptr) gdi::DeleteObject(pen);
    char label[160];
    // The label (or the id) and the set, once when they are the same name.
    const std::string name = s->label.empty() ? "#" + std::to_string(s->id) : s->label;
    const std::string set = s->setName == name ? std::string() : " " + s->setName;
    // An item with id 12 and no label, from set "snow", could read "#12 snow plain running f3"; a
    // label equal to its set name is shown once. Longer text is cut to fit the buffer.
    std::snprintf(label, sizeof label, "%s%s %s %s f%d", name.c_str(), set.c_str(),
                  KindWord(s->kind), StateWord(s->state), s->currentFrame);
    gdi::SetTextColor(dc, colour);
    // The label sits above the item only where it clears the bar's two lines, otherwise just
    // inside the top edge. With 16-pixel lines, an item at y 48 gets its label at 32, and one at y
    // 40 gets it at 41.
    const int ty = y - lineHeight >= 2 * lineHeight ? y - lineHeight : y + 1;
    gdi::TextOutA(dc, x + 1, ty, label, static_cast<int>(std::strlen(label)));
  }

  // The bar: the day and its date, the clock, the scene time, the frame rate; the keys.
  gdi::RECT bar{0, 0, e.app.ScreenWidth, 2 * lineHeight + 4};
  // Filled after the items, so outlines that reach the top do not run through the text.
  gdi::FillRect(dc, &bar, gdi::GetStockBrush(gdi::BLACK_BRUSH));
  const int32_t clock = ((v.ClockSeconds % 86400) + 86400) % 86400;
  char status[200];
  std::snprintf(status, sizeof status, "day %d (%s)  %02d:%02d:%02d  scene %ds  %zu fps%s%s",
                v.CurrentDay, DayName(v.CalendarMode, v.CurrentDay).c_str(), clock / 3600,
                clock / 60 % 60, clock % 60, v.SceneSeconds, m_frameTimes.size(),
                m_paused ? "  PAUSED" : "", m_fastForward ? "  FAST x10" : "");
  gdi::SetTextColor(dc, gdi::RGB(255, 255, 255));
  gdi::TextOutA(dc, 4, 2, status, static_cast<int>(std::strlen(status)));
  gdi::SetTextColor(dc, gdi::RGB(160, 200, 255));
  gdi::TextOutA(dc, 4, 2 + lineHeight, HelpLine(), static_cast<int>(std::strlen(HelpLine())));

  // Restores in turn what was saved at the start.
  gdi::SetTextColor(dc, oldText);
  gdi::SetBkColor(dc, oldBk);
  gdi::SetBkMode(dc, oldMode);
  if (oldBrush != nullptr) gdi::SelectObject(dc, oldBrush);
  if (oldFont != nullptr) gdi::SelectObject(dc, oldFont);
  ReleaseDC(dc);
}

}  // namespace fp
