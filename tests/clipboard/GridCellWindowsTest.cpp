// The Trim, Replace, Fill and cell details windows and the one-field prompt: what they show
// when they open (the remembered record, the focused cell), the records Done performs with
// the selection's cell string, what they remember, and that Cancel changes nothing.
#include "clipboard/GridCellWindows.h"

#include <gtest/gtest.h>

#include "FakeGridViews.h"
#include "clipboard/ClipboardDefaults.h"

namespace quarlo {
namespace {

using testing::GridWindow;
using testing::record;
using K = RecordKey;
namespace keys = clipboard_keys;

// A form holds the typed values and the selection supplies the cells, so record() needs both. For
// Trim, IntArg1 carries the case flag and IntArg2 and IntArg3 the two tags: a form of 3, 2 with
// case sensitivity on gives 1, 3, 2. The cell string goes into Arg1 and the typed text into Arg2.
TEST(GridCellForms, ReadIntoTheirRecordsWithTheSelectionsCellString) {
  const TwoDimensionalMutableIndexSet selection("Lines: 2; Cells: (1, 3)");
  const TrimCellsForm trim{3, 2, "[0-9]", true};
  EXPECT_EQ(trim.record(selection), record(op::TrimCells, {{K::IntArg1, 1},
                                                           {K::IntArg2, 3},
                                                           {K::IntArg3, 2},
                                                           {K::Arg1, "Lines: 2; Cells: (1, 3)"},
                                                           {K::Arg2, "[0-9]"}}));
  // Replace writes the case flag even when it is off, as IntArg1 0, and both texts go into the
  // record exactly as typed, group references included.
  const ReplaceCellsForm replace{1, "(a)", "$1$1", false};
  EXPECT_EQ(replace.record(selection), record(op::ReplaceCells, {{K::IntArg1, 0},
                                                                 {K::IntArg2, 1},
                                                                 {K::Arg1, "Lines: 2; Cells: (1, 3)"},
                                                                 {K::Arg2, "(a)"},
                                                                 {K::Arg3, "$1$1"}}));
  // Fill has no case flag, so its type takes IntArg1. Its argument order also differs from Trim
  // and Replace: the text is in Arg1 and the cell string in Arg2.
  const FillCellsForm fill{1, "1,2"};
  EXPECT_EQ(fill.record(selection),
            record(op::FillCells, {{K::IntArg1, 1}, {K::Arg1, "1,2"}, {K::Arg2, "Lines: 2; Cells: (1, 3)"}}));
  // The cell details record names one cell by zero-based row and column instead of a cell string,
  // so it takes the focus and not the selection.
  const CellDetailsForm cell{"new"};
  EXPECT_EQ(cell.record(4, 0), record(op::EditCell, {{K::IntArg1, 4}, {K::IntArg2, 0}, {K::Arg1, "new"}}));
}

// The forms outlive one opening of their window, so fill() must overwrite every field. The trim
// form starts with non-default values to show that an empty record resets them and leaves nothing
// from the last use.
TEST(GridCellForms, FillFromTheirRecordsAndStartEmptyWithoutOne) {
  TrimCellsForm trim{3, 2, "x", true};
  trim.fill(OperationRecord());
  EXPECT_EQ(trim.trimWhatTag, 0);
  EXPECT_EQ(trim.trimFromTag, 0);
  EXPECT_EQ(trim.text, "");
  EXPECT_FALSE(trim.caseSensitive);
  // The case flag is the lowest bit of IntArg1, not its whole value: 3 is binary 11 and reads as
  // true, while the 2 used for Replace below is binary 10 and reads as false.
  trim.fill(record(op::TrimCells, {{K::IntArg1, 3}, {K::IntArg2, 1}, {K::IntArg3, 2}, {K::Arg2, "ab"}}));
  EXPECT_EQ(trim.trimWhatTag, 1);
  EXPECT_EQ(trim.trimFromTag, 2);
  EXPECT_EQ(trim.text, "ab");
  EXPECT_TRUE(trim.caseSensitive) << "bit 1 of IntArg1";

  ReplaceCellsForm replace;
  replace.fill(record(op::ReplaceCells, {{K::IntArg1, 2}, {K::IntArg2, 1}, {K::Arg2, "a"}, {K::Arg3, "b"}}));
  EXPECT_EQ(replace.typeTag, 1);
  EXPECT_EQ(replace.what, "a");
  EXPECT_EQ(replace.with, "b");
  EXPECT_FALSE(replace.caseSensitive) << "2 has bit 1 clear";

  FillCellsForm fill;
  // The remembered cell string in Arg2 has no field in the form. Done takes the cells from the
  // selection of that moment, so an old record cannot bring back old cells.
  fill.fill(record(op::FillCells, {{K::IntArg1, 1}, {K::Arg1, "10,5"}, {K::Arg2, "Cells: (1, 1)"}}));
  EXPECT_EQ(fill.typeTag, 1);
  EXPECT_EQ(fill.text, "10,5");

  CellDetailsForm cell{"old"};
  const Grid grid = testing::grid("a,b/c");
  cell.fill(grid, 0, 1);
  EXPECT_EQ(cell.text, "b");
  // Positions without a cell give an empty text: past the end of the short second row, no focus at
  // all, below the last row, and a focused row without a column.
  for (const auto& [row, column] : {std::pair{1, 1}, {-1, -1}, {2, 0}, {0, -1}}) {
    cell.fill(grid, row, column);
    EXPECT_EQ(cell.text, "") << row << "," << column;
  }
}

TEST(GridCellWindows, TrimPerformsRemembersAndRefillsFromItsRecord) {
  GridWindow w;
  w.load("  a ,b\n c ,d ");
  w.cellWindows.clipboardDataWindowTrimButtonPressed();
  EXPECT_EQ(w.sheets.open, GridCellWindow::kTrim);
  EXPECT_EQ(w.cellWindows.trim.trimWhatTag, 0);
  EXPECT_EQ(w.cellWindows.trim.text, "");
  // Assigning the form stands for the user's input. With tags 2 and 1 the leading spaces of column
  // 1 go and the trailing ones stay, so "  a " becomes "a ".
  w.cellWindows.trim = {2, 1, "", false};
  // The selection is set after the window has opened, yet its cell string is in the performed
  // record: it is read when Done is pressed.
  w.selection() = TwoDimensionalMutableIndexSet("Columns: 1");
  w.cellWindows.clipboardDataTrimWindowDoneButtonPressed();
  EXPECT_FALSE(w.sheets.open);
  EXPECT_EQ(w.gridText(), "a ,b/c ,d ");
  const OperationRecord done = w.workspace().clipboardDataOperationsArray().back();
  EXPECT_EQ(done.textValue(K::Arg1), "Columns: 1");
  EXPECT_EQ(lastDictionaryFromDefaults(w.defaults, keys::ClipboardDataTrimKey), done);

  // The form is cleared first, so the tags 2 and 1 found after reopening can come only from the
  // remembered record.
  w.cellWindows.trim = {};
  w.cellWindows.clipboardDataWindowTrimButtonPressed();
  EXPECT_EQ(w.cellWindows.trim.trimWhatTag, 2);
  EXPECT_EQ(w.cellWindows.trim.trimFromTag, 1);
}

TEST(GridCellWindows, ReplaceReopensWithItsTextsAndCaseSensitivity) {
  GridWindow w;
  w.load("Aa,x\naA");
  w.cellWindows.clipboardDataWindowReplaceButtonPressed();
  // Case sensitivity decides the result: "Aa" becomes "Ab" and "aA" becomes "bA", with both
  // capitals kept.
  w.cellWindows.replace = {0, "a", "b", true};
  w.selection() = TwoDimensionalMutableIndexSet("Lines: 1 - 2");
  w.cellWindows.clipboardDataReplaceWindowDoneButtonPressed();
  EXPECT_EQ(w.gridText(), "Ab,x/bA");

  w.cellWindows.replace = {};
  w.cellWindows.clipboardDataWindowReplaceButtonPressed();
  EXPECT_EQ(w.cellWindows.replace.what, "a");
  EXPECT_EQ(w.cellWindows.replace.with, "b");
  EXPECT_TRUE(w.cellWindows.replace.caseSensitive);
  EXPECT_EQ(lastDictionaryFromDefaults(w.defaults, keys::ClipboardDataTrimKey), OperationRecord())
      << "each window remembers under its own key";
}

TEST(GridCellWindows, FillWritesASequenceInWalkingOrderAndUndoes) {
  GridWindow w;
  w.load("a,b,c\nd,e,f");
  // The three cells leave gaps in both rows, which shows that the sequence counts selected cells
  // and not grid positions. Walking row by row, start 10 and step 5 give 10 at (1, 1), 15 at (1,
  // 3) and 20 at (2, 2).
  w.selection() = TwoDimensionalMutableIndexSet("Cells: (1, 1)+(1, 3)+(2, 2)");
  w.cellWindows.clipboardDataWindowFillButtonPressed();
  w.cellWindows.fill = {1, "10,5"};
  w.cellWindows.clipboardDataFillWindowDoneButtonPressed();
  EXPECT_EQ(w.gridText(), "10,b,15/d,20,f");
  EXPECT_EQ(lastDictionaryFromDefaults(w.defaults, keys::ClipboardDataFillKey),
            record(op::FillCells, {{K::IntArg1, 1}, {K::Arg1, "10,5"}, {K::Arg2, "Cells: (1, 1)+(1, 3)+(2, 2)"}}));
  // One undo takes back the whole fill, not one cell at a time.
  w.window.undo.undo();
  EXPECT_EQ(w.gridText(), "a,b,c/d,e,f");
}

TEST(GridCellWindows, CancelPerformsAndRemembersNothing) {
  GridWindow w;
  w.load("a,b");
  w.selection() = TwoDimensionalMutableIndexSet("Cells: (1, 1)");
  // load() itself performs operations, so the test compares with the count taken here and not with
  // zero.
  const std::size_t performed = w.workspace().clipboardDataOperationsArray().size();
  w.cellWindows.clipboardDataWindowFillButtonPressed();
  w.cellWindows.fill = {0, "x"};
  w.cellWindows.clipboardDataFillWindowCancelButtonPressed();
  w.cellWindows.showCellDetailsWindow();
  w.cellWindows.cellDetailsWindowCancelButtonClicked();
  EXPECT_FALSE(w.sheets.open);
  EXPECT_EQ(w.workspace().clipboardDataOperationsArray().size(), performed);
  EXPECT_FALSE(w.defaults.object(keys::ClipboardDataLastKey));
  EXPECT_EQ(w.gridText(), "a,b");
}

TEST(GridCellWindows, CellDetailsEditsTheFocusedCellOrReportsNoFocus) {
  GridWindow w;
  w.load("a,b\nc");
  // setFocus counts from zero, so (0, 1) is the cell "b" in the first row.
  w.workspace().setFocus(0, 1);
  w.cellWindows.showCellDetailsWindow();
  EXPECT_EQ(w.cellWindows.cellDetails.text, "b");
  w.cellWindows.cellDetails.text = "B";
  w.cellWindows.cellDetailsWindowDoneButtonClicked();
  EXPECT_EQ(w.gridText(), "a,B/c");
  EXPECT_FALSE(w.sheets.open);

  w.workspace().setFocus(1, 2);  // beyond the end of the row: padded into existence
  w.cellWindows.showCellDetailsWindow();
  EXPECT_EQ(w.cellWindows.cellDetails.text, "");
  w.cellWindows.cellDetails.text = "z";
  w.cellWindows.cellDetailsWindowDoneButtonClicked();
  EXPECT_EQ(w.gridText(), "a,B/c,,z");

  // Without a focus the window still opens, and Done still performs a record, with -1 for both
  // indexes. The workspace adds that record to its operations, then reports the error and leaves
  // the grid as it was.
  w.workspace().resetClipboardDataFocusAndSelection();
  w.cellWindows.showCellDetailsWindow();
  EXPECT_EQ(w.cellWindows.cellDetails.text, "");
  w.cellWindows.cellDetails.text = "lost";
  w.cellWindows.cellDetailsWindowDoneButtonClicked();
  EXPECT_EQ(w.workspace().clipboardDataOperationsArray().back(),
            record(op::EditCell, {{K::IntArg1, -1}, {K::IntArg2, -1}, {K::Arg1, "lost"}}));
  EXPECT_EQ(w.workspace().statusText(), "Index out of range");
  EXPECT_TRUE(w.workspace().statusIsError());
  EXPECT_EQ(w.gridText(), "a,B/c,,z");
}

TEST(GridCellWindows, PromptClosesThenPerformsOrRefusesAShortJoin) {
  GridWindow w;
  w.load("a\nb\nc\nd");
  w.cellWindows.promptAndStoreDefaultsKey(*w.commands.promptFor(op::GridJoinLines));
  EXPECT_EQ(w.sheets.open, GridCellWindow::kPrompt);
  // The next line dereferences prompt(), so the test must stop here if there is none.
  ASSERT_TRUE(w.cellWindows.prompt());
  EXPECT_EQ(w.cellWindows.prompt()->prompt, "Number of consecutive lines to join:");
  // The sheet closes before the count is checked. A refused count therefore leaves an alert but no
  // open prompt, no changed grid and no remembered value.
  w.cellWindows.promptOKButtonPressed("1");
  EXPECT_FALSE(w.sheets.open);
  EXPECT_EQ(w.window.alerts.shown.back().message, "You must join at least 2 rows");
  EXPECT_FALSE(w.defaults.object(keys::JoinRows));
  EXPECT_EQ(w.gridText(), "a/b/c/d");

  w.selection() = TwoDimensionalMutableIndexSet("Lines: 2 - 3");
  w.cellWindows.promptAndStoreDefaultsKey(*w.commands.promptFor(op::MergeUp));
  w.cellWindows.promptCancelButtonPressed();
  EXPECT_FALSE(w.cellWindows.prompt());
  EXPECT_EQ(w.gridText(), "a/b/c/d");
  w.cellWindows.promptAndStoreDefaultsKey(*w.commands.promptFor(op::MergeUp));
  w.cellWindows.promptOKButtonPressed("+");
  EXPECT_EQ(w.gridText(), "a/b+c/d");
  EXPECT_EQ(w.defaults.textValue(keys::MergeString, ""), "+");
}

}  // namespace
}  // namespace quarlo
