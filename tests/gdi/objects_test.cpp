/*
 * Checks what a new context holds, what selecting an object answers, when a deleted object is
 * really released and which pictures can be created. Most tests follow one cycle: create an
 * object, select it into a context, put the previous one back, then delete it. That order matters,
 * because a context keeps a selected object alive and a picture fits into only one context at a
 * time. The last test fixes how packed monochrome bits map to pixels.
 */
#include "gdi_test_util.h"

namespace fp::gdi::test {
namespace {

TEST(GdiObjects, FreshMemoryContextHoldsMonochromePicture) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  // A picture compatible with a fresh memory context is monochrome, as on the real device.
  HBITMAP mono = CreateCompatibleBitmap(dc, 4, 4);
  ASSERT_NE(mono, nullptr);
  EXPECT_TRUE(mono->IsMono());
  // The window's context draws into this local picture, so it is declared first and outlives the
  // DeleteDC below.
  Bitmap screen(8, 8, false);
  HDC window = CreateWindowDC(&screen);
  HBITMAP colour = CreateCompatibleBitmap(window, 5, 3);
  ASSERT_NE(colour, nullptr);
  EXPECT_FALSE(colour->IsMono());
  BITMAP info;
  EXPECT_EQ(GetObject(colour, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.bmWidth, 5);
  EXPECT_EQ(info.bmHeight, 3);
  EXPECT_EQ(info.bmBitsPixel, 32);
  EXPECT_EQ(SelectObject(window, colour), nullptr) << "the window's context keeps its picture";
  DeleteObject(mono);
  DeleteObject(colour);
  DeleteDC(window);
  DeleteDC(dc);
}

TEST(GdiObjects, SelectAnswersPreviousAndStockObjectsStay) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH first = SelectObject(dc, red);
  EXPECT_EQ(first, GetStockObject(WHITE_BRUSH));
  // The answer shows that red has left the context, which lets the DeleteObject below release it.
  EXPECT_EQ(SelectObject(dc, first), red);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), static_cast<HGDIOBJ>(pen));
  // Deleting a stock object reports success but does nothing: the next line still gets it.
  EXPECT_EQ(DeleteObject(GetStockObject(BLACK_BRUSH)), TRUE);
  EXPECT_NE(GetStockObject(BLACK_BRUSH), nullptr);
  for (int i :
       {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, BLACK_BRUSH, WHITE_PEN, BLACK_PEN, SYSTEM_FONT})
    EXPECT_NE(GetStockObject(i), nullptr) << i;
  EXPECT_EQ(GetStockObject(999), nullptr);
  DeleteObject(red);
  DeleteObject(pen);
  DeleteDC(dc);
}

TEST(GdiObjects, PictureHeldByOneContextAndDeletedWhenReleased) {
  HDC a = CreateCompatibleDC(nullptr);
  HDC b = CreateCompatibleDC(nullptr);
  HBITMAP pic = CreateBitmap(4, 4, 1, 32, nullptr);
  HBITMAP oldA = SelectObject(a, pic);
  ASSERT_NE(oldA, nullptr);
  EXPECT_EQ(SelectObject(b, pic), nullptr) << "already held by another context";
  // Deleting a selected picture waits until it is deselected (ASan checks the release).
  EXPECT_EQ(DeleteObject(pic), TRUE);
  EXPECT_EQ(a->SelectedBitmap(), pic);
  // Putting oldA back is what carries out the pending delete, so pic must not be used after this
  // line.
  SelectObject(a, oldA);
  HBRUSH brush = CreateSolidBrush(0);
  SelectObject(b, brush);
  // The brush is still selected in b here, so its release waits for the context.
  DeleteObject(brush);
  DeleteDC(b);  // releases the brush
  DeleteDC(a);
  EXPECT_EQ(DeleteObject(nullptr), FALSE);
  EXPECT_EQ(DeleteDC(nullptr), FALSE);
}

TEST(GdiObjects, CreationRefusesBadSizes) {
  EXPECT_EQ(CreateBitmap(0, 5, 1, 1, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(5, -1, 1, 32, nullptr), nullptr);
  // Eight bits per pixel is refused; the depths used in these tests are 1 and 32.
  EXPECT_EQ(CreateBitmap(5, 5, 1, 8, nullptr), nullptr);
  // The limit is the size in bytes, not a side of 32767.
  EXPECT_EQ(CreateBitmap(40000, 40000, 1, 32, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(2000000000, 5, 1, 1, nullptr), nullptr);
  // Rows of 20 bytes times 2000000000 come to 40000000000 bytes, more than a 32-bit size can hold.
  EXPECT_EQ(CreateBitmap(5, 2000000000, 1, 32, nullptr), nullptr);
  // Only 40000 * 5 * 4 = 800000 bytes, so the long side alone is no reason to refuse it.
  HBITMAP strip = CreateBitmap(40000, 5, 1, 32, nullptr);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->Width(), 40000);
  DeleteObject(strip);
  EXPECT_EQ(CreatePatternBrush(nullptr), nullptr);
}

TEST(GdiObjects, MonochromeBitsAreWordPadded) {
  // Two rows of 10 pixels, each row two bytes plus the 16-bit padding.
  const std::uint8_t bits[] = {0xA5, 0xC0, 0x01, 0x40};
  HBITMAP b = CreateBitmap(10, 2, 1, 1, bits);
  ASSERT_NE(b, nullptr);
  // The highest bit is the leftmost pixel: 0xA5 is 10100101, and the top two bits of 0xC0 add 1,
  // 1. The other six bits of the second byte are padding.
  const int row0[10] = {1, 0, 1, 0, 0, 1, 0, 1, 1, 1};
  const int row1[10] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 1};
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(b->Get(x, 0), Pixel(row0[x])) << x;
    EXPECT_EQ(b->Get(x, 1), Pixel(row1[x])) << x;
  }
  DeleteObject(b);
}

}  // namespace
}  // namespace fp::gdi::test
