// Heap allocations of steady frames: a scene with a backdrop, the window band with its snow and
// animated sprites, run headless on the virtual clock; after the first ticks (scene start,
// pictures loaded) a tick allocates nothing. The program counts every operator new.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "view/headless_run.h"

// The replacements pass every request to malloc and free; the compiler's check that each
// allocation meets its own kind of release does not see through them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

void* operator new(std::size_t n) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (g_counting) ++g_allocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
  return ::operator new(n, t);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace fp {
namespace {

TEST(SteadyFrames, AllocateNothingAfterTheFirstTicks) {
  testing::RunConfig config;
  config.ticks = 200;
  config.script =
      "size 800 600 0x180c06\nbackdrop rooma\nwindow winbcka 270 60\nfadepat fadpat 320 320\n"
      "prepare 1\nsnow 320 -3 4 9 1 3\n"
      "static fire 630 410 12 i 0 1 0 0 1\n"
      "simple (ob) candle 592 300 50 i 0 1\nsimple (ob) candle 772 300 50 i 1 1\n";
  HeadlessBackend::Options o = config.backend;
  o.endMs = config.ticks * 100u;
  HeadlessBackend backend(o);
  Engine e;
  e.backend = &backend;
  e.app.ScreenWidth = backend.ScreenWidth();
  e.app.ScreenHeight = backend.ScreenHeight();
  char dir[] = "/tmp/fp_steady_alloc_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string script = std::string(dir) + "/scene.txt";
  std::ofstream(script) << config.script;
  testing::RunApp app(e, backend, config, script);
  // Allocations counted between one frame tick and the next, from tick 100 on (100 ticks).
  long perTick[256] = {};
  int tick = 0;
  long dirtyTicks = 0;
  std::vector<gdi::RECT> presented;
  app.onTimerDispatched = [&](Window&, UINT_PTR id) {
    if (id != kFrameTimer) return;
    g_counting = false;
    if (tick < 256) perTick[tick] = g_allocations;
    g_allocations = 0;
    backend.TakePresented(presented);
    if (!presented.empty()) ++dirtyTicks;
    ++tick;
    g_counting = tick >= 100;
  };
  ASSERT_TRUE(app.InitInstance());
  while (app.PumpOne()) {}
  g_counting = false;
  std::remove(script.c_str());
  rmdir(dir);
  ASSERT_GE(tick, 200);
  EXPECT_FALSE(e.view.ErrorStopped);
  EXPECT_GE(dirtyTicks, 150) << "the scene draws";
  long total = 0;
  for (int t = 101; t <= 200; ++t) {
    total += perTick[t];
    EXPECT_EQ(perTick[t], 0) << "tick " << t;
  }
  EXPECT_EQ(total, 0);
}

}  // namespace
}  // namespace fp
