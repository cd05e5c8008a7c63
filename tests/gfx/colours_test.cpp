// The conversion to display surfaces and the colour adaptation on the three display kinds:
// exact masks, the lift of dark colours, the scene palette, the 16-colour switches, dithering,
// the mask-failure countdown and refused headers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/colours.h"
#include "gfx/dib.h"
#include "gfx/get_ddb.h"
#include "gfx_test_support.h"

namespace fp {
namespace {

using test::Rgb;
using ::testing::HasSubstr;
using ::testing::Not;

// Owns the two bitmaps of one conversion and deletes them at the end of the scope, also when an
// ASSERT leaves the test early. The tests declare it after the Display, so the bitmaps go before
// the display does. Copying is deleted because two owners would delete the same bitmap twice.
struct Surfaces {
  gdi::Bitmap* image = nullptr;
  gdi::Bitmap* mask = nullptr;
  // Needed because declaring the copy constructor, even as deleted, takes away the implicit
  // default one.
  Surfaces() = default;
  Surfaces(const Surfaces&) = delete;
  ~Surfaces() {
    if (image) gdi::DeleteObject(image);
    if (mask) gdi::DeleteObject(mask);
  }
};

// Calls GetDDB directly and without a window, so no loader stands in between: a test sees the raw
// code in tb before anyone has turned it into a report.
bool Convert(test::TestEngine& t, test::Display& d, const std::vector<uint8_t>& dib, Surfaces& s,
             bool wantMask) {
  return GetDDB(t.e, nullptr, d.dc(), s.image, dib.data(), dib.size(), s.mask, wantMask);
}

// Packs a colour as 0xRRGGBB, the form in which Get returns the pixels of a colour surface.
gdi::Pixel Px(int r, int g, int b) { return gdi::Pixel((r << 16) | (g << 8) | b); }

// An 8-bit picture 5 x 1 using indices 0..4 of a table whose entry 0 is magenta and whose
// entries 1 and 4 are dark.
std::vector<uint8_t> MagentaPicture(uint32_t compression = 0) {
  const std::vector<Rgb> colours{{255, 0, 255}, {10, 5, 3}, {200, 100, 50}, {16, 0, 0}, {0, 0, 0}};
  // Both forms hold the indices 0 to 4. The plain row is padded from 5 to 8 bytes. In the
  // run-length form 0, 5 announces five literal indices, the 0 after them pads the odd count to an
  // even one, and 0, 1 ends the bitmap.
  const std::vector<uint8_t> pixels = compression == 0
                                          ? std::vector<uint8_t>{0, 1, 2, 3, 4, 0, 0, 0}
                                          : std::vector<uint8_t>{0, 5, 0, 1, 2, 3, 4, 0, 0, 1};
  return test::MakeDib(5, 1, 8, compression, colours, pixels);
}

TEST(TrueColour, MaskIsSetExactlyWhereIndexZeroWasUsedAndDarkColoursAreLifted) {
  // Plain and run-length data must give the same surface, mask and engine colours.
  for (uint32_t compression : {0u, 1u}) {
    SCOPED_TRACE(compression);
    test::Display d;
    test::TestEngine t;
    Surfaces s;
    ASSERT_TRUE(Convert(t, d, MagentaPicture(compression), s, true)) << t.LastError();
    EXPECT_EQ(s.image->Get(0, 0), Px(0, 0, 0)) << "index 0 is drawn black";
    EXPECT_EQ(s.image->Get(1, 0), Px(16, 16, 16));
    EXPECT_EQ(s.image->Get(2, 0), Px(200, 100, 50));
    EXPECT_EQ(s.image->Get(3, 0), Px(16, 0, 0)) << "not below 16 in every channel";
    EXPECT_EQ(s.image->Get(4, 0), Px(16, 16, 16)) << "opaque black is lifted";
    ASSERT_NE(s.mask, nullptr);
    EXPECT_TRUE(s.mask->IsMono());
    for (int x = 0; x < 5; ++x) EXPECT_EQ(s.mask->Get(x, 0), x == 0 ? 1u : 0u) << x;
    // The conversion changes the engine's drawing colours too, and not just the surfaces.
    EXPECT_EQ(t.e.draw.BlankColour, gdi::RGB(16, 16, 16));
    EXPECT_EQ(t.e.draw.BackgroundColour, gdi::RGB(16, 16, 16));
    EXPECT_EQ(t.e.draw.BorderColour, gdi::RGB(16, 16, 16));
    EXPECT_EQ(t.e.view.tb, 0);
  }
}

TEST(TrueColour, WithoutAMaskNothingIsLiftedAndTheScriptsBackgroundStays) {
  test::Display d;
  test::TestEngine t;
  // With PlainBackground set the conversion must leave the background at (1, 2, 3), although it
  // still sets BlankColour.
  t.e.draw.PlainBackground = true;
  t.e.draw.BackgroundColour = gdi::RGB(1, 2, 3);
  Surfaces s;
  ASSERT_TRUE(Convert(t, d, MagentaPicture(), s, false));
  // The lift serves to keep opaque dark pixels apart from transparent black. Without a mask there
  // is nothing to keep apart, so (10, 5, 3) and plain black stay as they are.
  EXPECT_EQ(s.image->Get(1, 0), Px(10, 5, 3));
  EXPECT_EQ(s.image->Get(4, 0), Px(0, 0, 0));
  EXPECT_EQ(s.mask, nullptr);
  EXPECT_EQ(t.e.draw.BackgroundColour, gdi::RGB(1, 2, 3));
  EXPECT_EQ(t.e.draw.BlankColour, gdi::RGB(16, 16, 16));
  EXPECT_GT(DeviceColourCount(t.e, d.dc()), 256);
}

TEST(Palette256, FirstPictureDecidesThePalette) {
  test::Display d(gdi::DeviceKind::Palette256);
  test::TestEngine t;
  Surfaces first, second;
  EXPECT_EQ(DeviceColourCount(t.e, d.dc()), 256);
  ASSERT_TRUE(Convert(t, d, MagentaPicture(), first, true));
  ASSERT_NE(t.e.gfx.ScenePalette, nullptr);
  const auto& entries = t.e.gfx.ScenePalette->Entries();
  ASSERT_EQ(entries.size(), 5u);
  // The palette is built from the changed table: the magenta of entry 0 has become black, and the
  // dark entries 1 and 4 have been lifted to 16.
  EXPECT_EQ(entries[0].peRed, 0);
  EXPECT_EQ(entries[0].peBlue, 0);
  EXPECT_EQ(entries[1].peRed, 16);
  EXPECT_EQ(entries[2].peGreen, 100);
  EXPECT_EQ(entries[4].peGreen, 16);
  EXPECT_EQ(t.e.draw.BlankColour, gdi::RGB(0, 0, 0));
  EXPECT_EQ(d.dc()->SelectedPalette(), t.e.gfx.ScenePalette) << "realised in the window context";

  // The pointer is kept to show that the second picture, which has a different table of two
  // colours, neither replaces the scene palette nor makes another one.
  gdi::Palette* palette = t.e.gfx.ScenePalette;
  ASSERT_TRUE(
      Convert(t, d, test::MakeDib(1, 1, 8, 0, {{0, 0, 0}, {1, 2, 3}}, {1, 0, 0, 0}), second, true));
  EXPECT_EQ(t.e.gfx.ScenePalette, palette) << "made once";
  // The first picture must still read back in its own colours after the second conversion.
  EXPECT_EQ(first.image->Get(2, 0), Px(200, 100, 50));
}

// A flat 16-colour picture 4 x 1 of a grey between two of the 16 colours.
std::vector<uint8_t> Grey16() {
  std::vector<Rgb> colours(16, Rgb{0, 0, 0});
  colours[1] = {176, 176, 176};
  colours[12] = {0, 0, 255};
  // Each 0x11 holds two pixels of index 1; the two zero bytes pad the row to four.
  return test::MakeDib(4, 1, 4, 0, colours, {0x11, 0x11, 0, 0});
}

// An 8-bit picture 4 x 1 of the same grey.
std::vector<uint8_t> Grey256() {
  return test::MakeDib(4, 1, 8, 0, {{0, 0, 0}, {176, 176, 176}, {255, 255, 255}}, {1, 1, 1, 1});
}

TEST(Sixteen, SwitchOnA256ColourDisplayTakesTheSystemColoursAndDithers8BitPictures) {
  test::Display d(gdi::DeviceKind::Palette256);
  test::TestEngine t;
  // The switches are names in t.env. This one makes a display of 256 colours behave as one of 16,
  // which is why DeviceColourCount must return 16 further down.
  t.env.insert("ZVTSS_16COL");
  Surfaces grey, flat;
  ASSERT_TRUE(Convert(t, d, Grey256(), grey, false)) << t.LastError();
  EXPECT_TRUE(t.e.gfx.SixteenColourMode);
  EXPECT_EQ(DeviceColourCount(t.e, d.dc()), 16);
  const auto& sys = d.device().SystemPalette();
  for (int i = 0; i < 16; ++i) {
    const gdi::PALETTEENTRY& p = sys[i < 8 ? i : 247 + (i - 8)];
    EXPECT_EQ(t.e.gfx.Colours16[i].red, p.peRed) << i;
    EXPECT_EQ(t.e.gfx.Colours16[i].green, p.peGreen) << i;
    EXPECT_EQ(t.e.gfx.Colours16[i].blue, p.peBlue) << i;
  }
  // Dithered: the grey comes out as a mix of two of the 16 colours.
  std::set<gdi::Pixel> seen;
  for (int x = 0; x < 4; ++x) seen.insert(grey.image->Get(x, 0));
  EXPECT_EQ(seen.size(), 2u);
  // A 16-colour picture is drawn without dithering: one colour.
  ASSERT_TRUE(Convert(t, d, Grey16(), flat, false));
  for (int x = 1; x < 4; ++x) EXPECT_EQ(flat.image->Get(x, 0), flat.image->Get(0, 0));
}

TEST(Sixteen, DitherSwitchDithers16ColourPicturesToo) {
  test::Display d(gdi::DeviceKind::Palette256);
  test::TestEngine t;
  // The picture is the one that stayed flat in the test before; the second switch alone must turn
  // it into a mix of two colours.
  t.env = {"ZVTSS_16COL", "ZVTSS_16DITH"};
  Surfaces flat;
  ASSERT_TRUE(Convert(t, d, Grey16(), flat, false));
  std::set<gdi::Pixel> seen;
  for (int x = 0; x < 4; ++x) seen.insert(flat.image->Get(x, 0));
  EXPECT_EQ(seen.size(), 2u);
}

TEST(Sixteen, RefusalSwitchKeepsSeparateMasksAndEntry12ButNeitherPaletteNorDithering) {
  test::Display d(gdi::DeviceKind::Palette256);
  test::TestEngine t;
  // The two flags part company here. SixteenColourDisplay stays true and goes with the separate
  // mask and the change of entry 12; SixteenColourMode is false, so the 16-colour palette and the
  // dithering are off.
  t.env = {"ZVTSS_16COL", "ZVTSS_N16COL"};
  Surfaces grey, pic;
  ASSERT_TRUE(Convert(t, d, Grey256(), grey, true));
  EXPECT_FALSE(t.e.gfx.SixteenColourMode);
  EXPECT_TRUE(t.e.gfx.SixteenColourDisplay);
  for (int x = 1; x < 4; ++x)
    EXPECT_EQ(grey.image->Get(x, 0), grey.image->Get(0, 0)) << "not dithered";
  // Grey256 has a table of three colours, and they become the scene palette unchanged in number.
  ASSERT_EQ(t.e.gfx.ScenePalette->Entries().size(), 3u) << "the picture's palette, not 16 colours";

  // A 16-colour picture with an opaque black (index 3) and entry 12: the mask comes from the
  // copy, so the opaque black is drawn black but is not transparent, and entry 12 is dark blue.
  std::vector<Rgb> colours(16, Rgb{200, 200, 200});
  colours[0] = {255, 0, 255};
  colours[3] = {0, 0, 0};
  colours[12] = {0, 0, 255};
  // In 4-bit data the high half comes first: 0x03 gives the indices 0 and 3, 0xC5 gives 12 and 5.
  // The four pixels are thus transparent, opaque black, entry 12 and grey.
  ASSERT_TRUE(Convert(t, d, test::MakeDib(4, 1, 4, 0, colours, {0x03, 0xC5, 0, 0}), pic, true));
  EXPECT_EQ(pic.mask->Get(0, 0), 1u);
  EXPECT_EQ(pic.mask->Get(1, 0), 0u) << "opaque black is not transparent";
  EXPECT_EQ(pic.mask->Get(2, 0), 0u);
  EXPECT_EQ(pic.image->Get(1, 0), Px(0, 0, 0)) << "no lift when the mask comes from a copy";

  // The table changes themselves: entry 12 of a 16-colour table, no lift.
  gdi::RGBQUAD table[16] = {};
  // The fields run blue, green, red, so entry 0 is magenta, entry 12 is pure blue and entry 3 is a
  // dark grey that the true-colour path would lift to 16.
  table[0] = {255, 0, 255, 0};
  table[12] = {255, 0, 0, 0};
  table[3] = {5, 5, 5, 0};
  // Works on the same engine as the conversions above, after they have set SixteenColourDisplay.
  ChangeColourTable(t.e, table, 16, true, true);
  EXPECT_EQ(table[0].rgbBlue, 0);
  // Pure blue is halved from 255 to 128, while the dark grey keeps its 5.
  EXPECT_EQ(table[12].rgbBlue, 128);
  EXPECT_EQ(table[12].rgbRed, 0);
  EXPECT_EQ(table[3].rgbRed, 5);
}

TEST(Sixteen, SixteenColourDeviceMasksFromTheCopyAndDithers) {
  test::Display d(gdi::DeviceKind::Colour16);
  test::TestEngine t;
  Surfaces s;
  // The runs are pairs of count and index: one pixel each of index 0, 1, 2 and 1, then 0, 1 for
  // the end. Index 0 is magenta and index 2 is black.
  const std::vector<uint8_t> dib = test::MakeDib(
      4, 1, 8, 1, {{255, 0, 255}, {159, 159, 159}, {0, 0, 0}}, {1, 0, 1, 1, 1, 2, 1, 1, 0, 1});
  ASSERT_TRUE(Convert(t, d, dib, s, true)) << t.LastError();
  EXPECT_TRUE(t.e.gfx.SixteenColourMode);
  EXPECT_EQ(s.mask->Get(0, 0), 1u);
  EXPECT_EQ(s.mask->Get(1, 0), 0u);
  EXPECT_EQ(s.mask->Get(2, 0), 0u) << "opaque black stays opaque";
  EXPECT_EQ(s.mask->Get(3, 0), 0u);
  // Pixels 0 and 2 are both drawn black, so the mask alone tells the transparent one from the
  // opaque one. A mask made from the finished picture would lose pixel 2.
  EXPECT_EQ(s.image->Get(0, 0), 0u);
  EXPECT_EQ(s.image->Get(2, 0), 0u);
}

TEST(Sixteen, TwoColourPictureIsNeverDithered) {
  test::TestEngine t;
  // The flags are set by hand, without a display, so that the rule is tested by itself: two
  // colours are refused even with both flags on, 16 colours need the mode and the dither switch,
  // and 256 colours need just the mode.
  t.e.gfx.SixteenColourMode = true;
  t.e.gfx.DitherSwitch = true;
  EXPECT_FALSE(ShouldDither(t.e.gfx, 2));
  EXPECT_TRUE(ShouldDither(t.e.gfx, 16));
  EXPECT_TRUE(ShouldDither(t.e.gfx, 256));
  t.e.gfx.DitherSwitch = false;
  EXPECT_FALSE(ShouldDither(t.e.gfx, 16));
  t.e.gfx.SixteenColourMode = false;
  EXPECT_FALSE(ShouldDither(t.e.gfx, 256));
}

// Dither16 on hand-worked rows (standard 16 colours: 7 is (128,128,128), 8 is (192,192,192)).
std::vector<int> DitherRow(test::TestEngine& t, const std::vector<Rgb>& colours,
                           const std::vector<uint8_t>& src, int width, int height) {
  // RGBQUAD runs blue, green, red, hence the reversed order of the fields.
  std::vector<gdi::RGBQUAD> table;
  for (const Rgb& c : colours) table.push_back(gdi::RGBQUAD{c.b, c.g, c.r, 0});
  // Output rows hold two pixels a byte and are padded to four bytes. The source rows are padded
  // the same way, so callers with more than one row must pad src themselves, as in {1, 1, 0, 0, 1,
  // 1, 0, 0} for a width of 2.
  const int stride = DIBStride(width, 4);
  // Filled with 0xFF so that a pixel Dither16 does not write reads as 15 and cannot pass for
  // black.
  std::vector<uint8_t> out(std::size_t(stride) * height, 0xFF);
  gdi::RGBQUAD outColours[16];
  EXPECT_TRUE(Dither16(t.e.gfx.Colours16, width, height, src.data(), table.data(),
                       int(table.size()), 8, out.data(), stride, outColours));
  std::vector<int> result;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t b = out[std::size_t(y) * stride + x / 2];
      result.push_back((x & 1) ? (b & 0x0F) : (b >> 4));
    }
  // Entry 0 of the output table is black whatever Colours16[0] holds; the tie test below sets that
  // one to white and still goes through this check.
  EXPECT_EQ(outColours[0].rgbRed, 0);
  EXPECT_EQ(outColours[15].rgbRed, 255);
  return result;
}

TEST(Dither16, ErrorIsCarriedRightAndDown) {
  test::TestEngine t;
  // 159 grey: 7 with +31 to spread; the right neighbour (172) turns to 8, the pixel below
  // (159 + 10 - 3 = 166) to 8, and its right neighbour (159 - 12 - 5 = 142) back to 7.
  const auto out = DitherRow(t, {{0, 0, 0}, {159, 159, 159}}, {1, 1, 0, 0, 1, 1, 0, 0}, 2, 2);
  // The rows are {7, 8} above {8, 7}. The middle between 128 and 192 is 160, so 159 and 142 go to
  // colour 7, while 172 and 166 go to colour 8.
  EXPECT_EQ(out, (std::vector<int>{7, 8, 8, 7}));
}

TEST(Dither16, ExactBlackIsIndexZeroAndDropsTheRowError) {
  test::TestEngine t;
  const auto out = DitherRow(t, {{0, 0, 0}, {159, 159, 159}}, {1, 0, 1, 0}, 3, 1);
  // The first pixel leaves an error of 159 - 128 = 31, of which 13 goes right. Carried on through
  // the black pixel, about 5 of that would reach the third one and push 159 past 160, the middle
  // between colours 7 and 8.
  EXPECT_EQ(out, (std::vector<int>{7, 0, 7})) << "without the drop the third pixel would be 8";
}

TEST(Dither16, LowestIndexWinsATieAndEntriesZeroAndOneAreNeverChosen) {
  test::TestEngine t;
  // White entries are far from (100, 0, 0), so the three set below are the only near ones.
  for (int i = 0; i < 16; ++i) t.e.gfx.Colours16[i] = {255, 255, 255};
  t.e.gfx.Colours16[1] = {100, 0, 0};  // exact, but never chosen
  // 110 and 90 are both 10 away from 100, which makes the tie that index 5 must win over index 9.
  t.e.gfx.Colours16[5] = {110, 0, 0};
  t.e.gfx.Colours16[9] = {90, 0, 0};
  const auto out = DitherRow(t, {{0, 0, 0}, {100, 0, 0}}, {1, 0, 0, 0}, 1, 1);
  EXPECT_EQ(out, (std::vector<int>{5}));
}

TEST(MaskFailure, CountdownFailsTheFourthMaskAndEveryLaterOne) {
  test::Display d;
  test::TestEngine t;
  // The countdown runs over conversions that ask for a mask: with 4, the first three succeed, and
  // from the fourth on they fail with code 36.
  t.e.gfx.maskFailureCountdown = 4;
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    Surfaces s;
    // Cleared in each round, so that a code left by an earlier round is not taken for this one's.
    t.e.view.tb = 0;
    const bool ok = Convert(t, d, MagentaPicture(), s, true);
    EXPECT_EQ(ok, i < 4);
    EXPECT_EQ(t.e.view.tb, i < 4 ? 0 : 36);
  }
  // Made after the countdown has run out, to show that it touches masks and not pictures.
  Surfaces plain;
  EXPECT_TRUE(Convert(t, d, MagentaPicture(), plain, false)) << "pictures without masks still load";
}

