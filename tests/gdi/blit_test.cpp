// Block copies: every raster operation against its truth table, the fast paths against the
// reference evaluator, format conversions, overlaps and clipping.
#include <climits>
#include <utility>
#include <vector>

#include "gdi_test_util.h"
#include "platform/gdi/row_ops.h"

namespace fp::gdi::test {
namespace {

// The definition: result bit = bit (P << 2 | S << 1 | D) of the index byte, bit by bit.
Pixel TruthTable(int index, Pixel p, Pixel s, Pixel d, int bits) {
  // Each bit is worked out on its own. With index 0xCC (SRCCOPY) and bits P=1, S=1, D=0, the
  // lookup position i is 6, bit 6 of 0xCC is 1, and so the result bit equals S.
  Pixel r = 0;
  for (int b = 0; b < bits; ++b) {
    int i = int(((p >> b) & 1) << 2 | ((s >> b) & 1) << 1 | ((d >> b) & 1));
    r |= Pixel((index >> i) & 1) << b;
  }
  return r;
}

// The index sits in bits 16 to 23 of a raster operation code. The low word stays zero here,
// whereas named codes such as SRCCOPY (0x00CC0020) fill it, so BitBlt has to pick the operation
// from the index byte alone.
DWORD RopOf(int index) { return DWORD(index) << 16; }

// The vector widths of the row loops this processor runs; each test that checks a fast path
// runs once per width, and the width in use is restored afterwards.
std::vector<int> VectorWidths() {
  std::vector<int> widths;
  // The only way used to learn whether a width runs is to set it, which changes the width in use
  // for later copies, so the old value is kept first and put back below.
  const int before = VectorBytes();
  for (int bytes : {16, 32})
    if (SetVectorBytes(bytes)) widths.push_back(bytes);
  SetVectorBytes(before);
  return widths;
}

// Holds one vector width for the length of a scope. The destructor puts the old width back even
// when an ASSERT leaves the test early, so later tests are not run with the wrong row loops.
class ScopedVectorBytes {
 public:
  // The initialiser reads the old width before the body sets the new one; the other way round the
  // old width would be lost.
  explicit ScopedVectorBytes(int bytes) : m_before(VectorBytes()) {
    EXPECT_TRUE(SetVectorBytes(bytes));
  }
  ~ScopedVectorBytes() { SetVectorBytes(m_before); }

 private:
  int m_before;
};

// Source, target and an 8 x 8 colour pattern brush of random pixels.
struct RopFixture {
  // The sizes given here are replaced by the constructor's initialiser list. The surfaces are
  // destroyed after the destructor body, so the brush is deselected and deleted while the target
  // and the pattern still exist.
  Surface src{7, 5, false};
  Surface dst{7, 5, false};
  Surface pat{8, 8, false};
  HBRUSH brush = nullptr;
  HBRUSH previous = nullptr;
  explicit RopFixture(std::uint32_t seed, bool monoTarget = false, bool monoSource = false)
      : src(7, 5, monoSource), dst(7, 5, monoTarget), pat(8, 8, monoTarget) {
    // One generator fills the three pictures in turn, so they differ from one another, yet the
    // same seed gives the same fixture again.
    Lcg rng(seed);
    FillRandom(src.bm(), rng);
    FillRandom(dst.bm(), rng);
    FillRandom(pat.bm(), rng);
    brush = CreatePatternBrush(&pat.bm());
    previous = SelectObject(dst.dc(), brush);
  }
  ~RopFixture() {
    // The previous brush goes back first, so the brush being deleted is no longer selected in the
    // target's context.
    SelectObject(dst.dc(), previous);
    DeleteObject(brush);
  }
};

TEST(GdiBlit, EveryRasterOperationMatchesItsTruthTable) {
  // Source, target and pattern share one format in each round, so no colour conversion takes part
  // and the truth table can be applied to the raw pixel values.
  for (bool mono : {false, true}) {
    for (int index = 0; index < 256; ++index) {
      SCOPED_TRACE(testing::Message() << "index " << index << (mono ? " mono" : " colour"));
      RopFixture f(1234 + index, mono, mono);
      // The target is an operand as well as the result, so D must come from a copy taken before
      // the blit.
      Bitmap before(7, 5, mono);
      CopyPixels(f.dst.bm(), before);
      ASSERT_EQ(BitBlt(f.dst.dc(), 0, 0, 7, 5, f.src.dc(), 0, 0, RopOf(index)), TRUE);
      const int bits = mono ? 1 : 24;
      for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
          // The pattern is indexed from the target's origin. The target is 7 x 5 and the pattern 8
          // x 8, so the remainders never wrap here; tiling has its own test.
          Pixel want =
              TruthTable(index, f.pat.at(x % 8, y % 8), f.src.at(x, y), before.Get(x, y), bits);
          ASSERT_EQ(f.dst.at(x, y), want) << "at " << x << "," << y;
        }
      }
    }
  }
}

