#include "gfx/get_ddb.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/engine.h"
#include "core/error_report.h"
#include "core/failure_points.h"
#include "gfx/colours.h"
#include "gfx/dib.h"
#include "gfx/picture_memory.h"
#include "platform/window/window.h"

namespace fp {

// The build time of this module, named in its reports.
static const char kBuildTime[] = __TIME__;

namespace {

// Allocation that answers nullptr instead of throwing.
std::unique_ptr<uint8_t[]> Allocate(std::size_t bytes) {
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes == 0 ? 1 : bytes]);
}

// Header with its colour table, as a local copy.
struct InfoCopy {
  gdi::BITMAPINFO info;
  void From(const DibLayout& layout, const uint8_t* dib) {
    info.bmiHeader = layout.header;
    std::memcpy(info.bmiColors, dib + 40, 4 * std::size_t(layout.colours));
  }
};

// What one conversion holds and gives back on every path.
struct Conversion {
  Window* window = nullptr;
  gdi::DC* windowDc = nullptr;
  gdi::DC* memory = nullptr;
  gdi::Bitmap* previousBitmap = nullptr;
  gdi::Palette* previousPalette = nullptr;
  bool paletteSelected = false;

  ~Conversion() {
    if (memory != nullptr) {
      if (paletteSelected) gdi::SelectPalette(memory, previousPalette, gdi::TRUE);
      if (previousBitmap != nullptr) gdi::SelectObject(memory, previousBitmap);
      gdi::DeleteDC(memory);
    }
    if (window != nullptr && windowDc != nullptr) window->ReleaseDC(windowDc);
  }
};

bool Fail(Engine& e, int32_t code) {
  Checktb(e, code);
  return false;
}

void Replace(gdi::Bitmap*& surface, gdi::Bitmap* made) {
  if (surface != nullptr) gdi::DeleteObject(surface);
  surface = made;
}

}  // namespace

bool MakeMask(GfxState& g, gdi::DC* dc, gdi::DC* pictureDc, gdi::Bitmap*& mask, int32_t width,
              int32_t height) {
  int32_t& countdown = g.maskFailureCountdown;
  if (countdown > 1) {
    --countdown;
  } else if (countdown == 1) {
    return false;
  }
  gdi::SetBkColor(pictureDc, gdi::RGB(0, 0, 0));
  gdi::DC* maskDc = gdi::CreateCompatibleDC(dc);
  if (maskDc == nullptr) return false;
  Replace(mask, gdi::CreateBitmap(width, height, 1, 1, nullptr));
  if (mask == nullptr) {
    gdi::DeleteDC(maskDc);
    return false;
  }
  gdi::Bitmap* previous = gdi::SelectObject(maskDc, mask);
  if (previous == nullptr) {
    gdi::DeleteDC(maskDc);
    return false;
  }
  const bool copied = gdi::BitBlt(maskDc, 0, 0, width, height, pictureDc, 0, 0, gdi::SRCCOPY) != 0;
  gdi::SelectObject(maskDc, previous);
  gdi::DeleteDC(maskDc);
  return copied;
}

bool MakeMaskFromDIB(Engine& e, gdi::DC* dc, const uint8_t* pixels, std::size_t pixelsSize,
                     const gdi::BITMAPINFO* info, gdi::Bitmap*& mask, int32_t width,
                     int32_t height) {
  gdi::DC* memory = gdi::CreateCompatibleDC(dc);
  if (memory == nullptr) return Fail(e, 31);
  gdi::Bitmap* temp = gdi::CreateCompatibleBitmap(dc, width, height);
  gdi::Bitmap* previous = temp != nullptr ? gdi::SelectObject(memory, temp) : nullptr;
  bool ok = previous != nullptr;
  if (!ok) {
    Checktb(e, 31);
  } else if (gdi::StretchDIBitsBounded(memory, 0, 0, width, height, 0, 0, width, height, pixels,
                                       pixelsSize, info, gdi::DIB_RGB_COLORS, gdi::SRCCOPY) == -1) {
    ok = Fail(e, 73);
  } else if (!MakeMask(e.gfx, dc, memory, mask, width, height)) {
    ok = Fail(e, 31);
  }
  if (previous != nullptr) gdi::SelectObject(memory, previous);
  gdi::DeleteDC(memory);
  if (temp != nullptr) gdi::DeleteObject(temp);
  return ok;
}