// On a 16-colour device the mask comes from a separate copy, and its failure has a code of its
// own, 31 instead of 36. A countdown of 1 fails the very first mask.
TEST(MaskFailure, SeparateCopyCaseRecords31) {
  test::Display d(gdi::DeviceKind::Colour16);
  test::TestEngine t;
  t.e.gfx.maskFailureCountdown = 1;
  Surfaces s;
  EXPECT_FALSE(Convert(t, d, MagentaPicture(), s, true));
  EXPECT_EQ(t.e.view.tb, 31);
}

TEST(Conversion, DrawingFailuresRecordTheirCodes) {
  // Each case makes the nth operation of one kind fail and names the code that must then stand in
  // tb. Every case gets a new display and engine, so no fault or code carries over.
  struct Case {
    gdi::FaultKind kind;
    int nth;
    int32_t code;
  } cases[] = {{gdi::FaultKind::DcCreate, 1, 12},
               {gdi::FaultKind::BitmapCreate, 1, 11},
               {gdi::FaultKind::DibDraw, 1, 71}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    test::Display d;
    test::TestEngine t;
    Surfaces s;
    d.device().Faults().FailNth(c.kind, c.nth);
    EXPECT_FALSE(Convert(t, d, MagentaPicture(), s, true));
    EXPECT_EQ(t.e.view.tb, c.code);
    EXPECT_TRUE(t.errors.empty()) << "the caller reports";
  }
}

