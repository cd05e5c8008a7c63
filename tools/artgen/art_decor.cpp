// Decorations: paper chains and lanterns, holly, wreath, mistletoe, lights on
// the mantel twig, streamers and bunting, the cracker and the pudding,
// presents, cards and the fairy's sparkles.
#include <algorithm>
#include <cmath>

#include "draw.h"
#include "painters.h"

namespace fp::art {
namespace {

// ---- paper chains and lanterns --------------------------------------------

// Interlocking loops along a drooping curve; flat colours for the
// 16-colour-display variants.
void PaperChain(cairo_t* cr, const FrameInfo& f, const Rgb* colours, int ncol, double sag,
                bool flat) {
  const double W = f.w;
  // One link for each 11 units of width after 8 units of margin: W = 320 gives 312 / 11 = 28.4,
  // cut down to 28 links. Below a width of 19 the count is zero and nothing is drawn.
  const int links = int((W - 8) / 11);
  // Even links are laid down first as wide rings, then odd links as tall narrow ones on top, which
  // is what makes the chain look interlocked. A single pass would let each later link cover the
  // one before it.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = pass; i < links; i += 2) {
      double t = (i + 0.5) / links;
      double x = 6 + t * (W - 12);
      // 4t(1 - t) is a parabola that is 0 at both ends and 1 in the middle, so sag is the depth of
      // the droop: y runs from 9 near the ends to 9 + sag at the centre.
      double y = 9 + sag * 4 * t * (1 - t);
      // Slope of the curve above, dy/dt divided by dx/dt, so that each link tilts along the chain.
      // If the formula for x or y changes, this must change with it.
      double slope = sag * 4 * (1 - 2 * t) / (W - 12);
      // Because the passes split the links by parity, an even ncol gives wide and narrow links
      // separate colours. With four colours the wide links take 0 and 2 and the narrow ones 1 and
      // 3; with three, each colour turns up in both shapes. ncol must not be zero.
      Rgb c = colours[i % ncol];
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, std::atan(slope));
      // Neighbours sit about 11 apart, while a wide and a narrow half-width add up to 11.8, so the
      // rings just overlap. Changing these radii or the 11 in the link count can pull the chain
      // apart.
      const double rx = pass == 0 ? 8 : 3.8, ry = pass == 0 ? 5 : 7.5;
      EllipsePath(cr, 0, 0, rx, ry);
      EllipsePath(cr, 0, 0, rx - (pass == 0 ? 2.6 : 2.2), ry - (pass == 0 ? 2.2 : 2.6));
      // With even-odd filling, the inner ellipse cuts a hole in the outer one. The same rule has
      // to be in force for the clip below, or the shading would fill the hole as well.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      // cairo_fill uses up the current path, so a copy is kept for the clip further down. It
      // belongs to this loop and is freed at the end of each link.
      cairo_path_t* ring = cairo_copy_path(cr);
      // In the shaded version this dark tone is only the base; what the two bands below leave
      // uncovered stays visible as the shadow side.
      Colour(cr, flat ? c : Darker(c, 0.3));
      cairo_fill(cr);
      if (!flat) {
        // banded paper shading: a lit upper half, a bright edge
        cairo_save(cr);
        cairo_append_path(cr, ring);
        cairo_clip(cr);
        // The bands are plain rectangles trimmed to the ring by the clip. For ry = 5 the lit band
        // runs from -5 to -0.5 and the bright edge from -5 to -3.25, so the second must be painted
        // after the first.
        cairo_rectangle(cr, -rx, -ry, 2 * rx, ry * 0.9);
        Colour(cr, c);
        cairo_fill(cr);
        cairo_rectangle(cr, -rx, -ry, 2 * rx, ry * 0.35);
        Colour(cr, Lighter(c, 0.45));
        cairo_fill(cr);
        cairo_restore(cr);
      }
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      cairo_path_destroy(ring);
      cairo_restore(cr);
    }
  }
}

// A concertina paper lantern on a string.
void Lantern(cairo_t* cr, const FrameInfo& f, Rgb body, Rgb band, bool flat) {
  const double cx = f.w / 2.0, W = f.w, H = f.h;
  // The string, the caps and the tassel keep fixed heights; the ribs take up whatever the frame
  // has left between the caps, so a taller frame gives a longer lantern.
  cairo_move_to(cr, cx, 0);
  cairo_line_to(cr, cx, 8);
  StrokeLine(cr, Hex(0x303030), 1);
  cairo_rectangle(cr, cx - W * 0.3, 7, W * 0.6, 4);
  Colour(cr, band);
  cairo_fill(cr);
  // The source colour is still the band colour set for the top cap, so nothing may change it
  // between the two fills.
  cairo_rectangle(cr, cx - W * 0.3, H - 12, W * 0.6, 4);
  cairo_fill(cr);
  const int ribs = 7;
  for (int i = 0; i < ribs; ++i) {
    // The ribs share the space from y = 11, the lower edge of the top cap, to H - 12, the upper
    // edge of the bottom cap.
    double y0 = 11 + (H - 23) * i / ribs, y1 = 11 + (H - 23) * (i + 1) / ribs;
    double tm = (i + 0.5) / ribs;
    // Half-width of the rib, bulging with a sine: the end ribs get about 0.30 W, matching the
    // caps, and the middle one 0.49 W, just inside the frame.
    double wmid = (W * 0.48) * std::sin(kPi * tm) * 0.5 + W * 0.25;
    cairo_new_path(cr);
    // The extra 0.6 in height makes neighbouring ribs overlap slightly.
    EllipsePath(cr, cx, (y0 + y1) / 2, wmid, (y1 - y0) / 2 + 0.6);
    if (flat) {
      // Without gradients the folds are told apart by alternating tones, starting with the dark
      // one.
      Colour(cr, i % 2 ? body : Darker(body, 0.35));
      cairo_fill(cr);
    } else {
      // The gradient spans this rib's own width, so the highlight at 0.35 follows the bulge and
      // sits left of centre on each rib.
      cairo_pattern_t* p = cairo_pattern_create_linear(cx - wmid, 0, cx + wmid, 0);
      AddStop(p, 0, Darker(body, 0.45));
      AddStop(p, 0.35, Lighter(body, 0.35));
      AddStop(p, 1, Darker(body, 0.55));
      cairo_set_source(cr, p);
      cairo_fill(cr);
      // cairo_set_source took its own reference, so this only gives up ours.
      cairo_pattern_destroy(p);
    }
  }
  // tassel
  for (double dx = -2; dx <= 2; dx += 1) {
    // Five threads leave one point and fan out to 3 units either side at the bottom. They gather
    // in one path, which is stroked once after the loop.
    cairo_move_to(cr, cx, H - 8);
    cairo_line_to(cr, cx + dx * 1.5, H - 1);
  }
  StrokeLine(cr, band, 1);
}

