// Bitmap files: 40-byte header, full colour table, pixels right after it;
// uncompressed or run-length encoded (8-bit and 4-bit).
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

namespace fp::art {

// Run-length streams of bottom-up rows; every row ends with end of line and
// the stream with end of bitmap. Trailing index-0 pixels of a row are left to
// the end of line. 4-bit rows of odd width that reach the last pixel end one
// (index-0) pixel past the width.
std::vector<uint8_t> EncodeRle8(const IndexedImage& img);
std::vector<uint8_t> EncodeRle4(const IndexedImage& img);

// A complete bitmap file (file header included).
std::vector<uint8_t> BitmapFile(const IndexedImage& img, bool rle);

}  // namespace fp::art
