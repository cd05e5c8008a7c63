// Big screens: the cost per frame of showing the dirty rectangles enlarged by 2 and by 4 on a
// 3840 x 2160 window surface, beside the cost of composing that frame (the built-in scene on the
// headless backend, a screen of 1920 x 1080 or 960 x 540). Both are measured over the same
// recorded frames; "dirty_px" is the picture's dirty area per frame before enlargement.
// BM_FrameShown: a whole frame (composed, then its dirty rectangles shown on the window's
// surface) at 1920 x 1080 and 3840 x 2160, unscaled (/1: the scene 800 x 600 in a wide border)
// beside filled by the sharp scaler (/0: 1.8 and 3.6 times); the goal is a filled frame costing at
// most 1.5 times the unscaled one. "present_us" is the part spent showing the frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "app/startup.h"
#include "core/engine.h"
#include "platform/display_layout.h"
#include "platform/headless/headless_backend.h"
#include "platform/scaled_present.h"
#include "platform/window/window.h"

namespace fp {
namespace {

constexpr int32_t kPhysicalWidth = 3840;
constexpr int32_t kPhysicalHeight = 2160;
constexpr int kWarmUpFrames = 30;
constexpr int kRecordedFrames = 100;

// The saver on Christmas Eve, the star opening off, the seed fixed.
class SaverApp : public Application {
 public:
  SaverApp(Engine& e, Backend& b) : Application(b), m_e(e) {}
  bool InitInstance() override {
    m_e.app.runMode = Saver;
    m_e.app.companyKey = LoadCompanyKey();
    m_e.app.settings = Settings{};
    m_e.app.settings.TrueSaverEnabled = 0;
    m_e.app.settings.ForceRandomSeed = 7;
    return CreateModeWindow(m_e);
  }

 private:
  Engine& m_e;
};

struct Run {
  explicit Run(int32_t scale) : Run(kPhysicalWidth / scale, kPhysicalHeight / scale) {}
  Run(int32_t pictureWidth, int32_t pictureHeight) {
    HeadlessBackend::Options o;
    o.day = 24;
    o.hour = 20;
    o.screenWidth = pictureWidth;
    o.screenHeight = pictureHeight;
    backend = std::make_unique<HeadlessBackend>(o);
    engine = std::make_unique<Engine>();
    engine->backend = backend.get();
    engine->app.ScreenWidth = o.screenWidth;
    engine->app.ScreenHeight = o.screenHeight;
    app = std::make_unique<SaverApp>(*engine, *backend);
    app->onTimerDispatched = [this](Window&, UINT_PTR) {
      ++frames;
      rects = engine->scene.lastDirtyRects;
    };
    ok = app->InitInstance();
    while (ok && frames < kWarmUpFrames) ok = app->PumpOne();
  }
  // Runs the loop until the next frame has been composed; answers its dirty rectangles.
  bool NextFrame() {
    const int64_t before = frames;
    while (ok && frames == before) ok = app->PumpOne();
    return ok;
  }
  ~Run() {
    if (Window* w = app->MainWindow()) w->DestroyWindow();
  }

