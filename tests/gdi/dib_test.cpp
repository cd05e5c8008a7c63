// StretchDIBits: depths, orientations and run-length streams, including malformed ones.
#include <cstring>
#include <vector>

#include "gdi_test_util.h"

namespace fp::gdi::test {
namespace {

// A packed DIB: header, colour table (entry i is the grey-free colour 0x0000i0 + i), pixels.
struct Dib {
  std::vector<std::uint8_t> bytes;
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
  const std::uint8_t* bits() const { return bytes.data() + 40 + 4 * colours; }
  std::size_t bitsSize() const { return bytes.size() - 40 - 4 * colours; }
  int colours = 0;
};

Pixel Colour(int i) { return Pixel(0x100000 + i * 0x0101); }

Dib MakeDib(int w, int h, int bpp, DWORD compression, const std::vector<std::uint8_t>& pixels,
            bool sizeImage = true) {
  Dib d;
  d.colours = 1 << bpp;
  BITMAPINFOHEADER hdr;
  hdr.biWidth = w;
  hdr.biHeight = h;
  hdr.biBitCount = WORD(bpp);
  hdr.biCompression = compression;
  hdr.biSizeImage = sizeImage ? DWORD(pixels.size()) : 0;
  hdr.biClrUsed = DWORD(d.colours);
  d.bytes.resize(40 + 4 * d.colours);
  std::memcpy(d.bytes.data(), &hdr, 40);
  for (int i = 0; i < d.colours; ++i) {
    Pixel c = Colour(i);
    d.bytes[40 + 4 * i] = std::uint8_t(c);            // blue
    d.bytes[40 + 4 * i + 1] = std::uint8_t(c >> 8);   // green
    d.bytes[40 + 4 * i + 2] = std::uint8_t(c >> 16);  // red
  }
  d.bytes.insert(d.bytes.end(), pixels.begin(), pixels.end());
  return d;
}

// Draws the DIB into a picture prefilled with a marker colour; answers the rows as colour
// indices, -1 where the target kept its marker.
std::vector<std::vector<int>> Draw(const Dib& d, int w, int h, int* result = nullptr) {
  Surface s(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.bm().Set(x, y, 0xABCDEF);
  int r =
      StretchDIBits(s.dc(), 0, 0, w, h, 0, 0, w, h, d.bits(), d.info(), DIB_RGB_COLORS, SRCCOPY);
  if (result != nullptr) *result = r;
  std::vector<std::vector<int>> rows(h, std::vector<int>(w, -1));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Pixel p = s.at(x, y);
      if (p == 0xABCDEF) continue;
      rows[y][x] = -2;
      for (int i = 0; i < 256; ++i)
        if (Colour(i) == p) rows[y][x] = i;
    }
  }
  return rows;
}

using Rows = std::vector<std::vector<int>>;

TEST(GdiDib, UncompressedDepthsAndOrientation) {
  // 1 bit, 3 x 2, bottom-up: the first stored row is the bottom one; rows padded to 4 bytes.
  EXPECT_EQ(Draw(MakeDib(3, 2, 1, BI_RGB, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}), 3, 2),
            (Rows{{0, 1, 0}, {1, 0, 1}}));
  // 4 bits, 3 x 2, top-down.
  EXPECT_EQ(Draw(MakeDib(3, -2, 4, BI_RGB, {0x12, 0x30, 0, 0, 0xFE, 0xD0, 0, 0}), 3, 2),
            (Rows{{1, 2, 3}, {15, 14, 13}}));
  // 8 bits, 5 x 2, bottom-up.
  EXPECT_EQ(Draw(MakeDib(5, 2, 8, BI_RGB, {1, 2, 3, 4, 5, 0, 0, 0, 6, 7, 8, 9, 10, 0, 0, 0}), 5, 2),
            (Rows{{6, 7, 8, 9, 10}, {1, 2, 3, 4, 5}}));
  // Pixel data shorter than the picture: only whole rows present are drawn.
  Dib shortDib = MakeDib(2, -3, 8, BI_RGB, {1, 2, 0, 0, 3, 4, 0, 0}, true);
  EXPECT_EQ(Draw(shortDib, 2, 3), (Rows{{1, 2}, {3, 4}, {-1, -1}}));
}

