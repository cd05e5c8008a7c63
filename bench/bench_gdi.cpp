// Speed of the drawing layer's block copies, each next to memcpy of the same bytes, at two
// screen sizes. Read the figures as ratios to BM_Memcpy of the same size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/row_ops.h"

using namespace fp::gdi;

namespace {

struct Pictures {
  int w, h;
  Bitmap target, image, mask, pattern;
  HDC dst, img, msk;
  HBRUSH brush;
  Pictures(int width, int height)
      : w(width),
        h(height),
        target(width, height, false),
        image(width, height, false),
        mask(width, height, true),
        pattern(8, 8, false) {
    std::uint32_t seed = 1;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        seed = seed * 1664525u + 1013904223u;
        image.Set(x, y, seed >> 8);
        mask.Set(x, y, (x / 7 + y / 5) & 1);
      }
    }
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) pattern.Set(x, y, ((x + y) & 1) ? 0xFFFFFF : 0);
    dst = CreateWindowDC(&target);
    img = CreateWindowDC(&image);
    msk = CreateWindowDC(&mask);
    brush = CreatePatternBrush(&pattern);
    SelectObject(dst, brush);
  }
  ~Pictures() {
    SelectObject(dst, GetStockBrush(WHITE_BRUSH));
    DeleteObject(brush);
    DeleteDC(dst);
    DeleteDC(img);
    DeleteDC(msk);
  }
};

std::int64_t Bytes(const Pictures& p) { return std::int64_t(p.w) * p.h * 4; }

void BM_Memcpy(benchmark::State& state) {
  Pictures p(int(state.range(0)), int(state.range(1)));
  for (auto _ : state) {
    std::memcpy(p.target.Bits(), p.image.Bits(), p.target.ByteSize());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * Bytes(p));
}

void BM_SrcCopy(benchmark::State& state) {
  Pictures p(int(state.range(0)), int(state.range(1)));
  for (auto _ : state) {
    BitBlt(p.dst, 0, 0, p.w, p.h, p.img, 0, 0, SRCCOPY);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * Bytes(p));
}

void BM_MaskedPair(benchmark::State& state) {
  Pictures p(int(state.range(0)), int(state.range(1)));
  SetBkColor(p.dst, RGB(255, 255, 255));
  SetTextColor(p.dst, RGB(0, 0, 0));
  for (auto _ : state) {
    BitBlt(p.dst, 0, 0, p.w, p.h, p.msk, 0, 0, SRCAND);
    BitBlt(p.dst, 0, 0, p.w, p.h, p.img, 0, 0, SRCPAINT);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * Bytes(p));
}

// The masked pair for one 48 x 48 sprite, the common case of a frame: per-call cost.
void BM_MaskedPairSprite(benchmark::State& state) {
  Pictures p(int(state.range(0)), int(state.range(1)));
  SetBkColor(p.dst, RGB(255, 255, 255));
  SetTextColor(p.dst, RGB(0, 0, 0));
  for (auto _ : state) {
    BitBlt(p.dst, 101, 37, 48, 48, p.msk, 3, 0, SRCAND);
    BitBlt(p.dst, 101, 37, 48, 48, p.img, 3, 0, SRCPAINT);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 48 * 48 * 4);
}

// The masked pair as one call (one pass over the target), at each vector width of the row
// loops (16: SSE2, 32: AVX2; a width the processor lacks is skipped).
void BM_MaskedPairOneCall(benchmark::State& state) {
  const int before = VectorBytes();
  if (!SetVectorBytes(int(state.range(2)))) {
    state.SkipWithError("vector width not available");
    return;
  }
  Pictures p(int(state.range(0)), int(state.range(1)));
  SetBkColor(p.dst, RGB(255, 255, 255));
  SetTextColor(p.dst, RGB(0, 0, 0));
  for (auto _ : state) {
    BitBltMaskedPair(p.dst, 0, 0, p.w, p.h, p.msk, p.img, 0, 0);
    benchmark::ClobberMemory();
  }
  SetVectorBytes(before);
  state.SetBytesProcessed(state.iterations() * Bytes(p));
}

