// Regions as banded disjoint rectangles, their algebra, polygon scan conversion, and the clip.
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/gdi/gdi_internal.h"

namespace fp::gdi {

namespace {

struct Span {
  LONG left, right;
};

// The spans of one band [top, bottom) of a banded list, starting the search at index i.
void BandSpans(const std::vector<RECT>& rects, std::size_t& i, LONG top, std::vector<Span>& out) {
  // The index i only moves forward, so calls on one list must come with ascending tops. Combine
  // keeps one index for each list across its whole sweep, which spares a search from the start for
  // each strip.
  out.clear();
  while (i < rects.size() && rects[i].bottom <= top) ++i;
  for (std::size_t j = i; j < rects.size() && rects[j].top <= top; ++j) {
    if (rects[j].bottom > top) out.push_back({rects[j].left, rects[j].right});
  }
}

// Both lists are sorted and disjoint: the sweep takes the next x edge of either list in turn.
void CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, int mode,
                  std::vector<Span>& out) {
  out.clear();
  // Decides from being inside a and inside b whether the stretch up to the next edge belongs to
  // the result.
  auto include = [mode](bool inA, bool inB) {
    switch (mode) {
      case RGN_AND:
        return inA && inB;
      case RGN_OR:
        return inA || inB;
      case RGN_XOR:
        return inA != inB;
      case RGN_DIFF:
        return inA && !inB;
      default:
        return inA;
    }
  };
  // Edge k of a list: left of span k / 2 when k is even, its right when odd.
  auto edge = [](const std::vector<Span>& v, std::size_t k) {
    return (k & 1) ? v[k >> 1].right : v[k >> 1].left;
  };
  // Each span gives two edges. For a = [0,10), b = [5,15) and RGN_XOR the sweep stops at 0, 5, 10
  // and 15; it keeps [0,5) and [10,15) and drops [5,10), where both lists are inside.
  const std::size_t na = a.size() * 2, nb = b.size() * 2;
  std::size_t ka = 0, kb = 0;
  bool inA = false, inB = false;
  while (ka < na || kb < nb) {
    // The smaller pending edge. All edges at this x are then consumed from both lists before
    // anything is emitted, so touching or coinciding edges never give an empty span.
    const LONG x =
        (kb >= nb || (ka < na && edge(a, ka) <= edge(b, kb))) ? edge(a, ka) : edge(b, kb);
    while (ka < na && edge(a, ka) == x) inA = (ka++ & 1) == 0;
    while (kb < nb && edge(b, kb) == x) inB = (kb++ & 1) == 0;
    // After the last edge both lists are outside, so nothing is left to emit.
    if (ka >= na && kb >= nb) break;
    const LONG next =
        (kb >= nb || (ka < na && edge(a, ka) <= edge(b, kb))) ? edge(a, ka) : edge(b, kb);
    if (!include(inA, inB)) continue;
    // Joins pieces that touch: [0,5) or [5,9) becomes the single span [0,9). EqualRgn compares
    // lists literally, so one shape should not end up split in different ways.
    if (!out.empty() && out.back().right == x) {
      out.back().right = next;
    } else {
      out.push_back({x, next});
    }
  }
}

// The spans of one list when the other has none in the band, as CombineSpans gives them for
// a mode that keeps them: empty spans dropped, spans that touch joined.
void CopySpans(const std::vector<Span>& a, std::vector<Span>& out) {
  out.clear();
  for (const Span& s : a) {
    if (s.right <= s.left) continue;
    if (!out.empty() && out.back().right == s.left) {
      out.back().right = s.right;
    } else {
      out.push_back(s);
    }
  }
}

// The tops and bottoms of a banded list's bands, top to bottom, each once.
void BandEdges(const std::vector<RECT>& rects, std::vector<LONG>& out) {
  out.clear();
  for (std::size_t k = 0; k < rects.size(); ++k) {
    if (k > 0 && rects[k].top == rects[k - 1].top) continue;
    if (out.empty() || out.back() != rects[k].top) out.push_back(rects[k].top);
    out.push_back(rects[k].bottom);
  }
}

// The box of a list of rectangles: the smallest rectangle holding every one not empty.
RECT BoxOf(const std::vector<RECT>& rects) {
  RECT box{};
  bool any = false;
  for (const RECT& r : rects) {
    if (r.right <= r.left || r.bottom <= r.top) continue;
    if (!any) {
      box = r;
      any = true;
    } else {
      box.left = std::min(box.left, r.left);
      box.top = std::min(box.top, r.top);
      box.right = std::max(box.right, r.right);
      box.bottom = std::max(box.bottom, r.bottom);
    }
  }
  return box;
}

// Appends a band, merging it with the previous band when that one ends here with equal spans.
void AppendBand(std::vector<RECT>& rects, std::size_t& lastBandStart, LONG top, LONG bottom,
                const std::vector<Span>& spans) {
  // A strip without spans leaves a gap; the next band then fails the bottom == top test below and
  // starts afresh.
  if (spans.empty()) return;
  if (lastBandStart < rects.size() && rects[lastBandStart].bottom == top &&
      rects.size() - lastBandStart == spans.size()) {
    bool same = true;
    for (std::size_t k = 0; k < spans.size() && same; ++k) {
      same = rects[lastBandStart + k].left == spans[k].left &&
             rects[lastBandStart + k].right == spans[k].right;
    }
    // Growing the old band downwards keeps the list short: rows [0,1) and [1,2), both with span
    // [3,8), become the one rectangle {3,0,8,2}.
    if (same) {
      for (std::size_t k = lastBandStart; k < rects.size(); ++k) rects[k].bottom = bottom;
      return;
    }
  }
  lastBandStart = rects.size();
  for (const Span& s : spans) rects.push_back(RECT{s.left, top, s.right, bottom});
}

// Working lists of the region algebra, reused from one call to the next (everything draws on
// one thread), so that combining allocates nothing once they have grown.
struct RegionScratch {
  std::vector<LONG> ys, ya, yb;
  std::vector<Span> sa, sb, sc;
  std::vector<RECT> out;
  // Made once per thread with room for the clips of a busy frame (a few kilobytes).
  RegionScratch() {
    ys.reserve(1024);
    ya.reserve(512);
    yb.reserve(512);
    sa.reserve(256);
    sb.reserve(256);
    sc.reserve(256);
    out.reserve(512);
  }
};
// One set of lists for each thread. Whatever Combine leaves here lasts only until the next Combine
// on that thread.
RegionScratch& Scratch() {
  thread_local RegionScratch scratch;
  return scratch;
}

// a (mode) b into the scratch's out list.
const std::vector<RECT>& Combine(const std::vector<RECT>& a, const std::vector<RECT>& b, int mode) {
  RegionScratch& w = Scratch();
  // Every band edge of either list, in order: the bands of each are in order already.
  BandEdges(a, w.ya);
  BandEdges(b, w.yb);
  std::vector<LONG>& ys = w.ys;
  ys.resize(w.ya.size() + w.yb.size());
  ys.erase(std::set_union(w.ya.begin(), w.ya.end(), w.yb.begin(), w.yb.end(), ys.begin()),
           ys.end());
  // A band with spans of one list alone keeps them (joined where they touch) in every mode
  // but AND, and for DIFF only when they are the first list's.
  const bool keepA = mode != RGN_AND, keepB = mode == RGN_OR || mode == RGN_XOR;
  std::vector<RECT>& out = w.out;
  out.clear();
  std::size_t lastBand = 0;
  std::size_t ia = 0, ib = 0;
  for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
    BandSpans(a, ia, ys[k], w.sa);
    BandSpans(b, ib, ys[k], w.sb);
    if (w.sa.empty() && w.sb.empty()) continue;
    if (w.sb.empty()) {
      if (!keepA) continue;
      CopySpans(w.sa, w.sc);
    } else if (w.sa.empty()) {
      if (!keepB) continue;
      CopySpans(w.sb, w.sc);
    } else {
      CombineSpans(w.sa, w.sb, mode, w.sc);
    }
    AppendBand(out, lastBand, ys[k], ys[k + 1], w.sc);
  }
  return out;
}

