// The dataset verbs: `dataset` chooses the slot that the following `data` lines fill.
#include <cstdint>
#include <string>

#include "core/engine.h"
#include "scene/dataset.h"
#include "script/field_readers.h"
#include "script/scene_door.h"
#include "script/verbs.h"

namespace fp {

bool VerbDataset(VerbCall& c) {
  int32_t id = 0;
  if (!ReadInteger(c.e, id)) return false;
  c.e.script.datasetSlot = static_cast<int32_t>(-int64_t(id) + kFirstDatasetId);
  return true;
}

bool VerbData(VerbCall& c) {
  Engine& e = c.e;
  if (!DayInRange(e)) return true;
  std::string field;
  // Fields run until a reader fails; its text stays in ScriptErrorText without failing the line.
  // A field too long for the buffer is no end of the fields: the row would be lost and the rest
  // of a quoted field spanning lines would be read as lines of their own.
  while (ReadField(e, field)) {
    if (!c.scene.AddDatasetField(e.script.datasetSlot, field)) {
      SetScriptError(e, "invalid data item");
      return false;
    }
  }
  if (e.script.fieldTooLong) return false;
  if (!c.scene.EndDatasetRow(e.script.datasetSlot)) {
    SetScriptError(e, "Incorrect number of fields in row");
    return false;
  }
  return true;
}

}  // namespace fp