TEST(Conversion, RunLengthErrorIsRecordedButTheConversionGoesOn) {
  test::Display d;
  test::TestEngine t;
  Surfaces s;
  ASSERT_TRUE(
      Convert(t, d, test::MakeDib(4, 1, 8, 1, {{0, 0, 0}, {9, 9, 200}}, {9, 1, 0, 1}), s, false));
  // The run asks for nine pixels in a row of four. The excess gives code -10, and the four pixels
  // that fit are still drawn.
  EXPECT_EQ(t.e.view.tb, -10);
  EXPECT_EQ(s.image->Get(3, 0), Px(9, 9, 200)) << "what was decoded is drawn";
}

struct BadHeader {
  const char* name;
  std::vector<uint8_t> dib;
  const char* text;
};

// Takes the picture by value, so the original stays whole, and writes value with its lowest byte
// first: 300 at offset 32 becomes 2C 01 00 00. Both 16-bit fields, planes at 12 and bit count at
// 14, need bytes = 2, or the field after them would be overwritten. The offset must lie inside the
// picture.
std::vector<uint8_t> Patched(std::vector<uint8_t> dib, std::size_t at, uint32_t value,
                             int bytes = 4) {
  for (int i = 0; i < bytes; ++i) dib[at + i] = uint8_t(value >> (8 * i));
  return dib;
}

