// Frame composition cost: 60 animated sprites over a backdrop of 800 x 600 and of 1920 x 1080,
// with a typical frame (10 sprites moving, 50 still) and a full redraw; and, for comparison, a
// plain memcpy of the same dirty area. The 100-millisecond tick is 100000 us: a typical frame
// should stay below 5000 us, a full redraw of 1920 x 1080 below 20000 us.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/engine.h"
#include "gfx/sprite_frame.h"
#include "platform/gdi/gdi.h"
#include "scene/sprite.h"
#include "view/compose.h"
#include "view/draw_resources.h"

namespace fp {
namespace {

// The first kMoving of the kSprites sprites step and animate; the other 50 stay still, so kMoving
// may not exceed kSprites.
constexpr int kSprites = 60;
constexpr int kMoving = 10;
constexpr int kSpriteSize = 48;

// An uncompressed 8-bit two-colour bitmap file (the fade patterns).
void WritePattern(const std::filesystem::path& path, int white) {
  std::vector<uint8_t> out;
  auto put16 = [&](uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
  };
  // Both helpers write the low byte first, as the bitmap format requires: put32(1078) gives 36 04
  // 00 00 in hexadecimal.
  auto put32 = [&](uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  // Pixels start after the file header (14), the info header (40) and 256 palette entries of 4
  // bytes: 1078, for a file of 1142 bytes.
  const uint32_t offset = 14 + 40 + 1024;
  out.push_back('B');
  out.push_back('M');
  put32(offset + 64);
  put32(0);
  put32(offset);
  for (uint32_t v : {40u, 8u, 8u}) put32(v);
  put16(1);
  put16(8);
  for (uint32_t v : {0u, 64u, 0u, 0u, 256u, 0u}) put32(v);
  // Only palette entry 1 is white; its fourth byte stays 0, as do the other entries.
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 4; ++c) out.push_back(i == 1 && c < 3 ? 255 : 0);
  // 37 is odd, so i * 37 modulo 64 takes each value from 0 to 63 once: exactly "white" pixels are
  // set, scattered over the square. Rows are 8 bytes long and need no padding to a multiple of 4.
  for (int i = 0; i < 64; ++i) out.push_back(((i * 37) % 64) < white ? 1 : 0);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()), out.size());
}

// Builds a chain of n frames in order and returns its head, or null when n is 0. "link" points at
// the pointer to fill next, so the first frame needs no special case.
SpriteFrame* MakeFrames(int n, int w, int h, uint32_t seed) {
  SpriteFrame* head = nullptr;
  SpriteFrame** link = &head;
  for (int i = 0; i < n; ++i) {
    auto* f = new SpriteFrame;
    f->image = gdi::CreateBitmap(w, h, 1, 32, nullptr);
    f->mask = gdi::CreateBitmap(w, h, 1, 1, nullptr);
    f->width = w;
    f->height = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // A disc: opaque inside, transparent (black image, set mask) outside.
        const int dx = 2 * x - w + 1, dy = 2 * y - h + 1;
        // Doubled coordinates put the centre between pixels: at w = 48, dx runs from -47 to 47 and
        // the limit is 2304. The left edge near mid-height is inside (2209 + 1), the corner
        // outside (2209 + 2209). The test uses w alone, so the disc suits square frames.
        const bool inside = dx * dx + dy * dy < w * w;
        // The factor i + 1 gives successive frames different colours, so an animation step changes
        // pixels even where the disc stays put.
        f->image->Set(x, y, inside ? (0x204080u * (i + 1) + seed) & 0xFFFFFF : 0);
        f->mask->Set(x, y, inside ? 0 : 1);
      }
    *link = f;
    link = &f->next;
  }
  return head;
}

class Scene {
 public:
  Scene(int w, int h) : m_w(w), m_h(h) {
    // The process id keeps benchmark processes running side by side out of each other's folders.
    // Scenes within one process share the path, so they must live one after another: the
    // destructor removes the whole folder.
    m_dir = std::filesystem::temp_directory_path() / ("fpbench" + std::to_string(::getpid()));
    for (int k = 1; k <= 10; ++k)
      WritePattern(m_dir / "images" / "fadpat" / ("fadpat" + std::to_string(k) + ".bmp"),
                   64 - 6 * k);
    Engine& e = m_e;
    e.app.ScreenWidth = w;
    e.app.ScreenHeight = h;
    e.app.ScreenFiles = true;
    // Folder and set name must match the files just written, such as images/fadpat/fadpat1.bmp.
    e.script.ImagesFolder = (m_dir / "images").string() + "/";
    e.script.fadePatternSetName = "fadpat";
    e.view.SceneWidth = w;
    e.view.SceneHeight = h;
    e.view.SceneCoversScreen = false;
    m_picture = gdi::CreateBitmap(w, h, 1, 32, nullptr);
    m_dc = gdi::CreateWindowDC(m_picture);

    Sprite& b = e.scene.BackdropSprite;
    b.frames = new SpriteFrame;
    b.frames->image = gdi::CreateBitmap(w, h, 1, 32, nullptr);
    b.frames->width = w;
    b.frames->height = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b.frames->image->Set(x, y, uint32_t(x * 7 + y * 13) & 0xFFFFFF);
    b.frameCount = 1;
    b.loaded = true;
    m_ok = Initialise(e, m_dc);

    for (int i = 0; i < kSprites; ++i) {
      auto* s = new Sprite(Simple, e.scene.NewSpriteId());
      s->zOrder = 1 + i;
      s->absRel = TimingMode::Relative;
      s->setName = "s" + std::to_string(i);
      const bool moving = i < kMoving;
      s->frames = MakeFrames(moving ? 4 : 1, kSpriteSize, kSpriteSize, uint32_t(i));
      s->frameCount = moving ? 4 : 1;
      s->everyTick = true;
      s->loaded = true;
      s->ComputeFrameInterval();
      // The modulo keeps the sprite whole on the screen: at w = 800, sprite 6 lands at 786 % 752 =
      // 34. Both screen sides must be larger than kSpriteSize.
      s->x = (i * 131) % (w - kSpriteSize);
      s->y = (i * 197) % (h - kSpriteSize);
      InsertByZOrder(e.scene.SceneList, s);
      // A second pointer to a sprite that is also in SceneList; Frame uses it, so the sprite must
      // stay alive as long as frames are composed.
      if (moving) m_moving.push_back(s);
    }
    e.scene.FirstSceneItem = NumberItems(e.scene.SceneList);
    // The first full redraw happens here, before any timed loop starts.
    e.view.FullRedraw = true;
    UpdateView(e, m_dc, false);
  }

