// The star opening: the start position, the bounces, the first frames, the picture variant, the
// surface failures, the preview box and the visible part of the scene in a star frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/star.h"
#include "effects_fixture.h"
#include "scene/sprite_loading.h"

namespace fp {
namespace {

constexpr gdi::COLORREF kBlank = gdi::RGB(0, 0, 255);
// The same blue as kBlank in the layout of a stored pixel. A COLORREF keeps red in its low byte
// and a pixel keeps blue there, so the two constants are not interchangeable.
constexpr gdi::Pixel kBlankPixel = 0x0000FF;
constexpr gdi::Pixel kOldScreen = 0x777777;

// Compose pixels carry their own coordinates, so a copy can be traced back to its source.
gdi::Pixel Code(int x, int y) { return static_cast<gdi::Pixel>((x << 10) | y) | 0x800000u; }

// Drives StartStar and StarFrame on a 640 x 480 window filled with kOldScreen, with a compose
// surface whose pixels encode their own position. A window pixel is therefore old screen, blank or
// scene, and a scene pixel also tells where it was copied from.
class StarTest : public ::testing::Test {
 protected:
  StarTest() : scoped(device), window(640, 480, kOldScreen), compose(640, 480) {
    // Column 5, row 3 becomes 0x801403: the column sits above the low ten bits, the row inside
    // them. Both stay below 1024, so no two pixels share a value, and bit 23 is set in all of
    // them.
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) compose.picture().Set(x, y, Code(x, y));
    log.Attach(e);
    e.app.ScreenWidth = 640;
    e.app.ScreenHeight = 480;
    e.draw.ComposeSurface = compose.dc();
    e.draw.ImageSurface = gdi::CreateCompatibleDC(nullptr);
    e.draw.MaskSurface = gdi::CreateCompatibleDC(nullptr);
    e.draw.BlankColour = kBlank;
    e.draw.blankBrush = gdi::CreateSolidBrush(kBlank);
    e.draw.blankPen = gdi::CreatePen(gdi::PS_SOLID, 1, kBlank);
  }
  // Runs before the members are destroyed, so the engine no longer holds these handles when its
  // own destructor runs. ComposeSurface is cleared but not deleted, because its context came from
  // the compose canvas.
  ~StarTest() override {
    gdi::DeleteDC(e.draw.ImageSurface);
    gdi::DeleteDC(e.draw.MaskSurface);
    gdi::DeleteObject(e.draw.blankBrush);
    gdi::DeleteObject(e.draw.blankPen);
    e.draw.ImageSurface = e.draw.MaskSurface = e.draw.ComposeSurface = nullptr;
    e.draw.blankBrush = nullptr;
    e.draw.blankPen = nullptr;
  }
  StarState& star() { return e.effects.star; }
  // Pixels of the window that show the scene (rather than blank or the old screen).
  int VisibleScene() const {
    // Bit 23 picks out the scene: it is set in each Code value and clear in both 0x0000FF and
    // 0x777777.
    int n = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        n += (window.at(x, y) & 0x800000u) != 0 && window.at(x, y) != kOldScreen;
    return n;
  }
  int Count(gdi::Pixel p) const { return window.Count(p); }

