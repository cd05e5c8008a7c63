// The Christmas tree, its lights and baubles, the star and the snowy fir.
#include <algorithm>
#include <cmath>
#include <vector>

#include "draw.h"
#include "painters.h"

namespace fp::art {
namespace {

// Tree geometry inside its 220 x 370 picture.
constexpr double kTreeCx = 110, kTreeTop = 14, kTreeBase = 300;
constexpr int kTiers = 6;

double TierHalfWidth(double y) { return 8 + (y - kTreeTop) / (kTreeBase - kTreeTop) * 98; }

// A layered fir: tiers of drooping branches with needle strokes.
void Fir(cairo_t* cr, double cx, double top, double base, double halfW, Rgb dark, Rgb light,
         Rng& rng, int tiers, bool snow) {
  for (int t = 0; t < tiers; ++t) {
    double y0 = top + (base - top) * t / (tiers + 0.5);
    double y1 = top + (base - top) * (t + 1.4) / (tiers + 0.5);
    y1 = std::min(y1, base);
    double w = halfW * (t + 1.4) / (tiers + 0.4);
    cairo_move_to(cr, cx, y0);
    cairo_curve_to(cr, cx - w * 0.3, y0 + (y1 - y0) * 0.5, cx - w * 0.8, y1 - 8, cx - w, y1);
    // scalloped lower edge
    int sc = 4 + t;
    for (int k = 1; k <= sc; ++k) {
      double x = cx - w + 2 * w * k / sc;
      cairo_curve_to(cr, x - w / sc * 1.4, y1 - 9, x - w / sc * 0.6, y1 - 9, x, y1);
    }
    cairo_curve_to(cr, cx + w * 0.8, y1 - 8, cx + w * 0.3, y0 + (y1 - y0) * 0.5, cx, y0);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - w, 0, cx + w, 0);
    AddStop(p, 0, Mix(dark, light, 0.75));
    AddStop(p, 0.45, Mix(dark, light, 0.45));
    AddStop(p, 1, Darker(dark, 0.35));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // needle strokes
    int n = int(w * 0.9);
    for (int i = 0; i < n; ++i) {
      double u = rng.Range(-1, 1), v = rng.Unit();
      double y = y0 + (y1 - y0) * (0.25 + 0.75 * v);
      double x = cx + u * w * (y - y0) / (y1 - y0) * 0.95;
      double len = rng.Range(3, 7);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + (u < 0 ? -len : len) * 0.7, y + len * 0.6);
      Rgb c = Mix(dark, light, (1 - u) * 0.5 * rng.Range(0.5, 1.2));
      Colour(cr, c);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
    if (snow) {
      for (int k = 0; k < sc; ++k) {
        double x = cx - w + 2 * w * (k + 0.5) / sc;
        GradEllipse(cr, x, y1 - 8, w / sc * 0.9, 3, Hex(0xffffff), Hex(0xc8d4e8));
      }
      GradEllipse(cr, cx, y0 + 4, 3, 2.5, Hex(0xffffff), Hex(0xc8d4e8));
    }
  }
}

// Positions of the lights of one string, spiralling down the tree.
struct Light {
  double x, y;
  int colour;
};

std::vector<Light> LightString(int count, double turns, double phase) {
  std::vector<Light> out;
  for (int i = 0; i < count; ++i) {
    double t = (i + 0.5) / count;
    double y = kTreeTop + 30 + t * (kTreeBase - kTreeTop - 44);
    double a = phase + t * turns * 2 * kPi;
    double hw = TierHalfWidth(y) * 0.82;
    double s = std::sin(a);
    if (std::cos(a) < -0.2) continue;  // behind the tree
    out.push_back({kTreeCx + s * hw, y + std::cos(a) * 4, i % 4});
  }
  return out;
}

void Bulb(cairo_t* cr, double x, double y, Rgb c, bool on) {
  cairo_move_to(cr, x, y - 3);
  cairo_line_to(cr, x, y - 5);
  StrokeLine(cr, Hex(0x1a3a1a), 1.5);
  if (on) {
    GradEllipse(cr, x, y + 1, 5, 5, Lighter(c, 0.5), c);
    GradEllipse(cr, x, y + 1, 2.6, 3.4, Hex(0xffffff), Lighter(c, 0.5));
  } else {
    GradEllipse(cr, x, y + 1, 2.4, 3.2, Darker(c, 0.1), Darker(c, 0.6));
  }
}

void TwinkleString(cairo_t* cr, const FrameInfo& f, double turns, double phase, int count,
                   const Rgb* colours, int pattern) {
  auto lights = LightString(count, turns, phase);
  // the wire
  for (size_t i = 1; i < lights.size(); ++i) {
    if (std::abs(lights[i].y - lights[i - 1].y) > 30) continue;
    cairo_move_to(cr, lights[i - 1].x, lights[i - 1].y - 5);
    cairo_curve_to(cr, lights[i - 1].x, lights[i - 1].y + 2, lights[i].x, lights[i].y + 2,
                   lights[i].x, lights[i].y - 5);
    StrokeLine(cr, Hex(0x1e3a20), 1);
  }
  for (size_t i = 0; i < lights.size(); ++i) {
    bool on;
    if (pattern == 0)
      on = ((i + f.index) % 3) != 0;          // chasing
    else
      on = ((i * 7 + f.index * 3) % 5) < 3;  // random-looking twinkle
    Bulb(cr, lights[i].x, lights[i].y, colours[lights[i].colour], on);
  }
}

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
  Fir(cr, kTreeCx, kTreeTop, kTreeBase, 106, Hex(0x0e3a1c), Hex(0x4a9a48), rng, kTiers, false);
}

void Paint_twink(cairo_t* cr, const FrameInfo& f) {
  const Rgb colours[4] = {Hex(0xff3030), Hex(0xffd030), Hex(0x40a0ff), Hex(0x40e060)};
  TwinkleString(cr, f, 3.0, 0.3, 44, colours, 0);
}

void Paint_twinkb(cairo_t* cr, const FrameInfo& f) {
  const Rgb colours[4] = {Hex(0xfff0c0), Hex(0xff70c0), Hex(0xffa030), Hex(0xc080ff)};
  TwinkleString(cr, f, 2.5, 2.0, 36, colours, 1);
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
  Fir(cr, f.w / 2.0, 2, f.h - 10, 34, Hex(0x0a2a1e), Hex(0x3a6a50), rng, 5, true);
}

void Paint_star(cairo_t* cr, const FrameInfo& f) {
  const double c = f.w / 2.0;
  const double tw = 0.5 + 0.5 * std::cos(2 * kPi * f.index / f.count);
  // long twinkle rays
  cairo_save(cr);
  cairo_translate(cr, c, c);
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
