// Shapes and single pixels: rectangles, pixels, lines.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/row_ops.h"

namespace fp::gdi {

namespace {

// Pixels [left, right) of a monochrome row set (or cleared), a byte at a time.
void FillBits(std::uint8_t* row, int left, int right, bool set) {
  // Needs left < right. For [3, 13) first is 0 and last is 1, head is 0x1F (pixels 3 to 7) and
  // tail is 0xF8 (pixels 8 to 12).
  const int first = left >> 3, last = (right - 1) >> 3;
  const std::uint8_t head = std::uint8_t(0xFF >> (left & 7));
  const std::uint8_t tail = std::uint8_t(0xFF << (7 - ((right - 1) & 7)));
  auto apply = [&](int byte, std::uint8_t bits) {
    row[byte] = set ? std::uint8_t(row[byte] | bits) : std::uint8_t(row[byte] & ~bits);
  };
  // When both ends fall in one byte the masks must be combined; applied one after the other they
  // would also change pixels outside the range.
  if (first == last) {
    apply(first, head & tail);
    return;
  }
  apply(first, head);
  // The count is zero when the two end bytes are neighbours, and cannot be negative because the
  // single-byte case has returned.
  std::memset(row + first + 1, set ? 0xFF : 0x00, std::size_t(last - first - 1));
  apply(last, tail);
}

// Fills r (clipped) with the brush's pixels, like PATCOPY.
void FillWithBrush(DC& dc, const RECT& r, const BrushSource& brush) {
  Bitmap* target = dc.SelectedBitmap();
  ForEachClipped(dc, *target, r, [&](const RECT& piece) {
    if (target->IsMono() && brush.solid) {
      for (int y = piece.top; y < piece.bottom; ++y)
        FillBits(target->Row(y), piece.left, piece.right, (brush.value & 1) != 0);
      return;
    }
    if (!target->IsMono() && brush.solid) {
      // The pitch is in bytes, but the row step here counts pixels, hence the division.
      Rows().fill(target->Row32(piece.top) + piece.left,
                  target->Pitch() / std::ptrdiff_t(sizeof(Pixel)), brush.value,
                  piece.right - piece.left, piece.bottom - piece.top);
      return;
    }
    // Pattern pixels are looked up by the target's own x and y, not relative to r, so adjoining
    // fills continue the same tiling.
    for (int y = piece.top; y < piece.bottom; ++y) {
      if (target->IsMono()) {
        for (int x = piece.left; x < piece.right; ++x) target->Set(x, y, brush.At(x, y));
      } else {
        Pixel* row = target->Row32(y);
        for (int x = piece.left; x < piece.right; ++x) row[x] = brush.At(x, y);
      }
    }
  });
}

void FillSolid(DC& dc, const RECT& r, Pixel value) {
  BrushSource b;
  b.solid = true;
  b.value = value;
  FillWithBrush(dc, r, b);
}

// Also true when no picture is selected, which is what lets SetPixel and GetPixel use
// SelectedBitmap() afterwards without a test of their own.
bool Clipped(const DC& dc, int x, int y) {
  const Bitmap* target = dc.SelectedBitmap();
  if (target == nullptr || x < 0 || y < 0 || x >= target->Width() || y >= target->Height())
    return true;
  const Region* clip = dc.ClipRegion();
  if (clip == nullptr) return false;
  for (const RECT& c : clip->Rects()) {
    // The rectangles are sorted by top, so once one starts below y no later one can hold the
    // point.
    if (c.top > y) break;
    if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) return false;
  }
  return true;
}

}  // namespace

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  if (dc == nullptr || dc->SelectedBitmap() == nullptr) return FALSE;
  left = DeviceX(*dc, std::clamp(left, -kCoordLimit, kCoordLimit));
  right = DeviceX(*dc, std::clamp(right, -kCoordLimit, kCoordLimit));
  top = DeviceY(*dc, std::clamp(top, -kCoordLimit, kCoordLimit));
  bottom = DeviceY(*dc, std::clamp(bottom, -kCoordLimit, kCoordLimit));
  // The corners may come in either order; everything below relies on left <= right and top <=
  // bottom.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const Pen* pen = dc->SelectedPen();
  bool outline = pen != nullptr && pen->Style() != PS_NULL;
  if (!outline) {
    // Without an outline the figure is one pixel smaller in each direction, as on the real device.
    --right;
    --bottom;
  }
  // Without an outline, a figure one pixel wide or high has become empty by now: left 5, right 6
  // leaves [5, 5). That counts as success with nothing drawn.
  if (right <= left || bottom <= top) return TRUE;
  BrushSource brush;
  // The inside can be empty although the outline is not: left 10, right 12 gives [11, 11), and
  // only the edges are drawn.
  RECT inside =
      outline ? RECT{left + 1, top + 1, right - 1, bottom - 1} : RECT{left, top, right, bottom};
  if (!IsRectEmpty(&inside) && MakeBrushSource(*dc, dc->SelectedBrush(), &brush))
    FillWithBrush(*dc, inside, brush);
  if (outline) {
    Pixel v = dc->DrawValue(pen->Color());
    // The four edges overlap at the corners, which is harmless because each fill stores the same
    // value.
    FillSolid(*dc, RECT{left, top, right, top + 1}, v);
    FillSolid(*dc, RECT{left, bottom - 1, right, bottom}, v);
    FillSolid(*dc, RECT{left, top, left + 1, bottom}, v);
    FillSolid(*dc, RECT{right - 1, top, right, bottom}, v);
  }
  return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (dc == nullptr || rect == nullptr || brush == nullptr || dc->SelectedBitmap() == nullptr)
    return 0;
  BrushSource source;
  const RECT r{DeviceX(*dc, rect->left), DeviceY(*dc, rect->top), DeviceX(*dc, rect->right),
               DeviceY(*dc, rect->bottom)};
  // The answer is 1 even if no brush source could be made and nothing was painted.
  if (MakeBrushSource(*dc, brush, &source)) FillWithBrush(*dc, r, source);
  return 1;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  if (dc == nullptr) return CLR_INVALID;
  x = DeviceX(*dc, x);
  y = DeviceY(*dc, y);
  if (Clipped(*dc, x, y)) return CLR_INVALID;
  // DrawValue may map the colour to one the picture can hold, so the answer is built from the
  // stored value and can differ from the colour asked for.
  Pixel v = dc->DrawValue(color);
  dc->SelectedBitmap()->Set(x, y, v);
  if (dc->SelectedBitmap()->IsMono()) return v ? RGB(255, 255, 255) : RGB(0, 0, 0);
  return PixelToColor(v);
}

