// The run-length decoder on hand-built streams: the decoding rules, each problem code, and
// malformed streams that must be refused without reading or writing out of bounds (the buffers
// here are exactly as large as they claim, so the sanitizers see any overrun).
#include <gtest/gtest.h>

#include <vector>

#include "gfx/dib.h"
#include "gfx_test_support.h"

namespace fp {
namespace {

using Bytes = std::vector<uint8_t>;

struct Decoded {
  bool ok = false;
  int32_t code = 0;
  Bytes out;
};

Decoded Decode(const Bytes& stream, int compression, int width, int height, int stride = -1,
               uint8_t fill = 0xEE) {
  Decoded d;
  if (stride < 0) stride = DIBStride(width, compression == 1 ? 8 : 4);
  d.out.assign(std::size_t(stride) * height, fill);
  // A copy of exactly the stream's size, so that a read past it is caught.
  std::unique_ptr<uint8_t[]> in(new uint8_t[stream.size() + (stream.empty() ? 1 : 0)]);
  std::copy(stream.begin(), stream.end(), in.get());
  const RleResult r = DecodeRLE(in.get(), stream.size(), d.out.data(), d.out.size(), compression,
                                width, stride, height);
  d.ok = r.ok();
  d.code = r.problem;
  return d;
}

// Pixel x of row r of a 4-bit block.
int Nibble(const Bytes& out, int stride, int r, int x) {
  const uint8_t b = out[std::size_t(r) * stride + x / 2];
  return (x & 1) ? (b & 0x0F) : (b >> 4);
}

TEST(Rle8, RowEndingAtTheWidthMustBeFollowedByEndOfLine) {
  const Decoded bad = Decode({10, 5, 1, 5, 0, 1}, 1, 10, 2);
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.code, -12);

  const Decoded good = Decode({10, 5, 0, 0, 10, 6, 0, 1}, 1, 10, 2);
  EXPECT_TRUE(good.ok);
  EXPECT_EQ(good.code, 0);
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(good.out[x], 5);
    EXPECT_EQ(good.out[12 + x], 6);
  }
  EXPECT_EQ(good.out[10], 0) << "padding is cleared";
}

TEST(Rle8, RunPastTheWidthIsRefusedWithMinus10) {
  const Decoded d = Decode({11, 5, 0, 1}, 1, 10, 1);
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.code, -10);
}

TEST(Rle8, StrideTooSmallForTheWidthStopsWritesAtTheRowAndRecordsMinus11) {
  // Rows of 8 bytes for a picture 10 wide: the run is cut at the row end, so the output position
  // disagrees with the row and column reached.
  const Decoded d = Decode({10, 7, 0, 0, 0, 1}, 1, 10, 2, 8);
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.code, -11);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d.out[i], 7);
  for (int i = 8; i < 16; ++i) EXPECT_EQ(d.out[i], 0) << "the next row is not written";
}

TEST(Rle8, EndOfBitmapAfterRowThreeOfFiveLeavesTheRestIndexZero) {
  Bytes s;
  for (int r = 0; r < 3; ++r) s.insert(s.end(), {4, uint8_t(r + 1), 0, 0});
  s.insert(s.end(), {0, 1});
  const Decoded d = Decode(s, 1, 4, 5);
  EXPECT_TRUE(d.ok);
  for (int r = 0; r < 5; ++r)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(d.out[r * 4 + x], r < 3 ? r + 1 : 0) << r << "," << x;
}

TEST(Rle8, DeltaLeavesSkippedPixelsZero) {
  // Two pixels, a delta of (3, 1), three pixels reaching the width, end of line, end of bitmap.
  const Decoded d = Decode({2, 5, 0, 2, 3, 1, 3, 6, 0, 0, 0, 1}, 1, 8, 3);
  EXPECT_TRUE(d.ok) << d.code;
  const Bytes row0{5, 5, 0, 0, 0, 0, 0, 0}, row1{0, 0, 0, 0, 0, 6, 6, 6}, row2(8, 0);
  EXPECT_EQ(Bytes(d.out.begin(), d.out.begin() + 8), row0);
  EXPECT_EQ(Bytes(d.out.begin() + 8, d.out.begin() + 16), row1);
  EXPECT_EQ(Bytes(d.out.begin() + 16, d.out.end()), row2);
}

