// Regions: algebra against pixel sets, the banded form, polygon scan conversion.
#include <set>
#include <utility>
#include <vector>

#include "gdi_test_util.h"

namespace fp::gdi::test {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Edges count as half-open, so a rectangle from 1 to 3 gives pixels 1 and 2. The set drops
// repeats, so overlapping rectangles go unnoticed here; ExpectBanded is what catches them.
PixelSet PixelsOf(HRGN r) {
  PixelSet s;
  for (const RECT& c : RegionRects(r))
    for (int y = c.top; y < c.bottom; ++y)
      for (int x = c.left; x < c.right; ++x) s.insert({x, y});
  return s;
}

// Rectangles disjoint, sorted by band, bands sharing top and bottom, no empty rectangles.
void ExpectBanded(HRGN r) {
  const std::vector<RECT>& rects = RegionRects(r);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    ASSERT_FALSE(IsRectEmpty(&rects[i]));
    if (i == 0) continue;
    // Comparing neighbours is enough: left edges rise within a band and each new band starts at or
    // below the last one's bottom, so no two rectangles can overlap. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    const RECT& a = rects[i - 1];
    const RECT& b = rects[i];
    if (a.top == b.top) {
      ASSERT_EQ(a.bottom, b.bottom);
      ASSERT_LT(a.right, b.left) << "touching rectangles of a band are merged";
    } else {
      ASSERT_GE(b.top, a.bottom);
    }
  }
  RECT box, want{};
  // UnionRect ignores an empty operand, so the zeroed start does not pull the box towards the
  // origin. With no rectangles the expected box stays all zero.
  for (const RECT& c : rects) UnionRect(&want, &want, &c);
  int type = GetRgnBox(r, &box);
  EXPECT_EQ(type, rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION);
  EXPECT_EQ(box, want) << "the box holds every rectangle and no more";
}

HRGN RandomRegion(Lcg& rng) {
  // Starts empty so that each piece can be ORed in; pieces may overlap or touch. The caller owns
  // the result and must delete it.
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  int n = 1 + rng.Below(5);
  for (int i = 0; i < n; ++i) {
    // Corners run from -3 to 16 and sides from 1 to 9, so no edge passes 25. The pixel window in
    // CombineMatchesPixelSetAlgebra relies on this.
    int x = rng.Below(20) - 3, y = rng.Below(20) - 3;
    HRGN piece = CreateRectRgn(x, y, x + 1 + rng.Below(9), y + 1 + rng.Below(9));
    CombineRgn(r, r, piece, RGN_OR);
    DeleteObject(piece);
  }
  return r;
}

TEST(GdiRegion, CombineMatchesPixelSetAlgebra) {
  Lcg rng(2024);
  for (int round = 0; round < 200; ++round) {
    HRGN a = RandomRegion(rng), b = RandomRegion(rng);
    PixelSet pa = PixelsOf(a), pb = PixelsOf(b);
    for (int mode : {RGN_AND, RGN_OR, RGN_DIFF, RGN_XOR, RGN_COPY}) {
      SCOPED_TRACE(testing::Message() << "round " << round << " mode " << mode);
      HRGN out = CreateRectRgn(0, 0, 0, 0);
      int type = CombineRgn(out, a, b, mode);
      ASSERT_NE(type, ERROR);
      PixelSet want;
      // The window holds every pixel RandomRegion can produce. The sets are compared whole, so a
      // stray pixel of the result outside the window fails too.
      for (int y = -5; y < 35; ++y) {
        for (int x = -5; x < 35; ++x) {
          bool ia = pa.count({x, y}) > 0, ib = pb.count({x, y}) > 0;
          bool in = mode == RGN_AND    ? (ia && ib)
                    : mode == RGN_OR   ? (ia || ib)
                    : mode == RGN_DIFF ? (ia && !ib)
                    : mode == RGN_XOR  ? (ia != ib)
                                       : ia;
          if (in) want.insert({x, y});
        }
      }
      ASSERT_EQ(PixelsOf(out), want);
      ExpectBanded(out);
      EXPECT_EQ(type, out->Type());
      // RectInRegion against the pixel set, on rectangles around the region.
      for (int k = 0; k < 10; ++k) {
        // The probe is at least one pixel wide and high, and its edges stay at or below 31, inside
        // the window that filled the wanted set.
        RECT probe{rng.Below(30) - 4, rng.Below(30) - 4, 0, 0};
        probe.right = probe.left + 1 + rng.Below(6);
        probe.bottom = probe.top + 1 + rng.Below(6);
        bool touches = false;
        for (int y = probe.top; y < probe.bottom; ++y)
          for (int x = probe.left; x < probe.right; ++x) touches = touches || want.count({x, y});
        ASSERT_EQ(RectInRegion(out, &probe) == TRUE, touches);
      }
      DeleteObject(out);
    }
    // The target may be one of the operands.
    PixelSet both;
    // The expected set comes from pixels taken before the call, because the call overwrites a.
    for (auto p : pa)
      if (pb.count(p)) both.insert(p);
    CombineRgn(a, a, b, RGN_AND);
    EXPECT_EQ(PixelsOf(a), both);
    DeleteObject(a);
    DeleteObject(b);
  }
}

