// The drawing resources: what Initialise makes, its failures, and Destroy.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace fp::scenetest {
namespace {

class DrawResourcesTest : public SceneFixture {
 protected:
  std::filesystem::path dir;
  void SetUp() override {
    SceneFixture::SetUp();
    dir = ShortTempDir("drw");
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
  for (gdi::DC* s : {d.ComposeSurface, d.BackdropSurface, d.ImageSurface, d.MaskSurface,
                     d.TextSurface, d.SourceSurface, d.SpecialSurface, d.FadeColourSurface,
                     d.FadeMaskSurface})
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
  EXPECT_EQ(d.ComposeSurface->SelectedBitmap()->Get(kW - 1, kH - 1), 0x0A141Eu);
  EXPECT_EQ(d.FadeColourSurface->SelectedBitmap()->Width(), 320);
  EXPECT_TRUE(d.FadeMaskSurface->SelectedBitmap()->IsMono());
  EXPECT_FALSE(e.view.ErrorStopped);
  Destroy(e);
  EXPECT_EQ(e.draw.ComposeSurface, nullptr);
  EXPECT_EQ(e.draw.FadeBrushes[0], nullptr);
}

TEST_F(DrawResourcesTest, MissingFadePatternSetFailsAndStops) {
  e.script.fadePatternSetName = "";
  EXPECT_FALSE(Initialise(e, windowDc));
  EXPECT_TRUE(e.view.ErrorStopped);
  EXPECT_NE(e.draw.ComposeSurface, nullptr) << "the earlier steps have run";
}

TEST_F(DrawResourcesTest, FontFailureIsReportedAndStops) {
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
