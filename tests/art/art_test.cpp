// The generated art: every set of the directory with its frame count and
// format, the shared palette, clean transparency, the fade patterns, the mix
// of encodings, the wave files, and byte-for-byte repeatable output.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "gfx/dib.h"

namespace {

namespace fs = std::filesystem;

// One manifest row. The frame count also tells how many ids the set takes up, and bpp is the depth
// required of all its frames.
struct Expected {
  const char* name;
  int frames;
  int bpp;
};

// The directory in order, with the format of every set.
constexpr Expected kSets[] = {
    {"morvane", 1, 8}, {"ballnsr", 1, 8}, {"bally", 2, 8},   {"ballyq", 2, 8},  {"bantax", 1, 8},
    {"bauble", 1, 8},  {"bigsled", 1, 8}, {"bodgea", 1, 4},  {"bodgeas", 1, 4}, {"bodgeb", 1, 4},
    {"bodgec", 1, 4},  {"bodgee", 1, 4},  {"bodgef", 1, 4},  {"bodgeg", 1, 4},  {"bodgegs", 1, 4},
    {"bodgeh", 1, 4},  {"bodgeis", 1, 4}, {"candle", 13, 8}, {"chateau", 1, 8}, {"chatsnw", 1, 8},
    {"church", 7, 8},  {"clock", 1, 8},   {"crackr", 12, 8}, {"fadpat", 10, 4}, {"fairy", 1, 8},
    {"fire", 5, 8},    {"flake", 14, 8},  {"focks", 1, 8},   {"forfc", 1, 8},   {"glass", 14, 8},
    {"hl", 3, 8},      {"hollyr", 1, 8},  {"hollyt", 1, 8},  {"hr", 3, 8},      {"inseat", 15, 8},
    {"jstchr", 1, 8},  {"knight", 13, 8}, {"melt", 10, 8},   {"merry", 1, 8},   {"moon", 1, 8},
    {"moonno", 1, 8},  {"mountl", 1, 8},  {"mountlt", 1, 8}, {"mountr", 1, 8},  {"mountrt", 1, 8},
    {"palette", 1, 8}, {"pboat", 1, 8},   {"pcarda", 1, 8},  {"pcardb", 1, 8},  {"pdolly", 1, 8},
    {"penant", 10, 8}, {"pheart", 1, 8},  {"pkite", 1, 8},   {"pmist", 1, 8},   {"poorman", 1, 8},
    {"prock", 1, 8},   {"pstock", 1, 8},  {"pteddy", 1, 8},  {"ptrain", 1, 8},  {"pud", 17, 8},
    {"pwrapa", 1, 8},  {"pwrapb", 1, 8},  {"robins", 16, 8}, {"rooma", 1, 8},   {"rudolf", 10, 8},
    {"sa", 7, 8},      {"sb", 7, 8},      {"sbig", 7, 8},    {"sc", 7, 8},      {"sd", 7, 8},
    {"sfa", 1, 8},     {"sfb", 1, 8},     {"sfc", 1, 8},     {"sfd", 1, 8},     {"shoota", 1, 8},
    {"sings", 12, 8},  {"sky", 1, 8},     {"skydrk", 1, 8},  {"skygry", 1, 8},  {"sl", 7, 8},
    {"smllvew", 1, 8}, {"sock", 1, 8},    {"splash", 1, 8},  {"spldth", 1, 4},  {"sr", 7, 8},
    {"ss", 7, 8},      {"star", 10, 8},   {"streamr", 1, 8}, {"stuck", 9, 8},   {"sunfull", 1, 8},
    {"surf", 16, 8},   {"topfl", 1, 8},   {"topflsw", 1, 8}, {"topfr", 1, 8},   {"topfrsw", 1, 8},
    {"topl", 1, 8},    {"toplsnw", 1, 8}, {"topr", 1, 8},    {"toprsnw", 1, 8}, {"toptree", 1, 8},
    {"tree", 1, 8},    {"trudth", 1, 4},  {"trumsk", 1, 8},  {"twig", 10, 8},   {"twink", 11, 8},
    {"twinkb", 13, 8}, {"twinkc", 16, 8}, {"wanhalf", 1, 8}, {"wanless", 1, 8}, {"wanmost", 1, 8},
    {"waxhalf", 1, 8}, {"waxless", 1, 8}, {"waxmost", 1, 8}, {"wences", 10, 8}, {"winbcka", 1, 8},
    {"winbckb", 1, 8}, {"winbckc", 1, 8}, {"wreath", 1, 8},
};

// Pictures drawn without a mask, and among them the ones with no transparency at all.
const std::set<std::string> kUnmasked = {"rooma", "palette", "splash", "spldth", "fadpat"};
// This is not a subset of kUnmasked: only rooma is in both, while the three skies stand here
// alone. The transparency test therefore has to look in both sets before it demands a clear pixel.
const std::set<std::string> kFullyOpaque = {"rooma", "sky", "skydrk", "skygry"};

std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Little-endian read; the caller makes sure that at + 3 is inside the buffer. The top byte is
// widened to uint32_t first, because a plain uint8_t promotes to int and a value of 128 or more
// shifted by 24 would run into the sign bit.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
  return uint16_t(b[at] | (b[at + 1] << 8));
}