namespace {

// Makes the conversion use the window's own context when there is a window; false (reported)
// when the window has none.
bool UseWindowContext(Engine& e, Window* window, Conversion& conv, gdi::DC*& dc) {
  if (window == nullptr) return true;
  gdi::DC* own = window->GetDC();
  if (own == nullptr) {
    ReportApiFailure(e, "GetDC()", failure::kConversionContext, "GetDDB", kBuildTime);
    return false;
  }
  conv.window = window;
  conv.windowDc = own;
  window->SetPresentRects({});  // nothing is drawn on the window itself
  dc = own;
  return true;
}

// The header must describe a picture with a colour table that fits its block, in proportion to
// its data and within the memory of all pictures.
bool CheckPicture(Engine& e, const uint8_t* dib, std::size_t dibSize, bool wantMask,
                  DibLayout& layout) {
  const DibProblem problem = CheckDIB(dib, dibSize, layout);
  if (problem == DibProblem::TrueColour) {
    ReportApiFailure(e, "(Not actually API) Unsupported true colour image",
                     failure::kTrueColourPicture, "colours", kBuildTime);
    return false;
  }
  if (problem != DibProblem::None) {
    // A picture refused for its header is a fault of the file, named by the caller with its
    // path or resource id (-78), not a failure of the drawing system.
    e.gfx.pictureFault = DibProblemText(problem);
    return Fail(e, -78);
  }
  // A picture out of all proportion to its data, or one past the memory of all pictures, is
  // refused: the caller's report names it.
  if (!PictureInProportion(layout.width, layout.height, layout.pixelBytes) ||
      !PictureFits(PictureBytes(layout.width, layout.height, wantMask)))
    return Fail(e, 56);
  return true;
}

// The memory context with the scene palette, and the image surface selected into it.
bool MakeImageSurface(Engine& e, gdi::DC* dc, Conversion& conv, gdi::Bitmap*& image, int32_t width,
                      int32_t height) {
  const GfxState& g = e.gfx;
  conv.memory = gdi::CreateCompatibleDC(dc);
  if (conv.memory == nullptr) return Fail(e, 12);
  if (g.ScenePalette != nullptr) {
    conv.previousPalette = gdi::SelectPalette(conv.memory, g.ScenePalette, gdi::FALSE);
    conv.paletteSelected = conv.previousPalette != nullptr;
    gdi::RealizePalette(conv.memory);
  }
  Replace(image, gdi::CreateCompatibleBitmap(dc, width, height));
  if (image == nullptr) return Fail(e, 11);
  conv.previousBitmap = gdi::SelectObject(conv.memory, image);
  if (conv.previousBitmap == nullptr) return Fail(e, 11);
  return true;
}

// The pixels to draw and the header and colours that describe them; each step below may put
// its own in their place.
struct Pixels {
  const uint8_t* data = nullptr;
  std::size_t size = 0;
  gdi::BITMAPINFO* info = nullptr;
};

// Where the decoded pixels go: the kept buffer when they fit it, else `own` made for them.
uint8_t* DecodeTarget(GfxState& g, std::size_t bytes, std::unique_ptr<uint8_t[]>& own) {
  if (bytes > GfxState::kKeptDecodeBytes) {
    own = Allocate(bytes);
    return own.get();
  }
  if (!g.decodeBuffer) g.decodeBuffer = Allocate(GfxState::kKeptDecodeBytes);
  return g.decodeBuffer.get();
}

// Decodes run-length pixels (into the kept buffer, or into `decoded` when they do not fit it)
// and makes `work` describe them. A broken stream is recorded; what was decoded is still drawn.
bool DecodeRunLengths(Engine& e, const DibLayout& layout, InfoCopy& work,
                      std::unique_ptr<uint8_t[]>& decoded, Pixels& px) {
  uint8_t* target = DecodeTarget(e.gfx, layout.decodedBytes, decoded);
  if (target == nullptr) return Fail(e, 56);
  const RleResult decoding = DecodeRLE(px.data, px.size, target, layout.decodedBytes,
                                       static_cast<int32_t>(layout.header.biCompression),
                                       layout.width, layout.stride, layout.height);
  if (!decoding.ok()) Checktb(e, decoding.problem);
  work.info.bmiHeader.biCompression = gdi::BI_RGB;
  work.info.bmiHeader.biSizeImage = static_cast<gdi::DWORD>(layout.decodedBytes);
  px.data = target;
  px.size = layout.decodedBytes;
  return true;
}

// The mask from the copy of the original colours: black stays transparent, other blacks become
// grey.
bool MaskFromOriginalColours(Engine& e, gdi::DC* dc, const DibLayout& layout, InfoCopy& maskInfo,
                             const Pixels& px, gdi::Bitmap*& mask) {
  gdi::BITMAPINFOHEADER& mh = maskInfo.info.bmiHeader;
  mh.biCompression = gdi::BI_RGB;
  mh.biSizeImage = px.info->bmiHeader.biSizeImage;
  maskInfo.info.bmiColors[0] = gdi::RGBQUAD{0, 0, 0, 0};
  for (int32_t i = 1; i < layout.colours; ++i) {
    gdi::RGBQUAD& c = maskInfo.info.bmiColors[i];
    const bool black = c.rgbRed == 0 && c.rgbGreen == 0 && c.rgbBlue == 0;
    const bool nearBlack = c.rgbRed == 1 && c.rgbGreen == 1 && c.rgbBlue == 1;
    if (black || nearBlack) c = gdi::RGBQUAD{128, 128, 128, 0};
  }
  if (!MakeMaskFromDIB(e, dc, px.data, px.size, &maskInfo.info, mask, layout.width, layout.height))
    return Fail(e, 33);
  return true;
}

// Dithers the pixels to the 16 colours into `dithered`, described by `ditherInfo`.
bool DitherTo16Colours(Engine& e, const DibLayout& layout, InfoCopy& ditherInfo,
                       std::unique_ptr<uint8_t[]>& dithered, Pixels& px) {
  const int32_t stride4 = DIBStride(layout.width, 4);
  const std::size_t bytes = std::size_t(stride4) * std::size_t(layout.height);
  gdi::BITMAPINFOHEADER& dh = ditherInfo.info.bmiHeader;
  dh = px.info->bmiHeader;
  dh.biCompression = gdi::BI_RGB;
  dh.biBitCount = 4;
  dh.biClrUsed = 16;
  dh.biClrImportant = 16;
  dh.biSizeImage = static_cast<gdi::DWORD>(bytes);
  dithered = Allocate(bytes);
  if (!dithered) return Fail(e, 66);
  std::memset(dithered.get(), 0, bytes);
  Dither16(e.gfx.Colours16, layout.width, layout.height, px.data, px.info->bmiColors,
           layout.colours, layout.header.biBitCount, dithered.get(), stride4,
           ditherInfo.info.bmiColors);
  px.info = &ditherInfo.info;
  px.data = dithered.get();
  px.size = bytes;
  return true;
}

}  // namespace

