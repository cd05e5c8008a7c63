// Rectangles of the drawing layer.
#include <algorithm>

#include "platform/gdi/gdi.h"

namespace fp::gdi {

// Right and bottom are exclusive, so equal edges already mean no pixels. A null pointer and
// reversed edges count as empty too.
BOOL IsRectEmpty(const RECT* r) {
  return (r == nullptr || r->right <= r->left || r->bottom <= r->top) ? TRUE : FALSE;
}
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  if (out == nullptr || a == nullptr || b == nullptr) return FALSE;
  // Built in a local, so out may be the same rectangle as a or b.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (r.right <= r.left || r.bottom <= r.top) {
    *out = RECT{};
    return FALSE;
  }
  *out = r;
  return TRUE;
}
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
  if (out == nullptr || a == nullptr || b == nullptr) return FALSE;
  bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
  if (ea && eb) {
    *out = RECT{};
    return FALSE;
  }
  // An empty side must not stretch the result: RECT{} united with {5,5,9,9} gives {5,5,9,9}, not
  // {0,0,9,9}. Region::Assign depends on this when it grows its box from RECT{}.
  if (ea) {
    *out = *b;
  } else if (eb) {
    *out = *a;
  } else {
    *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
  }
  return TRUE;
}
BOOL OffsetRect(RECT* r, int dx, int dy) {
  if (r == nullptr) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}
// Half-open: a point at x == right or y == bottom is outside.
BOOL PtInRect(const RECT* r, POINT p) {
  return (r != nullptr && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom)
             ? TRUE
             : FALSE;
}

}  // namespace fp::gdi
