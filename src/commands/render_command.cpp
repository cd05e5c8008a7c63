#include "commands/render_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <sys/stat.h>

#include "app/settings.h"
#include "app/startup.h"
#include "core/engine.h"
#include "platform/files/file_io.h"
#include "platform/gdi/apng_output.h"
#include "platform/gdi/code_page.h"
#include "platform/option_table.h"
#include "platform/stop_signals.h"
#include "platform/window/window.h"
#include "scene/sprite.h"
#include "view/animation_window.h"

namespace fp {
namespace {

bool ParseInt(const char* text, int32_t& out, int32_t lo, int32_t hi) {
  if (text == nullptr || *text == '\0') return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi) return false;
  out = static_cast<int32_t>(v);
  return true;
}

bool ParseDate(const char* text, RenderOptions& o) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  if (std::sscanf(text, "%d-%d-%d%c", &y, &m, &d, &tail) != 3) return false;
  if (y < 1971 || y > 2037 || m < 1 || m > 12 || d < 1) return false;
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > kDays[m - 1] + (m == 2 && leap ? 1 : 0)) return false;
  o.year = y;
  o.month = m;
  o.day = d;
  return true;
}

bool ParseClock(const char* text, int32_t& h, int32_t& m, int32_t* s) {
  int hh = 0, mm = 0, ss = 0;
  char tail = 0;
  int n = std::sscanf(text, "%d:%d:%d%c", &hh, &mm, &ss, &tail);
  if (n == 2) {
    ss = 0;
  } else if (n != 3 || s == nullptr) {
    return false;
  }
  if (hh < 0 || hh > 23 || mm < 0 || mm > 59 || ss < 0 || ss > 59) return false;
  h = hh;
  m = mm;
  if (s != nullptr) *s = ss;
  return true;
}

bool ParseSize(const char* text, int32_t& w, int32_t& h) {
  int a = 0, b = 0;
  char tail = 0;
  if (std::sscanf(text, "%dx%d%c", &a, &b, &tail) != 2) return false;
  if (a < 16 || b < 16 || a > 8192 || b > 8192) return false;
  w = a;
  h = b;
  return true;
}

const char* KindName(SpriteKind kind) {
  switch (kind) {
    case Plain: return "Plain";
    case Simple: return "Simple";
    case MSimple: return "MSimple";
    case Static: return "Static";
    case Pixie: return "Pixie";
    case Control: return "Control";
    case Modify: return "Modify";
  }
  return "Unknown";
}

const char* StateName(SpriteState state) {
  switch (state) {
    case Idle: return "Idle";
    case Running: return "Running";
    case Finished: return "Finished";
    case Frozen: return "Frozen";
  }
  return "Unknown";
}

void AppendList(std::ostringstream& out, const Sprite& head) {
  out << '[';
  bool first = true;
  int guard = 0;
  for (const Sprite* s = head.next; s != nullptr && guard < 100000; s = s->next, ++guard) {
    if (!first) out << ',';
    first = false;
    const char letter = TimingLetter(s->absRel);
    std::string absRel = letter != 0 ? std::string(1, letter) : std::string();
    out << "{\"id\":" << s->id << ",\"label\":\"" << JsonEscape(s->label) << "\",\"set\":\"" << JsonEscape(s->setName)
        << "\",\"kind\":\"" << KindName(s->kind) << "\",\"state\":\"" << StateName(s->state) << "\",\"absRel\":\""
        << JsonEscape(absRel) << "\",\"currentFrame\":" << s->currentFrame << ",\"drawX\":" << s->drawX
        << ",\"drawY\":" << s->drawY << ",\"fadeLevel\":" << s->fadeLevel << '}';
  }
  out << ']';
}

// The render run's application: the start-up of the chosen mode without dialogs, the settings
// from the command line only (the user's stored settings would make runs differ).
class RenderApp : public Application {
 public:
  RenderApp(Engine& e, Backend& backend, const RenderOptions& o) : Application(backend), m_e(e), m_o(o) {}

