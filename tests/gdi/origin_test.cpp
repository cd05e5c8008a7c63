// A context whose picture stands for part of a larger area (SetViewportOrgEx): every drawing call
// given the area's coordinates lands on the picture exactly as on the part of a picture of the
// whole area, both as target and as source of a copy, under a clip region.
#include <cstring>
#include <functional>
#include <vector>

#include "gdi_test_util.h"

namespace fp::gdi::test {
namespace {

constexpr int kAreaW = 96, kAreaH = 64;
// The part: 40 x 24 from (24, 16) of the area (multiples of 8, so that pattern brushes, tiled
// from the picture's corner, line up on both).
constexpr int kPartX = 24, kPartY = 16, kPartW = 40, kPartH = 24;

// An 8-bit packed DIB of 6 x 4 pixels, index = x + 6 * y.
struct SmallDib {
  std::vector<std::uint8_t> bytes;
  SmallDib() {
    BITMAPINFOHEADER h;
    h.biWidth = 6;
    h.biHeight = 4;
    h.biBitCount = 8;
    h.biClrUsed = 256;
    bytes.resize(40 + 4 * 256 + 8 * 4);
    std::memcpy(bytes.data(), &h, 40);
    for (int i = 0; i < 256; ++i) {
      bytes[40 + 4 * i] = std::uint8_t(i);
      bytes[40 + 4 * i + 1] = std::uint8_t(255 - i);
      bytes[40 + 4 * i + 2] = 0x40;
    }
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) bytes[40 + 4 * 256 + y * 8 + x] = std::uint8_t(x + 6 * y);
  }
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
  const std::uint8_t* bits() const { return bytes.data() + 40 + 4 * 256; }
};

// Each case draws with the area's coordinates into dc; `other` is a second context of the same
// kind holding the area's other picture (a source for copies).
struct Case {
  const char* name;
  std::function<void(HDC dc, HDC other)> draw;
};

TEST(GdiOrigin, EveryDrawingCallLandsWhereItWouldOnTheWholeArea) {
  const SmallDib dib;
  HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
  HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 220));
  Surface pattern(8, 8, false);
  Lcg patternRng(9);
  FillRandom(pattern.bm(), patternRng);
  HBRUSH patterned = CreatePatternBrush(&pattern.bm());
  HFONT font = GetStockFont(SYSTEM_FONT);
  const Case cases[] = {
      {"BitBlt as target",
       [](HDC dc, HDC other) { BitBlt(dc, 20, 10, 30, 20, other, 40, 30, SRCCOPY); }},
      {"BitBlt within one picture",
       [](HDC dc, HDC) { BitBlt(dc, 30, 20, 25, 15, dc, 26, 18, SRCINVERT); }},
      {"BitBlt as source",
       [](HDC dc, HDC other) { BitBlt(other, 5, 5, 30, 16, dc, 26, 18, SRCCOPY); }},
      {"PatBlt with a pattern",
       [&](HDC dc, HDC) {
         SelectObject(dc, patterned);
         PatBlt(dc, 10, 10, 70, 40, PATINVERT);
       }},
      {"masked pair",
       [](HDC dc, HDC other) { BitBltMaskedPair(dc, 26, 18, 30, 20, other, other, 30, 25); }},
      {"Rectangle and FillRect",
       [&](HDC dc, HDC) {
         SelectObject(dc, red);
         SelectObject(dc, blue);
         Rectangle(dc, 20, 12, 50, 30);
         const RECT r{45, 25, 90, 60};
         FillRect(dc, &r, red);
       }},
      {"pixels",
       [](HDC dc, HDC) {
         for (int i = 0; i < 60; ++i)
           SetPixel(dc, 20 + i, 14 + (i * 7) % 30, GetPixel(dc, 30 + i % 20, 20));
       }},
      {"lines",
       [&](HDC dc, HDC) {
         SelectObject(dc, blue);
         MoveToEx(dc, 10, 50, nullptr);
         LineTo(dc, 70, 12);
         LineTo(dc, 30, 38);
         POINT at;
         MoveToEx(dc, 0, 0, &at);
         EXPECT_EQ(at.x, 30) << "the position stays in the context's coordinates";
       }},
      {"text",
       [&](HDC dc, HDC) {
         SelectObject(dc, font);
         TextOutA(dc, 22, 18, "Frost", 5);
       }},
      {"device-independent bitmap",
       [&](HDC dc, HDC) {
         StretchDIBits(dc, 30, 20, 12, 8, 0, 0, 6, 4, dib.bits(), dib.info(), DIB_RGB_COLORS,
                       SRCCOPY);
       }},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lcg rng(3);
    Surface whole(kAreaW, kAreaH, false), wholeOther(kAreaW, kAreaH, false);
    FillRandom(whole.bm(), rng);
    FillRandom(wholeOther.bm(), rng);
    Surface part(kPartW, kPartH, false), partOther(kAreaW, kAreaH, false);
    for (int y = 0; y < kPartH; ++y)
      for (int x = 0; x < kPartW; ++x) part.bm().Set(x, y, whole.at(x + kPartX, y + kPartY));
    CopyPixels(wholeOther.bm(), partOther.bm());
    POINT previous{1, 1};
    ASSERT_EQ(SetViewportOrgEx(part.dc(), -kPartX, -kPartY, &previous), TRUE);
    EXPECT_EQ(previous.x, 0);
    EXPECT_EQ(previous.y, 0);

    // The same clip, in the area's coordinates, on both.
    HRGN clip = CreateRectRgn(18, 14, 58, 36);
    HRGN notch = CreateRectRgn(36, 22, 44, 28);
    CombineRgn(clip, clip, notch, RGN_DIFF);
    SelectClipRgn(whole.dc(), clip);
    SelectClipRgn(part.dc(), clip);
    HRGN back = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(GetClipRgn(part.dc(), back), 1);
    EXPECT_EQ(EqualRgn(back, clip), TRUE) << "the clip is answered as it was given";

    c.draw(whole.dc(), wholeOther.dc());
    c.draw(part.dc(), partOther.dc());

    int differ = 0;
    for (int y = 0; y < kPartH; ++y)
      for (int x = 0; x < kPartW; ++x) differ += part.at(x, y) != whole.at(x + kPartX, y + kPartY);
    EXPECT_EQ(differ, 0);
    EXPECT_TRUE(SamePixels(partOther.bm(), wholeOther.bm()))
        << "the other picture, read or written";
    SelectClipRgn(whole.dc(), nullptr);
    SelectClipRgn(part.dc(), nullptr);
    SelectObject(whole.dc(), GetStockBrush(WHITE_BRUSH));
    SelectObject(part.dc(), GetStockBrush(WHITE_BRUSH));
    SelectObject(whole.dc(), GetStockPen(BLACK_PEN));
    SelectObject(part.dc(), GetStockPen(BLACK_PEN));
    DeleteObject(clip);
    DeleteObject(notch);
    DeleteObject(back);
  }
  DeleteObject(red);
  DeleteObject(blue);
  DeleteObject(patterned);
}

