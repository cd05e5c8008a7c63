#pragma once
// The sound list and the sound device state.
#include <cstdint>
#include <list>
#include <string>

namespace fp {

namespace gdi {
class DC;
}
struct Engine;

constexpr std::size_t kSoundNameLimit = 31;  // characters of a wave file name

// One sound declared by the script's sound verb.
struct SoundEntry {
  int32_t triggerTime = 0;      // ClockSeconds when the trigger key last fired
  int32_t due = 0;              // when the next play is due, in the clock of the mode
  int32_t playsLeft = 0;        // plays still to come in the current burst
  std::string name;             // wave file name without folder and extension, at most 31
  char mode = 'a';              // 'a' time of day, 'r' scene time after preparation,
                                // 'i' scene time with preparation, 't' waiting, 's' triggered
  int32_t burstStart = 0;       // start of the current burst
  int32_t repeatDelay = 0;      // seconds between the plays of a burst
  int32_t repeatCount = 0;      // plays per burst
  int32_t rescheduleDelay = 0;  // seconds between bursts
  int32_t rescheduleCount = 0;  // further bursts; -1 an hourly chime without end
  int32_t creatorTrigger = 0;   // started in SceneList when a burst ends; 0 none
  int32_t triggerKey = 0;       // the key that fires a 't' sound
};

struct SoundState {
  // The scene's sounds, newest first.
  std::list<SoundEntry> sounds;
  // The sound device.
  bool deviceOpen = false;
  int32_t deviceId = 0;
};

}  // namespace fp
