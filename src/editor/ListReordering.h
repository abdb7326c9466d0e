// The move of dragged rows shared by the lists that can be reordered by drag and drop (the
// input files, a pipeline's operations, the Rearrange Columns list): the dragged rows keep
// their order and land directly before the row that was at the drop row.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "model/IndexSet.h"

namespace quarlo {

/// Moves the rows of `list` at `dragged` (indexes past the end are ignored) before the row
/// that is at `dropRow` now (the end when `dropRow` is the row count or more). Returns the
/// indexes the moved rows have afterwards.
template <class T>
IndexSet moveRows(std::vector<T>& list, const IndexSet& dragged, std::size_t dropRow) {
  std::vector<std::optional<T>> places;  // nullopt marks the place a moved row left
  places.reserve(list.size());
  std::vector<T> moved;
  for (std::size_t index = 0; index < list.size(); ++index) {
    if (dragged.contains(index)) {
      moved.push_back(std::move(list[index]));
      places.emplace_back();
    } else {
      places.emplace_back(std::move(list[index]));
    }
  }
  if (dropRow > places.size()) dropRow = places.size();
  std::size_t keptBefore = 0;  // rows that stay and end up before the moved block
  for (std::size_t index = 0; index < dropRow; ++index)
    if (places[index]) ++keptBefore;
  list.clear();
  for (std::size_t index = 0; index < places.size(); ++index) {
    if (index == dropRow)
      for (T& row : moved) list.push_back(std::move(row));
    if (places[index]) list.push_back(std::move(*places[index]));
  }
  if (dropRow == places.size())
    for (T& row : moved) list.push_back(std::move(row));
  IndexSet placed;
  if (!moved.empty()) placed.addRange(keptBefore, keptBefore + moved.size() - 1);
  return placed;
}

}  // namespace quarlo
