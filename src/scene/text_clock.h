#pragma once
// The analogue clock, the digital clock and the text written out word by word: the per-tick
// updates (called by Tick for specialMode 3, 4 and 5) and the stroke drawing that RenderSpecial
// calls on TextSurface (black text, white background, a one-pixel black pen already selected).
namespace fp {
namespace gdi {
class DC;
}
struct Engine;
struct Sprite;

constexpr int kSpecialAnalogueClock = 3;
constexpr int kSpecialDigitalClock = 4;
constexpr int kSpecialText = 5;

// Per-tick updates.
void UpdateAnalogueClock(Engine& e, Sprite& s);
void UpdateDigitalClock(Engine& e, Sprite& s);
void StepText(Engine& e, Sprite& s);

// Stroke drawing onto `textSurface` (TextSurface with the sprite's stroke mask selected).
void DrawClockHands(Engine& e, Sprite& s, gdi::DC* textSurface);
void DrawClockText(Engine& e, Sprite& s, gdi::DC* textSurface);
void DrawTextWord(Engine& e, Sprite& s, gdi::DC* textSurface);

// Forgets the hand positions kept for the scene, so that the next analogue clock update draws
// (for a new scene after a day change).
void ResetClockHands(Engine& e);

// A clock that has drawn before starts again on frames loaded afresh (its own were given up at
// the end of its last run): the new picture is blank, so its next update draws whatever time it
// kept. Called by Start.
void ClockFramesReloaded(Sprite& s);

// Makes the font of a text or digital clock item ready for every character it will show (its
// text, or the clock's digits), so that the ticks that write them read no glyph of their own.
// The font selected on TextSurface and CurrentFont stay as they were. Called when the item
// starts and when its text is changed.
void PrepareGlyphs(Engine& e, const Sprite& s);

// Selects font fontId into TextSurface unless it is CurrentFont already, and records it.
void SelectTextFont(Engine& e, Sprite& s);

}  // namespace fp
