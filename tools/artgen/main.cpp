// artgen --out DIR [--sheet FILE] [--jobs N] [--fresh-palette] [--palette-table FILE]
// Paints every sprite set in true colour, quantises the 8-bit sets to the shared palette
// (palette_table.h; with --fresh-palette one built anew from all the art) and writes
// DIR/<set>/<set><n>.bmp, DIR/wav/*.wav and, last, DIR/manifest.txt ("<set> <firstId> <frames>
// <bpp>" per line, directory order). --palette-table FILE writes the entries of the palette used,
// as palette_table.h holds them.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bmp.h"
#include "catalogue.h"
#include "image.h"
#include "outputs.h"
#include "palette_table.h"

namespace fp::art {
namespace {

// Ordered-dither thresholds for the fade patterns.
constexpr int kBayer8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};
// Each share is the number of white cells out of 64. Every threshold from 0 to 63 stands once in
// kBayer8, so "threshold < share" holds for exactly that many cells: level 0 gives 62 white cells,
// level 9 gives 2.
constexpr int kFadeShares[10] = {62, 60, 56, 48, 40, 32, 24, 16, 8, 2};

// The standard sixteen colours, for the fade patterns' table.
constexpr uint32_t kVga16[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                 0x008080, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                                 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// level indexes kFadeShares unchecked, so it must lie in 0 to 9. As the thresholds stay the same,
// the white cells of one level are a subset of those of the level before, and a fade loses cells
// without moving the others.
IndexedImage FadePattern(int level) {
  IndexedImage img;
  img.w = img.h = 8;
  img.bpp = 4;
  img.table.assign(kVga16, kVga16 + 16);
  img.idx.resize(64);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) img.idx[y * 8 + x] = kBayer8[y][x] < kFadeShares[level] ? 15 : 0;
  return img;
}

// One pixel for each entry, so index i lies at column i % 16, row i / 16, and the bitmap uses the
// whole colour table.
IndexedImage PaletteSwatch(const Palette& pal) {
  IndexedImage img;
  img.w = img.h = 16;
  img.bpp = 8;
  img.table.assign(pal.begin(), pal.end());
  img.idx.resize(256);
  for (int i = 0; i < 256; ++i) img.idx[i] = uint8_t(i);
  return img;
}

// Each call has a surface and a context of its own, which lets ParallelFor run several at once as
// long as the painters share no changing state. A new ARGB32 surface starts fully transparent, so
// whatever the painter leaves alone ends as index 0.
TrueImage PaintFrame(const SetDef& s, int frame) {
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.w, s.h);
  cairo_t* cr = cairo_create(surf);
  FrameInfo f{s.w, s.h, frame, s.frames};
  s.paint(cr, f);
  cairo_destroy(cr);
  TrueImage img = FromSurface(surf);
  cairo_surface_destroy(surf);
  return img;
}

// Runs fn(0) to fn(n - 1) on jobs threads, in no fixed order. It returns after the joins, so fn
// may capture the caller's locals by reference, but each call must write to a place of its own.
// With jobs below 1 nothing would run.
template <typename Fn>
void ParallelFor(int n, int jobs, Fn fn) {
  std::atomic<int> next{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < jobs; ++t)
    pool.emplace_back([&] {
      // The atomic increment hands each index to one thread. Idle threads take the next one, so
      // long jobs do not hold up a share fixed beforehand.
      for (int i = next++; i < n; i = next++) fn(i);
    });
  for (auto& t : pool) t.join();
}

// A stream that failed to open ignores the write and stays failed, so a missing directory also
// comes back as false.
bool WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(f);
}

// The palette as the body of palette_table.h: eight entries a line.
bool WritePaletteTable(const std::string& path, const Palette& pal) {
  std::string text;
  char entry[16];
  for (int i = 0; i < 256; ++i) {
    std::snprintf(entry, sizeof entry, "0x%06X,", unsigned(pal[i]));
    // Entries 0, 8, 16 and so on open a line with the indent, and entries 7, 15, 23 and so on
    // close it.
    text += (i % 8 == 0 ? "    " : " ") + std::string(entry) + (i % 8 == 7 ? "\n" : "");
  }
  std::ofstream f(path, std::ios::trunc);
  f << text;
  return bool(f);
}

