#pragma once
// The fuzz targets: each takes one input and runs it through a reader the way the program does.
// libFuzzer calls them through LLVMFuzzerTestOneInput (one program per target); the normal test
// suite calls them on every seed and every kept finding.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fp::fuzz {

using TargetFunction = int (*)(const uint8_t* data, std::size_t size);

struct Target {
  const char* name;
  TargetFunction run;
};

int FuzzScript(const uint8_t* data, std::size_t size);    // a script, read for every day
int FuzzScene(const uint8_t* data, std::size_t size);     // a script and frames, a few ticks
int FuzzBitmap(const uint8_t* data, std::size_t size);    // a bitmap file into surface and mask
int FuzzWave(const uint8_t* data, std::size_t size);      // a wave file
int FuzzSettings(const uint8_t* data, std::size_t size);  // a settings file, read and written
int FuzzOptions(const uint8_t* data, std::size_t size);   // command lines (NUL-separated)

inline constexpr Target kTargets[] = {
    {"script", FuzzScript}, {"scene", FuzzScene},       {"bitmap", FuzzBitmap},
    {"wave", FuzzWave},     {"settings", FuzzSettings}, {"options", FuzzOptions},
};

// A folder of this process for the files a target writes (in memory where /dev/shm is).
const std::string& ScratchFolder();
// Writes bytes as a file (making its folder).
void PutFile(const std::string& path, const uint8_t* data, std::size_t size);

}  // namespace fp::fuzz