// A decoded frame with one byte per pixel at either depth, so tests index px as y * w + x with y =
// 0 at the top, whatever the file's packing or row order.
struct Picture {
  int w = 0, h = 0, bpp = 0, compression = 0;
  std::vector<uint32_t> table;  // 0xRRGGBB
  std::vector<uint8_t> px;      // top-down indexes
};

// Reads a bitmap file, decoding run-length data by the strict rules of the
// engine's decoder; any fault fails the test with `why`.
bool ReadPicture(const fs::path& p, Picture& out, std::string& why) {
  const std::vector<uint8_t> b = ReadAll(p);
  // 54 bytes are the 14-byte file header plus the 40-byte info header, so the fixed-offset reads
  // below stay inside the buffer. The comma in these returns sets the reason and then yields
  // false.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return why = "not a bitmap file", false;
  if (U32(b, 14) != 40) return why = "header is not 40 bytes", false;
  out.w = int(U32(b, 18));
  out.h = int(U32(b, 22));
  out.bpp = U16(b, 28);
  out.compression = int(U32(b, 30));
  // A colour count of 0 stands for the full table of the depth, 256 or 16 entries. A count that is
  // written out must equal that same number.
  const int n = int(U32(b, 46)) ? int(U32(b, 46)) : (out.bpp == 8 ? 256 : 16);
  if (n != (out.bpp == 8 ? 256 : 16)) return why = "colour table is not full", false;
  // With a full table the pixels start at 14 + 40 + 1024 = 1078 for 8 bits and at 14 + 40 + 64 =
  // 118 for 4 bits.
  if (U32(b, 10) != 14u + 40u + 4u * n) return why = "pixels do not follow the table", false;
  if (U32(b, 2) != b.size()) return why = "file size field", false;
  for (int i = 0; i < n; ++i) {
    size_t at = 54 + 4 * i;
    // Entries lie in the file as blue, green, red and a spare byte, so they are turned round to
    // give 0xRRGGBB.
    out.table.push_back((b[at + 2] << 16) | (b[at + 1] << 8) | b[at]);
  }
  const size_t data = 54 + 4 * n;
  // Stored rows are padded to a multiple of four bytes. A width of 9 takes 12 bytes at 8 bits; at
  // 4 bits it takes 5 bytes, padded to 8.
  const int stride = out.bpp == 8 ? (out.w + 3) / 4 * 4 : ((out.w + 1) / 2 + 3) / 4 * 4;
  std::vector<uint8_t> rows(size_t(out.w) * out.h, 0);  // bottom-up while decoding
  if (out.compression == 0) {
    if (b.size() < data + size_t(stride) * out.h) return why = "short pixel data", false;
    for (int r = 0; r < out.h; ++r)
      for (int x = 0; x < out.w; ++x) {
        uint8_t byte = b[data + size_t(r) * stride + (out.bpp == 8 ? x : x / 2)];
        // At 4 bits the left pixel of a pair is in the high half of the byte, so even x takes byte
        // >> 4.
        rows[size_t(r) * out.w + x] = out.bpp == 8 ? byte : ((x & 1) ? byte & 15 : byte >> 4);
      }
  } else {
    // Compression 1 is run-length coding for 8 bits and 2 is the one for 4 bits; the wrong pairing
    // is refused.
    if (out.compression != (out.bpp == 8 ? 1 : 2))
      return why = "compression and depth disagree", false;
    // How far a run may go beyond the start of its row. At 8 bits that is the width itself; at 4
    // bits a run may fill the padding too, so a width of 9 with a stride of 8 allows 16 pixels.
    const int limit = out.bpp == 8 ? out.w : 2 * stride;
    size_t i = data;
    int x = 0, r = 0;
    bool ended = false;
    // Pixels beyond the width are dropped but still counted, so that the checks after the run can
    // see how far it went.
    auto put = [&](int v) {
      if (x < out.w) rows[size_t(r) * out.w + x] = uint8_t(v);
      ++x;
    };
    // Ends when the last row has had its end-of-line code, or earlier at an end-of-bitmap code.
    // Each round reads one two-byte code: a non-zero first byte is a run length, a zero makes the
    // second byte an escape or a literal count.
    while (r < out.h) {
      if (i + 2 > b.size()) return why = "stream runs out", false;
      const int first = b[i], second = b[i + 1];
      i += 2;
      if (first > 0) {
        for (int k = 0; k < first; ++k)
          put(out.bpp == 8 ? second : (k % 2 ? second & 15 : second >> 4));
      } else if (second == 0) {
        // A row may end early, and its remaining pixels keep the 0 they were filled with. The
        // continue skips the width checks, which are meant for codes that place pixels.
        x = 0, ++r;
        continue;
      } else if (second == 1) {
        ended = true;
        break;
      } else if (second == 2) {
        return why = "unexpected delta", false;
      } else {
        // Literal pixels: the count is at least 3 here, since 0, 1 and 2 were taken as escapes.
        // Five 4-bit pixels take 3 bytes.
        const int bytes = out.bpp == 8 ? second : (second + 1) / 2;
        if (i + bytes > b.size()) return why = "absolute run runs out", false;
        for (int k = 0; k < second; ++k)
          put(out.bpp == 8 ? b[i + k] : (k % 2 ? b[i + k / 2] & 15 : b[i + k / 2] >> 4));
        // Literal data is padded to an even number of bytes, so those 3 bytes move the reader on
        // by 4. Without the extra step the following codes would be read one byte off.
        i += bytes + (bytes & 1);
      }
      // Lets a 4-bit run end in the padding, between the width and the limit; the next check
      // allows 8-bit rows no such room.
      if (x > out.w && x > limit) return why = "run passes the row end", false;
      if (out.bpp == 8 && x > out.w) return why = "run passes the row end", false;
      if (x >= out.w) {
        // A full row must be followed at once by end of line (0 0) or end of bitmap (0 1). A
        // second run that only fills padding is refused, even where the limit would have allowed
        // one longer run.
        if (i + 2 > b.size() || b[i] != 0 || b[i + 1] > 1)
          return why = "row not ended at its width", false;
      }
    }
    (void)ended;
  }
  out.px.resize(rows.size());
  // Row 0 in the file is the bottom one, so the rows are copied in reverse to make px top-down.
  for (int r = 0; r < out.h; ++r)
    std::copy_n(&rows[size_t(r) * out.w], out.w, &out.px[size_t(out.h - 1 - r) * out.w]);
  return true;
}

