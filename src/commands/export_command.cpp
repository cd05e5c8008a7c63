/*
 * Unpacks the built-in pictures, sounds and script into a folder as ordinary files.
 * RunExportCommand first builds a complete plan of paths and bytes, with BuiltInScriptText joining
 * the script parts and BitmapFile giving each picture a file header. It then compares the plan
 * with what the folder holds, and only after that starts writing. The order matters: a missing
 * picture or a file in the way ends the command while the folder is still untouched.
 */
#include "commands/export_command.h"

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

void Put32(std::vector<uint8_t>& v, uint32_t x) {
  // Writes the low byte first whatever the machine's own order, as bitmap files need: 0x1234
  // becomes 34 12 00 00.
  for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}

// A bitmap file from a packed bitmap: the 14-byte file header in front.
std::vector<uint8_t> BitmapFile(const ResourceData& d) {
  // The header must tell where the pixels start: after 14 bytes of file header, 40 of info header
  // and 4 for each palette colour. A 16-colour picture has its pixels at 14 + 40 + 64 = 118; if
  // its packed data is 232 bytes, the file size written is 246.
  std::vector<uint8_t> file{'B', 'M'};
  uint32_t offset = 14 + 40;
  // Data shorter than an info header is not read as one. The copy into h also avoids relying on
  // the alignment of the resource bytes.
  if (d.size >= 40) {
    gdi::BITMAPINFOHEADER h;
    std::memcpy(&h, d.data, sizeof h);
    const int32_t n = DIBColourCount(h);
    // A colour count outside 1 to 256 adds no palette, and the offset stays at 54.
    if (n > 0 && n <= 256) offset += 4 * uint32_t(n);
  }
  Put32(file, uint32_t(14 + d.size));
  Put32(file, 0);
  Put32(file, offset);
  file.insert(file.end(), d.data, d.data + d.size);
  return file;
}

int Usage() {
  std::fprintf(stderr,
               "usage: frostpane export [--force] DIR\n"
               "Writes the built-in sprite sets as DIR/images/<set>/<set>N.bmp, the wave files as\n"
               "DIR/images/wav/*.wav and the built-in script as DIR/Script.txt.\n"
               "A folder that already holds any of these files is refused (nothing is written)\n"
               "unless --force is given; --force replaces them.\n");
  return 2;
}

}  // namespace

