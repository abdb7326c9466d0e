// Adding, editing and deleting operations with one or several input files selected, through
// the controller and a window that only records.
#include <gtest/gtest.h>

#include "FakeMainWindowView.h"
#include "support/RecordBuilders.h"
#include "model/OperationCode.h"

namespace quarlo {
namespace {

using testing::MainWindowHarness;
using testing::record;

// Drives the pipeline editor as a user would and then checks the stored operations, the open
// sheet, the status text and the alerts. The usual path is to add files, select them, open an
// operation window from a menu item or a table row, fill in its form and press Done. The selection
// has to be in place before the window is used, because it decides which pipelines change. The
// harness holds the files, the forms and the recorded view together, so tables of cases whose
// edits or alerts would pile up build a new harness per case.
std::vector<std::int64_t> codes(const std::vector<OperationRecord>& pipeline) {
  std::vector<std::int64_t> out;
  for (const OperationRecord& r : pipeline) out.push_back(r.code());
  return out;
}

// The fixture's pipelines start as Initial and Final alone, so a test that needs operations
// between them calls setMiddle after addFiles and before selecting.
class PipelineEditingTest : public ::testing::Test {
 protected:
  /// Adds `count` CSV files ("f0.csv", ...) and leaves none selected.
  void addFiles(int count) {
    // The paths are gathered first so that one call adds the whole batch at position 0, which
    // makes file number and list index agree: "f0.csv" is files()[0].
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) paths.push_back(h.writeFile("f" + std::to_string(i) + ".csv", "a,b\nc,d\n"));
    h.editor().addInputFiles(paths, 0, false, false);
  }
  /// Gives file `index` the pipeline Initial, `middle`..., Final (keeping its own initial and final).
  void setMiddle(std::size_t index, const std::vector<std::int64_t>& middle) {
    // This is a reference into the controller's own list, so the change bypasses the editor, and a
    // selection made earlier is not told of it.
    std::vector<OperationRecord>& pipeline = h.files()[index].operations;
    // The result is built apart because pipeline.back() is still needed after the middle has been
    // added. The pipeline must already hold separate first and last operations: with a single one,
    // front() and back() would be the same record and it would appear twice.
    std::vector<OperationRecord> result{pipeline.front()};
    for (std::int64_t code : middle) result.push_back(record(code));
    result.push_back(pipeline.back());
    pipeline = result;
  }

