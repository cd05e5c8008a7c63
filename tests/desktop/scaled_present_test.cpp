// The enlarged presentation: dirty rectangles of the small picture become sharp blocks in the
// window surface, clipped to both, and nothing outside them is touched.
#include "platform/scaled_present.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace fp {
namespace {

constexpr uint32_t kUntouched = 0xDEADBEEF;

// A picture of w x h whose pixel (x, y) is a distinct colour; rows padded to show the pitch is used.
struct Picture {
  Picture(int32_t w, int32_t h, int32_t padPixels, bool pattern)
      : width(w), height(h), pitch((w + padPixels) * 4) {
    data.assign(static_cast<size_t>(pitch / 4) * static_cast<size_t>(h), kUntouched);
    if (pattern)
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
          At(x, y) = 0x00010000u * static_cast<uint32_t>(y) + static_cast<uint32_t>(x);
  }
  uint32_t& At(int32_t x, int32_t y) {
    return data[static_cast<size_t>(y) * static_cast<size_t>(pitch / 4) + static_cast<size_t>(x)];
  }
  PixelRows Rows() { return {reinterpret_cast<uint8_t*>(data.data()), width, height, pitch}; }
  int32_t width, height, pitch;
  std::vector<uint32_t> data;
};

// Every target pixel is the enlarged source pixel inside `written`, untouched outside it.
void ExpectEnlarged(Picture& source, Picture& target, int32_t scale, const gdi::RECT& written) {
  for (int32_t y = 0; y < target.height; ++y)
    for (int32_t x = 0; x < target.width; ++x) {
      bool inside =
          x >= written.left && x < written.right && y >= written.top && y < written.bottom;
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

// ---- The sharp scaler (factors that are not whole, and reductions) ----------------------------

// How one target pixel's column (or row) lies to a box edge at target position `edge`: wholly
// before it, wholly after it, or possibly mixed. Enlarging, only the pixel the edge crosses mixes;
// reducing, the filter reaches one target pixel to each side of a pixel's centre.
enum class Side { Before, After, Mixed };
Side SideOf(int32_t index, double edge, double f) {
  const double centre = index + 0.5;
  if (f >= 1) {
    if (index + 1 <= edge) return Side::Before;
    if (index >= edge) return Side::After;
    return Side::Mixed;
  }
  if (centre <= edge + f / 2 - 1) return Side::Before;
  if (centre >= edge - f / 2 + 1) return Side::After;
  return Side::Mixed;
}

struct Box {
  int32_t x0, y0, x1, y1;  // the box in picture pixels; inside it kInside, outside kOutside
};
constexpr uint32_t kOutside = 0x102030;
constexpr uint32_t kInside = 0xF0C080;

// Scales the whole source with a fresh scaler; answers the rectangle written.
gdi::RECT ScaleAll(Picture& source, Picture& target, PresentScale scale) {
  SharpScaler scaler;
  EXPECT_TRUE(scaler.Configure(source.width, source.height, target.width, target.height, scale));
  return scaler.ScaleRect(source.Rows(), target.Rows(), {0, 0, source.width, source.height});
}

TEST(SharpScaler, FlatAreasStayFlatAndEdgesLandWhereTheFactorPutsThem) {
  struct Case {
    const char* name;
    int32_t targetW, targetH;
    PresentScale scale;
    Box box;
  } cases[] = {
      // The 800 x 600 scene in the middle of 1920 x 1080's picture (1067 x 600): 1440 x 1080.
      {"1920 x 1080 at 1.8", 1920, 1080, {9, 5}, {133, 0, 933, 600}},
      {"2.4", 640, 360, {12, 5}, {17, 31, 200, 77}},
      {"3.6", 720, 432, {18, 5}, {3, 5, 190, 100}},
      {"1.28", 512, 384, {32, 25}, {11, 13, 301, 250}},
      {"1.6", 640, 512, {8, 5}, {1, 2, 399, 318}},
      {"whole 3 through the scaler", 300, 210, {3, 1}, {7, 9, 90, 60}},
      // Windows smaller than the scene show it whole, reduced.
      {"0.8 (640 x 480 of 800 x 600)", 640, 480, {4, 5}, {100, 60, 700, 540}},
      {"0.625", 500, 400, {5, 8}, {10, 20, 790, 600}},
      {"0.4", 320, 240, {2, 5}, {400, 300, 800, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t w = 0, h = 0;
    PictureSizeFor(c.targetW, c.targetH, c.scale, w, h);
    Picture source(w, h, 2, false);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        source.At(x, y) =
            x >= c.box.x0 && x < c.box.x1 && y >= c.box.y0 && y < c.box.y1 ? kInside : kOutside;
    Picture target(c.targetW, c.targetH, 3, false);
    EXPECT_EQ(ScaleAll(source, target, c.scale), (gdi::RECT{0, 0, c.targetW, c.targetH}));
    const double f = static_cast<double>(c.scale.num) / c.scale.den;
    auto classify = [&](int32_t i, int32_t from, int32_t to, int32_t size) {
      // Inside [from, to) of a picture `size` long: an edge at the picture's end is no edge.
      const Side a = from == 0 ? Side::After : SideOf(i, from * f, f);
      const Side b = to == size ? Side::Before : SideOf(i, to * f, f);
      if (a == Side::Mixed || b == Side::Mixed) return Side::Mixed;
      return a == Side::After && b == Side::Before ? Side::Before : Side::After;  // Before: inside
    };
    int32_t mixedColumns = 0;
    for (int32_t x = 0; x < c.targetW; ++x)
      mixedColumns += classify(x, c.box.x0, c.box.x1, w) == Side::Mixed;
    if (f >= 1) {
      EXPECT_LE(mixedColumns, 2) << "one blended column at most for each edge";
    }
    int32_t checked = 0;
    for (int32_t y = 0; y < c.targetH; ++y) {
      const Side sy = classify(y, c.box.y0, c.box.y1, h);
      for (int32_t x = 0; x < c.targetW; ++x) {
        const Side sx = classify(x, c.box.x0, c.box.x1, w);
        const uint32_t got = target.At(x, y);
        if (sx == Side::Mixed || sy == Side::Mixed) {
          // A blend lies between the two colours in every channel.
          for (int shift : {0, 8, 16}) {
            const uint32_t v = (got >> shift) & 0xFF;
            const uint32_t lo = std::min((kInside >> shift) & 0xFF, (kOutside >> shift) & 0xFF);
            const uint32_t hi = std::max((kInside >> shift) & 0xFF, (kOutside >> shift) & 0xFF);
            ASSERT_TRUE(v >= lo && v <= hi) << "blend out of range at " << x << "," << y;
          }
          continue;
        }
        const uint32_t want = sx == Side::Before && sy == Side::Before ? kInside : kOutside;
        ASSERT_EQ(got, want) << "at " << x << "," << y;
        ++checked;
      }
    }
    EXPECT_GT(checked, c.targetW * c.targetH * 8 / 10);
  }
}

// A deterministic picture of many colours.
void Fill(Picture& p, uint32_t seed) {
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x) {
      seed = seed * 1103515245u + 12345u;
      p.At(x, y) = (seed >> 8) & 0xFFFFFF;
    }
}

TEST(SharpScaler, ADirtyRectangleAloneWritesWhatTheWholePictureWouldAndNothingElse) {
  struct Case {
    const char* name;
    int32_t targetW, targetH;
    PresentScale scale;
    gdi::RECT rect;
  } cases[] = {
      {"inside, 1.8", 360, 216, {9, 5}, {37, 20, 61, 45}},
      {"one pixel, 1.8", 360, 216, {9, 5}, {50, 50, 51, 51}},
      {"at the picture's edges, 1.8", 360, 216, {9, 5}, {0, 0, 200, 3}},
      {"the last column and row (partly shown), 1.8", 361, 217, {9, 5}, {195, 100, 201, 121}},
      {"beyond the picture, 3.6", 400, 300, {18, 5}, {-10, 70, 20, 900}},
      {"2.4", 480, 240, {12, 5}, {9, 9, 31, 17}},
      {"0.8", 320, 240, {4, 5}, {100, 100, 140, 120}},
      {"0.4", 200, 160, {2, 5}, {3, 200, 5, 400}},
      {"whole factor 2", 200, 100, {2, 1}, {10, 10, 20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t w = 0, h = 0;
    PictureSizeFor(c.targetW, c.targetH, c.scale, w, h);
    Picture before(w, h, 1, false);
    Fill(before, 7);
    Picture after = before;
    for (int32_t y = std::max<int32_t>(c.rect.top, 0); y < std::min<int32_t>(c.rect.bottom, h); ++y)
      for (int32_t x = std::max<int32_t>(c.rect.left, 0); x < std::min<int32_t>(c.rect.right, w);
           ++x)
        after.At(x, y) ^= 0x5A5A5A;
    Picture whole(c.targetW, c.targetH, 0, false);
    ScaleAll(after, whole, c.scale);
    Picture old(c.targetW, c.targetH, 0, false);
    ScaleAll(before, old, c.scale);

    SharpScaler scaler;
    Picture target(c.targetW, c.targetH, 4, false);  // every pixel untouched
    ASSERT_TRUE(scaler.Configure(w, h, c.targetW, c.targetH, c.scale));
    const gdi::RECT written = scaler.ScaleRect(after.Rows(), target.Rows(), c.rect);
    ASSERT_LT(written.left, written.right);
    ASSERT_LT(written.top, written.bottom);
    bool changedOnEachSide[4] = {false, false, false, false};
    for (int32_t y = 0; y < c.targetH; ++y)
      for (int32_t x = 0; x < c.targetW; ++x) {
        const bool inside =
            x >= written.left && x < written.right && y >= written.top && y < written.bottom;
        if (!inside) {
          ASSERT_EQ(target.At(x, y), kUntouched) << "written outside at " << x << "," << y;
          ASSERT_EQ(whole.At(x, y), old.At(x, y))
              << "the change shows outside the rectangle at " << x << "," << y;
          continue;
        }
        ASSERT_EQ(target.At(x, y), whole.At(x, y)) << "at " << x << "," << y;
        if (whole.At(x, y) != old.At(x, y)) {
          changedOnEachSide[0] |= x == written.left;
          changedOnEachSide[1] |= x == written.right - 1;
          changedOnEachSide[2] |= y == written.top;
          changedOnEachSide[3] |= y == written.bottom - 1;
        }
      }
    // The rectangle is no larger than the change: each of its edges holds a changed pixel.
    for (bool side : changedOnEachSide) EXPECT_TRUE(side);
  }
}

// ---- Against a plain reference: every target pixel from its taps, one axis after the other -----

// One target index on one axis: the source indices it reads from `first`, and their weights.
struct RefTaps {
  int32_t first = 0;
  std::vector<uint32_t> weights;
};

// The filter written out plainly. Enlarging by f = num / den: the picture enlarged k times
// (k = f rounded up) with nearest neighbour, sampled linearly at the target pixel's centre,
// the weight of 256 in all rounded to the nearest. Reducing: a triangle of 1/f source pixels on
// each side of the centre, edge pixels standing in for what lies beyond, weights rounded down
// with the rest going one each to the largest remainders.
std::vector<RefTaps> ReferenceTaps(int32_t source, int32_t target, PresentScale scale) {
  std::vector<RefTaps> out(static_cast<size_t>(target));
  const int64_t num = scale.num, den = scale.den;
  for (int32_t x = 0; x < target; ++x) {
    RefTaps& t = out[static_cast<size_t>(x)];
    if (num >= den) {
      const int64_t k = (num + den - 1) / den;
      // The centre in the enlarged picture's pixels: (x + 1/2) k / f - 1/2 = n / d.
      const int64_t n = (2 * x + 1) * k * den - num, d = 2 * num;
      const int64_t last = k * source - 1;
      const int64_t left = std::min(n / d, last), right = std::min(left + 1, last);
      const int64_t toRight = ((n % d) * 256 + d / 2) / d;
      std::vector<uint32_t> w(static_cast<size_t>(source), 0);
      w[static_cast<size_t>(left / k)] += static_cast<uint32_t>(256 - toRight);
      w[static_cast<size_t>(right / k)] += static_cast<uint32_t>(toRight);
      size_t a = 0;
      while (w[a] == 0) ++a;
      size_t b = w.size();
      while (w[b - 1] == 0) --b;
      t.first = static_cast<int32_t>(a);
      t.weights.assign(w.begin() + static_cast<std::ptrdiff_t>(a),
                       w.begin() + static_cast<std::ptrdiff_t>(b));
      continue;
    }
    const double f = static_cast<double>(num) / static_cast<double>(den);
    const double u = (x + 0.5) / f - 0.5;
    const double r = 1.0 / f;
    const int32_t lo = static_cast<int32_t>(std::floor(u - r)) + 1;
    const int32_t hi = static_cast<int32_t>(std::ceil(u + r)) - 1;
    const int32_t first = std::clamp(lo, 0, source - 1);
    const int32_t last = std::clamp(hi, 0, source - 1);
    std::vector<double> w(static_cast<size_t>(last - first + 1), 0.0);
    for (int32_t i = lo; i <= hi; ++i)
      w[static_cast<size_t>(std::clamp(i, 0, source - 1) - first)] +=
          std::max(0.0, 1.0 - std::fabs(i - u) / r);
    double total = 0;
    for (double v : w) total += v;
    std::vector<size_t> order(w.size());
    t.weights.resize(w.size());
    uint32_t given = 0;
    for (size_t i = 0; i < w.size(); ++i) {
      t.weights[i] = static_cast<uint32_t>(std::floor(w[i] * 256.0 / total));
      given += t.weights[i];
      order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return w[a] * 256.0 / total - t.weights[a] > w[b] * 256.0 / total - t.weights[b];
    });
    for (size_t i = 0; given < 256; ++i, ++given) ++t.weights[order[i]];
    t.first = first;
  }
  return out;
}

// Each of the four bytes weighed and rounded down.
uint32_t Weigh(const std::vector<uint32_t>& pixels, const std::vector<uint32_t>& weights) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t sum = 0;
    for (size_t k = 0; k < pixels.size(); ++k) sum += ((pixels[k] >> shift) & 0xFF) * weights[k];
    out |= (sum >> 8) << shift;
  }
  return out;
}

struct Reference {
  Reference(int32_t sourceW, int32_t sourceH, int32_t targetW, int32_t targetH, PresentScale scale)
      : x(ReferenceTaps(sourceW, targetW, scale)), y(ReferenceTaps(sourceH, targetH, scale)) {}
  // The whole picture scaled: along x, then along y.
  Picture Scale(Picture& source, int32_t targetW, int32_t targetH) const {
    Picture across(targetW, source.height, 0, false);
    std::vector<uint32_t> pixels;
    for (int32_t j = 0; j < source.height; ++j)
      for (int32_t i = 0; i < targetW; ++i) {
        const RefTaps& t = x[static_cast<size_t>(i)];
        pixels.clear();
        for (size_t k = 0; k < t.weights.size(); ++k)
          pixels.push_back(source.At(t.first + static_cast<int32_t>(k), j));
        across.At(i, j) = Weigh(pixels, t.weights);
      }
    Picture out(targetW, targetH, 0, false);
    for (int32_t j = 0; j < targetH; ++j)
      for (int32_t i = 0; i < targetW; ++i) {
        const RefTaps& t = y[static_cast<size_t>(j)];
        pixels.clear();
        for (size_t k = 0; k < t.weights.size(); ++k)
          pixels.push_back(across.At(i, t.first + static_cast<int32_t>(k)));
        out.At(i, j) = Weigh(pixels, t.weights);
      }
    return out;
  }
  // Whether target index i reads a source index in [from, to).
  static bool Reads(const RefTaps& t, int32_t from, int32_t to) {
    return t.first < to && t.first + static_cast<int32_t>(t.weights.size()) > from;
  }
  std::vector<RefTaps> x, y;
};

// A rectangle scaled a few rows at a time, each part into memory of its own target rectangle
// only (a picture whose origin is that rectangle's corner), gives the target rectangle the
// answers, with the pixels of the whole target scaled at once; nothing is written outside it.
TEST(SharpScaler, PartsScaledIntoTheirOwnRectanglesGiveTheWholeTargetsPixels) {
  struct Case {
    const char* name;
    int32_t targetW, targetH;
    PresentScale scale;
    gdi::RECT rect;
    int32_t partRows;
  } cases[] = {
      {"1.8 in parts of 3 rows", 360, 216, {9, 5}, {37, 20, 61, 45}, 3},
      {"1.8, one row a part, at the edges", 361, 217, {9, 5}, {0, 100, 201, 121}, 1},
      {"0.8 in parts of 4 rows", 320, 240, {4, 5}, {100, 100, 140, 120}, 4},
      {"whole factor 2 in parts of 5 rows", 200, 100, {2, 1}, {10, 10, 60, 50}, 5},
      {"whole factor 3, cut at the right edge", 31, 30, {3, 1}, {5, 0, 11, 10}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t w = 0, h = 0;
    PictureSizeFor(c.targetW, c.targetH, c.scale, w, h);
    Picture source(w, h, 1, false);
    Fill(source, 11);
    Picture whole(c.targetW, c.targetH, 0, false);
    ScaleAll(source, whole, c.scale);
    SharpScaler scaler;
    ASSERT_TRUE(scaler.Configure(w, h, c.targetW, c.targetH, c.scale));
    for (int32_t top = c.rect.top; top < c.rect.bottom; top += c.partRows) {
      const gdi::RECT part{c.rect.left, top, c.rect.right, std::min(top + c.partRows, c.rect.bottom)};
      const gdi::RECT want = c.scale.Whole()
                                 ? EnlargedRect(w, h, c.targetW, c.targetH, c.scale.num, part)
                                 : scaler.ScaledRect(part);
      ASSERT_LT(want.left, want.right);
      const int32_t pw = want.right - want.left;
      const int32_t ph = want.bottom - want.top;
      std::vector<uint32_t> memory(static_cast<size_t>(pw) * static_cast<size_t>(ph + 1),
                                   kUntouched);
      const PixelRows into{reinterpret_cast<uint8_t*>(memory.data()), c.targetW, c.targetH,
                           pw * 4, want.left, want.top};
      const gdi::RECT written = c.scale.Whole()
                                    ? EnlargeRect(source.Rows(), into, c.scale.num, part)
                                    : scaler.ScaleRect(source.Rows(), into, part);
      ASSERT_EQ(written, want);
      for (int32_t y = 0; y < ph; ++y)
        for (int32_t x = 0; x < pw; ++x)
          ASSERT_EQ(memory[static_cast<size_t>(y * pw + x)], whole.At(want.left + x, want.top + y))
              << "at " << want.left + x << "," << want.top + y;
      for (int32_t x = 0; x < pw; ++x)
        ASSERT_EQ(memory[static_cast<size_t>(ph * pw + x)], kUntouched) << "below the part";
    }
  }
}

TEST(SharpScaler, DirtyRectanglesGiveThePixelsOfThePlainFilterAtEveryVectorWidth) {
  struct Case {
    const char* name;
    int32_t targetW, targetH;
    PresentScale scale;
  } cases[] = {
      {"1.8", 333, 190, {9, 5}},
      {"2.4", 301, 170, {12, 5}},
      {"3.6", 410, 230, {18, 5}},
      {"1.05 (taps too far apart for one load)", 260, 90, {21, 20}},
      {"1.28", 200, 120, {32, 25}},
      {"0.8", 160, 120, {4, 5}},
      {"0.4", 130, 90, {2, 5}},
      {"whole 2", 120, 64, {2, 1}},
      {"5.4 (four and more rows showing one source row alone)", 430, 270, {27, 5}},
  };
  std::vector<int> widths;
  const int before = ScalerVectorBytes();
  for (int bytes : {16, 32})
    if (SetScalerVectorBytes(bytes)) widths.push_back(bytes);
  ASSERT_FALSE(widths.empty());
  uint32_t seed = 12345;
  auto next = [&](int32_t below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(below));
  };
  for (const Case& c : cases) {
    int32_t w = 0, h = 0;
    PictureSizeFor(c.targetW, c.targetH, c.scale, w, h);
    const Reference reference(w, h, c.targetW, c.targetH, c.scale);
    SharpScaler scaler;
    ASSERT_TRUE(scaler.Configure(w, h, c.targetW, c.targetH, c.scale));
    for (int frame = 0; frame < 12; ++frame) {
      Picture source(w, h, 3, false);
      for (uint32_t& p : source.data)
        p = static_cast<uint32_t>(next(1 << 16)) << 16 | static_cast<uint32_t>(next(1 << 16));
      // Rectangles anywhere (some reaching out of the picture), the whole picture once, and a
      // region's bands: a stack sharing its columns (in some frames a row apart at the last),
      // beside a rectangle of another width.
      std::vector<gdi::RECT> rects;
      if (frame == 0) {
        rects.push_back({0, 0, w, h});
      } else {
        for (int n = 1 + next(4); n > 0; --n) {
          const int32_t x0 = next(w + 4) - 2, y0 = next(h + 4) - 2;
          rects.push_back({x0, y0, x0 + 1 + next(w / 3), y0 + 1 + next(h / 3)});
        }
        const int32_t x0 = next(w / 2), x1 = x0 + 1 + next(w / 2);
        for (int32_t y0 = next(h / 2), k = 0; k < 3; ++k) {
          const int32_t y1 = std::min(h, y0 + 1 + next(6));
          rects.push_back({x0, y0, x1, y1});
          if (k == 1 && x1 + 2 < w) rects.push_back({x1 + 2, y0, w, y1});
          y0 = k == 1 ? y1 + frame % 2 : y1;
        }
      }
      // What the frame must write: every pixel that reads a pixel of a dirty rectangle.
      Picture want = reference.Scale(source, c.targetW, c.targetH);
      std::vector<bool> reads(static_cast<size_t>(c.targetW) * static_cast<size_t>(c.targetH),
                              false);
      for (int32_t y = 0; y < c.targetH; ++y)
        for (int32_t x = 0; x < c.targetW; ++x) {
          bool r = false;
          for (const gdi::RECT& d : rects)
            r = r || (Reference::Reads(reference.x[static_cast<size_t>(x)], d.left, d.right) &&
                      Reference::Reads(reference.y[static_cast<size_t>(y)], d.top, d.bottom));
          reads[static_cast<size_t>(y) * static_cast<size_t>(c.targetW) + static_cast<size_t>(x)] =
              r;
          if (!r) want.At(x, y) = kUntouched;
        }
      for (int bytes : widths) {
        SCOPED_TRACE(std::string(c.name) + ", frame " + std::to_string(frame) + ", " +
                     std::to_string(bytes) + "-byte vectors");
        ASSERT_TRUE(SetScalerVectorBytes(bytes));
        Picture target(c.targetW, c.targetH, 0, false);  // every pixel untouched
        std::vector<gdi::RECT> shown;
        scaler.ScaleRects(source.Rows(), target.Rows(), rects, shown);
        Picture oneByOne(c.targetW, c.targetH, 0, false);
        for (const gdi::RECT& r : rects) scaler.ScaleRect(source.Rows(), oneByOne.Rows(), r);
        std::vector<bool> inShown(reads.size(), false);
        for (const gdi::RECT& r : shown)
          for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
              inShown[static_cast<size_t>(y) * static_cast<size_t>(c.targetW) +
                      static_cast<size_t>(x)] = true;
        for (int32_t y = 0; y < c.targetH; ++y)
          for (int32_t x = 0; x < c.targetW; ++x) {
            const size_t i =
                static_cast<size_t>(y) * static_cast<size_t>(c.targetW) + static_cast<size_t>(x);
            const uint32_t expected = want.At(x, y);
            if (target.At(x, y) != expected || oneByOne.At(x, y) != expected ||
                inShown[i] != reads[i]) {
              SetScalerVectorBytes(before);
              FAIL() << "at " << x << "," << y << ": want " << std::hex << expected << ", together "
                     << target.At(x, y) << ", one by one " << oneByOne.At(x, y) << "; written "
                     << reads[i] << ", answered as shown " << inShown[i];
            }
          }
      }
    }
  }
  SetScalerVectorBytes(before);
}

TEST(SharpScaler, RefusesWhatItCannotScale) {
  SharpScaler scaler;
  EXPECT_FALSE(scaler.Configure(0, 10, 10, 10, {2, 1}));
  EXPECT_FALSE(scaler.Configure(10, 10, 10, 10, {0, 1}));
  EXPECT_FALSE(scaler.Configure(10, 10, 10, 10, {1, 65}));
  Picture source(4, 4, 0, true);
  Picture target(8, 8, 0, false);
  // Not configured for these sizes: nothing written.
  EXPECT_EQ(scaler.ScaleRect(source.Rows(), target.Rows(), {0, 0, 4, 4}), (gdi::RECT{0, 0, 0, 0}));
  ASSERT_TRUE(scaler.Configure(4, 4, 8, 8, {2, 1}));
  EXPECT_TRUE(scaler.Matches(4, 4, 8, 8, {2, 1}));
  EXPECT_FALSE(scaler.Matches(4, 4, 8, 8, {9, 5}));
  EXPECT_EQ(scaler.ScaleRect(PixelRows{}, target.Rows(), {0, 0, 4, 4}), (gdi::RECT{0, 0, 0, 0}));
  EXPECT_EQ(scaler.ScaleRect(source.Rows(), target.Rows(), {4, 0, 9, 4}), (gdi::RECT{0, 0, 0, 0}));
}

TEST(SharpScaler, PictureSizes) {
  struct {
    int32_t w, h;
    PresentScale scale;
    int32_t wantW, wantH;
  } cases[] = {
      {1920, 1080, {9, 5}, 1067, 600},  {3840, 2160, {18, 5}, 1067, 600},
      {2560, 1440, {12, 5}, 1067, 600}, {1920, 1080, {2, 1}, 960, 540},
      {1921, 1081, {2, 1}, 960, 540},   {640, 480, {4, 5}, 800, 600},
      {500, 400, {5, 8}, 800, 640},     {1, 1, {3, 1}, 1, 1},
      {100, 100, {0, 0}, 100, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + ToString(c.scale));
    int32_t w = 0, h = 0;
    PictureSizeFor(c.w, c.h, c.scale, w, h);
    EXPECT_EQ(w, c.wantW);
    EXPECT_EQ(h, c.wantH);
  }
}

}  // namespace
}  // namespace fp
