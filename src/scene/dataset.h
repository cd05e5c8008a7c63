#pragma once
// The five datasets: tables of texts written with `data` lines, read by modify items.
#include <optional>
#include <string>

namespace fp {
struct Engine;
struct Sprite;

// Appends a field to the dataset of the slot (0..4); false for a slot outside 0..4.
bool AddDatasetField(Engine& e, int slot, const std::string& text);
// Ends a data line: the first line fixes the columns, later lines must end on a row boundary.
bool EndDatasetRow(Engine& e, int slot);
// The field of a modify item: slot -32001 - zOrder, column y, row selector startTime (-3 next
// row, -2 random row, -1 the row chosen last, else that row). Column -1 only moves the current
// row. None when the lookup fails.
std::optional<std::string> DatasetLookup(Engine& e, const Sprite& modifyItem);
// The same with the slot, column and row selector given.
std::optional<std::string> DatasetLookup(Engine& e, int slot, int column, int selector);
// Frees the fields of the five datasets.
void ReleaseDatasets(Engine& e);
}  // namespace fp
