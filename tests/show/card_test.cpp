// The greeting card of the built-in show over a long evening: the built-in show runs headless
// for a stretch of virtual time on a few kinds of day, and every 20 seconds the card's pages must
// show only paper and ink. The text's strokes are dark (no stroke takes a light or gold colour
// from its ink picture), the fairy's lines (drawn pure black into the card's picture) never
// pile up: each greeting is written on a fresh card, so at most one line is on it at a time, and
// the card goes on writing greetings.
//
// An optimised build runs every evening for 30 minutes; a debug or sanitizer build, many times
// slower, for 6. FP_CARD_MINUTES=N runs longer (the long-run look runs 8 hours) and
// FP_CARD_SEED=N runs them on another seed (scripts/card-sweep runs many seeds at once).
// Besides the evenings, a few short runs on different seeds pass midnight: on the test clock
// (New Year's Eve into New Year's Day, a new scene) and on the wall clock (the test clock must
// run on; it once went back a day there, and the card stopped writing while the fairy drew on).
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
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

constexpr bool kFastBuild =
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

// The card is looked at every 20 seconds.
constexpr int kSampleTicks = 200;

int EveningMinutes() {
  if (const char* v = std::getenv("FP_CARD_MINUTES")) return std::max(1, std::atoi(v));
  return kFastBuild ? 30 : 6;
}

int32_t EveningSeed() {
  if (const char* v = std::getenv("FP_CARD_SEED")) return std::atoi(v);
  return 18;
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

// One run: the test day and the test clock's start, the wall clock's start, the seed, and how
// many minutes (0: the evening's length).
struct CardRun {
  const char* name;
  int day;
  int testHour, testMinute;
  int wallHour, wallMinute;
  int32_t seed;  // -1: the evening's seed
  int minutes;
};

// Test listings name a run by its name.
void PrintTo(const CardRun& r, std::ostream* os) { *os << r.name; }

class GreetingCard : public ::testing::TestWithParam<CardRun> {};

TEST_P(GreetingCard, KeepsPaperAndInk) {
  const CardRun d = GetParam();
  const int minutes = d.minutes != 0 ? d.minutes : EveningMinutes();
  const int32_t seed = d.seed >= 0 ? d.seed : EveningSeed();
  // The process id keeps runs of other build trees on the same machine out of this folder.
  const fs::path dir = fs::path(::testing::TempDir()) /
                       ("card-" + std::string(d.name) + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);

  RenderOptions o;
  o.mode = RunMode::Test;
  o.testDay = d.day;
  o.testTime = true;
  o.testHours = d.testHour;
  o.testMinutes = d.testMinute;
  o.hour = d.wallHour;
  o.minute = d.wallMinute;
  o.haveSeed = true;
  o.seed = seed;
  o.settings.push_back({"TrueSaverEnabled", 0});  // the star opening would cover the room
  o.ticks = minutes * 600;
  o.every = kSampleTicks;
  o.out = dir.string();
  std::ostringstream log;
  ASSERT_EQ(RunRender(o, log), 0) << log.str();

  const int samples = o.ticks / kSampleTicks;
  int withInk = 0, gap = 0, longestGap = 0;
  for (int n = 1; n <= samples; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "frame%06d.png", n * kSampleTicks);
    std::vector<png_byte> data;
    int width = 0;
    ASSERT_TRUE(ReadPng((dir / name).string(), data, width)) << name;
    const CardCount c = Count(data, width);
    const int area = (kRight - kLeft) * (kBottom - kTop);
    SCOPED_TRACE(std::string(d.name) + ", seed " + std::to_string(seed) + ", at " +
                 std::to_string(n * kSampleTicks / 10) + " s");
    EXPECT_EQ(c.other, 0) << "first at " << c.otherX << "," << c.otherY << ": " << c.firstOther.r
                          << " " << c.firstOther.g << " " << c.firstOther.b;
    EXPECT_LE(c.line, kOneLine) << "the fairy's lines pile up on the card";
    EXPECT_GT(c.paper, area / 2) << "the card is not in its place";
    if (c.ink > 40) {
      ++withInk;
      gap = 0;
    } else {
      longestGap = std::max(longestGap, ++gap);
    }
  }
  EXPECT_GT(withInk, samples / 3) << "the card hardly ever shows a greeting";
  // A greeting is written every half minute or so: three minutes without one means the card has
  // stopped writing.
  EXPECT_LT(longestGap, 3 * 600 / kSampleTicks) << "the card stopped writing";
  fs::remove_all(dir);
}

// The evenings from 18:00 (the wall clock at 20:00, as render's default).
INSTANTIATE_TEST_SUITE_P(Evenings, GreetingCard,
                         ::testing::Values(CardRun{"Day10", 10, 18, 0, 20, 0, -1, 0},
                                           CardRun{"Day24", 24, 18, 0, 20, 0, -1, 0},
                                           CardRun{"Day25", 25, 18, 0, 20, 0, -1, 0},
                                           CardRun{"Day31", 31, 18, 0, 20, 0, -1, 0},
                                           CardRun{"Day40", 40, 18, 0, 20, 0, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Across midnight on a few seeds, the run's middle at midnight: New Year's Eve on the test clock
// into New Year's Day, and Christmas Eve from 21:58 while the wall clock passes midnight.
constexpr int kMidnightMinutes = kFastBuild ? 10 : 4;
constexpr int kBefore = 60 - kMidnightMinutes / 2;  // the minute of the hour before midnight
INSTANTIATE_TEST_SUITE_P(
    Midnight, GreetingCard,
    ::testing::Values(CardRun{"NewYearSeed3", 31, 23, kBefore, 12, 0, 3, kMidnightMinutes},
                      CardRun{"NewYearSeed41", 31, 23, kBefore, 12, 0, 41, kMidnightMinutes},
                      CardRun{"NewYearSeed97", 31, 23, kBefore, 12, 0, 97, kMidnightMinutes},
                      CardRun{"WallClockSeed3", 24, 21, 58, 23, 58, 3, kMidnightMinutes},
                      CardRun{"WallClockSeed6", 24, 21, 58, 23, 58, 6, kMidnightMinutes}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fp