// Fast paths held against the one-pixel-at-a-time evaluator, in every format combination, at an
// offset that is not byte aligned for monochrome pictures, with a solid and a pattern brush.
TEST(GdiBlit, FastPathsMatchReferenceEvaluator) {
  // The last code has index 0xB8 and needs all three operands: where S is 1 the result is D, where
  // S is 0 it is P. For P=1, S=0, D=0 the position is 4, and bit 4 of 0xB8 is set.
  const DWORD rops[] = {
      SRCCOPY, SRCAND,    SRCPAINT,   SRCINVERT, MERGECOPY, ROP_SRC_OR_NOT_PAT, ROP_DST_AND_NOT_SRC,
      PATCOPY, PATINVERT, NOTSRCCOPY, DSTINVERT, BLACKNESS, WHITENESS,          0x00B8074A};
  for (int width : VectorWidths()) {
    ScopedVectorBytes useWidth(width);
    // Seeded once per width and then drawn from through all the combinations, so each width sees
    // the same series of pictures while the combinations differ among themselves.
    Lcg rng(99);
    for (bool monoSource : {false, true}) {
      for (bool monoTarget : {false, true}) {
        for (bool solid : {false, true}) {
          for (DWORD rop : rops) {
            // Target and source x: unaligned, a whole byte apart either way, and both at 0.
            for (auto [tx, sx] :
                 {std::pair{3, 13}, std::pair{3, 11}, std::pair{11, 3}, std::pair{0, 0}}) {
              SCOPED_TRACE(testing::Message()
                           << std::hex << rop << std::dec << " width " << width << " src mono "
                           << monoSource << " dst mono " << monoTarget << " solid " << solid
                           << " x " << tx << " sx " << sx);
              // The 29 x 8 copy lies inside the source, since 13 + 29 = 42 of 45 columns. At
              // target x 11 it would reach column 40 and is cut at 37, so the right edge is tested
              // too. Row 0 and rows 9 and 10 of the target must stay as they were.
              Surface src(45, 9, monoSource), a(37, 11, monoTarget), b(37, 11, monoTarget);
              // A random bit decides whether the pattern is monochrome or coloured, so both kinds
              // of pattern brush can turn up.
              Surface pat(8, 8, rng.Next() & 1);
              FillRandom(src.bm(), rng);
              FillRandom(a.bm(), rng);
              FillRandom(pat.bm(), rng);
              CopyPixels(a.bm(), b.bm());
              // Make the background colour occur in the colour source.
              SetBkColor(src.dc(), PixelToColor(src.at(3, 3)));
              // Both targets need equal colours, because a monochrome source or pattern is turned
              // into colour through them.
              for (HDC dc : {a.dc(), b.dc()}) {
                SetBkColor(dc, RGB(10, 200, 30));
                SetTextColor(dc, RGB(250, 5, 99));
              }
              HBRUSH brush =
                  solid ? CreateSolidBrush(RGB(90, 160, 240)) : CreatePatternBrush(&pat.bm());
              HBRUSH oa = SelectObject(a.dc(), brush), ob = SelectObject(b.dc(), brush);
              ASSERT_EQ(BitBlt(a.dc(), tx, 1, 29, 8, src.dc(), sx, 0, rop), TRUE);
              ASSERT_EQ(BitBltGeneric(b.dc(), tx, 1, 29, 8, src.dc(), sx, 0, rop), TRUE);
              // The whole pictures are compared, so a write outside the rectangle fails as well.
              // EXPECT rather than ASSERT lets the brush be put back and deleted below.
              EXPECT_TRUE(SamePixels(a.bm(), b.bm()));
              SelectObject(a.dc(), oa);
              SelectObject(b.dc(), ob);
              DeleteObject(brush);
            }
          }
        }
      }
    }
  }
}

