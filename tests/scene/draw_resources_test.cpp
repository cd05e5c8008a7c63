// The drawing resources: what Initialise makes, its failures, and Destroy.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace fp::scenetest {
namespace {

// Checks what Initialise builds from the script and view settings, what is left when one of its
// steps fails, and how FitComposeToScene keeps or remakes the compose picture. The fixture writes
// fade patterns into a temporary folder and points the script at it, but leaves Initialise to each
// test, so that scene size, colours or a fault can be set first. Tests that initialise again call
// Destroy in between.
class DrawResourcesTest : public SceneFixture {
 protected:
  std::filesystem::path dir;
  void SetUp() override {
    SceneFixture::SetUp();
    dir = ShortTempDir("drw");
    // Clears what an interrupted run may have left; a folder that does not exist is no error here.
    std::filesystem::remove_all(dir);
    WriteFadePatterns(dir / "images");
    e.app.ScreenFiles = true;
    e.script.ImagesFolder = (dir / "images").string() + "/";
    e.script.fadePatternSetName = "fadpat";
  }
  void TearDown() override {
    SceneFixture::TearDown();
    std::filesystem::remove_all(dir);
  }
};

TEST_F(DrawResourcesTest, InitialiseMakesEverySurfaceFontAndBrush) {
  e.draw.BackgroundColour = gdi::RGB(10, 20, 30);
  ASSERT_TRUE(Initialise(e, windowDc));
  const DrawResources& d = e.draw;
  for (gdi::DC* s :
       {d.ComposeSurface, d.BackdropSurface, d.ImageSurface, d.MaskSurface, d.TextSurface,
        d.SourceSurface, d.SpecialSurface, d.FadeColourSurface, d.FadeMaskSurface})
    EXPECT_NE(s, nullptr);
  EXPECT_EQ(d.CurrentFont, 6);
  for (int i = 0; i < kFontCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(d.fonts[i], nullptr);
    EXPECT_GT(d.LineHeight[i], 0);
    EXPECT_GT(d.SpaceWidth[i], 0);
  }
  EXPECT_GE(d.LineHeight[2], 26);
  EXPECT_LT(d.LineHeight[0], d.LineHeight[2]);
  for (auto* b : d.FadeBrushes) EXPECT_NE(b, nullptr);
  // The compose picture starts filled with the background colour; the fade surfaces have the
  // fade size (320 by 320 without a fade-pattern verb's size).
  ASSERT_NE(d.ComposeSurface->SelectedBitmap(), nullptr);
  // Pixels hold red in the high byte: 10, 20, 30 become 0A, 14, 1E. Reading the last pixel shows
  // that the fill reaches the far corner.
  EXPECT_EQ(d.ComposeSurface->SelectedBitmap()->Get(kW - 1, kH - 1), 0x0A141Eu);
  EXPECT_EQ(d.FadeColourSurface->SelectedBitmap()->Width(), 320);
  EXPECT_TRUE(d.FadeMaskSurface->SelectedBitmap()->IsMono());
  EXPECT_FALSE(e.view.ErrorStopped);
  Destroy(e);
  EXPECT_EQ(e.draw.ComposeSurface, nullptr);
  EXPECT_EQ(e.draw.FadeBrushes[0], nullptr);
}

// The compose picture holds the scene's part of the screen only, and is still drawn in window
// coordinates; a later size (a day's script) remakes it, the same size keeps it.
TEST_F(DrawResourcesTest, TheComposePictureHoldsOnlyTheScenesPartOfTheScreen) {
  // The expected part is the scene rectangle cut to the screen. For "partly above", x runs from 30
  // to 80 and is cut at 64, y from -10 to 20 and is cut at 0, which leaves 34 by 20 pixels. A
  // scene without a size gets the whole screen.
  struct Case {
    const char* name;
    int32_t x, y, w, h;  // the scene on the 64 x 48 screen
    gdi::RECT part;      // what the picture holds
  } cases[] = {{"inside", 12, 9, 40, 30, {12, 9, 52, 39}},
               {"larger than the screen", -20, -16, 100, 80, {0, 0, kW, kH}},
               {"partly above", 30, -10, 50, 30, {30, 0, kW, 20}},
               {"no size yet", 0, 0, 0, 0, {0, 0, kW, kH}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e.draw.BackgroundColour = gdi::RGB(10, 20, 30);
    e.view.SceneOffsetX = c.x;
    e.view.SceneOffsetY = c.y;
    e.view.SceneWidth = c.w;
    e.view.SceneHeight = c.h;
    ASSERT_TRUE(Initialise(e, windowDc));
    gdi::DC* compose = e.draw.ComposeSurface;
    const gdi::Bitmap* picture = compose->SelectedBitmap();
    ASSERT_EQ(picture, e.draw.composePicture);
    EXPECT_EQ(picture->Width(), c.part.right - c.part.left);
    EXPECT_EQ(picture->Height(), c.part.bottom - c.part.top);
    EXPECT_EQ(picture->Get(picture->Width() - 1, picture->Height() - 1), 0x0A141Eu) << "filled";
    gdi::SetPixel(compose, c.part.left, c.part.top, gdi::RGB(1, 2, 3));
    EXPECT_EQ(picture->Get(0, 0), 0x010203u) << "the part's corner in window coordinates";
    // One pixel left of the part lies outside the picture, so the read must fail and not wrap to
    // another row.
    EXPECT_EQ(gdi::GetPixel(compose, c.part.left - 1, c.part.top), gdi::CLR_INVALID);
    ASSERT_TRUE(FitComposeToScene(e, windowDc));
    EXPECT_EQ(compose->SelectedBitmap(), picture) << "the same part keeps its picture";
    Destroy(e);
  }
  e.view.SceneOffsetX = 8;
  e.view.SceneOffsetY = 8;
  e.view.SceneWidth = 16;
  e.view.SceneHeight = 16;
  ASSERT_TRUE(Initialise(e, windowDc));
  // Only the view changes here; the picture follows when FitComposeToScene is called. The wider
  // scene spans 8 to 40, still inside the screen, so nothing is cut.
  e.view.SceneWidth = 32;
  ASSERT_TRUE(FitComposeToScene(e, windowDc));
  const gdi::Bitmap* grown = e.draw.ComposeSurface->SelectedBitmap();
  EXPECT_EQ(grown->Width(), 32);
  EXPECT_EQ(grown, e.draw.composePicture);
  // Window x 39 less the scene offset 8 is column 31, the last one of the grown picture.
  gdi::SetPixel(e.draw.ComposeSurface, 39, 8, gdi::RGB(4, 5, 6));
  EXPECT_EQ(grown->Get(31, 0), 0x040506u);
  Destroy(e);
}

TEST_F(DrawResourcesTest, MissingFadePatternSetFailsAndStops) {
  e.script.fadePatternSetName = "";
  EXPECT_FALSE(Initialise(e, windowDc));
  EXPECT_TRUE(e.view.ErrorStopped);
  EXPECT_NE(e.draw.ComposeSurface, nullptr) << "the earlier steps have run";
}

TEST_F(DrawResourcesTest, FontFailureIsReportedAndStops) {
  // The count starts at 1 and fonts are made in index order, so the third creation is fonts[2].
  device.Faults().FailNth(gdi::FaultKind::FontCreate, 3);
  Initialise(e, windowDc);
  EXPECT_TRUE(e.view.ErrorStopped);
  EXPECT_EQ(e.draw.fonts[2], nullptr);
  EXPECT_NE(e.draw.fonts[3], nullptr) << "the remaining fonts are still made";
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("CreateFont"), std::string::npos);
  EXPECT_NE(errors[0].find("509"), std::string::npos);
  EXPECT_NE(errors[0].find("Initialise"), std::string::npos);
}

}  // namespace
}  // namespace fp::scenetest
