// Everything seen through the window: skies, moon and sun, stars, snow,
// mountains, the view with the village, the chateau and church, and the frost
// on the glass.
#include <algorithm>
#include <cmath>
#include <vector>

#include "draw.h"
#include "painters.h"

namespace fp::art {
namespace {

// Paints each cloud as five overlapping ellipses jittered around one centre. Centres may lie up to
// 20 beyond either side, so some clouds are cut by the frame edge. The random draws come from the
// caller's generator, so a second call with the same one continues its sequence.
void Clouds(cairo_t* cr, Rng& rng, int n, double w, double y0, double y1, Rgb lit, Rgb shade,
            double alpha) {
  // A cloud's height is 0.18 to 0.3 of its half width: with rx 50 the puffs are 9 to 15 high and
  // 27.5 wide, measured from their centres.
  for (int i = 0; i < n; ++i) {
    double x = rng.Range(-20, w + 20), y = rng.Range(y0, y1);
    double rx = rng.Range(25, 60), ry = rx * rng.Range(0.18, 0.3);
    for (int k = 0; k < 5; ++k) {
      double dx = rng.Range(-rx * 0.6, rx * 0.6), dy = rng.Range(-ry * 0.5, ry * 0.3);
      GradEllipse(cr, x + dx, y + dy, rx * 0.55, ry, lit, shade, alpha, 0);
    }
  }
}

// ---- moon phases -------------------------------------------------------

void MoonDisc(cairo_t* cr, double cx, double cy, double r) {
  EllipsePath(cr, cx, cy, r, r);
  // The highlight sits 0.2 r up and left of the middle, which makes the disc look round instead of
  // flat.
  FillPathRadial(cr, cx - r * 0.2, cy - r * 0.2, r * 1.2, Hex(0xfffcf0), Hex(0xc8c4b8));
  cairo_new_path(cr);
  // the seas, roughly where they are on the real moon (in units of the radius)
  const double maria[][3] = {{-0.32, -0.35, 0.26}, {-0.05, -0.42, 0.2}, {0.22, -0.22, 0.2},
                             {0.3, 0.05, 0.17},    {-0.45, 0.05, 0.22}, {-0.15, 0.1, 0.16},
                             {0.05, 0.38, 0.12},   {-0.3, 0.42, 0.1}};
  // Each sea is 1.2 times as wide as it is high. The first lies at (-0.32 r, -0.35 r) and reaches
  // 0.312 r sideways and 0.26 r up and down. The whole table stays inside the disc, so no clip is
  // needed; a new entry nearer the rim would need one.
  for (const auto& m : maria)
    GradEllipse(cr, cx + m[0] * r, cy + m[1] * r, m[2] * r * 1.2, m[2] * r, Hex(0xaaa69c),
                Hex(0xdcd8cc), 0.85, 0.0);
  GradEllipse(cr, cx + 0.12 * r, cy + 0.62 * r, 0.07 * r, 0.07 * r, Hex(0xffffff), Hex(0xe8e4d8));
  // The rim is stroked last so that no sea or shading covers it.
  EllipsePath(cr, cx, cy, r, r);
  StrokeLine(cr, Hex(0xa8a498), 0.8);
}

// k: terminator as a fraction of the radius; gibbous bulges the other way.
void Phase(cairo_t* cr, const FrameInfo& f, double k, bool gibbous, bool waxing) {
  // The 3 pixel margin is the same one Paint_moon uses, so the full moon and its phases have discs
  // of equal size.
  const double cx = f.w / 2.0, cy = f.h / 2.0, r = f.w / 2.0 - 3;
  // The shape below is always built with its lit side on the right; for a waning moon the mirrored
  // state turns it to the left. The cairo_restore at the end undoes both the mirroring and the
  // clip.
  SaveMirrored(cr, f.w, !waxing);
  cairo_new_path(cr);
  // With y growing downwards this arc runs from the top of the disc through its right side to the
  // bottom.
  cairo_arc(cr, cx, cy, r, -kPi / 2, kPi / 2);
  // The sign decides which side of the centre the terminator bows to. With k 0.55 and no gibbous
  // it crosses the middle at +0.55 r, leaving a crescent 0.45 r wide. With k 0.6 and gibbous it
  // crosses at -0.6 r, so the lit part is 1.6 r wide. With k 0 it is a straight line.
  const double tx = gibbous ? -k : k;
  // Walks back from the bottom to the top along half an ellipse, in steps of 4.5 degrees. The
  // small tolerance keeps rounding from dropping the last point, at the top.
  for (double t = kPi / 2; t >= -kPi / 2 - 1e-6; t -= kPi / 40)
    cairo_line_to(cr, cx + tx * r * std::cos(t), cy + r * std::sin(t));
  cairo_close_path(cr);
  // Clipping also consumes the path, so MoonDisc starts with an empty one and only its lit part
  // shows.
  cairo_clip(cr);
  MoonDisc(cr, cx, cy, r);
  cairo_restore(cr);
}

// ---- frost ---------------------------------------------------------------

void FrostBranch(cairo_t* cr, Rng& rng, double x, double y, double a, double len, int depth) {
  // Recursion stops at depth 0 or once a twig is shorter than 2. Each branch has at most three
  // side twigs and one continuation, so a stem started at depth 5 costs no more than 1 + 4 + 16 +
  // 64 + 256 = 341 strokes.
  if (depth <= 0 || len < 2) return;
  double x2 = x + std::cos(a) * len, y2 = y + std::sin(a) * len;
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x2, y2);
  // Depth counts down towards the tips, so the stem is the whitest and widest part: depth 5 gives
  // full white and width 2.25, depth 1 a bluer tone and width 0.85.
  Colour(cr, Mix(Hex(0xb8d0e8), Hex(0xffffff), depth / 5.0));
  cairo_set_line_width(cr, 0.5 + depth * 0.35);
  cairo_stroke(cr);
  int kids = 2 + int(rng.Unit() * 2);
  // Side twigs alternate left and right by 0.5 to 1 radian and sprout anywhere in the outer 70
  // percent of the branch.
  for (int i = 0; i < kids; ++i) {
    double t = rng.Range(0.3, 1.0);
    double side = (i % 2 ? 1 : -1) * rng.Range(0.5, 1.0);
    FrostBranch(cr, rng, x + (x2 - x) * t, y + (y2 - y) * t, a + side, len * rng.Range(0.4, 0.6),
                depth - 1);
  }
  // The continuation bends only slightly and keeps 0.7 of the length, so a stem of 20 goes on as
  // 14, 9.8, 6.9 and 4.8.
  FrostBranch(cr, rng, x2, y2, a + rng.Range(-0.3, 0.3), len * 0.7, depth - 1);
}

// Seven stems fan out from the corner at 0, 15, 30 and so on up to 90 degrees, from along the top
// edge to straight down the side. The drawing is made for the left corner and mirrored for the
// right.
void CornerFrost(cairo_t* cr, const FrameInfo& f, bool left, const char* seed) {
  Rng rng(seed);
  SaveMirrored(cr, f.w, !left);
  // FrostBranch does not set a line cap itself; it strokes with the one its caller chose.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 7; ++i) {
    double a = i * (kPi / 2) / 6;
    FrostBranch(cr, rng, 0, 0, a, rng.Range(14, 24), 5);
  }
  cairo_restore(cr);
}