  MainWindowHarness h;
};

// One operation already stands in the middle, which tells "before Final" apart from "after
// Initial": the new Skip Line has to land at index 2, not 1.
TEST_F(PipelineEditingTest, AddingGoesDirectlyBeforeTheFinalOperation) {
  addFiles(1);
  setMiddle(0, {op::TrimLine});
  h.editor().selectFiles(IndexSet{0});
  h.editor().addLineOperationSkipMenuItemClicked();
  EXPECT_EQ(h.view.openSheet, OperationWindow::SkipLine);
  // The form is filled between the menu click and Done, as typing would do it. Done turns this
  // text into Arg1 of the new record.
  h.editor().operationWindows().skipLine.text = "x";
  h.editor().operationsWindowDoneButtonClicked(OperationWindow::SkipLine);

  EXPECT_EQ(codes(h.files()[0].operations),
            (std::vector<std::int64_t>{op::Initial, op::TrimLine, op::SkipLine, op::Final}));
  EXPECT_EQ(h.files()[0].operations[2].textValue(RecordKey::Arg1), "x");
  // The open sheet is an optional value, so false means that no sheet is open.
  EXPECT_FALSE(h.view.openSheet);
  EXPECT_EQ(h.view.statusText, "Skip Line operation added for 1 input file(s).");
}

// A regular expression that does not compile is refused on Done with the reason, and the
// window stays open holding what was typed; a valid one, or plain text, is taken.
TEST_F(PipelineEditingTest, DoneRefusesARegularExpressionThatDoesNotCompile) {
  // Type 5 has the text compiled as a regular expression and type 1 takes it literally, which is
  // why "[0-9" is refused in the first case and accepted in the last.
  struct Case {
    const char* name;
    std::int64_t skipType;
    const char* text;
    const char* refusal;  // nullptr: accepted
  };
  // The reported position is one past the end when something is left unclosed: "[0-9" has four
  // characters and fails at 5, "(a" has two and fails at 3.
  const Case cases[] = {
      {"unclosed class", 5, "[0-9", "\"[0-9\" is not a valid regular expression: a \"[\" is not closed (at character 5)."},
      {"unbalanced parenthesis", 5, "(a", "\"(a\" is not a valid regular expression: the parentheses do not match (at character 3)."},
      {"valid expression", 5, "^[0-9]+$", nullptr},
      {"same text, not an expression", 1, "[0-9", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each case keeps the alert count at one and the pipeline at Initial and
    // Final, whatever the case before it did.
    MainWindowHarness fresh;
    fresh.editor().addInputFiles({fresh.writeFile("in.csv", "x\n")}, 0, true, false);
    fresh.editor().selectFiles(IndexSet{0});
    fresh.editor().addLineOperationSkipMenuItemClicked();
    fresh.editor().operationWindows().skipLine.skipIfTag = c.skipType;
    fresh.editor().operationWindows().skipLine.text = c.text;
    fresh.editor().operationsWindowDoneButtonClicked(OperationWindow::SkipLine);
    // An accepted case ends here, since the checks below compare against a refusal text that it
    // does not have.
    if (c.refusal == nullptr) {
      EXPECT_FALSE(fresh.view.openSheet);
      EXPECT_EQ(codes(fresh.files()[0].operations), (std::vector<std::int64_t>{op::Initial, op::SkipLine, op::Final}));
      continue;
    }
    EXPECT_EQ(fresh.view.openSheet, OperationWindow::SkipLine);
    // The typed text has to survive the refusal so that the user can correct it instead of
    // starting over.
    EXPECT_EQ(fresh.editor().operationWindows().skipLine.text, c.text);
    EXPECT_EQ(codes(fresh.files()[0].operations), (std::vector<std::int64_t>{op::Initial, op::Final}));
    // The size is asserted, not just expected, because the next lines index the first alert.
    ASSERT_EQ(fresh.view.alerts.size(), 1u);
    EXPECT_EQ(fresh.view.alerts[0].message, "Invalid Regular Expression");
    EXPECT_EQ(fresh.view.alerts[0].text, c.refusal);
  }
}

// A count a run would refuse is refused by the window, for both codes; the most is taken.
TEST_F(PipelineEditingTest, DoneRefusesMoreColumnsThanARunTakes) {
  // The count is text, as in the window's field, so a case can hold more digits than a 64-bit
  // integer.
  struct Case {
    const char* count;
    const char* refusal;  // nullptr: accepted
  };
  // The cases sit on both sides of the limit: 16384 is taken and 16385 refused. The long row of
  // nines does not fit in 64 bits and is reported as 9223372036854775807, the largest signed
  // value, so it is still refused instead of wrapping round to something small. The value -1 shows
  // that this refusal looks at the upper limit only.
  const Case cases[] = {
      {"9223372036854775807",
       "Set Number of Columns asks for 9223372036854775807 columns; the most is 16384."},
      {"99999999999999999999999", "Set Number of Columns asks for 9223372036854775807 columns; the most is 16384."},
      {"16385", "Set Number of Columns asks for 16385 columns; the most is 16384."},
      {"16384", nullptr},
      {"-1", nullptr},
  };
  // Both menu items open the same window, so five counts are tried through each of them, ten runs
  // in all.
  for (const bool initial : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.count) + (initial ? " initial" : " final"));
      MainWindowHarness fresh;
      fresh.editor().addInputFiles({fresh.writeFile("in.csv", "x\n")}, 0, true, false);
      fresh.editor().selectFiles(IndexSet{0});
      if (initial) {
        fresh.editor().addOperationSetInitialNumberOfColumnsMenuItemClicked();
      } else {
        fresh.editor().addOperationSetFinalNumberOfColumnsMenuItemClicked();
      }
      fresh.editor().operationWindows().setNumberOfColumns.requiredNumberOfColumns = c.count;
      fresh.editor().operationsWindowDoneButtonClicked(OperationWindow::SetNumberOfColumns);
      // The shared window has to remember which menu item opened it, because the code of the added
      // operation depends on that and on nothing in the form.
      const std::int64_t code = initial ? op::SetInitialNumberOfColumns : op::SetFinalNumberOfColumns;
      if (c.refusal == nullptr) {
        EXPECT_FALSE(fresh.view.openSheet);
        EXPECT_EQ(codes(fresh.files()[0].operations), (std::vector<std::int64_t>{op::Initial, code, op::Final}));
        continue;
      }
      EXPECT_EQ(fresh.view.openSheet, OperationWindow::SetNumberOfColumns);
      // A refusal must come before the insertion, so the pipeline still has its two starting
      // operations.
      EXPECT_EQ(codes(fresh.files()[0].operations), (std::vector<std::int64_t>{op::Initial, op::Final}));
      ASSERT_EQ(fresh.view.alerts.size(), 1u);
      EXPECT_EQ(fresh.view.alerts[0].message, "Too Many Columns");
      EXPECT_EQ(fresh.view.alerts[0].text, c.refusal);
    }
  }
}