TEST(GdiDib, RunLengthStreams) {
  struct Case {
    const char* name;
    int w, h, bpp;
    std::vector<std::uint8_t> stream;
    Rows want;
  } cases[] = {
      // Runs and end of line; bottom-up, so the first row of the stream is the bottom row.
      {"rle8 runs", 4, 2, 8, {4, 7, 0, 0, 2, 1, 2, 2, 0, 1}, {{1, 1, 2, 2}, {7, 7, 7, 7}}},
      // An absolute run of three with its pad byte, then a delta of (0, 1): skipped pixels
      // keep the target.
      {"rle8 absolute and delta",
       4,
       2,
       8,
       {0, 3, 5, 6, 7, 0, 0, 2, 0, 1, 1, 9, 0, 1},
       {{-1, -1, -1, 9}, {5, 6, 7, -1}}},
      // A run past the row end is cut there; the next line starts at its left edge.
      {"rle8 run past row", 3, 2, 8, {5, 4, 0, 0, 1, 8, 0, 1}, {{8, -1, -1}, {4, 4, 4}}},
      // Records after the last row are ignored.
      {"rle8 past picture", 2, 1, 8, {2, 3, 0, 0, 2, 9, 0, 0, 0, 1}, {{3, 3}}},
      // End of picture after the first of three rows leaves the rest untouched.
      {"rle8 early end", 2, 3, 8, {2, 6, 0, 1, 2, 9}, {{-1, -1}, {-1, -1}, {6, 6}}},
      // The stream simply stops in the middle of a record.
      {"rle8 truncated", 3, 1, 8, {1, 5, 0, 3, 1}, {{5, 1, -1}}},
      // A delta past the picture moves out of it.
      {"rle8 delta out", 2, 2, 8, {0, 2, 0, 9, 2, 1}, {{-1, -1}, {-1, -1}}},
      // 4 bits: runs alternate the two nibbles, high first.
      {"rle4 runs", 5, 1, 4, {5, 0x12, 0, 1}, {{1, 2, 1, 2, 1}}},
      // An absolute run of three pixels (two bytes, even, no pad) starting at an odd position.
      {"rle4 absolute at odd x", 5, 1, 4, {1, 0x90, 0, 3, 0xAB, 0xC0, 0, 1}, {{9, 10, 11, 12, -1}}},
      // An absolute run of five pixels: three bytes, padded to four.
      {"rle4 absolute padded",
       6,
       1,
       4,
       {0, 5, 0x12, 0x34, 0x50, 0x00, 1, 0xF0, 0, 1},
       {{1, 2, 3, 4, 5, 15}}},
      // A row of odd width whose runs end one pixel past it.
      {"rle4 odd width", 3, 2, 4, {4, 0x77, 0, 0, 4, 0x88, 0, 1}, {{8, 8, 8}, {7, 7, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int result = 0;
    Dib d = MakeDib(c.w, c.h, c.bpp, c.bpp == 8 ? BI_RLE8 : BI_RLE4, c.stream);
    EXPECT_EQ(Draw(d, c.w, c.h, &result), c.want);
    EXPECT_EQ(result, c.h);
  }
}

TEST(GdiDib, RefusesWhatItCannotBound) {
  Surface s(4, 4, false);
  struct Case {
    const char* name;
    Dib dib;
  } cases[] = {
      {"rle without image size", MakeDib(2, 2, 8, BI_RLE8, {2, 1, 0, 1}, false)},
      {"rle8 at four bits", MakeDib(2, 2, 4, BI_RLE8, {2, 1, 0, 1})},
      {"unknown compression", MakeDib(2, 2, 8, 7, {0, 0, 0, 0})},
      {"two bits", MakeDib(2, 2, 2, BI_RGB, {0, 0, 0, 0, 0, 0, 0, 0})},
      {"zero width", MakeDib(0, 2, 8, BI_RGB, {0, 0, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StretchDIBits(s.dc(), 0, 0, 2, 2, 0, 0, 2, 2, c.dib.bits(), c.dib.info(),
                            DIB_RGB_COLORS, SRCCOPY),
              -1);
  }
  Dib ok = MakeDib(2, 2, 8, BI_RGB, {1, 2, 0, 0, 3, 4, 0, 0});
  EXPECT_EQ(
      StretchDIBits(nullptr, 0, 0, 2, 2, 0, 0, 2, 2, ok.bits(), ok.info(), DIB_RGB_COLORS, SRCCOPY),
      -1);
  // The bounded form never reads past the size it is given.
  EXPECT_EQ(StretchDIBitsBounded(s.dc(), 0, 0, 2, 2, 0, 0, 2, 2, ok.bits(), 4, ok.info(),
                                 DIB_RGB_COLORS, SRCCOPY),
            2);
}

TEST(GdiDib, DrawsAtAnOffsetClipped) {
  Surface s(3, 3, false);
  Dib d = MakeDib(2, -2, 8, BI_RGB, {1, 2, 0, 0, 3, 4, 0, 0});
  ASSERT_EQ(
      StretchDIBits(s.dc(), 2, -1, 2, 2, 0, 0, 2, 2, d.bits(), d.info(), DIB_RGB_COLORS, SRCCOPY),
      2);
  EXPECT_EQ(s.at(2, 0), Colour(3));
  EXPECT_EQ(s.at(1, 0), 0u);
  EXPECT_EQ(s.at(2, 1), 0u);
}

// The one-to-one drawing of uncompressed pictures against the stretching decoder: every depth
// with a table, both orientations, source and target offsets, the target's edges, data that
// ends early. Drawn twice as wide and high, the decoder puts source pixel (x, y) at (2x, 2y).
TEST(GdiDib, OneToOneMatchesTheStretchingDecoder) {
  struct Case {
    int bpp, w, h, x, y, sx, sy, cw, ch;
    bool shortData;
  } cases[] = {
      {8, 13, 7, 0, 0, 0, 0, 13, 7, false},
      {8, 13, -7, 2, 1, 3, 2, 9, 4, false},
      {4, 11, 6, -2, 1, 1, 0, 10, 6, false},
      {4, 11, -6, 1, -1, 2, 1, 7, 5, true},
      {1, 21, 5, 3, 0, 5, 1, 14, 4, false},
      {1, 21, -5, -4, 2, 0, 0, 21, 5, true},
      {8, 9, 8, 5, 5, 0, 0, 9, 8, true},
      // 8 bits: rows of one, under, at and over one and two steps of eight pixels.
      {8, 1, 3, 0, 0, 0, 0, 1, 3, false},
      {8, 7, 3, 4, 2, 0, 0, 7, 3, false},
      {8, 8, -3, 0, 0, 0, 0, 8, 3, false},
      {8, 16, 4, 0, 0, 0, 0, 16, 4, false},
      {8, 17, -4, -1, 3, 0, 1, 17, 3, false},
      {8, 15, 5, 2, 0, 1, 2, 14, 3, false},
  };
  Lcg rng(77);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bpp " << c.bpp << " h " << c.h << " at " << c.x << ","
                                    << c.y << " from " << c.sx << "," << c.sy);
    const int rows = c.h < 0 ? -c.h : c.h;
    const std::size_t stride = ((std::size_t(c.w) * c.bpp + 31) / 32) * 4;
    std::vector<std::uint8_t> pixels(stride * rows);
    for (auto& b : pixels) b = std::uint8_t(rng.Next());
    if (c.shortData) pixels.resize(pixels.size() - stride - 1);
    Dib d = MakeDib(c.w, c.h, c.bpp, BI_RGB, pixels);
    Surface one(16, 10, false), twice(32, 20, false);
    for (Surface* s : {&one, &twice})
      for (int y = 0; y < s->bm().Height(); ++y)
        for (int x = 0; x < s->bm().Width(); ++x) s->bm().Set(x, y, 0xABCDEF);
    ASSERT_EQ(StretchDIBits(one.dc(), c.x, c.y, c.cw, c.ch, c.sx, c.sy, c.cw, c.ch, d.bits(),
                            d.info(), DIB_RGB_COLORS, SRCCOPY),
              c.ch);
    ASSERT_EQ(StretchDIBits(twice.dc(), 2 * c.x, 2 * c.y, 2 * c.cw, 2 * c.ch, c.sx, c.sy, c.cw,
                            c.ch, d.bits(), d.info(), DIB_RGB_COLORS, SRCCOPY),
              c.ch);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(one.at(x, y), twice.at(2 * x, 2 * y)) << x << "," << y;
  }
}

}  // namespace
}  // namespace fp::gdi::test
