/*
 * Looks up a sprite's frame by number, reads sizes with a missing frame counting as 0, and shows
 * messages through the backend or, without one, the trace sink.
 */
#include "scene/frame_access.h"

#include "core/engine.h"
#include "gfx/sprite_frame.h"
#include "platform/backend.h"

namespace fp {

SpriteFrame* FrameNumber(const Sprite& s, int32_t n) {
  SpriteFrame* f = s.frames;
  for (int32_t i = 1; f && i < n; ++i) f = f->next;
  return f;
}

int32_t FrameWidth(const SpriteFrame* f) { return f ? f->width : 0; }
int32_t FrameHeight(const SpriteFrame* f) { return f ? f->height : 0; }

void SceneMessageBox(Engine& e, const char* text) {
  if (e.backend) {
    // Modal: the window's handlers ignore ticks meanwhile.
    const bool wasModal = e.view.ModalActive;
    e.view.ModalActive = true;
    e.backend->MessageBox(0, text, "", MB_OK);
    // Puts back the saved value, so a state that was already modal stays modal.
    e.view.ModalActive = wasModal;
  } else if (e.traceSink) {
    e.traceSink("messagebox", text);
  }
}

}  // namespace fp