TEST(Conversion, ImageSizeFieldDoesNotCutRunLengthData) {
  // The header's image size is copied along and not read: the stream is bounded by its block.
  const std::vector<uint8_t> runs{4, 1, 0, 0, 4, 2, 0, 1};  // bottom row index 1, top row index 2
  // Both settings must give the same picture, so neither decoder may take its end from the size
  // field.
  for (const OsKind os : {OsKind::Other, OsKind::WindowsNT}) {
    // The stream is 8 bytes long: the sizes from 0 to 6 fall short of it, 8 is exact and 1000
    // reaches past its end.
    for (const uint32_t sizeImage : {0u, 2u, 4u, 6u, 8u, 1000u}) {
      test::Display d;
      test::TestEngine t;
      t.e.app.osKind = os;  // the own decoder, or the device's
      Surfaces s;
      const auto dib = Patched(
          test::MakeDib(4, 2, 8, 1, {{0, 0, 0}, {9, 9, 200}, {200, 9, 9}}, runs), 20, sizeImage);
      ASSERT_TRUE(Convert(t, d, dib, s, false)) << sizeImage;
      EXPECT_EQ(t.e.view.tb, 0) << "biSizeImage " << sizeImage;
      for (int x = 0; x < 4; ++x) {
        // The stream starts with the bottom row, so its first run, index 1, appears at y = 1 and
        // the second, index 2, at y = 0.
        EXPECT_EQ(s.image->Get(x, 1), Px(9, 9, 200)) << "biSizeImage " << sizeImage << " x " << x;
        EXPECT_EQ(s.image->Get(x, 0), Px(200, 9, 9)) << "biSizeImage " << sizeImage << " x " << x;
      }
    }
  }
}

