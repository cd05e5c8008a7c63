#include "scene/scheduling.h"

#include "core/engine.h"
#include "scene/run_state.h"
#include "scene/sprite_loading.h"
#include "scene/triggers.h"
#include "sound/sound.h"

namespace fp {

void StartScene(Engine& e, gdi::DC* dc) {
  FireTrigger(e, e.scene.SceneList, dc, 1);  // the scene-start key
  for (Sprite* s = e.scene.FirstSceneItem; s; s = s->next) {
    if (!s->showBefore) continue;
    if (Start(e, *s, dc)) {
      // Shown still on its first frame until its own start.
      Tick(e, *s, dc);
      if (s->state != Finished) s->state = Frozen;
    } else if (e.app.settings.ForceLoadGraphics) {
      LoadFrames(e, *s, s->setName, dc, !s->noMask);
    }
  }
}

// The prepare phase: the pre-run items (mode 'p') run one after another for PrepareFrames ticks
// each, while everything already running keeps advancing; then the relative clocks start.
static void PrepareStep(Engine& e, gdi::DC* dc) {
  SceneState& sc = e.scene;
  if (--sc.PrepareCountdown > 0) return;
  for (Sprite* s = sc.FirstSceneItem; s; s = s->next) {
    if (s->absRel == TimingMode::WithPrepare || s->absRel == TimingMode::Absolute)
      StartCheck(e, *s, dc);
  }
  for (Sprite* s = sc.FirstSceneItem; s; s = s->next) {
    if (s->absRel != TimingMode::PreRun) continue;
    StartCheck(e, *s, dc);
    sc.PrepareCountdown = e.script.PrepareFrames;
    s->absRel = TimingMode::Relative;
    break;
  }
  if (sc.PrepareCountdown <= 0) {
    sc.PrepareSeconds = e.view.SceneSeconds;
    e.view.SceneSeconds = 0;
    e.view.SceneStartSeconds = e.view.ClockSeconds;
    sc.Preparing = false;
    ++sc.PreparePhasesEnded;
  }
}

void Animate(Engine& e, gdi::DC* dc) {
  SoundStep(e, dc, StartWaitingForSound);
  if (e.scene.Preparing) PrepareStep(e, dc);
  if (e.scene.Preparing) {
    for (Sprite* s = e.scene.FirstSceneItem; s; s = s->next) Tick(e, *s, dc);
  } else {
    for (Sprite* s = e.scene.FirstSceneItem; s; s = s->next) {
      if (StartCheck(e, *s, dc)) Tick(e, *s, dc);
    }
  }
}

}  // namespace fp