// A honeycomb paper bell.
void PaperBell(cairo_t* cr, const FrameInfo& f, bool flat) {
  const double cx = f.w / 2.0;
  cairo_move_to(cr, cx, 0);
  cairo_line_to(cr, cx, 8);
  StrokeLine(cr, Hex(0x303030), 1);
  // The outline is mirrored about cx and has fixed measures: the hem is 54 wide, so only the
  // centring follows the frame. A change to one side's curve needs the same change on the other.
  cairo_move_to(cr, cx - 6, 8);
  cairo_curve_to(cr, cx - 14, 12, cx - 16, 40, cx - 27, 60);
  cairo_curve_to(cr, cx - 10, 64, cx + 10, 64, cx + 27, 60);
  cairo_curve_to(cr, cx + 16, 40, cx + 14, 12, cx + 6, 8);
  cairo_close_path(cr);
  const Rgb red = Hex(0xd02030);
  if (flat) {
    Colour(cr, red);
    // Both branches fill with the path preserved, because the clip after them needs the bell
    // outline again.
    cairo_fill_preserve(cr);
  } else {
    // banded paper shading, as a 16-colour picture keeps it
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - 27, 0, cx + 27, 0);
    // Each pair is a gradient offset and a tone, negative for darker and positive for lighter.
    // Repeating an offset with two tones gives a hard step instead of a blend, for example from
    // -0.2 to 0.3 at 0.36. The order of the entries matters for that.
    const double stops[][2] = {{0, -0.5},  {0.2, -0.5}, {0.2, -0.2}, {0.36, -0.2},  {0.36, 0.3},
                               {0.5, 0.3}, {0.5, 0.0},  {0.72, 0.0}, {0.72, -0.35}, {1, -0.35}};
    for (const auto& st : stops)
      AddStop(p, st[0], st[1] < 0 ? Darker(red, -st[1]) : Lighter(red, st[1]));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
  }
  cairo_clip(cr);
  // Eleven fold lines from y = 13 to y = 63, drawn across the whole frame and trimmed to the bell
  // by the clip.
  for (int i = 1; i < 12; ++i) {
    cairo_move_to(cr, 0, 8 + i * 5);
    cairo_line_to(cr, f.w, 8 + i * 5);
  }
  StrokeLine(cr, flat ? Hex(0x800000) : Darker(red, 0.4), 0.8);
  // The clapper reaches down to y = 66, below the hem, so the clip has to go before it is painted.
  cairo_reset_clip(cr);
  GradEllipse(cr, cx, 62, 4, 4, Hex(0xfff080), Hex(0xc09020));
}

// ---- greenery ----------------------------------------------------------------

void HollyRow(cairo_t* cr, double w, double y, int sprigs, double scale, const char* seed) {
  // The sprigs draw their scatter from one sequence, so adding, removing or moving a call to rng
  // shifts the look of what follows it.
  Rng rng(seed);
  for (int i = 0; i < sprigs; ++i) {
    // Each sprig starts from the middle of its own share of the width and then strays by up to 4
    // units, which keeps the row evenly filled. Zero sprigs draws nothing.
    double x = (i + 0.5) * w / sprigs + rng.Range(-4, 4);
    // Neighbours lean in opposite directions by 18 degrees, plus a random turn of up to 0.6
    // radians.
    double rot = rng.Range(-0.6, 0.6) + (i % 2 ? kPi * 0.1 : -kPi * 0.1);
    HollySprig(cr, x, y + rng.Range(-3, 3), scale * rng.Range(0.85, 1.1), rot - kPi / 2, 3,
               (i % 2) ? 3 : 2);
  }
}

// Draws the loop and tail of each side by mirroring with k = -1 and k = 1. All offsets are
// multiplied by s, so at s = 1 the tails hang 17 below the centre.
void Bow(cairo_t* cr, double cx, double cy, double s, Rgb c) {
  for (int k = -1; k <= 1; k += 2) {
    cairo_move_to(cr, cx, cy);
    cairo_curve_to(cr, cx + k * 14 * s, cy - 12 * s, cx + k * 18 * s, cy + 4 * s, cx, cy);
    FillPathVertical(cr, Lighter(c, 0.35), Darker(c, 0.35));
    // Starts the tail with an empty path so that the loop just filled is not painted again in the
    // tail's colours.
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + k * 9 * s, cy + 16 * s);
    cairo_line_to(cr, cx + k * 4 * s, cy + 17 * s);
    cairo_close_path(cr);
    FillPathVertical(cr, c, Darker(c, 0.4));
    cairo_new_path(cr);
  }
  // The knot goes on last because it hides the point where the loops and tails meet.
  Ball(cr, cx, cy, 3 * s, c, 0.6);
}

// ---- sparkles ------------------------------------------------------------------

// A burst: the star grows, then breaks into drifting motes.
void Burst(cairo_t* cr, const FrameInfo& f, Rgb c, double dx, double scale) {
  const double t = f.Along();
  // dx sets the direction of travel: 0 stays in the centre, while 1 moves from 0.3 of the width
  // left of centre to 0.3 right of it as t goes from 0 to 1, and -1 does the reverse.
  const double cx = f.w / 2.0 + dx * (t - 0.5) * f.w * 0.6, cy = f.h / 2.0;
  // The factor climbs from 0.3 at t = 0 to 1.0 at t = 0.5 and falls back to 0.3 at t = 1. Both
  // halves give 1.0 at the middle, so the size does not jump. Dividing by 2.2 keeps the full
  // radius a little under half the shorter side at scale 1.
  const double r =
      scale * (t < 0.5 ? 0.3 + 1.4 * t : 1.0 - (t - 0.5) * 1.4) * std::min(f.w, f.h) / 2.2;
  Sparkle(cr, cx, cy, r, t * 0.8, c);
  if (t > 0.3) {
    for (int i = 0; i < 6; ++i) {
      // Six motes spaced 60 degrees apart, with the whole set turned by 0.4 radians.
      double a = i * kPi / 3 + 0.4;
      // Distance is counted from t = 0.3, so the motes start at the star's centre and end 0.385 of
      // the shorter side away.
      double d = (t - 0.3) * std::min(f.w, f.h) * 0.55;
      // At scale 1 the motes shrink from radius 0.9 and are held at 0.6 from t = 0.6 onwards, so
      // they never dwindle to nothing.
      double mr = std::max(0.6, scale * (1.2 - t));
      // The dx term pulls the motes back against the direction of travel, so a moving star leaves
      // them trailing.
      GradEllipse(cr, cx + std::cos(a) * d - dx * d * 0.5, cy + std::sin(a) * d, mr, mr,
                  Hex(0xffffff), c);
    }
  }
}

// ---- presents ------------------------------------------------------------------

void Present(cairo_t* cr, double x, double y, double w, double h, Rgb paper, Rgb ribbon,
             bool stripes) {
  // lid drawn slightly wider
  cairo_rectangle(cr, x, y + 6, w, h - 6);
  // The highlight centre is near the upper left corner, and the radius grows with the width so
  // that the shading reaches across the box.
  FillPathRadial(cr, x + w * 0.2, y + 8, w * 1.3, Lighter(paper, 0.25), Darker(paper, 0.45));
  cairo_new_path(cr);
  if (stripes) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // Each stripe leans right by h over its height, so the first must start at -h for the slant to
    // cover the upper left corner. Stripes are 3 wide and repeat every 8; the clip cuts off what
    // sticks out.
    for (double s = -h; s < w; s += 8) {
      cairo_move_to(cr, x + s, y + h);
      cairo_line_to(cr, x + s + h, y);
      cairo_line_to(cr, x + s + h + 3, y);
      cairo_line_to(cr, x + s + 3, y + h);
      cairo_close_path(cr);
    }
    // All stripes are in one path and filled together, so the 0.9 opacity is applied once.
    Colour(cr, Hex(0xf4f0e8), 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // The lid comes after the stripes and covers their top, and it overhangs the box by 2 on each
  // side. Callers must leave that margin.
  cairo_rectangle(cr, x - 2, y + 2, w + 4, 7);
  FillPathVertical(cr, Lighter(paper, 0.35), Darker(paper, 0.2));
  cairo_new_path(cr);
  cairo_rectangle(cr, x + w / 2 - 3, y + 2, 6, h - 2);
  cairo_pattern_t* p = cairo_pattern_create_linear(x + w / 2 - 3, 0, x + w / 2 + 3, 0);
  AddStop(p, 0, Darker(ribbon, 0.3));
  AddStop(p, 0.4, Lighter(ribbon, 0.4));
  AddStop(p, 1, Darker(ribbon, 0.4));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The cross ribbon is centred on the body below the lid, not on the whole box: for h = 40 its
  // top edge is at y + 20.5.
  cairo_rectangle(cr, x, y + 6 + (h - 6) / 2 - 2.5, w, 5);
  FillPathVertical(cr, Lighter(ribbon, 0.3), Darker(ribbon, 0.3));
  cairo_new_path(cr);
  // The bow is at its natural size when the shorter side is 44 and shrinks or grows with the
  // present. Its loops rise above the lid, so y needs some headroom.
  Bow(cr, x + w / 2, y + 3, std::min(w, h) / 44.0, ribbon);
}

void Card(cairo_t* cr, double x, double y, double w, double h, Rgb c) {
  cairo_rectangle(cr, x, y, w, h);
  FillPathVertical(cr, Lighter(c, 0.2), Darker(c, 0.25));
  cairo_new_path(cr);
  // The half-unit inset puts the 1-wide border wholly inside the card, and on whole pixels when x
  // and y are whole numbers.
  cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
  StrokeLine(cr, Darker(c, 0.5), 1);
}

}  // namespace

