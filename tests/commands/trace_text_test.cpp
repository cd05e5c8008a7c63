// Script texts are Windows-1252 bytes: the trace shows them as the screen does, in UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "commands/render_command.h"
#include "platform/gdi/code_page.h"

namespace fp {
namespace {

// Windows-1252 departs from Latin-1 only between 0x80 and 0x9F, so the cases take both ends of
// that range and its neighbours 0x7F and 0xA0. 0x81 has no character assigned and keeps its own
// number.
TEST(CodePage1252, BytesAsUnicode) {
  struct Case {
    unsigned char byte;
    char32_t code;
  } cases[] = {
      {'A', U'A'},    {0x7F, 0x7F},   {0x80, 0x20AC},  // the euro sign
      {0x81, 0x81},   {0x85, 0x2026}, {0x93, 0x201C}, {0x94, 0x201D},
      {0x9F, 0x0178}, {0xA0, 0xA0},   {0xE9, 0xE9},   {0xFF, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(Cp1252ToUnicode(c.byte), c.code);
  }
}

TEST(CodePage1252, TextAsUtf8) {
  EXPECT_EQ(Cp1252ToUtf8("plain"), "plain");
  EXPECT_EQ(Cp1252ToUtf8("\x80 5"), "\u20AC 5");
  EXPECT_EQ(Cp1252ToUtf8("\x93No\xebl\x94"), "\u201CNo\u00EBl\u201D");
  // The explicit length keeps the text going past the NUL, which must come through unchanged.
  EXPECT_EQ(Cp1252ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

// The line feed must come out as the two characters \n, since a raw one would split the record
// over two lines of the trace.
TEST(TraceText, RecordsShowTheEuroSignAsTheScreenDoes) {
  EXPECT_EQ(RecordTraceLine(3, "messagebox", "\x80 \x93hi\x94\n\xe9"),
            "{\"tick\":3,\"messagebox\":\"\u20AC \u201Chi\u201D\\n\u00E9\"}");
}

}  // namespace
}  // namespace fp
