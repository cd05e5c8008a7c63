// `frostpane check`: one reading per day, grouped failures, exit status.
#include <sstream>

#include "script/check_command.h"
#include "script_fixture.h"

namespace fp::test {
namespace {

// The fixture drives RunCheckCommand directly, as if its arguments came from the shell, so a test
// sees what a user would: the exit status and the text on standard output.
class CheckCommand : public ScriptFixture {
 protected:
  // args is taken by value because the command gets writable char pointers into these strings,
  // which must stay alive and unmoved until it returns.
  int Run(std::vector<std::string> args, std::string& out) {
    // The command's own name goes in first, as argv[0]. This must happen before the pointers are
    // gathered, since an insert can move the strings they point to.
    args.insert(args.begin(), "check");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStdout();
    const int rc = RunCheckCommand(static_cast<int>(argv.size()), argv.data());
    out = ::testing::internal::GetCapturedStdout();
    return rc;
  }
};

TEST_F(CheckCommand, CleanScriptExitsZero) {
  const std::string path = WriteScript(kScene + "day 3 9\nsimple candle 1 1 1 r 0 0\n");
  std::string out;
  EXPECT_EQ(Run({path}, out), 0);
  // A script without a days line is read for 62 days, even though its one day section covers just
  // days 3 to 9.
  EXPECT_EQ(out, "ok: 62 days read\n");
}

TEST_F(CheckCommand, GroupsDaysThatFailAlike) {
  const std::string path = WriteScript(kScene +
                                       "day 3 9\nsimple candle 1 1 0 r 0 0\n"
                                       "day 12\nsimple candle 1 1 0 r 0 0\n"
                                       "day 20 21\nframble\nday\n");
  std::string out;
  EXPECT_EQ(Run({path}, out), 1);
  EXPECT_EQ(out, path + ":4: invalid zOrder (0 not allowed). (days 3\u20139)\n"
                 "    simple candle 1 1 0 r 0 0\n" +
                 path + ":6: invalid zOrder (0 not allowed). (day 12)\n"
                 "    simple candle 1 1 0 r 0 0\n" +
                 // A misspelt verb is reported on every day from its section's first day on.
                 path + ":8: verb not recognised. (days 20\u201362)\n"
                 "    framble\n");
}

TEST_F(CheckCommand, CalendarDecidesTheDays) {
  std::string out;
  EXPECT_EQ(Run({WriteScript(kScene + "days 1\nday 7\nsimple candle 1 1 0 r 0 0\n")}, out), 1);
  EXPECT_NE(out.find("(day 7)"), std::string::npos) << out;
  EXPECT_EQ(Run({WriteScript(kScene + "days 1\n")}, out), 0);
  // Calendar mode 1 is a week, so the default range shrinks from 62 days to 7.
  EXPECT_EQ(out, "ok: 7 days read\n");
  // Absolute calendars need a range.
  const std::string absolute = WriteScript(kScene + "days 3\ndate 24/12/1998\nsimple c 1 1 0 r 0 0\n");
  EXPECT_EQ(Run({absolute}, out), 2);
  EXPECT_EQ(Run({absolute, "--days", "10580-10590"}, out), 1);
  // 24/12/1998 is day 10584, which lies inside the range 10580-10590 given above.
  EXPECT_NE(out.find("(day 10584)"), std::string::npos) << out;
}

TEST_F(CheckCommand, EndOfScriptFailuresHaveNoLine) {
  std::string out;
  const std::string path = WriteScript("backdrop rooma\n");
  EXPECT_EQ(Run({path, "--days", "1-2"}, out), 1);
  // The failure is found after the last line, so the path has no line number and the quoted line
  // is empty, leaving its four blanks of indent.
  EXPECT_EQ(out, path + ": no Prepare frame count! (days 1\u20132)\n    \n");
}

TEST_F(CheckCommand, TimeOption) {
  // The item starts at 10:00:00 and runs 5 times 60 seconds. At 09:00 the start is still ahead and
  // at 23:59 the run is long over; neither counts as a failure.
  const std::string path = WriteScript(kScene + "static c 1 1 1 a 100000 0 60 5 0\n");
  std::string out;
  EXPECT_EQ(Run({path, "--time", "09:00", "--days", "1"}, out), 0);
  EXPECT_EQ(Run({path, "--time", "23:59", "--days", "1"}, out), 0);
  EXPECT_EQ(Run({path, "--time", "25:00"}, out), 2);
  EXPECT_EQ(Run({path, "--time", "9"}, out), 2);
}

TEST_F(CheckCommand, UsageErrors) {
  std::string out;
  EXPECT_EQ(Run({"--bogus"}, out), 2);
  EXPECT_EQ(Run({"a.txt", "b.txt"}, out), 2);
  // A backwards range is a usage error here, while a backwards day line inside a script is
  // accepted and matches no day.
  EXPECT_EQ(Run({"--days", "5-3"}, out), 2);
  EXPECT_EQ(Run({"--time"}, out), 2);
}

TEST_F(CheckCommand, MissingScriptFails) {
  std::string out;
  // A script that cannot be opened gives status 1, like a failed reading, and not the 2 of a usage
  // error.
  EXPECT_EQ(Run({(Dir() / "none.txt").string(), "--days", "1"}, out), 1);
  EXPECT_NE(out.find(": could not be opened! (day 1)"), std::string::npos) << out;
}

TEST_F(CheckCommand, DiscreteFilesCountFrames) {
  const auto dir = Dir();
  std::filesystem::create_directories(dir / "images" / "twig");
  // Each temporary stream creates an empty file and closes it at once: twig01.bmp to twig03.bmp.
  for (int i = 1; i <= 3; ++i) std::ofstream(dir / "images" / "twig" / ("twig0" + std::to_string(i) + ".bmp"));
  std::ofstream(dir / "images" / "rooma.bmp");
  WriteScript("size 640 480\nprepare 5\nsimple twig 1 1 1 r 0 0\nday 2\nsimple nosuch 1 1 1 r 0 0\n",
              "Script.txt");
  std::string out;
  EXPECT_EQ(Run({"--files", dir.string() + "/", "--days", "1-3"}, out), 1);
  EXPECT_EQ(out, dir.string() + "/Script.txt:5: empty sprite directory! (day 2)\n"
                 "    simple nosuch 1 1 1 r 0 0\n");
}

}  // namespace
}  // namespace fp::test