// Chains: colours by set.
void Paint_bodgea(cairo_t* cr, const FrameInfo& f) {
  const Rgb c[4] = {Hex(0xd02030), Hex(0x30a040), Hex(0xf0c030), Hex(0x3060d0)};
  // The count passed here must match the array, since PaperChain takes it as the range of its
  // colour index.
  PaperChain(cr, f, c, 4, 20, false);
}
void Paint_bodgeas(cairo_t* cr, const FrameInfo& f) {
  const Rgb c[4] = {Hex(0xff0000), Hex(0x00a000), Hex(0xffff00), Hex(0x0000ff)};
  PaperChain(cr, f, c, 4, 20, true);
}
void Paint_bodgeb(cairo_t* cr, const FrameInfo& f) {
  const Rgb c[3] = {Hex(0xe0a020), Hex(0xc02060), Hex(0xf0f0e0)};
  PaperChain(cr, f, c, 3, 18, false);
}
void Paint_bodgec(cairo_t* cr, const FrameInfo& f) {
  // With two colours each link shape keeps a single one: the wide links come out green and the
  // narrow ones red.
  const Rgb c[2] = {Hex(0x208050), Hex(0xd03020)};
  PaperChain(cr, f, c, 2, 16, false);
}
void Paint_bodgeh(cairo_t* cr, const FrameInfo& f) {
  const Rgb c[5] = {Hex(0x9040c0), Hex(0xf0c030), Hex(0x30a0c0), Hex(0xe05030), Hex(0x40b040)};
  PaperChain(cr, f, c, 5, 24, false);
}
void Paint_bodgee(cairo_t* cr, const FrameInfo& f) {
  Lantern(cr, f, Hex(0xd02828), Hex(0x202020), false);
}
void Paint_bodgeis(cairo_t* cr, const FrameInfo& f) {
  Lantern(cr, f, Hex(0xff0000), Hex(0x202020), true);
}
void Paint_bodgef(cairo_t* cr, const FrameInfo& f) {
  Lantern(cr, f, Hex(0x28a040), Hex(0xd0a020), false);
}
void Paint_bodgeg(cairo_t* cr, const FrameInfo& f) { PaperBell(cr, f, false); }
void Paint_bodgegs(cairo_t* cr, const FrameInfo& f) { PaperBell(cr, f, true); }

void Paint_hollyr(cairo_t* cr, const FrameInfo& f) {
  HollyRow(cr, f.w, f.h / 2.0, 7, 0.95, "hollyr");
}
void Paint_hollyt(cairo_t* cr, const FrameInfo& f) {
  // a swag along the window top: leaves on a drooping line
  Rng rng("hollyt");
  for (int i = 0; i < 14; ++i) {
    double t = (i + 0.5) / 14;
    // fmod splits the width into three equal swags, each a half sine from y = 12 down to 26. For i
    // = 2, t is 0.179 and the swag position 0.536, which gives y = 25.9, almost the lowest point.
    double x = t * f.w, y = 12 + 14 * std::sin(kPi * std::fmod(t * 3, 1.0));
    HollySprig(cr, x, y, rng.Range(0.8, 1.0), rng.Range(-0.5, 0.5) - kPi / 2, 3,
               i % 3 == 0 ? 3 : 1);
  }
}

void Paint_wreath(cairo_t* cr, const FrameInfo& f) {
  // Half the width serves as the centre in both directions, so the drawing expects a square frame
  // at least 80 wide to hold the ring.
  const double c = f.w / 2.0;
  Rng rng("wreath");
  EllipsePath(cr, c, c, 40, 40);
  EllipsePath(cr, c, c, 24, 24);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  // A dark ring from radius 24 to 40 lies beneath the leaves, so that gaps between them show deep
  // green and not the background.
  Colour(cr, Hex(0x123a1c));
  cairo_fill(cr);
  // There is no save and restore around the ring, so the default rule has to be put back by hand
  // for the shapes that follow.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  for (int i = 0; i < 30; ++i) {
    double a = i * 2 * kPi / 30 + rng.Range(-0.1, 0.1);
    // Leaf centres stay between radius 28 and 36, within the ring. Each leaf is turned a quarter
    // circle from the radius, so it lies along the wreath, give or take 0.6 radians.
    double r = 32 + rng.Range(-4, 4);
    HollyLeaf(cr, c + std::cos(a) * r, c + std::sin(a) * r, rng.Range(15, 19),
              a + kPi / 2 + rng.Range(-0.6, 0.6), Mix(Hex(0x1f6b2a), Hex(0x2f8a3a), rng.Unit()));
  }
  for (int i = 0; i < 9; ++i) {
    // Nine berry clusters 40 degrees apart, each a small triangle: three berries side by side at 3
    // units, the middle one raised by 3.
    double a = i * 2 * kPi / 9 + 0.3;
    for (int k = 0; k < 3; ++k)
      Ball(cr, c + std::cos(a) * 30 + (k - 1) * 3, c + std::sin(a) * 30 + (k == 1 ? -3 : 0), 3,
           Hex(0xc8141c));
  }
  Bow(cr, c, c + 36, 1.2, Hex(0xc81820));
}

void Paint_pmist(cairo_t* cr, const FrameInfo& f) {
  const double cx = f.w / 2.0;
  // ribbon from the ceiling and a bow
  cairo_rectangle(cr, cx - 1.5, 0, 3, 26);
  FillPathVertical(cr, Hex(0xe02030), Hex(0xa01020));
  cairo_new_path(cr);
  // forked stems with pairs of narrow leaves at their ends
  const Rgb leaf = Hex(0x88a840), stem = Hex(0x6a8038);
  // Each pair is an angle from straight down, in radians, and a length. The first, -0.75 and 22,
  // ends 15.0 left of centre and 16.1 below the fork at y = 30.
  const double stems[][2] = {{-0.75, 22}, {-0.35, 28}, {0.0, 30}, {0.35, 27}, {0.75, 21}};
  Bow(cr, cx, 26, 1.0, Hex(0xd01828));
  for (const auto& st : stems) {
    const double a = st[0], len = st[1];
    const double x2 = cx + std::sin(a) * len, y2 = 30 + std::cos(a) * len;
    cairo_move_to(cr, cx, 30);
    cairo_line_to(cr, x2, y2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    StrokeLine(cr, stem, 1.6);
    // The line cap is set outside any save, so it is returned to the default here before the
    // leaves are outlined.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (int side = -1; side <= 1; side += 2) {
      cairo_save(cr);
      cairo_translate(cr, x2, y2);
      // Turning by -a points the local y axis along the stem, so a leaf drawn straight down
      // continues it. The 0.4 either way opens the pair into a V.
      cairo_rotate(cr, -a + side * 0.4);
      cairo_move_to(cr, 0, 0);
      cairo_curve_to(cr, -4, 5, -3.5, 13, 0, 16);
      cairo_curve_to(cr, 3.5, 13, 4, 5, 0, 0);
      cairo_close_path(cr);
      cairo_pattern_t* p = cairo_pattern_create_linear(-4, 0, 4, 0);
      AddStop(p, 0, Lighter(leaf, 0.35));
      AddStop(p, 1, Darker(leaf, 0.35));
      cairo_set_source(cr, p);
      // The path is kept so that the same leaf shape can be outlined after the fill.
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(p);
      StrokeLine(cr, Darker(leaf, 0.5), 0.7);
      cairo_restore(cr);
    }
  }
  // pearly berries where the stems meet
  const double berries[][2] = {{-5, 33}, {0, 35}, {5, 33}, {-2.5, 38}, {3, 39}, {-7, 38}};
  for (const auto& b : berries) Ball(cr, cx + b[0], b[1], 2.5, Hex(0xf0eee0));
  (void)f;
}

