// The menu commands: enabling rules, the records they build from the selection and the
// defaults, the flip checks, the join and merge prompt, and the remembered window records.
#include "clipboard/ClipboardCommands.h"

#include <gtest/gtest.h>

#include "support/FakeClipboardWindow.h"
#include "support/GridText.h"
#include "support/RecordBuilders.h"
#include "clipboard/ClipboardDefaults.h"
#include "model/MemoryUserDefaults.h"
#include "model/OperationCode.h"

namespace quarlo {
namespace {

using testing::Alert;
using testing::FakeClipboardWindow;
using testing::gridText;
using testing::record;
using K = RecordKey;

// Each test gets a new window and an empty defaults store, so nothing remembered carries over. The
// commands work on the window's own workspace and report to its alerts, which is why window and
// defaults are declared before commands: members are built in that order.
struct CommandsFixture : ::testing::Test {
  FakeClipboardWindow window;
  MemoryUserDefaults defaults;
  ClipboardCommands commands{window.workspace, defaults, window.alerts};

  // Refreshes from the given text and cuts it at line feeds and commas. As a Refresh restarts the
  // operation list, that list holds exactly one record, the Split, when a test begins its own
  // steps.
  void load(const std::string& text) {
    window.load(text);
    window.workspace.performClipboardDataOperation(record(op::Split, {{K::Arg1, "\n"}, {K::Arg2, ","}}));
  }
};

TEST_F(CommandsFixture, AreEnabledByTheSelectionAndTheGrid) {
  struct Case {
    std::int64_t code;
    const char* selection;
    bool hasRows;
    bool enabled;
  };
  // A merge needs two lines or two columns of its own kind, so "Lines: 1" is too few for Merge Up
  // and "Lines: 1 - 2" does not serve Merge Right. A selected cell does not count as a selected
  // column, and adding a line works even on a grid without rows.
  const Case cases[] = {
      {op::DeleteColumnFromLeft, "", true, true},   {op::DeleteColumnFromLeft, "", false, false},
      {op::FlipDiagonal, "", false, false},         {op::GridJoinColumns, "", true, true},
      {op::DeleteSelectedLines, "Lines: 1", true, true}, {op::DeleteSelectedLines, "Columns: 1", true, false},
      {op::MoveColumnLeft, "Columns: 2", true, true}, {op::MoveColumnLeft, "Cells: (1, 1)", true, false},
      {op::MergeUp, "Lines: 1", true, false},        {op::MergeUp, "Lines: 1 - 2", true, true},
      {op::MergeRight, "Columns: 1, 3", true, true}, {op::MergeRight, "Lines: 1 - 2", true, false},
      {op::FillCells, "Cells: (1, 1)", true, true},  {op::TrimCells, "", true, false},
      {op::AddLineToTop, "", false, true},
  };
  for (const Case& c : cases) {
    // The cases without rows reach that state through a Join, which empties the grid.
    if (c.hasRows) load("a,b,c\nd");
    else window.workspace.performClipboardDataOperation(record(op::Join));
    // Set after the load, because a Refresh clears the selection.
    window.workspace.selected2DIndexSet() = TwoDimensionalMutableIndexSet(c.selection);
    EXPECT_EQ(commands.isEnabled(c.code, true), c.enabled) << c.code << " " << c.selection;
    EXPECT_TRUE(commands.isEnabled(c.code, false)) << "every command is enabled while the window is not key";
  }
}

TEST_F(CommandsFixture, BuildListsFromTheInfiniteRowsAndColumns) {
  load("a,b,c\nd,e,f\ng");
  // One selection holds both kinds, so each command must pick its own part: the move records "1 -
  // 2" and the column deletion records "3".
  window.workspace.selected2DIndexSet() = TwoDimensionalMutableIndexSet("Lines: 1 - 2; Columns: 3");
  commands.perform(op::MoveLineDown);
  EXPECT_EQ(window.workspace.clipboardDataOperationsArray().back().textValue(K::Arg1), "1 - 2");
  EXPECT_EQ(gridText(window.workspace.clipboardDataArray()), "g/a,b,c/d,e,f");
  commands.perform(op::DeleteSelectedColumns);
  EXPECT_EQ(window.workspace.clipboardDataOperationsArray().back().textValue(K::Arg1), "3");
}

TEST_F(CommandsFixture, AddCommandsCarryTheRememberedFill) {
  defaults.setInt(clipboard_keys::FillType, 1);
  defaults.setText(clipboard_keys::FillSequence, "5,2");
  // Must stay out of the first record, because fill type 1 takes its text from the sequence. Once
  // the type is removed it counts as 0 and this string is used.
  defaults.setText(clipboard_keys::FillString, "unused");
  EXPECT_EQ(commands.fillFromDirection(op::AddColumnToLeft),
            record(op::AddColumnToLeft, {{K::IntArg1, 1}, {K::Arg1, "5,2"}}));
  defaults.remove(clipboard_keys::FillType);
  EXPECT_EQ(commands.fillFromDirection(op::AddLineToTop), record(op::AddLineToTop, {{K::IntArg1, 0}, {K::Arg1, "unused"}}));
}

TEST_F(CommandsFixture, FlipsRefuseTallOrEmptyGridsAndRecordNothing) {
  load(std::string(100, '\n'));  // 101 rows
  // Taken after the load, so an equal size later shows that the refused flip left no record.
  const std::size_t recorded = window.workspace.clipboardDataOperationsArray().size();
  commands.perform(op::FlipVertical);
  EXPECT_EQ(window.alerts.shown.back(), (Alert{"error sheet", "Transform is limited to 100 columns", ""}));
  EXPECT_EQ(window.workspace.clipboardDataOperationsArray().size(), recorded);

  load("a");
  // Leaves one row that has no cells, which is different from a grid without rows. Flip Horizontal
  // refuses it, while Flip Vertical accepts it and is recorded.
  window.workspace.performClipboardDataOperation(record(op::DeleteColumnFromLeft));
  commands.perform(op::FlipHorizontal);
  EXPECT_EQ(window.alerts.shown.back(), (Alert{"error sheet", "All rows are empty", ""}));
  commands.perform(op::FlipVertical);
  EXPECT_EQ(window.workspace.clipboardDataOperationsArray().back().code(), op::FlipVertical);
}

TEST_F(CommandsFixture, JoinPromptRefusesCountsBelowTwo) {
  load("a\nb\nc\nd");
  const auto prompt = commands.promptFor(op::GridJoinLines);
  ASSERT_TRUE(prompt);
  EXPECT_EQ(prompt->prompt, "Number of consecutive lines to join:");
  EXPECT_FALSE(commands.promptConfirmed(*prompt, "1"));
  EXPECT_EQ(window.alerts.shown.back(), (Alert{"error", "You must join at least 2 rows", ""}));
  // A refused count is not remembered, so the next prompt would not offer it.
  EXPECT_FALSE(defaults.object(clipboard_keys::JoinRows));

  EXPECT_TRUE(commands.promptConfirmed(*prompt, "3"));
  EXPECT_EQ(defaults.textValue(clipboard_keys::JoinRows, ""), "3");
  // Four lines joined three at a time: the first three become one line, and the remaining "d"
  // forms a shorter group of its own.
  EXPECT_EQ(gridText(window.workspace.clipboardDataArray()), "a,b,c/d");
  EXPECT_EQ(commands.promptFor(op::GridJoinLines)->initialText, "3");
}

TEST_F(CommandsFixture, MergePromptTakesTheSelectionWhenChosen) {
  load("a,b\nc,d\ne,f");
  window.workspace.selected2DIndexSet() = TwoDimensionalMutableIndexSet("Lines: 1, 3");
  const auto prompt = commands.promptFor(op::MergeDown);
  ASSERT_TRUE(prompt);
  // The selected lines are copied into the prompt when it is built. That is why clearing the
  // selection before confirming does not change what gets merged.
  EXPECT_EQ(prompt->arg2, "1, 3");
  EXPECT_EQ(prompt->information, "Enter any text to insert between lines:");
  window.workspace.selected2DIndexSet().removeAllIndexes();
  ASSERT_TRUE(commands.promptConfirmed(*prompt, "+"));
  // Merging down puts the result at the lowest selected line: "a,b" joins "e,f" cell by cell, and
  // the unselected "c,d" moves up to first place.
  EXPECT_EQ(gridText(window.workspace.clipboardDataArray()), "c,d/a+e,b+f");
  EXPECT_EQ(defaults.textValue(clipboard_keys::MergeString, ""), "+");
}

TEST(ClipboardDefaults, RemembersEachWindowsRecordBesideTheOthers) {
  MemoryUserDefaults defaults;
  const OperationRecord split = record(op::Split, {{K::Arg1, "\n"}, {K::IntArg1, 32}});
  const OperationRecord join = record(op::Join, {{K::Arg2, ","}});
  storeLastDictionaryToDefaults(defaults, split, clipboard_keys::ClipboardDataSplitKey);
  storeLastDictionaryToDefaults(defaults, join, clipboard_keys::ClipboardDataJoinKey);
  EXPECT_EQ(lastDictionaryFromDefaults(defaults, clipboard_keys::ClipboardDataSplitKey), split);
  EXPECT_EQ(lastDictionaryFromDefaults(defaults, clipboard_keys::ClipboardDataJoinKey), join);
  // A key that was never stored reads back as a default record, not as a neighbour's.
  EXPECT_EQ(lastDictionaryFromDefaults(defaults, clipboard_keys::ClipboardDataTrimKey), OperationRecord());

  // All the windows' records live under this one key. Overwriting it with plain text loses both
  // earlier records, so the join read back below can come only from the new store, which has to
  // replace the unusable value.
  defaults.setText(clipboard_keys::ClipboardDataLastKey, "not a dictionary");
  storeLastDictionaryToDefaults(defaults, join, clipboard_keys::ClipboardDataJoinKey);
  EXPECT_EQ(lastDictionaryFromDefaults(defaults, clipboard_keys::ClipboardDataJoinKey), join);
}

}  // namespace
}  // namespace quarlo
