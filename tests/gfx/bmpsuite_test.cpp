// The external bitmap corpus (two public test suites, read where it lies beside the repository):
// good 1-, 4- and 8-bit files decode to their reference pictures pixel for pixel, bad files are
// refused without a crash, and each questionable file does what the test states.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/dib.h"
#include "gfx/dib_loading.h"
#include "gfx_test_support.h"

namespace fp {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const fs::path kSuite = fs::path(FP_SHARED_DIR) / "testdata" / "bmpsuite";
const fs::path kBts = kSuite / "bmptestsuite-0.9";

// A macro and not a function, because GTEST_SKIP returns from the function it stands in; inside a
// helper it would end the helper and the test would run on. Only the "g" folder is looked for, so
// a corpus that lacks the other folders is not skipped.
#define REQUIRE_CORPUS()                                                                       \
  do {                                                                                         \
    if (!fs::is_directory(kSuite / "g"))                                                       \
      GTEST_SKIP() << "bitmap corpus not found at " << kSuite.string()                         \
                   << " (it lies beside the repository in ../shared; a plain clone has none)"; \
  } while (0)

// A picture as RGB, rows top to bottom; `index` keeps the colour index of every pixel.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB
  std::vector<int> index;
  int colours = 0;
};

enum class Outcome { Decoded, Refused };

struct Result {
  // Starts as Refused, so each early return in DecodeFile needs to fill in only the reason.
  Outcome outcome = Outcome::Refused;
  std::string why;
  Picture picture;
};

// Reads a file the way the loader does and decodes it with the program's decoder.
Result DecodeFile(const fs::path& path) {
  // Three stages can refuse a file: reading it, checking its header and sizes, and decoding its
  // runs. Each leaves its words in why. A run-length code counts as a refusal here, although the
  // loader itself may go on with what was decoded.
  Result res;
  std::vector<uint8_t> packed;
  if (!ReadBitmapFile(path.string(), packed)) {
    res.why = "file refused (-78)";
    return res;
  }
  DibLayout layout;
  const DibProblem problem = CheckDIB(packed.data(), packed.size(), layout);
  if (problem != DibProblem::None) {
    res.why = DibProblemText(problem);
    return res;
  }
  // The layout may be used from here on, since CheckDIB has returned None.
  const uint8_t* pixels = packed.data() + layout.pixelOffset;
  // The vector starts out zeroed, so a pixel that neither the decoder nor the copy writes reads as
  // index 0.
  std::vector<uint8_t> rows(layout.decodedBytes);
  if (layout.rle) {
    const RleResult r =
        DecodeRLE(pixels, layout.pixelBytes, rows.data(), rows.size(),
                  int32_t(layout.header.biCompression), layout.width, layout.stride, layout.height);
    if (!r.ok()) {
      res.why = "run-length code " + std::to_string(r.problem);
      return res;
    }
  } else {
    // Uncompressed pixels already lie in padded rows, so they are copied as they stand. The copy
    // takes decodedBytes bytes, and data after the last row is ignored.
    std::memcpy(rows.data(), pixels, rows.size());
  }
  Picture& p = res.picture;
  p.width = layout.width;
  p.height = layout.height;
  p.colours = layout.colours;
  p.rgb.resize(std::size_t(p.width) * p.height);
  p.index.resize(p.rgb.size());
  const int bits = layout.header.biBitCount;
  const bool bottomUp = layout.header.biHeight > 0;
  // The colour table follows the 40-byte header, with four bytes an entry: blue, green, red and
  // one unused.
  const uint8_t* table = packed.data() + 40;
  for (int y = 0; y < p.height; ++y) {
    // A positive biHeight means that the bottom row is stored first. With a height of 4, picture
    // row 0 is then stored row 3; a top-down file is read in order.
    const uint8_t* row = rows.data() + std::size_t(bottomUp ? p.height - 1 - y : y) * layout.stride;
    for (int x = 0; x < p.width; ++x) {
      // The leftmost pixel sits in the highest bits of a byte. With 4 bits, x = 5 takes the low
      // half of row[2]; with 1 bit, x = 10 takes row[1] shifted right by 7 - 2 = 5.
      int i;
      if (bits == 8) i = row[x];
      else if (bits == 4) i = (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
      else i = (row[x / 8] >> (7 - (x & 7))) & 1;
      // Turns the stored blue, green, red order into 0xRRGGBB: the bytes 50, 100, 200 become
      // 0xC86432. The bound keeps an index past the table from reading pixel data as a colour.
      const uint32_t c = i < layout.colours ? (uint32_t(table[4 * i + 2]) << 16) |
                                                  (uint32_t(table[4 * i + 1]) << 8) | table[4 * i]
                                            : 0;  // an index past the table is black
      p.rgb[std::size_t(y) * p.width + x] = c;
      // The index is kept as read, even when it lies past the table, because
      // ExpectConversionMatches has to tell such pixels from black table entries.
      p.index[std::size_t(y) * p.width + x] = i;
    }
  }
  res.outcome = Outcome::Decoded;
  return res;
}

bool ReadPng(const fs::path& path, Picture& out) {
  png_image image;
  // libpng's simplified interface wants the structure zeroed and its version set before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // The format has to be set before PNG_IMAGE_SIZE, which works out the buffer size from it. RGB
  // gives three bytes a pixel, and the row stride of 0 passed below means rows without padding, so
  // pixel i starts at byte 3 * i.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  out.width = int(image.width);
  out.height = int(image.height);
  out.rgb.resize(std::size_t(out.width) * out.height);
  for (std::size_t i = 0; i < out.rgb.size(); ++i)
    out.rgb[i] =
        (uint32_t(buffer[3 * i]) << 16) | (uint32_t(buffer[3 * i + 1]) << 8) | buffer[3 * i + 2];
  return true;
}

// Number of pixels that differ (all of them when the sizes differ).
std::size_t Differences(const Picture& a, const Picture& b) {
  // One more than the larger pixel count, so the result is not 0 even if both pictures are empty.
  if (a.width != b.width || a.height != b.height) return std::max(a.rgb.size(), b.rgb.size()) + 1;
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) n += a.rgb[i] != b.rgb[i];
  return n;
}

