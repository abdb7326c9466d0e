// The workspace through its humble views: Refresh and its limit, Split and Join with their
// limits and messages, the title and status line, and the one-level undo and redo of every
// kind of operation.
#include "clipboard/ClipboardWorkspace.h"

#include <gtest/gtest.h>

#include "support/FakeClipboardWindow.h"
#include "support/GridText.h"
#include "support/RecordBuilders.h"
#include "model/OperationCode.h"

namespace quarlo {
namespace {

using testing::Alert;
using testing::FakeClipboardWindow;
using testing::grid;
using testing::gridText;
using testing::record;
using K = RecordKey;
using Mode = ClipboardWorkspace::DisplayMode;

// Takes real separator characters, not the typed form of the sheet. Only the flag for removing
// quotes is ever set; the flags the sheet adds for lines and columns stay clear, so here the
// separators alone decide the cuts, and an empty one means no cut.
OperationRecord split(const char* lines, const char* columns, bool removeQuotes = false) {
  return record(op::Split, {{K::Arg1, lines}, {K::Arg2, columns}, {K::IntArg1, removeQuotes ? 32 : 0}});
}

// In a Join record the value 1 asks for quotes around the cells.
OperationRecord join(const char* lines, const char* columns, bool addQuotes = false) {
  return record(op::Join, {{K::Arg1, lines}, {K::Arg2, columns}, {K::IntArg1, addQuotes ? 1 : 0}});
}

TEST(ClipboardRefresh, LoadsTheWholeTextIntoOneCell) {
  FakeClipboardWindow window;
  // A selection and a focus are set beforehand so that the test can show the Refresh clearing
  // both. A focus of -1 means that no cell has it.
  window.workspace.selected2DIndexSet().addInfiniteRowIndex(0);
  window.workspace.setFocus(1, 1);
  window.load("a,b\nc");
  const ClipboardWorkspace& ws = window.workspace;
  EXPECT_EQ(ws.clipboardDataArray(), Grid{{"a,b\nc"}});
  EXPECT_EQ(ws.clipboardDataString(), "a,b\nc");
  EXPECT_EQ(ws.displayMode(), Mode::kText);
  // The counts describe the uncut text: one line and one column until a Split, and five characters
  // with the comma and the line feed included.
  EXPECT_EQ(window.view.title, "Clipboard Data - 1 line, 1 column (5 characters total)");
  EXPECT_EQ(window.view.text, "a,b\nc");
  EXPECT_EQ(window.status.text, "Refreshed from clipboard.");
  EXPECT_FALSE(window.status.isError);
  EXPECT_FALSE(ws.toolbarItemsEnabled());
  EXPECT_TRUE(ws.selected2DIndexSet().isEmpty());
  EXPECT_EQ(ws.focusedRowIndex(), -1);
  EXPECT_EQ(ws.focusedColumnIndex(), -1);
}

TEST(ClipboardRefresh, StartsANewOperationListAndHistory) {
  FakeClipboardWindow window;
  window.load("a");
  // Puts one entry in the list and one in the history, so there is something for the second load
  // to discard.
  window.workspace.performClipboardDataOperation(record(op::AddLineToTop));
  window.load("b");
  EXPECT_TRUE(window.workspace.clipboardDataOperationsArray().empty());
  EXPECT_FALSE(window.undo.canUndo());
}

TEST(ClipboardRefresh, WithoutTextChangesNothing) {
  FakeClipboardWindow window;
  window.load("x");
  // Empty separators leave "x" whole, but the operation is recorded. The list still having one
  // entry at the end shows that the Refresh did not start a new one.
  window.workspace.performClipboardDataOperation(split("", ""));
  window.pasteboard.text.reset();
  // Called directly because load would first put a text on the pasteboard.
  window.workspace.refreshDataFromClipboard();
  EXPECT_EQ(window.workspace.clipboardDataString(), "x");
  EXPECT_EQ(window.workspace.clipboardDataOperationsArray().size(), 1u);
  EXPECT_TRUE(window.alerts.shown.empty());
}

TEST(ClipboardRefresh, CountsTheCharacterLimitInUtf16Units) {
  FakeClipboardWindow window;
  // Exactly at the limit, which is still accepted.
  window.load(std::string(100000000, 'a'));
  EXPECT_EQ(window.view.title, "Clipboard Data - 1 line, 1 column (100000000 characters total)");

  // A short text to fall back on, so that a refusal can be seen to keep the earlier content.
  window.load("small");
  // 99,999,999 units plus a character outside the BMP, which counts two.
  window.load(std::string(99999999, 'a') + "\U0001F600");
  EXPECT_EQ(window.workspace.clipboardDataString(), "small");
  ASSERT_EQ(window.alerts.shown.size(), 1u);
  // 99,999,999 + 2 gives the 100,000,001 in the message. Counting whole characters would give
  // exactly the limit and let the text pass, and counting UTF-8 bytes would report 100,000,003.
  EXPECT_EQ(window.alerts.shown[0],
            (Alert{"sheet", "Too many characters",
                   "This app is limited to 100000000 characters.\n100000001 characters were found on the clipboard."}));
}

struct SplitCase {
  const char* name;
  const char* text;
  OperationRecord operation;
  Grid rows;
};

TEST(ClipboardSplit, CutsAtTheExactSeparatorThenSplitsFields) {
  // A separator cuts only where it matches in full, so the lone carriage return in "b\rc" stays in
  // its cell. Every match cuts, so adjacent or trailing ones give lines with one empty cell.
  // Unless quotes are being removed they are ordinary characters, and the comma inside them cuts
  // as well.
  const SplitCase cases[] = {
      {"lines and columns", "a,b\nc", split("\n", ","), {{"a", "b"}, {"c"}}},
      {"trailing separator gives an empty line", "x\n", split("\n", ""), {{"x"}, {""}}},
      {"adjacent separators", "a\n\nb", split("\n", ","), {{"a"}, {""}, {"b"}}},
      {"nothing to split", "a,b\nc", split("", ""), {{"a,b\nc"}}},
      {"a separator of two characters", "a\r\nb\rc", split("\r\n", ""), {{"a"}, {"b\rc"}}},
      {"quotes kept", "\"a,b\",c", split("\n", ","), {{"\"a", "b\"", "c"}}},
      {"quotes removed", "\"a,b\",c", split("\n", ",", true), {{"a,b", "c"}}},
  };
  for (const SplitCase& c : cases) {
    // A new window for each case, so no grid, status or history is left from the one before.
    FakeClipboardWindow window;
    window.load(c.text);
    window.workspace.performClipboardDataOperation(c.operation);
    EXPECT_EQ(window.workspace.clipboardDataArray(), c.rows) << c.name;
    // The grid is shown even when the separators cut nothing and it holds a single cell.
    EXPECT_EQ(window.workspace.displayMode(), Mode::kGrid) << c.name;
    EXPECT_EQ(window.status.text, "Split operation performed.") << c.name;
  }
}

TEST(ClipboardSplit, TitleCountsLinesAndShownColumns) {
  FakeClipboardWindow window;
  window.load("a,b\nc");
  window.workspace.performClipboardDataOperation(split("\n", ","));
  // The widest line sets the column count, so the short second line does not lower it. The
  // characters are those of the text, separators included, not the sum of the cells.
  EXPECT_EQ(window.view.title, "Clipboard Data - 2 lines, 2 columns (5 characters total)");
}

TEST(ClipboardSplit, RefusesMoreLinesThanTheLimitAndKeepsTheGrid) {
  FakeClipboardWindow window;
  // 1,048,575 line feeds make 1,048,576 lines, exactly the limit. One more line feed below makes
  // 1,048,577 and is refused.
  window.load(std::string(1048575, '\n'));
  window.workspace.performClipboardDataOperation(split("\n", ""));
  EXPECT_EQ(window.workspace.clipboardDataArray().size(), 1048576u);
  EXPECT_EQ(window.status.text, "Split operation performed.");

  window.load(std::string(1048576, '\n'));
  window.workspace.performClipboardDataOperation(split("\n", ""));
  // The refused Split leaves the grid as the Refresh made it, one cell with the whole text, and
  // does not cut off the surplus lines.
  EXPECT_EQ(window.workspace.clipboardDataArray(), Grid{{std::string(1048576, '\n')}});
  EXPECT_EQ(window.status.text, "Too many lines");
  EXPECT_TRUE(window.status.isError);
  ASSERT_EQ(window.alerts.shown.size(), 1u);
  EXPECT_EQ(window.alerts.shown[0],
            (Alert{"sheet", "Too many lines",
                   "This app is limited to 1048576 lines.\n1048577 lines were found on the clipboard."}));
  EXPECT_EQ(window.workspace.clipboardDataOperationsArray().size(), 1u) << "a failed Split is still recorded";
  EXPECT_TRUE(window.undo.canUndo());
}

TEST(ClipboardSplit, StopsAtALineWithTooManyCells) {
  FakeClipboardWindow window;
  // 16,384 commas separate 16,385 cells, one more than a line may have.
  std::string wide(16384, ',');  // 16385 cells
  window.load("a,b\nc\n" + wide + "\nd");
  window.workspace.performClipboardDataOperation(split("\n", ","));
  // Unlike too many lines, a line that is too wide stops the Split midway. The lines before it
  // stay in the grid, while the wide line and the "d" after it are left out.
  EXPECT_EQ(gridText(window.workspace.clipboardDataArray()), "a,b/c");
  EXPECT_EQ(window.status.text, "Too many columns");
  ASSERT_EQ(window.alerts.shown.size(), 1u);
  // The line number counts from 1.
  EXPECT_EQ(window.alerts.shown[0].information,
            "This app is limited to 16384 columns.\n16385 columns were found on the clipboard on line 3.");
}

TEST(ClipboardJoin, WritesTheTextBackAndEmptiesTheGrid) {
  FakeClipboardWindow window;
  window.load("a,b\nc");
  window.workspace.performClipboardDataOperation(split("\n", ","));
  window.workspace.performClipboardDataOperation(join("\n", ","));
  EXPECT_EQ(window.pasteboard.text, "a,b\nc");
  EXPECT_EQ(window.workspace.clipboardDataString(), "a,b\nc");
  // After a Join the result lives in the text alone. The grid has no rows, which is why the title
  // shows no counts.
  EXPECT_TRUE(window.workspace.clipboardDataArray().empty());
  EXPECT_EQ(window.view.title, "Clipboard Data");
  EXPECT_EQ(window.workspace.displayMode(), Mode::kText);
  EXPECT_EQ(window.status.text, "Join operation performed.");
}

TEST(ClipboardJoin, QuotesEveryCellAndDoublesInnerQuotes) {
  FakeClipboardWindow window;
  window.load("a|say \"hi\"\n");
  window.workspace.performClipboardDataOperation(split("\n", "|"));
  window.workspace.performClipboardDataOperation(join("\r\n", ",", true));
  // The trailing line feed gave a second line with one empty cell, and that cell is written as a
  // pair of quotes. The quotes around "hi" are doubled, so a reader can tell them from the
  // enclosing ones.
  EXPECT_EQ(window.pasteboard.text, "\"a\",\"say \"\"hi\"\"\"\r\n\"\"");
  // Only the display changes: the carriage return becomes its visible picture and the line feed
  // still breaks the line, while the clipboard has the real characters.
  EXPECT_EQ(window.view.text, "\"a\",\"say \"\"hi\"\"\"\u240D\n\"\"") << "the text view shows control pictures";
}

TEST(ClipboardJoin, ReportsARefusedWriteAndKeepsTheJoinedText) {
  FakeClipboardWindow window;
  window.load("a,b");
  window.workspace.performClipboardDataOperation(split("", ","));
  // Set after loading and splitting, so that only the write made by the Join fails.
  window.pasteboard.refusesWrites = true;
  window.workspace.performClipboardDataOperation(join("\n", ";"));
  EXPECT_EQ(window.workspace.clipboardDataString(), "a;b");
  // The clipboard keeps its old text while the workspace already holds the joined one, so after a
  // refused write the two differ.
  EXPECT_EQ(window.pasteboard.text, "a,b");
  EXPECT_EQ(window.status.text, "Could not write to pasteboard");
  EXPECT_TRUE(window.status.isError);
  EXPECT_EQ(window.alerts.shown.back(), (Alert{"error sheet", "Could not write to pasteboard", ""}));
  // The grid is emptied even though the write failed; the joined text is what remains.
  EXPECT_TRUE(window.workspace.clipboardDataArray().empty());
}

TEST(ClipboardStatus, NamesTheOperationOrShowsItsError) {
  FakeClipboardWindow window;
  window.load("a");
  // Removes the only line, so the index 4 in the next record lies outside the grid.
  window.workspace.performClipboardDataOperation(record(op::DeleteLineFromTop));
  EXPECT_EQ(window.status.text, "Delete Line from the Top operation performed.");
  window.workspace.performClipboardDataOperation(record(op::EditCell, {{K::IntArg1, 4}, {K::IntArg2, 0}}));
  EXPECT_EQ(window.status.text, "Index out of range");
  EXPECT_TRUE(window.status.isError);
  // The failed edit is recorded beside the deletion: an error changes the status line, not whether
  // an operation enters the list.
  EXPECT_EQ(window.workspace.clipboardDataOperationsArray().size(), 2u);
  EXPECT_TRUE(window.undo.canUndo()) << "a failed Edit Cell is still undoable";
  window.workspace.clipboardDataWindowClearStatusLabelButtonClicked();
  EXPECT_EQ(window.status.text, "");
}

// Every kind of operation, performed on a ragged grid that transposing ones pad away.
TEST(ClipboardUndo, RestoresTheExactPreviousGridAndRedoPerformsAgain) {
  // Transposing, merging and joining cannot be reversed from their result alone, since padding and
  // joined cells lose the old shape. The same check therefore runs on each record: undo must bring
  // back the saved grid, and redo must give the same result as the first run.
  const OperationRecord operations[] = {
      record(op::TrimCells, {{K::Arg1, "Lines: 1"}, {K::IntArg2, 0}, {K::Arg2, "a"}}),
      record(op::ReplaceCells, {{K::Arg1, "Columns: 1"}, {K::Arg2, "d"}, {K::Arg3, "D"}}),
      record(op::FillCells, {{K::IntArg1, 1}, {K::Arg1, "1"}, {K::Arg2, "Lines: 1 - 4"}}),
      record(op::EditCell, {{K::IntArg1, 1}, {K::IntArg2, 4}, {K::Arg1, "t"}}),
      record(op::DeleteColumnFromLeft), record(op::DeleteColumnFromRight), record(op::DeleteLineFromTop),
      record(op::DeleteLineFromBottom), record(op::DeleteSelectedLines, {{K::Arg1, "2"}}),
      record(op::DeleteSelectedColumns, {{K::Arg1, "1"}}), record(op::AddColumnToLeft), record(op::AddColumnToRight),
      record(op::AddLineToTop), record(op::AddLineToBottom), record(op::MoveColumnLeft, {{K::Arg1, "2"}}),
      record(op::MoveColumnRight, {{K::Arg1, "1"}}), record(op::MoveLineUp, {{K::Arg1, "2"}}),
      record(op::MoveLineDown, {{K::Arg1, "1"}}), record(op::FlipHorizontal), record(op::FlipVertical),
      record(op::FlipDiagonal), record(op::MergeLeft, {{K::Arg1, "-"}, {K::Arg2, "1 - 2"}}),
      record(op::MergeRight, {{K::Arg1, "-"}, {K::Arg2, "1 - 2"}}),
      record(op::MergeUp, {{K::Arg1, "-"}, {K::Arg2, "1, 4"}}),
      record(op::MergeDown, {{K::Arg1, "-"}, {K::Arg2, "1, 4"}}), record(op::GridJoinLines, {{K::Arg1, "2"}}),
      record(op::GridJoinColumns, {{K::Arg1, "2"}}), join("\n", ","), record(777),
  };
  for (const OperationRecord& operation : operations) {
    FakeClipboardWindow window;
    // Gives lines of three, one, one and two cells, the third being a single empty cell, which
    // gridText prints as ''.
    window.load("a,b,c\nd\n\ne,f");
    window.workspace.performClipboardDataOperation(split("\n", ","));
    // A copy, not a reference, because the workspace's own grid changes with the next operation.
    const Grid before = window.workspace.clipboardDataArray();
    ASSERT_EQ(gridText(before), "a,b,c/d/''/e,f");

    window.workspace.performClipboardDataOperation(operation);
    const Grid after = window.workspace.clipboardDataArray();
    const auto name = operationTitle(operation.code());
    EXPECT_EQ(window.undo.undoActionName(), name);
    // The workspace keeps the grid from before the operation, which is the state the undo below
    // returns to.
    EXPECT_EQ(window.workspace.oldClipboardDataArray(), before) << name;

    ASSERT_TRUE(window.undo.undo()) << name;
    EXPECT_EQ(gridText(window.workspace.clipboardDataArray()), gridText(before)) << name;
    EXPECT_EQ(window.status.text, "Undo Last operation performed.") << name;
    // The list is a log of what was performed: the Split and the operation are both still there
    // after the undo.
    EXPECT_EQ(window.workspace.clipboardDataOperationsArray().size(), 2u) << name << ": undo keeps the record";

    ASSERT_TRUE(window.undo.redo()) << name;
    EXPECT_EQ(gridText(window.workspace.clipboardDataArray()), gridText(after)) << name;
    // Redo performs the record anew and so appends it a second time: Split, operation, operation.
    EXPECT_EQ(window.workspace.clipboardDataOperationsArray().size(), 3u) << name;
    EXPECT_EQ(window.workspace.clipboardDataOperationsArray().back(), operation) << name;
    EXPECT_TRUE(window.undo.canUndo()) << name << ": the redone record can be undone again";
  }
}

TEST(ClipboardUndo, OfJoinShowsTheGridAndLeavesTheClipboard) {
  FakeClipboardWindow window;
  window.load("a,b");
  window.workspace.performClipboardDataOperation(split("", ","));
  window.workspace.performClipboardDataOperation(join("", "-"));
  window.undo.undo();
  EXPECT_EQ(window.workspace.displayMode(), Mode::kGrid);
  // Undo brings back the grid only. The clipboard and the workspace's text both keep the joined
  // "a-b".
  EXPECT_EQ(window.pasteboard.text, "a-b");
  EXPECT_EQ(window.workspace.clipboardDataString(), "a-b");
  EXPECT_EQ(window.workspace.clipboardDataArray(), (Grid{{"a", "b"}}));
}

TEST(ClipboardUndo, OfSplitShowsTheTextAgain) {
  FakeClipboardWindow window;
  window.load("a,b");
  window.workspace.performClipboardDataOperation(split("", ","));
  window.undo.undo();
  // The display follows the state being restored: undoing a Split returns to the uncut text, while
  // undoing a Join returns to the grid.
  EXPECT_EQ(window.workspace.displayMode(), Mode::kText);
  EXPECT_EQ(window.workspace.clipboardDataArray(), Grid{{"a,b"}});
}

TEST(ClipboardUndo, KeepsOnlyTheLastCommand) {
  FakeClipboardWindow window;
  window.load("a");
  window.workspace.performClipboardDataOperation(record(op::AddLineToTop));
  window.workspace.performClipboardDataOperation(record(op::AddLineToTop));
  EXPECT_TRUE(window.undo.undo());
  // The second command replaced the first in the history, so there is no further step. One of the
  // two added lines therefore remains above "a".
  EXPECT_FALSE(window.undo.undo());
  EXPECT_EQ(gridText(window.workspace.clipboardDataArray()), "''/a");
}

TEST(ClipboardUndo, LeavesTheSelectionAsItIs) {
  FakeClipboardWindow window;
  window.load("a\nb\nc");
  window.workspace.performClipboardDataOperation(split("\n", ""));
  window.workspace.selected2DIndexSet().addInfiniteRowIndex(0);
  // The record counts lines from 1 and the selection counts rows from 0, so "1" is the row
  // selected just above. Moving it down takes the selection along to row 1.
  window.workspace.performClipboardDataOperation(record(op::MoveLineDown, {{K::Arg1, "1"}}));
  EXPECT_TRUE(window.workspace.selected2DIndexSet().containsInfiniteRowIndex(1));
  window.undo.undo();
  EXPECT_EQ(gridText(window.workspace.clipboardDataArray()), "a/b/c");
  // The rows are back in their old order but the selection is not, so it now covers "b" and no
  // longer the "a" it was set on.
  EXPECT_TRUE(window.workspace.selected2DIndexSet().containsInfiniteRowIndex(1));
}

}  // namespace
}  // namespace quarlo