  bool InitInstance() override {
    AppState& a = m_e.app;
    a.osKind = OsKind::Other;
    a.companyKey = LoadCompanyKey();
    a.runMode = m_o.mode;
    a.hasCommandTail = m_o.haveFiles;
    a.CommandTail = m_o.files;
    a.bottomMargin = 0;
    a.previewParent = m_o.previewParent;
    a.settings = Settings{};
    for (const auto& [name, value] : m_o.settings) *SettingField(a.settings, name) = value;
    if (m_o.haveSeed) a.settings.ForceRandomSeed = m_o.seed;
    a.ScreenFiles = m_o.haveFiles || GetBackend().HasEnvironmentVariable("ZVTScreenFiles");
    if (a.runMode == Test) {
      a.testChoice.day = m_o.testDay;
      a.testChoice.realTime = !m_o.testTime;
      a.testChoice.hours = m_o.testTime ? m_o.testHours : 0;
      a.testChoice.minutes = m_o.testTime ? m_o.testMinutes : 0;
      m_e.view.CurrentDay = m_o.testDay;
    }
    return CreateModeWindow(m_e);
  }

 private:
  Engine& m_e;
  const RenderOptions& m_o;
};

bool MakeDirectory(const std::string& path) {
  struct stat st{};
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  return mkdir(path.c_str(), 0755) == 0;
}

}  // namespace

std::string JsonEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          // Texts are code page 1252 bytes: in UTF-8 as the fonts draw them.
          AppendUtf8(out, Cp1252ToUnicode(c));
        }
    }
  }
  return out;
}

std::string TickTraceLine(const Engine& e, int64_t tick, const std::vector<gdi::RECT>& dirty) {
  std::ostringstream out;
  const ViewState& v = e.view;
  out << "{\"tick\":" << tick << ",\"ClockSeconds\":" << v.ClockSeconds << ",\"SceneSeconds\":" << v.SceneSeconds
      << ",\"CurrentDay\":" << v.CurrentDay << ",\"StarStarted\":" << (v.StarStarted ? "true" : "false")
      << ",\"dirty\":[";
  for (std::size_t i = 0; i < dirty.size(); ++i) {
    if (i > 0) out << ',';
    out << '[' << dirty[i].left << ',' << dirty[i].top << ',' << dirty[i].right << ',' << dirty[i].bottom << ']';
  }
  out << "],\"SceneList\":";
  AppendList(out, e.scene.SceneList);
  out << ",\"SaverList\":";
  AppendList(out, e.scene.SaverList);
  out << '}';
  return out.str();
}

std::string RecordTraceLine(int64_t tick, const std::string& kind, const std::string& text) {
  return "{\"tick\":" + std::to_string(tick) + ",\"" + kind + "\":\"" + JsonEscape(text) + "\"}";
}

const char* RenderUsage() {
  return "usage: frostpane render [options]\n"
         "  --date YYYY-MM-DD      the virtual clock's start date (default 2026-12-24)\n"
         "  --time HH:MM[:SS]      its start time (default 20:00)\n"
         "  --tz RULE              time zone as a POSIX TZ rule (default UTC0)\n"
         "  --mode saver|preview|test\n"
         "  --day N                test mode: the start day (0: today's)\n"
         "  --test-time HH:MM      test mode: run on test time from HH:MM\n"
         "  --files PATH           discrete files: a script (.txt) or a folder (ending in /)\n"
         "  --screen WxH           screen size (default 800x600)\n"
         "  --seed N               force the random seed\n"
         "  --set Name=Value       a setting (SoundEnabled, TrueSaverEnabled, TrueSaverDelay,\n"
         "                         ForceNoComplexClip, ForceLoadGraphics, ForceRandomSeed)\n"
         "  --ticks N | --seconds S  how long to run, in ticks of 100 ms (default: until the\n"
         "                         room is built, i.e. the splash and the prepare phase have\n"
         "                         ended, then 10 s more for the day's arrivals; at most 60 s)\n"
         "  --input TICK:EVENT,... key:NAME, syskey:NAME, mouse:X:Y, button:left|middle|right,\n"
         "                         deactivate, activate, close\n"
         "  --out FILE.png         the window after the last tick\n"
         "  --out DIR --every K    a numbered PNG every K ticks\n"
         "  --out FILE --clip [--every K]  an animated PNG of the run, a frame every K ticks\n"
         "                         (default 1) shown for K tenths of a second; FILE.apng\n"
         "                         is a clip without --clip\n"
         "  --trace FILE|-         JSON Lines: one object per tick and per trace record\n"
         "  --env NAME             an environment switch present for the run (ZVTSTRICT ...)\n"
         "  --parent WxH           preview: draw into a host window of that size\n"
         "an option's value follows it after a blank or an = sign\n"
         "exit status: 0, 1 a file could not be written, 2 usage error, 3 the error screen was\n"
         "shown, 128+N stopped by signal N\n";
}

