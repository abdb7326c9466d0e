// GridInteraction: what the mouse and the keyboard do in the clipboard grid view. The view
// turns its events into plain values (a row, a view column, the modifier keys, a key) and
// hands them here; the rules change the workspace's selection and focus, open the cell
// details window, and ask the view to redraw. It also answers the view's painting questions
// (selected, focused, a position that holds no cell).
//
// View columns count the line-number column: view column 0 shows line numbers and view
// column t >= 1 shows grid column t-1; -1 means no column (right of the last one), and row
// -1 no row. The controller keeps no state of its own: selection and focus live in the
// workspace, so any number of views could share them.
#pragma once

#include <cstdint>

#include "clipboard/ClipboardWorkspace.h"
#include "clipboard/GridCellWindows.h"

namespace quarlo {

/// The modifier keys held during a click or a key press, as a flag set (Ctrl stands where
/// other desktops have Command, Alt where they have Option).
enum class GridModifiers : std::uint8_t { kNone = 0, kShift = 1, kControl = 2, kAlt = 4 };

constexpr GridModifiers operator|(GridModifiers a, GridModifiers b) {
  return static_cast<GridModifiers>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool hasModifier(GridModifiers set, GridModifiers key) {
  return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(key)) != 0;
}

/// The keys the grid view handles itself; every other key is kOther.
enum class GridKey : std::uint8_t { kUp, kDown, kLeft, kRight, kTab, kBacktab, kReturn, kBackspace, kOther };

/// How a cell of the view is painted before its text is drawn.
enum class GridCellLook : std::uint8_t {
  kLineNumber,   // the line-number column: never highlighted nor grey
  kPlain,        // an existing cell, neither selected nor focused
  kHighlighted,  // selected or focused: the highlight colour
  kNoCell,       // a position the row does not reach: 50 % grey
};

/// What the controller asks of the grid view.
class GridInteractionView {
 public:
  virtual ~GridInteractionView() = default;
  /// The selection changed: redraw what is shown.
  virtual void redrawGrid() = 0;
  /// The focus moved from (previousRow, previousColumn) to (row, column), grid indexes, -1
  /// for none: redraw both cells and bring the new one into sight.
  virtual void focusMoved(std::int64_t previousRow, std::int64_t previousColumn, std::int64_t row,
                          std::int64_t column) = 0;
};

class GridInteraction {
 public:
  GridInteraction(ClipboardWorkspace& workspace, GridCellWindows& cellWindows, GridInteractionView& view)
      : workspace_(workspace), cellWindows_(cellWindows), view_(view) {}

  /// A mouse press in the rows area at `row` (-1 below the rows) and `viewColumn`, pressed
  /// `clickCount` times in a row with `modifiers` held. Presses after the first of a series
  /// are double clicks whatever the modifiers; otherwise Shift (without Alt) shift-clicks,
  /// Ctrl (without Shift) ctrl-clicks, a plain press clicks, and Alt or Shift+Alt do nothing.
  void mouseDown(std::int64_t row, std::int64_t viewColumn, int clickCount, GridModifiers modifiers);

  /// A plain or double click: empties the selection, then selects the cell and focuses it
  /// (a double click also opens the cell details window), or selects the line unless it was
  /// the only selected line, clearing the focused column. Right of the last column nothing
  /// stays selected and the focus stays where it was, so no position that is not a cell is
  /// ever selected by it.
  void clipboardDataTableViewClickedRow(std::int64_t row, std::int64_t viewColumn, bool doubleClick);
  /// Shift-click on a line number: keeps lines only and extends them to `row`.
  void rowsTableViewShiftClickedOnPoint(std::int64_t row, std::int64_t viewColumn);
  /// Ctrl-click: toggles the single cell (keeping only cells) or the line (keeping only
  /// lines); the focus stays.
  void rowsTableViewCommandClickedOnPoint(std::int64_t row, std::int64_t viewColumn);

  /// A click on the header of `viewColumn`: the focus becomes none; the line-number header
  /// selects every line (beside any single cells) when there is a row and a data column; a
  /// data column's header selects, toggles (Ctrl) or extends to (Shift) that column.
  void tableViewDidClickTableColumn(std::int64_t viewColumn, GridModifiers modifiers);

  /// Select All: every line of the grid, beside any single cells.
  void rowsTableViewSelectAllMenuItemClicked();

  /// A key press; false for keys the view should handle as usual. Arrows and Tab move the
  /// focus (Alt+arrows by 10, Shift makes no difference), Return opens the cell details
  /// window, Backspace does nothing. Keys never change the selection. Keys with Ctrl held
  /// are left to the view (they are the menus' shortcuts).
  bool keyPressed(GridKey key, GridModifiers modifiers);

  /// Moves the focus to (row, column) when that is a row of the grid and a shown grid
  /// column; otherwise nothing happens. Returns whether it moved.
  bool moveFocusToRow(std::int64_t row, std::int64_t column);

  bool isSelected(std::int64_t row, std::int64_t column) const;
  bool isFocused(std::int64_t row, std::int64_t column) const;
  /// True when (row, column) holds no cell: the row is beyond the grid or too short.
  bool isEmpty(std::int64_t row, std::int64_t column) const;
  /// How the cell at `row` and `viewColumn` is painted.
  GridCellLook cellLook(std::int64_t row, std::int64_t viewColumn) const;

  /// The view's columns: the line-number column and one per shown grid column.
  std::int64_t tableColumnCount() const;
  ClipboardWorkspace& workspace() { return workspace_; }
  const ClipboardWorkspace& workspace() const { return workspace_; }

 private:
  std::int64_t rowCount() const;
  /// Replaces the lines and columns of the selection by every line; single cells stay.
  void selectEveryLine();

  ClipboardWorkspace& workspace_;
  GridCellWindows& cellWindows_;
  GridInteractionView& view_;
};

}  // namespace quarlo