TEST(Conversion, LongStripsConvertWhateverTheirSide) {
  // The limit is the surface's size in bytes, not a side of 32767: a 64000 x 1 strip is 256 KB.
  struct Case {
    int32_t width, height;
    uint32_t compression;
  } cases[] = {{64000, 1, 0}, {1, 40000, 0}, {40000, 2, 1}, {32768, 1, 0}};
  for (const Case& c : cases) {
    test::Display d;
    test::TestEngine t;
    Surfaces s;
    std::vector<uint8_t> pixels;
    if (c.compression == 0) {
      // The rows are padded to four bytes, so the 1 x 40000 strip takes 4 * 40000 = 160000 bytes.
      // Filling the padding with 1 as well does no harm.
      pixels.assign(std::size_t(DIBStride(c.width, 8)) * std::size_t(c.height), 1);
    } else {
      for (int r = 0; r < c.height; ++r) {
        // The count of a run is one byte, so a row is cut into pieces of at most 250 pixels: 40000
        // pixels make 160 runs.
        for (int left = c.width; left > 0; left -= 250)
          pixels.insert(pixels.end(), {uint8_t(std::min(left, 250)), 1});
        // 0, 0 ends a row; the 0, 1 after the loop ends the bitmap.
        pixels.insert(pixels.end(), {0, 0});
      }
      pixels.insert(pixels.end(), {0, 1});
    }
    const auto dib =
        test::MakeDib(c.width, c.height, 8, c.compression, {{0, 0, 0}, {9, 9, 200}}, pixels);
    ASSERT_TRUE(Convert(t, d, dib, s, true))
        << c.width << " x " << c.height << ": " << t.LastError();
    EXPECT_EQ(t.e.view.tb, 0) << c.width << " x " << c.height;
    ASSERT_NE(s.image, nullptr);
    EXPECT_EQ(s.image->Width(), c.width);
    EXPECT_EQ(s.image->Height(), c.height);
    // The far corner is checked because a side cut down to a smaller number would leave it
    // undrawn.
    EXPECT_EQ(s.image->Get(c.width - 1, c.height - 1), Px(9, 9, 200))
        << c.width << " x " << c.height;
    ASSERT_NE(s.mask, nullptr);
    EXPECT_EQ(s.mask->Get(c.width - 1, c.height - 1), 0u) << "not transparent";
  }
}

