// Flipping the grid (416 to 418): mirror every row (padded to the grid width first, so the
// columns stay aligned), reverse the order of the rows, or transpose.
#include <algorithm>

#include "clipboard/GridOperations.h"
#include "model/OperationCode.h"

namespace quarlo {

bool applyFlipOperation(const OperationRecord& record, GridOperationContext& context) {
  Grid& grid = context.grid;
  switch (record.code()) {
    case op::FlipHorizontal: {
      const std::size_t width = maxRowLength(grid);
      for (GridRow& row : grid) {
        row.resize(width);
        std::reverse(row.begin(), row.end());
      }
      break;
    }
    case op::FlipVertical:
      std::reverse(grid.begin(), grid.end());
      break;
    case op::FlipDiagonal:
      grid = transposedGrid(std::move(grid));
      break;
    default:
      return false;
  }
  context.selection.removeAllInfiniteIndexes();
  return true;
}

}  // namespace quarlo
