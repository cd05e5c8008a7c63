// Frame composition: dirty rectangles, pixels of the draw modes and fades, the window band,
// region shortages and the slow refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/headless/headless_backend.h"
#include "platform/window/virtual_keys.h"
#include "scene/draw_modes.h"
#include "scene/render_list.h"
#include "scene_fixture.h"

namespace fp::scenetest {
namespace {

constexpr gdi::Pixel kBlue = 0x0000FF;
constexpr gdi::Pixel kRed = 0xFF0000;
constexpr gdi::Pixel kGreen = 0x00FF00;

class Compose : public SceneFixture {
 protected:
  std::filesystem::path dir;

  void SetUp() override {
    SceneFixture::SetUp();
    dir = ShortTempDir("cmp");
    std::filesystem::remove_all(dir);
    WriteFadePatterns(dir / "images");
    e.app.ScreenFiles = true;
    e.script.ImagesFolder = (dir / "images").string() + "/";
    e.script.fadePatternSetName = "fadpat";
    e.script.fadePatternWidth = 32;
    e.script.fadePatternHeight = 32;
    e.draw.PlainBackground = true;
    e.draw.BackgroundColour = gdi::RGB(0, 0, 255);
    e.draw.BorderColour = gdi::RGB(0, 0, 0);
    ASSERT_TRUE(Initialise(e, windowDc));
    ASSERT_FALSE(e.view.ErrorStopped);
    e.view.FullRedraw = true;
  }

  void TearDown() override {
    SceneFixture::TearDown();
    std::filesystem::remove_all(dir);
  }

  // One frame: advance the clock, Animate and compose.
  void Frame() {
    ++tick;
    SetClock(clockStart + tick / 10);
    UpdateView(e, windowDc, false);
  }

  gdi::Pixel At(int x, int y) const { return windowPicture->Get(x, y); }

  // How many pixels of the rectangle of the window picture have the colour.
  int Count(const gdi::RECT& r, gdi::Pixel colour) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) == colour;
    return n;
  }

  // Whether every pixel of r is inside the last frame's dirty rectangles, and how many dirty
  // pixels there were in all.
  bool Dirty(const gdi::RECT& r) const {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        bool in = false;
        for (const auto& d : e.scene.lastDirtyRects)
          in = in || (x >= d.left && x < d.right && y >= d.top && y < d.bottom);
        if (!in) return false;
      }
    return true;
  }
  long DirtyArea() const {
    long a = 0;
    for (const auto& d : e.scene.lastDirtyRects) a += long(d.right - d.left) * (d.bottom - d.top);
    return a;
  }

  Sprite* Still(int x, int y, int z = 1, gdi::Pixel colour = kRed, bool mask = false) {
    Sprite* s = Add(Simple, z, 1, 4, 4, nullptr, {colour}, mask);
    s->x = x;
    s->y = y;
    return s;
  }
};

TEST_F(Compose, FirstFrameIsFullAndPaintsBackgroundAndSprites) {
  Still(10, 10);
  Frame();
  EXPECT_TRUE(e.scene.lastFrameFull);
  EXPECT_FALSE(e.view.FullRedraw) << "cleared by the composed frame";
  EXPECT_EQ(At(0, 47), kBlue);
  EXPECT_EQ(Count({10, 10, 14, 14}, kRed), 16);
  EXPECT_EQ(e.draw.CurrentFont, 6);
  // The borders were painted too: the whole screen is handed to the backend.
  EXPECT_TRUE(Dirty({0, 0, kW, kH}));
}

TEST_F(Compose, SpritesAtTheEndsOfTheCoordinateRangeAreDrawnWithoutOverflow) {
  // Script positions are taken unchecked; the frames are composed (and diffed) all the same.
  Sprite* far = Still(INT32_MAX, INT32_MIN);
  Sprite* near = Still(INT32_MIN, INT32_MAX);
  Sprite* shown = Still(10, 10);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(far->drawX, int32_t(1) << 24);
  EXPECT_EQ(near->drawX, -(int32_t(1) << 24));
  EXPECT_EQ(Count({10, 10, 14, 14}, kRed), 16);
  EXPECT_EQ(shown->state, Running);
  EXPECT_FALSE(e.view.ErrorStopped);
}

