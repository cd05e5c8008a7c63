// What composition leaves out: draws hidden by later solid pictures, the backdrop under the
// window band's solid pictures, the fill under a backdrop. Every frame must be the picture the
// whole draws give: the backdrop, the band's items and the window picture clipped to the window
// rectangle, the foreground, each drawn whole with the reference block copies.
#include <gtest/gtest.h>

#include <functional>

#include "scene/frame_access.h"
#include "scene_fixture.h"

namespace fp::scenetest {
namespace {

using Paint = std::function<gdi::Pixel(int x, int y)>;

constexpr gdi::Pixel kMover = 0x00FF00;

// A frame painted by a function; 0 is black, which a masked frame leaves transparent.
SpriteFrame* PaintedFrame(int w, int h, bool mask, const Paint& paint) {
  auto* f = new SpriteFrame;
  f->image = gdi::CreateBitmap(w, h, 1, 32, nullptr);
  f->width = w;
  f->height = h;
  if (mask) f->mask = gdi::CreateBitmap(w, h, 1, 1, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const gdi::Pixel p = paint(x, y);
      f->image->Set(x, y, p);
      if (mask) f->mask->Set(x, y, p == 0 ? 1 : 0);
    }
  return f;
}

class Overdraw : public SceneFixture {
 protected:
  std::filesystem::path dir;

  void SetUp() override {
    SceneFixture::SetUp();
    dir = ShortTempDir("ovd");
    WriteFadePatterns(dir / "images");
    e.app.ScreenFiles = true;
    e.script.ImagesFolder = (dir / "images").string() + "/";
    e.script.fadePatternSetName = "fadpat";
    e.script.fadePatternWidth = 32;
    e.script.fadePatternHeight = 32;
    e.draw.PlainBackground = true;
    e.draw.BackgroundColour = gdi::RGB(0, 0, 255);
    ASSERT_TRUE(Initialise(e, windowDc));
    e.view.FullRedraw = true;
  }
  void TearDown() override {
    SceneFixture::TearDown();
    std::filesystem::remove_all(dir);
  }

  void Frame() {
    ++tick;
    SetClock(clockStart + tick / 10);
    UpdateView(e, windowDc, false);
  }

  void SetBackdrop(int w, int h) {
    Sprite& b = e.scene.BackdropSprite;
    b.frames =
        PaintedFrame(w, h, false, [](int x, int y) { return 0x100000u * x + 0x300u * y + 7; });
    b.frameCount = 1;
    b.loaded = true;
  }

  // The window picture at (8, 6), 32 x 24: solid strips along its edges (3 rows at the top,
  // 4 at the bottom, 2 columns at each side) and a bar across the middle, clear inside.
  void SetWindow() {
    Sprite& w = e.scene.WindowSprite;
    w.frames = PaintedFrame(32, 24, true, [](int x, int y) -> gdi::Pixel {
      return (y < 3 || y >= 20 || x < 2 || x >= 30 || y == 11) ? 0x804020 : 0;
    });
    w.frameCount = 1;
    w.loaded = true;
    w.state = Running;
    w.currentFrame = 1;
    e.script.WindowX = 8;
    e.script.WindowY = 6;
  }

  Sprite* Item(int z, int x, int y, SpriteFrame* f) {
    Sprite* s = Add(Simple, z, 0);
    s->frames = f;
    s->frameCount = 1;
    s->loaded = true;
    s->x = x;
    s->y = y;
    return s;
  }

  // The frame drawn the whole way into dc: the masked pair or the copy, with the reference
  // block copies.
  void DrawWhole(gdi::DC* dc, const Sprite& s, int ox, int oy) {
    if (!s.IsVisible()) return;
    SpriteFrame* f = FrameNumber(s, s.currentFrame);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(s.fadeLevel, 0) << "the reference draws unfaded frames only";
    gdi::DC* src = gdi::CreateCompatibleDC(dc);
    const int x = ox + s.drawX, y = oy + s.drawY;
    if (f->mask != nullptr) {
      gdi::SelectObject(src, f->mask);
      gdi::BitBltGeneric(dc, x, y, f->width, f->height, src, 0, 0, gdi::SRCAND);
    }
    gdi::SelectObject(src, f->image);
    gdi::BitBltGeneric(dc, x, y, f->width, f->height, src, 0, 0,
                       f->mask != nullptr ? gdi::SRCPAINT : gdi::SRCCOPY);
    gdi::DeleteDC(src);
  }

  // The picture the scene's sprites give now, every draw whole.
  gdi::Bitmap* Reference() {
    gdi::Bitmap* picture = gdi::CreateBitmap(kW, kH, 1, 32, nullptr);
    gdi::DC* dc = gdi::CreateCompatibleDC(windowDc);
    gdi::SelectObject(dc, picture);
    gdi::SetBkColor(dc, gdi::RGB(255, 255, 255));
    gdi::SetTextColor(dc, gdi::RGB(0, 0, 0));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) picture->Set(x, y, 0x0000FF);
    // The backdrop's picture stays selected into its surface.
    if (const SpriteFrame* b = e.scene.BackdropSprite.frames) {
      EXPECT_EQ(e.draw.BackdropSurface->SelectedBitmap(), b->image);
      gdi::BitBltGeneric(dc, 0, 0, b->width, b->height, e.draw.BackdropSurface, 0, 0, gdi::SRCCOPY);
    }
    const int wx = e.script.WindowX, wy = e.script.WindowY;
    gdi::HRGN band = gdi::CreateRectRgn(wx, wy, wx + 32, wy + 24);
    gdi::SelectClipRgn(dc, band);
    Sprite* s = e.scene.FirstSceneItem;
    for (; s != nullptr && s->zOrder < 0; s = s->next) DrawWhole(dc, *s, wx, wy);
    DrawWhole(dc, e.scene.WindowSprite, wx, wy);
    gdi::SelectClipRgn(dc, nullptr);
    gdi::DeleteObject(band);
    for (; s != nullptr; s = s->next) DrawWhole(dc, *s, 0, 0);
    gdi::DeleteDC(dc);
    return picture;
  }

