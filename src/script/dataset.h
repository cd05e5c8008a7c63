#pragma once
namespace fp {
struct Engine;
// Frees the five datasets.
void ReleaseDatasets(Engine& e);
}  // namespace fp
