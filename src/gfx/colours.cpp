/*
 * Works out how many colours the display offers, adapts colour tables to it, builds the scene's
 * palette and reduces pictures to 16 colours by error diffusion. ClassifyDisplay stores its
 * findings in e.gfx, and ChangeColourTable, MakeScenePalette and ShouldDither branch on those
 * flags, so it has to run before them. ChangeColourTable sets the background colours only while
 * PaletteDone is false, and MakeScenePalette raises that flag, so the first table change must come
 * before the palette. Dither16 keeps no state between calls and works only from the tables it is
 * given.
 */
#include "gfx/colours.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "core/engine.h"
#include "core/error_report.h"
#include "gfx/dib.h"
#include "platform/backend.h"

namespace fp {

namespace {

// The first source that exists decides alone: when getEnv is set and returns null, the answer is
// false and neither the backend nor the process environment is asked.
bool EnvironmentHas(Engine& e, const char* name) {
  if (e.gfx.getEnv) return e.gfx.getEnv(name) != nullptr;
  if (e.backend != nullptr) return e.backend->HasEnvironmentVariable(name);
  return std::getenv(name) != nullptr;
}

}  // namespace

int32_t DeviceColourCount(Engine& e, gdi::DC* dc) {
  // Both flags are tested because ClassifyDisplay calls this before it sets either on the first
  // run. displayColours therefore keeps the device's own count even when 16 colours are forced,
  // while later calls answer 16.
  if (e.gfx.classified && e.gfx.force16Colours) return 16;
  int32_t n;
  if (gdi::GetDeviceCaps(dc, gdi::RASTERCAPS) & gdi::RC_PALETTE) {
    n = gdi::GetDeviceCaps(dc, gdi::SIZEPALETTE);
  } else {
    n = gdi::GetDeviceCaps(dc, gdi::NUMCOLORS);
  }
  // Both substitutes are above 256, so ChangeColourTable treats such a display as one with many
  // colours and uses a grey background.
  if (n < 0) return 65535;
  if (n == 0) return 4095;
  return n;
}

void ClassifyDisplay(Engine& e, gdi::DC* dc) {
  GfxState& g = e.gfx;
  g.displayColours = DeviceColourCount(e, dc);
  g.force16Colours = EnvironmentHas(e, "ZVTSS_16COL");
  g.SixteenColourDisplay = g.force16Colours || g.displayColours == 16;
  // ZVTSS_N16COL clears only the mode. SixteenColourDisplay stays set, so entry 12 is still
  // replaced in 16-colour tables although dithering and the 16-colour palette are off.
  g.SixteenColourMode = g.SixteenColourDisplay && !EnvironmentHas(e, "ZVTSS_N16COL");
  g.DitherSwitch = EnvironmentHas(e, "ZVTSS_16DITH");
  g.classified = true;
}

void ChangeColourTable(Engine& e, gdi::RGBQUAD* table, int32_t n, bool wantMask,
                       bool maskFromCopy) {
  GfxState& g = e.gfx;
  if (n <= 0) return;
  table[0] = gdi::RGBQUAD{0, 0, 0, 0};
  // The limit is 128 only for a 16-colour picture that ShouldDither leaves undithered in 16-colour
  // mode; elsewhere it is 16.
  int t = (g.SixteenColourMode && n == 16 && !g.DitherSwitch) ? 128 : 16;
  if (!g.PaletteDone) {
    // Uses t before it can be zeroed below, so the background gets its grey even for a picture
    // without a mask. With 65535 display colours and t at 16 it is RGB(16, 16, 16); with 256 or
    // fewer it is black.
    const int grey = g.displayColours > 256 ? t : 0;
    e.draw.BlankColour = gdi::RGB(grey, grey, grey);
    if (!e.draw.PlainBackground) {
      e.draw.BackgroundColour = gdi::RGB(grey, grey, grey);
      e.draw.BorderColour = gdi::RGB(grey, grey, grey);
    }
  }
  // A limit of 0 switches the lifting off, since no unsigned channel is below 0.
  if (!wantMask || maskFromCopy) t = 0;
  const uint8_t lift = static_cast<uint8_t>(t);
  for (int32_t i = 1; i < n; ++i) {
    gdi::RGBQUAD& c = table[i];
    // All three channels must be dark. With t at 16, (10, 5, 0) becomes (16, 16, 16), while (10,
    // 5, 20) stays as it is. Afterwards entry 0 is the only black left in the table.
    if (c.rgbRed < t && c.rgbGreen < t && c.rgbBlue < t) {
      c.rgbRed = c.rgbGreen = c.rgbBlue = lift;
    }
  }
  // RGBQUAD starts with blue, so this is a blue of 128. It follows the loop and so replaces
  // whatever the lifting left in entry 12.
  if (n == 16 && g.SixteenColourDisplay) table[12] = gdi::RGBQUAD{128, 0, 0, 0};
}

bool CreateDIBPalette(Engine& e, const gdi::BITMAPINFO* info, gdi::Palette*& palette) {
  palette = nullptr;
  if (info == nullptr) return false;
  int32_t n = DIBColourCount(info->bmiHeader);
  if (n <= 0) return false;
  // biClrUsed can claim more than 256 colours; only the first 256 entries are copied.
  if (n > 256) n = 256;
  std::unique_ptr<gdi::LOGPALETTE> block(new (std::nothrow) gdi::LOGPALETTE);
  if (!block) {
    Checktb(e, 76);
    return false;
  }
  block->palVersion = 0x300;
  block->palNumEntries = static_cast<gdi::WORD>(n);
  for (int32_t i = 0; i < n; ++i) {
    block->palPalEntry[i].peRed = info->bmiColors[i].rgbRed;
    block->palPalEntry[i].peGreen = info->bmiColors[i].rgbGreen;
    block->palPalEntry[i].peBlue = info->bmiColors[i].rgbBlue;
    block->palPalEntry[i].peFlags = 0;
  }
  palette = gdi::CreatePalette(block.get());
  return palette != nullptr;
}

// A false return leaves PaletteDone unset, so ChangeColourTable goes on setting the background
// colours. On success the palette stays in g.ScenePalette.
bool MakeScenePalette(Engine& e, gdi::DC* dc, const gdi::BITMAPINFO* changed) {
  GfxState& g = e.gfx;
  if (g.SixteenColourMode) {
    std::unique_ptr<gdi::LOGPALETTE> block(new (std::nothrow) gdi::LOGPALETTE);
    if (!block) return false;
    block->palVersion = 0x300;
    block->palNumEntries = 16;
    if (dc == nullptr) {
      Checktb(e, -1);
      return false;
    }
    gdi::UINT got;
    if (g.displayColours == 256) {
      got = gdi::GetSystemPaletteEntries(dc, 0, 8, block->palPalEntry);
      got += gdi::GetSystemPaletteEntries(dc, 247, 8, block->palPalEntry + 8);
    } else {
      got = gdi::GetSystemPaletteEntries(dc, 0, 16, block->palPalEntry);
    }
    // When the device reports no system entries, the colours already held in Colours16 make the
    // palette instead.
    if (got == 0) {
      for (int i = 0; i < 16; ++i) {
        block->palPalEntry[i] = gdi::PALETTEENTRY{static_cast<gdi::BYTE>(g.Colours16[i].red),
                                                  static_cast<gdi::BYTE>(g.Colours16[i].green),
                                                  static_cast<gdi::BYTE>(g.Colours16[i].blue), 0};
      }
    }
    g.ScenePalette = gdi::CreatePalette(block.get());
    if (g.ScenePalette == nullptr) return false;
    gdi::PALETTEENTRY back[16];
    // Colours16 is refilled from the finished palette so that the index Dither16 picks names the
    // same colour in both. If the entries cannot be read back, 16-colour mode is dropped, yet the
    // call still succeeds with the palette just made.
    if (gdi::GetPaletteEntries(g.ScenePalette, 0, 16, back) == 16) {
      for (int i = 0; i < 16; ++i)
        g.Colours16[i] = Rgb16{back[i].peRed, back[i].peGreen, back[i].peBlue};
    } else {
      g.SixteenColourMode = false;
    }
  } else {
    gdi::Palette* palette = nullptr;
    if (!CreateDIBPalette(e, changed, palette)) return false;
    g.ScenePalette = palette;
    // Selection has to come first, because RealizePalette acts on the palette currently selected
    // into the device context.
    gdi::SelectPalette(dc, g.ScenePalette, gdi::FALSE);
    gdi::RealizePalette(dc);
  }
  g.PaletteDone = true;
  return true;
}

// In 16-colour mode a 256-colour picture is dithered, a 2-colour one is not, and a 16-colour one
// only with DitherSwitch. Without that switch ChangeColourTable applies its limit of 128 to the
// 16-colour picture instead.
bool ShouldDither(const GfxState& g, int32_t n) {
  return g.SixteenColourMode && n != 2 && (n != 16 || g.DitherSwitch);
}

bool Dither16(const Rgb16* colours16, int32_t width, int32_t height, const uint8_t* src,
              const gdi::RGBQUAD* srcColours, int32_t srcColourCount, int32_t srcBitCount,
              uint8_t* out, int32_t outStride, gdi::RGBQUAD* outColours) {
  const Rgb16* palette = colours16;
  // The colour table is filled before the size and depth checks, so a false return leaves
  // outColours set and the pixels untouched.
  outColours[0] = gdi::RGBQUAD{0, 0, 0, 0};
  for (int i = 1; i < 16; ++i) {
    outColours[i] = gdi::RGBQUAD{static_cast<gdi::BYTE>(palette[i].blue),
                                 static_cast<gdi::BYTE>(palette[i].green),
                                 static_cast<gdi::BYTE>(palette[i].red), 0};
  }
  if (width <= 0 || height <= 0 || (srcBitCount != 4 && srcBitCount != 8)) return false;
  struct Triple {
    int r, g, b;
  };
  std::vector<Triple> next, rowRgb;
  std::vector<uint8_t> rowIndex;
  try {
    // One array serves two rows: while pixel i is handled, entries beyond i still hold errors from
    // the row above, and those up to i already collect errors for the row below.
    next.assign(std::size_t(width) + 1, Triple{0, 0, 0});
    rowRgb.resize(std::size_t(width));
    rowIndex.resize(std::size_t(width));
  } catch (...) {
    return false;
  }
  const int32_t srcStride = DIBStride(width, srcBitCount);
  auto clamp = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* s = src + std::size_t(y) * srcStride;
    for (int32_t i = 0; i < width; ++i) {
      // In 4-bit rows the high half of a byte is the left pixel, so even i takes the upper four
      // bits.
      const int index = srcBitCount == 8 ? s[i] : ((i & 1) ? (s[i >> 1] & 0x0F) : (s[i >> 1] >> 4));
      if (index < srcColourCount) {
        const gdi::RGBQUAD& c = srcColours[index];
        rowRgb[i] = Triple{c.rgbRed, c.rgbGreen, c.rgbBlue};
      } else {
        rowRgb[i] = Triple{0, 0, 0};
      }
    }
    Triple carry = next[0];
    for (int32_t i = 0; i < width; ++i) {
      const Triple p = rowRgb[i];
      Triple err{0, 0, 0};
      int chosen = 0;
      // Pure black maps to index 0, ignores the error carried to it and passes none on. Other
      // pixels search from entry 2 upwards, so index 0 in the result marks exactly the black
      // source pixels.
      if (!(p.r == 0 && p.g == 0 && p.b == 0)) {
        const int r = clamp(p.r + carry.r), g = clamp(p.g + carry.g), b = clamp(p.b + carry.b);
        // One more than the largest possible distance, 3 * 255 * 255 = 195075, so entry 2 is
        // accepted at first for channels of 0 to 255. The strict comparison keeps the lower index
        // on a tie.
        int best = 195076;
        chosen = 2;
        for (int k = 2; k < 16; ++k) {
          const int dr = r - palette[k].red, dg = g - palette[k].green, db = b - palette[k].blue;
          const int d = dr * dr + dg * dg + db * db;
          if (d < best) {
            best = d;
            chosen = k;
          }
        }
        err = Triple{r - palette[chosen].red, g - palette[chosen].green, b - palette[chosen].blue};
      }
      rowIndex[i] = static_cast<uint8_t>(chosen);
      // Split each channel: a right, b below-right, c below, d below-left.
      auto split = [](int v, int& a, int& b, int& c, int& d) {
        // The shares are about 7, 1, 5 and 3 sixteenths: an error of 16 gives a = 7, b = 1, c = 5,
        // d = 3. Taking b and d as remainders makes the four add up to v whatever the rounding, so
        // 100 splits into 43, 7, 31 and 19.
        const int h = v >> 1;
        const int r = v - h;
        a = (7 * h) >> 3;
        b = h - a;
        c = (5 * r) >> 3;
        d = r - c;
      };
      Triple a, b, c, d;
      split(err.r, a.r, b.r, c.r, d.r);
      split(err.g, a.g, b.g, c.g, d.g);
      split(err.b, a.b, b.b, c.b, d.b);
      if (i + 1 < width) {
        // The error from the row above is read out before b takes its slot for the row below. At
        // the right edge a and b are dropped.
        const Triple old = next[i + 1];
        carry = Triple{a.r + old.r, a.g + old.g, a.b + old.b};
        next[i + 1] = b;
      }
      if (i == 0) {
        // Assigned and not added, because the old next[0] was already used as the row's first
        // carry. Later entries hold the b of their left neighbour and must be added to.
        next[0] = c;
      } else {
        next[i].r += c.r;
        next[i].g += c.g;
        next[i].b += c.b;
        next[i - 1].r += d.r;
        next[i - 1].g += d.g;
        next[i - 1].b += d.b;
      }
    }
    uint8_t* o = out + std::size_t(y) * outStride;
    for (int32_t i = 0; i < width; i += 2) {
      const uint8_t hi = rowIndex[i];
      // An odd width leaves the low half of the last byte 0.
      const uint8_t lo = i + 1 < width ? rowIndex[i + 1] : 0;
      o[i >> 1] = static_cast<uint8_t>((hi << 4) | lo);
    }
  }
  return true;
}

}  // namespace fp
