// The pieces of `frostpane idle` that need no session: the options and the autostart entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/idle_command.h"

namespace fp {
namespace {

// A plain path stays bare, while a space, a percent sign or a character needing an escape brings
// quotes. A percent sign is doubled because a single one starts a field code. A backslash shows
// both layers of escaping: quoting makes it two, and the file's string escaping makes those four.
TEST(IdleCommand, ExecWordsAreQuotedAndEscapedAsDesktopEntriesWant) {
  struct Case {
    const char* word;
    const char* written;  // as it stands in the file
  } cases[] = {
      {"/usr/bin/frostpane", "/usr/bin/frostpane"},
      {"/home/a b/frostpane", "\"/home/a b/frostpane\""},
      {"/opt/50%/frostpane", "\"/opt/50%%/frostpane\""},
      // Inside quotes ", `, $ and \ take a backslash, and the file's string escaping doubles it.
      {"/x\"y", "\"/x\\\\\"y\""},
      {"/x$y", "\"/x\\\\$y\""},
      {"/x\\y", "\"/x\\\\\\\\y\""},
  };
  for (const Case& c : cases) EXPECT_EQ(DesktopExecWord(c.word), c.written) << c.word;
}

TEST(IdleCommand, TheEntryStartsTheLauncher) {
  // Zero seconds means no delay was chosen, so the Exec line carries no --after. The newlines on
  // both sides of the searched text pin the whole line, so extra words would fail.
  const std::string text = AutostartEntryText("/usr/bin/frostpane", 0);
  EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_NE(text.find("\nExec=/usr/bin/frostpane idle\n"), std::string::npos) << text;
  EXPECT_NE(AutostartEntryText("/usr/bin/frostpane", 120)
                .find("\nExec=/usr/bin/frostpane idle --after 120\n"),
            std::string::npos);
  EXPECT_EQ(AutostartEntryPath("/tmp/cfg"), "/tmp/cfg/autostart/frostpane-idle.desktop");
}

// The delay runs from 1 to 2147483647, the largest int32_t; one more is refused, not wrapped. An
// explicit 0 is refused because 0 stands for "not given". --status goes with neither --enable nor
// --after.
TEST(IdleCommand, Options) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    int32_t after;
  } cases[] = {
      {{}, true, 0},
      {{"--after", "30"}, true, 30},
      {{"--after=45"}, true, 45},
      {{"--enable", "--after", "2147483647"}, true, 2147483647},
      {{"--after", "2147483648"}, false, 0},
      {{"--after", "0"}, false, 0},
      {{"--after", "-5"}, false, 0},
      {{"--after", "1.5"}, false, 0},
      {{"--after"}, false, 0},
      {{"--status", "--enable"}, false, 0},
      {{"--status", "--after", "3"}, false, 0},
      {{"now"}, false, 0},
  };
  for (const Case& c : cases) {
    IdleOptions o;
    std::string error;
    std::string joined;
    for (const std::string& a : c.args) joined += a + ' ';
    EXPECT_EQ(ParseIdleOptions(c.args, o, error), c.ok) << joined << error;
    // The seconds are compared for accepted command lines only; a refused one promises nothing
    // about the options.
    if (c.ok) {
      EXPECT_EQ(o.afterSeconds, c.after) << joined;
    }
  }
}

}  // namespace
}  // namespace fp