TEST_F(PipelineEditingTest, DoneRefusesAnOutputFileNameThatNamesAFolder) {
  addFiles(1);
  h.editor().selectFiles(IndexSet{0});
  // The name is copied before the window opens, to compare with after each refusal.
  const std::string before = h.files()[0].operations.back().textValue(RecordKey::Arg4);
  // With nothing added in between, row 1 of the two-row pipeline is the final operation.
  h.editor().operationsTableSelectionDidChange(IndexSet{1});
  h.editor().showOperationWindow();
  ASSERT_EQ(h.view.openSheet, OperationWindow::Final);
  // The names cover a path upwards, a path into a subfolder and a bare "..", which is refused
  // although it has no separator. The sheet stays open after a refusal, so the loop retries in the
  // same window without opening it again.
  for (const char* name : {"../escape.csv", "sub/out.csv", ".."}) {
    h.editor().operationWindows().final.fileName = name;
    h.editor().operationsWindowDoneButtonClicked(OperationWindow::Final);
    EXPECT_EQ(h.view.openSheet, OperationWindow::Final) << name;
    EXPECT_EQ(h.files()[0].operations.back().textValue(RecordKey::Arg4), before) << name;
    ASSERT_FALSE(h.view.alerts.empty());
    // Alerts pile up over the loop because the harness is shared, so the newest one is compared.
    EXPECT_EQ(h.view.alerts.back().text, "Output file name \"" + std::string(name) + "\" must not contain a folder.");
  }
  // A plain name goes through in the window that has just refused three others. With one file
  // selected it is stored although fileNameEdited is not set here.
  h.editor().operationWindows().final.fileName = "plain.csv";
  h.editor().operationsWindowDoneButtonClicked(OperationWindow::Final);
  EXPECT_FALSE(h.view.openSheet);
  EXPECT_EQ(h.files()[0].operations.back().textValue(RecordKey::Arg4), "plain.csv");
}

// The pipelines differ in length, so the place before Final has to be found for each file: the new
// operation goes to index 1, 3 and 1.
TEST_F(PipelineEditingTest, AddingWithThreeFilesSelectedAddsToEachPipeline) {
  addFiles(3);
  setMiddle(1, {op::TrimLine, op::ReplaceLine});
  h.editor().selectFiles(IndexSet{0, 1, 2});
  h.editor().addLineOperationSkipMenuItemClicked();
  h.editor().operationsWindowDoneButtonClicked(OperationWindow::SkipLine);

  EXPECT_EQ(codes(h.files()[0].operations), (std::vector<std::int64_t>{op::Initial, op::SkipLine, op::Final}));
  EXPECT_EQ(codes(h.files()[1].operations),
            (std::vector<std::int64_t>{op::Initial, op::TrimLine, op::ReplaceLine, op::SkipLine, op::Final}));
  EXPECT_EQ(codes(h.files()[2].operations), (std::vector<std::int64_t>{op::Initial, op::SkipLine, op::Final}));
  EXPECT_EQ(h.view.statusText, "Skip Line operation added for 3 input file(s).");
}

// Join Lines is added twice in a row, and the second Done must insert another record instead of
// refusing it or replacing the first.
TEST_F(PipelineEditingTest, AddingIsNeverRefusedForSingleUseKinds) {
  addFiles(1);
  h.editor().selectFiles(IndexSet{0});
  for (int i = 0; i < 2; ++i) {
    h.editor().addOperationJoinLinesMenuItemClicked();
    h.editor().operationsWindowDoneButtonClicked(OperationWindow::JoinLines);
  }
  EXPECT_EQ(codes(h.files()[0].operations),
            (std::vector<std::int64_t>{op::Initial, op::JoinLines, op::JoinLines, op::Final}));
}

