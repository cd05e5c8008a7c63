// Fonts and text: faces found with fontconfig, rendered by FreeType without anti-aliasing, so
// that every glyph pixel is exactly the text colour.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <unistd.h>

#include "platform/gdi/code_page.h"
#include "platform/gdi/gdi_internal.h"

namespace fp::gdi {

// One cached character. A blank, or a character that failed to load, has no bits but still has an
// advance.
struct Glyph {
  bool loaded = false;
  int advance = 0;
  int left = 0;  // from the pen position to the first bitmap column
  int top = 0;   // from the baseline up to the first bitmap row
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> bits;  // one byte per pixel, 0 or 1
};

// Belongs to one Font, whose destructor releases both the FreeType face and this struct. The
// glyphs are indexed by the Windows-1252 byte and filled on first use by GlyphFor.
struct FontFace {
  FT_Face face = nullptr;
  Glyph glyphs[256];
  int defaultAdvance = 8;
};

namespace {

// The library lives for the whole process (faces of the stock font are released at exit, after
// the other translation units' statics may already be gone).
FT_Library Library() {
  // Set up on the first call; a failure is remembered as nullptr and not tried again.
  static FT_Library library = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return library;
}

bool Readable(const std::string& path) { return !path.empty() && access(path.c_str(), R_OK) == 0; }

// Finds a font file for a family and weight, first through fontconfig, then among fixed paths. The
// answer is cached even when it is empty, so a repeated request does not search again.
std::string MatchFile(const char* family, bool bold) {
  static std::map<std::pair<std::string, bool>, std::string> cache;
  auto key = std::make_pair(std::string(family), bold);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  std::string found;
  // fontconfig keeps its configuration for the process; it is released at exit so that leak
  // checkers see a clean end.
  static const bool initialised = [] {
    bool ok = FcInit() == FcTrue;
    if (ok) std::atexit(FcFini);
    return ok;
  }();
  if (initialised) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern != nullptr) {
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
      FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
      FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
      FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
      // Both substitutions must come before FcFontMatch, which expects a completed pattern. The
      // match is the closest font, so an unknown family usually gives a substitute rather than
      // nothing.
      FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      FcPattern* match = FcFontMatch(nullptr, pattern, &result);
      if (match != nullptr) {
        FcChar8* file = nullptr;
        // The string belongs to match, so it is copied into found before the pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
          found = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
      }
      FcPatternDestroy(pattern);
    }
  }
  // Covers both no match and a file that cannot be read. Names other than exactly "serif" and
  // "monospace" take the sans-serif files, so a named face can end up as one of these.
  if (!Readable(found)) {
    found.clear();
    std::string base = "/usr/share/fonts/truetype/";
    bool serif = std::string(family) == "serif";
    bool mono = std::string(family) == "monospace";
    const char* dejavu =
        mono    ? (bold ? "dejavu/DejaVuSansMono-Bold.ttf" : "dejavu/DejaVuSansMono.ttf")
        : serif ? (bold ? "dejavu/DejaVuSerif-Bold.ttf" : "dejavu/DejaVuSerif.ttf")
                : (bold ? "dejavu/DejaVuSans-Bold.ttf" : "dejavu/DejaVuSans.ttf");
    const char* liberation = mono    ? (bold ? "liberation/LiberationMono-Bold.ttf"
                                             : "liberation/LiberationMono-Regular.ttf")
                             : serif ? (bold ? "liberation/LiberationSerif-Bold.ttf"
                                             : "liberation/LiberationSerif-Regular.ttf")
                                     : (bold ? "liberation/LiberationSans-Bold.ttf"
                                             : "liberation/LiberationSans-Regular.ttf");
    // DejaVu is tried before Liberation; if neither is readable, found stays empty.
    for (const char* f : {dejavu, liberation}) {
      if (Readable(base + f)) {
        found = base + f;
        break;
      }
    }
  }
  cache[key] = found;
  return found;
}

