#pragma once
// Packed device-independent bitmaps: the colour count, the row stride, the header checks that
// keep a malformed picture from being trusted, and the run-length decoder.
#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi.h"

namespace fp {

// Largest pixel block or display surface a picture may need.
inline constexpr std::size_t kMaxPictureBytes = std::size_t(64) << 20;

// Entries of the colour table: the colour-used count if set, else 2, 16 or 256 for 1, 4 or 8
// bits per pixel, and 0 for any other bit count.
int32_t DIBColourCount(const gdi::BITMAPINFOHEADER& header);

// Bytes per stored row: rounded up to a multiple of 4.
int32_t DIBStride(int32_t width, int32_t bitCount);

// Where the parts of a packed bitmap lie, once its header has been checked against its block.
struct DibLayout {
  gdi::BITMAPINFOHEADER header;
  int32_t colours = 0;  // entries of the colour table
  int32_t width = 0;
  int32_t height = 0;  // magnitude; header.biHeight keeps the sign
  int32_t stride = 0;
  std::size_t pixelOffset = 0;   // 40 + 4 * colours
  std::size_t pixelBytes = 0;    // bytes of pixel data in the block (encoded size for RLE)
  std::size_t decodedBytes = 0;  // stride * height
  bool rle = false;
};

// Why a header is refused; None when it fits its block.
enum class DibProblem {
  None,
  TooShort,     // the block cannot hold the 40-byte header
  HeaderSize,   // biSize is not 40
  TrueColour,   // no colour table (more than 8 bits per pixel)
  BitCount,     // not 1, 4 or 8 bits per pixel
  Planes,       // biPlanes is not 1
  Size,         // width or height zero or negative width
  ColourCount,  // more colours than the bit count allows
  TableCut,     // the colour table does not fit the block
  Compression,  // unknown, or not matching the bit count, or top-down run-length data
  TooLarge,     // the pixels or the surface would need more than 64 MiB
  PixelsCut,    // uncompressed pixels shorter than the picture
};

// What is wrong with a refused picture, in words, for the report. The true-colour refusal keeps
// the text of its own report.
const char* DibProblemText(DibProblem problem);

// Reads and checks the header of a packed bitmap of `size` bytes.
DibProblem CheckDIB(const uint8_t* dib, std::size_t size, DibLayout& layout);

// What the run-length decoder answers: 0 when the stream decoded, else the problem code of the
// malformed stream (-10 to -12 for 8-bit data, -21 to -23 for 4-bit data), which the caller
// records with Checktb.
struct RleResult {
  int32_t problem = 0;
  bool ok() const { return problem == 0; }
};

// Decodes 8-bit (compression 1) or 4-bit (compression 2) run-length data into `out` (stride *
// height bytes, cleared first). Rows are written in stream order. Never reads past the encoded
// block or writes past the row or the picture; a malformed stream answers its problem code (what
// was decoded stays).
RleResult DecodeRLE(const uint8_t* encoded, std::size_t encodedSize, uint8_t* out,
                    std::size_t outSize, int32_t compression, int32_t width, int32_t stride,
                    int32_t height);

}  // namespace fp
