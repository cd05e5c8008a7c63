// The sound verb: reads and checks one sound entry and hands it to the sound list.
#include "core/engine.h"
#include "script/field_readers.h"
#include "script/scene_door.h"
#include "script/verbs.h"
#include "sound/sound.h"

namespace fp {

bool VerbSound(VerbCall& c) {
  Engine& e = c.e;
  if (!DayInRange(e)) return true;  // ignored unread
  SoundEntry s;
  std::string t;
  if (!ReadToken(e, t)) return false;
  if (!IsValidSoundName(t)) {
    SetScriptError(e, "sound name too long (more than 31 characters).");
    return false;
  }
  s.name = t;
  if (!ReadToken(e, t)) return false;
  // Only the first character counts, so a longer word starting with 'a' equals "a". An empty token
  // becomes a zero byte, which the test below refuses.
  s.mode = t.empty() ? '\0' : t[0];
  // Only a triggered sound has this extra field. Key 0 is refused because FireSoundTriggers
  // ignores it.
  if (s.mode == 't') {
    if (!ReadCoordinate(e, Axis::T, s.triggerKey)) return false;
    if (s.triggerKey == 0) {
      SetScriptError(e, "invalid trigger index..");
      return false;
    }
  } else if (s.mode != 'a' && s.mode != 'r' && s.mode != 'i') {
    SetScriptError(e, "invalid Abs/Rel).");
    return false;
  }
  struct TimeField {
    int32_t* value;
    const char* text;
  };
  // Reuses t, so the name and mode must have been copied out before this runs.
  auto readTime = [&](const TimeField& f) {
    if (!ReadToken(e, t)) return false;
    if (!ParseTime(e, t, *f.value)) {
      SetScriptError(e, f.text);
      return false;
    }
    return true;
  };
  // Negative counts pass: AddSound takes a reschedule count of -2 as a single burst and -1 as the
  // hour chime.
  auto readCount = [&](int32_t& v) {
    if (!ReadInteger(e, v)) return false;
    if (v == 0) {
      SetScriptError(e, "Repeat count.");
      return false;
    }
    return true;
  };
  // These calls follow the field order on the line.
  if (!readTime({&s.burstStart, "invalid Start time)."})) return false;
  if (!readTime({&s.repeatDelay, "invalid Repeat delay)."})) return false;
  if (!readCount(s.repeatCount)) return false;
  if (!readTime({&s.rescheduleDelay, "invalid Reschedule delay)."})) return false;
  if (!readCount(s.rescheduleCount)) return false;
  if (MoreOnLine(e)) {
    if (!ReadCoordinate(e, Axis::T, s.creatorTrigger)) return false;
    // Zero stands for no creator trigger in EndBurst, so it cannot be written explicitly.
    if (s.creatorTrigger == 0) {
      SetScriptError(e, "bad creator trigger.");
      return false;
    }
  }
  // False: all its bursts lie in the past, not an error.
  c.scene.AddSound(std::move(s));
  return true;
}

}  // namespace fp
