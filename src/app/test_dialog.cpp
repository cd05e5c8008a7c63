#include "app/test_dialog.h"

#include "app/engine.h"

namespace fp {

bool RunTestDialog(Engine&) { return false; }

}  // namespace fp
