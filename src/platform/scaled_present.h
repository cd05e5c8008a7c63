#pragma once
// The scaled presentation of big screens and of host windows smaller than the scene: the saver
// composes a picture of the window's size divided by a factor, and each frame only its dirty
// rectangles are scaled into the window's 32-bit surface (or piece by piece into memory that
// holds only the piece being sent).
//
// Whole factors enlarge every picture pixel to a sharp square block (the exact pixel look).
// Other factors use a sharp scaler: the picture is thought enlarged by the next whole factor with
// nearest neighbour, then filtered linearly down to the final size, so that pixels stay crisp and
// even, and only the one screen pixel that a picture pixel's edge crosses is a blend of the two.
// Factors below 1 filter down with a triangle as wide as a screen pixel, so that every picture
// pixel counts and nothing is skipped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace fp {

// A 32-bit picture in memory: rows of `width` pixels, `pitch` bytes apart. bits holds pixel
// (originX, originY); a picture whose origin is not (0, 0) has memory only for a part of itself
// from there (what is written into it must lie in that part).
struct PixelRows {
  uint8_t* bits = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
  int32_t originX = 0;
  int32_t originY = 0;
  uint8_t* At(int32_t x, int32_t y) const {
    return bits + static_cast<std::ptrdiff_t>(y - originY) * pitch +
           static_cast<std::ptrdiff_t>(x - originX) * 4;
  }
};

// How much the picture is scaled on the screen: by num / den (both at least 1).
struct PresentScale {
  int32_t num = 1;
  int32_t den = 1;
  bool Whole() const { return den == 1; }
  bool operator==(const PresentScale&) const = default;
};
// For messages and tests: "9/5".
std::string ToString(PresentScale scale);

// The picture's size for a window of physicalWidth x physicalHeight: whole factors divide
// (a part of a picture pixel at the right and bottom edges is not made), other factors round up,
// so that the picture covers the window. Never below 1 x 1.
void PictureSizeFor(int32_t physicalWidth, int32_t physicalHeight, PresentScale scale,
                    int32_t& width, int32_t& height);

// Enlarges `rect` of the source by `scale` into the target, whose pixel (x, y) shows source
// pixel (x / scale, y / scale). The rectangle is clipped to the source and, once enlarged, to
// the target. Answers the target rectangle written (empty when nothing was). A scale below 1
// counts as 1.
gdi::RECT EnlargeRect(const PixelRows& source, const PixelRows& target, int32_t scale,
                      gdi::RECT rect);
// The target rectangle that EnlargeRect writes for a source and target of these sizes.
gdi::RECT EnlargedRect(int32_t sourceWidth, int32_t sourceHeight, int32_t targetWidth,
                       int32_t targetHeight, int32_t scale, gdi::RECT rect);

// All rectangles; `shown` gets the target rectangles written, for the window system's update
// call (a vector the caller keeps, so a steady frame allocates nothing).
void EnlargeRects(const PixelRows& source, const PixelRows& target, int32_t scale,
                  const std::vector<gdi::RECT>& rects, std::vector<gdi::RECT>& shown);
std::vector<gdi::RECT> EnlargeRects(const PixelRows& source, const PixelRows& target, int32_t scale,
                                    const std::vector<gdi::RECT>& rects);

// The sharp scaler's row loops work in vector registers of 16 bytes (SSE2 on every x86-64) or
// 32 bytes (AVX2, chosen at start when the processor has it); both give the same pixels.
int ScalerVectorBytes();
// Chooses the width (16 or 32); answers false, changing nothing, when this processor or build
// lacks it. For tests and benches.
bool SetScalerVectorBytes(int bytes);

// The sharp scaler for one picture size, window size and factor; its tables are made once.
class SharpScaler {
 public:
  // Answers false (and scales nothing) for sizes below 1 or a factor below 1/64.
  bool Configure(int32_t sourceWidth, int32_t sourceHeight, int32_t targetWidth,
                 int32_t targetHeight, PresentScale scale);
  bool Matches(int32_t sourceWidth, int32_t sourceHeight, int32_t targetWidth, int32_t targetHeight,
               PresentScale scale) const;

