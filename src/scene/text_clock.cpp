/*
 * Advances the clock and text sprites and draws their hands, digits and words. The two clock
 * updates and StepText run on a sprite's ticks; each returns early until something new is due,
 * then stores the result and calls RenderSpecial. Clock results go into e.effects.clock, which the
 * whole scene shares, while a text's progress stays in its sprite. The Draw functions compute no
 * progress of their own: they put that stored state on the surface they are given. Fonts are
 * selected through e.draw.CurrentFont, which has to agree with what TextSurface holds.
 */
#include "scene/text_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/engine.h"
#include "platform/gdi/gdi.h"
#include "scene/draw_modes.h"
#include "scene/frame_access.h"
#include "scene/run_state.h"

namespace fp {

namespace {

constexpr double kPi = 3.14159265358979;

// Angle 0 points up and grows clockwise; y is negated because it runs downwards. With length 40,
// angle 0 gives (0, -40) and a quarter turn gives (40, 0).
gdi::POINT HandEnd(double angle, int32_t length) {
  gdi::POINT p;
  p.x = static_cast<gdi::LONG>(std::trunc(std::sin(angle) * length));
  p.y = static_cast<gdi::LONG>(-std::trunc(std::cos(angle) * length));
  return p;
}

// Falls back to 0 so that the result can index the font tables.
int32_t CurrentFontIndex(const Engine& e) {
  const int32_t f = e.draw.CurrentFont;
  return f >= 0 && f < kFontCount ? f : 0;
}

// Width of `length` characters at `text` in the font selected on TextSurface.
int32_t TextWidth(Engine& e, const char* text, int32_t length) {
  if (e.draw.TextSurface == nullptr || length <= 0) return 0;
  gdi::SIZE size;
  if (!gdi::GetTextExtentPointA(e.draw.TextSurface, text, length, &size)) return 0;
  return size.cx;
}

bool IsBreak(char c) { return c == ' ' || c == '\n' || c == '\t'; }

}  // namespace

void SelectTextFont(Engine& e, Sprite& s) {
  const int32_t f = s.fontId;
  if (f < 0 || f >= kFontCount) return;  // no such font: the selected one stays
  // Relies on CurrentFont matching the surface, so code that selects a font directly must put the
  // old one back, as PrepareGlyphs does.
  if (f == e.draw.CurrentFont) return;
  if (e.draw.TextSurface != nullptr && e.draw.fonts[f] != nullptr) {
    gdi::SelectObject(e.draw.TextSurface, e.draw.fonts[f]);
  }
  e.draw.CurrentFont = f;
}

void PrepareGlyphs(Engine& e, const Sprite& s) {
  const bool text = s.specialMode == kSpecialText;
  if (!text && s.specialMode != kSpecialDigitalClock) return;
  gdi::DC* surface = e.draw.TextSurface;
  const int32_t f = s.fontId >= 0 && s.fontId < kFontCount ? s.fontId : CurrentFontIndex(e);
  if (surface == nullptr || e.draw.fonts[f] == nullptr) return;
  static constexpr char kClockCharacters[] = "0123456789:";
  const char* characters = text ? s.text.data() : kClockCharacters;
  // The -1 leaves out the terminating zero.
  const std::size_t count = text ? s.text.size() : sizeof kClockCharacters - 1;
  if (count == 0) return;
  gdi::HFONT previous = gdi::SelectObject(surface, e.draw.fonts[f]);
  gdi::SIZE size;
  // Measuring reads the glyph of every character; the text is measured in pieces that fit an int.
  for (std::size_t at = 0; at < count; at += 1u << 20) {
    // A text of 2,500,000 characters is measured as 1,048,576, 1,048,576 and 402,848.
    const std::size_t n = std::min<std::size_t>(count - at, 1u << 20);
    gdi::GetTextExtentPointA(surface, characters + at, static_cast<int>(n), &size);
  }
  if (previous != nullptr) gdi::SelectObject(surface, previous);
}

void ResetClockHands(Engine& e) {
  // No hand of ordinary length ends here, so the next analogue update sees a difference and draws.
  e.effects.clock.minuteHandEnd = gdi::POINT{-32768, -32768};
  e.effects.clock.hourHandEnd = gdi::POINT{0, 0};
}

void ClockFramesReloaded(Sprite& s) {
  if (s.specialMode != kSpecialAnalogueClock && s.specialMode != kSpecialDigitalClock) return;
  const bool drewBefore = s.clockLastUpdate != -16 || s.clockLastMinute != -1;
  if (!drewBefore) return;  // a clock's first start draws as the scene's other clocks let it
  // With -16 an update is due even at clock second 0, and -1 equals no minute.
  s.clockLastUpdate = -16;
  s.clockLastMinute = -1;
  s.clockRedraw = true;
}

void UpdateAnalogueClock(Engine& e, Sprite& s) {
  const int32_t now = e.view.ClockSeconds;
  // After an update at second 100 the next comes at 111; the sum is 64-bit so that it cannot
  // overflow.
  if (!(static_cast<int64_t>(now) > static_cast<int64_t>(s.clockLastUpdate) + 10)) return;
  s.clockLastUpdate = now;
  // Rounds to the nearest minute: second 89 gives 1, second 90 gives 2.
  const int32_t m = (now + 30) / 60;
  const int32_t minute = m % 60;
  double hours = m * 0.016666666666666666;
  if (hours >= 12) hours -= 12;
  // A twelfth of a turn per hour, fractions included: 13:30 gives m = 810, 13.5 hours, reduced to
  // 1.5, which is 45 degrees.
  const double hourAngle = hours * kPi * 0.16666666666666666;
  const double minuteAngle = minute * kPi * 0.03333333333333333;
  ClockState& c = e.effects.clock;
  const gdi::POINT minuteEnd = HandEnd(minuteAngle, c.MinuteHandLength);
  // The hands kept for the scene may be another clock's: a picture loaded afresh draws anyway.
  const bool sameHands = minuteEnd.x == c.minuteHandEnd.x && minuteEnd.y == c.minuteHandEnd.y;
  if (sameHands && !s.clockRedraw) return;
  s.clockRedraw = false;
  c.minuteHandEnd = minuteEnd;
  c.hourHandEnd = HandEnd(hourAngle, c.HourHandLength);
  RenderSpecial(e, s);
}

void DrawClockHands(Engine& e, Sprite& s, gdi::DC* textSurface) {
  if (textSurface == nullptr) return;
  const int32_t cx = FrameWidth(s.frames) / 2 + 1;
  const int32_t cy = FrameHeight(s.frames) / 2 + 1;
  const ClockState& c = e.effects.clock;
  // Hand lengths come from the script unchecked: keep the ends inside the coordinate range.
  auto at = [](int32_t centre, int32_t offset) {
    const int64_t v = int64_t(centre) + offset;
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  // One line runs from the minute hand's tip through the centre to the hour hand's tip.
  gdi::MoveToEx(textSurface, at(cx, c.minuteHandEnd.x), at(cy, c.minuteHandEnd.y), nullptr);
  gdi::LineTo(textSurface, cx, cy);
  gdi::LineTo(textSurface, at(cx, c.hourHandEnd.x), at(cy, c.hourHandEnd.y));
}

void UpdateDigitalClock(Engine& e, Sprite& s) {
  const int32_t now = e.view.ClockSeconds < 0 ? 0 : e.view.ClockSeconds;
  const int32_t minute = (now / 60) % 60;
  ClockState& c = e.effects.clock;
  c.ClockHour = (now / 3600) % 24;
  if (minute == s.clockLastMinute) return;
  s.changed = true;
  s.clockLastMinute = minute;
  // Second 45296 gives 12:34. DrawClockText counts on exactly five characters.
  std::snprintf(c.ClockText, sizeof c.ClockText, "%02d:%02d", static_cast<int>(c.ClockHour),
                static_cast<int>(minute));
  RenderSpecial(e, s);
}

void DrawClockText(Engine& e, Sprite& s, gdi::DC* textSurface) {
  if (textSurface == nullptr) return;
  SelectTextFont(e, s);
  gdi::TextOutA(textSurface, 5, 5, e.effects.clock.ClockText, 5);
}

// Shows one word per step. Between steps textCursor and wordLength still mark the word last drawn,
// so each step first moves past it.
void StepText(Engine& e, Sprite& s) {
  const std::string& text = s.text;
  const std::size_t size = text.size();
  if (size == 0 || s.textCursor >= size) return;

  // Tests the value before the decrement: a delay of 3 lets three calls pass and acts on the
  // fourth.
  const int32_t taken = s.textDelay;
  s.textDelay -= 1;
  if (taken > 0) return;
  s.textDelay = e.draw.CurrentFont == 6 ? 1 : 3;  // judged before this item's font is selected

  SelectTextFont(e, s);
  const int32_t font = CurrentFontIndex(e);
  const int32_t lineHeight = e.draw.LineHeight[font];
  const int32_t spaceWidth = e.draw.SpaceWidth[font];

  if (s.wordLength != 0) {
    const std::size_t length =
        std::min<std::size_t>(static_cast<std::size_t>(s.wordLength), size - s.textCursor);
    s.textX += spaceWidth + TextWidth(e, text.data() + s.textCursor, static_cast<int32_t>(length));
    s.textCursor += length;
  }
  if (s.textCursor >= size) return;

  while (s.textCursor < size && (text[s.textCursor] == ' ' || text[s.textCursor] == '\n')) {
    if (text[s.textCursor] == '\n') {
      s.textX = 1;
      // Cancels the delay set above, so the step after a line break comes on the next call.
      s.textDelay = 0;
      s.textY += lineHeight;
    }
    ++s.textCursor;
  }
  // Takes one tab per step; a second tab directly after it leaves an empty word, and the next step
  // consumes it.
  if (s.textCursor < size && text[s.textCursor] == '\t') {
    ++s.textCursor;
    s.textX += 2 * spaceWidth;
  }
  std::size_t end = s.textCursor;
  while (end < size && !IsBreak(text[end])) ++end;
  s.wordLength = static_cast<int32_t>(end - s.textCursor);

  const int32_t w = FrameWidth(s.frames);
  const int32_t h = FrameHeight(s.frames);
  const int32_t wordWidth =
      s.textCursor < size ? TextWidth(e, text.data() + s.textCursor, s.wordLength) : 0;
  // Words are never split. In a frame 200 wide, a word of 50 at textX 150 reaches 200, over the
  // limit of 198, and moves down a line.
  if (wordWidth + s.textX > w - 2) {
    s.textX = 0;
    s.textY += lineHeight;
  }
  // Scroll. A font at least as tall as the frame writes every word at the top without
  // scrolling (a line as tall as the frame would otherwise be written above it, out of sight).
  while (lineHeight + s.textY >= h) {
    // With lines of 20 in a frame of 100, a word at textY 80 counts one scrolled line and moves to
    // 60.
    s.scrollLines += 1;
    if (lineHeight >= h) {
      if (s.textY == 0) s.scrollLines = 0;
      s.textY = 0;
      // The loop condition holds here even with textY at 0, so only this break ends it.
      break;
    }
    s.textY -= lineHeight;
  }
  RenderSpecial(e, s);
  // Restarts the time base at each step, so a duration measured from it counts from the latest
  // word.
  SetTimeBase(e.view, s);
}

void DrawTextWord(Engine& e, Sprite& s, gdi::DC* textSurface) {
  if (textSurface == nullptr || s.textCursor >= s.text.size()) return;
  SelectTextFont(e, s);
  // Bounds the length to what is left of the text; a negative wordLength draws nothing.
  const std::size_t length = std::min<std::size_t>(
      static_cast<std::size_t>(s.wordLength < 0 ? 0 : s.wordLength), s.text.size() - s.textCursor);
  gdi::TextOutA(textSurface, s.textX, s.textY, s.text.data() + s.textCursor,
                static_cast<int>(length));
}

}  // namespace fp