std::vector<uint8_t> HugeRle() {
  // 100000 x 100000 pixels in a few hundred bytes of runs.
  std::vector<uint8_t> runs;
  // 100 runs of 255 cover 25500 pixels, so the claimed size must be refused before the stream
  // matters.
  for (int i = 0; i < 100; ++i) runs.insert(runs.end(), {255, 1});
  runs.insert(runs.end(), {0, 1});
  return test::MakeDib(100000, 100000, 8, 1, {{0, 0, 0}, {255, 255, 255}}, runs);
}

class RefusedHeaders : public ::testing::TestWithParam<BadHeader> {};

TEST_P(RefusedHeaders, AreReportedAndNothingIsMade) {
  const BadHeader& c = GetParam();
  test::Display d;
  test::TestEngine t;
  Surfaces s;
  std::unique_ptr<uint8_t[]> exact(new uint8_t[c.dib.size() + 1]);
  std::copy(c.dib.begin(), c.dib.end(), exact.get());
  EXPECT_FALSE(GetDDB(t.e, nullptr, d.dc(), s.image, exact.get(), c.dib.size(), s.mask, true));
  // True colour is the one refusal here that is shown at once. The others go through tb and
  // pictureFault, so the loader can add the path, and LastError must stay empty for them.
  if (std::string(c.name) == "trueColour") {
    EXPECT_THAT(t.LastError(), HasSubstr(c.text));  // reported at once, with its own text
  } else {
    // A fault of the picture: -78 and the words, for the loader to report with the file's path.
    EXPECT_EQ(t.LastError(), "") << "no drawing-system failure is shown";
    EXPECT_EQ(t.e.view.tb, -78);
    EXPECT_THAT(t.e.gfx.pictureFault, HasSubstr(c.text));
    EXPECT_THAT(t.e.gfx.pictureFault, Not(HasSubstr("Not actually API")));
  }
  EXPECT_EQ(s.image, nullptr);
  EXPECT_EQ(s.mask, nullptr);
}

