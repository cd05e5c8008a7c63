// The room: backdrop, window frame, curtains, armchair and cat, fireplace
// pieces, clocks, candle and glass.
#include <algorithm>
#include <cmath>
#include <vector>

#include "draw.h"
#include "layout.h"
#include "painters.h"

namespace fp::art {
namespace {

using namespace layout;

const Rgb kOak = Hex(0x8a5a30);
const Rgb kOakDark = Hex(0x5a3618);
// Shared by WindowSurround in the backdrop and by Paint_winbcka's sash, so a change here keeps the
// fixed and the moving woodwork the same shade.
const Rgb kPaintWhite = Hex(0xeae2d2);
// Curtain takes its highlights and shadows from this one base through Lighter and Darker, so
// changing it recolours the pleats along with the cloth.
const Rgb kVelvet = Hex(0x8e1a24);
// Base for the armchair's leather; the lit and shaded parts are mixed from it with kWarmLight,
// Lighter and Darker rather than given colours of their own.
const Rgb kLeather = Hex(0x6a2418);  // oxblood
const Rgb kWarmLight = Hex(0xffc890);
const Rgb kNearBlack = Hex(0x141216);

// Paints whole 24-pixel repeats from x0: a dark stripe, a light stripe and a gold line between
// them. The last repeat is not cut at x1 and a sprig may run a few pixels past y1, so the caller
// must clip or paint over the overshoot. From 0 to 800 the last repeat starts at 792 and ends at
// 816.
void Wallpaper(cairo_t* cr, double x0, double y0, double x1, double y1) {
  const Rgb a = Hex(0x1d4a2c), b = Hex(0x255c37), gold = Hex(0x9a8a4a);
  for (double x = x0; x < x1; x += 24) {
    Colour(cr, a);
    cairo_rectangle(cr, x, y0, 12, y1 - y0);
    cairo_fill(cr);
    Colour(cr, b);
    cairo_rectangle(cr, x + 12, y0, 12, y1 - y0);
    cairo_fill(cr);
    Colour(cr, gold, 0.8);
    cairo_rectangle(cr, x + 11, y0, 1.2, y1 - y0);
    cairo_fill(cr);
    // a small damask sprig in the light stripes: stem, two pairs of leaves, a gold bud
    for (double y = y0 + 14 + (int(x / 24) % 2) * 20; y < y1; y += 40) {
      // The sprig sits in the middle of the light stripe, which runs from x + 12 to x + 24. The
      // loop above lowers the sprigs by 20, half their 40-pixel spacing, in every second repeat.
      // That parity comes from the absolute x, not from the distance to x0.
      const double mx = x + 18;
      cairo_move_to(cr, mx, y - 6);
      cairo_line_to(cr, mx, y + 7);
      Colour(cr, Hex(0x336a40));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      for (int k = 0; k < 2; ++k) {
        const double ly = y - 1 + k * 5, lw = 3.2 - k * 0.6;
        // The side is -1 and then +1, so one curve gives a mirrored pair of leaves. The lower pair
        // (k = 1) sits 5 pixels further down and is narrower, 2.6 against 3.2.
        for (int side = -1; side <= 1; side += 2) {
          cairo_move_to(cr, mx, ly);
          cairo_curve_to(cr, mx + side * lw, ly - 3, mx + side * lw * 1.4, ly, mx + side * lw * 0.4,
                         ly + 2);
          cairo_close_path(cr);
          Colour(cr, Hex(0x336a40));
          cairo_fill(cr);
        }
      }
      Colour(cr, Hex(0x9a8a48));
      EllipsePath(cr, mx, y - 7, 1.3, 1.6);
      cairo_fill(cr);
    }
  }
}

// Fakes a carved horizontal profile with one top-to-bottom gradient: light top edge, shaded hollow
// at 0.55, a second faint ridge at 0.7 and a dark underside. The stops are fractions of h, so the
// same profile fits a 6-pixel strip and a 26-pixel skirting.
void Moulding(cairo_t* cr, double x, double y, double w, double h, Rgb base) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  AddStop(p, 0, Lighter(base, 0.35));
  AddStop(p, 0.3, base);
  AddStop(p, 0.55, Darker(base, 0.25));
  AddStop(p, 0.7, Lighter(base, 0.15));
  AddStop(p, 1, Darker(base, 0.5));
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Draws boards in one-point perspective towards (400, 150). Board edges are spaced 34 pixels apart
// on the back line and projected to the front edge at y = 600. The projection divides by
// kFloorBackY - 150, so the back line has to stay below the vanishing point.
void Floor(cairo_t* cr) {
  const double vx = 400, vy = 150;
  Rng rng("floor");
  FillVertical(cr, 0, kFloorBackY, 800, 600 - kFloorBackY, Hex(0x5e3a1c), Hex(0x8c5a2e));
  // boards radiating from the vanishing point
  for (int i = -30; i <= 30; ++i) {
    double xb = 400 + i * 34.0;  // at the back line
    // By similar triangles, a point's distance from x = 400 grows in proportion to its depth below
    // y = 150. If the back line were at 450, t would be 1.5 and an edge at 434 there would reach
    // 451 at the front.
    double t = (600 - vy) / (kFloorBackY - vy);
    double xf = vx + (xb - vx) * t;
    double xb2 = 400 + (i + 1) * 34.0, xf2 = vx + (xb2 - vx) * t;
    // Tint, grain and board end are drawn from one generator in turn, five values a board. An
    // extra draw here would change the look of the boards that follow.
    Rgb c = Mix(Hex(0x7a4c26), Hex(0x9a6634), rng.Unit());
    cairo_move_to(cr, xb, kFloorBackY);
    cairo_line_to(cr, xb2, kFloorBackY);
    cairo_line_to(cr, xf2, 600);
    cairo_line_to(cr, xf, 600);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, kFloorBackY, 0, 600);
    AddStop(p, 0, Darker(c, 0.35));
    AddStop(p, 1, c);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // grain streaks
    for (int g = 0; g < 3; ++g) {
      // The same fraction u of the board's width is used at the back and at the front, so a streak
      // converges with its board instead of crossing the edges.
      double u = rng.Range(0.15, 0.85);
      cairo_move_to(cr, xb + (xb2 - xb) * u, kFloorBackY);
      cairo_line_to(cr, xf + (xf2 - xf) * u, 600);
      Colour(cr, Darker(c, 0.25), 0.5);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
    }
    cairo_move_to(cr, xb, kFloorBackY);
    cairo_line_to(cr, xf, 600);
    Colour(cr, Hex(0x3a2010));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // a board end somewhere along it
    double e = rng.Range(0.1, 0.9);
    double y = kFloorBackY + e * (600 - kFloorBackY);
    // The same projection as t, taken at height y, so the joint ends exactly on the board's two
    // slanting edges. The stroke still uses the dark colour set for the edge line.
    double s = (y - vy) / (kFloorBackY - vy);
    cairo_move_to(cr, vx + (xb - vx) * s, y);
    cairo_line_to(cr, vx + (xb2 - vx) * s, y);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

void Rug(cairo_t* cr) {
  const double yb = 492, yf = 596;
  // Builds the rug outline shrunk by inset. The front corners move in faster than the back ones
  // (1.3 against 1), and the front edge rises by 0.6 of the inset while the back drops by 0.5,
  // which keeps the borders in perspective. At inset 8 the back edge runs from 328 to 592 at y =
  // 496.
  auto quad = [&](double inset) {
    cairo_move_to(cr, 320 + inset, yb + inset * 0.5);
    cairo_line_to(cr, 600 - inset, yb + inset * 0.5);
    cairo_line_to(cr, 660 - inset * 1.3, yf - inset * 0.6);
    cairo_line_to(cr, 250 + inset * 1.3, yf - inset * 0.6);
    cairo_close_path(cr);
  };
  quad(0);
  FillPathVertical(cr, Hex(0x6a1418), Hex(0x9a2024));
  // Starts a clean path so that an outline still held from the fill cannot join the next quad. The
  // three quads are painted from large to small, and the gold one stays visible only as the band
  // between insets 8 and 12.
  cairo_new_path(cr);
  quad(8);
  FillPathVertical(cr, Hex(0xa08038), Hex(0xc8a048));
  cairo_new_path(cr);
  quad(12);
  FillPathVertical(cr, Hex(0x5a1014), Hex(0x8c1c20));
  cairo_new_path(cr);
  // a medallion
  GradEllipse(cr, 458, 548, 72, 22, Hex(0x9a2a26), Hex(0x6a1618));
  cairo_set_line_width(cr, 2);
  EllipsePath(cr, 458, 548, 72, 22);
  StrokeLine(cr, Hex(0xb89040), 2);
  EllipsePath(cr, 458, 548, 36, 11);
  StrokeLine(cr, Hex(0x2a5a3a), 3);
  // fringe
  for (double x = 252; x < 658; x += 4) {
    cairo_move_to(cr, x, yf);
    cairo_line_to(cr, x - 1, yf + 4);
  }
  // The loop only collects the threads as separate segments; this single stroke paints the whole
  // fringe.
  StrokeLine(cr, Hex(0xd8c8a0), 1);
}

// The head moulding is 32 pixels wider than the opening so that it caps the 16-pixel side pieces,
// and the window board sticks out 8 pixels further on each side. The left side piece is lit and
// the right one shaded, in keeping with a lamp on the left.
void WindowSurround(cairo_t* cr) {
  const Rect w = kWindow;
  // architrave
  Moulding(cr, w.x - 16, w.y - 16, w.w + 32, 16, kPaintWhite);
  cairo_save(cr);
  FillHorizontal(cr, w.x - 16, w.y, 16, w.h, Lighter(kPaintWhite, 0.2), Darker(kPaintWhite, 0.3));
  FillHorizontal(cr, w.Right(), w.y, 16, w.h, Darker(kPaintWhite, 0.15), Darker(kPaintWhite, 0.45));
  cairo_restore(cr);
  // the room's window board below the sash
  Moulding(cr, w.x - 24, w.Bottom(), w.w + 48, 12, kPaintWhite);
  FillVertical(cr, w.x - 16, w.Bottom() + 12, w.w + 32, 8, Darker(kPaintWhite, 0.4),
               Darker(kPaintWhite, 0.6));
  // the opening itself is covered by the window band; keep it a dark night blue
  FillVertical(cr, w.x, w.y, w.w, w.h, Hex(0x101c38), Hex(0x24345a));
}

// Painted from back to front: chimney breast, marble surround, brick opening, grate, mantel shelf,
// then hearth and fender. Later pieces hide the rough edges of earlier ones, for example the
// shelf's lower moulding covers the top of the marble, so the order matters.
void Fireplace(cairo_t* cr) {
  const Rect f = kFireplace;
  const Rect h = kHearth;
  // chimney breast: slightly lighter wallpaper panel
  cairo_save(cr);
  // Wallpaper paints whole repeats and may pass f.Right(), and the warm tint below is a
  // cairo_paint over the full surface. Without this clip both would spread beyond the chimney
  // breast.
  cairo_rectangle(cr, f.x, kCeilingY, f.w, kFloorBackY - kCeilingY);
  cairo_clip(cr);
  Wallpaper(cr, f.x, kCeilingY, f.Right(), kFloorBackY);
  Colour(cr, Hex(0xffe0a0), 0.08);
  cairo_paint(cr);
  cairo_restore(cr);
  FillHorizontal(cr, f.x - 6, kCeilingY, 6, kFloorBackY - kCeilingY, Hex(0x0e2616), Hex(0x1a3a24));
  // surround: cream marble
  const Rgb marble = Hex(0xd8ccb4);
  // The surround reaches 34 pixels beyond the hearth on each side and begins 14 pixels below the
  // mantel top, exactly where the shelf moulding ends.
  const double sx = h.x - 34, sw = h.w + 68, sy = kMantelTopY + 14;
  cairo_rectangle(cr, sx, sy, sw, h.Bottom() - sy);
  FillPathVertical(cr, Lighter(marble, 0.2), Darker(marble, 0.2));
  cairo_new_path(cr);
  // One generator serves the marble veins and then the brick tints, so changing the number of
  // veins also changes the bricks.
  Rng rng("marble");
  for (int i = 0; i < 18; ++i) {
    double x = rng.Range(sx, sx + sw), y = rng.Range(sy, h.Bottom());
    // Only the start of a vein is confined to the surround. Its curve may stray outside, and the
    // opening, shelf and hearth slab painted later cover the parts that fall on them.
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + rng.Range(-20, 20), y + rng.Range(0, 30), x + rng.Range(-20, 20),
                   y + rng.Range(10, 40), x + rng.Range(-25, 25), y + rng.Range(20, 60));
    Colour(cr, Hex(0xa89c88), 0.6);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
  // pilasters' edges
  for (double x : {sx, h.Right() + 4.0}) {
    // Each pilaster is 30 pixels wide with a 4-pixel strip at either edge, light on the left and
    // dark on the right. The left one spans sx to h.x - 4, and the right one starts at h.Right() +
    // 4 and ends flush with the surround.
    FillHorizontal(cr, x, sy + 4, 4, h.Bottom() - sy - 4, Lighter(marble, 0.4), marble);
    FillHorizontal(cr, x + 26, sy + 4, 4, h.Bottom() - sy - 4, marble, Darker(marble, 0.35));
  }
  // opening: brick back, soot, grate
  cairo_rectangle(cr, h.x, h.y, h.w, h.h);
  cairo_set_source_rgb(cr, 0.09, 0.05, 0.04);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_rectangle(cr, h.x + 6, h.y, h.w - 12, h.h);
  cairo_clip(cr);
  // Bricks are 15 by 7 on a 17 by 9 grid, so 2 pixels of the dark back show as mortar. Odd rows
  // shift by 8, about half a brick, and column -1 fills the gap this leaves at the left.
  for (int row = 0; row < 12; ++row) {
    double y = h.y + 6 + row * 9;
    for (int col = -1; col < 8; ++col) {
      double x = h.x + 8 + col * 17 + (row % 2) * 8;
      Rgb c = Mix(Hex(0x4a1c12), Hex(0x6a2a1a), rng.Unit());
      // Soot thins towards the hearth: row 0 is darkened by 0.5 and row 11 by about 0.13.
      c = Darker(c, 0.5 - 0.4 * row / 12.0);
      // A brick that starts left of the opening is pushed in but keeps its full width, and the
      // next column then paints over its right end. The double is spelled out so that std::max
      // accepts both arguments even if Rect holds integers.
      cairo_rectangle(cr, std::max<double>(x, h.x + 6), y, 15, 7);
      Colour(cr, c);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
  // inner shadow of the opening
  cairo_pattern_t* p = cairo_pattern_create_linear(0, h.y, 0, h.y + 50);
  AddStop(p, 0, Hex(0x0c0806), 0.95);
  AddStop(p, 1, Hex(0x0c0806), 0.0);
  cairo_rectangle(cr, h.x, h.y, h.w, 50);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // arch of the opening
  cairo_rectangle(cr, h.x - 4, h.y - 8, h.w + 8, 8);
  FillPathVertical(cr, Lighter(marble, 0.3), Darker(marble, 0.3));
  cairo_new_path(cr);
  Colour(cr, Hex(0xb8a070));
  EllipsePath(cr, h.x + h.w / 2.0, h.y - 4, 10, 5);
  cairo_fill(cr);
  // grate bars
  for (int i = 0; i < 7; ++i) {
    double x = h.x + 14 + i * 15.5;
    cairo_rectangle(cr, x, h.Bottom() - 34, 4, 30);
    FillPathVertical(cr, Hex(0x3a3438), Hex(0x18161a));
    cairo_new_path(cr);
  }
  cairo_rectangle(cr, h.x + 8, h.Bottom() - 10, h.w - 16, 6);
  FillPathVertical(cr, Hex(0x4a4448), Hex(0x1a181c));
  cairo_new_path(cr);
  // mantel shelf
  Moulding(cr, f.x - 6, kMantelTopY, f.w + 12, 14, Hex(0x7a4a26));
  Moulding(cr, f.x + 4, kMantelTopY + 14, f.w - 8, 6, Hex(0x6a3e20));
  // hearth slab
  cairo_move_to(cr, f.x - 14, h.Bottom());
  cairo_line_to(cr, f.Right() + 14, h.Bottom());
  cairo_line_to(cr, f.Right() + 24, h.Bottom() + 18);
  cairo_line_to(cr, f.x - 24, h.Bottom() + 18);
  cairo_close_path(cr);
  FillPathVertical(cr, Hex(0x8a8078), Hex(0x4a4440));
  cairo_new_path(cr);
  // brass fender
  cairo_rectangle(cr, h.x - 20, h.Bottom() + 2, h.w + 40, 5);
  FillPathVertical(cr, Hex(0xf0d080), Hex(0x8a6a20));
  cairo_new_path(cr);
}

void MantelClockCase(cairo_t* cr) {
  const Rect c = kMantelClock;
  const double cx = c.x + kClockCentre, cy = c.y + kClockCentre;
  // case: arched walnut
  cairo_move_to(cr, c.x - 10, kMantelTopY);
  cairo_line_to(cr, c.x - 10, cy);
  // Cairo angles grow clockwise on a surface with y downwards, so pi to 2 pi passes over the top.
  // The side lines meet the arc smoothly as long as kClockCentre is half the clock's width;
  // otherwise cairo adds a connecting line at the joint.
  cairo_arc(cr, cx, cy, c.w / 2.0 + 10, kPi, 2 * kPi);
  cairo_line_to(cr, c.Right() + 10, kMantelTopY);
  cairo_close_path(cr);
  // (the case rises above the dial)
  FillPathRadial(cr, cx - 20, cy - 20, 70, Hex(0x8a5430), Hex(0x3a1e0e));
  cairo_new_path(cr);
  cairo_rectangle(cr, c.x - 14, kMantelTopY - 6, c.w + 28, 6);
  FillPathVertical(cr, Hex(0x9a6438), Hex(0x4a2812));
  cairo_new_path(cr);
  // bezel and dial
  EllipsePath(cr, cx, cy, 30, 30);
  FillPathRadial(cr, cx - 10, cy - 10, 40, Hex(0xffe8a0), Hex(0x8a6420));
  cairo_new_path(cr);
}

// Clock dial face shared by the backdrop and the clock set (dial centre at cx, cy).
void Dial(cairo_t* cr, double cx, double cy, bool darkCentre) {
  EllipsePath(cr, cx, cy, 28, 28);
  FillPathRadial(cr, cx - 8, cy - 8, 36, Hex(0xfff8e8), Hex(0xd8ccb0));
  cairo_new_path(cr);
  for (int i = 0; i < 60; ++i) {
    // Each tick is 6 degrees on. Using sine for x and minus cosine for y puts tick 0 at twelve and
    // runs clockwise: tick 15 has angle pi / 2 and lands at three o'clock.
    double a = i * kPi / 30;
    // Every fifth tick starts further in, at 22 instead of 24.5, and is drawn thicker. Both kinds
    // end at 26.5, just inside the dial's edge.
    double r0 = (i % 5 == 0) ? 22 : 24.5;
    cairo_move_to(cr, cx + std::sin(a) * r0, cy - std::cos(a) * r0);
    cairo_line_to(cr, cx + std::sin(a) * 26.5, cy - std::cos(a) * 26.5);
    Colour(cr, Hex(0x2a2420));
    cairo_set_line_width(cr, i % 5 == 0 ? 1.8 : 0.7);
    cairo_stroke(cr);
  }
  if (darkCentre) {
    EllipsePath(cr, cx, cy, kClockHandsRadius, kClockHandsRadius);
    FillPathRadial(cr, cx - 5, cy - 5, kClockHandsRadius + 1, Hex(0x2a2430), Hex(0x141218));
    cairo_new_path(cr);
  } else {
    EllipsePath(cr, cx, cy, 2.5, 2.5);
    Colour(cr, Hex(0x8a6420));
    cairo_fill(cr);
  }
}

// The digital alarm clock: red case, bells, LCD window. The backdrop shows it
// with a dark LCD; the clock set has the LCD lit green, the colour the digits
// take when the digital clock draws them.
void AlarmClock(cairo_t* cr, double x0, double y0, bool lit) {
  const double W = kAlarmClock.w, H = kAlarmClock.h;
  const Rect l = kAlarmLcd;
  cairo_save(cr);
  // From here the origin is the clock's own corner, and kAlarmLcd is used as an offset within the
  // case. That lets one routine serve the backdrop at its room position and the sprite at (0, 0).
  cairo_translate(cr, x0, y0);
  // The half-pixel inset centres the 1-pixel outline on pixel middles, so it stays crisp and is
  // not cut off at the edge of a frame of exactly W by H.
  RoundRectPath(cr, 0.5, 0.5, W - 1, H - 1, 6);
  FillPathRadial(cr, 12, 4, 70, Hex(0xe04038), Hex(0x701012));
  StrokeLine(cr, Hex(0x4a0a0a), 1);
  RoundRectPath(cr, l.x - 1.5, l.y - 1.5, l.w + 3, l.h + 3, 3);
  Colour(cr, Hex(0x1a1a14));
  cairo_fill(cr);
  cairo_rectangle(cr, l.x, l.y, l.w, l.h);
  if (lit) FillPathVertical(cr, Hex(0x9aff70), Hex(0x40c030));
  else FillPathVertical(cr, Hex(0x203a1c), Hex(0x142814));
  cairo_new_path(cr);
  // a glint on the glass and a snooze button on the top edge
  cairo_move_to(cr, l.x + 2, l.y + l.h - 3);
  cairo_line_to(cr, l.x + 9, l.y + 2);
  StrokeLine(cr, lit ? Hex(0xd8ffc0) : Hex(0x3a5a34), 1);
  cairo_restore(cr);
}

void SideTable(cairo_t* cr) {
  const Rect t = kSideTable;
  const double cx = t.x + t.w / 2.0;
  // The legs start 6 pixels below the table's top edge, and the two ellipses painted last hide
  // their upper ends.
  for (double dx : {-24.0, 24.0, -10.0, 10.0}) {
    cairo_rectangle(cr, cx + dx - 2.5, t.y + 6, 5, t.h - 6);
    FillPathVertical(cr, Hex(0x6a3c1c), Hex(0x3a200e));
    cairo_new_path(cr);
  }
  cairo_rectangle(cr, cx - 28, t.y + 40, 56, 3);
  Colour(cr, Hex(0x4a2a12));
  cairo_fill(cr);
  GradEllipse(cr, cx, t.y + 6, 42, 9, Hex(0x5a3218), Hex(0x3a1e0c));
  GradEllipse(cr, cx - 6, t.y + 2, 40, 8, Hex(0xa8703c), Hex(0x6a4020));
}

// A standard lamp in the far left corner, the room's warm light.
void StandardLamp(cairo_t* cr) {
  // The lamp stands so close to the edge that its shade, 28 pixels to either side, runs from -14
  // to 42 and is partly cut off by the surface.
  const double x = 14;
  cairo_rectangle(cr, x - 2, 200, 4, 330);
  FillPathVertical(cr, Hex(0xc8a050), Hex(0x6a4a18));
  cairo_new_path(cr);
  GradEllipse(cr, x, 532, 16, 5, Hex(0xb08838), Hex(0x4a3010));
  // the glowing shade
  Glow(cr, x, 190, 90, Hex(0xffd890), 0.5);
  cairo_move_to(cr, x - 14, 160);
  cairo_line_to(cr, x + 14, 160);
  cairo_line_to(cr, x + 28, 204);
  cairo_line_to(cr, x - 28, 204);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(x - 28, 0, x + 28, 0);
  AddStop(p, 0, Hex(0xf8c878));
  AddStop(p, 0.45, Hex(0xfff0c0));
  AddStop(p, 1, Hex(0xe0a050));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  for (double fx = x - 28; fx <= x + 28; fx += 3) {
    cairo_move_to(cr, fx, 204);
    cairo_line_to(cr, fx, 209);
  }
  StrokeLine(cr, Hex(0xc88838), 1.2);
}

// Lays two translucent gradients over whatever is already on the surface, so anything drawn
// afterwards is neither warmed nor darkened by it.
void LampLight(cairo_t* cr) {
  // warm light from a lamp off to the left, and a darker far corner
  cairo_pattern_t* p = cairo_pattern_create_radial(-40, 250, 20, -40, 250, 760);
  AddStop(p, 0, Hex(0xffd890), 0.38);
  AddStop(p, 0.45, Hex(0xffc070), 0.12);
  AddStop(p, 1, Hex(0x000000), 0.0);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  // The vignette is clear within 250 pixels of (420, 330), and its full 0.55 would be reached only
  // at 700. On the 800 by 600 room the furthest corner, (0, 0), is about 534 away, so the
  // strongest darkening is about 0.35.
  cairo_pattern_t* q = cairo_pattern_create_radial(420, 330, 250, 420, 330, 700);
  AddStop(q, 0, Hex(0x000000), 0.0);
  AddStop(q, 1, Hex(0x080408), 0.55);
  cairo_set_source(cr, q);
  cairo_paint(cr);
  cairo_pattern_destroy(q);
}

void FramedPicture(cairo_t* cr) {
  const double x = 70, y = 108, w = 110, h = 70;
  Bevel(cr, x - 8, y - 8, w + 16, h + 16, Hex(0xb08a40), 5);
  FillVertical(cr, x, y, w, h * 0.6, Hex(0x6a8ab0), Hex(0xd8c8a8));
  // The ground starts at 0.55 of the height while the sky runs to 0.6, so the two overlap and no
  // gap can show at the horizon. The curved hill is then painted over the join.
  FillVertical(cr, x, y + h * 0.55, w, h * 0.45, Hex(0x4a6a3a), Hex(0x2a4022));
  cairo_move_to(cr, x, y + h * 0.62);
  cairo_curve_to(cr, x + 30, y + h * 0.4, x + 60, y + h * 0.5, x + w, y + h * 0.45);
  cairo_line_to(cr, x + w, y + h);
  cairo_line_to(cr, x, y + h);
  cairo_close_path(cr);
  FillPathVertical(cr, Hex(0x5a7a44), Hex(0x2a4022));
  cairo_new_path(cr);
  Colour(cr, Hex(0xf0e0c0), 0.8);
  EllipsePath(cr, x + 82, y + 16, 7, 7);
  cairo_fill(cr);
}

}  // namespace

// Composes the static backdrop from far to near, and the frame information is ignored. Floor must
// follow Wallpaper because it covers sprigs that overrun the back line. The furniture has to be
// finished before LampLight so that the light falls on it, and StandardLamp comes last to keep its
// shade at full brightness.
void Paint_rooma(cairo_t* cr, const FrameInfo&) {
  // ceiling and cornice
  FillVertical(cr, 0, 0, 800, kCeilingY, Hex(0xc8b898), Hex(0xa89878));
  Wallpaper(cr, 0, kCeilingY, 800, kFloorBackY);
  // Starts 4 pixels above the wall so that the cornice covers the seam between ceiling and
  // wallpaper.
  Moulding(cr, 0, kCeilingY - 4, 800, 12, Hex(0xe0d4bc));
  Moulding(cr, 0, kPictureRailY, 800, 7, kOak);
  FramedPicture(cr);
  WindowSurround(cr);
  Floor(cr);
  Moulding(cr, 0, kFloorBackY - 26, 800, 26, kOak);
  FillVertical(cr, 0, kFloorBackY, 800, 4, Hex(0x2a180a), Hex(0x4a2c14));
  Rug(cr);
  Fireplace(cr);
  MantelClockCase(cr);
  Dial(cr, kMantelClock.x + kClockCentre, kMantelClock.y + kClockCentre, false);
  // soft contact shadows where the armchair and the tree's pot stand
  GradEllipse(cr, kArmchair.x + kArmchair.w / 2.0, kArmchair.Bottom() - 6, kArmchair.w * 0.55, 12,
              Hex(0x1a0806), Hex(0x1a0806), 0.45, 0.0);
  GradEllipse(cr, kTree.x + kTree.w / 2.0, kTree.Bottom() - 6, 60, 9, Hex(0x1a0806), Hex(0x1a0806),
              0.4, 0.0);
  SideTable(cr);
  AlarmClock(cr, kAlarmClock.x, kAlarmClock.y, false);
  LampLight(cr);
  StandardLamp(cr);
}

// Repeats the backdrop's bezel and dial around kClockCentre, so it coincides with the painted
// clock when placed at kMantelClock's corner. The difference is the dark disc of radius
// kClockHandsRadius in the middle.
void Paint_clock(cairo_t* cr, const FrameInfo&) {
  const double cx = kClockCentre, cy = kClockCentre;
  EllipsePath(cr, cx, cy, 30, 30);
  FillPathRadial(cr, cx - 10, cy - 10, 40, Hex(0xffe8a0), Hex(0x8a6420));
  cairo_new_path(cr);
  Dial(cr, cx, cy, true);
}

// Paints only the woodwork and leaves the panes untouched, so whatever lies beneath shows through
// them. The heights are fixed: a 14-pixel top rail, 212 of glazing, a bottom rail from 226 to 244
// and the window board below that.
void Paint_winbcka(cairo_t* cr, const FrameInfo& f) {
  const Rgb paint = kPaintWhite;
  auto bar = [&](double x, double y, double w, double h, bool vertical) {
    cairo_rectangle(cr, x, y, w, h);
    // The gradient has to run across the narrow side of a bar to make it look rounded, hence a
    // left-to-right pattern for uprights and a top-to-bottom one for rails.
    if (vertical) {
      cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
      AddStop(p, 0, Lighter(paint, 0.3));
      AddStop(p, 0.4, paint);
      AddStop(p, 1, Darker(paint, 0.45));
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    } else {
      FillPathVertical(cr, Lighter(paint, 0.3), Darker(paint, 0.4));
      cairo_new_path(cr);
    }
  };
  const double W = f.w, H = f.h;
  // glazing bars
  for (double x : {79.0, 221.0}) bar(x - 2.5, 14, 5, 212, true);
  for (double y : {66.0, 176.0}) bar(14, y - 2.5, W - 28, 5, false);
  bar(146, 14, 8, 212, true);
  bar(14, 118, W - 28, 11, false);
  // outer frame
  bar(0, 0, 14, H, true);
  bar(W - 14, 0, 14, H, true);
  bar(0, 0, W, 14, false);
  bar(0, 226, W, 18, false);
  // sash lifts
  for (double x : {60.0, 240.0}) {
    Colour(cr, Hex(0xc8a048));
    EllipsePath(cr, x, 123, 4, 2.5);
    cairo_fill(cr);
  }
  Colour(cr, Hex(0xb89038));
  RoundRectPath(cr, 140, 112, 20, 7, 2);
  cairo_fill(cr);
  // inner window board
  cairo_rectangle(cr, 0, 244, W, H - 244);
  FillPathVertical(cr, Lighter(paint, 0.4), Darker(paint, 0.35));
  cairo_new_path(cr);
  Colour(cr, Darker(paint, 0.5));
  cairo_rectangle(cr, 0, 244, W, 1);
  cairo_fill(cr);
  // shadow lines where the bars meet the frame
  Colour(cr, Darker(paint, 0.55), 0.8);
  cairo_rectangle(cr, 14, 14, W - 28, 1.5);
  cairo_fill(cr);
}

namespace {

// A velvet curtain hanging from a rod: `outer` is the edge at the wall,
// covering `width` pixels towards the window, gathered near the tie-back.
void Curtain(cairo_t* cr, const FrameInfo& f, bool left) {
  // Frame 0 is gathered at the wall, frame 1 is half drawn and frame 2 reaches to within 2 pixels
  // of the frame's width. The index is capped at 2 here and must not be negative.
  const double widths[3] = {44, 100, f.w - 2.0};
  const double width = widths[std::min(f.index, 2)];
  const double tie = f.index == 2 ? 0 : (f.index == 0 ? 0.55 : 0.3);
  const double W = f.w, H = f.h;
  auto edge = [&](double y) {  // distance of the inner edge from the outer side
    double t = y / H;
    // A bell curve narrows the cloth around 0.62 of the height. In frame 0 the width of 44 shrinks
    // to 44 * 0.45 = 19.8 at the tie-back and is back to about 35 at 0.22 above or below it. With
    // tie 0 the edge is straight.
    double pinch = tie * std::exp(-std::pow((t - 0.62) / 0.22, 2));
    return width * (1 - pinch);
  };
  // The drawing below is laid out with x = 0 at the wall for both curtains. The right one differs
  // only in the mirror flag and in the name given to its random generator.
  SaveMirrored(cr, W, !left);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 8);
  for (double y = 8; y <= H - 6; y += 4) cairo_line_to(cr, edge(y), y);
  // The loop moves in steps of 4 and may stop short of H - 6, so this point makes sure the edge
  // meets the hem.
  cairo_line_to(cr, edge(H - 6), H - 6);
  // wavy hem
  for (double x = edge(H - 6); x >= 0; x -= 3) cairo_line_to(cr, x, H - 6 + 3 * std::sin(x * 0.25));
  cairo_close_path(cr);
  // The silhouette becomes the clip and also stays as the path for the base fill. The clip is what
  // lets the pleats below be plain rectangles and still follow the pinched edge and wavy hem.
  cairo_clip_preserve(cr);
  Colour(cr, kVelvet);
  cairo_fill(cr);
  // folds: round pleats hanging from the rings, of uneven width, swaying a little as they fall
  // and opening out towards the hem; each pleat lit on its left flank, deep shadow between
  const int folds = f.index == 2 ? 11 : 6;
  Rng rng(left ? "curtain-l" : "curtain-r");
  std::vector<double> at(folds + 1), sway(folds + 1), phase(folds + 1);
  for (int k = 0; k <= folds; ++k) {
    // Pleat boundaries are kept as fractions of the cloth's width, so they squeeze together
    // wherever edge() narrows. The first and last stay at 0 and 1 to cover the cloth fully. With 6
    // folds, boundary 1 falls between 0.7 / 6 and 1.3 / 6.
    at[k] = (k + (k == 0 || k == folds ? 0 : rng.Range(-0.3, 0.3))) / folds;
    sway[k] = k == 0 || k == folds ? 0 : rng.Range(0.15, 0.4) / folds;
    phase[k] = rng.Range(0, 2 * kPi);
  }
  auto boundary = [&](int k, double y) {
    const double t = y / H;
    // Multiplying by t makes the sway grow from the rod to the hem. The clamp keeps a swaying
    // boundary from leaving the cloth.
    return edge(y) * std::clamp(at[k] + sway[k] * std::sin(t * 2.6 + phase[k]) * t, 0.0, 1.0);
  };
  for (int y = 8; y < H; y += 2) {
    for (int k = 0; k < folds; ++k) {
      const double x0 = boundary(k, y), x1 = boundary(k + 1, y);
      // Neighbouring boundaries can come together or even cross near the hem. Such a pleat is
      // skipped, and the base velvet or the next pleat shows instead.
      if (x1 - x0 < 0.5) continue;
      cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
      AddStop(p, 0, Darker(kVelvet, 0.6));
      AddStop(p, 0.12, Darker(kVelvet, 0.3));
      AddStop(p, 0.38, Lighter(kVelvet, 0.25));
      AddStop(p, 0.6, kVelvet);
      AddStop(p, 0.88, Darker(kVelvet, 0.35));
      AddStop(p, 1, Darker(kVelvet, 0.6));
      // Strips are 2 pixels high to match the row step, and half a pixel too wide so that no
      // bright seam opens between adjacent pleats.
      cairo_rectangle(cr, x0, y, x1 - x0 + 0.5, 2);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
  }
  // lamp light from the left falls more on the left curtain
  cairo_pattern_t* light = cairo_pattern_create_linear(0, 0, 0, H);
  AddStop(light, 0, Hex(0x000000), 0.25);
  AddStop(light, 0.5, Hex(0x000000), 0.0);
  AddStop(light, 1, Hex(0x000000), 0.3);
  cairo_set_source(cr, light);
  cairo_paint(cr);
  cairo_pattern_destroy(light);
  // Restoring drops the silhouette clip, because the cord, the fringe and the rod reach outside
  // the cloth. It also undoes the mirroring, which is why SaveMirrored is called again straight
  // away.
  cairo_restore(cr);
  SaveMirrored(cr, W, !left);
  // tie-back cord
  if (tie > 0) {
    // The same 0.62 as in edge(), so the cord sits at the narrowest point; change them together.
    double y = H * 0.62;
    cairo_move_to(cr, 0, y - 4);
    cairo_curve_to(cr, edge(y) * 0.5, y + 4, edge(y) * 0.9, y + 2, edge(y) + 1, y - 2);
    StrokeLine(cr, Hex(0xd8a840), 4);
    Ball(cr, edge(y) * 0.3, y + 10, 4, Hex(0xd8a840));
  }
  // gold fringe at the hem
  for (double x = 0; x < edge(H - 6); x += 3) {
    // Repeats the hem's sine wave so that each thread starts on the cloth's lower edge.
    cairo_move_to(cr, x, H - 6 + 3 * std::sin(x * 0.25));
    cairo_line_to(cr, x, H - 1 + 3 * std::sin(x * 0.25) * 0.5);
  }
  StrokeLine(cr, Hex(0xc89838), 1.5);
  // brass rod with rings across the whole width
  cairo_rectangle(cr, 0, 2, W, 5);
  FillPathVertical(cr, Hex(0xf8e0a0), Hex(0x8a6420));
  cairo_new_path(cr);
  // The rings are spread over the cloth's width, not the rod's, so they bunch up with the curtain.
  // In frame 0 the step is 44 / 7, about 6.3, giving seven rings from 4 to about 41.7.
  for (double x = 4; x < width; x += width / (folds + 1)) {
    EllipsePath(cr, x, 6, 3.5, 3.5);
    StrokeLine(cr, Hex(0xb08830), 1.4);
  }
  Ball(cr, 5, 4.5, 5, Hex(0xd0a040));
  cairo_restore(cr);
}

// The wing-back armchair; `seatLift` raises nothing but lets the cat sit in it.
void Armchair(cairo_t* cr, const FrameInfo& f) {
  (void)f;
  const Rgb c = kLeather;
  // leather lit warmly from the left; every part gets a dark seam outline
  auto shade = [&](double lx, double ly, double r, Rgb base) {
    cairo_pattern_t* p = cairo_pattern_create_radial(lx, ly, 0, lx, ly, r);
    AddStop(p, 0, Mix(base, kWarmLight, 0.38));
    AddStop(p, 0.35, Mix(base, kWarmLight, 0.12));
    AddStop(p, 0.75, base);
    AddStop(p, 1, Darker(base, 0.55));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    StrokeLine(cr, Darker(base, 0.65), 1.2);
  };
  // legs
  for (double x : {34.0, 160.0}) {
    // The legs are painted first, and the skirt, which ends at y = 178, later covers their top 2
    // pixels.
    cairo_rectangle(cr, x, 176, 10, 18);
    FillPathVertical(cr, Hex(0x6a3c1c), Hex(0x2a160a));
    cairo_new_path(cr);
    Ball(cr, x + 5, 191, 5, Hex(0xb89040));
  }
  // back with wings
  cairo_move_to(cr, 28, 120);
  cairo_curve_to(cr, 14, 70, 18, 24, 40, 14);
  cairo_curve_to(cr, 70, 2, 130, 2, 160, 14);
  cairo_curve_to(cr, 182, 24, 186, 70, 172, 120);
  cairo_close_path(cr);
  shade(70, 30, 170, c);
  // buttons on the back
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4 - (row % 2); ++col) {
      double x = 62 + col * 25 + (row % 2) * 12.5, y = 32 + row * 24;
      GradEllipse(cr, x, y, 2.5, 2.5, Darker(c, 0.6), Darker(c, 0.3));
      cairo_move_to(cr, x - 12, y - 12);
      cairo_line_to(cr, x, y);
      cairo_line_to(cr, x + 12, y - 12);
      Colour(cr, Darker(c, 0.45), 0.6);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  // seat cushion
  cairo_move_to(cr, 36, 118);
  cairo_curve_to(cr, 60, 106, 140, 106, 164, 118);
  cairo_line_to(cr, 168, 146);
  cairo_curve_to(cr, 140, 152, 60, 152, 32, 146);
  cairo_close_path(cr);
  shade(80, 112, 120, Lighter(c, 0.05));
  // front skirt
  cairo_rectangle(cr, 30, 146, 140, 32);
  FillPathVertical(cr, Mix(c, kWarmLight, 0.06), Darker(c, 0.55));
  StrokeLine(cr, Darker(c, 0.65), 1.2);
  cairo_move_to(cr, 30, 150);
  cairo_line_to(cr, 170, 150);
  StrokeLine(cr, Darker(c, 0.6), 1.2);
  // arms (rolled)
  for (int side = 0; side < 2; ++side) {
    // Both arms are 40 pixels wide, and they come after the cushion and skirt so that they overlap
    // their ends. The left arm is warmed and the right one darkened to suit light from the left.
    double x = side == 0 ? 4 : 156;
    cairo_move_to(cr, x, 86);
    cairo_curve_to(cr, x, 70, x + 40, 70, x + 40, 86);
    cairo_line_to(cr, x + 38, 178);
    cairo_line_to(cr, x + 4, 178);
    cairo_close_path(cr);
    shade(x + 10, 84, 90, side == 0 ? Mix(c, kWarmLight, 0.08) : Darker(c, 0.15));
    // the scroll of the rolled arm
    GradEllipse(cr, x + 20, 84, 20, 12, Mix(c, kWarmLight, side == 0 ? 0.4 : 0.18), Darker(c, 0.3));
    EllipsePath(cr, x + 20, 84, 20, 12);
    StrokeLine(cr, Darker(c, 0.65), 1.2);
    // With no current point the first cairo_line_to acts as a move, so the spiral starts cleanly
    // instead of being joined to an earlier outline.
    cairo_new_path(cr);
    for (double a = 0; a < 4 * kPi; a += 0.1) {
      // Over two turns the radius shrinks from 11 to about 1.6, so it never turns negative.
      // Stretched by 1.5 and 0.85 it starts at 16.5 by 9.35, inside the 20 by 12 scroll.
      double r = 11 - a * 0.75;
      cairo_line_to(cr, x + 20 + std::cos(a) * r * 1.5, 85 + std::sin(a) * r * 0.85);
    }
    StrokeLine(cr, Darker(c, 0.55), 1.1);
  }
  // piping and brass studs along the arm fronts
  for (int side = 0; side < 2; ++side) {
    double x = side == 0 ? 6 : 158;
    for (double y = 100; y < 176; y += 9) {
      Ball(cr, x + 2, y, 1.6, Hex(0xc8a050));
      Ball(cr, x + 34, y, 1.6, Hex(0xc8a050));
    }
  }
}

const Rgb kGinger = Hex(0xd8822e);

// A ginger cat curled asleep on the seat; breath 0..1, tail and ear poses.
void SleepingCat(cairo_t* cr, double breath, double tail, double ear) {
  // Fixed in the armchair's coordinates, since the cat lies on the cushion whose top edge is drawn
  // around y = 106 to 118. If the chair moves, this has to move too.
  const double cx = 100, cy = 112;
  const double sy = 1 + 0.04 * breath;
  // body: a curled oval
  cairo_save(cr);
  cairo_translate(cr, cx, cy + 6);
  // Breathing stretches the body by up to 4 percent about a line near its base at y = 118. The
  // back, 36 pixels above that line, rises about 1.4 pixels while the underside moves only about
  // 0.3. The stripes are inside the same scale, so they stay on the fur.
  cairo_scale(cr, 1, sy);
  EllipsePath(cr, 0, -14, 46, 22);
  FillPathRadial(cr, -16, -30, 60, Mix(kGinger, Hex(0xfff0c8), 0.4), Darker(kGinger, 0.45));
  StrokeLine(cr, Darker(kGinger, 0.6), 1.0);
  // tabby stripes
  for (int i = 0; i < 6; ++i) {
    // The angles run from -2.6 to -0.5, the upper half of the oval. The stripes end at radii 44
    // and 20, just within the body's 46 by 22.
    double a = -2.6 + i * 0.42;
    cairo_move_to(cr, std::cos(a) * 24, -14 + std::sin(a) * 10);
    cairo_line_to(cr, std::cos(a) * 44, -14 + std::sin(a) * 20);
    StrokeLine(cr, Darker(kGinger, 0.35), 2.5);
  }
  cairo_restore(cr);
  // tail curled round the front, tip lifting with `tail`
  cairo_move_to(cr, cx + 42, cy + 2);
  // The tail is three strokes of nearly the same curve: a wide dark one, a narrower lighter one
  // and a thin sheen. They share the offsets for `tail`, 4 pixels left and 10 up at the tip when
  // it is 1, and must keep doing so or the layers separate.
  cairo_curve_to(cr, cx + 44, cy + 22, cx - 10, cy + 24, cx - 30 - tail * 4, cy + 14 - tail * 10);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  StrokeLine(cr, Darker(kGinger, 0.3), 11);
  cairo_move_to(cr, cx + 42, cy + 2);
  cairo_curve_to(cr, cx + 44, cy + 20, cx - 10, cy + 22, cx - 30 - tail * 4, cy + 13 - tail * 10);
  StrokeLine(cr, Mix(kGinger, Hex(0xf0c090), 0.25), 7);
  // a soft sheen along the top of the tail (no rings) and a darker tip
  cairo_move_to(cr, cx + 40, cy + 4);
  cairo_curve_to(cr, cx + 41, cy + 18, cx - 10, cy + 19, cx - 28 - tail * 4, cy + 11 - tail * 10);
  StrokeLine(cr, Mix(kGinger, Hex(0xfff0c8), 0.45), 2.2);
  // The line cap is part of the cairo state and would otherwise stay round for the strokes that
  // follow.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  Ball(cr, cx - 30 - tail * 4, cy + 13.5 - tail * 10, 3.6, Darker(kGinger, 0.25), 0.4);
  // head tucked at the left
  const double hx = cx - 34, hy = cy - 4 + breath * 0.8;
  EllipsePath(cr, hx, hy, 17, 14);
  FillPathRadial(cr, hx - 6, hy - 8, 24, Lighter(kGinger, 0.4), Darker(kGinger, 0.3));
  cairo_new_path(cr);
  // ears; the near one twitches
  for (int e = 0; e < 2; ++e) {
    // Only the left ear receives the twitch, which moves its tip 3 pixels left and 4 down. The
    // pink inner ear uses the same shift so that it stays inside the outer one.
    double ex = hx - 8 + e * 14, tw = e == 0 ? ear : 0;
    cairo_move_to(cr, ex - 6, hy - 9);
    cairo_line_to(cr, ex - 2 - tw * 3, hy - 22 + tw * 4);
    cairo_line_to(cr, ex + 5, hy - 10);
    cairo_close_path(cr);
    FillPathVertical(cr, Darker(kGinger, 0.2), kGinger);
    cairo_new_path(cr);
    cairo_move_to(cr, ex - 3, hy - 10);
    cairo_line_to(cr, ex - 2 - tw * 3, hy - 18 + tw * 4);
    cairo_line_to(cr, ex + 2, hy - 10);
    cairo_close_path(cr);
    Colour(cr, Hex(0xe8a0a0));
    cairo_fill(cr);
  }
  // closed eyes, nose, muzzle
  for (double ex : {hx - 8, hx + 3}) {
    // The arc covers the lower half of the circle, less a little at each end, which reads as a
    // closed lid.
    cairo_arc(cr, ex, hy - 1, 3, 0.2, kPi - 0.2);
    StrokeLine(cr, Hex(0x3a1e0a), 1.2);
  }
  GradEllipse(cr, hx - 3, hy + 6, 7, 4.5, Hex(0xf8e8d0), Hex(0xe0c0a0));
  Colour(cr, Hex(0xc06070));
  EllipsePath(cr, hx - 3, hy + 3.5, 1.8, 1.2);
  cairo_fill(cr);
  // front paw
  GradEllipse(cr, hx + 10, hy + 12, 8, 4, Hex(0xf8e8d0), Hex(0xd8b890));
}

}  // namespace

void Paint_hl(cairo_t* cr, const FrameInfo& f) { Curtain(cr, f, true); }
void Paint_hr(cairo_t* cr, const FrameInfo& f) { Curtain(cr, f, false); }

void Paint_jstchr(cairo_t* cr, const FrameInfo& f) { Armchair(cr, f); }

void Paint_inseat(cairo_t* cr, const FrameInfo& f) {
  Armchair(cr, f);
  // One breath takes five frames, so the cycle closes without a jump if the number of frames is a
  // multiple of five. Frame 0 gives 0.5, frame 1 about 0.98 and frame 4 about 0.02.
  const double breath = 0.5 + 0.5 * std::sin(2 * kPi * f.index / 5.0);
  double tail = 0, ear = 0;
  // The sine is zero at frames 5 and 8 and about 0.87 at 6 and 7, so the tail lifts and settles
  // without a jump.
  if (f.index >= 5 && f.index <= 8) tail = std::sin(kPi * (f.index - 5) / 3.0);
  if (f.index == 11 || f.index == 12) ear = 1;
  SleepingCat(cr, breath, tail, ear);
}

namespace {

// One tongue of flame rising from (x, base): white-yellow at the root, orange,
// then red at the tip, leaning and curling with `sway`.
void Tongue(cairo_t* cr, double x, double base, double h, double w, double sway, double curl) {
  // Flames under 3 pixels high are left out altogether.
  if (h < 3) return;
  cairo_move_to(cr, x - w, base);
  // The root stays fixed at x - w and x + w. The sway bends the sides partway and moves the tip
  // fully, while curl shifts the tip alone, so the flame leans from a steady base.
  cairo_curve_to(cr, x - w * 1.1, base - h * 0.35, x - w * 0.3 + sway * 0.5, base - h * 0.6,
                 x + sway + curl, base - h);
  cairo_curve_to(cr, x + w * 0.45 + sway * 0.6, base - h * 0.62, x + w * 1.15, base - h * 0.3,
                 x + w, base);
  cairo_close_path(cr);
  // The gradient spans this flame's own height, so its colours stretch and shrink with the
  // flicker.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, base, 0, base - h);
  AddStop(p, 0, Hex(0xfff0b0));
  AddStop(p, 0.18, Hex(0xffc040));
  AddStop(p, 0.55, Hex(0xf06c18));
  AddStop(p, 1, Hex(0xa81808));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Draws the log flat along the local x axis and lets the translation and rotation place it. The
// end with the rings is always at (x1, y1), so the order of the two points decides which end is
// seen cut.
void Log(cairo_t* cr, double x0, double y0, double x1, double y1, double r) {
  const double a = std::atan2(y1 - y0, x1 - x0), len = std::hypot(x1 - x0, y1 - y0);
  cairo_save(cr);
  cairo_translate(cr, x0, y0);
  cairo_rotate(cr, a);
  cairo_rectangle(cr, 0, -r, len, 2 * r);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, -r, 0, r);
  AddStop(p, 0, Hex(0x8a5a30));
  AddStop(p, 0.35, Hex(0x5a3418));
  AddStop(p, 1, Hex(0x1e120a));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  for (double x = 4; x < len - 4; x += 7) {  // bark
    cairo_move_to(cr, x, -r * 0.6);
    cairo_line_to(cr, x + 5, -r * 0.5);
    cairo_move_to(cr, x + 3, r * 0.1);
    cairo_line_to(cr, x + 7, r * 0.2);
  }
  StrokeLine(cr, Hex(0x2a180c), 1);
  // glowing charred underside
  cairo_rectangle(cr, 3, r * 0.55, len - 6, r * 0.4);
  FillPathVertical(cr, Hex(0xd04010), Hex(0xffa030));
  cairo_new_path(cr);
  // cut end with rings
  GradEllipse(cr, len, 0, r * 0.5, r, Hex(0xd8a060), Hex(0x8a5a2a));
  EllipsePath(cr, len, 0, r * 0.25, r * 0.5);
  StrokeLine(cr, Hex(0x7a4a20), 0.8);
  cairo_restore(cr);
}

}  // namespace

void Paint_fire(cairo_t* cr, const FrameInfo& f) {
  const double W = f.w, H = f.h;
  // One full turn over f.count frames, which must not be zero. The sines below use whole multiples
  // of this phase, so the last frame leads smoothly back to the first.
  const double ph = 2 * kPi * f.index / f.count;
  // the bed of coals
  Rng coals("coals");
  GradEllipse(cr, W / 2, H - 8, 54, 8, Hex(0xf89030), Hex(0x5a1006));
  for (int i = 0; i < 22; ++i) {
    double x = coals.Range(12, W - 12), y = H - coals.Range(3, 9);
    double heat = 0.5 + 0.5 * std::sin(ph + i * 1.7);
    GradEllipse(cr, x, y, coals.Range(2, 4), coals.Range(1.5, 2.5),
                Mix(Hex(0xf87818), Hex(0xffe890), heat), Hex(0x8a2008));
  }
  // back flames, tall; front flames, short and bright
  struct T {
    double x, h, w, ph;
  };
  const T back[] = {{22, 50, 8, 0.0}, {38, 72, 9, 1.7}, {56, 88, 10, 3.1},
                    {72, 78, 9, 4.4}, {88, 62, 8, 5.6}, {102, 42, 7, 2.5}};
  const T front[] = {{34, 22, 6, 2.2}, {60, 28, 7, 0.6}, {84, 20, 6, 3.8}};
  for (const T& t : back) {
    // The height varies between 0.64 and 1 times its full value, so the 88-pixel flame moves
    // between about 56 and 88.
    double h = t.h * (0.82 + 0.18 * std::sin(ph + t.ph));
    Tongue(cr, t.x, H - 22, h, t.w, 5 * std::sin(ph * 1.0 + t.ph), 3 * std::sin(ph * 2 + t.ph));
  }
  // The logs lie between the two sets of flames: they hide the roots of the back row, and the
  // front row then licks over them.
  Log(cr, 8, H - 14, 78, H - 26, 7);
  Log(cr, 112, H - 12, 40, H - 24, 7.5);
  for (const T& t : front) {
    double h = t.h * (0.75 + 0.25 * std::sin(ph * 1.0 + t.ph + 1));
    Tongue(cr, t.x, H - 24, h, t.w, 3 * std::sin(ph + t.ph + 2), 2 * std::sin(ph * 2 + t.ph));
  }
  // a loose wisp above the tallest flame, and sparks
  double wy = 16 + 8 * std::sin(ph);
  // The base is 9 below wy and the height is 9, so the tip is at wy, which drifts between 8 and
  // 24.
  Tongue(cr, 58 + 6 * std::sin(ph + 1), wy + 9, 9, 2.6, 1, 0);
  // Seeded from the frame index, so the sparks jump to new places in each frame yet repeat when
  // the animation loops.
  Rng rng(uint32_t(77 + f.index));
  for (int i = 0; i < 5; ++i) {
    double x = rng.Range(20, W - 20), y = rng.Range(4, 36);
    GradEllipse(cr, x, y, 1.4, 1.4, Hex(0xfff0a0), Hex(0xf08020));
  }
}

void Paint_stuck(cairo_t* cr, const FrameInfo& f) {
  // Santa's legs dangling from the chimney throat, kicking in turn.
  const double ph = 2 * kPi * f.index / f.count;
  for (int leg = 0; leg < 2; ++leg) {
    double baseX = leg == 0 ? 28 : 52;
    // The second leg is half a turn behind the first, so they kick in opposite directions. A
    // positive angle swings a hanging leg to the left here, so the resting angles of 0.12 and
    // -0.12 splay the legs outwards.
    double ang = 0.35 * std::sin(ph + leg * kPi) + (leg == 0 ? 0.12 : -0.12);
    cairo_save(cr);
    cairo_translate(cr, baseX, 0);
    cairo_rotate(cr, ang);
    // trouser leg
    cairo_rectangle(cr, -8, -4, 16, 36);
    FillPathVertical(cr, Hex(0xb01820), Hex(0x7a0e14));
    cairo_new_path(cr);
    // fur cuff
    RoundRectPath(cr, -10, 30, 20, 9, 4);
    FillPathVertical(cr, Hex(0xffffff), Hex(0xc8c8d0));
    cairo_new_path(cr);
    // boot
    cairo_move_to(cr, -8, 38);
    cairo_line_to(cr, 8, 38);
    cairo_line_to(cr, 9, 52);
    cairo_curve_to(cr, 18, 52, 22, 56, 21, 62);
    cairo_line_to(cr, -9, 62);
    cairo_close_path(cr);
    FillPathRadial(cr, -2, 42, 30, Hex(0x4a4448), kNearBlack);
    cairo_new_path(cr);
    cairo_rectangle(cr, -9, 60, 31, 3);
    Colour(cr, Hex(0x2a1a10));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // soot puffs when a boot kicks hard
  double kick = std::abs(std::sin(ph));
  // The absolute value is the same for both legs and peaks at both ends of the swing, so soot
  // falls twice in a cycle.
  if (kick > 0.8) {
    Rng rng(uint32_t(f.index + 5));
    for (int i = 0; i < 5; ++i)
      GradEllipse(cr, rng.Range(10, 70), rng.Range(2, 14), 5, 4, Hex(0x6a6670), Hex(0x3a3840));
  }
}

namespace {

// Only builds the path, leaving the caller to fill or clip it. Coordinates are multiplied by s
// instead of scaling the context, so line widths do not change with the size.
void StockingShape(cairo_t* cr, double s) {
  cairo_move_to(cr, 8 * s, 12 * s);
  cairo_line_to(cr, 30 * s, 12 * s);
  cairo_line_to(cr, 30 * s, 42 * s);
  cairo_curve_to(cr, 30 * s, 52 * s, 36 * s, 50 * s, 36 * s, 56 * s);
  cairo_curve_to(cr, 36 * s, 64 * s, 10 * s, 64 * s, 6 * s, 54 * s);
  cairo_curve_to(cr, 4 * s, 50 * s, 8 * s, 46 * s, 8 * s, 40 * s);
  cairo_close_path(cr);
}

void Stocking(cairo_t* cr, double s, double dx) {
  cairo_save(cr);
  cairo_translate(cr, dx, 0);
  // loop
  cairo_arc(cr, 12 * s, 6 * s, 4 * s, kPi, 2 * kPi);
  StrokeLine(cr, Hex(0xc8a040), 1.6);
  StockingShape(cr, s);
  FillPathRadial(cr, 12 * s, 24 * s, 40 * s, Hex(0xd83038), Hex(0x6a0c12));
  // Takes the stocking outline as the current path, so no new path may be started between
  // StockingShape and here. It keeps the stripes and the round heel and toe patches inside the
  // knitwear.
  cairo_clip(cr);
  // knitted stripes and heel/toe patches
  for (double y = 22 * s; y < 44 * s; y += 8 * s) {
    cairo_rectangle(cr, 0, y, 40 * s, 2.5 * s);
    Colour(cr, Hex(0xf0f0e8), 0.9);
    cairo_fill(cr);
  }
  GradEllipse(cr, 10 * s, 58 * s, 9 * s, 8 * s, Hex(0x3a8a4a), Hex(0x1a4a22));
  GradEllipse(cr, 34 * s, 57 * s, 7 * s, 7 * s, Hex(0x3a8a4a), Hex(0x1a4a22));
  // The cuff is wider than the leg, so it needs the clip gone. This call also lifts a clip set by
  // the caller, and cairo_restore below puts that one back.
  cairo_reset_clip(cr);
  // fur cuff
  RoundRectPath(cr, 5 * s, 8 * s, 28 * s, 11 * s, 5 * s);
  FillPathVertical(cr, Hex(0xffffff), Hex(0xc0c0cc));
  cairo_new_path(cr);
  cairo_restore(cr);
}

}  // namespace

void Paint_sock(cairo_t* cr, const FrameInfo&) { Stocking(cr, 1.0, 0); }

void Paint_pstock(cairo_t* cr, const FrameInfo&) {
  // presents peeking out: candy cane, a small box, a teddy's ear
  cairo_move_to(cr, 30, 24);
  cairo_line_to(cr, 30, 6);
  // The arc begins at (30, 6), where the straight part of the cane ends, so stick and hook form
  // one line.
  cairo_arc(cr, 36, 6, 6, kPi, 2 * kPi);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  StrokeLine(cr, Hex(0xffffff), 4);
  for (double y = 6; y < 24; y += 5) {
    cairo_move_to(cr, 28, y + 2);
    cairo_line_to(cr, 32, y);
  }
  StrokeLine(cr, Hex(0xd02020), 1.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_rectangle(cr, 8, 6, 16, 14);
  FillPathVertical(cr, Hex(0x4a70d0), Hex(0x203a80));
  cairo_new_path(cr);
  cairo_rectangle(cr, 14.5, 6, 3, 14);
  Colour(cr, Hex(0xf0c040));
  cairo_fill(cr);
  Ball(cr, 22, 12, 5, Hex(0xa06a3a));
  // Painted last so that the fur cuff, at this size from y = 9.6 to 22.8, hides the lower parts of
  // the gifts and they seem to stick out of it.
  Stocking(cr, 1.2, 2);
}

void Paint_bantax(cairo_t* cr, const FrameInfo&) { AlarmClock(cr, 0, 0, true); }

void Paint_candle(cairo_t* cr, const FrameInfo& f) {
  const double cx = f.w / 2.0;
  // body
  cairo_move_to(cr, cx - 5, 26);
  cairo_curve_to(cr, cx - 2, 24, cx + 2, 24, cx + 5, 26);
  cairo_line_to(cr, cx + 5, 56);
  cairo_line_to(cr, cx - 5, 56);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(cx - 5, 0, cx + 5, 0);
  AddStop(p, 0, Hex(0xd8d0c0));
  AddStop(p, 0.35, Hex(0xfffcf0));
  AddStop(p, 1, Hex(0xa8a090));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // drip
  cairo_move_to(cr, cx + 1, 26);
  cairo_curve_to(cr, cx + 3, 30, cx + 3, 34, cx + 2, 36);
  cairo_curve_to(cr, cx + 1, 37, cx, 36, cx, 33);
  Colour(cr, Hex(0xfffff8));
  cairo_fill(cr);
  // holder
  GradEllipse(cr, cx, 57, 9, 3, Hex(0xf8d880), Hex(0x8a6420));
  // wick and flame
  cairo_move_to(cr, cx, 26);
  cairo_line_to(cr, cx, 21);
  StrokeLine(cr, Hex(0x2a2018), 1.2);
  const double ph = 2 * kPi * f.index / f.count;
  // Mixes one and three cycles per loop for an irregular flicker that still closes without a jump.
  // The tip strays less than 2.4 pixels from the middle.
  const double sway = 1.6 * std::sin(ph) + 0.8 * std::sin(ph * 3 + 1);
  const double hgt = 15 + 2.5 * std::sin(ph * 2 + 0.5);
  // Both layers grow from the same root at y = 23 and share the sway unscaled, so the inner flame
  // leans with the outer one. The height lies between 12.5 and 17.5, times scale.
  auto flame = [&](double scale, Rgb base, Rgb tip) {
    double h = hgt * scale, w = 3.6 * scale;
    double by = 23;
    cairo_move_to(cr, cx, by);
    cairo_curve_to(cr, cx - w * 1.3, by - h * 0.25, cx - w * 0.8 + sway * 0.4, by - h * 0.7,
                   cx + sway, by - h);
    cairo_curve_to(cr, cx + w * 0.8 + sway * 0.4, by - h * 0.7, cx + w * 1.3, by - h * 0.25, cx,
                   by);
    cairo_close_path(cr);
    cairo_pattern_t* q = cairo_pattern_create_linear(0, by, 0, by - h);
    AddStop(q, 0, base);
    AddStop(q, 1, tip);
    cairo_set_source(cr, q);
    cairo_fill(cr);
    cairo_pattern_destroy(q);
  };
  // The large orange flame must come first, as the bright core is painted on top of it.
  flame(1.0, Hex(0xf07818), Hex(0xf8c040));
  flame(0.65, Hex(0xffe070), Hex(0xfff8d0));
  GradEllipse(cr, cx, 21, 1.5, 2.4, Hex(0x5060c0), Hex(0xf0a040));
}

void Paint_glass(cairo_t* cr, const FrameInfo& f) {
  const double cx = f.w / 2.0;
  const double top = 3, bowlBottom = 40;
  // The outline is needed three times, for the glass fill, for the clip on the drink and for the
  // final edge, so it is rebuilt on each call rather than kept as a path.
  auto bowl = [&]() {
    cairo_move_to(cr, cx - 8, top);
    cairo_curve_to(cr, cx - 9, 20, cx - 6, 34, cx - 1.5, bowlBottom);
    cairo_line_to(cr, cx + 1.5, bowlBottom);
    cairo_curve_to(cr, cx + 6, 34, cx + 9, 20, cx + 8, top);
    cairo_close_path(cr);
  };
  bowl();
  FillPathVertical(cr, Hex(0xc8d8e8), Hex(0x98a8c0));
  cairo_new_path(cr);
  // champagne level rises over the first frames, then bubbles
  const int fillFrames = 8;
  // Rises from 0 at frame 0 to 1 at frame 7 and then stays there.
  double level = std::min(1.0, f.index / double(fillFrames - 1));
  // A full glass stops at y = 9, 6 pixels below the rim. At frame 3 the level is 3 / 7 and the
  // surface lies at about 26.7.
  double surface = bowlBottom - level * (bowlBottom - top - 6);
  // Frame 0 is skipped because the extra pixel of depth and the foam would otherwise show in an
  // empty glass.
  if (f.index > 0) {
    cairo_save(cr);
    bowl();
    // The drink, foam and bubbles are drawn as simple shapes across the frame, and this clip gives
    // them the curve of the bowl.
    cairo_clip(cr);
    cairo_rectangle(cr, 0, surface, f.w, bowlBottom - surface + 1);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - 8, 0, cx + 8, 0);
    AddStop(p, 0, Hex(0xb08a20));
    AddStop(p, 0.4, Hex(0xf8e080));
    AddStop(p, 1, Hex(0xa07818));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // foam at the top while pouring
    if (f.index < fillFrames + 1) {
      cairo_rectangle(cr, 0, surface - 2, f.w, 3);
      Colour(cr, Hex(0xfff8e0));
      cairo_fill(cr);
    }
    Rng rng(uint32_t(300 + f.index));
    for (int i = 0; i < 6; ++i) {
      // Even at frame 1, with the surface at about 35.6, the lower limit of 37.6 stays just under
      // the upper limit of 38. A slower fill could reverse the range.
      double by = rng.Range(surface + 2, bowlBottom - 2);
      double bx = cx + rng.Range(-4, 4) * (by - top) / (bowlBottom - top);
      EllipsePath(cr, bx, by, 0.9, 0.9);
      Colour(cr, Hex(0xfffff0));
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
  // glass highlights and rim
  bowl();
  StrokeLine(cr, Hex(0x687890), 1);
  cairo_move_to(cr, cx - 5.5, top + 4);
  cairo_curve_to(cr, cx - 6, 18, cx - 4, 28, cx - 2, 34);
  StrokeLine(cr, Hex(0xffffff), 1.2);
  EllipsePath(cr, cx, top, 8, 1.5);
  StrokeLine(cr, Hex(0xe8f0ff), 1);
  // stem and foot
  cairo_rectangle(cr, cx - 1, bowlBottom, 2, 24);
  FillPathVertical(cr, Hex(0xd8e4f0), Hex(0x8898b0));
  cairo_new_path(cr);
  GradEllipse(cr, cx, 65, 9, 2.8, Hex(0xe8f0ff), Hex(0x8090a8));
}

}  // namespace fp::art