fs::path ArtDir() { return fs::path(FP_BINARY_DIR) / "art"; }
fs::path Artgen() { return fs::path(FP_BINARY_DIR) / "tools" / "artgen" / "artgen"; }

class ArtTest : public ::testing::Test {
 protected:
  // Without a manifest the tests are skipped rather than failed, so a build that has not generated
  // the art can still run.
  void SetUp() override {
    if (!fs::exists(ArtDir() / "manifest.txt")) GTEST_SKIP() << "no generated art in " << ArtDir();
  }
  // Frame numbers start at 1. A decoding fault is recorded but does not stop the test, and the
  // picture then comes back only partly filled, possibly with an empty table.
  Picture Frame(const std::string& set, int n) {
    Picture p;
    std::string why;
    fs::path file = ArtDir() / set / (set + std::to_string(n) + ".bmp");
    EXPECT_TRUE(ReadPicture(file, p, why)) << file << ": " << why;
    return p;
  }
};

TEST_F(ArtTest, ManifestListsTheDirectoryInOrder) {
  std::ifstream f(ArtDir() / "manifest.txt");
  std::string name;
  // Ids run on without gaps from 201, each set taking as many as it has frames: morvane 201,
  // ballnsr 202, bally 203 and 204, ballyq from 205. The last id, 622, makes 422 frames in all.
  int id = 0, frames = 0, bpp = 0, expectId = 201;
  size_t row = 0;
  while (f >> name >> id >> frames >> bpp) {
    // Must stop the test, since a manifest longer than the table would index past the end of
    // kSets.
    ASSERT_LT(row, std::size(kSets));
    SCOPED_TRACE(name);
    EXPECT_EQ(name, kSets[row].name);
    EXPECT_EQ(id, expectId);
    EXPECT_EQ(frames, kSets[row].frames);
    EXPECT_EQ(bpp, kSets[row].bpp);
    expectId += frames;
    ++row;
  }
  EXPECT_EQ(row, std::size(kSets));
  EXPECT_EQ(expectId - 1, 622);
}

