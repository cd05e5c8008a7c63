// The enlarged presentation: dirty rectangles of the small picture become sharp blocks in the
// window surface, clipped to both, and nothing outside them is touched.
#include "platform/scaled_present.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace fp {
namespace {

constexpr uint32_t kUntouched = 0xDEADBEEF;

// A picture of w x h whose pixel (x, y) is a distinct colour; rows padded to show the pitch is used.
struct Picture {
  Picture(int32_t w, int32_t h, int32_t padPixels, bool pattern) : width(w), height(h), pitch((w + padPixels) * 4) {
    data.assign(static_cast<size_t>(pitch / 4) * static_cast<size_t>(h), kUntouched);
    if (pattern)
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) At(x, y) = 0x00010000u * static_cast<uint32_t>(y) + static_cast<uint32_t>(x);
  }
  uint32_t& At(int32_t x, int32_t y) { return data[static_cast<size_t>(y) * static_cast<size_t>(pitch / 4) + static_cast<size_t>(x)]; }
  PixelRows Rows() { return {reinterpret_cast<uint8_t*>(data.data()), width, height, pitch}; }
  int32_t width, height, pitch;
  std::vector<uint32_t> data;
};

// Every target pixel is the enlarged source pixel inside `written`, untouched outside it.
void ExpectEnlarged(Picture& source, Picture& target, int32_t scale, const gdi::RECT& written) {
  for (int32_t y = 0; y < target.height; ++y)
    for (int32_t x = 0; x < target.width; ++x) {
      bool inside = x >= written.left && x < written.right && y >= written.top && y < written.bottom;
      uint32_t want = inside ? source.At(x / scale, y / scale) : kUntouched;
      ASSERT_EQ(target.At(x, y), want) << "at " << x << "," << y;
    }
}

TEST(ScaledPresent, RectanglesAtEveryFactorAndEdge) {
  struct Case {
    const char* name;
    int32_t scale;
    int32_t sourceW, sourceH, targetW, targetH;
    gdi::RECT rect;
    gdi::RECT written;
  } cases[] = {
      {"whole picture, factor 1", 1, 6, 4, 6, 4, {0, 0, 6, 4}, {0, 0, 6, 4}},
      {"inner rectangle, factor 2", 2, 6, 4, 12, 8, {1, 1, 4, 3}, {2, 2, 8, 6}},
      {"factor 3", 3, 5, 3, 15, 9, {0, 0, 5, 3}, {0, 0, 15, 9}},
      {"factor 4, one pixel", 4, 5, 3, 20, 12, {4, 2, 5, 3}, {16, 8, 20, 12}},
      {"factor 5 (the generic loop)", 5, 3, 2, 15, 10, {1, 0, 3, 2}, {5, 0, 15, 10}},
      {"factor 8", 8, 2, 2, 16, 16, {0, 0, 2, 2}, {0, 0, 16, 16}},
      // A screen not divisible by the factor: the last column and row are cut by the target.
      {"target cuts the last pixels", 3, 4, 3, 11, 7, {0, 0, 4, 3}, {0, 0, 11, 7}},
      {"target cuts, rectangle at the right", 3, 4, 3, 11, 7, {3, 1, 4, 3}, {9, 3, 11, 7}},
      // Rectangles reaching out of the source are clipped to it.
      {"beyond the source", 2, 4, 3, 8, 6, {-3, -2, 10, 2}, {0, 0, 8, 4}},
      {"entirely outside", 2, 4, 3, 8, 6, {5, 0, 9, 3}, {0, 0, 0, 0}},
      {"empty rectangle", 2, 4, 3, 8, 6, {2, 1, 2, 3}, {0, 0, 0, 0}},
      // A target smaller than the enlarged source (the window shrank).
      {"target smaller than the picture", 2, 6, 6, 5, 3, {0, 0, 6, 6}, {0, 0, 5, 3}},
      {"factor 0 counts as 1", 0, 3, 3, 3, 3, {0, 0, 3, 3}, {0, 0, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture source(c.sourceW, c.sourceH, 3, true);
    Picture target(c.targetW, c.targetH, 5, false);
    gdi::RECT written = EnlargeRect(source.Rows(), target.Rows(), c.scale, c.rect);
    EXPECT_EQ(written, c.written);
    ExpectEnlarged(source, target, c.scale < 1 ? 1 : c.scale, written);
  }
}

TEST(ScaledPresent, SeveralRectanglesAnswerWhatWasWritten) {
  Picture source(8, 8, 0, true);
  Picture target(16, 16, 0, false);
  std::vector<gdi::RECT> written =
      EnlargeRects(source.Rows(), target.Rows(), 2, {{0, 0, 2, 2}, {9, 9, 12, 12}, {6, 5, 8, 8}});
  ASSERT_EQ(written.size(), 2u);  // the one outside the picture shows nothing
  EXPECT_EQ(written[0], (gdi::RECT{0, 0, 4, 4}));
  EXPECT_EQ(written[1], (gdi::RECT{12, 10, 16, 16}));
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      bool inside = (x < 4 && y < 4) || (x >= 12 && y >= 10);
      ASSERT_EQ(target.At(x, y), inside ? source.At(x / 2, y / 2) : kUntouched) << x << "," << y;
    }
  // No buffers: nothing written, no crash.
  EXPECT_EQ(EnlargeRect(PixelRows{}, target.Rows(), 2, {0, 0, 4, 4}), (gdi::RECT{0, 0, 0, 0}));
}

}  // namespace
}  // namespace fp
