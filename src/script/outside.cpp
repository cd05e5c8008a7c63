#include "script/outside.h"

#include "core/engine.h"
#include "core/time_base.h"
#include "gfx/asset_directory.h"
#include "gfx/colours.h"
#include "gfx/frame_files.h"
#include "scene/splash.h"
#include "scene/sprite.h"
#include "scene/sprite_loading.h"
#include "script/field_readers.h"

namespace fp {

namespace {

// In check mode a set counts as loadable when the directory (or the images folder) has it.
bool SetExists(Engine& e, const std::string& name) {
  if (e.app.ScreenFiles) return ScriptCountFrameFiles(e, name) > 0;
  int32_t first = 0, count = 0;
  return FindAsset(name.c_str(), first, count);
}

// In check mode a set that a verb loads is noted for the checker, then looked up.
bool NoteSet(Engine& e, const std::string& name, int32_t frameCount) {
  e.script.checkedSets.emplace_back(name, frameCount);
  return SetExists(e, name);
}

}  // namespace

int ScriptColourCount(Engine& e, gdi::DC* dc) {
  if (dc) return DeviceColourCount(e, dc);
  // Without a drawing context (checking a script) the display counts as a true-colour device,
  // unless the colour switches made it a sixteen-colour one.
  return (e.gfx.classified && e.gfx.force16Colours) ? 16 : 65535;
}

bool ScriptSetNameValid(Engine& e, const std::string& setName) {
  if (SetNameFitsPath(setName)) return true;
  SetScriptError(e, "sprite set name holds a NUL character.");
  return false;
}

int32_t ScriptCountFrameFiles(Engine& e, const std::string& setName) {
  return CountFrameFiles(e.script.ImagesFolder, setName);
}

bool ScriptLoadFrames(Engine& e, Sprite& s, const std::string& name, gdi::DC* dc, bool wantMask) {
  if (!ScriptSetNameValid(e, name)) return false;
  if (e.script.checkOnly) return NoteSet(e, name, s.frameCount);
  return LoadFrames(e, s, name, dc, wantMask);
}

bool ScriptLoadPaletteSet(Engine& e, gdi::DC* dc, const std::string& name) {
  if (e.script.checkOnly) return name.empty() || NoteSet(e, name, 1);
  return LoadPaletteSet(e, dc, name.c_str());
}

bool ScriptShowSplash(Engine& e, gdi::DC* dc, const std::string& text, const std::string& name) {
  if (e.script.checkOnly) return name.empty() || NoteSet(e, name, 1);
  return ShowSplash(e, dc, text.c_str(), name.c_str());
}

void ScriptRestartDay(Engine& e) {
  SelectDayAndRestartClock(e);
  AdvanceClock(e);
}

}  // namespace fp
