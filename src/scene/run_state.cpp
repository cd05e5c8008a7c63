#include "scene/run_state.h"

#include <cstdlib>

#include "core/engine.h"
#include "scene/frame_access.h"
#include "scene/pixie.h"
#include "scene/sprite_loading.h"
#include "scene/text_clock.h"
#include "scene/triggers.h"

namespace fp {

void SetTimeBase(const ViewState& view, Sprite& s) {
  switch (s.absRel) {
    case TimingMode::Relative:
    case TimingMode::WithPrepare:
      s.timeBase = view.SceneSeconds;
      break;
    case TimingMode::Triggered:
      s.timeBase = view.ClockSeconds - s.triggerTime;
      break;
    default:
      s.timeBase = view.ClockSeconds;
      break;
  }
}

bool ModeMatches(const SceneState& scene, const Sprite& s) {
  return s.modeDigit == 0 || s.modeDigit == scene.SceneMode;
}

// The start condition of the item's timing mode.
static bool StartConditionHolds(const Engine& e, const Sprite& s) {
  const ViewState& v = e.view;
  switch (s.absRel) {
    case TimingMode::Absolute:
      return v.ClockSeconds >= s.startTime;
    case TimingMode::Relative:
      return v.SceneSeconds >= s.startTime;
    case TimingMode::WithPrepare:
      return int64_t(v.SceneSeconds) + e.scene.PrepareSeconds >= s.startTime;
    case TimingMode::TriggerDelay:
      return int64_t(v.ClockSeconds) >= int64_t(s.triggerTime) + s.startTime;
    case TimingMode::PreRun:
      return true;
    default:  // Triggered waits for its trigger
      return false;
  }
}

bool StartCheck(Engine& e, Sprite& s, gdi::DC* dc) {
  if (s.kind == Modify) return true;
  if (s.IsIdleOrFrozen() && ModeMatches(e.scene, s) && StartConditionHolds(e, s)) {
    if (s.absRel == TimingMode::TriggerDelay) s.absRel = TimingMode::Triggered;
    return Start(e, s, dc);
  }
  return s.state == Running || s.state == Frozen;
}

bool Start(Engine& e, Sprite& s, gdi::DC* dc) {
  if (e.view.ErrorStopped) return false;
  if (s.kind == Control) {
    StartControl(e, s, dc);
    return true;
  }
  const bool hadFrames = s.loaded;
  if (!LoadFrames(e, s, s.setName, dc, !s.noMask)) return false;
  if (!hadFrames) ClockFramesReloaded(s);
  s.passCount = 0;
  s.forward = true;
  if (s.kind == Pixie) {
    SetUpPath(s);
    PlaceSprite(s);  // where the flight begins, also for a pixie held before its first step
  }
  PrepareGlyphs(e, s);
  if (s.specialMode == kSpecialText) {
    s.textCursor = 0;
    s.wordLength = 0;
    s.textX = 1;
    s.textY = 0;
    s.textDelay = 0;
  }
  s.fadeOutStep = 0;
  s.fadeLevel = 0;
  s.currentFrame = (s.frameCount > 1 || s.kind == Pixie) ? 0 : 1;
  // The first frame step comes on the first tick.
  s.frameTick = s.frameInterval > 0 ? s.frameInterval - 1 : -1;
  if (s.startPassed) {
    // The start time had passed when the script was read: skip the fade-in.
    s.startPassed = false;
    s.ticksSinceStart = 9;
  } else {
    s.ticksSinceStart = -1;
  }
  if (s.drawPath) s.pathPending = true;
  s.state = Running;
  SetTimeBase(e.view, s);
  return true;
}

bool CountPass(Sprite& s) {
  s.passCount += 1;
  int64_t n = s.repeatCount < 0 ? -int64_t(s.repeatCount) : int64_t(s.repeatCount);
  if (s.repeatCount == -32766) n = 0;  // forwards and backwards without end
  return n == 0 || s.passCount != n;
}

bool BeginFadeOut(const SceneState& scene, Sprite& s) {
  if (s.holdAtEnd) {
    if (ModeMatches(scene, s)) s.state = Frozen;
    return false;
  }
  if (s.fadeOut) {
    s.fadeOutStep = 1;
    return true;
  }
  return false;
}

void NoteRunEnd(const Engine& e, Sprite& s, RunEndCause cause, int32_t key, int32_t by) {
  s.lastEnd = RunEnd{cause, e.view.ClockSeconds, key, by};
}

void Finish(Engine& e, Sprite& s, gdi::DC*) {
  if (s.reschedule && s.rescheduleMin > 0 && s.rescheduleMax > 0) {
    if (s.absRel == TimingMode::Triggered) s.absRel = TimingMode::Relative;
    const int64_t r = e.view.random.Next();
    const bool sceneClock = s.absRel == TimingMode::Relative || s.absRel == TimingMode::WithPrepare;
    const int64_t base = sceneClock ? e.view.SceneSeconds : e.view.ClockSeconds;
    const int64_t start =
        s.rescheduleMin + r * (int64_t(s.rescheduleMax) - s.rescheduleMin) / 32767 + base;
    s.startTime = static_cast<int32_t>(start);
    if (s.state != Frozen) s.state = Idle;
    return;
  }
  if (s.state == Frozen) return;
  if (s.persistent) {
    s.state = Idle;
    if (s.discardFrames) UnloadFrames(s);
  } else {
    s.state = Finished;
    s.Release();
  }
}

void PlaceSprite(Sprite& s) {
  s.drawX = BoundedPosition(s.x);
  s.drawY = BoundedPosition(s.y);
  if (s.frames) {
    const SpriteFrame* first = s.frames;
    const int32_t w = FrameWidth(first);
    const int32_t h = FrameHeight(first);
    if (s.alignX == 1) s.drawX -= w / 2;
    else if (s.alignX == 2) s.drawX -= w;
    if (s.alignY == 1) s.drawY -= h / 2;
    else if (s.alignY == 2) s.drawY -= h;
  }
  if (s.currentFrame == 0) s.currentFrame = 1;
}

// A held item (frozen under the star, fading out) keeps its place. For most items that is their
// anchor point; a pixie is wherever its flight has brought it (Start put it at its start point).
static void HoldPlace(Sprite& s) {
  if (s.kind != Pixie) {
    PlaceSprite(s);
    return;
  }
  if (s.currentFrame == 0) s.currentFrame = 1;
}

// The end of a run: the creator trigger, then a hold or fade-out, or the end.
static void EndOfRun(Engine& e, Sprite& s, gdi::DC* dc, RunEndCause cause) {
  NoteRunEnd(e, s, cause);
  FireTrigger(e, s, dc, s.creatorTrigger);
  if (BeginFadeOut(e.scene, s)) {
    PlaceSprite(s);
    return;
  }
  Finish(e, s, dc);
}

// One-frame sets: has the current pass's time run out?
static bool OneFramePassOver(const Engine& e, const Sprite& s) {
  const int64_t d = s.duration;
  switch (s.absRel) {
    case TimingMode::Absolute:
      return s.startTime + d <= e.view.ClockSeconds;
    case TimingMode::Relative:
    case TimingMode::WithPrepare:
      return s.timeBase + d <= e.view.SceneSeconds;
    case TimingMode::Triggered:
      return int64_t(s.triggerTime) + s.timeBase + d <= e.view.ClockSeconds;
    default:
      return false;
  }
}

// Clocks and text move on every running tick, also while the item is held under the star.
static void StepSpecial(Engine& e, Sprite& s) {
  switch (s.specialMode) {
    case kSpecialAnalogueClock:
      UpdateAnalogueClock(e, s);
      break;
    case kSpecialDigitalClock:
      UpdateDigitalClock(e, s);
      break;
    case kSpecialText:
      StepText(e, s);
      break;
    default:
      break;
  }
}

// FreezeUnderStar holds items in place while the star opening runs, except during their fades.
static bool HeldUnderStar(const Engine& e, const Sprite& s) {
  return e.scene.FreezeUnderStar && e.view.StarStarted && !(s.fadeIn && s.ticksSinceStart < 10) &&
         s.fadeOutStep == 0;
}

// The fade steps: the fade-in over the run's first ten ticks (t counts them), the fade-out over
// ten ticks after its start. Answers whether this tick was one of them.
static bool StepFade(Engine& e, Sprite& s, gdi::DC* dc, int32_t t) {
  if (s.fadeIn && t <= 10) {
    s.fadeLevel = 10 - t;
    // The duration counts from the end of the fade-in.
    if (s.fadeLevel == 0) SetTimeBase(e.view, s);
    if (s.currentFrame == 0) s.currentFrame = 1;
    PlaceSprite(s);
    return true;
  }
  if (s.fadeOutStep != 0) {
    if (s.fadeOutStep >= 11) {
      s.fadeOutStep = 0;
      Finish(e, s, dc);
      return true;
    }
    s.fadeLevel = s.fadeOutStep;
    s.fadeOutStep += 1;
    HoldPlace(s);
    return true;
  }
  return false;
}

// The next frame of an animated set: forwards, starting again at the first frame after each
// pass, or (a negative repeat count) back and forth. Answers false when the pass that ended was
// the run's last, after EndOfRun.
static bool NextFrame(Engine& e, Sprite& s, gdi::DC* dc) {
  const bool passEnds = s.forward ? s.currentFrame == s.frameCount : s.currentFrame == 1;
  if (!passEnds) {
    s.currentFrame += s.forward ? 1 : -1;
    return true;
  }
  const bool more = CountPass(s);
  if (!more || !ModeMatches(e.scene, s)) {
    EndOfRun(e, s, dc, more ? RunEndCause::ModeChanged : RunEndCause::RunOver);
    return false;
  }
  if (!s.forward) {
    s.currentFrame = 2;
    s.forward = true;
  } else if (s.repeatCount >= 0) {
    s.currentFrame = 1;
  } else {
    s.currentFrame -= 1;
    s.forward = false;
  }
  return true;
}

// An animated set moves one frame every frameInterval ticks.
static void StepFrames(Engine& e, Sprite& s, gdi::DC* dc) {
  s.frameTick += 1;
  if (s.frameTick == s.frameInterval) {
    s.frameTick = 0;
    if (!NextFrame(e, s, dc)) return;
  }
  PlaceSprite(s);
}

// A one-frame set's pass lasts its duration (or ends when the scene mode no longer matches);
// a Simple item stays until something else ends it.
static void StepOneFrameSet(Engine& e, Sprite& s, gdi::DC* dc) {
  if (s.kind != Simple) {
    const bool matches = ModeMatches(e.scene, s);
    const bool passOver = (s.duration > 0 && OneFramePassOver(e, s)) || !matches;
    if (passOver) {
      const bool more = CountPass(s);
      if (!more || !ModeMatches(e.scene, s)) {
        EndOfRun(e, s, dc, more ? RunEndCause::ModeChanged : RunEndCause::RunOver);
        return;
      }
      s.timeBase += s.duration;
    }
  }
  PlaceSprite(s);
}

void Tick(Engine& e, Sprite& s, gdi::DC* dc) {
  if (s.state != Running) return;
  StepSpecial(e, s);
  if (HeldUnderStar(e, s)) {
    HoldPlace(s);
    return;
  }
  const int32_t t = ++s.ticksSinceStart;
  if (StepFade(e, s, dc, t)) return;
  if (s.kind == Pixie) {
    PixieFlightStep(e, s, dc);
  } else if (s.frameInterval > 0) {
    StepFrames(e, s, dc);
  } else {
    StepOneFrameSet(e, s, dc);
  }
}

}  // namespace fp
