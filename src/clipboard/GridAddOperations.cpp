// Adding empty cells to the grid (408 to 411): a column on either side or a line at the top
// or the bottom. The records carry a fill type and text, which these operations do not read:
// inserted cells are always empty.
#include "clipboard/GridOperations.h"
#include "model/OperationCode.h"

namespace quarlo {

bool applyAddOperation(const OperationRecord& record, GridOperationContext& context) {
  const std::int64_t code = record.code();
  if (code < op::AddColumnToLeft || code > op::AddLineToBottom) return false;
  Grid& grid = context.grid;
  const std::size_t width = maxRowLength(grid);
  context.selection.removeAllInfiniteIndexes();

  if (code == op::AddLineToTop || code == op::AddLineToBottom) {
    GridRow line(width == 0 ? 1 : width);
    grid.insert(code == op::AddLineToTop ? grid.begin() : grid.end(), std::move(line));
    return true;
  }
  // A grid without cells (empty, or only empty rows) becomes one row of one empty cell.
  if (width == 0) {
    grid.assign(1, GridRow(1));
    return true;
  }
  for (GridRow& row : grid) {
    if (code == op::AddColumnToLeft) {
      row.insert(row.begin(), std::string());
    } else {
      row.resize(width + 1);
    }
  }
  return true;
}

}  // namespace quarlo
