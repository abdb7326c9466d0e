// The grid view's mouse and keyboard rules, one row per case: the selection (as its cell
// string) and focus before, the event, and the selection and focus after. Also the painting
// questions and the column layout.
#include "clipboard/GridInteraction.h"

#include <gtest/gtest.h>

#include <utility>

#include "FakeGridViews.h"
#include "clipboard/GridColumnLayout.h"

namespace quarlo {
namespace {

using testing::GridWindow;
using Focus = std::pair<std::int64_t, std::int64_t>;
// These short names keep a case on one line. Modifiers combine with |, as in kCtrl | kShift.
constexpr GridModifiers kNone = GridModifiers::kNone;
constexpr GridModifiers kShift = GridModifiers::kShift;
constexpr GridModifiers kCtrl = GridModifiers::kControl;
constexpr GridModifiers kAlt = GridModifiers::kAlt;

// Eight rows, three wide, ragged: the view has the line-number column and three data columns.
constexpr const char* kEightRows = "a,b,c\nd,e\nf,g,h\ni\nj,k,l\nm\nn\no";

// A focus of {-1, -1} means none. The two halves are independent: {1, -1} is a focused row without
// a focused column.
Focus focusOf(const ClipboardWorkspace& workspace) {
  return {workspace.focusedRowIndex(), workspace.focusedColumnIndex()};
}

// The cell strings count from one, while rows and focus count from zero. A click at row 2, view
// column 1 therefore selects "Cells: (3, 1)" and focuses {2, 0}: the view column is one more than
// the grid column because the line numbers take column 0.
struct MouseCase {
  const char* what;
  const char* before;
  Focus focusBefore;
  // A row of -1 is a click below the last row.
  std::int64_t row;
  std::int64_t viewColumn;  // 0 the line numbers, t >= 1 grid column t-1, -1 right of the columns
  // A value of 2 marks the second press of a double click.
  int clickCount;
  GridModifiers modifiers;
  const char* after;
  Focus focusAfter;
  bool opensCellDetails;
};

// A plain click selects one cell or line and drops the other kinds; clicking the only selected
// line clears it. On a line number the focus keeps its row and loses its column, so {1, 1} becomes
// {1, -1} even when row 2 is clicked. A click right of the columns clears the selection, and one
// below the rows changes nothing. Only a plain click or a double click on a cell moves the focus
// there.
TEST(GridInteractionMouse, ClicksSelectOneKindAndSetTheFocus) {
  const MouseCase cases[] = {
      {"click on a cell", "", {-1, -1}, 2, 1, 1, kNone, "Cells: (3, 1)", {2, 0}, false},
      {"click on a cell drops lines", "Lines: 1 - 2", {0, 0}, 1, 3, 1, kNone, "Cells: (2, 3)", {1, 2}, false},
      {"click on a grey position selects it", "", {-1, -1}, 3, 3, 1, kNone, "Cells: (4, 3)", {3, 2}, false},
      {"click on a line number", "Cells: (1, 1)", {1, 1}, 2, 0, 1, kNone, "Lines: 3", {1, -1}, false},
      {"click on the only selected line", "Lines: 3", {1, 1}, 2, 0, 1, kNone, "", {1, -1}, false},
      {"click on one of several lines", "Lines: 2 - 3", {-1, -1}, 2, 0, 1, kNone, "Lines: 3", {-1, -1}, false},
      {"click right of the last column", "Cells: (1, 1)", {0, 0}, 1, -1, 1, kNone, "", {0, 0}, false},
      {"click below the rows", "Cells: (1, 1)", {0, 0}, -1, 1, 1, kNone, "Cells: (1, 1)", {0, 0}, false},
      {"double click on a cell", "", {-1, -1}, 1, 2, 2, kNone, "Cells: (2, 2)", {1, 1}, true},
      {"double click with modifiers", "Lines: 1", {-1, -1}, 1, 2, 2, kCtrl | kShift, "Cells: (2, 2)", {1, 1}, true},
      {"second press on a line number", "Lines: 2", {4, 0}, 1, 0, 2, kNone, "", {4, -1}, false},
      {"double click right of the columns", "Lines: 2", {4, 0}, 1, -1, 2, kNone, "", {4, 0}, false},
      {"alt-click does nothing", "Lines: 2", {4, 0}, 1, 1, 1, kAlt, "Lines: 2", {4, 0}, false},
      {"shift-alt-click does nothing", "Lines: 2", {4, 0}, 5, 0, 1, kShift | kAlt, "Lines: 2", {4, 0}, false},
      {"shift-click extends lines down", "Lines: 2 - 4", {0, 0}, 6, 0, 1, kShift, "Lines: 2 - 7", {0, 0}, false},
      {"shift-click inside keeps them", "Lines: 2 - 7", {0, 0}, 2, 0, 1, kShift, "Lines: 2 - 7", {0, 0}, false},
      {"shift-click on the first line", "Lines: 2 - 4", {0, 0}, 1, 0, 1, kShift, "Lines: 2 - 4", {0, 0}, false},
      {"shift-click extends lines up", "Lines: 3 - 4", {0, 0}, 0, 0, 1, kShift, "Lines: 1 - 4", {0, 0}, false},
      {"shift-click fills a gap", "Lines: 2, 6", {0, 0}, 3, 0, 1, kShift, "Lines: 2 - 6", {0, 0}, false},
      {"shift-click with no line", "Columns: 1; Cells: (1, 1)", {0, 0}, 3, 0, 1, kShift, "Lines: 4", {0, 0}, false},
      {"ctrl-shift-click is a shift-click", "Lines: 1", {0, 0}, 2, 0, 1, kCtrl | kShift, "Lines: 1 - 3", {0, 0}, false},
      {"shift-click on a cell does nothing", "Lines: 1", {0, 0}, 2, 1, 1, kShift, "Lines: 1", {0, 0}, false},
      {"ctrl-click adds a cell", "Cells: (1, 1)", {4, 2}, 0, 2, 1, kCtrl, "Cells: (1, 1)+(1, 2)", {4, 2}, false},
      {"ctrl-click removes a cell", "Cells: (1, 1)+(1, 2)", {4, 2}, 0, 1, 1, kCtrl, "Cells: (1, 2)", {4, 2}, false},
      {"ctrl-click on a cell drops lines and columns", "Lines: 1; Columns: 2; Cells: (3, 3)", {4, 2}, 0, 1, 1,
       kCtrl, "Cells: (1, 1)+(3, 3)", {4, 2}, false},
      {"ctrl-click adds a line", "Lines: 2; Cells: (1, 1)", {4, 2}, 3, 0, 1, kCtrl, "Lines: 2, 4", {4, 2}, false},
      {"ctrl-click removes a line", "Lines: 2, 4", {4, 2}, 1, 0, 1, kCtrl, "Lines: 4", {4, 2}, false},
      {"ctrl-alt-click is a ctrl-click", "Lines: 2", {4, 2}, 3, 0, 1, kCtrl | kAlt, "Lines: 2, 4", {4, 2}, false},
      {"ctrl-click right of the columns", "Lines: 2", {4, 2}, 3, -1, 1, kCtrl, "Lines: 2", {4, 2}, false},
  };
  // A new window for each case keeps selection, focus and open sheet from leaking into the next
  // one.
  for (const MouseCase& c : cases) {
    GridWindow w;
    w.load(kEightRows);
    w.selection() = TwoDimensionalMutableIndexSet(c.before);
    w.workspace().setFocus(c.focusBefore.first, c.focusBefore.second);
    w.interaction.mouseDown(c.row, c.viewColumn, c.clickCount, c.modifiers);
    EXPECT_EQ(w.selection().stringPlus1FromAllIndexes(), c.after) << c.what;
    EXPECT_EQ(focusOf(w.workspace()), c.focusAfter) << c.what;
    // An empty optional never equals a window, so a closed sheet compares as false here.
    EXPECT_EQ(w.sheets.open == GridCellWindow::kCellDetails, c.opensCellDetails) << c.what;
  }
}

// A double click reaches the controller as two presses, with click counts 1 and 2. On a line
// number the second press acts like another plain click, so it clears the line that the first one
// selected.
TEST(GridInteractionMouse, DoubleClickOnALineNumberSelectsThenDeselects) {
  GridWindow w;
  w.load(kEightRows);
  w.interaction.mouseDown(2, 0, 1, kNone);
  EXPECT_EQ(w.selection().stringPlus1FromAllIndexes(), "Lines: 3");
  w.interaction.mouseDown(2, 0, 2, kNone);
  EXPECT_EQ(w.selection().stringPlus1FromAllIndexes(), "");
  // One redraw for each press.
  EXPECT_EQ(w.view.redraws, 2);
}

// The details window reads the focused cell when it opens, so the press must move the focus first.
// In the other order the text would not be that of the clicked cell: row 2, view column 3 is "h"
// in "f,g,h".
TEST(GridInteractionMouse, DoubleClickOpensTheCellDetailsOnTheClickedCell) {
  GridWindow w;
  w.load(kEightRows);
  w.interaction.mouseDown(2, 3, 2, kNone);
  EXPECT_EQ(w.sheets.open, GridCellWindow::kCellDetails);
  EXPECT_EQ(w.cellWindows.cellDetails.text, "h");
}

// The view column equals the one-based number in the cell string, so a click on view column 2
// gives "Columns: 2". View column 0 is the header of the line numbers.
struct HeaderCase {
  const char* what;
  const char* before;
  std::int64_t viewColumn;
  GridModifiers modifiers;
  const char* after;
};

// A column header replaces the selection, or clears it when that column was the only one selected.
// Control toggles a column and shift extends the span, both dropping lines and cells. Unlike on
// the line numbers, control wins over shift here: column 1 with control-shift on column 3 gives
// "1, 3" and not "1 - 3".
TEST(GridInteractionHeader, HeaderClicksSelectColumnsOrEveryLineAndClearTheFocus) {
  const HeaderCase cases[] = {
      {"line-number header selects every line beside the cells", "Columns: 2; Cells: (1, 1)", 0, kNone,
       "Lines: 1 - 8; Cells: (1, 1)"},
      {"a column header", "Lines: 1; Cells: (1, 1)", 2, kNone, "Columns: 2"},
      {"the only selected column again", "Columns: 2", 2, kNone, ""},
      {"one of several columns", "Columns: 2 - 3", 2, kNone, "Columns: 2"},
      {"ctrl adds a column", "Columns: 1", 2, kCtrl, "Columns: 1 - 2"},
      {"ctrl removes a column", "Columns: 1 - 2", 2, kCtrl, "Columns: 1"},
      {"ctrl drops lines and cells", "Lines: 1; Columns: 1; Cells: (2, 2)", 3, kCtrl, "Columns: 1, 3"},
      {"ctrl-shift is ctrl", "Columns: 1", 3, kCtrl | kShift, "Columns: 1, 3"},
      {"shift extends right", "Columns: 1", 3, kShift, "Columns: 1 - 3"},
      {"shift extends left", "Columns: 2 - 3", 1, kShift, "Columns: 1 - 3"},
      {"shift on the first column", "Columns: 2 - 3", 2, kShift, "Columns: 2 - 3"},
      {"shift with no column", "Lines: 2", 2, kShift, "Columns: 2"},
  };
  for (const HeaderCase& c : cases) {
    GridWindow w;
    w.load(kEightRows);
    w.selection() = TwoDimensionalMutableIndexSet(c.before);
    // Starting from a real focus makes the clearing visible, and every header click is expected to
    // clear it.
    w.workspace().setFocus(3, 1);
    w.interaction.tableViewDidClickTableColumn(c.viewColumn, c.modifiers);
    EXPECT_EQ(w.selection().stringPlus1FromAllIndexes(), c.after) << c.what;
    EXPECT_EQ(focusOf(w.workspace()), Focus(-1, -1)) << c.what;
  }
}

TEST(GridInteractionHeader, LineNumberHeaderNeedsARowAndADataColumn) {
  GridWindow w;
  w.load("a\nb");
  w.workspace().performClipboardDataOperation(testing::record(op::DeleteColumnFromLeft));  // two rows, no cell
  w.interaction.tableViewDidClickTableColumn(0, kNone);
  EXPECT_TRUE(w.selection().isEmpty());

  w.workspace().performClipboardDataOperation(testing::record(op::Join));  // no rows at all
  w.interaction.tableViewDidClickTableColumn(0, kNone);
  EXPECT_TRUE(w.selection().isEmpty());
}

// The menu item gives the same selection as the line-number header, dropping columns and keeping
// single cells, but it leaves the focus where it was.
TEST(GridInteractionHeader, SelectAllKeepsSingleCellsBesideEveryLine) {
  GridWindow w;
  w.load(kEightRows);
  w.selection() = TwoDimensionalMutableIndexSet("Columns: 2; Cells: (1, 1)");
  w.workspace().setFocus(2, 1);
  w.interaction.rowsTableViewSelectAllMenuItemClicked();
  EXPECT_EQ(w.selection().stringPlus1FromAllIndexes(), "Lines: 1 - 8; Cells: (1, 1)");
  EXPECT_EQ(focusOf(w.workspace()), Focus(2, 1));
}

struct KeyCase {
  const char* what;
  Focus focusBefore;
  GridKey key;
  GridModifiers modifiers;
  Focus focusAfter;
  // False means that the controller leaves the key to the view. A key that moves nothing, such as
  // up on the first row, still counts as handled.
  bool handled;
};

// Arrows move the focus by one and alt-arrows by ten, held inside the grid: up from row 5 stops at
// 0, and down from row 20 stops at 24. Tab and backtab step right and left. Without a focus a key
// does not create one, but a focused row without a column lets right enter column 0.
TEST(GridInteractionKeys, KeysMoveTheFocusAndNeverTheSelection) {
  const KeyCase cases[] = {
      {"down", {2, 0}, GridKey::kDown, kNone, {3, 0}, true},
      {"up", {3, 4}, GridKey::kUp, kNone, {2, 4}, true},
      {"up from the first row", {0, 4}, GridKey::kUp, kNone, {0, 4}, true},
      {"down from the last row", {24, 4}, GridKey::kDown, kNone, {24, 4}, true},
      {"left from the first column", {2, 0}, GridKey::kLeft, kNone, {2, 0}, true},
      {"right", {2, 5}, GridKey::kRight, kNone, {2, 6}, true},
      {"right from the last column", {2, 29}, GridKey::kRight, kNone, {2, 29}, true},
      {"tab", {2, 5}, GridKey::kTab, kNone, {2, 6}, true},
      {"shift-tab", {2, 5}, GridKey::kBacktab, kShift, {2, 4}, true},
      {"shift makes no difference", {2, 0}, GridKey::kDown, kShift, {3, 0}, true},
      {"alt-up stops at the top", {5, 3}, GridKey::kUp, kAlt, {0, 3}, true},
      {"alt-up", {15, 3}, GridKey::kUp, kAlt, {5, 3}, true},
      {"alt-down", {2, 3}, GridKey::kDown, kAlt, {12, 3}, true},
      {"alt-down stops at the last row", {20, 3}, GridKey::kDown, kAlt, {24, 3}, true},
      {"alt-left stops at the first column", {2, 5}, GridKey::kLeft, kAlt, {2, 0}, true},
      {"alt-right", {2, 3}, GridKey::kRight, kAlt, {2, 13}, true},
      {"alt-right stops at the last column", {2, 25}, GridKey::kRight, kAlt, {2, 29}, true},
      {"shift-alt is alt", {15, 3}, GridKey::kUp, kShift | kAlt, {5, 3}, true},
      {"no focus: down", {-1, -1}, GridKey::kDown, kNone, {-1, -1}, true},
      {"no focus: right", {-1, -1}, GridKey::kRight, kNone, {-1, -1}, true},
      {"no focus: alt-down", {-1, -1}, GridKey::kDown, kAlt, {-1, -1}, true},
      {"no focus: alt-right", {-1, -1}, GridKey::kRight, kAlt, {-1, -1}, true},
      {"no focus: tab", {-1, -1}, GridKey::kTab, kNone, {-1, -1}, true},
      {"a line's focused row: right enters its first cell", {4, -1}, GridKey::kRight, kNone, {4, 0}, true},
      {"backspace does nothing", {2, 3}, GridKey::kBackspace, kNone, {2, 3}, true},
      {"ctrl-arrows are the view's", {2, 3}, GridKey::kDown, kCtrl, {2, 3}, false},
      {"other keys are the view's", {2, 3}, GridKey::kOther, kNone, {2, 3}, false},
  };
  // 25 rows, 30 columns.
  std::string text;
  // The grid is large enough for a full jump of ten and for one cut short in both directions. Rows
  // run from 0 to 24 and columns from 0 to 29.
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 30; ++c) text += (c ? "," : "") + std::to_string(r * 100 + c);
    if (r < 24) text += '\n';
  }
  for (const KeyCase& c : cases) {
    GridWindow w;
    w.load(text);
    // The selection mixes a line and a cell away from most of the focus positions, so a key that
    // touched it would show.
    w.selection() = TwoDimensionalMutableIndexSet("Lines: 2; Cells: (3, 1)");
    w.workspace().setFocus(c.focusBefore.first, c.focusBefore.second);
    EXPECT_EQ(w.interaction.keyPressed(c.key, c.modifiers), c.handled) << c.what;
    EXPECT_EQ(focusOf(w.workspace()), c.focusAfter) << c.what;
    EXPECT_EQ(w.selection().stringPlus1FromAllIndexes(), "Lines: 2; Cells: (3, 1)") << c.what;
    EXPECT_FALSE(w.sheets.open) << c.what;
    EXPECT_EQ(w.view.redraws, 0) << c.what;
  }
}

