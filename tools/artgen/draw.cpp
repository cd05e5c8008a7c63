/*
 * Provides the drawing vocabulary for the painters on top of cairo. Path helpers only add
 * outlines, while the shape helpers build a gradient or plain colour, fill, and leave the path
 * empty. Gradients share one life cycle: create, add stops, set as source, draw, then destroy,
 * which is correct because the context holds its own reference. Helpers that move, scale or rotate
 * the coordinates restore them before returning, except SaveMirrored, whose caller does so. The
 * random generator is independent of the drawing code.
 */
#include "draw.h"

#include <algorithm>
#include <string>

namespace fp::art {

// Takes 0xRRGGBB and ignores the top byte; 0x1f6b2a gives red 31 / 255.
Rgb Hex(uint32_t rgb) {
  return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}

// Returns a at t = 0 and b at t = 1. There is no clamping, so a t outside that range overshoots.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Lighter(Rgb c, double amount) { return Mix(c, {1, 1, 1}, amount); }
Rgb Darker(Rgb c, double amount) { return Mix(c, {0, 0, 0}, amount); }

void Colour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void AddStop(cairo_pattern_t* p, double at, Rgb c, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, alpha);
}

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // A zero scale would make the matrix singular and put the whole context into an error state,
  // stopping later drawing too.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  // The path is not part of the saved state and survives the restore. Undoing the scale here lets
  // a later stroke have an even width all round.
  cairo_restore(cr);
}

void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Keeps opposite corners from overlapping: a 10 by 6 box with radius 5 gets radius 3.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rot) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Tips and notches alternate, 2 * points vertices in all. Subtracting a quarter turn puts the
    // first tip straight up when rot is 0; five points give steps of 36 degrees.
    double a = rot - kPi / 2 + i * kPi / points;
    double r = (i % 2 == 0) ? rOut : rIn;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  AddStop(p, 0, top);
  AddStop(p, 1, bottom);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void FillHorizontal(cairo_t* cr, double x, double y, double w, double h, Rgb left, Rgb right) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
  AddStop(p, 0, left);
  AddStop(p, 1, right);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// The gradient starts from a small circle offset to the upper left, which places the highlight.
// With shine 0 the two inner stops fall back to the base colour and only the dark rim remains.
void Ball(cairo_t* cr, double cx, double cy, double r, Rgb base, double shine) {
  cairo_pattern_t* p =
      cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r);
  AddStop(p, 0, Lighter(base, 0.75 * shine));
  AddStop(p, 0.25, Lighter(base, 0.2 * shine));
  AddStop(p, 0.7, base);
  AddStop(p, 1, Darker(base, 0.55));
  EllipsePath(cr, cx, cy, r, r);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // reflected light along the lower rim
  cairo_pattern_t* q = cairo_pattern_create_radial(cx + r * 0.3, cy + r * 0.55, 0, cx + r * 0.3,
                                                   cy + r * 0.55, r * 0.45);
  AddStop(q, 0, Lighter(base, 0.25), 0.45);
  AddStop(q, 1, base, 0.0);
  // The reflected light reaches slightly beyond the rim, so it is filled through the ball's own
  // outline to cut it off there.
  EllipsePath(cr, cx, cy, r, r);
  cairo_set_source(cr, q);
  cairo_fill(cr);
  cairo_pattern_destroy(q);
}

void GradEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb inner, Rgb outer,
                 double innerAlpha, double outerAlpha) {
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  AddStop(p, 0, inner, innerAlpha);
  AddStop(p, 1, outer, outerAlpha);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  // The source is set while the scale is active, because cairo fixes a pattern to the coordinates
  // in force at that moment; this stretches the round gradient into the ellipse.
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  AddStop(p, 0, c, alpha);
  // An extra stop makes the falloff steep near the centre: alpha 0.8 drops to 0.36 at 40% of the
  // radius, then to 0 at the edge.
  AddStop(p, 0.4, c, alpha * 0.45);
  AddStop(p, 1, c, 0);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// The light and dark bands meet on diagonals at the upper right and lower left corners. Edge must
// stay below half the shorter side or the bands cross; edge 2 on a 20 by 10 box leaves a 16 by 6
// face.
void Bevel(cairo_t* cr, double x, double y, double w, double h, Rgb base, double edge) {
  Colour(cr, base);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  Colour(cr, Lighter(base, 0.35));
  cairo_move_to(cr, x, y + h);
  cairo_line_to(cr, x, y);
  cairo_line_to(cr, x + w, y);
  cairo_line_to(cr, x + w - edge, y + edge);
  cairo_line_to(cr, x + edge, y + edge);
  cairo_line_to(cr, x + edge, y + h - edge);
  cairo_close_path(cr);
  cairo_fill(cr);
  Colour(cr, Darker(base, 0.4));
  cairo_move_to(cr, x + w, y);
  cairo_line_to(cr, x + w, y + h);
  cairo_line_to(cr, x, y + h);
  cairo_line_to(cr, x + edge, y + h - edge);
  cairo_line_to(cr, x + w - edge, y + h - edge);
  cairo_line_to(cr, x + w - edge, y + edge);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void FillPathVertical(cairo_t* cr, Rgb top, Rgb bottom) {
  double x1, y1, x2, y2;
  cairo_path_extents(cr, &x1, &y1, &x2, &y2);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y1, 0, y2);
  AddStop(p, 0, top);
  AddStop(p, 1, bottom);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

// Beyond r the outer colour simply continues, so the path may be larger than the circle. The path
// is kept, ready for StrokeLine.
void FillPathRadial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  AddStop(p, 0, inner);
  AddStop(p, 1, outer);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

void StrokeLine(cairo_t* cr, Rgb c, double width) {
  Colour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// Saves even when mirror is false, so the caller restores exactly once in both cases.
void SaveMirrored(cairo_t* cr, double w, bool mirror) {
  cairo_save(cr);
  if (mirror) {
    // Maps x to w - x, so 10 in a width of 300 lands on 290. Scaling before translating would push
    // the picture off the left side.
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
}

void Snowflake(cairo_t* cr, double cx, double cy, double r, double rot, Rgb c, double width) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, rot);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Colour(cr, c);
  cairo_set_line_width(cr, width);
  for (int i = 0; i < 6; ++i) {
    // Restoring after each arm makes every angle count from rot instead of adding to the previous
    // arm's.
    cairo_save(cr);
    cairo_rotate(cr, i * kPi / 3);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, -r);
    for (double t : {0.45, 0.72}) {
      // Barbs leave the arm at 45 degrees. With r = 10 the inner pair goes from 4.5 out to 7.7 and
      // the outer from 7.2 to 9.4, short of the tip.
      double b = r * (t == 0.45 ? 0.32 : 0.22);
      cairo_move_to(cr, 0, -r * t);
      cairo_line_to(cr, -b, -r * t - b);
      cairo_move_to(cr, 0, -r * t);
      cairo_line_to(cr, b, -r * t - b);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

void Sparkle(cairo_t* cr, double cx, double cy, double r, double rot, Rgb c) {
  if (r <= 0.3) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, rot);
  cairo_new_path(cr);
  for (int i = 0; i < 4; ++i) {
    double a = i * kPi / 2;
    double a2 = a + kPi / 4;
    cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    cairo_line_to(cr, r * 0.22 * std::cos(a2), r * 0.22 * std::sin(a2));
  }
  cairo_close_path(cr);
  Colour(cr, c);
  cairo_fill(cr);
  // The core's radius exceeds the 0.22 r of the notches, so it covers the points where the rays
  // meet.
  GradEllipse(cr, 0, 0, r * 0.32, r * 0.32, {1, 1, 1}, Lighter(c, 0.5));
  cairo_restore(cr);
}

void HollyLeaf(cairo_t* cr, double x, double y, double len, double rot, Rgb base) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, rot);
  double w = len * 0.32;
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  const int spikes = 3;
  for (int side = 0; side < 2; ++side) {
    double s = side == 0 ? -1 : 1;
    for (int i = 0; i < spikes; ++i) {
      // The first side runs from stem to tip and the second comes back, so k counts down there and
      // the outline stays one continuous loop.
      int k = side == 0 ? i : spikes - 1 - i;
      double t0 = (double)k / spikes, t1 = (k + 0.5) / spikes;
      double xm = len * t1;
      double bulge = w * std::sin(kPi * (k + 0.5) / spikes);
      if (side == 0) {
        // The midpoint is pulled inwards and the next point pushed out, forming a spike. For len
        // 18 the first side goes through 1.6 at x = 3 and then 6.0 at x = 6.
        cairo_line_to(cr, xm, s * bulge * 0.55);
        cairo_line_to(cr, len * (k + 1.0) / spikes,
                      s * (w * std::sin(kPi * (k + 1.0) / spikes) + 1));
      } else {
        cairo_line_to(cr, xm, s * bulge * 0.55);
        cairo_line_to(cr, len * t0, s * (w * std::sin(kPi * t0) + 1));
      }
    }
    if (side == 0) cairo_line_to(cr, len, 0);
  }
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, -w, 0, w);
  AddStop(p, 0, Lighter(base, 0.25));
  AddStop(p, 0.5, base);
  AddStop(p, 1, Darker(base, 0.45));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  Colour(cr, Darker(base, 0.6));
  cairo_set_line_width(cr, std::max(0.6, len * 0.03));
  cairo_stroke(cr);
  Colour(cr, Lighter(base, 0.45));
  cairo_set_line_width(cr, std::max(0.6, len * 0.03));
  cairo_move_to(cr, len * 0.05, 0);
  cairo_line_to(cr, len * 0.9, 0);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void HollySprig(cairo_t* cr, double x, double y, double scale, double rot, int leaves,
                int berries) {
  const Rgb leaf = Hex(0x1f6b2a);
  for (int i = 0; i < leaves; ++i) {
    // Fans the leaves over 162 degrees, centred opposite rot: three leaves sit at -81, 0 and +81
    // degrees. The max avoids dividing by zero for a single leaf, which then lies in the centre.
    double a = rot + (i - (leaves - 1) / 2.0) * (kPi * 0.9 / std::max(1, leaves - 1)) + kPi;
    HollyLeaf(cr, x, y, 18 * scale, a, Mix(leaf, Hex(0x2d8a3a), (i % 2) * 0.5));
  }
  for (int i = 0; i < berries; ++i) {
    // 2.1 radians is about a third of a turn, so three berries ring the centre. They come after
    // the leaves to lie on top.
    double a = rot + i * 2.1;
    Ball(cr, x + std::cos(a) * 3 * scale, y + std::sin(a) * 3 * scale, 3.2 * scale, Hex(0xc8141c));
  }
}

void TextCentred(cairo_t* cr, std::string_view text, double cx, double y, const char* face,
                 double size, bool bold, bool italic) {
  // cairo needs a terminated string, which a string_view does not promise.
  std::string s(text);
  cairo_select_font_face(cr, face, italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, s.c_str(), &ext);
  // Centres the visible ink, not the advance width: with cx 100, width 40 and bearing 2 the origin
  // is 78 and the ink spans 80 to 120. Only a path is added, so the caller fills or strokes it.
  cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, y);
  cairo_text_path(cr, s.c_str());
}

Rng::Rng(std::string_view name) : m_state(2166136261u) {
  // FNV-1a hash of the name. The cast keeps bytes above 127 from being sign-extended where char is
  // signed, which would change the sequence between platforms.
  for (char c : name) m_state = (m_state ^ static_cast<uint8_t>(c)) * 16777619u;
  // The shifts and XORs in Next can never leave a zero state.
  if (m_state == 0) m_state = 1;
}

uint32_t Rng::Next() {
  m_state ^= m_state << 13;
  m_state ^= m_state >> 17;
  m_state ^= m_state << 5;
  return m_state;
}

// Uses the upper 24 bits divided by 2^24, so the largest result is just below 1.
double Rng::Unit() { return (Next() >> 8) / 16777216.0; }
double Rng::Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

}  // namespace fp::art