  ~Scene() {
    ClearList(m_e.scene.SceneList);
    m_e.scene.BackdropSprite.Release();
    FreeRenderLists(m_e);
    Destroy(m_e);
    // The device context goes before the bitmap it draws on.
    gdi::DeleteDC(m_dc);
    gdi::DeleteObject(m_picture);
    std::filesystem::remove_all(m_dir);
  }

  bool Ok() const { return m_ok && !m_e.view.ErrorStopped; }

  // One tick: the moving sprites step sideways (and animate); the frame is composed.
  void Frame(bool full) {
    ++m_tick;
    // Past the right limit a sprite wraps to the left edge: at w = 800, x goes from 750 to 1.
    for (Sprite* s : m_moving) s->x = (s->x + 3) % (m_w - kSpriteSize);
    m_e.view.AlwaysFullRedraw = full;
    UpdateView(m_e, m_dc, false);
  }

  // Pixels handed to the window this frame (the union of the rectangles).
  long DirtyArea() const {
    // Merging into one region counts overlapping pixels once: two 10 x 10 rectangles sharing 5 x
    // 10 pixels give 150, not 200.
    gdi::HRGN all = gdi::CreateRectRgn(0, 0, 0, 0);
    for (const auto& r : m_e.scene.lastDirtyRects) {
      gdi::HRGN one = gdi::CreateRectRgnIndirect(&r);
      gdi::CombineRgn(all, all, one, gdi::RGN_OR);
      gdi::DeleteObject(one);
    }
    long a = 0;
    for (const auto& r : gdi::RegionRects(all)) a += long(r.right - r.left) * (r.bottom - r.top);
    gdi::DeleteObject(all);
    return a;
  }

  // Copies the last frame's dirty rectangles row by row from the compose picture to the window.
  void CopyDirty() {
    const gdi::Bitmap* src = m_e.draw.ComposeSurface->SelectedBitmap();
    // The compose picture holds the scene's part of the window, from its origin on.
    const gdi::POINT o = m_e.draw.ComposeSurface->Origin();
    // Rectangles are in window coordinates, and the origin is added only on the source side: with
    // origin (5, 3), window pixel (10, 20) is read from column 15, row 23.
    for (const auto& r : m_e.scene.lastDirtyRects)
      for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(m_picture->Row32(y) + r.left, src->Row32(y + o.y) + r.left + o.x,
                    sizeof(uint32_t) * size_t(r.right - r.left));
  }

 private:
  int m_w, m_h;
  Engine m_e;
  std::filesystem::path m_dir;
  gdi::Bitmap* m_picture = nullptr;
  gdi::DC* m_dc = nullptr;
  std::vector<Sprite*> m_moving;
  int m_tick = 0;
  bool m_ok = false;
};

void Compose(benchmark::State& state, bool full) {
  gdi::Device device;
  // Declared before the scene, so the device and its scope outlast the scene's destructor, which
  // still deletes drawing objects.
  gdi::ScopedDefaultDevice scoped(device);
  Scene scene(int(state.range(0)), int(state.range(1)));
  if (!scene.Ok()) {
    state.SkipWithError("the scene could not be built");
    return;
  }
  long area = 0;
  for (auto _ : state) {
    scene.Frame(full);
    area += scene.DirtyArea();
  }
  // kAvgIterations divides the summed area by the iteration count, giving pixels per frame.
  state.counters["dirty_px"] = benchmark::Counter(double(area), benchmark::Counter::kAvgIterations);
}

void BM_ComposeTypical(benchmark::State& state) { Compose(state, false); }
void BM_ComposeFull(benchmark::State& state) { Compose(state, true); }

void BM_MemcpyDirtyArea(benchmark::State& state) {
  gdi::Device device;
  gdi::ScopedDefaultDevice scoped(device);
  Scene scene(int(state.range(0)), int(state.range(1)));
  if (!scene.Ok()) {
    state.SkipWithError("the scene could not be built");
    return;
  }
  // Replaces the constructor's full redraw with typical frames; the loop then copies the second
  // frame's rectangles again and again without composing, so one reading of DirtyArea is enough.
  scene.Frame(false);
  scene.Frame(false);
  for (auto _ : state) scene.CopyDirty();
  state.counters["dirty_px"] = double(scene.DirtyArea());
}

BENCHMARK(BM_ComposeTypical)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeFull)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyDirtyArea)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fp

BENCHMARK_MAIN();
