/*
 * Deletes the owned palette along with its state.
 */
#include "core/state/gfx_state.h"

#include "platform/gdi/gdi.h"

namespace fp {

// Defined here since the header only forward-declares Palette.
GfxState::~GfxState() {
  if (ScenePalette != nullptr) gdi::DeleteObject(ScenePalette);
}

}  // namespace fp