// The whole loader path on a true-colour display: the picture as drawn must be the decoded one
// with colour index 0 drawn black.
void ExpectConversionMatches(const fs::path& path, const Picture& decoded) {
  // A failed ASSERT in this helper returns from the helper alone; the test that called it goes on.
  test::Display d;
  test::TestEngine t;
  gdi::Bitmap* image = nullptr;
  gdi::Bitmap* mask = nullptr;
  ASSERT_TRUE(LoadDIBFile(t.e, nullptr, d.dc(), image, mask, true, path.string())) << t.LastError();
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->Width(), decoded.width);
  ASSERT_EQ(image->Height(), decoded.height);
  std::size_t wrong = 0, wrongMask = 0;
  for (int y = 0; y < decoded.height; ++y)
    for (int x = 0; x < decoded.width; ++x) {
      const std::size_t i = std::size_t(y) * decoded.width + x;
      const int index = decoded.index[i];
      // The expected colour is worked out from the decoded index and not from the colour alone: a
      // black table entry at index 3 is opaque and lifted, while index 0 is transparent whatever
      // its table colour.
      uint32_t c = decoded.rgb[i];
      const int r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
      if (index == 0 || index >= decoded.colours) {
        c = 0;  // transparent: index 0, and indices past the table
      } else if (r < 16 && g < 16 && b < 16) {
        c = 0x101010;  // dark colours of a masked picture are lifted
      }
      wrong += image->Get(x, y) != c;
      // After the lift no opaque pixel can be 0 any more, so c == 0 stands for transparent, and
      // there the mask must hold 1.
      wrongMask += mask->Get(x, y) != (c == 0 ? 1u : 0u);
    }
  EXPECT_EQ(wrong, 0u) << path;
  EXPECT_EQ(wrongMask, 0u) << path;
  // The loader hands both bitmaps over to its caller, which has to delete them.
  gdi::DeleteObject(image);
  if (mask) gdi::DeleteObject(mask);
}