void Paint_twig(cairo_t* cr, const FrameInfo& f) {
  HollyRow(cr, f.w, 22, 5, 0.8, "twig");
  const Rgb colours[4] = {Hex(0xff3030), Hex(0xffd030), Hex(0x40a0ff), Hex(0x40e060)};
  const int n = 9;
  for (int i = 0; i < n; ++i) {
    // Bulbs run from 8 to 8 short of the right edge. There are n - 1 gaps between n bulbs, so n
    // must be at least 2.
    double x = 8 + i * (f.w - 16) / (n - 1.0);
    double y = 26 + 6 * std::sin(i * 1.1);
    if (i > 0) {
      // Recomputes the previous bulb's place with the same formulas as x and y above. The two must
      // stay in step, or the wire will miss the bulbs.
      double px = 8 + (i - 1) * (f.w - 16) / (n - 1.0), py = 26 + 6 * std::sin((i - 1) * 1.1);
      cairo_move_to(cr, px, py);
      cairo_curve_to(cr, px + 4, py + 5, x - 4, y + 5, x, y);
      StrokeLine(cr, Hex(0x1a301a), 1);
    }
    // The first test lights two neighbours in five and moves them one place left per frame; the
    // second adds a stray flash. Frame 0 lights bulbs 0, 1, 5 and 6, and frame 1 lights 0, 3, 4
    // and 5. The pattern repeats every ten frames.
    bool on = ((i + f.index) % 5) < 2 || ((i * 3 + f.index) % 10) == 0;
    Rgb c = colours[i % 4];
    if (on) {
      GradEllipse(cr, x, y + 3, 3.5, 4, Hex(0xffffff), c);
    } else {
      // Unlit bulbs are smaller as well as darker, so a lit one seems to glow outwards.
      GradEllipse(cr, x, y + 3, 2.2, 3, Darker(c, 0.1), Darker(c, 0.6));
    }
  }
}

void Paint_streamr(cairo_t* cr, const FrameInfo& f) {
  // three crepe-paper streamers in swags from tacks along the ceiling, crossing,
  // each twisting as it hangs, with curls dropping from the tacks
  const Rgb colours[4] = {Hex(0xe8304a), Hex(0xf0c830), Hex(0x3090e0), Hex(0x40b060)};
  // One hanging strip: its end points along the ceiling, the depth of its droop, its greatest
  // half-height, and an index into colours.
  struct Swag {
    double x0, x1, sag, width;
    int colour;
  };
  // Listed in painting order, so later swags pass in front of earlier ones. Several ends lie
  // outside 0 to 320 on purpose of layout: those strips run off the edge of a frame about that
  // wide.
  const Swag swags[] = {{-14, 170, 42, 4.5, 0},
                        {76, 246, 34, 4.0, 1},
                        {150, 334, 44, 4.5, 2},
                        {-26, 92, 24, 3.5, 3},
                        {236, 334, 28, 3.5, 3}};
  for (const Swag& sw : swags) {
    const Rgb c = colours[sw.colour];
    const double len = sw.x1 - sw.x0;
    // The streamer is built from short slanted pieces 2 units long, each with its own tone and
    // height.
    for (double x = sw.x0; x < sw.x1; x += 2) {
      double t = (x - sw.x0) / len, t2 = (x + 2 - sw.x0) / len;
      double y = 5 + sw.sag * 4 * t * (1 - t), y2 = 5 + sw.sag * 4 * t2 * (1 - t2);
      // The sign tells which face of the paper shows and the size how squarely it faces the
      // viewer. Adding the colour index shifts the twist so that differently coloured strips do
      // not turn together.
      double twist = std::cos(x * 0.09 + sw.colour);
      // Never thinner than a quarter of the width, so the strip stays unbroken where it is edge
      // on: for width 4.5 the half-height ranges from about 1.1 to 4.5.
      double wdt = sw.width * (0.25 + 0.75 * std::abs(twist));
      cairo_move_to(cr, x, y - wdt);
      // Each piece is 2.2 long on a step of 2, and the overlap covers the seams.
      cairo_line_to(cr, x + 2.2, y2 - wdt);
      cairo_line_to(cr, x + 2.2, y2 + wdt);
      cairo_line_to(cr, x, y + wdt);
      cairo_close_path(cr);
      Colour(cr, twist > 0 ? Mix(c, Hex(0xffffff), 0.25 * twist) : Darker(c, -0.35 * twist));
      cairo_fill(cr);
    }
  }
  // tacks with curls
  for (double x : {0.0, 160.0, 320.0}) {
    for (int i = 0; i < 3; ++i) {
      // Clamping pulls the curls of the outer tacks into the picture. At x = 0 the first two both
      // start at 3 and are told apart by their phase and by lengths of 40 and 48.
      double x0 = std::clamp(x + (i - 1) * 6, 3.0, f.w - 4.0);
      cairo_move_to(cr, x0, 4);
      for (double t = 0; t <= 1; t += 0.04)
        cairo_line_to(cr, x0 + 3.5 * std::sin(t * 14 + i * 2), 4 + t * (40 + i * 8));
      // The tack positions are all multiples of 4, so the colour depends on i alone and the three
      // curls have the same colours at each tack.
      StrokeLine(cr, colours[(i + int(x)) % 4], 1.8);
    }
    Ball(cr, std::clamp(x, 3.0, f.w - 4.0), 4, 3, Hex(0xd8b040));
  }
}

void Paint_penant(cairo_t* cr, const FrameInfo& f) {
  const Rgb colours[5] = {Hex(0xe02030), Hex(0xf0e0d0), Hex(0x2050c0), Hex(0xf0c020),
                          Hex(0x30a050)};
  // The phase makes one full turn over f.count frames, so the last frame leads smoothly into the
  // first. Motion below must use ph itself or whole multiples of it to keep that. f.count must not
  // be zero.
  const double ph = 2 * kPi * f.index / f.count;
  const int n = 14;
  // Height of the string at x: a droop of 14 with a ripple of 1.5 on top. The string and the
  // pennants both use it, so the pennants stay attached as it moves.
  auto lineY = [&](double x) {
    double t = x / f.w;
    return 4 + 14 * 4 * t * (1 - t) + 1.5 * std::sin(ph + t * 6);
  };
  cairo_move_to(cr, 0, lineY(0));
  for (double x = 0; x <= f.w; x += 5) cairo_line_to(cr, x, lineY(x));
  StrokeLine(cr, Hex(0x5a4a3a), 1.2);
  for (int i = 0; i < n; ++i) {
    // Each pennant takes an equal share of the width less a gap of 3: for f.w = 320 the share is
    // 22.3 and the pennant 19.3 wide.
    double x0 = 4 + i * (f.w - 8) / n, x1 = x0 + (f.w - 8) / n - 3;
    // A shift of 0.8 radians per pennant makes the swing run along the row like a breeze.
    double swing = 3 * std::sin(ph + i * 0.8);
    double xm = (x0 + x1) / 2 + swing;
    cairo_move_to(cr, x0, lineY(x0));
    cairo_line_to(cr, x1, lineY(x1));
    // The tip rises slightly as it swings out: 16 below the string at rest, 14.8 at the full swing
    // of 3.
    cairo_line_to(cr, xm, lineY(xm) + 16 - std::abs(swing) * 0.4);
    cairo_close_path(cr);
    Rgb c = colours[i % 5];
    FillPathVertical(cr, Lighter(c, 0.2), Darker(c, 0.35));
    cairo_new_path(cr);
  }
}

