// Wave sounds: the schedule of bursts, chimes, triggers and reschedules, watched through the
// "sound" trace records, and the wave files played through the headless backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/engine.h"
#include "platform/headless/headless_backend.h"
#include "scene/sprite.h"
#include "scene/triggers.h"
#include "sound/sound.h"
#include "sound/wave_file.h"

namespace fp {
namespace {

// Hours may run past 23, since the test clock does not wrap at midnight: Hms(24, 0, 30) is 86430.
int Hms(int h, int m, int s) { return h * 3600 + m * 60 + s; }

// Builds a PCM wave with a 44-byte header and zeroed samples. With 8000, 1, 16 and 4000 a block is
// 2 bytes, the data 8000 bytes and the byte rate 16000, so it lasts 500 ms.
std::string WaveBytes(int rate, int channels, int bits, int frames) {
  const int block = channels * bits / 8;
  const uint32_t dataBytes = static_cast<uint32_t>(frames * block);
  std::string b;
  auto u32 = [&](uint32_t v) {
    // RIFF numbers are little-endian, so the lowest byte goes first whatever the order of the
    // host.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(static_cast<char>(v));
    b.push_back(static_cast<char>(v >> 8));
  };
  b += "RIFF";
  // The RIFF size leaves out its own first eight bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
  // the data header make 36.
  u32(36 + dataBytes);
  b += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * block));
  u16(static_cast<uint16_t>(block));
  u16(static_cast<uint16_t>(bits));
  b += "data";
  u32(dataBytes);
  b.append(dataBytes, '\0');
  return b;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so it needs a writable string; the finished name is
    // copied to m_dir only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "fp-sound-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    e.script.ImagesFolder = m_dir + "/images/";
    std::filesystem::create_directories(e.script.ImagesFolder + "wav");
    WriteWave("bell", WaveBytes(8000, 1, 16, 4000));  // half a second
    // Keeps the sound records alone, because Run takes each new entry as one play.
    e.traceSink = [this](std::string_view kind, std::string_view text) {
      if (kind == "sound") records.emplace_back(text);
    };
    e.backend = &backend;
    e.app.settings.SoundEnabled = 1;
    // With ScreenFiles off no sound would play or leave a record, so the schedule tests need it
    // on.
    e.app.ScreenFiles = true;
    ASSERT_TRUE(OpenSound(e.sound, e.backend, e.app.settings.SoundEnabled != 0));
  }
  // Declares a sound at the engine's present time.
  bool Add(SoundEntry entry) { return AddSound(e.sound, SoundTimesOf(e), std::move(entry)); }
  void TearDown() override {
    FreeSounds(e.sound);
    // The error code overload keeps a failed clean-up from throwing out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  void WriteWave(const std::string& name, const std::string& bytes) {
    std::ofstream(e.script.ImagesFolder + "wav/" + name + ".wav", std::ios::binary) << bytes;
  }
  // A burst is repeatCount plays, repeatDelay seconds apart, and bursts follow each other at
  // rescheduleDelay. In these tests mode 'a' starts by the clock, 'r' counts from the scene's
  // start and 't' from a firing. Trigger keys keep their defaults unless a test sets them.
  static SoundEntry Entry(char mode, int start, int repeatDelay, int repeatCount,
                          int rescheduleDelay, int rescheduleCount, const char* name = "bell") {
    SoundEntry s;
    s.name = name;
    s.mode = mode;
    s.burstStart = start;
    s.repeatDelay = repeatDelay;
    s.repeatCount = repeatCount;
    s.rescheduleDelay = rescheduleDelay;
    s.rescheduleCount = rescheduleCount;
    return s;
  }
  // Runs the clock from `from` to `to` (inclusive), ten ticks a second, stepping the sounds on
  // every tick; answers the times of the plays.
  std::vector<int> Run(int from, int to) {
    std::vector<int> times;
    for (int t = from; t <= to; ++t) {
      e.view.ClockSeconds = t;
      // Derived from SceneStartSeconds, so a test with a relative sound sets that field before it
      // calls Run.
      e.view.SceneSeconds = t - e.view.SceneStartSeconds;
      for (int tick = 0; tick < 10; ++tick) {
        // Counts records, not audible plays, so a missing or broken wave still gives a time. A
        // sound that repeated on several ticks of one second would show up as duplicates.
        const std::size_t before = records.size();
        SoundStep(e, nullptr, StartWaitingForSound);
        for (std::size_t i = before; i < records.size(); ++i) times.push_back(t);
      }
    }
    return times;
  }

  // Counts the waves that reached the device, which can be fewer than the trace records.
  int BackendPlays() const {
    int n = 0;
    for (const HeadlessRecord& r : backend.Records()) n += r.kind == "sound";
    return n;
  }
  HeadlessBackend::Options Quiet(bool device) {
    HeadlessBackend::Options o;
    o.audioDevice = device;
    return o;
  }

  Engine e;
  HeadlessBackend backend;
  std::vector<std::string> records;
  std::string m_dir;
};