// Hangs nine stems from the top edge, about 16 apart, instead of fanning them from the corner. The
// optional snow is added after the last random draw, so it never changes the ferns beneath it.
void FernFrost(cairo_t* cr, const FrameInfo& f, bool left, bool snow, const char* seed) {
  Rng rng(seed);
  SaveMirrored(cr, f.w, !left);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 9; ++i) {
    double x = 6 + i * 16 + rng.Range(-4, 4);
    // The angle kPi / 2 points straight down. Stems shrink away from the corner: the first keeps
    // its full length, the ninth 1 - 8/14, about 0.43 of it.
    FrostBranch(cr, rng, x, 0, kPi / 2 + rng.Range(-0.5, 0.5), rng.Range(10, 18) * (1 - i / 14.0),
                5);
  }
  // The snow's lower edge is 7 deep at the corner, waves by up to 5 either way, and rises by 1 for
  // every 50 pixels along the top.
  if (snow) {
    cairo_move_to(cr, 0, 0);
    for (double x = 0; x <= f.w; x += 5)
      cairo_line_to(cr, x, 7 + 3 * std::sin(x * 0.13) + 2 * std::sin(x * 0.37) - x * 0.02);
    cairo_line_to(cr, f.w, 0);
    cairo_close_path(cr);
    FillPathVertical(cr, Hex(0xffffff), Hex(0xb8c8e0));
    cairo_new_path(cr);
  }
  cairo_restore(cr);
}

// Both corners use the same seed and the same shape, so the right one is an exact mirror image of
// the left.
void CornerSnow(cairo_t* cr, const FrameInfo& f, bool left) {
  SaveMirrored(cr, f.w, !left);
  // a drift banked into the corner of the pane: a lumpy curved edge
  const double W = f.w, H = f.h;
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, W - 2, 0);
  const int steps = 24;
  // The 25 points run along a quarter ellipse whose radius varies with t. At t 0 it is 0.92 - 0.25
  // = 0.67 of the full size, at t 1 it is 0.92 - 0.07 = 0.85. The cubic term does the thinning
  // along the top, and the sine dents the edge four and a half times.
  for (int i = 0; i <= steps; ++i) {
    double t = double(i) / steps;
    double a = t * kPi / 2;  // from along the top to down the side
    // a quarter drift, thinning along the top, with lumps
    double r = 0.92 - 0.07 * std::abs(std::sin(t * kPi * 4.5)) - 0.25 * std::pow(1 - t, 3);
    double x = (W - 2) * std::cos(a) * r;
    double y = (H - 2) * std::sin(a) * r;
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, 0, H - 2);
  cairo_close_path(cr);
  // The outline is needed three times, for the fill, the clip and the edge stroke, and the clip
  // consumes the current path. The copy is owned here and must be freed with cairo_path_destroy.
  // It is replayed under the same mirroring it was taken in, so it lands in the same place.
  cairo_path_t* drift = cairo_copy_path(cr);
  FillPathRadial(cr, 6, 4, W * 0.9, Hex(0xffffff), Hex(0xc0cce4));
  cairo_new_path(cr);
  // a blue shadow under the lumpy edge and sparkles in the snow
  cairo_save(cr);
  cairo_append_path(cr, drift);
  // Sparkles are scattered over a plain rectangle that reaches past the curved edge; the clip
  // keeps them off the bare glass. It has to be lifted before the outline is stroked, or the outer
  // half of that line would be lost.
  cairo_clip(cr);
  Rng rng("cornersnow");
  for (int i = 0; i < 16; ++i) {
    double x = rng.Range(2, W * 0.7), y = rng.Range(2, H * 0.6);
    // Rounding down to whole pixels keeps each sparkle one crisp dot instead of a blur over four.
    cairo_rectangle(cr, std::floor(x), std::floor(y), 1, 1);
    Colour(cr, Hex(0xdfeaff));
    cairo_fill(cr);
  }
  cairo_restore(cr);
  cairo_append_path(cr, drift);
  StrokeLine(cr, Hex(0xa8b8d8), 1.2);
  cairo_path_destroy(drift);
  cairo_restore(cr);
}

// ---- mountains -----------------------------------------------------------

// The mountains are one range across the window, painted in the range's own coordinates: the
// left half shows x 0-160 of it from y 0, the right half (placed 140 to the right and 2 lower)
// x 140-300 from y 2, so the two pictures agree where they overlap and the ridge runs on.
constexpr double kRangeWidth = 300, kRightHalfX = 140, kRightHalfY = 2;

