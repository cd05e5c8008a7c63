#include "commands/render_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>

#include "app/settings.h"
#include "app/startup.h"
#include "core/engine.h"
#include "platform/gdi/apng_output.h"
#include "platform/stop_signals.h"
#include "platform/window/window.h"
#include "view/animation_window.h"

namespace fp {
namespace {

// The render run's application: the start-up of the chosen mode without dialogs, the settings
// from the command line only (the user's stored settings would make runs differ).
class RenderApp : public Application {
 public:
  RenderApp(Engine& e, Backend& backend, const RenderOptions& o)
      : Application(backend), m_e(e), m_o(o) {}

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
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  return mkdir(path.c_str(), 0755) == 0;
}

// A text of several lines as one: every run of line breaks and blanks becomes one blank.
std::string OneLine(const std::string& text) {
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

// The headless backend of the run: the virtual clock's start, the screen, the environment, the
// host window of a preview, and the end of the run.
HeadlessBackend::Options BackendOptions(const RenderOptions& o, int64_t lastTick) {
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
  bo.endMs = static_cast<uint32_t>(lastTick) * 100u;
  for (const std::string& name : o.environment) bo.environment.insert(name);
  if (o.previewParent != 0) bo.foreignWindows[o.previewParent] = {o.parentWidth, o.parentHeight};
  return bo;
}

// The pictures of the run: a numbered PNG every K ticks into a folder, an animated PNG of the
// run, or the window after the last tick. A picture that cannot be written fails the run, and
// no picture is written after it into the folder.
class PictureOutput {
 public:
  PictureOutput(const RenderOptions& o, HeadlessBackend& backend)
      : m_o(o),
        m_backend(backend),
        m_toFolder(o.every > 0 && !o.clip),
        m_clipEvery(o.every > 0 ? o.every : 1) {}

  // Makes the folder of numbered pictures; false, with the reason in log, when it cannot.
  bool Prepare(std::ostream& log) {
    if (m_toFolder && !MakeDirectory(m_o.out)) {
      log << "frostpane render: cannot make the folder " << m_o.out << "\n";
      return false;
    }
    return true;
  }

  // After the frame of this tick.
  void Tick(int64_t tick, std::ostream& log) {
    if (m_toFolder && !m_failed && tick % m_o.every == 0) {
      char name[32];
      std::snprintf(name, sizeof name, "/frame%06lld.png", static_cast<long long>(tick));
      std::string error;
      if (!m_backend.CapturePng(m_o.out + name, 0, &error)) {
        log << "frostpane render: cannot write " << error << "\n";
        m_failed = true;  // the later frames are not written either
      }
    }
    if (m_o.clip && tick % m_clipEvery == 0 && !AddClipFrame()) m_failed = true;
  }

  // After the run: the clip closed, or the last picture written.
  void Finish(std::ostream& log) {
    if (m_o.clip) {
      // A run shorter than one frame interval still gives a clip: its last picture.
      if (m_clip.FrameCount() == 0 && !AddClipFrame()) m_failed = true;
      if (!m_clip.Close()) {
        log << "frostpane render: cannot write "
            << (m_clip.Error().empty() ? m_o.out : m_clip.Error()) << "\n";
        m_failed = true;
      }
    } else if (!m_o.out.empty() && !m_toFolder) {
      std::string error;
      if (!m_backend.CapturePng(m_o.out, 0, &error)) {
        log << "frostpane render: cannot write " << error << "\n";
        m_failed = true;
      }
    }
  }

  bool Failed() const { return m_failed; }

 private:
  bool AddClipFrame() {
    const gdi::Bitmap* screen = m_backend.Screen();
    if (screen == nullptr) return false;
    if (!m_clipOpened) {
      m_clipOpened = true;
      if (!m_clip.Open(m_o.out, screen->Width(), screen->Height(),
                       static_cast<uint16_t>(m_clipEvery), 10))
        return false;
    }
    return m_clip.AddFrame(*screen);
  }

  const RenderOptions& m_o;
  HeadlessBackend& m_backend;
  const bool m_toFolder;
  const int32_t m_clipEvery;
  gdi::ApngWriter m_clip;
  bool m_clipOpened = false;
  bool m_failed = false;
};

}  // namespace

int RunRender(const RenderOptions& o, std::ostream& log) { return RunRender(o, log, {}); }

int RunRender(const RenderOptions& o, std::ostream& log, const RenderWatch& watch) {
  const bool untilPrepared = o.ticks < 0;
  int64_t lastTick = untilPrepared ? RenderOptions::kDefaultTicksCap : o.ticks;
  HeadlessBackend backend(BackendOptions(o, lastTick));
  for (const ScriptedInput& in : o.input) backend.AddInput(in.atMs, in.event);

  TraceOutput trace;
  if (!trace.Open(o.trace, log)) return 1;
  PictureOutput pictures(o, backend);
  if (!pictures.Prepare(log)) return 1;

  std::unique_ptr<Engine> engine = NewEngine(backend);
  Engine& e = *engine;
  auto tickNow = [&backend]() { return static_cast<int64_t>(backend.TickCount() / 100); };
  e.traceSink = [&](std::string_view kind, std::string_view text) {
    if (trace.On()) trace.Emit(RecordTraceLine(tickNow(), std::string(kind), std::string(text)));
  };
  backend.onRecord = [&](const HeadlessRecord& r) {
    if (trace.On() && r.kind != "debug") trace.Emit(RecordTraceLine(tickNow(), r.kind, r.text));
  };

  {
    RenderApp app(e, backend, o);
    std::vector<gdi::RECT> dirty;  // kept from tick to tick
    std::string line;              // so is the trace line
    app.onTimerDispatched = [&](Window&, UINT_PTR id) {
      if (id != kFrameTimer) return;
      int64_t tick = tickNow();
      backend.TakePresented(dirty);
      if (trace.On()) {
        TickTraceLine(line, e, tick, dirty);
        trace.Emit(line);
      }
      pictures.Tick(tick, log);
      if (untilPrepared && lastTick == RenderOptions::kDefaultTicksCap &&
          (e.scene.PreparePhasesEnded > 0 || e.view.ErrorStopped)) {
        // The room is built (or the error screen stands): the day's arrivals, then the end.
        lastTick =
            std::min<int64_t>(tick + (e.view.ErrorStopped ? 10 : RenderOptions::kTicksAfterPrepare),
                              RenderOptions::kDefaultTicksCap);
        backend.SetEndMs(static_cast<uint32_t>(lastTick) * 100u);
      }
      if (watch) watch(e, tick == lastTick);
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
    trace.Abandon();
    return 128 + signal;
  }
  pictures.Finish(log);
  const bool traceWritten = trace.Finish(log);
  if (e.view.ErrorStopped) {
    // The author at a terminal sees why the run ended on the error screen.
    log << "frostpane render: error screen: " << OneLine(e.view.lastFatalText) << "\n";
    return 3;
  }
  return pictures.Failed() || !traceWritten ? 1 : 0;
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
