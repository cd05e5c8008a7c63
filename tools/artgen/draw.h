// Shared drawing helpers for the painters: colours, gradients, shaded shapes,
// glows and a small deterministic random generator.
#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <string_view>

namespace fp::art {

inline constexpr double kPi = 3.14159265358979323846;

struct Rgb {
  double r = 0, g = 0, b = 0;
};

Rgb Hex(uint32_t rgb);
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double amount);  // towards white
Rgb Darker(Rgb c, double amount);   // towards black

void Colour(cairo_t* cr, Rgb c, double alpha = 1.0);
void AddStop(cairo_pattern_t* p, double at, Rgb c, double alpha = 1.0);

// Paths (they only build the path; the caller fills or strokes).
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void StarPath(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rot);

// Filled shapes.
void FillVertical(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom);
void FillHorizontal(cairo_t* cr, double x, double y, double w, double h, Rgb left, Rgb right);
// A lit sphere: highlight towards the upper left, rim darkened.
void Ball(cairo_t* cr, double cx, double cy, double r, Rgb base, double shine = 1.0);
// A radial gradient ellipse from inner to outer colour.
void GradEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb inner, Rgb outer,
                 double innerAlpha = 1.0, double outerAlpha = 1.0);
// A soft glow (only for opaque pictures; sprites get it thresholded away).
void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha);
// A rectangle with light upper-left and dark lower-right edges.
void Bevel(cairo_t* cr, double x, double y, double w, double h, Rgb base, double edge);
// Fill the current path with a vertical gradient over its extents (keeps the path).
void FillPathVertical(cairo_t* cr, Rgb top, Rgb bottom);
void FillPathRadial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer);
// Outline the current path (keeps nothing).
void StrokeLine(cairo_t* cr, Rgb c, double width);
// cairo_save, then, when mirror is set, flips left and right within a picture w wide, so that
// one painter serves both sides; the caller restores.
void SaveMirrored(cairo_t* cr, double w, bool mirror);

// A six-armed snowflake.
void Snowflake(cairo_t* cr, double cx, double cy, double r, double rot, Rgb c, double width);
// A four-pointed sparkle with a bright core.
void Sparkle(cairo_t* cr, double cx, double cy, double r, double rot, Rgb c);
// A holly leaf with its tip at angle `rot`, length len.
void HollyLeaf(cairo_t* cr, double x, double y, double len, double rot, Rgb base);
// A cluster of holly leaves and berries around (x, y).
void HollySprig(cairo_t* cr, double x, double y, double scale, double rot, int leaves, int berries);
// Text centred on (cx, baseline y).
void TextCentred(cairo_t* cr, std::string_view text, double cx, double y, const char* face,
                 double size, bool bold, bool italic);

// Deterministic generator (same seed, same sequence on every machine).
class Rng {
 public:
  explicit Rng(uint32_t seed) : m_state(seed * 2654435761u + 12345u) {}
  explicit Rng(std::string_view name);
  uint32_t Next();
  double Unit();                       // [0, 1)
  double Range(double lo, double hi);  // [lo, hi)
 private:
  uint32_t m_state;
};

}  // namespace fp::art