// Either half computes the entire range from the same seed and then shifts it, so the two agree
// exactly. For that both frames need the same height, because H feeds the snow line and the clamp
// on the ridge. Anything random added here must not depend on which half is drawn.
void Mountains(cairo_t* cr, const FrameInfo& f, bool right, bool dusk) {
  Rng rng("mountains");
  const double W = kRangeWidth, H = f.h + kRightHalfY;
  cairo_save(cr);
  if (right) cairo_translate(cr, -kRightHalfX, -kRightHalfY);
  // Columns 0 to 300 are all stored, hence the extra element.
  std::vector<double> ridge(size_t(W) + 1);
  const int peaks = 5;
  double px[peaks], ph[peaks];
  // Each peak stays within the middle half of its own 60 wide slot: the first lies at x 15 to 45,
  // the second at 75 to 105. Neighbours are therefore at least 30 apart. The height is measured
  // from the top, so a smaller value is a higher peak.
  for (int i = 0; i < peaks; ++i)
    px[i] = W * (i + 0.25 + rng.Range(0, 0.5)) / peaks, ph[i] = rng.Range(8, 28);
  for (int x = 0; x <= int(W); ++x) {
    double y = H;
    for (int i = 0; i < peaks; ++i) {
      double d = std::abs(x - px[i]);
      // Every peak is a cone, and the highest cone at this column wins. Slopes are 0.8, 0.9 or 1.0
      // by peak number; a summit at 10 with slope 0.8 has dropped to 26 at 20 pixels away, give or
      // take the 1.5 ripple.
      y = std::min(y, ph[i] + d * (0.8 + 0.1 * (i % 3)) + 1.5 * std::sin(x * 0.21 + i));
    }
    // At least 8 pixels of rock are left at the foot, even midway between distant peaks.
    ridge[x] = std::min(H - 8, y);
  }
  // soften the ridge a little so that no single column sticks out
  std::vector<double> smooth(ridge);
  for (int x = 1; x < int(W); ++x) smooth[x] = (ridge[x - 1] + 2 * ridge[x] + ridge[x + 1]) / 4;
  ridge.swap(smooth);
  const Rgb rock = dusk ? Hex(0x5a4a78) : Hex(0x7888a8);
  const Rgb snowLit = dusk ? Hex(0xffc0c8) : Hex(0xffffff);
  const Rgb snowShade = dusk ? Hex(0x8a78b0) : Hex(0xb8c8e0);
  // Shared by the rock and the haze, so the haze covers only the mountain and the sky above the
  // ridge stays unpainted.
  auto RidgePath = [&] {
    cairo_move_to(cr, 0, H);
    for (int x = 0; x <= int(W); ++x) cairo_line_to(cr, x, ridge[x]);
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
  };
  RidgePath();
  FillPathVertical(cr, Lighter(rock, 0.1), Darker(rock, 0.25));
  cairo_new_path(cr);
  // the snow cap: one shape down to a gently waving snow line, lit on the flanks that face the
  // left and shaded on the others
  auto SnowLine = [&](double x) {
    return H * 0.36 + 4 * std::sin(x * 0.09) + 2.5 * std::sin(x * 0.23 + 1.3);
  };
  // The first pass collects the shaded columns and the second the lit ones, each into a single
  // path with one gradient.
  for (int lit = 0; lit < 2; ++lit) {
    bool open = false;
    for (int x = 0; x <= int(W); ++x) {
      // A negative difference means the ridge climbs to the right, so that flank faces left.
      // Heights 20 then 18 give -2 and go to the lit pass; level ground counts as shaded. The
      // clamped indices keep the first and last columns inside the array.
      const double d = ridge[std::min(x + 1, int(W))] - ridge[std::max(x - 1, 0)];
      const bool here = (d < 0) == (lit == 1) && ridge[x] < SnowLine(x);
      if (here) {
        cairo_rectangle(cr, x, ridge[x], 1, SnowLine(x) - ridge[x]);
        open = true;
      }
    }
    if (!open) continue;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, H * 0.5);
    AddStop(p, 0, lit ? snowLit : Mix(snowShade, snowLit, 0.3));
    AddStop(p, 1, lit ? Mix(snowLit, snowShade, 0.45) : Darker(snowShade, 0.1));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  // rock ribs showing through the snow
  for (int i = 0; i < 12; ++i) {
    double x = rng.Range(4, W - 4);
    double y = ridge[int(x)] + rng.Range(4, 9);
    if (y + 4 > SnowLine(x)) continue;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + rng.Range(-2, 2), std::min(SnowLine(x), y + rng.Range(4, 8)));
    StrokeLine(cr, Mix(rock, snowShade, 0.4), 1);
  }
  // haze at the foot
  cairo_pattern_t* haze = cairo_pattern_create_linear(0, H * 0.5, 0, H);
  AddStop(haze, 0, dusk ? Hex(0xc090b0) : Hex(0xd8e0f0), 0);
  AddStop(haze, 1, dusk ? Hex(0xc090b0) : Hex(0xd8e0f0), 0.6);
  RidgePath();
  cairo_set_source(cr, haze);
  cairo_fill(cr);
  cairo_pattern_destroy(haze);
  cairo_restore(cr);
}

// ---- snow ground ---------------------------------------------------------

void SnowGround(cairo_t* cr, const FrameInfo& f, double depth, const char* seed) {
  // The seed sets the phases of both waves, so each depth gets its own drift outline.
  Rng rng(seed);
  const double W = f.w, H = f.h;
  const double a1 = rng.Range(0, 6), a2 = rng.Range(0, 6);
  cairo_move_to(cr, 0, H);
  for (double x = 0; x <= W; x += 2) {
    double y = H - depth - depth * 0.25 * std::sin(x * 0.021 + a1) -
               depth * 0.15 * std::sin(x * 0.057 + a2);
    // The two waves together change the depth by at most 40 percent: a depth of 40 runs between 24
    // and 56. The clamp keeps one pixel of snow and matters only for depths below about 1.7.
    cairo_line_to(cr, x, std::min(H - 1, y));
  }
  cairo_line_to(cr, W, H);
  cairo_close_path(cr);
  FillPathVertical(cr, Hex(0xffffff), Hex(0xb0c0dc));
  cairo_new_path(cr);
  // The test is strict: a depth of 9 gets grass, while 14 already takes the drift shadows.
  if (depth < 14) {
    // grass tips through the dusting
    for (int i = 0; i < 70; ++i) {
      // Blades are rooted no higher than 0.6 of the depth, which is also the thinnest the snow
      // gets, so no blade starts in the air.
      double x = rng.Range(0, W), y = H - rng.Range(0, depth * 0.6);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + rng.Range(-2, 2), y - rng.Range(2, 5));
      StrokeLine(cr, Hex(0x4a5a3a), 1);
    }
  } else {
    // drift shadows
    for (int i = 0; i < 5; ++i) {
      double x = rng.Range(0, W);
      GradEllipse(cr, x, H - depth * 0.4, 30, depth * 0.15, Hex(0xa8b8d8), Hex(0xd8e4f4), 0.8, 0);
    }
  }
  for (int i = 0; i < 30; ++i)
    GradEllipse(cr, rng.Range(0, W), H - rng.Range(0, depth * 0.8), 0.8, 0.8, Hex(0xffffff),
                Hex(0xe8f4ff));
}

// ---- the view --------------------------------------------------------------

