#include "sound/sound.h"

#include "app/engine.h"

namespace fp {
bool OpenSound(Engine& e) { return e.sound.deviceOpen; }
bool CloseSound(Engine& e) { return e.sound.deviceOpen; }
void FreeSounds(Engine& e) { e.sound.sounds.clear(); }
void SoundStep(Engine&) {}
void SoundStep(Engine&, SoundEntry&) {}
void FireSoundTriggers(Engine&, int32_t) {}
bool PlayWave(Engine&, const std::string&) { return false; }
bool IsValidSoundName(std::string_view name) { return !name.empty() && name.size() <= kSoundNameLimit; }
bool AddSound(Engine& e, SoundEntry entry) {
  e.sound.sounds.push_front(std::move(entry));
  return true;
}
}  // namespace fp
