// Rectangles, pixels and lines at their exclusive edges.
#include "gdi_test_util.h"

namespace fp::gdi::test {
namespace {

// Draws into a 10 x 8 black picture and answers the picture as text rows: '.' black, 'o' pen,
// '#' brush.
std::vector<std::string> Picture(const Surface& s) {
  std::vector<std::string> rows;
  for (int y = 0; y < s.bm().Height(); ++y) {
    std::string row;
    for (int x = 0; x < s.bm().Width(); ++x) {
      Pixel p = s.at(x, y);
      // A Pixel holds red in its high byte, so 0xFF0000 is the RGB(255, 0, 0) pen and 0x0000FF the
      // RGB(0, 0, 255) brush. A test has to draw in exactly these two colours, as any other shows
      // as '?' and fails the comparison.
      row += p == 0 ? '.' : p == 0xFF0000 ? 'o' : p == 0x0000FF ? '#' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(GdiDraw, RectangleOutlineInsideAndExclusiveEdges) {
  Surface s(8, 5, false);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  HPEN op = SelectObject(s.dc(), pen);
  HBRUSH ob = SelectObject(s.dc(), brush);
  // Right and bottom are exclusive: the figure covers columns 1 to 5 and rows 0 to 3. The outline
  // lies inside that box, which leaves columns 2 to 4 of rows 1 and 2 to the brush.
  ASSERT_EQ(Rectangle(s.dc(), 1, 0, 6, 4), TRUE);
  std::vector<std::string> want = {".ooooo..", ".o###o..", ".o###o..", ".ooooo..", "........"};
  EXPECT_EQ(Picture(s), want);
  // A null pen leaves out the outline and the figure is a pixel smaller each way.
  SelectObject(s.dc(), GetStockPen(NULL_PEN));
  // The picture is not cleared in between. This fill covers columns 0 to 6 and rows 0 to 3, and so
  // hides the whole first figure; an 'o' left over would mean it fell short.
  Rectangle(s.dc(), 0, 0, 8, 5);
  want = {"#######.", "#######.", "#######.", "#######.", "........"};
  EXPECT_EQ(Picture(s), want);
  // The old objects go back in first, because a pen or brush must not be deleted while a context
  // has it selected.
  SelectObject(s.dc(), op);
  SelectObject(s.dc(), ob);
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST(GdiDraw, SameColourPenAndBrushFillExactly) {
  Surface s(6, 6, false);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  SelectObject(s.dc(), pen);
  SelectObject(s.dc(), brush);
  // With one colour for both, outline and inside merge into a single block up to the exclusive
  // edges: columns 0 to 3 and rows 2 to 5 remain after clipping.
  Rectangle(s.dc(), -2, 2, 4, 8);  // clipped at the picture's edges
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(s.at(x, y), (x < 4 && y >= 2) ? 0x0000FFu : 0u) << x << "," << y;
  SelectObject(s.dc(), GetStockPen(BLACK_PEN));
  SelectObject(s.dc(), GetStockBrush(WHITE_BRUSH));
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST(GdiDraw, RectangleFillsWithPatternFromTargetOrigin) {
  Surface pat(8, 8, false), a(19, 13, false), b(19, 13, false);
  Lcg rng(5);
  FillRandom(pat.bm(), rng);
  HBRUSH brush = CreatePatternBrush(&pat.bm());
  SelectObject(a.dc(), brush);
  SelectObject(b.dc(), brush);
  SelectObject(a.dc(), GetStockPen(NULL_PEN));
  Rectangle(a.dc(), 3, 2, 18, 12);  // a null pen: [3, 17) x [2, 11)
  // PatBlt takes a width and height instead of edges: 17 - 3 = 14 and 11 - 2 = 9.
  PatBlt(b.dc(), 3, 2, 14, 9, PATCOPY);
  EXPECT_TRUE(SamePixels(a.bm(), b.bm()));
  // Comparing the two pictures would miss a shift common to both. This pins the tiling to the
  // target's origin; counted from the corner (3, 2), the pixel would be pat(2, 2).
  EXPECT_EQ(a.at(5, 4), pat.at(5, 4));
  SelectObject(a.dc(), GetStockPen(BLACK_PEN));
  SelectObject(a.dc(), GetStockBrush(WHITE_BRUSH));
  SelectObject(b.dc(), GetStockBrush(WHITE_BRUSH));
  DeleteObject(brush);
}

TEST(GdiDraw, LinesLeaveOutTheLastPoint) {
  struct Case {
    const char* name;
    POINT from, to;
    std::vector<std::string> want;
  } cases[] = {
      {"horizontal", {1, 1}, {5, 1}, {"......", ".oooo.", "......", "......"}},
      {"vertical up", {2, 3}, {2, 0}, {"......", "..o...", "..o...", "..o..."}},
      {"diagonal", {0, 0}, {3, 3}, {"o.....", ".o....", "..o...", "......"}},
      {"single point", {4, 2}, {4, 2}, {"......", "......", "......", "......"}},
      {"clipped", {-2, 0}, {3, 0}, {"ooo...", "......", "......", "......"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface s(6, 4, false);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN old = SelectObject(s.dc(), pen);
    POINT prev;
    MoveToEx(s.dc(), c.from.x, c.from.y, &prev);
    ASSERT_EQ(LineTo(s.dc(), c.to.x, c.to.y), TRUE);
    EXPECT_EQ(Picture(s), c.want);
    // The position moves to the end point although that pixel is not drawn, so a following LineTo
    // starts there and draws it.
    EXPECT_EQ(s.dc()->CurrentPosition().x, c.to.x);
    SelectObject(s.dc(), old);
    DeleteObject(pen);
  }
}

TEST(GdiDraw, PixelsInsideAndOutside) {
  Surface s(3, 3, false);
  EXPECT_EQ(SetPixel(s.dc(), 1, 2, RGB(1, 2, 3)), RGB(1, 2, 3));
  // The colour argument has red in its low byte and Pixel has it in the high one, so a mix-up of
  // the two orders would give 0x030201.
  EXPECT_EQ(s.at(1, 2), 0x010203u);
  EXPECT_EQ(GetPixel(s.dc(), 1, 2), RGB(1, 2, 3));
  EXPECT_EQ(SetPixel(s.dc(), 3, 0, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(s.dc(), -1, 0, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(s.dc(), 0, 3), CLR_INVALID);
  // Nine pixels wide, so that x = 8 falls in the second byte of the row.
  Surface m(9, 1, true);
  SetPixel(m.dc(), 8, 0, RGB(255, 255, 255));
  EXPECT_EQ(m.at(8, 0), 1u);
  EXPECT_EQ(GetPixel(m.dc(), 8, 0), RGB(255, 255, 255));
  SetPixel(m.dc(), 8, 0, RGB(40, 40, 40));
  EXPECT_EQ(m.at(8, 0), 0u);
}

// A solid fill of a monochrome picture at every left and right edge within and across bytes:
// the rows inside take the brush's bit (white 1, black 0), every other pixel stays.
TEST(GdiDraw, MonochromeSolidFillAtEveryEdge) {
  // Three whole bytes and three bits, so a span can lie within one byte, cross into the next or
  // enclose a full one: 3..21 takes five bits, a whole byte and five bits.
  constexpr int kW = 27;
  Lcg rng(31);
  for (int stock : {WHITE_BRUSH, BLACK_BRUSH}) {
    for (int left = 0; left < kW; ++left) {
      for (int right = left + 1; right <= kW; ++right) {
        SCOPED_TRACE(testing::Message() << "brush " << stock << " " << left << ".." << right);
        Surface s(kW, 3, true);
        FillRandom(s.bm(), rng);
        Bitmap before(kW, 3, true);
        CopyPixels(s.bm(), before);
        // Only the middle row is filled; rows 0 and 2 show up a write outside the rectangle.
        RECT r{left, 1, right, 2};
        ASSERT_TRUE(FillRect(s.dc(), &r, GetStockBrush(stock)));
        for (int y = 0; y < 3; ++y) {
          for (int x = 0; x < kW; ++x) {
            const bool inside = y == 1 && x >= left && x < right;
            ASSERT_EQ(s.at(x, y), inside ? (stock == WHITE_BRUSH ? 1u : 0u) : before.Get(x, y))
                << "at " << x << "," << y;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace fp::gdi::test