  // Members are built in this order and destroyed in reverse. The device has to come before
  // scoped, which is constructed from it, and so outlives it.
  gdi::Device device;
  gdi::ScopedDefaultDevice scoped;
  Engine e;
  test::Canvas window;
  test::Canvas compose;
  test::TraceLog log;
};

// With no ConfigureStar call, StartStar supplies the defaults itself. The start is the centred box
// plus a small offset: (640 - 202) / 2 + 1 = 220 across and (480 - 202) / 2 + 2 = 141 down.
TEST_F(StarTest, DefaultOpeningIsANewStarInTheMiddleMovingByEight) {
  StartStar(e, window.dc(), 640, 480, 0, 0, 0);
  EXPECT_TRUE(star().configured);
  EXPECT_EQ(star().variant, StarVariant::NewStar);
  EXPECT_EQ(star().x, 220);
  EXPECT_EQ(star().y, 141);
  EXPECT_EQ(star().boxWidth, 202);
  ASSERT_TRUE(StarFrame(e, window.dc()));
  EXPECT_EQ(star().x, 220) << "the first frame does not move";
  ASSERT_TRUE(StarFrame(e, window.dc()));
  EXPECT_EQ(star().x, 228);
  EXPECT_EQ(star().y, 149);
  EXPECT_EQ(star().moveX, 8);
}

TEST_F(StarTest, FirstNewStarFrameBlanksTheScreenAndShowsTheStarAtAngle63) {
  StartStar(e, window.dc(), 640, 480, 0, 0, 0);
  ASSERT_TRUE(StarFrame(e, window.dc()));
  EXPECT_EQ(star().StarAngle, 63);
  EXPECT_EQ(Count(kOldScreen), 0) << "the whole window is blanked";
  // The star's centre and its points show the scene in place; the box corners stay blank.
  const int cx = 101 + 220, cy = 101 + 141;
  // Code at the same coordinates proves the scene is shown in place, not shifted along with the
  // box. The box is 202 wide, so its centre lies 101 from its left and top edges.
  EXPECT_EQ(window.at(cx, cy), Code(cx, cy));
  EXPECT_EQ(window.at(220 + 1, 141 + 1), kBlankPixel);
  const int visible = VisibleScene();
  // Checked by eye once (star_frame.png in the build folder): an eight-pointed star, slightly
  // turned. Two squares with corners 100 from the centre, united, cover about 23431 pixels.
  EXPECT_EQ(visible, 23465);
  gdi::SavePng(window.picture(), std::string(FP_BINARY_DIR) + "/star_frame.png");
  // Together the two counts cover the whole window, so no pixel may hold a third value, such as a
  // remnant of the brush or region work.
  EXPECT_EQ(Count(kBlankPixel) + visible, 640 * 480);

  ASSERT_TRUE(StarFrame(e, window.dc()));
  EXPECT_EQ(star().StarAngle, 62) << "turns clockwise one 64th per frame";
  // The star has moved by 8 both ways, so its centre now uncovers the scene pixel 8 further right
  // and down.
  EXPECT_EQ(window.at(cx + 8, cy + 8), Code(cx + 8, cy + 8));
  EXPECT_EQ(Count(kOldScreen), 0);
  // If the old box were not blanked, the strip the star has just left would still show the scene
  // and raise the count. The tolerance of 234 pixels allows for the changed outline at the new
  // angle.
  EXPECT_NEAR(VisibleScene(), visible, visible / 100) << "the old box is blanked as the star moves";
}

// Each frame says which part of the window it drew on (the frame loop presents only that): the
// whole screen on the first frame, then a rectangle around the old and the new box that holds
// every pixel the frame changed.
TEST_F(StarTest, EachFrameDrawsOnlyInsideThePartItShows) {
  struct Case {
    const char* name;
    StarVariant variant;
    RunMode mode;
  } cases[] = {{"new star", StarVariant::NewStar, Saver},
               {"old star", StarVariant::OldStar, Saver},
               {"picture", StarVariant::Picture, Saver},
               {"preview", StarVariant::NewStar, Preview}};
  // All cases share one engine and window, so each pass refills the window, configures again and
  // restarts. StartStar also makes the next frame a first frame again, which the whole-screen
  // rectangle below relies on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e.app.runMode = c.mode;
    window.picture().Fill(kOldScreen);
    Sprite& picture = e.scene.SaverList;
    // The picture variant needs frames in SaverList before StartStar, since a picture that cannot
    // load turns into a star. UnloadFrames at the end of the pass keeps them out of the next case.
    if (c.variant == StarVariant::Picture)
      test::GiveFrames(picture, 2, 30, 20, {0x100000, 0x200000});
    // The two flags ask for the old and the new star. With both false the picture is chosen.
    ConfigureStar(e, c.variant == StarVariant::OldStar, c.variant == StarVariant::NewStar, 8, 8);
    StartStar(e, window.dc(), 640, 480, 0, 0, 0);
    ASSERT_EQ(star().variant, c.variant);
    ASSERT_TRUE(StarFrame(e, window.dc()));
    EXPECT_EQ(star().shown, (gdi::RECT{0, 0, 640, 480}));
    for (int frame = 1; frame < 40; ++frame) {
      SCOPED_TRACE(frame);
      std::unique_ptr<gdi::Bitmap> before(gdi::CreateBitmap(640, 480, 1, 32, nullptr));
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) before->Set(x, y, window.at(x, y));
      ASSERT_TRUE(StarFrame(e, window.dc()));
      const gdi::RECT shown = star().shown;
      // Old and new box overlap except for one step of 8, so their union is 210 wide for a 202
      // box. One further pixel is allowed.
      EXPECT_LE(shown.right - shown.left, star().boxWidth + 8 + 1);
      EXPECT_LE(shown.bottom - shown.top, star().boxHeight + 8 + 1);
      int changed = 0, outside = 0;
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
          if (window.at(x, y) == before->Get(x, y)) continue;
          ++changed;
          // PtInRect leaves out the right and bottom edges, so a changed pixel exactly at
          // shown.right counts as outside.
          outside += !gdi::PtInRect(&shown, gdi::POINT{x, y});
        }
      // Without this check a frame that drew nothing would pass the test below it.
      EXPECT_GT(changed, 0);
      EXPECT_EQ(outside, 0) << "pixels changed outside the part shown";
    }
    UnloadFrames(picture);
  }
}

