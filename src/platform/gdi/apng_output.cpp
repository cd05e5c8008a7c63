// Animated PNG output. The chunks are composed here (libpng writes still pictures only); zlib
// compresses each frame's filtered rows.
#include "platform/gdi/apng_output.h"

#include <cerrno>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace fp::gdi {

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

int PaethPredictor(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// The rows of the rectangle as RGBA; with a previous picture, the pixels it already has are
// left fully transparent (a frame blended over the one before changes only what differs). Each
// row gets the filter whose output has the smallest sum of magnitudes (the usual choice that
// compresses well on drawn pictures); the rows are then deflated as one stream.
bool CompressRows(const std::vector<uint32_t>& rgb, const std::vector<uint32_t>* previous,
                  int stride, const RECT& r, std::vector<uint8_t>& out) {
  constexpr int kBytes = 4;
  const int w = r.right - r.left, h = r.bottom - r.top;
  const std::size_t rowBytes = static_cast<std::size_t>(w) * kBytes;
  std::vector<uint8_t> prior(rowBytes, 0), row(rowBytes), raw;
  raw.reserve((rowBytes + 1) * static_cast<std::size_t>(h));
  std::array<std::vector<uint8_t>, 5> candidates;
  for (auto& c : candidates) c.resize(rowBytes);
  for (int y = r.top; y < r.bottom; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * stride + r.left;
    const uint32_t* src = rgb.data() + at;
    const uint32_t* before = previous != nullptr ? previous->data() + at : nullptr;
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &row[static_cast<std::size_t>(x) * kBytes];
      if (before != nullptr && before[x] == src[x]) {
        p[0] = p[1] = p[2] = p[3] = 0;
      } else {
        p[0] = static_cast<uint8_t>(src[x] >> 16);
        p[1] = static_cast<uint8_t>(src[x] >> 8);
        p[2] = static_cast<uint8_t>(src[x]);
        p[3] = 255;
      }
    }
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const int a = i >= kBytes ? row[i - kBytes] : 0, b = prior[i],
                c = i >= kBytes ? prior[i - kBytes] : 0;
      candidates[0][i] = row[i];
      candidates[1][i] = static_cast<uint8_t>(row[i] - a);
      candidates[2][i] = static_cast<uint8_t>(row[i] - b);
      candidates[3][i] = static_cast<uint8_t>(row[i] - ((a + b) >> 1));
      candidates[4][i] = static_cast<uint8_t>(row[i] - PaethPredictor(a, b, c));
    }
    int best = 0;
    uint64_t bestSum = UINT64_MAX;
    for (int f = 0; f < 5; ++f) {
      uint64_t sum = 0;
      for (uint8_t v : candidates[f]) sum += v < 128 ? v : 256 - v;
      if (sum < bestSum) {
        bestSum = sum;
        best = f;
      }
    }
    raw.push_back(static_cast<uint8_t>(best));
    raw.insert(raw.end(), candidates[best].begin(), candidates[best].end());
    std::swap(prior, row);
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  out.resize(size);
  if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
    return false;
  out.resize(size);
  return true;
}

}  // namespace

ApngWriter::~ApngWriter() = default;  // an unclosed clip is abandoned by the writer

bool ApngWriter::WriteChunk(const char type[4], const std::vector<uint8_t>& data) {
  if (m_file == nullptr) return false;
  std::vector<uint8_t> head;
  Put32(head, static_cast<uint32_t>(data.size()));
  head.insert(head.end(), type, type + 4);
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type), 4);
  if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
  std::vector<uint8_t> tail;
  Put32(tail, static_cast<uint32_t>(crc));
  const bool ok =
      std::fwrite(head.data(), 1, head.size(), m_file) == head.size() &&
      (data.empty() || std::fwrite(data.data(), 1, data.size(), m_file) == data.size()) &&
      std::fwrite(tail.data(), 1, tail.size(), m_file) == tail.size();
  if (!ok) {
    m_failed = true;
    m_writer.Fail(errno);
  }
  return ok;
}

