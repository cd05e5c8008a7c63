/*
 * Fills tables of texts field by field and reads them back by row and column. The fields lie row
 * after row in one list, and rowState tells how far the filling is: below zero it counts the
 * fields of the first row, zero means the last row is full, above zero it counts the fields of a
 * later row. Lookups answer nothing unless it is zero.
 */
#include "scene/dataset.h"

#include "core/engine.h"
#include "scene/triggers.h"

namespace fp {

namespace {

Dataset* SlotDataset(Engine& e, int slot) {
  if (slot < 0 || slot >= kDatasetCount) return nullptr;
  return &e.script.datasets[slot];
}

}  // namespace

bool AddDatasetField(Engine& e, int slot, const std::string& text) {
  Dataset* d = SlotDataset(e, slot);
  if (!d) return false;
  if (d->fields.empty()) {
    d->currentRow = -1;
    d->rows = 0;
    d->columns = 0;
    d->rowState = -1;
  } else if (d->rowState < 0) {
    --d->rowState;  // the first row goes on
  } else if (++d->rowState == d->columns) {
    ++d->rows;
    d->rowState = 0;
  }
  d->fields.push_back(text);
  return true;
}

bool EndDatasetRow(Engine& e, int slot) {
  Dataset* d = SlotDataset(e, slot);
  if (!d) return false;
  if (d->rowState < 0) {
    // Three fields in the first row leave rowState at -3, so columns becomes 3.
    d->columns = -d->rowState;
    d->rows = 1;
    d->rowState = 0;
    return true;
  }
  return d->rowState == 0;
}

std::optional<std::string> DatasetLookup(Engine& e, int slot, int column, int selector) {
  Dataset* d = SlotDataset(e, slot);
  if (!d || d->rowState != 0) return std::nullopt;
  int32_t row = selector;
  if (selector == -3) {
    row = d->currentRow + 1;
    if (row >= d->rows) row = 0;
  } else if (selector == -2) {
    row = d->rows < 1 ? 0 : RandomBelow(e.view.random, d->rows);
  } else if (selector == -1) {
    row = d->currentRow;
  }
  if (row < 0 || row >= d->rows) row = 0;
  // Stored before the column is checked, so a lookup that answers nothing can still move the row.
  d->currentRow = row;
  if (column == -1) return std::nullopt;
  if (column < -1 || column >= d->columns || d->rows < 1) return std::nullopt;
  const int64_t at = int64_t(row) * d->columns + column;
  if (at < 0 || at >= static_cast<int64_t>(d->fields.size())) return std::nullopt;
  return d->fields[static_cast<std::size_t>(at)];
}

std::optional<std::string> DatasetLookup(Engine& e, const Sprite& item) {
  return DatasetLookup(e, kFirstDatasetId - item.zOrder, item.y, item.startTime);
}

void ReleaseDatasets(Engine& e) {
  for (Dataset& d : e.script.datasets) {
    // The counters stay; the next AddDatasetField finds no fields and resets them.
    d.fields.clear();
    d.fields.shrink_to_fit();
  }
}

}  // namespace fp