// The box may travel from 0 to 640 - 202 = 438. A step past an edge is cut to that edge and the
// speed reversed: 435 + 8 = 443 becomes 438 with speed -8, and 5 - 8 = -3 becomes 0 with speed 8.
// Landing exactly on 438 reverses too.
TEST_F(StarTest, ClampedBounceStopsExactlyAtTheEdges) {
  StartStar(e, window.dc(), 640, 480, 0, 0, 0);
  // Uses up the first frame, which does not move a new star. Otherwise the first case would find x
  // unchanged.
  StarFrame(e, window.dc());
  struct Case {
    int x, vx, afterX, afterVx;
  } cases[] = {{435, 8, 438, -8}, {430, 8, 438, 8 * -1}, {5, -8, 0, 8}, {100, -8, 92, -8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    star().x = c.x;
    star().vx = c.vx;
    // Row 100 is far from the top and bottom edges, so only the sideways bounce is exercised.
    star().y = 100;
    star().vy = 8;
    ASSERT_TRUE(StarFrame(e, window.dc()));
    EXPECT_EQ(star().x, c.afterX);
    EXPECT_EQ(star().vx, c.afterVx);
  }
}

// Unlike the new star, the old star already moves on its first frame, and its angle counts up from
// 1. The two edges also differ. On the left the overshoot is mirrored, -3 to 3. On the right two
// steps are taken back from the overshot position, 443 - 16 = 427, where a mirror at 438 would
// give 433.
TEST_F(StarTest, OldStarReflectsAndShowsAngleOneFirst) {
  ConfigureStar(e, true, true, 8, 8);
  StartStar(e, window.dc(), 640, 480, 0, 0, 0);
  EXPECT_EQ(star().variant, StarVariant::OldStar) << "OldStar wins";
  star().x = 5;
  star().vx = -8;
  ASSERT_TRUE(StarFrame(e, window.dc()));
  EXPECT_EQ(star().StarAngle, 1);
  EXPECT_EQ(star().x, 3) << "3 beyond 0 ends at 3";
  EXPECT_EQ(star().vx, 8);
  EXPECT_EQ(Count(kOldScreen), 0) << "the first frame blanks the whole window";
  const int cx = 3 + 101, cy = star().y + 101;
  EXPECT_EQ(window.at(cx, cy), Code(cx, cy));
  const int visible = VisibleScene();
  // A loose range around the area of two united squares, about 23431 pixels, because the exact
  // outline is not the point here.
  EXPECT_GT(visible, 20000);
  EXPECT_LT(visible, 26000);

  star().x = 435;
  star().vx = 8;
  ASSERT_TRUE(StarFrame(e, window.dc()));
  EXPECT_EQ(star().x, 427) << "reflected: 443 + 2 * -8";
  EXPECT_EQ(star().vx, -8);
  EXPECT_EQ(star().StarAngle, 2) << "turns the other way";
}

// Frame numbers start at 1 and wrap after the last. Each StarFrame advances the picture before
// drawing it, so the first frame shown is number 1 and the fifth is number 1 again.
TEST_F(StarTest, PictureCyclesItsFramesOnePerFrameShown) {
  Sprite& picture = e.scene.SaverList;
  picture.setName = "lantern";
  test::GiveFrames(picture, 4, 30, 20, {0x100000, 0x200000, 0x300000, 0x400000});
  ConfigureStar(e, false, false, 4, 4);
  StartStar(e, window.dc(), 640, 480, 0, 0, 0);
  ASSERT_EQ(star().variant, StarVariant::Picture);
  EXPECT_EQ(star().boxWidth, 30);
  EXPECT_EQ(star().boxHeight, 20);
  EXPECT_EQ(picture.state, Running);
  std::vector<int> shown;
  std::vector<gdi::Pixel> colours;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(StarFrame(e, window.dc()));
    shown.push_back(picture.currentFrame);
    // Samples the middle of the 30 x 20 box, where the solid colour identifies the frame that was
    // really drawn, not merely the one counted.
    colours.push_back(window.at(star().newBox.left + 15, star().newBox.top + 10));
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 1}));
  EXPECT_EQ(colours, (std::vector<gdi::Pixel>{0x100000, 0x200000, 0x300000, 0x400000, 0x100000}));
  // Five frames make four moves of 4, because the first stays in place: 305 + 1 + 16 = 322.
  EXPECT_EQ(star().x, (640 - 30) / 2 + 1 + 16);
}