bool ApngWriter::Open(const std::string& path, int width, int height, uint16_t delayNum,
                      uint16_t delayDen) {
  if (m_file != nullptr || width < 1 || height < 1 || delayDen == 0) return false;
  if (!m_writer.Open(path)) return false;
  m_file = m_writer.Stream();
  m_width = width;
  m_height = height;
  m_delayNum = delayNum;
  m_delayDen = delayDen;
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::fwrite(kSignature, 1, sizeof kSignature, m_file) != sizeof kSignature) m_failed = true;
  std::vector<uint8_t> ihdr;
  Put32(ihdr, static_cast<uint32_t>(width));
  Put32(ihdr, static_cast<uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, adaptive filters, no interlace
  WriteChunk("IHDR", ihdr);
  // The frame count is written again by Close, once it is known.
  m_actlOffset = std::ftell(m_file);
  std::vector<uint8_t> actl;
  Put32(actl, 0);  // frames
  Put32(actl, 0);  // plays: 0 loops for ever
  WriteChunk("acTL", actl);
  return !m_failed;
}

bool ApngWriter::WriteFrameData(const std::vector<uint32_t>& rgb, const RECT& r, bool first) {
  std::vector<uint8_t> fctl;
  Put32(fctl, m_sequence++);
  Put32(fctl, static_cast<uint32_t>(r.right - r.left));
  Put32(fctl, static_cast<uint32_t>(r.bottom - r.top));
  Put32(fctl, static_cast<uint32_t>(r.left));
  Put32(fctl, static_cast<uint32_t>(r.top));
  Put16(fctl, m_delayNum);
  Put16(fctl, m_delayDen);
  fctl.push_back(0);              // dispose: none, the next frame draws over this one
  fctl.push_back(first ? 0 : 1);  // blend: the first replaces, the others go over the last
  if (!WriteChunk("fcTL", fctl)) return false;
  std::vector<uint8_t> z;
  if (!CompressRows(rgb, first ? nullptr : &m_previous, m_width, r, z))
    return (m_failed = true, false);
  if (first) return WriteChunk("IDAT", z);
  std::vector<uint8_t> fdat;
  fdat.reserve(z.size() + 4);
  Put32(fdat, m_sequence++);
  fdat.insert(fdat.end(), z.begin(), z.end());
  return WriteChunk("fdAT", fdat);
}

bool ApngWriter::AddFrame(const Bitmap& picture) {
  if (m_file == nullptr || m_failed || !picture.Valid() || picture.Width() != m_width ||
      picture.Height() != m_height) {
    return false;
  }
  std::vector<uint32_t> rgb(static_cast<std::size_t>(m_width) * m_height);
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      Pixel p = picture.Get(x, y);
      if (picture.IsMono()) p = p ? 0xFFFFFF : 0;
      rgb[static_cast<std::size_t>(y) * m_width + x] = p & 0xFFFFFF;
    }
  }
  RECT r{0, 0, m_width, m_height};
  const bool first = m_frames == 0;
  if (!first) {
    // The bounding box of the pixels that differ; an unchanged picture still needs a frame
    // (the format has no empty ones), a single pixel.
    int left = m_width, top = m_height, right = 0, bottom = 0;
    for (int y = 0; y < m_height; ++y) {
      const uint32_t* a = rgb.data() + static_cast<std::size_t>(y) * m_width;
      const uint32_t* b = m_previous.data() + static_cast<std::size_t>(y) * m_width;
      if (std::memcmp(a, b, sizeof(uint32_t) * m_width) == 0) continue;
      top = std::min(top, y);
      bottom = y + 1;
      for (int x = 0; x < m_width; ++x) {
        if (a[x] != b[x]) {
          left = std::min(left, x);
          right = std::max(right, x + 1);
        }
      }
    }
    r = right > left ? RECT{left, top, right, bottom} : RECT{0, 0, 1, 1};
  }
  if (!WriteFrameData(rgb, r, first)) return false;
  m_previous = std::move(rgb);
  ++m_frames;
  return true;
}

bool ApngWriter::Close() {
  if (m_file == nullptr) return false;
  bool ok = !m_failed && m_frames > 0 && WriteChunk("IEND", {});
  if (ok) {
    std::vector<uint8_t> actl;
    Put32(actl, static_cast<uint32_t>(m_frames));
    Put32(actl, 0);
    ok = std::fseek(m_file, m_actlOffset, SEEK_SET) == 0 && WriteChunk("acTL", actl);
  }
  m_file = nullptr;
  if (!ok) {
    m_writer.Abandon();
    return false;
  }
  return m_writer.Commit();
}

}  // namespace fp::gdi