void House(cairo_t* cr, double x, double y, double w, double h, Rgb wall, bool night, Rng& rng) {
  // walls with the lamp-side lit, a snowy roof with eaves, a chimney, windows
  cairo_rectangle(cr, x, y, w, h);
  // The point x, y is the top left corner of the walls; the roof and chimney rise above y, so
  // callers must leave about 0.75 h of room there.
  cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
  AddStop(p, 0, Lighter(wall, 0.15));
  AddStop(p, 1, Darker(wall, 0.35));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The chimney goes in before the roof, which then hides its lower part.
  cairo_rectangle(cr, x + w * 0.68, y - h * 0.75, 2.5, h * 0.5);
  Colour(cr, Darker(wall, 0.4));
  cairo_fill(cr);
  cairo_move_to(cr, x - 2.5, y + 1);
  cairo_line_to(cr, x + w / 2, y - h * 0.65);
  cairo_line_to(cr, x + w + 2.5, y + 1);
  cairo_close_path(cr);
  FillPathVertical(cr, Hex(0xffffff), night ? Hex(0x8494c0) : Hex(0xc4d0e6));
  cairo_new_path(cr);
  // Houses wider than 12 get two windows, placed 2 in from either side: with w 14 they start at x
  // + 2 and x + 9 and are 3 wide.
  const int windows = w > 12 ? 2 : 1;
  for (int i = 0; i < windows; ++i) {
    // Day and night both take exactly one random number per window. That keeps the sequence in
    // step, so the houses drawn next stand in the same places in both views.
    bool lit = night ? rng.Unit() < 0.85 : rng.Unit() < 0.15;
    double wx = windows == 1 ? x + w / 2 - 1.5 : x + 2 + i * (w - 7);
    // The glow is laid down first so that the window pane stays sharp on top of it.
    if (lit && night)
      GradEllipse(cr, wx + 1.5, y + h * 0.45, 4, 3.5, Hex(0xffe8a0), Hex(0x6a6a80), 0.9, 0);
    cairo_rectangle(cr, wx, y + h * 0.28, 3, 3.2);
    Colour(cr, lit ? Hex(0xffd060) : (night ? Hex(0x2a3048) : Hex(0x4a5470)));
    cairo_fill(cr);
  }
  // a door and snow banked at the foot
  cairo_rectangle(cr, x + w * 0.42, y + h * 0.55, 2.5, h * 0.45);
  Colour(cr, Darker(wall, 0.55));
  cairo_fill(cr);
  GradEllipse(cr, x + w / 2, y + h, w * 0.7, 1.6, Hex(0xffffff),
              night ? Hex(0x8090b8) : Hex(0xd0dcef));
}