  std::unique_ptr<HeadlessBackend> backend;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SaverApp> app;
  int64_t frames = 0;
  std::vector<gdi::RECT> rects;
  bool ok = false;
};

int64_t Area(const std::vector<gdi::RECT>& rects) {
  int64_t a = 0;
  for (const gdi::RECT& r : rects) a += static_cast<int64_t>(r.right - r.left) * (r.bottom - r.top);
  return a;
}

void BM_ComposeFrame(benchmark::State& state) {
  const int32_t scale = static_cast<int32_t>(state.range(0));
  Run run(scale);
  if (!run.ok) {
    state.SkipWithError("the scene did not start");
    return;
  }
  int64_t area = 0;
  int64_t count = 0;
  for (auto _ : state) {
    if (!run.NextFrame()) {
      state.SkipWithError("the session ended");
      return;
    }
    area += Area(run.rects);
    ++count;
  }
  state.counters["dirty_px"] =
      count > 0 ? static_cast<double>(area) / static_cast<double>(count) : 0;
}

void BM_PresentEnlarged(benchmark::State& state) {
  const int32_t scale = static_cast<int32_t>(state.range(0));
  Run run(scale);
  std::vector<std::vector<gdi::RECT>> recorded;
  for (int i = 0; i < kRecordedFrames && run.NextFrame(); ++i) recorded.push_back(run.rects);
  Window* window = run.app->MainWindow();
  if (recorded.empty() || window == nullptr || window->Picture() == nullptr) {
    state.SkipWithError("no frames recorded");
    return;
  }
  gdi::Bitmap* picture = window->Picture();
  PixelRows source{picture->Bits(), picture->Width(), picture->Height(), picture->Pitch()};
  std::vector<uint32_t> surface(static_cast<size_t>(kPhysicalWidth) * kPhysicalHeight);
  PixelRows target{reinterpret_cast<uint8_t*>(surface.data()), kPhysicalWidth, kPhysicalHeight,
                   kPhysicalWidth * 4};
  size_t i = 0;
  int64_t area = 0;
  int64_t count = 0;
  for (auto _ : state) {
    const std::vector<gdi::RECT>& rects = recorded[i++ % recorded.size()];
    std::vector<gdi::RECT> shown = EnlargeRects(source, target, scale, rects);
    benchmark::DoNotOptimize(shown.data());
    benchmark::ClobberMemory();
    area += Area(rects);
    ++count;
  }
  state.counters["dirty_px"] = static_cast<double>(area) / static_cast<double>(count);
}

void BM_PresentWholeScreen(benchmark::State& state) {
  // The worst frame: a full redraw enlarged.
  const int32_t scale = static_cast<int32_t>(state.range(0));
  const int32_t w = kPhysicalWidth / scale, h = kPhysicalHeight / scale;
  std::vector<uint32_t> picture(static_cast<size_t>(w) * h, 0x336699);
  std::vector<uint32_t> surface(static_cast<size_t>(kPhysicalWidth) * kPhysicalHeight);
  PixelRows source{reinterpret_cast<uint8_t*>(picture.data()), w, h, w * 4};
  PixelRows target{reinterpret_cast<uint8_t*>(surface.data()), kPhysicalWidth, kPhysicalHeight,
                   kPhysicalWidth * 4};
  for (auto _ : state) {
    gdi::RECT r = EnlargeRect(source, target, scale, {0, 0, w, h});
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
}

void BM_FrameShown(benchmark::State& state) {
  const auto physicalW = static_cast<int32_t>(state.range(0));
  const auto physicalH = static_cast<int32_t>(state.range(1));
  const bool unscaled = state.range(2) == 1;
  const PresentScale scale =
      unscaled ? PresentScale{} : ChoosePresentScale(physicalW, physicalH, kScaleFill, false);
  int32_t w = 0, h = 0;
  PictureSizeFor(physicalW, physicalH, scale, w, h);
  Run run(w, h);
  Window* window = run.app->MainWindow();
  if (!run.ok || window == nullptr || window->Picture() == nullptr) {
    state.SkipWithError("the scene did not start");
    return;
  }
  std::vector<uint32_t> surface(static_cast<size_t>(physicalW) * static_cast<size_t>(physicalH));
  PixelRows target{reinterpret_cast<uint8_t*>(surface.data()), physicalW, physicalH, physicalW * 4};
  SharpScaler scaler;
  if (!unscaled) scaler.Configure(w, h, physicalW, physicalH, scale);
  std::vector<gdi::RECT> shown;
  std::chrono::steady_clock::duration presentTime{};
  int64_t area = 0;
  int64_t shownArea = 0;
  int64_t count = 0;
  for (auto _ : state) {
    if (!run.NextFrame()) {
      state.SkipWithError("the session ended");
      return;
    }
    gdi::Bitmap* picture = window->Picture();
    PixelRows source{picture->Bits(), picture->Width(), picture->Height(), picture->Pitch()};
    const auto start = std::chrono::steady_clock::now();
    if (unscaled) {
      shown = EnlargeRects(source, target, 1, run.rects);
    } else {
      scaler.ScaleRects(source, target, run.rects, shown);
    }
    benchmark::DoNotOptimize(shown.data());
    benchmark::ClobberMemory();
    presentTime += std::chrono::steady_clock::now() - start;
    area += Area(run.rects);
    shownArea += Area(shown);
    ++count;
  }
  state.SetLabel(ToString(scale));
  state.counters["dirty_px"] =
      count > 0 ? static_cast<double>(area) / static_cast<double>(count) : 0;
  state.counters["shown_px"] =
      count > 0 ? static_cast<double>(shownArea) / static_cast<double>(count) : 0;
  // The part of the frame spent showing it (copied or scaled into the surface), in microseconds.
  state.counters["present_us"] =
      count > 0 ? std::chrono::duration<double, std::micro>(presentTime).count() /
                      static_cast<double>(count)
                : 0;
}

// The worst frame filled: the whole picture through the sharp scaler.
void BM_FillWholeScreen(benchmark::State& state) {
  const auto physicalW = static_cast<int32_t>(state.range(0));
  const auto physicalH = static_cast<int32_t>(state.range(1));
  const PresentScale scale = ChoosePresentScale(physicalW, physicalH, kScaleFill, false);
  int32_t w = 0, h = 0;
  PictureSizeFor(physicalW, physicalH, scale, w, h);
  std::vector<uint32_t> picture(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < picture.size(); ++i)
    picture[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  std::vector<uint32_t> surface(static_cast<size_t>(physicalW) * static_cast<size_t>(physicalH));
  PixelRows source{reinterpret_cast<uint8_t*>(picture.data()), w, h, w * 4};
  PixelRows target{reinterpret_cast<uint8_t*>(surface.data()), physicalW, physicalH, physicalW * 4};
  SharpScaler scaler;
  scaler.Configure(w, h, physicalW, physicalH, scale);
  for (auto _ : state) {
    gdi::RECT r = scaler.ScaleRect(source, target, {0, 0, w, h});
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
  state.SetLabel(ToString(scale));
}

// The sharp scaler alone over 100 recorded frames of the filled saver (their dirty rectangles
// scaled from the last frame's picture), one frame per iteration; at 100 iterations a profile of
// ScaleRects divided by 100 "shown_px" gives the instructions per target pixel.
void BM_ScaleRecorded(benchmark::State& state) {
  const auto physicalW = static_cast<int32_t>(state.range(0));
  const auto physicalH = static_cast<int32_t>(state.range(1));
  const PresentScale scale = ChoosePresentScale(physicalW, physicalH, kScaleFill, false);
  int32_t w = 0, h = 0;
  PictureSizeFor(physicalW, physicalH, scale, w, h);
  Run run(w, h);
  std::vector<std::vector<gdi::RECT>> recorded;
  for (int i = 0; i < kRecordedFrames && run.NextFrame(); ++i) recorded.push_back(run.rects);
  Window* window = run.app->MainWindow();
  if (recorded.empty() || window == nullptr || window->Picture() == nullptr) {
    state.SkipWithError("no frames recorded");
    return;
  }
  gdi::Bitmap* picture = window->Picture();
  PixelRows source{picture->Bits(), picture->Width(), picture->Height(), picture->Pitch()};
  std::vector<uint32_t> surface(static_cast<size_t>(physicalW) * static_cast<size_t>(physicalH));
  PixelRows target{reinterpret_cast<uint8_t*>(surface.data()), physicalW, physicalH, physicalW * 4};
  SharpScaler scaler;
  scaler.Configure(w, h, physicalW, physicalH, scale);
  std::vector<gdi::RECT> shown;
  size_t i = 0;
  int64_t shownArea = 0;
  int64_t count = 0;
  for (auto _ : state) {
    scaler.ScaleRects(source, target, recorded[i++ % recorded.size()], shown);
    benchmark::DoNotOptimize(shown.data());
    benchmark::ClobberMemory();
    shownArea += Area(shown);
    ++count;
  }
  state.SetLabel(ToString(scale));
  state.counters["shown_px"] =
      count > 0 ? static_cast<double>(shownArea) / static_cast<double>(count) : 0;
  state.counters["px_per_s"] =
      benchmark::Counter(static_cast<double>(shownArea), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_FrameShown)
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 0})
    ->Args({3840, 2160, 1})
    ->Args({3840, 2160, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillWholeScreen)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleRecorded)
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleRecorded)
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Args({3840, 2160})
    ->Iterations(kRecordedFrames)
    ->Name("BM_ScaleRecorded100");
BENCHMARK(BM_ComposeFrame)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentEnlarged)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentWholeScreen)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fp

BENCHMARK_MAIN();
