// The storage of the built-in script: scrambling, the characters it cannot carry, the split into
// the run of resources.
#include <gtest/gtest.h>

#include "platform/resources.h"
#include "script/scramble.h"
#include "script_fixture.h"

namespace fp::test {
namespace {

// The lines the reader would take from the resources, in order.
std::vector<std::string> LinesOf(const std::vector<std::string>& resources) {
  std::vector<std::string> lines;
  for (const std::string& r : resources) {
    const std::string plain = UnscrambleScriptText(r);
    // Resources the script did not need are empty. Without this skip, the loop below would add one
    // empty line for each of them, and the comparison with the original script would fail.
    if (plain.empty()) continue;
    std::size_t pos = 0;
    // A text with n separators gives n + 1 lines, so two separators in a row keep the empty line
    // between them.
    for (;;) {
      const std::size_t sep = plain.find(kScriptLineSeparator, pos);
      lines.push_back(plain.substr(pos, sep == std::string::npos ? std::string::npos : sep - pos));
      if (sep == std::string::npos) break;
      pos = sep + 1;
    }
  }
  return lines;
}

TEST(Scramble, RoundTripKeepsEveryLine) {
  const std::string script =
      "verb x\r\nsimple candle 1 2 3 r 0 0\n\n  \"quoted, text\" \\n \xA3 \xA9 \xB6 \xBC \xE9\nend";
  std::vector<std::string> resources;
  std::string error;
  ASSERT_TRUE(SplitScriptIntoResources(script, resources, error)) << error;
  // Five short lines still yield the full run of 90 entries. The unused ones stay in the vector as
  // empty strings, which LinesOf passes over.
  ASSERT_EQ(resources.size(), 90u);
  EXPECT_EQ(LinesOf(resources),
            (std::vector<std::string>{"verb x", "simple candle 1 2 3 r 0 0", "",
                                      "  \"quoted, text\" \\n \xA3 \xA9 \xB6 \xBC \xE9", "end"}));
  // The stored text does not show the script.
  EXPECT_EQ(resources[0].find("candle"), std::string::npos);
  EXPECT_EQ(resources[0].find('\0'), std::string::npos);
}

TEST(Scramble, RefusesWhatItCannotCarry) {
  for (const char* bad : {"a ` b", "a ~ b", "a \x1e b", "a \x15 b"}) {
    SCOPED_TRACE(bad);
    std::vector<std::string> resources;
    std::string error;
    EXPECT_NE(FindUnstorableCharacter(bad), std::string_view::npos);
    EXPECT_FALSE(SplitScriptIntoResources(std::string("ok\n") + bad, resources, error));
    EXPECT_EQ(error.rfind("line 2, column 3", 0), 0u) << error;
  }
  std::vector<std::string> resources;
  std::string error;
  // One character over the longest line that can be stored, with no newline involved.
  EXPECT_FALSE(SplitScriptIntoResources(std::string(2047, 'x'), resources, error));
  EXPECT_NE(error.find("longer than 2046"), std::string::npos);
}

TEST(Scramble, SplitsIntoResourcesBelowTheLimit) {
  std::string script;
  // The last line, "simple candle 1999 10 20 r 0 0", takes 31 bytes with its newline, and all 2000
  // come to about 60 KB.
  for (int i = 0; i < 2000; ++i) script += "simple candle " + std::to_string(i) + " 10 20 r 0 0\n";
  std::vector<std::string> resources;
  std::string error;
  ASSERT_TRUE(SplitScriptIntoResources(script, resources, error)) << error;
  int used = 0;
  for (const std::string& r : resources) {
    EXPECT_LT(r.size(), kScriptResourceLimit);
    used += !r.empty();
  }
  EXPECT_GT(used, 1);
  const auto lines = LinesOf(resources);
  // Exactly 2000 also shows that neither a boundary between resources nor the final newline adds
  // an empty line.
  ASSERT_EQ(lines.size(), 2000u);
  EXPECT_EQ(lines[1999], "simple candle 1999 10 20 r 0 0");
  // More than 90 resources' worth is refused.
  std::string huge;
  while (huge.size() < 91 * kScriptResourceLimit) huge += std::string(2000, 'x') + "\n";
  EXPECT_FALSE(SplitScriptIntoResources(huge, resources, error));
  // The vector still held the successful split from above, so a refusal has to empty it rather
  // than leave old pieces behind.
  EXPECT_TRUE(resources.empty());
}

// The built-in script, as packed into the program, is a valid scene for every day.
class BuiltIn : public ScriptFixture {};

TEST_F(BuiltIn, ReadsOnEveryDay) {
  ResourceData data;
  if (!FindResource(ResourceType::Text, kScriptFirstResource, data))
    GTEST_SKIP() << "this build carries no packed script";
  for (int32_t day = 1; day <= 62; ++day) {
    SCOPED_TRACE(day);
    // NewEngine sets both days back to 1, so the day under test must be set after it. It also
    // drops the items of the day before, which would otherwise count in ItemCount.
    NewEngine();
    e->view.CurrentDay = e->view.StartDay = day;
    ASSERT_TRUE(InterpretTextFile(*e, nullptr, true)) << Message();
    EXPECT_GT(ItemCount(), 0);
  }
}

}  // namespace
}  // namespace fp::test