// Regions deleted or given up as a context's clip, kept with their storage for the next region
// made (a frame makes, combines, selects and deletes a few dozen); a bounded number is kept.
constexpr std::size_t kSpareClips = 64;
// Space for the full number is reserved at once, so giving a region back does not grow the list.
std::vector<std::unique_ptr<Region>>& SpareClips() {
  thread_local std::vector<std::unique_ptr<Region>> spares = [] {
    std::vector<std::unique_ptr<Region>> v;
    v.reserve(kSpareClips);
    return v;
  }();
  return spares;
}

// Creating and combining regions involves no context, so their fault checks ask the default
// device; SelectClipRgn asks the context's own.
Device& FaultDevice() { return DefaultDevice(); }

// A region from the spares, or a new one.
Region* NewRegion() {
  // A spare still carries the rectangles and box of its former use. Callers must assign new
  // contents before handing it out or reading it.
  std::vector<std::unique_ptr<Region>>& spares = SpareClips();
  if (spares.empty()) return new Region();
  Region* r = spares.back().release();
  spares.pop_back();
  return r;
}

}  // namespace

void Region::Assign(std::vector<RECT> banded) {
  m_rects = std::move(banded);
  m_box = BoxOf(m_rects);
}

// An empty rectangle gives a region without rectangles and a zero box, whatever the coordinates
// were. Clearing the list keeps its storage for reuse.
void Region::AssignRect(const RECT& r) {
  m_rects.clear();
  if (!IsRectEmpty(&r)) m_rects.push_back(r);
  m_box = m_rects.empty() ? RECT{} : r;
}

