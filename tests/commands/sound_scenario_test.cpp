// Sounds in a headless run of the real engine: a small script read from discrete files, a virtual
// clock, and the "sound" records of the trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/render_command.h"

namespace fp {
namespace {

// Least significant byte first, as bitmap and wave files both want: 0x203040 becomes 40 30 20 00.
void Put32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
}
void Put16(std::string& b, uint16_t v) {
  b.push_back(static_cast<char>(v));
  b.push_back(static_cast<char>(v >> 8));
}

// An uncompressed 8-bit grey bitmap file of one colour index.
std::string Bitmap8(int w, int h, uint8_t index) {
  // Bitmap rows are padded to a multiple of 4 bytes: a width of 8 stays 8, a width of 10 takes 12.
  const int row = (w + 3) / 4 * 4;
  std::string b = "BM";
  // File header, info header and a palette of 256 four-byte entries come before the pixels, which
  // thus start at 1078. An 8 x 8 picture makes a file of 1142 bytes.
  Put32(b, static_cast<uint32_t>(14 + 40 + 1024 + row * h));
  Put32(b, 0);
  Put32(b, 14 + 40 + 1024);
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(w));
  Put32(b, static_cast<uint32_t>(h));
  Put16(b, 1);
  Put16(b, 8);
  Put32(b, 0);
  Put32(b, static_cast<uint32_t>(row * h));
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 256);
  Put32(b, 0);
  // Entry i is the grey with all three channels at i, so index 0 is black and 255 is white.
  for (int i = 0; i < 256; ++i) Put32(b, static_cast<uint32_t>(i * 0x010101));
  for (int y = 0; y < h; ++y) {
    b.append(static_cast<std::size_t>(w), static_cast<char>(index));
    b.append(static_cast<std::size_t>(row - w), '\0');
  }
  return b;
}

// A silent mono wave file, 16 bits at 8000 samples a second. 250 ms are 2000 samples or 4000
// bytes. The size after RIFF leaves out the first 8 bytes of the file, so it is 36 bytes of
// remaining headers plus the data: 4036.
std::string Wave(int milliseconds) {
  const uint32_t bytes = static_cast<uint32_t>(8000 * milliseconds / 1000) * 2;
  std::string b = "RIFF";
  Put32(b, 36 + bytes);
  b += "WAVEfmt ";
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, 1);
  Put32(b, 8000);
  Put32(b, 16000);
  Put16(b, 2);
  Put16(b, 16);
  b += "data";
  Put32(b, bytes);
  b.append(bytes, '\0');
  return b;
}

class SoundScenario : public ::testing::Test {
 protected:
  // Builds the folder that the script reads: ten fade patterns, odd ones white and even ones
  // black, and a single sound, bell. Any other sound name has no file behind it. If the folder
  // cannot be made, the fatal assertion keeps the test body from running.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "fp-sound-run-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    std::filesystem::create_directories(dir + "/images/fadpat");
    std::filesystem::create_directories(dir + "/images/wav");
    for (int i = 1; i <= 10; ++i)
      Write("images/fadpat/fadpat" + std::to_string(i) + ".bmp", Bitmap8(8, 8, i % 2 ? 255 : 0));
    Write("images/wav/bell.wav", Wave(250));
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Write(const std::string& rel, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // engine opens it.
    std::ofstream(dir + "/" + rel, std::ios::binary) << bytes;
  }
  // Runs the script from hh:mm:ss for `seconds`; answers the engine's sound records.
  std::vector<std::string> Run(const std::string& soundLines, int h, int m, int s, int seconds,
                               bool soundEnabled = true) {
    Write("script.txt",
          "size 640 480 0x203040\nfadepat fadpat 320 320\nprepare 10\n" + soundLines + "end\n");
    RenderOptions o;
    o.hour = h;
    o.minute = m;
    o.second = s;
    o.haveFiles = true;
    o.files = dir + "/script.txt";
    o.settings.emplace_back("SoundEnabled", soundEnabled ? 1 : 0);
    // The engine runs 10 ticks a second, so 30 seconds are 300 ticks.
    o.ticks = seconds * 10;
    o.trace = dir + "/trace.jsonl";
    std::ostringstream log;
    EXPECT_EQ(RunRender(o, log), 0) << log.str();
    std::vector<std::string> plays;
    std::ifstream in(o.trace);
    for (std::string line; std::getline(in, line);) {
      const std::size_t at = line.find("\"sound\":\"at=");
      // Nine characters lead up to "at=", and the 11 taken off the length are those nine plus the
      // closing quote and brace. This needs the sound record to be the last field of its line.
      if (at != std::string::npos) plays.push_back(line.substr(at + 9, line.size() - at - 11));
    }
    return plays;
  }
  std::string dir;
};

// The 09:00 burst and its hourly repeat at 10:00 are already past at the start, so the first to
// sound is the one at 11:00, three times at 5 second steps. The run lasts until 11:00:25, long
// enough for a wrong fourth play at 11:00:15 to show up.
TEST_F(SoundScenario, PastBurstCatchesUpAndPlaysThreeTimes) {
  const auto plays = Run("sound bell a 090000 5 3 010000 2\n", 10, 59, 55, 30);
  ASSERT_EQ(plays.size(), 3u);
  const char* times[] = {"at=11:00:00", "at=11:00:05", "at=11:00:10"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(plays[static_cast<std::size_t>(i)].rfind(times[i], 0), 0u)
        << plays[static_cast<std::size_t>(i)];
    EXPECT_NE(plays[static_cast<std::size_t>(i)].find(
                  "name=bell path=" + dir + "/images/wav/bell.wav duration=250 result=played"),
              std::string::npos)
        << plays[static_cast<std::size_t>(i)];
  }
}

// The line's own count is 1, yet eleven strikes are due, one for each hour on the clock. At a
// second apart they run from 11:00:00 to 11:00:10, and the run goes on to 11:00:18, so a twelfth
// would be caught.
TEST_F(SoundScenario, ChimeStrikesElevenAtEleven) {
  const auto plays = Run("sound bell a 0 1 1 010000 -1\n", 10, 59, 58, 20);
  ASSERT_EQ(plays.size(), 11u);
  EXPECT_EQ(plays.front().rfind("at=11:00:00", 0), 0u);
  EXPECT_EQ(plays.back().rfind("at=11:00:10", 0), 0u);
}

// The same line runs twice. With sound off the result is "closed" even though the file is missing
// too; with sound on it is "missing". Both runs still record two plays, so the schedule does not
// depend on whether anything can be heard.
TEST_F(SoundScenario, MissingWaveIsSilenceAndTheRunGoesOn) {
  const auto plays = Run("sound gong r 2 1 2 0 -2\n", 20, 0, 0, 6, false);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_NE(plays[0].find("result=closed"), std::string::npos) << "SoundEnabled off: no device";
  const auto again = Run("sound gong r 2 1 2 0 -2\n", 20, 0, 0, 6);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_NE(again[1].find("name=gong"), std::string::npos);
  EXPECT_NE(again[1].find("result=missing"), std::string::npos);
}

}  // namespace
}  // namespace fp
