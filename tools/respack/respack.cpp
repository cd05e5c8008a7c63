// respack: packs the built-in resources into the program.
//
//   respack --out DIR [--art DIR | --placeholder] [--strings FILE] [--script FILE]...
//           [--images DIR]
//
// Writes DIR/fp_resource_blob.bin (every resource, 16-byte aligned), DIR/fp_resource_blob.S
// (which includes the blob with .incbin) and DIR/fp_resource_table.cpp (the lookup table, sorted
// by type then id). Bitmaps 201..622 come from the art folder (<set>/<set>N.bmp, checked against
// manifest.txt and the asset directory) or, with --placeholder, are drawn here as labelled boxes.
// Script files are joined, cut at line ends into the text resources 4000..4089 and stored
// scrambled. Strings come from `id text` lines. The art's wave files are packed too and copied
// into the images folder of the discrete-file mode.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/asset_directory.h"
#ifdef FP_HAVE_SCRAMBLE
#include "script/scramble.h"
#endif

namespace fs = std::filesystem;

namespace {

// Collects every resource as a Resource record in one vector, then turns that vector into a blob,
// an assembler stub and a C++ table. main reads the options and runs the Pack functions, which
// validate their input and append records in whatever order they meet them. WriteOutputs must come
// last, because it sorts the whole vector, rejects duplicate keys and only then fixes the offsets
// that tie each table row to its bytes. Problems that stop the build go through Fail, which ends
// the process, so the code after a check can rely on it.
constexpr int kTypeBitmap = 2;
constexpr int kTypeString = 6;
constexpr int kTypeText = 10;
constexpr int kTypeWave = 256;
// Used only when the script is cut here without the scrambler; the count includes each line's
// newline.
constexpr std::size_t kMaxScriptChunk = 8000;  // the reader refuses 10239 characters or more

// The type and id together form the key and must be unique. The data goes into the blob unchanged,
// so packers that need a terminating zero add it themselves and it counts in the stored size.
struct Resource {
  int type = 0;
  int id = 0;
  std::string name;  // wave files only
  std::vector<uint8_t> data;
};

// Exits without unwinding, and removes nothing: wave copies or output files written before the
// failure stay on disk.
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "respack: error: %s\n", message.c_str());
  std::exit(1);
}