TEST_F(ArtTest, EveryFrameDecodesWithItsFormatAndCleanTransparency) {
  const Picture pal = Frame("palette", 1);
  int rle8 = 0, plain8 = 0, rle4 = 0, plain4 = 0, oddRle4 = 0;
  for (const Expected& s : kSets) {
    SCOPED_TRACE(s.name);
    for (int n = 1; n <= s.frames; ++n) {
      EXPECT_TRUE(
          fs::exists(ArtDir() / s.name / (std::string(s.name) + std::to_string(n) + ".bmp")));
      const Picture p = Frame(s.name, n);
      ASSERT_EQ(p.bpp, s.bpp);
      // No file may exist one past the frame count, so an extra frame shows up even though the
      // manifest does not list it.
      EXPECT_FALSE(fs::exists(ArtDir() / s.name /
                              (std::string(s.name) + std::to_string(s.frames + 1) + ".bmp")));
      // Picks the counter by depth and compression, then increments it. Only the first frame
      // counts, so the totals compare sets, not frames, and long animations do not tip the
      // balance.
      if (n == 1)
        (p.bpp == 8 ? (p.compression ? rle8 : plain8) : (p.compression ? rle4 : plain4))++;
      if (p.bpp == 4 && p.compression && (p.w & 1)) ++oddRle4;
      // Frame() can hand back an empty table after a fault, and the next line reads entry 0.
      ASSERT_FALSE(p.table.empty());
      EXPECT_EQ(p.table[0], 0u) << "index 0 must be black";
      for (size_t i = 1; i < p.table.size(); ++i) {
        const uint32_t c = p.table[i];
        // The brightest of the three channels must reach 16, which keeps the other entries apart
        // from the black of index 0. A dark blue such as 0x000020 passes, as its blue is 32.
        const int hi = std::max({int(c >> 16), int((c >> 8) & 255), int(c & 255)});
        if (std::string(s.name) != "fadpat") {
          EXPECT_GE(hi, 16) << "entry " << i << " is too dark";
        }
      }
      if (s.bpp == 8) {
        EXPECT_EQ(p.table, pal.table) << "8-bit frames share the palette";
      }
      size_t clear = 0;
      for (uint8_t v : p.px) clear += v == 0;
      // Opaque sets must not use index 0 at all. Sets in neither list need some clear pixels but
      // not only clear ones; the rest of kUnmasked may have either.
      if (kFullyOpaque.count(s.name)) {
        EXPECT_EQ(clear, 0u) << "opaque picture with index 0";
      }
      if (!kUnmasked.count(s.name) && !kFullyOpaque.count(s.name)) {
        EXPECT_GT(clear, 0u) << "frame " << n << " has no transparent pixel";
        EXPECT_LT(clear, p.px.size()) << "frame " << n << " is empty";
      }
    }
  }
  EXPECT_GT(rle8, plain8);
  EXPECT_GE(plain8, 3);
  EXPECT_GT(rle4, 0);
  EXPECT_GE(plain4, 2);
  EXPECT_GT(oddRle4, 0) << "odd-width 4-bit rows (ending past the width) are exercised";
}

