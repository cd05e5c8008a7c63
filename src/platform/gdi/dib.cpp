// Drawing device-independent bitmaps (the packed form: 40-byte information header, colour table,
// pixels), with a lenient, bounded run-length decoder of the device's own.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/gdi_internal.h"

namespace fp::gdi {

namespace {

// The picture decoded to colour-table indices (or, above 8 bits, to pixels), top row first,
// with a flag per pixel telling whether the stream wrote it.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> values;
  std::vector<std::uint8_t> covered;
  void Put(int x, int streamRow, bool bottomUp, std::uint32_t v) {
    if (x < 0 || x >= width || streamRow < 0 || streamRow >= height) return;
    int row = bottomUp ? height - 1 - streamRow : streamRow;
    std::size_t i = static_cast<std::size_t>(row) * width + x;
    values[i] = v;
    covered[i] = 1;
  }
};

// A bounds-checked reader over the pixel bytes.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool Has(std::size_t n) const { return m_size - m_pos >= n; }
  std::uint8_t Next() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  void Skip(std::size_t n) { m_pos = std::min(m_size, m_pos + n); }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

// Run-length streams of 8 bits (nibbles = false) or 4 bits per pixel. Records are two bytes:
// (count, value) is a run; (0, 0) ends the line; (0, 1) ends the picture; (0, 2, dx, dy) moves
// the position; (0, n >= 3) is followed by n literal pixels padded to an even byte count.
// Like the real device it is lenient: pixels past the row end are dropped, records past the last
// row are ignored, a stream that ends early leaves the rest untouched.
void DecodeRle(ByteReader in, bool nibbles, bool bottomUp, Decoded& out) {
  int x = 0, r = 0;
  while (r < out.height && in.Has(2)) {
    std::uint8_t first = in.Next();
    std::uint8_t second = in.Next();
    if (first > 0) {
      for (int k = 0; k < first; ++k) {
        std::uint32_t v = nibbles ? ((k & 1) ? (second & 0x0F) : (second >> 4)) : second;
        out.Put(x + k, r, bottomUp, v);
      }
      x += first;
      continue;
    }
    if (second == 0) {
      x = 0;
      ++r;
    } else if (second == 1) {
      return;
    } else if (second == 2) {
      if (!in.Has(2)) return;
      x += in.Next();
      r += in.Next();
    } else {
      int n = second;
      std::size_t bytes =
          nibbles ? static_cast<std::size_t>((n + 1) / 2) : static_cast<std::size_t>(n);
      for (int k = 0; k < n; ++k) {
        if (!nibbles) {
          if (!in.Has(1)) return;
          out.Put(x + k, r, bottomUp, in.Next());
        } else {
          if ((k & 1) == 0) {
            if (!in.Has(1)) return;
            std::uint8_t b = in.Next();
            out.Put(x + k, r, bottomUp, b >> 4);
            if (k + 1 < n) out.Put(x + k + 1, r, bottomUp, b & 0x0F);
          }
        }
      }
      x += n;
      if (bytes & 1) in.Skip(1);
    }
  }
}

void DecodeRgb(const std::uint8_t* bits, std::size_t size, int bpp, bool bottomUp, Decoded& out) {
  std::size_t stride = ((static_cast<std::size_t>(out.width) * bpp + 31) / 32) * 4;
  for (int r = 0; r < out.height; ++r) {
    // Only complete rows inside the data are drawn.
    if (stride * (r + 1) > size) break;
    const std::uint8_t* row = bits + stride * r;
    for (int x = 0; x < out.width; ++x) {
      std::uint32_t v = 0;
      switch (bpp) {
        case 1:
          v = (row[x >> 3] >> (7 - (x & 7))) & 1;
          break;
        case 4:
          v = (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
          break;
        case 8:
          v = row[x];
          break;
        case 24:
          v = (std::uint32_t(row[x * 3 + 2]) << 16) | (std::uint32_t(row[x * 3 + 1]) << 8) |
              row[x * 3];
          break;
        case 32:
          v = (std::uint32_t(row[x * 4 + 2]) << 16) | (std::uint32_t(row[x * 4 + 1]) << 8) |
              row[x * 4];
          break;
        default:
          break;
      }
      out.Put(x, r, bottomUp, v);
    }
  }
}

// Row of 8-bit colour-table indices to pixels: out[i] = table[in[i]], eight at a time (the loop
// of one pixel is bound by its branch, not by its loads and stores).
void ExpandRow8(const std::uint8_t* in, int n, const Pixel* table, Pixel* out) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const Pixel a = table[in[i]], b = table[in[i + 1]], c = table[in[i + 2]], d = table[in[i + 3]],
                e = table[in[i + 4]], f = table[in[i + 5]], g = table[in[i + 6]],
                h = table[in[i + 7]];
    out[i] = a;
    out[i + 1] = b;
    out[i + 2] = c;
    out[i + 3] = d;
    out[i + 4] = e;
    out[i + 5] = f;
    out[i + 6] = g;
    out[i + 7] = h;
  }
  for (; i < n; ++i) out[i] = table[in[i]];
}

