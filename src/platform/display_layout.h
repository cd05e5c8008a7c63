#pragma once
// Where the saver draws on a desktop of one or more displays, and how much it enlarges the
// picture on big screens.
#include <cstdint>
#include <vector>

#include "platform/scaled_present.h"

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

// The enlargement asked for (--scale, the ScreenScale setting): fill, the largest whole factor,
// or a whole factor 1 to 8.
constexpr int32_t kScaleFill = -1;
constexpr int32_t kScaleLargestWhole = 0;
// No --scale given: the ScreenScale setting decides.
constexpr int32_t kScaleAsStored = -2;
// The size the scene is usually made for, which the fill fits into the screen.
constexpr int32_t kFillWidth = 800;
constexpr int32_t kFillHeight = 600;

// The factor the picture is shown at on a screen (or window) of physicalWidth x physicalHeight.
// kScaleFill: as large as 800 x 600 fits, any factor (the screen's height on wide screens:
// 1.8 on 1920 x 1080, 2.4 on 2560 x 1440, 3.6 on 3840 x 2160), never below 1; 0 and 1..8 the
// whole factors of ChooseScreenScale (anything else counts as kScaleFill). With `reduce`, a
// window smaller than 800 x 600 shows it whole, reduced to fit, whatever was asked for.
PresentScale ChoosePresentScale(int32_t physicalWidth, int32_t physicalHeight, int32_t requested,
                                bool reduce);

}  // namespace fp
