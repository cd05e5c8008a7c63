// No input holds the program up: odd files where the program expects its script, its settings,
// a wave or a bitmap are refused at once with the file named, and a sprite-set name that cannot
// be part of a path is a script error instead of an endless count of frame files. Each case runs
// in a child process with an alarm, so a regression fails the test instead of hanging it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "../app/temp_dir.h"
#include "commands/check_command.h"
#include "gfx/dib_loading.h"
#include "platform/headless/headless_backend.h"
#include "platform/settings/settings_store.h"
#include "sound/wave_file.h"

namespace fp::test {
namespace {

struct Bounded {
  bool finished = false;  // false: still running when the alarm went off
  int status = -1;
  std::string out;  // what the child wrote to its standard output
};

// Runs fn in a child with its standard output in a file; the child gets `seconds` to finish.
Bounded RunBounded(const std::function<int()>& fn, const std::string& outPath,
                   unsigned seconds = 10) {
  std::fflush(stdout);
  std::cout.flush();
  Bounded b;
  const pid_t pid = fork();
  if (pid == 0) {
    if (!std::freopen(outPath.c_str(), "w", stdout)) _exit(99);
    alarm(seconds);
    const int rc = fn();
    std::cout.flush();
    std::fflush(stdout);
    _exit(rc);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return b;
  b.finished = WIFEXITED(status);
  b.status = b.finished ? WEXITSTATUS(status) : -1;
  b.out = ReadWholeFile(outPath);
  return b;
}

int Check(std::vector<std::string> args) {
  args.insert(args.begin(), "check");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return RunCheckCommand(static_cast<int>(argv.size()), argv.data());
}

TEST(NoHang, ANulInASetNameIsAScriptErrorNamingTheLine) {
  TempDir dir;
  // The folder that the name cut at its NUL would name exists, so a count by file status would
  // find "tw/tw1.bmp" ... for ever.
  std::filesystem::create_directories(dir / "images/tw");
  WriteWholeFile(dir / "images/tw/tw1.bmp", "");
  for (const char* kind : {"simple", "backdrop"}) {
    SCOPED_TRACE(kind);
    const std::string verbLine = std::string(kind) + std::string(" tw\0ig", 6) +
                                 (std::string(kind) == "simple" ? " 1 1 1 r 0 0" : "");
    WriteWholeFile(dir / "Script.txt", "size 640 480\nprepare 5\n" + verbLine + "\n");
    const Bounded b = RunBounded(
        [&] {
          return Check({"--files", dir.Path() + "/", "--days", "1"});
        },
        dir / "out.txt");
    ASSERT_TRUE(b.finished) << "the check did not end";
    EXPECT_EQ(b.status, 1);
    EXPECT_NE(b.out.find("Script.txt:3: "), std::string::npos) << b.out;
    if (std::string(kind) == "simple") {
      EXPECT_NE(b.out.find("sprite set name holds a NUL character."), std::string::npos) << b.out;
    }
  }
}

// Every reader, handed a FIFO (nobody at its other end) or a folder in place of its file.
TEST(NoHang, ReadersRefuseWhatIsNotARegularFileAtOnce) {
  TempDir dir;
  const std::string fifo = dir / "pipe", folder = dir / "folder";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directories(folder);
  struct Reader {
    const char* name;
    std::function<int(const std::string& path)> read;  // 0 when refused as expected
  };
  const Reader readers[] = {
      {"script",
       [&](const std::string& p) {
         const int rc = Check({p, "--days", "1"});
         std::cout.flush();
         return rc == 1 ? 0 : 1;
       }},
      {"wave",
       [](const std::string& p) {
         WaveData w;
         return ReadWaveFile(p, w) == WaveReadResult::Unreadable ? 0 : 1;
       }},
      {"bitmap",
       [](const std::string& p) {
         std::vector<uint8_t> packed;
         return ReadBitmapFile(p, packed) ? 1 : 0;
       }},
      {"headless wave",
       [](const std::string& p) {
         HeadlessBackend backend(HeadlessBackend::Options{});
         int ms = 0;
         return backend.PlayWave(p, ms) ? 1 : 0;
       }},
  };
  for (const Reader& r : readers) {
    for (const std::string& path : {fifo, folder}) {
      SCOPED_TRACE(std::string(r.name) + " " + path);
      const Bounded b = RunBounded([&] { return r.read(path); }, dir / "out.txt");
      ASSERT_TRUE(b.finished) << "blocked";
      EXPECT_EQ(b.status, 0) << b.out;
      if (std::string(r.name) == "script") {
        EXPECT_NE(b.out.find(path + ": is not a regular file!"), std::string::npos) << b.out;
      }
    }
  }
}

TEST(NoHang, ASettingsFileThatIsAFifoReadsAsUnreadable) {
  TempDir dir;
  std::filesystem::create_directories(dir / "Morvane");
  ASSERT_EQ(mkfifo((dir / "Morvane/frostpane.ini").c_str(), 0600), 0);
  const Bounded b = RunBounded(
      [&] {
        SettingsStore store(dir.Path());
        const bool refused =
            !store.ReadInt("Software\\Morvane\\frostpane\\Config", "SoundEnabled") &&
            !store.WriteInt("Software\\Morvane\\frostpane\\Config", "SoundEnabled", 1);
        return refused ? 0 : 1;
      },
      dir / "out.txt");
  ASSERT_TRUE(b.finished) << "blocked";
  EXPECT_EQ(b.status, 0);
}

}  // namespace
}  // namespace fp::test
