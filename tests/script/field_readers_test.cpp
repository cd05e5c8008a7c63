// The field readers: tokens, quoted fields, integers, times, coordinates, colour-dependent names.
#include <vector>

#include "script/field_readers.h"
#include "script_fixture.h"

namespace fp::test {
namespace {

class FieldReaders : public ScriptFixture {
 protected:
  // Puts a line in front of the readers without running the line loop. The cursor and the
  // expansion flag are reset with it, because the readers go on from wherever the last line left
  // them.
  void SetLine(const std::string& line) {
    e->script.currentLine = line;
    e->script.showingExpansion = false;
    e->script.cursor = 0;
  }
  // MoreOnLine is asked first because ReadToken at the end of a line is an error and sets the
  // error text.
  std::vector<std::string> AllTokens() {
    std::vector<std::string> out;
    std::string t;
    while (MoreOnLine(*e) && ReadToken(*e, t)) out.push_back(t);
    return out;
  }
  // Fields have no such question before the read: the loop ends when ReadField fails, and that
  // failure leaves its text behind, as the tests below expect.
  std::vector<std::string> AllFields() {
    std::vector<std::string> out;
    std::string t;
    while (ReadField(*e, t)) out.push_back(t);
    return out;
  }
};

TEST_F(FieldReaders, SeparatorRunsNeverMakeEmptyTokens) {
  SetLine("a, b,,c\n");
  EXPECT_EQ(AllTokens(), (std::vector<std::string>{"a", "b", "c"}));
  SetLine("Simple\tCANDLE , 10\n");
  // Tokens come back in lower case, and tabs separate them as blanks and commas do.
  EXPECT_EQ(AllTokens(), (std::vector<std::string>{"simple", "candle", "10"}));
}

TEST_F(FieldReaders, TokenAtTheEndOfTheLine) {
  SetLine("x\n");
  std::string t;
  ASSERT_TRUE(ReadToken(*e, t));
  EXPECT_FALSE(MoreOnLine(*e));
  EXPECT_FALSE(ReadToken(*e, t));
  EXPECT_EQ(e->script.ScriptErrorText, "bad line");
  // Without a newline the last token is refused.
  SetLine("prepare 5");
  // The blank after prepare ends the first token. The 5 has nothing after it to end it, so every
  // script line has to reach the readers with its newline.
  ASSERT_TRUE(ReadToken(*e, t));
  e->script.ScriptErrorText.clear();
  EXPECT_FALSE(ReadToken(*e, t));
  EXPECT_EQ(e->script.ScriptErrorText, "bad line");
}

TEST_F(FieldReaders, FieldsKeepEmptyFieldsAndQuotes) {
  struct Case {
    const char* line;
    std::vector<std::string> fields;
  };
  // Inside quotes a doubled quote stands for one. The escapes n and t become newline and tab,
  // while a backslash before q yields a backslash and swallows the q. Blanks before a field are
  // dropped, those after it are kept.
  const Case cases[] = {
      {"a, b,,c\n", {"a", "b", "", "c"}},         {"\"x, y\",z\n", {"x, y", "z"}},
      {"\"say \"\"hi\"\"\"\n", {"say \"hi\""}},   {"a\\qb\n", {"a\\b"}},
      {"a\\nb,c\\td\n", {"a\nb", "c\td"}},        {"a\\\\b\n", {"a\\b"}},
      {"  lead, trail  \n", {"lead", "trail  "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SetLine(c.line);
    EXPECT_EQ(AllFields(), c.fields);
    EXPECT_EQ(e->script.ScriptErrorText, "No more data line");
  }
}

TEST_F(FieldReaders, QuotedFieldContinuesOnTheNextLine) {
  // The missing backdrop makes the reading fail at its end, but by then the text line has been
  // read in full, with the line break kept inside the field.
  ASSERT_FALSE(Read("text \"first\nsecond\"\nend\n"));  // no backdrop: the end check fails
  EXPECT_EQ(e->script.CurrentText, "first\nsecond");
  EXPECT_EQ(e->script.ScriptErrorText, "no Backdrop or size/background specified");
}

TEST_F(FieldReaders, QuotedFieldFailures) {
  struct Case {
    const char* script;
    const char* text;
  };
  // The three ways to run out of input: the script ends inside an open quote, a backslash stands
  // right before the newline, and there is no field after the verb.
  const Case cases[] = {
      {"text \"open\n", "Cannot extend end of line in \"s"},
      {"text \"open\\\n", "Unexpected end of line in \"s"},
      {"text\n", "No more data line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // A new engine for each case, so that no error text of the case before can satisfy the check.
    NewEngine();
    EXPECT_FALSE(Read(c.script));
    EXPECT_EQ(e->script.ScriptErrorText, c.text);
  }
}

TEST_F(FieldReaders, Integers) {
  EXPECT_EQ(ScriptInteger("  42x"), 42);
  EXPECT_EQ(ScriptInteger("-7"), -7);
  EXPECT_EQ(ScriptInteger("+8"), 8);
  EXPECT_EQ(ScriptInteger("abc"), 0);
  EXPECT_EQ(ScriptInteger(""), 0);
  // 4294967297 is 2 to the 32nd plus 1, so 1 is what remains in 32 bits.
  EXPECT_EQ(ScriptInteger("4294967297"), 1);  // overflow wraps, undetected
}

TEST_F(FieldReaders, Times) {
  struct Case {
    const char* token;
    bool ok;
    int32_t seconds;
  };
  // Digits are read from the right in pairs as seconds, minutes and hours: 130 is 1 minute 30, or
  // 90 seconds, and 10000 is one hour. A colon changes nothing, a sign applies to the whole time,
  // and seconds may exceed 59, as 99 shows. Seven digits are too many, and a lone sign has too
  // few.
  const Case cases[] = {
      {"5", true, 5},          {"-130", true, -90}, {"130", true, 90}, {"10000", true, 3600},
      {"100000", true, 36000}, {"1:30", true, 90},  {"99", true, 99},  {"1234567", false, 0},
      {"-", false, 0},         {"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    e->script.ScriptErrorText.clear();
    int32_t s = 0;
    EXPECT_EQ(ParseTime(*e, c.token, s), c.ok);
    if (c.ok) EXPECT_EQ(s, c.seconds);
    else EXPECT_EQ(e->script.ScriptErrorText, "invalid number of characters for time.");
  }
}

TEST_F(FieldReaders, CoordinatesWithOriginAndCurrent) {
  struct Case {
    const char* token;
    int32_t value;
    int32_t currentAfter;
  };
  // With origin 100 and current 20, a plain 7 is 100 + 7, a signed one also adds the current
  // position (100 + 20 + 7 = 127, or 113 for -7), and @7 ignores both. A trailing = moves the
  // current position as well, from 20 to 27.
  const Case cases[] = {
      {"7", 107, 20}, {"+7", 127, 20}, {"-7", 113, 20}, {"@7", 7, 20}, {"+7=", 127, 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    // Set anew for each case, since a token ending in = changes the current position.
    e->script.placement[Axis::X] = PlacementAxis{100, 20, 0};
    EXPECT_EQ(ConvertCoordinate(*e, Axis::X, c.token), c.value);
    EXPECT_EQ(e->script.placement[Axis::X].C, c.currentAfter);
  }
  // The viewport offset is taken off every result.
  e->script.placement[Axis::Y] = PlacementAxis{0, 0, 30};
  EXPECT_EQ(ConvertCoordinate(*e, Axis::Y, "50"), 20);
}

TEST_F(FieldReaders, NamesByColourCount) {
  e->script.colourCount = 16;
  // A name may hold two sets with a colon between them: the second is for 16 colours, the first
  // for 256.
  EXPECT_EQ(PickByColours(*e, "tree:tree16"), "tree16");
  e->script.colourCount = 256;
  EXPECT_EQ(PickByColours(*e, "tree:tree16"), "tree");
  EXPECT_EQ(PickByColours(*e, "tree"), "tree");
}

}  // namespace
}  // namespace fp::test
