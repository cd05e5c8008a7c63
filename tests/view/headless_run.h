#pragma once
// A headless run of the engine for the scenario tests: a fresh engine, a headless backend with a
// virtual clock, an application that makes the window of a run mode, and a record of every tick.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/saver_window.h"
#include "app/startup.h"
#include "app/test_window.h"
#include "core/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/window/window.h"
#include "view/animation_window.h"

namespace fp::testing {

struct TickRecord {
  int64_t tick = 0;
  int32_t ClockSeconds = 0;
  int32_t SceneSeconds = 0;
  int32_t CurrentDay = 0;
  int32_t TrueSaverMark = 0;
  bool StarStarted = false;
  std::vector<gdi::RECT> presented;
  // What the screen shows equals everything drawn on the window (nothing drawn was left
  // unpresented); filled only when RunConfig::checkScreen is set.
  bool screenShowsWindow = false;
};

struct RunConfig {
  HeadlessBackend::Options backend;
  RunMode mode = Saver;
  TestChoice testChoice;  // test mode
  Settings settings;
  uint32_t ticks = 20;
  std::vector<std::pair<uint32_t, InputEvent>> inputs;  // (tick, event)
  // Called once the first paint has tried to build the scene.
  std::function<void(Engine&)> afterSceneReady;
  // The scene the window reads, from a script file of its own, so that the frame loop is tried
  // independently of the built-in show. Empty: the built-in script.
  std::string script = "size 640 480\nfadepat fadpat 320 320\nprepare 1\n";
  // Compare the presented screen with the window's picture after every tick.
  bool checkScreen = false;
  // Called after every frame tick, with its record.
  std::function<void(Engine&, const TickRecord&)> afterTick;
};

// The two pictures hold the same pixels.
inline bool SamePixels(const gdi::Bitmap* a, const gdi::Bitmap* b) {
  if (a == nullptr || b == nullptr || a->Width() != b->Width() || a->Height() != b->Height() ||
      a->IsMono() != b->IsMono())
    return false;
  for (int y = 0; y < a->Height(); ++y) {
    const gdi::Pixel* ra = a->Row32(y);
    const gdi::Pixel* rb = b->Row32(y);
    if (!std::equal(ra, ra + a->Width(), rb)) return false;
  }
  return true;
}

// The scene-ready hook of the scenario tests, on each window kind.
template <typename Base>
class HookedWindow : public Base {
 public:
  HookedWindow(Engine& e, std::function<void(Engine&)> hook) : Base(e), m_hook(std::move(hook)) {}
  void OnSceneReady() override {
    Base::OnSceneReady();
    if (m_hook) m_hook(this->GetEngine());
  }

 private:
  std::function<void(Engine&)> m_hook;
};

class RunApp : public Application {
 public:
  RunApp(Engine& e, Backend& b, const RunConfig& c, std::string scriptPath)
      : Application(b), m_e(e), m_c(c), m_scriptPath(std::move(scriptPath)) {}
  bool InitInstance() override {
    AppState& a = m_e.app;
    a.runMode = m_c.mode;
    a.settings = m_c.settings;
    a.testChoice = m_c.testChoice;
    // The script comes from its file; the pictures stay the built-in ones.
    if (!m_scriptPath.empty()) m_e.script.scriptPathOverride = m_scriptPath;
    if (m_c.mode == fp::Test) m_e.view.CurrentDay = m_c.testChoice.day;
    AnimationWindow* w = nullptr;
    bool ok = false;
    if (m_c.mode == fp::Test) {
      auto* t = new HookedWindow<TestWindow>(m_e, m_c.afterSceneReady);
      ok = t->Create();
      w = t;
    } else if (m_c.mode == Saver) {
      auto* s = new HookedWindow<SaverWindow>(m_e, m_c.afterSceneReady);
      ok = s->Create();
      w = s;
    } else {
      a.ScreenWidth = 640;
      a.ScreenHeight = 480;
      auto* p = new HookedWindow<AnimationWindow>(m_e, m_c.afterSceneReady);
      ok = p->CreateSceneWindow(0, WS_POPUP | WS_VISIBLE, gdi::RECT{0, 0, 640, 480}, 0);
      w = p;
    }
    if (!ok) {
      delete w;
      return false;
    }
    m_e.mainWindow = w;
    SetMainWindow(w);
    return true;
  }

