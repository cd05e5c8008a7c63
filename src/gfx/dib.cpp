/*
 * Checks the header of a packed bitmap against the block that holds it and expands run-length
 * pixel data into rows of indices. CheckDIB fills a DibLayout from the colour count and the row
 * stride, so size errors are found before pixels are touched. DecodeRLE checks its buffers, clears
 * the output and hands it to an RleDecoder, whose Run loop moves a column and row cursor through
 * the stream. The decoder bounds its reads by the block and its writes by the stored row, and
 * keeps the first problem as a code.
 */
#include "gfx/dib.h"

#include <algorithm>
#include <cstring>

namespace fp {

// A count above INT32_MAX is clamped instead of turning negative in the cast, so CheckDIB still
// sees it as too many colours.
int32_t DIBColourCount(const gdi::BITMAPINFOHEADER& header) {
  if (header.biClrUsed != 0) {
    return header.biClrUsed > 0x7FFFFFFFu ? INT32_MAX : static_cast<int32_t>(header.biClrUsed);
  }
  switch (header.biBitCount) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

// Works in 64 bits because width times bits can exceed 32. Ten pixels of 4 bits are 40 bits: (40 +
// 31) / 32 = 2 words, so 8 bytes.
int32_t DIBStride(int32_t width, int32_t bitCount) {
  const int64_t bits = int64_t(width) * bitCount;
  const int64_t stride = ((bits + 31) / 32) * 4;
  return stride > INT32_MAX ? INT32_MAX : static_cast<int32_t>(stride);
}

const char* DibProblemText(DibProblem problem) {
  switch (problem) {
    case DibProblem::None:
      return "no problem";
    case DibProblem::TooShort:
      return "Bitmap shorter than its header (40 bytes)";
    case DibProblem::HeaderSize:
      return "Bitmap information header size not 40, 108 or 124";
    case DibProblem::TrueColour:
      return "(Not actually API) Unsupported true colour image";
    case DibProblem::BitCount:
      return "Bitmap bits per pixel not 1, 4 or 8";
    case DibProblem::Planes:
      return "Bitmap planes not 1";
    case DibProblem::Size:
      return "Bitmap width or height zero or negative";
    case DibProblem::ColourCount:
      return "Bitmap colour count larger than its bits per pixel allow";
    case DibProblem::TableCut:
      return "Bitmap colour table cut short";
    case DibProblem::Compression:
      return "Bitmap compression unsupported for its bits per pixel";
    case DibProblem::TooLarge:
      return "Bitmap too large (over 64 MiB)";
    case DibProblem::PixelsCut:
      return "Bitmap pixel data cut short (shorter than its header promises)";
  }
  return "Bitmap header invalid";
}

// The layout is filled as the tests pass, so it is complete only when the answer is None. Later
// steps rely on earlier tests.
DibProblem CheckDIB(const uint8_t* dib, std::size_t size, DibLayout& layout) {
  layout = DibLayout{};
  if (dib == nullptr || size < sizeof(gdi::BITMAPINFOHEADER)) return DibProblem::TooShort;
  gdi::BITMAPINFOHEADER& h = layout.header;
  std::memcpy(&h, dib, sizeof h);
  const int32_t n = DIBColourCount(h);
  // The second test catches deeper pictures that set biClrUsed: a 24-bit header with 16 colours
  // used has n = 16, not 0.
  if (n == 0 || h.biBitCount > 8) return DibProblem::TrueColour;
  if (h.biSize != 40) return DibProblem::HeaderSize;
  if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8) return DibProblem::BitCount;
  if (h.biPlanes != 1) return DibProblem::Planes;
  // INT32_MIN has no positive counterpart in 32 bits, so it must go before the height is negated
  // below.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return DibProblem::Size;
  // From here n is at most 256, which keeps the pixel offset at 1064 or less.
  if (n > (1 << h.biBitCount)) return DibProblem::ColourCount;
  layout.colours = n;
  layout.pixelOffset = 40 + 4 * std::size_t(n);
  if (layout.pixelOffset > size) return DibProblem::TableCut;
  const bool rle8 = h.biCompression == gdi::BI_RLE8 && h.biBitCount == 8;
  const bool rle4 = h.biCompression == gdi::BI_RLE4 && h.biBitCount == 4;
  if (h.biCompression != gdi::BI_RGB && !rle8 && !rle4) return DibProblem::Compression;
  layout.rle = rle8 || rle4;
  layout.width = h.biWidth;
  layout.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (layout.rle && h.biHeight < 0)
    return DibProblem::Compression;  // run-length rows are bottom-up
  layout.stride = DIBStride(layout.width, h.biBitCount);
  const uint64_t decoded = uint64_t(layout.stride) * uint64_t(layout.height);
  // The surface counts 4 bytes per pixel whatever the depth: 8192 by 4096 at 1 bit decodes to 4
  // MiB but needs 128 MiB here, and is refused.
  const uint64_t surface = uint64_t(layout.width) * uint64_t(layout.height) * 4;
  if (decoded > kMaxPictureBytes || surface > kMaxPictureBytes) return DibProblem::TooLarge;
  layout.decodedBytes = static_cast<std::size_t>(decoded);
  layout.pixelBytes = size - layout.pixelOffset;
  // The image-size field is copied along and not read: run-length data runs to the end of the
  // block, which bounds every read.
  if (!layout.rle) {
    if (layout.pixelBytes < layout.decodedBytes) return DibProblem::PixelsCut;
    layout.pixelBytes = layout.decodedBytes;  // trailing bytes are not pixels
  }
  return DibProblem::None;
}

namespace {

// Short runs copied and filled with a few unaligned word moves (the library call, or the
// string instructions the compiler puts in its place, cost more than the run for runs this
// short). The pieces overlap instead of stepping down to single bytes.
void CopyShort(uint8_t* to, const uint8_t* from, std::size_t n) {
  // For 21 bytes the loop copies 0 to 15 and the last move 5 to 20; bytes 5 to 15 are written
  // twice with the same values. This needs source and target not to overlap.
  if (n >= 16) {
    for (std::size_t i = 0; i + 16 <= n; i += 16) std::memcpy(to + i, from + i, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

void FillShort(uint8_t* to, uint8_t value, std::size_t n) {
  // The multiplication repeats the byte in all eight places, so the byte order of the machine does
  // not matter.
  const uint64_t word = 0x0101010101010101ull * value;
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 <= n; i += 8) std::memcpy(to + i, &word, 8);
    std::memcpy(to + n - 8, &word, 8);
  } else if (n >= 4) {
    std::memcpy(to, &word, 4);
    std::memcpy(to + n - 4, &word, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = value;
  }
}

// The run-length decoder's cursor: x and r as the stream moves them, and the output position
// (in pixels from the block's start) as the writes move it. Writes stay inside the row.
class RleDecoder {
 public:
  RleDecoder(const uint8_t* in, std::size_t inSize, uint8_t* out, bool four, int32_t width,
             int32_t stride, int32_t height)
      : m_in(in),
        m_inSize(inSize),
        m_out(out),
        m_four(four),
        m_width(width),
        m_stride(stride),
        m_height(height),
        m_rowLength(four ? 2 * int64_t(stride) : stride) {}

  // The code of the problem that stopped Run (0 when it decoded).
  int32_t Problem() const { return m_problem; }

  // Each pass consumes at least two bytes, so the loop ends even on deltas that move nowhere.
  // Records write only after the loop test has found the row inside the picture; a delta may step
  // past the last row, but nothing is written before that test or a return.
  bool Run() {
    while (m_r < m_height) {
      uint8_t first, second;
      if (!Take(first) || !Take(second)) return Cut();
      if (first > 0) {
        Fill(first, second);
      } else if (second == 0) {  // end of line
        NewRow(m_r + 1);
        continue;
      } else if (second == 1) {  // end of bitmap
        return true;
      } else if (second == 2) {  // delta
        uint8_t dx, dy;
        if (!Take(dx) || !Take(dy)) return Cut();
        m_x += dx;
        m_r += dy;
        m_pos = m_r * m_rowLength + std::min(m_x, m_rowLength);
      } else if (!Absolute(second)) {
        return Cut();
      }
      // A row that has reached its width must be closed by an end-of-line or end-of-bitmap marker,
      // the last row included. 8-bit data may not pass the width; 4-bit data may run into the
      // padding: with width 5 and stride 4, x = 8 is accepted and x = 9 gives -21.
      if (m_x < m_width) continue;
      if (!m_four && m_x > m_width) return Fail(-10);
      if (m_four && m_x > m_width && m_x > m_rowLength) return Fail(-21);
      // Compares where the writes stopped with where x says they should be. They differ when the
      // stride is too small for the width: 8-bit, width 10, stride 8 stops at 8 while x is 10,
      // giving -11.
      const int64_t at = m_four ? m_pos / 2 : m_pos;
      const int64_t expected = m_r * m_stride + (m_four ? m_x / 2 : m_x);
      if (at != expected) return Fail(m_four ? -22 : -11);
      if (!Take(first) || !Take(second)) return Cut();
      if (first == 0 && second == 0) {
        NewRow(m_r + 1);
      } else if (first == 0 && second == 1) {
        return true;
      } else {
        return Fail(m_four ? -23 : -12);
      }
    }
    return true;
  }

 private:
  bool Take(uint8_t& b) {
    if (m_read >= m_inSize) return false;
    b = m_in[m_read++];
    return true;
  }
  bool Fail(int32_t code) {
    m_problem = code;
    return false;
  }
  // The block ended inside a record or before the picture did.
  bool Cut() { return Fail(m_four ? -23 : -12); }

  void NewRow(int64_t r) {
    m_x = 0;
    m_r = r;
    m_pos = r * m_rowLength;
  }

  // Even columns take the high half of a byte and odd ones the low half, leaving the neighbour as
  // it was. Past the stored row only x advances, so Run can still notice the overrun.
  void Put(uint8_t value) {
    if (m_x < m_rowLength) {
      uint8_t* row = m_out + m_r * m_stride;
      if (m_four) {
        uint8_t& b = row[m_x >> 1];
        b = (m_x & 1) ? uint8_t((b & 0xF0) | (value & 0x0F)) : uint8_t((b & 0x0F) | (value << 4));
      } else {
        row[m_x] = value;
      }
      m_pos = m_r * m_rowLength + m_x + 1;
    }
    ++m_x;
  }

  void Fill(int count, uint8_t value) {
    if (!m_four) {
      const int64_t room = std::max<int64_t>(0, std::min<int64_t>(count, m_rowLength - m_x));
      if (room > 0) {
        FillShort(m_out + m_r * m_stride + m_x, value, static_cast<std::size_t>(room));
        m_pos = m_r * m_rowLength + m_x + room;
      }
      m_x += count;
      return;
    }
    // The two colours alternate from the start of the run, not by column: 0x3A with count 3 writes
    // 3, A, 3 even from an odd column.
    const uint8_t hi = value >> 4, lo = value & 0x0F;
    for (int k = 0; k < count; ++k) Put((k & 1) ? lo : hi);
  }

  // An absolute run of `count` pixels; false when the block ends inside it.
  bool Absolute(int count) {
    // Five 4-bit pixels take 3 bytes plus one of padding; five 8-bit pixels take 5 plus one.
    const std::size_t bytes = m_four ? (std::size_t(count) + 1) / 2 : std::size_t(count);
    // A run cut off by the end of the block still writes the pixels that are there before it
    // answers false. The subtraction cannot wrap, as m_read never passes m_inSize.
    const std::size_t have = std::min(bytes, m_inSize - m_read);
    const uint8_t* p = m_in + m_read;
    if (m_four) {
      for (int k = 0; k < count && std::size_t(k / 2) < have; ++k)
        Put((k & 1) ? (p[k / 2] & 0x0F) : (p[k / 2] >> 4));
    } else {
      // The bytes that land inside the row in one copy; the rest only move x on.
      const int64_t room =
          std::max<int64_t>(0, std::min<int64_t>(int64_t(have), m_rowLength - m_x));
      if (room > 0) {
        CopyShort(m_out + m_r * m_stride + m_x, p, static_cast<std::size_t>(room));
        m_pos = m_r * m_rowLength + m_x + room;
      }
      m_x += int64_t(have);
    }
    m_read += have;
    if (have < bytes) return false;
    if (bytes & 1) {  // padding to a 16-bit boundary
      if (m_read >= m_inSize) return false;
      ++m_read;
    }
    return true;
  }

  const uint8_t* m_in;
  std::size_t m_inSize;
  std::size_t m_read = 0;
  uint8_t* m_out;
  bool m_four;
  int64_t m_width;
  int64_t m_stride;
  int64_t m_height;
  // Pixels a stored row can hold, padding included, so it may exceed m_width; this is the limit
  // for writes.
  int64_t m_rowLength;
  int64_t m_x = 0;
  int64_t m_r = 0;
  int64_t m_pos = 0;
  int32_t m_problem = 0;
};

}  // namespace

RleResult DecodeRLE(const uint8_t* encoded, std::size_t encodedSize, uint8_t* out,
                    std::size_t outSize, int32_t compression, int32_t width, int32_t stride,
                    int32_t height) {
  const bool four = compression == gdi::BI_RLE4;
  // Tested before the clearing, so a refused call leaves the output untouched.
  if ((compression != gdi::BI_RLE8 && !four) || out == nullptr || width <= 0 || stride <= 0 ||
      height <= 0 || uint64_t(stride) * uint64_t(height) > outSize) {
    return RleResult{four ? -22 : -11};
  }
  // Pixels skipped by a delta, an early end of line or an early end of bitmap stay at index 0.
  std::memset(out, 0, std::size_t(stride) * std::size_t(height));
  // With size 0 the first read fails, so a null block ends as a cut stream: -12 or -23.
  if (encoded == nullptr) encodedSize = 0;
  RleDecoder decoder(encoded, encodedSize, out, four, width, stride, height);
  // The result can be dropped: Run answers false exactly when it has set a nonzero problem.
  decoder.Run();
  return RleResult{decoder.Problem()};
}

}  // namespace fp
