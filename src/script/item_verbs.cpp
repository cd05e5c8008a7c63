// The item verbs: each line declares one Sprite and inserts it into a scene list.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/engine.h"
#include "scene/sprite.h"
#include "script/field_readers.h"
#include "script/outside.h"
#include "script/scene_door.h"
#include "script/verbs.h"

namespace fp {

namespace {

SpriteKind KindOfVerb(const std::string& verb) {
  if (verb == "simple" || verb == "clock") return Simple;
  if (verb == "msimple") return MSimple;
  if (verb == "static") return Static;
  if (verb == "fly" || (verb.rfind("pixie", 0) == 0 && verb != "pixiepath")) return Pixie;
  if (verb == "control") return Control;
  if (verb == "modify") return Modify;
  return Plain;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A reschedule delay: "-n" is n seconds (so -1 stays -1); otherwise minutes, with optional
// ":seconds".
int32_t RescheduleDelay(const std::string& token) {
  if (!token.empty() && token[0] == '-') return ScriptInteger(token);
  int64_t seconds = int64_t(ScriptInteger(token)) * 60;
  const std::size_t colon = token.find(':');
  if (colon != std::string::npos)
    seconds += ScriptInteger(std::string_view(token).substr(colon + 1));
  return static_cast<int32_t>(seconds);
}

// The attribute letters, each at most once and in this order; whatever is left is an error.
bool ApplyAttributes(Engine& e, Sprite& s, bool& toSaverList) {
  const std::string& a = e.script.Attributes;
  std::size_t i = 0;
  auto take = [&](char letter) {
    if (i < a.size() && a[i] == letter) {
      ++i;
      return true;
    }
    return false;
  };
  // A letter that takes one character after it; false when the group ends first.
  auto takeChar = [&](char& out) {
    if (i >= a.size()) return false;
    out = a[i++];
    return true;
  };
  auto takeDigits = [&](std::string& out) {
    while (i < a.size() && IsDigit(a[i])) out.push_back(a[i++]);
  };
  char ch = 0;
  if (take('z')) s.drawPath = true;
  if (take('d')) s.discardFrames = true;
  if (take('q')) s.noMask = true;
  if (i + 1 < a.size() && a[i] == 'f') {
    ++i;
    takeChar(ch);
    s.fontId = ch - '0';
    if (s.fontId >= 7) {
      SetScriptError(e, "bad font id.");
      return false;
    }
  }
  while (i + 1 < a.size() && a[i] == 'o') {
    ++i;
    takeChar(ch);
    switch (ch) {
      case 'b':
        s.alignY = 2;
        break;
      case 'c':
        s.alignX = 1;
        s.alignY = 1;
        break;
      case 'm':
        s.alignY = 1;
        break;
      case 'r':
        s.alignX = 2;
        break;
      case 't':
        s.alignY = 0;
        break;
      default:
        break;
    }
  }
  if (i + 1 < a.size() && a[i] == 'x') {
    ++i;
    takeChar(ch);
    s.specialMode = ch - '0';
    if (s.specialMode == 5 && !e.script.CurrentText.empty()) s.text = e.script.CurrentText;
  }
  if (take('s')) toSaverList = true;
  if (i + 1 < a.size() && a[i] == 'm') {
    ++i;
    takeChar(ch);
    s.modeDigit = ch - '0';
  }
  if (take('p')) s.persistent = true;
  if (take('k')) {
    std::string digits;
    takeDigits(digits);
    s.killTrigger = ConvertCoordinate(e, Axis::T, digits);
  }
  if (take('r')) {
    std::string digits;
    takeDigits(digits);
    s.randomTrigger = ConvertCoordinate(e, Axis::T, digits);
  }
  if (take('b')) s.showBefore = true;
  if (i < a.size()) {
    SetScriptError(e, "bad attributes.");
    return false;
  }
  return true;
}

int64_t RandomDelay(RandomGenerator& random, const Sprite& s) {
  const int64_t r = random.Next();
  return s.rescheduleMin + r * (int64_t(s.rescheduleMax) - s.rescheduleMin) / 32767;
}

// Moves a past absolute start forward by random reschedule delays until it is no longer in the
// past. The delays lie between min and max whichever is larger, so they carry the start forward
// exactly when their average, (min + max) / 2, is positive; a pair that cannot (both not
// positive, or an average not positive) would loop for ever, and the item is discarded like one
// without a reschedule. A positive average may still be tiny (-1 and 2 seconds): the draws are
// bounded, and an item that has not arrived by then is discarded too.
bool RescheduleIntoFuture(Engine& e, Sprite& s) {
  constexpr int kMaxDraws = 1000000;
  if (int64_t(s.rescheduleMin) + s.rescheduleMax <= 0) return false;
  int64_t start = s.startTime;
  for (int draws = 0; start < e.view.ClockSeconds; ++draws) {
    if (draws == kMaxDraws) return false;
    start += RandomDelay(e.view.random, s);
  }
  s.startTime = static_cast<int32_t>(start);
  return true;
}

// Past absolute starts; false when the item is to be discarded without an error.
bool AdjustPastStart(Engine& e, Sprite& s) {
  s.startPassed = false;
  if (s.absRel != TimingMode::Absolute || s.startTime > e.view.ClockSeconds) return true;
  switch (s.kind) {
    case Static: {
      const int64_t repeats = s.repeatCount < 0 ? -int64_t(s.repeatCount) : int64_t(s.repeatCount);
      if (s.repeatCount == 0 || s.startTime + repeats * s.duration >= e.view.ClockSeconds) {
        s.startPassed = true;
        return true;
      }
      if (!s.reschedule) return false;
      return RescheduleIntoFuture(e, s);
    }
    case Pixie:
      if (!s.reschedule || s.rescheduleMin <= 0 || s.rescheduleMax <= 0) return false;
      return RescheduleIntoFuture(e, s);
    case Simple:
    case MSimple:
      s.startPassed = true;
      return true;
    default:
      return true;
  }
}

// The fields every item begins with: set name and label, x, y, zOrder, the timing letter (with a
// trigger index for 't'), the start time and the fade-in.
bool ReadItemHead(Engine& e, Sprite& s) {
  const SpriteKind kind = s.kind;
  std::string t;
  if (!ReadToken(e, t)) return false;
  {
    const std::string picked = PickByColours(e, t);
    s.setName = picked.substr(0, picked.find('-'));
    s.label = t.substr(0, t.find(':'));
  }
  const Axis xAxis = kind == Control ? Axis::T : Axis::X;
  const Axis yAxis = kind == Control ? Axis::T : Axis::Y;
  if (!ReadCoordinate(e, xAxis, s.x)) return false;
  if (!ReadCoordinate(e, yAxis, s.y)) return false;
  if (!ReadCoordinate(e, Axis::Z, s.zOrder)) return false;
  if (s.zOrder == 0) {
    SetScriptError(e, "invalid zOrder (0 not allowed).");
    return false;
  }
  if (!ReadToken(e, t)) return false;
  s.absRel = static_cast<TimingMode>(t.empty() ? '\0' : t[0]);
  if (s.absRel == TimingMode::Triggered) {
    if (!ReadCoordinate(e, Axis::T, s.triggerIndex)) return false;
    if (s.triggerIndex == 0) {
      SetScriptError(e, "invalid trigger index..");
      return false;
    }
  } else if (s.absRel != TimingMode::Absolute && s.absRel != TimingMode::Relative &&
             s.absRel != TimingMode::WithPrepare) {
    SetScriptError(e, "invalid Abs/Rel).");
    return false;
  }
  if (!ReadToken(e, t)) return false;
  if (kind == Modify) {
    s.startTime = ScriptInteger(t);
  } else if (!ParseTime(e, t, s.startTime)) {
    SetScriptError(e, "invalid Start time).");
    return false;
  }
  s.state = Idle;
  if (kind == Control) return ReadCoordinate(e, Axis::T, s.fadeIn);
  return ReadInteger(e, s.fadeIn);
}

// A clock's optional hand lengths (hours, minutes), both nonzero.
bool ReadClockHands(Engine& e, SceneDoor& scene) {
  if (!MoreOnLine(e)) return true;
  int32_t v = 0;
  if (!ReadInteger(e, v)) return false;
  if (v == 0) {
    SetScriptError(e, "Clock Hrs.");
    return false;
  }
  scene.SetClockHourHand(v);
  if (!ReadInteger(e, v)) return false;
  if (v == 0) {
    SetScriptError(e, "Clock Mins.");
    return false;
  }
  scene.SetClockMinuteHand(v);
  return true;
}

// A Static or Control item's duration ("-" holds a Static at its end, "*" runs every tick),
// repeat count and fade-out.
bool ReadRunFields(Engine& e, Sprite& s) {
  const bool control = s.kind == Control;
  std::string t;
  if (!ReadToken(e, t)) return false;
  std::string_view d = t;
  if (s.kind == Static && !d.empty() && d[0] == '-') {
    s.holdAtEnd = true;
    d.remove_prefix(1);
  }
  if (!d.empty() && d[0] == '*') {
    s.duration = 0;
    s.everyTick = true;
  } else {
    s.everyTick = false;
    s.duration = control ? ConvertCoordinate(e, Axis::T, d) : ScriptInteger(d);
  }
  if (control) {
    return ReadCoordinate(e, Axis::T, s.repeatCount) && ReadCoordinate(e, Axis::T, s.fadeOut);
  }
  return ReadInteger(e, s.repeatCount) && ReadInteger(e, s.fadeOut);
}

// A pixie's flight: the fade-out ("x" first: not every tick), the end point, radius, loops,
// steps and the start and end angles.
bool ReadPixieFields(Engine& e, Sprite& s) {
  std::string t;
  if (!ReadToken(e, t)) return false;
  std::string_view f = t;
  s.everyTick = true;
  if (!f.empty() && f[0] == 'x') {
    s.everyTick = false;
    f.remove_prefix(1);
  }
  s.fadeOut = ScriptInteger(f);
  if (!ReadCoordinate(e, Axis::X, s.endX)) return false;
  if (!ReadCoordinate(e, Axis::Y, s.endY)) return false;
  int32_t* fields[] = {&s.radius, &s.loops, &s.steps, &s.startAngle, &s.endAngle};
  for (int32_t* field : fields)
    if (!ReadInteger(e, *field)) return false;
  return true;
}

// The fields that depend on the item's kind.
bool ReadKindFields(Engine& e, SceneDoor& scene, Sprite& s, int32_t day) {
  switch (s.kind) {
    case Simple:
      return s.specialMode != 3 || ReadClockHands(e, scene);
    case MSimple:
      // On a later day of its run of days the item is started by the prepare phase.
      if (day != e.script.ActiveDaysFirst) {
        s.startTime = 0;
        s.absRel = TimingMode::PreRun;
      }
      return true;
    case Static:
    case Control:
      return ReadRunFields(e, s);
    case Pixie:
      return ReadPixieFields(e, s);
    default:
      return true;
  }
}

// The optional tail: reschedule delays (not for Simple), the creator trigger, then the
// attribute letters of the line.
bool ReadItemTail(Engine& e, Sprite& s, bool& toSaverList) {
  std::string t;
  if (s.kind != Simple && MoreOnLine(e)) {
    if (!ReadToken(e, t)) return false;
    s.rescheduleMin = RescheduleDelay(t);
    if (!ReadToken(e, t)) return false;
    s.rescheduleMax = RescheduleDelay(t);
    s.reschedule = !(s.rescheduleMin == -1 && s.rescheduleMax == -1);
  }
  if (MoreOnLine(e)) {
    if (!ReadCoordinate(e, Axis::T, s.creatorTrigger)) return false;
    if (s.creatorTrigger == 0) {
      SetScriptError(e, "bad creator trigger.");
      return false;
    }
  }
  return e.script.Attributes.empty() || ApplyAttributes(e, s, toSaverList);
}

// With the pictures in discrete files, the item's set must name a folder that has frames.
bool CountSetFrames(Engine& e, Sprite& s) {
  if (!e.app.ScreenFiles || s.kind == Control || s.setName.empty() ||
      s.setName.find('+') != std::string::npos) {
    return true;
  }
  if (!ScriptSetNameValid(e, s.setName)) return false;
  s.frameCount = ScriptCountFrameFiles(e, s.setName);
  if (s.frameCount == 0) {
    SetScriptError(e, "empty sprite directory!");
    return false;
  }
  return true;
}

// The declaration-time adjustments and the insertion into the scene or saver list. An item
// whose run lies in the past, or a saver-list item in a preview, is dropped without an error.
bool DeclareItem(Engine& e, SceneDoor& scene, std::unique_ptr<Sprite> s, bool toSaverList) {
  if (!AdjustPastStart(e, *s)) return true;
  if (s->kind == Modify && s->y != -2 && s->zOrder > kFirstDatasetId) {
    SetScriptError(e, "invalid zOrder (dataset id) for modify (must == -32001).");
    return false;
  }
  if (toSaverList && e.app.runMode == Preview) return true;
  scene.AddItem(std::move(s), toSaverList);
  return true;
}

}  // namespace

bool VerbItem(VerbCall& c) {
  Engine& e = c.e;
  const ScriptState& st = e.script;
  const int32_t day = e.view.CurrentDay;
  if (DayBeforeRange(e)) return true;  // ignored unread
  const SpriteKind kind = KindOfVerb(c.verb);
  if (kind == Plain) {
    SetScriptError(e, "verb not recognised.");
    return false;
  }
  if (day > st.ActiveDaysLast && !(kind == MSimple && day < st.MSimpleEnds)) return true;

  std::unique_ptr<Sprite> s = c.scene.NewItem(kind);
  if (c.verb == "clock") s->specialMode = 3;
  if (kind == Pixie && c.verb != "fly") s->alignX = s->alignY = 1;

  bool toSaverList = false;
  if (!ReadItemHead(e, *s) || !ReadKindFields(e, c.scene, *s, day) ||
      !ReadItemTail(e, *s, toSaverList) || !CountSetFrames(e, *s)) {
    return false;
  }
  return DeclareItem(e, c.scene, std::move(s), toSaverList);
}

bool VerbPixiePath(VerbCall& c) {
  std::string name;
  if (!ReadToken(c.e, name)) return false;
  c.e.script.PixieTarget = PickByColours(c.e, name);
  return true;
}

bool VerbText(VerbCall& c) {
  std::string text;
  if (!ReadField(c.e, text)) return false;
  c.e.script.CurrentText = text.substr(0, kMaxCurrentText);
  return true;
}

}  // namespace fp