void Paint_crackr(cairo_t* cr, const FrameInfo& f) {
  const int i = f.index;
  const double cy = f.h / 2.0 + 6;
  const Rgb body = Hex(0xc01828), gold = Hex(0xf0c040);
  // Draws one half of the cracker between x0 and x1, tilted about its own middle. The flag left
  // chooses which end gets the crimp; the other end is the one at the break.
  auto half = [&](double x0, double x1, bool left, double tilt) {
    cairo_save(cr);
    cairo_translate(cr, (x0 + x1) / 2, cy);
    cairo_rotate(cr, tilt);
    double hw = (x1 - x0) / 2;
    // tube
    cairo_rectangle(cr, -hw + (left ? 16 : 0), -8, 2 * hw - 16, 16);
    FillPathVertical(cr, Lighter(body, 0.3), Darker(body, 0.45));
    cairo_new_path(cr);
    // crimped end
    double ex = left ? -hw : hw - 16;
    cairo_move_to(cr, ex + (left ? 16 : 0), -8);
    cairo_line_to(cr, ex + (left ? 10 : 6), -3);
    cairo_line_to(cr, ex + (left ? 0 : 16), -10);
    cairo_line_to(cr, ex + (left ? 0 : 16), 10);
    cairo_line_to(cr, ex + (left ? 10 : 6), 3);
    cairo_line_to(cr, ex + (left ? 16 : 0), 8);
    cairo_close_path(cr);
    FillPathVertical(cr, Lighter(body, 0.35), Darker(body, 0.4));
    cairo_new_path(cr);
    // gold bands and a star
    for (double bx : {-hw + (left ? 18 : 2.0), hw - (left ? 3.0 : 19)}) {
      cairo_rectangle(cr, bx, -8, 2, 16);
      Colour(cr, gold);
      cairo_fill(cr);
    }
    StarPath(cr, left ? -hw + 30 : hw - 30, 0, 4.5, 2, 5, 0);
    Colour(cr, gold);
    cairo_fill(cr);
    cairo_restore(cr);
  };
  if (i < 4) {
    // pulled: the middle stretches
    double stretch = i * 3;
    // Both calls put the joint at 70 + stretch / 2, so the halves stay in touch while pulled: at i
    // = 3 stretch is 9 and both meet at 74.5.
    half(8, 70 + stretch * 0.5, true, 0);
    half(70 - stretch * 0.5 + stretch, 132, false, 0);
    // The inner sleeve thins evenly about cy as the pull goes on, with heights of 12, 10, 8 and 6
    // over the four frames, while it grows longer.
    cairo_rectangle(cr, 66, cy - 6 + i, 8 + stretch * 0.5, 12 - 2 * i);
    FillPathVertical(cr, Hex(0xf8f0d0), Hex(0xc0b090));
    cairo_new_path(cr);
  } else {
    // The halves leave their starting gap of 12 and move out 2.5 each per frame, up to 14, which
    // is reached at frame 10. The tilt stops growing at frame 9.
    double apart = std::min((i - 4) * 2.5, 14.0);
    double tilt = std::min(0.3, (i - 4) * 0.06);
    half(4 - apart, 64 - apart, true, -tilt);
    half(76 + apart, 136 + apart, false, tilt);
    if (i <= 6) {
      // the bang
      double r = i == 4 ? 16 : i == 5 ? 22 : 12;
      StarPath(cr, 70, cy, r, r * 0.45, 10, i * 0.3);
      FillPathRadial(cr, 70, cy, r, Hex(0xffffff), Hex(0xf8c020));
      cairo_new_path(cr);
      StarPath(cr, 70, cy, r * 0.5, r * 0.25, 8, 0.2);
      Colour(cr, Hex(0xffffff));
      cairo_fill(cr);
    }
    // the paper hat flies up and tumbles
    double t = (i - 4) / 7.0;
    // The hat rises 30 units per unit of t but is held at y = 9, which leaves room above for its
    // points.
    double hx = 70 + 10 * std::sin(t * 3), hy = std::max(9.0, cy - 4 - t * 30);
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    cairo_rotate(cr, t * 2.2);
    cairo_move_to(cr, -9, 4);
    // Even steps are points and odd steps are notches, which gives the crown three points.
    for (int k = 0; k <= 4; ++k) {
      cairo_line_to(cr, -9 + k * 4.5, k % 2 ? -1 : -6);
    }
    cairo_line_to(cr, 9, 4);
    cairo_close_path(cr);
    FillPathVertical(cr, Hex(0xfff060), Hex(0xe0a020));
    cairo_new_path(cr);
    cairo_restore(cr);
    // the motto slip drifting down
    if (i >= 6) {
      cairo_save(cr);
      cairo_translate(cr, 60 - t * 10, cy + 4 + t * 10);
      cairo_rotate(cr, -0.3 + t);
      cairo_rectangle(cr, -5, -2, 10, 4);
      Colour(cr, Hex(0xfffcf0));
      cairo_fill(cr);
      cairo_restore(cr);
    }
  }
}

