// The row loops at every vector width this processor runs: the masked pair against the
// per-pixel formula on all 32 bits of each pixel (the unused top byte included), the colour
// operations against the reference evaluator at every row length.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gdi_test_util.h"
#include "platform/gdi/row_ops.h"

namespace fp::gdi::test {
namespace {

std::vector<int> Widths() {
  std::vector<int> widths;
  const int before = VectorBytes();
  for (int bytes : {16, 32})
    if (SetVectorBytes(bytes)) widths.push_back(bytes);
  SetVectorBytes(before);
  return widths;
}

// Mask rows as a sprite's are: runs of whole bytes all set (the target kept), all clear (the
// image drawn) and mixed (an edge), each run 1 to 12 bytes long, so that 64 and 32 pixels of
// one kind occur at every bit position as well as mixed words.
std::vector<std::uint8_t> RunMask(std::size_t bytes, Lcg& rng) {
  std::vector<std::uint8_t> m;
  while (m.size() < bytes) {
    const int kind = rng.Below(3);
    const int run = 1 + rng.Below(12);
    for (int k = 0; k < run && m.size() < bytes; ++k)
      m.push_back(kind == 0 ? 0xFF : kind == 1 ? 0x00 : std::uint8_t(rng.Next()));
  }
  return m;
}

// d = (d & m) | s with m = on where the mask bit is set, off where clear, over a block of rows
// of every length from 0 to past two 64-pixel words, from every bit position of a mask byte
// and from further bytes in; the source is not 0 under set bits. Each row of the target has
// guard pixels after it that must stay as they were, and every buffer ends where the block
// does, so that a read or write past it shows under the address sanitizer.
TEST(GdiRows, MaskedPairMatchesFormula) {
  struct Colours {
    Pixel on, off;
  } colours[] = {
      {0xFFFFFFu, 0u},             // white and black: the clear-bit copy
      {0xFFFFFFFFu, 0u},           // every bit of the set pixels
      {0x00A5C3E1u, 0x005A3C1Eu},  // two colours
      {0u, 0xFFFFFFu},             // the other way round
      {0x81FFFFFFu, 0x7F000001u},  // top bytes set
  };
  const int widths[] = {0,  1,  5,  7,  8,  9,  15, 16,  31,  32,  33,  40,
                        63, 64, 65, 72, 95, 96, 97, 127, 128, 129, 160, 199};
  const int starts[] = {0, 1, 3, 4, 7, 8, 13, 64 + 5};
  constexpr int kRows = 3, kGuard = 3;
  const int before = VectorBytes();
  for (int vector : Widths()) {
    ASSERT_TRUE(SetVectorBytes(vector));
    Lcg rng(20261224u + unsigned(vector));
    for (const Colours& c : colours) {
      for (int mx : starts) {
        for (int w : widths) {
          SCOPED_TRACE(testing::Message()
                       << "vector " << vector << " on " << std::hex << c.on << " off " << c.off
                       << std::dec << " mx " << mx << " w " << w);
          const int maskPitch = (mx + w + 7) / 8 + rng.Below(2);
          const int dPitch = w + kGuard, sPitch = w + rng.Below(3);
          std::vector<std::uint8_t> mask = RunMask(std::size_t(maskPitch) * kRows, rng);
          mask.resize(std::size_t(maskPitch) * (kRows - 1) + std::size_t(mx + w + 7) / 8);
          std::vector<Pixel> d(std::size_t(dPitch) * kRows);
          std::vector<Pixel> s(std::size_t(sPitch) * (kRows - 1) + std::size_t(w));
          for (Pixel& p : d) p = rng.Next() ^ (rng.Next() << 24);
          for (Pixel& p : s) p = rng.Below(4) == 0 ? 0u : rng.Next() ^ (rng.Next() << 24);
          std::vector<Pixel> want = d;
          for (int y = 0; y < kRows; ++y) {
            for (int i = 0; i < w; ++i) {
              const int bit = mx + i;
              const bool set = (mask[std::size_t(y * maskPitch + bit / 8)] >> (7 - bit % 8)) & 1;
              Pixel& t = want[std::size_t(y * dPitch + i)];
              t = (t & (set ? c.on : c.off)) | s[std::size_t(y * sPitch + i)];
            }
          }
          PairBlock block;
          block.d = d.data();
          block.dPitch = dPitch;
          block.mask = mask.data();
          block.maskPitch = maskPitch;
          block.mx = mx;
          block.s = s.data();
          block.sPitch = sPitch;
          block.w = w;
          block.h = kRows;
          block.on = c.on;
          block.off = c.off;
          Rows().maskedPair(block);
          for (std::size_t k = 0; k < d.size(); ++k)
            ASSERT_EQ(d[k], want[k]) << "row " << k / dPitch << " pixel " << k % dPitch;
        }
      }
    }
  }
  SetVectorBytes(before);
}

// The colour operations through BitBlt against the one-pixel-at-a-time evaluator at every row
// length from 1 to past four vectors of either width, so that each part of the row loops (four
// vectors a turn, one, the last few pixels) runs, for whole blocks (a solid brush or none) and
// row by row (a pattern brush).
TEST(GdiRows, ColourOperationsMatchReferenceAtEveryLength) {
  const DWORD rops[] = {
      SRCCOPY,   SRCAND,     SRCPAINT,  SRCINVERT, MERGECOPY, ROP_SRC_OR_NOT_PAT, PATCOPY,
      PATINVERT, NOTSRCCOPY, DSTINVERT, BLACKNESS, WHITENESS, ROP_DST_AND_NOT_SRC};
  const int before = VectorBytes();
  for (int vector : Widths()) {
    ASSERT_TRUE(SetVectorBytes(vector));
    Lcg rng(77u + unsigned(vector));
    Surface src(80, 3, false), pat(8, 8, false);
    FillRandom(src.bm(), rng);
    FillRandom(pat.bm(), rng);
    for (bool solid : {true, false}) {
      HBRUSH brush = solid ? CreateSolidBrush(RGB(90, 160, 240)) : CreatePatternBrush(&pat.bm());
      for (DWORD rop : rops) {
        for (int w = 1; w <= 70; ++w) {
          SCOPED_TRACE(testing::Message() << "vector " << vector << " rop " << std::hex << rop
                                          << std::dec << " solid " << solid << " w " << w);
          Surface a(76, 3, false), b(76, 3, false);
          FillRandom(a.bm(), rng);
          CopyPixels(a.bm(), b.bm());
          HBRUSH oa = SelectObject(a.dc(), brush), ob = SelectObject(b.dc(), brush);
          const int x = w % 5, sx = w % 7;
          ASSERT_EQ(BitBlt(a.dc(), x, 0, w, 3, src.dc(), sx, 0, rop), TRUE);
          ASSERT_EQ(BitBltGeneric(b.dc(), x, 0, w, 3, src.dc(), sx, 0, rop), TRUE);
          ASSERT_TRUE(SamePixels(a.bm(), b.bm()));
          SelectObject(a.dc(), oa);
          SelectObject(b.dc(), ob);
        }
      }
      DeleteObject(brush);
    }
  }
  SetVectorBytes(before);
}

// A colour picture onto a monochrome one (set bits where the source is its background colour)
// at every target bit position and row length to past eight bytes, against the reference
// evaluator; the source is mostly its background colour and one other, so that every bit
// position is set and clear.
TEST(GdiRows, ColourToMonochromeAtEveryLength) {
  const int before = VectorBytes();
  for (int vector : Widths()) {
    ASSERT_TRUE(SetVectorBytes(vector));
    Lcg rng(5u + unsigned(vector));
    Surface src(90, 2, false);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 90; ++x)
        src.bm().Set(x, y, rng.Below(3) == 0 ? 0x123456u : rng.Below(2) ? 0xABCDEFu : 0u);
    SetBkColor(src.dc(), RGB(0xAB, 0xCD, 0xEF));
    for (DWORD rop : {SRCCOPY, SRCAND}) {
      for (int x = 0; x < 8; ++x) {
        for (int w = 1; w <= 70; ++w) {
          SCOPED_TRACE(testing::Message() << "vector " << vector << " rop " << std::hex << rop
                                          << std::dec << " x " << x << " w " << w);
          Surface a(80, 2, true), b(80, 2, true);
          FillRandom(a.bm(), rng);
          CopyPixels(a.bm(), b.bm());
          ASSERT_EQ(BitBlt(a.dc(), x, 0, w, 2, src.dc(), w % 9, 0, rop), TRUE);
          ASSERT_EQ(BitBltGeneric(b.dc(), x, 0, w, 2, src.dc(), w % 9, 0, rop), TRUE);
          ASSERT_TRUE(SamePixels(a.bm(), b.bm()));
        }
      }
    }
  }
  SetVectorBytes(before);
}

}  // namespace
}  // namespace fp::gdi::test
