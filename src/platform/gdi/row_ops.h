// The drawing layer's row loops: the raster operations it draws with every frame, a row of
// colour pixels at a time, in vector registers of 16 bytes (SSE2 on every x86-64, the
// compiler's portable vectors elsewhere) or 32 bytes (AVX2, chosen at start when the processor
// has it). Every loop gives exactly the pixels of the generic evaluator; the tests hold each
// width against it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi.h"

namespace fp::gdi {

// A block of the masked pair: w x h pixels of target d, image s and mask (bits from bit
// position mx of each mask row); pitches are the distance from one row to the next, in pixels
// for d and s, in bytes for the mask. The three never overlap.
struct PairBlock {
  Pixel* d = nullptr;
  std::ptrdiff_t dPitch = 0;
  const std::uint8_t* mask = nullptr;
  std::ptrdiff_t maskPitch = 0;
  int mx = 0;
  const Pixel* s = nullptr;
  std::ptrdiff_t sPitch = 0;
  int w = 0, h = 0;
  Pixel on = 0, off = 0;  // the mask's set and clear bits as pixels
};

struct RowOps {
  int vectorBytes;
  // d[i] = rop(p[i] or pc, s[i], d[i]) for the operations listed in row_ops.cpp; answers
  // false (and draws nothing) for any other.
  bool (*colour)(int index, Pixel* d, const Pixel* s, const Pixel* p, Pixel pc, int n);
  // The same over rows rows with the constant pattern pc, pitches in pixels (s may be
  // nullptr for an operation without a source).
  bool (*colourBlock)(int index, Pixel* d, std::ptrdiff_t dPitch, const Pixel* s,
                      std::ptrdiff_t sPitch, Pixel pc, int n, int rows);
  // A monochrome source row (bits from bit position sx, set bits read as on, clear bits as
  // off) combined straight into a colour row, for SRCCOPY, SRCAND, SRCPAINT, SRCINVERT and
  // D & ~S; answers false for any other operation.
  bool (*monoSource)(int index, Pixel* d, const std::uint8_t* bits, int sx, int n, Pixel on,
                     Pixel off);
  // The masked pair in one pass over a block: d = (d & mask pixel) | s, the mask read like
  // monoSource's source.
  void (*maskedPair)(const PairBlock& block);
  // A monochrome row expanded to colour pixels.
  void (*expandMono)(const std::uint8_t* bits, int x, int n, Pixel on, Pixel off, Pixel* out);
  // rows rows of n pixels set to value, pitch pixels apart.
  void (*fill)(Pixel* d, std::ptrdiff_t pitch, Pixel value, int n, int rows);
  // Colour pixels s[0 .. 8 * bytes) as monochrome bits, eight to a byte with the first pixel
  // on top: set where the pixel is bk.
  void (*packEqual)(const Pixel* s, int bytes, Pixel bk, std::uint8_t* out);
};

// The row loops in use.
const RowOps& Rows();

// The vector width in bytes of the row loops in use (16 or 32).
int VectorBytes();
// Chooses the width (16 or 32); answers false, changing nothing, when this processor or build
// lacks it. For tests and benches; the drawing layer starts with the widest available.
bool SetVectorBytes(int bytes);

}  // namespace fp::gdi
