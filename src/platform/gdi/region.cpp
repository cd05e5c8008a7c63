// Regions as banded disjoint rectangles, their algebra, polygon scan conversion, and the clip.
#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi_internal.h"

namespace fp::gdi {

namespace {

struct Span {
  LONG left, right;
};

// The spans of one band [top, bottom) of a banded list, starting the search at index i.
void BandSpans(const std::vector<RECT>& rects, std::size_t& i, LONG top, std::vector<Span>& out) {
  out.clear();
  while (i < rects.size() && rects[i].bottom <= top) ++i;
  for (std::size_t j = i; j < rects.size() && rects[j].top <= top; ++j) {
    if (rects[j].bottom > top) out.push_back({rects[j].left, rects[j].right});
  }
}

void CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, int mode,
                  std::vector<Span>& out) {
  out.clear();
  // Sweep over the x edges of both span lists.
  std::size_t ia = 0, ib = 0;
  std::vector<LONG> xs;
  xs.reserve((a.size() + b.size()) * 2);
  for (const Span& s : a) {
    xs.push_back(s.left);
    xs.push_back(s.right);
  }
  for (const Span& s : b) {
    xs.push_back(s.left);
    xs.push_back(s.right);
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
    LONG x0 = xs[k], x1 = xs[k + 1];
    while (ia < a.size() && a[ia].right <= x0) ++ia;
    while (ib < b.size() && b[ib].right <= x0) ++ib;
    bool inA = ia < a.size() && a[ia].left <= x0;
    bool inB = ib < b.size() && b[ib].left <= x0;
    bool in = false;
    switch (mode) {
      case RGN_AND:
        in = inA && inB;
        break;
      case RGN_OR:
        in = inA || inB;
        break;
      case RGN_XOR:
        in = inA != inB;
        break;
      case RGN_DIFF:
        in = inA && !inB;
        break;
      default:
        in = inA;
        break;
    }
    if (!in) continue;
    if (!out.empty() && out.back().right == x0) {
      out.back().right = x1;
    } else {
      out.push_back({x0, x1});
    }
  }
}

// Appends a band, merging it with the previous band when that one ends here with equal spans.
void AppendBand(std::vector<RECT>& rects, std::size_t& lastBandStart, LONG top, LONG bottom,
                const std::vector<Span>& spans) {
  if (spans.empty()) return;
  if (lastBandStart < rects.size() && rects[lastBandStart].bottom == top &&
      rects.size() - lastBandStart == spans.size()) {
    bool same = true;
    for (std::size_t k = 0; k < spans.size() && same; ++k) {
      same = rects[lastBandStart + k].left == spans[k].left &&
             rects[lastBandStart + k].right == spans[k].right;
    }
    if (same) {
      for (std::size_t k = lastBandStart; k < rects.size(); ++k) rects[k].bottom = bottom;
      return;
    }
  }
  lastBandStart = rects.size();
  for (const Span& s : spans) rects.push_back(RECT{s.left, top, s.right, bottom});
}

std::vector<RECT> Combine(const std::vector<RECT>& a, const std::vector<RECT>& b, int mode) {
  std::vector<LONG> ys;
  ys.reserve((a.size() + b.size()) * 2);
  for (const RECT& r : a) {
    ys.push_back(r.top);
    ys.push_back(r.bottom);
  }
  for (const RECT& r : b) {
    ys.push_back(r.top);
    ys.push_back(r.bottom);
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::vector<RECT> out;
  std::size_t lastBand = 0;
  std::size_t ia = 0, ib = 0;
  std::vector<Span> sa, sb, sc;
  for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
    BandSpans(a, ia, ys[k], sa);
    BandSpans(b, ib, ys[k], sb);
    if (sa.empty() && sb.empty()) continue;
    CombineSpans(sa, sb, mode, sc);
    AppendBand(out, lastBand, ys[k], ys[k + 1], sc);
  }
  return out;
}

Device& FaultDevice() { return DefaultDevice(); }

}  // namespace

void Region::Assign(std::vector<RECT> banded) {
  m_rects = std::move(banded);
  m_box = RECT{};
  for (const RECT& r : m_rects) UnionRect(&m_box, &m_box, &r);
}

