/*
 * Writes what a script describes into the engine's view, drawing, scene, effect and sound state.
 * Many operations are plain assignments, while picture loads go through the outside operations,
 * which in check mode only look a set up. A reading calls BeginScene first, adds its items, and
 * calls FinishScene once the scene list is complete. The object holds just a reference, so the
 * engine must outlive it.
 */
#include "script/scene_door.h"

#include <utility>

#include "core/engine.h"
#include "effects/snow.h"
#include "effects/star.h"
#include "scene/dataset.h"
#include "scene/sprite.h"
#include "scene/text_clock.h"
#include "script/outside.h"
#include "sound/sound.h"

namespace fp {

// Values are stored as given, with no range check, so callers must check them beforehand.
void SceneDoor::SetSceneWidth(int32_t width) { e_.view.SceneWidth = width; }
void SceneDoor::SetSceneHeight(int32_t height) { e_.view.SceneHeight = height; }
void SceneDoor::SetGravity(int32_t gravity) { e_.view.Gravity = gravity; }
void SceneDoor::SetSplashSeconds(int32_t seconds) { e_.view.SplashSeconds = seconds; }
void SceneDoor::SetCalendarMode(int32_t mode) { e_.view.CalendarMode = mode; }
void SceneDoor::ResetCurrentDay() { e_.view.CurrentDay = 0; }
void SceneDoor::RestartDay() { ScriptRestartDay(e_); }

bool SceneDoor::LoadPalette(gdi::DC* dc, const std::string& name) {
  // In check mode an empty name succeeds without a lookup.
  return ScriptLoadPaletteSet(e_, dc, name);
}
void SceneDoor::SetPlainBackground() { e_.draw.PlainBackground = true; }
void SceneDoor::SetBackgroundColour(uint32_t colour) {
  e_.draw.BackgroundColour = colour;
  e_.draw.BorderColour = colour;
}

void SceneDoor::SetFreezeUnderStar() { e_.scene.FreezeUnderStar = true; }

bool SceneDoor::LoadBackdrop(const std::string& name, gdi::DC* dc) {
  Sprite& b = e_.scene.BackdropSprite;
  // Set before the load, because check mode notes this count for the set; otherwise an older value
  // would be noted.
  b.frameCount = 1;
  return ScriptLoadFrames(e_, b, name, dc, false);
}

bool SceneDoor::LoadWindowPicture(const std::string& setName, const std::string& loadName,
                                  gdi::DC* dc) {
  Sprite& w = e_.scene.WindowSprite;
  w.frameCount = 1;
  // The sprite keeps setName even when the picture is looked up under a different loadName.
  w.setName = setName;
  return ScriptLoadFrames(e_, w, loadName, dc, true);
}

void SceneDoor::StartWindow() {
  Sprite& w = e_.scene.WindowSprite;
  w.state = Running;
  w.ticksSinceStart = -1;
  w.currentFrame = 1;
  w.drawX = 0;
  w.drawY = 0;
  w.fadeLevel = 0;
}

void SceneDoor::SetSaverSetName(const std::string& name) { e_.scene.SaverList.setName = name; }
void SceneDoor::SetSaverFrameCount(int32_t count) { e_.scene.SaverList.frameCount = count; }

std::unique_ptr<Sprite> SceneDoor::NewItem(SpriteKind kind) {
  // The caller owns the item until AddItem; one that is dropped before then is freed, but its id
  // has already been taken.
  return std::make_unique<Sprite>(kind, e_.scene.NewSpriteId());
}

void SceneDoor::AddItem(std::unique_ptr<Sprite> item, bool toSaverList) {
  // The release hands the raw pointer to the list, so from here on the unique_ptr no longer frees
  // the item.
  InsertByZOrder(toSaverList ? e_.scene.SaverList : e_.scene.SceneList, item.release());
}

bool SceneDoor::AddDatasetField(int32_t slot, const std::string& text) {
  // The fp:: prefix is needed: inside the class the plain name finds this member and hides the
  // free function.
  return fp::AddDatasetField(e_, slot, text);
}
bool SceneDoor::EndDatasetRow(int32_t slot) { return fp::EndDatasetRow(e_, slot); }

void SceneDoor::BeginScene() {
  // The list is built anew; until a reading succeeds there is no first scene item (the old one
  // may already be freed).
  e_.scene.FirstSceneItem = nullptr;
  e_.scene.Preparing = true;
}

void SceneDoor::FinishScene() {
  // Numbering must follow the last AddItem, since an item inserted later would not be covered by
  // it. The saver list is not numbered here.
  e_.scene.FirstSceneItem = NumberItems(e_.scene.SceneList);
  e_.scene.PrepareCountdown = 1;
}

void SceneDoor::SetSnow(int32_t maximum, int32_t start, int32_t minDuration, int32_t maxDuration,
                        int32_t minLapse, int32_t maxLapse) {
  ConfigureSnow(e_, maximum, start, minDuration, maxDuration, minLapse, maxLapse);
}
void SceneDoor::SetStar(bool oldStar, bool newStar, int32_t stepX, int32_t stepY) {
  ConfigureStar(e_, oldStar, newStar, stepX, stepY);
}
void SceneDoor::SetStarGate(const std::string& setName) { e_.effects.star.gateSetName = setName; }
void SceneDoor::SetClockHourHand(int32_t length) { e_.effects.clock.HourHandLength = length; }
void SceneDoor::SetClockMinuteHand(int32_t length) { e_.effects.clock.MinuteHandLength = length; }
void SceneDoor::ResetClockHands() { fp::ResetClockHands(e_); }

bool SceneDoor::AddSound(SoundEntry entry) {
  // The entry was taken by value, so it can be moved on without a further copy.
  return fp::AddSound(e_.sound, SoundTimesOf(e_), std::move(entry));
}

}  // namespace fp
