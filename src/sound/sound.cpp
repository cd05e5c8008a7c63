#include "sound/sound.h"

#include <cstdio>

#include "core/engine.h"
#include "core/error_report.h"
#include "platform/backend.h"
#include "sound/wave_file.h"

namespace fp {

namespace {

// Strikes of the hour chime for a burst start: the hour on a twelve-hour dial (12 for 0). Starts
// that have moved past midnight still strike their hour of the day.
int32_t ChimeStrikes(int32_t burstStart) {
  int32_t hours = (burstStart >= 0 ? burstStart : 0) / 3600;
  hours %= 12;
  return hours == 0 ? 12 : hours;
}

bool IsDue(const SoundTimes& now, const SoundEntry& s) {
  switch (s.mode) {
    case 'a':
      return s.due <= now.clockSeconds;
    case 'r':
      return s.due <= now.sceneSeconds && !now.preparing;
    case 'i':
      return s.due <= now.sceneSeconds + now.prepareSeconds;
    case 's':
      return static_cast<int64_t>(s.triggerTime) + s.due <= now.clockSeconds;
    default:
      return false;  // 't' waits for its key
  }
}

void Record(Engine& e, const char* text) {
  if (e.traceSink) e.traceSink("sound", text);
}

std::string ClockText(int32_t seconds) {
  char buffer[16];
  const int32_t s = seconds < 0 ? 0 : seconds;
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", static_cast<int>(s / 3600),
                static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
  return buffer;
}

// The wave's file name without folder and extension, for the trace.
std::string NameOf(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0)
    name.resize(name.size() - 4);
  return name;
}

std::list<SoundEntry>::iterator Find(SoundState& sound, const SoundEntry& entry) {
  for (auto it = sound.sounds.begin(); it != sound.sounds.end(); ++it) {
    if (&*it == &entry) return it;
  }
  return sound.sounds.end();
}

// The end of a burst: the creator trigger, then the next burst, the next chime or the removal.
// Answers false when the entry has been removed.
bool EndBurst(Engine& e, SoundEntry& s, gdi::DC* dc, StartWaitingItems startWaiting) {
  // The scene starts its items waiting for the creator trigger (they may fire triggers that
  // change the sound list: the walk is not deferred).
  if (s.creatorTrigger != 0 && startWaiting != nullptr) startWaiting(e, s.creatorTrigger, dc);
  if (s.rescheduleCount == -1) {
    s.burstStart += s.rescheduleDelay;
    s.due = s.burstStart;
    s.playsLeft = ChimeStrikes(s.burstStart);
    return true;
  }
  if (s.rescheduleCount == 0) {
    auto it = Find(e.sound, s);
    if (it != e.sound.sounds.end()) e.sound.sounds.erase(it);
    return false;
  }
  // A negative count (other than -1) never runs out; it is left as it is.
  if (s.rescheduleCount > 0) s.rescheduleCount -= 1;
  s.burstStart += s.rescheduleDelay;
  s.due = s.burstStart;
  s.playsLeft = s.repeatCount;
  return true;
}

}  // namespace

bool IsValidSoundName(std::string_view name) {
  return !name.empty() && name.size() <= kSoundNameLimit;
}

SoundTimes SoundTimesOf(const Engine& e) {
  SoundTimes t;
  t.clockSeconds = e.view.ClockSeconds;
  t.sceneSeconds = e.view.SceneSeconds;
  t.prepareSeconds = e.scene.PrepareSeconds;
  t.preparing = e.scene.Preparing;
  t.startHour = e.view.StartHour;
  t.sceneStartSeconds = e.view.SceneStartSeconds;
  return t;
}

bool AddSound(SoundState& sound, const SoundTimes& now, SoundEntry entry) {
  // A single burst (-2) is a count of 0; taken before the catch-up, so that a single burst whose
  // time has passed is dropped like any other past burst.
  if (entry.rescheduleCount == -2) entry.rescheduleCount = 0;
  // Catch-up of a past absolute start.
  if (entry.mode == 'a' && entry.burstStart < now.clockSeconds && entry.rescheduleCount != -1) {
    if (entry.rescheduleDelay <= 0) {
      // The bursts never move on: all of them lie in the past.
      entry.rescheduleCount = -1;
    } else {
      while (entry.burstStart < now.clockSeconds) {
        if (entry.rescheduleCount == 0) {
          entry.rescheduleCount = -1;
          break;
        }
        if (entry.rescheduleCount > 0) entry.rescheduleCount -= 1;
        entry.burstStart += entry.rescheduleDelay;
      }
    }
    if (entry.rescheduleCount == -1) return false;
  }
  entry.playsLeft = entry.repeatCount;
  entry.due = entry.burstStart;
  if (entry.rescheduleCount == -1) {
    entry.burstStart += now.startHour * 3600;
    if (entry.burstStart < now.sceneStartSeconds) entry.burstStart += 3600;
    entry.due = entry.burstStart;
    entry.playsLeft = ChimeStrikes(entry.burstStart);
  }
  sound.sounds.push_front(std::move(entry));
  return true;
}