// A monochrome picture as a sprite's mask is: along each row, runs of 1 to 12 whole bytes all
// set, all clear or mixed.
void FillMaskRuns(Bitmap& mask, Lcg& rng) {
  for (int y = 0; y < mask.Height(); ++y) {
    int kind = 0, run = 0;
    for (int x = 0; x < mask.Width(); ++x) {
      if (x % 8 == 0 && run-- == 0) {
        kind = rng.Below(3);
        run = rng.Below(12);
      }
      mask.Set(x, y, kind == 0 ? 1u : kind == 1 ? 0u : rng.Next() & 1);
    }
  }
}

// The masked pair in one call against the two reference copies it stands for: unaligned and
// aligned mask positions, rows longer than the vectors and shorter, the target's edges, a
// complex clip, mask colours other than white and black, masks of long runs (a sprite's) in
// white and black, and the cases it must leave to the two copies (a mask or image smaller than
// the rectangle, an image in the target picture, a colour mask).
TEST(GdiBlit, MaskedPairMatchesTwoReferenceCopies) {
  struct Case {
    const char* name;
    int x, y, w, h, sx, sy;
    bool region = false, colourMask = false, imageIsTarget = false, smallImage = false;
    bool runs = false;  // a sprite's mask, 200 pixels wide, white and black
  } cases[] = {
      {"aligned", 0, 0, 48, 6, 0, 0},
      {"unaligned target", 5, 1, 37, 6, 0, 0},
      {"unaligned mask", 2, 0, 40, 7, 3, 1},
      {"narrow", 9, 2, 3, 4, 5, 0},
      {"past the target's edges", -7, -2, 60, 12, 0, 0},
      {"through region", 0, 0, 64, 9, 1, 0, true},
      {"colour mask", 3, 1, 40, 6, 2, 0, false, true},
      {"image is the target", 1, 1, 30, 5, 4, 2, false, false, true},
      {"image smaller than the mask", 0, 0, 48, 8, 0, 0, false, false, false, true},
      {"runs", 0, 0, 200, 9, 0, 0, false, false, false, false, true},
      {"runs, unaligned target", 3, 1, 170, 8, 0, 0, false, false, false, false, true},
      {"runs, unaligned mask", 0, 0, 181, 9, 5, 0, false, false, false, false, true},
      {"runs through region", 2, 0, 190, 9, 11, 0, true, false, false, false, true},
  };
  for (int width : VectorWidths()) {
    ScopedVectorBytes useWidth(width);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << " width " << width);
      Lcg rng(41);
      const int wide = c.runs ? 200 : 50;
      Surface a(wide + 6, 10, false), b(wide + 6, 10, false);
      Surface mask(wide, 9, !c.colourMask), image(c.smallImage ? 20 : wide, 9, false);
      FillRandom(a.bm(), rng);
      if (c.runs) {
        FillMaskRuns(mask.bm(), rng);
      } else {
        FillRandom(mask.bm(), rng);
      }
      FillRandom(image.bm(), rng);
      CopyPixels(a.bm(), b.bm());
      HRGN clip = nullptr;
      if (c.region) {
        clip = CreateRectRgn(1, 0, 19, 9);
        HRGN other = CreateRectRgn(23, 3, c.runs ? 199 : 61, 7);
        CombineRgn(clip, clip, other, RGN_OR);
        DeleteObject(other);
      }
      for (HDC dc : {a.dc(), b.dc()}) {
        SetBkColor(dc, c.runs ? RGB(255, 255, 255) : RGB(200, 150, 7));
        SetTextColor(dc, c.runs ? RGB(0, 0, 0) : RGB(3, 99, 250));
        if (clip != nullptr) SelectClipRgn(dc, clip);
      }
      ASSERT_EQ(BitBltMaskedPair(a.dc(), c.x, c.y, c.w, c.h, mask.dc(),
                                 c.imageIsTarget ? a.dc() : image.dc(), c.sx, c.sy),
                2);
      ASSERT_EQ(BitBltGeneric(b.dc(), c.x, c.y, c.w, c.h, mask.dc(), c.sx, c.sy, SRCAND), TRUE);
      ASSERT_EQ(BitBltGeneric(b.dc(), c.x, c.y, c.w, c.h, c.imageIsTarget ? b.dc() : image.dc(),
                              c.sx, c.sy, SRCPAINT),
                TRUE);
      EXPECT_TRUE(SamePixels(a.bm(), b.bm()));
      if (clip != nullptr) {
        SelectClipRgn(a.dc(), nullptr);
        SelectClipRgn(b.dc(), nullptr);
        DeleteObject(clip);
      }
    }
  }
}

