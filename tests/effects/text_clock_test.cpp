// Clock and text items: hand positions, the digital clock's minute, the word timing, line breaks,
// wrapping, scrolling and fonts, and the strokes drawn in the source picture's colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects_fixture.h"
#include "scene/text_clock.h"

namespace fp {
namespace {

// Seconds since midnight, the unit of ClockSeconds: 10:29:31 is 37771.
int Hms(int h, int m, int s) { return h * 3600 + m * 60 + s; }

constexpr gdi::Pixel kRed = 0xFF0000;

// Steps clocks and text on sprites that are not linked into a scene list. Their source picture is
// solid red, so red pixels in a sprite's image are strokes drawn by the code under test.
class SpecialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.Attach(e);
    e.draw.TextSurface = gdi::CreateCompatibleDC(nullptr);
    e.draw.SourceSurface = gdi::CreateCompatibleDC(nullptr);
    e.draw.SpecialSurface = gdi::CreateCompatibleDC(nullptr);
    // One height for each font slot. LineHeight is taken from the metrics of the font actually
    // created, which may differ from the height asked for.
    const int heights[kFontCount] = {14, 16, 26, 14, 16, 26, 19};
    for (int i = 0; i < kFontCount; ++i) {
      e.draw.fonts[i] =
          gdi::CreateFontA(heights[i], 0, 0, 0, gdi::FW_DONTCARE, 0, 0, 0, gdi::ANSI_CHARSET,
                           gdi::OUT_DEFAULT_PRECIS, gdi::CLIP_DEFAULT_PRECIS, gdi::DEFAULT_QUALITY,
                           gdi::VARIABLE_PITCH | gdi::FF_SWISS, "");
      // Skipping leaves SetUp at once, but TearDown still runs. It therefore has to cope with font
      // slots that were not filled.
      if (e.draw.fonts[i] == nullptr) GTEST_SKIP() << "no sans-serif face installed";
      // The metrics and Width both measure the font selected on TextSurface, so selection must
      // come first.
      gdi::SelectObject(e.draw.TextSurface, e.draw.fonts[i]);
      gdi::TEXTMETRIC tm;
      gdi::GetTextMetricsA(e.draw.TextSurface, &tm);
      e.draw.LineHeight[i] = tm.tmHeight;
      e.draw.SpaceWidth[i] = Width(" ");
    }
    // The loop leaves the last font, number 6, selected. CurrentFont must agree with the real
    // selection, because SelectTextFont skips selecting when the number has not changed.
    e.draw.CurrentFont = 6;  // as after the drawing resources are made
  }
  void TearDown() override {
    // The wrappers refer to the engine's own pointers, so the assignment at the end of the loop
    // clears those and not copies.
    for (gdi::DC*& dc : {std::ref(e.draw.TextSurface), std::ref(e.draw.SourceSurface),
                         std::ref(e.draw.SpecialSurface)}) {
      // A font should not be deleted while a context has it selected. Each context gets a stock
      // font back and is deleted before the fonts go.
      gdi::SelectObject(dc, gdi::GetStockFont(gdi::SYSTEM_FONT));
      gdi::DeleteDC(dc);
      dc = nullptr;
    }
    for (gdi::Font*& f : e.draw.fonts) {
      if (f != nullptr) gdi::DeleteObject(f);
      f = nullptr;
    }
  }
  // Width of a text in the font selected on TextSurface.
  int Width(const std::string& text) {
    gdi::SIZE size;
    gdi::GetTextExtentPointA(e.draw.TextSurface, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
  }
  Sprite& MakeSpecial(int mode, int w, int h) {
    auto* s = new Sprite(Static, e.scene.NewSpriteId());
    s->specialMode = mode;
    s->state = Running;
    test::GiveWorkFrame(*s, w, h, kRed);
    // The fixture owns the sprite. The reference returned stays valid when the vector grows, since
    // only the pointers move.
    owned.emplace_back(s);
    return *s;
  }
  Sprite& MakeText(const std::string& text, int font, int w, int h) {
    Sprite& s = MakeSpecial(kSpecialText, w, h);
    s.text = text;
    s.fontId = font;
    s.textCursor = 0;  // what Start does
    s.wordLength = 0;
    s.textX = 1;
    s.textY = 0;
    s.textDelay = 0;
    return s;
  }
  // Steps the text until its next word is shown; answers the ticks taken.
  int TicksToNextWord(Sprite& s) {
    // All four values are compared because a new word may leave some of them alone. After a
    // scroll, for instance, the next line has the same x, y and length, and only the cursor
    // differs.
    const std::size_t cursor = s.textCursor;
    const int x = s.textX, y = s.textY, length = s.wordLength;
    for (int n = 1; n < 50; ++n) {
      StepText(e, s);
      if (s.textCursor != cursor || s.textX != x || s.textY != y || s.wordLength != length)
        return n;
    }
    // No change within 49 ticks. The value matches no expected tick count, so the caller's check
    // fails instead of looping for ever.
    return -1;
  }
  gdi::Bitmap* Image(Sprite& s) { return s.frames->image; }
  gdi::Bitmap* Mask(Sprite& s) { return s.frames->mask; }
  int CountImage(Sprite& s, gdi::Pixel p) {
    int n = 0;
    for (int y = 0; y < Image(s)->Height(); ++y)
      for (int x = 0; x < Image(s)->Width(); ++x) n += Image(s)->Get(x, y) == p;
    return n;
  }

  Engine e;
  test::TraceLog log;
  // Declared after the engine and therefore destroyed before it.
  std::vector<std::unique_ptr<Sprite>> owned;
};

// Ends are offsets from the centre with y downwards, 15 long for the minute hand and 10 for the
// hour hand. 10:29:31 rounds to 10:30, which puts the hour hand at 315 degrees. Fractions are cut
// towards zero: at 277.5 degrees the hour hand's x is -9.9 and becomes -9.
TEST_F(SpecialTest, AnalogueHandsRoundToTheNearestMinute) {
  struct Case {
    int seconds;
    gdi::POINT minute, hour;
  } cases[] = {
      {Hms(10, 29, 31), {0, 15}, {-7, -7}},   // minute 30, hour hand at 10.5 hours
      {Hms(23, 59, 45), {0, -15}, {0, -10}},  // 0:00
      {Hms(3, 0, 0), {0, -15}, {10, 0}},
      {Hms(9, 15, 0), {15, 0}, {-9, -1}},  // 9.25 h: 277.5 degrees
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    // A new sprite for each case has no earlier update time, so the eleven second limit does not
    // hold back the calculation.
    Sprite& clock = MakeSpecial(kSpecialAnalogueClock, 41, 41);
    ResetClockHands(e);  // a new scene: the kept hands are forgotten
    e.view.ClockSeconds = c.seconds;
    UpdateAnalogueClock(e, clock);
    EXPECT_EQ(e.effects.clock.minuteHandEnd.x, c.minute.x);
    EXPECT_EQ(e.effects.clock.minuteHandEnd.y, c.minute.y);
    EXPECT_EQ(e.effects.clock.hourHandEnd.x, c.hour.x);
    EXPECT_EQ(e.effects.clock.hourHandEnd.y, c.hour.y);
  }
}

TEST_F(SpecialTest, SameMinuteHandKeepsTheHandsOfTheScene) {
  Sprite& clock = MakeSpecial(kSpecialAnalogueClock, 41, 41);
  e.view.ClockSeconds = Hms(2, 0, 0);
  UpdateAnalogueClock(e, clock);
  // Clears the mark left by the first drawing, so the check below sees the second update alone.
  clock.changed = false;
  e.view.ClockSeconds = Hms(5, 0, 0);
  UpdateAnalogueClock(e, clock);
  EXPECT_EQ(clock.changed, 0) << "the minute hand decides whether anything is drawn";
  // Still the hand of 2:00, where 10 * sin(60 degrees) = 8.66 is cut to 8. At 5:00 it would be
  // about 5.
  EXPECT_EQ(e.effects.clock.hourHandEnd.x, 8);
}

TEST_F(SpecialTest, AnalogueHandsRecomputedAtMostEveryElevenSeconds) {
  Sprite& clock = MakeSpecial(kSpecialAnalogueClock, 41, 41);
  e.view.ClockSeconds = Hms(10, 0, 0);
  UpdateAnalogueClock(e, clock);
  EXPECT_EQ(clock.clockLastUpdate, Hms(10, 0, 0));
  // Comes to 10:00:10, still inside the limit. One second more reaches eleven and the update time
  // moves.
  e.view.ClockSeconds = Hms(10, 15, 10) - Hms(0, 15, 0);  // 10 seconds on
  UpdateAnalogueClock(e, clock);
  EXPECT_EQ(clock.clockLastUpdate, Hms(10, 0, 0));
  e.view.ClockSeconds = Hms(10, 0, 11);
  UpdateAnalogueClock(e, clock);
  EXPECT_EQ(clock.clockLastUpdate, Hms(10, 0, 11));
}

// The hand ends are kept once in the engine, not per clock. Whichever clock is updated first after
// a change stores the new ends and draws, and the others then find nothing new.
TEST_F(SpecialTest, AnalogueStrokesTakeTheSourceColourAndClocksShareTheHands) {
  Sprite& first = MakeSpecial(kSpecialAnalogueClock, 41, 41);
  Sprite& second = MakeSpecial(kSpecialAnalogueClock, 41, 41);
  e.view.ClockSeconds = Hms(12, 0, 0);  // both hands straight up
  UpdateAnalogueClock(e, first);
  UpdateAnalogueClock(e, second);
  EXPECT_EQ(first.changed, 1);
  EXPECT_EQ(second.changed, 0) << "the second clock finds the kept hands unchanged";
  EXPECT_EQ(CountImage(second, kRed), 0);
  // Centre (21, 21); the minute hand runs from (21, 6) to the centre, the hour hand on to (21, 11).
  for (int y = 0; y < 41; ++y) {
    for (int x = 0; x < 41; ++x) {
      // The minute hand covers rows 6 to 21, and the shorter hour hand lies on the same column
      // within it. In the mask 0 marks a stroke and 1 the untouched rest.
      const bool stroke = x == 21 && y >= 6 && y <= 21;
      EXPECT_EQ(Image(first)->Get(x, y), stroke ? kRed : 0u) << x << "," << y;
      EXPECT_EQ(Mask(first)->Get(x, y), stroke ? 0u : 1u) << x << "," << y;
    }
  }
  e.view.ClockSeconds = Hms(12, 5, 0);
  UpdateAnalogueClock(e, second);
  EXPECT_EQ(second.changed, 1) << "the first to notice a change draws";
  EXPECT_GT(CountImage(second, kRed), 10);
}

// Minutes are cut, not rounded as for the analogue hands: 59 seconds still reads 00:00 and
// 23:58:59 reads 23:58. The steps share one clock, so each result depends on the text left by the
// step before.
TEST_F(SpecialTest, DigitalClockRedrawnOnceAMinute) {
  Sprite& clock = MakeSpecial(kSpecialDigitalClock, 60, 30);
  clock.fontId = 0;
  struct Step {
    int seconds;
    bool redraw;
    const char* text;
  } steps[] = {
      {0, true, "00:00"},
      {59, false, "00:00"},
      {60, true, "00:01"},
      {Hms(23, 58, 59), true, "23:58"},
      {Hms(23, 59, 0), true, "23:59"},
      {Hms(23, 59, 30), false, "23:59"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.seconds);
    clock.changed = false;
    e.view.ClockSeconds = s.seconds;
    UpdateDigitalClock(e, clock);
    EXPECT_EQ(clock.changed, s.redraw);
    EXPECT_STREQ(e.effects.clock.ClockText, s.text);
  }
  EXPECT_GT(CountImage(clock, kRed), 20) << "digits drawn in the source colour";
  EXPECT_EQ(e.draw.CurrentFont, 0);
}

// The wait before the second word depends on the font that was current before the text started:
// four ticks after font 0, two after font 6.
TEST_F(SpecialTest, WordsComeEveryFourthTickOrEverySecondAfterFontSix) {
  struct Case {
    int fontBefore;
    int ticks;
  } cases[] = {{0, 4}, {6, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fontBefore);
    e.draw.CurrentFont = c.fontBefore;
    gdi::SelectObject(e.draw.TextSurface, e.draw.fonts[c.fontBefore]);
    Sprite& s = MakeText("ab cd", 0, 100, 40);
    StepText(e, s);  // first tick: ab at x 1
    EXPECT_EQ(s.textX, 1);
    EXPECT_EQ(s.wordLength, 2);
    // The cursor stays at the start of the word being shown and wordLength gives its extent. For
    // cd it is 3, past ab and the blank.
    EXPECT_EQ(s.textCursor, 0u);
    // Width measures with whatever font is selected, so font 0 is selected before the expected
    // position is worked out.
    gdi::SelectObject(e.draw.TextSurface, e.draw.fonts[0]);
    const int expectedX = 1 + Width("ab") + e.draw.SpaceWidth[0];
    EXPECT_EQ(TicksToNextWord(s), c.ticks) << "cd comes on tick " << c.ticks + 1;
    EXPECT_EQ(s.textX, expectedX);
    EXPECT_EQ(s.textCursor, 3u);
    EXPECT_GT(CountImage(s, kRed), 20);
  }
}

TEST_F(SpecialTest, LineBreaksStartAtOneWrapsAtZero) {
  gdi::SelectObject(e.draw.TextSurface, e.draw.fonts[0]);
  // Makes font 0 current beforehand, which gives the four tick wait expected below and not the two
  // ticks that follow font 6.
  e.draw.CurrentFont = 0;
  const int lh = e.draw.LineHeight[0];
  // The second line starts at x 1 and would fill the frame to its last column, which is already
  // too wide, so the long word wraps.
  Sprite& s = MakeText("ab\ncd wwwwwwwwwwww", 0, Width("cd wwwwwwwwwwww") + 1, 10 * lh);
  StepText(e, s);
  EXPECT_EQ(TicksToNextWord(s), 4);
  EXPECT_EQ(s.textX, 1);
  EXPECT_EQ(s.textY, lh);
  EXPECT_EQ(TicksToNextWord(s), 1) << "after a line break the next word comes at once";
  EXPECT_EQ(s.textX, 0) << "wrapped";
  EXPECT_EQ(s.textY, 2 * lh);
}

TEST_F(SpecialTest, TabsAddTwoSpaces) {
  gdi::SelectObject(e.draw.TextSurface, e.draw.fonts[0]);
  Sprite& s = MakeText("\tab", 0, 200, 40);
  StepText(e, s);
  // The tab is passed over within the first step: the cursor stands on ab and x has moved by two
  // spaces from the usual start at 1.
  EXPECT_EQ(s.textX, 1 + 2 * e.draw.SpaceWidth[0]);
  EXPECT_EQ(s.textCursor, 1u);
}

TEST_F(SpecialTest, FullFrameScrollsAndWritesTheLastLineAgain) {
  // A fixed height makes the positions independent of the installed font. In a frame of 100 the
  // lines go to 0, 20, 40 and 60. From then on the picture scrolls and the new line is written at
  // 60 again.
  e.draw.LineHeight[0] = 20;
  Sprite& s = MakeText("a\nb\nc\nd\ne\nf", 0, 100, 100);
  std::vector<int> ys;
  StepText(e, s);
  ys.push_back(s.textY);
  for (int i = 0; i < 5; ++i) {
    TicksToNextWord(s);
    ys.push_back(s.textY);
  }
  EXPECT_EQ(ys, (std::vector<int>{0, 20, 40, 60, 60, 60}));
  EXPECT_EQ(s.scrollLines, 0) << "the scroll was carried out on the mask";
}

TEST_F(SpecialTest, FontTallerThanTheFrameWritesAtTheTop) {
  // Covers a frame lower than the line and one exactly as high. In neither is there room for a
  // second line, so breaks keep y at 0 and ask for no scrolling.
  for (int frameHeight : {10, e.draw.LineHeight[2]}) {
    SCOPED_TRACE(frameHeight);
    Sprite& s = MakeText("ab\ncd ef", 2, 300, frameHeight);
    StepText(e, s);
    for (int i = 0; i < 2; ++i) {
      TicksToNextWord(s);
      EXPECT_EQ(s.textY, 0);
      EXPECT_EQ(s.scrollLines, 0);
    }
  }
}

// The mask is reset to 1 when the first word is shown at the very start of the text. A leading
// blank moves the cursor off the start, so that reset does not happen and the mark at (50, 20)
// survives.
TEST_F(SpecialTest, TextBeginningWithABlankAddsToTheSetsOwnMask) {
  Sprite& plain = MakeText("ab", 0, 60, 30);
  Sprite& blank = MakeText(" ab", 0, 60, 30);
  for (Sprite* s : {&plain, &blank}) Mask(*s)->Set(50, 20, 0);  // a mark of the set's own mask
  StepText(e, plain);
  StepText(e, blank);
  EXPECT_EQ(Mask(plain)->Get(50, 20), 1u) << "cleared before the first word";
  EXPECT_EQ(Mask(blank)->Get(50, 20), 0u) << "strokes added to the set's own mask";
}

TEST_F(SpecialTest, SelectTextFontSelectsOnlyOnAChange) {
  Sprite& s = MakeText("x", 3, 60, 30);
  SelectTextFont(e, s);
  EXPECT_EQ(e.draw.CurrentFont, 3);
  EXPECT_EQ(e.draw.TextSurface->SelectedFont(), e.draw.fonts[3]);
  // A number beyond the font table must leave both CurrentFont and the selected font alone.
  s.fontId = 42;
  SelectTextFont(e, s);
  EXPECT_EQ(e.draw.CurrentFont, 3) << "no such font: the selection stays";
}

}  // namespace
}  // namespace fp
