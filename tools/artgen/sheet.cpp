// The contact sheet: a composed view of the room, the layout table, then
// every set's frames in a labelled strip.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "draw.h"
#include "layout.h"
#include "outputs.h"

namespace fp::art {
namespace {

// Draws finished frames back from their indexes and colour tables, so the sheet shows the
// quantised result and not the original painting. WriteSheet first measures each set's strip and
// flows the strips into lines, because the height of the surface must be known before it is
// created. It then paints the room, the window by day, the layout table and the strips. Frames
// reach the sheet through Blit, which wraps each one in a temporary surface. When set names are
// given in only, the strips of those sets are all that is drawn.
constexpr int kSheetW = 1800;

// An indexed frame as a Cairo surface; index 0 is transparent.
cairo_surface_t* ToSurface(const IndexedImage& img) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.w, img.h);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < img.h; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < img.w; ++x) {
      uint8_t k = img.idx[size_t(y) * img.w + x];
      // Index 0 becomes transparent whatever colour its table entry has. The other pixels are
      // fully opaque, so their colours need no premultiplying.
      row[x] = k == 0 ? 0 : 0xFF000000u | img.table[k];
    }
  }
  // Cairo has to be told that the pixels were changed behind its back before the surface is used
  // as a source.
  cairo_surface_mark_dirty(s);
  return s;
}

void Checker(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  Colour(cr, Hex(0x6a7078));
  cairo_paint(cr);
  Colour(cr, Hex(0x7c838c));
  // Odd rows start 8 further right: yy = 8 gives (1 % 2) * 8 = 8. The squares collect in one path
  // for a single fill, and the clip trims those that stick out.
  for (int yy = 0; yy < h; yy += 8)
    for (int xx = ((yy / 8) % 2) * 8; xx < w; xx += 16) cairo_rectangle(cr, x + xx, y + yy, 8, 8);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Blit(cairo_t* cr, const IndexedImage& img, double x, double y, double scale) {
  cairo_surface_t* s = ToSurface(img);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, s, 0, 0);
  // The filter belongs to the current source pattern, so it is set after the source. Nearest keeps
  // pixels as hard squares when enlarged.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

// y is the baseline of the text, not its top. Font, size and colour stay set on the context
// afterwards.
void Label(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb c) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  Colour(cr, c);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

// A frame to draw, found by set name and a frame number counted from 0. The tables are drawn in
// order, so later entries cover earlier ones.
struct Placement {
  const char* set;
  int frame;
  int x, y;  // scene coordinates
};

}  // namespace