TEST_F(Compose, BordersAroundASmallerSceneArePaintedOnFullFrames) {
  e.view.SceneWidth = 40;
  e.view.SceneHeight = 30;
  e.view.SceneOffsetX = 12;
  e.view.SceneOffsetY = 9;
  e.draw.PlainBackground = false;
  e.scene.BackdropSprite.frames = MakeFrames(1, 40, 30, false, {kGreen});
  e.scene.BackdropSprite.frameCount = 1;
  e.scene.BackdropSprite.loaded = true;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) windowPicture->Set(x, y, 0x123456);
  Frame();
  EXPECT_EQ(At(0, 0), 0x000000u) << "border colour";
  EXPECT_EQ(At(11, 20), 0x000000u);
  EXPECT_EQ(At(52, 20), 0x000000u);
  EXPECT_EQ(At(12, 9), kGreen) << "the backdrop at the scene offset";
  EXPECT_EQ(At(51, 38), kGreen);
  EXPECT_EQ(At(30, 39), 0x000000u);
}

TEST_F(Compose, StillSpriteDirtiesNothingButTheStartPixel) {
  Still(10, 10);
  Frame();
  Frame();
  EXPECT_FALSE(e.scene.lastFrameFull);
  ASSERT_EQ(e.scene.lastDirtyRects.size(), 1u);
  EXPECT_EQ(e.scene.lastDirtyRects[0], (gdi::RECT{0, 0, 1, 1}));
}

TEST_F(Compose, MovingSpriteDirtiesOldAndNewRectangles) {
  Sprite* s = Still(10, 10);
  Frame();
  s->x = 20;
  Frame();
  EXPECT_TRUE(Dirty({10, 10, 14, 14}));
  EXPECT_TRUE(Dirty({20, 10, 24, 14}));
  EXPECT_EQ(DirtyArea(), 1 + 16 + 16);
  EXPECT_EQ(Count({10, 10, 14, 14}, kBlue), 16) << "the old place shows the background again";
  EXPECT_EQ(Count({20, 10, 24, 14}, kRed), 16);
}

TEST_F(Compose, OnlyTheDirtyRegionReachesTheWindow) {
  Sprite* s = Still(10, 10);
  Frame();
  // Paint the window picture green; a frame with a move repaints only the dirty parts.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) windowPicture->Set(x, y, kGreen);
  s->y = 20;
  Frame();
  EXPECT_EQ(Count({10, 10, 14, 14}, kBlue), 16);
  EXPECT_EQ(Count({10, 20, 14, 24}, kRed), 16);
  EXPECT_EQ(At(40, 40), kGreen);
}

TEST_F(Compose, RedrawnSpecialPictureIsRepaintedInPlace) {
  Sprite* s = Still(30, 5);
  s->specialMode = 7;  // a special digit without a picture step: only the changed flag matters
  Frame();
  s->changed = true;
  Frame();
  EXPECT_TRUE(Dirty({30, 5, 34, 9}));
  EXPECT_EQ(s->changed, 0) << "cleared when drawn";
  Frame();
  EXPECT_EQ(DirtyArea(), 1);
}

TEST_F(Compose, ARectangleTheDirtyRegionHoldsMakesNoRegion) {
  // A picture redrawn inside another redrawn one adds nothing to the dirty region: no region is
  // made for it, so a shortage of regions cannot hit it.
  e.view.SceneCoversScreen = true;  // no region for the scene's bounds either
  Sprite* big = Add(Simple, 1, 1, 20, 20);
  big->x = 10;
  big->y = 10;
  Sprite* small = Still(15, 15, 2);
  big->specialMode = small->specialMode = 7;  // only the changed flag matters
  Frame();
  Frame();
  big->changed = small->changed = true;
  // The window rectangle's region, the big picture's, then none.
  device.Faults().FailNth(gdi::FaultKind::RegionCreate, 3);
  Frame();
  device.Faults().Reset();
  EXPECT_FALSE(e.view.SlowRefresh);
  EXPECT_FALSE(e.scene.lastFrameFull);
  EXPECT_TRUE(Dirty({10, 10, 30, 30}));
  EXPECT_EQ(DirtyArea(), 1 + 20 * 20);
}