struct Reference {
  const char* file;
  const char* png;  // relative to html/, or (starting with "bts:") an equivalent corpus file
};

class GoodFiles : public ::testing::TestWithParam<Reference> {};

// The direct decode is compared with the reference first; then the loader's picture is compared
// with that decode, so a failure tells which of the two paths went wrong.
TEST_P(GoodFiles, DecodeToTheirReference) {
  REQUIRE_CORPUS();
  const Reference& r = GetParam();
  const Result res = DecodeFile(kSuite / r.file);
  ASSERT_EQ(res.outcome, Outcome::Decoded) << r.file << ": " << res.why;
  Picture ref;
  const std::string png = r.png;
  // "bts:valid/8bpp-320x240.bmp" loses its first four characters and is looked up under kBts. That
  // reference goes through DecodeFile too, so a compressed, top-down or oddly labelled file is
  // held against its plain counterpart.
  if (png.rfind("bts:", 0) == 0) {
    const Result other = DecodeFile(kBts / png.substr(4));
    ASSERT_EQ(other.outcome, Outcome::Decoded) << png;
    ref = other.picture;
  } else {
    ASSERT_TRUE(ReadPng(kSuite / "html" / png, ref)) << png;
  }
  EXPECT_EQ(Differences(res.picture, ref), 0u) << r.file << " against " << png;
  ExpectConversionMatches(kSuite / r.file, res.picture);
}

