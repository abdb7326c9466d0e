// Deleting from the grid (402 to 407): an edge column or line, or the listed lines or
// columns. Entries of a list beyond the grid are ignored. An empty list never comes from a
// command (they are enabled only with a selection); a replayed record holding one leaves
// the grid as it is, because deleting everything for "nothing listed" is never what a user
// meant.
#include <vector>

#include "clipboard/GridOperations.h"
#include "model/OperationCode.h"

namespace quarlo {
namespace {

void deleteListedLines(const IndexSet& lines, Grid& grid) {
  if (lines.empty()) return;
  Grid kept;
  kept.reserve(grid.size());
  for (std::size_t r = 0; r < grid.size(); ++r) {
    if (!lines.contains(r)) kept.push_back(std::move(grid[r]));
  }
  grid = std::move(kept);
}

void deleteListedColumns(const IndexSet& columns, Grid& grid) {
  if (columns.empty()) return;
  // A mask over the grid width turns the per-cell test into one lookup.
  const std::size_t width = maxRowLength(grid);
  std::vector<bool> deleted(width, false);
  for (const IndexSet::Range& run : columns.ranges()) {
    for (std::uint64_t c = run.first; c <= run.last && c < width; ++c) deleted[c] = true;
  }
  for (GridRow& row : grid) {
    std::size_t out = 0;
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (deleted[c]) continue;
      if (out != c) row[out] = std::move(row[c]);
      ++out;
    }
    row.resize(out);
  }
}

}  // namespace

bool applyDeleteOperation(const OperationRecord& record, GridOperationContext& context) {
  Grid& grid = context.grid;
  switch (record.code()) {
    case op::DeleteColumnFromLeft:
      for (GridRow& row : grid) {
        if (!row.empty()) row.erase(row.begin());
      }
      context.selection.removeAllInfiniteIndexes();
      return true;
    case op::DeleteColumnFromRight: {
      const std::size_t width = maxRowLength(grid);
      for (GridRow& row : grid) {
        if (width > 0 && row.size() == width) row.pop_back();
      }
      context.selection.removeAllInfiniteIndexes();
      return true;
    }
    case op::DeleteLineFromTop:
      if (!grid.empty()) grid.erase(grid.begin());
      context.selection.removeAllInfiniteIndexes();
      return true;
    case op::DeleteLineFromBottom:
      if (!grid.empty()) grid.pop_back();
      context.selection.removeAllInfiniteIndexes();
      return true;
    case op::DeleteSelectedLines:
      deleteListedLines(listArgument(GridArguments::read(record).text), grid);
      context.selection.removeAllInfiniteRowIndexes();
      return true;
    case op::DeleteSelectedColumns:
      deleteListedColumns(listArgument(GridArguments::read(record).text), grid);
      context.selection.removeAllInfiniteColumnIndexes();
      return true;
    default:
      return false;
  }
}

}  // namespace quarlo