// The bursts fall at 9:00, 10:00 and 11:00, as two reschedules follow the first. At 10:30 only the
// 11:00 burst is ahead; at 12:30 none is left and Add refuses the sound.
TEST_F(SoundTest, PastAbsoluteStartCatchesUpToTheNextBurstOrIsDiscarded) {
  e.view.ClockSeconds = Hms(10, 30, 0);
  ASSERT_TRUE(Add(Entry('a', Hms(9, 0, 0), 5, 3, 3600, 2)));
  EXPECT_EQ(Run(Hms(10, 30, 0), Hms(12, 30, 0)),
            (std::vector<int>{Hms(11, 0, 0), Hms(11, 0, 5), Hms(11, 0, 10)}));
  EXPECT_TRUE(e.sound.sounds.empty()) << "removed after its last burst";

  e.view.ClockSeconds = Hms(12, 30, 0);
  EXPECT_FALSE(Add(Entry('a', Hms(9, 0, 0), 5, 3, 3600, 2)));
  EXPECT_TRUE(e.sound.sounds.empty());
}

// An absolute start of 0 with an hourly reschedule and count -1 strikes the hour, so the repeat
// count of 1 passed here gives way to it. From 10:20 on that means 11 strokes, then 12, then 1,
// two seconds apart.
TEST_F(SoundTest, ChimeStrikesTheHourOnATwelveHourDial) {
  e.view.StartHour = 10;
  e.view.SceneStartSeconds = Hms(10, 20, 0);
  e.view.ClockSeconds = Hms(10, 20, 0);
  ASSERT_TRUE(Add(Entry('a', 0, 2, 1, 3600, -1)));
  const std::vector<int> times = Run(Hms(10, 20, 0), Hms(13, 10, 0));
  std::vector<int> expected;
  for (int i = 0; i < 11; ++i) expected.push_back(Hms(11, 0, 2 * i));
  for (int i = 0; i < 12; ++i) expected.push_back(Hms(12, 0, 2 * i));
  expected.push_back(Hms(13, 0, 0));
  EXPECT_EQ(times, expected);
  EXPECT_EQ(e.sound.sounds.size(), 1u) << "a chime never ends";
}

TEST_F(SoundTest, ChimePastMidnightStrikesItsHourOfTheDay) {
  e.view.StartHour = 23;
  e.view.SceneStartSeconds = Hms(23, 30, 0);
  e.view.ClockSeconds = Hms(23, 30, 0);
  ASSERT_TRUE(Add(Entry('a', 0, 1, 1, 3600, -1)));
  // The twelve strokes run from 24:00:00 to 24:00:11, so stopping at 24:00:30 leaves the next
  // burst set up but not yet begun.
  ASSERT_EQ(Run(Hms(23, 30, 0), Hms(24, 0, 30)).size(), 12u) << "midnight strikes 12";
  ASSERT_EQ(e.sound.sounds.front().burstStart, Hms(25, 0, 0));
  EXPECT_EQ(e.sound.sounds.front().playsLeft, 1) << "01:00 the next day strikes once, not 13";
}

// The first firing plays at start delay 3. The second plays at 3 + 1 = 4 seconds, as the burst's
// repeat delay is added. That uses up both plays and, with no reschedule, the entry goes.
TEST_F(SoundTest, TriggeredSoundPlaysOncePerFiringAfterItsDelay) {
  SoundEntry s = Entry('t', 3, 1, 2, 0, 0);
  s.triggerKey = 5;
  ASSERT_TRUE(Add(s));
  EXPECT_TRUE(Run(Hms(10, 0, 0), Hms(10, 1, 0)).empty()) << "waits for its key";
  e.view.ClockSeconds = Hms(10, 1, 0);
  FireSoundTriggers(e, 5, nullptr, StartWaitingForSound);
  EXPECT_EQ(Run(Hms(10, 1, 0), Hms(10, 2, 0)), std::vector<int>{Hms(10, 1, 3)})
      << "one play per firing, although a play of the burst is left";
  // The clock has to stand at the firing time before the call, because the delay is counted from
  // there; Run left it at 10:02:00.
  e.view.ClockSeconds = Hms(10, 5, 0);
  FireSoundTriggers(e, 5, nullptr, StartWaitingForSound);
  EXPECT_EQ(Run(Hms(10, 5, 0), Hms(10, 6, 0)), std::vector<int>{Hms(10, 5, 4)})
      << "the second play of the burst comes its repeat delay later";
  EXPECT_TRUE(e.sound.sounds.empty());
}