// Rounds FreeType's 26.6 fixed point (64 units to a pixel) to the nearest pixel: 95 gives 1 and
// 100 gives 2.
int Round26(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

// Answers a reference into the face's cache, valid as long as the FontFace lives. The first
// request for a byte renders it; later ones return the stored copy.
const Glyph& GlyphFor(FontFace& f, unsigned char c) {
  Glyph& g = f.glyphs[c];
  if (g.loaded) return g;
  // Marked before the work, so a glyph that fails to load stays blank with the default advance and
  // is not retried on every draw.
  g.loaded = true;
  g.advance = f.defaultAdvance;
  if (f.face == nullptr) return g;
  FT_UInt index = FT_Get_Char_Index(f.face, Cp1252ToUnicode(c));
  if (FT_Load_Glyph(f.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
    return g;
  // FreeType reuses the slot for the next glyph loaded, so the measures and pixels are copied out.
  FT_GlyphSlot slot = f.face->glyph;
  g.advance = Round26(slot->advance.x);
  const FT_Bitmap& bm = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.rows = static_cast<int>(bm.rows);
  g.bits.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
  for (int y = 0; y < g.rows; ++y) {
    // Rows lie pitch bytes apart, which can include padding, so the step cannot be worked out from
    // the width.
    const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < g.width; ++x) {
      // In the one-bit format the leftmost pixel is the highest bit: x = 10 is byte 1, shifted
      // down by 5.
      bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1)
                                                    : row[x] >= 128;
      g.bits[static_cast<std::size_t>(y) * g.width + x] = on ? 1 : 0;
    }
  }
  return g;
}

// Fills the metrics of a font with no face (nothing could be found): text measures as blanks.
void NoFaceMetrics(TEXTMETRIC& tm, int height) {
  tm = TEXTMETRIC{};
  tm.tmHeight = height;
  tm.tmAscent = height * 4 / 5;
  // The remainder, so that ascent and descent add up to the height: 16 splits into 12 and 4.
  tm.tmDescent = height - tm.tmAscent;
  tm.tmAveCharWidth = std::max(1, height / 2);
  tm.tmMaxCharWidth = tm.tmAveCharWidth;
  tm.tmWeight = FW_NORMAL;
  tm.tmFirstChar = 32;
  tm.tmLastChar = 255;
  tm.tmDefaultChar = '?';
  tm.tmBreakChar = ' ';
}

// Opens the face for the request; answers false when no face file exists or FreeType fails.
bool OpenFace(Font& font, int height, int weight, DWORD pitchAndFamily, const char* faceName) {
  DWORD family = pitchAndFamily & 0xF0;
  const char* familyName = family == FF_ROMAN    ? "serif"
                           : family == FF_MODERN ? "monospace"
                                                 : "sans-serif";
  // Fixed pitch decides the family when none is given; a stated family wins over it.
  if ((pitchAndFamily & 0x03) == FIXED_PITCH && family == FF_DONTCARE) familyName = "monospace";
  bool bold = weight >= 600;
  std::string path;
  if (faceName != nullptr && faceName[0] != '\0') path = MatchFile(faceName, bold);
  // The generic family is tried when no name was given or the name led to no file.
  if (path.empty()) path = MatchFile(familyName, bold);
  if (path.empty() || Library() == nullptr) return false;
  FT_Face face = nullptr;
  if (FT_New_Face(Library(), path.c_str(), 0, &face) != 0 || face == nullptr) return false;
  // The sizes requested below are arbitrary, which needs a scalable face. From here on, each
  // failure must release the face, as the font does not own it yet.
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    return false;
  }
  if (height == 0) height = 16;
  TEXTMETRIC& tm = ObjectAccess::Metrics(font);
  tm = TEXTMETRIC{};
  int cell = 0;
  if (height > 0) {
    // Positive: the cell height, ascender plus descender.
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_CELL;
    // The request is in 26.6 units, so a height of 16 is passed as 1024.
    request.height = static_cast<FT_Long>(height) << 6;
    if (FT_Request_Size(face, &request) != 0) {
      FT_Done_Face(face);
      return false;
    }
    cell = height;
  } else {
    // A negative height sets the em size, so -12 asks for 12 pixels per em; the cell height then
    // follows from the face's own metrics.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(-height)) != 0) {
      FT_Done_Face(face);
      return false;
    }
  }
  const FT_Size_Metrics& m = face->size->metrics;
  int ascent = Round26(m.ascender);
  // FreeType gives the descender as negative below the baseline, hence the sign change.
  int descent = Round26(-m.descender);
  if (cell == 0) cell = ascent + descent;
  // Rounding can make ascent plus descent differ from the requested cell. Limiting the ascent and
  // taking the descent as the rest keeps their sum equal to tmHeight.
  ascent = std::clamp(ascent, 0, cell);
  tm.tmHeight = cell;
  tm.tmAscent = ascent;
  tm.tmDescent = cell - ascent;
  tm.tmInternalLeading = std::max(0, cell - static_cast<int>(m.y_ppem));
  // The part of the face's line spacing that goes beyond its ascent and descent.
  tm.tmExternalLeading =
      std::max(0, Round26(m.height) - (Round26(m.ascender) + Round26(-m.descender)));
  tm.tmWeight = bold ? FW_BOLD : FW_NORMAL;
  tm.tmFirstChar = 32;
  tm.tmLastChar = 255;
  tm.tmDefaultChar = '?';
  tm.tmBreakChar = ' ';
  tm.tmPitchAndFamily = static_cast<BYTE>((pitchAndFamily & 0xF0) | 0x06);  // variable, TrueType
  FontFace* ff = new FontFace();
  ff->face = face;
  // The font now owns the face and its cache, and no failure exit follows.
  ObjectAccess::Face(font) = ff;
  ObjectAccess::Path(font) = path;
  // The width of 'x' serves as the average width and as the advance of characters that later fail
  // to load. The size must be set before this, as the glyph is rendered at the current size.
  const Glyph& x = GlyphFor(*ff, 'x');
  ff->defaultAdvance = x.advance;
  tm.tmAveCharWidth = x.advance;
  tm.tmMaxCharWidth = std::max(1, Round26(m.max_advance));
  return true;
}

}  // namespace

