#pragma once
// The pictures the script draws while it is read: the splash screen and the palette set.
namespace fp {

namespace gdi {
class DC;
}
struct Engine;

// The splash verb's picture: black screen, the text at (10, 10), the set's first frame centred.
bool ShowSplash(Engine& e, gdi::DC* dc, const char* text, const char* spriteSetName);
// The palette verb: loads the set once (which installs its palette) and discards it.
bool LoadPaletteSet(Engine& e, gdi::DC* dc, const char* spriteSetName);

}  // namespace fp
