#pragma once
// The one door through which the script reader fills in the scene's description. The verbs read
// and check their fields and keep the reader's own values in ScriptState; everything the reading
// hands to another subsystem (the view's size, gravity, splash time and calendar, the drawing
// layer's background, the scene's lists and fixed sprites, the snow, the opening and the clock
// hands, the sound list and the datasets) goes through one of these operations, each writing the
// one thing it names. Reads of other subsystems' values (the current day, the clock, the random
// generator, the run mode and settings) stay direct. The splash picture is shown by the outside
// operations (outside.h), not described here.
#include <cstdint>
#include <memory>
#include <string>

#include "core/state/sprite.h"

namespace fp {

namespace gdi {
class DC;
}
struct Engine;
struct SoundEntry;

class SceneDoor {
 public:
  explicit SceneDoor(Engine& e) : e_(e) {}

  // --- The view ---------------------------------------------------------------------------
  void SetSceneWidth(int32_t width);
  void SetSceneHeight(int32_t height);
  void SetGravity(int32_t gravity);
  void SetSplashSeconds(int32_t seconds);
  void SetCalendarMode(int32_t mode);
  // Day 0 of the calendar (a run that starts on no particular day).
  void ResetCurrentDay();
  // Selects the day of the calendar anew and restarts the clock on it.
  void RestartDay();

  // --- The drawing layer ------------------------------------------------------------------
  bool LoadPalette(gdi::DC* dc, const std::string& name);
  void SetPlainBackground();
  void SetBackgroundColour(uint32_t colour);  // the border takes the same colour

  // --- The scene --------------------------------------------------------------------------
  void SetFreezeUnderStar();
  // One picture for the backdrop sprite.
  bool LoadBackdrop(const std::string& name, gdi::DC* dc);
  // The window sprite's set and its one picture, loaded under loadName.
  bool LoadWindowPicture(const std::string& setName, const std::string& loadName, gdi::DC* dc);
  // The window sprite runs from its first frame at the top left.
  void StartWindow();
  // The set and frame count of the saver list's head (the opening's pictures).
  void SetSaverSetName(const std::string& name);
  void SetSaverFrameCount(int32_t count);
  // A new item with the next sprite id; AddItem inserts it by z-order into the saver or scene
  // list.
  std::unique_ptr<Sprite> NewItem(SpriteKind kind);
  void AddItem(std::unique_ptr<Sprite> item, bool toSaverList);
  bool AddDatasetField(int32_t slot, const std::string& text);
  bool EndDatasetRow(int32_t slot);
  // Before a reading: no first scene item yet and the prepare phase to come.
  void BeginScene();
  // After a successful reading: the scene list numbered and its prepare countdown started.
  void FinishScene();

  // --- The effects ------------------------------------------------------------------------
  void SetSnow(int32_t maximum, int32_t start, int32_t minDuration, int32_t maxDuration,
               int32_t minLapse, int32_t maxLapse);
  void SetStar(bool oldStar, bool newStar, int32_t stepX, int32_t stepY);
  void SetStarGate(const std::string& setName);
  void SetClockHourHand(int32_t length);
  void SetClockMinuteHand(int32_t length);
  // Forgets the hands the last scene's clocks drew.
  void ResetClockHands();

  // --- The sounds -------------------------------------------------------------------------
  // False: all its bursts lie in the past (not an error).
  bool AddSound(SoundEntry entry);

 private:
  Engine& e_;
};

}  // namespace fp
