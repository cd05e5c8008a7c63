// The list of sprite sets in directory order: name, frames, format, size and
// the painter that draws each frame in true colour.
#pragma once

#include <cairo.h>

#include <span>
#include <string_view>

namespace fp::art {

struct FrameInfo {
  int w = 0, h = 0;
  int index = 0;  // 0-based frame number
  int count = 1;  // frames in the set
  double Phase() const { return count > 1 ? static_cast<double>(index) / count : 0.0; }
  double Along() const { return count > 1 ? static_cast<double>(index) / (count - 1) : 0.0; }
};

using Painter = void (*)(cairo_t* cr, const FrameInfo& f);

enum class Kind { Picture, Palette, FadePattern };

struct SetDef {
  std::string_view name;
  int frames;
  int bpp;   // 8 or 4
  bool rle;  // run-length encoded, else uncompressed
  int w, h;
  Painter paint;
  Kind kind = Kind::Picture;
  int firstId = 0;  // filled in by Catalogue()
};

// All 118 sets, first ids assigned from 201 in order.
std::span<const SetDef> Catalogue();

// Sets painted in flat tones, quantised without any dithering: small figures and tags, where a
// dither pattern on a flat colour shows as noise.
bool PaintedFlat(std::string_view name);

}  // namespace fp::art
