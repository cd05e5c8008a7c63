#include "script/interpret.h"

#include "app/engine.h"
#include "view/error_report.h"

namespace fp {
// Placeholder until the script reader lands.
void BuildImagesFolder(Engine& e) { e.script.ImagesFolder = "images/"; }
bool InterpretTextFile(Engine& e, gdi::DC*, bool) {
  Trace(e, "InterpretTextFile (placeholder)");
  return true;
}
void ReportScriptError(Engine& e) { ShowFatal(e, e.script.ScriptErrorText.c_str()); }
}  // namespace fp