// StartStar replaces the variant and the box size together. A star left with a picture's box would
// be placed and bounced by the wrong limits.
TEST_F(StarTest, PictureThatCannotLoadFallsBackToTheStar) {
  e.scene.SaverList.setName = "no-such-set";
  ConfigureStar(e, false, false, 4, 4);
  StartStar(e, window.dc(), 640, 480, 0, 0, 0);
  EXPECT_EQ(star().variant, StarVariant::NewStar);
  EXPECT_EQ(star().boxWidth, 202);
}

TEST_F(StarTest, AnOpeningItemThatFailsToLoadLeavesTheErrorScreenUncovered) {
  StartStar(e, window.dc(), 640, 480, 0, 0, 0);
  auto* item = new Sprite(Simple, e.scene.NewSpriteId());
  item->setName = "no-such-set";
  item->absRel = TimingMode::Relative;
  item->zOrder = 1;
  item->frameCount = 1;
  // Linked after StartStar, so the item is still waiting to load when StarFrame runs. The list is
  // emptied again at the end of the test.
  InsertByZOrder(e.scene.SaverList, item);
  StarFrame(e, window.dc());
  ASSERT_TRUE(e.view.ErrorStopped) << "the failed load put up the error screen";
  EXPECT_EQ(VisibleScene(), 0) << "no star box is drawn over the error screen";
  ClearList(e.scene.SaverList);
}

