// Merging the listed lines or columns into one (419 to 422), their cells joined by the
// record's text. Columns merge as lines of the transposition, so a column merge turns the
// grid into a rectangle.
//
// A list can name lines or columns that are gone (a selection survives an undo, and records
// can be replayed on other text). Such entries are ignored; when no listed entry is left the
// grid and the selection stay as they were, as they do for an empty list.
#include "clipboard/GridOperations.h"
#include "model/OperationArguments.h"
#include "model/OperationCode.h"

namespace quarlo {

bool applyMergeOperation(const OperationRecord& record, GridOperationContext& context) {
  const std::int64_t code = record.code();
  if (code < op::MergeLeft || code > op::MergeDown) return false;
  const bool columns = code == op::MergeLeft || code == op::MergeRight;
  const bool down = code == op::MergeRight || code == op::MergeDown;
  const GridArguments arguments = GridArguments::read(record);
  const std::string mergeString = orEmpty(arguments.text);
  IndexSet listed = listArgument(arguments.list);

  Grid& grid = context.grid;
  const std::uint64_t lineCount = columns ? maxRowLength(grid) : grid.size();
  listed.removeRange(lineCount, IndexSet::kMaxIndex);
  if (listed.empty()) return true;

  Grid merged;
  if (columns) {
    mergeRows(transposedGrid(Grid(grid)), merged, mergeString, listed, down);
    grid = transposedGrid(std::move(merged));
    context.selection.removeAllInfiniteColumnIndexes();
    context.selection.addInfiniteColumnIndex(*listed.firstIndex());
  } else {
    // Lines without any cell have nothing to merge and leave no row behind.
    if (maxRowLength(grid) == 0) {
      grid.clear();
      return true;
    }
    mergeRows(grid, merged, mergeString, listed, down);
    grid = std::move(merged);
    context.selection.removeAllInfiniteRowIndexes();
    context.selection.addInfiniteRowIndex(*listed.firstIndex());
  }
  return true;
}

}  // namespace quarlo
