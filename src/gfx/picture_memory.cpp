/*
 * Keeps one atomic tally of the bytes held by loaded pictures and answers whether a further
 * picture fits the limits.
 */
#include "gfx/picture_memory.h"

#include <atomic>

#include "platform/gdi/gdi.h"

namespace fp {

namespace {
std::atomic<int64_t> g_pictureBytes{0};
}  // namespace

int64_t PictureBytesInUse() { return g_pictureBytes.load(); }

int64_t PictureBytes(int32_t width, int32_t height, bool withMask) {
  const int64_t w = width > 0 ? width : 0, h = height > 0 ? height : 0;
  int64_t bytes = w * h * 4;
  // Mask rows are padded to 32 bits: a width of 33 takes 8 bytes per row.
  if (withMask) bytes += (w + 31) / 32 * 4 * h;
  return bytes;
}

// Nothing is reserved here; the tally moves only through CountPictureBytes.
bool PictureFits(int64_t bytes) { return PictureBytesInUse() + bytes <= kPictureMemoryLimit; }

bool PictureInProportion(int32_t width, int32_t height, std::size_t pixelBytes) {
  const int64_t pixels = int64_t(width > 0 ? width : 0) * int64_t(height > 0 ? height : 0);
  // For example, 2048 x 1024 pixels need at least 2048 data bytes.
  return pixels <= kPixelsWithoutData || pixels / kPixelsPerDataByte <= int64_t(pixelBytes);
}

int64_t SurfaceBytes(const gdi::Bitmap* surface) {
  return surface != nullptr ? static_cast<int64_t>(surface->ByteSize()) : 0;
}

void CountPictureBytes(int64_t delta) { g_pictureBytes += delta; }

}  // namespace fp
