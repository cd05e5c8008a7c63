#pragma once
// The audio device as the sound code sees it: opened once per window, closed when the window is
// destroyed, and able to play one wave file from its start, returning when it has finished.
// A backend implements it (SDL2 audio, or the headless recorder); without one nothing sounds.
#include <cstdint>
#include <string>

namespace fp {

class WavePlayer {
 public:
  virtual ~WavePlayer() = default;
  // Opens the wave-audio device; false when there is none.
  virtual bool OpenDevice() = 0;
  // Closes the device; false when closing failed.
  virtual bool CloseDevice() = 0;
  // Plays the decoded wave synchronously. `pcm` holds `frames` frames of interleaved samples as
  // described by `format`.
  struct Format {
    int32_t channels = 0;
    int32_t sampleRate = 0;
    int32_t bitsPerSample = 0;  // 8 (unsigned) or 16 (signed little-endian)
  };
  virtual bool PlayPcm(const Format& format, const uint8_t* pcm, std::size_t bytes) = 0;
};

}  // namespace fp