void Region::Offset(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  for (RECT& r : m_rects) OffsetRect(&r, dx, dy);
  // An empty region keeps its zero box instead of a displaced one.
  if (!m_rects.empty()) OffsetRect(&m_box, dx, dy);
}

void Region::AssignCopy(const std::vector<RECT>& banded) {
  // Room to spare when the list grows: a region taken from the spares serves another clip each
  // frame, and growing by exactly what one frame needs would allocate again on the next.
  ReserveRoom(m_rects, banded.size(), 128);
  if (&banded != &m_rects) m_rects.assign(banded.begin(), banded.end());
  m_box = BoxOf(m_rects);
}

int Region::Type() const {
  return m_rects.empty() ? NULLREGION : m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  if (FaultDevice().Faults().ShouldFail(FaultKind::RegionCreate)) return nullptr;
  // Taken only after the fault check, so a simulated failure costs no region. SetRectRgn then
  // overwrites whatever the spare held.
  Region* r = NewRegion();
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
  rgn->AssignRect(r);
  return TRUE;
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (points == nullptr || count < 0) return nullptr;
  if (fillMode != ALTERNATE && fillMode != WINDING) return nullptr;
  if (FaultDevice().Faults().ShouldFail(FaultKind::RegionCreate)) return nullptr;
  Region* region = NewRegion();
  region->AssignRect(RECT{});
  // Too few points for an area is not an error: the caller gets a valid empty region, while null
  // is kept for bad arguments and failed creation.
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
    // Rows are sampled at the height of their pixel centres. With integer vertices, yc never falls
    // exactly on a vertex.
    double yc = y + 0.5;
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      const POINT& p0 = points[i];
      const POINT& p1 = points[(i + 1) % count];
      // A horizontal edge crosses no sample line and would make the division below divide by zero.
      if (p0.y == p1.y) continue;
      double y0 = p0.y, y1 = p1.y;
      bool down = y1 > y0;
      double lo = down ? y0 : y1, hi = down ? y1 : y0;
      if (yc < lo || yc >= hi) continue;
      // For the triangle (0,0), (10,10), (0,10), row 2 has yc = 2.5 and crossings at x = 0 and x =
      // 2.5. Rounding by centres below gives the span [0,2).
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
      // ALTERNATE flips at each crossing. WINDING stays inside until the upward and downward edges
      // passed so far cancel out, so overlapping loops of one direction stay filled.
      inside = fillMode == ALTERNATE ? !inside : winding != 0;
      if (!was && inside) {
        startX = c.x;
      } else if (was && !inside) {
        // Pixels whose centres x + 0.5 lie in [startX, c.x).
        LONG left = static_cast<LONG>(std::clamp(std::ceil(startX - 0.5), -1e9, 1e9));
        // The clamp comes before the cast because converting a double outside LONG's range is
        // undefined.
        LONG right = static_cast<LONG>(std::clamp(std::ceil(c.x - 0.5), -1e9, 1e9));
        // A sliver that covers no pixel centre yields nothing.
        if (right <= left) continue;
        // Spans that meet after rounding are joined, which keeps them disjoint as AppendBand's
        // result requires.
        if (!spans.empty() && spans.back().right >= left) {
          spans.back().right = std::max(spans.back().right, right);
        } else {
          spans.push_back({left, right});
        }
      }
    }
    // Each row is offered as a band of height one; equal neighbouring rows merge, so an upright
    // rectangle ends as a single entry.
    AppendBand(rects, lastBand, y, y + 1, spans);
  }
  region->Assign(std::move(rects));
  return region;
}

