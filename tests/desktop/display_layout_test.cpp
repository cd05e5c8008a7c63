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
  DisplayRect bounds;
};

TEST(DisplayLayout, SceneOnPrimaryOthersBlanked) {
  const LayoutCase cases[] = {
      {"one display", {{0, 0, 1920, 1080}}, 0, {0, 0, 1920, 1080}, {}, {0, 0, 1920, 1080}},
      {"two side by side", {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}}, 0, {0, 0, 1920, 1080},
       {{1920, 0, 1920, 1080}}, {0, 0, 3840, 1080}},
      {"different sizes", {{0, 0, 2560, 1440}, {2560, 360, 1280, 1024}}, 1,
       {2560, 360, 1280, 1024}, {{0, 0, 2560, 1440}}, {0, 0, 3840, 1440}},
      {"primary not at origin", {{-1280, 0, 1280, 1024}, {0, 0, 1920, 1080}}, 1,
       {0, 0, 1920, 1080}, {{-1280, 0, 1280, 1024}}, {-1280, 0, 3200, 1080}},
      {"bad primary index", {{0, 0, 800, 600}, {800, 0, 800, 600}}, 5, {0, 0, 800, 600},
       {{800, 0, 800, 600}}, {0, 0, 1600, 600}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayLayout l = LayoutDisplays(c.displays, c.primary);
    EXPECT_EQ(l.scene, c.scene);
    EXPECT_EQ(l.blanked, c.blanked);
    EXPECT_EQ(l.bounds, c.bounds);
  }
  EXPECT_TRUE(LayoutDisplays({}, 0).blanked.empty());
}

TEST(DisplayLayout, ScreenScale) {
  struct {
    int32_t w, h, requested, expected;
  } cases[] = {
      {800, 600, 0, 1},    {1024, 768, 0, 1},  {1920, 1080, 0, 1}, {1920, 1200, 0, 2},
      {3840, 2160, 0, 3},  {5120, 2880, 0, 4}, {640, 480, 0, 1},   {1920, 1080, 2, 2},
      {3840, 2160, 4, 4},  {100, 100, 9, 8},   {4, 4, 8, 4},       {0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " requested " +
                 std::to_string(c.requested));
    EXPECT_EQ(ChooseScreenScale(c.w, c.h, c.requested), c.expected);
  }
}

}  // namespace
}  // namespace fp
