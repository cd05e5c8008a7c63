// PNG output of pictures (tests, the headless renderer).
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/files/file_io.h"
#include "platform/gdi/gdi.h"

namespace fp::gdi {

namespace {

// libpng's failures come back to SavePng, which names the file and the reason; nothing is
// printed here.
[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

}  // namespace

bool SavePng(const Bitmap& bitmap, const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  if (!bitmap.Valid()) return fail(path + ": no picture to write");
  FileWriter file;
  if (!file.Open(path)) return fail(file.Error());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (png == nullptr) return fail(path + ": out of memory");
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return fail(path + ": out of memory");
  }
  const int w = bitmap.Width(), h = bitmap.Height();
  std::vector<png_byte> row(static_cast<std::size_t>(w) * 3);
  // libpng reports errors by jumping back here; nothing with a destructor is created between
  // here and the end of the writing.
  if (setjmp(png_jmpbuf(png))) {
    const int reason = errno;  // libpng stops here when a write of the stream failed
    png_destroy_write_struct(&png, &info);
    file.Abandon();
    return fail(path + ": " +
                (reason != 0 ? SystemReason(reason) : "the picture could not be encoded"));
  }
  errno = 0;
  png_init_io(png, file.Stream());
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Pixel p = bitmap.Get(x, y);
      if (bitmap.IsMono()) p = p ? 0xFFFFFF : 0;
      row[x * 3] = static_cast<png_byte>(p >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (!file.Commit()) return fail(file.Error());
  return true;
}

}  // namespace fp::gdi