// The click focuses {2, 0} and down moves to {3, 0}. The view is told both positions, because the
// old cell must lose its focus mark and the new one gain it. The selection stays on the clicked
// cell.
TEST(GridInteractionKeys, AMovedFocusRedrawsTheOldAndTheNewCell) {
  GridWindow w;
  w.load(kEightRows);
  w.interaction.mouseDown(2, 1, 1, kNone);
  w.interaction.keyPressed(GridKey::kDown, kNone);
  EXPECT_EQ(w.view.lastFocusMove, (std::array<std::int64_t, 4>{2, 0, 3, 0}));
  EXPECT_EQ(w.selection().stringPlus1FromAllIndexes(), "Cells: (3, 1)");
  // The fake keeps the last move it was told, so it is cleared before checking that left from
  // column 0 reports none.
  w.view.lastFocusMove.reset();
  w.interaction.keyPressed(GridKey::kLeft, kNone);
  EXPECT_FALSE(w.view.lastFocusMove) << "a refused move redraws nothing";
}

// Return needs no mouse press: it opens the window on the focus, here "e" in the second row.
TEST(GridInteractionKeys, ReturnOpensTheCellDetailsOnTheFocusedCell) {
  GridWindow w;
  w.load(kEightRows);
  w.workspace().setFocus(1, 1);
  EXPECT_TRUE(w.interaction.keyPressed(GridKey::kReturn, kNone));
  EXPECT_EQ(w.sheets.open, GridCellWindow::kCellDetails);
  EXPECT_EQ(w.cellWindows.cellDetails.text, "e");
}

