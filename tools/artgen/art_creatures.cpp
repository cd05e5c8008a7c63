// Creatures and people: robin, fox, reindeer and sleigh, the king and his
// page, the poor man, carol singers, the skater, the snowman and the fairy.
#include <algorithm>
#include <cmath>
#include <utility>

#include "draw.h"
#include "painters.h"

namespace fp::art {
namespace {

const Rgb kSkin = Hex(0xf0c0a0);
const Rgb kBoot = Hex(0x2a1e1a);

struct Figure {
  double x = 0, foot = 0;  // centre x and ground line
  double h = 50;           // height to the top of the head
  double walk = 0;         // walk phase in radians
  double stride = 0.35;    // leg swing amplitude (radians)
  double lean = 0;         // forward lean
  Rgb coat = Hex(0x2a6a3a), legs = Hex(0x3a2a20), hat = Hex(0x8a1a1a);
  bool hood = false, crown = false, beard = false, cloak = false, bent = false;
  double mouth = 0;   // 0 closed .. 1 open
  double armOut = 0;  // 0 down .. 1 outstretched
};

void Limb(cairo_t* cr, double x, double y, double len, double ang, Rgb c, double width) {
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + std::sin(ang) * len, y + std::cos(ang) * len);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  StrokeLine(cr, c, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void DrawFigure(cairo_t* cr, const Figure& f) {
  const double s = f.h / 50.0;
  const double hip = f.foot - 16 * s;
  const double bob = std::abs(std::sin(f.walk)) * 1.2 * s;
  const double shoulder = f.foot - (f.bent ? 30 : 36) * s - bob;
  const double headY = f.foot - (f.bent ? 36 : 44) * s - bob;
  const double headX = f.x + (f.bent ? 8 * s : f.lean * 10 * s);
  // legs with boots
  for (int k = 0; k < 2; ++k) {
    double a = std::sin(f.walk + k * kPi) * f.stride;
    Rgb c = k == 0 ? Darker(f.legs, 0.25) : f.legs;
    Limb(cr, f.x, hip - bob, 13 * s, a, c, 4.2 * s);
    double bx = f.x + std::sin(a) * 13 * s, by = hip - bob + std::cos(a) * 13 * s;
    EllipsePath(cr, bx + 1.5 * s, by, 3.2 * s, 2 * s);
    Colour(cr, kBoot);
    cairo_fill(cr);
  }
  // far arm
  double armA = -0.3 - f.armOut * 1.2 + std::sin(f.walk) * 0.3;
  Limb(cr, f.x + 2 * s, shoulder + 3 * s, 12 * s, -armA, Darker(f.coat, 0.35), 3.6 * s);
  // body / coat
  cairo_move_to(cr, f.x - 5 * s + (f.bent ? 2 * s : 0), shoulder);
  cairo_line_to(cr, f.x + 5 * s + (f.bent ? 8 * s : 0), shoulder);
  cairo_line_to(cr, f.x + (f.cloak ? 11 : 8) * s, hip + (f.cloak ? 8 : 2) * s - bob);
  cairo_line_to(cr, f.x - (f.cloak ? 11 : 8) * s, hip + (f.cloak ? 8 : 2) * s - bob);
  cairo_close_path(cr);
  // lit from the left in three soft bands (few colours, little dither)
  cairo_pattern_t* p = cairo_pattern_create_linear(f.x - 10 * s, 0, f.x + 10 * s, 0);
  AddStop(p, 0, Lighter(f.coat, 0.22));
  AddStop(p, 0.3, Lighter(f.coat, 0.22));
  AddStop(p, 0.34, f.coat);
  AddStop(p, 0.66, f.coat);
  AddStop(p, 0.7, Darker(f.coat, 0.35));
  AddStop(p, 1, Darker(f.coat, 0.35));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  if (f.cloak) {  // ermine hem
    cairo_rectangle(cr, f.x - 11 * s, hip + 6 * s - bob, 22 * s, 3 * s);
    Colour(cr, Hex(0xfaf8f0));
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
      cairo_rectangle(cr, f.x - 9 * s + i * 4.5 * s, hip + 6.8 * s - bob, 1 * s, 1.4 * s);
      Colour(cr, Hex(0x1a1a1a));
      cairo_fill(cr);
    }
  }
  // near arm
  Limb(cr, f.x - 1 * s, shoulder + 3 * s, 12 * s, armA + f.armOut * 2.0, f.coat, 3.8 * s);
  // head
  const double hr = 5.2 * s;
  Ball(cr, headX, headY, hr, kSkin, 0.6);
  // eye and mouth facing right
  EllipsePath(cr, headX + 2.4 * s, headY - 0.8 * s, 0.8 * s, 0.9 * s);
  Colour(cr, Hex(0x201818));
  cairo_fill(cr);
  if (f.mouth > 0.1) {
    EllipsePath(cr, headX + 2.6 * s, headY + 2.2 * s, 1.1 * s, 1.3 * s * f.mouth);
    Colour(cr, Hex(0x5a1a1a));
    cairo_fill(cr);
  }
  GradEllipse(cr, headX + 1.2 * s, headY + 1 * s, 1.6 * s, 1.1 * s, Hex(0xf09080), kSkin, 0.9, 0);
  if (f.beard) {
    cairo_move_to(cr, headX - 3 * s, headY + 1 * s);
    cairo_curve_to(cr, headX - 2 * s, headY + 9 * s, headX + 4 * s, headY + 9 * s, headX + 5 * s,
                   headY + 1 * s);
    cairo_close_path(cr);
    FillPathVertical(cr, Hex(0xffffff), Hex(0xc8c8d0));
    cairo_new_path(cr);
  }
  if (f.hood) {
    // the hood frames the face, which looks forward (to the right)
    cairo_arc(cr, headX - 0.8 * s, headY - 0.3 * s, hr + 1.7 * s, kPi * 0.5, kPi * 1.72);
    cairo_arc_negative(cr, headX + 0.6 * s, headY + 0.2 * s, hr - 0.6 * s, kPi * 1.6, kPi * 0.62);
    cairo_close_path(cr);
    FillPathVertical(cr, Lighter(f.hat, 0.2), Darker(f.hat, 0.3));
    cairo_new_path(cr);
  } else if (f.crown) {
    cairo_move_to(cr, headX - 4.5 * s, headY - 3.5 * s);
    for (int i = 0; i <= 4; ++i) {
      cairo_line_to(cr, headX - 4.5 * s + i * 2.25 * s, headY - (i % 2 ? 6.5 : 10) * s);
      cairo_line_to(cr, headX - 4.5 * s + (i + 0.5) * 2.25 * s, headY - 6.5 * s);
    }
    cairo_line_to(cr, headX + 4.5 * s, headY - 3.5 * s);
    cairo_close_path(cr);
    FillPathVertical(cr, Hex(0xfff0a0), Hex(0xb08020));
    cairo_new_path(cr);
    EllipsePath(cr, headX, headY - 5 * s, 1 * s, 1 * s);
    Colour(cr, Hex(0xd02030));
    cairo_fill(cr);
  } else {
    // woolly hat with bobble
    cairo_arc(cr, headX, headY - 1 * s, hr + 0.5 * s, kPi, 2 * kPi);
    cairo_close_path(cr);
    FillPathVertical(cr, Lighter(f.hat, 0.2), Darker(f.hat, 0.3));
    cairo_new_path(cr);
    Ball(cr, headX - 1 * s, headY - hr - 1 * s, 1.8 * s, Hex(0xf8f8f0));
  }
}

void SnowAtFeet(cairo_t* cr, double w, double y, double depth) {
  cairo_move_to(cr, 0, y + depth);
  cairo_curve_to(cr, w * 0.2, y - depth * 0.2, w * 0.5, y + depth * 0.3, w * 0.8, y);
  cairo_curve_to(cr, w * 0.9, y - depth * 0.2, w, y + depth * 0.2, w, y + depth * 0.4);
  cairo_line_to(cr, w, y + depth * 2);
  cairo_line_to(cr, 0, y + depth * 2);
  cairo_close_path(cr);
  FillPathVertical(cr, Hex(0xffffff), Hex(0xb8c8e0));
  cairo_new_path(cr);
}

void Antlers(cairo_t* cr, double x, double y, double s) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int k = 0; k < 2; ++k) {
    double dx = k * 3;
    cairo_move_to(cr, x + dx, y);
    cairo_line_to(cr, x + dx - 3 * s, y - 7 * s);
    cairo_move_to(cr, x + dx - 1.5 * s, y - 3.5 * s);
    cairo_line_to(cr, x + dx + 1.5 * s, y - 6 * s);
    cairo_move_to(cr, x + dx - 3 * s, y - 7 * s);
    cairo_line_to(cr, x + dx - 6 * s, y - 8 * s);
  }
  StrokeLine(cr, Hex(0xc8a878), 1.3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

}  // namespace

void Paint_robins(cairo_t* cr, const FrameInfo& f) {
  // poses: 0-3 look about, 4-7 hop, 8-11 peck, 12-15 look about again
  const int i = f.index;
  double hop = 0, peck = 0, turn = 0;
  if (i >= 4 && i < 8) hop = std::sin(kPi * (i - 4) / 3.0) * 5;
  if (i >= 8 && i < 12) peck = std::sin(kPi * (i - 8) / 3.0);
  if (i < 4 || i >= 12) turn = std::sin(2 * kPi * (i % 4) / 4.0);
  const double by = 16 - hop;
  // legs
  if (hop < 1) {
    cairo_move_to(cr, 13, by + 5);
    cairo_line_to(cr, 12, 25);
    cairo_move_to(cr, 17, by + 5);
    cairo_line_to(cr, 17, 25);
    StrokeLine(cr, Hex(0x4a2a1a), 1);
  } else {
    cairo_move_to(cr, 13, by + 5);
    cairo_line_to(cr, 11, by + 8);
    cairo_move_to(cr, 17, by + 5);
    cairo_line_to(cr, 16, by + 8);
    StrokeLine(cr, Hex(0x4a2a1a), 1);
  }
  // tail
  cairo_move_to(cr, 8, by);
  cairo_line_to(cr, 1, by - 4 + peck * 4);
  cairo_line_to(cr, 3, by + 2);
  cairo_close_path(cr);
  Colour(cr, Hex(0x5a4028));
  cairo_fill(cr);
  // body
  EllipsePath(cr, 15, by, 9, 7);
  FillPathRadial(cr, 12, by - 4, 12, Hex(0x9a7850), Hex(0x4a3420));
  cairo_new_path(cr);
  // red breast
  cairo_save(cr);
  EllipsePath(cr, 15, by, 9, 7);
  cairo_clip(cr);
  GradEllipse(cr, 21 + peck * 2, by + 0.5 - peck * 1, 6.5, 6.5, Hex(0xf87030), Hex(0xc83c18));
  GradEllipse(cr, 15, by + 6, 7, 3, Hex(0xf0e8e0), Hex(0xc8b8a8));
  cairo_restore(cr);
  // wing
  EllipsePath(cr, 12, by - 1, 5, 3.5);
  FillPathVertical(cr, Hex(0x7a5a38), Hex(0x4a3420));
  cairo_new_path(cr);
  // head
  const double hx = 22 + peck * 4, hy = by - 6 + peck * 7;
  Ball(cr, hx, hy, 4.5, Hex(0x8a6a48), 0.5);
  cairo_save(cr);
  EllipsePath(cr, hx, hy, 4.5, 4.5);
  cairo_clip(cr);
  GradEllipse(cr, hx + 2 + turn, hy + 2, 3.5, 3, Hex(0xf87030), Hex(0xd84c20));
  cairo_restore(cr);
  EllipsePath(cr, hx + 1.2 + turn, hy - 1, 1, 1);
  Colour(cr, Hex(0x141214));
  cairo_fill(cr);
  cairo_move_to(cr, hx + 4, hy - 0.5);
  cairo_line_to(cr, hx + 7 - std::abs(turn), hy + 0.5 + peck);
  cairo_line_to(cr, hx + 4, hy + 1.2);
  cairo_close_path(cr);
  Colour(cr, Hex(0x3a2a20));
  cairo_fill(cr);
}

void Paint_focks(cairo_t* cr, const FrameInfo&) {
  const Rgb fox = Hex(0xd86a20);
  // tail
  cairo_move_to(cr, 14, 12);
  cairo_curve_to(cr, 6, 8, 0, 14, 2, 20);
  cairo_curve_to(cr, 8, 18, 12, 17, 16, 15);
  cairo_close_path(cr);
  FillPathVertical(cr, Lighter(fox, 0.15), Darker(fox, 0.3));
  cairo_new_path(cr);
  GradEllipse(cr, 3, 19, 3, 2.2, Hex(0xffffff), Hex(0xd8d8d8));
  // legs (trot: diagonal pairs)
  const double legs[4][2] = {{16, -0.4}, {20, 0.3}, {34, 0.35}, {38, -0.35}};
  for (auto& l : legs) {
    cairo_move_to(cr, l[0], 16);
    cairo_line_to(cr, l[0] + std::sin(l[1]) * 10, 16 + std::cos(l[1]) * 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    StrokeLine(cr, Hex(0x2a1a14), 2.4);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // body
  EllipsePath(cr, 27, 13, 14, 6);
  FillPathVertical(cr, Lighter(fox, 0.2), Darker(fox, 0.3));
  cairo_new_path(cr);
  GradEllipse(cr, 36, 16, 5, 3, Hex(0xfaf4ea), Hex(0xe0d0c0));
  // head in profile: skull, long snout with a black nose, white cheek, ears with dark backs
  EllipsePath(cr, 40, 9, 5.5, 4.5);
  FillPathVertical(cr, Lighter(fox, 0.2), Darker(fox, 0.15));
  cairo_new_path(cr);
  cairo_move_to(cr, 41, 6.5);
  cairo_line_to(cr, 48.5, 10);
  cairo_line_to(cr, 42, 13);
  cairo_close_path(cr);
  FillPathVertical(cr, Lighter(fox, 0.15), fox);
  cairo_new_path(cr);
  cairo_move_to(cr, 36, 11);
  cairo_curve_to(cr, 40, 15, 45, 13, 48, 11);
  cairo_line_to(cr, 42, 14.5);
  cairo_curve_to(cr, 39, 15, 37, 14, 36, 11);
  Colour(cr, Hex(0xfaf6ee));
  cairo_fill(cr);
  EllipsePath(cr, 48.5, 10.2, 1.3, 1.1);
  Colour(cr, Hex(0x141010));
  cairo_fill(cr);
  EllipsePath(cr, 42.5, 8.2, 0.9, 0.7);
  Colour(cr, Hex(0x1a1210));
  cairo_fill(cr);
  for (double ex : {37.0, 40.0}) {
    cairo_move_to(cr, ex - 1.5, 6.5);
    cairo_line_to(cr, ex, 0.8);
    cairo_line_to(cr, ex + 2.5, 6);
    cairo_close_path(cr);
    Colour(cr, ex < 38 ? Darker(fox, 0.45) : Darker(fox, 0.1));
    cairo_fill(cr);
  }
  cairo_move_to(cr, 39.5, 5.5);
  cairo_line_to(cr, 40.2, 2.5);
  cairo_line_to(cr, 41.5, 5.5);
  cairo_close_path(cr);
  Colour(cr, Hex(0xf0d0b0));
  cairo_fill(cr);
}

void Paint_rudolf(cairo_t* cr, const FrameInfo& f) {
  const Rgb hide = Hex(0x8e5c34), dark = Hex(0x4a2e18);
  const double ph = 2 * kPi * f.index / f.count;
  const double lift = std::sin(ph) * 1.5;
  // a leg of two segments bending at the knee, with a hoof
  auto leg = [&](double hx, double hy, double thigh, double knee, Rgb c) {
    double kx = hx + std::sin(thigh) * 6, ky = hy + std::cos(thigh) * 6;
    double fx = kx + std::sin(thigh + knee) * 6, fy = ky + std::cos(thigh + knee) * 6;
    cairo_move_to(cr, hx, hy);
    cairo_line_to(cr, kx, ky);
    cairo_line_to(cr, fx, fy);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    StrokeLine(cr, c, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    EllipsePath(cr, fx, fy, 1.5, 1.2);
    Colour(cr, Hex(0x1e1410));
    cairo_fill(cr);
  };
  // far legs first, darker
  const double fa = 0.9 * std::sin(ph) - 0.9, ba = 0.9 * std::sin(ph + 0.7) + 0.7;
  leg(33, 16 - lift, fa - 0.3, 0.9 + 0.5 * std::cos(ph), dark);
  leg(13, 16 - lift, ba + 0.3, -0.7 - 0.4 * std::cos(ph), dark);
  // body with a pale belly and a white tail tuft
  EllipsePath(cr, 23, 13 - lift, 13.5, 6);
  FillPathVertical(cr, Lighter(hide, 0.25), Darker(hide, 0.3));
  cairo_new_path(cr);
  GradEllipse(cr, 24, 17 - lift, 9, 2, Hex(0xe8d8c0), Darker(hide, 0.1), 1, 0);
  GradEllipse(cr, 9.5, 10.5 - lift, 2.8, 2.2, Hex(0xffffff), Hex(0xd8d0c0));
  // neck and head, chin forward
  cairo_move_to(cr, 31, 10 - lift);
  cairo_line_to(cr, 38, 3 - lift);
  cairo_line_to(cr, 42, 6 - lift);
  cairo_line_to(cr, 36, 16 - lift);
  cairo_close_path(cr);
  FillPathVertical(cr, Lighter(hide, 0.2), hide);
  cairo_new_path(cr);
  EllipsePath(cr, 43, 5.5 - lift, 5.5, 3.2);
  FillPathVertical(cr, Lighter(hide, 0.3), Darker(hide, 0.15));
  cairo_new_path(cr);
  cairo_move_to(cr, 39, 3 - lift);
  cairo_line_to(cr, 37, 0 - lift);
  cairo_line_to(cr, 41, 2.5 - lift);
  Colour(cr, dark);
  cairo_fill(cr);
  Antlers(cr, 40, 2.5 - lift, 1.0);
  EllipsePath(cr, 43.5, 4.5 - lift, 0.9, 0.9);
  Colour(cr, Hex(0x141214));
  cairo_fill(cr);
  Ball(cr, 48.3, 6.3 - lift, 2.3, Hex(0xff2418));
  // harness with a bell
  cairo_move_to(cr, 31, 8 - lift);
  cairo_line_to(cr, 33, 18 - lift);
  StrokeLine(cr, Hex(0xb02020), 1.6);
  Ball(cr, 32.5, 13.5 - lift, 1.5, Hex(0xf0d050));
  // near legs
  leg(31, 17 - lift, fa, 1.0 + 0.5 * std::cos(ph + 0.5), hide);
  leg(15, 17 - lift, ba, -0.8 - 0.4 * std::cos(ph + 0.5), hide);
}

void Paint_bigsled(cairo_t* cr, const FrameInfo&) {
  const Rgb sil = Hex(0x141828), rim = Hex(0x5a6a98);
  // runners
  cairo_move_to(cr, 14, 36);
  cairo_line_to(cr, 76, 36);
  cairo_curve_to(cr, 86, 36, 88, 30, 84, 26);
  StrokeLine(cr, sil, 2.5);
  for (double x : {26.0, 60.0}) {
    cairo_move_to(cr, x, 30);
    cairo_line_to(cr, x, 36);
    StrokeLine(cr, sil, 2);
  }
  // body with a curled back
  cairo_move_to(cr, 10, 30);
  cairo_curve_to(cr, 4, 20, 4, 10, 12, 8);
  cairo_curve_to(cr, 18, 8, 18, 16, 22, 18);
  cairo_line_to(cr, 70, 18);
  cairo_curve_to(cr, 76, 18, 78, 24, 74, 30);
  cairo_close_path(cr);
  Colour(cr, sil);
  cairo_fill_preserve(cr);
  StrokeLine(cr, rim, 0.8);
  // sacks and Santa
  const double sacks[3][3] = {{30, 13, 8}, {42, 11, 9}, {52, 14, 6}};
  for (const auto& k : sacks) {
    EllipsePath(cr, k[0], k[1], k[2], k[2] * 0.9);
    Colour(cr, sil);
    cairo_fill_preserve(cr);
    StrokeLine(cr, rim, 0.8);
  }
  EllipsePath(cr, 64, 12, 6, 7);
  Colour(cr, sil);
  cairo_fill(cr);
  EllipsePath(cr, 66, 3.5, 3.5, 3.5);
  cairo_fill(cr);
  cairo_move_to(cr, 63, 2);
  cairo_line_to(cr, 60, 6);
  cairo_line_to(cr, 68, 1);
  cairo_close_path(cr);
  cairo_fill(cr);
  // reins towards the reindeer ahead
  cairo_move_to(cr, 68, 12);
  cairo_line_to(cr, 89, 14);
  StrokeLine(cr, rim, 0.8);
}

void Paint_knight(cairo_t* cr, const FrameInfo& f) {
  // a knight in armour: steel plate, a round-topped helm with a visor slit and a red plume,
  // a red shield with a gold cross on his far side and a sword at the hip
  const Rgb steel = Hex(0x9aa4b4), steelDark = Hex(0x4a5262), steelLit = Hex(0xe0e6f0);
  const double walk = 2 * kPi * f.index / f.count;
  const double bob = std::abs(std::sin(walk)) * 1.1;
  // the shield hangs on the far arm, behind the body
  cairo_move_to(cr, 4, 26 - bob);
  cairo_line_to(cr, 15, 26 - bob);
  cairo_curve_to(cr, 15, 35 - bob, 12, 40 - bob, 9.5, 42 - bob);
  cairo_curve_to(cr, 7, 40 - bob, 4, 35 - bob, 4, 26 - bob);
  cairo_close_path(cr);
  Colour(cr, Hex(0xb01c24));
  cairo_fill_preserve(cr);
  StrokeLine(cr, Hex(0xd8b040), 1.2);
  cairo_move_to(cr, 9.5, 27.5 - bob);
  cairo_line_to(cr, 9.5, 39 - bob);
  cairo_move_to(cr, 5.5, 31 - bob);
  cairo_line_to(cr, 13.5, 31 - bob);
  StrokeLine(cr, Hex(0xf0c840), 1.6);
  Figure k;
  k.x = 21, k.foot = 56, k.h = 48, k.walk = walk, k.stride = 0.32, k.lean = 0.1;
  k.coat = steel, k.legs = steelDark, k.hat = steel, k.hood = false;
  DrawFigure(cr, k);
  // the helm over the head: dome, visor with its slit, a plume
  const double s = k.h / 50.0;
  const double hx = k.x + k.lean * 10 * s, hy = k.foot - 44 * s - bob;
  cairo_move_to(cr, hx - 5.6 * s, hy + 4.5 * s);
  cairo_line_to(cr, hx - 5.6 * s, hy - 1 * s);
  cairo_arc(cr, hx, hy - 1 * s, 5.6 * s, kPi, 2 * kPi);
  cairo_line_to(cr, hx + 6.2 * s, hy + 4.5 * s);
  cairo_close_path(cr);
  Colour(cr, steel);
  cairo_fill(cr);
  cairo_arc(cr, hx - 1 * s, hy - 1.5 * s, 3.6 * s, kPi * 1.05, kPi * 1.55);
  StrokeLine(cr, steelLit, 1.2);
  cairo_rectangle(cr, hx + 0.5 * s, hy - 0.4 * s, 5.4 * s, 1.3 * s);
  Colour(cr, Hex(0x141820));
  cairo_fill(cr);
  cairo_move_to(cr, hx - 5.6 * s, hy + 4.5 * s);
  cairo_line_to(cr, hx + 6.2 * s, hy + 4.5 * s);
  StrokeLine(cr, steelDark, 1);
  cairo_move_to(cr, hx - 1 * s, hy - 6.2 * s);
  cairo_curve_to(cr, hx - 4 * s, hy - 11 * s, hx - 9 * s, hy - 9 * s, hx - 11 * s,
                 hy - 4 * s + std::sin(walk) * 1.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  StrokeLine(cr, Hex(0xc8202a), 2.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // plate edges on the breastplate and a belt with the sword
  const double shoulder = k.foot - 36 * s - bob, hip = k.foot - 16 * s - bob;
  cairo_move_to(cr, k.x - 3 * s, shoulder + 2 * s);
  cairo_curve_to(cr, k.x, shoulder + 5 * s, k.x + 3 * s, shoulder + 5 * s, k.x + 5 * s,
                 shoulder + 2 * s);
  StrokeLine(cr, steelLit, 1);
  cairo_rectangle(cr, k.x - 7 * s, hip - 2 * s, 15 * s, 2 * s);
  Colour(cr, Hex(0x5a3a1e));
  cairo_fill(cr);
  cairo_move_to(cr, k.x + 4 * s, hip - 1 * s);
  cairo_line_to(cr, k.x + 12 * s, hip + 13 * s);
  StrokeLine(cr, Hex(0xc8d0dc), 1.3);
  cairo_move_to(cr, k.x + 2.5 * s, hip + 1 * s);
  cairo_line_to(cr, k.x + 6.5 * s, hip - 2 * s);
  StrokeLine(cr, Hex(0xd8b040), 1.4);
  SnowAtFeet(cr, f.w, 52, 4);
}

void Paint_wences(cairo_t* cr, const FrameInfo& f) {
  // the good king in his red robe and crown, and behind him his page in a green hood, treading
  // in his footsteps with a basket of food
  const double walk = 2 * kPi * f.index / f.count;
  Figure pg;
  pg.x = 9, pg.foot = 61, pg.h = 34, pg.walk = walk + 1.4, pg.stride = 0.4, pg.lean = 0.2;
  pg.coat = Hex(0x2e6a34), pg.hat = Hex(0x2e6a34), pg.legs = Hex(0x4a3424), pg.hood = true;
  DrawFigure(cr, pg);
  const double pbob = std::abs(std::sin(pg.walk)) * 0.8;
  // the basket on the page's arm
  cairo_move_to(cr, 10, 44 - pbob);
  cairo_curve_to(cr, 11, 38 - pbob, 17, 38 - pbob, 18, 44 - pbob);
  StrokeLine(cr, Hex(0x6a4a22), 1);
  cairo_rectangle(cr, 9.5, 44 - pbob, 9, 4.5);
  Colour(cr, Hex(0xa07a3a));
  cairo_fill(cr);
  cairo_rectangle(cr, 10.5, 42.5 - pbob, 3, 2);
  Colour(cr, Hex(0xd8c090));
  cairo_fill(cr);
  Figure k;
  k.x = 27, k.foot = 60, k.h = 56, k.walk = walk, k.stride = 0.3;
  k.coat = Hex(0xa01820), k.legs = Hex(0x4a2a2a), k.crown = true, k.beard = true, k.cloak = true;
  DrawFigure(cr, k);
  // staff
  cairo_move_to(cr, 40, 14 - std::abs(std::sin(k.walk)));
  cairo_line_to(cr, 42, 62);
  StrokeLine(cr, Hex(0x6a4020), 1.8);
  Ball(cr, 40, 13, 2, Hex(0xf0c040), 0.4);
  SnowAtFeet(cr, f.w, 57, 4);
}

void Paint_poorman(cairo_t* cr, const FrameInfo&) {
  // a bent old man in a hooded cloak, a bundle of sticks on his back, a staff
  const Rgb cloak = Hex(0x6a5238), hood = Hex(0x5a4430);
  // staff
  cairo_move_to(cr, 31, 22);
  cairo_line_to(cr, 34, 49);
  StrokeLine(cr, Hex(0x5a3a1e), 1.6);
  // legs
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 15, 36);
  cairo_line_to(cr, 12, 47);
  cairo_move_to(cr, 20, 36);
  cairo_line_to(cr, 23, 47);
  StrokeLine(cr, Hex(0x3a3028), 3.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  for (double x : {12.0, 24.0}) {
    EllipsePath(cr, x, 48, 3, 1.6);
    Colour(cr, Hex(0x201814));
    cairo_fill(cr);
  }
  // bent body under the cloak
  cairo_move_to(cr, 8, 38);
  cairo_curve_to(cr, 6, 26, 14, 14, 26, 16);
  cairo_curve_to(cr, 30, 18, 30, 24, 27, 28);
  cairo_curve_to(cr, 26, 32, 25, 36, 26, 39);
  cairo_close_path(cr);
  FillPathRadial(cr, 14, 20, 26, Lighter(cloak, 0.25), Darker(cloak, 0.45));
  cairo_new_path(cr);
  // rags: a torn hem hanging in tatters, patches sewn on with big stitches, a rope for a belt
  cairo_move_to(cr, 8, 37);
  const double tatters[] = {41, 37.5, 42.5, 38, 40.5, 37.5, 43, 38.5, 41.5};
  for (int i = 0; i < 9; ++i) cairo_line_to(cr, 8 + i * 2.3, tatters[i]);
  cairo_line_to(cr, 26, 38);
  cairo_close_path(cr);
  Colour(cr, Darker(cloak, 0.3));
  cairo_fill(cr);
  const struct {
    double x, y, w, h;
    uint32_t c;
  } patches[] = {{11, 25, 4.5, 4, 0x8a7a50}, {18, 31, 4, 3.5, 0x4a5a48}, {9, 32, 3, 3, 0x7a4a38}};
  for (const auto& p : patches) {
    cairo_rectangle(cr, p.x, p.y, p.w, p.h);
    Colour(cr, Hex(p.c));
    cairo_fill(cr);
    for (double t = 0.5; t < p.w; t += 1.5) {
      cairo_rectangle(cr, p.x + t, p.y - 0.5, 0.6, 0.8);
      Colour(cr, Hex(0xd8c8a0));
      cairo_fill(cr);
    }
  }
  cairo_move_to(cr, 9, 30);
  cairo_curve_to(cr, 15, 32, 21, 31, 26, 28);
  StrokeLine(cr, Hex(0xb89a60), 1.1);
  // the bundle of sticks across the back
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 7; ++i) {
    double y = 9 + i * 1.7;
    cairo_move_to(cr, 1 + (i % 3), y + 3);
    cairo_line_to(cr, 25 - (i % 2) * 2, y - 4 + (i % 3));
    StrokeLine(cr, Mix(Hex(0x4a3018), Hex(0x9a7448), (i % 4) / 3.0), 1.8);
  }
  // the cords that tie the bundle, and a rope over his shoulder to carry it
  cairo_move_to(cr, 9, 8);
  cairo_line_to(cr, 10, 17);
  cairo_move_to(cr, 18, 6);
  cairo_line_to(cr, 19, 15);
  StrokeLine(cr, Hex(0xc8b080), 1.1);
  cairo_move_to(cr, 19, 11);
  cairo_curve_to(cr, 24, 14, 25, 19, 23, 24);
  StrokeLine(cr, Hex(0xb89a60), 1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // hooded head bowed forward, a grey beard
  Ball(cr, 28, 21, 4.2, kSkin, 0.5);
  cairo_move_to(cr, 22, 25);
  cairo_curve_to(cr, 20, 14, 30, 12, 33, 18);
  cairo_line_to(cr, 30, 19);
  cairo_curve_to(cr, 28, 16, 25, 18, 26, 25);
  cairo_close_path(cr);
  FillPathVertical(cr, Lighter(hood, 0.2), Darker(hood, 0.4));
  cairo_new_path(cr);
  cairo_move_to(cr, 27, 23);
  cairo_curve_to(cr, 28, 29, 32, 28, 32, 22);
  FillPathVertical(cr, Hex(0xe0e0e0), Hex(0xa0a0a8));
  cairo_new_path(cr);
  // arm reaching to the staff
  cairo_move_to(cr, 22, 24);
  cairo_line_to(cr, 31, 25);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  StrokeLine(cr, Darker(cloak, 0.2), 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  Ball(cr, 31.5, 25, 1.6, kSkin, 0.3);
  // snow at his feet
  SnowAtFeet(cr, 36, 46, 2);
}

void Paint_sings(cairo_t* cr, const FrameInfo& f) {
  const Rgb coats[3] = {Hex(0xa02028), Hex(0x2a5a8a), Hex(0x3a7a3a)};
  const Rgb hats[3] = {Hex(0x2a6a3a), Hex(0xd0c0a0), Hex(0xa02028)};
  const double ph = 2 * kPi * f.index / f.count;
  // lantern on a pole, held by the first singer
  cairo_move_to(cr, 12, 18);
  cairo_line_to(cr, 14, 64);
  StrokeLine(cr, Hex(0x4a3020), 1.6);
  cairo_move_to(cr, 12, 18);
  cairo_line_to(cr, 8, 18);
  StrokeLine(cr, Hex(0x4a3020), 1.4);
  RoundRectPath(cr, 4, 20, 8, 10, 1.5);
  FillPathRadial(cr, 8, 25, 7, Hex(0xfff8c0), Hex(0xf0a030));
  cairo_new_path(cr);
  cairo_move_to(cr, 3, 20);
  cairo_line_to(cr, 8, 16 + std::sin(ph) * 0.4);
  cairo_line_to(cr, 13, 20);
  cairo_close_path(cr);
  Colour(cr, Hex(0x2a2a2a));
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    Figure s;
    s.x = 22 + i * 24, s.foot = 68, s.h = i == 1 ? 52 : 58 - i * 4;
    s.coat = coats[i], s.hat = hats[i], s.legs = Hex(0x2a2a38), s.stride = 0.05;
    s.walk = 0;
    s.mouth = 0.5 + 0.5 * std::sin(ph * 2 + i * 1.3);
    s.armOut = 0.35;
    DrawFigure(cr, s);
    // an open carol book held up in front, bobbing with the beat: a coloured cover behind two
    // cream pages with lines of words
    const Rgb covers[3] = {Hex(0x1a4a2a), Hex(0x7a1a20), Hex(0x2a3a7a)};
    double sy = 68 - s.h * 0.55 + std::sin(ph + i) * 1.2;
    cairo_save(cr);
    cairo_translate(cr, s.x + 7, sy);
    cairo_rotate(cr, -0.2 + 0.08 * std::sin(ph + i));
    cairo_move_to(cr, -5, -4);
    cairo_line_to(cr, 0, -3);
    cairo_line_to(cr, 5, -4);
    cairo_line_to(cr, 5, 4);
    cairo_line_to(cr, 0, 5);
    cairo_line_to(cr, -5, 4);
    cairo_close_path(cr);
    Colour(cr, covers[i]);
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
      cairo_move_to(cr, 0, -2.4);
      cairo_line_to(cr, side * 4.2, -3.2);
      cairo_line_to(cr, side * 4.2, 3.2);
      cairo_line_to(cr, 0, 4);
      cairo_close_path(cr);
      Colour(cr, side < 0 ? Hex(0xf8f0dc) : Hex(0xe8dcc0));
      cairo_fill(cr);
      for (int l = 0; l < 3; ++l) {
        cairo_move_to(cr, side * 0.9, -1 + l * 1.7);
        cairo_line_to(cr, side * 3.4, -1.4 + l * 1.7);
      }
      StrokeLine(cr, Hex(0x7a6a5a), 0.45);
    }
    cairo_restore(cr);
    // scarf
    cairo_rectangle(cr, s.x - 5, 68 - s.h * 0.72, 10, 2.5);
    Colour(cr, Hex(0xf0e0a0));
    cairo_fill(cr);
  }
  // the last singer carries a second lantern low in his hand, swinging a little
  const double lx = 84 + std::sin(ph) * 0.8, ly = 46;
  cairo_move_to(cr, 82, 40);
  cairo_line_to(cr, lx, ly - 3);
  StrokeLine(cr, Hex(0x2a2a2a), 0.8);
  cairo_move_to(cr, lx - 3.5, ly - 2);
  cairo_line_to(cr, lx, ly - 4.5);
  cairo_line_to(cr, lx + 3.5, ly - 2);
  cairo_close_path(cr);
  Colour(cr, Hex(0x2a2a2a));
  cairo_fill(cr);
  cairo_rectangle(cr, lx - 3, ly - 2, 6, 7);
  Colour(cr, Mix(Hex(0xf0a030), Hex(0xfff8c0), 0.5 + 0.5 * std::sin(ph * 3)));
  cairo_fill(cr);
  cairo_move_to(cr, lx, ly - 2);
  cairo_line_to(cr, lx, ly + 5);
  cairo_rectangle(cr, lx - 3, ly - 2, 6, 7);
  StrokeLine(cr, Hex(0x2a2a2a), 0.7);
}

// One leg of the skater: thigh and shin as tapered strokes, the boot at the ankle and the blade
// under it, running along the foot (angle `foot`, 0 flat, positive toe up).
struct SkaterLeg {
  double hipX, hipY, kneeX, kneeY, ankleX, ankleY, foot;
};

void SkaterLegDraw(cairo_t* cr, const SkaterLeg& l, Rgb breeches, Rgb sock, Rgb blade) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, l.hipX, l.hipY);
  cairo_line_to(cr, l.kneeX, l.kneeY);
  StrokeLine(cr, breeches, 3.4);
  cairo_move_to(cr, l.kneeX, l.kneeY);
  cairo_line_to(cr, l.ankleX, l.ankleY);
  StrokeLine(cr, sock, 2.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_save(cr);
  cairo_translate(cr, l.ankleX, l.ankleY);
  cairo_rotate(cr, -l.foot);
  // the laced boot, toe to the right
  cairo_move_to(cr, -1.8, -1.6);
  cairo_line_to(cr, 1.2, -1.6);
  cairo_curve_to(cr, 3.2, -0.8, 4.4, 0.2, 4.4, 1.4);
  cairo_line_to(cr, -2.2, 1.4);
  cairo_close_path(cr);
  Colour(cr, kBoot);
  cairo_fill(cr);
  // the blade: a strip of steel below the sole, curled up in front
  cairo_move_to(cr, -3.6, 2.9);
  cairo_line_to(cr, 5.4, 2.9);
  cairo_curve_to(cr, 6.8, 2.9, 7.2, 1.6, 6.2, 1.0);
  StrokeLine(cr, blade, 1.0);
  cairo_move_to(cr, -1.2, 1.4);
  cairo_line_to(cr, -1.2, 2.6);
  cairo_move_to(cr, 3.2, 1.4);
  cairo_line_to(cr, 3.2, 2.6);
  StrokeLine(cr, Darker(blade, 0.35), 0.8);
  cairo_restore(cr);
}

void Paint_surf(cairo_t* cr, const FrameInfo& f) {
  // a skater gliding to the right on the frozen pond, bent forward from the hips: each leg in
  // turn pushes out behind and lifts while the other glides under him, the arms swing against
  // the legs, a long striped scarf streams back and the gliding blade cuts a line in the ice
  const double ph = 2 * kPi * f.index / f.count;
  const double ice = 37.5;
  const Rgb coat = Hex(0x2a58a8), coatDark = Hex(0x1a3670), coatLit = Hex(0x5a88d0);
  const Rgb breeches = Hex(0x3a3440), sock = Hex(0xe8e0d0), blade = Hex(0xe0e8f4);
  const Rgb hat = Hex(0xc82434), scarfA = Hex(0xd83040), scarfB = Hex(0xf8f0e0);
  // push of the near leg (k 0) and of the far one (k 1): 0 under the body .. 1 stretched out
  const double push[2] = {std::max(0.0, std::sin(ph)), std::max(0.0, std::sin(ph + kPi))};
  const double dip = 1.2 * std::max(push[0], push[1]);
  const double hipX = 25, hipY = 20 + dip;
  const double shX = hipX + 9.5, shY = hipY - 8;
  const double headX = shX + 3.2, headY = shY - 4.6;
  // the cut in the ice behind the gliding blade, and a puff of shaved ice off the pushing one
  cairo_move_to(cr, 4, ice + 0.4);
  cairo_line_to(cr, hipX - 2, ice + 0.4);
  StrokeLine(cr, Hex(0xc8dcf0), 0.8);
  auto legOf = [&](int k) {
    const double e = push[k];
    SkaterLeg l;
    l.hipX = hipX - k * 0.8, l.hipY = hipY;
    // gliding: knee bent forward over the blade; pushed: the leg stretched out back and up
    l.kneeX = hipX + 5.5 - e * 12, l.kneeY = hipY + 8.5 - e * 2.5;
    l.ankleX = hipX + 3 - e * 19.5, l.ankleY = ice - 3.2 - e * 5;
    l.foot = e * 0.35;
    return l;
  };
  for (int k = 0; k < 2; ++k) {
    const double e = push[k];
    if (e < 0.15 || e > 0.75) continue;
    const SkaterLeg l = legOf(k);
    for (int i = 0; i < 3; ++i) {
      EllipsePath(cr, l.ankleX - 5 - i * 2.2, ice - 1 - (i % 2) * 1.3, 0.8, 0.8);
      Colour(cr, Hex(0xf4f8ff));
      cairo_fill(cr);
    }
  }
  // the scarf's long end streaming behind his neck, striped, its fringe fluttering
  const double nx = shX + 1.2, ny = shY - 0.8;
  for (int i = 0; i < 6; ++i) {
    const double t0 = i / 6.0, t1 = (i + 1) / 6.0;
    auto at = [&](double t, double& x, double& y) {
      x = nx - t * 20;
      y = ny + t * 4.5 + std::sin(ph * 2 - t * 6) * 2.2 * t;
    };
    double x0, y0, x1, y1;
    at(t0, x0, y0);
    at(t1, x1, y1);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    StrokeLine(cr, i % 2 ? scarfB : scarfA, 2.4 - t0 * 0.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    if (i == 5) {
      for (int j = -1; j <= 1; ++j) {
        cairo_move_to(cr, x1, y1 + j * 0.7);
        cairo_line_to(cr, x1 - 2.2, y1 + j * 1.1 + std::sin(ph * 2 + j) * 0.6);
      }
      StrokeLine(cr, scarfA, 0.6);
    }
  }
  // the far arm swings against the far leg, behind the body
  auto hand = [&](double swing) {  // -1 back .. 1 forward
    return std::pair<double, double>{
        shX + 1 + swing * 9, shY + 6.5 - std::abs(swing) * 1.5 + (swing < 0 ? -swing * 2.5 : 0)};
  };
  const double swingNear = std::sin(ph), swingFar = -swingNear;
  {
    auto [hx, hy] = hand(swingFar);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, shX - 0.5, shY + 0.5);
    cairo_line_to(cr, hx, hy);
    StrokeLine(cr, coatDark, 2.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    EllipsePath(cr, hx, hy, 1.3, 1.3);
    Colour(cr, Hex(0x7a2020));
    cairo_fill(cr);
  }
  // the far leg, a shade darker, then the near one
  SkaterLegDraw(cr, legOf(1), Darker(breeches, 0.3), Darker(sock, 0.22), Darker(blade, 0.15));
  SkaterLegDraw(cr, legOf(0), breeches, sock, blade);
  // the jacket: bent forward from the hips, its skirt flaring behind
  cairo_move_to(cr, hipX - 5, hipY + 1.5);
  cairo_curve_to(cr, hipX - 5, hipY - 4, shX - 5, shY + 1, shX - 2.5, shY - 1.6);
  cairo_line_to(cr, shX + 2.2, shY - 0.6);
  cairo_curve_to(cr, shX + 3.4, shY + 3, hipX + 5, hipY - 2, hipX + 4.5, hipY + 2);
  cairo_line_to(cr, hipX + 1, hipY + 3.2);
  cairo_close_path(cr);
  Colour(cr, coat);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  // lamplight on the back, shade on the belly: two flat bands
  cairo_move_to(cr, hipX - 6, hipY - 1);
  cairo_line_to(cr, shX - 4, shY - 3);
  cairo_line_to(cr, shX - 1.5, shY - 3);
  cairo_line_to(cr, hipX - 3.6, hipY + 0.5);
  cairo_close_path(cr);
  Colour(cr, coatLit);
  cairo_fill(cr);
  cairo_move_to(cr, shX + 3, shY + 1);
  cairo_line_to(cr, hipX + 6, hipY);
  cairo_line_to(cr, hipX + 6, hipY + 4);
  cairo_line_to(cr, hipX + 2.5, hipY + 4);
  cairo_line_to(cr, shX + 0.8, shY + 2.5);
  cairo_close_path(cr);
  Colour(cr, coatDark);
  cairo_fill(cr);
  cairo_restore(cr);
  // a belt and the brass buttons down the front
  cairo_move_to(cr, hipX - 4.6, hipY - 1.2);
  cairo_line_to(cr, hipX + 4.2, hipY - 0.6);
  StrokeLine(cr, Hex(0x2a1e1a), 1.2);
  for (int i = 0; i < 2; ++i) {
    EllipsePath(cr, shX + 1.2 - i * 2.6, shY + 3 + i * 3.2, 0.55, 0.55);
    Colour(cr, Hex(0xf0c840));
    cairo_fill(cr);
  }
  // the head, turned to where he is going: cheek, eye, a rosy nose; the scarf wound at the neck
  EllipsePath(cr, headX, headY, 3.4, 3.2);
  Colour(cr, kSkin);
  cairo_fill(cr);
  EllipsePath(cr, headX + 1.7, headY - 0.1, 0.55, 0.65);
  Colour(cr, Hex(0x201818));
  cairo_fill(cr);
  EllipsePath(cr, headX + 3.2, headY + 0.9, 0.8, 0.7);
  Colour(cr, Hex(0xe88878));
  cairo_fill(cr);
  cairo_move_to(cr, shX - 2.4, shY - 0.4);
  cairo_curve_to(cr, shX - 1, shY - 1.8, shX + 2.2, shY - 1.6, shX + 3, shY - 0.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  StrokeLine(cr, scarfA, 2.3);
  cairo_move_to(cr, shX - 0.2, shY - 1.1);
  cairo_line_to(cr, shX + 1.2, shY - 1.0);
  StrokeLine(cr, scarfB, 1.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // a knitted cap pulled down over the ears, a white band and a bobble bouncing behind
  cairo_move_to(cr, headX - 3.7, headY + 0.6);
  cairo_curve_to(cr, headX - 4, headY - 4.6, headX + 2.4, headY - 5.2, headX + 3.1, headY - 1.6);
  cairo_close_path(cr);
  Colour(cr, hat);
  cairo_fill(cr);
  cairo_move_to(cr, headX - 3.8, headY + 0.3);
  cairo_line_to(cr, headX + 3.1, headY - 1.7);
  StrokeLine(cr, scarfB, 1.2);
  const double bob = std::sin(ph * 2) * 0.5;
  EllipsePath(cr, headX - 3.3, headY - 3.4 + bob, 1.4, 1.4);
  Colour(cr, scarfB);
  cairo_fill(cr);
  // the near arm, in front of the body, with its red mitten
  {
    auto [hx, hy] = hand(swingNear);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, shX - 1.5, shY + 0.5);
    cairo_line_to(cr, hx, hy);
    StrokeLine(cr, coat, 2.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    EllipsePath(cr, hx, hy, 1.4, 1.4);
    Colour(cr, Hex(0xb02028));
    cairo_fill(cr);
  }
}

void Paint_melt(cairo_t* cr, const FrameInfo& f) {
  const double t = f.Along();  // 0 whole .. 1 puddle
  const double W = f.w, base = f.h - 4;
  // puddle grows
  GradEllipse(cr, W / 2, base, 12 + 16 * t, 3 + 2 * t, Hex(0xe0ecff), Hex(0x98b0d8));
  const double shrink = 1 - t;
  const double r1 = 15 * (0.25 + 0.75 * shrink), r2 = 11 * shrink, r3 = 8 * shrink;
  const double sag = t * 6;
  double y1 = base - r1 * 0.8;
  EllipsePath(cr, W / 2, y1, r1 * (1 + t * 0.6), r1 * (1 - t * 0.3));
  FillPathRadial(cr, W / 2 - 5, y1 - 6, r1 * 1.6, Hex(0xffffff), Hex(0xa8b8d8));
  cairo_new_path(cr);
  double y2 = y1 - r1 * 0.8 - r2 * 0.8 + sag * 0.5;
  double y3 = y2 - r2 * 0.8 - r3 * 0.8 + sag * 0.3;
  if (r2 > 1) {
    EllipsePath(cr, W / 2 + t * 2, y2, r2, r2 * (1 - t * 0.2));
    FillPathRadial(cr, W / 2 - 4, y2 - 4, r2 * 1.6, Hex(0xffffff), Hex(0xa8b8d8));
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) {
      EllipsePath(cr, W / 2 + t * 2, y2 - r2 * 0.4 + i * r2 * 0.4, 1.3, 1.3);
      Colour(cr, Hex(0x1e1a22));
      cairo_fill(cr);
    }
  }
  if (r3 > 1.5) {
    double hx = W / 2 + t * 5, tilt = t * 0.6;
    EllipsePath(cr, hx, y3, r3, r3);
    FillPathRadial(cr, hx - 3, y3 - 3, r3 * 1.6, Hex(0xffffff), Hex(0xb0c0dc));
    cairo_new_path(cr);
    for (double ex : {-2.5, 2.5}) {
      EllipsePath(cr, hx + ex, y3 - 1.5, 1, 1);
      Colour(cr, Hex(0x1e1a22));
      cairo_fill(cr);
    }
    // carrot nose and hat
    cairo_move_to(cr, hx, y3);
    cairo_line_to(cr, hx + 8 * (1 - t * 0.4), y3 + 1 + t * 3);
    cairo_line_to(cr, hx, y3 + 2);
    cairo_close_path(cr);
    Colour(cr, Hex(0xf07818));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, hx, y3 - r3 + 1);
    cairo_rotate(cr, tilt);
    cairo_rectangle(cr, -6, -9, 12, 9);
    FillPathVertical(cr, Hex(0x3a3440), Hex(0x16141a));
    cairo_new_path(cr);
    cairo_rectangle(cr, -9, -1, 18, 2.5);
    Colour(cr, Hex(0x1e1c22));
    cairo_fill(cr);
    cairo_rectangle(cr, -6, -3, 12, 2);
    Colour(cr, Hex(0xb02020));
    cairo_fill(cr);
    cairo_restore(cr);
  } else {
    // the puddle keeps the carrot and the hat
    cairo_move_to(cr, W / 2 - 14, base - 1);
    cairo_line_to(cr, W / 2 - 3, base - 3);
    cairo_line_to(cr, W / 2 - 3, base);
    cairo_close_path(cr);
    Colour(cr, Hex(0xf07818));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, W / 2 + 9, base - 3);
    cairo_rotate(cr, 0.3);
    cairo_rectangle(cr, -6, -8, 12, 8);
    FillPathVertical(cr, Hex(0x3a3440), Hex(0x16141a));
    cairo_new_path(cr);
    cairo_rectangle(cr, -9, -1, 18, 2.5);
    Colour(cr, Hex(0x1e1c22));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // a stick arm while there is a middle to hold it
  if (r2 > 4) {
    cairo_move_to(cr, W / 2 - r2, y2);
    cairo_line_to(cr, W / 2 - r2 - 10, y2 - 6 + t * 12);
    StrokeLine(cr, Hex(0x5a3a20), 1.5);
  }
}

void Paint_fairy(cairo_t* cr, const FrameInfo&) {
  // gauzy wings: two thin pairs with bright rims
  const double wings[][4] = {{7, 8, 5.5, 3.2}, {7.5, 13, 4, 2.4}};
  for (const auto& w : wings) {
    cairo_save(cr);
    cairo_translate(cr, w[0], w[1]);
    cairo_rotate(cr, w[1] < 10 ? -0.5 : 0.4);
    EllipsePath(cr, 0, 0, w[2], w[3]);
    FillPathRadial(cr, 1, 0, w[2], Hex(0xe8f4ff), Hex(0x98c8f0));
    StrokeLine(cr, Hex(0xffffff), 0.8);
    cairo_restore(cr);
  }
  // dress with a flared hem
  cairo_move_to(cr, 11.5, 9.5);
  cairo_line_to(cr, 14, 9.5);
  cairo_line_to(cr, 17.5, 18);
  cairo_line_to(cr, 8, 18);
  cairo_close_path(cr);
  FillPathVertical(cr, Hex(0xffa0d0), Hex(0xc02878));
  cairo_new_path(cr);
  // legs
  cairo_move_to(cr, 11, 18);
  cairo_line_to(cr, 10, 22.5);
  cairo_move_to(cr, 14.5, 18);
  cairo_line_to(cr, 16, 22);
  StrokeLine(cr, kSkin, 1.2);
  // arm raising the wand
  cairo_move_to(cr, 14, 11);
  cairo_line_to(cr, 17, 9);
  StrokeLine(cr, kSkin, 1.2);
  cairo_move_to(cr, 17, 9.5);
  cairo_line_to(cr, 20, 5);
  StrokeLine(cr, Hex(0xf0e0b0), 0.9);
  // head with golden hair
  Ball(cr, 13, 6.5, 2.8, kSkin, 0.4);
  cairo_arc(cr, 12.5, 6, 3.1, kPi * 0.85, kPi * 2.05);
  cairo_line_to(cr, 10, 10);
  cairo_close_path(cr);
  FillPathVertical(cr, Hex(0xfff080), Hex(0xd09020));
  cairo_new_path(cr);
  // the star on the wand
  StarPath(cr, 20.5, 4.5, 3.6, 1.5, 5, 0);
  FillPathRadial(cr, 20.5, 4.5, 3.6, Hex(0xffffff), Hex(0xf8c830));
  cairo_new_path(cr);
}

}  // namespace fp::art