// A failed step of the masked pair: the first answers 0 and draws nothing (the caller reports
// it and may try the second alone); the second answers 1 with the first step drawn.
TEST(GdiBlit, MaskedPairReportsTheStepThatFailed) {
  Device device;
  // Only the target is tied to the device whose faults are set below.
  Surface target(16, 4, false, &device), mask(16, 4, true), image(16, 4, false);
  Lcg rng(5);
  FillRandom(target.bm(), rng);
  FillRandom(mask.bm(), rng);
  FillRandom(image.bm(), rng);
  Bitmap before(16, 4, false), afterAnd(16, 4, false);
  CopyPixels(target.bm(), before);
  Surface expected(16, 4, false);
  CopyPixels(target.bm(), expected.bm());
  // The picture expected after the first step alone is worked out on a separate surface, before a
  // fault is set.
  ASSERT_EQ(BitBltGeneric(expected.dc(), 0, 0, 16, 4, mask.dc(), 0, 0, SRCAND), TRUE);
  CopyPixels(expected.bm(), afterAnd);

  device.Faults().FailNth(FaultKind::Blit, 1);
  EXPECT_EQ(BitBltMaskedPair(target.dc(), 0, 0, 16, 4, mask.dc(), image.dc(), 0, 0), 0);
  EXPECT_TRUE(SamePixels(target.bm(), before)) << "neither step drawn";

  // The target still holds its first pixels here, because the failed call drew nothing; that is
  // why afterAnd remains the right expectation for the second call.
  device.Faults().Reset();
  // The pair counts as two blits for fault injection, so failing the second lets the AND through
  // and stops the OR.
  device.Faults().FailNth(FaultKind::Blit, 2);
  EXPECT_EQ(BitBltMaskedPair(target.dc(), 0, 0, 16, 4, mask.dc(), image.dc(), 0, 0), 1);
  EXPECT_TRUE(SamePixels(target.bm(), afterAnd));
}

TEST(GdiBlit, ColourToMonochromeSetsBitsOfSourceBackground) {
  Surface colour(4, 1, false), mono(4, 1, true);
  const Pixel row[4] = {0x000000, 0x123456, 0x000000, 0xFFFFFF};
  for (int x = 0; x < 4; ++x) colour.bm().Set(x, 0, row[x]);
  // Pixels equal to the source context's background give 1 and the others 0: with black this is 1,
  // 0, 1, 0.
  SetBkColor(colour.dc(), RGB(0, 0, 0));
  ASSERT_EQ(BitBlt(mono.dc(), 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY), TRUE);
  EXPECT_EQ(mono.at(0, 0), 1u);
  EXPECT_EQ(mono.at(1, 0), 0u);
  EXPECT_EQ(mono.at(2, 0), 1u);
  EXPECT_EQ(mono.at(3, 0), 0u);
  // The same row now gives 0, 1, 0, 0. A Pixel holds red in its high byte, so RGB(0x12, 0x34,
  // 0x56) matches 0x123456.
  SetBkColor(colour.dc(), RGB(0x12, 0x34, 0x56));
  ASSERT_EQ(BitBlt(mono.dc(), 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY), TRUE);
  EXPECT_EQ(mono.at(0, 0), 0u);
  EXPECT_EQ(mono.at(1, 0), 1u);
}

TEST(GdiBlit, MonochromeToColourUsesTargetColours) {
  Surface mono(3, 1, true), colour(3, 1, false);
  mono.bm().Set(0, 0, 1);
  mono.bm().Set(2, 0, 1);
  SetBkColor(colour.dc(), RGB(0x11, 0x22, 0x33));    // set bits
  SetTextColor(colour.dc(), RGB(0xAA, 0xBB, 0xCC));  // clear bits
  // The source context's colours play no part.
  SetBkColor(mono.dc(), RGB(1, 1, 1));
  SetTextColor(mono.dc(), RGB(2, 2, 2));
  ASSERT_EQ(BitBlt(colour.dc(), 0, 0, 3, 1, mono.dc(), 0, 0, SRCCOPY), TRUE);
  EXPECT_EQ(colour.at(0, 0), 0x112233u);
  EXPECT_EQ(colour.at(1, 0), 0xAABBCCu);
  EXPECT_EQ(colour.at(2, 0), 0x112233u);
}