int Draw(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
         int srcWidth, int srcHeight, const void* bits, std::size_t bitsSize, bool sizeKnown,
         const BITMAPINFO* info, UINT usage, DWORD rop) {
  constexpr int kError = -1;
  if (dc == nullptr || info == nullptr || bits == nullptr || dc->SelectedBitmap() == nullptr)
    return kError;
  if (dc->GetDevice().Faults().ShouldFail(FaultKind::DibDraw)) return kError;
  BITMAPINFOHEADER h;
  std::memcpy(static_cast<void*>(&h), reinterpret_cast<const std::uint8_t*>(info), sizeof h);
  // The sides are bounded by the size of the decoded copy (below), not by 32767.
  if (h.biSize < 40 || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return kError;
  const int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return kError;
  if (h.biCompression == BI_RLE8 && bpp != 8) return kError;
  if (h.biCompression == BI_RLE4 && bpp != 4) return kError;
  if (h.biCompression != BI_RGB && h.biCompression != BI_RLE8 && h.biCompression != BI_RLE4)
    return kError;
  if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) return kError;
  const bool bottomUp = h.biHeight > 0;
  const int width = h.biWidth, height = bottomUp ? h.biHeight : -h.biHeight;
  const bool rle = h.biCompression != BI_RGB;
  // The decoded copy takes five bytes a pixel: no more than the largest picture.
  if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > kMaxBitmapBytes / 4)
    return kError;

  // How many pixel bytes may be read.
  std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
  std::size_t available;
  if (sizeKnown) {
    available = bitsSize;
  } else if (rle) {
    if (h.biSizeImage == 0) return kError;
    available = h.biSizeImage;
  } else {
    available = stride * height;
    if (h.biSizeImage != 0) available = std::min<std::size_t>(available, h.biSizeImage);
  }

  // The colour table, as values drawn into this context's picture (on the stack: every picture
  // a scene loads comes through here).
  std::array<Pixel, 256> table;
  if (bpp <= 8) {
    std::size_t n = std::size_t(1) << bpp;
    if (h.biClrUsed != 0) n = std::min<std::size_t>(n, h.biClrUsed);
    const std::uint8_t* ct = reinterpret_cast<const std::uint8_t*>(info) + h.biSize;
    std::fill(table.begin(), table.begin() + (std::size_t(1) << bpp), dc->DrawValue(RGB(0, 0, 0)));
    for (std::size_t i = 0; i < n; ++i) {
      COLORREF c = 0;
      if (usage == DIB_RGB_COLORS) {
        c = RGB(ct[i * 4 + 2], ct[i * 4 + 1], ct[i * 4]);
      } else {
        WORD index;
        std::memcpy(&index, ct + i * 2, sizeof index);
        const Palette* pal = dc->SelectedPalette();
        if (pal != nullptr && !pal->Entries().empty()) {
          const PALETTEENTRY& e =
              pal->Entries()[std::min<std::size_t>(index, pal->Entries().size() - 1)];
          c = RGB(e.peRed, e.peGreen, e.peBlue);
        }
      }
      table[i] = dc->DrawValue(c);
    }
  }

  if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) return 0;
  constexpr int kLimit = 1 << 29;
  if (std::abs(xDest) > kLimit || std::abs(yDest) > kLimit || destWidth > kLimit ||
      destHeight > kLimit || std::abs(xSrc) > kLimit || std::abs(ySrc) > kLimit ||
      srcWidth > kLimit || srcHeight > kLimit)
    return 0;
  xDest = DeviceX(*dc, xDest);
  yDest = DeviceY(*dc, yDest);
  // The source rectangle in top-down rows; a bottom-up picture measures ySrc from its bottom.
  const int srcTop = bottomUp ? height - (ySrc + srcHeight) : ySrc;
  Bitmap* target = dc->SelectedBitmap();
  const int index = RopIndex(rop);
  RECT area{xDest, yDest, xDest + destWidth, yDest + destHeight};
  const bool mono = target->IsMono();
  const std::uint8_t* data = static_cast<const std::uint8_t*>(bits);

  if (!rle && bpp <= 8 && index == 0xCC && !mono && destWidth == srcWidth &&
      destHeight == srcHeight) {
    // One to one from a colour table (every picture a scene loads): each target row straight
    // from its row of pixel bytes, only complete rows inside the data, like the decoder below.
    ForEachClipped(*dc, *target, area, [&](const RECT& r) {
      const int x0 = std::max<int>(r.left, xDest - xSrc);
      const int x1 = std::min<int>(r.right, xDest - xSrc + width);
      if (x0 >= x1) return;
      for (int y = r.top; y < r.bottom; ++y) {
        const int sy = srcTop + (y - yDest);
        if (sy < 0 || sy >= height) continue;
        const std::size_t streamRow = static_cast<std::size_t>(bottomUp ? height - 1 - sy : sy);
        if (stride * (streamRow + 1) > available) continue;
        const std::uint8_t* row = data + stride * streamRow;
        Pixel* out = target->Row32(y);
        const int shift = xSrc - xDest;  // source x = target x + shift
        switch (bpp) {
          case 8:
            ExpandRow8(row + x0 + shift, x1 - x0, table.data(), out + x0);
            break;
          case 4:
            for (int x = x0; x < x1; ++x) {
              const int sx = x + shift;
              out[x] = table[(sx & 1) ? (row[sx >> 1] & 0x0F) : (row[sx >> 1] >> 4)];
            }
            break;
          default:  // 1
            for (int x = x0; x < x1; ++x) {
              const int sx = x + shift;
              out[x] = table[(row[sx >> 3] >> (7 - (sx & 7))) & 1];
            }
            break;
        }
      }
    });
    return srcHeight;
  }

  Decoded dec;
  dec.width = width;
  dec.height = height;
  dec.values.assign(static_cast<std::size_t>(width) * height, 0);
  dec.covered.assign(static_cast<std::size_t>(width) * height, 0);
  if (rle) {
    DecodeRle(ByteReader(data, available), h.biCompression == BI_RLE4, bottomUp, dec);
  } else {
    DecodeRgb(data, available, bpp, bottomUp, dec);
  }

  BrushSource brush;
  bool usePattern = RopUsesPattern(rop) && MakeBrushSource(*dc, dc->SelectedBrush(), &brush);
  ForEachClipped(*dc, *target, area, [&](const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y) {
      int sy =
          srcTop + static_cast<int>(static_cast<long long>(y - yDest) * srcHeight / destHeight);
      if (sy < 0 || sy >= height) continue;
      for (int x = r.left; x < r.right; ++x) {
        int sx = xSrc + static_cast<int>(static_cast<long long>(x - xDest) * srcWidth / destWidth);
        if (sx < 0 || sx >= width) continue;
        std::size_t i = static_cast<std::size_t>(sy) * width + sx;
        if (!dec.covered[i]) continue;
        Pixel s = bpp <= 8 ? table[dec.values[i]] : dc->DrawValue(PixelToColor(dec.values[i]));
        if (index == 0xCC) {
          target->Set(x, y, s);
        } else {
          Pixel p = usePattern ? brush.At(x, y) : 0;
          target->Set(x, y, EvaluateRop(index, p, s, target->Get(x, y)) & (mono ? 1u : 0xFFFFFFu));
        }
      }
    }
  });
  return srcHeight;
}

}  // namespace

int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop) {
  return Draw(dc, xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, bits, 0,
              false, info, usage, rop);
}

int StretchDIBitsBounded(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                         int ySrc, int srcWidth, int srcHeight, const void* bits,
                         std::size_t bitsSize, const BITMAPINFO* info, UINT usage, DWORD rop) {
  return Draw(dc, xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, bits,
              bitsSize, true, info, usage, rop);
}

}  // namespace fp::gdi
