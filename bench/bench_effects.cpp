// Effects cost per frame: a full snowfall of 500 flakes, and one star-opening frame of each
// variant on a 1920 x 1080 screen. The 100-millisecond tick is 100000 us: a snow step should
// stay well below 100 us and a star frame below 5000 us.
#include <benchmark/benchmark.h>

#include "core/engine.h"
#include "effects/snow.h"
#include "effects/star.h"
#include "gfx/sprite_frame.h"
#include "platform/gdi/gdi.h"

namespace fp {
namespace {

struct Surface {
  Surface(int w, int h) {
    dc = gdi::CreateCompatibleDC(nullptr);
    picture = gdi::CreateBitmap(w, h, 1, 32, nullptr);
    previous = gdi::SelectObject(dc, picture);
  }
  ~Surface() {
    gdi::SelectClipRgn(dc, nullptr);
    gdi::SelectObject(dc, previous);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(picture);
  }
  gdi::DC* dc;
  gdi::Bitmap* picture;
  gdi::Bitmap* previous;
};

void BM_SnowStepFull(benchmark::State& state) {
  Engine e;
  auto* frame = new SpriteFrame;
  frame->image = gdi::CreateBitmap(400, 300, 1, 32, nullptr);
  frame->width = 400;
  frame->height = 300;
  e.scene.WindowSprite.frames = frame;
  e.scene.WindowSprite.loaded = true;
  Surface target(800, 600);
  ConfigureSnow(e, 500, 0, 1000, 1000, 1, 1);
  e.view.ClockSeconds = 1;
  while (e.effects.snow.count < 500) SnowStep(e, target.dc);
  for (auto _ : state) SnowStep(e, target.dc);
}
BENCHMARK(BM_SnowStepFull)->Unit(benchmark::kMicrosecond);

void BM_StarFrame(benchmark::State& state) {
  Engine e;
  e.app.ScreenWidth = 1920;
  e.app.ScreenHeight = 1080;
  Surface window(1920, 1080);
  Surface compose(1920, 1080);
  e.draw.ComposeSurface = compose.dc;
  e.draw.blankBrush = gdi::CreateSolidBrush(0);
  e.draw.blankPen = gdi::CreatePen(gdi::PS_SOLID, 1, 0);
  const bool old = state.range(0) != 0;
  ConfigureStar(e, old, !old, 8, 8);
  StartStar(e, window.dc, 1920, 1080, 0, 0, 0);
  StarFrame(e, window.dc);  // the first frame blanks the whole screen
  for (auto _ : state) StarFrame(e, window.dc);
  e.draw.ComposeSurface = nullptr;
}
BENCHMARK(BM_StarFrame)->Arg(0)->Arg(1)->ArgName("oldStar")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fp

BENCHMARK_MAIN();
