// Edit Cell (401): sets one cell's text, padding the row with empty cells up to it.
//
// A record may name any column, and padding up to a column far beyond the grid would take
// memory without bound from one mistyped or corrupted record. A column is therefore in range
// when it lies below the larger of the grid width and the Split column limit: every cell a
// user can see or reach with the keyboard, plus room to widen a row as far as a Split could.
#include <algorithm>

#include "clipboard/ClipboardLimits.h"
#include "clipboard/GridDefaults.h"
#include "clipboard/GridOperations.h"
#include "model/OperationArguments.h"
#include "model/Localized.h"
#include "model/OperationCode.h"

namespace quarlo {

bool applyEditCellOperation(const OperationRecord& record, GridOperationContext& context) {
  if (record.code() != op::EditCell) return false;
  Grid& grid = context.grid;
  const GridArguments a = GridArguments::read(record);
  const std::int64_t row = a.row.value_or(gridDefaults::editCellRow);
  const std::int64_t column = a.column.value_or(gridDefaults::editCellColumn);
  const auto columnLimit =
      std::max<std::uint64_t>(maxRowLength(grid), static_cast<std::uint64_t>(clipboard_limits::kMaxColumns));
  if (row < 0 || column < 0 || static_cast<std::uint64_t>(row) >= grid.size() ||
      static_cast<std::uint64_t>(column) >= columnLimit) {
    context.error = localized("Index out of range");
    return true;
  }
  GridRow& cells = grid[static_cast<std::size_t>(row)];
  const auto at = static_cast<std::size_t>(column);
  if (cells.size() <= at) cells.resize(at + 1);
  cells[at] = orEmpty(a.text);
  return true;
}

}  // namespace quarlo