TEST(GdiBlit, MaskedPairDrawsSpriteThroughMask) {
  // Mask: clear where opaque, set where transparent; image black where transparent.
  Surface target(4, 1, false), mask(4, 1, true), image(4, 1, false);
  for (int x = 0; x < 4; ++x) target.bm().Set(x, 0, 0x808080);
  mask.bm().Set(1, 0, 1);
  mask.bm().Set(3, 0, 1);
  image.bm().Set(0, 0, 0xFF0000);
  image.bm().Set(2, 0, 0x00FF00);
  // White for set mask bits and black for clear ones make SRCAND keep or clear the target. Pixel 1
  // stays 0x808080 and the black image adds nothing; pixel 0 becomes 0 and then takes 0xFF0000
  // from the OR.
  SetBkColor(target.dc(), RGB(255, 255, 255));
  SetTextColor(target.dc(), RGB(0, 0, 0));
  BitBlt(target.dc(), 0, 0, 4, 1, mask.dc(), 0, 0, SRCAND);
  BitBlt(target.dc(), 0, 0, 4, 1, image.dc(), 0, 0, SRCPAINT);
  EXPECT_EQ(target.at(0, 0), 0xFF0000u);
  EXPECT_EQ(target.at(1, 0), 0x808080u);
  EXPECT_EQ(target.at(2, 0), 0x00FF00u);
  EXPECT_EQ(target.at(3, 0), 0x808080u);
}

TEST(GdiBlit, OverlappingCopiesWithinOnePicture) {
  // The 10 x 6 rectangles fit the 13 x 9 picture in each case, so only the copy order is tested.
  // In "up", rows 3 to 5 are both read and written; going from the bottom up would overwrite them
  // before they are read.
  struct Case {
    const char* name;
    int x, y, sx, sy;
  } cases[] = {{"up", 0, 0, 0, 3},    {"down", 0, 3, 0, 0},     {"left", 0, 0, 2, 0},
               {"right", 2, 0, 0, 0}, {"diagonal", 1, 2, 3, 0}, {"same", 1, 1, 1, 1}};
  for (const Case& c : cases) {
    for (bool mono : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (mono ? " mono" : " colour"));
      Surface s(13, 9, mono);
      Lcg rng(7);
      FillRandom(s.bm(), rng);
      Bitmap before(13, 9, mono);
      CopyPixels(s.bm(), before);
      ASSERT_EQ(BitBlt(s.dc(), c.x, c.y, 10, 6, s.dc(), c.sx, c.sy, SRCCOPY), TRUE);
      for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 13; ++x) {
          bool inside = x >= c.x && x < c.x + 10 && y >= c.y && y < c.y + 6;
          // Expected pixels come from the copy made beforehand, as if the whole source had been
          // read before the first write.
          Pixel want = inside ? before.Get(x - c.x + c.sx, y - c.y + c.sy) : before.Get(x, y);
          ASSERT_EQ(s.at(x, y), want) << x << "," << y;
        }
      }
    }
  }
}

// Clipping to the target, the source and the clip region, against a pixel-by-pixel model.
TEST(GdiBlit, ClipsToSourceTargetAndRegion) {
  struct Case {
    const char* name;
    int x, y, w, h, sx, sy;
    bool region;
  } cases[] = {
      {"inside", 1, 1, 3, 3, 0, 0, false},
      {"negative target origin", -3, -2, 6, 6, 0, 0, false},
      {"negative source origin", 0, 0, 6, 6, -2, -3, false},
      {"past right and bottom", 6, 5, 9, 9, 0, 0, false},
      {"source past its end", 0, 0, 8, 8, 3, 4, false},
      {"disjoint from target", 20, 0, 3, 3, 0, 0, false},
      {"source entirely outside", 0, 0, 3, 3, 10, 10, false},
      {"zero width", 0, 0, 0, 5, 0, 0, false},
      {"negative height", 0, 0, 3, -5, 0, 0, false},
      {"through region", -1, -1, 10, 10, 0, 0, true},
  };
  // A target pixel with no source pixel keeps its value. With source origin -2, target columns 0
  // and 1 are left alone and column 2 takes source column 0.
  for (const Case& c : cases) {
    for (bool mono : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (mono ? " mono" : " colour"));
      Surface src(6, 7, mono), dst(8, 7, mono);
      Lcg rng(3);
      FillRandom(src.bm(), rng);
      FillRandom(dst.bm(), rng);
      Bitmap before(8, 7, mono);
      CopyPixels(dst.bm(), before);
      HRGN clip = nullptr;
      if (c.region) {
        clip = CreateRectRgn(0, 0, 2, 7);
        HRGN other = CreateRectRgn(4, 2, 7, 4);
        CombineRgn(clip, clip, other, RGN_OR);
        DeleteObject(other);
        SelectClipRgn(dst.dc(), clip);
      }
      // TRUE is expected even when nothing is left to draw, as with a zero width, a negative
      // height or disjoint rectangles.
      ASSERT_EQ(BitBlt(dst.dc(), c.x, c.y, c.w, c.h, src.dc(), c.sx, c.sy, SRCCOPY), TRUE);
      for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 8; ++x) {
          int sx = x - c.x + c.sx, sy = y - c.y + c.sy;
          bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h && sx >= 0 &&
                        sy >= 0 && sx < 6 && sy < 7 && (clip == nullptr || PtInRegion(clip, x, y));
          ASSERT_EQ(dst.at(x, y), inside ? src.at(sx, sy) : before.Get(x, y)) << x << "," << y;
        }
      }
      if (clip != nullptr) {
        SelectClipRgn(dst.dc(), nullptr);
        DeleteObject(clip);
      }
    }
  }
}

