#include "gfx/frame_cover.h"

#include <algorithm>
#include <cstdint>

namespace fp {

namespace {

// Widest mask whose solid rectangle is looked for (in bytes of a row, eight pixels each); a
// wider frame gets none, so that the search needs no storage of its own.
constexpr int kMaxSolidColumns = 512;

// The bits of byte column c of a w pixels wide monochrome row that lie inside the picture.
uint8_t ValidBits(int c, int w) {
  const int left = w - 8 * c;
  return left >= 8 ? 0xFF : static_cast<uint8_t>(0xFF << (8 - left));
}

// First and last x of a row where the frame can change the target: the mask is clear, or the
// image is not black. first > last for a row that changes nothing.
void LiveSpan(const uint8_t* mask, const gdi::Pixel* image, int w, int& first, int& last) {
  const int columns = (w + 7) / 8;
  first = w;
  last = -1;
  for (int c = 0; c < columns; ++c) {
    const unsigned clear = ~unsigned(mask[c]) & ValidBits(c, w);
    if (clear != 0) {
      int bit = 0;
      while (!(clear & (0x80u >> bit))) ++bit;
      first = 8 * c + bit;
      break;
    }
  }
  for (int c = columns - 1; c >= 0 && first < w; --c) {
    const unsigned clear = ~unsigned(mask[c]) & ValidBits(c, w);
    if (clear != 0) {
      int bit = 7;
      while (!(clear & (0x80u >> bit))) --bit;
      last = 8 * c + bit;
      break;
    }
  }
  // Where the mask is set the image ORs in whatever is not black.
  for (int x = 0; x < std::min(first, w); ++x)
    if (image[x] != 0) {
      first = x;
      break;
    }
  for (int x = w - 1; x > last && x >= first; --x)
    if (image[x] != 0) {
      last = x;
      break;
    }
}

// The largest rectangle of whole byte columns (the last one as wide as the picture leaves it)
// where the mask is clear, by the rising-heights method row after row.
gdi::RECT SolidRect(const gdi::Bitmap& mask, int w, int h) {
  const int columns = (w + 7) / 8;
  gdi::RECT best{};
  if (columns > kMaxSolidColumns) return best;
  int heights[kMaxSolidColumns] = {};
  int stack[kMaxSolidColumns + 1];
  long bestArea = 0;
  auto colLeft = [](int c) { return 8 * c; };
  auto colRight = [w](int c) { return std::min(8 * c + 8, w); };
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = mask.Row(y);
    for (int c = 0; c < columns; ++c)
      heights[c] = (row[c] & ValidBits(c, w)) == 0 ? heights[c] + 1 : 0;
    int top = 0;
    for (int c = 0; c <= columns; ++c) {
      const int current = c < columns ? heights[c] : 0;
      while (top > 0 && heights[stack[top - 1]] >= current) {
        const int height = heights[stack[--top]];
        const int left = top > 0 ? stack[top - 1] + 1 : 0;
        const long area = long(height) * (colRight(c - 1) - colLeft(left));
        if (height > 0 && area > bestArea) {
          bestArea = area;
          best = {colLeft(left), y + 1 - height, colRight(c - 1), y + 1};
        }
      }
      stack[top++] = c;
    }
  }
  return best;
}

// Whether row y of the mask is clear across the whole frame.
bool RowSolid(const gdi::Bitmap& mask, int y, int w) {
  const uint8_t* row = mask.Row(y);
  const int columns = (w + 7) / 8;
  for (int c = 0; c < columns; ++c)
    if ((row[c] & ValidBits(c, w)) != 0) return false;
  return true;
}

// How many pixels at the start (fromLeft) or the end of the row the mask is clear for.
int SolidRun(const uint8_t* row, int w, bool fromLeft) {
  int n = 0;
  for (int i = 0; i < w; ++i) {
    const int x = fromLeft ? i : w - 1 - i;
    if (row[x >> 3] & (0x80u >> (x & 7))) break;
    ++n;
  }
  return n;
}

// The strips along the edges where the mask is clear from side to side: rows at the top and the
// bottom, columns at the left and the right.
void EdgeStrips(const gdi::Bitmap& mask, int w, int h, gdi::RECT* out) {
  int top = 0;
  while (top < h && RowSolid(mask, top, w)) ++top;
  int bottom = 0;
  while (bottom < h - top && RowSolid(mask, h - 1 - bottom, w)) ++bottom;
  int left = w, right = w;
  for (int y = 0; y < h && (left > 0 || right > 0); ++y) {
    const uint8_t* row = mask.Row(y);
    if (left > 0) left = std::min(left, SolidRun(row, left, true));
    if (right > 0) {
      // The run at the end, looked for only as far as the narrowest run so far.
      int n = 0;
      for (int x = w - 1; x >= w - right && !(row[x >> 3] & (0x80u >> (x & 7))); --x) ++n;
      right = n;
    }
  }
  out[0] = top > 0 ? gdi::RECT{0, 0, w, top} : gdi::RECT{};
  out[1] = bottom > 0 ? gdi::RECT{0, h - bottom, w, h} : gdi::RECT{};
  out[2] = left > 0 ? gdi::RECT{0, 0, left, h} : gdi::RECT{};
  out[3] = right > 0 ? gdi::RECT{w - right, 0, w, h} : gdi::RECT{};
}

void FindCover(const gdi::Bitmap& image, const gdi::Bitmap* mask, int w, int h, FrameCover& out) {
  for (gdi::RECT& r : out.solid) r = gdi::RECT{};
  if (mask == nullptr) {
    out.live = out.solid[0] = gdi::RECT{0, 0, w, h};
    return;
  }
  gdi::RECT live{w, h, 0, 0};
  for (int y = 0; y < h; ++y) {
    int first = 0, last = 0;
    LiveSpan(mask->Row(y), image.Row32(y), w, first, last);
    if (first > last) continue;
    live.left = std::min<gdi::LONG>(live.left, first);
    live.right = std::max<gdi::LONG>(live.right, last + 1);
    live.top = std::min<gdi::LONG>(live.top, y);
    live.bottom = y + 1;
  }
  out.live = live.left < live.right ? live : gdi::RECT{};
  out.solid[0] = SolidRect(*mask, w, h);
  EdgeStrips(*mask, w, h, out.solid + 1);
}

// Whether the frame's pictures are as large as the frame, a colour image and a monochrome mask.
bool Sized(const SpriteFrame& f) {
  const gdi::Bitmap* image = f.image;
  const gdi::Bitmap* mask = f.mask;
  const int w = f.width;
  const int h = f.height;
  return w > 0 && h > 0 && image != nullptr && image->Width() == w && image->Height() == h &&
         !image->IsMono() &&
         (mask == nullptr || (mask->Width() == w && mask->Height() == h && mask->IsMono()));
}

void Keep(SpriteFrame& f) {
  f.coverImage = f.image;
  f.coverMask = f.mask;
  f.coverKnown = true;
}

}  // namespace