bool WriteSheet(const std::string& path, const std::vector<PaintedSet>& sets,
                const std::vector<std::string>& only) {
  // Points into sets, and is filled from all of them even when only is given.
  std::map<std::string, const PaintedSet*> byName;
  for (const PaintedSet& p : sets) byName[std::string(p.def->name)] = &p;

  // Measure the strips first.
  struct Block {
    const PaintedSet* set;
    double scale;
    int cellW, cellH, perRow, rows;
  };
  std::vector<Block> blocks;
  for (const PaintedSet& p : sets) {
    if (!only.empty() &&
        std::find(only.begin(), only.end(), std::string(p.def->name)) == only.end())
      continue;
    int w = p.def->w, h = p.def->h;
    // Small sprites are enlarged: up to 24 pixels on the longer side three times, up to 64 twice.
    // The next line overrides this with half size for very wide pictures and for large ones with
    // more than four frames.
    double scale = std::max(w, h) <= 24 ? 3 : std::max(w, h) <= 64 ? 2 : 1;
    if (w >= 600 || (p.def->frames > 4 && w * h > 60000)) scale = 0.5;
    int cellW = int(w * scale) + 6, cellH = int(h * scale) + 6;
    int perRow = std::max(1, (kSheetW - 20) / cellW);
    perRow = std::min(perRow, p.def->frames);
    // Rounds up: 10 frames at 4 in a row need (10 + 3) / 4 = 3 rows. A set must have at least one
    // frame, otherwise perRow is 0 here.
    int rows = (p.def->frames + perRow - 1) / perRow;
    blocks.push_back({&p, scale, cellW, cellH, perRow, rows});
  }
  // Flow the blocks: several small sets share a line.
  struct Pos {
    double x, y;
  };
  std::vector<Pos> pos(blocks.size());
  // The room view fills y 10 to 610, so the strips start below it.
  const double top = only.empty() ? 640 : 10;
  double x = 10, y = top, lineH = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    // At least 215 wide, to leave room for the label above a narrow strip.
    double bw = std::max(blocks[i].perRow * blocks[i].cellW, 215);
    double bh = 18 + blocks[i].rows * blocks[i].cellH + 10;
    // A block already at the left margin stays there even if it is too wide, since moving on would
    // just add an empty line.
    if (x + bw > kSheetW - 10 && x > 10) {
      x = 10;
      y += lineH;
      lineH = 0;
    }
    pos[i] = {x, y};
    x += bw + 14;
    lineH = std::max(lineH, bh);
  }
  const int sheetH = int(y + lineH + 10);

  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSheetW, sheetH);
  cairo_t* cr = cairo_create(surf);
  Colour(cr, Hex(0x202428));
  cairo_paint(cr);

  // The composed room.
  using namespace layout;
  const int wx = kWindow.x, wy = kWindow.y;
  // Ordered from back to front: sky, hills and figures come before the window frame winbcka, and
  // the curtains and furniture after it. The view through the window is placed relative to wx, wy;
  // robins, for one, lands at y 60 + 236 - 24 = 272.
  const Placement scene[] = {
      {"rooma", 0, 0, 0},
      {"skydrk", 0, wx, wy},
      {"twinkc", 3, wx, wy},
      {"moon", 0, wx + 220, wy + 20},
      {"mountl", 0, wx, wy + 50},
      {"mountr", 0, wx + 140, wy + 52},
      {"chatsnw", 0, wx + 170, wy + 70},
      {"winbckc", 0, wx, wy + kWindowViewY},
      {"church", 6, wx + 30, wy + 90},
      {"rudolf", 2, wx + 90, wy + 30},
      {"bigsled", 0, wx + 138, wy + 28},
      {"wences", 2, wx + 150, wy + 170},
      {"knight", 3, wx + 120, wy + 180},
      {"robins", 0, wx + 60, wy + kSillY - 24},
      {"toplsnw", 0, wx, wy},
      {"toprsnw", 0, wx + 220, wy},
      {"winbcka", 0, wx, wy},
      {"hl", 0, kCurtainLeft.x, kCurtainLeft.y},
      {"hr", 0, kCurtainRight.x, kCurtainRight.y},
      {"hollyt", 0, wx - 10, wy - 30},
      {"tree", 0, kTree.x, kTree.y},
      {"twink", 2, kTree.x, kTree.y},
      {"bauble", 0, kTree.x + 96, kTree.y + 250},
      {"ballyq", 0, kTree.x + 60, kTree.y + 200},
      {"bally", 1, kTree.x + 140, kTree.y + 170},
      {"star", 4, kTreeStar.x, kTreeStar.y},
      {"fire", 1, kHearth.x, kHearth.y + 10},
      {"wreath", 0, kWreath.x + 5, kWreath.y + 5},
      {"clock", 0, kMantelClock.x, kMantelClock.y},
      {"candle", 3, 610, kMantelTopY - 60},
      {"candle", 7, 760, kMantelTopY - 60},
      {"pcarda", 0, 728, kMantelTopY - 56},
      {"sock", 0, 640, kMantelTopY + 12},
      {"sock", 0, 700, kMantelTopY + 12},
      {"inseat", 0, kArmchair.x, kArmchair.y},
      {"bantax", 0, kAlarmClock.x, kAlarmClock.y},
      {"pwrapa", 0, 120, 500},
      {"pwrapb", 0, 180, 492},
      {"pmist", 0, 420, kCeilingY},
      {"merry", 0, 270, 8},
  };
  if (only.empty()) Checker(cr, 10, 10, 800, 600);
  for (const Placement& p : scene) {
    if (!only.empty()) break;
    auto it = byName.find(p.set);
    // A set missing from the catalogue or a frame it does not have is skipped, leaving the rest of
    // the room intact.
    if (it == byName.end() || p.frame >= int(it->second->frames.size())) continue;
    cairo_save(cr);
    if (std::string(p.set) == "clock") {
      // the analogue clock shows its picture only under the hands (ten past ten)
      const double cx = 10 + p.x + kClockCentre, cy = 10 + p.y + kClockCentre;
      const double hands[2][2] = {{-2.1, 14}, {0.55, 21}};  // angle, length
      // The path is not part of the state that cairo_restore brings back, so both turned
      // rectangles survive it and form one clip afterwards.
      for (const auto& h : hands) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, h[0]);
        cairo_rectangle(cr, -1.5, -h[1], 3, h[1] + 2);
        cairo_restore(cr);
      }
      cairo_clip(cr);
    }
    if (std::string(p.set) == "bantax") {
      // the digital clock shows its picture only under the digit strokes ("10:10")
      const double x0 = 10 + p.x + 12, y0 = 10 + p.y + 9;
      const char* segs[4] = {"bc", "abcdef", "bc", "abcdef"};
      for (int d = 0; d < 4; ++d) {
        // Digits are 11 apart, with 4 more from the third on to make room for the colon: they
        // start at 0, 11, 26 and 37, and the colon dots stand at 22.5.
        const double dx = x0 + d * 11 + (d >= 2 ? 4 : 0);
        for (const char* c = segs[d]; *c; ++c) {
          switch (*c) {
            case 'a':
              cairo_rectangle(cr, dx, y0, 8, 2);
              break;
            case 'b':
              cairo_rectangle(cr, dx + 6, y0, 2, 8);
              break;
            case 'c':
              cairo_rectangle(cr, dx + 6, y0 + 8, 2, 8);
              break;
            case 'd':
              cairo_rectangle(cr, dx, y0 + 14, 8, 2);
              break;
            case 'e':
              cairo_rectangle(cr, dx, y0 + 8, 2, 8);
              break;
            case 'f':
              cairo_rectangle(cr, dx, y0, 2, 8);
              break;
          }
        }
      }
      cairo_rectangle(cr, x0 + 22.5, y0 + 4, 2, 2);
      cairo_rectangle(cr, x0 + 22.5, y0 + 10, 2, 2);
      cairo_clip(cr);
    }
    // The sheet's margin of 10 is added to the scene coordinates. The restore that follows also
    // lifts a clip set for a clock, which would otherwise cut off the pictures after it.
    Blit(cr, it->second->frames[p.frame], 10 + p.x, 10 + p.y, 1);
    cairo_restore(cr);
  }
  // The window by day, beside the room.
  const Placement day[] = {
      {"sky", 0, 0, 0},
      {"sunfull", 0, 40, 30},
      {"mountl", 0, 0, 50},
      {"mountr", 0, 140, 52},
      {"chateau", 0, 170, 70},
      {"winbckb", 0, 0, kWindowViewY},
      {"church", 0, 30, 90},
      {"surf", 4, 70, 178},
      {"focks", 0, 200, 200},
      {"sfb", 0, 0, 200},
      {"robins", 8, 200, kSillY - 24},
      {"topfl", 0, 14, 14},
      {"topfrsw", 0, 136, 14},
      {"winbcka", 0, 0, 0},
  };
  // Corner of the day view on the sheet. The day table counts its x and y from the window's
  // corner, not from the scene's.
  const double dayX = 1180, dayY = 330;
  if (only.empty()) {
    Label(cr, "The window by day", dayX, dayY - 8, 13, Hex(0xf0e0c0));
    for (const Placement& p : day) {
      auto it = byName.find(p.set);
      if (it == byName.end()) continue;
      cairo_save(cr);
      // Cuts each picture to the window opening, as the landscape pieces may reach past it.
      cairo_rectangle(cr, dayX, dayY, kWindow.w, kWindow.h);
      cairo_clip(cr);
      Blit(cr, it->second->frames[p.frame], dayX + p.x, dayY + p.y, 1);
      cairo_restore(cr);
    }
  }

  // The layout table beside it.
  char buf[160];
  if (only.empty()) {
    Label(cr, "Room layout (scene coordinates, layout.h)", 830, 30, 16, Hex(0xf0e0c0));
    double ly = 56;
    // Writes one line of the table and moves ly down by 18. The twelve entries of kAll put the two
    // closing lines at y 272 and 290; two more entries would push them onto the day view's heading
    // at 322.
    auto rect = [&](const char* n, Rect r) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "%-16s x %d-%d  y %d-%d  (%d x %d)", n, r.x, r.Right(), r.y,
                    r.Bottom(), r.w, r.h);
      Label(cr, buf, 830, ly, 13, Hex(0xd0d8e0));
      ly += 18;
    };
    for (const Named& n : kAll) rect(n.name, n.rect);
    std::snprintf(
        buf, sizeof buf,
        "ceiling y %d   picture rail y %d   mantel top y %d   floor y %d (back) %d (front)",
        kCeilingY, kPictureRailY, kMantelTopY, kFloorBackY, kFloorFrontY);
    Label(cr, buf, 830, ly, 13, Hex(0xd0d8e0));
    ly += 18;
    std::snprintf(buf, sizeof buf, "window band: view (winbckb/c) at y +%d, sill at y +%d",
                  kWindowViewY, kSillY);
    Label(cr, buf, 830, ly, 13, Hex(0xd0d8e0));
    // Outlines of the layout rectangles on the composed room.
    cairo_set_line_width(cr, 1);
    for (const Named& n : kAll) {
      // The half pixel centres a line of width 1 on whole pixels, and the size less 1 keeps it
      // inside the rectangle: the window, x 270 and 300 wide, is outlined from 280.5 to 579.5.
      cairo_rectangle(cr, 10 + n.rect.x + 0.5, 10 + n.rect.y + 0.5, n.rect.w - 1, n.rect.h - 1);
    }
    // The outlines are stroked together, so the faint yellow does not build up where they cross.
    Colour(cr, Hex(0xffff00), 0.35);
    cairo_stroke(cr);
  }

  // Every set.
  for (size_t i = 0; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    const SetDef& d = *b.set->def;
    // " U" marks a set whose bitmaps are written without rle.
    std::snprintf(buf, sizeof buf, "%s  #%d  %d fr  %d-bit%s  %dx%d", std::string(d.name).c_str(),
                  d.firstId, d.frames, d.bpp, d.rle ? "" : " U", d.w, d.h);
    Label(cr, buf, pos[i].x, pos[i].y + 12, 11, Hex(0xf0e0c0));
    for (int f = 0; f < d.frames; ++f) {
      // Frames fill the strip row by row: with four in a row, frame 5 goes to column 1, row 1.
      double fx = pos[i].x + (f % b.perRow) * b.cellW;
      double fy = pos[i].y + 18 + (f / b.perRow) * b.cellH;
      Checker(cr, fx, fy, d.w * b.scale, d.h * b.scale);
      Blit(cr, b.set->frames[f], fx, fy, b.scale);
    }
  }
  cairo_destroy(cr);
  // The status of the PNG write decides the result, and it has to be taken before the surface is
  // destroyed.
  cairo_status_t st = cairo_surface_write_to_png(surf, path.c_str());
  cairo_surface_destroy(surf);
  return st == CAIRO_STATUS_SUCCESS;
}

}  // namespace fp::art
