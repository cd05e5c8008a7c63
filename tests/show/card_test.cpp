// The greeting card of the built-in show over a long evening: the built-in show runs headless
// for a stretch of virtual time on a few kinds of day, and every minute the card's pages must
// show only paper and ink. The text's strokes are dark (no stroke takes a light or gold colour
// from its ink picture), and the fairy's lines (drawn pure black into the card's picture) never
// pile up: each greeting is written on a fresh card, so at most one line is on it at a time.
//
// An optimised build runs every day for 30 minutes; a debug or sanitizer build, many times
// slower, for 6. FP_CARD_MINUTES=N runs longer (the long-run look runs 8 hours).
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "commands/render_command.h"

namespace fp {
namespace {

namespace fs = std::filesystem;

// The pages of the open card on the window sill, in scene coordinates (the card's picture is at
// 296, 268; its pages run from 4 to 75 across and from 7 to 49 down, inside the red cover).
constexpr int kLeft = 300, kTop = 275, kRight = 372, kBottom = 318;
// One fairy's line crosses the card's picture from its top edge: at most as many pixels as the
// picture is wide. A greeting lasts less than the fairy's shortest wait, so one line at most.
constexpr int kOneLine = 80;

int Minutes() {
  if (const char* v = std::getenv("FP_CARD_MINUTES")) return std::max(1, std::atoi(v));
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
  return 30;
#else
  return 6;
#endif
}

struct Rgb {
  int r, g, b;
};

bool ReadPng(const std::string& path, std::vector<png_byte>& data, int& width) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  data.resize(PNG_IMAGE_SIZE(image));
  width = static_cast<int>(image.width);
  return png_image_finish_read(&image, nullptr, data.data(), 0, nullptr) != 0 &&
         image.width >= unsigned(kRight) && image.height >= unsigned(kBottom);
}

struct CardCount {
  int paper = 0, ink = 0, line = 0, other = 0;
  Rgb firstOther{0, 0, 0};
  int otherX = 0, otherY = 0;
};

// Paper: the cream pages and the fold's shadow (light, never yellow). Ink: the dark blue of the
// strokes. Line: pure black, the fairy's pen. Anything else (gold, mid blue, grey) is out of place.
CardCount Count(const std::vector<png_byte>& data, int width) {
  CardCount c;
  for (int y = kTop; y < kBottom; ++y) {
    for (int x = kLeft; x < kRight; ++x) {
      const png_byte* p = &data[(size_t(y) * width + x) * 3];
      const Rgb px{p[0], p[1], p[2]};
      if (px.r == 0 && px.g == 0 && px.b == 0) {
        ++c.line;
      } else if (std::max({px.r, px.g, px.b}) < 80) {
        ++c.ink;
      } else if (std::min({px.r, px.g, px.b}) >= 120 && px.r - px.b < 70) {
        ++c.paper;
      } else {
        if (c.other++ == 0) {
          c.firstOther = px;
          c.otherX = x;
          c.otherY = y;
        }
      }
    }
  }
  return c;
}

struct Day {
  int day;
  const char* what;
};

class GreetingCard : public ::testing::TestWithParam<Day> {};

TEST_P(GreetingCard, KeepsPaperAndInkAllEvening) {
  const Day d = GetParam();
  const int minutes = Minutes();
  // The process id keeps runs of other build trees on the same machine out of this folder.
  const fs::path dir = fs::path(::testing::TempDir()) /
                       ("card-day" + std::to_string(d.day) + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);

  RenderOptions o;
  o.mode = RunMode::Test;
  o.testDay = d.day;
  o.testTime = true;
  o.testHours = 18;
  o.testMinutes = 0;
  o.haveSeed = true;
  o.seed = 18;
  o.settings.push_back({"TrueSaverEnabled", 0});  // the star opening would cover the room
  o.ticks = minutes * 600;
  o.every = 600;
  o.out = dir.string();
  std::ostringstream log;
  ASSERT_EQ(RunRender(o, log), 0) << log.str();

  int withInk = 0;
  for (int m = 1; m <= minutes; ++m) {
    char name[32];
    std::snprintf(name, sizeof name, "frame%06d.png", m * 600);
    std::vector<png_byte> data;
    int width = 0;
    ASSERT_TRUE(ReadPng((dir / name).string(), data, width)) << name;
    const CardCount c = Count(data, width);
    const int area = (kRight - kLeft) * (kBottom - kTop);
    SCOPED_TRACE(std::string(d.what) + ", minute " + std::to_string(m));
    EXPECT_EQ(c.other, 0) << "first at " << c.otherX << "," << c.otherY << ": " << c.firstOther.r
                          << " " << c.firstOther.g << " " << c.firstOther.b;
    EXPECT_LE(c.line, kOneLine) << "the fairy's lines pile up on the card";
    EXPECT_GT(c.paper, area / 2) << "the card is not in its place";
    if (c.ink > 40) ++withInk;
  }
  EXPECT_GT(withInk, minutes / 3) << "the card hardly ever shows a greeting";
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Days, GreetingCard,
                         ::testing::Values(Day{10, "Advent"}, Day{24, "Christmas Eve"},
                                           Day{25, "Christmas Day"}, Day{31, "New Year's Eve"},
                                           Day{40, "a January day"}),
                         [](const auto& info) { return "Day" + std::to_string(info.param.day); });

}  // namespace
}  // namespace fp