  // Scales what `rect` of the source shows into the target: every target pixel whose value
  // depends on a pixel of the rectangle, and no other. The source and target must have the
  // configured sizes. Answers the target rectangle written (empty when nothing was).
  gdi::RECT ScaleRect(const PixelRows& source, const PixelRows& target, gdi::RECT rect);
  // The target rectangle that ScaleRect writes for `rect` (empty when not configured).
  gdi::RECT ScaledRect(gdi::RECT rect) const;
  // The rectangles as ScaleRects scales them: each continuing the one above it with the same
  // columns joined to it.
  static void JoinBands(const std::vector<gdi::RECT>& rects, std::vector<gdi::RECT>& joined);
  // All rectangles; `shown` gets the target rectangles written. A rectangle continuing the one
  // above it with the same columns (a region's bands) is scaled with it, so that the rows at
  // the seam are made once.
  void ScaleRects(const PixelRows& source, const PixelRows& target,
                  const std::vector<gdi::RECT>& rects, std::vector<gdi::RECT>& shown);

 private:
  // One axis: each target index reads `count` consecutive source indices from `first`, with
  // weights (of 256 in all) at `weight` in the weights table.
  struct Tap {
    int32_t first = 0;
    int32_t count = 0;
    int32_t weight = 0;
  };
  // Eight target indices for the vector loops: the two taps' weights as byte pairs (256 - w,
  // w) in the 16-bit lanes of the taps interleaved, low and high; the first source index, and
  // each index's two taps from there (one alone twice, weighing 128 each).
  struct alignas(32) VectorGroup {
    int16_t low[16];
    int16_t high[16];
    int32_t base;
    uint8_t lane[8];
    uint8_t second[8];
  };
  struct Axis {
    std::vector<Tap> taps;          // per target index
    std::vector<uint16_t> weights;  // the taps' weights, in order
    int32_t sourceSize = 0;
    // When no target index reads more than two source indices (always so when enlarging): per
    // target index the two, and the second's weight (0 for one alone), for a loop without turns.
    bool twoTaps = false;
    std::vector<int32_t> first;
    std::vector<int32_t> second;
    std::vector<uint16_t> secondWeight;
    // The vector loops take the target indices in eights from a multiple of 8 below vectorEnd;
    // each eight reads source indices within the eight from its base.
    std::vector<VectorGroup> groups;
    int32_t vectorEnd = 0;
    // Per source index, a target index that shows it alone (-1 when none does).
    std::vector<int32_t> home;
    // Per source index, how many target indices from its home show it alone.
    std::vector<int32_t> alone;
    // The target indices [from, to) that read the source indices [first, last).
    void TargetRange(int32_t first, int32_t last, int32_t& from, int32_t& to) const;
    bool Build(int32_t source, int32_t target, PresentScale scale);
  };
  // Row y of the source, scaled along x for the target columns [from, to), into `out`.
  void ScaleRow(const uint32_t* source, int32_t from, int32_t to, uint32_t* out) const;
  // The target rectangle [tLeft, tRight) x [tTop, tBottom), when both axes read two taps at most.
  void ScaleTwoTaps(const PixelRows& source, const PixelRows& target, int32_t tLeft, int32_t tTop,
                    int32_t tRight, int32_t tBottom);
  // Any taps.
  void ScaleAnyTaps(const PixelRows& source, const PixelRows& target, int32_t tLeft, int32_t tTop,
                    int32_t tRight, int32_t tBottom);

  Axis m_x;
  Axis m_y;
  std::vector<const uint32_t*> m_tapRows;
  int32_t m_sourceWidth = 0, m_sourceHeight = 0, m_targetWidth = 0, m_targetHeight = 0;
  PresentScale m_scale;
  bool m_ready = false;
  // Source rows scaled along x, kept while later target rows read them.
  std::vector<std::vector<uint32_t>> m_rows;
  std::vector<int32_t> m_rowOf;
  std::vector<gdi::RECT> m_joined;
};

}  // namespace fp