// The masked pair through a mask shaped like sprites': an opaque ellipse in each 120 x 90
// cell, the rest transparent (long runs of whole mask bytes of one kind, mixed bytes at the
// edges), the image black where transparent; at each vector width.
void BM_MaskedPairShapes(benchmark::State& state) {
  const int before = VectorBytes();
  if (!SetVectorBytes(int(state.range(2)))) {
    state.SkipWithError("vector width not available");
    return;
  }
  Pictures p(int(state.range(0)), int(state.range(1)));
  for (int y = 0; y < p.h; ++y) {
    for (int x = 0; x < p.w; ++x) {
      const double u = (x % 120 - 60) / 50.0, v = (y % 90 - 45) / 38.0;
      const bool opaque = u * u + v * v < 1.0;
      p.mask.Set(x, y, opaque ? 0 : 1);
      if (!opaque) p.image.Set(x, y, 0);
    }
  }
  SetBkColor(p.dst, RGB(255, 255, 255));
  SetTextColor(p.dst, RGB(0, 0, 0));
  for (auto _ : state) {
    BitBltMaskedPair(p.dst, 0, 0, p.w, p.h, p.msk, p.img, 0, 0);
    benchmark::ClobberMemory();
  }
  SetVectorBytes(before);
  state.SetBytesProcessed(state.iterations() * Bytes(p));
}

void BM_MergeCopy(benchmark::State& state) {
  Pictures p(int(state.range(0)), int(state.range(1)));
  for (auto _ : state) {
    BitBlt(p.dst, 0, 0, p.w, p.h, p.img, 0, 0, MERGECOPY);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * Bytes(p));
}

// A clip of 50 separate rectangles (a 10 x 5 grid of cells, each the inner half of its cell),
// the shape of a frame's dirty region; bytes counted are the bytes inside the clip.
void BM_ClippedCopy50(benchmark::State& state) {
  Pictures p(int(state.range(0)), int(state.range(1)));
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 10; ++col) {
      int cw = p.w / 10, ch = p.h / 5;
      HRGN cell = CreateRectRgn(col * cw + cw / 4, row * ch + ch / 4, col * cw + cw * 3 / 4,
                                row * ch + ch * 3 / 4);
      CombineRgn(clip, clip, cell, RGN_OR);
      DeleteObject(cell);
    }
  }
  std::int64_t inside = 0;
  for (const RECT& r : RegionRects(clip))
    inside += std::int64_t(r.right - r.left) * (r.bottom - r.top) * 4;
  state.counters["rects"] = double(RegionRects(clip).size());
  SelectClipRgn(p.dst, clip);
  for (auto _ : state) {
    BitBlt(p.dst, 0, 0, p.w, p.h, p.img, 0, 0, SRCCOPY);
    benchmark::ClobberMemory();
  }
  SelectClipRgn(p.dst, nullptr);
  DeleteObject(clip);
  state.SetBytesProcessed(state.iterations() * inside);
}

// memcpy of the bytes the clipped copy moves, row piece by row piece.
void BM_MemcpyClippedBytes(benchmark::State& state) {
  Pictures p(int(state.range(0)), int(state.range(1)));
  int cw = p.w / 10, ch = p.h / 5;
  std::int64_t inside = 0;
  for (auto _ : state) {
    inside = 0;
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 10; ++col) {
        int x0 = col * cw + cw / 4, x1 = col * cw + cw * 3 / 4;
        for (int y = row * ch + ch / 4; y < row * ch + ch * 3 / 4; ++y) {
          std::memcpy(p.target.Row32(y) + x0, p.image.Row32(y) + x0, std::size_t(x1 - x0) * 4);
          inside += std::int64_t(x1 - x0) * 4;
        }
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * inside);
}

void Sizes(benchmark::internal::Benchmark* b) { b->Args({800, 600})->Args({1920, 1080}); }

}  // namespace

BENCHMARK(BM_Memcpy)->Apply(Sizes);
BENCHMARK(BM_SrcCopy)->Apply(Sizes);
BENCHMARK(BM_MaskedPair)->Apply(Sizes);
BENCHMARK(BM_MaskedPairSprite)->Args({800, 600});
BENCHMARK(BM_MaskedPairOneCall)->Args({800, 600, 16})->Args({800, 600, 32})->Args({1920, 1080, 32});
BENCHMARK(BM_MaskedPairShapes)->Args({800, 600, 16})->Args({800, 600, 32});
BENCHMARK(BM_MergeCopy)->Apply(Sizes);
BENCHMARK(BM_ClippedCopy50)->Apply(Sizes);
BENCHMARK(BM_MemcpyClippedBytes)->Apply(Sizes);

BENCHMARK_MAIN();