 private:
  Engine& m_e;
  const RunConfig& m_c;
  std::string m_scriptPath;
};

struct HeadlessRun {
  std::unique_ptr<HeadlessBackend> backend;
  std::unique_ptr<Engine> engine;
  std::vector<TickRecord> ticks;
  std::vector<std::pair<std::string, std::string>> traces;  // kind, text
  int64_t closedAtTick = -1;  // the tick (100 ms steps) at which the main window went

  explicit HeadlessRun(RunConfig config) : m_config(std::move(config)) {}

  void Run() {
    HeadlessBackend::Options o = m_config.backend;
    o.endMs = m_config.ticks * 100u;
    backend = std::make_unique<HeadlessBackend>(o);
    for (const auto& [tick, ev] : m_config.inputs) backend->AddInput(tick * 100u, ev);
    engine = std::make_unique<Engine>();
    Engine& e = *engine;
    e.backend = backend.get();
    e.app.ScreenWidth = backend->ScreenWidth();
    e.app.ScreenHeight = backend->ScreenHeight();
    e.traceSink = [this](std::string_view kind, std::string_view text) {
      traces.emplace_back(std::string(kind), std::string(text));
    };
    std::string scriptPath;
    if (!m_config.script.empty()) {
      char dir[] = "/tmp/fp_frame_loop_XXXXXX";
      if (mkdtemp(dir) != nullptr) {
        m_scriptDir = dir;
        scriptPath = m_scriptDir + "/scene.txt";
        std::ofstream(scriptPath) << m_config.script;
      }
    }
    RunApp app(e, *backend, m_config, scriptPath);
    app.onTimerDispatched = [this](Window&, UINT_PTR id) {
      if (id != kFrameTimer) return;
      const ViewState& v = engine->view;
      TickRecord r;
      r.tick = backend->TickCount() / 100;
      r.ClockSeconds = v.ClockSeconds;
      r.SceneSeconds = v.SceneSeconds;
      r.CurrentDay = v.CurrentDay;
      r.TrueSaverMark = v.TrueSaverMark;
      r.StarStarted = v.StarStarted;
      r.presented = backend->TakePresented();
      if (m_config.checkScreen && engine->mainWindow != nullptr)
        r.screenShowsWindow = SamePixels(backend->Screen(), engine->mainWindow->Picture());
      ticks.push_back(r);
      if (m_config.afterTick) m_config.afterTick(*engine, ticks.back());
    };
    started = app.InitInstance();
    if (!started) return;
    while (app.PumpOne()) {
      if (closedAtTick < 0 && e.mainWindow == nullptr) closedAtTick = backend->TickCount() / 100;
    }
    if (closedAtTick < 0 && e.mainWindow == nullptr && !sessionEnded())
      closedAtTick = backend->TickCount() / 100;
  }

  bool sessionEnded() const { return backend->TickCount() >= m_config.ticks * 100u; }
  bool Closed() const { return closedAtTick >= 0; }
  const TickRecord* AtTick(int64_t tick) const {
    for (const TickRecord& r : ticks) {
      if (r.tick == tick) return &r;
    }
    return nullptr;
  }
  bool started = false;

  ~HeadlessRun() {
    if (!m_scriptDir.empty()) {
      std::remove((m_scriptDir + "/scene.txt").c_str());
      rmdir(m_scriptDir.c_str());
    }
  }
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

 private:
  RunConfig m_config;
  std::string m_scriptDir;
};

inline InputEvent Key(int32_t vk, bool system = false) {
  InputEvent e;
  e.kind = system ? InputKind::SysKeyDown : InputKind::KeyDown;
  e.key = vk;
  return e;
}
inline InputEvent Mouse(int32_t x, int32_t y) {
  InputEvent e;
  e.kind = InputKind::MouseMove;
  e.x = x;
  e.y = y;
  return e;
}
inline InputEvent Button(int32_t button) {
  InputEvent e;
  e.kind = InputKind::ButtonDown;
  e.button = button;
  return e;
}
inline InputEvent Simple(InputKind kind) {
  InputEvent e;
  e.kind = kind;
  return e;
}

}  // namespace fp::testing
