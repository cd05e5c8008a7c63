#pragma once
// Loading, sharing and giving up the frames of a sprite set.
#include <string>

namespace fp {

namespace gdi {
class DC;
}
struct Engine;
struct Sprite;
class Window;

// Loads the set's frames (from the built-in resources, or in the discrete-file mode from the
// images folder) and hangs them on the sprite; a loaded sprite of the same scene list lends its
// frames instead. The result is also kept in `loaded`. Failures are reported (the error screen).
bool LoadFrames(Engine& e, Sprite& sprite, const std::string& setName, gdi::DC* dc, bool wantMask);
// Gives up the frame list: hands it over to a sprite of the list that still needs it, frees it
// when no other sprite of the list holds it. Afterwards `loaded` is clear and `frames` empty.
void UnloadFrames(Sprite& sprite);
// Takes the other sprite's frame list (and, in resource mode, its frameCount) and computes the
// frame interval; false when the frame count is not positive.
bool ShareFrames(Sprite& sprite, Sprite& other, bool resourceMode);

// The window whose context the conversions use: the main window, when there is one.
Window* ConversionWindow(Engine& e);

}  // namespace fp
