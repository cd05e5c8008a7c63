/*
 * Resets and releases sprites, works out their frame timing, and keeps the z-ordered lists they
 * hang in. InsertByZOrder sets the owner through which label lookup and frame sharing reach the
 * rest of the list. A list owns its items: ClearList deletes them, and their destructor gives up
 * the frames.
 */
#include "scene/sprite.h"

#include "platform/text.h"
#include "scene/sprite_loading.h"

namespace fp {

Sprite::Sprite(SpriteKind k, int32_t madeId) : id(madeId), kind(k) { Reset(); }

Sprite::~Sprite() { Release(); }

void Sprite::Reset() {
  const int32_t keepId = id;
  const SpriteKind keepKind = kind;
  // Frames still held are given up first, so that resetting a loaded sprite leaks nothing.
  if (frames) UnloadFrames(*this);
  // UnloadFrames searches the owner's list by setName for a sprite to take the frames over, so
  // name and owner are cleared only after it.
  setName.clear();
  label.clear();
  text.clear();
  frames = nullptr;
  x = y = zOrder = 0;
  absRel = TimingMode::None;
  startTime = timeBase = fadeIn = duration = repeatCount = fadeOut = 0;
  reschedule = false;
  rescheduleMin = rescheduleMax = 0;
  creatorTrigger = triggerIndex = killTrigger = randomTrigger = 0;
  everyTick = holdAtEnd = persistent = discardFrames = noMask = false;
  modeDigit = specialMode = 0;
  alignX = alignY = 0;
  showBefore = false;
  endX = endY = radius = loops = steps = startAngle = endAngle = startBearing = endBearing = 0;
  hovering = creatorFired = drawPath = false;
  // -16 lets an analogue clock update even at second 0, as 0 > -16 + 10, and -1 equals no minute.
  // ClockFramesReloaded takes the pair to mean "never drawn".
  clockLastUpdate = -16;
  clockLastMinute = -1;
  clockRedraw = false;
  textCursor = 0;
  frameCount = 0;
  state = Idle;
  ticksSinceStart = currentFrame = frameTick = passCount = 0;
  forward = false;
  drawX = drawY = fadeLevel = fadeOutStep = frameInterval = triggerTime = 0;
  loaded = changed = false;
  owner = nullptr;
  pathStartX = pathStartY = pathEndX = pathEndY = pathSteps = phaseStart = phaseEnd = 0;
  startPassed = pathPending = false;
  wordLength = textX = textY = textDelay = scrollLines = fontId = 0;
  lastEnd = RunEnd{};
  next = nullptr;
  id = keepId;
  kind = keepKind;
}

void Sprite::Release() {
  UnloadFrames(*this);
  text.clear();
  label.clear();
  setName.clear();
}

bool Sprite::ComputeFrameInterval() {
  const int32_t n = frameCount;
  if (n <= 0) {
    frameInterval = 0;
    return false;
  }
  if (n == 1) {
    frameInterval = 0;
  } else if (everyTick) {
    frameInterval = 1;
  } else if (kind == Pixie) {
    frameInterval = steps / n;
  } else {
    // Ten times the duration divided by the frame count, rounded to nearest and at least 1:
    // duration 3 with 4 frames gives (2 + 30) / 4 = 8. The 64-bit type keeps negation and product
    // from overflowing.
    const int64_t d = duration < 0 ? -int64_t(duration) : int64_t(duration);
    int64_t v = (n / 2 + d * 10) / n;
    if (v == 0) v = 1;
    frameInterval = static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v);
  }
  return true;
}

// Items of equal zOrder keep their order of insertion, as the new one goes behind them.
void InsertByZOrder(Sprite& head, Sprite* item) {
  Sprite* at = &head;
  while (at->next && at->next->zOrder <= item->zOrder) at = at->next;
  item->next = at->next;
  at->next = item;
  item->owner = &head;
}

void ClearList(Sprite& head) {
  while (Sprite* item = head.next) {
    // The item leaves the list before deletion but keeps its owner, so its destructor can still
    // hand the frames to a remaining item or see that one shares them.
    head.next = item->next;
    item->next = nullptr;
    delete item;  // the destructor releases it
  }
}

Sprite* NumberItems(Sprite& head) {
  int32_t n = 3;
  for (Sprite* s = head.next; s; s = s->next) s->id = n++;
  Sprite* s = head.next;
  while (s && s->zOrder < kModifyBandTop) s = s->next;
  return s;
}

static Sprite* SearchFrom(Sprite* s, const std::string& name) {
  for (; s; s = s->next) {
    if (s->zOrder < kModifyBandTop) continue;
    if (!s->label.empty() && EqualNoCase(s->label.c_str(), name.c_str())) return s;
  }
  return nullptr;
}

Sprite* FindByLabel(const Sprite& sprite, const std::string& name) {
  const Sprite* head = sprite.owner ? sprite.owner : &sprite;
  return SearchFrom(head->next, name);
}

Sprite* FindNextByLabel(const std::string& name, const Sprite* after) {
  return after ? SearchFrom(after->next, name) : nullptr;
}

// An item whose fade-out has begun no longer counts as showing.
bool IsSetShowing(const Sprite& head, const std::string& name) {
  if (name.empty()) return false;
  for (const Sprite* s = head.next; s; s = s->next) {
    if (s->IsVisible() && EqualNoCase(s->setName.c_str(), name.c_str()) &&
        (!s->fadeOut || s->fadeOutStep == 0))
      return true;
  }
  return false;
}

}  // namespace fp
