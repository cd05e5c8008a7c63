#include "platform/scaled_present.h"

#include <algorithm>
#include <cstring>

namespace fp {
namespace {

// One target row from one source row: each pixel repeated `scale` times. The common factors
// get loops the compiler unrolls.
template <int kScale>
void WidenRow(const uint32_t* source, int32_t count, uint32_t* target) {
  for (int32_t x = 0; x < count; ++x) {
    const uint32_t v = source[x];
    for (int k = 0; k < kScale; ++k) target[k] = v;
    target += kScale;
  }
}

void WidenRow(const uint32_t* source, int32_t count, uint32_t* target, int32_t scale) {
  switch (scale) {
    case 1: std::memcpy(target, source, static_cast<size_t>(count) * 4); return;
    case 2: WidenRow<2>(source, count, target); return;
    case 3: WidenRow<3>(source, count, target); return;
    case 4: WidenRow<4>(source, count, target); return;
    default:
      for (int32_t x = 0; x < count; ++x) {
        std::fill_n(target, scale, source[x]);
        target += scale;
      }
  }
}

}  // namespace

gdi::RECT EnlargeRect(const PixelRows& source, const PixelRows& target, int32_t scale, gdi::RECT rect) {
  const gdi::RECT none{0, 0, 0, 0};
  if (source.bits == nullptr || target.bits == nullptr) return none;
  if (scale < 1) scale = 1;
  // Clip to the source, then to the part of it that lands on the target (a partly covered
  // source pixel still shows its covered part).
  int32_t left = std::max<int32_t>(rect.left, 0);
  int32_t top = std::max<int32_t>(rect.top, 0);
  int32_t right = std::min<int32_t>(rect.right, source.width);
  int32_t bottom = std::min<int32_t>(rect.bottom, source.height);
  right = std::min<int32_t>(right, (target.width + scale - 1) / scale);
  bottom = std::min<int32_t>(bottom, (target.height + scale - 1) / scale);
  if (left >= right || top >= bottom) return none;
  const int32_t tLeft = left * scale;
  const int32_t tTop = top * scale;
  const int32_t tRight = std::min<int32_t>(right * scale, target.width);
  const int32_t tBottom = std::min<int32_t>(bottom * scale, target.height);
  const int32_t count = right - left;
  const int32_t tWidth = tRight - tLeft;
  // A source pixel cut by the target's right edge: widen into a spare row, copy what fits.
  const bool cut = count * scale > tWidth;
  std::vector<uint32_t> spare(cut ? static_cast<size_t>(count) * static_cast<size_t>(scale) : 0);
  int32_t ty = tTop;
  for (int32_t y = top; y < bottom && ty < tBottom; ++y) {
    const auto* from = reinterpret_cast<const uint32_t*>(source.bits + static_cast<ptrdiff_t>(y) * source.pitch) + left;
    auto* first = reinterpret_cast<uint32_t*>(target.bits + static_cast<ptrdiff_t>(ty) * target.pitch) + tLeft;
    if (cut) {
      WidenRow(from, count, spare.data(), scale);
      std::memcpy(first, spare.data(), static_cast<size_t>(tWidth) * 4);
    } else {
      WidenRow(from, count, first, scale);
    }
    ++ty;
    // The other rows of the block are copies of the first.
    for (int32_t k = 1; k < scale && ty < tBottom; ++k, ++ty) {
      std::memcpy(target.bits + static_cast<ptrdiff_t>(ty) * target.pitch + static_cast<ptrdiff_t>(tLeft) * 4, first,
                  static_cast<size_t>(tWidth) * 4);
    }
  }
  return {tLeft, tTop, tRight, tBottom};
}

std::vector<gdi::RECT> EnlargeRects(const PixelRows& source, const PixelRows& target, int32_t scale,
                                    const std::vector<gdi::RECT>& rects) {
  std::vector<gdi::RECT> out;
  out.reserve(rects.size());
  for (const gdi::RECT& r : rects) {
    gdi::RECT t = EnlargeRect(source, target, scale, r);
    if (t.right > t.left && t.bottom > t.top) out.push_back(t);
  }
  return out;
}

}  // namespace fp