bool GetDDB(Engine& e, Window* window, gdi::DC* dc, gdi::Bitmap*& image, const uint8_t* dib,
            std::size_t dibSize, gdi::Bitmap*& mask, bool wantMask) {
  Conversion conv;
  if (!UseWindowContext(e, window, conv, dc)) return false;
  // The display is classified on the first conversion of the process.
  GfxState& g = e.gfx;
  if (!g.classified) ClassifyDisplay(e, dc);

  DibLayout layout;
  if (!CheckPicture(e, dib, dibSize, wantMask, layout)) return false;
  const int32_t n = layout.colours;
  const int32_t width = layout.width;
  const int32_t height = layout.height;

  // On a sixteen-colour display the mask comes from a copy of the original colours.
  const bool maskFromCopy = g.SixteenColourDisplay && wantMask;
  InfoCopy maskInfo;
  if (maskFromCopy) maskInfo.From(layout, dib);

  // The working copy and its colour changes.
  InfoCopy work;
  work.From(layout, dib);
  ChangeColourTable(e, work.info.bmiColors, n, wantMask, maskFromCopy);

  // The first conversion makes the scene palette.
  if (!g.PaletteDone && !MakeScenePalette(e, dc, &work.info)) return false;

  if (!MakeImageSurface(e, dc, conv, image, width, height)) return false;

  // Run-length pixels are decoded here when they are dithered or masked from a copy.
  Pixels px{dib + layout.pixelOffset, layout.pixelBytes, &work.info};
  const bool dither = ShouldDither(e.gfx, n) && layout.header.biBitCount >= 4;
  const bool ownDecoder = e.app.osKind != OsKind::WindowsNT && e.app.osKind != OsKind::Windows95;
  std::unique_ptr<uint8_t[]> decoded;
  if (layout.rle && (dither || maskFromCopy || ownDecoder) &&
      !DecodeRunLengths(e, layout, work, decoded, px))
    return false;

  if (maskFromCopy && !MaskFromOriginalColours(e, dc, layout, maskInfo, px, mask)) return false;

  std::unique_ptr<uint8_t[]> dithered;
  InfoCopy ditherInfo;
  if (dither && !DitherTo16Colours(e, layout, ditherInfo, dithered, px)) return false;

  // Draw the picture one to one.
  if (gdi::StretchDIBitsBounded(conv.memory, 0, 0, width, height, 0, 0, width, height, px.data,
                                px.size, px.info, gdi::DIB_RGB_COLORS, gdi::SRCCOPY) == -1)
    return Fail(e, 71);

  // The mask from the drawn picture.
  if (wantMask && !maskFromCopy && !MakeMask(e.gfx, dc, conv.memory, mask, width, height))
    return Fail(e, 36);

  // The context and the copies are released by `conv` and the buffers.
  return true;
}

}  // namespace fp