TEST(GdiOrigin, OriginsOutOfRangeAreRefusedAndAFreshContextHasNone) {
  Surface s(4, 4, false);
  POINT origin{5, 5};
  ASSERT_EQ(GetViewportOrgEx(s.dc(), &origin), TRUE);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  EXPECT_EQ(SetViewportOrgEx(s.dc(), (1 << 29) + 1, 0, nullptr), FALSE);
  EXPECT_EQ(SetViewportOrgEx(nullptr, 0, 0, nullptr), FALSE);
  EXPECT_EQ(GetViewportOrgEx(s.dc(), nullptr), FALSE);
  // Far coordinates moved by an origin cannot overflow: nothing lands.
  ASSERT_EQ(SetViewportOrgEx(s.dc(), 1 << 29, -(1 << 29), nullptr), TRUE);
  EXPECT_EQ(SetPixel(s.dc(), 0x7FFFFFFF, -0x7FFFFFFF, RGB(1, 2, 3)), CLR_INVALID);
  EXPECT_EQ(Rectangle(s.dc(), -0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF), TRUE);
  EXPECT_EQ(BitBlt(s.dc(), 0x7FFFFFF0, 0, 8, 8, s.dc(), -0x7FFFFFF0, 0, SRCCOPY), TRUE);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(s.at(x, y), 0u);
}

}  // namespace
}  // namespace fp::gdi::test