// Joins the parts in id order, skipping missing and empty ones. The newline goes in only between
// parts that gave text, with one more at the end: parts "a", "" and "b" give "a\nb\n". With no
// text at all the result is empty, without a newline.
std::string BuiltInScriptText() {
  std::string script;
  bool any = false;
  for (int32_t id = kScriptFirstId; id < kScriptFirstId + kScriptCount; ++id) {
    ResourceData d;
    if (!FindResource(ResourceType::Text, id, d) || d.size == 0) continue;
    // Built with an explicit length, so a zero byte in the stored text does not cut it short.
    std::string_view stored(reinterpret_cast<const char*>(d.data), d.size);
    std::string text = UnscrambleScriptText(stored);
    if (text.empty()) continue;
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
  bool force = false;
  const LongOption options[] = {
      {"help", OptionValue::None, [&](std::string_view, std::string&) { return help = true; }, 'h'},
      {"force", OptionValue::None, [&](std::string_view, std::string&) { return force = true; }},
  };
  int first = 1;
  // The subcommand's name is stepped over when it stands at argv[1], so the function can be called
  // with or without the program name in front.
  if (first < argc && argv[first] != nullptr && std::strcmp(argv[first], "export") == 0) ++first;
  OptionSyntax syntax;
  syntax.other = [&](std::string_view arg, std::string& why) {
    if (arg.size() > 1 && arg[0] == '-') return RefuseArgument(arg, why);
    // The comma expression sets the reason and answers false, which makes a second folder a usage
    // error.
    if (dir) return (why = "give one folder", false);
    dir = arg;
    return true;
  };
  std::string why;
  if (!ParseOptions(argc, argv, first, options, syntax, why)) {
    std::fprintf(stderr, "frostpane export: %s\n", why.c_str());
    return Usage();
  }
  if (help) {
    // The status 2 that Usage answers is dropped here, since asking for help is a success.
    Usage();
    return 0;
  }
  if (!dir) return Usage();

  // Every file is planned before any is written, so that a folder that already holds a scene
  // is refused whole, with nothing of the author's replaced.
  struct Planned {
    // An entry either owns its bytes or points at bytes held elsewhere. The script entry points
    // into the local string script, which must therefore stay alive and unchanged until the last
    // write.
    fs::path path;
    std::vector<uint8_t> owned;  // a bitmap file; empty when `data` points at a resource
    const void* data = nullptr;
    std::size_t size = 0;
  };
  const fs::path root(*dir);
  std::vector<Planned> plan;
  int sets = 0, frames = 0, waves = 0;
  const std::string script = BuiltInScriptText();
  {  // first, so that a refusal names it first
    Planned p;
    p.path = root / "Script.txt";
    p.data = script.data();
    p.size = script.size();
    plan.push_back(std::move(p));
  }
  for (int s = 0; s < kAssetCount; ++s) {
    const AssetEntry& a = AssetDirectory[s];
    // Sets whose name starts with an underscore are left out of both the export and the count.
    if (a.setName[0] == '_') continue;
    const fs::path folder = root / "images" / a.setName;
    for (int32_t f = 0; f < a.frameCount; ++f) {
      ResourceData d;
      if (!FindResource(ResourceType::Bitmap, a.firstId + f, d)) {
        std::fprintf(stderr, "frostpane export: bitmap resource %d (set %s) is missing\n",
                     a.firstId + f, a.setName);
        return 1;
      }
      Planned p;
      // Frames count from 0 here but from 1 in the file names, so the first frame of a set "ball"
      // is ball1.bmp.
      p.path = folder / (std::string(a.setName) + std::to_string(f + 1) + ".bmp");
      p.owned = BitmapFile(d);
      plan.push_back(std::move(p));
      ++frames;
    }
    ++sets;
  }
  ForEachResource(ResourceType::Wave, [&](int32_t, const ResourceData& d) {
    // A wave without a name has no file name to be written under, so it is passed over.
    if (d.name == nullptr) return;
    Planned p;
    p.path = root / "images" / "wav" / d.name;
    p.data = d.data;
    p.size = d.size;
    plan.push_back(std::move(p));
    ++waves;
  });

  // An empty owned selects the pointer. This is unambiguous because BitmapFile always returns at
  // least its 14 header bytes.
  auto bytesOf = [](const Planned& p) {
    return p.owned.empty()
               ? std::string_view(static_cast<const char*>(p.data), p.size)
               : std::string_view(reinterpret_cast<const char*>(p.owned.data()), p.owned.size());
  };
  if (!force) {
    // Any file in the way refuses the export. The ones that differ from what export would
    // write (an author's edit, or anything that is not a readable file) are named, the first
    // kNamed of them; the ones that hold the same bytes are only counted.
    std::vector<std::string> changed;
    std::size_t same = 0;
    for (const Planned& p : plan) {
      std::error_code ec;
      // symlink_status looks at a link itself, so a link whose target is gone still counts as
      // being in the way. A path that cannot be examined has a type other than not_found and is
      // refused as well.
      const fs::file_type type = fs::symlink_status(p.path, ec).type();
      if (type == fs::file_type::not_found) continue;
      std::string held, reason;
      // The type is tested first, so folders, links and devices are never opened for comparison;
      // they go straight to the list of differing paths.
      if (type == fs::file_type::regular &&
          ReadRegularFile(p.path.string(), bytesOf(p).size(), held, reason) == FileOpenResult::Ok &&
          held == bytesOf(p)) {
        ++same;
        continue;
      }
      changed.push_back(p.path.string());
    }
    if (!changed.empty() || same > 0) {
      std::fprintf(stderr, "frostpane export: %s already holds files that export would replace;\n",
                   dir->c_str());
      constexpr std::size_t kNamed = 20;
      if (!changed.empty()) std::fprintf(stderr, "these differ from what export writes:\n");
      for (std::size_t i = 0; i < changed.size() && i < kNamed; ++i)
        std::fprintf(stderr, "  %s\n", changed[i].c_str());
      if (changed.size() > kNamed)
        std::fprintf(stderr, "  and %zu more that differ\n", changed.size() - kNamed);
      if (same > 0)
        std::fprintf(stderr, "  %s%zu file%s that hold%s what export would write\n",
                     changed.empty() ? "" : "and ", same, same == 1 ? "" : "s",
                     same == 1 ? "s" : "");
      std::fprintf(stderr,
                   "Nothing was written. Export into an empty folder, or give --force to replace "
                   "them.\n");
      return 1;
    }
  }

  for (const Planned& p : plan) {
    std::error_code ec;
    // An error here is not examined, because the write that follows fails when the folder is
    // absent and reports the path with its reason.
    fs::create_directories(p.path.parent_path(), ec);
    const std::string_view bytes = bytesOf(p);
    if (!WriteBytes(p.path, bytes.data(), bytes.size())) return 1;
  }
  std::printf("exported %d sets (%d frames), %d wave files and Script.txt to %s\n", sets, frames,
              waves, dir->c_str());
  return 0;
}

}  // namespace fp
