/*
 * Fetches a packed bitmap from a built-in resource or a file and hands it to GetDDB for
 * conversion. Resource data is passed on as it lies, while ReadBitmapFile first strips the 14-byte
 * file header and, for the headers it knows, closes up any gaps so that a 40-byte header, colour
 * table and pixels follow each other. Failures before the conversion are recorded with Checktb,
 * and file failures also leave a text in e.gfx.pictureFault.
 */
#include "gfx/dib_loading.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "core/engine.h"
#include "core/error_report.h"
#include "gfx/dib.h"
#include "gfx/get_ddb.h"
#include "platform/files/file_io.h"
#include "platform/resources.h"

namespace fp {

namespace {

// Builds the value from single bytes, lowest first, so neither the host's byte order nor the
// alignment of p matters.
uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

}  // namespace

// A resource that is not found records 29 and one found without data records 7; in both cases
// image and mask are left as they were.
bool LoadDIBResource(Engine& e, Window* window, gdi::DC* dc, gdi::Bitmap*& image,
                     gdi::Bitmap*& mask, bool wantMask, int32_t id) {
  ResourceData data;
  if (!FindResource(ResourceType::Bitmap, id, data)) {
    Checktb(e, 29);
    return false;
  }
  if (data.data == nullptr) {
    Checktb(e, 7);
    return false;
  }
  return GetDDB(e, window, dc, image, data.data, data.size, mask, wantMask);
}

bool ReadBitmapFile(const std::string& path, std::vector<uint8_t>& packed, const char** why) {
  packed.clear();
  const char* unused = nullptr;
  // Binding the reference to a local when the caller gave no pointer lets every later step set a
  // reason without a null test. It is cleared first, so success leaves null.
  const char*& reason = why != nullptr ? *why : unused;
  reason = nullptr;
  auto refuse = [&](const char* text) {
    reason = text;
    return false;
  };
  // Only a regular file, checked on the opened descriptor (a FIFO is refused, never waited on).
  FileOpenResult opened;
  std::string openReason;
  std::FILE* f = OpenRegularFileStream(path, opened, openReason);
  if (f == nullptr) {
    switch (opened) {
      case FileOpenResult::Missing:
        return refuse(kBitmapFileMissing);
      case FileOpenResult::NotRegular:
        return refuse("Bitmap file not a regular file");
      default:
        return refuse("Bitmap file cannot be opened");
    }
  }
  struct stat st;
  // The size is taken from the open stream, not from the path, so it belongs to the file that is
  // read.
  if (::fstat(::fileno(f), &st) != 0) {
    std::fclose(f);
    return refuse("Bitmap file cannot be opened");
  }
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  // Checked before memory is requested; the lower bound also keeps size - 14 from wrapping around.
  if (size < 14 || size > kMaxBitmapFileBytes) {
    std::fclose(f);
    return refuse(size < 14 ? "Bitmap file shorter than its file header"
                            : "Bitmap file larger than 160 MiB");
  }
  uint8_t fileHeader[14];
  bool ok = std::fread(fileHeader, 1, 14, f) == 14 && fileHeader[0] == 'B' && fileHeader[1] == 'M';
  if (!ok) reason = "not a bitmap file (no \"BM\" signature)";
  std::vector<uint8_t> block;
  if (ok) {
    try {
      // An allocation failure is caught here so that control still reaches the fclose below.
      block.resize(size - 14);
    } catch (...) {
      ok = false;
      reason = "no memory for the bitmap file";
    }
  }
  // A file of exactly 14 bytes has nothing more to read and ends as an empty packed block with a
  // true result.
  if (ok && !block.empty()) {
    ok = std::fread(block.data(), 1, block.size(), f) == block.size();
    if (!ok) reason = "Bitmap file cut short while it was read";
  }
  std::fclose(f);
  if (!ok) return false;

  // The pixels are taken from the file's pixel offset, behind the first 40 bytes of a 40-, 108-
  // or 124-byte header and the colour table.
  if (block.size() >= 40) {
    const uint32_t headerSize = Get32(&block[0]);
    const uint16_t bits = Get16(&block[14]);
    const uint32_t clrUsed = Get32(&block[32]);
    const bool known = headerSize == 40 || headerSize == 108 || headerSize == 124;
    const bool indexed = bits == 1 || bits == 4 || bits == 8;
    // Limiting clrUsed by the bit count keeps the table to 256 entries or fewer. A header that
    // fails these tests is handed on unchanged at the end.
    if (known && indexed && clrUsed <= (1u << bits)) {
      const uint64_t colours = clrUsed != 0 ? clrUsed : (1u << bits);
      const uint64_t tableStart = headerSize;  // in the block
      const uint64_t tableEnd = tableStart + 4 * colours;
      const uint64_t offset = Get32(&fileHeader[10]);  // from the file's start
      // With a 40-byte header and 16 colours the table ends at 104 in the block, so the smallest
      // valid offset is 118. Together with the next test this keeps tableEnd <= pixelStart <=
      // block.size(), which the copies below depend on.
      if (offset < 14 + tableEnd)
        return refuse("Bitmap pixel offset inside the header or colour table");
      if (offset > size) return refuse("Bitmap pixel offset past the end of the file");
      const std::size_t pixelStart = static_cast<std::size_t>(offset - 14);
      // The block is already in packed form, so it is moved without copying.
      if (headerSize == 40 && pixelStart == tableEnd) {
        packed = std::move(block);
        return true;
      }
      packed.reserve(40 + 4 * colours + (block.size() - pixelStart));
      packed.insert(packed.end(), block.begin(), block.begin() + 40);
      // The size field must match the shortened header. From a 124-byte header the last 84 bytes
      // are dropped, as are bytes between the table and the pixels.
      packed[0] = 40;
      packed[1] = packed[2] = packed[3] = 0;
      packed.insert(packed.end(), block.begin() + long(tableStart), block.begin() + long(tableEnd));
      packed.insert(packed.end(), block.begin() + long(pixelStart), block.end());
      return true;
    }
  }
  packed = std::move(block);
  return true;
}

bool LoadDIBFile(Engine& e, Window* window, gdi::DC* dc, gdi::Bitmap*& image, gdi::Bitmap*& mask,
                 bool wantMask, const std::string& path) {
  std::vector<uint8_t> packed;
  const char* why = nullptr;
  if (!ReadBitmapFile(path, packed, &why)) {
    // Only read failures are given a text here; the result of the conversion is returned as GetDDB
    // reports it.
    e.gfx.pictureFault = why != nullptr ? why : "";
    Checktb(e, -78);
    return false;
  }
  return GetDDB(e, window, dc, image, packed.data(), packed.size(), mask, wantMask);
}

}  // namespace fp
