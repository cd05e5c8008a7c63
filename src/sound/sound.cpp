#include "sound/sound.h"
namespace fp {
// Placeholders until the sound list lands.
void OpenSound(Engine&) {}
void CloseSound(Engine&) {}
void FreeSounds(Engine&) {}
void SoundStep(Engine&) {}
}  // namespace fp
