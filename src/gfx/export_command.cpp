/*
 * Writes the program's built-in pictures, wave files and script into a folder as ordinary files.
 * RunExportCommand parses the arguments, then exports the picture sets, the waves and the script
 * in that order, stopping with 1 at the first failure and leaving the files already written.
 * Pictures get a file header from BitmapFile, the script is joined by BuiltInScriptText, and each
 * file goes out through WriteBytes.
 */
#include "gfx/export_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/asset_directory.h"
#include "gfx/dib.h"
#include "platform/files/file_io.h"
#include "platform/option_table.h"
#include "platform/resources.h"
#include "script/scramble.h"

namespace fp {

namespace {

// Writes the whole file or, failing, reports "cannot write <path>: <reason>" and leaves no cut
// file under the name.
bool WriteBytes(const std::filesystem::path& path, const void* data, std::size_t size) {
  std::string error;
  if (WriteWholeFile(path.string(), std::string_view(static_cast<const char*>(data), size), error))
    return true;
  std::fprintf(stderr, "frostpane export: cannot write %s\n", error.c_str());
  return false;
}

// Appends the low byte first, as bitmap files require: 54 becomes the bytes 54, 0, 0, 0.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}

// A bitmap file from a packed bitmap: the 14-byte file header in front.
std::vector<uint8_t> BitmapFile(const ResourceData& d) {
  std::vector<uint8_t> file{'B', 'M'};
  // The pixel offset is both headers plus the colour table: 54 + 4 * 16 = 118 for 16 colours. It
  // stays 54 when the block is too short for a header or the count is outside 1 to 256.
  uint32_t offset = 14 + 40;
  if (d.size >= 40) {
    gdi::BITMAPINFOHEADER h;
    std::memcpy(&h, d.data, sizeof h);
    const int32_t n = DIBColourCount(h);
    if (n > 0 && n <= 256) offset += 4 * uint32_t(n);
  }
  Put32(file, uint32_t(14 + d.size));
  Put32(file, 0);
  Put32(file, offset);
  file.insert(file.end(), d.data, d.data + d.size);
  return file;
}

// Returns the exit code for wrong arguments; the help option prints the same text but ignores this
// value and exits with 0.
int Usage() {
  std::fprintf(stderr,
               "usage: frostpane export DIR\n"
               "Writes the built-in sprite sets as DIR/images/<set>/<set>N.bmp, the wave files as\n"
               "DIR/images/wav/*.wav and the built-in script as DIR/Script.txt.\n");
  return 2;
}

}  // namespace

// Resources that are absent, empty or unscramble to nothing are skipped without leaving a blank
// line. Parts "a" and "b" give "a", a line break, "b" and a final line break; with no parts the
// result is empty.
std::string BuiltInScriptText() {
  std::string script;
  bool any = false;
  for (int32_t id = kScriptFirstId; id < kScriptFirstId + kScriptCount; ++id) {
    ResourceData d;
    if (!FindResource(ResourceType::Text, id, d) || d.size == 0) continue;
    std::string_view stored(reinterpret_cast<const char*>(d.data), d.size);
    std::string text = UnscrambleScriptText(stored);
    if (text.empty()) continue;
    // Separators are replaced only after unscrambling, when the characters are readable text.
    for (char& c : text)
      if (c == kScriptLineSeparator) c = '\n';
    if (any) script += '\n';
    script += text;
    any = true;
  }
  if (any) script += '\n';
  return script;
}

int RunExportCommand(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::optional<std::string> dir;
  bool help = false;
  const LongOption options[] = {
      {"help", OptionValue::None, [&](std::string_view, std::string&) { return help = true; }, 'h'},
  };
  int first = 1;
  // The command word is optional here, so the arguments may start with "export" or directly after
  // the program name.
  if (first < argc && argv[first] != nullptr && std::strcmp(argv[first], "export") == 0) ++first;
  OptionSyntax syntax;
  syntax.other = [&](std::string_view arg, std::string& why) {
    // A lone "-" is shorter than two characters and is therefore taken as a folder name.
    if (arg.size() > 1 && arg[0] == '-') return RefuseArgument(arg, why);
    // The comma expression stores the reason and yields false, which refuses a second folder.
    if (dir) return (why = "give one folder", false);
    dir = arg;
    return true;
  };
  std::string why;
  if (!ParseOptions(argc, argv, first, options, syntax, why)) {
    std::fprintf(stderr, "frostpane export: %s\n", why.c_str());
    return Usage();
  }
  // Tested before the folder, so asking for help works without one.
  if (help) {
    Usage();
    return 0;
  }
  if (!dir) return Usage();

  const fs::path root(*dir);
  std::error_code ec;
  int sets = 0, frames = 0, waves = 0;
  for (int s = 0; s < kAssetCount; ++s) {
    const AssetEntry& a = AssetDirectory[s];
    // Sets whose name starts with an underscore are neither written nor counted.
    if (a.setName[0] == '_') continue;
    const fs::path folder = root / "images" / a.setName;
    // The error code is not examined; if the folder could not be made, the first write into it
    // fails and ends the export.
    fs::create_directories(folder, ec);
    for (int32_t f = 0; f < a.frameCount; ++f) {
      ResourceData d;
      if (!FindResource(ResourceType::Bitmap, a.firstId + f, d)) {
        std::fprintf(stderr, "frostpane export: bitmap resource %d (set %s) is missing\n",
                     a.firstId + f, a.setName);
        return 1;
      }
      // Resource ids count from firstId but file names from 1, so the frame at firstId + 0 of a
      // set becomes <set>1.bmp.
      const fs::path file = folder / (std::string(a.setName) + std::to_string(f + 1) + ".bmp");
      const std::vector<uint8_t> bytes = BitmapFile(d);
      if (!WriteBytes(file, bytes.data(), bytes.size())) return 1;
      ++frames;
    }
    ++sets;
  }
  bool ok = true;
  ForEachResource(ResourceType::Wave, [&](int32_t, const ResourceData& d) {
    // The callback returns nothing that could end the walk, so after a failed write the remaining
    // calls do no work. Waves without a name are skipped, as the name serves as the file name.
    if (!ok || d.name == nullptr) return;
    const fs::path folder = root / "images" / "wav";
    fs::create_directories(folder, ec);
    if (!WriteBytes(folder / d.name, d.data, d.size)) ok = false;
    ++waves;
  });
  if (!ok) return 1;
  const std::string script = BuiltInScriptText();
  const fs::path scriptPath = root / "Script.txt";
  // Script.txt is written even when the script text is empty.
  if (!WriteBytes(scriptPath, script.data(), script.size())) return 1;
  std::printf("exported %d sets (%d frames), %d wave files and Script.txt to %s\n", sets, frames,
              waves, dir->c_str());
  return 0;
}

}  // namespace fp