COLORREF GetPixel(HDC dc, int x, int y) {
  if (dc == nullptr) return CLR_INVALID;
  x = DeviceX(*dc, x);
  y = DeviceY(*dc, y);
  if (Clipped(*dc, x, y)) return CLR_INVALID;
  Pixel v = dc->SelectedBitmap()->Get(x, y);
  if (dc->SelectedBitmap()->IsMono()) return v ? RGB(255, 255, 255) : RGB(0, 0, 0);
  return PixelToColor(v);
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  if (dc == nullptr) return FALSE;
  if (previous != nullptr) *previous = dc->CurrentPosition();
  // Kept in the context's coordinates; LineTo adds the origin only when it draws.
  DcAccess::Position(*dc) = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  if (dc == nullptr || dc->SelectedBitmap() == nullptr) return FALSE;
  POINT from = dc->CurrentPosition();
  // The position moves before the pen and the length are looked at, so a line that draws nothing
  // still sets the start of the next one.
  DcAccess::Position(*dc) = POINT{x, y};
  const Pen* pen = dc->SelectedPen();
  if (pen == nullptr || pen->Style() == PS_NULL) return TRUE;
  Pixel v = dc->DrawValue(pen->Color());
  Bitmap* target = dc->SelectedBitmap();
  // Bresenham from the start point, stopping before the end point. Lines longer than any
  // picture could show are not walked.
  constexpr long long kLongest = 1 << 20;
  // Widened first, since the difference of two 32-bit coordinates may not fit in an int.
  if (std::llabs(static_cast<long long>(x) - from.x) > kLongest ||
      std::llabs(static_cast<long long>(y) - from.y) > kLongest)
    return TRUE;
  // The walk in picture coordinates.
  int x0 = DeviceX(*dc, from.x), y0 = DeviceY(*dc, from.y);
  x = DeviceX(*dc, x);
  y = DeviceY(*dc, y);
  // dy is held negative, so err starts as the difference of the two distances. From (0, 0) to (4,
  // 2): dx 4, dy -2, err 2, and the pixels set are (0, 0), (1, 1), (2, 1) and (3, 2).
  int dx = std::abs(x - x0), dy = -std::abs(y - y0);
  int stepX = x0 < x ? 1 : -1, stepY = y0 < y ? 1 : -1;
  int err = dx + dy;
  while (x0 != x || y0 != y) {
    // Tested for each pixel, so a line that leaves the clip and enters it again is drawn in both
    // places.
    if (!Clipped(*dc, x0, y0)) target->Set(x0, y0, v);
    // Taken once, before err changes, so both tests judge the same error; when both pass, the step
    // is diagonal.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += stepY;
    }
  }
  return TRUE;
}

}  // namespace fp::gdi
