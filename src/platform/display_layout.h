#pragma once
// Where the saver draws on a desktop of one or more displays, and how much it enlarges the
// picture on big screens.
#include <cstdint>
#include <vector>

namespace fp {

struct DisplayRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const DisplayRect&) const = default;
};

struct DisplayLayout {
  DisplayRect scene;                 // the display that plays the scene (desktop coordinates)
  std::vector<DisplayRect> blanked;  // every other display, filled with the border colour
  DisplayRect bounds;                // the union of all displays (the saver's window)
};

// The scene plays on the primary display; the others are blanked. An out-of-range primary index
// counts as the first display. No displays gives an empty layout.
DisplayLayout LayoutDisplays(const std::vector<DisplayRect>& displays, int primaryIndex);

// The enlargement factor: `requested` 1..8 is taken as it is (but never so large that the saver's
// screen would be empty); 0 picks the largest factor that keeps the saver's screen at least
// 800 x 600, or 1 when even that does not fit.
int32_t ChooseScreenScale(int32_t physicalWidth, int32_t physicalHeight, int32_t requested);

}  // namespace fp