// The engine's own header check and run-length decoder take every frame and
// give the same pixels as the strict reading above.
TEST_F(ArtTest, EngineDecoderAcceptsEveryFrame) {
  for (const Expected& s : kSets) {
    for (int n = 1; n <= s.frames; ++n) {
      SCOPED_TRACE(std::string(s.name) + std::to_string(n));
      const fs::path file = ArtDir() / s.name / (std::string(s.name) + std::to_string(n) + ".bmp");
      const std::vector<uint8_t> b = ReadAll(file);
      ASSERT_GT(b.size(), 14u);
      fp::DibLayout layout;
      // The engine's check takes the data from the info header on, without the 14-byte file
      // header. The layout's pixelOffset counts from that same point, hence the repeated + 14
      // below.
      ASSERT_EQ(fp::CheckDIB(b.data() + 14, b.size() - 14, layout), fp::DibProblem::None);
      const Picture p = Frame(s.name, n);
      std::vector<uint8_t> out(layout.decodedBytes, 0);
      if (layout.rle) {
        const fp::RleResult r = fp::DecodeRLE(b.data() + 14 + layout.pixelOffset, layout.pixelBytes,
                                              out.data(), out.size(), layout.header.biCompression,
                                              layout.width, layout.stride, layout.height);
        ASSERT_TRUE(r.ok()) << "code " << r.problem;
      } else {
        std::copy_n(b.data() + 14 + layout.pixelOffset, out.size(), out.begin());
      }
      for (int r = 0; r < p.h; ++r)
        for (int x = 0; x < p.w; ++x) {
          // The engine's output keeps the file's form: padded rows, bottom row first, two pixels
          // to a byte at 4 bits. It is unpacked here, and the row is flipped in the comparison
          // with px.
          const uint8_t byte = out[size_t(r) * layout.stride + (p.bpp == 8 ? x : x / 2)];
          const int v = p.bpp == 8 ? byte : ((x & 1) ? byte & 15 : byte >> 4);
          ASSERT_EQ(v, p.px[size_t(p.h - 1 - r) * p.w + x]) << "row " << r << " x " << x;
        }
    }
  }
}

TEST_F(ArtTest, PaletteSwatchHoldsEveryEntryOnce) {
  const Picture pal = Frame("palette", 1);
  ASSERT_EQ(pal.w, 16);
  ASSERT_EQ(pal.h, 16);
  EXPECT_EQ(pal.compression, 0);
  // Pixel i holds index i, row by row from the top, so entry 17 is the second pixel of the second
  // row.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(pal.px[i], i);
  // Some colours may occur more than once in the 256 entries, but more than 200 must differ.
  std::set<uint32_t> distinct(pal.table.begin(), pal.table.end());
  EXPECT_GT(distinct.size(), 200u);
}

