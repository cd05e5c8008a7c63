#pragma once
// The conversion of a packed device-independent bitmap into a display surface and, when asked,
// a monochrome transparency mask (set where the image is black).
#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi.h"

namespace fp {

struct Engine;
struct GfxState;
class Window;

// Converts the packed bitmap `dib` (40-byte header, colour table, pixels; `dibSize` bytes) into
// `image` (compatible with the device context) and, with wantMask, `mask`. With a window all
// device work uses the window's own context, got for the call and released at its end; without
// one, dc. The caller owns the surfaces from the moment they are made, also on failure. Problem
// codes are recorded with Checktb (the caller reports); a missing window context, a picture
// without colour table and a header that does not fit its block are reported here at once.
bool GetDDB(Engine& e, Window* window, gdi::DC* dc, gdi::Bitmap*& image, const uint8_t* dib,
            std::size_t dibSize, gdi::Bitmap*& mask, bool wantMask);

// Makes a mask from the picture selected into pictureDc (applies the mask-failure countdown).
bool MakeMask(GfxState& g, gdi::DC* dc, gdi::DC* pictureDc, gdi::Bitmap*& mask, int32_t width,
              int32_t height);

// Draws the pixels into a temporary surface and makes the mask from it (failure codes 73 and 31).
bool MakeMaskFromDIB(Engine& e, gdi::DC* dc, const uint8_t* pixels, std::size_t pixelsSize,
                     const gdi::BITMAPINFO* info, gdi::Bitmap*& mask, int32_t width,
                     int32_t height);

}  // namespace fp
