#pragma once
// The enlarged presentation of big screens: the saver composes a picture of the physical screen
// divided by a whole factor, and each frame only its dirty rectangles are enlarged by that factor
// into the window's 32-bit surface, every picture pixel a sharp square block.
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"

namespace fp {

// A 32-bit picture in memory: rows of `width` pixels, `pitch` bytes apart.
struct PixelRows {
  uint8_t* bits = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
};

// Enlarges `rect` of the source by `scale` into the target, whose pixel (x, y) shows source
// pixel (x / scale, y / scale). The rectangle is clipped to the source and, once enlarged, to
// the target. Answers the target rectangle written (empty when nothing was). A scale below 1
// counts as 1.
gdi::RECT EnlargeRect(const PixelRows& source, const PixelRows& target, int32_t scale, gdi::RECT rect);

// All rectangles; answers the target rectangles written, for the window system's update call.
std::vector<gdi::RECT> EnlargeRects(const PixelRows& source, const PixelRows& target, int32_t scale,
                                    const std::vector<gdi::RECT>& rects);

}  // namespace fp