void SoundStep(Engine& e, SoundEntry& s, gdi::DC* dc, StartWaitingItems startWaiting) {
  if (!IsDue(SoundTimesOf(e), s)) return;
  if (s.mode == 's') s.mode = 't';
  if (e.app.ScreenFiles) {
    PlayWave(e, e.script.ImagesFolder + "wav/" + s.name + ".wav");
  }
  s.playsLeft -= 1;
  if (s.playsLeft > 0) {
    s.due += s.repeatDelay;
    return;
  }
  EndBurst(e, s, dc, startWaiting);
}

void SoundStep(Engine& e, gdi::DC* dc, StartWaitingItems startWaiting) {
  for (auto it = e.sound.sounds.begin(); it != e.sound.sounds.end();) {
    auto following = std::next(it);  // the entry may be removed
    SoundStep(e, *it, dc, startWaiting);
    it = following;
  }
}

void FireSoundTriggers(Engine& e, int32_t key, gdi::DC* dc, StartWaitingItems startWaiting) {
  if (key == 0) return;
  for (auto it = e.sound.sounds.begin(); it != e.sound.sounds.end();) {
    auto following = std::next(it);
    if (it->triggerKey == key) {
      it->triggerTime = e.view.ClockSeconds;
      it->mode = 's';
      SoundStep(e, *it, dc, startWaiting);
    }
    it = following;
  }
}

void FreeSounds(SoundState& sound) { sound.sounds.clear(); }

bool OpenSound(SoundState& sound, Backend* backend, bool enabled) {
  if (enabled && !sound.deviceOpen) {
    sound.deviceOpen = backend != nullptr && backend->OpenAudio();
    sound.deviceId = sound.deviceOpen ? 1 : 0;
  }
  return sound.deviceOpen;
}

bool CloseSound(SoundState& sound, Backend* backend) {
  if (sound.deviceOpen) {
    if (backend != nullptr) backend->CloseAudio();
    sound.deviceOpen = false;
    sound.deviceId = 0;
  }
  return sound.deviceOpen;
}

WavePlay PlayWaveFile(const SoundState& sound, Backend* backend, int32_t clockSeconds,
                      const std::string& path) {
  WavePlay result;
  char line[1200];
  const std::string when = ClockText(clockSeconds);
  const std::string name = NameOf(path);
  if (!sound.deviceOpen || backend == nullptr) {
    std::snprintf(line, sizeof line, "at=%s name=%s path=%s duration=0 result=closed", when.c_str(),
                  name.c_str(), path.c_str());
    result.record = line;
    return result;
  }
  // The file is checked first, so that a missing or broken wave is silence on every backend.
  WaveData wave;
  const WaveReadResult read = ReadWaveFile(path, wave);
  if (read != WaveReadResult::Ok) {
    std::snprintf(line, sizeof line, "at=%s name=%s path=%s duration=0 result=%s", when.c_str(),
                  name.c_str(), path.c_str(),
                  read == WaveReadResult::Missing      ? "missing"
                  : read == WaveReadResult::Unreadable ? "unreadable"
                                                       : "broken");
    result.record = line;
    return result;
  }
  int durationMs = 0;
  const bool played = backend->PlayWave(path, durationMs);
  if (durationMs <= 0) durationMs = wave.DurationMs();
  std::snprintf(line, sizeof line, "at=%s name=%s path=%s duration=%d result=%s", when.c_str(),
                name.c_str(), path.c_str(), played ? durationMs : 0, played ? "played" : "failed");
  result.played = played;
  result.record = line;
  return result;
}

bool PlayWave(Engine& e, const std::string& path) {
  const WavePlay play = PlayWaveFile(e.sound, e.backend, e.view.ClockSeconds, path);
  Record(e, play.record.c_str());
  return play.played;
}

}  // namespace fp