TEST_F(PipelineEditingTest, EditingTheFinalRowWithTwoFilesSelectedRewritesBothFinalOperations) {
  addFiles(2);
  // Only the second file gets operations in the middle, so the two pipelines have nothing in
  // common but their ends.
  setMiddle(1, {op::TrimLine, op::SkipLine, op::ReplaceLine});
  // This is a copy of the Skip Line record, so the later comparison would notice a change made in
  // place.
  const OperationRecord middle = h.files()[1].operations[2];
  h.editor().selectFiles(IndexSet{0, 1});
  // With several files selected the table lists only Initial and Final. Row 1 therefore means the
  // final operation, although row 1 of the second file's own pipeline is Trim Line.
  ASSERT_EQ(codes(h.editor().multiFileOperationsArray()), (std::vector<std::int64_t>{op::Initial, op::Final}));
  EXPECT_EQ(h.view.previewPathLabel, "(Multiple)");

  h.editor().operationsTableSelectionDidChange(IndexSet{1});
  h.editor().showOperationWindow();
  ASSERT_EQ(h.view.openSheet, OperationWindow::Final);
  FinalOperationForm& form = h.editor().operationWindows().final;
  form.addQuotes = false;
  form.fileName = "joined.txt";
  // With several files selected the name is written only when it is marked as edited, so setting
  // fileName alone would leave each file its own.
  form.fileNameEdited = true;
  h.editor().operationsWindowDoneButtonClicked(OperationWindow::Final);

  for (const InputFileRecord& file : h.files()) {
    EXPECT_EQ(file.operations.back().textValue(RecordKey::Arg4), "joined.txt");
    // Bit 1 of the final operation's IntArg1 stands for added quotes, and clearing addQuotes in
    // the form has to clear it in both files.
    EXPECT_FALSE(file.operations.back().hasFlag(RecordKey::IntArg1, 1));
    // Initial and final operations keep their flags under the same key, so an edit applied to the
    // wrong record would show up here.
    EXPECT_TRUE(file.operations.front().hasFlag(RecordKey::IntArg1, 32)) << "the initial operations stay";
  }
  // Initial, three middle operations and Final make five, so the edit neither added nor dropped a
  // record.
  EXPECT_EQ(h.files()[1].operations.size(), 5u);
  EXPECT_EQ(h.files()[1].operations[2], middle);
  EXPECT_EQ(h.editor().multiFileOperationsArray().back().textValue(RecordKey::Arg4), "joined.txt");
  EXPECT_EQ(h.view.statusText, "Final operation updated for 2 input file(s).");
}

// The first two cases type the same text and differ only in the edited mark. That mark, not a
// comparison of texts, decides whether "f0.csv" replaces the names of the other files.
TEST_F(PipelineEditingTest, WithSeveralFilesSelectedAnOutputNameNotEditedStaysEachFilesOwn) {
  struct Case {
    const char* name;
    bool edited;
    std::string typed;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"only the quotes changed", false, "f0.csv", {"f0.csv", "f1.csv", "f2.csv"}},
      {"the shown name retyped as it was", true, "f0.csv", {"f0.csv", "f0.csv", "f0.csv"}},
      {"a new name", true, "all.csv", {"all.csv", "all.csv", "all.csv"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowHarness fresh;
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) paths.push_back(fresh.writeFile("f" + std::to_string(i) + ".csv", "a,b\n"));
    fresh.editor().addInputFiles(paths, 0, true, false);
    // The files were added as selected, so the table already shows the shared list, in which row 1
    // is the final operation.
    fresh.editor().operationsTableSelectionDidChange(IndexSet{1});
    fresh.editor().showOperationWindow();
    FinalOperationForm& form = fresh.editor().operationWindows().final;
    ASSERT_EQ(form.fileName, "f0.csv") << "the first selected file's name is shown";
    form.addQuotes = false;
    form.fileName = c.typed;
    form.fileNameEdited = c.edited;
    fresh.editor().operationsWindowDoneButtonClicked(OperationWindow::Final);
    std::vector<std::string> names;
    // The names are collected in list order, so the comparison also shows which file got which
    // name.
    for (const InputFileRecord& file : fresh.files()) {
      names.push_back(file.operations.back().textValue(RecordKey::Arg4));
      EXPECT_FALSE(file.operations.back().hasFlag(RecordKey::IntArg1, 1)) << "the other fields go to all";
    }
    EXPECT_EQ(names, c.names);
  }
}

