// Helpers shared by the drawing-layer tests: small pictures in memory contexts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/gdi/gdi.h"

namespace fp::gdi::test {

// A memory context with its own picture; releases both.
class Surface {
 public:
  // The old picture is remembered because the destructor must select it again. Passing no bits
  // still gives a black start, which the drawing tests count on for untouched pixels.
  Surface(int w, int h, bool mono, Device* device = nullptr) {
    m_dc = device != nullptr ? CreateWindowDCFor(device) : CreateCompatibleDC(nullptr);
    m_bitmap = mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateBitmap(w, h, 1, 32, nullptr);
    m_previous = SelectObject(m_dc, m_bitmap);
  }
  ~Surface() {
    // Deselecting comes first: a picture still held by a context is not released by DeleteObject
    // until it is let go.
    SelectObject(m_dc, m_previous);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
  }
  // A copy would delete the same context and picture a second time.
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  HDC dc() const { return m_dc; }
  Bitmap& bm() const { return *m_bitmap; }
  Pixel at(int x, int y) const { return m_bitmap->Get(x, y); }

 private:
  // The window context serves only as a model for the memory context. It is deleted before the
  // local probe picture goes out of scope; the caller owns the result.
  static HDC CreateWindowDCFor(Device* device) {
    Bitmap probe(1, 1, false);
    HDC window = CreateWindowDC(&probe, device);
    HDC dc = CreateCompatibleDC(window);
    DeleteDC(window);
    return dc;
  }
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HBITMAP m_previous = nullptr;
};

// Deterministic pseudo-random values for test pictures.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : m_state(seed) {}
  std::uint32_t Next() {
    // Unsigned arithmetic wraps at 32 bits. The low bits of such a generator repeat quickly, so
    // the shift drops eight of them and leaves 24-bit values.
    m_state = m_state * 1664525u + 1013904223u;
    return m_state >> 8;
  }
  // Answers 0 to n - 1; n must be positive, as zero would divide by zero.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t m_state;
};

// One value is drawn per pixel, row by row, so equal seeds and sizes give equal pictures.
inline void FillRandom(Bitmap& b, Lcg& rng) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      b.Set(x, y, b.IsMono() ? (rng.Next() & 1) : (rng.Next() & 0xFFFFFF));
}

inline bool SamePixels(const Bitmap& a, const Bitmap& b) {
  // Sizes are compared first, so the loops can use a's bounds for both pictures.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Get(x, y) != b.Get(x, y)) return false;
  return true;
}

inline void CopyPixels(const Bitmap& from, Bitmap& to) {
  for (int y = 0; y < from.Height(); ++y)
    for (int x = 0; x < from.Width(); ++x) to.Set(x, y, from.Get(x, y));
}

}  // namespace fp::gdi::test
