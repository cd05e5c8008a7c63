#pragma once
// The memory that loaded pictures (the surfaces and masks of sprite frames) may take, for the
// whole process: a few kilobytes of downloaded frames declaring huge pictures must not exhaust
// the machine. Past the bound a picture is refused and its loading fails with a report naming it.
#include <cstddef>
#include <cstdint>

namespace fp {

namespace gdi {
class Bitmap;
}

// All loaded pictures together.
inline constexpr int64_t kPictureMemoryLimit = int64_t(256) << 20;
// A picture may declare at most this many pixels per byte of its pixel data (the built-in ones
// have at most about 43), or this many pixels whatever its data.
inline constexpr int64_t kPixelsPerDataByte = 1024;
inline constexpr int64_t kPixelsWithoutData = int64_t(1) << 20;

// Bytes the loaded pictures take now.
int64_t PictureBytesInUse();
// Bytes a surface of the picture (and its mask) takes.
int64_t PictureBytes(int32_t width, int32_t height, bool withMask);
// Whether a picture of that many bytes fits beside those already loaded.
bool PictureFits(int64_t bytes);
// Whether a picture's declared size is in proportion to its pixel data.
bool PictureInProportion(int32_t width, int32_t height, std::size_t pixelBytes);
// The bytes a surface holds (0 for none).
int64_t SurfaceBytes(const gdi::Bitmap* surface);
// Moves the tally by delta (frames add what they hold when loaded and give it back when freed).
void CountPictureBytes(int64_t delta);

}  // namespace fp
