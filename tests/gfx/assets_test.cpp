// The asset directory and the packed resources: lookup by name, the ids behind every set, the
// script and string resources.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gfx/asset_directory.h"
#include "gfx/dib.h"
#include "gfx_test_support.h"
#include "platform/resources.h"

namespace fp {
namespace {

TEST(FindAsset, MatchesWholeNamesWithoutRegardToCase) {
  for (const char* name : {"Candle", "CANDLE", "candle", "cAnDlE"}) {
    SCOPED_TRACE(name);
    int32_t first = 0, count = 0;
    ASSERT_TRUE(FindAsset(name, first, count));
    EXPECT_EQ(first, 220);
    // Ids 220 to 232 form the set, since the count includes the first id.
    EXPECT_EQ(count, 13);
  }
}

TEST(FindAsset, FindsTheScriptRunAndRefusesUnknownOrPartialNames) {
  int32_t first = 0, count = 0;
  ASSERT_TRUE(FindAsset("_strings", first, count));
  EXPECT_EQ(first, 4000);
  EXPECT_EQ(count, 90);
  EXPECT_TRUE(FindAsset("Wreath", first, count));
  EXPECT_EQ(first, 622);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(FindAsset("SA", first, count));
  EXPECT_EQ(first, 424);
  // Near misses: one letter short, one letter long, empty, unknown and with a trailing blank. Some
  // of them would be found if the lookup matched prefixes or trimmed the name.
  for (const char* name : {"candl", "candles", "", "xyzzy", "wreath "}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(FindAsset(name, first, count));
  }
}

TEST(AssetDirectory, HasEveryRowWithIdsWithoutGaps) {
  EXPECT_EQ(std::size(AssetDirectory), 119u);
  int32_t next = 201;
  // Row 118 is left out because it holds the script run, whose ids start at 4000 and would break
  // the chain of bitmap ids.
  for (int i = 0; i < 118; ++i) {
    const AssetEntry& a = AssetDirectory[i];
    SCOPED_TRACE(a.setName);
    // A row must begin where the one before it ended, so a changed frame count shifts the first id
    // of the rows after it.
    EXPECT_EQ(a.firstId, next);
    EXPECT_GT(a.frameCount, 0);
    for (const char* c = a.setName; *c; ++c) EXPECT_FALSE(*c >= 'A' && *c <= 'Z');
    next += a.frameCount;
  }
  // 201 plus the frame counts of the 118 rows, 422 frames together, which makes 622 the last
  // bitmap id.
  EXPECT_EQ(next, 623);
  EXPECT_STREQ(AssetDirectory[118].setName, "_strings");
}

TEST(Resources, EveryFrameOfTheDirectoryIsAPackedIndexedBitmap) {
  for (int32_t id = 201; id <= 622; ++id) {
    SCOPED_TRACE(id);
    ResourceData d;
    ASSERT_TRUE(FindResource(ResourceType::Bitmap, id, d));
    DibLayout layout;
    ASSERT_EQ(CheckDIB(d.data, d.size, layout), DibProblem::None);
    EXPECT_TRUE(layout.header.biBitCount == 4 || layout.header.biBitCount == 8);
  }
  ResourceData d;
  // The ids just outside the run, on both sides, have no bitmap, and neither failed lookup may
  // leave a pointer in d.
  EXPECT_FALSE(FindResource(ResourceType::Bitmap, 200, d));
  EXPECT_FALSE(FindResource(ResourceType::Bitmap, 623, d));
  EXPECT_EQ(d.data, nullptr);
}

TEST(Resources, ScriptRunAndStringsArePacked) {
  for (int32_t id = 4000; id < 4090; ++id) {
    ResourceData d;
    ASSERT_TRUE(FindResource(ResourceType::Text, id, d)) << id;
    // Checked first, because a size of 0 would make the index in the next line wrap around.
    ASSERT_GT(d.size, 0u);
    EXPECT_EQ(d.data[d.size - 1], 0) << "text resources end with a zero byte";
  }
  ResourceData d;
  EXPECT_FALSE(FindResource(ResourceType::Text, 4090, d));
  ASSERT_NE(LoadResourceString(1), nullptr);
  EXPECT_STREQ(LoadResourceString(1), "Frostpane");
  ASSERT_NE(LoadResourceString(1139), nullptr);
  EXPECT_STREQ(LoadResourceString(1139), "Morvane");
  EXPECT_EQ(LoadResourceString(2), nullptr);
}

TEST(Resources, TableIsSortedByTypeThenId) {
  for (std::size_t i = 1; i < fpResourceCount; ++i) {
    const ResourceRecord& a = fpResourceTable[i - 1];
    const ResourceRecord& b = fpResourceTable[i];
    // The id must be strictly greater within a type, so a duplicate fails as well as a misplaced
    // record.
    EXPECT_TRUE(a.type < b.type || (a.type == b.type && a.id < b.id)) << i;
  }
}

}  // namespace
}  // namespace fp

namespace fp {
namespace {

TEST(Resources, EveryBuiltInFrameDecodesWithoutAProblemCode) {
  for (int32_t id = 201; id <= 622; ++id) {
    ResourceData d;
    ASSERT_TRUE(FindResource(ResourceType::Bitmap, id, d));
    DibLayout layout;
    ASSERT_EQ(CheckDIB(d.data, d.size, layout), DibProblem::None) << id;
    // Uncompressed frames are finished here: CheckDIB has passed them and there is no stream to
    // decode.
    if (!layout.rle) continue;
    // The sizes in layout come from CheckDIB, so they may be used only after the ASSERT above has
    // passed.
    std::vector<uint8_t> out(layout.decodedBytes);
    const RleResult r =
        DecodeRLE(d.data + layout.pixelOffset, layout.pixelBytes, out.data(), out.size(),
                  int32_t(layout.header.biCompression), layout.width, layout.stride, layout.height);
    EXPECT_TRUE(r.ok()) << id << " code " << r.problem;
  }
}

}  // namespace
}  // namespace fp
