#include "app/configure_dialog.h"

#include "app/engine.h"

namespace fp {

bool RunConfigureDialog(Engine&) { return false; }

}  // namespace fp
