// A frame's cover: the box outside which its masked pair changes nothing, and its solid
// rectangles, where the pair leaves nothing of the target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/frame_cover.h"
#include "gfx/sprite_frame.h"

namespace fp {
namespace {

// A frame from rows of characters: '.' transparent (mask set, image black), '#' solid (mask
// clear), '+' mask set under a picture that is not black (the pair ORs it in).
SpriteFrame* FrameOf(const std::vector<std::string>& rows, bool mask = true) {
  auto* f = new SpriteFrame;
  const int w = int(rows[0].size()), h = int(rows.size());
  f->image = gdi::CreateBitmap(w, h, 1, 32, nullptr);
  if (mask) f->mask = gdi::CreateBitmap(w, h, 1, 1, nullptr);
  f->width = w;
  f->height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const char c = rows[y][x];
      f->image->Set(x, y, c == '.' ? 0u : 0x336699u);
      if (mask) f->mask->Set(x, y, c == '#' ? 0 : 1);
    }
  return f;
}

bool Inside(const gdi::RECT& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// What the cover claims, checked pixel by pixel: outside live every pixel is transparent and
// black, inside every solid rectangle every pixel is solid.
void ExpectTrue(const SpriteFrame& f, const FrameCover& c) {
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const bool solid = f.mask == nullptr || f.mask->Get(x, y) == 0;
      if (!Inside(c.live, x, y)) {
        EXPECT_TRUE(!solid && f.image->Get(x, y) == 0) << x << "," << y;
      }
      for (const gdi::RECT& r : c.solid) {
        if (Inside(r, x, y)) {
          EXPECT_TRUE(solid) << x << "," << y;
        }
      }
    }
}

TEST(FrameCover, LiveBoxAndSolidRectanglesOfMasks) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    gdi::RECT live;
    gdi::RECT largest;
    gdi::RECT top, bottom, left, right;
  } cases[] = {
      {"all transparent", {"......", "......"}, {}, {}, {}, {}, {}, {}},
      {"a few pixels",
       {"........", "...#....", "......#.", "........"},
       {3, 1, 7, 3},
       {},
       {},
       {},
       {},
       {}},
      {"a picture under a set mask bit counts",
       {"+.......", "....#...", "........"},
       {0, 0, 5, 2},
       {},
       {},
       {},
       {},
       {}},
      // Ten wide: the largest rectangle is found in whole bytes (eight pixels) and the last,
      // narrower byte; the edge strips pixel by pixel.
      {"a window frame",
       {"##########", "##########", "##......##", "###.....##", "##......##", "##########"},
       {0, 0, 10, 6},
       {0, 0, 10, 2},
       {0, 0, 10, 2},
       {0, 5, 10, 6},
       {0, 0, 2, 6},
       {8, 0, 10, 6}},
      {"solid ground under a clear sky",
       {"................", ".....#..........", "################", "################"},
       {0, 1, 16, 4},
       {0, 2, 16, 4},
       {},
       {0, 2, 16, 4},
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteFrame* f = FrameOf(c.rows);
    const FrameCover* cover = FrameCoverOf(*f);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->live, c.live);
    EXPECT_EQ(cover->solid[0], c.largest);
    EXPECT_EQ(cover->solid[1], c.top);
    EXPECT_EQ(cover->solid[2], c.bottom);
    EXPECT_EQ(cover->solid[3], c.left);
    EXPECT_EQ(cover->solid[4], c.right);
    ExpectTrue(*f, *cover);
    delete f;
  }
}

TEST(FrameCover, AFrameWithoutMaskCoversItsRectangle) {
  SpriteFrame* f = FrameOf({"....", "....", "...."}, false);
  const FrameCover* cover = FrameCoverOf(*f);
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->live, (gdi::RECT{0, 0, 4, 3}));
  EXPECT_EQ(cover->solid[0], (gdi::RECT{0, 0, 4, 3}));
  delete f;
}

TEST(FrameCover, IsFoundAgainWhenThePictureChanges) {
  SpriteFrame* f = FrameOf({"........", "..#.....", "........"});
  ASSERT_EQ(FrameCoverOf(*f)->live, (gdi::RECT{2, 1, 3, 2}));
  // Kept while the pictures are the same; found again once it is marked unknown.
  f->mask->Set(6, 2, 0);
  f->image->Set(6, 2, 0x123456);
  EXPECT_EQ(FrameCoverOf(*f)->live, (gdi::RECT{2, 1, 3, 2}));
  f->coverKnown = false;
  EXPECT_EQ(FrameCoverOf(*f)->live, (gdi::RECT{2, 1, 7, 3}));
  delete f;
}

TEST(FrameCover, ARedrawnFrameHasOneOnlyAfterItsPictureWasMade) {
  auto* f = new WorkSpriteFrame;
  f->image = gdi::CreateBitmap(20, 4, 1, 32, nullptr);
  f->mask = gdi::CreateBitmap(20, 4, 1, 1, nullptr);
  f->width = 20;
  f->height = 4;
  f->mask->Fill(1);
  f->mask->Set(9, 2, 0);
  EXPECT_EQ(FrameCoverOf(*f), nullptr) << "nothing is found for a picture drawn anew";
  CoverRedrawnFrame(*f);
  const FrameCover* cover = FrameCoverOf(*f);
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->live, (gdi::RECT{8, 2, 16, 3})) << "whole bytes of the mask";
  EXPECT_EQ(cover->solid[0], gdi::RECT{});
  f->coverKnown = false;
  EXPECT_EQ(FrameCoverOf(*f), nullptr);
  delete f;
}

}  // namespace
}  // namespace fp