// Replaces whatever out held. An empty file counts as success and gives an empty vector, so a
// caller that needs a minimum size must test for it.
bool ReadFile(const fs::path& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteFile(const fs::path& path, const void* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

// Reads little-endian without a bounds check, so the caller must know that four bytes are there.
// The top byte is widened to unsigned first because shifting it as an int could reach the sign
// bit.
uint32_t Get32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

// A bitmap file becomes the packed form: the first 40 bytes of its header, its colour table and
// its pixels (taken from the file's pixel offset).
std::vector<uint8_t> PackBitmapFile(const fs::path& path, const std::vector<uint8_t>& file,
                                    int wantBits) {
  // 14 bytes of file header and 40 of information header must be present before any field is read
  // below.
  if (file.size() < 14 + 40 || file[0] != 'B' || file[1] != 'M')
    Fail(path.string() + ": not a bitmap file");
  const uint32_t offBits = Get32(&file[10]);
  const uint32_t headerSize = Get32(&file[14]);
  // The sum is done in 64 bits so that a huge header size cannot wrap round and pass the test.
  if (headerSize < 40 || 14 + uint64_t(headerSize) > file.size())
    Fail(path.string() + ": bad information header size");
  const uint8_t* h = &file[14];
  const int bits = Get16(h + 14);
  const uint32_t clrUsed = Get32(h + 32);
  const uint32_t compression = Get32(h + 16);
  if (bits != 4 && bits != 8) Fail(path.string() + ": frames must have 4 or 8 bits per pixel");
  // A wantBits of 0 accepts either depth.
  if (wantBits && bits != wantBits)
    Fail(path.string() + ": " + std::to_string(bits) + " bits per pixel, the manifest says " +
         std::to_string(wantBits));
  // 0 is uncompressed, 1 is 8-bit and 2 is 4-bit run-length encoding.
  if (compression > 2) Fail(path.string() + ": unsupported compression");
  // A count of zero means the full palette for the depth: 16 entries at 4 bits, 256 at 8 bits.
  const uint32_t colours = clrUsed ? clrUsed : (1u << bits);
  if (colours > 256) Fail(path.string() + ": too many colours");
  // With a 40-byte header and 16 colours the table ends at 14 + 40 + 64 = 118. The pixels may
  // start there or later, and any gap between is dropped.
  const uint64_t tableEnd = 14 + uint64_t(headerSize) + 4ull * colours;
  if (tableEnd > file.size() || offBits < tableEnd || offBits > file.size())
    Fail(path.string() + ": colour table or pixel offset outside the file");
  std::vector<uint8_t> packed(file.begin() + 14, file.begin() + 54);
  // A longer header has been cut to its first 40 bytes, so its size field must say 40, or a reader
  // would look for the colour table too far on.
  packed[0] = 40;
  packed[1] = packed[2] = packed[3] = 0;
  // Skips the rest of a longer header. The pixels then follow the table directly, so their
  // position can be worked out from the header's depth and colour count alone.
  packed.insert(packed.end(), file.begin() + 14 + headerSize, file.begin() + long(tableEnd));
  packed.insert(packed.end(), file.begin() + offBits, file.end());
  return packed;
}

// ---- placeholder frames --------------------------------------------------------------------

// 3 x 5 glyphs for a-z, 0-9 and '_': each row is 3 bits, most significant bit left.
const uint8_t* Glyph(char c) {
  // The letter a is {2, 5, 7, 5, 5}, which draws as .#. then #.# then ### then #.# twice.
  static const uint8_t letters[26][5] = {
      {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6}, {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7},
      {7, 4, 6, 4, 4}, {3, 4, 5, 5, 3}, {5, 5, 7, 5, 5}, {7, 2, 2, 2, 7}, {1, 1, 1, 5, 2},
      {5, 5, 6, 5, 5}, {4, 4, 4, 4, 7}, {5, 7, 7, 5, 5}, {6, 5, 5, 5, 5}, {2, 5, 5, 5, 2},
      {6, 5, 6, 4, 4}, {2, 5, 5, 6, 3}, {6, 5, 6, 5, 5}, {3, 4, 2, 1, 6}, {7, 2, 2, 2, 2},
      {5, 5, 5, 5, 7}, {5, 5, 5, 5, 2}, {5, 5, 7, 7, 5}, {5, 5, 2, 5, 5}, {5, 5, 2, 2, 2},
      {7, 1, 2, 4, 7}};
  static const uint8_t digits[10][5] = {
      {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {6, 1, 2, 4, 7}, {6, 1, 2, 1, 6}, {5, 5, 7, 1, 1},
      {7, 4, 6, 1, 6}, {3, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 6}};
  static const uint8_t underscore[5] = {0, 0, 0, 0, 7};
  static const uint8_t blank[5] = {0, 0, 0, 0, 0};
  // Capitals and other characters have no glyph and come out blank, though the text loop still
  // gives them a cell.
  if (c >= 'a' && c <= 'z') return letters[c - 'a'];
  if (c >= '0' && c <= '9') return digits[c - '0'];
  if (c == '_') return underscore;
  return blank;
}

// A labelled box: index 1 fill, 2 border, 3 text; a one-pixel transparent (index 0) margin.
std::vector<uint8_t> PlaceholderFrame(const std::string& set, int frame, int setIndex) {
  const std::string number = std::to_string(frame);
  // Each character takes 3 pixels and a gap, less the gap after the last: a five-letter name is 19
  // wide, which makes the box 25.
  const int textWidth = int(std::max(set.size(), number.size())) * 4 - 1;
  const int w = std::max(16, textWidth + 6);
  // Seventeen rows hold the margin (0 and 16), the border (1 and 15), the name on rows 3 to 7 and
  // the number on rows 9 to 13.
  const int h = 17;
  std::vector<uint8_t> pix(std::size_t(w) * h, 0);
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x)
      pix[std::size_t(y) * w + x] = (y == 1 || y == h - 2 || x == 1 || x == w - 2) ? 2 : 1;
  // Bit 4 is the left column, so shifting it right by gx walks across the glyph. The width
  // computed above leaves room for the longer of the two strings.
  auto text = [&](const std::string& s, int top) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      const uint8_t* g = Glyph(s[i]);
      for (int gy = 0; gy < 5; ++gy)
        for (int gx = 0; gx < 3; ++gx)
          if (g[gy] & (4 >> gx)) pix[std::size_t(top + gy) * w + 3 + int(i) * 4 + gx] = 3;
    }
  };
  text(set, 3);
  text(number, 9);

  std::vector<uint8_t> rle;  // bottom-up rows, runs only (every row is short)
  // A positive height in the header means the bottom row is stored first. A 25-pixel margin row
  // becomes 25 0, and a border row 1 0, 23 2, 1 0, each followed by the 0 0 that ends the line.
  for (int y = h - 1; y >= 0; --y) {
    const uint8_t* row = &pix[std::size_t(y) * w];
    for (int x = 0; x < w;) {
      // The run length is stored in one byte, hence the limit of 255; a longer run simply
      // continues in another pair.
      int n = 1;
      while (x + n < w && n < 255 && row[x + n] == row[x]) ++n;
      rle.push_back(uint8_t(n));
      rle.push_back(row[x]);
      x += n;
    }
    rle.push_back(0);
    rle.push_back(0);
  }
  rle.back() = 1;  // the last end of line becomes end of bitmap

  std::vector<uint8_t> dib;
  Put32(dib, 40);
  Put32(dib, uint32_t(w));
  Put32(dib, uint32_t(h));
  Put16(dib, 1);
  Put16(dib, 8);
  Put32(dib, 1);  // 8-bit run-length encoding
  // The byte count has to be given for compressed pixels, so the runs are built before the header.
  Put32(dib, uint32_t(rle.size()));
  Put32(dib, 0);
  Put32(dib, 0);
  // Must match the number of entries the palette loop writes, because the pixels are found by
  // skipping that many.
  Put32(dib, 256);
  Put32(dib, 0);
  // Wraps at 256, so set index 5 gives 265 - 256 = 9 and a fill of red 89, green 87, blue 153.
  // Frames of one set share a colour.
  const uint8_t hue = uint8_t(setIndex * 53);
  for (int i = 0; i < 256; ++i) {
    uint8_t r = 0, g = 0, b = 0;
    if (i == 1)
      r = uint8_t(80 + hue % 120), g = uint8_t(60 + (hue * 3) % 120),
      b = uint8_t(90 + (hue * 7) % 120);
    if (i == 2) r = g = b = 40;
    if (i == 3) r = g = b = 255;
    // Palette entries are stored blue, green, red and a zero byte.
    dib.push_back(b);
    dib.push_back(g);
    dib.push_back(r);
    dib.push_back(0);
  }
  dib.insert(dib.end(), rle.begin(), rle.end());
  return dib;
}