const FrameCover* FrameCoverOf(SpriteFrame& f) {
  if (f.image == nullptr) return nullptr;
  if (f.coverKnown && f.coverImage == f.image && f.coverMask == f.mask) return &f.cover;
  if (f.Redrawn() || !Sized(f)) return nullptr;
  FindCover(*f.image, f.mask, f.width, f.height, f.cover);
  Keep(f);
  return &f.cover;
}

void CoverRedrawnFrame(SpriteFrame& f) {
  f.coverKnown = false;
  if (!Sized(f) || f.mask == nullptr) return;
  const int w = f.width;
  const int h = f.height;
  const int columns = (w + 7) / 8;
  gdi::RECT live{w, h, 0, 0};
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = f.mask->Row(y);
    int first = -1, last = -1;
    for (int c = 0; c < columns; ++c)
      if ((~unsigned(row[c]) & ValidBits(c, w)) != 0) {
        if (first < 0) first = c;
        last = c;
      }
    if (first < 0) continue;
    live.left = std::min<gdi::LONG>(live.left, 8 * first);
    live.right = std::max<gdi::LONG>(live.right, std::min(8 * last + 8, w));
    live.top = std::min<gdi::LONG>(live.top, y);
    live.bottom = y + 1;
  }
  f.cover.live = live.left < live.right ? live : gdi::RECT{};
  for (gdi::RECT& r : f.cover.solid) r = gdi::RECT{};
  Keep(f);
}

}  // namespace fp