int Region::Type() const {
  return m_rects.empty() ? NULLREGION : m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  if (FaultDevice().Faults().ShouldFail(FaultKind::RegionCreate)) return nullptr;
  Region* r = new Region();
  SetRectRgn(r, left, top, right, bottom);
  return r;
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (rect == nullptr) return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
  if (rgn == nullptr) return FALSE;
  // Like the original, the corners may come in either order.
  RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right),
         std::max(top, bottom)};
  std::vector<RECT> rects;
  if (!IsRectEmpty(&r)) rects.push_back(r);
  rgn->Assign(std::move(rects));
  return TRUE;
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (points == nullptr || count < 0) return nullptr;
  if (fillMode != ALTERNATE && fillMode != WINDING) return nullptr;
  if (FaultDevice().Faults().ShouldFail(FaultKind::RegionCreate)) return nullptr;
  Region* region = new Region();
  if (count < 3) return region;
  LONG minY = points[0].y, maxY = points[0].y;
  for (int i = 1; i < count; ++i) {
    minY = std::min(minY, points[i].y);
    maxY = std::max(maxY, points[i].y);
  }
  // Rows beyond any picture are not scanned (coordinates are bounded like the real device's).
  constexpr LONG kLimit = 1 << 16;
  minY = std::clamp(minY, -kLimit, kLimit);
  maxY = std::clamp(maxY, -kLimit, kLimit);
  struct Crossing {
    double x;
    int dir;
  };
  std::vector<Crossing> crossings;
  std::vector<RECT> rects;
  std::size_t lastBand = 0;
  std::vector<Span> spans;
  for (LONG y = minY; y < maxY; ++y) {
    double yc = y + 0.5;
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      const POINT& p0 = points[i];
      const POINT& p1 = points[(i + 1) % count];
      if (p0.y == p1.y) continue;
      double y0 = p0.y, y1 = p1.y;
      bool down = y1 > y0;
      double lo = down ? y0 : y1, hi = down ? y1 : y0;
      if (yc < lo || yc >= hi) continue;
      double x = p0.x + (yc - y0) * double(p1.x - p0.x) / (y1 - y0);
      crossings.push_back({x, down ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    spans.clear();
    bool inside = false;
    int winding = 0;
    double startX = 0;
    for (const Crossing& c : crossings) {
      bool was = inside;
      winding += c.dir;
      inside = fillMode == ALTERNATE ? !inside : winding != 0;
      if (!was && inside) {
        startX = c.x;
      } else if (was && !inside) {
        // Pixels whose centres x + 0.5 lie in [startX, c.x).
        LONG left = static_cast<LONG>(std::clamp(std::ceil(startX - 0.5), -1e9, 1e9));
        LONG right = static_cast<LONG>(std::clamp(std::ceil(c.x - 0.5), -1e9, 1e9));
        if (right <= left) continue;
        if (!spans.empty() && spans.back().right >= left) {
          spans.back().right = std::max(spans.back().right, right);
        } else {
          spans.push_back({left, right});
        }
      }
    }
    AppendBand(rects, lastBand, y, y + 1, spans);
  }
  region->Assign(std::move(rects));
  return region;
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  if (dst == nullptr || a == nullptr) return ERROR;
  if (mode < RGN_AND || mode > RGN_COPY) return ERROR;
  if (mode != RGN_COPY && b == nullptr) return ERROR;
  if (FaultDevice().Faults().ShouldFail(FaultKind::RegionCombine)) return ERROR;
  if (mode == RGN_COPY) {
    if (dst != a) dst->Assign(a->Rects());
  } else {
    dst->Assign(Combine(a->Rects(), b->Rects(), mode));
  }
  return dst->Type();
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
  if (rgn == nullptr) return ERROR;
  std::vector<RECT> rects = rgn->Rects();
  for (RECT& r : rects) OffsetRect(&r, dx, dy);
  rgn->Assign(std::move(rects));
  return rgn->Type();
}

int GetRgnBox(HRGN rgn, RECT* box) {
  if (rgn == nullptr || box == nullptr) return ERROR;
  *box = rgn->Box();
  return rgn->Type();
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
  if (rgn == nullptr || rect == nullptr) return FALSE;
  RECT r{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
         std::max(rect->left, rect->right), std::max(rect->top, rect->bottom)};
  RECT box = rgn->Box(), tmp;
  if (!IntersectRect(&tmp, &box, &r)) return FALSE;
  for (const RECT& c : rgn->Rects()) {
    if (c.top >= r.bottom) break;
    if (IntersectRect(&tmp, &c, &r)) return TRUE;
  }
  return FALSE;
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  if (rgn == nullptr) return FALSE;
  for (const RECT& c : rgn->Rects()) {
    if (c.top > y) break;
    if (PtInRect(&c, POINT{x, y})) return TRUE;
  }
  return FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
  if (a == nullptr || b == nullptr) return ERROR;
  return a->Rects().size() == b->Rects().size() &&
                 std::equal(a->Rects().begin(), a->Rects().end(), b->Rects().begin())
             ? TRUE
             : FALSE;
}

const std::vector<RECT>& RegionRects(HRGN rgn) {
  static const std::vector<RECT> none;
  return rgn == nullptr ? none : rgn->Rects();
}

int SelectClipRgn(HDC dc, HRGN rgn) {
  if (dc == nullptr) return ERROR;
  if (dc->GetDevice().Faults().ShouldFail(FaultKind::ClipSelect)) return ERROR;
  if (rgn == nullptr) {
    DcAccess::SetClip(*dc, nullptr);
    return SIMPLEREGION;
  }
  Region* copy = new Region();
  copy->Assign(rgn->Rects());
  DcAccess::SetClip(*dc, copy);
  return copy->Type();
}

int GetClipRgn(HDC dc, HRGN rgn) {
  if (dc == nullptr || rgn == nullptr) return -1;
  if (dc->ClipRegion() == nullptr) return 0;
  rgn->Assign(dc->ClipRegion()->Rects());
  return 1;
}

}  // namespace fp::gdi