// ---- inputs ---------------------------------------------------------------------------------

struct ManifestRow {
  std::string name;
  int firstId = 0;
  int frames = 0;
  // Passed to PackBitmapFile as the depth that every frame of the set must have.
  int bits = 0;
};

// Row order is kept, because PackArt matches rows to the asset directory by position.
std::vector<ManifestRow> ReadManifest(const fs::path& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot read the art manifest " + path.string());
  std::vector<ManifestRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::istringstream ls(line);
    ManifestRow r;
    // Anything after the fourth field is ignored. A line holding only blanks is not empty and is
    // refused as malformed.
    if (!(ls >> r.name >> r.firstId >> r.frames >> r.bits))
      Fail(path.string() + ": malformed line '" + line + "'");
    // Rows whose name starts with an underscore are left out, but only after parsing, so they too
    // need all four fields.
    if (r.name.empty() || r.name[0] == '_') continue;
    rows.push_back(r);
  }
  return rows;
}

// Checks the art against the compiled-in directory, set by set, and stops at the first difference,
// since the resource ids are taken from the directory.
void PackArt(const fs::path& artDir, std::vector<Resource>& out) {
  const std::vector<ManifestRow> rows = ReadManifest(artDir / "manifest.txt");
  // The last counted directory entry is left out, here and in PackPlaceholders alike.
  const int sets = fp::kAssetCount - 1;
  if (int(rows.size()) != sets)
    Fail("the art manifest lists " + std::to_string(rows.size()) + " sets, the asset directory " +
         std::to_string(sets));
  for (int s = 0; s < sets; ++s) {
    const fp::AssetEntry& a = fp::AssetDirectory[s];
    const ManifestRow& r = rows[std::size_t(s)];
    if (r.name != a.setName)
      Fail("art manifest row " + std::to_string(s + 1) + " is set '" + r.name + "', expected '" +
           a.setName + "'");
    if (r.frames != a.frameCount)
      Fail("set '" + r.name + "' has " + std::to_string(r.frames) + " frames in the art, " +
           std::to_string(a.frameCount) + " in the asset directory");
    if (r.firstId != a.firstId)
      Fail("set '" + r.name + "' starts at resource " + std::to_string(r.firstId) +
           " in the art, " + std::to_string(a.firstId) + " in the asset directory");
    for (int f = 1; f <= a.frameCount; ++f) {
      const fs::path file =
          artDir / a.setName / (std::string(a.setName) + std::to_string(f) + ".bmp");
      std::vector<uint8_t> bytes;
      if (!ReadFile(file, bytes))
        Fail("bitmap resource " + std::to_string(a.firstId + f - 1) + " (frame " +
             std::to_string(f) + " of set '" + a.setName + "') is missing: " + file.string());
      // Frames count from 1 and ids run on from the set's first: with a first id of 201, frame 3
      // becomes resource 203.
      out.push_back({kTypeBitmap, a.firstId + f - 1, {}, PackBitmapFile(file, bytes, r.bits)});
    }
    // Looks for the next frame number, so that a set which has grown in the art but not in the
    // directory stops the build instead of losing the new frame.
    const fs::path extra =
        artDir / a.setName / (std::string(a.setName) + std::to_string(a.frameCount + 1) + ".bmp");
    if (fs::exists(extra))
      Fail("set '" + std::string(a.setName) + "' has more frames in the art than the " +
           std::to_string(a.frameCount) + " of the asset directory: " + extra.string());
  }
}