void Paint_pud(cairo_t* cr, const FrameInfo& f) {
  const int i = f.index;
  const double cx = f.w / 2.0, base = f.h - 8;
  // plate
  GradEllipse(cr, cx, base + 2, 32, 5, Hex(0xffffff), Hex(0xb0b8c8));
  // dome
  cairo_move_to(cr, cx - 24, base);
  cairo_curve_to(cr, cx - 26, base - 34, cx + 26, base - 34, cx + 24, base);
  cairo_close_path(cr);
  FillPathRadial(cr, cx - 8, base - 24, 40, Hex(0x7a3a1a), Hex(0x2a1008));
  cairo_new_path(cr);
  // Seeded the same way in each frame, so the fruit keeps its place while the flames move.
  Rng rng("pud");
  for (int k = 0; k < 20; ++k) {
    // y grows downwards, so these negative angles point up from the base and keep the fruit within
    // the dome.
    double a = rng.Range(-2.8, -0.3), r = rng.Range(8, 22);
    EllipsePath(cr, cx + std::cos(a) * r, base + std::sin(a) * r * 1.05, 1.2, 1);
    Colour(cr, Hex(0x1a0a06));
    cairo_fill(cr);
  }
  // brandy butter cap with holly
  cairo_move_to(cr, cx - 14, base - 21);
  // The lower edge zigzags from left to right, with odd steps hanging 5 lower as drips and the
  // sine arching the middle up by 4. The curve after it closes the cap over the top.
  for (int k = 0; k <= 6; ++k)
    cairo_line_to(cr, cx - 14 + k * 28 / 6.0,
                  base - 21 + (k % 2 ? 5 : 0) - 4 * std::sin(kPi * k / 6));
  cairo_curve_to(cr, cx + 10, base - 32, cx - 10, base - 32, cx - 14, base - 21);
  cairo_close_path(cr);
  FillPathVertical(cr, Hex(0xfffaf0), Hex(0xe0d4b8));
  cairo_new_path(cr);
  HollySprig(cr, cx, base - 29, 0.55, -kPi / 2, 2, 2);
  // 0-2 brandy poured from a spoon, 3-5 lit, 6-13 dancing, 14-16 dying
  if (i <= 2) {
    double sx = cx + 14, sy = 6;
    GradEllipse(cr, sx + 6, sy, 6, 2.5, Hex(0xe8e8f0), Hex(0x8890a0));
    cairo_move_to(cr, sx + 12, sy);
    cairo_line_to(cr, sx + 22, sy - 4);
    StrokeLine(cr, Hex(0xb0b8c8), 1.5);
    cairo_move_to(cr, sx + 1, sy + 1);
    // The stream's end shifts by one unit left and down per frame, and the line thickens from 1.2
    // to 1.6 over the three frames.
    cairo_curve_to(cr, sx - 2, sy + 8, sx - 4, base - 40, sx - 6 - i, base - 30 + i);
    StrokeLine(cr, Hex(0xd89030), 1.2 + i * 0.2);
  } else {
    // Scales the flame height: 1/3, 2/3 and 1 over frames 3 to 5, full until 13, then 0.75, 0.5
    // and 0.25 for 14 to 16.
    double strength;
    if (i <= 5) strength = (i - 2) / 3.0;
    else if (i <= 13) strength = 1.0;
    else strength = (17 - i) / 4.0;
    for (int k = 0; k < 7; ++k) {
      double x = cx - 20 + k * 6.6;
      // Height of the pudding's surface below this flame, taken from an ellipse 25 wide to each
      // side and 30 high. At x = cx - 20 the root is 0.6, so the flame stands at base - 18. The
      // max keeps the root defined should flames be placed further out.
      double dome = base - 30 * std::sqrt(std::max(0.0, 1 - std::pow((x - cx) / 25, 2)));
      double h = strength * (15 + 8 * std::sin(i * 1.7 + k * 2.1));
      // At full strength heights run from 7 to 23, but as the fire dies some drop below 2 and are
      // left out, so the flames go out one by one.
      if (h < 2) continue;
      double sway = 2 * std::sin(i * 1.3 + k);
      // The foot starts 2 below the surface, so that no gap shows between flame and pudding.
      cairo_move_to(cr, x - 3.5, dome + 2);
      cairo_curve_to(cr, x - 3, dome - h * 0.6, x + sway, dome - h * 0.8, x + sway, dome - h);
      cairo_curve_to(cr, x + sway + 1, dome - h * 0.6, x + 3.5, dome - h * 0.4, x + 3.5, dome + 2);
      cairo_close_path(cr);
      cairo_pattern_t* p = cairo_pattern_create_linear(0, dome, 0, dome - h);
      AddStop(p, 0, Hex(0x3050f0));
      AddStop(p, 0.6, Hex(0x70a0ff));
      AddStop(p, 1, Hex(0xd0e0ff));
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
  }
}

void Paint_pboat(cairo_t* cr, const FrameInfo& f) {
  // hull
  cairo_move_to(cr, 4, 30);
  cairo_line_to(cr, 56, 30);
  cairo_line_to(cr, 48, 42);
  cairo_line_to(cr, 12, 42);
  cairo_close_path(cr);
  FillPathVertical(cr, Hex(0xe03030), Hex(0x801010));
  cairo_new_path(cr);
  cairo_rectangle(cr, 6, 30, 48, 3);
  Colour(cr, Hex(0xf0f0f0));
  cairo_fill(cr);
  // mast and sails
  cairo_move_to(cr, 30, 30);
  cairo_line_to(cr, 30, 2);
  StrokeLine(cr, Hex(0x8a5a30), 2);
  cairo_move_to(cr, 32, 4);
  cairo_line_to(cr, 52, 27);
  cairo_line_to(cr, 32, 27);
  cairo_close_path(cr);
  FillPathVertical(cr, Hex(0xffffff), Hex(0xd0d0d8));
  cairo_new_path(cr);
  cairo_move_to(cr, 28, 8);
  cairo_line_to(cr, 28, 27);
  cairo_line_to(cr, 12, 27);
  cairo_close_path(cr);
  FillPathVertical(cr, Hex(0x4080e0), Hex(0x204890));
  cairo_new_path(cr);
  // The flag is left open, as cairo_fill closes a shape by itself.
  cairo_move_to(cr, 30, 2);
  cairo_line_to(cr, 38, 4);
  cairo_line_to(cr, 30, 6);
  Colour(cr, Hex(0xf0c020));
  cairo_fill(cr);
  (void)f;
}

void Paint_pdolly(cairo_t* cr, const FrameInfo& f) {
  const double cx = f.w / 2.0;
  // legs and shoes
  for (double dx : {-3.5, 3.5}) {
    // Only the horizontal centre follows the frame; heights are fixed. The legs come first so that
    // the dress, whose hem is at y = 46, covers their tops.
    cairo_rectangle(cr, cx + dx - 1.5, 44, 3, 11);
    Colour(cr, Hex(0xf8e0d0));
    cairo_fill(cr);
    EllipsePath(cr, cx + dx, 56, 3, 2);
    Colour(cr, Hex(0x2a1a1a));
    cairo_fill(cr);
  }
  // dress
  cairo_move_to(cr, cx - 5, 22);
  cairo_line_to(cr, cx + 5, 22);
  cairo_line_to(cr, cx + 13, 46);
  cairo_line_to(cr, cx - 13, 46);
  cairo_close_path(cr);
  FillPathVertical(cr, Hex(0x6090e0), Hex(0x2a4a9a));
  cairo_new_path(cr);
  cairo_rectangle(cr, cx - 13, 43, 26, 3);
  Colour(cr, Hex(0xffffff));
  cairo_fill(cr);
  // arms
  for (int k = -1; k <= 1; k += 2) {
    cairo_move_to(cr, cx + k * 5, 24);
    cairo_line_to(cr, cx + k * 10, 36);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    StrokeLine(cr, Hex(0xf8e0d0), 3);
  }
  // Puts the default cap back, since the setting would otherwise carry over to the plaits and
  // beyond.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // head, hair in plaits
  for (int k = -1; k <= 1; k += 2) {
    // The plaits start within the head's circle and are drawn before it, so their upper ends are
    // hidden.
    cairo_move_to(cr, cx + k * 7, 12);
    cairo_line_to(cr, cx + k * 9, 26);
    StrokeLine(cr, Hex(0xe8b030), 3);
  }
  Ball(cr, cx, 13, 8, Hex(0xf8dcc8), 0.5);
  // With y growing downwards, the arc from pi to 2 pi is the upper half of the circle. It is
  // slightly wider than the head, so the hair sits over it like a cap.
  cairo_arc(cr, cx, 12, 8.5, kPi * 1.0, kPi * 2.0);
  FillPathVertical(cr, Hex(0xf8d050), Hex(0xc08a20));
  cairo_new_path(cr);
  for (double dx : {-3.0, 3.0}) {
    EllipsePath(cr, cx + dx, 14, 1.2, 1.4);
    Colour(cr, Hex(0x2040a0));
    cairo_fill(cr);
  }
  GradEllipse(cr, cx, 18, 1.8, 1, Hex(0xe04050), Hex(0xc03040));
  // The outer colour is the same as the face's, so the cheeks blend into it.
  GradEllipse(cr, cx - 5, 17, 1.8, 1.2, Hex(0xf8a0a0), Hex(0xf8dcc8), 1, 0);
  GradEllipse(cr, cx + 5, 17, 1.8, 1.2, Hex(0xf8a0a0), Hex(0xf8dcc8), 1, 0);
}

void Paint_pkite(cairo_t* cr, const FrameInfo& f) {
  const double cx = 24;
  cairo_move_to(cr, cx, 2);
  cairo_line_to(cr, cx + 18, 20);
  cairo_line_to(cr, cx, 50);
  cairo_line_to(cr, cx - 18, 20);
  cairo_close_path(cr);
  // The outline is kept for the red fill that follows, while the clip holds the coloured patches
  // inside the kite.
  cairo_clip_preserve(cr);
  Colour(cr, Hex(0xe83030));
  cairo_fill(cr);
  // The yellow patch covers the upper right quarter and the blue one below it the lower left,
  // leaving the red base showing in the other two.
  cairo_move_to(cr, cx, 2);
  cairo_line_to(cr, cx + 18, 20);
  cairo_line_to(cr, cx, 20);
  cairo_close_path(cr);
  Colour(cr, Hex(0xf0d030));
  cairo_fill(cr);
  cairo_move_to(cr, cx - 18, 20);
  cairo_line_to(cr, cx, 50);
  cairo_line_to(cr, cx, 20);
  cairo_close_path(cr);
  Colour(cr, Hex(0x3070d0));
  cairo_fill(cr);
  // The tail hangs below y = 50, outside the outline, so the clip must be lifted first.
  cairo_reset_clip(cr);
  cairo_move_to(cr, cx, 2);
  cairo_line_to(cr, cx, 50);
  cairo_move_to(cr, cx - 18, 20);
  cairo_line_to(cr, cx + 18, 20);
  StrokeLine(cr, Hex(0x6a4a2a), 1.2);
  // tail with bows
  cairo_move_to(cr, cx, 50);
  cairo_curve_to(cr, cx + 10, 58, cx - 6, 66, cx + 8, 78);
  StrokeLine(cr, Hex(0x5a5a5a), 0.8);
  for (int k = 0; k < 3; ++k) {
    // The three bows sit 8 apart and alternate between x = cx + 3 and cx - 1 to follow the bend of
    // the tail.
    double y = 56 + k * 8, x = cx + 3 - (k % 2) * 4;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - 4, y - 3);
    cairo_line_to(cr, x - 4, y + 3);
    cairo_close_path(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 4, y - 3);
    cairo_line_to(cr, x + 4, y + 3);
    cairo_close_path(cr);
    Colour(cr, k % 2 ? Hex(0xf0d030) : Hex(0xe83030));
    cairo_fill(cr);
  }
  (void)f;
}

