// Lettering and title pictures: the maker's mark, the greeting banner, the
// splash cards and the true-saver star window.
#include <algorithm>
#include <cmath>

#include "draw.h"
#include "painters.h"

namespace fp::art {
namespace {

const char* kSerif = "DejaVu Serif";

struct TextStop {
  double at;
  uint32_t rgb;
};

// Lettering with a dark outline (width a share of the size) and a top-to-bottom gradient fill.
void OutlinedText(cairo_t* cr, const char* text, double cx, double y, double size, bool italic,
                  uint32_t outline, double outlineShare, const TextStop (&fill)[4]) {
  TextCentred(cr, text, cx, y, kSerif, size, true, italic);
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Colour(cr, Hex(outline));
  cairo_set_line_width(cr, size * outlineShare);
  cairo_stroke(cr);
  cairo_append_path(cr, path);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y - size * 0.8, 0, y + size * 0.1);
  for (const TextStop& stop : fill) AddStop(p, stop.at, Hex(stop.rgb));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_path_destroy(path);
}

// Gold lettering: a dark outline, a gradient fill and a thin light edge.
void GoldText(cairo_t* cr, const char* text, double cx, double y, double size, bool italic) {
  OutlinedText(cr, text, cx, y, size, italic, 0x4a1808, 0.12,
               {{0, 0xfff4b0}, {0.45, 0xf0c040}, {0.55, 0xc08820}, {1, 0xf8d868}});
}

void FrostText(cairo_t* cr, const char* text, double cx, double y, double size) {
  OutlinedText(cr, text, cx, y, size, false, 0x0a1838, 0.1,
               {{0, 0xffffff}, {0.5, 0xc8e0ff}, {0.52, 0x88b0e8}, {1, 0xe0f0ff}});
}

void TitleCard(cairo_t* cr, const FrameInfo& f, bool simple) {
  const double W = f.w, H = f.h;
  // Everything on the card stays inside its rounded shape (the snow drift at the bottom
  // corners too), with the transparent corners left outside.
  cairo_save(cr);
  RoundRectPath(cr, 1, 1, W - 2, H - 2, 14);
  cairo_clip(cr);
  RoundRectPath(cr, 1, 1, W - 2, H - 2, 14);
  FillPathVertical(cr, Hex(0x0a1430), Hex(0x2a4a88));
  cairo_new_path(cr);
  Rng rng("splash");
  for (int i = 0; i < 60; ++i) {
    double x = rng.Range(10, W - 10), y = rng.Range(10, H * 0.6);
    cairo_rectangle(cr, std::floor(x), std::floor(y), 1, 1);
    Colour(cr, Mix(Hex(0x8898c8), Hex(0xffffff), rng.Unit()));
    cairo_fill(cr);
  }
  // snowy hills
  cairo_move_to(cr, 0, H * 0.78);
  cairo_curve_to(cr, W * 0.3, H * 0.66, W * 0.6, H * 0.86, W, H * 0.72);
  cairo_line_to(cr, W, H);
  cairo_line_to(cr, 0, H);
  cairo_close_path(cr);
  FillPathVertical(cr, Hex(0xf0f6ff), Hex(0x98acd8));
  cairo_new_path(cr);
  for (int i = 0; i < 14; ++i) {
    double x = rng.Range(16, W - 16), y = rng.Range(16, H - 16), r = rng.Range(4, 11);
    if (y > H * 0.32 && y < H * 0.62 && x > W * 0.12 && x < W * 0.88) continue;
    Snowflake(cr, x, y, r, rng.Range(0, 1), Hex(0xe8f2ff), r > 8 ? 1.6 : 1.1);
  }
  if (simple) {
    TextCentred(cr, "Frostpane", W / 2, H * 0.56, kSerif, 56, true, false);
    Colour(cr, Hex(0xffffff));
    cairo_fill(cr);
  } else {
    FrostText(cr, "Frostpane", W / 2, H * 0.56, 56);
  }
  TextCentred(cr, "a winter's eve", W / 2, H * 0.7, kSerif, 15, false, true);
  Colour(cr, Hex(0xf8e0a0));
  cairo_fill(cr);
  cairo_restore(cr);
  RoundRectPath(cr, 3, 3, W - 6, H - 6, 12);
  StrokeLine(cr, Hex(0xd8b048), 3);
  RoundRectPath(cr, 8, 8, W - 16, H - 16, 9);
  StrokeLine(cr, Hex(0x8898c8), 1);
}

void StarWindow(cairo_t* cr, const FrameInfo& f) {
  const double c = f.w / 2.0;
  // the blank around the star (opaque near-black), the star itself open
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  StarPath(cr, c, c + 4, c - 2, c * 0.44, 5, 0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  Colour(cr, Hex(0x101010));
  cairo_fill(cr);
  // gold rim
  StarPath(cr, c, c + 4, c - 2, c * 0.44, 5, 0);
  StarPath(cr, c, c + 4, c - 12, c * 0.44 - 6, 5, 0);
  FillPathRadial(cr, c - 30, c - 30, f.w, Hex(0xfff0a0), Hex(0x8a5a10));
  cairo_new_path(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  StarPath(cr, c, c + 4, c - 7, c * 0.44 - 3, 5, 0);
  StrokeLine(cr, Hex(0xfff8d0), 1);
}

}  // namespace

void Paint_morvane(cairo_t* cr, const FrameInfo& f) {
  // emblem: a four-paned window with a snowflake
  RoundRectPath(cr, 3, 3, 34, 34, 5);
  FillPathVertical(cr, Hex(0x2a4a90), Hex(0x0a1a40));
  cairo_new_path(cr);
  RoundRectPath(cr, 3, 3, 34, 34, 5);
  StrokeLine(cr, Hex(0xe0d0a0), 2.5);
  cairo_move_to(cr, 20, 4);
  cairo_line_to(cr, 20, 36);
  cairo_move_to(cr, 4, 20);
  cairo_line_to(cr, 36, 20);
  StrokeLine(cr, Hex(0xe0d0a0), 2);
  Snowflake(cr, 20, 20, 10, 0, Hex(0xffffff), 1.3);
  TextCentred(cr, "Frostpane", 79, 24, kSerif, 14, true, false);
  Colour(cr, Hex(0xe8f0ff));
  cairo_fill(cr);
  TextCentred(cr, "screen saver", 80, 35, kSerif, 9, false, true);
  Colour(cr, Hex(0xd8b860));
  cairo_fill(cr);
  (void)f;
}

void Paint_merry(cairo_t* cr, const FrameInfo& f) {
  // the largest size that fits the banner with room for the outline
  cairo_select_font_face(cr, kSerif, CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 40);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, "Merry Christmas", &ext);
  const double size = std::min(40.0 * (f.w - 14) / ext.width, 40.0 * (f.h - 12) / ext.height);
  GoldText(cr, "Merry Christmas", f.w / 2.0, f.h / 2.0 + size * 0.36, size, true);
}

void Paint_splash(cairo_t* cr, const FrameInfo& f) { TitleCard(cr, f, false); }
void Paint_spldth(cairo_t* cr, const FrameInfo& f) { TitleCard(cr, f, true); }
void Paint_trudth(cairo_t* cr, const FrameInfo& f) { StarWindow(cr, f); }
void Paint_trumsk(cairo_t* cr, const FrameInfo& f) { StarWindow(cr, f); }

}  // namespace fp::art
