// Pictures on their way from Cairo to bitmap files: true-colour frames with a
// hard alpha, the shared palette, and indexed frames.
#pragma once

#include <cairo.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace fp::art {

// 0xAARRGGBB, not premultiplied; alpha is 0 or 255 only.
struct TrueImage {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  bool Opaque(int x, int y) const { return (px[y * w + x] >> 24) != 0; }
};

// Top-down rows of colour indexes with the colour table (0x00RRGGBB).
struct IndexedImage {
  int w = 0, h = 0;
  int bpp = 8;
  std::vector<uint8_t> idx;
  std::vector<uint32_t> table;  // 256 or 16 entries
};

using Palette = std::array<uint32_t, 256>;

// Reads a Cairo surface; pixels with alpha below one half become transparent,
// all others fully opaque with their colour un-premultiplied.
TrueImage FromSurface(cairo_surface_t* s);

// The shared palette from all 8-bit art: entry 0 black, 255 others, none of
// them black or darker than (16, 16, 16).
Palette BuildSharedPalette(std::span<const TrueImage* const> images,
                           std::span<const double> weights);

// The shared palette with a lookup of the nearest entry (1 to 255) for every
// 24-bit colour, filled as colours are met; safe to use from several threads.
class SharedPalette {
 public:
  explicit SharedPalette(const Palette& p);
  const Palette& Colours() const { return m_pal; }
  int Nearest(int r, int g, int b) const;

 private:
  Palette m_pal;
  std::unique_ptr<std::atomic<uint8_t>[]> m_cache;
};

// Quantise to the shared palette (error diffusion on gradients, none on flat
// areas or across hard edges; none at all without `dither`, for pictures painted in flat
// tones). Transparent pixels become index 0.
IndexedImage QuantiseShared(const TrueImage& img, const SharedPalette& pal, bool dither = true);

// Quantise a 4-bit picture to 15 colours of its own plus black at index 0.
IndexedImage Quantise16(const TrueImage& img);

}  // namespace fp::art
