// The wave files of the discrete-file mode, synthesised: 16-bit mono PCM at
// 22050 Hz, each under three seconds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "draw.h"
#include "outputs.h"

namespace fp::art {
namespace {

// Synthesises five sounds as vectors of doubles and saves each as a wave file. WriteSounds runs
// one generator after another and hands its samples to WriteWave, which scales them by their own
// peak, so a generator only has to get levels right relative to each other. Generators start from
// a zeroed buffer whose length fixes the duration, and overlapping strikes, pops and notes are
// added into it. Those that use noise seed their own Rng with a constant, so they share no state
// and can run in any order.
constexpr int kRate = 22050;

using Samples = std::vector<double>;

bool WriteWave(const std::string& path, const Samples& s) {
  // The tiny starting peak keeps the division below finite for silent or empty input.
  double peak = 1e-9;
  for (double v : s) peak = std::max(peak, std::abs(v));
  const double gain = 0.85 / peak;
  std::vector<uint8_t> b;
  auto put16 = [&](uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  auto put32 = [&](uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  // Two bytes per sample. The 36 added for the RIFF size is 4 for "WAVE", 24 for the format chunk
  // and 8 for the data chunk's header.
  const uint32_t data = uint32_t(s.size() * 2);
  for (char c : std::string("RIFF")) b.push_back(uint8_t(c));
  put32(36 + data);
  for (char c : std::string("WAVEfmt ")) b.push_back(uint8_t(c));
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(kRate);
  put32(kRate * 2);
  put16(2);
  put16(16);
  for (char c : std::string("data")) b.push_back(uint8_t(c));
  put32(data);
  // The first and last samples come out as exactly zero. Since i stays below the size, the
  // unsigned subtraction cannot wrap.
  for (size_t i = 0; i < s.size(); ++i) {
    // short fades at both ends so nothing clicks
    double env = std::min({1.0, i / 64.0, (s.size() - 1 - i) / 256.0});
    int v = int(std::lround(s[i] * gain * env * 32767));
    put16(uint16_t(int16_t(std::clamp(v, -32768, 32767))));
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  return bool(f);
}

// A struck bell: the partials of a tuned church bell, each with its own decay.
Samples Bell() {
  Samples s(size_t(kRate * 2.8), 0.0);
  const double base = 196.0;  // G3 strike note
  struct Partial {
    double ratio, amp, decay;
  };
  // Higher partials die sooner: after one second the 98 Hz one is at 0.41 of its start, the 815 Hz
  // one at 0.0003.
  const Partial ps[] = {{0.5, 0.55, 0.9}, {1.0, 1.0, 1.3},   {1.19, 0.55, 2.0}, {1.5, 0.35, 2.6},
                        {2.0, 0.6, 3.2},  {2.51, 0.25, 4.5}, {2.99, 0.2, 5.5},  {4.16, 0.12, 8.0}};
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate, v = 0;
    for (const Partial& p : ps)
      v += p.amp * std::exp(-t * p.decay) * std::sin(2 * kPi * base * p.ratio * t);
    v *= std::min(1.0, t * 400);  // the clapper's hit
    s[i] = v;
  }
  return s;
}

// Sleigh bells shaken in a trotting rhythm: many small jingles.
Samples Sleigh() {
  Samples s(size_t(kRate * 2.6), 0.0);
  Rng rng(0x51e16u);
  for (int shake = 0; shake < 20; ++shake) {
    // Odd shakes come 20 ms late, giving starts at 0, 0.145, 0.25 and 0.395 s.
    double t0 = shake * 0.125 + (shake % 2) * 0.02;
    for (int bell = 0; bell < 6; ++bell) {
      double f = 2600 + rng.Range(0, 2400), start = t0 + rng.Range(0, 0.03);
      double amp = rng.Range(0.3, 1.0) * (shake % 4 == 0 ? 1.0 : 0.7);
      size_t i0 = size_t(start * kRate);
      // A jingle lasts 0.25 s, by when its envelope is below 0.001. The size test cuts off the
      // last shakes, which would run past 2.6 s.
      for (size_t i = i0; i < s.size() && i < i0 + size_t(kRate * 0.25); ++i) {
        double t = double(i - i0) / kRate;
        double e = amp * std::exp(-t * 28);
        s[i] += e * (std::sin(2 * kPi * f * t) + 0.5 * std::sin(2 * kPi * f * 2.76 * t) +
                     0.25 * std::sin(2 * kPi * f * 5.4 * t));
      }
    }
  }
  return s;
}

// A cracker: the strip's snap, the paper tearing, a short echo.
Samples Cracker() {
  Samples s(size_t(kRate * 1.4), 0.0);
  Rng rng(0xc4acu);
  double low = 0, low2 = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    double n = rng.Range(-1, 1);
    // Two one-pole low-pass filters in series: each step moves low 35% of the way towards the
    // noise, then low2 20% towards low.
    low += (n - low) * 0.35;
    low2 += (low - low2) * 0.2;
    double bang = std::exp(-t * 14) * (0.6 * low + 0.9 * low2);
    double crack = t < 0.01 ? rng.Range(-1, 1) * 1.5 : 0;
    double tear = (t > 0.05 && t < 0.35) ? n * 0.08 * (rng.Unit() < 0.3 ? 1 : 0.2) : 0;
    s[i] = bang + crack + tear;
  }
  // Working forwards in place makes the echo feed itself: 0.25 after 90 ms, 0.0625 after 180 ms.
  for (size_t i = size_t(kRate * 0.09); i < s.size(); ++i)
    s[i] += 0.25 * s[i - size_t(kRate * 0.09)];
  return s;
}

// A log fire: a soft roar with pops and crackles.
Samples Fire() {
  Samples s(size_t(kRate * 2.8), 0.0);
  Rng rng(0xf12eu);
  double brown = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // A leaky sum of noise gives the low rumble; the leak and the clamp stop it drifting away.
    brown = std::clamp(brown * 0.995 + rng.Range(-1, 1) * 0.05, -1.0, 1.0);
    s[i] = brown * 0.35;
  }
  for (int pop = 0; pop < 46; ++pop) {
    size_t i0 = size_t(rng.Range(0, 2.7) * kRate);
    double amp = rng.Unit() < 0.2 ? 1.0 : rng.Range(0.15, 0.5);
    double decay = rng.Range(300, 1200);
    double f = rng.Range(900, 3500);
    for (size_t i = i0; i < s.size() && i < i0 + 600; ++i) {
      double t = double(i - i0) / kRate;
      s[i] += amp * std::exp(-t * decay) * std::sin(2 * kPi * f * t + rng.Range(0, 0.6));
    }
  }
  return s;
}

// "Deck the Halls" (traditional Welsh air), first bar, on a music box comb.
Samples MusicBox() {
  Samples s(size_t(kRate * 2.9), 0.0);
  struct Note {
    int midi;
    double beats;
  };
  const Note tune[] = {{79, 1.5}, {77, 0.5}, {76, 1}, {74, 1}, {72, 1}, {74, 1}, {76, 1}, {72, 1}};
  const double beat = 0.3;
  double t0 = 0.02;
  for (const Note& n : tune) {
    // Equal temperament from A4 = 69: note 79 gives 440 * 2^(10/12), about 784 Hz.
    double f = 440.0 * std::pow(2.0, (n.midi - 69) / 12.0);
    size_t i0 = size_t(t0 * kRate);
    for (size_t i = i0; i < s.size(); ++i) {
      double t = double(i - i0) / kRate;
      double v = std::exp(-t * 3.2) * std::sin(2 * kPi * f * t) +
                 0.35 * std::exp(-t * 9) * std::sin(2 * kPi * f * 3.01 * t) +
                 0.18 * std::exp(-t * 25) * std::sin(2 * kPi * f * 5.8 * t);
      s[i] += v * std::min(1.0, t * 2000);
    }
    t0 += n.beats * beat;
  }
  return s;
}

}  // namespace

bool WriteSounds(const std::string& dir) {
  // The call stands left of && in the lines below so that one failed file does not stop the others
  // from being written. The folder must already exist.
  bool ok = WriteWave(dir + "/chime.wav", Bell());
  ok = WriteWave(dir + "/sleigh.wav", Sleigh()) && ok;
  ok = WriteWave(dir + "/cracker.wav", Cracker()) && ok;
  ok = WriteWave(dir + "/fire.wav", Fire()) && ok;
  ok = WriteWave(dir + "/carol.wav", MusicBox()) && ok;
  return ok;
}

}  // namespace fp::art
