#pragma once
// The scene item record. The operations on the scene lists that hold it are in scene/sprite.h;
// its member functions are defined in scene/sprite.cpp.
//
// A scene list is a singly linked list hanging from a head record (a Plain sprite whose `next` is
// the first item); each item's `owner` points back at the head. Lists are kept in ascending zOrder.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fp {

struct SpriteFrame;  // gfx/sprite_frame.h

enum SpriteKind : int { Plain = 0, Simple = 1, MSimple = 2, Static = 3, Pixie = 4, Control = 5, Modify = 6 };
enum SpriteState : int { Idle = 0, Running = 1, Finished = 2, Frozen = 3 };

// zOrder bands of the main list.
constexpr int32_t kModifyBandTop = -32000;  // below: modify items (never drawn)
constexpr int32_t kWindowBandTop = -1;      // -32000..-1: drawn inside the window picture

struct Sprite {
  int32_t id = 0;
  SpriteKind kind = Plain;
  std::string setName;
  std::string label;
  Sprite* next = nullptr;
  SpriteFrame* frames = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  int32_t zOrder = 0;
  char absRel = 0;
  int32_t startTime = 0;
  int32_t timeBase = 0;
  int32_t fadeIn = 0;
  int32_t duration = 0;
  int32_t repeatCount = 0;
  int32_t fadeOut = 0;
  int32_t reschedule = 0;
  int32_t rescheduleMin = 0;
  int32_t rescheduleMax = 0;
  int32_t creatorTrigger = 0;
  int32_t triggerIndex = 0;
  int32_t killTrigger = 0;
  int32_t randomTrigger = 0;
  int32_t everyTick = 0;
  int32_t holdAtEnd = 0;
  int32_t persistent = 0;
  int32_t discardFrames = 0;
  int32_t noMask = 0;
  int32_t modeDigit = 0;
  int32_t specialMode = 0;
  int32_t alignX = 0;
  int32_t alignY = 0;
  int32_t showBefore = 0;
  int32_t endX = 0;
  int32_t endY = 0;
  int32_t radius = 0;
  int32_t loops = 0;
  int32_t steps = 0;
  int32_t startAngle = 0;
  int32_t endAngle = 0;
  int32_t startBearing = 0;
  int32_t endBearing = 0;
  int32_t hovering = 0;
  int32_t creatorFired = 0;
  int32_t drawPath = 0;
  int32_t clockLastUpdate = -16;
  int32_t clockLastMinute = -1;
  int32_t clockRedraw = 0;  // the clock's frames were loaded afresh: its next update draws
  std::string text;
  std::size_t textCursor = 0;  // index of the next character of `text` to show
  int32_t frameCount = 0;
  SpriteState state = Idle;
  int32_t ticksSinceStart = 0;
  int32_t currentFrame = 0;
  int32_t frameTick = 0;
  int32_t forward = 0;
  int32_t passCount = 0;
  int32_t drawX = 0;
  int32_t drawY = 0;
  int32_t fadeLevel = 0;
  int32_t fadeOutStep = 0;
  int32_t frameInterval = 0;
  int32_t loaded = 0;
  int32_t triggerTime = 0;
  int32_t changed = 0;
  // Changes whenever the sprite's picture changes other than by its frame number, which the
  // render-list diff must see: the sprite gave up its frames (its next start may show another
  // set, given by a modify, at the same place and frame number), or a pixie's flight line was
  // drawn into them. Not reset with the other fields.
  uint32_t pictureSerial = 0;
  Sprite* owner = nullptr;
  int32_t pathStartX = 0;
  int32_t pathStartY = 0;
  int32_t pathEndX = 0;
  int32_t pathEndY = 0;
  int32_t pathSteps = 0;
  int32_t phaseStart = 0;
  int32_t phaseEnd = 0;
  int32_t startPassed = 0;
  int32_t pathPending = 0;
  int32_t wordLength = 0;
  int32_t textX = 0;
  int32_t textY = 0;
  int32_t textDelay = 0;
  int32_t scrollLines = 0;
  int32_t fontId = 0;

  Sprite();
  explicit Sprite(SpriteKind k);
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  // Gives every field its "new" value; kind and id are left alone.
  void Reset();
  // Gives up the frames (UnloadFrames) and the owned texts.
  void Release();

  bool IsIdleOrFrozen() const { return state == Idle || state == Frozen; }
  bool IsVisible() const { return state == Running || state == Frozen; }
  bool IsRunning() const { return state == Running; }

  // Ticks per frame from frameCount, duration, everyTick and steps; fails for no frames.
  bool ComputeFrameInterval();

  // Running count of every sprite made; tests may reset it.
  static int32_t s_madeCount;
};

}  // namespace fp