void Paint_prock(cairo_t* cr, const FrameInfo& f) {
  const Rgb grey = Hex(0xd8d8e0);
  // rockers
  cairo_move_to(cr, 4, 56);
  cairo_curve_to(cr, 30, 70, 60, 70, 86, 56);
  StrokeLine(cr, Hex(0x7a4a20), 4);
  for (double x : {22.0, 34.0, 56.0, 68.0}) {
    cairo_move_to(cr, x, 40);
    // Legs left of the body's centre at 45 lean out to the left and the others to the right, down
    // to the rockers. They precede the body so that it covers their upper ends.
    cairo_line_to(cr, x + (x < 45 ? -2 : 2), 62);
    StrokeLine(cr, Hex(0xb8b8c4), 4);
  }
  // body
  EllipsePath(cr, 45, 34, 27, 11);
  FillPathRadial(cr, 35, 26, 40, Hex(0xffffff), Hex(0x9898a8));
  cairo_new_path(cr);
  Rng rng("prock");
  for (int k = 0; k < 12; ++k)
    GradEllipse(cr, rng.Range(24, 66), rng.Range(28, 42), 2.5, 2, Hex(0x9090a0), grey, 0.8, 0);
  // neck and head
  cairo_move_to(cr, 62, 30);
  cairo_line_to(cr, 72, 10);
  cairo_line_to(cr, 84, 14);
  cairo_line_to(cr, 86, 20);
  cairo_line_to(cr, 76, 20);
  cairo_line_to(cr, 72, 34);
  cairo_close_path(cr);
  FillPathRadial(cr, 72, 14, 24, Hex(0xffffff), Hex(0xa0a0b0));
  cairo_new_path(cr);
  EllipsePath(cr, 77, 14, 1.3, 1.3);
  Colour(cr, Hex(0x1a1a1a));
  cairo_fill(cr);
  // mane and tail
  for (int k = 0; k < 6; ++k) {
    cairo_move_to(cr, 70 - k * 1.5, 10 + k * 4);
    cairo_line_to(cr, 64 - k * 1.5, 14 + k * 4);
  }
  StrokeLine(cr, Hex(0x5a3a20), 2.2);
  cairo_move_to(cr, 19, 30);
  cairo_curve_to(cr, 10, 30, 8, 40, 6, 46);
  StrokeLine(cr, Hex(0x5a3a20), 3);
  // saddle and bridle
  cairo_move_to(cr, 36, 24);
  cairo_curve_to(cr, 42, 28, 50, 28, 56, 24);
  cairo_line_to(cr, 54, 34);
  cairo_line_to(cr, 38, 34);
  cairo_close_path(cr);
  FillPathVertical(cr, Hex(0xe03030), Hex(0x801010));
  cairo_new_path(cr);
  // Bridle and rein are one line, from the top of the head to the muzzle and back to the saddle.
  cairo_move_to(cr, 74, 12);
  cairo_line_to(cr, 84, 19);
  cairo_line_to(cr, 52, 26);
  StrokeLine(cr, Hex(0x8a1a1a), 1);
  (void)f;
}

void Paint_pteddy(cairo_t* cr, const FrameInfo& f) {
  const Rgb fur = Hex(0xb87838);
  const double cx = f.w / 2.0;
  // legs, body, arms
  for (int k = -1; k <= 1; k += 2) {
    // The bear is built from back to front, so the order matters: legs, body, arms, ears, head,
    // then the face and the bow tie.
    GradEllipse(cr, cx + k * 10, 48, 7, 6, Lighter(fur, 0.2), Darker(fur, 0.35));
    GradEllipse(cr, cx + k * 11, 50, 3.5, 3, Hex(0xf0d0a0), Hex(0xd8b080));
  }
  GradEllipse(cr, cx, 36, 13, 14, Lighter(fur, 0.25), Darker(fur, 0.4));
  GradEllipse(cr, cx, 38, 7, 8, Hex(0xf0d0a0), Hex(0xd8a870));
  for (int k = -1; k <= 1; k += 2)
    GradEllipse(cr, cx + k * 14, 32, 5, 8, Lighter(fur, 0.2), Darker(fur, 0.4));
  // head with ears
  for (int k = -1; k <= 1; k += 2) {
    // The ears are painted before the head, which hides their inner edges.
    Ball(cr, cx + k * 9, 8, 5, fur, 0.6);
    GradEllipse(cr, cx + k * 9, 8, 2.5, 2.5, Hex(0xf0c890), Hex(0xd0a070));
  }
  Ball(cr, cx, 16, 11, fur, 0.7);
  GradEllipse(cr, cx, 20, 5.5, 4, Hex(0xf8dcb0), Hex(0xe0b888));
  EllipsePath(cr, cx, 18.5, 2, 1.4);
  Colour(cr, Hex(0x2a1810));
  cairo_fill(cr);
  for (int k = -1; k <= 1; k += 2) {
    EllipsePath(cr, cx + k * 4.5, 13, 1.4, 1.6);
    Colour(cr, Hex(0x1a1210));
    cairo_fill(cr);
  }
  // red bow tie
  cairo_move_to(cr, cx, 26);
  cairo_line_to(cr, cx - 6, 23);
  cairo_line_to(cr, cx - 6, 29);
  cairo_close_path(cr);
  cairo_move_to(cr, cx, 26);
  cairo_line_to(cr, cx + 6, 23);
  cairo_line_to(cr, cx + 6, 29);
  cairo_close_path(cr);
  Colour(cr, Hex(0xd02030));
  cairo_fill(cr);
}

void Paint_ptrain(cairo_t* cr, const FrameInfo& f) {
  const Rgb green = Hex(0x208a40), red = Hex(0xc82028);
  // engine: boiler, cab, chimney
  cairo_rectangle(cr, 8, 14, 34, 14);
  FillPathVertical(cr, Lighter(green, 0.35), Darker(green, 0.45));
  cairo_new_path(cr);
  cairo_rectangle(cr, 38, 4, 16, 24);
  FillPathVertical(cr, Lighter(red, 0.3), Darker(red, 0.4));
  cairo_new_path(cr);
  cairo_rectangle(cr, 36, 2, 20, 3);
  Colour(cr, Hex(0x2a2a30));
  cairo_fill(cr);
  cairo_rectangle(cr, 42, 8, 8, 7);
  Colour(cr, Hex(0xfff0b0));
  cairo_fill(cr);
  cairo_rectangle(cr, 12, 4, 6, 10);
  FillPathVertical(cr, Hex(0x4a4a50), Hex(0x1e1e24));
  cairo_new_path(cr);
  cairo_rectangle(cr, 4, 24, 2, 4);
  Colour(cr, Hex(0xf0c040));
  cairo_fill(cr);
  // wagon
  cairo_rectangle(cr, 60, 12, 28, 16);
  FillPathVertical(cr, Hex(0x4070d0), Hex(0x1e3a80));
  cairo_new_path(cr);
  GradEllipse(cr, 68, 11, 5, 4, Hex(0xf0c040), Hex(0xa07020));
  GradEllipse(cr, 79, 10, 5, 5, Hex(0xe03030), Hex(0x801010));
  // The coupling bridges the gap from the cab's back edge at 54 to the wagon at 60.
  cairo_move_to(cr, 54, 24);
  cairo_line_to(cr, 60, 24);
  StrokeLine(cr, Hex(0x2a2a30), 2);
  // wheels
  for (double x : {14.0, 26.0, 46.0, 66.0, 82.0}) {
    // Three wheels belong to the engine and two to the wagon. They reach up to y = 25.5, above the
    // bodies' lower edge at 28, so they must be drawn after them.
    EllipsePath(cr, x, 31, 5.5, 5.5);
    FillPathRadial(cr, x - 1, 30, 6, Hex(0x6a6a74), Hex(0x18181e));
    cairo_new_path(cr);
    EllipsePath(cr, x, 31, 1.5, 1.5);
    Colour(cr, Hex(0xf0c040));
    cairo_fill(cr);
  }
  (void)f;
}

