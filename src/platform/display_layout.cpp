/*
 * Turns display rectangles and screen sizes into a drawing layout and an enlargement factor, by
 * arithmetic alone and with no shared state. LayoutDisplays separates the scene's display from the
 * blanked ones. ChoosePresentScale answers a fraction, taking whole factors from ChooseScreenScale
 * and fitted ones from FitScale, after turning away sizes of zero or less.
 */
#include "platform/display_layout.h"

#include <algorithm>
#include <numeric>

namespace fp {

DisplayLayout LayoutDisplays(const std::vector<DisplayRect>& displays, int primaryIndex) {
  DisplayLayout out;
  if (displays.empty()) return out;
  if (primaryIndex < 0 || primaryIndex >= static_cast<int>(displays.size())) primaryIndex = 0;
  out.scene = displays[static_cast<size_t>(primaryIndex)];
  // Starts from the scene's own edges, not from 0, because displays may lie at negative
  // coordinates: 1920 x 1080 at (0, 0) with 1280 x 1024 at (-1280, 0) gives bounds {-1280, 0,
  // 3200, 1080}.
  int32_t left = out.scene.x, top = out.scene.y;
  int32_t right = out.scene.x + out.scene.w, bottom = out.scene.y + out.scene.h;
  for (size_t i = 0; i < displays.size(); ++i) {
    const DisplayRect& d = displays[i];
    left = std::min(left, d.x);
    top = std::min(top, d.y);
    right = std::max(right, d.x + d.w);
    bottom = std::max(bottom, d.y + d.h);
    if (static_cast<int>(i) != primaryIndex) out.blanked.push_back(d);
  }
  out.bounds = {left, top, right - left, bottom - top};
  return out;
}

int32_t ChooseScreenScale(int32_t physicalWidth, int32_t physicalHeight, int32_t requested) {
  if (physicalWidth <= 0 || physicalHeight <= 0) return 1;
  // A factor above the shorter side would divide it to 0, so 8 asked for on a 5 x 3 screen becomes
  // 3.
  const int32_t largest =
      std::max<int32_t>(1, std::min<int32_t>(8, std::min(physicalWidth, physicalHeight)));
  if (requested >= 1) return std::min(requested, std::min<int32_t>(8, largest));
  int32_t best = 1;
  // On 3840 x 2160, 3 leaves 1280 x 720 but 4 leaves only 540 rows, so the answer is 3.
  for (int32_t s = 2; s <= 8; ++s)
    if (physicalWidth / s >= 800 && physicalHeight / s >= 600) best = s;
  return best;
}

namespace {

// min(width / 800, height / 600) as a fraction in lowest terms.
PresentScale FitScale(int32_t width, int32_t height) {
  int64_t num = width;
  int64_t den = kFillWidth;
  // Compares the two ratios by cross-multiplying, so nothing is rounded; 64 bits keep the products
  // from overflowing. For 1920 x 1080, 864000 < 1152000, so the height limits: 1080 / 600 becomes
  // 9 / 5.
  if (static_cast<int64_t>(height) * kFillWidth < static_cast<int64_t>(width) * kFillHeight) {
    num = height;
    den = kFillHeight;
  }
  const int64_t g = std::gcd(num, den);
  return {static_cast<int32_t>(num / g), static_cast<int32_t>(den / g)};
}

}  // namespace

PresentScale ChoosePresentScale(int32_t physicalWidth, int32_t physicalHeight, int32_t requested,
                                bool reduce) {
  if (physicalWidth <= 0 || physicalHeight <= 0) return {};
  // Tested before the request so that reducing wins over it: 400 x 300 gives 1 / 2 even when 4 was
  // asked for.
  if (reduce && (physicalWidth < kFillWidth || physicalHeight < kFillHeight))
    return FitScale(physicalWidth, physicalHeight);
  if (requested >= kScaleLargestWhole && requested <= 8) {
    return {ChooseScreenScale(physicalWidth, physicalHeight, requested), 1};
  }
  if (physicalWidth <= kFillWidth || physicalHeight <= kFillHeight) return {};
  return FitScale(physicalWidth, physicalHeight);
}

}  // namespace fp