// The first failure sets SlowRefresh and logs nothing. The flag stays set for the second run,
// where the same failure is logged. Clearing it at the top of the loop lets the next kind of fault
// count as a first failure again.
TEST_F(StarTest, SurfaceFailureEndsSilentlyFirstAndIsReportedSecond) {
  struct Case {
    gdi::FaultKind kind;
    const char* call;
    const char* line;
  } cases[] = {{gdi::FaultKind::BitmapCreate, "CreateCompatibleBitmap()", "line 276"},
               {gdi::FaultKind::DcCreate, "CreateCompatibleDC()", "line 283"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    e.view.SlowRefresh = false;
    e.view.ErrorStopped = false;
    log.records.clear();
    StartStar(e, window.dc(), 640, 480, 0, 0, 0);
    // Armed after StartStar, so that the fault hits the first creation made by the frame itself.
    device.Faults().FailNth(c.kind, 1);
    EXPECT_FALSE(StarFrame(e, window.dc()));
    EXPECT_TRUE(e.view.SlowRefresh);
    EXPECT_EQ(log.Count("error"), 0);
    StartStar(e, window.dc(), 640, 480, 0, 0, 0);
    device.Faults().FailNth(c.kind, 1);
    EXPECT_FALSE(StarFrame(e, window.dc()));
    ASSERT_EQ(log.Count("error"), 1);
    EXPECT_TRUE(log.Has("error", c.call));
    // The place is compared as literal text, so a change to the wording of that message has to be
    // made here as well.
    EXPECT_TRUE(log.Has("error", std::string(c.line) + " (NewMask), compiled 18:00:29"));
    device.Faults().Reset();
  }
}

TEST_F(StarTest, RegionFailureIsReportedWithItsPlace) {
  StartStar(e, window.dc(), 640, 480, 0, 0, 0);
  // Lets the first region through and fails the second, which the message names as starB. In
  // contrast to a missing surface, this does not end the opening: the frame still returns true.
  device.Faults().FailNth(gdi::FaultKind::RegionCreate, 2);
  EXPECT_TRUE(StarFrame(e, window.dc()));
  EXPECT_TRUE(log.Has("error", "CreatePolygonRgn()"));
  EXPECT_TRUE(log.Has("error", "line 126 (starB), compiled 17:55:00"));
}

TEST_F(StarTest, PreviewBoxStaysAtTheTopLeftWhileTheSceneSlidesUnderIt) {
  e.app.runMode = Preview;
  StartStar(e, window.dc(), 400, 300, 0, 0, 0);
  EXPECT_EQ(star().x, 0);
  EXPECT_EQ(star().y, 0);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(StarFrame(e, window.dc()));
    const int sx = star().newBox.left, sy = star().newBox.top;
    // The first frame does not move, so pass i has made i moves. On pass 3 the left edge is 24,
    // and window column 101 shows scene column 125.
    EXPECT_EQ(sx, 8 * i);
    EXPECT_EQ(window.at(101, 101), Code(sx + 101, sy + 101)) << "scene under the box at (0, 0)";
    EXPECT_EQ(window.at(101 + 40, 101), Code(sx + 141, sy + 101));
  }
}

// The area is 150 wide and the box 202, so the sideways range would be negative and x is held at
// 0. Downwards the range is 0 to 98. Starting at 51, thirty frames are enough to reach the bottom
// and then the top edge.
TEST_F(StarTest, AreaSmallerThanTheBoxHoldsTheBoxAtItsEdge) {
  StartStar(e, window.dc(), 150, 300, 0, 20, 10);
  EXPECT_EQ(star().x, 0);
  EXPECT_EQ(star().y, (300 - 202) / 2 + 2);
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(StarFrame(e, window.dc()));
    EXPECT_EQ(star().x, 0) << "never moves sideways, never off the area's left edge";
    EXPECT_GE(star().y, 0);
    EXPECT_LE(star().y, 300 - 202);
  }
  // x is counted within the area, while newBox is in window coordinates and includes the offset of
  // 20.
  EXPECT_EQ(star().newBox.left, 20);
  EXPECT_EQ(window.at(20 + 101, star().newBox.top + 101), Code(20 + 101, star().newBox.top + 101));
}

// The last two arguments shift the box right and down, and the one before them adds to the top
// alone. Here the box starts at (130, 121). It is read before the first frame and still holds
// after it, since that frame does not move.
TEST_F(StarTest, OffsetsPlaceTheBoxInTheWindow) {
  StartStar(e, window.dc(), 400, 300, 50, 30, 20);
  const gdi::RECT box = star().newBox;
  EXPECT_EQ(box.left, (400 - 202) / 2 + 1 + 30);
  EXPECT_EQ(box.top, (300 - 202) / 2 + 2 + 20 + 50);
  ASSERT_TRUE(StarFrame(e, window.dc()));
  EXPECT_EQ(window.at(box.left + 101, box.top + 101), Code(box.left + 101, box.top + 101));
}

// With no set named the gate is open at once. Once a set is named, it stays closed until a running
// sprite of that set is in SceneList.
TEST_F(StarTest, GateOpensWhenTheNamedSetShows) {
  EXPECT_TRUE(StarGateOpen(e));
  star().gateSetName = "owl";
  EXPECT_FALSE(StarGateOpen(e));
  Sprite* owl = new Sprite(Static, e.scene.NewSpriteId());
  owl->setName = "owl";
  owl->state = Running;
  InsertByZOrder(e.scene.SceneList, owl);
  EXPECT_TRUE(StarGateOpen(e));
  ClearList(e.scene.SceneList);
}

}  // namespace
}  // namespace fp