// Uses the same ids as PackArt, so the table has the same bitmap keys whichever of the two ran.
void PackPlaceholders(std::vector<Resource>& out) {
  for (int s = 0; s < fp::kAssetCount - 1; ++s) {
    const fp::AssetEntry& a = fp::AssetDirectory[s];
    for (int f = 1; f <= a.frameCount; ++f)
      out.push_back({kTypeBitmap, a.firstId + f - 1, {}, PlaceholderFrame(a.setName, f, s)});
  }
}

void PackWaves(const fs::path& artDir, const fs::path& imagesDir, std::vector<Resource>& out) {
  const fs::path wavDir = artDir / "wav";
  std::error_code ec;
  // A missing wav folder is no error; the program is then built without wave resources.
  if (!fs::is_directory(wavDir, ec)) return;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(wavDir, ec))
    if (entry.path().extension() == ".wav") files.push_back(entry.path());
  // Folder order is unspecified, and ids are handed out by position, so sorting keeps them stable
  // between runs. Carol, chime, cracker, fire and sleigh would get 1 to 5; a new file that sorts
  // earlier shifts the ids after it.
  std::sort(files.begin(), files.end());
  // The error code is not looked at here: if the folder cannot be made, the copy below fails and
  // reports it.
  if (!imagesDir.empty()) fs::create_directories(imagesDir / "wav", ec);
  int id = 1;
  for (const fs::path& file : files) {
    Resource r{kTypeWave, id++, file.filename().string(), {}};
    if (!ReadFile(file, r.data)) Fail("cannot read " + file.string());
    if (!imagesDir.empty() &&
        !WriteFile(imagesDir / "wav" / file.filename(), r.data.data(), r.data.size()))
      Fail("cannot write into " + (imagesDir / "wav").string());
    out.push_back(std::move(r));
  }
}

void PackScript(const std::vector<fs::path>& files, std::vector<Resource>& out) {
  std::string all;
  for (const fs::path& f : files) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(f, bytes)) Fail("cannot read the script file " + f.string());
    std::string text(bytes.begin(), bytes.end());
    // Carriage returns go first so that the steps below see one kind of line end.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    // Without this, the last line of one file would run into the first line of the next.
    if (!text.empty() && text.back() != '\n') text += '\n';
    all += text;
  }
  // Takes off one newline only, so a blank last line in the script survives as an empty line.
  if (!all.empty() && all.back() == '\n') all.pop_back();  // lines are separated, not ended
  std::vector<std::string> stored;
#ifdef FP_HAVE_SCRAMBLE
  std::string error;
  if (!fp::SplitScriptIntoResources(all, stored, error)) Fail("built-in script: " + error);
