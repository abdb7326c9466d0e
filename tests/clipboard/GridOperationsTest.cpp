// The structural grid operations (401 to 424) on regular, ragged and empty grids, their
// effect on the selection, and records no command would build (lists beyond the grid, empty
// or huge lists, counts below 2), which must change nothing unexpected and never fail.
#include "clipboard/GridOperations.h"

#include <gtest/gtest.h>

#include "support/GridText.h"
#include "support/RecordBuilders.h"
#include "model/OperationCode.h"

namespace quarlo {
namespace {

using testing::grid;
using testing::gridText;
using testing::record;
using K = RecordKey;

// In the grid texts a comma parts cells and a slash parts rows. A tilde is a row without cells,
// two quotes are a row with one empty cell, and an empty text is a grid without rows. An operation
// can turn one into another, so they must stay distinct.
struct GridCase {
  const char* name;
  OperationRecord operation;
  const char* before;
  const char* after;
  // An empty text means that no error is expected, so a case that names none also checks that none
  // is set.
  const char* error = "";
};

// Applies one operation to `rows` in place, with an empty selection, and returns the resulting
// grid text. The error is copied out because the context ends with this function.
std::string applied(const OperationRecord& operation, Grid& rows, std::string* error = nullptr) {
  TwoDimensionalMutableIndexSet selection;
  GridOperationContext context{rows, selection, {}};
  // True means that the code is a grid operation, not that it succeeded: an edit out of range also
  // returns true and reports through the context's error.
  EXPECT_TRUE(applyGridOperation(operation, context));
  if (error) *error = context.error;
  return gridText(rows);
}

// Operations that need a full rectangle pad short rows first: moving column 2 left in "a,b,c/d"
// gives ",d," as the second row. Deleting does not pad, so a short row may end up without cells. A
// merge collects into the first selected line or column for up and left, and into the last for
// down and right. Joining lines by 2 puts every two rows end to end, while joining columns by 2
// stacks every two neighbouring columns.
TEST(GridOperations, ChangeTheGridAsEachCodeSays) {
  const GridCase cases[] = {
      {"edit pads the row", record(op::EditCell, {{K::IntArg1, 0}, {K::IntArg2, 5}, {K::Arg1, "t"}}), "a", "a,,,,,t"},
      {"edit sets a cell", record(op::EditCell, {{K::IntArg1, 1}, {K::IntArg2, 0}, {K::Arg1, "x"}}), "a,b,c/d", "a,b,c/x"},
      {"edit row -1", record(op::EditCell, {{K::IntArg1, -1}, {K::IntArg2, 0}}), "a", "a", "Index out of range"},
      {"edit row N", record(op::EditCell, {{K::IntArg1, 2}, {K::IntArg2, 0}}), "a/b", "a/b", "Index out of range"},
      {"edit without indexes", record(op::EditCell, {{K::Arg1, "x"}}), "a", "a", "Index out of range"},
      {"edit a huge column", record(op::EditCell, {{K::IntArg1, 0}, {K::IntArg2, 1000000000000}}), "a", "a",
       "Index out of range"},
      {"delete left", record(op::DeleteColumnFromLeft), "a,b,c/d", "b,c/~"},
      {"delete left regular", record(op::DeleteColumnFromLeft), "a,b/c,d", "b/d"},
      {"delete right ragged", record(op::DeleteColumnFromRight), "a,b,c/d", "a,b/d"},
      {"delete top", record(op::DeleteLineFromTop), "a,b,c/d", "d"},
      {"delete top of nothing", record(op::DeleteLineFromTop), "", ""},
      {"delete bottom", record(op::DeleteLineFromBottom), "a,b,c/d", "a,b,c"},
      {"delete lines", record(op::DeleteSelectedLines, {{K::Arg1, "1, 3"}}), "a/b/c/d", "b/d"},
      {"delete lines beyond", record(op::DeleteSelectedLines, {{K::Arg1, "2, 9"}}), "a,b,c/d", "a,b,c"},
      {"delete lines, empty list", record(op::DeleteSelectedLines), "a/b", "a/b"},
      {"delete lines, huge list", record(op::DeleteSelectedLines, {{K::Arg1, "1 - 999999999999"}}), "a/b", ""},
      {"delete columns", record(op::DeleteSelectedColumns, {{K::Arg1, "2"}}), "a,b,c/d", "a,c/d"},
      {"delete columns ragged", record(op::DeleteSelectedColumns, {{K::Arg1, "1, 3, 9"}}), "a,b,c/d", "b/~"},
      {"delete columns, empty list", record(op::DeleteSelectedColumns), "a,b", "a,b"},
      {"delete columns, huge list", record(op::DeleteSelectedColumns, {{K::Arg1, "2 - 999999999999"}}), "a,b/c",
       "a/c"},
      {"add left", record(op::AddColumnToLeft), "a,b,c/d", ",a,b,c/,d"},
      {"add left to nothing", record(op::AddColumnToLeft), "", "''"},
      {"add left to empty rows", record(op::AddColumnToLeft), "~/~", "''"},
      {"add right", record(op::AddColumnToRight), "a,b,c/d", "a,b,c,/d,,,"},
      {"add right to nothing", record(op::AddColumnToRight), "", "''"},
      {"add top", record(op::AddLineToTop), "a,b,c/d", ",,/a,b,c/d"},
      {"add top to nothing", record(op::AddLineToTop), "", "''"},
      {"add bottom", record(op::AddLineToBottom), "a,b,c/d", "a,b,c/d/,,"},
      {"move column left", record(op::MoveColumnLeft, {{K::Arg1, "2"}}), "a,b,c/d", "b,a,c/,d,"},
      {"move first column left", record(op::MoveColumnLeft, {{K::Arg1, "1"}}), "a,b,c/d", "a,b,c/d"},
      {"move column right", record(op::MoveColumnRight, {{K::Arg1, "1"}}), "a,b,c/d", "b,a,c/,d,"},
      {"move last column right", record(op::MoveColumnRight, {{K::Arg1, "3"}}), "a,b,c/d", "a,b,c/d"},
      {"move columns, empty list", record(op::MoveColumnLeft), "a,b,c/d", "a,b,c/d"},
      {"move columns beyond", record(op::MoveColumnLeft, {{K::Arg1, "2, 7"}}), "a,b,c/d", "a,b,c/d"},
      {"move line up", record(op::MoveLineUp, {{K::Arg1, "2"}}), "a/b/c", "b/a/c"},
      {"move first line up", record(op::MoveLineUp, {{K::Arg1, "1"}}), "a/b/c", "a/b/c"},
      {"move lines up beyond", record(op::MoveLineUp, {{K::Arg1, "2 - 999999999999"}}), "a/b/c", "a/b/c"},
      {"move two runs down", record(op::MoveLineDown, {{K::Arg1, "2, 4"}}), "0/1/2/3/4", "0/2/1/4/3"},
      {"move a run down", record(op::MoveLineDown, {{K::Arg1, "1 - 2"}}), "0/1/2", "2/0/1"},
      {"move last line down", record(op::MoveLineDown, {{K::Arg1, "5"}}), "0/1/2/3/4", "0/1/2/3/4"},
      {"flip horizontal", record(op::FlipHorizontal), "a,b,c/d", "c,b,a/,,d"},
      {"flip vertical", record(op::FlipVertical), "a,b,c/d", "d/a,b,c"},
      {"flip diagonal", record(op::FlipDiagonal), "a,b,c/d", "a,d/b,/c,"},
      {"flip diagonal of empty rows", record(op::FlipDiagonal), "~/~", ""},
      {"merge left", record(op::MergeLeft, {{K::Arg1, "-"}, {K::Arg2, "1, 3"}}), "a,b,c/d", "a-c,b/d-,"},
      {"merge right", record(op::MergeRight, {{K::Arg1, "-"}, {K::Arg2, "1, 3"}}), "a,b,c/d", "b,a-c/,d-"},
      {"merge up", record(op::MergeUp, {{K::Arg1, "-"}, {K::Arg2, "1, 3"}}), "a,b/x/c,d", "a-c,b-d/x"},
      {"merge up, short anchor", record(op::MergeUp, {{K::Arg1, "+"}, {K::Arg2, "1 - 2"}}), "a/b,c", "a+b,+c"},
      {"merge down", record(op::MergeDown, {{K::Arg1, "+"}, {K::Arg2, "2, 4"}}), "0/1/2/3/4", "0/2/1+3/4"},
      {"merge down, short top", record(op::MergeDown, {{K::Arg1, "+"}, {K::Arg2, "1 - 2"}}), "a/b,c", "a+b,c"},
      {"merge, empty list", record(op::MergeUp, {{K::Arg1, "-"}}), "a/b", "a/b"},
      {"merge beyond the grid", record(op::MergeUp, {{K::Arg1, "-"}, {K::Arg2, "7, 9"}}), "a/b", "a/b"},
      {"merge, huge list", record(op::MergeUp, {{K::Arg1, "-"}, {K::Arg2, "1 - 999999999999"}}), "a/b/c", "a-b-c"},
      {"merge empty rows", record(op::MergeUp, {{K::Arg2, "1, 2"}}), "~/~", ""},
      {"join lines", record(op::GridJoinLines, {{K::Arg1, "2"}}), "a,b/c/d,e/f", "a,b,c/d,e,f"},
      {"join lines, last group short", record(op::GridJoinLines, {{K::Arg1, "2"}}), "a/b/c", "a,b/c"},
      {"join lines, count past N", record(op::GridJoinLines, {{K::Arg1, "5"}}), "a/b", "a,b"},
      {"join lines, count 1", record(op::GridJoinLines, {{K::Arg1, "1"}}), "a/b", "a/b"},
      {"join lines, count -3", record(op::GridJoinLines, {{K::Arg1, "-3"}}), "a/b", "a/b"},
      {"join lines, no count", record(op::GridJoinLines), "a/b", "a/b"},
      {"join lines of nothing", record(op::GridJoinLines, {{K::Arg1, "2"}}), "", ""},
      {"join columns", record(op::GridJoinColumns, {{K::Arg1, "2"}}), "a,b,c/d,e,f", "a,c/d,f/b,/e,"},
      {"join columns ragged", record(op::GridJoinColumns, {{K::Arg1, "3"}}), "a,b/c", "a/c/b/''"},
      {"join columns, count 1", record(op::GridJoinColumns, {{K::Arg1, "1"}}), "a,b/c", "a,b/c"},
  };
  for (const GridCase& c : cases) {
    // Operations change the grid in place, so each case builds its own.
    Grid rows = grid(c.before);
    std::string error;
    EXPECT_EQ(applied(c.operation, rows, &error), c.after) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

// A false result tells the caller to look elsewhere for the code, so the grid must be left as it
// was.
TEST(GridOperations, AnyOtherCodeIsNotAGridOperation) {
  Grid rows = grid("a,b");
  TwoDimensionalMutableIndexSet selection;
  GridOperationContext context{rows, selection, {}};
  for (std::int64_t code : {0, 101, 999, 777}) EXPECT_FALSE(applyGridOperation(record(code), context)) << code;
  EXPECT_EQ(gridText(rows), "a,b");
}

// The two texts are the selected lines and columns after the operation, one-based. An empty text
// means that none are left.
struct SelectionCase {
  const char* name;
  OperationRecord operation;
  const char* rows;     // infinite rows afterwards, one-based
  const char* columns;  // infinite columns afterwards
};

TEST(GridOperations, AdjustOnlyTheInfiniteRowsAndColumnsOfTheSelection) {
  const SelectionCase cases[] = {
      {"edit", record(op::EditCell, {{K::IntArg1, 0}, {K::IntArg2, 0}}), "2", "2"},
      {"delete left", record(op::DeleteColumnFromLeft), "", ""},
      {"delete right", record(op::DeleteColumnFromRight), "", ""},
      {"delete top", record(op::DeleteLineFromTop), "", ""},
      {"delete bottom", record(op::DeleteLineFromBottom), "", ""},
      {"delete lines", record(op::DeleteSelectedLines, {{K::Arg1, "2"}}), "", "2"},
      {"delete columns", record(op::DeleteSelectedColumns, {{K::Arg1, "2"}}), "2", ""},
      {"add left", record(op::AddColumnToLeft), "", ""},
      {"add right", record(op::AddColumnToRight), "", ""},
      {"add top", record(op::AddLineToTop), "", ""},
      {"add bottom", record(op::AddLineToBottom), "", ""},
      {"move column left", record(op::MoveColumnLeft, {{K::Arg1, "2"}}), "2", "1"},
      {"move column right", record(op::MoveColumnRight, {{K::Arg1, "1 - 2"}}), "2", "2 - 3"},
      {"unmovable column", record(op::MoveColumnLeft, {{K::Arg1, "1"}}), "2", "2"},
      {"move line up", record(op::MoveLineUp, {{K::Arg1, "2"}}), "1", "2"},
      {"move line down", record(op::MoveLineDown, {{K::Arg1, "1, 3"}}), "2, 4", "2"},
      {"unmovable line", record(op::MoveLineDown, {{K::Arg1, "4"}}), "2", "2"},
      {"flip horizontal", record(op::FlipHorizontal), "", ""},
      {"flip vertical", record(op::FlipVertical), "", ""},
      {"flip diagonal", record(op::FlipDiagonal), "", ""},
      {"merge left", record(op::MergeLeft, {{K::Arg2, "2, 3"}}), "2", "2"},
      {"merge right", record(op::MergeRight, {{K::Arg2, "1, 2"}}), "2", "1"},
      {"merge up", record(op::MergeUp, {{K::Arg2, "3 - 4"}}), "3", "2"},
      {"merge down", record(op::MergeDown, {{K::Arg2, "2, 4"}}), "3", "2"},
      {"merge nothing", record(op::MergeDown, {{K::Arg2, "9"}}), "2", "2"},
      {"join lines", record(op::GridJoinLines, {{K::Arg1, "2"}}), "", ""},
      {"join columns", record(op::GridJoinColumns, {{K::Arg1, "2"}}), "", ""},
      {"fill", record(op::FillCells, {{K::Arg2, "Cells: (1, 1)"}}), "2", "2"},
  };
  for (const SelectionCase& c : cases) {
    Grid rows = grid("a,b,c/d,e,f/g,h,i/j,k,l");
    // All three kinds are selected at once, so a change to the wrong one shows up.
    TwoDimensionalMutableIndexSet selection("Lines: 2; Columns: 2; Cells: (1, 2)");
    GridOperationContext context{rows, selection, {}};
    // An unknown code would make the checks below meaningless, so the test stops here.
    ASSERT_TRUE(applyGridOperation(c.operation, context)) << c.name;
    EXPECT_EQ(TwoDimensionalMutableIndexSet::stringPlus1FromInfiniteIndexSet(selection.infiniteRowIndexSet()), c.rows)
        << c.name;
    EXPECT_EQ(TwoDimensionalMutableIndexSet::stringPlus1FromInfiniteIndexSet(selection.infiniteColumnIndexSet()),
              c.columns)
        << c.name;
    // The dictionary counts from zero: row 0 with column 1 is the cell written as (1, 2). It stays
    // at that position even when the operation moves or deletes what was there.
    EXPECT_TRUE(selection.rowIndexDictionary().at(0).contains(1)) << c.name << ": single cells are never adjusted";
  }
}

}  // namespace
}  // namespace quarlo
