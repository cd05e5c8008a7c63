/*
 * Runs tables of display arrangements and screen sizes through the layout and scale functions and
 * compares the answers with worked results. The first test splits the displays into one that shows
 * the scene and others that are blanked; the other two turn a size and a requested factor into an
 * enlargement. Rows are independent, and a failed expectation does not end its loop, so one run
 * reports each row that is wrong.
 */
#include "platform/display_layout.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

struct LayoutCase {
  const char* name;
  std::vector<DisplayRect> displays;
  int primary;
  DisplayRect scene;
  std::vector<DisplayRect> blanked;
  // The smallest rectangle around all displays, as left, top, width, height. Displays from -1280
  // to 0 and from 0 to 1920 give left -1280 and width 3200.
  DisplayRect bounds;
};

TEST(DisplayLayout, SceneOnPrimaryOthersBlanked) {
  const LayoutCase cases[] = {
      {"one display", {{0, 0, 1920, 1080}}, 0, {0, 0, 1920, 1080}, {}, {0, 0, 1920, 1080}},
      {"two side by side",
       {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}},
       0,
       {0, 0, 1920, 1080},
       {{1920, 0, 1920, 1080}},
       {0, 0, 3840, 1080}},
      {"different sizes",
       {{0, 0, 2560, 1440}, {2560, 360, 1280, 1024}},
       1,
       {2560, 360, 1280, 1024},
       {{0, 0, 2560, 1440}},
       {0, 0, 3840, 1440}},
      {"primary not at origin",
       {{-1280, 0, 1280, 1024}, {0, 0, 1920, 1080}},
       1,
       {0, 0, 1920, 1080},
       {{-1280, 0, 1280, 1024}},
       {-1280, 0, 3200, 1080}},
      {"bad primary index",
       {{0, 0, 800, 600}, {800, 0, 800, 600}},
       5,
       {0, 0, 800, 600},
       {{800, 0, 800, 600}},
       {0, 0, 1600, 600}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayLayout l = LayoutDisplays(c.displays, c.primary);
    EXPECT_EQ(l.scene, c.scene);
    EXPECT_EQ(l.blanked, c.blanked);
    EXPECT_EQ(l.bounds, c.bounds);
  }
  // With no displays even index 0 is out of range, so the fallback to the first display must not
  // be taken.
  EXPECT_TRUE(LayoutDisplays({}, 0).blanked.empty());
}

TEST(DisplayLayout, ScreenScale) {
  struct {
    // A request of 0 picks the factor: 1920 x 1200 gets 2, which leaves 960 x 600, and 3840 x 2160
    // gets 3, since 4 would leave 540 rows. A request of 9 is capped at 8, and 8 on a 4 x 4 screen
    // at 4, so one pixel remains.
    int32_t w, h, requested, expected;
  } cases[] = {
      {800, 600, 0, 1},   {1024, 768, 0, 1},  {1920, 1080, 0, 1}, {1920, 1200, 0, 2},
      {3840, 2160, 0, 3}, {5120, 2880, 0, 4}, {640, 480, 0, 1},   {1920, 1080, 2, 2},
      {3840, 2160, 4, 4}, {100, 100, 9, 8},   {4, 4, 8, 4},       {0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " requested " +
                 std::to_string(c.requested));
    EXPECT_EQ(ChooseScreenScale(c.w, c.h, c.requested), c.expected);
  }
}

TEST(DisplayLayout, PresentScale) {
  struct {
    int32_t w, h, requested;
    // Permits factors below 1. The smaller ratio to 800 x 600 wins: 500 x 400 gives 5/8 and 2/3,
    // hence 5/8. Without it, 640 x 480 stays at 1.
    bool reduce;
    PresentScale expected;
  } cases[] = {
      // The fill: the screen's height on wide screens, its width on narrow ones.
      {1920, 1080, kScaleFill, false, {9, 5}},
      {2560, 1440, kScaleFill, false, {12, 5}},
      {3840, 2160, kScaleFill, false, {18, 5}},
      {1920, 1200, kScaleFill, false, {2, 1}},
      {1280, 1024, kScaleFill, false, {8, 5}},
      {1024, 768, kScaleFill, false, {32, 25}},
      {800, 600, kScaleFill, false, {1, 1}},
      {640, 480, kScaleFill, false, {1, 1}},
      {3000, 500, kScaleFill, false, {1, 1}},
      {0, 0, kScaleFill, false, {1, 1}},
      // Whole factors as asked, 0 the largest that keeps 800 x 600; anything else is the fill.
      {1920, 1080, 0, false, {1, 1}},
      {3840, 2160, 0, false, {3, 1}},
      {1920, 1080, 2, false, {2, 1}},
      {1920, 1080, 42, false, {9, 5}},
      // A host's or a plain window smaller than the scene shows it whole, reduced.
      {640, 480, kScaleFill, true, {4, 5}},
      {640, 480, 1, true, {4, 5}},
      {500, 400, kScaleFill, true, {5, 8}},
      {320, 240, 3, true, {2, 5}},
      {800, 500, kScaleFill, true, {5, 6}},
      {1920, 1080, kScaleFill, true, {9, 5}},
      {1920, 1080, 1, true, {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " requested " +
                 std::to_string(c.requested) + (c.reduce ? " reducing" : ""));
    EXPECT_EQ(ToString(ChoosePresentScale(c.w, c.h, c.requested, c.reduce)), ToString(c.expected));
  }
}

}  // namespace
}  // namespace fp