#else
  // Without the script's scrambler the text is stored plain, cut at line ends.
  std::size_t pos = 0;
  while (pos < all.size()) {
    std::size_t end = pos;
    // Adds whole lines while the piece stays within the limit. Lines of 5000, 2500 and 1000
    // characters give a first piece of 7500, since 8500 would be too long, and the third line
    // opens the next piece.
    while (end < all.size()) {
      std::size_t lineEnd = all.find('\n', end);
      lineEnd = lineEnd == std::string::npos ? all.size() : lineEnd + 1;
      if (lineEnd - pos > kMaxScriptChunk) {
        // Nothing has been added yet, so this single line exceeds the limit. It is an error
        // because a line is not split across resources.
        if (end == pos) Fail("a script line is longer than " + std::to_string(kMaxScriptChunk));
        break;
      }
      end = lineEnd;
    }
    std::string chunk = all.substr(pos, end - pos);
    // The newline at the cut is not stored, so code that joins the pieces has to put one between
    // them.
    if (!chunk.empty() && chunk.back() == '\n') chunk.pop_back();
    stored.push_back(std::move(chunk));
    pos = end;
  }
  if (int(stored.size()) > fp::kScriptCount)
    Fail("the built-in script needs " + std::to_string(stored.size()) + " text resources, only " +
         std::to_string(fp::kScriptCount) + " are reserved");
  // Fills up with empty strings so that every reserved id exists; an unused one holds just the
  // terminating zero.
  stored.resize(fp::kScriptCount);
#endif
  // Tests both bounds, so a shorter list leaves the remaining ids out of the table.
  for (int i = 0; i < fp::kScriptCount && i < int(stored.size()); ++i) {
    const std::string& text = stored[std::size_t(i)];
    Resource r{kTypeText, fp::kScriptFirstId + i, {}, {text.begin(), text.end()}};
    r.data.push_back(0);
    out.push_back(std::move(r));
  }
}

void PackStrings(const fs::path& path, std::vector<Resource>& out) {
  std::ifstream in(path);
  if (!in) Fail("cannot read the string table " + path.string());
  std::string line;
  int lineNo = 0;
  // Catches a repeated id here, where the line number can still be reported; WriteOutputs could
  // name only the resource.
  std::map<int, bool> seen;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    char* end = nullptr;
    const long id = std::strtol(line.c_str(), &end, 10);
    // The id must be 1 to 65535 and be followed by a space or tab. A bare "12" is refused, while
    // "12 " defines an empty string.
    if (end == line.c_str() || id <= 0 || id > 65535 || (*end != ' ' && *end != '\t'))
      Fail(path.string() + ":" + std::to_string(lineNo) + ": expected `id text`");
    if (seen[int(id)])
      Fail(path.string() + ":" + std::to_string(lineNo) + ": string " + std::to_string(id) +
           " given twice");
    seen[int(id)] = true;
    std::string text;
    // Skips exactly one separator, so further blanks belong to the text. A backslash before any
    // other character is kept as it is, and looking at p[1] at the end of the line finds the
    // terminating zero.
    for (const char* p = end + 1; *p; ++p) {  // \n and \\ escapes
      if (*p == '\\' && p[1] == 'n') {
        text += '\n';
        ++p;
      } else if (*p == '\\' && p[1] == '\\') {
        text += '\\';
        ++p;
      } else {
        text += *p;
      }
    }
    Resource r{kTypeString, int(id), {}, {text.begin(), text.end()}};
    r.data.push_back(0);
    out.push_back(std::move(r));
  }
}

// ---- output ---------------------------------------------------------------------------------

