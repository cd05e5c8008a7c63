// The Christmas tree, its lights and baubles, the star and the snowy fir.
#include <algorithm>
#include <cmath>
#include <vector>

#include "draw.h"
#include "painters.h"

namespace fp::art {
namespace {

// Tree geometry inside its 220 x 370 picture.
constexpr double kTreeCx = 110, kTreeTop = 10, kTreeBase = 300;
// Paint_tree draws the tree with this count and LightSwags places its lights with it, so the swags
// stay on the painted tiers. Tier indices run from 0 at the tip to 6 at the base.
constexpr int kTiers = 7;

// y grows downwards, so top is the smaller value; halfW is measured from the trunk's axis to the
// hem's corner.
struct Tier {
  double top, bottom, halfW;
};

// Tiers of a fir from the tip down; each skirt overlaps the next one's top.
Tier TierOf(double top, double base, double halfW, int tiers, int t) {
  // The two exponents make the overlap: 1.15 holds the tops back towards the tip and 0.95 pushes
  // the bottoms down. With top 10, base 300 and 7 tiers, tier 0 spans about 10 to 55.7, while tier
  // 1 already starts at about 39.7. The last tier ends exactly on the base at full half-width.
  const double span = base - top;
  double y0 = top + span * std::pow(double(t) / tiers, 1.15) * 0.96;
  double y1 = top + span * std::pow(double(t + 1) / tiers, 0.95);
  return {y0, std::min(base, y1), 6 + (halfW - 6) * std::pow(double(t + 1) / tiers, 0.9)};
}

// A fir: tiers of drooping skirts with rounded lobes, lit from the left,
// covered in needle strokes; snow lies on the lobes when asked.
void Fir(cairo_t* cr, double cx, double top, double base, double halfW, Rgb dark, Rgb light,
         Rng& rng, int tiers, bool snow) {
  // Painted from the base up, so that each tier's hem lies over the top of the tier below it.
  for (int t = tiers - 1; t >= 0; --t) {
    const Tier T = TierOf(top, base, halfW, tiers, t);
    const double w = T.halfW, y0 = T.top, y1 = T.bottom;
    // Lobes are kept near 22 units wide: a half-width of 106 gives 212 / 22, rounded to 10 lobes
    // of 21.2 each. The narrow tip never drops below two.
    const int lobes = std::max(2, int(std::lround(2 * w / 22)));
    const double lobeW = 2 * w / lobes;
    // the skirt outline: concave sides, lobed hem
    cairo_new_path(cr);
    cairo_move_to(cr, cx, y0);
    cairo_curve_to(cr, cx - w * 0.25, y0 + (y1 - y0) * 0.45, cx - w * 0.75, y1 - (y1 - y0) * 0.2,
                   cx - w, y1 - 4);
    for (int k = 0; k < lobes; ++k) {
      double xa = cx - w + k * lobeW, xb = xa + lobeW;
      // The droop stays between 2 and 8 units and varies with lobe and tier, so the hem looks
      // uneven yet is the same on each run. The lit tips further down repeat this formula and must
      // change with it.
      double droop = 5 + 3 * std::sin(k * 2.1 + t);
      cairo_curve_to(cr, xa + lobeW * 0.15, y1 + droop, xb - lobeW * 0.15, y1 + droop, xb, y1 - 4);
    }
    cairo_curve_to(cr, cx + w * 0.75, y1 - (y1 - y0) * 0.2, cx + w * 0.25, y0 + (y1 - y0) * 0.45,
                   cx, y0);
    cairo_close_path(cr);
    // Filling consumes the current path, so a copy is kept to clip the texture to the same
    // outline; it is freed at the end of the tier.
    cairo_path_t* skirt = cairo_copy_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - w, 0, cx + w, 0);
    AddStop(p, 0, Mix(dark, light, 0.55));
    AddStop(p, 0.4, Mix(dark, light, 0.35));
    AddStop(p, 1, Darker(dark, 0.3));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // texture and lobes inside the skirt
    cairo_save(cr);
    cairo_append_path(cr, skirt);
    cairo_clip(cr);
    // shadow under the tier above
    if (t > 0) {
      // The shadow is centred just below the upper tier's hem and a little wider than it; the clip
      // cuts off whatever would spill outside this skirt.
      const Tier up = TierOf(top, base, halfW, tiers, t - 1);
      GradEllipse(cr, cx, up.bottom + 2, up.halfW * 1.1, 9, Darker(dark, 0.5), dark, 0.9, 0.0);
    }
    for (int k = 0; k < lobes; ++k) {
      double xm = cx - w + (k + 0.5) * lobeW;
      double side = (xm - cx) / w;  // -1 left .. 1 right
      Rgb lobe = Mix(dark, light, 0.55 - side * 0.35);
      GradEllipse(cr, xm - lobeW * 0.15, y1 - (y1 - y0) * 0.25, lobeW * 0.7, (y1 - y0) * 0.45,
                  Lighter(lobe, 0.08), lobe, 0.85, 0.0);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The stroke count follows the skirt's size, so needles look equally dense on all tiers: about
    // 170 on the tip of the big tree, many more at the base.
    const int n = int(w * (y1 - y0) * 0.16);
    for (int i = 0; i < n; ++i) {
      // The square root moves strokes towards the hem, where the skirt is wider; an even spread in
      // height would leave the lower part thin.
      double v = std::sqrt(rng.Unit());
      double y = y0 + (y1 - y0 + 6) * v;
      double spread = w * (0.15 + 0.85 * v);
      double u = rng.Range(-1, 1);
      double x = cx + u * spread;
      double len = rng.Range(3, 6.5);
      double dir = u < 0 ? -1 : 1;
      // Brighter on the left, darker on the right, with some noise. The sum can reach about -0.15
      // or 1.25, hence the clamp before mixing.
      double shade = 0.55 - u * 0.35 + rng.Range(-0.25, 0.25) + (v - 0.5) * 0.2;
      Rgb c = Mix(Darker(dark, 0.3), Lighter(light, 0.15), std::clamp(shade, 0.0, 1.0));
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + dir * len * 0.75, y + len * 0.55);
      Colour(cr, c);
      cairo_set_line_width(cr, 1.1);
      cairo_stroke(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_restore(cr);
    // lit lobe tips on the lamp side
    for (int k = 0; k < lobes; ++k) {
      double xa = cx - w + k * lobeW, xb = xa + lobeW;
      double side = ((xa + xb) / 2 - cx) / w;
      // With ten lobes the centres lie at -0.9, -0.7 and so on, so the first six get a highlight
      // and the last four stay in shade.
      if (side > 0.2) continue;
      double droop = 5 + 3 * std::sin(k * 2.1 + t);
      cairo_move_to(cr, xa + 2, y1 - 3);
      cairo_curve_to(cr, xa + lobeW * 0.2, y1 + droop - 1, xb - lobeW * 0.3, y1 + droop - 1, xb - 3,
                     y1 - 2);
      Colour(cr, Lighter(light, 0.1), 0.9);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    }
    if (snow) {
      for (int k = 0; k < lobes; ++k) {
        double xa = cx - w + k * lobeW;
        // Every second cap sits 1.5 lower, which breaks up the straight row; the clip is already
        // lifted, so snow may lie across the hem's edge.
        double yy = y1 - 2 + (k % 2) * 1.5;
        double xx = xa + lobeW * 0.5;
        double frac = (xx - cx) / w;
        xx = cx + frac * w * 0.92;
        cairo_move_to(cr, xx - lobeW * 0.45, yy + 3);
        cairo_curve_to(cr, xx - lobeW * 0.3, yy - 3, xx + lobeW * 0.3, yy - 3, xx + lobeW * 0.45,
                       yy + 3);
        cairo_curve_to(cr, xx + lobeW * 0.2, yy + 1, xx - lobeW * 0.2, yy + 1, xx - lobeW * 0.45,
                       yy + 3);
        FillPathVertical(cr, Hex(0xffffff), Hex(0xb8c8e0));
        cairo_new_path(cr);
      }
    }
    cairo_path_destroy(skirt);
  }
}

// One light on a tree string.
struct Light {
  double x, y;
  int colour;
};

// Swags of lights across the front of the given tiers.
std::vector<Light> LightSwags(const int* tiers, int ntiers, int perSwag) {
  // All swags go into one flat list, tier after tier and left to right; TwinkleString relies on
  // that order to run the wire.
  std::vector<Light> out;
  for (int i = 0; i < ntiers; ++i) {
    const Tier T = TierOf(kTreeTop, kTreeBase, 106, kTiers, tiers[i]);
    const double w = T.halfW * 0.86;
    const double yl = T.top + (T.bottom - T.top) * 0.35, yr = T.top + (T.bottom - T.top) * 0.62;
    // Shorter swags get fewer lights, to keep the spacing similar: with perSwag 13, tier 1 gets 4
    // and tier 5 gets 11.
    const int n = std::max(3, int(perSwag * T.halfW / 106));
    for (int k = 0; k < n; ++k) {
      double u = (k + 0.5) / n;
      double x = kTreeCx - w + 2 * w * u;
      // The string slopes from upper left to lower right and sags by up to 10 units in the middle.
      double y = yl + (yr - yl) * u + 10 * std::sin(kPi * u);
      // Adding i starts each swag on another colour. The result is 0 to 3, so the colours array
      // needs four entries.
      out.push_back({x, y, (k + i) % 4});
    }
  }
  return out;
}

void Bulb(cairo_t* cr, double x, double y, Rgb c, bool on) {
  cairo_rectangle(cr, x - 1, y - 4, 2, 2);
  Colour(cr, Hex(0x3a3a30));
  cairo_fill(cr);
  if (on) {
    GradEllipse(cr, x, y + 1, 4.2, 4.6, Lighter(c, 0.35), c);
    GradEllipse(cr, x - 0.5, y + 0.5, 1.8, 2.4, Hex(0xffffff), Lighter(c, 0.6));
  } else {
    GradEllipse(cr, x, y + 1, 2.4, 3.0, Darker(c, 0.15), Darker(c, 0.6));
  }
}

void TwinkleString(cairo_t* cr, const FrameInfo& f, const int* tiers, int ntiers, int perSwag,
                   const Rgb* colours, int pattern) {
  auto lights = LightSwags(tiers, ntiers, perSwag);
  for (size_t i = 1; i < lights.size(); ++i) {
    // A large drop in height means the next light begins another swag, so no wire is drawn between
    // the two.
    if (std::abs(lights[i].y - lights[i - 1].y) > 22) continue;
    cairo_move_to(cr, lights[i - 1].x, lights[i - 1].y - 3);
    cairo_curve_to(cr, lights[i - 1].x + 3, lights[i - 1].y + 3, lights[i].x - 3, lights[i].y + 3,
                   lights[i].x, lights[i].y - 3);
    StrokeLine(cr, Hex(0x1a2e1a), 1);
  }
  for (size_t i = 0; i < lights.size(); ++i) {
    bool on;
    // Every third light is dark: 0, 3, 6 on frame 0, then 2, 5, 8 on frame 1, so the gap moves
    // back along the string and repeats after three frames.
    if (pattern == 0) on = ((i + size_t(f.index)) % 3) != 0;  // chasing along the string
    else on = ((i * 7 + size_t(f.index) * 3) % 5) < 3;        // a scattered twinkle
    Bulb(cr, lights[i].x, lights[i].y, colours[lights[i].colour], on);
  }
}

// The centre given is the ball's; the loop reaches r + 6 above it, so callers must leave that
// room. The ball is painted after the cap and covers its lower edge.
void Bauble(cairo_t* cr, double cx, double cy, double r, Rgb base, bool glint, Rgb cap) {
  // ribbon loop and cap
  cairo_move_to(cr, cx, cy - r - 6);
  cairo_line_to(cr, cx, cy - r - 1);
  StrokeLine(cr, Hex(0xc8a040), 1.2);
  cairo_rectangle(cr, cx - r * 0.3, cy - r - 3, r * 0.6, 4);
  FillPathVertical(cr, Lighter(cap, 0.4), Darker(cap, 0.4));
  cairo_new_path(cr);
  Ball(cr, cx, cy, r, base);
  if (glint) Sparkle(cr, cx - r * 0.4, cy - r * 0.45, r * 0.9, 0.3, Hex(0xffffff));
}

}  // namespace

void Paint_tree(cairo_t* cr, const FrameInfo& f) {
  Rng rng("tree");
  // pot
  cairo_move_to(cr, kTreeCx - 44, 316);
  cairo_line_to(cr, kTreeCx + 44, 316);
  cairo_line_to(cr, kTreeCx + 34, f.h - 2);
  cairo_line_to(cr, kTreeCx - 34, f.h - 2);
  cairo_close_path(cr);
  FillPathRadial(cr, kTreeCx - 20, 320, 70, Hex(0xc86038), Hex(0x5a2210));
  cairo_new_path(cr);
  cairo_rectangle(cr, kTreeCx - 48, 308, 96, 12);
  FillPathVertical(cr, Hex(0xd87048), Hex(0x7a3018));
  cairo_new_path(cr);
  cairo_rectangle(cr, kTreeCx - 40, 332, 80, 6);
  Colour(cr, Hex(0xd8b040));
  cairo_fill(cr);
  // trunk
  cairo_rectangle(cr, kTreeCx - 7, 280, 14, 30);
  FillPathVertical(cr, Hex(0x6a4024), Hex(0x3a2010));
  cairo_new_path(cr);
  Fir(cr, kTreeCx, kTreeTop, kTreeBase, 106, Hex(0x0c341a), Hex(0x58a850), rng, kTiers, false);
}

void Paint_twink(cairo_t* cr, const FrameInfo& f) {
  const Rgb colours[4] = {Hex(0xff3030), Hex(0xffd030), Hex(0x40a0ff), Hex(0x40e060)};
  // These tiers alternate with those of Paint_twinkb, so the two light sets never share a tier.
  const int tiers[] = {1, 3, 5};
  TwinkleString(cr, f, tiers, 3, 13, colours, 0);
}

void Paint_twinkb(cairo_t* cr, const FrameInfo& f) {
  const Rgb colours[4] = {Hex(0xfff0c0), Hex(0xff70c0), Hex(0xffa030), Hex(0xc080ff)};
  const int tiers[] = {2, 4, 6};
  TwinkleString(cr, f, tiers, 3, 12, colours, 1);
}

void Paint_ballnsr(cairo_t* cr, const FrameInfo& f) {
  cairo_move_to(cr, f.w / 2.0, 0);
  cairo_line_to(cr, f.w / 2.0, 8);
  StrokeLine(cr, Hex(0xc01830), 2);
  Bauble(cr, f.w / 2.0, 22, 10.5, Hex(0xa8b0c0), false, Hex(0xc8c8d0));
}

void Paint_bally(cairo_t* cr, const FrameInfo& f) {
  Bauble(cr, f.w / 2.0, 18, 10.5, Hex(0xc81820), f.index == 1, Hex(0xd8b040));
}

void Paint_ballyq(cairo_t* cr, const FrameInfo& f) {
  Bauble(cr, f.w / 2.0, 18, 10.5, Hex(0xd8a020), f.index == 1, Hex(0xc8c8d0));
}

void Paint_bauble(cairo_t* cr, const FrameInfo& f) {
  Bauble(cr, f.w / 2.0, 26, 16.5, Hex(0x2050c0), false, Hex(0xd8b040));
  // painted frosty band
  cairo_save(cr);
  // The clip keeps the flakes and both stripes within the ball's outline.
  EllipsePath(cr, f.w / 2.0, 26, 16.5, 16.5);
  cairo_clip(cr);
  for (int i = 0; i < 7; ++i) {
    double x = 4 + i * 5;
    Snowflake(cr, x, 27 + (i % 2) * 2, 2.2, 0, Hex(0xe8f0ff), 0.8);
  }
  cairo_rectangle(cr, 0, 20, f.w, 1.2);
  cairo_rectangle(cr, 0, 33, f.w, 1.2);
  Colour(cr, Hex(0xf0d060));
  cairo_fill(cr);
  cairo_restore(cr);
}

void Paint_toptree(cairo_t* cr, const FrameInfo& f) {
  Rng rng("toptree");
  cairo_rectangle(cr, f.w / 2.0 - 3, f.h - 16, 6, 16);
  FillPathVertical(cr, Hex(0x4a3020), Hex(0x2a1a10));
  cairo_new_path(cr);
  Fir(cr, f.w / 2.0, 2, f.h - 12, 34, Hex(0x0a2a1e), Hex(0x3a6a50), rng, 6, true);
}

void Paint_star(cairo_t* cr, const FrameInfo& f) {
  const double c = f.w / 2.0;
  // Runs from 1 on frame 0 down to 0 halfway and back, so the loop closes without a jump; it
  // drives ray length, star size and core together.
  const double tw = 0.5 + 0.5 * std::cos(2 * kPi * f.index / f.count);
  // long twinkle rays
  cairo_save(cr);
  cairo_translate(cr, c, c);
  // Nine degrees a frame; the four-armed cross looks the same again after ten frames.
  cairo_rotate(cr, f.index * kPi / 20);
  double ray = 7 + 5 * tw;
  cairo_move_to(cr, -ray, 0);
  cairo_line_to(cr, ray, 0);
  cairo_move_to(cr, 0, -ray);
  cairo_line_to(cr, 0, ray);
  StrokeLine(cr, Hex(0xfff0b0), 1);
  cairo_restore(cr);
  StarPath(cr, c, c + 0.5, 6 + 2 * tw, 2.8 + tw, 5, 0);
  FillPathRadial(cr, c, c, 8, Hex(0xffffff), Hex(0xf0c030));
  cairo_new_path(cr);
  GradEllipse(cr, c, c, 1.8 + tw, 1.8 + tw, Hex(0xffffff), Hex(0xfff8d0));
}

}  // namespace fp::art