void Paint_pwrapa(cairo_t* cr, const FrameInfo& f) {
  // The margins leave 4 at the sides for the lid's overhang, 10 on top for the bow and 2 at the
  // bottom.
  Present(cr, 4, 10, f.w - 8, f.h - 12, Hex(0xc01828), Hex(0xf0c040), false);
}
void Paint_pwrapb(cairo_t* cr, const FrameInfo& f) {
  Present(cr, 4, 12, f.w - 8, f.h - 14, Hex(0x208a40), Hex(0xd02030), true);
}

void Paint_pheart(cairo_t* cr, const FrameInfo& f) {
  const double cx = f.w / 2.0;
  cairo_move_to(cr, cx, f.h - 2);
  // The two curves mirror each other about cx, from the point at the bottom up to the notch at y =
  // 8 and back.
  cairo_curve_to(cr, cx - 18, f.h - 14, cx - 14, 0, cx, 8);
  cairo_curve_to(cr, cx + 14, 0, cx + 18, f.h - 14, cx, f.h - 2);
  cairo_close_path(cr);
  // flat tones (no gradient, so no dither): the red tag, a shaded right lobe, a highlight
  cairo_path_t* heart = cairo_copy_path(cr);
  Colour(cr, Hex(0xd82838));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_append_path(cr, heart);
  cairo_clip(cr);
  // The shadow shape reaches well past the heart on the right and relies on the clip to give it
  // the lobe's edge.
  cairo_move_to(cr, cx + 2, 9);
  cairo_curve_to(cr, cx + 12, 2, cx + 18, 12, cx + 10, f.h - 8);
  cairo_line_to(cr, cx, f.h);
  cairo_line_to(cr, f.w, f.h);
  cairo_line_to(cr, f.w, 0);
  cairo_close_path(cr);
  Colour(cr, Hex(0xa01828));
  cairo_fill(cr);
  EllipsePath(cr, cx - 7, 9.5, 3.2, 2.2);
  Colour(cr, Hex(0xff8890));
  cairo_fill(cr);
  cairo_restore(cr);
  // The fills and the clip have used up the path, so the copy is put back for the outline. This
  // follows the restore, because under the clip the outer half of the line would be lost.
  cairo_append_path(cr, heart);
  StrokeLine(cr, Hex(0x701018), 0.8);
  cairo_path_destroy(heart);
  EllipsePath(cr, cx, 10, 1.8, 1.8);
  Colour(cr, Hex(0xf8f0e0));
  cairo_fill(cr);
  // The string starts in the middle of the punched hole and runs past the heart's edge, so it too
  // needs the clip gone.
  cairo_move_to(cr, cx, 10);
  cairo_curve_to(cr, cx + 4, 4, cx + 8, 2, cx + 12, 1);
  StrokeLine(cr, Hex(0xf0c040), 1);
}

void Paint_pcarda(cairo_t* cr, const FrameInfo& f) {
  // a standing card with a snowy tree and a star
  Card(cr, 2, 2, f.w - 4, f.h - 4, Hex(0x1a3a7a));
  cairo_rectangle(cr, 4, f.h - 16, f.w - 8, 10);
  FillPathVertical(cr, Hex(0xffffff), Hex(0xc0d0e8));
  cairo_new_path(cr);
  // The foot of the tree lies 2 below the top of the snow band, so the tree seems to stand in it.
  cairo_move_to(cr, f.w / 2.0, 12);
  cairo_line_to(cr, f.w / 2.0 + 12, f.h - 14);
  cairo_line_to(cr, f.w / 2.0 - 12, f.h - 14);
  cairo_close_path(cr);
  FillPathVertical(cr, Hex(0x40a050), Hex(0x1a5a2a));
  cairo_new_path(cr);
  // The star comes after the tree and covers its tip.
  StarPath(cr, f.w / 2.0, 10, 4, 1.7, 5, 0);
  Colour(cr, Hex(0xf8d040));
  cairo_fill(cr);
  cairo_rectangle(cr, 3, 3, f.w - 6, f.h - 6);
  StrokeLine(cr, Hex(0xd8b040), 1);
}

void Paint_pcardb(cairo_t* cr, const FrameInfo& f) {
  // an open card seen from the front: two cream inside pages (the colour the
  // text strokes take), the red cover showing at the edges, a fold shadow
  const double half = f.w / 2.0;
  // The fold is 4 higher at the top and 4 lower at the bottom than the outer edges, which makes
  // the card look open towards the viewer.
  cairo_move_to(cr, 1, 5);
  cairo_line_to(cr, half, 1);
  cairo_line_to(cr, f.w - 1, 5);
  cairo_line_to(cr, f.w - 1, f.h - 5);
  cairo_line_to(cr, half, f.h - 1);
  cairo_line_to(cr, 1, f.h - 5);
  cairo_close_path(cr);
  Colour(cr, Hex(0xa01820));
  cairo_fill(cr);
  // The pages repeat the cover's outline a little smaller, and the red left around them is the
  // visible edge.
  cairo_move_to(cr, 3, 6);
  cairo_line_to(cr, half, 3);
  cairo_line_to(cr, f.w - 3, 6);
  cairo_line_to(cr, f.w - 3, f.h - 6);
  cairo_line_to(cr, half, f.h - 3);
  cairo_line_to(cr, 3, f.h - 6);
  cairo_close_path(cr);
  FillPathVertical(cr, Hex(0xfff8e6), Hex(0xf0e4c8));
  cairo_new_path(cr);
  // The shadow lies only on the left of the fold and darkens towards it, so the left page seems to
  // turn away.
  cairo_rectangle(cr, half - 3, 3, 3, f.h - 6);
  FillHorizontal(cr, half - 3, 3, 3, f.h - 6, Hex(0xf0e4c8), Hex(0xd8c8a8));
  cairo_move_to(cr, half, 3);
  cairo_line_to(cr, half, f.h - 3);
  StrokeLine(cr, Hex(0xb8a888), 0.8);
}

void Paint_sa(cairo_t* cr, const FrameInfo& f) { Burst(cr, f, Hex(0xf8d040), 0, 1.0); }
void Paint_sb(cairo_t* cr, const FrameInfo& f) { Burst(cr, f, Hex(0xa0c8ff), 0, 1.0); }
void Paint_sc(cairo_t* cr, const FrameInfo& f) { Burst(cr, f, Hex(0xff80c0), 0, 1.0); }
void Paint_sd(cairo_t* cr, const FrameInfo& f) { Burst(cr, f, Hex(0x80f090), 0, 1.0); }
// Unlike the centred bursts, this one and the next travel: -1 crosses from right to left, and 1
// from left to right.
void Paint_sl(cairo_t* cr, const FrameInfo& f) { Burst(cr, f, Hex(0xfff0a0), -1, 1.0); }
void Paint_sr(cairo_t* cr, const FrameInfo& f) { Burst(cr, f, Hex(0xfff0a0), 1, 1.0); }
void Paint_ss(cairo_t* cr, const FrameInfo& f) { Burst(cr, f, Hex(0xfff8d0), 0, 1.0); }
// The scale is the same as for the other bursts, because Burst takes its size from the frame: a
// larger frame alone gives a larger star.
void Paint_sbig(cairo_t* cr, const FrameInfo& f) { Burst(cr, f, Hex(0xffe070), 0, 1.0); }

}  // namespace fp::art