TEST(Rle8, OddAbsoluteRunSkipsItsPaddingByte) {
  // Absolute run of 3 with a pad byte, then an encoded run: the pad must not be read as a pixel.
  const Decoded d = Decode({0, 3, 1, 2, 3, 0xAA, 1, 9, 0, 1}, 1, 4, 1);
  EXPECT_TRUE(d.ok) << d.code;
  EXPECT_EQ(Bytes(d.out.begin(), d.out.begin() + 4), (Bytes{1, 2, 3, 9}));
}

// An absolute run that reaches past the row's bytes, or whose stream ends inside it: the
// pixels that fall inside the row are written, nothing past it, and the problem is recorded.
TEST(Rle8, AbsoluteRunWritesOnlyItsPixelsInsideTheRow) {
  struct Case {
    const char* name;
    int width, height, stride;
    int32_t code;
    Bytes stream, out;
  };
  const Case cases[] = {
      {"pastTheStride",
       12,
       2,
       8,
       -11,
       {2, 5, 0, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0, 1},
       {5, 5, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"startsPastTheStride",
       14,
       2,
       8,
       -11,
       {9, 5, 0, 5, 1, 2, 3, 4, 5, 0},
       {5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"cutShort",
       8,
       2,
       8,
       -12,
       {1, 5, 0, 6, 1, 2, 3},
       {5, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"wholeRowsOddWidth",
       5,
       2,
       8,
       0,
       {0, 5, 1, 2, 3, 4, 5, 0, 0, 0, 0, 3, 6, 7, 8, 0, 2, 9, 0, 1},
       {1, 2, 3, 4, 5, 0, 0, 0, 6, 7, 8, 9, 9, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = Decode(c.stream, 1, c.width, c.height, c.stride);
    EXPECT_EQ(d.code, c.code);
    EXPECT_EQ(d.out, c.out);
  }
}

TEST(Rle4, RowOfWidth39EndingAt40Decodes) {
  const int stride = DIBStride(39, 4);
  ASSERT_EQ(stride, 20);
  const Decoded d = Decode({40, 0x12, 0, 0, 39, 0x34, 0, 1}, 2, 39, 2);
  EXPECT_TRUE(d.ok) << d.code;
  for (int x = 0; x < 39; ++x) {
    EXPECT_EQ(Nibble(d.out, stride, 0, x), (x & 1) ? 2 : 1);
    EXPECT_EQ(Nibble(d.out, stride, 1, x), (x & 1) ? 4 : 3);
  }
}

TEST(Rle4, RunBeyondTheRowLengthIsRefusedWithMinus21) {
  const Decoded d = Decode({41, 0x12, 0, 1}, 2, 39, 1);
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.code, -21);
}

TEST(Rle4, StrideTooSmallForTheWidthRecordsMinus22) {
  const Decoded d = Decode({10, 0x34, 0, 0, 0, 1}, 2, 10, 2, 4);
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.code, -22);
  for (int i = 4; i < 8; ++i) EXPECT_EQ(d.out[i], 0);
}

TEST(Rle4, RowEndingAtTheWidthMustBeFollowedByEndOfLine) {
  const Decoded bad = Decode({8, 0x11, 2, 0x22, 0, 1}, 2, 8, 2);
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.code, -23);
  const Decoded good = Decode({8, 0x11, 0, 1}, 2, 8, 2);
  EXPECT_TRUE(good.ok);
}

TEST(Rle4, AbsoluteRunAtAnOddPositionPlacesEveryPixel) {
  // One pixel (x = 0), then an absolute run of 5 pixels from x = 1 (3 bytes, odd: one pad byte),
  // then a run of 2 reaching the width 8.
  const Decoded d = Decode({1, 0x10, 0, 5, 0x23, 0x45, 0x60, 0xFF, 2, 0x77, 0, 1}, 2, 8, 1);
  EXPECT_TRUE(d.ok) << d.code;
  const int expected[8] = {1, 2, 3, 4, 5, 6, 7, 7};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Nibble(d.out, 4, 0, x), expected[x]) << x;
}

TEST(Rle4, EncodedRunStartsWithTheHighNibbleWhateverTheParity) {
  const Decoded d = Decode({1, 0x90, 3, 0xAB, 0, 1}, 2, 4, 1);
  EXPECT_TRUE(d.ok);
  EXPECT_EQ(Nibble(d.out, 4, 0, 0), 9);
  EXPECT_EQ(Nibble(d.out, 4, 0, 1), 0xA);
  EXPECT_EQ(Nibble(d.out, 4, 0, 2), 0xB);
  EXPECT_EQ(Nibble(d.out, 4, 0, 3), 0xA);
}

TEST(RleStreams, DeltaToTheRowBelowThePictureEndsTheDecoding) {
  // Row 0 written, then a delta down to row 2 of 2: nothing more is drawn.
  const Decoded d = Decode({4, 3, 0, 0, 0, 2, 0, 1, 4, 9}, 1, 4, 2);
  EXPECT_TRUE(d.ok);
  EXPECT_EQ(Bytes(d.out.begin() + 4, d.out.end()), Bytes(4, 0));
}

TEST(RleStreams, StreamThatKeepsDrawingPastTheLastRowStopsThere) {
  Bytes s{4, 1, 0, 0, 4, 2, 0, 0};
  for (int i = 0; i < 100; ++i) s.insert(s.end(), {4, 0xFF, 0, 0});
  const Decoded d = Decode(s, 1, 4, 2);
  EXPECT_TRUE(d.ok);
  EXPECT_EQ(d.out, (Bytes{1, 1, 1, 1, 2, 2, 2, 2}));
}

// Malformed streams: each is refused with its code and touches nothing outside its buffers.
struct Malformed {
  const char* name;
  int compression;
  int width;
  int height;
  Bytes stream;
  int32_t code;
};

class RleMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(RleMalformed, IsRefusedWithItsCode) {
  const Malformed& m = GetParam();
  const Decoded d = Decode(m.stream, m.compression, m.width, m.height);
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.code, m.code);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, RleMalformed,
    ::testing::Values(
        Malformed{"empty8", 1, 4, 2, {}, -12}, Malformed{"empty4", 2, 4, 2, {}, -23},
        Malformed{"oneByte", 1, 4, 2, {4}, -12},
        Malformed{"runWithoutValue", 1, 4, 2, {4, 1, 0, 0, 3}, -12},
        Malformed{"deltaCut", 1, 8, 2, {0, 2, 3}, -12},
        Malformed{"deltaPastRow8", 1, 10, 2, {0, 2, 200, 0, 0, 1}, -10},
        Malformed{"deltaPastRow4", 2, 10, 2, {0, 2, 200, 0, 0, 1}, -21},
        Malformed{"deltaThenRunPastRow", 1, 320, 1, {0, 2, 255, 0, 255, 1, 0, 1}, -10},
        Malformed{"absoluteCut8", 1, 10, 1, {0, 5, 1, 2}, -12},
        Malformed{"absolutePadMissing", 1, 10, 1, {0, 3, 1, 2, 3}, -12},
        Malformed{"absoluteCut4", 2, 10, 1, {0, 6, 0x12}, -23},
        Malformed{"absolutePastRow8",
                  1,
                  4,
                  2,
                  {0, 20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
                  -10},
        Malformed{"absolutePastRow4", 2, 4, 2, {0, 20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, -21},
        Malformed{"noEndOfLineRunsAcross", 1, 4, 2, {4, 1, 4, 2, 0, 1}, -12},
        Malformed{"endsMidPicture", 1, 4, 3, {4, 1, 0, 0}, -12},
        Malformed{"hugeRunFromTheMiddle", 1, 300, 1, {200, 1, 255, 2}, -10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RleStreams, OutputSmallerThanThePictureIsRefusedWithoutWriting) {
  Bytes out(7, 0xEE);
  const Bytes s{4, 1, 0, 0, 4, 2, 0, 1};
  EXPECT_EQ(DecodeRLE(s.data(), s.size(), out.data(), out.size(), 1, 4, 4, 2).problem, -11);
  EXPECT_EQ(out, Bytes(7, 0xEE));
}

TEST(RleStreams, UnknownCompressionIsRefused) {
  Bytes out(8);
  const Bytes s{0, 1};
  EXPECT_FALSE(DecodeRLE(s.data(), s.size(), out.data(), out.size(), 3, 4, 4, 2).ok());
}

}  // namespace
}  // namespace fp