// A bare winter tree, branches forking up and out, snow along the tops.
void BareTree(cairo_t* cr, Rng& rng, double x, double y, double a, double len, double width,
              int depth, Rgb bark, Rgb snow) {
  // Each branch forks in two until the depth runs out or it is shorter than 2. A tree started at
  // depth 6 has at most 63 branches.
  if (depth == 0 || len < 2) return;
  // The angle is measured from the vertical, unlike in FrostBranch: 0 grows straight up and
  // positive values lean right.
  double x2 = x + std::sin(a) * len, y2 = y - std::cos(a) * len;
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x2, y2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  StrokeLine(cr, bark, width);
  // Snow lies only on the last three levels, and only on branches leaning more than 0.3 radians,
  // about 17 degrees. It is shifted up by half the branch width so that it rests on the upper
  // side.
  if (depth <= 3 && std::abs(a) > 0.3) {
    cairo_move_to(cr, x, y - width * 0.5);
    cairo_line_to(cr, x2, y2 - width * 0.5);
    StrokeLine(cr, snow, std::max(0.8, width * 0.45));
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  BareTree(cr, rng, x2, y2, a - rng.Range(0.3, 0.6), len * rng.Range(0.65, 0.8), width * 0.68,
           depth - 1, bark, snow);
  BareTree(cr, rng, x2, y2, a + rng.Range(0.3, 0.6), len * rng.Range(0.65, 0.8), width * 0.68,
           depth - 1, bark, snow);
}

// Paints from the far hills to the garden, each layer covering the foot of the one behind. Only
// colours depend on night, so the day and night pictures match shape for shape. Most positions are
// fixed pixels, with the hills closed at y 180; only the widths follow the frame.
void View(cairo_t* cr, const FrameInfo& f, bool night) {
  Rng rng("view");
  const double W = f.w;
  const Rgb farHill = night ? Hex(0x34446e) : Hex(0xc4d0ea);
  const Rgb midHill = night ? Hex(0x4a5a88) : Hex(0xe4ecf8);
  const Rgb nearSnow = night ? Hex(0x6a7aaa) : Hex(0xf6f9ff);
  const Rgb nearShade = night ? Hex(0x384870) : Hex(0xb4c4e2);
  auto farY = [](double x) { return 30 + 10 * std::sin(x * 0.02 + 1) + 4 * std::sin(x * 0.07); };
  auto midY = [](double x) { return 60 + 12 * std::sin(x * 0.014 + 2.2); };
  auto nearY = [](double x) { return 132 + 6 * std::sin(x * 0.03) + 2 * std::sin(x * 0.11); };
  // far hills with a line of firs
  cairo_move_to(cr, 0, 180);
  for (double x = 0; x <= W; x += 3) cairo_line_to(cr, x, farY(x));
  cairo_line_to(cr, W, 180);
  cairo_close_path(cr);
  FillPathVertical(cr, farHill, Darker(farHill, 0.18));
  cairo_new_path(cr);
  for (int i = 0; i < 34; ++i) {
    // The foot of each fir is 5 below the hill line, so none of them floats above the slope.
    double x = rng.Range(0, W), y = farY(x) + 5, h = rng.Range(6, 12);
    cairo_move_to(cr, x, y - h);
    cairo_line_to(cr, x - h * 0.35, y);
    cairo_line_to(cr, x + h * 0.35, y);
    cairo_close_path(cr);
    Colour(cr, night ? Hex(0x1a2840) : Hex(0x587684));
    cairo_fill(cr);
    cairo_move_to(cr, x, y - h);
    cairo_line_to(cr, x - h * 0.12, y - h * 0.6);
    cairo_line_to(cr, x + h * 0.1, y - h * 0.62);
    cairo_close_path(cr);
    Colour(cr, night ? Hex(0x8090c0) : Hex(0xf4f8ff));
    cairo_fill(cr);
  }
  // middle hill: the village along a lane
  cairo_move_to(cr, 0, 180);
  for (double x = 0; x <= W; x += 3) cairo_line_to(cr, x, midY(x));
  cairo_line_to(cr, W, 180);
  cairo_close_path(cr);
  FillPathVertical(cr, midHill, Darker(midHill, 0.22));
  cairo_new_path(cr);
  cairo_move_to(cr, 120, 110);
  cairo_curve_to(cr, 170, 92, 220, 84, W + 4, 80);
  StrokeLine(cr, night ? Hex(0x3a4872) : Hex(0xc8d0e0), 3);
  const Rgb walls[4] = {
      night ? Hex(0x5a4a50) : Hex(0xd0a888), night ? Hex(0x4a4a5a) : Hex(0xb8b0a0),
      night ? Hex(0x5a4038) : Hex(0xb07c5c), night ? Hex(0x52504a) : Hex(0xe0d4b8)};
  for (int i = 0; i < 8; ++i) {
    double x = 144 + i * 19 + rng.Range(-3, 3);
    double w = rng.Range(11, 16), h = rng.Range(8, 11);
    // House places its top at y, so the height is subtracted from the wanted foot. With the hill
    // at 60, 2 of jitter and h 9, the foot is at 72 and y is 63.
    double y = midY(x + w / 2) + 10 + rng.Range(0, 5) - h;
    House(cr, x, y, w, h, walls[i % 4], night, rng);
  }
  // the frozen pond with reflections
  GradEllipse(cr, 88, 116, 64, 12, night ? Hex(0x7c94c4) : Hex(0xdcefff),
              night ? Hex(0x3a5284) : Hex(0x8eaed6));
  EllipsePath(cr, 88, 116, 64, 12);
  StrokeLine(cr, night ? Hex(0xa8b8e0) : Hex(0xffffff), 1.2);
  for (int i = 0; i < 5; ++i) {
    cairo_move_to(cr, 46 + i * 18, 113 + (i % 3) * 2);
    cairo_line_to(cr, 62 + i * 18, 112 + (i % 3) * 2);
    StrokeLine(cr, night ? Hex(0xb8c8f0) : Hex(0xffffff), 1);
  }
  // the garden: snow in front, a fence, bare trees, a holly bush, a bird table
  cairo_move_to(cr, 0, 180);
  for (double x = 0; x <= W; x += 3) cairo_line_to(cr, x, nearY(x));
  cairo_line_to(cr, W, 180);
  cairo_close_path(cr);
  FillPathVertical(cr, nearSnow, nearShade);
  cairo_new_path(cr);
  const Rgb wood = night ? Hex(0x2a2228) : Hex(0x6a4a30);
  const Rgb snowTop = night ? Hex(0xc0ccf0) : Hex(0xffffff);
  // Posts are drawn first and the two rails afterwards, so the rails run across in front of them.
  for (double x = 172; x < W; x += 14) {
    cairo_rectangle(cr, x, 120, 3, 22);
    FillPathVertical(cr, Lighter(wood, 0.15), Darker(wood, 0.3));
    cairo_new_path(cr);
    GradEllipse(cr, x + 1.5, 120, 3, 1.6, snowTop, nearShade);
  }
  for (double y : {126.0, 135.0}) {
    cairo_rectangle(cr, 170, y, W - 170, 2);
    Colour(cr, wood);
    cairo_fill(cr);
    cairo_rectangle(cr, 170, y - 1, W - 170, 1);
    Colour(cr, snowTop);
    cairo_fill(cr);
  }
  // The trees have a generator of their own, so changing how many numbers the firs or houses draw
  // leaves their shape alone.
  Rng trees("viewtrees");
  BareTree(cr, trees, 262, 150, 0.05, 30, 4, 6, night ? Hex(0x1c1820) : Hex(0x4a3a30), snowTop);
  BareTree(cr, trees, 128, 146, -0.1, 20, 3, 5, night ? Hex(0x1c1820) : Hex(0x5a4838), snowTop);
  // holly bush
  const double bushes[][3] = {{22, 142, 10}, {34, 138, 11}, {46, 143, 9}, {30, 146, 10}};
  for (const auto& b : bushes)
    GradEllipse(cr, b[0], b[1], b[2], b[2] * 0.8, night ? Hex(0x22443a) : Hex(0x2e7040),
                night ? Hex(0x0e2018) : Hex(0x143a20));
  cairo_move_to(cr, 14, 136);
  // One curve goes over the top and the other comes back beneath it, leaving a crescent of snow on
  // the bush. The berries follow later so that they stay visible.
  cairo_curve_to(cr, 22, 126, 42, 124, 54, 136);
  cairo_curve_to(cr, 42, 132, 26, 132, 14, 136);
  FillPathVertical(cr, snowTop, nearShade);
  cairo_new_path(cr);
  const double berries[][2] = {{22, 140}, {28, 143}, {38, 139}, {44, 144}, {33, 147}};
  for (const auto& b : berries) {
    EllipsePath(cr, b[0], b[1], 1.4, 1.4);
    Colour(cr, night ? Hex(0x901c24) : Hex(0xd81820));
    cairo_fill(cr);
  }
  // bird table
  cairo_rectangle(cr, 211, 128, 2.5, 24);
  Colour(cr, wood);
  cairo_fill(cr);
  cairo_rectangle(cr, 203, 126, 18, 3);
  Colour(cr, wood);
  cairo_fill(cr);
  cairo_move_to(cr, 201, 121);
  cairo_line_to(cr, 212, 114);
  cairo_line_to(cr, 223, 121);
  cairo_close_path(cr);
  FillPathVertical(cr, snowTop, nearShade);
  cairo_new_path(cr);
}

// The buildings sit at fixed pixel positions and only the hill follows the frame size. The snow
// flag changes the colours of hill and roofs, nothing else.
void Chateau(cairo_t* cr, const FrameInfo& f, bool snow) {
  const double W = f.w, H = f.h;
  // the hill
  cairo_move_to(cr, 0, H);
  cairo_curve_to(cr, 20, H - 22, 90, H - 26, W, H - 8);
  cairo_line_to(cr, W, H);
  cairo_close_path(cr);
  FillPathVertical(cr, snow ? Hex(0xf0f4ff) : Hex(0x6a7a6a), snow ? Hex(0xa8b8d8) : Hex(0x3a4a3a));
  cairo_new_path(cr);
  const Rgb stone = Hex(0xb8aca0), roof = Hex(0x4a5070);
  // main block
  cairo_rectangle(cr, 28, 30, 64, 22);
  FillPathVertical(cr, stone, Darker(stone, 0.3));
  cairo_new_path(cr);
  cairo_move_to(cr, 26, 31);
  cairo_line_to(cr, 34, 18);
  cairo_line_to(cr, 86, 18);
  cairo_line_to(cr, 94, 31);
  cairo_close_path(cr);
  FillPathVertical(cr, snow ? Hex(0xffffff) : Lighter(roof, 0.2), snow ? Hex(0xb8c4dc) : roof);
  cairo_new_path(cr);
  // towers with pointed roofs
  for (double x : {16.0, 94.0}) {
    cairo_rectangle(cr, x, 26, 12, 28);
    FillPathVertical(cr, Lighter(stone, 0.1), Darker(stone, 0.35));
    cairo_new_path(cr);
    cairo_move_to(cr, x - 2, 27);
    cairo_line_to(cr, x + 6, 4);
    cairo_line_to(cr, x + 14, 27);
    cairo_close_path(cr);
    FillPathVertical(cr, snow ? Hex(0xffffff) : Lighter(roof, 0.25), snow ? Hex(0xa8b8d8) : roof);
    cairo_new_path(cr);
    cairo_move_to(cr, x + 6, 4);
    cairo_line_to(cr, x + 6, 0);
    StrokeLine(cr, Hex(0x303040), 1);
  }
  // lit windows
  for (int i = 0; i < 6; ++i) {
    cairo_rectangle(cr, 33 + i * 10, 36, 4, 6);
    // Windows 1 and 4 of the row stay dark; the other four are lit.
    Colour(cr, i % 3 == 1 ? Hex(0x504858) : Hex(0xffd060));
    cairo_fill(cr);
  }
  for (double x : {20.0, 98.0}) {
    cairo_rectangle(cr, x, 34, 4, 6);
    Colour(cr, Hex(0xffc850));
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 56, 44, 8, 8);
  Colour(cr, Hex(0x3a3038));
  cairo_fill(cr);
}

}  // namespace

