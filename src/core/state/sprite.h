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

enum SpriteKind : int {
  Plain = 0,
  Simple = 1,
  MSimple = 2,
  Static = 3,
  Pixie = 4,
  Control = 5,
  Modify = 6
};
enum SpriteState : int { Idle = 0, Running = 1, Finished = 2, Frozen = 3 };

// How many solid rectangles a frame's cover holds (gfx/frame_cover.h): the largest one, and
// the strips along its top, bottom, left and right edges.
constexpr int kCoverSolids = 5;

// zOrder bands of the main list.
constexpr int32_t kModifyBandTop = -32000;  // below: modify items (never drawn)
constexpr int32_t kWindowBandTop = -1;      // -32000..-1: drawn inside the window picture

// How an item's start is timed: the letter the script writes after the zOrder. The values are
// those letters, so a trace or a parser sees the same characters.
enum class TimingMode : char {
  None = 0,
  Absolute = 'a',     // startTime is a time of day, against ClockSeconds
  Relative = 'r',     // startTime counts from the scene start (SceneSeconds)
  WithPrepare = 'i',  // like Relative, counting the prepare phase (SceneSeconds + PrepareSeconds)
  Triggered = 't',    // waits for triggerIndex to fire
  // Triggered, waiting out startTime seconds after triggerTime; back to Triggered when it starts
  // (set at run time only).
  TriggerDelay = 's',
  // An MSimple item on a later day of its run of days: the prepare phase starts it, then it is
  // Relative (set at read time only).
  PreRun = 'p',
};

// The letter of a timing mode (0 for None).
constexpr char TimingLetter(TimingMode mode) { return static_cast<char>(mode); }

// Why an item's last run ended, kept for the author's tools (`check --explain`); the run itself
// never reads it.
enum class RunEndCause : uint8_t {
  None = 0,
  RunOver,      // its passes, its duration or its flight were done
  ModeChanged,  // the scene mode no longer allowed it
  KillKey,      // another item fired its kill key
  SetChanged,   // a modify gave it another set
  Control,      // a control: it fired its keys
};
struct RunEnd {
  RunEndCause cause = RunEndCause::None;
  int32_t clock = 0;  // ClockSeconds when the end began (a fade-out follows it)
  int32_t key = 0;    // the kill key, or the modify's trigger key
  int32_t by = 0;     // id of the item that fired the key or of the modify; 0 for none
};

struct Sprite {
  // --- Identity and list links ---
  // Creation number (SceneState::NewSpriteId); the items of the main list are numbered 3, 4, ...
  // again after each read (NumberItems). The render-list diff matches entries by it.
  int32_t id = 0;
  SpriteKind kind = Plain;
  Sprite* next = nullptr;   // the next item of the list (ascending zOrder)
  Sprite* owner = nullptr;  // the list's head record

  // --- Given by the script line ---
  // The picture set (folder or resource name before any '-') and the item's own name for
  // triggers, modifies and PixieTarget. For a Modify item, `label` names its target item(s):
  // "a+b" several, "name-*" every item so named.
  std::string setName;
  std::string label;
  // Anchor point (alignX/alignY say which corner of the picture sits there). For a Control item:
  // two of the seven trigger keys it fires. For a Modify item: x is the operation (1 set name,
  // 2 text, 4 x, 6 x and y, 10 creator trigger, 11 current frame) and y the dataset column
  // (-1: only move the dataset's current row; -2: no dataset, the values are startTime and
  // fadeIn).
  int32_t x = 0;
  int32_t y = 0;
  // Drawing order and band (kModifyBandTop, kWindowBandTop). For a Modify item with a dataset:
  // the dataset id, counting down from kFirstDatasetId.
  int32_t zOrder = 0;
  TimingMode absRel = TimingMode::None;
  int32_t triggerIndex = 0;  // the key that starts a Triggered item (for a Modify: applies it)
  // Seconds: a time of day (Absolute) or from the mode's origin; a Triggered item's delay after
  // its key. For a Modify item: the dataset row selector, or the first value without a dataset.
  int32_t startTime = 0;
  // Nonzero: fade in over the run's first ten ticks. For a Control item: one of its keys; for a
  // Modify item without a dataset: the second value.
  int32_t fadeIn = 0;
  // Seconds one pass of a one-frame set lasts (0: no end), or the whole run an animation's
  // frames are spread over. For a Control item: one of its keys.
  int32_t duration = 0;
  // Passes to run (0: without end; negative: back and forth, -32766 without end). For a Control
  // item: one of its keys.
  int32_t repeatCount = 0;
  // Nonzero: fade out over ten ticks at the end. For a Control item: one of its keys.
  int32_t fadeOut = 0;
  bool everyTick = false;  // the frames move every tick ('*' duration; a pixie without 'x')
  bool holdAtEnd = false;  // a Static item stays on its last frame ('-' before the duration)
  // Run again after a random delay between rescheduleMin and rescheduleMax seconds; -1 and -1
  // mean no reschedule. At the end of a pixie's flight, 0 and 0 start it over and -1 and n hover
  // at the end point.
  bool reschedule = false;
  int32_t rescheduleMin = 0;
  int32_t rescheduleMax = 0;
  int32_t creatorTrigger = 0;  // the key fired at the end of the run (a Control item: its first)
  // The attribute letters.
  bool drawPath = false;       // 'z': a pixie draws its flight line into the PixieTarget picture
  bool discardFrames = false;  // 'd': a persistent item gives up its frames between runs
  bool noMask = false;         // 'q': frames loaded without transparency masks
  int32_t fontId = 0;          // 'f': font of a text or digital clock item (0..6)
  int32_t alignX = 0;          // 'o': 0 left, 1 centre, 2 right of the picture at x
  int32_t alignY = 0;          // 'o': 0 top, 1 middle, 2 bottom of the picture at y
  // 'x': 0 a plain picture; kSpecialAnalogueClock, kSpecialDigitalClock or kSpecialText
  // (scene/text_clock.h) a picture the item draws itself.
  int32_t specialMode = 0;
  int32_t modeDigit = 0;      // 'm': takes part only while SceneMode equals it (0: always)
  bool persistent = false;    // 'p': back to Idle at the end of a run instead of Finished
  int32_t killTrigger = 0;    // 'k': the key that stops the item while it is shown
  int32_t randomTrigger = 0;  // 'r': one of the items waiting for this key starts, at random
  bool showBefore = false;    // 'b': shown on its first frame from the scene start until its start
  // A pixie's flight: from (x, y) to (endX, endY), circling with radius in steps ticks per turn,
  // loops whole turns, between startAngle and endAngle (degrees).
  int32_t endX = 0;
  int32_t endY = 0;
  int32_t radius = 0;
  int32_t loops = 0;
  int32_t steps = 0;
  int32_t startAngle = 0;
  int32_t endAngle = 0;