// The sound falls due at 10:00:10, inside the prepare phase. It is held back, not lost, and plays
// once in the first second after the phase ends.
TEST_F(SoundTest, RelativeSoundIsSilentWhileThePreparePhaseRuns) {
  ASSERT_TRUE(Add(Entry('r', 10, 1, 1, 0, 0)));
  e.view.SceneStartSeconds = Hms(10, 0, 0);
  e.scene.Preparing = true;
  EXPECT_TRUE(Run(Hms(10, 0, 0), Hms(10, 0, 30)).empty());
  e.scene.Preparing = false;
  EXPECT_EQ(Run(Hms(10, 0, 31), Hms(10, 0, 40)), std::vector<int>{Hms(10, 0, 31)});
}

// A positive count n adds n bursts to the first, while 0 and -2 leave just one. Each burst has two
// plays, so a count of 3 gives 8, the last burst starting at 10:03:00.
TEST_F(SoundTest, RescheduleCountsGiveTheNumberOfBursts) {
  struct Case {
    int count;
    std::size_t bursts;
  } cases[] = {{-2, 1}, {0, 1}, {1, 2}, {3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    FreeSounds(e.sound);
    e.view.SceneStartSeconds = Hms(10, 0, 0);
    e.view.ClockSeconds = Hms(10, 0, 0);
    ASSERT_TRUE(Add(Entry('r', 0, 1, 2, 60, c.count)));
    EXPECT_EQ(Run(Hms(10, 0, 0), Hms(10, 10, 0)).size(), 2 * c.bursts);
    EXPECT_TRUE(e.sound.sounds.empty());
  }
}

TEST_F(SoundTest, SingleBurstWhoseTimeHasPassedIsDropped) {
  e.view.ClockSeconds = Hms(12, 0, 0);
  EXPECT_FALSE(Add(Entry('a', Hms(9, 0, 0), 1, 1, 3600, -2)));
  // With a reschedule delay of 0 all bursts stay at 9:00, so catching up would never reach noon;
  // the entry has to be refused instead.
  EXPECT_FALSE(Add(Entry('a', Hms(9, 0, 0), 1, 1, 0, 5))) << "bursts that never move on";
  EXPECT_TRUE(e.sound.sounds.empty());
}

// The sound falls due at 10:00:05 and leaves neither a record nor a play, yet its creatorTrigger 9
// still starts the sprite whose triggerIndex matches.
TEST_F(SoundTest, WithoutDiscreteFilesNothingSoundsButCreatorTriggersFire) {
  e.app.ScreenFiles = false;
  Sprite* control = new Sprite(Control, e.scene.NewSpriteId());
  control->triggerIndex = 9;
  control->absRel = TimingMode::Triggered;
  InsertByZOrder(e.scene.SceneList, control);
  SoundEntry s = Entry('r', 5, 1, 1, 0, 0);
  s.creatorTrigger = 9;
  e.view.SceneStartSeconds = Hms(10, 0, 0);
  ASSERT_TRUE(Add(s));
  EXPECT_TRUE(Run(Hms(10, 0, 0), Hms(10, 0, 20)).empty());
  EXPECT_EQ(BackendPlays(), 0);
  EXPECT_EQ(control->triggerTime, Hms(10, 0, 5));
  EXPECT_EQ(control->state, Finished) << "the item was started (and, a Control, ended at once)";
  ClearList(e.scene.SceneList);
}

TEST_F(SoundTest, MissingOrBrokenWaveIsSilenceAndTheScheduleGoesOn) {
  // The length of 20 is given because the literal holds zero bytes. Its fmt chunk claims 255
  // bytes, but the file ends right there.
  WriteWave("cracked", std::string("RIFF\x10\0\0\0WAVEfmt \xff\0\0\0", 20));
  std::vector<std::string> names = {"nothere", "cracked", "bell"};
  e.view.SceneStartSeconds = 0;
  for (const std::string& n : names) ASSERT_TRUE(Add(Entry('r', 1, 1, 1, 0, 0, n.c_str())));
  EXPECT_EQ(Run(0, 3).size(), 3u);
  ASSERT_EQ(records.size(), 3u);
  // Newest first: bell, cracked, nothere.
  EXPECT_NE(records[0].find("name=bell"), std::string::npos);
  EXPECT_NE(records[0].find("duration=500 result=played"), std::string::npos) << records[0];
  EXPECT_NE(records[1].find("result=broken"), std::string::npos) << records[1];
  EXPECT_NE(records[2].find("result=missing"), std::string::npos) << records[2];
  EXPECT_NE(records[0].find("path=" + e.script.ImagesFolder + "wav/bell.wav"), std::string::npos);
  EXPECT_EQ(BackendPlays(), 1) << "only the good wave reaches the device";
  EXPECT_TRUE(e.sound.sounds.empty());
}

TEST_F(SoundTest, DeviceOpensOnlyWhenSoundIsEnabledAndPresent) {
  // SetUp has already opened the device, so it is closed first to test opening from the start.
  EXPECT_FALSE(CloseSound(e.sound, e.backend));
  e.app.settings.SoundEnabled = 0;
  EXPECT_FALSE(OpenSound(e.sound, e.backend, e.app.settings.SoundEnabled != 0));
  EXPECT_FALSE(PlayWave(e, e.script.ImagesFolder + "wav/bell.wav")) << "closed device: silence";
  EXPECT_TRUE(records.back().find("result=closed") != std::string::npos);

  HeadlessBackend noDevice(Quiet(false));
  e.backend = &noDevice;
  e.app.settings.SoundEnabled = 1;
  EXPECT_FALSE(OpenSound(e.sound, e.backend, e.app.settings.SoundEnabled != 0));
  EXPECT_FALSE(PlayWave(e, e.script.ImagesFolder + "wav/bell.wav"));
  // Points the engine back at the fixture's backend before noDevice goes out of scope.
  e.backend = &backend;
  EXPECT_TRUE(OpenSound(e.sound, e.backend, e.app.settings.SoundEnabled != 0));
  EXPECT_TRUE(PlayWave(e, e.script.ImagesFolder + "wav/bell.wav"));
  EXPECT_EQ(BackendPlays(), 1);
}

TEST(SoundName, AtMostThirtyOneCharacters) {
  EXPECT_TRUE(IsValidSoundName(std::string(31, 'a')));
  EXPECT_FALSE(IsValidSoundName(std::string(32, 'a')));
  EXPECT_FALSE(IsValidSoundName(""));
}

TEST(WaveFile, ChunkWalkStaysInsideTheBytes) {
  WaveData w;
  const std::string good = WaveBytes(22050, 2, 8, 2205);
  ASSERT_EQ(ParseWave(reinterpret_cast<const uint8_t*>(good.data()), good.size(), w),
            WaveReadResult::Ok);
  EXPECT_EQ(w.DurationMs(), 100);
  EXPECT_EQ(w.format.channels, 2);
  // Every cut of the file is either broken or plays what is there, never more.
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    // An exact copy of the first cut bytes, so a read past the end leaves the vector instead of
    // quietly finding the rest of the good file.
    std::vector<uint8_t> part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    const WaveReadResult r = ParseWave(part.data(), part.size(), w);
    if (r == WaveReadResult::Ok) {
      // Bounds the samples by the bytes present: a cut at 100 may give at most 57 bytes of pcm,
      // whatever the header declares.
      EXPECT_LE(w.pcm.size() + 44, cut + 1);
    }
  }
  std::string oddChunk = good;
  // Offset 12 lies between WAVE and the fmt chunk. The inserted chunk claims 2147483647 bytes, so
  // stepping over it would leave the file.
  oddChunk.insert(12, std::string("LIST\xff\xff\xff\x7f", 8));
  EXPECT_EQ(ParseWave(reinterpret_cast<const uint8_t*>(oddChunk.data()), oddChunk.size(), w),
            WaveReadResult::Broken);
}

}  // namespace
}  // namespace fp

