#include "platform/text.h"

#include <strings.h>

#include <gtest/gtest.h>

namespace fp {
namespace {

// The one comparison of names answers what strcasecmp answers in the C locale, for every pair
// of bytes (so bytes above 127 and punctuation next to the letters match only themselves).
TEST(TextCompare, EveryBytePairAsStrcasecmp) {
  for (int a = 1; a < 256; ++a) {
    for (int b = 1; b < 256; ++b) {
      const char x[] = {static_cast<char>(a), 'k', '\0'};
      const char y[] = {static_cast<char>(b), 'K', '\0'};
      ASSERT_EQ(EqualNoCase(x, y), strcasecmp(x, y) == 0) << a << " " << b;
    }
  }
}

TEST(TextCompare, LengthsAndPrefixes) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
    bool startsWith;  // a starts with b
  };
  const Case cases[] = {
      {"", "", true, true},          {"Snow", "sNOW", true, true}, {"Snowman", "SNOW", false, true},
      {"Sno", "snow", false, false}, {"/S", "/s", true, true},     {"-c:1234", "-C", false, true},
      {"[", "{", false, false},      {"@", "`", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EqualNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(StartsWithNoCase(c.a, c.b), c.startsWith) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace fp
