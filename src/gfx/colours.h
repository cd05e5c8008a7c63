#pragma once
// Colour depth and palette adaptation: the display classification of the first conversion, the
// colour-table changes that keep masks exact, the one scene palette, and the dithering of
// pictures to the 16 colours of a 16-colour display.
#include <cstdint>

#include "platform/gdi/gdi.h"

namespace fp {

struct Engine;
struct GfxState;
struct Rgb16;

// The display's colours: the palette size of a palette device, else its number of colours; a
// negative answer gives 65535 and 0 gives 4095. 16 once the first conversion found ZVTSS_16COL.
int32_t DeviceColourCount(Engine& e, gdi::DC* dc);

// A logical palette (version 0x300) with one entry per colour-table entry, flags 0. Fails for a
// header without colours; no memory for the palette block records code 76.
bool CreateDIBPalette(Engine& e, const gdi::BITMAPINFO* info, gdi::Palette*& palette);

// Dithers a 4- or 8-bit picture (rows of the source stride, `height` rows, in stored order) to a
// 4-bit picture of outStride bytes per row by error diffusion onto `colours16` (the 16 colours
// in use, GfxState::Colours16). outColours receives the 16 entries of the result: 0 black, 1..15
// from colours16. An index past the source's colour table (srcColourCount entries) counts as
// black. False when the work arrays cannot be allocated.
bool Dither16(const Rgb16* colours16, int32_t width, int32_t height, const uint8_t* src,
              const gdi::RGBQUAD* srcColours, int32_t srcColourCount, int32_t srcBitCount,
              uint8_t* out, int32_t outStride, gdi::RGBQUAD* outColours);

// --- Steps of the conversion -----------------------------------------------------------------

// First conversion only: the display colours and the three switches.
void ClassifyDisplay(Engine& e, gdi::DC* dc);

// The changes to a working copy of a colour table of n entries: entry 0 black, the dark entries
// lifted for pictures with a mask, entry 12 of 16-colour pictures on a 16-colour display; and,
// until the scene palette exists, BlankColour, BackgroundColour and BorderColour.
void ChangeColourTable(Engine& e, gdi::RGBQUAD* table, int32_t n, bool wantMask, bool maskFromCopy);

// First conversion only: makes ScenePalette from the changed picture (or the 16 colours of the
// 16-colour mode); false when the conversion must fail (a code is recorded where there is one).
bool MakeScenePalette(Engine& e, gdi::DC* dc, const gdi::BITMAPINFO* changed);

// Whether a picture of n colours is dithered to 16 colours (by the display's classification).
bool ShouldDither(const GfxState& g, int32_t n);

}  // namespace fp
