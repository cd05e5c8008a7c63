/*
 * Reads a whole animated PNG into memory and walks its chunks once, refusing the file at the first
 * broken rule. An fcTL opens a frame, IDAT or fdAT chunks collect its compressed bytes, and the
 * next fcTL or IEND closes it. Closing inflates and unfilters the bytes with Decode, draws them on
 * a canvas shared by all frames, stores a copy as the frame's picture and then applies the dispose
 * operation for the next frame. The caller passes a fresh Apng, since frames are appended and an
 * empty list is how the first frame is recognised.
 */
#pragma once
// A strict reader of animated PNG files for the clip tests: every chunk's CRC, the chunk order
// (IHDR first, acTL and the first fcTL before IDAT, IEND last), sequence numbers without gaps,
// frame counts, rectangles inside the canvas, the first frame covering it; each frame's
// picture composed the way a browser shows it (dispose and blend operations applied).
// Handles 8-bit RGB and RGBA without interlacing, which is what the engine writes.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fp::testing {

struct ApngFrame {
  uint32_t width = 0, height = 0, x = 0, y = 0;
  uint16_t delayNum = 0, delayDen = 0;
  uint8_t dispose = 0, blend = 0;
  // Sum of the frame's IDAT or fdAT payloads as stored in the file; the four sequence bytes at the
  // start of each fdAT are not counted.
  std::size_t compressedBytes = 0;
  std::vector<uint32_t> picture;  // the whole canvas after this frame, 0x00RRGGBB
};

// declaredFrames is what acTL promises, while frames holds what was really decoded. ReadApng
// succeeds only when the two counts agree. After a failure the struct may be partly filled.
struct Apng {
  uint32_t width = 0, height = 0;
  uint32_t declaredFrames = 0, plays = 0;
  std::vector<ApngFrame> frames;
};

namespace apng_detail {

inline uint32_t Be32(const uint8_t* p) {
  // Each byte is widened to uint32_t before the shift; a plain uint8_t would become a signed int,
  // and a top byte of 0x80 or more would not fit it after a shift by 24.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
inline uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Picks whichever of left, up and upper left is nearest to a + b - c; ties go to a first, then b.
// With a=10, b=20, c=15 the estimate is 15, the distances are 5, 5 and 0, and c is returned.
inline int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Inflates and unfilters one frame's data; false on any fault.
inline bool Decode(const std::vector<uint8_t>& z, uint32_t w, uint32_t h, int channels,
                   std::vector<uint8_t>& out, std::string& error) {
  const std::size_t rowBytes = static_cast<std::size_t>(w) * channels;
  // Each inflated row has one filter byte in front. A 3 x 2 RGB frame has 9 bytes a row, so raw
  // takes 20 bytes and the unfiltered output 18.
  std::vector<uint8_t> raw((rowBytes + 1) * h);
  uLongf size = static_cast<uLongf>(raw.size());
  // size goes in as the room available and comes back as the bytes written. Data that is too long
  // makes uncompress fail, and data that is too short is caught by the size comparison.
  if (uncompress(raw.data(), &size, z.data(), static_cast<uLong>(z.size())) != Z_OK ||
      size != raw.size()) {
    error = "frame data does not inflate to exactly its rows";
    return false;
  }
  out.assign(rowBytes * h, 0);
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t filter = raw[y * (rowBytes + 1)];
    const uint8_t* in = &raw[y * (rowBytes + 1) + 1];
    uint8_t* row = &out[y * rowBytes];
    const uint8_t* up = y > 0 ? &out[(y - 1) * rowBytes] : nullptr;
    if (filter > 4) {
      error = "bad filter type";
      return false;
    }
    for (std::size_t i = 0; i < rowBytes; ++i) {
      // The neighbours come from out, which is already unfiltered, so rows and bytes must be
      // handled in increasing order. Left means the same channel of the previous pixel, hence the
      // step of channels bytes; neighbours outside the frame count as 0.
      const int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
      const int b = up != nullptr ? up[i] : 0;
      const int c =
          (up != nullptr && i >= static_cast<std::size_t>(channels)) ? up[i - channels] : 0;
      int pred = 0;
      switch (filter) {
        case 1:
          pred = a;
          break;
        case 2:
          pred = b;
          break;
        case 3:
          pred = (a + b) / 2;
          break;
        case 4:
          pred = Paeth(a, b, c);
          break;
        default:
          break;
      }
      // The sum wraps modulo 256, as PNG filtering requires: 200 + 100 gives 44. The prediction
      // itself is worked out in int, so the average of 200 and 101 is 150 without wrapping.
      row[i] = static_cast<uint8_t>(in[i] + pred);
    }
  }
  return true;
}

}  // namespace apng_detail

