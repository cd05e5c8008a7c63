#pragma once
// Reading a RIFF wave file: uncompressed PCM, 8 or 16 bits, any channel count and rate.
#include <cstdint>
#include <string>
#include <vector>

namespace fp {

struct WaveFormat {
  int32_t channels = 0;
  int32_t sampleRate = 0;
  int32_t bitsPerSample = 0;  // 8 (unsigned) or 16 (signed little-endian)
};

struct WaveData {
  WaveFormat format;
  std::vector<uint8_t> pcm;  // the data chunk, whole frames only
  int32_t DurationMs() const;
};

// Unreadable: the file is there but cannot be read (no permission, not a regular file, a read
// error).
enum class WaveReadResult : int { Ok = 0, Missing = 1, Broken = 2, Unreadable = 3 };

// Reads and checks a wave file; the chunk walk never reads past the file.
WaveReadResult ReadWaveFile(const std::string& path, WaveData& out);
// The same on bytes already in memory.
WaveReadResult ParseWave(const uint8_t* bytes, std::size_t size, WaveData& out);

}  // namespace fp
