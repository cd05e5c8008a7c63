#include "script/dataset.h"
namespace fp {
void ReleaseDatasets(Engine&) {}
}  // namespace fp
