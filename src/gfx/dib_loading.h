#pragma once
// Reading a picture from a built-in bitmap resource or from a bitmap file, and converting it.
#include <cstdint>
#include <string>
#include <vector>

namespace fp {

namespace gdi {
class DC;
class Bitmap;
}  // namespace gdi
struct Engine;
class Window;

// What ReadBitmapFile says of a file that is not there.
inline constexpr const char kBitmapFileMissing[] = "Bitmap file missing";

// Largest bitmap file read.
inline constexpr std::size_t kMaxBitmapFileBytes = std::size_t(160) << 20;

bool LoadDIBResource(Engine& e, Window* window, gdi::DC* dc, gdi::Bitmap*& image,
                     gdi::Bitmap*& mask, bool wantMask, int32_t id);
// A file that cannot be read, or a picture the conversion refuses for its header, records -78
// and leaves what is wrong in words in e.gfx.pictureFault, for the caller's report.
bool LoadDIBFile(Engine& e, Window* window, gdi::DC* dc, gdi::Bitmap*& image, gdi::Bitmap*& mask,
                 bool wantMask, const std::string& path);

// Reads a bitmap file into the packed form (the first 40 bytes of its information header, its
// colour table, its pixels from the file's pixel offset). A header this reader does not know is
// passed on as stored, for the conversion to refuse. False for a missing, unreadable or short
// file, a wrong signature, or a pixel offset inside the header or colour table or past the end;
// `why` (when given) then receives what is wrong, in words.
bool ReadBitmapFile(const std::string& path, std::vector<uint8_t>& packed,
                    const char** why = nullptr);

}  // namespace fp
