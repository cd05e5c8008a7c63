#include "script/outside.h"

#include <filesystem>

#include "app/engine.h"
#include "gfx/asset_directory.h"
#include "gfx/colours.h"
#include "gfx/sprite_loading.h"
#include "scene/sprite.h"
#include "view/time_base.h"

namespace fp {

namespace {

// In check mode a set counts as loadable when the directory (or the images folder) has it.
bool SetExists(Engine& e, const std::string& name) {
  if (e.app.ScreenFiles) return ScriptCountFrameFiles(e, name) > 0;
  int32_t first = 0, count = 0;
  return FindAsset(name.c_str(), first, count);
}

std::string FramePath(const Engine& e, const std::string& set, const std::string& number) {
  return e.script.ImagesFolder + set + "/" + set + number + ".bmp";
}

}  // namespace

int ScriptColourCount(Engine& e, gdi::DC* dc) {
  if (dc) return DeviceColourCount(e, dc);
  // Without a drawing context (checking a script) the display counts as a true-colour device,
  // unless the colour switches made it a sixteen-colour one.
  return (e.gfx.classified && e.gfx.force16Colours) ? 16 : 65535;
}

int32_t ScriptCountFrameFiles(Engine& e, const std::string& setName) {
  std::error_code ec;
  // set/set1.bmp, set/set2.bmp, ...; or set/set01.bmp, set/set02.bmp, ... when there is no
  // set/set1.bmp.
  bool twoDigits = !std::filesystem::exists(FramePath(e, setName, "1"), ec);
  int32_t count = 0;
  for (int n = 1;; ++n) {
    std::string number = std::to_string(n);
    if (twoDigits && number.size() < 2) number = "0" + number;
    if (!std::filesystem::exists(FramePath(e, setName, number), ec)) break;
    ++count;
  }
  return count;
}

bool ScriptLoadFrames(Engine& e, Sprite& s, const std::string& name, gdi::DC* dc, bool wantMask) {
  if (e.script.checkOnly) return SetExists(e, name);
  return LoadFrames(e, s, name, dc, wantMask);
}

bool ScriptLoadPaletteSet(Engine& e, gdi::DC* dc, const std::string& name) {
  if (name.empty()) return true;
  if (e.script.checkOnly) return SetExists(e, name);
  Sprite loader;
  loader.frameCount = 1;
  return LoadFrames(e, loader, name, dc, false);
}

bool ScriptShowSplash(Engine& e, gdi::DC* dc, const std::string&, const std::string& name) {
  if (name.empty()) return true;
  if (e.script.checkOnly) return SetExists(e, name);
  Sprite loader;
  loader.frameCount = 1;
  return LoadFrames(e, loader, name, dc, false);
}

void ScriptRestartDay(Engine& e) {
  SelectDayAndRestartClock(e);
  AdvanceClock(e);
}

}  // namespace fp
