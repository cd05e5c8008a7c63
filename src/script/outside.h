#pragma once
// The operations of the window, the time base and the graphics assets that the verbs call,
// gathered in one place; in check mode they look pictures up instead of decoding them.
#include <cstdint>
#include <string>

namespace fp {

namespace gdi {
class DC;
}
struct Engine;
struct Sprite;

// The display's colour count, for PickByColours.
int ScriptColourCount(Engine& e, gdi::DC* dc);
// False with a script error for a set name that cannot be part of a path.
bool ScriptSetNameValid(Engine& e, const std::string& setName);
// Consecutive frame files of a set below the images folder.
int32_t ScriptCountFrameFiles(Engine& e, const std::string& setName);
// Loads a sprite's frames (LoadFrames); in check mode only finds the set.
bool ScriptLoadFrames(Engine& e, Sprite& s, const std::string& name, gdi::DC* dc, bool wantMask);
// LoadPaletteSet and ShowSplash of the animation window.
bool ScriptLoadPaletteSet(Engine& e, gdi::DC* dc, const std::string& name);
bool ScriptShowSplash(Engine& e, gdi::DC* dc, const std::string& text, const std::string& name);
// SelectDayAndRestartClock then AdvanceClock.
void ScriptRestartDay(Engine& e);

}  // namespace fp
