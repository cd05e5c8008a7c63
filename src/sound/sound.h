#pragma once
// Wave sounds scheduled by the script and by triggers.
#include <cstdint>
#include <string>
#include <string_view>

namespace fp {
namespace gdi {
class DC;
}
class Backend;
struct Engine;
struct SoundEntry;
struct SoundState;

// The time values the sounds read.
struct SoundTimes {
  int32_t clockSeconds = 0;       // ClockSeconds
  int32_t sceneSeconds = 0;       // SceneSeconds
  int32_t prepareSeconds = 0;     // PrepareSeconds
  bool preparing = false;         // the prepare phase is running
  int32_t startHour = 0;          // StartHour
  int32_t sceneStartSeconds = 0;  // SceneStartSeconds
};
// The engine's time values, as the sounds read them.
SoundTimes SoundTimesOf(const Engine& e);

// Opens the sound device of the backend when `enabled` (the SoundEnabled setting); answers the
// open flag.
bool OpenSound(SoundState& sound, Backend* backend, bool enabled);
// Closes the sound device; answers the open flag.
bool CloseSound(SoundState& sound, Backend* backend);
// Frees every sound; the list ends empty.
void FreeSounds(SoundState& sound);
// What the end of a burst with a creator trigger does: the scene starts its items waiting for
// that key. Sound sits below the scene, so the scene hands its function in; nullptr starts
// nothing.
using StartWaitingItems = void (*)(Engine& e, int32_t key, gdi::DC* dc);
// Steps every sound of the list once (called first thing by Animate). The sound steps take the
// whole engine: a sound that is due plays through the backend from the images folder and traces
// its record, and the end of a burst hands the engine to startWaiting.
void SoundStep(Engine& e, gdi::DC* dc, StartWaitingItems startWaiting);
// The due test and what follows it for one entry; the entry may be removed from the list (it is
// then gone: do not touch it afterwards).
void SoundStep(Engine& e, SoundEntry& entry, gdi::DC* dc, StartWaitingItems startWaiting);
// Trigger firing: every sound whose trigger key is `key` gets its trigger time and mode 's' and is
// stepped at once.
void FireSoundTriggers(Engine& e, int32_t key, gdi::DC* dc, StartWaitingItems startWaiting);
// What playing a wave did: whether it played, and the "sound" trace record that says so.
struct WavePlay {
  bool played = false;
  std::string record;
};
// Plays one wave file from its start and returns when it has finished; not played when the
// device is not open or the file cannot be opened or played. `clockSeconds` dates the record.
WavePlay PlayWaveFile(const SoundState& sound, Backend* backend, int32_t clockSeconds,
                      const std::string& path);
// PlayWaveFile with the engine's device and clock; the record goes to the engine's trace sink.
bool PlayWave(Engine& e, const std::string& path);

// The sound verb's checks and declaration-time adjustments.
// True when `name` fits the 31-character limit of a sound name.
bool IsValidSoundName(std::string_view name);
// The end of a sound's declaration, after its fields are read: catch-up of a past absolute
// start, the chime's first strike, the single-burst form -2, then the entry at the front of the
// list. Answers false when the entry is discarded (all its bursts lie in the past); that is not
// an error.
bool AddSound(SoundState& sound, const SoundTimes& now, SoundEntry entry);
}  // namespace fp