// Starts with usable metrics and no face, so that a font for which no file is found can still be
// measured.
Font::Font() : GdiObject(ObjectKind::Font) { NoFaceMetrics(m_metrics, 16); }

Font::~Font() {
  if (m_face != nullptr) {
    if (m_face->face != nullptr) FT_Done_Face(m_face->face);
    delete m_face;
  }
}

Font* MakeSystemFont() {
  Font* f = new Font();
  // The result is not checked: with no font file, the object is still returned and has no face.
  // CreateFontA answers nullptr in that case.
  OpenFace(*f, 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, nullptr);
  return f;
}

HFONT CreateFontA(int height, int /*width*/, int /*escapement*/, int /*orientation*/, int weight,
                  DWORD /*italic*/, DWORD /*underline*/, DWORD /*strikeOut*/, DWORD /*charSet*/,
                  DWORD /*outPrecision*/, DWORD /*clipPrecision*/, DWORD /*quality*/,
                  DWORD pitchAndFamily, const char* faceName) {
  // Asked before the height test, so a call with a height out of range is counted too.
  if (DefaultDevice().Faults().ShouldFail(FaultKind::FontCreate)) return nullptr;
  if (height < -4096 || height > 4096) return nullptr;
  Font* f = new Font();
  if (!OpenFace(*f, height, weight, pitchAndFamily, faceName)) {
    delete f;
    return nullptr;
  }
  return f;
}

namespace {

// Adds up the same advances that TextOutA moves by, so the measured width matches the drawn text.
// Without a face, each byte counts as the average width.
int TextWidth(Font& font, const char* text, int length) {
  int w = 0;
  FontFace* f = font.Face();
  for (int i = 0; i < length; ++i) {
    // char may be signed; without the cast, bytes from 128 up could become negative glyph indexes.
    unsigned char c = static_cast<unsigned char>(text[i]);
    w += f != nullptr ? GlyphFor(*f, c).advance : font.Metrics().tmAveCharWidth;
  }
  return w;
}

}  // namespace