TEST_F(ArtTest, FadePatternsAreNestedOrderedDithers) {
  // White pixels out of 64 at each level, falling from nearly all to nearly none.
  const int shares[10] = {62, 60, 56, 48, 40, 32, 24, 16, 8, 2};
  // Starts as all white, so the first level has nothing to be nested in and passes the check.
  std::vector<uint8_t> previous(64, 1);
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    const Picture p = Frame("fadpat", k + 1);
    ASSERT_EQ(p.w, 8);
    ASSERT_EQ(p.h, 8);
    EXPECT_EQ(p.compression, 0);
    int white = 0;
    for (int i = 0; i < 64; ++i) {
      const uint32_t c = p.table[p.px[i]];
      ASSERT_TRUE(c == 0 || c == 0xFFFFFF) << "two colours only";
      const bool on = c == 0xFFFFFF;
      white += on;
      if (on) {
        EXPECT_TRUE(previous[i]) << "each level's white lies inside the one before";
      }
      previous[i] = on;
    }
    EXPECT_EQ(white, shares[k]);
    // ordered: every 2 x 2 cell's white count differs from the mean by at most one
    for (int y = 0; y < 8; y += 2)
      for (int x = 0; x < 8; x += 2) {
        int cell = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) cell += p.table[p.px[(y + dy) * 8 + x + dx]] != 0;
        // Compares in sixteenths to stay in whole numbers, as the mean of a cell is shares / 16.
        // At 62 the mean is 3.875: a cell of 3 gives 48, which is 14 off and passes, while a cell
        // of 2 gives 32, which is 30 off and fails.
        EXPECT_LE(std::abs(cell * 16 - shares[k]), 16);
      }
  }
}

TEST_F(ArtTest, WaveFilesArePcmMonoShortClips) {
  int count = 0;
  for (const auto& e : fs::directory_iterator(ArtDir() / "wav")) {
    SCOPED_TRACE(e.path().string());
    const std::vector<uint8_t> b = ReadAll(e.path());
    // The fixed offsets below suppose the plain 44-byte header, with the data size at 40. The
    // later size check also rules out further chunks after the samples.
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U16(b, 20), 1);  // PCM
    EXPECT_EQ(U16(b, 22), 1);  // mono
    EXPECT_EQ(U32(b, 24), 22050u);
    EXPECT_EQ(U16(b, 34), 16);
    const uint32_t bytes = U32(b, 40);
    EXPECT_EQ(bytes + 44, b.size());
    // Two bytes per sample at 22050 samples a second: the limits of 0.5 and 3 seconds stand for
    // 22050 and 132300 bytes.
    EXPECT_LT(bytes / 2.0 / 22050.0, 3.0);
    EXPECT_GT(bytes / 2.0 / 22050.0, 0.5);
    ++count;
  }
  EXPECT_GE(count, 5);
}

TEST_F(ArtTest, GeneratorRepeatsItsOutputExactly) {
  if (!fs::exists(Artgen())) GTEST_SKIP() << "artgen not built";
  // The process id in the name keeps test processes that run side by side from writing into one
  // folder.
  const fs::path tmp = fs::temp_directory_path() / ("fp_art_again_" + std::to_string(::getpid()));
  const std::string cmd = Artgen().string() + " --out " + tmp.string();
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int compared = 0;
  for (const auto& e : fs::recursive_directory_iterator(ArtDir())) {
    // The recursive walk also yields the set folders themselves, which have no bytes to compare.
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), ArtDir());
    ASSERT_TRUE(fs::exists(tmp / rel)) << rel;
    EXPECT_TRUE(ReadAll(e.path()) == ReadAll(tmp / rel)) << rel << " differs";
    ++compared;
  }
  // The frames alone number 422, and the manifest and wave files come on top. The count also keeps
  // the loop from passing on a nearly empty folder.
  EXPECT_GT(compared, 422);
  fs::remove_all(tmp);
}

}  // namespace
