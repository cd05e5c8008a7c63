// Fonts and text: the engine's seven fonts, metrics, opaque output without anti-aliasing.
#include <string>

#include "gdi_test_util.h"

namespace fp::gdi::test {
namespace {

// The family flag is what tells the Roman and Swiss fonts apart. The result may be null, and
// otherwise the caller deletes it.
HFONT MakeFont(int height, int weight, DWORD family) {
  return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | family, "");
}

// Gives each test a 16-pixel sans-serif font and skips the test where none can be made.
class GdiText : public testing::Test {
 protected:
  void SetUp() override {
    font = MakeFont(16, FW_DONTCARE, FF_SWISS);
    if (font == nullptr) GTEST_SKIP() << "no sans-serif face installed";
  }
  void TearDown() override {
    // TearDown runs after a skipped SetUp too, when font is still null.
    if (font != nullptr) DeleteObject(font);
  }
  HFONT font = nullptr;
};

TEST_F(GdiText, EngineFontsHaveTheirCellHeights) {
  struct Case {
    int height, weight;
    DWORD family;
  } cases[] = {{14, 0, FF_SWISS}, {16, 0, FF_SWISS}, {26, 0, FF_SWISS},      {14, 0, FF_ROMAN},
               {16, 0, FF_ROMAN}, {26, 0, FF_ROMAN}, {19, FW_BOLD, FF_ROMAN}};
  // A tiny picture is enough, since this test only measures and draws nothing.
  Surface s(4, 4, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << " " << c.weight << " " << c.family);
    HFONT f = MakeFont(c.height, c.weight, c.family);
    ASSERT_NE(f, nullptr);
    HFONT old = SelectObject(s.dc(), f);
    TEXTMETRIC tm;
    ASSERT_EQ(GetTextMetricsA(s.dc(), &tm), TRUE);
    // A positive height asks for the whole cell, ascent plus descent, not just the letters.
    EXPECT_EQ(tm.tmHeight, c.height);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GE(tm.tmExternalLeading, 0);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    SIZE blank;
    // A blank has no strokes but still needs a width and the full cell height.
    ASSERT_EQ(GetTextExtentPointA(s.dc(), " ", 1, &blank), TRUE);
    EXPECT_GT(blank.cx, 0);
    EXPECT_EQ(blank.cy, c.height);
    SelectObject(s.dc(), old);
    DeleteObject(f);
  }
  HFONT serif = MakeFont(16, 0, FF_ROMAN);
  EXPECT_NE(serif->FilePath(), font->FilePath()) << "Roman and Swiss pick different faces";
  DeleteObject(serif);
}

// Widths must add up exactly, so text measured word by word ends where the whole line does.
// Kerning across a join or rounding per call would break this.
TEST_F(GdiText, ExtentIsTheSumOfItsParts) {
  Surface s(4, 4, false);
  SelectObject(s.dc(), font);
  // \xE9 is one byte in the ANSI character set, so that word counts three characters; the escape
  // ends at the t, which is no hex digit. The empty string must succeed and add nothing to the
  // sum.
  const std::string words[] = {"Merry", " ", "Christmas", "\xE9t\xE9", ""};
  int total = 0;
  std::string all;
  for (const std::string& w : words) {
    SIZE part;
    ASSERT_EQ(GetTextExtentPointA(s.dc(), w.c_str(), int(w.size()), &part), TRUE);
    total += part.cx;
    all += w;
  }
  SIZE whole;
  GetTextExtentPointA(s.dc(), all.c_str(), int(all.size()), &whole);
  EXPECT_EQ(whole.cx, total);
  SelectObject(s.dc(), GetStockFont(SYSTEM_FONT));
}

TEST_F(GdiText, OpaqueTextFillsItsCellInTwoColoursOnly) {
  Surface s(120, 30, false);
  RECT all{0, 0, 120, 30};
  // Grey differs from both text colours, so a pixel the text never touched can be told from one it
  // painted.
  HBRUSH grey = CreateSolidBrush(RGB(90, 90, 90));
  FillRect(s.dc(), &all, grey);
  HFONT old = SelectObject(s.dc(), font);
  SetTextColor(s.dc(), RGB(0, 0, 0));
  SetBkColor(s.dc(), RGB(255, 255, 255));
  SetTextAlign(s.dc(), TA_LEFT | TA_TOP);
  const char* text = "Snow 12:45";
  SIZE ext;
  GetTextExtentPointA(s.dc(), text, 10, &ext);
  ASSERT_EQ(TextOutA(s.dc(), 5, 7, text, 10), TRUE);
  int ink = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 120; ++x) {
      Pixel p = s.at(x, y);
      // The cell starts at the given point, as the alignment is left and top, and is as large as
      // the measured extent: columns 5 to 4 + cx, rows 7 to 6 + cy.
      bool inCell = x >= 5 && x < 5 + ext.cx && y >= 7 && y < 7 + ext.cy;
      if (inCell) {
        ASSERT_TRUE(p == 0 || p == 0xFFFFFF) << "no anti-aliasing at " << x << "," << y;
        ink += p == 0;
      } else {
        // 0x5A is 90, the grey of the fill. Black is allowed here because a glyph may reach past
        // its cell, but white would mean the background was painted too far.
        ASSERT_TRUE(p == 0x5A5A5A || p == 0) << "only glyph overhang outside the cell";
      }
    }
  }
  // Guards against a cell filled with background only, which would pass the colour checks above.
  EXPECT_GT(ink, 20);
  // Transparent mode leaves the background alone.
  FillRect(s.dc(), &all, grey);
  // The picture was filled with grey again just before, so any white found below could only come
  // from a painted background.
  SetBkMode(s.dc(), TRANSPARENT);
  TextOutA(s.dc(), 5, 7, text, 10);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_NE(s.at(x, y), 0xFFFFFFu);
  SelectObject(s.dc(), old);
  DeleteObject(grey);
}

TEST_F(GdiText, TextOnMonochromePictureIsStrokeMask) {
  Surface m(60, 20, true);
  SelectObject(m.dc(), font);
  SetTextColor(m.dc(), RGB(0, 0, 0));
  // On a monochrome picture black text is stored as 0 and the white background as 1, so the zeros
  // counted below are strokes.
  SetBkColor(m.dc(), RGB(255, 255, 255));
  TextOutA(m.dc(), 0, 0, "Ho", 2);
  int clear = 0;
  // 16 rows are the font's full cell height, and ten columns cover the start of the text.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 10; ++x) clear += m.at(x, y) == 0;
  EXPECT_GT(clear, 10);
  SelectObject(m.dc(), GetStockFont(SYSTEM_FONT));
}

// Does not use the fixture, so it also runs where no sans-serif face is installed.
TEST(GdiTextFailures, BadArgumentsFail) {
  Surface s(4, 4, false);
  EXPECT_EQ(TextOutA(nullptr, 0, 0, "a", 1), FALSE);
  // A null text fails even though the length claims three characters.
  EXPECT_EQ(TextOutA(s.dc(), 0, 0, nullptr, 3), FALSE);
  SIZE sz;
  EXPECT_EQ(GetTextExtentPointA(s.dc(), "a", -1, &sz), FALSE);
  EXPECT_EQ(GetTextMetricsA(s.dc(), nullptr), FALSE);
  // A height this large is refused with null, so there is nothing to delete.
  EXPECT_EQ(MakeFont(100000, 0, FF_SWISS), nullptr);
}

}  // namespace
}  // namespace fp::gdi::test
