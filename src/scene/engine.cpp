// The engine's construction, where the scene connects the lower layers' hooks to its code.
#include <cstdint>

#include "core/engine.h"
#include "scene/run_state.h"
#include "scene/sprite.h"

namespace fp {
namespace {

// The items of the scene list waiting for trigger `key` take the current clock as their trigger
// time and start when their delay allows.
void StartWaiting(Engine& e, int32_t key, gdi::DC* dc) {
  for (Sprite* q = e.scene.SceneList.next; q != nullptr;) {
    Sprite* following = q->next;  // StartCheck may change the list around q
    if (q->triggerIndex == key) {
      q->triggerTime = e.view.ClockSeconds;
      q->absRel = TimingMode::TriggerDelay;
      StartCheck(e, *q, dc);
    }
    q = following;
  }
}

}  // namespace

Engine::Engine() { sound.startWaiting = StartWaiting; }

}  // namespace fp
