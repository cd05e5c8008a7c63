#pragma once
// Wave sounds scheduled by the script and by triggers.
#include <cstdint>
#include <string>
#include <string_view>

namespace fp {
namespace gdi { class DC; }
struct Engine;
struct SoundEntry;

// Opens the sound device when the SoundEnabled setting is on; answers the open flag.
bool OpenSound(Engine& e);
// Closes the sound device; answers the open flag.
bool CloseSound(Engine& e);
// Frees every sound; the list ends empty.
void FreeSounds(Engine& e);
// What the end of a burst with a creator trigger does: the scene starts its items waiting for
// that key. Sound sits below the scene, so the scene hands its function in; nullptr starts
// nothing.
using StartWaitingItems = void (*)(Engine& e, int32_t key, gdi::DC* dc);
// Steps every sound of the list once (called first thing by Animate).
void SoundStep(Engine& e, gdi::DC* dc, StartWaitingItems startWaiting);
// The due test and what follows it for one entry; the entry may be removed from the list (it is
// then gone: do not touch it afterwards).
void SoundStep(Engine& e, SoundEntry& entry, gdi::DC* dc, StartWaitingItems startWaiting);
// Trigger firing: every sound whose trigger key is `key` gets its trigger time and mode 's' and is
// stepped at once.
void FireSoundTriggers(Engine& e, int32_t key, gdi::DC* dc, StartWaitingItems startWaiting);
// Plays one wave file from its start and returns when it has finished; false when the device is
// not open or the file cannot be opened or played.
bool PlayWave(Engine& e, const std::string& path);

// The sound verb's checks and declaration-time adjustments.
// True when `name` fits the 31-character limit of a sound name.
bool IsValidSoundName(std::string_view name);
// The end of a sound's declaration, after its fields are read: catch-up of a past absolute
// start, the chime's first strike, the single-burst form -2, then the entry at the front of the
// list. Answers false when the entry is discarded (all its bursts lie in the past); that is not
// an error.
bool AddSound(Engine& e, SoundEntry entry);
}  // namespace fp