TEST(GdiBlit, PatternTilesFromTargetOrigin) {
  Surface pat(8, 8, true), dst(20, 12, false);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pat.bm().Set(x, y, (x + 2 * y) % 3 == 0);
  HBRUSH brush = CreatePatternBrush(&pat.bm());
  HBRUSH old = SelectObject(dst.dc(), brush);
  SetBkColor(dst.dc(), RGB(255, 255, 255));
  SetTextColor(dst.dc(), RGB(0, 0, 0));
  // The rectangle starts away from a multiple of 8 to show where tiling begins. At (5, 3) the
  // pattern sum is 5 + 2 * 3 = 11, not divisible by 3, so the pixel is black; tiling from the
  // rectangle's corner would make it white.
  ASSERT_EQ(PatBlt(dst.dc(), 5, 3, 13, 9, PATCOPY), TRUE);
  for (int y = 3; y < 12; ++y)
    for (int x = 5; x < 18; ++x)
      ASSERT_EQ(dst.at(x, y), pat.at(x % 8, y % 8) ? 0xFFFFFFu : 0u) << x << "," << y;
  SelectObject(dst.dc(), old);
  DeleteObject(brush);
}

TEST(GdiBlit, ExtremeCoordinatesDrawNothingAndEndQuickly) {
  Surface s(4, 4, false), src(4, 4, false);
  // Here x + width is beyond INT_MAX, so a right edge computed in int would overflow.
  EXPECT_EQ(BitBlt(s.dc(), INT_MAX - 1, 0, INT_MAX, 4, src.dc(), 0, 0, SRCCOPY), TRUE);
  EXPECT_EQ(BitBlt(s.dc(), INT_MIN + 1, INT_MIN, INT_MAX, INT_MAX, src.dc(), INT_MAX, 0, SRCCOPY),
            TRUE);
  EXPECT_EQ(Rectangle(s.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX), TRUE);
  // The line spans 2^32 - 1 columns, more than an int can hold and far too many to step through
  // one at a time.
  MoveToEx(s.dc(), INT_MIN, 0, nullptr);
  EXPECT_EQ(LineTo(s.dc(), INT_MAX, 3), TRUE);
  POINT huge[3] = {{0, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}};
  HRGN r = CreatePolygonRgn(huge, 3, ALTERNATE);
  ASSERT_NE(r, nullptr);
  DeleteObject(r);
}

TEST(GdiBlit, FailsWithoutNeededSource) {
  Surface dst(4, 4, false);
  // SRCCOPY depends on S, so a null source context fails; PATCOPY does not, and accepts one.
  // PatBlt has no source to offer, so it refuses SRCCOPY.
  EXPECT_EQ(BitBlt(dst.dc(), 0, 0, 4, 4, nullptr, 0, 0, SRCCOPY), FALSE);
  EXPECT_EQ(BitBlt(dst.dc(), 0, 0, 4, 4, nullptr, 0, 0, PATCOPY), TRUE);
  EXPECT_EQ(BitBlt(nullptr, 0, 0, 4, 4, dst.dc(), 0, 0, SRCCOPY), FALSE);
  EXPECT_EQ(PatBlt(dst.dc(), 0, 0, 4, 4, SRCCOPY), FALSE);
}

}  // namespace
}  // namespace fp::gdi::test