TEST(GdiRegion, TypesBoxesAndErrors) {
  HRGN r = CreateRectRgn(5, 6, 1, 2);  // corners in either order
  RECT box;
  EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{1, 2, 5, 6}));
  // Equal left and right edges make the region empty, whatever its height.
  HRGN e = CreateRectRgn(3, 3, 3, 9);
  EXPECT_EQ(GetRgnBox(e, &box), NULLREGION);
  HRGN u = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(u, r, e, RGN_OR), SIMPLEREGION);
  HRGN far = CreateRectRgn(10, 0, 12, 2);
  // The target is also the first operand. It held {1,2,5,6}, and the added rectangle is separate
  // from it, so two rectangles remain.
  EXPECT_EQ(CombineRgn(u, u, far, RGN_OR), COMPLEXREGION);
  EXPECT_EQ(CombineRgn(u, r, r, RGN_DIFF), NULLREGION);
  // A null target, a null operand and an unknown mode each have to answer ERROR.
  EXPECT_EQ(CombineRgn(nullptr, r, r, RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(u, r, nullptr, RGN_AND), ERROR);
  EXPECT_EQ(CombineRgn(u, r, r, 99), ERROR);
  RECT touching{5, 2, 8, 6};  // right edges are exclusive
  EXPECT_EQ(RectInRegion(r, &touching), FALSE);
  // Shares just pixel (4, 5) with the region, the smallest possible overlap.
  RECT overlapping{4, 5, 8, 9};
  EXPECT_EQ(RectInRegion(r, &overlapping), TRUE);
  // The region becomes {11,2,15,6}, so its old corner (1, 2) is now outside.
  EXPECT_EQ(OffsetRgn(r, 10, 0), SIMPLEREGION);
  EXPECT_EQ(PtInRegion(r, 11, 2), TRUE);
  EXPECT_EQ(PtInRegion(r, 1, 2), FALSE);
  for (HRGN x : {r, e, u, far}) DeleteObject(x);
}

// Reference: even-odd test of the pixel centre against the polygon.
bool InsideAlternate(const std::vector<POINT>& poly, double px, double py) {
  bool in = false;
  // j trails i and starts at the last vertex, so the closing edge is tested as well.
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    double xi = poly[i].x, yi = poly[i].y, xj = poly[j].x, yj = poly[j].y;
    // The first test passes only edges with ends on different sides of py, which rules out
    // horizontal ones and so a division by zero. Each crossing to the right of the point flips the
    // answer: for the axis square, (0.5, 0.5) has one, at x = 10, and is inside.
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

TEST(GdiRegion, PolygonAreaMatchesReferenceScan) {
  struct Case {
    const char* name;
    std::vector<POINT> points;
  } cases[] = {
      {"axis square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"triangle", {{2, 1}, {17, 6}, {5, 15}}},
      {"rotated square", {{50, 0}, {100, 50}, {50, 100}, {0, 50}}},
      {"star square", {{129, 31}, {171, 129}, {71, 171}, {29, 71}}},
      {"pentagram (self-crossing)", {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}}},
      {"negative coordinates", {{-7, -3}, {5, -9}, {3, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // ALTERNATE is the even-odd rule the reference uses. The pentagram depends on it: a ray from
    // its centre crosses two edges, so the middle is a hole.
    HRGN r = CreatePolygonRgn(c.points.data(), int(c.points.size()), ALTERNATE);
    ASSERT_NE(r, nullptr);
    ExpectBanded(r);
    PixelSet got = PixelsOf(r);
    int mismatches = 0;
    // Only pixels from -12 to 199 are compared, so the points of a new case must lie within that
    // range.
    for (int y = -12; y < 200; ++y)
      for (int x = -12; x < 200; ++x)
        if ((got.count({x, y}) > 0) != InsideAlternate(c.points, x + 0.5, y + 0.5)) ++mismatches;
    EXPECT_EQ(mismatches, 0);
    DeleteObject(r);
  }
  POINT square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  HRGN poly = CreatePolygonRgn(square, 4, ALTERNATE);
  HRGN rect = CreateRectRgn(0, 0, 10, 10);
  // Scan conversion must leave out the right and bottom edges, as a rectangle region does, and
  // yield the same region.
  EXPECT_EQ(EqualRgn(poly, rect), TRUE);
  DeleteObject(poly);
  DeleteObject(rect);
  EXPECT_EQ(CreatePolygonRgn(square, 4, 7), nullptr);
}

TEST(GdiRegion, ClipSelectionIsACopyAndCanBeRemoved) {
  Surface s(6, 1, false);
  HRGN r = CreateRectRgn(1, 0, 3, 1);
  EXPECT_EQ(SelectClipRgn(s.dc(), r), SIMPLEREGION);
  SetRectRgn(r, 0, 0, 6, 1);  // changing the region later does not move the clip
  HBRUSH white = GetStockBrush(WHITE_BRUSH);
  RECT all{0, 0, 6, 1};
  // The fill spans the whole row, but only pixels 1 and 2 may change; pixel 3 is the clip's
  // exclusive right edge.
  FillRect(s.dc(), &all, white);
  EXPECT_EQ(s.at(0, 0), 0u);
  EXPECT_EQ(s.at(1, 0), 0xFFFFFFu);
  EXPECT_EQ(s.at(3, 0), 0u);
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(s.dc(), copy), 1);
  RECT box;
  GetRgnBox(copy, &box);
  EXPECT_EQ(box, (RECT{1, 0, 3, 1}));
  EXPECT_EQ(SelectClipRgn(s.dc(), nullptr), SIMPLEREGION);
  // The answer is 0 without a clip and 1 with one, so this shows that the null selection removed
  // it.
  EXPECT_EQ(GetClipRgn(s.dc(), copy), 0);
  FillRect(s.dc(), &all, white);
  EXPECT_EQ(s.at(5, 0), 0xFFFFFFu);
  // Selecting a region object sets the clip as well.
  EXPECT_NE(SelectObject(s.dc(), static_cast<HGDIOBJ>(copy)), nullptr);
  // The clip was removed above, so an answer of 1 can only come from selecting the region object.
  EXPECT_EQ(GetClipRgn(s.dc(), r), 1);
  DeleteObject(copy);
  DeleteObject(r);
}

}  // namespace
}  // namespace fp::gdi::test
