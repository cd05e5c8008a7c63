// The readers of single files and of command lines.
#include <cstring>
#include <string>
#include <vector>

#include "../../gfx/gfx_test_support.h"
#include "app/command_line.h"
#include "app/hack_options.h"
#include "app/settings.h"
#include "commands/render_command.h"
#include "core/engine.h"
#include "fuzz_targets.h"
#include "gfx/dib_loading.h"
#include "gfx/get_ddb.h"
#include "platform/settings/settings_store.h"
#include "sound/wave_file.h"

namespace fp::fuzz {

// Goes through a real file, because ReadBitmapFile takes a path. Input it rejects ends the run
// early, and accepted bytes go on to GetDDB.
int FuzzBitmap(const uint8_t* data, std::size_t size) {
  const std::string path = ScratchFolder() + "/picture.bmp";
  PutFile(path, data, size);
  std::vector<uint8_t> packed;
  if (!ReadBitmapFile(path, packed)) return 0;
  // The display kind from the size, so that every kind sees every shape of input.
  static const gdi::DeviceKind kinds[] = {gdi::DeviceKind::TrueColour, gdi::DeviceKind::Palette256,
                                          gdi::DeviceKind::Colour16};
  test::Display display(kinds[size % 3]);
  test::TestEngine t;
  gdi::Bitmap* image = nullptr;
  gdi::Bitmap* mask = nullptr;
  GetDDB(t.e, nullptr, display.dc(), image, packed.data(), packed.size(), mask, true);
  // Either bitmap may still be null after GetDDB. Those that were made are deleted here, so that
  // repeated runs in one process do not pile them up.
  if (image != nullptr) gdi::DeleteObject(image);
  if (mask != nullptr) gdi::DeleteObject(mask);
  return 0;
}

// The duration is asked for only after a successful parse, when the wave data has been filled in.
int FuzzWave(const uint8_t* data, std::size_t size) {
  WaveData wave;
  if (ParseWave(data, size, wave) == WaveReadResult::Ok) (void)wave.DurationMs();
  return 0;
}

int FuzzSettings(const uint8_t* data, std::size_t size) {
  const std::string root = ScratchFolder() + "/config";
  // Rewritten on each run, so values written by an earlier input do not leak into this one.
  PutFile(root + "/Morvane/frostpane.ini", data, size);
  SettingsStore store(root);
  const std::string key = "Software\\Morvane\\frostpane\\Config";
  for (const SettingInfo& info : kSettingsTable) (void)store.ReadInt(key, info.name);
  (void)store.ReadString("Control Panel\\Desktop", "ScreenSaveUsePassword");
  // A write keeps every other line; reading back gives the value written.
  if (store.WriteInts(key, {{"SoundEnabled", 1}, {"TrueSaverDelay", 42}})) {
    // A wrong value read back would not crash by itself. The trap turns it into a finding.
    if (store.ReadInt(key, "TrueSaverDelay") != 42) __builtin_trap();
  }
  (void)store.DeleteValue(key, "SoundEnabled");
  (void)SettingsStore::ParseInt(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

// Feeds one argument list to three parsers. The program name counts towards the 40. Two NUL bytes
// in a row give an empty argument, while an empty remainder at the end is dropped.
int FuzzOptions(const uint8_t* data, std::size_t size) {
  // Arguments separated by NUL bytes, at most 40 of them.
  std::vector<std::string> args{"frostpane"};
  std::string current;
  for (std::size_t i = 0; i < size && args.size() < 40; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  if (!current.empty()) args.push_back(current);
  std::vector<const char*> argv;
  // The pointers refer to the strings in args, which must not change from here on.
  for (const std::string& a : args) argv.push_back(a.c_str());
  const int argc = static_cast<int>(argv.size());

  (void)ParseCommandLine(argc, argv.data());
  HackOptions hack;
  std::string error;
  (void)ParseHackOptions(argc, argv.data(), nullptr, hack, error);
  (void)ParseHackOptions(argc, argv.data(), args.back().c_str(), hack, error);
  // These options are parsed without the program name, hence the list starting one entry later and
  // the count reduced by one.
  RenderOptions render;
  (void)ParseRenderOptions(argc - 1, argv.data() + 1, render, error);
  return 0;
}

}  // namespace fp::fuzz