void WriteOutputs(const fs::path& outDir, std::vector<Resource>& res) {
  // Offsets are assigned in this order, and sorting also brings equal keys together, so comparing
  // neighbours is enough to find duplicates.
  std::sort(res.begin(), res.end(), [](const Resource& a, const Resource& b) {
    return a.type != b.type ? a.type < b.type : a.id < b.id;
  });
  for (std::size_t i = 1; i < res.size(); ++i)
    if (res[i].type == res[i - 1].type && res[i].id == res[i - 1].id)
      Fail("resource " + std::to_string(res[i].id) + " of type " + std::to_string(res[i].type) +
           " is packed twice");
  std::vector<uint8_t> blob;
  std::vector<std::size_t> offsets;
  // The padding comes before each resource and is not part of its size: after one of 20 bytes at
  // offset 0, the next starts at 32. offsets[i] belongs to res[i], so the vector must not be
  // reordered from here on.
  for (const Resource& r : res) {
    while (blob.size() % 16) blob.push_back(0);
    offsets.push_back(blob.size());
    blob.insert(blob.end(), r.data.begin(), r.data.end());
  }
  // Keeps the blob from being empty when there are no resources.
  blob.push_back(0);
  std::error_code ec;
  fs::create_directories(outDir, ec);
  // Made absolute because .incbin would otherwise look relative to where the assembler runs, not
  // to the stub.
  const fs::path blobPath = fs::absolute(outDir / "fp_resource_blob.bin");
  if (!WriteFile(blobPath, blob.data(), blob.size())) Fail("cannot write " + blobPath.string());

  std::string s;
  s += "# Generated by respack: the bytes of every built-in resource.\n";
  // The 16-byte alignment of the symbol is what turns the aligned offsets in the blob into aligned
  // addresses.
  s += "  .section .rodata.fp_resources,\"a\"\n  .balign 16\n  .globl fpResourceBlob\n";
  s += "  .type fpResourceBlob, @object\nfpResourceBlob:\n";
  s += "  .incbin \"" + blobPath.string() + "\"\n";
  s += "  .size fpResourceBlob, . - fpResourceBlob\n";
  // This empty section tells the linker that the object needs no executable stack.
  s += "  .section .note.GNU-stack,\"\",@progbits\n";
  const fs::path asmPath = outDir / "fp_resource_blob.S";
  if (!WriteFile(asmPath, s.data(), s.size())) Fail("cannot write " + asmPath.string());

  std::string c;
  c += "// Generated by respack: the table of built-in resources, sorted by type then id.\n";
  c += "#include \"platform/resources.h\"\n\n";
  // C linkage makes the name match the plain assembler label.
  c += "extern \"C\" const unsigned char fpResourceBlob[];\n\n";
  // A const at namespace scope is private to its source file unless declared extern, and the
  // lookup code could not link to it.
  c += "extern const fp::ResourceRecord fpResourceTable[] = {\n";
  for (std::size_t i = 0; i < res.size(); ++i) {
    // The first of the sorted bitmaps might give {2, 201, fpResourceBlob + 0, 500, nullptr}. Only
    // waves carry a name, which is written as a string literal.
    const Resource& r = res[i];
    c += "  {" + std::to_string(r.type) + ", " + std::to_string(r.id) + ", fpResourceBlob + " +
         std::to_string(offsets[i]) + ", " + std::to_string(r.data.size()) + ", " +
         (r.name.empty() ? std::string("nullptr") : "\"" + r.name + "\"") + "},\n";
  }
  // C++ does not allow an array without elements, so an empty table gets a dummy row; the count
  // below stays 0 and excludes it.
  if (res.empty()) c += "  {0, 0, nullptr, 0, nullptr},\n";
  c += "};\n";
  c += "extern const std::size_t fpResourceCount = " + std::to_string(res.size()) + ";\n";
  const fs::path tablePath = outDir / "fp_resource_table.cpp";
  if (!WriteFile(tablePath, c.data(), c.size())) Fail("cannot write " + tablePath.string());
}

}  // namespace

int main(int argc, char** argv) {
  fs::path outDir, artDir, stringsFile, imagesDir;
  std::vector<fs::path> scripts;
  bool placeholder = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Advances i past the value it returns, so the loop does not take that value for an option.
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) Fail("missing value after " + a);
      return argv[++i];
    };
    if (a == "--out") outDir = next();
    else if (a == "--art") artDir = next();
    else if (a == "--placeholder") placeholder = true;
    else if (a == "--strings") stringsFile = next();
    else if (a == "--script") scripts.push_back(next());
    else if (a == "--images") imagesDir = next();
    else Fail("unknown argument " + a);
  }
  if (outDir.empty()) Fail("usage: respack --out DIR [--art DIR | --placeholder] ...");
  // Without an art folder the bitmaps must be drawn here. If both options are given, the bitmaps
  // are placeholders but the waves still come from the art folder.
  if (artDir.empty()) placeholder = true;

  std::vector<Resource> res;
  if (placeholder) PackPlaceholders(res);
  else PackArt(artDir, res);
  if (!artDir.empty()) PackWaves(artDir, imagesDir, res);
  // Runs even when no script is given, so the plain build still packs the reserved text ids as
  // empty texts.
  PackScript(scripts, res);
  if (!stringsFile.empty()) PackStrings(stringsFile, res);
  WriteOutputs(outDir, res);
#ifndef FP_HAVE_SCRAMBLE
  std::fprintf(stderr, "respack: note: the script text is stored plain (no scrambler built in)\n");
#endif
  return 0;
}
