/*
 * Turns a WAV file into PCM samples with their format, or into a reason for failure. ReadWaveFile
 * loads the bytes under a size cap and passes them to ParseWave, which walks the RIFF chunks and
 * needs the format chunk before the data chunk. Both reset the output first, so no samples of an
 * earlier wave survive a failure.
 */
#include "sound/wave_file.h"

#include <cstdio>
#include <cstring>

#include "platform/files/file_io.h"

namespace fp {

namespace {

// Assembled byte by byte, so neither the host's byte order nor the pointer's alignment matters.
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::size_t kMaxWaveBytes = 64u * 1024u * 1024u;  // a wave file of a chime, not a song

}  // namespace

int32_t WaveData::DurationMs() const {
  // One frame holds a sample for each channel: 16-bit stereo takes 4 bytes. An empty WaveData or a
  // zero rate answers 0 instead of dividing by zero.
  const int64_t frameBytes = static_cast<int64_t>(format.channels) * (format.bitsPerSample / 8);
  if (frameBytes <= 0 || format.sampleRate <= 0) return 0;
  const int64_t frames = static_cast<int64_t>(pcm.size()) / frameBytes;
  return static_cast<int32_t>(frames * 1000 / format.sampleRate);
}

WaveReadResult ParseWave(const uint8_t* bytes, std::size_t size, WaveData& out) {
  out = WaveData{};
  if (bytes == nullptr || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 ||
      std::memcmp(bytes + 8, "WAVE", 4) != 0) {
    return WaveReadResult::Broken;
  }
  bool haveFormat = false;
  std::size_t pos = 12;
  // A full 8-byte header must remain, which also keeps the subtraction for available from wrapping
  // below zero.
  while (pos + 8 <= size) {
    const uint8_t* chunk = bytes + pos;
    const std::size_t length = Le32(chunk + 4);
    const std::size_t bodyStart = pos + 8;
    const std::size_t available = size - bodyStart;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16 || length > available) return WaveReadResult::Broken;
      const uint8_t* f = bytes + bodyStart;
      const uint16_t tag = Le16(f);
      out.format.channels = Le16(f + 2);
      // Dropping the top bit keeps the signed rate from turning negative.
      out.format.sampleRate = static_cast<int32_t>(Le32(f + 4) & 0x7fffffff);
      out.format.bitsPerSample = Le16(f + 14);
      // Tag 1 is uncompressed PCM. The channel and bit limits also make frameBytes at least 1 for
      // the modulo below.
      if (tag != 1 || out.format.channels < 1 || out.format.channels > 8 ||
          out.format.sampleRate < 1000 || out.format.sampleRate > 384000 ||
          (out.format.bitsPerSample != 8 && out.format.bitsPerSample != 16)) {
        return WaveReadResult::Broken;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return WaveReadResult::Broken;
      // A data chunk cut short by the end of the file plays what is there.
      std::size_t take = length < available ? length : available;
      const std::size_t frameBytes =
          static_cast<std::size_t>(out.format.channels) * (out.format.bitsPerSample / 8);
      // Drops an incomplete last frame: 10 bytes of 16-bit stereo keep 8.
      take -= take % frameBytes;
      out.pcm.assign(bytes + bodyStart, bytes + bodyStart + take);
      return WaveReadResult::Ok;
    }
    if (length > available) break;
    // A chunk of length 5 is followed by one pad byte, so the next starts 6 bytes on.
    pos = bodyStart + length + (length & 1);  // chunks are padded to even sizes
  }
  return WaveReadResult::Broken;
}

WaveReadResult ReadWaveFile(const std::string& path, WaveData& out) {
  out = WaveData{};
  std::string bytes, reason;
  // Only regular files: a FIFO under a wave's name is refused, never waited on.
  switch (ReadRegularFile(path, kMaxWaveBytes, bytes, reason)) {
    case FileOpenResult::Ok:
      break;
    case FileOpenResult::Missing:
      return WaveReadResult::Missing;
    case FileOpenResult::NotRegular:
    case FileOpenResult::Unreadable:
      return WaveReadResult::Unreadable;
    // A file over the cap is reported as broken, not as unreadable.
    case FileOpenResult::TooLarge:
      return WaveReadResult::Broken;
  }
  return ParseWave(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
}

}  // namespace fp
