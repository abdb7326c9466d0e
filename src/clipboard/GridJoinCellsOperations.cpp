// Join Lines (423) and Join Columns (424): every k consecutive lines (columns) become one,
// holding their cells side by side; texts are never joined. The count is the integer value
// of the record's text. A count below 2, which the prompt refuses but a replayed record can
// hold, leaves the grid unchanged.
#include <algorithm>

#include "clipboard/GridDefaults.h"
#include "clipboard/GridOperations.h"
#include "model/OperationArguments.h"
#include "model/OperationCode.h"

namespace quarlo {
namespace {

// Groups of `count` consecutive rows (the last group may be smaller) become one row each.
Grid joinedRows(Grid&& rows, std::uint64_t count) {
  Grid joined;
  joined.reserve(rows.size() / count + 1);
  for (std::size_t start = 0; start < rows.size(); start += count) {
    GridRow row = std::move(rows[start]);
    const std::size_t end = std::min<std::size_t>(rows.size(), start + count);
    for (std::size_t r = start + 1; r < end; ++r) {
      row.insert(row.end(), std::make_move_iterator(rows[r].begin()), std::make_move_iterator(rows[r].end()));
    }
    joined.push_back(std::move(row));
  }
  return joined;
}

}  // namespace

bool applyJoinCellsOperation(const OperationRecord& record, GridOperationContext& context) {
  const std::int64_t code = record.code();
  if (code != op::GridJoinLines && code != op::GridJoinColumns) return false;
  context.selection.removeAllInfiniteIndexes();
  const std::int64_t count =
      integerValueOfText(orEmpty(GridArguments::read(record).text)).value_or(gridDefaults::cellsToJoin);
  if (count < 2) return true;
  Grid& grid = context.grid;

  if (code == op::GridJoinLines) {
    if (!grid.empty()) grid = joinedRows(std::move(grid), std::min<std::uint64_t>(count, grid.size()));
    return true;
  }
  const std::size_t width = maxRowLength(grid);
  if (width == 0) {
    grid.clear();  // transposing a grid without cells there and back leaves no row
    return true;
  }
  grid = transposedGrid(joinedRows(transposedGrid(std::move(grid)), std::min<std::uint64_t>(count, width)));
  return true;
}

}  // namespace quarlo
