#pragma once
// A fresh engine with a window picture, hand-made frames and a virtual clock, for the scene tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/engine.h"
#include "gfx/sprite_frame.h"
#include "platform/gdi/gdi.h"
#include "scene/run_state.h"
#include "scene/scheduling.h"
#include "scene/sprite.h"
#include "scene/triggers.h"
#include "view/compose.h"
#include "view/draw_resources.h"

namespace fp::scenetest {

// White pixels per 64 of the ten fade patterns, level 1 (densest) to level 10.
constexpr int kFadeWhite[10] = {62, 60, 56, 48, 40, 32, 24, 16, 8, 2};

// The 8 x 8 ordered-dither threshold matrix: a pattern with n white pixels is white where the
// threshold is below n.
inline int Bayer8(int x, int y) {
  static const int m[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                              {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                              {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                              {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
  return m[y & 7][x & 7];
}

// Writes an uncompressed 8-bit bitmap file with a full colour table.
inline void WriteBmp8(const std::filesystem::path& path, int w, int h,
                      const std::vector<uint8_t>& pixels /* top-down, w*h */,
                      const std::vector<gdi::RGBQUAD>& table) {
  const int stride = (w + 3) & ~3;
  const uint32_t imageSize = uint32_t(stride) * h;
  const uint32_t offset = 14 + 40 + 256 * 4;
  std::vector<uint8_t> out;
  auto put16 = [&](uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
  };
  auto put32 = [&](uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  out.push_back('B');
  out.push_back('M');
  put32(offset + imageSize);
  put32(0);
  put32(offset);
  put32(40);  // header size
  put32(w);
  put32(h);  // bottom-up
  put16(1);  // planes
  put16(8);  // bits per pixel
  put32(0);  // BI_RGB
  put32(imageSize);
  put32(0);
  put32(0);
  put32(256);  // colours used
  put32(0);
  for (int i = 0; i < 256; ++i) {
    gdi::RGBQUAD q = i < int(table.size()) ? table[i] : gdi::RGBQUAD{};
    out.push_back(q.rgbBlue);
    out.push_back(q.rgbGreen);
    out.push_back(q.rgbRed);
    out.push_back(0);
  }
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < stride; ++x) out.push_back(x < w ? pixels[y * w + x] : 0);
  }
  std::filesystem::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
}

// Ten 8 x 8 black-and-white fade patterns as discrete files: images/fadpat/fadpat1.bmp ...
inline void WriteFadePatterns(const std::filesystem::path& images) {
  const std::vector<gdi::RGBQUAD> table = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  for (int level = 1; level <= 10; ++level) {
    std::vector<uint8_t> px(64);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) px[y * 8 + x] = Bayer8(x, y) < kFadeWhite[level - 1] ? 1 : 0;
    WriteBmp8(images / "fadpat" / ("fadpat" + std::to_string(level) + ".bmp"), 8, 8, px, table);
  }
}

// A fresh temporary folder with a short path (the images folder holds at most 99 characters).
inline std::filesystem::path ShortTempDir(const char* tag) {
  static int counter = 0;
  std::filesystem::path p =
      std::filesystem::temp_directory_path() /
      (std::string("fp") + tag + std::to_string(::getpid()) + "_" + std::to_string(++counter));
  std::filesystem::remove_all(p);
  return p;
}

class SceneFixture : public ::testing::Test {
 public:
  static constexpr int kW = 64;
  static constexpr int kH = 48;

  gdi::Device device;
  gdi::ScopedDefaultDevice scoped{device};
  Engine e;
  gdi::Bitmap* windowPicture = nullptr;
  gdi::DC* windowDc = nullptr;
  std::vector<std::string> messages;  // message boxes
  std::vector<std::string> errors;    // error screens
  int tick = 0;
  int32_t clockStart = 36000;  // 10:00:00

  // The screen and scene size; a test fixture may change them before SetUp.
  int width = kW;
  int height = kH;

  void SetUp() override {
    e.app.ScreenWidth = width;
    e.app.ScreenHeight = height;
    e.view.SceneWidth = width;
    e.view.SceneHeight = height;
    e.view.SceneCoversScreen = false;
    e.view.ClockSeconds = clockStart;
    e.view.SceneStartSeconds = clockStart;
    e.view.RealStartSeconds = clockStart;
    e.view.SceneSeconds = 0;
    e.traceSink = [this](std::string_view kind, std::string_view text) {
      if (kind == "messagebox") messages.emplace_back(text);
      if (kind == "error") errors.emplace_back(text);
    };
    windowPicture = gdi::CreateBitmap(width, height, 1, 32, nullptr);
    windowDc = gdi::CreateWindowDC(windowPicture, &device);
  }

  void TearDown() override {
    ClearList(e.scene.SceneList);
    ClearList(e.scene.SaverList);
    e.scene.BackdropSprite.Release();
    e.scene.WindowSprite.Release();
    FreeRenderLists(e);
    Destroy(e);
    gdi::DeleteDC(windowDc);
    gdi::DeleteObject(windowPicture);
  }

  // A frame list of n frames of w x h; frame i is filled with colours[i % size]; masked frames
  // are opaque inside a one-pixel transparent border when `border` is set, else all opaque.
  static SpriteFrame* MakeFrames(int n, int w, int h, bool mask, std::vector<gdi::Pixel> colours,
                                 bool border = false) {
    SpriteFrame* head = nullptr;
    SpriteFrame** link = &head;
    for (int i = 0; i < n; ++i) {
      auto* f = new SpriteFrame;
      f->image = gdi::CreateBitmap(w, h, 1, 32, nullptr);
      f->width = w;
      f->height = h;
      const gdi::Pixel c = colours[i % colours.size()];
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const bool transparent = border && (x == 0 || y == 0 || x == w - 1 || y == h - 1);
          f->image->Set(x, y, transparent ? 0 : c);
        }
      if (mask) {
        f->mask = gdi::CreateBitmap(w, h, 1, 1, nullptr);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            f->mask->Set(x, y, border && (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? 1 : 0);
      }
      *link = f;
      link = &f->next;
    }
    return head;
  }

  // An item of the main list with its frames already loaded.
  Sprite* Add(SpriteKind kind, int32_t zOrder, int frames = 1, int w = 4, int h = 4,
              const char* label = nullptr, std::vector<gdi::Pixel> colours = {0xFF0000},
              bool mask = false) {
    auto* s = new Sprite(kind, e.scene.NewSpriteId());
    s->zOrder = zOrder;
    s->absRel = TimingMode::Relative;
    if (label) s->label = label;
    s->setName = label ? std::string("set_") + label : "set" + std::to_string(s->id);
    if (frames > 0 && kind != Control && kind != Modify) {
      s->frames = MakeFrames(frames, w, h, mask, colours);
      s->frameCount = frames;
      s->loaded = true;
      s->ComputeFrameInterval();
    }
    InsertByZOrder(e.scene.SceneList, s);
    Number();
    return s;
  }

  void Number() { e.scene.FirstSceneItem = NumberItems(e.scene.SceneList); }

  // One tick of the virtual clock: 100 ms, then Animate.
  void Step() {
    ++tick;
    const int32_t clock = clockStart + tick / 10;
    e.view.ClockSeconds = clock;
    e.view.SceneSeconds = e.view.ClockSeconds - e.view.SceneStartSeconds;
    Animate(e, windowDc);
  }

  // Sets the clock to a whole second (no Animate).
  void SetClock(int32_t clock) {
    e.view.ClockSeconds = clock;
    e.view.SceneSeconds = clock - e.view.SceneStartSeconds;
  }
};

}  // namespace fp::scenetest