TEST_F(Compose, SpriteThatStartsOrEndsDirtiesItsRectangle) {
  Sprite* s = Still(40, 30);
  s->absRel = TimingMode::Triggered;
  s->triggerIndex = 5;
  s->killTrigger = 6;
  Frame();
  EXPECT_EQ(Count({40, 30, 44, 34}, kBlue), 16);
  FireTrigger(e, *s, windowDc, 5);
  Frame();
  EXPECT_TRUE(Dirty({40, 30, 44, 34}));
  EXPECT_EQ(Count({40, 30, 44, 34}, kRed), 16);
  FireTrigger(e, *s, windowDc, 6);
  EXPECT_EQ(s->state, Finished);
  Frame();
  EXPECT_TRUE(Dirty({40, 30, 44, 34}));
  EXPECT_EQ(Count({40, 30, 44, 34}, kBlue), 16);
}

TEST_F(Compose, WindowPictureBandIsRepaintedEveryFrame) {
  Sprite& w = e.scene.WindowSprite;
  w.frames = MakeFrames(1, 16, 12, true, {kGreen}, /*border=*/true);
  w.frameCount = 1;
  w.loaded = true;
  w.state = Running;
  w.currentFrame = 1;
  e.script.WindowX = 8;
  e.script.WindowY = 6;
  Sprite* behind = Add(Simple, -5, 1, 4, 4, nullptr, {kRed});
  behind->x = 0;  // at the window picture's left edge, under its transparent border
  behind->y = 4;
  Frame();
  Frame();
  ASSERT_FALSE(e.scene.lastFrameFull);
  EXPECT_TRUE(Dirty({8, 6, 24, 18}));
  EXPECT_EQ(DirtyArea(), 16 * 12);
  EXPECT_EQ(At(8, 10), kRed) << "the band item shows through the transparent border";
  EXPECT_EQ(At(9, 10), kGreen) << "the window picture is drawn over the band";
  EXPECT_EQ(At(8, 5), kBlue);
}

TEST_F(Compose, FadeLevelsShowTheirPatternShares) {
  struct Case {
    const char* name;
    bool mask;
    int level;
    int red, other;
    gdi::Pixel otherColour;
  };
  const Case cases[] = {
      {"masked, level 1: the backdrop shows at 2 of 64", true, 1, 62, 2, kBlue},
      {"masked, level 10", true, 10, 2, 62, kBlue},
      {"unmasked, level 10: 2 of 64 shown, black elsewhere", false, 10, 2, 62, 0x000000},
      {"unmasked, level 1", false, 1, 62, 2, 0x000000},
      {"masked, solid", true, 0, 64, 0, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearList(e.scene.SceneList);
    Sprite* s = Add(Simple, 1, 1, 8, 8, nullptr, {kRed}, c.mask);
    s->state = Running;
    s->currentFrame = 1;
    s->drawX = 16;
    s->drawY = 8;
    s->fadeLevel = c.level;
    e.view.FullRedraw = true;
    ::fp::Compose(e, windowDc);
    const gdi::RECT r{16, 8, 24, 16};
    EXPECT_EQ(Count(r, kRed), c.red);
    EXPECT_EQ(Count(r, c.otherColour), c.other);
  }
}

TEST_F(Compose, MaskedFrameLeavesItsTransparentPixels) {
  ClearList(e.scene.SceneList);
  Sprite* s = Add(Simple, 1, 0);
  s->frames = MakeFrames(1, 6, 6, true, {kRed}, /*border=*/true);
  s->frameCount = 1;
  s->loaded = true;
  s->x = 2;
  s->y = 2;
  Frame();
  EXPECT_EQ(Count({2, 2, 8, 8}, kRed), 16);
  EXPECT_EQ(Count({2, 2, 8, 8}, kBlue), 20);
}

TEST_F(Compose, DigitalClockShowsItsStrokesInTheSourceColourOnly) {
  // A clock whose source picture is one colour: after its picture step the work image is that
  // colour under the strokes and black elsewhere, and the mask is clear only under the strokes.
  ClearList(e.scene.SceneList);
  Sprite* s = Add(Simple, 1, 0, 0, 0, "clock");
  auto* f = new WorkSpriteFrame;
  f->width = 48;
  f->height = 24;
  f->source = gdi::CreateBitmap(48, 24, 1, 32, nullptr);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 48; ++x) f->source->Set(x, y, kGreen);
  f->image = gdi::CreateBitmap(48, 24, 1, 32, nullptr);
  f->mask = gdi::CreateBitmap(48, 24, 1, 1, nullptr);
  s->frames = f;
  s->frameCount = 1;
  s->loaded = true;
  s->specialMode = 4;
  s->fontId = 0;
  s->x = 4;
  s->y = 4;
  Frame();
  ASSERT_EQ(s->state, Running);
  int strokes = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 48; ++x) {
      const gdi::Pixel p = f->image->Get(x, y);
      ASSERT_TRUE(p == kGreen || p == 0) << x << "," << y;
      ASSERT_EQ(p == kGreen, f->mask->Get(x, y) == 0) << x << "," << y;
      strokes += p == kGreen;
    }
  EXPECT_GT(strokes, 20);
  // On the window: green strokes over the blue scene, nothing else of the frame.
  const gdi::RECT r{4, 4, 52, 28};
  EXPECT_EQ(Count(r, kGreen), strokes);
  EXPECT_EQ(Count(r, kBlue), 48 * 24 - strokes);
  // The next minute redraws the picture: the sprite is repainted in place.
  Frame();
  EXPECT_EQ(DirtyArea(), 1);
  SetClock(clockStart + 60);
  e.view.SceneSeconds = 60;
  UpdateView(e, windowDc, false);
  EXPECT_TRUE(Dirty(r));
}