// The second row is the wider one, so the first has positions without a cell inside the grid's
// width. The line, the far column and the focus lie apart, which lets each cause of highlighting
// be checked by itself.
TEST(GridInteractionPainting, AsksWhatEachPositionHolds) {
  GridWindow w;
  w.load("a\nb,c,d");
  w.selection() = TwoDimensionalMutableIndexSet("Lines: 1; Columns: 301");
  w.workspace().setFocus(1, 2);
  struct Case {
    std::int64_t row;
    std::int64_t viewColumn;
    GridCellLook look;
  };
  // Selection and focus are looked at before missing cells. View column 301 is highlighted
  // although the grid is three columns wide, while its neighbour 300, not selected, has no cell.
  const Case cases[] = {
      {0, 0, GridCellLook::kLineNumber},   // a selected line's number is plain
      {0, 1, GridCellLook::kHighlighted},  // a selected line covers its cells
      {0, 2, GridCellLook::kHighlighted},  // and the positions beyond its end
      {1, 1, GridCellLook::kPlain},
      {1, 3, GridCellLook::kHighlighted},  // the focus
      {2, 1, GridCellLook::kNoCell},       // below the grid
      {1, 300, GridCellLook::kNoCell},
      {1, 301, GridCellLook::kHighlighted},  // grid column 300 knows its own state
  };
  for (const Case& c : cases) EXPECT_EQ(w.interaction.cellLook(c.row, c.viewColumn), c.look) << c.row << "," << c.viewColumn;
  // These questions take grid columns, whereas cellLook takes view columns. The focus at grid
  // column 2 is thus view column 3 in the table above.
  EXPECT_TRUE(w.interaction.isEmpty(0, 1));
  EXPECT_FALSE(w.interaction.isEmpty(1, 2));
  EXPECT_TRUE(w.interaction.isFocused(1, 2));
  EXPECT_FALSE(w.interaction.isFocused(-1, -1));
  EXPECT_TRUE(w.interaction.isSelected(1, 300));
  EXPECT_FALSE(w.interaction.isSelected(1, 299));
}