void Paint_sky(cairo_t* cr, const FrameInfo& f) {
  FillVertical(cr, 0, 0, f.w, f.h, Hex(0x4a7cc8), Hex(0xe0e8f4));
  Rng rng("sky");
  Clouds(cr, rng, 7, f.w, 20, 150, Hex(0xffffff), Hex(0xd0dcf0), 0.85);
}

void Paint_skydrk(cairo_t* cr, const FrameInfo& f) {
  // A gradient with three stops needs its own pattern. The source set on the context keeps a
  // reference, so the pattern may be released once the fill is done.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, f.h);
  // the darkest blue stays clear of the lifted near-black (every channel below 16)
  AddStop(p, 0, Hex(0x080c24));
  AddStop(p, 0.55, Hex(0x101c40));
  AddStop(p, 1, Hex(0x24386a));
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void Paint_skygry(cairo_t* cr, const FrameInfo& f) {
  FillVertical(cr, 0, 0, f.w, f.h, Hex(0x8a929c), Hex(0xd4d8dc));
  Rng rng("skygry");
  // The darker bank is laid first and the paler one over it, reaching further down. Both draw from
  // one generator, so changing the first count also rearranges the second bank.
  Clouds(cr, rng, 10, f.w, 0, 110, Hex(0x9aa2ac), Hex(0x8a929c), 0.5);
  Clouds(cr, rng, 12, f.w, 40, 220, Hex(0xc4c8d0), Hex(0xa8b0b8), 0.45);
}

void Paint_moon(cairo_t* cr, const FrameInfo& f) {
  MoonDisc(cr, f.w / 2.0, f.h / 2.0, f.w / 2.0 - 3);
}

void Paint_moonno(cairo_t* cr, const FrameInfo& f) {
  const double c = f.w / 2.0, r = c - 3;
  EllipsePath(cr, c, c, r, r);
  FillPathRadial(cr, c + r * 0.3, c - r * 0.2, r * 1.3, Hex(0x3a4460), Hex(0x1e2638));
  cairo_new_path(cr);
  // Only a thin arc on the right rim is drawn, about 82 degrees above and below the horizontal.
  cairo_arc(cr, c, c, r, -kPi / 2.2, kPi / 2.2);
  StrokeLine(cr, Hex(0x6a7490), 0.8);
}

// Three shapes serve all six phases; waning and waxing moons of the same k are mirror images.
void Paint_wanhalf(cairo_t* cr, const FrameInfo& f) { Phase(cr, f, 0.0, false, false); }
void Paint_wanless(cairo_t* cr, const FrameInfo& f) { Phase(cr, f, 0.55, false, false); }
void Paint_wanmost(cairo_t* cr, const FrameInfo& f) { Phase(cr, f, 0.6, true, false); }
void Paint_waxhalf(cairo_t* cr, const FrameInfo& f) { Phase(cr, f, 0.0, false, true); }
void Paint_waxless(cairo_t* cr, const FrameInfo& f) { Phase(cr, f, 0.55, false, true); }
void Paint_waxmost(cairo_t* cr, const FrameInfo& f) { Phase(cr, f, 0.6, true, true); }

void Paint_sunfull(cairo_t* cr, const FrameInfo& f) {
  const double c = f.w / 2.0;
  // Twelve rays, 30 degrees apart, are gathered in one path and stroked together. They start at
  // radius 15, just outside the disc of 14.
  for (int i = 0; i < 12; ++i) {
    double a = i * kPi / 6;
    cairo_move_to(cr, c + std::cos(a) * 15, c + std::sin(a) * 15);
    cairo_line_to(cr, c + std::cos(a) * 19, c + std::sin(a) * 19);
  }
  StrokeLine(cr, Hex(0xffe8a0), 1.5);
  GradEllipse(cr, c, c, 14, 14, Hex(0xfffff0), Hex(0xf8c050));
}

void Paint_shoota(cairo_t* cr, const FrameInfo& f) {
  const double hx = f.w - 5, hy = 4;
  // The tail is a wedge, 5 wide at the head and closing to a point at the lower left. Its gradient
  // follows the same axis, and the sparkle goes on last to hide the blunt end.
  cairo_move_to(cr, hx, hy - 2.5);
  cairo_line_to(cr, 1, f.h - 2);
  cairo_line_to(cr, hx, hy + 2.5);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(hx, hy, 1, f.h - 2);
  AddStop(p, 0, Hex(0xffffff));
  AddStop(p, 0.5, Hex(0xa8c8ff));
  AddStop(p, 1, Hex(0x3a5090));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  Sparkle(cr, hx, hy, 5, 0, Hex(0xfff8d0));
}

void Paint_twinkc(cairo_t* cr, const FrameInfo& f) {
  Rng rng("twinkc");
  for (int i = 0; i < 150; ++i) {
    double x = rng.Range(2, f.w - 2), y = rng.Range(2, f.h - 2);
    // Each frame starts again from the same seed, and every star takes its four numbers before any
    // can be skipped. Stars therefore keep their place and size from frame to frame, and only the
    // brightness changes.
    double ph = rng.Range(0, 2 * kPi), size = rng.Unit();
    // A star goes through one, two or three whole cycles per loop, so the last frame runs on into
    // the first. A size of 0.5 gives 1 + int(1.5) = 2 cycles.
    double b = 0.5 + 0.5 * std::sin(ph + 2 * kPi * f.index / f.count * (1 + int(size * 3)));
    if (b < 0.2) continue;
    Rgb c = Mix(Hex(0xa0b0e0), Hex(0xffffff), b);
    // Even a big star gets its sparkle only while bright; at 0.5 it is a plain 2 by 2 square.
    if (size > 0.85 && b > 0.6) Sparkle(cr, x, y, 3.5, 0, c);
    else {
      cairo_rectangle(cr, std::floor(x), std::floor(y), size > 0.6 ? 2 : 1, size > 0.6 ? 2 : 1);
      Colour(cr, c);
      cairo_fill(cr);
    }
  }
}

void Paint_flake(cairo_t* cr, const FrameInfo& f) {
  // a fine six-armed crystal: thin arms with two pairs of barbs and a small hexagonal heart,
  // pale blue under a white core, squashed as it turns over
  const double c = f.w / 2.0;
  // The width swings between 1.0 and 0.1 and never reaches zero, which would leave cairo with a
  // matrix it cannot invert.
  const double turn = 0.55 + 0.45 * std::cos(2 * kPi * f.index / f.count);
  // One loop turns the crystal by just 60 degrees; with six equal arms the end then looks like the
  // start.
  const double rot = f.index * (kPi / 3) / f.count;
  cairo_save(cr);
  cairo_translate(cr, c, c);
  // Points are rotated first and squashed afterwards, so the flake narrows sideways whatever way
  // its arms point.
  cairo_scale(cr, turn, 1);
  cairo_rotate(cr, rot);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int pass = 0; pass < 2; ++pass) {
    Colour(cr, pass == 0 ? Hex(0xb8d0f8) : Hex(0xffffff));
    for (int i = 0; i < 6; ++i) {
      cairo_save(cr);
      cairo_rotate(cr, i * kPi / 3);
      cairo_move_to(cr, 0, -1.5);
      cairo_line_to(cr, 0, -9.2);
      if (pass == 0) {
        for (double t : {4.2, 6.6}) {
          const double b = t < 5 ? 2.6 : 1.9;
          cairo_move_to(cr, 0, -t);
          cairo_line_to(cr, -b, -t - b);
          cairo_move_to(cr, 0, -t);
          cairo_line_to(cr, b, -t - b);
        }
      }
      // The squash thins the pen as well. Dividing by the root softens this: at turn 0.1 the pen
      // is about 3.2 times wider, so upright lines keep some 0.32 of their width instead of 0.1.
      cairo_set_line_width(cr, (pass == 0 ? 1.05 : 0.55) / std::sqrt(turn));
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  }
  // the hexagonal heart
  for (int i = 0; i < 6; ++i) {
    // The extra 30 degrees puts the corners of the hexagon between the arms.
    const double a = i * kPi / 3 + kPi / 6;
    if (i == 0) cairo_move_to(cr, std::sin(a) * 2.2, -std::cos(a) * 2.2);
    else cairo_line_to(cr, std::sin(a) * 2.2, -std::cos(a) * 2.2);
  }
  cairo_close_path(cr);
  Colour(cr, Hex(0xe8f2ff));
  cairo_fill(cr);
  cairo_restore(cr);
}

// Day and dusk versions share one outline, because dusk selects colours only.
void Paint_mountl(cairo_t* cr, const FrameInfo& f) { Mountains(cr, f, false, false); }
void Paint_mountr(cairo_t* cr, const FrameInfo& f) { Mountains(cr, f, true, false); }
void Paint_mountlt(cairo_t* cr, const FrameInfo& f) { Mountains(cr, f, false, true); }
void Paint_mountrt(cairo_t* cr, const FrameInfo& f) { Mountains(cr, f, true, true); }

void Paint_forfc(cairo_t* cr, const FrameInfo& f) {
  Rng rng("forfc");
  // The back row goes first, in paler tones and at 0.8 of the size, 14.4 to 27.2 high against 18
  // to 34 in front.
  for (int layer = 0; layer < 2; ++layer) {
    for (double x = -4; x < f.w + 4; x += rng.Range(5, 9)) {
      double h = rng.Range(18, 34) * (layer == 0 ? 0.8 : 1.0);
      double base = f.h - 6 - layer * 2;
      cairo_move_to(cr, x, base - h);
      cairo_line_to(cr, x - h * 0.3, base);
      cairo_line_to(cr, x + h * 0.3, base);
      cairo_close_path(cr);
      FillPathVertical(cr, layer == 0 ? Hex(0x4a6070) : Hex(0x2a4048),
                       layer == 0 ? Hex(0x3a5060) : Hex(0x1a2a30));
      cairo_new_path(cr);
      cairo_move_to(cr, x, base - h);
      cairo_line_to(cr, x - h * 0.12, base - h * 0.6);
      cairo_line_to(cr, x + h * 0.1, base - h * 0.62);
      cairo_close_path(cr);
      Colour(cr, Hex(0xf0f4ff));
      cairo_fill(cr);
    }
  }
  cairo_rectangle(cr, 0, f.h - 7, f.w, 7);
  FillPathVertical(cr, Hex(0xf4f8ff), Hex(0xc0cce0));
  cairo_new_path(cr);
}

void Paint_sfa(cairo_t* cr, const FrameInfo& f) { SnowGround(cr, f, 9, "sfa"); }
void Paint_sfb(cairo_t* cr, const FrameInfo& f) { SnowGround(cr, f, 14, "sfb"); }
void Paint_sfc(cairo_t* cr, const FrameInfo& f) { SnowGround(cr, f, 26, "sfc"); }
void Paint_sfd(cairo_t* cr, const FrameInfo& f) { SnowGround(cr, f, 40, "sfd"); }

void Paint_winbckb(cairo_t* cr, const FrameInfo& f) { View(cr, f, false); }
void Paint_winbckc(cairo_t* cr, const FrameInfo& f) { View(cr, f, true); }
void Paint_chateau(cairo_t* cr, const FrameInfo& f) { Chateau(cr, f, false); }
void Paint_chatsnw(cairo_t* cr, const FrameInfo& f) { Chateau(cr, f, true); }

void Paint_church(cairo_t* cr, const FrameInfo& f) {
  const Rgb stone = Hex(0xa8a098);
  // nave
  cairo_rectangle(cr, 26, 50, 42, 38);
  FillPathVertical(cr, stone, Darker(stone, 0.35));
  cairo_new_path(cr);
  cairo_move_to(cr, 23, 52);
  cairo_line_to(cr, 30, 38);
  cairo_line_to(cr, 64, 38);
  cairo_line_to(cr, 70, 52);
  cairo_close_path(cr);
  FillPathVertical(cr, Hex(0xffffff), Hex(0xa8b8d0));
  cairo_new_path(cr);
  // tower and spire
  cairo_rectangle(cr, 6, 30, 20, 58);
  FillPathVertical(cr, Lighter(stone, 0.1), Darker(stone, 0.4));
  cairo_new_path(cr);
  cairo_move_to(cr, 4, 31);
  cairo_line_to(cr, 16, 0);
  cairo_line_to(cr, 28, 31);
  cairo_close_path(cr);
  FillPathVertical(cr, Hex(0x6a7080), Hex(0x3a4050));
  cairo_new_path(cr);
  cairo_move_to(cr, 16, 0);
  cairo_line_to(cr, 10, 16);
  cairo_line_to(cr, 16, 14);
  cairo_close_path(cr);
  Colour(cr, Hex(0xf0f4ff));
  cairo_fill(cr);
  // belfry opening with the bell
  cairo_move_to(cr, 11, 48);
  cairo_line_to(cr, 11, 40);
  cairo_arc(cr, 16, 40, 5, kPi, 2 * kPi);
  cairo_line_to(cr, 21, 48);
  cairo_close_path(cr);
  Colour(cr, Hex(0x1e1a20));
  cairo_fill(cr);
  // Frame 5 swings the bell by half a radian one way and frame 6 the other; in any other frame it
  // hangs straight.
  double swing = f.index == 5 ? -0.5 : f.index == 6 ? 0.5 : 0.0;
  cairo_save(cr);
  // The origin moves to the bell's hanging point, so the rotation swings it from the top and not
  // about its middle.
  cairo_translate(cr, 16, 37);
  cairo_rotate(cr, swing);
  cairo_move_to(cr, -3, 7);
  cairo_curve_to(cr, -3, 1, 3, 1, 3, 7);
  cairo_line_to(cr, 4, 9);
  cairo_line_to(cr, -4, 9);
  cairo_close_path(cr);
  FillPathVertical(cr, Hex(0xf0d070), Hex(0x8a6a20));
  cairo_new_path(cr);
  cairo_restore(cr);
  // windows, lit one by one
  const int lit = std::min(f.index, 4);
  for (int i = 0; i < 4; ++i) {
    double x = 31 + i * 9;
    cairo_move_to(cr, x, 72);
    cairo_line_to(cr, x, 62);
    cairo_arc(cr, x + 2.5, 62, 2.5, kPi, 2 * kPi);
    cairo_line_to(cr, x + 5, 72);
    cairo_close_path(cr);
    if (i < lit) FillPathVertical(cr, Hex(0xfff0a0), Hex(0xf0a030));
    else FillPathVertical(cr, Hex(0x3a3a50), Hex(0x22222e));
    cairo_new_path(cr);
  }
  // door and snow at the foot
  cairo_move_to(cr, 12, 88);
  cairo_line_to(cr, 12, 78);
  cairo_arc(cr, 16, 78, 4, kPi, 2 * kPi);
  cairo_line_to(cr, 20, 88);
  cairo_close_path(cr);
  Colour(cr, f.index >= 1 ? Hex(0xe0a040) : Hex(0x4a3020));
  cairo_fill(cr);
  // The snow strip is painted last to bury the foot of walls, tower and door.
  cairo_rectangle(cr, 0, 84, f.w, 6);
  FillPathVertical(cr, Hex(0xffffff), Hex(0xb8c8e0));
  cairo_new_path(cr);
}

void Paint_topl(cairo_t* cr, const FrameInfo& f) { CornerFrost(cr, f, true, "topl"); }
void Paint_topr(cairo_t* cr, const FrameInfo& f) { CornerFrost(cr, f, false, "topr"); }
void Paint_toplsnw(cairo_t* cr, const FrameInfo& f) { CornerSnow(cr, f, true); }
void Paint_toprsnw(cairo_t* cr, const FrameInfo& f) { CornerSnow(cr, f, false); }
void Paint_topfl(cairo_t* cr, const FrameInfo& f) { FernFrost(cr, f, true, false, "topfl"); }
void Paint_topfr(cairo_t* cr, const FrameInfo& f) { FernFrost(cr, f, false, false, "topfr"); }
// The snowy versions reuse the seeds of the plain ones, so the same ferns show below the snow.
void Paint_topflsw(cairo_t* cr, const FrameInfo& f) { FernFrost(cr, f, true, true, "topfl"); }
void Paint_topfrsw(cairo_t* cr, const FrameInfo& f) { FernFrost(cr, f, false, true, "topfr"); }

void Paint_smllvew(cairo_t* cr, const FrameInfo& f) {
  const double c = f.w / 2.0, r = c - 8;
  cairo_save(cr);
  EllipsePath(cr, c, c, r, r);
  // Everything up to the matching restore is cut to the round pane, so the scene may be drawn past
  // its edge freely.
  cairo_clip(cr);
  FillVertical(cr, 0, 0, f.w, f.h, Hex(0x0a1430), Hex(0x3a5088));
  Rng rng("smllvew");
  for (int i = 0; i < 20; ++i) {
    cairo_rectangle(cr, rng.Range(8, 80), rng.Range(8, 45), 1, 1);
    Colour(cr, Hex(0xe0e8ff));
    cairo_fill(cr);
  }
  MoonDisc(cr, 62, 24, 7);
  cairo_move_to(cr, 0, 62);
  cairo_curve_to(cr, 30, 52, 60, 58, f.w, 60);
  cairo_line_to(cr, f.w, f.h);
  cairo_line_to(cr, 0, f.h);
  cairo_close_path(cr);
  FillPathVertical(cr, Hex(0xe8f0ff), Hex(0x8898c8));
  cairo_new_path(cr);
  // Stars, house and frost share one generator, so a change in how many numbers House draws also
  // reshapes the frost.
  House(cr, 46, 52, 16, 12, Hex(0x8a5a40), true, rng);
  cairo_move_to(cr, 26, 34);
  cairo_line_to(cr, 18, 62);
  cairo_line_to(cr, 34, 62);
  cairo_close_path(cr);
  Colour(cr, Hex(0x1a3a30));
  cairo_fill(cr);
  // frost creeping in from the rim
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 10; ++i) {
    double a = i * 2 * kPi / 10 + 0.3;
    // Each branch starts on the rim and points at the centre, which is what adding kPi does.
    FrostBranch(cr, rng, c + std::cos(a) * r, c + std::sin(a) * r, a + kPi, 9, 3);
  }
  cairo_restore(cr);
  // the porthole ring with rivets
  EllipsePath(cr, c, c, c - 1, c - 1);
  EllipsePath(cr, c, c, r, r);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  FillPathRadial(cr, c - 20, c - 20, f.w, Hex(0xf8e0a0), Hex(0x6a4a18));
  cairo_new_path(cr);
  // The fill rule belongs to the context, so the default is put back before the rivets and for
  // whatever is drawn later.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  for (int i = 0; i < 8; ++i) {
    double a = i * kPi / 4;
    // Rivets sit at r + 4, close to the middle of the ring, and with radius 2 stay within it.
    Ball(cr, c + std::cos(a) * (r + 4), c + std::sin(a) * (r + 4), 2, Hex(0xc8a050));
  }
}

}  // namespace fp::art