BOOL GetTextExtentPointA(HDC dc, const char* text, int length, SIZE* size) {
  // Null text is accepted with length 0 and measures as width 0 with the font's full height.
  if (dc == nullptr || size == nullptr || length < 0 || (text == nullptr && length > 0))
    return FALSE;
  Font* font = dc->SelectedFont();
  if (font == nullptr) return FALSE;
  size->cx = TextWidth(*font, text, length);
  size->cy = font->Metrics().tmHeight;
  return TRUE;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRIC* metrics) {
  if (dc == nullptr || metrics == nullptr || dc->SelectedFont() == nullptr) return FALSE;
  // Asked after the argument tests, so calls rejected above are not counted.
  if (dc->GetDevice().Faults().ShouldFail(FaultKind::TextMetrics)) return FALSE;
  *metrics = dc->SelectedFont()->Metrics();
  return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, const char* text, int length) {
  if (dc == nullptr || length < 0 || (text == nullptr && length > 0)) return FALSE;
  Bitmap* target = dc->SelectedBitmap();
  Font* font = dc->SelectedFont();
  if (target == nullptr || font == nullptr) return FALSE;
  const TEXTMETRIC& tm = font->Metrics();
  constexpr int kLimit = 1 << 29;
  // Tested before the origin and alignment are applied, so that the sums start from bounded
  // values. Such text is skipped, but the call still succeeds.
  if (std::abs(x) > kLimit || std::abs(y) > kLimit || length > (1 << 20)) return TRUE;
  x = DeviceX(*dc, x);
  y = DeviceY(*dc, y);
  int width = TextWidth(*font, text, length);
  UINT align = dc->TextAlign();
  // TA_CENTER (6) contains the bit of TA_RIGHT (2), so it is compared as a whole and tested first.
  if ((align & TA_CENTER) == TA_CENTER) {
    x -= width / 2;
  } else if (align & TA_RIGHT) {
    x -= width;
  }
  // TA_BASELINE (24) likewise contains TA_BOTTOM (8). After this step y is the top of the text
  // cell.
  if ((align & TA_BASELINE) == TA_BASELINE) {
    y -= tm.tmAscent;
  } else if (align & TA_BOTTOM) {
    y -= tm.tmHeight;
  }
  // The background goes down before any glyph, as filling it later would erase the ink.
  if (dc->BkMode() == OPAQUE && width > 0) {
    Pixel bk = dc->DrawValue(dc->BkColor());
    RECT cell{x, y, x + width, y + tm.tmHeight};
    ForEachClipped(*dc, *target, cell, [&](const RECT& r) {
      for (int yy = r.top; yy < r.bottom; ++yy)
        for (int xx = r.left; xx < r.right; ++xx) target->Set(xx, yy, bk);
    });
  }
  FontFace* face = font->Face();
  // Without a face the background above is still painted, but no characters are drawn.
  if (face == nullptr) return TRUE;
  Pixel ink = dc->DrawValue(dc->TextColor());
  int penX = x;
  int baseline = y + tm.tmAscent;
  for (int i = 0; i < length; ++i) {
    const Glyph& g = GlyphFor(*face, static_cast<unsigned char>(text[i]));
    // The bitmap is placed relative to pen and baseline: with the baseline at 50 and top = 9, its
    // first row is 41. It may reach outside the cell.
    int gx = penX + g.left, gy = baseline - g.top;
    if (g.width > 0 && g.rows > 0) {
      RECT box{gx, gy, gx + g.width, gy + g.rows};
      ForEachClipped(*dc, *target, box, [&](const RECT& r) {
        for (int yy = r.top; yy < r.bottom; ++yy) {
          // r is the clipped part of box, so subtracting gy and gx finds the matching glyph pixel
          // even when the first rows or columns are cut off.
          const std::uint8_t* row = g.bits.data() + static_cast<std::size_t>(yy - gy) * g.width;
          for (int xx = r.left; xx < r.right; ++xx)
            if (row[xx - gx]) target->Set(xx, yy, ink);
        }
      });
    }
    // Blank glyphs skip the drawing but still move the pen.
    penX += g.advance;
  }
  return TRUE;
}

}  // namespace fp::gdi
