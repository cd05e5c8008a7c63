/*
 * Finds the frames of a sprite set that would fail to load, without making any surface.
 * CheckSetFrames walks the frames as files or as resources, depending on ScreenFiles, and hands
 * each picture's bytes to PictureFault. An empty text from there means no fault; other texts
 * become FrameFault entries that carry the frame's number.
 */
#include "gfx/picture_check.h"

#include <cstdio>
#include <memory>
#include <new>

#include "app/engine.h"
#include "gfx/asset_directory.h"
#include "gfx/dib.h"
#include "gfx/dib_loading.h"
#include "gfx/frame_files.h"
#include "platform/resources.h"

namespace fp {

std::string PictureFault(Engine& e, const uint8_t* dib, std::size_t size) {
  DibLayout layout;
  const DibProblem problem = CheckDIB(dib, size, layout);
  if (problem != DibProblem::None) return DibProblemText(problem);
  if (!layout.rle) return std::string();  // uncompressed pixels of the full size cannot fail
  std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[layout.decodedBytes]);
  if (!out) return "no memory to decode the picture";
  // The decoder records its code; the engine's pending code is kept as it was.
  const int32_t pending = e.view.tb;
  // Cleared so that the code read after decoding belongs to this picture alone; the pending one is
  // put back before either return.
  e.view.tb = 0;
  const bool decoded = DecodeRLE(e, dib + layout.pixelOffset, layout.pixelBytes, out.get(),
                                 layout.decodedBytes, static_cast<int32_t>(layout.header.biCompression),
                                 layout.width, layout.stride, layout.height);
  const int32_t code = e.view.tb;
  e.view.tb = pending;
  if (decoded) return std::string();
  char text[80];
  std::snprintf(text, sizeof text, "Bitmap run-length data broken (RLE decompressor code %d)", code);
  return text;
}

std::vector<FrameFault> CheckSetFrames(Engine& e, const std::string& setName, int32_t frameCount) {
  std::vector<FrameFault> faults;
  if (e.app.ScreenFiles) {
    std::string name, path;
    FirstFrameFileName(e, name, setName);
    std::vector<uint8_t> packed;
    for (int32_t i = 0; i < frameCount; ++i) {
      if (i > 0) NextFrameFileName(name);
      const bool fits = FramePath(e, name, path);
      const char* why = nullptr;
      std::string text;
      if (!fits) {
        text = kFramePathTooLong;
      } else if (!ReadBitmapFile(path, packed, &why)) {
        text = why != nullptr ? why : "Bitmap file cannot be read";
      } else {
        text = PictureFault(e, packed.data(), packed.size());
      }
      if (!text.empty()) faults.push_back({path, text, i + 1});
      // Compares addresses, not text. The pointer starts as null for each frame, so an overlong
      // path does not end the loop and the following frames are still checked.
      if (why == kBitmapFileMissing) break;  // the later names are not there either
    }
    return faults;
  }
  int32_t firstId = 0, count = 0;
  // frameCount plays no part here, as the directory supplies the count. A set that is not found
  // gives a single fault with frame 0, since it concerns no particular frame.
  if (!FindAsset(setName.c_str(), firstId, count)) {
    faults.push_back({std::string(), "Unable to to get baseID for " + setName + ".", 0});
    return faults;
  }
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = firstId + i;
    ResourceData data;
    std::string text;
    if (!FindResource(ResourceType::Bitmap, id, data) || data.data == nullptr) {
      text = "Resource missing";
    } else {
      text = PictureFault(e, data.data, data.size);
    }
    if (!text.empty()) faults.push_back({"BMid = " + std::to_string(id), text, i + 1});
  }
  return faults;
}

}  // namespace fp