  // The first pixel where the window differs from the reference, as "x,y: got, wanted".
  std::string Difference() {
    gdi::Bitmap* want = Reference();
    std::string out;
    for (int y = 0; y < kH && out.empty(); ++y)
      for (int x = 0; x < kW && out.empty(); ++x)
        if (windowPicture->Get(x, y) != want->Get(x, y))
          out = std::to_string(x) + "," + std::to_string(y) + ": got " +
                std::to_string(windowPicture->Get(x, y)) + ", wanted " +
                std::to_string(want->Get(x, y));
    gdi::DeleteObject(want);
    return out;
  }

  int CountOnWindow(gdi::Pixel colour) const {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += windowPicture->Get(x, y) == colour;
    return n;
  }
};

Paint Solid(gdi::Pixel c) {
  return [c](int, int) { return c; };
}
// Clear (black) but for every fifth pixel of every third row.
Paint Sparse(gdi::Pixel c) {
  return [c](int x, int y) { return (y % 3 == 1 && x % 5 == 2) ? c : 0u; };
}
// Clear above row `top`, solid below it, with a few pixels in the clear part.
Paint Ground(int top, gdi::Pixel c) {
  return [=](int x, int y) { return y >= top || (y == 1 && x % 4 == 0) ? c : 0u; };
}

TEST_F(Overdraw, EveryFrameIsThePictureOfTheWholeDraws) {
  // The lowest band item opaque (its backdrop is left out under it), masked with clear pixels
  // (the backdrop shows through them) or masked and solid all over; the backdrop covering the
  // scene (the fill is left out) or smaller than it (the fill shows beside it).
  struct Case {
    const char* name;
    bool skyMask;
    Paint sky;
    int backdropW, backdropH;
  } cases[] = {
      {"opaque sky, whole backdrop", false, Solid(0x203040), kW, kH},
      {"masked sky with clear pixels", true, Ground(12, 0x203040), kW, kH},
      {"masked solid sky, small backdrop", true, Solid(0x203040), 40, 30},
      {"no sky, small backdrop", true, Sparse(0x203040), 40, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearList(e.scene.SceneList);
    e.scene.BackdropSprite.Release();
    e.scene.WindowSprite.Release();
    SetBackdrop(c.backdropW, c.backdropH);
    SetWindow();
    // The band (window coordinates): the sky, a mover under hills with a solid foot, a star
    // field reaching outside the window, a small item the hills hide wholly.
    Item(-9, 0, 0, PaintedFrame(32, 24, c.skyMask, c.sky));
    Sprite* mover = Item(-8, 1, 9, PaintedFrame(6, 6, true, Solid(kMover)));
    Item(-7, -4, -2, PaintedFrame(40, 10, true, Sparse(0xC0C0C0)));
    Item(-6, 12, 16, PaintedFrame(4, 3, true, Solid(0x445566)));
    Item(-5, 0, 12, PaintedFrame(32, 10, true, Ground(4, 0x306030)));
    // The foreground: a tree, lights over it, a card over both, an item under the card, a
    // mover passing under the card.
    Item(1, 40, 10, PaintedFrame(20, 30, true, Ground(6, 0x106010)));
    Item(2, 40, 10, PaintedFrame(20, 30, true, Sparse(0xFFFF00)));
    Item(3, 46, 22, PaintedFrame(5, 5, true, Solid(0x990099)));
    Sprite* runner = Item(4, 30, 20, PaintedFrame(5, 5, true, Solid(kMover)));
    Item(5, 45, 20, PaintedFrame(10, 10, false, Solid(0xAA5500)));
    e.view.FullRedraw = true;
    for (int i = 0; i < 14; ++i) {
      SCOPED_TRACE(i);
      mover->x = 1 + 2 * i;
      mover->y = 9 + (i % 4);
      runner->x = 30 + 2 * i;
      Frame();
      ASSERT_EQ(mover->state, Running);
      ASSERT_EQ(Difference(), "");
    }
    EXPECT_FALSE(e.scene.lastFrameFull) << "the later frames were partial";
  }
}

TEST_F(Overdraw, AFadedLowestBandItemStillHasTheBackdropUnderIt) {
  // A faded masked sky lets the backdrop show through its pattern, never what was drawn there
  // before: a mover's old places show no trace of it.
  SetBackdrop(kW, kH);
  SetWindow();
  Sprite* sky = Item(-9, 0, 0, PaintedFrame(32, 24, true, Solid(0x203040)));
  Sprite* mover = Item(-8, 4, 6, PaintedFrame(6, 4, true, Solid(kMover)));
  e.view.FullRedraw = true;
  Frame();
  sky->fadeLevel = 5;
  for (int i = 0; i < 6; ++i) {
    mover->x = 4 + 3 * i;
    Frame();
  }
  ASSERT_FALSE(e.scene.lastFrameFull);
  // Only the mover's own place (over the sky, inside the window picture's clear part) holds
  // its colour.
  EXPECT_EQ(CountOnWindow(kMover), 6 * 4);
  int backdrop = 0;
  for (int y = 6; y < 30; ++y)
    for (int x = 8; x < 40; ++x)
      backdrop += windowPicture->Get(x, y) == e.scene.BackdropSprite.frames->image->Get(x, y);
  EXPECT_GT(backdrop, 0) << "the backdrop shows through the faded sky";
}

}  // namespace
}  // namespace fp::scenetest
