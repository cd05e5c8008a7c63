#pragma once
// Names of the numbered frame files of a sprite set in the discrete-file mode, relative to the
// images folder: <set>/<set>1.bmp, <set>/<set>2.bmp, ... (or <set>/<set>01.bmp, ...).
#include <cstdint>
#include <string>

namespace fp {

// Full paths are composed in a buffer of this size (with the terminator).
inline constexpr std::size_t kFramePathSize = 100;
// What the loader says of a frame path that does not fit.
inline constexpr const char kFramePathTooLong[] = "Bitmap file path longer than 99 characters";

// <set>/<set>1.bmp if that file is accessible below the images folder (ImagesFolder, ending in
// a slash), else <set>/<set>01.bmp.
void FirstFrameFileName(const std::string& imagesFolder, std::string& name,
                        const std::string& setName);
// Adds one to the decimal number right before the first "." of the file part of the name.
void NextFrameFileName(std::string& name);
// Whether a set name can be part of a path (it holds no NUL character).
bool SetNameFitsPath(const std::string& setName);
// Number of consecutive frame files that exist, from the first; never more than the entries of
// the set's folder, and 0 for a name that cannot be part of a path.
int32_t CountFrameFiles(const std::string& imagesFolder, const std::string& setName);

// The images folder followed by the name; false when the path does not fit the buffer.
bool FramePath(const std::string& imagesFolder, const std::string& name, std::string& path);
// Whether a file of that path exists (a file-status query succeeds).
bool FrameFileExists(const std::string& path);

}  // namespace fp
