// `frostpane check`: one reading per day, grouped failures, exit status.
#include <sstream>

#include "../script/script_fixture.h"
#include "commands/check_command.h"
#include "gfx/gfx_test_support.h"

namespace fp::test {
namespace {

// Runs the command in-process with a made-up argument list. The expected status is 0 when the days
// read without failure, 1 when something fails in a script or picture, and 2 when the arguments
// are not usable.
class CheckCommand : public ScriptFixture {
 protected:
  int Run(std::vector<std::string> args, std::string& out) {
    args.insert(args.begin(), "check");
    std::vector<char*> argv;
    // The pointers refer to the strings in args, so args must not grow or change after this loop.
    // It is taken by value so that the strings are writable and the caller's list stays as it was.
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
  EXPECT_EQ(out, "ok: 62 days read\n");
}

TEST_F(CheckCommand, GroupsDaysThatFailAlike) {
  const std::string path = WriteScript(kScene +
                                       "day 3 9\nsimple candle 1 1 0 r 0 0\n"
                                       "day 12\nsimple candle 1 1 0 r 0 0\n"
                                       "day 20 21\nframble\nday\n");
  std::string out;
  EXPECT_EQ(Run({path}, out), 1);
  EXPECT_EQ(out, path +
                     ":4: invalid zOrder (0 not allowed). (days 3\u20139)\n"
                     "    simple candle 1 1 0 r 0 0\n" +
                     path +
                     ":6: invalid zOrder (0 not allowed). (day 12)\n"
                     "    simple candle 1 1 0 r 0 0\n" +
                     // A misspelt verb is reported on every day from its section's first day on.
                     path +
                     ":8: verb not recognised. (days 20\u201362)\n"
                     "    framble\n");
}

TEST_F(CheckCommand, CalendarDecidesTheDays) {
  // The script's own calendar sets how many days are read: with `days 1` it is 7, so a fault on
  // day 7 is still found.
  std::string out;
  EXPECT_EQ(Run({WriteScript(kScene + "days 1\nday 7\nsimple candle 1 1 0 r 0 0\n")}, out), 1);
  EXPECT_NE(out.find("(day 7)"), std::string::npos) << out;
  EXPECT_EQ(Run({WriteScript(kScene + "days 1\n")}, out), 0);
  EXPECT_EQ(out, "ok: 7 days read\n");
  // Absolute calendars need a range.
  const std::string absolute =
      WriteScript(kScene + "days 3\ndate 24/12/1998\nsimple c 1 1 0 r 0 0\n");
  EXPECT_EQ(Run({absolute}, out), 2);
  // Days of this calendar count from 1 January 1970 as day 0. 1 January 1998 is 10227, and 24
  // December lies 357 days later, which gives 10584, inside the range asked for.
  EXPECT_EQ(Run({absolute, "--days", "10580-10590"}, out), 1);
  EXPECT_NE(out.find("(day 10584)"), std::string::npos) << out;
}

TEST_F(CheckCommand, EndOfScriptFailuresHaveNoLine) {
  std::string out;
  const std::string path = WriteScript("backdrop rooma\n");
  EXPECT_EQ(Run({path, "--days", "1-2"}, out), 1);
  // The missing prepare is noticed only when the whole script has been read. The path therefore
  // has no line number, and the quoted line below it is just its indent.
  EXPECT_EQ(out, path + ": no Prepare frame count! (days 1\u20132)\n    \n");
}

TEST_F(CheckCommand, TimeOption) {
  const std::string path = WriteScript(kScene + "static candle 1 1 1 a 100000 0 60 5 0\n");
  std::string out;
  EXPECT_EQ(Run({path, "--time", "09:00", "--days", "1"}, out), 0);
  EXPECT_EQ(Run({path, "--time", "23:59", "--days", "1"}, out), 0);
  // An hour past the day's end and a time without minutes are both refused as usage errors, before
  // any result about the script counts.
  EXPECT_EQ(Run({path, "--time", "25:00"}, out), 2);
  EXPECT_EQ(Run({path, "--time", "9"}, out), 2);
}

TEST_F(CheckCommand, UsageErrors) {
  std::string out;
  // In turn: an unknown option, a second script, a range that runs backwards, and an option
  // without its value.
  EXPECT_EQ(Run({"--bogus"}, out), 2);
  EXPECT_EQ(Run({"a.txt", "b.txt"}, out), 2);
  EXPECT_EQ(Run({"--days", "5-3"}, out), 2);
  EXPECT_EQ(Run({"--time"}, out), 2);
}

TEST_F(CheckCommand, MissingScriptFails) {
  std::string out;
  // A script that cannot be opened counts as a failure of the day read, with status 1, not as a
  // usage error.
  EXPECT_EQ(Run({(Dir() / "none.txt").string(), "--days", "1"}, out), 1);
  EXPECT_NE(out.find(": could not be opened! (day 1)"), std::string::npos) << out;
}

// A small picture file: 4 x 2 pixels, 8 bits, uncompressed.
std::vector<uint8_t> GoodPicture() {
  // 70 bytes in all: 14 and 40 of headers, two colours of 4 bytes, and 8 pixels that need no
  // padding. The helpers below break this picture at offsets that rest on that layout.
  return test::MakeFile(
      test::MakeDib(4, 2, 8, 0, {{0, 0, 0}, {200, 0, 0}}, std::vector<uint8_t>(8, 1)), 2);
}

void WritePicture(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  test::WriteFile(path, bytes);
}

TEST_F(CheckCommand, DiscreteFilesCountFrames) {
  const auto dir = Dir();
  for (int i = 1; i <= 3; ++i)
    WritePicture(dir / "images" / "twig" / ("twig0" + std::to_string(i) + ".bmp"), GoodPicture());
  WritePicture(dir / "images" / "rooma.bmp", GoodPicture());
  WriteScript(
      "size 640 480\nprepare 5\nsimple twig 1 1 1 r 0 0\nday 2\nsimple nosuch 1 1 1 r 0 0\n",
      "Script.txt");
  std::string out;
  EXPECT_EQ(Run({"--files", dir.string() + "/", "--days", "1-3"}, out), 1);
  EXPECT_EQ(out, dir.string() +
                     "/Script.txt:5: empty sprite directory! (day 2)\n"
                     "    simple nosuch 1 1 1 r 0 0\n");
}

// Every kind of picture the loader refuses, as the second frame of a set some days use.
struct BrokenPicture {
  // Labels the case in failure messages; it plays no part in the file names.
  const char* name;
  std::vector<uint8_t> bytes;
  const char* text;  // the loader's words
};

std::vector<uint8_t> Cut(std::vector<uint8_t> f, std::size_t keep) {
  // keep must be less than the size, as resize would otherwise append zeros instead of cutting.
  f.resize(keep);
  return f;
}

std::vector<uint8_t> WithBitCount(int bits) {
  std::vector<uint8_t> f = GoodPicture();
  // The bit count is 14 bytes into the info header, which follows the 14-byte file header. Writing
  // the low byte is enough, since the high byte of 8 is already 0.
  f[14 + 14] = uint8_t(bits);
  return f;
}

// 8-bit runs of a 4-pixel row: a run of 6 overshoots the row.
std::vector<uint8_t> OvershootingRuns() {
  // The first row's run of 6 is the only fault: the second row has a proper run of 4 and an
  // end-of-bitmap code.
  return test::MakeFile(
      test::MakeDib(4, 2, 8, 1, {{0, 0, 0}, {200, 0, 0}}, {6, 1, 0, 0, 4, 1, 0, 1}), 2);
}

std::vector<BrokenPicture> BrokenPictures() {
  // 64 bytes are more than the two headers need, so the signature is at fault here and not the
  // length.
  std::vector<uint8_t> gif(64, 'x');
  gif[0] = 'G';
  gif[1] = 'I';
  return {
      {"notABitmap", gif, "not a bitmap file (no \"BM\" signature)"},
      {"empty", {}, "Bitmap file shorter than its file header"},
      {"cutShort", Cut(GoodPicture(), 14 + 40 + 8 + 5),
       "Bitmap pixel data cut short (shorter than its header promises)"},
      {"trueColour", WithBitCount(24), "(Not actually API) Unsupported true colour image"},
      {"twoBitsPerPixel", WithBitCount(2), "Bitmap bits per pixel not 1, 4 or 8"},
      {"brokenRuns", OvershootingRuns(),
       "Bitmap run-length data broken (RLE decompressor code -10)"},
  };
}

TEST_F(CheckCommand, EveryBrokenPictureIsNamedOnceWithItsPathTextAndDays) {
  // The set is drawn twice on days 3 to 9 and once more on day 12, yet the bad frame must come out
  // once, with the days joined as 3–9, 12. Picture faults are grouped by file, not by script line.
  const std::string script =
      "size 640 480\nprepare 5\nday 3 9\nsimple twig 1 1 1 r 0 0\nsimple twig 9 9 2 r 0 0\n"
      "day 12\nsimple twig 5 5 1 r 0 0\nday\n";
  for (const BrokenPicture& c : BrokenPictures()) {
    test::FrameTempDir temp;  // short: frame paths must fit 100 characters
    const auto dir = temp.path();
    WritePicture(dir / "images" / "twig" / "twig1.bmp", GoodPicture());
    WritePicture(dir / "images" / "twig" / "twig2.bmp", c.bytes);
    WritePicture(dir / "images" / "twig" / "twig3.bmp", GoodPicture());
    // The unnamed stream closes at the end of this statement, so the script is completely on disk
    // before the command reads it.
    std::ofstream(dir / "Script.txt", std::ios::binary) << script;
    const std::string expected = (dir / "images" / "twig" / "twig2.bmp").string() + ": " + c.text +
                                 " (days 3\u20139, 12)\n    frame 2 of set twig\n";
    std::string out;
    // The discrete files named as the saver's tail, and a script that sits beside its images.
    EXPECT_EQ(Run({"--files", dir.string() + "/"}, out), 1) << c.name;
    EXPECT_EQ(out, expected) << c.name;
    EXPECT_EQ(Run({(dir / "Script.txt").string()}, out), 1) << c.name;
    EXPECT_EQ(out, expected) << c.name;
  }
}

TEST_F(CheckCommand, PicturesOfTheSetupVerbsAreCheckedToo) {
  test::FrameTempDir temp;
  const auto dir = temp.path();
  // 30 bytes leave the file header whole but only 16 of the 40 bytes of the info header.
  WritePicture(dir / "images" / "rooma" / "rooma1.bmp", Cut(GoodPicture(), 30));
  for (int i = 1; i <= 3; ++i)  // the fade patterns need ten frames
    WritePicture(dir / "images" / "fadpat" / ("fadpat" + std::to_string(i) + ".bmp"),
                 GoodPicture());
  const std::string path = (dir / "Script.txt").string();
  std::ofstream(path) << "backdrop rooma\nfadepat fadpat 8 8\nprepare 5\n";
  std::string out;
  EXPECT_EQ(Run({path, "--days", "1-2"}, out), 1);
  // Only the first missing fade frame, the fourth, is reported, not the other six as well.
  EXPECT_EQ(out, (dir / "images/rooma/rooma1.bmp").string() +
                     ": Bitmap shorter than its header (40 bytes) (days 1\u20132)\n"
                     "    frame 1 of set rooma\n" +
                     (dir / "images/fadpat/fadpat4.bmp").string() +
                     ": Bitmap file missing (days 1\u20132)\n    frame 4 of set fadpat\n");
}

TEST_F(CheckCommand, ScriptBesideAnImagesFolderChecksAgainstThatFolder) {
  // candle is a built-in set, but this scene's own folder has none: the saver would stop.
  test::FrameTempDir temp;
  const auto dir = temp.path();
  WritePicture(dir / "images" / "twig" / "twig1.bmp", GoodPicture());
  const std::string path = (dir / "Script.txt").string();
  std::ofstream(path)
      << "size 640 480\nprepare 5\nsimple twig 1 1 1 r 0 0\nsimple candle 1 1 1 r 0 0\n";
  std::string out;
  EXPECT_EQ(Run({path, "--days", "1"}, out), 1);
  EXPECT_EQ(out, path + ":4: empty sprite directory! (day 1)\n    simple candle 1 1 1 r 0 0\n");
}

TEST_F(CheckCommand, SetMissingFromTheBuiltInPicturesIsNamedWithItsDays) {
  const std::string path = WriteScript(kScene +
                                       "day 3 4\nsimple nosuch 1 1 1 r 0 0\n"
                                       "control nosuch2 11 12 5 t 3 0 13 14 15 16\nday\n");
  std::string out;
  EXPECT_EQ(Run({path}, out), 1);
  // The set is named once for both days and without a line number, unlike a set missing from an
  // images folder. The control line's nosuch2 adds nothing to the expected output.
  EXPECT_EQ(out, path + ": Unable to to get baseID for nosuch. (days 3\u20134)\n    set nosuch\n");
}

}  // namespace
}  // namespace fp::test