// Many files share one reference on purpose: the run-length, top-down and longer-header forms of a
// picture must come out the same as the plain form. Some entries come from the bad and corrupt
// folders; these must also be named in the exclusion set of BadFilesAreRefusedWithAReport.
INSTANTIATE_TEST_SUITE_P(
    Corpus, GoodFiles,
    ::testing::Values(
        Reference{"g/pal1.bmp", "pal1.png"}, Reference{"g/pal1wb.bmp", "pal1.png"},
        Reference{"g/pal1bg.bmp", "pal1bg.png"}, Reference{"q/pal1p1.bmp", "pal1p1.png"},
        Reference{"g/pal4.bmp", "pal4.png"}, Reference{"g/pal4gs.bmp", "pal4gs.png"},
        Reference{"g/pal4rle.bmp", "pal4.png"}, Reference{"g/pal8.bmp", "pal8.png"},
        Reference{"g/pal8-0.bmp", "pal8.png"}, Reference{"g/pal8gs.bmp", "pal8gs.png"},
        Reference{"g/pal8rle.bmp", "pal8.png"}, Reference{"g/pal8w124.bmp", "pal8w124.png"},
        Reference{"g/pal8w125.bmp", "pal8w125.png"}, Reference{"g/pal8w126.bmp", "pal8w126.png"},
        Reference{"g/pal8topdown.bmp", "pal8.png"},
        Reference{"g/pal8nonsquare.bmp", "pal8nonsquare-e.png"},
        Reference{"g/pal8v4.bmp", "pal8.png"}, Reference{"g/pal8v5.bmp", "pal8.png"},
        Reference{"q/pal8offs.bmp", "pal8.png"}, Reference{"q/pal8os2v2-40sz.bmp", "pal8.png"},
        Reference{"q/pal4rletrns.bmp", "pal4rletrns-0.png"},
        Reference{"q/pal8rletrns.bmp", "pal8rletrns-0.png"},
        Reference{"q/pal4rlecut.bmp", "pal4rlecut-0.png"},
        Reference{"q/pal8rlecut.bmp", "pal8rlecut-0.png"}, Reference{"b/baddens1.bmp", "pal1.png"},
        Reference{"b/baddens2.bmp", "pal1.png"}, Reference{"b/badfilesize.bmp", "pal1.png"},
        Reference{"b/badbitssize.bmp", "pal1.png"},
        Reference{"bmptestsuite-0.9/valid/rle8-encoded-320x240.bmp", "bts:valid/8bpp-320x240.bmp"},
        Reference{"bmptestsuite-0.9/valid/rle8-absolute-320x240.bmp", "bts:valid/8bpp-320x240.bmp"},
        Reference{"bmptestsuite-0.9/valid/rle4-encoded-320x240.bmp", "bts:valid/4bpp-320x240.bmp"},
        Reference{"bmptestsuite-0.9/valid/rle4-absolute-320x240.bmp", "bts:valid/4bpp-320x240.bmp"},
        Reference{"bmptestsuite-0.9/valid/1bpp-topdown-320x240.bmp", "bts:valid/1bpp-320x240.bmp"},
        Reference{"bmptestsuite-0.9/valid/4bpp-topdown-320x240.bmp", "bts:valid/4bpp-320x240.bmp"},
        Reference{"bmptestsuite-0.9/valid/8bpp-topdown-320x240.bmp", "bts:valid/8bpp-320x240.bmp"},
        Reference{"bmptestsuite-0.9/valid/8bpp-colorsused-zero.bmp", "bts:valid/8bpp-320x240.bmp"},
        Reference{"bmptestsuite-0.9/valid/8bpp-colorsimportant-two.bmp",
                  "bts:valid/8bpp-320x240.bmp"},
        // Questionable, decoded: header fields nobody reads, trailing data, a missing end-of-bitmap
        // after the last row (the stream ends where the picture does), a stream that draws on
        // past the last row (the decoder stops at the height).
        Reference{"bmptestsuite-0.9/questionable/filesize-bad.bmp", "bts:valid/1bpp-320x240.bmp"},
        Reference{"bmptestsuite-0.9/questionable/filesize-zero.bmp", "bts:valid/1bpp-320x240.bmp"},
        Reference{"bmptestsuite-0.9/questionable/reserved1-bad.bmp", "bts:valid/1bpp-320x240.bmp"},
        Reference{"bmptestsuite-0.9/questionable/reserved2-bad.bmp", "bts:valid/1bpp-320x240.bmp"},
        Reference{"bmptestsuite-0.9/questionable/pels-per-meter-x-large.bmp",
                  "bts:valid/8bpp-320x240.bmp"},
        Reference{"bmptestsuite-0.9/questionable/pels-per-meter-y-negative.bmp",
                  "bts:valid/8bpp-320x240.bmp"},
        Reference{"bmptestsuite-0.9/questionable/pixeldata-toomuch.bmp",
                  "bts:valid/1bpp-320x240.bmp"},
        Reference{"bmptestsuite-0.9/questionable/rle8-no-end-of-bitmap-marker.bmp",
                  "bts:valid/8bpp-320x240.bmp"},
        Reference{"bmptestsuite-0.9/questionable/rle4-no-end-of-bitmap-marker.bmp",
                  "bts:valid/4bpp-320x240.bmp"},
        Reference{"bmptestsuite-0.9/questionable/pixeldata-rle8-toomuch.bmp",
                  "bts:valid/8bpp-320x240.bmp"},
        // biClrImportant is not read.
        Reference{"bmptestsuite-0.9/corrupt/8bpp-colorsimportant-large.bmp",
                  "bts:valid/8bpp-320x240.bmp"}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores and must differ. "g/pal8-0.bmp"
      // becomes "g_pal8_0_bmp", and keeping the folder separates files of the same name.
      std::string n = info.param.file;
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST(Corpus, EveryValidIndexedFileDecodesAndConverts) {
  REQUIRE_CORPUS();
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kBts / "valid")) {
    if (entry.path().extension() != ".bmp") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const Result res = DecodeFile(entry.path());
    ASSERT_EQ(res.outcome, Outcome::Decoded) << res.why;
    ++files;
    // Also the 64000-pixel strips: the limit of a surface is its size in bytes, not a side.
    ExpectConversionMatches(entry.path(), res.picture);
  }
  // Without a lower bound, an empty folder would let the test pass with nothing checked.
  EXPECT_GT(files, 40);
}

