/*
 * Turns an indexed image into the bytes of a Windows bitmap, entirely in memory. BitmapFile builds
 * the pixel block first, since its size goes into two header fields, then appends headers, colour
 * table and pixels in file order. For compressed output the encoders walk the rows from last to
 * first and pass each to EncodeRow, which decides where to split and calls back for the bytes of
 * that depth. The code relies on idx holding w * h entries, one byte per pixel, with values below
 * 16 for 4-bit images.
 */
#include "bmp.h"

#include <algorithm>

namespace fp::art {
namespace {

// Bitmap fields are little-endian, so the low byte goes first whatever the host's byte order.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}

void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

// Length of the run of equal pixels starting at i (at most 255, not past end).
int RunAt(const uint8_t* row, int i, int end) {
  int n = 1;
  while (i + n < end && n < 255 && row[i + n] == row[i]) ++n;
  return n;
}

// Shared by both depths: emits encoded runs of 3 or more equal pixels and
// absolute runs (3 to 255 pixels) for the rest; 1- and 2-pixel stragglers
// become short encoded runs.
template <typename EmitRun, typename EmitAbs>
void EncodeRow(const uint8_t* row, int end, EmitRun run, EmitAbs abs) {
  int i = 0;
  while (i < end) {
    int n = RunAt(row, i, end);
    if (n >= 3) {
      run(n, row[i]);
      i += n;
      continue;
    }
    // Extends the literal stretch until a run of 3 begins or the count byte is full. For 1 2 2 3 3
    // 3 it stops at the first 3, giving one absolute run of three pixels and then an encoded run
    // of three.
    int j = i;
    while (j < end && j - i < 255) {
      if (RunAt(row, j, end) >= 3) break;
      ++j;
    }
    int len = j - i;
    // After a zero byte, the counts 0, 1 and 2 mean end of line, end of bitmap and delta, so an
    // absolute run needs at least 3 pixels.
    if (len >= 3) {
      abs(row + i, len);
      i += len;
    } else {
      for (int k = 0; k < len; ++k) run(1, row[i + k]);
      i += len;
    }
  }
}

// A row of nothing but index 0 yields 0, so EncodeRow emits nothing for it.
int RowEnd(const uint8_t* row, int w) {
  int end = w;
  while (end > 0 && row[end - 1] == 0) --end;
  return end;
}

}  // namespace

std::vector<uint8_t> EncodeRle8(const IndexedImage& img) {
  std::vector<uint8_t> out;
  for (int y = img.h - 1; y >= 0; --y) {
    const uint8_t* row = &img.idx[size_t(y) * img.w];
    EncodeRow(
        row, RowEnd(row, img.w),
        [&](int n, uint8_t v) {
          out.push_back(uint8_t(n));
          out.push_back(v);
        },
        [&](const uint8_t* p, int n) {
          out.push_back(0);
          out.push_back(uint8_t(n));
          out.insert(out.end(), p, p + n);
          // Absolute data must fill whole 16-bit words; the pad byte is not part of the count.
          if (n & 1) out.push_back(0);
        });
    out.push_back(0);
    out.push_back(0);
  }
  out.push_back(0);
  out.push_back(1);
  return out;
}

std::vector<uint8_t> EncodeRle4(const IndexedImage& img) {
  std::vector<uint8_t> out;
  std::vector<uint8_t> row(size_t(img.w) + 1, 0);
  for (int y = img.h - 1; y >= 0; --y) {
    std::copy_n(&img.idx[size_t(y) * img.w], img.w, row.begin());
    row[img.w] = 0;
    int end = RowEnd(row.data(), img.w);
    // A row of odd width that reaches its last pixel ends one pixel past the
    // width: the last pixel and the padding nibble go in one final record, so
    // that no record stops exactly at the width with more to come.
    const bool padded = end == img.w && (img.w & 1);
    // With w = 5 and pixels 1 2 3 4 5, EncodeRow gets four pixels and the closing record is 2,
    // 0x50.
    if (padded) end = img.w - 1;
    EncodeRow(
        row.data(), end,
        [&](int n, uint8_t v) {
          out.push_back(uint8_t(n));
          out.push_back(uint8_t((v << 4) | v));
        },
        [&](const uint8_t* p, int n) {
          out.push_back(0);
          out.push_back(uint8_t(n));
          // Five pixels pack into three bytes, the last low nibble being zero, and one pad byte
          // follows.
          int bytes = (n + 1) / 2;
          for (int b = 0; b < bytes; ++b) {
            uint8_t hi = p[2 * b];
            uint8_t lo = (2 * b + 1 < n) ? p[2 * b + 1] : 0;
            out.push_back(uint8_t((hi << 4) | lo));
          }
          if (bytes & 1) out.push_back(0);
        });
    if (padded) {
      out.push_back(2);
      out.push_back(uint8_t(row[img.w - 1] << 4));
    }
    out.push_back(0);
    out.push_back(0);
  }
  out.push_back(0);
  out.push_back(1);
  return out;
}

std::vector<uint8_t> BitmapFile(const IndexedImage& img, bool rle) {
  const int colours = img.bpp == 8 ? 256 : 16;
  std::vector<uint8_t> pixels;
  if (rle) {
    pixels = img.bpp == 8 ? EncodeRle8(img) : EncodeRle4(img);
  } else {
    // Rows are padded to 4 bytes: width 9 takes 12 bytes at 8 bits, width 35 takes 20 at 4 bits.
    const int stride = img.bpp == 8 ? (img.w + 3) / 4 * 4 : ((img.w + 1) / 2 + 3) / 4 * 4;
    pixels.assign(size_t(stride) * img.h, 0);
    for (int y = 0; y < img.h; ++y) {
      uint8_t* dst = &pixels[size_t(img.h - 1 - y) * stride];
      const uint8_t* src = &img.idx[size_t(y) * img.w];
      for (int x = 0; x < img.w; ++x) {
        if (img.bpp == 8) dst[x] = src[x];
        else dst[x / 2] |= (x & 1) ? src[x] : uint8_t(src[x] << 4);
      }
    }
  }
  const uint32_t offBits = 14 + 40 + 4 * colours;
  std::vector<uint8_t> f;
  f.reserve(offBits + pixels.size());
  f.push_back('B');
  f.push_back('M');
  Put32(f, uint32_t(offBits + pixels.size()));
  Put32(f, 0);
  Put32(f, offBits);
  Put32(f, 40);
  Put32(f, uint32_t(img.w));
  Put32(f, uint32_t(img.h));
  Put16(f, 1);
  Put16(f, uint32_t(img.bpp));
  Put32(f, rle ? (img.bpp == 8 ? 1u : 2u) : 0u);
  Put32(f, uint32_t(pixels.size()));
  Put32(f, 2835);
  Put32(f, 2835);
  Put32(f, uint32_t(colours));
  Put32(f, 0);
  for (int i = 0; i < colours; ++i) {
    uint32_t c = i < int(img.table.size()) ? img.table[i] : 0;
    f.push_back(uint8_t(c));
    f.push_back(uint8_t(c >> 8));
    f.push_back(uint8_t(c >> 16));
    f.push_back(0);
  }
  f.insert(f.end(), pixels.begin(), pixels.end());
  return f;
}

}  // namespace fp::art