inline bool ReadApng(const std::string& path, Apng& apng, std::string& error) {
  using namespace apng_detail;
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened leaves d empty and is reported as having no PNG signature.
  std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (d.size() < 8 || !std::equal(kSig, kSig + 8, d.begin()))
    return (error = "no PNG signature", false);
  std::size_t at = 8;
  int channels = 0;
  // One counter serves both fcTL and fdAT, in file order. With one fdAT per later frame the
  // numbers run fcTL 0, fcTL 1, fdAT 2, fcTL 3, fdAT 4; IDAT carries none.
  uint32_t nextSequence = 0;
  bool sawIdat = false, sawIend = false, sawActl = false;
  bool frameOpen = false;  // an fcTL whose data is being collected
  ApngFrame current;
  std::vector<uint8_t> data;
  std::vector<uint32_t> canvas;
  // Closes the frame being collected, if there is one; without an open frame it succeeds and does
  // nothing, which is the case at the first fcTL. On failure error is set, and the caller only
  // passes the false on.
  auto finishFrame = [&]() {
    if (!frameOpen) return true;
    frameOpen = false;
    if (data.empty()) return (error = "a frame without data", false);
    std::vector<uint8_t> pixels;
    if (!Decode(data, current.width, current.height, channels, pixels, error)) return false;
    current.compressedBytes = data.size();
    // Saved before drawing, because dispose 2 has to bring back the canvas as it was before this
    // frame.
    std::vector<uint32_t> before = canvas;
    for (uint32_t y = 0; y < current.height; ++y) {
      for (uint32_t x = 0; x < current.width; ++x) {
        const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * current.width + x) * channels];
        const uint32_t rgb = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        const uint8_t alpha = channels == 4 ? p[3] : 255;
        uint32_t& dst =
            canvas[static_cast<std::size_t>(current.y + y) * apng.width + current.x + x];
        // Blend 0 replaces the pixel whatever its alpha. Blend 1 replaces it only when opaque and
        // leaves the canvas alone at alpha 0; values between are refused, so no mixing is ever
        // computed.
        if (current.blend == 0 || alpha == 255) {
          dst = rgb;
        } else if (alpha != 0) {
          return (error = "partial transparency is not expected in a clip", false);
        }
      }
    }
    current.picture = canvas;
    // What the next frame starts from.
    if (current.dispose == 1) {
      for (uint32_t y = 0; y < current.height; ++y)
        for (uint32_t x = 0; x < current.width; ++x)
          canvas[static_cast<std::size_t>(current.y + y) * apng.width + current.x + x] = 0;
    } else if (current.dispose == 2) {
      canvas = before;
    }
    apng.frames.push_back(current);
    data.clear();
    return true;
  };
  bool first = true;
  while (at < d.size()) {
    if (sawIend) return (error = "data after IEND", false);
    // A chunk has 12 bytes besides its body: length, type and CRC, four each. Passing this check
    // also keeps the subtraction of 12 in the next check from going below zero.
    if (d.size() - at < 12) return (error = "a truncated chunk", false);
    const uint32_t n = Be32(&d[at]);
    if (n > d.size() - at - 12) return (error = "a chunk longer than the file", false);
    const std::string type(reinterpret_cast<const char*>(&d[at + 4]), 4);
    const uint8_t* body = &d[at + 8];
    // The CRC covers the type and the body but not the length field, so it starts at offset 4 and
    // runs for 4 + n bytes.
    const uLong crc = crc32(0L, &d[at + 4], 4 + n);
    if (crc != Be32(&d[at + 8 + n])) return (error = "bad CRC in " + type, false);
    if (first && type != "IHDR") return (error = "IHDR is not first", false);
    first = false;
    if (type == "IHDR") {
      if (n != 13) return (error = "bad IHDR", false);
      apng.width = Be32(body);
      apng.height = Be32(body + 4);
      if (body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[10] != 0 || body[11] != 0 ||
          body[12] != 0)
        return (error = "unexpected IHDR format", false);
      channels = body[9] == 6 ? 4 : 3;
      canvas.assign(static_cast<std::size_t>(apng.width) * apng.height, 0);
    } else if (type == "acTL") {
      if (n != 8 || sawIdat || sawActl) return (error = "acTL misplaced", false);
      sawActl = true;
      apng.declaredFrames = Be32(body);
      apng.plays = Be32(body + 4);
    } else if (type == "fcTL") {
      if (n != 26) return (error = "bad fcTL", false);
      // The previous frame must be closed before current is overwritten. It also puts that frame
      // into apng.frames, which the first-frame check below relies on.
      if (!finishFrame()) return false;
      if (Be32(body) != nextSequence++) return (error = "fcTL sequence gap", false);
      current = ApngFrame{};
      current.width = Be32(body + 4);
      current.height = Be32(body + 8);
      current.x = Be32(body + 12);
      current.y = Be32(body + 16);
      current.delayNum = Be16(body + 20);
      current.delayDen = Be16(body + 22);
      current.dispose = body[24];
      current.blend = body[25];
      if (current.width == 0 || current.height == 0 || current.x + current.width > apng.width ||
          current.y + current.height > apng.height || current.dispose > 2 || current.blend > 1)
        return (error = "fcTL rectangle or operation out of range", false);
      if (apng.frames.empty() && (current.x != 0 || current.y != 0 || current.width != apng.width ||
                                  current.height != apng.height))
        return (error = "the first frame does not cover the canvas", false);
      frameOpen = true;
    } else if (type == "IDAT") {
      if (!sawActl) return (error = "IDAT before acTL", false);
      // apng.frames is still empty while the first frame is being collected, since a frame is
      // added only when it closes. For the same reason fdAT requires the list not to be empty.
      if (!frameOpen || !apng.frames.empty())
        return (error = "IDAT is not the first frame's", false);
      sawIdat = true;
      data.insert(data.end(), body, body + n);
    } else if (type == "fdAT") {
      if (!sawIdat || !frameOpen || apng.frames.empty()) return (error = "fdAT misplaced", false);
      // The length is tested first, so that a body shorter than four bytes is never read as a
      // sequence number.
      if (n < 4 || Be32(body) != nextSequence++) return (error = "fdAT sequence gap", false);
      data.insert(data.end(), body + 4, body + n);
    } else if (type == "IEND") {
      if (!finishFrame()) return false;
      sawIend = true;
    } else if (!(type[0] & 0x20)) {
      // Bit 0x20 of the first letter makes it lower case, which marks a chunk that readers may
      // skip. An unknown "tEXt" is passed over once its CRC has matched, whereas an unknown "PLTE"
      // ends the reading here.
      return (error = "unknown critical chunk " + type, false);
    }
    at += 12 + n;
  }
  if (!sawIend) return (error = "no IEND", false);
  if (apng.declaredFrames != apng.frames.size())
    return (error = "acTL frame count differs from the frames", false);
  return true;
}

}  // namespace fp::testing