  // --- Pictures ---
  SpriteFrame* frames = nullptr;  // the frame list (owned, or lent by another item of the list)
  int32_t frameCount = 0;         // frames of the set (counted at read time with discrete files)
  bool loaded = false;            // the frames were loaded for this item (or lent to it)
  // Changes whenever the sprite's picture changes other than by its frame number, which the
  // render-list diff must see: the sprite gave up its frames (its next start may show another
  // set, given by a modify, at the same place and frame number), or a pixie's flight line was
  // drawn into them. Not reset with the other fields.
  uint32_t pictureSerial = 0;

  // --- Run state ---
  SpriteState state = Idle;
  // Ticks since the start, counted by Tick from -1 (from 9 when the start had passed at read
  // time, which skips the fade-in).
  int32_t ticksSinceStart = 0;
  // Where the pass's duration counts from: the SceneSeconds or ClockSeconds of its start (for a
  // Triggered item, the seconds since its trigger time).
  int32_t timeBase = 0;
  int32_t triggerTime = 0;    // ClockSeconds when the item's key fired
  bool startPassed = false;   // an Absolute start already past at read time: no fade-in
  int32_t currentFrame = 0;   // 1-based frame shown (0: not placed yet)
  int32_t frameInterval = 0;  // ticks per frame (ComputeFrameInterval); 0 for a one-frame set
  int32_t frameTick = 0;      // ticks since the last frame step
  bool forward = false;       // the frames run forwards (back and forth: false on the way back)
  int32_t passCount = 0;      // passes ended in this run
  int32_t drawX = 0;          // the picture's top-left corner this tick
  int32_t drawY = 0;
  int32_t fadeLevel = 0;    // 0 fully shown .. 10 gone
  int32_t fadeOutStep = 0;  // 0 no fade-out; 1..11 its ticks
  bool changed = false;     // a special picture was redrawn: the render list repaints it
  RunEnd lastEnd;           // why and when the last run ended (NoteRunEnd)

  // --- Pixie path (SetUpPath, PixieFlightStep) ---
  int32_t startBearing = 0;  // the angles as bearings
  int32_t endBearing = 0;
  int32_t pathStartX = 0;  // where the circle's centre starts and ends
  int32_t pathStartY = 0;
  int32_t pathEndX = 0;
  int32_t pathEndY = 0;
  int32_t pathSteps = 0;   // ticks of the flight
  int32_t phaseStart = 0;  // steps into the turn at the start and at the end
  int32_t phaseEnd = 0;
  bool hovering = false;      // past the end, circling on at the end point
  bool creatorFired = false;  // the hover fired the creator trigger and goes on without end
  bool pathPending = false;   // the flight line is still to be drawn (drawPath)

  // --- Text and clocks ---
  // The text a text item shows word by word ('x5' with the current text, or a modify).
  std::string text;
  std::size_t textCursor = 0;  // index of the next character of `text` to show
  int32_t wordLength = 0;      // characters of the word being shown
  int32_t textX = 0;           // where the next word goes in the picture
  int32_t textY = 0;
  int32_t textDelay = 0;          // ticks before the next word
  int32_t scrollLines = 0;        // lines to scroll the picture up before the next word
  int32_t clockLastUpdate = -16;  // ClockSeconds of the clock's last update (-16: none)
  int32_t clockLastMinute = -1;   // the minute the clock last drew (-1: none)
  bool clockRedraw = false;       // the clock's frames were loaded afresh: its next update draws

  // The id comes from the scene that makes the item (SceneState::NewSpriteId).
  explicit Sprite(SpriteKind k = Plain, int32_t madeId = 0);
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  // Gives every field its "new" value; kind and id are left alone.
  void Reset();
  // Gives up the frames (UnloadFrames) and the owned texts.
  void Release();

  bool IsIdleOrFrozen() const { return state == Idle || state == Frozen; }
  bool IsVisible() const { return state == Running || state == Frozen; }

  // Ticks per frame from frameCount, duration, everyTick and steps; fails for no frames.
  bool ComputeFrameInterval();
};

}  // namespace fp