TEST_F(Compose, AbsentFrameShowsTheMessageAndDrawsNothing) {
  Sprite* s = Add(Simple, 1, 2, 4, 4);
  s->state = Running;
  s->currentFrame = 3;
  DrawSprite(e, *s, 0, 0, e.draw.ComposeSurface);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Error: sprite absent.");
}

TEST_F(Compose, RegionShortageSwitchesToSlowRefreshThenASecondOneStops) {
  Sprite* s = Still(20, 20);
  Frame();
  ASSERT_FALSE(e.view.SlowRefresh);

  // The rectangle of the moved sprite cannot be made: absorbed, the frame is redrawn whole.
  s->x = 30;
  device.Faults().FailNth(gdi::FaultKind::RegionCreate, 2);
  Frame();
  EXPECT_TRUE(e.view.SlowRefresh);
  EXPECT_FALSE(e.view.ErrorStopped);
  EXPECT_TRUE(e.scene.lastFrameFull);
  EXPECT_EQ(Count({30, 20, 34, 24}, kRed), 16);

  // Every later frame is whole and carries the notice, written in black on white.
  Frame();
  EXPECT_TRUE(e.scene.lastFrameFull);
  EXPECT_GT(Count({0, 0, kW, 14}, 0xFFFFFF), 0);
  EXPECT_GT(Count({0, 0, kW, 14}, 0x000000), 0);
  EXPECT_FALSE(e.view.ErrorStopped);

  // A second shortage is reported and stops the animation.
  device.Faults().FailNth(gdi::FaultKind::ClipSelect, 1);
  Frame();
  EXPECT_TRUE(e.view.ErrorStopped);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("SelectClipRgn()"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("881"), std::string::npos);
  EXPECT_NE(errors[0].find("Foregroundm_dc"), std::string::npos);
}

TEST_F(Compose, RenderListFollowsVisibleForegroundSpritesInIdOrder) {
  Sprite* back = Add(Simple, -3, 1);
  back->state = Running;
  Sprite* a = Add(Simple, 2, 2, 5, 3);
  a->state = Running;
  a->currentFrame = 2;
  a->drawX = 3;
  a->drawY = 4;
  Sprite* idle = Add(Simple, 4, 1);
  (void)idle;
  Sprite* b = Add(Simple, 6, 1, 7, 2);
  b->state = Frozen;
  ASSERT_TRUE(BuildRenderList(e, 100, 200));
  std::vector<int32_t> ids;
  for (auto* q = e.scene.CurrentRenderList->next; q; q = q->next) ids.push_back(q->id);
  EXPECT_EQ(ids, (std::vector<int32_t>{a->id, b->id}));
  const CRenderListItem* q = e.scene.CurrentRenderList->next;
  EXPECT_EQ(q->x, 103);
  EXPECT_EQ(q->y, 204);
  EXPECT_EQ(q->frame, 2);
  EXPECT_EQ(q->width, 5);
  EXPECT_EQ(q->height, 3);
}

