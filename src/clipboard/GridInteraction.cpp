// The grid's mouse and keyboard rules. Every mouse action leaves one kind of selection
// (cells, lines or columns), except Select All and the line-number header, which add every
// line beside any single cells; keys only ever move the focus.
#include "clipboard/GridInteraction.h"

#include <algorithm>
#include <optional>

namespace quarlo {
namespace {

// Shift-extension shared by lines and column headers: with nothing selected, `index` alone;
// before the first selected index, from `index` to the last; after it, from the first to
// the larger of `index` and the last; on the first itself, nothing changes.
void extendTo(std::uint64_t index, const IndexSet& selected, TwoDimensionalMutableIndexSet& selection,
              void (TwoDimensionalMutableIndexSet::*addRange)(std::uint64_t, std::uint64_t)) {
  // The range function takes a start and a count. With 3 and 7 selected, index 1 adds 7 entries
  // from 1, index 5 adds 5 entries from 3 (filling the gap), and index 9 adds 7 entries from 3.
  // Ranges are only added, so a shift-click never shrinks a selection.
  const std::optional<std::uint64_t> first = selected.firstIndex();
  if (!first) {
    (selection.*addRange)(index, 1);
    return;
  }
  const std::uint64_t last = *selected.lastIndex();
  if (index < *first) {
    (selection.*addRange)(index, std::max(index, last) - index + 1);
  } else if (index > *first) {
    (selection.*addRange)(*first, std::max(index, last) - *first + 1);
  }
}

}  // namespace

std::int64_t GridInteraction::rowCount() const {
  return static_cast<std::int64_t>(workspace_.clipboardDataArray().size());
}

std::int64_t GridInteraction::tableColumnCount() const {
  return static_cast<std::int64_t>(workspace_.displayedColumnCount()) + 1;
}

void GridInteraction::mouseDown(std::int64_t row, std::int64_t viewColumn, int clickCount, GridModifiers modifiers) {
  const bool shift = hasModifier(modifiers, GridModifiers::kShift);
  const bool alt = hasModifier(modifiers, GridModifiers::kAlt);
  // The click count is tested before the modifiers, so the second press of a Shift or Ctrl series
  // acts as a plain double click.
  if (clickCount >= 2) {
    clipboardDataTableViewClickedRow(row, viewColumn, true);
  } else if (shift) {
    // Shift+Alt ends in this branch on purpose of the order: it never reaches the Ctrl test, even
    // with Ctrl held too.
    if (!alt) rowsTableViewShiftClickedOnPoint(row, viewColumn);
  } else if (hasModifier(modifiers, GridModifiers::kControl)) {
    rowsTableViewCommandClickedOnPoint(row, viewColumn);
  } else if (!alt) {
    clipboardDataTableViewClickedRow(row, viewColumn, false);
  }
}

void GridInteraction::clipboardDataTableViewClickedRow(std::int64_t row, std::int64_t viewColumn, bool doubleClick) {
  if (row < 0) return;
  TwoDimensionalMutableIndexSet& selection = workspace_.selected2DIndexSet();
  // A copy taken before the selection is emptied; the line toggle below needs to know what was
  // selected before the click.
  const IndexSet lines = selection.infiniteRowIndexSet();
  selection.removeAllIndexes();
  const auto r = static_cast<std::uint64_t>(row);
  if (viewColumn >= 1) {
    const std::int64_t column = viewColumn - 1;
    selection.addRowIndex(r, static_cast<std::uint64_t>(column));
    workspace_.setFocus(row, column);
    view_.redrawGrid();
    if (doubleClick) cellWindows_.showCellDetailsWindow();
    return;
  }
  if (viewColumn == 0) {
    // Clicking the only selected line again leaves nothing selected; with several lines selected,
    // the click narrows them to this one.
    const bool wasOnlyLine = lines.count() == 1 && lines.contains(r);
    if (!wasOnlyLine) selection.addInfiniteRowIndex(r);
    // The row is kept and only the column becomes -1, so no cell counts as focused. Right or Tab
    // then steps to column 0 of that row, while Up and Down are refused.
    workspace_.setFocus(workspace_.focusedRowIndex(), -1);
  }
  view_.redrawGrid();
}

void GridInteraction::rowsTableViewShiftClickedOnPoint(std::int64_t row, std::int64_t viewColumn) {
  if (row < 0 || viewColumn != 0) return;
  TwoDimensionalMutableIndexSet& selection = workspace_.selected2DIndexSet();
  selection.removeAllInfiniteColumnIndexes();
  selection.removeNonInfiniteIndexes();
  // Copied so that extendTo measures against the lines as they were, not against a set it is
  // changing.
  const IndexSet lines = selection.infiniteRowIndexSet();
  extendTo(static_cast<std::uint64_t>(row), lines, selection,
           &TwoDimensionalMutableIndexSet::addInfiniteRowIndexesInRange);
  view_.redrawGrid();
}

void GridInteraction::rowsTableViewCommandClickedOnPoint(std::int64_t row, std::int64_t viewColumn) {
  if (row < 0 || viewColumn < 0) return;
  TwoDimensionalMutableIndexSet& selection = workspace_.selected2DIndexSet();
  const auto r = static_cast<std::uint64_t>(row);
  if (viewColumn >= 1) {
    const auto c = static_cast<std::uint64_t>(viewColumn - 1);
    // Lines and columns go first, so the test below finds only single cells and the toggle cannot
    // be decided by a line or column running through the cell.
    selection.removeAllInfiniteIndexes();
    if (selection.containsRowIndex(r, c)) {
      selection.removeRowIndex(r, c);
    } else {
      selection.addRowIndex(r, c);
    }
  } else {
    selection.removeAllInfiniteColumnIndexes();
    selection.removeNonInfiniteIndexes();
    if (selection.containsInfiniteRowIndex(r)) {
      selection.removeRowIndex(r);
    } else {
      selection.addInfiniteRowIndex(r);
    }
  }
  view_.redrawGrid();
}

void GridInteraction::tableViewDidClickTableColumn(std::int64_t viewColumn, GridModifiers modifiers) {
  if (viewColumn < 0) return;
  // Comes before the split by column, so the line-number header drops the focus even when there is
  // nothing to select.
  workspace_.setFocus(-1, -1);
  TwoDimensionalMutableIndexSet& selection = workspace_.selected2DIndexSet();
  if (viewColumn == 0) {
    // Two view columns mean the line-number column and at least one data column.
    if (rowCount() >= 1 && tableColumnCount() >= 2) selectEveryLine();
    view_.redrawGrid();
    return;
  }
  const auto c = static_cast<std::uint64_t>(viewColumn - 1);
  selection.removeAllInfiniteRowIndexes();
  selection.removeNonInfiniteIndexes();
  const IndexSet columns = selection.infiniteColumnIndexSet();
  // Ctrl is tested before Shift here, so Ctrl+Shift toggles the column; in the rows area Shift
  // wins over Ctrl.
  if (hasModifier(modifiers, GridModifiers::kControl)) {
    if (columns.contains(c)) {
      selection.removeColumnIndex(c);
    } else {
      selection.addInfiniteColumnIndex(c);
    }
  } else if (hasModifier(modifiers, GridModifiers::kShift)) {
    extendTo(c, columns, selection, &TwoDimensionalMutableIndexSet::addInfiniteColumnIndexesInRange);
  } else {
    // Judged from the copy, since the next line empties the selection. A second click on the only
    // selected column therefore clears it.
    const bool wasOnlyColumn = columns.count() == 1 && columns.contains(c);
    selection.removeAllIndexes();
    if (!wasOnlyColumn) selection.addInfiniteColumnIndex(c);
  }
  view_.redrawGrid();
}

void GridInteraction::rowsTableViewSelectAllMenuItemClicked() {
  selectEveryLine();
  view_.redrawGrid();
}

void GridInteraction::selectEveryLine() {
  TwoDimensionalMutableIndexSet& selection = workspace_.selected2DIndexSet();
  selection.removeAllInfiniteIndexes();
  // The second argument is a count, not a last index: 4 rows pass 0 and 4.
  selection.addInfiniteRowIndexesInRange(0, static_cast<std::uint64_t>(rowCount()));
}

bool GridInteraction::keyPressed(GridKey key, GridModifiers modifiers) {
  // Returning false hands the key back to the view. The keys below return true even when the focus
  // cannot move, so the view does not act on them at the edge of the grid.
  if (key == GridKey::kOther || hasModifier(modifiers, GridModifiers::kControl)) return false;
  const std::int64_t fr = workspace_.focusedRowIndex();
  const std::int64_t fc = workspace_.focusedColumnIndex();
  const bool byTen = hasModifier(modifiers, GridModifiers::kAlt);
  switch (key) {
    case GridKey::kUp:
      // A step of ten stops at the edge: from row 3, Alt+Up goes to row 0. A single step may leave
      // the grid, as from row 0 to -1, and moveFocusToRow refuses it. With no focus at all, no
      // arrow moves, because each changes one coordinate and the other stays -1.
      moveFocusToRow(byTen ? std::max<std::int64_t>(fr - 10, 0) : fr - 1, fc);
      return true;
    case GridKey::kDown:
      moveFocusToRow(byTen ? std::min(rowCount() - 1, fr + 10) : fr + 1, fc);
      return true;
    case GridKey::kLeft:
      moveFocusToRow(fr, byTen ? std::max<std::int64_t>(fc - 10, 0) : fc - 1);
      return true;
    case GridKey::kRight:
      // The last grid column is the view's count less 2: with 4 data columns the count is 5 and
      // the limit 3.
      moveFocusToRow(fr, byTen ? std::min(tableColumnCount() - 2, fc + 10) : fc + 1);
      return true;
    case GridKey::kTab:
      // Tab does not wrap to the next row; in the last column it changes nothing.
      moveFocusToRow(fr, fc + 1);
      return true;
    case GridKey::kBacktab:
      moveFocusToRow(fr, fc - 1);
      return true;
    case GridKey::kReturn:
      cellWindows_.showCellDetailsWindow();
      return true;
    case GridKey::kBackspace:
      // Claimed without effect, so the view does not handle it either.
      return true;
    case GridKey::kOther:
      break;
  }
  return false;
}

bool GridInteraction::moveFocusToRow(std::int64_t row, std::int64_t column) {
  // The column is checked against the shown width, not the length of this row, so the focus may
  // rest where a short row has no cell.
  if (row < 0 || row >= rowCount() || column < 0 || column + 1 >= tableColumnCount()) return false;
  // Read before setFocus overwrites them, because the view needs the old place to redraw it.
  const std::int64_t previousRow = workspace_.focusedRowIndex();
  const std::int64_t previousColumn = workspace_.focusedColumnIndex();
  workspace_.setFocus(row, column);
  view_.focusMoved(previousRow, previousColumn, row, column);
  return true;
}

bool GridInteraction::isSelected(std::int64_t row, std::int64_t column) const {
  // Negative values are refused before the casts, which would turn -1 into a huge index.
  return row >= 0 && column >= 0 &&
         workspace_.selected2DIndexSet().containsRowIndex(static_cast<std::uint64_t>(row),
                                                          static_cast<std::uint64_t>(column));
}

bool GridInteraction::isFocused(std::int64_t row, std::int64_t column) const {
  // Without the sign checks, (-1, -1) would match the stored values that mean no focus.
  return row >= 0 && column >= 0 && row == workspace_.focusedRowIndex() && column == workspace_.focusedColumnIndex();
}

bool GridInteraction::isEmpty(std::int64_t row, std::int64_t column) const {
  const Grid& grid = workspace_.clipboardDataArray();
  // The row is checked first, so a row beyond the grid is never indexed.
  return row < 0 || column < 0 || row >= rowCount() ||
         static_cast<std::size_t>(column) >= grid[static_cast<std::size_t>(row)].size();
}

GridCellLook GridInteraction::cellLook(std::int64_t row, std::int64_t viewColumn) const {
  if (viewColumn == 0) return GridCellLook::kLineNumber;
  const std::int64_t column = viewColumn - 1;
  // Tested before emptiness, so a selected or focused position beyond the end of a short row is
  // highlighted, not grey.
  if (isFocused(row, column) || isSelected(row, column)) return GridCellLook::kHighlighted;
  return isEmpty(row, column) ? GridCellLook::kNoCell : GridCellLook::kPlain;
}

}  // namespace quarlo
