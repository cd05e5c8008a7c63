// Loading speed: megapixels per second for decoding 8-bit run-length data, for the whole
// conversion of such a picture with a mask, and for memcpy of the same pixels (the yardstick:
// the conversion with a mask should stay within 20 x memcpy).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/engine.h"
#include "gfx/dib.h"
#include "gfx/get_ddb.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}

// A sprite-like picture: transparent surroundings, runs and absolute stretches.
std::vector<uint8_t> MakeRle8() {
  std::vector<uint8_t> s;
  for (int y = 0; y < kHeight; ++y) {
    int x = 0;
    s.insert(s.end(), {40, 0});
    x += 40;
    while (x + 40 <= kWidth - 40) {
      s.insert(s.end(), {20, uint8_t(1 + (y + x) % 200)});
      s.insert(s.end(), {0, 20});
      for (int i = 0; i < 20; ++i) s.push_back(uint8_t(1 + (x + i * 7 + y) % 250));
      x += 40;
    }
    s.insert(s.end(), {uint8_t(kWidth - x), 0});
    s.insert(s.end(), {0, 0});
  }
  s.insert(s.end(), {0, 1});
  return s;
}

std::vector<uint8_t> MakeDib(const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> d;
  Put32(d, 40);
  Put32(d, kWidth);
  Put32(d, kHeight);
  d.insert(d.end(), {1, 0, 8, 0});
  Put32(d, 1);
  Put32(d, uint32_t(pixels.size()));
  Put32(d, 0);
  Put32(d, 0);
  Put32(d, 256);
  Put32(d, 0);
  for (int i = 0; i < 256; ++i)
    d.insert(d.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 0});
  d.insert(d.end(), pixels.begin(), pixels.end());
  return d;
}

void SetPixels(benchmark::State& state) {
  state.counters["MP/s"] = benchmark::Counter(double(kWidth) * kHeight * state.iterations() / 1e6,
                                              benchmark::Counter::kIsRate);
}

void BM_DecodeRle8(benchmark::State& state) {
  const std::vector<uint8_t> rle = MakeRle8();
  std::vector<uint8_t> out(std::size_t(fp::DIBStride(kWidth, 8)) * kHeight);
  for (auto _ : state) {
    fp::DecodeRLE(rle.data(), rle.size(), out.data(), out.size(), 1, kWidth,
                  fp::DIBStride(kWidth, 8), kHeight);
    benchmark::DoNotOptimize(out.data());
  }
  SetPixels(state);
}
BENCHMARK(BM_DecodeRle8);

void BM_ConvertWithMask(benchmark::State& state) {
  fp::Engine e;
  fp::gdi::Bitmap screen(64, 64, false);
  fp::gdi::DC* dc = fp::gdi::CreateWindowDC(&screen, nullptr);
  const std::vector<uint8_t> dib = MakeDib(MakeRle8());
  for (auto _ : state) {
    fp::gdi::Bitmap* image = nullptr;
    fp::gdi::Bitmap* mask = nullptr;
    fp::GetDDB(e, nullptr, dc, image, dib.data(), dib.size(), mask, true);
    fp::gdi::DeleteObject(image);
    fp::gdi::DeleteObject(mask);
  }
  fp::gdi::DeleteDC(dc);
  SetPixels(state);
}
BENCHMARK(BM_ConvertWithMask);

void BM_MemcpyPixels(benchmark::State& state) {
  // The same pixels as the display holds them: 32 bits each.
  std::vector<uint32_t> from(std::size_t(kWidth) * kHeight, 0x123456), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  SetPixels(state);
}
BENCHMARK(BM_MemcpyPixels);

}  // namespace

BENCHMARK_MAIN();