// The layout is a column count and a width. Up to five columns share what the line numbers leave:
// 640 - 40 = 600, so three columns get 200 each. From six on the width is a fixed 100, and 300
// columns do not shrink.
TEST(GridColumnLayout, SharesTheWidthUpToFiveColumnsAndRefitsBelowSixTableColumns) {
  struct Case {
    std::size_t gridWidth;
    double viewWidth;
    GridColumnLayout layout;
  };
  // The ends need care: no columns must not lead to a division by zero, and a view of 30 less 40
  // for the line numbers gives width 0 and not -10.
  const Case cases[] = {
      {0, 640, {0, 0}},   {1, 640, {1, 600}}, {3, 640, {3, 200}},
      {5, 640, {5, 120}}, {6, 640, {6, 100}}, {300, 640, {300, 100}},
      {2, 30, {2, 0}},  // narrower than the line-number column
  };
  for (const Case& c : cases) {
    EXPECT_EQ(resizeClipboardTableViewColumns(c.gridWidth, c.viewWidth, 40), c.layout) << c.gridWidth;
  }
  // This count includes the line-number column, unlike the grid width passed to the layout. Five
  // data columns share the width when laid out but are not refitted when the view is resized.
  EXPECT_TRUE(refitsColumnsOnResize(1));
  EXPECT_TRUE(refitsColumnsOnResize(5)) << "four data columns and the line numbers";
  EXPECT_FALSE(refitsColumnsOnResize(6)) << "five data columns keep their widths";
  // The fitted width is the content plus 6, but at least 40: 10 gives 40, 34 reaches 40 exactly
  // and 35 gives 41.
  EXPECT_EQ(sizeToFitColumnWidth(10), 40);
  EXPECT_EQ(sizeToFitColumnWidth(34), 40);
  EXPECT_EQ(sizeToFitColumnWidth(35), 41);
  EXPECT_EQ(sizeToFitColumnWidth(120), 126);
}

}  // namespace
}  // namespace quarlo
