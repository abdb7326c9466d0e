// Moving the listed lines or columns by one place (412 to 415). Columns move by moving the
// lines of the transposition, so a column move also turns the grid into a rectangle; when
// nothing can move, the grid is left exactly as it was, ragged rows included. The selection
// follows the moved lines or columns.
#include "clipboard/GridOperations.h"
#include "model/OperationCode.h"

namespace quarlo {
namespace {

void selectInfiniteRows(TwoDimensionalMutableIndexSet& selection, const IndexSet& rows) {
  selection.removeAllInfiniteRowIndexes();
  for (const IndexSet::Range& run : rows.ranges()) selection.addInfiniteRowIndexesInRange(run.first, run.length());
}

void selectInfiniteColumns(TwoDimensionalMutableIndexSet& selection, const IndexSet& columns) {
  selection.removeAllInfiniteColumnIndexes();
  for (const IndexSet::Range& run : columns.ranges()) {
    selection.addInfiniteColumnIndexesInRange(run.first, run.length());
  }
}

}  // namespace

bool applyMoveOperation(const OperationRecord& record, GridOperationContext& context) {
  const std::int64_t code = record.code();
  if (code < op::MoveColumnLeft || code > op::MoveLineDown) return false;
  const IndexSet listed = listArgument(GridArguments::read(record).text);
  if (listed.empty()) return true;
  const bool down = code == op::MoveColumnRight || code == op::MoveLineDown;

  if (code == op::MoveLineUp || code == op::MoveLineDown) {
    if (const auto moved = moveIndexes(listed, context.grid, down)) selectInfiniteRows(context.selection, *moved);
    return true;
  }
  Grid columns;
  transformClipboardDataArray(context.grid, columns);
  if (const auto moved = moveIndexes(listed, columns, down)) {
    context.grid = transposedGrid(std::move(columns));
    selectInfiniteColumns(context.selection, *moved);
  }
  return true;
}

}  // namespace quarlo