namespace fp {
namespace {

// The declared size would come to more than 97000 seconds; the 44100 bytes really there make 1000
// ms.
TEST(HeadlessWave, DurationCountsTheBytesTheFileHolds) {
  // A header that declares 4 GiB of data at 44100 bytes a second, followed by one second.
  const std::string path =
      ::testing::TempDir() + "/fp_long_claim_" + std::to_string(::getpid()) + ".wav";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    auto le32 = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xff), f);
    };
    auto le16 = [&](uint16_t v) {
      std::fputc(v & 0xff, f);
      std::fputc(v >> 8, f);
    };
    std::fwrite("RIFF", 1, 4, f);
    le32(0xffffffffu);
    std::fwrite("WAVE", 1, 4, f);
    std::fwrite("fmt ", 1, 4, f);
    le32(16);
    le16(1);
    le16(1);
    le32(44100);
    le32(44100);
    le16(1);
    le16(8);
    std::fwrite("data", 1, 4, f);
    le32(0xfffffff0u);
    // 128 is the middle level of unsigned 8-bit samples, hence silence.
    for (int i = 0; i < 44100; ++i) std::fputc(128, f);
    std::fclose(f);
  }
  HeadlessBackend backend;
  // Starts at a value no duration can have, so a call that left it alone would fail the check.
  int ms = -1;
  ASSERT_TRUE(backend.PlayWave(path, ms));
  EXPECT_EQ(ms, 1000);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace fp