TEST_F(Compose, NumLockBlankingRepaintsTheSceneWhenSwitchedOff) {
  // Without a backend NumLock reads as off: a blanked scene is then repainted whole.
  e.app.runMode = RunMode::Test;
  Still(10, 10);
  Frame();
  e.scene.NumLockBlanked = true;
  Frame();
  EXPECT_FALSE(e.scene.NumLockBlanked);
  EXPECT_TRUE(e.scene.lastFrameFull);
}

// With the headless backend: its millisecond counter and its NumLock state.
class ComposeWithBackend : public Compose {
 protected:
  HeadlessBackend backend;
  void SetUp() override {
    width = 120;
    height = 240;
    Compose::SetUp();
    e.backend = &backend;
  }
  void TearDown() override {
    e.backend = nullptr;
    Compose::TearDown();
  }
  void TimedFrame() {
    backend.Advance(100);
    Frame();
  }
  // Whether the window shows exactly `text` as the frame rate: drawn the same way (the
  // compose surface's font, black on white) over the blue scene, compared over 40 x 20 pixels.
  bool ShowsRate(const char* text) {
    gdi::DC* ref = gdi::CreateCompatibleDC(windowDc);
    gdi::Bitmap* picture = gdi::CreateCompatibleBitmap(windowDc, 40, 20);
    gdi::SelectObject(ref, picture);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) picture->Set(x, y, kBlue);
    gdi::SelectObject(ref, e.draw.ComposeSurface->SelectedFont());
    gdi::SetBkColor(ref, gdi::RGB(255, 255, 255));
    gdi::SetTextColor(ref, gdi::RGB(0, 0, 0));
    gdi::TextOutA(ref, 0, 0, text, int(std::strlen(text)));
    bool same = true;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) same = same && At(2 + x, 202 + y) == picture->Get(x, y);
    gdi::DeleteDC(ref);
    gdi::DeleteObject(picture);
    return same;
  }
};

TEST_F(ComposeWithBackend, FrameRateIsShownAndRepaintedEveryFrame) {
  e.view.ShowFrameRate = true;
  Still(10, 10);
  for (int i = 0; i < 12; ++i) TimedFrame();
  EXPECT_TRUE(Dirty({2, 202, 42, 222}));
  EXPECT_EQ(e.scene.frameTimes[kFrameTimeHistory - 1] - e.scene.frameTimes[0], 1000u);
  EXPECT_TRUE(ShowsRate("10")) << "ten frames a second";
  EXPECT_FALSE(ShowsRate("9"));
  e.view.FullRedraw = true;
  TimedFrame();
  EXPECT_TRUE(ShowsRate("10 F")) << "a full frame is marked";
}

TEST_F(ComposeWithBackend, NumLockInTestModeBlanksTheSceneUntilSwitchedOff) {
  e.app.runMode = RunMode::Test;
  Still(10, 10);
  TimedFrame();
  TimedFrame();
  EXPECT_EQ(At(60, 100), kBlue);
  backend.SetKeyToggled(VK_NUMLOCK, true);
  TimedFrame();
  EXPECT_TRUE(e.scene.NumLockBlanked);
  EXPECT_EQ(At(60, 100), 0xFFFFFFu) << "blanked with the window's brush";
  EXPECT_EQ(At(0, 0), kBlue) << "the dirty region is copied over the blank";
  backend.SetKeyToggled(VK_NUMLOCK, false);
  TimedFrame();
  EXPECT_FALSE(e.scene.NumLockBlanked);
  EXPECT_TRUE(e.scene.lastFrameFull);
  EXPECT_EQ(At(60, 100), kBlue);
  EXPECT_EQ(Count({10, 10, 14, 14}, kRed), 16);
}

}  // namespace
}  // namespace fp::scenetest