bool ParseRenderOptions(int argc, const char* const* argv, RenderOptions& o, std::string& error) {
  bool ticksGiven = false;
  // A row for an option whose value one reader takes; `what` says what it must look like.
  auto with = [](const char* name, const char* what, std::function<bool(const char*)> read) {
    return LongOption{name, OptionValue::Required, [name, what, read](std::string_view v, std::string& why) {
                        const std::string text(v);
                        if (read(text.c_str())) return true;
                        why = std::string("bad --") + name + " \"" + text + "\"" + (*what ? " (" : "") + what + (*what ? ")" : "");
                        return false;
                      }};
  };
  auto duration = [&](std::string_view, std::string& why) {
    if (ticksGiven) return (why = "give --ticks or --seconds once", false);
    return ticksGiven = true;
  };
  const LongOption options[] = {
      {"help", OptionValue::None, [&](std::string_view, std::string&) { return o.help = true; }, 'h'},
      with("date", "YYYY-MM-DD", [&](const char* v) { return ParseDate(v, o); }),
      with("time", "HH:MM[:SS]", [&](const char* v) { return ParseClock(v, o.hour, o.minute, &o.second); }),
      with("tz", "", [&](const char* v) { return (o.timeZone = v, true); }),
      with("mode", "saver, preview or test",
           [&](const char* v) {
             const std::string m = v;
             if (m == "saver") o.mode = Saver;
             else if (m == "preview") o.mode = Preview;
             else if (m == "test") o.mode = Test;
             else return false;
             return true;
           }),
      with("day", "0 to 30000", [&](const char* v) { return ParseInt(v, o.testDay, 0, 30000); }),
      with("test-time", "HH:MM",
           [&](const char* v) { return o.testTime = ParseClock(v, o.testHours, o.testMinutes, nullptr); }),
      with("files", "", [&](const char* v) { return (o.haveFiles = true, o.files = v, true); }),
      with("screen", "WxH", [&](const char* v) { return ParseSize(v, o.screenWidth, o.screenHeight); }),
      with("seed", "", [&](const char* v) { return o.haveSeed = ParseInt(v, o.seed, INT32_MIN, INT32_MAX); }),
      {"set", OptionValue::Required,
       [&](std::string_view v, std::string& why) {
         const SettingInfo* info = nullptr;
         int32_t value = 0;
         if (!ParseSettingAssignment(v, info, value, why)) return (why = "bad --set: " + why, false);
         o.settings.emplace_back(info->name, value);
         return true;
       }},
      {"ticks", OptionValue::Required,
       [&](std::string_view v, std::string& why) {
         const std::string text(v);
         if (!ParseInt(text.c_str(), o.ticks, 0, 100000000)) return (why = "bad --ticks \"" + text + "\"", false);
         return duration(v, why);
       }},
      {"seconds", OptionValue::Required,
       [&](std::string_view v, std::string& why) {
         const std::string text(v);
         char* end = nullptr;
         const double s = std::strtod(text.c_str(), &end);
         if (text.empty() || *end != '\0' || !(s >= 0 && s <= 10000000)) return (why = "bad --seconds \"" + text + "\"", false);
         o.ticks = static_cast<int32_t>(s * 10 + 0.5);
         return duration(v, why);
       }},
      {"input", OptionValue::Required,
       [&](std::string_view v, std::string& why) {
         if (ParseInputScript(std::string(v), o.input, why)) return true;
         return (why = "bad --input: " + why, false);
       }},
      with("out", "", [&](const char* v) { return (o.out = v, true); }),
      with("every", "", [&](const char* v) { return ParseInt(v, o.every, 1, 100000000); }),
      {"clip", OptionValue::None, [&](std::string_view, std::string&) { return o.clip = true; }},
      with("trace", "", [&](const char* v) { return (o.trace = v, true); }),
      with("env", "", [&](const char* v) { return (o.environment.emplace_back(v), true); }),
      with("parent", "WxH", [&](const char* v) { return (o.previewParent = 1, ParseSize(v, o.parentWidth, o.parentHeight)); }),
  };
  if (!ParseOptions(argc, argv, 0, options, OptionSyntax{}, error)) return false;
  if (!o.clip && o.out.size() > 5 && o.out.compare(o.out.size() - 5, 5, ".apng") == 0) o.clip = true;
  if (o.clip && o.out.empty()) return (error = "--clip needs --out FILE", false);
  if (o.clip && o.every > 65535) return (error = "--clip takes --every 65535 at most", false);
  if (o.every > 0 && o.out.empty()) return (error = "--every needs --out DIR", false);
  return true;
}

