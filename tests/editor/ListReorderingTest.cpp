// Reordering the input files and a pipeline by drag and drop, and files dropped from the
// desktop.
#include <gtest/gtest.h>

#include "FakeMainWindowView.h"
#include "support/RecordBuilders.h"
#include "editor/ListReordering.h"
#include "model/OperationCode.h"

namespace quarlo {
namespace {

using testing::MainWindowHarness;
using testing::record;

TEST(MoveRowsTest, DraggedRowsLandBeforeTheDropRowInTheirOrder) {
  struct Case {
    IndexSet dragged;
    std::size_t dropRow;
    std::string expected;
    IndexSet placed;
  };
  // The drop row counts positions before anything is removed. For {0, 2} dropped at 4, two dragged
  // rows lie above the drop, so the block goes in at 4 - 2 = 2 and gives BDAC with rows 2 and 3
  // placed. Dropping row 1 at 1 or at 2 therefore changes nothing. Row 9 does not exist and is
  // ignored, and a drop row of 99 means the end of the list.
  const Case cases[] = {
      {{0}, 3, "BCAD", {2}},      {{2, 3}, 0, "CDAB", {0, 1}}, {{0, 2}, 4, "BDAC", {2, 3}},
      {{1}, 1, "ABCD", {1}},      {{1}, 2, "ABCD", {1}},       {{}, 2, "ABCD", {}},
      {{3, 9}, 0, "DABC", {0}},   {{0}, 99, "BCDA", {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::vector<char> list{'A', 'B', 'C', 'D'};
    const IndexSet placed = moveRows(list, c.dragged, c.dropRow);
    EXPECT_EQ(std::string(list.begin(), list.end()), c.expected);
    EXPECT_EQ(placed, c.placed);
  }
}

// Reduces a pipeline to its codes, so the comparisons below look at order only and ignore the keys
// of each record.
std::vector<std::int64_t> codes(const std::vector<OperationRecord>& pipeline) {
  std::vector<std::int64_t> out;
  for (const OperationRecord& r : pipeline) out.push_back(r.code());
  return out;
}

TEST(ListReorderingTest, InputFilesMoveWithTheirPipelinesAndStaySelected) {
  MainWindowHarness h;
  std::vector<std::string> paths;
  for (const char* name : {"A.csv", "B.txt", "C.csv", "D.csv"}) paths.push_back(h.writeFile(name, "x\n"));
  h.editor().addInputFiles(paths, 0, false, false);
  // Held by value, because the drop rearranges the list and a reference would then see whichever
  // file ended up in that slot. Comparing the whole record also covers the pipeline inside it.
  const InputFileRecord b = h.files()[1];
  // Row 3 is counted with A still in place, so A lands at 2 and B moves up to 0.
  h.editor().filesTableViewAcceptDrop(IndexSet{0}, 3);
  EXPECT_EQ(h.editor().filesTableText(0), "B.txt");
  EXPECT_EQ(h.files()[0], b);
  EXPECT_EQ(h.editor().filesTableText(2), "A.csv");
  EXPECT_EQ(h.editor().selectedFileIndexes(), (IndexSet{2}));
  EXPECT_EQ(h.view.shownFileSelection, (IndexSet{2}));

  // New files go in before row 1 in the order given, and the selection moves from the reordered
  // file to the two arrivals.
  h.editor().filesTableViewAcceptFileDrop({h.writeFile("E.csv", "y\n"), h.writeFile("F.csv", "z\n")}, 1);
  EXPECT_EQ(h.editor().filesTableText(1), "E.csv");
  EXPECT_EQ(h.editor().filesTableText(2), "F.csv");
  EXPECT_EQ(h.editor().selectedFileIndexes(), (IndexSet{1, 2}));
}

TEST(ListReorderingTest, OperationsMoveButTheInitialAndFinalStayInPlace) {
  struct Case {
    const char* name;
    IndexSet dragged;
    std::size_t dropRow;
    std::vector<std::int64_t> expected;
    bool refused;
    IndexSet selectedAfter;  // the moved rows, where they landed
  };
  const std::vector<std::int64_t> unchanged{op::Initial, op::SkipLine, op::TrimLine, op::ReplaceLine, op::Final};
  // Rows 0 and 4 are the initial and final operations. A drop outside them is pulled back between
  // them: row 0 acts as 1, and row 5 acts as 4, so X leaves row 1 and lands at 4 - 1 = 3. A drag
  // that includes either end is refused as a whole, so in the case with the final the movable row
  // 3 stays put too.
  const Case cases[] = {
      {"Z to row 1", {3}, 1, {op::Initial, op::ReplaceLine, op::SkipLine, op::TrimLine, op::Final}, false, {1}},
      {"X before the initial", {1}, 0, unchanged, false, {1}},
      {"X after the final", {1}, 5, {op::Initial, op::TrimLine, op::ReplaceLine, op::SkipLine, op::Final}, false, {3}},
      {"X and Y to the end", {1, 2}, 4, {op::Initial, op::ReplaceLine, op::SkipLine, op::TrimLine, op::Final}, false,
       {2, 3}},
      {"with the final", {3, 4}, 1, unchanged, true, {}},
      {"with the initial", {0}, 3, unchanged, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowHarness h;
    h.editor().addInputFiles({h.writeFile("in.csv", "x\n")}, 0, true, false);
    std::vector<OperationRecord>& pipeline = h.files()[0].operations;
    // The new file already holds the initial and final operations; inserting after the first puts
    // the three movable ones between them.
    pipeline.insert(pipeline.begin() + 1, {record(op::SkipLine), record(op::TrimLine), record(op::ReplaceLine)});
    h.editor().operationsTableSelectionDidChange(c.dragged);
    h.editor().operationsTableViewAcceptDrop(c.dragged, c.dropRow);
    EXPECT_EQ(codes(h.files()[0].operations), c.expected);
    // Pulling a drop row back into range is silent; only a refusal raises an alert.
    EXPECT_EQ(h.view.alerts.size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(h.view.alerts[0].message, "Cannot Move Operation");
      continue;
    }
    EXPECT_EQ(h.view.shownOperationSelection, c.selectedAfter);
    EXPECT_EQ(h.editor().selectedOperationRows(), c.selectedAfter);
  }
}

TEST(ListReorderingTest, ADropOnTheOperationsWithTwoFilesSelectedChangesNothing) {
  MainWindowHarness h;
  h.editor().addInputFiles({h.writeFile("a.csv", "x\n"), h.writeFile("b.csv", "y\n")}, 0, true, false);
  for (InputFileRecord& file : h.files())
    file.operations.insert(file.operations.begin() + 1, {record(op::SkipLine), record(op::TrimLine)});
  h.editor().operationsTableSelectionDidChange(IndexSet{1});
  // With one file this drop would put SkipLine after TrimLine, so the unchanged order in both
  // files shows that the drop was ignored.
  h.editor().operationsTableViewAcceptDrop(IndexSet{1}, 3);
  for (const InputFileRecord& file : h.files())
    EXPECT_EQ(codes(file.operations), (std::vector<std::int64_t>{op::Initial, op::SkipLine, op::TrimLine, op::Final}));
}

}  // namespace
}  // namespace quarlo