TEST(Corpus, DeltaFilesWriteTheReferencePixelsAndLeaveTheRestIndexZero) {
  REQUIRE_CORPUS();
  for (const char* bits : {"8", "4"}) {
    SCOPED_TRACE(bits);
    const Result delta =
        DecodeFile(kBts / "valid" / (std::string("rle") + bits + "-delta-320x240.bmp"));
    const Result full = DecodeFile(kBts / "valid" / (std::string(bits) + "bpp-320x240.bmp"));
    ASSERT_EQ(delta.outcome, Outcome::Decoded) << delta.why;
    ASSERT_EQ(full.outcome, Outcome::Decoded);
    // A differing pixel is either undefined, which means still at index 0, or wrong, which means
    // that the stream wrote another colour there.
    std::size_t undefined = 0, wrong = 0;
    for (std::size_t i = 0; i < delta.picture.rgb.size(); ++i) {
      // A skipped pixel whose index 0 colour happens to equal the reference is passed over here,
      // so undefined counts visible differences and not the pixels skipped.
      if (delta.picture.rgb[i] == full.picture.rgb[i]) continue;
      if (delta.picture.index[i] == 0) ++undefined;
      else ++wrong;
    }
    EXPECT_EQ(wrong, 0u);
    // The count is the same for both depths, so the deltas of the 4-bit and the 8-bit stream must
    // move the position alike.
    EXPECT_EQ(undefined, 27240u);
  }
}

TEST(Corpus, BlankAndLongRunLengthFiles) {
  REQUIRE_CORPUS();
  const Result blank = DecodeFile(kBts / "valid" / "rle8-blank-160x120.bmp");
  ASSERT_EQ(blank.outcome, Outcome::Decoded) << blank.why;
  EXPECT_EQ(blank.picture.width, 160);
  for (int i : blank.picture.index) ASSERT_EQ(i, 0);

  const Result line = DecodeFile(kBts / "valid" / "rle8-64000x1.bmp");
  ASSERT_EQ(line.outcome, Outcome::Decoded) << line.why;
  ASSERT_EQ(line.picture.width, 64000);
  int counts[5] = {};
  // An index of 5 or more is counted with 0. That slot is not checked, but the three totals below
  // add up to 21333 + 21333 + 21334 = 64000, the whole width, so one stray index upsets a total.
  for (int i : line.picture.index) ++counts[i < 5 ? i : 0];
  EXPECT_EQ(counts[2], 21333);
  EXPECT_EQ(counts[3], 21333);
  EXPECT_EQ(counts[4], 21334);
}

TEST(Corpus, IndicesPastTheColourTableAreDrawnBlack) {
  REQUIRE_CORPUS();
  for (const fs::path& f : {kSuite / "b" / "pal8badindex.bmp",
                            kBts / "questionable" / "8bpp-pixels-not-in-palette.bmp"}) {
    SCOPED_TRACE(f.string());
    const Result res = DecodeFile(f);
    ASSERT_EQ(res.outcome, Outcome::Decoded) << res.why;
    // DecodeFile gives these pixels black and keeps the index; the conversion must draw them black
    // and also mark them transparent.
    ExpectConversionMatches(f, res.picture);
  }
}