TEST_F(PipelineEditingTest, EditingTheInitialOperationKeepsFlagsItDoesNotOwnAndRedrawsTheFinalRow) {
  addFiles(1);
  setMiddle(0, {op::TrimLine});
  // 128 is a flag that the Initial window does not control. It is set before the file is selected,
  // so the window opens on the altered value.
  h.files()[0].operations[0].set(RecordKey::IntArg1, 17 + 128);
  h.editor().selectFiles(IndexSet{0});
  h.editor().operationsTableSelectionDidChange(IndexSet{0});
  h.editor().showOperationWindow();
  ASSERT_EQ(h.view.openSheet, OperationWindow::Initial);
  // The tag reads 0 once the window has been opened on an existing row. A later test sets the same
  // value by hand to reach the editing path.
  EXPECT_EQ(h.editor().operationWindows().doneButtonTag(OperationWindow::Initial), 0);
  h.editor().operationWindows().initial.removeQuotes = true;
  h.editor().operationsWindowDoneButtonClicked(OperationWindow::Initial);

  // Done merges its own flags into the stored value: 145 gains 32 for the removed quotes and
  // becomes 177. Rebuilding the value from the form alone would lose the 128.
  EXPECT_EQ(h.files()[0].operations[0].intValue(RecordKey::IntArg1), 17 + 32 + 128);
  // Row 0 is the edited operation and row 2 the final one, behind Trim Line. Both are redrawn,
  // although only the first was edited.
  EXPECT_EQ(h.view.redrawnOperationRows, (IndexSet{0, 2}));
  EXPECT_EQ(h.view.statusText, "Initial operation updated for 1 input file(s).");
}