// Goes through painting, palette, quantising and writing in that order, since each stage needs the
// whole result of the one before. Returns 0 on success, 1 when an output could not be written and
// 2 for a wrong command line.
int Run(int argc, char** argv) {
  std::string outDir, sheet, paletteTable;
  bool freshPalette = false;
  int jobs = 2;
  std::vector<std::string> only;  // sheet of just these sets
  int crop[4] = {0, 0, 0, 0};     // x y w h of the sheet to keep (for looking at one part)
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      outDir = argv[++i];
    } else if (!std::strcmp(argv[i], "--sheet") && i + 1 < argc) {
      sheet = argv[++i];
    } else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) {
      only.push_back(argv[++i]);
    } else if (!std::strcmp(argv[i], "--crop") && i + 4 < argc) {
      // The i + 4 < argc test above guarantees the four values. Text that is no number becomes 0,
      // and a width or height of 0 turns cropping off.
      for (int k = 0; k < 4; ++k) crop[k] = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--jobs") && i + 1 < argc) {
      // At least one thread, or ParallelFor would leave the pictures unpainted.
      jobs = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--fresh-palette")) {
      freshPalette = true;
    } else if (!std::strcmp(argv[i], "--palette-table") && i + 1 < argc) {
      paletteTable = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: artgen [--out DIR] [--sheet FILE.png [--crop X Y W H] [--only SET]...] "
                   "[--jobs N] [--fresh-palette] [--palette-table FILE]\n");
      return 2;
    }
  }
  if (outDir.empty() && sheet.empty() && paletteTable.empty()) {
    std::fprintf(stderr, "artgen: nothing to do (give --out and/or --sheet)\n");
    return 2;
  }

  const auto sets = Catalogue();
  struct Job {
    int set, frame;
  };
  std::vector<Job> paintJobs;
  for (int s = 0; s < int(sets.size()); ++s)
    if (sets[s].kind == Kind::Picture)
      for (int f = 0; f < sets[s].frames; ++f) paintJobs.push_back({s, f});
  // Biggest pictures first so the threads finish together.
  std::stable_sort(paintJobs.begin(), paintJobs.end(), [&](const Job& a, const Job& b) {
    return sets[a.set].w * sets[a.set].h > sets[b.set].w * sets[b.set].h;
  });

  // Sized in full before the threads start: each job then assigns to its own element and no vector
  // grows, so no lock is needed.
  std::vector<std::vector<TrueImage>> painted(sets.size());
  for (size_t s = 0; s < sets.size(); ++s) painted[s].resize(sets[s].frames);
  ParallelFor(int(paintJobs.size()), jobs, [&](int i) {
    const Job& j = paintJobs[i];
    painted[j.set][j.frame] = PaintFrame(sets[j.set], j.frame);
  });

  // The shared palette: the settled table, or one built from every 8-bit picture, small
  // sprites weighted up so their few colours are not drowned by the backdrop.
  Palette palette;
  // The copy takes the whole of kFixedPalette unchecked, so that table must have exactly as many
  // entries as Palette, 256.
  std::copy(std::begin(kFixedPalette), std::end(kFixedPalette), palette.begin());
  if (freshPalette) {
    std::vector<const TrueImage*> eight;
    std::vector<double> weights;
    for (size_t s = 0; s < sets.size(); ++s) {
      if (sets[s].kind != Kind::Picture || sets[s].bpp != 8) continue;
      // Weight per pixel falls with the root of the set's total area. A single 800 x 600 frame has
      // 480000 pixels and a 20 x 20 one 400, a ratio of 1200; after weighting their pull is about
      // 693 to 20, or 35 to 1.
      double area = double(sets[s].w) * sets[s].h * sets[s].frames;
      for (const TrueImage& img : painted[s]) {
        // Pointers into painted, which must not be resized until the palette is built. The weight
        // is pushed once for each frame to keep both lists in step.
        eight.push_back(&img);
        weights.push_back(1.0 / std::sqrt(area));
      }
    }
    palette = BuildSharedPalette(eight, weights);
  }
  if (!paletteTable.empty() && !WritePaletteTable(paletteTable, palette)) {
    std::fprintf(stderr, "artgen: could not write %s\n", paletteTable.c_str());
    return 1;
  }
  const SharedPalette shared(palette);

  std::vector<PaintedSet> result(sets.size());
  for (size_t s = 0; s < sets.size(); ++s) {
    result[s].def = &sets[s];
    result[s].frames.resize(sets[s].frames);
  }
  ParallelFor(int(paintJobs.size()), jobs, [&](int i) {
    const Job& j = paintJobs[i];
    const TrueImage& img = painted[j.set][j.frame];
    // Any depth other than 8 gets a 16-colour table of its own and does not touch the shared
    // palette.
    result[j.set].frames[j.frame] =
        sets[j.set].bpp == 8 ? QuantiseShared(img, shared, !PaintedFlat(sets[j.set].name))
                             : Quantise16(img);
  });
  for (size_t s = 0; s < sets.size(); ++s) {
    // These kinds have no paint jobs, so their frames are filled here. A palette set needs at
    // least one frame, and a fade set may have no more than the ten levels of kFadeShares.
    if (sets[s].kind == Kind::Palette) result[s].frames[0] = PaletteSwatch(shared.Colours());
    if (sets[s].kind == Kind::FadePattern)
      for (int f = 0; f < sets[s].frames; ++f) result[s].frames[f] = FadePattern(f);
  }

  if (!outDir.empty()) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(outDir) / "wav", ec);
    // The old manifest goes first and the new one comes last, so a run that fails in between
    // leaves no manifest beside half-written bitmaps.
    fs::remove(fs::path(outDir) / "manifest.txt", ec);
    // Shared by the writer threads, which can only turn it false, so their order does not matter.
    std::atomic<bool> ok{true};
    ParallelFor(int(sets.size()), jobs, [&](int s) {
      fs::path dir = fs::path(outDir) / std::string(sets[s].name);
      std::error_code e;
      fs::create_directories(dir, e);
      for (int f = 0; f < sets[s].frames; ++f) {
        // File numbers count from 1: frame 0 of "tree" is tree1.bmp.
        std::string file = std::string(sets[s].name) + std::to_string(f + 1) + ".bmp";
        if (!WriteFile(dir / file, BitmapFile(result[s].frames[f], sets[s].rle))) ok = false;
      }
    });
    if (!WriteSounds((fs::path(outDir) / "wav").string())) ok = false;
    if (!ok) {
      std::fprintf(stderr, "artgen: could not write into %s\n", outDir.c_str());
      return 1;
    }
    std::string manifest;
    for (const SetDef& s : sets)
      manifest += std::string(s.name) + " " + std::to_string(s.firstId) + " " +
                  std::to_string(s.frames) + " " + std::to_string(s.bpp) + "\n";
    // Written under another name and then renamed, so that manifest.txt does not appear before its
    // text is written.
    fs::path tmp = fs::path(outDir) / "manifest.txt.tmp";
    if (!WriteFile(tmp, std::vector<uint8_t>(manifest.begin(), manifest.end()))) return 1;
    fs::rename(tmp, fs::path(outDir) / "manifest.txt", ec);
    if (ec) return 1;
  }
  if (!sheet.empty() && !WriteSheet(sheet, result, only)) {
    std::fprintf(stderr, "artgen: could not write the sheet %s\n", sheet.c_str());
    return 1;
  }
  if (!sheet.empty() && crop[2] > 0 && crop[3] > 0) {
    cairo_surface_t* full = cairo_image_surface_create_from_png(sheet.c_str());
    cairo_surface_t* part = cairo_image_surface_create(CAIRO_FORMAT_RGB24, crop[2], crop[3]);
    cairo_t* cr = cairo_create(part);
    // The negative offset brings the chosen corner to the origin: with --crop 100 50, sheet pixel
    // (100, 50) lands on (0, 0). Parts beyond the sheet stay black. The result replaces the sheet
    // file itself.
    cairo_set_source_surface(cr, full, -crop[0], -crop[1]);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(part, sheet.c_str());
    cairo_surface_destroy(part);
    cairo_surface_destroy(full);
  }
  return 0;
}

}  // namespace
}  // namespace fp::art

int main(int argc, char** argv) { return fp::art::Run(argc, argv); }