// Takes ownership: r must not be used afterwards. When the spares are full, the local owner
// deletes it on return.
void RecycleRegion(Region* r) {
  std::vector<std::unique_ptr<Region>>& spares = SpareClips();
  std::unique_ptr<Region> owned(r);
  if (spares.size() < kSpareClips) spares.push_back(std::move(owned));
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  if (dst == nullptr || a == nullptr) return ERROR;
  if (mode < RGN_AND || mode > RGN_COPY) return ERROR;
  // Only RGN_COPY does without the second source.
  if (mode != RGN_COPY && b == nullptr) return ERROR;
  if (FaultDevice().Faults().ShouldFail(FaultKind::RegionCombine)) return ERROR;
  if (mode == RGN_COPY) {
    dst->AssignCopy(a->Rects());
  } else {
    // Copying out of the scratch list keeps dst's own storage and leaves the scratch ready for the
    // next call.
    dst->AssignCopy(Combine(a->Rects(), b->Rects(), mode));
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
  RECT tmp;
  if (!CutRect(rgn->Box(), r, tmp)) return FALSE;
  const std::vector<RECT>& rects = rgn->Rects();
  for (auto c = FirstBelow(rects, r.top); c != rects.end() && c->top < r.bottom; ++c) {
    if (CutRect(*c, r, tmp)) return TRUE;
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
  // Compares the lists rectangle by rectangle, which works as equality of shape only as far as
  // both are banded and merged in the same way.
  return a->Rects().size() == b->Rects().size() &&
                 std::equal(a->Rects().begin(), a->Rects().end(), b->Rects().begin())
             ? TRUE
             : FALSE;
}

const std::vector<RECT>& RegionRects(HRGN rgn) {
  // A shared empty list lets a null region be answered by reference too.
  static const std::vector<RECT> none;
  return rgn == nullptr ? none : rgn->Rects();
}

int SelectClipRgn(HDC dc, HRGN rgn) {
  if (dc == nullptr) return ERROR;
  if (dc->GetDevice().Faults().ShouldFail(FaultKind::ClipSelect)) return ERROR;
  if (rgn == nullptr) {
    // A null region removes the clip, and its storage goes back to the spares.
    if (DcAccess::Clip(*dc) != nullptr) RecycleRegion(DcAccess::ReleaseClip(*dc));
    return SIMPLEREGION;
  }
  Region* clip = DcAccess::Clip(*dc);
  if (clip == nullptr) {
    clip = NewRegion();
    DcAccess::SetClip(*dc, clip);
  }
  // The context keeps its own copy, so the caller may change or delete rgn afterwards.
  clip->AssignCopy(rgn->Rects());
  // Kept on the picture: moved by the origin.
  clip->Offset(dc->Origin().x, dc->Origin().y);
  return clip->Type();
}

int GetClipRgn(HDC dc, HRGN rgn) {
  if (dc == nullptr || rgn == nullptr) return -1;
  if (dc->ClipRegion() == nullptr) return 0;
  rgn->AssignCopy(dc->ClipRegion()->Rects());
  // Undoes the shift made on selection: with origin (10,20), {0,0,5,5} is held as {10,20,15,25}
  // and comes back as {0,0,5,5}.
  rgn->Offset(-dc->Origin().x, -dc->Origin().y);
  return 1;
}

}  // namespace fp::gdi