TEST_F(PipelineEditingTest, SelectionsThatDoNotFitChangeNothingButCloseTheSheet) {
  addFiles(2);
  // Whole records are copied, so a change to any argument would be noticed, not only a change of
  // codes.
  const std::vector<OperationRecord> before0 = h.files()[0].operations;
  const std::vector<OperationRecord> before1 = h.files()[1].operations;
  struct Case {
    const char* name;
    IndexSet files;
    IndexSet rows;
  };
  // Both pipelines have two rows, so row 7 and row 2 lie past the end. Two rows at once do not fit
  // either, because a window edits a single operation.
  const Case cases[] = {
      {"no file", {}, {0}},
      {"one file, no row", {0}, {}},
      {"one file, two rows", {0}, {0, 1}},
      {"one file, row past the pipeline", {0}, {7}},
      {"two files, row past the shared list", {0, 1}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.editor().selectFiles(c.files);
    h.editor().operationsTableSelectionDidChange(c.rows);
    // The window is put into its editing state by hand, because these selections offer no single
    // row to open it on.
    h.editor().operationWindows().doneButtonTag(OperationWindow::Final) = 0;
    h.view.openSheet = OperationWindow::Final;
    // The changed name gives Done something to write, so an edit that slipped through would show
    // in the comparisons below.
    h.editor().operationWindows().final.fileName = "changed.txt";
    h.editor().operationsWindowDoneButtonClicked(OperationWindow::Final);
    // All cases share one harness, which works only because none of them may change anything.
    EXPECT_EQ(h.files()[0].operations, before0);
    EXPECT_EQ(h.files()[1].operations, before1);
    EXPECT_FALSE(h.view.openSheet);
  }
}

TEST_F(PipelineEditingTest, DeletingRemovesTheSelectedRowsAtOnce) {
  addFiles(1);
  setMiddle(0, {op::TrimLine, op::SkipLine});
  h.editor().selectFiles(IndexSet{0});
  // The selection comes before the button check, because the selected rows are what enables
  // Delete.
  h.editor().operationsTableSelectionDidChange(IndexSet{1, 2});
  EXPECT_TRUE(h.view.deleteButtonEnabled);
  h.editor().deleteOperationButtonClicked();

  // Both row numbers refer to the list as it was before the deletion. If row 1 were removed first
  // and row 2 then looked up in the shortened list, Final would go and Skip Line would stay.
  EXPECT_EQ(codes(h.files()[0].operations), (std::vector<std::int64_t>{op::Initial, op::Final}));
  EXPECT_EQ(h.view.statusText, "2 operation(s) deleted for 1 input file(s).");
  EXPECT_FALSE(h.view.deleteButtonEnabled) << "the reloaded list has no selection";
  // No alert means that the deletion took place without asking for confirmation.
  EXPECT_TRUE(h.view.alerts.empty());
}

TEST_F(PipelineEditingTest, DeletingTheInitialOrFinalOperationRefusesTheWholeDeletion) {
  struct Case {
    const char* name;
    IndexSet rows;
  };
  // The pipeline has four rows, so 0 is Initial and 3 is Final. In the first case row 1 could be
  // deleted on its own, but it has to stay because it was selected together with row 0.
  const Case cases[] = {{"initial with another", {0, 1}}, {"final", {3}}, {"all", {0, 1, 2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowHarness fresh;
    fresh.editor().addInputFiles({fresh.writeFile("a.csv", "x\n")}, 0, true, false);
    std::vector<OperationRecord>& pipeline = fresh.files()[0].operations;
    pipeline.insert(pipeline.begin() + 1, {record(op::TrimLine), record(op::SkipLine)});
    // The copy is taken after the insertion, since pipeline refers to the live list and would
    // change along with it.
    const std::vector<OperationRecord> before = pipeline;
    fresh.editor().operationsTableSelectionDidChange(c.rows);
    fresh.editor().deleteOperationButtonClicked();
    EXPECT_EQ(fresh.files()[0].operations, before);
    ASSERT_EQ(fresh.view.alerts.size(), 1u);
    EXPECT_EQ(fresh.view.alerts[0],
              (testing::Alert{"Cannot Delete Operation",
                              "An initial operation and a final operation are required for each input file.", true}));
  }
}

TEST_F(PipelineEditingTest, DeletingWithSeveralFilesSelectedDeletesNothing) {
  addFiles(2);
  setMiddle(0, {op::TrimLine});
  setMiddle(1, {op::TrimLine});
  h.editor().selectFiles(IndexSet{0, 1});
  // Row 1 is Final in the shared list but Trim Line in each file's own pipeline, so mixing up the
  // two numberings would delete the wrong operation.
  h.editor().operationsTableSelectionDidChange(IndexSet{1});
  h.editor().deleteOperationButtonClicked();
  EXPECT_EQ(h.files()[0].operations.size(), 3u);
  EXPECT_EQ(h.files()[1].operations.size(), 3u);
  // Nothing is reported either, unlike the refusal with one file selected.
  EXPECT_TRUE(h.view.alerts.empty());
}

TEST_F(PipelineEditingTest, SetNumberOfColumnsStartsAtTheColumnsOfTheOneSelectedFile) {
  addFiles(1);
  h.editor().selectFiles(IndexSet{0});  // its preview run finds the columns of the first line
  ASSERT_TRUE(h.files()[0].expectedColumnsInLine);
  h.editor().addOperationSetFinalNumberOfColumnsMenuItemClicked();
  EXPECT_EQ(h.view.openSheet, OperationWindow::SetNumberOfColumns);
  // The line "a,b" has two columns, and the form holds the number as text.
  EXPECT_EQ(h.editor().operationWindows().setNumberOfColumns.requiredNumberOfColumns, "2");
  // The preview panel gave the Join Columns window one group per column.
  EXPECT_EQ(h.editor().operationWindows().joinColumns.groups.size(), 2u);
  h.editor().operationsWindowDoneButtonClicked(OperationWindow::SetNumberOfColumns);
  EXPECT_EQ(h.files()[0].operations[1].code(), op::SetFinalNumberOfColumns);
  // Done turns the untouched text "2" back into the integer 2, on the operation placed between
  // Initial and Final.
  EXPECT_EQ(h.files()[0].operations[1].intValue(RecordKey::IntArg1), 2);
}

}  // namespace
}  // namespace quarlo