// Every other file of the bad and corrupt folders, and the questionable files outside the
// program's format, is refused; the whole loader path reports it and makes nothing.
TEST(Corpus, BadFilesAreRefusedWithAReport) {
  REQUIRE_CORPUS();
  // Files that do decode and so are left out of the refusal check. They are matched by file name
  // without the folder, so a name listed here is skipped in whichever of the five folders it
  // occurs.
  const std::set<std::string> decoded = {"baddens1.bmp",
                                         "baddens2.bmp",
                                         "badfilesize.bmp",
                                         "badbitssize.bmp",
                                         "pal8badindex.bmp",
                                         "8bpp-colorsimportant-large.bmp",
                                         "pal1p1.bmp",
                                         "pal8offs.bmp",
                                         "pal8os2v2-40sz.bmp",
                                         "pal4rletrns.bmp",
                                         "pal8rletrns.bmp",
                                         "pal4rlecut.bmp",
                                         "pal8rlecut.bmp",
                                         "filesize-bad.bmp",
                                         "filesize-zero.bmp",
                                         "reserved1-bad.bmp",
                                         "reserved2-bad.bmp",
                                         "pixeldata-toomuch.bmp",
                                         "rle8-no-end-of-bitmap-marker.bmp",
                                         "rle4-no-end-of-bitmap-marker.bmp",
                                         "pixeldata-rle8-toomuch.bmp",
                                         "8bpp-pixels-not-in-palette.bmp"};
  std::vector<fs::path> files;
  for (const fs::path& dir :
       {kSuite / "b", kSuite / "q", kSuite / "x", kBts / "corrupt", kBts / "questionable"})
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().extension() == ".bmp") files.push_back(entry.path());
  int refused = 0;
  for (const fs::path& f : files) {
    const std::string name = f.filename().string();
    // The pels-per-meter files are left out as a family, by the start of their names.
    if (decoded.count(name) || name.rfind("pels-per-meter", 0) == 0) continue;
    SCOPED_TRACE(f.string());
    const Result res = DecodeFile(f);
    EXPECT_EQ(res.outcome, Outcome::Refused) << "decoded";
    // The loader: refused with a report, or (a run-length stream) with its code recorded.
    test::Display d;
    test::TestEngine t;
    gdi::Bitmap* image = nullptr;
    gdi::Bitmap* mask = nullptr;
    // The result may differ from DecodeFile: after a run-length error the loader can return true
    // with a picture and a code, where DecodeFile refuses.
    const bool ok = LoadDIBFile(t.e, nullptr, d.dc(), image, mask, true, f.string());
    if (ok) {
      // The code must lie between -23 and -10; a tb of 0 would mean that the damage went
      // unnoticed.
      EXPECT_LE(t.e.view.tb, -10) << "a conversion that went on must have recorded its code";
      EXPECT_GE(t.e.view.tb, -23);
    } else {
      // A refusal may show itself in either of two places: as a message in t.errors, or as a code
      // in tb for the caller to report.
      EXPECT_TRUE(!t.errors.empty() || t.e.view.tb != 0) << "no report, no code";
    }
    if (image) gdi::DeleteObject(image);
    if (mask) gdi::DeleteObject(mask);
    ++refused;
  }
  // Guards against an exclusion set or a folder list that leaves almost nothing to test.
  EXPECT_GT(refused, 100);
}

TEST(Corpus, HugeRunLengthFileIsRefusedCleanly) {
  // Not in the corpus: 100000 x 100000 pixels in a few hundred bytes of runs.
  test::FrameTempDir dir;
  std::vector<uint8_t> runs;
  // 200 runs of 255 pixels give 51000 pixels, about half of one row, so the file must be refused
  // for the size its header claims: 10,000,000,000 bytes at one byte a pixel, more than 32 bits
  // can hold.
  for (int i = 0; i < 200; ++i) runs.insert(runs.end(), {255, 1});
  runs.insert(runs.end(), {0, 1});
  const std::vector<uint8_t> dib =
      test::MakeDib(100000, 100000, 8, 1, {{0, 0, 0}, {255, 255, 255}}, runs);
  const fs::path path = dir.path() / "huge.bmp";
  test::WriteFile(path, test::MakeFile(dib, 2));
  // The runs take 200 * 2 + 2 = 402 bytes; headers and two colours keep the file under 600. The
  // small size shows that the refusal cannot come from the length of the file.
  EXPECT_LT(fs::file_size(path), 600u);
  test::Display d;
  test::TestEngine t;
  gdi::Bitmap* image = nullptr;
  gdi::Bitmap* mask = nullptr;
  EXPECT_FALSE(LoadDIBFile(t.e, nullptr, d.dc(), image, mask, true, path.string()));
  // The refusal arrives as a code in tb with its words in pictureFault, and both outputs stay
  // null.
  EXPECT_EQ(t.e.view.tb, -78);
  EXPECT_THAT(t.e.gfx.pictureFault, HasSubstr("too large"));
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(mask, nullptr);
}

}  // namespace
}  // namespace fp
