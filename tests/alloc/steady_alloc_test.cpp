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

#include "core/state/sprite.h"
#include "gfx/sprite_frame.h"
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

// What a tick may change in an item without starting it or loading its pictures.
struct ItemMark {
  const Sprite* sprite = nullptr;
  int32_t id = 0;
  SpriteState state = Idle;
  bool loaded = false;
  const SpriteFrame* frames = nullptr;
  uint32_t pictureSerial = 0;
  int32_t ticksSinceStart = 0;
  const char* text = nullptr;
  std::size_t textSize = 0;
  RunEndCause endCause = RunEndCause::None;
  int32_t endClock = 0;
};

// The items of both lists, in list order, into marks (kept from tick to tick).
void MarkItems(const Engine& e, std::vector<ItemMark>& marks) {
  marks.clear();
  for (const Sprite* list : {&e.scene.SceneList, &e.scene.SaverList}) {
    for (const Sprite* s = list->next; s != nullptr; s = s->next)
      marks.push_back({s, s->id, s->state, s->loaded, s->frames, s->pictureSerial,
                       s->ticksSinceStart, s->text.data(), s->text.size(), s->lastEnd.cause,
                       s->lastEnd.clock});
  }
}

// Between two ticks an item started (or started over, or a control fired its keys), took or gave
// up pictures or was given another text, or the lists were made anew.
bool SomethingStarted(const std::vector<ItemMark>& before, const std::vector<ItemMark>& after) {
  if (before.size() != after.size()) return true;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const ItemMark& b = before[i];
    const ItemMark& a = after[i];
    if (a.sprite != b.sprite || a.id != b.id || a.loaded != b.loaded || a.frames != b.frames ||
        a.pictureSerial != b.pictureSerial || a.text != b.text || a.textSize != b.textSize)
      return true;
    if (a.state == Running && b.state != Running) return true;
    if (a.ticksSinceStart < b.ticksSinceStart) return true;
    if (a.endCause == RunEndCause::Control &&
        (b.endCause != RunEndCause::Control || a.endClock != b.endClock))
      return true;
  }
  return false;
}

struct ShowCase {
  int32_t year, month, day, hour, minute;
};

// The built-in show on a few days and times: every tick on which no item starts and no
// picture loads allocates nothing, once the first ticks are over.
TEST(SteadyFrames, BuiltInShowAllocatesNothingWhereNothingStarts) {
  const ShowCase cases[] = {
      {2026, 12, 24, 21, 30}, {2026, 12, 1, 12, 30},  {2026, 12, 13, 18, 0},
      {2026, 12, 25, 8, 0},   {2026, 12, 31, 23, 59}, {2027, 1, 6, 12, 30},
  };
  constexpr int kTicks = 400, kFirstCounted = 60;
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute);
    fp::testing::RunConfig config;
    config.ticks = kTicks;
    config.script.clear();  // the built-in show
    config.settings.ForceRandomSeed = 7;
    HeadlessBackend::Options o = config.backend;
    o.year = c.year;
    o.month = c.month;
    o.day = c.day;
    o.hour = c.hour;
    o.minute = c.minute;
    o.endMs = config.ticks * 100u;
    HeadlessBackend backend(o);
    Engine e;
    e.backend = &backend;
    e.app.ScreenWidth = backend.ScreenWidth();
    e.app.ScreenHeight = backend.ScreenHeight();
    fp::testing::RunApp app(e, backend, config, "");
    std::vector<long> perTick(kTicks + 2, 0);
    std::vector<char> quiet(kTicks + 2, 0);
    std::vector<ItemMark> before, after;
    before.reserve(512);
    after.reserve(512);
    std::vector<gdi::RECT> presented;
    presented.reserve(256);
    int tick = 0;
    long quietTicks = 0;
    app.onTimerDispatched = [&](Window&, UINT_PTR id) {
      if (id != kFrameTimer) return;
      g_counting = false;
      MarkItems(e, after);
      if (tick <= kTicks) {
        perTick[tick] = g_allocations;
        quiet[tick] = !SomethingStarted(before, after);
      }
      std::swap(before, after);
      g_allocations = 0;
      backend.TakePresented(presented);
      ++tick;
      g_counting = tick > kFirstCounted;
    };
    ASSERT_TRUE(app.InitInstance());
    while (app.PumpOne()) {}
    g_counting = false;
    ASSERT_GE(tick, kTicks);
    EXPECT_FALSE(e.view.ErrorStopped);
    for (int t = kFirstCounted + 1; t <= kTicks; ++t) {
      if (!quiet[t]) continue;
      ++quietTicks;
      EXPECT_EQ(perTick[t], 0) << "tick " << t;
    }
    EXPECT_GE(quietTicks, (kTicks - kFirstCounted) / 2) << "most ticks start nothing";
  }
}

}  // namespace
}  // namespace fp
