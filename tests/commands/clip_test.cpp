// The render command's animated PNG clip: a well-formed animation whose frames are the numbered
// PNGs of the same ticks, shown at the real 10 ticks per second, carrying only what changed.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../view/apng_reader.h"
#include "commands/render_command.h"
#include "platform/gdi/apng_output.h"

namespace fp {
namespace {

// A plain PNG as 0x00RRGGBB pixels (libpng's simplified reader).
bool ReadPng(const std::string& path, uint32_t& w, uint32_t& h, std::vector<uint32_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) return false;
  w = image.width;
  h = image.height;
  pixels.resize(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] =
        (uint32_t{buffer[i * 3]} << 16) | (uint32_t{buffer[i * 3 + 1]} << 8) | buffer[i * 3 + 2];
  return true;
}

// Under the process's own name: other test runs may share the temporary folder.
std::string TempPath(const std::string& name) {
  return (std::filesystem::path(::testing::TempDir()) / (std::to_string(::getpid()) + "-" + name))
      .string();
}

TEST(RenderClip, FramesAreTheNumberedPngsOfTheSameTicksAtTheRealRate) {
  // Christmas Eve in the evening: snow, a fire, the clock, so that frames change in places.
  RenderOptions base;
  base.year = 2026, base.month = 12, base.day = 24, base.hour = 21, base.minute = 30;
  base.haveSeed = true;
  base.seed = 7;
  base.ticks = 80;
  base.every = 4;
  RenderOptions folder = base;
  folder.out = TempPath("clip-frames");
  std::filesystem::remove_all(folder.out);
  RenderOptions clip = base;
  clip.out = TempPath("clip.png");
  clip.clip = true;
  std::ostringstream log;
  ASSERT_EQ(RunRender(folder, log), 0) << log.str();
  ASSERT_EQ(RunRender(clip, log), 0) << log.str();

  testing::Apng apng;
  std::string error;
  ASSERT_TRUE(testing::ReadApng(clip.out, apng, error)) << error;
  EXPECT_EQ(apng.width, 800u);
  EXPECT_EQ(apng.height, 600u);
  EXPECT_EQ(apng.plays, 0u);  // loops
  ASSERT_EQ(apng.frames.size(), 20u);
  uintmax_t pngBytes = 0;
  bool someFrameIsPartial = false;
  for (std::size_t i = 0; i < apng.frames.size(); ++i) {
    const testing::ApngFrame& f = apng.frames[i];
    SCOPED_TRACE("frame " + std::to_string(i));
    // Four ticks of 100 ms each.
    EXPECT_EQ(f.delayNum, 4);
    EXPECT_EQ(f.delayDen, 10);
    char name[32];
    std::snprintf(name, sizeof name, "/frame%06zu.png", (i + 1) * 4);
    uint32_t w = 0, h = 0;
    std::vector<uint32_t> expected;
    ASSERT_TRUE(ReadPng(folder.out + name, w, h, expected)) << name;
    ASSERT_EQ(w, apng.width);
    ASSERT_EQ(h, apng.height);
    EXPECT_TRUE(f.picture == expected) << "the clip's frame differs from " << name;
    pngBytes += std::filesystem::file_size(folder.out + name);
    if (i > 0 && f.width * f.height < apng.width * apng.height) someFrameIsPartial = true;
  }
  EXPECT_TRUE(someFrameIsPartial) << "every frame carries the whole picture";
  // Once the room has filled, snow and flames change little of it: the whole clip is far
  // smaller than its frames as pictures of their own.
  EXPECT_LT(std::filesystem::file_size(clip.out) * 4, pngBytes);
  // A plain PNG reader sees the first frame.
  uint32_t w = 0, h = 0;
  std::vector<uint32_t> still;
  ASSERT_TRUE(ReadPng(clip.out, w, h, still));
  EXPECT_TRUE(still == apng.frames[0].picture);
}

TEST(RenderClip, WriterCarriesOnlyTheChangedRectangle) {
  gdi::Bitmap picture(40, 30, false);
  picture.Fill(0x102030);
  const std::string path = TempPath("writer.apng");
  gdi::ApngWriter writer;
  ASSERT_TRUE(writer.Open(path, 40, 30, 1, 10));
  ASSERT_TRUE(writer.AddFrame(picture));
  picture.Set(5, 7, 0xFFFFFF);
  picture.Set(12, 9, 0x00FF00);
  ASSERT_TRUE(writer.AddFrame(picture));
  ASSERT_TRUE(writer.AddFrame(picture));  // unchanged: the smallest frame the format allows
  gdi::Bitmap wrongSize(10, 10, false);
  EXPECT_FALSE(writer.AddFrame(wrongSize));
  ASSERT_TRUE(writer.Close());

  testing::Apng apng;
  std::string error;
  ASSERT_TRUE(testing::ReadApng(path, apng, error)) << error;
  ASSERT_EQ(apng.frames.size(), 3u);
  const testing::ApngFrame& changed = apng.frames[1];
  EXPECT_EQ(changed.x, 5u);
  EXPECT_EQ(changed.y, 7u);
  EXPECT_EQ(changed.width, 8u);
  EXPECT_EQ(changed.height, 3u);
  EXPECT_EQ(apng.frames[2].width * apng.frames[2].height, 1u);
  for (const testing::ApngFrame* f : {&apng.frames[1], &apng.frames[2]}) {
    EXPECT_EQ(f->picture[7 * 40 + 5], 0xFFFFFFu);
    EXPECT_EQ(f->picture[9 * 40 + 12], 0x00FF00u);
    EXPECT_EQ(f->picture[8 * 40 + 6], 0x102030u);  // inside the rectangle, unchanged
  }

  // A writer that never got a frame writes no valid clip.
  gdi::ApngWriter empty;
  ASSERT_TRUE(empty.Open(TempPath("empty.apng"), 4, 4, 1, 10));
  EXPECT_FALSE(empty.Close());
}

TEST(RenderClip, OptionsChooseTheClip) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    bool clip;
  } cases[] = {
      {{"--out", "a.png", "--clip"}, true, true},
      {{"--out", "a.apng"}, true, true},
      {{"--out", "a.png"}, true, false},
      {{"--clip"}, false, false},
      {{"--out", "a.png", "--clip", "--every", "70000"}, false, false},
  };
  for (const Case& c : cases) {
    RenderOptions o;
    std::string error;
    EXPECT_EQ(ParseRenderOptions(static_cast<int>(c.args.size()), c.args.data(), o, error), c.ok)
        << error;
    if (c.ok) {
      EXPECT_EQ(o.clip, c.clip);
    }
  }
}

}  // namespace
}  // namespace fp