// The sound picture from which most cases are made: a 40-byte header, two colours of four bytes
// and two rows of four pixels, 56 bytes in all.
const std::vector<uint8_t> kGood =
    test::MakeDib(4, 2, 8, 0, {{0, 0, 0}, {1, 1, 1}}, std::vector<uint8_t>(8, 1));

// Most cases change one field of kGood and leave the data alone, so the data no longer fits the
// header. 200 colours would need 800 bytes where 16 follow the header, and a width of 40 would
// need 2 * 40 = 80 pixel bytes where 8 are left. tooShort keeps 39 of the 40 header bytes.
INSTANTIATE_TEST_SUITE_P(
    Headers, RefusedHeaders,
    ::testing::Values(
        BadHeader{"tooShort", std::vector<uint8_t>(kGood.begin(), kGood.begin() + 39),
                  "shorter than its header"},
        BadHeader{"trueColour", Patched(Patched(kGood, 14, 24, 2), 32, 0),
                  "Unsupported true colour image"},
        BadHeader{"headerSize108", Patched(kGood, 0, 108), "header size"},
        BadHeader{"bitCount2", Patched(kGood, 14, 2, 2), "bits per pixel"},
        BadHeader{"planes", Patched(kGood, 12, 3, 2), "planes"},
        BadHeader{"widthZero", Patched(kGood, 4, 0), "width or height"},
        BadHeader{"widthNegative", Patched(kGood, 4, uint32_t(-4)), "width or height"},
        BadHeader{"heightZero", Patched(kGood, 8, 0), "width or height"},
        BadHeader{"coloursOver256", Patched(kGood, 32, 300), "colour count"},
        BadHeader{"coloursHuge", Patched(kGood, 32, 0x7FFFFFFF), "colour count"},
        BadHeader{"tableCut", Patched(kGood, 32, 200), "colour table cut short"},
        BadHeader{"pixelsCut", Patched(kGood, 4, 40), "pixel data cut short"},
        BadHeader{"heightHuge", Patched(kGood, 8, 0x7FFFFFFF), "too large"},
        BadHeader{"compressionUnknown", Patched(kGood, 16, 3), "compression"},
        BadHeader{"rle4For8Bit", Patched(kGood, 16, 2), "compression"},
        BadHeader{"rleTopDown", Patched(Patched(kGood, 16, 1), 8, uint32_t(-2)), "compression"},
        BadHeader{"huge100000", HugeRle(), "too large"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CreateDIBPalette, CopiesEveryEntryAndRefusesPicturesWithoutColours) {
  test::TestEngine t;
  gdi::BITMAPINFO info;
  info.bmiHeader.biBitCount = 4;
  // A count of 3 must win over the 16 colours that 4 bits allow.
  info.bmiHeader.biClrUsed = 3;
  // Blue 1, green 2, red 3. The fourth byte is 9 so that the check of peFlags shows it is not
  // copied along.
  info.bmiColors[2] = gdi::RGBQUAD{1, 2, 3, 9};
  gdi::Palette* p = nullptr;
  ASSERT_TRUE(CreateDIBPalette(t.e, &info, p));
  ASSERT_EQ(p->Entries().size(), 3u);
  EXPECT_EQ(p->Entries()[2].peRed, 3);
  EXPECT_EQ(p->Entries()[2].peBlue, 1);
  EXPECT_EQ(p->Entries()[2].peFlags, 0);
  // The caller owns the palette and has to delete it.
  gdi::DeleteObject(p);
  // At 24 bits with a colour count of 0 there is no table to copy, so the call must return false.
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biClrUsed = 0;
  EXPECT_FALSE(CreateDIBPalette(t.e, &info, p));
}

}  // namespace
}  // namespace fp

#include "platform/window/window.h"

namespace fp {
namespace {

TEST(Conversion, WindowWithoutAContextIsReportedAtOnce) {
  test::Display d;
  test::TestEngine t;
  Window window;  // never created: it has no context to give
  Surfaces s;
  const std::vector<uint8_t> dib = MagentaPicture();
  // Passes a window, unlike Convert, so GetDDB has to ask it for a context although a usable one
  // is given as well. This is a failure of the drawing system and not of the picture, so it is
  // shown at once through LastError.
  EXPECT_FALSE(GetDDB(t.e, &window, d.dc(), s.image, dib.data(), dib.size(), s.mask, true));
  EXPECT_THAT(t.LastError(), HasSubstr("The GetDC() Windows API call has returned an error"));
  EXPECT_THAT(t.LastError(), HasSubstr("line 866 (GetDDB)"));
  EXPECT_EQ(s.image, nullptr);
}

}  // namespace
}  // namespace fp