// A text of several lines as one: every run of line breaks and blanks becomes one blank.
static std::string OneLine(const std::string& text) {
  std::string line;
  bool blank = false;
  for (const char c : text) {
    if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
      blank = !line.empty();
      continue;
    }
    if (blank) line += ' ';
    blank = false;
    line += c;
  }
  return line;
}

int RunRender(const RenderOptions& o, std::ostream& log) { return RunRender(o, log, {}); }

int RunRender(const RenderOptions& o, std::ostream& log, const std::function<void(const Engine&)>& inspect) {
  HeadlessBackend::Options bo;
  bo.year = o.year;
  bo.month = o.month;
  bo.day = o.day;
  bo.hour = o.hour;
  bo.minute = o.minute;
  bo.second = o.second;
  bo.timeZone = o.timeZone;
  bo.screenWidth = o.screenWidth;
  bo.screenHeight = o.screenHeight;
  const bool untilPrepared = o.ticks < 0;
  int64_t lastTick = untilPrepared ? RenderOptions::kDefaultTicksCap : o.ticks;
  bo.endMs = static_cast<uint32_t>(lastTick) * 100u;
  for (const std::string& name : o.environment) bo.environment.insert(name);
  if (o.previewParent != 0) bo.foreignWindows[o.previewParent] = {o.parentWidth, o.parentHeight};
  HeadlessBackend backend(bo);
  for (const ScriptedInput& in : o.input) backend.AddInput(in.atMs, in.event);

  // The trace goes to standard output, or to a file written whole or not at all.
  FileWriter traceFile;
  bool traceToStdout = o.trace == "-";
  bool tracing = traceToStdout;
  if (!o.trace.empty() && !traceToStdout) {
    if (!traceFile.Open(o.trace)) {
      log << "frostpane render: cannot write " << traceFile.Error() << "\n";
      return 1;
    }
    tracing = true;
  }
  auto emit = [&](const std::string& line) {
    if (traceToStdout) {
      std::cout << line << '\n';
    } else {
      traceFile.Write(line);
      traceFile.Write("\n");
    }
  };
  const bool framesToFolder = o.every > 0 && !o.clip;
  const int32_t clipEvery = o.every > 0 ? o.every : 1;
  gdi::ApngWriter clip;
  bool clipOpened = false;
  auto addClipFrame = [&]() {
    const gdi::Bitmap* screen = backend.Screen();
    if (screen == nullptr) return false;
    if (!clipOpened) {
      clipOpened = true;
      if (!clip.Open(o.out, screen->Width(), screen->Height(), static_cast<uint16_t>(clipEvery), 10)) return false;
    }
    return clip.AddFrame(*screen);
  };
  if (framesToFolder && !MakeDirectory(o.out)) {
    log << "frostpane render: cannot make the folder " << o.out << "\n";
    return 1;
  }

  std::unique_ptr<Engine> engine = NewEngine(backend);
  Engine& e = *engine;
  auto tickNow = [&backend]() { return static_cast<int64_t>(backend.TickCount() / 100); };
  e.traceSink = [&](std::string_view kind, std::string_view text) {
    if (tracing) emit(RecordTraceLine(tickNow(), std::string(kind), std::string(text)));
  };
  backend.onRecord = [&](const HeadlessRecord& r) {
    if (tracing && r.kind != "debug") emit(RecordTraceLine(tickNow(), r.kind, r.text));
  };

  bool writeFailed = false;
  int result = 0;
  {
    RenderApp app(e, backend, o);
    std::vector<gdi::RECT> dirty;  // kept from tick to tick
    app.onTimerDispatched = [&](Window&, UINT_PTR id) {
      if (id != kFrameTimer) return;
      int64_t tick = tickNow();
      backend.TakePresented(dirty);
      if (tracing) emit(TickTraceLine(e, tick, dirty));
      if (framesToFolder && !writeFailed && tick % o.every == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame%06lld.png", static_cast<long long>(tick));
        std::string error;
        if (!backend.CapturePng(o.out + name, 0, &error)) {
          log << "frostpane render: cannot write " << error << "\n";
          writeFailed = true;  // the later frames are not written either
        }
      }
      if (o.clip && tick % clipEvery == 0 && !addClipFrame()) writeFailed = true;
      if (untilPrepared && lastTick == RenderOptions::kDefaultTicksCap &&
          (e.scene.PreparePhasesEnded > 0 || e.view.ErrorStopped)) {
        // The room is built (or the error screen stands): the day's arrivals, then the end.
        lastTick = std::min<int64_t>(tick + (e.view.ErrorStopped ? 10 : RenderOptions::kTicksAfterPrepare),
                                     RenderOptions::kDefaultTicksCap);
        backend.SetEndMs(static_cast<uint32_t>(lastTick) * 100u);
      }
      if (inspect && tick == lastTick) inspect(e);
    };
    if (!app.InitInstance()) {
      log << "frostpane render: the window could not be made\n";
      return 1;
    }
    app.RunMessageLoop();
  }
  if (const int signal = StopRequested(); signal != 0) {
    // Stopped half-way: nothing more is written, and the trace is not kept under its name.
    log << "frostpane render: stopped by signal " << signal << "; the render is incomplete\n";
    traceFile.Abandon();
    return 128 + signal;
  }
  if (o.clip) {
    // A run shorter than one frame interval still gives a clip: its last picture.
    if (clip.FrameCount() == 0 && !addClipFrame()) writeFailed = true;
    if (!clip.Close()) {
      log << "frostpane render: cannot write " << (clip.Error().empty() ? o.out : clip.Error()) << "\n";
      writeFailed = true;
    }
  } else if (!o.out.empty() && !framesToFolder) {
    std::string error;
    if (!backend.CapturePng(o.out, 0, &error)) {
      log << "frostpane render: cannot write " << error << "\n";
      writeFailed = true;
    }
  }
  if (traceToStdout && !std::cout.flush()) {
    log << "frostpane render: cannot write the trace to the standard output\n";
    writeFailed = true;
  } else if (!traceToStdout && tracing && !traceFile.Commit()) {
    log << "frostpane render: cannot write " << traceFile.Error() << "\n";
    writeFailed = true;
  }
  if (e.view.ErrorStopped) {
    // The author at a terminal sees why the run ended on the error screen.
    log << "frostpane render: error screen: " << OneLine(e.view.lastFatalText) << "\n";
    result = 3;
  } else if (writeFailed) {
    result = 1;
  }
  return result;
}

int RunRenderCommand(int argc, char** argv) {
  RenderOptions o;
  std::string error;
  if (!ParseRenderOptions(argc - 2, argv + 2, o, error)) {
    std::cerr << "frostpane render: " << error << "\n" << RenderUsage();
    return 2;
  }
  if (o.help) {
    std::cout << RenderUsage();
    return 0;
  }
  // SIGTERM, SIGINT and SIGHUP end the run through its usual end, leaving no temporary files.
  InstallStopSignals();
  return RunRender(o, std::cerr);
}

}  // namespace fp
